// The database link @MASTER on the shared server: two databases of the test server, the master's
// tables read and written through postgres_fdw inside the caller's transaction, its sequences drawn
// there.

#include "MasterLinkCases.h"
#include "PgTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using namespace dbtest;

namespace {

TEST(PgDatabaseLink, MasterDatabaseLink)
{
    PgTestDatabase master;
    PgTestDatabase local;
    if (!master.available()) GTEST_SKIP() << "no PostgreSQL test server (scripts/with-postgresql)";
    openTestSession(master.url)->executeScript(kMasterSchema);
    openTestSession(local.url)->executeScript(kLocalSchema);
    checkMasterDatabaseLink(local.url, master.url);
}

TEST(PgDatabaseLink, TheGoodsReturnsStatementsThroughTheLink)
{
    PgTestDatabase master;
    PgTestDatabase local;
    if (!master.available()) GTEST_SKIP() << "no PostgreSQL test server (scripts/with-postgresql)";
    checkGoodsReturnThroughTheLink(local.url, master.url);
}

// Each session's start makes what is missing: a table made on the master since, the server again
// where the master's connection string changed; a master out of reach keeps no session from its own
// database.
TEST(PgDatabaseLink, EachSessionsStartMakesWhatTheLinkLacks)
{
    PgTestDatabase master;
    PgTestDatabase local;
    if (!master.available()) GTEST_SKIP() << "no PostgreSQL test server (scripts/with-postgresql)";
    auto m = openTestSession(master.url);
    m->executeScript(kMasterSchema);
    openTestSession(local.url)->executeScript(kLocalSchema);
    SessionOptions o;
    o.path = local.url;
    o.masterPath = master.url;
    EXPECT_EQ(render(Session::open(o)->scalar("SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO@MASTER")), "1");

    m->execute("CREATE TABLE NIMBO_FIN.BANCO_MASTER (CODIGO_BANCO NUMBER(3), NOME CHAR(12))");
    m->execute("INSERT INTO NIMBO_FIN.BANCO_MASTER VALUES (7, 'SETE')");
    o.masterPath = master.url + "&application_name=fv_link_test";
    auto s = Session::open(o);
    EXPECT_EQ(
        render(s->scalar("SELECT NOME || '|' FROM NIMBO_FIN.BANCO_MASTER@MASTER WHERE CODIGO_BANCO = 7")),
        "SETE        |");
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO@MASTER")), "1");
    // a second session on the same terms finds everything made
    EXPECT_EQ(render(Session::open(o)->scalar("SELECT NIMBO_VEN.SQ_PEDIDO.NEXTVAL@MASTER FROM DUAL")), "500");

    o.masterPath =
        master.url.substr(0, master.url.find('?')) + "_nenhum" + master.url.substr(master.url.find('?'));
    std::unique_ptr<Session> away;
    ASSERT_NO_THROW(away = Session::open(o));
    EXPECT_EQ(render(away->scalar("SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO")), "1");
    EXPECT_THROW(away->scalar("SELECT COUNT(*) FROM NIMBO_VEN.EMPRESA_MASTER@MASTER"), DatabaseError);
}

// The master's password goes into the link's user mapping, where postgres_fdw reads it, and into no
// statement's text that the server logs.
TEST(PgDatabaseLink, TheMastersPasswordStaysOutOfTheServersLog)
{
    PgTestDatabase master;
    PgTestDatabase local;
    if (!master.available()) GTEST_SKIP() << "no PostgreSQL test server (scripts/with-postgresql)";
    openTestSession(master.url)->executeScript(kMasterSchema);
    openTestSession(local.url)->executeScript(kLocalSchema);
    auto admin = PgTestDatabase::engine(local.url);
    admin->exec("ALTER DATABASE " + local.name + " SET log_statement = 'all'");
    const std::string secret = "segredo do 'link'\\";
    SessionOptions o;
    o.path = local.url;
    o.masterPath = master.url + "&password=" + "segredo%20do%20%27link%27%5C";
    EXPECT_EQ(render(Session::open(o)->scalar("SELECT NOME FROM NIMBO_VEN.EMPRESA_MASTER@MASTER")), "MATRIZ");
    {
        auto st = admin->prepare("SELECT COUNT(*) FROM pg_user_mappings WHERE srvname = 'fv_link_master'"
                                 " AND 'password=' || ?1 = ANY (umoptions)");
        st->bind(1, Value(secret));
        ASSERT_TRUE(st->step());
        EXPECT_EQ(st->columnInteger(0), 1);
    }
    std::ifstream log(std::string(std::getenv("PGHOST") ? std::getenv("PGHOST") : "") + "/server.log");
    ASSERT_TRUE(log.good()) << "no server log";
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("fv_link_master"), std::string::npos) << "the link's statements are not in the log";
    EXPECT_EQ(logged.find("segredo"), std::string::npos);
}

} // namespace
