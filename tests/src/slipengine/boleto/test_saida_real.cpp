// The title's own output on the real layouts: the file in the temporary folder with one A4 page per
// page of the slip, the instruction lines, and the pictures of the generic layout.
#include "tests/support/slipengine/boleto/ApoioBoleto.h"

#include "platform/pdf/PdfMerge.h"
#include "src/slipengine/boleto/SaidaBoleto.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

slip::TDateTime g_agoraReal = 0;
slip::TDateTime relogio()
{
    return g_agoraReal;
}

TEST(SaidaReal, GerarPDFEFigurasDoTituloNosLayoutsDeVerdade)
{
    apoio::garantirAplicacao();
    QTemporaryDir pasta;
    const QByteArray anterior = qgetenv("TMPDIR");
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    g_agoraReal = slip::EncodeDate(2024, 12, 14) + (15 * 3600 + 30 * 60 + 45) / 86400.0;
    slip::DefinirRelogio(relogio);
    for (const slip::TImprimeFichaRegistro ficha : {slip::tNao, slip::tSim}) {
        slip::TslTitulo t = apoio::tituloCompleto("341");
        t.ImprimeFichaRegistro = ficha;
        t.ImprimeComprovanteEntrega = ficha == slip::tSim ? slip::aSim : slip::aNao;
        std::vector<std::string> mensagem = {"velha"};
        const QString caminho = QString::fromStdString(t.GerarPDF("X", "A", mensagem));
        EXPECT_EQ(QFileInfo(caminho).fileName().toStdString(),
                  "Tit" + t.NossoNumero.str() + "456714122024153045.pdf");
        EXPECT_EQ(pdf::pageCount(caminho), ficha == slip::tSim ? 2 : 1);
        EXPECT_EQ(mensagem, t.Boleto().Instrucoes);
    }
    const QImage pagina = apoio::tituloCompleto("104").ImagemBoleto();
    EXPECT_EQ(pagina.size(), QSize(794, 1123));
    EXPECT_EQ(pagina.format(), QImage::Format_Mono);
    const QImage ficha = apoio::tituloCompleto("341").ImagemFichaCompensacao();
    EXPECT_EQ(ficha.size(), QSize(794, 404));
    slip::DefinirRelogio(nullptr);
    qputenv("TMPDIR", anterior);
}

// The black stretches of a row of a one-bit picture.
int tracosPretos(const QImage& figura, int y)
{
    int tracos = 0;
    bool antes = false;
    for (int x = 0; x < figura.width(); ++x) {
        const bool preto = figura.pixelIndex(x, y) == 0;
        tracos += preto && !antes ? 1 : 0;
        antes = preto;
    }
    return tracos;
}

// Wherever the parts above it leave the compensation sheet (high on page 1, lower down, or on
// page 2 when the delivery receipt and the registration sheet fill page 1), its picture is the
// same: the sheet's bank header a few rows under its top, with nothing of the part above, and the
// bar code's rows whole, with blank paper under them.
TEST(SaidaReal, AFiguraDaFichaDeCompensacaoTemAFichaInteiraOndeElaEstiver)
{
    apoio::garantirAplicacao();
    struct Caso
    {
        bool entrega, registro;
    };
    QImage primeira;
    for (const Caso c : {Caso{false, false}, Caso{true, false}, Caso{false, true}, Caso{true, true}}) {
        SCOPED_TRACE(std::string(c.entrega ? "com" : "sem") + " entrega, " + (c.registro ? "com" : "sem") +
                     " registro");
        slip::TslTitulo t = apoio::tituloCompleto("341");
        t.ImprimeComprovanteEntrega = c.entrega ? slip::aSim : slip::aNao;
        t.ImprimeFichaRegistro = c.registro ? slip::tSim : slip::tNao;
        const QImage ficha = t.ImagemFichaCompensacao();
        ASSERT_EQ(ficha.size(), QSize(794, 404));
        EXPECT_EQ(ficha.format(), QImage::Format_Mono);

        int topo = 0;
        while (topo < ficha.height() && tracosPretos(ficha, topo) == 0)
            ++topo;
        EXPECT_GE(topo, 1);
        EXPECT_LE(topo, 8);
        // the bars: every row of them crosses some ninety black stretches (at this resolution the
        // narrowest gaps close up)
        int barras = 0, ultimaBarra = -1;
        for (int y = 0; y < ficha.height(); ++y) {
            if (tracosPretos(ficha, y) >= 80) {
                ++barras;
                ultimaBarra = y;
            }
        }
        EXPECT_GE(barras, 40);
        EXPECT_LT(ultimaBarra, ficha.height() - 10);
        for (int y = ultimaBarra + 1; y < ficha.height(); ++y)
            EXPECT_EQ(tracosPretos(ficha, y), 0) << "row " << y;

        if (primeira.isNull())
            primeira = ficha;
        else
            EXPECT_TRUE(ficha == primeira) << "the sheet's picture depends on where the sheet is";
    }
}

// The banks whose slips show a mark of their own.
const char* const kBancosComMarca[] = {"033", "212", "224", "246", "329", "341", "356", "399", "457",
                                       "604", "643", "653", "707", "748", "756", "104", "021"};

QString executar(const QString& programa, const QStringList& argumentos, int* saida = nullptr)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    if (saida) *saida = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// The code zbarimg reads on page pagina of the file drawn at dpi.
std::string codigoNaPagina(const QString& pdf, int pagina, int dpi, const QTemporaryDir& pasta)
{
    const QString base = pasta.filePath(QStringLiteral("p%1_%2").arg(pagina).arg(dpi));
    executar(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(pagina),
              QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-gray"),
              QStringLiteral("-singlefile"), pdf, base});
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                QStringLiteral("-Si25.enable"), base + QStringLiteral(".pgm")});
    zbar.waitForFinished(20000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed().toStdString();
}

// What the file holds, object by object, as qpdf writes it out uncompressed.
QByteArray objetos(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("qpdf"),
            {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// The slips of the 17 banks with marks, and a second slip of one of them, as one file of many titles
// and as the merge of one-slip files: every page's bar code reads back at 150 and 300 dpi, each bank's
// mark is stored once however many slips show it, each bar code is a one-bit picture, the fonts are
// embedded subsets, and a one-slip file stays small.
TEST(SaidaReal, BoletosDeDezesseteBancosNumArquivoSoGuardamCadaMarcaUmaVez)
{
    apoio::garantirAplicacao();
    std::vector<slip::TslTitulo> titulos;
    for (const char* banco : kBancosComMarca)
        titulos.push_back(apoio::tituloCompleto(banco));
    titulos.push_back(apoio::tituloCompleto("341"));
    titulos.back().ValorDocumento = slip::Currency::DeCentavos(98765);
    for (slip::TslTitulo& t : titulos)
        t.ImprimeComprovanteEntrega = slip::aSim;
    QTemporaryDir pasta;
    const QString lote = pasta.filePath(QStringLiteral("lote.pdf")),
                  junto = pasta.filePath(QStringLiteral("junto.pdf"));
    slip::GravarPDFLote(titulos, slip::CriarLayoutBoleto, lote);
    QStringList arquivos;
    for (const slip::TslTitulo& t : titulos) {
        arquivos << pasta.filePath(QStringLiteral("um%1.pdf").arg(arquivos.size()));
        const auto layout = slip::CriarLayoutBoleto(slip::ModeloBoleto(t));
        layout->Preencher(t);
        slip::GravarPDF(*layout, arquivos.back(), "A");
    }
    pdf::mergeFiles(arquivos, junto);
    for (const QString& um : arquivos)
        EXPECT_LT(QFileInfo(um).size(), 40 * 1024) << um.toStdString();

    const int n = int(titulos.size());
    for (const QString& arquivo : {lote, junto}) {
        SCOPED_TRACE(arquivo.toStdString());
        ASSERT_EQ(pdf::pageCount(arquivo), n);
        int rc = -1;
        const QString verificacao =
            executar(QStringLiteral("qpdf"), {QStringLiteral("--check"), arquivo}, &rc);
        EXPECT_EQ(rc, 0) << verificacao.toStdString();
        const QStringList fontes = executar(QStringLiteral("pdffonts"), {arquivo}).split(QLatin1Char('\n'));
        ASSERT_GT(fontes.size(), 3);
        for (const QString& linha : fontes.mid(2, fontes.size() - 3)) {
            if (linha.trimmed().isEmpty()) continue;
            EXPECT_TRUE(
                linha.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+\\S+ .* yes yes yes "))))
                << linha.toStdString();
        }
        const QByteArray o = objetos(arquivo);
        EXPECT_EQ(o.count("/ColorSpace /DeviceRGB"), 17) << "one mark per bank";
        EXPECT_EQ(o.count("/BitsPerComponent 1"), n) << "one one-bit bar code per slip";
        for (const int pagina : {1, 6, n}) {
            for (const int dpi : {150, 300}) {
                EXPECT_EQ(codigoNaPagina(arquivo, pagina, dpi, pasta),
                          std::string(titulos[std::size_t(pagina - 1)].CodigoBarra().Codigo()))
                    << "page " << pagina << " at " << dpi << " dpi";
            }
        }
    }
    EXPECT_THROW(slip::GravarPDFLote({}, slip::CriarLayoutBoleto, lote), rpt::EReportError);
}

} // namespace
