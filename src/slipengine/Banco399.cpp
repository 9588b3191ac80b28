// HSBC: registered collection (CSB) and collection without registration (CNR), whose free field
// carries the due date in Julian form.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

namespace {

// Builds the digit, the free field and the slip boxes for two collection modes, chosen by whether
// the title's registration flag is non-zero. The registered digit comes from one helper, so the
// free field and the printed number use the same value. Either mode fills 25 positions: 7+13+4+1
// unregistered, 10+1+4+7+3 registered.
bool registrada(const TslTitulo& t)
{
    return t.CobrancaRegistrada != 0;
}

char digitoRegistrada(const TslTitulo& t)
{
    Montador<10> n;
    n.campo(t.NossoNumero, 10);
    return m11(n, 7);
}

} // namespace

int TslBanco399::DataJuliano(TDateTime DT)
{
    int a, m, d;
    DecodeDate(DT, a, m, d);
    // The + 1 makes 1 January day 1: 1 February 2025 is day 32, which with the year's last digit
    // gives 325. The int has no leading zeros, so 5 January 2025 gives just 55.
    const int diaDoAno = static_cast<int>(EncodeDate(a, m, d) - EncodeDate(a, 1, 1)) + 1;
    return diaDoAno * 10 + a % 10;
}

std::string TslBanco399::GetNomeBanco() const
{
    return "HSBC";
}

std::string TslBanco399::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    if (registrada(t)) return {digitoRegistrada(t)};
    // Here the number goes in at its own length, not fitted to ten positions as for registered
    // titles.
    return {detail::caractere(detail::modulo11(t.NossoNumero, 9))};
}

void TslBanco399::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    const TslContaBancaria& cb = conta(t);
    if (!registrada(t)) {
        exigirCedente(*this, t);
        exigir(*this, t.Boleto().DataJuliana, msg::DataJulianaNaoInformada);
        c.campo(t.Cedente().CodigoCedente, 7);
        c.campo(SemUltimosCaracteres(t.NossoNumero, 3), 13);
        c.campo(t.Boleto().DataJuliana, 4);
        c.car('2');
        return;
    }
    exigirAgencia(*this, t);
    exigirConta(*this, t);
    c.campo(t.NossoNumero, 10);
    c.car(digitoRegistrada(t));
    c.campo(cb.CodigoAgencia, 4);
    // Account and digit share seven positions, split 5+2, or 6+1 for correspondent 637 with a
    // one-character digit; another total would shift the closing constant.
    if (cb.Boleto().BancoCorrespondente != "637") {
        c.campo(cb.NumeroConta, 5);
        c.campo(cb.DigitoConta, 2);
    } else if (ContarCaracteres(cb.DigitoConta) == 1) {
        c.campo(cb.NumeroConta, 6);
        c.lit(cb.DigitoConta);
    } else {
        // The digit is copied as it stands: one of more than two characters would move the rest of
        // the field.
        exigirDigitoConta(*this, t, 2);
        c.campo(cb.NumeroConta, 5);
        c.lit(cb.DigitoConta);
    }
    c.lit("001");
}

void TslBanco399::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string&, std::string& especie, std::string& uso) const
{
    // Cleared ahead of the test, so this box is emptied even when the early return leaves the
    // others as the caller passed them.
    especie.clear();
    if (t.CobrancaRegistrada != 1) return;
    const TslContaBancaria& cb = conta(t);
    if (cb.Boleto().BancoCorrespondente == "637" && ContarCaracteres(cb.DigitoConta) == 1)
        agencia = f(cb.CodigoAgencia, 4) + "/" + f(cb.NumeroConta, 6) + "-" + cb.DigitoConta;
    else
        agencia = f(cb.CodigoAgencia, 4) + "/" + f(cb.NumeroConta, 5) + "-" + f(cb.DigitoConta, 2);
    nossoNumero = f(t.NossoNumero, 10) + "-" + CalcularDigitoNossoNumero(t);
    uso = aparado(cb.Boleto().UsoBanco);
}

} // namespace slip
