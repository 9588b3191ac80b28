// The slip layouts filled from titles, read through their components' names.
#include "tests/support/slipengine/boleto/ApoioBoleto.h"

#include "src/slipengine/boleto/Logotipos.h"
#include "src/slipengine/boleto/slBoleto021.h"
#include "src/slipengine/boleto/slBoleto104.h"
#include "src/slipengine/boleto/slBoleto5.h"
#include "src/slipengine/boleto/slBoleto5SemRegistro.h"

#include <typeinfo>

using namespace slip;

namespace {

// The length is passed along with the pointer because a string_view need not end in a zero byte.
// Decoding as UTF-8 keeps accented bank names and the like comparable with the QStringLiteral
// values.
QString Q(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Fixture of the tests that build and fill layouts. It keeps no state of its own, so each test
// makes its own titles and layouts and may change them freely.
class Layouts : public apoio::RelogioFixo
{
protected:
    // This override replaces the base's SetUp, so the base version has to be called by name or its
    // preparation would be lost. Both calls finish before the test body builds its first layout.
    void SetUp() override
    {
        apoio::RelogioFixo::SetUp();
        apoio::garantirAplicacao();
    }
};

// One component and the caption it must show. The name is read as Latin-1, so it has to stay plain
// ASCII; an empty expected text means that the caption must be blank, which is checked like any
// other value.
struct Campo
{
    const char* nome;
    QString esperado;
};

// Checks with EXPECT, so one wrong box does not hide the ones after it, and the component's name
// is added to each failure. Both sides become std::string so that a failure prints readable text.
void conferir(const apoio::Preenchido& p, const std::vector<Campo>& campos)
{
    for (const Campo& c : campos)
        EXPECT_EQ(p.texto(QString::fromLatin1(c.nome)).toStdString(), c.esperado.toStdString()) << c.nome;
}

TEST_F(Layouts, EachTitleGetsTheLayoutOfItsBankAndRegistration)
{
    struct Caso
    {
        // The class is held by reference because a std::type_info cannot be copied. The objects
        // that typeid yields last until the program ends, so the reference stays valid.
        const char* banco;
        int registrada;
        TslModeloBoleto modelo;
        const std::type_info& classe;
    };
    // Registration alone does not pick the layout: bank 399 changes class between 0 and 1, while
    // bank 341 with 0 still gets the general one. Banks 104 and 021 each have a class of their
    // own.
    const Caso casos[] = {
        {"399", 0, mbBoletoSemRegistro, typeid(TBoletoSemRegistro)},
        {"399", 1, mbBoleto, typeid(TBoleto)},
        {"104", 0, mbBoleto104, typeid(TBoleto104)},
        {"021", 1, mbBoleto021, typeid(TBoleto021)},
        {"341", 0, mbBoleto, typeid(TBoleto)},
        {"237", 1, mbBoleto, typeid(TBoleto)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.banco);
        const TslTitulo t = apoio::titulo(c.banco, {.Reg = c.registrada});
        EXPECT_EQ(ModeloBoleto(t), c.modelo);
        // The layout is made from the model alone, with no title, so its preview settings can be
        // checked here before any field is filled.
        const auto layout = CriarLayoutBoleto(c.modelo);
        EXPECT_EQ(layout->Modelo(), c.modelo);
        // Applied to a reference to a polymorphic class, typeid gives the class of the object
        // itself and not that of the reference. That tells the layouts apart even if two of them
        // reported the same Modelo().
        const TslLayoutBoleto& feito = *layout;
        EXPECT_EQ(typeid(feito), c.classe);
        // The preview: a window of 500 x 500 with the whole page in view; the unregistered layout
        // keeps the viewer's own way.
        EXPECT_EQ(feito.PreviewSetup.Maximized, c.modelo == mbBoletoSemRegistro);
        EXPECT_EQ(feito.PreviewSetup.WholePage, c.modelo != mbBoletoSemRegistro);
    }
}

TEST_F(Layouts, AnEmptyOrZeroNossoNumeroIsRefusedBeforeAnyFieldIsWritten)
{
    // A blank number, a single zero and a run of zeros are all refused. The message repeats the
    // number as it was given, so "000" ends in "(000)!" and the blank one in "()!".
    for (const char* nn : {"", "0", "000"}) {
        TslTitulo t = apoio::tituloCompleto("237");
        t.NossoNumero = nn;
        const auto layout = CriarLayoutBoleto(ModeloBoleto(t));
        EXPECT_EQ(apoio::erro([&] { layout->Preencher(t); }),
                  std::string("Nosso Número em branco ou Inválido (") + nn + ")!");
        // The layout is created outside the lambda and so outlives the exception, which lets a
        // label be read afterwards. A blank due date shows that the number was checked before this
        // field was written.
        EXPECT_EQ(layout->Componente<rpt::TppLabel>(QStringLiteral("txtDataVencimento"))->Caption, QString());
    }
    TslTitulo t = apoio::tituloCompleto("237");
    // This number is neither blank nor zero, so it passes the first refusal and fails at the
    // letter instead, with a conversion error of another type.
    t.NossoNumero = "12A45";
    const auto layout = CriarLayoutBoleto(ModeloBoleto(t));
    EXPECT_THROW(layout->Preencher(t), EslConversao);

    // A bank without a class has no name for the report's title.
    TslTitulo semClasse = apoio::tituloCompleto("999", {.Imp = 0});
    // The model is named outright instead of being asked of ModeloBoleto, so the error checked
    // here does not depend on how a layout is chosen for an unknown bank.
    EXPECT_EQ(apoio::erro([&] { CriarLayoutBoleto(mbBoleto)->Preencher(semClasse); }),
              "O banco 999 não está disponível");
}

TEST_F(Layouts, AFullTitleFillsEveryPartInTheBrazilianForms)
{
    TslTitulo t = apoio::tituloCompleto("237");
    // The delivery receipt and the registration sheet are optional. Both are switched on because
    // the boxes ending in "Entrega" and in "2" are read below.
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    const apoio::Preenchido p(t);
    const QString pagavel = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    const QString nosso = QStringLiteral("09/00012345678-8");
    // Every part that has the field shows the same value.
    for (const char* suf : {"", "2", "3"}) {
        SCOPED_TRACE(suf);
        // Joins a stem and a part's suffix into a component name: "txtAceite" gives "txtAceite",
        // "txtAceite2" and "txtAceite3". A stem belongs in the table below only if all three parts
        // have that box with the same value.
        auto n = [&](const char* stem) { return std::string(stem) + suf; };
        std::vector<std::string> nomes;
        // The amounts agree with one another: 1.234,56 less 10,50 of discount plus 2,00 of
        // additions is 1.226,06. The discount shows in the box without "B" and the addition in the
        // one with it; their counterparts stay blank.
        const std::vector<std::pair<std::string, QString>> campos = {
            {n("txtDataVencimento"), QStringLiteral("15/03/2025")},
            {n("txtDataDocumento"), QStringLiteral("01/03/2025")},
            {n("txtDataProcessamento"), QStringLiteral("10/05/2023")},
            {n("txtNumeroDocumento"), QStringLiteral("4567")},
            {n("txtNossoNumero"), nosso},
            {n("txtCodigoBaixa"), nosso},
            {n("txtAgenciaCodigoCedente"), QStringLiteral("1234-5/7654321-8")},
            {n("txtCarteira"), QStringLiteral("09")},
            {n("txtEspecieDocumento"), QStringLiteral("DM")},
            {n("txtAceite"), QStringLiteral("S")},
            {n("txtEspecieMoeda"), QStringLiteral("R$")},
            {n("txtQuantidadeMoeda"), QString()},
            {n("txtValorMoeda"), QString()},
            {n("txtValorDocumento"), QStringLiteral("1.234,56")},
            {n("txtValorDescontoAbatimento"), QStringLiteral("10,50")},
            {n("txtValorDescontoAbatimentoB"), QString()},
            {n("txtValorMoraMulta"), QString()},
            {n("txtValorMoraMultaB"), QStringLiteral("2,00")},
            {n("txtValorCobrado"), QStringLiteral("1.226,06")},
            {n("txtLocalPagamento"), pagavel},
            {n("txtNomeCedente"), QStringLiteral("FRIGORÍFICO ÉBANO LTDA")},
            {n("txtEnderecoCedente"),
             QStringLiteral("Rua das Indústrias, 100 - Distrito Industrial - Jundiaí/SP")},
            {n("txtSacadoNome"), QStringLiteral("JOSÉ DA CONCEIÇÃO AÇOUGUE")},
            {n("txtSacadoCPFCGC"), QStringLiteral("CPF: 123.456.789-09")},
            {n("txtSacadoRuaNumeroComplemento"), QStringLiteral("RUA SÃO JOÃO, 45   SALA 3")},
            {n("txtSacadoCEPBairroCidadeEstado"), QStringLiteral("13300-000    CENTRO    ITÚ    SP")},
            {n("lblInstrucoes"),
             QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva "
                            "responsabilidade do beneficiário.)")},
        };
        for (const auto& [nome, esperado] : campos)
            EXPECT_EQ(p.texto(QString::fromStdString(nome)).toStdString(), esperado.toStdString()) << nome;
    }
    // Boxes found in one part, or worth reading in one. The comparison is exact, so the space at
    // the end of the guarantor's caption counts. The typeable line is taken from the title's own
    // bar code and not written out here.
    conferir(p, {
                    {"txtCip2", QString()},
                    {"txtSacadoAvalistaNome", QStringLiteral("DISTRIBUIDORA ÁGIL S.A.")},
                    {"txtSacadoAvalistaCPFCGC3", QStringLiteral("CNPJ: 98.765.432/0001-10")},
                    {"lblSacadoAvalista3", QStringLiteral("Sacador / Avalista ")},
                    {"txtNomeCedenteEntrega", QStringLiteral("FRIGORÍFICO ÉBANO LTDA")},
                    {"txtSacadoNomeEntrega", QStringLiteral("JOSÉ DA CONCEIÇÃO AÇOUGUE")},
                    {"txtNossoNumeroEntrega", nosso},
                    {"txtValorDocumentoEntrega", QStringLiteral("1.234,56")},
                    {"txtEspecieMoedaEntrega", QStringLiteral("R$")},
                    {"txtLocalPagamentoEntrega", pagavel},
                    {"txtDataProcessamentoEntrega", QStringLiteral("10/05/2023")},
                    {"txtLinhaDigitavel3", Q(t.CodigoBarra().LinhaDigitavel().view())},
                });
    // The payer's name keeps its own capitals here, although the payer's boxes show it in upper
    // case. The leading space and the two spaces before the bank's name are part of the expected
    // text.
    EXPECT_EQ(p.layout->ReportTitle.toStdString(),
              " Cobrança - 4567  BRADESCO S.A. - Sacado: José da Conceição Açougue");

    // The bar code's picture, pixel for pixel.
    const TslImagem barras = t.CodigoBarra().Imagem();
    const QImage img = p.layout->Componente<rpt::TppImage>(QStringLiteral("imgCodigoBarras3"))->Picture;
    // The sizes are asserted, not merely expected, because the loops below take their bounds from
    // the title's picture and would read outside the label's picture if it were smaller.
    ASSERT_EQ(img.width(), barras.Largura);
    ASSERT_EQ(img.height(), barras.Altura);
    // Bars run from top to bottom, so every seventh row is enough, while each column is read
    // because a shift of one pixel would change the code. A grey below 128 counts as black. ASSERT
    // stops at the first wrong pixel instead of reporting thousands.
    for (int y = 0; y < barras.Altura; y += 7)
        for (int x = 0; x < barras.Largura; ++x)
            ASSERT_EQ(qGray(img.pixel(x, y)) < 128, barras.Preto(x, y)) << x << "," << y;
}

TEST_F(Layouts, BankAndTitleRulesChangeSingleBoxes)
{
    // A row takes the full title, lets mudar alter it, and lists only the boxes that the rule
    // touches. The other boxes are left to the full title's own test.
    struct Caso
    {
        const char* descricao;
        const char* banco;
        std::function<void(TslTitulo&)> mudar;
        std::vector<Campo> campos;
    };
    // Some rows depend on what they leave alone. Emptying just the guarantor's name also blanks
    // the caption and the tax number, although the number is still in the title. For Itaú without
    // registration the captions ending in "B" vanish along with the amounts, but the caption of
    // the discount box stays.
    const Caso casos[] = {
        {"payer as company",
         "237",
         [](TslTitulo& t) {
             // The kind of person picks both the prefix and the grouping: 14 characters are split
             // 2, 3, 3, 4 and 2, against 3, 3, 3 and 2 for a CPF.
             t.Sacado.TipoInscricao = tiPessoaJuridica;
             t.Sacado.NumeroCPFCGC = "12345678000195";
         },
         {{"txtSacadoCPFCGC3", QStringLiteral("CNPJ: 12.345.678/0001-95")}}},
        {"CNPJ of letters and digits, in force since July 2026",
         "237",
         [](TslTitulo& t) {
             // The groups are cut by position, so letters pass through untouched: "12ABC34501DE35"
             // becomes 12.ABC.345/01DE-35. The guarantor's number goes through the same form.
             t.Sacado.TipoInscricao = tiPessoaJuridica;
             t.Sacado.NumeroCPFCGC = "12ABC34501DE35";
             t.SacadoAvalista().NumeroCPFCGC = "98ABC65401FG10";
         },
         {{"txtSacadoCPFCGC3", QStringLiteral("CNPJ: 12.ABC.345/01DE-35")},
          {"txtSacadoAvalistaCPFCGC3", QStringLiteral("CNPJ: 98.ABC.654/01FG-10")}}},
        {"payer of another kind",
         "237",
         [](TslTitulo& t) {
             // For any kind other than person or company the number is printed as typed, with
             // neither prefix nor grouping.
             t.Sacado.TipoInscricao = tiOutro;
             t.Sacado.NumeroCPFCGC = "RG 12.345";
         },
         {{"txtSacadoCPFCGC", QStringLiteral("RG 12.345")}}},
        {"tax number and postcode that lost their leading zeros",
         "237",
         [](TslTitulo& t) {
             // Short numbers are filled with zeros on the left before being grouped. The 10 digits
             // 1234567890 become 01234567890 and print as 012.345.678-90; the 7 digits 1310100
             // become 01310100 and print as 01310-100.
             t.Sacado.NumeroCPFCGC = "1234567890";
             t.Sacado.Endereco().CEP = "1310100";
         },
         {{"txtSacadoCPFCGC", QStringLiteral("CPF: 012.345.678-90")},
          {"txtSacadoCEPBairroCidadeEstado", QStringLiteral("01310-100    CENTRO    ITÚ    SP")}}},
        {"no guarantor",
         "237",
         [](TslTitulo& t) { t.SacadoAvalista().Nome = ""; },
         {{"lblSacadoAvalista", QString()},
          {"txtSacadoAvalistaNome3", QString()},
          {"txtSacadoAvalistaCPFCGC", QString()}}},
        {"amounts of 0 or below",
         "237",
         [](TslTitulo& t) {
             // A negative amount is blanked just like zero, so -1,00 must not appear in the
             // discount box. This differs from the standard rebate line among the instructions,
             // which does print a negative value.
             t.DescontoAbatimento = Currency::DeCentavos(-100);
             t.ValorOutrosCreditos = Currency();
             t.ValorCobrado = Currency();
             t.AceiteDocumento = adNao;
         },
         {{"txtValorDescontoAbatimento2", QString()},
          {"txtValorMoraMultaB", QString()},
          {"txtValorCobrado3", QString()},
          {"txtAceite", QStringLiteral("N")}}},
        {"bank 399 registered",
         "399",
         [](TslTitulo&) {},
         {{"txtEspecieMoeda", QStringLiteral("REAL")},
          {"txtEspecieMoedaEntrega", QStringLiteral("REAL")},
          {"txtEspecieDocumento3", QStringLiteral("PD")}}},
        {"bank 033 portfolio 101",
         "033",
         [](TslTitulo& t) { t.Carteira = "101"; },
         {{"txtCarteira", QStringLiteral("RCR")}, {"txtCarteira3", QStringLiteral("RCR")}}},
        {"bank 409 keeps its payment place",
         "409",
         [](TslTitulo&) {},
         {{"txtLocalPagamento3", QStringLiteral("Pagável em qualquer banco até o vencimento")},
          {"txtLocalPagamentoEntrega", QStringLiteral("Pagável em qualquer banco até o vencimento")}}},
        {"Itaú without registration",
         "341",
         [](TslTitulo& t) { t.CobrancaRegistrada = 0; },
         {{"txtCarteira", QString()},
          {"txtValorDescontoAbatimento2", QString()},
          {"txtValorMoraMultaB3", QString()},
          {"txtValorCobrado", QString()},
          {"lblValorDescontoAbatimentoB", QString()},
          {"lblValorMoraMultaB3", QString()},
          {"lblValorDescontoAbatimento", QStringLiteral("(-) Desconto/Abatimento")}}},
        {"Itaú registered",
         "341",
         [](TslTitulo&) {},
         {{"txtCarteira", QStringLiteral("109")},
          {"txtValorCobrado", QStringLiteral("1.226,06")},
          {"lblValorMoraMultaB3", QStringLiteral("(+) Outros Acréscimos")}}},
        {"the guarantor answers for the instructions",
         "104",
         [](TslTitulo& t) { t.Cedente().ContaBancaria().Boleto().BoletoResponsabilidade = "S"; },
         {{"lblInstrucoes", QStringLiteral("Instruções (Texto de Responsabilidade do Sacador/Avalista)")},
          {"lblInstrucoes2", QStringLiteral("Instruções (Texto de Responsabilidade do Sacador/Avalista.)")},
          {"txtEspecieMoeda", QStringLiteral("R$")}}},
        {"bank 399 without registration",
         "399",
         [](TslTitulo& t) { t.CobrancaRegistrada = 0; },
         {{"txtEspecieDocumento", QString()},
          {"txtAceite3", QString()},
          {"txtDataProcessamento2", QString()},
          {"txtDataProcessamentoEntrega", QString()},
          {"txtCodigoBaixa", QString()},
          {"txtNossoNumero", QStringLiteral("12345678")},
          {"txtAgenciaCodigoCedente3", QStringLiteral("7654321")},
          {"txtEspecieMoeda3", QStringLiteral("REAL")},
          {"txtParcela", QStringLiteral("3/6")},
          {"txtCedenteRuaNumeroComplementoBairro", QStringLiteral("Rua das Indústrias")},
          {"lblInstrucoes3",
           QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva "
                          "responsabilidade do beneficiário.)")}}},
        {"bank 021",
         "021",
         [](TslTitulo&) {},
         {{"txtChaveASBACE1", QStringLiteral("CHAVE ASBACE: 1234567800000123456402158")},
          {"txtChaveASBACE3", QStringLiteral("CHAVE ASBACE: 1234567800000123456402158")}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        // A new title for each row keeps one rule's changes out of the next. The instalment "3/6"
        // is given to all of them, though just the row of bank 399 without registration reads it
        // back.
        TslTitulo t = apoio::tituloCompleto(c.banco, {.Jul = "0745", .Parcela = "3/6"});
        t.ImprimeComprovanteEntrega = aSim;
        t.ImprimeFichaRegistro = tSim;
        // The change has to come before Preenchido, which fills the layout as it is constructed. A
        // row that clears the registration may also alter which layout the title gets, as it does
        // for bank 399.
        c.mudar(t);
        const apoio::Preenchido p(t);
        conferir(p, c.campos);
    }
}

TEST_F(Layouts, BankOnePrintsItsPaymentPlaceSmaller)
{
    for (const char* banco : {"001", "237"}) {
        TslTitulo t = apoio::tituloCompleto(banco);
        t.ImprimeComprovanteEntrega = aSim;
        const apoio::Preenchido p(t);
        // The bank is wrapped in a string_view because == between two const char* would compare
        // addresses, not text. Bank 001 prints at size 7 where bank 237 prints at 8.
        const double tamanho = std::string_view(banco) == "001" ? 7 : 8;
        EXPECT_EQ(p.layout->Componente<rpt::TppLabel>(QStringLiteral("txtLocalPagamento"))->Font.size,
                  tamanho);
        EXPECT_EQ(p.layout->Componente<rpt::TppLabel>(QStringLiteral("txtLocalPagamento3"))->Font.size,
                  tamanho);
        // The delivery receipt has size 7 for both banks, so the rule for bank 001 makes no
        // difference in this part.
        EXPECT_EQ(p.layout->Componente<rpt::TppLabel>(QStringLiteral("txtLocalPagamentoEntrega"))->Font.size,
                  7);
    }
}

TEST_F(Layouts, StandardInstructionLinesComeAfterTheTitlesOwnExceptForBank329)
{
    const QStringList proprias = {QStringLiteral("Não receber após 30 dias do vencimento."),
                                  QStringLiteral("Multa de 2% após o vencimento.")};
    // The order is part of the check: protest, rebate, discount, interest. The rebate runs to the
    // title's due date, 15/03/2025, while the discount has its own date, 10/03/2025. A negative
    // amount carries its sign before the currency, as in -R$ 5,00.
    const QStringList padrao = {
        QStringLiteral("Protestar em 20/03/2025"),
        QStringLiteral("Conceder abatimento de -R$ 5,00 para pagamento até 15/03/2025"),
        QStringLiteral("Conceder desconto de R$ 20,00 para pagamento até 10/03/2025"),
        QStringLiteral("Cobrar juros de R$ 1.234,56 por dia de atraso"),
    };
    // Sets every value that the four standard lines draw on, whatever gera says. With gera at 0
    // the same amounts must therefore yield no line at all. The date of the interest is not set
    // here, so that line ends at "por dia de atraso".
    auto titulo = [](const char* banco, int gera) {
        TslTitulo t = apoio::tituloCompleto(banco);
        t.GeraObsevacaoPadraoVariaveis = gera;
        t.DataProtesto = EncodeDate(2025, 3, 20);
        t.ValorAbatimento = Currency::DeCentavos(-500); // only a value of 0 leaves its line out
        t.ValorDesconto = Currency::DeCentavos(2000);
        t.DataDesconto = EncodeDate(2025, 3, 10);
        t.ValorMoraJuros = Currency::DeCentavos(123456);
        t.ImprimeFichaRegistro = tSim;
        return t;
    };
    struct Caso
    {
        const char* banco;
        int gera;
        QStringList linhas;
    };
    // Bank 104 has a layout class of its own, yet it must order the lines as bank 237 does. Bank
    // 329 alone in this list puts the title's own lines first.
    for (const Caso& c : {Caso{"237", 1, padrao + proprias}, Caso{"329", 1, proprias + padrao},
                          Caso{"104", 1, padrao + proprias}, Caso{"237", 0, proprias}}) {
        SCOPED_TRACE(std::string(c.banco) + " " + std::to_string(c.gera));
        const apoio::Preenchido p(titulo(c.banco, c.gera));
        // The list the layout reports and the three memos are compared separately, since a memo
        // could miss lines that the list has.
        EXPECT_EQ(p.layout->LinhasInstrucao(), c.linhas);
        for (const char* memo : {"txtInstrucoes", "txtInstrucoes2", "txtInstrucoes3"})
            EXPECT_EQ(p.layout->Componente<rpt::TppMemo>(QString::fromLatin1(memo))->Lines, c.linhas) << memo;
    }

    // The arrears line names its date when it has one; a zero amount or date leaves its line out.
    TslTitulo t = apoio::tituloCompleto("237");
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.ValorMoraJuros = Currency::DeCentavos(150);
    t.DataMoraJuros = EncodeDate(2025, 3, 16);
    // No discount date is set here, and the line stays but loses its ending "para pagamento até".
    // A missing date therefore drops the whole line only where the date is its sole content, as
    // with the protest.
    t.ValorDesconto = Currency::DeCentavos(100);
    // With the title's own instructions gone, the list must hold exactly the two generated lines,
    // so a stray rebate or protest line would fail the test.
    t.Boleto().Instrucoes.clear();
    EXPECT_EQ(
        apoio::Preenchido(t).layout->LinhasInstrucao(),
        QStringList({QStringLiteral("Conceder desconto de R$ 1,00"),
                     QStringLiteral("Cobrar juros de R$ 1,50 por dia de atraso para pagamento a partir de "
                                    "16/03/2025")}));
}

TEST_F(Layouts, CorrespondentBanksAddTheirLinesAndNames)
{
    // These lines use the beneficiary's full company name, not the shorter one printed in the name
    // box. The tax number and the postcode in them are plain digits, without the grouping used in
    // the boxes.
    const QString cedido = QStringLiteral(
        "Titulo cedido fiduciariamente, não pagar diretamente a Frigorífico Ébano Indústria de Carnes Ltda");
    const QString razao = QStringLiteral("Frigorífico Ébano Indústria de Carnes Ltda CNPJ: 12345678000195");
    const QString endereco =
        QStringLiteral("Rua das Indústrias, 100 - 13213000 Distrito Industrial Jundiaí SP");
    struct Linhas
    {
        const char* banco;
        int registrada;
        QStringList extras;
    };
    // What correspondent 320 adds depends on the layout: three lines for banks 237 and 104, no
    // assignment notice for bank 399 without registration, and nothing for bank 021.
    for (const Linhas& c :
         {Linhas{"237", 1, {cedido, razao, endereco}}, Linhas{"104", 1, {cedido, razao, endereco}},
          Linhas{"399", 0, {razao, endereco}}, Linhas{"021", 1, {}}}) {
        SCOPED_TRACE(c.banco);
        TslTitulo t = apoio::tituloCompleto(c.banco, {.Reg = c.registrada, .Jul = "0745"});
        t.Cedente().ContaBancaria().Boleto().BancoCorrespondente = "320";
        const QStringList linhas = apoio::Preenchido(t).layout->LinhasInstrucao();
        // mid(2) skips the full title's two own instructions, so the extras must follow them, in
        // this order.
        EXPECT_EQ(linhas.mid(2), c.extras);
    }

    // The beneficiary's name by correspondent, layout and part: delivery receipt, payer's receipt,
    // registration and compensation sheets.
    const QString nome = QStringLiteral("FRIGORÍFICO ÉBANO LTDA");
    const QString daycoval = nome + QStringLiteral(" / BANCO DAYCOVAL S.A");
    const QString cnpj = nome + QStringLiteral("      CNPJ: 12345678000195");
    struct Nomes
    {
        const char* banco;
        int registrada;
        const char* correspondente;
        // Four names in the order of the parts: delivery receipt, payer's receipt, registration
        // sheet, compensation sheet. The list read from the layout below must keep the same order.
        QStringList porParte;
    };
    // Bank 021 applies the correspondent's form to the registration sheet alone. Bank 399 without
    // registration adds the CNPJ even with no correspondent, except on the delivery receipt, so
    // its last row differs from that of bank 237.
    const Nomes casos[] = {
        {"237", 1, "707", {daycoval, daycoval, daycoval, daycoval}},
        {"104", 1, "707", {daycoval, daycoval, daycoval, daycoval}},
        {"021", 1, "707", {nome, nome, daycoval, nome}},
        {"399", 0, "707", {daycoval, daycoval, daycoval, daycoval}},
        {"237", 1, "637", {nome, cnpj, cnpj, cnpj}},
        {"021", 1, "637", {nome, nome, cnpj, nome}},
        {"237", 1, "", {nome, nome, nome, nome}},
        {"399", 0, "", {nome, cnpj, cnpj, cnpj}},
    };
    for (const Nomes& c : casos) {
        SCOPED_TRACE(std::string(c.banco) + " " + c.correspondente);
        TslTitulo t = apoio::tituloCompleto(c.banco, {.Reg = c.registrada, .Jul = "0745"});
        t.Cedente().ContaBancaria().Boleto().BancoCorrespondente = c.correspondente;
        t.ImprimeComprovanteEntrega = aSim;
        t.ImprimeFichaRegistro = tSim;
        const apoio::Preenchido p(t);
        // Comparing the four captions as one list shows all of them together when one is wrong,
        // which makes a pair of swapped parts easy to spot.
        const QStringList lidos = {
            p.texto(QStringLiteral("txtNomeCedenteEntrega")), p.texto(QStringLiteral("txtNomeCedente")),
            p.texto(QStringLiteral("txtNomeCedente2")), p.texto(QStringLiteral("txtNomeCedente3"))};
        EXPECT_EQ(lidos, c.porParte);
    }
}

TEST_F(Layouts, WithoutAnAddressTheBeneficiarysNameTakesTheLineUnderTheCaption)
{
    TslTitulo t = apoio::tituloCompleto("237");
    t.ImprimeFichaRegistro = tSim;
    // Filled while the title still has its address. Clearing the address afterwards does not reach
    // this layout, so both states can be compared side by side below.
    const apoio::Preenchido com(t);
    t.Cedente().Boleto().EnderecoCedente.clear();
    const apoio::Preenchido sem(t);
    for (const char* suf : {"", "2", "3"}) {
        SCOPED_TRACE(suf);
        const QString n = QString::fromLatin1(suf);
        EXPECT_TRUE(com.visivel(QStringLiteral("txtEnderecoCedente") + n));
        EXPECT_FALSE(sem.visivel(QStringLiteral("txtEnderecoCedente") + n));
        auto* legenda = com.layout->FindComponent(QStringLiteral("lblNomeCedente") + n);
        auto* antes = com.layout->FindComponent(QStringLiteral("txtNomeCedente") + n);
        auto* depois = sem.layout->FindComponent(QStringLiteral("txtNomeCedente") + n);
        EXPECT_GT(antes->Left, legenda->Left + legenda->Width / 4); // on the caption's line, after it
        EXPECT_LT(antes->Top, legenda->Top + legenda->Height);
        // Without the address the name starts at the caption's left edge and at or below its
        // bottom edge. The allowance of 0.01 in the next check absorbs rounding in the positions.
        EXPECT_DOUBLE_EQ(depois->Left, legenda->Left);
        EXPECT_GE(depois->Top, legenda->Top + legenda->Height - 0.01);
    }
}

TEST_F(Layouts, ThePayersReceiptShowsTheTypeableLineWhenTheBeneficiaryAsksForIt)
{
    // Banks 237 and 021 use different layout classes, and both must follow the same switch.
    for (const char* banco : {"237", "021"}) {
        SCOPED_TRACE(banco);
        TslTitulo t = apoio::tituloCompleto(banco);
        const QString linha = Q(t.CodigoBarra().LinhaDigitavel().view());
        // Without the request the old caption shows and the line is hidden. The second layout,
        // filled after the request is set to "1", must show the reverse, so the two captions are
        // never visible together.
        const apoio::Preenchido sem(t);
        EXPECT_TRUE(sem.visivel(QStringLiteral("lblReciboSacado")));
        EXPECT_FALSE(sem.visivel(QStringLiteral("lblReciboPagador")));
        EXPECT_FALSE(sem.visivel(QStringLiteral("txtLinhaDigitavel")));
        t.Cedente().Convenio().LinhaDigitavelRecibPagador = "1";
        const apoio::Preenchido com(t);
        EXPECT_FALSE(com.visivel(QStringLiteral("lblReciboSacado")));
        EXPECT_TRUE(com.visivel(QStringLiteral("lblReciboPagador")));
        EXPECT_EQ(com.texto(QStringLiteral("txtLinhaDigitavel")), linha);
        EXPECT_EQ(com.texto(QStringLiteral("lblReciboPagador")), QStringLiteral("Recibo Pagador"));
    }
    // Bank 104 needs no request: its receipt has a further box, ending in "4", that repeats the
    // compensation sheet's line. Its caption also differs by one word, "Recibo do Pagador".
    const TslTitulo caixa = apoio::tituloCompleto("104");
    const apoio::Preenchido p(caixa);
    EXPECT_EQ(p.texto(QStringLiteral("txtLinhaDigitavel4")), p.texto(QStringLiteral("txtLinhaDigitavel3")));
    EXPECT_EQ(p.texto(QStringLiteral("lblReciboPagador")), QStringLiteral("Recibo do Pagador"));
}

TEST_F(Layouts, TheOptionalPartsDecideHowManyPagesTheSlipTakes)
{
    struct Caso
    {
        const char* banco;
        bool entrega, registro;
        int paginas;
    };
    // Either optional part still fits on the first page, but both together push the slip to a
    // second one. The bank 104 row checks the same limit on another layout.
    for (const Caso& c :
         {Caso{"237", false, false, 1}, Caso{"237", true, true, 2}, Caso{"237", true, false, 1},
          Caso{"237", false, true, 1}, Caso{"104", true, true, 2}, Caso{"021", false, false, 1}}) {
        SCOPED_TRACE(std::string(c.banco) + (c.entrega ? " entrega" : "") + (c.registro ? " registro" : ""));
        TslTitulo t = apoio::tituloCompleto(c.banco);
        t.ImprimeComprovanteEntrega = c.entrega ? aSim : aNao;
        t.ImprimeFichaRegistro = c.registro ? tSim : tNao;
        const apoio::Preenchido p(t);
        // The flags in the title act through the visibility of whole bands, so the bands are
        // checked apart from the page count. A page count of 1 could not tell which of the two
        // parts was printed.
        EXPECT_EQ(p.layout->FindBand(QStringLiteral("QRBandComprovanteEntrega"))->Visible, c.entrega);
        EXPECT_EQ(p.layout->FindBand(QStringLiteral("QRFichaRegistro"))->Visible, c.registro);
        const rpt::Document doc = p.paginas();
        EXPECT_EQ(doc.pageCount(), c.paginas);
        EXPECT_EQ(doc.title, p.layout->ReportTitle);
        // The compensation sheet ends the slip, with the typeable line on it.
        const QString linha = p.texto(QStringLiteral("txtLinhaDigitavel3"));
        // Taken from the last page, whichever it is, so the check holds for slips of one page and
        // of two. The line must be found as one whole piece of text, not split into several.
        const auto& ultima = doc.pages.back().items;
        EXPECT_TRUE(std::any_of(ultima.begin(), ultima.end(),
                                [&](const rpt::Primitive& i) { return i.text == linha; }));
    }
}

TEST_F(Layouts, TheBankHeaderFollowsTheBankOnEveryPart)
{
    struct Caso
    {
        const char* banco;
        int registrada;
        const char* correspondente;
        // Held as text because the digit after the hyphen can be a letter, as in 748-X.
        const char* codigo;
        QString legenda;
        const char* logo; // the mark shown, or none
        bool nome;        // the bank's name shown in the bank box
    };
    // Builds the caption that names the bank's agencies. The name is given by each row because it
    // can differ from the bank's name as registered, such as "Santander" or "SICREDI".
    auto agencia = [](const char* nome) {
        return QStringLiteral("Local de Pagamento (Pagável preferencialmente em qualquer Agência %1)")
            .arg(QLatin1String(nome));
    };
    const QString hsbc = QStringLiteral("Local de Pagamento (Pagar preferencialmente em agência do HSBC)");
    const QString desenho =
        QStringLiteral("Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)");
    // The correspondent changes more than the beneficiary's name: under 707 bank 237 shows 237-4
    // instead of 237-2, and with either correspondent its caption shrinks to the bare "Local de
    // Pagamento". A mark usually replaces the written name, but bank 399 shows both.
    const Caso casos[] = {
        {"237", 1, "707", "237-4", QStringLiteral("Local de Pagamento"), nullptr, true},
        {"237", 1, "229", "237-2", QStringLiteral("Local de Pagamento"), nullptr, true},
        {"237", 1, "", "237-2", agencia("BRADESCO S.A."), nullptr, true},
        {"001", 1, "", "001-9", QStringLiteral("Local de Pagamento"), nullptr, true},
        {"341", 1, "", "341-7",
         QStringLiteral("Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)"), "Itau",
         false},
        {"329", 1, "", "329-8", QStringLiteral("Local de Pagamento"), "QI", false},
        {"748", 1, "", "748-X", agencia("SICREDI"), "Sicredi", false},
        {"399", 1, "", "399-9", hsbc, "HSBC", true},
        {"409", 1, "", "409-0",
         QStringLiteral("Local de Pagamento:   Até o vencimento pagável em qualquer Banco."), nullptr, true},
        {"033", 1, "", "033-7", agencia("Santander"), "Santander", false},
        {"104", 1, "", "104-0", QStringLiteral("Local de Pagamento"), "Caixa", false},
        {"021", 1, "", "021-3", desenho, "Banestes", false},
        {"399", 0, "", "399-9", hsbc, "HSBC", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.banco) + " " + c.correspondente);
        TslTitulo t = apoio::tituloCompleto(c.banco, {.Reg = c.registrada, .Jul = "0745"});
        t.Cedente().ContaBancaria().Boleto().BancoCorrespondente = c.correspondente;
        t.ImprimeComprovanteEntrega = aSim;
        t.ImprimeFichaRegistro = tSim;
        const apoio::Preenchido p(t);
        const QString nomeBanco = Q(t.Cedente().ContaBancaria().Banco.Nome());
        for (const char* suf : {"Entrega", "", "2", "3"}) {
            SCOPED_TRACE(suf);
            const QString s = QString::fromLatin1(suf);
            EXPECT_EQ(p.texto(QStringLiteral("txtCodigoBanco") + s).toStdString(), c.codigo);
            // The delivery receipt of bank 021 is the one exception to the row's caption: it keeps
            // the short form while the other three parts carry the long one. QLatin1String makes
            // this a comparison of text and not of pointers.
            const bool entrega021 =
                s == QStringLiteral("Entrega") && QLatin1String(c.banco) == QLatin1String("021");
            EXPECT_EQ(p.texto(QStringLiteral("lblLocalPagamento") + s),
                      entrega021 ? QStringLiteral("Local de Pagamento") : c.legenda);
            // A layout may have no label for the written name in some part, in which case there is
            // nothing to check. Where the label exists it must be blank if the row says that the
            // name is not shown.
            if (auto* nome = p.layout->Componente<rpt::TppLabel>(QStringLiteral("txtNomeBanco") + s)) {
                EXPECT_EQ(nome->Caption, c.nome ? nomeBanco : QString());
            }
            // Goes through all the known marks and not just the expected one, so a second mark
            // left visible fails as well. A mark that the layout does not have counts as not
            // shown.
            QStringList mostrados;
            for (const QString& logo : NomesLogotipos()) {
                rpt::TppComponent* img = p.layout->FindComponent(QStringLiteral("imgNomeBanco") + logo + s);
                if (img && img->Visible) mostrados << logo;
            }
            EXPECT_EQ(mostrados, c.logo ? QStringList{QString::fromLatin1(c.logo)} : QStringList());
        }
    }
}

TEST_F(Layouts, FillingLeavesTheTitleAsItWas)
{
    TslTitulo t = apoio::tituloCompleto("021");
    // An old key is planted in the title. Bank 021 prints a key of its own, so the checks below
    // can tell whether the new key was written back into the title and whether the old one was
    // printed.
    t.Boleto().ChaveASBACE = "antiga";
    const TslTitulo antes(t);
    const apoio::Preenchido p(t);
    EXPECT_EQ(t.Boleto().ChaveASBACE, "antiga");
    EXPECT_EQ(std::string_view(t.NossoNumero), std::string_view(antes.NossoNumero));
    // The printed key differs from the planted one, so it was worked out during filling, while the
    // title still holds "antiga".
    EXPECT_NE(p.texto(QStringLiteral("txtChaveASBACE2")), QStringLiteral("CHAVE ASBACE: antiga"));
}

} // namespace

namespace {

TEST_F(Layouts, InstructionsBeyondTheMemosHeightAreNotPrinted)
{
    TslTitulo t = apoio::tituloCompleto("237");
    t.Boleto().Instrucoes.clear();
    for (int i = 1; i <= 30; ++i)
        t.Boleto().Instrucoes.push_back("Linha de instrução " + std::to_string(i));
    const apoio::Preenchido p(t);
    // All 30 lines stay in the layout's list; the cut is made when the pages are drawn, by the
    // height of the memo.
    EXPECT_EQ(p.layout->LinhasInstrucao().size(), 30);
    const rpt::Document doc = p.paginas();
    ASSERT_EQ(doc.pageCount(), 1);
    auto impressa = [&](const QString& texto) {
        const auto& itens = doc.pages[0].items;
        return std::count_if(itens.begin(), itens.end(),
                             [&](const rpt::Primitive& i) { return i.text == texto; });
    };
    EXPECT_EQ(impressa(QStringLiteral("Linha de instrução 1")), 2); // payer's receipt and compensation sheet
    EXPECT_EQ(impressa(QStringLiteral("Linha de instrução 30")), 0);
}

} // namespace

namespace {

// Where a mark and the bank's name share the bank box, the one printed later lies over the other.
TEST_F(Layouts, MarksLieOverTheBanksNameExceptHsbcsOnTheDeliveryReceipt)
{
    struct Caso
    {
        const char* banco;
        int registrada;
        const char* logo;
    };
    // Bank 399 comes twice because its registered and unregistered slips are drawn by different
    // layout classes, and both must keep the same exception.
    for (const Caso& c : {Caso{"356", 1, "Real"}, Caso{"399", 1, "HSBC"}, Caso{"399", 0, "HSBC"}}) {
        SCOPED_TRACE(std::string(c.banco) + " " + std::to_string(c.registrada));
        TslTitulo t = apoio::tituloCompleto(c.banco, {.Reg = c.registrada, .Jul = "0745"});
        // The delivery receipt is switched on and the registration sheet is not, which gives the
        // three parts counted below.
        t.ImprimeComprovanteEntrega = aSim;
        const apoio::Preenchido p(t);
        const rpt::Document doc = p.paginas();
        ASSERT_EQ(doc.pageCount(), 1);
        const QString nome = Q(t.Cedente().ContaBancaria().Banco.Nome());
        const QImage marca = Logotipo(QString::fromLatin1(c.logo));
        std::vector<std::size_t> nomes, marcas; // the primitives' places in the drawing order, part by part
        const auto& itens = doc.pages[0].items;
        for (std::size_t i = 0; i < itens.size(); ++i) {
            // a name longer than the box prints what fits of it
            if (itens[i].kind == rpt::Primitive::Text && itens[i].text.size() > 3 &&
                nome.startsWith(itens[i].text))
                nomes.push_back(i);
            // The kind is tested first because the picture's number is meaningful just for an
            // image. The pictures are then compared by content, so the mark is found wherever it
            // is stored in the document.
            if (itens[i].kind == rpt::Primitive::Image && doc.images[std::size_t(itens[i].image)] == marca)
                marcas.push_back(i);
        }
        // Asserted before the indexing below, which needs three entries in each list. The lists
        // pair up by part because both were gathered in the same drawing order.
        ASSERT_EQ(nomes.size(), 3u); // delivery receipt, payer's receipt, compensation sheet
        ASSERT_EQ(marcas.size(), 3u);
        const bool hsbc = std::string_view(c.logo) == "HSBC";
        // A larger index is drawn later and so lies on top. For HSBC the mark must come before the
        // name on the delivery receipt, and for Real after it; the two other parts put the mark on
        // top for both.
        EXPECT_EQ(marcas[0] > nomes[0], !hsbc);
        EXPECT_GT(marcas[1], nomes[1]);
        EXPECT_GT(marcas[2], nomes[2]);
    }
}

} // namespace

namespace {

TEST_F(Layouts, TheReportTitleNamesTheDocumentTheBankAndThePayer)
{
    const TslTitulo registrado = apoio::tituloCompleto("341");
    EXPECT_EQ(apoio::Preenchido(registrado).layout->ReportTitle.toStdString(),
              " Cobrança - 4567  Banco Itaú S.A. - Sacado: José da Conceição Açougue");
    // The unregistered layout words its title in its own way: no leading space, the short name
    // "HSBC" and hyphens between all the pieces.
    const TslTitulo semRegistro = apoio::tituloCompleto("399", {.Reg = 0, .Jul = "0745"});
    EXPECT_EQ(apoio::Preenchido(semRegistro).layout->ReportTitle.toStdString(),
              "Cobrança - 4567 - HSBC - Sacado: José da Conceição Açougue");
}

} // namespace
