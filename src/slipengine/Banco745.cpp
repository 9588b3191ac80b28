// Citibank: the beneficiary is identified by its agreement code.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"
#include "src/slipengine/SiglasDocumento.h"

namespace slip {

using namespace regras;

// Computes a modulo 11 digit over the nosso número in eleven positions, closes the free field with
// it and prints it in the slip box. The free field's pieces total 1+3+9+11+1 = 25 positions.
std::string TslBanco745::GetNomeBanco() const
{
    return "CITIBANK";
}

std::string TslBanco745::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    Montador<11> n;
    n.campo(t.NossoNumero, 11);
    return Modulo11Base9(n.view());
}

void TslBanco745::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirConvenio(*this, t);
    exigirCarteira(*this, t);
    c.car('3');
    c.campo(t.Carteira, 3);
    // Trimmed first, so that blanks around the code take up none of the nine positions.
    c.campo(Aparado(t.Cedente().Convenio().CodigoConvenio), 9);
    c.campo(t.NossoNumero, 11);
    c.lit(CalcularDigitoNossoNumero(t));
}

void TslBanco745::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string&, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "/" + f(Aparado(t.Cedente().Convenio().CodigoConvenio), 9);
    nossoNumero = f(t.NossoNumero, 10) + "-" + CalcularDigitoNossoNumero(t);
    // A document type for which especie745 gives no text keeps what the caller passed in.
    if (const std::string_view e = especie745(t.EspecieDocumento); !e.empty()) especie = e;
    uso = aparado(conta(t).Boleto().UsoBanco);
}

} // namespace slip
