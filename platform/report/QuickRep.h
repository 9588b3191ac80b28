#pragma once
// The QuickReport names that the report bases and the slip layouts are written in, over the same
// engine: a QuickReport report is a TppReport whose components name their dataset directly.

#include "platform/report/Layout.h"
#include "platform/report/Report.h"

namespace rpt {

using TQRBand = TppBand;
using TQRChildBand = TppBand;
using TQRLabel = TppLabel;
using TQRDBText = TppDBText;
using TQRMemo = TppMemo;
using TQRDBMemo = TppDBMemo;
using TQRImage = TppImage;
using TQRDBImage = TppDBImage;
using TQRExpr = TppVariable;
using TQRSubDetail = TppCustomReport; // from TQuickRep::AddSubDetail: its detail band, TitleBand as header,
                                      // SummaryBand as footer

enum TQRShapeType
{
    qrsRectangle,
    qrsCircle,
    qrsHorLine,
    qrsVertLine,
    qrsTopAndBottom,
    qrsRightAndLeft
};

class TQRShape : public TppComponent
{
public:
    TQRShapeType Shape = qrsRectangle;
    double PenWidth = 0.75; // points
    QColor PenColor = Qt::black;
    QColor BrushColor = Qt::transparent;
    void produce(Layouter& lay, ComponentOutput& out) override
    {
        auto line = [&](double x, double y, double w, double h) {
            TppLine l;
            l.Weight = PenWidth;
            l.PenColor = PenColor;
            ComponentOutput o;
            l.Width = w;
            l.Height = h;
            l.Position = w > 0 ? lpTop : lpLeft;
            l.produce(lay, o);
            for (Primitive& p : o.items) {
                p.x += x;
                p.y += y;
                out.items.push_back(p);
            }
        };
        switch (Shape) {
        case qrsRectangle:
        case qrsCircle: {
            TppShape s;
            s.Shape = Shape == qrsCircle ? stEllipse : stRectangle;
            s.Width = Width;
            s.Height = Height;
            s.PenWidth = PenWidth;
            s.PenColor = PenColor;
            s.BrushColor = BrushColor;
            s.produce(lay, out);
            break;
        }
        case qrsHorLine:
            line(0, Height / 2, Width, 0);
            break;
        case qrsVertLine:
            line(Width / 2, 0, 0, Height);
            break;
        case qrsTopAndBottom:
            line(0, 0, Width, 0);
            line(0, Height, Width, 0);
            break;
        case qrsRightAndLeft:
            line(0, 0, 0, Height);
            line(Width, 0, 0, Height);
            break;
        }
    }
};

enum TQRSysDataType
{
    qrsDate,
    qrsTime,
    qrsDateTime,
    qrsPageNumber,
    qrsReportTitle
};

class TQRSysData : public TppSystemVariable
{
public:
    TQRSysDataType Data = qrsDate;
    QString Text; // printed before the value
    void produce(Layouter& lay, ComponentOutput& out) override
    {
        Prefix = Text;
        switch (Data) {
        case qrsDate:
            VarType = vtDate;
            break;
        case qrsTime:
            VarType = vtTime;
            break;
        case qrsDateTime:
            VarType = vtDateTime;
            break;
        case qrsPageNumber:
            VarType = vtPageNo;
            break;
        case qrsReportTitle:
            textBox(lay, out, Text + lay.report().Title);
            return;
        }
        TppSystemVariable::produce(lay, out);
    }
};

// QuickReport's report: ReportTitle is the title, the page setup in millimetres as TppReport's;
// Preview goes to the registered previewer, whose window saves the pages as a PDF file too, and
// Print to the printer.
class TQuickRep : public TppReport
{
public:
    TQuickRep() { PrintIfEmpty = false; }
    QString& ReportTitle = Title;
    void Preview()
    {
        DeviceType = QStringLiteral("Screen");
        TppReport::Print();
    }
    void Print()
    {
        DeviceType = QStringLiteral("Printer");
        TppReport::Print();
    }
    // Lays out the pages (QuickReport's Prepare); the count is then known.
    Document Prepare() { return Layout(); }
};

} // namespace rpt
