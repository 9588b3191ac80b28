#include "tests/support/erp/ErpSession.h"

#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace testsupport {

std::unique_ptr<dbserver::Session> openErp(const std::string& path, const std::string& user, bool load,
                                           std::function<double()> clock, const std::string& master)
{
    dbserver::SessionOptions o;
    o.path = path;
    o.user = user;
    o.masterPath = master;
    auto s = dbserver::Session::open(o);
    if (clock) s->setClock(std::move(clock));
    erp::packages::registerPackages(*s);
    if (load) erp::schema::loadSchema(*s);
    return s;
}

std::unique_ptr<dbserver::Session> openErpSession()
{
    auto s = openErp(":memory:", "NIMBO", true, {});
    erp::demo::addDemoData(*s);
    return s;
}

double demoNow()
{
    return dbserver::daysFromCivil(2026, 12, 15, 9, 0, 0);
}

void copyDemoDatabase(const TempDbFile& file)
{
    static const TempDbFile demo("demo");
    static const bool built = [] {
        erp::demo::buildDemoDatabase(demo.path, demoNow);
        return true;
    }();
    (void)built;
    file.cleanup();
    std::filesystem::copy_file(demo.path, file.path);
}

bool screensOnPostgreSql()
{
    const char* engine = std::getenv("FV_TEST_ENGINE");
    return engine && std::strcmp(engine, "postgresql") == 0;
}

std::unique_ptr<dbtest::PgTestDatabase> cloneDemoDatabase()
{
    if (dbtest::testServer().empty()) return std::make_unique<dbtest::PgTestDatabase>();
    // built once; no session stays on it, since a database being read cannot be a template
    static const dbtest::PgTestDatabase demo;
    static const bool built = [] {
        erp::demo::buildDemoDatabase(demo.url, demoNow);
        return true;
    }();
    (void)built;
    return std::make_unique<dbtest::PgTestDatabase>(demo.name);
}

ErpTestDatabase::ErpTestDatabase(Kind kind)
{
    if (screensOnPostgreSql()) {
        server_ = kind == Kind::DemoCopy ? cloneDemoDatabase() : std::make_unique<dbtest::PgTestDatabase>();
        where_ = server_->url;
        return;
    }
    if (kind == Kind::Memory) {
        where_ = ":memory:";
        return;
    }
    file_ = std::make_unique<TempDbFile>();
    if (kind == Kind::DemoCopy) copyDemoDatabase(*file_);
    where_ = file_->path;
}

std::unique_ptr<dbserver::Session> ErpTestDatabase::open(const std::string& user, bool load,
                                                         std::function<double()> clock,
                                                         const std::string& master) const
{
    return openErp(where_, user, load, std::move(clock), master);
}

} // namespace testsupport
