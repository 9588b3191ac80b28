#include "src/trips/U_FechamentoViagem.h"

TF_FechamentoViagem* F_FechamentoViagem = nullptr;

TF_FechamentoViagem::TF_FechamentoViagem(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("F_FechamentoViagem"));
    setWindowTitle(QStringLiteral("Fechamento de Viagem"));
    resize(900, 560);
}
