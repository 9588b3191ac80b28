#pragma once
// The slip of bank 021: the Banestes mark and the ASBACE key under the instructions.

#include "src/slipengine/boleto/slBoletoComum.h"

namespace slip {

class TBoleto021 : public TslBoletoComum
{
public:
    TBoleto021() : TslBoletoComum(mbBoleto021) {}

protected:
    void PreencherCabecalho(const TslTitulo& ATitulo, TslParte AParte) override;
};

} // namespace slip
