#pragma once
// Panels, bevels, images, radio groups, and the two page containers: the page control with its tabs
// (a tab can be hidden and shown again at run time) and the notebook, whose pages have no tabs.

#include "platform/vcl/Edits.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

class QGridLayout;

namespace vcl {

enum TPanelBevel
{
    bvNone,
    bvLowered,
    bvRaised,
    bvSpace
};

// A container that shows its caption in the middle, as the classic panel does.
class TPanel : public QFrame, public TControl
{
    Q_OBJECT
public:
    TPanel(QWidget* parent, const QString& name, const QString& caption = QString());

    QString Caption() const override { return caption_; }
    void SetCaption(const QString& c) override;
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel b);
    void SetAlignment(TAlignment a);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString caption_;
    TPanelBevel bevelOuter_ = bvRaised;
    Qt::Alignment alignment_ = Qt::AlignCenter;
};

enum TBevelShape
{
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine,
    bsSpacer
};
enum TBevelStyle
{
    bsLowered,
    bsRaised
};

class TBevel : public QWidget, public TControl
{
    Q_OBJECT
public:
    TBevel(QWidget* parent, const QString& name, TBevelShape shape = bsBox);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape s);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle s);

protected:
    void paintEvent(QPaintEvent* e) override;
    QSize sizeHint() const override;

private:
    TBevelShape shape_;
    TBevelStyle style_ = bsLowered;
};

class TImage : public QLabel, public TControl
{
    Q_OBJECT
public:
    TImage(QWidget* parent, const QString& name);

    QPixmap Picture() const { return picture_; }
    void SetPicture(const QPixmap& p);
    bool LoadFromFile(const QString& path);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool s);
    bool Center = true;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void UpdatePixmap();
    QPixmap picture_;
    bool stretch_ = false;
};

// Mutually exclusive choices in a group box. Setting ItemIndex from code runs OnClick, as the
// classic radio group does.
class TRadioGroup : public QGroupBox, public TControl
{
    Q_OBJECT
public:
    TRadioGroup(QWidget* parent, const QString& name, const QString& caption = QString());

    QString Caption() const override { return title(); }
    void SetCaption(const QString& c) override { setTitle(c); }
    QStringList Items() const { return items_; }
    void SetItems(const QStringList& items);
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int c);
    QAbstractButton* Buttons(int index) const;
    QWidget* FocusTarget() const override;

protected:
    virtual void Changed();
    // The user's clicks no longer change the choice.
    void SetButtonsReadOnly(bool readOnly);
    bool buttonsReadOnly_ = false;

private:
    void Rebuild();
    void Check(int index);

    QStringList items_;
    int itemIndex_ = -1;
    int columns_ = 1;
    QButtonGroup* group_;
    QGridLayout* layout_;
};

class TAdrockRadioGroup : public TRadioGroup
{
    Q_OBJECT
public:
    TAdrockRadioGroup(QWidget* parent, const QString& name, const QString& caption = QString());
};

// The grid library's radio group: each item has a caption and a value.
class TcxRadioGroup : public TRadioGroup
{
    Q_OBJECT
public:
    TcxRadioGroup(QWidget* parent, const QString& name, const QString& caption = QString());

    TcxEditProperties Properties;
    void AddItem(const QString& caption, const QVariant& value);
    void ClearItems();
    // The chosen item's value; null when none is chosen.
    QVariant EditValue() const;
    // Chooses the item with that value, or none.
    void SetEditValue(const QVariant& v);

protected:
    void Changed() override;

private:
    QList<QVariant> values_;
};

// A page of a page control; its caption is the tab's.
class TTabSheet : public QWidget, public TControl
{
    Q_OBJECT
public:
    TTabSheet(QWidget* pageControl, const QString& name, const QString& caption = QString());

    QString Caption() const override { return caption_; }
    void SetCaption(const QString& c) override;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool v);
    int PageIndex() const;
    class TPageControl* PageControl() const;

private:
    QString caption_;
    bool tabVisible_ = true;
};

using TTabChangingEvent = std::function<void(QObject* Sender, bool& AllowChange)>;

class TPageControl : public QTabWidget, public TControl
{
    Q_OBJECT
public:
    TPageControl(QWidget* parent, const QString& name);

    // Only when the user changes the tab, as with the classic control.
    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

    int PageCount() const { return count(); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index);
    void ChildCreated(QWidget* child) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The next (or previous) visible and enabled page, wrapping, as the user's change: the changing
    // handler may refuse it, the change handler runs, and a focus on the page left moves to the
    // first control of the page shown. False when no other page can be shown.
    bool SelectNextPage(bool forward);

private:
    friend class TTabSheet;
    void SetTabVisibleOf(TTabSheet* sheet, bool v);
    bool settingPage_ = false;
};

class TPage : public QWidget, public TControl
{
    Q_OBJECT
public:
    TPage(QWidget* notebook, const QString& name, const QString& caption = QString());
    QString Caption() const override { return caption_; }
    void SetCaption(const QString& c) override { caption_ = c; }

private:
    QString caption_;
};

// Pages without tabs; the screen turns them with PageIndex or by a page's caption.
class TNotebook : public QStackedWidget, public TControl
{
    Q_OBJECT
public:
    TNotebook(QWidget* parent, const QString& name);

    TNotifyEvent OnPageChanged;
    int PageCount() const { return count(); }
    TPage* Pages(int index) const;
    int PageIndex() const { return currentIndex(); }
    void SetPageIndex(int index);
    QString ActivePage() const;
    void SetActivePage(const QString& caption);
    void ChildCreated(QWidget* child) override;
};

} // namespace vcl
