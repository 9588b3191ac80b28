// Slips as PDF files, with every box filled, over the 17 banks whose slips show a mark: one slip's
// file (as GerarPDF writes it), and a batch of 1,000 slips both ways, as one file of many titles
// (GravarPDFLote) and as the merge of 1,000 one-slip files. The counters give the files' sizes and
// the pages a second of each route, the layout of every slip included.

#include "tests/support/slipengine/boleto/ApoioBoleto.h"

#include "platform/pdf/PdfMerge.h"
#include "src/slipengine/boleto/SaidaBoleto.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kBatch = 1000;

const char* const kBancos[] = {"033", "212", "224", "246", "329", "341", "356", "399", "457",
                               "604", "643", "653", "707", "748", "756", "104", "021"};

// n titles over the 17 banks in turn, each with its own amount and document number.
const std::vector<slip::TslTitulo>& titulos(std::size_t n)
{
    static std::vector<slip::TslTitulo> feitos;
    apoio::garantirAplicacao();
    while (feitos.size() < n) {
        const std::size_t i = feitos.size();
        slip::TslTitulo t = apoio::tituloCompleto(kBancos[i % std::size(kBancos)]);
        t.ValorDocumento = slip::Currency::DeCentavos(static_cast<std::int64_t>(10000 + i * 37));
        t.NumeroDocumento = std::to_string(4000 + i);
        feitos.push_back(std::move(t));
    }
    return feitos;
}

void gravarUm(const slip::TslTitulo& t, const QString& caminho)
{
    const auto layout = slip::CriarLayoutBoleto(slip::ModeloBoleto(t));
    layout->Preencher(t);
    slip::GravarPDF(*layout, caminho, "A");
}

void BM_UmBoletoEmPDF(benchmark::State& state)
{
    const std::vector<slip::TslTitulo>& ts = titulos(std::size(kBancos));
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Tit.pdf"));
    std::size_t i = 0;
    double bytes = 0;
    for (auto _ : state) {
        gravarUm(ts[i], caminho);
        bytes += double(QFileInfo(caminho).size());
        i = (i + 1) % ts.size();
    }
    state.counters["KB_per_file"] = bytes / double(state.iterations()) / 1024;
}
BENCHMARK(BM_UmBoletoEmPDF)->Unit(benchmark::kMillisecond);

void BM_MilBoletos17BancosNumArquivo(benchmark::State& state)
{
    const std::vector<slip::TslTitulo>& ts = titulos(kBatch);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("lote.pdf"));
    for (auto _ : state)
        slip::GravarPDFLote(ts, slip::CriarLayoutBoleto, caminho);
    const int paginas = pdf::pageCount(caminho);
    state.counters["pages_per_s"] =
        benchmark::Counter(double(paginas) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["MB"] = double(QFileInfo(caminho).size()) / (1024.0 * 1024.0);
    state.counters["KB_per_page"] = double(QFileInfo(caminho).size()) / 1024.0 / paginas;
}
BENCHMARK(BM_MilBoletos17BancosNumArquivo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MilBoletos17BancosJuntandoArquivos(benchmark::State& state)
{
    const std::vector<slip::TslTitulo>& ts = titulos(kBatch);
    QTemporaryDir pasta;
    QStringList arquivos;
    for (std::size_t i = 0; i < ts.size(); ++i)
        arquivos << pasta.filePath(QStringLiteral("Tit%1.pdf").arg(i));
    const QString junto = pasta.filePath(QStringLiteral("junto.pdf"));
    double juntar = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < ts.size(); ++i)
            gravarUm(ts[i], arquivos[qsizetype(i)]);
        QElapsedTimer t;
        t.start();
        pdf::mergeFiles(arquivos, junto);
        juntar += double(t.nsecsElapsed()) / 1e9;
    }
    const int paginas = pdf::pageCount(junto);
    state.counters["pages_per_s"] =
        benchmark::Counter(double(paginas) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["merge_pages_per_s"] = double(paginas) * double(state.iterations()) / juntar;
    state.counters["MB"] = double(QFileInfo(junto).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MilBoletos17BancosJuntandoArquivos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
