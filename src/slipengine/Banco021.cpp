// Banestes: the free field is the ASBACE key (nosso número, account, collection kind and bank) with
// its two check digits; the nosso número has two digits of its own.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

#include <algorithm>

namespace slip {

using namespace regras;

unsigned TslBanco021::PrimeiroDigitoAsbace(std::string_view K)
{
    // Weights 2, 1, ... from the right, a product above 9 less 9, 10 - sum mod 10: Modulo 10.
    return detail::modulo10(K);
}

unsigned TslBanco021::SegundoDigitoAsbace(std::string_view K, unsigned& d1)
{
    // Modulo 11 of K followed by d1: d1 weighs 2, so K's weights start at 3.
    const std::uint64_t somaK = detail::soma11(K, 7, 3);
    unsigned r = static_cast<unsigned>((somaK + 2 * d1) % 11);
    // Raising d1 moves the remainder by 2 (by 4 when d1 wraps to 0), so it cannot come back to 1.
    if (r == 1) {
        d1 = (d1 + 1) % 10;
        r = static_cast<unsigned>((somaK + 2 * d1) % 11);
    }
    return r == 0 ? 0 : 11 - r;
}

std::string TslBanco021::DuploDigitoAsbace(std::string_view K)
{
    unsigned d1 = PrimeiroDigitoAsbace(K);
    const unsigned d2 = SegundoDigitoAsbace(K, d1);
    return {detail::caractere(d1), detail::caractere(d2)};
}

std::string TslBanco021::GetNomeBanco() const
{
    return "BANESTES";
}

std::string TslBanco021::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    Montador<9> n;
    n.campo(t.NossoNumero, 8);
    const char d1 = m11(n, 9);
    n.car(d1);
    return {d1, m11(n, 10)};
}

void TslBanco021::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirConta(*this, t);
    // Account and digit together in 11 positions; what does not fit is refused rather than cut, which
    // would give another account. The digit is one character: a longer one ("0001") would push its
    // zeros into the account.
    const std::string_view cta = conta(t).NumeroConta, dig = conta(t).DigitoConta;
    exigirDigitoConta(*this, t, 1);
    Montador<23> k;
    k.noCodigoBarra();
    k.conferir(dig, 1);
    Montador<96> contaDigito;
    contaDigito.lit(cta);
    contaDigito.lit(dig);
    detail::vigiarComposto(contaDigito.view(), 11, cta,
                           11 - std::min<std::size_t>(ContarCaracteres(dig), 11));

    k.campo(t.NossoNumero, 8);
    k.campo(contaDigito.view(), 11);
    k.lit("4021");
    unsigned d1 = PrimeiroDigitoAsbace(k.view());
    const unsigned d2 = SegundoDigitoAsbace(k.view(), d1);
    c.lit(k.view());
    c.car(detail::caractere(d1));
    c.car(detail::caractere(d2));
}

void TslBanco021::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "/" + f(t.Cedente().CodigoCedente, 11) + "-" +
              t.Cedente().DigitoCodigoCedente;
    nossoNumero = f(t.NossoNumero, 8) + "-" + CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 2);
    especie = "DM";
    uso = aparado(conta(t).Boleto().UsoBanco);
}

} // namespace slip
