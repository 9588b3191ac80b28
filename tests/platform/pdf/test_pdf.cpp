// Merging PDF files: pages in order, the component's "|" lists, failures that name the file.

#include "platform/pdf/PdfMerge.h"
#include "platform/report/Render.h"
#include "tests/support/report/ReportFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#include <utility>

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

// The file's objects written out one by one, as text where they are text (qpdf's QDF form).
QByteArray expandedObjects(const QString& pdf)
{
    QProcess expand;
    expand.start(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"),
                                          pdf, QStringLiteral("-")});
    expand.waitForFinished(30000);
    return expand.readAllStandardOutput();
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

// Split never writes a page over its input, however the prefix names it; the input keeps its pages and
// no page file is written. A prefix beside the input splits as usual.
TEST(PdfMerge, SplitRefusesAPrefixThatNamesItsInput)
{
    reporttest::ensureGuiApp();
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("lote1.pdf"));
    writeSample(in, QStringLiteral("Lote"), 3);
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(in, dir.filePath(QStringLiteral("atalho2.pdf"))));
    ASSERT_EQ(::link(QFile::encodeName(in).constData(),
                     QFile::encodeName(dir.filePath(QStringLiteral("duro3.pdf"))).constData()),
              0);
    const struct
    {
        QString input, prefix, page;
    } cases[] = {
        {in, dir.filePath(QStringLiteral("lote")), QStringLiteral("lote1.pdf")},
        {in, QStringLiteral("lote"), QStringLiteral("lote1.pdf")},
        {QStringLiteral("lote1.pdf"), QStringLiteral("./lote"), QStringLiteral("lote1.pdf")},
        {in, dir.filePath(QStringLiteral("sub/../lote")), QStringLiteral("lote1.pdf")},
        {in, dir.filePath(QStringLiteral("sub//..//./lote")), QStringLiteral("lote1.pdf")},
        {in, dir.filePath(QStringLiteral("atalho")), QStringLiteral("atalho2.pdf")},
        {in, dir.filePath(QStringLiteral("duro")), QStringLiteral("duro3.pdf")},
    };
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    pdf::IPDFSplitMerge merger;
    for (const auto& c : cases) {
        SCOPED_TRACE((c.input + QLatin1Char(' ') + c.prefix).toStdString());
        QString message;
        try {
            merger.Split(c.input, c.prefix);
        } catch (const pdf::EPdfError& e) {
            message = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(message.contains(c.page)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("seria perdido"))) << message.toStdString();
        EXPECT_EQ(pdf::pageCount(in), 3);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    }
    merger.Split(in, dir.filePath(QStringLiteral("sub/pagina")));
    EXPECT_EQ(pdf::pageCount(in), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(textOf(dir.filePath(QStringLiteral("sub/pagina%1.pdf").arg(i)))
                        .contains(QStringLiteral("Lote página %1").arg(i)));
    }
    QDir::setCurrent(cwd);
}

// A page of a file drawn in grey at 100 dpi, as pdftoppm's PGM bytes.
QByteArray pageDrawn(const QString& pdf, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page), pdf});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// Files of the report engine that show different texts in the same fonts merge into a file with
// one copy of each font, holding the glyphs of every file: each page looks as it did in its own
// file, and a reader finds on each page only what the page shows.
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
    EXPECT_EQ(expandedObjects(out).count("/FontFile2"), 1);
    EXPECT_TRUE(textOf(out).contains(QStringLiteral("Pagador Açougue página 1")));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QByteArray own = pageDrawn(files[i], 1);
        EXPECT_GT(own.size(), 1000);
        EXPECT_TRUE(pageDrawn(out, int(i) + 1) == own) << "page " << i + 1;
    }
}

// Texts beyond Latin 1 go through a second font of the same face, on the same font program: files
// whose pages draw other glyphs through either font still look as they did once merged.
TEST(PdfMerge, FontsOfOneFaceKeepEveryGlyphOfTheirPagesInAMerge)
{
    reporttest::ensureGuiApp();
    QTemporaryDir dir;
    QStringList files;
    for (const char* n : {"Ωmega abc", "xyz", "Ωmega def", "Łódź ghi"}) {
        files << dir.filePath(QString::number(files.size()) + QStringLiteral(".pdf"));
        writeSample(files.back(), QString::fromUtf8(n), 1);
    }
    const QString out = dir.filePath(QStringLiteral("junto.pdf"));
    pdf::mergeFiles(files, out);
    for (qsizetype i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(pageDrawn(out, int(i) + 1) == pageDrawn(files[i], 1)) << "page " << i + 1;
    }
    EXPECT_TRUE(textOf(out).contains(QStringLiteral("Łódź ghi página 1")));
}

// A PDF of two pages that take their resources, one font, from the page tree, as other programs
// write them; the pages show `first` and `second`.
QByteArray inheritedFontsPdf(const QByteArray& first, const QByteArray& second)
{
    const QByteArray c1 = "BT /F1 12 Tf 72 720 Td (" + first + ") Tj ET";
    const QByteArray c2 = "BT /F1 12 Tf 72 720 Td (" + second + ") Tj ET";
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /Resources << /Font << /F1 5 0 R >> >> "
        "/MediaBox [0 0 595 842] >>",
        "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>",
        "<< /Type /Page /Parent 2 0 R /Contents 7 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Length " + QByteArray::number(c1.size()) + " >>\nstream\n" + c1 + "\nendstream",
        "<< /Length " + QByteArray::number(c2.size()) + " >>\nstream\n" + c2 + "\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype o : offsets) {
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Pages whose font comes from their page tree keep it, and the same font of two files is kept once:
// every page shows its own text, in order, and the file passes qpdf's check.
TEST(PdfMerge, PagesThatTakeTheirFontFromThePageTreeKeepIt)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pdf")), b = dir.filePath(QStringLiteral("b.pdf")),
                  out = dir.filePath(QStringLiteral("junto.pdf"));
    for (const auto& [file, texts] :
         {std::pair{a, std::pair{"Primeira", "Segunda"}}, std::pair{b, std::pair{"Terceira", "Quarta"}}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inheritedFontsPdf(texts.first, texts.second));
    }
    pdf::mergeFiles({a, b, a}, out);
    ASSERT_EQ(pdf::pageCount(out), 6);
    const char* expected[] = {"Primeira", "Segunda", "Terceira", "Quarta", "Primeira", "Segunda"};
    for (int page = 1; page <= 6; ++page) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                 out, QStringLiteral("-")});
        p.waitForFinished();
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                  QString::fromLatin1(expected[page - 1]))
            << "page " << page;
    }
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), out});
    check.waitForFinished();
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    EXPECT_EQ(expandedObjects(out).count("/BaseFont /Helvetica"), 1);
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
