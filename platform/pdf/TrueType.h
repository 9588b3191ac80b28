#pragma once
// TrueType font programs as PDF files embed them: a subset holds the glyphs a file draws at their
// own glyph numbers, every other glyph left empty, so that two subsets of one font can be united
// into one. The report engine's PDF device cuts the subsets; the merge unites them, to keep one copy
// of a font in a merged file.

#include <QByteArray>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace pdf::ttf {

// The tables of a font program by their tag ('glyf' is 0x676c7966).
using Tables = std::map<std::uint32_t, QByteArray>;

constexpr std::uint32_t tag(const char (&t)[5])
{
    return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
           std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint32_t(std::uint8_t(t[3]));
}

// The tables of a font file; nullopt when the bytes are not a TrueType font.
std::optional<Tables> readFont(const QByteArray& file);
// A font file of the tables, with its directory and checksums.
QByteArray writeFont(const Tables& tables);

// The glyphs and metrics of a whole font that subsets are cut from.
class Font
{
public:
    // nullopt when a table a subset needs is missing or damaged.
    static std::optional<Font> fromTables(Tables tables);

    int glyphCount() const { return glyphCount_; }
    int unitsPerEm() const { return unitsPerEm_; }
    int advance(std::uint32_t glyph) const; // in font units
    const Tables& tables() const { return tables_; }

    // A font program with the given glyphs (and the glyphs they are composed of, and glyph 0) at
    // their numbers, every other glyph empty, and cmap as its character map. Hinting is left out
    // (the glyphs' instructions and the tables they use).
    QByteArray subset(const std::vector<std::uint32_t>& glyphs, const QByteArray& cmap) const;

private:
    QByteArray glyph(std::uint32_t g) const;

    Tables tables_;
    std::vector<std::uint32_t> loca_; // glyphCount_ + 1 offsets into glyf
    int glyphCount_ = 0;
    int unitsPerEm_ = 1000;
    int longMetrics_ = 0;
};

// A character map of one (3,0) subtable: the codes 0xf000 + c for c in first.. first +
// glyphs.size() - 1 to glyphs[c - first]; the form a symbolic simple font in a PDF reads.
QByteArray symbolCmap(int first, const std::vector<std::uint16_t>& glyphs);

// The glyphs of many subsets of one font gathered into one program, when each is in the form
// Font::subset makes: every table other than the glyphs and their metrics the same, and a glyph
// either empty or the same in all.
class Union
{
public:
    // Adds the glyphs of a program, telling in grew whether it brought any new; false, leaving the
    // union as it was, when the program is not a subset of the same font.
    bool add(const QByteArray& program, bool* grew = nullptr);
    bool empty() const { return tables_.empty(); }
    QByteArray program() const;

private:
    Tables tables_;
    std::vector<QByteArray> glyphs_;
    QByteArray hmtx_;
};

} // namespace pdf::ttf
