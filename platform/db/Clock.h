#pragma once
// The local clock: the workstation's date and time, which screens compare with the server's
// (DataHoraServidor) and tests set.

#include <QDateTime>

#include <functional>

namespace db {

// The local date and time.
QDateTime Now();
// Replaces the local clock; an empty function gives the computer's clock back.
void SetClock(std::function<QDateTime()> clock);

} // namespace db
