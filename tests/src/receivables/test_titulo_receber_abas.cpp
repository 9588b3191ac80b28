// The receivable detail's instruction, comment and information tabs: the rules of the instruction
// rows whatever edits them, the due date an instruction moved given back when it is removed, the
// follow-up comments with their rights, and the history each information tab shows of demo title
// 21150/1.

#include "src/receivables/U_Acompanhamento_Titulo_Receber.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>

using namespace vcl;
using namespace Qt::StringLiterals;
using vcl::testing::Click;

namespace {

// Fixture that drives the receivables list and its detail dialog as a user would, then checks the
// outcome both on screen and in the database. A test turns a title number into its key with
// chaveDe and hands altera a function, which runs while the dialog is open. Inside it, mostra
// changes tabs, linhas reads a grid's dataset, and texto and numero query the tables directly, so
// a value that only the screen holds cannot pass for a saved one. Dialogs and messages are
// registered with Script before the click that brings them up, and Verify follows that click.
class Abas : public testsupport::PluginScreenTest
{
public:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's own SetUp, so it has to
        // be tested here before any form is created.
        if (IsSkipped() || HasFatalFailure()) return;
        lista = Create<TF_Titulo_Receber_Novo>(Application);
        // Borrowed from the form's global variable once the list exists; the fixture neither
        // creates nor frees it.
        detalhe = F_Titulo_Receber_Novo_Detalhe;
    }
    void TearDown() override
    {
        // The list goes before the base takes down what SetUp built first. GoogleTest runs
        // TearDown even after a skipped or failed SetUp, and lista is then still nullptr.
        FreeAndNil(lista);
        PluginScreenTest::TearDown();
    }

    // The number must match NUMERO_TITULO exactly, instalment included, as in "21150/1". The key
    // travels as a double because the datasets' key parameters and fields are set and compared as
    // floats here.
    double chaveDe(const char* numero)
    {
        dbserver::Binds b{{"N", dbserver::Value(numero)}};
        return session
            ->scalar(
                "SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N", b)
            .toDouble();
    }
    // Reads one value as text. Callers format dates inside the SQL with TO_CHAR, so the comparison
    // is with a fixed string and not with a locale's rendering.
    std::string texto(const std::string& sql, double chave)
    {
        dbserver::Binds b{{"K", dbserver::Value(chave)}};
        return session->scalar(sql, b).text();
    }
    // K is bound whether or not the SQL names it: counts over a whole table pass a key that has no
    // effect on the result.
    double numero(const std::string& sql, double chave)
    {
        dbserver::Binds b{{"K", dbserver::Value(chave)}};
        return session->scalar(sql, b).toDouble();
    }
    // The title of that key opened in the detail with "Altera"; f runs inside the dialog.
    void altera(double chave, std::function<void()> f)
    {
        db::TQuery& q = *lista->Q_Titulo_Receber;
        // New parameter values take effect at the next Open, so the query is closed before they
        // are set and opened again afterwards.
        q.Close();
        q.ParamByName(u"EMPRESA"_s).SetAsFloat(0);
        q.ParamByName(u"CHAVE"_s).SetAsFloat(chave);
        // The three flags are set together so that none keeps the value of an earlier opening.
        for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
        q.Open();
        // Registered before B_Altera is clicked, because that click is what opens the dialog. The
        // function is captured by value, so the handler keeps its own copy.
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe"_s, [f](TForm& form) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
            {
                // what the test writes into the row stands for what the user types
                db::TUserInput digitado;
                // An ASSERT that fails inside f only leaves f; control comes back here and the
                // dialog is still closed below.
                f();
            }
            // Clicked after the block has ended, so the user-input marker covers only what f
            // writes and not what closing the dialog does. Questions asked on closing must have
            // been registered by f, since they come up at this click.
            Click(F_Titulo_Receber_Novo_Detalhe->B_Sair);
        });
        lista->B_Altera->Click();
        Script.Verify();
    }
    // The tab shown as the user shows it: its change handler runs.
    void mostra(TTabSheet* aba)
    {
        // The page control's inner tab bar is driven instead of the page being set directly. Qt
        // emits no change signal when the index is already current, so showing the tab already on
        // top does not run its handler again.
        auto* bar = detalhe->PageControl1->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        bar->setCurrentIndex(detalhe->PageControl1->indexOf(aba));
        // A failed ASSERT returns from this method only, so the calling test goes on with the
        // wrong tab showing.
        ASSERT_EQ(detalhe->PageControl1->ActivePage(), aba);
    }
    // The rows a grid's dataset holds, each as the listed fields' texts joined by " | ".
    static std::vector<std::string> linhas(db::TDataSet& d, std::initializer_list<const char*> campos)
    {
        // The walk leaves the cursor at the end of the dataset, so a caller that needs a
        // particular row must Locate it afterwards. An empty dataset gives an empty vector.
        std::vector<std::string> r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList l;
            // DisplayText gives the value as the grid formats it, for example "1.000,00" rather
            // than 1000. The names are read as UTF-8 because some fields have accents, such as
            // "Usuário".
            for (const char* c : campos)
                l << d.FieldByName(QString::fromUtf8(c)).DisplayText();
            r.push_back(l.join(u" | "_s).toStdString());
        }
        return r;
    }

    // Owned by the fixture and freed in TearDown.
    TF_Titulo_Receber_Novo* lista = nullptr;
    TF_Titulo_Receber_Novo_Detalhe* detalhe = nullptr;
};

} // namespace

// The rules of an instruction row hold for whatever edits it: each refusal ends the post with its
// message, leaves the row being inserted and writes nothing.
TEST_F(Abas, AnInstructionRowIsRefusedByItsRulesWhateverEditsIt)
{
    struct Caso
    {
        const char* nome;
        // A null QVariant leaves the instruction kind unset in the appended row.
        QVariant codigo;
        bool devolucao;
        TMsgDlgType tipo;
        // When empty, the message's caption is not checked.
        QString titulo;
        QString mensagem;
    };
    const Caso casos[] = {
        {"no instruction", QVariant(), false, mtError, QString(),
         u"É necessário informar uma instrução de cobrança! Por Favor verifique! ."_s},
        {"a kind the user may not give", 9, false, mtInformation, QString(),
         u"Operação não permitida! Usuário: \"NIMBO\", não tem permissão na instrução de cobrança: "
         u"\"CONCEDER DESCONTO\".  Por favor, verifique"_s},
        {"a kind that changes the collection species", 7, false, mtInformation, u".:: Atenção ::."_s,
         u"ATENÇÃO: Instrução que altera a espécie de cobrança do titulo deverá ser cadastrada a partir do "
         u"programa específico para inclusão de instruções -> \"Cadastro de Instruções\""_s},
        {"an instruction of a financial return", 4, true, mtError, QString(),
         u"Esta instrução foi gerada através da uma devolução financeira, utilize este programa (Devolução "
         u"Financeira) para efetuar a manutenção da instrução."_s},
    };
    const double chave = chaveDe("20871/1");
    const std::string conta =
        "SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = :K";
    // Taken before the dialog opens and compared after it has closed, so a row written by the
    // closing itself would be noticed too.
    const double antes = numero(conta, chave);
    altera(chave, [&] {
        db::TQuery& i = *detalhe->Q_Instrucao;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // The cases share one open dialog: each appends its own row and cancels it at the end,
            // which leaves the dataset ready for the next Append.
            i.Append();
            // The title's key and the user are expected in the row straight after Append, before
            // the test has set a field.
            EXPECT_EQ(i.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat(), chave);
            EXPECT_EQ(i.FieldByName(u"USERNAME"_s).AsString(), u"NIMBO"_s);
            if (!c.codigo.isNull()) i.FieldByName(u"CODIGO_INSTRUCAO_COBRANCA"_s).SetValue(c.codigo);
            if (c.devolucao) i.FieldByName(u"ID_BOLETIM_OCORRENCIA_DEV"_s).SetAsFloat(77);
            // Registered before the Post, since the message appears while Post is still running.
            auto e = Script.Expect(c.tipo, c.mensagem);
            if (!c.titulo.isEmpty()) e.Caption(c.titulo);
            // EAbort is the VCL's silent exception: it stops the post without a message of its
            // own, so the expected one is the only one shown.
            EXPECT_THROW(i.Post(), EAbort);
            Script.Verify();
            EXPECT_EQ(i.State(), db::dsInsert);
            i.Cancel();
        }
        // After the cancelled rows nothing may be left waiting in the dataset, or a later save of
        // the title could still write it.
        EXPECT_FALSE(i.UpdatesPending());
    });
    EXPECT_EQ(numero(conta, chave), antes);
}

// Who may remove an instruction, and which instruction may be removed: each refusal leaves the row.
TEST_F(Abas, AnInstructionIsRemovedOnlyByARightfulUserAndWithoutRemittanceOrReturn)
{
    struct Caso
    {
        const char* nome;
        int codigo;
        const char* prepara; // run before the tab is read again
        // Needed only where prepara changes the employee, a record that outlives the case. Changes
        // to instruction 9001 need no undoing, because that row is deleted at the end of each
        // pass.
        const char* desfaz;
        bool habilitado;
        // Tells whether the confirmation comes before the refusal. Only the financial return case
        // has it: there the user answers yes and the deletion itself is then refused.
        bool pergunta;
        TMsgDlgType tipo;
        // Empty for the two cases whose button is disabled: the click must then bring up neither a
        // question nor a message.
        QString mensagem;
    };
    const Caso casos[] = {
        {"sent in a remittance", 4,
         "UPDATE NIMBO_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_REMESSA = 5 WHERE "
         "SEQUENCIAL_INSTRUCAO_RECEBER = 9001",
         nullptr, false, false, mtInformation, QString()},
        {"come back in a return", 4,
         "UPDATE NIMBO_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_RETORNO = 6 WHERE "
         "SEQUENCIAL_INSTRUCAO_RECEBER = 9001",
         nullptr, false, false, mtInformation, QString()},
        {"an employee without the right", 4,
         "UPDATE NIMBO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_INSTRUCOES = 0 WHERE USERNAME = 'NIMBO'",
         "UPDATE NIMBO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_INSTRUCOES = 1 WHERE USERNAME = 'NIMBO'", true,
         false, mtInformation, u"Usuário não possui permissão para excluir a Instrução !"_s},
        {"a user who is no employee", 4,
         "UPDATE NIMBO_RH.FUNCIONARIO SET USERNAME = 'NIMBO_FORA' WHERE USERNAME = 'NIMBO'",
         "UPDATE NIMBO_RH.FUNCIONARIO SET USERNAME = 'NIMBO' WHERE USERNAME = 'NIMBO_FORA'", true, false,
         mtInformation, u"Usuário não possui permissão para excluir a Instrução !"_s},
        {"a kind the user may not give", 9, nullptr, nullptr, true, false, mtInformation,
         u"Operação não permitida! Usuário: \"NIMBO\", não tem permissão na instrução de cobrança.  Por "
         u"favor, verifique!"_s},
        {"an instruction of a financial return", 4,
         "UPDATE NIMBO_FIN.INSTRUCAO_TITULO SET ID_BOLETIM_OCORRENCIA_DEV = 77 WHERE "
         "SEQUENCIAL_INSTRUCAO_RECEBER = 9001",
         nullptr, true, true, mtError,
         u"Esta instrução foi gerada através da uma devolução financeira, utilize este programa (Devolução "
         u"Financeira) para efetuar a manutenção da instrução."_s},
    };
    const double chave = chaveDe("20871/1");
    const std::string existe =
        "SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 9001 AND "
        "SEQUENCIAL_TITULO_RECEBER = :K";
    altera(chave, [&] {
        db::TQuery& i = *detalhe->Q_Instrucao;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            dbserver::Binds b{{"K", dbserver::Value(chave)}, {"C", dbserver::Value(c.codigo)}};
            // Inserted straight into the table, past the rules that guard the dataset. That is how
            // a row of kind 9 can exist here, although posting one through the screen is refused.
            session->execute(
                "INSERT INTO NIMBO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
                "SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, DATA, DATA_CRIACAO, USUARIO, "
                "USUARIO_CRIACAO) VALUES (9001, :K, :C, SYSDATE, SYSDATE, 1, 'NIMBO')",
                b);
            if (c.prepara) session->execute(c.prepara);
            // The row and its preparation were written behind the dataset's back, so it has to be
            // read again before the row can be located and the button's state checked.
            i.Close();
            i.Open();
            ASSERT_TRUE(i.Locate(u"SEQUENCIAL_INSTRUCAO_RECEBER"_s, 9001));
            EXPECT_EQ(detalhe->b_del_instrucao->Enabled(), c.habilitado);
            // Question and message are registered in the order they appear. For the financial
            // return both are expected; for an employee without the right only the message is.
            if (c.pergunta) Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
            if (!c.mensagem.isEmpty()) Script.Expect(c.tipo, c.mensagem);
            Click(detalhe->b_del_instrucao);
            Script.Verify();
            // Counted in the database, where the instruction must still exist after each refusal.
            EXPECT_EQ(numero(existe, chave), 1);
            // Undone within the same pass, because the next case starts from the restored
            // employee: the renamed user, for instance, is looked up as NIMBO_FORA and given its
            // name back.
            if (c.desfaz) session->execute(c.desfaz);
            session->execute(
                "DELETE FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 9001");
        }
        // Drops the deleted row 9001 from the dataset, so the dialog does not close with an
        // instruction the database no longer has.
        i.Close();
        i.Open();
    });
}

// Each instruction that moved the due date gives the title back the date it found when it is
// removed, the last one first: the database and the list's row alike.
TEST_F(Abas, RemovingTheInstructionsThatMovedTheDueDateGivesTheDatesBack)
{
    const double chave = chaveDe("20871/1");
    const std::string vencimento =
        "SELECT TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') FROM NIMBO_FIN.TITULO_RECEBER "
        "WHERE SEQUENCIAL_TITULO_RECEBER = :K";
    // a Friday, which the title's save keeps as it is
    session->execute(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET DATA_VENCIMENTO = TO_DATE('08/01/2027', 'DD/MM/YYYY') "
        "WHERE NUMERO_TITULO = '20871/1'");
    const std::string original = "08/01/2027";
    // Adds an instruction of kind 3 through its dialog, giving the title's new due date as typed
    // text.
    const auto alteraVencimento = [&](const QString& data) {
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe_Instrucao"_s, [data](TForm& f) {
            // The simulated keys go to whatever has the focus, so typing waits until this dialog
            // is the active window.
            EXPECT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f; }));
            TF_Titulo_Receber_Novo_Detalhe_Instrucao* d = F_Titulo_Receber_Novo_Detalhe_Instrucao;
            // Typed without setting a focus first: the code goes to the control that has it when
            // the dialog opens.
            vcl::testing::Type(u"3"_s);
            d->DBEdit2->SetFocus();
            // With the whole content selected, the typed date replaces what the edit held instead
            // of being added to it.
            d->DBEdit2->SelectAll();
            vcl::testing::Type(data);
            vcl::testing::Press(Qt::Key_S, Qt::ControlModifier);
        });
        Click(detalhe->b_add_instrucao);
        Script.Verify();
    };
    // Finds the instruction by its complement, which holds the due date it set, written as
    // dd/mm/yyyy. The cursor has to stand on it, because the button removes the current row.
    const auto exclui = [&](const QString& complemento) {
        ASSERT_TRUE(detalhe->Q_Instrucao->Locate(u"COMPLEMENTO"_s, complemento));
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        Click(detalhe->b_del_instrucao);
        Script.Verify();
    };
    // Reads the list's row in memory, not the table: after a removal both must show the same date.
    const auto dataDaLista = [&] {
        return lista->Q_Titulo_Receber->FieldByName(u"DATA_VENCIMENTO"_s)
            .AsDateTime()
            .date()
            .toString(u"dd/MM/yyyy"_s)
            .toStdString();
    };
    altera(chave, [&] {
        mostra(detalhe->TabSheet5);
        alteraVencimento(u"14/01/2027"_s);
        // Moves the clock on by a minute so that the two instructions do not share a time, which
        // would leave open which of them came last.
        SetNow(testsupport::defaultNow().addSecs(60));
        alteraVencimento(u"21/01/2027"_s);
        EXPECT_EQ(texto(vencimento, chave), "21/01/2027");
        // The dates went from 08/01 to 14/01 and then to 21/01. Removing the 21/01 instruction
        // must bring back 14/01, and removing the 14/01 one must bring back 08/01.
        exclui(u"21/01/2027"_s);
        EXPECT_EQ(texto(vencimento, chave), "14/01/2027");
        EXPECT_EQ(dataDaLista(), "14/01/2027");
        exclui(u"14/01/2027"_s);
        EXPECT_EQ(texto(vencimento, chave), original);
        EXPECT_EQ(dataDaLista(), original);
    });
    // The SQL has no :K, so this counts the whole table: no record of a moved due date may remain
    // once both instructions are gone.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_TITULO_VENCIMENTO", chave), 0);
}

// A comment is written by the follow-up dialog on its own, with the workstation's time and the
// database user; only its author changes it, and a long comment keeps its whole text.
TEST_F(Abas, ACommentIsWrittenByTheFollowUpDialogAndChangedOnlyByItsAuthor)
{
    const double chave = chaveDe("21150/1");
    altera(chave, [&] {
        mostra(detalhe->TabSheet6);
        db::TQuery& c = *detalhe->Q_Comentario;
        // The starting point for what follows: two comments, one by another user and one by NIMBO,
        // the user the test runs as.
        EXPECT_EQ(linhas(c, {"USUARIO", "COMENTARIO_RESUMO"}),
                  (std::vector<std::string>{
                      "MSANTOS | Cliente promete depositar o restante na sexta-feira.",
                      "NIMBO | Telefonei ao financeiro do cliente: o depósito de R$ 1.000,00 foi feito."}));

        Script.WhenModal(u"F_Acompanhamento_Titulo_Receber"_s, [](TForm& f) {
            EXPECT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f; }));
            TF_Acompanhamento_Titulo_Receber* d = F_Acompanhamento_Titulo_Receber;
            EXPECT_EQ(f.windowTitle(), u"Acompanhamento de Cobrança"_s);
            EXPECT_TRUE(d->DBRichEdit1->hasFocus());
            // The checkbox governs the date edit: it starts unchecked with the edit disabled, and
            // the space key pressed below toggles both.
            EXPECT_FALSE(d->cbProxAcompanhamento->Checked());
            EXPECT_FALSE(d->DBEDATA_PROX_OCORRENCIA->isEnabled());
            vcl::testing::Type(u"Cliente pediu a segunda via do boleto."_s);
            d->cbProxAcompanhamento->setFocus();
            vcl::testing::Press(Qt::Key_Space);
            EXPECT_TRUE(d->DBEDATA_PROX_OCORRENCIA->isEnabled());
            // Written straight into the dialog's dataset instead of typed, so that what is checked
            // is the date's survival when the box is cleared.
            d->MainTable->FieldByName(u"DATA_PROX_OCORRENCIA"_s)
                .SetAsDateTime(QDateTime(QDate(2026, 12, 18), QTime()));
            // unchecked again: the date edit is closed, the date stays
            vcl::testing::Press(Qt::Key_Space);
            EXPECT_FALSE(d->DBEDATA_PROX_OCORRENCIA->isEnabled());
            vcl::testing::Press(Qt::Key_S, Qt::ControlModifier);
        });
        Click(detalhe->b_add_adiciona);
        Script.Verify();
        // The author and the time come from the dialog, as the test typed neither. The next date
        // is expected although its checkbox was cleared before saving.
        EXPECT_EQ(
            texto("SELECT USUARIO || '|' || TO_CHAR(DATA_OCORRENCIA, 'DD/MM/YYYY HH24:MI') || '|' || "
                  "TO_CHAR(DATA_PROX_OCORRENCIA, 'DD/MM/YYYY') FROM NIMBO_FIN.COMENTARIO_TITULO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = :K AND COMENTARIO LIKE 'Cliente pediu%'",
                  chave),
            "NIMBO|15/12/2026 09:00|18/12/2026");
        // The two demo comments and the new one: the tab's dataset is read again without the tab
        // being changed.
        EXPECT_EQ(c.RecordCount(), 3);
        // the list shows the new comment's start, as stored
        EXPECT_EQ(c.FieldByName(u"COMENTARIO_RESUMO"_s).AsString(),
                  u"Cliente pediu a segunda via do boleto."_s);

        // another user's comment is not changed
        ASSERT_TRUE(c.Locate(u"USUARIO"_s, u"MSANTOS"_s));
        // The refusal takes the place of the dialog: no modal is registered for this click, only
        // the message.
        Script
            .Expect(mtInformation,
                    u"Não foi possível alterar o comentário. Apenas o usuário de criação poderá altera-lo!"_s)
            .Caption(u"Mensagem do Sistema"_s);
        Click(detalhe->b_Mod_Comentario);
        Script.Verify();

        // the author's long comment: the grid shows its start, the dialog edits it whole
        session->execute(
            "UPDATE NIMBO_FIN.COMENTARIO_TITULO_RECEBER SET COMENTARIO = RPAD('Histórico longo', 300, '.') "
            "WHERE USUARIO = 'NIMBO' AND COMENTARIO LIKE 'Telefonei%'");
        // Leaves the tab and comes back because its handler runs only on a change; this way the
        // text just updated in the table reaches the dataset.
        mostra(detalhe->TabSheet1);
        mostra(detalhe->TabSheet6);
        ASSERT_TRUE(c.Locate(u"DATA_PROX_OCORRENCIA"_s, QVariant()) || c.Locate(u"USUARIO"_s, u"NIMBO"_s));
        // The summary is the first 200 characters. "Histórico longo" has 15, so the RPAD to 300
        // adds 285 dots, of which the summary shows 185. This Locate settles which row the double
        // click edits.
        ASSERT_TRUE(c.Locate(u"COMENTARIO_RESUMO"_s, QString(u"Histórico longo"_s).leftJustified(200, u'.')));
        Script.WhenModal(u"F_Acompanhamento_Titulo_Receber"_s, [](TForm& f) {
            EXPECT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f; }));
            TF_Acompanhamento_Titulo_Receber* d = F_Acompanhamento_Titulo_Receber;
            // The full 300 characters, not the 200 of the summary: the dialog must load the stored
            // comment itself.
            EXPECT_EQ(d->DBRichEdit1->Text().size(), 300);
            EXPECT_TRUE(d->DBRichEdit1->hasFocus());
            // Moves to the end of the text, so that the exclamation mark becomes character 301.
            vcl::testing::Press(Qt::Key_End, Qt::ControlModifier);
            vcl::testing::Type(u"!"_s);
            vcl::testing::Press(Qt::Key_S, Qt::ControlModifier);
        });
        // Calls the grid's double-click handler directly; it acts on the row located above.
        detalhe->DBGrid4->OnDblClick(detalhe->DBGrid4);
        Script.Verify();
    });
    // 300 characters and the one typed. A save that went through the summary would have cut the
    // text to about 200.
    EXPECT_EQ(numero("SELECT MAX(LENGTH(COMENTARIO)) FROM NIMBO_FIN.COMENTARIO_TITULO_RECEBER WHERE "
                     "SEQUENCIAL_TITULO_RECEBER = :K",
                     chave),
              301);
}

// Who may remove a comment: its author where the company lets authors remove theirs, a collection
// user of the company where it lets them remove anyone's; a company without sales parameters, nobody.
TEST_F(Abas, ACommentIsRemovedByWhomTheSalesParametersAllow)
{
    struct Caso
    {
        const char* nome;
        const char* autor;
        // Goes into BO_PERMITE_USUARIO_EXCLUIR, which lets authors remove their own comments;
        // outros goes into BO_PERMITE_OUTROS_EXCLUIR, which lets collection users remove anyone's.
        int proprio;
        int outros;
        bool cobranca; // the user is one of the company's collection users
        bool semParametros;
        bool permitido;
    };
    // Each right is tested apart from the other. The second case is an author with proprio 0 and
    // outros 1 who is not a collection user, and is refused; the fifth is a collection user with
    // outros 0, refused for a comment by somebody else even though proprio is 1.
    const Caso casos[] = {
        {"the author, where authors remove theirs", "NIMBO", 1, 0, false, false, true},
        {"the author, where only collection users remove", "NIMBO", 0, 1, false, false, false},
        {"another's, by a user who collects nothing", "MSANTOS", 1, 1, false, false, false},
        {"another's, by a collection user", "MSANTOS", 0, 1, true, false, true},
        {"another's, by a collection user where they may not", "MSANTOS", 1, 0, true, false, false},
        {"a company without sales parameters", "NIMBO", 1, 1, true, true, false},
    };
    const double chave = chaveDe("21150/1");
    const std::string conta =
        "SELECT COUNT(*) FROM NIMBO_FIN.COMENTARIO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :K";
    altera(chave, [&] {
        mostra(detalhe->TabSheet6);
        db::TQuery& c = *detalhe->Q_Comentario;
        db::TField& empresa = lista->Q_Titulo_Receber->FieldByName(u"CODIGO_EMPRESA"_s);
        // Kept because one case changes the company in the list's row, and the original value must
        // be put back after it.
        const QVariant daEmpresa = empresa.Value();
        for (const Caso& k : casos) {
            SCOPED_TRACE(k.nome);
            dbserver::Binds b{{"P", dbserver::Value(k.proprio)}, {"O", dbserver::Value(k.outros)}};
            session->execute("UPDATE NIMBO_VEN.PARAMETROS SET BO_PERMITE_USUARIO_EXCLUIR = :P, "
                             "BO_PERMITE_OUTROS_EXCLUIR = :O WHERE CODIGO_EMPRESA = 1",
                             b);
            // Membership is cleared before each case and added only where wanted, so no case
            // inherits it from the one before.
            session->execute("DELETE FROM NIMBO_VEN.PARAMETROS_USUARIO_COBRANCA WHERE USUARIO = 'NIMBO'");
            if (k.cobranca)
                session->execute("INSERT INTO NIMBO_VEN.PARAMETROS_USUARIO_COBRANCA (CODIGO_EMPRESA, "
                                 "USUARIO) VALUES (1, 'NIMBO')");
            // Changed only in the list's row in memory; the sales parameters of company 1 stay as
            // set above.
            if (k.semParametros) empresa.SetAsFloat(99);
            ASSERT_TRUE(c.Locate(u"USUARIO"_s, QString::fromLatin1(k.autor)));
            // Being asked at all proves the right. The answer is no, so the comment survives and
            // the following cases find the same two rows.
            if (k.permitido)
                Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrNo);
            else
                Script
                    .Expect(mtInformation,
                            u"Não foi possível excluir o comentário. Por favor, verifique os parametros de "
                            u"\"Crédito e Cobrança\" nos Parâmetros de Vendas!"_s)
                    .Caption(u"Mensagem do Sistema"_s);
            Click(detalhe->b_Del_comentario);
            Script.Verify();
            // Restored before the next case, and before the dialog closes with the title's row
            // altered.
            empresa.SetValue(daEmpresa);
            EXPECT_EQ(numero(conta, chave), 2);
        }
        // allowed and confirmed, it is gone at once
        ASSERT_TRUE(c.Locate(u"USUARIO"_s, u"MSANTOS"_s));
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        Click(detalhe->b_Del_comentario);
        Script.Verify();
        EXPECT_EQ(numero(conta, chave), 1);
        EXPECT_EQ(c.RecordCount(), 1);
    });
}

// The history of demo title 21150/1 as each information tab shows it; the conversion, commission
// and PEFIN tabs read theirs when they are shown.
TEST_F(Abas, EachInformationTabShowsTheDemoTitlesHistory)
{
    const double chave = chaveDe("21150/1");
    altera(chave, [&] {
        // Read before a tab is changed, so the receipts must be loaded when the dialog opens. The
        // first row also shows the sum: 1.000,00 plus 12,50 of additions gives 1.012,50 net.
        EXPECT_EQ(
            linhas(*detalhe->Q_Baixa, {"ESPECIE", "DOCUMENTO", "VALOR", "ACRESCIMOS", "VALOR_LIQUIDO",
                                       "SITUACAO", "OBSERVACAO"}),
            (std::vector<std::string>{
                "FAT | 21150/1 | 1.000,00 | 12,50 | 1.012,50 | Aprovação | Depósito do cliente, parte do "
                "pedido 21150",
                "FAT | 21150/1 | 500,00 | 0,00 | 500,00 | Aguardando Aprovação | Acerto com o vendedor"}));
        mostra(detalhe->TabSheet2);
        EXPECT_TRUE(detalhe->DBGrid1->isVisible());

        mostra(detalhe->TabSheet8);
        EXPECT_EQ(
            linhas(*detalhe->Q_Comissao, {"CODIGO_REPRESENTANTE", "RAZAO_SOCIAL", "DATA_CRIACAO",
                                          "VALOR_BASE", "VALOR_COMISSAO", "STATUS"}),
            (std::vector<std::string>{
                "1 | CARLOS EDUARDO MENDES REPRESENTAÇÕES LTDA | 05/11/2026 | 2.500,00 | 75,00 | Pendente"}));
        // This title has no conversion in the demo data, so the panel that tells where a
        // commission went stays hidden.
        EXPECT_FALSE(detalhe->Pnl_ComissaoConversao->isVisible());

        mostra(detalhe->TabSheet9);
        EXPECT_EQ(linhas(*detalhe->Q_HistCancelamentoBaixa, {"Usuário", "Baixa", "Valor"}),
                  (std::vector<std::string>{"MSANTOS | 06/12/2026 | 250,00"}));

        mostra(detalhe->TabSheet6);
        EXPECT_EQ(detalhe->Q_Comentario->RecordCount(), 2);

        mostra(detalhe->TabSerasa);
        // With no rows there is no slip to show, so the button must be disabled too.
        EXPECT_TRUE(detalhe->Q_OrigemSerasa->IsEmpty());
        EXPECT_FALSE(detalhe->btnVisualizaBoletoSerasa->Enabled());

        mostra(detalhe->TabConversao);
        EXPECT_TRUE(detalhe->Q_Origem->IsEmpty());
        EXPECT_TRUE(detalhe->Q_Destino->IsEmpty());
    });
}

// A title that is both origin and destination of conversions lists the origins of all of them and
// the destinations of the last; a type that hands the commission over shows where it went. A title
// settled with no receipt row shows its own settlement.
TEST_F(Abas, ConversionsCommissionsHandedOverAndADirectSettlement)
{
    const double chave = chaveDe("21150/1");
    const double anterior = chaveDe("20871/1");
    const double seguinte = chaveDe("21102/1");
    // Settlement type 3 is the one converte gives its conversions; this setting makes it a type
    // that hands the commission over.
    session->execute(
        "UPDATE NIMBO_FIN.TIPO_BAIXA SET GERAR_ESTORNO_COMISSAO = 2 WHERE CODIGO_TIPO_BAIXA = 3");
    // Writes a conversion as a header and two items, one naming only the origin and one only the
    // destination. Item keys derive from the conversion's number: 901 gives 9011 and 9012.
    const auto converte = [&](int conversao, double origem, double destino) {
        dbserver::Binds b{{"C", dbserver::Value(conversao)},
                          {"O", dbserver::Value(origem)},
                          {"D", dbserver::Value(destino)}};
        session->execute("INSERT INTO NIMBO_FIN.CONVERSAO_TITULO_RECEBER (SEQUENCIAL_CONVERSAO, DATA, "
                         "CODIGO_CLIENTE, CODIGO_TIPO_BAIXA) VALUES (:C, SYSDATE, 101, 3)",
                         b);
        session->execute("INSERT INTO NIMBO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_ITEM_CONVERSAO, "
                         "SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_ORIGEM) VALUES (:C * 10 + 1, :C, :O)",
                         b);
        session->execute("INSERT INTO NIMBO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_ITEM_CONVERSAO, "
                         "SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_DESTINO) VALUES (:C * 10 + 2, :C, :D)",
                         b);
    };
    // Builds a chain with 21150/1 in the middle: conversion 901 turns 20871/1 into it, and 902
    // turns it into 21102/1.
    converte(901, anterior, chave);
    converte(902, chave, seguinte);
    altera(chave, [&] {
        mostra(detalhe->TabConversao);
        // The origins come from both conversions, so the title itself is listed as the origin of
        // 902. The destination is that of 902 alone; 901 would have given 21150/1.
        EXPECT_EQ(linhas(*detalhe->Q_Origem, {"NUMERO_TITULO"}),
                  (std::vector<std::string>{"20871/1", "21150/1"}));
        EXPECT_EQ(linhas(*detalhe->Q_Destino, {"NUMERO_TITULO"}), (std::vector<std::string>{"21102/1"}));
        // Showing the tab is expected to leave both conversion numbers in this table. The key
        // argument is 0 because the SQL has no :K.
        EXPECT_EQ(
            numero("SELECT COUNT(*) FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 50 AND NUMERO IN (901, 902)", 0), 2);

        mostra(detalhe->TabSheet8);
        EXPECT_TRUE(detalhe->Pnl_ComissaoConversao->isVisible());
        EXPECT_FALSE(detalhe->grdComissao->isVisible());
        // The key is turned into an integer first, because QString::number on a double would
        // switch to exponent notation for a large key. The caption ends in a carriage return,
        // which the comparison includes.
        EXPECT_EQ(detalhe->Lbl_TituloConversao->Caption(),
                  u"21102/1, chave "_s + QString::number(static_cast<qint64>(seguinte)) + u"\r"_s);
        // every change of tab hides it again
        mostra(detalhe->TabSheet9);
        // Another tab is showing, so isVisible would be false in either case. isVisibleTo asks
        // whether the panel would appear if its own page were shown.
        EXPECT_FALSE(detalhe->Pnl_ComissaoConversao->isVisibleTo(detalhe->TabSheet8));
        // the conversion settled the title: showing it dropped the day's quotation from the row
        Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s).Answer(mrNo);
    });

    // Settles the title in its own row only, without adding a receipt, so the line shown for it
    // can come from nothing but the title.
    session->execute(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = VALOR, DATA_BAIXA = TRUNC(SYSDATE) - 3, "
        "USUARIO_BAIXA = 'MSANTOS', CODIGO_TIPO_BAIXA = 'D' WHERE NUMERO_TITULO = '21040/1'");
    altera(chaveDe("21040/1"), [&] {
        EXPECT_EQ(linhas(*detalhe->Q_Baixa, {"ESPECIE", "DOCUMENTO", "USUARIO", "SITUACAO"}),
                  (std::vector<std::string>{"BAI | 21040/1 | MSANTOS | Aprovação"}));
    });
}

// Observations of a new title: "Adiciona" saves the title first, so the row takes its key; a row
// without its day or its value is dropped when posted; the rows are written with the title, and a
// deleted one at once.
TEST_F(Abas, ObservationsGoWithTheTitleAndARowWithoutDayOrValueIsDropped)
{
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET CODIGO_COOPERATIVA = 1");
    const std::string observacoes =
        "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_OBSERVACAO WHERE SEQUENCIAL_TITULO_RECEBER = :K";
    db::TQuery& q = *lista->Q_Titulo_Receber;
    q.Close();
    q.ParamByName(u"EMPRESA"_s).SetAsFloat(0);
    // altera is not used here, since the title does not exist yet: the list is opened for key -1
    // and the dialog is reached through B_Novo.
    q.ParamByName(u"CHAVE"_s).SetAsFloat(-1);
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
    q.Open();
    // Declared outside the handler because the key is known only once the dialog has created the
    // row; the last check uses it to prove that the handler ran.
    double chave = 0;
    Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe"_s, [&](TForm& form) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        // The fields are those of the list's own query: the detail edits the list's row, not a
        // copy of it.
        const auto campo = [&](const char* c) -> db::TField& {
            return q.FieldByName(QString::fromLatin1(c));
        };
        campo("NUMERO_TITULO").SetAsString(u"TST-0002"_s);
        campo("CODIGO_CLIENTE").SetAsInteger(101);
        campo("RAZAO_SOCIAL_CLIENTE").SetAsString(u"SUPERMERCADOS BOM PREÇO DO PLANALTO LTDA"_s);
        campo("CODIGO_EMPENHO").SetAsInteger(41201);
        campo("VALOR").SetAsFloat(8450);
        campo("DATA_VENCIMENTO").SetAsDateTime(QDateTime(QDate(2027, 1, 14), QTime()));
        // The key is read before the first save, so the new row must have it already; the count
        // below finds the saved title by it.
        chave = campo("CHAVE").AsFloat();
        mostra(detalhe->TabSheet3);
        db::TQuery& o = *detalhe->Q_Observacao;
        Click(detalhe->b_add_pagar);
        EXPECT_EQ(numero("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :K",
                         chave),
                  1);
        // The save made by the button must leave the title open for editing, with the observation
        // being inserted beside it.
        EXPECT_EQ(q.State(), db::dsEdit);
        ASSERT_EQ(o.State(), db::dsInsert);
        EXPECT_EQ(o.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat(), chave);
        EXPECT_GT(o.FieldByName(u"ID_TITULO_RECEBER_OBSERVACAO"_s).AsFloat(), 0);
        o.FieldByName(u"DIA"_s).SetAsString(u"03/12/2026"_s);
        o.FieldByName(u"N_NOTA"_s).SetAsString(u"20881"_s);
        o.FieldByName(u"SERIE"_s).SetAsString(u"1"_s);
        o.FieldByName(u"VALOR"_s).SetAsString(u"8.450,00"_s);
        o.Post();
        struct Caso
        {
            const char* nome;
            const char* dia;
            const char* valor;
        };
        // Both rows have a note number, so a missing day or value is enough to drop a row. The
        // count stays at 1, the complete row posted above.
        for (const Caso& c :
             {Caso{"without its day", "", "100,00"}, Caso{"without its value", "04/12/2026", ""}}) {
            SCOPED_TRACE(c.nome);
            Click(detalhe->b_add_pagar);
            o.FieldByName(u"DIA"_s).SetAsString(QString::fromUtf8(c.dia));
            o.FieldByName(u"N_NOTA"_s).SetAsString(u"20882"_s);
            o.FieldByName(u"VALOR"_s).SetAsString(QString::fromUtf8(c.valor));
            o.Post();
            EXPECT_EQ(o.RecordCount(), 1);
        }
        // Post keeps the observation in the dataset only: up to here the table has none, and
        // B_Grava writes the one row.
        EXPECT_EQ(numero(observacoes, chave), 0);
        Click(detalhe->B_Grava);
        EXPECT_EQ(numero(observacoes, chave), 1);
        // a row changed is written with the title's next save
        if (q.State() == db::dsBrowse) q.Edit();
        Click(detalhe->b_modifica_pagar);
        ASSERT_EQ(o.State(), db::dsEdit);
        o.FieldByName(u"N_NOTA"_s).SetAsString(u"20883"_s);
        o.Post();
        Click(detalhe->B_Grava);
        // The note number typed into N_NOTA is stored in the column OBSERVACAO2, hence the
        // different name in the query.
        EXPECT_EQ(numero("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_OBSERVACAO WHERE "
                         "SEQUENCIAL_TITULO_RECEBER = :K AND OBSERVACAO2 = '20883'",
                         chave),
                  1);
        // a deleted row is gone from the database at once
        ASSERT_TRUE(o.Locate(u"N_NOTA"_s, u"20883"_s));
        // No save follows this click, so the count of zero below comes from the button alone.
        Click(detalhe->b_exclui_pagar);
        EXPECT_EQ(numero(observacoes, chave), 0);
        // The handler closes the dialog itself, as altera would otherwise have done.
        Click(detalhe->B_Sair);
    });
    // Opens the dialog and so runs the handler registered above; its steps take place during this
    // click.
    lista->B_Novo->Click();
    Script.Verify();
    EXPECT_GT(chave, 0);
}
