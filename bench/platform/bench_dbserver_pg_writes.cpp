// Writes through the dialect layer on the server that FV_TEST_POSTGRESQL names
// (scripts/with-postgresql), beside the same writes through libpq in the same run: 10,000 inserts,
// then 10,000 updates of those rows, each loop in one transaction, rolled back at its end. The
// session keeps the server's statement-level rollback (a failing statement undoes only itself)
// where libpq's loop would lose its transaction; run them with
// --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true.

#include "PgBenchDatabase.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <string>

using namespace dbserver;

namespace {

// Must not exceed the 10,000 rows generated for LANCAMENTO_FEITO. The update loops expect one row
// for each id from 1 to kRows, and an id without a row would be reported as an error.
constexpr int kRows = 10000;

// Holds one table for each kind of write: LANCAMENTO_NOVO starts empty and takes the inserts,
// LANCAMENTO_FEITO is filled in advance for the updates. As the loops roll back, both keep these
// contents from one benchmark to the next.
struct PgWriteData : PgBenchDatabase
{
    PgWriteData() : PgBenchDatabase("fv_bench_writes_")
    {
        if (!session) return;
        session->executeScript(R"(
CREATE TABLE NIMBO_FIN.LANCAMENTO_NOVO (ID NUMBER(10) PRIMARY KEY, CONTA NUMBER(6), HISTORICO VARCHAR2(60),
  VALOR NUMBER(15,2), DATA DATE);
CREATE TABLE NIMBO_FIN.LANCAMENTO_FEITO (ID NUMBER(10) PRIMARY KEY, CONTA NUMBER(6), HISTORICO VARCHAR2(60),
  VALOR NUMBER(15,2), DATA DATE);
)");
        // The ids run from 1 to 10,000 without gaps, the same ids that row and TextRow produce.
        // Row 100 starts with account 3 and amount 1.00, and the update changes the amount to
        // 101.00.
        directExec("INSERT INTO nimbo_fin.lancamento_feito SELECT g, g % 97, 'Lancamento ' || g, g / 100.0,"
                   " timestamp '2026-01-01' + g * interval '1 minute' FROM generate_series(1, 10000) g");
        directExec("ANALYZE nimbo_fin.lancamento_novo");
        directExec("ANALYZE nimbo_fin.lancamento_feito");
    }
};

// Created on the first call, outside the timing loops, and shared by the insert and update
// benchmarks.
PgWriteData& data()
{
    static PgWriteData d;
    return d;
}

// The row's values as the program holds them, and as a client of libpq writes them as text.
Binds row(int i)
{
    // For i = 100 this gives account 3 (100 % 97), amount 101.00 and day 46000. The values are
    // bound by name, so the insert and the update can use them in different orders.
    return Binds{{"ID", Value(i)},
                 {"CONTA", Value(i % 97)},
                 {"H", Value("Frete do conhecimento " + std::to_string(i))},
                 {"V", Value(100.0 + i / 100.0)},
                 {"D", Value::date(46000 + i % 20)}};
}

// The strings own the text and params points into them, so the pointers are good only as long as
// this object. A copy would still point into the object it was copied from.
struct TextRow
{
    std::string id, conta, historico, valor, data;
    const char* params[5];
    explicit TextRow(int i)
        : id(std::to_string(i)), conta(std::to_string(i % 97)),
          historico("Frete do conhecimento " + std::to_string(i))
    {
        // The buffer serves twice. The amount is copied into its string before the date overwrites
        // it.
        char v[32];
        // Two decimals, to match the column NUMBER(15,2): row 100 gives "101.00", the same amount
        // that row binds as a double.
        std::snprintf(v, sizeof v, "%.2f", 100.0 + i / 100.0);
        valor = v;
        // day 46000 is 2025-12-09
        std::snprintf(v, sizeof v, "2025-12-%02d 00:00:00", 9 + i % 20);
        data = v;
        // Taken last, when the strings have their final contents, since an assignment may move a
        // string's buffer. The order is that of $1 to $5 in the statements.
        params[0] = id.c_str();
        params[1] = conta.c_str();
        params[2] = historico.c_str();
        params[3] = valor.c_str();
        params[4] = data.c_str();
    }
};

// Runs one transaction of kRows statements per iteration. Making the binds is part of the measured
// time, as making the TextRow is in the libpq loops.
void sessionLoop(benchmark::State& state, const char* sql)
{
    if (!data().session) return state.SkipWithError("no PostgreSQL server (FV_TEST_POSTGRESQL)");
    Session& s = *data().session;
    for (auto _ : state) {
        s.startTransaction();
        for (int i = 1; i <= kRows; ++i) {
            Binds b = row(i);
            // The statement must report exactly one row written. An update that matched nothing
            // would otherwise pass for a fast one.
            if (s.execute(sql, b) != 1) state.SkipWithError("a row was not written");
        }
        // Takes the rows back, so that the next iteration can insert the same ids without breaking
        // the primary key and the updates start from the same values.
        s.rollback();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void libpqLoop(benchmark::State& state, const char* name, const char* sql)
{
    if (!data().direct) return state.SkipWithError("no PostgreSQL server (FV_TEST_POSTGRESQL)");
    PGconn* c = data().direct;
    // Prepared before the timing starts, so the loop measures execution only. The types of the
    // five parameters are left for the server to infer.
    PQclear(PQprepare(c, name, sql, 5, nullptr));
    for (auto _ : state) {
        PQclear(PQexec(c, "BEGIN"));
        for (int i = 1; i <= kRows; ++i) {
            TextRow t(i);
            PGresult* r = PQexecPrepared(c, name, 5, t.params, nullptr, nullptr, 0);
            // PQcmdTuples gives the number of affected rows as text, hence the comparison with
            // "1".
            if (PQresultStatus(r) != PGRES_COMMAND_OK || std::string(PQcmdTuples(r)) != "1")
                state.SkipWithError("a row was not written");
            PQclear(r);
        }
        PQclear(PQexec(c, "ROLLBACK"));
    }
    // The library may call the function several times, and PostgreSQL refuses to prepare a name
    // already in use, so the name is released at the end.
    PQclear(PQexec(c, ("DEALLOCATE " + std::string(name)).c_str()));
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The loop of libpqLoop with the statement-level rollback the session keeps, written the way a
// client of libpq keeps it (as psql's ON_ERROR_ROLLBACK does, but pipelined): each row's savepoint,
// the row and the savepoint's release sent together, one round trip a row.
void libpqGuardedLoop(benchmark::State& state, const char* name, const char* sql)
{
    if (!data().direct) return state.SkipWithError("no PostgreSQL server (FV_TEST_POSTGRESQL)");
    PGconn* c = data().direct;
    PQclear(PQprepare(c, name, sql, 5, nullptr));
    // The savepoint commands are prepared as well, so the server does not parse them again for
    // each row.
    PQclear(PQprepare(c, "bench_take", "SAVEPOINT bench_row", 0, nullptr));
    PQclear(PQprepare(c, "bench_release", "RELEASE SAVEPOINT bench_row", 0, nullptr));
    for (auto _ : state) {
        PQclear(PQexec(c, "BEGIN"));
        for (int i = 1; i <= kRows; ++i) {
            TextRow t(i);
            // In pipeline mode the three statements are queued without waiting for answers.
            // PQpipelineSync then marks the end of the group and sends it.
            PQenterPipelineMode(c);
            PQsendQueryPrepared(c, "bench_take", 0, nullptr, nullptr, nullptr, 0);
            PQsendQueryPrepared(c, name, 5, t.params, nullptr, nullptr, 0);
            PQsendQueryPrepared(c, "bench_release", 0, nullptr, nullptr, nullptr, 0);
            PQpipelineSync(c);
            // Results come back in the order sent, and a null from PQgetResult ends those of one
            // statement. So k is 0 for the savepoint, 1 for the row and 2 for the release, and the
            // row count is checked for k = 1 alone.
            for (int k = 0; k < 3; ++k) {
                while (PGresult* r = PQgetResult(c)) {
                    if (PQresultStatus(r) != PGRES_COMMAND_OK ||
                        (k == 1 && std::string(PQcmdTuples(r)) != "1"))
                        state.SkipWithError("a row was not written");
                    PQclear(r);
                }
            }
            // The sync has a result of its own, which must be read before PQexitPipelineMode, as
            // that call fails while results are waiting.
            PQclear(PQgetResult(c)); // the sync's
            PQexitPipelineMode(c);
        }
        PQclear(PQexec(c, "ROLLBACK"));
    }
    // Gives back the three names, so that the next call, for inserts or updates, can prepare them
    // again.
    for (const char* n : {name, "bench_take", "bench_release"})
        PQclear(PQexec(c, ("DEALLOCATE " + std::string(n)).c_str()));
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PgInsertsThroughSession(benchmark::State& state)
{
    sessionLoop(state, "INSERT INTO NIMBO_FIN.LANCAMENTO_NOVO (ID, CONTA, HISTORICO, VALOR, DATA) VALUES "
                       "(:ID, :CONTA, :H, :V, :D)");
}
BENCHMARK(BM_PgInsertsThroughSession)->Unit(benchmark::kMillisecond);

void BM_PgInsertsThroughLibpq(benchmark::State& state)
{
    libpqLoop(state, "insert_novo",
              "INSERT INTO nimbo_fin.lancamento_novo (id, conta, historico, valor, data) VALUES ($1, $2, $3, "
              "$4, $5)");
}
BENCHMARK(BM_PgInsertsThroughLibpq)->Unit(benchmark::kMillisecond);

// Uses a statement name of its own, apart from the unguarded insert, over the same SQL and the
// same rows. The difference between the two times is the price of the savepoints.
void BM_PgInsertsThroughLibpqGuarded(benchmark::State& state)
{
    libpqGuardedLoop(
        state, "insert_novo_guarded",
        "INSERT INTO nimbo_fin.lancamento_novo (id, conta, historico, valor, data) VALUES ($1, $2, "
        "$3, $4, $5)");
}
BENCHMARK(BM_PgInsertsThroughLibpqGuarded)->Unit(benchmark::kMillisecond);

// Each id finds its row by the primary key, and the rollback in sessionLoop restores the old
// values after the 10,000 updates.
void BM_PgUpdatesThroughSession(benchmark::State& state)
{
    sessionLoop(state, "UPDATE NIMBO_FIN.LANCAMENTO_FEITO SET CONTA = :CONTA, HISTORICO = :H, VALOR = :V, "
                       "DATA = :D WHERE ID = :ID");
}
BENCHMARK(BM_PgUpdatesThroughSession)->Unit(benchmark::kMillisecond);

void BM_PgUpdatesThroughLibpq(benchmark::State& state)
{
    // The id stays $1 although it comes last in the statement, so TextRow's order of parameters
    // fits both the insert and the update.
    libpqLoop(state, "update_feito",
              "UPDATE nimbo_fin.lancamento_feito SET conta = $2, historico = $3, valor = $4, data = $5 "
              "WHERE id = $1");
}
BENCHMARK(BM_PgUpdatesThroughLibpq)->Unit(benchmark::kMillisecond);

} // namespace
