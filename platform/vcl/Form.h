#pragma once
// Forms: top-level windows with the life of a Delphi form. The creation handler runs once the
// screen's constructor has built the components (create forms with Create<T> or CreateForm), the
// destruction handler before the components are freed (free forms with Free or Release).
//
// ShowModal runs a modal loop until ModalResult is set and the close protocol (OnCloseQuery, then
// OnClose with its action) lets the form go; Close on a modal form sets mrCancel. Show is modeless.
// A form that is shown and hidden at once runs its show handler and stays a hidden holder.

#include "platform/vcl/Control.h"

#include <QPointer>

#include <functional>

class QEventLoop;

namespace vcl {

using TCloseEvent = std::function<void(QObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(QObject* Sender, bool& CanClose)>;

enum TPosition
{
    poDesigned,
    poScreenCenter,
    poOwnerFormCenter,
    poMainFormCenter
};
enum TFormBorderStyle
{
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow
};
enum TBorderIcon
{
    biSystemMenu = 1,
    biMinimize = 2,
    biMaximize = 4
};
enum TWindowState
{
    wsNormal,
    wsMinimized,
    wsMaximized
};

class TForm : public QWidget, public TControl
{
    Q_OBJECT
public:
    // The owner frees the form with itself; a form owned by another form stays above it.
    explicit TForm(TComponent* owner);
    ~TForm() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // With key preview the form's key handlers see every key before the focused control.
    bool KeyPreview = false;
    TPosition Position = poDesigned;
    TFormBorderStyle BorderStyle = bsSizeable;
    int BorderIcons = biSystemMenu | biMinimize | biMaximize;

    QString Caption() const override { return windowTitle(); }
    void SetCaption(const QString& c) override { setWindowTitle(c); }
    bool IsRootOwner() const override { return true; }

    void AfterConstruction() override;

    // What clears the process-wide variable that names the form, run when the form is destroyed.
    void SetInstanceReset(std::function<void()> reset) { instanceReset_ = std::move(reset); }

    // ---- showing ----
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    // On a modal form a result other than mrNone ends the modal loop once the close protocol agrees.
    void SetModalResult(TModalResult r);
    bool Modal() const { return modal_; }
    void Show();
    void Hide();
    // Runs the close protocol (on a modal form: sets mrCancel).
    void Close();
    // Frees the form once the event in progress is over.
    void Release();
    // OnCloseQuery's answer.
    bool CloseQuery();
    bool Active() const;
    TWindowState WindowState() const;
    void SetWindowState(TWindowState s);

    // ---- focus ----
    // The control that has, or gets when the form is activated, the keyboard; it stays set while
    // the form is inactive.
    QWidget* ActiveControl() const { return activeControl_; }
    // Runs the exit handler of the previous control (which may raise, leaving everything as it was)
    // and the enter handler of the new one. Null leaves no control active.
    void SetActiveControl(QWidget* control);
    void FocusControl(QWidget* control) { SetActiveControl(control); }
    // The next (or previous) control in tab order, wrapping; checkTabStop skips controls without tab stop.
    QWidget* FindNextControl(QWidget* current, bool goForward, bool checkTabStop) const;
    void SelectNext(QWidget* current, bool goForward, bool checkTabStop);
    // Enter in a form's key-press handler: a grid moves to its next column, a memo keeps the key
    // when memoKeepsEnter says so, anything else passes the focus to the next control. The key is
    // consumed when it moved something.
    void EnterAsTab(QChar& key, bool memoKeepsEnter);

    // Ends a modal loop at once, without the close protocol; for tests' leftovers.
    void EndModal(TModalResult r);
    // Runs the modal loop of a form already shown modally; the dialog service calls it.
    void RunModalLoop();

protected:
    void BeforeDestruction() override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    friend class InputFilter;
    void Activated();
    void CheckModal();
    bool CloseModal();
    void ApplyWindowLook();
    void UniqueFormName();

    QPointer<QWidget> activeControl_;
    std::function<void()> instanceReset_;
    QEventLoop* modalLoop_ = nullptr;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    bool exitNoted_ = false;
    bool created_ = false;
    bool shownOnce_ = false;
    bool checkPending_ = false;
    bool freeAfterModal_ = false;
};

// The form that a widget belongs to.
TForm* FormOf(const QWidget* w);

// A non-visual container of shared components.
class TDataModule : public QObject, public TComponent
{
    Q_OBJECT
public:
    explicit TDataModule(TComponent* owner);
    ~TDataModule() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

    bool IsRootOwner() const override { return true; }
    void AfterConstruction() override;

protected:
    void BeforeDestruction() override;

private:
    bool created_ = false;
};

} // namespace vcl
