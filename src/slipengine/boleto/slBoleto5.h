#pragma once
// The slip of every bank without a layout of its own (and of bank 399 with registration); its bank header
// follows the bank.

#include "src/slipengine/boleto/slBoletoComum.h"

namespace slip {

class TBoleto : public TslBoletoComum
{
public:
    TBoleto() : TslBoletoComum(mbBoleto) {}

protected:
    void PreencherCabecalho(const TslTitulo& ATitulo, TslParte AParte) override;
};

} // namespace slip
