#pragma once
// The observation of a title's collection instruction, shown whole: the title detail opens it on a
// double click on its instruction grid.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "src/forms/base/C_Filter.h"

class TF_Titulo_Receber_Novo_Observacao_Instrucao : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo_Observacao_Instrucao(vcl::TComponent* owner);

    vcl::TDBMemo* DBMemo1;

    // The title detail's data source of its instructions.
    void SetDataSource(db::TDataSource* DSQ_Instrucao_Titulo);

    // A vertical scroll bar only for an observation longer than the memo shows at once.
    void FormShow(QObject* Sender);

private:
    void build();
};

extern TF_Titulo_Receber_Novo_Observacao_Instrucao* F_Titulo_Receber_Novo_Observacao_Instrucao;
