// A batch of slips as one PDF: 1,000 one-page files written by the report engine (each with its
// own numbers, in a regular and a bold font, with a bar code of bars) merged into one file. The
// counters give the pages merged per second and the merged file's size; a merged file without
// every page is an error.

#include "platform/pdf/PdfMerge.h"
#include "platform/report/Render.h"
#include "tests/support/report/ReportFixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The first call of batch() writes kSlips single-page PDFs into a temporary directory and keeps
// their paths in order; the benchmark then merges that list into one file beside them. The slips
// are made before the timed loop and only once in the process, so the time covers the merge alone.
// Each iteration writes to the same output path, and the page check and the sizes after the loop
// read what the last one left.
constexpr int kSlips = 1000;

rpt::Document slip(int n)
{
    rpt::Document d;
    rpt::Page pg;
    rpt::FontSpec regular;
    regular.family = QStringLiteral("Liberation Sans");
    regular.size = 8;
    rpt::FontSpec bold = regular;
    bold.bold = true;
    bold.size = 11;
    auto text = [&](double x, double y, double w, const QString& t, const rpt::FontSpec& f) {
        rpt::Primitive p;
        p.x = x;
        p.y = y;
        p.w = w;
        p.h = 5;
        p.text = t;
        p.font = d.fontIndex(f);
        pg.items.push_back(p);
    };
    text(10, 10, 60, QStringLiteral("BANCO DO PLANALTO S.A."), bold);
    // For n = 7 the fields become 00007 and 0000000259 (7 * 37), padded with zeros so that the
    // line keeps its length for every slip.
    text(80, 10, 120,
         QStringLiteral("34191.79001 %1 71027.450006 1 9989%2")
             .arg(n, 5, 10, QLatin1Char('0'))
             .arg(n * 37 % 100000, 10, 10, QLatin1Char('0')),
         bold);
    text(10, 20, 120, QStringLiteral("Local de pagamento: pagável em qualquer banco até o vencimento"),
         regular);
    text(10, 28, 120, QStringLiteral("Beneficiário: Frigorífico São João Ltda - CNPJ 11.222.333/0001-81"),
         regular);
    text(10, 36, 120, QStringLiteral("Pagador: Cliente %1 - Rua das Acácias, %2").arg(n).arg(n % 900 + 10),
         regular);
    text(140, 36, 60, QStringLiteral("R$ %1,%2").arg(n * 13 % 10000).arg(n % 100, 2, 10, QLatin1Char('0')),
         bold);
    text(10, 44, 120,
         QStringLiteral("Nosso número: %1-%2").arg(n * 7919 % 10000000, 8, 10, QLatin1Char('0')).arg(n % 10),
         regular);
    for (int i = 0; i < 110; ++i) {
        rpt::Primitive bar;
        bar.kind = rpt::Primitive::Rect;
        bar.x = 10 + i * 0.9;
        bar.y = 60;
        // If n is a multiple of 3 every bar is wide, otherwise only each third one: slip 1 has its
        // wide bars at i = 0, 3, 6 and so on.
        bar.w = (i * n) % 3 == 0 ? 0.5 : 0.25;
        bar.h = 13;
        bar.fill = Qt::black;
        bar.penWidth = 0;
        pg.items.push_back(bar);
    }
    // push_back copies the page, so it comes after the last item; anything added to pg later would
    // not be in d.
    d.pages.push_back(pg);
    return d;
}

struct Batch
{
    QTemporaryDir dir;
    QStringList files;
    Batch()
    {
        // Qt's font classes need a GUI application object, so it must exist before the first PDF
        // is written.
        reporttest::ensureGuiApp();
        for (int i = 0; i < kSlips; ++i) {
            files << dir.filePath(QStringLiteral("Tit%1.pdf").arg(i));
            rpt::writePdf(slip(i), files.back());
        }
    }
};

Batch& batch()
{
    static Batch b;
    return b;
}

void BM_MergeThousandSlips(benchmark::State& state)
{
    Batch& b = batch();
    const QString out = b.dir.filePath(QStringLiteral("junto.pdf"));
    for (auto _ : state) {
        pdf::mergeFiles(b.files, out);
    }
    if (pdf::pageCount(out) != kSlips) {
        state.SkipWithError("the merged file does not hold every page");
    }
    // kIsRate divides the total by the measured time: three iterations count 3,000 pages.
    state.counters["pages_per_s"] =
        benchmark::Counter(double(kSlips) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["merged_MB"] = double(QFileInfo(out).size()) / (1024.0 * 1024.0);
    state.counters["one_slip_KB"] = double(QFileInfo(b.files.front()).size()) / 1024.0;
}
BENCHMARK(BM_MergeThousandSlips)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
