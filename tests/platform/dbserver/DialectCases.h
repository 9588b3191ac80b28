#pragma once
// One row of the dialect's conformance table and how it runs: the table is kept in several files by
// subject, each instantiating both suites (the embedded file and the shared server) for its rows.

#include "DbTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace dbtest {

struct Case
{
    const char* rule;
    const char* setup; // statements run first (script form), or nullptr
    const char* sql;
    std::vector<std::pair<std::string, Value>> binds;
    Rows rows;         // expected rows, values rendered as text
    const char* error; // expected error text fragment, instead of rows
    std::vector<std::string> labels = {};
};

// On the embedded file.
class Dialect : public ::testing::TestWithParam<Case>
{
};

// The same rules on the shared server.
class DialectOnPostgreSql : public ::testing::TestWithParam<Case>
{
};

inline void runCase(const Case& c, Session& session)
{
    Session* s = &session;
    if (c.setup) s->executeScript(c.setup);
    Binds b;
    for (auto& [n, v] : c.binds)
        b.set(n, v);
    try {
        auto cur = s->query(c.sql, b);
        Rows got = rowsOf(*cur);
        if (c.error) FAIL() << "expected an error containing \"" << c.error << "\"";
        EXPECT_EQ(got, c.rows);
        if (!c.labels.empty()) {
            std::vector<std::string> labels;
            for (auto& col : cur->columns())
                labels.push_back(col.name);
            EXPECT_EQ(labels, c.labels);
        }
    } catch (const DatabaseError& e) {
        if (!c.error) FAIL() << "unexpected error: " << e.what();
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        // the session stays usable after any failure
        EXPECT_EQ(render(s->scalar("SELECT 1 FROM DUAL")), "1");
    }
}

inline std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return ruleName(info);
}

} // namespace dbtest
