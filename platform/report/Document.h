#pragma once
// What the layout step produces and every renderer reads: pages of drawing primitives placed in
// millimetres from the page's top left corner. The document knows nothing of bands or data.

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace rpt {

enum class HAlign : std::uint8_t
{
    Left,
    Center,
    Right,
    Justify
};

struct FontSpec
{
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    bool operator==(const FontSpec&) const = default;
};

struct Primitive
{
    enum Kind : std::uint8_t
    {
        Text,
        Line,
        Rect,
        Ellipse,
        Image,
        CheckBox
    };
    Kind kind = Text;
    double x = 0, y = 0, w = 0, h = 0; // mm; a line runs from (x, y) to (x + w, y + h)
    QString text;
    int font = -1; // index into Document::fonts
    HAlign align = HAlign::Left;
    bool vcenter = false;
    // The text holds "[N]" and "[M]" marks for the page number and the page count, filled in
    // when the count is known (the report's last page is laid out only at the end).
    bool pageMarks = false;
    double penWidth = 0.2; // mm; 0 draws no outline
    QColor penColor = Qt::black;
    QColor fill = Qt::transparent;
    bool checked = false;
    int image = -1; // index into Document::images
};

struct Page
{
    double width = 210, height = 297; // mm
    std::vector<Primitive> items;
};

class Document
{
public:
    QString title;
    std::vector<Page> pages;
    std::vector<FontSpec> fonts;
    std::vector<QImage> images;
    // False while the layout stopped early (the viewer's first page): the count is not final.
    bool complete = true;

    int fontIndex(const FontSpec& f);
    int addImage(const QImage& img);
    int pageCount() const { return int(pages.size()); }
    // Adds the pages of another document after these, with its fonts and pictures (one picture
    // kept once). Its page numbers and count are filled in first, as that document printed them.
    void append(const Document& other);
    // A primitive's text as printed on page pageIndex (from 0).
    QString textOf(const Primitive& p, int pageIndex) const;

    // The document as plain lines, one per primitive, with positions rounded to 0.1 mm: what
    // golden-file tests compare.
    QString dumpText() const;
};

} // namespace rpt
