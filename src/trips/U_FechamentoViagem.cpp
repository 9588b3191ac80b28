#include "src/trips/U_FechamentoViagem.h"

TF_FechamentoViagem* F_FechamentoViagem = nullptr;

TF_FechamentoViagem::TF_FechamentoViagem(vcl::TComponent* owner) : vcl::TForm(owner)
{
    setObjectName(QStringLiteral("F_FechamentoViagem"));
    SetCaption(QStringLiteral("Fechamento de Viagem"));
    resize(900, 560);
}
