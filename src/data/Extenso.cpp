#include "src/data/Extenso.h"

#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const char* const kUnidades[] = {
    "zero", "um",   "dois", "três",  "quatro",   "cinco",  "seis",      "sete",      "oito",    "nove",
    "dez",  "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* const kDezenas[] = {"",          "",         "vinte",   "trinta",  "quarenta",
                                "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kCentenas[] = {"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                 "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// 1 to 999.
QString ateMil(int n)
{
    if (n == 100) {
        return QStringLiteral("cem");
    }
    QStringList parts;
    if (n >= 100) {
        parts << QString::fromUtf8(kCentenas[n / 100]);
    }
    const int r = n % 100;
    if (r >= 20) {
        parts << QString::fromUtf8(kDezenas[r / 10]);
        if (r % 10) {
            parts << QString::fromUtf8(kUnidades[r % 10]);
        }
    } else if (r > 0) {
        parts << QString::fromUtf8(kUnidades[r]);
    }
    return parts.join(QStringLiteral(" e "));
}

} // namespace

QString NumeroPorExtenso(long long n)
{
    if (n == 0) {
        return QStringLiteral("zero");
    }
    struct Grupo
    {
        int valor;
        const char* singular;
        const char* plural;
    };
    const Grupo grupos[] = {{int(n / 1000000000000 % 1000), "trilhão", "trilhões"},
                            {int(n / 1000000000 % 1000), "bilhão", "bilhões"},
                            {int(n / 1000000 % 1000), "milhão", "milhões"},
                            {int(n / 1000 % 1000), "mil", "mil"},
                            {int(n % 1000), "", ""}};
    struct Dito
    {
        int valor;
        bool milhar; // the thousands' group
        QString palavras;
    };
    std::vector<Dito> ditos; // each group that is not zero, with its words
    for (const Grupo& g : grupos) {
        if (g.valor == 0) {
            continue;
        }
        const bool milhar = QLatin1String(g.singular) == QLatin1String("mil");
        QString w;
        if (milhar && g.valor == 1) {
            w = QStringLiteral("mil"); // "mil", not "um mil"
        } else {
            w = ateMil(g.valor);
            if (*g.singular) {
                w += QLatin1Char(' ') + QString::fromUtf8(g.valor == 1 ? g.singular : g.plural);
            }
        }
        ditos.push_back({g.valor, milhar, w});
    }
    // "e" before a last group below a hundred or of round hundreds ("mil e cem", "um milhão e
    // duzentos mil"); else a comma between the groups ("um milhão, trezentos e vinte mil"), but
    // nothing between the thousands and the hundreds after them ("mil duzentos e trinta e quatro").
    QString out = ditos.front().palavras;
    for (std::size_t i = 1; i < ditos.size(); ++i) {
        const bool ultimo = i + 1 == ditos.size();
        const int v = ditos[i].valor;
        if (ultimo && (v < 100 || v % 100 == 0)) {
            out += QStringLiteral(" e ");
        } else if (ditos[i - 1].milhar) {
            out += QLatin1Char(' ');
        } else {
            out += QStringLiteral(", ");
        }
        out += ditos[i].palavras;
    }
    return out;
}

QString TExtenso::Extenso(double value) const
{
    const long long cents = std::llround(std::fabs(value) * 100);
    const long long inteiro = cents / 100;
    const int centavos = int(cents % 100);
    auto named = [](const QString& words, const QString& name) {
        const QString n = name.trimmed();
        return n.isEmpty() ? words : words + QLatin1Char(' ') + n;
    };
    QString reais;
    if (inteiro > 0 || centavos == 0) {
        reais = NumeroPorExtenso(inteiro);
        // "um milhão de reais": a name of a power of a million takes "de".
        if (inteiro >= 1000000 && inteiro % 1000000 == 0 && !StrMoedaPlural.trimmed().isEmpty()) {
            reais += QStringLiteral(" de");
        }
        reais = named(reais, inteiro == 1 ? StrMoedaSingular : StrMoedaPlural);
    }
    if (centavos == 0) {
        return reais;
    }
    const QString c = named(NumeroPorExtenso(centavos), centavos == 1 ? StrCentSingular : StrCentPlural);
    return reais.isEmpty() ? c : reais + QStringLiteral(" e ") + c;
}
