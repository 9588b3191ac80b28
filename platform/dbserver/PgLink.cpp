// The database link of the shared server, made where missing at a session's start: postgres_fdw's
// foreign server and the linked database's tables imported as foreign tables, so that statements
// through the link run inside the caller's transaction (postgres_fdw commits its remote transaction
// with the local one, and rolls it back with it); dblink for the linked database's sequences, whose
// draws commit at once anyway.

#include "platform/dbserver/PgLink.h"

#include "platform/dbserver/Error.h"
#include "platform/dbserver/PgDialect.h"

#include <libpq-fe.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace dbserver {

namespace {

// A text as a literal of the server (standard_conforming_strings is on for every connection).
std::string linkLiteral(std::string_view v)
{
    std::string r = "'";
    for (char c : v) {
        if (c == '\'') r += '\'';
        r += c;
    }
    return r + "'";
}

std::string linkLower(std::string_view s)
{
    std::string r;
    for (char c : s)
        r += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return r;
}

// A name of the catalogue, quoted as it stands.
std::string linkIdent(std::string_view name)
{
    std::string r = "\"";
    for (char c : name) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

std::string linkServerName(std::string_view link)
{
    return "fv_link_" + linkLower(link);
}

using LinkOptions = std::vector<std::pair<std::string, std::string>>;

bool linkSecret(std::string_view option)
{
    return option == "password" || option == "sslpassword";
}

// The setting of a connection that carries a secret option of the link's string.
std::string linkSetting(std::string_view option)
{
    return "fv.link_" + std::string(option);
}

// "k=v" as the catalogue keeps a server's or a mapping's options, in order.
std::vector<std::string> linkOptionTexts(const LinkOptions& o)
{
    std::vector<std::string> out;
    for (auto& [k, v] : o)
        out.push_back(k + "=" + v);
    std::sort(out.begin(), out.end());
    return out;
}

std::string linkOptionsClause(const LinkOptions& o)
{
    if (o.empty()) return {};
    std::string r = " OPTIONS (";
    for (std::size_t i = 0; i < o.size(); ++i)
        r += (i ? ", " : "") + pgIdent(o[i].first) + " " + linkLiteral(o[i].second);
    return r + ")";
}

std::vector<std::string> linkCatalogueOptions(const PgRows& rows)
{
    std::vector<std::string> out;
    for (auto& r : rows)
        if (r[0]) out.push_back(*r[0]);
    std::sort(out.begin(), out.end());
    return out;
}

// The sequence functions of a link: each draw runs on the linked database, on a connection of the
// session's own that stays open (so that CURRVAL reads what this session drew there).
constexpr const char* kLinkConnection = R"($$
DECLARE c text := 'fv_link_' || lower(link);
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_foreign_server WHERE srvname = c) THEN
    RAISE EXCEPTION 'ORA-02019: connection description for remote database not found (%)', upper(link);
  END IF;
  IF c <> ALL (coalesce(@.dblink_get_connections(), '{}')) THEN PERFORM @.dblink_connect(c, c); END IF;
  RETURN c;
END$$)";

constexpr const char* kLinkNextval = R"($$
SELECT v FROM @.dblink(ora.ora_link_connection(link), format('SELECT ora.ora_nextval(%L)', name)) AS t(v numeric)
$$)";

constexpr const char* kLinkCurrval = R"($$
SELECT v FROM @.dblink(ora.ora_link_connection(link), format('SELECT ora.ora_currval(%L)', name)) AS t(v numeric)
$$)";

// A body with the schema of dblink's functions in place of '@'.
std::string linkBody(const char* text, const std::string& dblinkSchema)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '@')
            out += dblinkSchema;
        else
            out += *p;
    }
    return out;
}

} // namespace

std::string pgLinkSecrets(const std::string& conninfo)
{
    std::string out;
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> parsed(
        PQconninfoParse(conninfo.c_str(), nullptr), PQconninfoFree);
    if (!parsed) return out;
    for (const PQconninfoOption* o = parsed.get(); o->keyword; ++o) {
        if (!o->val || !*o->val || !linkSecret(o->keyword)) continue;
        out += (out.empty() ? "-c " : " -c ") + linkSetting(o->keyword) + "=";
        for (const char* c = o->val; *c; ++c) {
            if (*c == ' ' || *c == '\\') out += '\\';
            out += *c;
        }
    }
    return out;
}

std::string pgLinkedSchema(std::string_view schema, std::string_view link)
{
    return linkIdent(linkLower(schema) + "@" + linkLower(link));
}

void setUpPgLink(const PgRun& run, const std::string& link, const std::string& conninfo,
                 const std::set<std::string>& schemas)
{
    // Where the linked database is, as libpq reads it; who connects there goes into the user
    // mapping, the rest into the foreign server.
    char* why = nullptr;
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> parsed(
        PQconninfoParse(conninfo.c_str(), &why), PQconninfoFree);
    if (!parsed) {
        std::string w = why ? why : "out of memory";
        PQfreemem(why);
        while (!w.empty() && (w.back() == '\n' || w.back() == ' '))
            w.pop_back();
        throw DatabaseError(2019, "connection description for remote database not found (" + w + ")");
    }
    LinkOptions server;
    LinkOptions mapping;
    for (const PQconninfoOption* o = parsed.get(); o->keyword; ++o) {
        if (!o->val || !*o->val) continue;
        const std::string k = o->keyword;
        if (k == "user" || k == "password" || k == "sslpassword")
            mapping.emplace_back(k, o->val);
        else if (k != "client_encoding" && k != "fallback_application_name" && k != "replication")
            server.emplace_back(k, o->val);
    }
    // without a user of its own, the link connects as the session does
    if (std::none_of(mapping.begin(), mapping.end(), [](auto& m) { return m.first == "user"; }))
        mapping.emplace_back("user", *run("SELECT current_user", {}).at(0).at(0));

    const std::string srv = linkServerName(link);
    const std::string srvId = pgIdent(srv);

    // the extensions, in a schema of their own where this makes them
    auto extensionSchema = [&](const char* name) -> std::string {
        PgRows r = run("SELECT n.nspname FROM pg_catalog.pg_extension e JOIN pg_catalog.pg_namespace n"
                       " ON n.oid = e.extnamespace WHERE e.extname = $1",
                       {name});
        if (!r.empty() && r[0][0]) return *r[0][0];
        run("CREATE SCHEMA IF NOT EXISTS fv_link", {});
        run("GRANT USAGE ON SCHEMA fv_link TO PUBLIC", {});
        run(std::string("CREATE EXTENSION IF NOT EXISTS ") + name + " SCHEMA fv_link", {});
        return "fv_link";
    };
    extensionSchema("postgres_fdw");
    const std::string dblink = pgIdent(extensionSchema("dblink"));

    // the server, made again where the linked database moved
    PgRows found =
        run("SELECT unnest(srvoptions) FROM pg_catalog.pg_foreign_server WHERE srvname = $1", {srv});
    const bool serverThere =
        !run("SELECT 1 FROM pg_catalog.pg_foreign_server WHERE srvname = $1", {srv}).empty();
    if (serverThere && linkCatalogueOptions(found) != linkOptionTexts(server))
        run("DROP SERVER " + srvId + " CASCADE", {});
    if (!serverThere || linkCatalogueOptions(found) != linkOptionTexts(server))
        run("CREATE SERVER " + srvId + " FOREIGN DATA WRAPPER postgres_fdw" + linkOptionsClause(server), {});
    PgRows mapped = run("SELECT unnest(umoptions) FROM pg_catalog.pg_user_mappings WHERE srvname = $1 AND"
                        " usename = current_user",
                        {srv});
    const bool mappingThere = !run("SELECT 1 FROM pg_catalog.pg_user_mappings WHERE srvname = $1 AND"
                                   " usename = current_user",
                                   {srv})
                                   .empty();
    if (mappingThere && linkCatalogueOptions(mapped) != linkOptionTexts(mapping))
        run("DROP USER MAPPING FOR CURRENT_USER SERVER " + srvId, {});
    if (!mappingThere || linkCatalogueOptions(mapped) != linkOptionTexts(mapping)) {
        // a password is read from the connection's own setting (pgLinkSecrets), so that no statement
        // text the server may log holds it
        std::string sql = "'CREATE USER MAPPING FOR CURRENT_USER SERVER " + srvId + " OPTIONS (";
        for (std::size_t i = 0; i < mapping.size(); ++i) {
            const auto& [k, v] = mapping[i];
            sql += (i ? ", " : "") + pgIdent(k) + " ";
            if (linkSecret(k)) {
                sql += "' || quote_literal(current_setting(" + linkLiteral(linkSetting(k)) + ")) || '";
            } else {
                // inside the literal of the statement that runs it
                for (char c : linkLiteral(v)) {
                    if (c == '\'') sql += '\'';
                    sql += c;
                }
            }
        }
        sql += ")'";
        if (sql.find("$fv$") != std::string::npos)
            throw DatabaseError(2019, "connection description for remote database not found (a user name"
                                      " holding $fv$)");
        run("DO $fv$BEGIN EXECUTE " + sql + "; END$fv$", {});
    }

    // the sequence functions, where their text is not this one
    const std::pair<const char*, std::string> functions[] = {
        {"ora.ora_link_connection(link text) RETURNS text LANGUAGE plpgsql VOLATILE",
         linkBody(kLinkConnection, dblink)},
        {"ora.ora_nextval(name text, link text) RETURNS numeric LANGUAGE sql VOLATILE",
         linkBody(kLinkNextval, dblink)},
        {"ora.ora_currval(name text, link text) RETURNS numeric LANGUAGE sql VOLATILE",
         linkBody(kLinkCurrval, dblink)}};
    const char* signatures[] = {"ora.ora_link_connection(text)", "ora.ora_nextval(text,text)",
                                "ora.ora_currval(text,text)"};
    for (std::size_t i = 0; i < std::size(functions); ++i) {
        const std::string& body = functions[i].second;
        PgRows src =
            run("SELECT prosrc FROM pg_catalog.pg_proc WHERE oid = to_regprocedure($1)", {signatures[i]});
        // the catalogue keeps the body without its dollar quotes
        const std::string inner = body.substr(2, body.size() - 4);
        if (src.empty() || !src[0][0] || *src[0][0] != inner)
            run(std::string("CREATE OR REPLACE FUNCTION ") + functions[i].first + " AS " + body, {});
    }

    // The linked database's tables of the ERP's schemas that are not here yet, and the CHAR(n)
    // domains their columns are of.
    std::string lowered;
    for (auto& sc : schemas)
        lowered += (lowered.empty() ? "" : ",") + linkLower(sc);
    const std::string remoteTables =
        "SELECT n.nspname, c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n"
        " ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'v', 'f', 'm', 'p') AND n.nspname = ANY (" +
        linkLiteral("{" + lowered + "}") + "::text[])";
    // a linked database out of reach keeps no session from its own database: its tables are
    // imported at a later session's start, and a statement through the link meanwhile fails
    PgRows remote;
    run("SAVEPOINT fv_link_tables", {});
    try {
        remote =
            run("SELECT s, t FROM " + dblink + ".dblink($1, $2) AS r(s text, t text)", {srv, remoteTables});
    } catch (const DatabaseError&) {
        run("ROLLBACK TO SAVEPOINT fv_link_tables", {});
        return;
    }
    const std::string suffix = "@" + linkLower(link);
    PgRows local =
        run("SELECT n.nspname, c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n"
            " ON n.oid = c.relnamespace WHERE c.relkind = 'f' AND right(n.nspname, length($1)) = $1",
            {suffix});
    std::set<std::pair<std::string, std::string>> have;
    for (auto& r : local)
        if (r[0] && r[1]) have.emplace(r[0]->substr(0, r[0]->size() - suffix.size()), *r[1]);
    std::map<std::string, std::vector<std::string>> missing;
    for (auto& r : remote)
        if (r[0] && r[1] && !have.count({*r[0], *r[1]})) missing[*r[0]].push_back(*r[1]);
    if (missing.empty()) return;

    PgRows domains =
        run("SELECT s FROM " + dblink +
                ".dblink($1, 'SELECT t.typname FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n"
                " ON n.oid = t.typnamespace WHERE n.nspname = ''ora'' AND t.typtype = ''d''') AS r(s text)",
            {srv});
    for (auto& d : domains) {
        const std::string& name = d[0] ? *d[0] : std::string();
        // the only domains of the dialect: ora_char_n, a varchar(n)
        if (name.rfind("ora_char_", 0) != 0 || name.size() == 9 || name.size() > 14 ||
            !std::all_of(name.begin() + 9, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        run("DO $fv$BEGIN CREATE DOMAIN ora." + name + " AS varchar(" + name.substr(9) +
                "); EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END$fv$",
            {});
    }
    for (auto& [schema, tables] : missing) {
        const std::string into = linkIdent(schema + suffix);
        run("CREATE SCHEMA IF NOT EXISTS " + into, {});
        std::string list;
        for (auto& t : tables)
            list += (list.empty() ? "" : ", ") + linkIdent(t);
        run("IMPORT FOREIGN SCHEMA " + linkIdent(schema) + " LIMIT TO (" + list + ") FROM SERVER " + srvId +
                " INTO " + into,
            {});
    }
}

} // namespace dbserver
