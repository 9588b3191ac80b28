// The local slip producer over the demo database: each demo bank's title read through the slip title
// query fills the engine so that its bar code and typeable line are those of the same title filled by
// hand; the query's value options and its titles without a row; two payers' titles in one producer;
// a refusal in and out of batch mode; and a demo title's slip written as a PDF.

#include "platform/vcl/Application.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/data/FuncoesSQL.h"
#include "src/slipengine/Datas.h"
#include "tests/support/PluginScreen.h"

#include <QFile>

using namespace vcl;
using namespace Qt::StringLiterals;
using namespace slip;

namespace {

// One demo title as its database row is expected to read, in the shape needed to fill the engine
// by hand. These values are written out here and not taken from the query under test, so a wrong
// column or conversion in the query shows up as a different bar code. A change to the demo row has
// to be repeated here.
struct Titulo
{
    const char* numero;
    const char* banco;
    const char* nossoNumero; // nullptr: the title's own
    int vencimento;          // days after 15/12/2026
    // Whole centavos keep the amount exact: 732040 is R$ 7.320,40, with no binary fraction to
    // round before it reaches the bar code.
    std::int64_t centavos;
    const char* agencia;
    const char* digitoAgencia;
    const char* conta;
    const char* digitoConta;
    const char* cedente;
    const char* digitoCedente;
    const char* convenio;
    const char* carteira;
    const char* parcela;
};

// the demo's titles as their rows say (erp/demo/DemoBoletos.cpp)
const Titulo kTitulos[] = {
    {"BOL-001", "001", nullptr, 28, 732040, "3124", "7", "452107", "3", "004521037", "3", "4521037", "17",
     "001"},
    {"BOL-104", "104", "12345678", 20, 298000, "0611", "2", "30012", "9", "000654321", "5", "654321", "RG",
     "001"},
    {"BOL-237", "237", "00000004986", -10, 1238000, "2290", "1", "0071544", "6", "000071544", "6", "7831100",
     "09", "001"},
    {"BOL-341", "341", "12345678", 25, 84590, "1520", "", "88213", "0", "000088213", "0", "", "109", "001"},
    {"BOL-756", "756", "2345678", 30, 199999, "3069", "", "130012", "4", "000654321", "0", "", "1", "001"},
};

// Builds the reference title straight on the slip engine, without the producer or its queries. The
// bank's title number comes in as an argument so that both sides use the same one, even where it
// was read from the row. Only the payee, account, portfolio, number, instalment, due date and
// value are set; payer, discount and instructions stay at their defaults, so this title serves to
// compare bar codes and typeable lines, not whole slips.
TslTitulo aMao(const Titulo& t, const QString& nossoNumero)
{
    TslTitulo b;
    auto& cb = b.Cedente().ContaBancaria();
    cb.Banco.setCodigo(t.banco);
    cb.CodigoAgencia = t.agencia;
    cb.DigitoAgencia = t.digitoAgencia;
    cb.NumeroConta = t.conta;
    cb.DigitoConta = t.digitoConta;
    b.Cedente().CodigoCedente = t.cedente;
    b.Cedente().DigitoCodigoCedente = t.digitoCedente;
    b.Cedente().Convenio().CodigoConvenio = t.convenio;
    b.Carteira = t.carteira;
    b.NossoNumero = nossoNumero.toStdString();
    b.Boleto().Parcela = t.parcela;
    // Dates count in days, so an offset is simply added: 28 gives 12/01/2027 for BOL-001 and -10
    // gives 05/12/2026 for BOL-237, the one title already overdue on the base date.
    b.DataVencimento = EncodeDate(2026, 12, 15) + t.vencimento;
    b.ValorDocumento = Currency::DeCentavos(t.centavos);
    return b;
}

// Shared steps for these tests. A test stores the wanted titles with lista, creates a producer,
// opens the title query, opens its companion queries and then fills the engine from the current
// row. The selection travels through the stored key list and not through an argument, so the list
// must be written before AbreTitulosBoleto runs.
class ProdutorBoleto : public testsupport::PluginScreenTest
{
protected:
    // Looks the key up by title number, so the tests never depend on the sequence values the demo
    // load happened to produce.
    double chave(const char* numero)
    {
        return session
            ->scalar(
                "SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N",
                {{"N", dbserver::Value(std::string(numero))}})
            .toDouble();
    }
    // Replaces the selection under list 10, the one read when titles are opened with "M". Clearing
    // first matters because several tests call this more than once: without it the keys of the
    // earlier call would stay selected and the row counts would be wrong.
    void lista(std::initializer_list<const char*> numeros)
    {
        LimpaClausulaIn(10);
        for (const char* n : numeros)
            GravaClausulaIn(10, chave(n));
    }
    // Each call gives a new producer with its own engine and queries, which the test owns through
    // the pointer.
    std::unique_ptr<TF_eDocImpressaoBoleto> produtor()
    {
        return std::make_unique<TF_eDocImpressaoBoleto>(Application);
    }
    // Gives the number fixed in the table, or the one stored on the row when the table has
    // nullptr. In the second case the title query must be open and standing on that title's row,
    // so this is called only after AbreTitulosBoleto.
    static QString nossoNumero(const TF_eDocImpressaoBoleto& p, const Titulo& t)
    {
        return t.nossoNumero ? QString::fromLatin1(t.nossoNumero)
                             : p.Q_Impressao_Boleto_Laser->FieldByName(u"NUMERO_TITULO_BANCO"_s).AsString();
    }
    // The base date passed to each opening of the titles; an absent time makes it midnight. It is
    // the same 15/12/2026 from which the due-date offsets in the table count.
    const QDateTime base{QDate(2026, 12, 15), QTime()};
};

TEST_F(ProdutorBoleto, EachDemoBankGivesTheBarCodeOfTheTitleFilledByHand)
{
    for (const Titulo& t : kTitulos) {
        SCOPED_TRACE(t.numero);
        lista({t.numero});
        // A new producer for each bank keeps one title's engine state from helping or spoiling the
        // next.
        auto p = produtor();
        p->AbreTitulosBoleto(u"M"_s, 0, base);
        // Everything below reads the current row, so an empty or doubled result ends the test
        // here.
        ASSERT_EQ(p->Q_Impressao_Boleto_Laser->RecordCount(), 1);
        p->AbreConsultasCompanheiras();
        const QString nn = nossoNumero(*p, t);
        const TSaidaBoleto s = p->PreencheBoletoTitulo(nn, 0);
        const TLeituraBoleto l = p->LeBoletoPreenchido(s);
        TslTitulo manual = aMao(t, nn);
        // Both codes come from the same engine, so a difference points at the data the producer
        // put in, not at the calculation.
        EXPECT_EQ(p->slBoleto.CodigoBarra().Codigo(), manual.CodigoBarra().Codigo());
        EXPECT_EQ(l.linhaDigitavel.toStdString(), manual.CodigoBarra().LinhaDigitavel().view());
        // The formatted line has 47 digits, three dots and four spaces, 54 characters together.
        // Checking the length catches the case where both sides agree on an empty or unformatted
        // line.
        EXPECT_EQ(l.linhaDigitavel.size(), 54);
    }
}

TEST_F(ProdutorBoleto, WhatTheTitleQueryReads)
{
    lista({"BOL-001"});
    auto p = produtor();
    p->AbreTitulosBoleto(u"M"_s, 0, base);
    p->AbreConsultasCompanheiras();
    const TSaidaBoleto s = p->PreencheBoletoTitulo(u"45210370000018231"_s, 0);
    // A reference to the producer's own engine, not a copy: a later fill changes what it shows, so
    // the checks through it all come before the next titles are opened.
    const TslTitulo& b = p->slBoleto;
    EXPECT_EQ(b.Sacado.Nome.view(), "SUPERMERCADO ESTRELA DE GOIÁS LTDA");
    EXPECT_EQ(b.Sacado.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(b.Sacado.NumeroCPFCGC.view(), "11222333000181");
    EXPECT_EQ(b.Sacado.Endereco().Rua, "AV. GOIÁS, 1200");
    EXPECT_EQ(b.Sacado.Endereco().Cidade, "GOIÂNIA");
    EXPECT_EQ(b.Sacado.Endereco().CEP, "74015010");
    // the account's guarantor, its CNPJ typed with punctuation
    EXPECT_EQ(b.SacadoAvalista().Nome.view(), "SERRA AZUL TRANSPORTES LTDA");
    EXPECT_EQ(b.SacadoAvalista().NumeroCPFCGC.view(), "58491627000172");
    // 3 % of 7.320,40 until ten days before the due date
    EXPECT_EQ(b.ValorDesconto.Centavos(), 21961);
    // The due date is 28 days after the base and the discount ends ten days earlier, hence 18
    // days: 02/01/2027, the date that also appears in the observation below. The amount is 3 % of
    // 7320.40 = 219.612, kept as 219.61.
    EXPECT_EQ(b.DataDesconto, EncodeDate(2026, 12, 15) + 18);
    EXPECT_EQ(b.ValorMoraJuros.Centavos(), 242);
    EXPECT_EQ(b.EspecieDocumento, edDuplicataMercantil);
    // processed at the workstation's time
    EXPECT_DOUBLE_EQ(b.DataProcessamento, EncodeDate(2026, 12, 15) + 0.375);
    // the account's observation, with the portfolio's protest days as a sentence
    EXPECT_EQ(
        s.observacao,
        u"Título negociado com Sujeito a Protesto após 5 dias do Vencimento. Após 02/01/2027 não conceder desconto."_s);
    // The producer keeps the observation twice: V_ObservacaoBoleto holds the template with its
    // tags, while the returned text has them replaced. ObservacaoDiasProtesto is 1 here, where the
    // template has the protest tag, and 0 for BOL-104 in the two-payer test.
    EXPECT_EQ(p->ObservacaoDiasProtesto(), 1);
    EXPECT_EQ(p->V_ObservacaoBoleto,
              u"Título negociado com <dias protesto>. Após <data desconto> não conceder desconto."_s);
    // Agency and digit joined by bars; the four parts after them stay empty but keep their
    // separators, so the number of parts does not change.
    EXPECT_EQ(p->V_DadosAgenciaBoleto, u"3124|7||||"_s);

    // the open value less the abatement instruction; the updated value moves the due date to the base
    lista({"BOL-104"});
    // Option 1 takes the abatement off the open value: 2980.00 - 150.00 = 2830.00. Under option 0
    // the same title enters the bar code with its full 2980.00, as the first test shows.
    p->AbreTitulosBoleto(u"M"_s, 1, base);
    EXPECT_DOUBLE_EQ(p->Q_Impressao_Boleto_Laser->FieldByName(u"VALOR"_s).AsFloat(), 2830.00);
    EXPECT_DOUBLE_EQ(p->Q_Impressao_Boleto_Laser->FieldByName(u"DESCONTO_ABATIMENTO"_s).AsFloat(), 150.00);
    lista({"BOL-237"});
    p->AbreTitulosBoleto(u"M"_s, 2, base);
    const db::TQuery& q = *p->Q_Impressao_Boleto_Laser;
    // The title was due on 05/12/2026; with option 2 the query itself returns the base date as the
    // due date, together with the updated value.
    EXPECT_EQ(q.FieldByName(u"DATA_VENCIMENTO"_s).AsDateTime().date(), QDate(2026, 12, 15));
    // ten days late: the fine of 2 % and ten days of 0,05 % a day... of the title's own interest
    EXPECT_GT(q.FieldByName(u"VALOR"_s).AsFloat(), 12380.00);
    p->AbreConsultasCompanheiras();
    p->PreencheBoletoTitulo(u"00000004986"_s, 2);
    // With option 2 the late charges are already part of the value, so the engine must get no
    // daily interest, which would charge it a second time. The last instruction line tells the
    // payer that the value was updated.
    EXPECT_EQ(p->slBoleto.ValorMoraJuros.Centavos(), 0);
    EXPECT_EQ(p->slBoleto.Boleto().Instrucoes.back(),
              "VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS.");

    // a settled title and one of a species that is not collected by a bank yield no row
    session->execute(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET DATA_BAIXA = TRUNC(SYSDATE) WHERE NUMERO_TITULO = 'BOL-341'");
    // Both titles go into one selection, so a single empty result covers the two exclusions.
    lista({"BOL-341", "20871/1"});
    p->AbreTitulosBoleto(u"M"_s, 0, base);
    EXPECT_TRUE(p->Q_Impressao_Boleto_Laser->IsEmpty());
}

// Opening with "A" selects by invoice: list 9 holds invoice keys and the titles are found from
// them. The other tests use "M", where list 10 holds the title keys themselves.
TEST_F(ProdutorBoleto, AnInvoicesTitlesAndTheirOrderAndInvoiceNumbers)
{
    const double nota =
        session->scalar("SELECT SEQUENCIAL_NOTA_SAIDA FROM NIMBO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = 58812")
            .toDouble();
    LimpaClausulaIn(9);
    GravaClausulaIn(9, nota);
    // A decoy: if list 10 were read here, BOL-001 would come back in place of, or beside, BOL-237.
    lista({"BOL-001"}); // key 10 is not read for invoicing
    auto p = produtor();
    p->AbreTitulosBoleto(u"A"_s, 0, base);
    db::TQuery& q = *p->Q_Impressao_Boleto_Laser;
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(u"NUMERO_TITULO"_s).AsString(), u"BOL-237"_s);
    EXPECT_EQ(q.FieldByName(u"NOTA_SAIDA"_s).AsInteger(), 58812);
    EXPECT_EQ(q.FieldByName(u"CODIGO_CLIENTE_REPRESENTANTE"_s).AsString(), u"9103/7"_s);
    p->AbreConsultasCompanheiras();
    const TSaidaBoleto s = p->PreencheBoletoTitulo(u"00000004986"_s, 0);
    // The daily interest is 0,05 % of the face value: 12380.00 x 0.0005 = 6.19. The order and
    // invoice numbers are filled into the same text.
    EXPECT_EQ(s.observacao, u"Multa de 2,00% e mora de R$ 6,19 ao dia. Pedido 31877, NF 58812."_s);
    // The observation is split at the end of the sentence into two instruction lines. The array
    // has eight places and the six not named here are empty, so the comparison also proves that
    // nothing is left in them.
    EXPECT_EQ(p->LeBoletoPreenchido(s).linhasInstrucao,
              (std::array<QString, 8>{u"Multa de 2,00% e mora de R$ 6,19 ao dia."_s,
                                      u"Pedido 31877, NF 58812."_s}));

    // the bank's choice of the slip's document number
    const struct
    {
        const char* escolha;
        const char* numero;
    } casos[] = {{"N", "58812"}, {"P", "31877"}, {"T", "BOL-237"}};
    // The choice is stored on the bank's row, so the titles are opened again after each update. N
    // gives the invoice, P the order and T the title's own number, and both number columns of the
    // query must follow it.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escolha);
        dbserver::Binds b{{"E", dbserver::Value(std::string(c.escolha))}};
        session->execute("UPDATE NIMBO_FIN.BANCO SET NUMERO_DOCUMENTO_BOLETO = :E WHERE CODIGO_BANCO = 237",
                         b);
        p->AbreTitulosBoleto(u"A"_s, 0, base);
        EXPECT_EQ(p->Q_Impressao_Boleto_Laser->FieldByName(u"NUMERO_TITULO"_s).AsString().toStdString(),
                  c.numero);
        EXPECT_EQ(p->Q_Impressao_Boleto_Laser->FieldByName(u"NUMERO_DOCUMENTO"_s).AsString().toStdString(),
                  c.numero);
    }
}

// Under this billing method the payee data come from another company and the method has its own
// instruction lines, which are used only when the bank has no observation. The test fills the same
// title both ways.
TEST_F(ProdutorBoleto, BillingMethodEReadsTheSisterCompanyAndAddsItsLines)
{
    // The setting is changed before the producer exists, so it is in force for everything the
    // producer reads.
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET CALCULO_FATURAMENTO = 'METODO_E'");
    lista({"BOL-104"});
    auto p = produtor();
    EXPECT_EQ(p->Metodo_Faturamento(), u"METODO_E"_s);
    p->AbreTitulosBoleto(u"M"_s, 0, base);
    p->AbreConsultasCompanheiras();
    EXPECT_EQ(p->Q_DadosCedente->FieldByName(u"CEDENTE"_s).AsString(), u"SERRA AZUL TRANSPORTES LTDA"_s);
    // the bank's observation stands in for the method's lines
    p->PreencheBoletoTitulo(u"12345678"_s, 0);
    EXPECT_EQ(p->slBoleto.EspecieDocumento, edDuplicataMercantil);
    // The comparison is exact, so the leading line of two spaces is part of what is expected.
    EXPECT_EQ(p->slBoleto.Boleto().Instrucoes,
              (std::vector<std::string>{"  ", "Após o vencimento cobrar multa e juros de mora."}));

    session->execute("UPDATE NIMBO_FIN.BANCO SET OBSERVACAO_BOLETO = NULL WHERE CODIGO_BANCO = 104");
    // Neither query is opened again, so the bank's observation has to be read while filling. The
    // list must then hold exactly the method's three lines: a fill replaces the instructions of
    // the previous one and does not append to them. The document species changes along with them,
    // from edDuplicataMercantil to edFatura.
    p->PreencheBoletoTitulo(u"12345678"_s, 0);
    EXPECT_EQ(p->slBoleto.EspecieDocumento, edFatura);
    EXPECT_EQ(p->slBoleto.Boleto().Instrucoes,
              (std::vector<std::string>{"Apos o vencimento cobrar 2%",
                                        "***Ordem de pagamento nao quita o boleto***",
                                        "Sujeito a protesto apos 03 dias do vencimento"}));
    EXPECT_EQ(p->slBoleto.ValorAbatimento.Centavos(), 0); // the title has no discount
}

// One producer fills several slips with the same engine, so whatever a fill does not set again
// would be printed on the next payer's slip. BOL-001 has a guarantor, a discount and a protest
// sentence that must all be gone when BOL-104 follows; a producer that has only ever seen BOL-104
// gives the expected state.
TEST_F(ProdutorBoleto, TwoPayersInOneProducerNeverMix)
{
    lista({"BOL-001", "BOL-104"});
    auto p = produtor();
    p->AbreTitulosBoleto(u"M"_s, 0, base);
    ASSERT_EQ(p->Q_Impressao_Boleto_Laser->RecordCount(), 2);
    p->AbreConsultasCompanheiras();
    p->PreencheBoletoTitulo(u"45210370000018231"_s, 0);
    // Makes sure the first fill really left a guarantor in the engine; otherwise finding it empty
    // later would prove nothing.
    ASSERT_EQ(p->slBoleto.SacadoAvalista().Nome.view(), "SERRA AZUL TRANSPORTES LTDA");
    // Filling reads the current row and does not advance, so the caller moves to the next title.
    p->Q_Impressao_Boleto_Laser->Next();
    const TSaidaBoleto s = p->PreencheBoletoTitulo(u"12345678"_s, 0);

    // The first producer has finished by now, so the selection can be replaced for the second one.
    lista({"BOL-104"});
    auto sozinho = produtor();
    sozinho->AbreTitulosBoleto(u"M"_s, 0, base);
    sozinho->AbreConsultasCompanheiras();
    const TSaidaBoleto so = sozinho->PreencheBoletoTitulo(u"12345678"_s, 0);

    TslTitulo& a = p->slBoleto;
    TslTitulo& b = sozinho->slBoleto;
    EXPECT_EQ(a.Sacado, b.Sacado);
    // The empty name is checked on its own as well, because comparing the two engines would also
    // pass if both carried the same wrong guarantor.
    EXPECT_EQ(a.SacadoAvalista().Nome.view(), "");
    EXPECT_EQ(a.SacadoAvalista(), b.SacadoAvalista());
    EXPECT_EQ(a.Cedente(), b.Cedente());
    EXPECT_EQ(a.Boleto().Instrucoes, b.Boleto().Instrucoes);
    EXPECT_EQ(a.ValorDesconto, b.ValorDesconto);
    EXPECT_EQ(a.DataDesconto, b.DataDesconto);
    EXPECT_EQ(a.CodigoBarra().Codigo(), b.CodigoBarra().Codigo());
    EXPECT_EQ(s.observacao, so.observacao);
    EXPECT_EQ(p->ObservacaoDiasProtesto(), 0);
    EXPECT_EQ(p->V_ObservacaoBoleto, sozinho->V_ObservacaoBoleto);
}

TEST_F(ProdutorBoleto, TheServerFunctionsTheTitleQueryCalls)
{
    // Turns a null result into a visible word, so that a text without digits, which gives null and
    // not an empty string, can stand in the table beside the ordinary results.
    const auto texto = [&](const std::string& sql) {
        const dbserver::Value v = session->scalar(sql);
        return v.isNull() ? std::string("(null)") : v.text();
    };
    const struct
    {
        const char* sql;
        const char* esperado;
    } casos[] = {
        {"SELECT NIMBO.SO_NUMERO('75.905-000') FROM DUAL", "75905000"},
        {"SELECT NIMBO.SO_NUMERO('58.491.627/0001-72') FROM DUAL", "58491627000172"},
        {"SELECT NIMBO.SO_NUMERO('12345') FROM DUAL", "12345"},
        {"SELECT NIMBO.SO_NUMERO('sem CEP') FROM DUAL", "(null)"},
        {"SELECT NIMBO_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE(341, '8821') FROM DUAL", "008821"},
        {"SELECT NIMBO_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE(104, '6543215') FROM DUAL", "6543215"},
        {"SELECT NIMBO_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE(237, '1234567890') FROM DUAL", "1234567890"},
    };
    // The payee code is only ever lengthened in these cases: 8821 for bank 341 is filled with
    // zeros to 008821, while the codes of seven and ten digits come back uncut.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(texto(c.sql), c.esperado);
    }
    // the second title a client gets from a company on one day is its second instalment
    const double primeiro = chave("BOL-756");
    // The copy keeps company, client and issue date, which is what makes it the second title of
    // the same day; only the key, the number and the due date differ, the last moving from
    // 14/01/2027 to 13/02/2027. Columns not listed are not copied, and that is why the slip query
    // leaves this title out further down.
    session->execute(
        "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, NUMERO_TITULO, "
        "CODIGO_CLIENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) SELECT "
        "NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL, CODIGO_EMPRESA, 'BOL-756/2', CODIGO_CLIENTE, DATA_EMISSAO, "
        "DATA_VENCIMENTO + 30, VALOR FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'BOL-756'");
    // One set of binds serves both statements, although each names only one of the two keys.
    const dbserver::Binds b{{"A", dbserver::Value(primeiro)}, {"B", dbserver::Value(chave("BOL-756/2"))}};
    EXPECT_EQ(session->scalar("SELECT NIMBO_FIN.PARCELA(:A) FROM DUAL", b).text(), "001");
    EXPECT_EQ(session->scalar("SELECT NIMBO_FIN.PARCELA(:B) FROM DUAL", b).text(), "002");
    // the slip title query calls them row by row; bank 756 prints instalment 001 whatever it is
    lista({"BOL-756", "BOL-756/2"});
    auto p = produtor();
    p->AbreTitulosBoleto(u"M"_s, 1, base);
    EXPECT_EQ(p->Q_Impressao_Boleto_Laser->RecordCount(), 1); // the second has no collection species
    EXPECT_EQ(p->Q_Impressao_Boleto_Laser->FieldByName(u"PARCELA"_s).AsString(), u"001"_s);
    // Option 1 leaves the value at its full 1999.99, as this title has no abatement to take off.
    EXPECT_DOUBLE_EQ(p->Q_Impressao_Boleto_Laser->FieldByName(u"VALOR"_s).AsFloat(), 1999.99);
    EXPECT_EQ(p->Q_Impressao_Boleto_Laser->FieldByName(u"CEP"_s).AsString(), u"75905000"_s);
}

// In batch mode the refusal must carry its text to the caller, which handles many titles and
// cannot stop at a message box. Otherwise the user sees the box and a silent EAbort ends the
// operation. The flag is read at each call, so one producer can show both ways.
TEST_F(ProdutorBoleto, RefusesByExceptionInBatchAndByBoxOtherwise)
{
    auto p = produtor();
    p->ImpressaoBoletoPelaTelaTituloReceber = true;
    try {
        p->Recusa(u"Não há boletos a serem impressos!"_s);
        FAIL();
    } catch (const EAbort&) {
        FAIL() << "silent abort in batch mode";
    } catch (const Exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), u"Não há boletos a serem impressos!"_s);
    }
    p->ImpressaoBoletoPelaTelaTituloReceber = false;
    // The expected box is registered before the call, because Recusa opens it and waits for the
    // answer before it throws.
    Script.Expect(mtError, u"Não há boletos a serem impressos!"_s).Buttons({mbOK});
    EXPECT_THROW(p->Recusa(u"Não há boletos a serem impressos!"_s), EAbort);
}

TEST_F(ProdutorBoleto, WritesADemoTitlesSlipAsAPdf)
{
    lista({"BOL-237"});
    auto p = produtor();
    p->AbreTitulosBoleto(u"M"_s, 0, base);
    p->AbreConsultasCompanheiras();
    p->PreencheBoletoTitulo(u"00000004986"_s, 0);
    std::vector<std::string> mensagem;
    // GerarPDF chooses the file and returns its path, so the test has to remove it at the end. The
    // engine must already be filled, as nothing is passed here about the title.
    const QString caminho = QString::fromStdString(p->slBoleto.GerarPDF("X", "M", mensagem));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    // Only the signature at the start of the file is checked, which tells a real PDF from an empty
    // or half-written file without depending on the layout.
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    EXPECT_FALSE(mensagem.empty());
    // Closed before removal, since Windows does not delete a file that is still open.
    f.close();
    QFile::remove(caminho);
}

} // namespace

// The account's observation may name the title's client and agent: both are read from the title
// (BOL-237: client 9103, and agent 141 given here; not the agent 7 of its order) and printed among
// the slip's instruction lines; a title without an agent leaves the agent empty.
TEST_F(ProdutorBoleto, TheObservationNamesTheTitlesClientAndAgent)
{
    // The template is changed on the account that BOL-237 uses, 0071544, before the producer opens
    // anything.
    session->execute("UPDATE NIMBO_FIN.CONTA_CORRENTE SET OBSERVACAO_BOLETO = "
                     "'Cliente <codigo cliente>, agente <codigo agente>.' WHERE NUMERO_CONTA = '0071544'");
    // 141 differs from the order's agent 7, so the printed number shows which of the two was read.
    session->execute(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET CODIGO_REPRESENTANTE = 141 WHERE NUMERO_TITULO = 'BOL-237'");
    lista({"BOL-237"});
    auto p = produtor();
    p->AbreTitulosBoleto(u"M"_s, 0, base);
    ASSERT_EQ(p->Q_Impressao_Boleto_Laser->RecordCount(), 1);
    p->AbreConsultasCompanheiras();
    const TSaidaBoleto s = p->PreencheBoletoTitulo(u"00000004986"_s, 0);
    EXPECT_EQ(s.observacao, u"Cliente 9103, agente 141."_s);
    EXPECT_EQ(p->LeBoletoPreenchido(s).linhasInstrucao[0], u"Cliente 9103, agente 141."_s);

    session->execute(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET CODIGO_REPRESENTANTE = NULL WHERE NUMERO_TITULO = 'BOL-237'");
    // The same producer fills again without reopening its queries, so the agent is read during the
    // fill. A null agent replaces the tag with nothing and the text around it stays, which leaves
    // the space before the full stop.
    EXPECT_EQ(p->PreencheBoletoTitulo(u"00000004986"_s, 0).observacao, u"Cliente 9103, agente ."_s);
}
