#include "src/payables/U_Titulo_Pagar_Ocorrencia.h"

#include "platform/vcl/Builder.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Titulo_Pagar_Ocorrencia* F_Titulo_Pagar_Ocorrencia = nullptr;

TF_Titulo_Pagar_Ocorrencia::TF_Titulo_Pagar_Ocorrencia(TComponent* owner) : TF_Single_Form5(owner)
{
    build();
    ui::Form(this).Instance(F_Titulo_Pagar_Ocorrencia).OnCreate(&TF_Titulo_Pagar_Ocorrencia::FormCreate);
}

void TF_Titulo_Pagar_Ocorrencia::build()
{
    setObjectName(u"F_Titulo_Pagar_Ocorrencia"_s);
    SetCaption(u"Observação"_s);
    resize(480, 260);
    ui::Lay(ClientArea,
            ui::Column({6, 6, 6, 6}, -1,
                       {UI_MAKE(mObservacao).Stretch(1).Set([](TMemo& m) { m.SetReadOnly(true); })}));
}

void TF_Titulo_Pagar_Ocorrencia::FormCreate(QObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    mObservacao->Clear();
}
