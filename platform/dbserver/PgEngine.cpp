// The shared server's engine: one libpq connection to PostgreSQL. Statements are prepared on the
// server and described there, so that a query's columns are known before it runs; values travel as
// text and come back by their PostgreSQL type; errors read as the server's (ORA-nnnnn) texts.

#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Functions.h"
#include "platform/dbserver/PgDialect.h"
#include "platform/dbserver/PgLink.h"
#include "platform/dbserver/Session.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <set>

namespace dbserver {

bool isConnectionString(std::string_view s)
{
    return s.rfind("postgresql://", 0) == 0 || s.rfind("postgres://", 0) == 0;
}

std::string withoutPassword(std::string_view s)
{
    if (!isConnectionString(s)) return std::string(s);
    const std::size_t from = s.find("//") + 2;
    std::size_t query = s.find('?', from);
    if (query == std::string_view::npos) query = s.size();
    const std::size_t hostEnd = std::min(s.find('/', from), query);
    std::string_view authority = s.substr(from, hostEnd - from);
    std::string out(s.substr(0, from));
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        std::string_view userInfo = authority.substr(0, at);
        out += userInfo.substr(0, userInfo.find(':'));
        out += authority.substr(at);
    } else {
        out += authority;
    }
    out += s.substr(hostEnd, query - hostEnd);
    char separator = '?';
    for (std::size_t k = query + 1; k <= s.size() && query < s.size();) {
        std::size_t amp = s.find('&', k);
        if (amp == std::string_view::npos) amp = s.size();
        std::string_view param = s.substr(k, amp - k);
        // the key as libpq reads it, percent-decoded
        std::string key;
        std::string_view raw = param.substr(0, param.find('='));
        for (std::size_t i = 0; i < raw.size(); ++i) {
            unsigned value = 0;
            if (raw[i] == '%' && i + 2 < raw.size() + 0 &&
                std::from_chars(raw.data() + i + 1, raw.data() + i + 3, value, 16).ptr ==
                    raw.data() + i + 3) {
                key += char(value);
                i += 2;
            } else {
                key += raw[i];
            }
        }
        if (asciiUpper(key) != "PASSWORD" && !param.empty()) {
            out += separator;
            out += param;
            separator = '&';
        }
        k = amp + 1;
    }
    return out;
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

// A FATAL error ends the server process, which closes the connection after it; a write that failed
// leaves the connection's end unread. The connection is read to its end, so that libpq knows it
// lost (PQstatus), as it does at once where the connection breaks as it is read.
void readToItsEnd(const PGresult* r, PGconn* conn)
{
    if (!conn || PQstatus(conn) != CONNECTION_OK) return;
    const std::string severity = field(r, PG_DIAG_SEVERITY_NONLOCALIZED);
    const std::string state = field(r, PG_DIAG_SQLSTATE);
    const bool fatal = severity == "FATAL" || severity == "PANIC";
    if (!fatal && !state.empty() && state.compare(0, 2, "08") != 0) return;
    for (int wait = 0; wait < (fatal ? 50 : 1) && PQstatus(conn) == CONNECTION_OK; ++wait) {
        pollfd p{PQsocket(conn), POLLIN, 0};
        if (::poll(&p, 1, fatal ? 100 : 0) < 0 || !PQconsumeInput(conn)) break;
    }
}

// PostgreSQL's errors become the server's, by their SQLSTATE, so that the error translation and the
// callers recognise them whatever the engine.
DatabaseError translateError(const PGresult* r, PGconn* conn, std::string_view verb)
{
    readToItsEnd(r, conn);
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
    // a date plus a date: no ORA_ADD takes two dates, so that a bind beside a date is a number of days
    if (state == "42883" &&
        primary.find("ora_add(timestamp without time zone, timestamp without time zone)") !=
            std::string::npos)
        return DatabaseError(975, "date + date not allowed");
    if (state == "42703" || state == "42883")
        return DatabaseError(904, "invalid identifier (" + primary + ")");
    if (state == "42P07" || state == "42710")
        return DatabaseError(955, "name is already used by an existing object (" + primary + ")");
    if (state == "42601") {
        if (primary.rfind("INSERT has more target columns than expressions", 0) == 0)
            return DatabaseError(947, "not enough values");
        if (primary.rfind("INSERT has more expressions than target columns", 0) == 0)
            return DatabaseError(913, "too many values");
        return DatabaseError(900, "invalid SQL statement (" + primary + ")");
    }
    // a condition that is no comparison ("argument of WHERE must be type boolean")
    if (state == "42804" && primary.find("must be type boolean") != std::string::npos)
        return DatabaseError(920, "invalid relational operator");
    if (state == "42804" || state == "42P18" || state == "42P08")
        return DatabaseError(932, "inconsistent datatypes (" + primary + ")");
    if (state == "22021") return DatabaseError(29275, "partial multibyte character");
    if (state == "54001")
        return DatabaseError(0, "not supported by this server: an expression nested or chained this deep (" +
                                    primary + ")");
    if (state == "54011") return DatabaseError(1792, "maximum number of columns in a table or view is 1000");
    if (state == "54023") return DatabaseError(939, "too many arguments for function");
    if (state.compare(0, 2, "54") == 0)
        return DatabaseError(1489, "result of string concatenation is too long (" + primary + ")");
    if (state.compare(0, 2, "0A") == 0) return DatabaseError(3001, "unimplemented feature (" + primary + ")");
    if (state == "42702") return DatabaseError(918, "column ambiguously defined (" + primary + ")");
    if (state == "21000") return DatabaseError(1427, "single-row subquery returns more than one row");
    if (state == "22001") return DatabaseError(12899, "value too large for column (" + primary + ")");
    if (state == "22003")
        return DatabaseError(1438, "value larger than specified precision allowed for this column");
    if (state == "22P02") return DatabaseError(1722, "invalid number (" + primary + ")");
    // a date or a day count beyond PostgreSQL's range lies beyond the server's too
    if (state == "22008" &&
        (primary.rfind("timestamp out of range", 0) == 0 || primary.rfind("interval out of range", 0) == 0 ||
         primary.rfind("date out of range", 0) == 0))
        return DatabaseError(1841, "(full) year must be between -4713 and +9999, and not be 0");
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

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};

// `n` in at least `width` digits (n >= 0), at `p`; returns the end.
char* zeroPadded(char* p, int n, int width)
{
    if (width == 2 && n >= 0 && n < 100) {
        *p++ = char('0' + n / 10);
        *p++ = char('0' + n % 10);
        return p;
    }
    char digits[12];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0 && count < int(sizeof digits));
    for (int k = count; k < width; ++k)
        *p++ = '0';
    while (count > 0)
        *p++ = digits[--count];
    return p;
}

// A value as PostgreSQL reads it from text, written over `out` (whose room a loop of binds reuses):
// numbers in the shortest form that reads back the same double, dates as timestamps
// ("2026-12-15 10:30:00.000", " BC" after a year before the first).
void writeText(std::string& out, const Value& v)
{
    char buf[64];
    switch (v.type()) {
    case ValueType::Integer: {
        auto r = std::to_chars(buf, buf + sizeof buf, v.integer());
        out.assign(buf, r.ptr);
        return;
    }
    case ValueType::Real: {
        // an amount of a few decimals, m / 10^s of at most 15 digits, is the one decimal of so few
        // digits that reads back as the double: written from m, as the shortest form would be
        const double x = v.real();
        for (int s = 0; s <= 6 && std::fabs(x) < 1e15; ++s) {
            const double m = std::nearbyint(x * kPowersOfTen[s]);
            if (std::fabs(m) >= 1e15) break;
            if (m / kPowersOfTen[s] != x) continue;
            char digits[24];
            const auto d = std::to_chars(digits, digits + sizeof digits, std::int64_t(std::fabs(m)));
            const long count = long(d.ptr - digits);
            char* p = buf;
            if (m < 0) *p++ = '-';
            if (s == 0) {
                p = std::copy(digits, d.ptr, p);
            } else if (count <= s) {
                // the fraction led by zeros where m has fewer digits than decimals
                *p++ = '0';
                *p++ = '.';
                p = std::fill_n(p, s - count, '0');
                p = std::copy(digits, d.ptr, p);
            } else {
                p = std::copy(digits, d.ptr - s, p);
                *p++ = '.';
                p = std::copy(d.ptr - s, d.ptr, p);
            }
            out.assign(buf, p);
            return;
        }
        auto r = std::to_chars(buf, buf + sizeof buf, x);
        out.assign(buf, r.ptr);
        return;
    }
    case ValueType::Date: {
        const CivilTime c = civilFromDays(v.days());
        char* p = zeroPadded(buf, c.year > 0 ? c.year : 1 - c.year, 4);
        *p++ = '-';
        p = zeroPadded(p, c.month, 2);
        *p++ = '-';
        p = zeroPadded(p, c.day, 2);
        *p++ = ' ';
        p = zeroPadded(p, c.hour, 2);
        *p++ = ':';
        p = zeroPadded(p, c.minute, 2);
        *p++ = ':';
        p = zeroPadded(p, c.second, 2);
        *p++ = '.';
        p = zeroPadded(p, c.millisecond, 3);
        if (c.year <= 0) {
            std::memcpy(p, " BC", 3);
            p += 3;
        }
        out.assign(buf, p);
        return;
    }
    case ValueType::Text:
        out.assign(v.text());
        return;
    default:
        out.clear();
    }
}

std::string textOf(const Value& v)
{
    std::string out;
    writeText(out, v);
    return out;
}

// Powers of ten that a double holds exactly: an integer of up to kExactDigits digits, exactly a
// double too, divided by one of them is the nearest double to its decimal text.
constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kExactDigits = 15;

// "2026-12-15 10:30:00.5", "2026-12-15" or with " BC" (a time zone after the time is not read). A
// list of thousands of rows reads one per row, so it is read by hand, not scanned.
Value dateOf(const char* t, std::size_t n)
{
    const char* p = t;
    const char* const end = t + n;
    // a run of digits after the separator `before` (none for the first)
    auto part = [&](int& out, char before) {
        if (before) {
            if (p >= end || *p != before) return false;
            ++p;
        }
        const char* const from = p;
        int v = 0;
        for (; p < end && *p >= '0' && *p <= '9' && p - from < 9; ++p)
            v = v * 10 + (*p - '0');
        out = v;
        return p > from;
    };
    int y = 0, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    double sec = 0;
    if (part(y, 0) && part(mo, '-') && part(d, '-') && p + 1 < end && *p == ' ' && p[1] != 'B' &&
        part(h, ' ') && part(mi, ':') && part(s, ':')) {
        sec = s;
        if (p < end && *p == '.') {
            // the whole seconds and the fraction's digits as one exact integer over a power of ten
            std::int64_t digits = s;
            int decimals = 0;
            for (++p; p < end && *p >= '0' && *p <= '9' && decimals < 9; ++p, ++decimals)
                digits = digits * 10 + (*p - '0');
            sec = double(digits) / kTens[decimals];
        }
    }
    if (n >= 3 && std::memcmp(end - 3, " BC", 3) == 0) y = 1 - y;
    return Value::date(daysFromCivil(y, mo, d, h, mi, sec));
}

Value numberOf(const char* t, std::size_t n)
{
    // A plain decimal of up to 15 digits, as the server writes amounts: its digits as an integer,
    // exactly a double, divided by an exact power of ten is the nearest double to the decimal.
    {
        const char* p = t;
        const char* const end = t + n;
        const bool negative = p < end && *p == '-';
        if (negative) ++p;
        std::int64_t digits = 0;
        int count = 0, decimals = -1;
        for (; p < end; ++p) {
            if (*p >= '0' && *p <= '9') {
                if (++count > kExactDigits) break;
                digits = digits * 10 + (*p - '0');
                if (decimals >= 0) ++decimals;
            } else if (*p == '.' && decimals < 0) {
                decimals = 0;
            } else {
                break;
            }
        }
        if (p == end && count > 0) {
            if (decimals < 0) return Value(negative ? -digits : digits);
            const double x = double(digits) / kTens[decimals];
            return Value(negative ? -x : x);
        }
    }
    std::int64_t i = 0;
    auto r = std::from_chars(t, t + n, i);
    if (r.ec == std::errc() && r.ptr == t + n) return Value(i);
    double x = 0;
    // the nearest double, as strtod gives it, without the C library's locale
    auto f = std::from_chars(t, t + n, x);
    if (f.ec == std::errc::result_out_of_range) return Value(std::strtod(t, nullptr));
    return Value(x);
}

class PgEngine;

// The server cursor that a browsed query reads through: on the session's connection inside its
// transaction (`transaction` counts the transactions it has ended), or on the reading connection.
struct Portal
{
    std::string name; // empty once closed
    bool apart = false;
    std::uint64_t transaction = 0;
    std::uint64_t connection = 0; // the number of the connection it lives on, made again when lost
};

std::vector<long> boundColumns(const std::string& sql);

class PgStatement final : public EngineStatement
{
public:
    PgStatement(PgEngine& e, std::string name, std::string verb, std::string sql,
                std::vector<std::string> params, Result description, bool usesClock,
                std::vector<RoutineCall> calls)
        : e_(e), name_(std::move(name)), verb_(std::move(verb)), sql_(std::move(sql)),
          params_(std::move(params)), description_(std::move(description)), sent_(params_.size()),
          usesClock_(usesClock), calls_(std::move(calls)), connection_(connectionOf(e))
    {
        // the binds of the calls' arguments are the caller's too, though PostgreSQL never sees them
        for (const RoutineCall& c : calls_)
            for (const auto& arg : c.args)
                for (const Token& t : arg)
                    if (t.kind == Tok::Bind &&
                        std::find(params_.begin(), params_.end(), t.upper) == params_.end())
                        params_.push_back(t.upper);
        values_.resize(params_.size());
        isNull_.assign(params_.size(), true);
        bound_.resize(params_.size());
        // the binds that stand for routine calls are the statement's own, not the caller's
        for (std::size_t i = 0; i < params_.size(); ++i)
            if (params_[i].rfind("FV_CALL_", 0) != 0) visible_.push_back(i);
        boundColumn_ = boundColumns(sql_);
        // the values bound are read back only by the calls and by a bind alone in the select list
        keepsBound_ = !calls_.empty() ||
                      std::any_of(boundColumn_.begin(), boundColumn_.end(), [](long b) { return b > 0; });
    }
    ~PgStatement() override;
    char decimalSeparator() const;
    std::string dateOnServer(const std::string& text) const;
    // a text that PostgreSQL reads as a timestamp as ORA_AS_DATE does (year first)
    static bool isoDateText(const Value& v)
    {
        if (!v.isText()) return false;
        const std::string& t = v.text();
        return t.size() > 4 && t[4] == '-' &&
               std::all_of(t.begin(), t.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
    }
    // a number as the server writes it as text (",5", the session's decimal character)
    std::string numberAsText(const Value& v) const;

    int parameterCount() const override { return int(visible_.size()); }
    std::string parameterName(int i) const override { return params_[visible_[std::size_t(i - 1)]]; }
    void bind(int i, const Value& v) override
    {
        if (i < 1 || std::size_t(i) > visible_.size())
            throw DatabaseError(1006, "bind variable does not exist");
        bindAt(visible_[std::size_t(i - 1)], v);
    }
    void bindAt(std::size_t k, const Value& v)
    {
        if (keepsBound_) bound_[k] = v;
        // PostgreSQL's texts cannot hold CHR(0), which its client would cut the text at: refused
        if (v.isText() && v.text().find('\0') != std::string::npos)
            throw DatabaseError(0, "not supported by this server: a text holding the character CHR(0), "
                                   "on a shared server");
        // the empty text is NULL, as on the server
        isNull_[k] = v.isNull() || (v.isText() && v.text().empty());
        if (v.type() == ValueType::Blob) {
            values_[k].assign(v.blob().bytes.begin(), v.blob().bytes.end());
            binary_.insert(k);
        } else {
            const Oid type = k < sent_ ? PQparamtype(description_.get(), int(k)) : 0;
            // a text where the statement takes a number converts as the server converts it (the
            // session's decimal character, ORA-01722 when it is no number)
            if (type == kNumeric && v.isText() && !isNull_[k])
                writeText(values_[k], asNumber(v));
            else
                writeText(values_[k], v);
            // anything but a date or a text in the server's own form where the statement takes a
            // date: read by the server as ORA_AS_DATE reads it
            if (type == kTimestamp && !isNull_[k] && !v.isDate() && !isoDateText(v)) {
                values_[k] = dateOnServer(values_[k]);
                isNull_[k] = values_[k].empty();
            }
            if (!binary_.empty()) binary_.erase(k);
            // a number where the statement takes a text is written as the server writes it
            if (v.isNumber() && (type == 25 || type == 1043 || type == 1042 || type == 705))
                values_[k] = numberAsText(v);
        }
    }
    void clearBindings() override
    {
        std::fill(isNull_.begin(), isNull_.end(), true);
        std::fill(bound_.begin(), bound_.end(), Value());
        binary_.clear();
    }
    bool step() override;
    void reset() override
    {
        endPortal();
        portal_.reset();
        rows_.reset();
        types_.clear();
        row_ = -1;
        browse_ = false;
    }
    bool browse(bool) override
    {
        browse_ = readOnly();
        return false;
    }
    Reading reading() const override;
    int columnCount() const override { return PQnfields(shape()); }
    std::string columnName(int i) const override { return PQfname(shape(), i); }
    ColumnKind declaredKind(int i) const override
    {
        const Oid type = PQftype(shape(), i);
        // a bind alone there is of the kind of the value bound, as on the file
        if (i >= 0 && std::size_t(i) < boundColumn_.size() && boundColumn_[std::size_t(i)] > 0 &&
            (type == 25 || type == 705))
            return ColumnKind::Unknown;
        return kindOfType(type);
    }
    // varchar(n) and character(n) carry n + 4 as their modifier; a CHAR(n) column's domain is
    // described by its base type's
    int declaredLength(int i) const override
    {
        const Oid type = PQftype(shape(), i);
        const int mod = PQfmod(shape(), i);
        return (type == 1043 || type == 1042) && mod > 4 ? mod - 4 : 0;
    }
    Value column(int i, ColumnKind hint) const override
    {
        if (!rows_ || row_ < 0 || i < 0 || std::size_t(i) >= types_.size()) return Value();
        if (const std::size_t k = boundAt(i); k != kNotBound) return isNull_[k] ? Value() : bound_[k];
        // NULL and the empty text alike have no characters
        const auto n = std::size_t(PQgetlength(rows_.get(), row_, i));
        if (n == 0) return Value();
        const char* t = PQgetvalue(rows_.get(), row_, i);
        switch (types_[std::size_t(i)]) {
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
            return dateOf(t, n);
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
        if (rows_ && row_ >= 0) {
            if (const std::size_t k = boundAt(i); k != kNotBound) return isNull_[k];
        }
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
        if (const std::size_t k = boundAt(i); k != kNotBound && bound_[k].isText()) return bound_[k].text();
        return {PQgetvalue(rows_.get(), row_, i), std::size_t(PQgetlength(rows_.get(), row_, i))};
    }
    bool readOnly() const override { return verb_ == "SELECT" || verb_ == "WITH"; }

private:
    static constexpr std::size_t kNotBound = std::numeric_limits<std::size_t>::max();
    // The parameter that result column i stands for alone, where PostgreSQL reads it as a text
    // (nothing else in the statement types it): the value as bound, a number or a date as the
    // server gives a bind back, not its text.
    std::size_t boundAt(int i) const
    {
        if (i < 0 || std::size_t(i) >= boundColumn_.size() || boundColumn_[std::size_t(i)] < 1)
            return kNotBound;
        const std::size_t k = std::size_t(boundColumn_[std::size_t(i)] - 1);
        if (k >= sent_ || k >= bound_.size()) return kNotBound;
        const Oid type = std::size_t(i) < types_.size() ? types_[std::size_t(i)] : 0;
        return type == 25 || type == 705 ? k : kNotBound;
    }
    const PGresult* shape() const { return rows_ ? rows_.get() : description_.get(); }
    void endPortal();
    Value asNumber(const Value& text) const;
    void takeRows(Result r)
    {
        rows_ = std::move(r);
        types_.resize(std::size_t(PQnfields(rows_.get())));
        for (std::size_t i = 0; i < types_.size(); ++i)
            types_[i] = PQftype(rows_.get(), int(i));
    }

    PgEngine& e_;
    std::string name_;
    std::string verb_;
    std::string sql_; // as prepared, with $n markers
    std::vector<std::string> params_;
    Result description_;
    std::vector<std::string> values_;
    std::vector<bool> isNull_;
    std::set<std::size_t> binary_;
    void callRoutines();

    std::size_t sent_;         // the first parameters are PostgreSQL's; the rest, the calls' arguments only
    std::vector<Value> bound_; // kept where keepsBound_
    bool keepsBound_ = false;
    std::vector<std::size_t> visible_;
    std::vector<long> boundColumn_; // per result column: the $n it is alone, or 0
    Result rows_;
    std::vector<Oid> types_; // of rows_' columns
    int row_ = -1;
    // reads SYSDATE, as an INSERT may through a column's default
    bool usesClock_ = false;
    std::vector<RoutineCall> calls_;
    bool browse_ = false;
    std::optional<Portal> portal_;
    int batches_ = 0;
    // the session's connection it was prepared on: one made again after a loss does not know it
    std::uint64_t connection_;
    static std::uint64_t connectionOf(const PgEngine& e);
};

// Per item of a query's own select list (one without a set operator): the n of a `$n` that stands
// alone there (with or without its alias), else 0.
std::vector<long> boundColumns(const std::string& sql)
{
    std::vector<long> out;
    auto word = [&](std::size_t at, std::string_view w) {
        if (at + w.size() > sql.size()) return false;
        for (std::size_t i = 0; i < w.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(sql[at + i])) != w[i]) return false;
        const bool startOk =
            at == 0 || !(std::isalnum(static_cast<unsigned char>(sql[at - 1])) || sql[at - 1] == '_');
        const std::size_t e = at + w.size();
        const bool endOk = e >= sql.size() || !(std::isalnum(static_cast<unsigned char>(sql[e])) ||
                                                sql[e] == '_' || sql[e] == '$');
        return startOk && endOk;
    };
    std::size_t k = 0;
    while (k < sql.size() && std::isspace(static_cast<unsigned char>(sql[k])))
        ++k;
    if (!word(k, "SELECT")) return out;
    k += 6;
    std::vector<std::pair<std::size_t, std::size_t>> items;
    std::size_t start = k;
    bool inFrom = false;
    int depth = 0;
    for (; k < sql.size(); ++k) {
        const char c = sql[k];
        if (c == '\'' || c == '"') {
            const std::size_t close = sql.find(c, k + 1);
            if (close == std::string::npos) return {};
            k = close;
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (depth != 0) continue;
        if (word(k, "UNION") || word(k, "INTERSECT") || word(k, "EXCEPT")) return {};
        if (inFrom) continue;
        if (c == ',' || word(k, "FROM")) {
            items.emplace_back(start, k);
            start = k + 1;
            if (c != ',') inFrom = true;
        }
    }
    if (!inFrom) items.emplace_back(start, sql.size());
    for (auto [a, b] : items) {
        while (a < b && std::isspace(static_cast<unsigned char>(sql[a])))
            ++a;
        long n = 0;
        std::size_t e = a;
        if (e < b && sql[e] == '$') {
            ++e;
            while (e < b && std::isdigit(static_cast<unsigned char>(sql[e])) && n < 100000)
                n = n * 10 + (sql[e++] - '0');
        }
        // what follows the marker: nothing, or an alias (AS name, name, "Name")
        std::size_t r = e;
        while (r < b && std::isspace(static_cast<unsigned char>(sql[r])))
            ++r;
        if (r < b && word(r, "AS")) r += 2;
        while (r < b && std::isspace(static_cast<unsigned char>(sql[r])))
            ++r;
        if (r < b && sql[r] == '"') {
            r = sql.find('"', r + 1);
            r = r == std::string::npos ? b : r + 1;
        } else {
            while (r < b && (std::isalnum(static_cast<unsigned char>(sql[r])) || sql[r] == '_'))
                ++r;
        }
        while (r < b && std::isspace(static_cast<unsigned char>(sql[r])))
            ++r;
        out.push_back(e > a + 1 && r == b ? n : 0);
    }
    return out;
}

// A conversion that reads a bind: the call's name with its parenthesis, and what follows the bind.
struct Reading
{
    std::string_view call;
    char after;
};
// A number's readings: ORA_AS_NUMBER($n), and ORA_FIT($n, p, s) of a value written to NUMBER(p,s).
constexpr Reading kNumberReadings[] = {{"ORA_AS_NUMBER(", ')'}, {"ORA_FIT(", ','}};
constexpr Reading kDateReadings[] = {{"ORA_AS_DATE(", ')'}};

// Whether every $n of `sql` stands alone as the (first) argument of one of `readings` (none in a
// literal: a "$n" anywhere else, a string's included, says no).
template <std::size_t N> bool readOnlyAs(const std::string& sql, std::size_t n, const Reading (&readings)[N])
{
    const std::string marker = "$" + std::to_string(n);
    auto readsHere = [&](std::size_t at, const Reading& r) {
        const std::size_t end = at + marker.size();
        if (end >= sql.size() || sql[end] != r.after || at < r.call.size()) return false;
        for (std::size_t i = 0; i < r.call.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(sql[at - r.call.size() + i])) != r.call[i])
                return false;
        const std::size_t name = at - r.call.size();
        if (name == 0) return true;
        const char before = sql[name - 1];
        return !std::isalnum(static_cast<unsigned char>(before)) && before != '_' && before != '$' &&
               before != '.';
    };
    bool any = false;
    for (std::size_t at = sql.find(marker); at != std::string::npos; at = sql.find(marker, at + 1)) {
        const std::size_t end = at + marker.size();
        if (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end]))) continue; // $12
        if (std::none_of(std::begin(readings), std::end(readings),
                         [&](const Reading& r) { return readsHere(at, r); }))
            return false;
        any = true;
    }
    return any;
}

// Bind markers :NAME, :1 and ? become PostgreSQL's $n, outside strings, quoted names and comments.
struct Placeholders
{
    std::string sql;
    std::vector<std::string> names;
};

// With `fixed`, each marker names one of those (a function's parameters), numbered by its place there.
Placeholders placeholders(const std::string& in, const std::vector<std::string>* fixed = nullptr)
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
            if (fixed) {
                auto at = std::find(fixed->begin(), fixed->end(), name);
                if (at == fixed->end())
                    throw DatabaseError(1006, "bind variable does not exist (" + name + ")");
                out.sql += "$" + std::to_string(at - fixed->begin() + 1);
                i = j - 1;
                continue;
            }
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

// The rewrite drops a query's FOR UPDATE, which the embedded engine's file lock stands in for; the
// shared server locks the rows it reads. FOR UPDATE OF names columns on the server and tables on
// PostgreSQL, and WAIT n is PostgreSQL's lock_timeout: both lock as a plain FOR UPDATE.
std::string rowLocks(const std::vector<Token>& t)
{
    int depth = 0;
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
        if (t[k].is("(")) ++depth;
        if (t[k].is(")")) --depth;
        if (depth != 0 || !t[k].isWord("FOR") || !t[k + 1].isWord("UPDATE")) continue;
        bool nowait = false;
        for (std::size_t j = k + 2; j < t.size(); ++j)
            nowait |= t[j].isWord("NOWAIT");
        return nowait ? " FOR UPDATE NOWAIT" : " FOR UPDATE";
    }
    return {};
}

// A query whose select list calls the session's routines with arguments read from rows (see
// RowCall): PostgreSQL reads the arguments as columns after the list's own, and each row's value of
// the call is the routine's, called as the row is read, in the item's place.
class PgRowCallStatement final : public EngineStatement
{
public:
    PgRowCallStatement(std::unique_ptr<EngineStatement> rows, std::vector<RowCall> calls, Session* session)
        : rows_(std::move(rows)), calls_(std::move(calls)), session_(session)
    {
        for (const RowCall& c : calls_)
            hidden_ += int(c.arguments.size());
        values_.resize(calls_.size());
        texts_.resize(calls_.size());
    }

    int parameterCount() const override { return rows_->parameterCount(); }
    std::string parameterName(int i) const override { return rows_->parameterName(i); }
    void bind(int i, const Value& v) override { rows_->bind(i, v); }
    void clearBindings() override { rows_->clearBindings(); }
    bool step() override
    {
        if (!rows_->step()) return false;
        if (!session_) throw DatabaseError(0, "ORA-00600: internal error (a routine without a session)");
        int at = rows_->columnCount() - hidden_;
        for (std::size_t c = 0; c < calls_.size(); ++c) {
            Args args;
            for (std::size_t i = 0; i < calls_[c].arguments.size(); ++i)
                args.push_back(rows_->column(at++, ColumnKind::Unknown));
            const Routine* r = routineOf(calls_[c]);
            if (!r) throw DatabaseError(909, "invalid number of arguments (" + calls_[c].routine + ")");
            if (!r->isFunction || !r->fn)
                throw DatabaseError(6553, "PLS-306: wrong number or types of arguments in call to '" +
                                              calls_[c].routine + "'");
            for (std::size_t i = args.size(); i < r->params.size(); ++i)
                args.push_back(*r->params[i].defaultValue);
            convertArguments(*r, args, session_->nls());
            values_[c] = r->fn(*session_, args);
            texts_[c] = values_[c].isText() ? values_[c].text() : textOf(values_[c]);
        }
        return true;
    }
    void reset() override { rows_->reset(); }
    int columnCount() const override { return rows_->columnCount() - hidden_; }
    std::string columnName(int i) const override { return rows_->columnName(i); }
    ColumnKind declaredKind(int i) const override
    {
        if (!callAt(i)) return rows_->declaredKind(i);
        const Routine* r = routineOf(*callAt(i));
        if (r && r->returns == ArgType::Number) return ColumnKind::Number;
        if (r && r->returns == ArgType::Date) return ColumnKind::Date;
        return ColumnKind::Text;
    }
    int declaredLength(int i) const override { return callAt(i) ? 0 : rows_->declaredLength(i); }
    Value column(int i, ColumnKind hint) const override
    {
        const std::size_t c = slot(i);
        if (c == calls_.size()) return rows_->column(i, hint);
        const Value& v = values_[c];
        if (v.isText() && v.text().empty()) return Value();
        return hint == ColumnKind::Date && v.isNumber() ? Value::date(v.toDouble()) : v;
    }
    bool columnIsNull(int i) const override
    {
        const std::size_t c = slot(i);
        if (c == calls_.size()) return rows_->columnIsNull(i);
        return values_[c].isNull() || (values_[c].isText() && values_[c].text().empty());
    }
    double columnDouble(int i) const override { return column(i, ColumnKind::Unknown).toDouble(); }
    std::int64_t columnInteger(int i) const override
    {
        Value v = column(i, ColumnKind::Unknown);
        return v.type() == ValueType::Integer ? v.integer() : std::int64_t(v.toDouble());
    }
    std::string_view columnText(int i) const override
    {
        const std::size_t c = slot(i);
        return c == calls_.size() ? rows_->columnText(i) : std::string_view(texts_[c]);
    }
    bool readOnly() const override { return rows_->readOnly(); }
    bool browse(bool apart) override { return rows_->browse(apart); }
    Reading reading() const override { return rows_->reading(); }

private:
    // the call in the select list's item i, or calls_.size()
    std::size_t slot(int i) const
    {
        for (std::size_t c = 0; c < calls_.size(); ++c)
            if (calls_[c].column == std::size_t(i)) return c;
        return calls_.size();
    }
    const RowCall* callAt(int i) const
    {
        const std::size_t c = slot(i);
        return c == calls_.size() ? nullptr : &calls_[c];
    }
    const Routine* routineOf(const RowCall& c) const
    {
        return session_ ? session_->routines().find(c.routine, c.arguments.size()) : nullptr;
    }

    std::unique_ptr<EngineStatement> rows_;
    std::vector<RowCall> calls_;
    Session* session_;
    int hidden_ = 0;
    std::vector<Value> values_;
    std::vector<std::string> texts_;
};

class PgEngine final : public Engine
{
public:
    PgEngine(Session* s, const SessionOptions& o) : session_(s), readOnly_(o.readOnly)
    {
        if (o.lockWaitSeconds < 0 || o.lockWaitSeconds > 3600)
            throw DatabaseError(
                0, "the wait for another program's write must lie between 0 and 3600 seconds, not " +
                       std::to_string(o.lockWaitSeconds));
        conninfo_ = o.path;
        conn_ = PQconnectdb(o.path.c_str());
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
            while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
                why.pop_back();
            PQfinish(conn_);
            conn_ = nullptr;
            throw DatabaseError(12541, "TNS:no listener (" + why + ")");
        }
        // lock_timeout 0 would wait for ever: a wait of none is the shortest the server takes
        lockWait_ = o.lockWaitSeconds == 0 ? "1ms" : std::to_string(o.lockWaitSeconds) + "s";
        configure(conn_, false);
        backendPid_ = PQbackendPID(conn_);
        if (!o.readOnly) locked([this] { createFunctions(); });
        // the server's functions come before PostgreSQL's own of the same name and arguments
        searchPath_ = pgIdent(o.user.empty() ? "public" : o.user) + ", ora, pg_catalog, public";
        exec("SET search_path = " + searchPath_);
    }

    // A connection made after the logon (the reading one, or one made again) is configured and takes
    // the session's search path and settings; it is closed where that fails.
    void speakAsTheSession(PGconn* c, bool reading)
    {
        try {
            configure(c, reading);
            execOn(c, "SET search_path = " + searchPath_);
            for (const auto& [name, value] : settings_)
                setting(c, name.c_str(), value);
        } catch (...) {
            PQfinish(c);
            throw;
        }
    }

    // What every connection of the session speaks.
    void configure(PGconn* c, bool reading)
    {
        PQsetNoticeProcessor(
            c, [](void*, const char*) {}, nullptr);
        for (const std::string& set :
             {std::string("SET client_encoding = 'UTF8'"), std::string("SET DateStyle = 'ISO, YMD'"),
              std::string("SET standard_conforming_strings = on"), std::string("SET extra_float_digits = 1"),
              "SET lock_timeout = '" + lockWait_ + "'",
              // numbers in TO_CHAR's formats follow the ERP's Brazilian characters (G '.', D ',')
              std::string("SELECT set_config('lc_numeric', 'pt_BR.UTF-8', false) WHERE EXISTS (SELECT 1 FROM"
                          " pg_collation WHERE collname IN ('pt_BR.utf8', 'pt_BR.UTF-8'))"),
              std::string(readOnly_ || reading ? "SET default_transaction_read_only = on" : "SELECT 1"),
              // the reading connection's transaction is idle by design while a grid shows its rows
              std::string(reading ? "SET idle_in_transaction_session_timeout = 0" : "SELECT 1")})
            execOn(c, set);
    }

    void execOn(PGconn* c, const std::string& sql)
    {
        Result r(PQexecParams(c, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0));
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw translateError(r.get(), c, asciiUpper(sql.substr(0, sql.find(' '))));
    }

    // Work on the database's shared objects, one session at a time, in a transaction of its own.
    template <class F> void locked(F&& work)
    {
        exec("BEGIN");
        try {
            exec("SELECT pg_advisory_xact_lock(20260001)");
            work();
            exec("COMMIT");
        } catch (...) {
            Result r(PQexec(conn_, "ROLLBACK"));
            throw;
        }
    }

    bool exists(const std::string& sql)
    {
        Result r(PQexec(conn_, sql.c_str()));
        return r && PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) > 0 &&
               PQgetvalue(r.get(), 0, 0)[0] == 't';
    }

    void createFunctions()
    {
        bool current = exists("SELECT to_regprocedure('ora.ora_version()') IS NOT NULL");
        if (current)
            current = exists("SELECT ora.ora_version() >= " + std::to_string(postgresFunctionsVersion()));
        if (current) return;
        for (const std::string& f : postgresFunctions())
            exec(f);
    }

    ~PgEngine() override
    {
        if (reader_) PQfinish(reader_);
        if (conn_) PQfinish(conn_);
    }

    // A browsed query's server cursor: inside the session's transaction on its own connection, so
    // that it sees what the transaction wrote; outside one on the reading connection, in a read-only
    // transaction that lasts while a cursor is open there, so that the session's next statements run
    // on their own as before. A query of the session's temporary rows, which only its own server
    // process sees, is read whole instead (none).
    std::optional<Portal> declare(const std::string& sql, const PGresult* description,
                                  const std::vector<std::string>& values, const std::vector<bool>& nulls,
                                  const std::set<std::size_t>& binary, std::size_t n, bool usesClock)
    {
        const bool inside = PQtransactionStatus(conn_) == PQTRANS_INTRANS;
        if (!inside && readsTemporaryRows(sql)) return std::nullopt;
        PGconn* c = inside ? conn_ : reader();
        if (!inside && readerPortals_ == 0) simpleOn(c, "BEGIN");
        if (usesClock) syncClock(c, inside ? clock_ : readerClock_);
        std::vector<const char*> p(n);
        std::vector<int> lengths(n), formats(n);
        std::vector<Oid> types(n);
        for (std::size_t i = 0; i < n; ++i) {
            p[i] = nulls[i] ? nullptr : values[i].c_str();
            lengths[i] = int(values[i].size());
            formats[i] = binary.count(i) ? 1 : 0;
            types[i] = PQparamtype(description, int(i));
        }
        Portal portal{"fv_browse" + std::to_string(++portals_), !inside, transactions_,
                      inside ? connections_ : readers_};
        const std::string text = "DECLARE " + portal.name + " NO SCROLL CURSOR FOR " + sql;
        // a failure inside a transaction undoes only itself, there as on the reading connection
        const bool guarded = inside || readerPortals_ > 0;
        if (guarded) simpleOn(c, "SAVEPOINT fv_statement");
        Result r(
            PQexecParams(c, text.c_str(), int(n), types.data(), p.data(), lengths.data(), formats.data(), 0));
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
            DatabaseError e = translateError(r.get(), c, "SELECT");
            if (PQstatus(c) == CONNECTION_OK) {
                if (guarded) {
                    quietly(c, "ROLLBACK TO SAVEPOINT fv_statement");
                } else {
                    quietly(c, "ROLLBACK");
                    readerClock_.clear(); // the clock written in that transaction went with it
                }
            }
            throw e;
        }
        if (guarded) simpleOn(c, "RELEASE SAVEPOINT fv_statement");
        if (!inside) ++readerPortals_;
        return portal;
    }

    Result fetch(const Portal& portal, int rows)
    {
        PGconn* const on = portal.apart ? reader_ : conn_;
        if (portal.connection != (portal.apart ? readers_ : connections_) || !on ||
            PQstatus(on) != CONNECTION_OK)
            throw DatabaseError(3113, "end-of-file on communication channel (the connection that the "
                                      "cursor read through was lost)");
        if (!portal.apart &&
            (portal.transaction != transactions_ || PQtransactionStatus(conn_) != PQTRANS_INTRANS))
            throw DatabaseError(1002, "fetch out of sequence");
        PGconn* c = portal.apart ? reader_ : conn_;
        if (!c) throw DatabaseError(1002, "fetch out of sequence");
        const bool guarded = !portal.apart || readerPortals_ > 1;
        if (guarded) simpleOn(c, "SAVEPOINT fv_statement");
        const std::string text = "FETCH FORWARD " + std::to_string(rows) + " FROM " + portal.name;
        Result r(PQexec(c, text.c_str()));
        if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            DatabaseError e = translateError(r.get(), c, "SELECT");
            if (guarded && PQstatus(c) == CONNECTION_OK) quietly(c, "ROLLBACK TO SAVEPOINT fv_statement");
            throw e;
        }
        if (guarded) simpleOn(c, "RELEASE SAVEPOINT fv_statement");
        return r;
    }

    // Never throws: it runs as cursors are given back and destroyed.
    void close(const Portal& portal) noexcept
    {
        // a cursor of a connection lost went with it
        if (portal.connection != (portal.apart ? readers_ : connections_)) return;
        if (portal.apart) {
            if (readerPortals_ > 0) --readerPortals_;
            if (!reader_ || PQstatus(reader_) != CONNECTION_OK) return;
            // the last one ends the reading transaction, and with it every cursor there
            quietly(reader_, readerPortals_ == 0 ? "COMMIT" : ("CLOSE " + portal.name).c_str());
            return;
        }
        if (portal.transaction != transactions_ || PQtransactionStatus(conn_) != PQTRANS_INTRANS) return;
        // never at the cost of the session's transaction
        if (!quietly(conn_, "SAVEPOINT fv_statement")) return;
        if (!quietly(conn_, ("CLOSE " + portal.name).c_str()))
            quietly(conn_, "ROLLBACK TO SAVEPOINT fv_statement");
        quietly(conn_, "RELEASE SAVEPOINT fv_statement");
    }

    // The session's second connection, for reading grids outside its transactions; made at its
    // first use, and again where it was lost.
    PGconn* reader()
    {
        if (reader_ && PQstatus(reader_) != CONNECTION_OK) {
            // with it went its cursors, which now fail as they read on
            PQfinish(reader_);
            reader_ = nullptr;
            readerPortals_ = 0;
            ++readers_;
        }
        if (reader_) return reader_;
        PGconn* c = PQconnectdb(conninfo_.c_str());
        if (!c || PQstatus(c) != CONNECTION_OK) {
            DatabaseError e = translateError(nullptr, c, "SELECT");
            if (c) PQfinish(c);
            throw e;
        }
        speakAsTheSession(c, true);
        readerClock_.clear();
        reader_ = c;
        return c;
    }

    // The names of the global temporary tables as statements spell them.
    bool readsTemporaryRows(const std::string& sql)
    {
        if (!temporaryKnown_) {
            temporaryViews_.clear();
            Result r(PQexec(conn_,
                            "SELECT n.nspname, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid ="
                            " c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid AND a.attname ="
                            " 'ora_session' AND NOT a.attisdropped WHERE c.relkind = 'r' AND"
                            " c.relpersistence = 'u'"));
            if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) throw translateError(r.get(), conn_, {});
            std::string suffix(kTemporaryRowsSuffix);
            for (char& ch : suffix)
                ch = char(std::tolower(static_cast<unsigned char>(ch)));
            for (int i = 0; i < PQntuples(r.get()); ++i) {
                std::string table = PQgetvalue(r.get(), i, 1);
                if (table.size() > suffix.size() &&
                    table.compare(table.size() - suffix.size(), suffix.size(), suffix) == 0)
                    table.resize(table.size() - suffix.size());
                temporaryViews_.push_back(pgIdent(PQgetvalue(r.get(), i, 0)) + "." + pgIdent(table));
            }
            temporaryKnown_ = true;
        }
        return std::any_of(temporaryViews_.begin(), temporaryViews_.end(),
                           [&](const std::string& v) { return sql.find(v) != std::string::npos; });
    }

    void simpleOn(PGconn* c, const char* sql)
    {
        Result r(PQexec(c, sql));
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw translateError(r.get(), c, {});
    }

    static bool quietly(PGconn* c, const char* sql) noexcept
    {
        PGresult* r = PQexec(c, sql);
        const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    }

    PGconn* connection() const { return conn_; }

    // Runs one prepared statement of ours. Inside a transaction a failing statement undoes only
    // itself, as on the server, where PostgreSQL would abort the whole transaction: it runs under a
    // savepoint of its own, sent in one pipeline with it, so that it costs no round trip of its own.
    // The savepoints are released a group at a time, the next statement's pipeline starting with the
    // release: releasing each one would cost the server as much as taking it, and never releasing
    // them would stack them ever deeper.
    Result run(const std::string& name, const std::vector<std::string>& values,
               const std::vector<bool>& nulls, const std::set<std::size_t>& binary, std::string_view verb,
               std::size_t n)
    {
        // a statement's few parameters described on the stack, many in vectors
        constexpr std::size_t kFew = 32;
        const char* fewValues[kFew];
        int fewLengths[kFew], fewFormats[kFew];
        std::vector<const char*> manyValues;
        std::vector<int> manyLengths, manyFormats;
        if (n > kFew) {
            manyValues.resize(n);
            manyLengths.resize(n);
            manyFormats.resize(n);
        }
        const char** p = n > kFew ? manyValues.data() : fewValues;
        int* lengths = n > kFew ? manyLengths.data() : fewLengths;
        int* formats = n > kFew ? manyFormats.data() : fewFormats;
        for (std::size_t i = 0; i < n; ++i) {
            p[i] = nulls[i] ? nullptr : values[i].c_str();
            lengths[i] = int(values[i].size());
            formats[i] = !binary.empty() && binary.count(i) ? 1 : 0;
        }
        if (autocommit()) {
            Result r(PQexecPrepared(conn_, name.c_str(), int(n), p, lengths, formats, 0));
            const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
            if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
                throw translateError(r.get(), conn_, verb);
            changes_ = std::strtoll(PQcmdTuples(r.get()), nullptr, 10);
            return r;
        }
        const int held = groupHeld();
        const bool release = held >= kStatementGroup;
        const bool first = release || held == 0;
        grouped_ = release ? 1 : held + 1;
        preparePipelineSteps();
        const char* savepoint = first ? "fv_take_group" : "fv_take_row";
        bool undoable = false;
        Result r = pipelined(release, savepoint, name, int(n), p, lengths, formats, undoable);
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            DatabaseError e = translateError(r.get(), conn_, verb);
            if (undoable && PQstatus(conn_) == CONNECTION_OK)
                simple(first ? "ROLLBACK TO SAVEPOINT fv_group" : "ROLLBACK TO SAVEPOINT fv_row");
            throw e;
        }
        changes_ = std::strtoll(PQcmdTuples(r.get()), nullptr, 10);
        return r;
    }

    // A text read as ORA_AS_DATE reads it, by the server (its failure as the statement's would be):
    // the timestamp's text, empty for NULL.
    std::string serverDate(const std::string& text)
    {
        if (dateReaderOn_ != connections_ + 1) {
            Result p(PQprepare(conn_, "fv_as_date", "SELECT ora.ora_as_date($1::text)::text", 1, nullptr));
            if (!p || PQresultStatus(p.get()) != PGRES_COMMAND_OK)
                throw translateError(p.get(), conn_, "SELECT");
            dateReaderOn_ = connections_ + 1;
        }
        Result r = run("fv_as_date", {text}, {false}, {}, "SELECT", 1);
        return PQgetisnull(r.get(), 0, 0) ? std::string() : std::string(PQgetvalue(r.get(), 0, 0));
    }

    // The steps around a statement, prepared once per connection: the server parses them no more.
    void preparePipelineSteps()
    {
        if (stepsOn_ == connections_ + 1) return;
        for (const auto& [name, sql] :
             {std::pair{"fv_take_group", "SAVEPOINT fv_group"}, std::pair{"fv_take_row", "SAVEPOINT fv_row"},
              std::pair{"fv_release_group", "RELEASE SAVEPOINT fv_group"}}) {
            Result r(PQprepare(conn_, name, sql, 0, nullptr));
            if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw translateError(r.get(), conn_, {});
        }
        stepsOn_ = connections_ + 1;
    }

    // The statements' savepoints held in the session's transaction since the group's last release.
    int groupHeld()
    {
        if (groupTransaction_ != transactions_ || groupConnection_ != connections_) {
            grouped_ = 0;
            groupTransaction_ = transactions_;
            groupConnection_ = connections_;
        }
        return grouped_;
    }

    // The statement's savepoint (after the release of the group, where due) and the statement in
    // one pipeline: the statement's result, or the first failure among them; `undoable` once the
    // statement's savepoint was taken.
    Result pipelined(bool release, const char* savepoint, const std::string& name, int n,
                     const char* const* p, const int* lengths, const int* formats, bool& undoable)
    {
        if (!PQenterPipelineMode(conn_)) throw translateError(nullptr, conn_, {});
        bool sent =
            (!release || PQsendQueryPrepared(conn_, "fv_release_group", 0, nullptr, nullptr, nullptr, 0)) &&
            PQsendQueryPrepared(conn_, savepoint, 0, nullptr, nullptr, nullptr, 0) &&
            PQsendQueryPrepared(conn_, name.c_str(), n, p, lengths, formats, 0) && PQpipelineSync(conn_);
        Result failure, statement;
        const int commands = release ? 3 : 2;
        for (int k = 0; sent && k < commands; ++k) {
            Result last;
            while (PGresult* one = PQgetResult(conn_))
                last.reset(one);
            if (!last) {
                sent = false; // the connection went
                break;
            }
            const auto st = PQresultStatus(last.get());
            if (k == commands - 2) undoable = st == PGRES_COMMAND_OK;
            if (k == commands - 1 && (st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK)) {
                statement = std::move(last);
            } else if (!failure && st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
                failure = std::move(last);
            }
        }
        if (sent) {
            // the pipeline's end
            Result end(PQgetResult(conn_));
        }
        if (!PQexitPipelineMode(conn_)) {
            while (PGresult* rest = PQgetResult(conn_))
                PQclear(rest);
            PQexitPipelineMode(conn_);
        }
        if (statement) return statement;
        return failure;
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
        std::vector<RoutineCall> calls;
        std::vector<const Routine*> inside;
        // the columns of TABLE(pipelined(...)) take the kinds of the rows it gives now, with its
        // arguments as written (a bind's value is not known yet)
        const PipelinedKinds kinds = [this](const RoutineCall& c) {
            if (!session_) throw DatabaseError(0, "ORA-00600: internal error (a routine without a session)");
            // a function that declares its columns' types is read by them, with binds or without
            if (const Routine* d = session_->routines().find(c.routine, c.args.size());
                d && !d->columnTypes.empty()) {
                std::vector<ColumnKind> out;
                for (ArgType t : d->columnTypes)
                    out.push_back(t == ArgType::Number ? ColumnKind::Number
                                  : t == ArgType::Date ? ColumnKind::Date
                                                       : ColumnKind::Text);
                return out;
            }
            auto unknown = [&](const std::string&) -> Value {
                throw DatabaseError(0, "not supported by this server: TABLE(" + c.routine +
                                           ") with a bind argument, on a shared server");
            };
            Args args;
            for (const auto& a : c.args)
                args.push_back(knownArgument(a, unknown, session_->nls(), session_->now()));
            const Routine* r = session_->routines().find(c.routine, args.size());
            if (!r || !r->rows) throw DatabaseError(909, "invalid number of arguments (" + c.routine + ")");
            for (std::size_t i = args.size(); i < r->params.size(); ++i)
                args.push_back(*r->params[i].defaultValue);
            convertArguments(*r, args, session_->nls());
            std::vector<ColumnKind> out(r->columns.size(), ColumnKind::Unknown);
            for (const auto& row : r->rows(*session_, args))
                for (std::size_t i = 0; i < row.size() && i < out.size(); ++i) {
                    if (row[i].isNull() || (row[i].isText() && row[i].text().empty())) continue;
                    const ColumnKind k = row[i].isNumber() ? ColumnKind::Number
                                         : row[i].isDate() ? ColumnKind::Date
                                                           : ColumnKind::Text;
                    out[i] = out[i] == ColumnKind::Unknown || out[i] == k ? k : ColumnKind::Text;
                }
            return out;
        };
        std::vector<RowCall> rowCalls;
        tr.sql = postgresSpelling(tr.sql, *this, &calls, &callNumber_, &inside, &kinds, &rowCalls) +
                 rowLocks(tokens);
        for (const Routine* r : inside)
            install(*r);
        if (!calls.empty()) calls_[tr.sql] = std::move(calls);
        if (!rowCalls.empty()) rowCalls_[tr.sql] = std::move(rowCalls);
        return tr;
    }

    const Routine* queryRoutine(std::string_view upper, std::size_t argc) const override
    {
        const Routine* r = session_ ? session_->routines().find(upper, argc) : nullptr;
        return r && !r->sql.empty() && r->params.size() == argc ? r : nullptr;
    }

    const Routine* routine(std::string_view upper, std::size_t argc) const override
    {
        return session_ ? session_->routines().find(upper, argc) : nullptr;
    }

    // A routine that is one query becomes the server's function of its name, so that statements
    // call it per row inside PostgreSQL. Its text is the rewrite of the routine's query, as any
    // statement's; it is replaced where the server holds another text (a newer program), and made
    // by a connection of its own, committed at once, so that the caller's transaction, which may
    // roll back, neither holds nor loses it.
    void install(const Routine& r)
    {
        const std::string key = r.name + "/" + std::to_string(r.params.size());
        if (installed_.count(key)) return;
        if (installing_.count(key))
            throw DatabaseError(0, "not supported by this server: " + r.name +
                                       " calling itself, on a shared server");
        installing_.insert(key);
        struct Done
        {
            std::set<std::string>& s;
            const std::string& k;
            ~Done() { s.erase(k); }
        } done{installing_, key};

        Translation tr = rewriteStatement(tokenize(r.sql), *this);
        std::vector<RoutineCall> calls;
        std::vector<const Routine*> inside;
        std::string body = postgresSpelling(tr.sql, *this, &calls, &callNumber_, &inside);
        if (!calls.empty())
            throw DatabaseError(0, "not supported by this server: " + r.name +
                                       " calling this program's routines, on a shared server");
        for (const Routine* nested : inside)
            install(*nested);
        std::vector<std::string> names;
        std::string types;
        for (const Param& p : r.params) {
            names.push_back(p.name);
            types += (types.empty() ? "" : ", ") + pgArgType(p.type);
        }
        Placeholders ph = placeholders(body, &names);
        const std::string signature = pgRoutineName(r.name) + "(" + types + ")";
        auto same = [&](PGconn* c) {
            const char* params[2] = {signature.c_str(), ph.sql.c_str()};
            Result q(PQexecParams(c,
                                  "SELECT EXISTS (SELECT 1 FROM pg_proc WHERE oid = to_regprocedure($1)"
                                  " AND prosrc = $2)",
                                  2, nullptr, params, nullptr, nullptr, 0));
            if (!q || PQresultStatus(q.get()) != PGRES_TUPLES_OK) throw translateError(q.get(), c, "SELECT");
            return PQgetvalue(q.get(), 0, 0)[0] == 't';
        };
        if (!same(conn_)) {
            if (readOnly_)
                throw DatabaseError(16000, "database open for read-only access (" + r.name +
                                               " is not yet a function of the server)");
            std::unique_ptr<PGconn, void (*)(PGconn*)> own(PQconnectdb(conninfo_.c_str()), PQfinish);
            if (!own || PQstatus(own.get()) != CONNECTION_OK) throw translateError(nullptr, own.get(), {});
            auto run = [&](const std::string& sql) {
                Result q(PQexec(own.get(), sql.c_str()));
                const auto st = q ? PQresultStatus(q.get()) : PGRES_FATAL_ERROR;
                if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
                    throw translateError(q.get(), own.get(), {});
            };
            run("SET search_path = " + searchPath_);
            run("BEGIN");
            run("SELECT pg_advisory_xact_lock(20260001)");
            if (!same(own.get()))
                run("CREATE OR REPLACE FUNCTION " + signature + " RETURNS " + pgArgType(r.returns) +
                    " LANGUAGE sql STABLE AS $fv_body$" + ph.sql + "$fv_body$");
            run("COMMIT");
        }
        installed_.insert(key);
    }

    std::unique_ptr<EngineStatement> prepare(const std::string& sql) override
    {
        Placeholders ph = placeholders(sql);
        std::string name = "fv" + std::to_string(++prepared_);
        std::string verb = asciiUpper(sql.substr(0, sql.find_first_of(" (\n")));
        // A statement that the server refuses as it prepares it would end a transaction on
        // PostgreSQL, where it fails only itself on the server: it is prepared under a savepoint.
        const bool guarded = !autocommit();
        auto undo = [&] {
            if (guarded && PQstatus(conn_) == CONNECTION_OK) simple("ROLLBACK TO SAVEPOINT fv_prepare");
        };
        auto fail = [&](const PGresult* res) {
            DatabaseError e = translateError(res, conn_, verb);
            undo();
            if (guarded && PQstatus(conn_) == CONNECTION_OK) simple("RELEASE SAVEPOINT fv_prepare");
            return e;
        };
        if (guarded) simple("SAVEPOINT fv_prepare");
        // PostgreSQL gives a bind the type of its first uses: one that stands where a text and where
        // another type are read (DECODE(:x, 'D', ...) beside the VARCHAR2 column it is stored in) is
        // a text, as the server would take it, and meets the other type as a text does.
        // A bind that nothing types (one read only by IS NULL) is a text too, as the server takes it.
        // A bind read only as a number (ORA_AS_NUMBER($n) wherever it stands) is prepared as one, so
        // that the conversion is no call of the statement's (a plan that PostgreSQL keeps, where a
        // call of the text's conversion would be evaluated per row and have it plan each run
        // anew); bindAt converts a text bound there as the conversion does.
        std::vector<Oid> types(ph.names.size(), 0);
        // A bind read only as a date (ORA_AS_DATE($n)) is prepared as a timestamp, for the same
        // reason; bindAt has a text bound there read by the server as the conversion reads it.
        for (std::size_t n = 1; n <= types.size(); ++n) {
            if (readOnlyAs(ph.sql, n, kNumberReadings))
                types[n - 1] = kNumeric;
            else if (readOnlyAs(ph.sql, n, kDateReadings))
                types[n - 1] = kTimestamp;
        }
        Result r(PQprepare(conn_, name.c_str(), ph.sql.c_str(), int(types.size()), types.data()));
        for (std::size_t tries = 0;
             tries < types.size() && r && PQresultStatus(r.get()) != PGRES_COMMAND_OK &&
             (field(r.get(), PG_DIAG_SQLSTATE) == "42P08" || field(r.get(), PG_DIAG_SQLSTATE) == "42P18");
             ++tries) {
            const std::string why = field(r.get(), PG_DIAG_MESSAGE_PRIMARY);
            const std::size_t dollar = why.rfind('$');
            const std::size_t n = dollar == std::string::npos
                                      ? 0
                                      : std::size_t(std::strtoul(why.c_str() + dollar + 1, nullptr, 10));
            if (n < 1 || n > types.size() || types[n - 1] != 0) break;
            types[n - 1] = 25; // text
            undo();
            r.reset(PQprepare(conn_, name.c_str(), ph.sql.c_str(), int(types.size()), types.data()));
        }
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw fail(r.get());
        Result d(PQdescribePrepared(conn_, name.c_str()));
        if (!d || PQresultStatus(d.get()) != PGRES_COMMAND_OK) {
            DatabaseError e = fail(d.get());
            deallocate(name);
            throw e;
        }
        if (guarded) simple("RELEASE SAVEPOINT fv_prepare");
        const std::string upper = asciiUpper(sql);
        const bool clock = verb == "INSERT" || upper.find("ORA_SYSDATE(") != std::string::npos ||
                           upper.find("TO_CHAR(") != std::string::npos ||
                           upper.find("NEXT_DAY(") != std::string::npos;
        auto calls = calls_.find(sql);
        std::unique_ptr<EngineStatement> st =
            std::make_unique<PgStatement>(*this, name, verb, ph.sql, std::move(ph.names), std::move(d), clock,
                                          calls == calls_.end() ? std::vector<RoutineCall>() : calls->second);
        auto rowCalls = rowCalls_.find(sql);
        if (rowCalls == rowCalls_.end()) return st;
        return std::make_unique<PgRowCallStatement>(std::move(st), rowCalls->second, session_);
    }

    // One statement, never a list (the extended protocol refuses a second one). The session's
    // transaction statements are spelt as they are for the embedded engine, whose BEGIN IMMEDIATE
    // takes its file's write lock: the shared server locks rows as they are written instead.
    void exec(const std::string& sql) override
    {
        if (sql == "BEGIN IMMEDIATE") return simple("BEGIN");
        // A savepoint of the caller's (a block's) goes on a stack without the statements' group, so
        // that rolling back to it or releasing it takes along the group's savepoints made after it.
        const bool savepoint = sql.rfind("SAVEPOINT ", 0) == 0;
        if ((savepoint || sql.rfind("ROLLBACK TO ", 0) == 0 || sql.rfind("RELEASE ", 0) == 0) &&
            groupHeld() > 0) {
            if (savepoint) {
                Result both(PQexec(conn_, ("RELEASE SAVEPOINT fv_group; " + sql).c_str()));
                countTransactionEnd();
                if (!both || PQresultStatus(both.get()) != PGRES_COMMAND_OK)
                    throw translateError(both.get(), conn_, "SAVEPOINT");
            }
            grouped_ = 0;
            if (savepoint) return;
        }
        Result r(PQexecParams(conn_, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0));
        countTransactionEnd();
        // a rollback takes back the settings written in its transaction: they are written again
        if (sql.rfind("ROLLBACK", 0) == 0 && sql.rfind("ROLLBACK TO", 0) != 0) clock_.clear();
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw translateError(r.get(), conn_, asciiUpper(sql.substr(0, sql.find(' '))));
        changes_ = std::strtoll(PQcmdTuples(r.get()), nullptr, 10);
    }

    std::int64_t changes() const override { return changes_; }
    // a connection lost holds no transaction: the server undid it
    bool autocommit() const override { return lost() || PQtransactionStatus(conn_) == PQTRANS_IDLE; }
    bool lost() const override { return conn_ && PQstatus(conn_) == CONNECTION_BAD; }
    std::uint64_t connections() const { return connections_; }
    std::uint64_t readers() const { return readers_; }

    // The session's connection made again, speaking as the lost one did: its settings, its search
    // path, the user's settings of the logon and the session's temporary rows, where the server
    // still holds them, moved to the new server process. The reading connection is made again at
    // its next use if it was lost too.
    void reconnect() override
    {
        if (!lost()) return;
        PGconn* c = PQconnectdb(conninfo_.c_str());
        if (!c || PQstatus(c) != CONNECTION_OK) {
            std::string why = c ? PQerrorMessage(c) : "out of memory";
            while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
                why.pop_back();
            PQfinish(c);
            throw DatabaseError(3114, "not connected to ORACLE (" + why + ")");
        }
        speakAsTheSession(c, false);
        PQfinish(conn_);
        conn_ = c;
        ++connections_;
        ++transactions_; // the transaction and the cursors declared in it went with the connection
        clock_.clear();
        const int before = backendPid_;
        backendPid_ = PQbackendPID(conn_);
        if (!readOnly_) clearTemporaryRows(before);
    }
    bool locksRows() const override { return true; }

    // The database link to another database of a server: made where missing (PgLink.cpp).
    void attach(const std::string& conninfo, const std::string& name) override
    {
        if (readOnly_) return;
        auto on = [](PGconn* c) {
            return [c](const std::string& sql, const std::vector<std::string>& params) {
                std::vector<const char*> values;
                for (auto& p : params)
                    values.push_back(p.c_str());
                Result r(PQexecParams(c, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr,
                                      nullptr, 0));
                const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
                if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
                    throw translateError(r.get(), c, asciiUpper(sql.substr(0, sql.find(' '))));
                PgRows rows(std::size_t(PQntuples(r.get())));
                for (int i = 0; i < PQntuples(r.get()); ++i)
                    for (int j = 0; j < PQnfields(r.get()); ++j)
                        rows[std::size_t(i)].push_back(
                            PQgetisnull(r.get(), i, j)
                                ? std::nullopt
                                : std::optional<std::string>(PQgetvalue(r.get(), i, j)));
                return rows;
            };
        };
        std::string secrets = pgLinkSecrets(conninfo);
        if (secrets.empty()) {
            locked([&] { setUpPgLink(on(conn_), name, conninfo, schemas_); });
            return;
        }
        // The master's password reaches the server as a setting of a connection of its own, given
        // as it starts, after the session's own options.
        std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> own(
            PQconninfoParse(conninfo_.c_str(), nullptr), PQconninfoFree);
        for (const PQconninfoOption* o = own.get(); o && o->keyword; ++o)
            if (std::strcmp(o->keyword, "options") == 0 && o->val && *o->val)
                secrets = std::string(o->val) + " " + secrets;
        const char* keys[] = {"dbname", "options", nullptr};
        const char* values[] = {conninfo_.c_str(), secrets.c_str(), nullptr};
        std::unique_ptr<PGconn, void (*)(PGconn*)> c(PQconnectdbParams(keys, values, 1), PQfinish);
        if (!c || PQstatus(c.get()) != CONNECTION_OK) throw translateError(nullptr, c.get(), {});
        const PgRun run = on(c.get());
        run("SET search_path = " + searchPath_, {});
        run("BEGIN", {});
        run("SELECT pg_advisory_xact_lock(20260001)", {});
        setUpPgLink(run, name, conninfo, schemas_);
        run("COMMIT", {});
    }
    void expose(const Routine&) override {}
    void schemaChanged() override
    {
        tables_.clear();
        installed_.clear();
        temporaryKnown_ = false;
    }

    // The ERP's schemas are the server's own; a session creates those that are missing, with the
    // NIMBO.DUAL that the ERP's statements read.
    void setSchemas(std::vector<std::string> names) override
    {
        schemas_.clear();
        for (auto& n : names)
            schemas_.insert(asciiUpper(n));
        if (readOnly_) return;
        locked([&] {
            for (auto& n : names)
                exec("CREATE SCHEMA IF NOT EXISTS " + pgIdent(n));
            if (schemas_.count("NIMBO") && !exists("SELECT to_regclass('nimbo.dual') IS NOT NULL"))
                exec("CREATE VIEW nimbo.dual AS SELECT dummy FROM ora.dual");
        });
    }

    std::int64_t logOn(const std::string& user, bool create) override
    {
        setting("fv.user", user);
        for (int attempt = 0; attempt < 3; ++attempt) {
            auto find = prepare("SELECT user_id FROM ora.users WHERE username = ?1");
            find->bind(1, Value(user));
            if (find->step()) {
                std::int64_t uid = find->columnInteger(0);
                setting("fv.uid", std::to_string(uid));
                if (!readOnly_) clearTemporaryRows();
                return uid;
            }
            if (!create) break;
            // two sessions of new users at once: the second takes the next number
            auto add = prepare("INSERT INTO ora.users (username, user_id, created) SELECT ?1,"
                               " coalesce(max(user_id), 100) + 1, ora_sysdate() FROM ora.users"
                               " ON CONFLICT DO NOTHING");
            add->bind(1, Value(user));
            add->step();
        }
        throw DatabaseError(1017, "invalid username/password; logon denied");
    }

    // A session starts with its temporary tables empty: rows that an earlier server process of the
    // same number left, or that a process ended without clearing, go (see kTemporaryRowsSuffix).
    // Made again after a loss, it keeps its rows of the process `carried`, which ended with the
    // lost connection, unless another process of that number holds them now.
    void clearTemporaryRows(int carried = 0)
    {
        Result r(PQexec(conn_, "SELECT c.oid::regclass::text FROM pg_class c JOIN pg_attribute a ON"
                               " a.attrelid = c.oid AND a.attname = 'ora_session' AND NOT a.attisdropped"
                               " WHERE c.relkind = 'r' AND c.relpersistence = 'u'"));
        if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) throw translateError(r.get(), conn_, {});
        const int self = PQbackendPID(conn_);
        const std::string old = std::to_string(carried);
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            const std::string table = PQgetvalue(r.get(), i, 0);
            if (carried != self) exec("DELETE FROM " + table + " WHERE ora_session = pg_backend_pid()");
            if (carried != 0 && carried != self)
                exec("UPDATE " + table + " SET ora_session = pg_backend_pid() WHERE ora_session = " + old +
                     " AND NOT EXISTS (SELECT 1 FROM pg_stat_activity WHERE pid = " + old + ")");
            exec("DELETE FROM " + table +
                 " WHERE ora_session NOT IN (SELECT pid FROM pg_stat_activity WHERE pid IS NOT NULL)");
        }
    }

    // What one DDL statement becomes is made whole or not at all.
    void runDdl(const std::vector<Token>& tokens) override
    {
        const bool trigger =
            tokens.size() > 3 && tokens[0].isWord("CREATE") &&
            (tokens[1].isWord("TRIGGER") || (tokens[1].isWord("OR") && tokens[3].isWord("TRIGGER")));
        std::vector<DeferredKey> deferred;
        const std::vector<std::string> statements =
            trigger
                ? postgresTrigger(tokens, [this](const std::vector<Token>& t) { return triggerStatement(t); })
                : postgresDdl(tokens, *this, &deferred);
        simple("BEGIN");
        try {
            for (const std::string& s : statements)
                exec(s);
        } catch (...) {
            Result r(PQexec(conn_, "ROLLBACK"));
            throw;
        }
        simple("COMMIT");
        tables_.clear();
        deferred_.insert(deferred_.end(), deferred.begin(), deferred.end());
        // the keys that waited for a table made now
        for (auto k = deferred_.begin(); k != deferred_.end();) {
            if (columnNames(k->table).empty()) {
                ++k;
                continue;
            }
            exec(k->statement);
            k = deferred_.erase(k);
        }
    }

    std::vector<std::string> deferredKeys() const override
    {
        std::vector<std::string> out;
        for (const DeferredKey& k : deferred_)
            out.push_back(k.statement);
        return out;
    }

    PgStatementText triggerStatement(const std::vector<Token>& tokens)
    {
        Translation tr = translate(tokens);
        if (calls_.count(tr.sql))
            throw DatabaseError(0, "not supported by this server: a call of this program's routines in a "
                                   "trigger on a shared server");
        Placeholders ph = placeholders(tr.sql);
        return {ph.sql, ph.names};
    }

    char decimalSeparator() const { return session_ ? session_->nls().decimalSeparator : '.'; }
    Session* session() const { return session_; }

    // SYSDATE follows the session's clock where one is set (tests), else the server's; TO_CHAR's
    // names of months and days follow the session's date language.
    void syncClock() { syncClock(conn_, clock_); }
    void syncClock(PGconn* c, std::string& written)
    {
        if (!session_) return;
        const std::string now = session_->nls().clock ? textOf(Value::date(session_->now())) : std::string();
        const std::string state = now + "|" + session_->nls().dateLanguage;
        if (state == written) return;
        if (!now.empty()) setting(c, "fv.clock", now);
        setting(c, "fv.date_language", session_->nls().dateLanguage);
        written = state;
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

    // A setting of the session's, which its reading connection takes too.
    void setting(const char* name, const std::string& value)
    {
        setting(conn_, name, value);
        settings_[name] = value;
        if (reader_ && PQstatus(reader_) == CONNECTION_OK) setting(reader_, name, value);
    }
    void setting(PGconn* c, const char* name, const std::string& value)
    {
        const char* params[2] = {name, value.c_str()};
        Result r(
            PQexecParams(c, "SELECT set_config($1, $2, false)", 2, nullptr, params, nullptr, nullptr, 0));
        if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) throw translateError(r.get(), c, {});
    }

    void simple(const char* sql)
    {
        Result r(PQexec(conn_, sql));
        countTransactionEnd();
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw translateError(r.get(), conn_, {});
    }

    // The session's connection ended its transaction, and with it the cursors declared there.
    void countTransactionEnd()
    {
        if (PQtransactionStatus(conn_) != PQTRANS_INTRANS) ++transactions_;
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
        const std::size_t second = dot == std::string::npos ? dot : table.find('.', dot + 1);
        if (dot == std::string::npos)
            regclass = pgIdent(table);
        else if (second != std::string::npos && !schemas_.count(table.substr(0, dot)))
            // LINK.SCHEMA.TABLE: the linked database's table, imported as a foreign table
            regclass = pgLinkedSchema(table.substr(dot + 1, second - dot - 1), table.substr(0, dot)) + "." +
                       pgIdent(table.substr(second + 1));
        else
            regclass = pgIdent(table.substr(0, dot)) + "." + pgIdent(table.substr(dot + 1));
        // a column of a domain is read by the domain's type; CHAR(n) is a varchar(n) of the domain
        // ora.ora_char_n
        const char* sql =
            "SELECT a.attname, CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END,"
            " CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END,"
            " t.typtype = 'd' AND t.typname LIKE 'ora\\_char\\_%' AND t.typnamespace ="
            " (SELECT oid FROM pg_namespace WHERE nspname = 'ora')"
            " FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid"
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
            } else if ((type == 1042 || PQgetvalue(r.get(), i, 3)[0] == 't') && mod >= 4) { // CHAR(n)
                t.fixedLength = int(mod - 4);
            }
            out.types[name] = t;
            out.order.push_back(name);
        }
        return out;
    }

    Session* session_;
    bool readOnly_ = false;
    std::string conninfo_;
    std::string searchPath_;
    // the routines made functions of the server (NAME/argc), and those being made
    std::set<std::string> installed_;
    std::set<std::string> installing_;
    std::string clock_; // the clock last written to fv.clock
    std::string lockWait_;
    PGconn* conn_ = nullptr;
    // the second connection, where grids read outside the session's transactions
    PGconn* reader_ = nullptr;
    int readerPortals_ = 0;
    std::string readerClock_;
    // how many times the session's connection and the reading connection were made again
    std::uint64_t connections_ = 0;
    std::uint64_t readers_ = 0;
    int backendPid_ = 0; // the server process of the session's connection
    std::map<std::string, std::string> settings_;
    std::uint64_t portals_ = 0;
    std::uint64_t transactions_ = 0; // ended on the session's connection
    // the statements' savepoints held since the group's last release (run)
    static constexpr int kStatementGroup = 8;
    int grouped_ = 0;
    std::uint64_t groupTransaction_ = 0, groupConnection_ = 0;
    std::uint64_t dateReaderOn_ = 0; // the connection (plus one) where fv_as_date is prepared
    std::uint64_t stepsOn_ = 0;      // and where the pipeline's steps are
    std::vector<std::string> temporaryViews_;
    bool temporaryKnown_ = false;
    std::int64_t changes_ = 0;
    std::uint64_t prepared_ = 0;
    std::set<std::string> schemas_;
    mutable std::map<std::string, TableColumns> tables_;
    // the routine calls of the statements translated, by their text for PostgreSQL
    std::map<std::string, std::vector<RoutineCall>> calls_;
    // the calls of routines with arguments read from rows in the select lists of those statements
    std::map<std::string, std::vector<RowCall>> rowCalls_;
    std::uint64_t callNumber_ = 0;
    // foreign keys of tables made by this session that wait for the table they reference
    std::vector<DeferredKey> deferred_;
};

// Each call in the statement, with the values bound to it, as the embedded engine calls it.
void PgStatement::callRoutines()
{
    Session* session = e_.session();
    if (!session) throw DatabaseError(0, "ORA-00600: internal error (a routine without a session)");
    auto indexOf = [&](const std::string& name) {
        return std::size_t(std::find(params_.begin(), params_.end(), name) - params_.begin());
    };
    auto bound = [&](const std::string& name) {
        std::size_t k = indexOf(name);
        return k < bound_.size() ? bound_[k] : Value();
    };
    for (const RoutineCall& c : calls_) {
        Args args;
        for (const auto& a : c.args)
            args.push_back(knownArgument(a, bound, session->nls(), session->now()));
        const Routine* r = session->routines().find(c.routine, args.size());
        if (!r) throw DatabaseError(909, "invalid number of arguments (" + c.routine + ")");
        if (r->rows) {
            for (std::size_t i = args.size(); i < r->params.size(); ++i)
                args.push_back(*r->params[i].defaultValue);
            convertArguments(*r, args, session->nls());
            bindAt(indexOf(c.bind), Value(pipelinedRowsJson(r->rows(*session, args))));
            continue;
        }
        if (!r->isFunction)
            throw DatabaseError(6553,
                                "PLS-306: wrong number or types of arguments in call to '" + c.routine + "'");
        for (std::size_t i = args.size(); i < r->params.size(); ++i)
            args.push_back(*r->params[i].defaultValue);
        convertArguments(*r, args, session->nls());
        bindAt(indexOf(c.bind), r->fn(*session, args));
    }
}

char PgStatement::decimalSeparator() const
{
    return e_.decimalSeparator();
}

std::uint64_t PgStatement::connectionOf(const PgEngine& e)
{
    return e.connections();
}

std::string PgStatement::numberAsText(const Value& v) const
{
    if (e_.session()) return toText(v, e_.session()->nls());
    std::string out = textOf(v);
    std::replace(out.begin(), out.end(), '.', decimalSeparator());
    return out;
}

std::string PgStatement::dateOnServer(const std::string& text) const
{
    return e_.serverDate(text);
}

PgStatement::~PgStatement()
{
    endPortal();
    if (connection_ == e_.connections()) e_.deallocate(name_);
}

// A browsed query's first batch is a screen or two; later ones grow, as a reader that goes on
// reads on.
constexpr int kFirstBatch = 200;
constexpr int kLargestBatch = 5000;

Value PgStatement::asNumber(const Value& text) const
{
    return e_.session() ? toNumber(text, e_.session()->nls()) : text;
}

bool PgStatement::step()
{
    if (!rows_) {
        if (connection_ != e_.connections())
            throw DatabaseError(3113, "end-of-file on communication channel (the statement was prepared on "
                                      "a connection since lost)");
        if (!calls_.empty()) callRoutines();
        row_ = -1;
        if (browse_)
            portal_ = e_.declare(sql_, description_.get(), values_, isNull_, binary_, sent_, usesClock_);
        if (portal_) {
            batches_ = 0;
        } else {
            if (usesClock_) e_.syncClock();
            takeRows(e_.run(name_, values_, isNull_, binary_, verb_, sent_));
        }
    }
    for (;;) {
        if (rows_ && row_ + 1 < PQntuples(rows_.get())) {
            ++row_;
            return true;
        }
        if (!portal_ || portal_->name.empty()) return false;
        const int n = std::min(kLargestBatch, kFirstBatch << std::min(batches_++, 5));
        takeRows(e_.fetch(*portal_, n));
        row_ = -1;
        // the cursor ends as soon as it is read to its end, so that it holds nothing on the server
        if (PQntuples(rows_.get()) < n) endPortal();
    }
}

// A cursor of a connection lost reads nothing more: nothing waits for it.
EngineStatement::Reading PgStatement::reading() const
{
    if (!portal_ || portal_->name.empty()) return Reading::Stepwise;
    if (portal_->connection != (portal_->apart ? e_.readers() : e_.connections())) return Reading::Stepwise;
    return portal_->apart ? Reading::Apart : Reading::InTransaction;
}

void PgStatement::endPortal()
{
    if (!portal_ || portal_->name.empty()) return;
    e_.close(*portal_);
    portal_->name.clear();
}

} // namespace

std::unique_ptr<Engine> openPgEngine(Session* session, const SessionOptions& options)
{
    return std::make_unique<PgEngine>(session, options);
}

} // namespace dbserver
