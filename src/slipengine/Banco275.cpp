// Banco Real: the digit covers a 15-position nosso número, the free field carries 13 positions.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

std::string TslBanco275::GetNomeBanco() const
{
    return "Banco Real S.A.";
}

std::string TslBanco275::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    Montador<26> m;
    m.campo(t.NossoNumero, 15);
    m.campo(conta(t).CodigoAgencia, 4);
    m.campo(conta(t).NumeroConta, 7);
    return {m10(m)};
}

void TslBanco275::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirAgencia(*this, t);
    exigirConta(*this, t);
    c.campo(conta(t).CodigoAgencia, 4);
    c.campo(conta(t).NumeroConta, 7);
    c.campo(conta(t).DigitoConta, 1);
    c.campo(t.NossoNumero, 13);
}

void TslBanco275::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "/" + f(conta(t).NumeroConta, 7) + "-" + conta(t).DigitoConta;
    nossoNumero = f(t.NossoNumero, 15) + "-" + CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 1);
    especie.clear();
    uso = aparado(conta(t).Boleto().UsoBanco);
}

} // namespace slip
