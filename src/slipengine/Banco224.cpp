// Banco Fibra: digit and free field of bank 212.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

std::string TslBanco224::GetNomeBanco() const
{
    return "BANCO FIBRA";
}

void TslBanco224::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "/" + f(t.Cedente().CodigoCedente, 9) +
              t.Cedente().DigitoCodigoCedente;
    nossoNumero = f(conta(t).CodigoAgencia, 4) + "/" + f(t.Carteira, 3) + "/" + f(t.NossoNumero, 10) + "-" +
                  CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 3);
    especie = "DM";
    uso = conta(t).Boleto().UsoBanco;
}

} // namespace slip
