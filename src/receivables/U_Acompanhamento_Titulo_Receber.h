#pragma once
// The collection follow-up of a receivable title: one comment and, when asked for, the day of the
// next follow-up. Edits in place the current row of the title detail's comment query; its save and
// delete write that row in their own transaction, apart from the title's save.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid5.h"

class TF_Acompanhamento_Titulo_Receber : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Acompanhamento_Titulo_Receber(vcl::TComponent* owner);
    ~TF_Acompanhamento_Titulo_Receber() override;

    vcl::TLabel* Label1;
    vcl::TDBMemo* DBRichEdit1; // comentario
    vcl::TCheckBox* cbProxAcompanhamento;
    vcl::TAdrockDBDateTimeEdit* DBEDATA_PROX_OCORRENCIA;

    // The title detail's comment data source.
    void SetDataSource(db::TDataSource* Ds_Comentario);

    void FormShow(QObject* Sender);
    void cbProxAcompanhamentoClick(QObject* Sender);

private:
    void build();
    // The date edit takes a date only while the box is checked; its date stays when unchecked.
    void HabilitaData(bool habilita);
};

extern TF_Acompanhamento_Titulo_Receber* F_Acompanhamento_Titulo_Receber;
