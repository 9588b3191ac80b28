// Every statement and block that the system sends, run once against an ERP database: each must be
// read and rewritten by the server. Objects the ERP stand-in does not hold yet (a table, a column, a
// server routine) and errors of the data (no row, a NULL bind) do not count against a statement;
// a syntax error, a construct the server does not support or an internal error does. Entries refused
// today are listed with their error in known_refused.txt: a refusal outside the list and a listed
// entry that now runs both fail, so the list only shrinks.

#include "tests/support/dbserver/StatementWords.h"
#include "tests/support/erp/ErpSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace dbserver;
using dbtest::bindNames;
using dbtest::words;

namespace {

struct Entry
{
    std::string name;
    std::string file;
    int line = 0;
    std::string sql;
};

std::string trimmed(const std::string& s)
{
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Entries of one file: a header comment "-- Name: what it does", the text, and a line holding only
// "/". Comment lines above an entry's header (the file's own header) are skipped.
std::vector<Entry> readCorpus(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::vector<Entry> out;
    Entry cur;
    std::vector<std::string> text;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (trimmed(line) == "/") {
            while (!text.empty() && trimmed(text.back()).empty())
                text.pop_back();
            std::string sql;
            for (auto& t : text)
                sql += (sql.empty() ? "" : "\n") + t;
            cur.sql = sql;
            cur.file = path.filename().string();
            out.push_back(cur);
            cur = Entry{};
            text.clear();
            continue;
        }
        if (text.empty() && (trimmed(line).empty() || line.rfind("-- ", 0) == 0)) {
            if (line.rfind("-- ", 0) == 0) {
                auto colon = line.find(':');
                cur.name = colon == std::string::npos ? std::string() : trimmed(line.substr(3, colon - 3));
                cur.line = n;
            }
            continue;
        }
        text.push_back(line);
    }
    EXPECT_TRUE(text.empty()) << path << ": the last entry is not closed by a line holding only \"/\"";
    return out;
}

// The first name that an error quotes with `quote`, or empty.
std::string quotedName(const std::string& msg, char quote)
{
    auto b = msg.find(quote);
    auto e = b == std::string::npos ? std::string::npos : msg.find(quote, b + 1);
    return e == std::string::npos ? std::string() : msg.substr(b + 1, e - b - 1);
}

bool callsUnqualified(const std::string& sql, const std::string& name)
{
    std::string up = sql;
    std::transform(up.begin(), up.end(), up.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
    for (std::size_t at = up.find(name); at != std::string::npos; at = up.find(name, at + 1)) {
        bool startsName = at == 0 || !(std::isalnum(static_cast<unsigned char>(up[at - 1])) ||
                                       up[at - 1] == '_' || up[at - 1] == '.');
        std::size_t after = at + name.size();
        while (after < up.size() && up[after] == ' ')
            ++after;
        if (startsName && after < up.size() && up[after] == '(') return true;
    }
    return false;
}

// Whether an error says only that the stand-in lacks an object or that the data did not fit.
bool acceptable(const DatabaseError& e, const std::string& sql)
{
    const std::string msg = e.what();
    switch (e.code()) {
    case 942:  // table or view does not exist
    case 2289: // sequence does not exist
    case 955:  // name already used (the work table of a screen)
    case 1403:
    case 1422:
    case 1:
    case 1400:
    case 1407:
    case 2290:
    case 2291:
    case 2292:
    case 1476:
    case 1722:
    case 6502:
    case 6510:
        return true;
    case 904: {
        // An unknown column, or a routine of a package that the stand-in does not have; an unknown
        // built-in function called without a schema is the server's gap.
        std::string id = quotedName(msg, '"');
        return id.find('.') != std::string::npos || !callsUnqualified(sql, id);
    }
    case 6550: // a routine of a package that the stand-in does not have
        return msg.find("PLS-00201") != std::string::npos &&
               quotedName(msg.substr(msg.find("PLS-00201")), '\'').find('.') != std::string::npos;
    case 6553: // the stand-in's routine has another signature
        return true;
    default:
        return e.code() >= 20000 && e.code() <= 20999; // the packages' own errors
    }
}

// Registers a routine that returns NULL for each server routine that an entry calls and the ERP
// stand-in does not have, so that the rest of the entry is still read and run.
void addMissingRoutines(Session& s, const std::vector<Entry>& entries)
{
    std::set<std::string> schemas;
    for (auto& name : erpSchemas())
        schemas.insert(name);
    for (auto& e : entries) {
        auto w = words(e.sql);
        for (std::size_t i = 0; i + 2 < w.size(); ++i) {
            if (!schemas.count(w[i]) || w[i + 1] != "." ||
                !std::isalpha(static_cast<unsigned char>(w[i + 2][0])))
                continue;
            std::string name = w[i] + "." + w[i + 2];
            std::size_t j = i + 3, parts = 2;
            if (j + 1 < w.size() && w[j] == "." && std::isalpha(static_cast<unsigned char>(w[j + 1][0]))) {
                name += "." + w[j + 1];
                j += 2;
                parts = 3;
            }
            bool call = j < w.size() && w[j] == "(" && (i == 0 || w[i - 1] != "INTO"); // not a column list
            bool linked = j < w.size() && w[j] == "@";
            if (linked || (parts == 2 && !call) || w[j - 1] == "NEXTVAL" || w[j - 1] == "CURRVAL" ||
                s.routines().has(name))
                continue;
            std::vector<Param> params;
            if (call) {
                int depth = 0;
                bool any = false;
                std::string named;
                for (std::size_t k = j; k < w.size(); ++k) {
                    if (w[k] == "(") ++depth;
                    if (w[k] == ")" && --depth == 0) break;
                    if (depth == 1 && k > j && w[k] != ")") any = true;
                    if (depth == 1 && w[k] == "=>") named = w[k - 1];
                    if (depth == 1 && w[k] == ",") {
                        params.push_back({named.empty() ? "P" + std::to_string(params.size() + 1) : named});
                        named.clear();
                    }
                }
                if (any) params.push_back({named.empty() ? "P" + std::to_string(params.size() + 1) : named});
            }
            const std::string before = i > 0 ? w[i - 1] : std::string("BEGIN");
            auto nothing = [](Session&, Args&) { return Value(); };
            if (before == "(" && i > 1 && w[i - 2] == "TABLE") {
                s.routines().addPipelined(name, params, {"COLUNA"}, [](Session&, const Args&) {
                    return std::vector<std::vector<Value>>{};
                });
            } else if (before == "BEGIN" || before == ";" || before == "LOOP" || before == "THEN" ||
                       before == "ELSE") {
                s.routines().addProcedure(name, params, nothing);
            } else {
                s.routines().addFunction(name, params, nothing);
            }
        }
    }
}

struct Outcome
{
    std::string refused; // the error, when the server refused the entry
    std::string stopped; // the error an accepted entry stopped at (a missing object, the data)
};

Outcome run(Session& s, const Entry& e)
{
    Binds binds;
    for (auto& n : bindNames(e.sql))
        binds.set(n, Value());
    Outcome out;
    try {
        auto w = words(e.sql);
        if (!w.empty() && (w[0] == "SELECT" || w[0] == "WITH")) {
            auto c = s.query(e.sql, binds);
            while (c->next()) {
                for (int i = 0; i < c->columnCount(); ++i)
                    c->value(i);
            }
        } else {
            s.execute(e.sql, binds);
        }
    } catch (const DatabaseError& err) {
        (acceptable(err, e.sql) ? out.stopped : out.refused) = err.what();
    } catch (const std::exception& err) {
        out.refused = std::string("not a DatabaseError: ") + err.what();
    }
    if (s.inTransaction()) s.rollback();
    return out;
}

// Entry name -> the error it gave when it was listed.
std::map<std::string, std::string> readKnownRefused(const std::filesystem::path& path)
{
    std::map<std::string, std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (trimmed(line).empty() || line[0] == '#') continue;
        auto bar = line.find(" | ");
        EXPECT_NE(bar, std::string::npos) << "known_refused.txt: not \"name | error\": " << line;
        if (bar == std::string::npos) continue;
        out[trimmed(line.substr(0, bar))] = trimmed(line.substr(bar + 3));
    }
    return out;
}

TEST(Corpus, EveryStatementIsReadAndRewritten)
{
    const char* corpus = std::getenv("FV_CORPUS_DIR");
    ASSERT_TRUE(corpus) << "FV_CORPUS_DIR is not set";
    const std::filesystem::path dir = corpus;
    std::vector<Entry> entries;
    std::vector<std::filesystem::path> files;
    for (auto& f : std::filesystem::directory_iterator(dir))
        if (f.path().extension() == ".sql") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        auto more = readCorpus(f);
        entries.insert(entries.end(), more.begin(), more.end());
    }
    ASSERT_FALSE(entries.empty());

    std::set<std::string> names;
    for (auto& e : entries) {
        EXPECT_FALSE(e.name.empty()) << e.file << ":" << e.line << ": an entry without a name";
        EXPECT_FALSE(e.sql.empty()) << e.file << ":" << e.line << ": " << e.name << " has no text";
        EXPECT_TRUE(names.insert(e.name).second) << e.file << ":" << e.line << ": " << e.name << " twice";
    }
    auto known = readKnownRefused(dir / "known_refused.txt");
    for (auto& [name, error] : known)
        EXPECT_TRUE(names.count(name)) << "known_refused.txt names " << name << ", which is no entry";

    auto s = testsupport::openErpSession();
    addMissingRoutines(*s, entries);
    int refused = 0;
    std::map<std::string, int> stoppedBy; // error number -> entries that stopped at it
    for (auto& e : entries) {
        Outcome o = run(*s, e);
        const std::string& err = o.refused;
        auto listed = known.find(e.name);
        if (!err.empty()) ++refused;
        if (!o.stopped.empty()) ++stoppedBy[o.stopped.substr(0, o.stopped.find(':'))];
        if (!err.empty() && listed == known.end()) {
            ADD_FAILURE() << e.file << ":" << e.line << ": " << e.name << " is refused:\n  " << err
                          << "\nlist line:\n"
                          << e.name << " | " << err;
        } else if (err.empty() && listed != known.end()) {
            ADD_FAILURE() << e.file << ":" << e.line << ": " << e.name
                          << " runs now: remove it from known_refused.txt";
        } else if (!err.empty() && listed->second != err) {
            std::cout << "note: " << e.name << " is refused with another error now:\n  " << err << "\n";
        }
    }
    std::cout << entries.size() << " entries, " << refused << " refused; stopped short without a refusal:";
    for (auto& [code, n] : stoppedBy)
        std::cout << " " << code << " " << n;
    std::cout << "\n";
}

} // namespace
