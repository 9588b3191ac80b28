#include "platform/vcl/Buttons.h"

#include "platform/vcl/Form.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/ImgList.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyleOption>

namespace vcl {

namespace {

// The accelerator of a caption clicks the button as the classic controls do: at once, through the
// guard, and only while the button can be used.
bool acceleratorClick(QWidget* w, TControl* c, QEvent* e)
{
    if (e->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(e)->isAmbiguous()) return false;
    if (w->isEnabled() && w->isVisible()) Guard(w, [c] { c->Click(); });
    return true;
}

} // namespace

TSpeedButton::TSpeedButton(QWidget* parent, const QString& name, const QString& caption) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setText(caption);
    InitControl(this, name);
    connect(this, &QToolButton::clicked, this, [this] {
        if (GroupIndex != 0) SetDown(isChecked() || !AllowAllUp);
        Guard(this, [this] { Click(); });
    });
}

void TSpeedButton::SetDown(bool d)
{
    setCheckable(GroupIndex != 0 || d);
    setChecked(d);
    if (!d || GroupIndex == 0 || !parentWidget()) return;
    for (auto* other : parentWidget()->findChildren<TSpeedButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != this && other->GroupIndex == GroupIndex) other->setChecked(false);
}

bool TSpeedButton::event(QEvent* e)
{
    return acceleratorClick(this, this, e) || QToolButton::event(e);
}

TButton::TButton(QWidget* parent, const QString& name, const QString& caption) : QPushButton(parent)
{
    setText(caption);
    setAutoDefault(false);
    InitControl(this, name);
    connect(this, &QPushButton::clicked, this, [this] { Guard(this, [this] { Click(); }); });
}

void TButton::Click()
{
    if (ModalResult != mrNone)
        if (TForm* f = ParentForm()) f->SetModalResult(ModalResult);
    TControl::Click();
}

bool TButton::event(QEvent* e)
{
    return acceleratorClick(this, this, e) || QPushButton::event(e);
}

TBitBtn::TBitBtn(QWidget* parent, const QString& name, const QString& caption)
    : TButton(parent, QString(), caption)
{
    SetName(name);
}

void TBitBtn::SetKind(TBitBtnKind k)
{
    kind_ = k;
    struct KindInfo
    {
        const char* caption;
        TModalResult result;
        bool isDefault;
        bool isCancel;
    };
    static const KindInfo info[] = {
        {"", mrNone, false, false},           {"OK", mrOk, true, false},
        {"Cancelar", mrCancel, false, true},  {"&Sim", mrYes, true, false},
        {"&Não", mrNo, false, true},          {"&Fechar", mrNone, false, false},
        {"Abortar", mrAbort, false, false},   {"&Repetir", mrRetry, false, false},
        {"&Ignorar", mrIgnore, false, false}, {"&Todos", mrAll, false, false},
        {"&Ajuda", mrNone, false, false},
    };
    const KindInfo& i = info[k];
    if (k != bkCustom) setText(QString::fromUtf8(i.caption));
    ModalResult = i.result;
    Default = i.isDefault;
    Cancel = i.isCancel;
}

void TBitBtn::Click()
{
    if (kind_ == bkClose)
        if (TForm* f = ParentForm()) {
            TControl::Click();
            f->Close();
            return;
        }
    TButton::Click();
}

TToolButton::TToolButton(QWidget* parent, const QString& name, TToolButtonStyle style)
    : QToolButton(parent), style_(style)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SetStyle(style);
    InitControl(this, name);
    connect(this, &QToolButton::clicked, this, [this] { Guard(this, [this] { Click(); }); });
}

void TToolButton::SetStyle(TToolButtonStyle s)
{
    style_ = s;
    setCheckable(s == tbsCheck);
    updateGeometry();
    update();
}

void TToolButton::SetImageIndex(int i)
{
    imageIndex_ = i;
    auto* bar = dynamic_cast<TToolBar*>(parentWidget());
    if (bar && bar->Images() && i >= 0 && i < bar->Images()->Count()) setIcon(bar->Images()->GetIcon(i));
}

QSize TToolButton::sizeHint() const
{
    if (style_ == tbsSeparator || style_ == tbsDivider) return {8, QToolButton::sizeHint().height()};
    return QToolButton::sizeHint();
}

void TToolButton::paintEvent(QPaintEvent* e)
{
    if (style_ != tbsSeparator && style_ != tbsDivider) {
        QToolButton::paintEvent(e);
        return;
    }
    if (style_ == tbsSeparator) return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    int x = width() / 2;
    p.drawLine(x, 2, x, height() - 3);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(x + 1, 2, x + 1, height() - 3);
}

TToolBar::TToolBar(QWidget* parent, const QString& name) : QWidget(parent), layout_(new QHBoxLayout(this))
{
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(1);
    layout_->addStretch(1);
    InitControl(this, name);
}

void TToolBar::SetImages(TImageList* images)
{
    images_ = images;
    for (auto* b : findChildren<TToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        b->SetImageIndex(b->ImageIndex());
}

void TToolBar::ChildCreated(QWidget* child)
{
    // Before the closing stretch, so the buttons stay left-aligned in creation order.
    layout_->insertWidget(layout_->count() - 1, child);
}

} // namespace vcl
