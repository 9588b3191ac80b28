// What the dialect layer costs over raw SQLite when it writes: 10,000 rows inserted in one
// transaction through the session, with given keys and with keys drawn from a sequence, beside raw
// sqlite3 doing the same inserts into the same table in the same run.

#include "platform/dbserver/Session.h"
#include "tests/support/dbserver/TestDatabase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

using namespace dbserver;

namespace {

// Each benchmark makes its own WriteData, which opens a session on a new file, creates the table
// and the sequence, and deletes the files when it goes. The raw benchmark closes that session and
// opens the same file with sqlite3; the other two share insertThroughSession and differ only in
// where the key comes from. One iteration is one transaction of kRows inserts, and the rows stay,
// so the table grows from iteration to iteration and the given keys must run on.
constexpr int kRows = 10000;

std::string benchFile(const char* name)
{
    return testsupport::tempPath(std::string("bench_") + name);
}

void removeDb(const std::string& p)
{
    for (const char* suffix :
         {"", "-wal", "-shm", "-queue", "-sequences", "-sequences-wal", "-sequences-shm"})
        std::remove((p + suffix).c_str());
}

const char* const kTable = "CREATE TABLE NIMBO_FIN.TITULO (SEQUENCIAL NUMBER PRIMARY KEY, CONTA NUMBER(6),"
                           " VALOR NUMBER(15,2), HISTORICO VARCHAR2(60), VENCIMENTO DATE)";

// A file with the table as the session makes it (its checks included), for both sides to fill.
struct WriteData
{
    std::string path;
    std::unique_ptr<Session> session;

    explicit WriteData(const char* name) : path(benchFile(name))
    {
        removeDb(path);
        SessionOptions o;
        o.path = path;
        session = Session::open(o);
        session->execute(kTable);
        session->execute("CREATE SEQUENCE NIMBO_FIN.SQ_TITULO");
    }
    ~WriteData()
    {
        // Members are destroyed after this body, so without the reset the files would be deleted
        // while the session still had them open.
        session.reset();
        removeDb(path);
    }
};

void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
}

void BM_InsertsRawSqlite(benchmark::State& state)
{
    WriteData data("writes_raw");
    data.session.reset();
    sqlite3* db = nullptr;
    check(db, sqlite3_open(data.path.c_str(), &db));
    check(db,
          sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr));
    sqlite3_stmt* st = nullptr;
    // The quotes make the dotted name one identifier; without them SQLite would look for a table
    // TITULO in an attached database NIMBO_FIN. Preparing outside the loop keeps this parsing out
    // of the time.
    check(db, sqlite3_prepare_v2(
                  db,
                  "INSERT INTO \"NIMBO_FIN.TITULO\" (SEQUENCIAL, CONTA, VALOR, HISTORICO, VENCIMENTO)"
                  " VALUES (?1, ?2, ?3, ?4, ?5)",
                  -1, &st, nullptr));
    std::int64_t key = 0;
    for (auto _ : state) {
        check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
        for (int i = 0; i < kRows; ++i) {
            const std::string text = "Frete " + std::to_string(i);
            // The key counts on across iterations: the second starts at 10001, as keys 1 to 10000
            // are still in the table.
            sqlite3_bind_int64(st, 1, ++key);
            sqlite3_bind_int64(st, 2, i % 20 + 1);
            sqlite3_bind_double(st, 3, 100.25 + i);
            sqlite3_bind_text(st, 4, text.data(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 5, 46000.0 + i % 90);
            check(db, sqlite3_step(st));
            sqlite3_reset(st);
        }
        check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    }
    // sqlite3_close refuses with SQLITE_BUSY while a statement is unfinalized, so the order
    // matters.
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsertsRawSqlite)->Unit(benchmark::kMillisecond);

void insertThroughSession(benchmark::State& state, bool nextval)
{
    WriteData data(nextval ? "writes_nextval" : "writes_session");
    Session& s = *data.session;
    const std::string sql =
        std::string("INSERT INTO NIMBO_FIN.TITULO (SEQUENCIAL, CONTA, VALOR, HISTORICO, VENCIMENTO)"
                    " VALUES (") +
        (nextval ? "NIMBO_FIN.SQ_TITULO.NEXTVAL" : ":S") + ", :C, :V, :H, :D)";
    std::int64_t key = 0;
    // The loop fills these by position, so their order must match e[0] to e[3]; S is added last,
    // for e[4], and left out when the statement has no :S.
    Binds b{{"C", Value()}, {"V", Value()}, {"H", Value()}, {"D", Value()}};
    if (!nextval) b.set("S", Value());
    auto& e = b.entries();
    for (auto _ : state) {
        s.startTransaction();
        for (int i = 0; i < kRows; ++i) {
            e[0].value = Value(i % 20 + 1);
            e[1].value = Value(100.25 + i);
            e[2].value = Value("Frete " + std::to_string(i));
            e[3].value = Value::date(46000.0 + i % 90);
            if (!nextval) e[4].value = Value(++key);
            // The SQL text goes in with every row, so whatever the session does with it is part of
            // the time, unlike in the raw loop.
            s.execute(sql, b);
        }
        s.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InsertsSession(benchmark::State& state)
{
    insertThroughSession(state, false);
}
BENCHMARK(BM_InsertsSession)->Unit(benchmark::kMillisecond);

void BM_InsertsSessionNextvalKeys(benchmark::State& state)
{
    insertThroughSession(state, true);
}
BENCHMARK(BM_InsertsSessionNextvalKeys)->Unit(benchmark::kMillisecond);

} // namespace
