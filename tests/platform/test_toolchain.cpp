// The libraries every layer stands on are present and usable in the test environment.
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

TEST(Toolchain, SqliteIsRecentEnoughForTheDialectLayer)
{
    // HAVING without GROUP BY and the DQS switches need 3.39 or later.
    EXPECT_GE(sqlite3_libversion_number(), 3039000);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    int dqs = -1;
    EXPECT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, &dqs), SQLITE_OK);
    EXPECT_EQ(dqs, 0);
    sqlite3_close(db);
}

TEST(Toolchain, WidgetsRunOffscreen)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QWidget w;
    w.resize(200, 100);
    w.show();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}
