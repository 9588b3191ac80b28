#pragma once
// The listing of the supplier advances ("Listagem Adiantamento de Fornecedores"): the filter the list
// was searched with under the company's logo, one line per advance with its amounts and payable, and
// the two amounts' totals, over the list's report query.

#include "platform/db/DataSource.h"
#include "platform/report/Report.h"

struct TRelatorioAdiantamento
{
    explicit TRelatorioAdiantamento(db::TDataSource& dados);

    rpt::TppDBPipeline ppDBPipeline1{QStringLiteral("ppDBPipeline1")};
    rpt::TppReport Report;
    rpt::TppImage* ppImageLogo = nullptr;
    // The filter, written before printing.
    rpt::TppLabel* ppLabelEmpresa = nullptr;
    rpt::TppLabel* ppLabelFornecedor = nullptr;
    rpt::TppLabel* ppLabelPeriodo = nullptr;
    rpt::TppCheckBox* ppCheckPendente = nullptr;
    rpt::TppCheckBox* ppCheckCompensado = nullptr;
    rpt::TppCheckBox* ppCheckIncompleto = nullptr;
    // The logo is read once for this report.
    bool logoCarregado = false;
};
