// The library's entry points: adopting the host's session and its parameters, opening the trip
// list, releasing. The plug-in itself is tested with the host program (tests/erp/test_host.cpp).

#include "platform/vcl/Application.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/base/U_Erro.h"
#include "src/host/Library.h"
#include "src/trips/U_FechamentoViagem.h"

#include "tests/support/erp/ErpSession.h"
#include "tests/support/main/TestMain.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

class Entrada : public ::testing::Test
{
protected:
    void SetUp() override { session = testsupport::openErpSession(); }
    void TearDown() override { LibExit(); }

    void row(const char* name, const char* value, int order)
    {
        dbserver::Binds b{
            {"N", dbserver::Value(name)}, {"V", dbserver::Value(value)}, {"O", dbserver::Value(order)}};
        session->execute("INSERT INTO nimbo.nimbo_session (name, c_value, n_value) VALUES (:N, :V, :O)", b);
    }

    std::unique_ptr<dbserver::Session> session;
};

TEST_F(Entrada, DBSyncAdoptsTheSessionAndReadsItsParametersOnce)
{
    row("*BDE*SERVER NAME", "ORCL", 2);
    row("*BDE*LANGUAGE", "3", 1);
    row("*BDE*SENHA", "a=b", 3);
    ASSERT_EQ(DBSync(nullptr, session.get(), nullptr), 0) << LibLastError();
    ASSERT_TRUE(DataModule_Library);
    EXPECT_EQ(DataModule_Library->Database1.Handle(), session.get());
    EXPECT_EQ(DataModule_Library->Database1.Params,
              (QStringList{QStringLiteral("LANGUAGE=3"), QStringLiteral("SERVER NAME=ORCL"),
                           QStringLiteral("SENHA=a=b")}));
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 3);
    EXPECT_EQ(session->scalar("SELECT COUNT(*) FROM nimbo.nimbo_session"), dbserver::Value(0));
    EXPECT_TRUE(F_Erro);
    EXPECT_TRUE(vcl::Application->OnException);

    db::TQuery aberta;
    aberta.SetSQLText(QStringLiteral("SELECT * FROM NIMBO_FIS.EMPRESA"));
    aberta.Open();
    ASSERT_EQ(DBSync(nullptr, session.get(), nullptr), 0);
    EXPECT_FALSE(aberta.Active()); // the datasets on the connection close before it adopts the session
    EXPECT_TRUE(DataModule_Library->Database1.Params.isEmpty());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 1);

    row("*BDE*LANGUAGE", "inglês", 1);
    ASSERT_EQ(DBSync(nullptr, session.get(), nullptr), 0);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 1);
}

TEST_F(Entrada, FailuresComeBackAsAStatusWithTheirMessage)
{
    EXPECT_NE(Ex_F_FechamentoViagem(nullptr, 1), 0);
    EXPECT_NE(std::string(LibLastError()).find("DBSync"), std::string::npos);
    EXPECT_NE(DBSync(nullptr, nullptr, nullptr), 0);
    EXPECT_NE(std::string(LibLastError()).find("no database session"), std::string::npos);
}

// Runs `f` once the trip list is shown modally: its creation already runs the events that are due,
// so a timer of no delay could fire before the list is shown.
void whenTheListIsModal(std::function<void()> f)
{
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, f] {
        if (!F_FechamentoViagem || !F_FechamentoViagem->Modal()) return;
        t->stop();
        t->deleteLater();
        f();
    });
    t->start(10);
}

TEST_F(Entrada, TheTripListOpensModalOrModeless)
{
    ASSERT_EQ(DBSync(nullptr, session.get(), nullptr), 0);
    QString caption;
    whenTheListIsModal([&] {
        ASSERT_TRUE(F_FechamentoViagem);
        caption = F_FechamentoViagem->windowTitle();
        QTest::keyClick(F_FechamentoViagem, Qt::Key_Escape);
    });
    ASSERT_EQ(Ex_F_FechamentoViagem(nullptr, 1), 0) << LibLastError();
    EXPECT_EQ(caption, QStringLiteral("Fechamento de Viagem"));
    EXPECT_FALSE(F_FechamentoViagem); // freed after its modal showing

    ASSERT_EQ(Ex_F_FechamentoViagem(nullptr, 0), 0);
    QPointer<TF_FechamentoViagem> modeless = F_FechamentoViagem;
    ASSERT_TRUE(modeless);
    EXPECT_TRUE(modeless->isVisible());

    // a modal list shown meanwhile is freed; the modeless one stays
    whenTheListIsModal([&] {
        ASSERT_TRUE(F_FechamentoViagem);
        EXPECT_NE(F_FechamentoViagem, modeless);
        F_FechamentoViagem->Close();
    });
    ASSERT_EQ(Ex_F_FechamentoViagem(nullptr, 1), 0) << LibLastError();
    EXPECT_EQ(F_FechamentoViagem, modeless);
    EXPECT_EQ(LibExit(), 0);
    EXPECT_TRUE(modeless.isNull());
    EXPECT_FALSE(F_FechamentoViagem);
    EXPECT_FALSE(DataModule_Library);
    EXPECT_FALSE(F_Erro);
    EXPECT_FALSE(vcl::Application->OnException);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return testsupport::runAllTests();
}
