// The payment-modality dialog driven as the payable detail opens it: the paying bank and its tab,
// the favoured account's defaults, the PIX rows, the locks, the save through the record protocol and
// in returns mode, refused saves, the slip field list's write-back, slips and bills typed by their bar
// code or line and cut into the record, and the favoured bank's bar-code layout.

#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "src/banking/U_Banco.h"
#include "src/data/FuncoesTexto.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "src/slipengine/CodigoBarra.h"
#include "tests/src/payables/ModalidadeFixture.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/vcl/VclTesting.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSet>

#include <map>

#include <functional>

using namespace vcl;
using vcl::testing::Click;
using namespace Qt::Literals::StringLiterals;

namespace {

// Passed to Script.Expect by both tests that type a paying bank the dialog refuses, so a change of
// wording in the dialog has to be made here as well.
const QString BancoNaoLocalizado = u"Banco não Localizado! Por favor, verifique!"_s;

} // namespace

using modalidade_teste::PaymentModality;

namespace {

// One dialog stays open while the paying bank changes again and again, so each step also proves
// that the tab of the bank before it was hidden. The names of the visible tabs are joined with
// commas: a leftover tab would give two names and fail the comparison, and bank 0 must give the
// empty text.
TEST_F(PaymentModality, ThePayingBankChoosesItsTab)
{
    // Itaú is given the other layout on purpose: it must still show TabItau, because only
    // Bradesco's tab depends on the layout among the cases checked here.
    session->execute("UPDATE NIMBO_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 500' WHERE CODIGO_BANCO = 341");
    const struct
    {
        int banco;
        // The object name of the one tab expected, in the exact case the form uses (tabBanrisul
        // starts in lower case), or empty when no tab may show.
        const char* aba;
    } casos[] = {
        {237, "TabBradescoCNAB240"}, {1, "TabBrasil"}, {41, "tabBanrisul"},  {399, "TabHSBC"},
        {756, "TbSSicoob"},          {341, "TabItau"}, {745, "TabCitibank"}, {0, ""},
    };
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        EXPECT_TRUE(abasVisiveis(d).isEmpty()); // no paying bank yet
        EXPECT_EQ(d.FirstTabField, d.DBEdit2);
        for (const auto& c : casos) {
            pagador(d, c.banco);
            EXPECT_EQ(abasVisiveis(d).join(u','), QString::fromLatin1(c.aba)) << c.banco;
        }
        // Bradesco comes back after bank 0 had hidden everything. The layout read from the
        // register is kept in leiaute_pagfor and the bank's name goes to the record.
        pagador(d, 237);
        EXPECT_EQ(d.leiaute_pagfor, u"CNAB 240"_s);
        EXPECT_EQ(campo("BANCO_MODALIDADE").AsString(), u"BANCO BRADESCO S.A."_s);
        // The register changes while the dialog is open and the same bank is entered again. The
        // tab must follow, from TabBradescoCNAB240 to TabBradesco, which shows that the layout is
        // read at each entry and not remembered from the first one.
        session->execute("UPDATE NIMBO_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 500' WHERE CODIGO_BANCO = 237");
        pagador(d, 237);
        EXPECT_EQ(abasVisiveis(d), QStringList{u"TabBradesco"_s});
    });
}

// A refusal is an error box followed by EAbort, the VCL's silent exception, which stops the
// running handler without showing a second message.
TEST_F(PaymentModality, ABankThatCannotPayIsRefused)
{
    // 104 is in the register without electronic payment; 999 is in no register
    for (int banco : {104, 999}) {
        // Each bank gets an opening of its own, so the second refusal does not start from the
        // state the first one left.
        novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
            // A bank that pays is chosen first, so that there is a tab and a layout to lose.
            // Without this step the two checks after the refusal would pass even if the dialog did
            // nothing.
            pagador(d, 1);
            Script.Expect(mtError, BancoNaoLocalizado);
            EXPECT_THROW(pagador(d, banco), EAbort);
            EXPECT_TRUE(abasVisiveis(d).isEmpty()) << banco;
            EXPECT_TRUE(d.leiaute_pagfor.isEmpty());
        });
    }
}

// Here the keyboard drives the edit and Tab triggers its exit, unlike the test above, which enters
// the bank through the fixture's helper. No exception is expected around the key press: what
// counts is where the focus and the typed code are afterwards.
TEST_F(PaymentModality, ARefusedPayingBankKeepsTheFocus)
{
    // typed and left with the keyboard: the refused code stays in the edit, which keeps the focus
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        d.DBEdit2->SetFocus();
        Application->ProcessMessages();
        for (const char* banco : {"104", "999"}) {
            // Selecting the whole text makes the next code replace the refused one. Without it the
            // digits would be added to what is there, and 999 would follow 104 in the same edit.
            d.DBEdit2->selectAll();
            vcl::testing::Type(QString::fromLatin1(banco));
            Script.Expect(mtError, BancoNaoLocalizado);
            vcl::testing::Press(Qt::Key_Tab);
            Application->ProcessMessages();
            EXPECT_EQ(QApplication::focusWidget(), d.DBEdit2) << banco;
            // The refused code is already in the record's field, not just in the edit, so the user
            // can see it and correct it.
            EXPECT_EQ(campo("CODIGO_BANCO_MODALIDADE").AsString(), QString::fromLatin1(banco));
            EXPECT_TRUE(abasVisiveis(d).isEmpty()) << banco;
        }
        // a bank that pays is taken and the focus moves on
        d.DBEdit2->selectAll();
        vcl::testing::Type(u"341"_s);
        vcl::testing::Press(Qt::Key_Tab);
        Application->ProcessMessages();
        EXPECT_NE(QApplication::focusWidget(), d.DBEdit2);
        EXPECT_EQ(abasVisiveis(d), QStringList{u"TabItau"_s});
    });
}

// The search is opened in two ways, F3 in the edit and SpeedButton6, and it ends in two ways, with
// a chosen bank or closed without a choice.
TEST_F(PaymentModality, ThePayingBankIsSearchedByF3AndByItsButton)
{
    // The expected number of rows is counted with the condition that makes a bank able to pay, a
    // filled REMESSA_PAGAMENTO_ELETRONICO, and is compared with what the search lists.
    const double pagadores =
        session->scalar("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL")
            .toDouble();
    // With no such bank in the data an empty search would also match the count, and the test would
    // prove nothing.
    ASSERT_GT(pagadores, 0);
    // the search offers the banks that pay electronically and writes the chosen code, or nothing
    auto escolhe = [&](const QVariant& codigo) {
        // The handler is registered before the key or click that opens the search, since a modal
        // form does not return until it closes. The code is captured by value because the handler
        // runs after escolhe has returned, when the temporary passed to it is gone; the other
        // captures outlive the handler.
        Script.WhenModal(u"F_PesquisaGlobal"_s, [&, codigo](TForm& p) {
            auto& pesquisa = static_cast<TF_PesquisaGlobal&>(p);
            db::TQuery& q = *pesquisa.Query;
            EXPECT_EQ(q.RecordCount(), pagadores);
            // A null code stands for the user closing the search without choosing.
            if (codigo.isNull()) {
                p.Close();
                return;
            }
            // The code column is found by its position, the second one of the search's query, so
            // this line depends on the order of the columns there.
            ASSERT_TRUE(q.Locate(q.Fields(1).FieldName(), codigo));
            Click(pesquisa.B_OK);
        });
    };
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        d.DBEdit2->SetFocus();
        Application->ProcessMessages();
        escolhe(341);
        vcl::testing::Press(Qt::Key_F3);
        EXPECT_EQ(campo("CODIGO_BANCO_MODALIDADE").AsInteger(), 341);
        EXPECT_EQ(campo("BANCO_MODALIDADE").AsString(), u"ITAÚ UNIBANCO S.A."_s);
        EXPECT_EQ(abasVisiveis(d), QStringList{u"TabItau"_s});
        // Closing the search must leave the bank chosen before, 341, in the record, neither
        // emptied nor replaced.
        escolhe(QVariant());
        Click(d.SpeedButton6);
        EXPECT_EQ(campo("CODIGO_BANCO_MODALIDADE").AsInteger(), 341);
        escolhe(1);
        Click(d.SpeedButton6);
        EXPECT_EQ(campo("CODIGO_BANCO_MODALIDADE").AsInteger(), 1);
        EXPECT_EQ(abasVisiveis(d), QStringList{u"TabBrasil"_s});
        // the search leaves the dialog on the paying bank
        EXPECT_EQ(d.ActiveControl(), d.DBEdit2);
    });
}

// Every button opens the same register form, so the test checks three things for each: its hint,
// that a click really opens F_Banco, and that the form is gone afterwards.
TEST_F(PaymentModality, TheBankRegisterButtonsOpenTheBankList)
{
    // With this layout bank 237 shows TabBradesco, as ThePayingBankChoosesItsTab checks, and the
    // row for 237 in the table below is written for that tab.
    session->execute("UPDATE NIMBO_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 500' WHERE CODIGO_BANCO = 237");
    const struct
    {
        int banco; // 0: the button beside the paying bank
        const char* pagina;
        const char* botao;
    } casos[] = {
        {0, "", "SpeedButton7"},
        {237, "TabSheet_terceiro", "SpeedButton5"},
        {399, "TabSheet2", "SpeedButton11"},
        {756, "TbSDupBancariaSicoob", "SpeedButton31"},
        {637, "tabSofisaTT", "SpeedButton36"},
        {41, "tabBanrisulTT", "SpeedButton35"},
        {422, "tabSafraTitulo", "btnCadastraBancoSafra"},
        {1, "TabDupBancariaBB", "cadBanco"},
        {356, "TabDupBancariaReal", "SpeedButton15"},
        {33, "TabDupBancariaSantander", "SpeedButton14"},
    };
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        for (const auto& c : casos) {
            // The first case needs no paying bank and no page, as its button stands beside the
            // paying bank's own edit.
            if (c.banco) {
                pagador(d, c.banco);
                auto* pagina = d.findChild<TTabSheet*>(QString::fromLatin1(c.pagina));
                ASSERT_TRUE(pagina) << c.pagina;
                // The page is brought to the front before the click, as a user would have to do to
                // reach its button.
                pagina->PageControl()->SetActivePage(pagina);
            }
            auto* botao = d.findChild<TSpeedButton*>(QString::fromLatin1(c.botao));
            ASSERT_TRUE(botao) << c.botao;
            EXPECT_EQ(botao->Hint(), u"Cadastrar Bancos"_s) << c.botao;
            // Reset for each button, so that one which opens nothing cannot pass on the result of
            // the button before it.
            bool aberta = false;
            Script.WhenModal(u"F_Banco"_s, [&](TForm& f) {
                // F_Banco is the global pointer to the register form. It must point to the form on
                // screen while that is open and be null once the click has returned, or the next
                // opening would meet a form already closed.
                aberta = F_Banco == &f;
                f.Close();
            });
            Click(botao);
            Script.Verify();
            EXPECT_TRUE(aberta) << c.botao;
            EXPECT_EQ(F_Banco, nullptr) << c.botao;
        }
    });
}

// The defaults are filled in column by column: a column the caller has set is kept, and the empty
// ones take the supplier's data. So the record ends up with agency 42 beside digit 5, which
// belongs to the supplier's own agency.
TEST_F(PaymentModality, ANewRowStartsFromTheSuppliersAccount)
{
    // the agency the caller already put in stays; the register has no bank, so the first active
    // account's bank is the favoured bank
    aoInserir = [](db::TDataSet& d) { d.FieldByName(u"CODIGO_AGENCIA_FORNECEDOR"_s).SetAsInteger(42); };
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        EXPECT_EQ(campo("CODIGO_AGENCIA_FORNECEDOR").AsInteger(), 42);
        EXPECT_EQ(campo("DIGITO_AGENCIA_FORNECEDOR").AsString(), u"5"_s);
        EXPECT_EQ(campo("CONTA_CORRENTE_FORNECEDOR").AsInteger(), 98765);
        EXPECT_EQ(campo("DIGITO_CONTA_FORNECEDOR").AsString(), u"X"_s);
        // The favoured bank is still empty at this point. It is filled once a paying bank has been
        // chosen, as the next step shows.
        EXPECT_TRUE(campo("CODIGO_BANCO_FORNECEDOR").IsNull());
        pagador(d, 1);
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR").AsInteger(), 341);
        EXPECT_EQ(campo("BANCO_CREDITO").AsString(), u"ITAÚ UNIBANCO S.A."_s);
        // the register's own bank comes before its accounts; a new row keeps a bank it holds
        dbserver::Binds b{{"F", dbserver::Value(fornecedor)}};
        session->execute("UPDATE NIMBO_MAT.FORNECEDOR SET CODIGO_BANCO = 237 WHERE CODIGO_FORNECEDOR = :F",
                         b);
        // The register now names 237, which would come before the account's 341 on an empty row.
        // The row already holds 341, so choosing the paying bank again must not replace it.
        pagador(d, 1);
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR").AsInteger(), 341);
        EXPECT_EQ(d.NovoCodBanco, 0);
    });
}

// The same stored data is opened with three forms of launching. What differs afterwards is what
// the dialog empties on opening: the account and the QR code for 45, the account and the key for
// 47, nothing for 01.
TEST_F(PaymentModality, AnOpenedPixRowCarriesNoAccount)
{
    const struct
    {
        const char* modalidade;
        // Eight values joined by seven slashes, where an empty value leaves two slashes side by
        // side. The text for 45 starts with five slashes because bank, agency, digit, account and
        // digit are all empty, and it ends with one because the QR code is too.
        const char* resto; // bank/agency/digit/account/digit/key type/key/QR code afterwards
    } casos[] = {
        {"45", "/////02/PAGAMENTOS@TRANSP.COM.BR/"},
        {"47", "///////00020101021226"},
        {"01", "1/312/7/45210/3/02/PAGAMENTOS@TRANSP.COM.BR/00020101021226"},
    };
    for (const auto& c : casos) {
        // The row of the case before is removed, so that the row altera opens is the one stored by
        // this case.
        session->execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE");
        // The values follow the order of guarda's columns: paying bank, form, favoured bank,
        // agency and digit, account and digit, key type, key, QR code and amount. The pointer from
        // constData stays valid for the call, as the temporary byte array lives to the end of the
        // full statement.
        guarda(QStringLiteral("341, '%1', 1, 312, '7', 45210, '3', '02', 'PAGAMENTOS@TRANSP.COM.BR', "
                              "'00020101021226', 10")
                   .arg(QString::fromLatin1(c.modalidade))
                   .toUtf8()
                   .constData());
        altera([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
            QStringList v;
            for (const char* n : {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR",
                                  "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
                                  "DIGITO_CONTA_FORNECEDOR", "TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE"})
                v << campo(n).AsString();
            EXPECT_EQ(v.join(u'/'), QString::fromLatin1(c.resto)) << c.modalidade;
            EXPECT_EQ(abasVisiveis(d), QStringList{u"TabItau"_s});
            EXPECT_EQ(d.leiaute_pagfor, u"CNAB 240"_s);
        });
    }
}

// A favoured party with a code of its own brings its data from elsewhere, so the name, document,
// bank and account edits are read-only and their search buttons are off, while the amount can be
// typed and the row can be saved.
TEST_F(PaymentModality, AFavouredPartyOfItsOwnRegisterIsLocked)
{
    // Set before the dialog opens: the locks are expected to be in place as soon as the callback
    // runs.
    dialogo->Titulo.codigo_favorecido = 12;
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        EXPECT_FALSE(d.B_AtualizaCadForn->Enabled());
        EXPECT_TRUE(d.B_Grava->Enabled());
        for (const char* n : {"edtItauFavorecido", "edtItauCnpjCpfFavorecido", "dbeCodBancoFornItau",
                              "dbAgFornItau", "DBEdit19", "edtBanrisulDigitoContaCorrenteFornecedor"}) {
            auto* e = d.findChild<TDBEdit*>(QString::fromLatin1(n));
            ASSERT_TRUE(e) << n;
            EXPECT_TRUE(e->ReadOnly()) << n;
        }
        // The amount belongs to the payment and not to the favoured party, so the lock must leave
        // it open.
        EXPECT_FALSE(d.findChild<TDBEdit*>(u"edtItauValor"_s)->ReadOnly());
        EXPECT_TRUE(d.findChild<TDBRadioGroup*>(u"rgTipoPessoaItau"_s)->ReadOnly());
        for (const char* n : {"psqBancoItau1", "SpeedButton29", "psqBancoBradesco", "SpeedButton8"})
            EXPECT_FALSE(d.findChild<TSpeedButton*>(QString::fromLatin1(n))->Enabled()) << n;
    });
}

// The hints are compared as whole texts, accents included, so a reworded hint has to be changed
// here too.
TEST_F(PaymentModality, TheToolbarsOwnButtonsSayWhatTheyDo)
{
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        EXPECT_EQ(d.B_Leitor->Hint(), u"Possibilita configurar o Dispositivo Óptico (Leitor CodBar)"_s);
        EXPECT_EQ(d.B_AtualizaCadForn->Hint(),
                  u"Atualizar dados de conta corrente no cadastro do fornecedor"_s);
    });
}

// Unlike the lock for a favoured party, this one covers the paying bank, the save button and the
// amount as well. The exit button is the one control checked that must still work.
TEST_F(PaymentModality, APayableOfAClosedInvoiceOnlyCloses)
{
    dialogo->Titulo.v_nota_entrada_fechado = true;
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        // The list is typed as QWidget pointers because it mixes edits and buttons, and isEnabled
        // is the check they have in common.
        for (QWidget* w : std::initializer_list<QWidget*>{d.DBEdit2, d.SpeedButton6, d.SpeedButton7, d.B_Novo,
                                                          d.B_Grava, d.B_AtualizaCadForn, d.B_Leitor})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(d.B_Sair->isEnabled());
        EXPECT_TRUE(d.findChild<TDBEdit*>(u"edtItauValor"_s)->ReadOnly());
        EXPECT_FALSE(d.cxDBRG_tipo_chave_pix->isEnabled());
    });
}

// Four pages show the same two columns, TIPO_CHAVE and CHAVE_PIX, through controls of their own.
// The test sets the columns and then calls each page's handlers directly, so a page whose handlers
// are not connected fails under its own name.
TEST_F(PaymentModality, PixKeysAreTypedAndCheckedOnEveryPage)
{
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        const std::pair<TDBRadioGroup*, TDBMemo*> paginas[] = {
            {d.cxTipoChave, d.memoChave},
            {d.cxDBRG_tipo_chave_pix, d.DBM_chave_pix},
            {d.ckb_Sofisa_tipo_chave_pix, d.edt_Sofisa_chave_pix},
            {d.ckb_Banrisul_tipo_chave_pix, d.edt_Banrisul_chave_pix}};
        for (const auto& [tipo, chave] : paginas) {
            const std::string nome = chave->objectName().toStdString();
            campo("TIPO_CHAVE").SetAsString(u"01"_s);
            campo("CHAVE_PIX").SetAsString(u"6"_s);
            // Type 01 must be the group's first button. The handler called next is expected to act
            // on this selection, so a wrong index would make the checks after it meaningless.
            ASSERT_EQ(tipo->ItemIndex(), 0) << nome;
            tipo->OnClick(tipo);
            // A telephone key takes 14 characters: the prefix +55, which is three, and eleven
            // digits of area code and number.
            EXPECT_EQ(chave->MaxLength(), 14) << nome;
            QChar tecla(u'2');
            // The key press adds the country prefix to the text already there, so "6" becomes
            // "+556". The pressed 2 is not in the field yet: it is left in tecla for the memo to
            // insert after the handler.
            chave->OnKeyPress(chave, tecla);
            EXPECT_EQ(campo("CHAVE_PIX").AsString(), u"+556"_s) << nome;
            EXPECT_EQ(tecla, QChar(u'2')) << nome;
            tecla = QChar(u'x');
            chave->OnKeyPress(chave, tecla);
            // A letter is no part of a telephone key. The handler swallows it by setting the
            // character to null, the VCL's way of cancelling a key press.
            EXPECT_TRUE(tecla.isNull()) << nome;

            campo("TIPO_CHAVE").SetAsString(u"02"_s);
            tipo->OnClick(tipo);
            // Switching the type must also change the limit: with the 14 characters of a telephone
            // most e-mail addresses would be cut.
            EXPECT_EQ(chave->MaxLength(), 77) << nome;
            campo("CHAVE_PIX").SetAsString(u"fin.transp.com.br"_s);
            Script.Expect(mtError, u"O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."_s);
            // The text has no @, so the exit is refused with a box and EAbort. Once corrected it
            // passes and is turned to upper case, which is how the key is stored.
            EXPECT_THROW(chave->OnExit(chave), EAbort) << nome;
            campo("CHAVE_PIX").SetAsString(u"fin@transp.com.br"_s);
            chave->OnExit(chave);
            EXPECT_EQ(campo("CHAVE_PIX").AsString(), u"FIN@TRANSP.COM.BR"_s) << nome;
            Script.Verify();
        }
    });
}

// Choosing a key type, indices 0 to 3, locks the five account edits and the bank search; index 4
// opens them again. The lock is decided anew at every click, so the order of the clicks must not
// matter.
TEST_F(PaymentModality, TheBanrisulKeyTypeLocksTheFavouredAccountOfTheCreditPage)
{
    const char* const edicoes[] = {"edtBanrisulBancoFornecedor", "edtBanrisulAgenciaFornecedor",
                                   "edtBanrisulDigitoAgenciaFornecedor", "edtBanrisulContaCorrenteFornecedor",
                                   "edtBanrisulDigitoContaCorrenteFornecedor"};
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        pagador(d, 41);
        TDBRadioGroup& tipo = *d.ckb_Banrisul_tipo_chave_pix;
        auto* pesquisa = d.findChild<TSpeedButton*>(u"btnBanrisulBancoFornecedor"_s);
        ASSERT_TRUE(pesquisa);
        // what the account edits and the bank search let the user do
        auto editavel = [&] {
            QString v;
            for (const char* n : edicoes) {
                auto* e = d.findChild<TDBEdit*>(QString::fromLatin1(n));
                v += e && !e->ReadOnly() ? u'E' : u'-';
            }
            return v + (pesquisa->Enabled() ? u'P' : u'-');
        };
        EXPECT_EQ(editavel(), u"EEEEEP"_s);
        const struct
        {
            int indice;
            QString esperado;
        } casos[] = {{0, u"------"_s}, {4, u"EEEEEP"_s}, {2, u"------"_s},
                     {1, u"------"_s}, {3, u"------"_s}, {4, u"EEEEEP"_s}};
        for (const auto& c : casos) {
            tipo.Buttons(c.indice)->click();
            EXPECT_EQ(editavel(), c.esperado) << c.indice;
        }
        // with no type, or the group itself disabled, the account is typed
        tipo.Buttons(0)->click();
        campo("TIPO_CHAVE").Clear();
        // Changing the field from the program clicks no button, so the handler is called by hand.
        // It must go by the record's value and not by the last button clicked.
        d.ckb_Banrisul_tipo_chave_pixClick(&tipo);
        EXPECT_EQ(editavel(), u"EEEEEP"_s);
        campo("TIPO_CHAVE").SetAsString(u"01"_s);
        d.ckb_Banrisul_tipo_chave_pixClick(&tipo);
        EXPECT_EQ(editavel(), u"------"_s);
        // The type is still 01, which locked the account a moment ago. Disabling the group is
        // enough to open it again, so the handler must look at both the value and the group's
        // state.
        tipo.SetEnabled(false);
        d.ckb_Banrisul_tipo_chave_pixClick(&tipo);
        EXPECT_EQ(editavel(), u"EEEEEP"_s);
        tipo.SetEnabled(true);
    });
}

// The first pass leaves text in every edit and the second layout chosen in every group. The second
// pass opens the dialog again and must find the edits empty and the groups on their first item.
TEST_F(PaymentModality, EachOpeningStartsTheSlipEntryAfresh)
{
    const char* edicoes[] = {"ed_Codigo_Barra", "edtCodBarHSBC",      "edtCodBarBB",
                             "edtCodBarReal",   "edtCodBarUnb",       "edtCodBarCtb",
                             "edtCodBarItau",   "edtCodBarSantander", "edtCodBarBradesco"};
    // Two openings are needed: the first alone would pass on a freshly created form, whatever the
    // dialog does on opening.
    for (int abertura = 0; abertura < 2; ++abertura) {
        novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
            for (const char* n : edicoes) {
                auto* e = d.findChild<TEdit*>(QString::fromLatin1(n));
                ASSERT_TRUE(e) << n;
                EXPECT_TRUE(e->Text().isEmpty()) << n;
                // Leaves a trace for the next opening to remove. It is set directly, without
                // leaving the edit, so the code is not checked here.
                e->SetText(u"23793381286000000000000000000000000000000000"_s);
            }
            // the Banrisul and Sofisa bills pages keep their layout between openings
            const QList<TRadioGroup*> grupos = d.findChildren<TRadioGroup*>(QRegularExpression(
                u"^(rg_Linha_Barra|rgTipoLayout.*|RdGTipoLayout(Sicoob|TributosSicoob))$"_s));
            // The exact number catches a group that was renamed or added, which the loop alone
            // would pass over in silence. The pattern takes rg_Linha_Barra, the names starting
            // with rgTipoLayout and the two Sicoob groups.
            EXPECT_EQ(grupos.size(), 13);
            for (TRadioGroup* g : grupos) {
                EXPECT_EQ(g->ItemIndex(), 0) << g->objectName().toStdString();
                EXPECT_EQ(g->Items().value(0), u"Código de Barra"_s);
                // Moves the group off its first item, so that the next opening has something to
                // put back.
                g->SetItemIndex(1);
            }
        });
    }
}

// Two halves: a new row is typed and saved, then a stored row is opened, changed and saved. Both
// end by reading the table instead of the dialog, so they check what was really written.
TEST_F(PaymentModality, ASavedRowIsWrittenWithTheBankDataItShowsAndAChangeOverwritesIt)
{
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        EXPECT_TRUE(d.B_Novo->Enabled());
        pagador(d, 237);
        campo("VALOR").SetAsFloat(150.25);
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"45"_s);
        campo("TIPO_CHAVE").SetAsString(u"02"_s);
        campo("CHAVE_PIX").SetAsString(u"financeiro@transp.com.br"_s);
        Click(d.B_Grava);
    });
    // the supplier's branch and account that the line showed are the line's own from now on
    EXPECT_EQ(guardado("COUNT(*) || '/' || MAX(CHAVE_PIX) || '/' || MAX(CODIGO_AGENCIA_FORNECEDOR) || '/' || "
                       "MAX(CONTA_CORRENTE_FORNECEDOR)"),
              u"1/FINANCEIRO@TRANSP.COM.BR/1234/98765"_s);
    // Multiplying by 100 in the query turns 150.25 into 15025, so the text that comes back holds
    // no decimal separator to misread.
    EXPECT_DOUBLE_EQ(guardado("MAX(VALOR) * 100").toDouble(), 15025);
    session->execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE");
    // A row with a paying bank, a form of launching and an amount of 80, and nothing else, stored
    // without passing through the dialog.
    guarda("237, '01', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 80");
    altera([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        EXPECT_EQ(d.leiaute_pagfor, u"CNAB 240"_s);
        EXPECT_EQ(abasVisiveis(d), QStringList{u"TabBradescoCNAB240"_s});
        campo("VALOR").SetAsFloat(99);
        Click(d.B_Grava);
    });
    // One row with the new amount: the save changed the stored row and did not add a second one
    // beside it.
    EXPECT_EQ(guardado("COUNT(*) || '/' || MAX(VALOR)"), u"1/99"_s);
}

// Three sources are tried in turn: the line itself, the supplier's register, and the first active
// account of the entity. No dialog is opened here, so the values seen are those the record already
// has when it is read.
TEST_F(PaymentModality, AStoredLineShowsTheSuppliersBankDataWhereItsOwnAreEmpty)
{
    dbserver::Binds b{{"F", dbserver::Value(fornecedor)}};
    const struct
    {
        // The assignments for an UPDATE of the supplier. The changes of one case remain for the
        // next, which is why the last case sets every column to NULL, the agency and account that
        // the others leave alone included.
        const char* fornecedor; // the supplier's register
        const char* linha;      // bank, agency, agency digit, account, account digit, key type, key
        const char* mostrado;
    } casos[] = {
        // the line's own data
        {"CODIGO_BANCO = 1, TIPO_CHAVE = '03', CHAVE_PIX = '11144477735'",
         "237, 2290, '1', 71544, '6', '02', 'A@B.COM'", "237/2290/1/71544/6/02/A@B.COM"},
        // the register's bank and key where the line has none
        {"CODIGO_BANCO = 1, TIPO_CHAVE = '03', CHAVE_PIX = '11144477735'",
         "NULL, NULL, NULL, NULL, NULL, NULL, NULL", "1/1234/5/98765/X/03/11144477735"},
        // without a bank in the register, the entity's first active account
        {"CODIGO_BANCO = NULL, CODIGO_AGENCIA = NULL, DIGITO_AGENCIA = NULL, CONTA_CORRENTE_FORNECEDOR = "
         "NULL, "
         "DIGITO_CONTA_CORRENTE = NULL, TIPO_CHAVE = NULL, CHAVE_PIX = NULL",
         "NULL, NULL, NULL, NULL, NULL, NULL, NULL", "341/2290/1/71544/6//"},
    };
    // Gives the account numbers that differ from the register's. The shown text then tells the
    // source: 1234/5/98765/X comes from the register and 2290/1/71544/6 from the account.
    session->execute("UPDATE NIMBO_FIN.CONTA_CORRENTE_ENTIDADE SET AGENCIA = 2290, DIGITO_AGENCIA = '1', "
                     "CONTA = 71544, DIGITO_CONTA = '6' WHERE ID_CONTA_CORRENTE_ENTIDADE = 9002");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        session->execute(std::string("UPDATE NIMBO_MAT.FORNECEDOR SET ") + c.fornecedor +
                             " WHERE CODIGO_FORNECEDOR = :F",
                         b);
        session->execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE");
        // The paying bank 237 and form 01 are the same in each case; the seven values in the
        // middle are what the case varies, followed by no QR code and an amount of 10.
        guarda((std::string("237, '01', ") + c.linha + ", NULL, 10").c_str());
        QStringList v;
        for (const char* n :
             {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
              "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR", "TIPO_CHAVE", "CHAVE_PIX"})
            v << campo(n).AsString();
        EXPECT_EQ(v.join(u'/'), QString::fromLatin1(c.mostrado));
    }
}

// A refused save must leave everything as the user typed it: the dialog open, the row still being
// inserted and the values unchanged. Two different rules refuse in turn, the check of the key and
// the rule for Banrisul.
TEST_F(PaymentModality, ARefusedSaveKeepsTheDialogAndItsInput)
{
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        pagador(d, 237);
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"45"_s);
        campo("TIPO_CHAVE").SetAsString(u"02"_s);
        campo("CHAVE_PIX").SetAsString(u"financeiro.transp.com.br"_s);
        Script.Expect(mtError, u"O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."_s);
        Click(d.B_Grava);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(modalidade->State(), db::dsInsert);
        // The key is still in lower case, so the refusal came before any conversion of the text.
        EXPECT_EQ(campo("CHAVE_PIX").AsString(), u"financeiro.transp.com.br"_s);
        // Banrisul: the PIX clearing house only with a PIX transfer
        pagador(d, 41);
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"01"_s);
        // The faulty key is removed so that the save gets past the check of the key and meets the
        // Banrisul rule.
        campo("CHAVE_PIX").Clear();
        campo("CODIGO_COMPENSACAO").SetAsString(u"009"_s);
        Script.ExpectContaining(mtInformation, u"Somente é permitido PIX"_s);
        Click(d.B_Grava);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(campo("CODIGO_COMPENSACAO").AsString(), u"009"_s);
    });
    // Read after the dialog has gone: neither attempt may have left a row behind.
    EXPECT_EQ(guardado("COUNT(*)"), u"0"_s);
}

// The row combines bank 41, form 01 and clearing house 009, the very mix that
// ARefusedSaveKeepsTheDialogAndItsInput sees refused. In returns mode it must be accepted, which
// shows that those rules are skipped.
TEST_F(PaymentModality, ReturnsModePostsAndAppliesWithoutTheBanrisulRules)
{
    dialogo->Titulo.utiliza_devolucao = 1;
    // The row is inserted and filled before the dialog opens, whereas novo does both steps for the
    // other tests.
    modalidade->Insert();
    campo("CODIGO_BANCO_MODALIDADE").SetAsInteger(41);
    campo("MODALIDADE_PAGAMENTO").SetAsString(u"01"_s);
    campo("CODIGO_COMPENSACAO").SetAsString(u"009"_s);
    campo("VALOR").SetAsFloat(80);
    // Sets up what will run once the dialog is on screen. Nothing happens until ShowModal below,
    // which comes back when the dialog has closed.
    noDialogo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        EXPECT_FALSE(d.B_Novo->Enabled());
        EXPECT_EQ(abasVisiveis(d), QStringList{u"tabBanrisul"_s});
        // the key check runs whatever the form of launching
        campo("TIPO_CHAVE").SetAsString(u"03"_s);
        campo("CHAVE_PIX").SetAsString(u"123"_s);
        Script.ExpectContaining(mtError, u"11 ou 14 caracteres"_s);
        Click(d.B_Grava);
        // The key check has refused the save, so the dialog must still be open for the second
        // attempt.
        EXPECT_TRUE(d.isVisible());
        campo("TIPO_CHAVE").Clear();
        campo("CHAVE_PIX").Clear();
        // past the Banrisul rules the row is posted and applied at once, and the dialog closes
        Click(d.B_Grava);
    });
    dialogo->ShowModal();
    Script.Verify();
    // a credit in account (form "01") carries no clearing house: the form's rules cleared it
    EXPECT_EQ(guardado("COUNT(*) || '/' || MAX(VALOR) || '/' || MAX(CODIGO_COMPENSACAO)"), u"1/80/"_s);
    EXPECT_FALSE(dialogo->isVisible());
}

// Q_Grid holds the slip's fields as rows of description, value and column name.
// SetaValorCampoBoleto copies a value into the column its row names: the current row when given
// false, all the rows when given true.
TEST_F(PaymentModality, TheSlipFieldListReachesTheRecord)
{
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        d.SetaValorCampoBoleto(true); // closed list: nothing
        // The query needs no table and gives one row for each situation: a plain text, an amount,
        // a row without a column name, which must be passed over, and a value of a single blank.
        d.Q_Grid->SetSQLText(QStringLiteral(
            R"(SELECT 'Nosso Número' DESCRICAO_CAMPO, '000123' VALOR_CAMPO, 'NOSSO_NUMERO' NOME_CAMPO FROM DUAL
UNION ALL SELECT 'Valor', '1234.56', 'VALOR_DOCUMENTO' FROM DUAL
UNION ALL SELECT 'Livre', 'x', NULL FROM DUAL
UNION ALL SELECT 'Carteira', ' ', 'CARTEIRA' FROM DUAL)"));
        d.Q_Grid->Open();
        // After Open the cursor is on the first row, so the nosso número is written while the
        // amount, one row further down, stays empty.
        d.SetaValorCampoBoleto(false);
        EXPECT_EQ(campo("NOSSO_NUMERO").AsString(), u"000123"_s);
        EXPECT_TRUE(campo("VALOR_DOCUMENTO").IsNull());
        d.SetaValorCampoBoleto(true);
        // The list holds the amount as the text 1234.56, and it has to reach the numeric column as
        // that same number.
        EXPECT_EQ(campo("VALOR_DOCUMENTO").AsFloat(), 1234.56);
        // A blank value is written as a blank. It must not be skipped or turned into null.
        EXPECT_EQ(campo("CARTEIRA").AsString(), u" "_s);
        EXPECT_TRUE(d.Q_Grid->Eof());
        // the list cannot grow
        EXPECT_THROW(d.Q_Grid->Append(), EAbort);
    });
}

} // namespace

namespace {

// The pages react differently to an unknown bank such as 998, and the table records how: some
// clear the name in silence, one shows a box and lets the user leave, others show a box and keep
// the focus by aborting, and one leaves the name as it was.
TEST_F(PaymentModality, LeavingACreditPagesFavouredBankLooksItUp)
{
    const struct
    {
        const char* edicao;
        const char* banco;
        const char* nome;  // BANCO_CREDITO afterwards
        const char* caixa; // the error box shown, if any
        bool recusa;       // the exit aborts
    } casos[] = {
        {"dbeCodBancoFornItau", "237", "BANCO BRADESCO S.A.", nullptr, false},
        {"dbeCodBancoFornItau", "998", "", nullptr, false},
        {"dbeCodBancoFornReal", "", "", nullptr, false},
        {"dbeCodBancoFornBradesco", "998", "", "Banco não encontrado. Verifique!", false},
        {"edtBanrisulBancoFornecedor", "998", "", "Banco do Fornecedor não Localizado! Por favor, verifique!",
         true},
        {"edtSafraBancoFornecedor", "341", "ITAÚ UNIBANCO S.A.", nullptr, false},
        {"DBEdit156", "998", "", "Banco do Fornecedor não Localizado! Por favor, verifique!", true},
        {"DBEdit6", "998", "BANCO BRADESCO S.A.", nullptr, false}, // HSBC keeps the name shown
        {"DBEdit19", "998", "", nullptr, false},
    };
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        for (const auto& c : casos) {
            // Every case starts from 237 and its name, so that a name which is expected to be
            // empty afterwards was really cleared by the exit.
            campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(237);
            campo("BANCO_CREDITO").SetAsString(u"BANCO BRADESCO S.A."_s);
            auto* e = d.findChild<TDBEdit*>(QString::fromLatin1(c.edicao));
            ASSERT_TRUE(e) << c.edicao;
            if (*c.banco)
                campo("CODIGO_BANCO_FORNECEDOR").SetAsString(QString::fromLatin1(c.banco));
            else
                campo("CODIGO_BANCO_FORNECEDOR").Clear();
            if (c.caixa) Script.Expect(mtError, QString::fromUtf8(c.caixa));
            if (c.recusa)
                EXPECT_THROW(e->OnExit(e), EAbort) << c.edicao;
            else
                e->OnExit(e);
            // Checked after every case, so that a box which is missing is reported under its own
            // page and not at the end of the table.
            Script.Verify();
            EXPECT_EQ(campo("BANCO_CREDITO").AsString(), QString::fromUtf8(c.nome))
                << c.edicao << " " << c.banco;
        }
        // Banco do Brasil's own bank takes no clearing house; the DDA page's extras are for other banks
        campo("CODIGO_COMPENSACAO").SetAsString(u"018"_s);
        campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(1);
        // Called without a sender, so this handler must find what it needs in the record and not
        // in the control that was left.
        d.findChild<TDBEdit*>(u"dbeCodBancoForn"_s)->OnExit(nullptr);
        EXPECT_TRUE(campo("CODIGO_COMPENSACAO").IsNull());
        auto* dda = d.findChild<TDBEdit*>(u"DBEdit115"_s);
        auto* extras = d.findChild<QWidget*>(u"Panel14"_s);
        // Hidden for 237, shown for 1 and hidden again when there is no bank. The number 0 stands
        // for an empty field and is never written.
        for (const auto& [banco, visivel] : {std::pair{237, false}, {1, true}, {0, false}}) {
            if (banco)
                campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(banco);
            else
                campo("CODIGO_BANCO_FORNECEDOR").Clear();
            dda->OnExit(dda);
            // Visibility is asked in relation to the page. TabDDA need not be in front, so plain
            // isVisible could give false even where the panel itself is shown.
            EXPECT_EQ(extras->isVisibleTo(d.findChild<QWidget*>(u"TabDDA"_s)), visivel) << banco;
        }
    });
}

// The key travels the whole way here: from the focused edit to the search, and from the chosen row
// back to the record, where the code and the name are both filled.
TEST_F(PaymentModality, F3SearchesACreditPagesFavouredBank)
{
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        pagador(d, 341);
        auto* e = d.findChild<TDBEdit*>(u"dbeCodBancoFornItau"_s);
        e->SetFocus();
        Application->ProcessMessages();
        Script.WhenModal(u"F_PesquisaGlobal"_s, [](TForm& p) {
            auto& pesquisa = static_cast<TF_PesquisaGlobal&>(p);
            db::TQuery& q = *pesquisa.Query;
            // Bank 104 cannot be a paying bank, as ABankThatCannotPayIsRefused shows, but it can
            // receive a payment. Finding it proves that this search is not limited to the banks
            // that pay electronically.
            ASSERT_TRUE(q.Locate(q.Fields(1).FieldName(), 104));
            Click(pesquisa.B_OK);
        });
        vcl::testing::Press(Qt::Key_F3);
        Script.Verify();
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR").AsInteger(), 104);
        EXPECT_EQ(campo("BANCO_CREDITO").AsString().isEmpty(), false);
    });
}

// The slip page's buttons search the favoured bank and then the bar code types of that bank.
TEST_F(PaymentModality, TheSlipPagesSearchTheFavouredBankAndItsBarCodeTypes)
{
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        pagador(d, 341);
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"13"_s);
        // the Itaú tab's slip page in front, as the user goes to it
        auto* banco = d.findChild<TSpeedButton*>(u"psqBancoItau"_s);
        ASSERT_TRUE(banco);
        // Holds the tab sheets around the button from the outermost to the innermost. The loop
        // climbs from the button to the form and puts each sheet it meets at the front of the
        // list.
        std::vector<TTabSheet*> paginas;
        for (QWidget* w = banco; w; w = w->parentWidget())
            if (auto* t = qobject_cast<TTabSheet*>(w)) paginas.insert(paginas.begin(), t);
        // The sheets are activated from the outside in, so each page control is already on show
        // when its own page is chosen.
        for (TTabSheet* t : paginas)
            t->PageControl()->SetActivePage(t);
        Application->ProcessMessages();
        // Both counts start at -1, which no query returns, so a search that never opened cannot be
        // taken for one that found nothing.
        int bancos = -1, tipos = -1;
        Script.WhenModal(u"F_PesquisaGlobal"_s, [&](TForm& p) {
            auto& pesquisa = static_cast<TF_PesquisaGlobal&>(p);
            db::TQuery& q = *pesquisa.Query;
            bancos = q.RecordCount();
            ASSERT_TRUE(q.Locate(q.Fields(1).FieldName(), 341));
            Click(pesquisa.B_OK);
        });
        banco->Click();
        Script.Verify();
        EXPECT_EQ(bancos, session->scalar("SELECT COUNT(*) FROM NIMBO_FIN.BANCO").integer());
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR").AsInteger(), 341);
        // The second search depends on the first: it lists the bar code types of bank 341, which
        // was just chosen. It is closed without a choice, since only the number of rows matters.
        Script.WhenModal(u"F_PesquisaGlobal"_s, [&](TForm& p) {
            tipos = static_cast<TF_PesquisaGlobal&>(p).Query->RecordCount();
            p.Close();
        });
        d.findChild<TSpeedButton*>(u"psqTipoCodBarItau"_s)->Click();
        Script.Verify();
        EXPECT_EQ(
            tipos,
            session->scalar("SELECT COUNT(*) FROM NIMBO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = 341").integer());
        // Without this check two counts of zero would agree, and a search that always comes up
        // empty would pass.
        EXPECT_GT(tipos, 0);
    });
}

// Each credit page's favoured-bank handlers are members of their names: the exit looks the bank
// up, F3 in the edit presses the search button.
TEST_F(PaymentModality, ACreditPagesNamedHandlersLookUpAndSearchItsBank)
{
    using C = TF_Titulo_Pagar_Detalhe_Modalidade;
    const struct
    {
        const char* edicao;
        const char* botao;
        void (C::*sai)(QObject*);
        void (C::*pesquisa)(QObject*);
        void (C::*tecla)(QObject*, int&, Qt::KeyboardModifiers);
    } casos[] = {
        {"dbeCodBancoForn", "psqBancoBB1", &C::dbeCodBancoFornExit, &C::psqBancoBB1Click,
         &C::dbeCodBancoFornKeyDown},
        {"dbeCodBancoFornReal", "psqBancoReal1", &C::dbeCodBancoFornRealExit, &C::psqBancoReal1Click,
         &C::dbeCodBancoFornRealKeyDown},
        {"dbeCodBancoFornUnb", "psqBancoUnb1", &C::dbeCodBancoFornUnbExit, &C::psqBancoUnb1Click,
         &C::dbeCodBancoFornUnbKeyDown},
        {"dbeCodBancoFornCtb", "psqBancoCtb1", &C::dbeCodBancoFornCtbExit, &C::psqBancoCtb1Click,
         &C::dbeCodBancoFornCtbKeyDown},
        {"dbeCodBancoFornItau", "psqBancoItau1", &C::dbeCodBancoFornItauExit, &C::psqBancoItau1Click,
         &C::dbeCodBancoFornItauKeyDown},
        {"dbeCodBancoFornSantander", "psqBancoSantander1", &C::dbeCodBancoFornSantanderExit,
         &C::psqBancoSantander1Click, &C::dbeCodBancoFornSantanderKeyDown},
        {"dbeCodBancoFornBradesco", "psqBancoBradesco", &C::dbeCodBancoFornBradescoExit,
         &C::psqBancoBradescoClick, &C::dbeCodBancoFornBradescoKeyDown},
        {"edtBanrisulBancoFornecedor", "btnBanrisulBancoFornecedor", &C::edtBanrisulBancoFornecedorExit,
         &C::btnBanrisulBancoFornecedorClick, &C::edtBanrisulBancoFornecedorKeyDown},
        {"edtSafraBancoFornecedor", "btnSafraBancoFornecedor", &C::edtSafraBancoFornecedorExit,
         &C::btnSafraBancoFornecedorClick, &C::edtSafraBancoFornecedorKeyDown},
        {"edtSofisaBancoFornecedor", "btnSofisaBancoFornecedor", &C::edtSofisaBancoFornecedorExit,
         &C::btnSofisaBancoFornecedorClick, &C::edtSofisaBancoFornecedorKeyDown},
    };
    const QString itau = QString::fromStdString(
        session->scalar("SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 341").text());
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.edicao);
            auto* e = d.findChild<TDBEdit*>(QString::fromLatin1(c.edicao));
            ASSERT_TRUE(e);
            campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(341);
            // The name is emptied, as the case before left Itaú's name there and the check below
            // would pass without any lookup.
            campo("BANCO_CREDITO").Clear();
            if (modalidade->State() != db::dsInsert) modalidade->Edit();
            (d.*c.sai)(e);
            EXPECT_EQ(campo("BANCO_CREDITO").AsString(), itau);
            // F3 in the edit presses the search button, whose handler is the one of its name
            auto* botao = d.findChild<TSpeedButton*>(QString::fromLatin1(c.botao));
            ASSERT_TRUE(botao);
            int cliques = 0;
            // The button's real handler would open the modal search. It is kept aside and replaced
            // by a counter, and put back before the counter goes out of scope.
            const auto pesquisa = botao->OnClick;
            botao->OnClick = [&](QObject*) { ++cliques; };
            // The key handler takes the key by reference and may change it, so each call needs a
            // variable of its own instead of the constant.
            int f3 = Qt::Key_F3;
            (d.*c.tecla)(e, f3, Qt::NoModifier);
            int outra = Qt::Key_A;
            (d.*c.tecla)(e, outra, Qt::NoModifier);
            botao->OnClick = pesquisa;
            // Two keys were sent, F3 and A, and one click was counted: other keys must not press
            // the button.
            EXPECT_EQ(cliques, 1);
            EXPECT_NE(c.pesquisa, nullptr);
        }
    });
}

// Most of these defaults are written when a control is left, so the test calls the exit handlers
// directly, after putting the record into the state each one should react to.
TEST_F(PaymentModality, LeavingTheDocPagesFieldsWritesTheirDefaults)
{
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        // Finds the control by name, checks that it has an exit handler and calls it with the
        // control as sender. An ASSERT in here leaves the lambda and not the test, so the checks
        // that follow still run.
        auto sai = [&d](const char* nome) {
            auto* w = d.findChild<QWidget*>(QString::fromLatin1(nome));
            ASSERT_TRUE(w) << nome;
            // The search returns a plain QWidget, which knows nothing of OnExit. The cast crosses
            // to the TControl side of the same object and gives null if there is none.
            TControl* c = dynamic_cast<TControl*>(w);
            ASSERT_TRUE(c && c->OnExit) << nome;
            c->OnExit(w);
        };
        // the balance time keeps a DOC/TED kind of C or D, and makes anything else C
        for (const auto& [antes, depois] : {std::pair{"D", "D"}, {"X", "C"}, {"", "C"}}) {
            if (*antes)
                campo("CAMPO_LIVRE").SetAsString(QString::fromLatin1(antes));
            else
                campo("CAMPO_LIVRE").Clear();
            sai("AdrockDBDateTimeEdit4");
            EXPECT_EQ(campo("CAMPO_LIVRE").AsString(), QString::fromLatin1(depois)) << antes;
        }
        // an empty purpose becomes 1; an account type of the credit page becomes the DOC page's 01
        campo("FINALIDADE_DOC").Clear();
        sai("AdrockRadioGroup2");
        EXPECT_EQ(campo("FINALIDADE_DOC").AsString(), u"1"_s);
        // The code 2 has to become 01, but 12, tried next, must be left alone: the handler
        // replaces what the DOC page does not know and keeps a code that is valid there.
        campo("TIPO_CONTA").SetAsString(u"2"_s);
        sai("AdrockRadioGroup3");
        EXPECT_EQ(campo("TIPO_CONTA").AsString(), u"01"_s);
        campo("TIPO_CONTA").SetAsString(u"12"_s);
        sai("AdrockRadioGroup3");
        EXPECT_EQ(campo("TIPO_CONTA").AsString(), u"12"_s);
        // HSBC's purpose defaults to suppliers; a favoured name makes a person
        campo("FINALIDADE_DOC").Clear();
        // The same column as above, but another page: an empty purpose becomes 20 here, where the
        // DOC page makes it 1.
        sai("DBEdit5");
        EXPECT_EQ(campo("FINALIDADE_DOC").AsString(), u"20"_s);
        campo("TIPO_PESSOA_FAVORECIDO").Clear();
        campo("RAZAO_SOCIAL_FAVORECIDO").SetAsString(u"TRANSPORTES ALFA"_s);
        sai("edtSafraFavorecido");
        EXPECT_EQ(campo("TIPO_PESSOA_FAVORECIDO").AsString(), u"F"_s);
        // the DOC/TED kind of the same holder offers the payable's own purpose
        auto* tipo = d.findChild<TDBRadioGroup*>(u"AdrockRadioGroup2"_s);
        // Setting the index from the program is followed by calling the click handler by hand. The
        // handler is expected to swap the two groups, hiding AdrockRadioGroup3 and showing
        // AdrockRadioGroup4.
        tipo->SetItemIndex(1);
        d.AdrockRadioGroup2Click(tipo);
        EXPECT_FALSE(d.findChild<QWidget*>(u"AdrockRadioGroup3"_s)->isVisibleTo(tipo->parentWidget()));
        EXPECT_TRUE(d.findChild<QWidget*>(u"AdrockRadioGroup4"_s)->isVisibleTo(tipo->parentWidget()));
    });
}

// There are two kinds of edit behind these buttons. The one for Banco do Brasil holds plain text
// that belongs to no column, while the bills pages show columns of the record, so there the column
// itself must become null.
TEST_F(PaymentModality, TheClearButtonsEmptyTheirBarCodes)
{
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        auto* bb = d.findChild<TEdit*>(u"edtCodBarBB"_s);
        bb->SetText(u"00190000090"_s);
        d.findChild<TSpeedButton*>(u"btnApagaCodBarBB"_s)->Click();
        EXPECT_TRUE(bb->Text().isEmpty());
        // the Sicoob bills page's button empties its own edit and the bar code, not Sofisa's
        campo("CODIGO_BARRA_BOLETO").SetAsString(u"83600000001"_s);
        auto* sofisa = d.findChild<TDBEdit*>(u"EdtCodBarraSofisaCtaTriComCodigoBarra"_s);
        d.findChild<TSpeedButton*>(u"SpeedButton30"_s)->Click();
        EXPECT_TRUE(campo("CODIGO_BARRA_BOLETO").IsNull());
        EXPECT_TRUE(d.findChild<TDBEdit*>(u"EdtCodBarraSicoobCtaTriComCodigoBarra"_s)->Text().isEmpty());
        // The pointer is used for nothing but this check: Sofisa's edit exists under its own name
        // beside Sicoob's.
        EXPECT_NE(sofisa, nullptr);
        campo("LINHA_DIGITAVEL_BOLETO").SetAsString(u"836000000015"_s);
        d.findChild<TSpeedButton*>(u"SpeedButton28"_s)->Click();
        EXPECT_TRUE(campo("LINHA_DIGITAVEL_BOLETO").IsNull());
    });
}

} // namespace

namespace {

// The order in which Enter moves is what the user feels when typing a payment. One tab is compared
// stop by stop; the others are held to general rules: the walk ends, visits nothing twice and
// stays on the tab.
TEST_F(PaymentModality, EnterWalksABankTabTopToBottom)
{
    session->execute("UPDATE NIMBO_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 500' WHERE CODIGO_BANCO = 399");
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        // Enter from the paying bank to the end of the tab's first page, then round again
        auto caminho = [&](int banco) {
            d.DBEdit2->SetFocus();
            Application->ProcessMessages();
            d.DBEdit2->selectAll();
            vcl::testing::Type(QString::number(banco));
            QStringList c;
            // Sixty steps are the limit for a walk that never returns to the start. Reaching it
            // gives a list of 60 names, which the check for fewer than 60 further down reports.
            for (int i = 0; i < 60; ++i) {
                // a memo keeps its Enter: Tab leaves it
                vcl::testing::Press(qobject_cast<TDBMemo*>(d.ActiveControl()) ? Qt::Key_Tab : Qt::Key_Return);
                Application->ProcessMessages();
                QWidget* f = d.ActiveControl();
                if (f == d.DBEdit2) break;
                // A dash marks a step after which no control of the dialog had the focus, and no
                // control will be found under that name.
                c << (f ? f->objectName() : u"-"_s);
            }
            return c;
        };
        EXPECT_EQ(caminho(1).join(u' '),
                  u"PageControl1 dbFormaLancamento edtBBValor edtBBFavorecido edtBBCnpjCpfFavorecido "
                  u"rgTipoPessoaBB pgFormaLancBB "
                  "dbeCodBancoForn dbAgFornBB dbDigAgFornBB dbCcFornBB dbDigCcFornBB rgCamaraCompensacaoBB "
                  "rgTipoServicoBB"_s);
        // every other tab is walked to its end and round without a stop, on its own controls
        for (int banco : {33, 41, 237, 341, 356, 399, 409, 422, 637, 745, 756}) {
            const QStringList c = caminho(banco);
            ASSERT_FALSE(c.isEmpty()) << banco;
            EXPECT_LT(c.size(), 60) << banco;
            // A set drops repeated names, so a smaller set than list means that a control was
            // visited twice.
            EXPECT_EQ(c.size(), QSet<QString>(c.begin(), c.end()).size())
                << banco << c.join(u' ').toStdString();
            // The first stop is left out because it is the page control itself, as the full list
            // for bank 1 shows, and that is not inside its own page.
            for (const QString& n : c.mid(1)) {
                auto* w = d.findChild<QWidget*>(n);
                ASSERT_TRUE(w) << n.toStdString();
                EXPECT_TRUE(d.PageControl1->ActivePage()->isAncestorOf(w)) << banco << " " << n.toStdString();
            }
        }
    });
}

} // namespace

namespace {

// The user types the code, but the record also needs the parameter's ID and its description. Both
// are looked up when the edit is left.
TEST_F(PaymentModality, TheInssPaymentCodeBringsItsParameter)
{
    // the parameter of its own, in place of the demo's
    session->execute("DELETE FROM NIMBO_RH.PARAMETRO_PAGAMENTO_INSS WHERE CODIGO = 2100");
    // The ID, 77, is unlike the code, 2100, so that a mix-up of the two columns would be seen.
    session->execute("INSERT INTO NIMBO_RH.PARAMETRO_PAGAMENTO_INSS (ID_PARAMETRO_PAGAMENTO_INSS, CODIGO, "
                     "DESCRICAO) VALUES (77, 2100, 'EMPRESAS EM GERAL - CNPJ')");
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        auto* e = d.findChild<TDBEdit*>(u"DBEdit11"_s);
        // an unknown code leaves both columns as they were
        campo("CODIGO_PARAMETRO_PAG_INSS").SetAsInteger(9999);
        e->OnExit(e);
        EXPECT_TRUE(campo("ID_PARAMETRO_PAGAMENTO_INSS").IsNull());
        campo("CODIGO_PARAMETRO_PAG_INSS").SetAsInteger(2100);
        e->OnExit(e);
        EXPECT_EQ(campo("ID_PARAMETRO_PAGAMENTO_INSS").AsInteger(), 77);
        EXPECT_EQ(campo("DESCRICAO_PARAMETRO_PAG_INSS").AsString(), u"EMPRESAS EM GERAL - CNPJ"_s);
    });
}

} // namespace

namespace {

// An Itaú slip of 123,45 with due factor 1234: its bar code and its typeable line as printed.
struct Boleto
{
    // The code is the 44 digits of the bars; the line is the same data as printed for typing, with
    // its dots, blanks and extra check digits.
    QString codigo, linha;
};
// Built in two steps, because the check digit is calculated from the other 43 digits and then
// takes its place among them.
Boleto boletoItau()
{
    // Bank 341 and currency 9, the due factor 1234, the amount in cents on ten digits (0000012345
    // is 123,45) and the 25 digits of the free field: 4 + 4 + 10 + 25 = 43.
    const std::string k43 = "3419"
                            "1234"
                            "0000012345"
                            "1091234567812345671234000";
    std::string c = k43;
    // The check digit goes in at index 4, between the currency and the due factor, and makes the
    // code 44 digits long. The tests below read it back with mid(4, 1).
    c.insert(4, 1, slip::detail::digitoGeral(k43));
    return {QString::fromStdString(c), QString::fromStdString(slip::TslCobCodBar(c).LinhaDigitavel().str())};
}
// The last 25 digits of the code in boletoItau. The two must be changed together, or each check of
// CAMPO_LIVRE would fail.
const QString LivreItau = u"1091234567812345671234000"_s;

// Gives a copy with one digit raised by one, where 9 becomes 0, so the result always differs from
// the original but keeps its length. The index must point at a digit and not at a separator.
QString outroDigito(QString s, int i)
{
    s[i] = QChar(u'0' + (s.at(i).digitValue() + 1) % 10);
    return s;
}

const QString LinhaIncorreta =
    u"Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!"_s;
// The box for a bar code whose check digit is wrong, whether the edit is left or Enter is pressed.
// Like the text for the line, it is broken in two by a lone carriage return.
const QString CodigoIncorreto =
    u"Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!"_s;
const QString InformeBanco = u"Informe o banco do fornecedor/pagamento para continuar!"_s;

// Adds to the payment fixture what the tests of slips and bills share: the default layout of a
// bank, a search for controls that reports a missing name, the Enter key and the payable's date of
// issue.
class SlipEntry : public PaymentModality
{
protected:
    // Reads the ID of the layout marked as the bank's default. It is returned as a double because
    // the tests compare it with AsFloat, and a bank without a default fails the check for a
    // positive value where one is made.
    double tipoPadrao(int banco)
    {
        return session
            ->scalar(
                QStringLiteral("SELECT ID_TIPO_CODBAR FROM NIMBO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = %1 "
                               "AND CODIGO_BARRA_PADRAO = 1")
                    .arg(banco)
                    .toStdString())
            .toDouble();
    }
    // A missing control is reported here with its name. The function returns a value, so it cannot
    // use ASSERT, which leaves with a plain return; a caller has to check the pointer itself
    // before relying on it.
    template <class T> T* achar(TF_Titulo_Pagar_Detalhe_Modalidade& d, const char* nome)
    {
        T* c = d.findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(c) << nome;
        return c;
    }
    // Calls the key handler directly instead of sending a key event, so an EAbort it throws
    // reaches the EXPECT_THROW around the call.
    void enter(TEdit* e)
    {
        int key = Qt::Key_Return;
        e->OnKeyDown(e, key, Qt::NoModifier);
    }
    // The date travels as eight digits, so it does not depend on the session's date format. The
    // payable's number is a double and is written with no decimals and no exponent, which the
    // default formatting could produce for a large number.
    QDate emissao()
    {
        return QDate::fromString(
            QString::fromStdString(
                session
                    ->scalar(
                        QStringLiteral("SELECT TO_CHAR(DATA_EMISSAO, 'YYYYMMDD') FROM NIMBO_FIN.TITULO_PAGAR "
                                       "WHERE SEQUENCIAL_TITULO_PAGAR = %1")
                            .arg(titulo, 0, 'f', 0)
                            .toStdString())
                    .text()),
            u"yyyyMMdd"_s);
    }
};

// One slip goes through all the bank tabs, and each tab must treat it alike: accept the line and
// the bar code, refuse each with a single digit changed, and refuse a line that is too short.
// After each refusal the free field must still be the one cut before.
TEST_F(SlipEntry, ASlipIsCheckedAndCutOnEveryBankTab)
{
    const Boleto b = boletoItau();
    const struct
    {
        int banco;
        // Written into the register before the bank is chosen, since it decides which tab shows.
        // It is what tells the two rows for bank 237 apart.
        const char* leiaute; // the paying bank's remittance layout
        const char* modalidade;
        const char* codigo;
        const char* grupo;
        const char* favorecido;
    } casos[] = {
        {1, "CNAB 240", "30", "edtCodBarBB", "rgTipoLayoutBB", "dbtCodBancoFornBB"},
        {33, "CNAB 240", "11", "edtCodBarSantander", "rgTipoLayoutSantander", "dbtCodBancoFornSantander"},
        {41, "CNAB 240", "31", "edtBanrisulCodBarraTT", "rgpBanrisulTipoLayout",
         "edtBanrisulBancoFornecedorTT"},
        {237, "CNAB 500", "31", "ed_Codigo_Barra", "rg_Linha_Barra", "edBanco"},
        {237, "CNAB 240", "19", "edtCodBarBradesco", "rgTipoLayoutBradesco", "dbtCodBancoFornBradesco"},
        {341, "CNAB 240", "13", "edtCodBarItau", "rgTipoLayoutItau", "dbtCodBancoFornItau"},
        {356, "CNAB 240", "30", "edtCodBarReal", "rgTipoLayoutReal", "dbtCodBancoFornReal"},
        {399, "CNAB 500", "31", "edtCodBarHSBC", "rgTipoLayoutHSBC", "DBEdit13"},
        {409, "CNAB 240", "30", "edtCodBarUnb", "rgTipoLayoutUnb", "dbtCodBancoFornUnb"},
        {422, "CNAB 240", "COB", "edtSafraCodBarraTT", "rgpSafraTipoLayout", "edtSafraBancoFornecedorTT"},
        {637, "CNAB 240", "30", "edtSofisaCodBarraTT", "rgpSofisaTipoLayout", "edtSofisaBancoFornecedorTT"},
        {745, "CNAB 240", "081", "edtCodBarCtb", "rgTipoLayoutCtb", "dbtCodBancoFornCtb"},
        {756, "CNAB 240", "31", "EdtCodBarraSicoob", "RdGTipoLayoutSicoob", "DBEdtCodBancoFornSicoob"},
    };
    const double tipo = tipoPadrao(341);
    // A missing default would give 0 and make the comparison on every tab worthless, so the test
    // stops here.
    ASSERT_GT(tipo, 0);
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.codigo));
            session->execute(
                QStringLiteral("UPDATE NIMBO_FIN.BANCO SET LEIAUTE_PAGFOR = '%1' WHERE CODIGO_BANCO = %2")
                    .arg(QString::fromLatin1(c.leiaute))
                    .arg(c.banco)
                    .toStdString());
            pagador(d, c.banco);
            campo("MODALIDADE_PAGAMENTO").SetAsString(QString::fromLatin1(c.modalidade));
            auto* codigo = achar<TEdit>(d, c.codigo);
            auto* grupo = achar<TRadioGroup>(d, c.grupo);
            auto* favorecido = achar<TDBEdit>(d, c.favorecido);
            ASSERT_TRUE(codigo && grupo && favorecido);

            // the slip's bank brings its default layout
            campo("ID_TIPO_CODBAR").Clear();
            campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(341);
            // The favoured bank is 341 in every case. Without this reset the exit could take it
            // for the bank it has already handled and leave the type empty, because an unchanged
            // bank does not bring its default again.
            d.NovoCodBanco = 0;
            favorecido->OnExit(favorecido);
            EXPECT_EQ(campo("ID_TIPO_CODBAR").AsFloat(), tipo);

            // the line as printed, dots and blanks included, is checked and cut on leaving
            grupo->SetItemIndex(1);
            codigo->SetText(b.linha);
            codigo->OnExit(codigo);
            EXPECT_EQ(codigo->Text(), payables::SemSeparadores(b.linha));
            EXPECT_EQ(campo("CODIGO_BANCO").AsString(), u"341"_s);
            EXPECT_EQ(campo("MOEDA").AsString(), u"9"_s);
            // The code's fifth digit, which is the general check digit and not one of those the
            // line adds for its blocks.
            EXPECT_EQ(campo("DIGITO_CODIGO_BARRA").AsString(), b.codigo.mid(4, 1));
            EXPECT_EQ(campo("FATOR_VENCIMENTO").AsString(), u"1234"_s);
            EXPECT_DOUBLE_EQ(campo("VALOR_DOCUMENTO").AsFloat(), 123.45);
            EXPECT_EQ(campo("CAMPO_LIVRE").AsString(), LivreItau);
            // Six rows, one for each part that has just been checked: bank, currency, check digit,
            // due factor, amount and free field.
            EXPECT_EQ(d.Q_Grid->RecordCount(), 6);
            // For Santander the test also wants the whole bar code in the record, rebuilt from the
            // typed line.
            if (c.banco == 33) {
                EXPECT_EQ(campo("CODIGO_BARRA_BOLETO").AsString(), b.codigo);
            }

            // one digit of the free field changed: refused, the record as it was
            Script.Expect(mtError, LinhaIncorreta);
            // Without separators the line's second block starts at index 10, after bank, currency,
            // five digits of the free field and a check digit. Index 14 is therefore a 7 of the
            // free field that becomes 8, and the block's own check digit no longer fits.
            codigo->SetText(outroDigito(payables::SemSeparadores(b.linha), 14));
            EXPECT_THROW(codigo->OnExit(codigo), EAbort);
            Script.Verify();
            EXPECT_EQ(campo("CAMPO_LIVRE").AsString(), LivreItau);

            // the bar code is checked on leaving and cut by Enter
            grupo->SetItemIndex(0);
            // A mark in the field that the cut would overwrite. It survives the exit, which only
            // checks a bar code, and goes when Enter cuts it.
            campo("CAMPO_LIVRE").SetAsString(u"x"_s);
            codigo->SetText(b.codigo);
            codigo->OnExit(codigo);
            EXPECT_EQ(campo("CAMPO_LIVRE").AsString(), u"x"_s);
            enter(codigo);
            EXPECT_EQ(campo("CAMPO_LIVRE").AsString(), LivreItau);
            EXPECT_EQ(campo("FATOR_VENCIMENTO").AsString(), u"1234"_s);
            Script.Expect(mtError, CodigoIncorreto);
            // Here the changed digit is the check digit itself, at index 4, so the rest of the
            // code is still right and only the comparison can fail.
            codigo->SetText(outroDigito(b.codigo, 4));
            EXPECT_THROW(codigo->OnExit(codigo), EAbort);
            Script.Verify();
            // and Enter on it refuses it too, the record as it was: a refused code is cut by no road
            Script.Expect(mtError, CodigoIncorreto);
            EXPECT_THROW(enter(codigo), EAbort);
            Script.Verify();
            EXPECT_EQ(campo("DIGITO_CODIGO_BARRA").AsString(), b.codigo.mid(4, 1));
            EXPECT_EQ(campo("CAMPO_LIVRE").AsString(), LivreItau);
            // a line one digit short is refused for its length
            grupo->SetItemIndex(1);
            Script.Expect(mtError, u"Atenção! Quantidade de dígitos da Linha Digitável Incorreta!"_s);
            // 46 of the 47 digits. The length is tested before the check digits, since the box
            // speaks of the quantity.
            codigo->SetText(payables::SemSeparadores(b.linha).left(46));
            EXPECT_THROW(codigo->OnExit(codigo), EAbort);
            Script.Verify();
            EXPECT_EQ(campo("CAMPO_LIVRE").AsString(), LivreItau);
            grupo->SetItemIndex(0);
            // the refused code is not left for the next bank's slip field list
            codigo->SetText(QString());
        }
        // a line typed in the bar-code layout is too long for a bar code
        Script.Expect(mtError, u"Atenção! Quantidade de dígitos do Código de Barra Incorreta!"_s);
        // Works because Sicoob is the last case above: its tab is still showing, its form of
        // launching is one that is checked, and its group was put back to the bar code layout.
        auto* sicoob = achar<TEdit>(d, "EdtCodBarraSicoob");
        sicoob->SetText(b.linha);
        EXPECT_THROW(sicoob->OnExit(sicoob), EAbort);
        Script.Verify();
    });
}

// Uses Itaú's second layout, the one that is not the default, whose fields include the wallet and
// the nosso número. One dialog is used throughout, so each step starts from the record the step
// before it left.
TEST_F(SlipEntry, ALayoutCutsJoinsAndRefusesWhatItCannotReach)
{
    const Boleto b = boletoItau();
    const QString linha = payables::SemSeparadores(b.linha);
    // The ID of that second layout. It names a wallet and a nosso número, as the caption checked
    // below says, which the default layout does not cut.
    const double proprio =
        session
            ->scalar("SELECT ID_TIPO_CODBAR FROM NIMBO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = 341 AND "
                     "CODIGO_BARRA_PADRAO = 0")
            .toDouble();
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        pagador(d, 341);
        auto* codigo = achar<TEdit>(d, "edtCodBarItau");
        auto* grupo = achar<TRadioGroup>(d, "rgTipoLayoutItau");
        auto* banco = achar<TDBEdit>(d, "dbtCodBancoFornItau");
        auto* tipo = achar<TDBEdit>(d, "dbtTipoCodBarItau");
        // a form of launching the tab does not check: anything is taken, and cut by Enter
        campo("MODALIDADE_PAGAMENTO").SetAsString(u"01"_s);
        campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(341);
        banco->OnExit(banco);
        EXPECT_EQ(campo("ID_TIPO_CODBAR").AsFloat(), tipoPadrao(341));

        // a type chosen by hand stays while the bank does not change
        campo("ID_TIPO_CODBAR").SetAsFloat(proprio);
        // Leaving the type's edit looks the type up and shows its name in the label.
        tipo->OnExit(tipo);
        EXPECT_EQ(d.findChild<TLabel*>(u"lblTipoCodBarItau"_s)->Caption(),
                  u"ITAÚ - CARTEIRA E NOSSO NÚMERO"_s);
        // The bank is left again without having changed, so its default must not take the place of
        // the type chosen by hand.
        banco->OnExit(banco);
        EXPECT_EQ(campo("ID_TIPO_CODBAR").AsFloat(), proprio);

        // the nosso número lies in two pieces of the line, joined in their order
        grupo->SetItemIndex(1);
        codigo->SetText(linha);
        codigo->OnExit(codigo);
        EXPECT_EQ(campo("CARTEIRA").AsString(), u"109"_s);
        EXPECT_EQ(campo("NOSSO_NUMERO").AsString(), u"12345678"_s);
        // The line puts a check digit at index 9, in the middle of the number. So the number is
        // cut as 12 from indices 7 and 8 and 345678 from 10 to 15, which gives 12345678.
        EXPECT_EQ(campo("NOSSO_NUMERO").AsString(), linha.mid(7, 2) + linha.mid(10, 6));

        // a line the layout's fields reach past is refused, the record untouched
        Script.Expect(mtError,
                      u"Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a "
                      "parametrização desse banco!\rExistem campos parametrizados que vão até a posição "
                      "47 e o código de barras informado possui apenas 46 posições."_s);
        // With this form of launching the tab does not check the line, so the missing digit is not
        // refused for its length. It is the layout that refuses it, as it needs position 47 and
        // the text ends at 46.
        codigo->SetText(linha.left(46));
        EXPECT_THROW(codigo->OnExit(codigo), EAbort);
        Script.Verify();
        // The fields are cut together or not at all: the number and the amount are still those of
        // the complete line.
        EXPECT_EQ(campo("NOSSO_NUMERO").AsString(), u"12345678"_s);
        EXPECT_DOUBLE_EQ(campo("VALOR_DOCUMENTO").AsFloat(), 123.45);

        // "!" is never cut
        campo("CARTEIRA").SetAsString(u"999"_s);
        codigo->SetText(u"!"_s);
        codigo->OnExit(codigo);
        EXPECT_EQ(campo("CARTEIRA").AsString(), u"999"_s);

        // a value corrected in the list is in the record when the row is posted
        ASSERT_TRUE(d.Q_Grid->Locate(u"NOME_CAMPO"_s, u"VALOR_DOCUMENTO"_s));
        d.Q_Grid->Edit();
        // Typed with a comma and three decimals. The record has to receive it rounded to cents, so
        // 99,999 becomes 100.00.
        d.Q_Grid->FieldByName(u"VALOR_CAMPO"_s).SetAsString(u"99,999"_s);
        // The event is called directly, which copies the list into the record without posting the
        // row, so the test can go on using it.
        modalidade->BeforePost(*modalidade);
        EXPECT_DOUBLE_EQ(campo("VALOR_DOCUMENTO").AsFloat(), 100.00);

        // a new bank replaces the type by its own default
        campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(1);
        banco->OnExit(banco);
        EXPECT_EQ(campo("ID_TIPO_CODBAR").AsFloat(), tipoPadrao(1));
        EXPECT_EQ(d.findChild<TLabel*>(u"lblBancoFornItau"_s)->Caption(), u"BANCO DO BRASIL S.A."_s);

        // without a favoured bank the type is not looked up
        campo("CODIGO_BANCO_FORNECEDOR").Clear();
        // The types belong to a bank, so without one there is nothing to search in: the user is
        // warned and kept in the edit.
        Script.Expect(mtWarning, InformeBanco);
        EXPECT_THROW(tipo->OnExit(tipo), EAbort);
        Script.Verify();
    });
}

// The form of launching used here is one for which the older tabs accept any text. These four
// still ask for the favoured bank, because without it they cannot tell which layout should cut the
// code.
TEST_F(SlipEntry, TheNewerBanksWantTheFavouredBankBeforeTheBarCode)
{
    const Boleto b = boletoItau();
    for (const auto& [banco, edicao] : {std::pair{41, "edtBanrisulCodBarraTT"},
                                        {422, "edtSafraCodBarraTT"},
                                        {637, "edtSofisaCodBarraTT"},
                                        {756, "EdtCodBarraSicoob"}}) {
        novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
            pagador(d, banco);
            campo("MODALIDADE_PAGAMENTO").SetAsString(u"01"_s);
            campo("CODIGO_BANCO_FORNECEDOR").Clear();
            auto* codigo = achar<TEdit>(d, edicao);
            // No box is expected and no exception allowed: a user who only passes through the
            // empty edit must not be stopped.
            codigo->OnExit(codigo); // empty: passes
            codigo->SetText(b.codigo);
            Script.Expect(mtWarning, InformeBanco);
            EXPECT_THROW(codigo->OnExit(codigo), EAbort) << banco;
            Script.Verify();
        });
    }
}

// A utility bill's code from its 43 other digits.
QString conta(const QString& semDigito)
{
    const int modulo = semDigito.at(2) == u'6' || semDigito.at(2) == u'7' ? 10 : 11;
    return semDigito.left(3) + QString::number(DigitoModulo(semDigito, modulo)) + semDigito.mid(3);
}

// Two bills are used in turn. The first carries a due date and is typed or read as a bar code; the
// second has none and is typed as four blocks. As they also differ in amount, a value left over
// from one is noticed when the other is checked.
TEST_F(SlipEntry, UtilityBillsAreReadFromTheirBarCodeOrTheirFourBlocks)
{
    // Calculated from the payable's own date of issue, so that the bill falls due after it
    // whatever the test data holds.
    const QDate vence = emissao().addDays(10);
    // 3 + 11 + 4 + 8 + 17 digits make the 43 that conta expects. The eleven hold the amount in
    // cents, 123,45, and the eight after the issuer's number are the due date as year, month and
    // day.
    const QString comData = conta(u"836"_s + u"00000012345"_s + u"0138"_s + vence.toString(u"yyyyMMdd"_s) +
                                  u"12345678901234567"_s);
    // The place of the date holds 99991399, month 13 and day 99, which is no date, so this bill
    // must be read as having none. Its amount is 987,65.
    const QString semData =
        conta(u"848"_s + u"00000098765"_s + u"0019"_s + u"99991399"_s + u"00000000000000001"_s);
    const struct
    {
        int banco;
        const char* grupo;
        const char* codigo;
        // Named apart from the other three because some pages spell it with a different first
        // letter, EdtLinDig1 beside edtLinDig2, and the search by name tells upper case from
        // lower.
        const char* bloco1;
        const char* blocos; // blocks 2 to 4, %1 the number
        const char* vencimento;
    } casos[] = {
        {237, "rgTipoLayoutBradescoCtaTriComCodigoBarra", "edtCodBarraBradescoCtaTriComCodigoBarra",
         "edtLinDig1BradescoCtaTriComCodigoBarra", "edtLinDig%1BradescoCtaTriComCodigoBarra",
         "edtDataVencimentoCtaTriComCodigoBarra"},
        {33, "rgTipoLayoutSantanderCtaTriComCodigoBarra", "edtCodBarraSantanderCtaTriComCodigoBarra",
         "edtLinDig1SantanderCtaTriComCodigoBarra", "edtLinDig%1SantanderCtaTriComCodigoBarra",
         "edtDataVencimentoSantanderCtaTriComCodigoBarra"},
        {41, "RdGTipoLayoutTributosBanrisul", "EdtCodBarraBanrisulCtaTriComCodigoBarra",
         "EdtLinDig1BanrisulCtaTriComCodigoBarra", "edtLinDig%1BanrisulCtaTriComCodigoBarra",
         "edtDataVencimentoBanrisulCtaTriComCodigoBarra"},
        {637, "RdGTipoLayoutTributosSofisa", "EdtCodBarraSofisaCtaTriComCodigoBarra",
         "EdtLinDig1SofisaCtaTriComCodigoBarra", "EdtLinDig%1SofisaCtaTriComCodigoBarra",
         "EdtDataVencimentoSofisaCtaTriComCodigoBarra"},
        {756, "RdGTipoLayoutTributosSicoob", "EdtCodBarraSicoobCtaTriComCodigoBarra",
         "EdtLinDig1SicoobCtaTriComCodigoBarra", "EdtLinDig%1SicoobCtaTriComCodigoBarra",
         "EdtDataVencimentoSicoobCtaTriComCodigoBarra"},
    };
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.codigo));
            pagador(d, c.banco);
            auto* grupo = achar<TRadioGroup>(d, c.grupo);
            auto* codigo = achar<TDBEdit>(d, c.codigo);
            auto* vencimento = achar<TDBDateEdit>(d, c.vencimento);
            // Only the first element is given; the others start as null and are filled by the
            // loop. The check after it stops the test if one is missing.
            TDBEdit* blocos[4] = {achar<TDBEdit>(d, c.bloco1)};
            for (int i = 2; i <= 4; ++i)
                blocos[i - 1] = d.findChild<TDBEdit*>(QString::fromLatin1(c.blocos).arg(i));
            ASSERT_TRUE(grupo && codigo && vencimento && blocos[1] && blocos[2] && blocos[3]);
            // All the banks work on the same row, so what the bank before wrote is removed.
            // Otherwise an old value could satisfy a check of this page.
            for (const char* col : {"CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BOLETO", "DATA_VENCIMENTO_BOLETO",
                                    "VALOR_DOCUMENTO", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2",
                                    "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4"})
                campo(col).Clear();

            // the bar code layout: only the code is typed
            grupo->SetItemIndex(0);
            EXPECT_FALSE(codigo->ReadOnly());
            EXPECT_TRUE(blocos[0]->ReadOnly());
            // the separators a bill prints are not typed: the columns count digits only
            for (TDBEdit* e : {codigo, blocos[0], blocos[3]})
                for (QChar k : {u'.', u' ', u'-', u'7'}) {
                    // The handler takes the character by reference and may empty it, so the
                    // original is kept for the comparison: the 7 must come back as it was and the
                    // separators as null.
                    const QChar tecla = k;
                    ASSERT_TRUE(e->OnKeyPress);
                    e->OnKeyPress(e, k);
                    EXPECT_EQ(k, tecla.isDigit() ? tecla : QChar()) << e->objectName().toStdString();
                }

            // a code with its due date fills the line, the amount and the date, which is then locked
            campo("CODIGO_BARRA_BOLETO").SetAsString(comData);
            // Entering comes before every exit here. The code the edit held at that moment is what
            // a refusal has to bring back.
            codigo->OnEnter(codigo);
            codigo->OnExit(codigo);
            // Four blocks of twelve: the 44 digits of the code and one check digit for each group
            // of eleven.
            EXPECT_EQ(campo("LINHA_DIGITAVEL_BOLETO").AsString().size(), 48);
            // The first block is the code's first eleven digits followed by their own check digit.
            // It is modulo 10 here, as the third digit of the code is 6.
            EXPECT_EQ(campo("LINHA_DIGITAVEL_BLOCO1").AsString(),
                      comData.left(11) + QString::number(DigitoModulo(comData.left(11), 10)));
            EXPECT_DOUBLE_EQ(campo("VALOR").AsFloat(), 123.45);
            EXPECT_EQ(campo("DATA_VENCIMENTO_BOLETO").AsDateTime().date(), vence);
            EXPECT_TRUE(vencimento->ReadOnly());
            // The amount goes to VALOR on every page; Santander's page also writes it to the
            // document's amount, which the others leave empty.
            if (c.banco == 33)
                EXPECT_DOUBLE_EQ(campo("VALOR_DOCUMENTO").AsFloat(), 123.45);
            else
                EXPECT_TRUE(campo("VALOR_DOCUMENTO").IsNull());
            const QString linhaComData = campo("LINHA_DIGITAVEL_BOLETO").AsString();

            // one digit changed: refused, and the code before it comes back
            codigo->OnEnter(codigo);
            // A digit is changed in the other bill's code, so the code, line and amount would all
            // be different if any part of it had been taken.
            campo("CODIGO_BARRA_BOLETO").SetAsString(outroDigito(semData, 20));
            Script.Expect(mtError, u"Atenção! Dígito Verificador não confere!"_s);
            EXPECT_THROW(codigo->OnExit(codigo), EAbort);
            Script.Verify();
            EXPECT_EQ(campo("CODIGO_BARRA_BOLETO").AsString(), comData);
            EXPECT_EQ(campo("LINHA_DIGITAVEL_BOLETO").AsString(), linhaComData);

            // read by the reader: a good bill, left, then a wrong one, refused when the edit is left
            // again: the good one's code stays beside its line and amount
            campo("MODALIDADE_PAGAMENTO").SetAsString(u"11"_s);
            campo("CODIGO_BARRA_BOLETO").Clear();
            // The reader ends each code with a carriage return and a line feed, which must not end
            // up in the stored code.
            d.ComDataPacketLeitorPacket(nullptr, comData + u"\r\n"_s);
            codigo->OnEnter(codigo);
            codigo->OnExit(codigo);
            EXPECT_EQ(campo("LINHA_DIGITAVEL_BOLETO").AsString(), linhaComData);
            // The wrong code is in the field before the edit is entered, so the value seen on
            // entering is already the wrong one. To bring the good bill back, the dialog must
            // remember the last code it accepted.
            d.ComDataPacketLeitorPacket(nullptr, outroDigito(semData, 20) + u"\r\n"_s);
            codigo->OnEnter(codigo);
            Script.Expect(mtError, u"Atenção! Dígito Verificador não confere!"_s);
            EXPECT_THROW(codigo->OnExit(codigo), EAbort);
            Script.Verify();
            EXPECT_EQ(campo("CODIGO_BARRA_BOLETO").AsString(), comData);
            EXPECT_EQ(campo("LINHA_DIGITAVEL_BOLETO").AsString(), linhaComData);
            EXPECT_DOUBLE_EQ(campo("VALOR").AsFloat(), 123.45);
            campo("MODALIDADE_PAGAMENTO").Clear();
            // a text without digits is no code
            codigo->OnEnter(codigo);
            campo("CODIGO_BARRA_BOLETO").SetAsString(u"ABC"_s);
            Script.Expect(mtError, u"Atenção! Quantidade de dígitos do Código de Barra Incorreta!"_s);
            EXPECT_THROW(codigo->OnExit(codigo), EAbort);
            Script.Verify();
            EXPECT_EQ(campo("CODIGO_BARRA_BOLETO").AsString(), comData);
            EXPECT_EQ(campo("LINHA_DIGITAVEL_BOLETO").AsString(), linhaComData);

            // the four blocks as the bill prints them, the first one first and the others in any order
            grupo->SetItemIndex(1);
            EXPECT_TRUE(codigo->ReadOnly());
            EXPECT_FALSE(blocos[0]->ReadOnly());
            // The blocks are taken from the production reader with no date of issue. That bill has
            // passed no other check yet, so a reading error ends the test here.
            payables::TCodBarFEBRABAN r;
            ASSERT_EQ(payables::LeCodBarraContaTributo(semData, QDate(), r),
                      payables::ErroContaTributo::Nenhum);
            const QString impressos[] = {r.linhaDigitavelBloco1, r.linhaDigitavelBloco2,
                                         r.linhaDigitavelBloco3, r.linhaDigitavelBloco4};
            // Types a block and leaves its edit. The index counts from 0 while the columns are
            // numbered from 1, so index 2 is LINHA_DIGITAVEL_BLOCO3.
            auto digita = [&](int i, const QString& texto) {
                campo(QStringLiteral("LINHA_DIGITAVEL_BLOCO%1").arg(i + 1).toLatin1().constData())
                    .SetAsString(texto);
                blocos[i]->OnExit(blocos[i]);
            };
            campo("DATA_VENCIMENTO_BOLETO").Clear();
            for (int i = 0; i < 4; ++i)
                campo(QStringLiteral("LINHA_DIGITAVEL_BLOCO%1").arg(i + 1).toLatin1().constData()).Clear();
            // the second block before the first is refused
            Script.Expect(mtWarning, u"Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais "
                                     "blocos. Por favor verifique."_s);
            EXPECT_THROW(digita(1, impressos[1]), EAbort);
            Script.Verify();
            // A bill prints the check digit after a dash. The block is stored as the plain twelve
            // digits, so the dash must be removed before the length is tested.
            digita(0, impressos[0].left(11) + u"-"_s + impressos[0].mid(11));
            EXPECT_EQ(campo("LINHA_DIGITAVEL_BLOCO1").AsString(), impressos[0]);
            Script.Expect(mtError, u"Atenção! Dígito Verificardo não confere!"_s);
            // Index 11 is the block's last digit, its check digit. A block is checked by itself
            // when it is left, without waiting for the others.
            EXPECT_THROW(digita(2, outroDigito(impressos[2], 11)), EAbort);
            Script.Verify();
            Script.Expect(mtWarning,
                          u"Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor "
                          "verifique."_s);
            // Eleven digits, the check digit left out: this is refused with a warning about the
            // length and not as a wrong digit.
            EXPECT_THROW(digita(2, impressos[2].left(11)), EAbort);
            Script.Verify();
            digita(2, impressos[2].left(11) + u" "_s + impressos[2].mid(11));
            digita(1, impressos[1]);
            EXPECT_EQ(campo("CODIGO_BARRA_BOLETO").AsString(), comData); // not yet the four blocks
            // The order so far was 1, 3, 2 and now 4. The fourth block completes the set, and only
            // then is the bar code put together and read for its amount.
            digita(3, impressos[3]);
            EXPECT_EQ(campo("CODIGO_BARRA_BOLETO").AsString(), semData);
            EXPECT_DOUBLE_EQ(campo("VALOR").AsFloat(), 987.65);
            // no date in its free field: the due date stays as it was, and open to typing
            EXPECT_TRUE(campo("DATA_VENCIMENTO_BOLETO").IsNull());
            // The first bill locked this edit because its date came from the code. With a bill
            // that has no date the lock must be lifted, or the user could not enter one.
            EXPECT_FALSE(vencimento->ReadOnly());
        }
    });
}

} // namespace

// A line as the dialog saves it (its form of launching as the bank's list names it, the payer, the
// drawer) is opened and left as it was: nothing is written on showing, and its form shows.
TEST_F(PaymentModality, AStoredLineOpenedAndLeftIsNotChanged)
{
    const struct
    {
        int banco;
        const char* forma;
        // An SQL expression and not a plain text: it goes into the statement as it is, with its
        // own quotes, so that the first case can add a tab character with CHR(9).
        const char* descricao;
        const char* combo;
        const char* conta; // bank, agency, digit, account, digit
    } casos[] = {
        {237, "01", "'Crédito em Conta Corrente' || CHR(9)", "DBCBFormaLancamentoBradesco",
         "1, 312, '7', 45210, '3'"},
        {1, "01", "'Crédito em Conta Corrente'", "dbFormaLancamento", "1, 312, '7', 45210, '3'"},
        {341, "41", "'TED - OUTRO TITULAR'", "dbFormaLancamentoItau", "237, 312, '7', 45210, '3'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        session->execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE");
        // Supplier, payable and company are joined, so the names and documents in the row are just
        // those the dialog would fill in. An empty column would get a default on opening and count
        // as a change.
        session->execute(
            QStringLiteral(
                "INSERT INTO NIMBO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
                "SEQUENCIAL_TITULO_PAGAR, "
                "VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, "
                "RAZAO_SOCIAL_FAVORECIDO, "
                "TIPO_PESSOA_FAVORECIDO, CNPJ_CPF_FAVORECIDO, CODIGO_BANCO_FORNECEDOR, "
                "CODIGO_AGENCIA_FORNECEDOR, "
                "DIGITO_AGENCIA_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR, "
                "FINALIDADE_DOC, "
                "CODIGO_INDICE, PAGAMENTO_FGTS, RAZAO_SOCIAL_PAGADOR, TIPO_PESSOA_PAGADOR, CNPJ_CPF_PAGADOR, "
                "RAZAO_SOCIAL_SACADOR, TIPO_PESSOA_SACADOR, CNPJ_CPF_SACADOR) "
                "SELECT NIMBO_FIN.SQ_TITULO_PAGAR_MODALIDADE.NEXTVAL, T.SEQUENCIAL_TITULO_PAGAR, 10, %2, "
                "'%3', %4, "
                "F.RAZAO_SOCIAL, F.TIPO_PESSOA, F.CGC, %5, '01', 1, '0', E.RAZAO_SOCIAL, E.TIPO_PESSOA, "
                "E.CGC, "
                "F.RAZAO_SOCIAL, F.TIPO_PESSOA, F.CGC FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_MAT.FORNECEDOR F, "
                "NIMBO_FIS.EMPRESA E WHERE F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR AND E.CODIGO_EMPRESA = "
                "T.CODIGO_EMPRESA_LOCAL AND T.SEQUENCIAL_TITULO_PAGAR = %1")
                .arg(titulo, 0, 'f', 0)
                .arg(c.banco)
                .arg(QString::fromLatin1(c.forma), QString::fromUtf8(c.descricao),
                     QString::fromLatin1(c.conta))
                .toStdString());
        // The row was inserted behind the dataset's back, so it has to be read again before the
        // dialog can open it.
        reabre();
        altera([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
            QStringList mudados;
            // Each column's present value is compared with the one it had when the row was read.
            // The names of those that differ are collected, so a failure lists the columns instead
            // of just counting them.
            for (int i = 0; i < modalidade->FieldCount(); ++i) {
                db::TField& f = modalidade->Fields(i);
                if (db::valueToString(f.raw()) != db::valueToString(modalidade->oldValue(f.Index())))
                    mudados << f.FieldName();
            }
            EXPECT_EQ(mudados, QStringList());
            auto* combo = d.findChild<TDBComboBox*>(QString::fromLatin1(c.combo));
            ASSERT_TRUE(combo);
            // Both sides are trimmed because the Bradesco description is stored with a tab at its
            // end. The list shows the entry that belongs to the stored text.
            EXPECT_EQ(combo->Text().trimmed(), campo("DESCRICAO_MODALIDADE").AsString().trimmed());
            // Two empty texts would also be equal, so the combo must really show something.
            EXPECT_FALSE(combo->Text().isEmpty());
        });
    }
}

namespace {

// Every edit of every bank's pages, with the form of launching or tax that shows its page: the
// longest value it accepts is saved and read back as typed, and no edit accepts more than its column
// holds. The widths the column must take are the edits' own, as the pages set them.
TEST_F(PaymentModality, EveryEditsLongestValueIsSavedAndReadBack)
{
    // A width of 0 marks a column that is not text. The main loop skips those, since a number has
    // no count of characters to compare.
    std::map<QString, int> largura; // the stored columns of text and their widths, read from the table
    {
        db::TQuery t(nullptr);
        // The condition is never true: the query brings no rows, but it does give the fields with
        // their types and sizes.
        t.SetSQLText(u"SELECT * FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE WHERE 1 = 0"_s);
        t.Open();
        for (int i = 0; i < t.FieldCount(); ++i)
            largura[t.Fields(i).FieldName()] =
                t.Fields(i).DataType() == db::ftString ? t.Fields(i).Size() : 0;
    }
    // Compares a known column first, so that widths read wrongly are reported here and not as
    // hundreds of failures below.
    ASSERT_EQ(largura.at(u"RAZAO_SOCIAL_FAVORECIDO"_s), 60);
    // the pages' own widths, each shown by the code that uses it
    const std::map<QString, int> esperado = {{u"EXERCICIO"_s, 8},
                                             {u"RENAVAM"_s, 11},
                                             {u"CODIGO_RASTREAMENTO"_s, 44},
                                             {u"RECONHECIMENTO_DIVIDA"_s, 2},
                                             {u"CODIGO_MOTIVO_ALEGACAO"_s, 4}};
    for (const auto& [coluna, n] : esperado)
        EXPECT_EQ(largura.at(coluna), n) << coluna.toStdString();

    // 48 codes of two digits, 01 to 50 without the two PIX forms, and 13 of three digits, 071 to
    // 083.
    QStringList codigos;
    // the PIX lines (45, 47) want a key checked by rules of their own
    for (int i = 1; i <= 50; ++i)
        if (i != 45 && i != 47) codigos << QString::number(i).rightJustified(2, u'0');
    for (int i = 71; i <= 83; ++i)
        codigos << QString::number(i).rightJustified(3, u'0');
    const struct
    {
        int banco;
        const char* leiaute;
    } bancos[] = {{1, "CNAB 240"},   {33, "CNAB 240"},  {41, "CNAB 240"},  {237, "CNAB 500"},
                  {237, "CNAB 240"}, {341, "CNAB 240"}, {356, "CNAB 240"}, {399, "CNAB 240"},
                  {409, "CNAB 240"}, {422, "CNAB 240"}, {637, "CNAB 240"}, {745, "CNAB 240"},
                  {756, "CNAB 240"}};
    // Collects the columns typed in all the openings, for the check after the loops.
    QSet<QString> colunasVistas;
    for (const auto& b : bancos) {
        dbserver::Binds lb{{"L", dbserver::Value(std::string(b.leiaute))},
                           {"B", dbserver::Value(double(b.banco))}};
        session->execute("UPDATE NIMBO_FIN.BANCO SET LEIAUTE_PAGFOR = :L WHERE CODIGO_BANCO = :B", lb);
        for (const QString& codigo : codigos) {
            const std::string caso = std::to_string(b.banco) + " " + b.leiaute + " " + codigo.toStdString();
            SCOPED_TRACE(caso);
            // What was typed in this opening, by column. Where two edits show the same column the
            // later one replaces the value in the record and here alike, so the two stay in step.
            std::map<QString, QString> digitado;
            session->execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE");
            novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
                campo("MODALIDADE_PAGAMENTO").SetAsString(codigo);
                pagador(d, b.banco);
                campo("VALOR").SetAsFloat(10);
                QWidget* aba = d.PageControl1->ActivePage();
                for (TDBEdit* e : d.findChildren<TDBEdit*>()) {
                    db::TField* f = e->Field();
                    // Edits bound to another source, or to no field, do not belong to the payment
                    // row and have no width to compare.
                    if (!f || e->DataLink()->DataSource() != d.DS_Titulo_Modalidade) continue;
                    const auto w = largura.find(e->DataField());
                    if (w == largura.end() || w->second == 0) continue; // a number, or the dataset's own
                    // Comes before the test for visibility on purpose: an edit on a hidden page
                    // must not accept more than its column holds either.
                    EXPECT_LE(e->MaxLength(), w->second) << e->objectName().toStdString();
                    // Typing is limited to what a user could reach with this form: on the active
                    // tab, shown, enabled and not read-only. Edits with a mask are left out, as a
                    // row of digits need not fit it.
                    if (!aba->isAncestorOf(e) || !e->isVisibleTo(&d) || !e->isEnabledTo(&d) ||
                        e->ReadOnly() || !f->EditMask().isEmpty())
                        continue;
                    // digits, as the codes and numbers of these pages are
                    QString v;
                    // Counts 1 to 9 and starts again, so eleven characters are 12345678912. There
                    // is no 0 in it that could be lost at the front, and a cut or shifted value is
                    // easy to recognise.
                    for (int i = 0; i < e->MaxLength(); ++i)
                        v += QChar(u'1' + i % 9);
                    // SetText takes the value as typing does. What the field then holds is noted,
                    // and that is what must be found in the table.
                    f->SetText(v);
                    digitado[e->DataField()] = f->AsString();
                }
                Click(d.B_Grava);
            });
            // A refused save leaves no row. The test stops at this point, because comparing the
            // columns would only repeat the same failure.
            ASSERT_EQ(guardado("COUNT(*)"), u"1"_s) << "not saved";
            for (const auto& [coluna, v] : digitado) {
                colunasVistas.insert(coluna);
                // a tax pays no favoured party: the page's rules empty the name its panel hides
                const QString lido = campo(coluna.toLatin1().constData()).AsString();
                // A null is read as the text (nulo), so it can be told from a value. Null is
                // accepted for the favoured name alone, and there only if the record has it empty
                // as well; any other column must give back what was typed.
                EXPECT_EQ(guardado(("NVL(MAX(" + coluna + ") || '', '(nulo)')").toLatin1().constData()),
                          lido.isEmpty() && coluna == u"RAZAO_SOCIAL_FAVORECIDO"_s ? u"(nulo)"_s : v)
                    << coluna.toStdString();
            }
        }
    }
    for (const auto& [coluna, n] : esperado)
        EXPECT_TRUE(colunasVistas.contains(coluna)) << coluna.toStdString();
}

} // namespace

namespace {

// Each slip page's handlers are the dialog's members of their names: leaving by its exit handler
// refuses a wrong code, its key handler refuses it on Enter, and each bills page's exit handler
// refuses a text without digits.
TEST_F(SlipEntry, EachPagesNamedHandlersCheckItsCode)
{
    using C = TF_Titulo_Pagar_Detalhe_Modalidade;
    const Boleto b = boletoItau();
    const struct
    {
        int banco;
        const char* leiaute;
        const char* modalidade;
        const char* codigo;
        void (C::*sai)(QObject*);
        void (C::*tecla)(QObject*, int&, Qt::KeyboardModifiers);
    } casos[] = {
        {1, "CNAB 240", "30", "edtCodBarBB", &C::edtCodBarBBExit, &C::edtCodBarBBKeyDown},
        {33, "CNAB 240", "30", "edtCodBarSantander", &C::edtCodBarSantanderExit,
         &C::edtCodBarSantanderKeyDown},
        {41, "CNAB 240", "31", "edtBanrisulCodBarraTT", &C::edtBanrisulCodBarraTTExit,
         &C::edtBanrisulCodBarraTTKeyDown},
        {237, "CNAB 500", "31", "ed_Codigo_Barra", &C::ed_Codigo_BarraExit, &C::ed_Codigo_BarraKeyDown},
        {237, "CNAB 240", "19", "edtCodBarBradesco", &C::edtCodBarBradescoExit, &C::edtCodBarBradescoKeyDown},
        {341, "CNAB 240", "13", "edtCodBarItau", &C::edtCodBarItauExit, &C::edtCodBarItauKeyDown},
        {356, "CNAB 240", "30", "edtCodBarReal", &C::edtCodBarRealExit, &C::edtCodBarRealKeyDown},
        {399, "CNAB 500", "31", "edtCodBarHSBC", &C::edtCodBarHSBCExit, &C::edtCodBarHSBCKeyDown},
        {409, "CNAB 240", "30", "edtCodBarUnb", &C::edtCodBarUnbExit, &C::edtCodBarUnbKeyDown},
        {422, "CNAB 240", "COB", "edtSafraCodBarraTT", &C::edtSafraCodBarraTTExit,
         &C::edtSafraCodBarraTTKeyDown},
        {637, "CNAB 240", "30", "edtSofisaCodBarraTT", &C::edtSofisaCodBarraTTExit,
         &C::edtSofisaCodBarraTTKeyDown},
        {745, "CNAB 240", "081", "edtCodBarCtb", &C::edtCodBarCtbExit, &C::edtCodBarCtbKeyDown},
        {756, "CNAB 240", "31", "EdtCodBarraSicoob", &C::EdtCodBarraSicoobExit, &C::EdtCodBarraSicoobKeyDown},
    };
    const struct
    {
        int banco;
        void (C::*sai)(QObject*);
    } contas[] = {{237, &C::edtCodBarraBradescoCtaTriComCodigoBarraExit},
                  {33, &C::edtCodBarraSantanderCtaTriComCodigoBarraExit},
                  {41, &C::EdtCodBarraBanrisulCtaTriComCodigoBarraExit},
                  {637, &C::EdtCodBarraSofisaCtaTriComCodigoBarraExit},
                  {756, &C::EdtCodBarraSicoobCtaTriComCodigoBarraExit}};
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.codigo));
            session->execute(
                QStringLiteral("UPDATE NIMBO_FIN.BANCO SET LEIAUTE_PAGFOR = '%1' WHERE CODIGO_BANCO = %2")
                    .arg(QString::fromLatin1(c.leiaute))
                    .arg(c.banco)
                    .toStdString());
            pagador(d, c.banco);
            campo("MODALIDADE_PAGAMENTO").SetAsString(QString::fromLatin1(c.modalidade));
            // Some of the newer tabs ask for the favoured bank before they look at the code. With
            // it filled in, the box that appears is the one about the check digit.
            campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(341);
            auto* codigo = achar<TEdit>(d, c.codigo);
            ASSERT_TRUE(codigo);
            // The same code with its check digit changed serves both calls: a refusal leaves the
            // text in the edit, so Enter meets it again.
            codigo->SetText(outroDigito(b.codigo, 4));
            Script.Expect(mtError, CodigoIncorreto);
            EXPECT_THROW((d.*c.sai)(codigo), EAbort);
            // A second box of the same text is announced for the key handler. The single Verify
            // below covers both, so a handler that refuses without a box fails there.
            Script.Expect(mtError, CodigoIncorreto);
            int key = Qt::Key_Return;
            EXPECT_THROW((d.*c.tecla)(codigo, key, Qt::NoModifier), EAbort);
            Script.Verify();
            codigo->SetText(QString());
        }
        for (const auto& c : contas) {
            SCOPED_TRACE(c.banco);
            pagador(d, c.banco);
            // The text goes straight into the column and the handler is called without a sender,
            // so it must take the code from the record or from its own edit. With no digit in it,
            // the length check refuses it.
            campo("CODIGO_BARRA_BOLETO").SetAsString(u"ABC"_s);
            Script.Expect(mtError, u"Atenção! Quantidade de dígitos do Código de Barra Incorreta!"_s);
            EXPECT_THROW((d.*c.sai)(nullptr), EAbort);
            Script.Verify();
        }
    });
}

} // namespace
