#pragma once
// The approval report of one manual receivable title ("Título a Receber Manual"): the title's data as
// label and value pairs under the company's logo, over the receivable list's report query.

#include "platform/db/DataSource.h"
#include "platform/report/Report.h"

struct TRelatorioTituloReceber
{
    explicit TRelatorioTituloReceber(db::TDataSource& dados);

    rpt::TppDBPipeline ppDBPipelineRelatorioTituloReceber{
        QStringLiteral("ppDBPipelineRelatorioTituloReceber")};
    rpt::TppReport ppReport_Ocorrencia;
    rpt::TppImage* ppImageLogo = nullptr;
    rpt::TppLabel* ppLabelUsuario = nullptr;
    // The logo is read once for this report.
    bool logoCarregado = false;
};
