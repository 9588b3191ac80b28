#include "platform/vcl/ComCtrls.h"

#include "platform/vcl/Guard.h"

#include <QHeaderView>

namespace vcl {

namespace {

Qt::Alignment alinhamento(TAlignment a)
{
    switch (a) {
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

TListView::TListView(QWidget* parent, const QString& name) : QTreeWidget(parent)
{
    InitControl(this, name);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (OnDblClick) Guard(this, [this] { OnDblClick(this); });
    });
}

void TListView::AddColumn(const QString& caption, int width, TAlignment alignment, bool autoSize)
{
    const int c = columnCount();
    setColumnCount(c + 1);
    alinhamentos_ << alignment;
    QTreeWidgetItem* h = headerItem();
    h->setText(c, caption);
    h->setTextAlignment(c, alinhamento(alignment));
    header()->setSectionResizeMode(c, autoSize ? QHeaderView::Stretch : QHeaderView::Interactive);
    if (!autoSize) setColumnWidth(c, width);
}

QString TListView::ColumnCaption(int column) const
{
    return headerItem()->text(column);
}

int TListView::AddItem(const QString& caption, const QStringList& subItems)
{
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, caption);
    for (int i = 0; i < subItems.size(); ++i)
        item->setText(i + 1, subItems[i]);
    for (int c = 0; c < alinhamentos_.size(); ++c)
        item->setTextAlignment(c, alinhamento(alinhamentos_[c]));
    return indexOfTopLevelItem(item);
}

QString TListView::Caption(int index) const
{
    const QTreeWidgetItem* i = topLevelItem(index);
    return i ? i->text(0) : QString();
}

QStringList TListView::SubItems(int index) const
{
    QStringList s;
    if (const QTreeWidgetItem* i = topLevelItem(index))
        for (int c = 1; c < columnCount(); ++c)
            s << i->text(c);
    return s;
}

int TListView::ItemIndex() const
{
    const QList<QTreeWidgetItem*> s = selectedItems();
    return s.isEmpty() ? -1 : indexOfTopLevelItem(s.first());
}

void TListView::SetItemIndex(int index)
{
    clearSelection();
    if (QTreeWidgetItem* i = topLevelItem(index)) {
        i->setSelected(true);
        setCurrentItem(i);
    }
}

void TListView::Delete(int index)
{
    delete takeTopLevelItem(index);
}

} // namespace vcl
