// The older browse list over 100,000 rows: a click on a grid title and a filter with a criterion
// and an order, each until the list is interactive again (statement rewritten, query reopened,
// the first screen of rows read and the grid drawn).

#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/db/DataSource.h"
#include "platform/dbserver/Engine.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBGrids.h"
#include "src/forms/base/C_EntryGrid2.h"

#include <QApplication>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace vcl;

namespace {

constexpr int kRows = 100000;
constexpr int kScreen = 30; // rows the grid shows at once

class TF_ListaBench : public TF_EntryGrid2
{
public:
    explicit TF_ListaBench(TComponent* owner) : TF_EntryGrid2(owner)
    {
        SetCaption(QStringLiteral("Títulos"));
        resize(900, 600);
        Q = new db::TQuery(this);
        Q->SetSQLText(QStringLiteral("SELECT CODIGO, NOME, VALOR, VENCIMENTO FROM NIMBO_FIN.LISTA_BENCH"));
        MainTable = Q;
        DS = new db::TDataSource(this);
        DS->SetDataSet(Q);
        Grade = new TDBGrid(ClientArea, QStringLiteral("Grade"));
        Grade->SetDataSource(DS);
        Grade->AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), 80);
        Grade->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 300);
        Grade->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 120);
        Grade->AddColumn(QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento"), 100);
        auto* l = new QVBoxLayout(ClientArea);
        l->addWidget(Grade);
        Grid = Grade;
    }
    db::TQuery* Q;
    db::TDataSource* DS;
    TDBGrid* Grade;
};

struct Fixture
{
    std::unique_ptr<dbserver::Session> session;
    std::unique_ptr<db::TDatabase> database;
    TF_ListaBench* lista = nullptr;

    Fixture()
    {
        dbserver::SessionOptions o;
        o.path = ":memory:";
        session = dbserver::Session::open(o);
        erp::schema::loadSchema(*session);
        erp::packages::registerPackages(*session);
        session->execute(
            "CREATE TABLE NIMBO_FIN.LISTA_BENCH (CODIGO NUMBER(8) PRIMARY KEY, NOME VARCHAR2(60), "
            "VALOR NUMBER(15,2), VENCIMENTO DATE)");
        session->engine().exec(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
            std::to_string(kRows) +
            ") INSERT INTO \"NIMBO_FIN.LISTA_BENCH\" SELECT x, 'CLIENTE ' || ((x * 104729) % 1000003), "
            "(x * 7919) % 100003 * 0.25, 46000 + x % 730 FROM n");
        database = std::make_unique<db::TDatabase>(QStringLiteral("Data_Base"));
        database->SetHandle(session.get());
        lista = Create<TF_ListaBench>(Application);
        lista->Show();
        QCoreApplication::processEvents();
    }
    ~Fixture()
    {
        FreeAndNil(lista);
        database.reset();
    }

    // The list as the user sees it again: the grid drawn and its first screen of rows read.
    void interativa()
    {
        QCoreApplication::processEvents();
        db::TQuery& q = *lista->Q;
        q.First();
        for (int i = 0; i < kScreen && !q.Eof(); ++i) {
            benchmark::DoNotOptimize(q.Fields(1).AsString());
            q.Next();
        }
        q.First();
    }
};

Fixture& fixture()
{
    static int argc = 1;
    static char nome[] = "bench_entrygrid2";
    static char* argv[] = {nome, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    // Made after the application, so freed before it.
    static Fixture f;
    return f;
}

void BM_TitleClickSortOf100000Rows(benchmark::State& state)
{
    Fixture& f = fixture();
    TColumn& coluna = f.lista->Grade->Columns(int(state.range(0)));
    for (auto _ : state) {
        f.lista->OnCliqueTitulo(coluna); // ascending, then descending, then ascending ...
        f.interativa();
    }
    state.SetLabel(coluna.FieldName.toStdString());
}
BENCHMARK(BM_TitleClickSortOf100000Rows)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Arg 0: a criterion that keeps about 1% of the rows; 1: one that keeps nearly all, so that the
// order sorts almost 100,000 rows.
void BM_FilterWithCriterionAndOrderOf100000Rows(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString seletivos[] = {QStringLiteral("VALOR > 1000 AND NOME LIKE 'CLIENTE 1%'"),
                                 QStringLiteral("VALOR > 2000 AND NOME LIKE 'CLIENTE 2%'")};
    const QString amplos[] = {QStringLiteral("VALOR > 10 AND NOME IS NOT NULL"),
                              QStringLiteral("VALOR > 20 AND NOME IS NOT NULL")};
    const QString* criterios = state.range(0) == 0 ? seletivos : amplos;
    f.lista->ULTIMO_ORDER_BY_Filtro = QStringLiteral("\"NOME desc\"");
    int k = 0;
    for (auto _ : state) {
        // another criterion every time, so that the list never keeps its statement
        f.lista->ULTIMO_CRITERIO_Filtro = criterios[k++ % 2];
        f.lista->AplicaFiltro(QString());
        f.interativa();
    }
    state.SetLabel(state.range(0) == 0 ? "1% of the rows" : "99% of the rows");
}
BENCHMARK(BM_FilterWithCriterionAndOrderOf100000Rows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
