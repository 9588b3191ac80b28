// The payables list over 200,000 payables: the search with the default filter (the open payables not
// yet due of every permitted company) from the click to its first screen of rows drawn; and the
// payable detail opening on a payable of the list, from the alter button to the dialog on screen.

#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/dbserver/Session.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "src/host/Library.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "tests/support/dbserver/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kTitulos = 200000;

// The demo database with 200,000 more payables of the four companies, due over two years around
// today, a third of them settled, in a temporary file adopted by the plug-in as the host hands it.
struct Titulos
{
    std::string path = testsupport::tempPath("bench_titulo_pagar");
    std::unique_ptr<dbserver::Session> session;

    Titulos()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "bench_titulo_pagar";
        static char* argv[] = {nome, nullptr};
        new QApplication(argc, argv);
        removeFiles();
        dbserver::SessionOptions o;
        o.path = path;
        session = dbserver::Session::open(o);
        erp::packages::registerPackages(*session);
        erp::schema::loadSchema(*session);
        erp::demo::addDemoData(*session);
        const double hoje = std::floor(session->now());
        // above every key of the demo, some of which (the trip settlement's payable) are fixed
        const double primeira =
            session->scalar("SELECT NVL(MAX(SEQUENCIAL_TITULO_PAGAR), 0) + 1 FROM NIMBO_FIN.TITULO_PAGAR")
                .toDouble();
        session->startTransaction();
        dbserver::Binds b;
        for (int i = 0; i < kTitulos; ++i) {
            const double vencimento = hoje - 365 + i % 730;
            const bool liquidado = i % 3 == 0;
            b.set("SEQ", dbserver::Value(primeira + i))
                .set("EMPRESA", dbserver::Value(1 + i % 4))
                .set("FORNECEDOR", dbserver::Value(101 + i % 10))
                .set("NUMERO", dbserver::Value(std::to_string(500000 + i)))
                .set("VENCIMENTO", dbserver::Value::date(vencimento))
                .set("VALOR", dbserver::Value(100.0 + i % 9000))
                .set("BAIXA", liquidado ? dbserver::Value::date(vencimento) : dbserver::Value());
            session->execute(R"(INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA,
  CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR, NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, DATA_EMISSAO,
  DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, VALOR_PAGO, DATA_BAIXA, USUARIO_CRIACAO, DATA_CRIACAO)
VALUES (:SEQ, :EMPRESA, :EMPRESA, :FORNECEDOR, :NUMERO, 7, 'D', :VENCIMENTO - 30, :VENCIMENTO, :VENCIMENTO,
  :VALOR, 0, :BAIXA, 'NIMBO', :VENCIMENTO - 30))",
                             b);
        }
        session->commit();
        session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
        library::sync(session.get());
    }
    ~Titulos()
    {
        fecha();
        session.reset();
        removeFiles();
    }
    // The list and its detail go before the data module closes the queries they show, and before the
    // controls' shared registries that static destruction may already have taken.
    static void fecha()
    {
        static bool fechado = false;
        if (fechado) return;
        fechado = true;
        if (F_Titulo_Pagar) F_Titulo_Pagar->Free();
        library::release();
    }
    void removeFiles() const
    {
        for (const char* suffix :
             {"", "-wal", "-shm", "-journal", "-queue", "-sequences", "-sequences-wal", "-sequences-shm"})
            std::remove((path + suffix).c_str());
    }
};

TF_Titulo_Pagar* lista()
{
    static Titulos titulos;
    static TF_Titulo_Pagar* f = [] {
        TF_Titulo_Pagar* l = vcl::Create<TF_Titulo_Pagar>(vcl::Application);
        l->resize(1100, 620);
        l->Show();
        QApplication::processEvents();
        // run at exit ahead of the statics the forms' controls created
        std::atexit(&Titulos::fecha);
        return l;
    }();
    return f;
}

void BM_ListaTitulosPagar_PrimeiraTela(benchmark::State& state)
{
    TF_Titulo_Pagar* f = lista();
    int linhas = 0;
    for (auto _ : state) {
        f->B_Pesquisa->Click();
        f->DBGrid1->viewport()->repaint();
        linhas = f->DBGrid1->RowCount();
    }
    if (linhas < 20) state.SkipWithError("the default filter found less than a screen of payables");
}

void BM_DetalheTituloPagar_Abre(benchmark::State& state)
{
    TF_Titulo_Pagar* f = lista();
    f->B_Pesquisa->Click();
    TF_Titulo_Pagar_Detalhe* d = F_Titulo_Pagar_Detalhe;
    for (auto _ : state) {
        // the dialog closes as soon as it is on screen, with nothing changed
        QTimer::singleShot(0, d, [d] { d->EndModal(vcl::mrCancel); });
        f->B_Altera->Click();
    }
}

} // namespace

BENCHMARK(BM_ListaTitulosPagar_PrimeiraTela)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetalheTituloPagar_Abre)->Unit(benchmark::kMillisecond);
