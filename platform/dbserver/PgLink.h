#pragma once
// A database link of the shared server (@MASTER): another PostgreSQL database, reached through the
// server's own postgres_fdw (tables, inside the caller's transaction) and dblink (sequences).

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

// Runs a statement on the session's connection with text parameters ($1, ...) and gives its rows,
// each value a text (none for NULL); throws the server's error as the session's.
using PgRows = std::vector<std::vector<std::optional<std::string>>>;
using PgRun = std::function<PgRows(const std::string& sql, const std::vector<std::string>& params)>;

// The schema that holds a schema's tables of the linked database, as foreign tables:
// "nimbo_ven@master".
std::string pgLinkedSchema(std::string_view schema, std::string_view link);

// The startup options (`-c name=value ...`) that give a connection the secret options of a link's
// connection string (its password) as settings, which the link's setup reads there: a statement's
// text, which the server may log, never holds them. Empty where the string has none.
std::string pgLinkSecrets(const std::string& conninfo);

// Makes what the link needs where it is missing, inside the caller's transaction (which holds the
// database's advisory lock; its connection started with pgLinkSecrets): the extensions, the foreign server of
// `conninfo` (a libpq connection string; made again where the master moved) with the current user's mapping,
// the sequence functions ora_nextval(name, link) and ora_currval(name, link), and the linked database's
// tables of `schemas` (in capitals) that are not imported yet.
void setUpPgLink(const PgRun& run, const std::string& link, const std::string& conninfo,
                 const std::set<std::string>& schemas);

} // namespace dbserver
