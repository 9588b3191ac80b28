// Exporting a report's data to a spreadsheet and the report to a PDF file.

#include "src/reports/C_Print_Form5.h"
#include "src/reports/Exportacao.h"
#include "src/reports/U_RelatorioExportar.h"

#include "tests/support/report/ReportFixture.h"
#include "tests/support/vcl/VclTesting.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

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

TEST_F(Exportacao, AutomationExportReadsTextsAsNumbersAndDatesButKeepsDigitOnlyText)
{
    reporttest::TitleData data(1);
    auto q = reporttest::TitleData::query(
        QStringLiteral("SELECT '0012345' CODIGO, '1.234,56' VALOR_TEXTO, '05/01/2027' DATA_TEXTO, "
                       "'Frigorífico' NOME, VALOR, ID FROM NIMBO_FIN.TITULO"));
    q->Open();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("titulos.xlsx"));
    script.Expect(vcl::mtInformation, QStringLiteral("Relatório exportado com sucesso"));
    exportar_excel(*q, path, 5); // the sixth field is left out
    const QString strings = member(path, QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>0012345</t>"))) << strings.toStdString();
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>Frigorífico</t>")));
    EXPECT_FALSE(strings.contains(QStringLiteral("<t>ID</t>")));
    const QString sheet = member(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"B2\"><v>1234.56</v></c>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\" s=\"1\"><v>46392</v></c>")))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"E2\"><v>100.5</v></c>")));

    // No to the overwrite question: the file stays as it was, nothing else is said
    const QByteArray before = member(path, QStringLiteral("xl/worksheets/sheet1.xml")).toUtf8();
    script
        .Expect(vcl::mtWarning,
                QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"))
        .Answer(vcl::mrNo);
    exportar_excel(*q, path, 0);
    EXPECT_EQ(member(path, QStringLiteral("xl/worksheets/sheet1.xml")).toUtf8(), before);
}

TEST_F(Exportacao, TheExportDialogWritesTheSpreadsheetOrThePdfItIsAskedFor)
{
    reporttest::TitleData data(30);
    auto q = reporttest::TitleData::query(QStringLiteral(
        "SELECT ID, '00' || TO_CHAR(ID) || '3456000199' CNPJ, EMPRESA, CLIENTE, VENCIMENTO, VALOR, "
        "DESCRICAO FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->Open();
    rpt::TppReport r;
    reporttest::buildListing(r, *q, QStringLiteral("Listagem Títulos a Receber"));
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("titulos.xlsx"));
    TF_Print_Form5* tela = vcl::Create<TF_Print_Form5>(vcl::Application);
    bool shown = false;
    script.WhenModal(QStringLiteral("F_RelatorioExportar"), [&](vcl::TForm& f) {
        shown = true;
        auto& d = static_cast<TF_RelatorioExportar&>(f);
        EXPECT_EQ(d.Caption(), QStringLiteral("Exportar"));
        EXPECT_EQ(d.cxComboFormaExportar->Text(), QStringLiteral("Excel"));
        EXPECT_EQ(d.B_Localiza->Caption(), QStringLiteral("Sa&lvar"));
        EXPECT_FALSE(d.b_detalhe->isVisibleTo(&d));
        EXPECT_FALSE(d.b_imprime->isVisibleTo(&d));
        EXPECT_TRUE(F_Print_Form5);
        EXPECT_EQ(d.Q_Registro, q.get());
        EXPECT_EQ(d.NumeroTotalColunas, 4);

        script.Expect(
            vcl::mtInformation,
            QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        d.B_Localiza->Click();
        EXPECT_EQ(d.ActiveControl(), d.caminho);

        script.ExpectFile(vcl::FileRequest::Save).Answer(base);
        d.b_arquivo->Click();
        EXPECT_EQ(d.caminho->Text(), base);
        d.cxComboFormaExportar->SetItemIndex(1);
        script.Expect(vcl::mtInformation, QStringLiteral("Relatório exportado com sucesso"));
        d.B_Localiza->Click();
        d.cxComboFormaExportar->SetItemIndex(0);
        script
            .Expect(vcl::mtConfirmation,
                    QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"))
            .Answer(vcl::mrNo);
        d.B_Localiza->Click();
        // a name typed without an extension is saved as a workbook
        d.caminho->SetText(dir.filePath(QStringLiteral("sem_extensao")));
        script
            .Expect(vcl::mtConfirmation,
                    QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"))
            .Answer(vcl::mrNo);
        d.B_Localiza->Click();
        d.B_Sair->Click();
    });
    tela->exportar_relatorio(q.get(), &r, 4);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(F_RelatorioExportar);
    EXPECT_FALSE(F_Print_Form5);
    tela->Free();

    // the PDF's name keeps the chosen extension and gets ".pdf"; outside tools read it whole
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), base + QStringLiteral(".pdf")});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    EXPECT_TRUE(
        member(base, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"Relatório\"")));
    EXPECT_TRUE(member(base, QStringLiteral("xl/sharedStrings.xml"))
                    .contains(QStringLiteral("<t>0013456000199</t>")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("sem_extensao.xlsx"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("sem_extensao"))));
}

// The amounts of a sheet read back as numbers: every <v> of the sheet's cells.
QStringList numeros(const QString& sheet)
{
    QStringList l;
    static const QRegularExpression v(QStringLiteral("<c r=\"[A-Z]+[0-9]+\"( s=\"[0-9]+\")?><v>([^<]*)</v>"));
    for (auto it = v.globalMatch(sheet); it.hasNext();)
        l << it.next().captured(2);
    return l;
}

TEST_F(Exportacao, TheSpreadsheetReadsBackOnABrazilianWorkstation)
{
    reporttest::TitleData data(40);
    auto q =
        reporttest::TitleData::query(QStringLiteral("SELECT ID, VALOR FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->Open();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("titulos.xlsx"));
    // the C library as a Brazilian workstation's environment leaves it
    const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8")) GTEST_SKIP() << "no pt_BR.UTF-8 locale on this machine";
    script
        .Expect(vcl::mtConfirmation,
                QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"))
        .Answer(vcl::mrNo);
    exportar_excel2(*q, path);
    std::setlocale(LC_NUMERIC, antes.c_str());
    const QStringList lidos = numeros(member(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    ASSERT_EQ(lidos.size(), 2 * q->RecordCount());
    int i = 0;
    for (q->First(); !q->Eof(); q->Next(), i += 2) {
        bool ok = false;
        EXPECT_DOUBLE_EQ(lidos[i + 1].toDouble(&ok), q->FieldByName(QStringLiteral("VALOR")).AsFloat())
            << lidos[i + 1].toStdString();
        EXPECT_TRUE(ok) << lidos[i + 1].toStdString();
    }
}

TEST_F(Exportacao, TheAutomationExportWidensColumnsToTitlesAndValues)
{
    reporttest::TitleData data(3);
    auto q = reporttest::TitleData::query(QStringLiteral(
        "SELECT ID, 'Frigorífico Serra Azul S.A.' NOME, VALOR FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->Open();
    q->FieldByName(QStringLiteral("VALOR")).SetDisplayLabel(QStringLiteral("Valor do Título a Receber"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("larguras.xlsx"));
    script.Expect(vcl::mtInformation, QStringLiteral("Relatório exportado com sucesso"));
    exportar_excel(*q, path, 0);
    const QString sheet = member(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // "ID" and its values fit the default width; the title of 25 characters gives 25 + 3; the name of
    // 27 characters gives 27 + 10
    EXPECT_FALSE(sheet.contains(QStringLiteral("<col min=\"1\" max=\"1\""))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<col min=\"2\" max=\"2\" width=\"37\\.7"))))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<col min=\"3\" max=\"3\" width=\"28\\.7"))))
        << sheet.toStdString();
}

} // namespace
