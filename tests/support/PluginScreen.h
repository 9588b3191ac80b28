#pragma once
// The fixture of every screen test: the plug-in as the host runs it, made of the libraries the test
// links. Each test gets a fresh demo database (schema, server packages, demo rows), a copy of the one
// the test program builds once on the fixture's clock; its session has the host's company (1); the
// data module adopts that session as DBSync does, with the error form installed as the application's
// exception handler; the dialog script of ScreenTest expects the boxes; the server's and the
// workstation's clocks read one time. Everything is released as LibExit releases it. Under
// FV_TEST_ENGINE=postgresql the demo database is a copy on the tests' PostgreSQL server instead
// (skipped without one), so that the same screens run on the shared server.
//
// DBSync itself lives in src/host, which links every screen; the fixture takes its steps instead, so
// that a screen's test links that screen's library and what it stands on, no more. A library over
// the base forms whose shared objects the plug-in makes and frees (the search dialogs, the listings'
// registry, the trip list) adds its steps through its part of the fixture, tests/support/<folder>,
// which fv_screen_test links for each library a test names.

#include "platform/db/Database.h"
#include "platform/dbserver/Session.h"
#include "tests/support/dbserver/PgTestDatabase.h"
#include "tests/support/dbserver/TestDatabase.h"
#include "tests/support/vcl/VclTesting.h"

#include <QDateTime>

#include <memory>
#include <string>

namespace testsupport {

// 15/12/2026 09:00: the time of a screen test unless it sets another, and of its demo database.
QDateTime defaultNow();

// The steps a library adds to the plug-in's start (after the search dialogs' place, before the data
// module adopts the session) and to its release. Returns true, for a part's static initializer.
bool addPluginPart(void (*load)(), void (*release)());

class PluginScreenTest : public vcl::testing::ScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the server's and the workstation's clocks to one time.
    void SetNow(const QDateTime& now);
    // The data module's connection, "Data_Base".
    db::TDatabase& database() const;
    // Ends the session over the test's database, the plug-in's connection closing its datasets
    // first, so that another process may take the file; OpenSession opens another as the host does
    // (its company, the fixture's clocks) on the test's file, or on the file of another process's
    // test, and hands it to the plug-in again.
    // A test's child process given FV_TEST_DATABASE (databaseWhere() of its parent's test) opens
    // that database instead of a copy of its own, so that a child killed midway leaves no file.
    void CloseSession();
    // `master`, when given, is the database behind the link @MASTER.
    void OpenSession(const std::string& path = {}, const std::string& master = {});
    const std::string& databasePath() const { return file_.path; }
    // The test's database as sessions open it: its file, or its connection string on the server.
    const std::string& databaseWhere() const
    {
        return !foreign_.empty() ? foreign_ : server_ ? server_->url : file_.path;
    }

    std::unique_ptr<dbserver::Session> session;

private:
    TempDbFile file_;
    double nowDays_ = 0; // the server's clock, as SetNow set it
    std::unique_ptr<dbtest::PgTestDatabase> server_;
    std::string foreign_; // FV_TEST_DATABASE
};

} // namespace testsupport
