// Numeric functions and number formats. The server computes in decimal; we hold doubles, so
// rounding and formatting go through a decimal view of the value read to 15 significant digits.

#include "platform/dbserver/FunctionsInternal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace dbserver::fn {

// ---- decimal view ----

static void stripTrailingZeros(Decimal& d)
{
    // A Decimal reads as 0.DIGITS times 10^exponent, so zeros at the end can go without touching
    // the exponent: 1200 is "12" with exponent 4.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // Zero gets one single form: no digits, no sign, exponent 0. roundDecimal and floorOrCeil rely
    // on this when they test for empty digits or compare two decimals.
    if (d.digits.empty()) {
        d.negative = false;
        d.exponent = 0;
    }
}

static Decimal integerDecimal(std::int64_t v)
{
    Decimal d;
    d.negative = v < 0;
    // The magnitude is built in unsigned arithmetic, because negating the smallest int64 as a
    // signed value would overflow; here it gives 2^63.
    std::uint64_t m = d.negative ? ~std::uint64_t(v) + 1 : std::uint64_t(v);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, m);
    d.digits.assign(buf, r.ptr);
    // The point stands left of the first digit, so the exponent is the count of integer digits,
    // taken before the trailing zeros are stripped.
    d.exponent = int(d.digits.size());
    if (m == 0) d.digits.clear();
    stripTrailingZeros(d);
    return d;
}

// Doubles up to 2^63 that hold an integer are exact; reading them to 15 digits would lose digits.
constexpr double exactIntegerLimit = 9223372036854775807.0;

namespace {
// Declared ahead of its definition because toDecimal below already needs it.
bool scaledOf(double x, std::int64_t& mantissa, int& scale);
}

// The value to 15 significant digits: what an inexact result (a quotient, a binary double from
// outside) means.
static Decimal fifteenDigits(double v)
{
    // Expects a finite value, since the parsing below looks for the 'e' of scientific notation.
    // toDecimal and cleanNumber both refuse NaN and infinity before they call this.
    char buf[40];
    // A precision of 14 gives one digit before the point and 14 after it, 15 in all. The double
    // 0.30000000000000004 becomes 3.00000000000000e-01 and ends as digits "3", exponent 0.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    Decimal d;
    d.negative = v < 0;
    d.digits.reserve(15);
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    int e = 0;
    // from_chars accepts a minus but no plus, so a '+' after the 'e' has to be stepped over.
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, e);
    // Scientific notation has one digit before the point and Decimal has none, hence the extra
    // one.
    d.exponent = e + 1;
    stripTrailingZeros(d);
    return d;
}

// A decimal of up to 16 digits that arithmetic or a column gave is read back whole (a total of
// amounts above 10^13 keeps its cents); anything else to 15 significant digits.
Decimal toDecimal(double v)
{
    if (!std::isfinite(v)) throw DatabaseError(1426, "numeric overflow");
    // As a double the limit is 2^63 itself, so the strict comparison keeps the cast to int64 in
    // range. It must come before the cast is tried.
    if (std::fabs(v) < exactIntegerLimit && v == std::trunc(v)) return integerDecimal(std::int64_t(v));
    std::int64_t m = 0;
    int s = 0;
    if (scaledOf(v, m, s)) {
        Decimal d = integerDecimal(m);
        // Moving the point left by the scale restores the value: 12.5 arrives as mantissa 125 and
        // scale 1, integerDecimal gives exponent 3, and 3 - 1 = 2 means 0.125 * 10^2.
        d.exponent -= s;
        return d;
    }
    return fifteenDigits(v);
}

Decimal toDecimal(const Value& number)
{
    // Integers skip the double, which could not hold every one above 2^53.
    if (number.type() == ValueType::Integer) return integerDecimal(number.integer());
    return toDecimal(number.toDouble());
}

// Rounds the magnitude in place, half away from zero, or cuts toward zero when truncate is set.
// Negative places work left of the point: 1250 at -2 has digits "125" and exponent 4, keeps 2
// digits, sees a '5' next and becomes "13", that is 1300.
void roundDecimal(Decimal& d, int places, bool truncate)
{
    if (d.digits.empty()) return;
    // The number of leading digits that survive. It can be negative when the rounding position
    // lies left of the first digit, and then the value is below half a unit and becomes zero.
    long keep = long(d.exponent) + places;
    if (keep >= long(d.digits.size())) return;
    // With keep at 0 the first digit alone decides: 0.4 at no places becomes zero here, while 0.6
    // goes on, loses all its digits and gets a '1' from the carry below.
    if (keep < 0 || (keep == 0 && (truncate || d.digits[0] < '5'))) {
        d.digits.clear();
        stripTrailingZeros(d);
        return;
    }
    bool up = !truncate && d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (up) {
        long i = keep - 1;
        // The carry runs left over nines. 9.99 at one place keeps "99", turns it into "00", then
        // puts a '1' in front and raises the exponent, which gives 10.
        while (i >= 0 && d.digits[std::size_t(i)] == '9')
            d.digits[std::size_t(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[std::size_t(i)];
        }
    }
    // Restores the canonical form after a carry or after a cut that ends in zeros.
    stripTrailingZeros(d);
}

int decimalPlaces(const Decimal& d)
{
    // 12.5 has three digits and exponent 2, so one place; 0.05 has one digit and exponent -1, so
    // two; 1200 would come out negative and counts as none.
    return std::max(0, int(d.digits.size()) - d.exponent);
}

// Whole values below 10^18 come back as integers, everything else as a double, so callers can see
// either type for the same function.
Value fromDecimal(const Decimal& d)
{
    if (d.digits.empty()) return Value(std::int64_t(0));
    // An exponent at least as large as the digit count means no fraction, and up to 18 integer
    // digits cannot overflow int64.
    if (d.exponent >= int(d.digits.size()) && d.exponent <= 18) {
        std::int64_t v = 0;
        for (char c : d.digits)
            v = v * 10 + (c - '0');
        for (int i = int(d.digits.size()); i < d.exponent; ++i)
            v *= 10;
        return Value(d.negative ? -v : v);
    }
    // The digits are written as text such as 0.125e2 and read back in one step, so the value is
    // rounded to a double once rather than at each multiplication.
    char buf[64];
    char* p = buf;
    if (d.negative) *p++ = '-';
    *p++ = '0';
    *p++ = '.';
    p = std::copy(d.digits.begin(), d.digits.end(), p);
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, d.exponent).ptr;
    double v = 0;
    auto r = std::from_chars(buf, p, v);
    // from_chars reports overflow and underflow with the same error and leaves v alone. A positive
    // exponent tells them apart; an underflow falls through and returns the zero v started with.
    if (r.ec == std::errc::result_out_of_range && d.exponent > 0)
        throw DatabaseError(1426, "numeric overflow");
    return Value(v);
}

// For results computed in binary. Unlike toDecimal it does not try scaledOf, so a non-integer is
// always cut to 15 digits and the noise behind them goes: 1.0 / 3 gives 0.333333333333333.
Value cleanNumber(double v)
{
    if (!std::isfinite(v)) throw DatabaseError(1426, "numeric overflow");
    if (std::fabs(v) < exactIntegerLimit && v == std::trunc(v))
        return fromDecimal(integerDecimal(std::int64_t(v)));
    return fromDecimal(fifteenDigits(v));
}

// ---- exact arithmetic ----

namespace {

using Wide = __int128;

// Powers of ten up to 10^22 are exact as doubles, so dividing an exact mantissa by one of them
// rounds just once. scaledOf and fromScaled depend on that.
constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxScale = 18;
constexpr double kExactMantissa = 9.0e15; // below 2^53: every integer is a double

// Fits 128 bits up to n = 38, which callers must respect; zero or a negative n gives 1.
Wide pow10Wide(int n)
{
    Wide r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// x as mantissa * 10^-scale when x is the double nearest to such a decimal, mantissa below 2^53.
bool scaledOf(double x, std::int64_t& mantissa, int& scale)
{
    if (!std::isfinite(x)) return false;
    // Scales are tried upward, so the shortest decimal wins. For 12.34 the scales 0 and 1 fail,
    // then 1234 / 100 gives back the very same double, which proves the match.
    for (int s = 0; s <= kMaxScale; ++s) {
        double y = x * kPow10[s];
        // From here on the mantissa could no longer be held exactly, and larger scales only make
        // it bigger.
        if (std::fabs(y) >= kExactMantissa) break;
        double r = std::nearbyint(y);
        // the product is rounded itself: near a half the mantissa may be the other neighbour
        bool found = r / kPow10[s] == x;
        if (!found && std::fabs(y - r) > 0.25) {
            r += y > r ? 1 : -1;
            found = r / kPow10[s] == x;
        }
        if (found) {
            mantissa = std::int64_t(r);
            scale = s;
            return true;
        }
    }
    // Whole values of 9e15 and more leave the loop at scale 0. They still fit int64 up to this
    // bound, so the mantissa can exceed 2^53 in this case.
    if (std::fabs(x) < 9.2e18 && x == std::trunc(x)) {
        mantissa = std::int64_t(x);
        scale = 0;
        return true;
    }
    return false;
}

bool scaledOf(const Value& v, std::int64_t& mantissa, int& scale)
{
    // An integer is its own mantissa, over the full int64 range and without a detour through
    // double.
    if (v.type() == ValueType::Integer) {
        mantissa = v.integer();
        scale = 0;
        return true;
    }
    return scaledOf(v.toDouble(), mantissa, scale);
}

// Divides by 10^n, rounding half away from zero.
Wide dropDigits(Wide m, int n)
{
    if (n <= 0) return m;
    Wide d = pow10Wide(n);
    Wide q = m / d, r = m % d;
    // Quotient and remainder both follow the sign of m, so the step has to go the same way: -125
    // without its last digit is -12 with remainder -5, and 5 * 2 >= 10 moves it to -13.
    if ((r < 0 ? -r : r) * 2 >= d) q += m < 0 ? -1 : 1;
    return q;
}

// mantissa * 10^-scale as the nearest double: exact while the mantissa stays below 2^53 (a total of
// amounts keeps its cents up to 9 * 10^13), else rounded to the digits a double holds.
Value fromScaled(Wide m, int scale)
{
    // Dropping zeros first lets a whole result end at scale 0 and become an integer: 1.50 + 1.50
    // is 300 at scale 2, which ends as 3.
    while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
    }
    // Decimals are given up one at a time until the mantissa converts exactly to int64 and to
    // double, or until none are left.
    while (scale > 0 && (m >= Wide(kExactMantissa) || m <= -Wide(kExactMantissa))) {
        m = dropDigits(m, 1);
        --scale;
    }
    if (scale == 0) {
        // A whole result stays an integer as long as int64 can hold it; beyond that it becomes the
        // nearest double.
        if (m >= Wide(INT64_MIN) && m <= Wide(INT64_MAX)) return Value(std::int64_t(m));
        return Value(double(m));
    }
    if (scale <= 22) return Value(double(std::int64_t(m)) / kPow10[scale]);
    // The product of two values can reach scale 36, past the end of the table, so the division
    // takes two steps. Both of them round, and cleanNumber removes the trace.
    return cleanNumber(double(std::int64_t(m)) / kPow10[22] / kPow10[scale - 22]);
}

// The fallback when an operand has no exact scaled form, and the route of every division. It
// calculates in binary and cleans the result, which also turns an infinite result into the
// overflow error.
Value inexact(Arith op, double a, double b)
{
    switch (op) {
    case Arith::Add:
        return cleanNumber(a + b);
    case Arith::Sub:
        return cleanNumber(a - b);
    case Arith::Mul:
        return cleanNumber(a * b);
    case Arith::Div:
        return cleanNumber(a / b);
    }
    return {};
}

Value dateArithmetic(Arith op, const Value& a, const Value& b, const Nls& nls)
{
    // A date can take part in addition and subtraction only. The error is given the operand that
    // is a date.
    if (op == Arith::Mul || op == Arith::Div) throw inconsistent("NUMBER", a.isDate() ? a : b);
    if (a.isDate() && b.isDate()) {
        if (op == Arith::Add) throw DatabaseError(975, "date + date not allowed");
        // The difference of two dates is a plain number of days, so six hours come out as 0.25.
        return cleanNumber(a.days() - b.days());
    }
    // Number + date is allowed in either order, but a date cannot be taken away from a number.
    if (b.isDate() && op == Arith::Sub) throw inconsistent("DATE", a);
    double days = a.isDate() ? a.days() : b.days();
    double n = doubleArg(a.isDate() ? b : a, nls);
    // the server's dates run from 1 January 4712 BC to 31 December 9999
    static const double first = daysFromCivil(-4711, 1, 1), afterLast = daysFromCivil(10000, 1, 1);
    // The check is written as a negated range so that a NaN fails it as well. The upper bound is
    // exclusive: any time of day on 31 December 9999 still passes.
    double r = op == Arith::Add ? days + n : days - n;
    if (!(r >= first && r < afterLast))
        throw DatabaseError(1841, "(full) year must be between -4713 and +9999, and not be 0");
    return Value::date(r);
}

} // namespace

} // namespace dbserver::fn

namespace dbserver {

using fn::Wide;

// Tries the most exact way first: integers in int64, then decimals as scaled 128-bit integers,
// then doubles. NULL is settled before everything else, so NULL with a date or a zero divisor is
// still NULL.
Value arithmetic(Arith op, const Value& a0, const Value& b0, const Nls& nls)
{
    if (a0.isNull() || b0.isNull()) return {};
    if (a0.isDate() || b0.isDate()) return fn::dateArithmetic(op, a0, b0, nls);
    Value a = fn::numberArg(a0, nls), b = fn::numberArg(b0, nls);
    if (op == Arith::Div && b.toDouble() == 0) throw DatabaseError(1476, "divisor is equal to zero");
    if (a.type() == ValueType::Integer && b.type() == ValueType::Integer && op != Arith::Div) {
        std::int64_t r = 0, x = a.integer(), y = b.integer();
        bool overflow = op == Arith::Add   ? __builtin_add_overflow(x, y, &r)
                        : op == Arith::Sub ? __builtin_sub_overflow(x, y, &r)
                                           : __builtin_mul_overflow(x, y, &r);
        // An integer overflow is no error: it falls through to the scaled route, where 128 bits
        // hold the sum or product of any two int64 values.
        if (!overflow) return Value(r);
    }
    std::int64_t ma = 0, mb = 0;
    int sa = 0, sb = 0;
    // Division always goes this way, since a quotient such as 1 / 3 has no finite decimal form.
    if (op == Arith::Div || !fn::scaledOf(a, ma, sa) || !fn::scaledOf(b, mb, sb))
        return fn::inexact(op, a.toDouble(), b.toDouble());
    if (op == Arith::Mul) return fn::fromScaled(Wide(ma) * Wide(mb), sa + sb);
    int s = std::max(sa, sb);
    // Both mantissas are brought to the larger scale. 1.5 + 0.25 is 15 at scale 1 and 25 at scale
    // 2, so 150 + 25 = 175 at scale 2, or 1.75. A mantissa of at most 2^63 times 10^18 stays well
    // inside 128 bits.
    Wide x = Wide(ma) * fn::pow10Wide(s - sa), y = Wide(mb) * fn::pow10Wide(s - sb);
    return fn::fromScaled(op == Arith::Add ? x + y : x - y, s);
}

// Rounds a value to a column's scale, then checks its precision; a precision of zero or less skips
// the check. 123.456 for (5, 2) is 123456 at scale 3, becomes 12346 at scale 2 and is stored as
// 123.46.
Value fitNumber(const Value& v, int precision, int scale, const Nls& nls)
{
    if (v.isNull()) return v;
    Value n = fn::numberArg(v, nls);
    std::int64_t m = 0;
    int s = 0;
    Value r;
    Wide rounded = 0;
    if (scale >= 0 && scale <= fn::kMaxScale && fn::scaledOf(n, m, s)) {
        // Whether digits are dropped or zeros appended, the mantissa ends at exactly the column's
        // scale, which is what the precision check below compares.
        rounded = s > scale ? fn::dropDigits(Wide(m), s - scale) : Wide(m) * fn::pow10Wide(scale - s);
        r = fn::fromScaled(rounded, scale);
    } else {
        // Negative scales, scales above 18 and values without an exact scaled form go through the
        // decimal view instead.
        fn::Decimal d = fn::toDecimal(n);
        fn::roundDecimal(d, scale);
        r = fn::fromDecimal(d);
        // After rounding, the exponent is the number of integer digits. For (3, -2) up to 3 + 2 =
        // 5 are allowed, so 12345 rounds to 12300 and passes.
        if (precision > 0 && !d.digits.empty() && d.exponent > precision - scale)
            throw DatabaseError(1438, "value larger than specified precision allowed for this column");
        return r;
    }
    if (precision > 0 && precision <= 38) {
        // The limit applies to the rounded mantissa: 999.995 for (5, 2) rounds to 100000, reaches
        // 10^5 and is refused although the input was below 1000. The test for 38 keeps the power
        // within 128 bits.
        Wide limit = fn::pow10Wide(precision);
        if (rounded >= limit || rounded <= -limit)
            throw DatabaseError(1438, "value larger than specified precision allowed for this column");
    }
    return r;
}

Value boundNumber(double v)
{
    std::int64_t m = 0;
    int s = 0;
    // A double that already stands for a short decimal is passed on unchanged, and so are NaN and
    // infinity, which cleanNumber would refuse with an error.
    if (fn::scaledOf(v, m, s) || !std::isfinite(v)) return Value(v);
    return fn::cleanNumber(v);
}

// Keeps two totals side by side: an exact one as total_ * 10^-scale_, and a long double in
// approx_. With remove set, a value is taken out of both again. Once inexact_ is set, add does not
// clear it, not even when the value that caused it is removed.
void DecimalSum::add(const Value& v, const Nls& nls, bool remove)
{
    // NULL leaves before the count, so it weighs neither in the sum nor in the average.
    if (v.isNull()) return;
    Value n = fn::numberArg(v, nls);
    count_ += remove ? -1 : 1;
    // Must be updated before the early returns below, because sum and average fall back on it for
    // all values as soon as the exact total is given up.
    approx_ += remove ? -(long double)n.toDouble() : (long double)n.toDouble();
    if (inexact_) return;
    std::int64_t m = 0;
    int s = 0;
    if (!fn::scaledOf(n, m, s)) {
        inexact_ = true;
        return;
    }
    // A finer value rescales the running total: 1.5 then 0.25 turns 15 at scale 1 into 150 at
    // scale 2, and 25 is added. The scale never shrinks here, so a later coarser value is scaled
    // up instead.
    if (s > scale_) {
        Wide grown = 0;
        if (__builtin_mul_overflow(total_, fn::pow10Wide(s - scale_), &grown)) {
            inexact_ = true;
            return;
        }
        total_ = grown;
        scale_ = s;
    }
    Wide term = Wide(m) * fn::pow10Wide(scale_ - s);
    if (remove) term = -term;
    // On overflow total_ is left with a wrapped value; the flag keeps sum and average from reading
    // it.
    if (__builtin_add_overflow(total_, term, &total_)) inexact_ = true;
}

Value DecimalSum::sum() const
{
    // No values, or all of them removed again, gives NULL and not zero.
    if (count_ <= 0) return {};
    if (inexact_) return fn::cleanNumber(double(approx_));
    return fn::fromScaled(total_, scale_);
}

Value DecimalSum::average() const
{
    if (count_ <= 0) return {};
    // When the count divides the total evenly the average stays exact: 6.00 over three values is
    // 600 / 3 = 200 at scale 2. Otherwise it is divided as long double and cut to 15 digits.
    if (!inexact_ && total_ % count_ == 0) return fn::fromScaled(total_ / count_, scale_);
    long double total = inexact_ ? approx_ : (long double)total_ / (long double)fn::pow10Wide(scale_);
    return fn::cleanNumber(double(total / count_));
}

} // namespace dbserver

namespace dbserver::fn {

// ---- the shortest text (TM) ----

std::string numberText(const Value& number, char decimalSeparator)
{
    if (number.type() == ValueType::Integer) return std::to_string(number.integer());
    double v = number.toDouble();
    // These must be caught before toDecimal, which throws on them.
    if (std::isnan(v)) return "Nan";
    if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
    Decimal d = toDecimal(v);
    if (d.digits.empty()) return "0";
    std::string out;
    if (d.negative) out += '-';
    int n = int(d.digits.size()), e = d.exponent;
    // Scientific notation is used for more than 64 integer digits or more than 64 decimal places,
    // n - e being the number of places. Digits "15" with exponent 71 are written as 1.5E+70 with a
    // point as separator.
    if (e > 64 || e < -64 + n) {
        out += d.digits[0];
        if (n > 1) {
            out += decimalSeparator;
            out.append(d.digits, 1);
        }
        out += 'E';
        out += e - 1 < 0 ? '-' : '+';
        std::string exp = std::to_string(std::abs(e - 1));
        if (exp.size() < 2) out += '0';
        out += exp;
        return out;
    }
    if (e <= 0) {
        out += decimalSeparator; // the server writes 0.5 as ",5"
        // A negative exponent counts the zeros after the separator: 0.05 is "5" with exponent -1
        // and becomes ",05".
        out.append(std::size_t(-e), '0');
        out += d.digits;
    } else if (e >= n) {
        out += d.digits;
        // Puts back the zeros that the canonical form stripped: "12" with exponent 4 is 1200.
        out.append(std::size_t(e - n), '0');
    } else {
        out.append(d.digits, 0, std::size_t(e));
        out += decimalSeparator;
        out.append(d.digits, std::size_t(e));
    }
    return out;
}

// ---- number format models ----

namespace {

// Default and Minus write a '-' or a blank, in front or at the end; Leading and Trailing always
// write '+' or '-'; Brackets puts a negative value between '<' and '>'.
enum class SignMode
{
    Default,
    Leading,
    Trailing,
    Minus,
    Brackets
};

// A format model after parsing. formatNumber and the formatted parseNumber both work from it, so
// what one writes and the other accepts follow the same patterns.
struct NumberFormat
{
    bool fill = true;        // without FM: blank-padded to the width
    bool shortest = false;   // TM
    std::string intPattern;  // '9', '0', 'G' (session's separator) or ',' (a comma)
    std::string fracPattern; // '9' or '0'
    bool point = false;
    char pointKind = 'D'; // 'D' (session's separator) or '.'
    SignMode sign = SignMode::Default;
    bool dollar = false;
    int intDigits = 0;
    int firstZero = 0; // index, among the integer digits, of the first '0'
    int width = 0;
};

DatabaseError badNumberFormat()
{
    return DatabaseError(1481, "invalid number format model");
}

NumberFormat parseNumberFormat(std::string_view f)
{
    NumberFormat nf;
    std::string u = upperText(f);
    std::size_t i = 0, n = u.size();
    // The order of prefixes matters: FM comes first, and TM is compared with all that follows, so
    // it cannot be combined with other elements.
    if (u.compare(0, 2, "FM") == 0) {
        nf.fill = false;
        i = 2;
    }
    std::string_view rest = std::string_view(u).substr(i);
    if (rest == "TM" || rest == "TM9") {
        nf.shortest = true;
        return nf;
    }
    if (i < n && u[i] == 'S') {
        nf.sign = SignMode::Leading;
        ++i;
    }
    for (; i < n; ++i) {
        char c = u[i];
        if (c == '9' || c == '0') {
            (nf.point ? nf.fracPattern : nf.intPattern) += c;
        } else if (c == 'G' || c == ',') {
            // A group separator needs a digit position before it and has no place after the
            // decimal point.
            if (nf.point || nf.intPattern.empty()) throw badNumberFormat();
            nf.intPattern += c;
        } else if (c == 'D' || c == '.') {
            if (nf.point) throw badNumberFormat();
            nf.point = true;
            nf.pointKind = c;
        } else if (c == '$' && !nf.dollar) {
            nf.dollar = true;
        } else if (c == 'S' && i + 1 == n && nf.sign == SignMode::Default) {
            // Apart from the leading S, sign elements are accepted only at the very end, and only
            // one per model.
            nf.sign = SignMode::Trailing;
        } else if (c == 'M' && i + 2 == n && u[i + 1] == 'I' && nf.sign == SignMode::Default) {
            nf.sign = SignMode::Minus;
            ++i;
        } else if (c == 'P' && i + 2 == n && u[i + 1] == 'R' && nf.sign == SignMode::Default) {
            nf.sign = SignMode::Brackets;
            ++i;
        } else {
            throw badNumberFormat();
        }
    }
    if (nf.intPattern.empty() && nf.fracPattern.empty()) throw badNumberFormat();
    // -1 means not found while scanning. For "9990" the scan ends with four integer digits and
    // firstZero 3; a model without '0' gets firstZero equal to intDigits, which forces no digit.
    nf.firstZero = -1;
    for (char c : nf.intPattern) {
        if (c != '9' && c != '0') continue;
        if (c == '0' && nf.firstZero < 0) nf.firstZero = nf.intDigits;
        ++nf.intDigits;
    }
    if (nf.firstZero < 0) nf.firstZero = nf.intDigits;
    // Every pattern character takes a column, plus one for the sign or two for brackets:
    // "999G990D00" is 7 + 1 + 2 + 1 = 11 wide.
    nf.width = int(nf.intPattern.size() + nf.point + nf.fracPattern.size()) + nf.dollar +
               (nf.sign == SignMode::Brackets ? 2 : 1);
    return nf;
}

// Formats are short and repeat on every row of a query: keep the last few parsed.
const NumberFormat& cachedNumberFormat(std::string_view f)
{
    struct Entry
    {
        std::string key;
        NumberFormat format;
        bool used = false;
    };
    // One cache per thread needs no lock. The returned reference points into a slot and holds
    // until that slot is overwritten, which takes eight further misses on the same thread.
    thread_local std::array<Entry, 8> cache;
    thread_local std::size_t next = 0;
    for (Entry& e : cache)
        if (e.used && e.key == f) return e.format;
    // Parsed before a slot is touched, so a bad model throws and leaves the cache as it was.
    NumberFormat parsed = parseNumberFormat(f);
    Entry& e = cache[next];
    // Slots are replaced in turn, regardless of how recently they were used.
    next = (next + 1) % cache.size();
    e.key.assign(f);
    e.format = std::move(parsed);
    e.used = true;
    return e.format;
}

} // namespace

bool isNumberFormat(std::string_view format)
{
    try {
        // A valid model stays in the cache for the formatting that follows; a refused one is
        // parsed again each time.
        cachedNumberFormat(format);
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

std::string formatNumber(const Value& number, std::string_view format, char decimalSeparator,
                         char groupSeparator)
{
    const NumberFormat& nf = cachedNumberFormat(format);
    if (nf.shortest) return numberText(number, decimalSeparator);
    // toDecimal would throw on NaN and infinity, so they are shown like a value that does not fit.
    if (number.type() == ValueType::Real && !std::isfinite(number.real()))
        return std::string(std::size_t(nf.width), '#');
    Decimal d = toDecimal(number);
    bool negative = d.negative; // kept through rounding: the server writes -0.001 as "-0,00" too
    int fracDigits = int(nf.fracPattern.size());
    roundDecimal(d, fracDigits);
    int n = int(d.digits.size()), e = d.exponent;
    int intLen = std::max(0, e);
    // Tested after rounding, because a carry can add a digit: 99.96 under "99D9" becomes 100.0 and
    // is shown as five '#'.
    if (intLen > nf.intDigits) return std::string(std::size_t(nf.width), '#');

    std::string body;
    body.reserve(std::size_t(nf.width) + 2);
    // The first integer position to print: the value's first digit or the first '0' of the model,
    // whichever comes earlier. With "9990D00", 12.5 starts at position 2, while 0.5 has no integer
    // digits and starts at position 3 with a zero.
    int start = std::min(nf.intDigits - intLen, nf.firstZero);
    // Without this a zero under "999" would print no digit at all.
    if (intLen == 0 && fracDigits == 0 && start == nf.intDigits && nf.intDigits > 0) start = nf.intDigits - 1;
    int j = 0;
    for (char c : nf.intPattern) {
        if (c == '9' || c == '0') {
            if (j >= start) {
                int k = j - (nf.intDigits - intLen); // index of the value's integer digit
                // Positions before the value's first digit are forced zeros; those beyond its
                // stored digits are trailing zeros that were stripped.
                body += k >= 0 && k < n ? d.digits[std::size_t(k)] : '0';
            }
            ++j;
        } else if (j > start) {
            // A separator appears only once a digit stands before it: under "999G999" the value 12
            // prints none, 1234 does.
            body += c == 'G' ? groupSeparator : ',';
        }
    }
    if (nf.point) body += nf.pointKind == 'D' ? decimalSeparator : '.';
    for (int k = 0; k < fracDigits; ++k) {
        int idx = e + k; // digit index of the k-th decimal place
        // An index below zero stands for the zeros right after the point: 0.05 has e = -1, so its
        // first place is '0' and its second the '5'.
        body += idx >= 0 && idx < n ? d.digits[std::size_t(idx)] : '0';
    }
    // With FM, trailing zeros go where the model has '9' and stop at the first '0' or other digit.
    // The decimal character stays, so 5 under "FM990D99" ends with it.
    if (!nf.fill) {
        for (int k = fracDigits - 1; k >= 0 && nf.fracPattern[std::size_t(k)] == '9' && body.back() == '0';
             --k)
            body.pop_back();
    }

    std::string out;
    out.reserve(std::size_t(nf.width) + 2);
    switch (nf.sign) {
    case SignMode::Default:
        if (negative) {
            out += '-';
        } else if (nf.fill) {
            out += ' ';
        }
        break;
    case SignMode::Leading:
        out += negative ? '-' : '+';
        break;
    case SignMode::Brackets:
        if (negative) {
            out += '<';
        } else if (nf.fill) {
            out += ' ';
        }
        break;
    default:
        break;
    }
    if (nf.dollar) out += '$';
    out += body;
    switch (nf.sign) {
    case SignMode::Trailing:
        out += negative ? '-' : '+';
        break;
    case SignMode::Minus:
        if (negative) {
            out += '-';
        } else if (nf.fill) {
            out += ' ';
        }
        break;
    case SignMode::Brackets:
        if (negative) {
            out += '>';
        } else if (nf.fill) {
            out += ' ';
        }
        break;
    default:
        break;
    }
    // Padding comes last, so the sign stays next to the number: 12.5 under "9990D00" is a blank
    // and five characters, then gets two more blanks to reach width 8.
    if (nf.fill && int(out.size()) < nf.width) out.insert(0, std::size_t(nf.width) - out.size(), ' ');
    return out;
}

// ---- reading numbers ----

static bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

static std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// sign, integer digits, decimal digits and exponent as read from a text.
static Value makeNumber(bool negative, std::string_view intDigits, std::string_view fracDigits, int exponent)
{
    // Leading zeros would otherwise count toward the 18 digits that are known to fit int64.
    while (!intDigits.empty() && intDigits.front() == '0')
        intDigits.remove_prefix(1);
    while (!fracDigits.empty() && fracDigits.back() == '0')
        fracDigits.remove_suffix(1);
    if (fracDigits.empty() && exponent == 0 && intDigits.size() <= 18) {
        std::int64_t v = 0;
        for (char c : intDigits)
            v = v * 10 + (c - '0');
        return Value(negative ? -v : v);
    }
    // The text is rebuilt with a '.' whatever the session's separator was, then read in one step
    // so that it is rounded once.
    std::string buf;
    buf.reserve(intDigits.size() + fracDigits.size() + 16);
    if (negative) buf += '-';
    buf.append(intDigits.empty() ? std::string_view("0") : intDigits);
    buf += '.';
    buf.append(fracDigits);
    buf += 'e';
    buf += std::to_string(exponent);
    double v = 0;
    auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // the value is left as it was: strtod tells an overflow from an underflow, which is zero
        if (std::fabs(std::strtod(buf.c_str(), nullptr)) > 1) throw DatabaseError(1426, "numeric overflow");
        return Value(std::int64_t(0));
    }
    if (std::fabs(v) >= kNumberLimit) throw DatabaseError(1426, "numeric overflow");
    // Whole values become integers even when written with an exponent: "1e3" gives the integer
    // 1000. Below 10^15 the cast is exact.
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) return Value(std::int64_t(v));
    return Value(v);
}

// Text meets a number by the session's decimal character only: under ",." the text "1.500" is no
// number, never one and a half.
Value parseNumber(std::string_view text, char decimalSeparator)
{
    // Passing the same character twice leaves a single decimal character accepted.
    return parseNumber(text, decimalSeparator, decimalSeparator);
}

// Reads sign, digits, decimal part and exponent from left to right; blanks around the text are
// ignored and anything left over at the end is an error.
Value parseNumber(std::string_view text, char decimalSeparator, char alsoDecimal)
{
    std::string_view s = trimBlanks(text);
    std::size_t i = 0, n = s.size();
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::size_t intStart = i;
    while (i < n && s[i] >= '0' && s[i] <= '9')
        ++i;
    std::string_view intDigits = s.substr(intStart, i - intStart);
    std::string_view fracDigits;
    if (i < n && (s[i] == decimalSeparator || s[i] == alsoDecimal)) {
        std::size_t f = ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            ++i;
        fracDigits = s.substr(f, i - f);
    }
    // One side of the decimal character may be empty, as in "5." or ".5", but not both.
    if (intDigits.empty() && fracDigits.empty()) throw invalidNumber();
    int exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        std::size_t e = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            // Further exponent digits are read but no longer added, so the int cannot overflow; it
            // stops below a million.
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (i == e) throw invalidNumber();
        if (expNegative) exponent = -exponent;
    }
    if (i != n) throw invalidNumber();
    return makeNumber(negative, intDigits, fracDigits, exponent);
}

Value parseNumber(std::string_view text, std::string_view format, char decimalSeparator, char groupSeparator)
{
    const NumberFormat& nf = cachedNumberFormat(format);
    if (nf.shortest) return parseNumber(text, decimalSeparator);
    std::string_view s = trimBlanks(text);
    std::size_t i = 0, n = s.size();
    bool negative = false;
    // Text without '<' falls through to the branches below, where a plain leading '-' is still
    // accepted for a brackets model.
    if (nf.sign == SignMode::Brackets && i < n && s[i] == '<') {
        if (n < 2 || s[n - 1] != '>') throw invalidNumber();
        negative = true;
        s = s.substr(1, n - 2);
        n = s.size();
    } else if (nf.sign == SignMode::Trailing || nf.sign == SignMode::Minus) {
        // Trailing demands a sign at the end, while Minus takes a '-' when there is one and
        // otherwise reads the value as positive.
        if (n > 0 && (s[n - 1] == '-' || (nf.sign == SignMode::Trailing && s[n - 1] == '+'))) {
            negative = s[n - 1] == '-';
            s.remove_suffix(1);
            n = s.size();
        } else if (nf.sign == SignMode::Trailing) {
            throw invalidNumber();
        }
    } else if (i < n && (s[i] == '-' || (s[i] == '+' && nf.sign == SignMode::Leading))) {
        negative = s[i++] == '-';
    } else if (nf.sign == SignMode::Leading) {
        throw invalidNumber();
    }
    if (nf.dollar && i < n && s[i] == '$') ++i;
    std::string digits;
    int intCount = 0;
    bool hasGroup = nf.intPattern.find_first_of("G,") != std::string::npos;
    // If the model has a G anywhere, the session's separator is the one expected; otherwise it is
    // the comma.
    char group = nf.intPattern.find('G') != std::string::npos ? groupSeparator : ',';
    char point = nf.pointKind == 'D' ? decimalSeparator : '.';
    for (; i < n; ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            digits += s[i];
            ++intCount;
        } else if (hasGroup && s[i] == group && intCount > 0) {
            continue;
        } else {
            break;
        }
    }
    // Both parts share one string, and this index is where the decimals begin.
    std::size_t fracStart = digits.size();
    int fracCount = 0;
    if (i < n && nf.point && s[i] == point) {
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
            digits += s[i];
            ++fracCount;
        }
    }
    // The text may have fewer digits than the model but not more, and all of it must have been
    // used.
    if (i != n || digits.empty() || intCount > nf.intDigits || fracCount > int(nf.fracPattern.size()))
        throw invalidNumber();
    std::string_view all = digits;
    return makeNumber(negative, all.substr(0, fracStart), all.substr(fracStart), 0);
}

// ---- functions ----

static Value roundNumber(const Value& v, const Value* places, const Nls& nls, bool truncate)
{
    Value num = numberArg(v, nls);
    std::int64_t p = places ? integerArg(*places, nls) : 0;
    // An integer has nothing to round at zero or more places, and returning it keeps values that a
    // double could not hold.
    if (num.type() == ValueType::Integer && p >= 0) return num;
    // The digits of a double all lie within 400 places of the point, so the clamp changes no
    // result and makes the cast to int harmless.
    p = std::clamp<std::int64_t>(p, -400, 400);
    Decimal d = toDecimal(num);
    roundDecimal(d, int(p), truncate);
    return fromDecimal(d);
}

// TRUNC and ROUND of dates live with the date functions; a text argument is read as a number
// first, as the server does, and as a date in the session's format when it is not one.
static Value roundOrTrunc(std::span<const Value> a, const FunctionContext& ctx, bool truncate)
{
    if (anyNull(a)) return {};
    if (a[0].isDate()) return truncateDate(a[0].days(), a.size() > 1 ? &a[1] : nullptr, ctx.nls, !truncate);
    if (a[0].isText()) {
        try {
            return roundNumber(a[0], a.size() > 1 ? &a[1] : nullptr, ctx.nls, truncate);
        } catch (const DatabaseError& e) {
            // Only the error for text that is no number leads on to the date reading; an overflow,
            // for instance, is passed on.
            if (e.code() != 1722) throw;
            double days;
            try {
                days = dateArg(a[0], ctx.nls);
            } catch (const DatabaseError&) {
                // Throws the first error by name, since a bare throw would pass on the date error.
                // Text that is neither is thus reported as a bad number.
                throw e;
            }
            return truncateDate(days, a.size() > 1 ? &a[1] : nullptr, ctx.nls, !truncate);
        }
    }
    return roundNumber(a[0], a.size() > 1 ? &a[1] : nullptr, ctx.nls, truncate);
}

static Value fnRound(std::span<const Value> a, const FunctionContext& ctx)
{
    return roundOrTrunc(a, ctx, false);
}
static Value fnTrunc(std::span<const Value> a, const FunctionContext& ctx)
{
    return roundOrTrunc(a, ctx, true);
}

static Value floorOrCeil(const Value& v, const Nls& nls, bool ceil)
{
    if (v.isNull()) return {};
    Value num = numberArg(v, nls);
    if (num.type() == ValueType::Integer) return num;
    Decimal d = toDecimal(num);
    // Cuts toward zero, then moves one step if a fraction was lost and the cut went the wrong way.
    // -2.5 is cut to -2: CEIL returns that, FLOOR goes on to -3.
    Decimal t = d;
    roundDecimal(t, 0, true);
    bool fraction = t.digits != d.digits || t.exponent != d.exponent;
    Value r = fromDecimal(t);
    // The sign is taken from d, since t loses it when -0.5 is cut to zero.
    if (!fraction || d.negative == ceil) return r;
    int step = ceil ? 1 : -1;
    if (r.type() == ValueType::Integer) return Value(r.integer() + step);
    return Value(r.real() + step);
}

static Value fnFloor(std::span<const Value> a, const FunctionContext& ctx)
{
    return floorOrCeil(a[0], ctx.nls, false);
}
static Value fnCeil(std::span<const Value> a, const FunctionContext& ctx)
{
    return floorOrCeil(a[0], ctx.nls, true);
}

static Value fnAbs(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[0].isNull()) return {};
    Value num = numberArg(a[0], ctx.nls);
    if (num.type() == ValueType::Integer) {
        std::int64_t v = num.integer();
        // The smallest int64 has no positive counterpart in int64; as a double, 2^63 is exact.
        if (v == std::numeric_limits<std::int64_t>::min()) return Value(-double(v));
        return Value(v < 0 ? -v : v);
    }
    return Value(std::fabs(num.real()));
}

static Value fnSign(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[0].isNull()) return {};
    double v = doubleArg(a[0], ctx.nls);
    return Value(v > 0 ? 1 : v < 0 ? -1 : 0);
}

// MOD takes the sign of the dividend (m - n * TRUNC(m / n)) and gives m when n is 0.
static Value fnMod(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    Value m = numberArg(a[0], ctx.nls), n = numberArg(a[1], ctx.nls);
    if (m.type() == ValueType::Integer && n.type() == ValueType::Integer) {
        if (n.integer() == 0) return m;
        // The smallest int64 % -1 overflows in C++, and the remainder by -1 is zero anyway.
        if (n.integer() == -1) return Value(0);
        return Value(m.integer() % n.integer());
    }
    double mv = m.toDouble(), nv = n.toDouble();
    if (nv == 0) return m;
    // The quotient is read as a decimal before it is cut: 0.3 / 0.1 is 2.9999999999999996 in
    // binary and would be cut to 2, but read to 15 digits it is 3.
    Decimal q = toDecimal(mv / nv);
    roundDecimal(q, 0, true);
    double r = mv - nv * fromDecimal(q).toDouble();
    // The exact remainder has no more decimals than its operands.
    Decimal rd = toDecimal(r);
    // Removes the binary noise of the subtraction: for 0.3 and 0.1 a remainder near -5.6e-17 is
    // rounded to one place and becomes 0.
    roundDecimal(rd, std::max(decimalPlaces(toDecimal(m)), decimalPlaces(toDecimal(n))));
    return fromDecimal(rd);
}

static Value fnPower(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    Value m = numberArg(a[0], ctx.nls), n = numberArg(a[1], ctx.nls);
    // Whole powers are multiplied out exactly. The first overflow ends the loop, its product is
    // discarded, and pow gives the result to 15 digits.
    if (m.type() == ValueType::Integer && n.type() == ValueType::Integer && n.integer() >= 0 &&
        n.integer() < 64) {
        std::int64_t base = m.integer(), r = 1;
        bool overflow = false;
        for (std::int64_t k = 0; k < n.integer() && !overflow; ++k)
            overflow = __builtin_mul_overflow(r, base, &r);
        if (!overflow) return Value(r);
    }
    double mv = m.toDouble(), nv = n.toDouble();
    // A negative base with a fractional exponent has no real result; pow would return NaN.
    if (mv < 0 && nv != std::trunc(nv)) throw outOfRange(a[0], ctx.nls);
    if (mv == 0 && nv < 0) throw DatabaseError(1476, "divisor is equal to zero");
    return cleanNumber(std::pow(mv, nv));
}

static Value fnSqrt(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[0].isNull()) return {};
    double v = doubleArg(a[0], ctx.nls);
    // Checked first, because the NaN of a negative root would otherwise be reported as an overflow
    // by cleanNumber.
    if (v < 0) throw outOfRange(a[0], ctx.nls);
    return cleanNumber(std::sqrt(v));
}

// LN(x) and LOG(base, x): the server refuses a logarithm of a number not above zero, or to a base
// that is 1 or not above zero, rather than give NULL
static Value fnLn(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[0].isNull()) return {};
    double v = doubleArg(a[0], ctx.nls);
    if (!(v > 0)) throw outOfRange(a[0], ctx.nls);
    return cleanNumber(std::log(v));
}

static Value fnLog(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    double base = doubleArg(a[0], ctx.nls), v = doubleArg(a[1], ctx.nls);
    // The logarithm of 1 is zero and would be the divisor below.
    if (!(base > 0) || base == 1) throw outOfRange(a[0], ctx.nls);
    if (!(v > 0)) throw outOfRange(a[1], ctx.nls);
    // cleanNumber matters here: log(1000) / log(10) comes out as 2.9999999999999996 in binary and
    // is returned as 3.
    return cleanNumber(std::log(v) / std::log(base));
}

static Value fnToNumber(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    // the explicit conversion reads the session's decimal character only, so that with ',.' a
    // '1.500' is no number rather than 1,5; a value bound to a number keeps reading either
    if (a.size() == 1 && a[0].isText())
        return parseNumber(a[0].text(), ctx.nls.decimalSeparator, ctx.nls.decimalSeparator);
    // A first argument that is not text is converted directly, and a format given with it is not
    // looked at.
    if (a.size() == 1 || !a[0].isText()) return numberArg(a[0], ctx.nls);
    FunctionNls nls = functionNls(ctx.nls, a.size() > 2 ? &a[2] : nullptr);
    std::string fmt = toText(a[1], ctx.nls);
    return parseNumber(a[0].text(), fmt, nls.decimalSeparator, nls.groupSeparator);
}

// Name, fewest and most arguments, function. The functions read a[0] and a[1] without testing the
// size, so the smallest count must match what each one uses.
static const BuiltinFunction numberFunctionTable[] = {
    {"ROUND", 1, 2, fnRound}, {"TRUNC", 1, 2, fnTrunc}, {"FLOOR", 1, 1, fnFloor},
    {"CEIL", 1, 1, fnCeil},   {"ABS", 1, 1, fnAbs},     {"SIGN", 1, 1, fnSign},
    {"MOD", 2, 2, fnMod},     {"POWER", 2, 2, fnPower}, {"SQRT", 1, 1, fnSqrt},
    {"LN", 1, 1, fnLn},       {"LOG", 2, 2, fnLog},     {"TO_NUMBER", 1, 3, fnToNumber},
};

std::span<const BuiltinFunction> numberFunctions()
{
    return numberFunctionTable;
}

} // namespace dbserver::fn
