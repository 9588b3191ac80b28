// The trip detail opening on a trip with 500 expense items, 20 freight documents and 5 advances: from
// the detail button of the trip list to the dialog on screen with each of its four tabs drawn (the
// closing tab computing its totals), then closed with nothing changed.

#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/dbserver/Functions.h"
#include "platform/dbserver/Session.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "src/host/Library.h"
#include "src/trips/U_FechamentoViagem.h"
#include "src/trips/U_FechamentoViagemDetalhe.h"
#include "tests/support/dbserver/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The benchmark compares this with the rows the detail shows, so it has to change together with
// the insert loop that uses it.
constexpr int kItens = 500;
constexpr int kFretes = 20;
constexpr int kAdiantamentos = 5;
// The trip is inserted with this date and the list is later filtered from this day to this day.
const QDate kDia(2020, 3, 10);

// The demo database with one more trip of company 1 settled on kDia, in a temporary file adopted by
// the plug-in as the host hands it.
struct Viagem
{
    std::string path = testsupport::tempPath("bench_fechamento_detalhe");
    std::unique_ptr<dbserver::Session> session;
    // Taken from the trip sequence in the constructor; the inserts bind it as :ID and the list
    // locates the trip by it.
    std::int64_t id = 0;

    Viagem()
    {
        // Qt picks its platform plug-in while the QApplication is constructed, so the variable has
        // to be set before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and argv for its whole life, so both are static
        // and do not end with the constructor.
        static int argc = 1;
        static char nome[] = "bench_fechamento_detalhe";
        static char* argv[] = {nome, nullptr};
        new QApplication(argc, argv);
        // Leftovers at the same path would otherwise be opened as the database and the schema
        // loaded over them.
        removeFiles();
        dbserver::SessionOptions o;
        o.path = path;
        session = dbserver::Session::open(o);
        erp::packages::registerPackages(*session);
        erp::schema::loadSchema(*session);
        erp::demo::addDemoData(*session);
        session->startTransaction();
        id = session->nextValue("NIMBO_VEN.SQ_VIAGEM_TRANSPORTADORA");
        const double dia = dbserver::daysFromCivil(kDia.year(), kDia.month(), kDia.day(), 0, 0, 0);
        // One set of binds serves all the inserts: ID and DATA stay as they are, while SEQ and the
        // other names are overwritten before each use.
        dbserver::Binds b{{"ID", dbserver::Value(id)}, {"DATA", dbserver::Value::date(dia)}};
        // the freight value already equals the revenues, so that the detail changes nothing
        session->execute(
            "INSERT INTO NIMBO_VEN.VIAGEM_TRANSPORTADORA (ID_VIAGEM_TRANSPORTADORA, CODIGO_EMPRESA, "
            "CODIGO_EMPRESA_LOCAL, DATA, SEQUENCIAL_TRANSPORTADORA, CODIGO_MOTORISTA, PLACA_VEICULO, "
            "VALOR_FRETE) VALUES (:ID, 1, 1, :DATA, 1, 1, 'RTA4B21', " +
                std::to_string(kFretes * 250) + ")",
            b);
        // Twenty documents of 250 make 5000, the same kFretes * 250 written to VALOR_FRETE above;
        // change the 250 in both places.
        for (int i = 0; i < kFretes; ++i) {
            b.set("SEQ", dbserver::Value(session->nextValue("NIMBO_PEC.SQ_FRETE_CTRC")))
                .set("NUMERO", dbserver::Value(800000 + i));
            session->execute("INSERT INTO NIMBO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, "
                             "DATA_EMISSAO, TIPO_VIAGEM, ID_ENTIDADE_DESTINATARIO, VALOR_TOTAL, "
                             "ID_VIAGEM_TRANSPORTADORA) VALUES (:SEQ, 1, :NUMERO, :DATA, 'I', 101, 250, :ID)",
                             b);
        }
        // The item takes its SEQUENCIAL_CONTROLE from the trip's row in LANCAMENTO_DESPESA.
        // Without such a row the SELECT yields nothing and no item is inserted, which shows up in
        // the count check of the benchmark.
        for (int i = 0; i < kItens; ++i) {
            // Types run 3, 2, 1, 3, 1, 2 and repeat; values climb from 50 to 449 and start again
            // at i = 400.
            b.set("SEQ", dbserver::Value(session->nextValue("NIMBO_FRO.SQ_ITEM_LANCAMENTO_DESPESA")))
                .set("TIPO", dbserver::Value(i % 3 == 0 ? 3 : 1 + i % 2))
                .set("VALOR", dbserver::Value(50.0 + i % 400));
            session->execute(
                "INSERT INTO NIMBO_FRO.ITEM_LANCAMENTO_DESPESA (SEQUENCIAL_ITEM_LANCAMENTO, "
                "SEQUENCIAL_CONTROLE, "
                "SEQUENCIAL_TIPO_DESPESA, CODIGO_FORNECEDOR, DATA_OCORRENCIA, QUANTIDADE, VALOR_DESPESA, "
                "ID_GRUPO_DESPESA, OBSERVACAO) SELECT :SEQ, SEQUENCIAL_CONTROLE, :TIPO, 101, :DATA, 2, "
                ":VALOR, 1, "
                "'Abastecimento no posto da BR-060, nota anexada ao acerto' FROM "
                "NIMBO_FRO.LANCAMENTO_DESPESA "
                "WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
                b);
        }
        // SEQ is the key of the advance and LINK that of the row tying it to the trip. Both
        // inserts read the same SEQ, so the advance has to go in first.
        for (int i = 0; i < kAdiantamentos; ++i) {
            b.set("SEQ", dbserver::Value(session->nextValue("NIMBO_FIN.SQ_ADIANTAMENTO_FORNECEDOR")))
                .set("LINK", dbserver::Value(session->nextValue("NIMBO_VEN.SQ_ADIANTAMENTO_VIAGEM")));
            session->execute(
                "INSERT INTO NIMBO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
                "CODIGO_EMPRESA, CODIGO_FORNECEDOR, DATA_CRIACAO, USUARIO_CRIACAO, VALOR_ADIANTAMENTO) "
                "VALUES (:SEQ, 1, 1, :DATA, 'NIMBO', 2000)",
                b);
            session->execute(
                "INSERT INTO NIMBO_VEN.ADIANTAMENTO_VIAGEM (ID_ADIANTAMENTO_VIAGEM, "
                "ID_VIAGEM_TRANSPORTADORA, ID_ADIANTAMENTO_FORNECEDOR) VALUES (:LINK, :ID, :SEQ)",
                b);
        }
        session->commit();
        // Company 1 is the one the trip was inserted under.
        session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
        // The library gets a bare pointer; the session stays owned here and has to live until
        // library::release().
        library::sync(session.get());
    }
    // Goes from user to used: the form, the library, the session, and the files once the session
    // has closed.
    ~Viagem()
    {
        if (F_FechamentoViagem) FreeAndNil(F_FechamentoViagem);
        library::release();
        session.reset();
        removeFiles();
    }
    // Runs before opening and after closing; a suffix with no file just makes std::remove fail,
    // and that result is ignored.
    void removeFiles() const
    {
        for (const char* suffix :
             {"", "-wal", "-shm", "-journal", "-queue", "-sequences", "-sequences-wal", "-sequences-shm"})
            std::remove((path + suffix).c_str());
    }
};

// Both statics are built on the first call, the trip before the list because the lambda reads
// viagem.id. Later calls return the same form, still on that trip.
TF_FechamentoViagem* lista()
{
    static Viagem viagem;
    static TF_FechamentoViagem* f = [] {
        ExecutaFechamentoViagem(false);
        TF_FechamentoViagem* l = F_FechamentoViagem;
        l->AdrockDateTimeEdit1->SetDate(kDia);
        l->AdrockDateTimeEdit2->SetDate(kDia);
        l->b_Novo->Click();
        l->Q_ViagemTransportadora->Locate(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"),
                                          QVariant::fromValue(viagem.id));
        // Handles the events already queued here, so that they are not charged to the first timed
        // iteration.
        QApplication::processEvents();
        return l;
    }();
    return f;
}

void BM_DetalheViagem_AbreComQuatroAbas(benchmark::State& state)
{
    TF_FechamentoViagem* f = lista();
    int itens = 0;
    for (auto _ : state) {
        // Click does not return until the dialog closes, so the work on the dialog is queued
        // beforehand and runs from the dialog's own event loop. The lambda reads the global form
        // pointer when it fires.
        QTimer::singleShot(0, F_FechamentoViagemDetalhe, [&itens] {
            TF_FechamentoViagemDetalhe* d = F_FechamentoViagemDetalhe;
            for (int i = 0; i < d->PageControl1->count(); ++i) {
                d->PageControl1->setCurrentIndex(i);
                // repaint() draws at once, whereas update() would leave the drawing to a later
                // event, perhaps after the next tab is chosen.
                d->repaint();
            }
            itens = d->Q_Item_Lancamento_Despesa->RecordCount();
            d->EndModal(vcl::mrCancel);
        });
        f->b_detalhe->Click();
    }
    // Checks the last iteration's count; it also catches a lambda that never ran, since itens
    // would still be 0.
    if (itens != kItens) state.SkipWithError("the detail did not show the trip's 500 items");
}

} // namespace

BENCHMARK(BM_DetalheViagem_AbreComQuatroAbas)->Unit(benchmark::kMillisecond);
