// The collection report: the file section, a title's facts, the person lines and their masks.
#include "ApoioCnab.h"

#include "src/slipengine/Modelo.h"
#include "src/slipengine/Ocorrencias.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace slip;

namespace {

// The rules that frame the report: the file section lies between two lines of equal signs, and a
// title's section ends with the line of dashes.
const std::string igual(80, '=');
const std::string traco(80, '-');

// Takes over the title and puts it in a collection whose layout and movement keep their defaults.
// The title itself is passed on, not a copy made with Add, because Add would lose presentation
// flags such as ImprimirDigitoBoleto that some tests depend on.
TslCobranca comUmTitulo(std::unique_ptr<TslTitulo> t)
{
    TslCobranca c;
    c.NomeArquivo = "CB200501.RET";
    c.NumeroArquivo = 25;
    c.DataArquivo = apoio::dataArquivo();
    apoio::acrescentar(c, std::move(t));
    return c;
}

// The lines of the first title's section, without the file section.
std::vector<std::string> secao(const TslCobranca& c)
{
    // Nine is the length of the file section pinned by the first test: two rules, two blank lines
    // and five facts. If a line is added there, this offset has to change too, or the title tests
    // will all see shifted lines.
    const auto r = c.GerarRelatorio();
    return std::vector<std::string>(r.begin() + 9, r.end());
}

// Matches whole lines only, label and spacing included. Tests that want to show that a value or
// label is absent search inside the lines instead.
bool tem(const std::vector<std::string>& linhas, const std::string& linha)
{
    return std::find(linhas.begin(), linhas.end(), linha) != linhas.end();
}

TEST(Relatorio, CollectionWithoutTitlesIsTheFileSection)
{
    TslCobranca c;
    c.NomeArquivo = "CB200501.RET";
    c.NumeroArquivo = 25;
    c.DataArquivo = apoio::dataArquivo();
    EXPECT_EQ(c.Relatorio(), (std::vector<std::string>{
                                 igual, "", "Nome do arquivo  : CB200501.RET", "Número do arquivo: 25",
                                 "Data do arquivo  : 20/05/2025 14:30:15", "Layout do arquivo: CNAB400",
                                 "Tipo de movimento: Retorno", "", igual}));
    // A date without a time of day is written without one, so midnight does not appear as
    // 00:00:00.
    c.DataArquivo = EncodeDate(2025, 5, 20);
    EXPECT_EQ(c.Relatorio()[4], "Data do arquivo  : 20/05/2025");

    const std::pair<TLayoutArquivo, const char*> layouts[] = {{laCNAB240, "Layout do arquivo: CNAB240"},
                                                              {laCNAB400, "Layout do arquivo: CNAB400"},
                                                              {laOutro, "Layout do arquivo: Outro"}};
    // The same collection is changed and asked again, so Relatorio() must build its lines from the
    // current fields on each call and not keep an earlier result. Index 5 is the layout and index
    // 6 the movement.
    for (const auto& [l, texto] : layouts) {
        c.LayoutArquivo = l;
        EXPECT_EQ(c.Relatorio()[5], texto);
    }
    const std::pair<TTipoMovimento, const char*> movimentos[] = {
        {tmRemessa, "Tipo de movimento: Remessa"},
        {tmRetorno, "Tipo de movimento: Retorno"},
        {tmRemessaTeste, "Tipo de movimento: Remessa - Teste"},
        {tmRetornoTeste, "Tipo de movimento: Retorno - Teste"},
        {tmOutro, "Tipo de movimento: Outro"}};
    for (const auto& [m, texto] : movimentos) {
        c.TipoMovimento = m;
        EXPECT_EQ(c.Relatorio()[6], texto);
    }
}

// Fills every kind of line at once and compares the whole section, so the order of the lines is
// checked along with their texts.
TEST(Relatorio, EveryFactOfATitle)
{
    auto t = apoio::tituloCompleto("341");
    t->TipoOcorrencia = toRetornoLiquidado;
    // A rejection reason made of blanks counts as empty and must add no line to the list below.
    t->MotivoRejeicaoComando = "   ";
    t->DataOcorrencia = EncodeDate(2025, 5, 20);
    t->DataCredito = EncodeDate(2025, 5, 21);
    t->ValorDespesaCobranca = Currency::DeCentavos(210);
    // Dates count in days, so thirty days after 15/03/2025 is the 14/04/2025 expected below.
    t->DataProtesto = t->DataVencimento + 30;
    // The instructions come out as a single entry of the report, each one closed by a line break,
    // under a heading of their own.
    t->Boleto().Instrucoes = {"Não receber após 30 dias", "Multa de 2%"};
    t->Cedente().DigitoCodigoCedente = "7";
    t->Cedente().ContaBancaria().Boleto().ImprimirDigitoBoleto = 1;
    const TslCobranca c = comUmTitulo(std::move(t));
    // The credit value follows from the other amounts: 1.234,56 less 2,10 of costs, 5,00 of rebate
    // and 12,34 of discount, plus 0,41 of interest, gives 1.215,53. The IOF of 0,07 is listed but
    // plays no part in it.
    EXPECT_EQ(
        secao(c),
        (std::vector<std::string>{
            "",
            "Tipo ocorrência  : O título foi liquidado",
            "Seu número       : NF-1234/1",
            "Nosso número     : 12345678-9",
            "Carteira         : 109",
            "Número documento : DOC-77",
            "Data documento   : 01/03/2025",
            "Data vencimento  : 15/03/2025",
            "Data ocorrência  : 20/05/2025",
            "Data crédito     : 21/05/2025",
            "Valor documento  : 1.234,56",
            "Despesa cobrança : 2,10",
            "Valor abatimento : 5,00",
            "Desconto até     : 10/03/2025",
            "Vr. desconto/dia : 12,34",
            "Juros a partir de: 16/03/2025",
            "Valor juros/dia  : 0,41",
            "Valor IOF        : 0,07",
            "Valor do crédito : 1.215,53",
            "Protestar em     : 14/04/2025",
            "CEDENTE",
            " Nome / CNPJ     : Frigorífico Vale Verde Ltda / 12.345.678/0001-90",
            " Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 0730 / 03511-0",
            " Código cedente  : 123456-7",
            "SACADO",
            " Nome / CPF      : José da Silva Conceição / 123.456.789-09",
            " Endereço        : Rua das Flores 123 Apto 4 - Centro Histórico - São Paulo - SP - 01310-100",
            "<INSTRUÇÕES>     :",
            "Não receber após 30 dias\nMulta de 2%\n",
            "",
            traco,
        }));
}

// The occurrence, the document value and the two persons are listed even when nothing was filled
// in, so the value reads 0,00 and the names leave a bare slash. Lines for dates, other amounts,
// bank, address and instructions appear only when there is something to show.
TEST(Relatorio, AFreshTitleListsOnlyWhatItHolds)
{
    const TslCobranca c = comUmTitulo(std::make_unique<TslTitulo>());
    EXPECT_EQ(secao(c),
              (std::vector<std::string>{"", "Tipo ocorrência  : Registrar o título no banco",
                                        "Valor documento  : 0,00", "CEDENTE", " Nome / CPF      :  / ",
                                        "SACADO", " Nome / CPF      :  / ", "", traco}));
}

// Without their dates the discount and the interest are listed as plain amounts under other
// labels; the daily forms belong to titles that carry the dates.
TEST(Relatorio, DiscountAndInterestWithAndWithoutTheirDates)
{
    auto t = std::make_unique<TslTitulo>();
    t->ValorDesconto = Currency::DeCentavos(1000);
    t->ValorMoraJuros = Currency::DeCentavos(150);
    auto r = secao(comUmTitulo(std::move(t)));
    EXPECT_TRUE(tem(r, "Valor desconto   : 10,00"));
    EXPECT_TRUE(tem(r, "Valor mora/juros : 1,50"));
    EXPECT_FALSE(tem(r, "Vr. desconto/dia : 10,00"));
    t = std::make_unique<TslTitulo>();
    // Negative amounts are not listed at all. The search is for "10,00" anywhere in a line, which
    // would also catch "-10,00" under either label.
    t->ValorDesconto = Currency::DeCentavos(-1000);
    t->ValorMoraJuros = Currency::DeCentavos(-150);
    r = secao(comUmTitulo(std::move(t)));
    EXPECT_EQ(
        std::count_if(r.begin(), r.end(), [](const std::string& l) { return l.find("10,00") != l.npos; }), 0);
}

// The expected 91,00 is 100,00 less 2,00 of costs, 5,00 of rebate, 3,00 of discount and 1,00 of
// other expenses, plus 1,50 of interest and 0,50 of other credits.
TEST(Relatorio, CreditValueOnlyWithACreditDate)
{
    auto t = std::make_unique<TslTitulo>();
    t->ValorDocumento = Currency::DeCentavos(10000);
    t->ValorDespesaCobranca = Currency::DeCentavos(200);
    t->ValorAbatimento = Currency::DeCentavos(500);
    t->ValorDesconto = Currency::DeCentavos(300);
    t->ValorMoraJuros = Currency::DeCentavos(150);
    t->ValorOutrosCreditos = Currency::DeCentavos(50);
    t->ValorOutrasDespesas = Currency::DeCentavos(100);
    auto sem = std::make_unique<TslTitulo>();
    // The copy is made before the credit date is set, so that date is the only difference meant
    // between the two titles, and it alone decides whether the line appears.
    sem->Assign(*t);
    t->DataCredito = EncodeDate(2025, 5, 21);
    const auto r = secao(comUmTitulo(std::move(t)));
    EXPECT_TRUE(tem(r, "Valor do crédito : 91,00"));
    EXPECT_TRUE(tem(r, "Outros acréscimos: 0,50"));
    const auto s = secao(comUmTitulo(std::move(sem)));
    EXPECT_EQ(std::count_if(s.begin(), s.end(),
                            [](const std::string& l) { return l.starts_with("Valor do crédito"); }),
              0);
}

// An 11-digit CPF is listed 000.000.000-00 (its mask once had fourteen positions and listed three
// blanks and a stray dot); numbers zero-filled by the files come back to their own length.
TEST(Relatorio, TaxNumberMasks)
{
    // Extra zeros on the left are dropped and missing ones restored until the number has the
    // length of its type: 11 places for a CPF, 14 for a CNPJ. A number that still does not fit,
    // such as fourteen significant digits given as a CPF, is listed as it came. A CNPJ may have
    // letters in its first twelve places but must end in two digits, and the type tiOutro gets no
    // mask.
    const std::tuple<TTipoInscricao, const char*, const char*> casos[] = {
        {tiPessoaFisica, "12345678909", "123.456.789-09"},
        {tiPessoaFisica, "00012345678909", "123.456.789-09"},
        {tiPessoaFisica, "000012345678909", "123.456.789-09"},
        {tiPessoaFisica, "2345678909", "023.456.789-09"},
        {tiPessoaFisica, "123.456.789-09", "123.456.789-09"},
        {tiPessoaFisica, "12345678000190", "12345678000190"},
        {tiPessoaFisica, "", ""},
        {tiPessoaJuridica, "12345678000190", "12.345.678/0001-90"},
        {tiPessoaJuridica, "012345678000190", "12.345.678/0001-90"},
        {tiPessoaJuridica, "2345678000190", "02.345.678/0001-90"},
        // The CNPJ of letters and digits in force since July 2026.
        {tiPessoaJuridica, "12ABC34501DE35", "12.ABC.345/01DE-35"},
        {tiPessoaJuridica, "12ABC34501DEXX", "12ABC34501DEXX"},
        {tiOutro, "00012345678909", "00012345678909"},
    };
    for (const auto& [tipo, numero, texto] : casos) {
        auto t = std::make_unique<TslTitulo>();
        t->Sacado.TipoInscricao = tipo;
        t->Sacado.Nome = "N";
        t->Sacado.NumeroCPFCGC = numero;
        const auto r = secao(comUmTitulo(std::move(t)));
        const std::string rotulo = tipo == tiPessoaFisica     ? " Nome / CPF      : N / "
                                   : tipo == tiPessoaJuridica ? " Nome / CNPJ     : N / "
                                                              : " Nome / Inscrição: N / ";
        // With no address and no instructions the payer's line is third from the end, before the
        // blank line and the rule of dashes.
        EXPECT_EQ(r[r.size() - 3], rotulo + texto) << numero;
    }
}

// Blanks count as no data, so a city of one space brings no address line and a beneficiary code of
// one space no code line. The branch is trimmed, and a missing account still leaves its dash.
TEST(Relatorio, AddressBankAndBeneficiaryCodeLinesOnlyWithData)
{
    auto t = std::make_unique<TslTitulo>();
    t->Sacado.Endereco().Cidade = " ";
    t->Cedente().ContaBancaria().Banco.setCodigo("104");
    t->Cedente().ContaBancaria().CodigoAgencia = " 0730 ";
    t->Cedente().CodigoCedente = " ";
    auto r = secao(comUmTitulo(std::move(t)));
    EXPECT_TRUE(tem(r, " Banco/Ag./Conta : 104-0 - Caixa Econ. Federal / 0730 / -"));
    EXPECT_EQ(
        std::count_if(r.begin(), r.end(), [](const std::string& l) { return l.starts_with(" Endereço"); }),
        0);
    EXPECT_EQ(
        std::count_if(r.begin(), r.end(), [](const std::string& l) { return l.starts_with(" Código"); }), 0);

    // A single filled field is enough to bring the whole line with its separators: the check digit
    // alone gives "-5", and a short CEP alone gives an address of dashes with the CEP at the end.
    t = std::make_unique<TslTitulo>();
    t->Cedente().DigitoCodigoCedente = "5";
    t->Sacado.Endereco().CEP = "1234";
    r = secao(comUmTitulo(std::move(t)));
    EXPECT_TRUE(tem(r, " Código cedente  : -5"));
    EXPECT_TRUE(tem(r, " Endereço        :    -  -  -  - 1234 -  "));
}

TEST(Relatorio, CheckDigitOnlyWhenTheAccountAsksForIt)
{
    // Only the value 1 asks for the digit, so 2 behaves like 0. The title is built anew in each
    // pass because the helper takes it over.
    for (const int imprimir : {0, 2}) {
        auto t = apoio::tituloCompleto("341");
        t->Cedente().ContaBancaria().Boleto().ImprimirDigitoBoleto = imprimir;
        EXPECT_TRUE(tem(secao(comUmTitulo(std::move(t))), "Nosso número     : 12345678"));
    }
    // A title copied into the list with Add keeps the list item's presentation flags.
    auto t = apoio::tituloCompleto("341");
    t->Cedente().ContaBancaria().Boleto().ImprimirDigitoBoleto = 1;
    TslCobranca c;
    // The source title asks for the digit, but the new list item starts with the flag at 0 and
    // Assign does not carry it over, so the number is listed without "-9".
    c.Titulos.Add(*t);
    EXPECT_TRUE(tem(secao(c), "Nosso número     : 12345678"));
}

// The bank line needs the bank's name, and the error of that lookup leaves GerarRelatorio instead
// of giving a partial report. A title with no bank code at all, as in the fresh title above, is
// listed without a bank line.
TEST(Relatorio, UnknownBankStopsTheReport)
{
    auto t = std::make_unique<TslTitulo>();
    t->Cedente().ContaBancaria().Banco.setCodigo("999");
    const TslCobranca c = comUmTitulo(std::move(t));
    EXPECT_EQ(apoio::erro([&] { c.GerarRelatorio(); }), "O banco 999 não está disponível");
}

// Occurrences without a text of their own share one fallback sentence. That differs from the
// "Outras" occurrences, which have their own texts for remittance and return.
TEST(Relatorio, OccurrenceTexts)
{
    const std::pair<TTipoOcorrencia, const char*> casos[] = {
        {toRemessaRegistrar, "Registrar o título no banco"},
        {toRemessaOutrasOcorrencias, "Outras ocorrências de remessa"},
        {toRemessaAlterarNumeroControle, "Outra ocorrência não identificada"},
        {toRetornoRegistroConfirmado, "Registro do título foi confirmado"},
        {toRetornoLiquidadoEmCartorio, "Outra ocorrência não identificada"},
        {toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
         "Recebimento instrução para alterar endereço do sacado"},
        {toRetornoRecebimentoInstrucaoDispensarJuros, "Recebimento de instrucão para dispensar juros"},
        {toRetornoDebitoTarifas, "Débito de tarifas"},
        {toRetornoAcertoDepositaria, "Outra ocorrência não identificada"},
        {toRetornoOutrasOcorrencias, "Outra ocorrência de retorno"},
    };
    for (const auto& [o, texto] : casos)
        EXPECT_EQ(TextoOcorrencia(o), texto) << o;
    // Counts the occurrences that do not get the fallback: of the 71 ordinals from 0 to 70, 54
    // have a text and 17 do not. Giving a text to one more occurrence, or removing one, means
    // changing this number. The loop relies on the ordinals being consecutive.
    int identificadas = 0;
    for (int o = 0; o <= toRetornoOutrasOcorrencias; ++o)
        identificadas +=
            TextoOcorrencia(static_cast<TTipoOcorrencia>(o)) != "Outra ocorrência não identificada";
    EXPECT_EQ(identificadas, 54);
}

} // namespace
