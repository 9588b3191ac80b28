/*
 * Turns a laid-out document into the bytes of a PDF 1.4 file and, through writePdf, into a file on
 * disk. A writer goes over the pages first, turning their primitives into drawing operators while
 * noting which characters and glyphs of each font face are used; the fonts can be cut down and
 * written after that. The object number is handed out before the object is written, so objects
 * refer to each other freely, and the byte offsets noted on the way become the cross-reference
 * table at the end. Loaded faces, compressed pictures and compressed font subsets live in
 * process-wide caches behind mutexes, so later files reuse them.
 */
#include "platform/report/PdfWriter.h"

#include "platform/pdf/TrueType.h"
#include "platform/report/Layout.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRawFont>

#include <zlib.h>

#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rpt {

namespace {

namespace ttf = pdf::ttf;

// The layout is in millimetres and the PDF in points, 72 to the inch of 25.4 mm: a page 297 mm
// high is 841.89 points.
constexpr double kPtPerMm = 72.0 / 25.4;

// The characters 0x80-0x9f of cp1252 (0 where the code is unused).
constexpr char16_t kCp1252High[32] = {0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
                                      0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017d, 0,
                                      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
                                      0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};

// First code of the simple fonts. Their FirstChar, their Widths array and the built-in cmap all
// start here, so the three must change together.
constexpr int kFirstCode = 32;

// Inverse of codeOf for the printable codes. Outside 0x80-0x9f cp1252 agrees with Unicode, so the
// code is the character; an unused code such as 0x81 gives 0.
char32_t unicodeOfCode(int code)
{
    return code >= 0x80 && code < 0xa0 ? kCp1252High[code - 0x80] : char32_t(code);
}

// The cp1252 code of a character, 0 when it has none among the printable ones.
int codeOf(char32_t u)
{
    // 0x7f and 0x80-0x9f are control characters in Unicode, so they are left out here and have no
    // code of their own.
    if ((u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u <= 0xff)) {
        return int(u);
    }
    // The characters cp1252 keeps in 0x80-0x9f lie elsewhere in Unicode and need a search: the
    // euro sign 0x20ac is entry 0 and gives 0x80.
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] != 0 && kCp1252High[i] == u) {
            return 0x80 + i;
        }
    }
    return 0;
}

void num(std::string& s, double v)
{
    long long r = std::llround(v * 100);
    if (r < 0) {
        s += '-';
        r = -r;
    }
    // The whole part and the hundredths are written apart, so the decimal mark is a point whatever
    // the locale.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, r / 100);
    s.append(buf, res.ptr);
    const int frac = int(r % 100);
    if (frac != 0) {
        s += '.';
        s += char('0' + frac / 10);
        if (frac % 10 != 0) {
            s += char('0' + frac % 10);
        }
    }
}

// Appends a whole number straight into the buffer, without a temporary string.
void integer(std::string& s, long long v)
{
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, res.ptr);
}

// Reads a big-endian 16-bit number, as font tables store them. Past the end of the data it gives
// 0, so a missing or short table reads as zeros and not out of bounds.
std::uint16_t be16(const QByteArray& b, qsizetype at)
{
    return b.size() < at + 2 ? 0 : std::uint16_t(std::uint8_t(b[at]) << 8 | std::uint8_t(b[at + 1]));
}

// A face of a font file, read once for every file written: its glyphs and metrics, and the glyphs
// and widths of the cp1252 codes.
struct Face
{
    QRawFont raw;
    // The parsed tables, which give advances and make the subset; raw stays beside it to find the
    // glyph of a character.
    ttf::Font font;
    std::string name;  // PostScript name
    // Set from the units per em: with 2048 of them an advance of 1024 becomes 500, half the font
    // size. Widths in this unit hold for any size, so one face serves them all.
    double toText = 1; // font units to 1/1000 of the size
    // Glyph 0 means that the face has nothing for the code; the text then goes by glyph number
    // instead.
    std::array<std::uint16_t, 256> glyphOfCode{};
    std::array<double, 256> widthOfCode{}; // 1/1000 of the size
    // The character map put into each subset, taking the codes of the simple font to glyphs.
    QByteArray cmap;
    // the descriptor, in 1/1000 of the size
    double ascent = 0, descent = 0, capHeight = 0, italicAngle = 0;
    std::array<double, 4> bbox{};
    int flags = 4; // symbolic
    double underlinePosition = -100, underlineThickness = 50;

    double width(std::uint32_t glyph) const { return font.advance(glyph) * toText; }
};

// Finds the name with id 6 in the font's name table. The record count is at byte 2, the start of
// the strings at byte 4, and records of 12 bytes follow from byte 6. A Windows Unicode record wins
// at once, a Macintosh one is kept in reserve, and failing both a name is built from family and
// style.
std::string postScriptName(const QByteArray& name, const QRawFont& raw)
{
    const int count = be16(name, 2), strings = be16(name, 4);
    std::string mac;
    for (int i = 0; i < count; ++i) {
        const qsizetype r = 6 + qsizetype(i) * 12;
        const int platform = be16(name, r), encoding = be16(name, r + 2), id = be16(name, r + 6);
        const int length = be16(name, r + 8), offset = be16(name, r + 10);
        // A record whose string would run past the table is passed over like one with another id.
        if (id != 6 || name.size() < strings + offset + length) {
            continue;
        }
        const QByteArray s = name.mid(strings + offset, length);
        if (platform == 3 && encoding == 1) {
            std::string out;
            // The string is UTF-16, high byte first; a PostScript name is plain ASCII, so the
            // second byte of each pair is the character.
            for (qsizetype k = 0; k + 1 < s.size(); k += 2) {
                out += s[k + 1];
            }
            return out;
        }
        if (platform == 1) {
            mac = s.toStdString();
        }
    }
    if (!mac.empty()) {
        return mac;
    }
    std::string out;
    // The result is written as a PDF name after a slash, where a blank would end it, so just ASCII
    // letters and digits are kept.
    for (const QChar c : raw.familyName() + raw.styleName()) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80) {
            out += char(c.unicode());
        }
    }
    return out;
}

// Builds a face from the font Qt picks for the report font. The order matters: the parsed font
// gives the units per em, these give toText, and the widths, box and descriptor figures are all
// scaled by it. Throws when the tables make no usable font.
std::unique_ptr<Face> loadFace(const FontSpec& spec)
{
    auto f = std::make_unique<Face>();
    f->raw = QRawFont::fromFont(qfontOf(spec));
    ttf::Tables tables;
    for (const char* t : {"head", "hhea", "hmtx", "maxp", "loca", "glyf", "cvt ", "fpgm", "prep", "post"}) {
        const QByteArray data = f->raw.fontTable(t);
        if (!data.isEmpty()) {
            // A tag is four characters and the closing zero, hence the array of five; "cvt "
            // carries its blank for that reason. Tables the font lacks are left out of the map.
            tables[ttf::tag(*reinterpret_cast<const char(*)[5]>(t))] = data;
        }
    }
    auto font = ttf::Font::fromTables(std::move(tables));
    if (!font) {
        throw EReportError(
            QStringLiteral("A fonte %1 não pode ser embutida no PDF").arg(f->raw.familyName()));
    }
    f->font = std::move(*font);
    f->toText = 1000.0 / f->font.unitsPerEm();
    f->name = postScriptName(f->raw.fontTable("name"), f->raw);
    std::vector<std::uint16_t> cmapGlyphs;
    for (int code = kFirstCode; code < 256; ++code) {
        const char32_t u = unicodeOfCode(code);
        std::uint16_t g = 0;
        if (u != 0) {
            const QString s = QString::fromUcs4(&u, 1);
            const QList<quint32> gl = f->raw.glyphIndexesForString(s);
            // Just a character that maps to exactly one glyph can be shown by a one-byte code.
            g = gl.size() == 1 ? std::uint16_t(gl.front()) : 0;
        }
        f->glyphOfCode[std::size_t(code)] = g;
        f->widthOfCode[std::size_t(code)] = g ? f->width(g) : 0;
        // Pushed for empty codes too, as 0, because position in the list stands for code: entry 0
        // is code 32, entry 33 is code 65.
        cmapGlyphs.push_back(g);
    }
    f->cmap = ttf::symbolCmap(kFirstCode, cmapGlyphs);
    const QByteArray head = f->raw.fontTable("head"), hhea = f->raw.fontTable("hhea");
    const QByteArray os2 = f->raw.fontTable("OS/2"), post = f->raw.fontTable("post");
    const auto s16 = [](const QByteArray& b, qsizetype at) { return double(std::int16_t(be16(b, at))); };
    f->bbox = {s16(head, 36) * f->toText, s16(head, 38) * f->toText, s16(head, 40) * f->toText,
               s16(head, 42) * f->toText};
    f->ascent = s16(hhea, 4) * f->toText;
    f->descent = s16(hhea, 6) * f->toText;
    // The capital height is in the OS/2 table from version 2 on, at byte 88, so the table must
    // reach 90 bytes; older fonts use the ascent in its place.
    f->capHeight = os2.size() >= 90 && be16(os2, 0) >= 2 ? s16(os2, 88) * f->toText : f->ascent;
    if (post.size() >= 12) {
        // The angle is a signed 16.16 fixed-point number, put together from its two halves: 0xFFF5
        // and 0x0000 give -11 degrees.
        f->italicAngle = double(std::int32_t(be16(post, 4) << 16 | be16(post, 6))) / 65536.0;
        f->underlinePosition = s16(post, 8) * f->toText;
        f->underlineThickness = s16(post, 10) * f->toText;
    }
    if (f->raw.style() != QFont::StyleNormal) {
        // The italic bit of the descriptor's flags, set beside the symbolic one.
        f->flags |= 64;
    }
    return f;
}

// Faces by the report font's family and style, several of which may be one face ("Arial" and
// "Helvetica" are DejaVu Sans); made once in the process.
const Face& faceOf(const FontSpec& spec)
{
    // Held through the loading as well, so two threads asking for the same font do not load it
    // twice. If loading throws, nothing has been stored and the next request tries again.
    static std::mutex lock;
    static std::unordered_map<std::string, const Face*> bySpec;
    static std::unordered_map<std::string, std::unique_ptr<Face>> faces;
    // The size is not in the key, since a face is measured in thousandths of it. Bold Arial gives
    // "arial/b-" and plain Arial "arial/--".
    const std::string key =
        spec.family.toLower().toStdString() + (spec.bold ? "/b" : "/-") + (spec.italic ? "i" : "-");
    const std::lock_guard<std::mutex> hold(lock);
    const auto known = bySpec.find(key);
    if (known != bySpec.end()) {
        return *known->second;
    }
    std::unique_ptr<Face> made = loadFace(spec);
    const std::string faceKey =
        (made->raw.familyName() + QLatin1Char('/') + made->raw.styleName()).toStdString();
    auto it = faces.find(faceKey);
    // When another family name led to the same face, the one just made is dropped and the first
    // kept. Entries are not erased, so the references handed out stay valid, and Writer::used can
    // tell faces apart by address.
    if (it == faces.end()) {
        it = faces.emplace(faceKey, std::move(made)).first;
    }
    bySpec.emplace(key, it->second.get());
    return *it->second;
}

// What a file uses of a face.
struct UsedFace
{
    // Points into the process-wide faces, which this does not own.
    const Face* face = nullptr;
    // Position in the writer's list, and the number in the resource names: /F0 is the simple font
    // of face 0 and /G0 its composite one.
    int index = 0;
    std::array<bool, 256> codes{};
    bool anyCode = false;
    // Ordered by glyph number. A glyph that shows several characters keeps the first met, and
    // copied text reads as that one.
    std::map<std::uint32_t, char32_t> glyphs; // drawn by number, with the character they show
    // Object numbers, 0 while the face has no font of that kind; run gives them out once the pages
    // have shown which kinds are needed.
    int simpleId = 0, compositeId = 0;
};

// A colour as last written to the page. The -1 of a new one equals no real colour, so the first
// fill or stroke on a page writes its operator.
struct Color
{
    int r = -1, g = -1, b = -1;
    bool operator==(const Color&) const = default;
};

// Drops the alpha; callers decide beforehand whether something is painted at all.
Color colorOf(const QColor& c)
{
    return {c.red(), c.green(), c.blue()};
}

// Numbers as num writes them, one space between each.
void nums(std::string& s, std::initializer_list<double> vs)
{
    bool first = true;
    for (const double v : vs) {
        if (!first) {
            s += ' ';
        }
        first = false;
        num(s, v);
    }
}

// Takes the operator as "rg" to fill or "RG" to stroke. Equal parts use the shorter grey form,
// with its case following the operator: 128, 128, 128 to fill is written as 0.5 g.
void color(std::string& s, const Color& c, const char* op)
{
    if (c.r == c.g && c.g == c.b) {
        num(s, c.r / 255.0);
        s += ' ';
        s += op[0] == 'R' ? 'G' : 'g';
    } else {
        nums(s, {c.r / 255.0, c.g / 255.0, c.b / 255.0});
        s += ' ';
        s += op;
    }
    s += '\n';
}

// Compresses into out (reused from call to call), giving the compressed length.
std::size_t deflateInto(std::vector<unsigned char>& out, const char* data, std::size_t size)
{
    // The worst-case size is reserved first, so the compressor has room. The buffer keeps that
    // size afterwards, and the length returned is the part that counts.
    uLongf len = compressBound(uLong(size));
    out.resize(len);
    if (compress2(out.data(), &len, reinterpret_cast<const Bytef*>(data), uLong(size), 6) != Z_OK) {
        throw EReportError(QStringLiteral("Não foi possível comprimir o conteúdo do PDF"));
    }
    return len;
}

// The same in a string of its own exact size, for results that are kept in a cache.
std::string deflated(const char* data, std::size_t size)
{
    std::vector<unsigned char> out;
    const std::size_t len = deflateInto(out, data, size);
    return std::string(reinterpret_cast<const char*>(out.data()), len);
}

// The last things made, by key, for the files written after: a slip's bank mark and its fonts'
// subsets come back in file after file, and compressing them is most of a one-slip file's cost.
template <class V> class Recent
{
public:
    explicit Recent(std::size_t capacity) : capacity_(capacity) {}

    // Finding an entry also makes it the newest. The shared pointer keeps the value alive for the
    // caller even if it is pushed out meanwhile; null means it is not held.
    std::shared_ptr<const V> find(const std::string& key)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        const auto it = index_.find(key);
        if (it == index_.end()) {
            return nullptr;
        }
        // Splicing moves the node without copying it, so the iterators in the index stay valid.
        items_.splice(items_.begin(), items_, it->second);
        return it->second->second;
    }
    void put(const std::string& key, std::shared_ptr<const V> value)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        // The lock is free between a failed find and this call, so another thread may have stored
        // the same key; its value stays.
        if (index_.count(key) != 0) {
            return;
        }
        items_.emplace_front(key, std::move(value));
        index_[key] = items_.begin();
        if (items_.size() > capacity_) {
            // The index entry goes first, because its key is read from the list item that the next
            // step destroys.
            index_.erase(items_.back().first);
            items_.pop_back();
        }
    }

private:
    using Item = std::pair<std::string, std::shared_ptr<const V>>;
    std::mutex lock_;
    // Newest first; the index holds iterators into this list, so the two change together under the
    // lock.
    std::list<Item> items_;
    std::unordered_map<std::string, typename std::list<Item>::iterator> index_;
    std::size_t capacity_;
};

// A picture as an image stream: dictionary (without its mask) and compressed samples, and the soft
// mask of a picture that is not opaque.
struct EncodedImage
{
    std::string dict, data, maskDict, mask;
};

// Compresses a picture in the smallest of three forms: one bit a pixel for pure black and white,
// eight for greys, 24 for colours. Transparency goes into a separate eight-bit mask, which stays
// empty for an opaque picture.
std::shared_ptr<const EncodedImage> encode(const QImage& src)
{
    auto e = std::make_shared<EncodedImage>();
    // A picture of only black and white is one bit a pixel.
    bool bilevel = src.format() == QImage::Format_Mono || src.format() == QImage::Format_MonoLSB;
    QImage img = src;
    if (!bilevel) {
        // Everything else becomes 32 bits a pixel, so the loops below can read a row as QRgb
        // values.
        img = src.hasAlphaChannel() ? src.convertToFormat(QImage::Format_ARGB32)
                                    : src.convertToFormat(QImage::Format_RGB32);
        bilevel = true;
        for (int y = 0; y < img.height() && bilevel; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                // Alpha is compared too, so a single transparent pixel rules out the one-bit form,
                // which has no mask.
                if (line[x] != 0xff000000U && line[x] != 0xffffffffU) {
                    bilevel = false;
                    break;
                }
            }
        }
    }
    std::string data, mask;
    const int w = img.width(), h = img.height();
    bool gray = false;
    if (bilevel) {
        // With a threshold and no dither pattern, black and white pixels stay exactly as they are.
        const QImage mono = img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        // In a one-bit DeviceGray image 0 is black. If colour 0 of the picture is the light one,
        // the bits are inverted below.
        const bool zeroIsBlack = qGray(mono.color(0)) < 128;
        // Whole bytes a row: 10 pixels take 2. Qt pads its rows to 4 bytes, so they are copied one
        // at a time without that padding.
        const int bytes = (w + 7) / 8;
        data.reserve(std::size_t(bytes * h));
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const char*>(mono.constScanLine(y));
            if (zeroIsBlack) {
                data.append(line, std::size_t(bytes));
            } else {
                for (int k = 0; k < bytes; ++k) {
                    data += char(~line[k]);
                }
            }
        }
        // padding bits of a row are left as they are; a reader skips them
    } else {
        gray = src.format() == QImage::Format_Grayscale8 || img.allGray();
        bool alpha = false;
        if (img.hasAlphaChannel()) {
            // An alpha channel may be there and yet be opaque throughout; a mask is made when some
            // pixel needs it.
            for (int y = 0; y < h && !alpha; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
                for (int x = 0; x < w; ++x) {
                    alpha = alpha || qAlpha(line[x]) != 255;
                }
            }
        }
        data.reserve(std::size_t(w * h * (gray ? 1 : 3)));
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb c = line[x];
                if (gray) {
                    // The three parts are equal in a grey pixel, so red stands for them all.
                    data += char(qRed(c));
                } else {
                    data += char(qRed(c));
                    data += char(qGreen(c));
                    data += char(qBlue(c));
                }
                if (alpha) {
                    mask += char(qAlpha(c));
                }
            }
        }
    }
    const std::string size =
        "/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h);
    e->dict = size + (bilevel ? " /ColorSpace /DeviceGray /BitsPerComponent 1"
                      : gray  ? " /ColorSpace /DeviceGray /BitsPerComponent 8"
                              : " /ColorSpace /DeviceRGB /BitsPerComponent 8");
    e->data = deflated(data.data(), data.size());
    if (!mask.empty()) {
        e->maskDict = size + " /ColorSpace /DeviceGray /BitsPerComponent 8";
        e->mask = deflated(mask.data(), mask.size());
    }
    return e;
}

// The picture encoded; a picture of colour or grey is kept for the next files by its cache key
// (a bar code, one bit a pixel, is cheap to encode and seldom the same twice).
std::shared_ptr<const EncodedImage> encodedImage(const QImage& img)
{
    static Recent<EncodedImage> recent(32);
    const bool bilevel = img.format() == QImage::Format_Mono || img.format() == QImage::Format_MonoLSB;
    // Qt gives a new key when a picture's contents change, and copies that share their data share
    // the key, so an entry cannot be stale.
    const std::string key = std::to_string(img.cacheKey());
    if (!bilevel) {
        if (auto e = recent.find(key)) {
            return e;
        }
    }
    auto e = encode(img);
    if (!bilevel) {
        recent.put(key, e);
    }
    return e;
}

// A face's subset of the given glyphs, compressed, with its size before.
struct EncodedProgram
{
    std::string data;
    // The uncompressed size, which the font file's stream must state as Length1.
    std::size_t length = 0;
};

// Builds one file in memory and is good for one run. The object being written goes to out_ and the
// page being drawn to content_, because drawing a picture may write its object to out_ halfway
// through the page.
class Writer
{
public:
    explicit Writer(const Document& doc) : doc_(doc)
    {
        out_.reserve(64 * 1024);
        content_.reserve(64 * 1024);
    }

    QByteArray run();

private:
    // Reserves an object number without writing anything. A number handed out must later go
    // through begin, or its entry in the cross-reference table would keep the offset 0.
    int newId()
    {
        offsets_.push_back(0);
        return int(offsets_.size()) - 1;
    }
    // Notes where the object starts. Objects do not nest: each one is ended before the next
    // begins.
    void begin(int id)
    {
        offsets_[std::size_t(id)] = qint64(out_.size());
        integer(out_, id);
        out_ += " 0 obj\n";
    }
    void end() { out_ += "\nendobj\n"; }
    void stream(int id, const std::string& dict, const char* data, std::size_t size, bool compress = true);
    // a stream whose bytes are compressed already
    void packedStream(int id, const std::string& dict, const std::string& packed);

    UsedFace& used(int fontIndex);
    void page(int index);
    void text(const Primitive& it, int pageIndex, double pageHeight);
    // Paths and pictures may not stand inside a text object, so it is closed before them. Nothing
    // is written when none is open, and consecutive texts share one.
    void endText()
    {
        if (inText_) {
            content_ += "ET\n";
            inText_ = false;
        }
    }
    // Colours and line width are written just when they change, which is right as long as content_
    // gets them through these functions alone.
    void fill(const Color& c)
    {
        if (!(c == fill_)) {
            color(content_, c, "rg");
            fill_ = c;
        }
    }
    void stroke(const QColor& qc, double width)
    {
        const Color c = colorOf(qc);
        if (!(c == stroke_)) {
            color(content_, c, "RG");
            stroke_ = c;
        }
        if (width != lineWidth_) {
            num(content_, width);
            content_ += " w\n";
            lineWidth_ = width;
        }
    }
    // Adds a rectangle to the path from its lower left corner, in points; the caller writes the
    // operator that paints it.
    void rect(double x, double y, double w, double h)
    {
        nums(content_, {x, y, w, h});
        content_ += " re ";
    }
    int image(int index);
    void fonts();
    std::string subsetName(const UsedFace& u, const std::vector<std::uint32_t>& glyphs) const;

    const Document& doc_;
    std::string out_, content_;
    std::vector<unsigned char> packed_;
    // Byte offset by object number. Entry 0 stands for the free object every cross-reference table
    // starts with, so real numbers begin at 1.
    std::vector<qint64> offsets_{0};
    // -1 until the font is first used.
    std::vector<int> faceOfFont_; // doc font -> used_ index
    std::vector<UsedFace> used_;
    // 0 until the picture is first drawn, so pictures not drawn are not written.
    std::vector<int> imageIds_;          // doc image -> object
    QHash<QByteArray, int> imageByBits_; // identical pictures share one object
    std::vector<int> pageIds_;
    int pagesId_ = 0, resourcesId_ = 0, toUnicodeId_ = 0;

    // the page's graphics state
    bool inText_ = false;
    // Where the last Td left the start of the line, in points; the next move is relative to it.
    double textX_ = 0, textY_ = 0, fontSize_ = -1, wordSpace_ = 0, lineWidth_ = -1;
    std::string fontName_;
    Color fill_, stroke_;
};

// Writes a whole stream object. An empty one, such as the content of a blank page, goes out with
// length 0 and no filter.
void Writer::stream(int id, const std::string& dict, const char* data, std::size_t size, bool compress)
{
    begin(id);
    out_ += "<< ";
    out_ += dict;
    if (compress && size > 0) {
        const std::size_t len = deflateInto(packed_, data, size);
        out_ += " /Filter /FlateDecode /Length ";
        integer(out_, static_cast<long long>(len));
        out_ += " >>\nstream\n";
        out_.append(reinterpret_cast<const char*>(packed_.data()), len);
    } else {
        out_ += " /Length ";
        integer(out_, static_cast<long long>(size));
        out_ += " >>\nstream\n";
        out_.append(data, size);
    }
    out_ += "\nendstream";
    end();
}

// Takes bytes compressed beforehand, which is what lets the cached pictures and font programs be
// written without compressing them again.
void Writer::packedStream(int id, const std::string& dict, const std::string& packed)
{
    begin(id);
    out_ += "<< ";
    out_ += dict;
    out_ += " /Filter /FlateDecode /Length ";
    integer(out_, static_cast<long long>(packed.size()));
    out_ += " >>\nstream\n";
    out_ += packed;
    out_ += "\nendstream";
    end();
}

// Gives the record of a document font's face, adding it at first use. Fonts that differ in size or
// colour, or whose families lead to one face, share a record and so one embedded font. The
// reference holds until a call adds another face, as the vector may then move.
UsedFace& Writer::used(int fontIndex)
{
    int& at = faceOfFont_[std::size_t(fontIndex)];
    if (at < 0) {
        const Face* face = &faceOf(doc_.fonts[std::size_t(fontIndex)]);
        for (std::size_t i = 0; i < used_.size(); ++i) {
            if (used_[i].face == face) {
                at = int(i);
            }
        }
        if (at < 0) {
            UsedFace u;
            u.face = face;
            u.index = int(used_.size());
            used_.push_back(u);
            at = u.index;
        }
    }
    return used_[std::size_t(at)];
}

// Prints one line of text. It measures the characters until the box is full, places the line by
// its alignment, and writes it as alternating runs: one-byte codes in the simple font, glyph
// numbers in the composite font for the rest. What it uses is noted in the face's record, from
// which fonts later makes the subset.
void Writer::text(const Primitive& it, int pageIndex, double pageHeight)
{
    const QString t = doc_.textOf(it, pageIndex);
    if (t.isEmpty()) {
        return;
    }
    const FontSpec& spec = doc_.fonts[std::size_t(it.font)];
    UsedFace& u = used(it.font);
    const Face& face = *u.face;
    const double size = spec.size;
    // Each character as a cp1252 code (in 1..255) or a glyph number (above), with its width; what
    // does not fit in the box is not printed.
    struct Glyph
    {
        std::uint32_t code; // code, or 256 + glyph
        char32_t unicode;
    };
    // Kept from call to call for its memory, hence cleared at each start.
    thread_local std::vector<Glyph> run;
    run.clear();
    // The box in thousandths of the font size, the unit of the widths, with 0.05 mm of slack so
    // that rounding in the layout does not cost a last character. A box of 20 mm at size 10 is
    // 20.05 mm, 56.84 points, or about 5684 units.
    const double box = (it.w + 0.05) * kPtPerMm * 1000 / size;
    double width = 0;
    int blanks = 0;
    bool whole = true;
    const char16_t* p = reinterpret_cast<const char16_t*>(t.constData());
    const char16_t* const stop = p + t.size();
    while (p < stop) {
        char32_t c = *p++;
        // A character beyond 0xffff takes two units of the string; they are joined so that it is
        // looked up as one.
        if (QChar::isHighSurrogate(c) && p < stop && QChar::isLowSurrogate(*p)) {
            c = QChar::surrogateToUcs4(char16_t(c), *p++);
        }
        const int code = codeOf(c);
        std::uint32_t g = code ? face.glyphOfCode[std::size_t(code)] : 0;
        double w = 0;
        if (code && g) {
            w = face.widthOfCode[std::size_t(code)];
        } else {
            // Reached when cp1252 lacks the character or the face has no glyph for its code. Glyph
            // 0, the font's sign for a missing character, prints if the face has none at all.
            const QList<quint32> gl = face.raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
            g = gl.isEmpty() ? 0 : gl.front();
            w = face.width(g);
        }
        if (width + w > box) {
            whole = false;
            break;
        }
        width += w;
        if (code && face.glyphOfCode[std::size_t(code)]) {
            run.push_back({std::uint32_t(code), c});
            // Blanks are counted among one-byte codes alone, because PDF adds word spacing just at
            // the single-byte code 32.
            blanks += code == ' ' ? 1 : 0;
        } else {
            run.push_back({256 + g, c});
        }
    }
    if (run.empty()) {
        return;
    }
    const double widthPt = width * size / 1000;
    double extra = 0; // added at each blank of a justified line
    // A line that was cut already fills its box and one without blanks has nowhere to stretch.
    // Otherwise the space left is shared out: 20 points over 4 blanks adds 5 to each.
    if (it.align == HAlign::Justify && whole && blanks > 0) {
        extra = (it.w * kPtPerMm - widthPt) / blanks;
    }
    double x = it.x * kPtPerMm;
    if (it.align == HAlign::Right) {
        x = (it.x + it.w) * kPtPerMm - widthPt;
    } else if (it.align == HAlign::Center) {
        x = it.x * kPtPerMm + (it.w * kPtPerMm - widthPt) / 2;
    }
    // The layout gives the top of the box, measured down the page; PDF places text by its
    // baseline, measured up from the bottom.
    const double y = pageHeight - (it.y + ascentMm(spec)) * kPtPerMm;

    if (!inText_) {
        // the font and the word spacing stay from one text object to the next; the position not
        content_ += "BT\n";
        // A new text object starts at the origin, so the remembered position must go back to 0
        // with it.
        inText_ = true;
        textX_ = textY_ = 0;
    }
    fill(colorOf(spec.color));
    if (extra != wordSpace_) {
        num(content_, extra);
        content_ += " Tw\n";
        wordSpace_ = extra;
    }
    nums(content_, {x - textX_, y - textY_});
    content_ += " Td";
    // Td moves by the rounded figures: the next move is from where this one ends
    textX_ += std::round((x - textX_) * 100) / 100;
    // A move of 10.126 is written as 10.13 and counted as 10.13, so rounding errors do not add up
    // along the page.
    textY_ += std::round((y - textY_) * 100) / 100;
    const std::string simpleName = "/F" + std::to_string(u.index),
                      compositeName = "/G" + std::to_string(u.index);
    std::size_t i = 0;
    while (i < run.size()) {
        const bool simple = run[i].code < 256;
        const std::string& name = simple ? simpleName : compositeName;
        // The font is chosen again just when name or size changes; a line mixing both kinds of run
        // switches back and forth, and the text position carries on from run to run.
        if (name != fontName_ || size != fontSize_) {
            content_ += name;
            content_ += ' ';
            num(content_, size);
            content_ += " Tf";
            fontName_ = name;
            fontSize_ = size;
        }
        if (simple) {
            u.anyCode = true;
            content_ += '(';
            for (; i < run.size() && run[i].code < 256; ++i) {
                const auto c = char(run[i].code);
                u.codes[run[i].code] = true;
                // Parentheses and the backslash have a meaning inside a PDF string and need a
                // backslash before them.
                if (c == '(' || c == ')' || c == '\\') {
                    content_ += '\\';
                    content_ += c;
                } else if (c == '\r') {
                    content_ += "\\r";
                } else {
                    content_ += c;
                }
            }
            content_ += ")Tj";
        } else {
            static const char hex[] = "0123456789ABCDEF";
            content_ += '<';
            for (; i < run.size() && run[i].code >= 256; ++i) {
                const std::uint32_t g = run[i].code - 256;
                u.glyphs.emplace(g, run[i].unicode);
                // Four hexadecimal digits a glyph, since Identity-H reads two bytes for each:
                // glyph 0x1A3 is written 01A3.
                content_ += hex[g >> 12 & 15];
                content_ += hex[g >> 8 & 15];
                content_ += hex[g >> 4 & 15];
                content_ += hex[g & 15];
            }
            content_ += ">Tj";
        }
    }
    content_ += '\n';
    if (spec.underline) {
        // The underline is a filled rectangle, which has to be drawn outside the text object.
        endText();
        fill(colorOf(spec.color));
        const double thick = std::max(face.underlineThickness * size / 1000, 0.1);
        double full = widthPt;
        if (extra > 0) {
            // A justified line is wider than its glyphs by what was added at the blanks, and the
            // underline must cover that too.
            full += extra * blanks;
        }
        rect(x, y + face.underlinePosition * size / 1000 - thick / 2, full, thick);
        content_ += "f\n";
    }
}

// Gives the object number of a picture, writing it at first use. This happens while a page is
// being drawn, with the object going to out_ and the page to content_.
int Writer::image(int index)
{
    int& id = imageIds_[std::size_t(index)];
    if (id != 0) {
        return id;
    }
    const std::shared_ptr<const EncodedImage> img = encodedImage(doc_.images[std::size_t(index)]);
    // the same picture under another QImage is the same stream
    const QByteArray key = QByteArray::fromStdString(img->dict) + QByteArray::fromStdString(img->data);
    const auto same = imageByBits_.constFind(key);
    if (same != imageByBits_.constEnd()) {
        id = *same;
        return id;
    }
    id = newId();
    imageByBits_.insert(key, id);
    std::string dict = img->dict;
    if (!img->mask.empty()) {
        // The mask is an object of its own, written before the picture that names it, as objects
        // cannot nest.
        const int maskId = newId();
        packedStream(maskId, img->maskDict, img->mask);
        dict += " /SMask " + std::to_string(maskId) + " 0 R";
    }
    packedStream(id, dict, img->data);
    return id;
}

// Draws a page into content_ and then writes it as a content stream and a page object. The parent
// and resource objects are named by number here and written after all pages.
void Writer::page(int index)
{
    const Page& pg = doc_.pages[std::size_t(index)];
    const double pageH = pg.height * kPtPerMm;
    content_.clear();
    // Each page starts with fresh graphics state, so what is remembered of the last one must be
    // forgotten; otherwise an operator the new page needs would be left out.
    inText_ = false;
    fontName_.clear();
    fontSize_ = -1;
    wordSpace_ = 0;
    lineWidth_ = -1;
    fill_ = stroke_ = Color{};
    auto pt = [&](double mm) { return mm * kPtPerMm; };
    for (const Primitive& it : pg.items) {
        if (it.kind == Primitive::Text) {
            text(it, index, pageH);
            continue;
        }
        endText();
        // PDF measures upwards from the bottom, so y is the item's lower edge: on a page of 297
        // mm, an item at 10 mm and 5 mm high has y at 841.89 - 42.52 = 799.37.
        const double x = pt(it.x), y = pageH - pt(it.y + it.h), w = pt(it.w), h = pt(it.h);
        switch (it.kind) {
        case Primitive::Text:
            break;
        case Primitive::Line:
            // The least width of 0.1 points keeps a thin pen from being rounded to 0, which PDF
            // draws as the thinnest line the device can make.
            stroke(it.penColor, std::max(pt(it.penWidth), 0.1));
            nums(content_, {x, pageH - pt(it.y)});
            content_ += " m ";
            nums(content_, {x + w, pageH - pt(it.y + it.h)});
            content_ += " l S\n";
            break;
        case Primitive::Rect:
        case Primitive::Ellipse: {
            const bool filled = it.fill.alpha() != 0, outlined = it.penWidth > 0;
            // With neither fill nor outline nothing may be written, since a path has to be ended
            // by a painting operator.
            if (!filled && !outlined) {
                break;
            }
            if (filled) {
                fill(colorOf(it.fill));
            }
            if (outlined) {
                stroke(it.penColor, std::max(pt(it.penWidth), 0.1));
            }
            if (it.kind == Primitive::Rect) {
                rect(x, y, w, h);
            } else {
                constexpr double k = 0.5522847498;
                // The ellipse is four cubic curves, one a quarter, anticlockwise from the
                // rightmost point. Their control points lie k times the radius along the tangents,
                // which comes very close to a true ellipse.
                const double cx = x + w / 2, cy = y + h / 2, rx = w / 2, ry = h / 2;
                auto pair = [&](double a, double b) {
                    nums(content_, {a, b});
                    content_ += ' ';
                };
                pair(cx + rx, cy);
                content_ += "m ";
                pair(cx + rx, cy + k * ry), pair(cx + k * rx, cy + ry), pair(cx, cy + ry);
                content_ += "c ";
                pair(cx - k * rx, cy + ry), pair(cx - rx, cy + k * ry), pair(cx - rx, cy);
                content_ += "c ";
                pair(cx - rx, cy - k * ry), pair(cx - k * rx, cy - ry), pair(cx, cy - ry);
                content_ += "c ";
                pair(cx + k * rx, cy - ry), pair(cx + rx, cy - k * ry), pair(cx + rx, cy);
                content_ += "c h ";
            }
            content_ += filled && outlined ? "B\n" : filled ? "f\n" : "S\n";
            break;
        }
        case Primitive::Image: {
            const int id = image(it.image);
            // A picture fills the unit square, so the matrix stretches it to w by h and moves it
            // to x, y. The q and Q around it undo the matrix for what follows and leave the
            // remembered colours true.
            content_ += "q ";
            nums(content_, {w, 0, 0, h, x, y});
            content_ += " cm /I";
            integer(content_, id);
            content_ += " Do Q\n";
            break;
        }
        case Primitive::CheckBox: {
            stroke(Qt::black, std::max(pt(0.2), 0.1));
            rect(x, y, w, h);
            content_ += "S\n";
            if (it.checked) {
                // y grows upwards here: the mark's points are mirrored
                auto at = [&](double fx, double fy) {
                    nums(content_, {x + w * fx, y + h * (1 - fy)});
                    content_ += ' ';
                };
                // The mark starts at the left in mid-height, goes down to its lowest point at 0.8
                // of the height and up to the right; the fractions count from the top.
                at(0.2, 0.5);
                content_ += "m ";
                at(0.45, 0.8);
                content_ += "l ";
                at(0.8, 0.2);
                content_ += "l S\n";
            }
            break;
        }
        }
    }
    endText();
    const int contentId = newId();
    stream(contentId, std::string(), content_.data(), content_.size());
    const int pageId = newId();
    pageIds_.push_back(pageId);
    begin(pageId);
    out_ += "<< /Type /Page /Parent ";
    integer(out_, pagesId_);
    out_ += " 0 R /MediaBox [0 0 ";
    nums(out_, {pg.width * kPtPerMm, pageH});
    out_ += "] /Resources ";
    integer(out_, resourcesId_);
    out_ += " 0 R /Contents ";
    integer(out_, contentId);
    out_ += " 0 R >>";
    end();
}

// PDF asks for six capital letters and a plus sign before the name of a subset. They come from a
// hash of the glyphs and the face name, so the same subset has the same name in every file, and
// different ones very likely differ.
std::string Writer::subsetName(const UsedFace& u, const std::vector<std::uint32_t>& glyphs) const
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const std::uint32_t g : glyphs) {
        h = (h ^ g) * 0x100000001b3ULL;
    }
    for (const char c : u.face->name) {
        h = (h ^ std::uint8_t(c)) * 0x100000001b3ULL;
    }
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += char('A' + h % 26);
        h /= 26;
    }
    return tag + '+' + u.face->name;
}

// Writes what each used face needs: the subset, its descriptor, and a simple font, a composite
// one, or both sharing that program. It runs after all pages are drawn, when the glyphs used are
// known, and after run has given out the font numbers and written the common character map.
void Writer::fonts()
{
    for (UsedFace& u : used_) {
        const Face& face = *u.face;
        std::vector<std::uint32_t> glyphs;
        for (int code = kFirstCode; code < 256; ++code) {
            if (u.codes[std::size_t(code)]) {
                glyphs.push_back(face.glyphOfCode[std::size_t(code)]);
            }
        }
        for (const auto& [g, c] : u.glyphs) {
            glyphs.push_back(g);
        }
        // Sorted and without duplicates, because a glyph may be used by code and by number; the
        // subset name and the cache key then depend on the set and not on the order of use.
        std::sort(glyphs.begin(), glyphs.end());
        glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
        const std::string name = subsetName(u, glyphs);
        static Recent<EncodedProgram> recent(64);
        std::string key = face.name;
        for (const std::uint32_t g : glyphs) {
            key += ' ' + std::to_string(g);
        }
        std::shared_ptr<const EncodedProgram> program = recent.find(key);
        if (!program) {
            const QByteArray bytes = face.font.subset(glyphs, face.cmap);
            auto made = std::make_shared<EncodedProgram>();
            made->data = deflated(bytes.constData(), std::size_t(bytes.size()));
            made->length = std::size_t(bytes.size());
            recent.put(key, made);
            program = made;
        }
        const int fileId = newId();
        packedStream(fileId, "/Length1 " + std::to_string(program->length), program->data);
        const int descriptorId = newId();
        begin(descriptorId);
        out_ += "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + std::to_string(face.flags) +
                " /FontBBox [";
        for (const double v : face.bbox) {
            num(out_, v);
            out_ += ' ';
        }
        out_ += "] /ItalicAngle ";
        num(out_, face.italicAngle);
        out_ += " /Ascent ";
        num(out_, face.ascent);
        out_ += " /Descent ";
        num(out_, face.descent);
        out_ += " /CapHeight ";
        num(out_, face.capHeight);
        out_ += " /StemV 80 /FontFile2 " + std::to_string(fileId) + " 0 R >>";
        end();
        if (u.simpleId) {
            begin(u.simpleId);
            out_ += "<< /Type /Font /Subtype /TrueType /BaseFont /" + name + " /FirstChar " +
                    std::to_string(kFirstCode) + " /LastChar 255 /Widths [";
            // One width for every code from FirstChar to LastChar, 224 in all, with 0 where there
            // is no glyph; a reader finds each by its position.
            for (int code = kFirstCode; code < 256; ++code) {
                num(out_, face.widthOfCode[std::size_t(code)]);
                out_ += code % 16 == 15 ? '\n' : ' ';
            }
            out_ += "] /FontDescriptor " + std::to_string(descriptorId) + " 0 R /ToUnicode " +
                    std::to_string(toUnicodeId_) + " 0 R >>";
            end();
        }
        if (u.compositeId) {
            const int cidId = newId(), mapId = newId();
            begin(u.compositeId);
            out_ += "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                    " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cidId) +
                    " 0 R] /ToUnicode " + std::to_string(mapId) + " 0 R >>";
            end();
            begin(cidId);
            out_ += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                    "/FontDescriptor " +
                    std::to_string(descriptorId) + " 0 R /CIDToGIDMap /Identity /W [";
            for (const auto& [g, c] : u.glyphs) {
                integer(out_, g);
                out_ += " [";
                num(out_, face.width(g));
                out_ += "] ";
            }
            out_ += "] >>";
            end();
            std::string map =
                "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << "
                "/Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /Adobe-Identity-UCS "
                "def /CMapType 2 def\n1 begincodespacerange <0000> <FFFF> endcodespacerange\n";
            auto hex4 = [&](std::uint32_t v) {
                static const char hex[] = "0123456789ABCDEF";
                for (int s = 12; s >= 0; s -= 4) {
                    map += hex[v >> s & 15];
                }
            };
            std::size_t left = u.glyphs.size();
            auto g = u.glyphs.begin();
            while (left > 0) {
                // A bfchar block may hold 100 entries at most, so 250 glyphs go out as blocks of
                // 100, 100 and 50.
                const std::size_t n = std::min<std::size_t>(left, 100);
                map += std::to_string(n) + " beginbfchar\n";
                for (std::size_t k = 0; k < n; ++k, ++g) {
                    map += '<';
                    hex4(g->first);
                    map += "> <";
                    char32_t c = g->second;
                    // Characters beyond 0xffff are written as a surrogate pair: 0x1F600 less
                    // 0x10000 is 0xF600, which gives D83D and DE00.
                    if (c >= 0x10000) {
                        c -= 0x10000;
                        hex4(0xd800 + (c >> 10));
                        hex4(0xdc00 + (c & 0x3ff));
                    } else {
                        hex4(c);
                    }
                    map += ">\n";
                }
                map += "endbfchar\n";
                left -= n;
            }
            map += "endcmap CMapName currentdict /CMap defineresource pop end end";
            stream(mapId, std::string(), map.data(), map.size());
        }
    }
}

// What the one-byte codes of every simple font read as.
std::string cp1252ToUnicode()
{
    // The ranges cover the codes that equal their Unicode character; those of 0x80-0x9f follow one
    // by one.
    std::string map =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry "
        "(Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /Adobe-Identity-UCS def /CMapType 2 "
        "def\n1 begincodespacerange <00> <FF> endcodespacerange\n"
        "2 beginbfrange\n<20> <7E> <0020>\n<A0> <FF> <00A0>\nendbfrange\n";
    // The count must stand before the entries, so they are counted first: 27 of the 32, below the
    // limit of 100 a block.
    int n = 0;
    for (int i = 0; i < 32; ++i) {
        n += kCp1252High[i] != 0 ? 1 : 0;
    }
    map += std::to_string(n) + " beginbfchar\n";
    char buf[32];
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] != 0) {
            std::snprintf(buf, sizeof buf, "<%02X> <%04X>\n", 0x80 + i, unsigned(kCp1252High[i]));
            map += buf;
        }
    }
    map += "endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end";
    return map;
}

// Makes a text string for the document information. In hexadecimal nothing needs escaping, and
// accented letters survive: "A" becomes FEFF0041 between angle brackets, an empty text just the
// mark.
std::string pdfText(const QString& s)
{
    // UTF-16 with its byte order mark, as a hexadecimal string
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        for (int sh = 12; sh >= 0; sh -= 4) {
            out += hex[u >> sh & 15];
        }
    }
    return out + '>';
}

// Writes the file in the order its parts become known: pages with their pictures, then fonts, then
// the resources, page tree, catalog and information that name them, and last the cross-reference
// table.
QByteArray Writer::run()
{
    // The bytes above 0x7f in the second line tell programs that move files that this one is
    // binary.
    out_ += "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    const int catalogId = newId();
    pagesId_ = newId();
    resourcesId_ = newId();
    const int infoId = newId();
    // Both tables must have their size before the first page, as text and image index them
    // directly.
    faceOfFont_.assign(doc_.fonts.size(), -1);
    imageIds_.assign(doc_.images.size(), 0);
    for (int i = 0; i < doc_.pageCount(); ++i) {
        page(i);
    }
    // Numbers are given to the fonts here because just now is it known which kinds of text each
    // face was used for.
    for (UsedFace& u : used_) {
        if (u.anyCode) {
            u.simpleId = newId();
        }
        if (!u.glyphs.empty()) {
            u.compositeId = newId();
        }
    }
    bool anySimple = false;
    for (const UsedFace& u : used_) {
        anySimple = anySimple || u.anyCode;
    }
    if (anySimple) {
        toUnicodeId_ = newId();
        const std::string map = cp1252ToUnicode();
        stream(toUnicodeId_, std::string(), map.data(), map.size());
    }
    fonts();
    begin(resourcesId_);
    out_ += "<< /ProcSet [/PDF /Text /ImageB /ImageC]";
    if (!used_.empty()) {
        out_ += " /Font <<";
        for (const UsedFace& u : used_) {
            if (u.simpleId) {
                out_ += " /F" + std::to_string(u.index) + ' ' + std::to_string(u.simpleId) + " 0 R";
            }
            if (u.compositeId) {
                out_ += " /G" + std::to_string(u.index) + ' ' + std::to_string(u.compositeId) + " 0 R";
            }
        }
        out_ += " >>";
    }
    // Several document pictures may share an object, and those not drawn are 0. Sorting a copy
    // puts the zeros first and equal numbers together, so a last entry other than 0 means there is
    // something to list.
    std::vector<int> images(imageIds_);
    std::sort(images.begin(), images.end());
    images.erase(std::unique(images.begin(), images.end()), images.end());
    if (!images.empty() && images.back() != 0) {
        out_ += " /XObject <<";
        for (const int id : images) {
            if (id != 0) {
                // The name repeats the object number, as page content wrote it: picture object 12
                // is /I12.
                out_ += " /I" + std::to_string(id) + ' ' + std::to_string(id) + " 0 R";
            }
        }
        out_ += " >>";
    }
    out_ += " >>";
    end();
    begin(pagesId_);
    out_ += "<< /Type /Pages /Count " + std::to_string(pageIds_.size()) + " /Kids [";
    for (const int id : pageIds_) {
        integer(out_, id);
        out_ += " 0 R ";
    }
    out_ += "] >>";
    end();
    begin(catalogId);
    out_ += "<< /Type /Catalog /Pages " + std::to_string(pagesId_) + " 0 R >>";
    end();
    begin(infoId);
    out_ += "<< /Title " + pdfText(doc_.title) + " /Creator " +
            pdfText(QStringLiteral("NIMBO - Sistemas Corporativos")) + " /Producer " +
            pdfText(QStringLiteral("NIMBO - Sistemas Corporativos")) + " /CreationDate (D:" +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() +
            "Z) >>";
    end();
    // Taken before the table is written, since startxref must point at its first byte.
    const qint64 xref = qint64(out_.size());
    out_ += "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
    char line[24];
    for (std::size_t i = 1; i < offsets_.size(); ++i) {
        // Each entry has to be exactly 20 bytes, blank and line end included, because readers find
        // an object's entry by multiplication.
        std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(offsets_[i]));
        out_ += line;
    }
    out_ += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " + std::to_string(catalogId) +
            " 0 R /Info " + std::to_string(infoId) + " 0 R >>\nstartxref\n" + std::to_string(xref) +
            "\n%%EOF\n";
    return QByteArray(out_.data(), qsizetype(out_.size()));
}

} // namespace

// Gives the whole file as bytes. Throws EReportError when a font cannot be embedded or compression
// fails.
QByteArray pdfOf(const Document& doc)
{
    if (doc.pages.empty()) {
        // a PDF file has at least one page
        Document blank;
        blank.title = doc.title;
        // A default page stands in, and the title is kept. The writer holds a reference to the
        // document, so blank has to live until run returns.
        blank.pages.emplace_back();
        return Writer(blank).run();
    }
    return Writer(doc).run();
}

void writePdf(const Document& doc, const QString& path)
{
    // made whole before the file is touched: a failure leaves an existing file as it was
    const QByteArray bytes = pdfOf(doc);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw EReportError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(path));
    }
    // Writes are buffered, so a full disk may show up just at the flush; both are checked, and a
    // file written in part is removed before the error is thrown.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        f.close();
        f.remove();
        throw EReportError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(path));
    }
}

} // namespace rpt
