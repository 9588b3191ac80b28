#pragma once
// The grid-library grid: a grid control (`TcxGrid`) showing one view of a dataset's rows.
//
// The table view (`TcxGridDBTableView`) is a data grid with the library's manners: columns of
// several kinds (check boxes that post their row at once, memo cells, cells with a button, link
// cells), sorting by the column titles done by the view itself (click: by that column, again: the
// other way; Shift+click: by one more column; Ctrl+click: not by that column), a footer of summaries
// (count, sum, minimum, maximum, average) over every row, and options grouped as the library groups
// them. The banded view (`TcxGridDBBandedTableView`) puts its columns under captioned bands.
//
// Options are read by LayoutChanged(), which screens call after setting them.

#include "platform/vcl/DBGrids.h"

#include <QFrame>
#include <QHeaderView>

#include <functional>

class QScrollBar;

namespace vcl {

// The grid library's texts by their keys ("scxGridNoDataInfoText"); a translation layer may answer
// for them, else the grids show their own.
using TGridTextSource = std::function<QString(const QString& key, const QString& ownText)>;
void SetGridTextSource(TGridTextSource source);
QString GridText(const QString& key, const QString& ownText);

class TcxGrid;
class TcxGridDBTableView;

enum TcxDataSortOrder
{
    soNone,
    soAscending,
    soDescending
};

enum TcxSummaryKind
{
    skNone,
    skSum,
    skMin,
    skMax,
    skCount,
    skAverage
};

// What a column's cells are: the library's editor properties.
enum class TcxProperties
{
    Text,
    CheckBox,   // ValueChecked / ValueUnchecked; a click or Space sets the field (and posts)
    Memo,       // the first line shown; edited in a memo below the cell, where Enter breaks lines
    ButtonEdit, // a button at the cell's right on the current row: OnButtonClick, also Ctrl+Enter
    HyperLink   // text drawn as a link; a click on it runs OnStartClick
};

class TcxGridDBColumn : public TColumn
{
public:
    QString Name; // the component name the screens know it by
    TcxProperties Properties = TcxProperties::Text;
    QString ValueChecked = QStringLiteral("1");
    QString ValueUnchecked = QStringLiteral("0");
    bool ImmediatePost = true; // a check box change posts the row at once
    TAlignment HeaderAlignmentHorz = taLeftJustify;
    QString DisplayFormat; // numbers in the cells, as FormatFloat; empty: the field's own
    bool Sorting = true;   // the title sorts by this column
    int BandIndex = 0;     // banded views
    QString ButtonCaption = QStringLiteral("…");
    QString ButtonHint; // shown while the pointer rests on the button

    std::function<void(TcxGridDBColumn& Sender, int ButtonIndex)> OnButtonClick;
    // A button edit's button shows only where this says so, asked with the dataset on the row
    // (the current one, the only row a button shows on); unset: on every row.
    std::function<bool(const TcxGridDBColumn& Sender)> ShowButton;
    std::function<void(TcxGridDBColumn& Sender)> OnStartClick;

    TcxDataSortOrder SortOrder() const { return sortOrder_; }
    // Place among the sorting columns; -1 when the view is not sorted by this one.
    int SortIndex() const;
    TcxGridDBTableView* GridView() const;

private:
    friend class TcxGridDBTableView;
    TcxDataSortOrder sortOrder_ = soNone;
};

struct TcxGridSummaryItem
{
    TcxGridDBColumn* Column = nullptr;
    TcxSummaryKind Kind = skCount;
    QString Format; // FormatFloat picture; literal text around it is kept ("Total:,0")
};

class TcxGridDBTableView : public TDBGrid
{
    Q_OBJECT
public:
    TcxGridDBTableView(QWidget* parent, const QString& name);
    ~TcxGridDBTableView() override;

    TcxGridDBColumn& CreateColumn(const QString& name, const QString& fieldName, const QString& caption = {},
                                  int width = 0);
    TcxGridDBColumn& Column(int i) const { return static_cast<TcxGridDBColumn&>(Columns(i)); }
    TcxGridDBColumn* ColumnByName(const QString& name) const;
    TcxGridDBColumn* GetColumnByFieldName(const QString& fieldName) const;
    TcxGridDBColumn* FocusedColumn() const { return static_cast<TcxGridDBColumn*>(SelectedField()); }
    // The columns in the order they are shown, hidden ones too.
    QList<TcxGridDBColumn*> AllColumns() const;
    // The columns a listing prints of this view.
    virtual QList<TcxGridDBColumn*> ListedColumns() const { return AllColumns(); }

    struct
    {
        bool Footer = false;
        bool Indicator = false;
        bool GridLines = true;
        bool ColumnAutoWidth = false;
    } OptionsView;
    struct
    {
        bool Editing = true;
        bool Inserting = true;
        bool Deleting = true;
        bool DeletingConfirmation = true;
    } OptionsData;
    struct
    {
        bool MultiSelect = false;
        bool CellSelect = true;
    } OptionsSelection;
    struct
    {
        bool ColumnSorting = true;
    } OptionsCustomize;

    void LayoutChanged() override;

    // ---- sorting ----
    // Sorts by the column too (or no longer, with soNone), after the columns already sorting.
    void SetSortOrder(TcxGridDBColumn& column, TcxDataSortOrder order);
    void ClearSorting();
    QList<TcxGridDBColumn*> SortedColumns() const { return sorted_; }
    TNotifyEvent OnSortingChanged;

    // ---- footer ----
    QList<TcxGridSummaryItem> FooterSummaryItems;
    TcxGridSummaryItem& AddFooterSummary(TcxGridDBColumn& column, TcxSummaryKind kind,
                                         const QString& format = {});
    // Over every row of the dataset (all are read); null when there is nothing to summarise.
    QVariant FooterValue(int item);
    QString FooterText(int item);
    // The texts of the column's footer items, as the footer shows them.
    QString FooterTextOf(const TcxGridDBColumn& column);

    // ---- for the header, footer and cell painter ----
    virtual int BandRowHeight() const { return 0; }
    virtual void PaintBands(QPainter&, const QHeaderView&) const {}
    QRect CheckRect(const QRect& cell, const TcxGridDBColumn& column) const;
    QRect ButtonRect(const QRect& cell) const;
    bool ButtonShown(int row, const TcxGridDBColumn& column) const;
    bool CheckedAt(int row, const TcxGridDBColumn& column) const;
    bool ColumnEditable(const TcxGridDBColumn& column) const;
    TcxGrid* Grid() const;

    bool KeyDown(int& key, Qt::KeyboardModifiers shift) override;
    bool WantsReturn() const override;

    QVariant CellData(int row, int column, int role) const override;
    Qt::ItemFlags CellFlags(int column) const override;
    bool SetCellData(int row, int column, const QVariant& value, int role) override;
    void RowsShown() override;

protected:
    TColumn* NewColumn() const override { return new TcxGridDBColumn; }
    void ColumnsDeleting() override;
    bool CanEditRows() const override;
    bool AllowsInsert() const override { return OptionsData.Inserting; }
    bool AllowsDelete() const override { return OptionsData.Deleting; }
    QString DeleteQuestion() const override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void updateGeometries() override;

private:
    friend class TcxGridHeader;
    void TitleClicked(int column, Qt::KeyboardModifiers mods);
    // Orders the rows anew; the handler hears of it when the sorting itself changed.
    void Resort(bool sortingChanged = true);
    void Toggle(TcxGridDBColumn& column);
    bool SpecialClick(QMouseEvent* e, bool doubleClick);
    void InvalidateFooter();
    void ComputeFooter();

    QList<TcxGridDBColumn*> sorted_;
    std::vector<QVariant> footerValues_;
    QList<QPair<const void*, int>> footerComputedFor_; // the items the values are of
    bool footerDirty_ = true;
    bool footerQueued_ = false;
};

struct TcxGridBand
{
    QString Caption;
    bool Visible = true;
    TAlignment HeaderAlignmentHorz = taCenter;
};

class TcxGridDBBandedTableView : public TcxGridDBTableView
{
    Q_OBJECT
public:
    TcxGridDBBandedTableView(QWidget* parent, const QString& name);

    QList<TcxGridBand> Bands;
    // Returns the new band's index.
    int AddBand(const QString& caption);
    TcxGridDBColumn& CreateColumn(int band, const QString& name, const QString& fieldName,
                                  const QString& caption = {}, int width = 0);
    using TcxGridDBTableView::CreateColumn;

    // Columns of the same band side by side, bands in their order.
    void LayoutChanged() override;
    QList<TcxGridDBColumn*> ListedColumns() const override;
    // The span the band takes in the header, in viewport coordinates; empty when nothing of it shows.
    QRect BandRect(int band, const QHeaderView& header) const;

    int BandRowHeight() const override;
    void PaintBands(QPainter& p, const QHeaderView& header) const override;

protected:
    TColumn* NewColumn() const override;

private:
    int newBand_ = 0;
};

// The grid control: a frame around its view, with the footer below the rows and the horizontal
// scroll bar below the footer.
class TcxGrid : public QFrame, public TControl
{
    Q_OBJECT
public:
    TcxGrid(QWidget* parent, const QString& name);

    TcxGridDBTableView* ActiveView() const { return view_; }
    QWidget* FocusTarget() const override;
    QWidget* Footer() const { return footer_; }

private:
    friend class TcxGridDBTableView;
    void Attach(TcxGridDBTableView* view);
    void ShowFooter(bool show);
    void SyncScrollBar();

    TcxGridDBTableView* view_ = nullptr;
    QWidget* footer_ = nullptr;
    QScrollBar* scroll_ = nullptr;
};

} // namespace vcl
