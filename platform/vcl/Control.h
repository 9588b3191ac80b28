#pragma once
// What every control shares, beside its Qt widget: the events as assignable handlers (a handler can
// be taken away and put back, as the screens do), the caption and hint, tab stop, colours, the
// context menu, and focus with the Delphi meaning of enter and exit: an exit handler that raises
// keeps the focus where it was.

#include "platform/vcl/Component.h"
#include "platform/vcl/Types.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vcl {

class TForm;
class TPopupMenu;

// Key is a Qt::Key; a handler that sets it to 0 consumes the key.
using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
// Key is the character typed ('\r' Enter, '\x1b' Esc, '\b' Backspace); 0 consumes it, another
// character replaces it.
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;

class TControl : public TComponent
{
public:
    QWidget* Widget() const { return static_cast<QWidget*>(Self()); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

    // Runs the click as the control's own click does: handlers run even on a disabled control, and
    // exceptions reach the caller.
    virtual void Click();

    // The control's own flag, whatever its parents say (Qt's isEnabled() answers for the chain).
    bool Enabled() const;
    void SetEnabled(bool e) { Widget()->setEnabled(e); }
    bool Visible() const { return !Widget()->isHidden(); }
    void SetVisible(bool v) { Widget()->setVisible(v); }
    bool Showing() const { return Widget()->isVisible(); }

    QString Hint() const override { return hint_; }
    void SetHint(const QString& hint) override;
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);

    bool TabStop() const;
    void SetTabStop(bool tabStop);

    QColor Color() const;
    void SetColor(const QColor& c);
    QColor FontColor() const;
    void SetFontColor(const QColor& c);
    void SetFontBold(bool bold);

    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* menu);

    // The form the control sits on.
    TForm* ParentForm() const;
    // Visible and enabled up to its form, and able to take the focus.
    bool CanFocus() const;
    bool Focused() const;
    // Makes the control its form's active control: the previous one's exit handler runs first and
    // may raise, which leaves the focus where it was and reaches the caller.
    void SetFocus();

    // The widget that takes the keyboard when the control is focused.
    virtual QWidget* FocusTarget() const { return Widget(); }
    // True when Enter belongs to the control (a memo), so that it is no dialog key.
    virtual bool WantsReturn() const { return false; }
    // Enter moves within the control (a grid to its next column); true when it did.
    virtual bool EnterWithin() { return false; }
    // A box that reads numbers takes the keypad's decimal key as the decimal comma, whatever
    // character the keyboard layout gives that key.
    virtual bool ReadsNumbers() const { return false; }

    // Enter and exit as the form runs them: the control's own work, then the handler.
    virtual void DoEnter();
    virtual void DoExit();
    // Keys the control itself acts on after the handlers; true consumes the key.
    virtual bool KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual bool KeyPress(QChar& key);
    // A control was created with this one as its parent widget (toolbars line them up).
    virtual void ChildCreated(QWidget*) {}

protected:
    // Concrete controls call this from their constructor. The owner is the form (or frame) that the
    // parent widget belongs to.
    void InitControl(QWidget* self, const QString& name);
    QPalette::ColorRole BackgroundRole() const;

private:
    QString hint_;
    bool showHint_ = true;
    QPointer<QObject> popupMenu_;
};

// True while the focus goes back to a control whose exit was refused: for the control the focus
// never left, so it keeps its cursor and selection.
bool FocusBeingRestored();
void SetFocusBeingRestored(bool restoring);

// The control of a widget: the widget itself or the nearest control it is part of.
TControl* ControlOf(const QWidget* w);
// Delphi's CanFocus for any widget.
bool CanFocus(const QWidget* w);

} // namespace vcl
