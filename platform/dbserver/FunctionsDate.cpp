// Dates: the calendar over day numbers, date format models for TO_CHAR and TO_DATE, month and day
// names per language, and the date functions.

#include "platform/dbserver/FunctionsInternal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <ctime>
#include <vector>

namespace dbserver {

// ---- calendar (proleptic Gregorian, day 0 = 1899-12-30) ----

namespace {

constexpr std::int64_t unixEpochDay = 25569; // 1970-01-01
constexpr std::int64_t julianOfDayZero = 2415019;
constexpr double msPerDay = 86400000.0;

std::int64_t dayNumber(std::int64_t y, int m, int d)
{
    y -= m <= 2;
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + unixEpochDay;
}

void civilDate(std::int64_t day, int& year, int& month, int& dayOfMonth)
{
    std::int64_t z = day - unixEpochDay + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    dayOfMonth = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

bool leapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int lastDayOf(int y, int m)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

// Milliseconds since day 0, rounded, so that a value a hair below midnight is midnight.
std::int64_t totalMs(double days)
{
    days = std::clamp(days, -1.0e8, 1.0e8);
    return std::llround(days * msPerDay);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

double daysFromCivil(int year, int month, int day, int hour, int minute, double second)
{
    std::int64_t y = year + floorDiv(month - 1, 12);
    int m = int((month - 1) - floorDiv(month - 1, 12) * 12) + 1;
    double d = double(dayNumber(y, m, 1) + day - 1);
    return d + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

CivilTime civilFromDays(double days)
{
    std::int64_t ms = totalMs(days);
    std::int64_t day = floorDiv(ms, std::int64_t(msPerDay));
    std::int64_t rest = ms - day * std::int64_t(msPerDay);
    CivilTime t{};
    civilDate(day, t.year, t.month, t.day);
    t.hour = int(rest / 3600000);
    t.minute = int(rest / 60000 % 60);
    t.second = int(rest / 1000 % 60);
    t.millisecond = int(rest % 1000);
    return t;
}

namespace fn {

namespace {

// A date split for the functions: the calendar day and the milliseconds into it.
struct Split
{
    std::int64_t day;
    std::int64_t ms;
    int year, month, dayOfMonth;
};

Split split(double days)
{
    Split s;
    std::int64_t total = totalMs(days);
    s.day = floorDiv(total, std::int64_t(msPerDay));
    s.ms = total - s.day * std::int64_t(msPerDay);
    civilDate(s.day, s.year, s.month, s.dayOfMonth);
    return s;
}

double joinDays(std::int64_t day, std::int64_t ms)
{
    return double(day) + double(ms) / msPerDay;
}

// Sunday = 1, as the ERP's territory numbers the days of the week.
int weekday(std::int64_t day)
{
    return int(((day + 6) % 7 + 7) % 7) + 1;
}
int isoWeekday(std::int64_t day)
{
    return (weekday(day) + 5) % 7 + 1;
}

std::int64_t isoYearStart(int year)
{
    std::int64_t jan4 = dayNumber(year, 1, 4);
    return jan4 - isoWeekday(jan4) + 1;
}

void isoWeek(std::int64_t day, int year, int& isoYear, int& week)
{
    isoYear = year;
    if (day < isoYearStart(year)) {
        isoYear = year - 1;
    } else if (day >= isoYearStart(year + 1)) {
        isoYear = year + 1;
    }
    week = int((day - isoYearStart(isoYear)) / 7) + 1;
}

DatabaseError yearOutOfRange()
{
    return DatabaseError(1841, "(full) year must be between -4713 and +9999, and not be 0");
}

} // namespace

double localNow()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return daysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// ---- languages ----

struct DateLanguage
{
    std::array<std::string, 12> months, monthAbbr;
    std::array<std::string, 7> days, dayAbbr; // Sunday first
    std::array<std::string, 12> monthsUpper, monthAbbrUpper;
    std::array<std::string, 7> daysUpper, dayAbbrUpper;
    std::size_t monthWidth = 0, dayWidth = 0; // the widest name, in characters
};

namespace {

DateLanguage makeLanguage(std::array<const char*, 12> months, std::array<const char*, 12> monthAbbr,
                          std::array<const char*, 7> days, std::array<const char*, 7> dayAbbr)
{
    DateLanguage l;
    for (int i = 0; i < 12; ++i) {
        l.months[i] = months[i];
        l.monthAbbr[i] = monthAbbr[i];
        l.monthsUpper[i] = upperText(months[i]);
        l.monthAbbrUpper[i] = upperText(monthAbbr[i]);
        l.monthWidth = std::max(l.monthWidth, charCount(months[i]));
    }
    for (int i = 0; i < 7; ++i) {
        l.days[i] = days[i];
        l.dayAbbr[i] = dayAbbr[i];
        l.daysUpper[i] = upperText(days[i]);
        l.dayAbbrUpper[i] = upperText(dayAbbr[i]);
        l.dayWidth = std::max(l.dayWidth, charCount(days[i]));
    }
    return l;
}

// Names as the server spells them with the format element in initial capitals ('Month', 'Day').
const DateLanguage& english()
{
    static const DateLanguage l =
        makeLanguage({"January", "February", "March", "April", "May", "June", "July", "August", "September",
                      "October", "November", "December"},
                     {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
                     {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
                     {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"});
    return l;
}

const DateLanguage& portuguese()
{
    static const DateLanguage l = makeLanguage(
        {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro", "Outubro",
         "Novembro", "Dezembro"},
        {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"},
        {"Domingo", "Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira", "Sexta-Feira", "Sábado"},
        {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"});
    return l;
}

const DateLanguage& spanish()
{
    static const DateLanguage l =
        makeLanguage({"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
                      "Octubre", "Noviembre", "Diciembre"},
                     {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"},
                     {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"},
                     {"Dom", "Lun", "Mar", "Mié", "Jue", "Vie", "Sáb"});
    return l;
}

} // namespace

const DateLanguage& dateLanguage(std::string_view name)
{
    if (name == "PORTUGUESE") return portuguese();
    if (name == "ENGLISH") return english();
    // Any case, blanks around and between the words, optionally quoted.
    std::string n;
    bool space = false;
    for (char c : name) {
        if (c == '\'' || c == '"') continue;
        if (c == ' ' || c == '\t') {
            space = !n.empty();
            continue;
        }
        if (space) n += ' ';
        space = false;
        n += c >= 'a' && c <= 'z' ? char(c - 32) : c;
    }
    if (n == "PORTUGUESE" || n == "BRAZILIAN PORTUGUESE" || n == "PTB" || n == "PT") return portuguese();
    if (n == "ENGLISH" || n == "AMERICAN" || n == "US" || n == "GB") return english();
    if (n == "SPANISH" || n == "LATIN AMERICAN SPANISH" || n == "MEXICAN SPANISH" || n == "E" || n == "ESA" ||
        n == "ESM")
        return spanish();
    throw DatabaseError(12702, "invalid NLS parameter string used in SQL function");
}

// ---- date format models ----

namespace {

enum class El : std::uint8_t
{
    Literal,
    Year4,
    Year3,
    Year2,
    Year1,
    RoundYear4,
    RoundYear2,
    Century,
    Quarter,
    Month,
    MonthAbbr,
    MonthName,
    RomanMonth,
    WeekOfYear,
    IsoWeek,
    WeekOfMonth,
    DayOfYear,
    Day,
    DayOfWeek,
    DayName,
    DayAbbr,
    Julian,
    Hour12,
    Hour24,
    Minute,
    Second,
    SecondOfDay,
    Meridian,
    MeridianDots,
    Era,
    EraDots,
    FillMode,
    Exact
};

enum class Case : std::uint8_t
{
    Upper,
    Initial,
    Lower
};

struct Element
{
    El kind;
    Case casing = Case::Upper;
    std::string literal;
};

struct ElementName
{
    std::string_view text;
    El kind;
};

// Longest first, so that DDD wins over DD and MONTH over MON.
constexpr ElementName elementNames[] = {
    {"SSSSS", El::SecondOfDay},
    {"HH24", El::Hour24},
    {"HH12", El::Hour12},
    {"YYYY", El::Year4},
    {"RRRR", El::RoundYear4},
    {"MONTH", El::MonthName},
    {"A.M.", El::MeridianDots},
    {"P.M.", El::MeridianDots},
    {"A.D.", El::EraDots},
    {"B.C.", El::EraDots},
    {"DDD", El::DayOfYear},
    {"DAY", El::DayName},
    {"YYY", El::Year3},
    {"MON", El::MonthAbbr},
    {"HH", El::Hour12},
    {"MI", El::Minute},
    {"SS", El::Second},
    {"MM", El::Month},
    {"DD", El::Day},
    {"DY", El::DayAbbr},
    {"YY", El::Year2},
    {"RR", El::RoundYear2},
    {"AM", El::Meridian},
    {"PM", El::Meridian},
    {"AD", El::Era},
    {"BC", El::Era},
    {"WW", El::WeekOfYear},
    {"IW", El::IsoWeek},
    {"RM", El::RomanMonth},
    {"CC", El::Century},
    {"FM", El::FillMode},
    {"FX", El::Exact},
    {"Q", El::Quarter},
    {"W", El::WeekOfMonth},
    {"D", El::DayOfWeek},
    {"J", El::Julian},
    {"Y", El::Year1},
};

DatabaseError formatNotRecognized()
{
    return DatabaseError(1821, "date format not recognized");
}

bool asciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool asciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
char asciiUpperChar(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

// The case of a name element follows its first two letters: 'MONTH', 'Month', 'month'.
Case casingOf(std::string_view written)
{
    char first = 0, second = 0;
    for (char c : written) {
        if (!asciiLetter(c)) continue;
        if (!first) {
            first = c;
        } else {
            second = c;
            break;
        }
    }
    if (first >= 'a' && first <= 'z') return Case::Lower;
    if (second >= 'a' && second <= 'z') return Case::Initial;
    return Case::Upper;
}

std::vector<Element> parseDateFormat(std::string_view f)
{
    std::vector<Element> out;
    auto literal = [&](std::string_view text) {
        if (!out.empty() && out.back().kind == El::Literal) {
            out.back().literal.append(text);
        } else {
            out.push_back({El::Literal, Case::Upper, std::string(text)});
        }
    };
    std::size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        if (c == '"') {
            std::size_t e = f.find('"', i + 1);
            if (e == std::string_view::npos) throw formatNotRecognized();
            // A quoted text stands alone so that TO_DATE matches it as a whole.
            out.push_back({El::Literal, Case::Upper, std::string(f.substr(i + 1, e - i - 1))});
            out.push_back({El::Literal, Case::Upper, {}});
            i = e + 1;
            continue;
        }
        if (asciiDigit(c)) throw formatNotRecognized();
        if (!asciiLetter(c)) {
            std::size_t len = charLength(f, i);
            literal(f.substr(i, len));
            i += len;
            continue;
        }
        const ElementName* match = nullptr;
        for (const ElementName& e : elementNames) {
            if (i + e.text.size() > f.size()) continue;
            bool same = true;
            for (std::size_t k = 0; k < e.text.size() && same; ++k)
                same = asciiUpperChar(f[i + k]) == e.text[k];
            if (same) {
                match = &e;
                break;
            }
        }
        if (!match) throw formatNotRecognized();
        out.push_back({match->kind, casingOf(f.substr(i, match->text.size())), {}});
        i += match->text.size();
    }
    std::erase_if(out, [](const Element& e) { return e.kind == El::Literal && e.literal.empty(); });
    return out;
}

const std::vector<Element>& cachedDateFormat(std::string_view f)
{
    struct Entry
    {
        std::string key;
        std::vector<Element> elements;
        bool used = false;
    };
    thread_local std::array<Entry, 8> cache;
    thread_local std::size_t next = 0;
    for (Entry& e : cache)
        if (e.used && e.key == f) return e.elements;
    std::vector<Element> parsed = parseDateFormat(f);
    Entry& e = cache[next];
    next = (next + 1) % cache.size();
    e.key.assign(f);
    e.elements = std::move(parsed);
    e.used = true;
    return e.elements;
}

constexpr std::string_view romanMonths[12] = {"I",   "II",   "III", "IV", "V",  "VI",
                                              "VII", "VIII", "IX",  "X",  "XI", "XII"};

void appendNumber(std::string& out, std::int64_t v, int width, bool fill)
{
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (v < 0) out += '-';
    if (fill && int(digits.size()) < width) out.append(std::size_t(width) - digits.size(), '0');
    out += digits;
}

void appendName(std::string& out, const std::string& initial, const std::string& upper, Case casing,
                std::size_t padTo)
{
    switch (casing) {
    case Case::Upper:
        out += upper;
        break;
    case Case::Initial:
        out += initial;
        break;
    case Case::Lower:
        out += lowerText(initial);
        break;
    }
    std::size_t n = charCount(initial);
    if (n < padTo) out.append(padTo - n, ' ');
}

} // namespace

std::string formatDate(double days, std::string_view format, const DateLanguage& lang)
{
    const std::vector<Element>& elements = cachedDateFormat(format);
    Split s = split(days);
    int hour = int(s.ms / 3600000), minute = int(s.ms / 60000 % 60), second = int(s.ms / 1000 % 60);
    int dayOfYear = int(s.day - dayNumber(s.year, 1, 1)) + 1;
    bool fill = true;
    std::string out;
    out.reserve(format.size() + 8);
    for (const Element& e : elements) {
        switch (e.kind) {
        case El::Literal:
            out += e.literal;
            break;
        case El::FillMode:
            fill = !fill;
            break;
        case El::Exact:
            break;
        case El::Year4:
        case El::RoundYear4:
            appendNumber(out, s.year, 4, fill);
            break;
        case El::Year3:
            appendNumber(out, s.year % 1000, 3, fill);
            break;
        case El::Year2:
        case El::RoundYear2:
            appendNumber(out, s.year % 100, 2, fill);
            break;
        case El::Year1:
            appendNumber(out, s.year % 10, 1, fill);
            break;
        case El::Century:
            appendNumber(out, (s.year + 99) / 100, 2, fill);
            break;
        case El::Quarter:
            appendNumber(out, (s.month - 1) / 3 + 1, 1, fill);
            break;
        case El::Month:
            appendNumber(out, s.month, 2, fill);
            break;
        case El::MonthAbbr:
            appendName(out, lang.monthAbbr[s.month - 1], lang.monthAbbrUpper[s.month - 1], e.casing, 0);
            break;
        case El::MonthName:
            appendName(out, lang.months[s.month - 1], lang.monthsUpper[s.month - 1], e.casing,
                       fill ? lang.monthWidth : 0);
            break;
        case El::RomanMonth: {
            std::string r(romanMonths[s.month - 1]);
            appendName(out, r, r, e.casing == Case::Lower ? Case::Lower : Case::Upper, fill ? 4 : 0);
            break;
        }
        case El::WeekOfYear:
            appendNumber(out, (dayOfYear - 1) / 7 + 1, 2, fill);
            break;
        case El::IsoWeek: {
            int isoYear, week;
            isoWeek(s.day, s.year, isoYear, week);
            appendNumber(out, week, 2, fill);
            break;
        }
        case El::WeekOfMonth:
            appendNumber(out, (s.dayOfMonth - 1) / 7 + 1, 1, fill);
            break;
        case El::DayOfYear:
            appendNumber(out, dayOfYear, 3, fill);
            break;
        case El::Day:
            appendNumber(out, s.dayOfMonth, 2, fill);
            break;
        case El::DayOfWeek:
            appendNumber(out, weekday(s.day), 1, fill);
            break;
        case El::DayName: {
            int w = weekday(s.day) - 1;
            appendName(out, lang.days[w], lang.daysUpper[w], e.casing, fill ? lang.dayWidth : 0);
            break;
        }
        case El::DayAbbr: {
            int w = weekday(s.day) - 1;
            appendName(out, lang.dayAbbr[w], lang.dayAbbrUpper[w], e.casing, 0);
            break;
        }
        case El::Julian:
            appendNumber(out, s.day + julianOfDayZero, 7, fill);
            break;
        case El::Hour12:
            appendNumber(out, hour % 12 == 0 ? 12 : hour % 12, 2, fill);
            break;
        case El::Hour24:
            appendNumber(out, hour, 2, fill);
            break;
        case El::Minute:
            appendNumber(out, minute, 2, fill);
            break;
        case El::Second:
            appendNumber(out, second, 2, fill);
            break;
        case El::SecondOfDay:
            appendNumber(out, s.ms / 1000, 5, fill);
            break;
        case El::Meridian:
        case El::MeridianDots: {
            std::string m =
                e.kind == El::Meridian ? (hour < 12 ? "AM" : "PM") : (hour < 12 ? "A.M." : "P.M.");
            out += e.casing == Case::Lower ? lowerText(m) : m;
            break;
        }
        case El::Era:
        case El::EraDots: {
            std::string m = e.kind == El::Era ? (s.year > 0 ? "AD" : "BC") : (s.year > 0 ? "A.D." : "B.C.");
            out += e.casing == Case::Lower ? lowerText(m) : m;
            break;
        }
        }
    }
    return out;
}

// ---- reading dates ----

namespace {

bool dateDetermining(El k)
{
    switch (k) {
    case El::Year4:
    case El::Year3:
    case El::Year2:
    case El::Year1:
    case El::RoundYear4:
    case El::RoundYear2:
    case El::Month:
    case El::MonthAbbr:
    case El::MonthName:
    case El::RomanMonth:
    case El::DayOfYear:
    case El::Day:
    case El::Julian:
        return true;
    default:
        return false;
    }
}

bool alnumAt(std::string_view s, std::size_t i)
{
    std::size_t len;
    char32_t c = decodeChar(s, i, len);
    return isWordChar(c);
}

// The longest of the names (capitals) that s[i...] starts with, ignoring case; advances i past it.
template <std::size_t N>
int matchName(std::string_view s, std::size_t& i, const std::array<std::string, N>& upperNames, int best = -1,
              std::size_t bestLen = 0)
{
    std::size_t bestEnd = i;
    for (std::size_t k = 0; k < N; ++k) {
        const std::string& name = upperNames[k];
        if (name.size() <= bestLen) continue;
        std::size_t p = i, q = 0;
        bool same = true;
        while (q < name.size() && same) {
            if (p >= s.size()) {
                same = false;
                break;
            }
            std::size_t lp, lq;
            char32_t a = decodeChar(s, p, lp), b = decodeChar(name, q, lq);
            same = upperOf(a) == b;
            p += lp;
            q += lq;
        }
        if (same) {
            best = int(k);
            bestLen = name.size();
            bestEnd = p;
        }
    }
    i = bestEnd;
    return best;
}

// A month or day name: the full name and the abbreviation match each other's element unless the
// format is exact; the longest match wins ("Mar" against "Março").
template <std::size_t N>
int matchEitherName(std::string_view s, std::size_t& i, const std::array<std::string, N>& first,
                    const std::array<std::string, N>& second, bool exact)
{
    std::size_t p = i;
    int m = matchName(s, p, first);
    if (!exact) {
        std::size_t q = i;
        int m2 = matchName(s, q, second);
        if (m2 >= 0 && q > p) {
            m = m2;
            p = q;
        }
    }
    i = p;
    return m;
}

// A field given twice, or an element that TO_DATE cannot read, is an error of the format itself.
void checkInputFormat(const std::vector<Element>& elements)
{
    unsigned seen = 0;
    for (const Element& e : elements) {
        unsigned bit;
        switch (e.kind) {
        case El::Year4:
        case El::Year3:
        case El::Year2:
        case El::Year1:
        case El::RoundYear4:
        case El::RoundYear2:
            bit = 1u << 0;
            break;
        case El::Month:
        case El::MonthAbbr:
        case El::MonthName:
        case El::RomanMonth:
            bit = 1u << 1;
            break;
        case El::Day:
            bit = 1u << 2;
            break;
        case El::DayOfYear:
            bit = 1u << 3;
            break;
        case El::Julian:
            bit = 1u << 4;
            break;
        case El::Hour12:
        case El::Hour24:
            bit = 1u << 5;
            break;
        case El::Minute:
            bit = 1u << 6;
            break;
        case El::Second:
            bit = 1u << 7;
            break;
        case El::SecondOfDay:
            bit = 1u << 8;
            break;
        case El::Meridian:
        case El::MeridianDots:
            bit = 1u << 9;
            break;
        case El::DayName:
        case El::DayAbbr:
        case El::DayOfWeek:
            bit = 1u << 10;
            break;
        case El::Era:
        case El::EraDots:
            bit = 1u << 11;
            break;
        case El::Century:
        case El::Quarter:
        case El::WeekOfYear:
        case El::IsoWeek:
        case El::WeekOfMonth:
            throw DatabaseError(1820, "format code cannot appear in date input format");
        default:
            continue;
        }
        if (seen & bit) throw DatabaseError(1810, "format code appears twice");
        seen |= bit;
    }
}

struct Fields
{
    int year = -1, month = -1, day = -1;
    int hour24 = -1, hour12 = -1, minute = -1, second = -1, secondOfDay = -1, dayOfYear = -1;
    std::int64_t julian = -1;
    int meridian = -1; // 0 AM, 1 PM
};

// Reads a text against a parsed date format: one step per element, then the fields become a day.
class DateReader
{
public:
    DateReader(std::string_view text, const DateLanguage& lang, double now)
        : text_(text), lang_(lang), now_(now)
    {
        n_ = text.size();
        skipBlanks();
    }

    double read(const std::vector<Element>& elements)
    {
        checkInputFormat(elements);
        for (std::size_t k = 0; k < elements.size(); ++k) {
            const Element& e = elements[k];
            if (e.kind == El::FillMode) {
                fill_ = !fill_;
            } else if (e.kind == El::Exact) {
                exact_ = true;
            } else if (e.kind == El::Literal) {
                literal(e);
            } else if (i_ >= n_) {
                requireNoMoreDateElements(elements, k);
                break;
            } else {
                element(e);
            }
        }
        skipBlanks();
        if (i_ < n_)
            throw DatabaseError(1830, "date format picture ends before converting entire input string");
        return joinDays(day(), secondOfDay() * std::int64_t(1000));
    }

private:
    void skipBlanks()
    {
        while (i_ < n_ && (text_[i_] == ' ' || text_[i_] == '\t'))
            ++i_;
    }

    double clock()
    {
        if (std::isnan(now_)) now_ = localNow();
        return now_;
    }

    int currentYear()
    {
        if (nowYear_ < 0) nowYear_ = civilFromDays(clock()).year;
        return nowYear_;
    }

    std::int64_t readNumber(int width)
    {
        std::int64_t v = 0;
        digits_ = 0;
        while (i_ < n_ && digits_ < width && asciiDigit(text_[i_])) {
            v = v * 10 + (text_[i_++] - '0');
            ++digits_;
        }
        if (digits_ == 0)
            throw DatabaseError(1858, "a non-numeric character was found where a numeric was expected");
        if (exact_ && !fill_ && digits_ != width)
            throw DatabaseError(1862, "the numeric value does not match the length of the format item");
        return v;
    }

    // A number of `width` digits at most within [low, high], else the server's error for the field.
    int readField(int width, int low, int high, int code, const char* message)
    {
        std::int64_t v = readNumber(width);
        if (v < low || v > high) throw DatabaseError(code, message);
        return int(v);
    }

    void literal(const Element& e)
    {
        if (i_ >= n_) return;
        bool words = false;
        for (std::size_t p = 0; p < e.literal.size(); p += charLength(e.literal, p))
            words |= alnumAt(e.literal, p);
        if (words || exact_) {
            std::string_view lit = e.literal;
            std::string got = upperText(text_.substr(i_, std::min(n_ - i_, lit.size())));
            if (got != upperText(lit)) throw DatabaseError(1861, "literal does not match format string");
            i_ += lit.size();
        } else {
            // Any punctuation matches any punctuation, and it may be left out.
            while (i_ < n_ && !alnumAt(text_, i_))
                i_ += charLength(text_, i_);
        }
    }

    static void requireNoMoreDateElements(const std::vector<Element>& elements, std::size_t from)
    {
        for (std::size_t r = from; r < elements.size(); ++r)
            if (dateDetermining(elements[r].kind))
                throw DatabaseError(1840, "input value not long enough for date format");
    }

    void element(const Element& e)
    {
        switch (e.kind) {
        case El::Year4:
        case El::RoundYear4:
        case El::Year2:
        case El::RoundYear2:
            year(e.kind);
            break;
        case El::Year3:
        case El::Year1:
            shortYear(e.kind == El::Year3 ? 3 : 1);
            break;
        case El::Month:
            month();
            break;
        case El::MonthAbbr:
        case El::MonthName:
            monthName(e.kind == El::MonthName);
            break;
        case El::RomanMonth:
            romanMonth();
            break;
        case El::Day:
            f_.day = readField(2, 1, 31, 1847, "day of month must be between 1 and last day of month");
            break;
        case El::DayOfYear:
            f_.dayOfYear =
                readField(3, 1, 366, 1848, "day of year must be between 1 and 365 (366 for leap year)");
            break;
        case El::DayOfWeek:
            readField(1, 1, 7, 1846, "not a valid day of the week");
            break;
        case El::DayName:
        case El::DayAbbr:
            dayName(e.kind == El::DayName);
            break;
        case El::Julian:
            f_.julian = readField(7, 1, 5373484, 1854, "julian date must be between 1 and 5373484");
            break;
        case El::Hour12:
            f_.hour12 = readField(2, 1, 12, 1849, "hour must be between 1 and 12");
            break;
        case El::Hour24:
            f_.hour24 = readField(2, 0, 23, 1850, "hour must be between 0 and 23");
            break;
        case El::Minute:
            f_.minute = readField(2, 0, 59, 1851, "minutes must be between 0 and 59");
            break;
        case El::Second:
            f_.second = readField(2, 0, 59, 1852, "seconds must be between 0 and 59");
            break;
        case El::SecondOfDay:
            f_.secondOfDay = readField(5, 0, 86399, 1853, "seconds in day must be between 0 and 86399");
            break;
        case El::Meridian:
        case El::MeridianDots:
            f_.meridian = marker(true) % 2;
            break;
        case El::Era:
        case El::EraDots:
            // dates before the Christian era are outside our calendar
            if (marker(false) % 2 == 1) throw yearOutOfRange();
            break;
        default:
            break;
        }
    }

    void year(El kind)
    {
        bool two = kind == El::Year2 || kind == El::RoundYear2;
        bool round = kind == El::RoundYear2 || kind == El::RoundYear4;
        // a minus sign of its own before the year ("01/01/-4713") is a year before the era, outside
        // our calendar, never a separator
        if (i_ < n_ && asciiDigit(text_[i_]) && i_ > 0 && text_[i_ - 1] == '-' &&
            (i_ < 2 || (static_cast<unsigned char>(text_[i_ - 2]) < 0x80 &&
                        !std::isalnum(static_cast<unsigned char>(text_[i_ - 2])))))
            throw yearOutOfRange();
        std::int64_t y = readNumber(exact_ && two ? 2 : 4);
        if (digits_ <= 2 && round) {
            int cur = currentYear(), century = cur / 100 * 100, last = cur % 100;
            if (y < 50) {
                y += last < 50 ? century : century + 100;
            } else {
                y += last < 50 ? century - 100 : century;
            }
        } else if (digits_ <= 2 && kind == El::Year2) {
            y += currentYear() / 100 * 100;
        }
        if (y == 0) throw yearOutOfRange();
        f_.year = int(y);
    }

    void shortYear(int width)
    {
        std::int64_t y = readNumber(width);
        int scale = width == 3 ? 1000 : 10;
        y += currentYear() / scale * scale;
        if (y == 0) throw yearOutOfRange();
        f_.year = int(y);
    }

    void month()
    {
        if (!asciiDigit(text_[i_]) && !exact_) {
            int m = matchEitherName(text_, i_, lang_.monthsUpper, lang_.monthAbbrUpper, false);
            if (m < 0) throw DatabaseError(1843, "not a valid month");
            f_.month = m + 1;
        } else {
            f_.month = readField(2, 1, 12, 1843, "not a valid month");
        }
    }

    void monthName(bool full)
    {
        int m = matchEitherName(text_, i_, full ? lang_.monthsUpper : lang_.monthAbbrUpper,
                                full ? lang_.monthAbbrUpper : lang_.monthsUpper, exact_);
        if (m < 0) throw DatabaseError(1843, "not a valid month");
        f_.month = m + 1;
    }

    void romanMonth()
    {
        int m = -1;
        std::size_t len = 0;
        for (int r = 0; r < 12; ++r) {
            std::string_view rn = romanMonths[r];
            if (rn.size() <= len || i_ + rn.size() > n_) continue;
            if (upperText(text_.substr(i_, rn.size())) == rn) {
                m = r;
                len = rn.size();
            }
        }
        if (m < 0) throw DatabaseError(1843, "not a valid month");
        i_ += len;
        f_.month = m + 1;
    }

    void dayName(bool full)
    {
        int d = matchEitherName(text_, i_, full ? lang_.daysUpper : lang_.dayAbbrUpper,
                                full ? lang_.dayAbbrUpper : lang_.daysUpper, exact_);
        if (d < 0) throw DatabaseError(1846, "not a valid day of the week");
    }

    // AM/PM (meridian) or AD/BC: the index of the word read, even for the first of each pair.
    int marker(bool meridian)
    {
        static constexpr std::string_view meridians[] = {"A.M.", "P.M.", "AM", "PM"};
        static constexpr std::string_view eras[] = {"A.D.", "B.C.", "AD", "BC"};
        const std::string_view* words = meridian ? meridians : eras;
        for (int w = 0; w < 4; ++w)
            if (i_ + words[w].size() <= n_ && upperText(text_.substr(i_, words[w].size())) == words[w]) {
                i_ += words[w].size();
                return w;
            }
        if (meridian) throw DatabaseError(1855, "AM/A.M. or PM/P.M. required");
        throw DatabaseError(1856, "BC/B.C. or AD/A.D. required");
    }

    std::int64_t day()
    {
        if (f_.julian >= 0) return f_.julian - julianOfDayZero;
        int year = f_.year >= 0 ? f_.year : currentYear();
        if (f_.dayOfYear >= 0) {
            if (f_.dayOfYear > (leapYear(year) ? 366 : 365))
                throw DatabaseError(1848, "day of year must be between 1 and 365 (366 for leap year)");
            return dayNumber(year, 1, 1) + f_.dayOfYear - 1;
        }
        int month = f_.month >= 0 ? f_.month : civilFromDays(clock()).month;
        int d = f_.day >= 0 ? f_.day : 1;
        if (d > lastDayOf(year, month)) throw DatabaseError(1839, "date not valid for month specified");
        return dayNumber(year, month, d);
    }

    std::int64_t secondOfDay() const
    {
        int hour = 0, minute = std::max(f_.minute, 0), second = std::max(f_.second, 0);
        if (f_.hour24 >= 0) {
            if (f_.meridian >= 0) throw DatabaseError(1818, "'HH24' precludes use of meridian indicator");
            hour = f_.hour24;
        } else if (f_.hour12 >= 0) {
            hour = f_.meridian < 0 ? f_.hour12 : f_.hour12 % 12 + (f_.meridian == 1 ? 12 : 0);
        }
        if (f_.secondOfDay >= 0) return f_.secondOfDay;
        return hour * 3600 + minute * 60 + second;
    }

    std::string_view text_;
    const DateLanguage& lang_;
    double now_;
    std::size_t i_ = 0, n_ = 0;
    bool exact_ = false, fill_ = false;
    int nowYear_ = -1;
    int digits_ = 0; // digits of the last number read
    Fields f_;
};

} // namespace

double parseDate(std::string_view text, std::string_view format, const DateLanguage& lang, double now)
{
    return DateReader(text, lang, now).read(cachedDateFormat(format));
}

// ---- TRUNC and ROUND of dates ----

Value truncateDate(double days, const Value* format, const Nls& nls, bool round)
{
    std::string unit = format ? upperText(toText(*format, nls)) : std::string("DD");
    constexpr std::int64_t invalid = std::int64_t(-1) << 62;
    auto startOf = [](double d, const std::string& u) -> std::int64_t {
        Split s = split(d);
        if (u == "DD" || u == "DDD" || u == "J") return s.day;
        if (u == "MM" || u == "MON" || u == "MONTH" || u == "RM") return dayNumber(s.year, s.month, 1);
        if (u == "YYYY" || u == "YEAR" || u == "SYYYY" || u == "SYEAR" || u == "YYY" || u == "YY" || u == "Y")
            return dayNumber(s.year, 1, 1);
        if (u == "Q") return dayNumber(s.year, (s.month - 1) / 3 * 3 + 1, 1);
        if (u == "CC" || u == "SCC") return dayNumber((s.year - 1) / 100 * 100 + 1, 1, 1);
        if (u == "DAY" || u == "DY" || u == "D") return s.day - (weekday(s.day) - 1);
        if (u == "IW") return s.day - (isoWeekday(s.day) - 1);
        if (u == "WW") return s.day - (s.day - dayNumber(s.year, 1, 1)) % 7;
        if (u == "W") return s.day - (s.dayOfMonth - 1) % 7;
        if (u == "IYYY" || u == "IY" || u == "I") {
            int isoYear, week;
            isoWeek(s.day, s.year, isoYear, week);
            return isoYearStart(isoYear);
        }
        return invalid;
    };
    // Hours and minutes keep their fraction of the day.
    if (unit == "HH" || unit == "HH12" || unit == "HH24" || unit == "MI") {
        std::int64_t step = unit == "MI" ? 60000 : 3600000;
        std::int64_t total = totalMs(days) + (round ? step / 2 : 0);
        return Value::date(double(floorDiv(total, step) * step) / msPerDay);
    }
    std::int64_t start = startOf(days, unit);
    if (start == invalid) throw formatNotRecognized();
    if (!round) return Value::date(double(start));
    Split s = split(days);
    std::int64_t result = start;
    if (unit == "DD" || unit == "DDD" || unit == "J") {
        result = startOf(days + 0.5, unit);
    } else if (unit == "DAY" || unit == "DY" || unit == "D" || unit == "IW" || unit == "WW" || unit == "W") {
        result = startOf(days + 3.5, unit);
    } else if (unit == "MM" || unit == "MON" || unit == "MONTH" || unit == "RM") {
        if (s.dayOfMonth >= 16) result = dayNumber(s.year + (s.month == 12), s.month % 12 + 1, 1);
    } else if (unit == "Q") {
        int pos = (s.month - 1) % 3; // month within the quarter
        if (pos == 2 || (pos == 1 && s.dayOfMonth >= 16)) {
            int next = (s.month - 1) / 3 * 3 + 4;
            result = next > 12 ? dayNumber(s.year + 1, 1, 1) : dayNumber(s.year, next, 1);
        }
    } else if (unit == "CC" || unit == "SCC") {
        if ((s.year - 1) % 100 + 1 >= 51) result = dayNumber((s.year - 1) / 100 * 100 + 101, 1, 1);
    } else if (unit == "IYYY" || unit == "IY" || unit == "I") {
        if (s.month >= 7) result = isoYearStart(s.year + 1);
    } else if (s.month >= 7) {
        result = dayNumber(s.year + 1, 1, 1);
    }
    return Value::date(double(result));
}

// ---- functions ----

namespace {

Value addMonths(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    Split s = split(dateArg(a[0], ctx.nls));
    std::int64_t months = integerArg(a[1], ctx.nls);
    if (months > 120000 || months < -120000) throw yearOutOfRange();
    std::int64_t total = std::int64_t(s.year) * 12 + (s.month - 1) + months;
    int year = int(floorDiv(total, 12)), month = int(total - floorDiv(total, 12) * 12) + 1;
    if (year < 1 || year > 9999) throw yearOutOfRange();
    int last = lastDayOf(year, month);
    // The last day of a month goes to the last day of the target month.
    int day = s.dayOfMonth == lastDayOf(s.year, s.month) ? last : std::min(s.dayOfMonth, last);
    return Value::date(joinDays(dayNumber(year, month, day), s.ms));
}

Value lastDay(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[0].isNull()) return {};
    Split s = split(dateArg(a[0], ctx.nls));
    return Value::date(joinDays(dayNumber(s.year, s.month, lastDayOf(s.year, s.month)), s.ms));
}

Value monthsBetween(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    Split x = split(dateArg(a[0], ctx.nls)), y = split(dateArg(a[1], ctx.nls));
    std::int64_t months = (std::int64_t(x.year) - y.year) * 12 + (x.month - y.month);
    bool xLast = x.dayOfMonth == lastDayOf(x.year, x.month),
         yLast = y.dayOfMonth == lastDayOf(y.year, y.month);
    if (x.dayOfMonth == y.dayOfMonth || (xLast && yLast)) return Value(months);
    // The rest is counted in 31-day months, time of day included.
    double rest = ((x.dayOfMonth - y.dayOfMonth) + double(x.ms - y.ms) / msPerDay) / 31.0;
    return cleanNumber(double(months) + rest);
}

// The first day after d with the given weekday name (full or abbreviated, in the session's
// language; letters after a valid abbreviation are ignored), keeping the time of day.
Value nextDay(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    Split s = split(dateArg(a[0], ctx.nls));
    std::string name = a[1].isText() ? a[1].text() : toText(a[1], ctx.nls);
    std::size_t i = name.find_first_not_of(' ');
    const DateLanguage& lang = dateLanguage(ctx.nls.dateLanguage);
    int w = i == std::string::npos ? -1 : matchEitherName(name, i, lang.daysUpper, lang.dayAbbrUpper, false);
    if (w < 0) throw DatabaseError(1846, "not a valid day of the week");
    int ahead = (w - (weekday(s.day) - 1) + 7) % 7;
    return Value::date(joinDays(s.day + (ahead == 0 ? 7 : ahead), s.ms));
}

Value oraExtract(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    std::string field = upperText(toText(a[0], ctx.nls));
    Split s = split(dateArg(a[1], ctx.nls));
    if (field == "YEAR") return Value(s.year);
    if (field == "MONTH") return Value(s.month);
    if (field == "DAY") return Value(s.dayOfMonth);
    if (field == "HOUR") return Value(int(s.ms / 3600000));
    if (field == "MINUTE") return Value(int(s.ms / 60000 % 60));
    if (field == "SECOND") return Value(int(s.ms / 1000 % 60));
    throw DatabaseError(30076, "invalid extract field for extract source");
}

Value toChar(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    const Value& v = a[0];
    if (a.size() == 1) {
        if (v.isText()) return v;
        return Value(toText(v, ctx.nls));
    }
    FunctionNls nls = functionNls(ctx.nls, a.size() > 2 ? &a[2] : nullptr);
    std::string fmtBuf;
    std::string_view fmt = a[1].isText() ? std::string_view(a[1].text()) : (fmtBuf = toText(a[1], ctx.nls));
    switch (v.type()) {
    case ValueType::Date:
        return Value(formatDate(v.days(), fmt, *nls.language));
    case ValueType::Integer:
    case ValueType::Real:
        return Value(formatNumber(v, fmt, nls.decimalSeparator, nls.groupSeparator));
    case ValueType::Text:
        // A text with a number format is read as a number, as the server does; with a date
        // format, as a date in the session's format.
        if (isNumberFormat(fmt))
            return Value(formatNumber(parseNumber(v.text(), ctx.nls.decimalSeparator), fmt,
                                      nls.decimalSeparator, nls.groupSeparator));
        return Value(formatDate(dateArg(v, ctx.nls), fmt, *nls.language));
    default:
        throw inconsistent("CHAR", v);
    }
}

Value toDateFn(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    const Value& v = a[0];
    if (a.size() == 1) {
        if (v.isDate()) return v;
        if (v.isNumber()) return toDate(Value(toText(v, ctx.nls)), ctx.nls);
        return toDate(v, ctx.nls);
    }
    FunctionNls nls = functionNls(ctx.nls, a.size() > 2 ? &a[2] : nullptr);
    std::string fmt = toText(a[1], ctx.nls);
    if (v.type() == ValueType::Blob) throw inconsistent("CHAR", v);
    // A date or number is first written as text, as the server converts it.
    std::string buf;
    std::string_view text = v.isText() ? std::string_view(v.text()) : (buf = toText(v, ctx.nls));
    return Value::date(parseDate(text, fmt, *nls.language, ctx.now != 0.0 ? ctx.now : ctx.nls.clockNow()));
}

const BuiltinFunction dateFunctionTable[] = {
    {"TO_CHAR", 1, 3, toChar},         {"TO_DATE", 1, 3, toDateFn}, {"ADD_MONTHS", 2, 2, addMonths},
    {"LAST_DAY", 1, 1, lastDay},       {"NEXT_DAY", 2, 2, nextDay}, {"MONTHS_BETWEEN", 2, 2, monthsBetween},
    {"ORA_EXTRACT", 2, 2, oraExtract},
};

} // namespace

std::span<const BuiltinFunction> dateFunctions()
{
    return dateFunctionTable;
}

} // namespace fn
} // namespace dbserver
