// The title's own output on the real layouts: the file in the temporary folder with one A4 page per
// page of the slip, the instruction lines, and the pictures of the generic layout.
#include "tests/support/slipengine/boleto/ApoioBoleto.h"

#include "platform/pdf/PdfMerge.h"
#include "src/slipengine/boleto/SaidaBoleto.h"

#include <QFileInfo>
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

} // namespace
