// The receivable service over 200,000 titles of 2,000 clients: the hidden query opened for one client
// (the search by client code) or for one key, with every row it gives read, and the title detail
// shown on a title (its show handler, its detail queries and the first drawing).

#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/db/Database.h"
#include "platform/dbserver/Engine.h"
#include "platform/vcl/Application.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

using namespace vcl;

namespace {

constexpr int kTitulos = 200000;
constexpr int kClientes = 2000;

struct Fixture
{
    std::unique_ptr<dbserver::Session> session;
    std::unique_ptr<db::TDatabase> database;
    TF_Titulo_Receber_Novo* lista = nullptr;

    Fixture()
    {
        dbserver::SessionOptions o;
        o.path = ":memory:";
        session = dbserver::Session::open(o);
        erp::packages::registerPackages(*session);
        erp::schema::loadSchema(*session);
        erp::demo::addDemoData(*session);
        const double hoje = std::floor(session->now());
        session->engine().exec(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
            std::to_string(kClientes) +
            ") INSERT INTO \"NIMBO_FIN.CLIENTE\" (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, "
            "ID_ENTIDADE) SELECT 10000 + x, 'CLIENTE DE TESTE ' || x, 'CLIENTE ' || x, "
            "printf('%014d', x), 101 FROM n");
        // 100 titles a client, over the last 1,000 days, two thirds settled
        session->engine().exec(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
            std::to_string(kTitulos) +
            ") INSERT INTO \"NIMBO_FIN.TITULO_RECEBER\" (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
            "CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, CODIGO_CLIENTE, ID_ENTIDADE, SEQUENCIAL_ESPECIE_TITULO, "
            "DATA_EMISSAO, "
            "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, VALOR_RECEBIDO, DATA_BAIXA, CODIGO_EMPENHO, "
            "CODIGO_INDICE, "
            "ORIGEM, MANUAL, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, MULTA, "
            "MORA_DIARIA, "
            "NUMERO_TITULO_BANCO, USUARIO_CRIACAO, DATA_CRIACAO) SELECT 100000 + x, 1, 1, 'B' || x, "
            "10000 + (x % " +
            std::to_string(kClientes) + ") + 1, 101, 1, " + std::to_string(hoje) + " - (x % 1000) - 30, " +
            std::to_string(hoje) + " - (x % 1000), " + std::to_string(hoje) +
            " - (x % 1000), 100 + (x % 5000), CASE WHEN x % 3 = 0 THEN 0 ELSE 100 + (x % 5000) END, "
            "CASE WHEN x % 3 = 0 THEN NULL ELSE " +
            std::to_string(hoje) +
            " - (x % 1000) + 2 END, 41201, 1, 'F', 0, "
            "237, 2, 1, 2, 0.0333, '.', 'NIMBO', " +
            std::to_string(hoje) + " - (x % 1000) - 30 FROM n");
        session->engine().exec("ANALYZE");
        database = std::make_unique<db::TDatabase>(QStringLiteral("Data_Base"));
        database->SetHandle(session.get());
        lista = Create<TF_Titulo_Receber_Novo>(Application);
    }
    ~Fixture()
    {
        FreeAndNil(lista);
        database.reset();
    }

    // Every row the query gives, as a grid that shows them reads them.
    int leTudo()
    {
        db::TQuery& q = *lista->Q_Titulo_Receber;
        int linhas = 0;
        for (q.First(); !q.Eof(); q.Next()) {
            benchmark::DoNotOptimize(q.FieldByName(QStringLiteral("VALOR_ATUALIZADO")).AsFloat());
            benchmark::DoNotOptimize(q.FieldByName(QStringLiteral("RAZAO_SOCIAL_CLIENTE")).AsString());
            ++linhas;
        }
        q.First();
        return linhas;
    }
    void abre(double chave)
    {
        db::TQuery& q = *lista->Q_Titulo_Receber;
        q.Close();
        q.ParamByName(QStringLiteral("EMPRESA")).SetAsFloat(0);
        q.ParamByName(QStringLiteral("CHAVE")).SetAsFloat(chave);
        for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.ParamByName(QString::fromLatin1(p)).SetAsString(QStringLiteral("S"));
        q.Open();
    }
};

Fixture& fixture()
{
    static int argc = 1;
    static char nome[] = "bench_titulo_receber";
    static char* argv[] = {nome, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    static Fixture f;
    return f;
}

// The service's search by client code ("=" on field 15), as a caller that wants one client's titles
// sets it, every open starting again from the service's own statement.
void BM_OpenOneClientsTitlesOf200000(benchmark::State& state)
{
    Fixture& f = fixture();
    int linhas = 0;
    int cliente = 0;
    // every title of the client, open, settled and overdue
    f.lista->CheckBox1->SetChecked(true);
    f.lista->CheckBox2->SetChecked(true);
    f.lista->CheckBox3->SetChecked(true);
    for (auto _ : state) {
        f.lista->ComboBox1->SetItemIndex(15);
        f.lista->ComboBox2->SetItemIndex(3);
        f.lista->Word_Search->SetText(QString::number(10001 + (cliente++ * 37) % kClientes));
        f.lista->B_Pesquisa->Click();
        linhas = f.leTudo();
    }
    f.lista->Word_Search->SetText(QString());
    state.counters["rows"] = linhas;
}
BENCHMARK(BM_OpenOneClientsTitlesOf200000)->Unit(benchmark::kMillisecond);

// The hidden road of the other screens: one title by its key.
void BM_OpenOneTitleByKeyOf200000(benchmark::State& state)
{
    Fixture& f = fixture();
    int k = 0;
    for (auto _ : state) {
        f.abre(100001 + (k++ * 7919) % kTitulos);
        benchmark::DoNotOptimize(f.leTudo());
    }
}
BENCHMARK(BM_OpenOneTitleByKeyOf200000)->Unit(benchmark::kMillisecond);

// The detail on a title opened for a change: its show handler and the first drawing, then the change
// given up.
void BM_DetailOpensOnATitle(benchmark::State& state)
{
    Fixture& f = fixture();
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.abre(100001 + (k++ * 7919) % kTitulos);
        state.ResumeTiming();
        TF_Titulo_Receber_Novo_Detalhe* d = F_Titulo_Receber_Novo_Detalhe;
        d->MainTable = f.lista->Q_Titulo_Receber;
        f.lista->Q_Titulo_Receber->Edit();
        d->Show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        d->Hide();
        f.lista->Q_Titulo_Receber->Cancel();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DetailOpensOnATitle)->Unit(benchmark::kMillisecond);

} // namespace
