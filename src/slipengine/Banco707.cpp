// Banco Daycoval: digit and free field of bank 212.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

// Fills the five slip boxes, taking the nosso-número digit from the inherited rule.
std::string TslBanco707::GetNomeBanco() const
{
    return "DAYCOVAL";
}

void TslBanco707::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "-" + conta(t).DigitoAgencia + "/" +
              f(t.Cedente().CodigoCedente, 7) + "-" + t.Cedente().DigitoCodigoCedente;
    // The agency's digit is copied as it stands, so an empty one leaves the agency directly before
    // the slash; portfolio and number are fitted to 3 and 10 positions.
    nossoNumero = f(conta(t).CodigoAgencia, 4) + conta(t).DigitoAgencia + "/" + f(t.Carteira, 3) + "/" +
                  f(t.NossoNumero, 10) + "-" + CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 3);
    especie = "DM";
    uso = conta(t).Boleto().UsoBanco;
}

} // namespace slip
