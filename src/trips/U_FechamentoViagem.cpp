#include "src/trips/U_FechamentoViagem.h"

TF_FechamentoViagem* F_FechamentoViagem = nullptr;

TF_FechamentoViagem::TF_FechamentoViagem(vcl::TComponent* owner) : vcl::TForm(owner)
{
    setObjectName(QStringLiteral("F_FechamentoViagem"));
    SetCaption(QStringLiteral("Fechamento de Viagem"));
    resize(900, 560);
    PopupMenu1 = new vcl::TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Sair1 = new vcl::TMenuItem(PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                               vcl::TextToShortCut(QStringLiteral("Esc")));
    SetPopupMenu(PopupMenu1);
    Sair1->OnClick = [this](QObject*) { Close(); };
}
