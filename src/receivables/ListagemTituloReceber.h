#pragma once
// The listing of the receivable list ("Listagem de Títulos a Receber"): the status boxes and the
// company of the search, one line per title of the list in its order, and the totals of the original,
// received and updated values.

#include "platform/db/DataSource.h"
#include "platform/report/Report.h"

struct TRelatorioListaTituloReceber
{
    explicit TRelatorioListaTituloReceber(db::TDataSource& titulos);

    rpt::TppDBPipeline ppBDEPipeline1{QStringLiteral("ppBDEPipeline1")};
    rpt::TppReport ppRelatorio;
    // "Abertos", "Liquidados", "Vencidos" as the screen has them.
    rpt::TppCheckBox* myCheckBox1 = nullptr;
    rpt::TppCheckBox* myCheckBox2 = nullptr;
    rpt::TppCheckBox* myCheckBox3 = nullptr;
    rpt::TppLabel* ppLblEmpresa = nullptr;
    rpt::TppLabel* ppNomeUsuario = nullptr;
    bool logoCarregado = false;
};
