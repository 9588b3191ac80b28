// The payment modality's dispatcher read from the widgets (the sub-page, panels and edits each bank
// and form of launching gives), the forms of launching chosen in their combos, the serial bar-code
// reader driven through a pseudo-terminal, and the supplier updated from a record.

#include "src/data/FuncoesBanco.h"
#include "tests/src/payables/ModalidadeFixture.h"
#include "tests/support/serial/PseudoTerminal.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLineEdit>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;
using modalidade_teste::PaymentModality;

namespace {

// Shared helpers of the tests below: one writes the layout of bank 237, one splits the name lists
// of the test table, and one chooses a combo's item. A test sets the layout and the supplier
// first, opens the dialog through novo or altera, and works on it inside the callback, where
// pagador gives the paying bank and the checks read the record and the widgets.
class Dispatcher : public PaymentModality
{
protected:
    // The layout is pasted between single quotes into the statement, so it must hold no quote
    // itself. It lands on bank 237 whatever bank the test pays with, and has to be written before
    // the dialog that is to use it is opened.
    void leiaute(const char* l)
    {
        session->execute(
            QStringLiteral("UPDATE NIMBO_FIN.BANCO SET LEIAUTE_PAGFOR = '%1' WHERE CODIGO_BANCO = 237")
                .arg(QString::fromLatin1(l))
                .toStdString());
    }
    // Empty parts are skipped, so a blank cell of the table gives an empty list and its loop
    // checks nothing. "pnlFGTSReal" gives one name, "pnlFGTSBB ckPagFGTSBB" two.
    QStringList nomes(const char* texto)
    {
        return QString::fromLatin1(texto).split(u' ', Qt::SkipEmptyParts);
    }
    // The item of the combo chosen as a user chooses it.
    void escolhe(TF_Titulo_Pagar_Detalhe_Modalidade& d, const char* combo, const QString& item)
    {
        auto* c = d.findChild<TDBComboBox*>(QString::fromLatin1(combo));
        // An ASSERT in this helper leaves the helper alone: the test is marked failed but goes on
        // with its next line, so later failures there may just follow from this one.
        ASSERT_TRUE(c);
        // findText gives -1 for a text the combo does not hold. The check stops there, since
        // setting index -1 would clear the selection and hand the handlers a choice no user can
        // make.
        const int i = c->findText(item);
        ASSERT_GE(i, 0) << item.toStdString();
        c->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand. It comes after the index is set, so that a handler reading the
        // combo sees the new item.
        Q_EMIT c->activated(i);
    }
};

// One dialog is opened for each row, and the widgets are compared with the row's lists. A widget
// left out of the lists is not checked, so a blank cell claims nothing about the others.
TEST_F(Dispatcher, EachBankAndCodeShowsItsSubPagePanelsAndEdits)
{
    const struct
    {
        int banco;
        // Decides the page control for bank 237: "CNAB 240" with code 22 is looked for in
        // pgFormaLancBradesco, "CNAB 500" with code 30 in PageControl2.
        const char* leiaute;
        const char* codigo;
        // Goes into PAGAMENTO_FGTS. With bank 1 and code 11 the value 1 is expected to show the
        // tax tab beside the bill tab, together with the FGTS panel.
        int fgts;
        const char* pagina;   // control=active sub-page
        const char* abas;     // the sub-page tabs shown, in order
        const char* visiveis; // panels and controls shown
        const char* ocultos;  // and hidden
        const char* ligados;  // enabled
        const char* desligados;
    } casos[] = {
        {1, "", "01", 0, "pgFormaLancBB=TabCreditoCCBB", "TabCreditoCCBB",
         "pnlFavorecidoBB pnlDadosFavorecidoBB", "ckPagFGTSBB", "dbeCodBancoForn dbAgFornBB", ""},
        {1, "", "10", 0, "pgFormaLancBB=TabCreditoCCBB", "TabCreditoCCBB", "", "", "",
         "dbeCodBancoForn dbAgFornBB dbCcFornBB"},
        {1, "", "16", 0, "pgFormaLancBB=TabTributoBB", "TabTributoBB",
         "pnlValorOutrasEntidadesBB pnlDataExercicioBB", "pnlFavorecidoBB pnlFGTSBB pnlReceitaTributoBB", "",
         ""},
        {1, "", "11", 1, "pgFormaLancBB=TabDupBancariaBB", "TabDupBancariaBB TabTributoBB",
         "pnlFGTSBB ckPagFGTSBB pnlFavorecidoBB", "pnlDadosFavorecidoBB pnlDataExercicioBB", "", ""},
        {356, "", "11", 0, "pgFormaLancReal=TabDupBancariaReal", "TabDupBancariaReal", "ckPagFGTSReal",
         "pnlFGTSReal", "", ""},
        {33, "", "17", 0, "pgFormaLancSantander=TabTributoSantander", "TabTributoSantander",
         "pnlValorOutrasEntidadesSantander", "pnlFavorecidoSantander pnlObservacao", "",
         "dbeReferenciaTributoSantander"},
        {33, "", "03", 0, "pgFormaLancSantander=TabCreditoCCSantander", "TabCreditoCCSantander",
         "pnlObservacao pnlTipoContaSantander pnlCamaraCompensacaoSantander", "", "dbeCodBancoFornSantander",
         ""},
        {33, "", "35", 0, "pgFormaLancSantander=TabCreditoCCSantander", "TabCreditoCCSantander", "",
         "pnlObservacao pnlTipoContaSantander", "", ""},
        {341, "", "16", 0, "pgFormaLancItau=TabTributoItau", "TabCreditoCCItau TabTributoItau",
         "pnlCodigoPagamento pnlNumReferenciaItau pnlFavorecidoItau",
         "pnlDadosFavorecidoItau pnlHonorarioItau", "", ""},
        {341, "", "30", 0, "pgFormaLancItau=TabDupBancariaItau", "TabDupBancariaItau", "pnlPagadorItau", "",
         "", ""},
        {409, "", "07", 0, "pgFormaLancUnb=TabTributoUnb", "TabTributoUnb",
         "psqCodPagGPSUnb pnlTipoDocumentoTribUnb", "pnlReceitaTributoUnb pnlDadosFavorecidoUnb",
         "dbeReferenciaTributoUnb", ""},
        {237, "CNAB 240", "22", 0, "pgFormaLancBradesco=TabTributoBradesco", "TabTributoBradesco",
         "pnlFavorecidoBradesco pnlIeTributoBradesco", "pnlDadosFavorecidoBradesco", "dbAgFornBradesco", ""},
        {237, "CNAB 500", "30", 0, "PageControl2=TabDDA", "TabDDA", "", "", "", ""},
        {745, "", "073", 0, "pgFormaLancCtb=TabCreditoCCCtb", "TabCreditoCCCtb", "pnlFilialCCCtb", "", "",
         ""},
        {745, "", "081", 0, "pgFormaLancCtb=TabDupBancariaCtb", "TabDupBancariaCtb", "", "pnlFilialCCCtb", "",
         ""},
    };
    for (const auto& c : casos) {
        // Names the row in the failure messages, for instance "33 17", as the rows share the same
        // assertions.
        const std::string caso = std::to_string(c.banco) + " " + c.codigo;
        leiaute(c.leiaute);
        novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
            // The code and the FGTS flag are in the record before the paying bank is given,
            // because the widgets are examined right after pagador and must already answer to
            // both.
            campo("MODALIDADE_PAGAMENTO").SetAsString(QString::fromLatin1(c.codigo));
            campo("PAGAMENTO_FGTS").SetAsInteger(c.fgts);
            pagador(d, c.banco);
            // "pgFormaLancBB=TabTributoBB" splits into the page control to find and the sheet
            // expected in front. A row without the equals sign would leave pagina[1] out of range.
            const QStringList pagina = QString::fromLatin1(c.pagina).split(u'=');
            auto* controle = d.findChild<TPageControl*>(pagina[0]);
            ASSERT_TRUE(controle) << caso;
            EXPECT_EQ(controle->ActivePage()->objectName(), pagina[1]) << caso;
            // The visible tabs are gathered in page order and compared as one string, so an extra
            // tab, a missing one or two swapped ones fail alike.
            QStringList abas;
            for (int i = 0; i < controle->PageCount(); ++i)
                if (controle->Pages(i)->TabVisible()) abas << controle->Pages(i)->objectName();
            EXPECT_EQ(abas.join(u' '), QString::fromLatin1(c.abas)) << caso;
            // A missing widget is recorded as a failure and returned as null, which the callers
            // test before using it. ASSERT cannot serve here, because it returns void and this
            // lambda returns a pointer.
            auto w = [&](const QString& n) {
                QWidget* x = d.findChild<QWidget*>(n);
                EXPECT_TRUE(x) << n.toStdString();
                return x;
            };
            for (const QString& n : nomes(c.visiveis))
                if (QWidget* x = w(n)) {
                    // isHidden tells the widget's own state. isVisible would also be false when an
                    // ancestor is not on screen, and so would say nothing about what the
                    // dispatcher did to this panel.
                    EXPECT_FALSE(x->isHidden()) << caso << " " << n.toStdString();
                }
            for (const QString& n : nomes(c.ocultos))
                if (QWidget* x = w(n)) {
                    EXPECT_TRUE(x->isHidden()) << caso << " " << n.toStdString();
                }
            for (const QString& n : nomes(c.ligados))
                if (QWidget* x = w(n)) {
                    // Enabled as far up as the dialog: a disabled panel in between counts against
                    // the edit, while the state of the dialog itself does not.
                    EXPECT_TRUE(x->isEnabledTo(&d)) << caso << " " << n.toStdString();
                }
            for (const QString& n : nomes(c.desligados))
                if (QWidget* x = w(n)) {
                    EXPECT_FALSE(x->isEnabledTo(&d)) << caso << " " << n.toStdString();
                }
        });
    }
    // The loop leaves bank 237 with the layout of its last row, so the usual one is written back.
    // A failed ASSERT in the callback leaves only that lambda and does not by itself skip this
    // line.
    leiaute("CNAB 240");
}

// Three independent checks on one dialog, each setting the code again before the pages or options
// are read.
TEST_F(Dispatcher, CodesCompareAsExactTextAndOptionsFollowTheCode)
{
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        // Code 16 brings the tax page to the front first, so that the next step can show it
        // staying there.
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"16"_s);
        pagador(d, 1);
        EXPECT_EQ(d.findChild<TLabel*>(u"lblExercicioBB"_s)->Caption(), u"Exercício (DDMMAAAA)"_s);
        // "1" is no code: the tax page stays
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"1"_s);
        // Called directly to run the choice again with the paying bank unchanged. Were the codes
        // compared as numbers, "1" would equal "01" and the credit page TabCreditoCCBB would come
        // to the front, as the table above has it for that code.
        d.MostraTabModalidade();
        EXPECT_EQ(d.findChild<TPageControl*>(u"pgFormaLancBB"_s)->ActivePage()->objectName(),
                  u"TabTributoBB"_s);

        // Unibanco with no code offers the order of payment and the cheque only
        campo("MODALIDADE_PAGAMENTO").Clear();
        pagador(d, 409);
        auto* servico = d.findChild<TRadioGroup*>(u"rgTipoServicoUnb"_s);
        // The options are checked by position: 0 must be off, 4 and 5 on. Reordering the group's
        // items changes what these lines test.
        EXPECT_FALSE(servico->Buttons(0)->isEnabled());
        EXPECT_TRUE(servico->Buttons(4)->isEnabled());
        EXPECT_TRUE(servico->Buttons(5)->isEnabled());

        // Santander's captions come from the stored description when the combo shows none
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"17"_s);
        // The description is set before the payer, and the tab's caption is then expected to end
        // in it: the fixed text, " - " and "GPS".
        campo("DESCRICAO_MODALIDADE").SetAsString(u"GPS"_s);
        pagador(d, 33);
        EXPECT_EQ(d.findChild<TTabSheet*>(u"TabTributoSantander"_s)->Caption(),
                  u"Tributos e Impostos SEM código de barras - GPS"_s);
    });
}

TEST_F(Dispatcher, ANewRecordTakesItsFavouredPartyDrawerAndPayer)
{
    // The expected name is that of the supplier of the payable with the highest key, so the test
    // relies on the dialog working on that payable.
    const QString razao = QString::fromStdString(
        session
            ->scalar("SELECT F.RAZAO_SOCIAL FROM NIMBO_MAT.FORNECEDOR F, NIMBO_FIN.TITULO_PAGAR T WHERE "
                     "F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR AND T.SEQUENCIAL_TITULO_PAGAR = (SELECT "
                     "MAX(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR)")
            .text());
    // With an empty name the two comparisons below would also hold for fields nobody filled.
    ASSERT_FALSE(razao.isEmpty());
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"01"_s);
        pagador(d, 1);
        // The supplier is expected both as favoured party and as drawer. The payer is checked just
        // for being filled, since its name is not looked up here.
        EXPECT_EQ(campo("RAZAO_SOCIAL_FAVORECIDO").AsString(), razao);
        EXPECT_EQ(campo("RAZAO_SOCIAL_SACADOR").AsString(), razao);
        EXPECT_FALSE(campo("RAZAO_SOCIAL_PAGADOR").AsString().isEmpty());
        EXPECT_FALSE(campo("CNPJ_CPF_PAGADOR").AsString().isEmpty());
    });
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        // a tax of Banco do Brasil pays no favoured party
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"16"_s);
        pagador(d, 1);
        EXPECT_TRUE(campo("RAZAO_SOCIAL_FAVORECIDO").AsString().isEmpty());
        EXPECT_TRUE(campo("CNPJ_CPF_FAVORECIDO").AsString().isEmpty());
        EXPECT_TRUE(campo("TIPO_PESSOA_FAVORECIDO").AsString().isEmpty());
    });
}

// One record goes through the combos of several banks in turn, so what one choice leaves in it is
// the starting point of the next. Inserting or moving a step can change what the later ones prove.
TEST_F(Dispatcher, FormsOfLaunchingWriteTheirCodesAndDefaults)
{
    dbserver::Binds b{{"F", dbserver::Value(fornecedor)}};
    // The supplier's key must be stored before the dialog opens: the Itaú PIX step further down
    // expects to find it in the record.
    session->execute("UPDATE NIMBO_MAT.FORNECEDOR SET TIPO_CHAVE = '03', CHAVE_PIX = 'pix@fornecedor.com.br' "
                     "WHERE CODIGO_FORNECEDOR = :F",
                     b);
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        pagador(d, 1);
        escolhe(d, "dbFormaLancamento", u"Crédito em Conta Corrente"_s);
        EXPECT_EQ(campo("MODALIDADE_PAGAMENTO").AsString(), u"01"_s);
        // The credit to a current account puts the paying bank 1 here as the favoured bank. That
        // also gives the next choice a value to clear, so the null checked after it is a real
        // change.
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR").AsInteger(), 1);
        escolhe(d, "dbFormaLancamento", u"OP à disposição"_s);
        EXPECT_EQ(campo("MODALIDADE_PAGAMENTO").AsString(), u"10"_s);
        EXPECT_TRUE(campo("CODIGO_BANCO_FORNECEDOR").IsNull());
        EXPECT_TRUE(campo("CONTA_CORRENTE_FORNECEDOR").IsNull());
        EXPECT_EQ(campo("DESCRICAO_MODALIDADE").AsString(), u"OP à disposição"_s);

        pagador(d, 356);
        escolhe(d, "dbFormaLancamentoReal", u"Tributo - DPVAT SP"_s);
        EXPECT_EQ(campo("MODALIDADE_PAGAMENTO").AsString(), u"27"_s);
        // Besides the code, this form writes a default of its own, "5", into the instalment field.
        // The favoured party stays empty, as it is a tax.
        EXPECT_EQ(campo("NUMERO_PARCELA_NOTIFICACAO").AsString(), u"5"_s);
        EXPECT_TRUE(campo("RAZAO_SOCIAL_FAVORECIDO").AsString().isEmpty());
        EXPECT_EQ(d.findChild<TPageControl*>(u"pgFormaLancReal"_s)->ActivePage()->objectName(),
                  u"TabIpvaReal"_s);

        pagador(d, 409);
        escolhe(d, "dbFormaLancamentoUnb", u"Tributo - GPS (Guia da Previdência Social)"_s);
        EXPECT_EQ(campo("MODALIDADE_PAGAMENTO").AsString(), u"07"_s);
        // The "6" is written by the choice of GPS, as nothing in the test sets this field.
        EXPECT_EQ(campo("FINALIDADE_DOC").AsString(), u"6"_s);

        pagador(d, 745);
        // The branch is typed first, then kept by the cheque and cleared by the TED. The order
        // matters, because after the TED there would be nothing left for the cheque to keep.
        campo("CODIGO_FILIAL").SetAsString(u"021"_s);
        escolhe(d, "dbFormaLancamentoCtb", u"Cheque administrativo"_s);
        EXPECT_EQ(campo("CODIGO_FILIAL").AsString(), u"021"_s);
        escolhe(d, "dbFormaLancamentoCtb", u"TED (novo)"_s);
        EXPECT_TRUE(campo("CODIGO_FILIAL").IsNull());

        pagador(d, 341);
        // Key and type are emptied first, so the values found after the choice must have been
        // brought by it from the supplier's row.
        campo("CHAVE_PIX").Clear();
        campo("TIPO_CHAVE").Clear();
        escolhe(d, "dbFormaLancamentoItau", u"PIX TRANSFERÊNCIA"_s);
        EXPECT_EQ(campo("MODALIDADE_PAGAMENTO").AsString(), u"45"_s);
        EXPECT_EQ(campo("CHAVE_PIX").AsString(), u"pix@fornecedor.com.br"_s);
        EXPECT_EQ(campo("TIPO_CHAVE").AsString(), u"03"_s);
        // The credit tab goes away for the PIX transfer and has to come back for the DARF, which
        // shows that hiding it is not lasting.
        EXPECT_FALSE(d.findChild<TTabSheet*>(u"TabCreditoCCItau"_s)->TabVisible());
        escolhe(d, "dbFormaLancamentoItau", u"DARF NORMAL"_s);
        EXPECT_TRUE(d.findChild<TTabSheet*>(u"TabCreditoCCItau"_s)->TabVisible());
    });
    // Has to come before the new dialog, since the Bradesco combo used below belongs to this
    // layout. Under "CNAB 500" the tests choose through DBComboBox1 instead.
    leiaute("CNAB 240");
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        pagador(d, 237);
        // The tab character is part of the combo's item. findText matches the whole text by
        // default, so without it the item is not found, and the stored description keeps it too.
        escolhe(d, "DBCBFormaLancamentoBradesco", u"Tributo - IPVA\t"_s);
        EXPECT_EQ(campo("MODALIDADE_PAGAMENTO").AsString(), u"25"_s);
        EXPECT_EQ(campo("DESCRICAO_MODALIDADE").AsString(), u"Tributo - IPVA\t"_s);
        escolhe(d, "DBCBFormaLancamentoBradesco", u"Liquidação de Títulos do Próprio Banco"_s);
        EXPECT_EQ(campo("MODALIDADE_PAGAMENTO").AsString(), u"30"_s);
    });
}

// A Santander form of launching other than the current-account credit takes the favoured bank: the
// one the stored line holds, else the supplier's own, else the bank of its entity's first active
// account (the fixture's: 9002 of bank 341 and 9003 of bank 1 active, 9001 of 104 inactive).
TEST_F(Dispatcher, SantandersFormsTakeTheStoredTheSuppliersOrItsAccountsBank)
{
    // The bank's name is read from its table, so the expected text follows the data and not a copy
    // of it written here.
    const auto nome = [&](int banco) {
        return QString::fromStdString(
            session->scalar("SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = " + std::to_string(banco))
                .text());
    };
    const QString forma = u"Transferências para outros bancos (DOC, TED CIP e TED STR)"_s;
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        pagador(d, 33);
        escolhe(d, "dbFormaLancamentoSantander", forma);
        EXPECT_EQ(campo("MODALIDADE_PAGAMENTO").AsString(), u"03"_s);
        // The supplier has no bank of its own yet, so its accounts decide: 9001 of bank 104 is
        // passed over as inactive, and 9002 gives 341.
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR").AsInteger(), 341);
        EXPECT_EQ(campo("BANCO_CREDITO").AsString(), nome(341));
    });
    dbserver::Binds b{{"F", dbserver::Value(fornecedor)}};
    // From here on the supplier's own bank, 237, must win over the 341 its accounts gave in the
    // first part.
    session->execute("UPDATE NIMBO_MAT.FORNECEDOR SET CODIGO_BANCO = 237 WHERE CODIGO_FORNECEDOR = :F", b);
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        pagador(d, 33);
        escolhe(d, "dbFormaLancamentoSantander", forma);
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR").AsInteger(), 237);
        EXPECT_EQ(campo("BANCO_CREDITO").AsString(), nome(237));
    });
    guarda("33, '01', 104, 611, '2', 30012, '9', NULL, NULL, NULL, 10");
    altera([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        // The field is changed to 341 while the stored line holds 104. Getting 104 back proves
        // that the stored value is used, neither the one on screen nor the supplier's 237, so the
        // sources must keep different banks.
        campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(341);
        escolhe(d, "dbFormaLancamentoSantander", forma);
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR").AsInteger(), 104);
        EXPECT_EQ(campo("BANCO_CREDITO").AsString(), nome(104));
    });
}

TEST_F(Dispatcher, PagForAndHsbcCombosSwitchTheirPages)
{
    // The PagFor combo and pages checked here belong to this layout, so it is written before the
    // dialog opens and put back at the end.
    leiaute("CNAB 500");
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        pagador(d, 237);
        escolhe(d, "DBComboBox1", u"TED CIP"_s);
        EXPECT_EQ(campo("MODALIDADE_PAGAMENTO").AsString(), u"07"_s);
        EXPECT_EQ(campo("CAMPO_LIVRE").AsString(), u"C"_s);
        // The page brought to the front is recognised by its caption, which equals the item
        // chosen.
        EXPECT_EQ(d.findChild<TPageControl*>(u"PageControl2"_s)->ActivePage()->Caption(), u"TED CIP"_s);
        campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(237);
        escolhe(d, "DBComboBox1", u"Rastreamento de Titulo (DDA)"_s);
        EXPECT_TRUE(d.findChild<QWidget*>(u"Panel14"_s)->isHidden());

        pagador(d, 399);
        // Emptied first, so that the 399 must come from the choice. The form for other banks then
        // has to remove it again, as the favoured bank is no longer HSBC.
        campo("CODIGO_BANCO_FORNECEDOR").Clear();
        escolhe(d, "DBComboBox2", u"Liquidação de Títulos em Carteira de Cobrança no HSBC"_s);
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR").AsInteger(), 399);
        escolhe(d, "DBComboBox2", u"Liquidação de Títulos em Carteira em outros Bancos"_s);
        EXPECT_TRUE(campo("CODIGO_BANCO_FORNECEDOR").IsNull());
        EXPECT_EQ(campo("FINALIDADE_DOC").AsString(), u"1"_s);
        // a key typed in the combo changes nothing
        auto* combo = d.findChild<TDBComboBox*>(u"DBComboBox2"_s);
        // The combo needs the focus to receive the key, which would normally step to the previous
        // item. The code must remain "31", written by the last choice above.
        combo->SetFocus();
        vcl::testing::Press(Qt::Key_Up);
        EXPECT_EQ(campo("MODALIDADE_PAGAMENTO").AsString(), u"31"_s);
    });
    leiaute("CNAB 240");
}

// ---------------------------------------------------------------- the serial reader

class Reader : public Dispatcher
{
protected:
    // Stores the reader's settings for the current company and this computer, whose name is put in
    // upper case. The tests call it before opening the dialog, as the port is opened along with
    // it.
    void configura(const QString& porta)
    {
        dbserver::Binds b{{"E", dbserver::Value(double(EmpresaAtual().toInt()))},
                          {"S", dbserver::Value(NomeComputadorCliente().toUpper().toStdString())},
                          {"P", dbserver::Value(porta.toStdString())}};
        // Removes the settings of all companies and stations, so that the row inserted next is the
        // only one the dialog can find.
        session->execute("DELETE FROM NIMBO_PCP.PARAMETRO_BALANCA");
        session->execute("INSERT INTO NIMBO_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, TIPO_LEITOR, "
                         "PORTA_LEITOR, BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, "
                         "PARIDADE_LEITOR, CONTROLE_FLUXO_LEITOR) VALUES (:E, :S, 'S', :P, 9600, 8, 1, "
                         "'Nenhum', 'Nenhum')",
                         b);
    }
    // Waits for the edit to show the text.
    static bool espera(QLineEdit* e, const QString& texto)
    {
        // Waits at most five seconds. The whole text is compared, so a partial read or an earlier
        // one merely passing through the edit does not end the wait.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            // What the reader sends reaches the edit through the event loop, so events have to be
            // processed while waiting. A plain sleep would keep the text from ever arriving.
            Application->ProcessMessages();
            if (e->text() == texto) return true;
        }
        return false;
    }
};

TEST_F(Reader, ReadsLandInTheBarCodeEditOfTheRecordsPage)
{
    // The dialog opens the slave side as its serial port and the test writes to the other one.
    // Declared outside the callback, the terminal outlives the dialog using it.
    testsupport::PseudoTerminal leitor;
    configura(QString::fromStdString(leitor.SlavePath()));
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        // Labels of two different banks already say the reader is on, before a paying bank is
        // given: the port belongs to the dialog, not to one bank's page.
        EXPECT_EQ(d.findChild<TLabel*>(u"lblCodBarraSantander"_s)->Caption(), u"Leitor CodBar ativado"_s);
        EXPECT_EQ(d.findChild<TLabel*>(u"LblCodBarSicoob"_s)->Caption(), u"Leitor CodBar ativado"_s);
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"30"_s);
        pagador(d, 33);
        auto* boleto = d.findChild<QLineEdit*>(u"edtCodBarSantander"_s);
        // the packet's end split across two writes, blanks trimmed
        leitor.Envia("  34191790010104351004791020150008291070026000\r");
        // Gives the dialog the chance to take in the first half, which ends in a carriage return
        // alone. The read must not be lost or cut when the line feed follows on its own.
        Application->ProcessMessages();
        leitor.Envia("\n");
        EXPECT_TRUE(espera(boleto, u"34191790010104351004791020150008291070026000"_s))
            << boleto->text().toStdString();
        // two reads in one write: the second stands
        leitor.Envia("111\r\n222\r\n");
        // "111" may show for a moment, but the wait goes on until the edit holds "222" alone. Two
        // reads run together as "111222" would time out.
        EXPECT_TRUE(espera(boleto, u"222"_s)) << boleto->text().toStdString();

        // bills and taxes: the read is the record's bar code
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"11"_s);
        leitor.Envia("83620000000566780048100018097565731300158963\r\n");
        auto* contas = d.findChild<QLineEdit*>(u"edtCodBarraSantanderCtaTriComCodigoBarra"_s);
        EXPECT_TRUE(espera(contas, u"83620000000566780048100018097565731300158963"_s));
        EXPECT_EQ(campo("CODIGO_BARRA_BOLETO").AsString(), u"83620000000566780048100018097565731300158963"_s);

        // a paying bank without a reader target is told
        campo("CODIGO_BANCO_MODALIDADE").SetAsInteger(104);
        Script.Expect(mtError, u"Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!"_s);
        leitor.Envia("333\r\n");
        // No edit will change here, so there is nothing to wait for: events run for a fixed second
        // and a half before the script is verified.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1500)
            Application->ProcessMessages();
        Script.Verify();
    });
}

// The dialog of a payable of a closed entry invoice only shows: what the reader reads writes
// nothing, neither into the edit nor into the record, so there is nothing of it to store.
TEST_F(Reader, AReadOnlyDialogIgnoresTheReader)
{
    testsupport::PseudoTerminal leitor;
    configura(QString::fromStdString(leitor.SlavePath()));
    // Bank 33 with code 11 is the pair whose reads reached the edit in the test before, so an
    // empty edit here can be laid to the dialog being read-only. The key is formatted as 'f'
    // without decimals, because the default would turn 1234567 into 1.23457e+06.
    session->execute(
        QStringLiteral("INSERT INTO NIMBO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
                       "SEQUENCIAL_TITULO_PAGAR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, VALOR) "
                       "VALUES (NIMBO_FIN.SQ_TITULO_PAGAR_MODALIDADE.NEXTVAL, %1, 33, '11', 10)")
            .arg(titulo, 0, 'f', 0)
            .toStdString());
    reabre();
    // The flag is what makes the dialog read-only, so it has to be set before altera opens it.
    dialogo->Titulo.v_nota_entrada_fechado = true;
    // Lists the fields whose current value differs, as text, from the old one. It catches a write
    // to a field the test does not name.
    auto mudados = [&] {
        QStringList m;
        for (int i = 0; i < modalidade->FieldCount(); ++i) {
            db::TField& f = modalidade->Fields(i);
            if (db::valueToString(f.raw()) != db::valueToString(modalidade->oldValue(f.Index())))
                m << f.FieldName();
        }
        return m;
    };
    altera([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        auto* contas = d.findChild<QLineEdit*>(u"edtCodBarraSantanderCtaTriComCodigoBarra"_s);
        // Taken once the dialog is open and before the read, so changes made by opening it are not
        // blamed on the reader.
        const QStringList antes = mudados();
        leitor.Envia("83620000000566780048100018097565731300158963\r\n");
        // An absence cannot be waited for, so the events run for a fixed time in which a read
        // would otherwise have arrived.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1500)
            Application->ProcessMessages();
        EXPECT_TRUE(contas->text().isEmpty()) << contas->text().toStdString();
        EXPECT_TRUE(campo("CODIGO_BARRA_BOLETO").IsNull());
        EXPECT_EQ(mudados(), antes);
    });
}

TEST_F(Reader, APortThatCannotOpenIsToldAndTheDialogWorksOn)
{
    // The path names no device, so the port fails to open. The error is expected ahead of novo, as
    // it appears while the dialog is opening.
    configura(u"/dev/nao-existe-leitor"_s);
    Script.Expect(mtError,
                  u"Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações "
                  "no cadastro de parâmetros ou no botão \"Leitor\" desta Tela!"_s);
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        EXPECT_EQ(d.findChild<TLabel*>(u"lblCodBarBrasil"_s)->Caption(), u"Leitor CodBar desativado"_s);
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"30"_s);
        // The failed port must not stop the dispatcher: code 30 of bank 1 still brings its bill
        // page to the front.
        pagador(d, 1);
        EXPECT_EQ(d.findChild<TPageControl*>(u"pgFormaLancBB"_s)->ActivePage()->objectName(),
                  u"TabDupBancariaBB"_s);
    });
    // no settings row: nothing is said
    session->execute("DELETE FROM NIMBO_PCP.PARAMETRO_BALANCA");
    // Nothing to do inside: opening the dialog is the test, and no message is expected from it.
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade&) {});
}

// ---------------------------------------------------------------- the supplier

TEST_F(Dispatcher, TheSupplierTakesTheRecordsAccountOrPixKey)
{
    dbserver::Binds b{{"F", dbserver::Value(fornecedor)}};
    // The column text is pasted into the query, so an expression joining several columns works as
    // well as a single name. The supplier's key goes in as a bind.
    auto fornecedorTem = [&](const char* colunas) {
        return QString::fromStdString(
            session
                ->scalar(QStringLiteral("SELECT %1 FROM NIMBO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F")
                             .arg(QString::fromLatin1(colunas))
                             .toStdString(),
                         b)
                .text());
    };
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"45"_s);
        pagador(d, 1);
        campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(237);
        campo("CODIGO_AGENCIA_FORNECEDOR").SetAsString(u"4321"_s);
        campo("DIGITO_AGENCIA_FORNECEDOR").SetAsString(u"7"_s);
        campo("CONTA_CORRENTE_FORNECEDOR").SetAsString(u"55555"_s);
        campo("DIGITO_CONTA_FORNECEDOR").SetAsString(u"2"_s);
        // Banco do Brasil copies the account even for a PIX form of launching
        Script
            .Expect(mtInformation, u"Confirma a atualização dos dados referente \r a banco, agência e "
                                   "conta-corrente no cadastro do fornecedor?"_s)
            .Answer(mrYes);
        Script.Expect(mtWarning, u"Dados atualizados!"_s);
        // The click brings up the question and then the notice, so both expectations and the
        // answer are queued before it.
        d.B_AtualizaCadForn->Click();
        Script.Verify();
    });
    // Five columns joined into one text, so a single comparison shows bank, branch, account and
    // both check digits copied to their places.
    EXPECT_EQ(fornecedorTem("CODIGO_BANCO || '/' || CODIGO_AGENCIA || '-' || DIGITO_AGENCIA || '/' || "
                            "CONTA_CORRENTE_FORNECEDOR || '-' || DIGITO_CONTA_CORRENTE"),
              u"237/4321-7/55555-2"_s);

    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"47"_s);
        pagador(d, 41);
        campo("TIPO_CHAVE").SetAsString(u"01"_s);
        campo("CHAVE_PIX").SetAsString(u"11999998888"_s);
        // Bank 1 is in the record as a decoy. On the PIX road just the key and its type are
        // copied, so the supplier must still have the 237 from the first part.
        campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(1);
        Script
            .Expect(mtInformation, u"Confirma a atualização dos dados referente \r a banco, agência e "
                                   "conta-corrente no cadastro do fornecedor?"_s)
            .Answer(mrYes);
        // No closing notice is expected on this road, unlike the account's above.
        d.B_AtualizaCadForn->Click();
        Script.Verify();
        // answered No: nothing
        campo("CHAVE_PIX").SetAsString(u"11777776666"_s);
        Script
            .Expect(mtInformation, u"Confirma a atualização dos dados referente \r a banco, agência e "
                                   "conta-corrente no cadastro do fornecedor?"_s)
            .Answer(mrNo);
        d.B_AtualizaCadForn->Click();
        Script.Verify();
    });
    EXPECT_EQ(fornecedorTem("TIPO_CHAVE || '/' || CHAVE_PIX || '/' || CODIGO_BANCO"),
              u"01/11999998888/237"_s);
}

} // namespace

namespace {

// The update joins the transaction the caller has open and commits nothing of it: undoing that
// transaction undoes the update with the rest, on the account's road and on the PIX key's.
TEST_F(Dispatcher, TheSupplierUpdateJoinsTheOpenTransactionAndCommitsNothing)
{
    dbserver::Binds b{{"F", dbserver::Value(fornecedor)}};
    auto fornecedorTem = [&](const char* colunas) {
        return QString::fromStdString(
            session
                ->scalar(
                    QStringLiteral("SELECT %1 || '' FROM NIMBO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F")
                        .arg(QString::fromLatin1(colunas))
                        .toStdString(),
                    b)
                .text());
    };
    // Starting values that differ from the 237 and 11999998888 written later. Were they equal, the
    // update could not be seen, nor could its undoing.
    session->execute("UPDATE NIMBO_MAT.FORNECEDOR SET CODIGO_BANCO = 104, TIPO_CHAVE = '02', CHAVE_PIX = "
                     "'A@B.COM' WHERE CODIGO_FORNECEDOR = :F",
                     b);
    const QString pergunta = u"Confirma a atualização dos dados referente \r a banco, agência e "
                             "conta-corrente no cadastro do fornecedor?"_s;
    // One row for each road: bank 1 with code 01 copies the account and is followed through the
    // bank code, bank 41 with code 47 copies the PIX key. The column named is the one that road
    // must change.
    const struct
    {
        int banco;
        const char* forma;
        const char* coluna;
    } casos[] = {{1, "01", "CODIGO_BANCO"}, {41, "47", "CHAVE_PIX"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.banco);
        // Read before the transaction starts, as this is the value the rollback has to bring back.
        const QString antes = fornecedorTem(c.coluna);
        novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
            campo("MODALIDADE_PAGAMENTO").SetAsString(QString::fromLatin1(c.forma));
            pagador(d, c.banco);
            campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(237);
            campo("TIPO_CHAVE").SetAsString(u"01"_s);
            campo("CHAVE_PIX").SetAsString(u"11999998888"_s);
            database().StartTransaction();
            // A change of the caller's own in the same transaction. If the button committed, the "
            // *" would outlast the rollback and the last check would find it.
            session->execute("UPDATE NIMBO_MAT.FORNECEDOR SET RAZAO_SOCIAL = RAZAO_SOCIAL || ' *' WHERE "
                             "CODIGO_FORNECEDOR = :F",
                             b);
            Script.Expect(mtInformation, pergunta).Answer(mrYes);
            // The closing notice belongs to the account's road alone. Expecting it for bank 41
            // would leave the script unfulfilled.
            if (c.banco == 1) Script.Expect(mtWarning, u"Dados atualizados!"_s);
            d.B_AtualizaCadForn->Click();
            Script.Verify();
            // Still open after the click, and the new value is already seen through the same
            // session: the update has run but is not yet final.
            EXPECT_TRUE(database().InTransaction());
            EXPECT_NE(fornecedorTem(c.coluna), antes);
            database().Rollback();
        });
        // The supplier's column is back at its first value, and the marker on the name is gone
        // with it.
        EXPECT_EQ(fornecedorTem(c.coluna), antes);
        EXPECT_FALSE(fornecedorTem("RAZAO_SOCIAL").endsWith(u" *"_s));
    }
}

// Santander's credits other than to a Santander account bring back the favoured bank: for a new
// line of a supplier without a bank of its own, the bank of its first active account (the lowest
// key of the active ones: here 341, while bank 1 is the lowest bank code among them).
TEST_F(Dispatcher, SantanderTakesTheFirstActiveAccountsBankBack)
{
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        pagador(d, 33);
        // The supplier has no account at Santander, so the credit to a current account warns about
        // it. The form is still taken, with 33 as the favoured bank.
        Script.Expect(mtInformation,
                      u"Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no Banco "
                      u"Santander para efetuar o pagamento!!"_s);
        escolhe(d, "dbFormaLancamentoSantander", u"Crédito em Conta Corrente"_s);
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR").AsInteger(), 33);
        // The choice before left 33 in the field, so the savings credit has to replace a bank that
        // is there, not merely fill an empty one.
        escolhe(d, "dbFormaLancamentoSantander", u"Crédito em Conta Poupança"_s);
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR").AsInteger(), 341);
        EXPECT_EQ(campo("BANCO_CREDITO").AsString(),
                  QString::fromStdString(
                      session->scalar("SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 341").text()));
    });
}

} // namespace
