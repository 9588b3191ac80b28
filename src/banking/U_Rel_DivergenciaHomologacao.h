#pragma once
// The report of the settings that differ from a slip configuration's approved key: the company,
// bank, agency, account and collection species in the header, one line per changed setting with its
// old and new value. It shows one check's findings (the process's last check unless told).

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "src/forms/base/C_Filter.h"

class TF_Rel_DivergenciaHomologacao : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Rel_DivergenciaHomologacao(vcl::TComponent* owner);
    ~TF_Rel_DivergenciaHomologacao() override;

    db::TQuery* Q_DivergenciaHomologacaoBoleto;
    db::TDataSource* DS_DivergenciaHomologacaoBoleto;
    rpt::TppReport ppReport1;
    rpt::TppDBPipeline ppDBPipeline1{QStringLiteral("ppDBPipeline1")};
    rpt::TppImage* ppImage1;
    rpt::TppLabel* ppLabelTitulo;
    rpt::TppLabel* ppLabelUsuario;

    // The check whose rows the report shows; 0: the process's last check.
    double IdVerificacao = 0;

    void Pr_ImprimeDivergenciaHomologacao();
    void ppReport1BeforePrint();

private:
    void build();
};

extern TF_Rel_DivergenciaHomologacao* F_Rel_DivergenciaHomologacao;
