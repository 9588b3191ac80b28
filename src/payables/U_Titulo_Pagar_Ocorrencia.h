#pragma once
// The observation of an occurrence of a payable, read in full.

#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Form5.h"

class TF_Titulo_Pagar_Ocorrencia : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Ocorrencia(vcl::TComponent* owner);

    vcl::TMemo* mObservacao;

    void FormCreate(QObject* Sender);

private:
    void build();
};

extern TF_Titulo_Pagar_Ocorrencia* F_Titulo_Pagar_Ocorrencia;
