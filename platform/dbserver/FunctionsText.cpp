// Character functions. Texts are UTF-8; positions and lengths count characters, as the server does
// with a Unicode database character set.

#include "platform/dbserver/FunctionsInternal.h"

#include <algorithm>
#include <array>
#include <vector>

namespace dbserver::fn {

// ---- UTF-8 ----

static bool continuation(unsigned char c)
{
    // Continuation bytes are 0x80 to 0xBF, binary 10xxxxxx, and never begin a character.
    return (c & 0xC0) == 0x80;
}

// Takes the byte length of the character at i from its lead byte, then confirms the bytes behind
// it. A stray continuation byte, an impossible lead or a sequence cut short counts as a character
// of 1 byte, so the result is never 0 and loops that step by it come to an end. i must be below
// s.size(), as s[i] is read without a check.
std::size_t charLength(std::string_view s, std::size_t i)
{
    unsigned char c = s[i];
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could begin nothing but overlong forms of ASCII, and leads above 0xF4 lie past
    // U+10FFFF, so they fall to 1 together with continuation bytes.
    std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 1;
    if (n == 1 || i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if (!continuation(s[i + k])) return 1;
    return n;
}

// Hands back the byte length so that callers can step on without measuring again. A length of 1
// with a value of 0x80 or more marks a malformed byte, returned raw; the length is what tells it
// from a real U+0080 to U+00FF.
char32_t decodeChar(std::string_view s, std::size_t i, std::size_t& length)
{
    length = charLength(s, i);
    unsigned char c = s[i];
    if (length == 1) return c;
    // The lead byte keeps 5, 4 or 3 payload bits and each following byte adds 6. For C3 A9, 0xC3 &
    // 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
    char32_t cp = c & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

// The value is not checked, so the caller must pass a real code point: a raw malformed byte 0xE9
// would come out as C3 A9, which is why mapCase copies such bytes itself.
void appendChar(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Walks the whole text, so the cost grows with its size; a malformed byte counts as one character.
std::size_t charCount(std::string_view s)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += charLength(s, i))
        ++n;
    return n;
}

} // namespace dbserver::fn

namespace dbserver {

// Stricter than charLength, as it also bounds the second byte. Returns the offset where the first
// bad sequence begins, not that of the offending byte inside it, or npos for a well-formed or
// empty text.
std::size_t invalidUtf8At(std::string_view s)
{
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        unsigned char low = 0x80, high = 0xBF; // the bounds of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            // E0 with a second byte below A0 would spell a value under 0x800, which has a shorter
            // form; ED with one above 9F would spell a surrogate, U+D800 to U+DFFF.
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            // F0 needs 90 or more to reach 0x10000, and F4 with more than 8F would pass U+10FFFF,
            // the last code point.
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        // A sequence cut off by the end must be caught before s[i + 1] is read.
        if (i + len > n) return i;
        const unsigned char second = s[i + 1];
        if (second < low || second > high) return i;
        for (std::size_t k = 2; k < len; ++k)
            if (!fn::continuation(s[i + k])) return i;
        i += len;
    }
    return std::string_view::npos;
}

} // namespace dbserver

namespace dbserver::fn {

// Byte position of the character with 0-based index n. Past the end it stops at s.size(), so the
// result is a valid start for substr.
std::size_t byteOffset(std::string_view s, std::size_t n)
{
    std::size_t i = 0;
    while (n > 0 && i < s.size()) {
        i += charLength(s, i);
        --n;
    }
    return i;
}

// ---- letter case ----

char32_t upperOf(char32_t c)
{
    // One code point maps to one code point, so U+00DF, whose capital form is two letters, stays
    // as it is. Letters outside the ranges below are returned unchanged.
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
    if (c < 0x100) {
        // 0xF7 is the division sign, which sits among the small letters.
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
        return c == 0xFF ? 0x178 : c;
    }
    if (c < 0x180) {
        // The dotless i and the long s have plain ASCII capitals, so lowerOf does not lead back to
        // them.
        if (c == 0x131) return 'I';
        if (c == 0x17F) return 'S';
        // Pairs lie side by side, capital first. In these ranges the small letter is odd: 0x101
        // becomes 0x100.
        if ((c < 0x130 || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && (c & 1)) return c - 1;
        // Here the parity is the other way round: 0x13A becomes 0x139. 0x138 and 0x149 belong to
        // neither set and stay.
        if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && !(c & 1)) return c - 1;
        return c;
    }
    // The final sigma 0x3C2 shares the capital 0x3A3 with 0x3C3; subtracting 0x20 would give
    // 0x3A2, which is no letter.
    if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 0x20;
    if (c == 0x3AC) return 0x386;
    // The accented Greek vowels lie at distances of their own: 0x3AD - 0x25 is 0x388, and 0x3CD -
    // 0x3F is 0x38E.
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

// Follows the ranges of upperOf in the other direction. It sees one character without its
// neighbours, so the capital sigma 0x3A3 becomes 0x3C3 even at the end of a word.
char32_t lowerOf(char32_t c)
{
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    if (c < 0x100) return c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 0x20 : c;
    if (c < 0x180) {
        if (c == 0x130) return 'i';
        if (c == 0x178) return 0xFF;
        if ((c < 0x130 || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && !(c & 1)) return c + 1;
        if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && (c & 1)) return c + 1;
        return c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 0x3F;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

// Decides where initcapText begins a word. From 0xC0 up it works by exclusion: a character not
// ruled out here counts as part of a word, whether or not upperOf knows its script.
bool isWordChar(char32_t c)
{
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
    if (c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x206F) return false; // general punctuation
    return c != 0x3000;
}

// Rebuilds the text character by character. `map` is called once per well-formed character, from
// left to right; the lambda in initcapText carries state between calls and depends on that order.
template <typename Map> static std::string mapCase(std::string_view s, Map map)
{
    std::string out;
    // An estimate, as a mapped letter may differ in size: 0x131 takes 2 bytes and its capital 'I'
    // takes 1.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len;
        char32_t c = decodeChar(s, i, len);
        if (len == 1 && c >= 0x80) {
            out += s[i]; // malformed byte: kept as it is
        } else {
            appendChar(out, map(c));
        }
        i += len;
    }
    return out;
}

// ASCII text takes a shorter way that changes bytes in place, with the same result as upperOf.
std::string upperText(std::string_view s)
{
    if (isAscii(s)) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = char(c - 32);
        return out;
    }
    return mapCase(s, upperOf);
}

std::string lowerText(std::string_view s)
{
    if (isAscii(s)) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = char(c + 32);
        return out;
    }
    return mapCase(s, lowerOf);
}

std::string initcapText(std::string_view s)
{
    // Captured by reference, so it lasts from one call of the lambda to the next. o'NEIL 3RD gives
    // O'Neil 3rd: the apostrophe ends a word, while the digit begins one and so leaves RD to be
    // lowered.
    bool inWord = false;
    return mapCase(s, [&](char32_t c) {
        bool word = isWordChar(c);
        char32_t r = word ? (inWord ? lowerOf(c) : upperOf(c)) : c;
        inWord = word;
        return r;
    });
}

// ---- helpers ----

// The text of an argument, converting numbers and dates; `buf` keeps a converted text alive.
static std::string_view textOf(const Value& v, const Nls& nls, std::string& buf)
{
    // For a converted argument the view points into buf, so callers give each argument a buffer of
    // its own; a second conversion into the same one would overwrite the first.
    if (v.isText()) return v.text();
    buf = toText(v, nls);
    return buf;
}

// Longest text that padding builds, in characters: the server's limit for a text in SQL.
constexpr std::int64_t maxTextChars = 32767;

// Characters [from, from + count) of s, by character index.
static std::string_view charSlice(std::string_view s, bool ascii, std::size_t from, std::size_t count)
{
    // In ASCII text character and byte indexes agree. This substr throws if `from` lies past the
    // end, so callers pass a start within the text; byteOffset clamps instead.
    if (ascii) return s.substr(from, count);
    std::size_t b = byteOffset(s, from);
    std::size_t e = b + byteOffset(s.substr(b), count);
    return s.substr(b, e - b);
}

// ---- case ----

static Value fnUpper(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[0].isNull()) return {};
    std::string buf;
    return Value(upperText(textOf(a[0], ctx.nls, buf)));
}

static Value fnLower(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[0].isNull()) return {};
    std::string buf;
    return Value(lowerText(textOf(a[0], ctx.nls, buf)));
}

static Value fnInitcap(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[0].isNull()) return {};
    std::string buf;
    return Value(initcapText(textOf(a[0], ctx.nls, buf)));
}

// ---- length, substrings and search ----

static Value fnLength(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[0].isNull()) return {};
    std::string buf;
    std::string_view s = textOf(a[0], ctx.nls, buf);
    return Value(std::int64_t(isAscii(s) ? s.size() : charCount(s)));
}

// Counts bytes of the UTF-8 form, so 'é' gives 2 here and 1 in fnLength.
static Value fnLengthb(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[0].isNull()) return {};
    std::string buf;
    return Value(std::int64_t(textOf(a[0], ctx.nls, buf).size()));
}

static Value fnSubstr(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    std::string buf;
    std::string_view s = textOf(a[0], ctx.nls, buf);
    bool ascii = isAscii(s);
    std::int64_t n = std::int64_t(ascii ? s.size() : charCount(s));
    std::int64_t p = integerArg(a[1], ctx.nls);
    if (p == 0) p = 1;
    // A negative start counts from the end. SUBSTR('HELLO', -3, 2) has n = 5, so p becomes 5 - 3 +
    // 1 = 3 and the slice takes 2 characters from index 2: 'LL'.
    if (p < 0) {
        p = n + p + 1;
        // A start before the first character ends the call instead of being moved up to 1.
        if (p < 1) return {};
    }
    if (p > n) return {};
    std::int64_t count = n;
    if (a.size() > 2) {
        count = integerArg(a[2], ctx.nls);
        if (count < 1) return {};
    }
    // Limits the count to the characters left from p, so that the slice ends within the text.
    count = std::min(count, n - p + 1);
    return Value(charSlice(s, ascii, std::size_t(p - 1), std::size_t(count)));
}

// Returns the 1-based character position of the requested match, or 0 if there is none. The search
// runs on bytes, which works because in well-formed UTF-8 one character never appears inside
// another; positions are converted on the way in and out.
static Value fnInstr(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    std::string buf1, buf2;
    std::string_view s = textOf(a[0], ctx.nls, buf1);
    std::string_view sub = textOf(a[1], ctx.nls, buf2);
    std::int64_t pos = a.size() > 2 ? integerArg(a[2], ctx.nls) : 1;
    std::int64_t occ = a.size() > 3 ? integerArg(a[3], ctx.nls) : 1;
    // a[3] exists whenever this throws, since the default of 1 passes the test.
    if (occ <= 0) throw outOfRange(a[3], ctx.nls);
    if (pos == 0) return Value(0);
    bool ascii = isAscii(s);
    std::int64_t n = std::int64_t(ascii ? s.size() : charCount(s));
    auto charIndex = [&](std::size_t b) { return std::int64_t(ascii ? b : charCount(s.substr(0, b))) + 1; };
    if (pos > 0) {
        if (pos > n) return Value(0);
        std::size_t from = ascii ? std::size_t(pos - 1) : byteOffset(s, std::size_t(pos - 1));
        for (;;) {
            std::size_t b = s.find(sub, from);
            if (b == std::string_view::npos) return Value(0);
            if (--occ == 0) return Value(charIndex(b));
            // Moves on by one character, not by the length of `sub`, so overlapping matches count:
            // 'AA' is found in 'AAA' at 1 and again at 2.
            from = b + charLength(s, b);
        }
    }
    std::int64_t start = n + pos + 1; // the last character where a match may begin
    if (start < 1) return Value(0);
    // For 'ABCABC', 'BC' and -3, start is 6 - 3 + 1 = 4, so rfind begins at byte 3, finds byte 1
    // and the result is 2.
    std::size_t from = ascii ? std::size_t(start - 1) : byteOffset(s, std::size_t(start - 1));
    for (;;) {
        std::size_t b = s.rfind(sub, from);
        if (b == std::string_view::npos) return Value(0);
        if (--occ == 0) return Value(charIndex(b));
        // Without this, b - 1 would wrap round to the largest std::size_t and rfind would start
        // again from the end.
        if (b == 0) return Value(0);
        from = b - 1;
    }
}

// ---- padding ----

static Value pad(std::span<const Value> a, const FunctionContext& ctx, bool left)
{
    if (anyNull(a)) return {};
    std::string buf, padBuf;
    std::string_view s = textOf(a[0], ctx.nls, buf);
    // Capping the width first also bounds the memory that the fill below can take.
    std::int64_t width = std::min(integerArg(a[1], ctx.nls), maxTextChars);
    if (width < 1) return {};
    std::string_view padding = a.size() > 2 ? textOf(a[2], ctx.nls, padBuf) : std::string_view(" ");
    bool ascii = isAscii(s);
    std::size_t len = ascii ? s.size() : charCount(s);
    // A text that is long enough already loses its right end in both directions: LPAD and RPAD of
    // 'ABCDE' to 3 both give 'ABC'.
    if (std::int64_t(len) >= width) return Value(charSlice(s, ascii, 0, std::size_t(width)));
    std::size_t missing = std::size_t(width) - len;
    std::string fill;
    fill.reserve(missing * (isAscii(padding) ? 1 : 2));
    // Repeats the padding by whole characters, beginning with its first. LPAD('7', 4, 'ab') has 3
    // missing, so fill is 'aba' and the result 'aba7'; RPAD gives '7aba'.
    for (std::size_t i = 0; missing > 0; --missing) {
        std::size_t l = charLength(padding, i);
        fill.append(padding.substr(i, l));
        i += l;
        if (i >= padding.size()) i = 0;
    }
    return Value(left ? fill + std::string(s) : std::string(s) + fill);
}

static Value fnLpad(std::span<const Value> a, const FunctionContext& ctx)
{
    return pad(a, ctx, true);
}
static Value fnRpad(std::span<const Value> a, const FunctionContext& ctx)
{
    return pad(a, ctx, false);
}

// ---- translate and replace ----

static Value fnTranslate(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    std::string b0, b1, b2;
    std::string_view s = textOf(a[0], ctx.nls, b0);
    std::string_view from = textOf(a[1], ctx.nls, b1);
    std::string_view to = textOf(a[2], ctx.nls, b2);
    std::string out;
    out.reserve(s.size());
    // s itself need not be ASCII here: bytes from 0x80 up cannot match and are copied one by one,
    // which keeps their characters whole.
    if (isAscii(from) && isAscii(to)) {
        // -1 keeps the character, -2 drops it; the first occurrence in `from` decides.
        std::array<int, 128> map;
        map.fill(-1);
        for (std::size_t i = 0; i < from.size(); ++i) {
            int& m = map[static_cast<unsigned char>(from[i])];
            // With from 'AB-' and to '12', A becomes '1', B becomes '2' and '-' has no partner, so
            // 'A-B' turns into '12'.
            if (m == -1) m = i < to.size() ? static_cast<unsigned char>(to[i]) : -2;
        }
        for (char c : s) {
            unsigned char u = c;
            if (u >= 0x80 || map[u] == -1) {
                out += c;
            } else if (map[u] >= 0) {
                out += char(map[u]);
            }
        }
        return Value(std::move(out));
    }
    // With a multi-byte character in either list, byte indexes no longer pair up, so both are cut
    // into characters and matched by character index. The views point into `from` and `to`, which
    // live until the return.
    std::vector<std::string_view> toChars;
    for (std::size_t i = 0; i < to.size(); i += charLength(to, i))
        toChars.push_back(to.substr(i, charLength(to, i)));
    std::vector<std::string_view> fromChars;
    for (std::size_t i = 0; i < from.size(); i += charLength(from, i))
        fromChars.push_back(from.substr(i, charLength(from, i)));
    for (std::size_t i = 0; i < s.size();) {
        std::size_t l = charLength(s, i);
        std::string_view c = s.substr(i, l);
        // std::find stops at the first match, which gives duplicates in `from` the same rule as in
        // the table above.
        auto it = std::find(fromChars.begin(), fromChars.end(), c);
        if (it == fromChars.end()) {
            out.append(c);
        } else {
            std::size_t k = std::size_t(it - fromChars.begin());
            if (k < toChars.size()) out.append(toChars[k]);
        }
        i += l;
    }
    return Value(std::move(out));
}

static Value fnReplace(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[0].isNull()) return {};
    std::string b0, b1, b2;
    std::string_view s = textOf(a[0], ctx.nls, b0);
    if (a[1].isNull()) return Value(s);
    std::string_view search = textOf(a[1], ctx.nls, b1);
    // A missing or NULL replacement is empty, so matches are deleted.
    std::string_view repl = a.size() > 2 && !a[2].isNull() ? textOf(a[2], ctx.nls, b2) : std::string_view();
    std::string out;
    out.reserve(s.size());
    std::size_t from = 0;
    for (;;) {
        std::size_t p = s.find(search, from);
        if (p == std::string_view::npos) break;
        out.append(s.substr(from, p - from));
        out.append(repl);
        // Continues behind the match in s, so matches do not overlap and inserted text is not
        // searched again: replacing 'aa' by 'b' in 'aaa' gives 'ba'.
        from = p + search.size();
    }
    out.append(s.substr(from));
    return Value(std::move(out));
}

// NULL arguments add nothing, where fnSubstr or fnInstr would return early. The loop takes any
// number of arguments, so CONCAT and ORA_CONCAT share it.
static Value fnConcat(std::span<const Value> a, const FunctionContext& ctx)
{
    std::string out;
    for (const Value& v : a) {
        if (v.isText()) {
            out += v.text();
        } else if (!v.isNull()) {
            out += toText(v, ctx.nls);
        }
    }
    return Value(std::move(out));
}

// ---- trimming ----

enum class TrimSide
{
    Leading,
    Trailing,
    Both
};

// Drops the characters of `set` from the chosen ends of s.
static Value trimSet(std::string_view s, std::string_view set, TrimSide side)
{
    std::size_t b = 0, e = s.size();
    // With an ASCII set, bytes from 0x80 up are never members, so going byte by byte cannot cut a
    // multi-byte character.
    if (isAscii(set)) {
        std::array<bool, 128> in{};
        for (char c : set)
            in[static_cast<unsigned char>(c)] = true;
        auto member = [&](char c) {
            return static_cast<unsigned char>(c) < 0x80 && in[static_cast<unsigned char>(c)];
        };
        if (side != TrimSide::Trailing)
            while (b < e && member(s[b]))
                ++b;
        // If all of s is in the set, the loop above has brought b up to e and this one stops at
        // once, leaving an empty view.
        if (side != TrimSide::Leading)
            while (e > b && member(s[e - 1]))
                --e;
        return Value(s.substr(b, e - b));
    }
    std::vector<std::string_view> chars;
    for (std::size_t i = 0; i < set.size(); i += charLength(set, i))
        chars.push_back(set.substr(i, charLength(set, i)));
    auto member = [&](std::string_view c) { return std::find(chars.begin(), chars.end(), c) != chars.end(); };
    if (side != TrimSide::Trailing) {
        while (b < e) {
            std::size_t l = charLength(s, b);
            if (!member(s.substr(b, l))) break;
            b += l;
        }
    }
    if (side != TrimSide::Leading) {
        while (e > b) {
            // Finds the last character by stepping back over continuation bytes. For 'aé', bytes
            // 61 C3 A9, start goes from 2 to 1, and 1 + 2 equals e, so é is tested as a whole.
            std::size_t start = e - 1;
            while (start > b && continuation(s[start]))
                --start;
            if (start + charLength(s, start) != e) start = e - 1; // a malformed tail byte stands alone
            if (!member(s.substr(start, e - start))) break;
            e = start;
        }
    }
    return Value(s.substr(b, e - b));
}

static Value fnTrim(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[0].isNull()) return {};
    std::string buf;
    return trimSet(textOf(a[0], ctx.nls, buf), " ", TrimSide::Both);
}

// A missing set means a blank, but a set passed as NULL ends the call through anyNull.
static Value fnLtrim(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    std::string b0, b1;
    return trimSet(textOf(a[0], ctx.nls, b0), a.size() > 1 ? textOf(a[1], ctx.nls, b1) : " ",
                   TrimSide::Leading);
}

static Value fnRtrim(std::span<const Value> a, const FunctionContext& ctx)
{
    if (anyNull(a)) return {};
    std::string b0, b1;
    return trimSet(textOf(a[0], ctx.nls, b0), a.size() > 1 ? textOf(a[1], ctx.nls, b1) : " ",
                   TrimSide::Trailing);
}

// TRIM([LEADING | TRAILING | BOTH] [c] FROM s) as ORA_TRIM('LEADING', c, s); c NULL trims blanks
// when the statement named no character, which the rewriter passes as ' '.
static Value fnOraTrim(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[1].isNull() || a[2].isNull()) return {};
    std::string b0, b1, b2;
    // The side is compared without regard to case, and NULL stands for BOTH.
    std::string mode = a[0].isNull() ? std::string("BOTH") : upperText(textOf(a[0], ctx.nls, b0));
    TrimSide side = TrimSide::Both;
    if (mode == "LEADING") {
        side = TrimSide::Leading;
    } else if (mode == "TRAILING") {
        side = TrimSide::Trailing;
    } else if (mode != "BOTH") {
        throw DatabaseError(0, "ORA_TRIM: unknown side '" + mode + "'");
    }
    std::string_view c = textOf(a[1], ctx.nls, b1);
    // The one character may take several bytes, so its length is compared with the whole text
    // instead of with 1.
    if (charLength(c, 0) != c.size()) throw DatabaseError(30001, "trim set should have only one character");
    return trimSet(textOf(a[2], ctx.nls, b2), c, side);
}

// ---- character codes ----

// CHR and ASCII take codes 128..255 as the Windows Latin-1 code page that the ERP's texts came
// from, and larger codes as the bytes of a UTF-8 sequence, as in a Unicode database.
static constexpr char16_t cp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                            0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

static Value fnChr(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[0].isNull()) return {};
    std::int64_t n = integerArg(a[0], ctx.nls);
    if (n < 0 || n > 0xFFFFFFFFll) throw outOfRange(a[0], ctx.nls);
    std::string out;
    if (n < 0x80) {
        out += char(n);
        return Value(std::move(out)); // CHR(0) is a one-character text, not NULL
    }
    if (n < 0x100) {
        appendChar(out, n < 0xA0 ? char32_t(cp1252High[n - 0x80]) : char32_t(n));
        return Value(std::move(out));
    }
    // Skips leading zero bytes and keeps later ones: 50089 is 0xC3A9 and gives C3 A9, the text
    // 'é'.
    for (int shift = 24; shift >= 0; shift -= 8)
        if ((n >> shift) != 0) out += char((n >> shift) & 0xFF);
    // The bytes must form a single character. 256 gives 01 00, where charLength returns 1 for a
    // text of 2 bytes, so it is refused.
    if (charLength(out, 0) != out.size()) throw outOfRange(a[0], ctx.nls);
    return Value(std::move(out));
}

// Undoes fnChr for codes below 256. Larger codes need not come back: CHR(50089) is 'é', for which
// this returns 233, because the one-byte code is preferred to the UTF-8 bytes.
static Value fnAscii(std::span<const Value> a, const FunctionContext& ctx)
{
    if (a[0].isNull()) return {};
    std::string buf;
    std::string_view s = textOf(a[0], ctx.nls, buf);
    std::size_t len;
    char32_t c = decodeChar(s, 0, len);
    if (len == 1 || (c >= 0xA0 && c <= 0xFF)) return Value(std::int64_t(c));
    // Has to come before the packing of bytes below, or characters of the table would give their
    // UTF-8 bytes instead of 128 to 159.
    for (int i = 0; i < 32; ++i)
        if (cp1252High[i] == c) return Value(0x80 + i);
    std::int64_t code = 0;
    for (std::size_t k = 0; k < len; ++k)
        code = (code << 8) | static_cast<unsigned char>(s[k]);
    return Value(code);
}

// A value stored into CHAR(n): blank-padded to n characters. A longer one is left for the column's
// length check to refuse.
static Value fnCharPad(std::span<const Value> a, const FunctionContext& ctx)
{
    // Blobs pass through untouched, as blanks would change their bytes.
    if (a[0].isNull() || a[0].type() == ValueType::Blob) return a[0];
    std::string b0;
    std::string text(textOf(a[0], ctx.nls, b0));
    const std::int64_t n = a[1].isNull() ? 0 : std::int64_t(a[1].toDouble());
    std::int64_t have = 0;
    for (std::size_t i = 0; i < text.size(); i += charLength(text, i))
        ++have;
    // Counts characters, not bytes: 'é' for CHAR(3) has 1, gets 2 blanks and ends up 4 bytes long.
    if (have < n) text.append(std::size_t(n - have), ' ');
    return Value(std::move(text));
}

// The two numbers are the fewest and the most arguments. The functions rely on them: fnSubstr
// reads a[1] unasked but tests a.size() before a[2], so a changed count needs a look at the
// function.
static const BuiltinFunction textFunctionTable[] = {
    {"ORA_CHAR_PAD", 2, 2, fnCharPad},
    {"UPPER", 1, 1, fnUpper},
    {"LOWER", 1, 1, fnLower},
    {"INITCAP", 1, 1, fnInitcap},
    {"LENGTH", 1, 1, fnLength},
    {"LENGTHB", 1, 1, fnLengthb},
    {"SUBSTR", 2, 3, fnSubstr},
    {"INSTR", 2, 4, fnInstr},
    {"LPAD", 2, 3, fnLpad},
    {"RPAD", 2, 3, fnRpad},
    {"TRANSLATE", 3, 3, fnTranslate},
    {"REPLACE", 2, 3, fnReplace},
    {"CONCAT", 2, 2, fnConcat},
    {"ORA_CONCAT", 1, -1, fnConcat},
    {"TRIM", 1, 1, fnTrim},
    {"LTRIM", 1, 2, fnLtrim},
    {"RTRIM", 1, 2, fnRtrim},
    {"ORA_TRIM", 3, 3, fnOraTrim},
    {"CHR", 1, 1, fnChr},
    {"ASCII", 1, 1, fnAscii},
};

// The span refers to a static table, so it stays valid after the call.
std::span<const BuiltinFunction> textFunctions()
{
    return textFunctionTable;
}

} // namespace dbserver::fn
