// A whole session over a small schema must turn any text into rows, a count or a DatabaseError:
// statements are rewritten and run, so the built-in functions, the routines and the limits of
// depth and length all meet the input. Loops are not run: a fuzzed loop may never end.

#include "platform/dbserver/Session.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

dbserver::Session& session()
{
    static std::unique_ptr<dbserver::Session> s = [] {
        dbserver::SessionOptions o;
        o.path = ":memory:";
        auto created = dbserver::Session::open(o);
        created->setClock([] { return dbserver::daysFromCivil(2026, 12, 15, 10, 30, 0); });
        created->executeScript(
            "CREATE TABLE NIMBO_FIN.TITULO (ID NUMBER(10) PRIMARY KEY, VALOR NUMBER(15,2), NOME VARCHAR2(20),"
            " VENCIMENTO DATE, CODIGO CHAR(3));\n"
            "CREATE SEQUENCE NIMBO_FIN.SQ_TITULO;\n"
            "CREATE GLOBAL TEMPORARY TABLE NIMBO.TMP (A NUMBER) ON COMMIT PRESERVE ROWS;\n"
            "INSERT INTO NIMBO_FIN.TITULO VALUES (1, 10.5, 'um', SYSDATE, 'A');\n"
            "INSERT INTO NIMBO_FIN.TITULO VALUES (2, NULL, NULL, NULL, NULL);\n");
        created->routines().addFunction("NIMBO.PKG.F", {{"A"}},
                                        [](dbserver::Session&, dbserver::Args& a) { return a[0]; });
        created->routines().addProcedure("NIMBO.PKG.P", {{"A"}, {"B", dbserver::ParamMode::Out}},
                                         [](dbserver::Session&, dbserver::Args& a) {
                                             a[1] = a[0];
                                             return dbserver::Value();
                                         });
        created->routines().addPipelined(
            "NIMBO.PKG.T", {{"N"}}, {"N"}, [](dbserver::Session&, const dbserver::Args& a) {
                std::vector<std::vector<dbserver::Value>> rows;
                if (a[0].isNumber() && a[0].toDouble() > 0 && a[0].toDouble() < 10) rows.push_back({a[0]});
                return rows;
            });
        return created;
    }();
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (dbserver::asciiUpper(text).find("LOOP") != std::string::npos) return 0;
    dbserver::Session& s = session();
    dbserver::Binds b;
    b.set("X", dbserver::Value(1));
    b.set("T", dbserver::Value("0,5"));
    b.set("D", dbserver::Value::date(46000.5));
    try {
        auto c = s.query(text, b);
        for (int rows = 0; rows < 1000 && c->next(); ++rows)
            for (int i = 0; i < c->columnCount(); ++i)
                (void)c->value(i);
    } catch (const dbserver::DatabaseError&) {
        try {
            s.execute(text, b);
        } catch (const dbserver::DatabaseError&) {
        }
    }
    if (s.inTransaction()) s.rollback();
    return 0;
}
