#pragma once
// The options of the trip report. The report itself is not built yet; the dialog says so.

#include "src/trips/C_TelaPendente.h"

class TF_FechamentoViagemImprimir : public TF_TelaPendente
{
    Q_OBJECT
public:
    explicit TF_FechamentoViagemImprimir(vcl::TComponent* owner);
};

extern TF_FechamentoViagemImprimir* F_FechamentoViagemImprimir;
