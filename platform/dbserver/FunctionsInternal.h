#pragma once
// Shared pieces of the built-in functions: UTF-8 walking, letter case, decimal rounding, number and
// date formats, and the argument conversions every function applies. Not for use outside Functions*.cpp.

#include "platform/dbserver/Error.h"
#include "platform/dbserver/Functions.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dbserver::fn {

// The server's numbers stay below 10^126; beyond is ORA-01426, never an infinity.
inline constexpr double kNumberLimit = 1e126;

// ---- UTF-8 ----

// Byte length of the character that starts at s[i]; a malformed byte counts as one character.
std::size_t charLength(std::string_view s, std::size_t i);
// The code point at s[i] and its length; a malformed byte decodes as itself (0x80..0xFF).
char32_t decodeChar(std::string_view s, std::size_t i, std::size_t& length);
void appendChar(std::string& out, char32_t c);
std::size_t charCount(std::string_view s);
// Byte offset of the character with index n (0-based), or s.size() when there are fewer.
std::size_t byteOffset(std::string_view s, std::size_t n);
// True when any argument is NULL: most functions then return NULL.
inline bool anyNull(std::span<const Value> args)
{
    for (const Value& a : args)
        if (a.isNull()) return true;
    return false;
}

inline bool isAscii(std::string_view s)
{
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// ---- letter case (ASCII, Latin-1 Supplement, Latin Extended-A, basic Greek and Cyrillic) ----

char32_t upperOf(char32_t c);
char32_t lowerOf(char32_t c);
// Letters and digits: what INITCAP takes as part of a word.
bool isWordChar(char32_t c);
std::string upperText(std::string_view s);
std::string lowerText(std::string_view s);
std::string initcapText(std::string_view s);

// ---- decimal view of numbers ----

// value = 0.d1d2d3... x 10^exponent; digits has no leading or trailing zeros and is empty for zero.
struct Decimal
{
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Doubles are read to 15 significant digits, which undoes binary noise such as 2.675 stored as
// 2.67499999999999982236431605997495353221893310546875; integers are exact.
Decimal toDecimal(const Value& number);
Decimal toDecimal(double v);
// Rounds half away from zero (or truncates) to `places` digits after the point; places may be negative.
void roundDecimal(Decimal& d, int places, bool truncate = false);
// Digits after the point (0 for an integral value).
int decimalPlaces(const Decimal& d);
// An Integer when the value is integral and fits, else a Real.
Value fromDecimal(const Decimal& d);
// A double result as the server would hold it: 15 significant digits, Integer when integral.
Value cleanNumber(double v);

// ---- national-language parameters given to a function as text ----

struct DateLanguage;
const DateLanguage& dateLanguage(std::string_view name); // throws ORA-12702 for an unknown one

struct FunctionNls
{
    char decimalSeparator;
    char groupSeparator;
    const DateLanguage* language;
};
// The session's settings overridden by a text such as "NLS_DATE_LANGUAGE = PORTUGUESE" or
// "NLS_NUMERIC_CHARACTERS = ',.'".
FunctionNls functionNls(const Nls& session, const Value* parameter);

// ---- conversions of arguments ----

DatabaseError invalidNumber();
DatabaseError inconsistent(const char* expected, const Value& got);
DatabaseError outOfRange(const Value& v, const Nls& nls);

// A number argument (text converts); the Value must not be NULL.
Value numberArg(const Value& v, const Nls& nls);
double doubleArg(const Value& v, const Nls& nls);
// An integer argument as Oracle takes it for positions and lengths: converted, then truncated.
std::int64_t integerArg(const Value& v, const Nls& nls);
// A date argument as a day number (text converts by the session's format); not NULL.
double dateArg(const Value& v, const Nls& nls);

// ---- numbers as text ----

// The shortest text of a number (Oracle's TM format).
std::string numberText(const Value& number, char decimalSeparator);
std::string formatNumber(const Value& number, std::string_view format, char decimalSeparator,
                         char groupSeparator);
// True when the text is a number format model (as opposed to a date format).
bool isNumberFormat(std::string_view format);
// The decimal character is the session's, or `alsoDecimal` (the two-argument form takes '.' too).
Value parseNumber(std::string_view text, char decimalSeparator);
Value parseNumber(std::string_view text, char decimalSeparator, char alsoDecimal);
Value parseNumber(std::string_view text, std::string_view format, char decimalSeparator, char groupSeparator);

// ---- dates as text ----

std::string formatDate(double days, std::string_view format, const DateLanguage& language);
// `now` gives the year and month that a format without them takes; NaN reads the clock when needed.
double parseDate(std::string_view text, std::string_view format, const DateLanguage& language, double now);
// The session clock for conversions that have no statement time; only read when a format lacks
// the year or month.
double localNow();
// TRUNC and ROUND of a date; `format` NULL-free or absent (day).
Value truncateDate(double days, const Value* format, const Nls& nls, bool round);

// ---- the function tables of each file ----

std::span<const BuiltinFunction> textFunctions();
std::span<const BuiltinFunction> numberFunctions();
std::span<const BuiltinFunction> dateFunctions();

} // namespace dbserver::fn
