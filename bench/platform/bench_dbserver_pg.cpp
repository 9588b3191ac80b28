// What the dialect layer costs over PostgreSQL itself, on the server that FV_TEST_POSTGRESQL names
// (scripts/with-postgresql): a browse statement with the server's functions through the session,
// against the same statement written for PostgreSQL and run through libpq; a cached lookup; and the
// first screen of a grid over a million rows, browsed in batches against read whole.

#include "PgBenchDatabase.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

using namespace dbserver;

namespace {

// A database of this run on the test server, with banks, accounts and 10,000 titles.
struct PgBrowseData : PgBenchDatabase
{
    // Fills the database only if the base class has opened a session. Without one the object still
    // exists, and the benchmarks check for it before they use it.
    PgBrowseData() : PgBenchDatabase("fv_bench_")
    {
        if (!session) return;
        session->executeScript(R"(
CREATE TABLE NIMBO_FIN.BANCO (CODIGO_BANCO NUMBER(3) PRIMARY KEY, NOME VARCHAR2(40));
CREATE TABLE NIMBO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE NUMBER PRIMARY KEY, CODIGO_BANCO NUMBER(3), CONTA VARCHAR2(20));
CREATE TABLE NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER NUMBER PRIMARY KEY, SEQUENCIAL_CONTA_CORRENTE NUMBER,
  VALOR NUMBER(15,2), VALOR_PAGO NUMBER(15,2), SITUACAO VARCHAR2(1), HISTORICO VARCHAR2(60), DATA_VENCIMENTO DATE);
)");
        // The banks, accounts and titles go into one transaction, which spares the setup a commit
        // for each of 10,040 inserts.
        session->startTransaction();
        for (int b = 1; b <= 20; ++b) {
            Binds p{{"C", Value(b)}, {"N", Value("BANCO " + std::to_string(b))}};
            session->execute("INSERT INTO NIMBO_FIN.BANCO VALUES (:C, :N)", p);
            Binds c{{"S", Value(b)}, {"C", Value(b)}, {"K", Value("0001-" + std::to_string(b))}};
            session->execute("INSERT INTO NIMBO_FIN.CONTA_CORRENTE VALUES (:S, :C, :K)", c);
        }
        // Account numbers run from 1 to 20 and match the rows above, so the join keeps all 10,000
        // titles. Title 15 gets account 16, amount 115, no payment, status A, no text and day
        // 46015. The missing payments and texts are what NVL and coalesce have to replace.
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
        // PostgreSQL shows other connections only committed rows, so this comes before the titles
        // are read through libpq.
        session->commit();
        session->execute("CREATE TABLE NIMBO_FIN.LANCAMENTO (ID NUMBER PRIMARY KEY, HISTORICO VARCHAR2(60),"
                         " VALOR NUMBER(15,2), DATA DATE)");
        // The server generates the million rows itself, which avoids a round trip for each. Row
        // 100 gets the text "Lancamento 100", the amount 1.00 and 01:40 on the first day. The
        // lower-case name finds the table because PostgreSQL folds unquoted names to lower case.
        PQclear(PQexec(direct, "INSERT INTO nimbo_fin.lancamento SELECT g, 'Lancamento ' || g, g / 100.0,"
                               " timestamp '2026-01-01' + g * interval '1 minute' FROM generate_series(1,"
                               " 1000000) g"));
        // Gives the planner statistics on the new rows before the first query over them. PQclear
        // frees the result that PQexec hands to its caller.
        PQclear(PQexec(direct, "ANALYZE nimbo_fin.lancamento"));
    }
};

// One database serves the benchmarks of this program. It is made at the first call, which they
// place ahead of the timing loop, and is destroyed at exit.
PgBrowseData& browse()
{
    static PgBrowseData d;
    return d;
}

// The balance is a plain subtraction here, so the statement needs no registered function and can
// be matched one for one in PostgreSQL's own SQL.
const char* kBrowse =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER, B.NOME, C.CONTA, NVL(T.HISTORICO, 'SEM HISTÓRICO') HISTORICO, "
    "DECODE(T.SITUACAO, 'A', 'Aberto', 'P', 'Pago', 'Outro') SITUACAO, "
    "T.VALOR - NVL(T.VALOR_PAGO, 0) SALDO, T.DATA_VENCIMENTO "
    "FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.CONTA_CORRENTE C, NIMBO_FIN.BANCO B "
    "WHERE C.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE AND B.CODIGO_BANCO = C.CODIGO_BANCO "
    "AND T.VALOR > :MINIMO";

// The same, as one writes it for PostgreSQL.
const char* kBrowseForPostgreSql =
    "SELECT t.sequencial_titulo_receber, b.nome, c.conta, coalesce(t.historico, 'SEM HISTÓRICO') historico, "
    "CASE t.situacao WHEN 'A' THEN 'Aberto' WHEN 'P' THEN 'Pago' ELSE 'Outro' END situacao, "
    "t.valor - coalesce(t.valor_pago, 0) saldo, t.data_vencimento "
    "FROM nimbo_fin.titulo_receber t JOIN nimbo_fin.conta_corrente c ON c.sequencial_conta_corrente = "
    "t.sequencial_conta_corrente JOIN nimbo_fin.banco b ON b.codigo_banco = c.codigo_banco WHERE t.valor > "
    "$1";

void BM_PgBrowseThroughSession(benchmark::State& state)
{
    // Tested before the session is dereferenced. With no server the benchmark is reported as an
    // error with this message, and the others can still run.
    if (!browse().session) return state.SkipWithError("no PostgreSQL server (FV_TEST_POSTGRESQL)");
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
        // Both versions of the browse check for the same 10,000 rows, so their times stand for
        // equal work.
        if (n != 10000) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PgBrowseThroughSession)->Unit(benchmark::kMillisecond);

// Prepared once, values read as text and the numbers converted, as a client of libpq does.
void BM_PgBrowseHandWrittenForPostgreSql(benchmark::State& state)
{
    if (!browse().direct) return state.SkipWithError("no PostgreSQL server (FV_TEST_POSTGRESQL)");
    PGconn* conn = browse().direct;
    PQclear(PQprepare(conn, "browse", kBrowseForPostgreSql, 1, nullptr));
    // The minimum goes over as text, and its type is left to the server, since PQprepare is given
    // no types. It has the same value as :MINIMO in the session's browse.
    const char* params[1] = {"0"};
    for (auto _ : state) {
        // The call returns when the whole result is in the client's memory. The last argument, 0,
        // asks for the values as text.
        PGresult* r = PQexecPrepared(conn, "browse", 1, params, nullptr, nullptr, 0);
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row)
            for (int i = 0; i < PQnfields(r); ++i) {
                const char* v = PQgetvalue(r, row, i);
                // Columns 0 and 5 are the title's key and the balance, the two numbers in the
                // select list. The other five are copied into strings, because the pointers belong
                // to the result and end with PQclear.
                if (i == 0 || i == 5)
                    benchmark::DoNotOptimize(std::strtod(v, nullptr));
                else
                    benchmark::DoNotOptimize(std::string(v));
            }
        if (rows != 10000) state.SkipWithError("wrong row count");
        PQclear(r);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PgBrowseHandWrittenForPostgreSql)->Unit(benchmark::kMillisecond);

// A statement's text the second time: its translation and its statement on the server are kept.
void BM_PgRerunOfACachedStatement(benchmark::State& state)
{
    if (!browse().session) return state.SkipWithError("no PostgreSQL server (FV_TEST_POSTGRESQL)");
    Session& s = *browse().session;
    Binds b{{"S", Value(77)}};
    for (auto _ : state) {
        // The text is the same literal in each iteration, so it is read anew at most once. Key 77
        // finds a title with the text "Frete 77" and the amount 177.
        auto c = s.query("SELECT NVL(T.HISTORICO, '-'), T.VALOR FROM NIMBO_FIN.TITULO_RECEBER T WHERE "
                         "T.SEQUENCIAL_TITULO_RECEBER = :S",
                         b);
        // The cursor has to be moved onto the row before a value can be read from it.
        benchmark::DoNotOptimize(c->next());
        benchmark::DoNotOptimize(c->value(0));
    }
}
BENCHMARK(BM_PgRerunOfACachedStatement)->Unit(benchmark::kMicrosecond);

// The libpq side of the cached lookup: the same key through a statement prepared ahead of the
// loop. Of the two columns returned, only the text is read, as in the session's version.
void BM_PgRerunHandWrittenForPostgreSql(benchmark::State& state)
{
    if (!browse().direct) return state.SkipWithError("no PostgreSQL server (FV_TEST_POSTGRESQL)");
    PGconn* conn = browse().direct;
    PQclear(PQprepare(conn, "lookup",
                      "SELECT coalesce(t.historico, '-'), t.valor FROM nimbo_fin.titulo_receber t WHERE "
                      "t.sequencial_titulo_receber = $1",
                      1, nullptr));
    const char* params[1] = {"77"};
    for (auto _ : state) {
        PGresult* r = PQexecPrepared(conn, "lookup", 1, params, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(std::string(PQgetvalue(r, 0, 0)));
        PQclear(r);
    }
}
BENCHMARK(BM_PgRerunHandWrittenForPostgreSql)->Unit(benchmark::kMicrosecond);

// Ordering by the primary key lets the server take the first rows from its index, with no need to
// sort the million rows before the first one is returned.
const char* kMillion = "SELECT L.ID, L.HISTORICO, L.VALOR, L.DATA FROM NIMBO_FIN.LANCAMENTO L ORDER BY L.ID";

// Opens the query, reads a screen of rows and closes it, as a list that is opened and left.
template <bool Browsed> void firstScreen(benchmark::State& state, const char* sql, int screen)
{
    if (!browse().session) return state.SkipWithError("no PostgreSQL server (FV_TEST_POSTGRESQL)");
    Session& s = *browse().session;
    for (auto _ : state) {
        // The template argument picks the way of reading at compile time: browse for batches,
        // query for the whole result. The cursor lives for one iteration, so opening and closing
        // it are both timed.
        auto c = Browsed ? s.browse(sql) : s.query(sql);
        // Stops at the screen size or at the end of the rows, whichever comes first. The size is
        // tested first, so row 101 is not asked for.
        for (int i = 0; i < screen && c->next(); ++i)
            for (int k = 0; k < c->columnCount(); ++k)
                benchmark::DoNotOptimize(c->value(k));
    }
}

// Its pair below differs only in the template argument; statement and screen size are the same.
void BM_PgFirstScreenOfAMillionRowsBrowsed(benchmark::State& state)
{
    firstScreen<true>(state, kMillion, 100);
}
BENCHMARK(BM_PgFirstScreenOfAMillionRowsBrowsed)->Unit(benchmark::kMillisecond);

void BM_PgFirstScreenOfAMillionRowsReadWhole(benchmark::State& state)
{
    firstScreen<false>(state, kMillion, 100);
}
// The count is fixed at three, where the library would otherwise choose it, because each iteration
// reads the million rows.
BENCHMARK(BM_PgFirstScreenOfAMillionRowsReadWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

// A grid of twenty rows: what the server cursor costs where there is little to read.
const char* kTwenty = "SELECT B.CODIGO_BANCO, B.NOME FROM NIMBO_FIN.BANCO B ORDER BY B.CODIGO_BANCO";

// The screen of 100 is larger than the table, so the loop ends when next() finds no 21st row and
// the grid is read to its end.
void BM_PgSmallGridBrowsed(benchmark::State& state)
{
    firstScreen<true>(state, kTwenty, 100);
}
BENCHMARK(BM_PgSmallGridBrowsed)->Unit(benchmark::kMicrosecond);

void BM_PgSmallGridReadWhole(benchmark::State& state)
{
    firstScreen<false>(state, kTwenty, 100);
}
BENCHMARK(BM_PgSmallGridReadWhole)->Unit(benchmark::kMicrosecond);

} // namespace
