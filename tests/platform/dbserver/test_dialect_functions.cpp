// Conformance of the dialect's built-in functions on both engines: texts that come out empty are
// NULL, GREATEST and LEAST compare as their first argument, and the date, text and number
// functions give the server's answers on the shared server as on the embedded file.

#include "DialectCases.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace dbtest;
using dbtest::PgTestDatabase;

namespace {

// Checks built-in functions by comparing rendered rows or error fragments on two engines. Most
// checks are entries of one table handed to the Dialect and DialectOnPostgreSql suites; those that
// need several statements, a changed session setting or a result that differs by engine are tests
// of their own, run through onBothEngines. Queries about weekdays write @D for one fixed date,
// which onThursday expands, either directly or through dayQuery. The table holds bare char
// pointers, so dayQuery owns the expanded texts for as long as the program runs. It is filled
// during static initialisation, before the suites are instantiated from it.
const char* kThursday = "TO_DATE('17/12/2026', 'DD/MM/YYYY')"; // a Thursday

// Returns the SQL with every @D replaced by the TO_DATE call, so TRUNC(@D, 'XX') becomes
// TRUNC(TO_DATE('17/12/2026', 'DD/MM/YYYY'), 'XX'). A text without the marker comes back
// unchanged. The replacement is purely textual and would also reach into a quoted literal.
std::string onThursday(const std::string& sql)
{
    std::string out = sql;
    // Each search starts again from the beginning, and the loop ends only because kThursday does
    // not itself contain @D. The 2 in the replacement is the length of the marker.
    for (std::size_t at; (at = out.find("@D")) != std::string::npos;)
        out.replace(at, 2, kThursday);
    return out;
}

// The SQL texts that name the Thursday through @D, kept alive for the table's char pointers.
const char* dayQuery(const char* sql)
{
    // Holds pointers to strings, not strings: when the vector grows it moves only the pointers, so
    // a c_str() handed out earlier stays valid. With plain strings, a short text stored inside the
    // string object would move with it. Being local and static, the vector is created at the first
    // call, in time for the table's initialisation.
    static std::vector<std::unique_ptr<std::string>> kept;
    kept.push_back(std::make_unique<std::string>(onThursday(sql)));
    // Points into the string just added. Nothing removes or changes an entry afterwards, which the
    // pointers in the table rely on.
    return kept.back()->c_str();
}

// Expected rows assume that SYSDATE stands at 15/12/2026 10:30:00 and that title 1 has the value
// 100.5. GREATEST('2', 10) is "2" because the first argument makes it a comparison of texts, while
// GREATEST(2, '10') compares numbers and gives "10". MONTHS_BETWEEN counts 31 days to a month:
// from 01/01 to 15/03 is 2 + 14/31 = 2.451612903, but equal days of the month give a whole number
// whatever the time. TRUNC by 'W' steps from day 1 in sevens (1, 8, 15, 22), so the 17th falls
// back to the 15th.
const Case kFunctionCases[] = {
    // texts that come out empty are NULL
    {"TRIM LTRIM RTRIM to nothing are NULL",
     nullptr,
     "SELECT NVL(TRIM('  '), 'N'), NVL(LTRIM('  '), 'N'), NVL(RTRIM('  '), 'N'), NVL(LTRIM('xx', 'x'), 'N'), "
     "NVL(RTRIM('xx', 'x'), 'N'), NVL(LTRIM(RTRIM('   ')), 'N') FROM DUAL",
     {},
     {{"N", "N", "N", "N", "N", "N"}},
     nullptr},
    {"TRIM to nothing IS NULL",
     nullptr,
     "SELECT CASE WHEN TRIM('  ') IS NULL THEN 'sim' ELSE 'nao' END, "
     "CASE WHEN RTRIM(' ') IS NOT NULL THEN 'sim' ELSE 'nao' END FROM DUAL",
     {},
     {{"sim", "nao"}},
     nullptr},
    {"COUNT does not count a text trimmed to nothing",
     nullptr,
     "SELECT COUNT(TRIM(HISTORICO || ' ')), COUNT(RTRIM(NOME, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ ')), "
     "COUNT(LTRIM(NOME, 'BANCO UMDIS')) FROM NIMBO_FIN.BANCO, NIMBO_FIN.TITULO_RECEBER "
     "WHERE BANCO.CODIGO_BANCO = 1",
     {},
     {{"1", "0", "0"}},
     nullptr},
    {"LPAD and RPAD to a width below one are NULL",
     nullptr,
     "SELECT NVL(LPAD('a', 0), 'N'), NVL(RPAD('a', 0), 'N'), NVL(LPAD('abc', -1), 'N'), "
     "NVL(RPAD('abc', 0.9, '*'), 'N'), LPAD('abc', 2.9), LPAD(7, 3, '0') FROM DUAL",
     {},
     {{"N", "N", "N", "N", "ab", "007"}},
     nullptr},
    {"TRANSLATE REPLACE and CONCAT to nothing are NULL",
     nullptr,
     "SELECT NVL(TRANSLATE('ab', 'xab', 'x'), 'N'), NVL(REPLACE('aa', 'a'), 'N'), "
     "NVL(CONCAT(NULL, NULL), 'N'), CONCAT('a', NULL), CONCAT(1.5, 2) FROM DUAL",
     {},
     {{"N", "N", "N", "a", "1,52"}},
     nullptr},
    {"a NULL width, pad, start or count is NULL",
     nullptr,
     "SELECT NVL(RPAD('a', NULL), 'N'), NVL(LPAD('a', NULL), 'N'), NVL(LPAD('a', 3, NULL), 'N'), "
     "NVL(RPAD(NULL, 3), 'N'), NVL(LPAD(NULL, NULL, NULL), 'N'), NVL(SUBSTR('abc', NULL), 'N'), "
     "NVL(SUBSTR('abc', 1, NULL), 'N'), NVL(INSTR('abc', 'b', NULL), -1), "
     "NVL(INSTR('abc', 'b', 1, NULL), -1), NVL(RPAD('a', :Z), 'N'), NVL(SUBSTR('abc', :Z), 'N') FROM DUAL",
     {{"Z", Value()}},
     {{"N", "N", "N", "N", "N", "N", "N", "-1", "-1", "N", "N"}},
     nullptr},
    {"TO_CHAR, TRUNC and ROUND of a NULL with a format are NULL",
     nullptr,
     "SELECT NVL(TO_CHAR(NULL, 'DD/MM/YYYY'), 'N'), NVL(TO_CHAR(NULL, '999'), 'N'), NVL(TO_CHAR(TRUNC(NULL, "
     "'MM')), 'N'), NVL(TO_CHAR(ROUND(NULL, 'YYYY')), 'N'), NVL(TRUNC(NULL, 1), -1) FROM DUAL",
     {},
     {{"N", "N", "N", "N", "-1"}},
     nullptr},
    {"a text bound to the width of LPAD",
     nullptr,
     "SELECT LPAD(:V, :N, '0'), NVL(RPAD(:V, :Z), 'N') FROM DUAL",
     {{"V", Value("42")}, {"N", Value(5)}, {"Z", Value(0)}},
     {{"00042", "N"}},
     nullptr},
    {"LPAD and RPAD stop at the longest text",
     nullptr,
     "SELECT LENGTH(LPAD('x', 2147483647)), LENGTH(RPAD('x', 2147483647, 'ab')), LENGTH(LPAD('x', 1e20)), "
     "LENGTH(RPAD(HISTORICO, 100000)) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1",
     {},
     {{"32767", "32767", "32767", "32767"}},
     nullptr},

    // GREATEST and LEAST
    {"GREATEST and LEAST with a NULL are NULL",
     nullptr,
     "SELECT NVL(GREATEST(1, NULL, 3), -1), NVL(LEAST(1, NULL), -1), NVL(GREATEST(NULL, 1), -1), "
     "NVL(LEAST(SYSDATE, NULL), SYSDATE + 1) FROM DUAL",
     {},
     {{"-1", "-1", "-1", "D:16/12/2026 10:30:00"}},
     nullptr},
    {"GREATEST of a column and NULL",
     nullptr,
     "SELECT SEQUENCIAL_TITULO_RECEBER, GREATEST(VALOR, CODIGO_BANCO) FROM NIMBO_FIN.TITULO_RECEBER "
     "ORDER BY SEQUENCIAL_TITULO_RECEBER",
     {},
     {{"1", "100.5"}, {"2", "NULL"}},
     nullptr},
    {"GREATEST and LEAST compare as the first argument",
     nullptr,
     "SELECT GREATEST('2', 10), LEAST('2', 10), GREATEST(2, '10'), LEAST(2, '10'), GREATEST(1, '1,5'), "
     "GREATEST('a', 'B') FROM DUAL",
     {},
     {{"2", "10", "10", "2", "1.5", "a"}},
     nullptr},
    {"GREATEST of dates and a text read as a date",
     nullptr,
     "SELECT GREATEST(DATA_VENCIMENTO, '15/12/2026'), LEAST(SYSDATE, SYSDATE - 1, SYSDATE + 1) "
     "FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1",
     {},
     {{"D:15/12/2026 00:00:00", "D:14/12/2026 10:30:00"}},
     nullptr},
    {"GREATEST of a date and a number",
     nullptr,
     "SELECT GREATEST(SYSDATE, 1) FROM DUAL",
     {},
     {},
     "ORA-00932"},

    // run as the server runs them
    {"NVL2 of literals",
     nullptr,
     "SELECT NVL2(1, 'a', 'b'), NVL2(NULL, 'a', 'b'), NVL2('x', 1, 2), NVL2(NULL, NULL, 'b'), "
     "NVL2(SYSDATE, 'x', NULL) FROM DUAL",
     {},
     {{"a", "b", "1", "b", "x"}},
     nullptr},
    {"CHR and ASCII of the Windows Latin-1 page and of UTF-8 bytes",
     nullptr,
     "SELECT CHR(65), CHR(128), CHR(233), CHR(50089), ASCII('€'), ASCII('é'), ASCII('→'), CHR('66') FROM "
     "DUAL",
     {},
     {{"A", "€", "é", "é", "128", "233", "14845586", "B"}},
     nullptr},
    {"CHR of a code that is no character",
     nullptr,
     "SELECT CHR(50000) FROM DUAL",
     {},
     {},
     "ORA-01428: argument '50000' is out of range"},

    // dates
    {"MONTHS_BETWEEN",
     nullptr,
     "SELECT MONTHS_BETWEEN(TO_DATE('31/03/2026', 'DD/MM/YYYY'), TO_DATE('28/02/2026', 'DD/MM/YYYY')), "
     "MONTHS_BETWEEN(TO_DATE('15/03/2026', 'DD/MM/YYYY'), TO_DATE('01/01/2026', 'DD/MM/YYYY')), "
     "MONTHS_BETWEEN(TO_DATE('01/01/2026', 'DD/MM/YYYY'), TO_DATE('01/03/2026 12:00', 'DD/MM/YYYY "
     "HH24:MI')), "
     "MONTHS_BETWEEN(TO_DATE('02/01/2026 12:00', 'DD/MM/YYYY HH24:MI'), TO_DATE('01/03/2026', "
     "'DD/MM/YYYY')), "
     "MONTHS_BETWEEN(DATA_VENCIMENTO, NULL) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = "
     "1",
     {},
     {{"1", "2.451612903", "-2", "-1.951612903", "NULL"}},
     nullptr},
    {"ROUND of a date to the day",
     nullptr,
     "SELECT ROUND(TO_DATE('10/12/2026 13:00', 'DD/MM/YYYY HH24:MI')), "
     "ROUND(TO_DATE('10/12/2026 11:59', 'DD/MM/YYYY HH24:MI')), ROUND(SYSDATE) FROM DUAL",
     {},
     {{"D:11/12/2026 00:00:00", "D:10/12/2026 00:00:00", "D:15/12/2026 00:00:00"}},
     nullptr},
    {"ROUND of a date by a format",
     nullptr,
     "SELECT ROUND(TO_DATE('16/12/2026', 'DD/MM/YYYY'), 'MM'), ROUND(TO_DATE('15/12/2026', 'DD/MM/YYYY'), "
     "'MM'), "
     "ROUND(TO_DATE('01/07/2026', 'DD/MM/YYYY'), 'YYYY'), ROUND(TO_DATE('30/06/2026', 'DD/MM/YYYY'), "
     "'YYYY'), "
     "ROUND(TO_DATE('16/05/2026', 'DD/MM/YYYY'), 'Q'), ROUND(TO_DATE('10/12/2026 13:31', 'DD/MM/YYYY "
     "HH24:MI'), "
     "'HH24') FROM DUAL",
     {},
     {{"D:01/01/2027 00:00:00", "D:01/12/2026 00:00:00", "D:01/01/2027 00:00:00", "D:01/01/2026 00:00:00",
       "D:01/07/2026 00:00:00", "D:10/12/2026 14:00:00"}},
     nullptr},
    {"TRUNC and ROUND of a date by the week's formats",
     nullptr,
     dayQuery("SELECT TRUNC(@D, 'DAY'), TRUNC(@D, 'IW'), TRUNC(@D, 'WW'), TRUNC(@D, 'W'), ROUND(@D, 'DAY'), "
              "TRUNC(@D, 'CC'), TRUNC(@D, 'IYYY') FROM DUAL"),
     {},
     {{"D:13/12/2026 00:00:00", "D:14/12/2026 00:00:00", "D:17/12/2026 00:00:00", "D:15/12/2026 00:00:00",
       "D:20/12/2026 00:00:00", "D:01/01/2001 00:00:00", "D:29/12/2025 00:00:00"}},
     nullptr},
    {"TRUNC of a date by an unknown format",
     nullptr,
     dayQuery("SELECT TRUNC(@D, 'XX') FROM DUAL"),
     {},
     {},
     "ORA-01821: date format not recognized"},
    {"EXTRACT of a date",
     nullptr,
     "SELECT EXTRACT(YEAR FROM DATA_VENCIMENTO), EXTRACT(MONTH FROM DATA_VENCIMENTO), "
     "EXTRACT(DAY FROM DATA_VENCIMENTO), EXTRACT(YEAR FROM SYSDATE) FROM NIMBO_FIN.TITULO_RECEBER "
     "WHERE SEQUENCIAL_TITULO_RECEBER = 1",
     {},
     {{"2026", "12", "10", "2026"}},
     nullptr},
    {"EXTRACT in a condition",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE EXTRACT(MONTH FROM DATA_VENCIMENTO) = 12 "
     "AND EXTRACT(DAY FROM DATA_VENCIMENTO) > 15",
     {},
     {{"1"}},
     nullptr},
    {"NEXT_DAY by the Portuguese name and its abbreviation",
     nullptr,
     dayQuery("SELECT NEXT_DAY(@D, 'SEGUNDA'), NEXT_DAY(@D, 'segunda-feira'), NEXT_DAY(@D, 'Qui'), "
              "NEXT_DAY(@D + 0.5, 'SÁBADO') FROM DUAL"),
     {},
     {{"D:21/12/2026 00:00:00", "D:21/12/2026 00:00:00", "D:24/12/2026 00:00:00", "D:19/12/2026 12:00:00"}},
     nullptr},
    {"NEXT_DAY by a name of another language",
     nullptr,
     dayQuery("SELECT NEXT_DAY(@D, 'Monday') FROM DUAL"),
     {},
     {},
     "ORA-01846: not a valid day of the week"},

    // numbers where texts stand
    {"SUBSTR and LENGTH of a number",
     nullptr,
     "SELECT SUBSTR(12345, 2, 3), SUBSTR(1.5, 2), LENGTH(12345), LENGTH(1.5), LENGTH(-0.5), LENGTH(VALOR) "
     "FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1",
     {},
     {{"234", ",5", "5", "3", "3", "5"}},
     nullptr},
    {"a number concatenated with a text",
     nullptr,
     "SELECT 1.5 || 'x', 'x' || 10, 0.5 || '', -0.25 || '', VALOR || ' reais', TO_CHAR(0.5) "
     "FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1",
     {},
     {{"1,5x", "x10", ",5", "-,25", "100,5 reais", ",5"}},
     nullptr},
    {"a number bound where a text stands",
     nullptr,
     "SELECT :N || 'x', CONCAT(:M, 'y'), :I || '' FROM DUAL",
     {{"N", Value(0.5)}, {"M", Value(-1234.25)}, {"I", Value(7)}},
     {{",5x", "-1234,25y", "7"}},
     nullptr},
    {"INSTR from the end and from 0",
     nullptr,
     "SELECT INSTR('abcabc', 'b', -1), INSTR('abcabc', 'b', -3), INSTR('abcabc', 'b', 0), "
     "INSTR('abcabc', 'b', -1, 2), INSTR('abc', 'x', -1), INSTR('abc', 'a', -5), INSTR('aaa', 'aa', -1, 2), "
     "INSTR('abcabc', 'c', 1, 2), INSTR(1.5, ',') FROM DUAL",
     {},
     {{"5", "2", "0", "2", "0", "0", "1", "6", "2"}},
     nullptr},
    {"INSTR of an occurrence below one",
     nullptr,
     "SELECT INSTR('abc', 'b', 1, 0) FROM DUAL",
     {},
     {},
     "ORA-01428: argument '0' is out of range"},
    {"MOD by zero and of negatives",
     nullptr,
     "SELECT MOD(7, 0), MOD(-7, 3), MOD(7, -3), MOD(-7, -3), MOD(7.5, 2), MOD(-7.5, 2), MOD('7', 0), "
     "MOD(VALOR, 0) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1",
     {},
     {{"7", "-1", "1", "-1", "1.5", "-1.5", "7", "100.5"}},
     nullptr},
    {"MOD of a column by a bound zero",
     nullptr,
     "SELECT MOD(SEQUENCIAL_TITULO_RECEBER, :Z) FROM NIMBO_FIN.TITULO_RECEBER ORDER BY 1",
     {{"Z", Value(0)}},
     {{"1"}, {"2"}},
     nullptr},
    {"text functions of a number and of a date",
     nullptr,
     "SELECT UPPER(1.5), LOWER(1.5), INITCAP(1.5), REPLACE(1.5, ',', ';'), TRANSLATE(1.5, ',', '.'), "
     "INSTR(12345, 3), INSTR('a1b', 1), UPPER(SYSDATE), LENGTH(SYSDATE), SUBSTR(SYSDATE, 4, 2) FROM DUAL",
     {},
     {{"1,5", "1,5", "1,5", "1;5", "1.5", "3", "2", "15/12/2026", "10", "12"}},
     nullptr},
    {"SUBSTR cuts the fractions of its positions",
     nullptr,
     "SELECT SUBSTR('abcdef', 2.7, 2.2), SUBSTR('abcdef', -2.5), NVL(SUBSTR('abc', 1, 0.9), 'N') FROM DUAL",
     {},
     {{"bc", "ef", "N"}},
     nullptr},
    {"CONCAT takes two arguments",
     nullptr,
     "SELECT CONCAT('a', 'b', 'c') FROM DUAL",
     {},
     {},
     "ORA-00909: invalid number of arguments"},
    {"number functions of texts read by the decimal comma",
     nullptr,
     "SELECT ABS('-1,5'), ROUND('1,55', 1), CEIL('1,2'), FLOOR('1,8'), SIGN('-2'), TRUNC('1,99'), "
     "TRUNC('1,99', 1), SQRT('16'), ROUND(1.5, 0.9), TRUNC(1.55, 1.9) FROM DUAL",
     {},
     {{"1.5", "1.6", "2", "1", "-1", "1", "1.9", "4", "2", "1.5"}},
     nullptr},
    {"dates given as texts to the date functions",
     nullptr,
     "SELECT LAST_DAY('10/02/2024'), ADD_MONTHS('31/01/2026', 1), MONTHS_BETWEEN('31/03/2026', "
     "'28/02/2026'), "
     "NEXT_DAY('17/12/2026', 'SEX'), EXTRACT(YEAR FROM '17/12/2026') FROM DUAL",
     {},
     {{"D:29/02/2024 00:00:00", "D:28/02/2026 00:00:00", "1", "D:18/12/2026 00:00:00", "2026"}},
     nullptr},
    {"logarithms",
     nullptr,
     "SELECT LOG(2, 8), LN(1), LOG(10, 0.001), ROUND(LN(VALOR), 6) FROM NIMBO_FIN.TITULO_RECEBER "
     "WHERE SEQUENCIAL_TITULO_RECEBER = 1",
     {},
     {{"3", "0", "-3", "4.610158"}},
     nullptr},
    {"the logarithm of zero",
     nullptr,
     "SELECT LN(0) FROM DUAL",
     {},
     {},
     "ORA-01428: argument '0' is out of range"},
    {"a logarithm to the base 1",
     nullptr,
     "SELECT LOG(1, 5) FROM DUAL",
     {},
     {},
     "ORA-01428: argument '1' is out of range"},
    {"the square root of a negative number",
     nullptr,
     "SELECT SQRT(-1) FROM DUAL",
     {},
     {},
     "ORA-01428: argument '-1' is out of range"},
};

// The prefix becomes part of the test names and keeps them apart from the BindsAndErrors entries
// that use the same suite.
INSTANTIATE_TEST_SUITE_P(Functions, Dialect, ::testing::ValuesIn(kFunctionCases), caseName);
// The same entries again on the shared server, so each expected row or error has to hold for both
// engines without exceptions.
INSTANTIATE_TEST_SUITE_P(Functions, DialectOnPostgreSql, ::testing::ValuesIn(kFunctionCases), caseName);

// Shows that the empty result of a text function counts as NULL for a column's constraint too, and
// not just in the expressions of the table above.
TEST(DialectFunctions, NotNullColumnRefusesTextTrimmedToNothing)
{
    onBothEngines([](Session& s, const char* engine) {
        // Adds the engine's name to every failure reported inside the lambda; without it the two
        // runs could not be told apart.
        SCOPED_TRACE(engine);
        try {
            // Code 9 is not among the fixture's banks 1 to 3, so no duplicate key can cause the
            // refusal. TRIM of three blanks leaves nothing, which is a NULL for NOME.
            s.execute("INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (9, TRIM('   '))");
            // Reached only if the statement ran. It is recorded inside the try, but the catch
            // below takes only DatabaseError, so the failure is not swallowed.
            ADD_FAILURE() << "a blank name was stored";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("ORA-01400"), std::string::npos) << e.what();
        }
        try {
            // A width of 0 makes LPAD return NULL, so the UPDATE would clear the name of an
            // existing row.
            s.execute("UPDATE NIMBO_FIN.BANCO SET NOME = LPAD(NOME, 0) WHERE CODIGO_BANCO = 1");
            ADD_FAILURE() << "a name padded to nothing was stored";
        } catch (const DatabaseError& e) {
            // The server has separate codes for the two ways of writing a NULL: ORA-01400 for an
            // INSERT, as above, and ORA-01407 for an UPDATE.
            EXPECT_NE(std::string(e.what()).find("ORA-01407"), std::string::npos) << e.what();
        }
        // The opposite case: HISTORICO accepts NULL, so the blank text must go in. There is no try
        // around it, and an error here fails the test.
        s.execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET HISTORICO = RTRIM('  ') WHERE "
                  "SEQUENCIAL_TITULO_RECEBER = 1");
        // One title has no HISTORICO to begin with and the UPDATE clears the other, so the count
        // is 2. Had an empty text been stored instead of a NULL, it would be 1.
        EXPECT_EQ(render(s.scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE HISTORICO IS NULL")),
                  "2");
    });
}

// Switches the language twice in one live session, so the day names must be looked up when a
// statement runs and not once when the session is opened.
TEST(DialectFunctions, NextDayReadsTheSessionsDateLanguage)
{
    onBothEngines([](Session& s, const char* engine) {
        SCOPED_TRACE(engine);
        // Changes the setting on the session object directly, with no ALTER SESSION statement. The
        // shared server has to follow it as well.
        s.nls().dateLanguage = "ENGLISH";
        // From Thursday the 17th the next Monday is four days on, the 21st.
        EXPECT_EQ(render(s.scalar(onThursday("SELECT NEXT_DAY(@D, 'Monday') FROM DUAL"))),
                  "D:21/12/2026 00:00:00");
        // The abbreviation is accepted in capitals, and the day after the Thursday is Friday the
        // 18th.
        EXPECT_EQ(render(s.scalar(onThursday("SELECT NEXT_DAY(@D, 'FRI') FROM DUAL"))),
                  "D:18/12/2026 00:00:00");
        // A Portuguese name must now fail, although the table above shows it working under the
        // session's initial language. Any DatabaseError will do here; the table already checks the
        // code for a foreign name.
        EXPECT_THROW(s.scalar(onThursday("SELECT NEXT_DAY(@D, 'SEGUNDA') FROM DUAL")), DatabaseError);
        // Going back must work too: 'Sexta', without its "-feira" and in mixed case, again finds
        // Friday the 18th.
        s.nls().dateLanguage = "PORTUGUESE";
        EXPECT_EQ(render(s.scalar(onThursday("SELECT NEXT_DAY(@D, 'Sexta') FROM DUAL"))),
                  "D:18/12/2026 00:00:00");
    });
}

// A text cannot hold a NUL character on the shared server: CHR(0) runs on the embedded file as on
// the server, and is refused there by name rather than with PostgreSQL's text.
TEST(DialectFunctions, ChrZero)
{
    // The one test here whose expected result depends on the engine, which is why it looks at the
    // engine's name.
    onBothEngines([](Session& s, const char* engine) {
        SCOPED_TRACE(engine);
        // The character sits between two others so that a text cut at the NUL would show: LENGTH
        // must be 3, not 1.
        const char* sql = "SELECT LENGTH('a' || CHR(0) || 'b'), ASCII(CHR(0)) FROM DUAL";
        // The name is a char pointer, so it is made a string to compare the characters and not the
        // addresses.
        if (std::string(engine) == "embedded") {
            auto c = s.query(sql);
            EXPECT_EQ(rowsOf(*c), (Rows{{"3", "0"}}));
            // Leaves the lambda for this engine only; the other engine still gets its own call.
            return;
        }
        try {
            auto c = s.query(sql);
            // Reads the rows inside the try, so the refusal is caught whether it is raised when
            // the query starts or when its rows are fetched.
            rowsOf(*c);
            ADD_FAILURE() << "CHR(0) ran";
        } catch (const DatabaseError& e) {
            // The fragment goes on past the code to CHR(0), so another unimplemented feature
            // reported under ORA-03001 would not pass.
            EXPECT_NE(std::string(e.what()).find("ORA-03001: unimplemented feature (CHR(0)"),
                      std::string::npos)
                << e.what();
        }
        // The session must remain usable after the refusal. PostgreSQL rejects further statements
        // in a transaction that has failed, so an error left pending there would show here.
        EXPECT_EQ(render(s.scalar("SELECT 1 FROM DUAL")), "1");
    });
}

} // namespace

namespace {

// The shared server holds only UTF-8 texts: a text that is none (a Latin-1 'é', a lone continuation
// byte, a surrogate) is refused by name on both engines alike, in a statement and in a bind,
// instead of being stored on one engine and failing with the other's own text.
TEST(DialectFunctions, TextThatIsNoUtf8IsRefusedOnBothEngines)
{
    onBothEngines([](Session& s, const char* engine) {
        SCOPED_TRACE(engine);
        // Besides the kinds named above, the list has a character written in more bytes than it
        // needs, a code beyond the last one Unicode allows and a sequence that stops early. None
        // contains a quote or a NUL, so each can be put into the SQL literal below as it is.
        for (const char* bad :
             {"caf\xE9", "\x80", "a\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80", "\xE2\x82"}) {
            try {
                // Here the bytes are part of the statement's own text, which is a different path
                // from the bind tried next and ends in a different error code.
                auto c = s.query(std::string("SELECT LENGTH('") + bad + "') FROM DUAL");
                // Fetches the rows too, so an engine that objects only while reading is still
                // caught by the same handler.
                rowsOf(*c);
                ADD_FAILURE() << "a statement with a byte that is no UTF-8 ran";
            } catch (const DatabaseError& e) {
                EXPECT_NE(std::string(e.what()).find("ORA-00911: invalid character (a byte that is no UTF-8"),
                          std::string::npos)
                    << e.what();
            }
            try {
                // The same bytes as a value: the SQL text itself is now well formed, and the bind
                // alone can be at fault.
                Binds b{{"T", Value(std::string(bad))}};
                // The key 9 is free and the name is not blank, so neither constraint on the table
                // can refuse the row first.
                s.execute("INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (9, :T)", b);
                ADD_FAILURE() << "a bind that is no UTF-8 was stored";
            } catch (const DatabaseError& e) {
                // The message must name the bind, :T, so that a caller with many binds can tell
                // which one was refused.
                EXPECT_NE(std::string(e.what()).find("ORA-29275: partial multibyte character (:T)"),
                          std::string::npos)
                    << e.what();
            }
        }
        // Six texts were tried as names and none may have left a row, so the three banks of the
        // fixture are all there is. The count also shows that the session survived twelve
        // refusals.
        EXPECT_EQ(render(s.scalar("SELECT COUNT(*) FROM NIMBO_FIN.BANCO")), "3");
        // well-formed texts of two, three and four bytes pass
        Binds b{{"T", Value(std::string("ação € \xF0\x9F\x98\x80"))}};
        // LENGTH counts characters and not bytes. The bound text has 8 (four letters, a space, the
        // euro sign, a space and one four-byte character) and the literal has 3; joined as texts,
        // 8 and 3 read "83".
        EXPECT_EQ(render(s.scalar("SELECT LENGTH(:T) || LENGTH('→ 𝄞') FROM DUAL", b)), "83");
    });
}

} // namespace
