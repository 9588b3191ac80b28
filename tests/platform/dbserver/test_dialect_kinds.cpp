// Conformance of the kinds a value keeps on its way out of a query: a date computed in a query in
// FROM, a view or a set operation is a date when read through a star, by name or by a function;
// NVL gives the kind of its first argument; and the forms around them (LIKE's escape, a distinct
// count over a window, a table made without its schema) as the server runs them.

#include "DialectCases.h"

#include <gtest/gtest.h>

using namespace dbtest;
using dbtest::PgTestDatabase;

namespace {

// Setup of the one view case: two columns computed from a stored date, so neither has a declared
// type of its own and its kind must be worked out from the expression. For title 1, due
// 10/12/2026, EM is that day at midnight and SEGUINTE the day after, 11/12/2026. The case reads
// them by name, through TO_CHAR and ADD_MONTHS and through V.*, so the order of the four columns
// here is the order of the last four values it expects; a column added or moved changes that row.
const char* kView =
    "CREATE VIEW NIMBO_FIN.V_VENCIMENTO AS SELECT SEQUENCIAL_TITULO_RECEBER S, "
    "TRUNC(DATA_VENCIMENTO) EM, DATA_VENCIMENTO + 1 SEGUINTE, VALOR FROM NIMBO_FIN.TITULO_RECEBER";

// Adds titles 3 and 4 for the distinct counts, chosen so that counting rows and counting values
// differ. Bank 1 then holds titles 1 and 3, both with the text 'Frete', which gives one distinct
// text but two distinct values, 100.5 and 50. Title 2 has neither bank nor text, so its partition
// counts 0 texts. Over the whole table the banks are 1, NULL, 1 and 2, which count as 2, and the
// values 100.5, 200, 50 and 50 count as 3. Both new titles fall due in 2027, which the count of
// years relies on.
const char* kMoreTitles =
    "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_BANCO, VALOR, DATA_VENCIMENTO, "
    "HISTORICO) VALUES (3, 1, 50, TO_DATE('05/01/2027', 'DD/MM/YYYY'), 'Frete');\n"
    "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_BANCO, VALOR, DATA_VENCIMENTO, "
    "HISTORICO) VALUES (4, 2, 50, TO_DATE('14/01/2027', 'DD/MM/YYYY'), 'Outro');\n";

// A row gives its rule, an optional setup script, the query, its binds, the expected rows as text
// and, when the query must fail, the error's code in place of rows. Dates are written with D:
// before them, so a date that comes back as plain text does not match. Value::date takes a day
// number: 46401 is 14/01/2027. In the last row the order of the setup matters: 5 becomes 6 before
// 7 is inserted, so the delete of 7 leaves a single 6; updating after the insert would turn 7 into
// 8 and leave both.
const Case kKindCases[] = {
    // a date computed inside a query in FROM stays a date however it is read
    {"a computed date read through an alias's star",
     nullptr,
     "SELECT X.* FROM (SELECT TRUNC(DATA_VENCIMENTO) EM FROM NIMBO_FIN.TITULO_RECEBER WHERE "
     "SEQUENCIAL_TITULO_RECEBER = 1) X",
     {},
     {{"D:10/12/2026 00:00:00"}},
     nullptr},
    {"MAX of a date and a date plus a day through an alias's star",
     nullptr,
     "SELECT X.*, X.M FROM (SELECT MAX(DATA_VENCIMENTO) M, MIN(DATA_VENCIMENTO) + 1 P FROM "
     "NIMBO_FIN.TITULO_RECEBER) X",
     {},
     {{"D:20/12/2026 00:00:00", "D:11/12/2026 00:00:00", "D:20/12/2026 00:00:00"}},
     nullptr},
    {"a computed date through two stars of queries in FROM and beside a window",
     nullptr,
     "SELECT X.*, COUNT(*) OVER () N FROM (SELECT Y.*, 'C' SITUACAO FROM (SELECT T.*, "
     "TRUNC(T.DATA_VENCIMENTO) "
     "EMISSAO FROM NIMBO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = 2) Y) X",
     {},
     {{"2", "NULL", "200", "D:20/12/2026 00:00:00", "NULL", "NULL", "D:20/12/2026 00:00:00", "C", "1"}},
     nullptr},
    {"a computed date read by name from a query in FROM with DISTINCT",
     nullptr,
     "SELECT T.*, TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY') VENCIMENTO FROM (SELECT DISTINCT "
     "SEQUENCIAL_TITULO_RECEBER S, CASE WHEN :OPCAO = SEQUENCIAL_TITULO_RECEBER THEN :DATA_BASE ELSE "
     "DATA_VENCIMENTO END "
     "DATA_VENCIMENTO FROM NIMBO_FIN.TITULO_RECEBER) T ORDER BY 1",
     {{"OPCAO", Value(2)}, {"DATA_BASE", Value::date(46401)}},
     {{"1", "D:10/12/2026 00:00:00", "10/12/2026"}, {"2", "D:14/01/2027 00:00:00", "14/01/2027"}},
     nullptr},
    {"a CASE whose first result is a bind has the kind of its other results",
     nullptr,
     "SELECT ADD_MONTHS(T.DV, 1), T.DV FROM (SELECT SEQUENCIAL_TITULO_RECEBER S, CASE WHEN :OPCAO = 2 "
     "THEN :DATA_BASE ELSE DATA_VENCIMENTO END DV FROM NIMBO_FIN.TITULO_RECEBER) T WHERE T.S = 1",
     {{"OPCAO", Value(1)}, {"DATA_BASE", Value::date(46401)}},
     {{"D:10/01/2027 00:00:00", "D:10/12/2026 00:00:00"}},
     nullptr},
    {"a computed date of a view read by name, by a star and by the date functions",
     kView,
     "SELECT EM, SEGUINTE, TO_CHAR(EM, 'DD/MM/YYYY'), ADD_MONTHS(EM, 1), V.* FROM NIMBO_FIN.V_VENCIMENTO V "
     "WHERE S = 1",
     {},
     {{"D:10/12/2026 00:00:00", "D:11/12/2026 00:00:00", "10/12/2026", "D:10/01/2027 00:00:00", "1",
       "D:10/12/2026 00:00:00", "D:11/12/2026 00:00:00", "100.5"}},
     nullptr},
    {"a computed date of a set operation read through a star",
     nullptr,
     "SELECT * FROM (SELECT TRUNC(DATA_VENCIMENTO) D FROM NIMBO_FIN.TITULO_RECEBER WHERE "
     "SEQUENCIAL_TITULO_RECEBER = 1 UNION ALL SELECT DATA_VENCIMENTO + 1 FROM NIMBO_FIN.TITULO_RECEBER WHERE "
     "SEQUENCIAL_TITULO_RECEBER = 2) ORDER BY 1",
     {},
     {{"D:10/12/2026 00:00:00"}, {"D:21/12/2026 00:00:00"}},
     nullptr},
    // NVL converts its second argument to the first one's kind
    {"NVL of a number column with a bound text compared with that text",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER C WHERE NVL(C.CODIGO_BANCO, :P) = :P",
     {{"P", Value("1")}},
     {{"2"}},
     nullptr},
    {"NVL of a number column with a text literal compared with a number",
     nullptr,
     "SELECT SEQUENCIAL_TITULO_RECEBER, NVL(CODIGO_BANCO, '0') + 1 FROM NIMBO_FIN.TITULO_RECEBER WHERE "
     "NVL(CODIGO_BANCO, '0') = 0",
     {},
     {{"2", "1"}},
     nullptr},
    {"NVL of a number column with a bound text in the select list is a number",
     nullptr,
     "SELECT X.N + 1 FROM (SELECT NVL(CODIGO_BANCO, :P) N FROM NIMBO_FIN.TITULO_RECEBER) X ORDER BY 1",
     {{"P", Value("7")}},
     {{"2"}, {"8"}},
     nullptr},
    // LIKE's escape is one character
    {"LIKE with an empty escape",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE NOME LIKE 'B%' ESCAPE ''",
     {},
     {},
     "ORA-01425"},
    {"LIKE with an escape of two characters",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE NOME LIKE 'B%' ESCAPE '!!'",
     {},
     {},
     "ORA-01425"},
    {"LIKE with an escape of one character",
     "INSERT INTO NIMBO_FIN.BANCO VALUES (4, 'DEZ%');",
     "SELECT NOME FROM NIMBO_FIN.BANCO WHERE NOME LIKE '%!%' ESCAPE '!'",
     {},
     {{"DEZ%"}},
     nullptr},
    // a distinct count over a whole window or a partition
    {"COUNT DISTINCT over the whole rows and over a partition",
     kMoreTitles,
     "SELECT SEQUENCIAL_TITULO_RECEBER, COUNT(DISTINCT CODIGO_BANCO) OVER () BANCOS, "
     "COUNT(DISTINCT HISTORICO) OVER (PARTITION BY CODIGO_BANCO) HISTORICOS, "
     "COUNT(DISTINCT VALOR) OVER (PARTITION BY CODIGO_BANCO) VALORES, COUNT(DISTINCT VALOR) OVER () TODOS "
     "FROM NIMBO_FIN.TITULO_RECEBER ORDER BY 1",
     {},
     {{"1", "2", "1", "2", "3"},
      {"2", "2", "0", "1", "3"},
      {"3", "2", "1", "2", "3"},
      {"4", "2", "1", "1", "3"}},
     nullptr},
    {"COUNT DISTINCT of an expression over a window beside a condition",
     kMoreTitles,
     "SELECT DISTINCT COUNT(DISTINCT TO_CHAR(DATA_VENCIMENTO, 'YYYY')) OVER () ANOS FROM "
     "NIMBO_FIN.TITULO_RECEBER WHERE VALOR < 150",
     {},
     {{"2"}},
     nullptr},
    {"COUNT DISTINCT over an ordered window",
     nullptr,
     "SELECT COUNT(DISTINCT CODIGO_BANCO) OVER (ORDER BY SEQUENCIAL_TITULO_RECEBER) FROM "
     "NIMBO_FIN.TITULO_RECEBER",
     {},
     {},
     "ORA-30487"},
    // a table made without its schema is the session user's
    {"a table made without its schema read with the user's schema",
     "CREATE TABLE TESTE_SEM_ESQUEMA (N NUMBER);\nINSERT INTO TESTE_SEM_ESQUEMA VALUES (5);\n"
     "INSERT INTO NIMBO.TESTE_SEM_ESQUEMA VALUES (6);",
     "SELECT SUM(A.N), COUNT(*) FROM NIMBO.TESTE_SEM_ESQUEMA A, TESTE_SEM_ESQUEMA B WHERE A.N = B.N",
     {},
     {{"11", "2"}},
     nullptr},
    {"a table made with the user's schema read, written and dropped without it",
     "CREATE TABLE NIMBO.TESTE_COM_ESQUEMA (N NUMBER);\nINSERT INTO TESTE_COM_ESQUEMA VALUES (5);\n"
     "UPDATE TESTE_COM_ESQUEMA T SET N = N + 1;\nINSERT INTO NIMBO.TESTE_COM_ESQUEMA VALUES (7);\n"
     "DELETE FROM TESTE_COM_ESQUEMA WHERE N = 7;\nCREATE TABLE TESTE_SEM_ESQUEMA (N NUMBER);\n"
     "DROP TABLE NIMBO.TESTE_SEM_ESQUEMA;",
     "SELECT X.N, TESTE_COM_ESQUEMA.N FROM TESTE_COM_ESQUEMA, NIMBO.TESTE_COM_ESQUEMA X",
     {},
     {{"6", "6"}},
     nullptr},
};

// run by the table's own tests of each engine (test_dialect.cpp)
INSTANTIATE_TEST_SUITE_P(Kinds, Dialect, ::testing::ValuesIn(kKindCases), caseName);
// The same array feeds a second parameterized suite, so a row added above becomes a test on
// PostgreSQL as well as in the suite before it, and must give the same rows or error on both. The
// prefix Kinds can be repeated because the suites differ. GoogleTest wants the names that caseName
// produces to be unique within an instantiation and made of letters, digits and underscores, so
// two rows should not share the same rule text.
INSTANTIATE_TEST_SUITE_P(Kinds, DialectOnPostgreSql, ::testing::ValuesIn(kKindCases), caseName);

} // namespace
