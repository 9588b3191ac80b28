// The library's entry points: adopting the host's session and its parameters, opening the trip
// list, releasing, and the plug-in exporting its entry points only.

#include "platform/vcl/Application.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/base/U_Erro.h"
#include "src/host/Library.h"
#include "src/trips/U_FechamentoViagem.h"

#include "tests/support/ErpSession.h"
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>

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

    ASSERT_EQ(DBSync(nullptr, session.get(), nullptr), 0);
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

TEST_F(Entrada, TheTripListOpensModalOrModeless)
{
    ASSERT_EQ(DBSync(nullptr, session.get(), nullptr), 0);
    QString caption;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(F_FechamentoViagem);
        caption = F_FechamentoViagem->windowTitle();
        F_FechamentoViagem->accept();
    });
    ASSERT_EQ(Ex_F_FechamentoViagem(nullptr, 1), 0) << LibLastError();
    EXPECT_EQ(caption, QStringLiteral("Fechamento de Viagem"));
    EXPECT_FALSE(F_FechamentoViagem); // freed after its modal showing

    ASSERT_EQ(Ex_F_FechamentoViagem(nullptr, 0), 0);
    ASSERT_TRUE(F_FechamentoViagem);
    EXPECT_TRUE(F_FechamentoViagem->isVisible());
    EXPECT_EQ(LibExit(), 0);
    EXPECT_FALSE(F_FechamentoViagem);
    EXPECT_FALSE(DataModule_Library);
    EXPECT_FALSE(F_Erro);
    EXPECT_FALSE(vcl::Application->OnException);
}

TEST(Plugin, ExportsItsEntryPointsOnly)
{
    void* lib = dlopen(FV_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(lib) << dlerror();
    for (const char* name : {"DBSync", "Ex_F_FechamentoViagem", "LibExit", "LibLastError"})
        EXPECT_TRUE(dlsym(lib, name)) << name;
    EXPECT_FALSE(dlsym(lib, "_Z18LeParametrosSessaov"));
    auto libExit = reinterpret_cast<int (*)()>(dlsym(lib, "LibExit"));
    ASSERT_TRUE(libExit);
    EXPECT_EQ(libExit(), 0);
    dlclose(lib);

    // unloaded without LibExit: its shared objects go with it
    lib = dlopen(FV_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(lib);
    dlclose(lib);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
