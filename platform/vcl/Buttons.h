#pragma once
// Buttons: speed buttons (flat, never focused, so the edit being typed in keeps the focus), push
// buttons with their modal result and default and cancel roles, bitmap buttons with their kinds, and
// the toolbar with its buttons and dividers. Click() runs the handler whatever the enabled state;
// a user's click, Space or accelerator comes through the guard.

#include "platform/vcl/Control.h"

#include <QPushButton>
#include <QToolButton>

class QHBoxLayout;

namespace vcl {

class TImageList;

class TSpeedButton : public QToolButton, public TControl
{
    Q_OBJECT
public:
    TSpeedButton(QWidget* parent, const QString& name, const QString& caption = QString());

    QString Caption() const override { return text(); }
    void SetCaption(const QString& c) override { setText(c); }
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool f) { setAutoRaise(f); }
    void SetGlyph(const QIcon& glyph) { setIcon(glyph); }
    // Buttons of one group index act as one set of radio buttons; AllowAllUp lets the set be all up.
    int GroupIndex = 0;
    bool AllowAllUp = false;
    bool Down() const { return isChecked(); }
    void SetDown(bool d);

protected:
    bool event(QEvent* e) override;
};

class TButton : public QPushButton, public TControl
{
    Q_OBJECT
public:
    TButton(QWidget* parent, const QString& name, const QString& caption = QString());

    QString Caption() const override { return text(); }
    void SetCaption(const QString& c) override { setText(c); }
    // Clicking sets the form's modal result before the handler runs; the handler may set it back.
    TModalResult ModalResult = mrNone;
    // Enter clicks the default button unless the focus is on another button; Esc the cancel button.
    bool Default = false;
    bool Cancel = false;
    void Click() override;

protected:
    bool event(QEvent* e) override;
};

enum TBitBtnKind
{
    bkCustom,
    bkOK,
    bkCancel,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll,
    bkHelp
};

class TBitBtn : public TButton
{
    Q_OBJECT
public:
    TBitBtn(QWidget* parent, const QString& name, const QString& caption = QString());

    TBitBtnKind Kind() const { return kind_; }
    // A kind brings its caption, modal result and role; bkClose closes the form when clicked.
    void SetKind(TBitBtnKind k);
    void SetGlyph(const QIcon& glyph) { setIcon(glyph); }
    void Click() override;

private:
    TBitBtnKind kind_ = bkCustom;
};

enum TToolButtonStyle
{
    tbsButton,
    tbsCheck,
    tbsDropDown,
    tbsSeparator,
    tbsDivider
};

class TToolButton : public QToolButton, public TControl
{
    Q_OBJECT
public:
    TToolButton(QWidget* parent, const QString& name, TToolButtonStyle style = tbsButton);

    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle s);
    QString Caption() const override { return text(); }
    void SetCaption(const QString& c) override { setText(c); }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int i);

protected:
    void paintEvent(QPaintEvent* e) override;
    QSize sizeHint() const override;

private:
    TToolButtonStyle style_;
    int imageIndex_ = -1;
};

// A row of buttons: the buttons created on it line up in creation order.
class TToolBar : public QWidget, public TControl
{
    Q_OBJECT
public:
    TToolBar(QWidget* parent, const QString& name);

    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    bool ShowCaptions = true;
    void ChildCreated(QWidget* child) override;

private:
    QHBoxLayout* layout_;
    TImageList* images_ = nullptr;
};

} // namespace vcl
