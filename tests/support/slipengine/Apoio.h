#pragma once
// Test support: titles built from a few fields, a fixed engine clock, and printing of the engine's
// fixed texts in failure messages.

#include "src/slipengine/Datas.h"
#include "src/slipengine/Erros.h"
#include "src/slipengine/Modelo.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace slip {

template <std::size_t N> void PrintTo(const TextoFixo<N>& t, std::ostream* os)
{
    *os << '"' << t.view() << '"';
}

} // namespace slip

namespace apoio {

// The fields a bank rule reads, with the values of a plain sample title.
struct Dados
{
    std::string Ag = "1234";
    std::string DAg = "5";
    std::string Cta = "0012345";
    std::string DCta = "6";
    std::string Cart = "109";
    std::string NN = "12345678";
    std::string CC = "7654321";
    std::string DCC = "8";
    std::string Conv = "1234567";
    std::string Corr = "";
    std::string AgCorr = "";
    int Reg = 1;
    std::string Jul = "";
    std::string Posto = "02";
    std::string TC = "12";
    std::string NC = "3456789";
    std::string DC = "1";
    std::string CEB = "55667788";
    std::string Parcela = "1";
    bool C7 = false;
    int Imp = 1;
    int Regra = 0;
    std::string Uso = " uso x ";
    std::string TipoConta = "07";
    slip::TEspecieDocumento Esp = slip::edDuplicataMercantil;
};

// Due 15 March 2025, 1,234.56.
inline slip::TslTitulo titulo(const std::string& banco, const Dados& d = {})
{
    slip::TslTitulo t;
    auto& cb = t.Cedente().ContaBancaria();
    cb.Banco.setCodigo(banco);
    cb.CodigoAgencia = d.Ag;
    cb.DigitoAgencia = d.DAg;
    cb.NumeroConta = d.Cta;
    cb.DigitoConta = d.DCta;
    cb.Boleto().BancoCorrespondente = d.Corr;
    cb.Boleto().CodigoAgenciaCorrespondente = d.AgCorr;
    cb.Boleto().PostoAgencia = d.Posto;
    cb.Boleto().TipoContrato = d.TC;
    cb.Boleto().NumeroContrato = d.NC;
    cb.Boleto().DigitoContrato = d.DC;
    cb.Boleto().ImprimirDigitoBoleto = d.Imp;
    cb.Boleto().NossoNumeroRegraPadrao = d.Regra;
    cb.Boleto().UsoBanco = d.Uso;
    cb.Boleto().TipoConta = d.TipoConta;
    t.Cedente().CodigoCedente = d.CC;
    t.Cedente().DigitoCodigoCedente = d.DCC;
    t.Cedente().Convenio().CodigoConvenio = d.Conv;
    t.Cedente().Convenio().CodigoEmpresaBanco = d.CEB;
    t.Cedente().Convenio().Cedente7posicoes = d.C7;
    t.Carteira = d.Cart;
    t.NossoNumero = d.NN;
    t.CobrancaRegistrada = d.Reg;
    t.Boleto().DataJuliana = d.Jul;
    t.Boleto().Parcela = d.Parcela;
    t.EspecieDocumento = d.Esp;
    t.DataVencimento = slip::EncodeDate(2025, 3, 15);
    t.ValorDocumento = slip::Currency::DeCentavos(123456);
    return t;
}

// Sets the engine's clock to 10 May 2023 for the test's life.
class RelogioFixo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        slip::DefinirRelogio([] { return slip::EncodeDate(2023, 5, 10) + 0.5; });
    }
    void TearDown() override { slip::DefinirRelogio(nullptr); }
};

// The message of the EslErro that f raises; fails the test when f raises nothing.
template <class F> std::string erro(F&& f)
{
    try {
        f();
    } catch (const slip::EslErro& e) {
        return e.what();
    }
    ADD_FAILURE() << "nenhum erro";
    return {};
}

} // namespace apoio
