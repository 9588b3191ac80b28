// The slip model: bank code normalisation, defaults, copying, the title list and the registry.
#include "tests/support/slipengine/Apoio.h"

#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/Modelo.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <utility>

using namespace slip;

namespace {

// setCodigo normalises whatever text it is given: surrounding blanks go, the last three digits are
// kept and short codes are filled with zeros on the left. A code whose value is zero reads back as
// empty text, which is how a bank account without a bank is told apart.
TEST(TslBanco, CodeIsWrittenWithThreeDigitsAndZeroMeansNone)
{
    // "41" gains one zero and "1237" loses its first digit, while "0", "000" and "0000" all end as
    // "", the same result as empty input.
    const std::pair<const char*, const char*> casos[] = {
        {"41", "041"}, {"1", "001"}, {"1237", "237"},  {"0", ""},
        {"000", ""},   {"", ""},     {" 341 ", "341"}, {"0000", ""},
    };
    for (const auto& [valor, codigo] : casos) {
        // A new object for each case keeps a code left by the previous one from making a failed
        // assignment pass.
        TslBanco b;
        b.setCodigo(valor);
        EXPECT_EQ(b.Codigo(), codigo) << valor;
    }
}

// Nome() looks the bank up by the code held at the time of the call, so changing the code on the
// same object changes the answer. An unknown code raises an error instead of giving an empty name,
// and an empty code is written as 000 in that message.
TEST(TslBanco, NameComesFromTheBankClassOrFailsNamingTheCode)
{
    TslBanco b;
    b.setCodigo("237");
    EXPECT_EQ(b.Nome(), "BRADESCO S.A.");
    b.setCodigo("999");
    EXPECT_EQ(apoio::erro([&] { b.Nome(); }), "O banco 999 não está disponível");
    b.setCodigo("");
    EXPECT_EQ(apoio::erro([&] { b.Nome(); }), "O banco 000 não está disponível");
    // The name is not routed: 229 has no class of its own.
    b.setCodigo("229");
    EXPECT_EQ(apoio::erro([&] { b.Nome(); }), "O banco 229 não está disponível");
}

TEST(TslTitulo, NewTitleDefaults)
{
    // The title is const, so Boleto() is read here through its const form and the defaults must be
    // there before anything has been written.
    const TslTitulo t;
    EXPECT_EQ(t.EspecieDocumento, edRecibo);
    EXPECT_EQ(t.AceiteDocumento, adNao);
    EXPECT_EQ(t.ImprimeComprovanteEntrega, aNao);
    EXPECT_EQ(t.ImprimeFichaRegistro, tNao);
    EXPECT_EQ(t.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(t.CobrancaRegistrada, 1);
    EXPECT_EQ(t.TipoIdentificadorBoleto, 4);
    EXPECT_EQ(t.Boleto().LocalPagamento, "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    // Zero stands for a date that was not set; the report leaves out the date lines of such a
    // title.
    EXPECT_EQ(t.DataVencimento, 0);
    EXPECT_EQ(t.ValorDocumento, Currency());
    EXPECT_TRUE(t.Boleto().Instrucoes.empty());
    const TslCobranca c;
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.TipoMovimento, tmRetorno);
    EXPECT_EQ(c.Titulos.Count(), 0);
}

// The numbers are pinned because an enumerator inserted in the middle would shift those after it
// without any compile error. Remittance occurrences end at 13 and return occurrences start at 14,
// and the report tests walk the occurrences by number from 0 to 70.
TEST(Enumeracoes, OrdinalsArePositions)
{
    EXPECT_EQ(edWarrant, 30);
    EXPECT_EQ(edRecibo, 27);
    EXPECT_EQ(toRemessaOutrasOcorrencias, 13);
    EXPECT_EQ(toRetornoRegistroConfirmado, 14);
    EXPECT_EQ(toRetornoOutrasOcorrencias, 70);
    EXPECT_EQ(ebBancoNaoReemite, 3);
    EXPECT_EQ(tmOutro, 4);
}

// Assign on an account copies the bank, the branch, the number and UsoBanco, but leaves
// BancoCorrespondente, CIP and ImprimirDigitoBoleto as the destination had them. The two sides
// start with different values, such as "422" against "320", so a field copied by mistake shows at
// once.
TEST(Assign, AccountKeepsItsCorrespondentAndPresentationFields)
{
    TslContaBancaria origem, destino;
    origem.Banco.setCodigo("341");
    origem.CodigoAgencia = "57";
    origem.NumeroConta = "12345";
    origem.Boleto().UsoBanco = "X";
    origem.Boleto().BancoCorrespondente = "422";
    origem.Boleto().CIP = "111";
    origem.Boleto().ImprimirDigitoBoleto = 1;
    destino.Boleto().BancoCorrespondente = "320";
    destino.Boleto().CIP = "222";
    destino.Assign(origem);
    EXPECT_EQ(destino.Banco.Codigo(), "341");
    EXPECT_EQ(destino.CodigoAgencia, "57");
    EXPECT_EQ(destino.NumeroConta, "12345");
    EXPECT_EQ(destino.Boleto().UsoBanco, "X");
    EXPECT_EQ(destino.Boleto().BancoCorrespondente, "320");
    EXPECT_EQ(destino.Boleto().CIP, "222");
    // The source holds 1 and the destination keeps its initial 0, so a copied title does not
    // inherit the request to print the check digit.
    EXPECT_EQ(destino.Boleto().ImprimirDigitoBoleto, 0);
}

// Assign is not the same as copy construction or operator=: it leaves out some fields on purpose,
// and the two company identifiers of the Convenio are among them.
TEST(Assign, TitleCopiesAllButTheJulianDateAndTheAsbaceKey)
{
    TslTitulo origem = apoio::titulo("341");
    origem.Cedente().Convenio().IdentificacaoEmpresa = "EMP";
    origem.Cedente().Convenio().CodigoEmpresaBanco = "CEB";
    origem.Sacado.Endereco().Estado = "SP";
    origem.Boleto().Instrucoes = {"a", "b"};
    origem.Boleto().DataJuliana = "1403";
    origem.Boleto().ChaveASBACE = "K";
    origem.ValorMoraJuros = Currency(1.5);
    TslTitulo destino;
    // Only the destination's CodigoEmpresaBanco is filled beforehand. Finding "MEU" afterwards
    // shows that Assign leaves the field alone, where an empty destination could not tell that
    // from clearing it.
    destino.Cedente().Convenio().CodigoEmpresaBanco = "MEU";
    destino.Assign(origem);
    EXPECT_EQ(destino.NossoNumero, origem.NossoNumero);
    EXPECT_EQ(destino.Cedente().ContaBancaria().Banco.Codigo(), "341");
    EXPECT_EQ(destino.Cedente().CodigoCedente, origem.Cedente().CodigoCedente);
    EXPECT_EQ(destino.Sacado.Endereco().Estado, "SP");
    EXPECT_EQ(destino.Boleto().Instrucoes.size(), 2u);
    EXPECT_EQ(destino.ValorMoraJuros, Currency(1.5));
    EXPECT_EQ(destino.DataVencimento, origem.DataVencimento);
    EXPECT_EQ(destino.Cedente().Convenio().IdentificacaoEmpresa, "");
    EXPECT_EQ(destino.Cedente().Convenio().CodigoEmpresaBanco, "MEU");
    EXPECT_EQ(destino.Boleto().DataJuliana, "");
    EXPECT_EQ(destino.Boleto().ChaveASBACE, "");
}

// The guarantor reads blank on a title that has none, and a written one goes with copies and Assign.
TEST(Assign, GuarantorReadsBlankUntilWrittenAndGoesWithTheTitle)
{
    // A const title cannot create a guarantor when asked for one, so the read has to yield a blank
    // person with the default inscription type.
    const TslTitulo novo;
    EXPECT_EQ(novo.SacadoAvalista().Nome, "");
    EXPECT_EQ(novo.SacadoAvalista().TipoInscricao, tiPessoaFisica);

    TslTitulo t;
    t.SacadoAvalista().Nome = "Fiador da Silva";
    t.SacadoAvalista().Endereco().Cidade = "Lages";
    // The copy is taken before t is changed, so "Fiador da Silva" must survive in it: copies do
    // not share the guarantor with their source.
    TslTitulo copia = t;
    t.SacadoAvalista().Nome = "Outro";
    EXPECT_EQ(copia.SacadoAvalista().Nome, "Fiador da Silva");

    TslTitulo destino;
    destino.Assign(copia);
    EXPECT_EQ(destino.SacadoAvalista().Endereco().Cidade, "Lages");
    destino = t;
    EXPECT_EQ(destino.SacadoAvalista().Nome, "Outro");
    // Assigning from a title without a guarantor has to blank the one already in the destination;
    // skipping the absent value would leave "Outro" behind. The source is read again afterwards to
    // show that it stayed blank too.
    destino.Assign(novo);
    EXPECT_EQ(destino.SacadoAvalista().Nome, "");
    EXPECT_EQ(novo.SacadoAvalista().Nome, "");
}

// Sharing a beneficiary changes no value: only equal ones are shared, a copy has its own, and a change
// through a title that shares it is made on that title's own copy.
TEST(TslTitulo, SharedBeneficiaryReadsAsItsOwn)
{
    // Each title is filled separately with the same values, so the three beneficiaries are equal
    // but distinct objects until PartilharCedente joins them.
    const auto preencher = [](TslTitulo& t) {
        t.Cedente().Nome = "Frigorífico Vale Verde Ltda";
        t.Cedente().ContaBancaria().NumeroConta = "03511";
        t.Cedente().Endereco().Cidade = "Chapecó";
    };
    TslTitulo a, b, c;
    preencher(a);
    preencher(b);
    preencher(c);
    // One differing field deep inside the beneficiary is enough to refuse sharing. The refusal
    // returns false and leaves c with its own agreement code.
    c.Cedente().Convenio().CodigoConvenio = "1234567";
    EXPECT_FALSE(c.PartilharCedente(a));
    EXPECT_FALSE(c.CedentePartilhado(a));
    EXPECT_EQ(c.Cedente().Convenio().CodigoConvenio, "1234567");

    EXPECT_TRUE(b.PartilharCedente(a));
    EXPECT_TRUE(b.CedentePartilhado(a));
    // Asking again when the two already share is a success, not an error, so callers need not
    // check first.
    EXPECT_TRUE(b.PartilharCedente(a));
    // Equal addresses prove that one object serves both titles. The reads go through std::as_const
    // because the non-const Cedente() is the way to write, and writing is what gives a title its
    // own copy.
    EXPECT_EQ(&std::as_const(a).Cedente(), &std::as_const(b).Cedente());

    TslTitulo copia = b;
    EXPECT_FALSE(copia.CedentePartilhado(b));
    EXPECT_EQ(std::as_const(copia).Cedente().Endereco().Cidade, "Chapecó");

    // The write separates b from a first and then changes the city. Everything else must come
    // along into the new copy, which is why the account number is checked as well.
    b.Cedente().Endereco().Cidade = "Concórdia";
    EXPECT_FALSE(b.CedentePartilhado(a));
    EXPECT_EQ(std::as_const(a).Cedente().Endereco().Cidade, "Chapecó");
    EXPECT_EQ(std::as_const(b).Cedente().Endereco().Cidade, "Concórdia");
    EXPECT_EQ(std::as_const(b).Cedente().ContaBancaria().NumeroConta, "03511");

    // A title whose beneficiary was never written reads as a new one and shares with one that does.
    TslTitulo novo, outro;
    outro.Cedente().Nome = "";
    EXPECT_TRUE(novo.PartilharCedente(outro));
    // The blank beneficiary shared a moment ago follows the same rule: naming it through novo must
    // not name it for outro.
    novo.Cedente().Nome = "Novo";
    EXPECT_EQ(std::as_const(outro).Cedente().Nome, "");
}

// Adds nothing to TslTitulo; it gives FindInstanceOf a type that differs from the base, so that
// exact and derived matches can be told apart.
class Derivado : public TslTitulo
{
};

// Add stores a copy, so later changes to the caller's title do not reach the list. Insert and
// SetItem take a unique_ptr and keep that very object, whose address then identifies the item.
TEST(TslTituloList, AddCopiesInsertAndSetTakeOwnership)
{
    TslTituloList lista;
    TslTitulo meu = apoio::titulo("341");
    EXPECT_EQ(lista.Add(meu), 0);
    meu.NossoNumero = "99";
    EXPECT_EQ(lista[0].NossoNumero, "12345678");
    // IndexOf compares addresses, not contents, so the title handed to Add is not found even
    // though the list holds a copy of it.
    EXPECT_EQ(lista.IndexOf(&meu), -1);

    auto proprio = std::make_unique<Derivado>();
    // The raw pointer is taken before the move, because the unique_ptr is null afterwards. It
    // serves to look the item up while the list owns it.
    TslTitulo* p = proprio.get();
    lista.Insert(0, std::move(proprio));
    EXPECT_EQ(lista.IndexOf(p), 0);
    EXPECT_EQ(lista.Count(), 2);

    // The list is now a Derivado followed by a TslTitulo. With true only the exact type counts, so
    // TslTitulo is found at 1; with false derived types count too, so it is found at 0. The second
    // argument is the index to start from, and one past the end gives -1 instead of an error.
    EXPECT_EQ(lista.FindInstanceOf<Derivado>(true), 0);
    EXPECT_EQ(lista.FindInstanceOf<TslTitulo>(true), 1);
    EXPECT_EQ(lista.FindInstanceOf<TslTitulo>(false), 0);
    EXPECT_EQ(lista.FindInstanceOf<Derivado>(true, 1), -1);
    EXPECT_EQ(lista.FindInstanceOf<TslTitulo>(false, 5), -1);

    TslTitulo* copia = &lista[1];
    EXPECT_EQ(lista.Remove(copia), 1);
    EXPECT_EQ(lista.Remove(copia), -1);
    EXPECT_EQ(lista.Count(), 1);

    lista.SetItem(0, std::make_unique<TslTitulo>());
    EXPECT_EQ(lista.IndexOf(p), -1);
    // One item is left, so 1 is the first index out of range. Negative indexes and an insertion
    // beyond the end raise the same error type, and the message carries the rejected index.
    EXPECT_THROW(lista.GetItem(1), EslIndiceLista);
    EXPECT_THROW(lista.GetItem(-1), EslIndiceLista);
    EXPECT_THROW(lista.Insert(3, std::make_unique<TslTitulo>()), EslIndiceLista);
    EXPECT_EQ(apoio::erro([&] { lista.GetItem(7); }), "Índice da lista fora dos limites (7)");
}

// Titles made by Novo share blocks of storage, across which they are removed, replaced and moved
// with the list like the titles a caller hands over.
TEST(TslTituloList, NewTitlesAreItemsLikeAnyOther)
{
    TslTituloList lista;
    // Each title carries its creation index as its number, so the positions after the later
    // changes can be worked out.
    for (int i = 0; i < 40; ++i)
        lista.Novo().NossoNumero = std::to_string(i);
    EXPECT_EQ(lista[39].Boleto().LocalPagamento, "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    EXPECT_EQ(lista[39].CobrancaRegistrada, 1);

    auto proprio = std::make_unique<Derivado>();
    TslTitulo* p = proprio.get();
    // Inserting at 20 moves title "39" to index 40, and removing index 5 brings it back to 39. By
    // the same removal the inserted item drops from 20 to 19 and "6" lands at 5, leaving 40 items.
    lista.Insert(20, std::move(proprio));
    EXPECT_EQ(lista.Remove(&lista[5]), 5);
    lista.SetItem(0, std::make_unique<TslTitulo>());

    TslTituloList outra(std::move(lista));
    TslTituloList terceira;
    terceira.Novo().NossoNumero = "substituído";
    // Move assignment over a list that already has an item must drop that item. The pointer p is
    // still found afterwards, so moving a list keeps its titles at their addresses.
    terceira = std::move(outra);
    ASSERT_EQ(terceira.Count(), 40);
    EXPECT_EQ(terceira[0].NossoNumero, "");
    EXPECT_EQ(terceira[1].NossoNumero, "1");
    EXPECT_EQ(terceira[5].NossoNumero, "6");
    EXPECT_EQ(terceira.IndexOf(p), 19);
    EXPECT_EQ(terceira.FindInstanceOf<Derivado>(true), 19);
    EXPECT_EQ(terceira[39].NossoNumero, "39");

    // A list that was moved from is empty and can be used again, with new titles starting at index
    // 0.
    EXPECT_EQ(lista.Count(), 0);
    lista.Novo().NossoNumero = "de novo";
    EXPECT_EQ(lista[0].NossoNumero, "de novo");
    terceira.Clear();
    EXPECT_EQ(terceira.Count(), 0);
}

TEST(Registro, TwentySevenClassesFoundByCodeAndByName)
{
    std::set<std::string> nomes;
    // Both lookups must return this same object, not merely an equal one. Two classes registered
    // under one code or one name would fail here, since a lookup can only return one of them.
    for (const TslBancoClasse* b : BancosRegistrados()) {
        nomes.insert(b->ClassName());
        EXPECT_EQ(ProcurarBanco(b->Codigo()), b);
        EXPECT_EQ(ProcurarClasse(b->ClassName()), b);
    }
    const std::set<std::string> esperados = {
        "TslBanco001", "TslBanco004", "TslBanco021", "TslBanco033", "TslBanco104", "TslBanco212",
        "TslBanco224", "TslBanco237", "TslBanco246", "TslBanco275", "TslBanco329", "TslBanco341",
        "TslBanco347", "TslBanco356", "TslBanco399", "TslBanco409", "TslBanco422", "TslBanco453",
        "TslBanco457", "TslBanco479", "TslBanco604", "TslBanco643", "TslBanco653", "TslBanco707",
        "TslBanco745", "TslBanco748", "TslBanco756"};
    EXPECT_EQ(nomes, esperados);
    // Codes are normalised before the search, and class names are matched without regard to case.
    // A name still needs its three digits, so "TslBanco41" finds nothing; unknown or non-numeric
    // input gives a null pointer, not an exception.
    EXPECT_EQ(ProcurarBanco("1"), ProcurarBanco("001"));
    EXPECT_EQ(ProcurarBanco(" 33"), ProcurarBanco("033"));
    EXPECT_EQ(ProcurarClasse("TSLBANCO341"), ProcurarBanco("341"));
    EXPECT_EQ(ProcurarBanco("229"), nullptr);
    EXPECT_EQ(ProcurarBanco("abc"), nullptr);
    EXPECT_EQ(ProcurarClasse("TslBanco41"), nullptr);
    EXPECT_EQ(ProcurarClasse("TslBancoABC"), nullptr);
}

// A bank class that offers none of the operations.
class SemOperacoes : public TslBancoClasse
{
public:
    SemOperacoes() : TslBancoClasse("998", TslArquivos::Proprios) {}
};

// The base class answers for operations a bank does not define, by raising a message with the
// bank's code. FormatarBoleto is the exception: its default does nothing.
TEST(Registro, MissingOperationsRaiseTheirMessages)
{
    const SemOperacoes b;
    const TslTitulo t;
    EXPECT_EQ(apoio::erro([&] { b.GetNomeBanco(); }), "O nome do banco 998 não está disponível");
    EXPECT_EQ(apoio::erro([&] { b.CalcularDigitoNossoNumero(t); }),
              "O cálculo do dígito do nosso número para o banco 998 não está disponível");
    EXPECT_EQ(apoio::erro([&] { b.GetCampoLivreCodigoBarra(t); }),
              "A geração de código de barras para títulos do banco 998 não está disponível");
    // Five different letters make both a changed and a swapped field visible in the joined text.
    std::string a = "a", n = "n", c = "c", e = "e", u = "u";
    b.FormatarBoleto(t, a, n, c, e, u);
    EXPECT_EQ(a + n + c + e + u, "anceu");
}

// The three texts are read as signed integers, with leading zeros and outer blanks accepted: 1234
// + 56 - 7 = 1283. The sum may reach the largest 64-bit value, but going beyond it raises an error
// instead of wrapping round to a negative number.
TEST(TslTitulo, ModuloHsbcAddsThreeNumbers)
{
    EXPECT_EQ(TslTitulo::ModuloHsbc("0001234", " 56 ", "-7"), "1283");
    EXPECT_EQ(TslTitulo::ModuloHsbc("9223372036854775806", "1", "0"), "9223372036854775807");
    EXPECT_THROW(TslTitulo::ModuloHsbc("9223372036854775807", "1", "0"), EslConversao);
    for (const char* ruim : {"", "12a", "1.5", "+"})
        EXPECT_EQ(apoio::erro([&] { TslTitulo::ModuloHsbc(ruim, "1", "0"); }),
                  std::string("'") + ruim + "' não é um valor inteiro válido")
            << ruim;
}

// Amounts are held as whole ten-thousandths, so 1234.56 is 12345600. Halves round away from zero
// both when a double is taken in and when cents are worked out: 50 ten-thousandths are half a cent
// and give 1, 49 give 0 and -50 give -1.
TEST(Currency, FourDecimalsAndCents)
{
    EXPECT_EQ(Currency(1234.56).Escalado(), 12345600);
    EXPECT_EQ(Currency(0.00005).Escalado(), 1);
    EXPECT_EQ(Currency(-0.00005).Escalado(), -1);
    EXPECT_EQ(Currency::DeEscalado(50).Centavos(), 1);
    EXPECT_EQ(Currency::DeEscalado(49).Centavos(), 0);
    EXPECT_EQ(Currency::DeEscalado(-50).Centavos(), -1);
    EXPECT_EQ(Currency(99999999.99).Centavos(), 9999999999);
    EXPECT_EQ(Currency(1234567.891).Formatado(), "1.234.567,89");
    EXPECT_EQ(Currency(-0.5).Formatado(), "-0,50");
    EXPECT_EQ(Currency(0).Formatado(), "0,00");
    // A value too large for the scaled integer, or one that is not a number, must raise an error,
    // because converting it would have no defined result.
    EXPECT_THROW(Currency(1e300), EslErro);
    EXPECT_THROW((void)Currency(std::numeric_limits<double>::quiet_NaN()), EslErro);
}

} // namespace
