// Banco Rural: the nosso-número digit covers the agency and the beneficiary's contract.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

namespace {

// Computes a weighted modulo 10 over agency, contract and nosso número, and builds the free field
// and the slip boxes around it. The contract's ten positions come from one helper, so the digit
// and the bar code work from the same contract layout.
unsigned rural(std::string_view v)
{
    static constexpr unsigned pesos[4] = {1, 9, 7, 3};
    unsigned soma = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const unsigned d = detail::digitoEm(v, i);
        // The first position is read but has no weight; from the second on, the weights 1, 9, 7, 3
        // repeat. For "01234" the sum is 1+18+21+12 = 52, so the result is 2.
        soma += i == 0 ? 0 : d * pesos[(i - 1) % 4];
    }
    return soma % 10;
}

void contrato(const TslTitulo& t, Montador<32>& m)
{
    m.campo(conta(t).Boleto().TipoContrato, 2);
    m.campo(conta(t).Boleto().NumeroContrato, 7);
    m.campo(conta(t).Boleto().DigitoContrato, 1);
}

char digito453(const TslTitulo& t)
{
    Montador<32> m;
    m.campo(conta(t).CodigoAgencia, 4);
    contrato(t, m);
    m.campo(t.NossoNumero, 7);
    const unsigned r = rural(m.view());
    // Complement to 10, with remainder 0 kept at 0 so that the result stays one digit: 2 gives 8.
    return detail::caractere(r == 0 ? 0 : 10 - r);
}

} // namespace

std::string Modulo10Rural(std::string_view Valor)
{
    return {detail::caractere(rural(Valor))};
}

std::string TslBanco453::GetNomeBanco() const
{
    return "BANCO RURAL";
}

std::string TslBanco453::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    return {digito453(t)};
}

void TslBanco453::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirAgencia(*this, t);
    exigir(*this, conta(t).Boleto().NumeroContrato, msg::ContratoNaoInformado);
    Montador<32> m;
    // The contract is assembled aside and copied in with lit, so this builder must itself be
    // marked as bar code content.
    m.noCodigoBarra();
    contrato(t, m);
    c.car('0');
    // Three positions here against four in the digit; the whole is 1+3+10+7+1+3 = 25.
    c.campo(conta(t).CodigoAgencia, 3);
    c.lit(m.view());
    c.campo(t.NossoNumero, 7);
    c.car(digito453(t));
    c.lit("000");
}

void TslBanco453::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + " " + f(conta(t).Boleto().TipoConta, 2) + "." +
              f(conta(t).NumeroConta, 7) + "-" + conta(t).DigitoConta;
    nossoNumero = f(t.NossoNumero, 7) + "-" + CalcularDigitoNossoNumero(t);
    carteira = "CV";
    especie = "DM";
    uso = f(conta(t).Boleto().UsoBanco, 10);
}

} // namespace slip
