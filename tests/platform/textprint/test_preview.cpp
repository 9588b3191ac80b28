// The text job's preview window: paging by keys and buttons, the print key, the PDF it writes.

#include "platform/textprint/Preview.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace textprint;

namespace {

void ensureApplication()
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_textprint_preview";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

// A job of three pages, written to a file when printed.
void threePages(TRDprint& p, const QString& file)
{
    p.TamanhoQteLinhas = 20;
    p.FileName = file;
    p.Abrir();
    for (int i = 1; i <= 3; ++i) {
        if (i > 1) p.Novapagina();
        p.ImpF(2, 5, QStringLiteral("Página %1").arg(i), normal);
    }
}

TEST(RDprintPreview, PagesByKeysAndButtonsWithinTheJob)
{
    ensureApplication();
    QTemporaryDir dir;
    TRDprint p;
    threePages(p, dir.filePath(QStringLiteral("job.prn")));
    TRDprintPreview v(p);
    EXPECT_EQ(v.Paginas(), 3);
    EXPECT_EQ(v.Pagina(), 1);
    QTest::keyClick(&v, Qt::Key_PageDown);
    QTest::keyClick(&v, Qt::Key_PageDown);
    QTest::keyClick(&v, Qt::Key_PageDown);
    EXPECT_EQ(v.Pagina(), 3);
    QTest::keyClick(&v, Qt::Key_PageUp);
    EXPECT_EQ(v.Pagina(), 2);
    v.findChild<QPushButton*>(QStringLiteral("Primeira"))->click();
    EXPECT_EQ(v.Pagina(), 1);
    QTest::keyClick(&v, Qt::Key_PageUp);
    EXPECT_EQ(v.Pagina(), 1);
    v.findChild<QPushButton*>(QStringLiteral("Ultima"))->click();
    EXPECT_EQ(v.Pagina(), 3);
}

TEST(RDprintPreview, PrintsOnlyWhenItsPrintKeyIsActiveAndWritesThePdf)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString prn = dir.filePath(QStringLiteral("job.prn"));
    TRDprint p;
    threePages(p, prn);
    p.OpcoesPreview.BotaoImprimir = false;
    {
        TRDprintPreview v(p);
        EXPECT_FALSE(v.findChild<QPushButton*>(QStringLiteral("Imprimir"))->isEnabled());
        v.Imprime();
        EXPECT_FALSE(QFile::exists(prn));
        const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
        v.GravaPdf(pdf);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5) == "%PDF-");
    }
    p.OpcoesPreview.BotaoImprimir = true;
    TRDprintPreview v(p);
    v.Imprime();
    QFile f(prn);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), p.rawOutput());
}

} // namespace
