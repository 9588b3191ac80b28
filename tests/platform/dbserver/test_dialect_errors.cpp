// Conformance of binds that nothing else types, DECODE's result type, and the server's error codes:
// the same answer, or the same ORA- code, on the embedded file and on the shared server.

#include "DialectCases.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace {

// Checks how untyped binds, DECODE results, date arithmetic and malformed statements come out, by
// running one set of expectations against two engines. Reading cases sit in a table that the
// Dialect and DialectOnPostgreSql suites consume at the end. Writing cases go through
// runBindWrite, which runs a setup script, executes the statement with its binds and then reads
// the table back, so a refusal must also leave the data as it was. Two further helpers cover one
// INSERT repeated with changing bind types and a query browsed with a cursor. Tests create tables
// under the same names again and again, so each opens a session of its own.
const Case kBindAndErrorCases[] = {
    // a bind that only IS NULL reads
    {"a NULL bind under IS NULL",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE :X IS NULL",
     {{"X", Value()}},
     {{"3"}},
     nullptr},
    {"a number bind under IS NULL",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE :X IS NULL",
     {{"X", Value(2)}},
     {{"0"}},
     nullptr},
    {"a NULL bind under IS NOT NULL in a CASE",
     nullptr,
     "SELECT CASE WHEN :X IS NOT NULL THEN 'cheio' ELSE 'vazio' END FROM DUAL",
     {{"X", Value()}},
     {{"vazio"}},
     nullptr},
    {"an optional filter: a NULL bind or the column's value",
     nullptr,
     "SELECT NOME FROM NIMBO_FIN.BANCO WHERE (:B IS NULL OR CODIGO_BANCO = :B) ORDER BY CODIGO_BANCO",
     {{"B", Value()}},
     {{"BANCO UM"}, {"BANCO DOIS"}, {"CAIXA"}},
     nullptr},
    {"an optional filter given a value",
     nullptr,
     "SELECT NOME FROM NIMBO_FIN.BANCO WHERE (:B IS NULL OR CODIGO_BANCO = :B) ORDER BY CODIGO_BANCO",
     {{"B", Value("2")}},
     {{"BANCO DOIS"}},
     nullptr},

    // DECODE(:EMPRESA, 0, column, :EMPRESA): every company or the one bound, as a number or a text
    {"DECODE of a number bind 0 keeps every row",
     nullptr,
     "SELECT T.NOME FROM NIMBO_FIN.BANCO T WHERE T.CODIGO_BANCO = DECODE(:EMPRESA, 0, T.CODIGO_BANCO, "
     ":EMPRESA) ORDER BY T.CODIGO_BANCO",
     {{"EMPRESA", Value(0)}},
     {{"BANCO UM"}, {"BANCO DOIS"}, {"CAIXA"}},
     nullptr},
    {"DECODE of a number bind 3 keeps its row",
     nullptr,
     "SELECT T.NOME FROM NIMBO_FIN.BANCO T WHERE T.CODIGO_BANCO = DECODE(:EMPRESA, 0, T.CODIGO_BANCO, "
     ":EMPRESA) ORDER BY T.CODIGO_BANCO",
     {{"EMPRESA", Value(3)}},
     {{"CAIXA"}},
     nullptr},
    {"DECODE of a text bind 0 keeps every row",
     nullptr,
     "SELECT T.NOME FROM NIMBO_FIN.BANCO T WHERE T.CODIGO_BANCO = DECODE(:EMPRESA, 0, T.CODIGO_BANCO, "
     ":EMPRESA) ORDER BY T.CODIGO_BANCO",
     {{"EMPRESA", Value("0")}},
     {{"BANCO UM"}, {"BANCO DOIS"}, {"CAIXA"}},
     nullptr},
    {"DECODE of a text bind 3 keeps its row",
     nullptr,
     "SELECT T.NOME FROM NIMBO_FIN.BANCO T WHERE T.CODIGO_BANCO = DECODE(:EMPRESA, 0, T.CODIGO_BANCO, "
     ":EMPRESA) ORDER BY T.CODIGO_BANCO",
     {{"EMPRESA", Value("3")}},
     {{"CAIXA"}},
     nullptr},
    {"DECODE's results take the first result's type",
     nullptr,
     "SELECT DECODE(:X, 0, CODIGO_BANCO, :X) + 1 FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 1",
     {{"X", Value("7")}},
     {{"8"}},
     nullptr},
    {"DECODE's NULL first result: the next result's type",
     nullptr,
     "SELECT DECODE(:C, 0, NULL, :C) + 1, DECODE(:C, 7, NULL, 0, NULL, CODIGO_BANCO) FROM NIMBO_FIN.BANCO "
     "WHERE CODIGO_BANCO = 2",
     {{"C", Value("7")}},
     {{"8", "NULL"}},
     nullptr},
    {"DECODE or CASE of a NULL and a bind compared with a number column",
     nullptr,
     "SELECT CODIGO_BANCO FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = DECODE(:A, 0, NULL, :C) OR CASE WHEN :A "
     "= 0 "
     "THEN NULL ELSE :C END < CODIGO_BANCO ORDER BY 1",
     {{"A", Value(1)}, {"C", Value("2")}},
     {{"2"}, {"3"}},
     nullptr},
    {"DECODE's NULL first result: a text next makes a number a text, by the session's comma",
     nullptr,
     "SELECT DECODE(CODIGO_BANCO, 1, NULL, 2, 'dois', 2.5) FROM NIMBO_FIN.BANCO ORDER BY CODIGO_BANCO",
     {},
     {{"NULL"}, {"dois"}, {"2,5"}},
     nullptr},
    {"DECODE's text first result makes numbers texts, sorted as texts",
     nullptr,
     "SELECT DECODE(CODIGO_BANCO, 1, 'x', 2, 9, 10) FROM NIMBO_FIN.BANCO ORDER BY 1",
     {},
     {{"10"}, {"9"}, {"x"}},
     nullptr},
    {"DECODE's number first result refuses a text that is no number",
     nullptr,
     "SELECT DECODE(CODIGO_BANCO, 1, CODIGO_BANCO, NOME) FROM NIMBO_FIN.BANCO ORDER BY CODIGO_BANCO",
     {},
     {},
     "ORA-01722"},

    // dates
    {"a day beyond the month's last",
     nullptr,
     "SELECT TO_DATE('31/04/2026', 'DD/MM/YYYY') FROM DUAL",
     {},
     {},
     "ORA-01839: date not valid for month specified"},
    {"the 29th of February of a common year",
     nullptr,
     "SELECT TO_DATE('29/02/2027', 'DD/MM/YYYY') FROM DUAL",
     {},
     {},
     "ORA-01839: date not valid for month specified"},
    {"a day of month beyond 31",
     nullptr,
     "SELECT TO_DATE('32/01/2026', 'DD/MM/YYYY') FROM DUAL",
     {},
     {},
     "ORA-01847: day of month must be between 1 and last day of month"},
    {"a day of month 0",
     nullptr,
     "SELECT TO_DATE('00/01/2026', 'DD/MM/YYYY') FROM DUAL",
     {},
     {},
     "ORA-01847: day of month must be between 1 and last day of month"},
    {"a date plus a date",
     nullptr,
     "SELECT SYSDATE + SYSDATE FROM DUAL",
     {},
     {},
     "ORA-00975: date + date not allowed"},
    {"a date column plus a date",
     nullptr,
     "SELECT DATA_VENCIMENTO + TO_DATE('01/01/2026', 'DD/MM/YYYY') FROM NIMBO_FIN.TITULO_RECEBER",
     {},
     {},
     "ORA-00975: date + date not allowed"},
    {"a date plus a bound number of days",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE DATA_VENCIMENTO + :N = :D",
     {{"N", Value(1.0)}, {"D", Value::date(daysFromCivil(2026, 12, 11, 0, 0, 0))}},
     {{"1"}},
     nullptr},
    {"NVL of a date column reads a text as a date",
     "UPDATE NIMBO_FIN.TITULO_RECEBER SET DATA_VENCIMENTO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = 2",
     "SELECT NVL(DATA_VENCIMENTO, '01/01/2000') + 1 FROM NIMBO_FIN.TITULO_RECEBER ORDER BY "
     "SEQUENCIAL_TITULO_RECEBER",
     {},
     {{"D:11/12/2026 00:00:00"}, {"D:02/01/2000 00:00:00"}},
     nullptr},
    {"NVL of a date column and a text that is no date",
     "UPDATE NIMBO_FIN.TITULO_RECEBER SET DATA_VENCIMENTO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = 2",
     "SELECT NVL(DATA_VENCIMENTO, 'amanhã') FROM NIMBO_FIN.TITULO_RECEBER",
     {},
     {},
     "ORA-018"},

    // statements the parser refuses
    {"a bare SELECT", nullptr, "SELECT", {}, {}, "ORA-00936: missing expression"},
    {"a SELECT without its list", nullptr, "SELECT FROM DUAL", {}, {}, "ORA-00936: missing expression"},
    {"a condition that is a number",
     nullptr,
     "SELECT 1 FROM DUAL WHERE 1",
     {},
     {},
     "ORA-00920: invalid relational operator"},
    {"a condition that is a column",
     nullptr,
     "SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO AND NOME = 'CAIXA'",
     {},
     {},
     "ORA-00920: invalid relational operator"},
};

// Statements that write, on both engines: `sql` runs after `setup` with its binds, then `check` reads
// what stands, also after a refused statement.
struct BindWriteCase
{
    // The rule in words. ruleName<BindWriteCase> supplies the test names in the instantiation
    // below and googletest wants those unique, so keep the wording different from entry to entry.
    const char* rule;
    // A script run before the statement, or nullptr for none. It may hold several statements, each
    // ended by a semicolon, as the entry that creates NIMBO.CONTAS and fills two rows does.
    const char* setup;
    // One statement without a closing semicolon, since it goes to execute and not to
    // executeScript. It is the only step whose error is compared with `error`.
    const char* sql;
    // Names without the colon, each with a typed value. The type is part of the case: Value(5) is
    // a number, Value("5") a text and Value() a NULL, and the same SQL is repeated with several of
    // them.
    std::vector<std::pair<std::string, Value>> binds;
    const char* error; // expected error text fragment, or nullptr
    // A query run after the statement whether it succeeded or not. For refused INSERTs it counts
    // the rows, and the count must be 0. When it can return several rows it needs an ORDER BY,
    // because the rows are compared in order.
    const char* check;
    // Cells as rowsOf renders them: a NULL is the text "NULL" and a date is written as
    // "D:02/12/2026 00:00:00". An entry that wants no rows left still expects one row, holding the
    // count "0".
    Rows rows;
};

// VALOR has a precision and a scale, unlike CONTA in kAccounts. The three columns also serve the
// cases that count values: two values are too few for the whole table, and three are too many when
// only ID and VALOR are named.
const char* kNumbers =
    "CREATE TABLE NIMBO.VALORES (ID NUMBER PRIMARY KEY, VALOR NUMBER(15,2), TEXTO VARCHAR2(10));";

// CONTA has neither precision nor scale, so the DECODE cases written for kNumbers can be repeated
// on a column whose declaration gives less to type the bind by.
const char* kAccounts = "CREATE TABLE NIMBO.CONTAS (ID NUMBER PRIMARY KEY, CONTA NUMBER);";

// Most entries turn on DECODE(:A, 0, NULL, :C), whose first result is a bare NULL, leaving the
// type to the bind and the target column. With A = 12.5 and C = 7, 12.5 is not 0, so 7 is stored
// and CONTA + 1 reads "8"; with A = 0 the column gets NULL. Checks do arithmetic on the stored
// value to show it is a number or a date: the text "7,5" is read with the decimal comma as 7.5,
// and CONTA * 2 gives "15". The text 02/12/2026 stored in a DATE column reads 03/12/2026 after D +
// 1.
const BindWriteCase kBindWrites[] = {
    {"DECODE of a number bind 0 to NULL into a NUMBER column",
     kNumbers,
     "INSERT INTO NIMBO.VALORES (ID, VALOR) VALUES (1, DECODE(:C, 0, NULL, :C))",
     {{"C", Value(0)}},
     nullptr,
     "SELECT ID, VALOR FROM NIMBO.VALORES",
     {{"1", "NULL"}}},
    {"DECODE of a number bind into a NUMBER column",
     kNumbers,
     "INSERT INTO NIMBO.VALORES (ID, VALOR) VALUES (1, DECODE(:C, 0, NULL, :C))",
     {{"C", Value(5)}},
     nullptr,
     "SELECT ID, VALOR + 1 FROM NIMBO.VALORES",
     {{"1", "6"}}},
    {"DECODE of a text bind into a NUMBER column",
     kNumbers,
     "INSERT INTO NIMBO.VALORES (ID, VALOR) VALUES (1, DECODE(:C, 0, NULL, :C))",
     {{"C", Value("5")}},
     nullptr,
     "SELECT ID, VALOR + 1 FROM NIMBO.VALORES",
     {{"1", "6"}}},
    {"DECODE of a text bind 0 into a NUMBER column",
     kNumbers,
     "UPDATE NIMBO_FIN.TITULO_RECEBER SET CODIGO_BANCO = DECODE(:C, 0, NULL, :C) WHERE "
     "SEQUENCIAL_TITULO_RECEBER = 1",
     {{"C", Value("0")}},
     nullptr,
     "SELECT COUNT(CODIGO_BANCO) FROM NIMBO_FIN.TITULO_RECEBER",
     {{"0"}}},
    // a plain NUMBER column (no precision) takes DECODE's NULL or number as a NUMBER(p,s) one does
    {"DECODE of a number bind 0 to NULL into a plain NUMBER column",
     kAccounts,
     "INSERT INTO NIMBO.CONTAS (ID, CONTA) VALUES (1, DECODE(:A, 0, NULL, :C))",
     {{"A", Value(0)}, {"C", Value(7)}},
     nullptr,
     "SELECT ID, CONTA FROM NIMBO.CONTAS",
     {{"1", "NULL"}}},
    {"DECODE of a number bind into a plain NUMBER column",
     kAccounts,
     "INSERT INTO NIMBO.CONTAS (ID, CONTA) VALUES (1, DECODE(:A, 0, NULL, :C))",
     {{"A", Value(12.5)}, {"C", Value(7)}},
     nullptr,
     "SELECT ID, CONTA + 1 FROM NIMBO.CONTAS",
     {{"1", "8"}}},
    {"DECODE of a NULL bind into a plain NUMBER column",
     kAccounts,
     "INSERT INTO NIMBO.CONTAS (ID, CONTA) VALUES (1, DECODE(:A, 0, NULL, :C))",
     {{"A", Value(12.5)}, {"C", Value()}},
     nullptr,
     "SELECT ID, CONTA FROM NIMBO.CONTAS",
     {{"1", "NULL"}}},
    {"DECODE of text binds into a plain NUMBER column",
     kAccounts,
     "INSERT INTO NIMBO.CONTAS (ID, CONTA) VALUES (1, DECODE(:A, 0, NULL, :C))",
     {{"A", Value("3")}, {"C", Value("7")}},
     nullptr,
     "SELECT ID, CONTA + 1 FROM NIMBO.CONTAS",
     {{"1", "8"}}},
    {"DECODE of a text bind with the decimal comma into a plain NUMBER column",
     kAccounts,
     "INSERT INTO NIMBO.CONTAS (ID, CONTA) VALUES (1, DECODE(:A, 0, NULL, :C))",
     {{"A", Value(1)}, {"C", Value("7,5")}},
     nullptr,
     "SELECT ID, CONTA * 2 FROM NIMBO.CONTAS",
     {{"1", "15"}}},
    {"DECODE of a date bind into a DATE column",
     "CREATE TABLE NIMBO.CONTAS (ID NUMBER PRIMARY KEY, D DATE);",
     "INSERT INTO NIMBO.CONTAS (ID, D) VALUES (1, DECODE(:A, 0, NULL, :D))",
     {{"A", Value(1)}, {"D", Value::date(daysFromCivil(2026, 12, 1, 0, 0, 0))}},
     nullptr,
     "SELECT ID, D + 1 FROM NIMBO.CONTAS",
     {{"1", "D:02/12/2026 00:00:00"}}},
    {"DECODE of a text bind into a DATE column",
     "CREATE TABLE NIMBO.CONTAS (ID NUMBER PRIMARY KEY, D DATE);",
     "INSERT INTO NIMBO.CONTAS (ID, D) VALUES (1, DECODE(:A, 0, NULL, :D))",
     {{"A", Value(1)}, {"D", Value("02/12/2026")}},
     nullptr,
     "SELECT ID, D + 1 FROM NIMBO.CONTAS",
     {{"1", "D:03/12/2026 00:00:00"}}},
    {"a CASE of a NULL and a bind into a plain NUMBER column",
     kAccounts,
     "INSERT INTO NIMBO.CONTAS (ID, CONTA) VALUES (1, CASE WHEN :A = 0 THEN NULL ELSE :C END)",
     {{"A", Value(1)}, {"C", Value(7)}},
     nullptr,
     "SELECT ID, CONTA + 1 FROM NIMBO.CONTAS",
     {{"1", "8"}}},
    {"DECODE set into a plain NUMBER column",
     "CREATE TABLE NIMBO.CONTAS (ID NUMBER PRIMARY KEY, CONTA NUMBER);\n"
     "INSERT INTO NIMBO.CONTAS VALUES (1, 5);\nINSERT INTO NIMBO.CONTAS VALUES (2, 5);",
     "UPDATE NIMBO.CONTAS SET CONTA = DECODE(:A, 0, NULL, :C) WHERE ID = 1",
     {{"A", Value(0)}, {"C", Value(7)}},
     nullptr,
     "SELECT ID, CONTA FROM NIMBO.CONTAS ORDER BY ID",
     {{"1", "NULL"}, {"2", "5"}}},
    {"too few values in an INSERT",
     kNumbers,
     "INSERT INTO NIMBO.VALORES VALUES (1, :C)",
     {{"C", Value(5)}},
     "ORA-00947: not enough values",
     "SELECT COUNT(*) FROM NIMBO.VALORES",
     {{"0"}}},
    {"too few values for the columns named",
     kNumbers,
     "INSERT INTO NIMBO.VALORES (ID, VALOR, TEXTO) VALUES (1, 2)",
     {},
     "ORA-00947: not enough values",
     "SELECT COUNT(*) FROM NIMBO.VALORES",
     {{"0"}}},
    {"too many values for the columns named",
     kNumbers,
     "INSERT INTO NIMBO.VALORES (ID, VALOR) VALUES (1, 2, 'x')",
     {},
     "ORA-00913: too many values",
     "SELECT COUNT(*) FROM NIMBO.VALORES",
     {{"0"}}},
    {"every column of a temporary table given",
     "CREATE GLOBAL TEMPORARY TABLE NIMBO.TMP_VALORES (ID NUMBER, TEXTO VARCHAR2(10)) ON COMMIT PRESERVE "
     "ROWS;",
     "INSERT INTO NIMBO.TMP_VALORES VALUES (1, :T)",
     {{"T", Value("um")}},
     nullptr,
     "SELECT ID, TEXTO FROM NIMBO.TMP_VALORES",
     {{"1", "um"}}},
    {"too few values selected for an INSERT",
     kNumbers,
     "INSERT INTO NIMBO.VALORES (ID, VALOR, TEXTO) SELECT CODIGO_BANCO, 1 FROM NIMBO_FIN.BANCO",
     {},
     "ORA-00947: not enough values",
     "SELECT COUNT(*) FROM NIMBO.VALORES",
     {{"0"}}},
};

// Shared by both engines' tests, so an entry means the same on each. The session must come with
// the fixture's tables and without those the setup creates, or the CREATE TABLE in the setup
// fails.
void runBindWrite(const BindWriteCase& c, Session& s)
{
    // Kept outside the try below, so that an error in the setup escapes and fails the test instead
    // of being taken for the error the case expects.
    if (c.setup) s.executeScript(c.setup);
    Binds b;
    // The values are passed on with the type the entry gave them. Turning them into texts here
    // would make the number and the text variants of a case the same test.
    for (auto& [n, v] : c.binds)
        b.set(n, v);
    try {
        s.execute(c.sql, b);
        // Reached only when execute did not throw. ADD_FAILURE records the failure without leaving
        // the function, so the check below still shows what the statement wrote.
        if (c.error) ADD_FAILURE() << "expected an error containing \"" << c.error << "\"";
    } catch (const DatabaseError& e) {
        // Two ways to fail: an error nobody expected, reported with its full text, or an expected
        // one whose text lacks the fragment. The comparison is by substring, so anything the
        // engine puts before or after the fragment does not matter.
        if (!c.error)
            ADD_FAILURE() << "unexpected error: " << e.what();
        else
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    // Runs in the session that wrote, so it sees the change whether or not it has been committed.
    // After a refused statement it also proves that the session still answers. The cursor is a
    // temporary that lives until the whole expression ends, long enough for rowsOf to read it.
    EXPECT_EQ(rowsOf(*s.query(c.check)), c.rows);
}

// Adds no state: everything a test uses comes from its parameter and from the session it opens
// itself.
class BindWrites : public ::testing::TestWithParam<BindWriteCase>
{
};

TEST_P(BindWrites, OnTheFile)
{
    // Opened anew for each entry, because entry after entry creates NIMBO.VALORES or NIMBO.CONTAS.
    auto s = openFixture();
    runBindWrite(GetParam(), *s);
}

TEST_P(BindWrites, OnPostgreSql)
{
    // GTEST_SKIP returns from the test, so no database is set up from an empty fixture, and a
    // machine without the server reports a skip and not a failure.
    if (pgFixture().empty()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    // Declared before the session on purpose: locals are destroyed in reverse order, so the
    // session is gone before the database object it connects to.
    PgTestDatabase db(pgFixture());
    auto s = openTestSession(db.url);
    runBindWrite(GetParam(), *s);
}

// Each entry yields two tests, one for each TEST_P above, with names that start with
// Rules/BindWrites.
INSTANTIATE_TEST_SUITE_P(Rules, BindWrites, ::testing::ValuesIn(kBindWrites), ruleName<BindWriteCase>);

// One INSERT run again and again, with rows whose values its columns take as they stand and rows
// that need converting, rounding or refusing: each row is written as a statement of its own would
// write it, whatever the rows before it held.
void insertRowsOfEveryKind(Session& s)
{
    // Each column can treat a value differently: NUMBER(6) refuses more than six integer digits,
    // NUMBER(15,2) rounds to cents, and the plain NUMBER keeps fractions such as 8.25 as they are.
    s.execute("CREATE TABLE NIMBO.MISTO (ID NUMBER(6), VALOR NUMBER(15,2), DATA DATE, TEXTO VARCHAR2(10), N "
              "NUMBER)");
    // The text stays the same for all rows while the bind types change: ID comes as an integer and
    // once as 3.0, and N as an integer, a fraction and a text. Anything a session keeps for a
    // statement it has seen must not fix those types.
    const char* sql = "INSERT INTO NIMBO.MISTO (ID, VALOR, DATA, TEXTO, N) VALUES (:ID, :V, :D, :T, :N)";
    struct Row
    {
        // The order follows the column list of the INSERT, and the brace initialisers below depend
        // on it.
        Value id, valor, data, texto, n;
        // A fragment of the error that must refuse the row, or nullptr for a row that must be
        // stored.
        const char* error;
    };
    // The order matters: a row that fits as it stands comes first, then ones to round or convert,
    // then a refused one, then a good one again, so each kind follows another. Day 46000 is
    // 09/12/2025 and the half in 46000.5 is noon. 1234567 has seven digits and so exceeds
    // NUMBER(6).
    const Row rows[] = {
        {Value(1), Value(2.5), Value::date(46000.5), Value("um"), Value(7), nullptr},
        {Value(2), Value(2.345), Value::date(46000), Value("dois"), Value(8.25), nullptr}, // rounded
        {Value(3.0), Value(), Value(), Value(), Value("12"), nullptr},                     // a text number
        {Value(1234567), Value(1), Value(), Value("x"), Value(1), "ORA-01438"},            // too large
        {Value(5), Value(-0.05), Value::date(46001), Value("cinco"), Value(1e-7), nullptr},
    };
    for (const Row& r : rows) {
        Binds b{{"ID", r.id}, {"V", r.valor}, {"D", r.data}, {"T", r.texto}, {"N", r.n}};
        try {
            s.execute(sql, b);
            // Fails when a row that should have been refused went in; the rendered ID tells which
            // one.
            EXPECT_EQ(r.error, nullptr) << render(r.id);
        } catch (const DatabaseError& e) {
            // A fatal assertion, since find cannot take a null fragment. It leaves the whole
            // helper, so the remaining rows and the final read are skipped.
            ASSERT_NE(r.error, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(r.error), std::string::npos) << e.what();
        }
    }
    // Four of the five rows stand: 1234567 is missing and row 5, inserted after that refusal, is
    // there. 2.345 was stored as 2.35, and the text "12" reads back as the number 12.
    EXPECT_EQ(rowsOf(*s.query("SELECT ID, VALOR, DATA, TEXTO, N FROM NIMBO.MISTO ORDER BY ID")),
              (Rows{{"1", "2.5", "D:09/12/2025 12:00:00", "um", "7"},
                    {"2", "2.35", "D:09/12/2025 00:00:00", "dois", "8.25"},
                    {"3", "NULL", "NULL", "NULL", "12"},
                    {"5", "-0.05", "D:10/12/2025 00:00:00", "cinco", "1e-07"}}));
    // an integral value written to a NUMBER(6) reads back as an integer
    EXPECT_EQ(s.scalar("SELECT ID FROM NIMBO.MISTO WHERE ID = 3").type(), ValueType::Integer);
}

// Shares the suite name with the TEST_P cases without clashing, because those are registered under
// the Rules/ prefix.
TEST(BindWrites, OneInsertTakesRowsOfEveryKindOnTheFile)
{
    // The session is a temporary, and it lives until the call returns.
    insertRowsOfEveryKind(*openFixture());
}

TEST(BindWrites, OneInsertTakesRowsOfEveryKindOnPostgreSql)
{
    if (pgFixture().empty()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    PgTestDatabase db(pgFixture());
    // The temporary session ends with this statement, before db is destroyed.
    insertRowsOfEveryKind(*openTestSession(db.url));
}

// A grid's query reads through a cursor of the shared server, declared with the binds' types as the
// statement was prepared: a bind that only IS NULL reads is a text there too, inside a transaction
// and outside one.
TEST(BindsOnPostgreSql, ABrowsedQueryTakesABindThatOnlyIsNullReads)
{
    if (pgFixture().empty()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    PgTestDatabase db(pgFixture());
    auto s = openTestSession(db.url);
    const char* sql = "SELECT NOME FROM NIMBO_FIN.BANCO WHERE :B IS NULL OR NOME = :B ORDER BY CODIGO_BANCO";
    // With a NULL bind, NOME = :B is true for no row, so all three names come through the IS NULL
    // arm alone.
    EXPECT_EQ(rowsOf(*s->browse(sql, {{"B", Value()}})), (Rows{{"BANCO UM"}, {"BANCO DOIS"}, {"CAIXA"}}));
    // Repeats the query inside an explicit transaction, this time with a value, so that only the
    // comparison arm lets a row through.
    s->startTransaction();
    EXPECT_EQ(rowsOf(*s->browse(sql, {{"B", Value("CAIXA")}})), (Rows{{"CAIXA"}}));
    // Comes after rowsOf has read the cursor to its end. Nothing was written, so the rollback only
    // closes the transaction.
    s->rollback();
}

// The prefix keeps these tests apart from those the function tests register on the same suite
// under Functions.
INSTANTIATE_TEST_SUITE_P(BindsAndErrors, Dialect, ::testing::ValuesIn(kBindAndErrorCases), caseName);
// Takes the same table as the line above, so an answer that differs between the engines shows as a
// failure in one suite only.
INSTANTIATE_TEST_SUITE_P(BindsAndErrors, DialectOnPostgreSql, ::testing::ValuesIn(kBindAndErrorCases),
                         caseName);

} // namespace
