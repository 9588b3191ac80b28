// The grid-library table view over a real dataset: check boxes that post at once, the footer's
// summaries, sorting by the titles (with rows inserted, posted and reread under it), button, link
// and memo cells, and the banded view.

#include "DataFixture.h"

#include "platform/vcl/TableView.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

using namespace vcl;
using vcl::testing::Press;
using vcl::testing::Type;

namespace {

// Puts a table view bound to DS_Titulo on the data form and leaves columns and options to the
// tests. The expected values rest on three rows: ids 1, 2 and 3 with VALOR 1234.50, 99.99 and
// 10.00 and SITUACAO A, F and P. Rows given to the helpers are rows as shown, which differ from
// the dataset's order once the view is sorted.
class TableViewTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        grid = add(new TcxGrid(f, "cxGrid1"));
        view = new TcxGridDBTableView(grid, "cxGrid1DBTableView1");
        view->SetDataSource(DS_Titulo);
        f->resize(700, 400);
    }
    QRect cellRect(int row, int column) { return view->visualRect(view->model()->index(row, column)); }
    // The point is in viewport coordinates, not relative to the cell. A null point means the
    // cell's centre, so a click at exactly (0, 0) cannot be asked for.
    void click(int row, int column, QPoint at = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QRect r = cellRect(row, column);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, at.isNull() ? r.center() : at);
    }
    void clickTitle(int column, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QHeaderView* h = view->horizontalHeader();
        // The section's position is taken in the header's viewport, so the click still hits the
        // right title after sideways scrolling.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mods,
                          QPoint(h->sectionViewportPosition(column) + 5, h->height() - 6));
    }
    QString text(int row, int column) { return view->model()->index(row, column).data().toString(); }
    QStringList columnTexts(int column)
    {
        QStringList l;
        for (int r = 0; r < view->RowCount(); ++r)
            l << text(r, column);
        return l;
    }
    // Read from the dataset and not from the view, so it tells whether a click in the view really
    // moved the record.
    int currentId() { return Q_Titulo->FieldByName("ID").AsInteger(); }

    TcxGrid* grid = nullptr;
    TcxGridDBTableView* view = nullptr;
};

} // namespace

TEST_F(TableViewTest, CheckBoxColumnsShowTheirValuesAndPostTheRowAtOnce)
{
    view->CreateColumn("grdColunID", "ID", "Nº", 40).ReadOnly = true;
    TcxGridDBColumn& ativo = view->CreateColumn("grdColunAtivo", "ATIVO", "Ativo", 60);
    ativo.Properties = TcxProperties::CheckBox;
    Q_Titulo->Open();
    show();
    auto state = [&](int row) { return view->model()->index(row, 1).data(Qt::CheckStateRole).toInt(); };
    // '1', '0' and a null
    EXPECT_EQ(state(0), Qt::Checked);
    EXPECT_EQ(state(1), Qt::Unchecked);
    EXPECT_EQ(state(2), Qt::Unchecked);
    EXPECT_EQ(text(0, 1), "");

    // The cell's centre lies on the box. One click moves to the row, turns '0' into '1' and posts,
    // which is why the dataset is back in browse state with an update pending.
    click(1, 1);
    EXPECT_EQ(currentId(), 2); // the click makes its row current first
    EXPECT_EQ(Q_Titulo->State(), db::dsBrowse);
    EXPECT_EQ(Q_Titulo->FieldByName("ATIVO").AsString(), "1");
    EXPECT_TRUE(Q_Titulo->UpdatesPending());
    EXPECT_EQ(state(1), Qt::Checked);

    // beside the box the click only moves the row; Space sets the focused box
    click(2, 1, cellRect(2, 1).topLeft() + QPoint(2, 2));
    EXPECT_EQ(currentId(), 3);
    EXPECT_TRUE(Q_Titulo->FieldByName("ATIVO").IsNull());
    view->SetFocus();
    view->SetSelectedIndex(1);
    // A null counts as unchecked, so the first Space gives '1'. The second gives '0': the box does
    // not go back to null.
    Press(Qt::Key_Space);
    EXPECT_EQ(Q_Titulo->FieldByName("ATIVO").AsString(), "1");
    Press(Qt::Key_Space);
    EXPECT_EQ(Q_Titulo->FieldByName("ATIVO").AsString(), "0");
    EXPECT_EQ(Q_Titulo->State(), db::dsBrowse);

    // a view that does not edit leaves the boxes alone
    view->OptionsData.Editing = false;
    view->LayoutChanged();
    // Row 0 holds '1', so a box that still reacted would turn it to '0'. Its cell also loses the
    // checkable flag, which the model must report in step with the option.
    click(0, 1);
    EXPECT_EQ(Q_Titulo->FieldByName("ATIVO").AsString(), "1");
    EXPECT_FALSE(view->model()->flags(view->model()->index(0, 1)) & Qt::ItemIsUserCheckable);

    // an empty view has no box to set: Space makes no row
    view->OptionsData.Editing = true;
    view->LayoutChanged();
    Q_Titulo->Close();
    // The condition is false for every row, which yields an open dataset with its fields and no
    // records. Without the check for emptiness, Space could start an insert here.
    Q_Titulo->SetSQLText("SELECT * FROM NIMBO_FIN.TITULO WHERE 1 = 0");
    Q_Titulo->Open();
    view->SetFocus();
    Press(Qt::Key_Space);
    EXPECT_EQ(Q_Titulo->State(), db::dsBrowse);
    EXPECT_TRUE(Q_Titulo->IsEmpty());
}

TEST_F(TableViewTest, FooterSummariesCoverEveryRowAndFollowTheChanges)
{
    // The references are used after more columns have been created, so adding a column must leave
    // the existing column objects where they are.
    TcxGridDBColumn& id = view->CreateColumn("grdId", "ID", "Empresa");
    TcxGridDBColumn& valor = view->CreateColumn("grdValor", "VALOR", "Valor");
    view->CreateColumn("grdObs", "OBS", "Obs");
    view->OptionsView.Footer = true;
    view->LayoutChanged();
    // Text before the number pattern is printed as it stands. In the pattern the comma asks for
    // grouping and the point marks the decimals, while the output uses the local signs: 1234.50 +
    // 99.99 + 10.00 gives "1.344,49".
    view->AddFooterSummary(id, skCount, "Total:,0");
    view->AddFooterSummary(valor, skSum, ",0.00");
    Q_Titulo->Open();
    show();
    EXPECT_TRUE(grid->Footer()->isVisible());
    EXPECT_EQ(view->FooterTextOf(id), "Total:3");
    EXPECT_EQ(view->FooterTextOf(valor), "1.344,49");

    struct Case
    {
        TcxSummaryKind kind;
        QString format;
        QString text;
    } cases[] = {{skMin, "0.00", "10,00"}, {skMax, "", "1234,5"}, {skAverage, "0.00", "448,16"}};
    for (const Case& c : cases) {
        // Replaces the whole list by one item, so index 0 is the case at hand. The average is
        // 1344.49 / 3 = 448.163..., cut to "448,16" by the two decimals.
        view->FooterSummaryItems = {{&valor, c.kind, c.format}};
        EXPECT_EQ(view->FooterText(0), c.text) << c.kind;
    }
    // Puts the count back at index 0 and the sum at index 1 for the checks that follow.
    view->FooterSummaryItems = {{&id, skCount, "Total:,0"}, {&valor, skSum, ",0.00"}};

    Q_Titulo->Append();
    Q_Titulo->FieldByName("ID").SetAsInteger(4);
    Q_Titulo->FieldByName("VALOR").SetAsFloat(1000);
    Q_Titulo->Post();
    // The footer follows the post without a reopen: four rows, and 1344.49 + 1000 = 2344.49.
    EXPECT_EQ(view->FooterText(0), "Total:4");
    EXPECT_EQ(view->FooterText(1), "2.344,49");
    Q_Titulo->First();
    // The first row is worth 1234.50, so the sum falls to 2344.49 - 1234.50 = 1109.99.
    Q_Titulo->Delete();
    EXPECT_EQ(view->FooterText(1), "1.109,99");

    // no rows: a count of 0 and an empty minimum
    Q_Titulo->Close();
    Q_Titulo->SetSQLText("SELECT * FROM NIMBO_FIN.TITULO WHERE 1 = 0");
    Q_Titulo->Open();
    EXPECT_EQ(view->FooterText(0), "Total:0");
    view->FooterSummaryItems = {{&valor, skMin, ""}};
    EXPECT_EQ(view->FooterText(0), "");
    view->ClearColumns(); // the summaries of columns that go go with them
    EXPECT_TRUE(view->FooterSummaryItems.isEmpty());
}

TEST_F(TableViewTest, TitlesSortTheRowsAndTheDatasetFollowsTheRowsAsShown)
{
    // Created before anything else so that it watches every model change of the test. A row signal
    // that does not match the model's contents ends the run at once.
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    view->CreateColumn("grdId", "ID");
    TcxGridDBColumn& valor = view->CreateColumn("grdValor", "VALOR");
    TcxGridDBColumn& situacao = view->CreateColumn("grdSit", "SITUACAO");
    int changes = 0;
    view->OnSortingChanged = [&](QObject*) { ++changes; };
    Q_Titulo->Open();
    show();

    // Ascending by value is 10.00, 99.99, 1234.50, that is ids 3, 2, 1. Id 1 was current and
    // travels to the last row.
    clickTitle(1);
    EXPECT_EQ(valor.SortOrder(), soAscending);
    EXPECT_EQ(columnTexts(0), QStringList({"3", "2", "1"}));
    EXPECT_EQ(currentId(), 1); // the current row stays current where it went
    EXPECT_EQ(view->currentIndex().row(), 2);
    // The top row as shown is id 3, though it is the last record of the dataset. A click has to
    // translate the shown row into the record.
    click(0, 0);
    EXPECT_EQ(currentId(), 3);
    clickTitle(1);
    EXPECT_EQ(valor.SortOrder(), soDescending);
    EXPECT_EQ(columnTexts(0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(changes, 2);

    // one more column; then none by value
    Q_Titulo->Edit();
    // Id 3 now has the same value as id 2. The post sorts again, and among equal values the
    // dataset's order holds, so 2 stays before 3.
    Q_Titulo->FieldByName("VALOR").SetAsFloat(99.99);
    Q_Titulo->Post(); // a posted row takes its place
    EXPECT_EQ(columnTexts(0), QStringList({"1", "2", "3"}));
    // Shift adds the title as a further sort key instead of replacing the first. Sort indexes
    // count from zero, so the second key has index 1.
    clickTitle(2, Qt::ShiftModifier);
    EXPECT_EQ(situacao.SortIndex(), 1);
    EXPECT_EQ(columnTexts(0), QStringList({"1", "2", "3"})); // F before P among the equal values
    // Control takes this one column out of the sorting and leaves the other key in force.
    clickTitle(1, Qt::ControlModifier);
    EXPECT_EQ(valor.SortOrder(), soNone);
    EXPECT_EQ(view->SortedColumns(), QList<TcxGridDBColumn*>({&situacao}));
    EXPECT_EQ(columnTexts(2), QStringList({"A", "F", "P"}));

    // a new row shows where it is inserted until it is posted, then takes its place
    view->SetSortOrder(situacao, soDescending);
    EXPECT_EQ(columnTexts(0), QStringList({"3", "2", "1"}));
    // Makes id 2 current at shown row 1. The insert then opens its row there and pushes id 2 down
    // to row 2.
    click(1, 0);
    Q_Titulo->Insert();
    EXPECT_EQ(view->RowCount(), 4);
    EXPECT_EQ(view->currentIndex().row(), 1);
    EXPECT_EQ(text(2, 0), "2");
    Q_Titulo->FieldByName("ID").SetAsInteger(9);
    Q_Titulo->FieldByName("SITUACAO").SetAsString("B");
    // Descending by SITUACAO the order is P, F, B, A. The new row moves from 1 to 2 and stays
    // current on the way.
    Q_Titulo->Post();
    EXPECT_EQ(columnTexts(0), QStringList({"3", "2", "9", "1"}));
    EXPECT_EQ(view->currentIndex().row(), 2);
    // An appended row shows at the bottom, below the four sorted ones, until it is posted or
    // cancelled.
    Q_Titulo->Append();
    EXPECT_EQ(view->currentIndex().row(), 4);
    Q_Titulo->Cancel();

    // the order outlives a reopen
    Q_Titulo->Close();
    // The reopen reads the rows again, so id 9, which was posted but not applied, is gone while
    // the sort order still holds.
    Q_Titulo->Open();
    EXPECT_EQ(columnTexts(0), QStringList({"3", "2", "1"}));
    view->ClearSorting();
    EXPECT_EQ(columnTexts(0), QStringList({"1", "2", "3"}));

    // columns that go take their sorting along; another dataset starts unsorted
    view->SetSortOrder(valor, soDescending);
    view->ClearColumns();
    EXPECT_TRUE(view->SortedColumns().isEmpty());
    // The created columns are gone, yet the view still has a first column to sort by, and it shows
    // the ids.
    view->SetSortOrder(view->Column(0), soDescending);
    EXPECT_EQ(columnTexts(0), QStringList({"3", "2", "1"}));
    // Opened before the switch so that the rows can be read at once. A sort carried over from the
    // old dataset would show 3, 2, 1.
    Q_Banco->Open();
    view->SetDataSource(DS_Banco);
    EXPECT_EQ(columnTexts(0), QStringList({"1", "2", "3"}));
}

TEST_F(TableViewTest, ButtonAndLinkCellsActOnTheRowClicked)
{
    TcxGridDBColumn& obs = view->CreateColumn("grdObs", "OBS", "Arquivo", 160);
    obs.Properties = TcxProperties::HyperLink;
    TcxGridDBColumn& sit = view->CreateColumn("grdSit", "SITUACAO", "Situação", 120);
    sit.Properties = TcxProperties::ButtonEdit;
    QList<int> links, buttons;
    // Both handlers note the current id at the moment they run, which proves that the clicked row
    // becomes current before the handler is called.
    obs.OnStartClick = [&](TcxGridDBColumn&) { links << currentId(); };
    sit.OnButtonClick = [&](TcxGridDBColumn&, int) { buttons << currentId(); };
    Q_Titulo->Open();
    show();

    click(2, 0, cellRect(2, 0).topLeft() + QPoint(8, cellRect(2, 0).height() / 2)); // on "terceiro"
    click(0, 0, cellRect(0, 0).topRight() + QPoint(-4, 4));                         // beyond the text
    click(1, 0);                                                                    // an empty cell
    // Only the click on the text opened a link. The other two still moved the row, so the current
    // id ends at 2.
    EXPECT_EQ(links, QList<int>({3}));
    EXPECT_EQ(currentId(), 2);

    EXPECT_FALSE(view->ButtonShown(0, sit)); // the button shows on the current row only
    ASSERT_TRUE(view->ButtonShown(1, sit));
    // Row 1 is current after the clicks above, so its button is there to be hit.
    click(1, 1, view->ButtonRect(cellRect(1, 1)).center());
    click(0, 1, view->ButtonRect(cellRect(0, 1)).center()); // makes row 0 current, no button yet
    EXPECT_EQ(buttons, QList<int>({2}));
    EXPECT_EQ(currentId(), 1);

    // the button's hint, on the button only
    sit.ButtonHint = QStringLiteral("Visualizar as inconsistências");
    // Sends the help event straight to the viewport instead of waiting for the mouse to rest. The
    // result is empty unless the event was accepted and a tip is on screen, so a hint left over
    // from an earlier call is not taken for a new one.
    auto dica = [&](QPoint em) {
        QHelpEvent e(QEvent::ToolTip, em, view->viewport()->mapToGlobal(em));
        QApplication::sendEvent(view->viewport(), &e);
        return e.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(dica(view->ButtonRect(cellRect(0, 1)).center()), sit.ButtonHint);
    EXPECT_EQ(dica(cellRect(0, 1).topLeft() + QPoint(4, 4)), QString());
    // The tip belongs to the application and not to the view, so it is put away before the next
    // test.
    QToolTip::hideText();
}

TEST_F(TableViewTest, MemoCellsShowTheirFirstLineAndKeepEnterWhileEdited)
{
    // Written to the table before the dataset opens, so the row arrives with its line break
    // already in place.
    session->executeScript(
        "UPDATE NIMBO_FIN.TITULO SET OBS = 'linha 1' || CHR(10) || 'linha 2' WHERE ID = 1");
    view->CreateColumn("grdId", "ID");
    TcxGridDBColumn& obs = view->CreateColumn("grdObs", "OBS", "Obs", 200);
    obs.Properties = TcxProperties::Memo;
    view->CreateColumn("grdValor", "VALOR");
    f->KeyPreview = true;
    f->OnKeyPress = [this](QObject*, QChar& key) { f->EnterAsTab(key, true); };
    Q_Titulo->Open();
    show();
    // The cell has room for one line, so the ellipsis marks that more follows. The tool tip
    // carries the full text.
    EXPECT_EQ(text(0, 1), "linha 1 …");
    EXPECT_EQ(view->model()->index(0, 1).data(Qt::ToolTipRole).toString(), "linha 1\nlinha 2");

    view->SetFocus();
    view->SetSelectedIndex(1);
    // The cast picks the base class's edit for a given index, which opens the cell's editor as a
    // child that findChild can reach.
    static_cast<QAbstractItemView*>(view)->edit(view->model()->index(0, 1));
    auto* memo = view->findChild<QPlainTextEdit*>();
    ASSERT_NE(memo, nullptr);
    EXPECT_GT(memo->height(), cellRect(0, 1).height() * 2); // room for several lines
    EXPECT_TRUE(view->WantsReturn());
    // Puts the cursor after "linha 2", so that Enter starts a third line and does not split the
    // text.
    memo->moveCursor(QTextCursor::End);
    Press(Qt::Key_Return);
    Type("linha 3");
    EXPECT_EQ(view->SelectedIndex(), 1); // Enter broke the line and left the column alone
    view->SetSelectedIndex(2);           // leaving the cell hands its text over
    // Lets events queued by closing the editor run before the field is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Q_Titulo->FieldByName("OBS").AsString(), "linha 1\nlinha 2\nlinha 3");
    Press(Qt::Key_Return); // out of the memo Enter moves on, from the last column to the first
    EXPECT_EQ(view->SelectedIndex(), 0);
}

TEST_F(TableViewTest, BandedViewsGroupTheirColumnsUnderTheBands)
{
    auto* bgrid = add(new TcxGrid(f, "cxGrid2"));
    auto* banded = new TcxGridDBBandedTableView(bgrid, "cxGrid2DBBandedTableView1");
    banded->SetDataSource(DS_Titulo);
    int titulo = banded->AddBand("Título");
    int valores = banded->AddBand("Valores");
    int oculto = banded->AddBand("Oculto");
    // The columns are created out of band order on purpose of the check below: AllColumns must put
    // them band by band and, within a band, in the order of creation.
    banded->CreateColumn(valores, "colValor", "VALOR");
    banded->CreateColumn(titulo, "colId", "ID");
    banded->CreateColumn(oculto, "colObs", "OBS");
    banded->CreateColumn(titulo, "colSit", "SITUACAO").Visible = false;
    banded->CreateColumn(valores, "colVenc", "VENCIMENTO");
    banded->Bands[oculto].Visible = false;
    banded->LayoutChanged();
    Q_Titulo->Open();
    show();

    QStringList all, listed;
    for (TcxGridDBColumn* c : banded->AllColumns())
        all << c->Name;
    for (TcxGridDBColumn* c : banded->ListedColumns())
        listed << c->Name;
    EXPECT_EQ(all, QStringList({"colId", "colSit", "colValor", "colVenc", "colObs"}));
    // Two rules drop columns here: colSit is invisible itself, and colObs sits in an invisible
    // band although its own flag was not touched.
    EXPECT_EQ(listed, QStringList({"colId", "colValor", "colVenc"}));
    EXPECT_TRUE(banded->isColumnHidden(4));

    QHeaderView* h = banded->horizontalHeader();
    // The plain view in the same form serves as the measure: the banded header needs at least that
    // height plus one band row.
    EXPECT_GE(h->height(), view->horizontalHeader()->sizeHint().height() + banded->BandRowHeight());
    QRect band = banded->BandRect(valores, *h);
    // The hidden colSit still occupies section 1, so the band of colValor and colVenc starts at
    // section 2 and spans sections 2 and 3.
    EXPECT_EQ(band.left(), h->sectionViewportPosition(2));
    EXPECT_EQ(band.width(), h->sectionSize(2) + h->sectionSize(3));
    EXPECT_TRUE(banded->BandRect(oculto, *h).isEmpty());
    // a click on the band row is no title click
    QString clicked;
    banded->OnTitleClick = [&](TColumn& c) { clicked = c.FieldName; };
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(band.left() + 5, 3));
    EXPECT_EQ(clicked, "");
    // Same x as before, but near the bottom of the header, where the titles are. Only the height
    // of the click tells a band from a title.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(band.left() + 5, h->height() - 4));
    EXPECT_EQ(clicked, "VALOR");
}

TEST_F(TableViewTest, RowsAreInsertedAndDeletedFromTheKeyboardAsTheOptionsAllow)
{
    view->CreateColumn("grdId", "ID");
    view->CreateColumn("grdObs", "OBS");
    Q_Titulo->Open();
    show();
    view->SetFocus();
    // The answer has to be ready before the key is pressed, as the question is asked while the key
    // is handled.
    Script.Expect(mtConfirmation, "Excluir registro?").Answer(mrOk);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(view->RowCount(), 2);

    view->OptionsData.Inserting = false;
    view->OptionsData.Deleting = false;
    view->LayoutChanged();
    Press(Qt::Key_Insert);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    // Down on the last row is another way to start a new row, so it has to respect the Inserting
    // option as well.
    Q_Titulo->Last();
    Press(Qt::Key_Down);
    EXPECT_EQ(Q_Titulo->State(), db::dsBrowse);
    EXPECT_EQ(view->RowCount(), 2);

    view->OptionsData.Inserting = true;
    view->OptionsData.DeletingConfirmation = false;
    view->LayoutChanged();
    Press(Qt::Key_Insert);
    EXPECT_EQ(Q_Titulo->State(), db::dsInsert);
    // Leaves the insert, so that the delete below acts on a stored row and the count goes from 2
    // to 1.
    Press(Qt::Key_Escape);
    view->OptionsData.Deleting = true;
    view->LayoutChanged();
    Press(Qt::Key_Delete, Qt::ControlModifier); // no question
    EXPECT_EQ(view->RowCount(), 1);
}

TEST_F(TableViewTest, ChosenRowsStayChosenWhereTheSortingTakesThem)
{
    view->CreateColumn("grdId", "ID");
    TcxGridDBColumn& valor = view->CreateColumn("grdValor", "VALOR");
    view->OptionsSelection.MultiSelect = true;
    view->OptionsSelection.CellSelect = false;
    view->LayoutChanged();
    Q_Titulo->Open();
    show();
    view->SetSortOrder(valor, soAscending); // ids 3, 2, 1
    click(0, 0, {}, Qt::ControlModifier);
    click(1, 0, {}, Qt::ControlModifier);
    QList<int> ids;
    // The selection is kept as bookmarks of the dataset, not as shown row numbers. Going to each
    // one moves the current record, so the ids are read along the way.
    for (db::TBookmark b : view->SelectedRows.List()) {
        Q_Titulo->GotoBookmark(b);
        ids << currentId();
    }
    EXPECT_EQ(ids, QList<int>({3, 2}));
    view->SetSortOrder(valor, soDescending); // ids 1, 2, 3
    // Ids 3 and 2 were chosen at rows 0 and 1. In the order 1, 2, 3 they sit at rows 2 and 1, and
    // row 0 must not inherit the old mark.
    EXPECT_FALSE(view->selectionModel()->isRowSelected(0, {}));
    EXPECT_TRUE(view->selectionModel()->isRowSelected(1, {}));
    EXPECT_TRUE(view->selectionModel()->isRowSelected(2, {}));
}

namespace {

// The colour of a cell of the view as drawn, at its right end (away from a left-aligned text).
QColor drawnAt(const QImage& img, const QRect& cell)
{
    return img.pixelColor(cell.right() - 3, cell.center().y());
}

} // namespace

TEST_F(TableViewTest, TheCurrentRowIsDrawnWholeAndItsCellIsMarked)
{
    view->CreateColumn("grdId", "ID", "Chave", 60);
    view->CreateColumn("grdObs", "OBS", "Obs", 120);
    view->LayoutChanged();
    Q_Titulo->Open();
    show();
    view->SetFocus();
    Q_Titulo->Next();
    // Grabs the viewport and not the whole view, so that the rectangles from cellRect fit the
    // picture without an offset for the header.
    const QImage img = view->viewport()->grab().toImage();
    // The colours are those of the active group because the view has the focus in an active
    // window.
    const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor base = view->palette().color(QPalette::Active, QPalette::Base);
    EXPECT_EQ(drawnAt(img, cellRect(1, 1)), highlight); // the row
    EXPECT_NE(drawnAt(img, cellRect(1, 0)), highlight); // its focused cell, marked apart
    EXPECT_EQ(drawnAt(img, cellRect(0, 1)), base);
    EXPECT_EQ(drawnAt(img, cellRect(2, 1)), base);
}

TEST_F(TableViewTest, TheScrollBarUnderTheFooterScrollsByPixelsWithThePageInSight)
{
    // Six columns of 200 pixels make 1200, wider than both widths tried below, so the bar is
    // needed in each pass.
    for (int i = 0; i < 6; ++i)
        view->CreateColumn(QStringLiteral("grdObs%1").arg(i), "OBS", "Obs", 200);
    view->OptionsView.Footer = true;
    view->LayoutChanged();
    Q_Titulo->Open();
    show();
    // Looks among the grid's direct children only, which leaves out the scroll bars inside the
    // view.
    auto* bar = grid->findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(bar);
    for (int width : {600, 450}) {
        SCOPED_TRACE(width);
        f->resize(width, 400);
        QCoreApplication::processEvents();
        ASSERT_TRUE(bar->isVisible());
        const int shown = view->viewport()->width();
        EXPECT_EQ(bar->pageStep(), shown);
        // The furthest position is the content less the visible part: with 580 pixels in sight it
        // would be 620. The second width checks that page and maximum are worked out again after a
        // resize.
        EXPECT_EQ(bar->maximum(), 1200 - shown);
        EXPECT_LT(bar->singleStep(), 200); // not a whole column
    }
    // An offset of 50 lies inside the first column, which a bar that moved by whole columns could
    // not reach.
    bar->setValue(50);
    EXPECT_EQ(view->horizontalHeader()->offset(), 50);
}

TEST_F(TableViewTest, TheDefaultFontFitsTheWidthsScreensGiveTheirTexts)
{
    EXPECT_EQ(view->font(), DefaultFont());
    const QFontMetrics fm(view->font());
    // a date-time column of 100 pixels, a count footer in a column of 80
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    EXPECT_LE(fm.horizontalAdvance("16/12/2026 00:30") + margin, 100);
    EXPECT_LE(fm.horizontalAdvance("Total:1.500") + 10, 80);
}

TEST_F(TableViewTest, AnAscendingSortShowsTheGlyphPointingUp)
{
    TcxGridDBColumn& id = view->CreateColumn("grdId", "ID", "Chave", 120);
    view->LayoutChanged();
    Q_Titulo->Open();
    show();
    QHeaderView* h = view->horizontalHeader();
    // The glyph at the title's right end: a triangle whose narrow row is its point.
    auto pointsUp = [&] {
        const QImage img = h->viewport()->grab().toImage();
        const int right = h->sectionViewportPosition(0) + h->sectionSize(0);
        QList<int> widths; // dark pixels per row, from the top
        // Leaves out the outermost rows of the header, where a border line would be counted as
        // part of the glyph.
        for (int y = 1; y < img.height() - 2; ++y) {
            int n = 0;
            for (int x = right - 20; x < right - 3; ++x)
                if (img.pixelColor(x, y).lightness() < 160) ++n;
            if (n > 0) widths << n;
        }
        // Without a glyph the list is empty and the result false, which would satisfy the
        // descending check below, so the presence of the glyph is tested on its own.
        EXPECT_GE(widths.size(), 2);
        return !widths.isEmpty() && widths.first() < widths.last();
    };
    view->SetSortOrder(id, soAscending);
    EXPECT_TRUE(pointsUp());
    view->SetSortOrder(id, soDescending);
    EXPECT_FALSE(pointsUp());
}
