#pragma once
// The freight composition of a freight document, as the detail computes it while the user fills it:
// the freight from the charged weight and the price per ton, the tax base, the ICMS and the total.
// Amounts are doubles; a half rounds to the even neighbour, judged on the double as it is stored.

#include <QString>

#include <optional>

// valor × 10^casas rounded to the nearest whole number (a half to the even one), divided by 1000
// for three places and by 100 for any other.
double ArredondaFrete(int casas, double valor);

// The freight of a charged weight in kilograms at a price per ton, to the cent; none when either
// is not above zero (the typed value stays).
std::optional<double> SubtotalFrete(std::optional<double> pesoKg, double valorTonelada);

struct TComposicaoFrete
{
    double subtotal = 0;
    double secCat = 0;
    double despesas = 0;
    double pedagio = 0;
    double outros = 0;
    double icms = 0;
};

// The ICMS base: the sum of the freight's parts.
double BaseCalculoFrete(const TComposicaoFrete& c);
// The total: the base, plus the ICMS when the company's payer bears it (icmsPagoTomador not 0).
double TotalFrete(const TComposicaoFrete& c, double icmsPagoTomador);
// The ICMS of the texts the base and rate boxes show; none when either is empty or "0,00".
std::optional<double> IcmsFrete(const QString& textoBase, double base, const QString& textoAliquota,
                                double aliquota);
