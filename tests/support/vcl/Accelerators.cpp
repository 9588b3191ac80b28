#include "tests/support/vcl/Accelerators.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QTabBar>

#include <map>

using namespace Qt::StringLiterals;

namespace vcl::testing {

QStringList RepeatedAccelerators(QWidget* window)
{
    std::map<QString, QStringList> owners;
    const auto claim = [&](const QWidget* w, const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty()) return;
        owners[key.toString(QKeySequence::PortableText)] << w->objectName() + u" \""_s + text + u'"';
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window)) continue;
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
    QStringList repeated;
    for (const auto& [key, who] : owners)
        if (who.size() > 1) repeated << key + u": "_s + who.join(u", "_s);
    return repeated;
}

} // namespace vcl::testing
