// Banco Real ABN AMRO.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

namespace {

// Modulo 10 over the nosso número in n positions, agency and account.
char digitoConta(const TslTitulo& t, int n)
{
    Montador<26> m;
    m.campo(t.NossoNumero, n);
    m.campo(conta(t).CodigoAgencia, 4);
    m.campo(conta(t).NumeroConta, 7);
    return m10(m);
}

} // namespace

std::string TslBanco356::GetNomeBanco() const
{
    return "Banco Real ABN AMRO";
}

std::string TslBanco356::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    return {digitoConta(t, 15)};
}

void TslBanco356::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirAgencia(*this, t);
    exigirConta(*this, t);
    c.campo(conta(t).CodigoAgencia, 4);
    c.campo(conta(t).NumeroConta, 7);
    c.car(digitoConta(t, 13));
    c.campo(t.NossoNumero, 13);
}

void TslBanco356::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "/" + f(conta(t).NumeroConta, 7) + "-" + digitoConta(t, 7);
    nossoNumero = f(t.NossoNumero, 7);
    carteira = f(t.Carteira, 2);
    especie = "DM";
    uso = aparado(conta(t).Boleto().UsoBanco);
}

} // namespace slip
