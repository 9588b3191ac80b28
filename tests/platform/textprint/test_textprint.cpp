// Text printing on pre-printed forms: where texts land in the Epson stream and in the preview.

#include "platform/textprint/RDprint.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace textprint;

namespace {

// The printable text of each line of the first page of a stream, control codes removed.
QStringList linesOf(const QByteArray& raw)
{
    QString s = QString::fromLatin1(raw);
    s.remove(QRegularExpression(QStringLiteral("\x1b[@MPEF02]|[\x0f\x12]")));
    return s.section(QLatin1Char('\f'), 0, 0).split(QStringLiteral("\r\n"));
}

TEST(RDprint, TextsStandAtTheirLineAndColumnInTheirPitch)
{
    TRDprint p;
    p.TamanhoQteLinhas = 48;
    p.TamanhoQteColunas = 100;
    p.Abrir();
    p.ImpF(3, 77, QStringLiteral("000123"), normal);
    p.ImpF(7, 74, QStringLiteral("15"), normal);
    p.ImpD(27, 83, QStringLiteral("1234,50"), normal);
    p.ImpF(19, 8, QStringLiteral("Frigorífico São João"), comp17);
    const QStringList l = linesOf(p.rawOutput());
    ASSERT_GE(l.size(), 28);
    EXPECT_EQ(l[3], QString(76, QLatin1Char(' ')) + QStringLiteral("000123"));
    EXPECT_EQ(l[7].indexOf(QStringLiteral("15")), 73);
    EXPECT_EQ(l[27], QString(76, QLatin1Char(' ')) + QStringLiteral("1234,50")); // ends at column 83
    // Seven columns at 10 cpi are 0.7 inch: 12 blanks at 17 cpi; accents transliterated.
    EXPECT_EQ(l[19], QString(12, QLatin1Char(' ')) + QStringLiteral("Frigorifico Sao Joao"));
    EXPECT_TRUE(p.rawOutput().contains("\x1bP\x0f"));
}

TEST(RDprint, EightLinesPerInchMidPageAndPagesInThePreview)
{
    TRDprint p;
    p.Abrir();
    p.ImpF(39, 1, QStringLiteral("seis"), normal);
    p.TamanhoQteLPP = oito;
    p.ImpF(40, 1, QStringLiteral("oito a"), comp20);
    p.ImpF(41, 1, QStringLiteral("oito b"), comp20);
    p.TamanhoQteLPP = seis;
    p.ImpF(42, 1, QStringLiteral("seis de novo"), normal);
    p.Novapagina();
    p.ImpF(0, 1, QStringLiteral("página 2"), normal);
    const rpt::Document d = p.document();
    ASSERT_EQ(d.pageCount(), 2);
    const auto& it = d.pages[0].items;
    EXPECT_NEAR(it[1].y - it[0].y, 25.4 / 6, 0.01);
    EXPECT_NEAR(it[2].y - it[1].y, 25.4 / 8, 0.01);
    EXPECT_NEAR(it[3].y - it[2].y, 25.4 / 8, 0.01);
    EXPECT_EQ(d.pages[1].items[0].text, QStringLiteral("pagina 2"));
    const QByteArray raw = p.rawOutput();
    EXPECT_EQ(raw.count('\f'), 2);
    EXPECT_TRUE(raw.contains("oito a\x1b"
                             "0\r\n"));
}

TEST(RDprint, TheJobGoesToAFileOrToThePreview)
{
    QTemporaryDir dir;
    TRDprint p;
    p.FileName = dir.filePath(QStringLiteral("ctrc.prn"));
    p.Abrir();
    p.ImpF(1, 1, QStringLiteral("X"), normal);
    p.Fechar();
    QFile f(p.FileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), p.rawOutput());

    int shown = 0;
    TRDprint::Previewer() = [&](TRDprint& job) { shown = job.PaginaAtual(); };
    p.OpcoesPreview.Preview = true;
    p.Abrir();
    p.Novapagina();
    p.Fechar();
    EXPECT_EQ(shown, 2);
    TRDprint::Previewer() = nullptr;

    p.OpcoesPreview.Preview = false;
    p.FileName = QStringLiteral("/nao/existe/ctrc.prn");
    p.Abrir();
    EXPECT_THROW(p.Fechar(), std::runtime_error);
}

} // namespace
