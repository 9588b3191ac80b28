#include "platform/vcl/Control.h"

#include "platform/vcl/Form.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/Menus.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPalette>

namespace vcl {

void TControl::InitControl(QWidget* self, const QString& name)
{
    InitComponent(self, RootOwnerOf(self->parent()), name);
    if (auto* parent = dynamic_cast<TControl*>(self->parentWidget())) parent->ChildCreated(self);
}

void TControl::Click()
{
    if (OnClick) Act(Self(), [this] { OnClick(Self()); });
}

bool TControl::Enabled() const
{
    return !Widget()->testAttribute(Qt::WA_ForceDisabled);
}

void TControl::SetHint(const QString& hint)
{
    hint_ = hint;
    // "short|long": the tip shows the short part
    QString shortHint = hint.section(QLatin1Char('|'), 0, 0);
    Widget()->setToolTip(showHint_ ? shortHint : QString());
}

void TControl::SetShowHint(bool show)
{
    showHint_ = show;
    SetHint(hint_);
}

bool TControl::TabStop() const
{
    return (FocusTarget()->focusPolicy() & Qt::TabFocus) != 0;
}

void TControl::SetTabStop(bool tabStop)
{
    QWidget* w = FocusTarget();
    if (w->focusPolicy() == Qt::NoFocus) return;
    w->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

QPalette::ColorRole TControl::BackgroundRole() const
{
    // Editors paint their text area with Base, containers with Window.
    if (qobject_cast<const QAbstractScrollArea*>(Widget()) || Widget()->inherits("QLineEdit") ||
        Widget()->inherits("QAbstractSpinBox") || Widget()->inherits("QComboBox"))
        return QPalette::Base;
    return QPalette::Window;
}

QColor TControl::Color() const
{
    return Widget()->palette().color(BackgroundRole());
}

void TControl::SetColor(const QColor& c)
{
    QWidget* w = Widget();
    QPalette p = w->palette();
    p.setColor(BackgroundRole(), c);
    w->setPalette(p);
    if (BackgroundRole() == QPalette::Window) w->setAutoFillBackground(true);
}

QColor TControl::FontColor() const
{
    return Widget()->palette().color(QPalette::WindowText);
}

void TControl::SetFontColor(const QColor& c)
{
    QWidget* w = Widget();
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

void TControl::SetFontBold(bool bold)
{
    QFont f = Widget()->font();
    f.setBold(bold);
    Widget()->setFont(f);
}

TPopupMenu* TControl::PopupMenu() const
{
    return static_cast<TPopupMenu*>(popupMenu_.data());
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    popupMenu_ = menu;
    QWidget* w = Widget();
    if (!menu) {
        w->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::disconnect(w, &QWidget::customContextMenuRequested, nullptr, nullptr);
    QObject::connect(w, &QWidget::customContextMenuRequested, w, [this, w](const QPoint& pos) {
        if (TPopupMenu* m = PopupMenu(); m && m->AutoPopup) m->Popup(w->mapToGlobal(pos));
    });
}

TForm* TControl::ParentForm() const
{
    return FormOf(Widget());
}

bool CanFocus(const QWidget* w)
{
    if (!w) return false;
    const QWidget* top = w->window();
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isHidden() && p != top) return false;
        if (p->testAttribute(Qt::WA_ForceDisabled)) return false;
        if (p == top) break;
    }
    if (w->focusPolicy() != Qt::NoFocus || w->focusProxy()) return true;
    if (const TControl* c = ControlOf(w); c && c->FocusTarget() != w) return CanFocus(c->FocusTarget());
    return false;
}

bool TControl::CanFocus() const
{
    return vcl::CanFocus(Widget());
}

bool TControl::Focused() const
{
    const QWidget* f = QApplication::focusWidget();
    return f && ControlOf(f) == this;
}

void TControl::SetFocus()
{
    if (TForm* f = ParentForm(); f && f != Widget()) {
        f->SetActiveControl(Widget());
        return;
    }
    FocusTarget()->setFocus(Qt::OtherFocusReason);
}

void TControl::DoEnter()
{
    if (OnEnter) OnEnter(Self());
}

void TControl::DoExit()
{
    if (OnExit) OnExit(Self());
}

bool TControl::KeyDown(int&, Qt::KeyboardModifiers)
{
    return false;
}

bool TControl::KeyPress(QChar&)
{
    return false;
}

namespace {
bool focusRestoring = false;
} // namespace

bool FocusBeingRestored()
{
    return focusRestoring;
}

void SetFocusBeingRestored(bool restoring)
{
    focusRestoring = restoring;
}

TControl* ControlOf(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* c = dynamic_cast<TControl*>(const_cast<QWidget*>(p))) return c;
        if (p->isWindow()) break;
    }
    return nullptr;
}

} // namespace vcl
