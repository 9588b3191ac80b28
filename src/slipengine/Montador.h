#pragma once
// A text assembled piece by piece in a buffer of its own, for the bank rules: no heap allocation.
// It keeps counting past its capacity, so that a rule whose fields do not fit is seen by its length
// rather than silently cut.

#include "src/slipengine/Texto.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace slip {

namespace detail {

// While a Vigia watches on this thread, the first field assembled from the watched text that could
// not hold it: the text has more characters than the field, and what the field leaves out is more
// than leading zeros.
struct Excedente
{
    std::string_view vigiado;
    std::string_view valor;
    std::size_t largura = 0;

    bool deVigiado(std::string_view x) const
    {
        return !vigiado.empty() && x.data() >= vigiado.data() &&
               x.data() + x.size() <= vigiado.data() + vigiado.size();
    }
};
inline thread_local Excedente* g_excedente = nullptr;

// Watches every field assembled on this thread while it lives.
class Vigia
{
public:
    explicit Vigia(Excedente& e) : anterior_(g_excedente) { g_excedente = &e; }
    ~Vigia() { g_excedente = anterior_; }
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

private:
    Excedente* anterior_;
};

// Whether x cut to largura characters loses more than leading zeros (right-aligned) or anything
// (left-aligned).
bool excede(std::string_view x, std::size_t largura, bool esquerda);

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
        if (detail::g_excedente && detail::g_excedente->largura == 0 && x.size() > k &&
            detail::g_excedente->deVigiado(x) && detail::excede(x, k, esquerda)) {
            detail::g_excedente->valor = x;
            detail::g_excedente->largura = k;
        }
        if (n_ + k <= N) {
            detail::formatarCampoEm(x, n, esquerda, fill, d_.data() + n_);
        } else if (n_ < N) {
            std::string t(k, ' ');
            detail::formatarCampoEm(x, n, esquerda, fill, t.data());
            std::copy_n(t.data(), N - n_, d_.data() + n_);
        }
        n_ += k;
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
};

} // namespace slip
