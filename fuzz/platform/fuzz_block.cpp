// The block interpreter must parse any text into a block or a DatabaseError, and run what it
// parses against a session without crashing. Loops are not run: a fuzzed loop may never end.

#include "platform/dbserver/Block.h"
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
        created->executeScript("CREATE TABLE NIMBO.T (ID NUMBER, NOME VARCHAR2(20), D DATE);\n"
                               "INSERT INTO NIMBO.T VALUES (1, 'um', SYSDATE);\n");
        created->routines().addProcedure("NIMBO.PKG.P", {{"A"}, {"B", dbserver::ParamMode::Out}},
                                         [](dbserver::Session&, dbserver::Args& a) {
                                             a[1] = a[0];
                                             return dbserver::Value();
                                         });
        return created;
    }();
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto toks = dbserver::tokenize(text);
        auto program = dbserver::parseBlock(toks);
        std::string upper = dbserver::asciiUpper(text);
        if (upper.find("LOOP") != std::string::npos) return 0;
        dbserver::Binds b;
        b.set("X", dbserver::Value(1));
        session().execute(text, b);
    } catch (const dbserver::DatabaseError&) {
    }
    return 0;
}
