/*
 * Finds clashing Alt+letters in a window in two ways: by comparing the letters its controls
 * display, and by pressing the keys and watching which widget gets the shortcut event. Both work
 * from a list of claims that is gathered anew after a page change, because a control on a hidden
 * page claims nothing. The page walk turns one page control at a time, adds each new fault text
 * once, and puts the page back before it goes on to the next.
 */
#include "tests/support/vcl/Accelerators.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QShortcutEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;

namespace vcl::testing {

namespace {

struct Claim
{
    QWidget* control;
    QString text;
    QKeySequence key;
};

// The accelerators that the visible controls of the window show, as Qt grabs them.
QList<Claim> Claims(QWidget* window)
{
    QList<Claim> claims;
    const auto claim = [&](QWidget* w, const QString& text) {
        // Empty for a text without a marked letter. The letter's case does not matter: "&Sair" and
        // "&sair" both give Alt+S.
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty()) claims.append({w, text, key});
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The search also descends into child windows, whose letters do not compete with this
        // window's. Visibility is asked relative to the window, so the list is the same while the
        // window itself is still hidden.
        if (w->window() != window || !w->isVisibleTo(window)) continue;
        // A label has a working letter only through its buddy. A tab bar claims once per visible
        // tab, so two of its own tabs can clash.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            claim(b, b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            claim(g, g->title());
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            claim(l, l->text());
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i)) claim(t, t->tabText(i));
    }
    return claims;
}

QString Named(const Claim& c)
{
    return c.control->objectName() + u" \""_s + c.text + u'"';
}

// Takes the accelerator events of the watched control before it acts on them.
class Catcher : public QObject
{
public:
    QObject* reached = nullptr;
    bool ambiguous = false;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Shortcut) return false;
        // The first receiver is the one that counts; later shortcut events are swallowed without
        // being recorded.
        if (!reached) {
            reached = o;
            ambiguous = static_cast<QShortcutEvent*>(e)->isAmbiguous();
        }
        return true;
    }
};

// Presses each accelerator shown in the window as it is now.
void Press(QWidget* window, QStringList& faults)
{
    const QList<Claim> claims = Claims(window);
    Catcher catcher;
    for (const Claim& c : claims)
        c.control->installEventFilter(&catcher);
    for (const Claim& c : claims) {
        QList<QWidget*> enabled;
        // Qt gives no shortcut to a disabled widget, and a disabled container disables what it
        // holds, so the climb takes in the parents below the window.
        for (QWidget* w = c.control; w && w != window; w = w->parentWidget())
            if (w->testAttribute(Qt::WA_Disabled)) {
                w->setEnabled(true);
                enabled << w;
            }
        // Without this reset, a key that reaches nothing would be credited with the receiver of
        // the key before it.
        catcher.reached = nullptr;
        const QKeyCombination k = c.key[0];
        // Sent to the native window and not to the control, so that Qt's own shortcut lookup
        // chooses the receiver. The window must have been shown before, or it has no handle.
        QTest::keyClick(window->windowHandle(), k.key(), k.keyboardModifiers());
        const QString alt = c.key.toString(QKeySequence::PortableText);
        // Ambiguity is judged before the receiver, since Qt hands a shared key to one of its
        // owners and that may happen to be the right one. A key taken by a widget that is not
        // among the claims counts as reaching nothing, as the filter is not installed there.
        if (!catcher.reached)
            faults << Named(c) + u": "_s + alt + u" reached nothing"_s;
        else if (catcher.ambiguous)
            faults << Named(c) + u": "_s + alt + u" is claimed by another control too"_s;
        else if (catcher.reached != c.control)
            faults << Named(c) + u": "_s + alt + u" reached "_s + catcher.reached->objectName();
        for (QWidget* w : enabled)
            w->setEnabled(false);
    }
    for (const Claim& c : claims)
        c.control->removeEventFilter(&catcher);
}

// Controls outside the changing page are met again on each page, so a fault already listed is not
// added twice.
void Check(QWidget* window, QStringList& faults)
{
    for (const QString& r : RepeatedAccelerators(window))
        if (!faults.contains(r)) faults << r;
    QStringList pressed;
    Press(window, pressed);
    for (const QString& p : pressed)
        if (!faults.contains(p)) faults << p;
}

} // namespace

// Groups the claims by key text; the map's order sorts the result. "&Sair" and "&Salvar" both land
// under Alt+S and give one entry with two names.
QStringList RepeatedAccelerators(QWidget* window)
{
    std::map<QString, QStringList> owners;
    for (const Claim& c : Claims(window))
        owners[c.key.toString(QKeySequence::PortableText)] << Named(c);
    QStringList repeated;
    for (const auto& [key, who] : owners)
        if (who.size() > 1) repeated << key + u": "_s + who.join(u", "_s);
    return repeated;
}

QStringList AcceleratorFaults(QWidget* window)
{
    QStringList faults;
    window->show();
    window->activateWindow();
    // Shortcuts go to the active window, so without activation each key would look lost; one fault
    // is returned in place of all those.
    if (!QTest::qWaitForWindowActive(window)) return {u"the window does not become active"_s};
    Check(window, faults);
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
        if (stack->window() != window) continue;
        // The blockers last until the end of this round, so putting the page back is as silent as
        // changing it. The tab bar is not blocked: the tab widget needs its signal to bring the
        // page forward.
        const QSignalBlocker quiet(stack);
        QTabWidget* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
        const std::optional<QSignalBlocker> quietTabs =
            tabs ? std::optional<QSignalBlocker>(std::in_place, tabs) : std::nullopt;
        QWidget* was = stack->currentWidget();
        for (int i = 0; i < stack->count(); ++i) {
            // The page in front was covered by the check before the loop. With two independent
            // page controls of 3 and 2 visible pages that makes 1 + 2 + 1 = 4 checks, not the 6
            // combinations.
            if (stack->widget(i) == was) continue;
            if (tabs) {
                if (!tabs->isTabVisible(i)) continue;
                tabs->setCurrentIndex(i);
            } else
                stack->setCurrentIndex(i);
            Check(window, faults);
        }
        if (tabs)
            tabs->setCurrentWidget(was);
        else
            stack->setCurrentWidget(was);
    }
    window->hide();
    return faults;
}

} // namespace vcl::testing
