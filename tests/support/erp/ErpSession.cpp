#include "tests/support/erp/ErpSession.h"

#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"

#include <filesystem>

namespace testsupport {

std::unique_ptr<dbserver::Session> openErp(const std::string& path, const std::string& user, bool load,
                                           std::function<double()> clock)
{
    dbserver::SessionOptions o;
    o.path = path;
    o.user = user;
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

} // namespace testsupport
