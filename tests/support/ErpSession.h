#pragma once
// A fresh in-memory ERP database for tests: the schema, the server packages and the demo rows.

#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/dbserver/Session.h"

#include <memory>

namespace testsupport {

inline std::unique_ptr<dbserver::Session> openErpSession()
{
    dbserver::SessionOptions o;
    o.path = ":memory:";
    auto s = dbserver::Session::open(o);
    erp::schema::loadSchema(*s);
    erp::packages::registerPackages(*s);
    erp::demo::addDemoData(*s);
    return s;
}

} // namespace testsupport
