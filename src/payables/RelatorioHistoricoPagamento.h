#pragma once
// The payment history of one payable ("Histórico Pagamento"): the payable's company, number,
// supplier, due date and value under the company's logo, one line per settlement of the history, and
// the payable's summary in national and foreign currency.

#include "platform/db/DataSource.h"
#include "platform/report/Report.h"

struct TRelatorioHistoricoPagamento
{
    // The history, the payable (the list's row) and the history's summary per currency.
    TRelatorioHistoricoPagamento(db::TDataSource& baixas, db::TDataSource& titulo, db::TDataSource& resumo);

    rpt::TppDBPipeline ppBaixa{QStringLiteral("ppBaixa")};
    rpt::TppDBPipeline ppTitulo{QStringLiteral("ppTitulo")};
    rpt::TppDBPipeline ppResumo{QStringLiteral("ppResumo")};
    rpt::TppReport RB_Relatorio;
    rpt::TppImage* ppImageLogo = nullptr;
    // The summary's rows, which the print hides and moves as the screen shows them.
    rpt::TppLabel* ppLabelLiquidadoN = nullptr;
    rpt::TppDBText* ppDBLiquidadoN = nullptr;
    rpt::TppLabel* ppLabelLiquidado1E = nullptr;
    rpt::TppDBText* ppDBLiquidado1E = nullptr;
    rpt::TppLabel* ppLabelEmAberto = nullptr;
    rpt::TppDBText* ppDBEmAberto = nullptr;
    // The logo is read once for this report.
    bool logoCarregado = false;
};
