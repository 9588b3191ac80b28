#pragma once
// A banded report definition in the vocabulary the screens are written in: the report with its
// page, bands, groups, sub-reports, components and data pipelines over the project's datasets.
// Layout() turns definition and data into a Document (Document.h); the renderers (Render.h) draw
// that document. Positions and sizes are millimetres; px() converts design pixels (1/96 inch).

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/report/Document.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace rpt {

constexpr double px(double designPixels)
{
    return designPixels * 25.4 / 96.0;
}

class TppBand;
class TppGroup;
class TppCustomReport;
class TppReport;
class Layouter;

using TNotifyEvent = std::function<void()>;

// Reads one dataset for the report: straight, or through a data source of a form.
class TppDBPipeline
{
public:
    explicit TppDBPipeline(QString name = {}) : Name(std::move(name)) {}
    QString Name;
    QString UserName;
    db::TDataSource* DataSource = nullptr;
    db::TDataSet* DataSet = nullptr;

    db::TDataSet* dataSet() const { return DataSource ? DataSource->DataSet() : DataSet; }
    // The field of the current row; an error naming the pipeline when it does not exist.
    db::TField& field(const QString& name) const;
};

enum TppDBCalcType
{
    dcSum,
    dcCount,
    dcAverage,
    dcMinimum,
    dcMaximum
};

enum TppVarType
{
    vtPrintDateTime,
    vtDate,
    vtTime,
    vtDateTime,
    vtPageNo,
    vtPageCount,
    vtPageNoDesc, // "Página N de M"
    vtUserName
};

enum TppShapeType
{
    stRectangle,
    stRoundRect,
    stEllipse
};

enum TppLinePosition
{
    lpTop,
    lpBottom,
    lpLeft,
    lpRight
};

// What a component gives the band it prints in.
struct ComponentOutput
{
    std::vector<Primitive> items; // relative to the component's top left corner
    double height = 0;            // printed height, more than designed when it stretched
};

class TppComponent
{
public:
    virtual ~TppComponent() = default;
    QString Name;
    double Left = 0, Top = 0, Width = 30, Height = 5;
    bool Visible = true;
    FontSpec Font;
    HAlign Alignment = HAlign::Left;
    bool Transparent = true;
    QColor Color = Qt::white;
    // Printed below the end of that component when it stretched (or did not print).
    TppComponent* ShiftRelativeTo = nullptr;
    int Tag = 0;
    TNotifyEvent BeforePrint; // runs before the component is printed; may change it
    TppBand* Band() const { return band_; }

    virtual bool isSubReport() const { return false; }
    // The primitives of one printing; runs with the data of the current rows.
    virtual void produce(Layouter& lay, ComponentOutput& out) = 0;

protected:
    // A text box with the component's font, alignment and background.
    void textBox(Layouter& lay, ComponentOutput& out, const QString& text, bool pageMarks = false);

private:
    friend class TppBand;
    TppBand* band_ = nullptr;
};

class TppLabel : public TppComponent
{
public:
    QString Caption;
    bool AutoSize = false; // the width follows the caption
    bool WordWrap = false;
    void produce(Layouter& lay, ComponentOutput& out) override;
};

// Word-wrapped lines; Stretch lets it grow the band.
class TppMemo : public TppComponent
{
public:
    QStringList Lines;
    bool WordWrap = true;
    bool Stretch = false;
    void produce(Layouter& lay, ComponentOutput& out) override;

protected:
    void produceText(Layouter& lay, ComponentOutput& out, const QString& text);
};

// A component that reads a field of the current row.
class TppDBComponent
{
public:
    TppDBPipeline* DataPipeline = nullptr;
    db::TDataSet* DataSet = nullptr; // the dataset itself, as QuickReport components name it
    QString DataField;
    db::TDataSet* dataSetOf() const { return DataPipeline ? DataPipeline->dataSet() : DataSet; }
    db::TField* fieldOf() const;
};

class TppDBText : public TppComponent, public TppDBComponent
{
public:
    QString DisplayFormat; // "#,0.00;-#,0.00", "dd/mm/yyyy"; empty: the field's own display text
    bool AutoSize = false;
    QString text() const;
    void produce(Layouter& lay, ComponentOutput& out) override;
};

class TppDBMemo : public TppMemo, public TppDBComponent
{
public:
    void produce(Layouter& lay, ComponentOutput& out) override;
};

class TppImage : public TppComponent
{
public:
    QImage Picture;
    bool Stretch = true; // fills its box; else drawn at its own size (96 dpi) in the corner
    bool MaintainAspect = false;
    void LoadFromFile(const QString& path) { Picture.load(path); }
    void produce(Layouter& lay, ComponentOutput& out) override;

protected:
    void produceImage(Layouter& lay, ComponentOutput& out, const QImage& img);
};

class TppDBImage : public TppImage, public TppDBComponent
{
public:
    void produce(Layouter& lay, ComponentOutput& out) override;
};

class TppLine : public TppComponent
{
public:
    TppLinePosition Position = lpTop;
    double Weight = 0.75; // points
    QColor PenColor = Qt::black;
    void produce(Layouter& lay, ComponentOutput& out) override;
};

class TppShape : public TppComponent
{
public:
    TppShapeType Shape = stRectangle;
    double PenWidth = 0.75; // points; 0 draws no outline
    QColor PenColor = Qt::black;
    QColor BrushColor = Qt::transparent;
    void produce(Layouter& lay, ComponentOutput& out) override;
};

class TppCheckBox : public TppComponent
{
public:
    bool Checked = false;
    void produce(Layouter& lay, ComponentOutput& out) override;
};

class TppDBCheckBox : public TppCheckBox, public TppDBComponent
{
public:
    QString BooleanTrue = QStringLiteral("S"); // what the field holds when ticked; "1" and "True" too
    void produce(Layouter& lay, ComponentOutput& out) override;
};

class TppSystemVariable : public TppComponent
{
public:
    TppVarType VarType = vtPrintDateTime;
    QString DisplayFormat; // date and time picture; empty gives dd/mm/yyyy and hh:nn:ss
    QString Prefix;        // a text printed before the value ("Página: ")
    void produce(Layouter& lay, ComponentOutput& out) override;
};

// A sum, count, average, minimum or maximum of a field over the rows of its pipeline, reset when
// its group starts again (no group: over the whole report or sub-report).
class TppDBCalc : public TppComponent, public TppDBComponent
{
public:
    TppDBCalcType DBCalcType = dcSum;
    TppGroup* ResetGroup = nullptr;
    QString DisplayFormat = QStringLiteral("#,0.00;-#,0.00");
    double Value() const;
    int Count() const { return count_; }
    void produce(Layouter& lay, ComponentOutput& out) override;

    void reset();
    void accumulate();

private:
    double sum_ = 0, min_ = 0, max_ = 0;
    int count_ = 0;
};

// A value the screen computes while the band prints (OnCalc sets Value).
class TppVariable : public TppComponent
{
public:
    QVariant Value;
    QString DisplayFormat;
    std::function<void(QVariant&)> OnCalc;
    void produce(Layouter& lay, ComponentOutput& out) override;
};

enum class BandKind
{
    Title,
    Header,
    ColumnHeader,
    Detail,
    GroupHeader,
    GroupFooter,
    Summary,
    Footer
};

struct TppFrame
{
    bool Top = false, Bottom = false, Left = false, Right = false;
    double Width = 0.75; // points
};

class TppBand
{
public:
    explicit TppBand(BandKind k, TppCustomReport* owner) : kind_(k), report_(owner) {}
    QString Name;
    double Height = 0;
    bool Visible = true;
    bool PrintOnFirstPage = true; // header and footer bands
    bool PrintOnLastPage = true;
    QColor Color = Qt::transparent;
    TppFrame Frame;
    TNotifyEvent BeforePrint, AfterPrint;

    BandKind Kind() const { return kind_; }
    TppCustomReport* Report() const { return report_; }
    TppGroup* Group() const { return group_; }

    // Components are added at design or at run time; the band owns them.
    template <class T> T& Add(const QString& name = {})
    {
        auto c = std::make_unique<T>();
        T& ref = *c;
        ref.Name = name;
        AddComponent(std::move(c));
        return ref;
    }
    // Added at its place on the band, in millimetres, with its font.
    template <class T> T& Add(double left, double top, double width, double height, const FontSpec& font)
    {
        T& c = Add<T>();
        c.Left = left;
        c.Top = top;
        c.Width = width;
        c.Height = height;
        c.Font = font;
        return c;
    }
    TppComponent& AddComponent(std::unique_ptr<TppComponent> c);
    void RemoveComponent(TppComponent* c);
    const std::vector<std::unique_ptr<TppComponent>>& Components() const { return components_; }
    int ObjectCount() const { return int(components_.size()); }
    TppComponent* FindComponent(const QString& name) const;

    // Where the band printed last in the latest layout: the page (from 0) and its top and height in
    // millimetres from the page's top edge. The page is -1 when the band did not print in it
    // (hidden, or empty), so that a caller never reads an earlier layout's place.
    struct Placement
    {
        int page = -1;
        double top = 0, height = 0;
    };
    const Placement& Printed() const { return printed_; }

private:
    friend class TppGroup;
    friend class Layouter;
    Placement printed_;
    BandKind kind_;
    TppCustomReport* report_;
    TppGroup* group_ = nullptr;
    std::vector<std::unique_ptr<TppComponent>> components_;
};

// A group breaks when the value of BreakName (a field of the report's pipeline) changes, or when
// OnGetBreakValue gives another value.
class TppGroup
{
public:
    explicit TppGroup(TppCustomReport* owner);
    QString BreakName;
    std::function<QString()> OnGetBreakValue;
    bool NewPage = false;
    TppBand& HeaderBand() { return header_; }
    TppBand& FooterBand() { return footer_; }
    QString breakValue(TppCustomReport& rep) const;

private:
    TppBand header_, footer_;
};

class TppCustomReport
{
public:
    TppCustomReport();
    virtual ~TppCustomReport() = default;
    TppCustomReport(const TppCustomReport&) = delete;
    TppCustomReport& operator=(const TppCustomReport&) = delete;

    QString Name;
    TppDBPipeline* DataPipeline = nullptr;
    db::TDataSet* DataSet = nullptr; // QuickReport's way of naming the data
    db::TDataSet* dataSetOf() const { return DataPipeline ? DataPipeline->dataSet() : DataSet; }
    bool PrintIfEmpty = true; // an empty pipeline still prints the title and summary
    TNotifyEvent BeforePrint, AfterPrint;

    TppBand& TitleBand() { return *bands_[0]; }
    TppBand& HeaderBand() { return *bands_[1]; }
    TppBand& ColumnHeaderBand() { return *bands_[2]; }
    TppBand& DetailBand() { return *bands_[3]; }
    TppBand& SummaryBand() { return *bands_[4]; }
    TppBand& FooterBand() { return *bands_[5]; }
    TppGroup& AddGroup(const QString& breakName);
    const std::vector<std::unique_ptr<TppGroup>>& Groups() const { return groups_; }
    // Printed after each detail row, in order, each over its own data (QuickReport sub-details).
    TppCustomReport& AddSubDetail(const QString& name = {});
    const std::vector<std::unique_ptr<TppCustomReport>>& SubDetails() const { return subDetails_; }
    bool SubDetailVisible = true; // as a sub-detail of its master

    // Every band, groups and sub-details included, for searching and walking.
    std::vector<TppBand*> allBands();

private:
    std::vector<std::unique_ptr<TppBand>> bands_;
    std::vector<std::unique_ptr<TppGroup>> groups_;
    std::vector<std::unique_ptr<TppCustomReport>> subDetails_;
};

class TppChildReport : public TppCustomReport
{
};

// A child report printed where the component stands in its band: below the band's other
// components, stacked under a sub-report above it, or side by side with one at the same top.
class TppSubReport : public TppComponent
{
public:
    TppSubReport() { Height = 5; }
    TppChildReport& Report() { return child_; }
    bool ParentWidth = true; // as wide as the band
    bool isSubReport() const override { return true; }
    void produce(Layouter&, ComponentOutput&) override {}

private:
    TppChildReport child_;
};

enum TppOrientation
{
    poPortrait,
    poLandscape
};

struct TppPrinterSetup
{
    QString PrinterName;  // empty: the system's default printer
    QString DocumentName; // the print job's name; empty: the report's title
    // Printing goes into this PDF file instead of a printer ("Print to File" of the print dialog);
    // empty: to the printer.
    QString OutputFileName;
    double PaperWidth = 210, PaperHeight = 297; // as the paper stands in portrait
    TppOrientation Orientation = poPortrait;
    double MarginTop = 6.35, MarginBottom = 6.35, MarginLeft = 6.35, MarginRight = 6.35;
    int Copies = 1;
};

// How the preview window opens: maximised (the report viewer's way) or in a window of its own size,
// and zoomed to the page's width or so that the whole page shows.
struct TppPreviewSetup
{
    bool Maximized = true;
    int Width = 0, Height = 0; // pixels, when not maximised
    bool WholePage = false;
    // The window's caption is the report's title instead of the viewer's own.
    bool CaptionFromTitle = false;
};

enum TppPassSetting
{
    psOnePass,
    psTwoPass
};

class TppReport : public TppCustomReport
{
public:
    TppPrinterSetup PrinterSetup;
    TppPreviewSetup PreviewSetup;
    QString Title;
    QString DeviceType = QStringLiteral("Screen"); // "Screen", "Printer", "PDFFile"
    QString TextFileName;                          // the file of the "PDFFile" device
    bool AllowPrintToFile = false;
    bool ShowPrintDialog = true; // the viewer asks for the printer first; Print() itself never asks
    TppPassSetting PassSetting = psOnePass;
    QString UserName;        // what vtUserName prints
    QDateTime PrintDateTime; // the moment printed; invalid: the time the layout starts

    // During the layout: the page being filled (from 1) and, in the second pass, the count.
    int PageNo() const { return pageNo_; }
    int PageCount() const { return pageCount_; }
    bool SecondPass() const { return secondPass_; }

    double pageWidth() const;
    double pageHeight() const;

    // Lays the report out; maxPages >= 0 stops after that many pages (Document::complete false).
    Document Layout(int maxPages = -1);
    // Sends the report to its device. "Screen" goes to the previewer that the application
    // registered (ScreenPreviewer); without one it is an error.
    void Print();
    static std::function<void(TppReport&)>& ScreenPreviewer();

private:
    friend class Layouter;
    int pageNo_ = 0;
    int pageCount_ = 0;
    bool secondPass_ = false;
};

// A report error: a field that does not exist, a device that is not there.
class EReportError : public std::runtime_error
{
public:
    explicit EReportError(const QString& m) : std::runtime_error(m.toStdString()) {}
};

} // namespace rpt
