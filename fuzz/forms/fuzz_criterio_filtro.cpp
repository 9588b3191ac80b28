// The older lists' filter criterion, typed by a user, read over a list of four columns: whatever is
// typed, an accepted criterion comes back as the list's own columns in double quotes, the reader's
// keywords, operators and functions, and bound parameters only (no literal, comment or second statement can
// reach the statement); a refused one says why.

#include "src/forms/base/CriterioFiltro.h"

#include <QRegularExpression>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const std::vector<TCampoFiltro>& campos()
{
    static const std::vector<TCampoFiltro> c{{QStringLiteral("NOME"), db::ftString},
                                             {QStringLiteral("Razão Social"), db::ftString},
                                             {QStringLiteral("VALOR"), db::ftFloat},
                                             {QStringLiteral("COD"), db::ftInteger},
                                             {QStringLiteral("VENCIMENTO"), db::ftDateTime}};
    return c;
}

void confere(const TCriterioFiltro& r)
{
    if (!r.Mensagem.isEmpty()) {
        if (!r.Condicao.isEmpty() || !r.Valores.empty()) std::abort();
        return;
    }
    const QString& c = r.Condicao;
    if (c.contains(QLatin1Char('\'')) || c.contains(QLatin1Char(';')) || c.contains(QLatin1String("--")) ||
        c.contains(QLatin1String("/*")))
        std::abort();
    QSet<QString> nomes;
    for (const auto& campo : campos())
        nomes.insert(campo.Nome);
    QSet<QString> binds;
    for (const TValorParametro& v : r.Valores) {
        if (!v.Name.startsWith(QLatin1String("FILTRO_")) ||
            v.Name.compare(QLatin1String("FILTRO_1"), Qt::CaseInsensitive) == 0)
            std::abort();
        binds.insert(v.Name);
    }
    // What is left once the quoted columns and the binds are taken out: keywords and operators.
    QString resto;
    int i = 0;
    while (i < c.size()) {
        const QChar ch = c.at(i);
        if (ch == QLatin1Char('"')) {
            const int fim = int(c.indexOf(QLatin1Char('"'), i + 1));
            if (fim < 0 || !nomes.contains(c.mid(i + 1, fim - i - 1))) std::abort();
            resto += QLatin1Char(' ');
            i = fim + 1;
            continue;
        }
        if (ch == QLatin1Char(':')) {
            int fim = i + 1;
            while (fim < c.size() && (c.at(fim).isLetterOrNumber() || c.at(fim) == QLatin1Char('_')))
                ++fim;
            if (!binds.contains(c.mid(i + 1, fim - i - 1))) std::abort();
            resto += QLatin1Char(' ');
            i = fim;
            continue;
        }
        resto += ch;
        ++i;
    }
    static const QSet<QString> palavras{
        QStringLiteral("AND"),   QStringLiteral("OR"),      QStringLiteral("NOT"),  QStringLiteral("LIKE"),
        QStringLiteral("IN"),    QStringLiteral("BETWEEN"), QStringLiteral("IS"),   QStringLiteral("NULL"),
        QStringLiteral("UPPER"), QStringLiteral("LOWER"),   QStringLiteral("TRIM"), QStringLiteral("LTRIM"),
        QStringLiteral("RTRIM"), QStringLiteral("LENGTH"),  QStringLiteral("NVL"),  QStringLiteral("SUBSTR"),
        QStringLiteral("TRUNC"), QStringLiteral("ROUND"),   QStringLiteral("ABS")};
    static const QRegularExpression separa(QStringLiteral("[\\s()<>=!,+*/-]+"));
    for (const QString& w : resto.split(separa, Qt::SkipEmptyParts))
        if (!palavras.contains(w.toUpper())) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const QString criterio = QString::fromUtf8(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    // FILTRO_1 is taken by the list itself, so the reader must choose other names.
    confere(LeCriterioFiltro(criterio, campos(), {QStringLiteral("FILTRO_1")}));
    return 0;
}
