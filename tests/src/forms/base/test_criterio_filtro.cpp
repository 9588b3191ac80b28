// The reader of the criteria typed into the older lists' filter, on its own: what it writes again,
// how it binds each value, and what it refuses. The lists' tests drive it through the filter dialog.

#include "src/forms/base/CriterioFiltro.h"

#include <gtest/gtest.h>

namespace {

// The columns a criterion may name, with the types that decide how values are read and bound.
// Names are matched without regard to case, as "codigo" shows, but written back exactly as spelled
// here. One name has a blank and an accent, so it has to be typed in quotes.
const std::vector<TCampoFiltro> kCampos{{QStringLiteral("NOME"), db::ftString},
                                        {QStringLiteral("Razão Social"), db::ftString},
                                        {QStringLiteral("CODIGO"), db::ftInteger},
                                        {QStringLiteral("VALOR"), db::ftFloat},
                                        {QStringLiteral("VENCIMENTO"), db::ftDateTime}};

// With no names taken, as in most calls, the generated parameters start at FILTRO_1.
TCriterioFiltro le(const char* criterio, const QStringList& usados = {})
{
    return LeCriterioFiltro(QString::fromUtf8(criterio), kCampos, usados);
}

} // namespace

TEST(CriterioFiltro, ColumnsAreQuotedAndEveryValueIsBoundWithTheKindOfWhatItMeets)
{
    // tipos holds the expected kinds in the order of the returned values. An empty list means the
    // condition binds nothing.
    struct Caso
    {
        const char* criterio;
        const char* condicao;
        std::vector<db::TFieldType> tipos;
    };
    // Numbers follow the order in which values are bound, not always the one in which they are
    // read: BETWEEN gives FILTRO_2 to its lower bound, while an IN list counts from left to right.
    // A date typed for a date-and-time column is bound as a plain date.
    const Caso casos[] = {
        {"codigo BETWEEN 10 AND 19",
         "\"CODIGO\" BETWEEN :FILTRO_2 AND :FILTRO_1",
         {db::ftInteger, db::ftInteger}},
        {"NOME = 'D''AVILA'", "\"NOME\" = :FILTRO_1", {db::ftString}},
        {"VALOR = '1.250,00'", "\"VALOR\" = :FILTRO_1", {db::ftFloat}},
        {"VENCIMENTO = '10/12/2025'", "\"VENCIMENTO\" = :FILTRO_1", {db::ftDate}},
        {"\"Razão Social\" IS NOT NULL", "\"Razão Social\" IS NOT NULL", {}},
        {"NOME IN ('A', 'B') OR NOT CODIGO > 5",
         "\"NOME\" IN (:FILTRO_1, :FILTRO_2) OR NOT \"CODIGO\" > :FILTRO_3",
         {db::ftString, db::ftString, db::ftInteger}},
        // a sign changed twice never writes "--", which would turn the rest into a comment
        {"- -CODIGO <> 5", "-(-\"CODIGO\") <> :FILTRO_1", {db::ftInteger}},
        {"VALOR - -CODIGO > 1", "\"VALOR\" - -\"CODIGO\" > :FILTRO_1", {db::ftFloat}},
    };
    for (const Caso& c : casos) {
        const TCriterioFiltro r = le(c.criterio);
        EXPECT_TRUE(r.Mensagem.isEmpty()) << c.criterio << ": " << r.Mensagem.toStdString();
        // Runs of blanks are reduced to one before comparing, so the spacing of the written
        // condition is not part of what is fixed here.
        EXPECT_EQ(r.Condicao.simplified().toStdString(), c.condicao) << c.criterio;
        // The sizes must agree before the loop indexes both lists, hence an assertion that stops
        // the test.
        ASSERT_EQ(r.Valores.size(), c.tipos.size()) << c.criterio;
        for (std::size_t i = 0; i < c.tipos.size(); ++i)
            EXPECT_EQ(r.Valores[i].DataType, c.tipos[i])
                << c.criterio << " " << r.Valores[i].Name.toStdString();
    }
    // each bound value is the one written where its name stands
    const TCriterioFiltro entre = le("CODIGO BETWEEN 10 AND 19");
    // The values are looked up by name and not by position: FILTRO_2 must hold 10, the lower
    // bound, and FILTRO_1 must hold 19. Exchanged, the range would be empty.
    for (const TValorParametro& v : entre.Valores)
        EXPECT_EQ(v.Value.toDouble(), v.Name == QStringLiteral("FILTRO_2") ? 10 : 19) << v.Name.toStdString();
    // the text is bound as it was meant, its doubled quote undone
    const TCriterioFiltro aspas = le("NOME = 'D''AVILA'");
    ASSERT_EQ(aspas.Valores.size(), 1u);
    EXPECT_EQ(aspas.Valores[0].Value.text(), "D'AVILA");
}

TEST(CriterioFiltro, TheNamesOfTheListsOwnParametersAreLeftToIt)
{
    // Taken names are compared without regard to case: FILTRO_1 and filtro_3 are skipped, which
    // leaves FILTRO_2 and FILTRO_4 for the two values. A repeated name would give one value to two
    // places.
    const TCriterioFiltro r =
        le("CODIGO = 1 OR CODIGO = 2", {QStringLiteral("FILTRO_1"), QStringLiteral("filtro_3")});
    ASSERT_EQ(r.Valores.size(), 2u);
    EXPECT_EQ(r.Valores[0].Name, QStringLiteral("FILTRO_2"));
    EXPECT_EQ(r.Valores[1].Name, QStringLiteral("FILTRO_4"));
}

TEST(CriterioFiltro, WhatIsNoCriterionOfTheListIsRefusedByName)
{
    struct Caso
    {
        const char* criterio;
        const char* mensagem;
    };
    // Each message quotes the first piece that does not fit. In the first case the literal ends
    // after D, so AVILA is left over. Comments, a semicolon, a sub-select, a column outside the
    // list and a function outside the accepted ones are refused while reading, so none of them
    // reaches the statement.
    const Caso casos[] = {
        {"NOME = 'D'AVILA'", "Não foi entendido no critério: \"AVILA\"."},
        {"NOME = 'D''AVILA", "O texto 'D''AVILA não tem a aspa final."},
        {"NOME = '' OR '1'='1'", "Não foi entendido no critério: \"'1'\"."},
        {"CODIGO IN (SELECT CODIGO FROM NIMBO.SENHA)", "Não foi entendido no critério: \"SELECT\"."},
        {"CODIGO = 1 -- AND CODIGO = 2", "Não foi entendido no critério: \"--\"."},
        {"CODIGO = 1 /* x */", "Não foi entendido no critério: \"/*\"."},
        {"CODIGO = 1; DELETE FROM NIMBO_FIN.LISTA", "Não foi entendido no critério: \";\"."},
        {"CODIGO = 1) UNION SELECT * FROM (SELECT 1 FROM DUAL", "Não foi entendido no critério: \")\"."},
        {"SENHA = 'segredo'", "Não foi entendido no critério: \"SENHA\" não é um campo desta lista."},
        {"DBMS_PIPE(NOME) = 'X'",
         "Não foi entendido no critério: a função DBMS_PIPE não é das que o filtro aceita."},
        {"SUBSTR(NOME) = 'X'", "A função SUBSTR pede de 2 a 3 argumentos: SUBSTR(NOME)."},
        {"NOME * 2 > 1", "NOME não é número nem data: não entra na conta NOME * 2."},
        {"1 + 1 = 2", "Não foi entendido no critério: \"1\"."},
        {"VALOR > 'abc'", "O valor 'abc' não é um número válido para o campo VALOR."},
        {"VENCIMENTO = '31/02/2024'",
         "O valor '31/02/2024' não é uma data válida para o campo VENCIMENTO (use DD/MM/AAAA)."},
        {"NOME = 'A' || 'B'", "Não foi entendido no critério: \"||\"."},
        {"CODIGO = 1 AND", "O critério termina antes do esperado."},
    };
    for (const Caso& c : casos) {
        const TCriterioFiltro r = le(c.criterio);
        EXPECT_EQ(r.Mensagem, QString::fromUtf8(c.mensagem)) << c.criterio;
        // A refusal leaves neither a partial condition nor values, so a caller cannot apply half a
        // criterion by mistake.
        EXPECT_TRUE(r.Condicao.isEmpty()) << c.criterio;
        EXPECT_TRUE(r.Valores.empty()) << c.criterio;
    }
    // a nesting no person writes is refused before it can exhaust the stack
    for (const QString& fundo :
         {QString(5000, QLatin1Char('(')) + QStringLiteral("CODIGO = 1") + QString(5000, QLatin1Char(')')),
          QStringLiteral("NOT ").repeated(5000) + QStringLiteral("CODIGO = 1")}) {
        // Parentheses and NOT both nest one level at a time in the reader, so 5000 of either meet
        // the same limit and the same message. The criterion inside is valid, which leaves depth
        // as the only reason to refuse.
        const TCriterioFiltro r = LeCriterioFiltro(fundo, kCampos);
        EXPECT_EQ(r.Mensagem, QStringLiteral("O critério encadeia parênteses ou NOT demais."));
    }
}
