/*
 * Turns numbers, dates and raw field text into formatted strings under small picture languages,
 * and converts fractional day counts to date-times and back. For a number, FormatFloat splits the
 * picture into sections, parsePicture reduces the chosen one to a Picture, and render lays out the
 * digits that roundedDigits produces. The sign is settled in FormatFloat alone, since the helpers
 * work on the magnitude. The separators come from the settings passed in; formatSettings holds one
 * shared set. The date and mask functions walk their pictures directly and use no settings.
 */
#include "platform/db/Format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace db {

// One instance for the whole process, built on the first call. The reference is writable, so a
// change is seen by whoever reads the settings afterwards.
FormatSettings& formatSettings()
{
    static FormatSettings fs;
    return fs;
}

namespace {

// The decimal digits of |v| rounded half away from zero to `decimals` places, computed from the
// value's 15 significant digits so that 2.675 rounds as it reads.
std::string roundedDigits(double v, int decimals, int& intDigits)
{
    // to_chars, not printf: the digits never depend on the process's numeric locale
    char buf[64] = {};
    // The value must be finite: "inf" and "nan" have no 'e' for strchr to find below. FormatFloat
    // turns them away first. The zeroed buffer, with its last byte held back, ends the text for
    // strchr and atoi.
    std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14);
    // buf: d.dddddddddddddde[+-]xx
    std::string mant;
    mant += buf[0];
    mant.append(buf + 2, 14);
    int exp = std::atoi(std::strchr(buf, 'e') + 1);
    // digits = mant, with the decimal point after (exp + 1) digits
    int pointPos = exp + 1;
    std::string digits = mant;
    // Values below 0.1 need their leading zeros written out. 0.05 has exponent -2, so pointPos is
    // -1: one '0' goes in front and the point then stands before all the digits.
    if (pointPos <= 0) {
        digits.insert(0, std::size_t(-pointPos), '0');
        pointPos = 0;
    }
    std::size_t keep = std::size_t(pointPos + decimals);
    // Guarantees that digits[keep], the digit that decides the rounding, exists even for a large
    // value or many decimals.
    if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    // Carries leftwards through the nines. 9.995 to 2 places keeps "999" and rounds up to "000";
    // the carry out of the front makes it "1000" with the point after two digits, so 10.00. With
    // nothing kept (0.6 to 0 places) the same branch yields "1".
    if (up) {
        int k = int(keep) - 1;
        while (k >= 0) {
            if (digits[std::size_t(k)] == '9') {
                digits[std::size_t(k)] = '0';
                --k;
            } else {
                ++digits[std::size_t(k)];
                break;
            }
        }
        if (k < 0) {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    intDigits = pointPos;
    return digits;
}

struct Picture
{
    QString prefix, suffix;
    int minInt = 0; // '0' before the point
    int minDec = 0; // '0' after the point
    int maxDec = 0; // '0' and '#' after the point
    bool grouping = false;
    bool hasPoint = false;
};

// Text before the first digit character becomes the prefix. The first other character or quoted
// literal after it ends the number, and everything from there on is suffix, even '0' or '#'.
// "#,##0.00 kg" gives grouping, minInt 1, minDec 2, maxDec 2 and the suffix " kg".
Picture parsePicture(const QString& p)
{
    Picture r;
    bool inDigits = false, afterDigits = false, afterPoint = false;
    for (int i = 0; i < p.size(); ++i) {
        QChar c = p[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int j = p.indexOf(c, i + 1);
            // An unclosed quote runs to the end of the picture.
            if (j < 0) j = p.size();
            QString lit = p.mid(i + 1, j - i - 1);
            (inDigits || afterDigits ? r.suffix : r.prefix) += lit;
            if (inDigits) afterDigits = true;
            i = j;
            continue;
        }
        bool digitChar =
            c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
        if (digitChar && !afterDigits) {
            inDigits = true;
            if (c == QLatin1Char(','))
                r.grouping = true;
            else if (c == QLatin1Char('.')) {
                r.hasPoint = true;
                afterPoint = true;
            } else if (afterPoint) {
                ++r.maxDec;
                // A '0' makes the '#' places before it compulsory too: "0.#0" has minDec 2.
                if (c == QLatin1Char('0')) r.minDec = r.maxDec;
            } else if (c == QLatin1Char('0')) {
                ++r.minInt;
            }
            continue;
        }
        if (inDigits) afterDigits = true;
        (afterDigits ? r.suffix : r.prefix) += c;
    }
    return r;
}

// Drops the sign of value, so the caller must supply any minus.
QString render(const Picture& pic, double value, const FormatSettings& fs)
{
    int intDigits = 0;
    std::string d = roundedDigits(value, pic.maxDec, intDigits);
    std::string ip = d.substr(0, std::size_t(std::max(0, intDigits)));
    std::string fp = d.substr(std::size_t(std::max(0, intDigits)));
    // The whole part loses all its zeros first and gets back only what minInt asks for: 0.5 shows
    // as "0.50" under "0.00" but ".50" under "#.00".
    while (!ip.empty() && ip[0] == '0')
        ip.erase(0, 1);
    if (int(ip.size()) < pic.minInt) ip.insert(0, std::size_t(pic.minInt) - ip.size(), '0');
    // Optional decimals go only while they are trailing zeros. Under "0.0##", 1.5 stays "1.5";
    // under "0.##", 2 loses both and the decimal separator with them.
    while (int(fp.size()) > pic.minDec && !fp.empty() && fp.back() == '0')
        fp.pop_back();
    QString out;
    for (std::size_t i = 0; i < ip.size(); ++i) {
        // Counts from the right: in 1234567 separators fall where 6 and 3 digits remain.
        if (pic.grouping && i > 0 && (ip.size() - i) % 3 == 0) out += fs.thousandSeparator;
        out += QLatin1Char(ip[i]);
    }
    if (!fp.empty()) {
        out += fs.decimalSeparator;
        out += QString::fromLatin1(fp.c_str());
    }
    return pic.prefix + out + pic.suffix;
}

} // namespace

// Sections are positive;negative;zero, and an absent or empty second or third one falls back to
// the first. The negative section gets the magnitude and must show the sign itself, as
// "0.00;(0.00)" does; in the fallback a minus goes before the whole text, prefix included.
QString FormatFloat(const QString& picture, double value, const FormatSettings& fs)
{
    if (std::isnan(value) || std::isinf(value)) return QString::number(value);
    QStringList sections;
    {
        // split on ';' outside quotes
        QString cur;
        QChar quote;
        for (QChar c : picture) {
            // The quotes stay in the section text because parsePicture has to see them again.
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
                cur += c;
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) quote = c;
            if (c == QLatin1Char(';')) {
                sections << cur;
                cur.clear();
                continue;
            }
            cur += c;
        }
        sections << cur;
    }
    if (picture.isEmpty()) return FloatToStr(value, fs);
    QString pos = sections.value(0);
    Picture pp = parsePicture(pos);
    int dummy = 0;
    // Zero is judged after rounding to the first section's decimals, so -0.004 under "0.00" shows
    // "0.00" rather than "-0.00".
    bool isZero = roundedDigits(value, pp.maxDec, dummy).find_first_not_of('0') == std::string::npos;
    if (isZero && sections.size() >= 3 && !sections[2].isEmpty())
        return render(parsePicture(sections[2]), 0.0, fs);
    if (value < 0 && !isZero) {
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return render(parsePicture(sections[1]), -value, fs);
        return QLatin1Char('-') + render(pp, -value, fs);
    }
    return render(pp, std::fabs(value), fs);
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3". No thousands are grouped,
// and very large or small values take an exponent, as in "1E+15".
QString FloatToStr(double value, const FormatSettings& fs)
{
    if (std::isnan(value) || std::isinf(value)) return QString::number(value);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString s = QString::fromLatin1(buf, int(r.ptr - buf));
    if (s.contains(QLatin1Char('e'))) return s.replace(QLatin1Char('.'), fs.decimalSeparator).toUpper();
    return s.replace(QLatin1Char('.'), fs.decimalSeparator);
}

// Letters count in either case, and the length of a run picks the padding. Minutes are 'n'; 'm' is
// the month even after 'h'. "d/mm/yy hh:nn" gives "5/03/24 09:07" for 9:07 on 5 March 2024. Quoted
// text and other characters are copied as they stand.
QString FormatDateTime(const QString& picture, const QDateTime& value)
{
    QString out;
    const QString p = picture;
    for (int i = 0; i < p.size();) {
        auto run = [&](QChar c) {
            int n = 0;
            while (i + n < p.size() && p[i + n].toLower() == c)
                ++n;
            return n;
        };
        QChar c = p[i].toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int j = p.indexOf(p[i], i + 1);
            if (j < 0) j = p.size();
            out += p.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        int n = run(c);
        if (c == QLatin1Char('d')) {
            out +=
                n >= 2 ? QString::asprintf("%02d", value.date().day()) : QString::number(value.date().day());
        } else if (c == QLatin1Char('m')) {
            out += n >= 2 ? QString::asprintf("%02d", value.date().month())
                          : QString::number(value.date().month());
        } else if (c == QLatin1Char('y')) {
            out += n <= 2 ? QString::asprintf("%02d", value.date().year() % 100)
                          : QString::asprintf("%04d", value.date().year());
        } else if (c == QLatin1Char('h')) {
            out += n >= 2 ? QString::asprintf("%02d", value.time().hour())
                          : QString::number(value.time().hour());
        } else if (c == QLatin1Char('n')) {
            out += n >= 2 ? QString::asprintf("%02d", value.time().minute())
                          : QString::number(value.time().minute());
        } else if (c == QLatin1Char('s')) {
            out += n >= 2 ? QString::asprintf("%02d", value.time().second())
                          : QString::number(value.time().second());
        } else {
            out += p.mid(i, n);
        }
        i += n;
    }
    return out;
}

// Puts the mask's literals back only when its second part is "0", meaning the value was stored
// without them; otherwise the value is returned untouched. "!000-00;0" turns "123" into "  1-23",
// and without the "!" it would be "123-  ".
QString FormatMaskText(const QString& editMask, const QString& value)
{
    QStringList parts = editMask.split(QLatin1Char(';'));
    const QString mask = parts.value(0);
    bool literalsSaved = parts.size() < 2 || parts[1].trimmed() != QLatin1String("0");
    if (literalsSaved || mask.isEmpty()) return value;
    static const QString placeholders = QStringLiteral("09#LlAaCc");
    // "!" fills the positions from the right: a short value leaves leading blanks, a long one loses
    // its leading characters; without it a short value leaves trailing blanks and a long one loses
    // its last. No character goes past the mask.
    int positions = 0;
    // An escaped character is a literal, so it must not count as a position.
    for (int i = 0; i < mask.size(); ++i) {
        if (mask[i] == QLatin1Char('\\'))
            ++i;
        else if (placeholders.contains(mask[i]))
            ++positions;
    }
    QString placed = value;
    if (mask.contains(QLatin1Char('!')))
        placed = placed.size() > positions ? placed.right(positions) : placed.rightJustified(positions, u' ');
    else
        placed = placed.left(positions);
    QString out;
    int v = 0;
    for (int i = 0; i < mask.size(); ++i) {
        QChar c = mask[i];
        // These marks take no character of the value and print nothing.
        if (c == QLatin1Char('!') || c == QLatin1Char('>') || c == QLatin1Char('<')) continue;
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            out += mask[++i];
            continue;
        }
        if (placeholders.contains(c)) {
            if (v < placed.size())
                out += placed[v++];
            else
                out += QLatin1Char(' ');
            continue;
        }
        out += c;
    }
    return out;
}

// Day 0 is 30 December 1899, so 1.5 is noon on the 31st. Flooring keeps the time of day counting
// forward before that date too: -1.25 is day -2 plus 0.75, 18:00 on the 28th.
QDateTime dateTimeFromDays(double days)
{
    double whole = std::floor(days);
    qint64 ms = qint64(std::llround((days - whole) * 86400000.0));
    // A fraction just under 1 can round to a full day. QTime wraps at midnight, so without the
    // carry the result would fall a day early.
    if (ms >= 86400000) {
        whole += 1;
        ms -= 86400000;
    }
    QDate d = QDate(1899, 12, 30).addDays(qint64(whole));
    return QDateTime(d, QTime(0, 0).addMSecs(int(ms)));
}

// The inverse of dateTimeFromDays, to the millisecond; it reads the date and clock time as they
// stand, with no time zone conversion.
double daysFromDateTime(const QDateTime& dt)
{
    double days = double(QDate(1899, 12, 30).daysTo(dt.date()));
    double frac = double(QTime(0, 0).msecsTo(dt.time())) / 86400000.0;
    return days + frac;
}

} // namespace db
