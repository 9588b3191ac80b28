#include "platform/http/IdHTTP.h"
#include "tests/support/http/ServidorHttp.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using testsupport::RespostaHttp;
using testsupport::ServidorHttp;

namespace {

struct HttpTest : ::testing::Test
{
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char nome[] = "test_http";
        static char* argv[] = {nome, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
    ServidorHttp servidor;
    http::TIdHTTP cliente;
};

TEST_F(HttpTest, PostSendsHeadersAndBodyAndReturnsTheAnswer)
{
    servidor.responde("POST", "/api/x", {200, R"({"ok":1})"});
    cliente.Request.ContentType = "application/json";
    cliente.Request.CustomHeaders = {{"token-sh", "abc123"}, {"cnpj-sh", "11222333000181"}};
    EXPECT_EQ(cliente.Post(servidor.base() + "/api/x", "[{\"a\":\"ção\"}]"), QByteArray(R"({"ok":1})"));
    EXPECT_EQ(cliente.ResponseCode(), 200);
    ASSERT_EQ(servidor.pedidos().size(), 1);
    const auto& p = servidor.pedidos().front();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.cabecalhos.value("token-sh"), "abc123");
    EXPECT_EQ(p.cabecalhos.value("cnpj-sh"), "11222333000181");
    EXPECT_EQ(p.cabecalhos.value("content-type"), "application/json");
    EXPECT_EQ(QString::fromUtf8(p.corpo), QStringLiteral("[{\"a\":\"ção\"}]"));
}

TEST_F(HttpTest, ErrorStatusRaisesWithTheBodyAndWithoutTheHeaders)
{
    servidor.responde("GET", "/x", {403, "<html>proibido</html>", "text/html"});
    cliente.Request.CustomHeaders = {{"token-sh", "segredo0123456789abcdef"}};
    try {
        cliente.Get(servidor.base() + "/x?IdIntegracao=1");
        FAIL() << "no exception";
    } catch (const http::EIdHTTPProtocolException& e) {
        EXPECT_EQ(e.ErrorCode(), 403);
        EXPECT_EQ(e.ErrorMessage(), "<html>proibido</html>");
        EXPECT_FALSE(e.Message().contains("segredo"));
    }
}

// A redirect is not followed: the headers, the token among them, never reach another address.
TEST_F(HttpTest, ARedirectIsAnErrorStatusNotFollowed)
{
    ServidorHttp outro;
    RespostaHttp redireciona{302, "", "text/plain"};
    redireciona.cabecalhos = "Location: " + outro.base().toUtf8() + "/y\r\n";
    servidor.responde("GET", "/x", redireciona);
    cliente.Request.CustomHeaders = {{"token-sh", "segredo"}};
    try {
        cliente.Get(servidor.base() + "/x");
        FAIL() << "no exception";
    } catch (const http::EIdHTTPProtocolException& e) {
        EXPECT_EQ(e.ErrorCode(), 302);
    }
    EXPECT_TRUE(outro.pedidos().isEmpty());
}

TEST_F(HttpTest, SlowAnswerRunsOutOfTimeWithAClearMessage)
{
    servidor.responde("GET", "/lento", {200, "{}", "application/json", 2000});
    cliente.ReadTimeout = 200;
    try {
        cliente.Get(servidor.base() + "/lento");
        FAIL() << "no exception";
    } catch (const http::EIdReadTimeout& e) {
        EXPECT_TRUE(e.Message().contains("não respondeu")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(servidor.base())) << e.Message().toStdString();
    }
}

TEST_F(HttpTest, ClosedConnectionAndUnreachableServerAreSocketErrors)
{
    servidor.responde("GET", "/cai", {200, "", "text/plain", 0, true});
    EXPECT_THROW(cliente.Get(servidor.base() + "/cai"), http::EIdSocketError);
    EXPECT_THROW(cliente.Get("nada"), http::EIdSocketError);
    quint16 porta;
    {
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost, 0);
        porta = livre.serverPort();
    }
    EXPECT_THROW(cliente.Get(QStringLiteral("http://127.0.0.1:%1/").arg(porta)), http::EIdSocketError);
}

} // namespace
