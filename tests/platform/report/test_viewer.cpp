// The viewer control and the QuickReport names over the engine.

#include "platform/report/QuickRep.h"
#include "platform/report/Viewer.h"
#include "tests/support/report/ReportFixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace rpt;
using reporttest::TitleData;

namespace {

TEST(Viewer, ShowsTheFirstPageBeforeTheRestIsLaidOutAndPagesWithinTheReport)
{
    TitleData data(200); // four pages
    auto q = TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->Open();
    TppReport r;
    reporttest::buildListing(r, *q, QStringLiteral("Listagem"));
    TppViewer v;
    v.resize(800, 600);
    int changes = 0;
    v.OnPageChange = [&] { ++changes; };
    v.SetReport(&r);
    v.Regenerate();
    EXPECT_FALSE(v.document().complete);
    EXPECT_EQ(v.AbsolutePageCount(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.document().complete);
    EXPECT_EQ(v.AbsolutePageCount(), 4);
    EXPECT_EQ(v.Status(), QStringLiteral("Página 1 de 4"));

    v.NextPage();
    EXPECT_EQ(v.AbsolutePageNo(), 2);
    v.LastPage();
    EXPECT_EQ(v.AbsolutePageNo(), 4);
    v.NextPage();
    EXPECT_EQ(v.AbsolutePageNo(), 4);
    v.GotoPage(0);
    EXPECT_EQ(v.AbsolutePageNo(), 1);
    v.GotoPage(99);
    EXPECT_EQ(v.AbsolutePageNo(), 4);
    EXPECT_EQ(changes, 4);
}

TEST(Viewer, ZoomSettings)
{
    reporttest::ensureGuiApp();
    TppReport r;
    r.TitleBand().Height = 10;
    TppViewer v;
    v.resize(700, 500);
    v.SetReport(&r);
    v.Regenerate();
    const double width = v.scale();
    EXPECT_NEAR(width * 210, v.viewport()->width() - 2 * v.DeadSpace, 1);
    v.SetZoomSetting(zsWholePage);
    EXPECT_NEAR(v.scale() * 297, v.viewport()->height() - 2 * v.DeadSpace, 1);
    v.SetZoomSetting(zs100Percent);
    const double normal = v.scale();
    v.SetZoomPercentage(100);
    EXPECT_DOUBLE_EQ(v.scale(), normal);
    v.SetZoomPercentage(50);
    EXPECT_DOUBLE_EQ(v.scale(), normal / 2);
}

// A QuickReport form without data, as the slip layouts are: title band, the sub-details once
// each, then the summary; a disabled sub-detail takes no room.
TEST(QuickRep, ReportWithoutDataPrintsTitleSubDetailsAndSummaryOnce)
{
    reporttest::ensureGuiApp();
    TQuickRep r;
    r.ReportTitle = QStringLiteral(" Cobrança - 4567");
    r.PrintIfEmpty = true;
    r.PrinterSetup.MarginTop = 5;
    r.PrinterSetup.MarginLeft = r.PrinterSetup.MarginRight = 10;
    r.PrinterSetup.MarginBottom = 0;
    r.TitleBand().Height = px(187);
    r.TitleBand().Add<TQRLabel>().Caption = QStringLiteral("Comprovante de Entrega");
    r.TitleBand().Components().back()->Width = 100;
    r.DetailBand().Height = 0;
    TQRSubDetail& recibo = r.AddSubDetail(QStringLiteral("QRSubDetail1"));
    recibo.DetailBand().Height = px(367);
    recibo.DetailBand().Add<TQRLabel>().Caption = QStringLiteral("Recibo do Pagador");
    recibo.DetailBand().Components().back()->Width = 100;
    TQRSubDetail& ficha = r.AddSubDetail(QStringLiteral("QRFichaRegistro"));
    ficha.DetailBand().Height = px(339);
    ficha.DetailBand().Add<TQRLabel>().Caption = QStringLiteral("Ficha de Registro");
    ficha.SubDetailVisible = false;
    auto& s = r.SummaryBand();
    s.Height = px(378);
    auto& title = s.Add<TQRSysData>();
    title.Data = qrsReportTitle;
    title.Width = 100;
    auto& rule = s.Add<TQRShape>();
    rule.Shape = qrsHorLine;
    rule.Top = 10;
    rule.Width = 190;
    rule.Height = 1;
    Document d = r.Prepare();
    ASSERT_EQ(d.pageCount(), 1);
    QStringList texts;
    for (const Primitive& p : d.pages[0].items) {
        if (p.kind == Primitive::Text) {
            texts << p.text + QLatin1Char('@') + QString::number(p.y, 'f', 1);
        }
    }
    EXPECT_EQ(texts, (QStringList{"Comprovante de Entrega@5.0", "Recibo do Pagador@54.5",
                                  " Cobrança - 4567@151.6"}));
}

} // namespace
