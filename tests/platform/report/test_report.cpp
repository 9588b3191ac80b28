// The report engine: layout of bands, groups, sub-reports and components over real queries,
// compared with golden text dumps; the PDF file as outside tools read it; the page picture.

#include "platform/report/Layout.h"
#include "platform/report/Render.h"
#include "tests/support/report/Golden.h"
#include "tests/support/report/ReportFixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rpt;
using reporttest::TitleData;

namespace {

// Joins the directory in FV_REPORT_GOLDEN_DIR with a file name. With the variable unset the result
// is "/name", a path at the root, so the test run has to set it.
QString golden(const QString& name)
{
    return qEnvironmentVariable("FV_REPORT_GOLDEN_DIR") + QLatin1Char('/') + name;
}

void expectGolden(const QString& dump, const QString& name)
{
    reporttest::expectGoldenFile(dump, golden(name));
}

// Runs an outside tool to its end, for at most 30 seconds, and gives back its standard output
// followed by its standard error, so that a tool's complaints end up in the text a failed check
// prints. A caller that passes exitCode gets -1 for a crash, which can't be mistaken for a status
// the tool returned itself.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    if (exitCode) {
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// The lines of a dump that hold texts, without positions: what a reader of the page sees.
QStringList textsOf(const Document& d, int page)
{
    // `page` counts from 0. The text is asked of the document together with its page instead of
    // being read from p.text, so that page-dependent texts such as "Página 2 de 2" come out as
    // printed.
    QStringList out;
    for (const Primitive& p : d.pages[std::size_t(page)].items) {
        if (p.kind == Primitive::Text) {
            out << d.textOf(p, page);
        }
    }
    return out;
}

// The document written as a PDF file and read back by pdftotext, columns kept: the golden file holds
// what the reader found in the file of the first PDF device, so that a writer may change how it
// writes a page but not what a reader gets from it.
void expectPdfTextGolden(const Document& d, const QString& name)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("golden.pdf"));
    writePdf(d, pdf);
    // A failed ASSERT leaves only this helper, and the calling test goes on. It stands before the
    // comparison so that a tool's error message is never held against the golden file.
    int rc = -1;
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &rc);
    ASSERT_EQ(rc, 0) << text.toStdString();
    expectGolden(text, name);
}

// The application object is set up once, before the first test of the suite, because Qt needs it
// for fonts, which both the layout and the drawing use. A test that lays out or draws a report
// belongs in this fixture.
class ReportTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { reporttest::ensureGuiApp(); }
};

// 70 titles are enough to fill one page and run on to a second, which is what brings the repeated
// column header and the "2 de 2" into play. Page index 1 is the second page.
TEST_F(ReportTest, GridListingGolden)
{
    TitleData data(70);
    auto q = TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->Open();
    TppReport r;
    reporttest::buildListing(r, *q, QStringLiteral("Listagem Títulos a Receber"));
    Document d = r.Layout();
    ASSERT_EQ(d.pageCount(), 2);
    EXPECT_TRUE(textsOf(d, 1).contains(QStringLiteral("Página 2 de 2")));
    // The column header repeats on the second page, under the page header.
    EXPECT_EQ(textsOf(d, 1).mid(0, 3), (QStringList{QStringLiteral("Listagem Títulos a Receber"),
                                                    QStringLiteral("Título"), QStringLiteral("Empresa")}));
    // Both golden files come from the same Document: the dump pins the layout with its positions,
    // the other what a reader gets out of the written PDF. When only the second one differs, the
    // change lies in the writing and not in the layout.
    expectGolden(d.dumpText(), QStringLiteral("listing.txt"));
    expectPdfTextGolden(d, QStringLiteral("listing.pdftext"));
}

// Titles grouped by company with sums and counts, each title with its description in a
// stretching justified memo and its items in a sub-report under it.
struct GroupedReport
{
    // The order of the members matters: they are built from top to bottom and destroyed in
    // reverse, so the report goes first, then the pipelines, then the queries they point to, and
    // the data last.
    TitleData data{12};
    // EMPRESA has to lead the sort: a group ends where the field's value changes, so rows of one
    // company that weren't adjacent would give several groups of that company, each with its own
    // sum.
    std::unique_ptr<db::TQuery> titles = TitleData::query(
        QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO WHERE ID <= 12 ORDER BY EMPRESA, ID"));
    // Left closed here, since :TITULO has no value yet; the detail band's BeforePrint sets it and
    // opens the query for the title about to print.
    std::unique_ptr<db::TQuery> items =
        TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.ITEM WHERE TITULO = :TITULO ORDER BY SEQ"));
    TppDBPipeline pTitles{QStringLiteral("ppTitulos")}, pItems{QStringLiteral("ppItens")};
    TppReport r;
    TppDBCalc* groupSum = nullptr;
    TppSubReport* sub = nullptr;

    // The pipelines, the group and the memo are handed over by address and the detail's event
    // captures `this`, so a GroupedReport must stay where it was built and not be moved.
    GroupedReport()
    {
        titles->Open();
        pTitles.DataSet = titles.get();
        pItems.DataSet = items.get();
        r.DataPipeline = &pTitles;
        r.Title = QStringLiteral("Títulos por empresa");
        r.PrinterSetup.PaperHeight = 120; // small pages, so that groups run over page breaks
        // Sizes are in millimetres: 120 less the margins of 8 + 8 and the footer of 6 leaves 98
        // for the body of a page.
        r.PrinterSetup.MarginTop = r.PrinterSetup.MarginBottom = 8;
        // The number of pages is known only once a whole pass has run, so the second pass is the
        // one that can print "Página 1 de N".
        r.PassSetting = psTwoPass;
        // The footer prints this time and the user's name; fixed values keep the golden files the
        // same on any day and for any user.
        r.PrintDateTime = QDateTime(QDate(2026, 12, 15), QTime(8, 5, 0));
        r.UserName = QStringLiteral("NIMBO");

        auto& title = r.TitleBand();
        title.Height = 10;
        auto& tl = title.Add<TppLabel>(QStringLiteral("ppTitulo"));
        tl.Caption = QStringLiteral("Relação de Títulos por Empresa");
        tl.Width = 197;
        tl.Height = 7;
        tl.Alignment = HAlign::Center;
        tl.Font.size = 14;
        tl.Font.bold = true;

        // The argument is the field whose change of value closes one group and opens the next; the
        // group's header and footer bands print around its rows.
        TppGroup& g = r.AddGroup(QStringLiteral("EMPRESA"));
        g.HeaderBand().Height = 7;
        auto& gl = g.HeaderBand().Add<TppDBText>(QStringLiteral("ppEmpresa"));
        gl.DataPipeline = &pTitles;
        gl.DataField = QStringLiteral("EMPRESA");
        gl.Width = 60;
        gl.Top = 1;
        gl.Font.bold = true;
        auto& gline = g.HeaderBand().Add<TppLine>();
        gline.Top = 6;
        gline.Width = 197;
        gline.Height = 0.5;

        auto& det = r.DetailBand();
        det.Height = 11;
        // Runs before a title's band is laid out, while the titles query stands on that row, and
        // loads that title's items for the sub-report in the same band. The parameter is set
        // between Close and Open because the query takes its value on opening; without the
        // reopening, the items of an earlier title would print again. It runs in both passes.
        det.BeforePrint = [this] {
            items->Close();
            items->ParamByName(QStringLiteral("TITULO"))
                .SetAsInteger(titles->FieldByName(QStringLiteral("ID")).AsInteger());
            items->Open();
        };
        auto& id = det.Add<TppDBText>();
        id.DataPipeline = &pTitles;
        id.DataField = QStringLiteral("ID");
        id.Width = 12;
        id.Alignment = HAlign::Right;
        auto& cli = det.Add<TppDBText>();
        cli.DataPipeline = &pTitles;
        cli.DataField = QStringLiteral("CLIENTE");
        cli.Left = 15;
        cli.Width = 60;
        auto& val = det.Add<TppDBText>();
        val.DataPipeline = &pTitles;
        val.DataField = QStringLiteral("VALOR");
        // The part after the semicolon is for negative values. The comma and the point of the
        // pattern only mark the places of the separators: 2103 prints as "2.103,00", with the
        // Brazilian signs.
        val.DisplayFormat = QStringLiteral("#,0.00;-#,0.00");
        // The right-aligned amounts share one right edge at 197, the width of the title and of the
        // group's line: 160 + 37 here, 147 + 50 in the group footer, 117 + 80 in the summary. When
        // a Left changes, its Width has to change with it.
        val.Left = 160;
        val.Width = 37;
        val.Alignment = HAlign::Right;
        auto& memo = det.Add<TppDBMemo>(QStringLiteral("ppDescricao"));
        memo.DataPipeline = &pTitles;
        memo.DataField = QStringLiteral("DESCRICAO");
        memo.Left = 78;
        memo.Width = 80;
        // Only the height the memo starts from: with Stretch on, a description of several lines
        // makes it taller, and the band with it.
        memo.Height = 4.5;
        memo.Stretch = true;
        memo.Alignment = HAlign::Justify;
        memo.Font.size = 8;
        sub = &det.Add<TppSubReport>(QStringLiteral("ppSubItens"));
        sub->Top = 6;
        sub->Left = 15;
        // Ties the sub-report to the memo's foot as printed. Designed at 6 under a memo that ends
        // at 4.5, it keeps that gap of 1.5 however far the memo stretches; without this, a long
        // description would run into the items.
        sub->ShiftRelativeTo = &memo;
        TppChildReport& child = sub->Report();
        child.DataPipeline = &pItems;
        // A title whose query returns no items then adds nothing under its memo, instead of an
        // empty report.
        child.PrintIfEmpty = false;
        child.DetailBand().Height = 4;
        auto& it = child.DetailBand().Add<TppDBText>();
        it.DataPipeline = &pItems;
        it.DataField = QStringLiteral("TEXTO");
        it.Width = 80;
        it.Font.italic = true;
        auto& iv = child.DetailBand().Add<TppDBText>();
        iv.DataPipeline = &pItems;
        iv.DataField = QStringLiteral("VALOR");
        iv.DisplayFormat = QStringLiteral(",0.00");
        iv.Left = 100;
        iv.Width = 30;
        iv.Alignment = HAlign::Right;

        auto& gf = g.FooterBand();
        gf.Height = 6;
        auto& gcount = gf.Add<TppDBCalc>(QStringLiteral("ppQuantidade"));
        // Counts rows and so needs no field. ResetGroup starts it again at each company; the total
        // in the summary has no ResetGroup and therefore runs over the whole report.
        gcount.DBCalcType = dcCount;
        gcount.ResetGroup = &g;
        // The words are part of the number format: a count of 6 prints as "6 título(s)".
        gcount.DisplayFormat = QStringLiteral("0 título(s)");
        gcount.Left = 15;
        gcount.Width = 40;
        auto& gsum = gf.Add<TppDBCalc>(QStringLiteral("ppSomaEmpresa"));
        gsum.DataPipeline = &pTitles;
        gsum.DataField = QStringLiteral("VALOR");
        gsum.ResetGroup = &g;
        gsum.DisplayFormat = QStringLiteral("#,0.00;-#,0.00");
        gsum.Left = 147;
        gsum.Width = 50;
        gsum.Alignment = HAlign::Right;
        gsum.Font.bold = true;
        groupSum = &gsum;

        auto& sum = r.SummaryBand();
        sum.Height = 7;
        auto& total = sum.Add<TppDBCalc>(QStringLiteral("ppTotal"));
        total.DataPipeline = &pTitles;
        total.DataField = QStringLiteral("VALOR");
        // The quoted part is copied literally in front of the number, so label and amount are one
        // text, which the test looks for as "Total geral: 7.806,00".
        total.DisplayFormat = QStringLiteral("\"Total geral: \"#,0.00");
        total.Left = 117;
        total.Width = 80;
        total.Alignment = HAlign::Right;
        total.Font.bold = true;

        auto& foot = r.FooterBand();
        foot.Height = 6;
        auto& user = foot.Add<TppSystemVariable>();
        user.VarType = vtUserName;
        user.Width = 40;
        user.Top = 1;
        auto& dt = foot.Add<TppSystemVariable>();
        dt.VarType = vtPrintDateTime;
        dt.Left = 60;
        dt.Top = 1;
        dt.Width = 50;
        auto& pg = foot.Add<TppSystemVariable>();
        pg.VarType = vtPageNoDesc;
        pg.Left = 147;
        pg.Top = 1;
        pg.Width = 50;
        pg.Alignment = HAlign::Right;
    }
};

TEST_F(ReportTest, GroupedReportWithSubReportGolden)
{
    GroupedReport g;
    Document d = g.r.Layout();
    ASSERT_GE(d.pageCount(), 2);
    // The texts of all pages are gathered first, because where the small pages break decides on
    // which one a sum or an item lands.
    QStringList all;
    for (int i = 0; i < d.pageCount(); ++i) {
        all += textsOf(d, i);
    }
    // Company 1 holds titles 1 to 6 (100,50 + 200,50 + ... + 600,50), company 2 titles 7 to 12.
    EXPECT_TRUE(all.contains(QStringLiteral("2.103,00")));
    // Titles 7 to 12 are worth 700,50 to 1.200,50: 5.700 plus six times 0,50 gives 5.703,00.
    // Together with the 2.103,00 of company 1 that is the general total of 7.806,00.
    EXPECT_TRUE(all.contains(QStringLiteral("5.703,00")));
    EXPECT_EQ(all.count(QStringLiteral("6 título(s)")), 2);
    EXPECT_TRUE(all.contains(QStringLiteral("Total geral: 7.806,00")));
    EXPECT_TRUE(all.contains(QStringLiteral("Item 2 do título 5")));
    // A single arg() fills both marks, as QString replaces all occurrences of the lowest number:
    // with 3 pages it looks for "Página 3 de 3", the text of the last page.
    EXPECT_TRUE(all.contains(QStringLiteral("Página %1 de %1").arg(d.pageCount())));
    expectGolden(d.dumpText(), QStringLiteral("grouped.txt"));
    expectPdfTextGolden(d, QStringLiteral("grouped.pdftext"));
    // For looking at the result by eye: when the variable is set, the first page is also saved as
    // a picture, under the variable's value with ".grouped.png" added. No check depends on it.
    if (qEnvironmentVariableIsSet("FV_REPORT_PICTURE")) {
        renderPage(d, 0, 150).save(qEnvironmentVariable("FV_REPORT_PICTURE") +
                                   QStringLiteral(".grouped.png"));
    }
}

TEST_F(ReportTest, SubReportsSideBySideStartTogetherAndTheBandEndsUnderTheLonger)
{
    TitleData data(3);
    auto left = TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.ITEM ORDER BY TITULO, SEQ"));
    auto right = TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO WHERE ID = 1"));
    left->Open();
    right->Open();
    TppReport r;
    auto& det = r.DetailBand();
    det.Height = 10;
    // Both sub-reports come from one loop and differ only in their query, field and place: the
    // left one covers 0 to 90 mm, the right one 100 to 190. ParentWidth is turned off so that the
    // width of 90 holds.
    for (auto* q : {left.get(), right.get()}) {
        auto& s = det.Add<TppSubReport>();
        s.Top = 2;
        s.Left = q == left.get() ? 0 : 100;
        s.ParentWidth = false;
        s.Width = 90;
        s.Report().DataSet = q;
        s.Report().DetailBand().Height = 5;
        auto& t = s.Report().DetailBand().Add<TppDBText>();
        t.DataSet = q;
        t.DataField = q == left.get() ? QStringLiteral("TEXTO") : QStringLiteral("CLIENTE");
        t.Width = 90;
    }
    auto& after = r.SummaryBand();
    after.Height = 5;
    after.Add<TppLabel>().Caption = QStringLiteral("depois");
    Document d = r.Layout();
    ASSERT_EQ(d.pageCount(), 1);
    // Pointers into the page's items, good only while `d` lives unchanged. All primitives are
    // taken, not just texts, so the count of 5 also shows that nothing else was drawn.
    std::vector<const Primitive*> texts;
    for (const Primitive& p : d.pages[0].items) {
        texts.push_back(&p);
    }
    // Items of titles 1 and 2: 1 + 2 lines on the left, one line on the right.
    ASSERT_EQ(texts.size(), 5u);
    // The order is that of printing: indexes 0 to 2 are the left sub-report's lines, 3 the right
    // one's only line, and 4 the label of the summary.
    EXPECT_EQ(texts[0]->text, QStringLiteral("Item 1 do título 1"));
    EXPECT_DOUBLE_EQ(texts[3]->y, texts[0]->y);
    EXPECT_GT(texts[3]->x, texts[0]->x + 90);
    EXPECT_EQ(texts[4]->text, QStringLiteral("depois"));
    // The left lines lie at 2, 7 and 12 mm in the band and end at 17, beyond its designed height
    // of 10. The summary therefore starts 5 mm, one line's height, under the third left line and
    // not under the shorter right side.
    EXPECT_NEAR(texts[4]->y, texts[2]->y + 5, 0.01);
}

TEST_F(ReportTest, ABandKnowsWherePrintedInTheLatestLayout)
{
    TppReport r;
    r.PrinterSetup.MarginTop = 10;
    r.PrinterSetup.MarginBottom = 10;
    auto& title = r.TitleBand();
    title.Add<TppLabel>().Caption = QStringLiteral("título");
    // A detail band without height puts the summary right under the title, which keeps the
    // expected positions simple: margin 10 + title 100 = 110.
    r.DetailBand().Height = 0;
    auto& summary = r.SummaryBand();
    summary.Height = 150;
    summary.Add<TppLabel>().Caption = QStringLiteral("fim");
    auto& footer = r.FooterBand();
    footer.Height = 6;
    footer.Add<TppLabel>().Caption = QStringLiteral("rodapé");
    // What one layout is given and where its summary must then be: `page` counts from 0, and -1
    // stands for a band that did not print, for which `top` isn't compared.
    struct Case
    {
        double titleHeight;
        bool summaryVisible;
        int page;
        double top;
    };
    // 10 + 200 + 150 passes the body's foot (297 - 10 - 6): the summary starts page 2
    for (const Case c : {Case{100, true, 0, 110}, Case{200, true, 1, 10}, Case{100, false, -1, 0}}) {
        // The same report is laid out again for each case, so Printed() has to follow the latest
        // run. The last case matters most here: its hidden summary was on page index 1 the time
        // before and must now give -1, not the old place.
        title.Height = c.titleHeight;
        summary.Visible = c.summaryVisible;
        const Document d = r.Layout();
        SCOPED_TRACE(c.titleHeight);
        EXPECT_EQ(title.Printed().page, 0);
        EXPECT_DOUBLE_EQ(title.Printed().top, 10);
        EXPECT_DOUBLE_EQ(title.Printed().height, c.titleHeight);
        EXPECT_EQ(summary.Printed().page, c.page);
        if (c.page >= 0) {
            EXPECT_NEAR(summary.Printed().top, c.top, 0.01);
            EXPECT_DOUBLE_EQ(summary.Printed().height, 150);
        }
        // The footer prints on every page, so its latest place is on the last one. Its top is 297
        // - 10 - 6 = 281, whatever the height of the bands above it.
        EXPECT_EQ(footer.Printed().page, d.pageCount() - 1);
        EXPECT_NEAR(footer.Printed().top, 281, 0.01);
    }
}

TEST_F(ReportTest, EventsAndRunTimeChangesShapeWhatPrints)
{
    TitleData data(6);
    auto q = TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->Open();
    TppReport r;
    r.DataSet = q.get();
    r.PassSetting = psTwoPass;
    auto& det = r.DetailBand();
    auto& id = det.Add<TppDBText>(QStringLiteral("ppId"));
    id.DataSet = q.get();
    id.DataField = QStringLiteral("ID");
    auto& mark = det.Add<TppLabel>(QStringLiteral("ppPar"));
    mark.Caption = QStringLiteral("par");
    mark.Left = 40;
    int bands = 0;
    std::vector<int> countsSeen;
    // Set anew for each row, from the row the query stands on, so the label shows beside even IDs
    // only. Setting it just for the even rows would leave it visible on the odd ones after them.
    det.BeforePrint = [&] { mark.Visible = q->FieldByName(QStringLiteral("ID")).AsInteger() % 2 == 0; };
    det.AfterPrint = [&] { ++bands; };
    // The report's own event comes once per pass: in the first the page count is still 0, in the
    // second it is the 1 page that the first pass found.
    r.BeforePrint = [&] { countsSeen.push_back(r.PageCount()); };
    // A component added and moved before printing.
    auto& extra = r.SummaryBand().Add<TppLabel>(QStringLiteral("ppExtra"));
    extra.Caption = QStringLiteral("acrescentado");
    extra.Left = 50;
    r.SummaryBand().Height = 5;
    Document d = r.Layout();
    // Six rows, each printed once in either pass; an event handler that adds things up has to
    // reckon with this doubling.
    EXPECT_EQ(bands, 12); // two passes
    EXPECT_EQ(countsSeen, (std::vector<int>{0, 1}));
    EXPECT_EQ(textsOf(d, 0),
              (QStringList{"1", "2", "par", "3", "4", "par", "5", "6", "par", "acrescentado"}));

    // Hiding the detail band and removing the summary's label at run time.
    det.Visible = false;
    // The address is that of the very label added above. From here on `extra` must not be used, as
    // the band no longer holds it.
    r.SummaryBand().RemoveComponent(&extra);
    // textsOf reads page index 0, so this also relies on the layout still giving one page when no
    // band has anything to show.
    EXPECT_TRUE(textsOf(r.Layout(), 0).isEmpty());
}

// The query is open but has no rows. With PrintIfEmpty off the document has no page at all, so not
// even the title band prints; with it on there is one page with the title.
TEST_F(ReportTest, EmptyDataPrintsOnlyWhenAllowed)
{
    TitleData data(0);
    auto q = TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO"));
    q->Open();
    TppReport r;
    r.DataSet = q.get();
    r.TitleBand().Height = 5;
    r.TitleBand().Add<TppLabel>().Caption = QStringLiteral("Título");
    r.PrintIfEmpty = false;
    EXPECT_EQ(r.Layout().pageCount(), 0);
    r.PrintIfEmpty = true;
    Document d = r.Layout();
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(textsOf(d, 0), QStringList{QStringLiteral("Título")});
}

TEST_F(ReportTest, AFixedMemoCutsItsLinesAStretchingOneMovesWhatFollows)
{
    TppReport r;
    auto& det = r.DetailBand();
    det.Height = 10;
    auto& memo = det.Add<TppMemo>();
    memo.Width = 20;
    memo.Height = 8.5;
    memo.Lines = QStringList{QStringLiteral("um dois três quatro cinco seis sete oito nove dez onze doze")};
    auto& below = det.Add<TppLabel>();
    below.Caption = QStringLiteral("abaixo");
    below.Top = 10;
    below.ShiftRelativeTo = &memo;
    Document fixed = r.Layout();
    const double lh = lineHeightMm(memo.Font);
    // The fixed memo shows only the lines that fit whole, and the 1 is the label under it. With
    // lines of 4 mm, for example, 8.5 / 4 gives 2 lines, so 3 texts.
    EXPECT_EQ(textsOf(fixed, 0).size(), int(8.5 / lh) + 1);
    memo.Stretch = true;
    Document grown = r.Layout();
    const QStringList t = textsOf(grown, 0);
    ASSERT_GT(t.size(), 3);
    // Joined again with spaces, the lines must give back the full sentence: the stretched memo
    // loses no word and breaks only at spaces. The label follows as the last text.
    EXPECT_EQ(t.join(QLatin1Char(' ')), memo.Lines[0] + QStringLiteral(" abaixo"));
    const Primitive& last = grown.pages[0].items.back();
    // Of the texts, all but the label are memo lines, so the memo's foot is (size - 1) line
    // heights under the margin. The label keeps its designed distance from it: 10 - 8.5 = 1.5.
    EXPECT_NEAR(last.y, r.PrinterSetup.MarginTop + (t.size() - 1) * lh + 1.5, 0.01);
}

TEST_F(ReportTest, StoppingAfterTheFirstPageLeavesTheCountOpen)
{
    TitleData data(200);
    auto q = TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->Open();
    TppReport r;
    reporttest::buildListing(r, *q, QStringLiteral("Listagem"));
    // The argument is the number of pages after which the layout stops. The rest of the 200 rows
    // isn't laid out, so the total stays unknown and prints as "?".
    Document first = r.Layout(1);
    EXPECT_FALSE(first.complete);
    ASSERT_EQ(first.pageCount(), 1);
    EXPECT_TRUE(textsOf(first, 0).contains(QStringLiteral("Página 1 de ?")));
    Document all = r.Layout();
    EXPECT_TRUE(all.complete);
    // Stopping early must not change the page itself: the first page of the full run has as many
    // items as the one made alone.
    EXPECT_EQ(all.pages[0].items.size(), first.pages[0].items.size());
}

TEST_F(ReportTest, PdfPassesQpdfAndReadsBackInOrderWithAccents)
{
    TitleData data(70);
    auto q = TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->Open();
    TppReport r;
    reporttest::buildListing(r, *q, QStringLiteral("Relação de Títulos"));
    QTemporaryDir dir;
    // Unlike the tests that call writePdf themselves, this one goes the way of a program: Print()
    // picks the PDF output by DeviceType and writes to TextFileName.
    r.DeviceType = QStringLiteral("PDFFile");
    r.TextFileName = dir.filePath(QStringLiteral("listagem.pdf"));
    r.Print();
    int rc = -1;
    const QString check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), r.TextFileName}, &rc);
    EXPECT_EQ(rc, 0) << check.toStdString();
    EXPECT_TRUE(check.contains(QLatin1String("No syntax or stream encoding errors"))) << check.toStdString();
    const QString fonts = run(QStringLiteral("pdffonts"), {r.TextFileName});
    EXPECT_TRUE(fonts.contains(QLatin1String("DejaVuSans"))) << fonts.toStdString();
    // pdffonts ends a font's line with the columns embedded, subset and ToUnicode; three times
    // "no" is a font the file merely names.
    EXPECT_FALSE(fonts.contains(QRegularExpression(QStringLiteral(" no +no +no "))))
        << "a font is not embedded";

    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), r.TextFileName, QStringLiteral("-")});
    // In the order of reading, over both pages. The report's title stands twice, so its second
    // find has to be the header of page 2, and 7.000,50 is the value of title 70, the last row.
    const QStringList expected = {QStringLiteral("Relação de Títulos"),
                                  QStringLiteral("Título"),
                                  QStringLiteral("Descrição"),
                                  QStringLiteral("Açougue Coração de Boi"),
                                  QStringLiteral("Distribuidora Ébano"),
                                  QStringLiteral("100,50"),
                                  QStringLiteral("Emissão: 15/12/2026 14:30:05"),
                                  QStringLiteral("Página 1 de 2"),
                                  QStringLiteral("Relação de Títulos"),
                                  QStringLiteral("7.000,50"),
                                  QStringLiteral("Página 2 de 2")};
    qsizetype at = 0;
    for (const QString& e : expected) {
        const qsizetype found = text.indexOf(e, at);
        ASSERT_GE(found, 0) << "not found after position " << at << ": " << e.toStdString() << "\n"
                            << text.toStdString();
        // The search goes on behind the text just found. Looking from the start each time would
        // accept texts in the wrong order and find the first title twice.
        at = found + e.size();
    }
    // Columns stay on one line as on the page.
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("\\n\\s*1\\s+1\\s+Açougue Coração de Boi\\s+03/12/2026\\s+100,50"))))
        << text.toStdString();
}

// Texts of every kind of character read back exactly from the file: Latin with the characters of
// cp1252 above 0x7f, others beyond Latin 1 (Polish, Turkish, Greek, Cyrillic), PDF's own string
// delimiters; in three faces, each embedded as a subset with its ToUnicode map. A listing's every
// text is one string on its page.
TEST_F(ReportTest, PdfTextsAreOneStringEachInEmbeddedSubsetsAndReadBackExactly)
{
    const struct
    {
        const char* text;
        const char* family;
        bool bold;
    } cases[] = {
        {"Açúcar “doce” – 5 € … Œuvre", "Arial", false},
        {"Łódź, Ğüneş, Ωμέγα, Жизнь", "Arial", true},
        {"(parênteses) \\ barra", "Liberation Sans", false},
        {"mistura: São Paulo → Ωmega ok", "Times New Roman", false},
        {"Helvetica é a mesma face que Arial", "Helvetica", false},
    };
    Document d;
    Page pg;
    double y = 20;
    // The document is put together by hand, without a report, so that just the writer is tested.
    // The lines are 15 mm apart, which keeps each text on a line of its own when read back.
    for (const auto& c : cases) {
        FontSpec f;
        f.family = QString::fromLatin1(c.family);
        f.bold = c.bold;
        Primitive p;
        p.x = 20;
        p.y = y;
        p.w = 170;
        p.h = 6;
        p.text = QString::fromUtf8(c.text);
        p.font = d.fontIndex(f);
        pg.items.push_back(p);
        y += 15;
    }
    d.pages.push_back(pg);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("textos.pdf"));
    writePdf(d, pdf);
    int rc = -1;
    const QString check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &rc);
    EXPECT_EQ(rc, 0) << check.toStdString();
    QStringList lines = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    // pdftotext closes a page with a form feed, which is left as a line of its own after the
    // split; with it and the empty lines gone, line i belongs to case i.
    lines.removeAll(QStringLiteral("\f"));
    ASSERT_EQ(lines.size(), std::size(cases)) << lines.join(QLatin1Char('\n')).toStdString();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(lines[qsizetype(i)].toStdString(), cases[i].text);
    }
    const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'));
    QStringList faces, kinds;
    // The first two lines of pdffonts are the heading and the rule under it.
    for (const QString& line : fonts.mid(2)) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        // A subset's name carries six capitals and a plus sign before the face, as in
        // "ABCDEF+DejaVuSans"; the three times "yes" are embedded, subset and ToUnicode.
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+\\S+ .* yes yes yes "))))
            << line.toStdString();
        faces << line.section(QLatin1Char('+'), 1).section(QLatin1Char(' '), 0, 0);
        // one simple and at most one Type 0 font of each face, whatever families name it
        const QString kind = line.section(QLatin1Char('+'), 1).simplified().section(QLatin1Char(' '), 0, 2);
        EXPECT_FALSE(kinds.contains(kind)) << kind.toStdString();
        kinds << kind;
    }
    // A face used both for Latin texts and for others is listed twice, once per kind of font, so
    // the names are reduced to one each before comparing.
    faces.removeDuplicates();
    faces.sort();
    EXPECT_EQ(faces, (QStringList{QStringLiteral("DejaVuSans"), QStringLiteral("DejaVuSans-Bold"),
                                  QStringLiteral("DejaVuSerif"), QStringLiteral("LiberationSans")}));

    // the listing: as many strings shown as texts printed on its pages
    TitleData data(70);
    auto q = TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->Open();
    TppReport r;
    reporttest::buildListing(r, *q, QStringLiteral("Listagem Títulos a Receber"));
    const Document listing = r.Layout();
    qsizetype texts = 0;
    for (int i = 0; i < listing.pageCount(); ++i) {
        const QStringList onPage = textsOf(listing, i);
        // Empty texts are left out of the count because they put no string on the page.
        texts += std::count_if(onPage.begin(), onPage.end(), [](const QString& t) { return !t.isEmpty(); });
    }
    writePdf(listing, pdf);
    QProcess expand;
    expand.start(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"),
                                          pdf, QStringLiteral("-")});
    expand.waitForFinished(30000);
    const QByteArray objects = expand.readAllStandardOutput();
    // Tj is the PDF operator that shows one string. A writer that cut a text into several pieces
    // would give a higher count, one that dropped a text a lower one.
    EXPECT_EQ(objects.count("Tj"), texts);

    // a document without pages is a file of one blank page
    writePdf(Document{}, pdf);
    EXPECT_EQ(run(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), pdf}, &rc).trimmed(),
              QStringLiteral("1"));
    EXPECT_EQ(rc, 0);
}

// The spacing that stretches a justified line to its box is its own: a text after it, past a rule,
// prints as it does alone.
TEST_F(ReportTest, AJustifiedLinesSpacingStaysWithIt)
{
    // Builds the same page with or without the justified line; the rule and the last text are
    // identical in both, so any difference in the last text's strip comes from the line before it.
    auto document = [](bool withJustified) {
        Document d;
        Page pg;
        auto text = [&](double y, const QString& t, HAlign a) {
            Primitive p;
            p.x = 20;
            p.y = y;
            p.w = 170;
            p.h = 6;
            p.text = t;
            p.align = a;
            p.font = d.fontIndex(FontSpec{});
            pg.items.push_back(p);
        };
        if (withJustified) {
            text(20, QStringLiteral("poucas palavras esticadas"), HAlign::Justify);
        }
        Primitive rule;
        rule.kind = Primitive::Line;
        rule.x = 20;
        rule.y = 30;
        rule.w = 170;
        pg.items.push_back(rule);
        text(40, QStringLiteral("um texto com espaços"), HAlign::Left);
        d.pages.push_back(pg);
        return d;
    };
    QTemporaryDir dir;
    QByteArray drawn[2];
    for (const bool withJustified : {false, true}) {
        const QString pdf = dir.filePath(withJustified ? QStringLiteral("j.pdf") : QStringLiteral("s.pdf"));
        writePdf(document(withJustified), pdf);
        // At 100 dpi the strip from pixel 150 to 190 covers about 38 to 48 mm of the page's
        // height: the text at 40 mm is inside, the justified line at 20 and the rule at 30 are
        // outside. Moving any of them means moving the strip. 827 pixels are the full width of 210
        // mm.
        QProcess p;
        // the second text's strip at 100 dpi
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"), QStringLiteral("-x"),
                 QStringLiteral("0"), QStringLiteral("-y"), QStringLiteral("150"), QStringLiteral("-W"),
                 QStringLiteral("827"), QStringLiteral("-H"), QStringLiteral("40"), pdf});
        p.waitForFinished(30000);
        drawn[withJustified ? 1 : 0] = p.readAllStandardOutput();
    }
    // Two empty or blank pictures would also be equal, so the strip must first show enough dark
    // pixels. The cast is needed because char may be signed, and white, 255, would then count as
    // -1 and pass for dark.
    EXPECT_GT(std::count_if(drawn[0].begin(), drawn[0].end(), [](char c) { return std::uint8_t(c) < 64; }),
              200)
        << "the strip holds the text";
    EXPECT_TRUE(drawn[0] == drawn[1]);
}

// A picture is stored once however often and under however many copies it is drawn, in the form
// its pixels need: one bit for black and white, grey, colour, and colour with a soft mask where it
// is not opaque; every page draws without a reader's complaint.
TEST_F(ReportTest, PdfPicturesAreStoredOnceEachInTheFormItsPixelsNeed)
{
    QImage colour(40, 20, QImage::Format_RGB32);
    colour.fill(QColor(0x1a, 0x36, 0x68));
    // copy() gives the pixels a memory of their own, so the two can be known as one picture only
    // by comparing their contents.
    QImage sameColour = colour.copy(); // another QImage of the same pixels
    // Each third column is black and the rest white: stored as 8-bit grey in memory, but with just
    // two values, which is what lets the writer use one bit per pixel.
    QImage bars(60, 10, QImage::Format_Grayscale8);
    for (int x = 0; x < bars.width(); ++x) {
        for (int y = 0; y < bars.height(); ++y) {
            bars.setPixel(x, y, x % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    QImage grey(30, 30, QImage::Format_Grayscale8);
    grey.fill(QColor(0x80, 0x80, 0x80));
    QImage seeThrough(30, 30, QImage::Format_ARGB32);
    // An alpha of 120 out of 255 makes the whole picture half transparent, so it needs a soft mask
    // beside its colours.
    seeThrough.fill(QColor(200, 0, 0, 120));
    Document d;
    // Two pages with four pictures each make eight drawings. The second page takes the copy in
    // place of the original, the other three are added again from the same QImage.
    for (const QImage* page : {&colour, &sameColour}) {
        Page pg;
        double x = 10;
        for (const QImage* img : std::initializer_list<const QImage*>{page, &bars, &grey, &seeThrough}) {
            Primitive p;
            p.kind = Primitive::Image;
            p.x = x;
            p.y = 10;
            p.w = 30;
            p.h = 15;
            p.image = d.addImage(*img);
            pg.items.push_back(p);
            x += 40;
        }
        d.pages.push_back(pg);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("figuras.pdf"));
    writePdf(d, pdf);
    int rc = -1;
    const QString check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &rc);
    EXPECT_EQ(rc, 0) << check.toStdString();
    QProcess expand;
    expand.start(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"),
                                          pdf, QStringLiteral("-")});
    expand.waitForFinished(30000);
    const QByteArray objects = expand.readAllStandardOutput();
    EXPECT_EQ(objects.count("/Subtype /Image"), 5);         // colour, bars, grey, see-through and its mask
    EXPECT_EQ(objects.count("/ColorSpace /DeviceRGB"), 2);  // colour, see-through
    EXPECT_EQ(objects.count("/ColorSpace /DeviceGray"), 3); // bars, grey, the mask
    // The line end keeps the search from matching longer numbers that begin with 1, such as 16.
    EXPECT_EQ(objects.count("/BitsPerComponent 1\n"), 1);   // the bars
    // The one mask is referred to once, although the see-through picture is drawn on two pages,
    // because both share the same image object.
    EXPECT_EQ(objects.count("/SMask"), 1);
    QProcess draw;
    draw.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("50"), pdf, dir.filePath("p")});
    draw.waitForFinished(30000);
    EXPECT_EQ(draw.exitCode(), 0);
    EXPECT_TRUE(draw.readAllStandardError().isEmpty());
}

// Both ways of failing must reach the caller as EReportError: a folder that does not exist, and a
// screen output with nothing to show it. The second holds only while nothing in this test program
// registers a previewer.
TEST_F(ReportTest, APdfThatCannotBeWrittenSaysSo)
{
    TppReport r;
    r.TitleBand().Height = 5;
    EXPECT_THROW(writePdf(r.Layout(), QStringLiteral("/nao/existe/relatorio.pdf")), EReportError);
    r.DeviceType = QStringLiteral("Screen");
    EXPECT_THROW(r.Print(), EReportError); // no previewer registered
}

TEST_F(ReportTest, PagePictureHasThePageSizeAndInk)
{
    TitleData data(70);
    auto q = TitleData::query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->Open();
    TppReport r;
    reporttest::buildListing(r, *q, QStringLiteral("Listagem Títulos a Receber"));
    Document d = r.Layout();
    QImage img = renderPage(d, 0, 96);
    // An A4 page of 210 x 297 mm at 96 dpi: 210 / 25.4 * 96 = 793.7 and 297 / 25.4 * 96 = 1122.5,
    // rounded to 794 and 1123.
    EXPECT_EQ(img.width(), 794);
    EXPECT_EQ(img.height(), 1123);
    // The silver column header band is there, under the page header.
    const int y = int((10 + 14 + 2.5) / 25.4 * 96);
    // The height is the margin of 10, the page header of 14 and 2.5 mm into the column header:
    // 26.5 mm, pixel 100. Column 400, about 106 mm from the left, has to stay free of letters, or
    // the exact colour will not match.
    EXPECT_EQ(QColor(img.pixel(400, y)), QColor(0xc0, 0xc0, 0xc0));
    // Here the variable's value is the file name itself, and its ending tells Qt which picture
    // format to write.
    if (qEnvironmentVariableIsSet("FV_REPORT_PICTURE")) {
        renderPage(d, 0, 150).save(qEnvironmentVariable("FV_REPORT_PICTURE"));
    }
}

} // namespace

// Stands outside the fixture, as it lays nothing out. The four numbers of the box all differ, so
// arguments taken in the wrong order would show, and they are exact in binary, so plain equality
// will do.
TEST(ReportBand, AComponentAddedAtItsPlaceTakesItsBoxAndFont)
{
    rpt::TppReport r;
    rpt::FontSpec f;
    f.family = QStringLiteral("Arial");
    f.size = 8;
    f.bold = true;
    rpt::TppLabel& l = r.DetailBand().Add<rpt::TppLabel>(12.5, 3, 40, 4.5, f);
    EXPECT_EQ(l.Left, 12.5);
    EXPECT_EQ(l.Top, 3);
    EXPECT_EQ(l.Width, 40);
    EXPECT_EQ(l.Height, 4.5);
    EXPECT_EQ(l.Font.size, 8);
    EXPECT_TRUE(l.Font.bold);
    EXPECT_EQ(r.DetailBand().ObjectCount(), 1);
}
