#pragma once
// What the tests of the ERP stand-in share: sessions over a fresh ERP database, temporary files and
// the database of a test on the engine of the run (tests/support/erp), and the values they read back
// as text.

#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/dbserver/Session.h"
#include "tests/support/erp/ErpSession.h"

#include <gtest/gtest.h>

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

// Every sequence that the demo draws from continues past every key its table holds, the demo's
// fixed keys among them.
inline void expectDemoSequencesPastKeys(Session& s)
{
    for (const auto& d : erp::demo::kDemoSequences) {
        const double last =
            s.scalar(std::string("SELECT NVL(MAX(") + d.key + "), 0) FROM " + d.table).toDouble();
        EXPECT_GT(double(s.nextValue(d.sequence)), last) << d.sequence << " beside " << d.table;
    }
}

} // namespace erptest
