// Banco Industrial do Brasil: digit and free field of bank 212.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Cnab.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

std::string TslBanco604::GetNomeBanco() const
{
    return "BANCO INDUSTRIAL DO BRASIL";
}

void TslBanco604::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + f(conta(t).DigitoAgencia, 1) + "/" +
              f(t.Cedente.CodigoCedente, 8) + f(t.Cedente.DigitoCodigoCedente, 1);
    nossoNumero = f(conta(t).CodigoAgencia, 4) + f(conta(t).DigitoAgencia, 1) + "/" + f(t.Carteira, 3) + "/" +
                  f(t.NossoNumero, 10) + "-" + CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 3);
    especie = "DM";
    uso = aparado(conta(t).UsoBanco);
}

bool TslBanco604::GerarRemessa(TslCobranca&, TslLinhas&) const
{
    cnab::recusarRemessa(*this);
}

// This bank refuses return files in the words of its remittance refusal.
bool TslBanco604::LerRetorno(TslCobranca&, const TslLinhas&) const
{
    throw EslErro(Mensagem(msg::RetornoRecusadoComoRemessa, {Codigo(), GetNomeBanco()}));
}

} // namespace slip
