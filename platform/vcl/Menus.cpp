#include "platform/vcl/Menus.h"

#include "platform/vcl/Guard.h"

namespace vcl {

TPopupMenu::TPopupMenu(QWidget* parent, const QString& name) : QMenu(parent)
{
    InitComponent(this, RootOwnerOf(parent), name);
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (OnPopup) Guard(this, [this] { OnPopup(this); });
    });
}

TMenuItem* TPopupMenu::FindShortCut(TShortCut sc) const
{
    if (sc == 0) return nullptr;
    for (TMenuItem* item : items_)
        if (TMenuItem* found = item->FindShortCut(sc)) return found;
    return nullptr;
}

void TPopupMenu::Popup(const QPoint& globalPos)
{
    popup(globalPos);
}

TMenuItem::TMenuItem(QObject* parentMenu, const QString& name, const QString& caption, TShortCut shortCut)
    : QAction(parentMenu)
{
    InitComponent(this, RootOwnerOf(parentMenu), name);
    caption_ = caption;
    shortCut_ = shortCut;
    setSeparator(caption == QLatin1String("-"));
    UpdateText();
    if (auto* menu = qobject_cast<TPopupMenu*>(parentMenu)) {
        menu->items_.append(this);
        menu->addAction(this);
    } else if (auto* item = qobject_cast<TMenuItem*>(parentMenu)) {
        item->items_.append(this);
        item->SubMenu()->addAction(this);
    }
    connect(this, &QAction::triggered, this, [this] { Guard(this, [this] { Click(); }); });
}

TMenuItem::~TMenuItem()
{
    if (auto* menu = qobject_cast<TPopupMenu*>(parent())) menu->items_.removeOne(this);
    if (auto* item = qobject_cast<TMenuItem*>(parent())) item->items_.removeOne(this);
}

QMenu* TMenuItem::SubMenu()
{
    if (!menu()) {
        auto* parentWidget = qobject_cast<QWidget*>(parent());
        setMenu(new QMenu(parentWidget));
    }
    return menu();
}

void TMenuItem::Click()
{
    if (isEnabled() && OnClick) Act(this, [this] { OnClick(this); });
}

void TMenuItem::SetCaption(const QString& c)
{
    caption_ = c;
    setSeparator(c == QLatin1String("-"));
    UpdateText();
}

void TMenuItem::SetShortCut(TShortCut sc)
{
    shortCut_ = sc;
    UpdateText();
}

void TMenuItem::SetChecked(bool c)
{
    setCheckable(true);
    setChecked(c);
}

void TMenuItem::UpdateText()
{
    // The shortcut is shown beside the caption; it is matched by the form's key handling, not by Qt,
    // so that the innermost menu wins over the form's.
    // A separator shows its line only: a text would be drawn on it as a section title.
    if (isSeparator()) {
        setText(QString());
        return;
    }
    QString sc = ShortCutToText(shortCut_);
    setText(sc.isEmpty() ? caption_ : caption_ + QLatin1Char('\t') + sc);
}

TMenuItem* TMenuItem::FindShortCut(TShortCut sc) const
{
    if (!isVisible()) return nullptr;
    if (shortCut_ == sc && !isSeparator()) return isEnabled() ? const_cast<TMenuItem*>(this) : nullptr;
    for (TMenuItem* item : items_)
        if (TMenuItem* found = item->FindShortCut(sc)) return found;
    return nullptr;
}

} // namespace vcl
