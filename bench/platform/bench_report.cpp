// The report engine on grid listings: a 500-page one laid out and written to PDF, and what the
// viewer needs before it shows the first page (that page laid out and drawn); a 10,000-row one
// (182 pages) written to PDF beside ReportLab writing the same listing, in the same run.

#include "platform/report/Render.h"
#include "platform/report/Viewer.h"
#include "tests/support/report/ReportFixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kRowsPerPage = 55; // what the listing's A4 page holds
constexpr int kPages = 500;

constexpr int kRows = kRowsPerPage * kPages;

// The titles of every listing here: the process has one database.
reporttest::TitleData& titles()
{
    static reporttest::TitleData data(kRows);
    return data;
}

// The first rows titles listed.
struct Listing
{
    std::unique_ptr<db::TQuery> q;
    rpt::TppReport report;
    explicit Listing(int rows = kRows)
    {
        titles();
        q = reporttest::TitleData::query(
            QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO WHERE ID <= %1 ORDER BY ID").arg(rows));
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
    state.counters["KB_per_page"] =
        double(QFileInfo(path).size()) / 1024 / (pages / double(state.iterations()));
}
void BM_ListingLayoutAndPdf500Pages(benchmark::State& state)
{
    layoutAndPdf(state);
}
BENCHMARK(BM_ListingLayoutAndPdf500Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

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

// 10,000 rows laid out and written, and ReportLab (reportlab_listing.py, Debian's interpreter, which
// sees python3-reportlab) writing the same listing in the same fonts, turn about in each iteration:
// pages a second and kilobytes a page of both. ReportLab's time is its own measure of building and
// writing the file, without the interpreter's start.
void besideReportLab(benchmark::State& state)
{
    static Listing l(10000);
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("listagem.pdf")),
                  theirs = dir.filePath(QStringLiteral("rl.pdf"));
    double ourSeconds = 0, theirSeconds = 0, ourBytes = 0, theirBytes = 0, ourPages = 0, theirPages = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        rpt::Document d = l.report.Layout();
        rpt::writePdf(d, ours);
        const double s = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(s);
        ourSeconds += s;
        ourPages += d.pageCount();
        ourBytes += double(QFileInfo(ours).size());
        QProcess rl;
        rl.start(QStringLiteral(FV_SYSTEM_PYTHON3),
                 {QStringLiteral(FV_BENCH_DIR "/reportlab_listing.py"), theirs, QStringLiteral("10000"),
                  QString::number(kRows / 2)});
        rl.waitForFinished(120000);
        const QStringList got = QString::fromUtf8(rl.readAllStandardOutput()).split(QLatin1Char(' '));
        if (rl.exitCode() != 0 || got.size() != 3) {
            state.SkipWithError("ReportLab did not run (python3-reportlab, FV_TEST_TOOLS)");
            return;
        }
        theirSeconds += got[0].toDouble();
        theirBytes += got[1].toDouble();
        theirPages += got[2].toDouble();
    }
    state.counters["pages_per_s"] = ourPages / ourSeconds;
    state.counters["reportlab_pages_per_s"] = theirPages / theirSeconds;
    state.counters["times_reportlab"] = (ourPages / ourSeconds) / (theirPages / theirSeconds);
    state.counters["KB_per_page"] = ourBytes / ourPages / 1024;
    state.counters["reportlab_KB_per_page"] = theirBytes / theirPages / 1024;
}
void BM_Listing10000RowsBesideReportLab(benchmark::State& state)
{
    besideReportLab(state);
}
BENCHMARK(BM_Listing10000RowsBesideReportLab)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

#if defined(__GLIBC__)
// The 500 pages with glibc's allocator told to keep what it frees, as some host programs tune it:
// the writer reuses its buffers from page to page, so its speed should not depend on that.
// Runs after the untuned one, as the setting stays for the rest of the process.
void BM_ListingLayoutAndPdf500PagesTunedAllocator(benchmark::State& state)
{
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    layoutAndPdf(state);
}
BENCHMARK(BM_ListingLayoutAndPdf500PagesTunedAllocator)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_Listing10000RowsBesideReportLabTunedAllocator(benchmark::State& state)
{
    besideReportLab(state);
}
BENCHMARK(BM_Listing10000RowsBesideReportLabTunedAllocator)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
#endif

} // namespace

int main(int argc, char** argv)
{
    reporttest::ensureGuiApp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
