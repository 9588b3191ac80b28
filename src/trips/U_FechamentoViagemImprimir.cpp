#include "src/trips/U_FechamentoViagemImprimir.h"

TF_FechamentoViagemImprimir* F_FechamentoViagemImprimir = nullptr;

TF_FechamentoViagemImprimir::TF_FechamentoViagemImprimir(vcl::TComponent* owner)
    : TF_TelaPendente(owner,
                      QStringLiteral("O relatório de acerto de viagem ainda não foi construído: não há o "
                                     "que visualizar nem imprimir."))
{
    setObjectName(QStringLiteral("F_FechamentoViagemImprimir"));
    SetCaption(QStringLiteral("Relatório de Acerto de Viagem"));
    resize(460, 220);
}
