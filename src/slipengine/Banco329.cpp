// QI SCD. Bank 457 shares its digit (the Bradesco rule over wallet and nosso número) and free field.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

std::string TslBanco329::GetNomeBanco() const
{
    return "QI SCD";
}

std::string TslBanco329::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    Montador<13> x;
    x.campo(t.Carteira, 2);
    x.campo(t.NossoNumero, 11);
    return {digitoBradesco(x.view())};
}

void TslBanco329::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirAgencia(*this, t);
    exigirConta(*this, t);
    exigirCarteira(*this, t);
    c.campo(conta(t).CodigoAgencia, 4);
    c.campo(t.Carteira, 2);
    c.campo(t.NossoNumero, 11);
    c.campo(conta(t).NumeroConta, 7);
    c.car('0');
}

void TslBanco329::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    const std::string_view cc = t.Cedente().CodigoCedente;
    agencia = f(conta(t).CodigoAgencia, 4) + "/" + f(cc, larguraCedente(cc)) + "-" +
              t.Cedente().DigitoCodigoCedente;
    nossoNumero = f(PrimeirosCaracteres(t.NossoNumero, 11), 11) + "-" + CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 3);
    especie = "DM";
    if (!Aparado(conta(t).Boleto().UsoBanco).empty()) uso = f(conta(t).Boleto().UsoBanco, 7);
}

} // namespace slip
