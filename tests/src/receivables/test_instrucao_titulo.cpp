// The collection-instruction list over the demo's catalogue, with titles of its own: searching,
// adding one title or several with one complement, removing, confirming (one row per title, all or
// none, for 1,500 titles too), a title number with a quote, a species change with its account and
// charges, and returns mode (the complement from the return, the link to the return order, the
// closing check and what its "No" removes).

#include "platform/db/Database.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/receivables/U_Instrucao_Titulo.h"
#include "src/receivables/U_Instrucao_Titulo_Detalhe.h"
#include "tests/support/PluginScreen.h"

#include <QTest>

using namespace vcl;
using namespace Qt::StringLiterals;
using dbserver::Binds;
using dbserver::Value;
using vcl::testing::Click;

namespace {

// Drives the real form against the demo database: rows are inserted through the session, the form
// is worked by focus, keys and clicks, and the outcome is read back by SQL. The form lives in
// lista for one test. Titles found sit in Q_Titulo, titles listed in Q_Instrucao, and the tables
// are written when b_confirmar is clicked. Anything modal must be announced to Script before the
// step that opens it, because that step does not return until the dialog closes. Devolucao adds a
// return's data and DevolucaoFalha repeats its test with and without an outer transaction.
class Instrucoes : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in the base SetUp only returns from that function, so it is
        // tested here before a form is created on a session that may not be there.
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lista = Create<TF_Instrucao_Titulo>(Application);
    }
    // Runs after a skipped or failed SetUp too, when lista is still null. The form goes before the
    // base class takes down what it works on.
    void TearDown() override
    {
        FreeAndNil(lista);
        PluginScreenTest::TearDown();
    }

    // An open title of company 1 (local company 1) of client 131; returns its key.
    double titulo(const std::string& numero, double valor, const std::string& origem = "M", double banco = 0)
    {
        // The key is drawn first so that the inserted row and the returned value agree; tests use
        // it to find exactly their own rows.
        const double chave =
            session->scalar("SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL").toDouble();
        // A banco of 0 stands for no bank and is bound as NULL, so only a test that passes a bank
        // gets a title with one.
        Binds b{{"CHAVE", Value(chave)},
                {"NUMERO", Value(numero)},
                {"VALOR", Value(valor)},
                {"ORIGEM", Value(origem)},
                {"BANCO", banco ? Value(banco) : Value()}};
        // The company and client 131 come from the demo data. The due date lies after the day the
        // tests run on, which the period test relies on when it moves a single title to that day.
        session->execute(
            "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
            "CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, CODIGO_CLIENTE, DATA_EMISSAO, DATA_VENCIMENTO, "
            "VALOR, ORIGEM, CODIGO_BANCO) VALUES (:CHAVE, 1, 1, :NUMERO, 131, "
            "TO_DATE('01/12/2026', 'DD/MM/YYYY'), TO_DATE('10/01/2027', 'DD/MM/YYYY'), :VALOR, "
            ":ORIGEM, :BANCO)",
            b);
        return chave;
    }
    // Comes before instrucao() and the other helpers that move the focus, since typed keys need an
    // active window.
    void mostra() { vcl::testing::ShowAndActivate(lista); }
    // The instruction typed and left, as the user does.
    void instrucao(const QString& codigo)
    {
        lista->Edit_Instrucao->SetFocus();
        // Selecting the old text lets the new code replace it instead of being appended.
        lista->Edit_Instrucao->SelectAll();
        vcl::testing::Type(codigo);
        // Moving the focus away is what makes the form take the code: the caption and the species
        // field are settled on leaving. The form may move the focus on again, as it does for
        // instruction 7.
        lista->Word_Search->SetFocus();
    }
    void pesquisa(const QString& campo, const QString& operador, const QString& valor)
    {
        // findText gives -1 for a text that is not in the list, which would leave nothing chosen,
        // so the names passed must match the combo's entries exactly.
        lista->ComboBox1->SetItemIndex(lista->ComboBox1->findText(campo));
        lista->ComboBox2->SetItemIndex(lista->ComboBox2->findText(operador));
        lista->Word_Search->SetText(valor);
        Click(lista->B_Pesquisa);
    }
    void seleciona(const QString& numero)
    {
        // Locate makes the title the current row, which is the one marked next. Marks add up over
        // calls, so INS-1 followed by INS-3 leaves both selected. The assertion ends only this
        // helper; the calling test goes on.
        ASSERT_TRUE(lista->Q_Titulo->Locate(u"Numero"_s, numero));
        lista->DBGrid1->SelectedRows.SetCurrentRowSelected(true);
    }
    // The complement dialog answered with what is typed into it.
    void complemento(const QString& texto, const QString& observacao = QString())
    {
        // The handler runs later, inside the click that opens the dialog, so the texts are
        // captured by value: the parameters are gone by then.
        Script.WhenModal(u"F_Instrucao_Titulo_Detalhe"_s, [=, this](TForm& f) {
            // A failure is recorded without returning, so the handler still reaches B_OK and the
            // modal loop ends.
            if (!QTest::qWaitForWindowActive(&f)) ADD_FAILURE() << "not activated";
            TF_Instrucao_Titulo_Detalhe& d = *lista->F_Detalhe;
            // An empty text types nothing and accepts what the form put in the field, which is how
            // the returns tests take the proposed complement.
            if (!texto.isEmpty()) {
                d.DBEdit1->SetFocus();
                vcl::testing::Type(texto);
            }
            if (!observacao.isEmpty()) {
                d.DBMemo1->SetFocus();
                vcl::testing::Type(observacao);
            }
            Click(d.B_OK);
        });
    }
    void confirma()
    {
        // Verify fails if the message never came, so this helper is for confirmations that must
        // succeed; the failing ones click b_confirmar themselves.
        Script.Expect(mtInformation, u"Operação confirmada !"_s);
        Click(lista->b_confirmar);
        Script.Verify();
    }
    // Reads one number, the first column of a single row, which is enough for the COUNT queries.
    double conta(const std::string& sql, const Binds& b = {}) { return session->scalar(sql, b).toDouble(); }

    TF_Instrucao_Titulo* lista = nullptr;
};

// Several titles take one complement; a title listed leaves the grid and comes back when removed;
// confirming writes what is left in the list, with the session's user and the day's date.
TEST_F(Instrucoes, AddsRemovesAndConfirmsTheListedTitles)
{
    // INS-2 is never marked, so it shows that only selected rows are taken. The half in 300.5
    // shows the cents in the total.
    const double t1 = titulo("INS-1", 100), t2 = titulo("INS-2", 200), t3 = titulo("INS-3", 300.5);
    mostra();
    EXPECT_EQ(lista->Lb_Instrucao->Caption(), u"< Nenhum >"_s);
    EXPECT_EQ(lista->ComboBox1->Text(), u"Favorecido"_s);
    EXPECT_FALSE(lista->b_confirmar->isEnabled());
    instrucao(u"6"_s);
    EXPECT_EQ(lista->Lb_Instrucao->Caption(), u"MENSAGEM AO PAGADOR"_s);
    // Only a species change opens this field; instruction 6 leaves it closed.
    EXPECT_FALSE(lista->Edit_Especie->Enabled());
    pesquisa(u"Numero"_s, u"Iniciado"_s, u"INS-"_s);
    ASSERT_EQ(lista->Q_Titulo->RecordCount(), 3);

    seleciona(u"INS-1"_s);
    seleciona(u"INS-3"_s);
    complemento(u"Ligar antes"_s, u"Cliente pediu aviso"_s);
    // The Insert key adds the marked titles as b_adiciona does, but only while the grid has the
    // focus.
    lista->DBGrid1->SetFocus();
    vcl::testing::Press(Qt::Key_Insert);
    ASSERT_EQ(lista->Q_Instrucao->RecordCount(), 2);
    // 100 + 300.50 for the two listed titles; INS-2 is what remains in the grid.
    EXPECT_EQ(lista->Label6->Caption(), u"400,50"_s);
    EXPECT_EQ(lista->Q_Titulo->RecordCount(), 1);
    // The dialog was answered once, so equal texts in both rows prove that the one answer was
    // copied to each title.
    for (lista->Q_Instrucao->First(); !lista->Q_Instrucao->Eof(); lista->Q_Instrucao->Next()) {
        EXPECT_EQ(lista->Q_Instrucao->FieldByName(u"COMPLEMENTO"_s).AsString(), u"Ligar antes"_s);
        EXPECT_EQ(lista->Q_Instrucao->FieldByName(u"OBSERVACAO"_s).AsString(), u"Cliente pediu aviso"_s);
    }

    ASSERT_TRUE(lista->Q_Instrucao->Locate(u"NUMERO_TITULO"_s, u"INS-3"_s));
    lista->DBGrid2->SetFocus();
    // Ctrl+Delete takes the current row off the list: 400.50 - 300.50 leaves 100.00, and INS-3
    // joins INS-2 in the grid again.
    vcl::testing::Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(lista->Label6->Caption(), u"100,00"_s);
    EXPECT_EQ(lista->Q_Titulo->RecordCount(), 2);
    EXPECT_TRUE(lista->Q_Titulo->Locate(u"Numero"_s, u"INS-3"_s));
    EXPECT_EQ(
        conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER IN (:A, :B, :C)",
            Binds{{"A", Value(t1)}, {"B", Value(t2)}, {"C", Value(t3)}}),
        0); // nothing before confirming

    confirma();
    // All three keys are asked for, so a row written for INS-2 or for the removed INS-3 would show
    // up as a second row. USUARIO - UID is 0 when the row carries the session's own user.
    auto c = session->query(
        "SELECT SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, COMPLEMENTO, OBSERVACAO, "
        "TO_CHAR(DATA, 'DD/MM/YYYY'), USUARIO - UID, SEQ_CONTA_CORRENTE "
        "FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER IN (:A, :B, :C)",
        Binds{{"A", Value(t1)}, {"B", Value(t2)}, {"C", Value(t3)}});
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->value(0).toDouble(), t1);
    EXPECT_EQ(c->value(1).toDouble(), 6);
    EXPECT_EQ(c->value(2).text(), "Ligar antes");
    EXPECT_EQ(c->value(3).text(), "Cliente pediu aviso");
    // A fixed date, so the test holds only where the server's current day is the demo's day.
    EXPECT_EQ(c->value(4).text(), "15/12/2026");
    EXPECT_EQ(c->value(5).toDouble(), 0);
    // The account belongs to a species change; other instructions leave it null.
    EXPECT_TRUE(c->value(6).isNull());
    EXPECT_FALSE(c->next());
    // A successful confirmation empties the form for the next round: total, list, buttons and
    // instruction code.
    EXPECT_EQ(lista->Label6->Caption(), u"0,00"_s);
    EXPECT_TRUE(lista->Q_Instrucao->IsEmpty());
    EXPECT_FALSE(lista->b_confirmar->isEnabled());
    EXPECT_FALSE(lista->b_remove->isEnabled());
    EXPECT_EQ(lista->Edit_Instrucao->Text(), QString());
}

// More titles than one IN list of the server takes are listed, kept out of the grid and written.
TEST_F(Instrucoes, AThousandAndFiveHundredTitlesAtOnce)
{
    // The inserts share one transaction, committed before the form searches for them.
    session->startTransaction();
    // Starting at 10001 keeps the numbers equally long, LOTE-10001 to LOTE-11500, all under the
    // prefix searched for.
    for (int i = 1; i <= 1500; ++i)
        titulo("LOTE-" + std::to_string(10000 + i), 1);
    session->commit();
    mostra();
    instrucao(u"4"_s); // takes no complement: "." for every title
    pesquisa(u"Numero"_s, u"Iniciado"_s, u"LOTE-"_s);
    ASSERT_EQ(lista->Q_Titulo->RecordCount(), 1500);
    // Marks every row found, well above the 1,000 entries Oracle allows in one IN list.
    Click(lista->b_seleciona);
    EXPECT_EQ(lista->DBGrid1->SelectedRows.Count(), 1500);
    // The dialog still opens for an instruction without complement and has to be accepted, though
    // nothing is typed.
    complemento(QString());
    Click(lista->b_adiciona);
    EXPECT_EQ(lista->Q_Instrucao->RecordCount(), 1500);
    EXPECT_TRUE(lista->Q_Titulo->IsEmpty());
    // 1500 titles of 1.00 each, shown without a thousands separator.
    EXPECT_EQ(lista->Label6->Caption(), u"1500,00"_s);
    confirma();
    // The join counts a title only if its row has both the right instruction and the "."
    // complement, so a wrong value in any row lowers the count.
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_TITULO I, NIMBO_FIN.TITULO_RECEBER T "
              "WHERE T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER AND T.NUMERO_TITULO LIKE "
              "'LOTE-%' AND I.COMPLEMENTO = '.' AND I.CODIGO_INSTRUCAO_COBRANCA = 4"),
        1500);
}

// A searched value and a title number with a quote reach the server as values.
TEST_F(Instrucoes, ATitleNumberWithAQuote)
{
    const double chave = titulo("D'AVILA-7", 80);
    // The same number without the quote: a search that dropped the quote would find this title
    // instead.
    titulo("DAVILA-7", 90);
    mostra();
    instrucao(u"1"_s);
    pesquisa(u"Numero"_s, u"="_s, u"D'AVILA-7"_s);
    ASSERT_EQ(lista->Q_Titulo->RecordCount(), 1);
    complemento(u"5"_s);
    Click(lista->b_adiciona);
    confirma();
    // Counting by key proves that the row went to the title with the quote.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = :T "
                    "AND COMPLEMENTO = '5'",
                    Binds{{"T", Value(chave)}}),
              1);
}

// A species change needs a local company and an account of the species' bank; the title's row takes
// the species as complement and the account, and a title of other expenses at another bank gets the
// species' fine and daily interest.
TEST_F(Instrucoes, ASpeciesChangeWithItsAccount)
{
    // Origin "D" and a bank other than the species' bank 1 are the two conditions for taking over
    // the species' charges.
    const double chave = titulo("ESP-1", 1000, "D", 341);
    mostra();
    instrucao(u"7"_s);
    EXPECT_TRUE(lista->Edit_Especie->Enabled());
    // instrucao() left the focus in Word_Search, but the form sends it to the species for this
    // instruction, so the typing below lands there.
    EXPECT_TRUE(lista->Edit_Especie->Focused());
    vcl::testing::Type(u"9001"_s);
    lista->Word_Search->SetFocus();
    EXPECT_EQ(lista->Lb_Especie->Caption(), u"COBRANÇA BANCO DO BRASIL"_s);
    EXPECT_TRUE(lista->pnlContaCorrente->Visible());
    pesquisa(u"Numero"_s, u"="_s, u"ESP-1"_s);
    ASSERT_EQ(lista->Q_Titulo->RecordCount(), 1);

    // The species and the title are in place and the company is still missing, so the add must
    // stop at this message and list nothing.
    Script.Expect(mtInformation, u"Informe a Empresa Local!"_s);
    Click(lista->b_adiciona);
    Script.Verify();
    EXPECT_TRUE(lista->Q_Instrucao->IsEmpty());

    lista->EdtEmpresaLocal->SetFocus();
    vcl::testing::Type(u"1"_s);
    // Leaving the company field looks up its description; the account field is where the next
    // typing goes.
    lista->EdtContaCorrente->SetFocus();
    EXPECT_FALSE(lista->lblDescricaoEmpresaLocal->Caption().isEmpty());
    // Announced before the typing because the warning comes when the account field is left, not
    // when the title is added.
    Script.Expect(mtWarning,
                  u"Conta Corrente não cadastrada ou não pertence ao banco da Espécie de Cobrança!"_s);
    vcl::testing::Type(u"30012"_s); // the bank 104's account
    lista->Word_Search->SetFocus();
    Script.Verify();
    // The rejected number may still be in the field, so it is selected for the next one to replace
    // it.
    lista->EdtContaCorrente->SelectAll();
    vcl::testing::Type(u"452107"_s);
    lista->Word_Search->SetFocus();
    // The account's name, bank and branch are filled from the accepted account; bank 1 is the
    // species' bank.
    EXPECT_EQ(lista->lblDescricaoContaCorrente->Caption(), u"BB COBRANÇA ESCRITURAL"_s);
    EXPECT_TRUE(lista->lblDescricaoBanco->Caption().startsWith(u"1 - "_s));
    EXPECT_TRUE(lista->lblDescricaoAgencia->Caption().startsWith(u"3124 - "_s));

    // No row is marked here, so the add takes the current row, which the search and the messages
    // above may not have left on this title.
    ASSERT_TRUE(lista->Q_Titulo->Locate(u"Numero"_s, u"ESP-1"_s));
    Click(lista->b_adiciona); // no complement dialog for a species change
    ASSERT_EQ(lista->Q_Instrucao->RecordCount(), 1);
    // Read before confirming, which resets the account panel. The table stores this key of the
    // account, not the number 452107 that was typed.
    const double conta_ = lista->contaCorrenteSelecionada->getSequencialContaCorrente();
    confirma();
    auto c =
        session->query("SELECT I.COMPLEMENTO, I.OBSERVACAO, I.SEQ_CONTA_CORRENTE, T.MULTA, T.MORA_DIARIA "
                       "FROM NIMBO_FIN.INSTRUCAO_TITULO I, NIMBO_FIN.TITULO_RECEBER T "
                       "WHERE T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER AND "
                       "I.SEQUENCIAL_TITULO_RECEBER = :T",
                       Binds{{"T", Value(chave)}});
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->value(0).text(), "9001");
    // With no dialog there is no observation, and "." is written in its place.
    EXPECT_EQ(c->value(1).text(), ".");
    EXPECT_EQ(c->value(2).toDouble(), conta_);
    EXPECT_DOUBLE_EQ(c->value(3).toDouble(), 2);    // the species' fine itself
    EXPECT_DOUBLE_EQ(c->value(4).toDouble(), 0.33); // 1000 x 0.033%
    EXPECT_FALSE(lista->pnlContaCorrente->Visible());
}

// A confirmation whose second row fails writes nothing and keeps the list for another try.
// Each search of the instruction screen offers its rows: the instructions the user may give, the
// collection species of a species change, the local companies and the title species of the folders.
TEST_F(Instrucoes, EachSearchOffersItsRows)
{
    mostra();
    // Clicks a search button, counts the rows its dialog offers and closes it without choosing.
    // campo tells which of the two global search forms the button opens. Capturing n by reference
    // is sound because the click returns only after the dialog has closed.
    auto linhas = [&](TSpeedButton* b, bool campo = true) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_TRUE(b->isEnabled());
        // No query has -1 rows, so a dialog that never opened cannot pass for an empty one.
        int n = -1;
        Script.WhenModal(campo ? u"F_PesquisaGlobal2"_s : u"F_PesquisaGlobal"_s, [&](TForm& p) {
            n = (campo ? F_PesquisaGlobal2->Query : F_PesquisaGlobal->Query)->RecordCount();
            p.Close();
        });
        b->Click();
        Script.Verify();
        // Without this, a search offering nothing would agree with an empty table.
        EXPECT_GT(n, 0);
        return n;
    };
    // The list is limited to the instructions the server's permission function grants this user,
    // so the expected count asks the same function.
    EXPECT_EQ(linhas(lista->b_instrucao),
              conta("SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_COBRANCA WHERE "
                    "NIMBO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) = 1"));
    // The species search is open only during a species change, and the company search needs a
    // species whose account panel is showing.
    instrucao(u"7"_s);
    EXPECT_EQ(linhas(lista->b_especie), conta("SELECT COUNT(*) FROM NIMBO_FIN.ESPECIE_COBRANCA"));
    lista->Edit_Especie->SetFocus();
    vcl::testing::Type(u"9001"_s);
    lista->Word_Search->SetFocus();
    ASSERT_TRUE(lista->pnlContaCorrente->Visible());
    EXPECT_EQ(linhas(lista->b_pesquisaEmpresaLocal), conta("SELECT COUNT(*) FROM NIMBO_FIS.EMPRESA"));
    // linhas() requires an enabled button, so the closed folders and their species filter are
    // switched on before the species search is tried.
    lista->CheckBox2->SetChecked(true);
    lista->CheckBox2Click(lista->CheckBox2);
    lista->cbEspecie->SetChecked(true);
    lista->cbEspecieClick(lista->cbEspecie);
    // This search uses the other dialog, hence the false.
    EXPECT_EQ(linhas(lista->SpeedButton1, false), conta("SELECT COUNT(*) FROM NIMBO_FIN.ESPECIE_TITULO"));
}

TEST_F(Instrucoes, AFailedConfirmationWritesNothing)
{
    const double t1 = titulo("FAL-1", 10);
    const double t2 = titulo("FAL-2", 20);
    mostra();
    instrucao(u"6"_s);
    pesquisa(u"Numero"_s, u"Iniciado"_s, u"FAL-"_s);
    Click(lista->b_seleciona);
    complemento(u"Aviso"_s);
    Click(lista->b_adiciona);
    ASSERT_EQ(lista->Q_Instrucao->RecordCount(), 2);
    Binds apaga{{"T", Value(t2)}};
    // FAL-2 disappears from the server while it is still listed, so the first row can be written
    // and the second cannot.
    session->execute("DELETE FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T", apaga);
    bool erro = false;
    Script.WhenModal(u"F_Erro"_s, [&](TForm& e) {
        erro = true;
        e.SetModalResult(mrOk);
    });
    Click(lista->b_confirmar);
    EXPECT_TRUE(erro);
    // The form ends the transaction it opened even when the confirmation fails.
    EXPECT_FALSE(database().InTransaction());
    // FAL-1 was valid by itself; finding no row for it shows that the whole confirmation was
    // undone.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                    Binds{{"T", Value(t1)}}),
              0);
    EXPECT_EQ(lista->Q_Instrucao->RecordCount(), 2);
    EXPECT_TRUE(lista->b_confirmar->isEnabled());
}

// The period, the closed folders' titles (a closed load list, a species sent to the bank, a bank
// collection, no remittance instruction yet) and search-and-add, which gathers what each search
// finds and lists it at once.
TEST_F(Instrucoes, PeriodClosedFoldersAndSearchAndAdd)
{
    // Only PST-1 meets every condition of the closed folders. PST-2 gets a species no bank
    // collects, PST-3 already has an instruction that generates a remittance, and PST-4 has no
    // load list.
    const double pasta = titulo("PST-1", 10), semRemessa = titulo("PST-2", 20),
                 remetido = titulo("PST-3", 30);
    titulo("PST-4", 40);
    // The load list counts as closed through its DATA_BAIXA, and instruction 1 is made one that
    // generates a remittance. All four titles start with the same species, and PST-4 alone falls
    // due on the current day.
    session->executeScript(R"(
INSERT INTO NIMBO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, DATA_EMISSAO, VALOR_TOTAL) VALUES (99002, 1, 990002, SYSDATE, 60);
INSERT INTO NIMBO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_BAIXA) VALUES (1, 1, SYSDATE - 3, SYSDATE - 1);
INSERT INTO NIMBO_VEN.ITEM_ROMANEIO (SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO) VALUES (1, 7002);
UPDATE NIMBO_FIN.ESPECIE_TITULO SET REMESSA_BANCARIA = 1 WHERE SEQUENCIAL_ESPECIE_TITULO = 7;
UPDATE NIMBO_FIN.INSTRUCAO_COBRANCA SET GERA_REMESSA = 1 WHERE CODIGO_INSTRUCAO_COBRANCA = 1;
UPDATE NIMBO_FIN.TITULO_RECEBER SET SEQUENCIAL_ESPECIE_TITULO = 7, ID_ESPECIE_COBRANCA = 9001 WHERE NUMERO_TITULO LIKE 'PST-%';
UPDATE NIMBO_FIN.TITULO_RECEBER SET DATA_VENCIMENTO = TO_DATE('15/12/2026', 'DD/MM/YYYY') WHERE NUMERO_TITULO = 'PST-4';
)");
    // Ties three titles to order 7002, which is on the closed load list; PST-4 is left out on
    // purpose.
    for (double t : {pasta, semRemessa, remetido}) {
        Binds b{{"T", Value(t)}};
        session->execute("INSERT INTO NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, "
                         "SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (:T, 99002, 7002)",
                         b);
    }
    Binds b2{{"T", Value(semRemessa)}}, b3{{"T", Value(remetido)}};
    session->execute(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 3 WHERE SEQUENCIAL_TITULO_RECEBER = :T",
        b2); // a species that no bank collects
    session->execute(
        "INSERT INTO NIMBO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_TITULO_RECEBER, "
        "CODIGO_INSTRUCAO_COBRANCA, DATA, COMPLEMENTO) VALUES (NIMBO_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL, "
        ":T, 1, SYSDATE, '5')",
        b3);
    mostra();
    // Sorted, so the checks do not depend on the grid's order. The walk leaves the dataset at its
    // end, so a test must position it again before adding.
    const auto numeros = [&] {
        QStringList r;
        for (lista->Q_Titulo->First(); !lista->Q_Titulo->Eof(); lista->Q_Titulo->Next())
            r << lista->Q_Titulo->FieldByName(u"Numero"_s).AsString();
        r.sort();
        return r;
    };

    lista->CheckBox1->SetChecked(true); // today's due date only
    pesquisa(u"Numero"_s, u"Iniciado"_s, u"PST-"_s);
    EXPECT_EQ(numeros(), QStringList{u"PST-4"_s});

    lista->CheckBox2->SetChecked(true);
    // The two filters exclude each other: asking for closed folders switches the period off.
    EXPECT_FALSE(lista->CheckBox1->Checked());
    pesquisa(u"Numero"_s, u"Iniciado"_s, u"PST-"_s);
    EXPECT_EQ(numeros(), QStringList{u"PST-1"_s});
    lista->cbEspecie->SetChecked(true);
    // DUP is the species given to the titles above and keeps PST-1; TIT, tried next, matches none
    // of them.
    lista->edEspecie->SetText(u"DUP"_s);
    pesquisa(u"Numero"_s, u"Iniciado"_s, u"PST-"_s);
    EXPECT_EQ(numeros(), QStringList{u"PST-1"_s});
    lista->edEspecie->SetText(u"TIT"_s);
    pesquisa(u"Numero"_s, u"Iniciado"_s, u"PST-"_s);
    EXPECT_TRUE(numeros().isEmpty());
    // Both titles searched for below fail the closed folders' conditions, so that filter has to go
    // first.
    lista->CheckBox2->SetChecked(false);

    instrucao(u"6"_s);
    // Each search finds one title, and its dialog is announced anew because a handler answers one
    // opening. The count of 2 afterwards shows that the second search kept what the first had
    // listed.
    for (const QString& n : {u"PST-2"_s, u"PST-3"_s}) {
        lista->ComboBox1->SetItemIndex(lista->ComboBox1->findText(u"Numero"_s));
        lista->ComboBox2->SetItemIndex(lista->ComboBox2->findText(u"="_s));
        lista->Word_Search->SetText(n);
        complemento(u"Aviso"_s);
        Click(lista->SpeedButton2);
    }
    EXPECT_EQ(lista->Q_Instrucao->RecordCount(), 2);
    EXPECT_TRUE(numeros().isEmpty()); // what was found is listed, none offered twice
}

TEST_F(Instrucoes, SortingByAColumnTwiceSortsOnce)
{
    mostra();
    // The handler is called directly with a column that carries only a field name.
    TColumn coluna;
    coluna.FieldName = u"Valor"_s;
    lista->DBGrid1TitleClick(coluna);
    lista->DBGrid1TitleClick(coluna);
    // The second click has to replace the first sort clause; two of them would not be valid SQL,
    // and the query must still be open at the end.
    EXPECT_EQ(lista->Q_Titulo->SQLText().count(u"ORDER BY \""_s), 1);
    EXPECT_TRUE(lista->Q_Titulo->SQLText().endsWith(u"ORDER BY \"Valor\""_s));
    EXPECT_TRUE(lista->Q_Titulo->Active());
}

TEST_F(Instrucoes, TruncarRoundsHalfUpToCents)
{
    // The method rounds, despite its name: 2.345 gives 2.35 and 2.344 gives 2.34. Halves like
    // 2.345 have no exact binary form, so plain scaling by 100 can fall just under the half and
    // round down.
    const std::pair<double, double> casos[] = {
        {2.345, 2.35}, {2.344, 2.34}, {12.345, 12.35}, {0.005, 0.01}, {7, 7}};
    for (const auto& [valor, esperado] : casos)
        EXPECT_NEAR(lista->Truncar(valor), esperado, 1e-9) << valor;
}

// ---- returns mode ----

class Devolucao : public Instrucoes
{
protected:
    // Builds a return of order 7001: a note of 150 and two titles, 100 and 50, that make it up.
    // The guard is repeated because a fatal failure in the parent's SetUp does not stop this one.
    void SetUp() override
    {
        Instrucoes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        session->execute(
            "INSERT INTO NIMBO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
            "DATA_EMISSAO, VALOR_TOTAL) VALUES (99001, 1, 990001, SYSDATE, 150)");
        t1 = titulo("DEV-1", 100);
        t2 = titulo("DEV-2", 50);
        for (double t : {t1, t2}) {
            Binds b{{"T", Value(t)}};
            session->execute(
                "INSERT INTO NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, "
                "SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (:T, 99001, 7001)",
                b);
        }
        // given before the return: stays whatever the list does
        Binds b{{"T", Value(t1)}};
        session->execute("INSERT INTO NIMBO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
                         "SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, DATA, COMPLEMENTO) VALUES "
                         "(NIMBO_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL, :T, 2, SYSDATE, '10')",
                         b);
        // Each parameter gets a different code, so the code a test finds in the form tells which
        // parameter was used.
        session->execute(
            "UPDATE NIMBO_FIN.PARAMETROS SET INSTRUCAO_INTEGRAL_DEPOSITO = 2, "
            "INSTRUCAO_PARCIAL_DEPOSITO = 1, DEVOLUCAO_OUTRA_VENDA_S_ENVIO = 6, "
            "CLASSIFICACAO_SEM_ENVIO = 4, CODIGO_INSTRUCAO_INTEGRAL = 3 WHERE CODIGO_EMPRESA = 1");
        // TOTAL_DESCONTO_2 and the ICMS-ST, 25 + 5, give a complement of 30 per title. With the 10
        // already given, two titles reach 70, the value of TOTAL_DESCONTO, so this data closes
        // without a question. A test that wants the question changes the total before abre().
        dados.Tipo = 0;
        dados.Liquidacao = 1;
        dados.TOTAL_DESCONTO = 70;
        dados.TOTAL_DESCONTO_2 = 25;
        dados.TOTAL_VALOR_ICMS_ST = 5;
        dados.TOTAL_GERAL = 150;
        dados.CODIGO_INSTRUCAO_INTEGRAL = 2;
        dados.SEQUENCIAL_PEDIDO = 7001;
        dados.ID_DEVOLUCAO_PEDIDO = 501;
        dados.CodigoInstrucao = u"2"_s;
        // The quoted aliases are the field names the form and the tests use, such as Numero and
        // Valor. The order by number puts DEV-1 first, which the tests count on when they call
        // First().
        dados.SqlTitulos = uR"(SELECT T.SEQUENCIAL_TITULO_RECEBER "Chave", T.NUMERO_TITULO "Numero",
       T.DESCRICAO_TITULO "Favorecido", T.DATA_VENCIMENTO "Vencimento", T.VALOR "Valor", T.ABATIMENTO,
       T.NUMERO_TITULO_BANCO, NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO
  FROM NIMBO_FIN.V_Titulo_Receber T, NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER R
 WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
   AND R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
 ORDER BY T.NUMERO_TITULO)"_s;
    }
    void abre()
    {
        // The return's data goes in before the form is shown, so that it opens in returns mode.
        lista->PreparaDevolucao(dados);
        mostra();
    }
    // Includes the instruction given to DEV-1 beforehand, so the count is 1 before this list
    // writes anything and 3 after two more.
    double instrucoesDaLista()
    {
        return conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER IN (:A, :B)",
            Binds{{"A", Value(t1)}, {"B", Value(t2)}});
    }
    // Both titles instructed with the complement the return proposes.
    void instruiOsDois()
    {
        for (int i = 0; i < 2; ++i) {
            lista->Q_Titulo->First();
            lista->DBGrid1->SelectedRows.Clear();
            complemento(QString());
            Click(lista->b_adiciona);
            lista->Q_Titulo->Next();
        }
    }

    double t1 = 0, t2 = 0;
    TDevolucaoInstrucao dados;
};

TEST_F(Devolucao, TheReturnsTitlesAreInstructedAndLinkedToTheOrder)
{
    abre();
    // The titles come from the return's own query, so there is nothing to search for.
    EXPECT_FALSE(lista->B_Pesquisa->Enabled());
    EXPECT_FALSE(lista->ComboBox1->Enabled());
    EXPECT_EQ(lista->Edit_Instrucao->Text(), u"2"_s);
    EXPECT_EQ(lista->Lb_Instrucao->Caption(), u"CONCEDER ABATIMENTO"_s);
    ASSERT_EQ(lista->Q_Titulo->RecordCount(), 2);
    lista->Q_Titulo->First();
    complemento(QString());
    Click(lista->b_adiciona);
    EXPECT_EQ(lista->Q_Instrucao->FieldByName(u"COMPLEMENTO"_s).AsString(), u"30,00"_s); // 25 + 5
    EXPECT_EQ(lista->Q_Titulo->RecordCount(), 2); // not rebuilt after an add
    // Both titles are still in the grid after the add, so the second has to be reached by moving
    // the cursor.
    lista->Q_Titulo->Last();
    complemento(QString());
    Click(lista->b_adiciona);

    // The state is compared, not assumed: the list must leave a transaction as it found it, open
    // or not.
    const bool transacao = database().InTransaction();
    confirma();
    EXPECT_EQ(database().InTransaction(), transacao); // the wizard's, not the list's
    EXPECT_EQ(instrucoesDaLista(), 3);
    // Each written instruction needs its link to return order 501; the earlier one has a different
    // complement and no link.
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO D, NIMBO_FIN.INSTRUCAO_TITULO I "
              "WHERE I.SEQUENCIAL_INSTRUCAO_RECEBER = D.SEQUENCIAL_INSTRUCAO_RECEBER AND "
              "D.ID_DEVOLUCAO_PEDIDO = 501 AND I.COMPLEMENTO = '30,00'"),
        2);
    EXPECT_TRUE(lista->Q_Titulo->IsEmpty()); // the instructed titles leave the grid
    EXPECT_EQ(lista->Edit_Instrucao->Text(), u"2"_s);
    // The form remembers what it wrote, two instructions here; a "No" at closing removes that and
    // nothing else.
    EXPECT_EQ(lista->InstrucoesGravadas().size(), 2u);

    // 10 given before + 30 + 30 = TOTAL_DESCONTO: closes without a question
    lista->Close();
    EXPECT_FALSE(lista->isVisible());
}

// A total that does not agree asks; "No" removes what this list wrote, and only that, and the
// titles are offered again; "Yes" closes.
TEST_F(Devolucao, NoToTheClosingQuestionRemovesOnlyThisListsInstructions)
{
    // Changed before abre() hands the data over. The instructions will reach 10 + 30 + 30 = 70
    // against these 95, so closing has to ask.
    dados.TOTAL_DESCONTO = 95;
    abre();
    instruiOsDois();
    confirma();
    ASSERT_EQ(instrucoesDaLista(), 3);

    const QString pergunta = u"Valor da Instrução (R$ 70,00) não confere com o Valor Total da Devolução (R$ "
                             u"95,00). Deseja Continuar!"_s;
    Script.Expect(mtInformation, pergunta).Answer(mrNo);
    // Refusing to close is signalled by EAbort, which the test must catch; the form stays open.
    EXPECT_THROW(lista->Close(), EAbort);
    Script.Verify();
    EXPECT_TRUE(lista->isVisible());
    // What remains is the instruction of 10 given before the return, as the next query confirms.
    // The links to the return order must go along with the removed rows.
    EXPECT_EQ(instrucoesDaLista(), 1);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = :T AND "
              "COMPLEMENTO = '10'",
              Binds{{"T", Value(t1)}}),
        1);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO WHERE ID_DEVOLUCAO_PEDIDO = 501"),
        0);
    EXPECT_EQ(lista->Q_Titulo->RecordCount(), 2);

    // Only the 10 is left now, so the same question comes back with the new sum.
    Script
        .Expect(mtInformation,
                u"Valor da Instrução (R$ 10,00) não confere com o Valor Total da Devolução (R$ "
                u"95,00). Deseja Continuar!"_s)
        .Answer(mrYes);
    lista->Close();
    Script.Verify();
    EXPECT_FALSE(lista->isVisible());
}

// A confirmation that fails at its second title writes nothing, the retry writes once, and the
// closing question's "No" removes what every run of this showing wrote; inside the wizard's
// transaction as outside any.
class DevolucaoFalha : public Devolucao, public ::testing::WithParamInterface<bool>
{
};

TEST_P(DevolucaoFalha, AFailedConfirmationWritesNothingAndNoRemovesEveryRun)
{
    const bool transacao = GetParam();
    dados.TOTAL_DESCONTO = 95;
    abre();
    // Here the test plays the wizard and owns the transaction. A failed confirmation may then undo
    // its own rows only: a full rollback would also take the first run's.
    if (transacao) database().StartTransaction();
    const auto ligadas = [&] {
        return conta(
            "SELECT COUNT(*) FROM NIMBO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO WHERE ID_DEVOLUCAO_PEDIDO = 501");
    };
    // The rows under key 5 are expected to follow the linked instructions: 1 after the first run,
    // still 1 after the failure, 3 after the retry.
    const auto marcados = [&] { return conta("SELECT COUNT(*) FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 5"); };
    // first run: DEV-1 alone
    lista->Q_Titulo->First();
    complemento(QString());
    Click(lista->b_adiciona);
    confirma();
    ASSERT_EQ(instrucoesDaLista(), 2);
    // DEV-1 left the grid on confirming, so DEV-2 is the only title still offered.
    ASSERT_EQ(lista->Q_Titulo->RecordCount(), 1);
    // second run: DEV-1 again (a row of DEV-2 turned to it by hand), then DEV-2 with an instruction
    // that does not exist
    lista->Q_Titulo->First();
    // Both adds take DEV-2, since an add does not remove a title from the grid in returns mode.
    // The two rows are then edited into the case wanted.
    complemento(QString());
    Click(lista->b_adiciona);
    complemento(QString());
    Click(lista->b_adiciona);
    ASSERT_EQ(lista->Q_Instrucao->RecordCount(), 2);
    // The last row gets the missing instruction, so the failure comes after the first row has been
    // written. The field is read-only, so that is lifted for the edit and stays lifted until the
    // retry has mended the code.
    lista->Q_Instrucao->Last();
    db::TField& codigo = lista->Q_Instrucao->FieldByName(u"CODIGO_INSTRUCAO_COBRANCA"_s);
    const bool soLeitura = codigo.ReadOnly();
    codigo.SetReadOnly(false);
    lista->Q_Instrucao->Edit();
    codigo.SetAsFloat(99999);
    lista->Q_Instrucao->Post();
    // Pointing the first row at DEV-1 gives that title one row from the finished run and one from
    // the failing run. Undoing by title instead of by written row would lose the first.
    lista->Q_Instrucao->First();
    db::TField& titulo = lista->Q_Instrucao->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s);
    const bool tituloSoLeitura = titulo.ReadOnly();
    titulo.SetReadOnly(false);
    lista->Q_Instrucao->Edit();
    titulo.SetAsFloat(t1);
    lista->Q_Instrucao->Post();
    titulo.SetReadOnly(tituloSoLeitura);
    bool erro = false;
    Script.WhenModal(u"F_Erro"_s, [&](TForm& e) {
        erro = true;
        e.SetModalResult(mrOk);
    });
    Click(lista->b_confirmar);
    Script.Verify();
    EXPECT_TRUE(erro);
    EXPECT_EQ(database().InTransaction(), transacao);
    // The earlier instruction of 10 and the first run's row; nothing of the failed run stays, on
    // the server or among the keys the form remembers.
    EXPECT_EQ(instrucoesDaLista(), 2);
    EXPECT_EQ(ligadas(), 1);
    EXPECT_EQ(marcados(), 1);
    EXPECT_EQ(lista->InstrucoesGravadas().size(), 1u);
    EXPECT_EQ(lista->Q_Instrucao->RecordCount(), 2);
    EXPECT_TRUE(lista->b_confirmar->isEnabled());

    // the retry, with the instruction mended, writes both once
    lista->Q_Instrucao->Last();
    lista->Q_Instrucao->Edit();
    codigo.SetAsFloat(2);
    lista->Q_Instrucao->Post();
    codigo.SetReadOnly(soLeitura);
    confirma();
    EXPECT_EQ(database().InTransaction(), transacao);
    // The 2 from before plus the 2 of the retry. Links and remembered keys come to 3, because the
    // instruction given before the return is in neither.
    EXPECT_EQ(instrucoesDaLista(), 4);
    EXPECT_EQ(ligadas(), 3);
    EXPECT_EQ(marcados(), 3);
    EXPECT_EQ(lista->InstrucoesGravadas().size(), 3u);

    // 10 + 30 + 30 + 30 = 100, not 95: "No" takes back the three of both runs
    Script
        .Expect(mtInformation,
                u"Valor da Instrução (R$ 100,00) não confere com o Valor Total da Devolução (R$ "
                u"95,00). Deseja Continuar!"_s)
        .Answer(mrNo);
    EXPECT_THROW(lista->Close(), EAbort);
    Script.Verify();
    EXPECT_EQ(instrucoesDaLista(), 1);
    EXPECT_EQ(ligadas(), 0);
    EXPECT_EQ(lista->Q_Titulo->RecordCount(), 2);
    // The test opened this transaction, so the test ends it; the list must have left it open to
    // this point.
    if (transacao) database().Commit();
}

// Bool() gives false and true, and the function turns them into readable test names, which
// googletest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Transacao, DevolucaoFalha, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("InsideTheWizardsTransaction")
                                            : std::string("OutsideAnyTransaction");
                         });

// The complement the return proposes for the grid's title, by the return's rules.
TEST_F(Devolucao, TheComplementFollowsTheReturnsRules)
{
    // Set before abre() so that the grid reads it. DEV-1 now has 100 - 10 = 90 open.
    session->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET ABATIMENTO = 10 WHERE NUMERO_TITULO = 'DEV-1'");
    struct Caso
    {
        int abatimento;
        QString composicao;
        int liquidacao;
        double totalDesconto, desconto2, sobrepreco;
        QString complemento;
    };
    abre();
    // In the last case 1234.5 + 5 exceeds the open value, so 90 is proposed again, however large
    // the discount.
    const Caso casos[] = {
        {1, QString(), 1, 95, 0, 0, u"90"_s},     // VALOR 100 < ABATIMENTO 10 + 95: VALOR - ABATIMENTO
        {1, QString(), 1, 50, 0, 0, u"50"_s},     // otherwise TOTAL_DESCONTO
        {0, u"O"_s, 1, 0, 0, 12.345, u"12,35"_s}, // the surcharge discount rounded
        {0, QString(), 1, 0, 95, 0, u"90"_s},     // open value 90 below 95 + 5: the open value
        {0, QString(), 0, 0, 25, 0, u"150"_s},    // partial of kind 0: TOTAL_GERAL
        {0, QString(), 1, 0, 1234.5, 0, u"90"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.complemento.toStdString());
        // Only these fields vary; the others keep their values from SetUp, such as the ICMS-ST of
        // 5 and the TOTAL_GERAL of 150 that the fifth case proposes.
        dados.Abatimento = c.abatimento;
        dados.Composicao = c.composicao;
        dados.Liquidacao = c.liquidacao;
        dados.TOTAL_DESCONTO = c.totalDesconto;
        dados.TOTAL_DESCONTO_2 = c.desconto2;
        dados.DESCONTO_SOBREPRECO = c.sobrepreco;
        // Called again on a form already showing, this replaces the previous case's rules and
        // offers the titles anew.
        lista->PreparaDevolucao(dados);
        ASSERT_TRUE(lista->Q_Titulo->Locate(u"Numero"_s, u"DEV-1"_s));
        QString proposto;
        // The proposal is read from the pending row while the dialog is open, before anything is
        // accepted. Cancelling then drops that row, so the list is empty for the next case.
        Script.WhenModal(u"F_Instrucao_Titulo_Detalhe"_s, [&](TForm&) {
            proposto = lista->Q_Instrucao->FieldByName(u"COMPLEMENTO"_s).AsString();
            Click(lista->F_Detalhe->B_Cancela);
        });
        Click(lista->b_adiciona);
        EXPECT_EQ(proposto, c.complemento);
        EXPECT_TRUE(lista->Q_Instrucao->IsEmpty());
    }
}

// Leaving the species presets the return's instruction by the kind of return and settlement.
TEST_F(Devolucao, TheSpeciesPresetsTheInstruction)
{
    struct Caso
    {
        int tipo, liquidacao;
        bool opcao;
        QString codigo;
    };
    // Kinds 0 and 1 depend on the settlement, kind 8 gives 6 with either one, and both opcao and
    // kind 6 lead to the classification's code 4. The codes are those SetUp put in the parameters.
    const Caso casos[] = {
        {0, 1, false, u"2"_s},                       // integral, by deposit
        {1, 0, false, u"1"_s},                       // partial, by deposit
        {8, 1, false, u"6"_s},                       // goods sold again, whatever the settlement
        {8, 0, false, u"6"_s}, {0, 1, true, u"4"_s}, // classification
        {6, 0, false, u"4"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        dados.Tipo = c.tipo;
        dados.Liquidacao = c.liquidacao;
        dados.Opcao = c.opcao;
        // Every case starts as a species change, code 7, which no case expects, so the code found
        // afterwards must have been set on leaving the species.
        dados.CodigoInstrucao = u"7"_s;
        lista->PreparaDevolucao(dados);
        // The window is never shown in this test, so the show and exit handlers are called by hand
        // in the order the form would run them.
        lista->FormShow(lista);
        lista->Edit_Especie->SetText(u"1"_s); // no electronic collection
        lista->Edit_EspecieExit(lista->Edit_Especie);
        EXPECT_EQ(lista->Edit_Instrucao->Text(), c.codigo);
        EXPECT_FALSE(lista->Lb_Instrucao->Caption().isEmpty());
    }
}

} // namespace
