/*
 * Reads two lists off a form for tests to compare: the Tab stops along Qt's focus chain and the
 * fields of the data-aware controls. Widgets of other windows are left out, so the form has to be
 * a window itself or both lists stay empty.
 */
#include "tests/support/vcl/TabOrder.h"

#include "platform/vcl/Control.h"
#include "platform/vcl/DBCtrls.h"

namespace vcl::testing {

QStringList TabOrder(QWidget* form)
{
    QStringList names;
    QWidget* last = nullptr;
    // The chain is a ring, so the walk ends on coming back to the form.
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (w->window() != form || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        // the parts of a control (a date edit's line, a grid's viewport) stand for the control
        TControl* c = ControlOf(w);
        QWidget* control = c ? c->Widget() : w;
        // Parts of one control follow each other in the chain, so comparing with the last control
        // is enough to name it once. The "qt_" names belong to Qt's inner widgets.
        if (control == form || control == last || control->objectName().isEmpty() ||
            control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        last = control;
        names << control->objectName();
    }
    return names;
}

QStringList DataFields(QWidget* form)
{
    QStringList names;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (auto* d = dynamic_cast<TDataAware*>(w); d && w->window() == form)
            names << w->objectName() + QLatin1Char('=') + d->DataField();
    names.sort();
    return names;
}

} // namespace vcl::testing
