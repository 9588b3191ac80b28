// Itaú: wallet, nosso número and its digit, agency, account and the account's own digit.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Cnab.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

namespace {

// Modulo 10 over agency, account, wallet and nosso número.
char digito341(const TslTitulo& t)
{
    Montador<20> m;
    m.campo(conta(t).CodigoAgencia, 4);
    m.campo(conta(t).NumeroConta, 5);
    m.campo(t.Carteira, 3);
    m.campo(t.NossoNumero, 8);
    return m10(m);
}

} // namespace

std::string TslBanco341::GetNomeBanco() const
{
    return "Banco Itaú S.A.";
}

std::string TslBanco341::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    return {digito341(t)};
}

void TslBanco341::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirAgencia(*this, t);
    exigirConta(*this, t);
    exigirCarteira(*this, t);
    Montador<9> agenciaConta;
    agenciaConta.noCodigoBarra();
    agenciaConta.campo(conta(t).CodigoAgencia, 4);
    agenciaConta.campo(conta(t).NumeroConta, 5);
    c.campo(t.Carteira, 3);
    c.campo(t.NossoNumero, 8);
    c.car(digito341(t));
    c.lit(agenciaConta.view());
    c.car(m10(agenciaConta));
    c.lit("000");
}

void TslBanco341::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "/" + f(t.Cedente().CodigoCedente, 5) + "-" +
              t.Cedente().DigitoCodigoCedente;
    nossoNumero = f(t.Carteira, 3) + "/" + f(t.NossoNumero, 8) + "-" + CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 3);
    especie = "DM";
    uso = aparado(conta(t).Boleto().UsoBanco);
}

bool TslBanco341::GerarRemessa(TslCobranca& ACobranca, TslLinhas& Remessa) const
{
    return cnab::remessaCnab400Itau(*this, ACobranca, Remessa);
}

bool TslBanco341::LerRetorno(TslCobranca& ACobranca, const TslLinhas& Retorno) const
{
    return cnab::retornoCnab400Itau(*this, ACobranca, Retorno);
}

} // namespace slip
