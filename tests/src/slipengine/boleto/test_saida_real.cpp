// The title's own output on the real layouts: the file in the temporary folder with one A4 page per
// page of the slip, the instruction lines, and the pictures of the generic layout.
#include "tests/support/slipengine/boleto/ApoioBoleto.h"

#include "platform/pdf/PdfMerge.h"
#include "src/slipengine/boleto/SaidaBoleto.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

slip::TDateTime g_agora = 0;
slip::TDateTime relogio()
{
    return g_agora;
}

TEST(SaidaReal, GerarPDFEFigurasDoTituloNosLayoutsDeVerdade)
{
    apoio::garantirAplicacao();
    QTemporaryDir pasta;
    const QByteArray anterior = qgetenv("TMPDIR");
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    g_agora = slip::EncodeDate(2024, 12, 14) + (15 * 3600 + 30 * 60 + 45) / 86400.0;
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

} // namespace
