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

// Shows the window and, on every page of each of its page controls in turn, lists the repeated
// accelerators as RepeatedAccelerators does and presses each accelerator a visible control shows:
// the key must reach that control alone, as Qt gives it, or the control is named with what went
// wrong ("B_Sair \"&Sair\": Alt+S reached B_Localiza"). The key is taken before the control acts
// on it, so no button runs its click; a disabled control is enabled for its key and disabled again.
// The window is hidden at the end, its pages back where they were. Page changes notify nobody.
QStringList AcceleratorFaults(QWidget* window);

} // namespace vcl::testing
