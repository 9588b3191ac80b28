// BankBoston: the digit covers eight positions of the nosso número, the free field 14.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

std::string TslBanco479::GetNomeBanco() const
{
    return "Bank Boston";
}

std::string TslBanco479::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    // The digit's eight positions are not the free field's fourteen, which bound the nosso número.
    Montador<8> n;
    n.campo(t.NossoNumero, 8);
    return {m11(n, 9)};
}

void TslBanco479::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirCedente(*this, t);
    c.campo(t.Cedente().CodigoCedente, 9);
    c.campo(t.NossoNumero, 14);
    c.lit(CalcularDigitoNossoNumero(t));
    c.car('8');
}

void TslBanco479::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = conta(t).CodigoAgencia + "/" + t.Cedente().CodigoCedente;
    nossoNumero = direitaBranco(t.NossoNumero, 14) + "-" + CalcularDigitoNossoNumero(t);
    carteira = esquerdaBranco(t.Carteira, 3);
    especie = "DM";
    uso = aparado(conta(t).Boleto().UsoBanco);
}

} // namespace slip
