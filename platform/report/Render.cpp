/*
 * Paints the items of a laid-out page through QPainter, onto a picture, a printer or a painter the
 * caller supplies. Positions and sizes are stored in millimetres, and the factor k, device dots
 * per millimetre, turns them into device units at the moment of drawing. renderPage and
 * printDocument work out k from their resolution and go through paintPage, which prepares the
 * document's fonts for that k and hands over to paintWith. Items are drawn in stored order, so a
 * later one covers an earlier one.
 */
#include "platform/report/Render.h"

#include "platform/report/Layout.h"
#include "platform/report/Report.h"

#include <QGlyphRun>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>

#include <memory>

namespace rpt {

namespace {

// A font drawn as glyph runs: no shaping per text, which is what makes long reports fast to
// write; the texts are Latin, where a character is one glyph.
struct DeviceFont
{
    // Sized in device pixels, so a DeviceFont serves just the scale it was made for.
    QRawFont raw;
    double ascent = 0;
    bool underline = false;
};

// Font sizes are in points, 72 to the inch. With 10 points at 300 dpi, k is 11.81, the size is
// 3.53 mm and the pixel size about 41.7.
DeviceFont deviceFont(const FontSpec& f, double dotsPerMm)
{
    DeviceFont d;
    d.raw = QRawFont::fromFont(qfontOf(f));
    d.raw.setPixelSize(f.size * 25.4 / 72 * dotsPerMm);
    d.ascent = ascentMm(f) * dotsPerMm;
    d.underline = f.underline;
    return d;
}

void drawText(QPainter& p, const Document& doc, const Primitive& it, int pageIndex, double k,
              const DeviceFont& df)
{
    const QString t = doc.textOf(it, pageIndex);
    if (t.isEmpty()) {
        return;
    }
    // Glyph i must belong to character i, because the blank tests below read t.at(i) beside
    // adv[i].
    QList<quint32> glyphs = df.raw.glyphIndexesForString(t);
    QList<QPointF> adv = df.raw.advancesForGlyphIndexes(glyphs);
    // The slack of 0.05 mm keeps rounding in the advances from cutting the last glyph of a text
    // measured to fit exactly.
    const double boxW = it.w * k + 0.05 * k;
    // What does not fit in the box is not printed.
    double width = 0;
    qsizetype n = 0;
    for (; n < adv.size(); ++n) {
        if (width + adv[n].x() > boxW) {
            break;
        }
        width += adv[n].x();
    }
    glyphs.resize(n);
    if (n == 0) {
        return;
    }
    double extra = 0; // added at each blank of a justified line
    // A text that was cut is not stretched. Otherwise the room left is shared among the blanks: a
    // 600-dot box with 570 dots of text and 3 blanks adds 10 dots at each. A text that runs into
    // the slack gives a negative share, which the loop below ignores.
    if (it.align == HAlign::Justify && n == adv.size()) {
        int blanks = 0;
        for (qsizetype i = 0; i < n; ++i) {
            blanks += t.at(i) == QLatin1Char(' ') ? 1 : 0;
        }
        if (blanks > 0) {
            extra = (it.w * k - width) / blanks;
        }
    }
    QList<QPointF> pos(n);
    double x = 0;
    for (qsizetype i = 0; i < n; ++i) {
        pos[i] = QPointF(x, 0);
        x += adv[i].x();
        if (extra > 0 && t.at(i) == QLatin1Char(' ')) {
            x += extra;
        }
    }
    double left = it.x * k;
    // Uses the width of the glyphs kept, so a cut text is still aligned by what is drawn.
    if (it.align == HAlign::Right) {
        left = (it.x + it.w) * k - width;
    } else if (it.align == HAlign::Center) {
        left = it.x * k + (it.w * k - width) / 2;
    }
    QGlyphRun run;
    run.setRawFont(df.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(pos);
    run.setUnderline(df.underline);
    // A glyph run is placed by its baseline, while it.y is the top of the box; the ascent bridges
    // the two.
    p.drawGlyphRun(QPointF(left, it.y * k + df.ascent), run);
}

QPen penOf(const Primitive& it, double k)
{
    QPen pen(it.penColor);
    // Never thinner than one device pixel: a 0.25 point line is 0.088 mm, a third of a pixel at 96
    // dpi, and is widened to 1.
    pen.setWidthF(std::max(it.penWidth * k, 1.0));
    // Flat caps end a line exactly at its end points; Qt's default square cap would lengthen it by
    // half the pen width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Keeps the order of doc.fonts, so that Primitive::font indexes both lists.
std::vector<DeviceFont> deviceFonts(const Document& doc, double k)
{
    std::vector<DeviceFont> fonts;
    fonts.reserve(doc.fonts.size());
    for (const FontSpec& f : doc.fonts) {
        fonts.push_back(deviceFont(f, k));
    }
    return fonts;
}

void paintWith(QPainter& p, const Document& doc, int pageIndex, double k,
               const std::vector<DeviceFont>& fonts)
{
    const Page& pg = doc.pages[std::size_t(pageIndex)];
    // The text colour now set in the painter's pen, which saves setting it again for each text.
    // Cases that change the pen put back an invalid colour, so the next text sets its own.
    QColor curColor;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const Primitive& it : pg.items) {
        const QRectF box(it.x * k, it.y * k, it.w * k, it.h * k);
        switch (it.kind) {
        case Primitive::Text: {
            const QColor c = doc.fonts[std::size_t(it.font)].color;
            if (c != curColor) {
                p.setPen(c);
                curColor = c;
            }
            drawText(p, doc, it, pageIndex, k, fonts[std::size_t(it.font)]);
            break;
        }
        case Primitive::Line:
            p.setPen(penOf(it, k));
            curColor = QColor();
            p.drawLine(QPointF(it.x * k, it.y * k), QPointF((it.x + it.w) * k, (it.y + it.h) * k));
            break;
        case Primitive::Rect:
        case Primitive::Ellipse:
            // Width 0 means no outline, as for text backgrounds. It must be caught here, since
            // penOf would raise it to one pixel.
            if (it.penWidth > 0) {
                p.setPen(penOf(it, k));
            } else {
                p.setPen(Qt::NoPen);
            }
            curColor = QColor();
            p.setBrush(it.fill.alpha() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
            if (it.kind == Primitive::Rect) {
                p.drawRect(box);
            } else {
                p.drawEllipse(box);
            }
            p.setBrush(Qt::NoBrush);
            break;
        case Primitive::Image:
            p.drawImage(box, doc.images[std::size_t(it.image)]);
            break;
        case Primitive::CheckBox: {
            QPen pen(Qt::black);
            pen.setWidthF(std::max(0.2 * k, 1.0));
            p.setPen(pen);
            curColor = QColor();
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
            // The tick is two strokes at fractions of the box, so it scales with it: down to the
            // low point at 0.45, 0.8, then up to the right.
            if (it.checked) {
                p.drawLine(box.topLeft() + QPointF(box.width() * 0.2, box.height() * 0.5),
                           box.topLeft() + QPointF(box.width() * 0.45, box.height() * 0.8));
                p.drawLine(box.topLeft() + QPointF(box.width() * 0.45, box.height() * 0.8),
                           box.topLeft() + QPointF(box.width() * 0.8, box.height() * 0.2));
            }
            break;
        }
        }
    }
}

} // namespace

void paintPage(QPainter& p, const Document& doc, int pageIndex, double k)
{
    // The fonts are built anew at each call, since they depend on k.
    paintWith(p, doc, pageIndex, k, deviceFonts(doc, k));
}

QImage renderPage(const Document& doc, int pageIndex, double dpi)
{
    const Page& pg = doc.pages[std::size_t(pageIndex)];
    const double k = dpi / 25.4;
    // Adding 0.5 rounds to the nearest pixel: A4 at 96 dpi is 793.7 by 1122.5 and becomes 794 by
    // 1123.
    QImage img(int(pg.width * k + 0.5), int(pg.height * k + 0.5), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, doc, pageIndex, k);
    return img;
}

void printDocument(const Document& doc, const QString& printerName, const QString& jobName, int copies)
{
    QPrinterInfo info =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        throw EReportError(printerName.isEmpty()
                               ? QStringLiteral("Não há impressora instalada")
                               : QStringLiteral("Impressora não encontrada: %1").arg(printerName));
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setCopyCount(copies);
    // Puts the painter's origin at the corner of the paper instead of the printable area, which is
    // where paintPage expects the page to start.
    printer.setFullPage(true);
    if (!doc.pages.empty()) {
        // The first page sets the paper size for the whole job, and does so before the painter
        // begins on the printer.
        const Page& pg = doc.pages.front();
        printer.setPageSize(QPageSize(QSizeF(pg.width, pg.height), QPageSize::Millimeter));
    }
    QPainter p;
    if (!p.begin(&printer)) {
        throw EReportError(QStringLiteral("A impressora %1 recusou o trabalho").arg(info.printerName()));
    }
    const double k = printer.resolution() / 25.4;
    for (int i = 0; i < doc.pageCount(); ++i) {
        // begin has already opened the first sheet; a new one is asked for only between pages.
        if (i > 0) {
            printer.newPage();
        }
        paintPage(p, doc, i, k);
    }
    p.end();
}

} // namespace rpt
