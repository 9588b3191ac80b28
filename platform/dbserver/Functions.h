#pragma once
// The server's built-in SQL functions, written once over Value so that every engine (SQLite now)
// registers the same code. Conversions follow the session's national-language settings.

#include "platform/dbserver/Value.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace dbserver {

// National-language settings of a session. The ERP's sessions use Brazilian conventions.
struct Nls
{
    char decimalSeparator = ',';
    char groupSeparator = '.';
    std::string dateFormat = "DD/MM/YYYY";
    std::string dateLanguage = "PORTUGUESE"; // PORTUGUESE, ENGLISH or SPANISH
    // The session's clock when it is not the machine's: a date read without its year or month takes
    // them from it, as SYSDATE does.
    std::function<double()> clock;

    double clockNow() const;
};

struct FunctionContext
{
    const Nls& nls;
    double now = 0.0; // SYSDATE of the statement, as a day number
};

using BuiltinFn = Value (*)(std::span<const Value> args, const FunctionContext& ctx);

struct BuiltinFunction
{
    std::string_view name; // upper case, as written in SQL
    int minArgs;
    int maxArgs; // -1: any number
    BuiltinFn fn;
};

// Every built-in function, for the engine to register.
std::span<const BuiltinFunction> builtinFunctions();

// Implicit conversions, as the server applies them to a text bound to a NUMBER or DATE column or
// passed where a function expects one. They throw DatabaseError (ORA-01722, ORA-01858, ...) on text
// that does not convert; NULL stays NULL.
Value toNumber(const Value& v, const Nls& nls);
Value toDate(const Value& v, const Nls& nls);
// A value as text: numbers in the shortest form with the session's decimal separator, dates in the
// session's date format. NULL gives the empty string.
std::string toText(const Value& v, const Nls& nls);

// NUMBER arithmetic. A number is held as the double nearest to its decimal value; values of up to
// 15 significant digits (every amount an ERP holds) are read back to that decimal, computed on
// exactly and given back the same way, so that 0.1 + 0.2 = 0.3 and ten times 0.1 sum to 1. Texts
// convert by the session's settings; a date plus or minus a number is a date.
enum class Arith
{
    Add,
    Sub,
    Mul,
    Div
};
Value arithmetic(Arith op, const Value& a, const Value& b, const Nls& nls);

// A value stored into NUMBER(precision, scale): rounded half away from zero to the scale, then
// refused with ORA-01438 when it has more integer digits than the precision leaves. A text converts.
Value fitNumber(const Value& v, int precision, int scale, const Nls& nls);

// A double bound from outside, read to 15 significant digits as the server reads it.
Value boundNumber(double v);

// SUM and AVG, exact in decimal; all-zero bytes are an empty sum, so an engine may keep it in
// memory it zeroes itself.
class DecimalSum
{
public:
    void add(const Value& v, const Nls& nls, bool remove = false);
    bool empty() const { return count_ == 0; }
    Value sum() const;
    Value average() const;

private:
    __int128 total_ = 0; // in units of 10^-scale_
    long double approx_ = 0;
    std::int64_t count_ = 0;
    int scale_ = 0;
    bool inexact_ = false;
};

// The byte offset of the first byte of s that is no part of a well-formed UTF-8 character
// (overlong forms and surrogates included), or std::string_view::npos. The shared server holds
// only UTF-8 texts, so a text that is none is refused on both engines alike.
std::size_t invalidUtf8At(std::string_view s);

// Calendar helpers over day numbers (day 0 = 1899-12-30).
double daysFromCivil(int year, int month, int day, int hour = 0, int minute = 0, double second = 0.0);
struct CivilTime
{
    int year, month, day, hour, minute, second, millisecond;
};
CivilTime civilFromDays(double days);

} // namespace dbserver
