#pragma once
// The printed list of accounting inconsistencies: the company and the period in the header, one
// band per inconsistency with its whole description, the issue date and the page in the footer.

#include "platform/report/Report.h"

class TRelatorioInconsistencia
{
public:
    // Over the rows that `dados` reads.
    explicit TRelatorioInconsistencia(db::TDataSource& dados);

    rpt::TppReport Relatorio;
    rpt::TppDBPipeline Q_Relatorio{QStringLiteral("Q_Relatorio")};
    rpt::TppLabel* pplbEmpresa;
    rpt::TppLabel* pplbPeriodo;

    // What the header shows.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void RelatorioBeforePrint();
};

// The list sent to the printer.
void ImprimeInconsistencias(db::TDataSource& dados, const QString& empresa, const QString& periodo);
