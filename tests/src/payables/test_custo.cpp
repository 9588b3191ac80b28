// The cost-distribution line of a payable driven as the payable detail opens it: the ledger
// account's rules for the cost object, the commitment and cost-object checks in both charts of
// accounts, the locks of an automatic line, the history, the save and the close of the returns mode.

#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/vcl/VclTesting.h"

#include <functional>

using namespace vcl;
using vcl::testing::Click;
using namespace Qt::Literals::StringLiterals;

namespace {

// Only the first piece carries the u prefix and only the last the _s suffix. Concatenation applies
// both to the whole literal, so the pieces make one QString that must match the dialog's text to
// the letter.
const QString EmpenhoUnificado =
    u"Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar "
    "marcada como visível para o módulo financeiro! Verifique o cadastro de Conta "
    "Contábil!"_s;
// Expected when PLANO_CONTAS_UNIFICADO is 0, where the commitment itself is checked instead of a
// ledger account.
const QString EmpenhoNormal =
    u"Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode "
    "não estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!"_s;
const QString ObjetoUnificado =
    u"Este objeto de custo pode não estar cadastrado ou então não permitido para o "
    "usuário, pode não estar ativo ou não pertencer a esta conta contábil! Verifique "
    "no cadastro de Conta Contábil!"_s;

// Plays the part of the payable detail for the dialog: it owns the query of the cost lines, the
// insert statement and the totals query, and lends them through Titulo. Tests drive the dialog
// from a scripted modal handler and then read the same query or the database to see what it did.
class CostLine : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the session used below comes from it. On the early return
        // dialogo stays null, and TearDown must cope with that.
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        // Account 9100 is the parent of the other three. 9101 has one cost object (9901), 9102
        // takes none and 9103 has two (9902 and 9903). The employee carries the session's own USER
        // and is linked to all three objects, so a refused object is never refused for want of
        // permission. Commitment 91001 is stored with spaces around its name, while the expected
        // texts have none.
        session->executeScript(R"(
INSERT INTO NIMBO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, TIPO_EMPENHO_FINANCEIRO) VALUES (91000, 'FROTA', 1, 1, 1);
INSERT INTO NIMBO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, TIPO_EMPENHO_FINANCEIRO) VALUES (91001, ' PEDAGIOS ', 1, 1, 1);
INSERT INTO NIMBO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, TIPO_EMPENHO_FINANCEIRO) VALUES (91002, 'MANUTENCAO', 1, 1, 1);
INSERT INTO NIMBO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, TIPO_EMPENHO_FINANCEIRO) VALUES (91003, 'PNEUS', 1, 1, 1);
INSERT INTO NIMBO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, CODIGO_CONTA_PAI, POSSUI_CENTRO_CUSTO) VALUES (9100, 1, 91000, 'FROTA', NULL, 0);
INSERT INTO NIMBO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, CODIGO_CONTA_PAI, POSSUI_CENTRO_CUSTO) VALUES (9101, 1, 91001, 'PEDAGIOS', 9100, 1);
INSERT INTO NIMBO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, CODIGO_CONTA_PAI, POSSUI_CENTRO_CUSTO) VALUES (9102, 1, 91002, 'MANUTENCAO', 9100, 0);
INSERT INTO NIMBO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, CODIGO_CONTA_PAI, POSSUI_CENTRO_CUSTO) VALUES (9103, 1, 91003, 'PNEUS', 9100, 1);
INSERT INTO NIMBO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (9901, 'FROTA LESTE', 1);
INSERT INTO NIMBO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (9902, 'FROTA OESTE', 1);
INSERT INTO NIMBO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (9903, 'OFICINA', 1);
INSERT INTO NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES (9101, 9901);
INSERT INTO NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES (9103, 9902);
INSERT INTO NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES (9103, 9903);
INSERT INTO NIMBO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, CODIGO_EMPRESA, NOME, USERNAME) VALUES (99001, 1, 'ANALISTA FINANCEIRO', USER);
INSERT INTO NIMBO_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO) VALUES (9901, 99001);
INSERT INTO NIMBO_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO) VALUES (9902, 99001);
INSERT INTO NIMBO_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO) VALUES (9903, 99001);
INSERT INTO NIMBO_FIS.HISTORICO (ID_HISTORICO, CODIGO_HISTORICO, DESCRICAO) VALUES (77, 501, 'PAGAMENTO DE PEDAGIO');
INSERT INTO NIMBO_FIS.PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES ('p$_visualiza_historico_titulo_pagar', 1);
UPDATE NIMBO.CONFIG_NIMBO SET PLANO_CONTAS_UNIFICADO = 1;
)");
        // The key comes from the sequence and a null value is stored as 0. ORIGEM is not among the
        // columns, so the origin that a test gives a new line is not stored by this statement.
        upd.InsertSQL << QStringLiteral(
            R"(INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR,
  SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR, OBSERVACAO, ID_HISTORICO)
VALUES (NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :SEQUENCIAL_TITULO_PAGAR, :CODIGO_EMPENHO,
  :CODIGO_OBJETO_CUSTO, NVL(:VALOR, 0), :OBSERVACAO, :ID_HISTORICO))");
        // The outer joins keep a line in the result while its cost object, commitment or history
        // is still empty. The joined descriptions are fields of the row too, so the dialog can
        // fill them in while the line is being edited.
        custo.SetSQLText(QStringLiteral(R"(SELECT C.ID_CUSTO_TITULO_PAGAR, C.SEQUENCIAL_TITULO_PAGAR,
       C.CODIGO_EMPENHO, C.CODIGO_OBJETO_CUSTO, C.VALOR, C.OBSERVACAO, C.ID_HISTORICO, C.ORIGEM,
       O.DESCRICAO DESCRICAO_OBJETO_CUSTO, E.DESCRICAO DESCRICAO_EMPENHO, H.CODIGO_HISTORICO,
       H.DESCRICAO DESCRICAO_HISTORICO
  FROM NIMBO_FIN.CUSTO_TITULO_PAGAR C, NIMBO_FIN.TITULO_PAGAR T, NIMBO_GER.OBJETO_CUSTO O,
       NIMBO_GER.EMPENHO E, NIMBO_FIS.HISTORICO H
 WHERE T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR
   AND O.CODIGO_OBJETO_CUSTO(+) = C.CODIGO_OBJETO_CUSTO
   AND E.CODIGO_EMPENHO(+) = C.CODIGO_EMPENHO
   AND H.ID_HISTORICO(+) = C.ID_HISTORICO
   AND C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)"));
        custo.CachedUpdates = true;
        custo.UpdateObject = &upd;
        // The join repeats the payable once for each cost line, hence MAX and not SUM of its
        // value: a payable of 1000 with lines of 100 and 200 gives 300 distributed and 700 left.
        // Without lines the outer join still returns it, with 0 distributed.
        total.SetSQLText(QStringLiteral(R"(SELECT NVL(SUM(C.VALOR), 0) VALOR_DISTRIBUIDO,
       MAX(T.VALOR) - NVL(SUM(C.VALOR), 0) A_DISTRIBUIR
  FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_FIN.CUSTO_TITULO_PAGAR C
 WHERE C.SEQUENCIAL_TITULO_PAGAR(+) = T.SEQUENCIAL_TITULO_PAGAR
   AND T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)"));
        // Counts the refreshes of the totals. usaTitulo closes this query without opening it, so
        // the openings counted come from the dialog.
        total.AfterOpen = [this](db::TDataSet&) { ++aberturasTotal; };
        dialogo = Create<TF_Titulo_Pagar_Detalhe_Custo>(Application);
        usaTitulo(u"D"_s);
    }
    void TearDown() override
    {
        // The dialog holds pointers to the queries, which are members of the fixture and still
        // alive at this point, so it has to go before them.
        FreeAndNil(dialogo);
        PluginScreenTest::TearDown();
    }

    // The newest payable of that origin, with its cost lines.
    void usaTitulo(const QString& origem)
    {
        dbserver::Binds b{{"O", dbserver::Value(origem.toStdString())}};
        titulo =
            session
                ->scalar("SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR WHERE ORIGEM = :O",
                         b)
                .toDouble();
        // The assertion leaves only this method, but as SetUp is the caller, GoogleTest then does
        // not run the test body.
        ASSERT_GT(titulo, 0) << origem.toStdString();
        // Empties the whole table and not just this payable's lines. The tests count and read cost
        // lines without a filter and rely on finding only what they saved.
        session->execute("DELETE FROM NIMBO_FIN.CUSTO_TITULO_PAGAR");
        custo.Close();
        custo.ParamByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetAsFloat(titulo);
        custo.Open();
        total.Close();
        total.ParamByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetAsFloat(titulo);
        // The dialog gets the addresses of the queries, so what it writes into the line can be
        // read through campo at once.
        dialogo->Titulo = TTituloPagarCusto{&custo, &total, 1, titulo, 0, false};
    }
    // A new line in the dialog, driven by `f`, then closed without saving unless f saves.
    void novaLinha(const std::function<void(TF_Titulo_Pagar_Detalhe_Custo&)>& f)
    {
        // Runs when the dialog inserts the line. It reads origemDaLinha at that moment, so a test
        // must set the origin before it calls novaLinha.
        custo.AfterInsert = [this](db::TDataSet& d) {
            d.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetAsFloat(titulo);
            d.FieldByName(u"ORIGEM"_s).SetAsString(origemDaLinha);
        };
        // The handler has to be registered before NovoRegistro, which does not return until the
        // modal dialog is closed. That also keeps the captured f alive for as long as it is
        // needed.
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Custo"_s, [&](TForm&) {
            f(*dialogo);
            // Lets events queued by f, such as a close after a save, take effect before the
            // dialog's visibility is tested.
            Application->ProcessMessages();
            // A dialog that f has already closed is left alone; ending it here would replace its
            // result with a cancel.
            if (dialogo->isVisible()) dialogo->EndModal(mrCancel);
        });
        dialogo->NovoRegistro(custo);
        Script.Verify();
    }
    db::TField& campo(const char* nome) { return custo.FieldByName(QString::fromLatin1(nome)); }

    // Being declared before custo, it is destroyed after it, so the pointer in custo.UpdateObject
    // does not outlive its target.
    db::TUpdateSQL upd;
    db::TQuery custo, total;
    TF_Titulo_Pagar_Detalhe_Custo* dialogo = nullptr;
    double titulo = 0;
    QString origemDaLinha = u"D"_s;
    int aberturasTotal = 0;
};

// The four cases run on one open line, so each also shows that the locks of the case before are
// undone.
TEST_F(CostLine, TheLedgerAccountDecidesTheCostObject)
{
    const struct
    {
        int empenho;
        const char* objeto; // what the line holds afterwards ("" empty)
        bool escolhe;       // the user may choose the cost object
    } casos[] = {
        {91001, "9901", false}, // one linked cost object: filled and locked
        {91002, "", false},     // the account takes none: cleared and locked
        {91003, "9903", true},  // several: the user chooses (the typed one stays)
        {99999, "", false},     // no account: cleared and locked
    };
    novaLinha([&](TF_Titulo_Pagar_Detalhe_Custo& d) {
        EXPECT_EQ(d.plano_contas_unificado, 1);
        EXPECT_EQ(d.Label2->Caption(), u"Conta Contábil"_s);
        EXPECT_FALSE(d.L_Conta_Contabil->Visible());
        for (const auto& c : casos) {
            // Each case starts from a filled cost object. Otherwise an empty field could be left
            // over from the previous case instead of having been cleared.
            campo("CODIGO_OBJETO_CUSTO").SetAsInteger(9903);
            d.verifica_conta_contabil(c.empenho);
            EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO").AsString(), QString::fromLatin1(c.objeto)) << c.empenho;
            EXPECT_EQ(d.DBEdit2->ReadOnly(), !c.escolhe) << c.empenho;
            EXPECT_EQ(d.b_objeto->Enabled(), c.escolhe) << c.empenho;
        }
        // The last case left the object empty, so the description read next must come from this
        // call filling in 9901.
        d.verifica_conta_contabil(91001);
        EXPECT_EQ(campo("DESCRICAO_OBJETO_CUSTO").AsString(), u"FROTA LESTE"_s);
    });
}

// The exit handlers are called directly, so each step first sets both the field and the text of
// its box, as typing would have done.
TEST_F(CostLine, CommitmentsAreCheckedInBothChartsOfAccounts)
{
    novaLinha([&](TF_Titulo_Pagar_Detalhe_Custo& d) {
        // unified: an account with child accounts takes no postings
        campo("CODIGO_EMPENHO").SetAsInteger(91000);
        // 91000 is refused as the parent of 91001 to 91003, while 91001, which has no children,
        // passes.
        d.DBEdit3->setText(u"91000"_s);
        // The warning is announced beforehand because it is answered inside the handler. EAbort
        // then stops the operation without a second message.
        Script.Expect(mtWarning, EmpenhoUnificado);
        EXPECT_THROW(d.DBEdit3Exit(d.DBEdit3), EAbort);
        campo("CODIGO_EMPENHO").SetAsInteger(91001);
        d.DBEdit3->setText(u"91001"_s);
        d.DBEdit3Exit(d.DBEdit3);
        EXPECT_EQ(campo("DESCRICAO_EMPENHO").AsString(), u"(91001) PEDAGIOS"_s);
        // an empty commitment box is not checked
        d.DBEdit3->setText(QString());
        d.DBEdit3Exit(d.DBEdit3);
    });
    Script.Verify();
    // The dialog object is the same one as above. Its captions change at the next opening, so the
    // mode is read when a line is opened and not when the dialog is created.
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET PLANO_CONTAS_UNIFICADO = 0");
    novaLinha([&](TF_Titulo_Pagar_Detalhe_Custo& d) {
        EXPECT_EQ(d.Label2->Caption(), u"Empenho"_s);
        EXPECT_TRUE(d.L_Conta_Contabil->Visible());
        // without the unified chart the commitment must reach the user's cost objects for the company
        campo("CODIGO_EMPENHO").SetAsInteger(91001);
        // No EMPENHO_CONTA row links 91001 yet. After the insert below the same exit passes with
        // the line untouched, which shows that the link alone was missing.
        d.DBEdit3->setText(u"91001"_s);
        Script.Expect(mtWarning, EmpenhoNormal);
        EXPECT_THROW(d.DBEdit3Exit(d.DBEdit3), EAbort);
        session->execute(
            "INSERT INTO NIMBO_GER.EMPENHO_CONTA (CODIGO_EMPRESA, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO) "
            "VALUES (1, 91001, 9901)");
        d.DBEdit3Exit(d.DBEdit3);
        EXPECT_EQ(campo("DESCRICAO_EMPENHO").AsString(), u"(91001) PEDAGIOS"_s);
        // and the cost object must be one of the commitment's for the company
        campo("CODIGO_OBJETO_CUSTO").SetAsInteger(9902);
        // 9902 is one of the user's objects, but only 9901 was linked to commitment 91001 for
        // company 1, so the refusal comes from the commitment.
        d.DBEdit2->setText(u"9902"_s);
        Script.ExpectContaining(mtWarning, u"não pertencer a este empenho!"_s);
        EXPECT_THROW(d.DBEdit2Exit(d.DBEdit2), EAbort);
        campo("CODIGO_OBJETO_CUSTO").SetAsInteger(9901);
        d.DBEdit2->setText(u"9901"_s);
        d.DBEdit2Exit(d.DBEdit2);
        EXPECT_EQ(campo("DESCRICAO_OBJETO_CUSTO").AsString(), u"FROTA LESTE"_s);
        EXPECT_EQ(d.L_Conta_Contabil->Caption(), u"91001 - PEDAGIOS"_s);
    });
}

TEST_F(CostLine, AnAccountWithSeveralCostObjectsTakesOnlyItsOwn)
{
    novaLinha([&](TF_Titulo_Pagar_Detalhe_Custo& d) {
        campo("CODIGO_EMPENHO").SetAsInteger(91003);
        // 9901 belongs to account 9101, whereas 91003 is account 9103 with 9902 and 9903.
        campo("CODIGO_OBJETO_CUSTO").SetAsInteger(9901); // the user's, but not the account's
        d.DBEdit2->setText(u"9901"_s);
        Script.Expect(mtWarning, ObjetoUnificado);
        EXPECT_THROW(d.DBEdit2Exit(d.DBEdit2), EAbort);
        campo("CODIGO_OBJETO_CUSTO").SetAsInteger(9902);
        d.DBEdit2->setText(u"9902"_s);
        d.DBEdit2Exit(d.DBEdit2);
        EXPECT_EQ(campo("DESCRICAO_OBJETO_CUSTO").AsString(), u"FROTA OESTE"_s);
        // The caption is filled in under the unified chart as well, although the label is hidden
        // there.
        EXPECT_EQ(d.L_Conta_Contabil->Caption(), u"91003 - PNEUS"_s);
    });
}

TEST_F(CostLine, AnAutomaticLineKeepsItsDestination)
{
    // Origin A must lock both boxes and both buttons, and D must leave them usable. The second
    // pass also shows that the locks do not stick to the reused dialog.
    for (const char* origem : {"A", "D"}) {
        origemDaLinha = QString::fromLatin1(origem);
        novaLinha([&](TF_Titulo_Pagar_Detalhe_Custo& d) {
            const bool livre = origemDaLinha != u"A"_s;
            // The list's type is spelled out because boxes and buttons are different classes, from
            // which a bare braced list could not deduce one element type.
            for (QWidget* w : std::initializer_list<QWidget*>{d.DBEdit3, d.DBEdit2, d.b_objeto, d.b_empenho})
                EXPECT_EQ(w->isEnabled(), livre) << origem << " " << w->objectName().toStdString();
            EXPECT_TRUE(d.L_Conta_Contabil->Caption().isEmpty());
        });
    }
}

TEST_F(CostLine, TheHistoryCodeStoresTheHistoryAndTheLineIsSaved)
{
    novaLinha([&](TF_Titulo_Pagar_Detalhe_Custo& d) {
        EXPECT_TRUE(d.Panelhistorico->Visible());
        EXPECT_TRUE(d.B_Novo->Enabled());
        // no commitment: the save is refused
        Script.Expect(mtInformation, u"Cadastre um empenho válido!"_s);
        // The abort leaves the dialog open with its line still in insertion, and the steps below
        // go on with that line.
        EXPECT_THROW(d.B_GravaClick(d.B_Grava), EAbort);
        // The user types the code and the line stores the key: 501 is looked up and gives
        // ID_HISTORICO 77.
        campo("CODIGO_HISTORICO").SetAsInteger(501);
        d.DBEdit4Exit(d.DBEdit4);
        EXPECT_EQ(campo("ID_HISTORICO").AsInteger(), 77);
        EXPECT_EQ(campo("DESCRICAO_HISTORICO").AsString(), u"PAGAMENTO DE PEDAGIO"_s);
        // Code 502 does not exist, so the 77 found before has to be cleared. Otherwise the line
        // would keep a history that its code no longer names.
        campo("CODIGO_HISTORICO").SetAsInteger(502);
        d.DBEdit4Exit(d.DBEdit4);
        EXPECT_TRUE(campo("ID_HISTORICO").IsNull());
        // chosen in its search, which lists every history
        Script.WhenModal(u"F_PesquisaGlobal2"_s, [&](TForm&) {
            db::TQuery& q = *F_PesquisaGlobal2->Query;
            EXPECT_EQ(q.RecordCount(), session->scalar("SELECT COUNT(*) FROM NIMBO_FIS.HISTORICO").integer());
            ASSERT_TRUE(q.Locate(u"Código"_s, QVariant(501), 0));
            Click(F_PesquisaGlobal2->B_OK);
        });
        // The click opens the search, so its handler is registered first. As the history was just
        // cleared, the 77 read afterwards can only come from the chosen row.
        Click(d.btn_historico);
        Script.Verify();
        EXPECT_EQ(campo("ID_HISTORICO").AsInteger(), 77);
        campo("CODIGO_EMPENHO").SetAsInteger(91001);
        d.DBEdit3->setText(u"91001"_s);
        campo("VALOR").SetAsFloat(123.45);
        campo("OBSERVACAO").SetAsString(u"Pedágio da BR-060"_s);
        // No exit handler runs for the commitment set above, so the account rule is called here.
        // It puts in cost object 9901, which the saved row must show.
        d.verifica_conta_contabil(91001);
        Click(d.B_Grava);
    });
    // The value is turned into text by Oracle with the session's decimal sign, hence 123,45 with a
    // comma.
    EXPECT_EQ(
        QString::fromStdString(
            session
                ->scalar("SELECT CODIGO_EMPENHO || '/' || CODIGO_OBJETO_CUSTO || '/' || VALOR || '/' || "
                         "ID_HISTORICO || '/' || OBSERVACAO FROM NIMBO_FIN.CUSTO_TITULO_PAGAR")
                .text()),
        u"91001/9901/123,45/77/Pedágio da BR-060"_s);
    EXPECT_GE(aberturasTotal, 1); // closing refreshes "Distribuído" and "A Distribuir"
}

TEST_F(CostLine, ClosingInReturnsModeAsksAndRefreshesTheTotals)
{
    dialogo->Titulo.utiliza_devolucao = 1;
    // The order matters: No must leave the table empty, and Yes then adds its single line. The
    // other way round, the No pass would find the line of the Yes pass.
    for (TModalResult resposta : {mrNo, mrYes}) {
        const int antes = aberturasTotal;
        // The line is inserted without novaLinha, so no AfterInsert handler is set and the
        // payable's key and the origin are written by hand.
        custo.Insert();
        campo("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(titulo);
        campo("ORIGEM").SetAsString(u"D"_s);
        {
            // the line's commitment and value as the user typed them
            db::TUserInput digitado;
            // Commitment 91002 belongs to the account that takes no cost object, so the line can
            // be saved without one. Both writes count as the user's only while digitado is alive;
            // the key and origin above stay outside its scope.
            campo("CODIGO_EMPENHO").SetAsInteger(91002);
            campo("VALOR").SetAsFloat(10);
        }
        // ShowModal is called directly, so the dialog is told its dataset here; NovoRegistro is
        // given it as an argument.
        dialogo->MainTable = &custo;
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Custo"_s, [&](TForm&) {
            EXPECT_FALSE(dialogo->B_Novo->Enabled());
            Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s).Answer(resposta);
            Click(dialogo->B_Sair);
        });
        dialogo->ShowModal();
        Script.Verify();
        // Exactly one refresh is wanted for either answer, not only after a save.
        EXPECT_EQ(aberturasTotal, antes + 1);
        // After a No the line may still be in insertion. It is dropped so that the next pass
        // starts with a fresh one.
        if (custo.State() == db::dsInsert) custo.Cancel();
        EXPECT_EQ(session->scalar("SELECT COUNT(*) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR").toDouble(),
                  resposta == mrYes ? 1 : 0);
    }
}

} // namespace

namespace {

// An automatic line opened for a change keeps its commitment and cost object locked: the account
// shown is the one of the commitment that the cost object is linked to for the company (object 11:
// commitment 31103 and its account), whatever commitment the line holds.
TEST_F(CostLine, AnAutomaticLineShowsTheAccountOfItsCostObjectsCommitment)
{
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET PLANO_CONTAS_UNIFICADO = 0");
    dbserver::Binds b{{"T", dbserver::Value(titulo)}};
    // The line holds commitment 31104 while its object 11 belongs to 31103. The two differ on
    // purpose, so the caption tells which one was followed. The row is written directly because
    // the fixture's insert has no ORIGEM.
    session->execute(
        "INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
        "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR, ORIGEM) VALUES "
        "(NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :T, 31104, 11, 80, 'A')",
        b);
    // The row was added behind the open query, so it is read again; the payable's key is still set
    // as its parameter.
    custo.Close();
    custo.Open();
    ASSERT_EQ(custo.RecordCount(), 1);
    QString conta;
    // Starts as true so that the check below fails if the dialog never opens.
    bool livre = true;
    Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Custo"_s, [&](TForm&) {
        livre = dialogo->DBEdit2->isEnabled() || dialogo->DBEdit3->isEnabled();
        // isVisible is true only while the window around the label is showing too, so this is read
        // inside the modal handler.
        EXPECT_TRUE(dialogo->L_Conta_Contabil->isVisible());
        conta = dialogo->L_Conta_Contabil->Caption();
        dialogo->EndModal(mrCancel);
    });
    dialogo->AlteraRegistro(custo);
    Script.Verify();
    EXPECT_FALSE(livre);
    EXPECT_EQ(conta, u"31103 - MANUTENÇÃO DE VEÍCULOS"_s);
    // Showing the account of 31103 must not rewrite the line, which still holds 31104 in the
    // database.
    EXPECT_EQ(
        session
            ->scalar(
                "SELECT CODIGO_EMPENHO FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                b)
            .toDouble(),
        31104);
}

} // namespace
