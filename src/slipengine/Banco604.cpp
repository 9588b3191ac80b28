// Banco Industrial do Brasil: digit and free field of bank 212.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

std::string TslBanco604::GetNomeBanco() const
{
    return "BANCO INDUSTRIAL DO BRASIL";
}

// The boxes of bank 212 but the agency and beneficiary code, which show the agency's digit.
void TslBanco604::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    TslBanco212::FormatarBoleto(t, agencia, nossoNumero, carteira, especie, uso);
    agencia = f(conta(t).CodigoAgencia, 4) + f(conta(t).DigitoAgencia, 1) + "/" +
              f(t.Cedente().CodigoCedente, 8) + f(t.Cedente().DigitoCodigoCedente, 1);
}

} // namespace slip
