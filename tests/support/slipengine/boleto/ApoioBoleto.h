#pragma once
// Test support for the slip layouts: a title with every box filled, a layout filled from a title,
// and reading the layout's components by name.

#include "tests/support/slipengine/Apoio.h"

#include "platform/report/Render.h"
#include "src/slipengine/boleto/LayoutBoleto.h"

#include <QGuiApplication>

#include <memory>

// Texts print as texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace apoio {

inline void garantirAplicacao()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char nome[] = "test_boleto";
        static char* argv[] = {nome, nullptr};
        new QGuiApplication(argc, argv);
    }
}

// A title of the given bank with a guarantor, addresses, dates and amounts in every box.
// The sample wallet and beneficiary code are cut to the positions of the banks that hold fewer, whose
// bar codes refuse longer ones.
inline slip::TslTitulo tituloCompleto(const std::string& banco, const Dados& d = {})
{
    Dados cabe = d;
    const Dados amostra;
    if (cabe.Cart == amostra.Cart &&
        (banco == "001" || banco == "004" || banco == "237" || banco == "329" || banco == "457"))
        cabe.Cart = "09";
    if (cabe.Cart == amostra.Cart && (banco == "748" || banco == "756")) cabe.Cart = "9";
    if (cabe.CC == amostra.CC && (banco == "104" || banco == "756")) cabe.CC = "654321";
    if (cabe.CC == amostra.CC && banco == "748") cabe.CC = "54321";
    if (cabe.Ag == amostra.Ag && banco == "453") cabe.Ag = "234";
    if (cabe.NN == amostra.NN && (banco == "004" || banco == "453" || banco == "756")) cabe.NN = "2345678";
    slip::TslTitulo t = titulo(banco, cabe);
    slip::TslCedente& c = t.Cedente();
    c.Nome = "Frigorífico Ébano Ltda";
    c.TipoInscricao = slip::tiPessoaJuridica;
    c.NumeroCPFCGC = "12345678000195";
    c.Boleto().RazaoSocial = "Frigorífico Ébano Indústria de Carnes Ltda";
    c.Boleto().EnderecoCedente = "Rua das Indústrias, 100 - Distrito Industrial - Jundiaí/SP";
    c.Endereco().Rua = "Rua das Indústrias";
    c.Endereco().Numero = "100";
    c.Endereco().Bairro = "Distrito Industrial";
    c.Endereco().Cidade = "Jundiaí";
    c.Endereco().Estado = "SP";
    c.Endereco().CEP = "13213000";
    t.Sacado.Nome = "José da Conceição Açougue";
    t.Sacado.TipoInscricao = slip::tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = "12345678909";
    slip::TslEndereco& e = t.Sacado.Endereco();
    e.Rua = "Rua São João";
    e.Numero = "45";
    e.Complemento = "sala 3";
    e.Bairro = "Centro";
    e.Cidade = "Itú";
    e.Estado = "SP";
    e.CEP = "13300000";
    t.SacadoAvalista().Nome = "Distribuidora Ágil S.A.";
    t.SacadoAvalista().TipoInscricao = slip::tiPessoaFisica;
    t.SacadoAvalista().NumeroCPFCGC = "98765432000110";
    t.NumeroDocumento = "4567";
    t.DataDocumento = slip::EncodeDate(2025, 3, 1);
    t.AceiteDocumento = slip::adSim;
    t.DescontoAbatimento = slip::Currency::DeCentavos(1050);
    t.ValorOutrosCreditos = slip::Currency::DeCentavos(200);
    t.ValorCobrado = slip::Currency::DeCentavos(122606);
    t.Boleto().LocalPagamento = "Pagável em qualquer banco até o vencimento";
    t.Boleto().Instrucoes = {"Não receber após 30 dias do vencimento.", "Multa de 2% após o vencimento."};
    return t;
}

struct Preenchido
{
    std::unique_ptr<slip::TslLayoutBoleto> layout;

    explicit Preenchido(const slip::TslTitulo& t) : layout(slip::CriarLayoutBoleto(slip::ModeloBoleto(t)))
    {
        layout->Preencher(t);
    }
    // The caption of the label of that name; fails the test when there is none.
    QString texto(const QString& nome) const
    {
        auto* l = layout->Componente<rpt::TppLabel>(nome);
        if (!l) {
            ADD_FAILURE() << "sem o rótulo " << nome.toStdString();
            return QStringLiteral("(sem rótulo)");
        }
        return l->Caption;
    }
    bool visivel(const QString& nome) const
    {
        auto* c = layout->FindComponent(nome);
        if (!c) ADD_FAILURE() << "sem o componente " << nome.toStdString();
        return c && c->Visible;
    }
    rpt::Document paginas() const { return layout->Prepare(); }
};

} // namespace apoio
