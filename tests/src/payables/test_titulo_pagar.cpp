// The payables list and the payable detail: the list as the hidden holder the supplier-advance
// detail drives, a new payable saved and read back, the net value on the workstation's date, the
// rounding to cents, the locks of approved, paid and tax-entry payables, the header codes refused
// with the focus kept, and amounts as the user types and sees them.

#include "platform/db/Clock.h"
#include "platform/db/Format.h"
#include "platform/report/Report.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "src/reports/U_Preview.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/erp/ErpSession.h"
#include "tests/support/vcl/Accelerators.h"
#include "tests/support/vcl/VclTesting.h"

#include <QSet>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace vcl;
using vcl::testing::ShowAndActivate;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture holding one payables list, hidden until a test shows it, and the detail dialog that
// comes with it. A test picks a row in the database through chaveOnde, opens it in the list's
// query, scripts what happens in the modal detail and presses a button of the list. The click
// returns once the dialog has closed, and the test then reads the query or the table. Both forms
// work on the current row of Q_TituloPagar, so what campo returns is also what the detail's edits
// show and save.
class Payables : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because Create, session and Script come from it. When it
        // skips or fails, both form pointers stay null and the test body does not run.
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        lista = Create<TF_Titulo_Pagar>(Application);
        // The detail is taken from the global right after the list is made, while the global still
        // names the dialog of this list. The tests keep using this pointer even after another list
        // has come and gone.
        detalhe = F_Titulo_Pagar_Detalhe;
    }
    void TearDown() override
    {
        // An empty function gives up the date set by dataDeHoje, so that a fixed day does not leak
        // into the next test.
        db::SetClock({});
        // TearDown also runs after a SetUp that stopped early, when there is no list to free. The
        // list goes before the base tears down what it was created on.
        if (lista) lista->Free();
        PluginScreenTest::TearDown();
    }

    // What the supplier-advance detail does before it inserts or alters a payable.
    void abreComoDetalheDoAdiantamento(double chave)
    {
        // The query's SQL is handed to the list as its initial filter text before anything opens,
        // one line of the query per line of text.
        lista->SQL_INICIAL_Filtro = lista->Q_TituloPagar->SQL().join(QLatin1Char('\n'));
        lista->Q_Empresa->Open();
        // The query is closed before its parameters change and opened again afterwards, since the
        // rows come from the values present at Open. A key of 0 asks for no particular payable and
        // a company of 0 for all companies. A key above 0 brings its single row.
        db::TQuery& q = *lista->Q_TituloPagar;
        q.Close();
        q.ParamByName(u"CHAVE"_s).SetAsFloat(chave);
        q.ParamByName(u"EMPRESA"_s).SetAsFloat(0);
        q.ParamByName(u"USUARIO"_s).SetAsString(u"NIMBO"_s);
        // With the three status parameters at S no payable is left out for being open, settled or
        // overdue, so a test can ask for a key without caring about its status.
        for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
        q.Open();
        // The flag is set last, after the row is there, and stays set for the dialogs that follow.
        // Origins::origensAoAbrir clears it again because it opens the detail by another road.
        detalhe->AdiantamentoFornecedorDetalhe = true;
    }
    // A new payable in the detail, opened from the list as the advance detail opens it, with what
    // the user does in the dialog; every box scripted must have been shown.
    void novo(std::function<void(TForm&)> f)
    {
        // Key 0 loads the list without choosing a payable; the row the dialog works on is the one
        // that the list's new button inserts.
        abreComoDetalheDoAdiantamento(0);
        // The handler must be scripted before the click, because the click does not return until
        // the dialog closes. For the same reason a lambda given to novo or altera may capture the
        // test's locals by reference: it runs while they are still alive.
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [f = std::move(f)](TForm& form) {
            // what the test writes into the row stands for what the user types
            db::TUserInput digitado;
            f(form);
        });
        // The whole life of the dialog lies inside this call. A callback that neither closes the
        // form nor presses a button that does would leave the click waiting.
        lista->B_Novo->Click();
        Script.Verify();
    }
    // The payable of that key altered in the detail, the same way.
    void altera(double chave, std::function<void(TForm&)> f)
    {
        // Unlike novo, the query holds just the payable of that key, so the current row is the
        // right one when the alter button is pressed.
        abreComoDetalheDoAdiantamento(chave);
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [f = std::move(f)](TForm& form) {
            // what the test writes into the row stands for what the user types
            db::TUserInput digitado;
            f(form);
        });
        lista->B_Altera->Click();
        Script.Verify();
    }
    // Finds a demo payable by condition instead of by a fixed key. MIN makes the choice
    // repeatable, and it still returns one row, holding NULL, when nothing matches; that is why
    // many callers assert that the key is above 0. The condition is pasted into the SQL as it
    // stands. The table has no alias, so a subquery in the condition can refer back to the outer
    // row as TITULO_PAGAR.SEQUENCIAL_TITULO_PAGAR.
    double chaveOnde(const char* condicao)
    {
        return session
            ->scalar(std::string("SELECT MIN(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR WHERE ") +
                     condicao)
            .toDouble();
    }
    // Reads and writes go to the row the list's query stands on at that moment. After a Next, a
    // Locate or a reopening, the same call means another payable.
    db::TField& campo(const char* nome)
    {
        return lista->Q_TituloPagar->FieldByName(QString::fromLatin1(nome));
    }
    // An open payable typed by hand, collected by company 3, due in less than 400 days.
    double chaveDePrazoCurto()
    {
        // The difference of two dates is a number of days, so the last condition keeps payables
        // whose term from issue to due date is under the 400 days that the closing tests set as
        // company 3's minimum. The other conditions leave out payables that are settled, approved
        // or made by a tax entry.
        return chaveOnde("CODIGO_EMPRESA_LOCAL = 3 AND DATA_BAIXA IS NULL AND SITUACAO_APROVACAO = 'N' "
                         "AND ORIGEM = 'D' AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL "
                         "AND DATA_VENCIMENTO - DATA_EMISSAO < 400");
    }
    void dataDeHoje(const QDate& d)
    {
        // The day is captured by value because the clock function is called long after this one
        // has returned. Nine in the morning gives the date a time of day, so code comparing it
        // with a due date at midnight must compare days.
        db::SetClock([d] { return QDateTime(d, QTime(9, 0)); });
    }

    TF_Titulo_Pagar* lista = nullptr;
    TF_Titulo_Pagar_Detalhe* detalhe = nullptr;
};

TEST_F(Payables, HolderProtocolOfTheAdvanceDetailSavesANewPayable)
{
    abreComoDetalheDoAdiantamento(0);
    // A list that was never shown carries the origin O and stays off the screen. The one-field
    // search test finds T once the list has been shown, and the deletion test relies on the
    // difference.
    EXPECT_EQ(lista->v_origem, u"O"_s);
    EXPECT_FALSE(lista->isVisible());
    // Filled inside the dialog and compared after it, to prove that the list ends on the payable
    // that was just inserted.
    double chave = 0;
    Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm&) {
        // What a new row holds before the user types: other expenses as its origin, species DUP,
        // company 1 both as owner and as collection place, and currency 1.
        EXPECT_EQ(campo("ORIGEM").AsString(), u"D"_s);
        EXPECT_EQ(campo("CODIGO_ESPECIE").AsString(), u"DUP"_s);
        EXPECT_EQ(campo("CODIGO_EMPRESA").AsInteger(), 1);
        EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL").AsInteger(), 1);
        EXPECT_EQ(campo("CODIGO_INDICE").AsInteger(), 1);
        // The key is already given when the dialog opens, before anything is saved, so it can be
        // read here and used to find the stored row later.
        chave = campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();
        campo("NUMERO_TITULO").SetAsString(u"AD-7781"_s);
        campo("CODIGO_FORNECEDOR").SetAsInteger(101);
        // Writing a field from code moves no focus, so the exit handler that looks up the
        // supplier's name is called by hand. The same is done below for the due date and the fine.
        detalhe->DBEdit2Exit(detalhe->DBEdit2);
        EXPECT_EQ(campo("RAZAO_SOCIAL_FORNECEDOR").AsString(), u"AUTO POSTO TREVÃO RIO VERDE LTDA"_s);
        campo("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(QDateTime(QDate(2026, 12, 30), QTime()));
        // Just the original due date is written by the test, yet the stored DATA_VENCIMENTO is
        // expected to be 30/12/2026 too. Leaving the date edit belongs to that path and must not
        // be dropped.
        detalhe->DBDateEdit2Exit(detalhe->DBDateEdit2);
        // The value has to be in the row before the percentage's exit handler runs, because the
        // fine is worked out from it: 2 % of 1234.56 is 24.6912. The field keeps the four decimals
        // until the row is stored.
        campo("VALOR").SetAsFloat(1234.56);
        campo("JUROS_MULTA").SetAsFloat(2);
        detalhe->dbMultaPercExit(detalhe->dbMultaPerc);
        EXPECT_DOUBLE_EQ(campo("MULTA").AsFloat(), 24.6912);
        detalhe->B_Grava->Click();
    });
    lista->B_Novo->Click();
    Script.Verify();
    EXPECT_GT(chave, 0);
    // Back in the list, the current row is the new payable and not the first row of the query.
    EXPECT_DOUBLE_EQ(campo("SEQUENCIAL_TITULO_PAGAR").AsFloat(), chave);
    // From here on the check goes to the table itself, so it does not depend on what the list's
    // query still holds in memory.
    dbserver::Binds b{{"S", dbserver::Value(chave)}};
    auto c = session->query(
        "SELECT NUMERO_TITULO, VALOR, ORIGEM, CODIGO_FORNECEDOR, TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY'), "
        "SEQUENCIAL_ESPECIE_TITULO, MULTA, NUMERO_TITULO_BANCO, USUARIO_CRIACAO FROM NIMBO_FIN.TITULO_PAGAR "
        "WHERE SEQUENCIAL_TITULO_PAGAR = :S",
        b);
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->value(0).text(), "AD-7781");
    EXPECT_DOUBLE_EQ(c->value(1).toDouble(), 1234.56);
    EXPECT_EQ(c->value(2).text(), "D");
    EXPECT_EQ(c->value(3).toDouble(), 101);
    EXPECT_EQ(c->value(4).text(), "30/12/2026");
    // The species is typed and shown as the code DUP but stored as its key, 7.
    EXPECT_EQ(c->value(5).toDouble(), 7);
    // stored to the column's cents
    EXPECT_DOUBLE_EQ(c->value(6).toDouble(), 24.69);
    // A bank number that nobody typed is stored as a single dot.
    EXPECT_EQ(c->value(7).text(), ".");
    EXPECT_EQ(c->value(8).text(), "NIMBO");
}

TEST_F(Payables, AKeyOpensItsPayableWhateverTheStatusParameters)
{
    // Chooses a settled payable on purpose: with LIQUIDADO at N the status parameters alone would
    // leave it out, so finding it shows that the key outweighs them.
    const double liquidado = chaveOnde("DATA_BAIXA IS NOT NULL AND CODIGO_EMPRESA = 1 AND ORIGEM = 'D'");
    abreComoDetalheDoAdiantamento(liquidado);
    lista->Q_TituloPagar->Close();
    lista->Q_TituloPagar->ParamByName(u"LIQUIDADO"_s).SetAsString(u"N"_s);
    lista->Q_TituloPagar->Open();
    ASSERT_EQ(lista->Q_TituloPagar->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(campo("SEQUENCIAL_TITULO_PAGAR").AsFloat(), liquidado);
    // a holder may add one condition line of its own
    lista->Q_TituloPagar->Close();
    // The key goes back to 0 before the extra condition is added. With the key kept, the query
    // would hold one row and the check on the supplier would say little.
    lista->Q_TituloPagar->ParamByName(u"CHAVE"_s).SetAsFloat(0);
    // The line is appended to a copy of the SQL and set back as a whole. It refers to the alias T
    // and begins with AND, so it depends on the query's text ending inside a WHERE clause that
    // such a line can continue.
    QStringList linhas = lista->Q_TituloPagar->SQL();
    linhas << u"   AND T.CODIGO_FORNECEDOR = 101"_s;
    lista->Q_TituloPagar->SetSQL(linhas);
    lista->Q_TituloPagar->Open();
    for (lista->Q_TituloPagar->First(); !lista->Q_TituloPagar->Eof(); lista->Q_TituloPagar->Next())
        EXPECT_EQ(campo("CODIGO_FORNECEDOR").AsInteger(), 101);
}

TEST_F(Payables, StatusBoxesChooseTheBlocks)
{
    // Each case gives the three status parameters and an independent SQL condition that counts the
    // same rows. The pairs are not plain unions: settled with overdue means past the due date
    // whether paid or not, while open with settled does add the two sets. With nothing chosen, all
    // rows come, as with everything chosen.
    const struct
    {
        const char* aberto;
        const char* liquidado;
        const char* vencido;
        const char* esperado; // the condition every row meets
    } casos[] = {
        {"S", "N", "N", "DATA_BAIXA IS NULL AND DATA_VENCIMENTO >= TRUNC(SYSDATE)"},
        {"N", "S", "N", "DATA_BAIXA IS NOT NULL"},
        {"N", "S", "S", "DATA_VENCIMENTO < TRUNC(SYSDATE)"},
        {"N", "N", "S", "DATA_BAIXA IS NULL AND DATA_VENCIMENTO < TRUNC(SYSDATE)"},
        {"S", "S", "N", "(DATA_VENCIMENTO >= TRUNC(SYSDATE) OR DATA_BAIXA IS NOT NULL)"},
        {"S", "S", "S", "1 = 1"},
        {"N", "N", "N", "1 = 1"},
    };
    abreComoDetalheDoAdiantamento(0);
    for (const auto& c : casos) {
        db::TQuery& q = *lista->Q_TituloPagar;
        // One query serves all cases, so it is closed, given its parameters and reopened for each.
        // Key and company remain 0 from the opening above.
        q.Close();
        q.ParamByName(u"ABERTO"_s).SetAsString(QString::fromLatin1(c.aberto));
        q.ParamByName(u"LIQUIDADO"_s).SetAsString(QString::fromLatin1(c.liquidado));
        q.ParamByName(u"VENCIDO"_s).SetAsString(QString::fromLatin1(c.vencido));
        q.Open();
        // Payables without a species or without a collection place are left out of the expected
        // count, because the list does not return them. Without these two conditions the counts
        // could differ for reasons that have nothing to do with the status boxes.
        const std::string onde =
            std::string(c.esperado) +
            " AND SEQUENCIAL_ESPECIE_TITULO IS NOT NULL AND CODIGO_EMPRESA_LOCAL IS NOT NULL";
        const double total =
            session->scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR WHERE " + onde).toDouble();
        EXPECT_EQ(q.RecordCount(), int(total)) << c.aberto << c.liquidado << c.vencido;
    }
}

TEST_F(Payables, NetValueOnTheWorkstationDate)
{
    abreComoDetalheDoAdiantamento(0);
    // A row in insertion serves as a scratch pad for the calculation. It is never posted, and the
    // Cancel at the end throws it away.
    lista->Q_TituloPagar->Insert();
    // Each case gives today's date, the due date, the reductions and the expected net value,
    // always for a payable of 1000 with a fine of 20 and 1.5 of interest a day. Three days late on
    // 15/12 gives 1000 + 20 + 4.5 = 1024.5. With the daily discount of 2 and ten days still to go,
    // 1000 - 30 - 20 = 950.
    const struct
    {
        QDate hoje;
        QDate vencimento;
        double abatimento, desconto, descontoDiario;
        QDate limiteDesconto;
        const char* tipo;
        bool liquidado;
        double esperado;
    } casos[] = {
        // due on Saturday 12/12/2026: on Monday no fine, no interest; on Tuesday the fine and 3 days
        {QDate(2026, 12, 14), QDate(2026, 12, 12), 0, 0, 0, {}, "%", false, 1000},
        {QDate(2026, 12, 15), QDate(2026, 12, 12), 0, 0, 0, {}, "%", false, 1000 + 20 + 3 * 1.5},
        // due on Sunday 29/11/2026: the Monday 15 days later counts 14, the Tuesday 16 days later 16
        {QDate(2026, 12, 14), QDate(2026, 11, 29), 0, 0, 0, {}, "%", false, 1000 + 20 + 14 * 1.5},
        {QDate(2026, 12, 15), QDate(2026, 11, 29), 0, 0, 0, {}, "%", false, 1000 + 20 + 16 * 1.5},
        // 10 % off until the discount date, nothing on the day after
        {QDate(2026, 12, 10), QDate(2026, 12, 20), 0, 10, 0, QDate(2026, 12, 10), "%", false, 900},
        {QDate(2026, 12, 11), QDate(2026, 12, 20), 0, 10, 0, QDate(2026, 12, 10), "%", false, 1000},
        // with an abatement only the discount applies; without one both do
        {QDate(2026, 12, 10), QDate(2026, 12, 20), 50, 30, 2, QDate(2026, 12, 15), "$", false,
         1000 - 50 - 30},
        {QDate(2026, 12, 10), QDate(2026, 12, 20), 0, 30, 2, QDate(2026, 12, 15), "$", false, 1000 - 30 - 20},
        // a settled payable is worth nothing more
        {QDate(2026, 12, 15), QDate(2026, 11, 29), 0, 0, 0, {}, "%", true, 0},
    };
    for (const auto& c : casos) {
        // The clock is set before the calculation because the late days, the discount limit and
        // the days paid early are all measured from it.
        dataDeHoje(c.hoje);
        // All the amounts are written again in each case, since the row is shared and a discount
        // or abatement left by the case before would change the result.
        campo("VALOR").SetAsFloat(1000);
        campo("MULTA").SetAsFloat(20);
        campo("MORA_DIARIA").SetAsFloat(1.5);
        campo("VALOR_JUROS").SetAsFloat(0);
        campo("TAXA_BOLETO").SetAsFloat(0);
        campo("ABATIMENTO").SetAsFloat(c.abatimento);
        campo("DESCONTO").SetAsFloat(c.desconto);
        campo("DESCONTO_DIARIO").SetAsFloat(c.descontoDiario);
        // The type decides how the discount is read: 10 with % takes 100 off a value of 1000,
        // while 30 with $ takes off 30.
        campo("DESC_TIPO_DESCONTO").SetAsString(QString::fromLatin1(c.tipo));
        campo("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(QDateTime(c.vencimento, QTime()));
        // Cases without a discount date must clear the field, not skip it; otherwise the date of
        // an earlier case would stay in the row. The same holds for the settlement date below.
        if (c.limiteDesconto.isValid())
            campo("DATA_DESCONTO").SetAsDateTime(QDateTime(c.limiteDesconto, QTime()));
        else
            campo("DATA_DESCONTO").Clear();
        if (c.liquidado)
            campo("DATA_BAIXA").SetAsDateTime(QDateTime(c.hoje, QTime()));
        else
            campo("DATA_BAIXA").Clear();
        // The function is called directly, without leaving any edit, so this checks the arithmetic
        // alone; the next test checks how the result is shown.
        EXPECT_DOUBLE_EQ(detalhe->CalculaValorAtualizado(), c.esperado)
            << c.hoje.toString(u"dd/MM"_s).toStdString() << " "
            << c.vencimento.toString(u"dd/MM"_s).toStdString();
    }
    lista->Q_TituloPagar->Cancel();
}

TEST_F(Payables, TheNetValueIsShownAsComputedItsFormatRoundingIt)
{
    abreComoDetalheDoAdiantamento(0);
    lista->Q_TituloPagar->Insert();
    // Fixed two weeks after the due date used below, so the fine counts in the net value. The
    // daily interest is not filled in, and the expected amounts contain none.
    dataDeHoje(QDate(2026, 12, 15));
    // The values are chosen to fall on half a cent. 1000.75 with 2 % is 1020.765, and the display
    // gives 1.020,77, while ArredondaValor's halves to even would give 1020.76. In the same way
    // 10.125 is shown as 10,13 and not as 10,12.
    const struct
    {
        double valor, multaPercentual;
        QString mostrado;
    } casos[] = {
        // overdue with a 2 % fine of 20,015: 1.020,765 is shown as the format rounds it
        {1000.75, 2, u"1.020,77"_s},
        {10.125, 0, u"10,13"_s},
        {1234.56, 0, u"1.234,56"_s},
    };
    for (const auto& c : casos) {
        campo("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(QDateTime(QDate(2026, 12, 1), QTime()));
        campo("VALOR").SetAsFloat(c.valor);
        // The fine of the case before is wiped first, so that the amount found afterwards is the
        // one the exit handler works out from the percentage.
        campo("MULTA").SetAsFloat(0);
        campo("JUROS_MULTA").SetAsFloat(c.multaPercentual);
        detalhe->dbMultaPercExit(detalhe->dbMultaPerc);
        // The field's display text and the label on the dialog are compared separately, because
        // the label must follow the field when the net value is worked out again.
        EXPECT_EQ(campo("VALOR_LIQUIDO").DisplayText(), c.mostrado) << c.valor;
        EXPECT_EQ(detalhe->DBText_Liquido->text(), c.mostrado) << c.valor;
    }
    lista->Q_TituloPagar->Cancel();
}

TEST_F(Payables, ThePaymentColumnsNameOneBankAgencyAccountAndDocumentOrSayDiverse)
{
    // A payable that nobody has paid, so that the payments inserted below are the whole of what
    // the columns have to summarise.
    const double chave =
        chaveOnde("DATA_BAIXA IS NULL AND NOT EXISTS (SELECT 1 FROM NIMBO_FIN.PAGAMENTO_TITULO P "
                  "WHERE P.SEQUENCIAL_TITULO_PAGAR = TITULO_PAGAR.SEQUENCIAL_TITULO_PAGAR)");
    ASSERT_GT(chave, 0);
    session->executeScript(R"(
INSERT INTO NIMBO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, NUMERO_AGENCIA, NOME) VALUES (990001, 1, '3124', 'BB CENTRO');
INSERT INTO NIMBO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, NUMERO_AGENCIA, NOME) VALUES (990002, 1, '0611', 'BB SUL');
INSERT INTO NIMBO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, NUMERO_AGENCIA, NOME) VALUES (990003, 237, '3124', 'BRADESCO CENTRO');
INSERT INTO NIMBO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, SEQUENCIAL_AGENCIA, NUMERO_CONTA, NOME) VALUES (990001, 1, 990001, '1000', 'BB CENTRO');
INSERT INTO NIMBO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, SEQUENCIAL_AGENCIA, NUMERO_CONTA, NOME) VALUES (990002, 2, 990002, '1000', 'BB SUL');
INSERT INTO NIMBO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, SEQUENCIAL_AGENCIA, NUMERO_CONTA, NOME) VALUES (990003, 1, 990003, '2000', 'BRADESCO');
)");
    // a payment through the account, in a movement with that document
    int movimento = 990000;
    // Writes the bank movement first and then the payment that points to it, both under the same
    // number. The account leads to the agency and the bank, and the movement gives the document,
    // so one call feeds all four columns.
    auto pagamento = [&](int conta, const char* documento) {
        ++movimento;
        const std::string m = std::to_string(movimento);
        // The history code is taken as the smallest one on file, so the insert does not depend on
        // a particular code. SEQUENCIAL_TITULO_PAGAR values are turned into whole numbers in these
        // statements because a double made into text would carry decimals.
        session->execute(
            "INSERT INTO NIMBO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO, SEQUENCIAL_CONTA_CORRENTE, "
            "CODIGO_EMPRESA, DATA_MOVIMENTO, CODIGO_HISTORICO_BANCARIO, TIPO_MOVIMENTO, VALOR, DOCUMENTO, "
            "USUARIO_CRIACAO, DATA_CRIACAO) SELECT " +
            m + ", " + std::to_string(conta) + ", 1, SYSDATE, MIN(CODIGO_HISTORICO_BANCARIO), 'D', 10, '" +
            documento + "', 'NIMBO', SYSDATE FROM NIMBO_FIN.HISTORICO_BANCARIO");
        session->execute(
            "INSERT INTO NIMBO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, "
            "DATA, VALOR, SEQUENCIAL_MOVIMENTO_BANCARIO) VALUES (" +
            m + ", " + std::to_string(qint64(chave)) + ", SYSDATE, 10, " + m + ")");
    };
    // Each column is summarised on its own. Two payments from agencies 3124 and 0611 of bank 1
    // leave the bank at 1 and turn only the agency into DIVERSAS, even though both accounts are
    // numbered 1000. Two banks that each have an agency 3124 still show 3124.
    const struct
    {
        const char* caso;
        std::vector<std::pair<int, const char*>> pagamentos;
        const char* banco;
        const char* agencia;
        const char* conta;
        const char* documento;
    } casos[] = {
        {"one payment", {{990001, "CHQ 10"}}, "1", "3124", "1000", "(D) CHQ 10"},
        // one bank through two agencies, one account number at both, one document in two movements
        {"two agencies of one bank",
         {{990001, "CHQ 10"}, {990002, "CHQ 10"}},
         "1",
         "DIVERSAS",
         "1000",
         "(D) CHQ 10"},
        // one agency number at two banks
        {"two banks", {{990001, "CHQ 10"}, {990003, "CHQ 11"}}, "DIVERSOS", "3124", "DIVERSAS", "DIVERSOS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Removes the payments of the case before, so that the summary covers just the ones of
        // this case.
        session->execute("DELETE FROM NIMBO_FIN.PAGAMENTO_TITULO WHERE SEQUENCIAL_TITULO_PAGAR = " +
                         std::to_string(qint64(chave)));
        for (const auto& [conta, documento] : c.pagamentos)
            pagamento(conta, documento);
        // The list is opened again after the inserts, because the payment columns come with the
        // row.
        abreComoDetalheDoAdiantamento(chave);
        // Two payments must not turn the payable into two rows: the columns sum up the payments
        // and do not join them.
        ASSERT_EQ(lista->Q_TituloPagar->RecordCount(), 1);
        EXPECT_EQ(campo("CODIGO_BANCO_PAGAMENTO").AsString(), QString::fromLatin1(c.banco));
        EXPECT_EQ(campo("CODIGO_AGENCIA_PAGAMENTO").AsString(), QString::fromLatin1(c.agencia));
        EXPECT_EQ(campo("NUMERO_CONTA_PAGAMENTO").AsString(), QString::fromLatin1(c.conta));
        EXPECT_EQ(campo("DOCUMENTO_PAGAMENTO").AsString(), QString::fromLatin1(c.documento));
    }
}

TEST_F(Payables, AContractsPayableTakesTheRateOfTheContractsLinkedByItsKey)
{
    // A payable in a foreign currency is needed here, as an exchange rate is to be applied to its
    // value.
    const double chave = chaveOnde("CODIGO_INDICE <> (SELECT MOEDA_NACIONAL FROM NIMBO.CONFIG_NIMBO)");
    ASSERT_GT(chave, 0);
    const std::string k = std::to_string(qint64(chave));
    // The payable's own contract field is emptied, so the contract can be found just through the
    // payable's key, stored in the contract's row. The value of 1000 makes the converted amount
    // easy to follow: 1000 at 5.1234 is 5123.4.
    session->execute(
        "UPDATE NIMBO_FIN.TITULO_PAGAR SET ORIGEM = 'T', ID_CONTRATO_CAMBIO = NULL, VALOR = 1000 "
        "WHERE SEQUENCIAL_TITULO_PAGAR = " +
        k);
    session->execute("INSERT INTO NIMBO_FIN.CONTRATO_CAMBIO (ID_CONTRATO_CAMBIO, SEQUENCIAL_TITULO_PAGAR, "
                     "VALOR_CAMBIO) VALUES (990001, " +
                     k + ", 5.1234)");
    abreComoDetalheDoAdiantamento(chave);
    ASSERT_EQ(lista->Q_TituloPagar->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(campo("VALOR_CAMBIO").AsFloat(), 5.1234);
    EXPECT_DOUBLE_EQ(campo("VALOR_TITULO").AsFloat(), 5123.4);
    // This column holds the number of contracts linked to the payable, not the key of one: 1 here
    // and 2 after the second insert.
    EXPECT_EQ(campo("CONTRATO_CAMBIO").AsInteger(), 1);
    // a second contract: still one row, at the latest contract's rate
    session->execute("INSERT INTO NIMBO_FIN.CONTRATO_CAMBIO (ID_CONTRATO_CAMBIO, SEQUENCIAL_TITULO_PAGAR, "
                     "VALOR_CAMBIO) VALUES (990002, " +
                     k + ", 5.2)");
    // The rate is read together with the row, so the payable must be opened again before the
    // second contract can be seen.
    abreComoDetalheDoAdiantamento(chave);
    ASSERT_EQ(lista->Q_TituloPagar->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(campo("VALOR_CAMBIO").AsFloat(), 5.2);
    EXPECT_EQ(campo("CONTRATO_CAMBIO").AsInteger(), 2);
}

TEST_F(Payables, APaymentLineLeftUnsavedIsNotWrittenAndADeletedOneGoesFirst)
{
    const double chave = chaveOnde("DATA_BAIXA IS NULL AND SITUACAO_APROVACAO = 'N' AND ORIGEM = 'D' "
                                   "AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL AND VALOR > 100");
    ASSERT_GT(chave, 0);
    const std::string k = std::to_string(qint64(chave));
    // Whatever payment lines the demo gave this payable are removed, so that the count and the sum
    // below speak of the two lines of 50 alone.
    session->execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = " + k);
    for (int i = 0; i < 2; ++i)
        session->execute(
            "INSERT INTO NIMBO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
            "SEQUENCIAL_TITULO_PAGAR, VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, "
            "DESCRICAO_MODALIDADE, CODIGO_INDICE) VALUES (NIMBO_FIN.SQ_TITULO_PAGAR_MODALIDADE.NEXTVAL, " +
            k + ", 50, 237, '01', 'Crédito Conta Corrente', 1)");
    // Joins the count and the sum in one text, so each stage is checked by one comparison: 2/100
    // at the start, 1/50 after a deletion and 1/75 after the change. It asks the table and not the
    // dialog's query, which shows when a step is really written.
    const std::string linhas = "SELECT COUNT(*) || '/' || SUM(VALOR) FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE "
                               "WHERE SEQUENCIAL_TITULO_PAGAR = " +
                               k;
    altera(chave, [&](TForm& f) {
        // The page with the payment lines is brought up before its buttons are pressed.
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet3);
        // a new line begun and abandoned in the dialog writes nothing
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Modalidade"_s,
                         [&](TForm&) { F_Titulo_Pagar_Detalhe_Modalidade->EndModal(mrCancel); });
        detalhe->SpeedButton1->Click();
        Script.Verify();
        // Read while the detail is still open: the abandoned line has reached neither the count
        // nor the sum.
        EXPECT_EQ(session->scalar(linhas).text(), "2/100");
        // a line deleted first
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        // The deletion is in the table at once, before the payable itself is saved.
        detalhe->SpeedButton3->Click();
        Script.Verify();
        EXPECT_EQ(session->scalar(linhas).text(), "1/50");
        // then a change of the other, saved
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Modalidade"_s, [&](TForm&) {
            // The field belongs to the detail's query while the button belongs to the line's own
            // dialog; both work on the same line.
            detalhe->Q_Titulo_Modalidade->FieldByName(u"VALOR"_s).SetAsFloat(75);
            vcl::testing::Click(F_Titulo_Pagar_Detalhe_Modalidade->B_Grava);
        });
        detalhe->SpeedButton2->Click();
        Script.Verify();
        EXPECT_EQ(session->scalar(linhas).text(), "1/75");
        // The payable's row is put back before the form closes. No question about altered data is
        // scripted here, so none may come up.
        lista->Q_TituloPagar->Cancel();
        f.Close();
    });
}

TEST_F(Payables, RoundsToCentsWithHalvesToEven)
{
    // The halves go to the even cent: 0.125 is 12.5 cents and becomes 12, 0.135 is 13.5 cents and
    // becomes 14, and 1.005 goes down to 1.00. The double for 2.675 lies slightly below the half,
    // and the expected 2.68 still treats it as one.
    const struct
    {
        double valor, esperado;
    } casos[] = {{2.675, 2.68}, {0.125, 0.12},        {0.135, 0.14}, {1.005, 1.0},
                 {-2.5, -2.5},  {1234.5649, 1234.56}, {0.0, 0.0}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(TF_Titulo_Pagar_Detalhe::ArredondaValor(c.valor, 2), c.esperado) << c.valor;
    // With no decimals the same rule works on whole units: 2.5 goes down to 2 and 3.5 goes up to
    // 4.
    EXPECT_DOUBLE_EQ(TF_Titulo_Pagar_Detalhe::ArredondaValor(2.5, 0), 2);
    EXPECT_DOUBLE_EQ(TF_Titulo_Pagar_Detalhe::ArredondaValor(3.5, 0), 4);
}

TEST_F(Payables, LockedPaidAndTaxEntryPayablesOpenReadOnly)
{
    // Each case names a kind of payable and tells whether its value, its currency and its
    // observations may still be edited. The locks are independent: a settled payable loses just
    // its currency, one from a tax entry keeps just the observations, and an approved one of
    // company 1 loses all three.
    const struct
    {
        const char* onde;
        bool valorEditavel;
        bool moedaEditavel;
        bool observacaoEditavel;
    } casos[] = {
        // approved in company 1, which forbids changes: the detail opens without editing
        {"SITUACAO_APROVACAO = 'A' AND CODIGO_EMPRESA = 1 AND DATA_BAIXA IS NULL AND ORIGEM = 'D' "
         "AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL",
         false, false, false},
        // settled: a payable with payments keeps its currency
        {"DATA_BAIXA IS NOT NULL AND SITUACAO_APROVACAO = 'N' AND ORIGEM = 'D' AND "
         "SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL",
         true, false, true},
        // produced by a tax entry: only its observations, occurrences and line changes remain
        {"SEQUENCIAL_TRIBUTACAO_ENTRADA IS NOT NULL AND SITUACAO_APROVACAO = 'N'", false, false, true},
    };
    for (const auto& c : casos) {
        const double chave = chaveOnde(c.onde);
        ASSERT_GT(chave, 0) << c.onde;
        abreComoDetalheDoAdiantamento(chave);
        ASSERT_EQ(lista->Q_TituloPagar->RecordCount(), 1) << c.onde;
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm& f) {
            // A control may be closed to the user by being disabled or by being read-only, so both
            // are asked. The lambda is generic because the observation memo and the single-line
            // edits are of different types.
            auto editavel = [](auto* e) { return e->Enabled() && !e->ReadOnly(); };
            EXPECT_EQ(editavel(detalhe->DBEdit7), c.valorEditavel) << c.onde;
            EXPECT_EQ(editavel(detalhe->DBEdit4), c.moedaEditavel) << c.onde;
            EXPECT_EQ(editavel(detalhe->edmObservacao), c.observacaoEditavel) << c.onde;
            // However much is locked, the way out must stay enabled.
            EXPECT_TRUE(detalhe->B_Sair->Enabled());
            f.Close();
        });
        lista->B_Altera->Click();
        Script.Verify();
    }
}

// The detail by the keyboard alone: each Alt+letter on every tab has one control; Enter walks on
// from the discount, zero or not, without coming back to it; Ctrl+Tab and Ctrl+PgDn change the
// tab; Alt+G saves and Esc leaves.
TEST_F(Payables, TheDetailIsWorkedByTheKeyboardAlone)
{
    const double chave = chaveOnde("DATA_BAIXA IS NULL AND ORIGEM = 'D' AND SITUACAO_APROVACAO = 'N'");
    // The focus may lie in an inner widget that has no name, so this climbs to the nearest parent
    // that has one. With nothing focused it gives an empty text, which then shows up as a plain
    // mismatch in the path.
    const auto foco = [] {
        QWidget* w = QApplication::focusWidget();
        while (w && w->objectName().isEmpty())
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    };
    altera(chave, [&](TForm& f) {
        // Key presses go to the focused widget, and the focus is dependable only in an active
        // window, so the test waits for that first.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        TPageControl& abas = *detalhe->PageControl1;
        for (int i = 0; i < abas.count(); ++i) {
            // Hidden pages are passed over, since the user cannot reach their letters. The others
            // are brought up in turn because a letter counts only against the controls that can be
            // seen together.
            if (!abas.isTabVisible(i)) continue;
            abas.setCurrentIndex(i);
            EXPECT_EQ(vcl::testing::RepeatedAccelerators(&f), QStringList()) << abas.tabText(i).toStdString();
        }
        // Back to the first page, where the discount and the value edit are.
        abas.setCurrentIndex(0);
        struct Caso
        {
            const char* desconto;
            QStringList caminho;
        };
        // With a discount of 5,00 the first Enter stops at DBDateEdit4; with zero it goes past
        // that edit and straight to DBEdit16. The third step is then the tab bar, which Qt itself
        // names qt_tabwidget_tabbar, or the observations.
        for (const Caso& c : {Caso{"5,00", {u"DBDateEdit4"_s, u"DBEdit16"_s, u"qt_tabwidget_tabbar"_s}},
                              Caso{"0", {u"DBEdit16"_s, u"qt_tabwidget_tabbar"_s, u"edmObservacao"_s}}}) {
            // Each case goes back to the discount edit and selects its text, so that the typed
            // amount takes the place of the old one.
            detalhe->AdrockDBCalcEdit4->SetFocus();
            detalhe->AdrockDBCalcEdit4->SelectAll();
            vcl::testing::Type(QString::fromLatin1(c.desconto));
            QStringList caminho;
            // Three presses are enough to show that the focus moves on; were it to come back to
            // the discount edit, its name would appear in the path.
            for (int i = 0; i < 3; ++i) {
                vcl::testing::Press(Qt::Key_Return);
                caminho << foco();
            }
            EXPECT_EQ(caminho, c.caminho) << c.desconto;
        }
        // The focus returns to an edit inside the page, so the keys that change the tab are tried
        // from where a user types and not from the tab bar.
        detalhe->DBEdit7->SetFocus();
        const int primeira = abas.ActivePageIndex();
        vcl::testing::Press(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_NE(abas.ActivePageIndex(), primeira);
        vcl::testing::Press(Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(abas.ActivePageIndex(), primeira);
        vcl::testing::Press(Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_NE(abas.ActivePageIndex(), primeira);
        // The value edit must be on the page in front before it can take the focus and the typed
        // text.
        abas.setCurrentIndex(primeira);
        detalhe->DBEdit7->SetFocus();
        detalhe->DBEdit7->SelectAll();
        vcl::testing::Type(u"1.234,56"_s);
        vcl::testing::Press(Qt::Key_G, Qt::AltModifier);
        // an accelerator clicks its button as the window system animates it, a moment later
        for (int i = 0; i < 100 && detalhe->ModalResult() == mrNone; ++i)
            QTest::qWait(20);
        // The form is not closed by the test: its result of mrOk ends the dialog once the callback
        // returns.
        EXPECT_EQ(detalhe->ModalResult(), mrOk);
    });
    // The amount is read from the table, so the check covers the typing, the shortcut and the save
    // in one go.
    dbserver::Binds b{{"K", dbserver::Value(chave)}};
    EXPECT_EQ(
        session->scalar("SELECT VALOR FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K", b)
            .toDouble(),
        1234.56);
    // Esc leaves a payable only looked at without a question
    altera(chave, [&](TForm& f) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        vcl::testing::Press(Qt::Key_Escape);
        EXPECT_NE(detalhe->ModalResult(), mrNone);
    });
}

TEST_F(Payables, HeaderCodesAreRefusedKeepingTheFocus)
{
    novo([&](TForm& f) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        // a company the user may not use
        detalhe->DBEdit20->SetFocus();
        campo("CODIGO_EMPRESA").SetAsInteger(99);
        // The exit handler is called directly so that its exception reaches the test. The refused
        // code stays in the row for the user to correct, unlike the species further down, which is
        // cleared.
        EXPECT_THROW(detalhe->DBEdit20Exit(detalhe->DBEdit20), std::exception);
        EXPECT_TRUE(detalhe->DBEdit20->Focused());
        EXPECT_EQ(campo("CODIGO_EMPRESA").AsInteger(), 99);
        // Put back to a permitted company, so that the next refusals come from the field under
        // test and not from this one.
        campo("CODIGO_EMPRESA").SetAsInteger(1);
        // nor as the collection place
        detalhe->DBEdit13->SetFocus();
        campo("CODIGO_EMPRESA_LOCAL").SetAsInteger(99);
        EXPECT_THROW(detalhe->DBEdit13Exit(detalhe->DBEdit13), std::exception);
        EXPECT_TRUE(detalhe->DBEdit13->Focused());
        campo("CODIGO_EMPRESA_LOCAL").SetAsInteger(1);
        // an unknown species, and one the user does not hold
        for (const char* especie : {"XYZ", "FOL"}) {
            // The user's right to species 9 is taken away before both codes are tried. An unknown
            // code and a known one without the right must give the same message and leave both
            // code and description empty.
            session->execute("DELETE FROM NIMBO_FIN.ESPECIE_TITULO_USUARIO WHERE ID_ESPECIE_TITULO = 9");
            campo("CODIGO_ESPECIE").SetAsString(QString::fromLatin1(especie));
            Script.Expect(mtInformation,
                          u"Espécie de título não permitida para o usuário! Por favor, verifique!"_s);
            EXPECT_THROW(detalhe->DBEdit15Exit(detalhe->DBEdit15), EAbort) << especie;
            EXPECT_TRUE(campo("CODIGO_ESPECIE").IsNull()) << especie;
            EXPECT_TRUE(campo("DESCRICAO_ESPECIE_TITULO").IsNull()) << especie;
        }
        // a supplier stored as inactive is not found: its name goes, without a message
        campo("CODIGO_FORNECEDOR").SetAsInteger(111);
        // A stale name is planted, so that the test can tell a name that was cleared from one that
        // was never filled.
        campo("RAZAO_SOCIAL_FORNECEDOR").SetAsString(u"ANTIGO"_s);
        detalhe->DBEdit2Exit(detalhe->DBEdit2);
        EXPECT_TRUE(campo("RAZAO_SOCIAL_FORNECEDOR").IsNull());
        // a blocked one is refused with its box, the focus in the supplier edit
        detalhe->DBEdit2->SetFocus();
        campo("CODIGO_FORNECEDOR").SetAsInteger(112);
        Script.Expect(mtWarning, u"Não é possível realizar esta operação com um fornecedor bloqueado"_s);
        // The message box is shown first and EAbort then stops the operation. The box must be
        // scripted before the call, because it comes up inside it.
        EXPECT_THROW(detalhe->DBEdit2Exit(detalhe->DBEdit2), EAbort);
        EXPECT_TRUE(detalhe->DBEdit2->Focused());
        // one whose entity is inactive, with its error
        session->execute(
            "UPDATE NIMBO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = (SELECT ID_ENTIDADE FROM "
            "NIMBO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 101)");
        campo("CODIGO_FORNECEDOR").SetAsInteger(101);
        Script.Expect(mtError, u"Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o "
                               u"Cadastro de Entidades! "_s);
        EXPECT_THROW(detalhe->DBEdit2Exit(detalhe->DBEdit2), EAbort);
        EXPECT_TRUE(detalhe->DBEdit2->Focused());
        // Supplier 101's entity is made active again as soon as the refusal has been seen.
        session->execute(
            "UPDATE NIMBO_VEN.ENTIDADE SET ATIVA = 1 WHERE ID_ENTIDADE = (SELECT ID_ENTIDADE FROM "
            "NIMBO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 101)");
        // the currency: none is refused
        campo("CODIGO_INDICE").Clear();
        Script.Expect(mtWarning, u"Moeda Inválida"_s);
        // Here the handler warns but does not throw, unlike the refusals before it, so it is
        // called without an EXPECT_THROW.
        detalhe->DBEdit4Exit(detalhe->DBEdit4);
        campo("CODIGO_INDICE").SetAsInteger(4);
        detalhe->DBEdit4Exit(detalhe->DBEdit4);
        EXPECT_EQ(campo("DESCRICAO_INDICE").AsString(), u"PESO ARGENTINO"_s);
        // Visibility is asked relative to a parent, because the control may sit on a page that is
        // not in front; a plain isVisible would then say no for the wrong reason.
        EXPECT_TRUE(detalhe->DBText45->isVisibleTo(detalhe));
        // the payment history's foreign panel by the currency's sign
        EXPECT_TRUE(detalhe->pMoedaEstrangeira->isVisibleTo(detalhe->TabSheet8));
        EXPECT_EQ(detalhe->lbMoedaEstrangeira->Caption(), u"AR$"_s);
        // Just the end of the text is compared: the rate is fixed by the data, while what stands
        // before it is left open.
        EXPECT_TRUE(campo("COTACAO_DIA").AsString().endsWith(u" - 0,005"_s))
            << campo("COTACAO_DIA").AsString().toStdString();
        campo("CODIGO_INDICE").SetAsInteger(2);
        detalhe->DBEdit4Exit(detalhe->DBEdit4);
        EXPECT_FALSE(detalhe->DBText45->isVisibleTo(detalhe));
        // The new payable was changed and not saved, so closing asks. Answering No discards it.
        Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s).Answer(mrNo);
        f.Close();
    });
}

TEST_F(Payables, AmountsAsTypedAndAsStored)
{
    novo([&](TForm& f) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        detalhe->DBEdit7->SetFocus();
        detalhe->DBEdit7->selectAll();
        // Typed the way a user would, with a decimal comma and no thousands separator. The row
        // holds the number 1234.56, and both the edit and the field show it as 1.234,56.
        vcl::testing::Type(u"1234,56"_s);
        // Moving the focus to another edit is what sends the typed text into the field; until then
        // it is only text in the edit.
        detalhe->DBDateEdit3->SetFocus();
        Application->ProcessMessages();
        EXPECT_DOUBLE_EQ(campo("VALOR").AsFloat(), 1234.56);
        EXPECT_EQ(detalhe->DBEdit7->text(), u"1.234,56"_s);
        EXPECT_EQ(campo("VALOR").DisplayText(), u"1.234,56"_s);
        Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s).Answer(mrNo);
        f.Close();
    });
}

TEST_F(Payables, OneFieldSearchOfTheListOnScreen)
{
    // Showing the list changes how it behaves: it takes the origin T and runs its own search, so
    // these tests do not call abreComoDetalheDoAdiantamento first.
    ShowAndActivate(lista);
    // shown: the open payables not yet due of every company
    EXPECT_EQ(lista->v_origem, u"T"_s);
    EXPECT_EQ(lista->Combo_Empresa->KeyValue().toInt(), 0);
    const int abertos = lista->Q_TituloPagar->RecordCount();
    EXPECT_GT(abertos, 20);
    // Each case is one search, by field position, operator and typed text, with the SQL condition
    // that the rows must meet. The texts are in the user's format: 40.000,00 is read as 40000, the
    // date has the day first, and the species is given in small letters.
    const struct
    {
        int campo;
        const char* operador;
        const char* texto;
        const char* condicao; // what every row found meets
    } casos[] = {
        {0, "Finalizado", "/1", "NUMERO_TITULO LIKE '%/1'"},
        {0, "Iniciado", "101", "NUMERO_TITULO LIKE '101%'"},
        {9, ">=", "40.000,00", "VALOR >= 40000"},
        {7, "<", "31/12/2026", "DATA_VENCIMENTO < TO_DATE('31/12/2026', 'DD/MM/YYYY')"},
        {2, "=", "tit", "SEQUENCIAL_ESPECIE_TITULO = 8"},
    };
    for (const auto& c : casos) {
        lista->Campo_Pesquisa->SetItemIndex(c.campo);
        // The change handler fills the operators that suit the chosen field, so it has to run
        // before the operator is looked up by its text.
        lista->Campo_PesquisaChange(lista->Campo_Pesquisa);
        lista->Operador_Pesquisa->SetItemIndex(
            lista->Operador_Pesquisa->findText(QString::fromLatin1(c.operador)));
        lista->Word_Search->SetText(QString::fromLatin1(c.texto));
        lista->B_Pesquisa->Click();
        db::TQuery& q = *lista->Q_TituloPagar;
        // The search narrows what the boxes already choose, so the count keeps the condition for
        // open payables that are not yet due.
        const double esperados =
            session
                ->scalar(
                    std::string("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR WHERE DATA_BAIXA IS NULL AND "
                                "DATA_VENCIMENTO >= TRUNC(SYSDATE) AND ") +
                    c.condicao)
                .toDouble();
        EXPECT_EQ(q.RecordCount(), int(esperados)) << c.condicao;
        // Guards the comparison above: two zeros would agree without showing that the search
        // works.
        EXPECT_GT(esperados, 0) << c.condicao;
    }
    // the value and date fields offer comparisons only
    lista->Campo_Pesquisa->SetItemIndex(6);
    lista->Campo_PesquisaChange(lista->Campo_Pesquisa);
    EXPECT_EQ(lista->Operador_Pesquisa->Items(),
              QStringList({u"="_s, u"<"_s, u"<="_s, u">"_s, u">="_s, u"<>"_s}));
    // a date that is none stops the search
    lista->Word_Search->SetText(u"31/02/2026"_s);
    // The 31st of February is refused while the search is being prepared. The query is left
    // closed, so no rows of an older search remain that could be taken for the answer.
    EXPECT_THROW(lista->B_Pesquisa->Click(), std::exception);
    EXPECT_FALSE(lista->Q_TituloPagar->Active());
    // PagFor ticks the open and overdue boxes and clears the settled one; a click on "Liquidados" clears it
    lista->CheckBox2->SetChecked(true);
    lista->CheckBox4->SetChecked(true);
    EXPECT_TRUE(lista->CheckBox1->Checked());
    EXPECT_TRUE(lista->CheckBox3->Checked());
    EXPECT_FALSE(lista->CheckBox2->Checked());
    EXPECT_TRUE(lista->CheckBox4->Checked());
    lista->CheckBox2->SetChecked(true);
    EXPECT_FALSE(lista->CheckBox4->Checked());
    lista->Close();
}

TEST_F(Payables, OverdueOpenPayablesAreRedOpenOnesBlue)
{
    abreComoDetalheDoAdiantamento(0);
    db::TQuery& q = *lista->Q_TituloPagar;
    // The colours are worked out in a first walk through the query and compared in a second pass
    // that draws by row number. The two must stay apart, since drawing is checked without moving
    // the query.
    std::vector<QColor> esperadas;
    for (q.First(); !q.Eof() && esperadas.size() < 200; q.Next()) {
        const bool aberto = campo("DATA_BAIXA").IsNull();
        const bool vencido = campo("DATA_VENCIMENTO").AsDateTime().date() < db::Now().date();
        // Settled rows keep an invalid colour, which here means that the drawing leaves the font
        // colour alone. Among the open ones, a due date before today gives red; a payable due
        // today is still blue.
        esperadas.push_back(!aberto ? QColor() : vencido ? QColor(Qt::red) : QColor(Qt::blue));
    }
    // These three checks make sure that the sample has enough rows and holds both colours, so the
    // loop below cannot pass on one colour alone.
    ASSERT_GT(esperadas.size(), 100u);
    ASSERT_NE(std::count(esperadas.begin(), esperadas.end(), QColor(Qt::red)), 0);
    ASSERT_NE(std::count(esperadas.begin(), esperadas.end(), QColor(Qt::blue)), 0);
    // each row is painted by its own values while the current row stays the first
    q.First();
    TColumn& coluna = lista->DBGrid1->Columns(0);
    for (std::size_t linha = 0; linha < esperadas.size(); ++linha) {
        TCellStyle estilo;
        // The row number is the only thing that tells the drawing code which payable it paints.
        // Code that read the current record would give each row the colour of the first.
        lista->DBGrid1DrawColumnCell(*lista->DBGrid1, int(linha), coluna, 0, estilo);
        EXPECT_EQ(estilo.FontColor, esperadas[linha]) << linha;
    }
}

TEST_F(Payables, ClosingRefusesATermShorterThanTheCompanyMinimum)
{
    const double chave = chaveDePrazoCurto();
    ASSERT_GT(chave, 0);
    // Set before the dialog opens, so that the payable, whose term is under 400 days, is too short
    // for its collecting company.
    session->execute("UPDATE NIMBO_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 400 WHERE CODIGO_EMPRESA = 3");
    abreComoDetalheDoAdiantamento(chave);
    int fechamentos = 0;
    Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm& f) {
        // Starts from another page, which lets the check below show that the refusal brings the
        // first page back.
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet2);
        Script.Expect(mtInformation, u"O prazo de vencimento deve ser maior que 400 dias!"_s);
        f.Close();
        // Lets whatever the close left pending run before the test decides that the dialog is
        // still there.
        Application->ProcessMessages();
        ++fechamentos;
        Script.Verify();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(detalhe->PageControl1->ActivePage(), detalhe->TabSheet1);
        // The minimum is lifted so that the second close succeeds; otherwise the dialog would
        // refuse again and the click in the list would not return.
        session->execute(
            "UPDATE NIMBO_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 0 WHERE CODIGO_EMPRESA = 3");
        f.Close();
    });
    lista->B_Altera->Click();
    Script.Verify();
    // The callback ran to the end of the refusal once, so the dialog was opened and refused as
    // planned.
    EXPECT_EQ(fechamentos, 1);
}

TEST_F(Payables, IssueDateOfAHandTypedPayableWithinTheDaysAllowed)
{
    // The parameter allows three days back, counted from today, and must be in the table before
    // the list checks any date.
    session->execute("INSERT INTO NIMBO_FIS.PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES "
                     "('p$dias_emissao_titulo_avulso', 3)");
    abreComoDetalheDoAdiantamento(0);
    db::TQuery& q = *lista->Q_TituloPagar;
    q.Insert();
    const QDate hoje = db::Now().date();
    EXPECT_TRUE(lista->habilitarDataEmissao(q));
    // The limits are tried on both sides: three days back is allowed and four is not, today is
    // allowed and tomorrow is not.
    const struct
    {
        int dias;
        bool aceita;
    } casos[] = {{-3, true}, {0, true}, {-4, false}, {1, false}};
    for (const auto& c : casos) {
        campo("DATA_EMISSAO").SetAsDateTime(QDateTime(hoje.addDays(c.dias), QTime()));
        // A warning is scripted just for the refused dates. Verify at the end of each round then
        // proves that it was shown for them.
        if (!c.aceita) Script.ExpectContaining(mtWarning, u"Data de Emissão não permitida!"_s);
        EXPECT_EQ(lista->ValidaDataEmissao(q), c.aceita) << c.dias;
        Script.Verify();
    }
    // other origins are not checked
    campo("ORIGEM").SetAsString(u"M"_s);
    EXPECT_FALSE(lista->habilitarDataEmissao(q));
    q.Cancel();
}

TEST_F(Payables, PaymentSummaryCaptionedByTheCurrenciesAtEveryShowing)
{
    // The last number is the amount settled in the foreign currency; -1 is a mark that stands for
    // the sum the payments have in the table. Where the foreign panels are hidden, the currency
    // caption of the case is not compared.
    const struct
    {
        const char* onde;
        bool estrangeira; // the quotation and foreign-currency panels
        const char* moedaEstrangeira;
        const char* liquidado1; // empty: its row hidden
        double valorLiquidado1;
    } casos[] = {
        // a payable in reais without payments: the first foreign currency of the configuration
        {"CODIGO_INDICE = 1 AND SEQUENCIAL_TITULO_PAGAR NOT IN (SELECT SEQUENCIAL_TITULO_PAGAR FROM "
         "NIMBO_FIN.PAGAMENTO_TITULO)",
         false, "R$", "Liquidado (US$) ", 0},
        // a dollar payable paid in dollars: its payments' currency
        {"CODIGO_INDICE = 2 AND SEQUENCIAL_TITULO_PAGAR IN (SELECT SEQUENCIAL_TITULO_PAGAR FROM "
         "NIMBO_FIN.PAGAMENTO_TITULO WHERE MOEDA_PAGAMENTO = 2)",
         true, "US$ (US$) ", "Liquidado (US$) ", -1},
    };
    for (const auto& c : casos) {
        const double chave = chaveOnde(c.onde);
        ASSERT_GT(chave, 0) << c.onde;
        // NVL turns the sum over no payments into 0, which is what a payable without payments must
        // show.
        const double pago = session
                                ->scalar("SELECT NVL(SUM(VALOR), 0) FROM NIMBO_FIN.PAGAMENTO_TITULO WHERE "
                                         "SEQUENCIAL_TITULO_PAGAR = " +
                                         std::to_string(qint64(chave)))
                                .toDouble();
        abreComoDetalheDoAdiantamento(chave);
        // shown twice: the captions the showing appends to do not grow
        for (int vez = 0; vez < 2; ++vez) {
            Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm& f) {
                EXPECT_EQ(detalhe->lbMoedaNacional->Caption(), u"Moeda Nacional (R$) "_s) << c.onde;
                EXPECT_EQ(detalhe->pCotacao->isVisibleTo(detalhe->TabSheet8), c.estrangeira) << c.onde;
                EXPECT_EQ(detalhe->pMoedaEstrangeira->isVisibleTo(detalhe->TabSheet8), c.estrangeira);
                if (c.estrangeira) {
                    EXPECT_EQ(detalhe->lbMoedaEstrangeira->Caption(), QString::fromUtf8(c.moedaEstrangeira));
                }
                EXPECT_EQ(detalhe->LbEstrangeira1->Caption(), QString::fromUtf8(c.liquidado1)) << c.onde;
                EXPECT_TRUE(detalhe->LbEstrangeira1->isVisibleTo(detalhe->pMoedaNacional));
                EXPECT_FALSE(detalhe->LbEstrangeira2->isVisibleTo(detalhe->pMoedaNacional));
                EXPECT_DOUBLE_EQ(detalhe->Q_Resumo->FieldByName(u"VALOR_LIQUIDADO1_E"_s).AsFloat(),
                                 c.valorLiquidado1 < 0 ? pago : c.valorLiquidado1);
                // what is still open: the payable's updated value while nothing was paid
                EXPECT_EQ(detalhe->DBText11->DataField(),
                          detalhe->Q_Baixa->IsEmpty() ? u"VALOR_ATUALIZADO"_s : u"VALOR_ABERTO"_s);
                f.Close();
            });
            lista->B_Altera->Click();
            Script.Verify();
        }
        // After the dialog closes the captions are back without their currency signs, and that is
        // what keeps the second showing from adding the sign twice.
        EXPECT_EQ(detalhe->LbNacional->Caption(), u"Liquidado"_s);
        EXPECT_EQ(detalhe->lbMoedaNacional->Caption(), u"Moeda Nacional"_s);
    }
}

TEST_F(Payables, ThePaymentHistoryListsEverySettlementAndAReversalTwice)
{
    // The payable must be worth more than 1000 and have no payments, so that all the settlements
    // inserted below fit in its value and are the only ones in its history.
    const double chave = chaveOnde(
        "CODIGO_EMPRESA = 1 AND CODIGO_INDICE = 1 AND DATA_BAIXA IS NULL AND ORIGEM = 'D' AND VALOR > 1000 "
        "AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL AND SEQUENCIAL_TITULO_PAGAR NOT IN (SELECT "
        "SEQUENCIAL_TITULO_PAGAR FROM NIMBO_FIN.PAGAMENTO_TITULO)");
    ASSERT_GT(chave, 0);
    // without a settlement there is nothing to print
    altera(chave, [&](TForm& f) {
        EXPECT_TRUE(detalhe->Q_Baixa->IsEmpty());
        EXPECT_FALSE(detalhe->b_imprimir->Enabled());
        f.Close();
    });
    Script.Expect(mtInformation, u"Não há Dados para Imprimir! "_s);
    // The button is disabled, so its handler is called directly to show that it also refuses by
    // itself, with a message and EAbort.
    EXPECT_THROW(detalhe->b_imprimirClick(detalhe->b_imprimir), EAbort);
    Script.Verify();

    // One bind serves every SEQ in the block. Each settlement is put on its own day, from 10 days
    // ago to yesterday, so that the order by date expected below has no ties.
    dbserver::Binds historico{{"SEQ", dbserver::Value(chave)}};
    // a payment of 300 with 5 of interest and 2 of discount, reconciled; 200 paid and reversed; a
    // return credit of 100; 50 awaiting approval; 150 settled and cancelled
    session->execute(R"(BEGIN
  INSERT INTO NIMBO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO, SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA,
    DATA_MOVIMENTO, CODIGO_HISTORICO_BANCARIO, TIPO_MOVIMENTO, VALOR, DOCUMENTO, USUARIO_CRIACAO, DATA_CRIACAO, SITUACAO)
  VALUES (8801, 1, 1, TRUNC(SYSDATE) - 10, 30, 'D', 303, 'CH 77', 'NIMBO', TRUNC(SYSDATE) - 10, 'C');
  INSERT INTO NIMBO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR,
    CODIGO_TIPO_BAIXA, SEQUENCIAL_MOVIMENTO_BANCARIO, MOEDA_PAGAMENTO, ACRESCIMO1, DESCONTO1, USUARIO)
  VALUES (NIMBO_FIN.SQ_PAGAMENTO_TITULO.NEXTVAL, :SEQ, TRUNC(SYSDATE) - 10, 300, 'B', 8801, 1, 5, 2, 'NIMBO');
  INSERT INTO NIMBO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO, SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA,
    DATA_MOVIMENTO, CODIGO_HISTORICO_BANCARIO, TIPO_MOVIMENTO, VALOR, DOCUMENTO, USUARIO_CRIACAO, DATA_CRIACAO)
  VALUES (8802, 1, 1, TRUNC(SYSDATE) - 8, 30, 'D', 200, 'TED 9', 'MSANTOS', TRUNC(SYSDATE) - 8);
  INSERT INTO NIMBO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO, SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA,
    DATA_MOVIMENTO, CODIGO_HISTORICO_BANCARIO, TIPO_MOVIMENTO, VALOR, DOCUMENTO, USUARIO_CRIACAO, DATA_CRIACAO)
  VALUES (8803, 1, 1, TRUNC(SYSDATE) - 7, 11, 'C', 200, 'EST 9', 'NIMBO', TRUNC(SYSDATE) - 7);
  INSERT INTO NIMBO_FIN.ESTORNO_PAGAMENTO (ID_ESTORNO_PAGAMENTO, ID_MOVIMENTO_ESTORNADO, ID_MOVIMENTO_GERADO, DATA,
    USUARIO, DATA_CRIACAO) VALUES (8811, 8802, 8803, TRUNC(SYSDATE) - 7, 'NIMBO', TRUNC(SYSDATE) - 7);
  INSERT INTO NIMBO_FIN.ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO_TITULO, ID_ESTORNO_PAGAMENTO,
    SEQUENCIAL_TITULO_PAGAR, VALOR) VALUES (8821, 8811, :SEQ, 200);
  INSERT INTO NIMBO_MAT.NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_NOTA_SAIDA,
    DATA_EMISSAO) VALUES (8831, 1, 1, 7788, TRUNC(SYSDATE) - 5);
  INSERT INTO NIMBO_FIN.PAGAMENTO_FATURA (SEQUENCIAL_PAGAMENTO_FATURA, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR)
  VALUES (8841, :SEQ, TRUNC(SYSDATE) - 5, 100);
  INSERT INTO NIMBO_MAT.NOTA_DEVOLUCAO_ABATIMENTO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_PAGAMENTO_FATURA) VALUES (8831, 8841);
  INSERT INTO NIMBO_GER.PAGAMENTO_FATURA_WF (ID_PAGAMENTO_FATURA_WF, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR, SITUACAO)
  VALUES (8851, :SEQ, TRUNC(SYSDATE) - 1, 50, 'P');
  INSERT INTO NIMBO_FIN.HISTORICO_CANCELAMENTO_LIQUIDA (ID_HISTORICO_CANCELAMENTO, TIPO, ID_DOCUMENTO, DATA, VALOR,
    USUARIO, DATA_CRIACAO) VALUES (8861, 'P', :SEQ, TRUNC(SYSDATE) - 20, 150, 'NIMBO', TRUNC(SYSDATE) - 19);
END;)",
                     historico);
    // The demo's value is read and not assumed, because the open amount is checked as a difference
    // from it.
    const double valor =
        session
            ->scalar("SELECT VALOR FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = " +
                     std::to_string(qint64(chave)))
            .toDouble();
    altera(chave, [&](TForm& f) {
        db::TQuery& h = *detalhe->Q_Baixa;
        EXPECT_TRUE(detalhe->b_imprimir->Enabled());
        // Each history row becomes one line of text: the reversal mark, the status, the gross and
        // net amounts, the reconciliation mark and the document. A row that is not reconciled has
        // an empty mark, which leaves two spaces in the expected text.
        QStringList linhas;
        for (h.First(); !h.Eof(); h.Next())
            linhas << u"%1 %2 %3 %4 %5 %6"_s.arg(
                h.FieldByName(u"ESTORNO"_s).AsString(), h.FieldByName(u"SITUACAO"_s).AsString(),
                h.FieldByName(u"VALOR_BRUTO"_s).DisplayText(),
                h.FieldByName(u"VALOR_LIQUIDO"_s).DisplayText(), h.FieldByName(u"CONCILIADO"_s).AsString(),
                h.FieldByName(u"DOCUMENTO"_s).AsString());
        // by date: the payment, the reversed payment and its reversal, the credit, the pending one
        EXPECT_EQ(linhas,
                  (QStringList{
                      u"0 Aprovado 300,00 303,00 * (D) CH 77"_s, u"0 Aprovado 200,00 200,00  (D) TED 9"_s,
                      u"1 Aprovado 200,00 200,00  (C) EST 9"_s, u"0 Aprovado 100,00 100,00  (DEV-NF: 7788)"_s,
                      u"0 Aguardando Aprovação 50,00 50,00  ("_s + campo("CODIGO_ESPECIE").AsString() +
                          u") "_s + campo("NUMERO_TITULO").AsString()}))
            << linhas.join(u'\n').toStdString();
        // the reversal in red, the rest black
        TColumn& coluna = detalhe->DBGrid1->Columns(0);
        for (int linha = 0; linha < 5; ++linha) {
            TCellStyle estilo;
            detalhe->DBGrid1->OnDrawColumnCell(*detalhe->DBGrid1, linha, coluna, 0, estilo);
            EXPECT_EQ(estilo.FontColor, linha == 2 ? QColor(Qt::red) : QColor(Qt::black)) << linha;
        }
        // what was settled and what is still open leave the pending payment out
        EXPECT_DOUBLE_EQ(h.FieldByName(u"VALOR_LIQUIDADO"_s).AsFloat(), 403);
        EXPECT_NEAR(h.FieldByName(u"VALOR_ABERTO"_s).AsFloat(), valor - 400, 0.005);
        EXPECT_EQ(detalhe->DBText11->DataField(), u"VALOR_ABERTO"_s);
        // what the summary settles is the net: 300 + 5 - 2 and the credit of 100
        EXPECT_DOUBLE_EQ(detalhe->Q_Resumo->FieldByName(u"VALOR_LIQUIDADO_N"_s).AsFloat(), 403);
        // the payments outside payment lines: a reversed payment counts nothing
        EXPECT_NEAR(detalhe->SomaBaixas(), 450, 0.005);
        // and the settlement cancelled earlier
        ASSERT_EQ(detalhe->Q_HistoricoCancelamento->RecordCount(), 1);
        EXPECT_EQ(detalhe->Q_HistoricoCancelamento->FieldByName(u"VALOR"_s).DisplayText(), u"150,00"_s);
        f.Close();
    });

    QString texto;
    Script.WhenModal(u"F_Preview"_s, [&](TForm& f) {
        // The report's text is taken while the preview is open. The form handed to the callback is
        // known as the preview by the name it was scripted under, which makes the cast valid.
        texto = static_cast<TF_Preview&>(f).ppViewer1->Report()->Layout().dumpText();
        f.Close();
    });
    // Printed after the detail has closed, from the history its query still holds.
    detalhe->b_imprimirClick(detalhe->b_imprimir);
    Script.Verify();
    for (const QString& t :
         {u"Histórico Pagamento"_s, u"(DEV-NF: 7788)"_s, u"(C) EST 9"_s, u"Em Aberto"_s,
          u"NIMBO - Sistemas Corporativos (RB)"_s, db::FormatFloat(u"#,0.00"_s, valor - 400), u"403,00"_s})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString();
}

TEST_F(Payables, ConversionAndAdvancePagesShowOnlyWhatTheyHold)
{
    // two open payables of company 1 typed by hand: the first converted, in part, into the second
    auto chaves = session->query(
        "SELECT SEQUENCIAL_TITULO_PAGAR FROM NIMBO_FIN.TITULO_PAGAR WHERE CODIGO_EMPRESA = 1 AND "
        "DATA_BAIXA IS NULL AND ORIGEM = 'D' AND SITUACAO_APROVACAO = 'N' AND SEQUENCIAL_TRIBUTACAO_ENTRADA "
        "IS NULL AND SEQUENCIAL_TITULO_PAGAR NOT IN (SELECT SEQUENCIAL_TITULO_PAGAR FROM "
        "NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO) ORDER BY SEQUENCIAL_TITULO_PAGAR");
    ASSERT_TRUE(chaves->next());
    // The three payables are taken in key order and are all different; the third takes no part in
    // the conversion. None was paid with an advance, since the query leaves those out, so each of
    // them should hide the advances page.
    const double origem = chaves->value(0).toDouble();
    ASSERT_TRUE(chaves->next());
    const double destino = chaves->value(0).toDouble();
    ASSERT_TRUE(chaves->next());
    const double avulso = chaves->value(0).toDouble();
    session->execute(
        "INSERT INTO NIMBO_FIN.CONVERSAO_TITULO_PAGAR (SEQUENCIAL_CONVERSAO, CODIGO_EMPRESA, DATA) "
        "VALUES (901, 1, TRUNC(SYSDATE))");
    // One pair of binds links the two payables: the item turns 123.45 of the first into the
    // second.
    dbserver::Binds b{{"O", dbserver::Value(origem)}, {"D", dbserver::Value(destino)}};
    session->execute(
        "INSERT INTO NIMBO_FIN.ITEM_CONVERSAO_PAGAR (SEQUENCIAL_ITEM_CONVERSAO, SEQUENCIAL_CONVERSAO, "
        "SEQUENCIAL_TITULO_ORIGEM, SEQUENCIAL_TITULO_DESTINO, VALOR) VALUES (1, 901, :O, :D, 123.45)",
        b);
    const double pagoComAdiantamento = session
                                           ->scalar("SELECT MIN(SEQUENCIAL_TITULO_PAGAR) FROM "
                                                    "NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO")
                                           .toDouble();
    ASSERT_GT(pagoComAdiantamento, 0);
    // The total is summed from the table, so the figure on the page is checked whatever the demo
    // holds.
    const double totalPago =
        session
            ->scalar("SELECT SUM(VALOR_PAGO) FROM NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO "
                     "WHERE SEQUENCIAL_TITULO_PAGAR = " +
                     std::to_string(qint64(pagoComAdiantamento)))
            .toDouble();
    const struct
    {
        double chave;
        bool conversao;
        bool adiantamentos;
    } casos[] = {{origem, true, false},
                 {destino, true, false},
                 {avulso, false, false},
                 {pagoComAdiantamento, false, true}};
    for (const auto& c : casos) {
        altera(c.chave, [&](TForm& f) {
            // Origin and destination both show the conversion page, because the link counts from
            // either side. The advances page depends on payments made with an advance.
            EXPECT_EQ(detalhe->tbs_Conversao->TabVisible(), c.conversao) << c.chave;
            EXPECT_EQ(detalhe->tabTitulosAdiantamento->TabVisible(), c.adiantamentos) << c.chave;
            // the window shows the whole tab row, whatever pages it holds
            QTabBar* abas = detalhe->PageControl1->tabBar();
            // The number of pages shown changes from case to case, so the room for the tabs is
            // checked in each of them.
            EXPECT_GE(abas->width(), abas->sizeHint().width()) << c.chave;
            if (c.conversao) {
                // the origin by the part of it converted, the destination by its own value
                ASSERT_EQ(detalhe->Q_ConversaoOrigem->RecordCount(), 1);
                // The origin counts with the 123.45 that was converted and not with its whole
                // value; the destination is recognised by its key.
                EXPECT_DOUBLE_EQ(detalhe->Q_ConversaoOrigem->FieldByName(u"Valor"_s).AsFloat(), 123.45);
                EXPECT_EQ(detalhe->Q_ConversaoOrigem->FieldByName(u"Valor"_s).DisplayText(), u"123,45"_s);
                ASSERT_EQ(detalhe->Q_ConversaoDestino->RecordCount(), 1);
                EXPECT_DOUBLE_EQ(detalhe->Q_ConversaoDestino->FieldByName(u"Chave"_s).AsFloat(), destino);
            }
            if (c.adiantamentos) {
                EXPECT_DOUBLE_EQ(detalhe->Q_TitulosAdiantamento->FieldByName(u"TOTAL_PAGO"_s).AsFloat(),
                                 totalPago);
            }
            f.Close();
        });
    }
}

TEST_F(Payables, AConversionsDestinationClosesWhateverItsTerm)
{
    // the closing's shortest term is not asked of a payable a conversion produced
    const double chave = chaveDePrazoCurto();
    // The payable and the minimum are those of the test on the short term, where closing is
    // refused. The only difference is the conversion item below, so it is what lifts the refusal.
    ASSERT_GT(chave, 0);
    session->execute("UPDATE NIMBO_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 400 WHERE CODIGO_EMPRESA = 3");
    session->execute(
        "INSERT INTO NIMBO_FIN.CONVERSAO_TITULO_PAGAR (SEQUENCIAL_CONVERSAO, CODIGO_EMPRESA, DATA) "
        "SELECT 902, CODIGO_EMPRESA, TRUNC(SYSDATE) FROM NIMBO_FIN.TITULO_PAGAR WHERE "
        "SEQUENCIAL_TITULO_PAGAR = " +
        std::to_string(qint64(chave)));
    // The payable is bound as the destination of the item. Being an origin would be another case,
    // which this test does not cover.
    dbserver::Binds b{{"D", dbserver::Value(chave)}};
    session->execute(
        "INSERT INTO NIMBO_FIN.ITEM_CONVERSAO_PAGAR (SEQUENCIAL_ITEM_CONVERSAO, SEQUENCIAL_CONVERSAO, "
        "SEQUENCIAL_TITULO_ORIGEM, SEQUENCIAL_TITULO_DESTINO, VALOR) VALUES (2, 902, 1, :D, 10)",
        b);
    // no message: the dialog closes at once
    altera(chave, [&](TForm& f) { f.Close(); });
    // The first close was enough: the dialog is gone although its term is under the 400 days.
    EXPECT_FALSE(detalhe->isVisible());
}

TEST_F(Payables, ALongObservationIsKeptWholeWhenThePayableIsSaved)
{
    const double chave = chaveOnde("DATA_BAIXA IS NULL AND SITUACAO_APROVACAO = 'N' AND ORIGEM = 'D' AND "
                                   "SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL");
    ASSERT_GT(chave, 0);
    // The sentence has 34 characters, so 14 copies make 476, under the cut at 480 and under the
    // 500 that the column takes. The accented letters make it 504 bytes long in UTF-8, and the
    // text ends in a space that must survive as well.
    const QString observacao = QString(u"Pagamento da manutenção da frota; "_s).repeated(14).left(480);
    dbserver::Binds b{{"S", dbserver::Value(chave)}, {"O", dbserver::Value(observacao.toStdString())}};
    session->execute("UPDATE NIMBO_FIN.TITULO_PAGAR SET OBSERVACAO = :O WHERE SEQUENCIAL_TITULO_PAGAR = :S",
                     b);
    altera(chave, [&](TForm&) {
        // Compared before anything is changed, to separate a text cut on loading from one cut on
        // saving.
        EXPECT_EQ(detalhe->edmObservacao->Text(), observacao);
        // as long as the column takes
        EXPECT_EQ(detalhe->edmObservacao->MaxLength(), 500);
        EXPECT_EQ(detalhe->edmObservacaoPagEletronico->MaxLength(), 40);
        // A different field is changed, so the save writes the payable without the user having
        // touched the observation.
        campo("NUMERO_TITULO").SetAsString(u"OBS-480"_s);
        detalhe->B_Grava->Click();
    });
    auto c = session->query(
        "SELECT NUMERO_TITULO, OBSERVACAO FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S", b);
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->value(0).text(), "OBS-480");
    EXPECT_EQ(QString::fromStdString(c->value(1).text()), observacao);
}

// Another screen's hidden list, with its own detail, comes and goes while this list stays: this
// list's detail still edits and saves this list's row, and the list still drives its own detail.
TEST_F(Payables, TheDetailStaysWithTheListThatMadeItWhileAnotherListComesAndGoes)
{
    const double chave = chaveOnde("DATA_BAIXA IS NULL AND SITUACAO_APROVACAO = 'N' AND ORIGEM = 'D' AND "
                                   "SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL");
    ASSERT_GT(chave, 0);
    // Made and freed before the dialog opens. If the list looked for its detail through the
    // global, it would now meet what the other list left there.
    Create<TF_Titulo_Pagar>(Application)->Free();
    altera(chave, [&](TForm& f) {
        // The dialog that opened is the very object kept in SetUp, and its first edit still reads
        // from this list's data source.
        EXPECT_EQ(&f, detalhe);
        EXPECT_EQ(detalhe->DBEdit1->Text(), campo("NUMERO_TITULO").AsString());
        EXPECT_EQ(detalhe->DBEdit1->DataSource(), lista->DS_TituloPagar);
        campo("NUMERO_TITULO").SetAsString(u"OUTRA-LISTA"_s);
        detalhe->B_Grava->Click();
    });
    EXPECT_EQ(
        session
            ->scalar("SELECT NUMERO_TITULO FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S",
                     dbserver::Binds{{"S", dbserver::Value(chave)}})
            .text(),
        "OUTRA-LISTA");
}

TEST_F(Payables, TheListingPrintsTheRowsShownUnderTheBoxesAndCompany)
{
    abreComoDetalheDoAdiantamento(0);
    db::TQuery& q = *lista->Q_TituloPagar;
    q.Close();
    q.ParamByName(u"CHAVE"_s).SetAsFloat(0);
    // The query is given company 2 and settled payables directly, while the combo and the boxes
    // are set by hand further down to say the same. The heading is checked against those controls
    // and the rows against the query, so the two have to agree.
    q.ParamByName(u"EMPRESA"_s).SetAsFloat(2);
    q.ParamByName(u"ABERTO"_s).SetAsString(u"N"_s);
    q.ParamByName(u"VENCIDO"_s).SetAsString(u"N"_s);
    q.ParamByName(u"LIQUIDADO"_s).SetAsString(u"S"_s);
    q.Open();
    ASSERT_GT(q.RecordCount(), 0);
    // Summed from the rows of the query, since the report must print those and not run a search of
    // its own. The query is then put back on its first row.
    double soma = 0;
    for (q.First(); !q.Eof(); q.Next())
        soma += q.FieldByName(u"VALOR"_s).AsFloat();
    q.First();
    lista->Combo_Empresa->SetKeyValue(2);
    lista->CheckBox1->SetChecked(false);
    lista->CheckBox2->SetChecked(true);
    lista->CheckBox3->SetChecked(false);
    QString texto;
    // The report hands itself to this function in place of a preview window, and the test keeps
    // its text. It is taken away right after the print, because it refers to a local variable.
    rpt::TppReport::ScreenPreviewer() = [&](rpt::TppReport& r) { texto = r.Layout().dumpText(); };
    lista->B_PrintClick(lista->B_Print);
    rpt::TppReport::ScreenPreviewer() = nullptr;
    EXPECT_TRUE(texto.contains(u"Listagem de Títulos a Pagar"_s));
    EXPECT_TRUE(texto.contains(u"Empresa:"_s));
    // The name comes from the row of the company query that the combo chose, with the code in
    // front as (02), so the printed text is compared with what the list itself holds.
    const QString empresa = lista->Q_Empresa->FieldByName(u"RAZAO_SOCIAL"_s).AsString();
    EXPECT_TRUE(empresa.startsWith(u"(02) "_s)) << empresa.toStdString();
    EXPECT_TRUE(texto.contains(empresa));
    EXPECT_TRUE(texto.contains(u"NIMBO - Sistemas Corporativos"_s));
    EXPECT_TRUE(texto.contains(u"Usuário: NIMBO"_s));
    // the four boxes as the list has them: only "Liquidados"
    QStringList caixas;
    // A box appears in the report's text as a line starting with the word check, and its last
    // three characters are the mark. The order is open, settled, overdue and the fourth box.
    for (const QString& l : texto.split(u'\n'))
        if (l.startsWith(u"check "_s)) caixas << l.right(3);
    EXPECT_EQ(caixas, (QStringList{u"[ ]"_s, u"[x]"_s, u"[ ]"_s, u"[ ]"_s}));
    // the total of the original values, to the cent
    EXPECT_TRUE(texto.contains(db::FormatFloat(u"##,##0.00"_s, soma))) << soma;
    // the list is left as it was
    EXPECT_FALSE(q.ControlsDisabled());
}

TEST_F(Payables, ThePagForColumnMarksAPaymentAwaitingTheBanksReturn)
{
    abreComoDetalheDoAdiantamento(0);
    db::TQuery& q = *lista->Q_TituloPagar;
    // The column is found by its field, so the test does not depend on its position in the grid.
    TColumn* coluna = lista->DBGrid1->ColumnByField(u"RETORNO"_s);
    ASSERT_NE(coluna, nullptr);
    // Two sets of image keys, one for rows with RETORNO at zero and one for the others. Equal
    // images share a key, so a set of one element means that the same mark was drawn for the whole
    // state.
    QSet<qint64> marcas[2];
    int linha = 0;
    // Looks at no more than 300 rows and moves the query along with the row number, so the field
    // that is read and the row that is drawn are the same payable.
    for (q.First(); !q.Eof() && linha < 300; q.Next(), ++linha) {
        TCellStyle estilo;
        lista->DBGrid1DrawColumnCell(*lista->DBGrid1, linha, *coluna, 0, estilo);
        ASSERT_FALSE(estilo.Icon.isNull()) << linha;
        // The text is emptied so that the field's number does not appear beside the mark.
        EXPECT_EQ(estilo.Text, QString()) << linha;
        marcas[campo("RETORNO").AsInteger() != 0 ? 1 : 0] << estilo.Icon.cacheKey();
    }
    // one mark for each state, and they differ
    ASSERT_EQ(marcas[0].size(), 1);
    ASSERT_EQ(marcas[1].size(), 1) << "no payable awaiting a return among the first rows";
    EXPECT_NE(*marcas[0].begin(), *marcas[1].begin());
    // a mouse-up on the grid puts the column back to its width
    coluna->Width = 90;
    lista->DBGrid1->LayoutChanged();
    // The event goes to the viewport because that is the widget of a scrolling grid that receives
    // the mouse. The width of 90 set before must fall back to 40.
    QTest::mouseRelease(lista->DBGrid1->viewport(), Qt::LeftButton);
    EXPECT_EQ(coluna->Width, 40);
}

TEST_F(Payables, MethodCBillingOpensTheCollectionPlaceByTheDueDate)
{
    // Changed before the dialog opens, and the caption Movimento seen inside shows that the dialog
    // has taken it in.
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET CALCULO_FATURAMENTO = 'METODO_C'");
    const double chave =
        chaveOnde("DATA_BAIXA IS NULL AND ORIGEM = 'D' AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL "
                  "AND SEQUENCIAL_TITULO_PAGAR NOT IN (SELECT SEQUENCIAL_TITULO_PAGAR FROM "
                  "NIMBO_FIN.TITULO_PAGAR_APROVACAO)");
    ASSERT_GT(chave, 0);
    // With status V the due date decides: ten days ahead leaves the collection place open, and
    // five days past closes it. Status N leaves both the place and the supplier open even when
    // late, and so does a record number of the outside system.
    const struct
    {
        const char* situacao;
        int diasAteOVencimento;
        const char* recno; // the outside system's record, or null
        bool local;
        bool fornecedor;
    } casos[] = {
        {"V", 10, nullptr, true, false},
        {"V", -5, nullptr, false, false},
        {"N", -5, nullptr, true, true},
        // a payable from the outside system keeps both open
        {"V", -5, "77", true, true},
    };
    for (const auto& c : casos) {
        // The status, the due date and the record number are written again in each case, with a
        // null bind when there is no record, so nothing of the case before remains.
        dbserver::Binds b{{"S", dbserver::Value(chave)},
                          {"SITUACAO", dbserver::Value(std::string(c.situacao))},
                          {"DIAS", dbserver::Value(c.diasAteOVencimento)},
                          {"RECNO", c.recno ? dbserver::Value(std::string(c.recno)) : dbserver::Value()}};
        session->execute("UPDATE NIMBO_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = :SITUACAO, "
                         "DATA_VENCIMENTO_ORIGINAL = TRUNC(SYSDATE) + :DIAS, NUMERO_RECNO_DATAFLEX = :RECNO "
                         "WHERE SEQUENCIAL_TITULO_PAGAR = :S",
                         b);
        altera(chave, [&](TForm& f) {
            EXPECT_EQ(detalhe->Label3->Caption(), u"Movimento"_s);
            EXPECT_EQ(detalhe->DBEdit13->Enabled(), c.local) << c.situacao << c.diasAteOVencimento;
            EXPECT_EQ(detalhe->B_Local->Enabled(), c.local);
            EXPECT_EQ(detalhe->DBEdit2->Enabled(), c.fornecedor) << c.situacao << c.diasAteOVencimento;
            f.Close();
        });
        // The caption goes back to Emissão when the dialog closes. The next case opens the same
        // dialog object, so a caption left behind would be seen there.
        EXPECT_EQ(detalhe->Label3->Caption(), u"Emissão"_s);
    }
}

TEST_F(Payables, ClosingAfterInstalmentsSearchesTheOpenPayablesOfEveryCompany)
{
    const double chave = chaveOnde("DATA_BAIXA IS NOT NULL AND CODIGO_EMPRESA = 2");
    ASSERT_GT(chave, 0);
    abreComoDetalheDoAdiantamento(chave);
    // The list is put in a state opposite to the one expected at the end: another company, the
    // open box off, the other two on and a search text. Each check after the dialog therefore
    // shows something that was really reset.
    lista->Combo_Empresa->SetKeyValue(2);
    lista->CheckBox1->SetChecked(false);
    lista->CheckBox2->SetChecked(true);
    lista->CheckBox3->SetChecked(true);
    lista->Word_Search->SetText(u"X"_s);
    Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm& f) {
        // The mark is set as though the dialog had generated instalments; the list finds it when
        // the dialog closes.
        detalhe->gerou_parcela = 1;
        f.Close();
    });
    lista->B_Altera->Click();
    Script.Verify();
    db::TQuery& q = *lista->Q_TituloPagar;
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(lista->Combo_Empresa->KeyValue().toInt(), 0);
    EXPECT_TRUE(lista->CheckBox1->Checked());
    EXPECT_FALSE(lista->CheckBox2->Checked());
    EXPECT_FALSE(lista->CheckBox3->Checked());
    EXPECT_EQ(lista->Word_Search->Text(), QString());
    // The key parameter is back to 0. With the old key kept, the new search would return the one
    // settled payable whatever the boxes say.
    EXPECT_EQ(q.ParamByName(u"CHAVE"_s).AsFloat(), 0);
    EXPECT_EQ(q.ParamByName(u"EMPRESA"_s).AsFloat(), 0);
    // the open payables not yet due, the liquidated one among them no more
    EXPECT_FALSE(q.Locate(u"SEQUENCIAL_TITULO_PAGAR"_s, chave));
    for (q.First(); !q.Eof(); q.Next())
        ASSERT_TRUE(campo("DATA_BAIXA").IsNull());
}

TEST_F(Payables, ASchoolEnrolmentsPayableNamesAnEnrolmentOfItsCompany)
{
    enum Resultado
    {
        Grava,
        Recusa,
        Converte
    };
    // Each document is an enrolment number: one that is accepted, three that are refused with the
    // same message, and one that is not a number and fails in the conversion, before any enrolment
    // could be looked up.
    const struct
    {
        const char* documento;
        Resultado resultado;
    } casos[] = {
        {"5001", Grava},
        // without its contracting party
        {"5002", Recusa},
        // of another company's course, and one that does not exist
        {"5003", Recusa},
        {"9999", Recusa},
        {"MAT-1", Converte},
    };
    for (const auto& c : casos) {
        novo([&](TForm& f) {
            db::TQuery& q = *lista->Q_TituloPagar;
            campo("NUMERO_TITULO").SetAsString(u"MENS-12"_s);
            campo("CODIGO_FORNECEDOR").SetAsInteger(101);
            detalhe->DBEdit2Exit(detalhe->DBEdit2);
            campo("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(QDateTime(QDate(2026, 12, 30), QTime()));
            // The date edit's exit handler is not called here, so the second due date is written
            // by hand.
            campo("DATA_VENCIMENTO").SetAsDateTime(QDateTime(QDate(2026, 12, 30), QTime()));
            campo("VALOR").SetAsFloat(850);
            campo("ORIGEM").SetAsString(u"C"_s);
            campo("DOCUMENTO").SetAsString(QString::fromLatin1(c.documento));
            switch (c.resultado) {
            case Grava:
                // The row is posted directly, without the save button, so that the checks that run
                // on posting are tried alone.
                EXPECT_NO_THROW(q.Post()) << c.documento;
                break;
            case Recusa:
                Script.Expect(mtError, u"A matrícula informada não pertence a mesma empresa do título!"_s);
                EXPECT_THROW(q.Post(), EAbort) << c.documento;
                // A refusal leaves the row in insertion, with what was typed still in it.
                EXPECT_EQ(q.State(), db::dsInsert);
                break;
            case Converte:
                EXPECT_THROW(q.Post(), EConvertError) << c.documento;
                break;
            }
            Script.Verify();
            // The question is expected for all five documents, the accepted one too: posting the
            // row is not yet the final save. The answer No keeps the enrolment payables out of the
            // table.
            Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s).Answer(mrNo);
            f.Close();
        });
    }
}

TEST_F(Payables, OnlyAListNeverShownDeletesPayablesOfOtherScreens)
{
    // The payable comes from another screen and has neither payments, approval records nor a tax
    // entry, so its origin is the only thing that can stop the deletion.
    const double chave =
        chaveOnde("ORIGEM = 'M' AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL AND NOT EXISTS "
                  "(SELECT 1 FROM NIMBO_FIN.PAGAMENTO_TITULO P WHERE P.SEQUENCIAL_TITULO_PAGAR = "
                  "TITULO_PAGAR.SEQUENCIAL_TITULO_PAGAR) AND NOT EXISTS (SELECT 1 FROM "
                  "NIMBO_FIN.TITULO_PAGAR_APROVACAO A WHERE A.SEQUENCIAL_TITULO_PAGAR = "
                  "TITULO_PAGAR.SEQUENCIAL_TITULO_PAGAR)");
    ASSERT_GT(chave, 0);
    dbserver::Binds b{{"S", dbserver::Value(chave)}};
    auto existe = [&] {
        return session
                   ->scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S",
                            b)
                   .toDouble() > 0;
    };
    // the list on screen refuses a payable of the entry invoices
    abreComoDetalheDoAdiantamento(chave);
    // Sets the mark that a shown list would have, without showing it, so the rule is tried on the
    // one row already chosen.
    lista->v_origem = u"T"_s;
    Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
    Script.ExpectContaining(mtInformation, u"Só é permitido excluir Títulos de Origem Notas de Entrada"_s);
    EXPECT_THROW(lista->B_Exclui->Click(), EAbort);
    Script.Verify();
    EXPECT_TRUE(existe());
    // the hidden holder deletes it
    abreComoDetalheDoAdiantamento(chave);
    lista->v_origem = u"O"_s;
    Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
    lista->B_Exclui->Click();
    Script.Verify();
    EXPECT_FALSE(existe());
    // an approved payable is refused either way while approvals are in use
    const double aprovado = chaveOnde("SITUACAO_APROVACAO = 'A' AND ORIGEM = 'D'");
    abreComoDetalheDoAdiantamento(aprovado);
    Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
    Script.Expect(mtInformation, u"Atenção! Não é permitido excluir um título já aprovado!"_s);
    EXPECT_THROW(lista->B_Exclui->Click(), EAbort);
    Script.Verify();
}

} // namespace

namespace {

// Adds cost lines to the payables of the base fixture. The helpers write straight to the tables
// before the dialog opens, and valoresDasLinhas then reads what the dialog's own query holds.
class CostSplit : public Payables
{
protected:
    // An open payable typed by hand that the demo left without a split, worth `valor`.
    double tituloSemRateio(double valor)
    {
        const double chave = chaveOnde(
            "DATA_BAIXA IS NULL AND SITUACAO_APROVACAO = 'N' AND ORIGEM = 'D' "
            "AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL AND CODIGO_EMPRESA_LOCAL = 1 "
            "AND DATA_VENCIMENTO > SYSDATE AND NOT EXISTS (SELECT 1 FROM NIMBO_FIN.CUSTO_TITULO_PAGAR C "
            "WHERE C.SEQUENCIAL_TITULO_PAGAR = TITULO_PAGAR.SEQUENCIAL_TITULO_PAGAR)");
        // The value is changed in the table, so it has to be done before the list opens the
        // payable; a row already loaded would keep the old amount.
        dbserver::Binds b{{"V", dbserver::Value(valor)}, {"S", dbserver::Value(chave)}};
        session->execute("UPDATE NIMBO_FIN.TITULO_PAGAR SET VALOR = :V WHERE SEQUENCIAL_TITULO_PAGAR = :S",
                         b);
        return chave;
    }
    // Adds one line with a fixed commitment and cost object, because these tests look at the
    // amounts alone.
    void linha(double chave, double valor)
    {
        dbserver::Binds b{{"V", dbserver::Value(valor)}, {"S", dbserver::Value(chave)}};
        session->execute("INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, "
                         "SEQUENCIAL_TITULO_PAGAR, "
                         "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) VALUES "
                         "(NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :S, "
                         "31101, 10, :V)",
                         b);
    }
    // Gives the amounts in the order of the query. It leaves the query past the last line, so a
    // test that needs a current line must go back to one afterwards.
    std::vector<double> valoresDasLinhas()
    {
        std::vector<double> v;
        db::TQuery& q = *detalhe->Q_Custo_Titulo_Pagar;
        for (q.First(); !q.Eof(); q.Next())
            v.push_back(q.FieldByName(u"VALOR"_s).AsFloat());
        return v;
    }
};

TEST_F(CostSplit, ASplitTableSplitsAHundredInThirdsToTheCent)
{
    const double chave = tituloSemRateio(100);
    ASSERT_GT(chave, 0);
    // Set before the dialog opens, since the caption of the grid's third column, Conta Contábil,
    // depends on it.
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET PLANO_CONTAS_UNIFICADO = 1");
    altera(chave, [&](TForm& f) {
        // Hidden is asked, and not visible, because the panel is on a page that may not be in
        // front.
        EXPECT_FALSE(detalhe->Panel12->isHidden());
        EXPECT_EQ(detalhe->DBGrid2->Columns(2).Caption, u"Conta Contábil"_s);
        detalhe->Edit2->SetText(u"1"_s);
        // Leaving the edit looks the table up by its code, and the name found is the one the
        // question below repeats.
        detalhe->Edit2Exit(detalhe->Edit2);
        EXPECT_EQ(detalhe->Label44->Caption(), u"FROTA - VIAGENS, COMBUSTÍVEL E MANUTENÇÃO"_s);
        const QString pergunta =
            u"Deseja incluir a Distribuição Financeira com base na Tabela FROTA - VIAGENS, COMBUSTÍVEL E MANUTENÇÃO?"_s;
        // No writes nothing
        Script.Expect(mtConfirmation, pergunta).Answer(mrNo);
        detalhe->SpeedButton5->Click();
        Script.Verify();
        EXPECT_TRUE(valoresDasLinhas().empty());
        EXPECT_EQ(detalhe->DBText12->text(), u"100,00"_s);
        Script.Expect(mtConfirmation, pergunta).Answer(mrYes);
        detalhe->SpeedButton5->Click();
        Script.Verify();
        // A third of 100 is 33.33 to the cent, and three of them make 99.99. The last line takes
        // the cent that is missing, 33.34, so the split adds up to the value exactly.
        EXPECT_EQ(valoresDasLinhas(), (std::vector<double>{33.33, 33.33, 33.34}));
        EXPECT_EQ(detalhe->Q_Total_Custo->FieldByName(u"VALOR_DISTRIBUIDO"_s).AsFloat(), 100.0);
        EXPECT_EQ(detalhe->DBText12->text(), u"0,00"_s);
        // The walk above left the query at its end, so it is put back on the first line before the
        // descriptions are read.
        detalhe->Q_Custo_Titulo_Pagar->First();
        EXPECT_EQ(detalhe->Q_Custo_Titulo_Pagar->FieldByName(u"DESCRICAO_OBJETO_CUSTO"_s).AsString(),
                  u"(10) FROTA PRÓPRIA - VIAGENS"_s);
        EXPECT_EQ(detalhe->Q_Custo_Titulo_Pagar->FieldByName(u"DESCRICAO_EMPENHO"_s).AsString(),
                  u"(31101) DESPESAS COM VIAGENS"_s);
        f.Close();
    });
    // The lines are already in the table although the payable was closed without being saved.
    dbserver::Binds b{{"S", dbserver::Value(chave)}};
    EXPECT_EQ(
        session
            ->scalar("SELECT SUM(VALOR) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S",
                     b)
            .toDouble(),
        100.0);
}

TEST_F(CostSplit, ASplitThatDoesNotAddUpIsRefusedAndNothingSaved)
{
    const double chave = tituloSemRateio(1000);
    // The two lines make 999.99 against a value of 1000, one cent short. The 600 stays as it is
    // throughout, and just the other line changes.
    linha(chave, 600);
    linha(chave, 399.99);
    session->execute("UPDATE NIMBO_FIN.ESPECIE_TITULO SET OBRIGATORIO_RATEIO_CUSTO_PAGAR = 1");
    // The number of payables and the title number are noted before the dialog, to show at the end
    // that the refused button neither added a payable nor saved the changed number.
    const double titulos = session->scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR").toDouble();
    const std::string numero =
        session
            ->scalar("SELECT NUMERO_TITULO FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = " +
                     std::to_string(qint64(chave)))
            .text();
    const QString recusa =
        u"O total do rateio custo ( 999,99 ) não confere com o \r\nvalor do título ( 1.000,00 ) !"_s;
    altera(chave, [&](TForm& f) {
        // The split has to match in both directions, one cent short or one cent over, but only
        // when the species requires it. With the requirement off, 999.99 passes.
        struct Caso
        {
            const char* especieObrigatoria;
            double ultimaLinha;
            bool recusado;
        } casos[] = {{"1", 399.99, true}, {"1", 400, false}, {"0", 399.99, false}, {"1", 400.01, true}};
        for (const Caso& c : casos) {
            session->execute(
                std::string("UPDATE NIMBO_FIN.ESPECIE_TITULO SET OBRIGATORIO_RATEIO_CUSTO_PAGAR = ") +
                c.especieObrigatoria);
            // The line to change is found as the one that is not 600, because its own amount
            // differs from case to case.
            session->execute(
                "UPDATE NIMBO_FIN.CUSTO_TITULO_PAGAR SET VALOR = " + std::to_string(c.ultimaLinha) +
                " WHERE VALOR <> 600 AND SEQUENCIAL_TITULO_PAGAR = " + std::to_string(qint64(chave)));
            if (c.recusado) {
                Script.Expect(mtError, c.ultimaLinha < 400
                                           ? recusa
                                           : u"O total do rateio custo ( 1.000,01 ) não confere com o "
                                             u"\r\nvalor do título ( 1.000,00 ) !"_s);
                // The check reads the table's present lines each time, since they are changed
                // behind the dialog's back between the cases.
                EXPECT_THROW(detalhe->Verifica_Rateio(), EAbort) << c.ultimaLinha;
            } else {
                EXPECT_NO_THROW(detalhe->Verifica_Rateio()) << c.ultimaLinha;
            }
            Script.Verify();
        }
        // the new button saves nothing while the split is short of the value
        session->execute("UPDATE NIMBO_FIN.CUSTO_TITULO_PAGAR SET VALOR = 399.99 WHERE VALOR <> 600 AND "
                         "SEQUENCIAL_TITULO_PAGAR = " +
                         std::to_string(qint64(chave)));
        // The payable is altered so that there is something to save. The last case left the
        // species requiring the split, so the button meets the same refusal.
        campo("NUMERO_TITULO").SetAsString(u"NAO-GRAVA"_s);
        Script.Expect(mtError, recusa);
        EXPECT_THROW(detalhe->B_NovoClick(detalhe->B_Novo), EAbort);
        Script.Verify();
        EXPECT_TRUE(f.isVisible());
        // The row is still being edited, so the user loses nothing and can put the split right.
        EXPECT_EQ(lista->Q_TituloPagar->State(), db::dsEdit);
        // the split made good, the payable may go
        session->execute("UPDATE NIMBO_FIN.CUSTO_TITULO_PAGAR SET VALOR = 400 WHERE VALOR <> 600 AND "
                         "SEQUENCIAL_TITULO_PAGAR = " +
                         std::to_string(qint64(chave)));
        Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s).Answer(mrNo);
        f.Close();
    });
    EXPECT_EQ(session->scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR").toDouble(), titulos);
    EXPECT_EQ(
        session
            ->scalar("SELECT NUMERO_TITULO FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = " +
                     std::to_string(qint64(chave)))
            .text(),
        numero);
}

TEST_F(CostSplit, DeletingALineWarnsOfWhatIsLeftToSplit)
{
    const double chave = tituloSemRateio(1000);
    linha(chave, 849.5);
    linha(chave, 150.5);
    altera(chave, [&](TForm& f) {
        db::TQuery& linhas = *detalhe->Q_Custo_Titulo_Pagar;
        // The order of the cases matters: the first deletion leaves 150.5 to split, and the second
        // adds its 849.5 to that, which gives the 1000 of the warning.
        struct Caso
        {
            double valor; // of the line deleted
            QString aviso;
        } casos[] = {
            // as the locale prints the number, without thousands separator
            {150.5, u"Atenção! Faltam 150,5 a serem distribuídos na apuração dos custos!!!"_s},
            // the last line gone, the whole value is left
            {849.5, u"Atenção! Faltam 1000 a serem distribuídos na apuração dos custos!!!"_s},
        };
        for (const Caso& c : casos) {
            // The line is searched by its exact amount. This works with doubles here because both
            // amounts end in a half, which is stored without error.
            for (linhas.First(); !linhas.Eof() && linhas.FieldByName(u"VALOR"_s).AsFloat() != c.valor;)
                linhas.Next();
            ASSERT_FALSE(linhas.Eof()) << c.valor;
            Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
            // Two boxes come in turn, the question before the deletion and the warning after it,
            // and they are scripted in that order.
            Script.Expect(mtWarning, c.aviso);
            detalhe->b_exclui->Click();
            Script.Verify();
        }
        EXPECT_TRUE(linhas.IsEmpty());
        lista->Q_TituloPagar->Cancel();
        f.Close();
    });
}

TEST_F(CostSplit, SplitRightsOfTheUser)
{
    const double chave = tituloSemRateio(500);
    altera(chave, [&](TForm& f) {
        // Each case combines the employee's two rights, whether approvals are in use, the
        // payable's status and origin, and the operation: 0 adds, 1 changes, 2 deletes. Without
        // approvals the first right decides. With them an approved or V payable also needs the
        // second right, unless its origin is P.
        struct Caso
        {
            const char*
                funcionario; // the user's employee row: PERMITE_EXCLUIR_DISTRIB_FIN, ALTERAR_DISTRIBUICAO
            int aprovacao;
            const char* situacao;
            const char* origem;
            int operacao;
            QString recusa;
        } casos[] = {
            {"1, 0", 0, "V", "D", 0, QString()},
            {"0, 1", 0, "N", "D", 0,
             u"Usuário não possui permissão para adicionar a Distribuição Financeira !"_s},
            {nullptr, 0, "N", "D", 2,
             u"Usuário não possui permissão para excluir a Distribuição Financeira !"_s},
            {"1, 0", 1, "N", "D", 1, QString()},
            {"1, 0", 1, "V", "P", 1, QString()},
            {"1, 0", 1, "V", "D", 1,
             u"Usuário não possui permissão para alterar a Distribuição Financeira de Títulos Aprovados ou Vistados !"_s},
            {"1, 0", 1, "A", "D", 2,
             u"Usuário não possui permissão para excluir a Distribuição Financeira de Títulos Aprovados ou Vistados !"_s},
            {"1, 1", 1, "A", "D", 2, QString()},
        };
        for (const Caso& c : casos) {
            const std::string regra = c.funcionario ? c.funcionario : "sem funcionário";
            // The case without an employee gives the row to another user name, so that the current
            // user has none. The other cases give it back.
            session->execute(std::string("UPDATE NIMBO_RH.FUNCIONARIO SET USERNAME = ") +
                             (c.funcionario ? "'NIMBO'" : "'NIMBO_ANTIGO'") +
                             " WHERE CODIGO_FUNCIONARIO = 41");
            if (c.funcionario) {
                // The text holds the two flags with a comma and a space between them, so they
                // stand at positions 0 and 3.
                const std::string v(c.funcionario);
                session->execute(
                    "UPDATE NIMBO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = " + v.substr(0, 1) +
                    ", ALTERAR_DISTRIBUICAO = " + v.substr(3, 1) + " WHERE CODIGO_FUNCIONARIO = 41");
            }
            session->execute("UPDATE NIMBO.CONFIG_NIMBO SET APROVACAO_PAGAMENTO = " +
                             std::to_string(c.aprovacao));
            // Status and origin are changed in the row that is open, not in the table, so the rule
            // must read them from the current row.
            campo("SITUACAO_APROVACAO").SetAsString(QString::fromLatin1(c.situacao));
            campo("ORIGEM").SetAsString(QString::fromLatin1(c.origem));
            if (c.recusa.isEmpty()) {
                // An allowed operation returns true. A refused one does not return false but shows
                // its message and throws EAbort, so the caller is stopped as well.
                EXPECT_TRUE(detalhe->PermiteDistribuicao(c.operacao)) << regra;
            } else {
                Script.Expect(mtInformation, c.recusa);
                EXPECT_THROW(detalhe->PermiteDistribuicao(c.operacao), EAbort) << regra;
            }
            Script.Verify();
        }
        // a refused add opens no line
        Script.Expect(
            mtInformation,
            u"Usuário não possui permissão para adicionar a Distribuição Financeira de Títulos Aprovados "
            u"ou Vistados !"_s);
        // The last case left an approved payable with approvals in use. Taking the second right
        // away is therefore enough to have the add button refused.
        session->execute(
            "UPDATE NIMBO_RH.FUNCIONARIO SET ALTERAR_DISTRIBUICAO = 0 WHERE CODIGO_FUNCIONARIO = 41");
        EXPECT_THROW(detalhe->b_adicionaClick(detalhe->b_adiciona), EAbort);
        Script.Verify();
        // Ins on the cost tab is the add button
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet2);
        f.activateWindow();
        detalhe->DBGrid2->setFocus();
        Application->ProcessMessages();
        Script.Expect(
            mtInformation,
            u"Usuário não possui permissão para adicionar a Distribuição Financeira de Títulos Aprovados "
            u"ou Vistados !"_s);
        QTest::keyClick(detalhe->DBGrid2, Qt::Key_Insert);
        Script.Verify();
        // Neither the button nor the key has left a line behind.
        EXPECT_TRUE(detalhe->Q_Custo_Titulo_Pagar->IsEmpty());
        lista->Q_TituloPagar->Cancel();
        f.Close();
    });
}

} // namespace

namespace {

// Tests what the detail's origin group offers. It depends on the payable's origin, on the button
// pressed in the list and on whether the list is on screen, so origensAoAbrir takes the payable,
// the button and the visibility and returns the choices as one text.
class Origins : public Payables
{
protected:
    // The origin buttons that may be chosen, as their values ("-": the whole group disabled), when
    // the payable `chave` (0: a new one) opens by `botao` of the list, on screen or hidden.
    QString origensAoAbrir(double chave, TSpeedButton* botao, bool listaVisivel)
    {
        abreComoDetalheDoAdiantamento(chave);
        // The mark that the opening helper has just set is taken off, because these tests follow
        // the roads of the list itself and of other holders, not that of an advance.
        detalhe->AdiantamentoFornecedorDetalhe = false;
        lista->SetVisible(listaVisivel);
        // shown, the list runs its own search, whose rows come in no order of their own: the user
        // picks the payable among them
        if (chave != 0) {
            EXPECT_TRUE(lista->Q_TituloPagar->Locate(u"SEQUENCIAL_TITULO_PAGAR"_s, chave));
        }
        // The letters are gathered in the order of the buttons. A group disabled as a whole gives
        // a dash, which no letter is added to. An empty text would mean that the group is enabled
        // with no button to choose.
        QString vistas;
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm& f) {
            TDBRadioGroup& g = *detalhe->RG_Origem;
            if (!g.isEnabled()) vistas = u"-"_s;
            for (int i = 0; vistas != u"-"_s && i < g.Values.size(); ++i)
                if (g.Buttons(i)->isEnabled()) vistas += g.Values.at(i);
            // Opening for a new payable leaves a row in insertion, so it is cancelled before the
            // close and no question comes up.
            lista->Q_TituloPagar->Cancel();
            f.Close();
        });
        botao->Click();
        Script.Verify();
        // The list is hidden again so that the next call starts from the same state, whichever way
        // this one had it.
        lista->Hide();
        return vistas;
    }
    double tituloAvulso()
    {
        return chaveOnde("DATA_BAIXA IS NULL AND SITUACAO_APROVACAO = 'N' AND ORIGEM = 'D' "
                         "AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL AND CODIGO_EMPRESA_LOCAL = 1 "
                         "AND DATA_VENCIMENTO > SYSDATE");
    }
};

TEST_F(Origins, APayableOfEachOriginOffersItsOwnChoices)
{
    const double chave = tituloAvulso();
    struct Caso
    {
        const char* origem;
        QString habilitadas;
    } casos[] = {
        // a change from the list on screen keeps the origin, but a pending forecast may stay one or
        // become another expense
        {"M", u"-"_s},  {"T", u"-"_s}, {"A", u"-"_s}, {"D", u"-"_s},
        {"P", u"DP"_s}, {"O", u"-"_s}, {"L", u"-"_s},
    };
    // One payable goes through all seven origins, changed in the table before each opening. Its
    // origin is also compared afterwards, as the opening must not alter it.
    for (const Caso& c : casos) {
        session->execute(std::string("UPDATE NIMBO_FIN.TITULO_PAGAR SET ORIGEM = '") + c.origem +
                         "' WHERE SEQUENCIAL_TITULO_PAGAR = " + std::to_string(qint64(chave)));
        EXPECT_EQ(origensAoAbrir(chave, lista->B_Altera, true), c.habilitadas) << c.origem;
        EXPECT_EQ(campo("ORIGEM").AsString(), QString::fromLatin1(c.origem));
    }
    // a new payable from the list on screen is one of other expenses, and may be nothing else
    EXPECT_EQ(origensAoAbrir(0, lista->B_Novo, true), u"D"_s);
    // without school enrolments the group has seven buttons, "Conversão" the sixth
    EXPECT_EQ(detalhe->RG_Origem->Items(),
              (QStringList{u"Notas de Entradas"_s, u"Contratos"_s, u"Adiantamento"_s, u"Outras Despesas"_s,
                           u"Previsões"_s, u"Conversão"_s, u"Folha Pagamento"_s}));
}

TEST_F(Origins, AContractsPayableNamesAContractOfItsSupplier)
{
    const double chave = chaveOnde("ORIGEM = 'T' AND DATA_BAIXA IS NULL AND SITUACAO_APROVACAO = 'N' "
                                   "AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL");
    ASSERT_GT(chave, 0);
    // The supplier is fixed at 101, so that contract 1 is its own and the other contracts tried
    // below are not.
    session->execute(
        "UPDATE NIMBO_FIN.TITULO_PAGAR SET CODIGO_FORNECEDOR = 101 WHERE SEQUENCIAL_TITULO_PAGAR = " +
        std::to_string(qint64(chave)));
    abreComoDetalheDoAdiantamento(chave);
    db::TQuery& q = *lista->Q_TituloPagar;
    const QString alheio = u"Este contrato não pertence a este fornecedor !"_s;
    struct Caso
    {
        QVariant contrato;
        QString recusa;
    } casos[] = {
        {QVariant(), u"É necessário informar o contrato !"_s},
        {0, u"É necessário informar o contrato !"_s},
        {2, alheio},  // another supplier's
        {3, alheio},  // a kind of contract no payable takes
        {99, alheio}, // none
        {1, QString()},
    };
    // The row is posted directly, once for each contract. Null and 0 both count as no contract;
    // the one that is accepted comes last, so the cases before it start from an unchanged row.
    for (const Caso& c : casos) {
        q.Edit();
        campo("ID_CONTRATO").SetValue(c.contrato);
        if (c.recusa.isEmpty()) {
            EXPECT_NO_THROW(q.Post()) << c.contrato.toString().toStdString();
        } else {
            Script.Expect(mtWarning, c.recusa);
            EXPECT_THROW(q.Post(), EAbort) << c.contrato.toString().toStdString();
            EXPECT_EQ(q.State(), db::dsEdit);
            // The refused row is still being edited and would carry the wrong contract into the
            // next case, so the edit is given up.
            q.Cancel();
        }
        Script.Verify();
    }
}

TEST_F(Origins, APayableTypedByHandOnTheTripRoadKeepsItsOriginChoices)
{
    // the list hidden, the restriction to "Outras Despesas" does not apply
    EXPECT_EQ(origensAoAbrir(tituloAvulso(), lista->B_Altera, false), u"MTDP"_s);
}

} // namespace

namespace {

// A payable of an entry invoice: the demo's open payable typed by hand, made the one instalment of an
// invoice of 300,00 whose own cost distribution is 150,00, 100,00 and 50,00, entered on the payable's
// issue date. From the configured cost date on, its lines follow the invoice.
class InvoicePayable : public CostSplit
{
protected:
    void SetUp() override
    {
        // The base makes the list and the detail. The data below is written before any test opens
        // the payable, so each test meets it as an invoice's payable from the start.
        CostSplit::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        // The value of 100 against the invoice's 300 makes each cost line a third of the invoice's
        // own: 50, 33.33 and 16.67.
        chave = tituloSemRateio(100);
        ASSERT_GT(chave, 0);
        dbserver::Binds b{{"S", dbserver::Value(chave)}};
        // The invoice copies company, supplier and issue date from the payable, so the two match,
        // and it has to exist before its cost lines and before the payable points to it.
        session->execute(R"(INSERT INTO NIMBO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA,
  CODIGO_FORNECEDOR, NOTA_ENTRADA, DATA_EMISSAO, DATA_ENTRADA, VALOR_TOTAL)
  SELECT 900, CODIGO_EMPRESA, CODIGO_FORNECEDOR, 4711, DATA_EMISSAO, DATA_EMISSAO, 300
    FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S)",
                         b);
        session->executeScript(R"(
INSERT INTO NIMBO_MAT.NOTA_ENTRADA_CUSTO VALUES (1, 900, 31101, 10, 150);
INSERT INTO NIMBO_MAT.NOTA_ENTRADA_CUSTO VALUES (2, 900, 31102, 10, 100);
INSERT INTO NIMBO_MAT.NOTA_ENTRADA_CUSTO VALUES (3, 900, 31103, 11, 50);
)");
        // The payable becomes an invoice's only here, after it was found as one typed by hand.
        session->execute("UPDATE NIMBO_FIN.TITULO_PAGAR SET ORIGEM = 'M', SEQUENCIAL_NOTA_ENTRADA = 900 "
                         "WHERE SEQUENCIAL_TITULO_PAGAR = :S",
                         b);
        // The cost date is the very day of the entry, the earliest on which the lines follow the
        // invoice. A test that wants the other side of the limit moves it by a day.
        custoDesde(0);
    }
    // The cost date `dias` days from the invoice's entry (NULL for none).
    void custoDesde(std::optional<int> dias)
    {
        if (!dias) {
            session->execute("UPDATE NIMBO.CONFIG_NIMBO SET DATA_SISTEMA_CUSTO_NE = NULL");
            return;
        }
        // The date is counted from the invoice's own entry date and not from today, so the limit
        // holds whatever payable the demo gave.
        session->execute("UPDATE NIMBO.CONFIG_NIMBO SET DATA_SISTEMA_CUSTO_NE = (SELECT DATA_ENTRADA + " +
                         std::to_string(*dias) +
                         " FROM NIMBO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 900)");
    }
    // Counts what is in the table, which can differ from the lines in the dialog's query while
    // that query holds changes not yet written.
    double linhasGravadas()
    {
        dbserver::Binds b{{"S", dbserver::Value(chave)}};
        return session
            ->scalar("SELECT COUNT(*) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S",
                     b)
            .toDouble();
    }
    double chave = 0;
};

// The one message for adding, changing and deleting a line of such a payable; it sends the user to
// the invoice's own distribution.
const QString kSoNaNota =
    u"Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de "
    u"Entrada, é necessário ajustar a Distribuição Financeira da Nota!"_s;

TEST_F(InvoicePayable, ItsLinesAreTakenFromTheInvoiceAndOnlyTheirAmountsChange)
{
    altera(chave, [&](TForm& f) {
        db::TQuery& linhas = *detalhe->Q_Custo_Titulo_Pagar;
        // the payable without lines takes the invoice's, in proportion to its value
        ASSERT_TRUE(linhas.IsEmpty());
        detalhe->GeraCustoTituloPagar();
        // A value of 100 out of 300 gives 150 / 3 = 50, 100 / 3 = 33.33 and 50 / 3 = 16.67, which
        // add up to 100 again.
        EXPECT_EQ(valoresDasLinhas(), (std::vector<double>{50, 33.33, 16.67}));
        // The lines are in the table at once, without the payable being saved.
        EXPECT_EQ(linhasGravadas(), 3);
        // lines there are and an unchanged value: nothing is regenerated
        session->execute(
            "UPDATE NIMBO_FIN.CUSTO_TITULO_PAGAR SET VALOR = 1 WHERE SEQUENCIAL_TITULO_PAGAR = " +
            std::to_string(qint64(chave)));
        // The table now says 1 in each line while the query still holds the first amounts. Had
        // this call made or read the lines again, the values would differ or at least come from
        // the table.
        detalhe->GeraCustoTituloPagar();
        EXPECT_EQ(valoresDasLinhas(), (std::vector<double>{50, 33.33, 16.67}));

        // a new line, or a line's commitment or cost object changed, is refused; its amount is not
        struct Caso
        {
            const char* o_que;
            std::function<void()> muda;
            bool recusado;
        } casos[] = {
            {"nova",
             [&] {
                 linhas.Append();
                 linhas.FieldByName(u"CODIGO_EMPENHO"_s).SetAsFloat(31101);
                 linhas.FieldByName(u"CODIGO_OBJETO_CUSTO"_s).SetAsFloat(10);
             },
             true},
            {"empenho",
             [&] {
                 linhas.Edit();
                 linhas.FieldByName(u"CODIGO_EMPENHO"_s).SetAsFloat(31104);
             },
             true},
            {"objeto",
             [&] {
                 linhas.Edit();
                 linhas.FieldByName(u"CODIGO_OBJETO_CUSTO"_s).SetAsFloat(11);
             },
             true},
            {"valor",
             [&] {
                 linhas.Edit();
                 linhas.FieldByName(u"VALOR"_s).SetAsFloat(49);
                 linhas.FieldByName(u"OBSERVACAO"_s).SetAsString(u"ajuste"_s);
             },
             false},
        };
        for (const Caso& c : casos) {
            linhas.First();
            c.muda();
            if (c.recusado) {
                Script.Expect(mtError, kSoNaNota);
                EXPECT_THROW(linhas.Post(), EAbort) << c.o_que;
                // The refused change is dropped, so the query is free for the next case and the
                // count of lines stays at three.
                linhas.Cancel();
            } else {
                EXPECT_NO_THROW(linhas.Post()) << c.o_que;
            }
            Script.Verify();
        }
        // and no line is deleted
        Script.Expect(mtError, kSoNaNota);
        EXPECT_THROW(linhas.Delete(), EAbort);
        Script.Verify();
        EXPECT_EQ(linhas.RecordCount(), 3);
        // The accepted change of amount is still only in the query's memory and is discarded here,
        // before the second part begins.
        linhas.CancelUpdates();

        // before the cost date the invoice's payable is split by hand
        custoDesde(1);
        linhas.Append();
        linhas.FieldByName(u"CODIGO_EMPENHO"_s).SetAsFloat(31101);
        linhas.FieldByName(u"VALOR"_s).SetAsFloat(1);
        EXPECT_NO_THROW(linhas.Post());
        linhas.CancelUpdates();
        lista->Q_TituloPagar->Cancel();
        f.Close();
    });
}

TEST_F(InvoicePayable, OtherExpensesUnlinkTheInvoicesOnlyWhenConfirmed)
{
    dbserver::Binds b{{"S", dbserver::Value(chave)}};
    session->execute(
        R"(INSERT INTO NIMBO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, SEQUENCIAL_NOTA_ENTRADA,
  DATA_VENCIMENTO, VALOR, SEQUENCIAL_TITULO_PAGAR) VALUES (NIMBO_MAT.SQ_VENCIMENTOS_NOTA.NEXTVAL, 900, SYSDATE, 100, :S))",
        b);
    // the payable's own invoice, and a thousand per instalment of an invoice that it pays
    auto ligacoes = [&] {
        return session
                   ->scalar("SELECT NVL(SEQUENCIAL_NOTA_ENTRADA, 0) FROM NIMBO_FIN.TITULO_PAGAR "
                            "WHERE SEQUENCIAL_TITULO_PAGAR = :S",
                            b)
                   .toDouble() +
               1000 * session
                          ->scalar("SELECT COUNT(*) FROM NIMBO_MAT.VENCIMENTOS_NOTA WHERE "
                                   "SEQUENCIAL_TITULO_PAGAR = :S",
                                   b)
                          .toDouble();
    };
    ASSERT_EQ(ligacoes(), 1900);
    abreComoDetalheDoAdiantamento(chave);
    // Kept hidden so that the origin can be changed; from the list on screen the group of such a
    // payable is disabled.
    lista->SetVisible(false);
    const QString pergunta = u"As notas relacionadas ao título serão excluidas!\rConfirma a exclusão?"_s;
    Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm& f) {
        TDBRadioGroup& g = *detalhe->RG_Origem;
        ASSERT_EQ(g.Value(), u"M"_s);
        EXPECT_TRUE(detalhe->TabSheet6->TabVisible());
        // Entering the group is called by hand, as the clicks below come from code. It is called
        // again before the second attempt, when another origin has been chosen in between.
        detalhe->RG_OrigemEnter(&g);
        // No: the group goes back to the invoice's origin and the links stay
        Script.Expect(mtWarning, pergunta).Answer(mrNo);
        // Button 3 is other expenses, button 1 contracts and button 4 forecasts, counted from 0 in
        // the order of the group.
        g.Buttons(3)->click();
        Script.Verify();
        EXPECT_EQ(g.Value(), u"M"_s);
        EXPECT_EQ(campo("ORIGEM").AsString(), u"M"_s);
        // The table is read at once after the answer: No has touched neither link.
        EXPECT_EQ(ligacoes(), 1900);
        // "Contratos" shows the contract only for a payable that is no exchange contract
        g.Buttons(1)->click();
        Script.Verify();
        EXPECT_FALSE(detalhe->DBEdit18->isHidden());
        EXPECT_TRUE(detalhe->TabSheet6->TabVisible());
        // Yes: the links go at once
        detalhe->RG_OrigemEnter(&g);
        Script.Expect(mtWarning, pergunta).Answer(mrYes);
        g.Buttons(3)->click();
        Script.Verify();
        EXPECT_EQ(campo("ORIGEM").AsString(), u"D"_s);
        EXPECT_TRUE(detalhe->DBEdit18->isHidden());
        EXPECT_FALSE(detalhe->TabSheet6->TabVisible());
        // Both links are gone from the table while the dialog is still open and the payable not
        // yet saved.
        EXPECT_EQ(ligacoes(), 0);
        // a title without invoices asks nothing
        g.Buttons(4)->click();
        Script.Verify();
        lista->Q_TituloPagar->Cancel();
        f.Close();
    });
    lista->B_Altera->Click();
    Script.Verify();
    // discarding the changes to the row does not bring the links back
    EXPECT_EQ(ligacoes(), 0);
    // The origin was a change of the row and went with the Cancel, so the table still says M,
    // although the invoices are no longer linked.
    EXPECT_EQ(
        session->scalar("SELECT ORIGEM FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S", b)
            .text(),
        "M");
}

TEST_F(InvoicePayable, ChangingThePageSplitsTheCostsReadsTheLinesAndKeepsTheOrigins)
{
    altera(chave, [&](TForm& f) {
        TPageControl& paginas = *detalhe->PageControl1;
        // the split's page takes the invoice's lines
        ASSERT_TRUE(detalhe->Q_Custo_Titulo_Pagar->IsEmpty());
        paginas.SetActivePage(detalhe->TabSheet2);
        EXPECT_EQ(valoresDasLinhas(), (std::vector<double>{50, 33.33, 16.67}));
        // the payment lines' page reads them again
        detalhe->Q_Titulo_Modalidade->Close();
        paginas.SetActivePage(detalhe->TabSheet3);
        EXPECT_TRUE(detalhe->Q_Titulo_Modalidade->Active());
        // and any page keeps a hand-typed payable of the list on screen to other expenses
        lista->SetVisible(true);
        // Showing the list runs its own search, which can leave the query just browsing. A field
        // can be written only in an edited row.
        if (lista->Q_TituloPagar->State() == db::dsBrowse) lista->Q_TituloPagar->Edit();
        campo("ORIGEM").SetAsString(u"D"_s);
        // The forecast is opened by hand first, so that its being closed again can be put down to
        // the change of page.
        detalhe->HabilitaOrigem(u"P"_s, true);
        paginas.SetActivePage(detalhe->TabSheet5);
        EXPECT_FALSE(detalhe->RG_Origem->Buttons(4)->isEnabled());
        EXPECT_TRUE(detalhe->RG_Origem->Buttons(3)->isEnabled());
        lista->Q_TituloPagar->Cancel();
        f.Close();
    });
}

TEST_F(CostSplit, TheReturnRoadDeletesALineFromTheCacheAndTheTotalsFollowTheLines)
{
    const double chave = tituloSemRateio(1000);
    linha(chave, 849.5);
    linha(chave, 150.5);
    altera(chave, [&](TForm& f) {
        db::TQuery& linhas = *detalhe->Q_Custo_Titulo_Pagar;
        // the totals are read again as the lines scroll
        linhas.First();
        // The amounts alone could match lines of other payables, so both updates are tied to this
        // one.
        const std::string doTitulo = " AND SEQUENCIAL_TITULO_PAGAR = " + std::to_string(qint64(chave));
        // Changed in the table behind the query: the lines then add up to 999.50, and moving to
        // the next line must show the 0.50 that is left of 1000. The old amount is put back before
        // the deletion is tried.
        session->execute("UPDATE NIMBO_FIN.CUSTO_TITULO_PAGAR SET VALOR = 150 WHERE VALOR = 150.5" +
                         doTitulo);
        linhas.Next();
        EXPECT_EQ(detalhe->Q_Total_Custo->FieldByName(u"A_DISTRIBUIR"_s).AsFloat(), 0.5);
        session->execute("UPDATE NIMBO_FIN.CUSTO_TITULO_PAGAR SET VALOR = 150.5 WHERE VALOR = 150" +
                         doTitulo);
        // The mark turns on the other way of deleting. No question is scripted, just the warning
        // of what is left, and the line leaves the query's memory first.
        lista->utiliza_devolucao = 1;
        // The query still holds 150.5, whatever was done to the table in the meantime, so the line
        // is found by that amount.
        ASSERT_TRUE(linhas.Locate(u"VALOR"_s, QVariant(150.5)));
        Script.Expect(mtWarning, u"Atenção! Faltam 150,5 a serem distribuídos na apuração dos custos!!!"_s);
        detalhe->b_exclui->Click();
        Script.Verify();
        lista->utiliza_devolucao = 0;
        EXPECT_EQ(valoresDasLinhas(), (std::vector<double>{849.5}));
        // The deletion waits in the query: the dialog shows one line while the table still counts
        // two.
        EXPECT_TRUE(linhas.UpdatesPending());
        dbserver::Binds b{{"S", dbserver::Value(chave)}};
        EXPECT_EQ(
            session
                ->scalar(
                    "SELECT COUNT(*) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S", b)
                .toDouble(),
            2);
        // Drops the waiting deletion, so closing the dialog cannot write it.
        linhas.CancelUpdates();
        lista->Q_TituloPagar->Cancel();
        f.Close();
    });
}

} // namespace
