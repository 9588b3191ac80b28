#pragma once
// "Detalhes Título Receber": the title a complementary or substitute slip generated, read only, over
// the complementary-slip form's data source.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Consult_Form5.h"

#include <vector>

class TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza : public TF_Consult_Form5
{
    Q_OBJECT
public:
    TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza(vcl::TComponent* owner, db::TDataSource* fonte);

    // Each caption and its value, in the order shown; the cost object's pair is hidden.
    std::vector<std::pair<vcl::TLabel*, vcl::TDBText*>> Campos;
};
