#pragma once
// The one exception of the data layer, and the one place where a server error becomes it.

#include "platform/dbserver/Error.h"

#include <QString>

#include <stdexcept>
#include <utility>

namespace db {

// Server errors keep the server's text and number.
class EDatabaseError : public std::runtime_error
{
public:
    explicit EDatabaseError(const QString& message, int serverCode = 0)
        : std::runtime_error(message.toStdString()), message_(message), code_(serverCode)
    {
    }
    const QString& message() const { return message_; }
    int serverCode() const { return code_; }

private:
    QString message_;
    int code_;
};

// Runs a call into the server; its failure leaves as the layer's exception.
template <class Call> decltype(auto) serverCall(Call&& call)
{
    try {
        return std::forward<Call>(call)();
    } catch (const dbserver::DatabaseError& e) {
        throw EDatabaseError(QString::fromStdString(e.what()), e.code());
    }
}

} // namespace db
