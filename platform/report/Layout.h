#pragma once
// The layout step: walks a report's bands over its pipelines and places what each band prints on
// pages. Components call back into it to measure and wrap text and to read the moment printed.

#include "platform/report/Report.h"

#include <QFont>

namespace rpt {

// The font a report font is drawn with: the DejaVu families, which the PDF files embed, so that
// a report looks the same on every machine.
QFont qfontOf(const FontSpec& f);

// Width of a text in millimetres and the height of one line of the font.
double textWidthMm(const QString& text, const FontSpec& f);
double lineHeightMm(const FontSpec& f);
double ascentMm(const FontSpec& f);
// The start of the text that fits in width (mm).
QString fitText(const QString& text, const FontSpec& f, double width);
// What a one-line text box prints: the text when it fits. A text that reads as a number (an
// amount, a date, a document number) is never cut into another number: it prints in a smaller
// font, down to half its size, or else as "#" filling the box, as spreadsheets show it. Any
// other text keeps the start that fits.
struct FittedText
{
    QString text;
    FontSpec font;
};
FittedText fitBox(const QString& text, const FontSpec& f, double width);
// The text broken into lines no wider than width (mm), at blanks where it can; line breaks kept.
// lastOfParagraph[i] tells whether line i ends a paragraph (a justified memo leaves those ragged).
QStringList wrapText(const QString& text, const FontSpec& f, double width,
                     std::vector<bool>* lastOfParagraph = nullptr);

class Layouter
{
public:
    Layouter(TppReport& report, int maxPages);
    Document run();

    Document& doc() { return doc_; }
    TppReport& report() { return rep_; }
    const QDateTime& now() const { return now_; }

private:
    struct Flow
    {
        int page = -1;
        double x = 0, y = 0, width = 0;
        TppCustomReport* child = nullptr; // a sub-report's flow reprints its column header
    };
    struct BandImage
    {
        std::vector<Primitive> items;
        double height = 0;
        std::vector<std::pair<TppSubReport*, double>> subReports; // with the top they print at
    };
    struct Stop
    {
    };

    void runBody(TppCustomReport& r, Flow& f, bool main);
    void printBand(TppBand& b, Flow& f);
    BandImage render(TppBand& b, double width);
    void place(BandImage& img, Flow& f, TppBand* band);
    void placeSubReports(std::vector<std::pair<TppSubReport*, double>>& subs, Flow& f, int page, double y);
    void ensurePage(int k);
    void createPage();
    void finishFooter(int k, bool last);
    void newPageFor(Flow& f);
    std::vector<TppDBCalc*> calcsOf(TppCustomReport& r);

    TppReport& rep_;
    int maxPages_;
    Document doc_;
    QDateTime now_;
    double pageW_ = 0, pageH_ = 0, bodyBottom_ = 0;
    std::vector<double> bodyTop_;
    std::vector<char> footerDone_;
    int columnHeaderDepth_ = 0;
};

} // namespace rpt
