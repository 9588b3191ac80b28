#pragma once
// One expense item of a trip, edited over the trip detail's item query. Not built yet: the dialog
// says so and saves nothing.

#include "src/trips/C_TelaPendente.h"

class TF_FechamentoViagemDetalheDespesa : public TF_TelaPendente
{
    Q_OBJECT
public:
    explicit TF_FechamentoViagemDetalheDespesa(vcl::TComponent* owner);
};

extern TF_FechamentoViagemDetalheDespesa* F_FechamentoViagemDetalheDespesa;
