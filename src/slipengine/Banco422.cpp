// Banco Safra, with its own Modulo 11 (which bank 237 also uses for its correspondent 422).
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

// Computes a modulo 11 digit with its own treatment of remainders 0 and 1, and uses it in the free
// field and the nosso-número box. Both take it through CalcularDigitoNossoNumero, over the number
// in eight positions.
std::string Modulo11Safra(std::string_view Valor, int Base, bool Resto)
{
    const unsigned r = static_cast<unsigned>(detail::soma11(Valor, Base) % 11);
    // The raw remainder can be 10, thus two characters; the free field has one position for the
    // digit, so the bank's own rule passes false.
    if (Resto) return std::to_string(r);
    // Remainder 0 gives 1 and 1 gives 0; the others are taken from 11, so 2 gives 9 and 10 gives
    // 1.
    return {detail::caractere(r == 0 ? 1 : r == 1 ? 0 : 11 - r)};
}

std::string TslBanco422::GetNomeBanco() const
{
    return "Banco Safra";
}

std::string TslBanco422::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    Montador<8> n;
    n.campo(t.NossoNumero, 8);
    return Modulo11Safra(n.view(), 9, false);
}

void TslBanco422::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirAgencia(*this, t);
    exigirConta(*this, t);
    // The pieces add up to 1+5+8+1+8+1+1 = 25 positions.
    c.car('7');
    c.campo(conta(t).CodigoAgencia, 5);
    c.campo(conta(t).NumeroConta, 8);
    c.campo(t.Cedente().DigitoCodigoCedente, 1);
    c.campo(t.NossoNumero, 8);
    c.lit(CalcularDigitoNossoNumero(t));
    c.car('2');
}

void TslBanco422::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 5) + "/" + f(t.Cedente().CodigoCedente, 8) + "-" +
              f(t.Cedente().DigitoCodigoCedente, 1);
    nossoNumero = f(t.NossoNumero, 8) + "-" + CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 2);
    especie = "DM";
    uso = aparado(conta(t).Boleto().UsoBanco);
}

} // namespace slip
