// Unibanco: the free field carries the due date and a second digit over the nosso número.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

namespace {

// Derives two chained check digits and places both in the free field and in the nosso-número box.
// The first covers the number in ten positions; the second also takes in the first, so a change to
// the first rule changes the input of the second. The free field adds up to 2+6+4+1+10+1+1 = 25
// positions.
char digito409(const TslTitulo& t)
{
    Montador<10> n;
    n.campo(t.NossoNumero, 10);
    return m11(n, 9);
}

// Modulo 11 over "1", the nosso número and its digit.
char superDigito(const TslTitulo& t)
{
    Montador<12> m;
    m.car('1');
    m.campo(t.NossoNumero, 10);
    m.car(digito409(t));
    return m11(m, 9);
}

} // namespace

std::string TslBanco409::GetNomeBanco() const
{
    return "UNIBANCO";
}

std::string TslBanco409::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    return {digito409(t)};
}

void TslBanco409::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirAgencia(*this, t);
    int a, m, d;
    DecodeDate(t.DataVencimento, a, m, d);
    c.lit("04");
    // Writes the due date as YYMMDD: 7 March 2025 becomes 250307. The a % 100 keeps the year under
    // 100, so that v / 10 is a single digit.
    for (int v : {a % 100, m, d}) {
        c.car(static_cast<char>('0' + v / 10));
        c.car(static_cast<char>('0' + v % 10));
    }
    c.campo(conta(t).CodigoAgencia, 4);
    c.campo(conta(t).DigitoAgencia, 1);
    c.campo(t.NossoNumero, 10);
    c.car(digito409(t));
    c.car(superDigito(t));
}

void TslBanco409::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = direitaBranco(conta(t).CodigoAgencia, 4) + "-" + f(conta(t).DigitoAgencia, 1) + "/" +
              f(t.Cedente().CodigoCedente, 6) + "-" + f(t.Cedente().DigitoCodigoCedente, 1);
    // The leading "1/" shows the same 1 that superDigito puts before the number.
    nossoNumero = "1/" + f(t.NossoNumero, 10) + CalcularDigitoNossoNumero(t) + "/" + superDigito(t);
    carteira = esquerdaBranco(t.Carteira, 3);
    especie = "DM";
    uso = aparado(conta(t).Boleto().UsoBanco);
}

} // namespace slip
