#pragma once
// The slip of bank 399 without registration, in the older wording (cedente, sacado), with the instalment box.

#include "src/slipengine/boleto/slBoletoComum.h"

namespace slip {

class TBoletoSemRegistro : public TslBoletoComum
{
public:
    TBoletoSemRegistro() : TslBoletoComum(mbBoletoSemRegistro) {}

protected:
    void PreencherCabecalho(const TslTitulo& ATitulo, TslParte AParte) override;
};

} // namespace slip
