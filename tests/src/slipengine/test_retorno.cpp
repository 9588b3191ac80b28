// Return files: recognising layout and bank, the three readers, the banks that read none, the lines
// a reader refuses, and the files that other programs wrote.
#include "ApoioCnab.h"

#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/Linhas.h"
#include "src/slipengine/Modelo.h"
#include "src/slipengine/Ocorrencias.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <utility>

using namespace slip;
using apoio::arquivo;
using apoio::Registro;

namespace {

// Pads with zeros on the left to a fixed width, so seq(25, 6) gives "000025". The number must not
// have more digits than largura, because the subtraction is unsigned and a negative difference
// would become a huge length.
std::string seq(int n, int largura)
{
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(largura) - s.size(), '0') + s;
}

// An Itaú return (also bank 653's) with one detail per occurrence code given.
std::string headerItau(const std::string& banco = "341")
{
    // Positions passed to em count from 1, as in the reader's messages, while replace and [] on a
    // finished line count from 0. The date at 95 (200525) and the file number at 109 (00025) are
    // what the tests expect as 20 May 2025 and 25. The bank's name at 80 stays the same whatever
    // code is passed, so tests can change the bank through position 77 alone.
    return Registro(400)
        .em(1, "02RETORNO01COBRANCA")
        .em(27, "073000035110")
        .em(47, "FRIGORIFICO VALE VERDE LTDA")
        .em(77, banco)
        .em(80, "BANCO ITAU S.A.")
        .em(95, "200525")
        .em(101, "01600BPI")
        .em(109, "00025")
        .em(395, "000001");
}

// Returned as a Registro rather than a string, so that a test can overwrite one field with another
// em call before the line enters the file. The numero argument is the line's place in the file,
// counting the header as 1, and goes at 395; the reader refuses a line whose number does not match
// its place.
Registro detalheItau(int numero, const std::string& ocorrencia = "06")
{
    // Amounts are whole centavos without a separator: 0000000123456 is 1.234,56. The amount at 280
    // starts with two blanks on purpose, and the tests still expect 50 centavos from it, so this
    // field has to accept leading blanks. The title's value at 153 does not accept them.
    Registro r(400);
    r.em(1, "1")
        .em(2, "02")
        .em(4, "12345678000190")
        .em(18, "0730")
        .em(22, "00")
        .em(24, "03511")
        .em(29, "0")
        .em(38, "NF-1234/1")
        .em(63, "12345678")
        .em(83, "109")
        .em(108, "I")
        .em(109, ocorrencia)
        .em(153, "0000000123456")
        .em(174, "01")
        .em(176, "0000000000210")
        .em(215, "0000000000007")
        .em(228, "0000000000500")
        .em(241, "0000000001234")
        .em(267, "0000000000041")
        .em(280, "  00000000050")
        .em(296, "210525")
        .em(325, "JOSE DA SILVA")
        .em(395, seq(numero, 6));
    return r;
}

// The trailer of a file of details as detalheItau writes them (1.234,56 each): Itaú's counts the
// titles at 213-220 and sums their values at 221-234; Caixa's reader reads neither.
std::string trailer400(int numero)
{
    const int detalhes = numero - 2;
    // The sum is computed in int before it is padded, so it fits up to 17394 details; a larger
    // file would need a wider type. The 341 within the first field is kept for files of banks 653
    // and 104 too, and these are read with it. A test that changes an amount in a file it expects
    // to be read must change the sum at 221 as well.
    return Registro(400)
        .em(1, "9201341")
        .em(213, seq(detalhes, 8))
        .em(221, seq(detalhes * 123456, 14))
        .em(395, seq(numero, 6));
}

// With zero details the result is a header and a trailer, two lines, which is below the number the
// reader needs to start.
std::vector<std::string> retornoItau(int detalhes, const std::string& banco = "341")
{
    std::vector<std::string> l{headerItau(banco)};
    for (int i = 0; i < detalhes; ++i)
        l.push_back(detalheItau(i + 2));
    l.push_back(trailer400(detalhes + 2));
    return l;
}

std::string headerCaixa240()
{
    // The 2 at position 143 marks a return file, and a 1 there makes the reader refuse it. The 0
    // at position 8 is the record type of the file header. The beneficiary's data stand here once
    // and reach the titles from this record, since the segments do not repeat them.
    return Registro(240)
        .em(1, "10400000")
        .em(18, "2")
        .em(19, "12345678000190")
        .em(33, "0000000000123456")
        .em(53, "00730")
        .em(58, "4")
        .em(59, "000000003511")
        .em(71, "0")
        .em(73, "FRIGORIFICO VALE VERDE LTDA")
        .em(103, "CAIXA ECONOMICA FEDERAL")
        .em(143, "2");
}

std::string loteCaixa240()
{
    // The file number and date that the tests expect (17 and 20 May 2025) are written in this
    // batch header at 184 and 192, not in the file header. The T01 at positions 9 to 11 identifies
    // a collection return; with R01 the batch is refused.
    return Registro(240).em(1, "10400011T0100030 ").em(184, "00000017").em(192, "20052025");
}

// First half of a title in the 240 layout: occurrence, bank number, due date, value and payer. The
// n argument is the record's number inside the batch, which starts at 1 after the batch header,
// not its line in the file.
Registro segmentoT(int n, const std::string& ocorrencia = "06")
{
    Registro r(240);
    // The first call lays down the whole prefix, and the next two overwrite the record number at 9
    // and the occurrence at 16 inside it, so it has to come first.
    r.em(1, "1040001300001T 06")
        .em(9, seq(n, 5))
        .em(16, ocorrencia)
        .em(47, "0012345678")
        .em(59, "NF-1234/1  ")
        .em(74, "15032025")
        .em(82, "000000000123456")
        .em(133, "1")
        .em(134, "000012345678909")
        .em(149, "JOSE DA SILVA")
        .em(199, "000000000000210")
        .em(214, "A1B2C3D4E5");
    return r;
}

// Second half of a title: interest, discount, rebate, tax, other amounts and the credit date. It
// has to come directly after its segment T and carry the next record number.
Registro segmentoU(int n)
{
    Registro r(240);
    // The amount at 108 starts with two blanks and is still expected as 100 centavos, which keeps
    // the reader's acceptance of leading blanks in that field under test.
    r.em(1, "1040001300002U 06")
        .em(9, seq(n, 5))
        .em(18, "000000000000041")
        .em(33, "000000000001234")
        .em(48, "000000000000500")
        .em(63, "000000000000007")
        .em(108, "  0000000000100")
        .em(123, "000000000000050")
        .em(146, "21052025");
    return r;
}

// Closes a batch with its two trailers, whose counts the reader checks against the file. It takes
// the lines by value, so the caller's vector is left as it was, and it expects the file header,
// the batch header and the segments to be there already.
std::vector<std::string> fecharCaixa240(std::vector<std::string> l)
{
    // The batch count leaves out the file header (- 1) and includes the batch trailer that is
    // about to be added (+ 1). With two pairs there are 6 lines here, so the batch counts 6
    // records.
    const int lote = static_cast<int>(l.size()) - 1 + 1;
    l.push_back(Registro(240).em(1, "10400015").em(18, seq(lote, 6)));
    // By now the batch trailer is in the vector, and the + 1 stands for this record itself. With
    // two pairs that is 7 + 1 = 8 records in the file.
    l.push_back(
        Registro(240).em(1, "10499999").em(18, "000001").em(24, seq(static_cast<int>(l.size()) + 1, 6)));
    return l;
}

std::vector<std::string> retornoCaixa240(int pares)
{
    std::vector<std::string> l{headerCaixa240(), loteCaixa240()};
    for (int i = 0; i < pares; ++i) {
        l.push_back(segmentoT(2 * i + 1));
        l.push_back(segmentoU(2 * i + 2));
    }
    return fecharCaixa240(l);
}

std::string headerCaixa400()
{
    // The same opening text as bank 341's header, but the file number is at 390 instead of 109, so
    // the two 400 layouts need separate readers although they look alike.
    return Registro(400)
        .em(1, "02RETORNO01COBRANCA")
        .em(27, "0730")
        .em(47, "FRIGORIFICO VALE VERDE LTDA")
        .em(77, "104")
        .em(80, "C ECON FEDERAL")
        .em(95, "200525")
        .em(390, "00017")
        .em(395, "000001");
}

Registro detalheCaixa400(int numero, const std::string& ocorrencia = "21", const std::string& motivo = "   ")
{
    // Close to bank 341's detail, with differences that matter when a test edits a column: the
    // credit date is at 294 instead of 296, the bank's number starts at 63 with ten digits instead
    // of eight, and the rejection motive is at 80. The default occurrence 21 means paid here,
    // where bank 341 uses 06.
    Registro r(400);
    r.em(1, "1")
        .em(2, "01")
        .em(4, "00012345678909")
        .em(18, "0730")
        .em(22, "00000003511")
        .em(33, "0")
        .em(38, "NF-1234/1")
        .em(63, "0012345678")
        .em(80, motivo)
        .em(107, "01")
        .em(109, ocorrencia)
        .em(153, "0000000123456")
        .em(176, "0000000000210")
        .em(215, "0000000000007")
        .em(228, "0000000000500")
        .em(241, "0000000001234")
        .em(267, "0000000000041")
        .em(280, "0000000000050")
        .em(294, "210525")
        .em(325, "JOSE DA SILVA")
        .em(395, seq(numero, 6));
    return r;
}

std::vector<std::string> retornoCaixa400(int detalhes)
{
    std::vector<std::string> l{headerCaixa400()};
    for (int i = 0; i < detalhes; ++i)
        l.push_back(detalheCaixa400(i + 2));
    l.push_back(trailer400(detalhes + 2));
    return l;
}

// Reads contents from memory and checks the returned flag. False stands for a file that was left
// unread without an error. A refusal is an exception, which is not caught here and fails the
// calling test, so refusals go through erroLeitura.
TslCobranca ler(const std::string& conteudo, bool esperado = true)
{
    TslCobranca c;
    // Nothing is opened under this name. It is set because the messages quote it.
    c.NomeArquivo = "CB2005.RET";
    EXPECT_EQ(c.LerConteudoRetorno(conteudo), esperado);
    return c;
}

// The message of the failed read, which must leave no title behind.
std::string erroLeitura(const std::string& conteudo, TslCobranca* saida = nullptr)
{
    TslCobranca c;
    c.NomeArquivo = "CB2005.RET";
    // A title is put in before the read, so a count of zero afterwards proves that the failed read
    // cleared the list, and not merely that it added nothing.
    apoio::acrescentar(c, std::make_unique<TslTitulo>());
    const std::string e = apoio::erro([&] { c.LerConteudoRetorno(conteudo); });
    EXPECT_EQ(c.Titulos.Count(), 0) << e;
    // Handed over after the check, because the move empties the local object. The caller can then
    // look at what the header left behind.
    if (saida) *saida = std::move(c);
    return e;
}

// The same object goes through several failing reads, which shows that each read sets the layout
// again and how far a read gets before it stops: first the layout, then the kind of file, then the
// bank.
TEST(LerRetorno, LayoutAndBankFromTheFirstLine)
{
    TslCobranca c;
    c.NomeArquivo = "X.RET";
    // A length of 300 fits neither layout, so the layout becomes laOutro. Three lines are given so
    // that the file is long enough to be looked at.
    std::string l300(300, ' ');
    EXPECT_EQ(apoio::erro([&] {
                  c.LerConteudoRetorno(arquivo({l300, l300, l300}));
              }),
              "X.RET não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");
    EXPECT_EQ(c.LayoutArquivo, laOutro);

    auto l240 = retornoCaixa240(1);
    // Index 142 is position 143, the return mark. The layout is already recognised from the line
    // length when this is refused, so LayoutArquivo reads laCNAB240 although the read failed.
    l240[0][142] = '1';
    EXPECT_EQ(apoio::erro([&] { c.LerConteudoRetorno(arquivo(l240)); }),
              "X.RET não é um arquivo de retorno de cobrança com layout CNAB240");
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);

    auto l400 = retornoItau(1);
    // The new text has the same 19 characters as the one it replaces, so the line stays at 400 and
    // the refusal comes from the words alone.
    l400[0].replace(0, 19, "01REMESSA01COBRANCA");
    // Set beforehand to show when the reader changes it. A header that is refused leaves tmRemessa
    // in place, while the unknown bank 999 below is refused after the header was accepted, when
    // the value is already tmRetorno.
    c.TipoMovimento = tmRemessa;
    EXPECT_EQ(apoio::erro([&] { c.LerConteudoRetorno(arquivo(l400)); }),
              "X.RET não é um arquivo de retorno de cobrança com layout CNAB400");
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.TipoMovimento, tmRemessa);

    EXPECT_EQ(apoio::erro([&] { c.LerConteudoRetorno(arquivo(retornoItau(1, "999"))); }),
              "Processamento de arquivos remessa / retorno para o banco 999 não está disponível");
    EXPECT_EQ(c.TipoMovimento, tmRetorno);
}

TEST(LerRetorno, FewerThanThreeLinesAreNotRead)
{
    // Header and trailer without details, two lines in all. One or two lines give false without a
    // message, whereas contents with no line at all raise the empty file error, and contents of
    // nothing but line breaks count as empty too.
    const auto r = retornoItau(0);
    TslCobranca c = ler(arquivo({r[0]}), false);
    EXPECT_EQ(c.Titulos.Count(), 0);
    ler(arquivo(r), false);
    EXPECT_EQ(erroLeitura(""), "O arquivo retorno CB2005.RET está vazio");
    EXPECT_EQ(erroLeitura("\r\n\r\n"), "O arquivo retorno CB2005.RET está vazio");
}

TEST(LerRetorno, BanksThatReadNoReturnFiles)
{
    // These banks answer with an exception that carries code and name. The name is compared
    // exactly as the bank class holds it, including the leading blank of 212, which gives two
    // blanks after the dash in that message.
    const std::pair<const char*, const char*> recusam[] = {{"001", "Banco do Brasil SA"},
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
                                                           {"745", "CITIBANK"}};
    for (const auto& [codigo, nome] : recusam)
        EXPECT_EQ(erroLeitura(arquivo(retornoItau(1, codigo))),
                  std::string("Processamento de arquivo retorno não está disponível para o banco ") + codigo +
                      " - " + nome);
    // A bank that reads nothing leaves the file unread, and says so.
    for (const char* codigo : {"224", "237", "329", "457", "707", "748", "756"}) {
        // Two details make a file of four lines, so the false comes from the bank and not from the
        // minimum of three lines. No exception is raised, which is how these banks differ from the
        // list above.
        TslCobranca c = ler(arquivo(retornoItau(2, codigo)), false);
        EXPECT_EQ(c.Titulos.Count(), 0) << codigo;
    }
}

// The parameter is a bank code with its name. The instance runs as suite Bancos/RetornoItau, so
// the plain tests below that are also named RetornoItau stay a suite of their own and run once,
// not once per bank.
class RetornoItau : public ::testing::TestWithParam<std::pair<std::string, std::string>>
{
};

// Runs for banks 341 and 653, which share a layout. The file differs only in the code at 77, and
// both must give the same fields.
TEST_P(RetornoItau, DetailFieldsAndHeader)
{
    const auto& [banco, nome] = GetParam();
    const TslCobranca c = ler(arquivo(retornoItau(2, banco)));
    ASSERT_EQ(c.Titulos.Count(), 2);
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.TipoMovimento, tmRetorno);
    EXPECT_EQ(c.DataArquivo, EncodeDate(2025, 5, 20));
    EXPECT_EQ(c.NumeroArquivo, 25);
    const TslTitulo& t = c.Titulos[1];
    const TslContaBancaria& cb = t.Cedente().ContaBancaria();
    EXPECT_EQ(t.Cedente().TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente().NumeroCPFCGC, "12345678000190");
    EXPECT_EQ(t.Cedente().Nome, "FRIGORIFICO VALE VERDE LTDA");
    EXPECT_EQ(cb.Banco.Codigo(), banco);
    EXPECT_EQ(cb.CodigoAgencia, "0730");
    // The account is five digits at 24 with its check digit at 29. The beneficiary code and its
    // digit are expected to repeat these same values.
    EXPECT_EQ(cb.NumeroConta, "03511");
    EXPECT_EQ(t.Cedente().CodigoCedente, "03511");
    EXPECT_EQ(cb.DigitoConta, "0");
    EXPECT_EQ(t.Cedente().DigitoCodigoCedente, "0");
    // Text fields of this layout keep their trailing blanks. The field runs from 38 to 62, so nine
    // characters are followed by 16 blanks; code that compares the value with its own number has
    // to trim it first.
    EXPECT_EQ(t.SeuNumero, "NF-1234/1" + std::string(16, ' '));
    EXPECT_EQ(t.NossoNumero, "12345678");
    EXPECT_EQ(t.Carteira, "109");
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.ValorDocumento, Currency::DeCentavos(123456));
    EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantil);
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::DeCentavos(210));
    EXPECT_EQ(t.ValorIOF, Currency::DeCentavos(7));
    EXPECT_EQ(t.ValorAbatimento, Currency::DeCentavos(500));
    EXPECT_EQ(t.ValorDesconto, Currency::DeCentavos(1234));
    EXPECT_EQ(t.ValorMoraJuros, Currency::DeCentavos(41));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::DeCentavos(50));
    EXPECT_EQ(t.DataCredito, EncodeDate(2025, 5, 21));
    EXPECT_EQ(t.Sacado.Nome, "JOSE DA SILVA" + std::string(17, ' '));
    EXPECT_EQ(t.Sacado.TipoInscricao, tiOutro);
    // What the reader does not set keeps a new title's value.
    EXPECT_EQ(t.DataVencimento, 0);
    EXPECT_EQ(t.Boleto().LocalPagamento, TslTitulo().Boleto().LocalPagamento);

    TslCobranca outra;
    outra.NomeArquivo = "Y.RET";
    // The other bank's reader is called directly with these lines. Through LerConteudoRetorno it
    // could not be reached, because the bank is chosen there from the header's own code. The
    // reader must therefore check the code again by itself.
    const TslLinhas linhas = TslLinhas::DoConteudo(arquivo(retornoItau(1, banco)), "Y.RET");
    const char* alheio = banco == "341" ? "653" : "341";
    EXPECT_EQ(apoio::erro([&] { ProcurarBanco(alheio)->LerRetorno(outra, linhas); }),
              std::string("Este não é um retorno de cobrança do banco ") + alheio + " - " +
                  ProcurarBanco(alheio)->GetNomeBanco());
    (void)nome;
}

INSTANTIATE_TEST_SUITE_P(Bancos, RetornoItau,
                         ::testing::Values(std::pair<std::string, std::string>{"341", "Banco Itaú S.A."},
                                           std::pair<std::string, std::string>{"653", "Banco Indusval"}));

TEST(RetornoItau, HeaderChecksOfTheReader)
{
    TslCobranca c;
    c.NomeArquivo = "Z.RET";
    const TslBancoClasse& itau = *ProcurarBanco("341");
    // An empty set of lines has to be caught by the reader too, since it can be called without the
    // checks that LerConteudoRetorno makes first. The text differs from that method's own message
    // for an empty file.
    EXPECT_EQ(apoio::erro([&] { itau.LerRetorno(c, TslLinhas()); }),
              "O retorno está vazio. Não há dados para processar");
    auto r = retornoItau(1);
    // With 01 in front the line still says RETORNO but is no return header. The reader's message
    // ends without the layout, unlike the one LerConteudoRetorno gives for a wrong first line.
    r[0].replace(0, 2, "01");
    EXPECT_EQ(apoio::erro([&] { itau.LerRetorno(c, TslLinhas::DoConteudo(arquivo(r), "Z.RET")); }),
              "Z.RET não é um arquivo de retorno de cobrança");
}

TEST(RetornoItau, OccurrenceTable)
{
    // One file carries a detail per code, in the order of this table. Codes the reader has no
    // meaning for, such as 0, 1 and 99, must become toRetornoOutrasOcorrencias instead of stopping
    // the read. 31, 47 and 57 lie directly beside tariff codes and guard the edges of that group.
    std::vector<std::pair<int, TTipoOcorrencia>> casos = {
        {2, toRetornoRegistroConfirmado},
        {3, toRetornoRegistroRecusado},
        {6, toRetornoLiquidado},
        {8, toRetornoLiquidado},
        {9, toRetornoBaixado},
        {11, toRetornoTituloEmSer},
        {12, toRetornoAbatimentoConcedido},
        {13, toRetornoAbatimentoCancelado},
        {14, toRetornoVencimentoAlterado},
        {16, toRetornoComandoRecusado},
        {17, toRetornoComandoRecusado},
        {19, toRetornoRecebimentoInstrucaoProtestar},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto},
        {23, toRetornoEncaminhadoACartorio},
        {32, toRetornoProtestado},
        {34, toRetornoDespesasProtesto},
        {45, toRetornoDespesasProtesto},
        {35, toRetornoDespesasSustacaoProtesto},
        {46, toRetornoDespesasSustacaoProtesto},
        {0, toRetornoOutrasOcorrencias},
        {1, toRetornoOutrasOcorrencias},
        {31, toRetornoOutrasOcorrencias},
        {47, toRetornoOutrasOcorrencias},
        {57, toRetornoOutrasOcorrencias},
        {99, toRetornoOutrasOcorrencias},
    };
    // These 22 codes share one result. They are appended to the 25 above, so the file ends up with
    // 47 details.
    for (const int tarifa :
         {26, 27, 28, 29, 30, 33, 36, 37, 38, 39, 40, 41, 42, 43, 44, 48, 51, 52, 53, 54, 55, 56})
        casos.emplace_back(tarifa, toRetornoDebitoTarifas);
    std::vector<std::string> r{headerItau()};
    for (const auto& [codigo, o] : casos)
        r.push_back(detalheItau(static_cast<int>(r.size()) + 1, seq(codigo, 2)));
    r.push_back(trailer400(static_cast<int>(r.size()) + 1));
    const TslCobranca c = ler(arquivo(r));
    ASSERT_EQ(c.Titulos.Count(), static_cast<int>(casos.size()));
    // Title i belongs to casos[i], as titles keep the order of their lines. The code is printed on
    // failure because the index alone would say little.
    for (std::size_t i = 0; i < casos.size(); ++i)
        EXPECT_EQ(c.Titulos[static_cast<int>(i)].TipoOcorrencia, casos[i].second) << casos[i].first;
}

TEST(RetornoItau, SpeciesAndCreditDates)
{
    // Codes outside the table, a blank field and 00 give edOutros rather than an error, unlike a
    // blank occurrence code, which refuses the file.
    const std::pair<const char*, TEspecieDocumento> especies[] = {{"01", edDuplicataMercantil},
                                                                  {"02", edNotaPromissoria},
                                                                  {"03", edNotaSeguro},
                                                                  {"04", edMensalidadeEscolar},
                                                                  {"05", edRecibo},
                                                                  {"06", edContrato},
                                                                  {"07", edCosseguros},
                                                                  {"08", edDuplicataServico},
                                                                  {"09", edLetraCambio},
                                                                  {"13", edNotaDebito},
                                                                  {"99", edOutros},
                                                                  {"  ", edOutros},
                                                                  {"00", edOutros}};
    // A two digit year turns between 69 and 70: 70 is read as 1970 and 69 as 2069. Zeros and
    // blanks both mean no date and give 0, while digits that form no calendar day are refused.
    const std::pair<const char*, TDateTime> datas[] = {{"010170", EncodeDate(1970, 1, 1)},
                                                       {"311269", EncodeDate(2069, 12, 31)},
                                                       {"291200", EncodeDate(2000, 12, 29)},
                                                       {"000000", 0},
                                                       {"      ", 0}};
    std::vector<std::string> r{headerItau()};
    // The second em call replaces the default 01 in the finished detail; the remaining fields stay
    // valid, so the species code is the one thing that varies.
    for (const auto& [codigo, e] : especies)
        r.push_back(detalheItau(static_cast<int>(r.size()) + 1).em(174, codigo));
    for (const auto& [texto, d] : datas)
        r.push_back(detalheItau(static_cast<int>(r.size()) + 1).em(296, texto));
    r.push_back(trailer400(static_cast<int>(r.size()) + 1));
    const TslCobranca c = ler(arquivo(r));
    // One index runs through both loops because the file holds the 13 species lines first and the
    // 5 date lines after them. The loops must stay in the order in which the lines were written.
    int i = 0;
    for (const auto& [codigo, e] : especies)
        EXPECT_EQ(c.Titulos[i++].EspecieDocumento, e) << codigo;
    for (const auto& [texto, d] : datas)
        EXPECT_EQ(c.Titulos[i++].DataCredito, d) << texto;
}

// Between header and trailer the layouts have details only: a detail whose type was damaged into
// another digit refuses the file at its line instead of losing its title; the trailer is not read
// as a title.
TEST(RetornoItau, OnlyDetailsBecomeTitles)
{
    EXPECT_EQ(ler(arquivo(retornoItau(3))).Titulos.Count(), 3);
    const std::string p = "Arquivo retorno CB2005.RET, linha ";
    // The same rule is checked in the three banks' readers of the 400 layout. Types 0 and 9 in a
    // detail's place are covered in EachFaultNamesItsLine.
    for (const auto& [nome, base] :
         {std::pair{"341", retornoItau(3)}, std::pair{"653", retornoItau(3, "653")},
          std::pair{"104", retornoCaixa400(3)}})
        for (char tipo = '2'; tipo <= '8'; ++tipo) {
            auto l = base;
            l[2][0] = tipo;
            EXPECT_EQ(erroLeitura(arquivo(l)), p + "3: registro do tipo \"" + tipo +
                                                   "\" onde se esperava um registro de detalhe (tipo 1)")
                << nome << " " << tipo;
        }
}

// Itaú's trailer counts the titles of the file and sums their values; a file that disagrees with
// it is refused at the trailer's line. Three details of 1.234,56 sum 3.703,68.
TEST(RetornoItau, TheTrailersCountAndTotalAreChecked)
{
    const std::string p = "Arquivo retorno CB2005.RET, linha 5: ";
    auto l = retornoItau(3);
    EXPECT_EQ(campo(l[4], 213, 8), "00000003");
    EXPECT_EQ(campo(l[4], 221, 14), "00000000370368");
    // Index 212 is position 213. The sum is left right, so this shows the count being checked by
    // itself.
    l[4].replace(212, 8, "00000004");
    EXPECT_EQ(erroLeitura(arquivo(l)), p + "o trailer conta 4 títulos, mas o arquivo tem 3");
    l = retornoItau(3);
    // One centavo more in the second detail, with the trailer unchanged: the details now add up to
    // 123456 + 123457 + 123456 = 370369 against 370368. A difference of one centavo is enough to
    // refuse the file.
    l[2].replace(152, 13, "0000000123457");
    EXPECT_EQ(
        erroLeitura(arquivo(l)),
        p + "o trailer soma 3.703,68 nos valores dos títulos, mas os títulos do arquivo somam 3.703,69");
    l = retornoItau(3);
    // A blank count is refused as not being a number. It is not taken as zero or as a trailer
    // without totals.
    l[4].replace(212, 8, "        ");
    EXPECT_EQ(erroLeitura(arquivo(l)), p + "o campo quantidade de títulos do trailer (posições 213 a 220) "
                                           "contém \"        \", que não é um número");
    // Caixa's trailer carries no totals: blanks there are read as they are
    auto caixa = retornoCaixa400(2);
    // Replaces the whole trailer by one without count and sum. Its record number has to be 4, for
    // a header, two details and itself.
    caixa.back() = Registro(400).em(1, "9201104").em(395, "000004");
    EXPECT_EQ(ler(arquivo(caixa)).Titulos.Count(), 2);
}

// The titles of a file hold one beneficiary while their lines name the same one; a line that names
// another account has its own, and a change through one title never shows in another.
TEST(RetornoItau, TitlesOfOneBeneficiaryHoldOneObject)
{
    std::vector<std::string> r{headerItau(),
                               detalheItau(2),
                               detalheItau(3),
                               detalheItau(4).em(24, "04477"),
                               detalheItau(5).em(24, "04477"),
                               trailer400(6)};
    TslCobranca c = ler(arquivo(r));
    ASSERT_EQ(c.Titulos.Count(), 4);
    const TslTituloList& t = c.Titulos;
    EXPECT_TRUE(t[0].CedentePartilhado(t[1]));
    EXPECT_FALSE(t[1].CedentePartilhado(t[2]));
    EXPECT_TRUE(t[2].CedentePartilhado(t[3]));
    // Reads go through the const form of Cedente(), while the writes below go through the other
    // form, after which the title no longer shares its beneficiary. Keep as_const in checks like
    // these so that looking at a title is not mistaken for changing it.
    const auto conta = [&](int i) { return std::as_const(t[i]).Cedente().ContaBancaria().NumeroConta.str(); };
    EXPECT_EQ(conta(1), "03511");
    EXPECT_EQ(conta(2), "04477");
    EXPECT_EQ(std::as_const(t[3]).Cedente().Nome, "FRIGORIFICO VALE VERDE LTDA");

    // Changes name and account through the second title. Afterwards it must have an object of its
    // own, and the first title, which shared with it until now, must still show the values from
    // the file.
    t[1].Cedente().Nome = "OUTRO BENEFICIARIO";
    t[1].Cedente().ContaBancaria().NumeroConta = "09999";
    EXPECT_FALSE(t[0].CedentePartilhado(t[1]));
    EXPECT_EQ(std::as_const(t[0]).Cedente().Nome, "FRIGORIFICO VALE VERDE LTDA");
    EXPECT_EQ(conta(0), "03511");
    EXPECT_EQ(conta(1), "09999");

    // The Itaú file as a bank wrote it: one beneficiary for its 52 titles.
    TslCobranca e;
    e.NomeArquivo = apoio::dadoCnab("CNAB400ITAU.RET");
    ASSERT_TRUE(e.LerRetorno());
    // Comparing with the first title, rather than with the neighbour, shows that there is a single
    // object for the whole file.
    for (int i = 1; i < e.Titulos.Count(); ++i)
        EXPECT_TRUE(e.Titulos[i].CedentePartilhado(e.Titulos[0])) << i;
}

TEST(RetornoCaixa240, ThreePairsGiveThreeTitles)
{
    const TslCobranca c = ler(arquivo(retornoCaixa240(3)));
    ASSERT_EQ(c.Titulos.Count(), 3);
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.DataArquivo, EncodeDate(2025, 5, 20));
    EXPECT_EQ(c.NumeroArquivo, 17);
    const TslTitulo& t = c.Titulos[2];
    const TslContaBancaria& cb = t.Cedente().ContaBancaria();
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, "0012345678");
    // This field is eleven characters wide and keeps its two trailing blanks. The payer's name a
    // few lines down is compared without any, in contrast to the 400 readers, which hand it over
    // with its padding.
    EXPECT_EQ(t.SeuNumero, "NF-1234/1  ");
    EXPECT_EQ(t.DataVencimento, EncodeDate(2025, 3, 15));
    EXPECT_EQ(t.ValorDocumento, Currency::DeCentavos(123456));
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t.Sacado.NumeroCPFCGC, "000012345678909");
    EXPECT_EQ(t.Sacado.Nome, "JOSE DA SILVA");
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::DeCentavos(210));
    EXPECT_EQ(t.MotivoRejeicaoComando, "A1B2C3D4E5");
    EXPECT_EQ(t.ValorMoraJuros, Currency::DeCentavos(41));
    EXPECT_EQ(t.ValorDesconto, Currency::DeCentavos(1234));
    EXPECT_EQ(t.ValorAbatimento, Currency::DeCentavos(500));
    EXPECT_EQ(t.ValorIOF, Currency::DeCentavos(7));
    EXPECT_EQ(t.ValorOutrasDespesas, Currency::DeCentavos(100));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::DeCentavos(50));
    EXPECT_EQ(t.DataCredito, EncodeDate(2025, 5, 21));
    EXPECT_EQ(t.Cedente().TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente().NumeroCPFCGC, "12345678000190");
    // The beneficiary code is the 16 digits at 33 of the file header, separate from the account at
    // 59. With bank 341 the two are the same.
    EXPECT_EQ(t.Cedente().CodigoCedente, "0000000000123456");
    EXPECT_EQ(t.Cedente().Nome, "FRIGORIFICO VALE VERDE LTDA");
    EXPECT_EQ(cb.Banco.Codigo(), "104");
    EXPECT_EQ(cb.CodigoAgencia, "00730");
    EXPECT_EQ(cb.DigitoAgencia, "4");
    EXPECT_EQ(cb.NumeroConta, "000000003511");
    EXPECT_EQ(cb.DigitoConta, "0");
}

// Each title is its segment T followed by its U; the bank's optional segments Y may follow the U.
TEST(RetornoCaixa240, SegmentsYAfterATitleAreSkipped)
{
    std::vector<std::string> l{headerCaixa240(), loteCaixa240()};
    int n = 0;
    // Overwrites the record number at 9 with a running one, which is why the builders are called
    // with 0. The reader refuses a gap in these numbers, so lines must be added through this
    // helper in file order. Its parameter is a copy, so the argument itself is not changed.
    auto mais = [&](Registro r) { l.push_back(r.em(9, seq(++n, 5))); };
    mais(segmentoT(0, "02"));
    mais(segmentoU(0));
    mais(Registro(240).em(1, "1040001300000Y 01"));
    mais(segmentoT(0, "09"));
    mais(segmentoU(0));
    // Two segments Y in a row after one title, where the first title had one. Neither may create a
    // title or disturb the pair that follows.
    mais(Registro(240).em(1, "1040001300000Y 01"));
    mais(Registro(240).em(1, "1040001300000Y 03"));
    mais(segmentoT(0, "25"));
    mais(segmentoU(0));
    // Nine segments and two headers make 11 lines here, so the trailers count 11 records for the
    // batch and 13 for the file; the segments Y are counted although they give no title.
    const TslCobranca c = ler(arquivo(fecharCaixa240(l)));
    ASSERT_EQ(c.Titulos.Count(), 3);
    EXPECT_EQ(c.Titulos[0].TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_EQ(c.Titulos[1].TipoOcorrencia, toRetornoBaixado);
    EXPECT_EQ(c.Titulos[2].TipoOcorrencia, toRetornoProtestado);
    EXPECT_EQ(c.Titulos[2].DataCredito, EncodeDate(2025, 5, 21));
}

// A damaged segment code in a file as a bank writes it (the Caixa file of nine titles, one T and U
// pair each from line 3) is refused naming its line, never read as a title short of its U fields or as
// a title that the bank never sent.
TEST(RetornoCaixa240, DamagedSegmentCodesRefuseTheFile)
{
    const std::string original = apoio::conteudo(apoio::dadoCnab("laravel-caixa-cnab240.ret"));
    const std::string p = "Arquivo retorno CB2005.RET, linha ";
    // Line k (from 1) starts at (k - 1) * 242 in this file of CR LF lines; position 14 is 13 after.
    auto segmento = [&](int linha, char codigo) {
        std::string r = original;
        r[static_cast<std::size_t>(linha - 1) * 242 + 13] = codigo;
        return r;
    };
    auto sem = [&](int linha) {
        std::string r = original;
        // Removes the 400-free, 240 character record together with its two line break bytes, so
        // the lines after it stay whole and move up by one.
        r.erase(static_cast<std::size_t>(linha - 1) * 242, 242);
        return r;
    };
    // Checks the untouched file first. If this fails, the refusals below would prove nothing about
    // the damaged byte.
    ASSERT_EQ(ler(original).Titulos.Count(), 9);
    // The message depends on what came before the damaged line. After a segment T anything but U
    // is refused, naming the line of that T. Where a new title may begin, a U, a Y with no title
    // before it and an unknown letter each have their own message. Case matters: u is not taken
    // for U.
    const struct
    {
        const char* nome;
        std::string conteudo;
        std::string mensagem;
    } casos[] = {
        {"U virou X", segmento(4, 'X'),
         p + "4: o código de segmento \"X\" (posição 14) está onde se esperava o segmento U do título cujo "
             "segmento T está na linha 3"},
        {"U virou T", segmento(6, 'T'),
         p + "6: o código de segmento \"T\" (posição 14) está onde se esperava o segmento U do título cujo "
             "segmento T está na linha 5"},
        {"U virou Y", segmento(8, 'Y'),
         p + "8: o código de segmento \"Y\" (posição 14) está onde se esperava o segmento U do título cujo "
             "segmento T está na linha 7"},
        {"T virou U", segmento(5, 'U'),
         p + "5: o segmento U (posição 14) não vem logo após o segmento T do seu título"},
        {"T virou X", segmento(3, 'X'),
         p + "3: o código de segmento \"X\" (posição 14) não é o de um segmento de retorno de cobrança (T, "
             "U ou Y)"},
        {"T virou Y", segmento(3, 'Y'),
         p + "3: o segmento Y (posição 14) não vem após os segmentos T e U de um título"},
        {"último U virou T", segmento(20, 'T'),
         p + "20: o código de segmento \"T\" (posição 14) está onde se esperava o segmento U do título cujo "
             "segmento T está na linha 19"},
        {"minúscula", segmento(10, 'u'),
         p + "10: o código de segmento \"u\" (posição 14) está onde se esperava o segmento U do título cujo "
             "segmento T está na linha 9"},
    };
    for (const auto& k : casos)
        EXPECT_EQ(erroLeitura(k.conteudo), k.mensagem) << k.nome;
    // A line taken out shifts the record numbers, which are refused first.
    EXPECT_EQ(erroLeitura(sem(4)), p + "4: o registro tem o número 3 em vez de 2");
}

TEST(RetornoCaixa240, OccurrenceTable)
{
    std::vector<std::pair<int, TTipoOcorrencia>> casos = {
        {2, toRetornoRegistroConfirmado},
        {3, toRetornoRegistroRecusado},
        {30, toRetornoRegistroRecusado},
        {6, toRetornoLiquidado},
        {17, toRetornoLiquidado},
        {9, toRetornoBaixado},
        {12, toRetornoRecebimentoInstrucaoConcederAbatimento},
        {13, toRetornoRecebimentoInstrucaoCancelarAbatimento},
        {14, toRetornoRecebimentoInstrucaoAlterarVencimento},
        {19, toRetornoRecebimentoInstrucaoProtestar},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto},
        {23, toRetornoEncaminhadoACartorio},
        {24, toRetornoRetiradoDeCartorio},
        {25, toRetornoProtestado},
        {26, toRetornoComandoRecusado},
        {27, toRetornoRecebimentoInstrucaoAlterarDados},
        {28, toRetornoDebitoTarifas},
        {36, toRetornoRecebimentoInstrucaoConcederDesconto},
        {37, toRetornoRecebimentoInstrucaoCancelarDesconto},
        {43, toRetornoProtestoOuSustacaoEstornado},
        {44, toRetornoBaixaOuLiquidacaoEstornada},
        {45, toRetornoDadosAlterados},
        {1, toRetornoOutrasOcorrencias},
        {99, toRetornoOutrasOcorrencias},
    };
    // The table is asked directly, without building a file per code. The single file after the
    // loop then shows that the reader really uses this table.
    for (const auto& [codigo, o] : casos)
        EXPECT_EQ(OcorrenciaRetornoCnab240Caixa(codigo), o) << codigo;
    auto l = retornoCaixa240(1);
    l[2].replace(15, 2, "44");
    EXPECT_EQ(ler(arquivo(l)).Titulos[0].TipoOcorrencia, toRetornoBaixaOuLiquidacaoEstornada);
}

TEST(RetornoCaixa240, HeaderChecks)
{
    TslCobranca c;
    c.NomeArquivo = "W.RET";
    const TslBancoClasse& caixa = *ProcurarBanco("104");
    // Takes a copy of the lines and splits them again under the name W.RET, which is the name the
    // reader's message quotes.
    auto linhas = [](std::vector<std::string> l) { return TslLinhas::DoConteudo(arquivo(l), "W.RET"); };
    EXPECT_EQ(apoio::erro([&] { caixa.LerRetorno(c, TslLinhas()); }),
              "O retorno está vazio. Não há dados para processar");
    // Called directly, the reader looks at the record length itself and names it.
    // LerConteudoRetorno has another message for the same line length.
    EXPECT_EQ(apoio::erro([&] { caixa.LerRetorno(c, linhas({std::string(300, ' ')})); }),
              "Tamanho de registro inválido: 300");
    EXPECT_EQ(c.LayoutArquivo, laOutro);

    // From here on a single thing is wrong at a time, with the file rebuilt between the steps: the
    // return mark at 143, the bank at 1, the record type at 8 and the service of the batch header
    // at 9.
    auto r = retornoCaixa240(1);
    r[0][142] = '1';
    EXPECT_EQ(apoio::erro([&] { caixa.LerRetorno(c, linhas(r)); }),
              "W.RET não é um arquivo de retorno de cobrança com layout CNAB240");
    r = retornoCaixa240(1);
    r[0].replace(0, 3, "001");
    EXPECT_EQ(apoio::erro([&] { caixa.LerRetorno(c, linhas(r)); }),
              "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal");
    r = retornoCaixa240(1);
    r[0][7] = '1';
    EXPECT_EQ(apoio::erro([&] { caixa.LerRetorno(c, linhas(r)); }),
              "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240");
    r = retornoCaixa240(1);
    // Indexes 8 to 10 are positions 9 to 11, where R01 takes the place of T01. The fault is in the
    // second line, so the file header has passed its checks by then.
    r[1].replace(8, 3, "R01");
    EXPECT_EQ(apoio::erro([&] { caixa.LerRetorno(c, linhas(r)); }),
              "Este não é um lote de retorno de cobrança");
}

TEST(RetornoCaixa400, DetailFieldsAndOccurrence)
{
    const TslCobranca c = ler(arquivo(retornoCaixa400(2)));
    ASSERT_EQ(c.Titulos.Count(), 2);
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.DataArquivo, EncodeDate(2025, 5, 20));
    EXPECT_EQ(c.NumeroArquivo, 17);
    const TslTitulo& t = c.Titulos[0];
    const TslContaBancaria& cb = t.Cedente().ContaBancaria();
    // The 01 at position 2 gives a person, where the same place holds 02 for a company in bank
    // 341's detail. The number keeps its leading zeros in a field of 14 digits.
    EXPECT_EQ(t.Cedente().TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t.Cedente().NumeroCPFCGC, "00012345678909");
    EXPECT_EQ(t.Cedente().Nome, "FRIGORIFICO VALE VERDE LTDA");
    EXPECT_EQ(cb.Banco.Codigo(), "104");
    EXPECT_EQ(cb.CodigoAgencia, "0730");
    EXPECT_EQ(cb.NumeroConta, "00000003511");
    EXPECT_EQ(cb.DigitoConta, "0");
    EXPECT_EQ(t.SeuNumero, "NF-1234/1" + std::string(16, ' '));
    EXPECT_EQ(t.NossoNumero, "0012345678");
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    // Without a rejection the motive is three blanks, not an empty string, so a test for an empty
    // motive has to allow for blanks.
    EXPECT_EQ(t.MotivoRejeicaoComando, "   ");
    EXPECT_EQ(t.Carteira, "01");
    EXPECT_EQ(t.ValorDocumento, Currency::DeCentavos(123456));
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::DeCentavos(210));
    EXPECT_EQ(t.ValorIOF, Currency::DeCentavos(7));
    EXPECT_EQ(t.ValorAbatimento, Currency::DeCentavos(500));
    EXPECT_EQ(t.ValorDesconto, Currency::DeCentavos(1234));
    EXPECT_EQ(t.ValorMoraJuros, Currency::DeCentavos(41));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::DeCentavos(50));
    EXPECT_EQ(t.DataCredito, EncodeDate(2025, 5, 21));
    EXPECT_EQ(t.Sacado.Nome, "JOSE DA SILVA" + std::string(17, ' '));

    // Asked directly because a file would add nothing, and the 100 would not fit the two digit
    // field. The same number means different things per layout: 99 is a refused registration here,
    // but an unlisted occurrence in the 240 table.
    const std::pair<int, TTipoOcorrencia> casos[] = {{1, toRetornoRegistroConfirmado},
                                                     {2, toRetornoBaixado},
                                                     {23, toRetornoBaixado},
                                                     {24, toRetornoBaixado},
                                                     {3, toRetornoAbatimentoConcedido},
                                                     {4, toRetornoAbatimentoCancelado},
                                                     {5, toRetornoVencimentoAlterado},
                                                     {6, toRetornoDadosAlterados},
                                                     {12, toRetornoDadosAlterados},
                                                     {30, toRetornoDadosAlterados},
                                                     {20, toRetornoTituloEmSer},
                                                     {21, toRetornoLiquidado},
                                                     {22, toRetornoLiquidado},
                                                     {25, toRetornoProtestado},
                                                     {26, toRetornoEncaminhadoACartorio},
                                                     {27, toRetornoProtestoSustado},
                                                     {28, toRetornoProtestoOuSustacaoEstornado},
                                                     {29, toRetornoProtestoOuSustacaoEstornado},
                                                     {31, toRetornoDebitoTarifas},
                                                     {32, toRetornoDebitoTarifas},
                                                     {33, toRetornoBaixaOuLiquidacaoEstornada},
                                                     {99, toRetornoRegistroRecusado},
                                                     {0, toRetornoOutrasOcorrencias},
                                                     {13, toRetornoOutrasOcorrencias},
                                                     {100, toRetornoOutrasOcorrencias}};
    for (const auto& [codigo, o] : casos)
        EXPECT_EQ(OcorrenciaRetornoCnab400Caixa(codigo), o) << codigo;
}

// The occurrence is read at 109-110 and the rejection motive, blank when there is none, at 80-82.
TEST(RetornoCaixa400, OccurrenceAndRejectionMotiveApart)
{
    auto r = retornoCaixa400(1);
    r.insert(r.begin() + 2, detalheCaixa400(3, "99", "A07"));
    r.back() = trailer400(4);
    const TslCobranca c = ler(arquivo(r));
    ASSERT_EQ(c.Titulos.Count(), 2);
    EXPECT_EQ(c.Titulos[1].TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(c.Titulos[1].MotivoRejeicaoComando, "A07");

    TslCobranca d;
    d.NomeArquivo = apoio::dadoCnab("node-boleto-caixa-cnab400.ret");
    ASSERT_TRUE(d.LerRetorno());
    ASSERT_EQ(d.Titulos.Count(), 3);
    EXPECT_EQ(d.Titulos[0].TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(d.Titulos[0].ValorDocumento, Currency::DeCentavos(113));
    EXPECT_EQ(d.Titulos[0].DataCredito, EncodeDate(2021, 2, 2));
    EXPECT_EQ(d.Titulos[0].MotivoRejeicaoComando, "   ");
    EXPECT_EQ(d.Titulos[1].TipoOcorrencia, toRetornoRegistroConfirmado);
}

TEST(RetornoCaixa400, HeaderChecks)
{
    TslCobranca c;
    c.NomeArquivo = "V.RET";
    const TslBancoClasse& caixa = *ProcurarBanco("104");
    // The bank is wrong in the first step and the opening text in the second, with a new file in
    // between. Changing both at once would hide which check answered.
    auto r = retornoCaixa400(1);
    r[0].replace(76, 3, "341");
    EXPECT_EQ(apoio::erro([&] { caixa.LerRetorno(c, TslLinhas::DoConteudo(arquivo(r), "V.RET")); }),
              "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal");
    r = retornoCaixa400(1);
    r[0].replace(0, 9, "02RETORNX");
    EXPECT_EQ(apoio::erro([&] { caixa.LerRetorno(c, TslLinhas::DoConteudo(arquivo(r), "V.RET")); }),
              "V.RET não é um arquivo de retorno de cobrança com layout CNAB400");
}

// Every line a reader cannot read stops the whole file with the line's number, and no title stays.
TEST(RetornoInvalido, EachFaultNamesItsLine)
{
    using Mudanca = std::function<void(std::vector<std::string>&)>;
    // The base is a function, not a ready vector, so every case starts from an undamaged file and
    // no change carries over to the next.
    struct Caso
    {
        const char* nome;
        std::function<std::vector<std::string>()> base;
        Mudanca mudar;
        std::string mensagem;
    };
    // The bases have 5, 8 and 5 lines. In the cases below l[k] is line k + 1 of the message, and a
    // replace at index i touches position i + 1.
    const auto itau = [] { return retornoItau(3); };
    const auto caixa240 = [] { return retornoCaixa240(2); };
    const auto caixa400 = [] { return retornoCaixa400(3); };
    const std::string p = "Arquivo retorno CB2005.RET, linha ";
    // The checks have an order that these messages depend on. A lost line is reported by its
    // record number before its type or segment is looked at, so the case that removes a segment T
    // speaks of number 2 instead of 1, and not of an orphan U. Where a change would cause a second
    // fault further down, such as a wrong total in the trailer, the earlier line is the one named.
    const Caso casos[] = {
        {"curta", itau, [](auto& l) { l[2].pop_back(); }, p + "3: a linha tem 399 caracteres em vez de 400"},
        {"longa", itau, [](auto& l) { l[3] += " "; }, p + "4: a linha tem 401 caracteres em vez de 400"},
        {"240 curta", caixa240, [](auto& l) { l[3].resize(200); },
         p + "4: a linha tem 200 caracteres em vez de 240"},
        {"header no meio", itau, [](auto& l) { l[2][0] = '0'; },
         p + "3: registro do tipo \"0\" onde se esperava um registro de detalhe (tipo 1)"},
        {"trailer no meio", caixa400, [](auto& l) { l[2][0] = '9'; },
         p + "3: registro do tipo \"9\" onde se esperava um registro de detalhe (tipo 1)"},
        {"tipo com letra", itau, [](auto& l) { l[2][0] = 'X'; },
         p + "3: registro do tipo \"X\" onde se esperava um registro de detalhe (tipo 1)"},
        {"sem trailer", itau, [](auto& l) { l.pop_back(); },
         p + "4: registro do tipo \"1\" onde se esperava o registro trailer (tipo 9), que fecha o arquivo"},
        {"linha perdida", itau, [](auto& l) { l.erase(l.begin() + 2); },
         p + "3: o registro tem o número 4 em vez de 3"},
        {"valor com letra", itau, [](auto& l) { l[1].replace(160, 1, "A"); },
         p + "2: o campo valor do título (posições 153 a 165) contém \"00000001A3456\", que não é um número"},
        {"valor em branco", caixa400, [](auto& l) { l[1].replace(152, 13, std::string(13, ' ')); },
         p + "2: o campo valor do título (posições 153 a 165) contém \"             \", que não é um número"},
        {"ocorrência em branco", itau, [](auto& l) { l[3].replace(108, 2, "  "); },
         p + "4: o campo código de ocorrência (posições 109 a 110) contém \"  \", que não é um número"},
        {"data impossível", itau, [](auto& l) { l[1].replace(295, 6, "310225"); },
         p + "2: o campo data do crédito (posições 296 a 301) contém \"310225\", que não é uma data válida"},
        {"data com letra", caixa240, [](auto& l) { l[3].replace(145, 8, "2105202X"); },
         p + "4: o campo data do crédito (posições 146 a 153) contém \"2105202X\", que não é uma data "
             "válida"},
        {"U sem T", caixa240, [](auto& l) { l.erase(l.begin() + 2); },
         p + "3: o registro tem o número 2 em vez de 1"},
        {"segmento estragado", caixa240, [](auto& l) { l[3].replace(13, 1, "?"); },
         p + "4: o código de segmento \"?\" (posição 14) não é uma letra"},
        {"segmento em branco", caixa240, [](auto& l) { l[2].replace(13, 1, " "); },
         p + "3: o código de segmento \" \" (posição 14) não é uma letra"},
        {"número do arquivo com branco no fim", caixa400, [](auto& l) { l[0].replace(389, 5, "0017 "); },
         p + "1: o campo número do arquivo (posições 390 a 394) contém \"0017 \", que não é um número"},
        {"U órfão", caixa240, [](auto& l) { l[2].replace(13, 1, "U"); },
         p + "3: o segmento U (posição 14) não vem logo após o segmento T do seu título"},
        {"Y antes do título", caixa240, [](auto& l) { l[2].replace(13, 1, "Y"); },
         p + "3: o segmento Y (posição 14) não vem após os segmentos T e U de um título"},
        {"T sem U no fim", caixa240,
         [](auto& l) {
             // Takes out the segment U of the last title. The next three statements set numbers
             // and counts to fit the shorter file, as otherwise a wrong count could be what is
             // reported.
             l.erase(l.begin() + 5);
             l[4].replace(8, 5, "00003");
             l[5].replace(17, 6, "000005");
             // Seven records are left in the whole file, counting this trailer.
             l[6].replace(23, 6, "000007");
         },
         p + "6: o lote termina aqui, sem o segmento U do título cujo segmento T está na linha 5"},
        {"outro segmento", caixa240, [](auto& l) { l[4].replace(13, 1, "P"); },
         p + "5: o código de segmento \"P\" (posição 14) não é o de um segmento de retorno de cobrança (T, U "
             "ou Y)"},
        {"segundo lote", caixa240, [](auto& l) { l[4].replace(7, 1, "1"); },
         p + "5: registro do tipo \"1\" onde se esperava um registro de detalhe (tipo 3); o arquivo tem mais "
             "de um "
             "lote, e um retorno é lido com um lote só"},
        {"outro banco", caixa240, [](auto& l) { l[3].replace(0, 3, "341"); },
         p + "4: o registro é do banco 341, e não do banco 104"},
        {"trailer de lote", caixa240, [](auto& l) { l[6].replace(17, 6, "000005"); },
         p + "7: o trailer de lote conta 5 registros, mas o lote tem 6"},
        {"trailer de arquivo", caixa240, [](auto& l) { l[7].replace(23, 6, "000009"); },
         p + "8: o trailer de arquivo conta 9 registros, mas o arquivo tem 8"},
        {"sem trailer de arquivo", caixa240, [](auto& l) { l.pop_back(); },
         p + "7: registro do tipo \"5\" onde se esperava o trailer de arquivo (tipo 9)"},
        {"só headers", caixa240, [](auto& l) { l.resize(3); },
         p + "3: o arquivo termina aqui, mas um retorno CNAB240 tem ao menos quatro registros: os headers de "
             "arquivo e de lote e os trailers de lote e de arquivo"},
    };
    for (const Caso& k : casos) {
        auto l = k.base();
        k.mudar(l);
        // erroLeitura also checks that no title is left, so each case covers the message and the
        // cleared list together.
        EXPECT_EQ(erroLeitura(arquivo(l)), k.mensagem) << k.nome;
    }
}

// An amount is read whole, and a character next to the digits in the code table, at any of its
// thirteen positions, is refused.
TEST(RetornoInvalido, AmountsAreReadWholeAndRefuseAnyOtherCharacter)
{
    // The first and last values need more than 32 bits, so a reader that goes through int would
    // fail here. The middle one is the smallest amount, a single centavo.
    for (const auto& [campo, valor] : std::vector<std::pair<std::string, Currency>>{
             {"9876543210123", Currency::DeCentavos(9876543210123)},
             {"0000000000001", Currency::DeCentavos(1)},
             {"9999999999999", Currency::DeCentavos(9999999999999)}}) {
        auto l = retornoItau(1);
        l[1].replace(152, 13, campo);
        // The trailer's sum has to follow the changed amount, since the file must be read
        // successfully. It is one digit wider than the amount, hence the extra zero in front.
        l[2].replace(220, 14, "0" + campo); // the trailer's total, of 14 digits
        EXPECT_EQ(ler(arquivo(l)).Titulos[0].ValorDocumento, valor) << campo;
    }
    for (int i = 0; i < 13; ++i)
        for (const char c : {'/', ':', ' ', 'A', '\x7E'}) {
            auto l = retornoItau(1);
            std::string campo = "1234567890123";
            campo[static_cast<std::size_t>(i)] = c;
            l[1].replace(152, 13, campo);
            EXPECT_EQ(erroLeitura(arquivo(l)), "Arquivo retorno CB2005.RET, linha 2: o campo valor do título "
                                               "(posições 153 a 165) contém \"" +
                                                   campo + "\", que não é um número")
                << i << " " << c;
        }
}

TEST(RetornoInvalido, LineEndsAndTruncation)
{
    const std::string p = "Arquivo retorno CB2005.RET, linha ";
    const auto r = retornoItau(2);
    // LF alone, CR alone and a mix read as CR LF does.
    std::string lf, cr;
    for (const auto& l : r) {
        lf += l + "\n";
        cr += l + "\r";
    }
    std::string misto = arquivo(r);
    misto.erase(misto.find("\r\n", 900), 1);
    for (const std::string& f : {lf, cr, misto})
        EXPECT_EQ(ler(f).Titulos.Count(), 2);
    std::string cortado = arquivo(r);
    // Takes off the last break (2) and 100 characters, so the trailer has 300 left. A short last
    // line without a break gets a message of its own, unlike a short line in the middle.
    cortado.resize(cortado.size() - 2 - 100);
    EXPECT_EQ(erroLeitura(cortado),
              p + "4: a última linha está incompleta: tem 300 caracteres em vez de 400 e "
                  "não termina com quebra de linha");
    std::string tab = arquivo(r);
    tab[402 + 40] = '\t';
    EXPECT_EQ(erroLeitura(tab), p + "2: a posição 41 contém um caractere de controle (código 9)");
    // A complete last record without its line break, empty lines and a Ctrl-Z after it are read.
    std::string semFim = arquivo(r);
    semFim.resize(semFim.size() - 2);
    EXPECT_EQ(ler(semFim).Titulos.Count(), 2);
    // Empty lines and the Ctrl-Z come after the trailer and must not count as records, as the
    // trailer has to be the last one.
    EXPECT_EQ(ler(arquivo(r) + "\r\n\r\n\x1A").Titulos.Count(), 2);
}

TEST(RetornoInvalido, FailedReadLeavesNoTitles)
{
    auto r = retornoItau(5);
    // Damages the fifth and last detail. Four good titles have been read before it, so they have
    // to be dropped again.
    r[5].replace(152, 1, "x");
    TslCobranca c;
    erroLeitura(arquivo(r), &c);
    EXPECT_EQ(c.Titulos.Count(), 0);
    // What the header supplied stays after a failure; just the titles are cleared. Code that
    // catches the error must not take a file number as a sign of a successful read.
    EXPECT_EQ(c.NumeroArquivo, 25);
}

TEST(RetornoTexto, NamesAreReadInTheirCodePage)
{
    // Windows-1252 unless the file says otherwise; a character counts once whatever its bytes.
    auto r = retornoItau(1);
    // One byte replaces the E, so the line has 400 bytes and 400 characters. The comparison takes
    // five bytes because the accented letter occupies two once the name is in UTF-8.
    r[1].replace(324, 4, "JOS\xC9");
    TslCobranca c = ler(arquivo(r));
    EXPECT_EQ(c.Titulos[0].Sacado.Nome.substr(0, 5), "JOSÉ");

    auto u = retornoItau(1);
    u[1].replace(324, 4, "JOS\xC3\x89");
    c = ler("\xEF\xBB\xBF" + arquivo(u));
    EXPECT_EQ(c.Titulos[0].Sacado.Nome.substr(0, 5), "JOSÉ");
    EXPECT_EQ(c.Titulos[0].DataCredito, EncodeDate(2025, 5, 21));
}

TEST(LerRetorno, FromAFile)
{
    apoio::PastaTemporaria pasta;
    TslCobranca c;
    // LerRetorno without arguments opens the path in NomeArquivo, unlike the tests above, where
    // that is just a name for the messages. A missing file is an error, not a false.
    c.NomeArquivo = pasta / "nao-ha.RET";
    EXPECT_EQ(apoio::erro([&] { c.LerRetorno(); }), "O arquivo " + c.NomeArquivo + " não foi localizado");
    c.NomeArquivo = pasta / "CB.RET";
    {
        // The inner block closes the stream before the file is read, so its buffer is written out.
        // Binary mode keeps the CR LF breaks as they are.
        std::ofstream f(c.NomeArquivo, std::ios::binary);
        f << arquivo(retornoCaixa240(2));
    }
    EXPECT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.Titulos.Count(), 2);
}

// A return of megabytes, read from its file through a piece of one megabyte, gives every title from
// its own line.
TEST(LerRetorno, ALargeFileGivesEveryTitleFromItsLine)
{
    apoio::PastaTemporaria pasta;
    auto l = retornoItau(6000);
    // Gives each detail its own number at position 63, so that a line lost, repeated or mixed with
    // another at the edge of a piece would show. The file is 6002 lines of 402 bytes, about 2.4
    // million, and lines do not end evenly at a megabyte, so some are split between pieces.
    for (int i = 1; i <= 6000; ++i)
        l[static_cast<std::size_t>(i)].replace(62, 8, seq(i, 8));
    TslCobranca c;
    c.NomeArquivo = pasta / "GRANDE.RET";
    {
        std::ofstream f(c.NomeArquivo, std::ios::binary);
        f << arquivo(l);
    }
    ASSERT_TRUE(c.LerRetorno());
    ASSERT_EQ(c.Titulos.Count(), 6000);
    // ASSERT stops at the first wrong title instead of printing thousands of failures.
    for (int i = 0; i < 6000; ++i)
        ASSERT_EQ(c.Titulos[i].NossoNumero, seq(i + 1, 8)) << i;
    EXPECT_EQ(c.NumeroArquivo, 25);
}

// The lines of a return file are the file as it was read: another program that cuts it short
// afterwards changes nothing in them (they were once a mapping of the file, whose lost pages faulted).
TEST(LerRetorno, AFileCutShortAfterItWasReadKeepsItsLines)
{
    apoio::PastaTemporaria pasta;
    TslCobranca c;
    c.NomeArquivo = pasta / "CORTADO.RET";
    {
        std::ofstream f(c.NomeArquivo, std::ios::binary);
        f << arquivo(retornoItau(200));
    }
    // The lines are taken before the file is shortened, and are then passed to the overload of
    // LerRetorno that works on given lines.
    const TslLinhas l = TslLinhas::DoArquivo(c.NomeArquivo);
    // Keeps 50 of the 202 lines. All 200 titles must still come out, so nothing may be fetched
    // from the file after DoArquivo has returned.
    ASSERT_EQ(::truncate(c.NomeArquivo.c_str(), 402 * 50), 0);
    EXPECT_TRUE(c.LerRetorno(l));
    EXPECT_EQ(c.Titulos.Count(), 200);
}

// The files other programs wrote: those of the banks and layouts the engine reads are read, the rest
// refused with a message; none crashes or hangs, as written or with its line ends set right.
TEST(ArquivosDeFora, ReadOrRefusedClearly)
{
    struct Caso
    {
        const char* arquivo;
        int titulos;        // -1: refused
        const char* motivo; // part of the message
    };
    const Caso casos[] = {
        {"laravel-itau-cnab400.ret", 4, ""},
        {"laravel-caixa-cnab240.ret", 9, ""},
        {"CNAB400ITAU.RET", 52, ""},
        {"node-boleto-caixa-cnab400.ret", 3, ""},
        {"laravel-cef-cnab400.ret", -1, "não é um arquivo de retorno de cobrança com layout CNAB400"},
        {"remessa-itau-cnab400.rem", -1, "não é um arquivo de retorno de cobrança com layout CNAB400"},
        {"CNAB400BRADESCO.RET", -1, "banco 237"},
        {"CNAB240SANTANDER.RET", -1, "CNAB240 ou CNAB400"},
        {"CNAB240.RET", -1, "CNAB240 ou CNAB400"},
    };
    for (const Caso& k : casos) {
        TslCobranca c;
        c.NomeArquivo = apoio::dadoCnab(k.arquivo);
        if (k.titulos >= 0) {
            EXPECT_TRUE(c.LerRetorno()) << k.arquivo;
            EXPECT_EQ(c.Titulos.Count(), k.titulos) << k.arquivo;
        } else {
            std::string e;
            // Bank 237 reads no return files and answers with false and no exception, so there is
            // no message to search. For that case the motivo text merely selects the check on this
            // flag.
            bool lido = false;
            try {
                lido = c.LerRetorno();
            } catch (const EslErro& x) {
                e = x.what();
            }
            if (std::string_view(k.motivo) == "banco 237")
                EXPECT_FALSE(lido) << k.arquivo;
            else
                EXPECT_NE(e.find(k.motivo), std::string::npos) << k.arquivo << ": " << e;
            EXPECT_EQ(c.Titulos.Count(), 0) << k.arquivo;
        }
    }
    // Goes through whatever is in the data folder, so a new file is covered without being listed
    // in the table above.
    for (const auto& e : std::filesystem::directory_iterator(apoio::dadoCnab(""))) {
        std::string bytes = apoio::conteudo(e.path().string());
        std::string crlf;
        for (const char ch : bytes) {
            // Adds a CR before an LF that lacks one and leaves existing CR LF pairs alone.
            if (ch == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
            crlf += ch;
        }
        for (const std::string& conteudo : {bytes, crlf}) {
            TslCobranca c;
            c.NomeArquivo = e.path().filename().string();
            try {
                c.LerConteudoRetorno(conteudo);
            } catch (const EslErro&) {
                // Either outcome is accepted here, but a refusal must be an EslErro and leave no
                // titles. An exception of another type is not caught and fails the test.
                EXPECT_EQ(c.Titulos.Count(), 0) << c.NomeArquivo;
            }
        }
    }
}

TEST(ArquivosDeFora, ValuesOfTheReadFiles)
{
    TslCobranca c;
    c.NomeArquivo = apoio::dadoCnab("laravel-itau-cnab400.ret");
    ASSERT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.DataArquivo, EncodeDate(2013, 8, 22));
    EXPECT_EQ(c.NumeroArquivo, 112);
    const TslTitulo& i = c.Titulos[0];
    EXPECT_EQ(i.NossoNumero, "00231327");
    EXPECT_EQ(i.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(i.ValorDocumento, Currency::DeCentavos(38975));
    // Species codes outside the table occur in files from other programs, so this title must come
    // out as edOutros; the second title checks the same for its occurrence.
    EXPECT_EQ(i.EspecieDocumento, edOutros);
    EXPECT_EQ(i.DataCredito, EncodeDate(2013, 6, 21));
    EXPECT_EQ(c.Titulos[1].TipoOcorrencia, toRetornoOutrasOcorrencias);

    TslCobranca d;
    d.NomeArquivo = apoio::dadoCnab("laravel-caixa-cnab240.ret");
    ASSERT_TRUE(d.LerRetorno());
    // Expected amounts are in centavos: 8000 is 80,00 and 125 is 1,25. The credit date comes from
    // the segment U and the due date from the segment T, so this title shows both halves joined.
    const TslTitulo& t = d.Titulos[0];
    EXPECT_EQ(t.NossoNumero, "0011136997");
    EXPECT_EQ(t.DataVencimento, EncodeDate(2014, 1, 2));
    EXPECT_EQ(t.ValorDocumento, Currency::DeCentavos(8000));
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::DeCentavos(125));
    EXPECT_EQ(t.DataCredito, EncodeDate(2014, 1, 7));
    EXPECT_EQ(d.Titulos[2].ValorDesconto, Currency::DeCentavos(1000));

    // The Itaú file as it is, its lines ended by LF: 52 details between header and trailer.
    TslCobranca e;
    e.NomeArquivo = apoio::dadoCnab("CNAB400ITAU.RET");
    ASSERT_TRUE(e.LerRetorno());
    ASSERT_EQ(e.Titulos.Count(), 52);
    // The last title shows that reading stays aligned to the end of the file. It was written off
    // and not paid, so it has no credit date, which gives 0 and no error.
    EXPECT_EQ(e.Titulos[51].TipoOcorrencia, toRetornoBaixado);
    EXPECT_EQ(e.Titulos[51].DataCredito, 0);
    EXPECT_EQ(e.Titulos[51].Carteira, "157");
}

} // namespace
