// Finding a statement's own markers and clauses in its text: never inside a literal, a quoted name,
// a comment or a sub-select.

#include "src/data/TextoSQL.h"

#include <gtest/gtest.h>

namespace {

// posicao counts from 0 in the decoded text: "SELECT A FROM T " fills indexes 0 to 15, so ORDER BY
// stands at 16.
struct Caso
{
    const char* sql;
    const char* palavras;
    int posicao; // -1: not at the statement's level
};

TEST(TextoSQL, ClausesAreFoundAtTheStatementsOwnLevel)
{
    const Caso casos[] = {
        {"SELECT A FROM T ORDER BY A", "ORDER BY", 16},
        {"select a from t order  by a", "ORDER BY", 16},
        {"SELECT A FROM T\nORDER\nBY A", "ORDER BY", 16},
        {"SELECT A FROM (SELECT A FROM T ORDER BY A) X", "ORDER BY", -1},
        {"SELECT 'ORDER BY' A FROM T", "ORDER BY", -1},
        {"SELECT \"ORDER BY\" FROM T", "ORDER BY", -1},
        {"SELECT A FROM T /* ORDER BY A */", "ORDER BY", -1},
        {"SELECT A FROM T -- ORDER BY A\n", "ORDER BY", -1},
        {"SELECT ROW_NUMBER() OVER (ORDER BY A) FROM T", "ORDER BY", -1},
        {"SELECT A FROM T WHERE B IN (SELECT B FROM U WHERE C = 1)", "WHERE", 16},
        {"SELECT REORDER BY FROM T", "ORDER BY", -1},
        {"SELECT 'it''s (' A FROM T ORDER BY A", "ORDER BY", 26},
        {"SELECT A FROM T WHERE X = ')' ORDER BY A", "ORDER BY", 30},
    };
    // Blanks and line breaks between the two words match in any number, and letter case is
    // ignored, but the words must be whole: REORDER BY is not ORDER BY. In the case at 26 the
    // parenthesis inside the literal must not count as an opened level, or the real clause would
    // be missed.
    for (const Caso& c : casos)
        EXPECT_EQ(PosicaoNoNivelDaInstrucao(QString::fromUtf8(c.sql), QString::fromUtf8(c.palavras)),
                  c.posicao)
            << c.sql;
}

TEST(TextoSQL, AMarkerIsAComment)
{
    // The marker is compared by its words: lower case without inner blanks is found at the same
    // place, 19.
    const QString m = QStringLiteral("/* Clausula ORDER BY */");
    EXPECT_EQ(PosicaoComentario(QStringLiteral("SELECT 1 FROM DUAL /* Clausula ORDER BY */"), m), 19);
    EXPECT_EQ(PosicaoComentario(QStringLiteral("SELECT '/* Clausula ORDER BY */' FROM DUAL"), m), -1);
    EXPECT_EQ(PosicaoComentario(QStringLiteral("SELECT 1 FROM DUAL /*clausula order by*/"), m), 19);
    const QStringList linhas{QStringLiteral("SELECT A,"), QStringLiteral("'x"),
                             QStringLiteral("/* Clausula ORDER BY */ y' B FROM T"),
                             QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY A")};
    // the first marker is inside a literal over two lines
    EXPECT_EQ(LinhaDoComentario(linhas, m, false), 3);
    EXPECT_EQ(LinhaDoComentario({QStringLiteral("SELECT 1 FROM DUAL")}, m), -1);
    // an item of several lines counts as one
    EXPECT_EQ(LinhaDoComentario(
                  {QStringLiteral("SELECT A\nFROM T\nWHERE 1 = 1"), m, QStringLiteral("ORDER BY A")}, m),
              1);
}

TEST(TextoSQL, NamesAreQuotedWithTheirQuotesDoubled)
{
    EXPECT_EQ(NomeEntreAspas(QStringLiteral("Código")), QStringLiteral("\"Código\""));
    // Doubling the inner quote keeps it part of the name; left single, it would end the quoted
    // name early.
    EXPECT_EQ(NomeEntreAspas(QStringLiteral("A\"B")), QStringLiteral("\"A\"\"B\""));
}

} // namespace
