#pragma once
// The grid of repeated panels and the data navigator.
//
// `TDBCtrlGrid` shows RowCount rows of its data source's dataset, one panel each. The data-aware
// controls created on Panel() are the live ones: they sit on the current row's panel; every other
// panel shows what those controls would show for its row, drawn in their places. A click on a panel
// makes its row current (and focuses the control under the mouse); a scroll bar and the wheel move
// through the rows; the current row stays in sight.
//
// `TDBNavigator` offers the buttons of VisibleButtons over its data source's dataset, each enabled
// when its action can be taken; deleting asks "Excluir registro?" unless ConfirmDelete is off.

#include "platform/db/DataSource.h"
#include "platform/vcl/Control.h"

#include <QFrame>
#include <QPointer>

#include <vector>

class QScrollBar;
class QToolButton;

namespace vcl {

class TDBCtrlGridPanel;

class TDBCtrlGrid : public QFrame, public TControl
{
    Q_OBJECT
public:
    TDBCtrlGrid(QWidget* parent, const QString& name);
    ~TDBCtrlGrid() override;

    db::TDataSource* DataSource() const { return source_; }
    void SetDataSource(db::TDataSource* source);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int rows);
    int PanelHeight() const { return panelHeight_; }
    void SetPanelHeight(int height);
    // The live panel, where the row's controls are created and laid out.
    QWidget* Panel() const { return panel_; }
    // The dataset's row shown on the first panel.
    int TopRow() const { return top_; }
    // The rows there are to show (the one being inserted included).
    int ShownRowCount() const;
    // The panel (0-based among the visible ones) of the current row; -1 when it has none.
    int PanelIndex() const;
    // What a panel shows in a control's place: the text of the control's field for the row.
    QString TextAt(int row, const QWidget* control) const;
    // As a click on the panel of that dataset row.
    void ClickRow(int row);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    friend class TDBCtrlGridPanel;
    void Rebind();
    void Sync();
    void PlacePanels();

    QPointer<db::TDataSource> source_;
    QWidget* panel_;
    std::vector<TDBCtrlGridPanel*> slots_;
    QScrollBar* scroll_;
    int rowCount_ = 3;
    int panelHeight_ = 30;
    int top_ = 0;
    bool syncing_ = false;
    QMetaObject::Connection c1_, c2_, c3_, c4_;
};

enum TNavigateBtn
{
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};

class TDBNavigator : public QWidget, public TControl
{
    Q_OBJECT
public:
    TDBNavigator(QWidget* parent, const QString& name);
    ~TDBNavigator() override;

    db::TDataSource* DataSource() const { return source_; }
    void SetDataSource(db::TDataSource* source);
    // Bits 1 << TNavigateBtn.
    int VisibleButtons() const { return visible_; }
    void SetVisibleButtons(int buttons);
    bool ConfirmDelete = true;
    // The button of an action (hidden ones too).
    QToolButton* Button(TNavigateBtn b) const { return buttons_[b]; }
    // Runs the action as a click on its button does.
    void BtnClick(TNavigateBtn b);

private:
    void UpdateButtons();

    QPointer<db::TDataSource> source_;
    QToolButton* buttons_[nbRefresh + 1];
    int visible_ = 0x3ff;
    QMetaObject::Connection c1_, c2_, c3_;
};

} // namespace vcl
