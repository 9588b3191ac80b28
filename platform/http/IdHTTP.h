#pragma once
// A blocking HTTP client in the manner the screens use one: a request of custom header lines and a
// content type, GET and POST that return the answer's body and raise on an error status, a time
// limit per exchange. The calling thread waits in a local event loop, so the screens stay painted
// but take no input meanwhile.
//
// Header values may be secrets (tokens): no text this layer produces, error messages included,
// carries a header's value.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>

namespace http {

// Any failure of an exchange; what() is a message for the user (UTF-8).
class EIdException : public std::runtime_error
{
public:
    explicit EIdException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString& Message() const { return message_; }

private:
    QString message_;
};

// The server answered with a status outside 200..299.
class EIdHTTPProtocolException : public EIdException
{
public:
    EIdHTTPProtocolException(int code, const QString& message, const QByteArray& body)
        : EIdException(message), code_(code), body_(body)
    {
    }
    int ErrorCode() const { return code_; }
    // The answer's body, as the server sent it.
    const QByteArray& ErrorMessage() const { return body_; }

private:
    int code_;
    QByteArray body_;
};

// No answer within the time limit.
class EIdReadTimeout : public EIdException
{
public:
    using EIdException::EIdException;
};

// The server could not be reached, or the connection broke.
class EIdSocketError : public EIdException
{
public:
    using EIdException::EIdException;
};

struct TIdHTTPRequest
{
    QString ContentType;
    // Header lines as name and value, sent as they stand.
    QList<QPair<QByteArray, QByteArray>> CustomHeaders;
};

class TIdHTTP
{
public:
    TIdHTTP();
    ~TIdHTTP();
    TIdHTTP(const TIdHTTP&) = delete;
    TIdHTTP& operator=(const TIdHTTP&) = delete;

    TIdHTTPRequest Request;
    // Milliseconds an exchange may take from sending to the last byte; 0 waits without limit.
    int ReadTimeout = 30000;

    QByteArray Get(const QString& url);
    QByteArray Post(const QString& url, const QByteArray& body);

    // The status of the last answer (0 when none came).
    int ResponseCode() const { return responseCode_; }

private:
    QByteArray executa(const QByteArray& verbo, const QString& url, const QByteArray* body);

    int responseCode_ = 0;
};

} // namespace http
