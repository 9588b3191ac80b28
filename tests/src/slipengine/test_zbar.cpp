// The picture of a bar code, written to PNG with a quiet zone, reads back through zbarimg (Debian's
// zbar-tools) to the same 44 digits.
#include "tests/support/slipengine/Apoio.h"

#include "src/slipengine/CodigoBarra.h"
#include "src/slipengine/Modelo.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace slip;

namespace {

// The picture scaled up by escala, with a white margin of ten narrow bars on each side, as a slip
// printer would lay it out.
QImage comZonaDeSilencio(const TslImagem& img, int escala)
{
    const int margem = 10 * escala;
    QImage q(img.Largura * escala + 2 * margem, img.Altura * escala + 2 * margem, QImage::Format_Grayscale8);
    q.fill(255);
    for (int y = 0; y < img.Altura * escala; ++y) {
        uchar* linha = q.scanLine(margem + y);
        for (int x = 0; x < img.Largura * escala; ++x)
            if (img.Preto(x / escala, y / escala)) linha[margem + x] = 0;
    }
    return q;
}

QString lerComZbar(const QString& arquivo)
{
    QProcess p;
    p.start("zbarimg", {"--raw", "-q", "-Sdisable", "-Si25.enable", arquivo});
    if (!p.waitForFinished(20000)) return "(zbarimg não terminou)";
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class Zbar : public apoio::RelogioFixo
{
protected:
    void SetUp() override
    {
        apoio::RelogioFixo::SetUp();
        if (QStandardPaths::findExecutable("zbarimg").isEmpty())
            FAIL() << "zbarimg não encontrado: instale o pacote zbar-tools (scripts/test o instala)";
    }
};

TEST_F(Zbar, PicturesOfSlipsOfSeveralBanksDecodeToTheirBarCodes)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // Each with the wallet, beneficiary code and nosso número that its bar code holds.
    const std::pair<const char*, apoio::Dados> casos[] = {
        {"341", {}},
        {"001", {.Cart = "09"}},
        {"237", {.Cart = "09"}},
        {"104", {.CC = "654321"}},
        {"756", {.Cart = "9", .NN = "2345678", .CC = "654321"}},
        {"021", {}},
    };
    for (const auto& [banco, dados] : casos) {
        TslTitulo t = apoio::titulo(banco, dados);
        const TslCobCodBar cb = t.CodigoBarra();
        const QString arquivo = pasta.filePath(QString("boleto%1.png").arg(banco));
        ASSERT_TRUE(comZonaDeSilencio(cb.Imagem(), 2).save(arquivo));
        EXPECT_EQ(lerComZbar(arquivo).toStdString(), cb.Codigo()) << banco;
    }
}

TEST_F(Zbar, PictureAtItsOwnSizeDecodes)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const TslCobCodBar cb("34196934600001234561091234567800057123457000");
    const QString arquivo = pasta.filePath("boleto.png");
    ASSERT_TRUE(comZonaDeSilencio(cb.Imagem(), 1).save(arquivo));
    EXPECT_EQ(lerComZbar(arquivo).toStdString(), cb.Codigo());
}

} // namespace
