// The report engine on a 500-page grid listing: laying it out and writing it to PDF, and what the
// viewer needs before it shows the first page (that page laid out and drawn).

#include "platform/report/Render.h"
#include "platform/report/Viewer.h"
#include "tests/support/report/ReportFixture.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kRowsPerPage = 55; // what the listing's A4 page holds
constexpr int kPages = 500;

struct Listing
{
    reporttest::TitleData data{kRowsPerPage * kPages};
    std::unique_ptr<db::TQuery> q =
        reporttest::TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO ORDER BY ID"));
    rpt::TppReport report;
    Listing()
    {
        q->Open();
        q->RecordCount();
        reporttest::buildListing(report, *q, QStringLiteral("Listagem Títulos a Receber"));
        report.PassSetting = rpt::psOnePass;
    }
};

Listing& listing()
{
    static Listing l;
    return l;
}

void layoutAndPdf(benchmark::State& state)
{
    Listing& l = listing();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listagem.pdf"));
    int pages = 0;
    for (auto _ : state) {
        rpt::Document d = l.report.Layout();
        rpt::writePdf(d, path);
        pages += d.pageCount();
    }
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}
void BM_ListingLayoutAndPdf500Pages(benchmark::State& state)
{
    layoutAndPdf(state);
}
BENCHMARK(BM_ListingLayoutAndPdf500Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

#if defined(__GLIBC__)
// The same with glibc's allocator told to keep what it frees: the PDF writer grows a buffer of
// some hundred kilobytes for every page and frees it again, which by default is a fresh mapping
// the kernel zero-fills each time. The host program tunes its allocator so; the library does not.
// Runs after the untuned one, as the setting stays for the rest of the process.
void BM_ListingLayoutAndPdf500PagesTunedAllocator(benchmark::State& state)
{
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    layoutAndPdf(state);
}
BENCHMARK(BM_ListingLayoutAndPdf500PagesTunedAllocator)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

void BM_ListingLayout500Pages(benchmark::State& state)
{
    Listing& l = listing();
    int pages = 0;
    for (auto _ : state) {
        pages += l.report.Layout().pageCount();
    }
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListingLayout500Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ViewerFirstPageOfA500PageListing(benchmark::State& state)
{
    Listing& l = listing();
    rpt::TppViewer v;
    v.resize(1024, 768);
    v.SetReport(&l.report);
    for (auto _ : state) {
        v.Regenerate(); // the first page laid out and drawn; the rest waits for the event loop
        benchmark::DoNotOptimize(v.AbsolutePageCount());
    }
}
BENCHMARK(BM_ViewerFirstPageOfA500PageListing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    reporttest::ensureGuiApp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
