// Remittance files: which banks write them, the records of the three layouts at their positions,
// the values a layout refuses, and the file on disk.
#include "ApoioCnab.h"

#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/Linhas.h"
#include "src/slipengine/Modelo.h"
#include "src/slipengine/Ocorrencias.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace slip;
using apoio::acrescentar;
using apoio::campo;
using apoio::conferir;
using apoio::tituloCompleto;

namespace {

// Builds the collection the tests start from: complete titles of one bank, all alike, so each test
// changes just the property it checks. The file number 17 comes back zero-filled to the width of
// each header field: "00017", "000017" or "00000017".
TslCobranca cobranca(const std::string& banco, int titulos = 1, TLayoutArquivo layout = laCNAB400)
{
    TslCobranca c;
    c.LayoutArquivo = layout;
    c.DataArquivo = apoio::dataArquivo();
    c.NumeroArquivo = 17;
    for (int i = 0; i < titulos; ++i) {
        acrescentar(c, tituloCompleto(banco));
        // Segment P keeps the seu número in a numeric field.
        if (layout == laCNAB240) c.Titulos[i].SeuNumero = "1234001";
    }
    return c;
}

// Returns the records as strings, index 0 being the header. It uses EXPECT_TRUE because an ASSERT
// cannot stand in a function that returns a value: a false result is recorded as a failure and
// whatever lines exist are still returned, so callers check the size before indexing. The
// collection is not const, since generating may change its TipoMovimento.
std::vector<std::string> remessa(TslCobranca& c)
{
    TslLinhas l;
    EXPECT_TRUE(c.GerarRemessa(l));
    return apoio::linhasDe(l);
}

// Blank filler of the exact width of a field; z below is its zero twin. In the tables, blanks mark
// text or reserved positions and zeros mark empty numeric ones.
const std::string b(int n)
{
    return std::string(static_cast<std::size_t>(n), ' ');
}
const std::string z(int n)
{
    return std::string(static_cast<std::size_t>(n), '0');
}

// The bank that writes the file is taken from the first title, so an empty collection has none to
// ask. This message is that of the collection; a bank class called directly with no titles has its
// own.
TEST(GerarRemessa, EmptyCollectionIsRefusedBeforeAnyBank)
{
    TslCobranca c;
    TslLinhas l;
    EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
              "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
}

// An unknown code is echoed in the message as three digits: "999" stays as it is, and an empty
// code shows as "000".
TEST(GerarRemessa, BankWithoutClassIsRefusedWithItsCode)
{
    for (const auto& [codigo, esperado] :
         std::vector<std::pair<std::string, std::string>>{{"999", "999"}, {"", "000"}}) {
        TslCobranca c = cobranca("341");
        c.Titulos[0].Cedente().ContaBancaria().Banco.setCodigo(codigo);
        TslLinhas l;
        EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
                  "Processamento de arquivos remessa / retorno para o banco " + esperado +
                      " não está disponível");
    }
}

// Every refusal names the bank's own code: bank 275 once named 356.
TEST(GerarRemessa, RefusingBanksNameTheirOwnCodeAndName)
{
    // The names are compared byte for byte with the bank's own spelling. That of 212 starts with a
    // space, so its message has two spaces after the dash.
    const std::pair<const char*, const char*> casos[] = {
        {"001", "Banco do Brasil SA"},
        {"004", "BANCO DO NORDESTE"},
        {"021", "BANESTES"},
        {"033", "Santander"},
        {"212", " Banco Original S/A"},
        {"246", "ABC do Brasil"},
        {"275", "Banco Real S.A."},
        {"347", "SUDAMERIS"},
        {"356", "Banco Real ABN AMRO"},
        {"399", "HSBC"},
        {"409", "UNIBANCO"},
        {"422", "Banco Safra"},
        {"453", "BANCO RURAL"},
        {"479", "Bank Boston"},
        {"604", "BANCO INDUSTRIAL DO BRASIL"},
        {"643", "Banco Pine S/A"},
        {"745", "CITIBANK"},
    };
    for (const auto& [codigo, nome] : casos) {
        TslCobranca c = cobranca(codigo);
        TslLinhas l;
        // The list goes in with a line already in it. Finding it empty afterwards shows that the
        // output is cleared even when the bank refuses, so a caller never takes old lines for a
        // new remittance.
        l.Add("resto");
        EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
                  std::string("Geração de arquivo remessa não está disponível para o banco ") + codigo +
                      " - " + nome);
        EXPECT_TRUE(l.Vazia()) << codigo;
    }
}

TEST(GerarRemessa, BanksWithoutRemittanceWriteNothing)
{
    // These banks answer false instead of raising an error. A caller therefore has two outcomes to
    // handle: an exception with a message, and a quiet false with an empty list.
    for (const char* codigo : {"224", "237", "329", "457", "707", "748", "756"}) {
        TslCobranca c = cobranca(codigo);
        TslLinhas l;
        EXPECT_FALSE(c.GerarRemessa(l)) << codigo;
        EXPECT_TRUE(l.Vazia()) << codigo;
    }
    // Bank 104 writes two layouts and picks by LayoutArquivo. A layout that is neither of them
    // gives false, with no exception.
    TslCobranca c = cobranca("104", 1, laOutro);
    TslLinhas l;
    EXPECT_FALSE(c.GerarRemessa(l));
}

TEST(GerarRemessa, MovementBecomesRemittanceUnlessItIsOne)
{
    // Pairs of the movement before and after the call. The two remittance kinds are kept, and a
    // return or other kind becomes tmRemessa, even a test return, which loses its test mark.
    const std::pair<TTipoMovimento, TTipoMovimento> casos[] = {{tmRemessa, tmRemessa},
                                                               {tmRemessaTeste, tmRemessaTeste},
                                                               {tmRetorno, tmRemessa},
                                                               {tmRetornoTeste, tmRemessa},
                                                               {tmOutro, tmRemessa}};
    for (const auto& [antes, depois] : casos) {
        // Bank 237 writes no remittance, so the changed TipoMovimento shows that the conversion
        // does not depend on a file being produced.
        TslCobranca c = cobranca("237");
        c.TipoMovimento = antes;
        TslLinhas l;
        c.GerarRemessa(l);
        EXPECT_EQ(c.TipoMovimento, depois) << antes;
    }
}

// The parameter is the bank code and the 15-character bank name that stands at positions 80 to 94
// of the header. Instantiated tests are named Bancos/RemessaItau, so the plain TEST cases called
// RemessaItau form a separate suite and need not share this fixture.
class RemessaItau : public ::testing::TestWithParam<std::pair<std::string, std::string>>
{
};

TEST_P(RemessaItau, HeaderDetailAndTrailerAtTheirPositions)
{
    const auto& [banco, nomeArquivo] = GetParam();
    TslCobranca c = cobranca(banco);
    const auto r = remessa(c);
    // ASSERT stops the test here, since the lines below index r[0] to r[2] and would read past the
    // end of a shorter vector.
    ASSERT_EQ(r.size(), 3u);
    for (const auto& linha : r)
        EXPECT_EQ(linha.size(), 400u);
    // Each entry is a position counted from 1, a length and the expected text. The entries join
    // without gaps: 1 plus 11 gives 12, 12 plus 15 gives 27, and so on to 395 plus 6, one past
    // column 400. When a field changes width, the positions after it must move too.
    conferir(r[0],
             {{1, 11, "01REMESSA01"},
              {12, 15, "COBRANCA       "},
              {27, 4, "0730"},
              {31, 2, "00"},
              {33, 5, "03511"},
              {38, 1, "0"},
              {39, 8, b(8)},
              {47, 30, "FRIGORIFICO VALE VERDE LTDA   "},
              {77, 3, banco},
              {80, 15, nomeArquivo},
              {95, 6, "200525"},
              {101, 294, b(294)},
              {395, 6, "000001"}},
             "header");
    // Amounts are in cents without a separator, so 1.234,56 fills 13 positions as "0000000123456".
    // An 11-digit CPF is zero-filled to the 14 positions at 221. The sacado's name has 30
    // positions followed by 10 blanks, and the district is cut to 12, where segment Q of CNAB 240
    // gives them 40 and 15.
    conferir(r[1],
             {{1, 1, "1"},
              {2, 2, "02"},
              {4, 14, "12345678000190"},
              {18, 4, "0730"},
              {22, 2, "00"},
              {24, 5, "03511"},
              {29, 1, "0"},
              {30, 8, b(8)},
              {38, 25, "NF-1234/1" + b(16)},
              {63, 8, "12345678"},
              {71, 13, z(13)},
              {84, 3, "109"},
              {87, 21, b(21)},
              {108, 1, "I"},
              {109, 2, "01"},
              {111, 10, "DOC-77    "},
              {121, 6, "150325"},
              {127, 13, "0000000123456"},
              {140, 3, banco},
              {143, 5, "00000"},
              {148, 2, "01"},
              {150, 1, "A"},
              {151, 6, "010325"},
              {157, 4, b(4)},
              {161, 13, "0000000000041"},
              {174, 6, "100325"},
              {180, 13, "0000000001234"},
              {193, 13, "0000000000007"},
              {206, 13, "0000000000500"},
              {219, 2, "01"},
              {221, 14, "00012345678909"},
              {235, 30, "JOSE DA SILVA CONCEICAO" + b(7)},
              {265, 10, b(10)},
              {275, 40, "RUA DAS FLORES 123 APTO 4" + b(15)},
              {315, 12, "CENTRO HISTO"},
              {327, 8, "01310100"},
              {335, 15, "SAO PAULO" + b(6)},
              {350, 2, "SP"},
              {352, 43, b(43)},
              {395, 6, "000002"}},
             "detalhe");
    // The trailer carries no totals: just its type, blanks and its own place in the numbering,
    // which here is 3.
    conferir(r[2], {{1, 1, "9"}, {2, 393, b(393)}, {395, 6, "000003"}}, "trailer");
}

// Banks 341 and 653 share this layout. The expected records differ just in the bank code and in
// the header's name, which is padded to 15 characters for 653.
INSTANTIATE_TEST_SUITE_P(Bancos, RemessaItau,
                         ::testing::Values(std::pair<std::string, std::string>{"341", "BANCO ITAU S.A."},
                                           std::pair<std::string, std::string>{"653", "BANCO INDUSVAL "}));

// Four titles give six records, because the header and the trailer are numbered too. The expected
// text is "00000" plus one digit, so this form of the check holds for up to nine records.
TEST(RemessaItau, RecordsAreNumberedInOrder)
{
    TslCobranca c = cobranca("341", 4);
    const auto r = remessa(c);
    ASSERT_EQ(r.size(), 6u);
    for (std::size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(campo(r[i], 395, 6), "00000" + std::to_string(i + 1));
}

TEST(RemessaItau, OccurrenceAndSpeciesCodes)
{
    // The codes belong to this layout and cannot be shared with the CNAB 240 of Caixa: 08 is a
    // change of control number here and the cancelling of a discount there, and cancelling a
    // protest is 18 here and 10 there.
    const std::pair<TTipoOcorrencia, const char*> ocorrencias[] = {
        {toRemessaRegistrar, "01"},          {toRemessaBaixar, "02"},
        {toRemessaConcederAbatimento, "04"}, {toRemessaCancelarAbatimento, "05"},
        {toRemessaAlterarVencimento, "06"},  {toRemessaAlterarNumeroControle, "08"},
        {toRemessaProtestar, "09"},          {toRemessaCancelarInstrucaoProtesto, "18"},
        {toRemessaDispensarJuros, "47"},
    };
    for (const auto& [o, codigo] : ocorrencias) {
        TslCobranca c = cobranca("341");
        c.Titulos[0].TipoOcorrencia = o;
        EXPECT_EQ(campo(remessa(c)[1], 109, 2), codigo) << o;
    }
    // Occurrences without a code in this layout are refused, and so is one that belongs to return
    // files. Writing a default code instead would send the bank an instruction nobody gave. A new
    // remittance occurrence needs a code in the layout or a place in this list.
    for (const TTipoOcorrencia o :
         {toRemessaDebitarEmConta, toRemessaConcederDesconto, toRemessaCancelarDesconto,
          toRemessaAlterarNomeEnderecoSacado, toRemessaOutrasOcorrencias, toRetornoLiquidado}) {
        TslCobranca c = cobranca("341");
        c.Titulos[0].TipoOcorrencia = o;
        TslLinhas l;
        EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
                  "Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: NF-1234/1")
            << o;
    }
    // Several species share a code, such as the two kinds of promissory note under 02, so a
    // species cannot be recovered from the code. Cheque, warrant and fatura fall to 99. The
    // function is called directly, which spares building a file for each one.
    const std::pair<TEspecieDocumento, const char*> especies[] = {{edDuplicataMercantil, "01"},
                                                                  {edDuplicataMercantialIndicacao, "01"},
                                                                  {edNotaPromissoria, "02"},
                                                                  {edNotaPromissoriaRural, "02"},
                                                                  {edNotaSeguro, "03"},
                                                                  {edMensalidadeEscolar, "04"},
                                                                  {edRecibo, "05"},
                                                                  {edContrato, "06"},
                                                                  {edCosseguros, "07"},
                                                                  {edDuplicataServico, "08"},
                                                                  {edDuplicataServicoIndicacao, "08"},
                                                                  {edLetraCambio, "09"},
                                                                  {edNotaDebito, "13"},
                                                                  {edCheque, "99"},
                                                                  {edWarrant, "99"},
                                                                  {edFatura, "99"}};
    for (const auto& [e, codigo] : especies)
        EXPECT_EQ(EspecieRemessaCnab400Itau(e), codigo) << e;
}

// The first title is valid and the second is not, so the refusal comes after good records could
// already have been made. The list must still be empty: a remittance is whole or absent.
TEST(RemessaItau, TitleOfAnotherBankStopsTheFile)
{
    TslCobranca c = cobranca("341", 2);
    c.Titulos[1].Cedente().ContaBancaria().Banco.setCodigo("104");
    TslLinhas l;
    EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }), "Titulo não pertence ao banco 341 - Banco Itaú S.A.");
    EXPECT_TRUE(l.Vazia());

    // Calling the bank class through ProcurarBanco skips the choice by the first title, which
    // would have sent this collection to 653. It shows that the 341 class checks the first title
    // as well, although 653 uses the same layout.
    TslCobranca d = cobranca("653");
    TslLinhas m;
    EXPECT_EQ(apoio::erro([&] { ProcurarBanco("341")->GerarRemessa(d, m); }),
              "Titulo não pertence ao banco 341 - Banco Itaú S.A.");
}

TEST(RemessaItau, FieldFormsCutFoldAndDropLeadingZeros)
{
    // Seven field forms are set on one title and read from one record. They need not be refused,
    // since nothing is lost but text past its width, unsupported characters and leading zeros.
    TslCobranca c = cobranca("341");
    TslTitulo& t = c.Titulos[0];
    t.Sacado.Nome = "Maria Aparecida dos Santos Oliveira Gonçalves";
    // Thirteen digits for eight positions: the five dropped from the left are all zeros, so
    // "56789012" is still the whole value. A nonzero digit among them would be refused.
    t.NossoNumero = "0000056789012";
    t.Sacado.Endereco().Cidade = "São Paulo?";
    // Outer blanks are trimmed before the text is placed, and "?" becomes a blank inside it,
    // giving "AB C" and 21 blanks of padding. Without the trim the text would start two positions
    // late.
    t.SeuNumero = "  ab?c  ";
    t.DataDesconto = 0;
    // The state is aligned to the right, giving " S", unlike the other text fields here, which are
    // aligned to the left.
    t.Sacado.Endereco().Estado = "S";
    // A short CEP is filled with zeros on the right, so "0131" becomes "01310000". The numeric
    // fields filled on the left would have made it "00000131", a different place.
    t.Sacado.Endereco().CEP = "0131";
    const auto r = remessa(c);
    EXPECT_EQ(campo(r[1], 235, 30), "MARIA APARECIDA DOS SANTOS OLI");
    EXPECT_EQ(campo(r[1], 63, 8), "56789012");
    EXPECT_EQ(campo(r[1], 335, 15), "SAO PAULO      ");
    EXPECT_EQ(campo(r[1], 38, 25), "AB C" + b(21));
    EXPECT_EQ(campo(r[1], 174, 6), "000000");
    EXPECT_EQ(campo(r[1], 350, 2), " S");
    EXPECT_EQ(campo(r[1], 327, 8), "01310000");
}

// Amounts are cents; half a cent rounds away from zero; what the field cannot carry is refused.
TEST(RemessaItau, AmountsInCents)
{
    // The first number has four decimal places: 12345600 is 1.234,56. Divided by 100 it gives
    // cents, so 12345650 is 123456.5 cents and rounds to 123457, while 12345649 stays at 123456.
    // The last row is the largest amount accepted, thirteen nines.
    const std::pair<std::int64_t, const char*> aceitos[] = {{12345600, "0000000123456"},
                                                            {12345650, "0000000123457"},
                                                            {12345649, "0000000123456"},
                                                            {0, "0000000000000"},
                                                            {999999999999900, "9999999999999"}};
    for (const auto& [escalado, texto] : aceitos) {
        TslCobranca c = cobranca("341");
        c.Titulos[0].ValorDocumento = Currency::DeEscalado(escalado);
        EXPECT_EQ(campo(remessa(c)[1], 127, 13), texto) << escalado;
    }
    TslCobranca c = cobranca("341");
    TslLinhas l;
    c.Titulos[0].ValorDocumento = Currency::DeCentavos(-1000);
    EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
              "O valor do documento do título (Nosso número: 12345678 / Seu número: NF-1234/1) é negativo "
              "(-10,00): "
              "o arquivo remessa do banco 341 não tem lugar para o sinal");
    c.Titulos[0].ValorDocumento = Currency::DeCentavos(10000000000000);
    EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
              "O valor do documento do título (Nosso número: 12345678 / Seu número: NF-1234/1), "
              "100.000.000.000,00, não "
              "cabe nas 13 posições do arquivo remessa do banco 341");
    // The document amount is made valid again, so the next refusal can come just from the
    // abatement. A single negative cent is enough to cause it.
    c.Titulos[0].ValorDocumento = Currency::DeCentavos(100);
    c.Titulos[0].ValorAbatimento = Currency::DeCentavos(-1);
    EXPECT_NE(apoio::erro([&] { c.GerarRemessa(l); }).find("valor do abatimento"), std::string::npos);
}

// A numeric field must be given digits: a formatted CPF or a letter would reach the bank as they are.
TEST(RemessaItau, NumericFieldsRefuseOtherCharacters)
{
    // Each row changes one field through a function pointer. A lambda converts to one when it
    // captures nothing, so the rows must not use variables of the test.
    struct Caso
    {
        void (*mudar)(TslTitulo&);
        const char* campo;
        const char* valor;
    };
    // A blank in the middle, as in "35 11", counts as a wrong character, although a wholly blank
    // value is treated as empty. Punctuation is not stripped either: the caller has to supply bare
    // digits.
    const Caso casos[] = {
        {[](TslTitulo& t) { t.Cedente().NumeroCPFCGC = "12.345.678/0001-90"; }, "CPF/CNPJ do beneficiário",
         "12.345.678/0001-90"},
        {[](TslTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "07A0"; }, "agência", "07A0"},
        {[](TslTitulo& t) { t.Cedente().ContaBancaria().NumeroConta = "35 11"; }, "conta", "35 11"},
        {[](TslTitulo& t) { t.NossoNumero = "1234567X"; }, "nosso número", "1234567X"},
        {[](TslTitulo& t) { t.Carteira = "I09"; }, "carteira", "I09"},
        {[](TslTitulo& t) { t.Sacado.NumeroCPFCGC = "123.456.789-09"; }, "CPF/CNPJ do sacado",
         "123.456.789-09"},
    };
    for (const Caso& k : casos) {
        // The second title is the bad one, so the refusal happens with a good title ahead of it,
        // and the list must come back empty all the same.
        TslCobranca c = cobranca("341", 2);
        k.mudar(c.Titulos[1]);
        TslLinhas l;
        EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
                  std::string("O campo ") + k.campo + " do título (Nosso número: " +
                      c.Titulos[1].NossoNumero + " / Seu número: NF-1234/1) contém \"" + k.valor +
                      "\": o arquivo remessa do banco 341 só aceita dígitos nele");
        EXPECT_TRUE(l.Vazia());
    }
    // Blank is zero.
    TslCobranca c = cobranca("341");
    // The carteira is not among the fields that must be filled, so a blank one goes out as zeros.
    // A blank agency, by contrast, is refused as not informed.
    c.Titulos[0].Carteira = " ";
    EXPECT_EQ(campo(remessa(c)[1], 84, 3), "000");
}

// A numeric value longer than its field is refused: the field would keep only its rightmost digits
// (a 12-digit nosso número once went out as its last 8). Leading zeros beyond the field are no loss.
TEST(GerarRemessa, NumericValuesLongerThanTheirFieldAreRefused)
{
    struct Caso
    {
        const char* banco;
        TLayoutArquivo layout;
        void (*mudar)(TslTitulo&);
        const char* campo;
        const char* valor;
        int posicoes;
    };
    // Each value has at least one digit too many, and its first digit is not zero, so cutting it
    // would change it. Widths depend on the layout: agency 10730 overflows the four positions of
    // 653, while the CNAB 240 of Caixa has five for the agency.
    const Caso casos[] = {
        {"341", laCNAB400, [](TslTitulo& t) { t.NossoNumero = "123456789012"; }, "nosso número",
         "123456789012", 8},
        {"653", laCNAB400, [](TslTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = "10730"; },
         "agência", "10730", 4},
        {"341", laCNAB400, [](TslTitulo& t) { t.Sacado.NumeroCPFCGC = "123456789012345"; },
         "CPF/CNPJ do sacado", "123456789012345", 14},
        {"104", laCNAB400, [](TslTitulo& t) { t.Carteira = "109"; }, "carteira", "109", 2},
        {"104", laCNAB400, [](TslTitulo& t) { t.Cedente().ContaBancaria().NumeroConta = "123456789012"; },
         "conta", "123456789012", 11},
        {"104", laCNAB240, [](TslTitulo& t) { t.NossoNumero = "140000000000123"; }, "nosso número",
         "140000000000123", 11},
        {"104", laCNAB240, [](TslTitulo& t) { t.SeuNumero = "123456789012"; }, "seu número", "123456789012",
         11},
        {"104", laCNAB240, [](TslTitulo& t) { t.Cedente().NumeroCPFCGC = "112345678000190"; },
         "CPF/CNPJ do beneficiário", "112345678000190", 14},
        {"104", laCNAB240, [](TslTitulo& t) { t.Cedente().CodigoCedente = "12345678901234567"; },
         "código do beneficiário", "12345678901234567", 16},
    };
    for (const Caso& k : casos) {
        TslCobranca c = cobranca(k.banco, 1, k.layout);
        // The carteira of Caixa's CNAB 400 has two positions. A fitting value goes in before the
        // row's change, so that the changed field is the one refused and the row that sets "109"
        // still has the last word.
        if (k.layout == laCNAB400 && std::string(k.banco) == "104") c.Titulos[0].Carteira = "01";
        k.mudar(c.Titulos[0]);
        TslLinhas l;
        EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
                  std::string("O campo ") + k.campo + " do título (Nosso número: " +
                      c.Titulos[0].NossoNumero + " / Seu número: " + c.Titulos[0].SeuNumero + ") contém \"" +
                      k.valor + "\", que não cabe nas " + std::to_string(k.posicoes) +
                      " posições do arquivo remessa do banco " + k.banco);
        EXPECT_TRUE(l.Vazia()) << k.campo;
    }

    // The file number: five digits in the CNAB 400 of Caixa, six and eight in its CNAB 240 headers.
    for (const auto& [layout, numero, posicoes] :
         std::vector<std::tuple<TLayoutArquivo, int, int>>{{laCNAB400, 100000, 5}, {laCNAB240, 1000000, 6}}) {
        // Each number is the first that needs one digit more than the narrowest field has: 100000
        // for five positions and 1000000 for six. In CNAB 240 the six of the file header set the
        // limit, even though the lot header has eight.
        TslCobranca c = cobranca("104", 1, layout);
        c.Titulos[0].Carteira = "01";
        c.NumeroArquivo = numero;
        TslLinhas l;
        EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
                  "O número do arquivo remessa (" + std::to_string(numero) + ") não cabe nas " +
                      std::to_string(posicoes) + " posições do arquivo do banco 104");
        // One less is the largest number that fits, 99999 or 999999, and it fills the field with
        // nines. The same collection is used again, so a refused attempt does not prevent a later
        // good one.
        c.NumeroArquivo = numero - 1;
        EXPECT_EQ(campo(remessa(c)[0], layout == laCNAB400 ? 390 : 158, posicoes),
                  std::to_string(numero - 1));
    }

    // What the field leaves out is zeros: the value is whole.
    TslCobranca c = cobranca("104", 1, laCNAB240);
    // Seventeen characters whose first six are zeros leave exactly the 11 digits of the field. In
    // the seu número two of the three leading zeros go and one stays, giving "01234567890".
    c.Titulos[0].NossoNumero = "00000012345678901";
    c.Titulos[0].SeuNumero = "0001234567890";
    const auto r = remessa(c);
    EXPECT_EQ(campo(r[2], 47, 11), "12345678901");
    EXPECT_EQ(campo(r[2], 63, 11), "01234567890");
}

// The three layouts, as the tables below name them.
struct Layout
{
    const char* banco;
    TLayoutArquivo layout;
};
// The order matters, since the tables refer to entries by index: 0 is the CNAB 400 of 341, 1 the
// CNAB 400 of Caixa and 2 its CNAB 240. A new layout belongs at the end.
constexpr Layout kLayouts[] = {{"341", laCNAB400}, {"104", laCNAB400}, {"104", laCNAB240}};

// A collection each layout accepts as it stands, so a test that changes one property knows that
// the refusal comes from that change. Caixa's CNAB 400 needs a two-digit carteira for this.
TslCobranca cobrancaDe(const Layout& l)
{
    TslCobranca c = cobranca(l.banco, 1, l.layout);
    if (l.layout == laCNAB400 && std::string(l.banco) == "104") c.Titulos[0].Carteira = "01";
    return c;
}

// A numeric field of every layout takes digits only: segment P once took "NF-1" as "0000000NF-1", and a
// CNPJ of letters and digits, which the law allows since July 2026, would go out cut or zeroed where a
// layout keeps the CNPJ in digits.
TEST(GerarRemessa, NumericFieldsOfEveryLayoutRefuseOtherCharacters)
{
    struct Caso
    {
        Layout layout;
        void (*mudar)(TslTitulo&);
        const char* campo;
        const char* valor;
    };
    // The seu número is tried in CNAB 240 because segment P has a numeric field for it; the CNAB
    // 400 records carry it as text, which is why "NF-1234/1" passes there. The CNPJ of letters has
    // the right length of 14, so nothing but its characters can cause the refusal.
    const Caso casos[] = {
        {kLayouts[2], [](TslTitulo& t) { t.SeuNumero = "NF-1"; }, "seu número", "NF-1"},
        {kLayouts[0], [](TslTitulo& t) { t.Sacado.NumeroCPFCGC = "12ABC34501DE35"; }, "CPF/CNPJ do sacado",
         "12ABC34501DE35"},
        {kLayouts[1], [](TslTitulo& t) { t.Sacado.NumeroCPFCGC = "12ABC34501DE35"; }, "CPF/CNPJ do sacado",
         "12ABC34501DE35"},
        {kLayouts[2], [](TslTitulo& t) { t.Sacado.NumeroCPFCGC = "12ABC34501DE35"; }, "CPF/CNPJ do sacado",
         "12ABC34501DE35"},
        {kLayouts[0], [](TslTitulo& t) { t.Cedente().NumeroCPFCGC = "12ABC34501DE35"; },
         "CPF/CNPJ do beneficiário", "12ABC34501DE35"},
        {kLayouts[2], [](TslTitulo& t) { t.Cedente().NumeroCPFCGC = "12ABC34501DE35"; },
         "CPF/CNPJ do beneficiário", "12ABC34501DE35"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.layout.banco) + " " + k.campo);
        TslCobranca c = cobrancaDe(k.layout);
        k.mudar(c.Titulos[0]);
        TslLinhas l;
        // The seu número in the message is read from the title because it differs by case:
        // "NF-1234/1" in CNAB 400, "1234001" in CNAB 240, and "NF-1" where the row changes it.
        EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
                  std::string("O campo ") + k.campo + " do título (Nosso número: 12345678 / Seu número: " +
                      c.Titulos[0].SeuNumero.str() + ") contém \"" + k.valor +
                      "\": o arquivo remessa do banco " + k.layout.banco + " só aceita dígitos nele");
        EXPECT_TRUE(l.Vazia());
    }
}

// A field the bank requires is not written as zeros or blanks when it is empty.
TEST(GerarRemessa, RequiredFieldsLeftEmptyAreRefusedByName)
{
    struct Caso
    {
        void (*mudar)(TslTitulo&);
        const char* campo;
    };
    // Empty covers an empty string, one of blanks only, and a date of 0. The message has to say
    // the field was not informed, which is a different refusal from a value with wrong characters.
    const Caso casos[] = {
        {[](TslTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = " "; }, "agência"},
        {[](TslTitulo& t) { t.Cedente().ContaBancaria().NumeroConta = ""; }, "conta"},
        {[](TslTitulo& t) { t.Sacado.NumeroCPFCGC = ""; }, "CPF/CNPJ do sacado"},
        {[](TslTitulo& t) { t.Sacado.Nome = "  "; }, "nome do sacado"},
        {[](TslTitulo& t) { t.DataVencimento = 0; }, "data de vencimento"},
        {[](TslTitulo& t) { t.DataDocumento = 0; }, "data do documento"},
        {[](TslTitulo& t) { t.Sacado.Endereco().CEP = " "; }, "CEP do sacado"},
        {[](TslTitulo& t) { t.NossoNumero = ""; }, "nosso número"},
        {[](TslTitulo& t) {
             // A reissue by the bank does not lift the requirement. The bank's first issue,
             // ebBancoEmite, does so in CNAB 240, as the next test shows.
             t.NossoNumero = " ";
             t.EmissaoBoleto = ebBancoReemite;
         },
         "nosso número"},
    };
    // Nine cases in three layouts make 27 combinations. SCOPED_TRACE puts the bank and the field
    // in a failure report; the two layouts of 104 share the same label.
    for (const Layout& layout : kLayouts) {
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(layout.banco) + " " + k.campo);
            TslCobranca c = cobrancaDe(layout);
            k.mudar(c.Titulos[0]);
            TslLinhas l;
            EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
                      std::string("O campo ") + k.campo + " do título (Nosso número: " +
                          c.Titulos[0].NossoNumero.str() + " / Seu número: " + c.Titulos[0].SeuNumero.str() +
                          ") não foi informado: o arquivo remessa do banco " + layout.banco +
                          " não o aceita vazio");
            EXPECT_TRUE(l.Vazia());
        }
    }
}

// A CNAB 240 title whose slip the bank issues may leave the nosso número to the bank: its field goes
// out as zeros.
TEST(GerarRemessa, TheBankNumbersTheTitlesItIssues)
{
    // Two titles place the records so: file header, lot header, P and Q of the first title at 2
    // and 3, P of the second at 4. The first title keeps its own number, which shows that the
    // exemption applies per title and not to the whole file.
    TslCobranca c = cobranca("104", 2, laCNAB240);
    c.Titulos[1].EmissaoBoleto = ebBancoEmite;
    c.Titulos[1].NossoNumero = "";
    const auto r = remessa(c);
    EXPECT_EQ(campo(r[4], 14, 1), "P");
    EXPECT_EQ(campo(r[4], 47, 11), z(11));
    EXPECT_EQ(campo(r[4], 61, 2), "11");
    EXPECT_EQ(campo(r[2], 47, 11), "00012345678");
}

// A two-digit year reads back from 1970 to 2069: 31/12/1899 written as "311299" would read as 2099.
TEST(GerarRemessa, DatesWhoseTwoDigitYearReadsInAnotherCenturyAreRefused)
{
    // Only the CNAB 400 layouts appear here, because they write years with two digits. The dates
    // are 31/12/1899 and the days just outside each end of the range, 31/12/1969 and 01/01/2070.
    // None of them is 0, so they are refused for their year and not as empty.
    for (const Layout& layout : {kLayouts[0], kLayouts[1]}) {
        for (const TDateTime data :
             {EncodeDate(1899, 12, 31), EncodeDate(1969, 12, 31), EncodeDate(2070, 1, 1)}) {
            TslCobranca c = cobrancaDe(layout);
            c.Titulos[0].DataDocumento = data;
            TslLinhas l;
            EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
                      "O campo data do documento do título (Nosso número: 12345678 / Seu número: NF-1234/1) "
                      "contém " +
                          FormatarData(data) + ", que o ano de dois dígitos do arquivo remessa do banco " +
                          layout.banco + " leria em outro século: ele vai de 1970 a 2069");
        }
        TslCobranca c = cobrancaDe(layout);
        // Both ends of the range are accepted, 01/01/1970 going out as "010170". The discount date
        // matters for 341, which writes it; the CNAB 400 of Caixa puts zeros in those positions.
        c.Titulos[0].DataDesconto = EncodeDate(2069, 12, 31);
        c.Titulos[0].DataDocumento = EncodeDate(1970, 1, 1);
        EXPECT_EQ(campo(remessa(c)[1], 151, 6), "010170");
        // The file date obeys the same range as the dates of a title. The title dates set just
        // above are valid, so the file date is the one refused.
        c.DataArquivo = EncodeDate(2070, 5, 1);
        TslLinhas l;
        EXPECT_TRUE(apoio::erro([&] { c.GerarRemessa(l); }).starts_with("O campo data do arquivo"));
    }
    // Four digits hold any year.
    TslCobranca c = cobrancaDe(kLayouts[2]);
    // Segment P writes ddmmyyyy, so the date refused above goes out as "31121899".
    c.Titulos[0].DataDocumento = EncodeDate(1899, 12, 31);
    EXPECT_EQ(campo(remessa(c)[2], 110, 8), "31121899");
}

TEST(RemessaItau, OutsideRemittanceAgreesOnTheFraming)
{
    // Compares the generated remittance with one kept in the test data. It looks only at positions
    // whose content does not depend on the company or the titles: record types, fixed words, bank
    // code and sequence numbers.
    const auto outra = apoio::conteudo(apoio::dadoCnab("remessa-itau-cnab400.rem"));
    std::vector<std::string> linhas;
    // Splits at the line feed. A carriage return stays at the end of the string, past the 400
    // columns compared. A final line feed sets i to the size and ends the loop, so no empty last
    // record appears; without one, npos makes substr take the rest.
    for (std::size_t i = 0; i < outra.size();) {
        const std::size_t f = outra.find('\n', i);
        linhas.push_back(outra.substr(i, f - i));
        i = f == std::string::npos ? outra.size() : f + 1;
    }
    TslCobranca c = cobranca("341", 2);
    const auto r = remessa(c);
    // Both files must hold two titles, or four records, because the lines below compare the
    // header, the first detail and the last record of each.
    ASSERT_EQ(linhas.size(), r.size());
    for (const auto& [pos, len] : std::vector<std::pair<int, int>>{{1, 26}, {77, 3}, {395, 6}})
        EXPECT_EQ(campo(r[0], pos, len), campo(linhas[0], pos, len)) << pos;
    for (const auto& [pos, len] : std::vector<std::pair<int, int>>{{1, 1}, {108, 1}, {140, 3}, {395, 6}})
        EXPECT_EQ(campo(r[1], pos, len), campo(linhas[1], pos, len)) << pos;
    EXPECT_EQ(campo(r.back(), 1, 1), campo(linhas.back(), 1, 1));
}

TEST(RemessaCaixa240, RecordsAtTheirPositions)
{
    TslCobranca c = cobranca("104", 1, laCNAB240);
    const auto r = remessa(c);
    // One title gives six records: file header, lot header, segments P and Q, lot trailer and file
    // trailer. The tests below rely on this order when they index r[2] for P and r[3] for Q.
    ASSERT_EQ(r.size(), 6u);
    for (const auto& linha : r)
        EXPECT_EQ(linha.size(), 240u);
    const std::string nome = "FRIGORIFICO VALE VERDE LTDA   ";
    // The lot field at position 4 tells the levels apart: "0000" here, "0001" inside the lot and
    // "9999" in the file trailer. The file date and time come from DataArquivo as "20052025" and
    // "143015", and the year has four digits, unlike in CNAB 400.
    conferir(r[0],
             {{1, 3, "104"},
              {4, 4, "0000"},
              {8, 1, "0"},
              {9, 9, b(9)},
              {18, 1, "2"},
              {19, 14, "12345678000190"},
              {33, 16, "0000000000123456"},
              {49, 4, b(4)},
              {53, 5, "00730"},
              {58, 1, "4"},
              {59, 12, "000000003511"},
              {71, 1, "0"},
              {72, 1, "4"},
              {73, 30, nome},
              {103, 30, "CAIXA ECONOMICA FEDERAL" + b(7)},
              {133, 10, b(10)},
              {143, 1, "1"},
              {144, 8, "20052025"},
              {152, 6, "143015"},
              {158, 6, "000017"},
              {164, 3, "030"},
              {167, 5, "00000"},
              {172, 20, b(20)},
              {192, 20, b(20)},
              {212, 29, b(29)}},
             "header de arquivo");
    // The CNPJ has 15 positions here and 14 in the file header, so the fields after it stand one
    // column further right, the agency at 54 instead of 53. The two headers cannot share a table
    // of positions.
    conferir(r[1],
             {{1, 3, "104"},
              {4, 4, "0001"},
              {8, 1, "1"},
              {9, 1, "R"},
              {10, 2, "01"},
              {12, 2, "00"},
              {14, 3, "020"},
              {17, 1, " "},
              {18, 1, "2"},
              {19, 15, "012345678000190"},
              {34, 16, "0000000000123456"},
              {50, 4, b(4)},
              {54, 5, "00730"},
              {59, 1, "4"},
              {60, 12, "000000003511"},
              {72, 1, "0"},
              {73, 1, "4"},
              {74, 30, nome},
              {104, 80, b(80)},
              {184, 8, "00000017"},
              {192, 8, "20052025"},
              {200, 41, b(41)}},
             "header de lote");
    // The seu número appears twice: zero-filled in the 11 numeric positions at 63, and as text in
    // the 25 at 196. Interest starts on 16/03/2025, the day after the due date. The "3" with "00"
    // at 221 and the "2" with "000" at 224 mean no protest term and no write-off term.
    conferir(r[2],
             {{1, 3, "104"},
              {4, 4, "0001"},
              {8, 1, "3"},
              {9, 5, "00001"},
              {14, 1, "P"},
              {15, 1, " "},
              {16, 2, "01"},
              {18, 5, "00730"},
              {23, 1, "4"},
              {24, 12, "000000003511"},
              {36, 1, "0"},
              {37, 1, "4"},
              {38, 9, b(9)},
              {47, 11, "00012345678"},
              {58, 3, "111"},
              {61, 2, "22"},
              {63, 11, "00001234001"},
              {74, 4, b(4)},
              {78, 8, "15032025"},
              {86, 15, "000000000123456"},
              {101, 5, "00000"},
              {106, 1, " "},
              {107, 2, "02"},
              {109, 1, "A"},
              {110, 8, "01032025"},
              {118, 1, "1"},
              {119, 8, "16032025"},
              {127, 15, "000000000000041"},
              {142, 1, "1"},
              {143, 8, "10032025"},
              {151, 15, "000000000001234"},
              {166, 15, "000000000000007"},
              {181, 15, "000000000000500"},
              {196, 25, "1234001" + b(18)},
              {221, 1, "3"},
              {222, 2, "00"},
              {224, 1, "2"},
              {225, 3, "000"},
              {228, 2, "09"},
              {230, 11, b(11)}},
             "segmento P");
    // Segment Q describes the sacado of the P before it. It repeats the occurrence code at
    // position 16 and takes the next number in the lot, so the two must be written together and in
    // this order.
    conferir(r[3],
             {{1, 3, "104"},
              {4, 4, "0001"},
              {8, 1, "3"},
              {9, 5, "00002"},
              {14, 1, "Q"},
              {15, 1, " "},
              {16, 2, "01"},
              {18, 1, "1"},
              {19, 15, "000012345678909"},
              {34, 40, "JOSE DA SILVA CONCEICAO" + b(17)},
              {74, 40, "RUA DAS FLORES 123 APTO 4" + b(15)},
              {114, 15, "CENTRO HISTORIC"},
              {129, 8, "01310100"},
              {137, 15, "SAO PAULO" + b(6)},
              {152, 2, "SP"},
              {154, 1, "0"},
              {155, 15, z(15)},
              {170, 71, b(71)}},
             "segmento Q");
    // The count of 4 covers the lot header, P, Q and this trailer. The totals after it stay at
    // zero even though the title has an amount.
    conferir(r[4],
             {{1, 3, "104"},
              {4, 4, "0001"},
              {8, 1, "5"},
              {9, 9, b(9)},
              {18, 6, "000004"},
              {24, 6, z(6)},
              {30, 17, z(17)},
              {47, 23, b(23)},
              {70, 6, z(6)},
              {76, 17, z(17)},
              {93, 148, b(148)}},
             "trailer de lote");
    // The file trailer counts one lot and six records, including both file-level records, so its
    // count is the lot's 4 plus 2.
    conferir(r[5],
             {{1, 3, "104"},
              {4, 4, "9999"},
              {8, 1, "9"},
              {9, 9, b(9)},
              {18, 6, "000001"},
              {24, 6, "000006"},
              {30, 211, b(211)}},
             "trailer de arquivo");
}

TEST(RemessaCaixa240, CountsOfThreeTitles)
{
    TslCobranca c = cobranca("104", 3, laCNAB240);
    const auto r = remessa(c);
    ASSERT_EQ(r.size(), 10u);
    // Records 2 to 7 are the segments, numbered from 1 within the lot: index 2 is "00001" and
    // index 7 is "00006". Even indexes hold P and odd ones Q, because two records come before the
    // first title and each title adds two.
    for (std::size_t i = 2; i < 8; ++i) {
        EXPECT_EQ(campo(r[i], 9, 5), "0000" + std::to_string(i - 1));
        EXPECT_EQ(campo(r[i], 14, 1), i % 2 == 0 ? "P" : "Q");
    }
    // Three titles make six segments. The two lot records bring the lot count to 8, and the two
    // file records bring the file count to 10.
    EXPECT_EQ(campo(r[8], 18, 6), "000008");
    EXPECT_EQ(campo(r[9], 24, 6), "000010");
}

TEST(RemessaCaixa240, TestRemittanceIsMarkedInTheHeader)
{
    TslCobranca c = cobranca("104", 1, laCNAB240);
    c.TipoMovimento = tmRemessaTeste;
    EXPECT_EQ(campo(remessa(c)[0], 192, 20), "REMESSA-TESTE" + b(7));
    // A test return turns into a plain remittance when the file is generated, so the mark
    // disappears and the field goes back to blanks. The mark follows tmRemessaTeste and not the
    // word test in the kind.
    c.TipoMovimento = tmRetornoTeste;
    EXPECT_EQ(campo(remessa(c)[0], 192, 20), b(20));
}

TEST(RemessaCaixa240, InterestAndDiscountCodesFollowTheirAmounts)
{
    TslCobranca c = cobranca("104", 1, laCNAB240);
    TslTitulo& t = c.Titulos[0];
    // No interest is code 4 and no discount is code 0, both with zero date and amount, although
    // the title still has its two dates. A negative discount counts as none here, while a negative
    // interest is refused.
    t.ValorMoraJuros = Currency();
    t.ValorDesconto = Currency::DeCentavos(-5);
    conferir(
        remessa(c)[2],
        {{118, 1, "4"}, {119, 8, z(8)}, {127, 15, z(15)}, {142, 1, "0"}, {143, 8, z(8)}, {151, 15, z(15)}},
        "sem juros nem desconto");
    // One cent is enough for code 1. The code follows the amount alone: with no date it stays 1
    // and the date goes out as zeros.
    t.ValorMoraJuros = Currency::DeCentavos(1);
    t.DataMoraJuros = 0;
    conferir(remessa(c)[2], {{118, 1, "1"}, {119, 8, z(8)}, {127, 15, "000000000000001"}}, "juros sem data");
}

// A negative interest is refused as 341 and 653 refuse it, and never goes out as "no interest".
TEST(RemessaCaixa240, ANegativeInterestIsRefused)
{
    TslCobranca c = cobranca("104", 1, laCNAB240);
    c.Titulos[0].ValorMoraJuros = Currency::DeCentavos(-150);
    TslLinhas l;
    EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
              "O valor de mora e juros do título (Nosso número: " + c.Titulos[0].NossoNumero.str() +
                  " / Seu número: " + c.Titulos[0].SeuNumero.str() +
                  ") é negativo (-1,50): o arquivo remessa do banco 104 não tem lugar para o sinal");
    // For the two banks of the CNAB 400 layout the test looks just for the name of the amount,
    // since the full wording is compared above for 104.
    for (const char* banco : {"341", "653"}) {
        TslCobranca o = cobranca(banco);
        o.Titulos[0].ValorMoraJuros = Currency::DeCentavos(-150);
        EXPECT_NE(apoio::erro([&] { o.GerarRemessa(l); }).find("mora e juros"), std::string::npos) << banco;
    }
}

// The protest term has two digits and the write-off term three: a term that does not fit is refused
// rather than cut (120 days once went out as 20).
TEST(RemessaCaixa240, ProtestAndWriteOffTerms)
{
    // The terms are in days after the due date. The text holds positions 221 to 227: a protest
    // code with two digits, then a write-off code with three, so terms of 30 and 120 give "130"
    // and "1120".
    struct Caso
    {
        int protesto, baixa;
        const char* campos;
    };
    // The rows cover an ordinary pair, both upper limits, one day, zero and dates before the due
    // date. Zero and negative terms mean no term and give "300" and "2000". The split literals are
    // joined into seven characters.
    const Caso aceitos[] = {
        {30, 120,
         "130"
         "1120"},
        {99, 999,
         "199"
         "1999"},
        {1, 1,
         "101"
         "1001"},
        {0, 0,
         "300"
         "2000"},
        {-5, -1,
         "300"
         "2000"},
    };
    for (const Caso& k : aceitos) {
        TslCobranca c = cobranca("104", 1, laCNAB240);
        TslTitulo& t = c.Titulos[0];
        // Adding an integer to a TDateTime adds days, so the term the code works out again is
        // exactly the number in the row.
        t.DataProtesto = t.DataVencimento + k.protesto;
        t.DataBaixa = t.DataVencimento + k.baixa;
        EXPECT_EQ(campo(remessa(c)[2], 221, 7), k.campos) << k.protesto << " " << k.baixa;
    }
    TslCobranca c = cobranca("104", 1, laCNAB240);
    TslTitulo& t = c.Titulos[0];
    TslLinhas l;
    t.DataProtesto = t.DataVencimento + 120;
    EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
              "O prazo de protesto de 120 dias do título (Nosso número: 12345678 / Seu número: 1234001) "
              "não cabe no "
              "arquivo remessa do banco 104, que aceita até 99 dias");
    // One hundred days is the first protest term past the limit of 99, so the limit is checked at
    // its edge as well as at 120.
    t.DataProtesto = t.DataVencimento + 100;
    EXPECT_NE(apoio::erro([&] { c.GerarRemessa(l); }).find("de 100 dias"), std::string::npos);
    // The protest date is cleared so that the write-off can be the one refused. Its 1000 days is
    // the first term with four digits.
    t.DataProtesto = 0;
    t.DataBaixa = t.DataVencimento + 1000;
    EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
              "O prazo de baixa de 1000 dias do título (Nosso número: 12345678 / Seu número: 1234001) não "
              "cabe no "
              "arquivo remessa do banco 104, que aceita até 999 dias");
    EXPECT_TRUE(l.Vazia());
}

TEST(RemessaCaixa240, OccurrenceIssueAndSpeciesCodes)
{
    // A change of the sacado's name or address and the waiving of interest share code 31. The
    // change of control number, which 341 writes as 08, has no code here and is refused further
    // down.
    const std::pair<TTipoOcorrencia, const char*> ocorrencias[] = {
        {toRemessaRegistrar, "01"},
        {toRemessaBaixar, "02"},
        {toRemessaConcederAbatimento, "04"},
        {toRemessaCancelarAbatimento, "05"},
        {toRemessaAlterarVencimento, "06"},
        {toRemessaConcederDesconto, "07"},
        {toRemessaCancelarDesconto, "08"},
        {toRemessaProtestar, "09"},
        {toRemessaCancelarInstrucaoProtesto, "10"},
        {toRemessaDispensarJuros, "31"},
        {toRemessaAlterarNomeEnderecoSacado, "31"}};
    for (const auto& [o, codigo] : ocorrencias) {
        TslCobranca c = cobranca("104", 1, laCNAB240);
        c.Titulos[0].TipoOcorrencia = o;
        const auto r = remessa(c);
        // P and Q of a title must show the same occurrence, otherwise the bank would read two
        // different instructions for one title.
        EXPECT_EQ(campo(r[2], 16, 2), codigo) << o;
        EXPECT_EQ(campo(r[3], 16, 2), codigo) << o;
    }
    for (const TTipoOcorrencia o :
         {toRemessaDebitarEmConta, toRemessaAlterarNumeroControle, toRetornoBaixado}) {
        TslCobranca c = cobranca("104", 1, laCNAB240);
        c.Titulos[0].TipoOcorrencia = o;
        TslLinhas l;
        EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
                  "Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: 1234001");
    }
    // Two codes of one digit stand side by side here, who issues the slip and who delivers it, and
    // both follow from EmissaoBoleto alone.
    const std::pair<TEmissaoBoleto, const char*> emissoes[] = {
        {ebBancoEmite, "11"}, {ebClienteEmite, "22"}, {ebBancoReemite, "41"}, {ebBancoNaoReemite, "52"}};
    for (const auto& [e, codigo] : emissoes) {
        TslCobranca c = cobranca("104", 1, laCNAB240);
        c.Titulos[0].EmissaoBoleto = e;
        EXPECT_EQ(campo(remessa(c)[2], 61, 2), codigo) << e;
    }
    const std::pair<TTipoInscricao, const char*> sacados[] = {
        {tiPessoaFisica, "1"}, {tiPessoaJuridica, "2"}, {tiOutro, "9"}};
    for (const auto& [i, codigo] : sacados) {
        TslCobranca c = cobranca("104", 1, laCNAB240);
        c.Titulos[0].Sacado.TipoInscricao = i;
        c.Titulos[0].Cedente().TipoInscricao = i;
        const auto r = remessa(c);
        EXPECT_EQ(campo(r[3], 18, 1), codigo) << i;
        // An inscription of another kind is 9 for the sacado in segment Q and 3 for the
        // beneficiary in the file header, so the two sides need separate conversions.
        EXPECT_EQ(campo(r[0], 18, 1), i == tiOutro ? "3" : codigo) << i;
    }
    // This numbering has nothing to do with that of 341, where 02 is a promissory note and here it
    // is the duplicata mercantil. A species without its own code, such as edAluguel, becomes 99.
    const std::pair<TEspecieDocumento, const char*> especies[] = {{edCheque, "01"},
                                                                  {edDuplicataMercantil, "02"},
                                                                  {edDuplicataMercantialIndicacao, "03"},
                                                                  {edDuplicataServico, "04"},
                                                                  {edDuplicataServicoIndicacao, "05"},
                                                                  {edDuplicataRural, "06"},
                                                                  {edLetraCambio, "07"},
                                                                  {edNotaCreditoComercial, "08"},
                                                                  {edNotaCreditoExportacao, "09"},
                                                                  {edNotaCreditoIndustrial, "10"},
                                                                  {edNotaCreditoRural, "11"},
                                                                  {edNotaPromissoria, "12"},
                                                                  {edNotaPromissoriaRural, "13"},
                                                                  {edTriplicataMercantil, "14"},
                                                                  {edTriplicataServico, "15"},
                                                                  {edNotaSeguro, "16"},
                                                                  {edRecibo, "17"},
                                                                  {edFatura, "18"},
                                                                  {edNotaDebito, "19"},
                                                                  {edApoliceSeguro, "20"},
                                                                  {edMensalidadeEscolar, "21"},
                                                                  {edParcelaConsorcio, "22"},
                                                                  {edAluguel, "99"},
                                                                  {edWarrant, "99"}};
    for (const auto& [e, codigo] : especies)
        EXPECT_EQ(EspecieRemessaCnab240Caixa(e), codigo) << e;
}

TEST(RemessaCaixa240, EveryTitleMustBeOfCaixa)
{
    // The index picks which title belongs to 341. When it is the first, the whole collection goes
    // to 341, which refuses the second title for being of 104. When it is the second, Caixa gets
    // the collection and names the foreign title by its nosso número.
    for (const int outro : {0, 1}) {
        TslCobranca c = cobranca("104", 2, laCNAB240);
        c.Titulos[outro].Cedente().ContaBancaria().Banco.setCodigo("341");
        c.Titulos[outro].NossoNumero = "777";
        TslLinhas l;
        EXPECT_EQ(apoio::erro([&] { c.GerarRemessa(l); }),
                  outro == 0
                      ? "Titulo não pertence ao banco 341 - Banco Itaú S.A."
                      : "O título (Nosso Número: 777) não pertence ao banco 104 (Caixa Econ. Federal)");
    }
    TslCobranca c = cobranca("104", 1, laCNAB240);
    c.Titulos[0].Cedente().ContaBancaria().Banco.setCodigo("341");
    c.Titulos[0].NossoNumero = "777";
    TslLinhas l;
    // Called directly, the Caixa class receives a collection whose first title is foreign, which
    // the choice by the first title would never give it, and refuses it with the same message.
    EXPECT_EQ(apoio::erro([&] { ProcurarBanco("104")->GerarRemessa(c, l); }),
              "O título (Nosso Número: 777) não pertence ao banco 104 (Caixa Econ. Federal)");
    TslCobranca vazia;
    vazia.LayoutArquivo = laCNAB240;
    EXPECT_EQ(apoio::erro([&] { ProcurarBanco("104")->GerarRemessa(vazia, l); }),
              "Não há títulos para gerar remessa");
}

TEST(RemessaCaixa240, AccountAndAgencyDigitsMustBeDigits)
{
    TslCobranca c = cobranca("104", 1, laCNAB240);
    c.Titulos[0].Cedente().ContaBancaria().DigitoConta = "X";
    TslLinhas l;
    EXPECT_NE(apoio::erro([&] { c.GerarRemessa(l); }).find("O campo dígito da conta"), std::string::npos);
    // The digit is valid again before the next change, so the second refusal can come from the
    // beneficiary's code, where the hyphen is the wrong character.
    c.Titulos[0].Cedente().ContaBancaria().DigitoConta = "0";
    c.Titulos[0].Cedente().CodigoCedente = "12345-6";
    EXPECT_NE(apoio::erro([&] { c.GerarRemessa(l); }).find("O campo código do beneficiário"),
              std::string::npos);
}

TEST(RemessaCaixa400, RecordsAtTheirPositions)
{
    TslCobranca c = cobranca("104", 1, laCNAB400);
    TslTitulo& t = c.Titulos[0];
    t.Carteira = "01";
    // The instructions share one field of 30 positions: accents are folded, the texts stand two
    // blanks apart and the whole is cut. The first takes 24 characters and the gap 2, which leaves
    // room for "MULT".
    t.Boleto().Instrucoes = {"Não receber após 30 dias", "Multa de 2%"};
    const auto r = remessa(c);
    ASSERT_EQ(r.size(), 3u);
    const std::string nome = "FRIGORIFICO VALE VERDE LTDA   ";
    // The account has 11 positions here against 5 in the layout of 341, and the file number stands
    // at 390, where 341 leaves blanks.
    conferir(r[0],
             {{1, 11, "01REMESSA01"},
              {12, 15, "COBRANCA" + b(7)},
              {27, 4, "0730"},
              {31, 11, "00000003511"},
              {42, 1, "0"},
              {43, 4, b(4)},
              {47, 30, nome},
              {77, 3, "104"},
              {80, 15, "C ECON FEDERAL "},
              {95, 6, "200525"},
              {101, 289, b(289)},
              {390, 5, "00017"},
              {395, 6, "000001"}},
             "header");
    // The 58 zeros at 161 cover the interest, the discount with its date and two more amounts,
    // which 341 fills from a title built the same way. The seu número goes out twice, at 38 with
    // 25 positions and at 111 with 10.
    conferir(r[1],
             {{1, 1, "1"},
              {2, 2, "02"},
              {4, 14, "12345678000190"},
              {18, 4, "0730"},
              {22, 11, "00000003511"},
              {33, 1, "0"},
              {34, 2, b(2)},
              {36, 2, "00"},
              {38, 25, "NF-1234/1" + b(16)},
              {63, 10, "0012345678"},
              {73, 1, "9"},
              {74, 3, b(3)},
              {77, 30, "NAO RECEBER APOS 30 DIAS  MULT"},
              {107, 2, "01"},
              {109, 2, "01"},
              {111, 10, "NF-1234/1 "},
              {121, 6, "150325"},
              {127, 13, "0000000123456"},
              {140, 3, "104"},
              {143, 5, z(5)},
              {148, 2, "09"},
              {150, 1, "N"},
              {151, 6, "010325"},
              {157, 4, b(4)},
              {161, 58, z(58)},
              {219, 2, "01"},
              {221, 14, "00012345678909"},
              {235, 40, "JOSE DA SILVA CONCEICAO" + b(17)},
              {275, 40, "RUA DAS FLORES 123 APTO 4" + b(15)},
              {315, 12, "CENTRO HISTO"},
              {327, 8, "01310100"},
              {335, 15, "SAO PAULO" + b(6)},
              {350, 2, "SP"},
              {352, 16, z(16)},
              {368, 22, b(22)},
              {390, 5, "00001"},
              {395, 6, "000002"}},
             "detalhe");
    conferir(r[2], {{1, 1, "9"}, {2, 393, b(393)}, {395, 6, "000003"}}, "trailer");
}

// Every title goes as a registration of species 09 without acceptance, interest or discount.
TEST(RemessaCaixa400, WritesAPlainRegistrationWhateverTheTitleHolds)
{
    TslCobranca c = cobranca("104", 1, laCNAB400);
    TslTitulo& t = c.Titulos[0];
    t.Carteira = "01";
    // The three values chosen would show if they were used: a write-off is 02 and a cheque 99 in
    // the layout of 341. A caller who needs another instruction, species or acceptance in a Caixa
    // file has to use the CNAB 240 layout.
    t.TipoOcorrencia = toRemessaBaixar;
    t.EspecieDocumento = edCheque;
    t.AceiteDocumento = adSim;
    const auto r = remessa(c);
    conferir(r[1], {{109, 2, "01"}, {148, 2, "09"}, {150, 1, "N"}, {161, 58, z(58)}}, "detalhe");

    c.Titulos[0].Cedente().ContaBancaria().Banco.setCodigo("341");
    TslLinhas l;
    // The CNAB 400 wording does not name the title, unlike the CNAB 240 message of the same bank,
    // so callers cannot match one text for both layouts.
    EXPECT_EQ(apoio::erro([&] { ProcurarBanco("104")->GerarRemessa(c, l); }),
              "Titulo não pertence ao banco 104 - Caixa Econ. Federal");
}

TEST(GerarRemessa, WritesTheFileWithCrLfAfterEveryRecord)
{
    apoio::PastaTemporaria pasta;
    TslCobranca c = cobranca("341", 2);
    c.NomeArquivo = pasta / "CB200501.REM";
    {
        // The inner block closes the old file before the remittance is written over it. The
        // comparison with the list further down would fail if the new records were appended or any
        // of the old text remained.
        std::ofstream antigo(c.NomeArquivo);
        antigo << "arquivo antigo, mais longo que a remessa nova? não: substituído por inteiro";
    }
    ASSERT_TRUE(c.GerarRemessa());
    const std::string texto = apoio::conteudo(c.NomeArquivo);
    TslLinhas l;
    c.GerarRemessa(l);
    // The version that writes to disk and the one that fills a list must give the same bytes,
    // which lets the other tests check records in memory.
    EXPECT_EQ(texto, l.Texto());
    // Four records of 400 characters, each followed by two for CR and LF. The last record has them
    // too, so the size is an exact multiple of 402.
    EXPECT_EQ(texto.size(), 4u * 402);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(texto.substr(i * 402 + 400, 2), "\r\n");
    for (const char ch : texto)
        EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
    // The folder holds the remittance and nothing else, so writing leaves no auxiliary file beside
    // it.
    EXPECT_EQ(pasta.arquivos(), std::vector<std::string>{"CB200501.REM"});
}

TEST(GerarRemessa, FailureWritesNoFile)
{
    apoio::PastaTemporaria pasta;
    TslCobranca c = cobranca("341", 2);
    // The error comes from the second title, after the header and the first detail could have been
    // written. The folder is checked at the end and must hold no partial file.
    c.Titulos[1].NossoNumero = "X";
    c.NomeArquivo = pasta / "CB.REM";
    EXPECT_NE(apoio::erro([&] { c.GerarRemessa(); }), "");
    // A bank that writes no remittance gives false here too, without creating an empty file under
    // the chosen name.
    TslCobranca d = cobranca("237");
    d.NomeArquivo = pasta / "CB.REM";
    EXPECT_FALSE(d.GerarRemessa());
    EXPECT_TRUE(pasta.arquivos().empty());

    TslCobranca e = cobranca("341");
    // The folder in the path does not exist and is not created. The error gives the full path, so
    // the user can see which destination failed.
    e.NomeArquivo = pasta / "nao-existe/CB.REM";
    EXPECT_NE(
        apoio::erro([&] { e.GerarRemessa(); }).find("Não foi possível gravar o arquivo " + e.NomeArquivo),
        std::string::npos);
}

// A remittance larger than the write buffer reaches the file whole, and a title refused after the
// first megabytes were written leaves no file behind.
TEST(GerarRemessa, LargeFileGoesThroughTheBuffer)
{
    apoio::PastaTemporaria pasta;
    TslCobranca c = cobranca("341", 3000);
    c.NomeArquivo = pasta / "GRANDE.REM";
    ASSERT_TRUE(c.GerarRemessa());
    TslLinhas l;
    c.GerarRemessa(l);
    EXPECT_EQ(apoio::conteudo(c.NomeArquivo), l.Texto());
    // A header, 3000 details and a trailer of 402 bytes each make 1,206,804 bytes.
    EXPECT_EQ(l.Texto().size(), 3002u * 402);

    // The bad title is the last of the 3000, so the header and 2999 details come before the
    // refusal. The new name keeps this attempt apart from the good file, which must be the one
    // left in the folder.
    c.Titulos[2999].NossoNumero = "X";
    c.NomeArquivo = pasta / "RECUSADO.REM";
    EXPECT_NE(apoio::erro([&] { c.GerarRemessa(); }), "");
    EXPECT_EQ(pasta.arquivos(), std::vector<std::string>{"GRANDE.REM"});
}

} // namespace
