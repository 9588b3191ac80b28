// The collection-instruction dialogs over the demo's catalogue: the title detail's dialog (the
// complement field by the instruction's kind, the codes refused, the search, a new title's date,
// an existing instruction whose observation alone changes), the observation viewer's scroll bar,
// and the instruction list's complement check and what it writes into the row.

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/receivables/U_Instrucao_Titulo_Detalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "src/receivables/U_Titulo_Receber_Novo_Observacao_Instrucao.h"
#include "tests/support/PluginScreen.h"

#include <QTest>

using namespace vcl;
using namespace Qt::StringLiterals;
using vcl::testing::Click;

namespace {

// Shared fixture that puts one demo title and its instructions behind the title detail's dialog.
// Two queries feed it: titulo holds the single title row, whose insert or edit state decides how a
// new instruction is dated, and instrucoes holds that title's instructions with cached updates,
// written through upd. A test first sets titulo's state, then registers a driver with quando, and
// only then opens the dialog, because the opening call blocks until the driver has closed the
// form. Results are read from instrucoes while the row is pending, or through session once it is
// saved.
class Instrucoes : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // Returning here leaves the pointers null, so TearDown, which runs even after a skip or a
        // fatal failure, must cope with objects that were never created.
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        chaveTitulo = session
                          ->scalar("SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER "
                                   "WHERE NUMERO_TITULO = '20871/1'")
                          .toDouble();
        titulo = new db::TQuery();
        titulo->DatabaseName = u"Data_Base"_s;
        titulo->SetSQLText(
            u"SELECT SEQUENCIAL_TITULO_RECEBER CHAVE, DATA_VENCIMENTO FROM NIMBO_FIN.TITULO_RECEBER "
            u"WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE"_s);
        titulo->ParamByName(u"CHAVE"_s).SetAsFloat(chaveTitulo);
        titulo->Open();

        // The joined SELECT also brings DESCRICAO from the catalogue, so the statements that write
        // a row are given by hand and name columns of INSTRUCAO_TITULO alone. An existing row gets
        // nothing but its OBSERVACAO updated, found by the key's OLD_ value.
        upd.InsertSQL
            << u"INSERT INTO NIMBO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
               u"SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, DATA, COMPLEMENTO, OBSERVACAO) "
               u"VALUES (:SEQUENCIAL_INSTRUCAO_RECEBER, :SEQUENCIAL_TITULO_RECEBER, "
               u":CODIGO_INSTRUCAO_COBRANCA, :DATA, :COMPLEMENTO, :OBSERVACAO)"_s;
        upd.ModifySQL << u"UPDATE NIMBO_FIN.INSTRUCAO_TITULO SET OBSERVACAO = :OBSERVACAO WHERE "
                         u"SEQUENCIAL_INSTRUCAO_RECEBER = :OLD_SEQUENCIAL_INSTRUCAO_RECEBER"_s;
        instrucoes = new db::TQuery();
        instrucoes->DatabaseName = u"Data_Base"_s;
        // The (+) makes this an outer join: an instruction whose code is null or has no match in
        // the catalogue still comes back, with a null DESCRICAO.
        instrucoes->SetSQLText(uR"(SELECT I.SEQUENCIAL_INSTRUCAO_RECEBER, I.SEQUENCIAL_TITULO_RECEBER, I.DATA,
       I.CODIGO_INSTRUCAO_COBRANCA, C.DESCRICAO, I.COMPLEMENTO, I.OBSERVACAO
  FROM NIMBO_FIN.INSTRUCAO_TITULO I, NIMBO_FIN.INSTRUCAO_COBRANCA C
 WHERE C.CODIGO_INSTRUCAO_COBRANCA(+) = I.CODIGO_INSTRUCAO_COBRANCA
   AND I.SEQUENCIAL_TITULO_RECEBER = :CHAVE)"_s);
        instrucoes->ParamByName(u"CHAVE"_s).SetAsFloat(chaveTitulo);
        instrucoes->CachedUpdates = true;
        instrucoes->UpdateObject = &upd;
        // what the title detail fills in a new instruction
        instrucoes->OnNewRecord = [this](db::TDataSet& d) {
            // A fixed key lets the tests find the new row afterwards, or prove that none was
            // saved, by asking for 9100.
            d.FieldByName(u"SEQUENCIAL_INSTRUCAO_RECEBER"_s).SetAsFloat(9100);
            d.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetAsFloat(chaveTitulo);
            // Deliberately another day than the 15 December the tests expect from the server, so a
            // date that was kept can be told from one that was replaced.
            d.FieldByName(u"DATA"_s).SetAsDateTime(QDateTime(QDate(2026, 12, 1), QTime()));
        };
        instrucoes->Open();
        DSQ_Instrucao_Titulo = new db::TDataSource();
        DSQ_Instrucao_Titulo->SetDataSet(instrucoes);

        dialogo = Create<TF_Titulo_Receber_Novo_Detalhe_Instrucao>(Application);
        dialogo->SetDataSource(DSQ_Instrucao_Titulo);
        dialogo->Q_Titulo_Receber = titulo;
    }
    void TearDown() override
    {
        // The dialog goes first because it refers to the data source and to titulo; the data
        // source then goes before the query it points at.
        FreeAndNil(dialogo);
        delete DSQ_Instrucao_Titulo;
        delete instrucoes;
        delete titulo;
        PluginScreenTest::TearDown();
    }

    // The modal dialog driven once the window system has activated it.
    void quando(const QString& nome, std::function<void(TForm&)> driver)
    {
        Script.WhenModal(nome, [driver](TForm& f) {
            if (!QTest::qWaitForWindowActive(&f))
                ADD_FAILURE() << "not activated: " << f.Name().toStdString();
            driver(f);
        });
    }
    // Types a code into "Instrução" and leaves it for the observation.
    void digitaCodigo(const QString& codigo)
    {
        dialogo->DBEdit1->SetFocus();
        dialogo->DBEdit1->SelectAll();
        vcl::testing::Type(codigo);
        dialogo->DBMemo1->SetFocus();
    }
    QString campo(const char* nome) { return instrucoes->FieldByName(QString::fromLatin1(nome)).AsString(); }

    double chaveTitulo = 0;
    db::TQuery* titulo = nullptr;
    // Held by value while instrucoes keeps its address, so the query has to be deleted before the
    // fixture's members are destroyed; TearDown does that.
    db::TUpdateSQL upd;
    db::TQuery* instrucoes = nullptr;
    db::TDataSource* DSQ_Instrucao_Titulo = nullptr;
    TF_Titulo_Receber_Novo_Detalhe_Instrucao* dialogo = nullptr;
};

TEST_F(Instrucoes, TheComplementFollowsTheKindOfTheInstruction)
{
    struct Caso
    {
        const char* codigo;
        QString descricao;
        bool habilitado;
        QString mascara;
        QString complemento; // after leaving the code
        bool somenteLeitura;
    };
    // The order matters, since all the codes are typed into the same pending row. Code 5 leaves a
    // "." in a read-only field, code 4 then shows the read-only state lifted, and code 1 still
    // finds that "." although its own complement can be typed.
    const Caso casos[] = {
        {"3", u"ALTERAR VENCIMENTO"_s, true, u"99/99/0000"_s, QString(), false},
        {"6", u"MENSAGEM AO PAGADOR"_s, true, QString(), QString(), false},
        {"5", u"SUSTAR PROTESTO"_s, true, QString(), u"."_s, true},
        {"4", u"NÃO PROTESTAR"_s, false, QString(), u"."_s, false},
        // a complement the instruction takes is typed over what the previous one left
        {"1", u"PROTESTAR APÓS N DIAS"_s, true, QString(), u"."_s, false},
    };
    titulo->Edit(); // the title is being edited: the date stays the row's
    quando(u"F_Titulo_Receber_Novo_Detalhe_Instrucao"_s, [&](TForm&) {
        EXPECT_TRUE(dialogo->DBEdit1->Focused());
        EXPECT_FALSE(dialogo->AdrockDBDateTimeEdit1->Enabled());
        EXPECT_TRUE(dialogo->b_instrucao->Enabled());
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.codigo);
            digitaCodigo(QString::fromLatin1(c.codigo));
            EXPECT_EQ(campo("DESCRICAO"), c.descricao);
            EXPECT_EQ(dialogo->DBEdit2->Enabled(), c.habilitado);
            EXPECT_EQ(dialogo->DBEdit2->EditMask(), c.mascara);
            EXPECT_EQ(campo("COMPLEMENTO"), c.complemento);
            EXPECT_EQ(instrucoes->FieldByName(u"COMPLEMENTO"_s).ReadOnly(), c.somenteLeitura);
        }
        // Code 1 is still the current one here. SelectAll replaces the leftover "." so that "30"
        // is stored and not ".30", and moving on to the memo takes the focus out of the complement
        // before saving.
        dialogo->DBEdit2->SetFocus();
        dialogo->DBEdit2->SelectAll();
        vcl::testing::Type(u"30"_s);
        dialogo->DBMemo1->SetFocus();
        vcl::testing::Type(u"Protestar se nao pago"_s);
        Click(dialogo->B_Grava);
    });
    // Blocks until the driver above has saved. The query after it goes to the table itself, so it
    // shows that the cached row was really inserted and that its date is still the one OnNewRecord
    // gave.
    dialogo->NovoRegistro(*instrucoes);
    auto c = session->query(
        "SELECT CODIGO_INSTRUCAO_COBRANCA, COMPLEMENTO, OBSERVACAO, TO_CHAR(DATA, 'DD/MM/YYYY') "
        "FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 9100");
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->value(0).toDouble(), 1);
    EXPECT_EQ(c->value(1).text(), "30");
    EXPECT_EQ(c->value(2).text(), "Protestar se nao pago");
    EXPECT_EQ(c->value(3).text(), "01/12/2026");
}

TEST_F(Instrucoes, CodesNotGivenOnReceivablesOrNotTheUsersAreRefused)
{
    titulo->Edit();
    quando(u"F_Titulo_Receber_Novo_Detalhe_Instrucao"_s, [&](TForm& f) {
        for (const char* codigo : {"8", "99"}) { // not visible on receivable titles; no such instruction
            SCOPED_TRACE(codigo);
            Script.Expect(mtError, u"A instrução de cobrança informada não é válida."_s);
            dialogo->DBEdit1->SetFocus();
            dialogo->DBEdit1->SelectAll();
            vcl::testing::Type(QString::fromLatin1(codigo));
            // The refusal comes out of the focus change as EAbort, after its message has been
            // shown, and the focus stays on the code. That is why the last code below can be typed
            // without setting the focus again.
            EXPECT_THROW(dialogo->DBMemo1->SetFocus(), EAbort);
            EXPECT_TRUE(dialogo->DBEdit1->Focused());
            Script.Verify();
        }
        // Code 9 exists but is denied to this user, so it gets an information message naming the
        // user and the instruction, not the error shown for 8 and 99.
        Script.Expect(mtInformation,
                      u"Operação não permitida! Usuário: \"NIMBO\", não tem permissão na instrução de "
                      u"cobrança: \"CONCEDER DESCONTO\".  Por favor, verifique"_s);
        dialogo->DBEdit1->SelectAll();
        vcl::testing::Type(u"9"_s);
        EXPECT_THROW(dialogo->DBMemo1->SetFocus(), EAbort);
        // Drops the pending row before closing, so that the count after the dialog finds no 9100.
        instrucoes->Cancel();
        f.Close();
    });
    dialogo->NovoRegistro(*instrucoes);
    EXPECT_EQ(
        session
            ->scalar(
                "SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 9100")
            .toDouble(),
        0);
}

TEST_F(Instrucoes, TheSearchListsWhatTheUserMayGiveOnReceivables)
{
    titulo->Edit();
    quando(u"F_Titulo_Receber_Novo_Detalhe_Instrucao"_s, [&](TForm& f) {
        // Registered inside the outer driver and before F3 is pressed, because the key press does
        // not return until the search form has closed. The values chosen there can therefore be
        // checked right after it.
        quando(u"F_PesquisaGlobal"_s, [&](TForm& p) {
            auto& pesquisa = static_cast<TF_PesquisaGlobal&>(p);
            EXPECT_EQ(pesquisa.Query->RecordCount(), 7); // neither 8 (not on receivables) nor 9 (not NIMBO's)
            // The last row listed is code 7, whose description and disabled complement are checked
            // once the search has closed.
            pesquisa.Query->Last();
            Click(pesquisa.B_OK);
        });
        dialogo->DBEdit1->SetFocus();
        vcl::testing::Press(Qt::Key_F3);
        EXPECT_EQ(campo("CODIGO_INSTRUCAO_COBRANCA"), u"7"_s);
        EXPECT_EQ(campo("DESCRICAO"), u"ALTERAR ESPÉCIE DE COBRANÇA"_s);
        EXPECT_FALSE(dialogo->DBEdit2->Enabled());
        instrucoes->Cancel();
        f.Close();
    });
    dialogo->NovoRegistro(*instrucoes);
}

TEST_F(Instrucoes, ANewTitlesInstructionIsDatedTodayByTheServer)
{
    // With the title itself being inserted, the dialog replaces the 1 December from OnNewRecord
    // with 15 December. QDateTime takes the null QTime as midnight, so the comparison covers a
    // date with no time of day.
    titulo->Insert();
    quando(u"F_Titulo_Receber_Novo_Detalhe_Instrucao"_s, [&](TForm& f) {
        EXPECT_EQ(instrucoes->FieldByName(u"DATA"_s).AsDateTime(), QDateTime(QDate(2026, 12, 15), QTime()));
        EXPECT_FALSE(dialogo->AdrockDBDateTimeEdit1->Enabled());
        instrucoes->Cancel();
        f.Close();
    });
    dialogo->NovoRegistro(*instrucoes);
}

TEST_F(Instrucoes, AnExistingInstructionChangesItsObservationOnly)
{
    titulo->Edit();
    // The check at the end looks the observation up by title, not by instruction, so it needs the
    // title to have exactly one.
    ASSERT_EQ(instrucoes->RecordCount(), 1);
    quando(u"F_Titulo_Receber_Novo_Detalhe_Instrucao"_s, [&](TForm&) {
        // The protection of the other fields is checked on the controls, since upd's UPDATE writes
        // the observation alone and the table could not show a change to the rest. The list type
        // is spelled out because pointers to different control classes give no common type to
        // deduce.
        for (TControl* c :
             std::initializer_list<TControl*>{dialogo->AdrockDBDateTimeEdit1, dialogo->DBEdit1,
                                              dialogo->DBEdit2, dialogo->DBText3, dialogo->b_instrucao})
            EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
        EXPECT_TRUE(dialogo->DBMemo1->Enabled());
        dialogo->DBMemo1->SetFocus();
        vcl::testing::Type(u"Conferido com o cliente."_s);
        Click(dialogo->B_Grava);
    });
    dialogo->AlteraRegistro(*instrucoes);
    EXPECT_EQ(
        session
            ->scalar("SELECT OBSERVACAO FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                     dbserver::Binds{{"T", dbserver::Value(chaveTitulo)}})
            .text(),
        "Conferido com o cliente.");
}

TEST_F(Instrucoes, TheObservationViewerScrollsOnlyALongText)
{
    auto* viewer = Create<TF_Titulo_Receber_Novo_Observacao_Instrucao>(Application);
    viewer->SetDataSource(DSQ_Instrucao_Titulo);
    EXPECT_EQ(viewer->B_OK->Caption(), u"&Sair"_s);
    EXPECT_FALSE(viewer->B_Cancela->Visible());
    // The two sides of the limit: 500 characters keep the bar as needed, 501 make it always
    // visible. The text is set in the pending row and cancelled after each showing, so nothing is
    // saved.
    for (int tamanho : {500, 501}) {
        SCOPED_TRACE(tamanho);
        instrucoes->Edit();
        instrucoes->FieldByName(u"OBSERVACAO"_s).SetAsString(QString(tamanho, u'x'));
        quando(u"F_Titulo_Receber_Novo_Observacao_Instrucao"_s, [&](TForm&) {
            EXPECT_EQ(viewer->DBMemo1->verticalScrollBarPolicy(),
                      tamanho > 500 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
            Click(viewer->B_OK);
        });
        viewer->ShowModal();
        instrucoes->Cancel();
    }
    viewer->Free();
}

// Adds to the base fixture the instruction list's own dialog, with a bare form and edit standing
// in for the list. The instruction's code comes from Edit_Instrucao and not from the row, so a
// test sets that text, appends a row and then shows detalhe.
class InstrucaoDaLista : public Instrucoes
{
protected:
    void SetUp() override
    {
        Instrucoes::SetUp();
        lista = Create<TForm>(Application);
        lista->setObjectName(u"F_Instrucao_Titulo"_s);
        Edit_Instrucao = new TEdit(lista, u"Edit_Instrucao"_s);
        criaDetalhe();
    }
    void criaDetalhe()
    {
        detalhe = Create<TF_Instrucao_Titulo_Detalhe>(Application);
        detalhe->SetDataSource(DSQ_Instrucao_Titulo);
        detalhe->Q_Instrucao = instrucoes;
        detalhe->Edit_Instrucao = Edit_Instrucao;
        // Asked through a callback that reads the member when called, so a test may change
        // selecionados after the dialog has been created.
        detalhe->TitulosSelecionados = [this] { return selecionados; };
    }
    void TearDown() override
    {
        // The dialog goes before lista because it points at Edit_Instrucao, which was created with
        // lista as its owner.
        FreeAndNil(detalhe);
        FreeAndNil(lista);
        Instrucoes::TearDown();
    }
    // OK with that complement for that instruction; true when the dialog accepted it.
    bool confirma(const QString& codigo, const QString& complemento, const QString& recusa = QString())
    {
        // a dialog of its own each time, as the list makes it
        FreeAndNil(detalhe);
        criaDetalhe();
        Edit_Instrucao->SetText(codigo);
        // Appending fires OnNewRecord, which writes 1 December. The driver expects 15 December, so
        // this dialog dates the row itself even though titulo is not being inserted.
        instrucoes->Append();
        bool aceito = false;
        quando(u"F_Instrucao_Titulo_Detalhe"_s, [&](TForm& f) {
            EXPECT_FALSE(detalhe->AdrockDBDateTimeEdit1->Enabled());
            EXPECT_EQ(instrucoes->FieldByName(u"DATA"_s).AsDateTime(),
                      QDateTime(QDate(2026, 12, 15), QTime()));
            EXPECT_TRUE(detalhe->DBEdit1->Focused());
            vcl::testing::Type(complemento);
            if (!recusa.isEmpty()) Script.Expect(mtError, recusa);
            Click(detalhe->B_OK);
            if (f.ModalResult() == mrNone) { // refused: the dialog stays
                EXPECT_TRUE(detalhe->DBEdit1->Focused());
                // A refusal leaves the form open with mrNone, and ShowModal would not return
                // unless the driver cancelled it.
                Click(detalhe->B_Cancela);
            }
        });
        aceito = detalhe->ShowModal() == mrOk;
        // The appended row is dropped whatever the answer, so the next call starts from a fresh
        // one.
        instrucoes->Cancel();
        return aceito;
    }

    TForm* lista = nullptr;
    TEdit* Edit_Instrucao = nullptr;
    TF_Instrucao_Titulo_Detalhe* detalhe = nullptr;
    int selecionados = 1;
};

TEST_F(InstrucaoDaLista, OKChecksTheComplementByItsKind)
{
    struct Caso
    {
        QString codigo, complemento, recusa;
    };
    // Code 1 takes zero but nothing below it, and code 2 takes a number with a thousands point and
    // a decimal comma. Code 3 needs a real calendar date: 29/02/2024 passes because 2024 is a leap
    // year, while 31/02 never exists. The "-1" within code 6's text is not treated as a number,
    // and code 5 passes with nothing typed.
    const Caso casos[] = {
        {u"1"_s, u"-1"_s, u"Não são permitidos valores negativos!"_s},
        {u"1"_s, u"0"_s, QString()},
        {u"2"_s, u"1.234,56"_s, QString()},
        {u"3"_s, u"31/02/2024"_s, u"Data inválida. Por favor, verifique!"_s},
        {u"3"_s, u"29/02/2024"_s, QString()},
        {u"3"_s, u"ontem"_s, u"Data inválida. Por favor, verifique!"_s},
        {u"6"_s, u"qualquer texto -1"_s, QString()},
        {u"5"_s, QString(), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.codigo + u" "_s + c.complemento).toStdString());
        EXPECT_EQ(confirma(c.codigo, c.complemento, c.recusa), c.recusa.isEmpty());
        Script.Verify();
    }
}

TEST_F(InstrucaoDaLista, AValueThatIsNoNumberReachesTheErrorForm)
{
    // Declared outside the drivers so that the message outlives the error form it is copied from.
    QString erro;
    Edit_Instrucao->SetText(u"1"_s);
    instrucoes->Append();
    quando(u"F_Instrucao_Titulo_Detalhe"_s, [&](TForm&) {
        // Set up before OK is clicked, since the error form opens during that click. "doze" is a
        // word, so it ends in the error form and not in the message for negative values.
        Script.WhenModal(u"F_Erro"_s, [&](TForm& e) {
            erro = static_cast<TF_Erro&>(e).Memo1->Text();
            e.SetModalResult(mrOk);
        });
        vcl::testing::Type(u"doze"_s);
        Click(detalhe->B_OK);
    });
    EXPECT_NE(detalhe->ShowModal(), mrOk);
    EXPECT_TRUE(erro.contains(u"doze"_s));
}

// The complement typed goes into the row once it passed its check, for one title and for several
// (whose rows the list writes from this one); a refused complement is not written.
TEST_F(InstrucaoDaLista, TheComplementCheckedIsWrittenIntoTheRow)
{
    struct Caso
    {
        int titulos;
        QString codigo, complemento;
        bool aceito;
    };
    const Caso casos[] = {
        {3, u"6"_s, u"Aviso ao pagador"_s, true},
        {1, u"6"_s, u"Aviso ao pagador"_s, true},
        {3, u"1"_s, u"-5"_s, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulos);
        SCOPED_TRACE(c.complemento.toStdString());
        FreeAndNil(detalhe);
        criaDetalhe();
        // The new dialog already exists at this point; it still sees the new number through its
        // callback.
        selecionados = c.titulos;
        Edit_Instrucao->SetText(c.codigo);
        instrucoes->Append();
        quando(u"F_Instrucao_Titulo_Detalhe"_s, [&](TForm& f) {
            vcl::testing::Type(c.complemento);
            if (!c.aceito) Script.Expect(mtError, u"Não são permitidos valores negativos!"_s);
            Click(detalhe->B_OK);
            if (f.ModalResult() == mrNone) {
                // Read while the refused row is still pending, before Cancel is clicked, so an
                // empty value means the check came before any writing.
                EXPECT_EQ(campo("COMPLEMENTO"), QString());
                Click(detalhe->B_Cancela);
            }
        });
        EXPECT_EQ(detalhe->ShowModal() == mrOk, c.aceito);
        Script.Verify();
        if (c.aceito) {
            // The dialog has closed but the row is still pending, so this reads what OK put into
            // it; the Cancel below then discards it.
            EXPECT_EQ(campo("COMPLEMENTO"), c.complemento);
        }
        instrucoes->Cancel();
    }
}

} // namespace
