// Anonymous blocks: the interpreter's statements, calls, errors and transactions.

#include "DbTestSupport.h"

#include "platform/dbserver/Engine.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>

using namespace dbtest;

namespace {

// Runs anonymous blocks through a session and checks what they leave in their binds, which error
// they raise, and what they commit or undo. The rows of one table go through runBlockCase twice:
// on the fixture session, and on a PostgreSQL test database when a server is configured. Each run
// opens a session of its own, so a row may write to the tables without disturbing the next. The
// tests after the table take what a row cannot tell: constructs refused before they run,
// transaction borders, scripts with slash-ended blocks, and exact totals over a million rows.
struct BlockCase
{
    // Also the key looked up in kBlocksNotYetOnPostgreSql, so a rule listed there must be reworded
    // in both places or its entry no longer applies.
    const char* rule;
    const char* block;
    // Binds set before the run. A bind that the block only writes need not be listed here: it is
    // read back from the same Binds object afterwards.
    std::vector<std::pair<std::string, Value>> in;
    // The names stand in capitals although the blocks write most of them small, as :r and R, so a
    // row also relies on a bind being found whatever its case.
    std::vector<std::pair<std::string, std::string>> out; // bind -> rendered value after the block
    // A fragment looked for in the error's text, or nullptr when the block must succeed. When it
    // is set, `out` is not compared, since the comparison stands after the call that throws.
    const char* error;
};

// Adds nothing to the base: the session is opened in the test body, so that each row gets one of
// its own and no state is kept between rows.
class Blocks : public ::testing::TestWithParam<BlockCase>
{
};

// Takes the session from its caller so that one set of checks serves both engines. FAIL leaves
// only this function, and needs it to return void.
void runBlockCase(const BlockCase& c, Session& session)
{
    Session* s = &session;
    // One object carries values both ways: the inputs are set on it, the block writes its results
    // into it, and the outputs are read from it.
    Binds b;
    for (auto& [n, v] : c.in)
        b.set(n, v);
    try {
        s->execute(c.block, b);
        if (c.error) FAIL() << "expected an error containing \"" << c.error << "\"";
        // Compares rendered text, so a row writes each expectation as a string: the number 2.5 as
        // 2.5, seven bytes of a blob as BLOB(7). Binds that a row does not list are not looked at.
        for (auto& [n, v] : c.out)
            EXPECT_EQ(render(b[n]), v) << n;
    } catch (const DatabaseError& e) {
        // FAIL returns here, before the next line would search for a null pointer.
        if (!c.error) FAIL() << "unexpected error: " << e.what();
        // A fragment is enough, so a row may give a bare code such as ORA-01422, or the whole
        // message where the wording matters.
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        // The session must still answer after an error. PostgreSQL, for one, refuses further
        // statements in a transaction that has failed until it is rolled back, so an error not
        // cleaned up would show here.
        EXPECT_EQ(render(s->scalar("SELECT 1 FROM DUAL")), "1");
    }
}

TEST_P(Blocks, Rule)
{
    auto s = openFixture();
    runBlockCase(GetParam(), *s);
}

// The same blocks on the shared server.
class BlocksOnPostgreSql : public ::testing::TestWithParam<BlockCase>
{
};

// Rules that the shared server does not keep yet, and why.
const std::map<std::string_view, const char*> kBlocksNotYetOnPostgreSql = {};

TEST_P(BlocksOnPostgreSql, Rule)
{
    if (pgFixture().empty()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    // Declared before the session, because locals are destroyed in reverse order: the session goes
    // first, then the database it was opened on.
    PgTestDatabase db(pgFixture());
    const BlockCase& c = GetParam();
    auto s = openTestSession(db.url);
    auto notYet = kBlocksNotYetOnPostgreSql.find(c.rule);
    // A rule that is not listed must hold as it does on the fixture; a listed one goes to
    // checkNotYet below, with its reason and the same run as a callable.
    if (notYet == kBlocksNotYetOnPostgreSql.end()) return runBlockCase(c, *s);
    checkNotYet(notYet->second, [&] { runBlockCase(c, *s); });
}

// The rows do not depend on one another. They count on three banks, 1 BANCO UM, 2 BANCO DOIS and 3
// CAIXA. The loop over them adds 1 + 2 + 3 = 6 and ends on CAIXA. The numeric FOR leaves at i = 5,
// after 1 + 2 + 3 + 4 = 10. NUMBER(15,2) turns 1.005 into 1.01 when it is assigned, and 1.01 +
// 0.004 = 1.014 is stored as 1.01 again. Where a column and a variable share a name, CODIGO_BANCO
// = codigo_banco compares the column with itself, so it counts 3 and not 0.
const BlockCase kBlocks[] = {
    {"a NULL bind and NULL variables under IS NULL",
     "DECLARE v NUMBER; t VARCHAR2(10); d DATE; BEGIN IF :x IS NULL THEN :a := 'nulo'; ELSE :a := 'valor'; "
     "END IF; IF v IS NULL AND t IS NULL AND d IS NULL THEN :b := 'nulos'; END IF; v := 1; "
     "IF v IS NOT NULL THEN :c := 'um'; END IF; END;",
     {{"X", Value()}},
     {{"A", "nulo"}, {"B", "nulos"}, {"C", "um"}},
     nullptr},
    {"a bind given a value under IS NULL",
     "BEGIN IF :x IS NULL THEN :a := 'nulo'; ELSE :a := 'valor'; END IF; END;",
     {{"X", Value(3)}},
     {{"A", "valor"}},
     nullptr},
    {"an existence check by COUNT and ROWNUM = 1",
     "DECLARE n NUMBER; BEGIN SELECT COUNT(*) INTO n FROM NIMBO_FIN.BANCO WHERE ROWNUM = 1; :n := n; END;",
     {},
     {{"N", "1"}},
     nullptr},
    {"a DATE variable and a loop record's date are dates in built-in functions",
     "DECLARE d DATE := TO_DATE('31/01/2026', 'DD/MM/YYYY'); BEGIN :m := TO_CHAR(ADD_MONTHS(d, 1), "
     "'DD/MM/YYYY'); "
     "FOR r IN (SELECT DATA_VENCIMENTO FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1) "
     "LOOP "
     ":v := TO_CHAR(r.DATA_VENCIMENTO + 1, 'DD/MM'); END LOOP; END;",
     {},
     {{"M", "28/02/2026"}, {"V", "11/12"}},
     nullptr},
    {"NUMBER(p,s) and INTEGER variables round as stored, and are checked against the precision",
     "DECLARE v NUMBER(15,2) := 1.005; i INTEGER := 4.6; BEGIN :v := v; :i := i; v := v + 0.004; :w := v; "
     "END;",
     {},
     {{"V", "1.01"}, {"I", "5"}, {"W", "1.01"}},
     nullptr},
    {"a value too large for a NUMBER(p,s) variable",
     "DECLARE v NUMBER(3,1); BEGIN v := 100; END;",
     {},
     {},
     "ORA-06502"},
    {"a VARCHAR2(n) variable takes n characters",
     "DECLARE t VARCHAR2(5 CHAR); c CHAR(2) := 'ab'; BEGIN t := 'ação!'; :t := t || c; END;",
     {},
     {{"T", "ação!ab"}},
     nullptr},
    {"a longer value into a VARCHAR2(n) or CHAR(n) variable",
     "DECLARE t VARCHAR2(5); c CHAR(2); BEGIN t := 'ação'; c := t; END;",
     {},
     {},
     "ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
    {"variables and assignment",
     "DECLARE v NUMBER := 1; t VARCHAR2(10); BEGIN v := v + 1; t := 'x' || v; :r := v; :t := t; END;",
     {},
     {{"R", "2"}, {"T", "x2"}},
     nullptr},
    {"IF ELSIF ELSE",
     "BEGIN IF :n > 10 THEN :r := 'grande'; ELSIF :n > 5 THEN :r := 'medio'; ELSE :r := 'pequeno'; END IF; "
     "END;",
     {{"N", Value(7)}},
     {{"R", "medio"}},
     nullptr},
    {"nested blocks see outer variables",
     "DECLARE a NUMBER := 2; BEGIN DECLARE b NUMBER := 3; BEGIN :r := a * b; END; END;",
     {},
     {{"R", "6"}},
     nullptr},
    {"SELECT INTO",
     "DECLARE n VARCHAR2(40); BEGIN SELECT NOME INTO n FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = :c; :r := "
     "n; END;",
     {{"C", Value(2)}},
     {{"R", "BANCO DOIS"}},
     nullptr},
    {"SELECT INTO without a row",
     "DECLARE n VARCHAR2(40); BEGIN SELECT NOME INTO n FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 99; END;",
     {},
     {},
     "ORA-01403: no data found"},
    {"SELECT INTO with too many rows",
     "DECLARE n VARCHAR2(40); BEGIN SELECT NOME INTO n FROM NIMBO_FIN.BANCO; END;",
     {},
     {},
     "ORA-01422"},
    {"SQL%ROWCOUNT and SQL%NOTFOUND",
     "BEGIN UPDATE NIMBO_FIN.BANCO SET NOME = NOME || '!' WHERE CODIGO_BANCO < 3; :r := SQL%ROWCOUNT; "
     "UPDATE NIMBO_FIN.BANCO SET NOME = 'X' WHERE CODIGO_BANCO = 99; IF SQL%NOTFOUND THEN :nf := 'sim'; END "
     "IF; END;",
     {},
     {{"R", "2"}, {"NF", "sim"}},
     nullptr},
    {"positional and named calls with an OUT parameter",
     "DECLARE q NUMBER; BEGIN NIMBO.PKG_TESTE.DIVIDE(10, 4, q); :a := q; NIMBO.PKG_TESTE.DIVIDE(p_b => 5, "
     "p_a => 20, p_q => :b); END;",
     {},
     {{"A", "2.5"}, {"B", "4"}},
     nullptr},
    {"call without parentheses and defaults",
     "BEGIN NIMBO.PKG_TESTE.REGISTRA; NIMBO.PKG_TESTE.REGISTRA('dado'); SELECT COUNT(*) INTO :n FROM "
     "NIMBO.LOG_TESTE; END;",
     {},
     {{"N", "2"}},
     nullptr},
    {"bind assigned from a function",
     "BEGIN :x := NIMBO.PKG_TESTE.DOBRO(:y); END;",
     {{"Y", Value(8)}},
     {{"X", "16"}},
     nullptr},
    {"routines over the database link are the session's own, with and without arguments",
     "BEGIN NIMBO.PKG_TESTE.REGISTRA@MASTER; NIMBO.PKG_TESTE.REGISTRA@master('dado'); "
     "SELECT COUNT(*) INTO :n FROM NIMBO.LOG_TESTE; :x := NIMBO.PKG_TESTE.DOBRO@MASTER(4); END;",
     {},
     {{"N", "2"}, {"X", "8"}},
     nullptr},
    {"unknown procedure", "BEGIN NIMBO.PKG_TESTE.NADA(1); END;", {}, {}, "PLS-00201"},
    {"wrong number of arguments", "BEGIN NIMBO.PKG_TESTE.DIVIDE(1); END;", {}, {}, "PLS-00306"},
    {"server error raised by a procedure",
     "DECLARE q NUMBER; BEGIN NIMBO.PKG_TESTE.DIVIDE(1, 0, q); END;",
     {},
     {},
     "ORA-20002: Divisão por zero"},
    {"INSERT SELECT in a block",
     "BEGIN INSERT INTO NIMBO.LOG_TESTE (TEXTO) SELECT NOME FROM NIMBO_FIN.BANCO; :n := SQL%ROWCOUNT; END;",
     {},
     {{"N", "3"}},
     nullptr},
    {"blob bind",
     "BEGIN UPDATE NIMBO_FIN.TITULO_RECEBER SET DOCUMENTO = :doc WHERE SEQUENCIAL_TITULO_RECEBER = 1; "
     "SELECT DOCUMENTO INTO :back FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1; END;",
     {{"DOC", Value(Blob{{'%', 'P', 'D', 'F', 0, 1, 2}})}},
     {{"BACK", "BLOB(7)"}},
     nullptr},
    {"FOR loop over a query",
     "DECLARE t NUMBER := 0; BEGIN FOR r IN (SELECT CODIGO_BANCO, NOME FROM NIMBO_FIN.BANCO) LOOP "
     "t := t + r.codigo_banco; :ultimo := r.NOME; END LOOP; :t := t; END;",
     {},
     {{"T", "6"}, {"ULTIMO", "CAIXA"}},
     nullptr},
    {"numeric FOR and EXIT WHEN",
     "DECLARE t NUMBER := 0; BEGIN FOR i IN 1..10 LOOP EXIT WHEN i > 4; t := t + i; END LOOP; :t := t; END;",
     {},
     {{"T", "10"}},
     nullptr},
    {"handler catches and records",
     "BEGIN NIMBO.PKG_TESTE.DIVIDE(1, 0, :q); EXCEPTION WHEN OTHERS THEN :msg := SQLERRM; :code := SQLCODE; "
     "END;",
     {},
     {{"MSG", "ORA-20002: Divisão por zero"}, {"CODE", "-20002"}},
     nullptr},
    {"SQLCODE is +100 after NO_DATA_FOUND, +1 for a user exception, the negated number otherwise",
     "DECLARE n NUMBER; e EXCEPTION; BEGIN "
     "BEGIN SELECT CODIGO_BANCO INTO n FROM NIMBO_FIN.BANCO WHERE 1 = 0; EXCEPTION WHEN OTHERS THEN :a := "
     "SQLCODE; "
     "END; "
     "BEGIN RAISE e; EXCEPTION WHEN OTHERS THEN :b := SQLCODE; END; "
     "BEGIN INSERT INTO NIMBO_FIN.BANCO VALUES (1, 'X'); EXCEPTION WHEN OTHERS THEN :c := SQLCODE; END; END;",
     {},
     {{"A", "100"}, {"B", "1"}, {"C", "-1"}},
     nullptr},
    {"TO_NUMBER of a text that is no number raises VALUE_ERROR in a block",
     "DECLARE n NUMBER; BEGIN n := TO_NUMBER('abc'); EXCEPTION WHEN VALUE_ERROR THEN :seen := 'VALUE_ERROR'; "
     "END;",
     {},
     {{"SEEN", "VALUE_ERROR"}},
     nullptr},
    {"handler re-raises",
     "BEGIN NIMBO.PKG_TESTE.DIVIDE(1, 0, :q); EXCEPTION WHEN NO_DATA_FOUND THEN NULL; WHEN OTHERS THEN :seen "
     ":= 1; RAISE; END;",
     {},
     {},
     "ORA-20002"},
    {"named handler",
     "DECLARE n NUMBER; BEGIN BEGIN SELECT 1 INTO n FROM DUAL WHERE 1 = 0; EXCEPTION WHEN NO_DATA_FOUND THEN "
     "n := -1; END; :n := n; END;",
     {},
     {{"N", "-1"}},
     nullptr},
    {"RAISE_APPLICATION_ERROR",
     "BEGIN RAISE_APPLICATION_ERROR(-20010, 'Viagem ' || :v || ' já fechada'); END;",
     {{"V", Value(12)}},
     {},
     "ORA-20010: Viagem 12 já fechada"},
    {"user exception",
     "DECLARE e_fim EXCEPTION; BEGIN RAISE e_fim; EXCEPTION WHEN e_fim THEN :r := 'pego'; END;",
     {},
     {{"R", "pego"}},
     nullptr},
    {"unterminated block", "BEGIN NULL;", {}, {}, "PLS-00103"},
    {"statement the interpreter does not know",
     "BEGIN EXECUTE IMMEDIATE 'x'; END;",
     {},
     {},
     "EXECUTE IMMEDIATE"},
    {"typed variable refuses bad text", "DECLARE d DATE; BEGIN d := 'amanhã'; END;", {}, {}, "ORA-01858"},
    {"inside SQL a column wins over a variable of its name, in every query block that reads its table",
     "DECLARE codigo_banco NUMBER := 9; nome VARCHAR2(40) := 'X'; texto VARCHAR2(40) := 'valor'; "
     "BEGIN SELECT COUNT(*) INTO :todos FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = codigo_banco; "
     "SELECT COUNT(*) INTO :sub FROM NIMBO_FIN.TITULO_RECEBER T WHERE EXISTS (SELECT 1 FROM NIMBO_FIN.BANCO "
     "B "
     "WHERE B.NOME = nome AND B.CODIGO_BANCO = T.CODIGO_BANCO); "
     "UPDATE NIMBO_FIN.BANCO SET NOME = nome || '!' WHERE CODIGO_BANCO = 1; "
     "INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES (texto); "
     "INSERT INTO NIMBO.LOG_TESTE (TEXTO) SELECT texto FROM DUAL; "
     "FOR r IN (SELECT TEXTO FROM NIMBO.LOG_TESTE WHERE TEXTO = texto) LOOP :ultimo := r.TEXTO; END LOOP; "
     "SELECT NOME INTO :nome FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 1; :var := codigo_banco; END;",
     {},
     {{"TODOS", "3"}, {"SUB", "1"}, {"NOME", "BANCO UM!"}, {"ULTIMO", "valor"}, {"VAR", "9"}},
     nullptr},
    {"a CHAR(n) variable compares blank-padded with literals and CHAR, as it stands with VARCHAR2",
     "DECLARE c CHAR(4) := 'ab'; v VARCHAR2(4) := 'ab'; BEGIN IF c = 'ab' THEN :lit := 'sim'; END IF; "
     "IF c = v THEN :var := 'sim'; ELSE :var := 'nao'; END IF; IF c IN ('x', 'ab ') THEN :lista := 'sim'; "
     "END IF; :texto := '[' || c || ']'; END;",
     {},
     {{"LIT", "sim"}, {"VAR", "nao"}, {"LISTA", "sim"}, {"TEXTO", "[ab  ]"}},
     nullptr},
    {"a variable that names no column of the statement's tables stays the variable",
     "DECLARE codigo NUMBER := 2; BEGIN SELECT NOME INTO :nome FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = "
     "codigo; END;",
     {},
     {{"NOME", "BANCO DOIS"}},
     nullptr},
};

// Both suites read the same array, so a row added to kBlocks is at once asked of both engines.
INSTANTIATE_TEST_SUITE_P(Rules, Blocks, ::testing::ValuesIn(kBlocks), ruleName<BlockCase>);
INSTANTIATE_TEST_SUITE_P(Rules, BlocksOnPostgreSql, ::testing::ValuesIn(kBlocks), ruleName<BlockCase>);

// Constructs that no statement of the system uses are refused by their name, before anything runs.
TEST(BlockRefusals, ConstructsOutsideTheDialectAreNamed)
{
    // One session serves the whole list: a refused statement must leave nothing behind, so the two
    // counts after the loop can answer for all of them.
    auto s = openFixture();
    // Each statement is paired with the words the message must hold. The first pair leaves its
    // parenthesis open because only a fragment is compared. INSERT with RETURNING, SAVEPOINT and
    // ROLLBACK TO also stand outside a block, as they reach the session by another road there.
    const std::pair<const char*, const char*> refused[] = {
        {"DECLARE CURSOR c IS SELECT NOME FROM NIMBO_FIN.BANCO; BEGIN NULL; END;",
         "explicit cursors (CURSOR"},
        {"BEGIN OPEN c; END;", "explicit cursors (OPEN)"},
        {"BEGIN FETCH c INTO :x; END;", "explicit cursors (FETCH)"},
        {"BEGIN FOR r IN c LOOP NULL; END LOOP; END;", "FOR over an explicit cursor"},
        {"DECLARE r NIMBO_FIN.BANCO%ROWTYPE; BEGIN NULL; END;", "%ROWTYPE"},
        {"BEGIN INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('a') RETURNING TEXTO INTO :t; END;",
         "RETURNING ... INTO"},
        {"INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('a') RETURNING TEXTO INTO :t", "RETURNING ... INTO"},
        {"BEGIN CASE :x WHEN 1 THEN NULL; END CASE; END;", "the CASE statement"},
        {"BEGIN SAVEPOINT antes; DELETE FROM NIMBO_FIN.BANCO; END;", "SAVEPOINT"},
        {"BEGIN DELETE FROM NIMBO_FIN.BANCO; ROLLBACK TO antes; END;", "ROLLBACK TO SAVEPOINT"},
        {"SAVEPOINT antes", "SAVEPOINT"},
        {"ROLLBACK TO SAVEPOINT antes", "ROLLBACK TO SAVEPOINT"},
        {"DECLARE TYPE t_lista IS TABLE OF NUMBER; BEGIN NULL; END;", "TYPE declarations"},
    };
    for (const auto& [sql, construct] : refused) {
        // Bound for the rows that read :x, so that a missing bind cannot be the error they end in.
        // The other rows leave it unused.
        Binds b{{"X", Value(1)}};
        try {
            s->execute(sql, b);
            ADD_FAILURE() << sql;
        } catch (const DatabaseError& e) {
            // The fixed beginning is part of the check: a syntax error that merely quotes the
            // construct would not pass.
            EXPECT_NE(std::string(e.what()).find(std::string("not supported by this server: ") + construct),
                      std::string::npos)
                << e.what();
        }
    }
    // One refused block deletes the banks before its ROLLBACK TO, so three banks left shows that
    // not even the statements ahead of the refused one took effect.
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.BANCO")), "3");
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO.LOG_TESTE")), "0");
}

// 'antes' belongs to the transaction and 'bloco' to the block that fails. One row is left after
// the failure and none after the rollback, which tells the two levels of undoing apart.
TEST(BlockTransactions, AFailingBlockUndoesOnlyItsOwnWork)
{
    auto s = openFixture();
    s->startTransaction();
    s->execute("INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('antes')");
    EXPECT_THROW(s->execute("BEGIN INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('bloco'); "
                            "NIMBO.PKG_TESTE.DIVIDE(1, 0, :q); END;"),
                 DatabaseError);
    // The failure must not end the transaction: 'antes' would then be settled already, and the
    // rollback below would have nothing to undo.
    EXPECT_TRUE(s->inTransaction());
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO.LOG_TESTE")), "1");
    s->rollback();
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO.LOG_TESTE")), "0");
}

TEST(BlockTransactions, CommitInsideABlockCommitsTheSessionTransaction)
{
    // Two sessions must open the same database, because only a session other than the writer can
    // tell a committed row from a pending one.
    TempDbFile f("block_commit");
    auto s = openTestSession(f.path);
    s->executeScript(kSchema);
    auto other = openTestSession(f.path);
    s->startTransaction();
    s->execute("INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('a')");
    // The COMMIT in the block also settles 'a', written before the block began, so the other
    // session counts 'a' and 'b'.
    s->execute("BEGIN INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('b'); COMMIT; END;");
    EXPECT_EQ(render(other->scalar("SELECT COUNT(*) FROM NIMBO.LOG_TESTE")), "2");
    // what follows the COMMIT is undone by a failure
    EXPECT_THROW(
        s->execute(
            "BEGIN INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('c'); COMMIT; "
            "INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('d'); RAISE_APPLICATION_ERROR(-20001, 'x'); END;"),
        DatabaseError);
    s->rollback();
    // 'c' was committed ahead of the error and 'd' came after it, so the rollback leaves 2 + 1 = 3
    // rows.
    EXPECT_EQ(render(other->scalar("SELECT COUNT(*) FROM NIMBO.LOG_TESTE")), "3");
}

// With no transaction open a block is all or nothing: 'x' goes with the error although its INSERT
// had succeeded, while 'y' is committed when its block ends.
TEST(BlockTransactions, BlockOutsideATransactionCommitsAsOneStatement)
{
    auto s = openFixture();
    EXPECT_THROW(s->execute("BEGIN INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('x'); "
                            "RAISE_APPLICATION_ERROR(-20001, 'x'); END;"),
                 DatabaseError);
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO.LOG_TESTE")), "0");
    s->execute("BEGIN INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('y'); END;");
    EXPECT_FALSE(s->inTransaction());
    // Nothing is open here, so this must neither throw nor take 'y' away.
    s->rollback();
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO.LOG_TESTE")), "1");
}

TEST(BlockScripts, ScriptsRunStatementsAndSlashEndedBlocks)
{
    auto s = openFixture();
    // A semicolon ends a plain statement but not a block, whose own statements end in semicolons
    // too; the line with the slash ends it. The UPDATE shows that the script goes on after the
    // slash.
    s->executeScript("INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('um');\n"
                     "BEGIN\n  INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES ('dois');\nEND;\n/\n"
                     "UPDATE NIMBO.LOG_TESTE SET TEXTO = UPPER(TEXTO);\n");
    // DOIS and UM side by side: both rows were written, and both before the UPDATE that put them
    // in capitals.
    EXPECT_EQ(render(s->scalar("SELECT MIN(TEXTO) || MAX(TEXTO) FROM NIMBO.LOG_TESTE")), "DOISUM");
    // A block without its slash is an error, not something run or passed over in silence.
    EXPECT_THROW(s->executeScript("BEGIN\n NULL;\nEND;\n"), DatabaseError);
}

} // namespace

// A million amounts of up to a hundred million with cents, whose total passes 10^13: a block's
// running total and SUM both end on the exact total, cent for cent.
TEST(BlockArithmetic, AMillionAmountsTotalExactlyInALoopAndInSum)
{
    auto s = openFixture();
    s->execute("CREATE TABLE NIMBO.MOVIMENTO (ID NUMBER PRIMARY KEY, VALOR NUMBER(15,2))");
    // Fills the table through the engine itself, past the dialect, hence the stored name in quotes
    // with its dot. Row x holds x * 7919 mod 100000000 plus x mod 100 cents: row 1 is 7919.01.
    s->engine().exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000) "
                     "INSERT INTO \"NIMBO.MOVIMENTO\" SELECT x, (x * 7919 % 100000000) + (x % 100) / 100.0 "
                     "FROM n");
    // The expected total is counted in whole cents, so no rounding enters it: row 1 adds 7919 *
    // 100 + 1 = 791901.
    __int128 cents = 0;
    for (std::int64_t x = 1; x <= 1000000; ++x)
        cents += __int128(x * 7919 % 100000000) * 100 + x % 100;
    // Guards the test itself: 10^15 cents are 10^13 units. With fewer or smaller amounts the total
    // would no longer reach the size this test is about.
    ASSERT_GT(cents, __int128(1000000000000000LL)); // beyond 10^13
    std::string whole = std::to_string(std::int64_t(cents / 100)),
                fraction = std::to_string(std::int64_t(cents % 100));
    // The text as TO_CHAR gives it in this session, with a decimal comma. Cents below ten get
    // their zero back: 5 becomes 05.
    std::string expected = whole + "," + (fraction.size() < 2 ? "0" : "") + fraction;
    // TO_CHAR writes no closing zeros, so ",50" becomes ",5". For whole totals ",00" becomes ",0"
    // here, and the next line takes that away with its comma; the two lines only work in this
    // order.
    if (expected.ends_with("0")) expected.pop_back();
    if (expected.ends_with(",0")) expected.resize(expected.size() - 2);

    Binds b;
    b.out("LOOP");
    b.out("SOMA");
    // The loop adds with the block's own arithmetic and SUM with the query's. Both become text
    // inside the block, so the comparison sees the digits and not a double made of them.
    s->execute(
        "DECLARE t NUMBER := 0; BEGIN FOR r IN (SELECT VALOR FROM NIMBO.MOVIMENTO) LOOP t := t + r.VALOR; "
        "END LOOP; :LOOP := TO_CHAR(t); SELECT TO_CHAR(SUM(VALOR)) INTO :SOMA FROM NIMBO.MOVIMENTO; END;",
        b);
    EXPECT_EQ(render(b["LOOP"]), expected);
    EXPECT_EQ(render(b["SOMA"]), expected);
    // Read as a number, the sum is compared without a tolerance: it must be the same double as the
    // cents divided by 100, not merely one near it.
    EXPECT_EQ(s->scalar("SELECT SUM(VALOR) FROM NIMBO.MOVIMENTO").toDouble(), double(cents) / 100.0);
}
