/*
 * Shows the rows of a dataset in a table view and lets the user move among them, pick, edit,
 * insert and delete them. Values go from the dataset through db::DataSetModel to TDBGridModel,
 * which relays its changes and asks the grid for each cell's text and look. The current row is
 * kept in step both ways: FollowDataSet moves the view to the dataset's row, currentChanged moves
 * the dataset to the row the user went to, and following_ keeps the first from setting off the
 * second. View rows and dataset rows differ once order_ is set, so DataRow and ViewRow translate
 * between them. A typed value comes back through setData to WriteCell, which writes to the
 * dataset's current row.
 */
#include "platform/vcl/DBGrids.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Guard.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>

namespace vcl {

// The grid's columns over the rows of the dataset's model: the model reads and counts the rows, this
// one picks the fields and adds the columns' and the drawing handler's looks, all asked of the grid.
class TDBGridModel : public QAbstractTableModel
{
public:
    explicit TDBGridModel(TDBGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    // The old connections go before the new rows are taken, so a row model about to be deleted can
    // no longer signal here. The new model's signals are relayed as matching begin and end calls.
    // Null is allowed and leaves a model of no rows.
    void SetRows(db::DataSetModel* rows)
    {
        Changing changing(this);
        beginResetModel();
        for (const auto& c : connections_)
            disconnect(c);
        connections_.clear();
        rows_ = rows;
        if (rows) {
            connections_ << connect(rows, &QAbstractItemModel::modelAboutToBeReset, this,
                                    [this] {
                                        // Raised here and lowered in the modelReset handler, so
                                        // canFetchMore refuses for the whole span in which views
                                        // react to the reset.
                                        ++changing_;
                                        beginResetModel();
                                    })
                         << connect(rows, &QAbstractItemModel::modelReset, this,
                                    [this] {
                                        // The row order is mended while the reset is still open:
                                        // views read cells as soon as endResetModel signals, and
                                        // by then view rows must match the new row count.
                                        grid_->RowsAboutToBeShown();
                                        endResetModel();
                                        --changing_;
                                        // Runs after the count is lowered, so rows can be fetched
                                        // again from here.
                                        grid_->RowsShown();
                                    })
                         << connect(rows, &QAbstractItemModel::rowsAboutToBeInserted, this,
                                    [this](const QModelIndex&, int first, int last) {
                                        // The order takes the new rows in before the views hear of
                                        // them. They go at its end, so first and last serve as
                                        // view rows too, as long as the order covers the rows
                                        // before them.
                                        grid_->RowsAppended(first, last);
                                        ++changing_;
                                        beginInsertRows({}, first, last);
                                    })
                         << connect(rows, &QAbstractItemModel::rowsInserted, this,
                                    [this] {
                                        endInsertRows();
                                        --changing_;
                                    })
                         << connect(rows, &QAbstractItemModel::dataChanged, this,
                                    [this](const QModelIndex& tl, const QModelIndex& br) {
                                        // Without columns there is no valid index to signal with.
                                        if (columnCount() == 0) return;
                                        // One dataset row is one view row, but a range of dataset
                                        // rows may lie scattered over the view when an order is
                                        // set, so a range repaints the whole grid.
                                        if (tl.row() == br.row()) {
                                            int row = grid_->ViewRow(tl.row());
                                            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
                                        } else {
                                            Repaint();
                                        }
                                    });
        }
        endResetModel();
    }
    // Runs a change of the columns or of the row order inside a reset, so that views drop their
    // indexes before it and read everything again after it. The view's current cell is lost on the
    // way; callers put it back with FollowDataSet.
    void Reset(const std::function<void()>& change)
    {
        Changing changing(this);
        beginResetModel();
        change();
        endResetModel();
    }
    void Repaint()
    {
        // An empty table has no first and last cell to signal between.
        if (rowCount() > 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A table's cells have no children, so a valid parent has no rows.
        return parent.isValid() || !rows_ ? 0 : rows_->rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : grid_->ColumnCount();
    }
    // Views that ask for more rows while they hear of a change wait for the next time.
    bool canFetchMore(const QModelIndex& parent) const override
    {
        return changing_ == 0 && rows_ && rows_->canFetchMore(parent);
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (canFetchMore(parent)) rows_->fetchMore(parent);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // CellData looks its column up without a check, so an index past the last column is
        // answered here.
        if (!index.isValid() || index.column() >= grid_->ColumnCount()) return {};
        return grid_->CellData(index.row(), index.column(), role);
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Vertical) {
            if (role != Qt::DisplayRole) return {};
            db::TDataSet* ds = grid_->DataSet();
            // The row header shows nothing but the marker of the current row. Sections are view
            // rows, so with the order {2, 0, 1} and the dataset on row 0 the marker is on section
            // 1.
            return ds && ds->Active() && grid_->ViewRow(ds->currentRow()) == section ? QStringLiteral("▶")
                                                                                     : QString();
        }
        if (section >= grid_->ColumnCount()) return {};
        return grid_->TitleData(section, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? grid_->CellFlags(index.column()) : Qt::NoItemFlags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid()) return false;
        return grid_->SetCellData(index.row(), index.column(), value, role);
    }

private:
    // A count and not a flag, because one change may begin inside another: 1, 2, 1, and fetching
    // opens again only at 0. The destructor lowers it also when the change throws.
    struct Changing
    {
        explicit Changing(TDBGridModel* m) : model(m) { ++model->changing_; }
        ~Changing() { --model->changing_; }
        TDBGridModel* model;
    };

    TDBGrid* grid_;
    // Becomes null by itself when the row model is deleted, and rowCount then gives 0.
    QPointer<db::DataSetModel> rows_;
    QList<QMetaObject::Connection> connections_;
    int changing_ = 0;
};

void TGridDelegate::initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(opt, index);
    // The current row is drawn whole in the selection colour; its current cell, while the grid has
    // the focus, in the cells' own colours with the focus frame, where typing goes.
    if (auto* grid = qobject_cast<const TDBGrid*>(parent()); grid && grid->CurrentRow(index.row())) {
        opt->state |= QStyle::State_Selected;
        opt->state &= ~QStyle::State_HasFocus;
        if (!(grid->Options & dgRowSelect) && index.column() == grid->currentIndex().column() &&
            grid->hasFocus()) {
            opt->state &= ~QStyle::State_Selected;
            opt->state |= QStyle::State_HasFocus;
        }
    }
    QVariant bg = index.data(Qt::BackgroundRole);
    QVariant fg = index.data(Qt::ForegroundRole);
    // The selected state would paint the selection colour over the cell's own, so it is taken off.
    // For the current row CellData holds back a background that is just the column's colour, so
    // there the highlight yields only to a colour set by the drawing handler.
    if (bg.isValid() && (opt->state & QStyle::State_Selected)) {
        opt->state &= ~QStyle::State_Selected;
        opt->backgroundBrush = bg.value<QColor>();
    }
    // The text is drawn with one palette entry or the other depending on the selected state, so
    // both are set.
    if (fg.isValid()) {
        opt->palette.setColor(QPalette::Text, fg.value<QColor>());
        opt->palette.setColor(QPalette::HighlightedText, fg.value<QColor>());
    }
}

// ---------------------------------------------------------------- columns and bookmarks

db::TField* TColumn::Field() const
{
    db::TDataSet* ds = grid_ ? grid_->DataSet() : nullptr;
    if (!ds || !ds->Active()) return nullptr;
    // The field's name wins; FieldIndex counts only for a column without a name, and an index
    // outside the fields gives null.
    if (FieldName.isEmpty())
        return FieldIndex >= 0 && FieldIndex < ds->FieldCount() ? &ds->Fields(FieldIndex) : nullptr;
    return ds->FindField(FieldName);
}

bool TBookmarkList::CurrentRowSelected() const
{
    db::TDataSet* ds = grid_ ? grid_->DataSet() : nullptr;
    return ds && ds->Active() && !ds->IsEmpty() && items_.contains(ds->GetBookmark());
}

// Rows are remembered by bookmark and not by number, so a choice stays with its row when the order
// changes. A row already chosen is not added twice, and ShowSelection then marks the view from the
// list.
void TBookmarkList::SetCurrentRowSelected(bool selected)
{
    db::TDataSet* ds = grid_ ? grid_->DataSet() : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    db::TBookmark b = ds->GetBookmark();
    if (selected && !items_.contains(b)) items_.append(b);
    if (!selected) items_.removeAll(b);
    grid_->ShowSelection();
}

void TBookmarkList::Clear()
{
    // Emptied first, since ShowSelection builds the view's selection from this list.
    items_.clear();
    if (grid_) grid_->ShowSelection();
}

// ---------------------------------------------------------------- TDBGrid

TDBGrid::TDBGrid(QWidget* parent, const QString& name) : QTableView(parent)
{
    // The list reaches the dataset through this pointer; while it is null, its methods find no
    // row.
    SelectedRows.grid_ = this;
    model_ = new TDBGridModel(this);
    setModel(model_);
    setItemDelegate(new TGridDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // FollowDataSet divides the height of the viewport by this row height to know how many rows to
    // read.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(14);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (OnTitleClick && section < ColumnCount())
            Guard(this, [this, section] { OnTitleClick(Columns(section)); });
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (OnCellClick && index.column() < ColumnCount())
            Guard(this, [this, index] { OnCellClick(Columns(index.column())); });
    });
    // Sets the headers, the selection modes and the edit triggers from the initial options,
    // replacing the modes set above.
    SetOptions(Options);
    InitControl(this, name);
}

TDBGrid::~TDBGrid()
{
    // The grid owns its columns; the models and the delegate are its Qt children and are deleted
    // with it.
    qDeleteAll(columns_);
}

void TDBGrid::SetDataSource(db::TDataSource* source)
{
    // Drops only what ties the old source to this grid; other listeners of that source stay
    // connected.
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source) connect(source, &db::TDataSource::stateChanged, this, [this] { Rebind(); });
    Rebind();
}

void TDBGrid::Rebind()
{
    db::TDataSet* ds = DataSet();
    // With the same dataset the row model and the row order are kept, and only the columns and the
    // current row are brought up to date. When the dataset has closed, the chosen bookmarks no
    // longer stand for rows and are dropped.
    if (rows_ && rows_->dataSet() == ds) {
        if (!ds || !ds->Active()) SelectedRows.items_.clear();
        UseDefaultColumns();
        FollowDataSet();
        return;
    }
    disconnect(scrolled_);
    SelectedRows.items_.clear();
    db::DataSetModel* old = rows_;
    rows_ = ds ? new db::DataSetModel(ds, this) : nullptr;
    // The order holds row numbers of the old dataset, so it goes before the model announces the
    // new rows.
    order_.clear();
    viewOf_.clear();
    model_->SetRows(rows_);
    // Deleted only now that SetRows has disconnected from it and taken the new one.
    delete old;
    if (ds) {
        scrolled_ = connect(ds, &db::TDataSet::scrolled, this, [this] { FollowDataSet(); });
        // Connected after SetRows made its own connection to the same signal. Qt calls slots in
        // the order they were connected, so TDBGridModel has finished its reset before the columns
        // and the current row are looked at.
        connect(rows_, &QAbstractItemModel::modelReset, this, [this] {
            UseDefaultColumns();
            FollowDataSet();
        });
        // rows that could not be read are reported as any failed action of the user's is
        connect(rows_, &db::DataSetModel::fetchError, this, [this](const QString& message, int code) {
            Application->HandleException(this, db::EDatabaseError(message, code));
        });
    }
    UseDefaultColumns();
    RowsShown();
    FollowDataSet();
}

void TDBGrid::UseDefaultColumns()
{
    // Leaves the columns alone once the screen has added its own.
    if (!defaultColumns_) return;
    db::TDataSet* ds = DataSet();
    QStringList fields;
    if (ds && ds->Active())
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i).Visible()) fields << ds->Fields(i).FieldName();
    QStringList now;
    for (TColumn* c : columns_)
        now << c->FieldName;
    // When the visible fields are the same, the columns stay, with any width or colour set on
    // them. A closed dataset gives no fields, so its columns go.
    if (now == fields) return;
    DeleteColumns();
    columns_.clear();
    for (const QString& f : fields) {
        auto* c = NewColumn();
        c->FieldName = f;
        // Needed before LayoutChanged, because a column without its grid finds no field to take
        // its width from.
        c->grid_ = this;
        c->index_ = int(columns_.size());
        columns_.append(c);
    }
    LayoutChanged();
}

TColumn& TDBGrid::AddColumn(const QString& fieldName, const QString& caption, int width)
{
    // The first column of the screen's own replaces the fields' columns.
    if (defaultColumns_) {
        DeleteColumns();
        columns_.clear();
        // From here on UseDefaultColumns returns at once, until ClearColumns raises the flag
        // again.
        defaultColumns_ = false;
    }
    auto* c = NewColumn();
    c->FieldName = fieldName;
    c->Caption = caption;
    c->Width = width;
    c->grid_ = this;
    c->index_ = int(columns_.size());
    columns_.append(c);
    LayoutChanged();
    // The list holds pointers, so the reference outlives later AddColumn calls; it ends when the
    // columns are deleted.
    return *c;
}

void TDBGrid::DeleteColumns()
{
    // Called while the columns still exist, so that whatever holds pointers to them can let go.
    // The callers run LayoutChanged once the list is settled, so that the view learns of it.
    ColumnsDeleting();
    qDeleteAll(columns_);
    columns_.clear();
}

TColumn* TDBGrid::ColumnByField(const QString& fieldName) const
{
    // The first match wins when two columns show the same field.
    for (TColumn* c : columns_)
        if (c->FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

void TDBGrid::ClearColumns()
{
    DeleteColumns();
    columns_.clear();
    defaultColumns_ = true;
    UseDefaultColumns();
    // UseDefaultColumns returns without a layout when there are no fields to show, and the view
    // must still learn that the old columns are gone.
    LayoutChanged();
}

void TDBGrid::LayoutChanged()
{
    // The reset makes the view count the columns again. It also loses the current cell, which
    // FollowDataSet restores at the end in the column kept by currentColumn_.
    model_->Reset([this] {
        for (int i = 0; i < columns_.size(); ++i)
            columns_[i]->index_ = i;
    });
    const int charWidth = fontMetrics().averageCharWidth();
    const QFontMetrics titleMetrics(horizontalHeader()->font());
    for (int i = 0; i < columns_.size(); ++i) {
        TColumn* c = columns_[i];
        int w = c->Width;
        if (w <= 0) {
            db::TField* f = c->Field();
            int chars = f && f->DisplayWidth() > 0 ? f->DisplayWidth() : 12;
            // With characters 7 pixels wide, a field of 2 gives 4 * 7 + 8 = 36, one of 60 gives 40
            // * 7 + 8 = 288, and one without a display width gives 12 * 7 + 8 = 92. A title 100
            // pixels wide raises the first to 100 + 12 = 112.
            w = std::clamp(chars, 4, 40) * charWidth + 8;
            // a column sized by its field is never narrower than its title, as long as the title fits
            // forty characters
            if (Options & dgTitles)
                w = std::max(
                    w, std::min(titleMetrics.horizontalAdvance(TitleData(i, Qt::DisplayRole).toString()),
                                40 * charWidth) +
                           12);
        }
        // Set after the reset, when the header has a section for each column.
        setColumnWidth(i, w);
        setColumnHidden(i, !c->Visible);
    }
    FollowDataSet();
}

void TDBGrid::SetOptions(int options)
{
    Options = options;
    horizontalHeader()->setVisible(options & dgTitles);
    verticalHeader()->setVisible(options & dgIndicator);
    // The view has one switch for its lines, so either option shows both kinds.
    setShowGrid(options & (dgColLines | dgRowLines));
    setSelectionBehavior(options & dgRowSelect ? SelectRows : SelectItems);
    // In multi-selection the marked rows come from SelectedRows, which ShowSelection copies into
    // the view.
    setSelectionMode(options & dgMultiSelect ? MultiSelection : NoSelection);
    ApplyEditTriggers();
    viewport()->update();
}

void TDBGrid::SetReadOnly(bool r)
{
    readOnly_ = r;
    ApplyEditTriggers();
}

void TDBGrid::ApplyEditTriggers()
{
    // The same three conditions stand in CellEditable and CanEditRows; a change to one belongs in
    // all of them.
    bool editable = (Options & dgEditing) && !readOnly_ && !(Options & dgRowSelect);
    setEditTriggers(editable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

bool TDBGrid::CellEditable(int column) const
{
    // The grid's own refusals and the column bound come first, so that no column past the end is
    // looked up.
    if (!(Options & dgEditing) || readOnly_ || (Options & dgRowSelect) || column >= ColumnCount())
        return false;
    const TColumn& c = Columns(column);
    db::TField* f = c.Field();
    // Column, field and dataset must each allow the change; a calculated field has no stored value
    // to write.
    return !c.ReadOnly && f && !f->ReadOnly() && !f->Calculated() && f->DataSet()->CanModify() &&
           !f->DataSet()->ReadOnly;
}

bool TDBGrid::CurrentRow(int row) const
{
    db::TDataSet* ds = DataSet();
    // The row given is a view row, so the dataset's row is translated before they are compared.
    return ds && ds->Active() && !ds->IsEmpty() && ViewRow(ds->currentRow()) == row;
}

int TDBGrid::RowCount() const
{
    return model_->rowCount();
}

int TDBGrid::DataRow(int row) const
{
    // Without an order both numberings are the same and the number passes through unchecked. With
    // the order {2, 0, 1}, view row 0 is dataset row 2, and a row past the end gives -1.
    if (order_.empty() || row < 0) return row;
    return std::size_t(row) < order_.size() ? order_[std::size_t(row)] : -1;
}

int TDBGrid::ViewRow(int dataRow) const
{
    // The inverse of DataRow, read from viewOf_: for the order {2, 0, 1} it holds {1, 2, 0}, so
    // dataset row 2 is view row 0. A dataset row that the order lacks gives -1.
    if (order_.empty() || dataRow < 0) return dataRow;
    return std::size_t(dataRow) < viewOf_.size() ? viewOf_[std::size_t(dataRow)] : -1;
}

void TDBGrid::SetRowOrder(std::vector<int> order)
{
    // order[v] is the dataset row shown at view row v, and an empty list goes back to the
    // dataset's own order. The number of rows still comes from the row model, so the order should
    // hold each loaded row once.
    model_->Reset([&] {
        order_ = std::move(order);
        IndexOrder();
    });
    FollowDataSet();
}

void TDBGrid::IndexOrder()
{
    // Must run after each rewrite of order_, or ViewRow answers from the old one. Rows that the
    // order does not mention keep -1, and entries out of range are skipped.
    viewOf_.assign(order_.size(), -1);
    for (std::size_t v = 0; v < order_.size(); ++v)
        if (order_[v] >= 0 && std::size_t(order_[v]) < viewOf_.size())
            viewOf_[std::size_t(order_[v])] = int(v);
}

void TDBGrid::RowsAboutToBeShown()
{
    if (order_.empty()) return;
    const int n = rows_ ? rows_->rowCount() : 0;
    // A reset that leaves the number of rows as it was keeps the order.
    if (int(order_.size()) == n) return;
    db::TDataSet* ds = DataSet();
    if (ds && ds->State() == db::dsInsert && int(order_.size()) + 1 == n) {
        // The new row shows where the row it was inserted before shows (at the end when appended);
        // the rows after it in the dataset move down by one.
        const int ins = ds->currentRow();
        // Read before the entries move, as viewOf_ still describes the old rows. With the order
        // {2, 0, 1} and a row inserted at dataset row 1, at is 2, the entries become {3, 0, 2},
        // and the result is {3, 0, 1, 2}. An appended row has ins = 3 = n - 1 and goes last: {2,
        // 0, 1, 3}.
        const int at = ins < n - 1 ? viewOf_[std::size_t(ins)] : int(order_.size());
        for (int& d : order_)
            if (d >= ins) ++d;
        order_.insert(order_.begin() + at, ins);
        IndexOrder();
        return;
    }
    // After any other change of the count, such as a deletion, the old numbers cannot be matched
    // to rows, so the grid falls back to the dataset's order.
    order_.clear();
    viewOf_.clear();
}

void TDBGrid::RowsAppended(int first, int last)
{
    // Rows read later go below the ordered ones.
    if (order_.empty()) return;
    for (int d = first; d <= last; ++d) {
        // Both lists grow together to stay each other's inverse. The size of order_ before the
        // push is the new row's view row: after three ordered rows, dataset row 3 gets view row 3.
        viewOf_.push_back(int(order_.size()));
        order_.push_back(d);
    }
}

std::optional<dbserver::Value> TDBGrid::ValueAt(int row, const db::TField* f) const
{
    db::TDataSet* ds = DataSet();
    const int d = DataRow(row);
    // DataRow passes numbers through when no order is set, so the row is checked against the count
    // here. An empty result means that there is no such cell.
    if (!ds || !f || row < 0 || row >= RowCount() || d < 0) return std::nullopt;
    // Reads by row number, without moving the dataset, so painting other rows leaves the current
    // one where it is.
    return ds->rowValue(d, f->Index());
}

db::TField* TDBGrid::FieldNamed(const QString& fieldName) const
{
    db::TDataSet* ds = DataSet();
    return ds && ds->Active() ? ds->FindField(fieldName) : nullptr;
}

QVariant TDBGrid::CellValue(int row, const TColumn& column) const
{
    auto v = ValueAt(row, column.Field());
    return v ? db::toVariant(*v) : QVariant();
}

QVariant TDBGrid::RowValue(int row, const QString& fieldName) const
{
    auto v = ValueAt(row, FieldNamed(fieldName));
    return v ? db::toVariant(*v) : QVariant();
}

QString TDBGrid::RowText(int row, const QString& fieldName) const
{
    db::TField* f = FieldNamed(fieldName);
    auto v = ValueAt(row, f);
    // A value is there only when the field was found, so f is not null on that branch.
    return v ? f->displayTextOf(*v) : QString();
}

QVariant TDBGrid::CellData(int row, int column, int role) const
{
    TColumn& col = Columns(column);
    switch (role) {
    case Qt::DisplayRole:
        return TextOf(row, column);
    case Qt::EditRole:
        return CellValue(row, col);
    case Qt::TextAlignmentRole: {
        // An alignment set on the column wins over the field's; with neither, the text goes to the
        // left.
        if (col.AlignmentSet)
            return QVariant::fromValue(Qt::Alignment(col.Alignment == taRightJustify ? Qt::AlignRight
                                                     : col.Alignment == taCenter     ? Qt::AlignHCenter
                                                                                     : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
        db::TField* f = col.Field();
        return QVariant::fromValue((f ? f->Alignment() : Qt::Alignment(Qt::AlignLeft)) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole:
    case Qt::DecorationRole: {
        // These four roles share one style, so a drawing handler's choices for colour, font and
        // icon come from the same call during a paint.
        TCellStyle s = StyleOf(row, column);
        // The column's own colour gives way to the current row's; a drawing handler's does not.
        if (role == Qt::BackgroundRole && s.Background == col.Color && CurrentRow(row)) return {};
        if (role == Qt::BackgroundRole) return s.Background.isValid() ? QVariant(s.Background) : QVariant();
        if (role == Qt::ForegroundRole) return s.FontColor.isValid() ? QVariant(s.FontColor) : QVariant();
        if (role == Qt::DecorationRole) return s.Icon.isNull() ? QVariant() : QVariant(s.Icon);
        // Without bold no font is given and the view's own is used.
        if (!s.Bold) return {};
        QFont font = this->font();
        font.setBold(true);
        return font;
    }
    default:
        return {};
    }
}

Qt::ItemFlags TDBGrid::CellFlags(int column) const
{
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (CellEditable(column)) fl |= Qt::ItemIsEditable;
    return fl;
}

bool TDBGrid::SetCellData(int row, int column, const QVariant& value, int role)
{
    return role == Qt::EditRole && WriteCell(row, column, value);
}

QVariant TDBGrid::TitleData(int column, int role) const
{
    if (role != Qt::DisplayRole) return {};
    TColumn& col = Columns(column);
    // The caption comes first, then the field's label, then the bare field name while the field
    // cannot be found. LayoutChanged measures this same text for the column's width.
    if (!col.Caption.isEmpty()) return col.Caption;
    db::TField* f = col.Field();
    return f ? f->DisplayLabel() : col.FieldName;
}

TDBGrid::PaintedCell& TDBGrid::Painted(int row, int column) const
{
    // The row fills the high 32 bits and the column the low ones, so each cell has its own key:
    // row 2, column 3 gives 2 * 2^32 + 3. The cast through quint32 keeps a negative column from
    // spilling into the row's half.
    const quint64 key = (quint64(quint32(row)) << 32) | quint32(column);
    auto it = painted_.find(key);
    if (it != painted_.end()) return *it;
    PaintedCell cell;
    // worked out as outside a paint, then kept
    painting_ = false;
    // With painting_ still raised, StyleOf would come straight back here and never end.
    cell.style = StyleOf(row, column);
    painting_ = true;
    return *painted_.insert(key, std::move(cell));
}

void TDBGrid::paintEvent(QPaintEvent* e)
{
    // The cells worked out are kept for one paint only, so the drawing handler runs once for a
    // cell although the view asks for its text, colours, font and icon separately. The destructor
    // ends this also when the paint throws.
    struct Painting
    {
        TDBGrid& grid;
        explicit Painting(TDBGrid& g) : grid(g)
        {
            grid.painted_.clear();
            grid.painting_ = true;
        }
        ~Painting()
        {
            grid.painting_ = false;
            grid.painted_.clear();
        }
    } painting(*this);
    QTableView::paintEvent(e);
}

TCellStyle TDBGrid::StyleOf(int row, int column) const
{
    if (painting_) return Painted(row, column).style;
    TCellStyle s;
    if (column < 0 || column >= ColumnCount()) return s;
    TColumn& c = Columns(column);
    // The handler starts from the column's colours. CellData later compares the background with
    // the column's colour to tell whether the handler changed it.
    s.Background = c.Color;
    s.FontColor = c.FontColor;
    if (OnDrawColumnCell) {
        db::TDataSet* ds = DataSet();
        int state = 0;
        bool current = ds && ds->Active() && ViewRow(ds->currentRow()) == row;
        // Under row select each cell of the current row is reported as selected, otherwise just
        // the one in the current column. Rows picked in multi-selection are added further down.
        if (current && ((Options & dgRowSelect) || column == currentIndex().column())) state |= gdSelected;
        if (current && column == currentIndex().column() && hasFocus()) state |= gdFocused;
        if (selectionModel() && selectionModel()->isRowSelected(row, {})) state |= gdSelected;
        static bool drawing = false; // a failing handler reports once, not at every repaint it causes
        // The flag is shared by all grids: a cell asked for while a handler is running gets its
        // column's plain colours.
        if (!drawing) {
            drawing = true;
            auto* self = const_cast<TDBGrid*>(this);
            Guard(self, [&] { OnDrawColumnCell(*self, row, c, state, s); });
            drawing = false;
        }
    }
    return s;
}

QString TDBGrid::TextOf(int row, int column) const
{
    auto fieldText = [&] {
        db::TField* f = Columns(column).Field();
        auto v = ValueAt(row, f);
        return v ? f->displayTextOf(*v) : QString();
    };
    if (painting_) {
        PaintedCell& cell = Painted(row, column);
        // The text is worked out on first request and kept with the style for the rest of the
        // paint. A text set by the handler replaces the field's, even when it is empty.
        if (!cell.text) cell.text = cell.style.Text ? *cell.style.Text : fieldText();
        return *cell.text;
    }
    // Outside a paint nothing is kept, so the handler runs for each text asked for; without a
    // handler the style is skipped.
    TCellStyle s = OnDrawColumnCell ? StyleOf(row, column) : TCellStyle{};
    if (s.Text) return *s.Text;
    return fieldText();
}

bool TDBGrid::WriteCell(int row, int column, const QVariant& value)
{
    db::TDataSet* ds = DataSet();
    // A field writes into the dataset's current row, so a value meant for another row is refused.
    if (!ds || !source_ || ViewRow(ds->currentRow()) != row || !CellEditable(column)) return false;
    return Guard(this, [&] {
        db::TField* f = Columns(column).Field();
        source_->Edit();
        // The data source may decline to start an edit without raising an error. Abort then leaves
        // the guarded action before anything is written.
        if (ds->State() != db::dsEdit && ds->State() != db::dsInsert) Abort();
        db::TUserInput user;
        // a cell's editor gives the text the user typed, or a value of its own (a spin box's number,
        // a date), written out by code
        if (value.typeId() != QMetaType::QString) {
            f->SetAsString(value.toString());
            return;
        }
        const QString caption = Columns(column).Caption;
        f->SetText(value.toString(), caption.isEmpty() ? f->DisplayLabel() : caption);
    });
}

bool TDBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    db::TDataSet* ds = DataSet();
    bool opens = (editTriggers() & trigger) != 0 || trigger == AllEditTriggers;
    if (trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress) {
        QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys such as Esc give a control character and arrows give no text; neither may put the
        // row into edit.
        opens = opens && !text.isEmpty() && text[0].isPrint();
    }
    // When no editor would open, the call goes to the view without touching the dataset's state.
    if (!opens || !index.isValid() || !ds || !source_ || !CellEditable(index.column()) || indexWidget(index))
        return QTableView::edit(index, trigger, event);
    if (ds->State() == db::dsBrowse) {
        // The row goes into edit as the cell opens, as typing into any data control does.
        int row = index.row(), column = index.column();
        // The row and column were saved as numbers because going into edit can reset the model and
        // make the index invalid; a new index is built from them below.
        if (!Guard(this, [this] { source_->Edit(); })) return false;
        if (ds->State() != db::dsEdit && ds->State() != db::dsInsert) return false;
        return QTableView::edit(model_->index(row, column), trigger, event);
    }
    return QTableView::edit(index, trigger, event);
}

TColumn* TDBGrid::SelectedField() const
{
    // Gives the column, not its field; null when there is no column at the selected index.
    int c = SelectedIndex();
    return c >= 0 && c < ColumnCount() ? &Columns(c) : nullptr;
}

int TDBGrid::SelectedIndex() const
{
    // The remembered column stands in while the view has no current cell, as after a reset or in
    // an empty grid.
    return currentIndex().isValid() ? currentIndex().column() : currentColumn_;
}

void TDBGrid::SetSelectedIndex(int column)
{
    if (column < 0 || column >= ColumnCount()) return;
    int row = currentIndex().isValid() ? currentIndex().row() : 0;
    // With no rows there is no cell to go to, and the column is only remembered for when rows
    // come.
    if (row < RowCount()) setCurrentIndex(model_->index(row, column));
    currentColumn_ = column;
}

bool TDBGrid::EnterWithin()
{
    if (ColumnCount() == 0) return false;
    int from = SelectedIndex();
    for (int step = 1; step <= ColumnCount(); ++step) {
        // Wraps round past the last column: from 3 of 4 columns, (3 + 1 + 4) % 4 = 0. Adding the
        // count keeps the sum from going negative when nothing is selected. The last step returns
        // to the starting column, so a single visible column is chosen again.
        int next = (from + step + ColumnCount()) % ColumnCount();
        if (Columns(next).Visible) {
            SetSelectedIndex(next);
            return true;
        }
    }
    return false;
}

bool TDBGrid::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // Ctrl+Space picks the current row, as a Ctrl click does.
    if ((Options & dgMultiSelect) && key == Qt::Key_Space && shift == Qt::ControlModifier) {
        SelectedRows.SetCurrentRowSelected(!SelectedRows.CurrentRowSelected());
        // A key set to 0 together with true marks it as used up.
        key = 0;
        return true;
    }
    if (EditingKey(key, shift)) {
        key = 0;
        return true;
    }
    return false;
}

bool TDBGrid::CanEditRows() const
{
    db::TDataSet* ds = DataSet();
    return source_ && ds && ds->Active() && (Options & dgEditing) && !(Options & dgRowSelect) && !readOnly_ &&
           ds->CanModify() && !ds->ReadOnly;
}

void TDBGrid::CommitEditor(bool close)
{
    // Without an open editor there is nothing to write.
    if (state() != QAbstractItemView::EditingState) return;
    QWidget* editor = QApplication::focusWidget();
    // The editor is taken to be the widget with the focus, so it must lie inside this grid.
    if (!editor || !isAncestorOf(editor)) return;
    // Goes through the delegate to the model's setData and so to WriteCell.
    commitData(editor);
    if (close) closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// The keys a data grid edits its rows with; the form's menu shortcuts come first.
bool TDBGrid::EditingKey(int key, Qt::KeyboardModifiers shift)
{
    db::TDataSet* ds = DataSet();
    // False leaves the key to the view's own handling; true uses it up, even on paths below that
    // change nothing.
    if (!CanEditRows()) return false;
    const bool editing = state() == QAbstractItemView::EditingState;
    const bool rowChanging = ds->State() == db::dsEdit || ds->State() == db::dsInsert;
    if (key == Qt::Key_Insert && shift == Qt::NoModifier && AllowsInsert()) {
        // What is typed is written first, while the dataset is still on the row it was typed into.
        CommitEditor();
        ds->Insert();
        return true;
    }
    if (key == Qt::Key_Delete && shift == Qt::ControlModifier && AllowsDelete()) {
        // With no row to delete the key is still used up. A new row still being inserted can be
        // deleted even when the dataset counts as empty.
        if (ds->IsEmpty() && ds->State() != db::dsInsert) return true;
        if (!(Options & dgConfirmDelete) ||
            MessageDlg(DeleteQuestion(), mtConfirmation, {mbOK, mbCancel}) != mrCancel)
            ds->Delete();
        return true;
    }
    if (key == Qt::Key_Down && shift == Qt::NoModifier) {
        // The last row loaded is the end only when the whole dataset has been read: with 100 rows
        // read of 500, Down on row 99 must go on to the next row and not append.
        const bool last = ds->allFetched() && ViewRow(ds->currentRow()) == RowCount() - 1;
        if (!last || !AllowsInsert()) return false;
        // A new row that nothing was typed into is not followed by another.
        if (ds->State() == db::dsInsert && !ds->Modified()) return true;
        CommitEditor();
        ds->Append();
        return true;
    }
    if (key == Qt::Key_Up && shift == Qt::NoModifier && ds->State() == db::dsInsert && !ds->Modified() &&
        !editing) {
        // Undoes what Down did: a new row left untouched goes away when the user moves up from it.
        ds->Cancel();
        return true;
    }
    // While a cell is open Esc is left to its editor, so one press drops the cell's text and the
    // next the row's changes.
    if (key == Qt::Key_Escape && shift == Qt::NoModifier && rowChanging && !editing) {
        ds->Cancel();
        return true;
    }
    return false;
}

void TDBGrid::DoExit()
{
    // What is typed in a cell goes into the field before the grid is left; a new row that nothing
    // was typed into goes away.
    CommitEditor(false);
    // Looked at after the commit above, because text just written to the field can mark the row as
    // modified and so save it from being cancelled.
    if (db::TDataSet* ds = DataSet();
        (Options & dgCancelOnExit) && ds && ds->State() == db::dsInsert && !ds->Modified())
        ds->Cancel();
    TControl::DoExit();
}

void TDBGrid::FollowDataSet()
{
    db::TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || ColumnCount() == 0) {
        viewport()->update();
        return;
    }
    // The rows that fill the grid are there at once, as the current one is, without waiting for
    // the view to ask.
    // On screen, the rows it shows and one more, read as one: the view then finds its last row
    // below the viewport and asks for no block of its own. A grid not shown yet has no height to go
    // by: it reads a block.
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    const int screen =
        isVisible() ? (viewport()->height() + rowHeight - 1) / rowHeight + 1 : rows_->FetchBlock;
    // A viewport 205 pixels high with rows of 20 needs (205 + 19) / 20 + 1 = 12 rows. With the
    // dataset on row 40, 41 are wanted, so that the current row is loaded too.
    const int want = std::max(ds->currentRow() + 1, screen);
    // Only the missing rows are asked for, and none while the model is announcing a change.
    if (model_->rowCount() < want && model_->canFetchMore({})) rows_->fetchRows(want - model_->rowCount());
    int row = ViewRow(ds->currentRow());
    int col = SelectedIndex() >= 0 ? SelectedIndex() : 0;
    // Tells currentChanged that the dataset is leading, so it neither moves the dataset nor
    // reports a column change.
    following_ = true;
    // Already on the right row, the view is left alone. Otherwise the column is cut to those that
    // exist: column 5 in a grid now of three becomes 2.
    if (row >= 0 && row < RowCount() && (currentIndex().row() != row || !currentIndex().isValid()))
        setCurrentIndex(model_->index(row, std::min(col, ColumnCount() - 1)));
    following_ = false;
    ShowSelection();
    // The current row's marker is drawn in the header, which has a viewport of its own to repaint.
    verticalHeader()->viewport()->update();
    viewport()->update();
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Kept for SelectedIndex, which falls back on it once a reset has cleared the current cell.
    if (current.isValid()) currentColumn_ = current.column();
    if (!following_ && current.isValid()) {
        db::TDataSet* ds = DataSet();
        // Moves the dataset only when it is on another row. SetRecNo counts from 1, hence the + 1
        // on the dataset row: without an order, view row 4 is record 5.
        if (ds && ds->Active() && current.row() != ViewRow(ds->currentRow())) {
            // Leaving a row posts it; a refusal keeps the grid on it.
            if (!Guard(this, [&] { ds->SetRecNo(DataRow(current.row()) + 1); })) {
                // Going back calls this method again; the raised flag keeps that call from trying
                // the move once more.
                following_ = true;
                setCurrentIndex(model_->index(ViewRow(ds->currentRow()), current.column()));
                following_ = false;
                return;
            }
        }
    }
    // Reached only when the row change was accepted. The view is already on the new cell, so
    // SelectedIndex gives the new column in OnColExit as well.
    if (previous.isValid() && current.isValid() && previous.column() != current.column() && !following_) {
        if (OnColExit) Guard(this, [this] { OnColExit(this); });
        if (OnColEnter) Guard(this, [this] { OnColEnter(this); });
    }
    verticalHeader()->viewport()->update();
    viewport()->update();
}

void TDBGrid::ShowSelection()
{
    if (!(Options & dgMultiSelect) || !selectionModel()) return;
    db::TDataSet* ds = DataSet();
    QItemSelection sel;
    if (ds && ds->Active()) {
        // Rows deleted since they were chosen leave the choice.
        SelectedRows.items_.removeIf([ds](db::TBookmark b) { return !ds->BookmarkValid(b); });
        if (!SelectedRows.items_.isEmpty() && ColumnCount() > 0) {
            // A set, because each loaded row is looked up in it.
            QSet<db::TBookmark> chosen(SelectedRows.items_.begin(), SelectedRows.items_.end());
            for (int row = 0; row < RowCount(); ++row)
                if (chosen.contains(ds->bookmarkAt(DataRow(row))))
                    sel.select(model_->index(row, 0), model_->index(row, ColumnCount() - 1));
        }
    }
    // Replaces the view's whole selection, so marks the view made by itself do not stay; a closed
    // dataset or an empty choice clears it.
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

void TDBGrid::mousePressEvent(QMouseEvent* e)
{
    QModelIndex idx = indexAt(e->position().toPoint());
    if (!(Options & dgMultiSelect) || !idx.isValid() || e->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(e);
        return;
    }
    db::TDataSet* ds = DataSet();
    // Taken before the click moves the current row, as a Shift click picks from the old row to the
    // new one.
    int anchor = ds && ds->Active() ? ViewRow(ds->currentRow()) : -1;
    Qt::KeyboardModifiers mods = e->modifiers();
    // The click moves the current row as any click does; the rows chosen are kept by the grid.
    setCurrentIndex(idx);
    // If the row could not be left, the dataset is still on the old one and the choice stays as it
    // was.
    if (!ds || !ds->Active() || ViewRow(ds->currentRow()) != idx.row()) return;
    if (mods & Qt::ControlModifier) {
        SelectedRows.SetCurrentRowSelected(!SelectedRows.CurrentRowSelected());
    } else if ((mods & Qt::ShiftModifier) && anchor >= 0) {
        int step = idx.row() >= anchor ? 1 : -1;
        // Both ends are included, as the end is tested after the row is handled: from anchor 5 to
        // a click on 2 it takes 5, 4, 3, 2. Going towards the click leaves the dataset on the
        // clicked row. Rows chosen earlier stay chosen.
        for (int row = anchor;; row += step) {
            // The dataset is moved to each row to take its bookmark; a row it cannot move to is
            // left out.
            if (Guard(this, [&] { ds->SetRecNo(DataRow(row) + 1); })) {
                db::TBookmark b = ds->GetBookmark();
                if (!SelectedRows.items_.contains(b)) SelectedRows.items_.append(b);
            }
            if (row == idx.row()) break;
        }
        ShowSelection();
    } else {
        // A plain click gives up the earlier choice.
        SelectedRows.Clear();
    }
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    // No cell is checked, so a double click below the last row runs the handler too.
    if (OnDblClick) Guard(this, [this] { OnDblClick(this); });
}

} // namespace vcl
