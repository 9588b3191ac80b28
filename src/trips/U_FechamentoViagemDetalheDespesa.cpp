#include "src/trips/U_FechamentoViagemDetalheDespesa.h"

TF_FechamentoViagemDetalheDespesa* F_FechamentoViagemDetalheDespesa = nullptr;

TF_FechamentoViagemDetalheDespesa::TF_FechamentoViagemDetalheDespesa(vcl::TComponent* owner)
    : TF_TelaPendente(owner, QStringLiteral("As despesas da viagem ainda não podem ser lançadas nesta tela."))
{
    setObjectName(QStringLiteral("F_FechamentoViagemDetalheDespesa"));
    SetCaption(QStringLiteral("Detalhes Despesa"));
    resize(520, 260);
}
