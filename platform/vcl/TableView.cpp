#include "platform/vcl/TableView.h"

#include "platform/db/Format.h"
#include "platform/vcl/Guard.h"

#include <QCollator>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include <algorithm>
#include <numeric>
#include <optional>

namespace vcl {

namespace {

Qt::Alignment qtAlignment(TAlignment a)
{
    return a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
}

QString firstLine(const QString& text)
{
    qsizetype end = text.indexOf(QLatin1Char('\n'));
    if (end < 0) return text;
    QString line = text.left(end);
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return line + QStringLiteral(" …");
}

} // namespace

namespace {
TGridTextSource& gridTextSource()
{
    static TGridTextSource source;
    return source;
}
} // namespace

void SetGridTextSource(TGridTextSource source)
{
    gridTextSource() = std::move(source);
}

QString GridText(const QString& key, const QString& ownText)
{
    const TGridTextSource& source = gridTextSource();
    return source ? source(key, ownText) : ownText;
}

// ---------------------------------------------------------------- header

// Column titles with the view's alignment and sort marks, under the bands of a banded view. The
// band row takes no clicks.
class TcxGridHeader : public QHeaderView
{
public:
    explicit TcxGridHeader(TcxGridDBTableView* view) : QHeaderView(Qt::Horizontal, view), view_(view)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

    Qt::KeyboardModifiers ClickModifiers() const { return mods_; }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        s.setHeight(s.height() + view_->BandRowHeight());
        return s;
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (logicalIndex >= view_->ColumnCount()) return;
        const TcxGridDBColumn& col = view_->Column(logicalIndex);
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect.adjusted(0, view_->BandRowHeight(), 0, 0);
        opt.section = logicalIndex;
        opt.text = view_->TitleData(logicalIndex, Qt::DisplayRole).toString();
        opt.textAlignment = qtAlignment(col.HeaderAlignmentHorz) | Qt::AlignVCenter;
        // The glyph points up for an ascending order, down for a descending one.
        opt.sortIndicator = col.SortOrder() == soAscending    ? QStyleOptionHeader::SortUp
                            : col.SortOrder() == soDescending ? QStyleOptionHeader::SortDown
                                                              : QStyleOptionHeader::None;
        opt.position = QStyleOptionHeader::Middle;
        opt.state |= QStyle::State_Raised;
        if (isEnabled()) opt.state |= QStyle::State_Enabled;
        painter->save();
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
    }

    void paintEvent(QPaintEvent* e) override
    {
        QHeaderView::paintEvent(e);
        if (view_->BandRowHeight() > 0) {
            QPainter p(viewport());
            view_->PaintBands(p, *this);
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->position().y() < view_->BandRowHeight()) return;
        mods_ = e->modifiers();
        QHeaderView::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        mods_ = e->modifiers();
        QHeaderView::mouseReleaseEvent(e);
    }

private:
    TcxGridDBTableView* view_;
    Qt::KeyboardModifiers mods_;
};

// ---------------------------------------------------------------- cells

// Draws the column kinds and gives memo cells an editor of several lines below the cell.
class TcxCellDelegate : public TGridDelegate
{
public:
    explicit TcxCellDelegate(TcxGridDBTableView* view) : TGridDelegate(view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() >= view_->ColumnCount()) return;
        const TcxGridDBColumn& col = view_->Column(index.column());
        QStyle* style = view_->style();
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        switch (col.Properties) {
        case TcxProperties::CheckBox: {
            opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
            opt.text.clear();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view_);
            QStyleOptionViewItem check = opt;
            check.rect = view_->CheckRect(option.rect, col);
            check.state = (check.state & ~(QStyle::State_On | QStyle::State_Off)) |
                          (view_->CheckedAt(index.row(), col) ? QStyle::State_On : QStyle::State_Off);
            if (!view_->ColumnEditable(col)) check.state &= ~QStyle::State_Enabled;
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, view_);
            return;
        }
        case TcxProperties::HyperLink:
            opt.font.setUnderline(true);
            if (!(opt.state & QStyle::State_Selected))
                opt.palette.setColor(QPalette::Text, view_->palette().color(QPalette::Link));
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view_);
            return;
        case TcxProperties::ButtonEdit:
            if (view_->ButtonShown(index.row(), col)) {
                QRect button = view_->ButtonRect(option.rect);
                opt.rect.setRight(button.left() - 1);
                style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view_);
                QStyleOptionButton b;
                b.initFrom(view_);
                b.rect = button;
                b.text = col.ButtonCaption;
                b.state |= QStyle::State_Raised;
                style->drawControl(QStyle::CE_PushButton, &b, painter, view_);
                return;
            }
            break;
        default:
            break;
        }
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view_);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        if (IsMemo(index)) {
            auto* memo = new QPlainTextEdit(parent);
            memo->setTabChangesFocus(true);
            return memo;
        }
        return TGridDelegate::createEditor(parent, option, index);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override
    {
        if (!IsMemo(index)) {
            TGridDelegate::updateEditorGeometry(editor, option, index);
            return;
        }
        QRect r = option.rect;
        r.setHeight(std::max(r.height(), option.fontMetrics.lineSpacing() * 5 + 8));
        const QRect area = view_->viewport()->rect();
        if (r.bottom() > area.bottom()) r.moveBottom(std::max(area.bottom(), r.height() - 1));
        editor->setGeometry(r);
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* v, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() == QEvent::ToolTip && index.column() < view_->ColumnCount()) {
            const TcxGridDBColumn& col = view_->Column(index.column());
            if (col.Properties == TcxProperties::ButtonEdit && !col.ButtonHint.isEmpty() &&
                view_->ButtonShown(index.row(), col) &&
                view_->ButtonRect(option.rect).contains(event->pos())) {
                QToolTip::showText(event->globalPos(), col.ButtonHint, v);
                event->accept();
                return true;
            }
        }
        return TGridDelegate::helpEvent(event, v, option, index);
    }

private:
    bool IsMemo(const QModelIndex& index) const
    {
        return index.column() < view_->ColumnCount() &&
               view_->Column(index.column()).Properties == TcxProperties::Memo;
    }

    TcxGridDBTableView* view_;
};

// ---------------------------------------------------------------- footer

class TcxGridFooter : public QWidget
{
public:
    TcxGridFooter(TcxGrid* grid, TcxGridDBTableView* view) : QWidget(grid), view_(view)
    {
        setFixedHeight(fontMetrics().height() + 10);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Window);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QHeaderView* header = view_->horizontalHeader();
        const int x0 = view_->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
        p.setClipRect(QRect(x0, 0, view_->viewport()->width(), height()));
        for (int i = 0; i < view_->ColumnCount(); ++i) {
            if (header->isSectionHidden(i)) continue;
            const TcxGridDBColumn& col = view_->Column(i);
            QRect cell(x0 + header->sectionViewportPosition(i), 2, header->sectionSize(i), height() - 4);
            QString text = view_->FooterTextOf(col);
            if (text.isEmpty()) continue;
            qDrawShadePanel(&p, cell.adjusted(1, 0, -1, 0), palette(), true, 1);
            // aligned as the column's cells are
            const auto a = view_->CellData(0, i, Qt::TextAlignmentRole).value<Qt::Alignment>();
            p.drawText(cell.adjusted(5, 0, -5, 0), int((a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
                       text);
        }
    }

private:
    TcxGridDBTableView* view_;
};

// ---------------------------------------------------------------- columns

int TcxGridDBColumn::SortIndex() const
{
    TcxGridDBTableView* v = GridView();
    return v ? int(v->SortedColumns().indexOf(const_cast<TcxGridDBColumn*>(this))) : -1;
}

TcxGridDBTableView* TcxGridDBColumn::GridView() const
{
    return static_cast<TcxGridDBTableView*>(Grid());
}

// ---------------------------------------------------------------- table view

TcxGridDBTableView::TcxGridDBTableView(QWidget* parent, const QString& name) : TDBGrid(parent, name)
{
    auto* header = new TcxGridHeader(this);
    setHorizontalHeader(header);
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int section) {
        if (section >= ColumnCount()) return;
        Guard(this, [&] { TitleClicked(section, header->ClickModifiers()); });
        if (OnTitleClick) Guard(this, [&] { OnTitleClick(Columns(section)); });
    });
    setItemDelegate(new TcxCellDelegate(this));
    setWordWrap(false);
    auto invalidate = [this] { InvalidateFooter(); };
    connect(model(), &QAbstractItemModel::dataChanged, this, invalidate);
    connect(model(), &QAbstractItemModel::rowsInserted, this, invalidate);
    connect(model(), &QAbstractItemModel::modelReset, this, invalidate);
    if (auto* grid = qobject_cast<TcxGrid*>(parent)) grid->Attach(this);
    TcxGridDBTableView::LayoutChanged();
}

TcxGridDBTableView::~TcxGridDBTableView() = default;

void TcxGridDBTableView::updateGeometries()
{
    TDBGrid::updateGeometries();
    // the page of the rows' scroll bar changes with the view's width, without a change of range
    if (TcxGrid* g = Grid()) g->SyncScrollBar();
}

TcxGrid* TcxGridDBTableView::Grid() const
{
    return qobject_cast<TcxGrid*>(parentWidget());
}

TcxGridDBColumn& TcxGridDBTableView::CreateColumn(const QString& name, const QString& fieldName,
                                                  const QString& caption, int width)
{
    auto& c = static_cast<TcxGridDBColumn&>(AddColumn(fieldName, caption, width));
    c.Name = name;
    return c;
}

TcxGridDBColumn* TcxGridDBTableView::ColumnByName(const QString& name) const
{
    for (int i = 0; i < ColumnCount(); ++i)
        if (Column(i).Name.compare(name, Qt::CaseInsensitive) == 0) return &Column(i);
    return nullptr;
}

TcxGridDBColumn* TcxGridDBTableView::GetColumnByFieldName(const QString& fieldName) const
{
    return static_cast<TcxGridDBColumn*>(ColumnByField(fieldName));
}

QList<TcxGridDBColumn*> TcxGridDBTableView::AllColumns() const
{
    QList<TcxGridDBColumn*> list;
    for (int i = 0; i < ColumnCount(); ++i)
        list << &Column(i);
    return list;
}

void TcxGridDBTableView::LayoutChanged()
{
    int o = dgTitles | dgCancelOnExit | dgAlwaysShowSelection;
    if (OptionsView.Indicator) o |= dgIndicator;
    if (OptionsView.GridLines) o |= dgColLines | dgRowLines;
    if (OptionsData.Editing) o |= dgEditing;
    if (OptionsData.DeletingConfirmation) o |= dgConfirmDelete;
    if (!OptionsSelection.CellSelect) o |= dgRowSelect;
    if (OptionsSelection.MultiSelect) o |= dgMultiSelect;
    SetOptions(o);
    horizontalHeader()->setSectionResizeMode(OptionsView.ColumnAutoWidth ? QHeaderView::Stretch
                                                                         : QHeaderView::Interactive);
    if (TcxGrid* g = Grid()) g->ShowFooter(OptionsView.Footer);
    if (sorted_.isEmpty() && RowsOrdered()) SetRowOrder({});
    TDBGrid::LayoutChanged();
    horizontalHeader()->updateGeometry();
    updateGeometries();
    InvalidateFooter();
}

void TcxGridDBTableView::ColumnsDeleting()
{
    // Sorting by the columns ends, and so do their summaries.
    sorted_.clear();
    FooterSummaryItems.clear();
    footerComputedFor_.clear();
    footerDirty_ = true;
}

namespace {

// The grid's own text in the screens' language (the default locale, which the ERP's language sets),
// for when no translation file gives it.
QString ownText(const char* portuguese, const char* spanish, const char* english)
{
    switch (QLocale().language()) {
    case QLocale::Spanish:
        return QString::fromUtf8(spanish);
    case QLocale::English:
        return QString::fromUtf8(english);
    default:
        return QString::fromUtf8(portuguese);
    }
}

} // namespace

QString TcxGridDBTableView::DeleteQuestion() const
{
    return GridText(QStringLiteral("scxGridDeletingConfirmationText"),
                    ownText("Excluir registro?", "¿Eliminar registro?", "Delete record?"));
}

void TcxGridDBTableView::paintEvent(QPaintEvent* e)
{
    TDBGrid::paintEvent(e);
    if (RowCount() > 0) return;
    // An empty view says so, as the library's views do.
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const QRect r = viewport()->rect().adjusted(0, 6, 0, 0);
    p.drawText(r, int(Qt::AlignHCenter | Qt::AlignTop),
               GridText(QStringLiteral("scxGridNoDataInfoText"),
                        ownText("<Não há dados para exibir>", "<No hay datos para mostrar>",
                                "<No data to display>")));
}

bool TcxGridDBTableView::CanEditRows() const
{
    return OptionsData.Editing && TDBGrid::CanEditRows();
}

bool TcxGridDBTableView::ColumnEditable(const TcxGridDBColumn& column) const
{
    return column.Index() >= 0 && CellEditable(column.Index());
}

bool TcxGridDBTableView::CheckedAt(int row, const TcxGridDBColumn& column) const
{
    QVariant v = CellValue(row, column);
    return !v.isNull() && v.toString() == column.ValueChecked;
}

QRect TcxGridDBTableView::CheckRect(const QRect& cell, const TcxGridDBColumn& column) const
{
    const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    int x = cell.center().x() - w / 2;
    if (column.AlignmentSet && column.Alignment == taLeftJustify) x = cell.left() + 4;
    if (column.AlignmentSet && column.Alignment == taRightJustify) x = cell.right() - 4 - w;
    return QRect(x, cell.center().y() - h / 2, w, h);
}

QRect TcxGridDBTableView::ButtonRect(const QRect& cell) const
{
    const int w =
        std::min(cell.width() / 2, std::max(18, fontMetrics().horizontalAdvance(QStringLiteral("…")) + 10));
    return QRect(cell.right() - w + 1, cell.top() + 1, w, cell.height() - 2);
}

bool TcxGridDBTableView::ButtonShown(int row, const TcxGridDBColumn& column) const
{
    db::TDataSet* ds = DataSet();
    return column.Properties == TcxProperties::ButtonEdit && ds && ds->Active() && !ds->IsEmpty() &&
           ViewRow(ds->currentRow()) == row && (!column.ShowButton || column.ShowButton(column));
}

QVariant TcxGridDBTableView::CellData(int row, int column, int role) const
{
    const TcxGridDBColumn& col = Column(column);
    switch (col.Properties) {
    case TcxProperties::CheckBox:
        if (role == Qt::CheckStateRole) return CheckedAt(row, col) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole) return QString();
        if (role == Qt::TextAlignmentRole && !col.AlignmentSet)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        break;
    case TcxProperties::Memo:
        if (role == Qt::DisplayRole) return firstLine(TDBGrid::CellData(row, column, role).toString());
        if (role == Qt::ToolTipRole) return CellValue(row, col).toString();
        break;
    default:
        if (role == Qt::DisplayRole && !col.DisplayFormat.isEmpty()) {
            QVariant v = CellValue(row, col);
            bool number = false;
            double d = v.toDouble(&number);
            if (v.isNull()) return QString();
            if (number && v.typeId() != QMetaType::QString) return db::FormatFloat(col.DisplayFormat, d);
        }
        break;
    }
    return TDBGrid::CellData(row, column, role);
}

Qt::ItemFlags TcxGridDBTableView::CellFlags(int column) const
{
    const TcxGridDBColumn& col = Column(column);
    if (col.Properties == TcxProperties::CheckBox) {
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (ColumnEditable(col)) fl |= Qt::ItemIsUserCheckable;
        return fl;
    }
    if (col.Properties == TcxProperties::HyperLink) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return TDBGrid::CellFlags(column);
}

bool TcxGridDBTableView::SetCellData(int row, int column, const QVariant& value, int role)
{
    TcxGridDBColumn& col = Column(column);
    if (col.Properties == TcxProperties::CheckBox && role == Qt::CheckStateRole) {
        db::TDataSet* ds = DataSet();
        if (!ds || ViewRow(ds->currentRow()) != row) return false;
        if ((value.toInt() == Qt::Checked) == CheckedAt(row, col)) return true;
        return Guard(this, [&] { Toggle(col); });
    }
    return TDBGrid::SetCellData(row, column, value, role);
}

// Sets the check box of the current row to its other value and, as the library does by default,
// posts the row at once, so that what the box says is in the dataset.
void TcxGridDBTableView::Toggle(TcxGridDBColumn& column)
{
    db::TDataSet* ds = DataSet();
    db::TField* f = column.Field();
    if (!ds || !f || !DataSource() || !ColumnEditable(column)) return;
    if (ds->IsEmpty()) return; // no row to set
    const int row = ViewRow(ds->currentRow());
    const bool checked = CheckedAt(row, column);
    DataSource()->Edit();
    if (ds->State() != db::dsEdit && ds->State() != db::dsInsert) Abort();
    {
        db::TUserInput user;
        f->SetAsString(checked ? column.ValueUnchecked : column.ValueChecked);
    }
    if (column.ImmediatePost) ds->Post();
}

bool TcxGridDBTableView::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    TcxGridDBColumn* col = FocusedColumn();
    if (key == Qt::Key_Space && shift == Qt::NoModifier && col &&
        col->Properties == TcxProperties::CheckBox && state() != QAbstractItemView::EditingState) {
        Toggle(*col);
        key = 0;
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::ControlModifier && col &&
        col->OnButtonClick && DataSet() && ButtonShown(ViewRow(DataSet()->currentRow()), *col)) {
        key = 0;
        Guard(this, [&] { col->OnButtonClick(*col, 0); });
        return true;
    }
    return TDBGrid::KeyDown(key, shift);
}

bool TcxGridDBTableView::WantsReturn() const
{
    TcxGridDBColumn* col = FocusedColumn();
    return state() == QAbstractItemView::EditingState && col && col->Properties == TcxProperties::Memo;
}

bool TcxGridDBTableView::SpecialClick(QMouseEvent* e, bool doubleClick)
{
    const QPoint pos = e->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    if (!idx.isValid() || e->button() != Qt::LeftButton || idx.column() >= ColumnCount()) return false;
    TcxGridDBColumn& col = Column(idx.column());
    const QRect cell = visualRect(idx);
    db::TDataSet* ds = DataSet();
    auto makeCurrent = [&] {
        setCurrentIndex(idx);
        return ds && ds->Active() && ViewRow(ds->currentRow()) == idx.row();
    };
    switch (col.Properties) {
    case TcxProperties::CheckBox:
        if (!CheckRect(cell, col).adjusted(-3, -3, 3, 3).contains(pos)) return false;
        if (makeCurrent()) Guard(this, [&] { Toggle(col); });
        return true;
    case TcxProperties::ButtonEdit:
        if (!ButtonShown(idx.row(), col) || !ButtonRect(cell).contains(pos)) return false;
        if (!doubleClick && col.OnButtonClick) Guard(this, [&] { col.OnButtonClick(col, 0); });
        return true;
    case TcxProperties::HyperLink: {
        const QString text = idx.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) return false;
        const Qt::Alignment a = idx.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        QFont font = this->font();
        font.setUnderline(true);
        const QRect textRect = QFontMetrics(font).boundingRect(cell.adjusted(3, 0, -3, 0), int(a), text);
        if (!textRect.adjusted(-2, -2, 2, 2).contains(pos)) return false;
        if (doubleClick) return true;
        if (makeCurrent() && col.OnStartClick) Guard(this, [&] { col.OnStartClick(col); });
        return true;
    }
    default:
        return false;
    }
}

void TcxGridDBTableView::mousePressEvent(QMouseEvent* e)
{
    if (!SpecialClick(e, false)) TDBGrid::mousePressEvent(e);
}

void TcxGridDBTableView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!SpecialClick(e, true)) TDBGrid::mouseDoubleClickEvent(e);
}

// ---------------------------------------------------------------- sorting

void TcxGridDBTableView::TitleClicked(int column, Qt::KeyboardModifiers mods)
{
    TcxGridDBColumn& col = Column(column);
    if (!OptionsCustomize.ColumnSorting || !col.Sorting) return;
    if (mods & Qt::ControlModifier) {
        SetSortOrder(col, soNone);
        return;
    }
    const TcxDataSortOrder next = col.SortOrder() == soAscending ? soDescending : soAscending;
    if (!(mods & Qt::ShiftModifier)) {
        for (TcxGridDBColumn* c : std::as_const(sorted_))
            if (c != &col) c->sortOrder_ = soNone;
        sorted_.removeIf([&col](TcxGridDBColumn* c) { return c != &col; });
    }
    SetSortOrder(col, next);
}

void TcxGridDBTableView::SetSortOrder(TcxGridDBColumn& column, TcxDataSortOrder order)
{
    column.sortOrder_ = order;
    if (order == soNone)
        sorted_.removeAll(&column);
    else if (!sorted_.contains(&column))
        sorted_.append(&column);
    Resort();
}

void TcxGridDBTableView::ClearSorting()
{
    for (TcxGridDBColumn* c : std::as_const(sorted_))
        c->sortOrder_ = soNone;
    sorted_.clear();
    Resort();
}

namespace {

// One sort key of a row: numbers and dates by value, texts by the collation of the language,
// without regard to letter case; empty values first.
struct SortKey
{
    dbserver::Value value;
    std::optional<QCollatorSortKey> text;
};

int compareKeys(const SortKey& a, const SortKey& b)
{
    const bool an = a.value.isNull(), bn = b.value.isNull();
    if (an || bn) return an == bn ? 0 : an ? -1 : 1;
    if (a.text && b.text) return a.text->compare(*b.text);
    if (a.text || b.text) return a.text ? 1 : -1;
    const double x = a.value.toDouble(), y = b.value.toDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace

void TcxGridDBTableView::Resort(bool sortingChanged)
{
    db::TDataSet* ds = DataSet();
    horizontalHeader()->viewport()->update();
    if (!ds || !ds->Active() || sorted_.isEmpty()) {
        if (RowsOrdered()) SetRowOrder({});
    } else {
        if (ds->State() == db::dsBrowse) ds->RecordCount();
        const int n = RowCount();
        const std::size_t k = std::size_t(sorted_.size());
        std::vector<int> fieldIndex;
        std::vector<int> sign;
        for (TcxGridDBColumn* c : std::as_const(sorted_)) {
            db::TField* f = c->Field();
            fieldIndex.push_back(f ? f->Index() : -1);
            sign.push_back(c->SortOrder() == soDescending ? -1 : 1);
        }
        QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(false);
        std::vector<SortKey> keys(std::size_t(n) * k);
        for (int d = 0; d < n; ++d)
            for (std::size_t j = 0; j < k; ++j) {
                SortKey& key = keys[std::size_t(d) * k + j];
                if (fieldIndex[j] < 0) continue;
                key.value = ds->rowValue(d, fieldIndex[j]);
                if (key.value.isText()) key.text = collator.sortKey(QString::fromStdString(key.value.text()));
            }
        std::vector<int> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (std::size_t j = 0; j < k; ++j) {
                int c = compareKeys(keys[std::size_t(a) * k + j], keys[std::size_t(b) * k + j]) * sign[j];
                if (c != 0) return c < 0;
            }
            return false;
        });
        SetRowOrder(std::move(order));
    }
    if (sortingChanged && OnSortingChanged) Guard(this, [this] { OnSortingChanged(this); });
}

void TcxGridDBTableView::RowsShown()
{
    InvalidateFooter();
    db::TDataSet* ds = DataSet();
    // A posted or reread row takes its place in the order; a row being edited stays where it is.
    if (!sorted_.isEmpty() && ds && ds->Active() && ds->State() == db::dsBrowse) Resort(false);
}

// ---------------------------------------------------------------- footer

TcxGridSummaryItem& TcxGridDBTableView::AddFooterSummary(TcxGridDBColumn& column, TcxSummaryKind kind,
                                                         const QString& format)
{
    FooterSummaryItems.append(TcxGridSummaryItem{&column, kind, format});
    InvalidateFooter();
    return FooterSummaryItems.last();
}

void TcxGridDBTableView::InvalidateFooter()
{
    footerDirty_ = true;
    TcxGrid* g = Grid();
    if (!g || !OptionsView.Footer || footerQueued_) return;
    // Summaries are worked out after the change that called for them, not while it is under way.
    footerQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        footerQueued_ = false;
        if (footerDirty_) ComputeFooter();
        if (TcxGrid* grid = Grid(); grid && grid->Footer()) grid->Footer()->update();
    });
}

void TcxGridDBTableView::ComputeFooter()
{
    footerDirty_ = false;
    footerComputedFor_.clear();
    for (const TcxGridSummaryItem& item : std::as_const(FooterSummaryItems))
        footerComputedFor_.append({item.Column, int(item.Kind)});
    footerValues_.assign(std::size_t(FooterSummaryItems.size()), QVariant());
    db::TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return;
    if (ds->State() == db::dsBrowse && !ds->allFetched()) ds->RecordCount();
    const int n = RowCount();
    for (qsizetype i = 0; i < FooterSummaryItems.size(); ++i) {
        const TcxGridSummaryItem& item = FooterSummaryItems[i];
        if (item.Kind == skNone) continue;
        if (item.Kind == skCount) {
            footerValues_[std::size_t(i)] = n;
            continue;
        }
        db::TField* f = item.Column ? item.Column->Field() : nullptr;
        if (!f) continue;
        double sum = 0, low = 0, high = 0;
        int count = 0;
        for (int d = 0; d < n; ++d) {
            dbserver::Value v = ds->rowValue(d, f->Index());
            if (v.isNull() || !(v.isNumber() || v.isDate())) continue;
            const double x = v.toDouble();
            low = count == 0 ? x : std::min(low, x);
            high = count == 0 ? x : std::max(high, x);
            sum += x;
            ++count;
        }
        switch (item.Kind) {
        case skSum:
            footerValues_[std::size_t(i)] = sum;
            break;
        case skMin:
            if (count) footerValues_[std::size_t(i)] = low;
            break;
        case skMax:
            if (count) footerValues_[std::size_t(i)] = high;
            break;
        case skAverage:
            if (count) footerValues_[std::size_t(i)] = sum / count;
            break;
        default:
            break;
        }
    }
}

QVariant TcxGridDBTableView::FooterValue(int item)
{
    bool same = footerComputedFor_.size() == FooterSummaryItems.size();
    for (qsizetype i = 0; same && i < FooterSummaryItems.size(); ++i)
        same = footerComputedFor_[i] ==
               qMakePair<const void*, int>(FooterSummaryItems[i].Column, int(FooterSummaryItems[i].Kind));
    if (footerDirty_ || !same) ComputeFooter();
    return item >= 0 && std::size_t(item) < footerValues_.size() ? footerValues_[std::size_t(item)]
                                                                 : QVariant();
}

QString TcxGridDBTableView::FooterText(int item)
{
    const QVariant v = FooterValue(item);
    if (!v.isValid()) return {};
    const TcxGridSummaryItem& it = FooterSummaryItems[item];
    const double x = v.toDouble();
    if (!it.Format.isEmpty()) return db::FormatFloat(it.Format, x);
    if (it.Kind == skCount) return QString::number(v.toLongLong());
    if (it.Column && !it.Column->DisplayFormat.isEmpty()) return db::FormatFloat(it.Column->DisplayFormat, x);
    db::TField* f = it.Column ? it.Column->Field() : nullptr;
    return f ? f->displayTextOf(dbserver::Value(x)) : db::FormatFloat(QStringLiteral("0.##"), x);
}

QString TcxGridDBTableView::FooterTextOf(const TcxGridDBColumn& column)
{
    QStringList texts;
    for (qsizetype i = 0; i < FooterSummaryItems.size(); ++i)
        if (FooterSummaryItems[i].Column == &column) {
            QString t = FooterText(int(i));
            if (!t.isEmpty()) texts << t;
        }
    return texts.join(QLatin1Char(' '));
}

// ---------------------------------------------------------------- banded view

TcxGridDBBandedTableView::TcxGridDBBandedTableView(QWidget* parent, const QString& name)
    : TcxGridDBTableView(parent, name)
{
}

int TcxGridDBBandedTableView::AddBand(const QString& caption)
{
    Bands.append(TcxGridBand{caption});
    LayoutChanged();
    return int(Bands.size()) - 1;
}

TcxGridDBColumn& TcxGridDBBandedTableView::CreateColumn(int band, const QString& name,
                                                        const QString& fieldName, const QString& caption,
                                                        int width)
{
    newBand_ = band;
    TcxGridDBColumn& c = TcxGridDBTableView::CreateColumn(name, fieldName, caption, width);
    newBand_ = 0;
    return c;
}

TColumn* TcxGridDBBandedTableView::NewColumn() const
{
    auto* c = new TcxGridDBColumn;
    c->BandIndex = newBand_;
    return c;
}

void TcxGridDBBandedTableView::LayoutChanged()
{
    QList<TColumn*>& list = ColumnList();
    std::stable_sort(list.begin(), list.end(), [](TColumn* a, TColumn* b) {
        return static_cast<TcxGridDBColumn*>(a)->BandIndex < static_cast<TcxGridDBColumn*>(b)->BandIndex;
    });
    TcxGridDBTableView::LayoutChanged();
    for (int i = 0; i < ColumnCount(); ++i) {
        const int band = Column(i).BandIndex;
        const bool bandShown = band >= 0 && band < Bands.size() && Bands[band].Visible;
        if (!bandShown) setColumnHidden(i, true);
    }
}

QList<TcxGridDBColumn*> TcxGridDBBandedTableView::ListedColumns() const
{
    QList<TcxGridDBColumn*> list;
    for (TcxGridDBColumn* c : AllColumns())
        if (c->Visible && c->BandIndex >= 0 && c->BandIndex < Bands.size() && Bands[c->BandIndex].Visible)
            list << c;
    return list;
}

int TcxGridDBBandedTableView::BandRowHeight() const
{
    return Bands.isEmpty() ? 0 : fontMetrics().height() + 8;
}

QRect TcxGridDBBandedTableView::BandRect(int band, const QHeaderView& header) const
{
    int left = 0, right = -1;
    bool any = false;
    for (int i = 0; i < ColumnCount(); ++i) {
        if (Column(i).BandIndex != band || header.isSectionHidden(i)) continue;
        const int x = header.sectionViewportPosition(i);
        left = any ? std::min(left, x) : x;
        right = any ? std::max(right, x + header.sectionSize(i) - 1) : x + header.sectionSize(i) - 1;
        any = true;
    }
    return any ? QRect(left, 0, right - left + 1, BandRowHeight()) : QRect();
}

void TcxGridDBBandedTableView::PaintBands(QPainter& p, const QHeaderView& header) const
{
    for (int b = 0; b < Bands.size(); ++b) {
        if (!Bands[b].Visible) continue;
        const QRect r = BandRect(b, header);
        if (r.isEmpty()) continue;
        QStyleOptionHeader opt;
        opt.initFrom(&header);
        opt.rect = r;
        opt.text = Bands[b].Caption;
        opt.textAlignment = qtAlignment(Bands[b].HeaderAlignmentHorz) | Qt::AlignVCenter;
        opt.position = QStyleOptionHeader::Middle;
        opt.state |= QStyle::State_Raised;
        header.style()->drawControl(QStyle::CE_Header, &opt, &p, &header);
    }
}

// ---------------------------------------------------------------- grid control

TcxGrid::TcxGrid(QWidget* parent, const QString& name) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    InitControl(this, name);
}

QWidget* TcxGrid::FocusTarget() const
{
    return view_ ? static_cast<QWidget*>(view_) : const_cast<TcxGrid*>(this);
}

void TcxGrid::Attach(TcxGridDBTableView* view)
{
    view_ = view;
    view->setFrameShape(QFrame::NoFrame);
    layout()->addWidget(view);
    footer_ = new TcxGridFooter(this, view);
    footer_->hide();
    layout()->addWidget(footer_);
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->hide();
    layout()->addWidget(scroll_);
    // The rows scroll by pixels, as the library's grid does, not by whole columns.
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScrollBar* inner = view->horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, [this] { SyncScrollBar(); });
    connect(inner, &QScrollBar::valueChanged, this, [this](int v) {
        scroll_->setValue(v);
        footer_->update();
    });
    connect(scroll_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
}

void TcxGrid::ShowFooter(bool show)
{
    if (!view_) return;
    footer_->setVisible(show);
    // The footer sits between the rows and the scroll bar, as the library draws it.
    view_->setHorizontalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    SyncScrollBar();
}

void TcxGrid::SyncScrollBar()
{
    if (!view_) return;
    // The bar under the footer stands for the rows' own: the same range, and a page as wide as the
    // rows show, so that its thumb tells how much of them is in sight.
    QScrollBar* inner = view_->horizontalScrollBar();
    scroll_->setRange(inner->minimum(), inner->maximum());
    scroll_->setPageStep(inner->pageStep());
    scroll_->setSingleStep(inner->singleStep());
    scroll_->setVisible(footer_->isVisibleTo(this) && inner->maximum() > inner->minimum());
}

} // namespace vcl
