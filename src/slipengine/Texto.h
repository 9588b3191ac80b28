#pragma once
// Text routines of the engine: the fixed-width field formatter that every bank rule, layout and file
// record uses, mask formatting, and small fixed-capacity text types that keep the bar-code path free
// of heap allocation. Texts are UTF-8; a "character" is one code point.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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

// A text property that keeps at most N characters of what is written into it (state, postal code).
template <std::size_t N> class TextoCurto
{
public:
    TextoCurto() = default;
    TextoCurto(std::string_view s) : s_(PrimeirosCaracteres(s, N)) {}
    TextoCurto(const char* s) : TextoCurto(std::string_view(s)) {}
    TextoCurto(const std::string& s) : TextoCurto(std::string_view(s)) {}
    TextoCurto& operator=(std::string_view s)
    {
        s_.assign(PrimeirosCaracteres(s, N));
        return *this;
    }
    TextoCurto& operator=(const char* s) { return *this = std::string_view(s); }
    TextoCurto& operator=(const std::string& s) { return *this = std::string_view(s); }
    operator std::string_view() const { return s_; }
    const std::string& str() const { return s_; }
    friend bool operator==(const TextoCurto& a, std::string_view b) { return std::string_view(a.s_) == b; }

private:
    std::string s_;
};

} // namespace slip
