#pragma once
// The order in which Tab walks a form and the fields its controls show, for tests that keep a
// screen as it is read.

#include <QStringList>
#include <QWidget>

namespace vcl::testing {

// The names of the controls that Tab stops at on a form, in the order it visits them, shown and
// enabled or not.
QStringList TabOrder(QWidget* form);
// Every data-aware control on a form, focusable or not, as "NAME=FIELD", sorted by name.
QStringList DataFields(QWidget* form);

} // namespace vcl::testing
