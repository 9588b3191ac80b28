#pragma once
// Context menus and their items. An item's shortcut fires while the focus is inside a control (or
// form) whose PopupMenu holds it, the innermost control first, as the classic menus do; the item's
// handler then usually clicks a button, which runs even when that button is disabled.

#include "platform/vcl/Component.h"
#include "platform/vcl/Types.h"

#include <QAction>
#include <QMenu>

namespace vcl {

class TMenuItem;

class TPopupMenu : public QMenu, public TComponent
{
    Q_OBJECT
public:
    TPopupMenu(QWidget* parent, const QString& name);

    TNotifyEvent OnPopup;
    bool AutoPopup = true;

    int Count() const { return int(items_.size()); }
    TMenuItem* Items(int i) const { return items_.at(i); }
    const QList<TMenuItem*>& ItemList() const { return items_; }
    // The enabled, visible item with that shortcut, searched through the submenus too.
    TMenuItem* FindShortCut(TShortCut sc) const;
    // Shows the menu at a screen position (the call returns at once).
    void Popup(const QPoint& globalPos);

private:
    friend class TMenuItem;
    QList<TMenuItem*> items_;
};

class TMenuItem : public QAction, public TComponent
{
    Q_OBJECT
public:
    // The parent is a TPopupMenu or another TMenuItem; a caption of "-" makes a separator.
    TMenuItem(QObject* parentMenu, const QString& name, const QString& caption = QString(),
              TShortCut shortCut = 0);
    ~TMenuItem() override;

    TNotifyEvent OnClick;
    // Runs OnClick when the item is enabled.
    void Click();

    QString Caption() const override { return caption_; }
    void SetCaption(const QString& c) override;
    QString Hint() const override { return statusTip(); }
    void SetHint(const QString& h) override { setStatusTip(h); }
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut sc);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool e) { setEnabled(e); }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool v) { setVisible(v); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool c);

    int Count() const { return int(items_.size()); }
    TMenuItem* Items(int i) const { return items_.at(i); }
    TMenuItem* FindShortCut(TShortCut sc) const;

private:
    void UpdateText();
    QMenu* SubMenu();

    QString caption_;
    TShortCut shortCut_ = 0;
    QList<TMenuItem*> items_;
};

} // namespace vcl
