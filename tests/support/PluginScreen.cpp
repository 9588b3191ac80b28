#include "tests/support/PluginScreen.h"

#include "platform/db/Clock.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/base/U_Erro.h"
#include "tests/support/erp/ErpSession.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace testsupport {

namespace {
std::vector<std::pair<void (*)(), void (*)()>>& parts()
{
    static std::vector<std::pair<void (*)(), void (*)()>> p;
    return p;
}

// What DBSync does, over the libraries this test program links.
void sync(dbserver::Session* session)
{
    for (const auto& part : parts())
        part.first();
    vcl::Application->CreateForm(F_Erro);
    vcl::Application->CreateForm(DataModule_Library);
    db::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    vcl::Application->OnException = [](QObject* sender, const std::exception& e) {
        F_Erro->Translate(sender, e);
    };
    db::TDatabase& d = DataModule_Library->Database1;
    d.Close();
    d.SetHandle(session);
    const QString params = LeParametrosSessao();
    d.Params = params.isEmpty() ? QStringList() : params.split(QStringLiteral("\r\n"));
    bool ok = false;
    const int language = d.param(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(ok ? language : 1);
}

// What LibExit does.
void release()
{
    vcl::Application->OnException = nullptr;
    for (auto part = parts().rbegin(); part != parts().rend(); ++part)
        part->second();
    vcl::FreeAndNil(F_Erro);
    vcl::FreeAndNil(DataModule_Library);
}
} // namespace

QDateTime defaultNow()
{
    return db::dateTimeFromDays(demoNow());
}

bool addPluginPart(void (*load)(), void (*release)())
{
    parts().emplace_back(load, release);
    return true;
}

void PluginScreenTest::SetUp()
{
    ScreenTest::SetUp();
    if (const char* parent = std::getenv("FV_TEST_DATABASE")) foreign_ = parent;
    if (foreign_.empty() && screensOnPostgreSql()) {
        try {
            server_ = cloneDemoDatabase();
        } catch (const std::exception& e) {
            FAIL() << "no demo database on the PostgreSQL server: " << e.what();
        }
        if (!server_->available()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    }
    try {
        if (server_ || !foreign_.empty()) {
            session = openErp(databaseWhere(), "NIMBO", false);
        } else {
            copyDemoDatabase(file_);
            session = openErp(file_.path, "NIMBO", false);
        }
    } catch (const std::exception& e) {
        FAIL() << "no demo database: " << e.what();
    }
    SetNow(defaultNow());
    // what the host does to its session before it hands it over
    session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    try {
        sync(session.get());
    } catch (const std::exception& e) {
        FAIL() << "DBSync failed: " << e.what();
    }
}

void PluginScreenTest::TearDown()
{
    release();
    ScreenTest::TearDown();
    db::SetClock(nullptr);
    session.reset();
    file_.cleanup();
    server_.reset();
}

void PluginScreenTest::CloseSession()
{
    database().Close();
    session.reset();
}

void PluginScreenTest::OpenSession(const std::string& path)
{
    const std::string& where = !path.empty() ? path : databaseWhere();
    session = openErp(where, "NIMBO", false);
    session->setClock([days = nowDays_] { return days; });
    session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    database().SetHandle(session.get());
}

void PluginScreenTest::SetNow(const QDateTime& now)
{
    const double days = db::daysFromDateTime(now);
    nowDays_ = days;
    session->setClock([days] { return days; });
    db::SetClock([now] { return now; });
}

db::TDatabase& PluginScreenTest::database() const
{
    return DataModule_Library->Database1;
}

} // namespace testsupport
