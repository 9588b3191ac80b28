#pragma once
// A small HTTP/1.1 server on a loopback port the system chooses, answering from a table of canned
// answers (by method and path, each used once in order, or kept as the last one) and recording each
// request it received. It runs on the test's thread: a client that waits in an event loop is served
// while it waits.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>

#include <deque>
#include <functional>

namespace testsupport {

struct PedidoHttp
{
    QByteArray metodo;
    QByteArray caminho;                      // with its query
    QMap<QByteArray, QByteArray> cabecalhos; // names in lower case
    QByteArray corpo;
};

struct RespostaHttp
{
    int status = 200;
    QByteArray corpo;
    QByteArray tipo = "application/json";
    // Milliseconds before the answer is sent.
    int atraso = 0;
    // Closes the connection without an answer.
    bool fecha = false;
    // Further header lines, each ended by CR LF.
    QByteArray cabecalhos;
};

class ServidorHttp : public QObject
{
public:
    ServidorHttp();
    ~ServidorHttp() override;

    // The base address, "http://127.0.0.1:port".
    QString base() const;
    // Answers for method and path (the path without its query): queued, the last one kept.
    void responde(const QByteArray& metodo, const QByteArray& caminho, const RespostaHttp& resposta);
    const QList<PedidoHttp>& pedidos() const { return pedidos_; }

private:
    void atende(class QTcpSocket* s);

    QTcpServer servidor_;
    QMap<QPair<QByteArray, QByteArray>, std::deque<RespostaHttp>> respostas_;
    QList<PedidoHttp> pedidos_;
};

} // namespace testsupport
