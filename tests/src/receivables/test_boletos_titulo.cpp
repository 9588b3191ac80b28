// The receivable detail's slip tab over the demo's Bradesco title "BOL-237": each action's
// preconditions, a slip made and then viewed and e-mailed, a batch whose refusals become the titles'
// inconsistencies, and the substitute and complementary titles the server makes and undoes.

#include "platform/db/Database.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/banking/U_Notify.h"
#include "src/banking/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "src/data/Implantacao.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"
#include "tests/support/PluginScreen.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

using namespace vcl;
using namespace Qt::StringLiterals;
using dbserver::Value;
using vcl::testing::Click;

// Takes the place of the desktop's viewer: QDesktopServices hands it the file URLs the screens
// open, and the tests count them. The slot is called by name, so the class must be a QObject with
// a meta-object, which the .moc included at the end of the file supplies.
class AberturaBoleto : public QObject
{
    Q_OBJECT
public:
    // Local paths in the order of opening. It grows for the whole test, so a test that counts by
    // case clears it first.
    QStringList abertos;
public Q_SLOTS:
    void abrir(const QUrl& url) { abertos << url.toLocalFile(); }
};

namespace {

// Drives the list form and the detail form over the demo's database. A test sets up its state
// through the session with the small SQL helpers, opens a title with naAba and acts inside the
// callback; table tests call limpa after each case, because the rows written by one case would
// change the refusal met by the next.
class BoletosTitulo : public testsupport::PluginScreenTest
{
public:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // A skip or a fatal failure in the base returns only from the base's SetUp, so it has to
        // be asked for here; otherwise the lines below would use a session that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        // From here on a file URL goes to aberturas and starts no viewer on the machine that runs
        // the tests.
        QDesktopServices::setUrlHandler(u"file"_s, &aberturas, "abrir");
        // the deployment's key, which a configuration in approval is written with
        implantacao::definir(QString(47, u'k'), QString());
        // The list form comes first: the fixture does not create the detail form itself but takes
        // it from its global pointer on the next line.
        lista = Create<TF_Titulo_Receber_Novo>(Application);
        detalhe = F_Titulo_Receber_Novo_Detalhe;
        // Looked up by number, so that the tests do not depend on the demo's key values; the query
        // for the abatement below binds it.
        bol237 = chave("BOL-237");
        // the withdrawal instruction of the slaughterhouse
        session->executeScript(R"(
INSERT INTO NIMBO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, COMPLEMENTO, TIPO_COMPLEMENTO, VISIVEL_TITULO_RECEBER, NECESSITA_APROVACAO, CAMPO_MODIFICACAO, ATUALIZA_TITULO) VALUES (902, 'PEDIDO DE BAIXA', 0, 'N', 1, 0, NULL, 0);
INSERT INTO NIMBO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, COMPLEMENTO, TIPO_COMPLEMENTO, VISIVEL_TITULO_RECEBER, NECESSITA_APROVACAO, CAMPO_MODIFICACAO, ATUALIZA_TITULO) VALUES (903, 'ALTERAR VALOR', 1, 'N', 1, 0, 'V', 1);
UPDATE NIMBO_VEN.PARAMETROS SET CODIGO_INSTRUCAO_CANCELAMENTO = 902 WHERE CODIGO_EMPRESA = 1;
UPDATE NIMBO_FIN.CLIENTE SET ID_ENTIDADE = 103 WHERE CODIGO_CLIENTE = 9103;
)");
        // Remembered before a case changes it, for limpa to write back. A null is read as 0.
        abatimento =
            conta("SELECT NVL(ABATIMENTO, 0) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = "
                  ":C",
                  {{"C", Value(bol237)}});
    }
    // The form goes before the base's TearDown, while what the base set up still stands. The
    // handler is withdrawn because aberturas dies with the fixture and Qt would keep a pointer to
    // it. After an early return from SetUp, lista is still null here.
    void TearDown() override
    {
        FreeAndNil(lista);
        QDesktopServices::unsetUrlHandler(u"file"_s);
        PluginScreenTest::TearDown();
    }

    // Key of a title by its number. Keys travel as double throughout, the type that SetAsFloat
    // takes; integers are exact in it up to 2^53.
    double chave(const char* numero)
    {
        dbserver::Binds b{{"N", Value(numero)}};
        return session
            ->scalar(
                "SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N", b)
            .toDouble();
    }
    // Reads one number from the first column of a query: a count, but also an amount, a bank code
    // or a key.
    double conta(const std::string& sql, dbserver::Binds b = {})
    {
        return session->scalar(sql, b).toDouble();
    }
    // Runs one statement with binds; text holding several statements goes to executeScript.
    void exec(const std::string& sql, dbserver::Binds b = {}) { session->execute(sql, b); }
    // Reopens the list's query on a single title. The parameters are set between Close and Open
    // because Open runs the query with the values they then hold. The batch test does the
    // opposite, with company 1 and key 0, and gets many titles.
    void abre(double chaveTitulo)
    {
        db::TQuery& q = *lista->Q_Titulo_Receber;
        q.Close();
        q.ParamByName(u"EMPRESA"_s).SetAsFloat(0);
        q.ParamByName(u"CHAVE"_s).SetAsFloat(chaveTitulo);
        // All three are switched on so that the state of the title does not keep it out of the
        // list: some cases settle it before they open it.
        for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
        q.Open();
    }
    // The title opened in the detail; f runs while it is shown, then the user leaves it.
    void naAba(double chaveTitulo, const std::function<void()>& f, bool serasa = false)
    {
        abre(chaveTitulo);
        // Registered before the click on B_Altera, since that click does not return until the
        // modal form is closed; a handler given later would come too late.
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe"_s, [&](TForm& form) {
            // A window becomes active asynchronously, so the controls are used only after the
            // wait.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
            // Setting the page from code does not raise the page control's change event in the
            // VCL, hence the direct call for the Serasa tab below.
            detalhe->PageControl1->SetActivePage(serasa ? detalhe->TabSerasa : detalhe->TabBoleto);
            // as the user's change of tab loads it
            if (serasa) detalhe->PageControl1Change(detalhe->PageControl1);
            // A failed ASSERT inside f returns from f alone, so the steps that close the form
            // still run. An exception would skip them, which is why the callers catch EAbort
            // within their own callback.
            f();
            // Drops an edit that f left open, so that the form is left with no pending change.
            if (lista->Q_Titulo_Receber->State() != db::dsBrowse) lista->Q_Titulo_Receber->Cancel();
            Click(detalhe->B_Sair);
        });
        lista->B_Altera->Click();
        // Checked at the end of each visit, so that an expectation left over is reported under the
        // case that set it.
        Script.Verify();
    }
    // Writes the approval row for the title's pair of species and account, with HOMOLOGADO 0: in
    // approval, not yet approved. With such a row a slip is made after the warning "Conta Corrente
    // em Homologação!"; without one it is refused. The row belongs to the pair, so it covers other
    // titles that share it. A key that matches no title inserts nothing and raises no error.
    void aprova(double chaveTitulo)
    {
        exec("INSERT INTO NIMBO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, ID_ESPECIE_COBRANCA, "
             "SEQUENCIAL_CONTA_CORRENTE, HOMOLOGADO) SELECT NIMBO_FIN.SQ_HOMOLOGACAO_BOLETO.NEXTVAL, "
             "ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE, 0 FROM NIMBO_FIN.TITULO_RECEBER WHERE "
             "SEQUENCIAL_TITULO_RECEBER = :C",
             {{"C", Value(chaveTitulo)}});
    }
    // A stored slip, as the producer leaves it.
    void guarda(double chaveTitulo, const char* nome = "TitBOL237.pdf")
    {
        // Written straight to the table, so none of the screen's checks apply and the slip exists
        // whatever state the title is in. The content is just a PDF header and end mark, enough
        // for a file to be stored and opened.
        exec("INSERT INTO NIMBO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
             "SEQUENCIAL_TITULO_RECEBER, "
             "DATA_CRIACAO, USUARIO_CRIACAO, NOME_ARQUIVO, BOLETO_IMPRESSO, ORIGEM, VALOR_BOLETO, "
             "JUSTIFICATIVA) "
             "VALUES (NIMBO_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, :C, SYSDATE, 'NIMBO', :N, :P, 'M', 12380, "
             "'segunda via')",
             {{"C", Value(chaveTitulo)}, {"N", Value(nome)}, {"P", Value(std::string("%PDF-1.4\n%%EOF\n"))}});
    }
    // Gives the title an instruction that SetUp registered: 902 is the one company 1 names as its
    // cancellation instruction and the substitute title asks for, 903 is the change of value that
    // blocks a new slip once one exists.
    void instrucao(double chaveTitulo, int codigo)
    {
        exec("INSERT INTO NIMBO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
             "SEQUENCIAL_TITULO_RECEBER, "
             "CODIGO_INSTRUCAO_COBRANCA, DATA, USUARIO_CRIACAO) VALUES "
             "(NIMBO_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL, "
             ":C, :I, SYSDATE, 'NIMBO')",
             {{"C", Value(chaveTitulo)}, {"I", Value(double(codigo))}});
    }
    // The title's invoice as an electronic invoice in that state.
    void notaFiscal(double chaveTitulo, const char* situacao)
    {
        // The key 77001 is fixed, so a second call needs limpa in between. The number 58812 is the
        // one quoted in the refusal text kNota.
        exec("INSERT INTO NIMBO_NFE.NOTA_FISCAL (SEQUENCIAL_NOTA, ID_NOTA_FISCAL, CODIGO_EMPRESA, "
             "NUMERO_DOCUMENTO, SERIE, SITUACAO) VALUES (77001, 77001, 1, 58812, '1', :S)",
             {{"S", Value(situacao)}});
        // Links the electronic invoice to the outgoing invoices related to the title. For a title
        // without such a relation this changes nothing, so the batch test makes the relation
        // itself and repeats the link.
        exec("UPDATE NIMBO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = 77001 WHERE SEQUENCIAL_NOTA_SAIDA IN (SELECT "
             "SEQUENCIAL_NOTA_SAIDA FROM NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
             "SEQUENCIAL_TITULO_RECEBER = :C)",
             {{"C", Value(chaveTitulo)}});
    }
    // Sets the received total and does not add to it: 100 stands for a partial receipt, 12380
    // settles BOL-237 and 0 takes the receipts away. Only the total on the title changes; no
    // receipt row is written.
    void recebe(double chaveTitulo, double valor)
    {
        exec("UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = :V WHERE SEQUENCIAL_TITULO_RECEBER = :C",
             {{"C", Value(chaveTitulo)}, {"V", Value(valor)}});
    }

    // BOL-237 as the demo has it, after a case of a table.
    void limpa()
    {
        dbserver::Binds b{{"C", Value(bol237)}, {"A", Value(abatimento)}};
        // Conversion items go before their conversions, and the outgoing invoices let go of
        // invoice 77001 before it is deleted, so that no row is left pointing at a deleted one.
        // Slips, conversions and approvals are emptied for all titles, not just for BOL-237.
        session->executeScript(R"(
DELETE FROM NIMBO_FIN.TITULO_RECEBER_BOLETO;
DELETE FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER;
DELETE FROM NIMBO_FIN.CONVERSAO_TITULO_RECEBER;
DELETE FROM NIMBO_FIN.HOMOLOGACAO_BOLETO;
DELETE FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE CODIGO_INSTRUCAO_COBRANCA IN (902, 903);
UPDATE NIMBO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = NULL WHERE ID_NOTA_FISCAL = 77001;
DELETE FROM NIMBO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 77001;
)");
        exec("UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = 0, ABATIMENTO = :A WHERE "
             "SEQUENCIAL_TITULO_RECEBER = :C",
             b);
    }

    // The abatement BOL-237 had at the start; the case of a settled title raises it to the full
    // value.
    double abatimento = 0;
    // Registered with Qt by address, so it has to stay alive until TearDown withdraws the handler.
    AberturaBoleto aberturas;
    // Created in SetUp and freed in TearDown.
    TF_Titulo_Receber_Novo* lista = nullptr;
    // Borrowed from the global pointer; the fixture does not free it.
    TF_Titulo_Receber_Novo_Detalhe* detalhe = nullptr;
    double bol237 = 0;
};

// The message on screen, request to verify included. The batch stores only its first sentence, so
// that test spells out the shorter text.
const QString kNota =
    u"Só é possível visualizar o boleto se a Nota Fiscal 58812 estiver Autorizada! Por favor, "
    u"verifique!"_s;
// Shared by the new slip and the substitute title, which both refuse a title with receipts.
const QString kRecebimento =
    u"Operação não permitida porque o título já possui histórico de recebimento. Por "
    u"favor utilize a opção Complementar!"_s;
const QString kModificado =
    u"Operação não permitida porque o valor original do título já foi modificado. Por "
    u"favor utilize a opção Substituir ou Complementar!"_s;

// One refusal for each row, on the same title. The first two rows write no approval, and yet the
// invoice and the receipts are what the message names, so the table also fixes that these two are
// checked before the approval.
TEST_F(BoletosTitulo, ANewSlipIsRefusedByItsInvoiceReceiptsValueInstructionOrApproval)
{
    struct Caso
    {
        const char* nome;
        // Runs before the title is opened, because the screen reads its state from the database at
        // that moment.
        std::function<void(BoletosTitulo&)> prepara;
        TMsgDlgType tipo;
        QString mensagem;
    };
    const Caso casos[] = {
        {"invoice not authorised", [](BoletosTitulo& t) { t.notaFiscal(t.bol237, "C"); }, mtError, kNota},
        {"receipts", [](BoletosTitulo& t) { t.recebe(t.bol237, 100); }, mtInformation, kRecebimento},
        {"value changed after a slip",
         [](BoletosTitulo& t) {
             // The approval is given here so that its absence cannot be the reason for the
             // refusal; what remains is a stored slip followed by instruction 903.
             t.aprova(t.bol237);
             t.guarda(t.bol237);
             t.instrucao(t.bol237, 903);
         },
         mtInformation, kModificado},
        {"no approval", [](BoletosTitulo&) {}, mtWarning,
         u"ATENÇÃO: Não está homologada a impressão de boleto para a conta 0071544, espécie de cobrança "
         u"09003  e não "
         u"será possível a emissão do boleto, por favor, contacte o administrador do sistema!"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara(*this);
        naAba(bol237, [&] {
            Script.Expect(c.tipo, c.mensagem);
            // The refusal may end the click with EAbort, the VCL's silent exception. It is caught
            // here, inside the callback, so that naAba still closes the form.
            try {
                Click(detalhe->btnNovoBoleto);
            } catch (const EAbort&) {
            }
        });
        // Also needed by notaFiscal, whose fixed key would clash if it were inserted again.
        limpa();
    }
}

TEST_F(BoletosTitulo, WithoutASlipViewAndEmailOfferToMakeOneAndNeverOpenTheComposer)
{
    naAba(bol237, [&] {
        // The button stays enabled for a title without a slip; the user learns of it from the
        // question that follows.
        EXPECT_TRUE(detalhe->btnVisualizaBoleto->isEnabled());
        // Answered with no, so neither button makes a slip, and the empty list of opened files
        // after the visit confirms it.
        Script.Expect(mtWarning, u"ATENÇÃO: Não existe Boleto Gerado. Deseja gerar?"_s).Answer(mrNo);
        Click(detalhe->btnVisualizaBoleto);
        Script.Expect(mtWarning, u"ATENÇÃO: Não existe Boleto Gerado. Deseja gerar?"_s).Answer(mrNo);
        Click(detalhe->btnEnvia);
    });
    EXPECT_TRUE(aberturas.abertos.isEmpty());
}

// The slip made in the dialog shows in the tab, newest first; view opens it, and e-mail offers it
// as the composer's attachment with the company's template.
TEST_F(BoletosTitulo, ASlipMadeIsListedViewedAndOfferedByEmail)
{
    // Without this row the new slip would be refused; with it the slip is made after the warning
    // expected further down.
    aprova(bol237);
    // Switches the e-mailing of slips on for company 1 and gives it a template, the first one of
    // notification process 1.
    exec("UPDATE NIMBO_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = 1, ID_AUTO_TEXTO = (SELECT "
         "MIN(ID_AUTO_TEXTO) FROM "
         "NIMBO.AUTO_TEXTO WHERE ID_PROCESSO_NOTIFICACAO = 1) WHERE CODIGO_EMPRESA = 1");
    // Read back after the update instead of being written out, so the expected subject follows
    // whichever template was chosen. The value is turned into text with the session's own NLS
    // settings.
    const QString assunto = QString::fromStdString(dbserver::toText(
        session->scalar(
            "SELECT ASSUNTO FROM NIMBO.AUTO_TEXTO WHERE ID_AUTO_TEXTO = (SELECT ID_AUTO_TEXTO FROM "
            "NIMBO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = 1)"),
        session->nls()));
    naAba(bol237, [&] {
        // Registered inside the outer callback and ahead of the click on btnNovoBoleto, since that
        // click blocks while the dialog is open.
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe_Boleto"_s, [&](TForm&) {
            F_Titulo_Receber_Novo_Detalhe_Boleto->mmJustificativa->SetText(u"primeira via do cliente"_s);
            // Follows from the HOMOLOGADO 0 that aprova wrote; it has to be expected before
            // B_Visualiza is clicked.
            Script.Expect(mtWarning, u"ATENÇÃO! Conta Corrente em Homologação!"_s);
            F_Titulo_Receber_Novo_Detalhe_Boleto->B_Visualiza->Click();
            F_Titulo_Receber_Novo_Detalhe_Boleto->B_Sair->Click();
        });
        Click(detalhe->btnNovoBoleto);
        db::TQuery& b = *detalhe->qryTituloReceberBoleto;
        // Asserted, because the fields read next come from the current row. The tab's query shows
        // the new slip without being reopened by the test.
        ASSERT_EQ(b.RecordCount(), 1);
        EXPECT_EQ(b.FieldByName(u"DESCRICAO_ORIGEM"_s).AsString(), u"Manual"_s);
        EXPECT_EQ(b.FieldByName(u"JUSTIFICATIVA"_s).AsString(), u"primeira via do cliente"_s);
        // Making the slip has already opened it once, so viewing the stored one below brings the
        // count to 2.
        EXPECT_EQ(aberturas.abertos.size(), 1);
        Click(detalhe->btnVisualizaBoleto);
        EXPECT_EQ(aberturas.abertos.size(), 2);
        Script.Expect(mtConfirmation, u"Deseja Gerar Notificação para o Título Selecionado?"_s).Answer(mrYes);
        Script.WhenModal(u"F_Notify"_s, [&](TForm& f) {
            auto& n = static_cast<TF_Notify&>(f);
            // The count is asserted before the first attachment is read.
            ASSERT_EQ(n.ListaAnexos().Count(), 1);
            EXPECT_TRUE(n.ListaAnexos().Strings(0).endsWith(u".pdf"_s));
            EXPECT_EQ(n.edtAssunto->Text(), assunto);
            n.B_Sair->Click();
        });
        Click(detalhe->btnEnvia);
    });
    // Viewing and e-mailing used the stored slip: there is still a single row.
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :C",
              {{"C", Value(bol237)}}),
        1);
    // the updated value of a title whose slip the session made is computed on the server's day
    dbserver::Binds g{{"C", Value(bol237)}};
    // Called directly in the session that made the slip. Only the absence of an error is checked,
    // not the title it makes.
    EXPECT_NO_THROW(
        session->execute("BEGIN NIMBO_FIN.PKG_TITULO_RECEBER.GERA_TITULO_COMPLEMENTAR(:C, "
                         "'BOL-237A', NULL, 9003, 237, NULL, TRUNC(SYSDATE) + 5, 'S', 'VT'); END;",
                         g));
}

// A batch walks the ticked titles without a slip: a refused title gets its reasons (and loses the
// earlier ones), the others their slips; the first is made in the dialog shown, the next unshown
// with the same choices.
TEST_F(BoletosTitulo, ABatchRecordsItsRefusalsAndMakesTheOtherSlips)
{
    // Four titles take part: BOL-001 is refused for its invoice and its account, BOL-104 for its
    // account alone, while BOL-237 and BOL-756 get their slips.
    const double bol001 = chave("BOL-001"), bol104 = chave("BOL-104"), bol756 = chave("BOL-756");
    // Only the accounts of these two titles get an approval row; the refusals expected for the
    // other two depend on that.
    aprova(bol237);
    aprova(bol756);
    // Creates the electronic invoice; the link to BOL-001 is completed by the statements below,
    // once the relation exists.
    notaFiscal(bol001, "C");
    // An inconsistency of an earlier run. It has to be gone afterwards, which the count of one
    // message for BOL-104 shows.
    exec("INSERT INTO NIMBO_FIN.TITULO_RECEB_INCONSISTENCIA (ID_TITULO_RECEB_INCONSISTENCIA, "
         "SEQUENCIAL_TITULO_RECEBER, MENSAGEM) VALUES (NIMBO_FIN.SQ_TITULO_RECEB_INCONSISTENCIA.NEXTVAL, :C, "
         "'antiga')",
         {{"C", Value(bol104)}});
    // BOL-001 shares the invoice made authorised-less above
    exec("INSERT INTO NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, "
         "SEQUENCIAL_NOTA_SAIDA) "
         "SELECT :C, SEQUENCIAL_NOTA_SAIDA FROM NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
         "SEQUENCIAL_TITULO_RECEBER = :B",
         {{"C", Value(bol001)}, {"B", Value(bol237)}});
    // Clears the links first, so that after the next statement the invoices of BOL-001 are the
    // only ones tied to 77001.
    exec("UPDATE NIMBO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = NULL");
    exec("UPDATE NIMBO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = 77001 WHERE SEQUENCIAL_NOTA_SAIDA IN (SELECT "
         "SEQUENCIAL_NOTA_SAIDA FROM NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER "
         "= :C)",
         {{"C", Value(bol001)}});
    // keep BOL-237's own invoice authorised: it is the one BOL-001 shares, so give BOL-237 none
    exec("DELETE FROM NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :C",
         {{"C", Value(bol237)}});
    // Opened by hand and not through abre, which would show one title only.
    db::TQuery& q = *lista->Q_Titulo_Receber;
    q.Close();
    q.ParamByName(u"EMPRESA"_s).SetAsFloat(1);
    q.ParamByName(u"CHAVE"_s).SetAsFloat(0);
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
    q.Open();
    // The ticks are posted while the selection mode is on, and it is switched off again before the
    // batch starts.
    lista->SetSelecao(true);
    for (q.First(); !q.Eof(); q.Next()) {
        const QString numero = q.FieldByName(u"NUMERO_TITULO"_s).AsString();
        // The company has other titles in the list; leaving them unticked keeps them out of the
        // batch.
        if (!numero.startsWith(u"BOL-"_s)) continue;
        q.Edit();
        q.FieldByName(u"CHECK"_s).SetAsInteger(1);
        q.Post();
    }
    lista->SetSelecao(false);
    // The state the handler finds when it is called for a batch: a run over ticked titles, started
    // from the list, with the dialog not shown yet. It is set by hand because the test calls the
    // handler of the detail form directly.
    lista->BoletosNovos = 1;
    detalhe->ImpressaoBoletoPelaTelaTituloReceber = true;
    detalhe->vMostrouTelaImpressaoBoleto = false;
    int mostrados = 0;
    // both accounts are in approval: each slip says so
    Script.Expect(mtWarning, u"ATENÇÃO! Conta Corrente em Homologação!"_s);
    // One expectation for each slip made, BOL-237 and BOL-756, although only one dialog appears.
    Script.Expect(mtWarning, u"ATENÇÃO! Conta Corrente em Homologação!"_s);
    // Registered once for two slips. The justification and base date typed here also serve the
    // second slip, which is made without showing the dialog.
    Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe_Boleto"_s, [&](TForm&) {
        ++mostrados;
        F_Titulo_Receber_Novo_Detalhe_Boleto->edtDataBase->SetDate(QDate::currentDate());
        F_Titulo_Receber_Novo_Detalhe_Boleto->mmJustificativa->SetText(u"remessa do mês"_s);
        F_Titulo_Receber_Novo_Detalhe_Boleto->B_Visualiza->Click();
    });
    // The handler is called instead of clicking the button, because the detail form is not on
    // screen in this test.
    detalhe->btnNovoBoletoClick(detalhe->btnNovoBoleto);
    Script.Verify();
    // Counts the dialogs, not the slips: two slips are made and one dialog is shown.
    EXPECT_EQ(mostrados, 1);
    // Messages stored for a title, in the order of their keys, which come from a sequence.
    const auto mensagens = [this](double c) {
        QStringList m;
        auto cur = session->query("SELECT MENSAGEM FROM NIMBO_FIN.TITULO_RECEB_INCONSISTENCIA WHERE "
                                  "SEQUENCIAL_TITULO_RECEBER = :C ORDER BY ID_TITULO_RECEB_INCONSISTENCIA",
                                  {{"C", Value(c)}});
        while (cur->next())
            m << QString::fromStdString(dbserver::toText(cur->value(0), session->nls()));
        return m;
    };
    const auto boletos = [this](double c) {
        return conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :C",
            {{"C", Value(c)}});
    };
    // value(0) gives an empty string for an empty list, so a refusal that was not stored shows up
    // as a failed comparison and not as an access out of range.
    EXPECT_EQ(mensagens(bol001).value(0),
              u"Só é possível visualizar o boleto se a Nota Fiscal 58812 estiver Autorizada!"_s);
    // A title is not left at its first refusal: the invoice and the account are both checked and
    // both recorded.
    EXPECT_EQ(mensagens(bol001).size(), 2) << "the account's refusal is recorded too";
    // The one message is the account's; the older "antiga" has been replaced.
    EXPECT_EQ(mensagens(bol104).size(), 1);
    EXPECT_TRUE(mensagens(bol104).value(0).startsWith(u"ATENÇÃO: Não está homologada"_s));
    EXPECT_TRUE(mensagens(bol237).isEmpty());
    EXPECT_EQ(boletos(bol237), 1);
    EXPECT_EQ(boletos(bol756), 1);
    // Counts cannot be negative, so a sum of 0 means that neither title has a slip.
    EXPECT_EQ(boletos(bol001) + boletos(bol104), 0);
    EXPECT_TRUE(detalhe->vErroHomologacao) << "the last refused title left it";
}

// Each row meets the conditions checked before its own, so the expected message also fixes the
// order: a substitute asks for a slip, for no receipts, for the withdrawal instruction and for an
// open value.
TEST_F(BoletosTitulo, SubstituteAndComplementaryRefuseByTheirPreconditions)
{
    struct Caso
    {
        const char* nome;
        std::function<void(BoletosTitulo&)> prepara;
        // Chooses the button: true clicks btnSubstituirBoleto, false btnComplementar.
        bool substituto;
        TMsgDlgType tipo;
        QString mensagem;
    };
    // The number in brackets is the cancellation instruction SetUp set for company 1, so both
    // texts change if that code does.
    const QString semInstrucao =
        u"Operação não permitida! O título não possui a instrução (902) de retirada do banco. Por favor verifique!"_s;
    const QString semInstrucaoOuBaixado = u"Operação não permitida! O título não possui a instrução (902) de "
                                          u"retirada do banco, ou já está baixado. Por favor verifique!"_s;
    // State shared by two rows: a slip and nothing else. The complementary title then fails for
    // want of receipts, the substitute for want of the withdrawal.
    const auto comBoleto = [](BoletosTitulo& t) { t.guarda(t.bol237); };
    const Caso casos[] = {
        {"substitute without a slip", [](BoletosTitulo&) {}, true, mtInformation,
         u"Não é permitido gerar um complemento se não foi gerado boleto! Por favor, verifique!"_s},
        {"complementary without a slip", [](BoletosTitulo&) {}, false, mtInformation,
         u"Não é permitido gerar um complemento se não foi gerado boleto! Por favor, verifique!"_s},
        {"a generated title",
         [](BoletosTitulo& t) {
             t.guarda(t.bol237);
             // The conversion goes in before its item, which refers to it by the key 1.
             t.exec("INSERT INTO NIMBO_FIN.CONVERSAO_TITULO_RECEBER (SEQUENCIAL_CONVERSAO, DATA) "
                    "VALUES (1, SYSDATE)");
             // What marks BOL-237 as a generated title is being the destination of a conversion
             // item with ORIGEM 'B'.
             t.exec("INSERT INTO NIMBO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_ITEM_CONVERSAO, "
                    "SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_DESTINO, ORIGEM) VALUES (1, 1, :C, 'B')",
                    {{"C", Value(t.bol237)}});
         },
         false, mtError,
         u"Não é permitido gerar um Boleto Complementar de um Título que foi originado de um Boleto "
         u"Substituto ou "
         u"Complementar! "_s},
        {"substitute with receipts",
         [](BoletosTitulo& t) {
             t.guarda(t.bol237);
             // A partial receipt is enough to refuse the substitute; the slip above gets the case
             // past the first check.
             t.recebe(t.bol237, 100);
         },
         true, mtInformation, kRecebimento},
        {"complementary without receipts", comBoleto, false, mtInformation,
         u"Operação não permitida porque o título não possui histórico de recebimento! Por favor utilize a "
         u"opção "
         u"Substituir!"_s},
        {"substitute without the withdrawal", comBoleto, true, mtInformation, semInstrucao},
        {"substitute of a settled title",
         [](BoletosTitulo& t) {
             t.guarda(t.bol237);
             t.instrucao(t.bol237, 902);
             t.recebe(t.bol237, 0);
             // Settles the title through the abatement and without receipts: with VALOR_RECEBIDO
             // at 0 the check on receipts lets it pass, and the open value is what refuses it.
             t.exec("UPDATE NIMBO_FIN.TITULO_RECEBER SET ABATIMENTO = VALOR WHERE SEQUENCIAL_TITULO_RECEBER "
                    "= :C",
                    {{"C", Value(t.bol237)}});
         },
         true, mtInformation,
         u"Operação não permitida porque o título já foi baixado. Por favor verifique!"_s},
        {"complementary of a settled title",
         [](BoletosTitulo& t) {
             t.guarda(t.bol237);
             t.instrucao(t.bol237, 902);
             // The full amount counts as a history of receipts and settles the title too.
             // Instruction 902 is present, so the settlement alone brings this message, whose text
             // covers both reasons.
             t.recebe(t.bol237, 12380);
         },
         false, mtInformation, semInstrucaoOuBaixado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara(*this);
        naAba(bol237, [&] {
            Script.Expect(c.tipo, c.mensagem);
            // As with the new slip, an EAbort must not leave the callback, or the detail form
            // would stay open.
            try {
                Click(c.substituto ? detalhe->btnSubstituirBoleto : detalhe->btnComplementar);
            } catch (const EAbort&) {
            }
        });
        limpa();
    }
}

// A substitute title made on the server: its number, value, account and link read back, the origin
// settled; undone while it has no slip, refused once it has one.
TEST_F(BoletosTitulo, ASubstituteTitleIsMadeReadBackUndoneAndKeptOnceItHasASlip)
{
    // The slip and the withdrawal are the two conditions a substitute needs; BOL-237 already has
    // an open value and no receipts.
    guarda(bol237);
    instrucao(bol237, 902);
    // Key of the title generated from BOL-237, or 0 if there is none. O is the item naming BOL-237
    // as origin and D an item of the same conversion naming a destination. It asks the database at
    // each call, so it follows the making and the undoing.
    const auto gerado = [this] {
        return conta(
            "SELECT NVL(MAX(D.SEQUENCIAL_TITULO_DESTINO), 0) FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER O, "
            "NIMBO_FIN.ITEM_CONVERSAO_RECEBER D WHERE O.SEQUENCIAL_TITULO_ORIGEM = :C AND O.ORIGEM = 'B' "
            "AND D.SEQUENCIAL_CONVERSAO = O.SEQUENCIAL_CONVERSAO AND D.ORIGEM = 'B'",
            {{"C", Value(bol237)}});
    };
    // the origin's receipt of the conversion, of no type of settlement
    const auto recebimentos = [this] {
        return conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.RECEBIMENTO_FATURA F, NIMBO_FIN.CONVERSAO_TITULO_RECEBER C "
            "WHERE F.SEQUENCIAL_TITULO_RECEBER = :C AND F.SEQUENCIAL_CONVERSAO = C.SEQUENCIAL_CONVERSAO "
            "AND F.CODIGO_TIPO_BAIXA IS NULL AND C.CODIGO_TIPO_BAIXA IS NULL",
            {{"C", Value(bol237)}});
    };
    naAba(bol237, [&] {
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar"_s, [&](TForm& f) {
            auto& c = static_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar&>(f);
            EXPECT_EQ(c.Caption(), u"Título a Receber Detalhe - Boleto Substituto"_s);
            EXPECT_EQ(c.v_origem_processo, u"S"_s);
            // The dialog proposes a number for the new title, and it has to differ from the one it
            // replaces.
            EXPECT_FALSE(c.edtTitulo->Text().isEmpty());
            EXPECT_NE(c.edtTitulo->Text(), u"BOL-237"_s);
            // There is nothing to print until the title has been made.
            EXPECT_FALSE(c.b_imprime->isEnabled());
            EXPECT_EQ(c.edtBanco->Text(), u"237"_s);
            // The choice of the first kind of value is what the items store as TIPO_VALOR 'VA',
            // counted below. The click handler is then called directly.
            c.cxRadioGroupValor->SetItemIndex(0);
            c.cxRadioGroupValorClick(&c);
            // The text ends with the key of the new title, which is not known beforehand, so only
            // its beginning is compared.
            Script.ExpectContaining(mtInformation, u"Conversão realizada com sucesso! Gerado a Chave "_s);
            c.B_Gravar->Click();
            // One button makes and undoes the title, and its caption tells which comes next. The
            // later clicks on B_Gravar in this test depend on that state.
            EXPECT_EQ(c.B_Gravar->Caption(), u"&Desfazer"_s);
            EXPECT_TRUE(c.b_imprime->isEnabled());
            // Kept in a variable, because after the undo gerado() returns 0 and the deleted title
            // could no longer be asked for by its key.
            const double novo = gerado();
            ASSERT_GT(novo, 0);
            // The substitute takes over the origin's value less its abatement.
            EXPECT_EQ(conta("SELECT VALOR FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :C",
                            {{"C", Value(novo)}}),
                      conta("SELECT VALOR - NVL(ABATIMENTO, 0) FROM NIMBO_FIN.TITULO_RECEBER WHERE "
                            "SEQUENCIAL_TITULO_RECEBER = :C",
                            {{"C", Value(bol237)}}));
            // The origin is left with nothing open, through the single receipt of the conversion
            // counted next.
            EXPECT_EQ(conta("SELECT NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:C) FROM DUAL",
                            {{"C", Value(bol237)}}),
                      0);
            EXPECT_EQ(recebimentos(), 1);
            // Two items for one conversion: one names the origin, the other the destination, the
            // pair that gerado() joins.
            EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER WHERE ORIGEM = 'B' AND "
                            "TIPO_PROCESSO = 'S' AND TIPO_VALOR = 'VA'"),
                      2);
            EXPECT_EQ(
                conta(
                    "SELECT CODIGO_BANCO FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :C",
                    {{"C", Value(novo)}}),
                237);
            Script.Expect(mtConfirmation, u"Deseja realmente desfazer a Conversão do Título?"_s)
                .Answer(mrYes);
            Script.Expect(mtInformation, u"Conversão desfeita com sucesso!"_s);
            c.B_Gravar->Click();
            EXPECT_EQ(c.B_Gravar->Caption(), u"&Gravar"_s);
            // The undo has to take back everything: the items, the receipt, the conversion and the
            // generated title, and the origin is open again.
            EXPECT_EQ(gerado(), 0);
            EXPECT_EQ(recebimentos(), 0);
            EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.CONVERSAO_TITULO_RECEBER"), 0);
            EXPECT_EQ(
                conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :C",
                      {{"C", Value(novo)}}),
                0);
            EXPECT_GT(conta("SELECT NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:C) FROM DUAL",
                            {{"C", Value(bol237)}}),
                      0);
            // made again, given a slip: the undo is refused
            Script.ExpectContaining(mtInformation, u"Conversão realizada com sucesso! Gerado a Chave "_s);
            // The second making yields a title of its own, so its key is asked for afresh on the
            // next line.
            c.B_Gravar->Click();
            guarda(gerado(), "TitGerado.pdf");
            Script.Expect(mtConfirmation, u"Deseja realmente desfazer a Conversão do Título?"_s)
                .Answer(mrYes);
            // The refusal comes only after the question has been answered with yes, so both
            // dialogs are expected.
            Script.Expect(mtError, u"Operação não permitida o boleto já foi impresso!"_s);
            c.B_Gravar->Click();
            EXPECT_GT(gerado(), 0);
            // its stored slip is opened on the local road
            c.b_imprime->Click();
            // The first opening of this test: making the title and undoing it open no file.
            EXPECT_EQ(aberturas.abertos.size(), 1);
            c.B_Sair->Click();
        });
        Click(detalhe->btnSubstituirBoleto);
        // The list is not reopened by the test, so the value 0 shows that the screen itself
        // brought the row up to date.
        EXPECT_EQ(lista->Q_Titulo_Receber->FieldByName(u"VALOR_ABERTO"_s).AsFloat(), 0);
    });
}

// Each search of the substitute slip's dialog offers its rows, the revenue account's as the chart
// of the company asks; a typed account, species and bank are read from their registers.
TEST_F(BoletosTitulo, EachSearchAndCodeOfTheSubstituteSlipIsReadFromItsRegister)
{
    // The substitute dialog opens only for a title with a slip and the withdrawal instruction.
    guarda(bol237);
    instrucao(bol237, 902);
    exec("UPDATE NIMBO.CONFIG_NIMBO SET CONTA_CORRENTE_TITULO_RECEBER = 1", {});
    // Clicks a search button, notes how many rows the search form offers and closes it. The result
    // stays -1 if the form never appeared, so a comparison with 0 or more also proves that it
    // opened.
    auto linhas = [&](TSpeedButton* b) {
        SCOPED_TRACE(b->objectName().toStdString());
        int n = -1;
        Script.WhenModal(u"F_PesquisaGlobal"_s, [&](TForm& p) {
            n = F_PesquisaGlobal->Query->RecordCount();
            p.Close();
        });
        b->Click();
        Script.Verify();
        return n;
    };
    naAba(bol237, [&] {
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar"_s, [&](TForm& f) {
            auto& c = static_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar&>(f);
            // The account search and the check of a typed account are run under both settings of
            // the company's chart.
            for (int unificado : {0, 1}) {
                SCOPED_TRACE(unificado);
                detalhe->plano_contas_unificado = unificado;
                // Zero rows are accepted here; -1 would mean that no search form came up.
                EXPECT_GE(linhas(c.btnContaContabil), 0);
                c.edtContaContabil->SetText(u"41201"_s);
                // the demo's revenue account is active and open to the finance either way
                EXPECT_NO_THROW(c.edtContaContabilExit(c.edtContaContabil));
                Script.Verify();
            }
            detalhe->plano_contas_unificado = 0;
            // These two searches have to offer the whole register, so the rows are compared with a
            // plain count of the table.
            EXPECT_EQ(linhas(c.btnEspecieCobranca),
                      conta("SELECT COUNT(*) FROM NIMBO_FIN.ESPECIE_COBRANCA", {}));
            EXPECT_EQ(linhas(c.btnBanco), conta("SELECT COUNT(*) FROM NIMBO_FIN.BANCO", {}));
            EXPECT_GT(linhas(c.btnContaCorrente), 0);
            // Setting the text from code does not move the focus, so the exit handler that reads
            // the register is called directly.
            c.edtEspecieCobranca->SetText(u"9001"_s);
            c.edtEspecieCobrancaExit(c.edtEspecieCobranca);
            EXPECT_EQ(c.txtDescricaoEspecieCobranca->Caption(), u"COBRANÇA BANCO DO BRASIL"_s);
            c.edtBanco->SetText(u"237"_s);
            // The enter handler runs while the box still holds 237 and the exit handler after 341
            // was put in, the order a user's change would give.
            c.edtBancoEnter(c.edtBanco);
            c.edtBanco->SetText(u"341"_s);
            c.edtBancoExit(c.edtBanco);
            EXPECT_FALSE(c.txtDescricaoBanco->Caption().isEmpty());
            c.B_Sair->Click();
        });
        Click(detalhe->btnSubstituirBoleto);
    });
}

// Needs neither database nor form, hence a plain TEST.
TEST(NumeroTitulo, TheNumberIsSplitByTheCompanysSeparator)
{
    struct Caso
    {
        const char* numero;
        const char* separador;
        const char* prefixo;
        const char* sufixo;
        // The instalment as a number: the text "03" is expected as 3.
        double parcela;
    };
    // "NF123/2" is split although the separator given is "-", so a slash counts as well. "ABC" has
    // no number and falls back to instalment 1 with both parts empty, while "1234" is taken whole
    // as the instalment. In "A-B-03-X" the 3 comes from between the separators and X is the
    // suffix.
    const Caso casos[] = {
        {"NF123-1", "-", "NF123", "", 1}, {"NF123/2", "-", "NF123", "", 2}, {"ABC", "-", "", "", 1},
        {"1234", "-", "", "", 1234},      {"A-B-03-X", "-", "A-", "X", 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        const TPartesNumeroTitulo p =
            DivideNumeroTitulo(QString::fromLatin1(c.numero), QString::fromLatin1(c.separador));
        EXPECT_EQ(p.prefixo, QString::fromLatin1(c.prefixo));
        EXPECT_EQ(p.sufixo, QString::fromLatin1(c.sufixo));
        EXPECT_EQ(p.parcela, c.parcela);
    }
}

// The server's temporary title of a PEFIN item: refused unless the item is a slip communication of a
// closed remittance with a value, a due date, a species, titles and an account, and not already
// being made; otherwise a copy of the item's first title with the item's slip data.
TEST_F(BoletosTitulo, APefinItemsTemporaryTitleIsMadeOnlyForASlipItThatCanBeMade)
{
    // The same item twice: here as a subquery to be joined into SQL text, below as a value to be
    // bound.
    const std::string item12 =
        "(SELECT ID_SERASA_PEFIN_ITEM FROM NIMBO_FIN.SERASA_PEFIN_ITEM WHERE NUMERO_TITULO = 'PEFIN-12-1')";
    const Value item = session->scalar("SELECT ID_SERASA_PEFIN_ITEM FROM NIMBO_FIN.SERASA_PEFIN_ITEM WHERE "
                                       "NUMERO_TITULO = 'PEFIN-12-1'");
    // as the detail calls it, from a block
    const auto gera = [&] {
        // R has to be declared as an output before the block runs; afterwards it holds the key of
        // the temporary title.
        dbserver::Binds b{{"ITEM", item}};
        b.out("R");
        session->execute("BEGIN NIMBO_FIN.PKG_SERASA_PEFIN_ITEM.GERA_BOLETO_PEFIN(:ITEM, :R); END;", b);
        return b["R"];
    };
    // Text of the server's error. The words "no error" match none of the expected messages, so a
    // call that wrongly succeeds fails the comparison.
    const auto erro = [&]() -> std::string {
        try {
            gera();
        } catch (const dbserver::DatabaseError& e) {
            return e.what();
        }
        return "no error";
    };
    struct Caso
    {
        const char* nome;
        // May hold several statements; the last one gets its semicolon when the script is run.
        std::string prepara;
        const char* mensagem;
    };
    // The updates have no WHERE and touch the whole tables, which is harmless inside the
    // transaction each case rolls back. The last row clears the account of the item and of its
    // titles, because the titles' account would otherwise serve.
    const Caso casos[] = {
        {"a notice without slip", "UPDATE NIMBO_FIN.SERASA_PEFIN_ITEM SET INDICADOR_TIPO_COMUNICADO = 'C'",
         "não é um comunicado com boleto"},
        {"remittance open",
         "UPDATE NIMBO_FIN.SERASA_PEFIN SET DATA_FECHAMENTO = NULL, USUARIO_FECHAMENTO = NULL",
         "A remessa 12 do Serasa PEFIN ainda não foi fechada"},
        {"being made", "UPDATE NIMBO_FIN.SERASA_PEFIN_ITEM SET SEQUENCIAL_TITULO_GERADO = 4711",
         "já está sendo gerado pelo título 4711"},
        {"no value", "UPDATE NIMBO_FIN.SERASA_PEFIN_ITEM SET VALOR_BOLETO = 0", "não possui valor de boleto"},
        {"no due date", "UPDATE NIMBO_FIN.SERASA_PEFIN_ITEM SET DATA_VENCIMENTO = NULL",
         "não possui data de vencimento"},
        {"no titles", "DELETE FROM NIMBO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO", "não possui títulos"},
        {"no account",
         "UPDATE NIMBO_FIN.SERASA_PEFIN_ITEM SET SEQUENCIAL_CONTA_CORRENTE = NULL;\nUPDATE "
         "NIMBO_FIN.TITULO_RECEBER SET SEQUENCIAL_CONTA_CORRENTE = NULL WHERE NUMERO_TITULO IN ('BOL-756', "
         "'BOL-001')",
         "Não foi informada a conta corrente"},
    };
    const double titulos = conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // One transaction for each case, so that the next one starts from the demo's data without
        // limpa.
        session->startTransaction();
        session->executeScript(c.prepara + ";\n");
        EXPECT_NE(erro().find(c.mensagem), std::string::npos) << erro();
        session->rollback();
    }
    // Taken after all refusals: none of them left a title behind.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER"), titulos);

    // The successful call is rolled back as well, once the item and the title have been read.
    session->startTransaction();
    const double novo = gera().toDouble();
    EXPECT_EQ(
        conta(
            "SELECT SEQUENCIAL_TITULO_GERADO FROM NIMBO_FIN.SERASA_PEFIN_ITEM WHERE ID_SERASA_PEFIN_ITEM = " +
            item12),
        novo);
    // BOL-001 is the item's first title: its client and species, the item's slip data and account
    EXPECT_EQ(
        session
            ->scalar("SELECT T.NUMERO_TITULO || '|' || T.VALOR || '|' || T.ID_ESPECIE_COBRANCA || '|' || "
                     "T.CODIGO_CLIENTE || '|' || T.CODIGO_BANCO || '|' || "
                     "DECODE(T.SEQUENCIAL_CONTA_CORRENTE, I.SEQUENCIAL_CONTA_CORRENTE, 'conta do item') || "
                     "'|' || DECODE(T.DATA_VENCIMENTO, I.DATA_VENCIMENTO, 'vencimento do item') "
                     "FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.SERASA_PEFIN_ITEM I "
                     "WHERE T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_GERADO")
            .text(),
        "PEFIN-12-1|9422,31|9005|9101|756|conta do item|vencimento do item");
    session->rollback();
}

// The PEFIN slip: refused while the remittance has neither closing date nor closing user (either
// suffices); made onto the item through a temporary title that is gone afterwards, with the nosso
// número kept on the item for the next time; the title's own slips untouched.
TEST_F(BoletosTitulo, APefinSlipIsMadeOntoItsItemOnceItsRemittanceIsClosed)
{
    const double bol104 = chave("BOL-104"), bol756 = chave("BOL-756");
    // BOL-237 has no PEFIN item, so the button is disabled. The last argument makes naAba open the
    // Serasa tab.
    naAba(
        bol237, [&] { EXPECT_FALSE(detalhe->btnVisualizaBoletoSerasa->isEnabled()); }, true);
    const double titulos = conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER");
    // Sums up the title's item as slip, key of the temporary title, length of the payment line and
    // nosso número. After a slip it begins with "pdf|0|54|": a stored file, no temporary title and
    // a line of 54 characters. Without an item it is empty.
    const auto itemDe = [&](double titulo) {
        const Value v = session->scalar(
            "SELECT NVL2(I.BOLETO_IMPRESSO, 'pdf', 'nada') || '|' || NVL(I.SEQUENCIAL_TITULO_GERADO, 0) "
            "|| '|' || LENGTH(I.LINHA_DIGITAVEL) || '|' || I.NUMERO_TITULO_BANCO "
            "FROM NIMBO_FIN.SERASA_PEFIN_ITEM I, NIMBO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO D "
            "WHERE D.ID_SERASA_PEFIN_ITEM = I.ID_SERASA_PEFIN_ITEM AND D.SEQUENCIAL_TITULO_RECEBER = :C",
            {{"C", Value(titulo)}});
        return v.isNull() ? std::string() : dbserver::toText(v, session->nls());
    };
    struct Caso
    {
        const char* nome;
        // The assignments of an UPDATE on remittance 13, the one BOL-104 belongs to.
        const char* fechamento;
        bool feito;
    };
    const Caso casos[] = {
        {"open", "DATA_FECHAMENTO = NULL, USUARIO_FECHAMENTO = NULL", false},
        {"closing date only", "DATA_FECHAMENTO = TRUNC(SYSDATE), USUARIO_FECHAMENTO = NULL", true},
        {"closing user only", "DATA_FECHAMENTO = NULL, USUARIO_FECHAMENTO = 'NIMBO'", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(std::string("UPDATE NIMBO_FIN.SERASA_PEFIN SET ") + c.fechamento + " WHERE NUMERO_REMESSA = 13");
        // Cleared for each case, because the count below is the case's own.
        aberturas.abertos.clear();
        naAba(
            bol104,
            [&] {
                // Enabled even while the remittance is open; the refusal comes with the click.
                ASSERT_TRUE(detalhe->btnVisualizaBoletoSerasa->isEnabled());
                EXPECT_EQ(detalhe->Q_OrigemSerasa->RecordCount(), 1);
                // The text shown, not the number: it checks the format of the field too.
                EXPECT_EQ(detalhe->Q_BoletoSerasa->FieldByName(u"VALOR_BOLETO"_s).DisplayText(),
                          u"2.830,00"_s);
                if (!c.feito)
                    Script.Expect(mtError,
                                  u"Atenção! Não é possivel visualizar o boleto pois a remessa 13 ainda "
                                  u"não foi fechada. Por favor, verifique!"_s);
                try {
                    Click(detalhe->btnVisualizaBoletoSerasa);
                } catch (const EAbort&) {
                }
            },
            true);
        EXPECT_EQ(aberturas.abertos.size(), c.feito ? 1 : 0);
        // "pdf|0|54|" is nine characters long and "nada|0||" eight, so in the refused case the cut
        // at nine would also reveal a nosso número if one had been given.
        EXPECT_EQ(itemDe(bol104).substr(0, 9), c.feito ? "pdf|0|54|" : "nada|0||");
        // Takes the slip back from the items before the next case, so that a leftover file cannot
        // pass for a new one. The nosso número is left in place.
        exec("UPDATE NIMBO_FIN.SERASA_PEFIN_ITEM SET BOLETO_IMPRESSO = NULL, LINHA_DIGITAVEL = NULL");
    }

    // twice: the same nosso número each time, no temporary title left, no slip of the title stored
    std::string nossoNumero;
    for (int vez = 0; vez < 2; ++vez) {
        naAba(
            bol756,
            [&] {
                // This item gathers two titles, BOL-756 being one of them, yet it has a single
                // slip.
                EXPECT_EQ(detalhe->Q_OrigemSerasa->RecordCount(), 2);
                Click(detalhe->btnVisualizaBoletoSerasa);
                // Read in the tab right after the click: the temporary title's key is already off
                // the item.
                EXPECT_TRUE(detalhe->Q_BoletoSerasa->FieldByName(u"SEQUENCIAL_TITULO_GERADO"_s).IsNull());
            },
            true);
        const std::string item = itemDe(bol756);
        EXPECT_EQ(item.substr(0, 9), "pdf|0|54|") << item;
        // The first round sets the number and the second is compared with it. The check that it is
        // not empty keeps two empty values from passing as equal.
        if (vez == 0) nossoNumero = item.substr(9);
        EXPECT_FALSE(nossoNumero.empty());
        EXPECT_EQ(item.substr(9), nossoNumero);
    }
    // Same count as before the first slip, so each temporary title was removed.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER"), titulos);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_BOLETO"), 0);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE LINHA_DIGITAVEL_BOLETO IS NOT NULL AND "
              "SEQUENCIAL_TITULO_RECEBER IN (:A, :B)",
              {{"A", Value(bol104)}, {"B", Value(bol756)}}),
        0);
}

// A refusal of the producer after the temporary title was made (here its title query finds no
// title, the item's species being unknown) leaves neither the title nor its key on the item.
TEST_F(BoletosTitulo, ARefusedPefinSlipLeavesNoTemporaryTitle)
{
    const double bol756 = chave("BOL-756");
    const double titulos = conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER");
    // The species 4711 does not exist. The temporary title is still made with it, and the refusal
    // comes later, from the producer.
    exec("UPDATE NIMBO_FIN.SERASA_PEFIN_ITEM SET ID_ESPECIE_COBRANCA = 4711");
    naAba(
        bol756,
        [&] {
            // The message of the producer, not one of GERA_BOLETO_PEFIN, which shows that the
            // failure came after the title was made.
            Script.Expect(mtError, u"Não há boletos a serem impressos!"_s);
            try {
                Click(detalhe->btnVisualizaBoletoSerasa);
            } catch (const EAbort&) {
            }
        },
        true);
    EXPECT_TRUE(aberturas.abertos.isEmpty());
    // With the query on the items below, this shows that the clean-up also runs when the producer
    // fails, and that no file was stored on an item.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER"), titulos);
    EXPECT_EQ(
        conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.SERASA_PEFIN_ITEM WHERE SEQUENCIAL_TITULO_GERADO IS NOT NULL OR "
            "BOLETO_IMPRESSO IS NOT NULL"),
        0);
}

} // namespace

#include "test_boletos_titulo.moc"
