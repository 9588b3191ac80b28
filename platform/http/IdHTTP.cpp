#include "platform/http/IdHTTP.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace http {

namespace {

// The address without its query, user or password, as a message may show it.
QString enderecoVisivel(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
}

} // namespace

TIdHTTP::TIdHTTP() = default;
TIdHTTP::~TIdHTTP() = default;

QByteArray TIdHTTP::Get(const QString& url)
{
    return executa("GET", url, nullptr);
}

QByteArray TIdHTTP::Post(const QString& url, const QByteArray& body)
{
    return executa("POST", url, &body);
}

QByteArray TIdHTTP::executa(const QByteArray& verbo, const QString& url, const QByteArray* body)
{
    responseCode_ = 0;
    const QUrl endereco(url);
    if (!endereco.isValid() || endereco.scheme().isEmpty() || endereco.host().isEmpty())
        throw EIdSocketError(QStringLiteral("Endereço inválido: %1").arg(enderecoVisivel(endereco)));

    QNetworkAccessManager rede;
    QNetworkRequest pedido(endereco);
    if (!Request.ContentType.isEmpty())
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, Request.ContentType.toUtf8());
    for (const auto& [nome, valor] : Request.CustomHeaders)
        pedido.setRawHeader(nome, valor);
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    std::unique_ptr<QNetworkReply> resposta(body ? rede.sendCustomRequest(pedido, verbo, *body)
                                                 : rede.sendCustomRequest(pedido, verbo));
    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    bool esgotou = false;
    QObject::connect(resposta.get(), &QNetworkReply::finished, &espera, &QEventLoop::quit);
    QObject::connect(&limite, &QTimer::timeout, &espera, [&] {
        esgotou = true;
        resposta->abort();
        espera.quit();
    });
    if (ReadTimeout > 0) limite.start(ReadTimeout);
    if (!resposta->isFinished()) espera.exec(QEventLoop::ExcludeUserInputEvents);
    limite.stop();

    if (esgotou) {
        const QString prazo = ReadTimeout % 1000 != 0 ? QStringLiteral("%1 milissegundos").arg(ReadTimeout)
                              : ReadTimeout == 1000   ? QStringLiteral("1 segundo")
                                                      : QStringLiteral("%1 segundos").arg(ReadTimeout / 1000);
        throw EIdReadTimeout(
            QStringLiteral("O serviço %1 não respondeu em %2.").arg(enderecoVisivel(endereco), prazo));
    }

    const QVariant status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        throw EIdSocketError(QStringLiteral("Não foi possível comunicar com o serviço %1: %2")
                                 .arg(enderecoVisivel(endereco), resposta->errorString()));
    }
    responseCode_ = status.toInt();
    const QByteArray corpo = resposta->readAll();
    if (responseCode_ < 200 || responseCode_ > 299) {
        const QString frase = resposta->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw EIdHTTPProtocolException(
            responseCode_,
            QStringLiteral("HTTP/1.1 %1 %2").arg(QString::number(responseCode_), frase).trimmed(), corpo);
    }
    if (resposta->error() != QNetworkReply::NoError)
        throw EIdSocketError(QStringLiteral("A resposta do serviço %1 foi interrompida: %2")
                                 .arg(enderecoVisivel(endereco), resposta->errorString()));
    return corpo;
}

} // namespace http
