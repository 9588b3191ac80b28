// Conformance of the session's dialect: one row per rule, each run on a fresh database.

#include "DialectCases.h"
#include "MasterLinkCases.h"

#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Lexer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace dbtest;
using dbtest::PgTestDatabase;

namespace {

// Holds a session to Oracle's SQL dialect: names, functions, NULLs, dates, exact numbers, errors,
// triggers, locks and sequences. Tables carry the rules that fit in a row: kCases reads one query,
// on the fixture and on PostgreSQL, while kWrites and kTriggers run one statement after a setup
// and then read what stands. The tests between and after them take what a row cannot show, such as
// hostile statements, cursors kept open, and several programs on one database file, played by
// second sessions, threads or forked processes. Tests that need PostgreSQL skip themselves when no
// server is configured.
TEST_P(Dialect, Rule)
{
    auto s = openFixture();
    runCase(GetParam(), *s);
}

// Rules that the shared server does not keep yet, and why. A rule listed here that it keeps fails,
// so that the list only shrinks.
const std::map<std::string_view, const char*> kNotYetOnPostgreSql = {};

// Each row gets a database made for it on the test server, so rows that create tables or draw from
// sequences cannot disturb one another.
TEST_P(DialectOnPostgreSql, Rule)
{
    if (pgFixture().empty()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    // Must outlive the session opened on it, which it does by being declared first.
    PgTestDatabase db(pgFixture());
    const Case& c = GetParam();
    auto s = openTestSession(db.url);
    // The map's keys are string_view, so the rule is found by its text. Keys of type const char*
    // would be compared by address.
    auto notYet = kNotYetOnPostgreSql.find(c.rule);
    if (notYet == kNotYetOnPostgreSql.end()) return runCase(c, *s);
    // The run is handed over as a callable, together with the reason from the map, instead of
    // being checked directly: for a listed rule, a run that succeeds is the failure.
    checkNotYet(notYet->second, [&] { runCase(c, *s); });
}

// A row gives rule, setup script, query, binds, expected rows, error fragment and, in a few, the
// labels. Dates render with "D:" in front and NULL as NULL. The numbers rest on two titles, 1 with
// bank 1, 100.5 and 10/12/2026, and 2 with no bank, 200 and 20/12/2026, and on a clock at
// 15/12/2026 10:30. So TRUNC(SYSDATE) less the due date of title 1 gives 5, and a sequence's first
// value is 10. Changing the fixture changes many rows here.
const Case kCases[] = {
    // names
    {"schema qualified table in any case",
     nullptr,
     "select nome from nimbo_fin.banco where codigo_banco = 1",
     {},
     {{"BANCO UM"}},
     nullptr},
    {"unaliased schema table by its short name",
     nullptr,
     "SELECT TITULO_RECEBER.VALOR FROM NIMBO_FIN.Titulo_Receber WHERE "
     "TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER = 1",
     {},
     {{"100.5"}},
     nullptr},
    {"three part column reference",
     nullptr,
     "SELECT NIMBO_FIN.BANCO.NOME FROM NIMBO_FIN.BANCO WHERE NIMBO_FIN.BANCO.CODIGO_BANCO = 2",
     {},
     {{"BANCO DOIS"}},
     nullptr},
    {"user schema for unqualified names",
     "CREATE TABLE TMP_BAIXA (ID NUMBER, OBS VARCHAR2(10));\nINSERT INTO TMP_BAIXA VALUES (5, 'x');",
     "SELECT ID, OBS FROM tmp_baixa",
     {},
     {{"5", "x"}},
     nullptr},
    {"DUAL and NIMBO.DUAL",
     nullptr,
     "SELECT 1, DUMMY FROM NIMBO.DUAL UNION ALL SELECT 2, DUMMY FROM DUAL",
     {},
     {{"1", "X"}, {"2", "X"}},
     nullptr},
    {"NEXTVAL then CURRVAL",
     nullptr,
     "SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL, NIMBO_FIN.SQ_TITULO_RECEBER.CURRVAL FROM DUAL",
     {},
     {{"10", "10"}},
     nullptr},
    {"CURRVAL before NEXTVAL",
     nullptr,
     "SELECT NIMBO_FIN.SQ_TITULO_RECEBER.CURRVAL FROM DUAL",
     {},
     {},
     "ORA-08002"},
    {"unknown sequence", nullptr, "SELECT NIMBO_FIN.SQ_NADA.NEXTVAL FROM DUAL", {}, {}, "ORA-02289"},
    {"NEXTVAL in INSERT VALUES and INSERT SELECT",
     "INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL, 'SEQ');\n"
     "INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL, NOME || "
     "'2' FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 10;",
     "SELECT CODIGO_BANCO, NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO >= 10 ORDER BY 1",
     {},
     {{"10", "SEQ"}, {"11", "SEQ2"}},
     nullptr},
    {"SYSDATE USER UID",
     nullptr,
     "SELECT SYSDATE, USER, UID FROM DUAL",
     {},
     {{"D:15/12/2026 10:30:00", "NIMBO", "101"}},
     nullptr},
    // functions
    {"NVL",
     nullptr,
     "SELECT NVL(HISTORICO, 'sem') FROM NIMBO_FIN.TITULO_RECEBER ORDER BY 1",
     {},
     {{"Frete"}, {"sem"}},
     nullptr},
    {"DECODE with NULL matching NULL",
     nullptr,
     "SELECT DECODE(CODIGO_BANCO, NULL, 'nenhum', 1, 'um', 'outro') FROM NIMBO_FIN.TITULO_RECEBER ORDER BY "
     "SEQUENCIAL_TITULO_RECEBER",
     {},
     {{"um"}, {"nenhum"}},
     nullptr},
    {"TRUNC of a date and a number",
     nullptr,
     "SELECT TRUNC(SYSDATE), TRUNC(12.789, 1), TRUNC(SYSDATE, 'MM') FROM DUAL",
     {},
     {{"D:15/12/2026 00:00:00", "12.7", "D:01/12/2026 00:00:00"}},
     nullptr},
    {"ADD_MONTHS last day rule",
     nullptr,
     "SELECT ADD_MONTHS(TO_DATE('31/01/2026','DD/MM/YYYY'), 1), "
     "ADD_MONTHS(TO_DATE('28/02/2026','DD/MM/YYYY'), 1) FROM DUAL",
     {},
     {{"D:28/02/2026 00:00:00", "D:31/03/2026 00:00:00"}},
     nullptr},
    {"TO_CHAR and TO_DATE formats",
     nullptr,
     "SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS'), TO_CHAR(TO_DATE('05/03/26', 'dd/mm/rrrr'), 'YYYY'), "
     "TO_CHAR(SYSDATE, 'MM'), TO_CHAR(SYSDATE, 'DD'), TRIM(TO_CHAR(SYSDATE, 'Month', "
     "'NLS_DATE_LANGUAGE=PORTUGUESE')) FROM DUAL",
     {},
     {{"15/12/2026 10:30:00", "2026", "12", "15", "Dezembro"}},
     nullptr},
    {"TO_CHAR names months and days in the session's language or the one given, RR and YY years",
     nullptr,
     "SELECT TO_CHAR(SYSDATE, 'Day') || '|', TO_CHAR(SYSDATE, 'MONTH') || '|', TO_CHAR(SYSDATE, 'dy mon'), "
     "TO_CHAR(SYSDATE, 'DD \"de\" FMMonth \"de\" YYYY'), TO_CHAR(TO_DATE('01/01/96', 'DD/MM/RR'), 'YYYY'), "
     "TO_CHAR(TO_DATE('01/01/96', 'DD/MM/YY'), 'YYYY'), TO_CHAR(TO_DATE('29/02/00', 'DD/MM/RRRR'), "
     "'DD/MM/RR'), "
     "TO_CHAR(SYSDATE, 'Day', 'NLS_DATE_LANGUAGE = ENGLISH') || '|', TO_CHAR(SYSDATE, 'MMDDYYYY') FROM DUAL",
     {},
     {{"Terça-Feira  |", "DEZEMBRO |", "ter dez", "15 de Dezembro de 2026", "1996", "2096", "29/02/00",
       "Tuesday  |", "12152026"}},
     nullptr},
    {"TO_CHAR number formats",
     nullptr,
     "SELECT TO_CHAR(7, '09'), TO_CHAR(123, '00000000'), TO_CHAR(1.5, 'FM9990D000'), TO_CHAR(1234567.891, "
     "'FM99G999G990D00') FROM DUAL",
     {},
     {{" 07", " 00000123", "1,500", "1.234.567,89"}},
     nullptr},
    {"SUBSTR with start 0",
     nullptr,
     "SELECT SUBSTR('ABCDEF', 0, 3), SUBSTR('ABCDEF', -2) FROM DUAL",
     {},
     {{"ABC", "EF"}},
     nullptr},
    {"RPAD LPAD INSTR TRANSLATE REPLACE",
     nullptr,
     "SELECT RPAD('ab', 4, '*'), LPAD('7', 3, '0'), INSTR('a.b.c', '.', 1, 2), TRANSLATE('1.234-5', '.-', ' "
     "'), REPLACE('a-b-c', '-') FROM DUAL",
     {},
     {{"ab**", "007", "4", "1 2345", "abc"}},
     nullptr},
    {"division as the server divides",
     nullptr,
     "SELECT 7 / 2, 2 * 3 / 4, -9 / 3, VALOR / 2, 1 + 6 / 3 - 1 FROM NIMBO_FIN.TITULO_RECEBER WHERE "
     "SEQUENCIAL_TITULO_RECEBER = 2",
     {},
     {{"3.5", "1.5", "-3", "100", "2"}},
     nullptr},
    {"division by zero is an error",
     nullptr,
     "SELECT 1 / (CODIGO_BANCO - 1) FROM NIMBO_FIN.BANCO",
     {},
     {},
     "ORA-01476"},
    {"GREATEST ROUND",
     nullptr,
     "SELECT GREATEST(3, 7, 5), ROUND(2.675, 2), ROUND(-1.5) FROM DUAL",
     {},
     {{"7", "2.68", "-2"}},
     nullptr},
    {"Unicode UPPER and LOWER",
     nullptr,
     "SELECT UPPER('ação'), LOWER('ÇÃO') FROM DUAL",
     {},
     {{"AÇÃO", "ção"}},
     nullptr},
    // Oracle semantics
    {"empty text is NULL",
     nullptr,
     "SELECT NVL('', 'vazio'), (SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE NOME = '') FROM DUAL",
     {},
     {{"vazio", "0"}},
     nullptr},
    {"bound empty text is NULL",
     nullptr,
     "SELECT NVL(:t, 'nulo') FROM DUAL",
     {{"T", Value(std::string())}},
     {{"nulo"}},
     nullptr},
    {"concatenation treats NULL as empty",
     nullptr,
     "SELECT 'a' || NULL || 'b', NULL || NULL, 'x' || 2 * 3, 'v=' || (1 + 1) FROM DUAL",
     {},
     {{"ab", "NULL", "x6", "v=2"}},
     nullptr},
    {"concatenation and additive operators left to right",
     nullptr,
     "SELECT 1 + 2 || '0', 'R$ ' || 1.5 FROM DUAL",
     {},
     {{"30", "R$ 1,5"}},
     nullptr},
    {"LIKE is case sensitive",
     nullptr,
     "SELECT (SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE NOME LIKE 'banco%'), (SELECT COUNT(*) FROM "
     "NIMBO_FIN.BANCO WHERE NOME LIKE 'BANCO%') FROM DUAL",
     {},
     {{"0", "2"}},
     nullptr},
    {"labels in capitals unless quoted",
     nullptr,
     "SELECT nome, codigo_banco \"Código\", nome apelido FROM nimbo_fin.banco WHERE codigo_banco = 1",
     {},
     {{"BANCO UM", "1", "BANCO UM"}},
     nullptr,
     {"NOME", "Código", "APELIDO"}},
    {"quoted labels keep their letters through SELECT * and as column references",
     nullptr,
     "SELECT X.*, \"Código\" FROM (SELECT nome \"Razão Social\", codigo_banco \"Código\" FROM "
     "nimbo_fin.banco WHERE codigo_banco = 1) X",
     {},
     {{"BANCO UM", "1", "1"}},
     nullptr,
     {"Razão Social", "Código", "Código"}},
    {"unknown double quoted name is an error",
     nullptr,
     "SELECT \"naoexiste\" FROM DUAL",
     {},
     {},
     "ORA-00904"},
    {"a package function the session does not hold is an invalid identifier",
     nullptr,
     "SELECT NIMBO.PKG_TESTE.NADA(1) FROM DUAL",
     {},
     {},
     "ORA-00904: \"NIMBO.PKG_TESTE.NADA\": invalid identifier"},
    {"a package function over the database link is the session's own",
     nullptr,
     "SELECT NIMBO.PKG_TESTE.DOBRO@MASTER(21) FROM DUAL",
     {},
     {{"42"}},
     nullptr},
    {"text bound to number and date columns converts",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE VALOR = :v AND DATA_VENCIMENTO = :d",
     {{"V", Value("100,5")}, {"D", Value("10/12/2026")}},
     {{"1"}},
     nullptr},
    {"a sub-query where one value stands gives its row, or NULL without one",
     nullptr,
     "SELECT (SELECT NOME FROM NIMBO_FIN.BANCO B WHERE B.CODIGO_BANCO = T.CODIGO_BANCO), "
     "NVL((SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 9), '-'), "
     "(SELECT VALOR FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1) + 1 "
     "FROM NIMBO_FIN.TITULO_RECEBER T WHERE T.VALOR > (SELECT COUNT(*) FROM NIMBO_FIN.BANCO) "
     "AND T.CODIGO_BANCO = (SELECT CODIGO_BANCO FROM NIMBO_FIN.BANCO WHERE NOME = 'BANCO UM') "
     "AND EXISTS (SELECT NOME FROM NIMBO_FIN.BANCO) AND T.CODIGO_BANCO IN (SELECT CODIGO_BANCO FROM "
     "NIMBO_FIN.BANCO)",
     {},
     {{"BANCO UM", "-", "101.5"}},
     nullptr},
    {"a sub-query in the select list returning two rows",
     nullptr,
     "SELECT (SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO < 3) FROM DUAL",
     {},
     {},
     "ORA-01427: single-row subquery returns more than one row"},
    {"a sub-query in a condition and in a call returning two rows",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NVL((SELECT CODIGO_BANCO FROM NIMBO_FIN.BANCO), 0) "
     "= CODIGO_BANCO",
     {},
     {},
     "ORA-01427"},
    {"text in numbers follows the session's numeric characters",
     nullptr,
     "SELECT TO_NUMBER('1,5') * 2, TO_NUMBER(:v) FROM DUAL",
     {{"V", Value("-0,25")}},
     {{"3", "-0.25"}},
     nullptr},
    {"text that is no number fails",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE VALOR = :v",
     {{"V", Value("cem")}},
     {},
     "ORA-01722"},
    {"dates are day numbers",
     nullptr,
     "SELECT TO_DATE('01/01/1900','DD/MM/YYYY') - TO_DATE('30/12/1899','DD/MM/YYYY'), SYSDATE + 1, "
     "TRUNC(SYSDATE) - DATA_VENCIMENTO "
     "FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1",
     {},
     {{"2", "D:16/12/2026 10:30:00", "5"}},
     nullptr},
    {"date column reads back as a date",
     nullptr,
     "SELECT DATA_VENCIMENTO, NVL(DATA_VENCIMENTO, SYSDATE) FROM NIMBO_FIN.TITULO_RECEBER WHERE "
     "SEQUENCIAL_TITULO_RECEBER = 2",
     {},
     {{"D:20/12/2026 00:00:00", "D:20/12/2026 00:00:00"}},
     nullptr},
    {"a date from a scalar sub-query stays a date",
     nullptr,
     "SELECT (SELECT DATA_VENCIMENTO FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 2), "
     "(SELECT DATA_VENCIMENTO FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 2) + 1, "
     "TO_CHAR((SELECT MAX(DATA_VENCIMENTO) FROM NIMBO_FIN.TITULO_RECEBER), 'DD/MM/YYYY') FROM DUAL",
     {},
     {{"D:20/12/2026 00:00:00", "D:21/12/2026 00:00:00", "20/12/2026"}},
     nullptr},
    {"date columns inside functions stay dates",
     nullptr,
     "SELECT TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY'), TO_CHAR(ADD_MONTHS(DATA_VENCIMENTO, 1), 'DD/MM'), "
     "TO_CHAR(MAX(DATA_VENCIMENTO)), "
     "'Venc. ' || TO_CHAR(DATA_VENCIMENTO + 1, 'DD/MM'), NVL(MIN(DATA_VENCIMENTO), SYSDATE) "
     "FROM NIMBO_FIN.TITULO_RECEBER T WHERE SEQUENCIAL_TITULO_RECEBER = 1 GROUP BY T.DATA_VENCIMENTO",
     {},
     {{"10/12/2026", "10/01", "10/12/2026", "Venc. 11/12", "D:10/12/2026 00:00:00"}},
     nullptr},
    {"NULLs sort last ascending and first descending",
     nullptr,
     "SELECT HISTORICO, ROW_NUMBER() OVER (ORDER BY HISTORICO DESC) FROM NIMBO_FIN.TITULO_RECEBER ORDER BY "
     "HISTORICO",
     {},
     {{"Frete", "2"}, {"NULL", "1"}},
     nullptr},
    {"MINUS",
     nullptr,
     "SELECT CODIGO_BANCO FROM NIMBO_FIN.BANCO MINUS SELECT 1 FROM DUAL ORDER BY 1",
     {},
     {{"2"}, {"3"}},
     nullptr},
    {"comments inside statements",
     nullptr,
     "SELECT 1 -- um comentario\n , /* outro */ 2 FROM DUAL",
     {},
     {{"1", "2"}},
     nullptr},
    {"ALL_TAB_COLUMNS in capitals",
     nullptr,
     "SELECT COLUMN_NAME, DATA_TYPE FROM ALL_TAB_COLUMNS WHERE OWNER = 'NIMBO_FIN' AND TABLE_NAME = 'BANCO' "
     "ORDER BY COLUMN_ID",
     {},
     {{"CODIGO_BANCO", "NUMBER"}, {"NOME", "VARCHAR2"}},
     nullptr},
    {"ALL_TAB_COLUMNS lists temporary tables",
     "CREATE GLOBAL TEMPORARY TABLE NIMBO.CHAVE_TMP (NUMERO NUMBER) ON COMMIT PRESERVE ROWS;",
     "SELECT TABLE_NAME, COLUMN_NAME FROM ALL_TAB_COLUMNS WHERE OWNER = 'NIMBO' AND TABLE_NAME = 'CHAVE_TMP'",
     {},
     {{"CHAVE_TMP", "NUMERO"}},
     nullptr},
    {"ALL_USERS", nullptr, "SELECT USERNAME FROM ALL_USERS WHERE USERNAME = USER", {}, {{"NIMBO"}}, nullptr},
    // ROWNUM
    {"ROWNUM = 1", nullptr, "SELECT NOME FROM NIMBO_FIN.BANCO WHERE ROWNUM = 1", {}, {{"BANCO UM"}}, nullptr},
    {"ROWNUM <= n with other conditions",
     nullptr,
     "SELECT CODIGO_BANCO FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO > 1 AND ROWNUM <= :n",
     {{"N", Value(1)}},
     {{"2"}},
     nullptr},
    {"ROWNUM numbered before ORDER BY",
     nullptr,
     "SELECT ROWNUM, NOME FROM NIMBO_FIN.BANCO ORDER BY NOME DESC",
     {},
     {{"3", "CAIXA"}, {"1", "BANCO UM"}, {"2", "BANCO DOIS"}},
     nullptr},
    {"top n of an ordered sub-query",
     nullptr,
     "SELECT * FROM (SELECT NOME FROM NIMBO_FIN.BANCO ORDER BY NOME) WHERE ROWNUM <= 2",
     {},
     {{"BANCO DOIS"}, {"BANCO UM"}},
     nullptr},
    {"a date computed in a sub-query stays a date outside it",
     nullptr,
     "SELECT D, X.D + 1 AMANHA FROM (SELECT TRUNC(SYSDATE) D FROM DUAL) X",
     {},
     {{"D:15/12/2026 00:00:00", "D:16/12/2026 00:00:00"}},
     nullptr},
    {"a star over a sub-query has its columns' kinds",
     nullptr,
     "SELECT * FROM (SELECT ADD_MONTHS(TRUNC(SYSDATE), 1) D, 'x' T FROM DUAL ORDER BY 1) WHERE ROWNUM = 1",
     {},
     {{"D:15/01/2027 00:00:00", "x"}},
     nullptr},
    {"a text compared with a sub-query's date reads as a date",
     nullptr,
     "SELECT COUNT(*) FROM (SELECT TRUNC(SYSDATE) DIA FROM DUAL) WHERE DIA = :D",
     {{"D", Value("15/12/2026")}},
     {{"1"}},
     nullptr},
    {"ROWNUM under COUNT counts the rows it lets through",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE ROWNUM = 1",
     {},
     {{"1"}},
     nullptr},
    {"ROWNUM under SUM sums the rows it lets through",
     nullptr,
     "SELECT SUM(CODIGO_BANCO), COUNT(*) FROM NIMBO_FIN.BANCO B WHERE B.CODIGO_BANCO > 1 AND ROWNUM <= 2",
     {},
     {{"5", "2"}},
     nullptr},
    {"ROWNUM under an aggregate of a join",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO B, NIMBO_FIN.TITULO_RECEBER T WHERE ROWNUM < :n",
     {{"N", Value(3)}},
     {{"2"}},
     nullptr},
    {"ROWNUM with GROUP BY groups the rows it lets through",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE ROWNUM <= 2 GROUP BY SUBSTR(NOME, 1, 5)",
     {},
     {{"2"}},
     nullptr},
    {"ROWNUM with ORDER BY: the rows are numbered as read, then sorted",
     nullptr,
     "SELECT NOME FROM NIMBO_FIN.BANCO WHERE ROWNUM <= 2 ORDER BY NOME",
     {},
     {{"BANCO DOIS"}, {"BANCO UM"}},
     nullptr},
    {"ROWNUM with DISTINCT",
     nullptr,
     "SELECT DISTINCT 'x' FROM NIMBO_FIN.BANCO WHERE ROWNUM <= 2",
     {},
     {{"x"}},
     nullptr},
    {"ROWNUM > 1 keeps no row",
     nullptr,
     "SELECT NOME FROM NIMBO_FIN.BANCO WHERE ROWNUM > 1",
     {},
     {},
     nullptr},
    {"ROWNUM = 2 keeps no row",
     nullptr,
     "SELECT NOME FROM NIMBO_FIN.BANCO WHERE ROWNUM = 2",
     {},
     {},
     nullptr},
    {"ROWNUM >= 1 and ROWNUM > 0 keep every row",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE ROWNUM >= 1 UNION ALL SELECT COUNT(*) FROM NIMBO_FIN.BANCO "
     "WHERE ROWNUM > :z",
     {{"Z", Value(0)}},
     {{"3"}, {"3"}},
     nullptr},
    {"ROWNUM below 1 keeps no row",
     nullptr,
     "SELECT NOME FROM NIMBO_FIN.BANCO WHERE ROWNUM <= -1 UNION ALL SELECT NOME FROM NIMBO_FIN.BANCO WHERE "
     "ROWNUM < 0",
     {},
     {},
     nullptr},
    {"ROWNUM in an arm of a UNION",
     nullptr,
     "SELECT NOME FROM NIMBO_FIN.BANCO WHERE ROWNUM = 1 UNION ALL SELECT 'fim' FROM DUAL",
     {},
     {{"BANCO UM"}, {"fim"}},
     nullptr},
    // joins and aggregates
    {"outer join written (+)",
     nullptr,
     "SELECT T.SEQUENCIAL_TITULO_RECEBER, B.NOME FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.BANCO B "
     "WHERE B.CODIGO_BANCO(+) = T.CODIGO_BANCO ORDER BY 1",
     {},
     {{"1", "BANCO UM"}, {"2", "NULL"}},
     nullptr},
    {"outer joins on an unaliased table with a bind",
     nullptr,
     "SELECT B.NOME, BC.NOME FROM NIMBO_FIN.Titulo_Receber, NIMBO_FIN.BANCO B, NIMBO_FIN.BANCO BC "
     "WHERE B.CODIGO_BANCO(+) = TITULO_RECEBER.CODIGO_BANCO AND BC.CODIGO_BANCO (+) = "
     "TITULO_RECEBER.CODIGO_BANCO + 1 "
     "AND BC.NOME(+) LIKE 'BANCO%' AND sequencial_titulo_receber = :sequencial",
     {{"sequencial", Value(1)}},
     {{"BANCO UM", "BANCO DOIS"}},
     nullptr},
    {"an outer-joined table names a table listed before an inner-joined one",
     nullptr,
     "SELECT T.SEQUENCIAL_TITULO_RECEBER, C.NOME, B.NOME FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.BANCO C, "
     "NIMBO_FIN.BANCO B WHERE C.CODIGO_BANCO = 1 AND B.CODIGO_BANCO(+) = T.CODIGO_BANCO ORDER BY 1",
     {},
     {{"1", "BANCO UM", "BANCO UM"}, {"2", "BANCO UM", "NULL"}},
     nullptr},
    {"LPAD of a number, MOD of a text bind",
     nullptr,
     "SELECT LPAD(CODIGO_BANCO, 3, '0'), RPAD(CODIGO_BANCO, 2, '*'), MOD(:N, 3) FROM NIMBO_FIN.BANCO "
     "WHERE CODIGO_BANCO = 1",
     {{"N", Value(std::string("7"))}},
     {{"001", "1*", "1"}},
     nullptr},
    {"window aggregates",
     nullptr,
     "SELECT NOME, COUNT(*) OVER (), SUM(CODIGO_BANCO) OVER (ORDER BY CODIGO_BANCO) FROM NIMBO_FIN.BANCO "
     "ORDER BY CODIGO_BANCO",
     {},
     {{"BANCO UM", "3", "1"}, {"BANCO DOIS", "3", "3"}, {"CAIXA", "3", "6"}},
     nullptr},
    {"a column outside GROUP BY",
     nullptr,
     "SELECT CODIGO_BANCO, COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER GROUP BY VALOR",
     {},
     {},
     "ORA-00979: not a GROUP BY expression (CODIGO_BANCO)"},
    {"a column outside GROUP BY in HAVING",
     nullptr,
     "SELECT CODIGO_BANCO FROM NIMBO_FIN.TITULO_RECEBER T GROUP BY CODIGO_BANCO HAVING SUM(VALOR) > 0 "
     "AND T.VALOR > 0",
     {},
     {},
     "ORA-00979: not a GROUP BY expression (T.VALOR)"},
    {"a column outside GROUP BY in ORDER BY",
     nullptr,
     "SELECT CODIGO_BANCO FROM NIMBO_FIN.TITULO_RECEBER GROUP BY CODIGO_BANCO HAVING MAX(VALOR) > 0 "
     "ORDER BY VALOR",
     {},
     {},
     "ORA-00979"},
    {"an aggregate without GROUP BY beside a plain column",
     nullptr,
     "SELECT SUM(VALOR) - MAX(VALOR) + CODIGO_BANCO FROM NIMBO_FIN.TITULO_RECEBER",
     {},
     {},
     "ORA-00937: not a single-group group function (CODIGO_BANCO)"},
    {"grouped expressions, constants, binds and sub-queries stand beside aggregates",
     nullptr,
     "SELECT T.CODIGO_BANCO + 1, NVL(CODIGO_BANCO, 0), COUNT(*), 'x', :P, 1, TO_CHAR(TRUNC(DATA_VENCIMENTO), "
     "'MM'), CASE WHEN CODIGO_BANCO IS NULL THEN 'sem' END, (SELECT COUNT(*) FROM NIMBO_FIN.BANCO B WHERE "
     "B.CODIGO_BANCO = T.CODIGO_BANCO), SUM(VALOR) * 2, ROW_NUMBER() OVER (ORDER BY MAX(VALOR)) "
     "FROM NIMBO_FIN.TITULO_RECEBER T GROUP BY CODIGO_BANCO, TRUNC(T.DATA_VENCIMENTO) "
     "HAVING COUNT(*) > 0 ORDER BY 1, CODIGO_BANCO, COUNT(*) DESC",
     {{"P", Value("p")}},
     {{"2", "1", "1", "x", "p", "1", "12", "NULL", "1", "201", "1"},
      {"NULL", "0", "1", "x", "p", "1", "12", "sem", "0", "400", "2"}},
     nullptr},
    {"HAVING without GROUP BY",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO HAVING COUNT(*) > 2",
     {},
     {{"3"}},
     nullptr},
    {"TABLE of a pipelined routine",
     nullptr,
     "SELECT N, QUADRADO FROM TABLE(NIMBO.PKG_TESTE.NUMEROS(3)) ORDER BY N DESC",
     {},
     {{"3", "9"}, {"2", "4"}, {"1", "1"}},
     nullptr},
    // routines
    {"package function with and without parentheses",
     nullptr,
     "SELECT NIMBO.PKG_TESTE.DOBRO(21), nimbo.pkg_teste.constante FROM DUAL",
     {},
     {{"42", "7"}},
     nullptr},
    {"overloads by arity and defaults",
     nullptr,
     "SELECT NIMBO.PKG_TESTE.SOMA(1), NIMBO.PKG_TESTE.SOMA(1, 2), NIMBO.PKG_TESTE.SOMA(1, 2, 3) FROM DUAL",
     {},
     {{"1", "3", "1006"}},
     nullptr},
    {"arguments converted to the declared parameter types",
     nullptr,
     "SELECT NIMBO.PKG_TESTE.EH_DATA(:d), NIMBO.PKG_TESTE.EH_DATA('15/12/2026'), "
     "NIMBO.PKG_TESTE.EH_DATA(DATA_VENCIMENTO) "
     "FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1",
     {{"D", Value::date(46000)}},
     {{"sim", "sim", "sim"}},
     nullptr},
    {"server error of a routine",
     nullptr,
     "SELECT NIMBO.PKG_TESTE.FALHA FROM DUAL",
     {},
     {},
     "ORA-20001: Falha de teste"},
    {"wrong argument count", nullptr, "SELECT NIMBO.PKG_TESTE.DOBRO(1, 2) FROM DUAL", {}, {}, "ORA-00909"},
    // what is not supported, and bad input
    {"CONNECT BY is refused by name",
     nullptr,
     "SELECT 1 FROM DUAL CONNECT BY LEVEL < 3",
     {},
     {},
     "CONNECT BY"},
    {"malformed SQL", nullptr, "SELECT FROM WHERE", {}, {}, "ORA-00936"},
    {"missing bind", nullptr, "SELECT :nada FROM DUAL", {}, {}, "ORA-01008"},
    {"unknown table", nullptr, "SELECT * FROM NIMBO_FIN.NAO_EXISTE", {}, {}, "ORA-00942"},
    {"unterminated string", nullptr, "SELECT 'abc FROM DUAL", {}, {}, "ORA-01756"},
    {"operator without an operand", nullptr, "SELECT X FROM .U || B.Y", {}, {}, "ORA-00900"},
    {"clauses out of order", nullptr, "SELECT 1 FROM DUAL GROUP BY 1 WHERE 1 = 1", {}, {}, "ORA-00933"},
    {"two statements at once", nullptr, "SELECT 1 FROM DUAL; SELECT 2 FROM DUAL", {}, {}, "ORA-00911"},
    // values converted by the context they meet
    {"DECODE compares as its first search value's type",
     nullptr,
     "SELECT DECODE(1, '1', 'um', 'outro'), DECODE(TO_CHAR(SYSDATE, 'MM'), 12, 'dezembro', 'outro'), "
     "DECODE('01', 1, 'um', 'outro') FROM DUAL",
     {},
     {{"um", "dezembro", "um"}},
     nullptr},
    {"DECODE with a bound first search compares as the bound value meets the expression",
     nullptr,
     "SELECT DECODE(CODIGO_BANCO, :c, 'sim', 'nao'), DECODE(NOME, :n, 'sim', 'nao'), DECODE(:c, "
     "CODIGO_BANCO, "
     "'sim', 'nao') FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 2",
     {{"C", Value(2)}, {"N", Value("BANCO DOIS")}},
     {{"sim", "sim", "sim"}},
     nullptr},
    {"a bound date is a date in every built-in function",
     nullptr,
     "SELECT TO_CHAR(:D, 'DD/MM/YYYY'), ADD_MONTHS(:D, 1), LAST_DAY(:D), TRUNC(:D), :D + 1, "
     "TO_CHAR(:D - 1, 'DD/MM') FROM DUAL",
     {{"D", Value::date(daysFromCivil(2026, 1, 31, 15, 0, 0))}},
     {{"31/01/2026", "D:28/02/2026 15:00:00", "D:31/01/2026 15:00:00", "D:31/01/2026 00:00:00",
       "D:01/02/2026 15:00:00", "30/01"}},
     nullptr},
    {"two NEXTVAL of one sequence in one row give one value",
     nullptr,
     "SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL, NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL",
     {},
     {{"10", "10"}},
     nullptr},
    {"ROWNUM in arithmetic",
     nullptr,
     "SELECT ROWNUM * 10 + 1 FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO < 3",
     {},
     {{"11"}, {"21"}},
     nullptr},
    {"a text bound where a number or date meets an expression converts to its kind",
     nullptr,
     "SELECT (SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NVL(CODIGO_BANCO, 0) = :Z), "
     "(SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE TRUNC(DATA_VENCIMENTO) = :D), "
     "(SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE DATA_VENCIMENTO BETWEEN :A AND :B), "
     "(SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE TRUNC(DATA_VENCIMENTO) NOT BETWEEN :A AND :B), "
     "(SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE (VALOR IN (:V, :W) OR 1 = 0)), "
     "(SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NVL(CODIGO_BANCO, 0) + 1 NOT IN (:W, :Z)), "
     "(SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE :V = NVL(VALOR, 0) * 1), "
     "(SELECT SUM(VALOR) FROM NIMBO_FIN.TITULO_RECEBER HAVING SUM(VALOR) > :S), "
     "(SELECT MAX(CASE WHEN VALOR > :S THEN 'maior' END) FROM NIMBO_FIN.TITULO_RECEBER) FROM DUAL",
     {{"Z", Value("0")},
      {"D", Value("10/12/2026")},
      {"A", Value("01/12/2026")},
      {"B", Value("15/12/2026")},
      {"V", Value("100,5")},
      {"W", Value("7")},
      {"S", Value("150,25")}},
     {{"1", "1", "1", "1", "1", "2", "1", "300.5", "maior"}},
     nullptr},
    {"TRIM with a side and a character, and DATE literals",
     nullptr,
     "SELECT TRIM(LEADING '0' FROM '00120'), TRIM(TRAILING 'x' FROM 'axx'), '[' || TRIM(BOTH FROM '  a  ') "
     "|| "
     "']', TRIM('0' FROM '0a0'), TRIM(LEADING '0' FROM HISTORICO), TRIM('  b '), DATE '2026-01-31' + 1, "
     "(SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE DATA_VENCIMENTO = DATE '2026-12-10') "
     "FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1",
     {},
     {{"120", "a", "[a]", "a", "Frete", "b", "D:01/02/2026 00:00:00", "1"}},
     nullptr},
    {"a DATE literal is written YYYY-MM-DD", nullptr, "SELECT DATE '10/12/2026' FROM DUAL", {}, {}, "ORA-01"},
    {"a package function without its schema that the session does not hold",
     nullptr,
     "SELECT PKG_NADA.FUNCAO(1) FROM DUAL",
     {},
     {},
     "ORA-00904: \"PKG_NADA.FUNCAO\": invalid identifier"},
    {"TO_NUMBER reads the session's decimal character only",
     nullptr,
     "SELECT TO_NUMBER('1.500') FROM DUAL",
     {},
     {},
     "ORA-01722"},
    {"a text bound to a number column reads the session's decimal character only",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE VALOR = :V",
     {{"V", Value("100.5")}},
     {},
     "ORA-01722"},
    {"a text bound to a number column with the session's decimal character",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE VALOR = :V",
     {{"V", Value("100,5")}},
     {{"1"}},
     nullptr},
    {"a text with a point into a NUMBER column is no number", // never one and a half
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE VALOR + 0 = '1.500'",
     {},
     {},
     "ORA-01722"},
    // only the server's dialect passes
    {"SQLite's catalogue is no table", nullptr, "SELECT name FROM sqlite_master", {}, {}, "ORA-00942"},
    {"SQLite's catalogue is no table in a sub-query either",
     nullptr,
     "SELECT COUNT(*) FROM (SELECT * FROM \"sqlite_schema\")",
     {},
     {},
     "ORA-00942"},
    {"the server's own tables are not read", nullptr, "SELECT * FROM \"SYS.SEQUENCES\"", {}, {}, "ORA-00942"},
    {"LIMIT is SQLite's", nullptr, "SELECT NOME FROM NIMBO_FIN.BANCO LIMIT 1", {}, {}, "LIMIT"},
    {"% is no operator", nullptr, "SELECT 7 % 2 FROM DUAL", {}, {}, "ORA-00911"},
    {"TO_NUMBER beyond the server's numbers overflows",
     nullptr,
     "SELECT TO_NUMBER('1E400') FROM DUAL",
     {},
     {},
     "ORA-01426"},
    {"a literal beyond the server's numbers overflows",
     nullptr,
     "SELECT 1e99999 FROM DUAL",
     {},
     {},
     "ORA-01426"},
    // CHAR(n)
    {"CHAR(n) is stored blank-padded on every path",
     "CREATE TABLE NIMBO.C (K CHAR(4), V VARCHAR2(4), K6 CHAR(6), D CHAR(3) DEFAULT 'S');\n"
     "INSERT INTO NIMBO.C (K, V, K6) VALUES ('AB', 'AB', 'AB');\n"
     "INSERT INTO NIMBO.C SELECT 'CD', 'CD  ', 'CD', 'não' FROM DUAL;\n"
     "UPDATE NIMBO.C SET K6 = 'ÇD' WHERE V = 'CD  ';\n",
     "SELECT '[' || K || ']', LENGTH(K6), '[' || D || ']', '[' || V || ']' FROM NIMBO.C ORDER BY K",
     {},
     {{"[AB  ]", "6", "[S  ]", "[AB]"}, {"[CD  ]", "6", "[não]", "[CD  ]"}},
     nullptr},
    {"CHAR(n) is in the dictionary as CHAR, and compares blank-padded in NOT IN and ranges",
     "CREATE TABLE NIMBO.C (K CHAR(4), V VARCHAR2(4));\nCREATE INDEX NIMBO.C_K ON NIMBO.C (K);\n"
     "INSERT INTO NIMBO.C VALUES ('AB', 'AB');\n",
     "SELECT DATA_TYPE, (SELECT COUNT(*) FROM NIMBO.C WHERE K NOT IN ('AB  ')), "
     "(SELECT COUNT(*) FROM NIMBO.C WHERE K > 'AA' AND K < 'AC') FROM ALL_TAB_COLUMNS "
     "WHERE OWNER = 'NIMBO' AND TABLE_NAME = 'C' AND COLUMN_NAME = 'K'",
     {},
     {{"CHAR", "0", "1"}},
     nullptr},
    {"CHAR is compared blank-padded with CHAR and literals, as it stands with VARCHAR2 and binds",
     "CREATE TABLE NIMBO.C (K CHAR(4), V VARCHAR2(4), K6 CHAR(6));\n"
     "INSERT INTO NIMBO.C VALUES ('AB', 'AB', 'AB');\nINSERT INTO NIMBO.C VALUES ('CD', 'CD  ', 'CD');\n",
     "SELECT (SELECT COUNT(*) FROM NIMBO.C WHERE K = 'AB'), (SELECT COUNT(*) FROM NIMBO.C WHERE 'AB    ' = "
     "K), "
     "(SELECT COUNT(*) FROM NIMBO.C X, NIMBO.C Y WHERE X.K = Y.K6), (SELECT COUNT(*) FROM NIMBO.C WHERE K = "
     "V), "
     "(SELECT COUNT(*) FROM NIMBO.C WHERE V = 'CD'), (SELECT COUNT(*) FROM NIMBO.C WHERE K IN ('AB', 'XY')), "
     "(SELECT COUNT(*) FROM NIMBO.C WHERE K NOT BETWEEN 'AB' AND 'AB'), (SELECT COUNT(*) FROM NIMBO.C WHERE "
     "K "
     "= :P), (SELECT COUNT(*) FROM NIMBO.C WHERE K = :Q), (SELECT MAX(CASE WHEN K = 'CD' THEN 'sim' END) "
     "FROM "
     "NIMBO.C), CASE WHEN 'a ' = 'a' THEN 'sim' END FROM DUAL",
     {{"P", Value("AB")}, {"Q", Value("AB  ")}},
     {{"1", "1", "2", "1", "0", "1", "1", "0", "1", "sim", "sim"}},
     nullptr},
    {"a date less a bound number of days is a date, stored in a date column",
     "CREATE TABLE NIMBO.D (D DATE, E DATE);\n",
     "SELECT TRUNC(SYSDATE) - :D - TRUNC(SYSDATE), SYSDATE - :D - SYSDATE, TRUNC(SYSDATE) + :D - "
     "TRUNC(SYSDATE) FROM DUAL",
     {{"D", Value(2.0)}},
     {{"-2", "-2", "2"}},
     nullptr},
    {"CAST names the server's types",
     nullptr,
     "SELECT CAST(NULL AS NUMBER), CAST(12.5 AS NUMBER(5, 2)) + 1, CAST(42 AS VARCHAR2(10)) || 'x', "
     "CAST(NULL AS VARCHAR2(60)), TO_CHAR(CAST(TO_DATE('01/02/2026', 'DD/MM/YYYY') AS DATE), 'DD/MM/YYYY') "
     "FROM DUAL",
     {},
     {{"NULL", "13.5", "42x", "NULL", "01/02/2026"}},
     nullptr},
    // ordered lists of a group
    {"LISTAGG joins a group's values in its keys' order, nulls left out and placed as told",
     "CREATE TABLE NIMBO.L (G NUMBER, N NUMBER, T VARCHAR2(10));\n"
     "INSERT INTO NIMBO.L VALUES (1, 3, 'c');\nINSERT INTO NIMBO.L VALUES (1, 1, 'a');\n"
     "INSERT INTO NIMBO.L VALUES (1, 2, NULL);\nINSERT INTO NIMBO.L VALUES (1, NULL, 'z');\n"
     "INSERT INTO NIMBO.L VALUES (2, 10.5, 'x');\nINSERT INTO NIMBO.L VALUES (3, NULL, NULL);\n",
     "SELECT G, LISTAGG(T, ', ') WITHIN GROUP (ORDER BY N), LISTAGG(N, '-') WITHIN GROUP (ORDER BY N DESC), "
     "LISTAGG(UPPER(T)) WITHIN GROUP (ORDER BY N NULLS FIRST), "
     "LISTAGG(T, '/') WITHIN GROUP (ORDER BY G, T DESC) FROM NIMBO.L GROUP BY G ORDER BY G",
     {},
     {{"1", "a, c, z", "3-2-1", "ZAC", "z/c/a"},
      {"2", "x", "10,5", "X", "x"},
      {"3", "NULL", "NULL", "NULL", "NULL"}},
     nullptr},
    {"LISTAGG over no rows is null, and of a sub-query where one value stands",
     "CREATE TABLE NIMBO.L (G NUMBER, N NUMBER);\nINSERT INTO NIMBO.L VALUES (1, 2);\n"
     "INSERT INTO NIMBO.L VALUES (1, 1);\n",
     "SELECT (SELECT LISTAGG(N, ',') WITHIN GROUP (ORDER BY N) FROM NIMBO.L WHERE G = 9), "
     "SUBSTR((SELECT LISTAGG(L.N, ', ') WITHIN GROUP (ORDER BY L.N) FROM NIMBO.L L WHERE L.G = D.G), 1, 4) "
     "FROM (SELECT 1 G FROM DUAL) D",
     {},
     {{"NULL", "1, 2"}},
     nullptr},
    {"LISTAGG without WITHIN GROUP",
     "CREATE TABLE NIMBO.L (N NUMBER);\n",
     "SELECT LISTAGG(N, ',') FROM NIMBO.L",
     {},
     {},
     "missing WITHIN keyword"},
    // exact amounts
    {"ten rows of 0,1 sum to 1 and average 0,1",
     "CREATE TABLE NIMBO.V (G NUMBER, X NUMBER);\n"
     "INSERT INTO NIMBO.V SELECT 1, 0.1 FROM NIMBO_FIN.BANCO;\nINSERT INTO NIMBO.V SELECT 1, 0.1 FROM "
     "NIMBO_FIN.BANCO;\n"
     "INSERT INTO NIMBO.V SELECT 1, 0.1 FROM NIMBO_FIN.BANCO;\nINSERT INTO NIMBO.V VALUES (1, 0.1);\n",
     "SELECT DECODE(SUM(X), 1, 'exato', 'inexato'), DECODE(AVG(X), 0.1, 'exato', 'inexato') FROM NIMBO.V "
     "GROUP BY G HAVING SUM(X) = 1",
     {},
     {{"exato", "exato"}},
     nullptr},
    {"decimal arithmetic compares as written",
     nullptr,
     "SELECT CASE WHEN 0.1 + 0.2 = 0.3 THEN 'sim' END, CASE WHEN 1234567890.12 - 1234567890.11 = 0.01 "
     "THEN 'sim' END, CASE WHEN 1234567890123.45 + 0.01 = 1234567890123.46 THEN 'sim' END, "
     "CASE WHEN 0.3 / 0.1 = 3 THEN 'sim' END, 7 / 2, 1 / 3 FROM DUAL",
     {},
     {{"sim", "sim", "sim", "sim", "3.5", "0.3333333333"}},
     nullptr},
    {"a product finds its row",
     "CREATE TABLE NIMBO.V (X NUMBER);\nINSERT INTO NIMBO.V VALUES (0.1);\n",
     "SELECT COUNT(*) FROM NIMBO.V WHERE X * 3 = 0.3 AND X + X + X - 0.3 = 0",
     {},
     {{"1"}},
     nullptr},
    {"a bound double is read to 15 digits and a text converts in arithmetic",
     nullptr,
     "SELECT CASE WHEN :V = 0.3 THEN 'sim' END, :T + 1, SUM(:T) OVER () FROM DUAL",
     {{"V", Value(0.1 + 0.2)}, {"T", Value("0,5")}},
     {{"sim", "1.5", "0.5"}},
     nullptr},
    {"SUM and AVG of a text column read each text as a number",
     "CREATE TABLE NIMBO.V (G NUMBER, X VARCHAR2(10));\nINSERT INTO NIMBO.V VALUES (1, '0,5');\n"
     "INSERT INTO NIMBO.V VALUES (1, '1,5');\nINSERT INTO NIMBO.V VALUES (1, NULL);\n",
     "SELECT SUM(X), AVG(X), DECODE(SUM(X), 2, 'dois', 'outro') FROM NIMBO.V GROUP BY G",
     {},
     {{"2", "1", "dois"}},
     nullptr},
    {"NUMBER(p,s) columns round half away from zero when stored",
     "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (3, 10.125);\n"
     "INSERT INTO NIMBO_FIN.TITULO_RECEBER VALUES (4, 1, 10.125, NULL, NULL, NULL);\n"
     "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) SELECT 5, -1.005 FROM DUAL;\n"
     "UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR = VALOR * 1.005 WHERE SEQUENCIAL_TITULO_RECEBER = 1;\n"
     "INSERT INTO NIMBO_FIN.BANCO VALUES (4.6, 'ARREDONDADO');\n",
     "SELECT (SELECT SUM(VALOR) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (3, 4)), "
     "(SELECT VALOR FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 5), "
     "(SELECT VALOR FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1), "
     "(SELECT CODIGO_BANCO FROM NIMBO_FIN.BANCO WHERE NOME = 'ARREDONDADO') FROM DUAL",
     {},
     {{"20.26", "-1.01", "101", "5"}},
     nullptr},
    // labels and types as the server has them
    {"an expression is labelled as written, in capitals and without blanks",
     nullptr,
     "SELECT NVL(CODIGO_BANCO, 0), codigo_banco + 1, nvl ( nome , 'x' ) x, substr(nome, 1, 5), B.NOME, "
     "SYSDATE - SYSDATE FROM NIMBO_FIN.BANCO B WHERE CODIGO_BANCO = 1",
     {},
     {{"1", "2", "BANCO UM", "BANCO", "BANCO UM", "0"}},
     nullptr,
     {"NVL(CODIGO_BANCO,0)", "CODIGO_BANCO+1", "X", "SUBSTR(NOME,1,5)", "NOME", "SYSDATE-SYSDATE"}},
    {"a CASE mixing number and text results is ORA-00932",
     nullptr,
     "SELECT CASE WHEN CODIGO_BANCO = 1 THEN CODIGO_BANCO ELSE 'nenhum' END FROM NIMBO_FIN.BANCO",
     {},
     {},
     "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
    {"a CASE whose results are one kind, NULL among them, passes",
     nullptr,
     "SELECT CASE CODIGO_BANCO WHEN 1 THEN 'um' WHEN 2 THEN NULL ELSE NOME END, CASE WHEN 1 = 1 THEN "
     "CASE WHEN 2 = 2 THEN 1 END ELSE 2 END FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 1",
     {},
     {{"um", "1"}},
     nullptr},
    {"NVL of a number column and a text that is no number is ORA-01722",
     nullptr,
     "SELECT NVL(CODIGO_BANCO, 'x') FROM NIMBO_FIN.BANCO",
     {},
     {},
     "ORA-01722"},
    {"DISTINCT ordered by a column it does not select is ORA-01791",
     nullptr,
     "SELECT DISTINCT NOME FROM NIMBO_FIN.BANCO ORDER BY CODIGO_BANCO",
     {},
     {},
     "ORA-01791: not a SELECTed expression"},
    {"DISTINCT ordered by what it selects, by alias, qualified or by position",
     nullptr,
     "SELECT DISTINCT B.NOME, CODIGO_BANCO C FROM NIMBO_FIN.BANCO B WHERE CODIGO_BANCO < 3 ORDER BY NOME, C, "
     "2",
     {},
     {{"BANCO DOIS", "2"}, {"BANCO UM", "1"}},
     nullptr},
    {"a select-list alias in WHERE is ORA-00904",
     nullptr,
     "SELECT CODIGO_BANCO C FROM NIMBO_FIN.BANCO WHERE C = 1",
     {},
     {},
     "ORA-00904: \"C\": invalid identifier"},
    {"a select-list alias in GROUP BY is ORA-00904",
     nullptr,
     "SELECT NOME N, COUNT(*) FROM NIMBO_FIN.BANCO GROUP BY N",
     {},
     {},
     "ORA-00904: \"N\": invalid identifier"},
    {"an alias that is also a column of FROM reads the column",
     nullptr,
     "SELECT CODIGO_BANCO + 10 CODIGO_BANCO FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 1",
     {},
     {{"11"}},
     nullptr},
    {"a date beyond the year 9999 is ORA-01841",
     nullptr,
     "SELECT SYSDATE + 1e100 FROM DUAL",
     {},
     {},
     "ORA-01841"},
    {"a date before 4712 BC is ORA-01841",
     nullptr,
     "SELECT SYSDATE - 3000000 FROM DUAL",
     {},
     {},
     "ORA-01841"},
    {"a date a few thousand years beyond 9999 is ORA-01841",
     nullptr,
     "SELECT SYSDATE + 3000000 FROM DUAL",
     {},
     {},
     "ORA-01841"},
    {"the engine's own functions are no functions of the dialect",
     nullptr,
     "SELECT ORA_NEXTVAL('NIMBO_FIN.SQ_TITULO_RECEBER') FROM DUAL",
     {},
     {},
     "ORA-00904: \"ORA_NEXTVAL\": invalid identifier"},
    // binds, which the shared server types by where they stand
    {"a bind beside a number in NVL is a number, also where it is compared as one",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE (:C = 1 AND CODIGO_BANCO = 1) OR NVL(:C, 0) = 0",
     {{"C", Value(0)}},
     {{"3"}},
     nullptr},
    {"binds at the positions of SUBSTR, INSTR and LPAD are numbers",
     nullptr,
     "SELECT SUBSTR(NOME, :P, :N), INSTR(NOME, 'O', :P, :N), LPAD(CODIGO_BANCO, :N, '0') FROM "
     "NIMBO_FIN.BANCO "
     "WHERE CODIGO_BANCO = 1",
     {{"P", Value(1)}, {"N", Value(2)}},
     {{"BA", "0", "01"}},
     nullptr},
    {"TRIM and LTRIM of a number and a number LIKE a pattern read the number as text",
     nullptr,
     "SELECT '(' || TRIM(CODIGO_BANCO) || ')', LTRIM(CODIGO_BANCO, '2') FROM NIMBO_FIN.BANCO WHERE "
     "CODIGO_BANCO LIKE '2%' AND CODIGO_BANCO NOT LIKE '3%'",
     {},
     {{"(2)", "NULL"}},
     nullptr},
    {"a routine's date called before the statement runs is a date",
     nullptr,
     "SELECT TO_CHAR(NIMBO.PKG_TESTE.DIA_SEGUINTE(:D), 'DD/MM/YYYY') FROM DUAL",
     {{"D", Value::date(daysFromCivil(2027, 1, 14, 0, 0, 0))}},
     {{"15/01/2027"}},
     nullptr},
    {"a year with a minus sign is ORA-01841, never a year of our era",
     nullptr,
     "SELECT TO_DATE('01/01/-4713', 'DD/MM/YYYY') FROM DUAL",
     {},
     {},
     "ORA-01841"},
};

// Both suites take the same array, so a new row is asked of the fixture and of PostgreSQL alike.
// One that PostgreSQL cannot keep yet goes into kNotYetOnPostgreSql under the exact text of its
// rule.
INSTANTIATE_TEST_SUITE_P(Rules, Dialect, ::testing::ValuesIn(kCases), caseName);
INSTANTIATE_TEST_SUITE_P(Rules, DialectOnPostgreSql, ::testing::ValuesIn(kCases), caseName);

// Statements that write, one row per rule: `sql` runs after `setup`, then `check` reads what stands,
// also after a refused statement.
struct DmlCase
{
    const char* rule;
    // Script run first, or nullptr to start from the fixture as it is. It runs outside the try
    // block, so an error in the setup cannot pass for the error the row expects.
    const char* setup;
    // Runs without binds, so a row may hold plain SQL, a block or DDL, with its values written
    // into the text.
    const char* sql;
    const char* error; // expected error text fragment, or nullptr
    // Runs in the same session as `sql`. Rows are compared in the order read, so a query that
    // gives several needs an ORDER BY.
    const char* check;
    Rows rows;
};

// Serves two tables, kWrites and kTriggers, each of which instantiates it further down under a
// prefix of its own.
class DialectWrites : public ::testing::TestWithParam<DmlCase>
{
};

// Failures are recorded with ADD_FAILURE and not FAIL, so that the check query runs in either case
// and the report shows the wrong error and the state it left together.
TEST_P(DialectWrites, Rule)
{
    const DmlCase& c = GetParam();
    auto s = openFixture();
    if (c.setup) s->executeScript(c.setup);
    try {
        s->execute(c.sql);
        if (c.error) ADD_FAILURE() << "expected an error containing \"" << c.error << "\"";
    } catch (const DatabaseError& e) {
        if (!c.error)
            ADD_FAILURE() << "unexpected error: " << e.what();
        else
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    // Stands outside the try block: after a refused statement the session has to go on answering,
    // and an error here is a failure of its own.
    auto cur = s->query(c.check);
    EXPECT_EQ(rowsOf(*cur), c.rows);
}

// Parent 1 has a child in FILHO, which stops its deletion; parent 2 has one in NOTA, which goes
// with it through ON DELETE CASCADE; parent 3 has none. OUTRO refers to the same parents but stays
// empty, so an error that named FK_OUTRO_PAI instead of the key really broken would show.
const char* kParentsAndChildren =
    "CREATE TABLE NIMBO.PAI (ID NUMBER PRIMARY KEY, NOME VARCHAR2(10));\n"
    "CREATE TABLE NIMBO.FILHO (ID NUMBER PRIMARY KEY, PAI NUMBER,\n"
    "  CONSTRAINT FK_FILHO_PAI FOREIGN KEY (PAI) REFERENCES NIMBO.PAI (ID));\n"
    "CREATE TABLE NIMBO.NOTA (ID NUMBER PRIMARY KEY, PAI NUMBER,\n"
    "  CONSTRAINT FK_NOTA_PAI FOREIGN KEY (PAI) REFERENCES NIMBO.PAI (ID) ON DELETE CASCADE);\n"
    "CREATE TABLE NIMBO.OUTRO (ID NUMBER PRIMARY KEY, PAI NUMBER,\n"
    "  CONSTRAINT FK_OUTRO_PAI FOREIGN KEY (PAI) REFERENCES NIMBO.PAI (ID));\n"
    "INSERT INTO NIMBO.PAI VALUES (1, 'com filho');\nINSERT INTO NIMBO.PAI VALUES (2, 'com nota');\n"
    "INSERT INTO NIMBO.PAI VALUES (3, 'sozinho');\nINSERT INTO NIMBO.FILHO VALUES (10, 1);\n"
    "INSERT INTO NIMBO.NOTA VALUES (20, 2);\n";
// Parents, FILHO and NOTA counted in one row. 3, 1, 1 is the family untouched; deleting parent 3
// gives 2, 1, 1, and deleting parent 2 gives 2, 1, 0, because its note goes too.
const char* kFamily = "SELECT (SELECT COUNT(*) FROM NIMBO.PAI), (SELECT COUNT(*) FROM NIMBO.FILHO), "
                      "(SELECT COUNT(*) FROM NIMBO.NOTA) FROM DUAL";

// Refused rows check that nothing changed: NEXTVAL still giving 10 shows that the table behind the
// sequences was not written. DELETE with CODIGO_BANCO > 1 AND ROWNUM = 1 numbers only rows that
// pass the other condition, so it takes bank 2 and leaves 1 and 3: count 2, sum 4. The block that
// deletes parent 3 and then parent 1 keeps all three parents, since the second error undoes the
// first deletion.
const DmlCase kWrites[] = {
    {"too few values in an INSERT",
     nullptr,
     "INSERT INTO NIMBO_FIN.BANCO VALUES (9)",
     "ORA-00947: not enough values",
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO",
     {{"3"}}},
    {"too few values for the columns named",
     nullptr,
     "INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (9)",
     "ORA-00947: not enough values",
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO",
     {{"3"}}},
    {"too many values in an INSERT",
     nullptr,
     "INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO) VALUES (9, 'X')",
     "ORA-00913: too many values",
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO",
     {{"3"}}},
    {"the server's own tables are not written",
     nullptr,
     "UPDATE \"SYS.SEQUENCES\" SET LAST_VALUE = 1",
     "ORA-00942",
     "SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL",
     {{"10"}}},
    {"nor deleted from",
     nullptr,
     "DELETE FROM \"SYS.SEQUENCES\"",
     "ORA-00942",
     "SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL",
     {{"10"}}},
    {"nor dropped",
     nullptr,
     "DROP TABLE \"SYS.USERS\"",
     "ORA-00942",
     "SELECT COUNT(*) FROM ALL_USERS",
     {{"1"}}},
    {"INSERT OR REPLACE is SQLite's",
     nullptr,
     "INSERT OR REPLACE INTO NIMBO_FIN.BANCO VALUES (1, 'X')",
     "INSERT OR REPLACE",
     "SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 1",
     {{"BANCO UM"}}},
    {"ON CONFLICT is SQLite's",
     nullptr,
     "INSERT INTO NIMBO_FIN.BANCO VALUES (1, 'X') ON CONFLICT DO NOTHING",
     "ON CONFLICT",
     "SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 1",
     {{"BANCO UM"}}},
    {"a text with a point into a NUMBER column under ',.'",
     nullptr,
     "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (9, '1.500')",
     "ORA-01722",
     "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER",
     {{"2"}}},
    {"no infinity is stored",
     nullptr,
     "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (9, 1e99999)",
     "ORA-01426",
     "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER",
     {{"2"}}},
    {"DELETE of the first row that the conditions pass",
     nullptr,
     "DELETE FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO > 1 AND ROWNUM = 1",
     nullptr,
     "SELECT COUNT(*), SUM(CODIGO_BANCO) FROM NIMBO_FIN.BANCO",
     {{"2", "4"}}},
    {"UPDATE of the first n rows",
     nullptr,
     "UPDATE NIMBO_FIN.BANCO B SET B.NOME = 'X' WHERE ROWNUM <= 2",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE NOME = 'X'",
     {{"2"}}},
    {"UPDATE with ROWNUM > 1 changes nothing",
     nullptr,
     "UPDATE NIMBO_FIN.BANCO SET NOME = 'X' WHERE ROWNUM > 1",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE NOME = 'X'",
     {{"0"}}},
    {"deleting a referenced parent",
     kParentsAndChildren,
     "DELETE FROM NIMBO.PAI WHERE ID = 1",
     "ORA-02292: integrity constraint (NIMBO.FK_FILHO_PAI) violated - child record found",
     kFamily,
     {{"3", "1", "1"}}},
    {"deleting a referenced parent in a block",
     kParentsAndChildren,
     "BEGIN DELETE FROM NIMBO.PAI WHERE ID = 3; DELETE FROM NIMBO.PAI WHERE ID = 1; END;",
     "ORA-02292",
     kFamily,
     {{"3", "1", "1"}}},
    {"changing a referenced parent's key",
     kParentsAndChildren,
     "UPDATE NIMBO.PAI SET ID = 5 WHERE ID = 1",
     "ORA-02292: integrity constraint",
     kFamily,
     {{"3", "1", "1"}}},
    {"deleting a parent without children",
     kParentsAndChildren,
     "DELETE FROM NIMBO.PAI WHERE ID = 3",
     nullptr,
     kFamily,
     {{"2", "1", "1"}}},
    {"deleting a parent deletes its children declared ON DELETE CASCADE",
     kParentsAndChildren,
     "DELETE FROM NIMBO.PAI WHERE ID = 2",
     nullptr,
     kFamily,
     {{"2", "1", "0"}}},
    {"a child without its parent",
     kParentsAndChildren,
     "INSERT INTO NIMBO.FILHO VALUES (11, 9)",
     "ORA-02291: integrity constraint (NIMBO.FK_FILHO_PAI) violated - parent key not found",
     kFamily,
     {{"3", "1", "1"}}},
    {"a child moved to a parent that does not exist",
     kParentsAndChildren,
     "UPDATE NIMBO.FILHO SET PAI = 9 WHERE ID = 10",
     "ORA-02291",
     kFamily,
     {{"3", "1", "1"}}},
    {"a text in a comparison of an UPDATE's new value meets its kind",
     nullptr,
     "UPDATE NIMBO_FIN.TITULO_RECEBER SET HISTORICO = CASE WHEN TRUNC(DATA_VENCIMENTO) = '10/12/2026' THEN "
     "'vence' ELSE 'depois' END",
     nullptr,
     "SELECT HISTORICO FROM NIMBO_FIN.TITULO_RECEBER ORDER BY SEQUENCIAL_TITULO_RECEBER",
     {{"vence"}, {"depois"}}},
    {"a block's CHAR(n) variable is blank-padded",
     nullptr,
     "DECLARE c CHAR(4) := 'ab'; u CHAR; BEGIN u := 'x'; INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('[' || "
     "c "
     "|| u || ']'); END;",
     nullptr,
     "SELECT TEXTO FROM NIMBO.LOG_TESTE",
     {{"[ab  x]"}}},
};

INSTANTIATE_TEST_SUITE_P(Rules, DialectWrites, ::testing::ValuesIn(kWrites), ruleName<DmlCase>);

// Row triggers in the server's form: each is created by `setup` (a script, the trigger ended by a
// line '/'), fired by `sql`, and what it wrote is read by `check`.
const char* kLogOfTitles = R"(/* what each write did,
   in the log */
-- (a comment before a trigger is no statement of its own)
CREATE TRIGGER NIMBO_FIN.TG_TITULO_LOG
  AFTER INSERT OR UPDATE OR DELETE ON NIMBO_FIN.TITULO_RECEBER
  FOR EACH ROW
DECLARE
  v_evento VARCHAR2(1);
BEGIN
  IF INSERTING THEN
    v_evento := 'I';
  ELSIF UPDATING THEN
    v_evento := 'U';
  ELSIF DELETING THEN
    v_evento := 'D';
  END IF;
  INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES (v_evento || ' ' || NVL(:NEW.HISTORICO, :OLD.HISTORICO));
END;
/
)";

// TG_SOMA sums the column while its row is already in: 100.5 + 200 + 1 = 301.5 for the title of
// bank 9, which does not exist and so ends in the handler, then 311.5 with the 10 of the next one.
// TG_ALTO adds 100 to both titles, and only 200 + 100 = 300 is above 250, so title 2 alone is
// logged. In TG_VALOR's setup an UPDATE of another column must leave no line in the log.
const DmlCase kTriggers[] = {
    {"an AFTER INSERT trigger reads :NEW and takes NEXTVAL, SYSDATE and USER",
     "CREATE OR REPLACE TRIGGER NIMBO_FIN.TG_TITULO AFTER INSERT ON NIMBO_FIN.TITULO_RECEBER FOR EACH ROW\n"
     "BEGIN\n"
     "  INSERT INTO NIMBO.LOG_TESTE (TEXTO, DATA)\n"
     "  VALUES (USER || ' ' || NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL || ' ' || :NEW.HISTORICO, SYSDATE);\n"
     "END;\n/\n",
     "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, HISTORICO) VALUES (3, 'novo')",
     nullptr,
     "SELECT TEXTO, CASE WHEN DATA = SYSDATE THEN 'agora' END FROM NIMBO.LOG_TESTE",
     {{"NIMBO 10 novo", "agora"}}},
    {"UPDATE OF a column fires for that column only, with :OLD, :NEW and dates as dates",
     "CREATE TRIGGER NIMBO_FIN.TG_VALOR AFTER UPDATE OF VALOR ON NIMBO_FIN.TITULO_RECEBER FOR EACH ROW\n"
     "BEGIN\n"
     "  INSERT INTO NIMBO.LOG_TESTE (TEXTO)\n"
     "  VALUES (:OLD.VALOR || '>' || :NEW.VALOR || ' ' || TO_CHAR(:NEW.DATA_VENCIMENTO, 'DD/MM/YYYY'));\n"
     "END;\n/\n"
     "UPDATE NIMBO_FIN.TITULO_RECEBER SET HISTORICO = 'outro';\n",
     "UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR = 250 WHERE SEQUENCIAL_TITULO_RECEBER = 2",
     nullptr,
     "SELECT TEXTO FROM NIMBO.LOG_TESTE",
     {{"200>250 20/12/2026"}}},
    {"INSERTING, UPDATING and DELETING tell the event; :OLD is NULL on insert, :NEW on delete",
     kLogOfTitles,
     "DELETE FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1",
     nullptr,
     "SELECT TEXTO FROM NIMBO.LOG_TESTE",
     {{"D Frete"}}},
    {"a trigger fires once per row written, also of INSERT ... SELECT",
     kLogOfTitles,
     "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, HISTORICO) SELECT CODIGO_BANCO + 10, "
     "NOME FROM NIMBO_FIN.BANCO",
     nullptr,
     "SELECT TEXTO FROM NIMBO.LOG_TESTE ORDER BY TEXTO",
     {{"I BANCO DOIS"}, {"I BANCO UM"}, {"I CAIXA"}}},
    {"a body of loops, SELECT INTO, SQL%ROWCOUNT, %TYPE and a handler runs as a block does",
     "CREATE TRIGGER NIMBO_FIN.TG_SOMA AFTER INSERT ON NIMBO_FIN.TITULO_RECEBER FOR EACH ROW\n"
     "DECLARE\n"
     "  v_total NIMBO_FIN.TITULO_RECEBER.VALOR%TYPE := 0;\n"
     "  v_nome VARCHAR2(40);\n"
     "BEGIN\n"
     "  FOR r IN (SELECT VALOR FROM NIMBO_FIN.TITULO_RECEBER WHERE VALOR IS NOT NULL) LOOP\n"
     "    v_total := v_total + r.VALOR;\n"
     "  END LOOP;\n"
     "  SELECT NOME INTO v_nome FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = :NEW.CODIGO_BANCO;\n"
     "  IF SQL%ROWCOUNT = 1 THEN\n"
     "    INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES (v_nome || ' ' || v_total);\n"
     "  END IF;\n"
     "EXCEPTION\n"
     "  WHEN NO_DATA_FOUND THEN\n"
     "    INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('sem banco ' || v_total);\n"
     "END;\n/\n"
     "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_BANCO, VALOR) VALUES (3, 9, "
     "1);\n",
     "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_BANCO, VALOR) VALUES (4, 2, "
     "10)",
     nullptr,
     "SELECT TEXTO FROM NIMBO.LOG_TESTE ORDER BY TEXTO",
     {{"BANCO DOIS 311,5"}, {"sem banco 301,5"}}},
    {"WHEN reads NEW without its colon and picks the rows",
     "CREATE TRIGGER NIMBO_FIN.TG_ALTO BEFORE UPDATE ON NIMBO_FIN.TITULO_RECEBER FOR EACH ROW\n"
     "  WHEN (NEW.VALOR > 250)\n"
     "BEGIN\n"
     "  INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES (:NEW.SEQUENCIAL_TITULO_RECEBER);\n"
     "END;\n/\n",
     "UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR = VALOR + 100",
     nullptr,
     "SELECT TEXTO FROM NIMBO.LOG_TESTE",
     {{"2"}}},
    {"REFERENCING names the rows otherwise",
     "CREATE TRIGGER NIMBO_FIN.TG_NOMES AFTER UPDATE ON NIMBO_FIN.BANCO REFERENCING NEW AS N OLD AS O\n"
     "  FOR EACH ROW\n"
     "BEGIN\n"
     "  INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES (:O.NOME || '>' || :N.NOME);\n"
     "END;\n/\n",
     "UPDATE NIMBO_FIN.BANCO SET NOME = 'CAIXA GERAL' WHERE CODIGO_BANCO = 3",
     nullptr,
     "SELECT TEXTO FROM NIMBO.LOG_TESTE",
     {{"CAIXA>CAIXA GERAL"}}},
    {"an error raised in a trigger undoes the whole statement",
     "CREATE TRIGGER NIMBO_FIN.TG_BANCO BEFORE DELETE ON NIMBO_FIN.BANCO FOR EACH ROW\n"
     "BEGIN\n"
     "  INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES (:OLD.NOME);\n"
     "  IF :OLD.CODIGO_BANCO = 3 THEN\n"
     "    RAISE_APPLICATION_ERROR(-20001, 'Banco em uso');\n"
     "  END IF;\n"
     "END;\n/\n",
     "DELETE FROM NIMBO_FIN.BANCO",
     "ORA-20001: Banco em uso",
     "SELECT (SELECT COUNT(*) FROM NIMBO_FIN.BANCO), (SELECT COUNT(*) FROM NIMBO.LOG_TESTE) FROM DUAL",
     {{"3", "0"}}},
    {"CREATE OR REPLACE replaces a trigger",
     "CREATE TRIGGER NIMBO_FIN.TG_BANCO AFTER INSERT ON NIMBO_FIN.BANCO FOR EACH ROW\n"
     "BEGIN INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('primeiro'); END;\n/\n"
     "CREATE OR REPLACE TRIGGER NIMBO_FIN.TG_BANCO AFTER INSERT OR DELETE ON NIMBO_FIN.BANCO FOR EACH ROW\n"
     "BEGIN INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('segundo'); END;\n/\n",
     "INSERT INTO NIMBO_FIN.BANCO VALUES (4, 'QUATRO')",
     nullptr,
     "SELECT TEXTO FROM NIMBO.LOG_TESTE",
     {{"segundo"}}},
    {"a second trigger of the same name is ORA-04081",
     "CREATE TRIGGER NIMBO_FIN.TG_BANCO AFTER INSERT ON NIMBO_FIN.BANCO FOR EACH ROW\n"
     "BEGIN INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('primeiro'); END;\n/\n",
     "CREATE TRIGGER NIMBO_FIN.TG_BANCO AFTER DELETE ON NIMBO_FIN.BANCO FOR EACH ROW BEGIN NULL; END;",
     "ORA-04081",
     "SELECT COUNT(*) FROM NIMBO.LOG_TESTE",
     {{"0"}}},
    {"DROP TRIGGER drops every event's trigger",
     kLogOfTitles,
     "DROP TRIGGER NIMBO_FIN.TG_TITULO_LOG",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1",
     {{"1"}}},
};

// A second instantiation of DialectWrites. Its prefix has to differ from the Rules above, since
// GoogleTest tells instantiations of one suite apart by it.
INSTANTIATE_TEST_SUITE_P(Triggers, DialectWrites, ::testing::ValuesIn(kTriggers), ruleName<DmlCase>);

// The trigger was made for three events at once, so one DROP has to silence all of them. INSERT is
// left out here; UPDATE and DELETE are tried.
TEST(DialectTriggers, ADroppedTriggerFiresNoMore)
{
    auto s = openFixture();
    s->executeScript(kLogOfTitles);
    s->execute("DROP TRIGGER NIMBO_FIN.TG_TITULO_LOG");
    // Touches both titles, and the DELETE after it removes both: a trigger left behind for either
    // event would put two rows in the log.
    s->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET HISTORICO = 'x'");
    s->execute("DELETE FROM NIMBO_FIN.TITULO_RECEBER");
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO.LOG_TESTE")), "0");
    // The name went with the first DROP, so a second one finds nothing and must say so.
    EXPECT_THROW(s->execute("DROP TRIGGER NIMBO_FIN.TG_TITULO_LOG"), DatabaseError);
}

// SQLite's form of a trigger, and a body with what the server does not run, are refused when the
// trigger is created, by name; nothing of them fires afterwards.
TEST(DialectTriggers, SqliteFormsAndBodiesTheServerRefusesAreRefusedAtCreate)
{
    // The middle part that most of the statements share. Its blanks at both ends matter, as the
    // pieces are joined without any.
    const std::string on = " ON NIMBO_FIN.TITULO_RECEBER FOR EACH ROW ";
    // Stops after VALUES, so that each statement adds its own bracketed value, which is often the
    // very thing to be refused.
    const std::string log = "INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ";
    // The statements are std::string because they are joined at run time. The second half is a
    // fragment of the message and names the construct or the code. Nothing here is fired before
    // its refusal is expected, so a body's faults, an unknown column such as :NEW.NADA among them,
    // have to be found while the trigger is created.
    const std::pair<std::string, const char*> refused[] = {
        {"CREATE TRIGGER NIMBO.TG AFTER INSERT" + on + "BEGIN " + log + "(NEW.HISTORICO); END;",
         "NEW.HISTORICO without its colon"},
        {"CREATE TRIGGER NIMBO.TG AFTER INSERT" + on + "BEGIN " + log +
             "(ORA_NEXTVAL('NIMBO_FIN.SQ_TITULO_RECEBER')); END;",
         "ORA-00904: \"ORA_NEXTVAL\""},
        {"CREATE TEMP TRIGGER NIMBO.TG AFTER INSERT" + on + "BEGIN NULL; END;", "CREATE TEMP TRIGGER"},
        {"CREATE TRIGGER IF NOT EXISTS NIMBO.TG AFTER INSERT" + on + "BEGIN NULL; END;", "IF NOT EXISTS"},
        {"CREATE TRIGGER NIMBO.TG INSTEAD OF INSERT" + on + "BEGIN NULL; END;", "INSTEAD OF"},
        {"CREATE TRIGGER NIMBO.TG AFTER INSERT ON NIMBO_FIN.TITULO_RECEBER BEGIN " + log + "('x'); END;",
         "statement triggers"},
        {"CREATE TRIGGER NIMBO.TG INSERT" + on + "BEGIN NULL; END;", "ORA-04071"},
        {"CREATE TRIGGER NIMBO.TG AFTER INSERT" + on + "BEGIN SELECT 1; END;", "INTO clause is expected"},
        {"CREATE TRIGGER NIMBO.TG AFTER INSERT" + on + log + "('x');", "PLS-00103"},
        {"CREATE TRIGGER NIMBO.TG AFTER INSERT" + on +
             "BEGIN INSERT OR REPLACE INTO NIMBO.LOG_TESTE (TEXTO) "
             "VALUES ('x'); END;",
         "INSERT OR REPLACE"},
        {"CREATE TRIGGER NIMBO.TG AFTER INSERT" + on +
             "BEGIN DELETE FROM NIMBO.LOG_TESTE WHERE ROWID IN "
             "(SELECT ROWID FROM NIMBO.LOG_TESTE LIMIT 1); END;",
         "LIMIT"},
        {"CREATE TRIGGER NIMBO.TG AFTER INSERT" + on + "BEGIN " + log +
             "((SELECT MAX(name) FROM sqlite_master)); END;",
         "ORA-00942"},
        {"CREATE TRIGGER NIMBO.TG AFTER INSERT" + on + "BEGIN " + log + "(7 % 2); END;", "ORA-00911"},
        {"CREATE TRIGGER NIMBO.TG AFTER INSERT" + on + "BEGIN " + log + "('x'); COMMIT; END;", "ORA-04092"},
        {"CREATE TRIGGER NIMBO.TG BEFORE INSERT" + on + "BEGIN :NEW.HISTORICO := 'x'; END;",
         "assigning :NEW"},
        {"CREATE TRIGGER NIMBO.TG AFTER INSERT" + on + "BEGIN " + log + "(:NEW.NADA); END;",
         "PLS-00049: bad bind variable 'NEW.NADA'"},
        {"CREATE TRIGGER NIMBO.TG AFTER INSERT" + on + "BEGIN " + log + "(:X); END;", "PLS-00049"},
        {"CREATE TRIGGER NIMBO.TG AFTER INSERT ON NIMBO.NADA FOR EACH ROW BEGIN NULL; END;", "ORA-00942"},
        {"CREATE TRIGGER NIMBO.TG AFTER UPDATE OF NADA" + on + "BEGIN NULL; END;", "ORA-00904"},
        {"CREATE TRIGGER NIMBO.TG AFTER UPDATE" + on + "BEGIN IF UPDATING('VALOR') THEN NULL; END IF; END;",
         "UPDATING(column)"},
        {"CREATE TRIGGER NIMBO.TG AFTER INSERT" + on + "WHEN (:NEW.VALOR > 0) BEGIN NULL; END;", "ORA-25000"},
    };
    for (const auto& [sql, error] : refused) {
        // Puts the statement into the report of each failure in this turn, which is why the
        // message below can be as short as "accepted".
        SCOPED_TRACE(sql);
        // A new database for each statement: a trigger accepted against the rule would otherwise
        // fire in the turns that follow and put the blame on them.
        auto s = openFixture();
        try {
            s->execute(sql);
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
        }
        // Causes the insert event and, on the next line, the update event on the table that nearly
        // all of these triggers name. A trigger that was refused and yet created would write to
        // the log here, or throw out of the test.
        s->execute("INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER) VALUES (3)");
        s->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR = 1");
        EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO.LOG_TESTE")), "0");
    }
}

// A date read without its year or month takes them from the session's clock, as SYSDATE does, not
// from the machine's: here the clock stands in 2080, so a two-digit RR year of 26 is of the next
// century.
TEST(DialectDates, TextWithoutItsYearReadsTheSessionsClock)
{
    auto s = openFixture();
    // 10/06/2080 08:00 lies far from the fixture's clock, so a part of a date taken from anywhere
    // but this function shows in the result.
    s->setClock([] { return dbserver::daysFromCivil(2080, 6, 10, 8, 0, 0); });
    auto c =
        s->query("SELECT TO_DATE('15/03', 'DD/MM'), TO_DATE('15', 'DD'), TO_DATE('05/03/26', 'DD/MM/RR'), "
                 "TO_DATE('05/03/2026') FROM DUAL");
    // '15/03' takes its year from the clock, and '15' takes June 2080. RR looks at the clock's
    // two-digit year: with 80, in the upper half of a century, a 26 belongs to the next one, 2126.
    // A year written with four digits is left alone.
    EXPECT_EQ(rowsOf(*c), (Rows{{"D:15/03/2080 00:00:00", "D:15/06/2080 00:00:00", "D:05/03/2126 00:00:00",
                                 "D:05/03/2026 00:00:00"}}));
}

TEST(DialectDml, DeleteWithoutFromAndBoundValuesByDeclaredType)
{
    auto s = openFixture();
    // Oracle lets DELETE stand without FROM. What execute returns is the number of rows written,
    // here the one bank with code 3.
    EXPECT_EQ(s->execute("DELETE NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 3"), 1);
    // All but the key are texts, and the column each one meets decides how it is read: a number
    // with a decimal comma, a date as day/month/year, and an empty text as NULL.
    Binds b{
        {"SEQ", Value(3)}, {"VALOR", Value("1234,56")}, {"VENC", Value("05/01/2027")}, {"HIST", Value("")}};
    s->execute(
        "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, DATA_VENCIMENTO, HISTORICO) "
        "VALUES (:SEQ, :VALOR, :VENC, :HIST)",
        b);
    auto c = s->query("SELECT VALOR, DATA_VENCIMENTO, HISTORICO FROM NIMBO_FIN.TITULO_RECEBER WHERE "
                      "SEQUENCIAL_TITULO_RECEBER = 3");
    // The amount went in as "1234,56" and comes back as 1234.56, so it was stored as a number and
    // not as the text that was bound.
    EXPECT_EQ(rowsOf(*c), (Rows{{"1234.56", "D:05/01/2027 00:00:00", "NULL"}}));
    // The same conversions in an UPDATE. This text also carries a time of day, which has to
    // survive beside the date.
    Binds u{{"V", Value("10,25")}, {"D", Value("06/01/2027 08:15:00")}};
    EXPECT_EQ(s->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR = :V, DATA_VENCIMENTO = :D WHERE "
                         "SEQUENCIAL_TITULO_RECEBER = 3",
                         u),
              1);
    c = s->query(
        "SELECT VALOR, DATA_VENCIMENTO FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 3");
    EXPECT_EQ(rowsOf(*c), (Rows{{"10.25", "D:06/01/2027 08:15:00"}}));
    // Well formed, but February has no 31st. The text must be refused, not carried over into
    // March.
    Binds bad{{"D", Value("31/02/2027")}};
    EXPECT_THROW(
        s->execute(
            "UPDATE NIMBO_FIN.TITULO_RECEBER SET DATA_VENCIMENTO = :D WHERE SEQUENCIAL_TITULO_RECEBER = 3",
            bad),
        DatabaseError);
}

TEST(DialectDml, QualifiedColumnsInSetAndUnknownColumnsOfAnInsert)
{
    auto s = openFixture();
    Binds b{{"N", Value("NOVO")}, {"C", Value(1)}};
    // The alias B stands before the column in SET, and the new value reads the row's own code:
    // 'NOVO' || 1 gives NOVO1. The returned 1 shows that the condition kept to one bank.
    EXPECT_EQ(
        s->execute("UPDATE NIMBO_FIN.BANCO B SET B.NOME = :N || B.CODIGO_BANCO WHERE B.CODIGO_BANCO = :C", b),
        1);
    EXPECT_EQ(render(s->scalar("SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 1")), "NOVO1");
    try {
        // TEXTO exists and NAO_EXISTE does not. The error has to pick out the unknown one,
        // although both are listed and the SELECT behind them is sound.
        s->execute("INSERT INTO NIMBO.LOG_TESTE (TEXTO, NAO_EXISTE) SELECT NOME, 1 FROM NIMBO_FIN.BANCO");
        ADD_FAILURE();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()), "ORA-00904: \"NAO_EXISTE\": invalid identifier");
    }
}

// A bound value is stored fitted to its NUMBER(p,s) column: one that fits as it comes, an integer or
// a number of few decimals, stands as it is; the rest is rounded half away from zero, or refused.
TEST(DialectDml, BoundNumbersAreStoredFittedToTheirColumn)
{
    auto s = openFixture();
    // The expected texts are those of TO_CHAR, which writes a decimal comma and no zero before it:
    // -0.5 is "-,5". 9999999999999.99 fills the column. 9999999999999.996 rounds up to
    // 10000000000000.00, one digit too many, and so is refused. The double nearest 1.005 lies a
    // little below it and still has to become 1,01, so the rounding must go by the decimal digits
    // of a double and not by its exact binary value.
    const std::pair<Value, const char*> cases[] = {
        {Value(5), "5"},
        {Value(2.0), "2"},
        {Value(100.25), "100,25"},
        {Value(-0.5), "-,5"},
        {Value(1.005), "1,01"},
        {Value(-0.125), "-,13"},
        {Value(0.1 + 0.2), ",3"},
        {Value(9999999999999.99), "9999999999999,99"},
        {Value(9999999999999.996), "ORA-01438"},
        {Value(1e13), "ORA-01438"},
        {Value(std::int64_t(10000000000000)), "ORA-01438"},
        {Value("12,5"), "12,5"},
        {Value::date(46000), "ORA-00932"},
    };
    for (const auto& [bound, stored] : cases) {
        Binds b{{"V", bound}};
        std::string got;
        try {
            // All the cases write to the same row. A refused one leaves the value of the case
            // before it, which does no harm, because `got` then comes from the error.
            s->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR = :V WHERE SEQUENCIAL_TITULO_RECEBER = 1",
                       b);
            // TO_CHAR runs inside the statement, so the digits compared are those of the stored
            // number, not of a double read from it.
            got = render(s->scalar(
                "SELECT TO_CHAR(VALOR) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1"));
        } catch (const DatabaseError& e) {
            // Nine characters are the length of a code such as ORA-01438. Cutting the message to
            // them lets one comparison serve stored values and refusals alike.
            got = std::string(e.what()).substr(0, 9);
        }
        EXPECT_EQ(got, stored) << render(bound);
    }
}

TEST(DialectDml, ValuesTooLargeForTheirPrecisionAreRefused)
{
    auto s = openFixture();
    // Three roads into a column: VALUES, SET and INSERT ... SELECT. Each must test the precision,
    // as a check made on one of them alone would let the others through. 1E13 and 12345678901234
    // both have fourteen digits before the point, where the amount has room for thirteen.
    const char* refused[] = {
        "INSERT INTO NIMBO_FIN.BANCO VALUES (1000, 'GRANDE')",
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR = 1E13",
        "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) SELECT 9, 12345678901234 "
        "FROM DUAL",
    };
    for (const char* sql : refused) {
        try {
            s->execute(sql);
            ADD_FAILURE() << sql;
        } catch (const DatabaseError& e) {
            // code() is the number alone, so ORA-01438 is compared as 1438.
            EXPECT_EQ(e.code(), 1438) << sql << ": " << e.what();
        }
    }
    // Just inside the border: .994 rounds down to .99 and fits. The precision is tested after
    // rounding, so the third decimal alone does not make a value too large.
    s->execute(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR = 9999999999999.994 WHERE SEQUENCIAL_TITULO_RECEBER = 1");
    EXPECT_EQ(render(s->scalar(
                  "SELECT TO_CHAR(VALOR) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1")),
              "9999999999999,99");
}

TEST(DialectDml, ConstraintErrorsReadAsTheServers)
{
    auto s = openFixture();
    try {
        s->execute("INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'DUPLICADO')");
        FAIL();
    } catch (const DatabaseError& e) {
        // ORA-00001 as a number. The message is compared separately below, so both the code and
        // the wording are held.
        EXPECT_EQ(e.code(), 1) << e.what();
        // a key without a name of its own is told by its column
        EXPECT_STREQ(e.what(), "ORA-00001: unique constraint (NIMBO_FIN.BANCO.CODIGO_BANCO) violated");
    }
    // a duplicate key names the constraint or unique index it breaks, in its schema
    s->executeScript(R"(
CREATE TABLE NIMBO.PARAMETRO (EMPRESA NUMBER(4), CHAVE VARCHAR2(20), VALOR VARCHAR2(20), APELIDO VARCHAR2(20),
  CONSTRAINT PK_PARAMETRO PRIMARY KEY (EMPRESA, CHAVE), CONSTRAINT UK_PARAMETRO_VALOR UNIQUE (VALOR));
CREATE UNIQUE INDEX NIMBO.UK_PARAMETRO_APELIDO ON NIMBO.PARAMETRO (APELIDO DESC);
INSERT INTO NIMBO.PARAMETRO VALUES (1, 'A', 'X', 'P');
)");
    // Each insert repeats exactly one key of the row (1, 'A', 'X', 'P'): the pair 1 and 'A', then
    // 'X', then 'P'. With just one key broken, there is only one name the message may give.
    struct Duplicate
    {
        const char* insert;
        const char* constraint;
    } cases[] = {{"INSERT INTO NIMBO.PARAMETRO VALUES (1, 'A', 'Y', 'Q')", "NIMBO.PK_PARAMETRO"},
                 {"INSERT INTO NIMBO.PARAMETRO VALUES (2, 'A', 'X', 'Q')", "NIMBO.UK_PARAMETRO_VALOR"},
                 {"INSERT INTO NIMBO.PARAMETRO VALUES (2, 'A', 'Y', 'P')", "NIMBO.UK_PARAMETRO_APELIDO"}};
    for (const Duplicate& c : cases) {
        try {
            s->execute(c.insert);
            ADD_FAILURE() << c.insert;
        } catch (const DatabaseError& e) {
            // Compared whole, schema included, since programs that show or read this text depend
            // on the constraint's name in it.
            EXPECT_EQ(std::string(e.what()),
                      std::string("ORA-00001: unique constraint (") + c.constraint + ") violated");
        }
    }
    // NULL into a key column (inline or table-level key, given or left out) and a NOT NULL column
    // updated to NULL
    struct Null
    {
        const char* sql;
        const char* error;
    } nulls[] = {
        {"INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO) VALUES (9)",
         "ORA-01400: cannot insert NULL into (NIMBO_FIN.BANCO.NOME)"},
        {"INSERT INTO NIMBO_FIN.TITULO_RECEBER (VALOR) VALUES (1)",
         "ORA-01400: cannot insert NULL into (NIMBO_FIN.TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER)"},
        {"INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (NULL, 'SEM CODIGO')",
         "ORA-01400: cannot insert NULL into (NIMBO_FIN.BANCO.CODIGO_BANCO)"},
        {"INSERT INTO NIMBO.PARAMETRO (EMPRESA, VALOR) VALUES (3, 'W')",
         "ORA-01400: cannot insert NULL into (NIMBO.PARAMETRO.CHAVE)"},
        {"INSERT INTO NIMBO.PARAMETRO VALUES (NULL, 'B', 'Z', 'R')",
         "ORA-01400: cannot insert NULL into (NIMBO.PARAMETRO.EMPRESA)"},
        {"UPDATE NIMBO_FIN.BANCO SET NOME = NULL WHERE CODIGO_BANCO = 1",
         "ORA-01407: cannot update (NIMBO_FIN.BANCO.NOME) to NULL"},
        {"UPDATE NIMBO.PARAMETRO SET CHAVE = '' WHERE EMPRESA = 1",
         "ORA-01407: cannot update (NIMBO.PARAMETRO.CHAVE) to NULL"},
    };
    // Inserts answer with ORA-01400 and updates with ORA-01407, each naming the column. The last
    // row sets CHAVE to an empty text, which this dialect holds to be NULL, so it must fail in the
    // same way as NULL written out.
    for (const Null& c : nulls) {
        try {
            s->execute(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const DatabaseError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    // a declared text length: n characters fit, one more is refused on every path
    s->execute("INSERT INTO NIMBO.PARAMETRO (EMPRESA, CHAVE) VALUES (5, 'Ação de vinte letras')");
    // The text just accepted is twenty characters long but more than twenty bytes in UTF-8, so the
    // length counts characters. One exclamation mark more makes 21 and is refused. The rows try
    // INSERT, UPDATE, INSERT ... SELECT and a block.
    struct TooLong
    {
        const char* sql;
        const char* error;
    } longer[] = {
        {"INSERT INTO NIMBO.PARAMETRO (EMPRESA, CHAVE) VALUES (6, 'Ação de vinte letras!')",
         "ORA-12899: value too large for column \"NIMBO\".\"PARAMETRO\".\"CHAVE\" (maximum: 20)"},
        {"UPDATE NIMBO.PARAMETRO SET VALOR = CHAVE || '!' WHERE EMPRESA = 5", "ORA-12899"},
        {"INSERT INTO NIMBO.PARAMETRO (EMPRESA, CHAVE) SELECT 7, RPAD('x', 21, 'y') FROM DUAL", "ORA-12899"},
        {"BEGIN UPDATE NIMBO_FIN.BANCO SET NOME = RPAD('x', 41, 'y') WHERE CODIGO_BANCO = 1; END;",
         "value too large for column \"NIMBO_FIN\".\"BANCO\".\"NOME\" (maximum: 40)"},
    };
    // Looks for a fragment, where the two loops above compare the whole message: some of these
    // rows give only the code, and the block's row only the words after it.
    for (const TooLong& c : longer) {
        try {
            s->execute(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    // Takes away the row inserted for the length test. The one row then left is the first, which
    // shows that none of the refused inserts above had stored anything.
    s->execute("DELETE FROM NIMBO.PARAMETRO WHERE EMPRESA = 5");
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO.PARAMETRO")), "1");
    // A sub-query that gives three banks stands where one value belongs, in SET, in WHERE and in
    // VALUES. Writes have to report ORA-01427 as queries do, rather than take the first row.
    for (const char* sql :
         {"UPDATE NIMBO_FIN.TITULO_RECEBER SET HISTORICO = (SELECT NOME FROM NIMBO_FIN.BANCO)",
          "DELETE FROM NIMBO_FIN.TITULO_RECEBER WHERE CODIGO_BANCO = (SELECT CODIGO_BANCO FROM "
          "NIMBO_FIN.BANCO)",
          "INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ((SELECT NOME FROM NIMBO_FIN.BANCO))"}) {
        try {
            s->execute(sql);
            ADD_FAILURE() << sql;
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.code(), 1427) << e.what();
        }
    }
    // Tied to its title, the same kind of sub-query gives one row and passes. Title 2 has a NULL
    // bank, which is in no list, so the IN keeps title 1 alone and one row is written.
    EXPECT_EQ(
        s->execute("UPDATE NIMBO_FIN.TITULO_RECEBER T SET HISTORICO = (SELECT B.NOME FROM NIMBO_FIN.BANCO B "
                   "WHERE B.CODIGO_BANCO = T.CODIGO_BANCO) WHERE T.CODIGO_BANCO IN (SELECT CODIGO_BANCO "
                   "FROM NIMBO_FIN.BANCO)"),
        1);
    EXPECT_EQ(render(s->scalar(
                  "SELECT HISTORICO FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1")),
              "BANCO UM");
}

// Statements built to break the layer: each fails at once with an error of the server's kind, and
// runs nothing it was not asked to run.
TEST(DialectHostile, OneStatementPerCallAndLimitsInsteadOfCrashes)
{
    auto s = openFixture();
    auto repeat = [](const std::string& piece, int n) {
        std::string r;
        for (int i = 0; i < n; ++i)
            r += piece;
        return r;
    };
    // The first three put a DELETE behind a complete statement, so running either half would leave
    // a trace. The sequence starts at a number too large for 64 bits. Most of the rest nest or
    // chain one construct thousands of times, which would exhaust the stack of a reader that calls
    // itself once per level. The last is a LOOP with nothing in it.
    const std::string refused[] = {
        "CREATE TABLE NIMBO.X (A NUMBER); DELETE FROM NIMBO_FIN.BANCO",
        "CREATE TRIGGER NIMBO.TG AFTER INSERT ON \"NIMBO.LOG_TESTE\" BEGIN SELECT 1; END; DELETE FROM "
        "NIMBO_FIN.BANCO",
        "CREATE GLOBAL TEMPORARY TABLE NIMBO.T (A NUMBER) ON COMMIT PRESERVE ROWS; DELETE FROM "
        "NIMBO_FIN.BANCO",
        "CREATE SEQUENCE NIMBO.SQ START WITH 99999999999999999999",
        "SELECT " + repeat("(", 10000) + "1" + repeat(")", 10000) + " FROM DUAL",
        "SELECT " + repeat("NVL(", 10000) + "1" + repeat(", 0)", 10000) + " FROM DUAL",
        "SELECT 1 FROM DUAL WHERE 1 IN " + repeat("(SELECT 1 FROM DUAL WHERE 1 IN ", 5000) + "(1)" +
            repeat(")", 5000),
        "SELECT " + repeat("CASE WHEN 1 = 1 THEN ", 5000) + "1" + repeat(" END", 5000) + " FROM DUAL",
        "SELECT 1" + repeat(" / 1", 10000) + " FROM DUAL",
        "SELECT 1" + repeat("+1", 50000) + " FROM DUAL",
        "SELECT 1 FROM DUAL WHERE 'a' IN ('x'" + repeat(", 'x'", 30000) + ")",
        repeat("BEGIN ", 10000) + "NULL;" + repeat(" END;", 10000),
        "BEGIN LOOP END LOOP; END;",
    };
    for (const std::string& sql : refused) {
        // Cut to eighty characters, because several of these statements run past a hundred
        // thousand.
        SCOPED_TRACE(sql.substr(0, 80));
        EXPECT_THROW(s->execute(sql), DatabaseError);
    }
    // a sum of ones within the statement's size is refused from its first thousand operators,
    // before anything is built; a 10 MB one by its size, at once
    try {
        // 500,000 times "+1" and the 18 characters around it make 1,000,018 bytes. That still
        // passes the size limit, so it is the count of operators that has to refuse it. If the
        // size limit were lowered below this, the test would meet the other message.
        s->execute("SELECT 1" + repeat("+1", 500'000) + " FROM DUAL");
        ADD_FAILURE();
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 1000 operators in one expression"), std::string::npos)
            << e.what();
    }
    try {
        // Ten million bytes: the size is tested before the operators are counted, so the message
        // is the one about 1 MB, although this statement breaks both limits.
        s->execute("SELECT 1" + repeat("+1", 5'000'000) + " FROM DUAL");
        ADD_FAILURE();
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("a statement of more than 1 MB"), std::string::npos) << e.what();
    }
    // Several refused statements carried a DELETE of the banks; all three are still there.
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.BANCO")), "3");
    // The table created ahead of one of those DELETEs does not exist either: the text is refused
    // as a whole, not from its second statement on.
    EXPECT_THROW(s->scalar("SELECT COUNT(*) FROM NIMBO.X"), DatabaseError);
    // what stays inside the limits runs
    EXPECT_EQ(render(s->scalar("SELECT " + repeat("NVL(", 25) + "1" + repeat(", 0)", 25) + " FROM DUAL")),
              "1");
    // 'x' and 999 times 'y' make a list of 1000, the longest that Oracle takes. One more would be
    // ORA-01795.
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM DUAL WHERE 'x' IN ('x'" + repeat(", 'y'", 999) + ")")),
              "1");
    // Three operators 300 times are 900, below the limit of a thousand. Each group adds 1 - 2 + 1
    // = 0, so the result stays 1, and a lost operator would show.
    EXPECT_EQ(render(s->scalar("SELECT 1" + repeat(" + 1 - 2 + 1", 300) + " FROM DUAL")), "1");
    // a 400-character record of a bank file, built of 130 fields, and nestings as deep as the server's
    std::string record = "SELECT '0000000000'";
    for (int i = 0; i < 130; ++i)
        record += " || LPAD(" + std::to_string(i) + ", 3, '0')";
    // Ten zeros and 130 fields of three characters: 10 + 390 = 400. The numbers go up to 129, so
    // LPAD fills them and cuts none.
    EXPECT_EQ(render(s->scalar("SELECT LENGTH(X) FROM (" + record + " X FROM DUAL)")), "400");
    // 255 calls deep. The innermost value is NULL and 254 calls offer only NULL in its place, so
    // the 7 can come from the outermost alone. It arrives only if each level passes its NULL on.
    EXPECT_EQ(render(s->scalar("SELECT " + repeat("NVL(", 255) + "NULL" + repeat(", NULL)", 254) +
                               ", 7) FROM DUAL")),
              "7");
    // The same depth in plain brackets, where the refused statement above had ten thousand.
    EXPECT_EQ(render(s->scalar("SELECT " + repeat("(", 255) + "2" + repeat(")", 255) + " FROM DUAL")), "2");
    // Each condition is false, so the value has to come through all eighteen ELSE branches.
    EXPECT_EQ(render(s->scalar("SELECT " + repeat("CASE WHEN 1 = 2 THEN 0 ELSE ", 18) + "3" +
                               repeat(" END", 18) + " FROM DUAL")),
              "3");
    // A date stays a date through a chain of additions: 15/12 less 30 days, plus one, less one, is
    // 15/11. A date less a date is a number instead, so the second part is 0 + 2. Both kinds meet
    // in one expression without being mixed up.
    EXPECT_EQ(
        render(s->scalar(
            "SELECT TO_CHAR(SYSDATE - 30 + 1 - 1, 'DD/MM') || '-' || (SYSDATE - SYSDATE + 2) FROM DUAL")),
        "15/11-2");
}

// Statements of almost a megabyte, each a list or a chain a thousand times longer than a program
// writes, are refused as they are read: a child process runs them within 256 MB of address space
// (unless a sanitizer reserves its own) and must end by itself.
TEST(DialectHostile, AMegabyteListOrChainIsRefusedWithinBoundedMemory)
{
    auto repeat = [](const std::string& piece, int n) {
        std::string r;
        for (int i = 0; i < n; ++i)
            r += piece;
        return r;
    };
    struct Big
    {
        std::string sql;
        // The number the DatabaseError must carry: 1795 for a list that is too long, 1792 for too
        // many columns. The two chains of conditions are refused with an error whose code is 0.
        int code;
    };
    // The repeated parts come to 900,000 bytes in the first three, as 180,000 * 5, 300,000 * 3 and
    // 100,000 * 9, and to 800,000 in the last. All stay below the limit of 1 MB on purpose, so
    // that the reader has to stop them and not the test of their size.
    const std::vector<Big> cases = {
        {"SELECT COUNT(*) FROM DUAL WHERE 'x' IN ('x'" + repeat(", 'y'", 180000) + ")", 1795},
        {"SELECT 1" + repeat(", 1", 300000) + " FROM DUAL", 1792},
        {"SELECT COUNT(*) FROM DUAL WHERE 1 = 2" + repeat(" OR 1 = 2", 100000), 0},
        {"SELECT COUNT(*) FROM DUAL WHERE 1 = 1" + repeat(" AND 1 = 1", 80000), 0},
    };
    auto s = openFixture();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // 256 shifted by 20 bits is 256 MB in bytes. It is set as both the soft and the hard
        // limit. It applies to this child alone, so the test program itself goes on without a
        // limit.
        rlimit limit{rlim_t(256) << 20, rlim_t(256) << 20};
        setrlimit(RLIMIT_AS, &limit);
#endif
        alarm(120); // a guard against a hang, not a measure
        // Counts the statements that ran or failed in some other way. It travels to the parent as
        // the exit status, where the four cases at most fit easily.
        int failed = 0;
        for (const Big& b : cases) {
            try {
                s->query(b.sql);
                // Reached only when the query was opened without an error; no row has to be read
                // for that to count as a failure.
                ++failed;
            } catch (const DatabaseError& e) {
                if (e.code() != b.code) ++failed;
            } catch (...) {
                // An allocation refused under the limit ends up here as std::bad_alloc, so using
                // too much memory is a failure even where the program would survive it.
                ++failed;
            }
        }
        // _exit and not return: the child must not go on into the remaining tests, nor run the
        // destructors and exit handlers that belong to the parent.
        _exit(failed);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A crash or the alarm ends the child by a signal, and there is no exit status to read then.
    // ASSERT stops the test before the next line reads one.
    ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "statements ran or failed otherwise";
}

// Hostile statements are refused at once, by a clear error of ours.
TEST(DialectHostile, ANulByteAndAStatementBeyondOneMegabyteAreRefused)
{
    auto s = openFixture();
    const std::string nul("SELECT 'a\0b' FROM DUAL", 23);
    try {
        s->query(nul);
        ADD_FAILURE() << "a NUL byte passed";
    } catch (const DatabaseError& e) {
        // Offsets count from zero: SELECT, a blank, the quote and the letter a take 0 to 8, so the
        // NUL stands at 9. The message is compared whole, offset included.
        EXPECT_STREQ(e.what(), "ORA-00911: invalid character (a NUL byte at offset 9)");
    }
    // The literal's content alone is as long as the limit, so the text around it puts the
    // statement past it, whatever the limit is set to.
    std::string big = "SELECT 1 FROM DUAL WHERE 'x' = '" + std::string(kMaxStatementBytes, 'x') + "'";
    try {
        s->query(big);
        ADD_FAILURE() << "a statement of more than 1 MB passed";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("a statement of more than 1 MB"), std::string::npos) << e.what();
    }
    // execute with binds is another way in, and it must test the size as query does.
    Binds none;
    EXPECT_THROW(s->execute(big, none), DatabaseError);
}

// A temporary table's stored definition runs at every session's start: only one of ours runs.
TEST(DialectHostile, StoredTemporaryTableDefinitionsAreChecked)
{
    TempDbFile f("stored_ddl");
    {
        // Writes straight through the engine, since the dialect refuses statements on the server's
        // own tables. The stored definition is a DELETE, which a session that ran whatever it
        // found there would carry out.
        auto s = openTestSession(f.path);
        s->executeScript(kSchema);
        s->engine().exec("INSERT INTO \"SYS.TEMP_TABLES\" VALUES ('X', 'DELETE FROM \"NIMBO_FIN.BANCO\"')");
    }
    // Opening has to fail as a whole. The inner block above has closed the first session by now,
    // so this one reads the stored definition anew.
    EXPECT_THROW(openTestSession(f.path), DatabaseError);
}

// Two programs on one database file: a sequence never waits for the other's open transaction; a
// write waits for the other's write lock instead of failing.
// Two workstations on the shared server: a row that one locks is busy for the other at once with
// NOWAIT, other rows are free, and a writer that waits for the lock writes after the holder's
// commit, on the row as the holder left it.
// TABLE() of a pipelined routine on the shared server: each run reads the rows the routine gives
// then, typed as its values are (numbers sort as numbers), texts with quotes and NULLs whole; a bind
// argument is refused by name, as the columns' types are taken from the rows of its arguments.
TEST(DialectOnPostgreSqlPipelined, EachRunReadsTheRowsOfThatRun)
{
    if (pgFixture().empty()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    PgTestDatabase db(pgFixture());
    auto s = openTestSession(db.url);
    // Counts the calls and also shapes the rows, so that each result shows which call it came
    // from.
    int runs = 0;
    // Registers the routine under its name, with one parameter and three columns. No kinds are
    // declared for the columns, which is why the values returned below have to settle them.
    s->routines().addPipelined("NIMBO.PKG_TESTE.VEZES", {{"N"}}, {"VEZ", "TEXTO", "DATA"},
                               [&runs](Session&, const Args& a) {
                                   ++runs;
                                   // The count gives both the number, times ten, and the day in
                                   // December, so the second run cannot return the first run's
                                   // rows unnoticed. The text holds a double quote and a
                                   // backslash, which would break a row passed on without quoting.
                                   // The other row has NULL in two columns.
                                   return std::vector<std::vector<Value>>{
                                       {Value(std::int64_t(runs * 10)), Value("vez \"" + a[0].text() + "\\"),
                                        Value::date(daysFromCivil(2026, 12, runs, 10, 30, 0))},
                                       {Value(9), Value(), Value()}};
                               });
    // One text for both runs, so that a result or statement kept from the first would be the one
    // found for the second.
    const char* sql =
        "SELECT VEZ, TEXTO, DATA FROM TABLE(NIMBO.PKG_TESTE.VEZES('x')) WHERE VEZ > 0 ORDER BY VEZ";
    Rows first = rowsOf(*s->query(sql));
    ASSERT_EQ(first.size(), 2u);
    // 9 comes before the 10 or more of the other row only when the column sorts as a number; as
    // texts, "10" would come first.
    EXPECT_EQ(first[0], (std::vector<std::string>{"9", "NULL", "NULL"}));
    EXPECT_EQ(first[1][1], "vez \"x\\");
    // Taken after the first query instead of being assumed to be 1: the columns' kinds come from
    // the routine's rows, so a first run may call it more than once. From here on, one run must
    // mean one call.
    const int before = runs;
    Rows again = rowsOf(*s->query(sql));
    EXPECT_EQ(runs, before + 1);
    ASSERT_EQ(again.size(), 2u);
    // The value belongs to the call just made. The row stands second because the 9 sorts before
    // it.
    EXPECT_EQ(again[1][0], std::to_string(runs * 10));
    char day[64];
    std::snprintf(day, sizeof day, "D:%02d/12/2026 10:30:00", runs);
    // The day is the number of the call, in two digits as dates render. The time of day has to
    // arrive along with it.
    EXPECT_EQ(again[1][2], day);
    try {
        rowsOf(*s->query("SELECT N FROM TABLE(NIMBO.PKG_TESTE.NUMEROS(:n))", {{"N", Value(2)}}));
        ADD_FAILURE() << "a bind argument of TABLE() was taken";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("with a bind argument"), std::string::npos) << e.what();
    }
}

// A routine of this program called with a column on the shared server: as an item of the select
// list (with its alias, beside an ORDER BY of other columns) it is called for each row read; where
// PostgreSQL itself would need its value (a condition, an ORDER BY of it, DISTINCT) it is refused
// by name.
TEST(DialectOnPostgreSqlRowCalls, ARoutineOfAColumnIsCalledForEachRowRead)
{
    if (pgFixture().empty()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    PgTestDatabase db(pgFixture());
    auto s = openTestSession(db.url);
    auto cur =
        s->query("SELECT CODIGO_BANCO, NIMBO.PKG_TESTE.DOBRO(CODIGO_BANCO) DOBRO, NOME FROM NIMBO_FIN.BANCO "
                 "ORDER BY NOME DESC");
    // Sorted by name downwards, so the codes come as 3, 1, 2. Each doubled value has to stand
    // beside its own row, which values worked out in the order of the codes would not.
    EXPECT_EQ(rowsOf(*cur), (Rows{{"3", "6", "CAIXA"}, {"1", "2", "BANCO UM"}, {"2", "4", "BANCO DOIS"}}));
    ASSERT_EQ(cur->columns().size(), 3u);
    // The label is the alias from the query, although the server does not work out this column
    // itself.
    EXPECT_EQ(cur->columns()[1].name, "DOBRO");
    // a grid's rows, read through a server cursor
    EXPECT_EQ(rowsOf(*s->browse("SELECT NIMBO.PKG_TESTE.DOBRO(CODIGO_BANCO) FROM NIMBO_FIN.BANCO WHERE "
                                "CODIGO_BANCO > 1 GROUP BY CODIGO_BANCO ORDER BY CODIGO_BANCO")),
              (Rows{{"4"}, {"6"}}));
    for (const char* refused :
         {"SELECT NOME FROM NIMBO_FIN.BANCO WHERE NIMBO.PKG_TESTE.DOBRO(CODIGO_BANCO) = 4",
          "SELECT NIMBO.PKG_TESTE.DOBRO(CODIGO_BANCO) D FROM NIMBO_FIN.BANCO ORDER BY D",
          "SELECT DISTINCT NIMBO.PKG_TESTE.DOBRO(CODIGO_BANCO) FROM NIMBO_FIN.BANCO"}) {
        try {
            // The rows are read as well as the query opened, so a refusal that came only with the
            // first row would count too.
            rowsOf(*s->query(refused));
            ADD_FAILURE() << refused;
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("with an argument read from rows"), std::string::npos)
                << e.what();
        }
    }
}

TEST(DialectOnPostgreSqlTwoClients, RowLocksAreTheRowsAndNoUpdateIsLost)
{
    if (pgFixture().empty()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    PgTestDatabase db(pgFixture());
    auto a = openTestSession(db.url);
    auto b = openTestSession(db.url);
    // Both sessions use this one text and differ only in the code they bind, so what they clash
    // over is the row.
    const char* lock = "SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = :c FOR UPDATE NOWAIT";
    a->startTransaction();
    // From here until the commit below, bank 1 is held by the first session.
    EXPECT_EQ(render(a->scalar(lock, {{"C", Value(1)}})), "BANCO UM");
    try {
        b->scalar(lock, {{"C", Value(1)}});
        ADD_FAILURE() << "the second workstation took a locked row";
    } catch (const DatabaseError& e) {
        // The message has to begin with these words: position 0 is compared, not merely that they
        // are found.
        EXPECT_EQ(std::string(e.what()).find("ORA-00054: resource busy and acquire with NOWAIT specified"),
                  0u)
            << e.what();
    }
    // Another row of the same table can be locked at once, so the lock is on the row and not on
    // the table. This session has no transaction open, so bank 2 does not stay locked.
    EXPECT_EQ(render(b->scalar(lock, {{"C", Value(2)}})), "BANCO DOIS");
    // A plain read of the locked row neither waits nor fails.
    EXPECT_EQ(render(b->scalar("SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 1")), "BANCO UM");

    // Set by the other thread once its UPDATE has returned; atomic, because this thread reads it
    // while that one runs.
    std::atomic<bool> written{false};
    // The UPDATE stays blocked until the first session commits, so it needs a thread of its own.
    // Between here and join, session b belongs to that thread and must not be used by this one.
    std::thread other([&] {
        b->execute("UPDATE NIMBO_FIN.BANCO SET NOME = NOME || ' B' WHERE CODIGO_BANCO = 1");
        written = true;
    });
    // Asks the server whether a session is blocked, instead of sleeping. Only when the other is
    // known to wait does `written` being false mean anything; otherwise its thread might simply
    // not have started.
    ASSERT_TRUE(dbtest::waitForABlockedSession(db.url)) << "the second workstation did not wait for the row";
    EXPECT_FALSE(written) << "the second workstation wrote a row locked by the first";
    // The holder's own write passes through its lock. The waiting UPDATE gets the row only after
    // the commit that follows.
    a->execute("UPDATE NIMBO_FIN.BANCO SET NOME = NOME || ' A' WHERE CODIGO_BANCO = 1");
    a->commit();
    other.join();
    // ' A' was added first and ' B' after it. Had the waiting UPDATE joined its letter to the name
    // as it stood before the wait, the A would be lost.
    EXPECT_EQ(render(a->scalar("SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 1")), "BANCO UM A B");
}

// A failing statement inside a transaction undoes only itself, and a block's failure only the
// block, on the shared server as on the embedded engine.
TEST(DialectOnPostgreSqlTwoClients, ATransactionOutlivesAFailingStatement)
{
    if (pgFixture().empty()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    PgTestDatabase db(pgFixture());
    auto s = openTestSession(db.url);
    auto other = openTestSession(db.url);
    s->startTransaction();
    s->execute("INSERT INTO NIMBO_FIN.BANCO VALUES (4, 'QUATRO')");
    // The same key twice. Left to itself, PostgreSQL would mark the whole transaction as failed
    // here, and the commit below would keep nothing.
    EXPECT_THROW(s->execute("INSERT INTO NIMBO_FIN.BANCO VALUES (4, 'DE NOVO')"), DatabaseError);
    // Bank 5 goes in before the repeated bank 1 fails, so the block has something to undo that the
    // transaction around it must not lose.
    EXPECT_THROW(s->execute("BEGIN INSERT INTO NIMBO_FIN.BANCO VALUES (5, 'CINCO'); "
                            "INSERT INTO NIMBO_FIN.BANCO VALUES (1, 'REPETIDO'); END;"),
                 DatabaseError);
    // Nothing is committed yet, so the second session still counts the fixture's three banks.
    EXPECT_EQ(render(other->scalar("SELECT COUNT(*) FROM NIMBO_FIN.BANCO")), "3");
    s->commit();
    // Of the codes from 4 up, only bank 4 is kept. A 2 would mean that the failed block had left
    // its bank 5.
    EXPECT_EQ(render(other->scalar("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO >= 4")), "1");
    // Both sessions draw from one sequence: 10 here, then 11 for the other session on the next
    // line.
    EXPECT_EQ(render(other->scalar("SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL")), "10");
    EXPECT_EQ(render(s->scalar("SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL")), "11");
}

TEST(DialectTwoPrograms, NextvalNeverWaitsAndReadForUpdateWaitsForTheOtherProgram)
{
    TempDbFile f("two_programs");
    auto a = openTestSession(f.path);
    a->executeScript(kSchema);
    a->executeScript("CREATE TABLE NIMBO.CONTADOR (N NUMBER);\nINSERT INTO NIMBO.CONTADOR VALUES (0);\n");
    auto b = openTestSession(f.path);

    // NEXTVAL, in SQL and through the session, while the other program holds a write it does not
    // end: a wait could only end in ORA-00054
    a->startTransaction();
    // Outside its own transaction b could not write now. The three draws below have to get through
    // all the same.
    a->execute("INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('a')");
    EXPECT_EQ(b->scalar("SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL").integer(), 10);
    // Continues where the SQL draw left off: nextValue and NEXTVAL read one counter, and the 12
    // that a gets next shows that it is shared between sessions too.
    EXPECT_EQ(b->nextValue("NIMBO_FIN.SQ_TITULO_RECEBER"), 11);
    EXPECT_EQ(a->nextValue("NIMBO_FIN.SQ_TITULO_RECEBER"), 12);
    a->rollback();
    // CURRVAL is the last value this session drew, not the sequence's last. b drew 11, and the 12
    // drawn since by a does not change that. A value drawn through nextValue counts as well.
    EXPECT_EQ(render(b->scalar("SELECT NIMBO_FIN.SQ_TITULO_RECEBER.CURRVAL FROM DUAL")), "11");

    // a value taken in a transaction that was rolled back is not given again, to anyone
    a->startTransaction();
    EXPECT_EQ(a->scalar("SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL").integer(), 13);
    a->rollback();
    EXPECT_EQ(b->scalar("SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL").integer(), 14);

    // read-then-update numbering in transactions: the second program waits, then succeeds
    auto number = [](Session& s) {
        // Twenty turns in each of two programs: the counter ends at 40 only if no turn wrote over
        // another's.
        for (int i = 0; i < 20; ++i) {
            s.startTransaction();
            // FOR UPDATE takes the lock before the number is read. With a plain SELECT both
            // programs could read the same n and both store n + 1.
            std::int64_t n = s.scalar("SELECT N FROM NIMBO.CONTADOR FOR UPDATE").integer();
            Binds v{{"N", Value(n + 1)}};
            s.execute("UPDATE NIMBO.CONTADOR SET N = :N", v);
            s.commit();
        }
    };
    std::thread first([&] { number(*a); });
    // This thread plays the second program, at the same time as the thread above. Waiting for the
    // lock must be enough: an ORA-00054 from one of its turns would be an exception here.
    EXPECT_NO_THROW(number(*b));
    first.join();
    EXPECT_EQ(render(a->scalar("SELECT N FROM NIMBO.CONTADOR")), "40");
}

// A write waits for another program's write as long as the session's setting says, then answers
// ORA-00054 naming the wait; a setting outside 0 to 3600 seconds opens no session.
TEST(DialectTwoPrograms, AWriteWaitsAsLongAsTheSettingThenNamesTheWait)
{
    TempDbFile f("lock_wait");
    auto a = openTestSession(f.path);
    a->executeScript("CREATE TABLE NIMBO.CONTADOR (N NUMBER);\nINSERT INTO NIMBO.CONTADOR VALUES (1);\n");
    SessionOptions o;
    o.path = f.path;
    // One second keeps the test short. The last line of the test checks what a session gets when
    // nothing is set.
    o.lockWaitSeconds = 1;
    auto b = Session::open(o);
    a->startTransaction();
    // Takes the write lock and keeps it: the commit comes only after the other session's wait has
    // run out.
    a->execute("UPDATE NIMBO.CONTADOR SET N = 2");
    try {
        b->execute("UPDATE NIMBO.CONTADOR SET N = 3");
        ADD_FAILURE() << "the write went through another program's open write";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), 54) << e.what();
        // the seconds as waited: more than the setting where the machine is slow to wake the waiter
        EXPECT_TRUE(std::regex_search(
            std::string(e.what()), std::regex(": waited [1-9][0-9]* s while another workstation's save held "
                                              "the database")))
            << e.what();
    }
    a->commit();
    // The same write goes through once the lock is free, so a wait that ended in an error leaves
    // the session usable. The 3 then stands over the first program's 2.
    b->execute("UPDATE NIMBO.CONTADOR SET N = 3");
    EXPECT_EQ(render(a->scalar("SELECT N FROM NIMBO.CONTADOR")), "3");

    // The nearest values outside 0 to 3600. They are refused when the session is opened, not at
    // the first write that has to wait.
    for (int wrong : {-1, 3601}) {
        o.lockWaitSeconds = wrong;
        EXPECT_THROW(Session::open(o), DatabaseError) << wrong;
    }
    EXPECT_EQ(SessionOptions{}.lockWaitSeconds, 60);
}

// A writer behind a line of other programs' saves, none of which holds the database for as long
// as the writer waits, is told so: the database changed while it waited. Five programs save again
// and again, each holding the lock 400 ms: the writer, waiting 1 s, has at least three ahead of it.
TEST(DialectTwoPrograms, AWriteKeptOutBySavesOneAfterAnotherSaysSo)
{
    TempDbFile f("lock_stream");
    // The session lives only until the end of this statement, so it is closed before the other
    // programs open theirs.
    openTestSession(f.path)->executeScript("CREATE TABLE NIMBO.CONTADOR (N NUMBER);\n"
                                           "INSERT INTO NIMBO.CONTADOR VALUES (1);\n");
    std::atomic<bool> stop{false};
    // Completed saves of all the threads together, used below to tell when the line of savers is
    // moving.
    std::atomic<int> saved{0};
    std::vector<std::thread> savers;
    for (int i = 0; i < 5; ++i)
        savers.emplace_back([&] {
            // A session for each thread, because the lock is between sessions: with one shared
            // session there would be no line to wait in.
            auto w = openTestSession(f.path);
            while (!stop) {
                w->startTransaction();
                w->execute("UPDATE NIMBO.CONTADOR SET N = N + 1");
                // The transaction is open and has written, so the lock is held through this sleep.
                // 400 ms is less than the writer's wait of 1 s, which keeps each single save
                // shorter than the wait.
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                w->commit();
                ++saved;
            }
        });
    // Five saves done, by whichever threads, before the writer joins the line. It then meets a
    // database that is already changing hands.
    while (saved < 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    SessionOptions o;
    o.path = f.path;
    o.lockWaitSeconds = 1;
    auto b = Session::open(o);
    std::string error;
    try {
        // Needs no failure of its own if the write goes through: `error` then stays empty and does
        // not match the pattern below.
        b->execute("UPDATE NIMBO.CONTADOR SET N = 0");
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), 54) << e.what();
        error = e.what();
    }
    // The threads use `stop`, `saved` and the file by reference, so they are stopped and joined
    // before the result is judged and before those go out of scope.
    stop = true;
    for (auto& t : savers)
        t.join();
    // The wording must be that of the line of saves. One program holding the database for the
    // whole wait is told differently, as the test before this one has it.
    EXPECT_TRUE(
        std::regex_search(error, std::regex(": waited [1-9][0-9]* s behind other workstations' saves, "
                                            "one after another")))
        << error;
}

// FOR UPDATE NOWAIT while another process holds a write open: ORA-00054 at once, where a plain read
// goes on; once the other process ends its transaction the row comes.
TEST(DialectTwoPrograms, ForUpdateNowaitIsBusyWhileAnotherProcessWrites)
{
    TempDbFile f("nowait");
    {
        auto s = openTestSession(f.path);
        s->executeScript(kSchema);
        s->executeScript("CREATE TABLE NIMBO.CONTADOR (N NUMBER);\nINSERT INTO NIMBO.CONTADOR VALUES (7);\n");
    }
    // Two pipes keep the processes in step: by `ready` the child says that its write is open, and
    // by `done` the parent lets it go. No step depends on timing.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    // The session that made the tables was closed by the inner block, so at this point none is
    // open, and each process opens its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char c = 0;
        auto holder = openTestSession(f.path);
        holder->startTransaction();
        holder->execute("UPDATE NIMBO.CONTADOR SET N = 8");
        (void)!write(ready[1], "r", 1);
        (void)!read(done[0], &c, 1);
        // The 8 is undone and was never visible to others, so both reads in the parent expect 7.
        holder->rollback();
        // Ends the child at once, so that it does not go on with the parent's part of the test.
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has written, so the lock is known to be held when NOWAIT is tried.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    auto s = openTestSession(f.path);
    try {
        // Opening the query must already raise the error: no row is asked for.
        s->query("SELECT N FROM NIMBO.CONTADOR FOR UPDATE NOWAIT");
        ADD_FAILURE() << "the row came while another process held the lock";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), 54) << e.what();
    }
    // A plain read goes past the lock and gives the last committed value, not the 8 still pending.
    EXPECT_EQ(render(s->scalar("SELECT N FROM NIMBO.CONTADOR")), "7");
    ASSERT_EQ(write(done[1], "d", 1), 1);
    int status = 0;
    // Waits for the child's end, and so for its rollback. Only then can the NOWAIT read below be
    // expected to get the row.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(render(s->scalar("SELECT N FROM NIMBO.CONTADOR FOR UPDATE NOWAIT")), "7");
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        close(fd);
}

// A transaction that only reads holds no lock: another process writes and commits at once, each
// later read sees what it committed, and the transaction then writes and commits. Its first FOR
// UPDATE takes the lock, which the other process's write then waits for.
TEST(DialectTwoPrograms, AReadOnlyTransactionDoesNotHoldWritersBack)
{
    TempDbFile f("reader");
    {
        auto s = openTestSession(f.path);
        s->executeScript("CREATE TABLE NIMBO.CONTADOR (N NUMBER);\nINSERT INTO NIMBO.CONTADOR VALUES (1);\n");
    }
    // the other process's write, waiting 1 s at most: its exit status tells whether it went through
    auto otherProgramWrites = [&](int n) {
        pid_t child = fork();
        if (child == 0) {
            SessionOptions o;
            o.path = f.path;
            // Keeps a refused write to one second; with the default of 60 the two refusals below
            // would take two minutes.
            o.lockWaitSeconds = 1;
            try {
                auto b = Session::open(o);
                b->execute("UPDATE NIMBO.CONTADOR SET N = " + std::to_string(n));
            } catch (const DatabaseError&) {
                _exit(1);
            }
            _exit(0);
        }
        int status = -1;
        waitpid(child, &status, 0);
        // 0 says that the write went through, 1 that it was refused, and -1 that the child did not
        // end by itself, which none of the checks below accept.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    auto a = openTestSession(f.path);
    a->startTransaction();
    EXPECT_EQ(render(a->scalar("SELECT N FROM NIMBO.CONTADOR")), "1");
    // The write gets through at once although the transaction here is open and has already read
    // the table.
    EXPECT_EQ(otherProgramWrites(2), 0);
    // 2 and no longer 1: in a transaction that has only read, each statement sees what was
    // committed before it.
    EXPECT_EQ(render(a->scalar("SELECT N FROM NIMBO.CONTADOR")), "2");
    // The transaction's first write comes after another program's commit and builds on it: 2 + 10
    // = 12. Going by its earlier read it would have stored 11.
    a->execute("UPDATE NIMBO.CONTADOR SET N = N + 10");
    a->commit();
    EXPECT_EQ(render(a->scalar("SELECT N FROM NIMBO.CONTADOR")), "12");

    // a block that reads, in a transaction, holds nothing either
    a->startTransaction();
    Binds out;
    out.out("N");
    a->execute("BEGIN SELECT N INTO :N FROM NIMBO.CONTADOR; END;", out);
    EXPECT_EQ(render(out["N"]), "12");
    // Goes through, so the block above took no lock for reading, although a block can also write.
    EXPECT_EQ(otherProgramWrites(3), 0);
    a->rollback();

    // FOR UPDATE locks until the end of the transaction
    a->startTransaction();
    // The 3 is the other program's last write. From this read on the lock is held, though nothing
    // has been written yet.
    EXPECT_EQ(render(a->scalar("SELECT N FROM NIMBO.CONTADOR FOR UPDATE")), "3");
    EXPECT_EQ(otherProgramWrites(4), 1);
    a->execute("UPDATE NIMBO.CONTADOR SET N = N + 1");
    a->commit();
    // Accepted again, because the commit has released the lock. It replaces the 3 + 1 = 4 just
    // committed, so the next read gives 5.
    EXPECT_EQ(otherProgramWrites(5), 0);
    EXPECT_EQ(render(a->scalar("SELECT N FROM NIMBO.CONTADOR")), "5");

    // and the first write of a transaction locks as well, until the rollback undoes it
    a->startTransaction();
    a->execute("UPDATE NIMBO.CONTADOR SET N = 6");
    // Refused while the 6 is pending. As the rollback takes the 6 away and the 7 was never stored,
    // 5 is left.
    EXPECT_EQ(otherProgramWrites(7), 1);
    a->rollback();
    EXPECT_EQ(render(a->scalar("SELECT N FROM NIMBO.CONTADOR")), "5");
}

// A cursor left partly read (a grid that reads as it scrolls) while another program commits: the
// transaction's first write still takes the lock, and the cursor gives the rest of its rows as it
// would have, none that the write added.
TEST(DialectTwoPrograms, APartlyReadCursorDoesNotFailTheFirstWriteAfterAnotherCommit)
{
    TempDbFile f("grid");
    {
        auto s = openTestSession(f.path);
        std::string script = "CREATE TABLE NIMBO.ITEM (N NUMBER);\n";
        for (int i = 1; i <= 100; ++i)
            script += "INSERT INTO NIMBO.ITEM VALUES (" + std::to_string(i) + ");\n";
        s->executeScript(script);
    }
    auto a = openTestSession(f.path);
    a->startTransaction();
    // Will be read one row, then left standing through two writes.
    auto grid = a->query("SELECT N FROM NIMBO.ITEM ORDER BY N");
    // Opened here but not read until after both writes, which is a different state from a cursor
    // that already stands on a row.
    auto waiting = a->query("SELECT COUNT(*) FROM NIMBO.ITEM");
    ASSERT_TRUE(grid->next());
    EXPECT_EQ(render(grid->value(0)), "1");

    pid_t child = fork();
    if (child == 0) {
        try {
            auto b = openTestSession(f.path);
            // Commits a row from another process, so that what the cursors here have read from is
            // no longer the latest state.
            b->execute("INSERT INTO NIMBO.ITEM VALUES (1000)");
        } catch (const DatabaseError&) {
            _exit(1);
        }
        _exit(0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The transaction's first write, with two cursors still open from before the other commit.
    // Neither the lock nor the insert may fail because of them.
    EXPECT_NO_THROW(a->execute("INSERT INTO NIMBO.ITEM VALUES (2000)"));
    EXPECT_NO_THROW(a->commit());
    // the row it stood on, then the 99 others, as read before the write
    EXPECT_EQ(render(grid->value(0)), "1");
    std::vector<std::string> rest;
    while (grid->next())
        rest.push_back(render(grid->value(0)));
    // 100 rows less the one read. 1000 and 2000 would both sort after 100, so the check of the
    // last value shows that neither slipped in.
    ASSERT_EQ(rest.size(), 99u);
    EXPECT_EQ(rest.front(), "2");
    EXPECT_EQ(rest.back(), "100");
    EXPECT_FALSE(grid->next());
    // opened, not yet read: what was committed before the write, the other program's row included
    ASSERT_TRUE(waiting->next());
    // 100 rows and the other program's one: the count was not read before that commit, so it
    // includes it, but it leaves out the 2000 that this transaction wrote itself.
    EXPECT_EQ(render(waiting->value(0)), "101");
    // The other ways of reading a value must agree with value(), also on a cursor that lived
    // through a write.
    EXPECT_EQ(waiting->asInteger(0), 101);
    EXPECT_FALSE(waiting->isNull(0));
    EXPECT_FALSE(waiting->next());
    // A new query sees both added rows: 100 + 2.
    EXPECT_EQ(render(a->scalar("SELECT COUNT(*) FROM NIMBO.ITEM")), "102");
}

// Two processes draw 10,000 values each, through the session and through SQL, of a sequence drawn
// one by one and one drawn in blocks, while a third holds a write transaction open: no value twice, and no
// draw waits for the third (a wait would end in ORA-00054 and a child's failure).
TEST(DialectTwoPrograms, TwoProcessesDrawEachValueOnceWhileAThirdHoldsAWrite)
{
    TempDbFile f("draws");
    {
        auto s = openTestSession(f.path);
        s->executeScript(kSchema);
        s->execute("CREATE SEQUENCE NIMBO.SQ_BLOCO CACHE 5"); // drawn in blocks, the other one by one
    }
    constexpr int kDraws = 10000;
    // A starting signal for both children at once. Nothing is ever written to it: read() returns 0
    // when the last write end is closed, which is why each child closes its own copy first.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    std::vector<std::string> outputs;
    for (int child = 0; child < 2; ++child) {
        // Added before the fork, so in each child the last entry is its own file. The parent reads
        // both files by the same list.
        outputs.push_back(f.path + ".draws" + std::to_string(child));
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(go[1]);
            char c;
            // Waits for the parent to close the pipe. A result other than end of file becomes code
            // 2, so a false start is not taken for a good run.
            int code = ::read(go[0], &c, 1) == 0 ? 0 : 2; // the third program is writing
            try {
                auto s = openTestSession(f.path);
                std::FILE* out = std::fopen(outputs.back().c_str(), "w");
                for (int i = 0; i < kDraws && out; ++i) {
                    // i mod 4 covers the four ways of drawing: 0 and 1 use the first sequence, 2
                    // and 3 the one in blocks. The even ones go through SQL and the odd ones
                    // through the session.
                    const std::string seq = i % 4 < 2 ? "NIMBO_FIN.SQ_TITULO_RECEBER" : "NIMBO.SQ_BLOCO";
                    std::int64_t v = i % 2 ? s->nextValue(seq)
                                           : s->scalar("SELECT " + seq + ".NEXTVAL FROM DUAL").integer();
                    // The first number says which sequence it was, 1 for the titles' and 0 for the
                    // one in blocks, since the same value from two sequences is no repetition.
                    std::fprintf(out, "%d %lld\n", i % 4 < 2, static_cast<long long>(v));
                }
                // fclose also reports lines that could not be written at the end. Code 3 keeps a
                // trouble with the file apart from a failed draw, which is code 1.
                if (!out || std::fclose(out) != 0) code = 3;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "child %d: %s\n", child, e.what());
                code = 1;
            }
            ::_exit(code);
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    auto third = openTestSession(f.path);
    third->startTransaction();
    // The write has to be open before the pipe is closed below, so that all 20,000 draws take
    // place while the lock is held.
    third->execute("INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('aberta')");
    ::close(go[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A draw that waited for the open write would have failed with ORA-00054 and shown here as
        // status code 1.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    // Ends only after both children have, so the lock was there for the whole of their run.
    third->commit();
    std::set<std::pair<int, long long>> seen;
    std::size_t drawn = 0;
    for (const auto& name : outputs) {
        std::FILE* in = std::fopen(name.c_str(), "r");
        ASSERT_NE(in, nullptr);
        int one = 0;
        long long v;
        // Stops at the first line that does not read as two numbers. A file cut short is then
        // noticed by the count below.
        while (std::fscanf(in, "%d %lld", &one, &v) == 2) {
            ++drawn;
            seen.insert({one, v});
        }
        std::fclose(in);
        std::remove(name.c_str());
    }
    EXPECT_EQ(drawn, std::size_t(2 * kDraws));
    // A pair that is already in the set is not added, so the set is smaller than the count as soon
    // as one value was given twice.
    EXPECT_EQ(seen.size(), drawn) << "values given twice";
}

// The values live in a file beside the data's; the data's file records, with each commit, what was
// drawn, so that a copy of it alone goes on past them, and a sequence made anew starts anew.
TEST(DialectTwoPrograms, SequenceValuesSurviveACopyOfTheDataFileAlone)
{
    TempDbFile f("sequence_copy");
    // Removes the file with the sequences' values and the two files that SQLite keeps beside it,
    // so that what is left is like a copy of the data file alone.
    auto removeValuesFile = [&] {
        for (const char* companion : {"-sequences", "-sequences-wal", "-sequences-shm"})
            std::remove((f.path + companion).c_str());
    };
    {
        auto s = openTestSession(f.path);
        s->executeScript(kSchema);
        EXPECT_EQ(s->nextValue("NIMBO_FIN.SQ_TITULO_RECEBER"), 10); // drawn outside a transaction
        // Draws 11 in a statement that commits. With that commit the data file learns how far the
        // sequence has gone, the 10 drawn before it included.
        s->execute("INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES (NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL)");
    }
    removeValuesFile();
    {
        auto s = openTestSession(f.path);
        EXPECT_EQ(render(s->scalar("SELECT TEXTO FROM NIMBO.LOG_TESTE")), "11");
        // Goes on after 11, although the file with the values is gone. Starting at 10 again would
        // give out values that are already stored in rows.
        EXPECT_EQ(s->nextValue("NIMBO_FIN.SQ_TITULO_RECEBER"), 12);
        s->execute("DROP SEQUENCE NIMBO_FIN.SQ_TITULO_RECEBER");
        s->execute("CREATE SEQUENCE NIMBO_FIN.SQ_TITULO_RECEBER START WITH 5");
        // A sequence dropped and made again takes its START WITH, and not the 12 recorded for the
        // old one of the same name.
        EXPECT_EQ(s->nextValue("NIMBO_FIN.SQ_TITULO_RECEBER"), 5);
    }
    // a values file left behind by an earlier database of the same path
    std::remove(f.path.c_str());
    // The data file goes with its companions, while the file with the sequence values stays on
    // purpose: it now belongs to a database that no longer exists.
    std::remove((f.path + "-wal").c_str());
    std::remove((f.path + "-shm").c_str());
    auto s = openTestSession(f.path);
    s->executeScript(kSchema);
    // The new database starts from its own schema's 10. The values left beside it must be
    // recognised as another database's.
    EXPECT_EQ(s->nextValue("NIMBO_FIN.SQ_TITULO_RECEBER"), 10);
    EXPECT_THROW(s->nextValue("NIMBO_FIN.SQ_NENHUMA"), DatabaseError);
}

// A read whose snapshot went stale before it could write reports the conflict as the server does.
TEST(DialectTwoPrograms, AStaleSnapshotIsASerialisationFailure)
{
    TempDbFile f("stale_snapshot");
    auto a = openTestSession(f.path);
    a->executeScript(kSchema);
    auto b = openTestSession(f.path);
    // One row is read and the cursor stays open, so this session goes on seeing the database as it
    // was before the write that follows.
    auto reading = b->query("SELECT CODIGO_BANCO FROM NIMBO_FIN.BANCO");
    ASSERT_TRUE(reading->next());
    // Commits by itself, as no transaction is open, and so leaves the other session's view behind
    // the present state.
    a->execute("UPDATE NIMBO_FIN.BANCO SET NOME = 'NOVO' WHERE CODIGO_BANCO = 1");
    try {
        b->execute("UPDATE NIMBO_FIN.BANCO SET NOME = 'OUTRO' WHERE CODIGO_BANCO = 2");
        ADD_FAILURE() << "the stale write went through";
    } catch (const DatabaseError& e) {
        // Either answer will do: 8177 says that access cannot be serialised, 54 that the resource
        // is busy. What must not happen is a write on top of a state the session has not seen.
        EXPECT_TRUE(e.code() == 8177 || e.code() == 54) << e.what();
    }
}

TEST(DialectDdl, DdlCommitsTheOpenTransactionFirst)
{
    auto s = openFixture();
    s->startTransaction();
    s->execute("INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (7, 'SETE')");
    // Commits bank 7 before it creates the table. The session stays in a transaction, as the next
    // line checks, so bank 8 can still be rolled back.
    s->execute("CREATE TABLE NIMBO.OUTRA (X NUMBER)");
    EXPECT_TRUE(s->inTransaction());
    s->execute("INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (8, 'OITO')");
    s->rollback();
    // Of 7 and 8 only 7 is left: it was committed by the DDL, and 8 came after it.
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO IN (7, 8)")), "1");
}

// A text column widened by MODIFY takes the longer values at once and keeps its rows and the other
// columns' limits; shrinking below a stored value, or any change but a text length, is refused.
void modifyChangesATextColumnsLength(Session& s)
{
    // Runs a statement that must fail and looks for a fragment in its message: a code, or for
    // changes not supported the word MODIFY.
    auto refused = [&s](const char* sql, const char* code) {
        try {
            s.execute(sql);
            ADD_FAILURE() << sql << " went through";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(code), std::string::npos) << sql << ": " << e.what();
        }
    };
    // EXTRA comes from ALTER TABLE ... ADD and the other columns from CREATE TABLE, so MODIFY has
    // to cope with columns declared in both ways.
    s.executeScript("CREATE TABLE NIMBO.MODAL (ID NUMBER PRIMARY KEY, COD VARCHAR2(2), OBS VARCHAR2(4));\n"
                    "ALTER TABLE NIMBO.MODAL ADD (EXTRA VARCHAR2(2));\n"
                    "INSERT INTO NIMBO.MODAL VALUES (1, '01', 'x', 'ab');\n");
    refused("INSERT INTO NIMBO.MODAL (ID, COD) VALUES (2, 'DOC')", "ORA-12899");
    // Two columns in one MODIFY, the added one among them, and one length given in BYTE.
    s.execute("ALTER TABLE NIMBO.MODAL MODIFY (COD VARCHAR2(3), EXTRA VARCHAR2(3 BYTE))");
    s.execute("INSERT INTO NIMBO.MODAL VALUES (2, 'DOC', 'y', 'TED')");
    // The new limit is in force at once: DOC was taken, and DOCS, with four characters, is
    // refused.
    refused("INSERT INTO NIMBO.MODAL (ID, COD) VALUES (3, 'DOCS')", "ORA-12899");
    // OBS was not named in the MODIFY, so it still holds no more than four characters, and 'longo'
    // has five.
    refused("INSERT INTO NIMBO.MODAL (ID, OBS) VALUES (3, 'longo')", "ORA-12899");
    EXPECT_EQ(rowsOf(*s.query("SELECT ID, COD, OBS, EXTRA FROM NIMBO.MODAL ORDER BY ID")),
              (Rows{{"1", "01", "x", "ab"}, {"2", "DOC", "y", "TED"}}));

    // Row 2 holds DOC, so the column cannot go back to two characters. A refused change has to
    // leave the rows as they are.
    refused("ALTER TABLE NIMBO.MODAL MODIFY COD VARCHAR2(2)", "ORA-01441");
    // Shrinking is allowed when all stored values fit, and x and y take one character each. The
    // next line shows that the smaller limit is then enforced.
    s.execute("ALTER TABLE NIMBO.MODAL MODIFY OBS VARCHAR2(1)");
    refused("UPDATE NIMBO.MODAL SET OBS = 'zz' WHERE ID = 1", "ORA-12899");
    refused("ALTER TABLE NIMBO.MODAL MODIFY (OBS NUMBER)", "MODIFY");
    refused("ALTER TABLE NIMBO.MODAL MODIFY (OBS VARCHAR2(5) NOT NULL)", "MODIFY");
    refused("ALTER TABLE NIMBO.MODAL MODIFY (NADA VARCHAR2(5))", "ORA-00904");
    // Looks the row up by the widened column's value, after all the changes made and refused.
    EXPECT_EQ(render(s.scalar("SELECT COUNT(*) FROM NIMBO.MODAL WHERE COD = 'DOC'")), "1");
}

TEST(DialectDdl, ModifyChangesATextColumnsLength)
{
    auto s = openFixture();
    modifyChangesATextColumnsLength(*s);
}

TEST(DialectDdlOnPostgreSql, ModifyChangesATextColumnsLength)
{
    if (pgFixture().empty()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    PgTestDatabase db(pgFixture());
    auto s = openTestSession(db.url);
    // The same function as on the fixture, so both engines are held to one set of checks.
    modifyChangesATextColumnsLength(*s);
}

TEST(DialectDdl, SequencesStartIncrementAndLimit)
{
    auto s = openFixture();
    // Gives 5 and then 10. The next value would be 15, above the limit, so the third draw is an
    // error and does not start over. The small letters in the first draw show that the name is
    // found in any case.
    s->execute("CREATE SEQUENCE NIMBO.SQ_PASSO START WITH 5 INCREMENT BY 5 MAXVALUE 10");
    EXPECT_EQ(s->nextValue("nimbo.sq_passo"), 5);
    EXPECT_EQ(s->nextValue("NIMBO.SQ_PASSO"), 10);
    EXPECT_THROW(s->nextValue("NIMBO.SQ_PASSO"), DatabaseError);
    // The name is still taken although the sequence has no values left. Only DROP frees it.
    EXPECT_THROW(s->execute("CREATE SEQUENCE NIMBO.SQ_PASSO"), DatabaseError);
    s->execute("DROP SEQUENCE NIMBO.SQ_PASSO");
    EXPECT_THROW(s->nextValue("NIMBO.SQ_PASSO"), DatabaseError);

    // a value taken in a transaction that is rolled back is not given again
    s->execute("CREATE SEQUENCE NIMBO.SQ_PASSO");
    EXPECT_EQ(s->nextValue("NIMBO.SQ_PASSO"), 1);
    s->startTransaction();
    // Drawn in the transaction that is rolled back next. The following draw gives 3, which leaves
    // a gap rather than giving out a number twice.
    EXPECT_EQ(s->nextValue("NIMBO.SQ_PASSO"), 2);
    s->rollback();
    EXPECT_EQ(s->nextValue("NIMBO.SQ_PASSO"), 3);
    s->execute("DROP SEQUENCE NIMBO.SQ_PASSO"); // a sequence made again starts again
    s->execute("CREATE SEQUENCE NIMBO.SQ_PASSO");
    EXPECT_EQ(s->nextValue("NIMBO.SQ_PASSO"), 1);
}

TEST(DialectSessions, TemporaryTableRowsBelongToTheirSession)
{
    TempDbFile f("temp_rows");
    auto a = openTestSession(f.path);
    a->execute(
        "CREATE GLOBAL TEMPORARY TABLE NIMBO.CHAVES (NUMERO NUMBER, CHAVE NUMBER) ON COMMIT PRESERVE ROWS");
    a->execute("INSERT INTO NIMBO.CHAVES VALUES (1, 100)");
    // Opened after the table was created and never told of it: the definition is the database's,
    // and only the rows are each session's own.
    auto b = openTestSession(f.path);
    b->execute("INSERT INTO NIMBO.CHAVES VALUES (1, 200)");
    EXPECT_EQ(render(a->scalar("SELECT SUM(CHAVE) FROM NIMBO.CHAVES")), "100");
    // Both sessions stored a row under the same number, and each sum is its own: 300 would mean
    // that the rows were shared.
    EXPECT_EQ(render(b->scalar("SELECT SUM(CHAVE) FROM NIMBO.CHAVES")), "200");
}

TEST(DialectSessions, StatementsOutsideATransactionCommitEachOnItsOwn)
{
    TempDbFile f("autocommit");
    auto a = openTestSession(f.path);
    a->executeScript(kSchema);
    auto b = openTestSession(f.path);
    a->execute("INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (4, 'QUATRO')");
    // Seen by the other session with no commit having been called: outside a transaction the
    // statement has committed itself.
    EXPECT_EQ(render(b->scalar("SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 4")), "QUATRO");
    a->startTransaction();
    a->execute("INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (5, 'CINCO')");
    // Within a transaction the same kind of insert stays hidden from the other session until the
    // commit below.
    EXPECT_EQ(render(b->scalar("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 5")), "0");
    a->commit();
    EXPECT_EQ(render(b->scalar("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 5")), "1");
}

TEST(DialectSessions, MasterDatabaseLink)
{
    TempDbFile master("master");
    TempDbFile local("local");
    // Each of these sessions lasts for one statement only, so both files are filled and closed
    // before the check opens them.
    openTestSession(master.path)->executeScript(kMasterSchema);
    openTestSession(local.path)->executeScript(kLocalSchema);
    checkMasterDatabaseLink(local.path, master.path);
}

TEST(DialectSessions, TheGoodsReturnsStatementsThroughTheLink)
{
    TempDbFile master("master");
    TempDbFile local("local");
    checkGoodsReturnThroughTheLink(local.path, master.path);
}

TEST(DialectFiles, AFileThatIsNoDatabaseAndAReadOnlyDatabase)
{
    TempDbFile junk("junk");
    {
        FILE* fp = std::fopen(junk.path.c_str(), "wb");
        // Longer than a token line on purpose: a very short file might be turned down for its size
        // alone, before its content was looked at.
        std::fputs(
            "this is not a database, just some text that is long enough to be read as a header ........", fp);
        std::fclose(fp);
    }
    SessionOptions o;
    o.path = junk.path;
    // Must fail on opening. A session handed out here would fail only later, at its first
    // statement.
    EXPECT_THROW(Session::open(o), DatabaseError);

    TempDbFile ro("readonly");
    {
        // The schema needs an ordinary session that can write. It is closed at the end of the
        // block, before the same file is opened read-only.
        auto s = openTestSession(ro.path);
        s->executeScript(kSchema);
    }
    SessionOptions r;
    r.path = ro.path;
    r.readOnly = true;
    auto s = Session::open(r);
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.BANCO")), "3");
    try {
        s->execute("DELETE FROM NIMBO_FIN.BANCO");
        FAIL();
    } catch (const DatabaseError& e) {
        // ORA-16000, the server's error for a write to a database that is open for reading only.
        // The count after it shows that reading still works and that nothing was deleted.
        EXPECT_EQ(e.code(), 16000) << e.what();
    }
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.BANCO")), "3");
}

// A bound edit box takes no more characters than the column holds, so each result column tells
// the length its text column was declared with; what is computed has none.
TEST(DialectCursor, TextColumnsTellTheLengthTheyWereDeclaredWith)
{
    // Runs the checks once for each engine. The name that comes with the session goes into the
    // messages, which would otherwise not tell which of them failed.
    onBothEngines([](Session& s, const char* engine) {
        s.executeScript(R"(
CREATE TABLE NIMBO.COMPRIMENTO (ID NUMBER(5), VALE VARCHAR2(20), NOME VARCHAR2(40 BYTE), UF CHAR(2),
  FLAG CHAR, APELIDO NVARCHAR2(12), OBS CLOB, VALOR NUMBER(15,2), QUANDO DATE);
CREATE VIEW NIMBO.V_COMPRIMENTO AS SELECT C.VALE, C.UF, C.NOME || '.' AS NOME_PONTO FROM NIMBO.COMPRIMENTO C;
INSERT INTO NIMBO.COMPRIMENTO (ID, VALE, UF) VALUES (1, 'V1', 'SP');
)");
        // Local to this function, where it hides the Case that the dialect's tables are made of.
        struct Case
        {
            // Starts after the word SELECT, which is put in front when the query is run.
            const char* select;
            // The length as declared, kept through an alias, a view and a sub-query. CHAR without
            // a length counts as 1. 0 stands for no length: computed texts, CLOB, numbers and
            // dates.
            int length;
        } cases[] = {
            {"VALE FROM NIMBO.COMPRIMENTO", 20},
            {"NOME FROM NIMBO.COMPRIMENTO", 40},
            {"UF FROM NIMBO.COMPRIMENTO", 2},
            {"FLAG FROM NIMBO.COMPRIMENTO", 1},
            {"APELIDO FROM NIMBO.COMPRIMENTO", 12},
            {"C.VALE AS \"Número Vale\" FROM NIMBO.COMPRIMENTO C", 20},
            {"VALE FROM NIMBO.V_COMPRIMENTO", 20},
            {"UF FROM NIMBO.V_COMPRIMENTO", 2},
            {"X.VALE FROM (SELECT VALE FROM NIMBO.COMPRIMENTO) X", 20},
            {"NOME_PONTO FROM NIMBO.V_COMPRIMENTO", 0},
            {"OBS FROM NIMBO.COMPRIMENTO", 0},
            {"VALOR FROM NIMBO.COMPRIMENTO", 0},
            {"QUANDO FROM NIMBO.COMPRIMENTO", 0},
            {"VALE || 'x' FROM NIMBO.COMPRIMENTO", 0},
            {"SUBSTR(NOME, 1, 3) FROM NIMBO.COMPRIMENTO", 0},
            {"NVL(VALE, 'nenhum') FROM NIMBO.COMPRIMENTO", 0},
            {"'literal' FROM NIMBO.COMPRIMENTO", 0},
        };
        for (const Case& c : cases) {
            // Only opened, not read: a screen needs the length when it sets up its edit boxes,
            // before there is a row.
            auto cursor = s.query(std::string("SELECT ") + c.select);
            EXPECT_EQ(cursor->column(0).length, c.length) << engine << ": SELECT " << c.select;
        }
    });
}

TEST(DialectCursor, ResultKindsAndStatementReuse)
{
    auto s = openFixture();
    // The same text three times, so that a statement kept from an earlier turn has to give the
    // same kinds and rows as a new one. Each turn reads to the end before its cursor goes.
    for (int i = 0; i < 3; ++i) {
        Binds b{{"S", Value(1)}};
        auto c = s->query("SELECT VALOR, DATA_VENCIMENTO, HISTORICO, DOCUMENTO FROM NIMBO_FIN.TITULO_RECEBER "
                          "WHERE SEQUENCIAL_TITULO_RECEBER = :S",
                          b);
        ASSERT_EQ(c->columnCount(), 4);
        // The kinds come from the declared columns and are known before the first row is read.
        EXPECT_EQ(c->column(0).kind, ColumnKind::Number);
        EXPECT_EQ(c->column(1).kind, ColumnKind::Date);
        EXPECT_EQ(c->column(2).kind, ColumnKind::Text);
        EXPECT_EQ(c->column(3).kind, ColumnKind::Blob);
        ASSERT_TRUE(c->next());
        EXPECT_TRUE(c->value(1).isDate());
        // A column is found by name in small letters too, although its label is in capitals.
        EXPECT_EQ(c->value("historico"), Value("Frete"));
        EXPECT_FALSE(c->next());
    }
    // two cursors of one statement at once
    auto c1 = s->query("SELECT CODIGO_BANCO FROM NIMBO_FIN.BANCO ORDER BY 1");
    // Asks for the text that c1 still has open, so the two must not share a position.
    auto c2 = s->query("SELECT CODIGO_BANCO FROM NIMBO_FIN.BANCO ORDER BY 1");
    ASSERT_TRUE(c1->next());
    ASSERT_TRUE(c2->next());
    ASSERT_TRUE(c2->next());
    // c1 went forward once and c2 twice, so they stand on banks 1 and 2. If they were one
    // statement underneath, both would show the same row.
    EXPECT_EQ(c1->asInteger(0), 1);
    EXPECT_EQ(c2->asInteger(0), 2);
}

} // namespace
