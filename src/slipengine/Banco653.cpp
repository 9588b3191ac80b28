// Banco Indusval: the free field identifies the beneficiary by its company code at the bank.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Cnab.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

// Builds a free field without a check digit, formats the slip boxes and hands the remittance and
// return files to shared CNAB 400 routines. Both file methods pass the bank itself along with the
// collection and return the routine's result unchanged.
std::string TslBanco653::GetNomeBanco() const
{
    return "Banco Indusval S. A. - Voiter";
}

std::string TslBanco653::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    Montador<8> n;
    n.campo(t.NossoNumero, 8);
    // Neither the free field nor the nosso-número box below carries this digit.
    return {m10(n)};
}

void TslBanco653::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    // Demanded before anything is appended; the pieces then total 5+8+8+4 = 25 positions.
    exigir(*this, t.Cedente().Convenio().CodigoEmpresaBanco, msg::EmpresaBancoNaoInformada);
    c.lit("30000");
    c.campo(t.NossoNumero, 8);
    c.campo(t.Cedente().Convenio().CodigoEmpresaBanco, 8);
    c.lit("0000");
}

void TslBanco653::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "/" + f(t.Cedente().CodigoCedente, 9) + "-" +
              t.Cedente().DigitoCodigoCedente;
    nossoNumero = f(t.NossoNumero, 8);
    carteira = f(t.Carteira, 3);
    especie = "DM";
    uso = aparado(conta(t).Boleto().UsoBanco);
}

bool TslBanco653::GerarRemessa(TslCobranca& ACobranca, TslLinhas& Remessa) const
{
    // This override replaces the base class's switch on Arquivos(), which is not reached from
    // here.
    return cnab::remessaCnab400Itau(*this, ACobranca, Remessa);
}

bool TslBanco653::LerRetorno(TslCobranca& ACobranca, const TslLinhas& Retorno) const
{
    return cnab::retornoCnab400Itau(*this, ACobranca, Retorno);
}

} // namespace slip
