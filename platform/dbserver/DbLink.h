#pragma once
// The database link on the embedded engine: what a statement through the link may reach of the
// attached database beyond the tables it names.

#include <set>
#include <string>

struct sqlite3;

namespace dbserver {

// Adds to `linked` (names in capitals that a statement names through the link) the tables of the
// attached databases `attached` that those tables' foreign keys read: the parents a row written
// there must find, the children that a key removed there must not leave behind. SQLite checks them
// inside the statement, where the link's authorizer would otherwise refuse them as tables the
// statement never named.
void addLinkedForeignKeys(sqlite3* db, const std::set<std::string>& attached, std::set<std::string>& linked);

} // namespace dbserver
