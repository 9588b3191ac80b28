#pragma once
// The revenues of a trip: freight documents that belong to no trip yet, linked to the current trip,
// or a receivable title entered and recorded as a revenue. Not built yet: the dialog says so.

#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Form5.h"

class TF_FechamentoViagemDetalheReceitas : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_FechamentoViagemDetalheReceitas(vcl::TComponent* owner);

    vcl::TLabel* Label_Aviso;
};

extern TF_FechamentoViagemDetalheReceitas* F_FechamentoViagemDetalheReceitas;
