// Slip production per title on the embedded file: 1,000 titles copied from the demo's five slip
// titles (banks 001, 104, 237, 341 and 756) through GerarBoleto, every slip made anew (nosso número,
// filling, PDF, storing) and the call's slips merged into one file, which the desktop's opener
// would be given. Its parts apart, so that the note can say where the time goes: the nosso-número
// block alone, the title query with the filling and read-back of the engine, the PDF files, and the
// merge of 1,000 of them. The counters give the merged file's size and pages.

#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/db/Database.h"
#include "platform/dbserver/Engine.h"
#include "platform/pdf/PdfMerge.h"
#include "platform/vcl/Application.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/data/FuncoesArquivos.h"
#include "src/data/FuncoesBanco.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Qt::StringLiterals;

class Abertos : public QObject
{
    Q_OBJECT
public:
    QString ultimo;
public Q_SLOTS:
    void abrir(const QUrl& url) { ultimo = url.toLocalFile(); }
};

namespace {

constexpr int kTitulos = 1000;

struct Fixture
{
    QTemporaryDir pasta;
    std::unique_ptr<dbserver::Session> session;
    std::unique_ptr<db::TDatabase> database;
    std::unique_ptr<TF_eDocImpressaoBoleto> produtor;
    Abertos abertos;
    const QDateTime base{QDate(2026, 12, 15), QTime()};

    Fixture()
    {
        if (!qApp) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char nome[] = "bench_geracao_boleto";
            static char* argv[] = {nome, nullptr};
            new QApplication(argc, argv);
        }
        dbserver::SessionOptions o;
        o.path = pasta.filePath(u"demo.db"_s).toStdString();
        session = dbserver::Session::open(o);
        erp::packages::registerPackages(*session);
        erp::schema::loadSchema(*session);
        erp::demo::addDemoData(*session);
        // 200 copies of each demo slip title, each with a nosso número still to draw; no range
        // that would warn on the way
        auto& e = session->engine();
        e.exec(
            "CREATE TEMP TABLE MODELO AS SELECT * FROM \"NIMBO_FIN.TITULO_RECEBER\" WHERE NUMERO_TITULO LIKE "
            "'BOL-%'");
        e.exec("UPDATE MODELO SET NUMERO_TITULO_BANCO = NULL");
        for (int i = 1; i <= kTitulos / 5; ++i) {
            e.exec("UPDATE MODELO SET SEQUENCIAL_TITULO_RECEBER = SEQUENCIAL_TITULO_RECEBER + 100000, "
                   "NUMERO_TITULO = 'BL" +
                   std::to_string(i) + "-' || CODIGO_BANCO");
            e.exec("INSERT INTO \"NIMBO_FIN.TITULO_RECEBER\" SELECT * FROM MODELO");
        }
        e.exec("UPDATE \"NIMBO_FIN.CONTA_CORRENTE\" SET NOSSO_NUMERO_FIM = NULL, FLAG_MENSAGEM = 0");
        e.exec("ANALYZE");
        database = std::make_unique<db::TDatabase>(u"Data_Base"_s);
        database->SetHandle(session.get());
        auto q = NovaConsulta(
            {u"INSERT INTO NIMBO.CLAUSULA_IN (CHAVE, NUMERO) SELECT 10, SEQUENCIAL_TITULO_RECEBER "
             u"FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO LIKE 'BL%'"_s});
        q->ExecSQL();
        produtor = std::make_unique<TF_eDocImpressaoBoleto>(vcl::Application);
        produtor->Imprimir = 0;
        QDesktopServices::setUrlHandler(u"file"_s, &abertos, "abrir");
    }
    ~Fixture() { QDesktopServices::unsetUrlHandler(u"file"_s); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The whole call: 1,000 new slips and their merge.
void BM_GerarBoleto(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (!f.produtor->GerarBoleto(u"M"_s, u"V"_s, 0, f.base, QString(), true, false, false))
            state.SkipWithError("GerarBoleto failed");
    }
    state.counters["merged_bytes"] = double(QFileInfo(f.abertos.ultimo).size());
    state.counters["merged_pages"] = pdf::pageCount(f.abertos.ultimo);
    state.SetItemsProcessed(state.iterations() * kTitulos);
}
BENCHMARK(BM_GerarBoleto)->Unit(benchmark::kMillisecond)->Iterations(3);

// The nosso-número block of every title, each in its own transaction.
void BM_NossoNumero(benchmark::State& state)
{
    Fixture& f = fixture();
    auto chaves = NovaConsulta({u"SELECT NUMERO FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 10"_s});
    chaves->Open();
    std::vector<double> k;
    for (; !chaves->Eof(); chaves->Next())
        k.push_back(chaves->Fields(0).AsFloat());
    auto bloco = NovaConsulta(
        {u"begin"_s, u"nimbo_fin.pkg_titulo_receber.geranossonumero(:p_sequencial_titulo_receber);"_s,
         u"end;"_s});
    bloco->ParamByName(u"p_sequencial_titulo_receber"_s).SetDataType(db::ftFloat);
    for (auto _ : state) {
        f.session->execute(
            "UPDATE NIMBO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = NULL WHERE NUMERO_TITULO LIKE 'BL%'");
        for (double c : k) {
            f.database->StartTransaction();
            bloco->ParamByName(u"p_sequencial_titulo_receber"_s).SetAsFloat(c);
            bloco->ExecSQL();
            f.database->Commit();
        }
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}
BENCHMARK(BM_NossoNumero)->Unit(benchmark::kMillisecond)->Iterations(3);

// The title query and, per title, the engine filled and read back.
void BM_ConsultaPreenchimento(benchmark::State& state)
{
    Fixture& f = fixture();
    TF_eDocImpressaoBoleto& p = *f.produtor;
    for (auto _ : state) {
        p.AbreTitulosBoleto(u"M"_s, 0, f.base);
        p.AbreConsultasCompanheiras();
        for (; !p.Q_Impressao_Boleto_Laser->Eof(); p.Q_Impressao_Boleto_Laser->Next()) {
            const TSaidaBoleto s = p.PreencheBoletoTitulo(
                p.Q_Impressao_Boleto_Laser->FieldByName(u"NUMERO_TITULO_BANCO"_s).AsString(), 0);
            benchmark::DoNotOptimize(p.LeBoletoPreenchido(s));
        }
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}
BENCHMARK(BM_ConsultaPreenchimento)->Unit(benchmark::kMillisecond)->Iterations(3);

// 1,000 PDF files of the last title filled, and their merge.
void BM_PdfEMescla(benchmark::State& state)
{
    Fixture& f = fixture();
    TF_eDocImpressaoBoleto& p = *f.produtor;
    std::vector<std::string> mensagem;
    QStringList arquivos;
    double pdfNs = 0, mesclaNs = 0;
    for (auto _ : state) {
        arquivos.clear();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kTitulos; ++i) {
            p.slBoleto.NumeroDocumento = std::to_string(5000 + i);
            arquivos << QString::fromStdString(p.slBoleto.GerarPDF("X", "M", mensagem));
        }
        pdfNs += double(t.nsecsElapsed());
        t.restart();
        MesclaPDF(arquivos, u"Merge.pdf"_s);
        mesclaNs += double(t.nsecsElapsed());
        for (const QString& a : arquivos)
            QFile::remove(a);
    }
    state.counters["pdf_ms"] = pdfNs / 1e6 / double(state.iterations());
    state.counters["merge_ms"] = mesclaNs / 1e6 / double(state.iterations());
}
BENCHMARK(BM_PdfEMescla)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

#include "bench_geracao_boleto.moc"
