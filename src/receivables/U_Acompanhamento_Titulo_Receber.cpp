#include "src/receivables/U_Acompanhamento_Titulo_Receber.h"

#include "platform/vcl/Builder.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Acompanhamento_Titulo_Receber* F_Acompanhamento_Titulo_Receber = nullptr;

TF_Acompanhamento_Titulo_Receber::TF_Acompanhamento_Titulo_Receber(TComponent* owner) : TF_DetailGrid5(owner)
{
    build();
    ui::Form(this).OnShow(&TF_Acompanhamento_Titulo_Receber::FormShow);
}

TF_Acompanhamento_Titulo_Receber::~TF_Acompanhamento_Titulo_Receber()
{
    if (F_Acompanhamento_Titulo_Receber == this) F_Acompanhamento_Titulo_Receber = nullptr;
}

void TF_Acompanhamento_Titulo_Receber::build()
{
    setObjectName(u"F_Acompanhamento_Titulo_Receber"_s);
    SetCaption(u"Acompanhamento de Cobrança"_s);
    resize(560, 340);
    Position = poScreenCenter;
    ui::Lay(ClientArea,
            ui::Column({10, 10, 10, 10}, 6,
                       {
                           UI_MAKE(Label1, u"Comentários"_s),
                           UI_MAKE(DBRichEdit1).Stretch(1).LabelledBy(Label1).Set([](TDBMemo& m) {
                               m.SetMaxLength(4000);
                           }),
                           ui::Row({0, 0, 0, 0}, 8,
                                   {
                                       UI_MAKE(cbProxAcompanhamento, u"Próximo Acompanhamento em"_s),
                                       UI_MAKE(DBEDATA_PROX_OCORRENCIA).Width(110),
                                       ui::Stretch(),
                                   }),
                       }));
    cbProxAcompanhamento->OnClick = [this](QObject* s) { cbProxAcompanhamentoClick(s); };
    FirstTabField = DBRichEdit1;
}

void TF_Acompanhamento_Titulo_Receber::SetDataSource(db::TDataSource* Ds_Comentario)
{
    DBRichEdit1->SetDataSource(Ds_Comentario);
    DBRichEdit1->SetDataField(u"COMENTARIO"_s);
    DBEDATA_PROX_OCORRENCIA->SetDataSource(Ds_Comentario);
    DBEDATA_PROX_OCORRENCIA->SetDataField(u"DATA_PROX_OCORRENCIA"_s);
}

void TF_Acompanhamento_Titulo_Receber::HabilitaData(bool habilita)
{
    DBEDATA_PROX_OCORRENCIA->SetEnabled(habilita);
    DBEDATA_PROX_OCORRENCIA->SetColor(habilita ? clWindow : clBtnFace);
}

void TF_Acompanhamento_Titulo_Receber::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    const bool temData =
        MainTable && MainTable->Active() && !MainTable->FieldByName(u"DATA_PROX_OCORRENCIA"_s).IsNull();
    // checking the box by code runs its click, which sets the date edit alike
    cbProxAcompanhamento->SetChecked(temData);
    HabilitaData(temData);
    // the dialog is shown again for each comment: the keyboard starts in the comment
    if (DBRichEdit1->CanFocus()) DBRichEdit1->SetFocus();
}

void TF_Acompanhamento_Titulo_Receber::cbProxAcompanhamentoClick(QObject*)
{
    HabilitaData(cbProxAcompanhamento->Checked());
}
