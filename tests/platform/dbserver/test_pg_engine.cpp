// The shared server's engine on its own: values both ways, the server's error texts, a failing
// statement inside a transaction, row locks between two clients, a client that dies, a server that
// goes away. Statements here are PostgreSQL's own; the dialect is the session's business.

#include "DbTestSupport.h"
#include "PgTestSupport.h"

#include "platform/dbserver/Error.h"
#include "platform/dbserver/Functions.h"
#include "platform/dbserver/Lexer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbserver;
using dbtest::PgTestDatabase;

namespace {

class PgEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!db.available()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
        e = db.engine();
        e->setSchemas({"NIMBO", "NIMBO_FIN"});
        e->exec(
            "CREATE TABLE nimbo_fin.banco (codigo_banco numeric(3) PRIMARY KEY, nome varchar(40) NOT NULL)");
        e->exec("CREATE TABLE nimbo_fin.titulo (id numeric PRIMARY KEY, codigo_banco numeric(3)"
                " CONSTRAINT fk_titulo_banco REFERENCES nimbo_fin.banco, valor numeric(15,2),"
                " vencimento timestamp(0), historico varchar(100), documento bytea,"
                " CONSTRAINT uk_titulo_historico UNIQUE (historico))");
        e->exec("INSERT INTO nimbo_fin.banco VALUES (1, 'BANCO UM'), (2, 'BANCO DOIS')");
    }

    // The one value of a statement's first row.
    static Value first(Engine& en, const std::string& sql, std::vector<Value> binds = {})
    {
        auto st = en.prepare(sql);
        for (std::size_t i = 0; i < binds.size(); ++i)
            st->bind(int(i) + 1, binds[i]);
        if (!st->step()) return Value();
        return st->column(0, ColumnKind::Unknown);
    }

    static std::string errorOf(Engine& en, const std::string& sql)
    {
        try {
            auto st = en.prepare(sql);
            while (st->step()) {
            }
        } catch (const DatabaseError& x) {
            return x.what();
        }
        return "no error";
    }

    PgTestDatabase db;
    std::unique_ptr<Engine> e;
};

TEST_F(PgEngineTest, ValuesGoAndComeBackByTheirKind)
{
    auto ins =
        e->prepare("INSERT INTO nimbo_fin.titulo (id, codigo_banco, valor, vencimento, historico, documento)"
                   " VALUES (:ID, :BANCO, :VALOR, :VENC, :HIST, :DOC)");
    ASSERT_EQ(ins->parameterCount(), 6);
    EXPECT_EQ(ins->parameterName(1), "ID");
    EXPECT_EQ(ins->parameterName(6), "DOC");
    ins->bind(1, Value(1));
    ins->bind(2, Value(2));
    ins->bind(3, Value(0.1 + 0.2));
    ins->bind(4, Value::date(daysFromCivil(2026, 12, 15, 10, 30, 0)));
    ins->bind(5, Value("Frete ção"));
    ins->bind(6, Value(Blob{{0, 1, 2, 255}}));
    EXPECT_FALSE(ins->step());
    EXPECT_EQ(e->changes(), 1);

    auto sel = e->prepare("SELECT id, valor, vencimento, historico, documento, id * 1.5 AS metade FROM"
                          " nimbo_fin.titulo WHERE codigo_banco = :B");
    // a query's columns are known before it runs
    ASSERT_EQ(sel->columnCount(), 6);
    EXPECT_EQ(sel->columnName(5), "metade");
    EXPECT_EQ(sel->declaredKind(1), ColumnKind::Number);
    EXPECT_EQ(sel->declaredKind(2), ColumnKind::Date);
    EXPECT_EQ(sel->declaredKind(4), ColumnKind::Blob);
    sel->bind(1, Value(2));
    ASSERT_TRUE(sel->step());
    EXPECT_EQ(sel->column(0, ColumnKind::Unknown), Value(1));
    EXPECT_EQ(sel->column(1, ColumnKind::Unknown), Value(0.3)); // numeric(15,2) rounds on store
    EXPECT_EQ(sel->column(2, ColumnKind::Unknown), Value::date(daysFromCivil(2026, 12, 15, 10, 30, 0)));
    EXPECT_EQ(sel->column(3, ColumnKind::Unknown), Value("Frete ção"));
    EXPECT_EQ(sel->column(4, ColumnKind::Unknown), Value(Blob{{0, 1, 2, 255}}));
    EXPECT_EQ(sel->column(5, ColumnKind::Unknown), Value(1.5));
    EXPECT_FALSE(sel->step());
    // run again with other values, as the session reuses its statements
    sel->reset();
    sel->clearBindings();
    sel->bind(1, Value(1));
    EXPECT_FALSE(sel->step());
}

// Numbers as the server writes them read as the nearest double to their text (an integer stays
// one), whether the quick reading of short decimals or the general one takes them.
TEST_F(PgEngineTest, NumbersAndTimesReadAsTheNearestDoubleToTheServersText)
{
    const char* decimals[] = {"0.1",
                              "-0.5",
                              "100.50",
                              "123456789012.34",
                              "0.0000001",
                              "-0.00",
                              "9.99999999999999",
                              "12345678901234.567",
                              "0.30000000000000004"};
    for (const char* t : decimals) {
        double expected = 0;
        std::from_chars(t, t + std::strlen(t), expected);
        EXPECT_EQ(first(*e, std::string("SELECT numeric '") + t + "'"), Value(expected)) << t;
    }
    EXPECT_EQ(first(*e, "SELECT float8 '1e-7'"), Value(1e-7));
    EXPECT_EQ(first(*e, "SELECT numeric '999999999999999'"), Value(std::int64_t(999999999999999)));
    EXPECT_EQ(first(*e, "SELECT int8 '-9007199254740993'"), Value(std::int64_t(-9007199254740993)));
    EXPECT_EQ(first(*e, "SELECT numeric '-0'"), Value(std::int64_t(0)));
    // and a time's fraction of a second, as the seconds' own decimals
    EXPECT_EQ(first(*e, "SELECT timestamp '2026-12-15 10:30:07.25'"),
              Value::date(daysFromCivil(2026, 12, 15, 10, 30, 7.25)));
    EXPECT_EQ(first(*e, "SELECT timestamp '2026-12-15 10:30:07'"),
              Value::date(daysFromCivil(2026, 12, 15, 10, 30, 7)));
}

TEST_F(PgEngineTest, TheEmptyTextIsNull)
{
    auto ins = e->prepare("INSERT INTO nimbo_fin.titulo (id, historico) VALUES (1, :H)");
    ins->bind(1, Value(std::string()));
    ins->step();
    EXPECT_EQ(first(*e, "SELECT count(*) FROM nimbo_fin.titulo WHERE historico IS NULL"), Value(1));
    EXPECT_TRUE(first(*e, "SELECT ''").isNull());
}

TEST_F(PgEngineTest, ErrorsReadAsTheServers)
{
    e->exec("CREATE TABLE nimbo.nomeada (id numeric CONSTRAINT pk_nomeada PRIMARY KEY)");
    e->exec("INSERT INTO nimbo.nomeada VALUES (1)");
    e->exec("INSERT INTO nimbo_fin.titulo (id, codigo_banco, historico) VALUES (1, 1, 'x')");
    e->exec("CREATE FUNCTION nimbo.falha() RETURNS numeric LANGUAGE plpgsql AS"
            " $$BEGIN RAISE EXCEPTION 'ORA-20001: Falha de teste'; END$$");
    const struct
    {
        const char* sql;
        const char* error;
    } cases[] = {
        {"INSERT INTO nimbo.nomeada VALUES (1)", "ORA-00001: unique constraint (NIMBO.PK_NOMEADA) violated"},
        {"INSERT INTO nimbo_fin.banco VALUES (1, 'outro')",
         "ORA-00001: unique constraint (NIMBO_FIN.BANCO.CODIGO_BANCO) violated"},
        {"INSERT INTO nimbo_fin.titulo (id, historico) VALUES (2, 'x')",
         "ORA-00001: unique constraint (NIMBO_FIN.UK_TITULO_HISTORICO) violated"},
        {"INSERT INTO nimbo_fin.banco (codigo_banco) VALUES (3)",
         "ORA-01400: cannot insert NULL into (NIMBO_FIN.BANCO.NOME)"},
        {"UPDATE nimbo_fin.banco SET nome = NULL", "ORA-01407: cannot update (NIMBO_FIN.BANCO.NOME) to NULL"},
        {"INSERT INTO nimbo_fin.titulo (id, codigo_banco) VALUES (3, 9)",
         "ORA-02291: integrity constraint (NIMBO_FIN.FK_TITULO_BANCO) violated - parent key not found"},
        {"DELETE FROM nimbo_fin.banco WHERE codigo_banco = 1",
         "ORA-02292: integrity constraint (NIMBO_FIN.FK_TITULO_BANCO) violated - child record found"},
        {"SELECT 1 / 0", "ORA-01476: divisor is equal to zero"},
        {"SELECT nimbo.falha()", "ORA-20001: Falha de teste"},
        {"SELECT * FROM nimbo.nada", "ORA-00942: table or view does not exist"},
        {"SELECT nada FROM nimbo_fin.banco", "ORA-00904"},
        {"INSERT INTO nimbo_fin.banco VALUES (1234, 'x')", "ORA-01438"},
        {"SELCT 1", "ORA-00900"},
        {"SELECT 1; SELECT 2", "ORA-00900"},
        // every state the server may give reads as one of the server's codes, never ORA-00600
        {"SELECT CASE WHEN random() > 2 THEN 1 ELSE 'a'::text END", "ORA-00932: inconsistent datatypes"},
        {"SELECT 1 WHERE 1", "ORA-00920: invalid relational operator"},
        {"SELECT convert_from('\\xff'::bytea, 'UTF8')", "ORA-29275: partial multibyte character"},
        {"SELECT repeat('x', 2147483647)", "ORA-01489: result of string concatenation is too long"},
        {"SELECT concat(1,2,3,4,5,6,7,8,9,10,1,2,3,4,5,6,7,8,9,10,1,2,3,4,5,6,7,8,9,10,1,2,3,4,5,6,7,8,9,10,"
         "1,2,3,4,5,6,7,8,9,10,1,2,3,4,5,6,7,8,9,10,1,2,3,4,5,6,7,8,9,10,1,2,3,4,5,6,7,8,9,10,"
         "1,2,3,4,5,6,7,8,9,10,1,2,3,4,5,6,7,8,9,10,1)",
         "ORA-00939: too many arguments for function"},
        {"SELECT count(*) FROM nimbo_fin.banco FOR UPDATE", "ORA-03001: unimplemented feature"},
        {"INSERT INTO nimbo_fin.banco (codigo_banco, nome) VALUES (7)", "ORA-00947: not enough values"},
        {"INSERT INTO nimbo_fin.banco (codigo_banco) VALUES (7, 'x')", "ORA-00913: too many values"},
    };
    for (const auto& c : cases) {
        std::string got = errorOf(*e, c.sql);
        EXPECT_EQ(got.find(c.error), 0u) << c.sql << "\n  gave: " << got;
    }
    EXPECT_EQ(first(*e, "SELECT count(*) FROM nimbo_fin.banco"), Value(2));
}

TEST_F(PgEngineTest, AFailingStatementInATransactionUndoesOnlyItself)
{
    e->exec("BEGIN");
    EXPECT_FALSE(e->autocommit());
    e->exec("INSERT INTO nimbo_fin.banco VALUES (3, 'TRES')");
    EXPECT_NE(errorOf(*e, "INSERT INTO nimbo_fin.banco VALUES (3, 'DE NOVO')").find("ORA-00001"),
              std::string::npos);
    // also one that the server refuses as it prepares it
    EXPECT_NE(errorOf(*e, "SELECT nome FROM nimbo_fin.nao_existe").find("ORA-00942"), std::string::npos);
    // the transaction goes on, with what it did before the failure
    e->exec("INSERT INTO nimbo_fin.banco VALUES (4, 'QUATRO')");
    e->exec("COMMIT");
    EXPECT_TRUE(e->autocommit());
    EXPECT_EQ(first(*e, "SELECT count(*) FROM nimbo_fin.banco"), Value(4));
}

TEST_F(PgEngineTest, TheSessionsImmediateBeginIsAPlainOne)
{
    e->exec("BEGIN IMMEDIATE");
    EXPECT_FALSE(e->autocommit());
    e->exec("ROLLBACK");
    EXPECT_TRUE(e->locksRows());
}

TEST_F(PgEngineTest, ARowLockedByOneClientIsBusyForAnotherThatWillNotWait)
{
    auto other = db.engine(1);
    e->exec("BEGIN");
    EXPECT_EQ(first(*e, "SELECT nome FROM nimbo_fin.banco WHERE codigo_banco = 1 FOR UPDATE"),
              Value("BANCO UM"));
    EXPECT_EQ(errorOf(*other, "SELECT nome FROM nimbo_fin.banco WHERE codigo_banco = 1 FOR UPDATE NOWAIT")
                  .find("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"),
              0u);
    // another row is free, and so is reading the locked one
    EXPECT_EQ(first(*other, "SELECT nome FROM nimbo_fin.banco WHERE codigo_banco = 2 FOR UPDATE NOWAIT"),
              Value("BANCO DOIS"));
    EXPECT_EQ(first(*other, "SELECT nome FROM nimbo_fin.banco WHERE codigo_banco = 1"), Value("BANCO UM"));
    // a writer waits as long as its setting says, then gives up with the same error
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(
        errorOf(*other, "UPDATE nimbo_fin.banco SET nome = 'B' WHERE codigo_banco = 1").find("ORA-00054"),
        0u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    e->exec("UPDATE nimbo_fin.banco SET nome = 'PRIMEIRO' WHERE codigo_banco = 1");
    e->exec("COMMIT");
    // released: the second client changes the row as the first left it, losing nothing
    other->exec("UPDATE nimbo_fin.banco SET nome = nome || ' E SEGUNDO' WHERE codigo_banco = 1");
    EXPECT_EQ(first(*e, "SELECT nome FROM nimbo_fin.banco WHERE codigo_banco = 1"),
              Value("PRIMEIRO E SEGUNDO"));
}

TEST_F(PgEngineTest, AClientKilledInsideATransactionLeavesNothingBehind)
{
    const std::string url = db.url;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto c = PgTestDatabase::engine(url);
        c->exec("BEGIN");
        c->exec("INSERT INTO nimbo_fin.banco VALUES (7, 'MORTO')");
        c->exec("SELECT 1 FROM nimbo_fin.banco WHERE codigo_banco = 2 FOR UPDATE");
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // the server notices the connection's end and undoes its transaction, locks included
    auto other = db.engine(5);
    EXPECT_EQ(first(*other, "SELECT nome FROM nimbo_fin.banco WHERE codigo_banco = 2 FOR UPDATE"),
              Value("BANCO DOIS"));
    EXPECT_EQ(first(*other, "SELECT count(*) FROM nimbo_fin.banco"), Value(2));
}

TEST_F(PgEngineTest, AServerThatGoesAwayIsAClearError)
{
    const Value pid = first(*e, "SELECT pg_backend_pid()");
    auto admin = db.engine();
    first(*admin, "SELECT pg_terminate_backend(" + std::to_string(pid.integer()) + ")");
    std::string got = errorOf(*e, "SELECT 1");
    EXPECT_EQ(got.find("ORA-03113: end-of-file on communication channel"), 0u) << got;
    // and it stays said: the connection is gone, not silently another one
    got = errorOf(*e, "SELECT 1");
    EXPECT_EQ(got.find("ORA-03113"), 0u) << got;
}

// The rewrite of the server's dialect, spelt for PostgreSQL: schema tables are the schemas' own,
// names folded as PostgreSQL folds them, MINUS and '' as the server means them.
TEST_F(PgEngineTest, StatementsOfTheServersDialectRunTranslated)
{
    e->exec("INSERT INTO nimbo_fin.titulo (id, codigo_banco, valor) VALUES (1, 1, 100.5), (2, NULL, 200)");
    const struct
    {
        const char* sql;
        std::vector<Value> binds;
        Value first;
    } cases[] = {
        {"select nome from nimbo_fin.banco where codigo_banco = :c", {Value(1)}, Value("BANCO UM")},
        {"SELECT NIMBO_FIN.BANCO.NOME FROM NIMBO_FIN.BANCO WHERE NIMBO_FIN.BANCO.CODIGO_BANCO = 2",
         {},
         Value("BANCO DOIS")},
        {"SELECT TITULO.VALOR FROM NIMBO_FIN.TITULO WHERE TITULO.ID = 1", {}, Value(100.5)},
        {"SELECT B.NOME FROM NIMBO_FIN.BANCO B WHERE B.CODIGO_BANCO = 1 FOR UPDATE NOWAIT",
         {},
         Value("BANCO UM")},
        {"SELECT COUNT(*) FROM (SELECT CODIGO_BANCO FROM NIMBO_FIN.BANCO MINUS SELECT CODIGO_BANCO FROM "
         "NIMBO_FIN.TITULO)",
         {},
         Value(1)},
        {"SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE NOME <> ''", {}, Value(0)},
        {"SELECT \"NOME\" FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 2", {}, Value("BANCO DOIS")},
    };
    for (const auto& c : cases) {
        Translation tr = e->translate(tokenize(c.sql));
        try {
            EXPECT_EQ(first(*e, tr.sql, c.binds), c.first) << c.sql << "\n  ran: " << tr.sql;
        } catch (const DatabaseError& x) {
            ADD_FAILURE() << c.sql << "\n  ran: " << tr.sql << "\n  " << x.what();
        }
    }
}

// The session's clock and date language reach the server as settings of its connection, which a
// rollback of the transaction that wrote them takes back: they are written again after it.
TEST(PgSessionSettings, TheClockOutlivesTheRollbackOfTheTransactionThatWroteIt)
{
    PgTestDatabase db;
    if (!db.available()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    auto s = dbtest::openTestSession(db.url);
    double now = daysFromCivil(2026, 3, 1, 8, 0, 0);
    s->setClock([&] { return now; });
    const char* sql = "SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI') FROM DUAL";
    EXPECT_EQ(dbtest::render(s->scalar(sql)), "01/03/2026 08:00");
    s->executeScript("CREATE TABLE NIMBO_FIN.MARCA (D DATE);");
    s->startTransaction();
    now = daysFromCivil(2026, 3, 2, 9, 30, 0);
    s->execute("INSERT INTO NIMBO_FIN.MARCA (D) VALUES (SYSDATE)");
    EXPECT_EQ(dbtest::render(s->scalar("SELECT TO_CHAR(D, 'DD/MM/YYYY HH24:MI') FROM NIMBO_FIN.MARCA")),
              "02/03/2026 09:30");
    s->rollback();
    EXPECT_EQ(dbtest::render(s->scalar(sql)), "02/03/2026 09:30");
    // and the same on the reading connection of a grid outside a transaction
    now = daysFromCivil(2026, 3, 3, 10, 0, 0);
    auto c = s->browse(sql);
    ASSERT_TRUE(c->next());
    EXPECT_EQ(dbtest::render(c->value(0)), "03/03/2026 10:00");
}

// A bind that a statement reads only as a number is sent as one: a text bound there converts as the
// server converts it (the decimal comma), one that is no number is ORA-01722, on every
// run of the statement, its first runs and its later ones alike.
TEST(PgSessionBinds, ATextBoundAsANumberConvertsByTheSessionsDecimalComma)
{
    PgTestDatabase db;
    if (!db.available()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    auto s = dbtest::openTestSession(db.url);
    s->executeScript(
        "CREATE TABLE NIMBO_FIN.PRECO (ID NUMBER PRIMARY KEY, VALOR NUMBER(15,2));\n"
        "INSERT INTO NIMBO_FIN.PRECO VALUES (1, 7.5);\nINSERT INTO NIMBO_FIN.PRECO VALUES (2, 12);");
    const char* sql = "SELECT COUNT(*) FROM NIMBO_FIN.PRECO WHERE VALOR >= :MINIMO";
    for (int run = 0; run < 8; ++run) {
        Binds number{{"MINIMO", Value(7.5)}}, text{{"MINIMO", Value("7,5")}}, above{{"MINIMO", Value("8")}};
        EXPECT_EQ(dbtest::render(s->scalar(sql, number)), "2");
        EXPECT_EQ(dbtest::render(s->scalar(sql, text)), "2");
        EXPECT_EQ(dbtest::render(s->scalar(sql, above)), "1");
    }
    Binds bad{{"MINIMO", Value("7.5x")}};
    try {
        s->scalar(sql, bad);
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01722"), std::string::npos) << e.what();
    }
}

TEST(PgEngineOpen, NoServerThereIsAClearError)
{
    SessionOptions o;
    o.path = "postgresql:///nada?host=/nonexistent&port=1";
    try {
        openPgEngine(nullptr, o);
        FAIL() << "opened";
    } catch (const DatabaseError& x) {
        EXPECT_EQ(std::string(x.what()).find("ORA-12541: TNS:no listener"), 0u) << x.what();
    }
    EXPECT_TRUE(isConnectionString("postgresql://host/db"));
    EXPECT_TRUE(isConnectionString("postgres:///db"));
    EXPECT_FALSE(isConnectionString("/tmp/postgresql://x.db"));
    EXPECT_FALSE(isConnectionString(":memory:"));
}

// What is shown, logged or stored of a connection string: all but its password.
TEST(PgConnectionString, ShownWithoutItsPassword)
{
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://fv:segredo@db.example:5432/erp", "postgresql://fv@db.example:5432/erp"},
        {"postgres://fv:s%40gredo@/erp?host=/tmp/x", "postgres://fv@/erp?host=/tmp/x"},
        {"postgresql:///erp?host=/tmp/x&password=segredo&user=fv", "postgresql:///erp?host=/tmp/x&user=fv"},
        {"postgresql://db/erp?PASSWORD=a&pass%77ord=b", "postgresql://db/erp"},
        {"postgresql://fv@db/erp?sslmode=require", "postgresql://fv@db/erp?sslmode=require"},
        {"postgresql://", "postgresql://"},
        {"/var/lib/erp/demo.db", "/var/lib/erp/demo.db"},
    };
    for (const auto& [given, shown] : cases)
        EXPECT_EQ(withoutPassword(given), shown) << given;
}

} // namespace

// Inside a transaction each statement runs under a savepoint sent with it, the savepoints released
// a group at a time: a failing statement undoes only itself wherever it stands in its group, also
// right after a release, also several in a row; a block undoes itself whole or keeps what its own
// handler saved; a grid browsed through the transaction reads on while it writes.
class PgSessionWrites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!db.available()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
        s = dbtest::openTestSession(db.url);
        s->executeScript("CREATE TABLE NIMBO_FIN.LANCAMENTO (ID NUMBER(10) PRIMARY KEY, VALOR NUMBER(15,2),"
                         " DATA DATE);");
    }
    // Writes row `id`; false where the server refused it (a key already there).
    bool insert(int id)
    {
        Binds b{{"ID", Value(id)}, {"V", Value(id + 0.25)}, {"D", Value::date(46000 + id % 7)}};
        try {
            return s->execute("INSERT INTO NIMBO_FIN.LANCAMENTO (ID, VALOR, DATA) VALUES (:ID, :V, :D)", b) ==
                   1;
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("ORA-00001"), std::string::npos) << e.what();
            return false;
        }
    }
    std::string ids()
    {
        auto c = s->query("SELECT ID FROM NIMBO_FIN.LANCAMENTO ORDER BY ID");
        std::string out;
        while (c->next())
            out += (out.empty() ? "" : " ") + dbtest::render(c->value(0));
        return out;
    }
    PgTestDatabase db;
    std::unique_ptr<Session> s;
};

TEST_F(PgSessionWrites, AFailingStatementUndoesOnlyItselfWhereverItStandsInItsGroup)
{
    // the failures' places among 20 statements: every place of the first two groups and beyond
    std::vector<std::vector<int>> cases;
    for (int at = 0; at < 20; ++at)
        cases.push_back({at});
    cases.push_back({7, 8});
    cases.push_back({6, 7, 8, 9});
    cases.push_back({0, 1, 2, 3, 4, 5, 6, 7, 8});
    for (const auto& failing : cases) {
        std::string where;
        for (int at : failing)
            where += std::to_string(at) + " ";
        SCOPED_TRACE("failing at " + where);
        s->execute("DELETE FROM NIMBO_FIN.LANCAMENTO");
        ASSERT_TRUE(insert(1000));
        s->startTransaction();
        std::string expected = "";
        for (int k = 0; k < 20; ++k) {
            const bool fails = std::find(failing.begin(), failing.end(), k) != failing.end();
            EXPECT_EQ(insert(fails ? 1000 : k + 1), !fails) << k;
            if (!fails) expected += std::to_string(k + 1) + " ";
        }
        s->commit();
        EXPECT_EQ(ids(), expected + "1000");
        EXPECT_EQ(dbtest::render(s->scalar("SELECT SUM(VALOR) FROM NIMBO_FIN.LANCAMENTO")),
                  dbtest::render(s->scalar("SELECT SUM(ID + 0.25) FROM NIMBO_FIN.LANCAMENTO")));
    }
}

TEST_F(PgSessionWrites, ABlockFailsWholeOrKeepsWhatItsHandlerSavedWhereverItStarts)
{
    const char* failing = "BEGIN INSERT INTO NIMBO_FIN.LANCAMENTO (ID) VALUES (500); "
                          "INSERT INTO NIMBO_FIN.LANCAMENTO (ID) VALUES (1000); END;";
    const char* handled =
        "BEGIN INSERT INTO NIMBO_FIN.LANCAMENTO (ID) VALUES (600); "
        "BEGIN INSERT INTO NIMBO_FIN.LANCAMENTO (ID) VALUES (1000); "
        "EXCEPTION WHEN OTHERS THEN INSERT INTO NIMBO_FIN.LANCAMENTO (ID) VALUES (601); END; "
        "INSERT INTO NIMBO_FIN.LANCAMENTO (ID) VALUES (602); END;";
    for (int before = 0; before <= 17; ++before) {
        SCOPED_TRACE(std::to_string(before) + " statements before the blocks");
        s->execute("DELETE FROM NIMBO_FIN.LANCAMENTO");
        ASSERT_TRUE(insert(1000));
        s->startTransaction();
        std::string expected;
        for (int k = 1; k <= before; ++k) {
            ASSERT_TRUE(insert(k));
            expected += std::to_string(k) + " ";
        }
        EXPECT_THROW(s->execute(failing), DatabaseError);
        EXPECT_NO_THROW(s->execute(handled));
        // a statement failing right after them, and one that goes on
        EXPECT_FALSE(insert(1000));
        EXPECT_TRUE(insert(700));
        EXPECT_THROW(s->execute(failing), DatabaseError);
        s->commit();
        EXPECT_EQ(ids(), expected + "600 601 602 700 1000");
    }
}

TEST_F(PgSessionWrites, AGridBrowsedThroughTheTransactionReadsOnWhileItWrites)
{
    s->startTransaction();
    for (int k = 1; k <= 700; ++k)
        ASSERT_TRUE(insert(k));
    auto grid = s->browse("SELECT ID FROM NIMBO_FIN.LANCAMENTO ORDER BY ID");
    int read = 0, written = 0;
    for (int k = 0; grid->next(); ++k) {
        EXPECT_EQ(dbtest::render(grid->value(0)), std::to_string(read + 1));
        ++read;
        // between the grid's rows: writes, one in three refused
        if (k % 50 == 0) {
            EXPECT_EQ(insert(k % 150 == 0 ? 1 : 2000 + k), k % 150 != 0);
            written += k % 150 != 0;
        }
    }
    EXPECT_EQ(read, 700);
    s->commit();
    EXPECT_EQ(dbtest::render(s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.LANCAMENTO")),
              std::to_string(700 + written));
}

// A date bound as a text where a statement takes a date is read as the server reads it, in a
// transaction or not; one that is no date fails that statement alone. So does a number's text.
TEST_F(PgSessionWrites, TextsBoundAsDatesAndNumbersReadAsTheServerReadsThem)
{
    struct Caso
    {
        const char* data;
        const char* valor;
        const char* stored; // empty: refused, with the server's error
        const char* error;
    };
    const Caso casos[] = {
        {"10/12/2026", "1234,5", "D:10/12/2026 00:00:00 1234.5", ""},
        {"10/12/2026 13:45:10", "7", "D:10/12/2026 13:45:10 7", ""},
        {"2026-12-11 08:00:00", "-0,25", "D:11/12/2026 08:00:00 -0.25", ""},
        {"", "", "NULL NULL", ""},
        {"31/02/2026", "1", "", "ORA-"},
        {"amanhã", "1", "", "ORA-"},
        {"10/12/2026", "12.5", "", "ORA-01722"},
    };
    for (bool inside : {false, true}) {
        int id = 0;
        if (inside) s->startTransaction();
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.data) + " " + c.valor + (inside ? " in a transaction" : ""));
            const Value key(++id + (inside ? 100 : 0));
            Binds b{{"ID", key}, {"V", Value(c.valor)}, {"D", Value(c.data)}};
            const char* sql = "INSERT INTO NIMBO_FIN.LANCAMENTO (ID, VALOR, DATA) VALUES (:ID, :V, :D)";
            if (!*c.stored) {
                try {
                    s->execute(sql, b);
                    ADD_FAILURE() << "no error";
                } catch (const DatabaseError& e) {
                    EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
                }
                continue;
            }
            EXPECT_EQ(s->execute(sql, b), 1);
            Binds k{{"ID", key}};
            auto r = s->query("SELECT DATA, VALOR FROM NIMBO_FIN.LANCAMENTO WHERE ID = :ID", k);
            ASSERT_TRUE(r->next());
            EXPECT_EQ(dbtest::render(r->value(0)) + " " + dbtest::render(r->value(1)), c.stored);
        }
        if (inside) s->commit();
    }
    EXPECT_EQ(dbtest::render(s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.LANCAMENTO")), "8");
}
