#pragma once
// The trip list of the trip-closing screen. For now the form alone, with its caption.

#include "platform/vcl/Form.h"

class TF_FechamentoViagem : public vcl::TForm
{
    Q_OBJECT
public:
    explicit TF_FechamentoViagem(vcl::TComponent* owner);
};

extern TF_FechamentoViagem* F_FechamentoViagem;
