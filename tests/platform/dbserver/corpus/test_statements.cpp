// Every statement that the screen tests sent, as their fixture wrote them down (FV_STATEMENTS_DIR,
// one file per screen test), prepared on the engine of the run and run once on a copy of the demo
// database with every bind NULL: a query read to its first row, DML and blocks undone afterwards.
// Each ran on the file in its screen's test (the fixture notes only what ran), so the shared server
// must take it too. An error that a NULL bind explains (a NULL into a key, no row, a package's own
// refusal) counts as run, and a statement over a table that its test made for itself is left out.

#include "erp/schema/SchemaFiles.h"
#include "tests/support/dbserver/StatementWords.h"
#include "tests/support/erp/ErpSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace dbserver;

namespace {

struct Entry
{
    std::string where;              // <screen test>: <test>
    std::vector<std::string> dates; // the binds that held dates
    std::string sql;
};

// A file of entries: "-- <test> |" with each bind as NAME:kind, the statement's lines, a line holding
// only "/".
void readStatements(const std::filesystem::path& path, std::multimap<std::string, Entry>& out)
{
    std::ifstream in(path);
    std::string line, header, sql;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            header = line.rfind("-- ", 0) == 0 ? line.substr(3) : line;
            sql.clear();
            inside = true;
        } else if (line == "/") {
            Entry e{path.stem().string() + ": " + header.substr(0, header.find(" |")), {}, sql};
            std::istringstream binds(header.substr(std::min(header.size(), header.find(" |") + 2)));
            for (std::string b; binds >> b;) {
                std::transform(b.begin(), b.end(), b.begin(),
                               [](unsigned char c) { return char(std::toupper(c)); });
                if (b.size() > 5 && b.compare(b.size() - 5, 5, ":DATE") == 0)
                    e.dates.push_back(b.substr(0, b.size() - 5));
            }
            out.emplace(sql, std::move(e));
            inside = false;
        } else {
            sql += (sql.empty() ? "" : "\n") + line;
        }
    }
    EXPECT_FALSE(inside) << path << ": the last statement is not closed by a line holding only \"/\"";
}

// The errors that a NULL bind or the demo's data explain.
bool explainedByTheBinds(const DatabaseError& e)
{
    switch (e.code()) {
    case 1:    // unique key
    case 1400: // NULL into a NOT NULL column
    case 1407:
    case 1403: // no row
    case 1422: // more than one row
    case 1476: // division by zero
    case 1722: // invalid number
    case 6502: // a value that does not fit
    case 2290: // check constraint
    case 2291: // parent key
    case 2292: // child record
        return true;
    default:
        return e.code() >= 20000 && e.code() <= 20999; // the packages' own refusals
    }
}

// An object that no script of the ERP's schema makes: the screen test made it for its own screen (the
// base forms' tests make small tables and sequences of their own), and only its database holds it.
bool ofTheTestItself(const DatabaseError& e)
{
    if (e.code() != 942 && e.code() != 2289) return false;
    const std::string msg = e.what();
    const std::size_t open = msg.rfind('('), close = msg.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    std::string name = msg.substr(open + 1, close - open - 1);
    name = name.substr(name.rfind('.') + 1);
    auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
    for (const erp::schema::SchemaFile& f : erp::schema::schemaFiles()) {
        std::string text(f.text);
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
            if ((at == 0 || !isName(text[at - 1])) &&
                (at + name.size() == text.size() || !isName(text[at + name.size()])))
                return false;
    }
    return true;
}

TEST(StatementCorpus, EveryStatementOfTheScreensIsPreparedAndRunsOnThisEngine)
{
    const char* dir = std::getenv("FV_STATEMENTS_DIR");
    ASSERT_TRUE(dir) << "FV_STATEMENTS_DIR is not set";
    std::multimap<std::string, Entry> entries;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(dir))
        for (const auto& f : std::filesystem::directory_iterator(dir))
            if (f.path().extension() == ".sql") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        readStatements(f, entries);
    ASSERT_FALSE(entries.empty()) << "no statements in " << dir << ": run the screen tests first";

    // the screens that move boxes between this database and the master one write through @MASTER:
    // a second copy of the demo database stands behind the link
    testsupport::ErpTestDatabase master(testsupport::ErpTestDatabase::Kind::DemoCopy);
    testsupport::ErpTestDatabase db(testsupport::ErpTestDatabase::Kind::DemoCopy);
    FV_NEEDS_DATABASE(db);
    auto s = db.open("NIMBO", false, testsupport::demoNow, master.where());
    s->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    for (const auto& [sql, e] : entries) {
        SCOPED_TRACE(e.where + "\n" + sql);
        // NULL, but a date where the screen bound one: the server reads a date bind as a date
        Binds binds;
        for (const std::string& n : dbtest::bindNames(sql))
            binds.set(n, std::find(e.dates.begin(), e.dates.end(), n) != e.dates.end()
                             ? Value::date(testsupport::demoNow())
                             : Value());
        StatementKind kind = StatementKind::Other;
        try {
            kind = s->prepareOnly(sql, binds);
        } catch (const DatabaseError& err) {
            if (!ofTheTestItself(err)) ADD_FAILURE() << "not prepared: " << err.what();
            continue;
        }
        if (kind == StatementKind::Ddl || kind == StatementKind::Transaction) continue;
        try {
            if (kind == StatementKind::Query) {
                auto c = s->query(sql, binds);
                if (c->next())
                    for (int i = 0; i < c->columnCount(); ++i)
                        c->value(i);
            } else {
                s->startTransaction();
                s->execute(sql, binds);
            }
        } catch (const DatabaseError& err) {
            if (!explainedByTheBinds(err) && !ofTheTestItself(err))
                ADD_FAILURE() << "refused as it ran: " << err.what();
        }
        if (s->inTransaction()) s->rollback();
    }
}

} // namespace
