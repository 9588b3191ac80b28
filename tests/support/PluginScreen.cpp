#include "tests/support/PluginScreen.h"

#include "platform/db/Clock.h"
#include "platform/db/Format.h"
#include "src/data/U_DataModule_Library.h"
#include "src/host/Library.h"
#include "tests/support/ErpSession.h"

namespace testsupport {

QDateTime defaultNow()
{
    return QDateTime(QDate(2026, 12, 15), QTime(9, 0));
}

void PluginScreenTest::SetUp()
{
    ScreenTest::SetUp();
    session = openErpSession();
    SetNow(defaultNow());
    // what the host does to its session before it hands it over
    session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    try {
        library::sync(session.get());
    } catch (const std::exception& e) {
        FAIL() << "DBSync failed: " << e.what();
    }
}

void PluginScreenTest::TearDown()
{
    library::release();
    ScreenTest::TearDown();
    db::SetClock(nullptr);
    session.reset();
}

void PluginScreenTest::SetNow(const QDateTime& now)
{
    const double days = db::daysFromDateTime(now);
    session->setClock([days] { return days; });
    db::SetClock([now] { return now; });
}

db::TDatabase& PluginScreenTest::database() const
{
    return DataModule_Library->Database1;
}

} // namespace testsupport
