// Sudameris.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"
#include "src/slipengine/SiglasDocumento.h"

namespace slip {

using namespace regras;

namespace {

// Modulo 10 over nosso número, agency and beneficiary code: the free field's and the box's digit.
char digitoCedente(const TslTitulo& t)
{
    Montador<24> m;
    m.campo(t.NossoNumero, 13);
    m.campo(conta(t).CodigoAgencia, 4);
    m.campo(t.Cedente().CodigoCedente, 7);
    return m10(m);
}

} // namespace

std::string TslBanco347::GetNomeBanco() const
{
    return "SUDAMERIS";
}

std::string TslBanco347::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    Montador<8> m;
    m.campo(t.Carteira, 2);
    m.campo(t.NossoNumero, 6);
    return {m11(m, 9)};
}

void TslBanco347::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirAgencia(*this, t);
    exigirCedente(*this, t);
    c.campo(conta(t).CodigoAgencia, 4);
    c.campo(t.Cedente().CodigoCedente, 7);
    c.car(digitoCedente(t));
    c.campo(t.NossoNumero, 13);
}

void TslBanco347::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "." + f(t.Cedente().CodigoCedente, 7) + "." + digitoCedente(t);
    nossoNumero = f(t.NossoNumero, 13);
    carteira = esquerdaBranco(t.Carteira, 2);
    especie = especie347(t.EspecieDocumento);
    uso = aparado(conta(t).Boleto().UsoBanco);
}

} // namespace slip
