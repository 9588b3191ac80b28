// Merging PDF files: pages in order, the component's "|" lists, failures that name the file.

#include "platform/pdf/PdfMerge.h"
#include "platform/report/Render.h"
#include "tests/support/report/ReportFixture.h"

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
