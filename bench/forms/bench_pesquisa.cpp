// The search dialogs' word search over 100,000 suppliers: from the value typed to an interactive
// screen again, that is the statement rewritten and reopened and the first screen of rows drawn.

#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/dbserver/Session.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/host/Library.h"
#include "tests/support/dbserver/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kFornecedores = 100000;

// The demo database with 100,000 more suppliers, in a temporary file, adopted by the plug-in as the
// host hands it over.
struct Fornecedores
{
    std::string path = testsupport::tempPath("bench_pesquisa");
    std::unique_ptr<dbserver::Session> session;

    Fornecedores()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "bench_pesquisa";
        static char* argv[] = {nome, nullptr};
        new QApplication(argc, argv);
        removeFiles();
        dbserver::SessionOptions o;
        o.path = path;
        session = dbserver::Session::open(o);
        erp::packages::registerPackages(*session);
        erp::schema::loadSchema(*session);
        erp::demo::addDemoData(*session);
        const char* const ramos[] = {"FRIGORÍFICO %1 CARNES LTDA", "TRANSPORTES %1 ME",
                                     "POSTO %1 COMBUSTÍVEIS", "AÇOUGUE %1 EIRELI"};
        session->startTransaction();
        dbserver::Binds b;
        for (int i = 1; i <= kFornecedores; ++i) {
            const QString n = QString::fromUtf8(ramos[i % 4]).arg(i, 6, 10, QLatin1Char('0'));
            b.set("C", dbserver::Value(100000 + i)).set("N", dbserver::Value(n.toStdString()));
            session->execute("INSERT INTO NIMBO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CIDADE, UF) "
                             "VALUES (:C, :N, 'RIO VERDE', 'GO')",
                             b);
        }
        session->commit();
        session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
        library::sync(session.get());
    }
    ~Fornecedores()
    {
        library::release();
        session.reset();
        removeFiles();
    }
    void removeFiles() const
    {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::remove((path + suffix).c_str());
    }
};

Fornecedores& fornecedores()
{
    static Fornecedores f;
    return f;
}

const QString kSql =
    QStringLiteral("SELECT codigo_fornecedor \"Código\", razao_social \"Razão Social\", cidade "
                   "\"Cidade\", uf \"UF\" FROM NIMBO_MAT.FORNECEDOR");

// The newer field search: "Contendo" a word on the name, with its hourglass, its reopen, its count
// of the first two rows, and the grid drawn.
void newer(benchmark::State& state, const char* palavra)
{
    fornecedores();
    TF_PesquisaGlobal5* f = F_PesquisaGlobal5;
    QTimer::singleShot(0, f, [&] {
        f->ComboBox2->SetItemIndex(f->ComboBox2->findText(QStringLiteral("Contendo")));
        f->Word_Search->SetText(QString::fromUtf8(palavra));
        int linhas = 0;
        for (auto _ : state) {
            try {
                f->B_LocalizaClick(nullptr);
            } catch (const vcl::EAbort&) {
                // two or more rows: the dialog stays on the first
            }
            f->DBGrid1->viewport()->repaint();
            linhas = f->DBGrid1->RowCount();
        }
        if (linhas < 2) state.SkipWithError("the word found less than two suppliers");
        f->B_Cancela->Click();
    });
    f->Open(kSql, 1, 2, 3, pgWordSearch, QString());
}

void BM_PesquisaGlobal5_PalavraComum(benchmark::State& s)
{
    newer(s, "carnes");
}
void BM_PesquisaGlobal5_PalavraRara(benchmark::State& s)
{
    newer(s, "09999");
}

// The older word search: the pattern bound and the statement reopened, the grid drawn.
void BM_PesquisaGlobal_Palavra(benchmark::State& state)
{
    fornecedores();
    TF_PesquisaGlobal* f = F_PesquisaGlobal;
    f->Query->SetSQLText(
        QStringLiteral("SELECT razao_social \"Razão Social\", codigo_fornecedor \"Código\"\n"
                       "  FROM NIMBO_MAT.FORNECEDOR WHERE upper(razao_social) like :wordsearch"));
    f->ResultField = 2;
    f->WordSearch = true;
    QTimer::singleShot(0, f, [&] {
        f->Word_Search->SetText(QStringLiteral("combustíveis"));
        for (auto _ : state) {
            f->B_PesquisaClick(nullptr);
            f->DBGrid1->viewport()->repaint();
        }
        f->B_Cancela->Click();
    });
    f->Open();
}

} // namespace

BENCHMARK(BM_PesquisaGlobal5_PalavraComum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisaGlobal5_PalavraRara)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisaGlobal_Palavra)->Unit(benchmark::kMillisecond);
