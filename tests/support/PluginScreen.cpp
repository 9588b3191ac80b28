#include "tests/support/PluginScreen.h"

#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "platform/db/Clock.h"
#include "platform/db/Format.h"
#include "src/data/U_DataModule_Library.h"
#include "src/host/Library.h"

#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

namespace {
// The demo database is built once per test program; each test opens a copy of its own.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

const QString& demoDatabase()
{
    static const QString path = [] {
        const QString p = folder().filePath(QStringLiteral("demo.db"));
        erp::demo::buildDemoDatabase(p.toStdString());
        return p;
    }();
    return path;
}
} // namespace

QDateTime defaultNow()
{
    return QDateTime(QDate(2026, 12, 15), QTime(9, 0));
}

void PluginScreenTest::SetUp()
{
    ScreenTest::SetUp();
    static int copies = 0;
    file_ = folder().filePath(QStringLiteral("teste%1.db").arg(++copies));
    try {
        if (!QFile::copy(demoDatabase(), file_)) FAIL() << "could not copy the demo database";
        dbserver::SessionOptions o;
        o.path = file_.toStdString();
        session = dbserver::Session::open(o);
        erp::packages::registerPackages(*session);
    } catch (const std::exception& e) {
        FAIL() << "no demo database: " << e.what();
    }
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
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(file_ + QLatin1String(suffix));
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
