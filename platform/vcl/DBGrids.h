#pragma once
// The data grid: the rows of a data source's dataset, read as they are shown, with columns of
// caption, field, width, alignment and colour. The grid's current row is the dataset's. Titles
// report clicks; cells take their colours, font and icon per row from a handler; Enter moves to the
// next column, from the last to the first. An editable grid writes a cell into its field, running
// the column enter and exit handlers as the current column changes. With multi-select, Ctrl and
// Shift clicks choose rows, kept in the order they were clicked. Ins inserts a row, Ctrl+Del deletes
// the current one (after a question), Down from the last row appends one and Esc cancels the row's
// changes, where the grid may edit.

#include "platform/db/DataSetModel.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/Edits.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <optional>
#include <vector>

namespace vcl {

class TDBGrid;
class TDBGridModel;

class TColumn
{
public:
    virtual ~TColumn() = default;

    QString FieldName;
    int FieldIndex = -1; // without a field name: the dataset's field at this position
    QString Caption;     // the title; the field's label when empty
    int Width = 0;       // pixels; 0 takes the field's width
    TAlignment Alignment = taLeftJustify;
    bool AlignmentSet = false; // false: the field's own alignment
    QColor Color;              // the cells' background; invalid: the grid's
    QColor FontColor;
    bool Visible = true;
    bool ReadOnly = false;

    int Index() const { return index_; }
    db::TField* Field() const;
    TDBGrid* Grid() const { return grid_; }

private:
    friend class TDBGrid;
    TDBGrid* grid_ = nullptr;
    int index_ = -1;
};

enum TGridDrawFlag
{
    gdSelected = 1,
    gdFocused = 2
};

// How one cell is drawn; a drawing handler changes what it wants.
struct TCellStyle
{
    QColor Background; // invalid: the grid's own (the selection colour for the current row)
    QColor FontColor;
    bool Bold = false;
    QIcon Icon;
    std::optional<QString> Text; // replaces the field's text
};

using TDrawColumnCellEvent =
    std::function<void(TDBGrid& Sender, int Row, TColumn& Column, int State, TCellStyle& Style)>;
using TColumnEvent = std::function<void(TColumn& Column)>;

enum TDBGridOption
{
    dgEditing = 1,
    dgTitles = 2,
    dgIndicator = 4,
    dgColLines = 8,
    dgRowLines = 16,
    dgRowSelect = 32,
    dgMultiSelect = 64,
    dgAlwaysShowSelection = 128,
    dgConfirmDelete = 256,
    dgCancelOnExit = 512
};

// The chosen rows of a multi-select grid, by bookmark, in the order they were chosen.
class TBookmarkList
{
public:
    int Count() const { return int(items_.size()); }
    db::TBookmark Items(int i) const { return items_.at(i); }
    const QList<db::TBookmark>& List() const { return items_; }
    bool Contains(db::TBookmark b) const { return items_.contains(b); }
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool selected);
    void Clear();

private:
    friend class TDBGrid;
    TDBGrid* grid_ = nullptr;
    QList<db::TBookmark> items_;
};

class TDBGrid : public QTableView, public TControl
{
    Q_OBJECT
public:
    TDBGrid(QWidget* parent, const QString& name);
    ~TDBGrid() override;

    db::TDataSource* DataSource() const { return source_; }
    void SetDataSource(db::TDataSource* source);
    db::TDataSet* DataSet() const { return source_ ? source_->DataSet() : nullptr; }

    // Without columns the grid shows every visible field.
    TColumn& AddColumn(const QString& fieldName, const QString& caption = QString(), int width = 0);
    int ColumnCount() const { return int(columns_.size()); }
    TColumn& Columns(int i) const { return *columns_.at(i); }
    TColumn* ColumnByField(const QString& fieldName) const;
    void ClearColumns();
    // Applies changes made to the columns' properties.
    virtual void LayoutChanged();

    int Options =
        dgTitles | dgIndicator | dgColLines | dgRowLines | dgEditing | dgConfirmDelete | dgCancelOnExit;
    void SetOptions(int options);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r);

    // The column of the current cell, and the current column's index among the columns.
    TColumn* SelectedField() const;
    int SelectedIndex() const;
    void SetSelectedIndex(int column);

    TBookmarkList SelectedRows;

    TDrawColumnCellEvent OnDrawColumnCell;
    TColumnEvent OnTitleClick;
    TColumnEvent OnCellClick;
    TNotifyEvent OnColEnter;
    TNotifyEvent OnColExit;

    // A value of a shown row (0-based, in the grid's order), for drawing handlers: no row is made
    // current for it.
    QVariant RowValue(int row, const QString& fieldName) const;
    QString RowText(int row, const QString& fieldName) const;
    QVariant CellValue(int row, const TColumn& column) const;
    int RowCount() const;
    // The grid row shows the dataset's current row.
    bool CurrentRow(int row) const;
    // The dataset's row shown at a grid row, and the grid row of a dataset's row: the same unless
    // the grid orders the rows itself.
    int DataRow(int row) const;
    int ViewRow(int dataRow) const;

    bool EnterWithin() override;
    bool KeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void DoExit() override;

    // For the grid's model and delegate.
    TCellStyle StyleOf(int row, int column) const;
    QString TextOf(int row, int column) const;
    bool WriteCell(int row, int column, const QVariant& value);
    bool CellEditable(int column) const;
    virtual QVariant CellData(int row, int column, int role) const;
    virtual Qt::ItemFlags CellFlags(int column) const;
    virtual bool SetCellData(int row, int column, const QVariant& value, int role);
    virtual QVariant TitleData(int column, int role) const;

    // What the rows model tells the grid of its resets: before the grid's model ends its own (the
    // grid may not read rows here), and after it (the grid may read every row and reorder them).
    virtual void RowsAboutToBeShown();
    virtual void RowsShown() {}
    void RowsAppended(int first, int last);

protected:
    virtual TColumn* NewColumn() const { return new TColumn; }
    // Every column is about to be deleted: what points at them lets go.
    virtual void ColumnsDeleting() {}
    QList<TColumn*>& ColumnList() { return columns_; }
    // Shows the dataset's rows in this order (dataset rows by grid row); empty: the dataset's own.
    void SetRowOrder(std::vector<int> order);
    bool RowsOrdered() const { return !order_.empty(); }
    const std::vector<int>& RowOrder() const { return order_; }
    // Rows may be inserted, appended and deleted from the keyboard.
    virtual bool CanEditRows() const;
    virtual bool AllowsInsert() const { return true; }
    // The question Ctrl+Del asks before it deletes the row.
    virtual QString DeleteQuestion() const { return QStringLiteral("Excluir registro?"); }
    virtual bool AllowsDelete() const { return true; }
    // What a cell editor holds goes into its field; the editor closes unless told otherwise.
    void CommitEditor(bool close = true);
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void paintEvent(QPaintEvent* e) override;

private:
    friend class TBookmarkList;
    void Rebind();
    void FollowDataSet();
    void ShowSelection();
    void UseDefaultColumns();
    void ApplyEditTriggers();
    void DeleteColumns();
    void IndexOrder(); // viewOf_ from order_
    std::optional<dbserver::Value> ValueAt(int row, const db::TField* f) const;
    db::TField* FieldNamed(const QString& fieldName) const;
    bool EditingKey(int key, Qt::KeyboardModifiers shift);

    QPointer<db::TDataSource> source_;
    db::DataSetModel* rows_ = nullptr;
    TDBGridModel* model_ = nullptr;
    std::vector<int> order_;  // dataset row by grid row, when the grid orders the rows
    std::vector<int> viewOf_; // grid row by dataset row
    QList<TColumn*> columns_;
    bool defaultColumns_ = true;
    bool readOnly_ = false;
    bool following_ = false;
    int currentColumn_ = -1;
    QMetaObject::Connection scrolled_;
    // While the grid paints: each cell's style and text, worked out once for all the roles that
    // drawing it asks for (a drawing handler runs once a cell, not once a role).
    struct PaintedCell
    {
        TCellStyle style;
        std::optional<QString> text;
    };
    mutable QHash<quint64, PaintedCell> painted_;
    mutable bool painting_ = false;
    PaintedCell& Painted(int row, int column) const;
};

// How the grid's cells are drawn: the colours a drawing handler chose win over the selection's.
class TGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& index) const override;
};

} // namespace vcl
