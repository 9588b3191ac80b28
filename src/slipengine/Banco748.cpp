// Sicredi: agency, post and beneficiary code (or the account when there is no code), and a check
// digit of the free field itself.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

namespace {

// The beneficiary's code in five positions, or the account's when the code is zero.
// noCodigo: the code goes into the bar code.
Montador<5> beneficiario(const TslTitulo& t, bool noCodigo = false)
{
    Montador<5> q;
    if (noCodigo) q.noCodigoBarra();
    q.campo(t.Cedente().CodigoCedente, 5);
    if (q.view() == "00000") {
        q.clear();
        q.campo(conta(t).NumeroConta, 5);
    }
    return q;
}

char digito748(const TslTitulo& t)
{
    const Montador<5> q = beneficiario(t);
    Montador<32> m;
    m.campo(conta(t).CodigoAgencia, 4);
    m.campo(conta(t).Boleto().PostoAgencia, 2);
    m.lit(q.view());
    m.campo(t.NossoNumero, 8);
    return m11(m, 9);
}

} // namespace

std::string TslBanco748::GetNomeBanco() const
{
    return "SICREDI";
}

std::string TslBanco748::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    return {digito748(t)};
}

void TslBanco748::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirAgencia(*this, t);
    exigirCarteira(*this, t);
    const Montador<5> q = beneficiario(t, true);
    if (q.view() == "00000") exigirConta(*this, t);

    // (NN + DV):9 needs no more than the last eight characters of the nosso número (leading blanks
    // trimmed) followed by its digit.
    std::string_view nn = t.NossoNumero;
    while (!nn.empty() && static_cast<unsigned char>(nn.front()) <= ' ')
        nn.remove_prefix(1);
    Montador<48> nnDv;
    nnDv.conferir(nn, 8);
    nnDv.lit(UltimosCaracteres(nn, 8));
    nnDv.car(digito748(t));

    Montador<24> b;
    b.noCodigoBarra();
    b.car(t.CobrancaRegistrada == 1 ? '1' : '3');
    b.campo(t.Carteira, 1);
    b.campo(nnDv.view(), 9);
    b.campo(conta(t).CodigoAgencia, 4);
    b.campo(conta(t).Boleto().PostoAgencia, 2);
    b.lit(q.view());
    b.lit("10");
    c.lit(b.view());
    c.car(m11(b, 9));
}

void TslBanco748::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "." + conta(t).Boleto().PostoAgencia + "." +
              f(t.Cedente().CodigoCedente, 5);
    nossoNumero = f(CaracteresDe(t.NossoNumero, 1, 2), 2) + "/" + f(CaracteresDe(t.NossoNumero, 3, 6), 6) +
                  "-" + CalcularDigitoNossoNumero(t);
    carteira = f(t.Carteira, 3);
    especie = "DM";
    if (!Aparado(conta(t).Boleto().UsoBanco).empty()) uso = f(conta(t).Boleto().UsoBanco, 7);
}

} // namespace slip
