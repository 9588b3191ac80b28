// The trip report of a trip with 500 expense items, from its queries opened to its PDF file written:
// the demo's settlement trip with 490 more items of every expense type, cash and term, in a temporary
// database file adopted by the plug-in as the host hands it.

#include "erp/demo/DemoAcertoViagem.h"
#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/dbserver/Session.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "src/host/Library.h"
#include "src/trips/U_FechamentoViagem.h"
#include "tests/support/dbserver/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The total, counting the items the demo trip already has, and not the number to insert.
constexpr int kItens = 500;

// Holds the database, the session and the report form's lifetime for the whole run. The
// constructor leaves the list positioned on the settlement trip, which is the state the benchmark
// starts from.
struct Viagem
{
    std::string path = testsupport::tempPath("bench_relatorio_viagem");
    std::string pdf = testsupport::tempPath("bench_relatorio_viagem", ".pdf");
    std::unique_ptr<dbserver::Session> session;

    Viagem()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QApplication refers to argc and argv as long as it lives.
        static int argc = 1;
        static char nome[] = "bench_relatorio_viagem";
        static char* argv[] = {nome, nullptr};
        new QApplication(argc, argv);
        removeFiles();
        dbserver::SessionOptions o;
        o.path = path;
        session = dbserver::Session::open(o);
        erp::packages::registerPackages(*session);
        erp::schema::loadSchema(*session);
        erp::demo::addDemoData(*session);
        // The demo trip brings 10 items, so the loop below starts at 10 and adds 490. The trip
        // number written here has to be the one kViagemAcerto names, since the inserts use the
        // constant.
        const int tem = int(session
                                ->scalar("SELECT COUNT(*) FROM NIMBO_FRO.V_ITEM_LANCAMENTO_DESPESA WHERE "
                                         "ID_VIAGEM_TRANSPORTADORA = 90001")
                                .integer());
        // every type a trip takes, each with its own group, so that the expenses break often
        const int tipos[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // Read by the same index as tipos, so the two arrays must keep equal length and order; the
        // pairs agree with kGroupOfType in the demo data, such as type 4 in group 2.
        const int grupos[] = {1, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 7};
        session->startTransaction();
        dbserver::Binds b;
        // For i = 10, t is 10: type 11, group 6, quantity 11, value 20.25 and unit value 1.8409.
        // The quantity runs from 1 to 40, so the division in the statement never meets a zero.
        for (int i = tem; i < kItens; ++i) {
            const int t = i % 12;
            b.set("TIPO", dbserver::Value(tipos[t]))
                .set("GRUPO", dbserver::Value(grupos[t]))
                .set("QUANTIDADE", dbserver::Value(1 + i % 40))
                .set("VALOR", dbserver::Value(10.0 + i % 700 + 0.25))
                .set("VIAGEM", dbserver::Value(erp::demo::kViagemAcerto));
            session->execute(R"(INSERT INTO NIMBO_FRO.ITEM_LANCAMENTO_DESPESA (SEQUENCIAL_ITEM_LANCAMENTO,
  SEQUENCIAL_CONTROLE, SEQUENCIAL_TIPO_DESPESA, CODIGO_FORNECEDOR, QUANTIDADE, VALOR_DESPESA, ID_GRUPO_DESPESA,
  VALOR_UNITARIO)
SELECT NIMBO_FRO.SQ_ITEM_LANCAMENTO_DESPESA.NEXTVAL, L.SEQUENCIAL_CONTROLE, :TIPO, 101, :QUANTIDADE, :VALOR,
       :GRUPO, ROUND(:VALOR / :QUANTIDADE, 4)
  FROM NIMBO_FRO.LANCAMENTO_DESPESA L WHERE L.ID_VIAGEM_TRANSPORTADORA = :VIAGEM)",
                             b);
        }
        session->commit();
        // The settlement trip belongs to company 3, and the list's EMPRESA parameter below has to
        // match it.
        session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(3); END;");
        library::sync(session.get());
        // The trip list, its current trip the settlement trip; made here, so that it goes before the
        // screens' shared objects at the program's end.
        F_FechamentoViagem = vcl::Create<TF_FechamentoViagem>(vcl::Application);
        db::TQuery& q = *F_FechamentoViagem->Q_ViagemTransportadora;
        // The query is closed while its parameters change, and Open then runs it with the new
        // ones.
        q.Close();
        q.ParamByName(QStringLiteral("EMPRESA")).SetValue(3);
        // The demo trip is dated from the current day, so the range is wide enough to hold it
        // whenever the benchmark runs.
        q.ParamByName(QStringLiteral("DATA_INICIAL")).SetAsDate(QDate(2000, 1, 1));
        q.ParamByName(QStringLiteral("DATA_FINAL")).SetAsDate(QDate(2100, 1, 1));
        q.ParamByName(QStringLiteral("SITUACAO")).SetAsString(QStringLiteral("A"));
        q.Open();
        q.Locate(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"), double(erp::demo::kViagemAcerto));
    }
    // The form goes first because its queries work through the session; the files go last, when
    // the session has let go of them.
    ~Viagem()
    {
        vcl::FreeAndNil(F_FechamentoViagem);
        library::release();
        session.reset();
        removeFiles();
    }
    void removeFiles() const
    {
        for (const char* suffix :
             {"", "-wal", "-shm", "-journal", "-queue", "-sequences", "-sequences-wal", "-sequences-shm"})
            std::remove((path + suffix).c_str());
        std::remove(pdf.c_str());
    }
};

// Builds the database on the first call, outside the timed loop, and ends it at program exit.
Viagem& viagem()
{
    static Viagem v;
    return v;
}

void BM_RelatorioViagem_500Itens_Pdf(benchmark::State& state)
{
    Viagem& v = viagem();
    TF_FechamentoViagem& l = *F_FechamentoViagem;
    rpt::TppReport& r = l.ppReport1;
    // Device and file name are set once and hold for all iterations, each Print writing to the
    // same path.
    r.DeviceType = QStringLiteral("PDFFile");
    r.TextFileName = QString::fromStdString(v.pdf);
    int itens = 0;
    for (auto _ : state) {
        // Called in each iteration, so that opening the queries is part of the measured time.
        l.AbreRelatorio(true);
        r.Print();
        // Cash and term expenses sit in two datasets; together they must give the 500 items.
        itens = l.Q_DespesaAVista->RecordCount() + l.Q_DespesaAPrazo->RecordCount();
    }
    state.counters["itens"] = itens;
    // The size is that of the file the last iteration left.
    state.counters["kB"] = double(QFileInfo(r.TextFileName).size()) / 1024.0;
    if (itens != kItens) state.SkipWithError("the trip does not hold 500 expense items");
}

} // namespace

BENCHMARK(BM_RelatorioViagem_500Itens_Pdf)->Unit(benchmark::kMillisecond);
