/*
 * Gives the current time from a replaceable function, or from the computer's clock while none is
 * set.
 */
#include "platform/db/Clock.h"

#include <utility>

namespace db {

namespace {
std::function<QDateTime()>& clock()
{
    static std::function<QDateTime()> c;
    return c;
}
} // namespace

QDateTime Now()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

void SetClock(std::function<QDateTime()> c)
{
    clock() = std::move(c);
}

} // namespace db
