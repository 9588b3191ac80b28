#pragma once
// The older listing: a data grid's visible columns on the older report frame, each column's title
// and data aligned as the grid aligns them.

#include "platform/vcl/DBGrids.h"
#include "src/reports/U_Relatorio_Default.h"

class TF_Listagem : public TF_Relatorio_Default
{
public:
    TF_Listagem();

    rpt::TQRBand* ColumnHeaderBand1;
    rpt::TQRBand* DetailBand1;

    // The grid's dataset becomes the report's; without one the listing has no columns.
    void CriaRelatorio(vcl::TDBGrid& Grid);
};

extern TF_Listagem* F_Listagem;
