/*
 * Reads TrueType programs into a map of tables, cuts them down to chosen glyphs, and unites such
 * cuts again. Data runs from readFont through the checks of Font::fromTables to Font::subset,
 * which hands its tables to writeFont. Glyph numbers never change on the way: a dropped glyph
 * keeps an empty place in loca and zeros in hmtx. Union relies on this, filling the empty places
 * of one program from another and writing the result with writeFont. The byte helpers at the top
 * check no bounds, so each reader compares table sizes before it reads.
 */
#include "platform/pdf/TrueType.h"

#include <algorithm>
#include <cstring>

namespace pdf::ttf {

namespace {

// TrueType numbers are big-endian, so the bytes are joined by hand whatever the machine's own
// order. The caller must have made sure that at + 2 bytes exist.
std::uint32_t u16(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(b.constData()) + at;
    return std::uint32_t(p[0]) << 8 | p[1];
}

std::uint32_t u32(const QByteArray& b, qsizetype at)
{
    return u16(b, at) << 16 | u16(b, at + 2);
}

void put16(QByteArray& b, std::uint32_t v)
{
    b.append(char(v >> 8 & 0xff));
    b.append(char(v & 0xff));
}

void put32(QByteArray& b, std::uint32_t v)
{
    put16(b, v >> 16);
    put16(b, v & 0xffff);
}

// Overwrites two bytes already in the array, for fields whose value is known only after what
// follows them is written, such as a length or a checksum.
void set16(QByteArray& b, qsizetype at, std::uint32_t v)
{
    b[at] = char(v >> 8 & 0xff);
    b[at + 1] = char(v & 0xff);
}

void set32(QByteArray& b, qsizetype at, std::uint32_t v)
{
    set16(b, at, v >> 16);
    set16(b, at + 2, v & 0xffff);
}

// The sum of the big-endian 32-bit words, wrapping at 32 bits. A tail of one to three bytes counts
// as if filled with zeros: of 6 bytes, the last two are shifted by 24 and 16. The sum of an
// unpadded table therefore equals that of the padded one writeFont stores.
std::uint32_t checksum(const QByteArray& b)
{
    std::uint32_t sum = 0;
    const qsizetype whole = b.size() / 4 * 4;
    for (qsizetype i = 0; i < whole; i += 4) {
        sum += u32(b, i);
    }
    std::uint32_t last = 0;
    for (qsizetype i = whole; i < b.size(); ++i) {
        last |= std::uint32_t(std::uint8_t(b[i])) << (24 - 8 * (i - whole));
    }
    return sum + last;
}

constexpr std::uint32_t kHead = tag("head"), kLoca = tag("loca"), kGlyf = tag("glyf"), kHmtx = tag("hmtx"),
                        kHhea = tag("hhea"), kMaxp = tag("maxp"), kPost = tag("post"), kCmap = tag("cmap");

// Flags of a composite glyph's component.
constexpr std::uint32_t kArgsAreWords = 0x0001, kHaveScale = 0x0008, kMoreComponents = 0x0020,
                        kHaveXYScale = 0x0040, kHaveTwoByTwo = 0x0080;

// Where each component of a composite glyph starts (at its flags), and where the components end:
// end is -1 when the glyph is cut short among them.
struct Components
{
    std::vector<qsizetype> starts;
    qsizetype end = -1;
};

// Walks the variable-length records after the 10-byte glyph header. A record is 4 bytes of flags
// and glyph number, then 2 or 4 bytes of arguments, then 0, 2, 4 or 8 of scale. Flags 0x0029
// (words, scale, more) make 4 + 4 + 2 = 10 bytes, so a record at 10 is followed by one at 20.
Components componentRecords(const QByteArray& g)
{
    Components c;
    qsizetype at = 10;
    for (;;) {
        if (at + 4 > g.size()) {
            return c;
        }
        const std::uint32_t flags = u16(g, at);
        c.starts.push_back(at);
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        if (flags & kHaveScale) {
            at += 2;
        } else if (flags & kHaveXYScale) {
            at += 4;
        } else if (flags & kHaveTwoByTwo) {
            at += 8;
        }
        if (!(flags & kMoreComponents)) {
            // Only the first 4 bytes of the last record were checked against the size, so end can
            // lie past the glyph; withoutInstructions tests for that before cutting.
            c.end = at;
            return c;
        }
    }
}

// The glyphs a composite glyph is made of.
std::vector<std::uint32_t> componentsOf(const QByteArray& g)
{
    std::vector<std::uint32_t> out;
    // A negative contour count marks a composite glyph; a simple or empty one has no components.
    if (g.size() < 10 || std::int16_t(u16(g, 0)) >= 0) {
        return out;
    }
    for (const qsizetype start : componentRecords(g).starts) {
        out.push_back(u16(g, start + 2));
    }
    return out;
}

constexpr std::uint32_t kHaveInstructions = 0x0100;

// A glyph without its hinting instructions: the files are read on screens and printers that
// smooth outlines themselves, and the instructions are about half of a hinted font's glyphs.
QByteArray withoutInstructions(const QByteArray& g)
{
    if (g.size() < 10) {
        return g;
    }
    const auto contours = std::int16_t(u16(g, 0));
    if (contours >= 0) {
        // The instruction length follows the end points, 2 bytes for each contour: with 3 contours
        // it stands at 16. A glyph too short for its own numbers is returned unchanged.
        const qsizetype at = 10 + qsizetype(contours) * 2;
        if (at + 2 > g.size()) {
            return g;
        }
        const qsizetype length = u16(g, at);
        if (at + 2 + length > g.size()) {
            return g;
        }
        QByteArray out = g.left(at);
        put16(out, 0);
        out += g.mid(at + 2 + length);
        return out;
    }
    const Components c = componentRecords(g);
    if (c.end < 0 || c.end > g.size()) {
        return g;
    }
    // In a composite glyph the instructions come after the last component, so cutting there drops
    // them along with any padding. The flag announcing them must go too, or a reader would look
    // for a length that is no longer there. starts is not empty here, since end is set only after
    // a record was added.
    const qsizetype at = c.end, lastFlags = c.starts.back();
    QByteArray out = g.left(at);
    set16(out, lastFlags, u16(g, lastFlags) & ~kHaveInstructions);
    return out;
}

// Glyph offsets of the loca table of a font whose head says format (0 short, 1 long).
std::optional<std::vector<std::uint32_t>> readLoca(const QByteArray& loca, int format, int glyphs,
                                                   qsizetype glyfSize)
{
    std::vector<std::uint32_t> out(std::size_t(glyphs) + 1);
    // There is one offset more than there are glyphs, as a glyph's length is the next offset less
    // its own.
    const qsizetype need = qsizetype(glyphs + 1) * (format ? 4 : 2);
    if (loca.size() < need) {
        return std::nullopt;
    }
    for (int i = 0; i <= glyphs; ++i) {
        // The short format stores half the offset: a stored 50 means byte 100.
        out[std::size_t(i)] = format ? u32(loca, qsizetype(i) * 4) : u16(loca, qsizetype(i) * 2) * 2;
        // Offsets that never fall and never pass the end of glyf let the callers subtract
        // neighbours and cut without checking again.
        if (out[std::size_t(i)] > glyfSize || (i > 0 && out[std::size_t(i)] < out[std::size_t(i) - 1])) {
            return std::nullopt;
        }
    }
    return out;
}

// What a subset needs of head, maxp and hhea to be read.
bool headerTablesFit(const Tables& t)
{
    for (const std::uint32_t k : {kHead, kMaxp, kHhea, kHmtx, kLoca, kGlyf}) {
        if (t.find(k) == t.end()) {
            return false;
        }
    }
    // These sizes reach just past the last field read: the loca format at 50 in head, the glyph
    // count at 4 in maxp, the number of long metrics at 34 in hhea.
    return t.at(kHead).size() >= 54 && t.at(kMaxp).size() >= 6 && t.at(kHhea).size() >= 36;
}

} // namespace

std::optional<Tables> readFont(const QByteArray& file)
{
    if (file.size() < 12) {
        return std::nullopt;
    }
    const std::uint32_t version = u32(file, 0);
    // Other kinds of font file, such as OpenType with CFF outlines or a font collection, start
    // with another value and are refused.
    if (version != 0x00010000 && version != tag("true")) {
        return std::nullopt;
    }
    const int n = int(u16(file, 4));
    if (file.size() < 12 + qsizetype(n) * 16) {
        return std::nullopt;
    }
    Tables t;
    for (int i = 0; i < n; ++i) {
        const qsizetype rec = 12 + qsizetype(i) * 16;
        const std::uint32_t offset = u32(file, rec + 8), length = u32(file, rec + 12);
        // The sum is taken in qsizetype, as two 32-bit values added in their own type could wrap
        // round and pass the test.
        if (qsizetype(offset) + qsizetype(length) > file.size()) {
            return std::nullopt;
        }
        t[u32(file, rec)] = file.mid(offset, length);
    }
    return t;
}

QByteArray writeFont(const Tables& tables)
{
    const auto n = std::uint32_t(tables.size());
    // The directory's search fields come from the largest power of two not above the table count.
    // For 7 tables power is 4 and log2 is 2, which writes 64, 2 and 112 - 64 = 48.
    std::uint32_t power = 1, log2 = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, n);
    put16(out, power * 16);
    put16(out, log2);
    put16(out, n * 16 - power * 16);
    qsizetype offset = 12 + qsizetype(n) * 16;
    qsizetype headAt = -1;
    for (const auto& [t, data] : tables) {
        QByteArray d = data;
        if (t == kHead && d.size() >= 12) {
            // The head table holds a checksum adjustment at byte 8 that depends on the whole file,
            // so it counts as zero in every sum and is filled in last.
            set32(d, 8, 0);
            headAt = offset;
        }
        put32(out, t);
        put32(out, checksum(d));
        put32(out, std::uint32_t(offset));
        put32(out, std::uint32_t(d.size()));
        // Offsets advance by the padded size while the directory holds the real one: 10 bytes take
        // up 12. The second loop must go through the tables in the same order and pad alike, or
        // the offsets point elsewhere.
        offset += (d.size() + 3) / 4 * 4;
    }
    for (const auto& [t, data] : tables) {
        QByteArray d = data;
        if (t == kHead && d.size() >= 12) {
            set32(d, 8, 0);
        }
        out += d;
        out.append((4 - d.size() % 4) % 4, '\0');
    }
    if (headAt >= 0) {
        // With this value in place the 32-bit words of the whole file add up to 0xb1b0afba, as the
        // format asks.
        set32(out, headAt + 8, 0xb1b0afbaU - checksum(out));
    }
    return out;
}

std::optional<Font> Font::fromTables(Tables tables)
{
    if (!headerTablesFit(tables)) {
        return std::nullopt;
    }
    Font f;
    const QByteArray& head = tables.at(kHead);
    f.unitsPerEm_ = int(u16(head, 18));
    f.glyphCount_ = int(u16(tables.at(kMaxp), 4));
    f.longMetrics_ = int(u16(tables.at(kHhea), 34));
    // At least one long metric is required because advance falls back on the last one, and hmtx
    // must hold 4 bytes for each long metric and 2 for each remaining glyph.
    if (f.unitsPerEm_ == 0 || f.longMetrics_ == 0 || f.longMetrics_ > f.glyphCount_ ||
        tables.at(kHmtx).size() <
            qsizetype(f.longMetrics_) * 4 + qsizetype(f.glyphCount_ - f.longMetrics_) * 2) {
        return std::nullopt;
    }
    auto loca =
        readLoca(tables.at(kLoca), int(std::int16_t(u16(head, 50))), f.glyphCount_, tables.at(kGlyf).size());
    if (!loca) {
        return std::nullopt;
    }
    f.loca_ = std::move(*loca);
    // The tables are moved last, since head and the lookups above still refer to them.
    f.tables_ = std::move(tables);
    return f;
}

int Font::advance(std::uint32_t g) const
{
    if (int(g) >= glyphCount_) {
        return 0;
    }
    // Glyphs past the long metrics share the last advance: with 3 of them, glyph 7 reads entry 2,
    // at byte 8.
    const int i = std::min(int(g), longMetrics_ - 1);
    return int(u16(tables_.at(kHmtx), qsizetype(i) * 4));
}

// An empty result can also be a glyph of the font that has no outline, such as a space.
QByteArray Font::glyph(std::uint32_t g) const
{
    if (int(g) >= glyphCount_) {
        return {};
    }
    const std::uint32_t from = loca_[g], to = loca_[g + 1];
    return tables_.at(kGlyf).mid(from, to - from);
}

// Keeps the given glyphs, glyph 0 and whatever their composites are built from, under their old
// numbers, so that component references and the copied maxp and hhea still hold. Tables not named
// here are left out.
QByteArray Font::subset(const std::vector<std::uint32_t>& glyphs, const QByteArray& cmap) const
{
    std::vector<char> keep(std::size_t(glyphCount_), 0);
    std::vector<std::uint32_t> todo(glyphs);
    todo.push_back(0);
    while (!todo.empty()) {
        const std::uint32_t g = todo.back();
        todo.pop_back();
        // A glyph already kept is not opened again, which also ends the walk when composites refer
        // to each other in a circle.
        if (int(g) >= glyphCount_ || keep[g]) {
            continue;
        }
        keep[g] = 1;
        for (const std::uint32_t c : componentsOf(glyph(g))) {
            todo.push_back(c);
        }
    }
    const QByteArray& fullGlyf = tables_.at(kGlyf);
    const QByteArray& fullHmtx = tables_.at(kHmtx);
    QByteArray glyf, loca,
        hmtx(qsizetype(longMetrics_) * 4 + qsizetype(glyphCount_ - longMetrics_) * 2, '\0');
    loca.reserve(qsizetype(glyphCount_ + 1) * 4);
    for (int g = 0; g < glyphCount_; ++g) {
        // The offset is written before the glyph is tested, so a dropped glyph starts where the
        // next one does and has length zero.
        put32(loca, std::uint32_t(glyf.size()));
        if (!keep[std::size_t(g)]) {
            continue;
        }
        const std::uint32_t from = loca_[std::size_t(g)], to = loca_[std::size_t(g) + 1];
        const QByteArray bare = withoutInstructions(fullGlyf.mid(from, to - from));
        glyf += bare;
        glyf.append(qsizetype((4 - bare.size() % 4) % 4), '\0');
        // With 3 long metrics, glyph 1 has 4 bytes at 4, and glyph 5 has 2 bytes at 12 + 2 * 2 =
        // 16.
        const qsizetype m = g < longMetrics_ ? qsizetype(g) * 4
                                             : qsizetype(longMetrics_) * 4 + qsizetype(g - longMetrics_) * 2;
        const qsizetype len = g < longMetrics_ ? 4 : 2;
        std::copy_n(fullHmtx.constData() + m, len, hmtx.data() + m);
    }
    put32(loca, std::uint32_t(glyf.size()));
    Tables out;
    QByteArray head = tables_.at(kHead);
    set16(head, 50, 1); // long offsets
    out[kHead] = head;
    out[kHhea] = tables_.at(kHhea);
    out[kMaxp] = tables_.at(kMaxp);
    out[kHmtx] = hmtx;
    out[kLoca] = loca;
    out[kGlyf] = glyf;
    out[kCmap] = cmap;
    // the italic angle and the underline, without glyph names
    const auto post = tables_.find(kPost);
    if (post != tables_.end() && post->second.size() >= 32) {
        QByteArray p = post->second.left(32);
        // Version 3 of post is the one without glyph names, so its 32-byte header is the whole
        // table.
        set32(p, 0, 0x00030000);
        out[kPost] = p;
    }
    return writeFont(out);
}

// Maps code 0xf000 + first + i to glyphs[i], as a symbol font's (3, 0) table does. With first 32
// and three glyphs the codes run from 0xf020 to 0xf022, and the subtable is 32 + 3 * 2 = 38 bytes
// long.
QByteArray symbolCmap(int first, const std::vector<std::uint16_t>& glyphs)
{
    // one format 4 subtable of two segments: the codes, and the closing 0xffff
    QByteArray sub;
    const int segments = 2;
    put16(sub, 4);
    put16(sub, 0); // length, set below
    put16(sub, 0);
    put16(sub, segments * 2);
    put16(sub, 4);
    put16(sub, 1);
    put16(sub, 0);
    put16(sub, 0xf000 + std::uint32_t(first) + std::uint32_t(glyphs.size()) - 1); // end codes
    put16(sub, 0xffff);
    put16(sub, 0);
    put16(sub, 0xf000 + std::uint32_t(first)); // start codes
    put16(sub, 0xffff);
    put16(sub, 0); // deltas
    // A delta of 1 takes the closing code 0xffff round to glyph 0.
    put16(sub, 1);
    put16(sub, segments * 2); // the glyph array follows the range offsets
    put16(sub, 0);
    for (const std::uint16_t g : glyphs) {
        put16(sub, g);
    }
    set16(sub, 2, std::uint32_t(sub.size()));
    QByteArray cmap;
    put16(cmap, 0);
    put16(cmap, 1);
    put16(cmap, 3);
    put16(cmap, 0);
    // The subtable starts after the 4-byte header and this single 8-byte record.
    put32(cmap, 12);
    return cmap + sub;
}

// Takes in the glyphs of another subset of the same font, or returns false with the union as it
// was. Only long loca offsets are accepted, which is what subset writes. grew is set to true when
// an outline is added but never to false, so the caller must clear it first.
bool Union::add(const QByteArray& program, bool* grew)
{
    const std::optional<Tables> t = readFont(program);
    if (!t || !headerTablesFit(*t) || u16(t->at(kHead), 50) != 1) {
        return false;
    }
    const int glyphs = int(u16(t->at(kMaxp), 4)), longMetrics = int(u16(t->at(kHhea), 34));
    const qsizetype hmtxSize = qsizetype(longMetrics) * 4 + qsizetype(glyphs - longMetrics) * 2;
    const QByteArray &glyf = t->at(kGlyf), &hmtx = t->at(kHmtx);
    if (longMetrics > glyphs || hmtx.size() != hmtxSize) {
        return false;
    }
    const auto loca = readLoca(t->at(kLoca), 1, glyphs, glyf.size());
    if (!loca) {
        return false;
    }
    // The first program sets the frame, with no outlines and zero metrics; the loops below then
    // fill it and can find no conflict.
    if (tables_.empty()) {
        tables_ = *t;
        glyphs_.assign(std::size_t(glyphs), QByteArray());
        hmtx_ = QByteArray(hmtxSize, '\0');
    } else {
        if (tables_.size() != t->size()) {
            return false;
        }
        // Everything but outlines, offsets and metrics must match byte for byte. As maxp and hhea
        // are among the tables compared, the glyph count and hmtx size equal those of glyphs_ and
        // hmtx_, which the loops below index by.
        for (const auto& [k, data] : tables_) {
            const auto other = t->find(k);
            if (other == t->end()) {
                return false;
            }
            if (k == kGlyf || k == kLoca || k == kHmtx) {
                continue;
            }
            // the head's checksum adjustment differs with the glyphs
            if (k == kHead ? data.size() != other->second.size() || data.left(8) != other->second.left(8) ||
                                 data.mid(12) != other->second.mid(12)
                           : data != other->second) {
                return false;
            }
        }
    }
    // first every conflict, so that a refused program leaves nothing behind
    for (int g = 0; g < glyphs; ++g) {
        const auto i = std::size_t(g);
        const std::uint32_t from = (*loca)[i], to = (*loca)[i + 1];
        if (from != to && !glyphs_[i].isEmpty() &&
            (glyphs_[i].size() != qsizetype(to - from) ||
             std::memcmp(glyphs_[i].constData(), glyf.constData() + from, to - from) != 0)) {
            return false;
        }
    }
    // Advances and side bearings are both 2 bytes wide, so one step serves for both. Zero counts
    // as not filled in, because subset leaves zeros for dropped glyphs.
    for (qsizetype i = 0; i < hmtxSize; i += 2) {
        const std::uint32_t x = u16(hmtx_, i), y = u16(hmtx, i);
        if (x != 0 && y != 0 && x != y) {
            return false;
        }
    }
    for (int g = 0; g < glyphs; ++g) {
        const auto i = std::size_t(g);
        const std::uint32_t from = (*loca)[i], to = (*loca)[i + 1];
        if (from != to && glyphs_[i].isEmpty()) {
            glyphs_[i] = glyf.mid(from, to - from);
            if (grew != nullptr) {
                *grew = true;
            }
        }
    }
    for (qsizetype i = 0; i < hmtxSize; i += 2) {
        if (u16(hmtx_, i) == 0) {
            set16(hmtx_, i, u16(hmtx, i));
        }
    }
    return true;
}

// Rebuilds loca in the long format, which the kept head already announces. The outlines are joined
// with the padding they were cut out with, so none is added here.
QByteArray Union::program() const
{
    Tables out = tables_;
    QByteArray glyf, loca;
    for (const QByteArray& g : glyphs_) {
        put32(loca, std::uint32_t(glyf.size()));
        glyf += g;
    }
    put32(loca, std::uint32_t(glyf.size()));
    out[kGlyf] = glyf;
    out[kLoca] = loca;
    out[kHmtx] = hmtx_;
    return writeFont(out);
}

} // namespace pdf::ttf
