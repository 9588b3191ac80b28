// Bradesco, also for accounts of bank 229. The digit and the free field depend on the correspondent
// bank through which the account collects (320, 422, 229 or 707).
#include "src/slipengine/Bancos.h"
#include "src/slipengine/Regras.h"

namespace slip {

using namespace regras;

namespace {

const std::string& correspondente(const TslTitulo& t)
{
    return conta(t).Boleto().BancoCorrespondente;
}

char safra8(const TslTitulo& t)
{
    Montador<8> n;
    n.campo(t.NossoNumero, 8);
    return Modulo11Safra(n.view(), 9, false)[0];
}

char digito237(const TslTitulo& t)
{
    Montador<32> x;
    x.campo(t.Carteira, 2);
    if (correspondente(t) == "320") {
        x.campo(conta(t).Boleto().CodigoAgenciaCorrespondente, 2);
        x.campo(t.NossoNumero, 9);
    } else if (correspondente(t) == "422") {
        x.lit(anoCorrente2());
        x.campo(t.NossoNumero, 8);
        x.car(safra8(t));
    } else {
        x.campo(t.NossoNumero, 11);
    }
    return digitoBradesco(x.view());
}

} // namespace

std::string TslBanco237::GetNomeBanco() const
{
    return "BRADESCO S.A.";
}

std::string TslBanco237::CalcularDigitoNossoNumero(const TslTitulo& t) const
{
    return {digito237(t)};
}

void TslBanco237::MontarCampoLivre(const TslTitulo& t, TslCampoLivre& c) const
{
    const std::string& corr = correspondente(t);
    const bool porCedente = corr == "229" || corr == "707";
    exigirAgencia(*this, t);
    if (porCedente)
        exigirCedente(*this, t);
    else
        exigirConta(*this, t);
    exigirCarteira(*this, t);

    c.campo(conta(t).CodigoAgencia, 4);
    c.campo(t.Carteira, 2);
    if (corr == "422") {
        c.lit(anoCorrente2());
        c.campo(t.NossoNumero, 8);
        c.car(safra8(t));
    } else {
        c.campo(t.NossoNumero, 11);
    }
    c.campo(porCedente ? t.Cedente().CodigoCedente.view() : conta(t).NumeroConta.view(), 7);
    c.car('0');
}

void TslBanco237::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    const std::string_view cc = t.Cedente().CodigoCedente;
    agencia = f(conta(t).CodigoAgencia, 4) + "-" + conta(t).DigitoAgencia + "/" + f(cc, larguraCedente(cc)) +
              "-" + t.Cedente().DigitoCodigoCedente;
    const std::string& corr = correspondente(t);
    if (corr.empty() && conta(t).Boleto().NossoNumeroRegraPadrao == 1) {
        nossoNumero = f(t.Carteira, 3) + "/" + f(PrimeirosCaracteres(t.NossoNumero, 4), 4) + "/" +
                      f(t.NossoNumero, 7) + "-" + CalcularDigitoNossoNumero(t);
        carteira = f(t.Carteira, 3);
        if (!Aparado(conta(t).Boleto().UsoBanco).empty()) uso = f(conta(t).Boleto().UsoBanco, 7);
    } else if (corr == "422") {
        nossoNumero = f(t.Carteira, 2) + "/" + anoCorrente2() + f(t.NossoNumero, 8) +
                      Modulo11Safra(t.NossoNumero, 9, false) + "-" + CalcularDigitoNossoNumero(t);
        carteira = f(t.Carteira, 2);
        uso = aparado(conta(t).Boleto().UsoBanco);
        if (uso.empty()) uso = "CIP130";
    } else {
        nossoNumero = f(t.Carteira, 2) + "/" + f(t.NossoNumero, 11) + "-" + CalcularDigitoNossoNumero(t);
        carteira = f(t.Carteira, 2);
        uso = conta(t).Boleto().UsoBanco;
    }
    especie = "DM";
}

} // namespace slip
