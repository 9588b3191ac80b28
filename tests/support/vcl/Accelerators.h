#pragma once
// The accelerator letters of a window, for tests that keep every Alt+letter pointing at one control.

#include <QStringList>
#include <QWidget>

namespace vcl::testing {

// Each Alt+letter that two or more visible controls of the window claim (buttons, check and radio
// boxes, group titles, tab titles, labels that focus a box), as "Alt+O: Label7 \"&Origem\",
// B_Modifica \"Mod&ifica\"", sorted by letter; empty when every letter has one owner. Disabled
// controls count: they claim their letter again once enabled.
QStringList RepeatedAccelerators(QWidget* window);

} // namespace vcl::testing
