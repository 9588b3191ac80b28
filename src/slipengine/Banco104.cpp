// Caixa Econômica Federal: the 17-position nosso número is spread over the free field around the
// beneficiary code, which has six positions and a digit, or seven without digit.
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Cnab.h"
#include "src/slipengine/Regras.h"
#include "src/slipengine/SiglasDocumento.h"

namespace slip {

using namespace regras;

std::string TslBanco104::GetNomeBanco() const
{
    return "Caixa Econ. Federal";
}

std::string TslBanco104::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    Montador<17> n;
    n.campo(t.NossoNumero, 17);
    return {m11(n, 9)};
}

void TslBanco104::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    exigirCedente(*this, t);
    Montador<17> n;
    n.noCodigoBarra();
    n.campo(t.NossoNumero, 17);
    const std::string_view nn = n.view();
    Montador<24> b;
    b.noCodigoBarra();
    if (t.Cedente().Convenio().Cedente7posicoes) {
        b.campo(t.Cedente().CodigoCedente, 7);
    } else {
        b.campo(t.Cedente().CodigoCedente, 6);
        b.campo(t.Cedente().DigitoCodigoCedente, 1);
    }
    b.lit(nn.substr(2, 3));
    b.car(nn[0]);
    b.lit(nn.substr(5, 3));
    b.car(nn[1]);
    b.lit(nn.substr(8, 9));
    c.lit(b.view());
    c.car(m11(b, 9));
}

void TslBanco104::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    agencia = f(conta(t).CodigoAgencia, 4) + "/" +
              f(t.Cedente().CodigoCedente, t.Cedente().Convenio().Cedente7posicoes ? 7 : 6) + "-" +
              t.Cedente().DigitoCodigoCedente;
    nossoNumero = f(t.NossoNumero, 17) + "-" + CalcularDigitoNossoNumero(t);
    carteira = esquerdaBranco(t.Carteira, 2);
    especie = especie104(t.EspecieDocumento);
    uso = aparado(conta(t).Boleto().UsoBanco);
}

// The layout follows the collection: CNAB 240 or CNAB 400; any other writes nothing.
bool TslBanco104::GerarRemessa(TslCobranca& ACobranca, TslLinhas& Remessa) const
{
    switch (ACobranca.LayoutArquivo) {
    case laCNAB240:
        return GerarRemessaCNAB240(ACobranca, Remessa);
    case laCNAB400:
        return GerarRemessaCNAB400(ACobranca, Remessa);
    default:
        Remessa.Clear();
        return false;
    }
}

// The layout follows the size of the first line.
bool TslBanco104::LerRetorno(TslCobranca& ACobranca, const TslLinhas& Retorno) const
{
    ACobranca.Titulos.Clear();
    if (Retorno.Vazia()) throw EslErro(std::string(msg::RetornoVazio));
    const std::size_t tamanho = ContarCaracteres(Retorno[0]);
    if (tamanho == 240) {
        ACobranca.LayoutArquivo = laCNAB240;
        return LerRetornoCNAB240(ACobranca, Retorno);
    }
    if (tamanho == 400) {
        ACobranca.LayoutArquivo = laCNAB400;
        return LerRetornoCNAB400(ACobranca, Retorno);
    }
    ACobranca.LayoutArquivo = laOutro;
    throw EslErro(Mensagem(msg::TamanhoRegistroInvalido, {std::to_string(tamanho)}));
}

bool TslBanco104::GerarRemessaCNAB240(TslCobranca& ACobranca, TslLinhas& Remessa) const
{
    return cnab::remessaCnab240Caixa(*this, ACobranca, Remessa);
}

bool TslBanco104::GerarRemessaCNAB400(TslCobranca& ACobranca, TslLinhas& Remessa) const
{
    return cnab::remessaCnab400Caixa(*this, ACobranca, Remessa);
}

bool TslBanco104::LerRetornoCNAB240(TslCobranca& ACobranca, const TslLinhas& Retorno) const
{
    return cnab::retornoCnab240Caixa(*this, ACobranca, Retorno);
}

bool TslBanco104::LerRetornoCNAB400(TslCobranca& ACobranca, const TslLinhas& Retorno) const
{
    return cnab::retornoCnab400Caixa(*this, ACobranca, Retorno);
}

} // namespace slip
