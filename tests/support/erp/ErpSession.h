#pragma once
// Sessions over the ERP's database for tests: the schema, the server packages, the demo rows, each
// on a clock the test chooses.

#include "platform/dbserver/Session.h"
#include "tests/support/dbserver/PgTestDatabase.h"
#include "tests/support/dbserver/TestDatabase.h"

#include <functional>
#include <memory>
#include <string>

namespace testsupport {

// A session over the ERP's database at `path` with the server packages registered and the server's
// clock at `clock` (the machine's when empty). The schema is loaded when `load` is set: the first
// session of a new database, not the further sessions of one file nor a copy of the demo database.
// `master`, when given, is the database behind the link @MASTER.
std::unique_ptr<dbserver::Session>
openErp(const std::string& path = ":memory:", const std::string& user = "NIMBO", bool load = true,
        std::function<double()> clock = fixedNow, const std::string& master = {});

// A fresh in-memory ERP database with the demo rows, on the machine's clock.
std::unique_ptr<dbserver::Session> openErpSession();

// 15/12/2026 09:00: the time the demo database of a test program is built at, and the time of a
// screen test unless it sets another.
double demoNow();

// Copies into `file` the demo database, built once per test program on the clock demoNow().
void copyDemoDatabase(const TempDbFile& file);

// The trip road's tests (its screens, the plug-in's entry, its tables, package and demo rows) run on
// the tests' PostgreSQL server instead of a file when FV_TEST_ENGINE is "postgresql" (the second run
// that ctest registers for them, <test>_postgresql).
bool screensOnPostgreSql();

// A database of its own on the tests' PostgreSQL server holding the demo database, which each test
// program builds once there on the clock demoNow() and copies per call (CREATE DATABASE ...
// TEMPLATE). Not available() without a test server.
std::unique_ptr<dbtest::PgTestDatabase> cloneDemoDatabase();

// The ERP's database of one test on the engine of the run (screensOnPostgreSql): on the embedded
// engine an in-memory database, a file of the temporary folder or a copy of the demo database; on
// PostgreSQL a database of its own on the tests' server (empty, or a copy of the demo database built
// there once), dropped at the end of the scope. Not available() on PostgreSQL without a test server:
// the test then skips.
class ErpTestDatabase
{
public:
    enum class Kind
    {
        Memory,   // empty; each session opened on the file's engine is a database of its own
        File,     // empty, shared by the sessions opened on it
        DemoCopy, // a copy of the demo database of copyDemoDatabase() or cloneDemoDatabase()
    };
    explicit ErpTestDatabase(Kind kind);

    bool available() const { return !where_.empty(); }
    // the path or the connection string that sessions open
    const std::string& where() const { return where_; }
    // a session as openErp() opens one, on this database (`master`: the database behind @MASTER)
    std::unique_ptr<dbserver::Session> open(const std::string& user = "NIMBO", bool load = true,
                                            std::function<double()> clock = fixedNow,
                                            const std::string& master = {}) const;

private:
    std::unique_ptr<TempDbFile> file_;
    std::unique_ptr<dbtest::PgTestDatabase> server_;
    std::string where_;
};

// In a test's body or SetUp: skips the test where `db` is not available.
#define FV_NEEDS_DATABASE(db)                                                                                \
    if (!(db).available()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)"

} // namespace testsupport
