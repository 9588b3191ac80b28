#pragma once
// The trip list of the trip-closing screen. For now the form alone, with its caption; Esc closes it.

#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"

class TF_FechamentoViagem : public vcl::TForm
{
    Q_OBJECT
public:
    explicit TF_FechamentoViagem(vcl::TComponent* owner);

    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* Sair1;
};

extern TF_FechamentoViagem* F_FechamentoViagem;
