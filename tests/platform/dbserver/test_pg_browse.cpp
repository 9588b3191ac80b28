// A grid's query on the shared server: read a batch at a time through a server cursor, inside the
// session's transaction where one is open (seeing what it wrote) and on a reading connection of the
// session's own otherwise, which holds nothing once the rows are read and never holds back the
// session's own statements, its commits or its DDL.

#include "DbTestSupport.h"
#include "PgTestSupport.h"

#include "platform/dbserver/Error.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>

using namespace dbserver;
using dbtest::PgTestDatabase;
using dbtest::render;

namespace {

constexpr int kRows = 12345;

class PgBrowse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!db.available()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
        SessionOptions o;
        o.path = db.url;
        o.lockWaitSeconds = 3; // a wait that should not happen fails the test quickly
        s = Session::open(o);
        s->setClock(dbtest::fixedNow);
        s->executeScript(R"(
CREATE TABLE NIMBO_FIN.LINHA (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(30), VALOR NUMBER(15,2));
CREATE GLOBAL TEMPORARY TABLE NIMBO_FIN.TMP_LINHA (ID NUMBER(10)) ON COMMIT PRESERVE ROWS;
)");
        admin = PQconnectdb(db.url.c_str());
        ASSERT_EQ(PQstatus(admin), CONNECTION_OK);
        PQclear(PQexec(admin, ("INSERT INTO nimbo_fin.linha SELECT g, 'LINHA ' || g, g / 100.0 FROM"
                               " generate_series(1, " +
                               std::to_string(kRows) + ") g")
                                  .c_str()));
    }
    void TearDown() override
    {
        s.reset();
        if (admin) PQfinish(admin);
    }

    // Server processes of this database that hold a transaction open while idle.
    int idleInTransaction() const
    {
        PGresult* r = PQexec(admin, "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                                    " AND state = 'idle in transaction'");
        const int n = std::atoi(PQgetvalue(r, 0, 0));
        PQclear(r);
        return n;
    }

    // Reads `n` rows (all with -1), checking that each is the next id.
    static int readOn(Cursor& c, int& expected, int n = -1)
    {
        int read = 0;
        while ((n < 0 || read < n) && c.next()) {
            EXPECT_EQ(c.asInteger(0), expected) << "row " << read;
            ++expected;
            ++read;
        }
        return read;
    }

    PgTestDatabase db;
    std::unique_ptr<Session> s;
    PGconn* admin = nullptr;
};

TEST_F(PgBrowse, ReadsEveryRowInOrderAndHoldsNothingOnceRead)
{
    auto c = s->browse("SELECT ID, NOME, VALOR, SYSDATE FROM NIMBO_FIN.LINHA ORDER BY ID");
    ASSERT_EQ(c->columnCount(), 4);
    int next = 1;
    ASSERT_EQ(readOn(*c, next, 10), 10);
    EXPECT_EQ(c->asText(1), "LINHA 10");
    EXPECT_DOUBLE_EQ(c->asDouble(2), 0.10);
    // the session's clock, as on its own connection
    EXPECT_DOUBLE_EQ(c->value(3).toDouble(), dbtest::fixedNow());
    // a partly read grid keeps its reading transaction, apart from the session's
    EXPECT_EQ(idleInTransaction(), 1);
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.LINHA")), std::to_string(kRows));
    EXPECT_EQ(readOn(*c, next), kRows - 10);
    EXPECT_EQ(idleInTransaction(), 0);

    // a small result is read in its first batch and ends there
    auto few = s->browse("SELECT ID FROM NIMBO_FIN.LINHA WHERE ID <= 3 ORDER BY ID");
    next = 1;
    ASSERT_TRUE(few->next());
    EXPECT_EQ(idleInTransaction(), 0);
}

TEST_F(PgBrowse, OutsideATransactionItGoesOnAsOpenedWhileTheSessionWritesCommitsAndChangesTables)
{
    auto c = s->browse("SELECT ID FROM NIMBO_FIN.LINHA ORDER BY ID");
    int next = 1;
    ASSERT_EQ(readOn(*c, next, 500), 500);
    Binds b{{"ID", Value(kRows + 1)}};
    s->execute("INSERT INTO NIMBO_FIN.LINHA (ID, NOME) VALUES (:ID, 'NOVA')", b);
    s->startTransaction();
    s->execute("DELETE FROM NIMBO_FIN.LINHA WHERE ID > 12000");
    s->commit();
    // DDL on the table the grid reads: its rows are read first, so nothing waits
    EXPECT_NO_THROW(s->execute("ALTER TABLE NIMBO_FIN.LINHA ADD (OBS VARCHAR2(10))"));
    EXPECT_EQ(readOn(*c, next), kRows - 500);
    EXPECT_EQ(idleInTransaction(), 0);
}

TEST_F(PgBrowse, InsideATransactionItSeesWhatTheTransactionWroteAndOutlivesItsEnd)
{
    s->startTransaction();
    Binds b{{"ID", Value(kRows + 1)}};
    s->execute("INSERT INTO NIMBO_FIN.LINHA (ID, NOME) VALUES (:ID, 'NOVA')", b);
    auto c = s->browse("SELECT ID FROM NIMBO_FIN.LINHA ORDER BY ID");
    int next = 1;
    ASSERT_EQ(readOn(*c, next, 300), 300);
    auto r = s->browse("SELECT ID FROM NIMBO_FIN.LINHA WHERE ID > 12000 ORDER BY ID");
    int nextOfR = 12001;
    ASSERT_EQ(readOn(*r, nextOfR, 1), 1);
    s->execute("DELETE FROM NIMBO_FIN.LINHA WHERE ID < 100");
    // a commit ends the server's cursors: their rows were read first, as they stood at their opening
    s->commit();
    EXPECT_EQ(readOn(*c, next), kRows + 1 - 300);
    EXPECT_EQ(readOn(*r, nextOfR), kRows - 12000);
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.LINHA")), std::to_string(kRows + 1 - 99));

    // and a rollback
    s->startTransaction();
    s->execute("DELETE FROM NIMBO_FIN.LINHA WHERE ID > 12000");
    auto g = s->browse("SELECT ID FROM NIMBO_FIN.LINHA WHERE ID > 11000 ORDER BY ID");
    int nextOfG = 11001;
    ASSERT_EQ(readOn(*g, nextOfG, 1), 1);
    s->rollback();
    EXPECT_EQ(readOn(*g, nextOfG), 999);
    EXPECT_EQ(render(s->scalar("SELECT MAX(ID) FROM NIMBO_FIN.LINHA")), std::to_string(kRows + 1));
}

TEST_F(PgBrowse, AFailingBatchFailsTheQueryOnlyAndTheTransactionGoesOn)
{
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "inside a transaction" : "outside");
        if (inTransaction) s->startTransaction();
        Binds b{{"ID", Value(kRows + 1)}};
        s->execute("INSERT INTO NIMBO_FIN.LINHA (ID, NOME) VALUES (:ID, 'NOVA')", b);
        auto other = s->browse("SELECT ID FROM NIMBO_FIN.LINHA ORDER BY ID");
        int nextOfOther = 1;
        ASSERT_EQ(readOn(*other, nextOfOther, 1), 1);
        auto c = s->browse("SELECT 100 / (ID - 3000) FROM NIMBO_FIN.LINHA ORDER BY ID");
        int read = 0;
        try {
            while (c->next())
                ++read;
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("ORA-01476"), std::string::npos) << e.what();
        }
        EXPECT_LT(read, 3000);
        c.reset();
        // the other grid and the transaction's write are there still
        EXPECT_EQ(readOn(*other, nextOfOther), kRows);
        if (inTransaction) s->commit();
        EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.LINHA")), std::to_string(kRows + 1));
        s->execute("DELETE FROM NIMBO_FIN.LINHA WHERE ID > 12345");
    }
    EXPECT_EQ(idleInTransaction(), 0);
}

TEST_F(PgBrowse, TheSessionsTemporaryRowsAreItsOwn)
{
    s->execute("INSERT INTO NIMBO_FIN.TMP_LINHA (ID) SELECT ID FROM NIMBO_FIN.LINHA WHERE ID <= 250");
    auto c = s->browse("SELECT T.ID FROM NIMBO_FIN.TMP_LINHA T ORDER BY T.ID");
    int next = 1;
    EXPECT_EQ(readOn(*c, next), 250);
}

} // namespace

namespace {

// A grid of 1000 rows on the embedded file and on the shared server (where a test server is given).
template <class F> void onBothEngines(const char* name, F&& run)
{
    dbtest::TempDbFile file(name);
    PgTestDatabase server;
    for (const std::string& where : {file.path, server.url}) {
        if (where.empty()) continue; // no test server: the file only
        SCOPED_TRACE(where == file.path ? "embedded file" : "shared server");
        SessionOptions o;
        o.path = where;
        o.lockWaitSeconds = 3; // a wait that should not happen fails the test quickly
        auto s = Session::open(o);
        s->execute("CREATE TABLE NIMBO_FIN.LINHA (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(30))");
        s->startTransaction();
        for (int id = 1; id <= 1000; ++id) {
            Binds b{{"ID", Value(id)}};
            s->execute("INSERT INTO NIMBO_FIN.LINHA (ID, NOME) VALUES (:ID, 'LINHA')", b);
        }
        s->commit();
        run(*s, o);
    }
}

// A query opened after a change committed, or after the session's own change inside its
// transaction, reads that change while a grid of the session stands open partly read (the
// server's read committed: each statement sees what was committed when it began); the grid reads
// on as it stood when it opened.
TEST(BrowseAfterAChange, AQueryOpenedAfterAChangeReadsItWhileAGridIsPartlyRead)
{
    onBothEngines("browse_after_a_change", [](Session& s, const SessionOptions& o) {
        auto other = Session::open(o);
        auto set = [](Session& on, const char* nome) {
            Binds b{{"NOME", Value(std::string(nome))}};
            on.execute("UPDATE NIMBO_FIN.LINHA SET NOME = :NOME WHERE ID = 7", b);
        };
        struct Step
        {
            const char* what;
            std::function<void()> change;
            const char* reads;
        } steps[] = {
            {"the session's own change", [&] { set(s, "DA SESSAO"); }, "DA SESSAO"},
            {"another session's change", [&] { set(*other, "DE OUTRA"); }, "DE OUTRA"},
            {"another session's change not committed yet",
             [&] {
                 other->startTransaction();
                 set(*other, "AINDA NAO");
             },
             "DE OUTRA"},
            {"that change committed", [&] { other->commit(); }, "AINDA NAO"},
            {"the session's own change after another's",
             [&] {
                 set(*other, "DE OUTRA");
                 set(s, "DE NOVO");
             },
             "DE NOVO"},
            {"the session's change inside its transaction",
             [&] {
                 s.startTransaction();
                 set(s, "NA TRANSACAO");
             },
             "NA TRANSACAO"},
            {"that transaction committed", [&] { s.commit(); }, "NA TRANSACAO"},
        };
        for (const Step& step : steps) {
            const std::string before = render(s.scalar("SELECT NOME FROM NIMBO_FIN.LINHA WHERE ID = 7"));
            // a list on screen that the user has not scrolled to its end, opened before the change
            auto grid = s.browse("SELECT ID, NOME FROM NIMBO_FIN.LINHA ORDER BY ID");
            ASSERT_TRUE(grid->next());
            step.change();
            for (const char* time : {"opened", "reopened"}) {
                auto c = s.browse("SELECT NOME FROM NIMBO_FIN.LINHA WHERE ID = 7 OR ID > 500 ORDER BY ID");
                ASSERT_TRUE(c->next());
                EXPECT_EQ(render(c->value(0)), step.reads) << step.what << ", " << time;
            }
            // the grid reads on as it stood when it opened
            int rows = 1;
            while (grid->next()) {
                ++rows;
                if (grid->asInteger(0) == 7) {
                    EXPECT_EQ(render(grid->value(1)), before) << step.what;
                }
            }
            EXPECT_EQ(rows, 1000) << step.what;
        }
        EXPECT_EQ(render(other->scalar("SELECT NOME FROM NIMBO_FIN.LINHA WHERE ID = 7")), "NA TRANSACAO");
    });
}

// A grid whose later rows fail: a statement run meanwhile is none the worse, and the grid fails
// where it reaches them, and again as it is read on, while other grids read.
TEST(BrowseAfterAChange, AGridThatFailsFailsAgainAndSpoilsNoOtherGrid)
{
    onBothEngines("browse_failing", [](Session& s, const SessionOptions&) {
        auto failing = s.browse("SELECT 100 / (ID - 300) FROM NIMBO_FIN.LINHA ORDER BY ID");
        ASSERT_TRUE(failing->next());
        EXPECT_EQ(render(s.scalar("SELECT COUNT(*) FROM NIMBO_FIN.LINHA")), "1000");
        int read = 1;
        for (int time = 0; time < 2; ++time) {
            try {
                while (failing->next())
                    ++read;
                ADD_FAILURE() << "no error";
            } catch (const DatabaseError& e) {
                EXPECT_NE(std::string(e.what()).find("ORA-01476"), std::string::npos) << e.what();
            }
            EXPECT_LT(read, 300);
            auto c = s.browse("SELECT ID FROM NIMBO_FIN.LINHA WHERE ID > 100 ORDER BY ID");
            ASSERT_TRUE(c->next());
            EXPECT_EQ(c->asInteger(0), 101);
        }
    });
}

} // namespace
