// The record-edit dialog driven as a user drives it, over a real table: new, alter, view-only under
// denied update, delete with and without the question, the close question's three answers, a failing
// save that rolls back and keeps the dialog open, and a commit hook that fails.

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/data/ModoVisualizacao.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/base/C_DetailGrid2.h"
#include "src/forms/base/C_DetailGrid5.h"
#include "src/forms/base/U_Erro.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/vcl/VclTesting.h"

#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace vcl;
using vcl::testing::Click;

namespace {

// A bare dialog of the newer family. Its object name is what the scripted WhenModal calls wait
// for. Edit_Nome is bound to no field: the tests that use this dialog write to the list's fields
// directly.
class TF_BancoDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_BancoDetalhe(TComponent* owner) : TF_DetailGrid5(owner)
    {
        setObjectName(QStringLiteral("F_BancoDetalhe"));
        SetCaption(QStringLiteral("Banco"));
        Edit_Nome = new TEdit(ClientArea, QStringLiteral("Edit_Nome"));
    }
    TEdit* Edit_Nome;
};

// A dialog of either family with a one-line box and a memo on the name.
template <class Family> class TF_NomeDetalhe : public Family
{
public:
    // Both boxes edit NOME through one data source, which the test connects to its list after
    // creation. The members of the base are reached through this-> because the base depends on the
    // template parameter and the compiler would not look there for a bare name.
    explicit TF_NomeDetalhe(TComponent* owner) : Family(owner)
    {
        this->setObjectName(QStringLiteral("F_NomeDetalhe"));
        DS_Lista = new db::TDataSource(this);
        auto* l = new QVBoxLayout(this->ClientArea);
        DBEdit_Nome = new TDBEdit(this->ClientArea, QStringLiteral("DBEdit_Nome"));
        DBMemo_Nome = new TDBMemo(this->ClientArea, QStringLiteral("DBMemo_Nome"));
        // The two boxes have different types, so the list is spelled out with the base they share
        // for data binding; a plain braced list would not deduce one.
        for (TDataAware* c : std::initializer_list<TDataAware*>{DBEdit_Nome, DBMemo_Nome}) {
            c->SetDataSource(DS_Lista);
            c->SetDataField(QStringLiteral("NOME"));
        }
        l->addWidget(DBEdit_Nome);
        l->addWidget(DBMemo_Nome);
    }
    db::TDataSource* DS_Lista;
    TDBEdit* DBEdit_Nome;
    TDBMemo* DBMemo_Nome;
};

// An older-family dialog as the payment-modality dialog is written: its own Novo and Grava, a commit
// hook and a show handler set in its constructor, on top of the base's.
class TF_ModalidadeDetalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_ModalidadeDetalhe(TComponent* owner) : TF_DetailGrid2(owner)
    {
        setObjectName(QStringLiteral("F_ModalidadeDetalhe"));
        OnCommit = [this](bool) { ++commits; };
        // The new handler takes the place of the one the base installed, so it calls the base's
        // FormShow itself. Without that call, the base's own work on showing would be lost.
        OnShow = [this](QObject* s) {
            TF_DetailGrid2::FormShow(s);
            ++mostradas;
        };
    }
    // Counts the call and leaves the work to the base, as Grava does below. The counters prove
    // that the base reaches these overrides and not its own versions, whether the action starts
    // from a button, a key or the close question.
    void Novo() override
    {
        ++novos;
        TF_DetailGrid2::Novo();
    }
    void Grava() override
    {
        ++gravacoes;
        TF_DetailGrid2::Grava();
    }
    int novos = 0, gravacoes = 0, commits = 0, mostradas = 0;
};

class RecordDialog : public testsupport::PluginScreenTest
{
protected:
    // Values written as a box writes what the user typed into it.
    static void digitado(const std::function<void()>& escreve)
    {
        // The object marks writes as the user's for as long as it lives, so it has to stand before
        // escreve() in the same scope. The same write made outside it counts as the screen's own
        // and does not bring up the close question.
        db::TUserInput usuario;
        escreve();
    }

    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        session->executeScript(
            "CREATE TABLE NIMBO_FIN.BANCO_TESTE (CODIGO NUMBER(3) PRIMARY KEY, NOME VARCHAR2(40) NOT NULL);\n"
            "INSERT INTO NIMBO_FIN.BANCO_TESTE VALUES (1, 'BANCO UM');\n"
            "INSERT INTO NIMBO_FIN.BANCO_TESTE VALUES (2, 'BANCO DOIS');\n");

        // OLD_CODIGO is the key as it was read and CODIGO the one now in the row, so an update
        // still finds its row after the key itself was edited.
        upd.InsertSQL << QStringLiteral(
            "INSERT INTO NIMBO_FIN.BANCO_TESTE (CODIGO, NOME) VALUES (:CODIGO, :NOME)");
        upd.ModifySQL << QStringLiteral(
            "UPDATE NIMBO_FIN.BANCO_TESTE SET CODIGO = :CODIGO, NOME = :NOME WHERE CODIGO = :OLD_CODIGO");
        upd.DeleteSQL << QStringLiteral("DELETE FROM NIMBO_FIN.BANCO_TESTE WHERE CODIGO = :OLD_CODIGO");
        lista = new db::TQuery();
        lista->SetSQLText(QStringLiteral("SELECT CODIGO, NOME FROM NIMBO_FIN.BANCO_TESTE ORDER BY CODIGO"));
        // Changes stay in memory until they are applied through the three statements above, which
        // is why the tests can check both the list and the table and find them different.
        lista->CachedUpdates = true;
        // The list keeps a pointer to the fixture's upd. TearDown deletes the list while the
        // fixture still exists, so the pointer stays valid throughout.
        lista->UpdateObject = &upd;
        lista->Open();
        dialog = Create<TF_BancoDetalhe>(Application);
    }
    void TearDown() override
    {
        // The dialog goes first because it has worked on the list, and the list before the base's
        // teardown because it is still open on the database.
        FreeAndNil(dialog);
        delete lista;
        PluginScreenTest::TearDown();
    }

    // Reads the table itself, past the rows the list holds in memory, so it shows what was really
    // saved. NOME cannot be null in this table, so a null result can only mean that the row is
    // missing.
    QString nome(int codigo)
    {
        dbserver::Binds b{{"C", dbserver::Value(codigo)}};
        dbserver::Value v = session->scalar("SELECT NOME FROM NIMBO_FIN.BANCO_TESTE WHERE CODIGO = :C", b);
        return v.isNull() ? QStringLiteral("<nenhum>") : QString::fromStdString(v.text());
    }
    // Forbids updating alone; inserting and deleting stay allowed. It must run before the dialog
    // is opened for the permission to have its effect.
    void negaAtualizacao()
    {
        session->execute("INSERT INTO NIMBO.PERMISSAO_PROGRAMA (USUARIO, NUMERO_PROGRAMA, NO_INSERT, "
                         "NO_UPDATE, NO_DELETE) "
                         "VALUES ('NIMBO', 0, 0, 1, 0)");
    }

    db::TUpdateSQL upd;
    db::TQuery* lista = nullptr;
    TF_BancoDetalhe* dialog = nullptr;
};

TEST_F(RecordDialog, NewAndAlterSaveThroughTheProtocol)
{
    std::vector<bool> commits;
    // The hook receives whether a record is being deleted. Both saves in this test must pass
    // false, in the order they happen.
    dialog->OnCommit = [&](bool exclusao) {
        commits.push_back(exclusao);
        EXPECT_TRUE(database().InTransaction()); // inside the save's transaction
    };
    // The script has to be set before the record call, since that call does not return until the
    // dialog closes. The same order holds in all the tests below.
    Script.WhenModal(QStringLiteral("F_BancoDetalhe"), [&](TForm&) {
        EXPECT_EQ(lista->State(), db::dsInsert);
        // Written without digitado, as the screen's own values: the save button stores them all
        // the same, for only the question on closing depends on who made the change.
        lista->FieldByName(QStringLiteral("CODIGO")).SetAsInteger(3);
        lista->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("CAIXA"));
        Click(dialog->B_Grava);
    });
    dialog->NovoRegistro(*lista);
    EXPECT_EQ(nome(3), QStringLiteral("CAIXA"));
    EXPECT_EQ(lista->State(), db::dsBrowse);
    EXPECT_FALSE(lista->UpdatesPending());
    EXPECT_FALSE(database().InTransaction());

    // The cursor has to be moved to row 1 before altering, because AlteraRegistro edits the row on
    // which the list stands.
    lista->Locate(QStringLiteral("CODIGO"), 1);
    Script.WhenModal(QStringLiteral("F_BancoDetalhe"), [&](TForm&) {
        EXPECT_TRUE(dialog->B_Grava->isEnabled());
        lista->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("BANCO 1"));
        Click(dialog->B_Grava);
    });
    dialog->AlteraRegistro(*lista);
    EXPECT_EQ(nome(1), QStringLiteral("BANCO 1"));
    EXPECT_EQ(commits, (std::vector<bool>{false, false}));
}

TEST_F(RecordDialog, UpdateDeniedGivesAViewOnlyDialogThatNewRecordUndoes)
{
    negaAtualizacao();
    Script.WhenModal(QStringLiteral("F_BancoDetalhe"), [&](TForm& f) {
        // Only the ways out stay open: the buttons and menu items that would change data are off,
        // while B_Sair and Sair1 still work.
        EXPECT_FALSE(dialog->B_Grava->isEnabled());
        EXPECT_FALSE(dialog->B_Novo->isEnabled());
        EXPECT_TRUE(dialog->B_Sair->isEnabled());
        EXPECT_FALSE(dialog->Grava1->isEnabled());
        EXPECT_FALSE(dialog->Exclui1->isEnabled());
        EXPECT_TRUE(dialog->Sair1->isEnabled());
        // A write from code still gets into the row in this mode. Closing has to drop it without a
        // question, and both the table and the list must show the old name afterwards.
        lista->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("MUDOU"));
        f.Close(); // nothing is asked
    });
    dialog->AlteraRegistro(*lista);
    EXPECT_EQ(nome(1), QStringLiteral("BANCO UM"));
    EXPECT_EQ(lista->State(), db::dsBrowse);
    EXPECT_EQ(lista->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("BANCO UM"));

    // With the denial gone, the same dialog object is shown again and must enable what it had
    // disabled; state left from the view-only showing would appear here.
    session->execute("DELETE FROM NIMBO.PERMISSAO_PROGRAMA");
    Script.WhenModal(QStringLiteral("F_BancoDetalhe"), [&](TForm& f) {
        EXPECT_TRUE(dialog->B_Grava->isEnabled());
        EXPECT_TRUE(dialog->B_Novo->isEnabled());
        EXPECT_TRUE(dialog->Grava1->isEnabled());
        EXPECT_TRUE(dialog->Exclui1->isEnabled());
        // The new row is given up before closing, so the close has nothing to ask about.
        lista->Cancel();
        f.Close();
    });
    dialog->NovoRegistro(*lista);
}

TEST_F(RecordDialog, DeleteWithAndWithoutTheQuestion)
{
    Script.Expect(mtConfirmation, QStringLiteral("Deseja excluir registro?")).Answer(mrNo);
    // Acts on the list's current row, the first one after opening. Answering No must leave it in
    // the table.
    dialog->ExcluiRegistro(*lista);
    EXPECT_EQ(nome(1), QStringLiteral("BANCO UM"));
    Script.Expect(mtConfirmation, QStringLiteral("Deseja excluir registro?")).Answer(mrYes);
    dialog->ExcluiRegistro(*lista);
    EXPECT_EQ(nome(1), QStringLiteral("<nenhum>"));
    // With false as the second argument no question is shown, and the third takes the place of its
    // answer: mrNo keeps the row, and 6 in the later call deletes it. The list stands on bank 2 by
    // then, since bank 1 is gone.
    dialog->ExcluiRegistro(*lista, false, mrNo);
    EXPECT_EQ(nome(2), QStringLiteral("BANCO DOIS"));
    dialog->ExcluiRegistro(*lista, false, 6);
    EXPECT_EQ(nome(2), QStringLiteral("<nenhum>"));
    EXPECT_FALSE(lista->UpdatesPending());
}

TEST_F(RecordDialog, TheCloseQuestionsThreeAnswers)
{
    const QString pergunta = QStringLiteral("Dados alterados. Deseja gravar o registro?");
    Script.WhenModal(QStringLiteral("F_BancoDetalhe"), [&](TForm& f) {
        digitado([&] { lista->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("PRIMEIRA")); });
        // The first question also fixes the three buttons offered. Its Cancel must undo the close
        // alone: the change is kept, so the second Close asks again.
        Script.Expect(mtConfirmation, pergunta).Buttons({mbYes, mbNo, mbCancel}).Answer(mrCancel);
        f.Close();
        Application->ProcessMessages(); // the modal loop looks at the result
        EXPECT_TRUE(f.isVisible());     // Cancel keeps the dialog open
        Script.Expect(mtConfirmation, pergunta).Answer(mrNo);
        f.Close();
    });
    dialog->AlteraRegistro(*lista);
    EXPECT_EQ(nome(1), QStringLiteral("BANCO UM"));
    // Answering No drops the change from the list too, not just from the table, so the next
    // opening starts from the stored name.
    EXPECT_EQ(lista->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("BANCO UM"));

    Script.WhenModal(QStringLiteral("F_BancoDetalhe"), [&](TForm& f) {
        digitado([&] { lista->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("GRAVADA")); });
        // Yes runs the save from within the close, and the dialog then goes away without another
        // click.
        Script.Expect(mtConfirmation, pergunta).Answer(mrYes);
        f.Close();
    });
    dialog->AlteraRegistro(*lista);
    EXPECT_EQ(nome(1), QStringLiteral("GRAVADA"));

    // no change: closing asks nothing
    Script.WhenModal(QStringLiteral("F_BancoDetalhe"), [&](TForm& f) { f.Close(); });
    dialog->AlteraRegistro(*lista);
}

TEST_F(RecordDialog, WhatTheFocusedControlHoldsIsAskedForOnClosing)
{
    // a one-line box and a memo, closed by Esc or by "Sair", in both families
    int n = 0;
    for (bool antigo : {true, false})
        for (bool memo : {false, true})
            for (bool esc : {false, true}) {
                // Eight combinations give the names NOME 1 to NOME 8. Each pass types a name that
                // differs from the stored one, so there is a real change to ask about, and the
                // trace tells which pass failed.
                const QString nomeNovo = QStringLiteral("NOME %1").arg(++n);
                SCOPED_TRACE(nomeNovo.toStdString());
                // The two template instances share no type below TF_DetailGridBase. The data
                // source is therefore connected through the concrete pointer, and the rest of the
                // test uses the base.
                TF_DetailGridBase* d = nullptr;
                if (antigo) {
                    auto* f = Create<TF_NomeDetalhe<TF_DetailGrid2>>(Application);
                    f->DS_Lista->SetDataSet(lista);
                    d = f;
                } else {
                    auto* f = Create<TF_NomeDetalhe<TF_DetailGrid5>>(Application);
                    f->DS_Lista->SetDataSet(lista);
                    d = f;
                }
                Script.WhenModal(QString(), [&](TForm& f) {
                    // Typed keys go to the active window, so nothing is sent before the dialog has
                    // become it.
                    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
                    // The cast gives the two branches one common type; a TDBMemo and a TDBEdit
                    // pointer cannot be mixed in the expression otherwise.
                    TCustomEdit* box = memo ? static_cast<TCustomEdit*>(f.Find<TDBMemo>("DBMemo_Nome"))
                                            : f.Find<TDBEdit>("DBEdit_Nome");
                    box->SetFocus();
                    box->SelectAll();
                    // The selected text is replaced and the box is never left, so the name exists
                    // only in the box when the close begins. The dialog has to fetch it before
                    // deciding whether to ask.
                    vcl::testing::Type(nomeNovo);
                    Script
                        .Expect(mtConfirmation, QStringLiteral("Dados alterados. Deseja gravar o registro?"))
                        .Answer(mrYes);
                    if (esc)
                        vcl::testing::Press(Qt::Key_Escape);
                    else
                        Click(d->B_Sair);
                    Application->ProcessMessages();
                    // Reached with the dialog still open only if the close did not go through.
                    // Ending it here lets the checks below fail instead of leaving the test
                    // waiting forever.
                    if (f.isVisible()) f.EndModal(mrCancel);
                });
                d->AlteraRegistro(*lista);
                EXPECT_EQ(nome(1), nomeNovo);
                d->Free();
            }
}

// The close question is about what the user changed, in both families: a value the screen's code
// sets (a mark, a default of a new row) asks nothing, nor a value typed and typed back; a value typed
// into a box asks.
TEST_F(RecordDialog, TheCloseQuestionAsksOnlyForWhatTheUserChanged)
{
    const QString pergunta = QStringLiteral("Dados alterados. Deseja gravar o registro?");
    // One situation: whether the row is new, what is typed into the box and whether closing must
    // ask. An empty digitados means that only code has written to the row.
    struct Caso
    {
        const char* nome;
        bool novo;
        QStringList digitados; // typed into the box one after the other, each box left
        bool pergunta;
    };
    const Caso casos[] = {
        {"a mark of the screen's", false, {}, false},
        {"typed and typed back", false, {QStringLiteral("OUTRO"), QStringLiteral("BANCO UM")}, false},
        {"typed", false, {QStringLiteral("OUTRO")}, true},
        {"a new row's defaults", true, {}, false},
        {"a new row typed into", true, {QStringLiteral("NOVO")}, true},
    };
    for (bool antigo : {true, false})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(antigo ? "older: " : "newer: ") + c.nome);
            // An earlier case can leave the cursor on another row, and the final checks count on
            // bank 1 being the one altered.
            lista->First();
            TF_DetailGridBase* d = nullptr;
            if (antigo) {
                auto* f = Create<TF_NomeDetalhe<TF_DetailGrid2>>(Application);
                f->DS_Lista->SetDataSet(lista);
                d = f;
            } else {
                auto* f = Create<TF_NomeDetalhe<TF_DetailGrid5>>(Application);
                f->DS_Lista->SetDataSet(lista);
                d = f;
            }
            // The defaults of a new row come from code, so by themselves they must not bring up
            // the question. Key 7 is not in the table, so a row saved by mistake would show in the
            // last check.
            lista->OnNewRecord = [](db::TDataSet& ds) {
                ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(7);
                ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("BANCO UM"));
            };
            Script.WhenModal(QString(), [&](TForm& f) {
                EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
                // the screen's own mark, as a closing marks its row
                if (!c.novo)
                    lista->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("MARCADO"));
                // In the typed cases the mark is taken back first, so the typing starts from the
                // stored name. OUTRO followed by BANCO UM then really ends where it began.
                if (!c.novo && !c.digitados.isEmpty())
                    lista->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("BANCO UM"));
                auto* box = f.Find<TDBEdit>("DBEdit_Nome");
                for (const QString& t : c.digitados) {
                    box->SetFocus();
                    box->SelectAll();
                    vcl::testing::Type(t);
                    // Moving to the memo makes the edit box lose the focus, which hands its text
                    // to the field. Each typed value thus counts as a separate change.
                    f.Find<TDBMemo>("DBMemo_Nome")->SetFocus();
                }
                // The question is expected only in the cases that should ask. The No answer keeps
                // the row out of the table, so the next case finds the same data.
                if (c.pergunta) Script.Expect(mtConfirmation, pergunta).Answer(mrNo);
                Click(d->B_Sair);
                // Any result but mrNone shows that the close was accepted and no question holds it
                // back.
                EXPECT_NE(f.ModalResult(), mrNone);
                Application->ProcessMessages();
                if (f.isVisible()) f.EndModal(mrCancel);
            });
            if (c.novo)
                d->NovoRegistro(*lista);
            else
                d->AlteraRegistro(*lista);
            // The list outlives this case, so its handler, any open edit and the cached changes
            // are cleared before the next one starts.
            lista->OnNewRecord = nullptr;
            if (lista->State() != db::dsBrowse) lista->Cancel();
            lista->CancelUpdates();
            d->Free();
        }
    EXPECT_EQ(nome(1), QStringLiteral("BANCO UM"));
    EXPECT_EQ(nome(7), QStringLiteral("<nenhum>"));
}

TEST_F(RecordDialog, AFailingSaveRollsBackAndKeepsTheUsersInput)
{
    QString erro;
    Script.WhenModal(QStringLiteral("F_BancoDetalhe"), [&](TForm& f) {
        digitado([&] {
            // The new row takes key 2, which is already in the table, so the server refuses the
            // INSERT on the primary key.
            lista->FieldByName(QStringLiteral("CODIGO")).SetAsInteger(2); // the key of another row
            lista->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("DUPLICADO"));
        });
        // The error window opens on top of the dialog while the click below is still running, so
        // its script is set first. It keeps the message and closes the window with OK.
        Script.WhenModal(QStringLiteral("F_Erro"), [&](TForm& e) {
            erro = static_cast<TF_Erro&>(e).Memo1->Text();
            e.SetModalResult(mrOk);
        });
        Click(dialog->B_Grava);
        EXPECT_TRUE(f.isVisible());
        // The failed save leaves the row open in dsEdit, although it began as an insert, and keeps
        // what was typed. The user can correct the key and save again; the transaction, however,
        // is already over.
        EXPECT_EQ(lista->State(), db::dsEdit);
        EXPECT_EQ(lista->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("DUPLICADO"));
        EXPECT_FALSE(database().InTransaction());
        Script.Expect(mtConfirmation, QStringLiteral("Dados alterados. Deseja gravar o registro?"))
            .Answer(mrNo);
        f.Close();
    });
    dialog->NovoRegistro(*lista);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(nome(2), QStringLiteral("BANCO DOIS"));
    // After the No answer the refused row must be gone from the list as well, which leaves the two
    // rows of the start.
    EXPECT_EQ(lista->RecordCount(), 2);
}

TEST_F(RecordDialog, ACommitHookThatFailsRollsTheRowBack)
{
    // The hook runs inside the save's transaction, after the row was sent, so an exception here
    // must take the INSERT back with it.
    dialog->OnCommit = [](bool) {
        throw db::EDatabaseError(QStringLiteral("ORA-20001: Lançamento dependente recusado"));
    };
    QString erro;
    Script.WhenModal(QStringLiteral("F_BancoDetalhe"), [&](TForm& f) {
        digitado([&] {
            lista->FieldByName(QStringLiteral("CODIGO")).SetAsInteger(9);
            lista->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("NOVE"));
        });
        Script.WhenModal(QStringLiteral("F_Erro"), [&](TForm& e) {
            erro = static_cast<TF_Erro&>(e).Memo1->Text();
            e.SetModalResult(mrOk);
        });
        Click(dialog->B_Grava);
        Script.Expect(mtConfirmation, QStringLiteral("Dados alterados. Deseja gravar o registro?"))
            .Answer(mrNo);
        f.Close();
    });
    dialog->NovoRegistro(*lista);
    // The window shows the text without its "ORA-20001: " prefix, so a message raised by the
    // database reads as plain words to the user.
    EXPECT_EQ(erro, QStringLiteral("Lançamento dependente recusado"));
    EXPECT_EQ(nome(9), QStringLiteral("<nenhum>"));
}

TEST_F(RecordDialog, TheOlderFamilysNovoAndGravaAreTheDescendants)
{
    auto* f = Create<TF_ModalidadeDetalhe>(Application);
    // Fills the row in which the list stands at the moment of the call, as user input. After the
    // B_Novo click that is already the next new row, which is why it can be called twice within
    // one showing.
    auto preenche = [&](int codigo) {
        digitado([&] {
            lista->FieldByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
            lista->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("BANCO %1").arg(codigo));
        });
    };
    Script.WhenModal(QStringLiteral("F_ModalidadeDetalhe"), [&](TForm&) {
        preenche(3);
        Click(f->B_Novo); // saves 3 and inserts the next row
        preenche(4);
        // The keyboard must lead to the same overridden Grava as a button does; the count of saves
        // below includes this one.
        vcl::testing::Press(Qt::Key_S, Qt::ControlModifier);
    });
    f->NovoRegistro(*lista);
    EXPECT_EQ(nome(3), QStringLiteral("BANCO 3"));
    EXPECT_EQ(nome(4), QStringLiteral("BANCO 4"));

    Script.WhenModal(QStringLiteral("F_ModalidadeDetalhe"), [&](TForm& d) {
        digitado(
            [&] { lista->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("PERGUNTADA")); });
        Script.Expect(mtConfirmation, QStringLiteral("Dados alterados. Deseja gravar o registro?"))
            .Answer(mrYes);
        d.Close();
    });
    f->AlteraRegistro(*lista);
    EXPECT_EQ(nome(4), QStringLiteral("PERGUNTADA"));
    // Novo ran for NovoRegistro and for the button. Grava ran three times: for the button's save
    // of 3, for Ctrl+S and for the Yes on closing, each followed by one commit.
    EXPECT_EQ(f->novos, 2);
    EXPECT_EQ(f->gravacoes, 3);
    EXPECT_EQ(f->commits, 3);   // the constructor's hook survived the base's creation
    EXPECT_EQ(f->mostradas, 3); // twice shown, once after "&Novo"

    // a hook nobody set is not called
    f->OnCommit = nullptr;
    f->OnCancel = nullptr;
    Script.Expect(mtConfirmation, QStringLiteral("Deseja excluir registro?")).Answer(mrYes);
    f->ExcluiRegistro(*lista);
    EXPECT_EQ(nome(4), QStringLiteral("<nenhum>"));
    delete f;
}

TEST_F(RecordDialog, TheOlderDialogHasItsTranslationComponent)
{
    // The module has to exist before the dialog is created, because the dialog's translation
    // component is expected to be tied to the module's dispatcher.
    Application->CreateForm(DataModule_Library);
    auto* f = Create<TF_DetailGrid2>(Application);
    auto* t = vcl::testing::Find<lang::TsiLang>(f, QStringLiteral("siLang_F_DetailGrid2"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t, f->siLang_F_DetailGrid2);
    EXPECT_EQ(t->Dispatcher(), DataModule_Library->siLangDispatcher_Main);
    // The dialog goes before the module whose dispatcher it uses. The global is then set to null
    // so that later tests do not find a pointer to a deleted object.
    delete f;
    delete DataModule_Library;
    DataModule_Library = nullptr;
}

TEST_F(RecordDialog, TheNewerFamilysTextsFollowTheLanguage)
{
    lang::TsiLang& t = *dialog->siLang_F_DetailGrid5;
    // Changing the language rewrites the captions at once, on a dialog that already exists. Number
    // 3 gives English and 2 gives Spanish, while B_Grava keeps "&Grava" in English too.
    t.SetActiveLanguage(3);
    EXPECT_EQ(t.GetText(QStringLiteral("IDS_0")), QStringLiteral("Do you delete record?"));
    EXPECT_EQ(dialog->B_Novo->Caption(), QStringLiteral("&New"));
    EXPECT_EQ(dialog->Sair1->Caption(), QStringLiteral("E&xit"));
    EXPECT_EQ(dialog->B_Grava->Caption(), QStringLiteral("&Grava"));
    t.SetActiveLanguage(2);
    EXPECT_EQ(t.GetText(QStringLiteral("IDS_1")), QStringLiteral("Desea gravar el registro?"));
    // The delete question comes from the same translated texts, so it must appear in the language
    // active at the time of the call.
    Script.Expect(mtConfirmation, QStringLiteral("Desea borrar el registro?")).Answer(mrNo);
    dialog->ExcluiRegistro(*lista);
    t.SetActiveLanguage(7);
    EXPECT_EQ(t.GetText(QStringLiteral("IDS_1")),
              QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    EXPECT_EQ(dialog->Modifica1->ShortCut(), TextToShortCut(QStringLiteral("Enter")));
    // The families differ in one key: Enter modifies in the newer one, Alt+Enter in the older.
    auto* older = Create<TF_DetailGrid2>(Application);
    EXPECT_EQ(older->Modifica1->ShortCut(), TextToShortCut(QStringLiteral("Alt+Enter")));
    EXPECT_EQ(older->B_Novo->Hint(), QStringLiteral("Grava e insere um novo registro"));
    older->Free();
}

TEST_F(RecordDialog, ControlsSwitchBetweenEditingAndViewing)
{
    auto* f = Create<TF_DetailGrid2>(Application);
    auto* painel = new TPanel(f->ClientArea, QStringLiteral("Painel"));
    auto* edit = new TEdit(painel, QStringLiteral("Edit1"));
    auto* memo = new TMemo(painel, QStringLiteral("Memo1"));
    auto* check = new TCheckBox(painel, QStringLiteral("Check1"));
    auto* botao = new TButton(f->ClientArea, QStringLiteral("Botao1"), QStringLiteral("X"));

    // The call walks down from the client area into the panel. Text boxes become read-only but
    // stay enabled, so their content can still be selected and copied; controls without such a
    // state are disabled.
    HabilitaControles(f->ClientArea, false);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_TRUE(edit->Enabled());
    EXPECT_FALSE(check->Enabled());
    EXPECT_FALSE(botao->Enabled());
    HabilitaControles(f->ClientArea, true);
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_TRUE(check->Enabled());

    // Zero means viewing and one means editing. Unlike HabilitaControles, this mode also takes
    // one-line boxes out of the Tab order, and the way back must restore both that and the white
    // background.
    ModoVisualizacao(f->ClientArea, 0);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_FALSE(edit->TabStop());
    EXPECT_TRUE(memo->ReadOnly());
    EXPECT_TRUE(memo->TabStop()); // a memo can still be scrolled
    EXPECT_FALSE(botao->Enabled());
    ModoVisualizacao(f->ClientArea, 1);
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_TRUE(edit->TabStop());
    EXPECT_EQ(edit->Color(), QColor(Qt::white));
    EXPECT_TRUE(botao->Enabled());
    f->Free();
}

// The screen's controls where descendants put them: in the client area, alone in a panel, in a group
// box, on a tab sheet; in viewing mode none of them lets the user change the row.
TEST_F(RecordDialog, ViewingModeReachesEveryControlAndEachRefusesChanges)
{
    auto* f = Create<TF_DetailGrid2>(Application);
    // The data sources and the second query live on the stack, while the dialog is deleted at the
    // end of the body, before they go. The bound controls thus never outlive what they point to.
    db::TDataSource ds;
    ds.SetDataSet(lista);
    // The lookup list has a query of its own, so reading its rows does not move the cursor of the
    // list being edited.
    db::TQuery bancos;
    bancos.SetSQLText(QStringLiteral("SELECT CODIGO, NOME FROM NIMBO_FIN.BANCO_TESTE ORDER BY CODIGO"));
    bancos.Open();
    db::TDataSource dsBancos;
    dsBancos.SetDataSet(&bancos);

    auto* sozinho = new TPanel(f->ClientArea, QStringLiteral("Sozinho"));
    // Within this test the local name hides the fixture's nome(int), so the checks below read the
    // list's field instead of the table.
    auto* nome = new TDBEdit(sozinho, QStringLiteral("DBEdit_Nome"));
    auto* grupo = new TGroupBox(f->ClientArea, QStringLiteral("Grupo"));
    auto* combo = new TDBComboBox(grupo, QStringLiteral("DBComboBox_Nome"), csDropDownList);
    combo->SetItems({QStringLiteral("BANCO UM"), QStringLiteral("BANCO DOIS")});
    auto* memo = new TDBMemo(grupo, QStringLiteral("DBMemo_Nome"));
    auto* paginas = new TPageControl(f->ClientArea, QStringLiteral("Paginas"));
    auto* aba = new TTabSheet(paginas, QStringLiteral("Aba"), QStringLiteral("Aba"));
    auto* lookup = new TDBLookupComboBox(aba, QStringLiteral("DBLookup_Codigo"));
    auto* radio = new TcxDBRadioGroup(aba, QStringLiteral("cxDBRadio_Codigo"));
    radio->AddItem(QStringLiteral("Um"), 1.0);
    radio->AddItem(QStringLiteral("Dois"), 2.0);
    auto* data = new TcxDBDateEdit(aba, QStringLiteral("cxDBDateEdit1"));
    auto* calc = new TcxDBCalcEdit(aba, QStringLiteral("cxDBCalcEdit1"));
    auto* check = new TCheckBox(aba, QStringLiteral("Check1"));
    auto* botao = new TButton(f->ClientArea, QStringLiteral("Botao1"), QStringLiteral("X"));
    auto* l = new QVBoxLayout(f->ClientArea);
    for (QWidget* w : std::initializer_list<QWidget*>{sozinho, grupo, paginas, botao})
        l->addWidget(w);
    (new QVBoxLayout(sozinho))->addWidget(nome);
    auto* lg = new QVBoxLayout(grupo);
    lg->addWidget(combo);
    lg->addWidget(memo);
    auto* la = new QVBoxLayout(aba);
    for (QWidget* w : std::initializer_list<QWidget*>{lookup, radio, data, calc, check})
        la->addWidget(w);
    // The date and calculator controls are left without a field; for them the test looks only at
    // the enabled and read-only states.
    for (TDataAware* c : std::initializer_list<TDataAware*>{nome, combo, memo, lookup, radio}) {
        c->SetDataSource(&ds);
        c->SetDataField(c == nome || c == combo || c == memo ? QStringLiteral("NOME")
                                                             : QStringLiteral("CODIGO"));
    }
    lookup->SetListSource(&dsBancos);
    // The lookup stores CODIGO and shows NOME. The list is refreshed after both names are set,
    // since it cannot be filled without them.
    lookup->KeyField = QStringLiteral("CODIGO");
    lookup->ListField = QStringLiteral("NOME");
    lookup->RefreshList();

    HabilitaControles(f, false);
    EXPECT_TRUE(nome->ReadOnly());
    EXPECT_FALSE(lookup->isEnabled());
    EXPECT_FALSE(radio->isEnabled());
    EXPECT_FALSE(data->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(botao->isEnabled());
    HabilitaControles(f, true);
    EXPECT_FALSE(nome->ReadOnly());
    EXPECT_TRUE(lookup->isEnabled());
    EXPECT_TRUE(check->isEnabled());

    ModoVisualizacao(f, 0);
    vcl::testing::ShowAndActivate(f);
    EXPECT_TRUE(nome->ReadOnly());
    EXPECT_FALSE(nome->TabStop());
    EXPECT_TRUE(memo->ReadOnly());
    EXPECT_TRUE(memo->TabStop()); // a memo can still be scrolled
    EXPECT_TRUE(data->ReadOnly());
    EXPECT_TRUE(calc->ReadOnly());
    EXPECT_FALSE(check->Enabled());
    EXPECT_FALSE(botao->Enabled());
    EXPECT_TRUE(radio->isEnabled()); // read-only, not disabled
    // Three conditions together mean no change: the list has not entered editing, and both fields
    // still hold the values of row 1. The state matters because an edit that has merely begun
    // already counts as a reaction to the user.
    auto semMudanca = [&](const char* onde) {
        EXPECT_EQ(lista->State(), db::dsBrowse) << onde;
        EXPECT_EQ(lista->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("BANCO UM")) << onde;
        EXPECT_EQ(lista->FieldByName(QStringLiteral("CODIGO")).AsInteger(), 1) << onde;
    };
    nome->SetFocus();
    vcl::testing::Type(QStringLiteral("X"));
    semMudanca("DBEdit");
    // The lookup and the radio group are on this sheet, and a control on a hidden page would not
    // receive the keys or the click.
    paginas->SetActivePage(aba);
    for (QWidget* w : std::initializer_list<QWidget*>{combo, lookup}) {
        w->setFocus();
        // Down and End would each move the choice away from BANCO UM in a working box, so an
        // unchanged row shows that the keys were refused.
        QTest::keyClick(w, Qt::Key_Down);
        QTest::keyClick(w, Qt::Key_End);
        semMudanca(w->objectName().toLatin1().constData());
        static_cast<QComboBox*>(w)->showPopup();
        EXPECT_FALSE(static_cast<QComboBox*>(w)->view()->isVisible()); // nor opens its list
    }
    // The second button stands for 2, so a click that took effect would change CODIGO from 1 and
    // be caught by the check.
    Click(radio->Buttons(1));
    semMudanca("cxDBRadioGroup");

    ModoVisualizacao(f, 1);
    EXPECT_FALSE(nome->ReadOnly());
    EXPECT_TRUE(nome->TabStop());
    EXPECT_EQ(nome->Color(), QColor(Qt::white));
    EXPECT_TRUE(botao->Enabled());
    combo->setFocus();
    // The same key that was refused above now moves from BANCO UM to BANCO DOIS and opens the row
    // for editing, which proves that the earlier refusals came from the mode and not from a dead
    // control.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(lista->State(), db::dsEdit);
    EXPECT_EQ(lista->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("BANCO DOIS"));
    // The edit is given up while the bound controls still exist, so the dialog is deleted with the
    // list back in browsing.
    lista->Cancel();
    delete f;
}

} // namespace

#include "test_detailgrid.moc"
