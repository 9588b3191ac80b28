// Santander: nosso números of more than seven characters take 12 positions, shorter ones 7.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

namespace {

bool nossoNumeroLongo(const TslTitulo& t)
{
    return ContarCaracteres(t.NossoNumero) > 7;
}

char digito033(const TslTitulo& t)
{
    Montador<12> n;
    n.campo(t.NossoNumero, nossoNumeroLongo(t) ? 12 : 7);
    return m11(n, 9);
}

} // namespace

std::string TslBanco033::GetNomeBanco() const
{
    return "Santander";
}

std::string TslBanco033::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    return {digito033(t)};
}

void TslBanco033::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirCedente(*this, t);
    exigirCarteira(*this, t);
    c.car('9');
    c.campo(t.Cedente().CodigoCedente, 7);
    if (nossoNumeroLongo(t)) {
        c.campo(t.NossoNumero, 12);
    } else {
        c.lit("00000");
        c.campo(t.NossoNumero, 7);
    }
    c.car(digito033(t));
    c.car('0');
    c.campo(t.Carteira, 3);
}

void TslBanco033::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    const std::string_view cc = t.Cedente().CodigoCedente;
    agencia = f(conta(t).CodigoAgencia, 4) + "/" + f(cc, ContarCaracteres(cc) > 7 ? 9 : 7);
    nossoNumero = f(t.NossoNumero, nossoNumeroLongo(t) ? 12 : 7) + "-" + CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 3);
    especie = "DM";
    uso = aparado(conta(t).Boleto().UsoBanco);
}

} // namespace slip
