// The coded values of the payment modality against the banks' tables: a stored code shows the
// caption of its own control's list, the lists of one column differ from tab to tab, and every
// control belongs to exactly one list of distinct codes.

#include "src/payables/ValoresModalidade.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace payables;
using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the table: a control's name, a stored code and the caption expected for the pair.
// Pointers to UTF-16 literals keep the row a plain aggregate; the test turns them into QString
// when it runs.
struct Caso
{
    const char16_t* controle;
    const char16_t* valor;
    const char16_t* legenda; // empty: not a choice of the control
};

// Adds nothing to its base: it fixes Caso as the parameter type and gives the suite its name.
class ValorCodificadoTest : public ::testing::TestWithParam<Caso>
{
};

// Each row of the table below runs as a test of its own, so a wrong caption fails alone.
// LegendaDoValor answers with an empty string both for a code outside the control's list and for a
// control without a list, and the rows expect the same "" in either case.
TEST_P(ValorCodificadoTest, ShowsTheControlsCaption)
{
    const Caso& c = GetParam();
    // The control and the code are streamed because the generated test name ends in the row's
    // index and does not tell which pair failed.
    EXPECT_EQ(LegendaDoValor(QString::fromUtf16(c.controle), QString::fromUtf16(c.valor)),
              QString::fromUtf16(c.legenda))
        << QString::fromUtf16(c.controle).toStdString() << " " << QString::fromUtf16(c.valor).toStdString();
}

// Codes are matched as text, control by control: cxDBRadioGroup21 answers to "PP" although its
// caption begins with "2 - ", and the code "2" has no caption there. Captions are compared whole,
// so the leading blank of " Crédito em Conta" and the trailing one of "Debêntures " belong to the
// expected value.
INSTANTIATE_TEST_SUITE_P(
    Listas, ValorCodificadoTest,
    ::testing::Values(
        // account type, four encodings
        Caso{u"AdrockDBRadioGroup3", u"2", u"2 - Poupança"},
        Caso{u"AdrockDBRadioGroup6", u"1", u"1 - Conta Corrente"}, Caso{u"cxDBRadioGroup10", u"01", u""},
        Caso{u"cxDBRadioGroup21", u"PP", u"2 - Poupança"}, Caso{u"cxDBRadioGroup21", u"2", u""},
        Caso{u"AdrockDBRadioGroup1", u"13", u"Conta depósito judicial/Dep. consignação conjunta"},
        Caso{u"cxDBRG_tipo_conta", u"02", u"Conta Pagamento"},
        Caso{u"ckb_Banrisul_tipo_conta_pix", u"03", u"Conta Poupança"},
        // document type
        Caso{u"AdrockRadioGroup5", u"01", u"01- Nota Fiscal / Fatura"},
        Caso{u"rgSafraTipoDocumentoTT", u"NP", u"Nota Promissória"},
        Caso{u"AdrockRadioGroup2", u"D", u"D (Mesma Titularidade)"},
        // clearing house
        Caso{u"rgCamaraCompensacaoBB", u"018", u"TED"}, Caso{u"rgCamaraCompensacaoReal", u"009", u""},
        Caso{u"rgpBanrisulCamaraCompensacao", u"009", u"PIX"},
        Caso{u"rgCamaraCompensacaoSantander", u"888", u"TED CIP ou STR"},
        Caso{u"rgCamaraCompensacaoUnb", u"8", u"TED Especial"},
        Caso{u"rgpSafraCamaraCompensacao", u"03", u"CC"},
        // taxpayer type: the same code means CNPJ on one group of tabs and CPF on the other
        Caso{u"cxDBRadioGroup5", u"1", u"CNPJ"}, Caso{u"cxDBRadioGroup26", u"2", u"CPF"},
        Caso{u"cxDBRadioGroup8", u"1", u"CPF"}, Caso{u"rgpBanrisulTributoTipo", u"2", u"CNPJ"},
        Caso{u"cxDBRadioGroup30", u"9", u"REFERÊNCIA"}, Caso{u"cxDBRadioGroup12", u"5", u""},
        // vehicle tax instalment
        Caso{u"cxDBRadioGroup4", u"0", u""}, Caso{u"cxDBRadioGroup4", u"8", u"Parcela Nº 6"},
        Caso{u"cxDBRadioGroup27", u"0", u"Pagamento de DPVAT"},
        // payment form or occurrence
        Caso{u"cxDBRadioGroup32", u"03", u"Débito Cartão de Crédito"},
        Caso{u"rgSafraCodigoOcorrencia", u"06", u"Desbloqueio"},
        // purpose of the credit and service types
        Caso{u"AdrockRadioGroup3", u"99", u"Outros"},
        Caso{u"AdrockRadioGroup4", u"12", u"DOC para Depósito Judicial"},
        Caso{u"AdrockDBRadioGroup12", u"39", u"Pagamento Aposentadoria/Outras"},
        Caso{u"ckb_sofisa_tipo_do_pagamento", u"01", u" Crédito em Conta"},
        Caso{u"cxDBRG_tipo_do_pagamento", u"19",
             u"Pagamento de prebenda (Remuneração a padres e sacerdotes)"},
        Caso{u"rgTipoServicoReal", u"30", u"Pagamento Salários"},
        Caso{u"rgTipoServicoReal", u"14", u"Consulta de Tributos a pagar"},
        Caso{u"rgTipoServicoSantander", u"30", u""},
        Caso{u"cxDBRadioGroup16", u"14", u"Consulta de Tributos a Pagar"},
        Caso{u"rgTipoServicoSantander", u"80", u"Pagamento Representantes/Vendedores "},
        Caso{u"rgTipoServicoBB", u"98", u"Pagamento Diversos"},
        Caso{u"cxDBRadioGroup14", u"90", u"Pagamento Benefícios"},
        Caso{u"cxDBRG_itau_pix", u"15", u"Debêntures "},
        Caso{u"rgTipoServicoDupBradesco", u"22", u"Tributos"},
        Caso{u"cxDBRadioGroup25", u"22", u"Pagamento de Tributos"},
        Caso{u"rgTipoServicoUnb", u"4", u"Seviços"},
        // a control that offers no coded list
        Caso{u"DBEdit2", u"1", u""}));

// Each list is pinned by its length and its two end codes; the codes in between are not looked at
// here.
TEST(ListasValores, ListsHoldTheBanksCodesInOrder)
{
    struct Tamanho
    {
        const char16_t* controle;
        std::size_t valores;
        const char16_t* primeiro;
        const char16_t* ultimo;
    };
    // The order is the list's own and not a sorted one: rgpSofisaCamaraCompensacao has 700 ahead
    // of 018, and rgTipoServicoBB ends with 22 although it also holds 98.
    const Tamanho casos[] = {
        {u"AdrockDBRadioGroup1", 6, u"01", u"13"},
        {u"rgSafraTipoDocumento", 7, u"DUP", u"NP"},
        {u"rgpSofisaCamaraCompensacao", 2, u"700", u"018"},
        {u"cxDBRadioGroup17", 8, u"1", u"9"},
        {u"cxDBRadioGroup13", 9, u"0", u"8"},
        {u"AdrockRadioGroup3", 15, u"1", u"99"},
        {u"AdrockDBRadioGroup12", 19, u"10", u"39"},
        {u"rgTipoServicoBradesco", 17, u"01", u"19"},
        {u"rgTipoServicoReal", 14, u"03", u"98"},
        {u"rgTipoServicoSantander", 13, u"03", u"98"},
        {u"rgTipoServicoBB", 10, u"20", u"22"},
        {u"rgTipoServicoItau", 11, u"10", u"98"},
        {u"rgTipoServicoDupItau", 3, u"20", u"22"},
        {u"rgTipoServicoUnb", 6, u"1", u"8"},
    };
    for (const Tamanho& c : casos) {
        const ListaValores* l = ListaDoControle(QString::fromUtf16(c.controle));
        // A null list ends the whole test, because the next lines dereference it; a wrong size or
        // end code only marks a failure and lets the remaining rows run.
        ASSERT_NE(l, nullptr) << QString::fromUtf16(c.controle).toStdString();
        EXPECT_EQ(l->valores.size(), c.valores) << QString::fromUtf16(c.controle).toStdString();
        EXPECT_EQ(l->valores.front().valor, QString::fromUtf16(c.primeiro));
        EXPECT_EQ(l->valores.back().valor, QString::fromUtf16(c.ultimo));
    }
    // The index counts from zero, so 700 is the third choice of this control.
    EXPECT_EQ(IndiceDoValor(u"rgCamaraCompensacaoSantander"_s, u"700"_s), 2);
    // An unknown code comes back as an empty optional, which cannot be mistaken for position 0,
    // the first choice.
    EXPECT_FALSE(IndiceDoValor(u"rgCamaraCompensacaoSantander"_s, u"5"_s).has_value());
}

TEST(ListasValores, EveryControlBelongsToOneListOfDistinctCodes)
{
    // Lives across the lists, so a control named twice is caught whether in one list or in two.
    // The set of codes below starts afresh for each list, since a code such as "1" is used by
    // several of them.
    QSet<QString> vistos;
    // Bound by reference because the address of the element is compared below; a copy would have
    // another address.
    for (const ListaValores& l : ListasValoresModalidade()) {
        // The two members run in parallel, one entry of abas for each control.
        ASSERT_EQ(l.controles.size(), l.abas.size()) << l.coluna.toStdString();
        QSet<QString> codigos;
        for (const ValorCodificado& v : l.valores) {
            EXPECT_FALSE(codigos.contains(v.valor))
                << l.controles.join(u',').toStdString() << " " << v.valor.toStdString();
            codigos.insert(v.valor);
        }
        for (const QString& c : l.controles) {
            EXPECT_FALSE(vistos.contains(c)) << c.toStdString();
            vistos.insert(c);
            // Compares addresses and not contents: the lookup has to return the very element that
            // the full list holds.
            EXPECT_EQ(ListaDoControle(c), &l);
        }
    }
}

TEST(ListasValores, PersonTypeAndFgtsBoxes)
{
    // Asserted because elements 0 and 1 are read next.
    ASSERT_EQ(ListaTipoPessoa().valores.size(), 2u);
    EXPECT_EQ(ListaTipoPessoa().valores[0].legenda, u"Física"_s);
    EXPECT_EQ(ListaTipoPessoa().valores[1].valor, u"J"_s);
    // two tabs store an empty value for an unchecked box, the other three "0"
    int vazios = 0;
    // The name check inside the loop and the count after it need each other: the first alone would
    // pass with no empty value at all, the second alone with two other boxes storing one.
    for (const CaixaMarcacao& c : CaixasPagamentoFgts()) {
        EXPECT_EQ(c.marcado, u"1"_s);
        if (c.desmarcado.isEmpty()) {
            ++vazios;
            EXPECT_TRUE(c.controle == u"ckPagFGTSBB"_s || c.controle == u"ckPagFGTSReal"_s)
                << c.controle.toStdString();
        } else {
            EXPECT_EQ(c.desmarcado, u"0"_s);
        }
    }
    EXPECT_EQ(vazios, 2);
    EXPECT_EQ(CaixasPagamentoFgts().size(), 5u);
}

} // namespace
