// The newer browse list over 100,000 rows back at an interactive screen: a click on a title (the
// statement rewritten, the query reopened, the grid's first screen of rows read) and a criteria
// filter confirmed in its dialog (rewritten, tested, reopened, first screen read).

#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/dbserver/Engine.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBGrids.h"
#include "src/forms/base/C_EntryGrid5.h"
#include "src/forms/base/C_FiltroGlobal2.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>

using namespace vcl;

namespace {

// Drives a real list form against an in-memory table that is filled once and shared by the
// benchmarks. The first call of fixture() builds session, database and form before the timed loop
// starts. Two benchmarks act on the form and end each pass with primeiraTela(), while the third
// runs its own query on the same table, so that its time can be set against the title click. The
// application must exist before the fixture is built and until it is freed.
constexpr int kRows = 100000;

struct Fixture
{
    std::unique_ptr<dbserver::Session> session;
    std::unique_ptr<db::TDatabase> database;
    TF_EntryGrid5* lista = nullptr;
    TDBGrid* grid = nullptr;

    Fixture()
    {
        dbserver::SessionOptions o;
        o.path = ":memory:";
        session = dbserver::Session::open(o);
        erp::schema::loadSchema(*session);
        erp::packages::registerPackages(*session);
        session->execute("CREATE TABLE NIMBO_FIN.LISTA_BENCH (ID NUMBER PRIMARY KEY, NOME VARCHAR2(60), "
                         "VALOR NUMBER(15,2), DATA DATE)");
        // The engine takes the table as one quoted identifier with the dot inside it. The
        // multiplications and remainders scatter the values, so that neither sort field follows
        // the key: row 1 gets 'Fornecedor 104729' and 7919 * 0.25 = 1979.75, row 2 gets 3959.50.
        session->engine().exec(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
            std::to_string(kRows) +
            ") INSERT INTO \"NIMBO_FIN.LISTA_BENCH\" SELECT x, 'Fornecedor ' || ((x * 104729) % "
            "1000003), (x * 7919) % 100003 * 0.25, 45292 + (x % 365) FROM n");
        database = std::make_unique<db::TDatabase>(QStringLiteral("Data_Base"));
        database->SetHandle(session.get());
        lista = Create<TF_EntryGrid5>(Application);
        lista->SetCaption(QStringLiteral("Títulos"));
        lista->resize(900, 600);
        grid = new TDBGrid(lista->ClientArea, QStringLiteral("DBGrid1"));
        grid->SetDataSource(lista->DS_MainTable);
        (new QVBoxLayout(lista->ClientArea))->addWidget(grid);
        lista->Grid = grid;
        lista->MainTable->SetSQLText(QStringLiteral("SELECT * FROM NIMBO_FIN.LISTA_BENCH"));
        lista->Show();
        QApplication::processEvents();
    }
    // The list is freed while its database and session still exist; the members then go in reverse
    // order of declaration, the database before the session whose handle it holds.
    ~Fixture() { FreeAndNil(lista); }

    // What the user sees after the action: the grid laid out and its visible rows read.
    void primeiraTela()
    {
        QApplication::processEvents();
        // A shorter result is read whole, and an empty one reads nothing.
        const int n = std::min(grid->RowCount(), 30);
        for (int r = 0; r < n; ++r)
            benchmark::DoNotOptimize(grid->RowText(r, QStringLiteral("NOME")));
    }
};

std::unique_ptr<Fixture> theFixture;

Fixture& fixture()
{
    if (!theFixture) theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

void BM_TitleClickSortOverHundredThousandRows(benchmark::State& state)
{
    Fixture& f = fixture();
    const char* campos[] = {"NOME", "VALOR"};
    int i = 0;
    for (auto _ : state) {
        // The field alternates within a run, so that each click asks for another order than the
        // click before it.
        f.lista->CliqueTitulo(*f.grid->ColumnByField(QString::fromLatin1(campos[i++ % 2])));
        f.primeiraTela();
    }
}
BENCHMARK(BM_TitleClickSortOverHundredThousandRows)->Unit(benchmark::kMillisecond);

// The database's part of a title click: the ordered statement reopened and its first rows read,
// without the list and its grid.
void BM_OrderedReopenAlone(benchmark::State& state)
{
    // Called for its effect: the table and the database must be there before the query opens.
    Fixture& f = fixture();
    db::TQuery q;
    const char* campos[] = {"NOME", "VALOR"};
    int i = 0;
    for (auto _ : state) {
        q.Close();
        q.SetSQLText(
            QStringLiteral("SELECT * FROM NIMBO_FIN.LISTA_BENCH\n/* Clausula ORDER BY */\nORDER BY \"%1\"")
                .arg(QLatin1String(campos[i++ % 2])));
        q.Open();
        for (int r = 0; r < 30 && !q.Eof(); ++r, q.Next())
            benchmark::DoNotOptimize(q.Fields(1).AsString());
    }
    (void)f;
}
BENCHMARK(BM_OrderedReopenAlone)->Unit(benchmark::kMillisecond);

void BM_CriteriaFilterOverHundredThousandRows(benchmark::State& state)
{
    Fixture& f = fixture();
    int i = 0;
    for (auto _ : state) {
        // the user adds two criteria joined by OU and confirms
        const QString valor = QString::number(1000 + (i++ % 50) * 10);
        // Queued before the click on B_Filtro, because that click opens the dialog and the timer
        // fires from the event loop that runs while it is open. The text is captured by copy.
        QTimer::singleShot(0, f.lista, [&f, valor] {
            TF_FiltroGlobal2* d = f.lista->FiltroAberto();
            d->Q_Criterio->First();
            // Criteria already present are removed first, so that the two rows appended below are
            // the whole filter in each pass.
            while (!d->Q_Criterio->IsEmpty())
                d->Q_Criterio->Delete();
            // The connector selects the rest of the row: E goes with NOME and 'Fornecedor 9', OU
            // with VALOR and the number, which runs 1000, 1010 up to 1490 and starts again after
            // 50 passes.
            for (const char* c : {"E", "OU"}) {
                d->Q_Criterio->Append();
                d->Q_Criterio->FieldByName(QStringLiteral("CONECTOR")).SetAsString(QString::fromLatin1(c));
                d->Q_Criterio->FieldByName(QStringLiteral("CAMPO"))
                    .SetAsString(QString::fromLatin1(c[0] == 'E' ? "NOME" : "VALOR"));
                d->Q_Criterio->FieldByName(QStringLiteral("OPERADOR"))
                    .SetAsString(QString::fromLatin1(c[0] == 'E' ? "INICIADO" : "MAIOR"));
                d->Q_Criterio->FieldByName(QStringLiteral("VALOR1"))
                    .SetAsString(c[0] == 'E' ? QStringLiteral("Fornecedor 9") : valor);
                d->Q_Criterio->Post();
            }
            d->B_OK->Click();
        });
        f.lista->B_Filtro->Click();
        f.primeiraTela();
    }
}
BENCHMARK(BM_CriteriaFilterOverHundredThousandRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plug-in when QApplication is constructed, so this comes first; a value
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The global would otherwise outlive the application, and widgets must be destroyed before it.
    theFixture.reset();
    benchmark::Shutdown();
    return 0;
}
