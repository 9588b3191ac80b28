#pragma once
// The list view in report style: captioned columns, one line per item (its caption in the first
// column and its sub-items in the others), one selected line.

#include "platform/vcl/Edits.h"

#include <QTreeWidget>

namespace vcl {

enum TViewStyle
{
    vsIcon,
    vsSmallIcon,
    vsList,
    vsReport
};

class TListView : public QTreeWidget, public TControl
{
    Q_OBJECT
public:
    TListView(QWidget* parent, const QString& name);

    TViewStyle ViewStyle = vsReport;
    // An auto-sized column takes the room the others leave.
    void AddColumn(const QString& caption, int width, TAlignment alignment = taLeftJustify,
                   bool autoSize = false);
    int ColumnCount() const { return columnCount(); }
    QString ColumnCaption(int column) const;

    // Adds a line; returns its index.
    int AddItem(const QString& caption, const QStringList& subItems = {});
    int Count() const { return topLevelItemCount(); }
    QString Caption(int index) const;
    QStringList SubItems(int index) const;
    // The selected line, -1 when none is.
    int ItemIndex() const;
    void SetItemIndex(int index);
    void Delete(int index);
    void Clear() { clear(); }

private:
    QList<TAlignment> alinhamentos_;
};

} // namespace vcl
