#include "platform/vcl/Form.h"

#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/Menus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QTimer>

namespace vcl {

// Keys and focus as the screens expect them, for every widget of every form: menu shortcuts first,
// then Enter and Esc for default and cancel buttons, then the form's key preview, then the control's
// own handlers; exit before enter, with an exit that raises keeping the focus.
class InputFilter : public QObject
{
public:
    static void Install()
    {
        // The filter goes with this code: a library that holds the screens may be unloaded while
        // the application lives on, and the application must not call into code that is gone.
        struct Holder
        {
            QPointer<InputFilter> filter;
            ~Holder()
            {
                if (filter && QCoreApplication::instance()) delete filter.data();
            }
        };
        static Holder holder;
        if (!holder.filter && QCoreApplication::instance()) {
            holder.filter = new InputFilter(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(holder.filter);
        }
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (o->isWidgetType()) FocusIn(static_cast<QWidget*>(o), static_cast<QFocusEvent*>(e)->reason());
            return false;
        case QEvent::KeyPress:
            return o->isWidgetType() && !resending_ &&
                   KeyPress(static_cast<QWidget*>(o), static_cast<QKeyEvent*>(e));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            return SwallowMouse(o, e->type());
        default:
            return false;
        }
    }

private:
    explicit InputFilter(QObject* parent) : QObject(parent) {}

    // The widget that stands for a focused widget in its form: its control, or the widget itself when
    // it is no control of ours.
    static QWidget* ControlWidget(QWidget* w, TForm* f)
    {
        TControl* c = ControlOf(w);
        return !c || c == f ? w : c->Widget();
    }

    void FocusIn(QWidget* w, Qt::FocusReason reason)
    {
        TForm* f = FormOf(w);
        if (!f || w == f) return;
        QWidget* cw = ControlWidget(w, f);
        if (cw == f->activeControl_) return;
        QPointer<QWidget> old = f->activeControl_.data();
        // While the exit handler runs the form already names the control that takes the focus.
        f->activeControl_ = cw;
        if (old) {
            TControl* oc = ControlOf(old);
            bool ok = !oc || oc == f || Guard(old, [oc] { oc->DoExit(); });
            if (!ok) {
                f->activeControl_ = old.data();
                if (old && old->window() == f && vcl::CanFocus(old)) {
                    TControl* c = ControlOf(old);
                    SetFocusBeingRestored(true);
                    (c && c != f ? c->FocusTarget() : old.data())->setFocus(Qt::OtherFocusReason);
                    SetFocusBeingRestored(false);
                }
                if (reason == Qt::MouseFocusReason) swallow_ = w;
                return;
            }
        }
        if (TControl* nc = ControlOf(cw); nc && nc != f && f->activeControl_ == cw)
            Guard(cw, [nc] { nc->DoEnter(); });
    }

    bool SwallowMouse(QObject* o, QEvent::Type type)
    {
        if (!swallow_ || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (w != swallow_ && !swallow_->isAncestorOf(w)) return false;
        if (type == QEvent::MouseButtonRelease) swallow_ = nullptr;
        return true;
    }

    // The page control around the focused widget, else the window's first shown one.
    static TPageControl* PageControlFor(QWidget* w, TForm* f)
    {
        for (QWidget* p = w; p && p != f; p = p->parentWidget())
            if (auto* pc = qobject_cast<TPageControl*>(p); pc && pc->isVisible()) return pc;
        for (TPageControl* pc : f->findChildren<TPageControl*>())
            if (pc->isVisible() && pc->isEnabled() && FormOf(pc) == f) return pc;
        return nullptr;
    }

    static bool DispatchShortCut(QWidget* w, TForm* f, TShortCut sc)
    {
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (TControl* c = dynamic_cast<TControl*>(p))
                if (TPopupMenu* m = c->PopupMenu())
                    if (TMenuItem* item = m->FindShortCut(sc)) {
                        Guard(item, [item] { item->Click(); });
                        return true;
                    }
            if (p == f) break;
        }
        return false;
    }

    static TButton* DialogButton(TForm* f, QWidget* w, bool cancel)
    {
        if (!cancel)
            if (auto* b = dynamic_cast<TButton*>(ControlOf(w))) return b;
        for (TComponent* c : f->ComponentList())
            if (auto* b = dynamic_cast<TButton*>(c))
                if ((cancel ? b->Cancel : b->Default) && b->CanFocus() && b->isEnabled()) return b;
        return nullptr;
    }

    bool KeyPress(QWidget* w, QKeyEvent* e)
    {
        TForm* f = FormOf(w);
        if (!f) return false;
        int key = e->key();
        if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
            key == 0 || key == Qt::Key_unknown)
            return false;
        Qt::KeyboardModifiers mods =
            e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        QPointer<QWidget> target = w;
        TControl* c = ControlOf(w);
        if (c == f) c = nullptr;

        if (DispatchShortCut(w, f, ShortCut(key, mods))) return true;

        bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (mods == Qt::NoModifier && (enter || key == Qt::Key_Escape) && !(enter && c && c->WantsReturn())) {
            if (TButton* b = DialogButton(f, w, key == Qt::Key_Escape)) {
                Guard(b, [b] { b->Click(); });
                return true;
            }
        }

        bool formKeys = f->KeyPreview || w == f;
        int k = key;
        if (formKeys && f->OnKeyDown) {
            Guard(f, [&] { f->OnKeyDown(f, k, mods); });
            if (k == 0 || !target) return true;
        }
        if (c && c->OnKeyDown) {
            Guard(w, [&] { c->OnKeyDown(c->Self(), k, mods); });
            if (k == 0 || !target) return true;
        }
        if (c) {
            bool consumed = false;
            Guard(w, [&] { consumed = c->KeyDown(k, mods); });
            if (consumed || !target) return true;
        }
        // Ctrl+Tab and Ctrl+PgDn show the next page of the page control the focus is in (else of the
        // window's first one), Ctrl+Shift+Tab and Ctrl+PgUp the one before.
        if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
            const bool tab = k == Qt::Key_Tab || k == Qt::Key_Backtab;
            const bool page = mods == Qt::ControlModifier && (k == Qt::Key_PageDown || k == Qt::Key_PageUp);
            if (tab || page) {
                const bool forward =
                    tab ? (k == Qt::Key_Tab && mods == Qt::ControlModifier) : k == Qt::Key_PageDown;
                if (TPageControl* pc = PageControlFor(w, f); pc && pc->SelectNextPage(forward)) return true;
            }
        }
        // Alt+F4 closes any window, as the window manager does for the framed ones; a window without
        // a frame may get no such help from it.
        if (k == Qt::Key_F4 && mods == Qt::AltModifier && f->BorderStyle == bsNone) {
            Guard(f, [f] { f->Close(); });
            return true;
        }

        // Tab and Delete are keys only (keyboards send Delete with the character 127), never typed
        // characters for the handlers.
        QString text = e->text();
        if (text.size() != 1 || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete ||
            text[0].unicode() == 127)
            return false;
        // Alt with a character is an accelerator: one that no control took is nothing, never a
        // character typed into the focused box (Ctrl+Alt is some keyboards' AltGr, which types).
        if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) return true;
        QChar ch = text[0];
        // Ctrl with a letter is the control character (Ctrl+V 0x16), as the classic keyboard gives it,
        // whatever text the window system sent along.
        if (mods == Qt::ControlModifier && ch.unicode() < 128 && ch.isLetter())
            ch = QChar(ch.toUpper().unicode() - 'A' + 1);
        const QChar typed = ch;
        if ((e->modifiers() & Qt::KeypadModifier) && (key == Qt::Key_Period || key == Qt::Key_Comma) && c &&
            c->ReadsNumbers())
            ch = QLatin1Char(',');
        if (formKeys && f->OnKeyPress) {
            Guard(f, [&] { f->OnKeyPress(f, ch); });
            if (ch.isNull() || !target) return true;
        }
        if (c && c->OnKeyPress) {
            Guard(w, [&] { c->OnKeyPress(c->Self(), ch); });
            if (ch.isNull() || !target) return true;
        }
        if (c) {
            bool consumed = false;
            Guard(w, [&] { consumed = c->KeyPress(ch); });
            if (consumed || ch.isNull() || !target) return true;
        }
        if (ch != typed) {
            // A handler replaced the character: the control receives the new one instead.
            QKeyEvent replaced(QEvent::KeyPress, ch.isLetter() ? int(ch.toUpper().unicode()) : key,
                               e->modifiers(), QString(ch));
            resending_ = true;
            QCoreApplication::sendEvent(target, &replaced);
            resending_ = false;
            return true;
        }
        return false;
    }

    QPointer<QWidget> swallow_;
    bool resending_ = false;
};

TForm* FormOf(const QWidget* w)
{
    return w ? dynamic_cast<TForm*>(w->window()) : nullptr;
}

namespace {
QWidget* ownerWidget(TComponent* owner)
{
    return owner ? qobject_cast<QWidget*>(owner->Self()) : nullptr;
}

// The destruction handler can only run while the whole object exists, that is from Free(): an
// object destroyed otherwise says that its handler was lost.
void WarnUnlessFreed(bool freed, const TNotifyEvent& onDestroy, const char* kind, const QObject* o)
{
    if (!freed && onDestroy)
        qWarning("vcl: %s %s destroyed without Free(): its OnDestroy did not run", kind,
                 qPrintable(o->objectName()));
}
} // namespace

TForm::TForm(TComponent* owner) : QWidget(ownerWidget(owner), Qt::Window)
{
    InitComponent(this, owner, QString());
    Screen->forms_.append(this);
    NoteExitOrder();
    InputFilter::Install();
    ApplyScreenDefaults();
    // The window was made before the first form set the application's font; its children inherit it.
    setFont(DefaultFont());
}

TForm::~TForm()
{
    WarnUnlessFreed(Destroying(), OnDestroy, "form", this);
    // Nothing reaches the form through its instance variable once it is going.
    if (instanceReset_) instanceReset_();
    // The owned components go while the form is still whole.
    MarkDestroying();
    DestroyComponents();
    Screen->forms_.removeOne(this);
    Screen->modal_.removeOne(this);
    if (Screen->activeForm_ == this) Screen->activeForm_ = nullptr;
    if (modalLoop_) modalLoop_->exit();
}

void TForm::UniqueFormName()
{
    QString base = Name();
    if (base.isEmpty()) {
        base = ClassName();
        if (base.size() > 1 && base[0] == QLatin1Char('T')) base = base.mid(1);
    }
    auto taken = [this](const QString& n) {
        TForm* other = Screen->FindForm(n);
        return other && other != this;
    };
    QString name = base;
    for (int i = 1; taken(name); ++i)
        name = base + QLatin1Char('_') + QString::number(i);
    SetName(name);
}

void TForm::AfterConstruction()
{
    if (created_) return;
    created_ = true;
    UniqueFormName();
    // A failing creation handler is reported and the form is still created.
    if (OnCreate) Guard(this, [this] { OnCreate(this); });
}

void TForm::BeforeDestruction()
{
    if (modal_) EndModal(mrCancel);
    if (OnDestroy) GuardAlways(this, [this] { OnDestroy(this); });
}

void TForm::ApplyWindowLook()
{
    Qt::WindowFlags fl = Qt::Window;
    if (BorderStyle == bsNone) {
        fl |= Qt::FramelessWindowHint;
    } else {
        fl |= Qt::WindowTitleHint;
        if (BorderIcons & biSystemMenu) fl |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (BorderStyle != bsDialog && BorderStyle != bsToolWindow) {
            if (BorderIcons & biMinimize) fl |= Qt::WindowMinimizeButtonHint;
            if ((BorderIcons & biMaximize) && BorderStyle == bsSizeable) fl |= Qt::WindowMaximizeButtonHint;
        }
        if (BorderStyle == bsToolWindow) fl |= Qt::Tool;
    }
    if (windowFlags() != fl) setWindowFlags(fl);
    // The size the form opens with is the one its layout allows, before it is centred on it.
    if (layout()) layout()->activate();
    if (BorderStyle != bsSizeable) setFixedSize(size().expandedTo(sizeHint()));
    QWidget* anchor = nullptr;
    if (Position == poOwnerFormCenter) anchor = ownerWidget(Owner());
    if (Position == poScreenCenter || Position == poMainFormCenter || anchor) {
        QRect area = anchor ? anchor->frameGeometry() : screen() ? screen()->availableGeometry() : QRect();
        if (area.isValid()) {
            if (BorderStyle == bsSizeable) resize(size().expandedTo(minimumSizeHint()));
            const QSize s = size();
            move(area.center() - QPoint(s.width() / 2, s.height() / 2));
        }
    }
}

void TForm::Show()
{
    AfterConstruction();
    if (!shownOnce_) {
        shownOnce_ = true;
        ApplyWindowLook();
    }
    QWidget::show();
    if (isHidden()) return; // the show handler hid it again
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
    activateWindow();
    // A window hidden while it had the focus stays the window system's focus window when nothing else
    // took the focus (always so offscreen): asking for the focus again then changes nothing there,
    // and the application would never learn that the window is active again, leaving the keyboard
    // nowhere.
    if (QGuiApplication::focusWindow() == windowHandle() && QApplication::activeWindow() != this) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(this);
        QT_WARNING_POP
    }
    Activated();
}

void TForm::Hide()
{
    if (modal_ && modalLoop_) {
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        modalLoop_->exit();
    }
    QWidget::hide();
    if (Screen->activeForm_ == this) Screen->activeForm_ = nullptr;
}

void TForm::Activated()
{
    if (Screen->activeForm_ == this || !isVisible()) return;
    TForm* previous = Screen->activeForm_;
    Screen->activeForm_ = this;
    if (previous && previous->OnDeactivate) Guard(previous, [previous] { previous->OnDeactivate(previous); });
    if (OnActivate) Guard(this, [this] { OnActivate(this); });
}

bool TForm::Active() const
{
    return Screen->activeForm_ == this;
}

TWindowState TForm::WindowState() const
{
    if (isMinimized()) return wsMinimized;
    if (isMaximized()) return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState s)
{
    Qt::WindowStates st = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (s == wsMinimized) st |= Qt::WindowMinimized;
    if (s == wsMaximized) st |= Qt::WindowMaximized;
    setWindowState(st);
}

TModalResult TForm::ShowModal()
{
    AfterConstruction();
    if (isVisible())
        throw EInvalidOperation(QStringLiteral("Não é possível tornar modal uma janela visível"));
    modalResult_ = mrNone;
    modal_ = true;
    freeAfterModal_ = false;
    Screen->modal_.append(this);
    QPointer<TForm> self = this;
    // The window that had the keyboard gets it back when this one goes, as the window system does
    // not always hand it back by itself (never offscreen). A modal form below this one is the only
    // window the keyboard may go to then, whichever window was active as this one was shown (the
    // form below may not have become active yet).
    QPointer<QWidget> before = QApplication::activeWindow();
    setWindowModality(Qt::ApplicationModal);
    auto finish = [&] {
        if (!self) return;
        modal_ = false;
        Screen->modal_.removeOne(this);
        if (TForm* below = Screen->ModalForm(); below && below->modalResult_ != mrNone)
            below->SetModalResult(below->modalResult_);
        QWidget::hide();
        setWindowModality(Qt::NonModal);
        if (Screen->activeForm_ == this) Screen->activeForm_ = nullptr;
        if (TForm* below = Screen->ModalForm(); below && below->isVisible()) before = below;
        if (before && before != this && before->isVisible()) {
            before->activateWindow();
            // at once, as the screens go on typing into it when the modal call returns
            if (QApplication::activeWindow() != before) {
                QT_WARNING_PUSH
                QT_WARNING_DISABLE_DEPRECATED
                QApplication::setActiveWindow(before);
                QT_WARNING_POP
            }
        }
    };
    try {
        Show();
        if (self && modal_) Dialogs().RunModal(*this);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (!self) return mrCancel;
    TModalResult r = modalResult_;
    if (freeAfterModal_) Release();
    return r;
}

void TForm::RunModalLoop()
{
    if (!modal_ || modalLoop_) return;
    QPointer<TForm> self = this;
    QEventLoop loop;
    modalLoop_ = &loop;
    // A result set while the form was being shown is looked at first.
    if (modalResult_ != mrNone) {
        checkPending_ = true;
        QTimer::singleShot(0, this, [this] { CheckModal(); });
    }
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    if (self) modalLoop_ = nullptr;
}

void TForm::SetModalResult(TModalResult r)
{
    modalResult_ = r;
    if (modal_ && r != mrNone && !checkPending_) {
        checkPending_ = true;
        QTimer::singleShot(0, this, [this] { CheckModal(); });
    }
}

void TForm::CheckModal()
{
    checkPending_ = false;
    if (!modal_ || modalResult_ == mrNone) return;
    // A form shown modally over this one keeps it open until it is gone; the result is looked at
    // again then.
    if (Screen->ModalForm() != this) return;
    bool closed = false;
    if (!Guard(this, [&] { closed = CloseModal(); })) closed = false;
    if (!closed) {
        modalResult_ = mrNone;
        return;
    }
    if (modalLoop_) modalLoop_->exit();
}

bool TForm::CloseModal()
{
    if (!CloseQuery()) return false;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return false;
    if (action == caFree) freeAfterModal_ = true;
    return true;
}

void TForm::EndModal(TModalResult r)
{
    if (!modal_) return;
    modalResult_ = r == mrNone ? mrCancel : r;
    if (modalLoop_) modalLoop_->exit();
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close()
{
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    switch (action) {
    case caNone:
        return;
    case caHide:
        Hide();
        return;
    case caMinimize:
        SetWindowState(wsMinimized);
        return;
    case caFree:
        Hide();
        Release();
        return;
    }
}

void TForm::Release()
{
    QMetaObject::invokeMethod(
        this, [this] { Free(); }, Qt::QueuedConnection);
}

void TForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // what its first showing made of Qt's (fonts, accessibility) goes before the ending counts
    if (!exitNoted_) {
        exitNoted_ = true;
        NoteExitOrder();
    }
    if (!e->spontaneous() && OnShow) Guard(this, [this] { OnShow(this); });
}

void TForm::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (!e->spontaneous() && OnHide) Guard(this, [this] { OnHide(this); });
}

void TForm::closeEvent(QCloseEvent* e)
{
    // The close protocol decides; Qt must not hide the window on its own.
    e->ignore();
    Guard(this, [this] { Close(); });
}

bool TForm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) Activated();
    return QWidget::event(e);
}

void TForm::SetActiveControl(QWidget* control)
{
    if (control && (FormOf(control) != this || control == this || !vcl::CanFocus(control)))
        throw EInvalidOperation(QStringLiteral("Não é possível focar uma janela desabilitada ou invisível"));
    TControl* nc = ControlOf(control);
    if (nc == this) nc = nullptr;
    if (nc) control = nc->Widget();
    QWidget* target = nc ? nc->FocusTarget() : control;
    if (control == activeControl_) {
        if (target && !target->hasFocus()) target->setFocus(Qt::OtherFocusReason);
        return;
    }
    QPointer<QWidget> old = activeControl_.data();
    activeControl_ = control;
    if (old) {
        TControl* oc = ControlOf(old);
        if (oc && oc != this) {
            try {
                oc->DoExit();
            } catch (...) {
                activeControl_ = old.data();
                throw;
            }
        }
    }
    if (activeControl_ != control) return; // the exit handler moved the focus itself
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
    if (nc) nc->DoEnter();
}

QWidget* TForm::FindNextControl(QWidget* current, bool goForward, bool checkTabStop) const
{
    const QWidget* start = current ? current : this;
    TControl* cc = ControlOf(current);
    QWidget* w = const_cast<QWidget*>(start);
    for (int guard = 0; guard < 10000; ++guard) {
        w = goForward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start) return nullptr;
        if (w->window() != this || w == this) continue;
        if (w->focusProxy()) continue;
        if (current && cc && cc != this && ControlOf(w) == cc) continue;
        Qt::FocusPolicy p = w->focusPolicy();
        if (checkTabStop ? !(p & Qt::TabFocus) : p == Qt::NoFocus) continue;
        if (!w->isEnabled() || !w->isVisibleTo(const_cast<TForm*>(this)) || !vcl::CanFocus(w)) continue;
        TControl* c = ControlOf(w);
        return c && c != this ? c->Widget() : w;
    }
    return nullptr;
}

void TForm::SelectNext(QWidget* current, bool goForward, bool checkTabStop)
{
    if (QWidget* next = FindNextControl(current, goForward, checkTabStop)) SetActiveControl(next);
}

void TForm::EnterAsTab(QChar& key, bool memoKeepsEnter)
{
    if (key != QLatin1Char('\r')) return;
    TControl* c = ControlOf(ActiveControl());
    if (c == this) c = nullptr;
    // A memo keeps its Enter first: a grid's memo cell too, before the grid moves on.
    if (memoKeepsEnter && c && c->WantsReturn()) return;
    if (c && c->EnterWithin()) {
        key = QChar();
        return;
    }
    key = QChar();
    SelectNext(ActiveControl(), true, true);
}

TDataModule::TDataModule(TComponent* owner) : QObject(owner ? owner->Self() : nullptr)
{
    InitComponent(this, owner, QString());
    Screen->dataModules_.append(this);
    NoteExitOrder();
}

TDataModule::~TDataModule()
{
    WarnUnlessFreed(Destroying(), OnDestroy, "data module", this);
    MarkDestroying();
    DestroyComponents();
    Screen->dataModules_.removeOne(this);
}

void TDataModule::AfterConstruction()
{
    if (created_) return;
    created_ = true;
    if (Name().isEmpty()) {
        QString n = ClassName();
        SetName(n.size() > 1 && n[0] == QLatin1Char('T') ? n.mid(1) : n);
    }
    if (OnCreate) Guard(this, [this] { OnCreate(this); });
}

void TDataModule::BeforeDestruction()
{
    if (OnDestroy) GuardAlways(this, [this] { OnDestroy(this); });
}

} // namespace vcl
