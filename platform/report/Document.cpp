/*
 * Joins report documents and resolves what their primitives refer to. Primitives name fonts and
 * pictures by index, so both tables are filled through lookups that reuse a matching entry and
 * otherwise add at the end. Joining two documents translates the incoming indexes into these
 * tables and turns page marks into fixed text. The text dump reads the same tables and follows the
 * same mark rules, so it shows texts as a page prints them.
 */
#include "platform/report/Document.h"

#include <cmath>

namespace rpt {

// Adds f only when no stored font equals it in every field, colour included. New entries go last,
// so indexes already held by primitives stay right.
int Document::fontIndex(const FontSpec& f)
{
    // Reports use a handful of fonts; the most recent ones come back most often.
    for (int i = int(fonts.size()) - 1; i >= 0; --i) {
        if (fonts[std::size_t(i)] == f) {
            return i;
        }
    }
    fonts.push_back(f);
    return int(fonts.size()) - 1;
}

// Pictures match by QImage's cache key, which copies sharing the same data have in common. Pixels
// are not compared, so equal pictures loaded separately take two entries.
int Document::addImage(const QImage& img)
{
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (images[i].cacheKey() == img.cacheKey()) {
            return int(i);
        }
    }
    images.push_back(img);
    return int(images.size()) - 1;
}

void Document::append(const Document& other)
{
    // Old index to new index: if the other document's font 0 is already font 2 here, fontOf[0] is
    // 2.
    std::vector<int> fontOf(other.fonts.size()), imageOf(other.images.size());
    for (std::size_t i = 0; i < other.fonts.size(); ++i) {
        fontOf[i] = fontIndex(other.fonts[i]);
    }
    for (std::size_t i = 0; i < other.images.size(); ++i) {
        imageOf[i] = addImage(other.images[i]);
    }
    pages.reserve(pages.size() + other.pages.size());
    for (int k = 0; k < other.pageCount(); ++k) {
        Page pg = other.pages[std::size_t(k)];
        for (Primitive& p : pg.items) {
            if (p.pageMarks) {
                // Resolved against the other document while k is still its own page index: page 1
                // of 3 stays "1" of "3" even when it lands here as page 8.
                p.text = other.textOf(p, k);
                p.pageMarks = false;
            }
            if (p.font >= 0) {
                p.font = fontOf[std::size_t(p.font)];
            }
            if (p.image >= 0) {
                p.image = imageOf[std::size_t(p.image)];
            }
        }
        pages.push_back(std::move(pg));
    }
}

QString Document::textOf(const Primitive& p, int pageIndex) const
{
    if (!p.pageMarks) {
        return p.text;
    }
    QString t = p.text;
    t.replace(QLatin1String("[N]"), QString::number(pageIndex + 1));
    t.replace(QLatin1String("[M]"), complete ? QString::number(pageCount()) : QStringLiteral("?"));
    return t;
}

namespace {

QString mm(double v)
{
    double r = std::round(v * 10) / 10;
    // -0.04 becomes -0.4 and then rounds to a negative zero, which still compares equal to 0.
    if (r == 0) {
        r = 0; // no "-0.0"
    }
    return QString::number(r, 'f', 1);
}

QString alignCode(HAlign a)
{
    switch (a) {
    case HAlign::Left:
        return QStringLiteral("L");
    case HAlign::Center:
        return QStringLiteral("C");
    case HAlign::Right:
        return QStringLiteral("R");
    case HAlign::Justify:
        return QStringLiteral("J");
    }
    return {};
}

// Colour is left out, so a dump does not tell apart two fonts that differ only in it.
QString fontCode(const FontSpec& f)
{
    QString s = f.family + QLatin1Char(' ') + QString::number(f.size);
    if (f.bold) {
        s += QStringLiteral(" bold");
    }
    if (f.italic) {
        s += QStringLiteral(" italic");
    }
    if (f.underline) {
        s += QStringLiteral(" underline");
    }
    return s;
}

} // namespace

QString Document::dumpText() const
{
    QString out;
    for (int i = 0; i < pageCount(); ++i) {
        const Page& pg = pages[std::size_t(i)];
        out += QStringLiteral("=== page %1 of %2 (%3 x %4) ===\n")
                   .arg(i + 1)
                   .arg(complete ? QString::number(pageCount()) : QStringLiteral("?"))
                   .arg(mm(pg.width), mm(pg.height));
        for (const Primitive& p : pg.items) {
            const QString box = mm(p.x) + QLatin1Char(' ') + mm(p.y) + QLatin1Char(' ') + mm(p.w) +
                                QLatin1Char(' ') + mm(p.h);
            switch (p.kind) {
            case Primitive::Text:
                // Needs a valid font index: a text left at the default of -1 would read outside
                // fonts.
                out += QStringLiteral("text ") + box + QLatin1Char(' ') + alignCode(p.align) +
                       QLatin1Char(' ') + fontCode(fonts[std::size_t(p.font)]) + QStringLiteral(" | ") +
                       textOf(p, i) + QLatin1Char('\n');
                break;
            case Primitive::Line:
                out += QStringLiteral("line ") + box + QLatin1Char('\n');
                break;
            case Primitive::Rect:
            case Primitive::Ellipse:
                out += (p.kind == Primitive::Rect ? QStringLiteral("rect ") : QStringLiteral("ellipse ")) +
                       box + (p.fill.alpha() ? QStringLiteral(" fill ") + p.fill.name() : QString()) +
                       (p.penWidth > 0 ? QString() : QStringLiteral(" no-outline")) + QLatin1Char('\n');
                break;
            case Primitive::Image: {
                const QImage& img = images[std::size_t(p.image)];
                out += QStringLiteral("image ") + box +
                       QStringLiteral(" %1x%2\n").arg(img.width()).arg(img.height());
                break;
            }
            case Primitive::CheckBox:
                out += QStringLiteral("check ") + box +
                       (p.checked ? QStringLiteral(" [x]\n") : QStringLiteral(" [ ]\n"));
                break;
            }
        }
    }
    return out;
}

} // namespace rpt
