// The freight composition as the detail computes it: rounding as the freight rounds (half to the
// even neighbour, on the stored double), the freight from the charged weight, the base, the total
// with and without the ICMS borne by the payer, and when the ICMS is computed.

#include "src/trips/CalculoFrete.h"

#include <gtest/gtest.h>

namespace {

struct Arredonda
{
    int casas;
    double valor;
    double esperado;
};

TEST(CalculoFrete, RoundsHalvesToTheEvenNeighbourOnTheStoredDouble)
{
    const Arredonda casos[] = {
        {2, 0.125, 0.12},         {2, 0.375, 0.38},       {2, 2.675, 2.67}, // 2.675 is stored just below
        {3, 1080.1875, 1080.188}, {2, 1080.188, 1080.19}, {2, 0.0, 0.0},    {2, -1.005, -1.0},
    };
    for (const Arredonda& c : casos) {
        SCOPED_TRACE(testing::Message() << c.casas << " " << c.valor);
        EXPECT_DOUBLE_EQ(ArredondaFrete(c.casas, c.valor), c.esperado);
    }
    // any other number of places divides by 100, as the freight does: ×10, then /100
    EXPECT_DOUBLE_EQ(ArredondaFrete(1, 12.25), 1.22);
}

TEST(CalculoFrete, FreightOfTheChargedWeightToTheCent)
{
    struct Caso
    {
        std::optional<double> peso;
        double tonelada;
        std::optional<double> esperado;
    };
    const Caso casos[] = {
        {12345, 87.50, 1080.19},    // 1080.1875 -> 1080.188 -> 1080.19
        {24310, 285.00, 6928.35},   // 6928.35 exactly
        {18750.5, 190.00, 3562.59}, // 3562.595, stored just below the half, goes down
        {1000, 0.01, 0.01},
        {0, 87.50, std::nullopt}, // no weight: the typed value stays
        {std::nullopt, 87.50, std::nullopt},
        {-10, 87.50, std::nullopt},
        {12345, 0, std::nullopt}, // no price
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.peso ? *c.peso : -1) << " kg at " << c.tonelada);
        const auto v = SubtotalFrete(c.peso, c.tonelada);
        ASSERT_EQ(v.has_value(), c.esperado.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.esperado);
        }
    }
}

TEST(CalculoFrete, BaseAndTotalWithAndWithoutTheIcmsOfThePayer)
{
    TComposicaoFrete c;
    c.subtotal = 1080.19;
    c.secCat = 10;
    c.despesas = 5.5;
    c.pedagio = 96.4;
    c.outros = 0.01;
    c.icms = 143.23;
    EXPECT_DOUBLE_EQ(BaseCalculoFrete(c), 1192.1);
    EXPECT_DOUBLE_EQ(TotalFrete(c, 0), 1192.1);
    EXPECT_DOUBLE_EQ(TotalFrete(c, 1), 1192.1 + 143.23);
    EXPECT_DOUBLE_EQ(TotalFrete(c, 2), 1192.1 + 143.23);
    EXPECT_DOUBLE_EQ(BaseCalculoFrete(TComposicaoFrete{}), 0);
}

TEST(CalculoFrete, IcmsOnlyWhenBothBoxesShowAValue)
{
    struct Caso
    {
        const char* base;
        const char* aliquota;
        bool calcula;
    };
    const Caso casos[] = {
        {"1.192,10", "12,00", true}, {"", "12,00", false},        {"0,00", "12,00", false},
        {"1.192,10", "", false},     {"1.192,10", "0,00", false}, {" 0,00 ", "12,00", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.base << " / " << c.aliquota);
        const auto v = IcmsFrete(QString::fromUtf8(c.base), 1192.1, QString::fromUtf8(c.aliquota), 12);
        EXPECT_EQ(v.has_value(), c.calcula);
        if (v) {
            EXPECT_DOUBLE_EQ(*v, 1192.1 * 0.12); // unrounded
        }
    }
}

} // namespace
