// A session whose connection to the shared server goes away: the statement that meets the loss is
// ORA-03113, the transaction that was open is reported lost and nothing of it stays, and the next
// statement runs on a connection made again with the session's settings. The session's server process
// is ended from another connection on the tests' server; a server stopped and started again is one of
// the test's own, since the tests' server is shared by the tests that run beside it.

#include "DbTestSupport.h"
#include "PgTestSupport.h"

#include "platform/dbserver/Error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace dbtest;

namespace {

std::string errorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const DatabaseError& e) {
        return e.what();
    }
    return "no error";
}

// The server process that the session's rows of a temporary table are marked with.
std::int64_t serverProcessOf(Engine& admin, const char* rowsTable)
{
    auto st = admin.prepare(std::string("SELECT DISTINCT ora_session FROM ") + rowsTable);
    if (!st->step()) return 0;
    return st->columnInteger(0);
}

// Ends the server process `pid` and waits until the server has let it go.
void endServerProcess(Engine& admin, std::int64_t pid)
{
    const std::string p = std::to_string(pid);
    auto kill = admin.prepare("SELECT pg_terminate_backend(" + p + ")");
    kill->step();
    for (int i = 0; i < 500; ++i) {
        auto alive = admin.prepare("SELECT count(*) FROM pg_stat_activity WHERE pid = " + p);
        alive->step();
        if (alive->columnInteger(0) == 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "the server process " << p << " did not end";
}

TEST(PgLostConnection, ATransactionLostWithTheConnectionIsReportedAndNothingOfItStays)
{
    PgTestDatabase db;
    if (!db.available()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    auto s = openTestSession(db.url);
    s->nls().dateLanguage = "ENGLISH";
    std::string many;
    for (int i = 1; i <= 600; ++i)
        many += "INSERT INTO NIMBO.MUITOS VALUES (" + std::to_string(i) + ");\n";
    s->executeScript("CREATE TABLE NIMBO_FIN.MARCA (ID NUMBER PRIMARY KEY, D DATE);\n"
                     "CREATE TABLE NIMBO.MUITOS (ID NUMBER PRIMARY KEY);\n" +
                     many +
                     "CREATE GLOBAL TEMPORARY TABLE NIMBO.SESSAO_TESTE (NOME VARCHAR2(20)) ON COMMIT "
                     "PRESERVE ROWS;\n"
                     "INSERT INTO NIMBO.SESSAO_TESTE VALUES ('guardado');");
    auto admin = db.engine();
    const char* rows = "nimbo.\"sessao_teste$rows\"";
    const std::int64_t first = serverProcessOf(*admin, rows);
    ASSERT_NE(first, 0);

    s->startTransaction();
    s->execute("INSERT INTO NIMBO_FIN.MARCA VALUES (1, SYSDATE)");
    // a grid of the transaction, partly read
    auto inside = s->browse("SELECT ID FROM NIMBO.MUITOS ORDER BY ID");
    ASSERT_TRUE(inside->next());
    endServerProcess(*admin, first);

    std::string got = errorOf([&] { s->execute("INSERT INTO NIMBO_FIN.MARCA VALUES (2, SYSDATE)"); });
    EXPECT_EQ(got.find("ORA-03113: end-of-file on communication channel"), 0u) << got;
    EXPECT_NE(got.find("the transaction that was open is lost"), std::string::npos) << got;
    EXPECT_FALSE(s->inTransaction());
    EXPECT_EQ(s->reconnections(), 0u);
    // the grid's cursor ends with its connection, as an error
    got = errorOf([&] {
        while (inside->next()) {
        }
    });
    EXPECT_EQ(got.find("ORA-03113"), 0u) << got;

    // the server is there: the next statement makes the connection again, and is told that the
    // transaction was lost, as is every statement until the rollback
    got = errorOf([&] { s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.MARCA"); });
    EXPECT_EQ(got.find("ORA-25402: transaction must roll back"), 0u) << got;
    EXPECT_EQ(s->reconnections(), 1u);
    got = errorOf([&] { s->execute("INSERT INTO NIMBO_FIN.MARCA VALUES (3, SYSDATE)"); });
    EXPECT_EQ(got.find("ORA-25402"), 0u) << got;
    EXPECT_NO_THROW(s->rollback());
    EXPECT_FALSE(s->inTransaction());

    // nothing of the transaction stays, and none of its statements ran on the new connection
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.MARCA")), "0");
    // the session speaks as before: its clock, date language, user, schema and temporary rows
    EXPECT_EQ(render(s->scalar("SELECT TO_CHAR(SYSDATE, 'DD MON YYYY HH24:MI') || ' ' || USER FROM DUAL")),
              "15 DEC 2026 10:30 NIMBO");
    EXPECT_EQ(render(s->scalar("SELECT NOME FROM NIMBO.SESSAO_TESTE")), "guardado");
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM MUITOS")), "600");
    const std::int64_t second = serverProcessOf(*admin, rows);
    EXPECT_NE(second, first);
    got = errorOf([&] { inside->next(); });
    EXPECT_NE(got, "no error");

    // outside a transaction: the statement that meets the loss fails alone, the next one runs; a grid
    // on the reading connection, which was not lost, reads on
    auto apart = s->browse("SELECT ID FROM NIMBO.MUITOS ORDER BY ID");
    ASSERT_TRUE(apart->next());
    endServerProcess(*admin, second);
    got = errorOf([&] { s->execute("INSERT INTO NIMBO_FIN.MARCA VALUES (4, SYSDATE)"); });
    EXPECT_EQ(got.find("ORA-03113"), 0u) << got;
    EXPECT_EQ(got.find("transaction"), std::string::npos) << got;
    s->execute("INSERT INTO NIMBO_FIN.MARCA VALUES (5, SYSDATE)");
    EXPECT_EQ(s->reconnections(), 2u);
    EXPECT_EQ(render(s->scalar("SELECT MIN(ID) || '-' || MAX(ID) FROM NIMBO_FIN.MARCA")), "5-5");
    int read = 1;
    while (apart->next())
        ++read;
    EXPECT_EQ(read, 600);
    s->startTransaction();
    s->execute("INSERT INTO NIMBO_FIN.MARCA VALUES (6, SYSDATE)");
    s->commit();
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.MARCA")), "2");
}

// A block whose handler takes every error must not take the loss of the connection for one of its
// own: what it did before went with the connection. Nor does a commit pass over a transaction lost.
TEST(PgLostConnection, ABlockThatHandlesEveryErrorAndACommitStillReportTheLoss)
{
    PgTestDatabase db;
    if (!db.available()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    auto s = openTestSession(db.url);
    s->executeScript("CREATE TABLE NIMBO_FIN.MARCA (ID NUMBER PRIMARY KEY);\n"
                     "CREATE GLOBAL TEMPORARY TABLE NIMBO.SESSAO_TESTE (NOME VARCHAR2(20)) ON COMMIT "
                     "PRESERVE ROWS;\n"
                     "INSERT INTO NIMBO.SESSAO_TESTE VALUES ('x');");
    auto admin = db.engine();
    endServerProcess(*admin, serverProcessOf(*admin, "nimbo.\"sessao_teste$rows\""));
    std::string got = errorOf([&] {
        s->execute("BEGIN INSERT INTO NIMBO_FIN.MARCA VALUES (1); EXCEPTION WHEN OTHERS THEN NULL; END;");
    });
    EXPECT_EQ(got.find("ORA-03113"), 0u) << got;
    s->execute("BEGIN INSERT INTO NIMBO_FIN.MARCA VALUES (2); END;");
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) || ':' || MAX(ID) FROM NIMBO_FIN.MARCA")), "1:2");
    EXPECT_EQ(s->reconnections(), 1u);

    // the commit of a transaction lost says so, and ends it
    s->startTransaction();
    s->execute("INSERT INTO NIMBO_FIN.MARCA VALUES (3)");
    endServerProcess(*admin, serverProcessOf(*admin, "nimbo.\"sessao_teste$rows\""));
    got = errorOf([&] { s->execute("INSERT INTO NIMBO_FIN.MARCA VALUES (4)"); });
    EXPECT_EQ(got.find("ORA-03113"), 0u) << got;
    got = errorOf([&] { s->commit(); });
    EXPECT_EQ(got.find("ORA-25402: transaction must roll back"), 0u) << got;
    EXPECT_FALSE(s->inTransaction());
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) || ':' || MAX(ID) FROM NIMBO_FIN.MARCA")), "1:2");
    EXPECT_EQ(s->reconnections(), 2u);
}

// A block that meets the loss of the connection says what became of it: where it was committing,
// that the server may or may not have applied it, so that the user looks before running it again.
// The session's server process is ended by a routine of the block, between two of its statements.
TEST(PgLostConnection, ABlockThatCommitsSaysWhatBecameOfIt)
{
    PgTestDatabase db;
    if (!db.available()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    auto s = openTestSession(db.url);
    s->executeScript("CREATE TABLE NIMBO_FIN.MARCA (ID NUMBER PRIMARY KEY);\n"
                     "CREATE GLOBAL TEMPORARY TABLE NIMBO.SESSAO_TESTE (NOME VARCHAR2(20)) ON COMMIT "
                     "PRESERVE ROWS;\n"
                     "INSERT INTO NIMBO.SESSAO_TESTE VALUES ('x');");
    auto admin = db.engine();
    s->routines().addProcedure("NIMBO.ENCERRA_SESSAO", {}, [&](Session&, Args&) {
        endServerProcess(*admin, serverProcessOf(*admin, "nimbo.\"sessao_teste$rows\""));
        return Value();
    });
    struct Row
    {
        const char* block;
        const char* said;   // what the error says of the block
        const char* stands; // the rows that stand after it, read on the connection made again
    };
    const char* notKnown = "the connection was lost as the block committed: whether the server applied it is "
                           "not known";
    const Row rows[] = {
        // the loss met at the block's COMMIT
        {"BEGIN INSERT INTO NIMBO_FIN.MARCA VALUES (1); NIMBO.ENCERRA_SESSAO; COMMIT; END;", notKnown, "0:"},
        // at the commit of a block run outside a transaction, which the session makes at its end
        {"BEGIN INSERT INTO NIMBO_FIN.MARCA VALUES (2); NIMBO.ENCERRA_SESSAO; END;", notKnown, "0:"},
        // where the block's handler took the loss for an error of its own
        {"BEGIN INSERT INTO NIMBO_FIN.MARCA VALUES (3); NIMBO.ENCERRA_SESSAO; COMMIT; EXCEPTION WHEN OTHERS "
         "THEN "
         "NULL; END;",
         notKnown, "0:"},
        // before any commit: nothing of it stands
        {"BEGIN NIMBO.ENCERRA_SESSAO; INSERT INTO NIMBO_FIN.MARCA VALUES (4); COMMIT; END;",
         "; the block is lost: the server undid all of it", "0:"},
        // after a commit: what it did before the commit stands
        {"BEGIN INSERT INTO NIMBO_FIN.MARCA VALUES (5); COMMIT; NIMBO.ENCERRA_SESSAO; INSERT INTO "
         "NIMBO_FIN.MARCA "
         "VALUES (6); COMMIT; END;",
         "the connection was lost after the block committed: the server applied it up to its last commit and "
         "undid the rest",
         "1:5"},
    };
    std::uint64_t reconnections = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.block);
        const std::string got = errorOf([&] { s->execute(r.block); });
        EXPECT_EQ(got.find("ORA-03113: end-of-file on communication channel"), 0u) << got;
        EXPECT_NE(got.find(r.said), std::string::npos) << got;
        EXPECT_FALSE(s->inTransaction());
        EXPECT_EQ(render(s->scalar("SELECT COUNT(*) || ':' || MAX(ID) FROM NIMBO_FIN.MARCA")), r.stands);
        EXPECT_EQ(s->reconnections(), ++reconnections);
        s->execute("DELETE FROM NIMBO_FIN.MARCA");
    }

    // a plain statement and a block that does not commit, which the session's transaction holds, say
    // what they said before
    std::string got = errorOf([&] {
        s->execute("BEGIN NIMBO.ENCERRA_SESSAO; END;");
        s->execute("INSERT INTO NIMBO_FIN.MARCA VALUES (7)");
    });
    EXPECT_EQ(got.find("ORA-03113"), 0u) << got;
    EXPECT_EQ(got.find("block"), std::string::npos) << got;
    s->startTransaction();
    s->execute("INSERT INTO NIMBO_FIN.MARCA VALUES (8)");
    got = errorOf(
        [&] { s->execute("BEGIN NIMBO.ENCERRA_SESSAO; INSERT INTO NIMBO_FIN.MARCA VALUES (9); END;"); });
    EXPECT_NE(got.find("; the transaction that was open is lost: the server undid all of it"),
              std::string::npos)
        << got;
    EXPECT_NO_THROW(s->rollback());
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.MARCA")), "0");
}

// Runs a program of PostgreSQL's, as the account the tests' server runs under when there is one; its
// exit status.
int runProgram(std::vector<std::string> argv)
{
    const char* account = std::getenv("FV_PG_ACCOUNT");
    if (account && *account) argv.insert(argv.begin(), {"runuser", "-u", account, "--"});
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A PostgreSQL cluster of the test's own in a temporary folder, reached through a socket there.
class OwnServer
{
public:
    OwnServer()
    {
        const char* bin = std::getenv("FV_PG_BIN");
        if (!bin || testServer().empty() || !std::filesystem::exists(std::string(bin) + "/initdb")) return;
        bin_ = bin;
        std::string pattern = std::filesystem::temp_directory_path().string() + "/fv-pg-own.XXXXXX";
        if (!::mkdtemp(pattern.data())) return;
        dir_ = pattern;
        const char* account = std::getenv("FV_PG_ACCOUNT");
        if (account && *account) {
            const passwd* pw = ::getpwnam(account);
            if (!pw || ::chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
        }
        if (runProgram({bin_ + "/initdb", "-D", dir_ + "/data", "-U", "fv", "-A", "trust", "-E", "UTF8",
                        "--locale=C.UTF-8", "--no-sync"}) != 0)
            return;
        if (!start()) return;
        url = "postgresql:///postgres?host=" + dir_ + "&port=5432&user=fv";
    }
    ~OwnServer()
    {
        if (dir_.empty()) return;
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    bool start()
    {
        return runProgram({bin_ + "/pg_ctl", "-D", dir_ + "/data", "-l", dir_ + "/server.log", "-w", "-t",
                           "60", "-o",
                           "-c listen_addresses='' -k " + dir_ +
                               " -p 5432 -c fsync=off -c max_connections=20 -c shared_buffers=16MB",
                           "start"}) == 0;
    }
    bool stop()
    {
        return runProgram({bin_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "immediate", "-w", "stop"}) == 0;
    }

    std::string url; // empty when the server could not be made

private:
    std::string bin_;
    std::string dir_;
};

TEST(PgLostConnection, AServerStoppedAndStartedAgain)
{
    OwnServer server;
    if (server.url.empty())
        GTEST_SKIP() << "no PostgreSQL server programs (FV_PG_BIN) to make a server of its own";
    auto s = openTestSession(server.url);
    std::string many;
    for (int i = 1; i <= 300; ++i)
        many += "INSERT INTO NIMBO_FIN.MUITOS VALUES (" + std::to_string(i) + ");\n";
    s->executeScript("CREATE TABLE NIMBO_FIN.MARCA (ID NUMBER PRIMARY KEY, D DATE);\n"
                     "INSERT INTO NIMBO_FIN.MARCA VALUES (1, SYSDATE);\n"
                     "CREATE TABLE NIMBO_FIN.MUITOS (ID NUMBER PRIMARY KEY);\n" +
                     many);
    // a grid on the reading connection, partly read
    auto apart = s->browse("SELECT ID FROM NIMBO_FIN.MUITOS ORDER BY ID");
    ASSERT_TRUE(apart->next());
    s->startTransaction();
    s->execute("INSERT INTO NIMBO_FIN.MARCA VALUES (2, SYSDATE)");
    ASSERT_TRUE(server.stop());

    std::string got = errorOf([&] { s->execute("INSERT INTO NIMBO_FIN.MARCA VALUES (3, SYSDATE)"); });
    EXPECT_EQ(got.find("ORA-03113"), 0u) << got;
    EXPECT_FALSE(s->inTransaction());
    // while the server is away, each statement says the session is not connected
    for (int i = 0; i < 2; ++i) {
        got = errorOf([&] { s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.MARCA"); });
        EXPECT_EQ(got.find("ORA-03114: not connected to ORACLE"), 0u) << got;
    }
    EXPECT_NO_THROW(s->rollback());
    EXPECT_EQ(s->reconnections(), 0u);

    ASSERT_TRUE(server.start());
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) || ' ' || TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI') FROM "
                               "NIMBO_FIN.MARCA")),
              "1 15/12/2026 10:30");
    EXPECT_EQ(s->reconnections(), 1u);
    s->execute("INSERT INTO NIMBO_FIN.MARCA VALUES (4, SYSDATE)");
    EXPECT_EQ(render(s->scalar("SELECT SUM(ID) FROM NIMBO_FIN.MARCA")), "5");
    // the grid of the reading connection lost ends as an error; a new one reads through a reading
    // connection made again, which speaks as the session does
    got = errorOf([&] {
        while (apart->next()) {
        }
    });
    EXPECT_EQ(got.find("ORA-03113"), 0u) << got;
    auto again =
        s->browse("SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI'), ID FROM NIMBO_FIN.MUITOS ORDER BY ID");
    int read = 0;
    while (again->next()) {
        EXPECT_EQ(render(again->value(0)), "15/12/2026 10:30");
        ++read;
    }
    EXPECT_EQ(read, 300);
}

} // namespace
