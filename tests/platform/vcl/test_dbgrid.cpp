// The data grid over a real dataset: columns, the current row both ways, Enter through the columns,
// titles, drawing per row, multi-select in click order and editing.

#include "DataFixture.h"

#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Menus.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTest>

using namespace vcl;
using vcl::testing::Press;
using vcl::testing::Type;

namespace {

// Each test runs on a grid owned by the form and already tied to DS_Titulo. SetUp leaves opening
// the dataset to the test, so columns, options and handlers can be put in place before the first
// rows arrive.
class GridTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        grid = add(new TDBGrid(f, "DBGrid1"));
        grid->SetDataSource(DS_Titulo);
    }
    // The rectangle from visualRect is in viewport coordinates, so the click goes to the viewport
    // and not to the grid itself. The grid must be shown first for the rectangle to match a
    // laid-out row. Rows count from 0.
    void clickRow(int row, Qt::KeyboardModifiers mods = Qt::NoModifier, int column = 0)
    {
        QRect r = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, r.center());
    }
    // Reads through the model, so the answer includes what OnDrawColumnCell changed, not just the
    // field's own value.
    QVariant cell(int row, int column, int role) { return grid->model()->index(row, column).data(role); }
    TDBGrid* grid = nullptr;
};

} // namespace

TEST_F(GridTest, ShowsTheFieldsOrItsOwnColumnsAndFollowsTheCurrentRow)
{
    Q_Titulo->Open();
    // With no column added, the grid makes one per field; the first AddColumn below replaces that
    // set, which is why the count later drops to the three added.
    EXPECT_EQ(grid->ColumnCount(), Q_Titulo->FieldCount());
    grid->AddColumn("ID", "Nº Título", 60);
    TColumn& valor = grid->AddColumn("VALOR", "Valor");
    valor.Alignment = taRightJustify;
    valor.AlignmentSet = true;
    valor.Color = clYellow;
    grid->AddColumn("VENCIMENTO").Visible = false;
    // The columns are altered through the references AddColumn returns, so the layout is refreshed
    // before headers, widths and hidden sections are checked.
    grid->LayoutChanged();
    show();
    ASSERT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Nº Título");
    // A column added without a title shows its field name. A hidden column still counts and keeps
    // its index, here 2.
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "VENCIMENTO");
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_EQ(grid->columnWidth(0), 60);
    EXPECT_EQ(cell(0, 1, Qt::DisplayRole).toString(), "1234,5");
    EXPECT_EQ(cell(1, 1, Qt::BackgroundRole).value<QColor>(), clYellow);
    EXPECT_FALSE(cell(0, 1, Qt::BackgroundRole).isValid()); // the current row's colour wins
    EXPECT_TRUE(cell(0, 1, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);

    // Grid to dataset: grid row 2 counts from 0 and RecNo from 1, hence record 3. First() then
    // tests the opposite direction.
    clickRow(2);
    EXPECT_EQ(Q_Titulo->RecNo(), 3);
    Q_Titulo->First();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    Q_Titulo->Close();
    EXPECT_EQ(grid->RowCount(), 0);
}

TEST_F(GridTest, EnterMovesToTheNextColumnAndFromTheLastToTheFirst)
{
    grid->AddColumn("ID");
    grid->AddColumn("OBS").Visible = false;
    grid->AddColumn("VALOR");
    grid->LayoutChanged();
    f->KeyPreview = true;
    // KeyPreview lets the form's handler see Enter before the grid does; without it EnterAsTab
    // would not be called for a key pressed in the grid.
    f->OnKeyPress = [this](QObject*, QChar& key) { f->EnterAsTab(key, true); };
    Q_Titulo->Open();
    show();
    grid->SetFocus();
    grid->SetSelectedIndex(0);
    Press(Qt::Key_Return);
    EXPECT_EQ(grid->SelectedIndex(), 2); // the hidden column is skipped
    Press(Qt::Key_Return);
    EXPECT_EQ(grid->SelectedIndex(), 0);
    // Wrapping from the last column keeps the focus in the grid instead of passing it to another
    // control of the form.
    EXPECT_EQ(f->ActiveControl(), grid);
}

TEST_F(GridTest, TitleClicksAndDrawingPerRow)
{
    grid->AddColumn("ID");
    grid->AddColumn("SITUACAO", "Situação");
    QString clicked;
    grid->OnTitleClick = [&](TColumn& c) { clicked = c.FieldName; };
    // the focused row white on dark blue, closed rows red, as a list of trips draws them
    grid->OnDrawColumnCell = [](TDBGrid& g, int row, TColumn&, int state, TCellStyle& s) {
        // The selected state is tested first, so a focused row stays white even if its SITUACAO is
        // F. The text change below stands outside this chain and applies whichever colour was
        // chosen.
        if (state & gdSelected) {
            s.Background = RGB(10, 36, 106);
            s.FontColor = clWhite;
        } else if (g.RowValue(row, "SITUACAO").toString() == "F") {
            s.FontColor = clRed;
        }
        if (g.RowText(row, "SITUACAO") == "P") s.Text = "Pendente";
    };
    // The option is OR-ed in to keep those already set. With dgRowSelect the selected state covers
    // the whole row, so columns 0 and 1 of row 0 both take the focused colours.
    grid->SetOptions(grid->Options | dgRowSelect);
    Q_Titulo->Open();
    show();
    QHeaderView* header = grid->horizontalHeader();
    // The section position is relative to the header's viewport; 5 pixels further lands inside
    // section 1.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(clicked, "SITUACAO");
    EXPECT_EQ(cell(0, 0, Qt::BackgroundRole).value<QColor>(), RGB(10, 36, 106));
    EXPECT_EQ(cell(0, 1, Qt::ForegroundRole).value<QColor>(), clWhite);
    EXPECT_EQ(cell(1, 0, Qt::ForegroundRole).value<QColor>(), clRed);
    // Row 2 has status P and is not focused, so the handler sets no colour and the model answers
    // with an invalid value, leaving the default.
    EXPECT_FALSE(cell(2, 0, Qt::ForegroundRole).isValid());
    EXPECT_EQ(cell(2, 1, Qt::DisplayRole).toString(), "Pendente");
}

TEST_F(GridTest, MultiSelectKeepsTheRowsInTheOrderTheyWereClicked)
{
    grid->SetOptions(grid->Options | dgMultiSelect | dgRowSelect);
    Q_Titulo->Open();
    show();
    // Ctrl+click toggles a row. Rows 2, 0, 1 give IDs 3, 1, 2, an order that sorting by row would
    // lose.
    clickRow(2, Qt::ControlModifier);
    clickRow(0, Qt::ControlModifier);
    clickRow(1, Qt::ControlModifier);
    ASSERT_EQ(grid->SelectedRows.Count(), 3);
    QList<qint64> ids;
    for (db::TBookmark b : grid->SelectedRows.List()) {
        Q_Titulo->GotoBookmark(b);
        ids << Q_Titulo->FieldByName("ID").AsInteger();
    }
    EXPECT_EQ(ids, QList<qint64>({3, 1, 2}));
    // The loop moved the current record through the bookmarks; the selection must survive that.
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(2, {}));
    clickRow(0, Qt::ControlModifier);
    EXPECT_EQ(grid->SelectedRows.Count(), 2);
    EXPECT_FALSE(grid->selectionModel()->isRowSelected(0, {}));
    clickRow(1); // a plain click starts again
    EXPECT_EQ(grid->SelectedRows.Count(), 0);
    // The range runs from the plain click on row 1 to row 0, so two rows are selected.
    clickRow(0, Qt::ShiftModifier);
    EXPECT_EQ(grid->SelectedRows.Count(), 2);
    Q_Titulo->Close();
    EXPECT_EQ(grid->SelectedRows.Count(), 0);
}

TEST_F(GridTest, EditableCellsWriteTheirFieldAndReadOnlyGridsRefuse)
{
    grid->AddColumn("ID").ReadOnly = true;
    grid->AddColumn("OBS");
    QStringList columns;
    // The handler reads SelectedField, so the grid must already have moved when OnColEnter fires;
    // OnColExit comes before it.
    grid->OnColEnter = [&](QObject*) { columns << "enter " + grid->SelectedField()->FieldName; };
    grid->OnColExit = [&](QObject*) { columns << "exit"; };
    Q_Titulo->Open();
    show();
    grid->SetFocus();
    grid->SetSelectedIndex(1);
    EXPECT_EQ(columns, QStringList({"exit", "enter OBS"}));
    Type("nova obs");
    Press(Qt::Key_Return);
    QCoreApplication::processEvents(); // the cell editor hands its text over once the key is done
    EXPECT_EQ(Q_Titulo->State(), db::dsEdit);
    EXPECT_EQ(Q_Titulo->FieldByName("OBS").AsString(), "nova obs");
    EXPECT_FALSE(grid->CellEditable(0));
    // The edit is still unposted. Cancelling returns the dataset to browse, otherwise the dsBrowse
    // check below could not tell whether the read-only grid refused the key.
    Q_Titulo->Cancel();

    grid->SetReadOnly(true);
    EXPECT_FALSE(grid->CellEditable(1));
    Type("x");
    EXPECT_EQ(Q_Titulo->State(), db::dsBrowse);
    EXPECT_EQ(grid->ClassName(), "TDBGrid");
}

TEST_F(GridTest, RowsAreInsertedAppendedAndDeletedFromTheKeyboard)
{
    grid->AddColumn("ID");
    grid->AddColumn("OBS");
    Q_Titulo->Open();
    show();
    grid->SetFocus();

    Press(Qt::Key_Insert);
    EXPECT_EQ(Q_Titulo->State(), db::dsInsert);
    EXPECT_EQ(grid->RowCount(), 4);
    Press(Qt::Key_Up); // nothing typed: the new row goes
    EXPECT_EQ(Q_Titulo->State(), db::dsBrowse);
    EXPECT_EQ(grid->RowCount(), 3);

    // Down appends only from the last record, so the test goes there first; the new row gets index
    // 3 below the three existing ones.
    Q_Titulo->Last();
    Press(Qt::Key_Down);
    EXPECT_EQ(Q_Titulo->State(), db::dsInsert);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    Press(Qt::Key_Down); // not a second empty row
    EXPECT_EQ(grid->RowCount(), 4);
    // A value in the new row makes it worth keeping: the next Down posts it and appends a fifth
    // row, where the untouched row above stayed single.
    Q_Titulo->FieldByName("ID").SetAsInteger(4);
    Press(Qt::Key_Down); // the typed row is posted and one more begins
    EXPECT_EQ(grid->RowCount(), 5);
    // Escape drops just the unposted row, 5 back to 4, and the current record returns to the
    // posted ID 4.
    Press(Qt::Key_Escape);
    EXPECT_EQ(Q_Titulo->State(), db::dsBrowse);
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(Q_Titulo->FieldByName("ID").AsInteger(), 4);

    // The answer is queued before the key press because the question comes up while the key is
    // handled. Cancel keeps the four rows; OK then deletes the current one.
    Script.Expect(mtConfirmation, "Excluir registro?").Answer(mrCancel);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid->RowCount(), 4);
    Script.Expect(mtConfirmation, "Excluir registro?").Answer(mrOk);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid->RowCount(), 3);

    // the form's shortcuts come first; a read-only grid takes none of these keys
    auto* menu = new TPopupMenu(f, "PopupMenu1");
    auto* novo = new TMenuItem(menu, "Novo1", "&Novo", TextToShortCut("Ins"));
    int clicks = 0;
    novo->OnClick = [&](QObject*) { ++clicks; };
    f->SetPopupMenu(menu);
    Press(Qt::Key_Insert);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Q_Titulo->State(), db::dsBrowse);
    // The menu is detached so that Insert reaches the grid again; otherwise the shortcut would
    // take it and the read-only check would prove nothing.
    f->SetPopupMenu(nullptr);
    grid->SetReadOnly(true);
    Press(Qt::Key_Insert);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Q_Titulo->State(), db::dsBrowse);
    EXPECT_EQ(grid->RowCount(), 3);
}

// A read of more rows that fails under the grid (the connection lost as the user scrolls) leaves the
// rows read so far and reaches the application's exception handler once, as any failed action.
TEST_F(GridTest, AFailedReadOfMoreRowsIsReportedOnce)
{
    session->execute("CREATE TABLE NIMBO_FIN.MUITOS (ID NUMBER)");
    for (int i = 1; i <= 400; ++i) {
        dbserver::Binds b{{"I", dbserver::Value(i)}};
        session->execute("INSERT INTO NIMBO_FIN.MUITOS VALUES (:I)", b);
    }
    session->routines().addFunction(
        "NIMBO_FIN.PKG_TESTE.LIDO", {{"P_ID"}}, [](dbserver::Session&, dbserver::Args& a) {
            // The function is evaluated per row read, so rows 1 to 250 succeed and the failure
            // strikes at 251, well after Open has returned.
            if (a[0].toDouble() > 250)
                throw dbserver::DatabaseError(3113, "ORA-03113: end-of-file on communication channel");
            return a[0];
        });
    QStringList seen;
    Application->OnException = [&](QObject*, const std::exception& e) { seen << ExceptionMessage(e); };
    auto* q = new db::TQuery(f);
    q->SetSQLText("SELECT ID, NIMBO_FIN.PKG_TESTE.LIDO(ID) LIDO FROM NIMBO_FIN.MUITOS");
    auto* ds = new db::TDataSource(f);
    ds->SetDataSet(q);
    grid->SetDataSource(ds);
    q->Open();
    show();
    // The limit of 10 ends the loop even if the grid went on claiming more rows; the next check
    // then fails instead of the test hanging.
    for (int i = 0; i < 10 && grid->model()->canFetchMore({}); ++i)
        grid->model()->fetchMore({});
    EXPECT_FALSE(grid->model()->canFetchMore({}));
    EXPECT_EQ(grid->model()->rowCount(), 250);
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains("ORA-03113")) << seen[0].toStdString();
}

TEST_F(GridTest, AGridOnScreenReadsItsRowsAndOneMoreAndDrawsEachCellOnce)
{
    session->execute("CREATE TABLE NIMBO_FIN.MUITOS (ID NUMBER, NOME VARCHAR2(20))");
    for (int i = 1; i <= 400; ++i) {
        dbserver::Binds b{{"I", dbserver::Value(i)}, {"N", dbserver::Value("Nome " + std::to_string(i))}};
        session->execute("INSERT INTO NIMBO_FIN.MUITOS VALUES (:I, :N)", b);
    }
    auto* q = new db::TQuery(f);
    // The order makes row n hold ID n + 1, so row 2 must read "Nome 3" below.
    q->SetSQLText("SELECT ID, NOME FROM NIMBO_FIN.MUITOS ORDER BY ID");
    auto* ds = new db::TDataSource(f);
    ds->SetDataSet(q);
    grid->SetDataSource(ds);
    QMap<QPair<int, int>, int> drawn;
    grid->OnDrawColumnCell = [&](TDBGrid&, int row, TColumn& c, int, TCellStyle& s) {
        ++drawn[{row, c.Index()}];
        if (row % 2) s.Text = QStringLiteral("ímpar");
    };
    // Shown before opening, so the viewport has its real height when the grid decides how many
    // rows to read.
    show();
    q->Open();
    QCoreApplication::processEvents();
    // the rows read fill the viewport, the last one below it, and a few more at most: no block
    const int rows = grid->RowCount();
    const int height = grid->viewport()->height();
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    EXPECT_GE(grid->visualRect(grid->model()->index(rows - 1, 0)).top(), height) << rows;
    // For example, a viewport of 300 with rows of 20 allows at most 15 + 3 = 18 rows out of the
    // 400.
    EXPECT_LE(rows, height / rowHeight + 3) << height << " " << rowHeight;
    // Counts from the first painting are dropped, and repaint() draws at once, so the map holds a
    // single pass. The emptiness check keeps the loop from passing without having compared
    // anything.
    drawn.clear();
    grid->viewport()->repaint();
    ASSERT_FALSE(drawn.isEmpty());
    for (auto it = drawn.cbegin(); it != drawn.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << "row " << it.key().first << " column " << it.key().second;
    EXPECT_EQ(cell(1, 1, Qt::DisplayRole).toString(), QStringLiteral("ímpar"));
    EXPECT_EQ(cell(2, 1, Qt::DisplayRole).toString(), QStringLiteral("Nome 3"));
    // further rows come as the grid moves down to them
    grid->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_GT(grid->RowCount(), rows);
}
