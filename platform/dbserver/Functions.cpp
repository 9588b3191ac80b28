// The function table, the implicit conversions, and the functions that choose among their
// arguments (NVL, DECODE, GREATEST, ...), which compare values the way the server does.

#include "platform/dbserver/FunctionsInternal.h"

#include <cmath>
#include <vector>

namespace dbserver {

namespace fn {

DatabaseError invalidNumber()
{
    return DatabaseError(1722, "invalid number");
}

static const char* typeName(const Value& v)
{
    switch (v.type()) {
    case ValueType::Integer:
    case ValueType::Real:
        return "NUMBER";
    case ValueType::Text:
        return "CHAR";
    case ValueType::Blob:
        return "BLOB";
    case ValueType::Date:
        return "DATE";
    default:
        return "NULL";
    }
}

DatabaseError inconsistent(const char* expected, const Value& got)
{
    return DatabaseError(932, std::string("inconsistent datatypes: expected ") + expected + " got " +
                                  typeName(got));
}

DatabaseError outOfRange(const Value& v, const Nls& nls)
{
    return DatabaseError(1428, "argument '" +
                                   (v.type() == ValueType::Blob ? std::string("BLOB") : toText(v, nls)) +
                                   "' is out of range");
}

Value numberArg(const Value& v, const Nls& nls)
{
    switch (v.type()) {
    case ValueType::Integer:
    case ValueType::Real:
        return v;
    case ValueType::Text:
        return parseNumber(v.text(), nls.decimalSeparator);
    default:
        throw inconsistent("NUMBER", v);
    }
}

double doubleArg(const Value& v, const Nls& nls)
{
    return numberArg(v, nls).toDouble();
}

std::int64_t integerArg(const Value& v, const Nls& nls)
{
    Value n = numberArg(v, nls);
    if (n.type() == ValueType::Integer) return n.integer();
    double d = std::trunc(n.real());
    if (std::isnan(d)) throw invalidNumber();
    if (d >= 9.0e18) return std::int64_t(9.0e18);
    if (d <= -9.0e18) return std::int64_t(-9.0e18);
    return std::int64_t(d);
}

double dateArg(const Value& v, const Nls& nls)
{
    if (v.isDate()) return v.days();
    if (v.isText()) return toDate(v, nls).days();
    throw inconsistent("DATE", v);
}

static bool blankChar(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

FunctionNls functionNls(const Nls& session, const Value* parameter)
{
    FunctionNls r{session.decimalSeparator, session.groupSeparator, &dateLanguage(session.dateLanguage)};
    if (!parameter || parameter->isNull()) return r;
    auto bad = [] { return DatabaseError(12702, "invalid NLS parameter string used in SQL function"); };
    if (!parameter->isText()) throw bad();
    std::string_view s = parameter->text();
    std::size_t i = 0, n = s.size();
    auto skipBlanks = [&] {
        while (i < n && blankChar(s[i]))
            ++i;
    };
    for (;;) {
        skipBlanks();
        if (i >= n) break;
        std::size_t nameStart = i;
        while (i < n && (s[i] == '_' || (s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z')))
            ++i;
        std::string name = upperText(s.substr(nameStart, i - nameStart));
        skipBlanks();
        if (name.empty() || i >= n || s[i] != '=') throw bad();
        ++i;
        skipBlanks();
        std::string_view value;
        if (i < n && (s[i] == '\'' || s[i] == '"')) {
            std::size_t e = s.find(s[i], i + 1);
            if (e == std::string_view::npos) throw bad();
            value = s.substr(i + 1, e - i - 1);
            i = e + 1;
        } else {
            // An unquoted value runs to the next parameter name: "BRAZILIAN PORTUGUESE".
            std::size_t e = i;
            while (e < n) {
                if (e > i && blankChar(s[e - 1]) && n - e >= 4 && upperText(s.substr(e, 4)) == "NLS_") break;
                ++e;
            }
            value = s.substr(i, e - i);
            while (!value.empty() && blankChar(value.back()))
                value.remove_suffix(1);
            i = e;
        }
        if (name == "NLS_DATE_LANGUAGE") {
            r.language = &dateLanguage(value);
        } else if (name == "NLS_NUMERIC_CHARACTERS") {
            auto allowed = [](char c) {
                return static_cast<unsigned char>(c) < 0x80 && !(c >= '0' && c <= '9') && c != '+' &&
                       c != '-' && c != '<' && c != '>';
            };
            if (value.size() != 2 || value[0] == value[1] || !allowed(value[0]) || !allowed(value[1]))
                throw bad();
            r.decimalSeparator = value[0];
            r.groupSeparator = value[1];
        } else if (name != "NLS_CURRENCY" && name != "NLS_ISO_CURRENCY" && name != "NLS_DUAL_CURRENCY" &&
                   name != "NLS_CALENDAR") {
            throw bad();
        }
    }
    return r;
}

// ---- choosing among arguments ----

namespace {

enum class Kind
{
    Number,
    Text,
    Date
};

Kind kindOf(const Value& v)
{
    switch (v.type()) {
    case ValueType::Integer:
    case ValueType::Real:
        return Kind::Number;
    case ValueType::Date:
        return Kind::Date;
    case ValueType::Text:
        return Kind::Text;
    default:
        throw inconsistent("-", v);
    }
}

Value convert(Kind k, const Value& v, const Nls& nls)
{
    if (v.isNull()) return v;
    switch (k) {
    case Kind::Number:
        return numberArg(v, nls);
    case Kind::Date:
        return v.isDate() ? v : Value::date(dateArg(v, nls));
    case Kind::Text:
        if (v.type() == ValueType::Blob) throw inconsistent("CHAR", v);
        return v.isText() ? v : Value(toText(v, nls));
    }
    return v;
}

// Both values already of kind k and not NULL.
int compare(Kind k, const Value& a, const Value& b)
{
    switch (k) {
    case Kind::Number:
        if (a.type() == ValueType::Integer && b.type() == ValueType::Integer)
            return a.integer() < b.integer() ? -1 : a.integer() > b.integer();
        return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble();
    case Kind::Date:
        return a.days() < b.days() ? -1 : a.days() > b.days();
    case Kind::Text:
        return a.text().compare(b.text());
    }
    return 0;
}

Value nvl(std::span<const Value> a, const FunctionContext&)
{
    return a[0].isNull() ? a[1] : a[0];
}
Value nvl2(std::span<const Value> a, const FunctionContext&)
{
    return a[0].isNull() ? a[2] : a[1];
}

// DECODE compares as the first search value's type and returns as the first result's type.
// NULL matches NULL. A NULL first result carries no type: the next result that is not NULL gives it.
Value decode(std::span<const Value> a, const FunctionContext& ctx)
{
    const Value& expr = a[0];
    std::size_t pairs = (a.size() - 1) / 2;
    const Value* chosen = (a.size() - 1) % 2 == 1 ? &a[a.size() - 1] : nullptr;
    if (pairs > 0) {
        const Value& firstSearch = a[1];
        Kind k = Kind::Text;
        bool typed = false;
        if (!firstSearch.isNull()) {
            k = kindOf(firstSearch);
            typed = true;
        } else if (!expr.isNull()) {
            k = kindOf(expr);
            typed = true;
        }
        Value e;
        bool converted = false;
        for (std::size_t p = 0; p < pairs; ++p) {
            const Value& search = a[1 + 2 * p];
            bool match;
            if (expr.isNull() || search.isNull()) {
                match = expr.isNull() && search.isNull();
            } else {
                if (!converted) {
                    e = typed ? convert(k, expr, ctx.nls) : expr;
                    converted = true;
                }
                match = compare(k, e, convert(k, search, ctx.nls)) == 0;
            }
            if (match) {
                chosen = &a[2 + 2 * p];
                break;
            }
        }
    }
    if (!chosen || chosen->isNull()) return {};
    const Value* typed = chosen;
    for (std::size_t r = 2; r <= a.size(); r += 2) {
        const Value& result = a[std::min(r, a.size() - 1)];
        if (!result.isNull()) {
            typed = &result;
            break;
        }
    }
    if (typed == chosen) return *chosen;
    return convert(kindOf(*typed), *chosen, ctx.nls);
}

Value extreme(std::span<const Value> a, const FunctionContext& ctx, int sign)
{
    for (const Value& v : a)
        if (v.isNull()) return {};
    Kind k = kindOf(a[0]);
    Value best = a[0];
    for (std::size_t i = 1; i < a.size(); ++i) {
        Value v = convert(k, a[i], ctx.nls);
        if (compare(k, v, best) * sign > 0) best = std::move(v);
    }
    return best;
}

Value greatest(std::span<const Value> a, const FunctionContext& ctx)
{
    return extreme(a, ctx, 1);
}
Value least(std::span<const Value> a, const FunctionContext& ctx)
{
    return extreme(a, ctx, -1);
}

const BuiltinFunction generalFunctionTable[] = {
    {"NVL", 2, 2, nvl},      {"NVL2", 3, 3, nvl2}, {"DECODE", 3, -1, decode}, {"GREATEST", 1, -1, greatest},
    {"LEAST", 1, -1, least},
};

} // namespace
} // namespace fn

std::span<const BuiltinFunction> builtinFunctions()
{
    static const std::vector<BuiltinFunction> all = [] {
        std::vector<BuiltinFunction> v(std::begin(fn::generalFunctionTable),
                                       std::end(fn::generalFunctionTable));
        for (auto part : {fn::textFunctions(), fn::numberFunctions(), fn::dateFunctions()})
            v.insert(v.end(), part.begin(), part.end());
        return v;
    }();
    return all;
}

// ---- implicit conversions ----

double Nls::clockNow() const
{
    return clock ? clock() : std::nan("");
}

Value toNumber(const Value& v, const Nls& nls)
{
    if (v.isNull()) return v;
    return fn::numberArg(v, nls);
}

Value toDate(const Value& v, const Nls& nls)
{
    switch (v.type()) {
    case ValueType::Null:
    case ValueType::Date:
        return v;
    case ValueType::Text:
        break;
    default:
        throw fn::inconsistent("DATE", v);
    }
    const fn::DateLanguage& lang = fn::dateLanguage(nls.dateLanguage);
    // Bound texts come with or without the time of day.
    try {
        return Value::date(fn::parseDate(v.text(), nls.dateFormat, lang, nls.clockNow()));
    } catch (const DatabaseError& e) {
        if (e.code() != 1830) throw;
        std::string withTime = nls.dateFormat + " HH24:MI:SS";
        try {
            return Value::date(fn::parseDate(v.text(), withTime, lang, nls.clockNow()));
        } catch (const DatabaseError&) {
            throw e;
        }
    }
}

std::string toText(const Value& v, const Nls& nls)
{
    switch (v.type()) {
    case ValueType::Null:
        return {};
    case ValueType::Integer:
        return std::to_string(v.integer());
    case ValueType::Real:
        return fn::numberText(v, nls.decimalSeparator);
    case ValueType::Text:
        return v.text();
    case ValueType::Date:
        return fn::formatDate(v.days(), nls.dateFormat, fn::dateLanguage(nls.dateLanguage));
    case ValueType::Blob:
        break;
    }
    throw fn::inconsistent("CHAR", v);
}

} // namespace dbserver
