#pragma once
// The page frame of the newer reports: as the older one, titled "Visualização", printed also when
// it has no rows, and loading the logo when the page header prints too.

#include "platform/report/QuickRep.h"

class TF_Relatorio_Default5 : public rpt::TQuickRep
{
public:
    TF_Relatorio_Default5();

    rpt::TQRBand* QRBand2; // page header
    rpt::TQRImage* QRImage1;
    rpt::TQRLabel* QRLabel1; // the title, right-aligned to the band
    rpt::TQRShape* QRShape2;
    rpt::TQRBand* QRBand4; // page footer
    rpt::TQRShape* ShapeRodape;
    rpt::TQRLabel* QRLabel4;
    rpt::TQRLabel* QRLabel5;
    rpt::TQRSysData* QRSysData1;
    rpt::TQRLabel* QRLabel6;
    rpt::TQRSysData* QRSysData2; // right-aligned to the band

    double LarguraBanda() const;

private:
    void CarregaLogotipo();
};
