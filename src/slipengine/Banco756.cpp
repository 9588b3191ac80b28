// Sicoob: the free field ends with the instalment number, written left-aligned.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

// Computes a digit over agency, client and nosso número, and uses it in the free field and, on
// request, in the slip box. CalcularDigitoNossoNumero builds the ten-position client from the
// beneficiary code and its digit, then hands the three texts to CalcularDigitoSicoob, which needs
// no title.
std::string TslBanco756::CalcularDigitoSicoob(std::string_view Agencia, std::string_view Cliente,
                                              std::string_view NossoNumero)
{
    Montador<21> m;
    m.campo(Agencia, 4);
    m.campo(Cliente, 10);
    m.campo(NossoNumero, 7);
    static constexpr unsigned pesos[4] = {3, 1, 9, 7};
    const std::string_view v = m.view();
    unsigned soma = 0;
    // The weights repeat from the left over the 21 positions. Agency 1, client 1 and number 2 give
    // 7+1+6 = 14, remainder 3, digit 8.
    for (std::size_t i = 0; i < v.size(); ++i)
        soma += detail::digitoEm(v, i) * pesos[i % 4];
    const unsigned r = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, too long for one position, so both become 0.
    return {detail::caractere(r <= 1 ? 0 : 11 - r)};
}

std::string TslBanco756::GetNomeBanco() const
{
    return "SICOOB";
}

std::string TslBanco756::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    Montador<10> cliente;
    cliente.campo(t.Cedente().CodigoCedente, 9);
    cliente.campo(t.Cedente().DigitoCodigoCedente, 1);
    return CalcularDigitoSicoob(conta(t).CodigoAgencia, cliente.view(), t.NossoNumero);
}

void TslBanco756::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirAgencia(*this, t);
    exigirCedente(*this, t);
    exigirCarteira(*this, t);
    c.campo(t.Carteira, 1);
    c.campo(conta(t).CodigoAgencia, 4);
    // The portfolio goes in twice, first in one position and then in two: 1 gives "1" and "01".
    c.campo(t.Carteira, 2);
    c.campo(detail::removerZerosEsquerda(t.Cedente().CodigoCedente), 6);
    c.campo(t.Cedente().DigitoCodigoCedente, 1);
    c.campo(t.NossoNumero, 7);
    c.lit(CalcularDigitoNossoNumero(t));
    // Zeros fill the right side, so instalment 1 becomes "100"; this completes 1+4+2+6+1+7+1+3 =
    // 25 positions.
    c.campo(t.Boleto().Parcela, 3, true, '0');
}

void TslBanco756::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "/" +
              f(detail::removerZerosEsquerda(t.Cedente().CodigoCedente), 6) + t.Cedente().DigitoCodigoCedente;
    nossoNumero = f(t.NossoNumero, 7);
    // The flag affects the printed box only; the free field carries the digit either way.
    if (conta(t).Boleto().ImprimirDigitoBoleto == 1) nossoNumero += "-" + CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 1);
    especie = "DM";
    uso = aparado(conta(t).Boleto().UsoBanco);
}

} // namespace slip
