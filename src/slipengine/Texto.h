#pragma once
// Text routines of the engine: the fixed-width field formatter that every bank rule, layout and file
// record uses, mask formatting, and small fixed-capacity text types that keep the bar-code path free
// of heap allocation. Texts are UTF-8; a "character" is one code point.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace slip {

// Texto upper-cased, trimmed, folded to the 94 characters that bank files admit (accented capitals to
// plain letters, anything else to a blank), then cut or padded to Tamanho characters: left-aligned
// (first characters kept, fill on the right) or right-aligned (last characters kept, fill on the
// left). A fill that is not a digit or an ASCII letter becomes the blank.
std::string FormatarCampo(std::string_view Texto, int Tamanho, bool AlinharEsquerda, char Preenchimento);

// Valor laid into an edit mask: "#" (and the other position characters of an edit mask) take one
// character of the value each, "\x" is the literal x, other characters are literals; a leading "!"
// fills the positions from the right (missing characters become leading blanks), otherwise from the
// left (trailing blanks); characters beyond the positions are kept. The blank fills empty positions.
std::string FormatarComMascara(std::string_view Mascara, std::string_view Valor);

// The text from its first "-" or digit 1-9 on; empty when there is none.
std::string RemoverZerosEsquerda(std::string_view Texto);

// Character-wise views of UTF-8 text (a malformed byte counts as one character).
std::size_t ContarCaracteres(std::string_view s);
std::string_view PrimeirosCaracteres(std::string_view s, std::size_t n);
std::string_view SemUltimosCaracteres(std::string_view s, std::size_t n);
std::string_view UltimosCaracteres(std::string_view s, std::size_t n);
// n characters from the character at 1-based position inicio.
std::string_view CaracteresDe(std::string_view s, std::size_t inicio, std::size_t n);
// Blanks and control characters removed at both ends.
std::string_view Aparado(std::string_view s);

namespace detail {
// Writes FormatarCampo(x, n, esquerda, fill) into out, exactly max(n, 0) characters.
void formatarCampoEm(std::string_view x, int n, bool esquerda, char fill, char* out);
std::string_view removerZerosEsquerda(std::string_view s);
} // namespace detail

// A text of at most N characters held inline.
template <std::size_t N> class TextoFixo
{
public:
    constexpr TextoFixo() = default;
    constexpr std::string_view view() const { return {d_.data(), n_}; }
    constexpr operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    constexpr std::size_t size() const { return n_; }
    constexpr bool empty() const { return n_ == 0; }
    constexpr const char* data() const { return d_.data(); }
    constexpr char operator[](std::size_t i) const { return d_[i]; }
    static constexpr std::size_t capacity() { return N; }

    // Cut to N bytes when longer; only for texts known to be ASCII.
    constexpr void assign(std::string_view s)
    {
        n_ = std::min(s.size(), N);
        std::copy_n(s.data(), n_, d_.data());
    }
    constexpr void push_back(char c)
    {
        if (n_ < N) d_[n_++] = c;
    }
    constexpr char* buffer() { return d_.data(); }
    constexpr void resize(std::size_t n) { n_ = std::min(n, N); }

    friend constexpr bool operator==(const TextoFixo& a, std::string_view b) { return a.view() == b; }

private:
    std::array<char, N> d_{};
    std::size_t n_ = 0;
};

// A text property that holds only what Aceitar accepts (state, postal code): Aceitar gives the text to
// keep, or raises for one that the property cannot hold, which is never cut into another value.
template <std::string (*Aceitar)(std::string_view)> class TextoAceito
{
public:
    TextoAceito() = default;
    TextoAceito(std::string_view s) : s_(Aceitar(s)) {}
    TextoAceito(const char* s) : TextoAceito(std::string_view(s)) {}
    TextoAceito(const std::string& s) : TextoAceito(std::string_view(s)) {}
    TextoAceito& operator=(std::string_view s)
    {
        s_ = Aceitar(s);
        return *this;
    }
    TextoAceito& operator=(const char* s) { return *this = std::string_view(s); }
    TextoAceito& operator=(const std::string& s) { return *this = std::string_view(s); }
    operator std::string_view() const { return s_; }
    const std::string& str() const { return s_; }
    friend bool operator==(const TextoAceito& a, std::string_view b) { return std::string_view(a.s_) == b; }
    // Two texts of the same kind, without converting either (a quoted text still compares as a view).
    template <class T>
    requires std::same_as<T, TextoAceito>
    friend bool operator==(const TextoAceito& a, const T& b) { return a.s_ == b.s_; }

private:
    std::string s_;
};

// A text property of the model, held inside the object up to N bytes and on the heap beyond: a field
// of a return file fits the size its layout gives it, so a title of a hundred thousand read from a file
// allocates no text of its own. Reads as a std::string_view; assigned from any text.
template <std::size_t N> class TextoCompacto
{
    static_assert(N >= sizeof(char*) && N < 255);

public:
    static constexpr std::size_t npos = std::string_view::npos;

    TextoCompacto() noexcept { tamanho(0); }
    TextoCompacto(std::string_view s) { iniciar(s); }
    TextoCompacto(const char* s) : TextoCompacto(std::string_view(s)) {}
    TextoCompacto(const std::string& s) : TextoCompacto(std::string_view(s)) {}
    TextoCompacto(const TextoCompacto& o) { iniciar(o.view()); }
    TextoCompacto(TextoCompacto&& o) noexcept { tomar(o); }
    ~TextoCompacto() { liberar(); }

    TextoCompacto& operator=(const TextoCompacto& o)
    {
        if (this != &o) assign(o.view());
        return *this;
    }
    TextoCompacto& operator=(TextoCompacto&& o) noexcept
    {
        if (this != &o) {
            liberar();
            tomar(o);
        }
        return *this;
    }
    TextoCompacto& operator=(std::string_view s)
    {
        assign(s);
        return *this;
    }
    TextoCompacto& operator=(const char* s) { return *this = std::string_view(s); }
    TextoCompacto& operator=(const std::string& s) { return *this = std::string_view(s); }

    void assign(std::string_view s)
    {
        if (s.size() <= N && !naHeap()) {
            // An empty view may have no data at all, which memmove must not be given.
            if (!s.empty()) std::memmove(d_, s.data(), s.size());
            tamanho(s.size());
            return;
        }
        TextoCompacto novo(s);
        liberar();
        tomar(novo);
    }
    void clear() noexcept
    {
        liberar();
        tamanho(0);
    }
    TextoCompacto& operator+=(std::string_view s)
    {
        assign(std::string(view()).append(s));
        return *this;
    }

    std::string_view view() const noexcept
    {
        if (!naHeap()) return {d_, tamanho()};
        const char* p = heap();
        std::size_t n;
        std::memcpy(&n, p, sizeof n);
        return {p + sizeof n, n};
    }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }

    std::size_t size() const noexcept { return view().size(); }
    std::size_t length() const noexcept { return size(); }
    bool empty() const noexcept { return tamanho() == 0; }
    const char* data() const noexcept { return view().data(); }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    char operator[](std::size_t i) const noexcept { return view()[i]; }
    char front() const noexcept { return view().front(); }
    char back() const noexcept { return view().back(); }
    std::string substr(std::size_t pos = 0, std::size_t n = npos) const
    {
        return std::string(view().substr(pos, n));
    }
    std::size_t find(std::string_view s, std::size_t pos = 0) const noexcept { return view().find(s, pos); }
    std::size_t find(char c, std::size_t pos = 0) const noexcept { return view().find(c, pos); }
    bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
    bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }

private:
    // The last byte holds the size of a text held inside, or kHeap; a longer text is a block on the
    // heap (its size, then its bytes) whose address the first bytes hold.
    static constexpr unsigned char kHeap = 255;

    std::size_t tamanho() const noexcept { return static_cast<unsigned char>(d_[N]); }
    void tamanho(std::size_t n) noexcept { d_[N] = static_cast<char>(n); }
    bool naHeap() const noexcept { return tamanho() == kHeap; }
    char* heap() const noexcept
    {
        char* p;
        std::memcpy(&p, d_, sizeof p);
        return p;
    }
    void iniciar(std::string_view s)
    {
        if (s.size() <= N) {
            if (!s.empty()) std::memcpy(d_, s.data(), s.size());
            tamanho(s.size());
            return;
        }
        const std::size_t n = s.size();
        char* p = new char[sizeof n + n];
        std::memcpy(p, &n, sizeof n);
        std::memcpy(p + sizeof n, s.data(), n);
        std::memcpy(d_, &p, sizeof p);
        tamanho(kHeap);
    }
    void tomar(TextoCompacto& o) noexcept
    {
        std::memcpy(d_, o.d_, sizeof d_);
        o.tamanho(0);
    }
    void liberar() noexcept
    {
        if (naHeap()) delete[] heap();
    }

    // Only bytes, so that short texts pack beside each other; the address is copied in and out.
    char d_[N + 1];
};

template <std::size_t N> bool operator==(const TextoCompacto<N>& a, std::string_view b) noexcept
{
    return a.view() == b;
}
template <std::size_t N, std::size_t M>
bool operator==(const TextoCompacto<N>& a, const TextoCompacto<M>& b) noexcept
{
    return a.view() == b.view();
}
template <std::size_t N> auto operator<=>(const TextoCompacto<N>& a, std::string_view b) noexcept
{
    return a.view() <=> b;
}
template <std::size_t N, std::size_t M>
auto operator<=>(const TextoCompacto<N>& a, const TextoCompacto<M>& b) noexcept
{
    return a.view() <=> b.view();
}
template <std::size_t N> std::string operator+(const TextoCompacto<N>& a, std::string_view b)
{
    return std::string(a.view()).append(b);
}
template <std::size_t N> std::string operator+(std::string_view a, const TextoCompacto<N>& b)
{
    return std::string(a).append(b.view());
}
template <std::size_t N, std::size_t M>
std::string operator+(const TextoCompacto<N>& a, const TextoCompacto<M>& b)
{
    return std::string(a.view()).append(b.view());
}
template <std::size_t N> std::ostream& operator<<(std::ostream& o, const TextoCompacto<N>& t)
{
    return o << t.view();
}

} // namespace slip
