// The filling of the slip engine from a title's rows: that it gives the slip a hand-filled title of
// the same data gives, per bank; what the value option, the payer's type, the guarantor's CNPJ and the
// observation change; the eight stored lines; and that a title never shows what an earlier title of
// the same engine object left in it.

#include "src/banking/PreenchimentoBoleto.h"
#include "src/slipengine/Datas.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace Qt::StringLiterals;
using namespace slip;

namespace {

// One bank's account data, read by both entrada and aMao, so a changed row moves the two sides of
// the comparison together. Only the beneficiary code is held twice, once as each side needs it.
struct Banco
{
    const char* codigo;
    // Reaches the filling through TEntradaBoleto's own nossoNumero field, not as a column of the
    // title's row.
    const char* nossoNumero;
    const char* carteira;
    const char* agencia;
    const char* digitoAgencia;
    const char* conta;
    const char* digitoConta;
    const char* cedente; // CODIGO_CEDENTE as the account holds it
    const char* digitoCedente;
    // Written out rather than computed from cedente, so the hand-filled title doesn't depend on
    // the padding under test: "71544" is "000071544" here.
    const char* cedenteNoBoleto; // as the slip takes it: nine digits
    // Empty for banks 341 and 756. aMao copies it into both CodigoConvenio and CodigoEmpresaBanco.
    const char* convenio;        // CODIGO_EMPRESA_BANCO
    const char* parcela;
};

// The tests pick rows by position: 0 is bank 1, 1 is 104, 2 is 237, 3 is 341. Add new banks at the
// end; a row put in the middle would silently switch the bank of the tests below.
const Banco kBancos[] = {
    {"1", "45210370000018231", "17", "3124", "7", "452107", "3", "4521037", "3", "004521037", "4521037", "1"},
    {"104", "12345678", "1", "0611", "2", "30012", "9", "654321", "5", "000654321", "654321", "1"},
    {"237", "00000004986", "09", "2290", "1", "0071544", "6", "71544", "6", "000071544", "7831100", "1"},
    {"341", "12345678", "109", "1520", "", "88213", "0", "88213", "0", "000088213", "", "1"},
    {"756", "2345678", "1", "3069", "", "130012", "4", "654321", "0", "000654321", "", "001"},
};

// Dates are plain numbers counted in days, so a fraction added to the result is a time of day, and
// 0 stands for "no date" in the expectations.
double dia(int a, int m, int d)
{
    return EncodeDate(a, m, d);
}

// Builds a complete input for one bank: the title's row, the agency's row and the beneficiary's
// row. The value option, billing method, interest calculation, batch mark and bank observation
// keep their defaults. Tests then set those fields or call define again with the same column name
// to replace a value.
TEntradaBoleto entrada(const Banco& b)
{
    TEntradaBoleto e;
    TLinhaBoleto& t = e.titulo;
    // Numeric columns go in as doubles, so the table's "104" becomes 104.0; codes and account
    // numbers stay text, which keeps leading zeros such as those of "0611".
    t.define(u"CODIGO_BANCO"_s, QString::fromLatin1(b.codigo).toDouble());
    t.define(u"SEQUENCIAL_TITULO_RECEBER"_s, 501.0);
    t.define(u"DATA_EMISSAO"_s, dia(2026, 12, 1));
    // Due date and value are repeated as constants in aMao; change them in both places or the bar
    // codes stop matching.
    t.define(u"DATA_VENCIMENTO"_s, dia(2027, 1, 15));
    t.define(u"NUMERO_TITULO"_s, u"20871/1"_s);
    t.define(u"VALOR"_s, 4870.50);
    t.define(u"CARTEIRA"_s, QString::fromLatin1(b.carteira));
    t.define(u"CODIGO_CEDENTE"_s, QString::fromLatin1(b.cedente));
    t.define(u"DIGITO_CEDENTE"_s, QString::fromLatin1(b.digitoCedente));
    t.define(u"CODIGO_EMPRESA_BANCO"_s, QString::fromLatin1(b.convenio));
    t.define(u"CONTA_CORRENTE_DEFAULT"_s, QString::fromLatin1(b.conta));
    t.define(u"DIGITO_CONTA_CORRENTE_DEFAULT"_s, QString::fromLatin1(b.digitoConta));
    t.define(u"PARCELA"_s, QString::fromLatin1(b.parcela));
    t.define(u"TIPO_IDENTIFICADOR_BOLETO"_s, 4.0);
    t.define(u"COBRANCA_REGISTRADA"_s, 1.0);
    t.define(u"LOCAL_PAGAMENTO"_s, u"PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"_s);
    t.define(u"NOME_CLIENTE"_s, u"FRIGORÍFICO SANTA CLARA LTDA"_s);
    t.define(u"CNPJ_CLIENTE"_s, u"12.345.678/0001-95"_s);
    t.define(u"TIPO_INSCRICAO"_s, u"J"_s);
    t.define(u"ENDERECO"_s, u"RUA DAS PALMEIRAS, 120"_s);
    t.define(u"CEP"_s, u"79002000"_s);
    t.define(u"BAIRRO"_s, u"CENTRO"_s);
    t.define(u"CIDADE"_s, u"CAMPO GRANDE"_s);
    t.define(u"UF"_s, u"MS"_s);
    // The amounts from here to the fine feed the expectations in cents: 97.41 is the 9741 of
    // discount or abatement, 1.62 the 162 of daily interest, and 2.0 the "2%" in the fine line.
    t.define(u"VALOR_DESCONTO"_s, 97.41);
    t.define(u"DATA_DESCONTO"_s, dia(2027, 1, 5));
    t.define(u"MORA_DIARIA"_s, 1.62);
    t.define(u"MULTA"_s, 2.0);
    e.agencia.define(u"CODIGO_AGENCIA_DEFAULT"_s, QString::fromLatin1(b.agencia));
    e.agencia.define(u"DIGITO_AGENCIA_DEFAULT"_s, QString::fromLatin1(b.digitoAgencia));
    e.dadosCedente.define(u"CEDENTE"_s, u"FRIGORÍFICO BOA VISTA S.A."_s);
    e.dadosCedente.define(u"CGC"_s, u"04.123.456/0001-10"_s);
    e.nossoNumero = QString::fromLatin1(b.nossoNumero);
    // A fraction of 0.375 is nine in the morning. The moment is fixed so that no result depends on
    // the day the tests run.
    e.agora = dia(2026, 12, 15) + 0.375;
    return e;
}

// The reference title: it sets the engine's fields directly, without PreencheBoleto, so an error
// in the filling can't appear on both sides. Payer, discount, interest and instructions are left
// out, because it is compared only by bar code and digit line.
TslTitulo aMao(const Banco& b)
{
    TslTitulo t;
    auto& cb = t.Cedente().ContaBancaria();
    cb.Banco.setCodigo(b.codigo);
    cb.CodigoAgencia = b.agencia;
    cb.DigitoAgencia = b.digitoAgencia;
    cb.NumeroConta = b.conta;
    cb.DigitoConta = b.digitoConta;
    t.Cedente().CodigoCedente = b.cedenteNoBoleto;
    t.Cedente().DigitoCodigoCedente = b.digitoCedente;
    t.Cedente().Convenio().CodigoConvenio = b.convenio;
    t.Cedente().Convenio().CodigoEmpresaBanco = b.convenio;
    t.Carteira = b.carteira;
    t.NossoNumero = b.nossoNumero;
    t.Boleto().Parcela = b.parcela;
    t.DataVencimento = dia(2027, 1, 15);
    // The same 4870.50 that entrada gives as VALOR, written as whole cents.
    t.ValorDocumento = Currency::DeCentavos(487050);
    return t;
}

// Returns a copy of the slip's lines as a plain vector, so a single comparison covers their
// number, order and text.
std::vector<std::string> instrucoes(const TslTitulo& t)
{
    return t.Boleto().Instrucoes;
}

TEST(PreenchimentoBoleto, GivesTheBarCodeOfTheSameTitleFilledByHand)
{
    for (const Banco& b : kBancos) {
        SCOPED_TRACE(b.codigo);
        // A new title for each bank, so nothing from the previous row can help or spoil this one.
        TslTitulo preenchido;
        PreencheBoleto(preenchido, entrada(b));
        TslTitulo manual = aMao(b);
        const TslCobCodBar codigo = preenchido.CodigoBarra();
        EXPECT_EQ(codigo.Codigo(), manual.CodigoBarra().Codigo());
        EXPECT_EQ(codigo.LinhaDigitavel().view(), manual.CodigoBarra().LinhaDigitavel().view());
        // Equality alone would also hold if both codes came out empty or short; the 44 positions
        // of a Brazilian slip's bar code rule that out.
        EXPECT_EQ(codigo.Codigo().size(), 44u);
    }
}

TEST(PreenchimentoBoleto, ValueOptionsAndBillingMethods)
{
    // One combination of value option, billing method and interest calculation, with all that it
    // must produce. As the case names show, option 0 is the title's value, 1 the open value and 2
    // the updated value.
    struct Caso
    {
        const char* caso;
        int opcao;
        const char* metodo;
        const char* calculoMora;
        std::int64_t desconto, abatimento, mora; // in cents
        // A 0 means the slip must carry no such date.
        double dataAbatimento, dataDesconto;
        std::vector<std::string> instrucoes;
        TEspecieDocumento especie;
    };
    // The same day as entrada's DATA_DESCONTO; method E must move it from the discount to the
    // abatement.
    const double d = dia(2027, 1, 5);
    // The 7890 of the second case is 1.62 taken as a percentage: 1.62% of 4870.50 is 78.9021, so
    // 78.90. Option 2 clears discount, abatement, interest and both dates whatever the method.
    // With method E, that option drops the fine line, keeps the other two and puts the exclusive
    // lines after them.
    const Caso casos[] = {
        {"value of the title: discount and interest a day", 0, "", "", 9741, 0, 162, 0, d, {}, edRecibo},
        {"open value, interest as a percentage", 1, "", "METODO_C", 9741, 0, 7890, 0, d, {}, edRecibo},
        {"updated value: none of them, and the two exclusive lines",
         2,
         "",
         "METODO_C",
         0,
         0,
         0,
         0,
         0,
         {"ESTE BOLETO DESTINA-SE A PAGAMENTO EXCLUSIVO ATÉ A DATA EXPRESSA NO CAMPO VENCIMENTO.",
          "VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS."},
         edRecibo},
        {"method C: the discount is an abatement", 0, "METODO_C", "", 0, 9741, 162, 0, 0, {}, edRecibo},
        {"method E: abatement with its date, fine and protest lines",
         0,
         "METODO_E",
         "",
         0,
         9741,
         162,
         d,
         0,
         {"Apos o vencimento cobrar 2%", "***Ordem de pagamento nao quita o boleto***",
          "Sujeito a protesto apos 03 dias do vencimento"},
         edFatura},
        {"method E, updated value: no fine line",
         2,
         "METODO_E",
         "",
         0,
         0,
         0,
         0,
         0,
         {"***Ordem de pagamento nao quita o boleto***", "Sujeito a protesto apos 03 dias do vencimento",
          "ESTE BOLETO DESTINA-SE A PAGAMENTO EXCLUSIVO ATÉ A DATA EXPRESSA NO CAMPO VENCIMENTO.",
          "VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS."},
         edFatura},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Bank 237 serves all the cases, so a difference can come only from the options.
        TEntradaBoleto e = entrada(kBancos[2]);
        e.opcaoValor = c.opcao;
        e.metodoFaturamento = QString::fromLatin1(c.metodo);
        e.calculoMora = QString::fromLatin1(c.calculoMora);
        TslTitulo t;
        PreencheBoleto(t, e);
        // Amounts are compared as whole cents, which avoids floating-point rounding in the check.
        EXPECT_EQ(t.ValorDesconto.Centavos(), c.desconto);
        EXPECT_EQ(t.ValorAbatimento.Centavos(), c.abatimento);
        EXPECT_EQ(t.ValorMoraJuros.Centavos(), c.mora);
        EXPECT_EQ(t.DataAbatimento, c.dataAbatimento);
        EXPECT_EQ(t.DataDesconto, c.dataDesconto);
        EXPECT_EQ(instrucoes(t), c.instrucoes);
        EXPECT_EQ(t.EspecieDocumento, c.especie);
    }
}

TEST(PreenchimentoBoleto, PayerTypeAndGuarantorDocument)
{
    struct Caso
    {
        const char* caso;
        // A QVariant rather than text, so that a case can pass a null column.
        QVariant tipo;
        const char* documento;
        TTipoInscricao inscricao;
        const char* numero;
    };
    // Only the legal person's document loses its punctuation; the natural person's keeps dots and
    // dash. A null type follows the legal person's path.
    const Caso casos[] = {
        {"natural person keeps the document as typed", u"F"_s, "123.456.789-09", tiPessoaFisica,
         "123.456.789-09"},
        {"legal person: its fourteen digits", u"J"_s, "12.345.678/0001-95", tiPessoaJuridica,
         "12345678000195"},
        {"no type is a legal person", QVariant(), "12.345.678/0001-95", tiPessoaJuridica, "12345678000195"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        TEntradaBoleto e = entrada(kBancos[3]);
        e.titulo.define(u"TIPO_INSCRICAO"_s, c.tipo);
        e.titulo.define(u"CNPJ_CLIENTE"_s, QString::fromLatin1(c.documento));
        TslTitulo t;
        PreencheBoleto(t, e);
        EXPECT_EQ(t.Sacado.TipoInscricao, c.inscricao);
        EXPECT_EQ(t.Sacado.NumeroCPFCGC.view(), c.numero);
    }

    // The guarantor's document is reduced to digits and filled with zeros on the left to fourteen:
    // the eleven digits of "123.456.789-09" become "00012345678909". A text with no digits, or an
    // empty one, gives only zeros.
    const struct
    {
        const char* documento;
        const char* numero;
    } avalistas[] = {
        {"04.123.456/0001-10", "04123456000110"},
        {"123.456.789-09", "00012345678909"},
        {"não informado", "000000000000000"},
        {"", "000000000000000"},
    };
    for (const auto& a : avalistas) {
        SCOPED_TRACE(a.documento);
        TEntradaBoleto e = entrada(kBancos[3]);
        e.titulo.define(u"IMPRIME_SACADOR_AVALISTA"_s, 1.0);
        e.titulo.define(u"SACADOR_AVALISTA"_s, u"FRIGORÍFICO BOA VISTA S.A."_s);
        // Needs fromUtf8 because "não informado" has a letter outside ASCII, which fromLatin1
        // would turn into two wrong characters.
        e.titulo.define(u"SACADOR_AVALISTA_CNPJ"_s, QString::fromUtf8(a.documento));
        TslTitulo t;
        PreencheBoleto(t, e);
        EXPECT_EQ(t.SacadoAvalista().NumeroCPFCGC.view(), a.numero);
        EXPECT_EQ(t.SacadoAvalista().Nome.view(), "FRIGORÍFICO BOA VISTA S.A.");
    }
}

TEST(PreenchimentoBoleto, StoredInstructionLines)
{
    // Its only dot is at the very end, past position 70, so the cut must come from the length and
    // not from a sentence's end.
    const QString longa =
        u"Frase de mais de setenta caracteres que o banco recebe inteira mas a linha guarda só o começo."_s;
    struct Caso
    {
        const char* caso;
        QString observacao;
        // A case lists only its first lines; the remaining elements are null strings, which
        // compare equal to empty ones, so the unused lines must be empty.
        std::array<QString, 8> linhas;
    };
    // Line breaks go first, then the text is split after each dot and the pieces trimmed:
    // "Pague\r\n em dia. \r\nObrigado." gives "Pague em dia." and "Obrigado.". Text after the last
    // dot is lost, as in the first case, and so is a ninth sentence.
    const Caso casos[] = {
        {"cut at the last dot",
         u"Não receber após 30 dias. Depois disso procure o cedente"_s,
         {u"Não receber após 30 dias."_s}},
        {"a sentence longer than 70 characters", longa, {longa.left(70)}},
        {"line breaks dropped, sentences trimmed",
         u"Pague\r\n em dia. \r\nObrigado."_s,
         {u"Pague em dia."_s, u"Obrigado."_s}},
        {"no more than eight",
         u"1. 2. 3. 4. 5. 6. 7. 8. 9."_s,
         {u"1."_s, u"2."_s, u"3."_s, u"4."_s, u"5."_s, u"6."_s, u"7."_s, u"8."_s}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        TEntradaBoleto e = entrada(kBancos[2]);
        e.observacaoBanco.define(u"OBSERVACAO_BOLETO"_s, c.observacao);
        TslTitulo t;
        const TSaidaBoleto s = PreencheBoleto(t, e);
        EXPECT_EQ(LinhasInstrucaoBoleto(s, t), c.linhas);
        // Cutting and trimming touch only the stored lines. The slip itself gets a line of two
        // spaces and then the observation whole, line breaks included.
        EXPECT_EQ(instrucoes(t), (std::vector<std::string>{"  ", c.observacao.toStdString()}));
        EXPECT_EQ(s.V_ObservacaoBoleto, c.observacao);
    }

    // Without an observation the lines are the instructions, each cut to 70.
    TEntradaBoleto e = entrada(kBancos[2]);
    // Option 2 is used because it puts two lines in the instructions, one longer than 70
    // characters and one that fits.
    e.opcaoValor = 2;
    TslTitulo t;
    const TSaidaBoleto s = PreencheBoleto(t, e);
    // The cut counts characters, not UTF-8 bytes: the first line ends in "NO CA" at character 70,
    // while a byte count would stop one letter earlier because "É" takes two bytes.
    EXPECT_EQ(
        LinhasInstrucaoBoleto(s, t),
        (std::array<QString, 8>{u"ESTE BOLETO DESTINA-SE A PAGAMENTO EXCLUSIVO ATÉ A DATA EXPRESSA NO CA"_s,
                                u"VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS."_s}));
}

TEST(PreenchimentoBoleto, BankRules)
{
    {
        TEntradaBoleto e = entrada(kBancos[3]);
        // A null payment place brings out the bank's fallback: a fixed text for 341 and, once the
        // code is changed to 237 below, the title's CIDADE.
        e.titulo.define(u"LOCAL_PAGAMENTO"_s, QVariant());
        TslTitulo t;
        PreencheBoleto(t, e);
        EXPECT_EQ(t.Boleto().LocalPagamento, "APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ");
        e.titulo.define(u"CODIGO_BANCO"_s, 237.0);
        PreencheBoleto(t, e);
        EXPECT_EQ(t.Boleto().LocalPagamento, "CAMPO GRANDE");
    }
    {
        // a seven-character beneficiary code of bank 104 is one of seven positions
        TEntradaBoleto e = entrada(kBancos[1]);
        // One character longer than the table's "654321". The length sets the seven-position mark,
        // while the code is still padded to nine digits.
        e.titulo.define(u"CODIGO_CEDENTE"_s, u"1234567"_s);
        TslTitulo t;
        PreencheBoleto(t, e);
        EXPECT_TRUE(t.Cedente().Convenio().Cedente7posicoes);
        EXPECT_EQ(t.Cedente().CodigoCedente.view(), "001234567");
    }
    {
        // bank 1: the agreement comes from the account, not from the nosso número's first digits
        TEntradaBoleto e = entrada(kBancos[0]);
        // The table's number for bank 1 begins with its own agreement, 4521037, which would hide
        // where the value came from; beginning with 9999999 makes the two sources differ.
        e.nossoNumero = u"99999990000018231"_s;
        TslTitulo t;
        PreencheBoleto(t, e);
        EXPECT_EQ(t.Cedente().Convenio().CodigoConvenio, "4521037");
    }
    {
        // a beneficiary code with letters is no number
        TEntradaBoleto e = entrada(kBancos[2]);
        e.titulo.define(u"CODIGO_CEDENTE"_s, u"71A44"_s);
        TslTitulo t;
        // The filling must raise an exception instead of padding "71A44" into a code that looks
        // valid.
        EXPECT_THROW(PreencheBoleto(t, e), std::exception);
    }
}

TEST(PreenchimentoBoleto, ATitleNeverShowsWhatTheTitleBeforeItLeft)
{
    // Fills as many optional fields as it can: species, beneficiary address, guarantor and,
    // through method E, an abatement with its date. The second title has none of these, so
    // whatever remains of them came from here.
    TEntradaBoleto primeiro = entrada(kBancos[2]);
    primeiro.metodoFaturamento = u"METODO_E"_s;
    primeiro.titulo.define(u"ESPECIE_BOLETO"_s, u"DM"_s);
    primeiro.titulo.define(u"IMPRIME_ENDERECO_CEDENTE"_s, 1.0);
    primeiro.titulo.define(u"ENDERECO_CEDENTE"_s, u"AV. DOS FRIGORÍFICOS, 900"_s);
    primeiro.titulo.define(u"IMPRIME_SACADOR_AVALISTA"_s, 1.0);
    primeiro.titulo.define(u"SACADOR_AVALISTA"_s, u"FRIGORÍFICO BOA VISTA S.A."_s);
    primeiro.titulo.define(u"SACADOR_AVALISTA_CNPJ"_s, u"04.123.456/0001-10"_s);
    primeiro.titulo.define(u"BANCO_CORRESPONDENTE"_s, 320.0);
    primeiro.dadosCedente.define(u"ENDERECO"_s, u"RODOVIA BR-163, KM 5"_s);
    primeiro.dadosCedente.define(u"UF"_s, u"MS"_s);

    TEntradaBoleto segundo = entrada(kBancos[2]);
    segundo.opcaoValor = 2;
    segundo.titulo.define(u"NOME_CLIENTE"_s, u"MERCADO DO PORTO LTDA"_s);
    segundo.titulo.define(u"CNPJ_CLIENTE"_s, u"98.765.432/0001-98"_s);
    segundo.titulo.define(u"VALOR"_s, 1200.0);

    TslTitulo slBoleto;
    PreencheBoleto(slBoleto, primeiro);
    // These checks prove that the first title really left something behind; without them the empty
    // values expected later could pass for nothing. ASSERT ends the test at once if they fail.
    ASSERT_EQ(slBoleto.EspecieDocumento, edDuplicataMercantil);
    ASSERT_EQ(slBoleto.SacadoAvalista().NumeroCPFCGC.view(), "04123456000110");
    ASSERT_NE(slBoleto.DataAbatimento, 0);
    PreencheBoleto(slBoleto, segundo);

    // The second title in an unused engine object is the reference for the bar code and the
    // instructions of the reused one.
    TslTitulo sozinho;
    PreencheBoleto(sozinho, segundo);
    EXPECT_EQ(slBoleto.EspecieDocumento, edRecibo);
    EXPECT_EQ(slBoleto.Cedente().Boleto().EnderecoCedente, "");
    EXPECT_EQ(slBoleto.Cedente().Boleto().RazaoSocial, "");
    EXPECT_EQ(slBoleto.Cedente().Endereco().Rua, "");
    EXPECT_EQ(slBoleto.SacadoAvalista().Nome.view(), "");
    // Empty, not the zeros that a printed guarantor without digits gets: a title without a
    // guarantor has no document at all.
    EXPECT_EQ(slBoleto.SacadoAvalista().NumeroCPFCGC.view(), "");
    EXPECT_EQ(slBoleto.DataAbatimento, 0);
    EXPECT_EQ(slBoleto.ValorAbatimento.Centavos(), 0);
    EXPECT_EQ(slBoleto.Sacado.Nome.view(), "MERCADO DO PORTO LTDA");
    EXPECT_EQ(slBoleto.Sacado.NumeroCPFCGC.view(), "98765432000198");
    EXPECT_EQ(slBoleto.CodigoBarra().Codigo(), sozinho.CodigoBarra().Codigo());
    EXPECT_EQ(instrucoes(slBoleto), instrucoes(sozinho));
}

// The invoices' batch printing fills the engine with its own differences: the account's beneficiary
// code for every bank, no seven-position code, none of the producer's kept texts, its own lines.
TEST(PreenchimentoBoleto, TheBatchPrintingsOwnFilling)
{
    {
        // bank 104's seven-character code stays nine positions, without the seven-position mark
        TEntradaBoleto e = entrada(kBancos[1]);
        // The same code that sets the seven-position mark in BankRules; here only lote differs,
        // and the mark must stay off.
        e.titulo.define(u"CODIGO_CEDENTE"_s, u"1234567"_s);
        e.titulo.define(u"OPERACAO_DAYCOVAL"_s, u"99"_s);
        // Given a value so that the empty V_PostoAgencia below is due to the batch mode and not to
        // a missing column.
        e.agencia.define(u"POSTO_AGENCIA"_s, u"07"_s);
        e.lote = true;
        TslTitulo t;
        const TSaidaBoleto saida = PreencheBoleto(t, e);
        EXPECT_FALSE(t.Cedente().Convenio().Cedente7posicoes);
        EXPECT_EQ(t.Cedente().CodigoCedente.view(), "001234567");
        EXPECT_EQ(saida.V_PostoAgencia, QString());
        EXPECT_EQ(saida.V_DadosAgenciaBoleto, QString());
        EXPECT_EQ(saida.V_ObservacaoBoleto, QString());
        // bank 707 (and 224) read the account's own code and agreement, not the Daycoval columns
        e.titulo.define(u"CODIGO_BANCO"_s, 707.0);
        e.titulo.define(u"CODIGO_CEDENTE_DAYCOVAL"_s, u"555"_s);
        PreencheBoleto(t, e);
        EXPECT_EQ(t.Cedente().CodigoCedente.view(), "001234567");
        EXPECT_EQ(t.Cedente().Convenio().CodigoConvenio, "654321");
        // bank 604 keeps the beneficiary's own name
        e.titulo.define(u"CODIGO_BANCO"_s, 604.0);
        // A name different from the CEDENTE of the beneficiary's row, so the check tells which of
        // the two was used.
        e.titulo.define(u"NOME_BENEFICIARIO"_s, u"OUTRO NOME"_s);
        PreencheBoleto(t, e);
        EXPECT_EQ(t.Cedente().Nome.view(), "FRIGORÍFICO BOA VISTA S.A.");
    }
    struct Caso
    {
        const char* caso;
        // A position in kBancos, not a bank code: 2 is bank 237 and 0 is bank 1.
        int banco;
        const char* metodo;
        std::vector<std::string> instrucoes;
    };
    // Method E's order differs from the single slip's: here the payment order's line comes last,
    // there it stands between fine and protest. In method B the lines of two spaces count as
    // lines, and the CNPJ is the CGC of the beneficiary's row.
    const Caso casos[] = {
        {"method B: no protest line",
         2,
         "METODO_B",
         {"  ", "C.N.P.J./CEDENTE - 04.123.456/0001-10", "  ", "  ", "  ", "(0077) (NF: 58812)"}},
        {"method E, bank 1 too: fine, protest, then the payment order's line",
         0,
         "METODO_E",
         {"Apos o vencimento cobrar 2%", "Sujeito a protesto apos 03 dias do vencimento",
          "***Ordem de pagamento nao quita o boleto***"}},
        {"method E, another bank: the same order",
         2,
         "METODO_E",
         {"Apos o vencimento cobrar 2%", "Sujeito a protesto apos 03 dias do vencimento",
          "***Ordem de pagamento nao quita o boleto***"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        TEntradaBoleto e = entrada(kBancos[c.banco]);
        e.titulo.define(u"EMPRESA_LOCAL"_s, 1.0);
        // This code and the invoice number form method B's last line, "(0077) (NF: 58812)": the
        // code keeps its zeros as text, and the double prints without decimals. Method E's lines
        // must ignore both.
        e.titulo.define(u"CODIGO_CLIENTE_REPRESENTANTE"_s, u"0077"_s);
        e.titulo.define(u"NOTA_SAIDA"_s, 58812.0);
        e.metodoFaturamento = QString::fromLatin1(c.metodo);
        e.lote = true;
        TslTitulo t;
        PreencheBoleto(t, e);
        EXPECT_EQ(instrucoes(t), c.instrucoes);
        // Converted to std::string so that the text is compared and not the pointers. The species
        // is checked for method E alone.
        if (std::string(c.metodo) == "METODO_E") {
            EXPECT_EQ(t.EspecieDocumento, edFatura);
        }
    }
}

} // namespace
