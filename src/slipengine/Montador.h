#pragma once
// A text assembled piece by piece in a buffer of its own, for the bank rules: no heap allocation.
// It keeps counting past its capacity, so that a rule whose fields do not fit is seen by its length
// rather than silently cut.

#include "src/slipengine/Texto.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace slip {

namespace detail {

// A field of the title that the bar code is assembled from, by its name in the messages.
struct Vigiado
{
    std::string_view nome;
    std::string_view valor;

    bool contem(std::string_view x) const
    {
        return !valor.empty() && x.data() >= valor.data() &&
               x.data() + x.size() <= valor.data() + valor.size();
    }
};

// While a Vigia watches on this thread, the watched fields that went into a field assembled, and the
// first one that the field could not hold: the text has more characters than the field, and what the
// field leaves out is more than leading zeros. A rule that reads a field through part of it (the last
// eight characters) is still watched, the part lying inside the field.
struct Excedente
{
    std::span<const Vigiado> vigiados;
    const Vigiado* campo = nullptr;
    std::string_view valor;
    std::size_t largura = 0;
    std::uint32_t usados = 0;

    const Vigiado* de(std::string_view x) const
    {
        for (const Vigiado& v : vigiados)
            if (v.contem(x)) return &v;
        return nullptr;
    }
};
inline thread_local Excedente* g_excedente = nullptr;

// Watches every field assembled on this thread while it lives; a null Excedente stops the watch, for
// a rule whose positions are not the bar code's.
class Vigia
{
public:
    explicit Vigia(Excedente* e) : anterior_(g_excedente) { g_excedente = e; }
    ~Vigia() { g_excedente = anterior_; }
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

private:
    Excedente* anterior_;
};

// Whether x cut to largura characters loses more than leading zeros (right-aligned) or anything
// (left-aligned).
bool excede(std::string_view x, std::size_t largura, bool esquerda);

// Notes x, assembled into largura positions, with the watch of this thread; noCodigo: the positions
// are the bar code's, not those of a check digit computed on the way.
inline void vigiar(std::string_view x, std::size_t largura, bool esquerda, bool noCodigo)
{
    Excedente* e = g_excedente;
    if (!e) return;
    const Vigiado* v = e->de(x);
    if (!v) return;
    e->usados |= 1u << static_cast<unsigned>(v - e->vigiados.data());
    if (noCodigo && !e->campo && x.size() > largura && excede(x, largura, esquerda)) {
        e->campo = v;
        e->valor = v->valor;
        e->largura = largura;
    }
}

// Notes a text made of the watched field campo and what follows it, assembled into largura positions:
// when cut, it is refused as that field, whose own positions are larguraCampo.
inline void vigiarComposto(std::string_view composto, std::size_t largura, std::string_view campo,
                           std::size_t larguraCampo)
{
    Excedente* e = g_excedente;
    if (!e) return;
    const Vigiado* v = e->de(campo);
    if (!v) return;
    e->usados |= 1u << static_cast<unsigned>(v - e->vigiados.data());
    if (!e->campo && composto.size() > largura && excede(composto, largura, false)) {
        e->campo = v;
        e->valor = v->valor;
        e->largura = larguraCampo;
    }
}

} // namespace detail

template <std::size_t N> class Montador
{
public:
    Montador() = default;

    void car(char c)
    {
        if (n_ < N) d_[n_] = c;
        ++n_;
    }
    void lit(std::string_view s)
    {
        if (n_ + s.size() <= N)
            std::copy(s.begin(), s.end(), d_.data() + n_);
        else
            for (std::size_t i = 0; i < s.size() && n_ + i < N; ++i)
                d_[n_ + i] = s[i];
        n_ += s.size();
    }
    // FormatarCampo(x, n, False, "0"): the rules' X:n.
    void campo(std::string_view x, int n) { campo(x, n, false, '0'); }
    void campo(std::string_view x, int n, bool esquerda, char fill)
    {
        if (n <= 0) return;
        const auto k = static_cast<std::size_t>(n);
        detail::vigiar(x, k, esquerda, noCodigo_);
        if (n_ + k <= N) {
            detail::formatarCampoEm(x, n, esquerda, fill, d_.data() + n_);
        } else if (n_ < N) {
            std::string t(k, ' ');
            detail::formatarCampoEm(x, n, esquerda, fill, t.data());
            std::copy_n(t.data(), N - n_, d_.data() + n_);
        }
        n_ += k;
    }

    // What is assembled from here on lands in the bar code: a watched field that its positions cannot
    // hold is refused (the free field itself, and the parts a rule assembles apart and copies in).
    void noCodigoBarra() { noCodigo_ = true; }
    // Notes, for the watch, a field that the rule puts in the bar code in n positions by other means
    // (its last characters).
    void conferir(std::string_view x, int n) const
    {
        if (n >= 0) detail::vigiar(x, static_cast<std::size_t>(n), false, true);
    }

    // The true length, which may exceed the capacity.
    std::size_t size() const { return n_; }
    bool excedeu() const { return n_ > N; }
    std::string_view view() const { return {d_.data(), std::min(n_, N)}; }
    operator std::string_view() const { return view(); }
    void clear() { n_ = 0; }

private:
    std::array<char, N> d_;
    std::size_t n_ = 0;
    bool noCodigo_ = false;
};

} // namespace slip
