#include "src/trips/CalculoFrete.h"

#include <cmath>

double ArredondaFrete(int casas, double valor)
{
    // The product is taken exactly, as an extended-precision multiplication takes it: a value stored
    // just below a half (2.675 is 2.67499999...) stays below it even where the rounded double product
    // lands on the half. A true half goes to the even neighbour.
    const double escala = std::pow(10.0, casas);
    const double produto = valor * escala;
    const double erro = std::fma(valor, escala, -produto);
    double inteiro = std::nearbyint(produto);
    if (std::fabs(produto - std::trunc(produto)) == 0.5) {
        if (erro < 0) inteiro = std::floor(produto);
        if (erro > 0) inteiro = std::ceil(produto);
    }
    return casas == 3 ? inteiro / 1000.0 : inteiro / 100.0;
}

std::optional<double> SubtotalFrete(std::optional<double> pesoKg, double valorTonelada)
{
    if (!(valorTonelada > 0) || !pesoKg || !(*pesoKg > 0)) return std::nullopt;
    return ArredondaFrete(2, ArredondaFrete(3, *pesoKg / 1000.0 * valorTonelada));
}

double BaseCalculoFrete(const TComposicaoFrete& c)
{
    return c.subtotal + c.secCat + c.despesas + c.pedagio + c.outros;
}

double TotalFrete(const TComposicaoFrete& c, double icmsPagoTomador)
{
    const double soma = BaseCalculoFrete(c);
    return icmsPagoTomador != 0 ? soma + c.icms : soma;
}

std::optional<double> IcmsFrete(const QString& textoBase, double base, const QString& textoAliquota,
                                double aliquota)
{
    const auto vazio = [](const QString& t) {
        const QString s = t.trimmed();
        return s.isEmpty() || s == QStringLiteral("0,00");
    };
    if (vazio(textoBase) || vazio(textoAliquota)) return std::nullopt;
    return base * (aliquota / 100.0);
}
