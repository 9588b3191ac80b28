// The data-access components over the session: opening a large browse through the grid model, and
// applying many cached inserts.

#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/dbserver/Engine.h"
#include "tests/support/dbserver/TestDatabase.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

using namespace db;

namespace {

// Measures the data components on a temporary database file that big() creates at its first use
// and the benchmarks share. One benchmark reads a million-row table through a query and a grid
// model. The other two write the same 10,000 rows to a second table, once through a query's cached
// updates and once straight on the session, so that their difference shows what the component
// layer costs. Both empty that table before each pass.
std::string benchFile(const char* name)
{
    return testsupport::tempPath(std::string("benchdb_") + name);
}

void removeDb(const std::string& p)
{
    // The database leaves companion files beside it under these suffixes. A file that does not
    // exist just makes remove fail, which is ignored, so this can run before the first creation
    // too.
    for (const char* companion : {"", "-wal", "-shm", "-sequences", "-sequences-wal", "-sequences-shm"})
        std::remove((p + companion).c_str());
}

struct Big
{
    std::string path = benchFile("big");
    std::unique_ptr<dbserver::Session> session;
    std::unique_ptr<TDatabase> database;
    Big()
    {
        removeDb(path);
        dbserver::SessionOptions o;
        o.path = path;
        session = dbserver::Session::open(o);
        session->execute("CREATE TABLE NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR NUMBER PRIMARY KEY, "
                         "VALOR NUMBER(15,2), VENCIMENTO DATE, HISTORICO VARCHAR2(60))");
        // Filled in one statement on the engine, with the table name quoted as a single
        // identifier. Values follow from the row number: row 4 gets VALOR 5.00 and 'Título 4'.
        session->engine().exec(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000) "
            "INSERT INTO \"NIMBO_FIN.TITULO_PAGAR\" SELECT x, x * 1.25, 46000 + x % 365, "
            "'Título ' || x FROM n");
        session->execute("CREATE TABLE NIMBO_FIN.DESTINO (ID NUMBER PRIMARY KEY, VALOR NUMBER(15,2), "
                         "HISTORICO VARCHAR2(60))");
        database = std::make_unique<TDatabase>(QStringLiteral("Data_Base"));
        database->SetHandle(session.get());
    }
    ~Big()
    {
        // The database holds the session's raw pointer, so it goes first; the session is closed
        // before its files are removed.
        database.reset();
        session.reset();
        removeDb(path);
    }
};

Big& big()
{
    static Big b;
    return b;
}

void BM_OpenMillionRowBrowseAndShowFirst50(benchmark::State& state)
{
    big();
    for (auto _ : state) {
        // A new query in each pass makes the opening start from nothing. The model is declared
        // after it and so is destroyed before the query it points to.
        TQuery q;
        q.SetSQLText(
            QStringLiteral("SELECT * FROM (SELECT SEQUENCIAL_TITULO_PAGAR, VALOR, VENCIMENTO, HISTORICO "
                           "FROM NIMBO_FIN.TITULO_PAGAR) X"));
        q.Open();
        q.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral(",0.00"));
        DataSetModel model(&q);
        // With blocks of 50 rows, the loop below stops as soon as the screen is filled or the
        // query has no more to give, without asking for the rest of the million.
        model.FetchBlock = 50;
        while (model.rowCount() < 50 && model.canFetchMore({}))
            model.fetchMore({});
        for (int r = 0; r < 50; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
    }
}
BENCHMARK(BM_OpenMillionRowBrowseAndShowFirst50)->Unit(benchmark::kMillisecond);

void BM_ApplyTenThousandCachedInserts(benchmark::State& state)
{
    Big& b = big();
    TUpdateSQL upd;
    upd.InsertSQL << QStringLiteral(
        "INSERT INTO NIMBO_FIN.DESTINO (ID, VALOR, HISTORICO) VALUES (:ID, :VALOR, :HISTORICO)");
    for (auto _ : state) {
        state.PauseTiming();
        // The pass before left IDs 1 to 10000, which would violate the primary key if they were
        // inserted again.
        b.session->execute("DELETE FROM NIMBO_FIN.DESTINO");
        TQuery q;
        // The false condition returns no rows but still gives the query its three fields, which
        // the appends need.
        q.SetSQLText(QStringLiteral("SELECT ID, VALOR, HISTORICO FROM NIMBO_FIN.DESTINO WHERE 1 = 0"));
        // Posted rows stay in the query's cache until ApplyUpdates() sends them through the
        // InsertSQL of upd, so that filling them in stays outside the measured time.
        q.CachedUpdates = true;
        q.UpdateObject = &upd;
        q.Open();
        for (int i = 1; i <= 10000; ++i) {
            q.Append();
            q.Fields(0).SetAsInteger(i);
            q.Fields(1).SetAsFloat(i * 1.5);
            q.Fields(2).SetAsString(QStringLiteral("Histórico %1").arg(i));
            q.Post();
        }
        state.ResumeTiming();
        // One transaction spans all 10,000 inserts, as in the direct benchmark. The cache is
        // cleared by CommitUpdates() only after the database has committed.
        b.database->StartTransaction();
        q.ApplyUpdates();
        b.database->Commit();
        q.CommitUpdates();
    }
    // Reports a rate per row instead of per pass: 3 passes count as 30,000 items.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ApplyTenThousandCachedInserts)->Unit(benchmark::kMillisecond);

void BM_TenThousandInsertsDirectlyOnTheSession(benchmark::State& state)
{
    Big& b = big();
    // The texts are built ahead of the loop, so that formatting them is not measured; ID 1 uses
    // element 0.
    std::vector<std::string> texts;
    for (int i = 1; i <= 10000; ++i)
        texts.push_back(QStringLiteral("Histórico %1").arg(i).toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        b.session->execute("DELETE FROM NIMBO_FIN.DESTINO");
        state.ResumeTiming();
        b.session->startTransaction();
        for (int i = 1; i <= 10000; ++i) {
            dbserver::Binds p{{"ID", dbserver::Value(i)},
                              {"VALOR", dbserver::Value(i * 1.5)},
                              {"HISTORICO", dbserver::Value(texts[std::size_t(i - 1)])}};
            b.session->execute(
                "INSERT INTO NIMBO_FIN.DESTINO (ID, VALOR, HISTORICO) VALUES (:ID, :VALOR, :HISTORICO)", p);
        }
        b.session->commit();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandInsertsDirectlyOnTheSession)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
