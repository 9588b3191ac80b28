#include "src/slipengine/boleto/LayoutBoleto.h"

namespace slip {

TslModeloBoleto ModeloBoleto(const TslTitulo& ATitulo)
{
    const auto& codigo = ATitulo.Cedente().ContaBancaria().Banco.Codigo();
    if (codigo == "399" && ATitulo.CobrancaRegistrada == 0) return mbBoletoSemRegistro;
    if (codigo == "104") return mbBoleto104;
    if (codigo == "021") return mbBoleto021;
    return mbBoleto;
}

} // namespace slip
