// The slip as printed: page 1 of filled layouts drawn to pictures, whose bar code reads back
// through zbarimg (Debian's zbar-tools) to the title's 44 digits. With FV_BOLETO_PNG set to a folder,
// the pictures are also kept there to be looked at.
#include "tests/support/slipengine/boleto/ApoioBoleto.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace slip;

namespace {

QString lerComZbar(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("zbarimg"),
            {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
             QStringLiteral("-Si25.enable"), arquivo});
    if (!p.waitForFinished(20000)) return QStringLiteral("(zbarimg não terminou)");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class Aparencia : public apoio::RelogioFixo
{
protected:
    void SetUp() override
    {
        apoio::RelogioFixo::SetUp();
        apoio::garantirAplicacao();
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            FAIL() << "zbarimg não encontrado: instale o pacote zbar-tools (scripts/test o instala)";
    }
};

TEST_F(Aparencia, TheBarCodePrintedOnTheCompensationSheetReadsBackToTheTitlesCode)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString guardar = qEnvironmentVariable("FV_BOLETO_PNG");
    struct Caso
    {
        const char* banco;
        int registrada;
        bool entrega;
        bool registro = false;
    };
    for (const Caso c : {Caso{"237", 1, true}, Caso{"104", 1, false}, Caso{"399", 0, true},
                         Caso{"021", 1, false}, Caso{"341", 1, false, true}}) {
        SCOPED_TRACE(c.banco);
        TslTitulo t = apoio::tituloCompleto(c.banco, {.Reg = c.registrada, .Jul = "0745"});
        t.ImprimeComprovanteEntrega = c.entrega ? aSim : aNao;
        t.ImprimeFichaRegistro = c.registro ? tSim : tNao;
        // The longer instruction caption, which takes two lines.
        if (c.registro) t.Cedente().ContaBancaria().Boleto().BoletoResponsabilidade = "S";
        t.Cedente().Convenio().LinhaDigitavelRecibPagador = "1";
        t.Boleto().Parcela = "2/6";
        const apoio::Preenchido p(t);
        const rpt::Document doc = p.paginas();
        ASSERT_EQ(doc.pageCount(), 1);
        const QImage pagina = rpt::renderPage(doc, 0, 300);
        const QString nome = QStringLiteral("boleto%1%2.png").arg(QLatin1String(c.banco)).arg(c.registrada);
        ASSERT_TRUE(pagina.save(pasta.filePath(nome)));
        if (!guardar.isEmpty()) pagina.save(QDir(guardar).filePath(nome));
        EXPECT_EQ(lerComZbar(pasta.filePath(nome)).toStdString(), std::string(t.CodigoBarra().Codigo()));
    }
}

} // namespace
