// The shared server's engine: one libpq connection to PostgreSQL. Statements are prepared on the
// server and described there, so that a query's columns are known before it runs; values travel as
// text and come back by their PostgreSQL type; errors read as the server's (ORA-nnnnn) texts.

#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Session.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace dbserver {

bool isConnectionString(std::string_view s)
{
    return s.rfind("postgresql://", 0) == 0 || s.rfind("postgres://", 0) == 0;
}

namespace {

// PostgreSQL's type numbers (pg_type.oid) that the values are read by.
enum : Oid
{
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700
};

ColumnKind kindOfType(Oid t)
{
    switch (t) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
    case kFloat4:
    case kFloat8:
    case kNumeric:
    case kBool:
        return ColumnKind::Number;
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return ColumnKind::Date;
    case kBytea:
        return ColumnKind::Blob;
    default:
        return ColumnKind::Text;
    }
}

std::string lower(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

// A name as the ERP writes it (capitals, unquoted) is PostgreSQL's folded name: small letters.
std::string quoteIdent(std::string_view name)
{
    std::string r = "\"";
    for (char c : lower(name)) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

std::string field(const PGresult* r, int code)
{
    const char* f = r ? PQresultErrorField(r, code) : nullptr;
    return f ? f : "";
}

// "Key (codigo_banco, nome)=(1, x) already exists." gives CODIGO_BANCO and NOME.
std::vector<std::string> keyColumns(const std::string& detail)
{
    std::vector<std::string> out;
    auto open = detail.find("Key (");
    if (open == std::string::npos) return out;
    auto close = detail.find(")=", open);
    if (close == std::string::npos) return out;
    std::string list = detail.substr(open + 5, close - open - 5);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(", ", start);
        std::string c = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        c.erase(std::remove(c.begin(), c.end(), '"'), c.end());
        out.push_back(asciiUpper(c));
        if (comma == std::string::npos) break;
        start = comma + 2;
    }
    return out;
}

// A constraint that PostgreSQL named by itself (the table's primary key or a unique column
// without a name of ours): the server names the columns instead, as the embedded engine does.
bool generatedName(const std::string& constraint, const std::string& table)
{
    auto ends = [&](const char* suffix) {
        std::size_t n = std::strlen(suffix);
        return constraint.size() > n && constraint.compare(constraint.size() - n, n, suffix) == 0;
    };
    return constraint.rfind(table + "_", 0) == 0 && (ends("_pkey") || ends("_key") || ends("_fkey"));
}

// PostgreSQL's errors become the server's, by their SQLSTATE, so that the error translation and the
// callers recognise them whatever the engine.
DatabaseError translateError(const PGresult* r, PGconn* conn, std::string_view verb)
{
    std::string msg = r ? PQresultErrorMessage(r) : (conn ? PQerrorMessage(conn) : "");
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' '))
        msg.pop_back();
    std::string primary = field(r, PG_DIAG_MESSAGE_PRIMARY);
    if (primary.empty()) primary = msg;
    if (primary.rfind("ORA-", 0) == 0) return DatabaseError(primary);
    const std::string state = field(r, PG_DIAG_SQLSTATE);
    const std::string schema = asciiUpper(field(r, PG_DIAG_SCHEMA_NAME));
    const std::string table = asciiUpper(field(r, PG_DIAG_TABLE_NAME));
    const std::string column = asciiUpper(field(r, PG_DIAG_COLUMN_NAME));
    const std::string constraint = field(r, PG_DIAG_CONSTRAINT_NAME);
    const std::string detail = field(r, PG_DIAG_MESSAGE_DETAIL);
    auto qualified = [&](const std::string& name) { return schema.empty() ? name : schema + "." + name; };
    auto constraintName = [&]() {
        if (!generatedName(constraint, lower(table))) return qualified(asciiUpper(constraint));
        std::string cols;
        for (const std::string& c : keyColumns(detail))
            cols += (cols.empty() ? "" : ", ") + qualified(table) + "." + c;
        return cols.empty() ? qualified(asciiUpper(constraint)) : cols;
    };
    if (state.empty() || state.compare(0, 2, "08") == 0 || (conn && PQstatus(conn) == CONNECTION_BAD))
        return DatabaseError(3113, "end-of-file on communication channel (" + msg + ")");
    if (state == "23505") return DatabaseError(1, "unique constraint (" + constraintName() + ") violated");
    if (state == "23502") {
        std::string target = qualified(table) + "." + column;
        if (verb == "UPDATE") return DatabaseError(1407, "cannot update (" + target + ") to NULL");
        return DatabaseError(1400, "cannot insert NULL into (" + target + ")");
    }
    if (state == "23503") {
        // "update or delete on table ... violates ... on table ...": a parent with children
        const bool child = primary.rfind("update or delete on table", 0) == 0;
        const char* what = child ? "child record found" : "parent key not found";
        std::string name = generatedName(constraint, lower(table)) ? std::string() : constraintName();
        if (name.empty())
            return DatabaseError(child ? 2292 : 2291, std::string("integrity constraint violated - ") + what);
        return DatabaseError(child ? 2292 : 2291, "integrity constraint (" + name + ") violated - " + what);
    }
    if (state == "23514") return DatabaseError(2290, "check constraint (" + constraintName() + ") violated");
    if (state == "22012") return DatabaseError(1476, "divisor is equal to zero");
    if (state == "55P03")
        return DatabaseError(54, "resource busy and acquire with NOWAIT specified or timeout expired (" +
                                     primary + ")");
    if (state == "40001") return DatabaseError(8177, "can't serialize access for this transaction");
    if (state == "40P01") return DatabaseError(60, "deadlock detected while waiting for resource");
    if (state == "42P01") return DatabaseError(942, "table or view does not exist (" + primary + ")");
    if (state == "42703" || state == "42883")
        return DatabaseError(904, "invalid identifier (" + primary + ")");
    if (state == "42P07" || state == "42710")
        return DatabaseError(955, "name is already used by an existing object (" + primary + ")");
    if (state == "42601") return DatabaseError(900, "invalid SQL statement (" + primary + ")");
    if (state == "42702") return DatabaseError(918, "column ambiguously defined (" + primary + ")");
    if (state == "21000") return DatabaseError(1427, "single-row subquery returns more than one row");
    if (state == "22001") return DatabaseError(12899, "value too large for column (" + primary + ")");
    if (state == "22003")
        return DatabaseError(1438, "value larger than specified precision allowed for this column");
    if (state == "22P02") return DatabaseError(1722, "invalid number (" + primary + ")");
    if (state == "22007" || state == "22008") return DatabaseError(1858, "invalid date (" + primary + ")");
    if (state == "25006") return DatabaseError(16000, "database open for read-only access");
    if (state == "42501") return DatabaseError(1031, "insufficient privileges (" + primary + ")");
    if (state == "28P01" || state == "28000")
        return DatabaseError(1017, "invalid username/password; logon denied");
    if (state == "57014") return DatabaseError(1013, "user requested cancel of current operation");
    if (state.compare(0, 2, "57") == 0)
        return DatabaseError(3113, "end-of-file on communication channel (" + msg + ")");
    return DatabaseError(0, "ORA-00600: internal error (" + state + ": " + msg + ")");
}

struct ResultDeleter
{
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// A value as PostgreSQL reads it from text: numbers in the shortest form that reads back the same
// double, dates as timestamps.
std::string textOf(const Value& v)
{
    char buf[64];
    switch (v.type()) {
    case ValueType::Integer:
        return std::to_string(v.integer());
    case ValueType::Real: {
        auto r = std::to_chars(buf, buf + sizeof buf, v.real());
        return std::string(buf, r.ptr);
    }
    case ValueType::Date: {
        CivilTime c = civilFromDays(v.days());
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d%s",
                      c.year > 0 ? c.year : 1 - c.year, c.month, c.day, c.hour, c.minute, c.second,
                      c.millisecond, c.year > 0 ? "" : " BC");
        return buf;
    }
    case ValueType::Text:
        return v.text();
    default:
        return {};
    }
}

// "2026-12-15 10:30:00.5", "2026-12-15" or with " BC".
Value dateOf(const char* t)
{
    int y = 0, mo = 1, d = 1, h = 0, mi = 0;
    double s = 0;
    std::sscanf(t, "%d-%d-%d %d:%d:%lf", &y, &mo, &d, &h, &mi, &s);
    if (std::strstr(t, " BC")) y = 1 - y;
    return Value::date(daysFromCivil(y, mo, d, h, mi, s));
}

Value numberOf(const char* t, std::size_t n)
{
    std::int64_t i = 0;
    auto r = std::from_chars(t, t + n, i);
    if (r.ec == std::errc() && r.ptr == t + n) return Value(i);
    return Value(std::strtod(t, nullptr));
}

class PgEngine;

class PgStatement final : public EngineStatement
{
public:
    PgStatement(PgEngine& e, std::string name, std::string verb, std::vector<std::string> params,
                Result description)
        : e_(e), name_(std::move(name)), verb_(std::move(verb)), params_(std::move(params)),
          description_(std::move(description)), values_(params_.size()), isNull_(params_.size(), true)
    {
    }
    ~PgStatement() override;

    int parameterCount() const override { return int(params_.size()); }
    std::string parameterName(int i) const override { return params_[std::size_t(i - 1)]; }
    void bind(int i, const Value& v) override
    {
        auto k = std::size_t(i - 1);
        if (k >= values_.size()) throw DatabaseError(1006, "bind variable does not exist");
        // the empty text is NULL, as on the server
        isNull_[k] = v.isNull() || (v.isText() && v.text().empty());
        if (v.type() == ValueType::Blob) {
            values_[k].assign(v.blob().bytes.begin(), v.blob().bytes.end());
            binary_.insert(k);
        } else {
            values_[k] = textOf(v);
            binary_.erase(k);
        }
    }
    void clearBindings() override
    {
        std::fill(isNull_.begin(), isNull_.end(), true);
        binary_.clear();
    }
    bool step() override;
    void reset() override
    {
        rows_.reset();
        row_ = -1;
    }
    int columnCount() const override { return PQnfields(shape()); }
    std::string columnName(int i) const override { return PQfname(shape(), i); }
    ColumnKind declaredKind(int i) const override { return kindOfType(PQftype(shape(), i)); }
    Value column(int i, ColumnKind hint) const override
    {
        if (columnIsNull(i)) return Value();
        const char* t = PQgetvalue(rows_.get(), row_, i);
        const auto n = std::size_t(PQgetlength(rows_.get(), row_, i));
        switch (PQftype(rows_.get(), i)) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
        case kNumeric:
        case kFloat4:
        case kFloat8: {
            Value v = numberOf(t, n);
            return hint == ColumnKind::Date ? Value::date(v.toDouble()) : v;
        }
        case kBool:
            return Value(std::int64_t(t[0] == 't'));
        case kDate:
        case kTimestamp:
        case kTimestampTz:
            return dateOf(t);
        case kBytea: {
            std::size_t len = 0;
            unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(t), &len);
            Blob b;
            if (raw) b.bytes.assign(raw, raw + len);
            PQfreemem(raw);
            return Value(std::move(b));
        }
        default:
            return Value(std::string(t, n));
        }
    }
    bool columnIsNull(int i) const override
    {
        return !rows_ || row_ < 0 || PQgetisnull(rows_.get(), row_, i) ||
               PQgetlength(rows_.get(), row_, i) == 0;
    }
    double columnDouble(int i) const override { return column(i, ColumnKind::Unknown).toDouble(); }
    std::int64_t columnInteger(int i) const override
    {
        Value v = column(i, ColumnKind::Unknown);
        return v.type() == ValueType::Integer ? v.integer() : std::int64_t(v.toDouble());
    }
    std::string_view columnText(int i) const override
    {
        if (columnIsNull(i)) return {};
        return {PQgetvalue(rows_.get(), row_, i), std::size_t(PQgetlength(rows_.get(), row_, i))};
    }
    bool readOnly() const override { return verb_ == "SELECT" || verb_ == "WITH"; }

private:
    const PGresult* shape() const { return rows_ ? rows_.get() : description_.get(); }

    PgEngine& e_;
    std::string name_;
    std::string verb_;
    std::vector<std::string> params_;
    Result description_;
    std::vector<std::string> values_;
    std::vector<bool> isNull_;
    std::set<std::size_t> binary_;
    Result rows_;
    int row_ = -1;
};

// Bind markers :NAME, :1 and ? become PostgreSQL's $n, outside strings, quoted names and comments.
struct Placeholders
{
    std::string sql;
    std::vector<std::string> names;
};

Placeholders placeholders(const std::string& in)
{
    Placeholders out;
    std::map<std::string, int> seen;
    auto identChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            while (j < in.size() && !(in[j] == c && (j + 1 >= in.size() || in[j + 1] != c)))
                j += in[j] == c ? 2 : 1;
            out.sql.append(in, i, j + 1 - i);
            i = j;
            continue;
        }
        if (c == '-' && i + 1 < in.size() && in[i + 1] == '-') {
            std::size_t j = in.find('\n', i);
            if (j == std::string::npos) j = in.size();
            i = j;
            out.sql += '\n';
            continue;
        }
        const bool colonName = c == ':' && i + 1 < in.size() && identChar(in[i + 1]) &&
                               !(i > 0 && in[i - 1] == ':') && in[i + 1] != ':';
        if (colonName || c == '?') {
            std::size_t j = i + 1;
            while (j < in.size() && identChar(in[j]))
                ++j;
            std::string name = asciiUpper(in.substr(i + 1, j - i - 1));
            if (c == '?' && name.empty()) name = "?" + std::to_string(out.names.size() + 1);
            auto [it, added] = seen.emplace(name, int(out.names.size()) + 1);
            if (added) out.names.push_back(c == '?' && name[0] == '?' ? std::string() : name);
            out.sql += "$" + std::to_string(it->second);
            i = j - 1;
            continue;
        }
        out.sql += c;
    }
    return out;
}

// The rewriter's statement as PostgreSQL spells it. The rewriter writes a table of a schema as one
// quoted name ("NIMBO_FIN.BANCO", the embedded engine's table); here it is the schema's own table.
// A quoted name in capitals is the name that PostgreSQL folds to small letters, as the server's
// unquoted names are folded to capitals; a quoted name with small letters keeps its case.
std::string postgresSpelling(const std::string& sql, const Catalog& catalog)
{
    // words that may follow a query in FROM where no alias stands
    static const std::set<std::string> afterSource = {
        "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "EXCEPT", "INTERSECT", "JOIN",   "LEFT", "RIGHT",
        "INNER", "FULL",  "CROSS", "ON",     "FOR",   "WINDOW", "FETCH",     "OFFSET", "USING"};
    const std::vector<Token> toks = tokenize(sql);
    std::string out;
    const Token* prev = nullptr;
    // per open parenthesis: a query in FROM, which PostgreSQL 15 reads only with an alias
    std::vector<bool> sources;
    bool aliasDue = false;
    int aliases = 0;
    for (std::size_t k = 0; k < toks.size(); ++k) {
        const Token& t = toks[k];
        if (aliasDue) {
            aliasDue = false;
            const bool named =
                (t.kind == Tok::Ident && !afterSource.count(t.upper)) || t.kind == Tok::QuotedIdent;
            if (!named) out += " fv_q" + std::to_string(++aliases);
        }
        if (t.kind == Tok::End) break;
        const bool dotNow = t.is(".");
        const bool dotBefore = prev && prev->is(".");
        const bool callGroup = t.is("(") && prev &&
                               (prev->kind == Tok::Ident || prev->kind == Tok::QuotedIdent) &&
                               !prev->isWord("FROM") && !prev->isWord("JOIN");
        if (!out.empty() && !dotNow && !dotBefore && !callGroup && out.back() != '(' && !t.is(")") &&
            !t.is(","))
            out += ' ';
        if (t.is("(")) {
            const bool query =
                k + 1 < toks.size() && (toks[k + 1].isWord("SELECT") || toks[k + 1].isWord("WITH"));
            sources.push_back(query && prev && (prev->isWord("FROM") || prev->isWord("JOIN")));
        } else if (t.is(")") && !sources.empty()) {
            aliasDue = sources.back();
            sources.pop_back();
        }
        if (t.kind == Tok::QuotedIdent) {
            const std::size_t dot = t.text.find('.');
            const bool hasSmall =
                std::any_of(t.text.begin(), t.text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
            if (dot != std::string::npos && catalog.isSchema(t.text.substr(0, dot)))
                out += quoteIdent(t.text.substr(0, dot)) + "." + quoteIdent(t.text.substr(dot + 1));
            else if (!hasSmall)
                out += quoteIdent(t.text);
            else
                out += tokenText(t);
        } else {
            out += tokenText(t);
        }
        prev = &t;
    }
    return out;
}

// The server's functions that the rewrite calls and PostgreSQL lacks, made once per database in a
// schema of ours that every session reads after its own. Sessions that open at once wait for the
// first to make them.
constexpr int kFunctionsVersion = 1;
const char* const
    kFunctions[] =
        {
            "CREATE SCHEMA IF NOT EXISTS ora",
            "CREATE OR REPLACE FUNCTION ora.ora_as_number(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE "
            "AS "
            "'SELECT v'",
            // a text meets a number by the session's decimal comma (a number bound travels with a point)
            "CREATE OR REPLACE FUNCTION ora.ora_as_number(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS "
            "$$SELECT CASE WHEN v IS NULL OR v = '' THEN NULL ELSE replace(v, ',', '.')::numeric END$$",
            "CREATE OR REPLACE FUNCTION ora.ora_as_date(v timestamp) RETURNS timestamp LANGUAGE sql "
            "IMMUTABLE AS "
            "'SELECT v'",
            "CREATE OR REPLACE FUNCTION ora.ora_as_date(v text) RETURNS timestamp LANGUAGE sql STABLE AS "
            "$$SELECT CASE WHEN v IS NULL OR v = '' THEN NULL WHEN v ~ '^\\d{4}-' THEN v::timestamp "
            "ELSE to_timestamp(v, 'DD/MM/YYYY HH24:MI:SS')::timestamp END$$",
            "CREATE OR REPLACE FUNCTION ora.ora_version() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT "
            "1'", // kFunctionsVersion
};

class PgEngine final : public Engine
{
public:
    PgEngine(Session* s, const SessionOptions& o) : session_(s)
    {
        if (o.lockWaitSeconds < 0 || o.lockWaitSeconds > 3600)
            throw DatabaseError(
                0, "the wait for another program's write must lie between 0 and 3600 seconds, not " +
                       std::to_string(o.lockWaitSeconds));
        conn_ = PQconnectdb(o.path.c_str());
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
            while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
                why.pop_back();
            PQfinish(conn_);
            conn_ = nullptr;
            throw DatabaseError(12541, "TNS:no listener (" + why + ")");
        }
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        // lock_timeout 0 would wait for ever: a wait of none is the shortest the server takes
        const std::string wait = o.lockWaitSeconds == 0 ? "1ms" : std::to_string(o.lockWaitSeconds) + "s";
        for (const std::string& set :
             {std::string("SET client_encoding = 'UTF8'"), std::string("SET DateStyle = 'ISO, YMD'"),
              std::string("SET standard_conforming_strings = on"), std::string("SET extra_float_digits = 1"),
              "SET lock_timeout = '" + wait + "'",
              std::string(o.readOnly ? "SET default_transaction_read_only = on" : "SELECT 1")})
            exec(set);
        if (!o.readOnly) createFunctions();
        exec("SET search_path = " + quoteIdent(o.user.empty() ? "public" : o.user) + ", ora, public");
    }

    void createFunctions()
    {
        exec("BEGIN");
        try {
            exec("SELECT pg_advisory_xact_lock(20260001)");
            Result r(PQexec(conn_, "SELECT CASE WHEN to_regprocedure('ora.ora_version()') IS NULL THEN 0"
                                   " ELSE 1 END"));
            bool current =
                r && PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQgetvalue(r.get(), 0, 0)[0] == '1';
            if (current) {
                Result v(PQexec(conn_, "SELECT ora.ora_version()"));
                current = v && PQresultStatus(v.get()) == PGRES_TUPLES_OK &&
                          std::atoi(PQgetvalue(v.get(), 0, 0)) >= kFunctionsVersion;
            }
            if (!current)
                for (const char* f : kFunctions)
                    exec(f);
            exec("COMMIT");
        } catch (...) {
            Result r(PQexec(conn_, "ROLLBACK"));
            throw;
        }
    }

    ~PgEngine() override
    {
        if (conn_) PQfinish(conn_);
    }

    PGconn* connection() const { return conn_; }

    // Runs one prepared statement of ours. Inside a transaction a failing statement undoes only
    // itself, as on the server, where PostgreSQL would abort the whole transaction: it runs under a
    // savepoint of its own.
    Result run(const std::string& name, const std::vector<std::string>& values,
               const std::vector<bool>& nulls, const std::set<std::size_t>& binary, std::string_view verb)
    {
        const std::size_t n = values.size();
        std::vector<const char*> p(n);
        std::vector<int> lengths(n), formats(n);
        for (std::size_t i = 0; i < n; ++i) {
            p[i] = nulls[i] ? nullptr : values[i].c_str();
            lengths[i] = int(values[i].size());
            formats[i] = binary.count(i) ? 1 : 0;
        }
        const bool guarded = !autocommit();
        if (guarded) simple("SAVEPOINT fv_statement");
        Result r(PQexecPrepared(conn_, name.c_str(), int(n), p.data(), lengths.data(), formats.data(), 0));
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            DatabaseError e = translateError(r.get(), conn_, verb);
            if (guarded && PQstatus(conn_) == CONNECTION_OK) simple("ROLLBACK TO SAVEPOINT fv_statement");
            throw e;
        }
        if (guarded) simple("RELEASE SAVEPOINT fv_statement");
        changes_ = std::strtoll(PQcmdTuples(r.get()), nullptr, 10);
        return r;
    }

    void deallocate(const std::string& name)
    {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return;
        Result r(PQexec(conn_, ("DEALLOCATE " + name).c_str()));
    }

    Translation translate(const std::vector<Token>& tokens) override
    {
        // one rewrite of the server's dialect, spelt for this engine at its end
        Translation tr = rewriteStatement(tokens, *this);
        tr.sql = postgresSpelling(tr.sql, *this);
        return tr;
    }

    std::unique_ptr<EngineStatement> prepare(const std::string& sql) override
    {
        Placeholders ph = placeholders(sql);
        std::string name = "fv" + std::to_string(++prepared_);
        Result r(PQprepare(conn_, name.c_str(), ph.sql.c_str(), 0, nullptr));
        std::string verb = asciiUpper(sql.substr(0, sql.find_first_of(" (\n")));
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw translateError(r.get(), conn_, verb);
        Result d(PQdescribePrepared(conn_, name.c_str()));
        if (!d || PQresultStatus(d.get()) != PGRES_COMMAND_OK) {
            DatabaseError e = translateError(d.get(), conn_, verb);
            deallocate(name);
            throw e;
        }
        return std::make_unique<PgStatement>(*this, name, verb, std::move(ph.names), std::move(d));
    }

    // One statement, never a list (the extended protocol refuses a second one). The session's
    // transaction statements are spelt as they are for the embedded engine, whose BEGIN IMMEDIATE
    // takes its file's write lock: the shared server locks rows as they are written instead.
    void exec(const std::string& sql) override
    {
        if (sql == "BEGIN IMMEDIATE") return simple("BEGIN");
        Result r(PQexecParams(conn_, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0));
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw translateError(r.get(), conn_, asciiUpper(sql.substr(0, sql.find(' '))));
        changes_ = std::strtoll(PQcmdTuples(r.get()), nullptr, 10);
    }

    std::int64_t changes() const override { return changes_; }
    bool autocommit() const override { return PQtransactionStatus(conn_) == PQTRANS_IDLE; }
    bool locksRows() const override { return true; }

    void attach(const std::string&, const std::string& name) override
    {
        throw DatabaseError(0, "not supported by this server: the database link @" + name +
                                   " on a shared server");
    }
    void expose(const Routine&) override {}
    void schemaChanged() override { tables_.clear(); }

    // The ERP's schemas are the server's own; a session creates those that are missing.
    void setSchemas(std::vector<std::string> names) override
    {
        schemas_.clear();
        for (auto& n : names) {
            schemas_.insert(asciiUpper(n));
            Result r(PQexec(conn_, ("CREATE SCHEMA IF NOT EXISTS " + quoteIdent(n)).c_str()));
            // another session may create it at the same moment: the schema is there either way
        }
    }

    bool isSchema(std::string_view upper) const override { return schemas_.count(std::string(upper)) > 0; }
    bool isRoutine(std::string_view upper) const override
    {
        return session_ && session_->routines().has(upper);
    }
    bool isPipelined(std::string_view upper) const override
    {
        return session_ && session_->routines().isPipelined(upper);
    }
    ColumnKind columnKind(std::string_view table, std::string_view column) const override
    {
        return columnType(table, column).kind;
    }
    ColumnType columnType(std::string_view table, std::string_view column) const override
    {
        const TableColumns& t = tableColumns(table);
        auto c = t.types.find(std::string(column));
        return c == t.types.end() ? ColumnType{} : c->second;
    }
    std::vector<std::string> columnNames(std::string_view table) const override
    {
        return tableColumns(table).order;
    }

private:
    struct TableColumns
    {
        std::map<std::string, ColumnType> types;
        std::vector<std::string> order;
    };

    void simple(const char* sql)
    {
        Result r(PQexec(conn_, sql));
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw translateError(r.get(), conn_, {});
    }

    const TableColumns& tableColumns(std::string_view table) const
    {
        std::string key(table);
        auto it = tables_.find(key);
        if (it == tables_.end()) it = tables_.emplace(key, loadColumns(key)).first;
        return it->second;
    }

    // The columns of SCHEMA.TABLE (or TABLE in the session's schema) with their declared types.
    TableColumns loadColumns(const std::string& table) const
    {
        TableColumns out;
        std::string regclass;
        std::size_t dot = table.find('.');
        if (dot == std::string::npos)
            regclass = quoteIdent(table);
        else
            regclass = quoteIdent(table.substr(0, dot)) + "." + quoteIdent(table.substr(dot + 1));
        const char* sql = "SELECT a.attname, a.atttypid, a.atttypmod FROM pg_attribute a"
                          " WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped"
                          " ORDER BY a.attnum";
        const char* params[1] = {regclass.c_str()};
        Result r(PQexecParams(conn_, sql, 1, nullptr, params, nullptr, nullptr, 0));
        if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) return out;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            std::string name = asciiUpper(PQgetvalue(r.get(), i, 0));
            Oid type = Oid(std::strtoul(PQgetvalue(r.get(), i, 1), nullptr, 10));
            long mod = std::strtol(PQgetvalue(r.get(), i, 2), nullptr, 10);
            ColumnType t;
            t.kind = kindOfType(type);
            if (type == kNumeric && mod >= 4) {
                t.precision = int(((mod - 4) >> 16) & 0xffff);
                t.scale = int(std::int16_t((mod - 4) & 0xffff));
                t.scaled = true;
            } else if (type == kInt2 || type == kInt4 || type == kInt8) {
                t.precision = 38;
                t.scaled = true;
            } else if (type == 1042 && mod >= 4) { // character(n)
                t.fixedLength = int(mod - 4);
            }
            out.types[name] = t;
            out.order.push_back(name);
        }
        return out;
    }

    Session* session_;
    PGconn* conn_ = nullptr;
    std::int64_t changes_ = 0;
    std::uint64_t prepared_ = 0;
    std::set<std::string> schemas_;
    mutable std::map<std::string, TableColumns> tables_;
};

PgStatement::~PgStatement()
{
    e_.deallocate(name_);
}

bool PgStatement::step()
{
    if (!rows_) {
        rows_ = e_.run(name_, values_, isNull_, binary_, verb_);
        row_ = -1;
    }
    if (row_ + 1 < PQntuples(rows_.get())) {
        ++row_;
        return true;
    }
    return false;
}

} // namespace

std::unique_ptr<Engine> openPgEngine(Session* session, const SessionOptions& options)
{
    return std::make_unique<PgEngine>(session, options);
}

} // namespace dbserver
