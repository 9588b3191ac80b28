// What the dialect layer costs over raw SQLite: a browse statement with server functions, and a
// plain scan of a large table.

#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Lexer.h"
#include "platform/dbserver/Session.h"
#include "tests/support/dbserver/TestDatabase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

using namespace dbserver;

namespace {

// Prefixes the name before the test support turns it into a path, so "browse" is passed on as
// "bench_browse" and "scan" as "bench_scan": two databases that do not share a file.
std::string benchFile(const char* name)
{
    return testsupport::tempPath(std::string("bench_") + name);
}

// The result of std::remove is ignored, so files that are not there do no harm. It runs before a
// database is opened and again after its session is closed.
void removeDb(const std::string& p)
{
    std::remove(p.c_str());
    // SQLite keeps a write-ahead log and its shared index beside the main file under these
    // suffixes. They go together with it, since a log left behind does not belong to the next
    // database of that name.
    std::remove((p + "-wal").c_str());
    std::remove((p + "-shm").c_str());
    // The sequences file has a log and an index of its own, so it takes three names here where the
    // queue takes one.
    for (const char* companion : {"-queue", "-sequences", "-sequences-wal", "-sequences-shm"})
        std::remove((p + companion).c_str());
}

// Banks, accounts and 10,000 titles.
struct BrowseData
{
    std::string path = benchFile("browse");
    std::unique_ptr<Session> session;

    // Old files are removed before the open, so that the CREATE TABLE statements do not meet
    // tables from an earlier run. The function is registered and the rows are committed before a
    // benchmark reads them.
    BrowseData()
    {
        removeDb(path);
        SessionOptions o;
        o.path = path;
        session = Session::open(o);
        // Takes the amount and the amount paid and subtracts them as doubles. The browse passes
        // the second one through NVL, so an unpaid title arrives as 0 and not as null.
        session->routines().addFunction(
            "NIMBO_FIN.PKG_TITULO_RECEBER.SALDO", {{"V"}, {"P"}},
            [](Session&, Args& a) { return Value(a[0].toDouble() - a[1].toDouble()); });
        session->executeScript(R"(
CREATE TABLE NIMBO_FIN.BANCO (CODIGO_BANCO NUMBER(3) PRIMARY KEY, NOME VARCHAR2(40));
CREATE TABLE NIMBO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE NUMBER PRIMARY KEY, CODIGO_BANCO NUMBER(3), CONTA VARCHAR2(20));
CREATE TABLE NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER NUMBER PRIMARY KEY, SEQUENCIAL_CONTA_CORRENTE NUMBER,
  VALOR NUMBER(15,2), VALOR_PAGO NUMBER(15,2), SITUACAO VARCHAR2(1), HISTORICO VARCHAR2(60), DATA_VENCIMENTO DATE);
)");
        // One transaction holds the 20 banks, 20 accounts and 10,000 titles. Without it the
        // inserts would commit one by one, and the setup would take far longer.
        session->startTransaction();
        for (int b = 1; b <= 20; ++b) {
            Binds p{{"C", Value(b)}, {"N", Value("BANCO " + std::to_string(b))}};
            session->execute("INSERT INTO NIMBO_FIN.BANCO VALUES (:C, :N)", p);
            Binds c{{"S", Value(b)}, {"C", Value(b)}, {"K", Value("0001-" + std::to_string(b))}};
            session->execute("INSERT INTO NIMBO_FIN.CONTA_CORRENTE VALUES (:S, :C, :K)", c);
        }
        // The remainder i % 20 + 1 stays within 1 to 20, so each title finds one account and one
        // bank and the join returns exactly 10,000 rows. Title 30, for example, gets account 11,
        // amount 130, no payment (30 % 3 is 0), status P, no text (30 % 5 is 0) and day 46030. The
        // nulls give NVL something to replace.
        for (int i = 1; i <= 10000; ++i) {
            Binds t{{"S", Value(i)},
                    {"C", Value(i % 20 + 1)},
                    {"V", Value(100.0 + i)},
                    {"P", i % 3 ? Value(10.0) : Value()},
                    {"SIT", Value(i % 2 ? "A" : "P")},
                    {"H", i % 5 ? Value("Frete " + std::to_string(i)) : Value()},
                    {"D", Value::date(46000 + i % 90)}};
            session->execute("INSERT INTO NIMBO_FIN.TITULO_RECEBER VALUES (:S, :C, :V, :P, :SIT, :H, :D)", t);
        }
        session->commit();
    }
    // The session is closed by hand before the files are removed. Left to the member's own
    // destruction, it would close after this body, with its files already deleted under it.
    ~BrowseData()
    {
        session.reset();
        removeDb(path);
    }
};

// The database is built on the first call and shared by the benchmarks that use it, then removed
// at program exit. Callers reach it before their timing loop, so the 10,000 inserts are not
// measured.
BrowseData& browse()
{
    static BrowseData d;
    return d;
}

// The browse joins three tables in the WHERE clause and uses NVL, DECODE and the registered
// function, which the session has to deal with before SQLite can run it. Amounts start at 101, so
// a :MINIMO of 0 keeps all the titles.
const char* kBrowse =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER, B.NOME, C.CONTA, NVL(T.HISTORICO, 'SEM HISTÓRICO') HISTORICO, "
    "DECODE(T.SITUACAO, 'A', 'Aberto', 'P', 'Pago', 'Outro') SITUACAO, "
    "NIMBO_FIN.PKG_TITULO_RECEBER.SALDO(T.VALOR, NVL(T.VALOR_PAGO, 0)) SALDO, T.DATA_VENCIMENTO "
    "FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.CONTA_CORRENTE C, NIMBO_FIN.BANCO B "
    "WHERE C.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE AND B.CODIGO_BANCO = C.CODIGO_BANCO "
    "AND T.VALOR > :MINIMO";

// Measures a complete read: the query is opened, each column of each row is fetched as a Value,
// and the cursor is dropped at the end of the iteration. DoNotOptimize keeps the compiler from
// discarding the unused values.
void BM_BrowseThroughSession(benchmark::State& state)
{
    Session& s = *browse().session;
    Binds b{{"MINIMO", Value(0)}};
    for (auto _ : state) {
        auto c = s.query(kBrowse, b);
        std::int64_t n = 0;
        while (c->next()) {
            for (int i = 0; i < c->columnCount(); ++i)
                benchmark::DoNotOptimize(c->value(i));
            ++n;
        }
        // A join that lost or doubled rows would give a time that compares with nothing, so the
        // run is reported as an error.
        if (n != 10000) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_BrowseThroughSession)->Unit(benchmark::kMillisecond);

// A screen opens the browse and shows its first 50 rows.
void BM_BrowseFirst50ThroughSession(benchmark::State& state)
{
    Session& s = *browse().session;
    Binds b{{"MINIMO", Value(0)}};
    for (auto _ : state) {
        auto c = s.query(kBrowse, b);
        // The count is tested before next(), so a 51st row is not asked for. The cursor is then
        // dropped with most of its result unread.
        for (int n = 0; n < 50 && c->next(); ++n)
            for (int i = 0; i < c->columnCount(); ++i)
                benchmark::DoNotOptimize(c->value(i));
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_BrowseFirst50ThroughSession)->Unit(benchmark::kMicrosecond);

// The counterpart of the function registered in BrowseData. The argument count is not checked here
// because the registration fixes it at two. SQLite reads a null as 0.0, but the statement already
// replaces nulls with IFNULL.
void saldo(sqlite3_context* ctx, int, sqlite3_value** v)
{
    sqlite3_result_double(ctx, sqlite3_value_double(v[0]) - sqlite3_value_double(v[1]));
}

// The browse by hand on SQLite, reusing one prepared statement; `rows` 0 reads them all.
void browseByHand(benchmark::State& state, int rows)
{
    // Makes sure the file exists and its rows are committed before a second connection opens it.
    browse();
    sqlite3* db = nullptr;
    sqlite3_open_v2(browse().path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Registered before the statement is prepared, because SQLite looks up functions at that point
    // and would refuse an unknown name.
    sqlite3_create_function(db, "saldo", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, saldo, nullptr,
                            nullptr);
    // The tables are quoted because the dot is part of their name in the file. Unquoted, SQLite
    // would take NIMBO_FIN for an attached database. IFNULL and CASE stand in for NVL and DECODE.
    const char* sql =
        "SELECT T.SEQUENCIAL_TITULO_RECEBER, B.NOME, C.CONTA, IFNULL(T.HISTORICO, 'SEM HISTÓRICO') "
        "HISTORICO, "
        "CASE T.SITUACAO WHEN 'A' THEN 'Aberto' WHEN 'P' THEN 'Pago' ELSE 'Outro' END SITUACAO, "
        "saldo(T.VALOR, IFNULL(T.VALOR_PAGO, 0)) SALDO, T.DATA_VENCIMENTO "
        "FROM \"NIMBO_FIN.TITULO_RECEBER\" T, \"NIMBO_FIN.CONTA_CORRENTE\" C, \"NIMBO_FIN.BANCO\" B "
        "WHERE C.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE AND B.CODIGO_BANCO = C.CODIGO_BANCO "
        "AND T.VALOR > ?1";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    for (auto _ : state) {
        // A value can be bound only while the statement is not being stepped. That holds on the
        // first pass and, thanks to the reset below, on later ones.
        sqlite3_bind_int(st, 1, 0);
        std::int64_t n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                // The type is asked before the value is read, since reading may convert the column
                // in place. A null falls to the default and reads nothing.
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(st, i));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(st, i));
                    break;
                case SQLITE_TEXT:
                    // The text is copied because SQLite's pointer is good only until the next step
                    // or reset.
                    benchmark::DoNotOptimize(
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
                    break;
                default:
                    break;
                }
            }
            // With rows at 0 this is never true, as n is already 1 at the first test, so the loop
            // runs to the end. With 50 it stops right after the 50th row.
            if (++n == rows) break;
        }
        // Ends the read, also one broken off early, and makes the statement ready for the next
        // bind and step.
        sqlite3_reset(st);
        if (n != (rows ? rows : 10000)) state.SkipWithError("wrong row count");
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * (rows ? rows : 10000));
}

void BM_BrowseHandWrittenForSqlite(benchmark::State& state)
{
    browseByHand(state, 0);
}
BENCHMARK(BM_BrowseHandWrittenForSqlite)->Unit(benchmark::kMillisecond);

void BM_BrowseFirst50HandWrittenForSqlite(benchmark::State& state)
{
    browseByHand(state, 50);
}
BENCHMARK(BM_BrowseFirst50HandWrittenForSqlite)->Unit(benchmark::kMicrosecond);

// The cost of a statement's text the second time: the translation and the prepared statement are
// kept, so a lookup by key costs what the engine's own lookup costs.
const char* kLookup = "SELECT NVL(T.HISTORICO, '-'), T.VALOR FROM NIMBO_FIN.TITULO_RECEBER T WHERE "
                      "T.SEQUENCIAL_TITULO_RECEBER = :S";

// Title 77 has a text, as 77 % 5 is 2, so NVL passes "Frete 77" through. The same text and key are
// used each time, and one row is fetched by its primary key.
void BM_RerunOfACachedStatement(benchmark::State& state)
{
    Session& s = *browse().session;
    Binds b{{"S", Value(77)}};
    for (auto _ : state) {
        auto c = s.query(kLookup, b);
        benchmark::DoNotOptimize(c->next());
        benchmark::DoNotOptimize(c->value(0));
    }
}
BENCHMARK(BM_RerunOfACachedStatement)->Unit(benchmark::kMicrosecond);

// 1,000,000 rows.
struct ScanData
{
    std::string path = benchFile("scan");
    std::unique_ptr<Session> session;
    // The table is created through the session, so its name and column types are those the dialect
    // layer gives it, while the rows are made inside the engine.
    ScanData()
    {
        removeDb(path);
        SessionOptions o;
        o.path = path;
        session = Session::open(o);
        session->execute("CREATE TABLE NIMBO_FIN.MOVIMENTO (ID NUMBER PRIMARY KEY, VALOR NUMBER(15,2), "
                         "HISTORICO VARCHAR2(40))");
        // The recursive query counts from 1 to 1,000,000 and inserts a row for each number, with
        // no bind or call per row. Row 100 gets 137.00 and "Movimento 100". The table name is
        // quoted because the engine is given its own SQL here.
        session->engine().exec(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000) "
            "INSERT INTO \"NIMBO_FIN.MOVIMENTO\" SELECT x, round(x * 1.37, 2), 'Movimento ' || x FROM n");
    }
    ~ScanData()
    {
        session.reset();
        removeDb(path);
    }
};

// Built on first use, so a run filtered to the browse benchmarks does not pay for a million rows.
ScanData& scan()
{
    static ScanData d;
    return d;
}

// Reads through the typed accessors, asDouble and isNull, where the browse builds a Value for each
// column. The raw scan below does the same work per row, so the two times can be set side by side.
void BM_ScanThroughSession(benchmark::State& state)
{
    Session& s = *scan().session;
    for (auto _ : state) {
        auto c = s.query("SELECT ID, VALOR, HISTORICO FROM NIMBO_FIN.MOVIMENTO");
        double sum = 0;
        std::size_t chars = 0;
        while (c->next()) {
            sum += c->asDouble(0) + c->asDouble(1);
            // Counts the rows whose HISTORICO is not null, not characters. The text is tested for
            // null but not fetched.
            chars += c->isNull(2) ? 0 : 1;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ScanThroughSession)->Unit(benchmark::kMillisecond);

void BM_ScanRawSqlite(benchmark::State& state)
{
    scan();
    sqlite3* db = nullptr;
    sqlite3_open_v2(scan().path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT ID, VALOR, HISTORICO FROM \"NIMBO_FIN.MOVIMENTO\"", -1, &st, nullptr);
    for (auto _ : state) {
        double sum = 0;
        std::size_t chars = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_double(st, 0) + sqlite3_column_double(st, 1);
            chars += sqlite3_column_type(st, 2) == SQLITE_NULL ? 0 : 1;
        }
        // Rewinds the finished statement so that the next iteration scans from the first row
        // again.
        sqlite3_reset(st);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ScanRawSqlite)->Unit(benchmark::kMillisecond);

} // namespace

// SUM of a million NUMBER(15,2) amounts: exact in decimal through the session, binary floating point
// in SQLite's own sum.
void BM_SumOfAMillionAmountsThroughSession(benchmark::State& state)
{
    // One value comes back per iteration, but the items processed are counted in rows summed, as
    // in the raw version.
    Session& s = *scan().session;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.scalar("SELECT SUM(VALOR) FROM NIMBO_FIN.MOVIMENTO"));
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_SumOfAMillionAmountsThroughSession)->Unit(benchmark::kMillisecond);

void BM_SumOfAMillionAmountsRawSqlite(benchmark::State& state)
{
    scan();
    sqlite3* db = nullptr;
    sqlite3_open_v2(scan().path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT SUM(VALOR) FROM \"NIMBO_FIN.MOVIMENTO\"", -1, &st, nullptr);
    for (auto _ : state) {
        // A sum without GROUP BY gives exactly one row, so a single step is enough. The column is
        // read before the reset, which ends that row.
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_double(st, 0));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_SumOfAMillionAmountsRawSqlite)->Unit(benchmark::kMillisecond);

// A 10 MB statement that sums ones: refused by its size, before a token is read.
void BM_RefusalOfATenMegabyteSumOfOnes(benchmark::State& state)
{
    Session& s = *browse().session;
    // Built once, outside the timing: 8 characters of SELECT 1, 5,000,000 times "+1" and 10
    // characters of FROM DUAL make 10,000,018 bytes.
    std::string sql = "SELECT 1";
    for (int i = 0; i < 5'000'000; ++i)
        sql += "+1";
    sql += " FROM DUAL";
    for (auto _ : state) {
        try {
            // The exception is the expected outcome and is swallowed. A normal return means the
            // limit did not hold and marks the run as an error.
            s.execute(sql);
            state.SkipWithError("the statement ran");
        } catch (const DatabaseError&) {
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(sql.size()));
}
BENCHMARK(BM_RefusalOfATenMegabyteSumOfOnes)->Unit(benchmark::kMillisecond);

// NVL nested in its first argument, as deep as the server reads: each statement is new to the
// session (its innermost value changes), so that each is read and rewritten whole.
void BM_NvlNestedInItsFirstArgument(benchmark::State& state)
{
    Session& s = *browse().session;
    const int depth = int(state.range(0));
    // The two halves grow together. Depth 2 with the value 7 gives SELECT NVL(NVL(7, 0), 1) FROM
    // DUAL, the innermost call getting the fallback 0.
    std::string head = "SELECT ", tail;
    for (int i = 0; i < depth; ++i) {
        head += "NVL(";
        tail += ", " + std::to_string(i) + ")";
    }
    // one count for every run, so that no repetition finds its statements already read
    static std::int64_t n = 0;
    for (auto _ : state) {
        // The innermost value is never null, so no fallback is used and the result must be n
        // itself.
        Value v = s.scalar(head + std::to_string(++n) + tail + " FROM DUAL");
        if (v.toDouble() != double(n)) state.SkipWithError("wrong value");
    }
}
BENCHMARK(BM_NvlNestedInItsFirstArgument)->Arg(64)->Arg(128)->Arg(255)->Unit(benchmark::kMillisecond);

// CASE nested in its results, as deep as the rewrite takes it: the rewrite alone, since the engine's
// own parser reads only a few dozen levels of CASE.
void BM_NestedCaseRewritten(benchmark::State& state)
{
    Session& s = *browse().session;
    const int depth = int(state.range(0));
    // Depth 2 gives CASE WHEN VALOR > 0 THEN CASE WHEN VALOR > 1 THEN VALOR + 1 ELSE 0 END ELSE 1
    // END. The ELSE parts close from the inside out.
    std::string sql = "SELECT ";
    for (int i = 0; i < depth; ++i)
        sql += "CASE WHEN VALOR > " + std::to_string(i) + " THEN ";
    sql += "VALOR + 1";
    for (int i = 0; i < depth; ++i)
        sql += " ELSE " + std::to_string(i) + " END";
    sql += " FROM NIMBO_FIN.TITULO_RECEBER";
    // The text is split into tokens once, before the loop, so the time is that of translate alone.
    // The result is not executed.
    const std::vector<Token> tokens = tokenize(sql);
    for (auto _ : state) {
        Translation t = s.engine().translate(tokens);
        benchmark::DoNotOptimize(t.sql.data());
    }
}
BENCHMARK(BM_NestedCaseRewritten)->Arg(32)->Arg(64)->Arg(128)->Arg(255)->Unit(benchmark::kMillisecond);
