// Merging PDF files: pages in order, the component's "|" lists, failures that name the file.

#include "platform/pdf/PdfMerge.h"
#include "platform/report/Render.h"
#include "tests/support/report/ReportFixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A PDF of `pages` pages, each saying which file and page it is.
void writeSample(const QString& path, const QString& name, int pages)
{
    rpt::Document d;
    for (int i = 1; i <= pages; ++i) {
        rpt::Page pg;
        rpt::Primitive p;
        p.x = 20;
        p.y = 20;
        p.w = 150;
        p.h = 8;
        p.text = QStringLiteral("%1 página %2").arg(name).arg(i);
        p.font = d.fontIndex(rpt::FontSpec{});
        pg.items.push_back(p);
        d.pages.push_back(pg);
    }
    rpt::writePdf(d, path);
}

QString textOf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(PdfMerge, ThreeFilesGiveAllTheirPagesInOrder)
{
    reporttest::ensureGuiApp();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pdf")), b = dir.filePath(QStringLiteral("b.pdf")),
                  c = dir.filePath(QStringLiteral("c.pdf")), out = dir.filePath(QStringLiteral("junto.pdf"));
    writeSample(a, QStringLiteral("Boleto A"), 1);
    writeSample(b, QStringLiteral("Boleto B"), 2);
    writeSample(c, QStringLiteral("Boleto C"), 3);
    pdf::IPDFSplitMerge merger;
    merger.Merge(a + QLatin1Char('|') + b + QLatin1Char('|') + c, out);
    EXPECT_EQ(merger.GetNumberOfPages(out), 6);
    const QString text = textOf(out);
    qsizetype at = 0;
    for (const QString& e : {QStringLiteral("Boleto A página 1"), QStringLiteral("Boleto B página 1"),
                             QStringLiteral("Boleto B página 2"), QStringLiteral("Boleto C página 1"),
                             QStringLiteral("Boleto C página 2"), QStringLiteral("Boleto C página 3")}) {
        const qsizetype found = text.indexOf(e, at);
        ASSERT_GE(found, 0) << e.toStdString() << "\n" << text.toStdString();
        at = found + e.size();
    }
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), out});
    check.waitForFinished();
    EXPECT_EQ(check.exitCode(), 0);

    // One file gives a copy of it; an existing output is replaced.
    merger.Merge(b, out);
    EXPECT_EQ(pdf::pageCount(out), 2);
    merger.Split(c, dir.filePath(QStringLiteral("parte")));
    EXPECT_TRUE(
        textOf(dir.filePath(QStringLiteral("parte3.pdf"))).contains(QStringLiteral("Boleto C página 3")));
}

// The output may carry the name of an input: that input is read whole before its name is taken,
// and nothing is left beside it.
TEST(PdfMerge, AnOutputNamedLikeAnInputKeepsThatInputsPages)
{
    reporttest::ensureGuiApp();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pdf")), b = dir.filePath(QStringLiteral("b.pdf"));
    writeSample(a, QStringLiteral("Boleto A"), 2);
    writeSample(b, QStringLiteral("Boleto B"), 1);
    for (const QString& out : {a, b}) {
        SCOPED_TRACE(out.toStdString());
        pdf::mergeFiles({a, b}, out);
        const QString text = textOf(out);
        EXPECT_TRUE(text.contains(QStringLiteral("Boleto A página 2"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Boleto B página 1"))) << text.toStdString();
        EXPECT_EQ(pdf::pageCount(b), out == b ? 4 : 1); // a has 3 pages when b's turn comes
    }
    EXPECT_EQ(pdf::pageCount(a), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}));
}

// Files of the report engine that show different texts in the same fonts merge into a file with
// one copy of each font, and a reader finds on each page only what the page shows.
TEST(PdfMerge, PagesOfTheSameFontsShareOneCopyOfEach)
{
    reporttest::ensureGuiApp();
    QTemporaryDir dir;
    QStringList files;
    for (const char* n : {"Boleto 123", "Pagador Açougue", "R$ 1.234,56"}) {
        files << dir.filePath(QString::number(files.size()) + QStringLiteral(".pdf"));
        writeSample(files.back(), QString::fromUtf8(n), 1);
    }
    EXPECT_EQ(textOf(files.front()).trimmed(), QStringLiteral("Boleto 123 página 1"));
    const QString out = dir.filePath(QStringLiteral("junto.pdf"));
    pdf::mergeFiles(files, out);
    const QString qdf = dir.filePath(QStringLiteral("junto.qdf"));
    QProcess expand;
    expand.start(QStringLiteral("qpdf"),
                 {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), out, qdf});
    ASSERT_TRUE(expand.waitForFinished(30000));
    QFile f(qdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("/FontFile2"), 1);
    EXPECT_TRUE(textOf(out).contains(QStringLiteral("Pagador Açougue página 1")));
}

TEST(PdfMerge, FailuresNameTheFile)
{
    reporttest::ensureGuiApp();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pdf"));
    writeSample(a, QStringLiteral("A"), 1);
    QFile bad(dir.filePath(QStringLiteral("ruim.pdf")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("isto não é um PDF");
    bad.close();
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const pdf::EPdfError& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    EXPECT_TRUE(message([&] {
                    pdf::mergeFiles({a, dir.filePath(QStringLiteral("falta.pdf"))}, dir.filePath("x.pdf"));
                }).contains(QStringLiteral("falta.pdf")));
    EXPECT_TRUE(message([&] {
                    pdf::mergeFiles({a, bad.fileName()}, dir.filePath("x.pdf"));
                }).contains(QStringLiteral("ruim.pdf")));
    EXPECT_TRUE(message([&] {
                    pdf::mergeFiles({a}, QStringLiteral("/nao/existe/x.pdf"));
                }).contains(QStringLiteral("/nao/existe/x.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
}

} // namespace
