#pragma once
// The one door through which the event loop enters the screens' handlers. An exception must never
// cross the Qt event loop: the guard catches it, drops the silent abort, and hands anything else to
// the application's exception handler.

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace vcl {

// Runs fn; returns false when it ended with an exception (the abort included), which was handled.
// Nothing runs for a sender that is being freed.
bool Guard(QObject* sender, const std::function<void()>& fn) noexcept;
// The same for the handlers that belong to freeing itself (a form's destruction handler).
bool GuardAlways(QObject* sender, const std::function<void()>& fn) noexcept;

// An action that code starts (a control's or a menu item's Click()). Inside a guarded handler of
// the same event loop, and from code that runs outside any event loop, its exception reaches the
// caller, as the classic controls' Click() raises into the code that called it; started from the
// running event loop by anything else (a shortcut's or a timer's own handler, or anything inside a
// dialog's loop that a handler runs), it goes through the guard, so that an abort ends it silently
// and an error reaches the application's handler.
void Act(QObject* sender, const std::function<void()>& fn);

// Connects a Qt signal to a handler through the guard; the handler takes the signal's arguments,
// or none.
template <class Sender, class Signal, class Fn>
QMetaObject::Connection Connect(Sender* sender, Signal signal, QObject* context, Fn&& fn)
{
    return QObject::connect(sender, signal, context, [sender, f = std::forward<Fn>(fn)](auto&&... args) {
        Guard(sender, [&] {
            if constexpr (std::is_invocable_v<const std::decay_t<Fn>&, decltype(args)...>)
                f(args...);
            else
                f();
        });
    });
}

} // namespace vcl
