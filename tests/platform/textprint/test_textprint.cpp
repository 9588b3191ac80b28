// Text printing on pre-printed forms: where texts land in the Epson stream and in the preview.

#include "platform/textprint/RDprint.h"
#include "tests/support/textprint/EscP.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace textprint;

namespace {

// What the printer does with the job's stream, read by the test's own ESC/P reader.
escp::Leitura impresso(const TRDprint& p)
{
    const escp::Leitura r =
        escp::le(p.rawOutput(), p.TamanhoQteColunas / double(charactersPerInch(p.FonteTamanhoPadrao)));
    EXPECT_TRUE(r.erros.isEmpty()) << r.erros.join(QLatin1Char('\n')).toStdString();
    return r;
}

QString em(const escp::Leitura& r, int linha, int coluna, int grade = 10)
{
    const escp::Trecho* t = r.em(1, linha, coluna, grade);
    return t ? t->texto : QStringLiteral("<nada>");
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
    const escp::Leitura r = impresso(p);
    EXPECT_EQ(em(r, 3, 77), QStringLiteral("000123"));
    EXPECT_EQ(em(r, 7, 74), QStringLiteral("15"));
    const escp::Trecho* total = r.terminaEm(1, 27, 83, 10);
    ASSERT_TRUE(total);
    EXPECT_EQ(total->texto, QStringLiteral("1234,50"));
    EXPECT_EQ(total->coluna(10), 77);
    // Column 8 is 0.7 inch from the margin, in 17 characters per inch; accents transliterated.
    const escp::Trecho* nome = r.em(1, 19, 8, 10);
    ASSERT_TRUE(nome);
    EXPECT_EQ(nome->texto, QStringLiteral("Frigorifico Sao Joao"));
    EXPECT_EQ(nome->cpi, 17);
    EXPECT_DOUBLE_EQ(nome->x, 0.7);
    EXPECT_EQ(r.trechos.size(), 4u);
}

// Texts of one line in boxes narrower than some of them: each still starts at its own column, so
// that no drift builds up along the line, and none pushes the next.
TEST(RDprint, EveryTextStandsAtItsOwnColumnWhateverComesBefore)
{
    struct Caso
    {
        int coluna, fonte;
        const char* texto;
    };
    const Caso casos[] = {{5, comp17, "15,25"},     {16, normal, "150,00"},  {26, comp17, "1234,50"},
                          {29, comp17, "7,75"},     {32, comp17, "48,10"},   {35, comp17, "0,00"},
                          {44, normal, "12345,67"}, {59, normal, "1248,10"}, {68, normal, "12,0"},
                          {79, normal, "149,77"}};
    TRDprint p;
    p.TamanhoQteColunas = 100;
    p.Abrir();
    for (const Caso& c : casos)
        p.ImpF(35, c.coluna, QString::fromLatin1(c.texto), c.fonte);
    const escp::Leitura r = impresso(p);
    ASSERT_EQ(r.trechos.size(), std::size(casos));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        EXPECT_EQ(em(r, 35, c.coluna), QString::fromLatin1(c.texto));
    }
}

// A box's width cuts the text in its own pitch; the page's width cuts every text; a right-aligned
// text keeps its first characters and still ends at its column.
TEST(RDprint, TextsAreCutToTheirBoxAndToThePage)
{
    struct Caso
    {
        int linha, coluna, fonte, largura;
        bool direita;
        const char* texto;
        const char* impresso;
    };
    const Caso casos[] = {
        {1, 33, normal, 23, true, "SAO JOSE DOS CAMPOS DO RIO PRETO", "SAO JOSE DOS CAMPOS DO "},
        {2, 10, comp17, 10, false, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQ"}, // 10 columns: 17
        {3, 95, normal, 0, false, "0123456789", "012345"},                             // page of 100
        {4, 95, comp17, 0, false, "0123456789ABCDEF", "0123456789"},                   // 0.6 inch
        {5, 10, normal, 5, false, "CURTO", "CURTO"},
    };
    TRDprint p;
    p.TamanhoQteColunas = 100;
    p.Abrir();
    for (const Caso& c : casos) {
        if (c.direita)
            p.ImpD(c.linha, 55, QString::fromLatin1(c.texto), c.fonte, c.largura);
        else
            p.ImpF(c.linha, c.coluna, QString::fromLatin1(c.texto), c.fonte, c.largura);
    }
    const escp::Leitura r = impresso(p);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const escp::Trecho* t = c.direita ? r.terminaEm(1, c.linha, 55, 10) : r.em(1, c.linha, c.coluna, 10);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->texto, QString::fromLatin1(c.impresso));
    }
    const std::vector<TRDprint::Celula> celulas = p.celulas();
    EXPECT_EQ(celulas[0].texto, QStringLiteral("SAO JOSE DOS CAMPOS DO "));
}

// Line breaks, a form feed or an escape in the data print as blanks on the text's own line.
TEST(RDprint, ControlCharactersOfTheDataNeverReachThePrinter)
{
    TRDprint p;
    p.TamanhoQteLinhas = 48;
    p.Abrir();
    p.ImpF(9, 13, QStringLiteral("FRIGORIFICO\r\nSAO\fJOAO\x1b@X\tY\x7f\u0085Z"), normal);
    p.ImpF(10, 13, QStringLiteral("RUA"), normal);
    const escp::Leitura r = impresso(p);
    EXPECT_EQ(r.paginas, 1);
    EXPECT_EQ(em(r, 9, 13), QStringLiteral("FRIGORIFICO  SAO JOAO @X Y  Z"));
    EXPECT_EQ(em(r, 10, 13), QStringLiteral("RUA"));
    EXPECT_EQ(TRDprint::semControles(QStringLiteral("a\nb")), QStringLiteral("a b"));
}

// The form's length goes at the start of every job, counted at six lines per inch, so that each
// form feed lands on the next form also when part of the page is at eight lines per inch.
TEST(RDprint, EveryJobSetsTheFormsLength)
{
    for (int linhas : {48, 51}) {
        TRDprint p;
        p.TamanhoQteLinhas = linhas;
        p.Abrir();
        p.TamanhoQteLPP = oito;
        p.ImpF(40, 1, QStringLiteral("oito"), comp20);
        p.TamanhoQteLPP = seis;
        p.Novapagina();
        p.ImpF(3, 1, QStringLiteral("dois"), normal);
        const escp::Leitura r = impresso(p);
        EXPECT_TRUE(r.reiniciada);
        EXPECT_EQ(r.linhasPorPagina, linhas);
        EXPECT_DOUBLE_EQ(r.polegadasPorPagina, linhas / 6.0);
        EXPECT_EQ(r.paginas, 2);
        EXPECT_EQ(em(r, 40, 1), QStringLiteral("oito"));
        ASSERT_TRUE(r.em(2, 3, 1, 10));
    }
}

// The preview draws each text where the printer prints it.
TEST(RDprint, ThePreviewShowsWhatThePrinterPrints)
{
    TRDprint p;
    p.TamanhoQteColunas = 100;
    p.Abrir();
    p.ImpF(35, 26, QStringLiteral("1234,50"), comp17);
    p.ImpF(35, 29, QStringLiteral("7,75"), comp17);
    p.ImpD(31, 55, QStringLiteral("CIDADE MUITO COMPRIDA DA PLACA"), normal, 23);
    p.ImpF(9, 13, QStringLiteral("A\r\nB"), normal);
    const escp::Leitura r = impresso(p);
    const rpt::Document d = p.document();
    ASSERT_EQ(d.pageCount(), 1);
    ASSERT_EQ(d.pages[0].items.size(), r.trechos.size());
    for (const escp::Trecho& t : r.trechos) {
        bool achou = false;
        for (const rpt::Primitive& it : d.pages[0].items)
            if (it.text == t.texto) {
                achou = true;
                EXPECT_NEAR(it.x - p.MargemEsquerda - 5, t.x * 25.4, 0.01) << t.texto.toStdString();
            }
        EXPECT_TRUE(achou) << t.texto.toStdString();
    }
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
