#pragma once
// Check-digit routines shared by the bar code, the typeable line and the bank rules, and the due-date
// factor. Values are texts of decimal digits; any other character raises EslConversao.

#include "src/slipengine/Datas.h"
#include "src/slipengine/Erros.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace slip {

// Digits from the right weighted 2, 1, 2, ...; the digits of the products summed; 10 - sum mod 10,
// with 10 read as 0.
std::string Modulo10(std::string_view Valor);
// Digits from the right weighted 2 up to Base, then again from 2. Resto: the remainder of the sum by
// 11 (0 to 10); otherwise 11 - remainder, with results above 9 read as 0.
std::string Modulo11(std::string_view Valor, int Base, bool Resto);
// Modulo11 with weights 2 to 9: 0 for the remainders 0 and 1.
std::string Modulo11Base9(std::string_view Valor);

// The due-date factor: days since 7 October 1997 up to 21 February 2025 (factor 9999); from
// 22 February 2025 the count restarts at 1000 and runs through 9999 again, every 9000 days.
// Dates before the base, or beyond 9999, raise EslErro.
std::string CalcularFatorVencimento(TDateTime Data);

inline constexpr TDateTime kBaseFatorVencimento = 35710.0; // 7 October 1997

namespace detail {

[[noreturn]] void naoEDigito(std::string_view valor);

inline unsigned digitoEm(std::string_view valor, std::size_t i)
{
    const unsigned d = static_cast<unsigned char>(valor[i]) - static_cast<unsigned>('0');
    if (d > 9) naoEDigito(valor);
    return d;
}

inline unsigned modulo10(std::string_view v)
{
    // The digit sum of 2 x d, for d = 0..9.
    static constexpr unsigned dobro[10] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
    std::uint64_t soma = 0;
    bool peso2 = true;
    for (std::size_t i = v.size(); i-- > 0;) {
        const unsigned d = digitoEm(v, i);
        soma += peso2 ? dobro[d] : d;
        peso2 = !peso2;
    }
    const auto r = static_cast<unsigned>(soma % 10);
    return r == 0 ? 0 : 10 - r;
}

// Digits from the right weighted from peso up to base, then again from 2.
inline std::uint64_t soma11(std::string_view v, int base, int peso = 2)
{
    std::uint64_t soma = 0;
    for (std::size_t i = v.size(); i-- > 0;) {
        soma += digitoEm(v, i) * static_cast<unsigned>(peso);
        peso = peso >= base ? 2 : peso + 1;
    }
    return soma;
}

inline unsigned resto11(std::string_view v, int base)
{
    return static_cast<unsigned>(soma11(v, base) % 11);
}

// 11 - remainder, with 10 and 11 read as 0.
inline unsigned modulo11(std::string_view v, int base)
{
    const unsigned d = 11 - resto11(v, base);
    return d > 9 ? 0 : d;
}

inline char caractere(unsigned digito)
{
    return static_cast<char>('0' + digito);
}

enum class Fator
{
    Ok,
    NaoInformado,
    AnteriorBase,
    Invalido
};
// The factor of a due date, or why there is none.
Fator fatorVencimento(TDateTime data, unsigned& fator);

} // namespace detail

} // namespace slip
