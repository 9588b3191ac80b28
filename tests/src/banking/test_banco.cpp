// The bank register driven as a user drives it: a new bank with its defaults, the remittance number
// that cannot be below 1, the identification locked by the slip configurations of the bank's
// accounts, the code that brings a registered bank's name, the cheque items' dialogs, deleting, and
// the lists kept beside the bank: bar-code layout types and their fields, statement histories and
// financial products.

#include "platform/vcl/Types.h"
#include "src/banking/U_Banco.h"
#include "src/banking/U_Banco_Detalhe.h"
#include "src/banking/U_Banco_Detalhe_Extrato_Bancario.h"
#include "src/banking/U_Config_Boleto.h"
#include "src/banking/U_Copia_Config_Boleto.h"
#include "src/banking/U_Detalhe_Banco_Cheque.h"
#include "src/banking/U_TipoCodBar.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/vcl/TabOrder.h"
#include "tests/support/vcl/VclTesting.h"

#include <QTest>

using namespace vcl;
using vcl::testing::Click;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each test starts with three banks, 901 to 903, every one with a single agency and a single
// current account, and with the bank list's query open. Tests open the detail dialog through the
// list's buttons: they register what should happen in the dialog, click, then call Verify.
// Reaching a bank from an account goes through the agency, for instance 99901 to 9901 to 901.
class BankRegister : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // A skip or fatal failure in the base set-up just returns from that function, so it has to
        // be checked here before the session is used.
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        // The banks differ on purpose: 901 has a home page, a payment layout and a remittance
        // name, while 902 and 903 have nothing but code and name. Tests rely on 902 having no home
        // page and on all three having an agency.
        session->executeScript(R"(
INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME, HOME_PAGE, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)
  VALUES (901, 'BANCO TESTE UM', 'www.testeum.com.br', 'CNAB 240', 'REM901');
INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (902, 'BANCO TESTE DOIS');
INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (903, 'BANCO TESTE TRES');
INSERT INTO NIMBO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, NUMERO_AGENCIA, NOME) VALUES (9901, 901, '1', 'AG UM');
INSERT INTO NIMBO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, NUMERO_AGENCIA, NOME) VALUES (9902, 902, '2', 'AG DOIS');
INSERT INTO NIMBO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, NUMERO_AGENCIA, NOME) VALUES (9903, 903, '3', 'AG TRES');
)");
        // Accounts need an existing company, so the lowest company code found in the database is
        // used. It is bound as a 64-bit integer for the three inserts that follow.
        const dbserver::Value empresa = session->scalar("SELECT MIN(CODIGO_EMPRESA) FROM NIMBO_FIS.EMPRESA");
        dbserver::Binds b{{"E", dbserver::Value(static_cast<std::int64_t>(empresa.toDouble()))}};
        session->execute(R"(INSERT INTO NIMBO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA,
  SEQUENCIAL_AGENCIA, NUMERO_CONTA, NOME) VALUES (99901, :E, 9901, '901-1', 'CONTA UM'))",
                         b);
        session->execute(R"(INSERT INTO NIMBO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA,
  SEQUENCIAL_AGENCIA, NUMERO_CONTA, NOME) VALUES (99902, :E, 9902, '902-1', 'CONTA DOIS'))",
                         b);
        session->execute(R"(INSERT INTO NIMBO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA,
  SEQUENCIAL_AGENCIA, NUMERO_CONTA, NOME) VALUES (99903, :E, 9903, '903-1', 'CONTA TRES'))",
                         b);
        lista = Create<TF_Banco>(Application);
        F_Banco = lista;
        lista->Q_Banco->Open(); // the list's own show is not needed to drive its buttons
    }
    void TearDown() override
    {
        // The form goes first, while the base fixture is still set up, because its queries were
        // opened during the test.
        FreeAndNil(lista);
        PluginScreenTest::TearDown();
    }

    // Puts the list on the bank with this code.
    void vaiPara(int codigo)
    {
        // Walks the open query from its first row, so a bank inserted by SQL after the opening is
        // not found until the query is reopened. The ASSERT leaves just this helper: the calling
        // test continues and would then act on the wrong row.
        lista->Q_Banco->First();
        while (!lista->Q_Banco->Eof() && lista->Q_Banco->FieldByName(u"CODIGO_BANCO"_s).AsInteger() != codigo)
            lista->Q_Banco->Next();
        ASSERT_FALSE(lista->Q_Banco->Eof()) << codigo;
    }
    QString texto(const char* sql)
    {
        dbserver::Value v = session->scalar(sql);
        // A database null gets a text of its own, so it cannot be confused with a zero or a blank.
        // Numbers pass through double and QString::number, which keeps six significant digits: 27
        // gives "27", but 1234567 would give "1.23457e+06".
        if (v.isNull()) return u"<nulo>"_s;
        return v.isNumber() ? QString::number(v.toDouble()) : QString::fromStdString(v.text());
    }

    // Stays null when SetUp returns early. GoogleTest still runs TearDown in that case, which then
    // hands this null pointer to FreeAndNil.
    TF_Banco* lista = nullptr;
};

TEST_F(BankRegister, ANewBankStartsWithItsDefaultsAndStoresRemittanceFromOne)
{
    // The handler is registered before the button is clicked, because the click shows the dialog
    // modally and does not return until it has closed. The checks against the database therefore
    // stand after the click.
    Script.WhenModal(u"F_Banco_Detalhe"_s, [&](TForm& f) {
        // Focus changes and typed keys need an active window, so the handler waits for it before
        // doing anything else.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        db::TQuery& q = *lista->Q_Banco;

        EXPECT_EQ(q.State(), db::dsInsert);
        EXPECT_EQ(q.FieldByName(u"LEIAUTE_PAGFOR"_s).AsString(), u"CNAB 240"_s);
        EXPECT_EQ(q.FieldByName(u"ANO_QUANTIDADE_CASAS"_s).AsInteger(), 4);
        EXPECT_EQ(q.FieldByName(u"DESCRICAO_VENCIMENTO"_s).AsString(), u"BOM PARA "_s);
        EXPECT_EQ(q.FieldByName(u"NUMERO_INICIAL_REMESSA_PAGFOR"_s).AsInteger(), 1);
        EXPECT_EQ(q.FieldByName(u"BANCO_CORRESPONDENTE"_s).AsInteger(), 0);
        EXPECT_EQ(q.FieldByName(u"NUMERO_DOCUMENTO_BOLETO"_s).AsString(), u"T"_s);
        EXPECT_EQ(q.FieldByName(u"TIPO_NUMERACAO_BOLETO"_s).AsString(), u"B"_s);
        // The null check matters here: AsInteger also gives 0 for a null field, so the second
        // expectation alone could not tell a stored zero from a missing default.
        for (const char* c :
             {"LINHA_VALOR", "COLUNA_ANO_CHEQUE3", "QUANTIDADE_CHEQUES", "IMPRESSAO_OITAVOS"}) {
            EXPECT_FALSE(q.FieldByName(QString::fromLatin1(c)).IsNull()) << c;
            EXPECT_EQ(q.FieldByName(QString::fromLatin1(c)).AsInteger(), 0) << c;
        }
        EXPECT_FALSE(F_Banco_Detalhe->DBEdit1->ReadOnly());
        EXPECT_TRUE(F_Banco_Detalhe->DBCheckBox1->Enabled());
        EXPECT_EQ(F_Banco_Detalhe->FirstTabField, F_Banco_Detalhe->DBEdit1);
        F_Banco_Detalhe->DBEdit1->SetFocus();
        vcl::testing::Type(u"904"_s);
        F_Banco_Detalhe->DBEdit2->SetFocus(); // leaving the code finds no bank: the name stays empty
        EXPECT_TRUE(q.FieldByName(u"NOME"_s).IsNull());
        vcl::testing::Type(u"BANCO NOVO"_s);
        F_Banco_Detalhe->DBEdit9->SetFocus();
        // Selecting the whole text makes the typed 0 replace the default 1. Without it the digit
        // would be added to the 1 and the value below the minimum would not be tested.
        F_Banco_Detalhe->DBEdit9->selectAll();
        vcl::testing::Type(u"0"_s);
        Click(F_Banco_Detalhe->B_Grava);
    });
    lista->B_Novo->Click();
    Script.Verify();
    // The full stop after the due-date text makes its trailing blank visible: "BOM PARA " followed
    // by B reads as "BOM PARA .B". The typed remittance number 0 is expected as 1.
    EXPECT_EQ(texto("SELECT NOME || '/' || NUMERO_INICIAL_REMESSA_PAGFOR || '/' || LEIAUTE_PAGFOR || '/' || "
                    "ANO_QUANTIDADE_CASAS || '/' || DESCRICAO_VENCIMENTO || '.' || TIPO_NUMERACAO_BOLETO "
                    "FROM NIMBO_FIN.BANCO "
                    "WHERE CODIGO_BANCO = 904"),
              u"BANCO NOVO/1/CNAB 240/4/BOM PARA .B"_s);
}

TEST_F(BankRegister, ANullRemittanceNumberIsStoredAsOne)
{
    vaiPara(903);
    Script.WhenModal(u"F_Banco_Detalhe"_s, [&](TForm&) {
        // Clearing gives a null, a different case from the typed 0 of the new bank, and saving
        // must turn it into 1 as well.
        lista->Q_Banco->FieldByName(u"NUMERO_INICIAL_REMESSA_PAGFOR"_s).Clear();
        // A second column is changed in the same edit to show that the rest of the row is stored
        // beside the corrected number. The version is text, so its leading zero must survive.
        lista->Q_Banco->FieldByName(u"VERSAO_LEIAUTE_ARQUIVO_PAGFOR"_s).SetAsString(u"089"_s);
        Click(F_Banco_Detalhe->B_Grava);
    });
    lista->B_Altera->Click();
    Script.Verify();
    EXPECT_EQ(texto("SELECT NUMERO_INICIAL_REMESSA_PAGFOR || '/' || VERSAO_LEIAUTE_ARQUIVO_PAGFOR FROM "
                    "NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 903"),
              u"1/089"_s);
}

TEST_F(BankRegister, SlipConfigurationsOfTheBanksAccountsLockItsIdentification)
{
    // 901's own account has a configuration; 902's account is the correspondent of 903's account,
    // which has one; so 901 and 902 are locked and 903 too (its own account has the row).
    session->executeScript(R"(
INSERT INTO NIMBO_FIN.HOMOLOGACAO_BOLETO (ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE, HOMOLOGADO) VALUES (1, 99901, 1);
)");
    // With one configuration, on account 99901, bank 901 alone is locked. The other two are
    // checked first so that the later change of state is due to the rows added in between.
    const struct
    {
        int banco;
        bool travado;
    } antes[] = {{901, true}, {902, false}, {903, false}};
    // The update makes 99902 the correspondent of 99903, and the insert then gives 99903 a
    // configuration. That one row locks 903 directly and 902 through the correspondent link. Its
    // HOMOLOGADO is 0, so the existence of the row decides, not that flag.
    const struct
    {
        int banco;
        bool travado;
    } depois[] = {{901, true}, {902, true}, {903, true}};
    // Checks the rule twice for each bank: first through the static function, then in the dialog,
    // where code, name and the correspondent box must agree with it. The bank number is attached
    // to every expectation, since the same code serves six calls.
    auto confere = [&](int banco, bool travado) {
        EXPECT_EQ(TF_Banco_Detalhe::BancoPossuiHomologacao(banco), travado) << banco;
        vaiPara(banco);
        Script.WhenModal(u"F_Banco_Detalhe"_s, [&](TForm&) {
            TF_Banco_Detalhe* d = F_Banco_Detalhe;
            EXPECT_EQ(d->DBEdit1->ReadOnly(), travado) << banco;
            EXPECT_EQ(d->DBEdit2->ReadOnly(), travado) << banco;
            EXPECT_EQ(d->DBCheckBox1->Enabled(), !travado) << banco;
            // The background shows the lock to the user: the menu colour when the name is
            // read-only, the window colour when it can be edited.
            EXPECT_EQ(d->DBEdit2->Color(), QColor(travado ? clMenu : clWindow)) << banco;
            EXPECT_FALSE(d->DBEdit3->ReadOnly()); // the home page stays editable
            // Nothing was changed in the dialog, so no question about saving is scripted before it
            // is closed.
            Click(d->B_Sair);
        });
        lista->B_Altera->Click();
        Script.Verify();
    };
    for (const auto& c : antes)
        confere(c.banco, c.travado);
    session->executeScript(R"(
UPDATE NIMBO_FIN.CONTA_CORRENTE SET SEQ_CONTA_CORRESPONDENTE = 99902 WHERE SEQUENCIAL_CONTA_CORRENTE = 99903;
INSERT INTO NIMBO_FIN.HOMOLOGACAO_BOLETO (ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE, HOMOLOGADO) VALUES (1, 99903, 0);
)");
    for (const auto& c : depois)
        confere(c.banco, c.travado);
}

TEST_F(BankRegister, LeavingTheCodeBringsARegisteredBanksNameAndHomePage)
{
    Script.WhenModal(u"F_Banco_Detalhe"_s, [&](TForm&) {
        db::TQuery& q = *lista->Q_Banco;
        const struct
        {
            // The three outcomes of a lookup: 901 has name and home page, 902 has a name but no
            // home page, and 999 is not registered, so the typed name has to disappear.
            int codigo;
            QString nome, home;
        } casos[] = {{901, u"BANCO TESTE UM"_s, u"www.testeum.com.br"_s},
                     {902, u"BANCO TESTE DOIS"_s, QString()},
                     {999, QString(), QString()}};
        for (const auto& c : casos) {
            {
                // The object lives just for this inner block, so the values count as typed input
                // while they are set and the marking is over before the exit handler runs.
                db::TUserInput digitado;
                // A fresh typed name in each round shows that the handler really acts: it is
                // replaced for 901 and 902 and cleared for 999. Otherwise a result left over from
                // the round before could pass.
                q.FieldByName(u"NOME"_s).SetAsString(u"DIGITADO"_s);
                q.FieldByName(u"CODIGO_BANCO"_s).SetAsInteger(c.codigo);
            }
            // The handler is called directly, so the test does not depend on window focus.
            F_Banco_Detalhe->DBEdit1Exit(F_Banco_Detalhe->DBEdit1);
            EXPECT_EQ(q.FieldByName(u"NOME"_s).AsString(), c.nome) << c.codigo;
            // AsString gives an empty text for a null as well as for an empty string, so the null
            // state is compared separately: the name of 999 must be truly null.
            EXPECT_EQ(q.FieldByName(u"NOME"_s).IsNull(), c.nome.isEmpty()) << c.codigo;
            EXPECT_EQ(q.FieldByName(u"HOME_PAGE"_s).AsString(), c.home) << c.codigo;
        }
        // The new row is still unsaved when the dialog is left, which brings up the question.
        // Answering no discards it, and the count after Verify confirms that 999 was not stored.
        Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s).Answer(mrNo);
        Click(F_Banco_Detalhe->B_Sair);
    });
    lista->B_Novo->Click();
    Script.Verify();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 999"), u"0"_s);
}

TEST_F(BankRegister, TheIspbCodeTakesDigitsOnly)
{
    const struct
    {
        QChar tecla;
        // What the handler leaves in the key: the same character when it is accepted, a null
        // character when it is refused. Character 8 is backspace and must pass, or typing errors
        // could not be corrected.
        QChar fica;
    } casos[] = {{u'7', u'7'}, {u'a', QChar()}, {u'-', QChar()}, {QChar(8), QChar(8)}};
    for (const auto& c : casos) {
        // The handler takes the key by reference and changes it in place, so it works on a copy
        // and the table keeps the original for comparison.
        QChar k = c.tecla;
        // No dialog has been opened in this test: the detail form already exists beside the list,
        // so its handler can be called without showing it.
        F_Banco_Detalhe->DBEdit4KeyPress(F_Banco_Detalhe->DBEdit4, k);
        EXPECT_EQ(k, c.fica);
    }
    EXPECT_EQ(F_Banco_Detalhe->DBEdit4->MaxLength(), 8);
}

TEST_F(BankRegister, EachChequeItemsDialogWritesItsLineAndColumn)
{
    vaiPara(902);
    const struct
    {
        // A pointer to member names the button, so the table can be built before the dialog is
        // open and is applied to the live form inside the loop.
        TSpeedButton* TF_Banco_Detalhe::*botao;
        const char16_t* dialogo;
        const char16_t* titulo;
        // Columns that the dialog's two boxes must write. The same names are used after saving to
        // read the values back from the database.
        const char* linha;
        const char* coluna;
    } casos[] = {
        {&TF_Banco_Detalhe::b_valor, u"F_Detalhe_Banco_Cheque_Valores", u"Detalhes do Valor...",
         "LINHA_VALOR", "COLUNA_VALOR"},
        {&TF_Banco_Detalhe::b_extenso1, u"F_Detalhe_Banco_Cheque_Extenso", u"Detalhes do Extenso 1...",
         "LINHA_EXTENSO1", "COLUNA_EXTENSO1"},
        {&TF_Banco_Detalhe::b_extenso2, u"F_Detalhe_Banco_Cheque_Extenso2", u"Detalhes do Extenso 2...",
         "LINHA_EXTENSO2", "COLUNA_EXTENSO2"},
        {&TF_Banco_Detalhe::b_nominal, u"F_Detalhe_Banco_Cheque_Nominal", u"Detalhes do Nominal...",
         "LINHA_NOMINAL", "COLUNA_NOMINAL"},
        {&TF_Banco_Detalhe::b_cidade, u"F_Detalhe_Banco_Cheque_Data", u"Detalhes da Cidade e Data...",
         "LINHA_DATA", "COLUNA_DATA"},
        {&TF_Banco_Detalhe::b_ano, u"F_Detalhe_Banco_Cheque_Ano", u"Detalhes do Ano...", "LINHA_ANO",
         "COLUNA_ANO"},
        {&TF_Banco_Detalhe::btVencimento, u"F_Detalhe_Banco_Cheque_Vencimento", u"Detalhes Vencimento",
         "LINHA_VENCIMENTO", "COLUNA_VENCIMENTO"},
    };
    Script.WhenModal(u"F_Banco_Detalhe"_s, [&](TForm& detalhe) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&detalhe));
        int n = 0;
        for (const auto& c : casos) {
            ++n;
            // Registered inside the running handler of the detail dialog, just before the click
            // that opens the cheque dialog, so the two modal windows are nested.
            Script.WhenModal(QString::fromUtf16(c.dialogo), [&](TForm& f) {
                // All seven dialogs share this base class, which has the two boxes and the exit
                // button, so one handler can serve them. The casts further down pick out the two
                // dialogs that have an extra control.
                auto& d = static_cast<TF_Detalhe_Banco_Cheque&>(f);
                EXPECT_EQ(d.Caption(), QString::fromUtf16(c.titulo));
                // keys sent to each box, as typing into it
                QTest::keyClicks(d.DBEdit_Linha, QString::number(n));
                QTest::keyClicks(d.DBEdit_Coluna, QString::number(10 + n));
                if (auto* ano = qobject_cast<TF_Detalhe_Banco_Cheque_Ano*>(&f)) {
                    // The list has two entries and starts on the four-digit year. One press of the
                    // down key chooses the other, which is why ANO_QUANTIDADE_CASAS is expected as
                    // 2 at the end.
                    EXPECT_EQ(ano->DBLookupComboBox1->count(), 2);
                    EXPECT_EQ(ano->DBLookupComboBox1->Text(), u"4 - AAAA"_s);
                    QTest::keyClick(ano->DBLookupComboBox1, Qt::Key_Down);
                }
                if (auto* venc = qobject_cast<TF_Detalhe_Banco_Cheque_Vencimento*>(&f))
                    QTest::keyClicks(venc->DBEdit_Descricao, u"VENCE EM"_s);
                Click(d.B_Sair); // nothing was left: Sair writes what the boxes hold
            });
            Click(F_Banco_Detalhe->*c.botao);
        }
        // every dialog is released after it closes
        EXPECT_EQ(F_Detalhe_Banco_Cheque_Valores, nullptr);
        EXPECT_EQ(F_Detalhe_Banco_Cheque_Vencimento, nullptr);
        // The dialogs work on the same bank row as the detail form. One save here covers all
        // seven, and the database is read after it.
        Click(F_Banco_Detalhe->B_Grava);
    });
    lista->B_Altera->Click();
    Script.Verify();
    // Counts through the table again in the same order, so the number expected for each pair of
    // columns is the one typed earlier. Reordering the table is harmless because both loops follow
    // it.
    int n = 0;
    for (const auto& c : casos) {
        ++n;
        const QString sql = u"SELECT "_s + QString::fromLatin1(c.linha) + u" || '/' || "_s +
                            QString::fromLatin1(c.coluna) +
                            u" FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 902"_s;
        // The temporary byte array lives until the end of the whole expression, so the pointer
        // stays valid while texto runs the query.
        EXPECT_EQ(texto(sql.toUtf8().constData()), QString::number(n) + u"/"_s + QString::number(10 + n));
    }
    EXPECT_EQ(texto("SELECT ANO_QUANTIDADE_CASAS || '/' || DESCRICAO_VENCIMENTO FROM NIMBO_FIN.BANCO "
                    "WHERE CODIGO_BANCO = 902"),
              u"2/VENCE EM"_s);
}

TEST_F(BankRegister, DeletingAsksAndRemovesABankWithoutAgencies)
{
    session->execute("INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (905, 'BANCO SEM AGENCIA')");
    // The query was opened during set-up, before 905 was inserted. It has to be reopened for the
    // new bank to appear among its rows.
    lista->Q_Banco->Close();
    lista->Q_Banco->Open();
    // a bank with agencies stays: the server refuses, and the rows are as they were
    vaiPara(903);
    Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
    // The user's yes is not the end of it: the foreign key from agency to bank makes the server
    // refuse, and the error leaves Click as an exception. The constraint's name in the message
    // shows that the refusal came from that rule and not from something else.
    try {
        lista->B_Exclui->Click();
        ADD_FAILURE() << "deleted a bank that has agencies";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("FK_AGENCIA_BANCO"), std::string::npos) << e.what();
    }
    Script.Verify();
    vaiPara(905);
    // The first answer is no, so the row and the cursor stay where they are and the second click
    // asks about the same bank without a new search.
    Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrNo);
    lista->B_Exclui->Click();
    Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
    lista->B_Exclui->Click();
    Script.Verify();
    // One row for both codes together, and one for 903 by itself, means that 905 was the one
    // deleted.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO IN (903, 905)"), u"1"_s);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 903"), u"1"_s);
}

} // namespace

namespace {

// Reads data that the fixture does not insert: it depends on the demo rows already in the database
// and fails if they are changed.
TEST_F(BankRegister, TheDemosPayingBanksAreSetUpForElectronicPayment)
{
    const struct
    {
        // The code is held as text because it is appended to the query. The table is constant, so
        // nothing entered by a user reaches that SQL.
        const char* codigo;
        const char* leiaute;
    } pagadores[] = {{"1", "CNAB 240"},   {"33", "CNAB 240"},  {"41", "CNAB 240"},  {"237", "CNAB 240"},
                     {"341", "CNAB 240"}, {"356", "CNAB 240"}, {"399", "CNAB 500"}, {"409", "CNAB 240"},
                     {"422", "CNAB 240"}, {"637", "CNAB 240"}, {"745", "CNAB 240"}, {"756", "CNAB 240"}};
    // The condition on the remittance column is part of the query, so a bank passes when it has
    // both the expected layout and a remittance name. The layout is CNAB 240 throughout except for
    // 399, which uses CNAB 500.
    for (const auto& p : pagadores)
        EXPECT_EQ(texto((std::string(
                             "SELECT LEIAUTE_PAGFOR FROM NIMBO_FIN.BANCO WHERE REMESSA_PAGAMENTO_ELETRONICO "
                             "IS NOT NULL AND CODIGO_BANCO = ") +
                         p.codigo)
                            .c_str()),
                  QString::fromLatin1(p.leiaute))
            << p.codigo;
    // the slips' banks are all registered, the others pay nothing
    EXPECT_EQ(
        texto("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO IN (1, 4, 21, 33, 104, 212, 224, "
              "237, 246, 275, 329, 341, 347, 356, 399, 409, 422, 453, 457, 479, 604, 643, 653, 707, 745, "
              "748, 756)"),
        u"27"_s);
    // The counterpart of the table above: this bank is registered but has no payment remittance,
    // so being in the slip list does not imply electronic payment.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 104 AND "
                    "REMESSA_PAGAMENTO_ELETRONICO IS NULL"),
              u"1"_s);
    // The ordering by id fixes which row is compared, since the table has more than one. NVL turns
    // a missing PIX key into a hyphen; otherwise it could not be told from an empty end of the
    // text.
    EXPECT_EQ(
        texto("SELECT CODIGO_BANCO_MODALIDADE || '/' || MODALIDADE_PAGAMENTO || '/' || NVL(CHAVE_PIX, '-') "
              "FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE ORDER BY ID_TITULO_PAGAR_MODALIDADE"),
        u"237/01/-"_s);
    // Joins each modality to its payable title and counts those whose amounts agree. A row whose
    // value differed from its title would lower the count below 2.
    EXPECT_EQ(
        texto("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE M, NIMBO_FIN.TITULO_PAGAR T WHERE "
              "T.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR AND M.VALOR = T.VALOR"),
        u"2"_s);
}

// The register's row carries the bank's slip and collection settings; the demo's slip banks have them.
TEST_F(BankRegister, TheRowCarriesTheBanksSlipSettings)
{
    vaiPara(237);
    // Pairs of column and expected text. The versions, the density and the company code are
    // compared as text, so leading zeros as in 087 and 01600 are part of the expectation.
    const struct
    {
        const char* coluna;
        const char* valor;
    } colunas[] = {
        {"PROCEDURE_IMPRIME_BOLETO", ""},
        {"OBSERVACAO_BOLETO", "Após o vencimento cobrar multa e juros de mora."},
        {"NUMERO_BOLETO", ""},
        {"REMESSA_COBRANCA_ELETRONICA", "REMCOB_237"},
        {"RETORNO_COBRANCA_ELETRONICA", "RETCOB_237"},
        {"PREFIXO_REMESSA", "CB"},
        {"EXTENSAO_REMESSA", "REM"},
        {"PREFIXO_RETORNO", "CB"},
        {"EXTENSAO_RETORNO", "RET"},
        {"LOCAL_PAGAMENTO", "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"},
        {"PREFIXO_BOLETO", "BOL"},
        {"VERSAO_LEIAUTE_ARQUIVO", "087"},
        {"VERSAO_LEIAUTE_LOTE", "045"},
        {"DENSIDADE_GRAVACAO", "01600"},
        {"CODIGO_EMPRESA_BANCO", "7831100"},
        {"DIGITO_EMPRESA_BANCO", "0"},
        {"POS_ID_TITULO_CODIGO_BARRA", "25"},
        {"TAM_ID_TITULO_CODIGO_BARRA", "11"},
    };
    for (const auto& c : colunas) {
        // Adds the column's name to any failure in this round, which would otherwise show nothing
        // but two values.
        SCOPED_TRACE(c.coluna);
        // FindField answers with a null pointer for a column missing from the query, where
        // FieldByName would raise. The ASSERT reports that case before the pointer is used.
        db::TField* f = lista->Q_Banco->FindField(QString::fromLatin1(c.coluna));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->AsString(), QString::fromUtf8(c.valor));
    }
}

// The controls Tab walks, in order, and the field each control shows.
TEST_F(BankRegister, TheDetailAndTheChequeDialogsAreWalkedInTheOrderTheyAreRead)
{
    using vcl::testing::DataFields;
    using vcl::testing::TabOrder;
    // The page control comes after the identification fields and is followed by the controls that
    // stand on its pages, ending with the three grids. Adding or moving a control on the form
    // means changing this list at the same position.
    EXPECT_EQ(TabOrder(F_Banco_Detalhe), (QStringList{u"DBEdit1"_s,
                                                      u"DBEdit2"_s,
                                                      u"DBEdit3"_s,
                                                      u"DBEdit4"_s,
                                                      u"DBCheckBox1"_s,
                                                      u"PageControl1"_s,
                                                      u"DBEdit5"_s,
                                                      u"DBEdit6"_s,
                                                      u"DBComboBox1"_s,
                                                      u"DBEdit7"_s,
                                                      u"DBEdit8"_s,
                                                      u"DBEdit9"_s,
                                                      u"DBEdit10"_s,
                                                      u"DBEdit11"_s,
                                                      u"DBEdit12"_s,
                                                      u"DBEdit13"_s,
                                                      u"DBCheckBox2"_s,
                                                      u"DBEdit_COLUNA_VALOR_CHEQUE2"_s,
                                                      u"DBEdit_COLUNA_VALOR_CHEQUE3"_s,
                                                      u"DBEdit_COLUNA_EXTENSO1_CHEQUE2"_s,
                                                      u"DBEdit_COLUNA_EXTENSO1_CHEQUE3"_s,
                                                      u"DBEdit_COLUNA_EXTENSO2_CHEQUE2"_s,
                                                      u"DBEdit_COLUNA_EXTENSO2_CHEQUE3"_s,
                                                      u"DBEdit_COLUNA_NOMINAL_CHEQUE2"_s,
                                                      u"DBEdit_COLUNA_NOMINAL_CHEQUE3"_s,
                                                      u"DBEdit_COLUNA_DATA_CHEQUE2"_s,
                                                      u"DBEdit_COLUNA_DATA_CHEQUE3"_s,
                                                      u"DBEdit_COLUNA_ANO_CHEQUE2"_s,
                                                      u"DBEdit_COLUNA_ANO_CHEQUE3"_s,
                                                      u"DBGrid1"_s,
                                                      u"DBGrid3"_s,
                                                      u"cxGridProdutosFinanceiros"_s}));
    // These entries are in text order, not tab order: DBEdit10= comes before DBEdit1= because the
    // digit 0 sorts before the equals sign, and the names with an underscore follow DBEdit9. A new
    // control has to be entered at its sorted place.
    EXPECT_EQ(DataFields(F_Banco_Detalhe),
              (QStringList{u"DBCheckBox1=BANCO_CORRESPONDENTE"_s,
                           u"DBCheckBox2=IMPRESSAO_OITAVOS"_s,
                           u"DBComboBox1=LEIAUTE_PAGFOR"_s,
                           u"DBEdit10=QUANTIDADE_LINHAS"_s,
                           u"DBEdit11=LARGURA"_s,
                           u"DBEdit12=DIGITO_IMPRESSORA_CHEQUE"_s,
                           u"DBEdit13=QUANTIDADE_CHEQUES"_s,
                           u"DBEdit1=CODIGO_BANCO"_s,
                           u"DBEdit2=NOME"_s,
                           u"DBEdit3=HOME_PAGE"_s,
                           u"DBEdit4=CODIGO_ISPB"_s,
                           u"DBEdit5=REMESSA_PAGAMENTO_ELETRONICO"_s,
                           u"DBEdit6=RETORNO_PAGAMENTO_ELETRONICO"_s,
                           u"DBEdit7=VERSAO_LEIAUTE_ARQUIVO_PAGFOR"_s,
                           u"DBEdit8=DENSIDADE_GRAVACAO_PAGFOR"_s,
                           u"DBEdit9=NUMERO_INICIAL_REMESSA_PAGFOR"_s,
                           u"DBEdit_COLUNA_ANO_CHEQUE2=COLUNA_ANO_CHEQUE2"_s,
                           u"DBEdit_COLUNA_ANO_CHEQUE3=COLUNA_ANO_CHEQUE3"_s,
                           u"DBEdit_COLUNA_DATA_CHEQUE2=COLUNA_DATA_CHEQUE2"_s,
                           u"DBEdit_COLUNA_DATA_CHEQUE3=COLUNA_DATA_CHEQUE3"_s,
                           u"DBEdit_COLUNA_EXTENSO1_CHEQUE2=COLUNA_EXTENSO1_CHEQUE2"_s,
                           u"DBEdit_COLUNA_EXTENSO1_CHEQUE3=COLUNA_EXTENSO1_CHEQUE3"_s,
                           u"DBEdit_COLUNA_EXTENSO2_CHEQUE2=COLUNA_EXTENSO2_CHEQUE2"_s,
                           u"DBEdit_COLUNA_EXTENSO2_CHEQUE3=COLUNA_EXTENSO2_CHEQUE3"_s,
                           u"DBEdit_COLUNA_NOMINAL_CHEQUE2=COLUNA_NOMINAL_CHEQUE2"_s,
                           u"DBEdit_COLUNA_NOMINAL_CHEQUE3=COLUNA_NOMINAL_CHEQUE3"_s,
                           u"DBEdit_COLUNA_VALOR_CHEQUE2=COLUNA_VALOR_CHEQUE2"_s,
                           u"DBEdit_COLUNA_VALOR_CHEQUE3=COLUNA_VALOR_CHEQUE3"_s}));
    // The dialog is created directly on the list's data source and is not shown, which is enough
    // to read its tab order and field bindings. It is freed again before the next one is made.
    auto* ano = Create<TF_Detalhe_Banco_Cheque_Ano>(F_Banco_Detalhe, lista->DS_Banco);
    // The line, column and exit controls shared by the cheque dialogs come first, and the control
    // particular to this dialog follows the exit button.
    EXPECT_EQ(TabOrder(ano),
              (QStringList{u"DBEdit_Linha"_s, u"DBEdit_Coluna"_s, u"B_Sair"_s, u"DBLookupComboBox1"_s}));
    EXPECT_EQ(DataFields(ano), (QStringList{u"DBEdit_Coluna=COLUNA_ANO"_s, u"DBEdit_Linha=LINHA_ANO"_s,
                                            u"DBLookupComboBox1=ANO_QUANTIDADE_CASAS"_s}));
    FreeAndNil(ano);
    auto* vencimento = Create<TF_Detalhe_Banco_Cheque_Vencimento>(F_Banco_Detalhe, lista->DS_Banco);
    EXPECT_EQ(TabOrder(vencimento),
              (QStringList{u"DBEdit_Linha"_s, u"DBEdit_Coluna"_s, u"B_Sair"_s, u"DBEdit_Descricao"_s}));
    EXPECT_EQ(DataFields(vencimento),
              (QStringList{u"DBEdit_Coluna=COLUNA_VENCIMENTO"_s, u"DBEdit_Descricao=DESCRICAO_VENCIMENTO"_s,
                           u"DBEdit_Linha=LINHA_VENCIMENTO"_s}));
    FreeAndNil(vencimento);
}

// A layout type with its fields: one default type a bank, field names that are modality columns,
// the next order, a copy to another bank and a delete that takes the fields along.
TEST_F(BankRegister, LayoutTypesKeepOneDefaultAndCarryTheirFields)
{
    // Gives bank 901 a default layout type beforehand, so that the dialog's attempt to store a
    // second default has something to conflict with.
    session->executeScript(R"(
INSERT INTO NIMBO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO) VALUES (9801, 901, 'PADRAO UM', 1);
)");
    vaiPara(901);
    Script.WhenModal(u"F_Banco_Detalhe"_s, [&](TForm&) {
        TF_Banco_Detalhe* d = F_Banco_Detalhe;
        d->PageControl1->SetActivePage(d->TabTipoCodBar);
        // Inside a handler an ASSERT leaves just that lambda. The dialog's remaining steps are
        // then skipped, but the code after the click still runs.
        ASSERT_EQ(d->Q_TipoCodBar->RecordCount(), 1);
        // a second default of the bank is refused; as a plain type it is stored
        Script.WhenModal(u"F_TipoCodBar"_s, [&](TForm&) {
            db::TQuery& t = *d->Q_TipoCodBar;
            // The dialog opens on a new row that already carries the bank's code and is marked as
            // not the default.
            EXPECT_EQ(t.State(), db::dsInsert);
            EXPECT_EQ(t.FieldByName(u"CODIGO_BANCO"_s).AsInteger(), 901);
            EXPECT_EQ(t.FieldByName(u"CODIGO_BARRA_PADRAO"_s).AsInteger(), 0);
            t.FieldByName(u"DESCRICAO"_s).SetAsString(u"OUTRO"_s);
            t.FieldByName(u"CODIGO_BARRA_PADRAO"_s).SetAsInteger(1);
            // The message is registered before the save that triggers it. Afterwards the row is
            // still in insert state, which shows that nothing was stored, and the same row can be
            // saved once the flag is back to 0.
            Script
                .Expect(
                    mtInformation,
                    u"Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco."_s)
                .Answer(mrOk);
            Click(F_TipoCodBar->B_Grava);
            EXPECT_EQ(t.State(), db::dsInsert);
            t.FieldByName(u"CODIGO_BARRA_PADRAO"_s).SetAsInteger(0);
            // its fields: a name that is no modality column is refused, the order goes on by one
            const struct
            {
                const char16_t* nome;
                // The order the dialog must propose, which is also used as the field's position.
                // It is 1 twice because the refused titulo was not stored, and goes on to 2 once
                // CODIGO_BANCO has been.
                int ordem;
                bool aceito;
            } campos[] = {{u"titulo", 1, false}, {u"CODIGO_BANCO", 1, true}, {u"MOEDA", 2, true}};
            for (const auto& c : campos) {
                SCOPED_TRACE(QString::fromUtf16(c.nome).toStdString());
                Script.WhenModal(u"F_Config_Boleto"_s, [&](TForm&) {
                    db::TQuery& f = *F_TipoCodBar->Q_Config_Boleto;
                    EXPECT_EQ(f.State(), db::dsInsert);
                    EXPECT_EQ(f.FieldByName(u"TIPO"_s).AsInteger(), 0);
                    EXPECT_EQ(f.FieldByName(u"ORDEM"_s).AsInteger(), c.ordem);
                    {
                        // The four values are set as user input, and the marking ends with this
                        // block, before any button is clicked.
                        db::TUserInput digitado;
                        f.FieldByName(u"NOME_CAMPO"_s).SetAsString(QString::fromUtf16(c.nome));
                        f.FieldByName(u"DESCRICAO"_s).SetAsString(u"CAMPO"_s);
                        f.FieldByName(u"POSICAO"_s).SetAsInteger(c.ordem);
                        f.FieldByName(u"TAMANHO"_s).SetAsInteger(1);
                    }
                    if (!c.aceito) {
                        // once as the focused name is left, once as the row is posted
                        for (int i = 0; i < 2; ++i)
                            Script.Expect(mtError, u"Nome de Campo Inválido!"_s).Answer(mrOk);
                        Click(F_Config_Boleto->B_Grava);
                        // After the refused save the row still holds its changes, so leaving asks
                        // whether to store them. The answer no throws the row away and leaves the
                        // field list as it was.
                        Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s)
                            .Answer(mrNo);
                    }
                    if (c.aceito) Click(F_Config_Boleto->B_Grava);
                    Click(F_Config_Boleto->B_Sair);
                });
                // Opens the field dialog whose handler was registered just above. This happens
                // once per entry while the layout type's own dialog stays open.
                Click(F_TipoCodBar->bt_Adiciona);
            }
            // Two of the three entries were accepted. The type itself is saved after its fields,
            // with the default flag now 0.
            EXPECT_EQ(F_TipoCodBar->Q_Config_Boleto->RecordCount(), 2);
            Click(F_TipoCodBar->B_Grava);
            Click(F_TipoCodBar->B_Sair);
        });
        d->AdicionaTpCodBar1->Click(); // the list's menu item clicks the button
        ASSERT_EQ(d->Q_TipoCodBar->RecordCount(), 2);
        // Puts the list on the new type. The copy and the delete both act on the current row, so
        // without this step they could take the original default type.
        ASSERT_TRUE(d->Q_TipoCodBar->Locate(u"DESCRICAO"_s, u"OUTRO"_s));
        // copied to a bank that does not exist nothing happens; to 902 the type and its fields go
        for (const QString& destino : {u"999"_s, u"902"_s}) {
            // The dialog is run once with each destination. The warning is scripted for 999 alone,
            // so the run for 902 must finish without any message.
            Script.WhenModal(u"F_Copia_Config_Boleto"_s, [&](TForm&) {
                F_Copia_Config_Boleto->edtBanco->SetText(destino);
                if (destino == u"999"_s)
                    Script
                        .Expect(mtWarning,
                                u"Banco Destino informado (999) não encontrado !\rInforme um Banco válido!"_s)
                        .Answer(mrOk);
                Click(F_Copia_Config_Boleto->B_OK);
            });
            Click(d->b_copiaTpCodBar);
        }
        // Copying must leave the list on the type that was copied, because the delete that follows
        // works on the current row.
        EXPECT_EQ(d->Q_TipoCodBar->FieldByName(u"DESCRICAO"_s).AsString(), u"OUTRO"_s);
        // the delete asks for the fields first
        Script
            .Expect(mtConfirmation,
                    u"Existem registros de campos para esse tipo de CodBar.\rDeseja excluir eles para poder "
                    "continuar?"_s)
            .Answer(mrYes);
        // Two confirmations are scripted in the order in which they appear: first the one about
        // the type's fields, then the usual one about the row itself.
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        Click(d->bt_ExcluirTpCodBar);
        // The default type inserted at the start is what remains. After the dialog closes, the
        // queries confirm that bank 901 keeps one type and no fields.
        EXPECT_EQ(d->Q_TipoCodBar->RecordCount(), 1);
        Click(d->B_Sair);
    });
    lista->B_Altera->Click();
    Script.Verify();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = 901"), u"1"_s);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = 901"), u"0"_s);
    // The bank code is checked on the type and on its fields, so the copied fields must carry 902
    // and not the source bank's code. The result reads as description, default flag and number of
    // fields: OUTRO, 0 and 2.
    EXPECT_EQ(
        texto(
            "SELECT T.DESCRICAO || '/' || NVL(T.CODIGO_BARRA_PADRAO, 0) || '/' || COUNT(*) FROM "
            "NIMBO_FIN.TIPO_CODBAR T, NIMBO_FIN.CONFIG_BOLETO C WHERE C.ID_TIPO_CODBAR = T.ID_TIPO_CODBAR "
            "AND T.CODIGO_BANCO = 902 AND C.CODIGO_BANCO = 902 GROUP BY T.DESCRICAO, T.CODIGO_BARRA_PADRAO"),
        u"OUTRO/0/2"_s);
}

// A statement history needs its text and histories of the right kind; a product is linked once.
TEST_F(BankRegister, StatementHistoriesAndProductsOfTheBank)
{
    // One history of each kind, 9001 for credit and 9002 for debit, lets the test use each in the
    // wrong place. Product 9101 is linked to the bank from the start.
    session->executeScript(R"(
INSERT INTO NIMBO_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, CODIGO_ESPECIE_MOVIMENTO) VALUES (9001, 'CREDITO TESTE', 'C');
INSERT INTO NIMBO_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, CODIGO_ESPECIE_MOVIMENTO) VALUES (9002, 'DEBITO TESTE', 'D');
INSERT INTO NIMBO_FIN.PRODUTO_FINANCEIRO (ID_PRODUTO_FINANCEIRO, DESCRICAO) VALUES (9101, 'APLICACAO TESTE');
INSERT INTO NIMBO_FIN.BANCO_PRODUTO_FINANCEIRO (ID_BANCO_PRODUTO_FINANCEIRO, ID_PRODUTO_FINANCEIRO, CODIGO_BANCO) VALUES (9201, 9101, 902);
)");
    vaiPara(902);
    Script.WhenModal(u"F_Banco_Detalhe"_s, [&](TForm&) {
        TF_Banco_Detalhe* d = F_Banco_Detalhe;
        EXPECT_EQ(d->Q_ProdutoFinanceiro->FieldByName(u"DESCRICAO"_s).AsString(), u"APLICACAO TESTE"_s);
        Script.WhenModal(u"F_Banco_Detalhe_Extrato_Bancario"_s, [&](TForm&) {
            TF_Banco_Detalhe_Extrato_Bancario* h = F_Banco_Detalhe_Extrato_Bancario;
            db::TQuery& q = *d->Q_HistConcBanco;
            EXPECT_EQ(q.FieldByName(u"CODIGO_BANCO"_s).AsInteger(), 902);
            EXPECT_EQ(q.FieldByName(u"ATUALIZA_EXTRATO"_s).AsInteger(), 1);
            const struct
            {
                const char* coluna;
                int codigo;
                // The message expected on leaving the box, or null when the code must be accepted.
                // Each column's refused codes come before its accepted one, so the row ends with
                // valid values and can be saved.
                const char16_t* erro;
            } casos[] = {
                {"CODIGO_HISTORICO_BANCARIO", 9002, u"Histórico Bancário não é do tipo 'Crédito'."},
                {"CODIGO_HISTORICO_BANCARIO", 9999, u"Histórico Bancário Inexistente."},
                {"CODIGO_HISTORICO_BANCARIO", 9001, nullptr},
                {"CODIGO_HISTORICO_BANCARIO_DEB", 9001, u"Histórico Bancário não é do tipo 'Débito'."},
                {"CODIGO_HISTORICO_BANCARIO_DEB", 9002, nullptr}};
            for (const auto& c : casos) {
                SCOPED_TRACE(c.codigo);
                // The column decides which exit handler runs: DBEdit2 belongs to the credit
                // history and DBEdit3 to the debit history.
                const bool credito = QLatin1StringView(c.coluna) == "CODIGO_HISTORICO_BANCARIO"_L1;
                q.FieldByName(QString::fromLatin1(c.coluna)).SetAsInteger(c.codigo);
                auto sai = [&] { credito ? h->DBEdit2Exit(h->DBEdit2) : h->DBEdit3Exit(h->DBEdit3); };
                if (c.erro) {
                    Script.Expect(mtInformation, QString::fromUtf16(c.erro)).Answer(mrOk);
                    // After the message is answered the handler raises EAbort, which stops the
                    // action in progress. The test has to catch it, because it calls the handler
                    // directly.
                    EXPECT_THROW(sai(), EAbort);
                } else {
                    sai();
                }
            }
            // Accepting the debit code also brought its description into the row.
            EXPECT_EQ(q.FieldByName(u"DESC_HIST_DEB"_s).AsString(), u"DEBITO TESTE"_s);
            // The first save is refused because the history's text is missing. The row stays open
            // in the dialog, so filling the text and saving again stores the same row.
            Script.Expect(mtInformation, u"Campo descrição precisa ser preenchido."_s).Answer(mrOk);
            Click(h->B_Grava);
            q.FieldByName(u"HISTORICO_CORRESPONDENTE"_s).SetAsString(u"TARIFA"_s);
            Click(h->B_Grava);
            Click(h->B_Sair);
        });
        Click(d->b_adiciona);
        // the product already linked is not offered again
        Script.WhenModal(u"F_PesquisaGlobal5"_s, [&](TForm&) {
            // An empty result also requires that the database has no other product still unlinked
            // to this bank, so adding a demo product would break this expectation.
            EXPECT_TRUE(F_PesquisaGlobal5->Query->IsEmpty());
            F_PesquisaGlobal5->Close();
        });
        Click(d->SpeedButton2);
        // This question is worded differently from the one used for the other deletions, with the
        // article and a blank before the question mark, and has to be scripted in exactly this
        // form.
        Script.Expect(mtConfirmation, u"Deseja excluir o registro ?"_s).Answer(mrYes);
        Click(d->SpeedButton4);
        Click(d->B_Sair);
    });
    lista->B_Altera->Click();
    Script.Verify();
    EXPECT_EQ(texto("SELECT HISTORICO_CORRESPONDENTE || '/' || CODIGO_HISTORICO_BANCARIO || '/' || "
                    "CODIGO_HISTORICO_BANCARIO_DEB FROM NIMBO_FIN.HISTORICO_CONCILIACAO_EXTRATO WHERE "
                    "CODIGO_BANCO = 902"),
              u"TARIFA/9001/9002"_s);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.BANCO_PRODUTO_FINANCEIRO WHERE CODIGO_BANCO = 902"),
              u"0"_s);
}

// A statement history of the bank changed in its dialog, whose history searches offer the credit
// and the debit histories, then deleted; a product the bank lacks added from its search.
TEST_F(BankRegister, AStatementHistoryIsChangedThenDeletedAndAProductAdded)
{
    session->executeScript(R"(
INSERT INTO NIMBO_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, CODIGO_ESPECIE_MOVIMENTO) VALUES (9001, 'CREDITO TESTE', 'C');
INSERT INTO NIMBO_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, CODIGO_ESPECIE_MOVIMENTO) VALUES (9002, 'DEBITO TESTE', 'D');
INSERT INTO NIMBO_FIN.HISTORICO_CONCILIACAO_EXTRATO (ID_HISTOR_CONCILIACAO_EXTRATO, CODIGO_BANCO, HISTORICO_CORRESPONDENTE, CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB, ATUALIZA_EXTRATO, FORMA_BUSCA_HIST_BANCARIO) VALUES (9301, 902, 'TARIFA', 9001, 9002, 1, 0);
INSERT INTO NIMBO_FIN.PRODUTO_FINANCEIRO (ID_PRODUTO_FINANCEIRO, DESCRICAO) VALUES (9101, 'APLICACAO TESTE');
)");
    vaiPara(902);
    // Collects the number of rows each search offers, credit first and then debit. It is declared
    // outside the handlers because it is compared after the dialogs have closed.
    std::vector<int> historicos;
    Script.WhenModal(u"F_Banco_Detalhe"_s, [&](TForm&) {
        TF_Banco_Detalhe* d = F_Banco_Detalhe;
        Script.WhenModal(u"F_Banco_Detalhe_Extrato_Bancario"_s, [&](TForm&) {
            TF_Banco_Detalhe_Extrato_Bancario* h = F_Banco_Detalhe_Extrato_Bancario;
            // The two searches open the same kind of form, so what tells them apart is the button
            // clicked. The order of the buttons fixes the order of the collected counts.
            for (TSpeedButton* b : {h->b_banco, h->b_bancoDeb}) {
                Script.WhenModal(u"F_PesquisaGlobal"_s, [&](TForm& p) {
                    historicos.push_back(F_PesquisaGlobal->Query->RecordCount());
                    p.Close();
                });
                Click(b);
                // Confirms that this search was really opened before the handler for the next one
                // is registered under the same form name.
                Script.Verify();
            }
            d->Q_HistConcBanco->FieldByName(u"HISTORICO_CORRESPONDENTE"_s).SetAsString(u"TARIFA DOC"_s);
            Click(h->B_Grava);
            Click(h->B_Sair);
        });
        Click(d->b_modifica);
        Script.WhenModal(u"F_PesquisaGlobal5"_s, [&](TForm&) {
            // The product was inserted without a link to this bank, so the search has to offer it.
            // The column is found by the heading shown to the user, Código.
            ASSERT_TRUE(F_PesquisaGlobal5->Query->Locate(u"Código"_s, QVariant(9101), 0));
            Click(F_PesquisaGlobal5->B_OK);
        });
        Click(d->SpeedButton2);
        Click(d->B_Sair);
    });
    lista->B_Altera->Click();
    Script.Verify();
    // The expected counts are taken from the database by the movement kind's TIPO, so they include
    // histories that were there before the two added here. Equal counts show that each search is
    // restricted to its own kind.
    EXPECT_EQ(
        historicos,
        (std::vector<int>{int(session
                                  ->scalar("SELECT COUNT(*) FROM NIMBO_FIN.HISTORICO_BANCARIO H, "
                                           "NIMBO_FIN.ESPECIE_MOVIMENTO E WHERE E.CODIGO_ESPECIE_MOVIMENTO "
                                           "= H.CODIGO_ESPECIE_MOVIMENTO AND E.TIPO = 'C'")
                                  .toDouble()),
                          int(session
                                  ->scalar("SELECT COUNT(*) FROM NIMBO_FIN.HISTORICO_BANCARIO H, "
                                           "NIMBO_FIN.ESPECIE_MOVIMENTO E WHERE E.CODIGO_ESPECIE_MOVIMENTO "
                                           "= H.CODIGO_ESPECIE_MOVIMENTO AND E.TIPO = 'D'")
                                  .toDouble())}));
    EXPECT_EQ(texto("SELECT HISTORICO_CORRESPONDENTE FROM NIMBO_FIN.HISTORICO_CONCILIACAO_EXTRATO WHERE "
                    "ID_HISTOR_CONCILIACAO_EXTRATO = 9301"),
              u"TARIFA DOC"_s);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.BANCO_PRODUTO_FINANCEIRO WHERE CODIGO_BANCO = 902"),
              u"1"_s);

    // The detail dialog is opened a second time for the deletion, after the first round has been
    // saved and checked in the database. The list is positioned anew before that.
    vaiPara(902);
    Script.WhenModal(u"F_Banco_Detalhe"_s, [&](TForm&) {
        TF_Banco_Detalhe* d = F_Banco_Detalhe;
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        Click(d->b_exclui);
        Click(d->B_Sair);
    });
    lista->B_Altera->Click();
    Script.Verify();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.HISTORICO_CONCILIACAO_EXTRATO WHERE CODIGO_BANCO = 902"),
              u"0"_s);
}

// A layout type's field changed, after the field name search of its dialog, and another deleted; the
// copy dialog's bank search offers every bank.
TEST_F(BankRegister, ALayoutTypesFieldsAreChangedAndDeletedAndItsCopySearchesTheBanks)
{
    // Two stored fields with different fates: 98011 is changed and 98012 is deleted. Both belong
    // to type 9801 of bank 901.
    session->executeScript(R"(
INSERT INTO NIMBO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO) VALUES (9801, 901, 'PADRAO UM', 1);
INSERT INTO NIMBO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, ORDEM, DESCRICAO, NOME_CAMPO, POSICAO, TAMANHO, TIPO) VALUES (98011, 9801, 901, 1, 'BANCO', 'CODIGO_BANCO', 1, 3, 0);
INSERT INTO NIMBO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, ORDEM, DESCRICAO, NOME_CAMPO, POSICAO, TAMANHO, TIPO) VALUES (98012, 9801, 901, 2, 'MOEDA', 'MOEDA', 4, 1, 0);
)");
    vaiPara(901);
    // The value -1 marks a search that did not run. It fails the comparisons at the end, whereas 0
    // could be mistaken for a search without rows.
    int colunas = -1, bancos = -1;
    Script.WhenModal(u"F_Banco_Detalhe"_s, [&](TForm&) {
        TF_Banco_Detalhe* d = F_Banco_Detalhe;
        d->PageControl1->SetActivePage(d->TabTipoCodBar);
        ASSERT_EQ(d->Q_TipoCodBar->RecordCount(), 1);
        Script.WhenModal(u"F_TipoCodBar"_s, [&](TForm&) {
            db::TQuery& f = *F_TipoCodBar->Q_Config_Boleto;
            ASSERT_EQ(f.RecordCount(), 2);
            // The change and delete buttons act on the current row, so each is preceded by a
            // search for the intended field by its key.
            ASSERT_TRUE(f.Locate(u"SEQUENCIAL_CONFIG_BOLETO"_s, QVariant(98011), 0));
            Script.WhenModal(u"F_Config_Boleto"_s, [&](TForm&) {
                // Three handlers deep at this point: the search opens over the field dialog, which
                // is open over the type dialog. It is closed without a choice, so the field's name
                // stays CODIGO_BANCO.
                Script.WhenModal(u"F_PesquisaGlobal"_s, [&](TForm& p) {
                    colunas = F_PesquisaGlobal->Query->RecordCount();
                    p.Close();
                });
                Click(F_Config_Boleto->B_Campo);
                Script.Verify();
                // Writes through the type dialog's query, which is the one the field dialog edits,
                // so the save button there stores this change.
                f.FieldByName(u"DESCRICAO"_s).SetAsString(u"BANCO EMISSOR"_s);
                Click(F_Config_Boleto->B_Grava);
                Click(F_Config_Boleto->B_Sair);
            });
            Click(F_TipoCodBar->bt_Modifica);
            ASSERT_TRUE(f.Locate(u"SEQUENCIAL_CONFIG_BOLETO"_s, QVariant(98012), 0));
            Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
            Click(F_TipoCodBar->bt_Excluir);
            Click(F_TipoCodBar->B_Grava);
            Click(F_TipoCodBar->B_Sair);
        });
        Click(d->bt_ModificaTpCodBar);
        Script.WhenModal(u"F_Copia_Config_Boleto"_s, [&](TForm& c) {
            Script.WhenModal(u"F_PesquisaGlobal"_s, [&](TForm& p) {
                bancos = F_PesquisaGlobal->Query->RecordCount();
                p.Close();
            });
            Click(F_Copia_Config_Boleto->b_banco);
            Script.Verify();
            // The copy dialog is closed without confirming, so nothing is copied. This part is
            // about the rows its bank search offers.
            c.Close();
        });
        Click(d->b_copiaTpCodBar);
        Click(d->B_Sair);
    });
    lista->B_Altera->Click();
    Script.Verify();
    EXPECT_GT(colunas, 0);
    // The total is read from the database and not written as a number, so it covers the demo's
    // banks as well as the three added by the fixture.
    EXPECT_EQ(bancos, texto("SELECT COUNT(*) FROM NIMBO_FIN.BANCO").toInt());
    EXPECT_EQ(texto("SELECT DESCRICAO FROM NIMBO_FIN.CONFIG_BOLETO WHERE SEQUENCIAL_CONFIG_BOLETO = 98011"),
              u"BANCO EMISSOR"_s);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.CONFIG_BOLETO WHERE SEQUENCIAL_CONFIG_BOLETO = 98012"),
              u"0"_s);
}

} // namespace
