/*
 * Turns report components into drawing primitives, holds the structure of bands, groups and
 * sub-details, and sends the finished report to its device. The Layouter passed to a produce
 * method supplies the document, the clock and the report, and the method appends its primitives to
 * the ComponentOutput, placed relative to the component's own corner. Data components read the
 * current record through fieldOf, so the dataset must stand on the right record when they are
 * called. Single-line texts end in textBox and wrapped ones in produceText. Print calls Layout,
 * which runs the Layouter once or twice, except for the screen, where the previewer receives the
 * report itself.
 */
#include "platform/report/Report.h"

#include "platform/db/Format.h"
#include "platform/report/Layout.h"
#include "platform/report/Render.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace rpt {

// Returns a reference, so there is no empty result: a pipeline without a dataset fails with the
// same error as an unknown field.
db::TField& TppDBPipeline::field(const QString& name) const
{
    db::TDataSet* ds = dataSet();
    db::TField* f = ds ? ds->FindField(name) : nullptr;
    if (!f) {
        throw EReportError(QStringLiteral("Campo '%1' não encontrado no pipeline '%2'").arg(name, Name));
    }
    return *f;
}

// Null means no dataset or a closed one, and callers print that as blank. A field name missing
// from an open dataset is a mistake in the layout and throws.
db::TField* TppDBComponent::fieldOf() const
{
    db::TDataSet* ds = dataSetOf();
    if (!ds || !ds->Active()) {
        return nullptr;
    }
    db::TField* f = ds->FindField(DataField);
    if (!f) {
        throw EReportError(QStringLiteral("Campo '%1' não encontrado em '%2'").arg(DataField, ds->Name()));
    }
    return f;
}

namespace {

bool isNumeric(db::TFieldType t)
{
    return t == db::ftInteger || t == db::ftFloat || t == db::ftCurrency;
}
bool isDate(db::TFieldType t)
{
    return t == db::ftDate || t == db::ftDateTime;
}

// The picture applies to numbers and dates only; a text field with a picture set still prints its
// display text. Null gives an empty string before any conversion, so it is not printed as zero.
QString formatField(const db::TField& f, const QString& picture)
{
    if (f.IsNull()) {
        return {};
    }
    if (!picture.isEmpty()) {
        if (isNumeric(f.DataType())) {
            return db::FormatFloat(picture, f.AsFloat());
        }
        if (isDate(f.DataType())) {
            return db::FormatDateTime(picture, f.AsDateTime());
        }
    }
    return f.DisplayText();
}

} // namespace

void TppComponent::textBox(Layouter& lay, ComponentOutput& out, const QString& text, bool pageMarks)
{
    // The background goes in first, because primitives are painted in order and it would otherwise
    // hide the text.
    if (!Transparent) {
        Primitive bg;
        bg.kind = Primitive::Rect;
        bg.w = Width;
        bg.h = Height;
        bg.fill = Color;
        bg.penWidth = 0;
        out.items.push_back(bg);
    }
    Primitive p;
    p.kind = Primitive::Text;
    p.w = Width;
    p.h = Height;
    // The page marks are filled in later, and measured then.
    const FittedText fitted = pageMarks ? FittedText{text, Font} : fitBox(text, Font, Width);
    p.text = fitted.text;
    // fitBox returns a font along with the text, so the index must come from the fitted font, not
    // from Font.
    p.font = lay.doc().fontIndex(fitted.font);
    // A single line counts as the last of its paragraph, which is not spread out.
    p.align = Alignment == HAlign::Justify ? HAlign::Left : Alignment;
    p.pageMarks = pageMarks;
    out.items.push_back(std::move(p));
}

void TppLabel::produce(Layouter& lay, ComponentOutput& out)
{
    // Width itself is overwritten, so the box and its background follow the caption; a wrapping
    // label then wraps at this width.
    if (AutoSize) {
        Width = textWidthMm(Caption, Font);
    }
    if (WordWrap) {
        TppMemo m;
        // Copies the TppComponent part alone. What TppLabel declares itself is not carried over,
        // which is why the caption is handed on as Lines, and what TppMemo declares keeps its
        // defaults.
        static_cast<TppComponent&>(m) = static_cast<const TppComponent&>(*this);
        m.Lines = QStringList{Caption};
        m.produce(lay, out);
        return;
    }
    textBox(lay, out, Caption);
}

void TppMemo::produce(Layouter& lay, ComponentOutput& out)
{
    produceText(lay, out, Lines.join(QLatin1Char('\n')));
}

// Breaks the text into lines and emits one primitive for each line that is not empty, so the
// painter never has to wrap.
void TppMemo::produceText(Layouter& lay, ComponentOutput& out, const QString& text)
{
    // Marks the lines that end a paragraph, which a justified text leaves at the left. Without
    // wrapping, each line is a paragraph of its own.
    std::vector<bool> last;
    QStringList lines;
    if (WordWrap) {
        lines = wrapText(text, Font, Width, &last);
    } else {
        lines = text.split(QLatin1Char('\n'));
        last.assign(std::size_t(lines.size()), true);
    }
    const double lh = lineHeightMm(Font);
    // The 0.01 mm keeps a line that fits exactly from being lost to rounding: height 12 with lines
    // of 4 gives floor(3.0025), so 3. A box lower than one line gives 0.
    const int fits = std::max(0, int(std::floor((Height + 0.01) / lh)));
    const int n = Stretch ? int(lines.size()) : std::min(int(lines.size()), fits);
    // Stretching only grows the box: with height 10 and lines of 4, four lines give 16 and two
    // lines leave 10. Without Stretch, the lines beyond those that fit are dropped.
    out.height = Stretch ? std::max(Height, n * lh) : Height;
    if (!Transparent) {
        Primitive bg;
        bg.kind = Primitive::Rect;
        bg.w = Width;
        // Takes the grown height, so the background reaches behind the added lines.
        bg.h = out.height;
        bg.fill = Color;
        bg.penWidth = 0;
        out.items.push_back(bg);
    }
    const int font = lay.doc().fontIndex(Font);
    for (int i = 0; i < n; ++i) {
        // An empty line draws nothing but keeps its place, since y is counted from i.
        if (lines[i].isEmpty()) {
            continue;
        }
        Primitive p;
        p.kind = Primitive::Text;
        p.y = i * lh;
        p.w = Width;
        p.h = lh;
        p.text = lines[i];
        p.font = font;
        p.align = Alignment == HAlign::Justify && last[std::size_t(i)] ? HAlign::Left : Alignment;
        out.items.push_back(std::move(p));
    }
}

QString TppDBText::text() const
{
    db::TField* f = fieldOf();
    return f ? formatField(*f, DisplayFormat) : QString();
}

void TppDBText::produce(Layouter& lay, ComponentOutput& out)
{
    const QString t = text();
    if (AutoSize) {
        Width = textWidthMm(t, Font);
    }
    textBox(lay, out, t);
}

void TppDBMemo::produce(Layouter& lay, ComponentOutput& out)
{
    db::TField* f = fieldOf();
    // A null field or a closed dataset gives an empty text, and the background is still drawn.
    produceText(lay, out, f && !f->IsNull() ? f->AsString() : QString());
}

void TppImage::produceImage(Layouter& lay, ComponentOutput& out, const QImage& img)
{
    if (img.isNull()) {
        return;
    }
    Primitive p;
    p.kind = Primitive::Image;
    p.image = lay.doc().addImage(img);
    // Fits the image in the box with its proportions kept, at the top left. For 400 by 200 pixels
    // r is 2: a box of 30 by 20 gives 30 by 15, and one of 50 by 20 gives 40 by 20. The height
    // test guards the division.
    if (Stretch && MaintainAspect && img.height() > 0) {
        const double r = double(img.width()) / img.height();
        p.w = std::min(Width, Height * r);
        p.h = p.w / r;
    } else if (Stretch) {
        p.w = Width;
        p.h = Height;
    } else {
        // Natural size, converted from pixels by px, with neither side going beyond the box.
        p.w = std::min(Width, px(img.width()));
        p.h = std::min(Height, px(img.height()));
    }
    out.items.push_back(p);
}

void TppImage::produce(Layouter& lay, ComponentOutput& out)
{
    produceImage(lay, out, Picture);
}

void TppDBImage::produce(Layouter& lay, ComponentOutput& out)
{
    db::TField* f = fieldOf();
    if (!f || f->IsNull()) {
        return;
    }
    // Bytes that Qt cannot decode give a null image, which produceImage leaves out without an
    // error.
    produceImage(lay, out, QImage::fromData(f->AsBytes()));
}

void TppLine::produce(Layouter&, ComponentOutput& out)
{
    Primitive p;
    p.kind = Primitive::Line;
    // Weight is in points and primitives are in millimetres: 0.75 points become 0.265 mm.
    p.penWidth = Weight * 25.4 / 72;
    p.penColor = PenColor;
    // Position picks the edge of the box the line runs along. The side not set stays zero, which
    // makes the line level or upright.
    switch (Position) {
    case lpTop:
        p.w = Width;
        break;
    case lpBottom:
        p.y = Height;
        p.w = Width;
        break;
    case lpLeft:
        p.h = Height;
        break;
    case lpRight:
        p.x = Width;
        p.h = Height;
        break;
    }
    out.items.push_back(p);
}

void TppShape::produce(Layouter&, ComponentOutput& out)
{
    Primitive p;
    p.kind = Shape == stEllipse ? Primitive::Ellipse : Primitive::Rect;
    p.w = Width;
    p.h = Height;
    // Points to millimetres, as in TppLine. A width of 0 stays 0, and the painter then draws no
    // outline.
    p.penWidth = PenWidth * 25.4 / 72;
    p.penColor = PenColor;
    p.fill = BrushColor;
    out.items.push_back(p);
}

void TppCheckBox::produce(Layouter&, ComponentOutput& out)
{
    Primitive p;
    p.kind = Primitive::CheckBox;
    // The shorter side makes the box a square: 5 by 4 gives 4 by 4.
    p.w = std::min(Width, Height);
    p.h = p.w;
    p.checked = Checked;
    out.items.push_back(p);
}

void TppDBCheckBox::produce(Layouter& lay, ComponentOutput& out)
{
    db::TField* f = fieldOf();
    const QString v = f ? f->AsString().trimmed() : QString();
    // The field is compared as trimmed text. BooleanTrue and True match in either case, as does 1;
    // an empty value is unchecked, even if BooleanTrue is empty too. Checked is set again at each
    // call, so nothing remains from the record before.
    Checked = !v.isEmpty() && (v.compare(BooleanTrue, Qt::CaseInsensitive) == 0 || v == QLatin1String("1") ||
                               v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    TppCheckBox::produce(lay, out);
}

void TppSystemVariable::produce(Layouter& lay, ComponentOutput& out)
{
    QString v;
    bool marks = false;
    const QDateTime& now = lay.now();
    switch (VarType) {
    case vtDate:
        v = db::FormatDateTime(DisplayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy") : DisplayFormat, now);
        break;
    case vtTime:
        v = db::FormatDateTime(DisplayFormat.isEmpty() ? QStringLiteral("hh:nn:ss") : DisplayFormat, now);
        break;
    case vtPrintDateTime:
    case vtDateTime:
        v = db::FormatDateTime(
            DisplayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : DisplayFormat, now);
        break;
    case vtPageNo:
        // The page number is not final here. The mark stays in the text, and marks tells textBox
        // not to fit it, as the width of the mark says nothing about that of the number.
        v = QStringLiteral("[N]");
        marks = true;
        break;
    case vtPageCount:
        v = QStringLiteral("[M]");
        marks = true;
        break;
    case vtPageNoDesc:
        v = QStringLiteral("Página [N] de [M]");
        marks = true;
        break;
    case vtUserName:
        v = lay.report().UserName;
        break;
    }
    textBox(lay, out, Prefix + v, marks);
}

double TppDBCalc::Value() const
{
    switch (DBCalcType) {
    case dcSum:
        return sum_;
    case dcCount:
        return count_;
    case dcAverage:
        // With no values counted, the average is 0 instead of a division by zero.
        return count_ ? sum_ / count_ : 0;
    case dcMinimum:
        return min_;
    case dcMaximum:
        return max_;
    }
    return 0;
}

void TppDBCalc::reset()
{
    // The zeros in min_ and max_ are not taken as values: with count_ at 0, accumulate replaces
    // both by the first value it meets.
    sum_ = min_ = max_ = 0;
    count_ = 0;
}

// Adds the current record. Without a DataField it counts records; with one, it counts only values
// that are not null, so 10, null and 20 give sum 30, count 2 and average 15.
void TppDBCalc::accumulate()
{
    if (DataField.isEmpty()) {
        ++count_;
        return;
    }
    db::TField* f = fieldOf();
    if (!f || f->IsNull()) {
        return;
    }
    const double v = f->AsFloat();
    sum_ += v;
    // count_ tells whether a value came before, so it must be raised after these two lines. A
    // first value of 7 gives minimum 7, where comparing with the initial 0 would give 0.
    min_ = count_ ? std::min(min_, v) : v;
    max_ = count_ ? std::max(max_, v) : v;
    ++count_;
}

void TppDBCalc::produce(Layouter& lay, ComponentOutput& out)
{
    const double v = Value();
    QString t;
    if (!DisplayFormat.isEmpty()) {
        t = db::FormatFloat(DisplayFormat, v);
    } else {
        // A count without a picture is printed from the integer, the other results as
        // floating-point text.
        t = DBCalcType == dcCount ? QString::number(count_) : db::FloatToStr(v);
    }
    textBox(lay, out, t);
}

void TppVariable::produce(Layouter& lay, ComponentOutput& out)
{
    // Runs before Value is read, so that what the handler sets is what gets printed.
    if (OnCalc) {
        OnCalc(Value);
    }
    QString t;
    // A QString also counts as convertible to double, so it is excluded by type; a code such as
    // 00123 keeps its zeros even when a picture is set.
    if (!DisplayFormat.isEmpty() && Value.canConvert<double>() && Value.typeId() != QMetaType::QString) {
        t = db::FormatFloat(DisplayFormat, Value.toDouble());
    } else {
        t = Value.toString();
    }
    textBox(lay, out, t);
}

// The band takes ownership, and c must not be null. The reference stays valid as more components
// are added, since the vector moves only the pointers.
TppComponent& TppBand::AddComponent(std::unique_ptr<TppComponent> c)
{
    c->band_ = this;
    components_.push_back(std::move(c));
    return *components_.back();
}

void TppBand::RemoveComponent(TppComponent* c)
{
    // Erasing destroys the component, so pointers to it are dead afterwards. A pointer this band
    // does not hold changes nothing.
    std::erase_if(components_, [c](const std::unique_ptr<TppComponent>& p) { return p.get() == c; });
}

TppComponent* TppBand::FindComponent(const QString& name) const
{
    for (auto& c : components_) {
        if (c->Name.compare(name, Qt::CaseInsensitive) == 0) {
            return c.get();
        }
    }
    return nullptr;
}

TppGroup::TppGroup(TppCustomReport* owner)
    : header_(BandKind::GroupHeader, owner), footer_(BandKind::GroupFooter, owner)
{
    // Both bands point back to this group, so it must stay at one address; AddGroup therefore
    // keeps groups behind unique_ptr.
    header_.group_ = this;
    footer_.group_ = this;
}

// The handler goes first, and BreakName is then not looked at. Otherwise the value is the field of
// the current record as text, and a missing dataset gives the same error as a missing field.
QString TppGroup::breakValue(TppCustomReport& rep) const
{
    if (OnGetBreakValue) {
        return OnGetBreakValue();
    }
    db::TDataSet* ds = rep.dataSetOf();
    db::TField* f = ds ? ds->FindField(BreakName) : nullptr;
    if (!f) {
        throw EReportError(QStringLiteral("Campo de quebra '%1' não encontrado").arg(BreakName));
    }
    return f->AsString();
}

TppCustomReport::TppCustomReport()
{
    // These six bands exist from the start, so a layout fills them in rather than creating them.
    // The loop must come before DetailBand is used.
    for (BandKind k : {BandKind::Title, BandKind::Header, BandKind::ColumnHeader, BandKind::Detail,
                       BandKind::Summary, BandKind::Footer}) {
        bands_.push_back(std::make_unique<TppBand>(k, this));
    }
    DetailBand().Height = 5;
}

TppGroup& TppCustomReport::AddGroup(const QString& breakName)
{
    groups_.push_back(std::make_unique<TppGroup>(this));
    groups_.back()->BreakName = breakName;
    return *groups_.back();
}

TppCustomReport& TppCustomReport::AddSubDetail(const QString& name)
{
    subDetails_.push_back(std::make_unique<TppChildReport>());
    subDetails_.back()->Name = name;
    return *subDetails_.back();
}

// Lists the fixed bands, then the header and footer of each group, then the sub-details by
// recursion, so nested ones are included at any depth. The pointers are borrowed; the reports keep
// ownership.
std::vector<TppBand*> TppCustomReport::allBands()
{
    std::vector<TppBand*> out;
    for (auto& b : bands_) {
        out.push_back(b.get());
    }
    for (auto& g : groups_) {
        out.push_back(&g->HeaderBand());
        out.push_back(&g->FooterBand());
    }
    for (auto& s : subDetails_) {
        auto more = s->allBands();
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

// The paper is described upright, and landscape swaps the sides here and in pageHeight: 210 by 297
// gives a page 297 wide.
double TppReport::pageWidth() const
{
    const auto& p = PrinterSetup;
    return p.Orientation == poLandscape ? p.PaperHeight : p.PaperWidth;
}

double TppReport::pageHeight() const
{
    const auto& p = PrinterSetup;
    return p.Orientation == poLandscape ? p.PaperWidth : p.PaperHeight;
}

Document TppReport::Layout(int maxPages)
{
    pageCount_ = 0;
    secondPass_ = false;
    // The total is known only once the pages are laid out, so a two-pass report runs in full first
    // just to be counted. The handlers and datasets used in layout are thus gone through twice. A
    // limited layout (maxPages 0 or more) skips the counting, and pageCount_ stays 0.
    if (PassSetting == psTwoPass && maxPages < 0) {
        Document first = Layouter(*this, -1).run();
        pageCount_ = first.pageCount();
        secondPass_ = true;
    }
    Document d = Layouter(*this, maxPages).run();
    secondPass_ = false;
    pageNo_ = 0;
    return d;
}

// One previewer for the whole program, empty until someone assigns to the returned reference.
// Being a local static, it is created at first use, whatever the start-up order of other files.
std::function<void(TppReport&)>& TppReport::ScreenPreviewer()
{
    static std::function<void(TppReport&)> f;
    return f;
}

void TppReport::Print()
{
    // Device names are compared trimmed and in lower case, so PDFFile and pdffile are the same.
    const QString device = DeviceType.trimmed().toLower();
    if (device == QLatin1String("screen")) {
        if (!ScreenPreviewer()) {
            throw EReportError(QStringLiteral("Não há visualizador de relatórios disponível"));
        }
        // The previewer gets the report, not its pages, and decides itself when to lay it out.
        ScreenPreviewer()(*this);
        return;
    }
    if (device == QLatin1String("pdffile") || device == QLatin1String("pdf")) {
        if (TextFileName.isEmpty()) {
            throw EReportError(QStringLiteral("Não foi informado o arquivo do relatório"));
        }
        writePdf(Layout(), TextFileName);
        return;
    }
    // Must stand before the plain printer case: a printer with an output file name set writes a
    // PDF and needs no printer installed.
    if (device == QLatin1String("printer") && !PrinterSetup.OutputFileName.isEmpty()) {
        writePdf(Layout(), PrinterSetup.OutputFileName);
        return;
    }
    if (device == QLatin1String("printer")) {
        printDocument(Layout(), PrinterSetup.PrinterName,
                      PrinterSetup.DocumentName.isEmpty() ? Title : PrinterSetup.DocumentName,
                      PrinterSetup.Copies);
        return;
    }
    throw EReportError(QStringLiteral("Dispositivo de impressão desconhecido: %1").arg(DeviceType));
}

} // namespace rpt
