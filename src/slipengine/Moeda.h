#pragma once
// Money inside the engine: a fixed-point decimal with four places, held as a 64-bit count of
// ten-thousandths, so that sums and the amount in cents never suffer from binary rounding.

#include <compare>
#include <cstdint>
#include <string>

namespace slip {

class Currency
{
public:
    static constexpr std::int64_t Escala = 10000;

    constexpr Currency() = default;
    // Rounded to four places, half away from zero; a value outside the range raises EslErro.
    Currency(double valor);

    static constexpr Currency DeEscalado(std::int64_t decimosDeMilesimo)
    {
        Currency c;
        c.v_ = decimosDeMilesimo;
        return c;
    }
    static constexpr Currency DeCentavos(std::int64_t centavos) { return DeEscalado(centavos * 100); }

    constexpr std::int64_t Escalado() const { return v_; }
    double ToDouble() const { return static_cast<double>(v_) / Escala; }
    // Whole cents, half away from zero.
    constexpr std::int64_t Centavos() const
    {
        const std::int64_t q = v_ / 100, r = v_ % 100;
        return r >= 50 ? q + 1 : r <= -50 ? q - 1 : q;
    }

    // "1.234,56": Brazilian separators, two places (the messages' form).
    std::string Formatado() const;

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr Currency operator+(Currency o) const { return DeEscalado(v_ + o.v_); }
    constexpr Currency operator-(Currency o) const { return DeEscalado(v_ - o.v_); }
    constexpr Currency operator-() const { return DeEscalado(-v_); }
    constexpr Currency& operator+=(Currency o)
    {
        v_ += o.v_;
        return *this;
    }
    constexpr Currency& operator-=(Currency o)
    {
        v_ -= o.v_;
        return *this;
    }

private:
    std::int64_t v_ = 0;
};

} // namespace slip
