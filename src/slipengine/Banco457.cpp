// UY3: digit and free field of bank 329.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

// Fills the five slip boxes, taking the nosso-número digit from the inherited rule.
std::string TslBanco457::GetNomeBanco() const
{
    return "UY3";
}

void TslBanco457::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    const std::string_view cc = t.Cedente().CodigoCedente;
    // The beneficiary code's width depends on the code itself, through larguraCedente; the digits
    // of agency and beneficiary are copied as they stand, not fitted to a width.
    agencia = f(conta(t).CodigoAgencia, 4) + "-" + conta(t).DigitoAgencia + "/" + f(cc, larguraCedente(cc)) +
              "-" + t.Cedente().DigitoCodigoCedente;
    nossoNumero = f(t.Carteira, 2) + "/" + f(t.NossoNumero, 11) + "-" + CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 2);
    especie = "DM";
    uso = conta(t).Boleto().UsoBanco;
}

} // namespace slip
