// Banco do Nordeste.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

namespace {

char digito004(const TslTitulo& t)
{
    Montador<7> n;
    n.campo(t.NossoNumero, 7);
    return m11(n, 9);
}

} // namespace

std::string TslBanco004::GetNomeBanco() const
{
    return "BANCO DO NORDESTE";
}

std::string TslBanco004::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    return {digito004(t)};
}

void TslBanco004::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirAgencia(*this, t);
    exigirConta(*this, t);
    exigirCarteira(*this, t);
    c.campo(conta(t).CodigoAgencia, 4);
    c.campo(conta(t).NumeroConta, 7);
    c.campo(conta(t).DigitoConta, 1);
    c.campo(t.NossoNumero, 7);
    c.car(digito004(t));
    c.campo(t.Carteira, 2);
    c.lit("000");
}

void TslBanco004::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "-" + conta(t).DigitoAgencia + "/" +
              f(t.Cedente().CodigoCedente, 7) + "-" + t.Cedente().DigitoCodigoCedente;
    nossoNumero = f(t.NossoNumero, 7) + "-" + CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 2);
    especie = "DM";
    uso = aparado(conta(t).Boleto().UsoBanco);
}

} // namespace slip
