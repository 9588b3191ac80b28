// Banco Original. Banks 224, 246, 604, 643 and 707 share its digit and free field: agency, wallet,
// agreement code and a ten-position nosso número with its Modulo 10 digit.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

std::string TslBanco212::GetNomeBanco() const
{
    return " Banco Original S/A";
}

std::string TslBanco212::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    Montador<17> m;
    m.campo(conta(t).CodigoAgencia, 4);
    m.campo(t.Carteira, 3);
    m.campo(t.NossoNumero, 10);
    return {m10(m)};
}

void TslBanco212::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirAgencia(*this, t);
    exigirConvenio(*this, t);
    exigirCarteira(*this, t);
    c.campo(conta(t).CodigoAgencia, 4);
    c.campo(t.Carteira, 3);
    c.campo(t.Cedente().Convenio().CodigoConvenio, 7);
    c.campo(t.NossoNumero, 10);
    c.lit(TslBanco212::CalcularDigitoNossoNumero(t));
}

void TslBanco212::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 5) + "/" + f(t.Cedente().CodigoCedente, 8) +
              t.Cedente().DigitoCodigoCedente;
    nossoNumero = f(conta(t).CodigoAgencia, 4) + f(conta(t).DigitoAgencia, 1) + "/" + f(t.Carteira, 3) + "/" +
                  f(t.NossoNumero, 10) + "-" + CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 3);
    especie = "DM";
    uso = aparado(conta(t).Boleto().UsoBanco);
}

} // namespace slip
