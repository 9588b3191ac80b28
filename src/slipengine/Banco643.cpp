// Banco Pine: digit and free field of bank 212; the nosso-número box carries the digit without a
// hyphen.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

std::string TslBanco643::GetNomeBanco() const
{
    return "Banco Pine S/A";
}

void TslBanco643::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "/" + f(t.Cedente().CodigoCedente, 7);
    nossoNumero = f(conta(t).CodigoAgencia, 4) + "/" + f(t.Carteira, 3) + "/" + f(t.NossoNumero, 10) +
                  CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 3);
    especie = "DM";
    uso = conta(t).Boleto().UsoBanco;
}

} // namespace slip
