#pragma once
// What the tests of the ERP stand-in share: sessions over a fresh ERP database, temporary files and
// the database of a test on the engine of the run (tests/support/erp), and the values they read back
// as text.

#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/dbserver/Session.h"
#include "tests/support/erp/ErpSession.h"

#include <string>

namespace erptest {

using namespace dbserver;

using testsupport::ErpTestDatabase;
using testsupport::fixedNow;
using testsupport::openErp;
using testsupport::TempDbFile;

inline std::string text(const Value& v)
{
    if (v.isNull()) return "NULL";
    if (v.isText()) return v.text();
    if (v.type() == ValueType::Integer) return std::to_string(v.integer());
    return toText(v, Nls{});
}

} // namespace erptest
