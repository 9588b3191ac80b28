#include "tests/support/PluginScreen.h"

#include "platform/db/Clock.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/base/U_Erro.h"
#include "tests/support/erp/ErpSession.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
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

// Under FV_STATEMENTS_DIR, every statement the screens ran, once each (by its text and its binds'
// kinds) in the order first run, is written at the program's end to <program>.sql there: the corpus
// that test_statement_corpus prepares on each engine. Each entry is a line "-- <test> |" with each
// bind as NAME:kind (null, number, text, date), its text and a line holding only "/".
class StatementLog
{
public:
    static void start()
    {
        static StatementLog log;
        if (log.dir_.empty()) return;
        db::SetStatementMonitor(
            [](const std::string& sql, const dbserver::Binds& binds) { log.note(sql, binds); });
    }
    ~StatementLog()
    {
        if (dir_.empty() || entries_.empty()) return;
        std::filesystem::create_directories(dir_);
        const std::filesystem::path file = dir_ / (std::string(program_invocation_short_name) + ".sql");
        const std::filesystem::path part = file.string() + ".part";
        {
            std::ofstream out(part, std::ios::trunc);
            for (const auto& [header, sql] : entries_)
                out << "-- " << header << "\n" << sql << "\n/\n";
        }
        std::filesystem::rename(part, file);
    }

private:
    StatementLog()
    {
        if (const char* d = std::getenv("FV_STATEMENTS_DIR")) dir_ = d;
    }
    void note(const std::string& sql, const dbserver::Binds& binds)
    {
        std::string kinds;
        for (const auto& e : binds.entries()) {
            const dbserver::Value& v = e.value;
            kinds += " " + e.name + ":" +
                     (v.isNull()     ? "null"
                      : v.isDate()   ? "date"
                      : v.isNumber() ? "number"
                                     : "text");
        }
        // a line "/" would end the entry early: such a text is not kept
        if (sql.find("\n/\n") != std::string::npos || !seen_.insert(kinds + "\n" + sql).second) return;
        const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string test = t ? std::string(t->test_suite_name()) + "." + t->name() : std::string("-");
        entries_.emplace_back(test + " |" + kinds, sql);
    }

    std::filesystem::path dir_;
    std::set<std::string> seen_;
    std::vector<std::pair<std::string, std::string>> entries_;
};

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
    StatementLog::start();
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

void PluginScreenTest::OpenSession(const std::string& path, const std::string& master)
{
    const std::string& where = !path.empty() ? path : databaseWhere();
    session = openErp(where, "NIMBO", false, fixedNow, master);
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
