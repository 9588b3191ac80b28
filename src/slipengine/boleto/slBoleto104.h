#pragma once
// The slip of bank 104: the Caixa mark, the typeable line on the payer's receipt and the bank's service
// lines.

#include "src/slipengine/boleto/slBoletoComum.h"

namespace slip {

class TBoleto104 : public TslBoletoComum
{
public:
    TBoleto104() : TslBoletoComum(mbBoleto104) {}

protected:
    void PreencherCabecalho(const TslTitulo& ATitulo, TslParte AParte) override;
};

} // namespace slip
