#pragma once
// The page frame of the older reports: the company logo and the title in the page header, and the
// product, the issue date and time and the page number in the page footer. A4 portrait in
// millimetres, Arial 13 pixels; an empty report prints nothing.

#include "platform/report/QuickRep.h"

class TF_Relatorio_Default : public rpt::TQuickRep
{
public:
    TF_Relatorio_Default();

    rpt::TQRBand* QRBand2; // page header
    rpt::TQRImage* QRImage1;
    rpt::TQRLabel* QRLabel1; // the title, right-aligned to the band
    rpt::TQRShape* QRShape1;
    rpt::TQRBand* QRBand4; // page footer
    rpt::TQRShape* QRShape2;
    rpt::TQRLabel* QRLabel4;
    rpt::TQRLabel* QRLabel5;
    rpt::TQRSysData* QRSysData1;
    rpt::TQRLabel* QRLabel6;
    rpt::TQRSysData* QRSysData2; // right-aligned to the band

    // The width the bands print in, millimetres.
    double LarguraBanda() const;

private:
    void CarregaLogotipo();
};
