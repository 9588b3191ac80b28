// Check-digit routines, the bank code's digit and the due-date factor.
#include "tests/support/slipengine/Apoio.h"

#include "src/slipengine/Bancos.h"
#include "src/slipengine/Modulos.h"

#include <gtest/gtest.h>

#include <limits>

using namespace slip;

namespace {

// Pins the check-digit arithmetic, the bank code's digit, the due-date factor and the date
// conversions to worked values. Tables pair inputs with expected results, and a failure prints the
// input; the Asbace test instead searches for keys that reach its special case. Digits are
// compared as text, which leaves room for a remainder of "10" and for an empty digit. The tests
// share no state and can run in any order.
TEST(Modulo10, WorkedValues)
{
    // Weights 2 and 1 alternate from the right and the digits of each product are added: "18"
    // gives 16 -> 1+6, plus 1, so 8 and digit 2. A sum of 10, as in "19", gives 0, not 10.
    const std::pair<const char*, const char*> casos[] = {
        {"341910912", "3"}, {"005712345", "7"}, {"0000", "0"},
        {"", "0"},          {"5", "9"},         {"9", "1"},
        {"18", "2"},        {"19", "0"},        {"1091234567800057123457000", "1"},
    };
    for (const auto& [v, d] : casos)
        EXPECT_EQ(Modulo10(v), d) << v;
}

TEST(Modulo11, WorkedValuesAndRemainders)
{
    struct Caso
    {
        const char* valor;
        int base;
        // True asks for the remainder itself, false for the digit, 11 minus the remainder.
        bool resto;
        const char* esperado;
    };
    // "237" weighs 7*2 + 3*3 + 2*4 = 31, remainder 9, digit 2. Remainders 0 and 1 would give 11
    // and 10, so both become "0".
    const Caso casos[] = {
        {"237", 9, false, "2"},
        {"001", 9, false, "9"},
        {"104", 9, false, "0"},
        {"748", 9, false, "0"},
        {"021", 9, false, "3"},
        {"033", 9, false, "7"},
        {"341", 9, false, "7"},
        {"399", 9, false, "9"},
        {"756", 9, false, "0"},
        {"", 9, false, "0"},
        // Remainders: 104 leaves 1, 748 leaves 1, and 10 is a possible remainder.
        {"104", 9, true, "1"},
        {"748", 9, true, "1"},
        {"5", 9, true, "10"},
        {"0", 9, true, "0"},
        // Weights restart at 2 after the base: base 3 weighs 111 as 2, 3, 2.
        {"111", 3, true, "7"},
        {"1111111111", 1, true, "9"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Modulo11(c.valor, c.base, c.resto), c.esperado) << c.valor << '/' << c.base;
}

TEST(Modulo11Base9, EqualsModulo11WithBase9)
{
    for (const char* v : {"12345678901", "00000000000", "1", "99999999999", "104", "748", "5"})
        EXPECT_EQ(Modulo11Base9(v), Modulo11(v, 9, false)) << v;
}

TEST(RotinasDeUmBanco, WorkedValues)
{
    // Remainder 0 gives 1 and remainder 1 gives 0, unlike Modulo 11.
    EXPECT_EQ(Modulo11Safra("0", 9, false), "1");
    EXPECT_EQ(Modulo11Safra("104", 9, false), "0");
    EXPECT_EQ(Modulo11Safra("5", 9, true), "10");
    EXPECT_EQ(Modulo11Safra("237", 9, false), "2");
    EXPECT_EQ(Modulo10Rural("001212345678911234567"), "5");
    // Modulo 10 gives "1" for the same "9", so the two routines are not interchangeable.
    EXPECT_EQ(Modulo10Rural("9"), "0");
    EXPECT_EQ(TslBanco756::CalcularDigitoSicoob("4321", "0000012345", "12"), "0");
    EXPECT_EQ(TslBanco021::DuploDigitoAsbace("12345678000123456784021"), "03");
    // Day of the year followed by the year's last digit: 14 May is day 134, hence 1343. As a
    // number it loses leading zeros, so 5 January 2020 is 50, not 0050.
    EXPECT_EQ(TslBanco399::DataJuliano(EncodeDate(2023, 5, 14)), 1343);
    EXPECT_EQ(TslBanco399::DataJuliano(EncodeDate(2024, 12, 31)), 3664);
    EXPECT_EQ(TslBanco399::DataJuliano(EncodeDate(2020, 1, 5)), 50);
}

TEST(RotinasDeUmBanco, AsbaceRaisesTheFirstDigitWhenTheRemainderIsOne)
{
    // Search a key whose first digit meets the remainder 1, and check the adjusted pair against the
    // rule computed step by step.
    int vistos = 0;
    for (int n = 0; n < 2000 && vistos < 5; ++n) {
        const std::string k = FormatarCampo(std::to_string(n * 7919), 23, false, '0');
        unsigned d1 = TslBanco021::PrimeiroDigitoAsbace(k);
        const std::string comD1 = k + static_cast<char>('0' + d1);
        if (Modulo11(comD1, 7, true) != "1") continue;
        ++vistos;
        // The first digit has weight 2, so raising it moves the remainder from 1 to 3 and the
        // second digit is 8. A 9 wraps to 0, which takes away 18 and leaves remainder 5, second
        // digit 6.
        const unsigned ajustado = (d1 + 1) % 10;
        const std::string resto = Modulo11(k + static_cast<char>('0' + ajustado), 7, true);
        const int d2 = resto == "0" ? 0 : 11 - std::stoi(resto);
        EXPECT_EQ(TslBanco021::DuploDigitoAsbace(k),
                  std::string{static_cast<char>('0' + ajustado)} + std::to_string(d2))
            << k;
    }
    // Without a key that meets the case, the loop would pass having checked nothing.
    EXPECT_GT(vistos, 0);
}

TEST(VerificacaoDeDigitos, NonDigitsRaiseAConversionError)
{
    for (const char* v : {"12a4", "1 2", "-1", "1.0"}) {
        EXPECT_THROW(Modulo10(v), EslConversao) << v;
        EXPECT_THROW(Modulo11(v, 9, false), EslConversao) << v;
        EXPECT_THROW(Modulo11Base9(v), EslConversao) << v;
    }
    try {
        Modulo10("12a4");
    } catch (const EslConversao& e) {
        EXPECT_STREQ(e.what(), "'12a4' não é um valor inteiro válido");
    }
}

TEST(DigitoDoBanco, CheckDigitOfTheBankCode)
{
    // An empty code has an empty digit, although Modulo 11 of an empty text is "0".
    const std::pair<const char*, const char*> casos[] = {
        {"001", "9"}, {"021", "3"}, {"033", "7"}, {"104", "0"}, {"237", "2"},
        {"341", "7"}, {"399", "9"}, {"748", "0"}, {"756", "0"}, {"", ""},
    };
    for (const auto& [codigo, digito] : casos) {
        TslBanco b;
        b.setCodigo(codigo);
        EXPECT_EQ(b.Digito(), digito) << codigo;
    }
}

TEST(FatorVencimento, DaysFromTheBaseUpTo21February2025ThenRestartingAt1000)
{
    struct Caso
    {
        int a, m, d;
        const char* fator;
    };
    // From 10000 days on, the factor repeats every 9000 days: 15/03/2025 is day 10021, hence 1021.
    const Caso casos[] = {
        {1997, 10, 7, "0"},    {1997, 10, 8, "1"},     {2000, 7, 2, "999"},    {2000, 7, 3, "1000"},
        {2023, 5, 10, "9346"}, {2025, 2, 21, "9999"},  {2025, 2, 22, "1000"},  {2025, 2, 23, "1001"},
        {2025, 3, 15, "1021"}, {2049, 10, 13, "9999"}, {2049, 10, 14, "1000"}, {9999, 12, 31, "6755"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CalcularFatorVencimento(EncodeDate(c.a, c.m, c.d)), c.fator)
            << c.d << '/' << c.m << '/' << c.a;
    // The time of day does not count.
    EXPECT_EQ(CalcularFatorVencimento(EncodeDate(2023, 5, 10) + 0.99), "9346");
}

TEST(FatorVencimento, DatesBeforeTheBaseOrPastTheCalendarAreErrors)
{
    EXPECT_EQ(apoio::erro([] { CalcularFatorVencimento(EncodeDate(1997, 10, 6)); }),
              "A data 06/10/1997 é anterior a 07/10/1997, data base do fator de vencimento");
    // Six hours before the base is already the previous day; truncating the difference of -0.25 to
    // 0 would accept it.
    EXPECT_THROW(CalcularFatorVencimento(EncodeDate(1997, 10, 7) - 0.25), EslErro);
    EXPECT_THROW(CalcularFatorVencimento(0), EslErro);
    EXPECT_THROW(CalcularFatorVencimento(-5), EslErro);
    EXPECT_THROW(CalcularFatorVencimento(1e12), EslErro);
    // Every ordered comparison with NaN is false, so a lone "less than the base" test would let it
    // through.
    EXPECT_THROW(CalcularFatorVencimento(std::numeric_limits<double>::quiet_NaN()), EslErro);
    EXPECT_THROW(CalcularFatorVencimento(std::numeric_limits<double>::infinity()), EslErro);
}

TEST(Datas, EncodeAndDecodeAgree)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1997, 10, 7), kBaseFatorVencimento);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
    EXPECT_EQ(FormatarData(EncodeDate(2024, 2, 29) + 0.75), "29/02/2024");
    EXPECT_THROW(EncodeDate(2023, 2, 29), EslErro);
    EXPECT_THROW(EncodeDate(2023, 13, 1), EslErro);
    // Runs from 01/01/0001 towards 31/12/9999; the step of 997, a prime, varies the weekday, month
    // and leap-year position sampled.
    for (int dia = -693593; dia <= 2958465; dia += 997) {
        int a, m, d;
        DecodeDate(dia, a, m, d);
        EXPECT_EQ(EncodeDate(a, m, d), dia);
    }
}

} // namespace
