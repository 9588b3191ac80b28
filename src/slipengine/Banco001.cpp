// Banco do Brasil: the nosso número has 17 positions for agreements of seven digits, 11 otherwise.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

namespace {

bool convenio7(const TslTitulo& t)
{
    return ContarCaracteres(t.Cedente().Convenio().CodigoConvenio) == 7;
}

char digito001(const TslTitulo& t)
{
    Montador<17> n;
    n.campo(t.NossoNumero, convenio7(t) ? 17 : 11);
    return m11(n, 9);
}

} // namespace

std::string TslBanco001::GetNomeBanco() const
{
    return "Banco do Brasil SA";
}

std::string TslBanco001::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    return {digito001(t)};
}

void TslBanco001::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirCarteira(*this, t);
    if (convenio7(t)) {
        c.lit("000000");
        c.campo(t.NossoNumero, 17);
        c.campo(t.Carteira, 2);
        return;
    }
    exigirAgencia(*this, t);
    exigirCedente(*this, t);
    c.campo(t.NossoNumero, 11);
    c.campo(conta(t).CodigoAgencia, 4);
    c.campo(t.Cedente().CodigoCedente, 8);
    c.campo(t.Carteira, 2);
}

void TslBanco001::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "-" + conta(t).DigitoAgencia + "/" +
              f(t.Cedente().CodigoCedente, 8) + "-" + t.Cedente().DigitoCodigoCedente;
    nossoNumero = f(t.NossoNumero, convenio7(t) ? 17 : 11);
    if (conta(t).Boleto().ImprimirDigitoBoleto == 1) nossoNumero += "-" + CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 2);
    especie = "DM";
    uso = aparado(conta(t).Boleto().UsoBanco);
}

} // namespace slip
