/*
 * Widens a set of table names by one foreign-key step, up to parents and down to children, from
 * the catalogues of attached SQLite databases. Catalogue names are upper-cased in ASCII before
 * they are compared, so the caller's names must be upper case to match.
 */
#include "platform/dbserver/DbLink.h"

#include <sqlite3.h>

#include <vector>

namespace dbserver {

namespace {

std::string upperAscii(const char* s)
{
    std::string r = s ? s : "";
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

std::string quoted(const std::string& name)
{
    std::string r = "\"";
    for (char c : name) {
        // An embedded quote is doubled: a"b becomes "a""b".
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

std::vector<std::string> column(sqlite3* db, const std::string& sql, int index)
{
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    // A failed prepare looks like a query without rows.
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back(upperAscii(reinterpret_cast<const char*>(sqlite3_column_text(st, index))));
    sqlite3_finalize(st);
    return out;
}

} // namespace

void addLinkedForeignKeys(sqlite3* db, const std::set<std::string>& attached, std::set<std::string>& linked)
{
    if (linked.empty()) return;
    // Matching against this copy stops additions from spreading: given B, with keys A to B, B to C
    // and C to D, the set gains A and C, not D.
    const std::set<std::string> named = linked;
    for (const std::string& a : attached) {
        const std::string schema = quoted(a);
        // the statements here are prepared while no authorizer watches: the caller sets it after
        for (const std::string& table :
             column(db, "SELECT name FROM " + schema + ".sqlite_master WHERE type = 'table'", 0)) {
            // Column 2 holds the parent table's name.
            const std::vector<std::string> parents =
                column(db, "PRAGMA " + schema + ".foreign_key_list(" + quoted(table) + ")", 2);
            if (named.count(table)) linked.insert(parents.begin(), parents.end());
            for (const std::string& p : parents)
                if (named.count(p)) linked.insert(table);
        }
    }
}

} // namespace dbserver
