#pragma once
// The newer listing: a data grid's or a table view's every column (hidden ones too), or a banded
// view's visible columns, on the newer report frame; numeric columns are right-justified.

#include "platform/vcl/TableView.h"
#include "src/reports/U_Relatorio_Default5.h"

class TF_Listagem5 : public TF_Relatorio_Default5
{
public:
    TF_Listagem5();

    rpt::TQRBand* ColumnHeaderBand1;
    rpt::TQRBand* DetailBand1;

    // The grid's dataset becomes the report's; without one the listing has no columns.
    void CriaRelatorio(vcl::TDBGrid& Grid);
    void CriaRelatorio(vcl::TcxGridDBTableView& cxGridTV);
    void CriaRelatorio(vcl::TcxGridDBBandedTableView& cxGridBDTV);

private:
    void adicionaColunas(vcl::TDBGrid& grade, const QList<const vcl::TColumn*>& colunas, bool daVisao);
};

extern TF_Listagem5* F_Listagem5;
