// Exporting a report's data to a spreadsheet and the report to a PDF file.

#include "src/reports/Exportacao.h"

#include "tests/support/VclTesting.h"
#include "tests/platform/report/ReportFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vcl::testing::DialogScript;

namespace {

class Exportacao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vcl::testing::EnsureApplication();
        previous = vcl::SetDialogService(&script);
    }
    void TearDown() override
    {
        script.Verify();
        vcl::SetDialogService(previous);
    }
    DialogScript script;
    vcl::DialogService* previous = nullptr;
};

QString member(const QString& xlsx, const QString& name)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, name});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(Exportacao, SpreadsheetKeepsDigitOnlyTextAndSaysWhyItCouldNotWrite)
{
    reporttest::TitleData data(2);
    auto q =
        reporttest::TitleData::query(QStringLiteral("SELECT ID, '00' || TO_CHAR(ID) || '3456000199' CNPJ, "
                                                    "VALOR, VENCIMENTO FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->Open();
    q->FieldByName(QStringLiteral("VALOR")).SetDisplayLabel(QStringLiteral("Valor do Título"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("titulos.xlsx"));
    script
        .Expect(vcl::mtConfirmation,
                QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"))
        .Caption(QStringLiteral(".:: Processo Concluído ::."))
        .Answer(vcl::mrNo);
    exportar_excel2(*q, path);
    const QString strings = member(path, QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>0013456000199</t>"))) << strings.toStdString();
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>Valor do Título</t>")));
    const QString sheet = member(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\"><v>100.5</v></c>"))) << sheet.toStdString();
    EXPECT_TRUE(
        member(path, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"Relatório\"")));

    const QString bad = dir.filePath(QStringLiteral("falta/titulos.xlsx"));
    script.Expect(
        vcl::mtInformation,
        QStringLiteral("Erro ao Gerar Arquivo! Não foi possível gravar o arquivo %1: a pasta %2 não existe")
            .arg(bad, dir.filePath(QStringLiteral("falta"))));
    exportar_excel2(*q, bad);
}

TEST_F(Exportacao, PdfAsksBeforeReplacingAFile)
{
    rpt::TppReport r;
    r.TitleBand().Height = 10;
    r.TitleBand().Add<rpt::TppLabel>().Caption = QStringLiteral("Relatório");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rel.xlsx.pdf"));
    script.Expect(vcl::mtInformation, QStringLiteral("Relatório exportado com sucesso"));
    exportar_pdf(r, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    f.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("antigo");
    f.close();
    script
        .Expect(vcl::mtWarning,
                QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"))
        .Answer(vcl::mrNo);
    exportar_pdf(r, path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("antigo"));
}

} // namespace
