// The supplier advances: the list's states over the demo's advances, the delete rules (links and
// reimbursing titles removed with the advance; an advance with a payable or compensated refused,
// nothing deleted), the list as the trip detail's hidden holder, a new advance with its payable
// read back in each state, a save killed midway in a child process, the reimbursements entered
// through the receivable service and the checks that they do not exceed the advance; the listing of
// a search.

#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/payables/RelatorioAdiantamento.h"
#include "src/payables/U_AdiantamentoFornecedor.h"
#include "src/payables/U_AdiantamentoFornecedorDetalhe.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/vcl/VclTesting.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMap>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

using namespace vcl;
using vcl::testing::Click;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each test works on a list form and on the detail form that the global names once the list
// exists. Both work on lista->MainTable: busca and abreComoViagem fill it, the detail edits its
// current row, and campo reads that same row. Checks through session and conta go to the database
// itself, so they see what was saved and not what a form still holds.
class Advances : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        // The base opens the session and may skip or fail. Neither ends this method by itself, so
        // the next line asks before the forms are created.
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        lista = Create<TF_AdiantamentoFornecedor>(Application);
        detalhe = F_AdiantamentoFornecedorDetalhe;
    }
    void TearDown() override
    {
        // lista stays null when SetUp returned early. The forms go before the base takes down the
        // session they work on.
        if (lista) lista->Free();
        PluginScreenTest::TearDown();
    }

    // Finds a demo advance by its note, which serves as its name in these tests. MIN gives one row
    // even when no note matches, with a null in it, so the callers that depend on the advance
    // check that the key is above 0. Of several advances with the same note, the lowest key is
    // taken.
    double adiantamento(const char* observacao)
    {
        dbserver::Binds b{{"O", dbserver::Value(observacao)}};
        return session
            ->scalar("SELECT MIN(ID_ADIANTAMENTO_FORNECEDOR) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR "
                     "WHERE OBSERVACAO = :O",
                     b)
            .toDouble();
    }
    // Binds :ID in whatever statement it is given, so the SQL has to name it. Queries that need no
    // key therefore carry the condition :ID = :ID and pass 0, or use the overload below, which
    // binds nothing.
    double conta(const std::string& sql, double id)
    {
        dbserver::Binds b{{"ID", dbserver::Value(id)}};
        return session->scalar(sql, b).toDouble();
    }
    double conta(const std::string& sql) { return session->scalar(sql).toDouble(); }
    // A receivable of that key that reimburses the advance: open and due in ten days, or received
    // whole and due today.
    void ressarcimento(double adiantamento, int chave, double valor, bool recebido)
    {
        // The title's number is made from its key: 990001 becomes RS990001. The caller picks the
        // key, which must not be in the table yet.
        dbserver::Binds t{{"K", dbserver::Value(chave)},
                          {"N", dbserver::Value("RS" + std::to_string(chave))},
                          {"V", dbserver::Value(valor)}};
        session->execute("INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
                         "NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
                         "VALUES (:K, 1, :N, 1, TRUNC(SYSDATE), TRUNC(SYSDATE) + 10, :V)",
                         t);
        dbserver::Binds k{{"K", dbserver::Value(chave)}};
        if (recebido)
            session->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET DATA_VENCIMENTO = TRUNC(SYSDATE), "
                             "VALOR_RECEBIDO = VALOR, DATA_BAIXA = TRUNC(SYSDATE) "
                             "WHERE SEQUENCIAL_TITULO_RECEBER = :K",
                             k);
        // The link goes in last, when the receivable it points to is there. Its own key comes from
        // a sequence, so one advance may be given several reimbursements.
        dbserver::Binds l{{"ID", dbserver::Value(adiantamento)}, {"K", dbserver::Value(chave)}};
        session->execute("INSERT INTO NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO (ID_ADIANTAMENTO_RESARCIMENTO, "
                         "ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_RECEBER) "
                         "VALUES (NIMBO_FIN.SQ_ADIANTAMENTO_RESARCIMENTO.NEXTVAL, :ID, :K)",
                         l);
    }
    // A list of its own, as a screen that creates one afresh (the trip detail's carries its WHERE
    // line once appended).
    void novaLista()
    {
        lista->Free();
        lista = Create<TF_AdiantamentoFornecedor>(Application);
        // The global is read again after the new list is made, as in SetUp, so that no test goes
        // on with the pointer taken beside the freed list.
        detalhe = F_AdiantamentoFornecedorDetalhe;
    }
    // The new advance's header as the user types it in the dialog.
    void preencheNovo(double valor, const char* observacao)
    {
        // MainTable must already be in insert state, which NovoRegistro sees to, so this is called
        // from inside the dialog's script.
        campo("CODIGO_EMPRESA").SetAsInteger(1);
        campo("CODIGO_FORNECEDOR").SetAsInteger(113);
        // A value set from code does not make the user leave the box. The exit handler is called
        // by hand, and it is what brings the supplier's name into DESCRICAO_FORNECEDOR.
        detalhe->DBEdit1Exit(detalhe->DBEdit1);
        campo("VALOR_ADIANTAMENTO").SetAsFloat(valor);
        campo("OBSERVACAO").SetAsString(QString::fromUtf8(observacao));
    }
    // The list's own search, with the three state boxes as given.
    std::set<double> busca(bool pendente, bool compensado, bool incompleto)
    {
        // Sets the boxes, runs the search by its button's handler and gathers the keys found. The
        // search also sets the company to 0, so a test that wants one company has to choose it
        // afterwards and search again. The reading leaves the table at its end; a caller that
        // needs a certain row must Locate it.
        lista->ckPendente->SetChecked(pendente);
        lista->ckCompensado->SetChecked(compensado);
        lista->ckIncompleto->SetChecked(incompleto);
        lista->Combo_Empresa->SetKeyValue(0);
        lista->B_LocalizaClick(lista->B_Localiza);
        std::set<double> ids;
        db::TQuery& q = *lista->MainTable;
        for (q.First(); !q.Eof(); q.Next())
            ids.insert(q.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).AsFloat());
        return ids;
    }
    // What the trip detail does: the advance list hidden, one advance by its key.
    void abreComoViagem(double id)
    {
        lista->Q_Empresa->Close();
        lista->Q_Empresa->Open();
        lista->Combo_Empresa->SetKeyValue(1);
        lista->DateEdit1->SetDate(QDate(2026, 1, 1));
        lista->DateEdit2->SetDate(QDate(2026, 12, 31));
        // Cleared so that a key found here after the dialog closes was put there by that dialog's
        // save.
        lista->id_adiantamento_fornecedor = 0;
        db::TQuery& q = *lista->MainTable;
        q.Close();
        // The line is appended to the SQL the list already has. A second call on the same list
        // would append a second WHERE, so novaLista has to come between two calls.
        q.AddSQL(u" WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID_ADIANTAMENTO_FORNECEDOR "_s);
        // A key of 0 matches no advance and leaves the table open and empty, which is how the
        // tests of a new advance start.
        q.ParamByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).SetAsFloat(id);
        // The two dates get a type but no value here; CKPERIODO is N below, so the period is not
        // asked for.
        q.ParamByName(u"DATA_INICIAL"_s).SetDataType(db::ftDate);
        q.ParamByName(u"DATA_FINAL"_s).SetDataType(db::ftDate);
        q.ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(0);
        q.ParamByName(u"CODIGO_FORNECEDOR"_s).SetAsFloat(0);
        // With 1 the query lets in the advances that belong to trips, which the list's own search
        // leaves out.
        q.ParamByName(u"ADIANTAMENTO_VIAGEM"_s).SetAsInteger(1);
        q.ParamByName(u"CKPERIODO"_s).SetAsString(u"N"_s);
        for (const char* p : {"CKPENDENTE", "CKCOMPENSADO", "CKINCOMPLETO"})
            q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
        q.Open();
    }
    db::TField& campo(const char* nome) { return lista->MainTable->FieldByName(QString::fromLatin1(nome)); }

    TF_AdiantamentoFornecedor* lista = nullptr;
    TF_AdiantamentoFornecedorDetalhe* detalhe = nullptr;
};

TEST_F(Advances, EachStateListsItsAdvances)
{
    const double pendente = adiantamento("Adiantamento para compra de bobinas.");
    const double notaEntrada = adiantamento("Sal grosso, pedido 4471.");
    const double compensacao = adiantamento("Caixas de papelão, entrega parcial.");
    const double semTitulo = adiantamento("Combustível da frota, a pagar.");
    // This advance has no note to be found by, so its supplier and the missing note identify it.
    const double semRateio =
        conta("SELECT MIN(ID_ADIANTAMENTO_FORNECEDOR) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR "
              "WHERE OBSERVACAO IS NULL AND CODIGO_FORNECEDOR = 114 AND :ID = :ID",
              0);
    // One product checks five keys: a single key of 0 makes it 0.
    ASSERT_GT(pendente * notaEntrada * compensacao * semTitulo * semRateio, 0);

    // opened first with no parameter bound, and so empty, as the base list's showing opens it
    lista->MainTable->Open();
    EXPECT_TRUE(lista->MainTable->IsEmpty());
    const std::set<double> pendentes = busca(true, false, false);
    // Types and display format are checked on the open query, the computed columns included, since
    // the grid and the sums rely on them.
    EXPECT_EQ(campo("DATA_CRIACAO").DataType(), db::ftDateTime);
    EXPECT_EQ(campo("VALOR_RESARCIMENTO").DataType(), db::ftFloat);
    EXPECT_EQ(campo("T_VALOR_RESARCIMENTO").DataType(), db::ftFloat);
    EXPECT_EQ(campo("VALOR_RESARCIMENTO").DisplayFormat(), u",0.00"_s);
    EXPECT_TRUE(pendentes.count(pendente));
    // Paid out but without a cost split, this advance is pending here and incomplete further down:
    // the states overlap and are not a partition.
    EXPECT_TRUE(pendentes.count(semRateio));
    EXPECT_FALSE(pendentes.count(notaEntrada));
    EXPECT_FALSE(pendentes.count(compensacao));
    // without payable it is never pending
    EXPECT_FALSE(pendentes.count(semTitulo));

    const std::set<double> compensados = busca(false, true, false);
    EXPECT_TRUE(compensados.count(notaEntrada));
    EXPECT_TRUE(compensados.count(compensacao));
    EXPECT_FALSE(compensados.count(pendente));

    const std::set<double> incompletos = busca(false, false, true);
    EXPECT_TRUE(incompletos.count(semTitulo));
    EXPECT_TRUE(incompletos.count(semRateio));
    EXPECT_FALSE(incompletos.count(pendente));

    // the trips' advances stay out of the list's own search
    const double daViagem = conta("SELECT MIN(ID_ADIANTAMENTO_FORNECEDOR) FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM "
                                  "WHERE :ID = :ID",
                                  0);
    ASSERT_GT(daViagem, 0);
    EXPECT_FALSE(busca(true, true, true).count(daViagem));

    // the trip detail binds ADIANTAMENTO_VIAGEM 1 and sees the trips' advances, which come in each
    // state too: paid out and split (pending only), compensated, without payable (incomplete only)
    auto daViagens = [&](bool p, bool c, bool i) {
        // busca sets the state parameters and opens the table; the query is then reopened with
        // only ADIANTAMENTO_VIAGEM changed, so the three boxes keep the values given.
        busca(p, c, i);
        db::TQuery& q = *lista->MainTable;
        q.Close();
        q.ParamByName(u"ADIANTAMENTO_VIAGEM"_s).SetAsInteger(1);
        q.Open();
        std::set<double> ids;
        for (q.First(); !q.Eof(); q.Next()) {
            const double id = q.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).AsFloat();
            // With the parameter at 1 the table may hold advances of no trip as well, so a key is
            // kept only if the trips' table has it.
            if (conta("SELECT COUNT(*) FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM WHERE ID_ADIANTAMENTO_FORNECEDOR = "
                      ":ID",
                      id) > 0)
                ids.insert(id);
        }
        return ids;
    };
    const std::set<double> viagemPendentes = daViagens(true, false, false);
    const std::set<double> viagemIncompletos = daViagens(false, false, true);
    // Counts the keys of a that are missing from b. Used in both directions, it shows that some
    // trip advance is pending without being incomplete and that some other is incomplete without
    // being pending.
    auto fora = [](const std::set<double>& a, const std::set<double>& b) {
        return std::count_if(a.begin(), a.end(), [&](double id) { return !b.count(id); });
    };
    EXPECT_GT(fora(viagemPendentes, viagemIncompletos), 0);
    EXPECT_GT(fora(viagemIncompletos, viagemPendentes), 0);
    EXPECT_FALSE(daViagens(false, true, false).empty());
    // The lambda left the table on the trips' parameter and on compensated rows only. This search
    // brings back the list's own rows, among which the advances below are located.
    busca(true, true, true);

    // both instalments of the entry invoice count, and the reimbursement is part of the compensation
    lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, notaEntrada);
    // The current row also decides the delete button: it is enabled on the pending advance and
    // disabled on the compensated one, as the checks after each Locate show.
    EXPECT_DOUBLE_EQ(campo("VALOR_COMPENSADO").AsFloat(), 3000.00);
    lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, pendente);
    EXPECT_DOUBLE_EQ(campo("VALOR_COMPENSADO").AsFloat(), 1200.00);
    EXPECT_DOUBLE_EQ(campo("VALOR_RESARCIMENTO").AsFloat(), 1200.00);
    EXPECT_TRUE(lista->B_Exclui->Enabled());
    lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, compensacao);
    EXPECT_DOUBLE_EQ(campo("VALOR_COMPENSADO").AsFloat(), 2000.00);
    EXPECT_FALSE(lista->B_Exclui->Enabled());
}

TEST_F(Advances, RowsArePaintedByState)
{
    busca(true, true, true);
    struct Caso
    {
        const char* observacao;
        QColor cor;
    };
    // Black stands for an advance that is pending with its payable, blue for a compensated one and
    // red for one without a payable.
    const Caso casos[] = {
        {"Adiantamento para compra de bobinas.", Qt::black},
        {"Sal grosso, pedido 4471.", Qt::blue},
        {"Combustível da frota, a pagar.", Qt::red},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.observacao);
        ASSERT_TRUE(lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, adiantamento(c.observacao)));
        TCellStyle estilo;
        // drawn as the grid draws every row, the current one elsewhere
        const int linha = lista->MainTable->RecNo() - 1;
        lista->MainTable->First();
        lista->DBGrid1DrawColumnCell(*lista->DBGrid1, linha, lista->DBGrid1->Columns(0), 0, estilo);
        EXPECT_EQ(estilo.FontColor, c.cor);
    }
}

TEST_F(Advances, DeletingRemovesLinksAndReimbursingTitlesOrNothing)
{
    // This advance has no payable, so a reimbursement is the only thing linked to it. The 300
    // leaves it uncompensated, and the delete button's handler gets as far as asking.
    const double semTitulo = adiantamento("Combustível da frota, a pagar.");
    // a reimbursement of part of the advance, still open
    ressarcimento(semTitulo, 990001, 300, false);
    busca(true, true, true);

    // with a payable: refused, nothing deleted
    const double pendente = adiantamento("Adiantamento para compra de bobinas.");
    ASSERT_TRUE(lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, pendente));
    Script.Expect(
        mtWarning,
        u"Não é possível excluir este adiantamento pois existe Título a Pagar informado no mesmo!"_s);
    // Enabled by hand so that the refusal checked here comes from the handler and not from a
    // closed button. No confirmation is scripted: the warning has to come before any question.
    lista->B_Exclui->SetEnabled(true);
    // The refusal leaves the click as EAbort, which ends whatever deletion would have followed.
    EXPECT_THROW(lista->B_Exclui->Click(), EAbort);
    Script.Verify();
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
              pendente),
        1);
    EXPECT_EQ(
        conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
            pendente),
        1);

    // the reimbursing receivable held by a collection instruction cannot go: the deletion fails on
    // it and leaves the advance, its link and its titles as they were
    auto contaTudo = [&] {
        // The three counts are the advance, its link and its receivable. Before the attempt each
        // is 1, so three times 1 afterwards means that none was deleted; a deletion that stopped
        // halfway would show a 0.
        return std::array{
            conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = "
                  ":ID",
                  semTitulo),
            conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO WHERE ID_ADIANTAMENTO_FORNECEDOR "
                  "= :ID",
                  semTitulo),
            conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 990001")};
    };
    // A row that refers to receivable 990001 makes the database refuse to delete it, which gives a
    // failure in the middle of the deletion and not before it.
    session->execute("INSERT INTO NIMBO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
                     "SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, DATA) "
                     "VALUES (NIMBO_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL, 990001, 1, TRUNC(SYSDATE))");
    ASSERT_TRUE(lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, semTitulo));
    Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
    QString erro;
    // The error form is modal and would hold the test, so the script copies its text and closes
    // it. The text is compared after the click, when the copy is filled.
    Script.WhenModal(u"F_Erro"_s, [&](TForm& e) {
        erro = static_cast<TF_Erro&>(e).Memo1->Text();
        e.SetModalResult(mrOk);
    });
    Click(lista->B_Exclui);
    Script.Verify();
    EXPECT_TRUE(erro.contains(u"não pode ser excluído"_s)) << erro.toStdString();
    EXPECT_EQ(contaTudo(), (std::array{1.0, 1.0, 1.0}));
    // Unchanged counts are not enough: a transaction left open, or a deletion still pending in the
    // detail's receivables, would be carried into the next save.
    EXPECT_FALSE(database().InTransaction());
    EXPECT_EQ(detalhe->Q_TituloReceber->UpdatesPending(), false);

    // without payable: the advance, its link and the reimbursing receivable go together
    session->execute("DELETE FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 990001");
    // The search is run again so that the second attempt starts from rows freshly read after the
    // failed one.
    lista->B_LocalizaClick(lista->B_Localiza);
    ASSERT_TRUE(lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, semTitulo));
    Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
    lista->B_Exclui->Click();
    Script.Verify();
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
              semTitulo),
        0);
    EXPECT_EQ(
        conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
            semTitulo),
        0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 990001 "
                    "AND :ID = :ID",
                    0),
              0);
}

TEST_F(Advances, ACompensatedAdvanceIsNotDeleted)
{
    // paid back whole by its supplier, without a payable
    const double reembolsado = adiantamento("Combustível da frota, a pagar.");
    // Received whole, the 1200 covers the advance, which is compensated although it has no
    // payable.
    ressarcimento(reembolsado, 990002, 1200, true);
    // of value 0, nothing to compensate: compensated all the same, and incomplete without payable
    session->execute(
        "INSERT INTO NIMBO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, CODIGO_EMPRESA, "
        "CODIGO_FORNECEDOR, DATA_CRIACAO, USUARIO_CRIACAO, VALOR_ADIANTAMENTO, OBSERVACAO) "
        "VALUES (NIMBO_FIN.SQ_ADIANTAMENTO_FORNECEDOR.NEXTVAL, 1, 113, TRUNC(SYSDATE), 'NIMBO', 0, "
        "'Adiantamento ainda sem valor.')");
    const double semValor = adiantamento("Adiantamento ainda sem valor.");
    // An advance of value 0 has nothing left to compensate, so it meets two states at once:
    // compensated, checked in the loop, and incomplete, checked here.
    EXPECT_TRUE(busca(false, false, true).count(semValor));
    for (const double id : {reembolsado, semValor}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(busca(true, false, false).count(id));
        // This search has to be the last one before the Locate, since it leaves in the table the
        // compensated rows among which the advance is found.
        EXPECT_TRUE(busca(false, true, false).count(id));
        ASSERT_TRUE(lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, id));
        EXPECT_FALSE(lista->B_Exclui->Enabled());
        // red without a payable, whatever it compensates
        TCellStyle estilo;
        lista->DBGrid1DrawColumnCell(*lista->DBGrid1, lista->MainTable->RecNo() - 1,
                                     lista->DBGrid1->Columns(0), 0, estilo);
        EXPECT_EQ(estilo.FontColor, QColor(Qt::red));
        Script.Expect(mtWarning, u"Não é possível excluir um adiantamento já compensado!"_s);
        // The button is disabled, so a click on it would do nothing. Calling the handler directly
        // shows that it refuses on its own as well.
        lista->B_ExcluiClick(lista->B_Exclui);
        Script.Verify();
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE "
                        "ID_ADIANTAMENTO_FORNECEDOR = :ID",
                        id),
                  1);
    }
    // The refusal must also leave alone what hangs on the advance: the link and the receivable of
    // the reimbursement are both still there.
    EXPECT_EQ(
        conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
            reembolsado),
        1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 990002"),
              1);
}

TEST_F(Advances, TheTripDetailDrivesTheHiddenList)
{
    // an advance of a trip, which the list's own search never shows
    const double id = conta("SELECT MIN(ID_ADIANTAMENTO_FORNECEDOR) FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM "
                            "WHERE :ID = :ID",
                            0);
    // The stored date is kept as a number before the dialog opens, to be compared with the one
    // after the save.
    const double criacao = conta(
        "SELECT DATA_CRIACAO FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
        id);
    abreComoViagem(id);
    EXPECT_FALSE(lista->isVisible());
    ASSERT_EQ(lista->MainTable->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(campo("ID_ADIANTAMENTO_FORNECEDOR").AsFloat(), id);
    // The dialog is opened for this one advance, so both its button and its menu entry for a new
    // one are closed beforehand.
    detalhe->B_Novo->SetEnabled(false);
    detalhe->Novo1->SetEnabled(false);
    // The script is registered before AlteraRegistro, which shows the dialog modally and returns
    // only once it is closed. The check of the state shows that the row is already being edited
    // when the dialog appears.
    Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
        EXPECT_EQ(lista->MainTable->State(), db::dsEdit);
        // its payable is there, settled: it cannot be changed nor deleted
        EXPECT_EQ(detalhe->Q_TituloPagar->RecordCount(), 1);
        EXPECT_FALSE(detalhe->b_add_TituloPagar->Enabled());
        // Only the note is changed. The save must therefore write the note and leave the creation
        // date alone, although the row shows another date in that column.
        campo("OBSERVACAO").SetAsString(u"Adiantamento conferido na volta."_s);
        detalhe->B_Grava->Click();
    });
    detalhe->AlteraRegistro(*lista->MainTable);
    Script.Verify();
    // The key was set to 0 by abreComoViagem, so finding it here shows that the save handed it
    // back to the list, where the holder of the hidden list can read it.
    EXPECT_DOUBLE_EQ(lista->id_adiantamento_fornecedor, id);
    dbserver::Binds b{{"ID", dbserver::Value(id)}};
    auto c = session->query("SELECT OBSERVACAO, DATA_CRIACAO FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR "
                            "WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
                            b);
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->value(0).text(), "Adiantamento conferido na volta.");
    // the list showed the settlement date; the stored creation date stays
    EXPECT_DOUBLE_EQ(c->value(1).toDouble(), criacao);
}

TEST_F(Advances, ANewAdvanceIsSavedWithItsPayable)
{
    // Key 0 opens the list empty; the new row is the only one it will hold.
    abreComoViagem(0);
    double id = 0;
    double titulo = 0;
    Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
        EXPECT_EQ(lista->MainTable->State(), db::dsInsert);
        // The key is there as soon as the row is inserted, before anything is saved, so it can be
        // kept for the checks after the dialog.
        id = campo("ID_ADIANTAMENTO_FORNECEDOR").AsFloat();
        preencheNovo(1850.40, "Bobinas de filme, pedido 5120.");
        EXPECT_EQ(campo("DESCRICAO_FORNECEDOR").AsString(), u"EMBALAGENS CENTRO-OESTE LTDA"_s);
        // This click opens the payable's own dialog, whose script is registered below, and returns
        // when that dialog has closed. That is why the payable can be counted on the next line and
        // why the button is closed after it: an advance takes one payable.
        detalhe->b_add_TituloPagar->Click();
        EXPECT_EQ(detalhe->Q_TituloPagar->RecordCount(), 1);
        EXPECT_FALSE(detalhe->b_add_TituloPagar->Enabled());
        detalhe->B_Grava->Click();
    });
    // Registered after the advance's script but run inside it, while that dialog waits in its
    // click. The payable comes already filled from the advance: origin A, the value 1850.40,
    // species 1 and a number equal to its own key.
    Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm&) {
        db::TQuery& q = *F_Titulo_Pagar->Q_TituloPagar;
        EXPECT_EQ(q.FieldByName(u"ORIGEM"_s).AsString(), u"A"_s);
        EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR"_s).AsFloat(), 1850.40);
        EXPECT_EQ(q.FieldByName(u"SEQUENCIAL_ESPECIE_TITULO"_s).AsInteger(), 1);
        titulo = q.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
        EXPECT_EQ(q.FieldByName(u"NUMERO_TITULO"_s).AsString(), QString::number(qint64(titulo)));
        // The supplier is that of the advance, so it cannot be chosen again here.
        EXPECT_FALSE(F_Titulo_Pagar_Detalhe->b_Fornecedor->Enabled());
        F_Titulo_Pagar_Detalhe->B_Grava->Click();
    });
    detalhe->NovoRegistro(*lista->MainTable);
    Script.Verify();
    ASSERT_GT(id, 0);
    ASSERT_GT(titulo, 0);
    EXPECT_DOUBLE_EQ(lista->id_adiantamento_fornecedor, id);
    // The link is stored on both sides, the payable's key in the advance and the advance's key in
    // the payable, and the two queries check one side each.
    EXPECT_DOUBLE_EQ(conta("SELECT SEQUENCIAL_TITULO_PAGAR FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR "
                           "WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
                           id),
                     titulo);
    EXPECT_DOUBLE_EQ(conta("SELECT ID_ADIANTAMENTO_FORNECEDOR FROM NIMBO_FIN.TITULO_PAGAR "
                           "WHERE SEQUENCIAL_TITULO_PAGAR = :ID",
                           titulo),
                     id);
    // read back through a list of its own as the payable goes on: paid out without cost split,
    // pending and incomplete at once; split over a commitment, pending; settled by the instalments
    // of the supplier's invoice, compensated
    novaLista();
    // The steps add up: each statement acts on the payable as the previous ones left it, so the
    // order of the array is part of the test. The three flags tell in which searches the advance
    // must be found after the step.
    struct Estado
    {
        const char* sql; // what happens to the payable next
        bool pendente, compensado, incompleto;
    };
    // Followed for the value 1850.40: with only the payable, the advance is pending and
    // incomplete; a cost row of 1850.40 completes it and leaves it pending; an invoice instalment
    // with 1850.40 paid compensates it and it is no longer pending.
    const Estado estados[] = {
        {nullptr, true, false, true},
        {"INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
         "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR, ORIGEM) "
         "VALUES (NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :ID, 31101, 10, 1850.40, 'A')",
         true, false, false},
        {"INSERT INTO NIMBO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, NUMERO_PARCELA, DATA_VENCIMENTO, "
         "VALOR, VALOR_PAGO, SEQUENCIAL_TITULO_PAGAR) "
         "VALUES (NIMBO_MAT.SQ_VENCIMENTOS_NOTA.NEXTVAL, 1, TRUNC(SYSDATE), 1850.40, 1850.40, :ID)",
         false, true, false},
    };
    for (const Estado& e : estados) {
        // The first step has no statement, and building the trace from a null pointer would fail,
        // so it gets a name of its own.
        SCOPED_TRACE(e.sql ? e.sql : "paid out");
        if (e.sql) {
            dbserver::Binds b{{"ID", dbserver::Value(titulo)}};
            session->execute(e.sql, b);
        }
        // count gives 0 or 1 on a set, so it can be compared with the flag directly.
        EXPECT_EQ(busca(true, false, false).count(id), e.pendente);
        EXPECT_EQ(busca(false, true, false).count(id), e.compensado);
        EXPECT_EQ(busca(false, false, true).count(id), e.incompleto);
    }
}

// The supplier is chosen through its search, which lists each active supplier with its CNPJ; the
// payable entered for an advance of company 3 shows, before it is saved, that company's name, the
// code and description of species 1 and its net value.
TEST_F(Advances, TheSupplierSearchAndTheNewPayableShowTheAdvancesOwnData)
{
    abreComoViagem(0);
    // The expected texts are read from the database and not written out, so the test holds
    // whatever the demo calls this company and species.
    const QString empresa3 = QString::fromStdString(
        session->scalar("SELECT RAZAO_SOCIAL FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3").text());
    const QString codigoEspecie = QString::fromStdString(
        session
            ->scalar(
                "SELECT CODIGO_ESPECIE FROM NIMBO_FIN.ESPECIE_TITULO WHERE SEQUENCIAL_ESPECIE_TITULO = 1")
            .text());
    const QString descricaoEspecie = QString::fromStdString(
        session->scalar("SELECT DESCRICAO FROM NIMBO_FIN.ESPECIE_TITULO WHERE SEQUENCIAL_ESPECIE_TITULO = 1")
            .text());
    ASSERT_FALSE(empresa3.isEmpty());
    // An ASSERT inside a lambda ends only that lambda. The flags, set near the end of each script,
    // tell the test that the search and the payable's dialog were gone through.
    bool pesquisou = false, abriuTitulo = false;
    Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
        campo("CODIGO_EMPRESA").SetAsInteger(3);
        // As with the supplier, the name beside the code is fetched on leaving the box, and a
        // value set from code needs that call made by hand.
        detalhe->DBEdit30Exit(detalhe->DBEdit30);
        EXPECT_EQ(campo("DESCRICAO_EMPRESA").AsString(), empresa3);
        Click(detalhe->b_fornecedor);
        EXPECT_EQ(campo("CODIGO_FORNECEDOR").AsInteger(), 113);
        EXPECT_EQ(campo("DESCRICAO_FORNECEDOR").AsString(), u"EMBALAGENS CENTRO-OESTE LTDA"_s);
        campo("VALOR_ADIANTAMENTO").SetAsFloat(1850.40);
        campo("OBSERVACAO").SetAsString(u"Bobinas de filme, empresa 3."_s);
        detalhe->b_add_TituloPagar->Click();
        detalhe->B_Grava->Click();
    });
    Script.WhenModal(u"F_PesquisaGlobal5"_s, [&](TForm&) {
        db::TQuery& q = *F_PesquisaGlobal5->Query;
        EXPECT_EQ(q.RecordCount(),
                  session
                      ->scalar("SELECT COUNT(*) FROM NIMBO_MAT.FORNECEDOR F, NIMBO_VEN.V_ENTIDADE V "
                               "WHERE V.ID_ENTIDADE = F.ID_ENTIDADE AND F.SITUACAO = 'A'")
                      .integer());
        // The search returns the row it stands on, so the row of supplier 113 has to be current
        // before OK is clicked.
        ASSERT_TRUE(q.Locate(u"Código"_s, QVariant(113), 0));
        EXPECT_EQ(q.FieldByName(u"CGC"_s).AsString(), u"77452931000108"_s);
        pesquisou = true;
        Click(F_PesquisaGlobal5->B_OK);
    });
    Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm&) {
        db::TQuery& q = *F_Titulo_Pagar->Q_TituloPagar;
        EXPECT_EQ(q.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger(), 3);
        // The company's name is checked in the query and again in the label that shows it, since
        // the label may be bound to another field than the one filled.
        EXPECT_EQ(q.FieldByName(u"RAZAO_SOCIAL_EMPRESA"_s).AsString(), empresa3);
        EXPECT_EQ(F_Titulo_Pagar_Detalhe->DBText20->text(), empresa3);
        EXPECT_EQ(q.FieldByName(u"SEQUENCIAL_ESPECIE_TITULO"_s).AsInteger(), 1);
        EXPECT_EQ(q.FieldByName(u"CODIGO_ESPECIE"_s).AsString(), codigoEspecie);
        EXPECT_EQ(q.FieldByName(u"DESCRICAO_ESPECIE_TITULO"_s).AsString(), descricaoEspecie);
        EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR_LIQUIDO"_s).AsFloat(), 1850.40);
        // The label shows the same value in the Brazilian manner, a point for the thousands and a
        // comma for the decimals.
        EXPECT_EQ(F_Titulo_Pagar_Detalhe->DBText_Liquido->text(), u"1.850,40"_s);
        abriuTitulo = true;
        F_Titulo_Pagar_Detalhe->B_Grava->Click();
    });
    detalhe->NovoRegistro(*lista->MainTable);
    Script.Verify();
    EXPECT_TRUE(pesquisou);
    EXPECT_TRUE(abriuTitulo);
}

// The list's supplier search offers "< Todos >" before each active supplier, and the detail's
// company search each company the user may work for; a choice writes its name beside the code.
TEST_F(Advances, TheListsSupplierAndTheDetailsCompanySearchesWriteTheirChoice)
{
    // Starts at -1, which no count can equal, so a search that did not open cannot pass the
    // comparison below.
    int fornecedores = -1;
    Script.WhenModal(u"F_PesquisaGlobal2"_s, [&](TForm&) {
        db::TQuery& q = *F_PesquisaGlobal2->Query;
        fornecedores = q.RecordCount();
        q.First();
        // The row for all suppliers has code 0 and must come first; it is also the 1 added to the
        // count of active suppliers below.
        EXPECT_EQ(q.FieldByName(u"Código"_s).AsInteger(), 0);
        EXPECT_EQ(q.FieldByName(u"Razão Social"_s).AsString(), u"< Todos >"_s);
        ASSERT_TRUE(q.Locate(u"Código"_s, QVariant(113), 0));
        Click(F_PesquisaGlobal2->B_OK);
    });
    Click(lista->b_Fornecedor);
    Script.Verify();
    EXPECT_EQ(fornecedores,
              1 + session
                      ->scalar("SELECT COUNT(*) FROM NIMBO_MAT.FORNECEDOR F, NIMBO_VEN.V_ENTIDADE E "
                               "WHERE F.SITUACAO = 'A' AND E.ID_ENTIDADE = F.ID_ENTIDADE")
                      .integer());
    EXPECT_EQ(lista->E_Fornecedor->Value(), 113);
    EXPECT_EQ(lista->lbFornecedor->Caption(), u"EMBALAGENS CENTRO-OESTE LTDA"_s);

    abreComoViagem(0);
    const QString empresa3 = QString::fromStdString(
        session->scalar("SELECT RAZAO_SOCIAL FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3").text());
    int empresas = -1;
    // This dialog opens the company search from its own script, so the search's script, registered
    // after it, runs inside it. Both must be registered before NovoRegistro.
    Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm& f) {
        Click(detalhe->b_empresa);
        EXPECT_EQ(campo("CODIGO_EMPRESA").AsInteger(), 3);
        EXPECT_EQ(campo("DESCRICAO_EMPRESA").AsString(), empresa3);
        // The insert is dropped before the dialog closes, so the unfinished advance is not saved
        // and no question about it is left to answer.
        lista->MainTable->Cancel();
        f.Close();
    });
    Script.WhenModal(u"F_PesquisaGlobal5"_s, [&](TForm&) {
        db::TQuery& q = *F_PesquisaGlobal5->Query;
        empresas = q.RecordCount();
        ASSERT_TRUE(q.Locate(u"Código"_s, QVariant(3), 0));
        Click(F_PesquisaGlobal5->B_OK);
    });
    detalhe->NovoRegistro(*lista->MainTable);
    Script.Verify();
    EXPECT_EQ(empresas, session
                            ->scalar("SELECT COUNT(*) FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA IN "
                                     "(SELECT CODIGO_EMPRESA FROM NIMBO.EMPRESAS_PERMITIDAS)")
                            .integer());
    // Two equal counts of 0 would also pass the comparison above.
    EXPECT_GT(empresas, 0);
}

// The detail's Exclui takes the advance's payable away and leaves the advance without one; and an
// advance whose payable is linked by the advance's key alone (the payable carries no advance)
// takes that payable with it when it is deleted.
TEST_F(Advances, ThePayableOfAnAdvanceGoesByItsButtonOrWithTheAdvance)
{
    const double id = adiantamento("Convênio de abastecimento.");
    // The payable's key is read from the payable's side, by the advance it names, and is kept
    // because the payable is gone when it is looked for again.
    const double titulo = conta(
        "SELECT SEQUENCIAL_TITULO_PAGAR FROM NIMBO_FIN.TITULO_PAGAR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
        id);
    ASSERT_GT(titulo, 0);
    abreComoViagem(id);
    Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
        ASSERT_EQ(detalhe->Q_TituloPagar->RecordCount(), 1);
        ASSERT_TRUE(detalhe->b_del_TituloPagar->Enabled());
        detalhe->b_del_TituloPagar->Click();
        // The button empties the detail's query and clears the key in the advance at once. The
        // database is looked at only after B_Grava, when both changes must have arrived together.
        EXPECT_TRUE(detalhe->Q_TituloPagar->IsEmpty());
        EXPECT_TRUE(campo("SEQUENCIAL_TITULO_PAGAR").IsNull());
        detalhe->B_Grava->Click();
    });
    detalhe->AlteraRegistro(*lista->MainTable);
    Script.Verify();
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :ID", titulo), 0);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID "
              "AND SEQUENCIAL_TITULO_PAGAR IS NULL",
              id),
        1);

    // another advance, its payable pointed at by the advance only
    const double outro = adiantamento("Adiantamento para compra de bobinas.");
    const double seu = conta(
        "SELECT SEQUENCIAL_TITULO_PAGAR FROM NIMBO_FIN.TITULO_PAGAR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
        outro);
    ASSERT_GT(seu, 0);
    dbserver::Binds b{{"ID", dbserver::Value(outro)}, {"T", dbserver::Value(seu)}};
    // Turns a link on both sides into one held by the advance alone. The condition :ID = :ID is
    // there so that the same two binds serve both statements.
    session->execute("UPDATE NIMBO_FIN.TITULO_PAGAR SET ID_ADIANTAMENTO_FORNECEDOR = NULL "
                     "WHERE SEQUENCIAL_TITULO_PAGAR = :T AND :ID = :ID",
                     b);
    session->execute("UPDATE NIMBO_FIN.ADIANTAMENTO_FORNECEDOR SET SEQUENCIAL_TITULO_PAGAR = :T "
                     "WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
                     b);
    // The list still carries the WHERE line for the first advance, which would hide this one from
    // the search.
    novaLista();
    busca(true, true, true);
    ASSERT_TRUE(lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, outro));
    Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
    Click(lista->B_Exclui);
    Script.Verify();
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
              outro),
        0);
    // The payable no longer names its advance, so the deletion can only have found it by the key
    // kept in the advance.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :ID", seu),
              0);
}

// Where a child process dies while it enters a new advance with its payable.
enum class Morte
{
    GravandoAdiantamento, // inside the advance's own save, before the payable dialog opens
    GravandoTitulo,       // inside the payable's save
    LigandoTitulo,        // inside the save that writes the payable's key into the advance
};

// A workstation's process killed while it saves: each save is one transaction, so what it had
// written goes and what the saves before it committed stays whole. The advance is saved before its
// payable is entered (abandoning the payable keeps it, incomplete), and a payable whose key did not
// reach its advance is linked by the advance's next save.
TEST_F(Advances, ASaveKilledMidwayLeavesNothingHalfWritten)
{
    // The last two members are also numbers: added to the counts taken before the child ran, true
    // stands for one row more and false for none.
    struct Caso
    {
        Morte onde;
        const char* observacao;
        bool adiantamento; // the advance stays
        bool titulo;       // its payable stays
    };
    const Caso casos[] = {
        {Morte::GravandoAdiantamento, "Interrompido ao gravar o adiantamento.", false, false},
        {Morte::GravandoTitulo, "Interrompido ao gravar o título.", true, false},
        {Morte::LigandoTitulo, "Interrompido ao ligar o título.", true, true},
    };
    // The variable does two things: its presence makes this test body act as the child, and its
    // value is the index of the case in the array above.
    const char* const variavel = "FV_ADIANTAMENTO_INTERROMPIDO";
    // The child: this test again in a process of its own (a forked one could not paint), told the
    // case, on the parent's database (FV_TEST_DATABASE); it enters the trip detail's new advance and
    // dies, leaving no database of its own behind.
    if (const char* pedido = std::getenv(variavel)) {
        ::alarm(60); // a child that hangs ends by the alarm, which the parent tells from the kill
        const Caso& c = casos[QString::fromUtf8(pedido).toInt()];
        try {
            abreComoViagem(0);
            // SIGKILL cannot be caught and runs no destructor, so nothing in the process gets the
            // chance to roll back or tidy up. What remains is what the database had committed.
            auto morre = [] { ::kill(::getpid(), SIGKILL); };
            int gravacoes = 0;
            detalhe->OnCommit = [&](bool) {
                // The detail saves twice on this path: first the advance, before the payable's
                // dialog opens, then the payable's key into the advance. Counting the saves tells
                // the first case (1) from the last (2).
                ++gravacoes;
                if ((c.onde == Morte::GravandoAdiantamento && gravacoes == 1) ||
                    (c.onde == Morte::LigandoTitulo && gravacoes == 2))
                    morre();
            };
            Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
                preencheNovo(1850.40, c.observacao);
                detalhe->b_add_TituloPagar->Click();
            });
            Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm&) {
                // The payable is saved by its own form, so the middle case hangs its kill there.
                // At that moment the first save of the advance is committed, which is why the
                // advance stays and the payable does not.
                if (c.onde == Morte::GravandoTitulo)
                    F_Titulo_Pagar_Detalhe->OnCommit = [&](bool) { morre(); };
                F_Titulo_Pagar_Detalhe->B_Grava->Click();
            });
            detalhe->NovoRegistro(*lista->MainTable);
        } catch (...) {
        }
        ::_exit(3);
    }
    for (std::size_t caso = 0; caso < std::size(casos); ++caso) {
        const Caso& c = casos[caso];
        SCOPED_TRACE(c.observacao);
        const double titulos = conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR");
        const double adiantamentos = conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR");
        // The parent lets go of its session while the child works on the same database, and opens
        // it again once the child has ended. The counts above are taken before that, as the base
        // for the comparison.
        CloseSession();
        // These strings must live until the spawn: the arrays hold only pointers to their
        // characters.
        const std::string pedido = std::string(variavel) + "=" + std::to_string(caso);
        const std::string base = "FV_TEST_DATABASE=" + databaseWhere();
        std::vector<char*> ambiente;
        // The child gets the parent's environment with the case and the database added, as it
        // needs the other settings too. The list must end with a null pointer.
        for (char** e = environ; *e; ++e)
            ambiente.push_back(*e);
        ambiente.push_back(const_cast<char*>(pedido.c_str()));
        ambiente.push_back(const_cast<char*>(base.c_str()));
        ambiente.push_back(nullptr);
        // Limits the child to this one test. With the variable set, it takes the branch above and
        // does not spawn children of its own.
        const std::string filtro = "--gtest_filter=Advances.ASaveKilledMidwayLeavesNothingHalfWritten";
        char* argumentos[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(filtro.c_str()),
                              nullptr};
        posix_spawn_file_actions_t saidas;
        posix_spawn_file_actions_init(&saidas);
        // The child's test output is dropped so that it does not mix with the parent's; its error
        // output is still seen.
        posix_spawn_file_actions_addopen(&saidas, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t filho = 0;
        const int erro = posix_spawn(&filho, "/proc/self/exe", &saidas, nullptr, argumentos, ambiente.data());
        posix_spawn_file_actions_destroy(&saidas);
        ASSERT_EQ(erro, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(filho, &status, 0), filho);
        OpenSession();
        // Only the planned kill counts. A child that got past its case exits with 3 and one that
        // hung ends by SIGALRM; either fails here, since the counts would then prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        const double id = adiantamento(c.observacao);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR"),
                  adiantamentos + c.adiantamento);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR"), titulos + c.titulo);
        // In the first case the advance went with its transaction, so there is no key to go on
        // with.
        if (!c.adiantamento) continue;
        EXPECT_EQ(
            conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID", id),
            c.titulo);
        // Both remaining cases leave the advance without the payable's key: in one there is no
        // payable, in the other the save that writes the key was cut off.
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR "
                        "WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID AND SEQUENCIAL_TITULO_PAGAR IS NULL",
                        id),
                  1);
        // without its payable's key the advance is listed incomplete; opened and saved, it takes the
        // key of the payable that points at it
        novaLista();
        EXPECT_TRUE(busca(false, false, true).count(id));
        // The search is done with that list; the trip's way of opening starts on a fresh one.
        novaLista();
        abreComoViagem(id);
        Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
            // The detail finds the payable by the advance it names, so in the last case it shows
            // one row although the advance's own key is null. In the middle case there is none to
            // show.
            EXPECT_EQ(detalhe->Q_TituloPagar->RecordCount(), c.titulo ? 1 : 0);
            detalhe->B_Grava->Click();
        });
        detalhe->AlteraRegistro(*lista->MainTable);
        Script.Verify();
        // The join needs both sides of the link. After the save it finds one row in the last case,
        // now repaired, and none in the middle one, where saving must not invent a payable.
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR A, NIMBO_FIN.TITULO_PAGAR T "
                        "WHERE A.ID_ADIANTAMENTO_FORNECEDOR = :ID AND T.SEQUENCIAL_TITULO_PAGAR = "
                        "A.SEQUENCIAL_TITULO_PAGAR AND T.ID_ADIANTAMENTO_FORNECEDOR = :ID",
                        id),
                  c.titulo);
    }
}

TEST_F(Advances, TheCompensatedValueMayNotExceedTheAdvance)
{
    const double id = adiantamento("Adiantamento para compra de bobinas.");
    // the advance lowered below what the supplier has paid back
    abreComoViagem(id);
    Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
        EXPECT_TRUE(detalhe->B_Grava->Enabled());
        // The supplier has paid back 1200, so an advance of 1000 would be compensated beyond its
        // value and is refused; 5000 leaves room and is saved. The second save also shows that the
        // refusal leaves the row open to correction.
        campo("VALOR_ADIANTAMENTO").SetAsFloat(1000);
        Script.Expect(mtWarning, u"O Valor Compensado não pode ser maior que o Valor do Adiantamento!"_s);
        detalhe->B_Grava->Click(); // refused: the abort ends the click
        EXPECT_TRUE(detalhe->isVisible());
        campo("VALOR_ADIANTAMENTO").SetAsFloat(5000);
        detalhe->B_Grava->Click();
    });
    detalhe->AlteraRegistro(*lista->MainTable);
    Script.Verify();
    EXPECT_DOUBLE_EQ(conta("SELECT VALOR_ADIANTAMENTO FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR "
                           "WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
                           id),
                     5000);
}

TEST_F(Advances, TheListsLabelsLettersTakeTheKeyboardToTheirBoxes)
{
    // The form must be shown and active before keys are pressed, or the shortcuts would not reach
    // it.
    vcl::testing::ShowAndActivate(lista);
    struct Letra
    {
        Qt::Key tecla;
        QWidget* caixa;
    };
    for (const Letra& l : {Letra{Qt::Key_F, lista->E_Fornecedor}, Letra{Qt::Key_M, lista->Combo_Empresa}}) {
        vcl::testing::Press(l.tecla, Qt::AltModifier);
        QWidget* k = vcl::testing::KeyboardTarget();
        // The keyboard may land on an inner part of a composite box, such as its editor, so a
        // descendant of the box counts as the box.
        EXPECT_TRUE(k && (k == l.caixa || l.caixa->isAncestorOf(k)))
            << "Alt+" << char(l.tecla) << " took the keyboard to "
            << (k ? k->objectName().toStdString() : "");
    }
    lista->Close();
}

TEST_F(Advances, TheDetailIsWalkedByTheKeyboardAlone)
{
    using vcl::testing::KeyboardTarget;
    using vcl::testing::Press;
    abreComoViagem(adiantamento("Adiantamento para compra de bobinas."));
    Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm& f) {
        f.activateWindow();
        // The script runs as soon as the dialog is modal, which may be before the window system
        // has made it active. Keys pressed before that would not reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        auto tem = [](QWidget* caixa) {
            QWidget* k = KeyboardTarget();
            return k && (k == caixa || caixa->isAncestorOf(k));
        };
        // each header label's letter takes the keyboard to its box; the amount of an advance that
        // has its payable is closed, and its letter leaves the keyboard where it is
        EXPECT_FALSE(detalhe->DBEdit2->isEnabled());
        struct Letra
        {
            Qt::Key tecla;
            QWidget* caixa;
        };
        // The order matters for V: F has just put the keyboard on DBEdit1, and V, whose box is
        // closed, must leave it there. After D, O or E the expected box would be another one.
        for (const Letra& l : {Letra{Qt::Key_F, detalhe->DBEdit1}, Letra{Qt::Key_V, detalhe->DBEdit1},
                               Letra{Qt::Key_D, detalhe->AdrockDBDateTimeEdit2},
                               Letra{Qt::Key_O, detalhe->DBMemo1}, Letra{Qt::Key_E, detalhe->DBEdit30}}) {
            Press(l.tecla, Qt::AltModifier);
            EXPECT_TRUE(tem(l.caixa))
                << "Alt+" << char(l.tecla) << " took the keyboard to "
                << (KeyboardTarget() ? KeyboardTarget()->objectName().toStdString() : "");
        }

        // the title buttons have letters of their own, which no other control on the form claims
        struct Botao
        {
            TSpeedButton* botao;
            QString texto;
        };
        for (const Botao& b : {Botao{detalhe->b_add_TituloPagar, u"&Adiciona"_s},
                               Botao{detalhe->b_mod_TituloPagar, u"&Modifica"_s},
                               Botao{detalhe->b_del_TituloPagar, u"E&xclui"_s},
                               Botao{detalhe->b_add_TituloReceber, u"Adi&ciona"_s},
                               Botao{detalhe->b_mod_tituloreceber, u"Mod&ifica"_s},
                               Botao{detalhe->b_del_tituloReceber, u"Excl&ui"_s}})
            EXPECT_EQ(b.botao->Caption(), b.texto) << b.botao->objectName().toStdString();
        // Gathers, for each letter, the names of the visible controls that claim it. A label
        // counts only when it has a buddy, since without one its letter leads nowhere. Letters are
        // put in lower case, so that A and a are one shortcut.
        QMap<QChar, QStringList> letras;
        for (QWidget* w : f.findChildren<QWidget*>()) {
            QString texto;
            if (auto* b = qobject_cast<QAbstractButton*>(w)) texto = b->text();
            if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) texto = l->text();
            // Text with no ampersand gives -1 and is passed over, as is one whose ampersand is the
            // last character. In "E&xclui" the position is 1 and the letter taken is the x after
            // it.
            const qsizetype i = texto.indexOf(u'&');
            if (w->isVisibleTo(&f) && i >= 0 && i + 1 < texto.size())
                letras[texto.at(i + 1).toLower()] << w->objectName();
        }
        // the two receipt buttons share their caption "&Recibo", and Alt+R moves between them
        EXPECT_EQ(letras.take(u'r'), (QStringList{u"b_ReciboPagar"_s, u"b_ReciboReceber"_s}));
        for (auto i = letras.cbegin(); i != letras.cend(); ++i)
            EXPECT_EQ(i.value().size(), 1)
                << "Alt+" << QString(i.key()).toStdString() << ": " << i.value().join(u", "_s).toStdString();

        // Tab leaves each grid, which is only read, for its buttons, and the first group's buttons
        // for the second grid (every button enabled, as the titles' state may leave them)
        const QList<TSpeedButton*> botoes = {detalhe->b_add_TituloPagar,   detalhe->b_mod_TituloPagar,
                                             detalhe->b_del_TituloPagar,   detalhe->b_ReciboPagar,
                                             detalhe->b_add_TituloReceber, detalhe->b_mod_tituloreceber,
                                             detalhe->b_del_tituloReceber, detalhe->b_ReciboReceber};
        // Tab skips a disabled button, so with the buttons as this advance leaves them the path
        // would not match the full list.
        for (TSpeedButton* b : botoes)
            b->SetEnabled(true);
        const QStringList esperado = {u"DBGrid1"_s,
                                      u"b_add_TituloPagar"_s,
                                      u"b_mod_TituloPagar"_s,
                                      u"b_del_TituloPagar"_s,
                                      u"b_ReciboPagar"_s,
                                      u"DBGrid2"_s,
                                      u"b_add_TituloReceber"_s,
                                      u"b_mod_tituloreceber"_s,
                                      u"b_del_tituloReceber"_s,
                                      u"b_ReciboReceber"_s,
                                      u"DBEdit30"_s};
        detalhe->DBGrid1->SetFocus();
        QStringList percorrido;
        // The name is noted before Tab is pressed, so the first entry is the grid that was given
        // the keyboard. The eleven entries are two grids, eight buttons and DBEdit30, which shows
        // that Tab leaves the last button for the header.
        for (qsizetype i = 0; i < esperado.size(); ++i) {
            percorrido << (KeyboardTarget() ? KeyboardTarget()->objectName() : QString());
            Press(Qt::Key_Tab);
        }
        EXPECT_EQ(percorrido, esperado);
        detalhe->B_Sair->Click();
    });
    detalhe->AlteraRegistro(*lista->MainTable);
    Script.Verify();
}
} // namespace

namespace {

TEST_F(Advances, AReimbursementIsEnteredThroughTheReceivableServiceAndUnlinkedAlone)
{
    const double id = adiantamento("Adiantamento para compra de bobinas.");
    abreComoViagem(id);
    double chave = 0;
    Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
        ASSERT_TRUE(detalhe->b_add_TituloReceber->Enabled());
        // Registered inside the first script but before the click that opens the receivable's
        // dialog, which blocks until that dialog is closed.
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe"_s, [&](TForm&) {
            db::TDataSet& r = *F_Titulo_Receber_Novo->Q_Titulo_Receber;
            chave = r.FieldByName(u"CHAVE"_s).AsFloat();
            // The client is the one that corresponds to the advance's supplier and is filled in
            // from it, which is why its search button is closed.
            EXPECT_EQ(r.FieldByName(u"CODIGO_CLIENTE"_s).AsInteger(), 131);
            EXPECT_EQ(r.FieldByName(u"ORIGEM"_s).AsString(), u"D"_s);
            EXPECT_FALSE(F_Titulo_Receber_Novo_Detalhe->b_cliente->Enabled());
            r.FieldByName(u"NUMERO_TITULO"_s).SetAsString(u"RS-0002"_s);
            r.FieldByName(u"CODIGO_EMPENHO"_s).SetAsInteger(41201);
            r.FieldByName(u"DATA_VENCIMENTO"_s).SetAsDateTime(QDateTime(QDate(2027, 1, 14), QTime()));
            // with the 1.200,00 reimbursed already, 4.000,00 more would pass the advance's 5.000,00
            r.FieldByName(u"VALOR"_s).SetAsFloat(4000);
            Script.Expect(mtCustom, u"A somatória dos ressarcimentos: 5200,00 com valor compensado :0,00, "
                                    u"ultrapassa o valor do adiantamento:5000,00. Por Favor, verifique!"_s);
            Click(F_Titulo_Receber_Novo_Detalhe->B_Grava);
            // After the refusal the row is still being inserted, so the value can be corrected in
            // the same dialog. With 800, the reimbursements come to 1200 + 800 = 2000, within the
            // 5000, and the save goes through.
            EXPECT_EQ(r.State(), db::dsInsert);
            r.FieldByName(u"VALOR"_s).SetAsFloat(800);
            F_Titulo_Receber_Novo_Detalhe->B_Grava->Click();
        });
        detalhe->b_add_TituloReceber->Click();
        EXPECT_EQ(detalhe->Q_TituloReceber->RecordCount(), 2);
        // the link goes, the receivable title stays
        ASSERT_TRUE(detalhe->Q_TituloReceber->Locate(u"SEQUENCIAL_TITULO_RECEBER"_s, chave));
        detalhe->b_del_tituloReceber->Click();
        EXPECT_EQ(detalhe->Q_TituloReceber->RecordCount(), 1);
        // The dialog is left without B_Grava, yet the checks below find the link gone from the
        // database: entering and unlinking a reimbursement do not wait for the advance's save.
        detalhe->B_Sair->Click();
    });
    detalhe->AlteraRegistro(*lista->MainTable);
    Script.Verify();
    ASSERT_GT(chave, 0);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :ID", chave),
        1);
    EXPECT_EQ(
        conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO WHERE SEQUENCIAL_TITULO_RECEBER = :ID",
            chave),
        0);
}

TEST_F(Advances, TheTitlesOfAnAdvanceAreChangedOnlyWithTheEmployeesRights)
{
    // the advance's payable is open, so the dialog offers to change it; its supplier is no client
    const double id = adiantamento("Convênio de abastecimento.");
    // With no employee tied to the user any more, the detail finds no rights and
    // direitoTituloPagar is 0. This must come before the dialog is opened, where the rights are
    // checked.
    session->execute("UPDATE NIMBO_RH.FUNCIONARIO SET USERNAME = NULL WHERE USERNAME = USER");
    abreComoViagem(id);
    Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
        ASSERT_EQ(detalhe->Q_TituloPagar->RecordCount(), 1);
        EXPECT_EQ(detalhe->direitoTituloPagar, 0);
        // The buttons stay enabled, as the open payable allows; the right is asked for at the
        // click. The two warnings differ only in the verb, which is put into the text.
        for (auto [botao, acao] : {std::pair{detalhe->b_mod_TituloPagar, "alterar"},
                                   std::pair{detalhe->b_del_TituloPagar, "excluir"}}) {
            ASSERT_TRUE(botao->Enabled());
            Script.Expect(mtWarning, u"O usuário 'NIMBO' não tem permissão para "_s +
                                         QString::fromLatin1(acao) + u" o título selecionado!"_s);
            botao->Click();
        }
        ASSERT_TRUE(detalhe->b_add_TituloReceber->Enabled());
        Script.Expect(mtWarning, u"O Fornecedor não é um Cliente!"_s);
        detalhe->b_add_TituloReceber->Click(); // refused: the abort ends the click
        // A refused click must leave the detail's rows as they were, and the three counts after
        // the dialog check the same in the database: payable, link and no reimbursement.
        EXPECT_EQ(detalhe->Q_TituloPagar->RecordCount(), 1);
        detalhe->B_Sair->Click();
    });
    detalhe->AlteraRegistro(*lista->MainTable);
    Script.Verify();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID", id),
              1);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID "
              "AND SEQUENCIAL_TITULO_PAGAR IS NOT NULL",
              id),
        1);
    EXPECT_EQ(
        conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
            id),
        0);
}

TEST_F(Advances, TheListingPrintsTheSearchWithItsFilterAndTotals)
{
    const double pendente = adiantamento("Adiantamento para compra de bobinas.");
    ASSERT_GT(pendente, 0);
    lista->Q_Empresa->Open();
    lista->ckPeriodo->SetChecked(true);
    // The box is ticked from code and its handler is then called by hand, so that the dates of the
    // period can be used. The range from 2020 to 2030 is wide and is itself looked for in the
    // printed filter.
    lista->ckPeriodoClick(lista->ckPeriodo);
    lista->DateEdit1->SetDate(QDate(2020, 1, 1));
    lista->DateEdit2->SetDate(QDate(2030, 12, 31));
    const std::set<double> pendentes = busca(true, false, false);
    ASSERT_FALSE(pendentes.empty());
    // busca leaves the company at 0, so company 1 is chosen after it and the search is run by its
    // handler. Calling busca again would undo the choice.
    lista->Combo_Empresa->SetKeyValue(1);
    lista->B_LocalizaClick(lista->B_Localiza);
    double adiantado = 0;
    std::set<double> listados;
    for (lista->MainTable->First(); !lista->MainTable->Eof(); lista->MainTable->Next()) {
        // The total and the keys are gathered from the list's own rows, to be compared with what
        // the report prints and with what its query holds.
        adiantado += campo("VALOR_ADIANTAMENTO").AsFloat();
        listados.insert(campo("ID_ADIANTAMENTO_FORNECEDOR").AsFloat());
    }
    ASSERT_FALSE(listados.empty());
    lista->MainTable->First();
    const QString data = campo("DATA_CRIACAO").AsDateTime().toString(u"dd/MM/yyyy"_s);
    EXPECT_TRUE(lista->B_Print->Enabled());
    QString texto;
    Script.WhenModal(u"F_Preview"_s, [&](TForm& f) {
        // The layout is read while the preview is open, and the form is then closed, since it
        // would otherwise hold the click on B_Print.
        texto = lista->Report->Report.Layout().dumpText();
        f.Close();
    });
    lista->B_Print->Click();
    Script.Verify();
    // the report's query is the search's, row for row
    std::set<double> impressos;
    db::TQuery& r = *lista->Q_Relatorio;
    for (r.First(); !r.Eof(); r.Next())
        impressos.insert(r.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).AsFloat());
    EXPECT_EQ(impressos, listados);
    EXPECT_EQ(r.FieldByName(u"VALOR_ADIANTAMENTO"_s).DisplayFormat(), u",0.00"_s);
    const QString empresa = QString::fromStdString(
        session->scalar("SELECT RAZAO_SOCIAL FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").text());
    // The texts cover the title, the filter as chosen (company 1, all suppliers, the period, the
    // pending state), the column headings, the first row's date and the total. The total is
    // formatted from the sum taken above, so a row missing from the report's sum would show here.
    for (const QString& t : {u"Listagem Adiantamento de Fornecedores"_s, u"1 "_s + empresa, u"0 < Todos >"_s,
                             u"01/01/2020 a 31/12/2030"_s, u"Pendentes"_s, u"Título Pagar(Chave)"_s,
                             u"Fornecedor\n"_s, u"Adiantamento\n"_s, data, u"TOTAL"_s,
                             db::FormatFloat(u"#,##0.00"_s, adiantado), u"BRENTOVA Software"_s})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
}

} // namespace
