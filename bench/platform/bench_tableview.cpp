// The table view over 100,000 rows: sorting by a text and by a number column (the view reads and
// orders every row itself), and the footer's sum over every row.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/dbserver/Engine.h"
#include "platform/vcl/TableView.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

using namespace vcl;

namespace {

// One Fixture, built on first use and shared by the three benchmarks, holds an in-memory table of
// kRows generated rows, an open query on it and a grid view bound to the query through a data
// source. The benchmarks work on the same view, so the sorts undo themselves in each iteration.
// main creates the QApplication before a benchmark can build the widgets and drops the fixture
// before the application goes.
constexpr int kRows = 100000;

// Members are destroyed in reverse order, so the grid goes before the source and the query it
// shows, and the session, whose raw pointer the database was given, goes last.
struct Fixture
{
    std::unique_ptr<dbserver::Session> session;
    std::unique_ptr<db::TDatabase> database;
    db::TQuery query;
    db::TDataSource source;
    TcxGrid grid{nullptr, QStringLiteral("cxGrid1")};
    TcxGridDBTableView* view = new TcxGridDBTableView(&grid, QStringLiteral("cxGrid1DBTableView1"));
    TcxGridDBColumn* valor = nullptr;
    TcxGridDBColumn* historico = nullptr;

    Fixture()
    {
        dbserver::SessionOptions o;
        o.path = ":memory:";
        session = dbserver::Session::open(o);
        session->execute("CREATE TABLE NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR NUMBER PRIMARY KEY, "
                         "VALOR NUMBER(15,2), HISTORICO VARCHAR2(60))");
        // The products modulo 100003 and 1000003 scatter the values without repeating any, so
        // neither sort gets ordered input: x = 12 gives 23757.00 and x = 13 gives 736.00.
        session->engine().exec(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
            std::to_string(kRows) +
            ") INSERT INTO \"NIMBO_FIN.TITULO_PAGAR\" SELECT x, (x * 7919) % 100003 * 0.25, "
            "'Título ' || ((x * 104729) % 1000003) FROM n");
        database = std::make_unique<db::TDatabase>(QStringLiteral("Data_Base"));
        database->SetHandle(session.get());
        query.SetSQLText(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO_PAGAR"));
        source.SetDataSet(&query);
        view->SetDataSource(&source);
        view->CreateColumn(QStringLiteral("colSeq"), QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
        valor = &view->CreateColumn(QStringLiteral("colValor"), QStringLiteral("VALOR"));
        historico = &view->CreateColumn(QStringLiteral("colHistorico"), QStringLiteral("HISTORICO"));
        query.Open();
        query.RecordCount();
    }
};

// A global rather than a local static, so that main can destroy it while the application still
// exists.
std::unique_ptr<Fixture> theFixture;

Fixture& fixture()
{
    if (!theFixture) theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

void BM_SortHundredThousandRowsByText(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.view->SetSortOrder(*f.historico, soAscending);
        // Clearing gives the next iteration an unsorted view to sort again; its cost is in the
        // time.
        f.view->ClearSorting();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortHundredThousandRowsByText)->Unit(benchmark::kMillisecond);

void BM_SortHundredThousandRowsByNumber(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.view->SetSortOrder(*f.valor, soDescending);
        f.view->ClearSorting();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortHundredThousandRowsByNumber)->Unit(benchmark::kMillisecond);

void BM_FooterSumOverHundredThousandRows(benchmark::State& state)
{
    Fixture& f = fixture();
    // Replaces the whole list, so index 0 is this item however often the benchmark function is
    // run.
    f.view->FooterSummaryItems = {{f.valor, skSum, QStringLiteral(",0.00")}};
    for (auto _ : state) {
        // a post anywhere makes the summaries be worked out again
        f.view->FooterSummaryItems[0].Kind = skNone;
        benchmark::DoNotOptimize(f.view->FooterText(0));
        f.view->FooterSummaryItems[0].Kind = skSum;
        benchmark::DoNotOptimize(f.view->FooterText(0));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FooterSumOverHundredThousandRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when the application is constructed, so this must come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset(); // the widgets go while the application is still there
    return 0;
}
