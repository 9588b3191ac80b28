#include "tests/support/http/ServidorHttp.h"

#include <QTcpSocket>
#include <QTimer>

namespace testsupport {

ServidorHttp::ServidorHttp()
{
    servidor_.listen(QHostAddress::LocalHost, 0);
    connect(&servidor_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = servidor_.nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { atende(s); });
            // what arrived before the connection was taken signals no more
            if (s->bytesAvailable() > 0) QTimer::singleShot(0, s, [this, s] { atende(s); });
        }
    });
}

ServidorHttp::~ServidorHttp() = default;

QString ServidorHttp::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(servidor_.serverPort());
}

void ServidorHttp::responde(const QByteArray& metodo, const QByteArray& caminho, const RespostaHttp& resposta)
{
    respostas_[{metodo, caminho}].push_back(resposta);
}

void ServidorHttp::atende(QTcpSocket* s)
{
    QByteArray lido = s->property("lido").toByteArray() + s->readAll();
    s->setProperty("lido", lido);
    const qsizetype fim = lido.indexOf("\r\n\r\n");
    if (fim < 0) return;
    PedidoHttp p;
    const QList<QByteArray> linhas = lido.left(fim).split('\n');
    const QList<QByteArray> primeira = linhas.value(0).trimmed().split(' ');
    p.metodo = primeira.value(0);
    p.caminho = primeira.value(1);
    qsizetype tamanho = 0;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const qsizetype dp = linhas[i].indexOf(':');
        if (dp < 0) continue;
        const QByteArray nome = linhas[i].left(dp).trimmed().toLower();
        const QByteArray valor = linhas[i].mid(dp + 1).trimmed();
        p.cabecalhos[nome] = valor;
        if (nome == "content-length") tamanho = valor.toLongLong();
    }
    if (lido.size() < fim + 4 + tamanho) return;
    p.corpo = lido.mid(fim + 4, tamanho);
    s->setProperty("lido", QByteArray());
    pedidos_.append(p);

    const QByteArray semConsulta =
        p.caminho.left(p.caminho.indexOf('?') < 0 ? p.caminho.size() : p.caminho.indexOf('?'));
    RespostaHttp r;
    auto it = respostas_.find({p.metodo, semConsulta});
    if (it == respostas_.end() || it->empty()) {
        r.status = 404;
        r.corpo = "<html><body>Not Found</body></html>";
        r.tipo = "text/html";
    } else {
        r = it->front();
        if (it->size() > 1) it->pop_front();
    }
    const auto envia = [s, r] {
        if (r.fecha) {
            s->abort();
            return;
        }
        QByteArray texto = "HTTP/1.1 " + QByteArray::number(r.status) + " Status\r\nContent-Type: " + r.tipo +
                           "\r\nContent-Length: " + QByteArray::number(r.corpo.size()) +
                           "\r\nConnection: close\r\n" + r.cabecalhos + "\r\n" + r.corpo;
        s->write(texto);
        s->disconnectFromHost();
    };
    if (r.atraso > 0)
        QTimer::singleShot(r.atraso, s, envia);
    else
        envia();
}

} // namespace testsupport
