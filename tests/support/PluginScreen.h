#pragma once
// The fixture of every screen test: the plug-in as the host runs it. Each test gets a fresh demo
// database (schema, server packages, demo rows), a copy of the one the test program builds once;
// its session has the host's company (1); the data module adopts that session through the
// library's own steps (DBSync), so the error form is installed as the application's exception
// handler; the dialog script of ScreenTest expects the boxes; the server's and the workstation's
// clocks read one time. Everything is released as LibExit releases it.

#include "platform/db/Database.h"
#include "platform/dbserver/Session.h"
#include "tests/support/VclTesting.h"

#include <QDateTime>

#include <memory>

namespace testsupport {

// 15/12/2026 09:00: the time of a screen test unless it sets another.
QDateTime defaultNow();

class PluginScreenTest : public vcl::testing::ScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the server's and the workstation's clocks to one time.
    void SetNow(const QDateTime& now);
    // The data module's connection, "Data_Base".
    db::TDatabase& database() const;

    std::unique_ptr<dbserver::Session> session;

private:
    QString file_;
};

} // namespace testsupport
