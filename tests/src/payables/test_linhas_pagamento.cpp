// The payable detail's payment lines: each rule a line must pass to be posted, refused with its
// message and nothing written, or accepted and read back; the defaults of a new line; adding,
// changing and deleting lines through the modality dialog; the portfolio amount; the favoured party;
// the currency amounts of a new payable; the payment history's totals and its print.

#include "platform/db/Format.h"
#include "platform/report/Report.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "src/data/FuncoesTexto.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "src/reports/U_Preview.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/vcl/VclTesting.h"

#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <vector>

using namespace vcl;
using vcl::testing::Click;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture that opens a real payable in the detail form. SetUp picks the payable and empties its
// payment lines, altera and novo run a lambda while the modal detail is open, and TearDown frees
// the list. The lambdas reach the payable through titulo and its payment line through linha, and
// they end with fecha, because the click that opened the detail returns when the form closes.
class PaymentLines : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // The return leaves lista null, which is why TearDown tests it before freeing.
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        lista = Create<TF_Titulo_Pagar>(Application);
        // Read after the list is created. The tests use this global detail form together with the
        // list's own query.
        detalhe = F_Titulo_Pagar_Detalhe;
        // The payable must be unsettled, unapproved, in index 1, above 100 and without a payment
        // row, so that lines of 10, 40 or 55 fit under it and no earlier settlement disturbs the
        // amounts. MIN makes the choice repeatable for the same data.
        chave =
            numero("SELECT MIN(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR WHERE DATA_BAIXA IS NULL "
                   "AND SITUACAO_APROVACAO = 'N' AND ORIGEM = 'D' AND CODIGO_INDICE = 1 "
                   "AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL AND VALOR > 100 AND SEQUENCIAL_TITULO_PAGAR "
                   "NOT IN (SELECT SEQUENCIAL_TITULO_PAGAR FROM NIMBO_FIN.PAGAMENTO_TITULO)");
        // MIN over no rows gives NULL rather than a key. A fatal failure here keeps the test body
        // from running, while TearDown still runs.
        ASSERT_GT(chave, 0);
        // The cast matters: std::to_string of a double prints six decimals, so 123 would enter the
        // SQL as 123.000000.
        k = std::to_string(qint64(chave));
        // Tests count this payable's lines from zero, so lines already in the database have to go
        // first.
        session->execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = " +
                         k);
    }
    void TearDown() override
    {
        // Freed before the base class tears down, while what the base set up for the screen is
        // still there.
        if (lista) lista->Free();
        PluginScreenTest::TearDown();
    }
    double numero(const std::string& sql) { return session->scalar(sql).toDouble(); }
    QString texto(const std::string& sql) { return QString::fromStdString(session->scalar(sql).text()); }
    // The list opened on one payable, as the advance detail opens it.
    void abreLista(double titulo)
    {
        // The list's query is opened by hand with its parameters, so the row the detail will edit
        // is the one asked for. The key 0, which novo passes, goes with the button for a new
        // payable.
        lista->Q_Empresa->Open();
        db::TQuery& q = *lista->Q_TituloPagar;
        q.Close();
        q.ParamByName(u"CHAVE"_s).SetAsFloat(titulo);
        q.ParamByName(u"EMPRESA"_s).SetAsFloat(0);
        q.ParamByName(u"USUARIO"_s).SetAsString(u"NIMBO"_s);
        for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
        q.Open();
        // Set at each opening, after the query has its row and before a button brings up the
        // detail.
        detalhe->AdiantamentoFornecedorDetalhe = true;
    }
    // The payable of that key altered in the detail, with what the user does there.
    void altera(double titulo, std::function<void(TForm&)> f)
    {
        abreLista(titulo);
        // Registered before the click, since Click does not return until the modal detail has
        // closed. The lambda therefore runs in the middle of the click, and Verify afterwards
        // checks that what was scripted took place.
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, std::move(f));
        lista->B_Altera->Click();
        Script.Verify();
    }
    // Same road as altera, but through the button for a new payable, so the lambda finds a payable
    // being inserted instead of a stored one.
    void novo(std::function<void(TForm&)> f)
    {
        abreLista(0);
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, std::move(f));
        lista->B_Novo->Click();
        Script.Verify();
    }
    db::TField& titulo(const char* nome)
    {
        // The list and the detail work on the same dataset. What a handler of the detail writes
        // can be read here at once, before anything is saved.
        return lista->Q_TituloPagar->FieldByName(QString::fromLatin1(nome));
    }
    db::TField& linha(const char* nome)
    {
        // Refers to the current record of the line query. A test must first insert a line, or let
        // a button do so, before writing through it.
        return detalhe->Q_Titulo_Modalidade->FieldByName(QString::fromLatin1(nome));
    }
    std::string linhas()
    {
        // Returns the SQL text and not the count, so that numero can run it again after a change.
        // It needs k, which SetUp fills.
        return "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = " + k;
    }
    // The closing of the detail without saving what the test left in it.
    void fecha(TForm& f)
    {
        // Cancel goes first, so the form closes on a payable that is no longer being edited or
        // inserted.
        lista->Q_TituloPagar->Cancel();
        f.Close();
    }

    TF_Titulo_Pagar* lista = nullptr;
    // Taken from the global form pointer and not freed here, unlike lista.
    TF_Titulo_Pagar_Detalhe* detalhe = nullptr;
    // The key is kept twice: as a double to compare with fields and fill parameters, and in k as
    // integer text to be joined into SQL.
    double chave = 0;
    std::string k;
};

// One case of the rule table: the fields to put on a fresh line and the outcome expected when it
// is posted. An empty mensagem selects the accepted road, which uses lido and esperado; otherwise
// tipo and mensagem describe the refusal.
struct Regra
{
    const char* caso;
    // Written in the listed order over a line that already has a VALOR of 10. A null QVariant
    // empties the field. A VALOR given as text with a leading plus is added to the payable's net
    // amount instead of replacing it.
    std::vector<std::pair<const char*, QVariant>> campos;
    // Has an effect for refused lines; accepted ones carry mtWarning as a filler.
    TMsgDlgType tipo;
    QString mensagem; // empty: the line is accepted
    // An SQL expression, not just a column name: it is placed inside a SELECT on the stored line,
    // so it may join columns or use aggregates.
    const char* lido; // read back from the stored line when accepted
    // When null on an accepted line, the expected text is the pair of check digits computed in the
    // test.
    const char* esperado;
};

// Runs the whole table inside one opening of the detail. Each case inserts a line, posts it and
// leaves the table empty for the next one, so the order of the cases does not matter to the amount
// limit.
TEST_F(PaymentLines, EachPostRuleRefusesWithItsMessageOrTheLineIsWrittenAsRead)
{
    const QString cnpjValido = u"11222333000181"_s;
    // Differs from the valid number in the last two digits, the check digits, so the refusal can
    // come from nothing but them.
    const QString cnpjInvalido = u"11222333000199"_s;
    // Several cases work in pairs around a limit. With a net amount of 500, a line of 501 is
    // refused and one of 500.004 passes. The key " 12345678909 " has 13 characters but 11 once
    // trimmed, so it passes, and account type 1 is stored as 01. Method 03 from bank 399 to 399 is
    // refused, while from 409 to 409 it is accepted and from 409 to 341 refused.
    const std::vector<Regra> regras = {
        {"PIX e-mail without @",
         {{"CODIGO_BANCO_MODALIDADE", 237},
          {"MODALIDADE_PAGAMENTO", u"45"_s},
          {"TIPO_CHAVE", u"02"_s},
          {"CHAVE_PIX", u"financeiro.transp"_s}},
         mtError,
         u"O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."_s,
         nullptr,
         nullptr},
        {"PIX key type without key",
         {{"CODIGO_BANCO_MODALIDADE", 237},
          {"MODALIDADE_PAGAMENTO", u"45"_s},
          {"TIPO_CHAVE", u"02"_s},
          {"CHAVE_PIX", QVariant()}},
         mtWarning,
         u"O tipo de chave está marcado, necessário informar a chave pix."_s,
         nullptr,
         nullptr},
        {"PIX CPF key of 12",
         {{"CODIGO_BANCO_MODALIDADE", 237},
          {"MODALIDADE_PAGAMENTO", u"45"_s},
          {"TIPO_CHAVE", u"03"_s},
          {"CHAVE_PIX", u"123456789012"_s}},
         mtError,
         u"Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar."_s,
         nullptr,
         nullptr},
        {"PIX CPF key of 11 once trimmed, account type rewritten",
         {{"CODIGO_BANCO_MODALIDADE", 237},
          {"MODALIDADE_PAGAMENTO", u"45"_s},
          {"TIPO_CHAVE", u"03"_s},
          {"CHAVE_PIX", u" 12345678909 "_s},
          {"TIPO_CONTA", u"1"_s},
          {"FINALIDADE_DOC", u"01"_s}},
         mtWarning,
         {},
         "TIPO_CONTA || '/' || TRIM(CHAVE_PIX)",
         "01/12345678909"},
        {"Bradesco PIX without its service type",
         {{"CODIGO_BANCO_MODALIDADE", 237},
          {"MODALIDADE_PAGAMENTO", u"45"_s},
          {"TIPO_CHAVE", u"03"_s},
          {"CHAVE_PIX", cnpjValido},
          {"FINALIDADE_DOC", QVariant()}},
         mtWarning,
         u"Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 45.\r\nFavor Verificar!"_s,
         nullptr,
         nullptr},
        {"Itaú PIX without its service type",
         {{"CODIGO_BANCO_MODALIDADE", 341},
          {"MODALIDADE_PAGAMENTO", u"45"_s},
          {"TIPO_CHAVE", u"03"_s},
          {"CHAVE_PIX", cnpjValido}},
         mtWarning,
         u"Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a modalidade 45.\r\nFavor Verificar!"_s,
         nullptr,
         nullptr},
        {"Bradesco QR code missing",
         {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", u"47"_s}, {"FINALIDADE_DOC", u"01"_s}},
         mtWarning,
         u"Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor Verificar!"_s,
         nullptr,
         nullptr},
        {"Itaú QR code missing",
         {{"CODIGO_BANCO_MODALIDADE", 341}, {"MODALIDADE_PAGAMENTO", u"47"_s}},
         mtWarning,
         u"Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor Verificar!"_s,
         nullptr,
         nullptr},
        {"invalid favoured CNPJ",
         {{"CODIGO_BANCO_MODALIDADE", 237},
          {"RAZAO_SOCIAL_FAVORECIDO", u"TRANSPORTES LTDA"_s},
          {"TIPO_PESSOA_FAVORECIDO", u"J"_s},
          {"CNPJ_CPF_FAVORECIDO", cnpjInvalido}},
         mtError,
         u"CNPJ do Favorecido inválido !"_s,
         nullptr,
         nullptr},
        {"invalid favoured CPF",
         {{"CODIGO_BANCO_MODALIDADE", 1},
          {"TIPO_PESSOA_FAVORECIDO", u"F"_s},
          {"CNPJ_CPF_FAVORECIDO", u"12345678900"_s}},
         mtError,
         u"CPF do Favorecido inválido !"_s,
         nullptr,
         nullptr},
        {"valid favoured CNPJ",
         {{"CODIGO_BANCO_MODALIDADE", 237},
          {"TIPO_PESSOA_FAVORECIDO", u"J"_s},
          {"CNPJ_CPF_FAVORECIDO", cnpjValido}},
         mtWarning,
         {},
         "CNPJ_CPF_FAVORECIDO",
         "11222333000181"},
        {"Banco do Brasil tax by bar code skips the document check",
         {{"CODIGO_BANCO_MODALIDADE", 1},
          {"MODALIDADE_PAGAMENTO", u"11"_s},
          {"TIPO_PESSOA_FAVORECIDO", u"F"_s},
          {"CNPJ_CPF_FAVORECIDO", u"12345678900"_s}},
         mtWarning,
         {},
         "MODALIDADE_PAGAMENTO",
         "11"},
        {"lines above the payable",
         {{"CODIGO_BANCO_MODALIDADE", 104}, {"VALOR", u"+1"_s}},
         mtWarning,
         u"O valor a pagar não pode ser maior que o valor do título!"_s,
         nullptr,
         nullptr},
        {"a fraction of a cent above the payable",
         {{"CODIGO_BANCO_MODALIDADE", 104}, {"VALOR", u"+0.004"_s}},
         mtWarning,
         {},
         "COUNT(*)",
         "1"},
        {"slip amount of another value",
         {{"CODIGO_BANCO_MODALIDADE", 104}, {"VALOR_DOCUMENTO", 1.5}},
         mtWarning,
         u"Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. Verifique!"_s,
         nullptr,
         nullptr},
        {"Bradesco account of method 31 with a hyphen",
         {{"CODIGO_BANCO_MODALIDADE", 104},
          {"CODIGO_BANCO_FORNECEDOR", 237},
          {"MODALIDADE_PAGAMENTO", u"31"_s},
          {"CONTA_CORRENTE_FORNECEDOR", u"71544-6"_s}},
         mtWarning,
         u"Atenção! A Conta Corrente informada(71544-6) possui caracteres especiais. Verifique o cadastro de Entidades!"_s,
         nullptr,
         nullptr},
        {"Bradesco account of method 31 of digits takes new check digits",
         {{"CODIGO_BANCO_MODALIDADE", 104},
          {"CODIGO_BANCO_FORNECEDOR", 237},
          {"MODALIDADE_PAGAMENTO", u"31"_s},
          {"CODIGO_AGENCIA_FORNECEDOR", u"2290"_s},
          {"CONTA_CORRENTE_FORNECEDOR", u"71544"_s},
          {"DIGITO_AGENCIA_FORNECEDOR", u"9"_s},
          {"DIGITO_CONTA_FORNECEDOR", u"9"_s}},
         mtWarning,
         {},
         "DIGITO_AGENCIA_FORNECEDOR || '/' || DIGITO_CONTA_FORNECEDOR",
         nullptr},
        {"no paying bank",
         {{"CODIGO_BANCO_MODALIDADE", QVariant()}},
         mtError,
         u"É necessário informar o Banco! "_s,
         nullptr,
         nullptr},
        {"HSBC method 01 to another bank",
         {{"CODIGO_BANCO_MODALIDADE", 399},
          {"CODIGO_BANCO_FORNECEDOR", 1},
          {"MODALIDADE_PAGAMENTO", u"01"_s}},
         mtWarning,
         u"Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco"_s,
         nullptr,
         nullptr},
        {"HSBC method 03 to HSBC",
         {{"CODIGO_BANCO_MODALIDADE", 399},
          {"CODIGO_BANCO_FORNECEDOR", 399},
          {"MODALIDADE_PAGAMENTO", u"03"_s}},
         mtWarning,
         u"Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes"_s,
         nullptr,
         nullptr},
        {"Unibanco method 03 to Itaú",
         {{"CODIGO_BANCO_MODALIDADE", 409},
          {"CODIGO_BANCO_FORNECEDOR", 341},
          {"MODALIDADE_PAGAMENTO", u"03"_s}},
         mtWarning,
         u"Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!."_s,
         nullptr,
         nullptr},
        {"Unibanco method 03 to Unibanco",
         {{"CODIGO_BANCO_MODALIDADE", 409},
          {"CODIGO_BANCO_FORNECEDOR", 409},
          {"MODALIDADE_PAGAMENTO", u"03"_s}},
         mtWarning,
         {},
         "CODIGO_BANCO_FORNECEDOR",
         "409"},
        {"Santander method 01 drops the bar code",
         {{"CODIGO_BANCO_MODALIDADE", 33},
          {"MODALIDADE_PAGAMENTO", u"01"_s},
          {"CODIGO_BARRA_BOLETO", u"23793381286000000000000000000000000000000000"_s}},
         mtWarning,
         {},
         "COUNT(*) || '/' || MAX(CODIGO_BARRA_BOLETO)",
         "1/"},
        {"Santander method 11 keeps it",
         {{"CODIGO_BANCO_MODALIDADE", 33},
          {"MODALIDADE_PAGAMENTO", u"11"_s},
          {"CODIGO_BARRA_BOLETO", u"8"_s}},
         mtWarning,
         {},
         "CODIGO_BARRA_BOLETO",
         "8"},
        {"Bradesco CNAB 240 bill without bar code",
         {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", u"11"_s}},
         mtError,
         u"Atenção! É obrigatório o preenchimento do código de barras. Por favor verique."_s,
         nullptr,
         nullptr},
        {"Sicoob bill without payment date",
         {{"CODIGO_BANCO_MODALIDADE", 756},
          {"MODALIDADE_PAGAMENTO", u"11"_s},
          {"CODIGO_BARRA_BOLETO", u"8"_s},
          {"DATA_VENCIMENTO_BOLETO", QDateTime(QDate(2026, 12, 20), QTime())}},
         mtError,
         u"Atenção! É obrigatório o preenchimento da data pagamento Por favor verique."_s,
         nullptr,
         nullptr},
        {"Sicoob credit drops the tax reference and names its bank",
         {{"CODIGO_BANCO_MODALIDADE", 756},
          {"MODALIDADE_PAGAMENTO", u"01"_s},
          {"NUMERO_REFERENCIA_TRIBUTO", u"123"_s}},
         mtWarning,
         {},
         "COUNT(*) || '/' || MAX(NUMERO_REFERENCIA_TRIBUTO) || '/' || MAX(CODIGO_BANCO)",
         "1//756"},
    };
    // The invalid CNPJ and CPF cases depend on this switch; with 0 the documents are not checked,
    // as the next test shows. It is set before the detail opens.
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET VALIDAR_CNPJ_CPF = 1");
    altera(chave, [&](TForm& f) {
        db::TQuery& q = *detalhe->Q_Titulo_Modalidade;
        // The base for the amounts written with a plus. It is read once, since the lines do not
        // alter the payable during the loop.
        const double liquido = titulo("VALOR_LIQUIDO").AsFloat();
        // Lines get a VALOR of 10 by default. A smaller payable would make unrelated cases fail on
        // the amount limit.
        ASSERT_GT(liquido, 10);
        for (const Regra& r : regras) {
            SCOPED_TRACE(r.caso);
            // Set again for each case, so that none depends on the layout an earlier line may have
            // left in the dialog form. The bill without bar code is expected to be refused under
            // this layout.
            F_Titulo_Pagar_Detalhe_Modalidade->leiaute_pagfor = u"CNAB 240"_s;
            q.Insert();
            // The key is already there after Insert and before Post. It is kept to find the stored
            // row later, without relying on the query's position.
            const double id = linha("ID_TITULO_PAGAR_MODALIDADE").AsFloat();
            // A valid amount to start from; a case with its own VALOR overwrites it in the loop
            // below.
            linha("VALOR").SetAsFloat(10);
            for (const auto& [nome, valor] : r.campos) {
                // QByteArray compares the characters, where == on two char pointers would compare
                // addresses. For "+0.004" the text after the plus is added to the net amount: 500
                // becomes 500.004.
                if (QByteArray(nome) == "VALOR" && valor.toString().startsWith(u'+'))
                    linha(nome).SetAsFloat(liquido + valor.toString().mid(1).toDouble());
                else
                    linha(nome).SetValue(valor);
            }
            if (!r.mensagem.isEmpty()) {
                // The message comes up inside Post, so it must be expected beforehand.
                Script.Expect(r.tipo, r.mensagem);
                EXPECT_THROW(q.Post(), EAbort);
                Script.Verify();
                // A refused line stays in insert state, which lets the user correct it and post
                // again. Cancel then drops it, so the next Insert starts clean.
                EXPECT_EQ(q.State(), db::dsInsert);
                q.Cancel();
                // Zero is the right count for the whole table because accepted cases delete their
                // own row before the next one begins.
                EXPECT_EQ(numero(linhas()), 0);
                continue;
            }
            ASSERT_NO_THROW(q.Post());
            // Post leaves the line in the query's cached updates. ApplyUpdates writes it to the
            // database, where the SELECT below can read it, and CommitUpdates clears the cache so
            // that the line is not written again with the next case.
            q.ApplyUpdates();
            q.CommitUpdates();
            const std::string onde =
                " FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = " +
                std::to_string(qint64(id));
            // A null esperado belongs to the case that enters 9 for both digits. The digits for
            // branch 2290 and account 71544 are calculated with the program's own function, so the
            // check is that the typed ones were replaced.
            const QString esperado =
                r.esperado ? QString::fromUtf8(r.esperado)
                           : DigitoModulo11Peso7(u"2290"_s) + u"/"_s + DigitoModulo11Peso7(u"71544"_s);
            // Joining an empty string turns a number into text, so a count reads as 1. In Oracle a
            // NULL joined to text adds nothing, which is why a dropped bar code reads as "1/" and
            // a dropped tax reference as "1//756".
            EXPECT_EQ(texto(std::string("SELECT (") + r.lido + ") || ''" + onde), esperado);
            // Without this the stored line would take up part of the payable, and later cases
            // could be refused for their total.
            session->execute("DELETE" + onde);
        }
        fecha(f);
    });
}

// Two ways past the document check, both for a legal person paid through bank 237. First the check
// is switched off and an invalid CNPJ passes; then it is on, but name and document hold nothing
// but blanks.
TEST_F(PaymentLines, NoDocumentCheckWhenTheConfigurationDoesNotAskOrNothingNamesTheParty)
{
    for (const auto& [validar, razao, documento] :
         {std::tuple{0, u"TRANSPORTES LTDA"_s, u"11222333000199"_s}, std::tuple{1, u"  "_s, u" "_s}}) {
        // Written before altera, so that the detail opens with the setting of this pass.
        session->execute("UPDATE NIMBO.CONFIG_NIMBO SET VALIDAR_CNPJ_CPF = " + std::to_string(validar));
        altera(chave, [&](TForm& f) {
            db::TQuery& q = *detalhe->Q_Titulo_Modalidade;
            q.Insert();
            linha("VALOR").SetAsFloat(10);
            linha("CODIGO_BANCO_MODALIDADE").SetAsInteger(237);
            linha("TIPO_PESSOA_FAVORECIDO").SetAsString(u"J"_s);
            linha("RAZAO_SOCIAL_FAVORECIDO").SetAsString(razao);
            linha("CNPJ_CPF_FAVORECIDO").SetAsString(documento);
            // The value printed on failure tells which of the two passes it was.
            EXPECT_NO_THROW(q.Post()) << validar;
            q.Cancel();
            // The line was posted but not applied, so it exists only in the query's cache.
            // Dropping the cached insert keeps it from reaching the table.
            q.CancelUpdates();
            fecha(f);
        });
    }
}

// The proposal is the updated amount less the lines still waiting to be paid. Of lines of 30, 20
// and 5, the 20 is left out through its electronic payment item with return R and the 5 through
// its payment row. A payable of 500 therefore proposes 470.
TEST_F(PaymentLines, ANewLineProposesWhatTheUnrejectedUnsettledLinesLeave)
{
    // Gives the supplier a known account type, so that the 2 read from the new line below can be
    // traced to the supplier's record.
    session->execute("UPDATE NIMBO_MAT.FORNECEDOR SET TIPO_CONTA = '2' WHERE CODIGO_FORNECEDOR = (SELECT "
                     "CODIGO_FORNECEDOR FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = " +
                     k + ")");
    // a line of 30, one of 20 the bank rejected, one of 5 already settled
    session->executeScript(
        "INSERT INTO NIMBO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
        "SEQUENCIAL_TITULO_PAGAR, VALOR, CODIGO_BANCO_MODALIDADE) VALUES (97001, " +
        k +
        ", 30, 237);\n"
        "INSERT INTO NIMBO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
        "SEQUENCIAL_TITULO_PAGAR, VALOR, CODIGO_BANCO_MODALIDADE) VALUES (97002, " +
        k +
        ", 20, 237);\n"
        "INSERT INTO NIMBO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
        "SEQUENCIAL_TITULO_PAGAR, VALOR, CODIGO_BANCO_MODALIDADE) VALUES (97003, " +
        k +
        ", 5, 237);\n"
        "INSERT INTO NIMBO_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO, "
        "SEQUENCIAL_TITULO_PAGAR, DATA_ENVIO, RETORNO, ID_TITULO_PAGAR_MODALIDADE) VALUES "
        "(97101, " +
        k +
        ", SYSDATE, 'R', 97002);\n"
        "INSERT INTO NIMBO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, "
        "DATA, VALOR, CODIGO_TIPO_BAIXA, ID_TITULO_PAGAR_MODALIDADE, USUARIO) VALUES (97201, " +
        k + ", SYSDATE, 5, 'B', 97003, 'NIMBO');\n");
    // The rows above are in the database before the detail opens, so it starts with the three
    // lines already entered.
    altera(chave, [&](TForm& f) {
        db::TQuery& q = *detalhe->Q_Titulo_Modalidade;
        // Insert alone must fill the defaults; nothing is typed before they are read.
        q.Insert();
        EXPECT_EQ(linha("MODALIDADE_PAGAMENTO").AsString(), u"01"_s);
        EXPECT_EQ(linha("DESCRICAO_MODALIDADE").AsString(), u"Crédito Conta Corrente"_s);
        EXPECT_EQ(linha("TIPO_CONTA").AsString(), u"2"_s);
        EXPECT_EQ(linha("CODIGO_INDICE").AsInteger(), 1);
        EXPECT_EQ(linha("SEQUENCIAL_TITULO_PAGAR").AsFloat(), chave);
        // 30 + 20 + 5 entered, 20 rejected, 5 settled: 30 are taken
        EXPECT_NEAR(linha("VALOR").AsFloat(), titulo("VALOR_ATUALIZADO").AsFloat() - 30, 0.005);
        q.Cancel();
        fecha(f);
    });
}

// One line goes through its whole life by the buttons of the tab: added, changed, kept on No and
// deleted on Yes. The favoured party's controls are followed along the way, since they are locked
// while a line exists.
TEST_F(PaymentLines, LinesAreAddedChangedAndDeletedThroughTheModalityDialog)
{
    // Count and sum together tell a change from an addition: turning 40 into 55 must give 1/55,
    // where a second line would give 2/95.
    const std::string soma = "SELECT COUNT(*) || '/' || SUM(VALOR) FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE "
                             "WHERE SEQUENCIAL_TITULO_PAGAR = " +
                             k;
    altera(chave, [&](TForm& f) {
        // The tab is selected first, because its selection decides whether a line may be added.
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet3);
        ASSERT_TRUE(detalhe->SpeedButton1->Enabled());
        EXPECT_TRUE(detalhe->edtFavorecido->Enabled());
        // a line entered and saved in the dialog
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Modalidade"_s, [&](TForm&) {
            // The test does no Insert itself: the button that opens the dialog has already
            // prepared the new line.
            linha("CODIGO_BANCO_MODALIDADE").SetAsInteger(237);
            linha("VALOR").SetAsFloat(40);
            Click(F_Titulo_Pagar_Detalhe_Modalidade->B_Grava);
        });
        detalhe->SpeedButton1->Click();
        Script.Verify();
        // Read from the table while the detail is still open, so saving in the dialog must write
        // the line itself, without waiting for the payable to be saved.
        EXPECT_EQ(texto(soma), u"1/40"_s);
        // with a line the favoured party is fixed
        EXPECT_FALSE(detalhe->edtFavorecido->Enabled());
        EXPECT_FALSE(detalhe->btnFavorecido->Enabled());
        // changed to 55
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Modalidade"_s, [&](TForm&) {
            linha("VALOR").SetAsFloat(55);
            Click(F_Titulo_Pagar_Detalhe_Modalidade->B_Grava);
        });
        detalhe->SpeedButton2->Click();
        Script.Verify();
        EXPECT_EQ(texto(soma), u"1/55"_s);
        // the delete asks first: No keeps it, Yes deletes it
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrNo);
        detalhe->SpeedButton3->Click();
        Script.Verify();
        EXPECT_EQ(texto(soma), u"1/55"_s);
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        detalhe->SpeedButton3->Click();
        Script.Verify();
        // Counted on its own, because the sum over no rows is NULL and would leave soma as "0/".
        EXPECT_EQ(numero(linhas()), 0);
        // With the last line gone the favoured party can be chosen again.
        EXPECT_TRUE(detalhe->edtFavorecido->Enabled());
        fecha(f);
    });
}

// Selecting the tab has two effects checked here: it stores the open amount as VALOR_CARTEIRA, and
// it compares that amount with the lines to enable or disable the add button.
TEST_F(PaymentLines, SelectingTheTabKeepsThePortfolioAmountAndAddsOnlyWhatIsOpen)
{
    // Starting from 0 proves that the amount read later was written by selecting the tab and was
    // not there before.
    session->execute("UPDATE NIMBO_FIN.TITULO_PAGAR SET VALOR_CARTEIRA = 0 WHERE SEQUENCIAL_TITULO_PAGAR = " +
                     k);
    altera(chave, [&](TForm& f) {
        // The updated amount less the settlements, taken from the detail's own methods before the
        // tab is touched. It must be positive, or the add button would have nothing to offer.
        const double aberto = detalhe->CalculaValorAtualizado() - detalhe->SomaBaixas();
        ASSERT_GT(aberto, 0);
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet3);
        // the payable is saved with its open amount in portfolio
        EXPECT_NEAR(
            numero("SELECT VALOR_CARTEIRA FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = " + k),
            aberto, 0.005);
        EXPECT_TRUE(detalhe->SpeedButton1->Enabled());
        // a line of the whole open amount leaves nothing to add
        session->execute("INSERT INTO NIMBO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
                         "SEQUENCIAL_TITULO_PAGAR, VALOR, CODIGO_BANCO_MODALIDADE) VALUES (97301, " +
                         k + ", " + QString::number(aberto, 'f', 2).toStdString() + ", 104)");
        // The line was inserted by SQL behind the form's back. Leaving the tab and returning makes
        // the form work out again what is left, now nothing.
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet1);
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet3);
        EXPECT_FALSE(detalhe->SpeedButton1->Enabled());
        fecha(f);
    });
}

// With utiliza_devolucao at 1 the delete button skips the confirmation that the dialog test
// answers, so no answer is scripted here.
TEST_F(PaymentLines, TheReturnsRoadDeletesALineAtOnceWithoutAQuestion)
{
    session->execute("INSERT INTO NIMBO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
                     "SEQUENCIAL_TITULO_PAGAR, VALOR, CODIGO_BANCO_MODALIDADE) VALUES (97401, " +
                     k + ", 10, 104)");
    // Set on the list before the detail opens, so it holds for the whole time the form is up.
    lista->utiliza_devolucao = 1;
    altera(chave, [&](TForm& f) {
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet3);
        detalhe->SpeedButton3->Click();
        // Counted before fecha, so the row must already be gone from the table and not merely
        // marked for a later save.
        EXPECT_EQ(numero(linhas()), 0);
        fecha(f);
    });
    lista->utiliza_devolucao = 0;
}

// Adds three different suppliers to the payment line fixture: the payable's own, one it holds an
// active account in favour of, and one whose favoured account is inactive. Entities 7101, 7102 and
// 7103 link them to the accounts.
class FavouredParty : public PaymentLines
{
protected:
    void SetUp() override
    {
        PaymentLines::SetUp();
        // The check is repeated because a return or failed assertion in the parent's SetUp does
        // not end this one, and k would be empty in the queries below.
        if (IsSkipped() || HasFatalFailure()) return;
        fornecedor = numero(
            "SELECT CODIGO_FORNECEDOR FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = " + k);
        // The lowest code other than the supplier's; the query after it takes the highest code
        // outside both, so the three cannot coincide.
        favorecido =
            numero("SELECT MIN(CODIGO_FORNECEDOR) FROM NIMBO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR <> " +
                   std::to_string(qint64(fornecedor)));
        outro = numero(
            "SELECT MAX(CODIGO_FORNECEDOR) FROM NIMBO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR NOT IN (" +
            std::to_string(qint64(fornecedor)) + ", " + std::to_string(qint64(favorecido)) + ")");
        // One check is enough for both: a third supplier can only be found when a second one
        // exists.
        ASSERT_GT(outro, 0);
        // the supplier's entity holds an account in favour of one party, an old one in favour of another
        session->executeScript(
            "UPDATE NIMBO_MAT.FORNECEDOR SET ID_ENTIDADE = 7101 WHERE CODIGO_FORNECEDOR = " + s(fornecedor) +
            ";\n" +
            "UPDATE NIMBO_MAT.FORNECEDOR SET ID_ENTIDADE = 7102, TIPO_PESSOA = 'F' WHERE CODIGO_FORNECEDOR "
            "= " +
            s(favorecido) + ";\n" +
            "UPDATE NIMBO_MAT.FORNECEDOR SET ID_ENTIDADE = 7103 WHERE CODIGO_FORNECEDOR = " + s(outro) +
            ";\n" +
            "INSERT INTO NIMBO_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, "
            "CODIGO_BANCO, "
            "AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, ATIVA, ID_ENTIDADE_FAVORECIDO, "
            "TIPO_PESSOA_FAVORECIDO) "
            "VALUES (9701, 7101, 237, 2290, NULL, 71544, '6', 1, 7102, 'F');\n"
            "INSERT INTO NIMBO_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, "
            "CODIGO_BANCO, "
            "AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, ATIVA, ID_ENTIDADE_FAVORECIDO, "
            "TIPO_PESSOA_FAVORECIDO) "
            "VALUES (9702, 7101, 341, 10, '1', 20, '2', 0, 7103, 'J');\n");
    }
    // Integer text of a key for SQL, for the same reason k is built through qint64.
    static std::string s(double v) { return std::to_string(qint64(v)); }
    double fornecedor = 0, favorecido = 0, outro = 0;
};

// Leaving the favoured code field looks up the supplier's account for that party. The two refused
// codes come first and must leave the tab empty; the valid one then fills it.
TEST_F(FavouredParty, AFavouredAccountOfTheSupplierFillsTheTabAnInactiveOrForeignOneIsRefused)
{
    // One above the highest code, so no supplier has it. The other refused code, outro, does
    // exist, but its account is inactive.
    const double estranho = numero("SELECT MAX(CODIGO_FORNECEDOR) + 1 FROM NIMBO_MAT.FORNECEDOR");
    altera(chave, [&](TForm& f) {
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet4);
        for (double codigo : {outro, estranho}) {
            SCOPED_TRACE(codigo);
            // An old name is planted so that the empty fields below prove they were cleared, and
            // not merely left unfilled.
            titulo("RAZAO_FAVORECIDO").SetAsString(u"ANTIGO"_s);
            titulo("CODIGO_FAVORECIDO").SetAsFloat(codigo);
            Script.Expect(mtWarning, u"Favorecido inválido, ou não ativo no Sistema!"_s);
            // The handler is called directly, so that its EAbort reaches the test.
            EXPECT_THROW(detalhe->edtFavorecidoExit(detalhe->edtFavorecido), EAbort);
            Script.Verify();
            for (const char* c : {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV",
                                  "CONTA_CORRENTE_FAV"})
                EXPECT_TRUE(titulo(c).AsString().isEmpty()) << c;
        }
        titulo("CODIGO_FAVORECIDO").SetAsFloat(favorecido);
        detalhe->edtFavorecidoExit(detalhe->edtFavorecido);
        EXPECT_EQ(titulo("BANCO_FAV").AsString(),
                  u"237-"_s + texto("SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 237"));
        // no branch digit: the branch ends in its hyphen
        EXPECT_EQ(titulo("CODIGO_AGENCIA_FAV").AsString(), u"2290-"_s);
        // Number and digit are joined by a hyphen: 71544 and 6 give 71544-6.
        EXPECT_EQ(titulo("CONTA_CORRENTE_FAV").AsString(), u"71544-6"_s);
        EXPECT_EQ(titulo("RAZAO_FAVORECIDO").AsString(),
                  texto("SELECT RAZAO_SOCIAL FROM NIMBO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = " +
                        s(favorecido)));
        // The party was stored as person type F, so the label changes to CPF and the edit takes
        // the CPF mask from the configuration.
        EXPECT_EQ(detalhe->lblCNPJ->Caption(), u"CPF"_s);
        EXPECT_EQ(detalhe->edtCgcFavorecido->EditMask(), texto("SELECT MASCARA_CPF FROM NIMBO.CONFIG_NIMBO"));
        fecha(f);
    });
}

// The payee search lists the parties in whose favour the supplier holds an active account, with
// that account; the one chosen fills the tab.
TEST_F(FavouredParty, TheSearchOffersTheSuppliersActiveFavouredAccounts)
{
    altera(chave, [&](TForm& f) {
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet4);
        QStringList linhas;
        Script.WhenModal(u"F_PesquisaGlobal5"_s, [&](TForm&) {
            db::TQuery& q = *F_PesquisaGlobal5->Query;
            // Walks the whole result while the search is open, as the query is read through the
            // search form.
            for (q.First(); !q.Eof(); q.Next())
                linhas << q.FieldByName(u"Código"_s).AsString() + u" "_s +
                              q.FieldByName(u"Conta"_s).AsString() + u" "_s +
                              q.FieldByName(u"Agência"_s).AsString();
            // The walk has left the cursor past the last row. Locate puts it back on the wanted
            // party, the row that OK is to take.
            ASSERT_TRUE(q.Locate(u"Código"_s, QVariant(favorecido), 0));
            Click(F_PesquisaGlobal5->B_OK);
        });
        detalhe->btnFavorecido->Click();
        Script.Verify();
        // The exact list matters: the inactive account 9702 must not appear, and the branch
        // without a digit keeps its hyphen.
        EXPECT_EQ(linhas, QStringList{QString::fromStdString(s(favorecido)) + u" 71544-6 2290-"_s});
        EXPECT_EQ(titulo("CODIGO_FAVORECIDO").AsFloat(), favorecido);
        EXPECT_EQ(titulo("CONTA_CORRENTE_FAV").AsString(), u"71544-6"_s);
        EXPECT_EQ(titulo("RAZAO_FAVORECIDO").AsString(),
                  texto("SELECT RAZAO_SOCIAL FROM NIMBO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = " +
                        s(favorecido)));
        fecha(f);
    });
}

// The search depends on the supplier's accounts, so without a supplier it stops with an error and
// an abort before it opens.
TEST_F(FavouredParty, APayableWithoutSupplierCannotSearch)
{
    novo([&](TForm& f) {
        titulo("CODIGO_FORNECEDOR").Clear();
        Script.Expect(mtError, u"Informe o Fornecedor!"_s);
        EXPECT_THROW(detalhe->btnFavorecidoClick(detalhe->btnFavorecido), EAbort);
        Script.Verify();
        fecha(f);
    });
}

TEST_F(PaymentLines, ANewPayablesCurrencyAmountsToTheCentAndAnOldOneKeepsThem)
{
    // Today comes from the database and not from the machine's clock, because the rates below are
    // dated by SYSDATE and the two could fall on different days.
    const QDate hoje =
        QDateTime::fromString(texto("SELECT TO_CHAR(SYSDATE, 'YYYY-MM-DD') FROM DUAL"), u"yyyy-MM-dd"_s)
            .date();
    // Recent rates are removed so that the inserted ones are the latest. With the issue date two
    // days back, index 2 finds 5.1 from the day before it and 5.4321 for today; index 3 finds 4.2
    // from ten days ago and, as its latest, 6.0055 from yesterday.
    session->executeScript(
        "DELETE FROM NIMBO_FIN.VALOR_INDICE_DIA WHERE CODIGO_INDICE IN (1, 2) AND DATA >= TRUNC(SYSDATE) - "
        "30;\n"
        "INSERT INTO NIMBO_FIN.VALOR_INDICE_DIA (CODIGO_INDICE, DATA, VALOR) VALUES (2, TRUNC(SYSDATE) - 3, "
        "5.1);\n"
        "INSERT INTO NIMBO_FIN.VALOR_INDICE_DIA (CODIGO_INDICE, DATA, VALOR) VALUES (2, TRUNC(SYSDATE), "
        "5.4321);\n"
        "DELETE FROM NIMBO_FIN.VALOR_INDICE_DIA WHERE CODIGO_INDICE = 3 AND DATA >= TRUNC(SYSDATE) - 30;\n"
        "INSERT INTO NIMBO_FIN.VALOR_INDICE_DIA (CODIGO_INDICE, DATA, VALOR) VALUES (3, TRUNC(SYSDATE) - 10, "
        "4.2);\n"
        "INSERT INTO NIMBO_FIN.VALOR_INDICE_DIA (CODIGO_INDICE, DATA, VALOR) VALUES (3, TRUNC(SYSDATE) - 1, "
        "6.0055);\n");
    // Amounts in national currency are rounded to the cent: 1000.05 at 5.4321 is 5432.371605 and
    // must give 5432.37, and 100.01 at 6.0055 is 600.610055 and must give 600.61.
    const struct
    {
        int indice;
        double valor;
        // Expected values of VALOR_TOTAL, VALOR_TITULO, VALOR_ATUALIZADO, VALOR_CAMBIO and
        // COTACAO_HOJE, in that order.
        double total, titulo, atualizado, cambio, cotacao;
    } casos[] = {
        // dollars: the national amount at today's rate, the exchange rate of the issue day
        {2, 1000.05, 1000.05, 5432.37, 5432.37, 5.1, 5.1},
        // another currency, whose rate of the issue day is older than the issue day
        {3, 100.01, 100.01, 600.61, 600.61, 4.2, 4.2},
        // index 1, the national currency: the typed value is the payable's, its total at today's rate
        {1, 200.01, 200.01, 200.01, 200.01, 1, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.indice);
        novo([&](TForm& f) {
            // Currency and issue date are set before the exit handler runs, since the rates it
            // looks up depend on both.
            titulo("CODIGO_INDICE").SetAsInteger(c.indice);
            titulo("DATA_EMISSAO").SetAsDateTime(QDateTime(hoje.addDays(-2), QTime()));
            titulo("VALOR").SetAsFloat(c.valor);
            detalhe->DBEdit7Exit(detalhe->DBEdit7);
            // Compared almost exactly and not within a tolerance of half a cent, so an unrounded
            // product would fail here.
            EXPECT_DOUBLE_EQ(titulo("VALOR_TOTAL").AsFloat(), c.total);
            EXPECT_DOUBLE_EQ(titulo("VALOR_TITULO").AsFloat(), c.titulo);
            EXPECT_DOUBLE_EQ(titulo("VALOR_ATUALIZADO").AsFloat(), c.atualizado);
            // The open amount stays in the payable's own currency, so it equals the typed value
            // and is not converted.
            EXPECT_DOUBLE_EQ(titulo("VALOR_ABERTO").AsFloat(), c.valor);
            EXPECT_NEAR(titulo("VALOR_CAMBIO").AsFloat(), c.cambio, 1e-9);
            EXPECT_NEAR(titulo("COTACAO_HOJE").AsFloat(), c.cotacao, 1e-9);
            fecha(f);
        });
    }
    // an existing payable's value changes nothing of its currency amounts
    altera(chave, [&](TForm& f) {
        const double total = titulo("VALOR_TOTAL").AsFloat();
        const double atualizado = titulo("VALOR_ATUALIZADO").AsFloat();
        // A change of 1 is large enough to show up in the totals if the handler recalculated them
        // for a stored payable.
        titulo("VALOR").SetAsFloat(titulo("VALOR").AsFloat() + 1);
        detalhe->DBEdit7Exit(detalhe->DBEdit7);
        EXPECT_DOUBLE_EQ(titulo("VALOR_TOTAL").AsFloat(), total);
        EXPECT_DOUBLE_EQ(titulo("VALOR_ATUALIZADO").AsFloat(), atualizado);
        fecha(f);
    });
}

// Checks the same totals twice: in the summary query behind the history tab, and in the text of
// the PDF that its print button produces.
TEST_F(PaymentLines, ADollarPayablesHistoryTotalsItsCurrenciesAndPrintsThem)
{
    // a payable of 1.000,00 dollars paid 300,00 in dollars less 1,50 of discount and 500,00 in reais
    // with 4,25 of interest: what was settled is the net of each
    session->executeScript(
        "UPDATE NIMBO_FIN.TITULO_PAGAR SET CODIGO_INDICE = 2, VALOR = 1000 WHERE SEQUENCIAL_TITULO_PAGAR = " +
        k + ";\n" +
        "DELETE FROM NIMBO_FIN.VALOR_INDICE_DIA WHERE CODIGO_INDICE = 2 AND DATA >= TRUNC(SYSDATE);\n"
        "INSERT INTO NIMBO_FIN.VALOR_INDICE_DIA (CODIGO_INDICE, DATA, VALOR) VALUES (2, TRUNC(SYSDATE), 5);\n"
        "INSERT INTO NIMBO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR, "
        "CODIGO_TIPO_BAIXA, MOEDA_PAGAMENTO, DESCONTO2, USUARIO) VALUES (97501, " +
        k +
        ", TRUNC(SYSDATE) - 2, 300, 'B', 2, 1.5, 'NIMBO');\n"
        "INSERT INTO NIMBO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR, "
        "CODIGO_TIPO_BAIXA, MOEDA_PAGAMENTO, ACRESCIMO1, USUARIO) VALUES (97502, " +
        k + ", TRUNC(SYSDATE) - 1, 500, 'B', 1, 4.25, 'NIMBO');\n");
    // The directory and the PDF in it disappear with this object, so it must outlive the reading
    // at the end of the test.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"historico.pdf"_s);
    altera(chave, [&](TForm& f) {
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet8);
        // Asks whether the panel would show within the detail, which does not depend on the state
        // of the windows above the form.
        EXPECT_TRUE(detalhe->pMoedaEstrangeira->isVisibleTo(detalhe));
        // With the foreign panel beside it the national one is narrowed to 409; alone it takes
        // 608, as the next test checks.
        EXPECT_EQ(detalhe->pMoedaNacional->width(), 409);
        // Interest adds to what was settled and discount takes away from it: 500 + 4.25 gives
        // 504.25 in reais, and 300 - 1.5 gives 298.5 in dollars.
        EXPECT_DOUBLE_EQ(detalhe->Q_Resumo->FieldByName(u"VALOR_LIQUIDADO_N"_s).AsFloat(), 504.25);
        EXPECT_DOUBLE_EQ(detalhe->Q_Resumo->FieldByName(u"VALOR_LIQUIDADO1_E"_s).AsFloat(), 298.5);
        // The print button opens the preview as a modal form, so the export is scripted first and
        // runs while the preview is up.
        Script.WhenModal(u"F_Preview"_s, [&](TForm& p) {
            auto* r = static_cast<rpt::TppReport*>(static_cast<TF_Preview&>(p).ppViewer1->Report());
            // Device and file name must be set before Print, which then writes the PDF to the
            // temporary directory.
            r->DeviceType = u"PDFFile"_s;
            r->TextFileName = pdf;
            r->Print();
            // Closes the preview so that the print handler can return to the test.
            p.Close();
        });
        detalhe->b_imprimirClick(detalhe->b_imprimir);
        Script.Verify();
        fecha(f);
    });
    QProcess p;
    // The pdftotext program must be installed where the test runs. The dash sends the text to
    // standard output, and -layout keeps the arrangement of the page.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    // Also fails when the program could not be started, so a missing tool stops the test here and
    // not in the text comparisons.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString lido = QString::fromUtf8(p.readAllStandardOutput());
    // Amounts are sought as printed, with a decimal comma. On a miss the whole extracted text is
    // shown, to tell a wrong figure from an empty page.
    for (const QString& t : {u"Histórico Pagamento"_s, u"504,25"_s, u"298,50"_s, u"Em Aberto"_s,
                             u"Liquidado"_s, u"NIMBO - Sistemas Corporativos (RB)"_s})
        EXPECT_TRUE(lido.contains(t)) << t.toStdString() << "\n" << lido.toStdString();
}

// Counterpart of the dollar test: the fixture's payable is in index 1, so neither the foreign
// panel nor the rate panel may show, and the national panel gets the room they would take.
TEST_F(PaymentLines, ANationalPayableShowsOnlyTheNationalPanelAtItsFullWidth)
{
    altera(chave, [&](TForm& f) {
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet8);
        EXPECT_FALSE(detalhe->pMoedaEstrangeira->isVisibleTo(detalhe));
        EXPECT_FALSE(detalhe->pCotacao->isVisibleTo(detalhe));
        EXPECT_EQ(detalhe->pMoedaNacional->width(), 608);
        fecha(f);
    });
}

} // namespace
