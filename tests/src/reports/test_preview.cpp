// The preview window as a user drives it: paging buttons and keys, the page field, the zoom list.

#include "src/reports/U_Preview.h"

#include "platform/report/QuickRep.h"

#include "tests/support/report/ReportFixture.h"
#include "tests/support/vcl/VclTesting.h"

#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using vcl::testing::DialogScript;

namespace {

class Preview : public ::testing::Test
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

TEST_F(Preview, PagingKeysPageFieldAndZoom)
{
    reporttest::TitleData data(200); // four pages
    auto q = reporttest::TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->Open();
    rpt::TppReport r;
    reporttest::buildListing(r, *q, QStringLiteral("Listagem"));
    F_Preview = new TF_Preview(vcl::Application);
    bool ran = false;
    script.WhenModal(QStringLiteral("F_Preview"), [&](vcl::TForm&) {
        TF_Preview& f = *F_Preview;
        rpt::TppViewer& v = *f.ppViewer1;
        EXPECT_EQ(f.AdrockComboBox1->Text(), QStringLiteral("Largura da Página"));
        EXPECT_EQ(v.ZoomSetting(), rpt::zsPageWidth);
        f.SpeedButton5->Click();
        EXPECT_EQ(v.AbsolutePageNo(), 2);
        EXPECT_EQ(f.NumEdit1->AsInteger(), 2);
        f.SpeedButton6->Click();
        EXPECT_EQ(v.AbsolutePageNo(), 4);
        EXPECT_EQ(f.L_Status->text(), QStringLiteral("Página 4 de 4"));
        f.SpeedButton3->Click();
        EXPECT_EQ(v.AbsolutePageNo(), 1);

        f.NumEdit1->SetFocus();
        QTest::keyClick(f.NumEdit1, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(v.AbsolutePageNo(), 4);
        QTest::keyClick(f.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(v.AbsolutePageNo(), 1);
        // Ctrl+Shift+Home scrolls to the top instead of going to the first page.
        f.SpeedButton5->Click();
        QTest::keyClick(f.NumEdit1, Qt::Key_End);
        EXPECT_GT(v.VertScrollPos(), 0);
        QTest::keyClick(f.NumEdit1, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(v.AbsolutePageNo(), 2);
        EXPECT_EQ(v.VertScrollPos(), 0);
        // PgDn at the bottom goes to the next page at its top; PgUp at the top to the previous one's bottom.
        QTest::keyClick(f.NumEdit1, Qt::Key_End);
        QTest::keyClick(f.NumEdit1, Qt::Key_PageDown);
        EXPECT_EQ(v.AbsolutePageNo(), 3);
        EXPECT_EQ(v.VertScrollPos(), 0);
        QTest::keyClick(f.NumEdit1, Qt::Key_PageUp);
        EXPECT_EQ(v.AbsolutePageNo(), 2);
        EXPECT_EQ(v.VertScrollPos(), v.verticalScrollBar()->maximum());
        // At the bottom of the last page PgDn goes back to its top.
        f.SpeedButton6->Click();
        QTest::keyClick(f.NumEdit1, Qt::Key_End);
        QTest::keyClick(f.NumEdit1, Qt::Key_PageDown);
        EXPECT_EQ(v.AbsolutePageNo(), 4);
        EXPECT_EQ(v.VertScrollPos(), 0);

        // A page typed in the field, confirmed with Enter.
        f.NumEdit1->SetValue(3);
        QTest::keyClick(f.NumEdit1, Qt::Key_Return);
        EXPECT_EQ(v.AbsolutePageNo(), 3);

        // The user picks from the zoom list with the keyboard.
        auto choose = [&](int index) {
            f.AdrockComboBox1->SetItemIndex(index - 1);
            QTest::keyClick(f.AdrockComboBox1, Qt::Key_Down);
            EXPECT_EQ(f.AdrockComboBox1->ItemIndex(), index);
        };
        choose(1); // "Página Inteira"
        EXPECT_EQ(v.ZoomSetting(), rpt::zsWholePage);
        EXPECT_EQ(f.ActiveControl(), f.NumEdit1); // the focus goes on to the page field
        choose(2);                                // "Tamanho Normal"
        const double normal = v.scale();
        choose(7); // "100%"
        EXPECT_DOUBLE_EQ(v.scale(), normal);
        choose(5); // "50%"
        EXPECT_DOUBLE_EQ(v.scale(), normal / 2);
        // Printing asks for the printer; cancelling prints nothing, a printer that is not there
        // is an error that the user reads.
        script.ExpectPrinter().Cancel();
        f.B_Imprime->Click();
        script.ExpectPrinter().Answer(QStringLiteral("nao-existe"));
        script.Expect(vcl::mtError, QStringLiteral("Impressora não encontrada: nao-existe."));
        f.B_Imprime->Click();
        EXPECT_EQ(r.PrinterSetup.PrinterName, QStringLiteral("nao-existe"));
        ran = true;
        if (qEnvironmentVariableIsSet("FV_PREVIEW_PICTURE")) {
            choose(0);
            f.resize(1100, 800);
            QCoreApplication::processEvents();
            f.grab().save(qEnvironmentVariable("FV_PREVIEW_PICTURE"));
        }
        f.B_Sair->Click();
    });
    F_Preview->Execute(r);
    EXPECT_TRUE(ran);
    F_Preview->Free();
    F_Preview = nullptr;
}

// A report may ask for a window of its own size with the whole page in view (the slips do); the
// others open maximised at the page's width.
TEST_F(Preview, AReportChoosesItsWindowAndZoom)
{
    reporttest::TitleData data(10);
    auto q = reporttest::TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->Open();
    struct Caso
    {
        rpt::TppPreviewSetup janela;
        vcl::TWindowState estado;
        int zoom;
        rpt::TppZoomSetting ajuste;
    };
    const Caso casos[] = {
        {{}, vcl::wsMaximized, 0, rpt::zsPageWidth},
        {{.Maximized = false, .Width = 500, .Height = 500, .WholePage = true},
         vcl::wsNormal,
         1,
         rpt::zsWholePage},
    };
    for (const Caso& c : casos) {
        rpt::TppReport r;
        reporttest::buildListing(r, *q, QStringLiteral("Listagem"));
        r.PreviewSetup = c.janela;
        F_Preview = new TF_Preview(vcl::Application);
        bool ran = false;
        script.WhenModal(QStringLiteral("F_Preview"), [&](vcl::TForm&) {
            TF_Preview& f = *F_Preview;
            EXPECT_EQ(f.WindowState(), c.estado);
            if (c.estado == vcl::wsNormal) {
                EXPECT_EQ(f.size(), QSize(500, 500));
            }
            EXPECT_EQ(f.AdrockComboBox1->ItemIndex(), c.zoom);
            EXPECT_EQ(f.ppViewer1->ZoomSetting(), c.ajuste);
            EXPECT_EQ(f.Caption(), c.janela.CaptionFromTitle ? r.Title : QStringLiteral("Visualização"));
            ran = true;
            f.B_Sair->Click();
        });
        F_Preview->Execute(r);
        EXPECT_TRUE(ran);
        F_Preview->Free();
        F_Preview = nullptr;
    }
}

// Every report's preview saves its pages, PDF the default type, with every page in the file
// whatever was looked at, for a QuickReport report as for one of the other engine.
TEST_F(Preview, EveryReportsPreviewSavesItsPagesAsPdf)
{
    struct Pedido : DialogScript
    {
        bool ChooseFile(vcl::FileRequest& r) override
        {
            visto = r;
            return DialogScript::ChooseFile(r);
        }
        vcl::FileRequest visto;
    } pedido;
    vcl::SetDialogService(&pedido);
    reporttest::TitleData data(200); // four pages
    auto q = reporttest::TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->Open();
    QTemporaryDir dir;
    for (const bool quickReport : {true, false}) {
        SCOPED_TRACE(quickReport ? "QuickReport" : "ReportBuilder");
        rpt::TQuickRep qr;
        rpt::TppReport rb;
        rpt::TppReport& r = quickReport ? qr : rb;
        reporttest::buildListing(r, *q, QStringLiteral("Listagem: títulos"));
        const QString arquivo = dir.filePath(quickReport ? QStringLiteral("qr") : QStringLiteral("rb"));
        F_Preview = new TF_Preview(vcl::Application);
        pedido.WhenModal(QStringLiteral("F_Preview"), [&](vcl::TForm&) {
            TF_Preview& f = *F_Preview;
            EXPECT_TRUE(f.B_Salva->isVisible());
            pedido.ExpectFile(vcl::FileRequest::Save).Answer(arquivo);
            f.B_Salva->Click();
            f.B_Sair->Click();
        });
        F_Preview->Execute(r);
        F_Preview->Free();
        F_Preview = nullptr;
        pedido.Verify();
        EXPECT_TRUE(pedido.visto.Filter.startsWith(QStringLiteral("Arquivo PDF (*.pdf)|*.pdf")));
        EXPECT_EQ(pedido.visto.FilterIndex, 1);
        EXPECT_EQ(pedido.visto.DefaultExt, QStringLiteral("pdf"));
        EXPECT_EQ(pedido.visto.FileName,
                  QStringLiteral("Listagem- títulos.pdf")); // the title, made a file name
        QProcess paginas;
        paginas.start(QStringLiteral("qpdf"),
                      {QStringLiteral("--show-npages"), arquivo + QStringLiteral(".pdf")});
        ASSERT_TRUE(paginas.waitForFinished(30000));
        EXPECT_EQ(paginas.readAllStandardOutput().trimmed(), QByteArray("4"));
    }
    vcl::SetDialogService(previous);
}

} // namespace
