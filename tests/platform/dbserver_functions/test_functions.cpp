// The server's built-in functions over Value: NULL rules, characters counted in UTF-8, decimal
// rounding, number and date formats, the calendar.

#include "platform/dbserver/Error.h"
#include "platform/dbserver/Functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace dbserver {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand directly in
// dbserver, not in the unnamed namespace below. It writes the type with the value, so a failure
// where an integer 5 came back instead of a real 5 still reads as a difference. describe() and
// check() reach it through PrintToString.
void PrintTo(const Value& v, std::ostream* os)
{
    // There is no default branch, so a ValueType without a case here would print as nothing at
    // all.
    switch (v.type()) {
    case ValueType::Null:
        *os << "NULL";
        break;
    case ValueType::Integer:
        *os << v.integer() << " (integer)";
        break;
    case ValueType::Real:
        *os << v.real() << " (real)";
        break;
    case ValueType::Text:
        *os << '"' << v.text() << '"';
        break;
    // Only the size is printed, so two blobs of the same length with different bytes look alike in
    // a failure message.
    case ValueType::Blob:
        *os << "blob of " << v.blob().bytes.size();
        break;
    case ValueType::Date: {
        // A date is held as a count of days, so it is split into calendar fields before printing.
        // The fields are not zero-padded: 5 January 2024 at 13:07:09 prints as "date 2024-1-5
        // 13:7:9.0".
        CivilTime t = civilFromDays(v.days());
        *os << "date " << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute << ':'
            << t.second << '.' << t.millisecond;
        break;
    }
    }
}

namespace {

// The session settings used by the tables below, left at their defaults. The expected texts lean
// on them: decimal comma and grouping point, dates as DD/MM/YYYY, Portuguese day and month names.
// Changing a default of Nls therefore changes results throughout these tests.
const Nls brazil;

// Looks a function up by its exact name, case included. The reference points into the table that
// builtinFunctions() gives, so that table must outlive this call.
const BuiltinFunction& function(std::string_view name)
{
    for (const BuiltinFunction& f : builtinFunctions())
        if (f.name == name) return f;
    // This is a logic_error on purpose of type: check() catches DatabaseError alone, so a misspelt
    // name in a table fails the test and can't pass for an expected server error.
    throw std::logic_error("no function " + std::string(name));
}

// Calls the function through its table entry, with no SQL in between. A count of arguments outside
// the entry's range is reported but does not stop the call. A negative maxArgs means there is no
// upper bound. The clock defaults to day 0, so cases that depend on today's date must pass their
// own `now`.
Value call(std::string_view name, const std::vector<Value>& args, double now = 0.0)
{
    const BuiltinFunction& f = function(name);
    EXPECT_GE(int(args.size()), f.minArgs) << name;
    if (f.maxArgs >= 0) {
        EXPECT_LE(int(args.size()), f.maxArgs) << name;
    }
    FunctionContext ctx{brazil, now};
    return f.fn(args, ctx);
}

// Makes a date Value from whole calendar fields. Seconds are an int here, so tests of fractions of
// a second call daysFromCivil directly.
Value date(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return Value::date(daysFromCivil(y, m, d, h, mi, s));
}

// One row of a table: a call and what it must give. With `error` left at 0 the result is compared
// with `expected`; with any other code `expected` is ignored, and the rows write null there. `fn`
// is only a view, so the name must outlive the row, as a string literal does.
struct Case
{
    std::string_view fn;
    std::vector<Value> args;
    Value expected;
    int error = 0; // an expected server error code instead of a value
};

// Writes a row as the call it stands for, such as CONCAT("a", "b"), so that a failure shows which
// row of a long table it came from.
std::string describe(const Case& c)
{
    std::string s(c.fn);
    s += '(';
    for (std::size_t i = 0; i < c.args.size(); ++i) {
        if (i) s += ", ";
        s += ::testing::PrintToString(c.args[i]);
    }
    return s + ')';
}

// Runs the rows in order, all under the same clock. A wrong value or a wrong code is recorded and
// the loop goes on. An exception that is not expected leaves the function, so the rows after it do
// not run.
void check(const std::vector<Case>& cases, double now = 0.0)
{
    for (const Case& c : cases) {
        // The trace lasts for one turn of the loop and also labels the failures that call()
        // records about the number of arguments.
        SCOPED_TRACE(describe(c));
        if (c.error) {
            try {
                Value v = call(c.fn, c.args, now);
                // Reached only when the call returned, that is, when the expected error was not
                // raised.
                ADD_FAILURE() << "expected ORA-" << c.error << ", got " << ::testing::PrintToString(v);
            } catch (const DatabaseError& e) {
                EXPECT_EQ(e.code(), c.error) << e.what();
            }
        } else {
            // This is Value's own ==, not SQL's comparison: two NULLs have to be equal under it,
            // or no row that expects null could pass.
            EXPECT_EQ(call(c.fn, c.args, now), c.expected);
        }
    }
}

// As an argument this is a NULL that was passed, not an argument left out: {"aaa", "a"} gives
// REPLACE two arguments, {"abcb", "b", null} gives it three.
const Value null;

} // namespace

// The first rows put a NULL in one argument at a time and expect NULL back. The exceptions follow,
// and then calls without any NULL whose result has no characters left, which must also come back
// as NULL rather than as an empty text.
TEST(Functions, NullInGivesNullOutExceptWhereTheServerSaysOtherwise)
{
    // In the TRANSLATE rows a listed character without a partner is dropped. With "ab" to "-", a
    // becomes "-" and b goes, so "ab" gives "-"; "b" alone leaves nothing and gives NULL. NVL2
    // with 0 takes "set", because zero is a value and not NULL.
    check({
        {"UPPER", {null}, null},
        {"SUBSTR", {"abc", null}, null},
        {"SUBSTR", {"abc", 1, null}, null},
        {"INSTR", {"abc", null}, null},
        {"LPAD", {null, 5, "x"}, null},
        {"RPAD", {"a", 5, null}, null},
        {"TRANSLATE", {"abc", "a", null}, null},
        {"ROUND", {null, 2}, null},
        {"TRUNC", {1.5, null}, null},
        {"MOD", {5, null}, null},
        {"TO_CHAR", {5, null}, null},
        {"TO_DATE", {null, "DD/MM/YYYY"}, null},
        {"ADD_MONTHS", {date(2024, 1, 1), null}, null},
        {"GREATEST", {1, null, 3}, null},
        {"LEAST", {null, 1}, null},
        {"ORA_EXTRACT", {"YEAR", null}, null},
        // The exceptions.
        {"NVL", {null, 5}, 5},
        {"NVL", {"a", 5}, "a"},
        {"NVL2", {null, "set", "unset"}, "unset"},
        {"NVL2", {0, "set", "unset"}, "set"},
        {"REPLACE", {"abc", null}, "abc"},
        {"REPLACE", {"abcb", "b", null}, "ac"},
        {"ORA_CONCAT", {null, "a", null}, "a"},
        {"CONCAT", {null, null}, null},
        {"DECODE", {null, null, "was null", "other"}, "was null"},
        // A result that would be the empty text is NULL.
        {"REPLACE", {"aaa", "a"}, null},
        {"LTRIM", {"xxx", "x"}, null},
        {"TRIM", {"   "}, null},
        {"TRANSLATE", {"abc", "abc", "x"}, "x"},
        {"TRANSLATE", {"ab", "ab", "-"}, "-"},
        {"TRANSLATE", {"b", "ab", "-"}, null},
        {"RPAD", {"abc", 0}, null},
        {"SUBSTR", {"abc", 2, 0}, null},
    });
}

// Positions count characters from 1, not bytes. "ação" has 4 characters but 6 bytes, as ç and ã
// take two each in UTF-8. Numbers are turned to text first, so 1234.5 is "1234,5" and has length
// 6.
TEST(Functions, SubstrAndInstrCountCharacters)
{
    // A negative start counts from the end: -2 in six characters is position 5, and -7 falls
    // before the text, which gives NULL. INSTR then searches backwards but still answers with a
    // position from the front. In "CORPORATE FLOOR", -3 is position 13; going back, OR begins at 5
    // and then at 2, so the second occurrence is 2. A start of 0 finds nothing, while occurrence 0
    // is an error.
    check({
        {"SUBSTR", {"abcdef", 0, 2}, "ab"}, // start 0 is start 1
        {"SUBSTR", {"abcdef", 1, 2}, "ab"},
        {"SUBSTR", {"abcdef", 3}, "cdef"},
        {"SUBSTR", {"abcdef", -2}, "ef"},
        {"SUBSTR", {"abcdef", -6, 1}, "a"},
        {"SUBSTR", {"abcdef", -7, 1}, null},
        {"SUBSTR", {"abcdef", 7}, null},
        {"SUBSTR", {"abcdef", 2, -1}, null},
        {"SUBSTR", {"abcdef", 2.9, 1.9}, "b"}, // positions truncate
        {"SUBSTR", {"abcdef", "2", "3"}, "bcd"},
        {"SUBSTR", {"ação é", 2, 3}, "ção"},
        {"SUBSTR", {"ação é", -1}, "é"},
        {"SUBSTR", {12345.5, 4}, "45,5"}, // numbers as the session writes them
        {"SUBSTR", {"abc", "x"}, null, 1722},
        {"LENGTH", {"ação"}, 4},
        {"LENGTH", {1234.5}, 6},
        {"LENGTHB", {"ação"}, 6},
        {"INSTR", {"banana", "an"}, 2},
        {"INSTR", {"banana", "an", 3}, 4},
        {"INSTR", {"banana", "an", 1, 2}, 4},
        {"INSTR", {"banana", "an", 1, 3}, 0},
        {"INSTR", {"aaaa", "aa", 1, 2}, 2},    // occurrences may overlap
        {"INSTR", {"banana", "an", -1}, 4},    // backwards from the end
        {"INSTR", {"banana", "an", -3, 1}, 4}, // a match may begin at the start position
        {"INSTR", {"banana", "an", -4, 1}, 2},
        {"INSTR", {"CORPORATE FLOOR", "OR", -3, 2}, 2},
        {"INSTR", {"banana", "an", -1, 2}, 2},
        {"INSTR", {"banana", "a", -7}, 0},
        {"INSTR", {"banana", "an", 0}, 0},
        {"INSTR", {"banana", "an", 10}, 0},
        {"INSTR", {"banana", "an", 1, 0}, null, 1428},
        {"INSTR", {"é-é-é", "é", 2}, 3},
        {"INSTR", {"é-é-é", "é", -1, 2}, 3},
        {"INSTR", {"cação ção", "ção", 1, 2}, 7},
    });
}

// The width is that of the whole result, in characters. Both functions keep the first characters
// when the text is too long.
TEST(Functions, PaddingTruncatesAndRepeatsThePad)
{
    // The pad is repeated and then cut to fill the gap, beginning with its first character on
    // either side: "ab" at width 7 leaves five places, filled with "xyzxy" before or after the
    // text. A width of 0 or less leaves no text and so gives NULL.
    check({
        {"LPAD", {"7", 3, "0"}, "007"},
        {"LPAD", {"abc", 5}, "  abc"},
        {"LPAD", {"abcdef", 3, "x"}, "abc"}, // longer than the width: cut, from the left
        {"RPAD", {"abcdef", 3, "x"}, "abc"},
        {"RPAD", {"ab", 7, "xyz"}, "abxyzxy"},
        {"LPAD", {"ab", 7, "xyz"}, "xyzxyab"},
        {"RPAD", {" ", 2}, "  "},
        {"RPAD", {"ção", 5, "ã"}, "çãoãã"},
        {"LPAD", {"ação", 2}, "aç"},
        {"LPAD", {5, 4, 0}, "0005"},
        {"LPAD", {"a", -1}, null},
    });
}

// TRANSLATE works character by character, REPLACE on the whole search text, and LTRIM and RTRIM on
// a set of characters. ORA_TRIM takes the side first and accepts a single character only, so "00"
// is error 30001.
TEST(Functions, TranslateReplaceAndTrim)
{
    // In the first row the digits map to themselves and ". / -" have no partner, which strips the
    // punctuation. LTRIM of "xyxab" with "xy" drops x, y and x, and stops at a, the first
    // character outside the set.
    check({
        {"TRANSLATE", {"12.345.678/0001-90", "0123456789./-", "0123456789"}, "12345678000190"},
        {"TRANSLATE", {"abcabc", "ab", "x"}, "xcxc"},
        {"TRANSLATE", {"aba", "aa", "xy"}, "xbx"}, // the first occurrence in the list decides
        {"TRANSLATE", {"ação", "çã", "ca"}, "acao"},
        {"TRANSLATE", {"ação", "ao", "AO"}, "AçãO"},
        {"REPLACE", {"a-b-c", "-", "--"}, "a--b--c"},
        {"REPLACE", {"ação ação", "ção", "cao"}, "acao acao"},
        {"TRIM", {"  a b  "}, "a b"},
        {"TRIM", {123}, "123"},
        {"LTRIM", {"  a  "}, "a  "},
        {"RTRIM", {"  a  "}, "  a"},
        {"LTRIM", {"xyxab", "xy"}, "ab"},
        {"RTRIM", {"abãçã", "ãç"}, "ab"},
        {"ORA_TRIM", {"LEADING", "0", "000120"}, "120"},
        {"ORA_TRIM", {"TRAILING", "0", "000120"}, "00012"},
        {"ORA_TRIM", {"BOTH", "0", "000120"}, "12"},
        {"ORA_TRIM", {"BOTH", "00", "000120"}, null, 30001},
    });
}

// Letters are mapped one for one, so a letter whose capital would be two characters stays as it
// is. Going up and down again need not give the same letter: ı goes up to I, and İ goes down to i.
TEST(Functions, LetterCaseCoversLatinLetters)
{
    // The pair ÿ and Ÿ shows that a fixed distance between small and capital letters is not
    // enough, as Ÿ lies outside Latin-1. INITCAP starts a word after an apostrophe, hyphen or
    // space, but a digit belongs to the word, so "2abc" keeps its small a.
    check({
        {"UPPER", {"ação"}, "AÇÃO"},
        {"UPPER", {"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ"}, "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞŸ"},
        {"LOWER", {"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞŸ"}, "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ"},
        {"UPPER", {"ß×÷µ"}, "ß×÷µ"}, // no single capital, or not letters
        {"UPPER", {"āčďęğıĳłńőœřśšţůűźżž"}, "ĀČĎĘĞIĲŁŃŐŒŘŚŠŢŮŰŹŻŽ"},
        {"LOWER", {"ĀČĎĘĞİĲĹŁŃŐŒŘŚŠŢŮŰŹŻŽ"}, "āčďęğiĳĺłńőœřśšţůűźżž"},
        {"LOWER", {"ΑΒΓ АБВ"}, "αβγ абв"},
        {"INITCAP", {"joão DA silva"}, "João Da Silva"},
        {"INITCAP", {"d'ávila-são paulo"}, "D'Ávila-São Paulo"},
        {"INITCAP", {"élan 2abc"}, "Élan 2abc"},
        {"UPPER", {12.5}, "12,5"},
    });
}

// Codes up to 255 are read as Windows Latin-1 and larger ones as the bytes of a UTF-8 sequence:
// 50089 is 0xC3A9, the bytes C3 A9, which are é. ASCII looks at the first character alone and
// gives 0xE4B8AD, its three bytes as one number, for a character that has no single-byte code.
TEST(Functions, CharacterCodes)
{
    check({
        {"CHR", {65}, "A"},
        {"CHR", {10}, "\n"},
        {"CHR", {231}, "ç"}, // the ERP's Windows Latin-1 codes
        {"CHR", {128}, "€"},
        {"CHR", {50089}, "é"}, // a UTF-8 sequence
        {"ASCII", {"A"}, 65},
        {"ASCII", {"çx"}, 231},
        {"ASCII", {"€"}, 128},
        {"ASCII", {"中"}, 0xE4B8AD},
        {"CHR", {-1}, null, 1428},
        {"CHR", {0xC3}, "Ã"},
    });
    // A text of one NUL byte is not an empty text, so it must not turn into NULL. The expected
    // string is built by count because a C literal would end at that byte.
    EXPECT_EQ(call("CHR", {0}).text(), std::string(1, '\0'));
}

// The digits rounded are those of the number's decimal text, not of its binary value: 2.675 counts
// as an exact half and goes up to 2.68. Halves go away from zero on both sides, so -0.5 gives -1.
TEST(Functions, RoundingIsDecimalAndHalfAwayFromZero)
{
    // Negative digits round to the left of the decimal point: 1250 at -2 gives 1300, and 49 gives
    // 0. TRUNC cuts towards zero and FLOOR goes down, so -1.5 gives -1 and -2. 0.29 * 100 must
    // count as 29 before either cuts it, or both would give 28.
    check({
        {"ROUND", {2.675, 2}, 2.68}, // the double is 2.67499999...
        {"ROUND", {1.005, 2}, 1.01},
        {"ROUND", {-1.5}, -2},
        {"ROUND", {-0.5}, -1},
        {"ROUND", {0.5}, 1},
        {"ROUND", {2.5}, 3},
        {"ROUND", {1234.5678, -2}, 1200},
        {"ROUND", {1250, -2}, 1300},
        {"ROUND", {-1250, -2}, -1300},
        {"ROUND", {49, -2}, 0},
        {"ROUND", {9.995, 2}, 10},
        {"ROUND", {0.1 + 0.2, 15}, 0.3},
        {"ROUND", {1.23456, 2.7}, 1.23}, // digits truncate
        {"ROUND", {"2,675", 2}, 2.68},
        {"ROUND", {7, 2}, 7},
        {"TRUNC", {1.999, 2}, 1.99},
        {"TRUNC", {-1.5}, -1},
        {"TRUNC", {1234.5, -2}, 1200},
        {"TRUNC", {0.29 * 100}, 29}, // 28.999999999999996 in binary
        {"FLOOR", {-1.5}, -2},
        {"FLOOR", {1.5}, 1},
        {"FLOOR", {0.29 * 100}, 29},
        {"CEIL", {1.2}, 2},
        {"CEIL", {-1.2}, -1},
        {"CEIL", {5}, 5},
        {"ROUND", {"abc"}, null, 1722},
    });
}

// MOD keeps the dividend's sign: -11 less twice -4 leaves -3. A divisor of 0 gives the dividend
// back instead of an error.
TEST(Functions, ArithmeticFunctions)
{
    // The remainders must be decimal too. The double for 0.1 is slightly above 0.1, so a plain
    // binary remainder of 5.5 by 0.1 would come out just under 0.1 instead of 0. Likewise 1.1
    // squared has to be 1.21 exactly. Roots of negative numbers raise 1428 rather than giving a
    // NaN.
    check({
        {"MOD", {11, 4}, 3},       {"MOD", {-11, 4}, -3}, // the sign of the dividend
        {"MOD", {11, -4}, 3},      {"MOD", {5, 0}, 5},
        {"MOD", {5.5, 2}, 1.5},    {"MOD", {-5.5, 2}, -1.5},
        {"MOD", {1, 0.3}, 0.1},    {"MOD", {5.5, 0.1}, 0},
        {"ABS", {-3}, 3},          {"ABS", {-2.5}, 2.5},
        {"SIGN", {-2.5}, -1},      {"SIGN", {0}, 0},
        {"SIGN", {"7"}, 1},        {"POWER", {2, 10}, 1024},
        {"POWER", {1.1, 2}, 1.21}, {"POWER", {4, 0.5}, 2},
        {"POWER", {2, -1}, 0.5},   {"POWER", {-8, 0.5}, null, 1428},
        {"SQRT", {2.25}, 1.5},     {"SQRT", {-1}, null, 1428},
    });
}

// Without FM the text has the format's full width plus one place for the sign: 999G999G990D99 has
// 14 places, so 1234.5 becomes 15 characters, 7 of them blanks. D and G follow the session, while
// a comma or a period in the format stands for itself.
TEST(Functions, NumberFormatsPadLikeTheServer)
{
    // The format rounds: 1234.5 under 9999 is 1235. The sign stays even where the digits shown are
    // all zero, as -0.001 shows. FM takes away trailing zeros of 9 places but keeps the decimal
    // character, hence "1,". In NLS_NUMERIC_CHARACTERS the decimal character comes first and the
    // group separator second; the same character for both is error 12702.
    check({
        {"TO_CHAR", {5, "09"}, " 05"}, // a position for the sign
        {"TO_CHAR", {-5, "09"}, "-05"},
        {"TO_CHAR", {123, "00000000"}, " 00000123"},
        {"TO_CHAR", {42, "990"}, "  42"},
        {"TO_CHAR", {0, "990"}, "   0"},
        {"TO_CHAR", {0, "9999"}, "    0"},
        {"TO_CHAR", {7, "9999"}, "    7"},
        {"TO_CHAR", {0.5, "999D99"}, "    ,50"}, // no leading zero without a 0 in the format
        {"TO_CHAR", {0.5, "990D99"}, "   0,50"},
        {"TO_CHAR", {1234.5, "999G999G990D99"}, "       1.234,50"},
        {"TO_CHAR", {-1234.5, "999G999G990D99"}, "      -1.234,50"},
        {"TO_CHAR", {1234567.891, "FM99G999G990D00"}, "1.234.567,89"},
        {"TO_CHAR", {-1234.5, "FM99G999G990D00"}, "-1.234,50"},
        {"TO_CHAR", {0.25, "FM99G999G990D00"}, "0,25"},
        {"TO_CHAR", {1.5, "FM9990D000"}, "1,500"},
        {"TO_CHAR", {3.14159, "FM9990D000"}, "3,142"},
        {"TO_CHAR", {1.5, "FM9999D99"}, "1,5"}, // FM drops trailing zeros of 9 positions
        {"TO_CHAR", {1, "FM9999D99"}, "1,"},
        {"TO_CHAR", {1.5, "9999D99"}, "    1,50"},
        {"TO_CHAR", {12345, "FM999999990"}, "12345"},
        {"TO_CHAR", {1234.5, "9999"}, " 1235"},
        {"TO_CHAR", {1234.5, "9,999.99"}, " 1,234.50"}, // comma and period are themselves
        {"TO_CHAR", {-0.001, "990D00"}, "  -0,00"},
        {"TO_CHAR", {5, "S999"}, "  +5"},
        {"TO_CHAR", {-5, "999S"}, "  5-"},
        {"TO_CHAR", {-5, "999MI"}, "  5-"},
        {"TO_CHAR", {5, "999MI"}, "  5 "},
        {"TO_CHAR", {-5, "999PR"}, "  <5>"},
        {"TO_CHAR", {5, "$999"}, "   $5"},
        {"TO_CHAR", {"12,5", "FM990D00"}, "12,50"},
        {"TO_CHAR", {1234.5, "FM9G990D00", "NLS_NUMERIC_CHARACTERS='.,'"}, "1,234.50"},
        {"TO_CHAR", {1234.5, "FM9G990D00", " nls_numeric_characters = ',.' "}, "1.234,50"},
        {"TO_CHAR", {1234.5, "FM9G990D00", "NLS_NUMERIC_CHARACTERS='..'"}, null, 12702},
        {"TO_CHAR", {5, "99X"}, null, 1481},
        {"TO_CHAR", {5, "9D9D9"}, null, 1481},
    });
}

// The hashes fill the format's width, sign place included, and FM does not shorten them: 9G999 has
// five places, so six hashes come back.
TEST(Functions, NumbersThatDoNotFitGiveHashes)
{
    // Whether a number fits is decided after rounding: 9.999 under 9D99 becomes 10,00, which needs
    // two digits before the comma. Under D99 there is no place for a whole digit, so 1 fails but
    // 0.5 fits.
    check({
        {"TO_CHAR", {100, "99"}, "###"},
        {"TO_CHAR", {100, "09"}, "###"},
        {"TO_CHAR", {-100, "99"}, "###"},
        {"TO_CHAR", {9.999, "9D99"}, "#####"}, // rounding adds a digit
        {"TO_CHAR", {123456, "FM9G999"}, "######"},
        {"TO_CHAR", {1e20, "999999"}, "#######"},
        {"TO_CHAR", {1, "D99"}, "####"},
        {"TO_CHAR", {0.5, "D99"}, " ,50"},
    });
}

// Without a format no zero is written before the decimal character, and rounding noise is dropped:
// 0.1 + 0.2 gives ",3". 1e20 is written out in full, while 1e100 takes the exponent form.
TEST(Functions, NumbersWithoutFormatAreShortestText)
{
    check({
        {"TO_CHAR", {0.5}, ",5"},
        {"TO_CHAR", {-0.5}, "-,5"},
        {"TO_CHAR", {1234.5}, "1234,5"},
        {"TO_CHAR", {100}, "100"},
        {"TO_CHAR", {100.0}, "100"},
        {"TO_CHAR", {0.1 + 0.2}, ",3"},
        {"TO_CHAR", {1e20}, "100000000000000000000"},
        {"TO_CHAR", {0.000015}, ",000015"},
        {"TO_CHAR", {-1234567.25}, "-1234567,25"},
        {"TO_CHAR", {1e100}, "1E+100"},
        {"TO_CHAR", {"text"}, "text"},
        {"TO_CHAR", {1234.5, "TM9"}, "1234,5"},
    });
    EXPECT_EQ(toText(Value(2.5), brazil), "2,5");
    EXPECT_EQ(toText(Value(std::int64_t(-7)), brazil), "-7");
    // toText returns a plain string, which has no NULL, so NULL becomes the empty text here.
    EXPECT_EQ(toText(null, brazil), "");
    // A blob has no implicit text form, so the conversion raises a server error.
    EXPECT_THROW(toText(Value(Blob{{1, 2}}), brazil), DatabaseError);
}

// Without a format one decimal character and an exponent are understood, but no group separators.
// With a format the text has to fit it: "12345" has too many digits for 999, and "1,234" too many
// decimals for 9D99.
TEST(Functions, ReadingNumbers)
{
    // Range is checked apart from syntax. -1e200 would fit in a double and is still error 1426,
    // while 1e-400, too small to hold, becomes 0.
    check({
        {"TO_NUMBER", {"12,5"}, 12.5},
        // TO_NUMBER reads the session's decimal character only: with ',.' the point is no
        // decimal separator, so '12.5' and '1.500' are not numbers (never 12,5 or 1,5)
        {"TO_NUMBER", {"12.5"}, null, 1722},
        {"TO_NUMBER", {"1.500"}, null, 1722},
        {"TO_NUMBER", {"1E400"}, null, 1426},
        {"TO_NUMBER", {"-1e200"}, null, 1426},
        {"TO_NUMBER", {"1e-400"}, 0},
        {"TO_NUMBER", {"  42  "}, 42},
        {"TO_NUMBER", {"-,5"}, -0.5},
        {"TO_NUMBER", {"+7"}, 7},
        {"TO_NUMBER", {"5,"}, 5},
        {"TO_NUMBER", {"5,00"}, 5},
        {"TO_NUMBER", {"1e3"}, 1000},
        {"TO_NUMBER", {"1,5E-2"}, 0.015},
        {"TO_NUMBER", {"007"}, 7},
        {"TO_NUMBER", {"123456789012345678901"}, 123456789012345678901.0},
        {"TO_NUMBER", {12.5}, 12.5},
        {"TO_NUMBER", {"1.234,5"}, null, 1722}, // both separators need a format
        {"TO_NUMBER", {"abc"}, null, 1722},
        {"TO_NUMBER", {"12a"}, null, 1722},
        {"TO_NUMBER", {"1 2"}, null, 1722},
        {"TO_NUMBER", {","}, null, 1722},
        {"TO_NUMBER", {"-"}, null, 1722},
        {"TO_NUMBER", {"1e"}, null, 1722},
        {"TO_NUMBER", {"1,2,3"}, null, 1722},
        {"TO_NUMBER", {date(2024, 1, 1)}, null, 932},
        {"TO_NUMBER", {"1.234,56", "9G999D99"}, 1234.56},
        {"TO_NUMBER", {"1,234.56", "9,999.99"}, 1234.56},
        {"TO_NUMBER", {"-1.234", "FM9G999"}, -1234},
        {"TO_NUMBER", {"12-", "99MI"}, -12},
        {"TO_NUMBER", {"<12>", "99PR"}, -12},
        {"TO_NUMBER", {"1,234.5", "9G999D99", "NLS_NUMERIC_CHARACTERS='.,'"}, 1234.5},
        {"TO_NUMBER", {"12345", "999"}, null, 1722},
        {"TO_NUMBER", {"1,234", "9D99"}, null, 1722},
    });
    EXPECT_EQ(toNumber(Value("3,25"), brazil), Value(3.25));
    // the implicit conversion reads the session's decimal character only, as TO_NUMBER does
    EXPECT_THROW(toNumber(Value("12.5"), brazil), DatabaseError);
    // NULL stays NULL through this conversion, unlike in toText, which gives an empty string.
    EXPECT_EQ(toNumber(null, brazil), null);
    EXPECT_THROW(toNumber(Value("x"), brazil), DatabaseError);
}

// The case of a name follows the case of its format element: MONTH, Month and month give three
// spellings. Names are padded to the longest one in the chosen language, counted in characters, so
// the Spanish Septiembre needs no blanks.
TEST(Functions, DateFormats)
{
    // Every field but the hour has one digit, so missing zero-padding would show, and 13 tells the
    // 24-hour clock from the 12-hour one.
    Value friday = date(2024, 1, 5, 13, 7, 9);
    // Five past midnight is 12:05 a.m. on the 12-hour clock, not 00:05. The month's ç checks
    // padding and capitals beyond ASCII.
    Value march = date(2024, 3, 10, 0, 5, 0);
    // The week numbers differ by rule. WW counts sevens from 1 January, so the 8th opens week 2.
    // IW uses ISO weeks, so 3 January 2021 still belongs to week 53 while WW says 01. SSSSS is the
    // second of the day: 23:59:59 is 86399.
    check({
        {"TO_CHAR", {friday, "DD/MM/YYYY"}, "05/01/2024"},
        {"TO_CHAR", {friday, "DD/MM/YYYY HH24:MI:SS"}, "05/01/2024 13:07:09"},
        {"TO_CHAR", {friday, "dd/mm/rrrr"}, "05/01/2024"},
        {"TO_CHAR", {friday, "MM"}, "01"},
        {"TO_CHAR", {friday, "DD"}, "05"},
        {"TO_CHAR", {friday, "YYYY"}, "2024"},
        {"TO_CHAR", {friday, "YY"}, "24"},
        {"TO_CHAR", {friday, "RRRR"}, "2024"},
        {"TO_CHAR", {friday, "HH24:MI"}, "13:07"},
        {"TO_CHAR", {friday, "HH:MI:SS AM"}, "01:07:09 PM"},
        {"TO_CHAR", {march, "HH12:MI a.m."}, "12:05 a.m."},
        {"TO_CHAR", {friday, "YYYYMMDD"}, "20240105"},
        {"TO_CHAR", {friday, "DDMMYYYY"}, "05012024"},
        {"TO_CHAR", {friday, "D"}, "6"}, // Sunday is 1
        {"TO_CHAR", {date(2024, 1, 7), "D"}, "1"},
        {"TO_CHAR", {friday, "DY"}, "SEX"},
        {"TO_CHAR", {friday, "Dy"}, "Sex"},
        {"TO_CHAR", {friday, "DAY"}, "SEXTA-FEIRA  "}, // padded to Segunda-Feira
        {"TO_CHAR", {friday, "Day"}, "Sexta-Feira  "},
        {"TO_CHAR", {date(2024, 1, 6), "FMDay"}, "Sábado"},
        {"TO_CHAR", {friday, "MON"}, "JAN"},
        {"TO_CHAR", {friday, "Month"}, "Janeiro  "}, // padded to Fevereiro
        {"TO_CHAR", {friday, "MONTH"}, "JANEIRO  "},
        {"TO_CHAR", {friday, "month"}, "janeiro  "},
        {"TO_CHAR", {friday, "FMMonth"}, "Janeiro"},
        {"TO_CHAR", {march, "Month"}, "Março    "}, // padding counts characters
        {"TO_CHAR", {march, "FMMONTH"}, "MARÇO"},
        {"TO_CHAR", {friday, "FMDD/MM/YYYY"}, "5/1/2024"},
        {"TO_CHAR", {friday, "FMDD/FMMM/YYYY"}, "5/01/2024"}, // FM toggles
        {"TO_CHAR", {friday, "DD \"de\" FMMonth \"de\" YYYY"}, "05 de Janeiro de 2024"},
        {"TO_CHAR", {friday, "Q"}, "1"},
        {"TO_CHAR", {date(2024, 11, 5), "Q"}, "4"},
        {"TO_CHAR", {date(2024, 1, 8), "WW"}, "02"},
        {"TO_CHAR", {date(2021, 1, 3), "IW WW"}, "53 01"},
        {"TO_CHAR", {date(2024, 12, 31), "DDD"}, "366"},
        {"TO_CHAR", {date(2000, 1, 1), "J"}, "2451545"},
        {"TO_CHAR", {date(2024, 4, 1), "RM"}, "IV  "},
        {"TO_CHAR", {date(2024, 1, 1, 23, 59, 59), "SSSSS"}, "86399"},
        {"TO_CHAR", {date(987, 6, 1), "YYYY"}, "0987"},
        {"TO_CHAR", {"05/01/2024", "YYYY"}, "2024"}, // a text in the session's format
        {"TO_CHAR", {friday, "Month", "NLS_DATE_LANGUAGE=ENGLISH"}, "January  "},
        {"TO_CHAR", {friday, "FMDay, DD Mon", "nls_date_language = american"}, "Friday, 5 Jan"},
        {"TO_CHAR", {friday, "FMDay", "NLS_DATE_LANGUAGE=SPANISH"}, "Viernes"},
        {"TO_CHAR", {date(2024, 9, 1), "Month", "NLS_DATE_LANGUAGE=SPANISH"}, "Septiembre"},
        {"TO_CHAR", {friday, "FMMonth", "NLS_DATE_LANGUAGE = BRAZILIAN PORTUGUESE"}, "Janeiro"},
        {"TO_CHAR", {friday, "FMMonth", "NLS_DATE_LANGUAGE='Brazilian Portuguese'"}, "Janeiro"},
        {"TO_CHAR", {friday, "Month", "NLS_DATE_LANGUAGE=KLINGON"}, null, 12702},
        {"TO_CHAR", {friday, "DD/XX"}, null, 1821},
        {"TO_CHAR", {friday, "DD1"}, null, 1821},
    });
    EXPECT_EQ(toText(friday, brazil), "05/01/2024");
    // A copy is changed, since `brazil` is shared by the other tests. The call takes no format, so
    // both language and pattern must come from the settings.
    Nls english = brazil;
    english.dateLanguage = "ENGLISH";
    english.dateFormat = "DD-MON-RR";
    EXPECT_EQ(toText(friday, english), "05-JAN-24");
}

// A text may end before the time fields, which then are zero, but not before the month or year the
// format asks for: "05" alone is error 1840. Text left over after the format is error 1830.
TEST(Functions, ReadingDates)
{
    // The clock is fixed because it fills in the fields a format lacks: year and month come from
    // it and the day is the 1st. So "10:30" gives 1 June 2024 at 10:30.
    double now = daysFromCivil(2024, 6, 15, 10, 0, 0);
    // "2024 060" under YYYY DDD is 29 February, as January's 31 days and 29 more make 60. A month
    // that is no number is tried as a name, so "xx" fails as a bad month, 1843, while "aa" for the
    // day fails as not numeric, 1858. A date passed in goes through the session's text, which has
    // no time, so its 08:15 is lost.
    check(
        {
            {"TO_DATE", {"05/01/2024", "DD/MM/YYYY"}, date(2024, 1, 5)},
            {"TO_DATE", {"5/1/2024", "DD/MM/YYYY"}, date(2024, 1, 5)},
            {"TO_DATE", {"05-01-2024", "DD/MM/YYYY"}, date(2024, 1, 5)}, // any punctuation
            {"TO_DATE", {"05012024", "DD/MM/YYYY"}, date(2024, 1, 5)},   // or none
            {"TO_DATE", {"05012024", "DDMMYYYY"}, date(2024, 1, 5)},
            {"TO_DATE", {"20240105", "YYYYMMDD"}, date(2024, 1, 5)},
            {"TO_DATE", {20240105, "YYYYMMDD"}, date(2024, 1, 5)},
            {"TO_DATE", {"  05/01/2024  ", "DD/MM/YYYY"}, date(2024, 1, 5)},
            {"TO_DATE", {"31/12/2024 23:59:59", "DD/MM/YYYY HH24:MI:SS"}, date(2024, 12, 31, 23, 59, 59)},
            {"TO_DATE", {"31/12/2024", "DD/MM/YYYY HH24:MI:SS"}, date(2024, 12, 31)},
            {"TO_DATE", {"31/12/2024 10", "DD/MM/YYYY HH24:MI:SS"}, date(2024, 12, 31, 10)},
            {"TO_DATE", {"01/02/2024 02:30 PM", "DD/MM/YYYY HH:MI AM"}, date(2024, 2, 1, 14, 30)},
            {"TO_DATE", {"01/02/2024 12:10 am", "DD/MM/YYYY HH:MI AM"}, date(2024, 2, 1, 0, 10)},
            // Two-digit years: RR picks the century nearest to now (2024); YY takes this one.
            {"TO_DATE", {"05/01/24", "dd/mm/rrrr"}, date(2024, 1, 5)},
            {"TO_DATE", {"05/01/99", "dd/mm/rrrr"}, date(1999, 1, 5)},
            {"TO_DATE", {"05/01/1999", "dd/mm/rr"}, date(1999, 1, 5)},
            {"TO_DATE", {"05/01/49", "DD/MM/RR"}, date(2049, 1, 5)},
            {"TO_DATE", {"05/01/50", "DD/MM/RR"}, date(1950, 1, 5)},
            {"TO_DATE", {"05/01/99", "DD/MM/YY"}, date(2099, 1, 5)},
            {"TO_DATE", {"05/01/0099", "DD/MM/YYYY"}, date(99, 1, 5)},
            {"TO_DATE", {"05-JAN-2024", "DD-MON-YYYY", "NLS_DATE_LANGUAGE=ENGLISH"}, date(2024, 1, 5)},
            {"TO_DATE", {"05-january-2024", "DD-MON-YYYY", "NLS_DATE_LANGUAGE=ENGLISH"}, date(2024, 1, 5)},
            {"TO_DATE", {"10 de março de 2024", "DD \"de\" Month \"de\" YYYY"}, date(2024, 3, 10)},
            {"TO_DATE", {"10-MAR-2024", "DD-MM-YYYY"}, date(2024, 3, 10)}, // MM also reads names
            {"TO_DATE", {"Sexta-Feira, 05/01/2024", "Day, DD/MM/YYYY"}, date(2024, 1, 5)},
            {"TO_DATE", {"10:30", "HH24:MI"}, date(2024, 6, 1, 10, 30)}, // this month's first day
            {"TO_DATE", {"2024", "YYYY"}, date(2024, 6, 1)},
            {"TO_DATE", {"2451545", "J"}, date(2000, 1, 1)},
            {"TO_DATE", {"2024 060", "YYYY DDD"}, date(2024, 2, 29)},
            {"TO_DATE", {"05/01/2024"}, date(2024, 1, 5)}, // the session's format
            {"TO_DATE", {"05/01/2024 08:15:00"}, date(2024, 1, 5, 8, 15)},
            {"TO_DATE", {date(2024, 1, 5, 8, 15), "DD/MM/YYYY"}, date(2024, 1, 5)}, // through its text
            // Errors as the server raises them.
            {"TO_DATE", {"aa/01/2024", "DD/MM/YYYY"}, null, 1858},
            {"TO_DATE", {"05/xx/2024", "DD/MM/YYYY"}, null, 1843},
            {"TO_DATE", {"05/13/2024", "DD/MM/YYYY"}, null, 1843},
            {"TO_DATE", {"32/01/2024", "DD/MM/YYYY"}, null, 1847},
            {"TO_DATE", {"00/01/2024", "DD/MM/YYYY"}, null, 1847},
            {"TO_DATE", {"30/02/2024", "DD/MM/YYYY"}, null, 1839},
            {"TO_DATE", {"29/02/2023", "DD/MM/YYYY"}, null, 1839},
            {"TO_DATE", {"05/01/2024 10:00", "DD/MM/YYYY"}, null, 1830},
            {"TO_DATE", {"05", "DD/MM/YYYY"}, null, 1840},
            {"TO_DATE", {"05/01/0000", "DD/MM/YYYY"}, null, 1841},
            {"TO_DATE", {"05/01/2024 24:00", "DD/MM/YYYY HH24:MI"}, null, 1850},
            {"TO_DATE", {"05/01/2024 13:00", "DD/MM/YYYY HH:MI"}, null, 1849},
            {"TO_DATE", {"05/01/2024 10:60", "DD/MM/YYYY HH24:MI"}, null, 1851},
            {"TO_DATE", {"05/01/2024 10:00 XM", "DD/MM/YYYY HH:MI AM"}, null, 1855},
            {"TO_DATE", {"05/01/2024", "DD/MM/YYYY/MM"}, null, 1810},
            {"TO_DATE", {"1", "Q"}, null, 1820},
            {"TO_DATE", {"05 de xyz", "DD \"de\" Month"}, null, 1843},
            {"TO_DATE", {"05 do", "DD \"de\""}, null, 1861},
            {"TO_DATE", {"5/1/2024", "FXDD/MM/YYYY"}, null, 1862},
            {"TO_DATE", {"05/01/2024", "FXDD/MM/YYYY"}, date(2024, 1, 5)},
        },
        now);
    // The century of RR follows the clock: in 2060, 49 is 2149 and 50 is 2050.
    double later = daysFromCivil(2060, 1, 1);
    // With the clock in the second half of a century, years 00 to 49 belong to the next one, which
    // is the reverse of the 2024 rows, where 50 to 99 went to the previous one.
    check({{"TO_DATE", {"01/01/49", "DD/MM/RR"}, date(2149, 1, 1)},
           {"TO_DATE", {"01/01/50", "DD/MM/RR"}, date(2050, 1, 1)}},
          later);
}

// toDate serves wherever a date is needed and another type was given. It accepts a time after the
// date, whole or without seconds, although the session's format has none.
TEST(Functions, ImplicitDateConversion)
{
    EXPECT_EQ(toDate(Value("05/01/2024"), brazil), date(2024, 1, 5));
    EXPECT_EQ(toDate(Value("05/01/2024 10:20:30"), brazil), date(2024, 1, 5, 10, 20, 30));
    EXPECT_EQ(toDate(Value("05/01/2024 10:20"), brazil), date(2024, 1, 5, 10, 20));
    EXPECT_EQ(toDate(date(2024, 1, 5), brazil), date(2024, 1, 5));
    EXPECT_EQ(toDate(null, brazil), null);
    // Gives the server's error code, or 0 when the conversion went through, so a text wrongly
    // accepted shows up as 0 against the expected code.
    auto code = [](const Value& v) {
        try {
            toDate(v, brazil);
        } catch (const DatabaseError& e) {
            return e.code();
        }
        return 0;
    };
    // Read as DD/MM/YYYY, this text offers 20 as the day and 24 as the month, so the month is what
    // fails, before " extra" is reached.
    EXPECT_EQ(code(Value("2024-01-05 extra")), 1843);
    EXPECT_EQ(code(Value("05/01/2024 x")), 1830);
    EXPECT_EQ(code(Value(45000.5)), 932); // a number is not a date
    EXPECT_EQ(code(Value(std::int64_t(45000))), 932);
    // Date functions take texts in the session's format.
    check({{"ADD_MONTHS", {"31/01/2024", 1}, date(2024, 2, 29)}, {"LAST_DAY", {45000}, null, 932}});
}

// TRUNC goes back to the start of the unit, and ROUND goes on to the next start from the unit's
// midpoint. A text argument is tried as a number first: "16,5" gives 16, while "16/05/2024" is
// taken as a date.
TEST(Functions, TruncAndRoundOfDates)
{
    // The date is picked so that the week units give different days and the hour, minute and
    // second all lie past their midpoints.
    Value d = date(2024, 5, 16, 13, 47, 31); // a Thursday
    // W counts weeks from the 1st: Wednesdays 1, 8 and 15, hence the 15th. Months round by the day
    // number, not by the time elapsed: 15 May at 23:00 still goes back and the 16th goes on. Years
    // turn on 1 July. For IYYY, 2 January 2021 lies in ISO year 2020, which began on 30 December
    // 2019.
    check({
        {"TRUNC", {d}, date(2024, 5, 16)},
        {"TRUNC", {d, "DD"}, date(2024, 5, 16)},
        {"TRUNC", {d, "MM"}, date(2024, 5, 1)},
        {"TRUNC", {d, "mon"}, date(2024, 5, 1)},
        {"TRUNC", {d, "MONTH"}, date(2024, 5, 1)},
        {"TRUNC", {d, "YYYY"}, date(2024, 1, 1)},
        {"TRUNC", {d, "YEAR"}, date(2024, 1, 1)},
        {"TRUNC", {d, "Y"}, date(2024, 1, 1)},
        {"TRUNC", {d, "Q"}, date(2024, 4, 1)},
        {"TRUNC", {d, "HH"}, date(2024, 5, 16, 13)},
        {"TRUNC", {d, "HH24"}, date(2024, 5, 16, 13)},
        {"TRUNC", {d, "MI"}, date(2024, 5, 16, 13, 47)},
        {"TRUNC", {d, "D"}, date(2024, 5, 12)},  // Sunday
        {"TRUNC", {d, "IW"}, date(2024, 5, 13)}, // Monday
        {"TRUNC", {d, "WW"}, date(2024, 5, 13)}, // the weekday of 1 January (a Monday in 2024)
        {"TRUNC", {d, "W"}, date(2024, 5, 15)},  // the weekday of the 1st (a Wednesday)
        {"TRUNC", {d, "CC"}, date(2001, 1, 1)},
        {"TRUNC", {date(2021, 1, 2), "IYYY"}, date(2019, 12, 30)},
        {"TRUNC", {"16/05/2024"}, date(2024, 5, 16)}, // a text that is not a number
        {"TRUNC", {"16,5"}, 16},
        {"TRUNC", {d, "XX"}, null, 1821},
        {"ROUND", {d}, date(2024, 5, 17)},
        {"ROUND", {date(2024, 5, 16, 11, 59, 59)}, date(2024, 5, 16)},
        {"ROUND", {date(2024, 5, 16, 12)}, date(2024, 5, 17)},
        {"ROUND", {d, "MM"}, date(2024, 6, 1)},
        {"ROUND", {date(2024, 5, 15, 23), "MM"}, date(2024, 5, 1)},
        {"ROUND", {date(2024, 12, 16), "MM"}, date(2025, 1, 1)},
        {"ROUND", {d, "YYYY"}, date(2024, 1, 1)},
        {"ROUND", {date(2024, 7, 1), "YYYY"}, date(2025, 1, 1)},
        {"ROUND", {date(2024, 5, 15, 23), "Q"}, date(2024, 4, 1)},
        {"ROUND", {date(2024, 5, 16), "Q"}, date(2024, 7, 1)}, // the 16th of the quarter's second month
        {"ROUND", {date(2024, 2, 16), "Q"}, date(2024, 4, 1)},
        {"ROUND", {date(2024, 12, 1), "Q"}, date(2025, 1, 1)},
        {"ROUND", {d, "HH"}, date(2024, 5, 16, 14)},
        {"ROUND", {d, "MI"}, date(2024, 5, 16, 13, 48)},
        {"ROUND", {d, "D"}, date(2024, 5, 19)},
    });
}

// A day that the target month lacks becomes its last day, and a last day always maps to a last
// day. So 28 February 2023 plus 12 months is the 29th, while 28 February 2024, not a last day,
// stays a 28th. The time of day is kept.
TEST(Functions, AddMonthsKeepsTheLastDay)
{
    // MONTHS_BETWEEN is a whole number when both days have the same number or both end their
    // month, and then the time is ignored: noon on 1 January against 1 December gives exactly 1. A
    // result past the year 9999 is error 1841.
    check({
        {"ADD_MONTHS", {date(2024, 1, 31), 1}, date(2024, 2, 29)},
        {"ADD_MONTHS", {date(2023, 1, 31), 1}, date(2023, 2, 28)},
        {"ADD_MONTHS", {date(2024, 2, 29), 1}, date(2024, 3, 31)}, // a last day stays a last day
        {"ADD_MONTHS", {date(2024, 2, 28), 1}, date(2024, 3, 28)},
        {"ADD_MONTHS", {date(2023, 2, 28), 12}, date(2024, 2, 29)},
        {"ADD_MONTHS", {date(2024, 3, 31), -1}, date(2024, 2, 29)},
        {"ADD_MONTHS", {date(2024, 1, 15), -13}, date(2022, 12, 15)},
        {"ADD_MONTHS", {date(2024, 1, 15), 1.9}, date(2024, 2, 15)}, // months truncate
        {"ADD_MONTHS", {date(2024, 1, 15, 10, 30), 1}, date(2024, 2, 15, 10, 30)},
        {"ADD_MONTHS", {date(2024, 11, 30), 3}, date(2025, 2, 28)},
        {"ADD_MONTHS", {date(9999, 12, 1), 1}, null, 1841},
        {"LAST_DAY", {date(2024, 2, 10, 10)}, date(2024, 2, 29, 10)},
        {"LAST_DAY", {date(2100, 2, 1)}, date(2100, 2, 28)},
        {"LAST_DAY", {date(2000, 2, 1)}, date(2000, 2, 29)},
        {"MONTHS_BETWEEN", {date(2024, 3, 31), date(2024, 2, 29)}, 1}, // both last days
        {"MONTHS_BETWEEN", {date(2024, 2, 15), date(2024, 1, 15)}, 1},
        {"MONTHS_BETWEEN", {date(2024, 1, 15), date(2024, 2, 15)}, -1},
        {"MONTHS_BETWEEN", {date(2024, 2, 1), date(2024, 1, 1)}, 1},
        {"MONTHS_BETWEEN", {date(2024, 1, 1, 12), date(2023, 12, 1)}, 1},
        {"NEXT_DAY", {date(2024, 5, 16, 8), "SEXTA-FEIRA"}, date(2024, 5, 17, 8)},
        {"NEXT_DAY", {date(2024, 5, 16), "qui"}, date(2024, 5, 23)}, // never the same day
        {"NEXT_DAY", {date(2024, 5, 16), "Domingo"}, date(2024, 5, 19)},
        {"NEXT_DAY", {date(2024, 5, 16), "segunda"}, date(2024, 5, 20)}, // past the abbreviation
        {"NEXT_DAY", {date(2024, 5, 16), "Monday"}, null, 1846},
        {"ORA_EXTRACT", {"YEAR", date(2024, 5, 16, 13, 47, 31)}, 2024},
        {"ORA_EXTRACT", {"month", date(2024, 5, 16, 13, 47, 31)}, 5},
        {"ORA_EXTRACT", {"DAY", date(2024, 5, 16, 13, 47, 31)}, 16},
        {"ORA_EXTRACT", {"HOUR", date(2024, 5, 16, 13, 47, 31)}, 13},
        {"ORA_EXTRACT", {"MINUTE", date(2024, 5, 16, 13, 47, 31)}, 47},
        {"ORA_EXTRACT", {"SECOND", date(2024, 5, 16, 13, 47, 31)}, 31},
        {"ORA_EXTRACT", {"WEEK", date(2024, 5, 16)}, null, 30076},
    });
    // Days apart are counted in 31sts of a month, time of day included.
    EXPECT_NEAR(call("MONTHS_BETWEEN", {date(2024, 1, 16), date(2024, 1, 1)}).real(), 15.0 / 31, 1e-12);
    // March less January is 2 months, the 1st less the 31st is -30 days, and noon adds half a day:
    // 2 - 29.5 / 31, about 1.048. The fraction is not exact in binary, hence the tolerance.
    EXPECT_NEAR(call("MONTHS_BETWEEN", {date(2024, 3, 1, 12), date(2024, 1, 31)}).real(),
                2 + (-30 + 0.5) / 31, 1e-12);
}

// The arguments after the first are taken in pairs of search and result, and a last one without a
// partner is the default; without a default, no match gives NULL. NULL matches NULL here, unlike
// in SQL's =. The first search sets the type for comparing and the first result the type returned.
TEST(Functions, DecodeComparesAsTheFirstSearch)
{
    // The order of types matters: "01" against a search of 1 is compared as numbers and matches,
    // but 1 against "01" is compared as texts and does not. "P" against 0 has to become a number
    // first, and fails with 1722.
    check({
        {"DECODE", {1, 1, "a", 2, "b", "z"}, "a"},
        {"DECODE", {2, 1, "a", 2, "b", "z"}, "b"},
        {"DECODE", {3, 1, "a", 2, "b", "z"}, "z"},
        {"DECODE", {3, 1, "a", 2, "b"}, null},
        {"DECODE", {null, 1, "a", null, "n"}, "n"},
        {"DECODE", {1, null, "n", "other"}, "other"},
        {"DECODE", {"1", 1, "one"}, "one"}, // compared as numbers
        {"DECODE", {"01", 1, "one"}, "one"},
        {"DECODE", {1, "01", "x", "none"}, "none"}, // compared as texts: "1" is not "01"
        {"DECODE", {"P", 0, "x"}, null, 1722},
        {"DECODE", {"CO", "CO", "Cobrança", "CA", "Carteira", "?"}, "Cobrança"},
        {"DECODE", {2, 1, "a", 2, 5}, "5"}, // returned as the first result's type
        {"DECODE", {2, 1, 10, 2, "20"}, 20},
        {"DECODE", {0, 0, null, 7}, null},
        {"DECODE", {5, 0, null, 7}, 7},
        {"DECODE", {date(2024, 1, 5), "05/01/2024", "same"}, "same"},
        {"DECODE", {"05/01/2024", date(2024, 1, 5), "same"}, "same"},
    });
}

// The first argument sets the type and the others are converted to it: with "1" first, "9" beats
// "10" as text, and with 1 first, 10 wins. A text that can't be converted raises 1722. "ação"
// ranks above "acao", as the first byte of ç, 0xC3, is above that of c, 0x63.
TEST(Functions, GreatestAndLeastCompareAsTheFirstArgument)
{
    check({
        {"GREATEST", {1, "10", 9}, 10},
        {"GREATEST", {"1", 10, 9}, "9"}, // as texts
        {"LEAST", {3, 1.5, "2"}, 1.5},
        {"LEAST", {"b", "a", "c"}, "a"},
        {"GREATEST", {"ação", "acao"}, "ação"},
        {"GREATEST", {date(2024, 1, 5), "06/01/2024"}, date(2024, 1, 6)},
        {"LEAST", {date(2024, 1, 5), date(2023, 1, 5)}, date(2023, 1, 5)},
        {"GREATEST", {7}, 7},
        {"GREATEST", {1, "x"}, null, 1722},
    });
}

// NULL adds nothing to the text, and the result is NULL only where nothing was added. Numbers and
// dates are written by the session's settings, with a decimal comma and as DD/MM/YYYY.
TEST(Functions, ConcatenationWritesValuesAsText)
{
    check({
        {"ORA_CONCAT", {"a", null, 1.5, " ", date(2024, 1, 5)}, "a1,5 05/01/2024"},
        {"ORA_CONCAT", {"(", 7, ") x"}, "(7) x"},
        {"ORA_CONCAT", {null, null}, null},
        {"CONCAT", {"a", "b"}, "ab"},
        {"CONCAT", {null, 2}, "2"},
    });
}

// Checks the day count on which date Values rest: day 0 is 30 December 1899, and the time is the
// fraction of a day. Whole and half days are exact in a double, so these are compared for
// equality.
TEST(Functions, CalendarDayNumbers)
{
    EXPECT_EQ(daysFromCivil(1899, 12, 30), 0.0);
    EXPECT_EQ(daysFromCivil(1900, 1, 1), 2.0);
    EXPECT_EQ(daysFromCivil(2024, 1, 1), 45292.0);
    EXPECT_EQ(daysFromCivil(2024, 1, 1, 12), 45292.5);
    EXPECT_EQ(daysFromCivil(2024, 13, 1), daysFromCivil(2025, 1, 1)); // months carry over
    EXPECT_EQ(daysFromCivil(1, 1, 1), -693593.0);

    // Rounding down gives day -1, which is 29 December, and the remaining 0.75 of a day is 18
    // hours. Cutting towards zero would give the 30th and a negative time.
    CivilTime t = civilFromDays(-0.25); // before day 0 the fraction still counts forward
    EXPECT_EQ(t.year, 1899);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.hour, 18);

    // A value a hair below midnight is midnight of the next day, never 23:59:60.
    t = civilFromDays(45292.0 - 1e-10);
    // 1e-10 of a day is less than a hundredth of a millisecond, so rounding to milliseconds
    // reaches midnight and the carry has to move the day on to 1 January.
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.second, 0);
    // 59.9996 seconds round to 60.000, and the carry runs through minute, hour and day into the
    // next month, as 29 February is the last day. 59.9994 below rounds to 59.999 and must not
    // carry.
    t = civilFromDays(daysFromCivil(2024, 2, 29, 23, 59, 59.9996));
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    t = civilFromDays(daysFromCivil(2024, 2, 29, 23, 59, 59.9994));
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.second, 59);
    EXPECT_EQ(t.millisecond, 999);

    // Every day over the calendar's range, and every second of a day, comes back as it went in.
    for (int year = 1; year <= 9999; year += 7) {
        for (int month = 1; month <= 12; ++month) {
            // The day moves between 1 and 28, so it exists in every month: year 1, month 1 gives
            // day 3.
            int day = 1 + (year + month) % 28;
            CivilTime c = civilFromDays(daysFromCivil(year, month, day));
            // An ASSERT stops at the first mismatch, where an EXPECT could report thousands from
            // one fault.
            ASSERT_TRUE(c.year == year && c.month == month && c.day == day)
                << year << '-' << month << '-' << day;
        }
    }
    for (int s = 0; s < 86400; ++s) {
        // The second of the day is split into its fields: 3725 is 1 hour, 2 minutes and 5 seconds.
        // The fraction is seldom exact in binary, so it must round back to the same second with no
        // milliseconds left over.
        CivilTime c = civilFromDays(daysFromCivil(2031, 12, 31, s / 3600, s / 60 % 60, s % 60));
        ASSERT_TRUE(c.day == 31 && c.hour * 3600 + c.minute * 60 + c.second == s && c.millisecond == 0) << s;
    }
}

// Results are not looked at here. What counts is that any exception is a DatabaseError, since
// another type would leave the loop and fail the test.
TEST(Functions, EveryFunctionStaysWithinItsArguments)
{
    // Each function, called with every argument count its entry allows (up to a few), returns or
    // raises a server error; nothing else escapes.
    for (const BuiltinFunction& f : builtinFunctions()) {
        ASSERT_FALSE(f.name.empty());
        ASSERT_GE(f.minArgs, 0);
        // A negative maxArgs stands for no limit. Otherwise the range must not be inverted, or the
        // loop below would never call the function.
        ASSERT_TRUE(f.maxArgs < 0 || f.maxArgs >= f.minArgs) << f.name;
        // Functions without a limit are tried with up to four arguments beyond their minimum.
        int most = f.maxArgs < 0 ? f.minArgs + 4 : f.maxArgs;
        // One value fills all the places at once: a text that reads as a number, a number, NULL
        // and a date, so that functions also meet types they do not expect.
        for (const Value& fillValue : {Value("1"), Value(2), null, date(2024, 1, 1)}) {
            for (int n = f.minArgs; n <= most; ++n) {
                std::vector<Value> args(std::size_t(n), fillValue);
                FunctionContext ctx{brazil, 45292.0};
                try {
                    f.fn(args, ctx);
                } catch (const DatabaseError&) {
                }
            }
        }
    }
}

} // namespace dbserver
