/*
 * Measures text and turns a report's bands into pages. Data set rows drive the body: each band is
 * rendered in its own coordinates, then placed where a Flow stands, on a new page if it does not
 * fit. Creating a page finishes the footer of the page before, then puts the headers, which fixes
 * where the new body begins. Sub-details continue the same Flow, while sub-reports run the same
 * body code on Flows of their own. All share the page list, body tops and footer flags, and a page
 * limit ends the run by an exception.
 */
#include "platform/report/Layout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <map>

namespace rpt {

namespace {

// Slack in millimetres for comparing positions and heights, so that rounding in sums of doubles
// does not cause a page break.
constexpr double kEps = 0.01;
// Text is measured at this resolution, fine enough that rounding does not show in millimetres.
constexpr double kMeasureDpi = 1200;
// A number that does not fit its box is printed down to this part of its size, else as "#".
constexpr double kMinimumShrink = 0.5;

// A one-pixel image that serves only to give font metrics their resolution: 1200 / 0.0254 is about
// 47244 dots per metre.
const QImage& measureDevice()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(int(kMeasureDpi / 0.0254 + 0.5));
        i.setDotsPerMeterY(int(kMeasureDpi / 0.0254 + 0.5));
        return i;
    }();
    return img;
}

// Identifies a font by what changes its measurements. Underline and colour do not, so fonts that
// differ only in those share one cache entry.
struct FontKey
{
    FontSpec f;
    bool operator==(const FontKey& o) const
    {
        return f.family == o.f.family && f.size == o.f.size && f.bold == o.f.bold && f.italic == o.f.italic;
    }
};
size_t qHash(const FontKey& k, size_t seed = 0)
{
    return ::qHash(k.f.family, seed) ^ ::qHash(k.f.size) ^ (k.f.bold ? 1 : 0) ^ (k.f.italic ? 2 : 0);
}

// The cache holds pointers and never removes one, so a returned reference stays valid when the
// hash grows.
const QFontMetricsF& metricsOf(const FontSpec& f)
{
    static QHash<FontKey, QFontMetricsF*> cache;
    auto it = cache.find(FontKey{f});
    if (it != cache.end()) {
        return **it;
    }
    auto* m = new QFontMetricsF(qfontOf(f), &measureDevice());
    cache.insert(FontKey{f}, m);
    return *m;
}

// At 1200 dots per inch, 1200 device pixels make 25.4 mm.
constexpr double toMm(double devicePx)
{
    return devicePx * 25.4 / kMeasureDpi;
}

} // namespace

// Picks one of four families by parts of the requested name, the Liberation test winning over mono
// and mono over serif. "Courier New" gives DejaVu Sans Mono, "MS Sans Serif" is kept from the
// serif branch by its "sans", and an unknown name ends at DejaVu Sans. Measuring goes through this
// font too, so a change here moves line breaks and fitted sizes.
QFont qfontOf(const FontSpec& f)
{
    const QString fam = f.family.toLower();
    const bool mono = fam.contains(QLatin1String("courier")) || fam.contains(QLatin1String("mono"));
    const bool serif = fam.contains(QLatin1String("times")) ||
                       (fam.contains(QLatin1String("serif")) && !fam.contains(QLatin1String("sans")));
    // Liberation Sans, where a report asks for it, has Arial's metrics: texts take the widths a
    // layout designed for Arial gives them.
    const bool liberation = fam.contains(QLatin1String("liberation sans"));
    QFont q(liberation ? QStringLiteral("Liberation Sans")
            : mono     ? QStringLiteral("DejaVu Sans Mono")
            : serif    ? QStringLiteral("DejaVu Serif")
                       : QStringLiteral("DejaVu Sans"));
    q.setPointSizeF(f.size);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setHintingPreference(QFont::PreferNoHinting);
    // latinOf's per-character sums hold only without kerning, which would make a pair narrower or
    // wider than its two advances.
    q.setKerning(false);
    // No ligatures: a reader of the PDF (pdftotext, a search) must find "fi" as two letters, and
    // a non-zero letter spacing is what turns them off in this Qt.
    q.setLetterSpacing(QFont::AbsoluteSpacing, 0.0001);
    q.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::ForceOutline));
    return q;
}

double textWidthMm(const QString& text, const FontSpec& f)
{
    return toMm(metricsOf(f).horizontalAdvance(text));
}

double lineHeightMm(const FontSpec& f)
{
    return toMm(metricsOf(f).height());
}

double ascentMm(const FontSpec& f)
{
    return toMm(metricsOf(f).ascent());
}

namespace {

// The advances of the Latin-1 characters of a font, in device pixels. Text is drawn without
// kerning or ligatures, so a Latin text is as wide as the sum of its characters' advances; summing
// them is what keeps fitting every text of a long report cheap.
struct LatinAdvances
{
    double w[256];
};

const LatinAdvances& latinOf(const FontSpec& f)
{
    static QHash<FontKey, LatinAdvances*> cache;
    auto it = cache.find(FontKey{f});
    if (it != cache.end()) {
        return **it;
    }
    const QFontMetricsF& m = metricsOf(f);
    auto* a = new LatinAdvances;
    for (int c = 0; c < 256; ++c) {
        // Control characters below 0x20 count as having no width.
        a->w[c] = c < 0x20 ? 0 : m.horizontalAdvance(QChar(char16_t(c)));
    }
    cache.insert(FontKey{f}, a);
    return *a;
}

} // namespace

// Returns the longest beginning of the text that fits the width, with 0.05 mm of tolerance; a
// width of 50 mm allows 50.05 * 1200 / 25.4, about 2365 device pixels. The result is either the
// whole text or a prefix of it, which fits() relies on.
QString fitText(const QString& text, const FontSpec& f, double width)
{
    const double limit = (width + 0.05) * kMeasureDpi / 25.4;
    const LatinAdvances& a = latinOf(f);
    double sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 256) {
            // beyond Latin-1: measured as Qt draws it
            const QFontMetricsF& m = metricsOf(f);
            if (m.horizontalAdvance(text) <= limit) {
                return text;
            }
            // Binary search for the longest fitting prefix. The whole text is already known not to
            // fit, so hi starts one below its size; lo is a length that fits, at first the empty
            // prefix. Rounding mid up makes lo = mid always advance, so the loop ends.
            qsizetype lo = 0, hi = text.size() - 1;
            while (lo < hi) {
                const qsizetype mid = (lo + hi + 1) / 2;
                if (m.horizontalAdvance(text.left(mid)) <= limit) {
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
            }
            return text.left(lo);
        }
        sum += a.w[c];
        // The character at i crossed the limit and is left out; if it is the first one, the result
        // is empty.
        if (sum > limit) {
            return text.left(i);
        }
    }
    return text;
}

namespace {

// A text that reads as a number: an amount, a percentage, a date or a time, a document number.
// Cut at the box's edge it would read as another number.
bool readsAsNumber(const QString& text)
{
    bool digit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit()) {
            // A digit must turn up somewhere: "R$ 1.234,56" and "12/05" read as numbers, "--" does
            // not. A capital R is accepted only directly before a dollar sign.
            digit = true;
        } else if (c == QLatin1Char('R') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('$')) {
            ++i;
        } else if (!QStringView(u" .,-+/:%()$").contains(c)) {
            return false;
        }
    }
    return digit;
}

bool fits(const QString& text, const FontSpec& f, double width)
{
    return fitText(text, f, width).size() == text.size();
}

} // namespace

// Tries three ways in turn: the text as it is, a cut if it does not read as a number, and for a
// number a smaller font or, failing that, a row of "#". The returned font must be used with the
// returned text, since only the pair fits.
FittedText fitBox(const QString& text, const FontSpec& f, double width)
{
    if (fits(text, f, width)) {
        return {text, f};
    }
    if (!readsAsNumber(text)) {
        return {fitText(text, f, width), f};
    }
    // Width grows with the size (the text is drawn unhinted), so the size that fits is near
    // the ratio of the widths; a step down covers what rounding leaves.
    FontSpec smaller = f;
    const double ratio = width / std::max(textWidthMm(text, f), kEps);
    // A 10 pt number 25 mm wide in a 20 mm box has a ratio of 0.8, so 8.0 pt is tried first, then
    // 0.1 less each time, and nothing under 5 pt. The kEps in the ratio keeps a text of no width
    // from dividing by zero.
    for (double size = std::floor(f.size * ratio * 10) / 10; size >= f.size * kMinimumShrink; size -= 0.1) {
        smaller.size = size;
        // a little inside the box, so that no device's rounding drops the last digit
        if (fits(text, smaller, width - 0.05)) {
            return {text, smaller};
        }
    }
    const double hash = textWidthMm(QStringLiteral("#"), f);
    // As many "#" as fill the box at the original size: 3 mm signs in a 10 mm box give 3. A
    // negative width gives none.
    const int n = hash > 0 ? int(std::floor((width + 0.05) / hash)) : 0;
    return {fitText(QString(std::max(n, 0), QLatin1Char('#')), f, width), f};
}

// Breaks text at line ends and spaces. Runs of spaces collapse into one, and an empty paragraph
// still gives one empty line, so an empty text yields one line, not none. lastOfParagraph gets one
// entry per line, appended to what the caller's vector already holds, true where the line ends its
// paragraph.
QStringList wrapText(const QString& text, const FontSpec& f, double width, std::vector<bool>* lastOfParagraph)
{
    QStringList out;
    const QFontMetricsF& m = metricsOf(f);
    const double limit = width * kMeasureDpi / 25.4;
    QString norm = text;
    // The pair goes first; replacing a lone "\r" before it would turn each "\r\n" into two line
    // ends.
    norm.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    norm.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paras = norm.split(QLatin1Char('\n'));
    for (const QString& para : paras) {
        const QStringList words = para.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        auto flush = [&](bool last) {
            out << line;
            if (lastOfParagraph) {
                lastOfParagraph->push_back(last);
            }
            line.clear();
        };
        if (words.isEmpty()) {
            flush(true);
            continue;
        }
        for (const QString& w : words) {
            const QString candidate = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
            if (m.horizontalAdvance(candidate) <= limit || line.isEmpty()) {
                line = candidate;
                // A word longer than the line is cut where it stops fitting.
                while (m.horizontalAdvance(line) > limit && line.size() > 1) {
                    // n never goes below 1, so each cut takes at least one character and the loop
                    // ends even at a width of zero.
                    int n = line.size() - 1;
                    while (n > 1 && m.horizontalAdvance(line.left(n)) > limit) {
                        --n;
                    }
                    const QString rest = line.mid(n);
                    line = line.left(n);
                    flush(false);
                    line = rest;
                }
            } else {
                flush(false);
                line = w;
            }
        }
        flush(true);
    }
    return out;
}

// A negative maxPages means no limit; createPage checks it before adding a page.
Layouter::Layouter(TppReport& report, int maxPages) : rep_(report), maxPages_(maxPages)
{
}

// Gathers the calcs of this report's own bands, group bands included. Those of sub-details are not
// gathered, because each of them passes through runBody and collects its own.
std::vector<TppDBCalc*> Layouter::calcsOf(TppCustomReport& r)
{
    std::vector<TppDBCalc*> out;
    std::vector<TppBand*> bands = {&r.TitleBand(),  &r.HeaderBand(),  &r.ColumnHeaderBand(),
                                   &r.DetailBand(), &r.SummaryBand(), &r.FooterBand()};
    for (auto& g : r.Groups()) {
        bands.push_back(&g->HeaderBand());
        bands.push_back(&g->FooterBand());
    }
    for (TppBand* b : bands) {
        for (auto& c : b->Components()) {
            if (auto* calc = dynamic_cast<TppDBCalc*>(c.get())) {
                out.push_back(calc);
            }
        }
    }
    return out;
}

Document Layouter::run()
{
    // Taken once, so the whole run works with a single time.
    now_ = rep_.PrintDateTime.isValid() ? rep_.PrintDateTime : QDateTime::currentDateTime();
    doc_ = Document{};
    doc_.title = rep_.Title;
    for (TppBand* b : rep_.allBands()) {
        b->printed_ = {};
    }
    pageW_ = rep_.pageWidth();
    pageH_ = rep_.pageHeight();
    const TppPrinterSetup& ps = rep_.PrinterSetup;
    const TppBand& footer = rep_.FooterBand();
    // The body ends above the space kept for the footer: a 297 mm page with a 10 mm margin and a
    // 15 mm footer ends it at 272.
    bodyBottom_ = pageH_ - ps.MarginBottom - (footer.Visible ? footer.Height : 0);
    Flow f;
    f.x = ps.MarginLeft;
    f.width = pageW_ - ps.MarginLeft - ps.MarginRight;
    try {
        if (rep_.BeforePrint) {
            rep_.BeforePrint();
        }
        runBody(rep_, f, true);
        if (rep_.AfterPrint) {
            rep_.AfterPrint();
        }
        // Reached without a page only when no band was printed, as each visible band makes sure of
        // a first page.
        if (doc_.pages.empty() && rep_.PrintIfEmpty) {
            ensurePage(0);
        }
        // createPage has already finished the footers of earlier pages, so this reaches the last
        // one, which can be known as last only now.
        for (int k = 0; k < doc_.pageCount(); ++k) {
            finishFooter(k, k == doc_.pageCount() - 1);
        }
    } catch (const Stop&) {
        // The page limit was hit, so the real last page is unknown: footers are finished as on
        // inner pages, and an incomplete document prints its page count as "?".
        doc_.complete = false;
        doc_.pages.resize(std::size_t(std::min(maxPages_, doc_.pageCount())));
        for (int k = 0; k < doc_.pageCount(); ++k) {
            finishFooter(k, false);
        }
    }
    return std::move(doc_);
}

// Prints one report into f: the main one, a sub-detail or a sub-report. It calls itself for
// sub-details, and again through printBand for sub-reports. For the main report, run() fires the
// report events and createPage prints the column header, which is why both are skipped here when
// main is set.
void Layouter::runBody(TppCustomReport& r, Flow& f, bool main)
{
    if (!main && r.BeforePrint) {
        r.BeforePrint();
    }
    std::vector<TppDBCalc*> calcs = calcsOf(r);
    for (TppDBCalc* c : calcs) {
        c->reset();
    }
    db::TDataSet* ds = r.dataSetOf();
    // Moves an active data set to its first row as a side effect, which the row loop below starts
    // from. A closed data set counts as empty, and a report with no data set does not.
    const bool empty = ds && (!ds->Active() || (ds->First(), ds->Eof()));
    if (empty && !r.PrintIfEmpty) {
        return;
    }
    printBand(r.TitleBand(), f);
    if (!main) {
        printBand(r.ColumnHeaderBand(), f);
    }
    auto detail = [&] {
        for (TppDBCalc* c : calcs) {
            db::TDataSet* cds = c->dataSetOf();
            // Calcs bound to another data set are not advanced by this report's rows. The others
            // advance before the detail band prints, so a calc shown there includes the current
            // row.
            if (!cds || cds == ds) {
                c->accumulate();
            }
        }
        printBand(r.DetailBand(), f);
        for (auto& sub : r.SubDetails()) {
            if (sub->SubDetailVisible) {
                runBody(*sub, f, false);
            }
        }
    };
    const auto& groups = r.Groups();
    const std::size_t n = groups.size();
    // Opens the groups from the given level inwards. Calcs tied to a group are reset here, after
    // the old group's footer has printed its totals and before the new header shows.
    auto startGroups = [&](std::size_t from) {
        for (std::size_t i = from; i < n; ++i) {
            TppGroup& g = *groups[i];
            // Breaks only when something is already on the page below its headers, so a group
            // starting at the top leaves no blank page.
            if (g.NewPage && f.page >= 0 && f.y > bodyTop_[std::size_t(f.page)] + kEps) {
                newPageFor(f);
            }
            for (TppDBCalc* c : calcs) {
                if (c->ResetGroup == &g) {
                    c->reset();
                }
            }
            printBand(g.HeaderBand(), f);
        }
    };
    if (!ds) {
        startGroups(0);
        detail();
    } else if (!empty) {
        std::vector<QString> prev(n), cur(n);
        bool first = true;
        while (!ds->Eof()) {
            for (std::size_t i = 0; i < n; ++i) {
                cur[i] = groups[i]->breakValue(r);
            }
            std::size_t broke = n;
            if (first) {
                broke = 0;
            } else {
                // Finds the outermost group whose value changed; all groups inside it break as
                // well. From (A, 1) to (A, 2) broke is 1 and only the inner group closes; from (A,
                // 2) to (B, 2) it is 0 and both close, though the inner value is equal.
                for (std::size_t i = 0; i < n; ++i) {
                    if (cur[i] != prev[i]) {
                        broke = i;
                        break;
                    }
                }
                if (broke < n) {
                    // Footers print with the group's last row current.
                    ds->Prior();
                    // Innermost first: with three groups and broke at 1 this visits 2, then 1.
                    // Testing before the decrement keeps the unsigned index from wrapping below
                    // zero.
                    for (std::size_t i = n; i-- > broke;) {
                        printBand(groups[i]->FooterBand(), f);
                    }
                    // Back to the row that opens the new group, which the headers and detail below
                    // read.
                    ds->Next();
                }
            }
            startGroups(broke);
            detail();
            prev = cur;
            first = false;
            ds->Next();
        }
        for (std::size_t i = n; i-- > 0;) {
            printBand(groups[i]->FooterBand(), f);
        }
    } else {
        // An empty data set printed on request shows headers and footers without a detail; the
        // calcs are still at their reset from the start.
        for (std::size_t i = 0; i < n; ++i) {
            printBand(groups[i]->HeaderBand(), f);
        }
        for (std::size_t i = n; i-- > 0;) {
            printBand(groups[i]->FooterBand(), f);
        }
    }
    printBand(r.SummaryBand(), f);
    if (!main && r.AfterPrint) {
        r.AfterPrint();
    }
}

void Layouter::printBand(TppBand& b, Flow& f)
{
    if (!b.Visible) {
        return;
    }
    rep_.pageNo_ = std::max(f.page, 0) + 1;
    if (b.BeforePrint) {
        b.BeforePrint();
    }
    // Checked again because BeforePrint may hide the band. A band hidden beforehand does not get
    // the event at all.
    if (!b.Visible) {
        return;
    }
    BandImage img = render(b, f.width);
    if (img.height > kEps || !img.items.empty()) {
        place(img, f, &b);
        // place() has moved f.y to the band's lower edge, so its top is one height back, on
        // whichever page it landed.
        b.printed_ = {f.page, f.y - img.height, img.height};
    } else if (f.page < 0) {
        ensurePage(0);
        f.page = 0;
        f.y = bodyTop_[0];
    }
    if (!img.subReports.empty()) {
        placeSubReports(img.subReports, f, f.page, f.y - img.height);
    }
    if (b.AfterPrint) {
        b.AfterPrint();
    }
}

// Builds a band with its top left corner at (0, 0), and the caller moves the result into place.
// Sub-reports are only noted with their tops, since they can print only once the band has a page.
Layouter::BandImage Layouter::render(TppBand& b, double width)
{
    BandImage img;
    img.height = b.Height;
    std::vector<TppComponent*> comps;
    for (auto& c : b.Components()) {
        comps.push_back(c.get());
    }
    // By top, so that a component is placed before a lower one that shifts relative to it; equal
    // tops keep their design order.
    std::stable_sort(comps.begin(), comps.end(),
                     [](TppComponent* a, TppComponent* c) { return a->Top < c->Top; });
    // Where each component ended up: its top and printed height.
    std::map<const TppComponent*, std::pair<double, double>> placed;
    std::vector<Primitive> content;
    for (TppComponent* c : comps) {
        double top = c->Top;
        if (c->ShiftRelativeTo) {
            auto it = placed.find(c->ShiftRelativeTo);
            if (it != placed.end()) {
                const TppComponent* o = c->ShiftRelativeTo;
                // Keeps the designed gap below the other component's printed end. If that one is
                // at 10 with height 5 but printed 12 high, a component designed at 17 moves to 10
                // + 12 + 2 = 24.
                top = it->second.first + it->second.second + (c->Top - (o->Top + o->Height));
            }
        }
        if (c->isSubReport()) {
            if (c->Visible) {
                img.subReports.emplace_back(static_cast<TppSubReport*>(c), top);
            }
            placed[c] = {top, 0};
            continue;
        }
        if (c->BeforePrint) {
            c->BeforePrint();
        }
        if (!c->Visible) {
            // Recorded with no height, so components that shift relative to a hidden one move up
            // into its space.
            placed[c] = {top, 0};
            continue;
        }
        ComponentOutput out;
        out.height = c->Height;
        c->produce(*this, out);
        for (Primitive& p : out.items) {
            p.x += c->Left;
            p.y += top;
            content.push_back(std::move(p));
        }
        placed[c] = {top, out.height};
        // Only a component that grew or was shifted can stretch the band; one designed to reach
        // past the edge leaves the height alone. The band never gets smaller than its design
        // height.
        if (out.height > c->Height + kEps || top != c->Top) {
            img.height = std::max(img.height, top + out.height);
        }
    }
    if (b.Color.alpha() > 0) {
        // Made after the content, when the final height is known, but added ahead of it so that it
        // lies underneath.
        Primitive bg;
        bg.kind = Primitive::Rect;
        bg.w = width;
        bg.h = img.height;
        bg.fill = b.Color;
        bg.penWidth = 0;
        img.items.push_back(bg);
    }
    img.items.insert(img.items.end(), std::make_move_iterator(content.begin()),
                     std::make_move_iterator(content.end()));
    const TppFrame& fr = b.Frame;
    auto line = [&](double x, double y, double w, double h) {
        Primitive l;
        l.kind = Primitive::Line;
        l.x = x;
        l.y = y;
        l.w = w;
        l.h = h;
        // The frame width is in points: 1 pt becomes about 0.35 mm.
        l.penWidth = fr.Width * 25.4 / 72;
        img.items.push_back(l);
    };
    if (fr.Top) {
        line(0, 0, width, 0);
    }
    if (fr.Bottom) {
        line(0, img.height, width, 0);
    }
    if (fr.Left) {
        line(0, 0, 0, img.height);
    }
    if (fr.Right) {
        line(width, 0, 0, img.height);
    }
    return img;
}

void Layouter::place(BandImage& img, Flow& f, TppBand* band)
{
    if (f.page < 0) {
        ensurePage(0);
        f.page = 0;
        f.y = bodyTop_[0];
    }
    // A band taller than the body stays at the top of its page and runs past the bottom; moving it
    // on would leave an empty page and fit no better.
    const bool atTop = f.y <= bodyTop_[std::size_t(f.page)] + kEps;
    if (f.y + img.height > bodyBottom_ + kEps && !atTop) {
        newPageFor(f);
    }
    (void)band;
    // Taken only after a possible page break, as adding a page can reallocate the vector and leave
    // an older reference dangling.
    Page& pg = doc_.pages[std::size_t(f.page)];
    for (Primitive& p : img.items) {
        p.x += f.x;
        p.y += f.y;
        pg.items.push_back(std::move(p));
    }
    // Only the items are given away; printBand still reads img.height afterwards.
    img.items.clear();
    f.y += img.height;
}

// The next page may exist already, made by a sub-report printed beside this one, and is then
// reused. A child report repeats its column header there; the depth counter keeps a page break
// during that printing from starting another.
void Layouter::newPageFor(Flow& f)
{
    ++f.page;
    ensurePage(f.page);
    f.y = bodyTop_[std::size_t(f.page)];
    if (f.child && columnHeaderDepth_ == 0) {
        ++columnHeaderDepth_;
        printBand(f.child->ColumnHeaderBand(), f);
        --columnHeaderDepth_;
    }
}

void Layouter::placeSubReports(std::vector<std::pair<TppSubReport*, double>>& subs, Flow& f, int page,
                               double y)
{
    // Sub-reports at the same top print side by side; one further down prints under the ones
    // above it, wherever they ended.
    std::stable_sort(subs.begin(), subs.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    // Starts below the band itself, so short sub-reports do not pull the flow back up into it.
    Flow end = f;
    Flow rowStart = f;
    rowStart.page = page;
    rowStart.y = y;
    Flow rowEnd = rowStart;
    double prevTop = -1, prevBottom = 0;
    for (auto& [s, top] : subs) {
        if (prevTop < 0) {
            // Tops within 0.5 mm of the previous one share a row. Otherwise the new row starts
            // under the lowest end so far: with designs from 0 to 20 and then at 25, a first
            // sub-report ending at 140 puts the second at 145.
            rowStart.y = y + top;
        } else if (std::abs(top - prevTop) > 0.5) {
            rowStart.page = rowEnd.page;
            rowStart.y = rowEnd.y + std::max(0.0, top - prevBottom); // the design gap between them
        }
        prevTop = top;
        prevBottom = top + s->Height;
        Flow sf;
        sf.page = rowStart.page;
        sf.y = rowStart.y;
        sf.x = f.x + s->Left;
        // ParentWidth stretches to the right edge: in a flow 190 mm wide, a left of 20 leaves 170.
        sf.width = s->ParentWidth ? f.width - s->Left : s->Width;
        sf.child = &s->Report();
        runBody(s->Report(), sf, false);
        // Ends compare by page first, then by height on it, because neighbours in a row may finish
        // on different pages.
        if (sf.page > rowEnd.page || (sf.page == rowEnd.page && sf.y > rowEnd.y)) {
            rowEnd.page = sf.page;
            rowEnd.y = sf.y;
        }
        if (rowEnd.page > end.page || (rowEnd.page == end.page && rowEnd.y > end.y)) {
            end.page = rowEnd.page;
            end.y = rowEnd.y;
        }
    }
    f.page = end.page;
    f.y = end.y;
}

void Layouter::ensurePage(int k)
{
    while (doc_.pageCount() <= k) {
        createPage();
    }
}

void Layouter::createPage()
{
    const int k = doc_.pageCount();
    // Thrown before the previous footer is finished; run() catches it and finishes the footers
    // that remain.
    if (maxPages_ >= 0 && k >= maxPages_) {
        throw Stop{};
    }
    if (k > 0) {
        // Another page follows, so this one is surely not the last and the last-page rule does not
        // apply.
        finishFooter(k - 1, false);
    }
    Page pg;
    pg.width = pageW_;
    pg.height = pageH_;
    doc_.pages.push_back(std::move(pg));
    // Both vectors run parallel to doc_.pages, with one entry per page index.
    bodyTop_.push_back(0);
    footerDone_.push_back(0);
    rep_.pageNo_ = k + 1;
    Flow hf;
    hf.page = k;
    hf.x = rep_.PrinterSetup.MarginLeft;
    hf.width = pageW_ - rep_.PrinterSetup.MarginLeft - rep_.PrinterSetup.MarginRight;
    hf.y = rep_.PrinterSetup.MarginTop;
    bodyTop_[std::size_t(k)] = hf.y;
    // Places the band directly instead of through place(), whose page-break check could call back
    // into page creation.
    auto put = [&](TppBand& b) {
        if (!b.Visible) {
            return;
        }
        if (b.BeforePrint) {
            b.BeforePrint();
        }
        if (!b.Visible) {
            return;
        }
        BandImage img = render(b, hf.width);
        Page& p = doc_.pages[std::size_t(k)];
        for (Primitive& it : img.items) {
            it.x += hf.x;
            it.y += hf.y;
            p.items.push_back(std::move(it));
        }
        b.printed_ = {k, hf.y, img.height};
        hf.y += img.height;
        if (b.AfterPrint) {
            b.AfterPrint();
        }
    };
    TppBand& header = rep_.HeaderBand();
    // The first-page switch governs the header alone; a visible column header goes on the first
    // page too.
    if (k > 0 || header.PrintOnFirstPage) {
        put(header);
    }
    put(rep_.ColumnHeaderBand());
    // The body starts under the headers as they printed, including any growth.
    bodyTop_[std::size_t(k)] = hf.y;
}

void Layouter::finishFooter(int k, bool last)
{
    if (footerDone_[std::size_t(k)]) {
        return;
    }
    // Set before the visibility rules, so a footer they suppress is not tried again at the end of
    // the run.
    footerDone_[std::size_t(k)] = 1;
    TppBand& b = rep_.FooterBand();
    // On a one-page document only the first-page rule decides, since the last-page rule needs k
    // above 0.
    if (!b.Visible || (k == 0 && !b.PrintOnFirstPage) || (last && k > 0 && !b.PrintOnLastPage)) {
        return;
    }
    rep_.pageNo_ = k + 1;
    if (b.BeforePrint) {
        b.BeforePrint();
    }
    if (!b.Visible) {
        return;
    }
    const double w = pageW_ - rep_.PrinterSetup.MarginLeft - rep_.PrinterSetup.MarginRight;
    BandImage img = render(b, w);
    Page& p = doc_.pages[std::size_t(k)];
    // Uses the design height, as bodyBottom_ does, so a footer that grew reaches down into the
    // margin and not up over the body.
    const double top = pageH_ - rep_.PrinterSetup.MarginBottom - b.Height;
    for (Primitive& it : img.items) {
        it.x += rep_.PrinterSetup.MarginLeft;
        it.y += top;
        p.items.push_back(std::move(it));
    }
    b.printed_ = {k, top, img.height};
    if (b.AfterPrint) {
        b.AfterPrint();
    }
}

} // namespace rpt
