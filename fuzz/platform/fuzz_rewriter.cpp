// The statement rewriter must turn any text into a statement or a DatabaseError, never crash or hang.

#include "platform/dbserver/Error.h"
#include "platform/dbserver/Lexer.h"
#include "platform/dbserver/Rewriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

class FuzzCatalog final : public dbserver::Catalog
{
public:
    bool isSchema(std::string_view n) const override { return n == "NIMBO" || n == "NIMBO_FIN"; }
    bool isRoutine(std::string_view n) const override { return n == "NIMBO.PKG.F" || n == "NIMBO.PKG.T"; }
    bool isPipelined(std::string_view n) const override { return n == "NIMBO.PKG.T"; }
    dbserver::ColumnKind columnKind(std::string_view, std::string_view c) const override
    {
        if (c == "D") return dbserver::ColumnKind::Date;
        if (c == "N") return dbserver::ColumnKind::Number;
        return dbserver::ColumnKind::Unknown;
    }
    dbserver::ColumnType columnType(std::string_view t, std::string_view c) const override
    {
        dbserver::ColumnType r;
        r.kind = columnKind(t, c);
        if (c == "N") {
            r.precision = 15;
            r.scale = 2;
            r.scaled = true;
        }
        return r;
    }
    std::vector<std::string> columnNames(std::string_view) const override { return {"D", "N"}; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view sql(reinterpret_cast<const char*>(data), size);
    FuzzCatalog cat;
    try {
        auto toks = dbserver::tokenize(sql);
        (void)dbserver::rewriteStatement(toks, cat);
    } catch (const dbserver::DatabaseError&) {
    }
    try {
        auto toks = dbserver::tokenize(sql);
        (void)dbserver::rewriteDdlTokens(toks, 0, toks.size() - 1, cat);
    } catch (const dbserver::DatabaseError&) {
    }
    return 0;
}
