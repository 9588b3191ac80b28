// The rules of a payable in its detail: each save rule's refusal leaving the payable unsaved and in
// edit; a cost line posted only to a commitment (or ledger account) and cost object of the user that
// belong together, of an expense group, with the term the commitment asks unless the due date was
// released, in both charts of accounts; a refused line kept in its dialog with nothing written; and a
// split table splitting what the payable's lines leave, under the user's right to add lines.

#include "platform/db/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "src/forms/base/U_Erro.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/vcl/VclTesting.h"

#include <algorithm>
#include <functional>
#include <vector>

using namespace vcl;
using vcl::testing::Click;
using namespace Qt::Literals::StringLiterals;

namespace {

// The tests share one payable, chave. They prepare its rows by SQL, work on the screen through
// naDetalhe and read the result back by SQL. Rows that the screen must show have to be written
// before naDetalhe opens it. What a test types on the screen lives in the query buffers of lista
// and detalhe until a save, so a check on a field and a check by numero answer different
// questions.
class PayableRules : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in the base returns from the base's method alone. Without the
        // test that follows, this method would go on to create forms with no database behind them.
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        lista = Create<TF_Titulo_Pagar>(Application);
        detalhe = F_Titulo_Pagar_Detalhe;
        // an open payable of company 1 typed by hand, without a split, worth 300,00
        chave = session
                    ->scalar(R"(SELECT MIN(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR T
 WHERE DATA_BAIXA IS NULL AND SITUACAO_APROVACAO = 'N' AND ORIGEM = 'D' AND CODIGO_EMPRESA = 1
   AND CODIGO_EMPRESA_LOCAL = 1 AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL AND DATA_VENCIMENTO > SYSDATE
   AND NOT EXISTS (SELECT 1 FROM NIMBO_FIN.CUSTO_TITULO_PAGAR C
                    WHERE C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR))")
                    .toDouble();
        // MIN over no rows gives one NULL row instead of a key. The check ends the test here when
        // the data holds no payable that fits, before later statements run against a key that
        // matches nothing.
        ASSERT_GT(chave, 0);
        // Later amounts rest on this 300: it is what the cost dialog must propose for a payable
        // without lines, and what the table of the cost tab test counts as the stored value.
        executa("UPDATE NIMBO_FIN.TITULO_PAGAR SET VALOR = 300 WHERE SEQUENCIAL_TITULO_PAGAR = :S");
    }
    void TearDown() override
    {
        db::SetClock({});
        // TearDown also runs after a SetUp that returned early, and lista is then still null. The
        // forms go before the base takes down what they were built on.
        if (lista) lista->Free();
        PluginScreenTest::TearDown();
    }
    // Binds :S to the payable's key, so the statement has to name :S. Statements about other
    // tables that do not need the key go straight to session->execute.
    void executa(const std::string& sql)
    {
        dbserver::Binds b{{"S", dbserver::Value(chave)}};
        session->execute(sql, b);
    }
    // Gives the first value of the result as a number, which suits counts, sums and numeric keys.
    // Text such as the title's number has to be read through scalar(...).text() instead.
    double numero(const std::string& sql)
    {
        dbserver::Binds b{{"S", dbserver::Value(chave)}};
        return session->scalar(sql, b).toDouble();
    }
    // The payable in its detail, as the list's alter button opens it, driven by `f`.
    void naDetalhe(const std::function<void(TForm&)>& f)
    {
        lista->Q_Empresa->Open();
        db::TQuery& q = *lista->Q_TituloPagar;
        // The query is closed before its parameters change and then opened again, so that the list
        // stands on the test's payable when the alter button is clicked.
        q.Close();
        q.ParamByName(u"CHAVE"_s).SetAsFloat(chave);
        q.ParamByName(u"EMPRESA"_s).SetAsFloat(0);
        q.ParamByName(u"USUARIO"_s).SetAsString(u"NIMBO"_s);
        for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
        q.Open();
        // The handler has to be registered before the click below: the click shows the detail
        // modally and returns after it closes, so f runs inside that click, with the detail open.
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm& form) {
            f(form);
            // A result other than mrNone means that f saved and the detail is already closing.
            // Otherwise the cached cost lines and then the payable's own edit are dropped, so the
            // detail closes with nothing pending and what f left unsaved is not stored.
            if (detalhe->ModalResult() != mrNone) return;
            detalhe->Q_Custo_Titulo_Pagar->CancelUpdates();
            lista->Q_TituloPagar->Cancel();
            form.Close();
        });
        lista->B_Altera->Click();
        Script.Verify();
    }
    // Reads or writes the current line of the detail's cost query. The cost dialog works on that
    // same query, so inside the dialog's handler this reaches the line being typed there.
    db::TField& linha(const char* nome)
    {
        return detalhe->Q_Custo_Titulo_Pagar->FieldByName(QString::fromLatin1(nome));
    }
    // A new cost line with that commitment and cost object (0: none), posted to the cached lines.
    void posta(double empenho, double objeto)
    {
        // A refused line leaves by EAbort from Post with the query still in insert, and the caller
        // must then Cancel it. An accepted line returns the query to browse and stays in the
        // cache, not in the table.
        db::TQuery& linhas = *detalhe->Q_Custo_Titulo_Pagar;
        linhas.Append();
        linha("CODIGO_EMPENHO").SetAsFloat(empenho);
        // With 0 the field is left unset instead of being given the number 0, so the rules meet a
        // line without a cost object and may fill it in themselves.
        if (objeto != 0) linha("CODIGO_OBJETO_CUSTO").SetAsFloat(objeto);
        linha("VALOR").SetAsFloat(10);
        linhas.Post();
    }
    // Both charts of accounts as the detail and the cost dialog read them at their showings.
    void plano(int unificado)
    {
        // Each form holds its own copy of the setting, so both are changed together. The calls are
        // made from inside naDetalhe, after the detail's showing has done its own reading.
        detalhe->plano_contas_unificado = unificado;
        F_Titulo_Pagar_Detalhe_Custo->plano_contas_unificado = unificado;
    }

    TF_Titulo_Pagar* lista = nullptr;
    TF_Titulo_Pagar_Detalhe* detalhe = nullptr;
    double chave = 0;
};

// The payable as stored, column by column.
std::string comoGravado(dbserver::Session& s, double chave)
{
    // Joins ten columns into one text, so a single comparison shows whether anything in them was
    // written. SITUACAO_APROVACAO is not among them, which lets the "favorecido" case change it by
    // SQL without upsetting the comparison. The loop's 10 must follow the number of columns
    // selected.
    dbserver::Binds b{{"S", dbserver::Value(chave)}};
    std::string out;
    for (auto c = s.query(
             R"(SELECT CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO,
       NUMERO_TITULO, TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY'), VALOR, DESCONTO, CODIGO_FAVORECIDO, OBSERVACAO
  FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S)",
             b);
         c->next();)
        for (int i = 0; i < 10; ++i)
            out += dbserver::toText(c->value(i), s.nls()) + "|";
    return out;
}

// One detail stays open through all the cases. Each case breaks one rule, tries to save, checks
// that nothing was stored and repairs the breach, so that the next refusal can come from its own
// rule alone. The last save, with nothing broken, must succeed.
TEST_F(PayableRules, EachSaveRuleRefusesLeavingThePayableUnsavedAndInEdit)
{
    // a line, so that the longest term applies; the supplier and the species as the payable has them
    executa(
        "INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
        "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) VALUES (NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :S, "
        "31101, 10, 300)");
    // The key is turned into a whole number before it becomes text, because std::to_string of a
    // double would add decimals such as "12.000000" to the SQL built from it below.
    const std::string fornecedor = std::to_string(qint64(
        numero("SELECT CODIGO_FORNECEDOR FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S")));
    const std::string especie = std::to_string(qint64(numero(
        "SELECT SEQUENCIAL_ESPECIE_TITULO FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S")));
    // Taken after the cost line is inserted and before the screen opens, this is the state that
    // every refused save must leave as it was.
    const std::string antes = comoGravado(*session, chave);
    naDetalhe([&](TForm&) {
        // The payable's fields belong to the list's query; the detail edits that same record, so a
        // value set here is what B_Grava tries to save.
        auto campo = [&](const char* n) -> db::TField& {
            return lista->Q_TituloPagar->FieldByName(QString::fromLatin1(n));
        };
        // Due dates are counted from the issue date, not from today. For the "prazo" case 366 days
        // is one past the limit of 365, and its repair goes back to 30.
        const QDateTime emissao = campo("DATA_EMISSAO").AsDateTime();
        // regra merely labels a failure. muda breaks the rule, desfaz repairs it, and tipo and
        // recusa are the kind and text of the message the save must show.
        struct Caso
        {
            const char* regra;
            std::function<void()> muda, desfaz;
            TMsgDlgType tipo;
            QString recusa;
        } casos[] = {
            {"fornecedor", [&] { campo("RAZAO_SOCIAL_FORNECEDOR").Clear(); },
             [&] { campo("RAZAO_SOCIAL_FORNECEDOR").SetAsString(u"FORNECEDOR"_s); }, mtError,
             u"Fornecedor inexistente ou inativo!"_s},
            {"prazo", [&] { campo("DATA_VENCIMENTO").SetAsDateTime(emissao.addDays(366)); },
             [&] { campo("DATA_VENCIMENTO").SetAsDateTime(emissao.addDays(30)); }, mtInformation,
             u"Data vencimento maior que 365 dias!"_s},
            {"inativo",
             [&] {
                 // This breach lies in the supplier's own row, not in the payable's fields, so the
                 // save has to look the supplier up again to notice it.
                 session->execute(
                     "UPDATE NIMBO_MAT.FORNECEDOR SET SITUACAO = 'I' WHERE CODIGO_FORNECEDOR = " +
                     fornecedor);
             },
             [&] {
                 session->execute(
                     "UPDATE NIMBO_MAT.FORNECEDOR SET SITUACAO = 'A' WHERE CODIGO_FORNECEDOR = " +
                     fornecedor);
             },
             mtError, u"ATENÇÃO: Este fornecedor está inativo !"_s},
            {"empresa", [&] { campo("CODIGO_EMPRESA").SetAsInteger(99); },
             [&] { campo("CODIGO_EMPRESA").SetAsInteger(1); }, mtError,
             u"Empresa não permitida para este usuário! "_s},
            {"local", [&] { campo("CODIGO_EMPRESA_LOCAL").SetAsInteger(99); },
             [&] { campo("CODIGO_EMPRESA_LOCAL").SetAsInteger(1); }, mtError,
             u"Local de Cobrança não permitido para este usuário! "_s},
            {"desconto",
             [&] {
                 // A discount needs its limit date. The repair takes the discount back to 0 and
                 // leaves the date empty, which is accepted because without a discount no date is
                 // asked.
                 campo("DESCONTO").SetAsFloat(5);
                 campo("DATA_DESCONTO").Clear();
             },
             [&] { campo("DESCONTO").SetAsFloat(0); }, mtError,
             u"Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por "
             u"favor, verifique!"_s},
            {"espécie",
             [&] {
                 // The user's right to the species is handed to another user name instead of being
                 // deleted, so that the repair can find the same row and hand it back.
                 session->execute("UPDATE NIMBO_FIN.ESPECIE_TITULO_USUARIO SET USUARIO = 'OUTRO' WHERE "
                                  "USUARIO = 'NIMBO' AND ID_ESPECIE_TITULO = " +
                                  especie);
             },
             [&] {
                 session->execute("UPDATE NIMBO_FIN.ESPECIE_TITULO_USUARIO SET USUARIO = 'NIMBO' WHERE "
                                  "USUARIO = 'OUTRO' AND ID_ESPECIE_TITULO = " +
                                  especie);
             },
             mtError, u"Espécie de título não permitida para o usuário! Por favor, verifique!"_s},
            {"favorecido",
             [&] {
                 // The approval is changed in the table, not in the field of the open query. The
                 // payee must then differ from the one fetched, so the supplier's code is put
                 // there.
                 executa("UPDATE NIMBO_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = 'A' WHERE "
                         "SEQUENCIAL_TITULO_PAGAR = :S");
                 campo("CODIGO_FAVORECIDO").SetAsFloat(campo("CODIGO_FORNECEDOR").AsFloat());
             },
             [&] {
                 executa("UPDATE NIMBO_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = 'N' WHERE "
                         "SEQUENCIAL_TITULO_PAGAR = :S");
                 // OldValue is the value as fetched, an empty one included, so the payee no longer
                 // counts as changed when the last save is made.
                 campo("CODIGO_FAVORECIDO").SetValue(campo("CODIGO_FAVORECIDO").OldValue());
             },
             mtError,
             u"Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário desfaça o "
             u"processo de aprovação!"_s},
        };
        // Starts from a due date within the limit, so that the first case is refused for its
        // supplier and not for its term.
        campo("DATA_VENCIMENTO").SetAsDateTime(emissao.addDays(30));
        // This text is a marker. comoGravado includes the observation, so a save that got through
        // too early would show at once, and the count at the end looks for it in the table.
        campo("OBSERVACAO").SetAsString(u"GRAVADO SÓ QUANDO TUDO CONFERE"_s);
        for (const Caso& c : casos) {
            c.muda();
            // The message has to be announced before the click, because it appears, and is
            // answered, while the click is still running.
            Script.Expect(c.tipo, c.recusa);
            Click(detalhe->B_Grava);
            Script.Verify();
            EXPECT_EQ(detalhe->ModalResult(), mrNone) << c.regra;
            EXPECT_EQ(lista->Q_TituloPagar->State(), db::dsEdit) << c.regra;
            // A refusal must not leave a transaction open, or its locks and half-made changes
            // would carry over into the next case.
            EXPECT_FALSE(database().InTransaction()) << c.regra;
            EXPECT_EQ(comoGravado(*session, chave), antes) << c.regra;
            c.desfaz();
        }
        // all put right, the payable is saved and the dialog closes
        Click(detalhe->B_Grava);
        // With a result set, naDetalhe skips its cancelling, so the count after it sees what this
        // save wrote.
        EXPECT_NE(detalhe->ModalResult(), mrNone);
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S AND "
                     "OBSERVACAO = 'GRAVADO SÓ QUANDO TUDO CONFERE'"),
              1);
}

// These four refusals are kept here because more than one case expects them. The first is also
// what the cost dialog's test must meet.
const QString kOutraConta = u"Conta Contábil não cadastrada ou não permitida para o objeto de custo!"_s;
const QString kOutroObjeto = u"Empenho não cadastrado ou não permitido para o objeto de custo!"_s;
const QString kGrupo =
    u"O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !"_s;
const QString kContaInvalida = u"Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário "
                               u"configurá-la no cadastro de Plano de Contas! "_s;

// Posts sixteen lines, one after another, in the same open detail, varying the chart, the
// calculation setting, the commitment and the cost object. The lines are merely cached, so the
// closing count in the table must be 0.
TEST_F(PayableRules, ALineGoesOnlyToTheUsersCommitmentAndCostObjectInBothCharts)
{
    // the demo's user NIMBO answers for cost objects 10 and 11; ledger account 31101 takes object 10
    // alone, 31103 objects 10 and 11, 31104 none and no cost centre, 311 has sub-accounts
    session->executeScript(R"(
INSERT INTO NIMBO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, TIPO_EMPENHO_FINANCEIRO) VALUES (311, 'DESPESAS OPERACIONAIS', 1, 1, 1);
INSERT INTO NIMBO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, TIPO_EMPENHO_FINANCEIRO) VALUES (31105, 'FRETES DE TERCEIROS', 1, 1, 1);
INSERT INTO NIMBO_GER.EMPENHO_CONTA (CODIGO_EMPRESA, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO) VALUES (1, 41101, 10);
INSERT INTO NIMBO_GER.EMPENHO_CONTA (CODIGO_EMPRESA, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO) VALUES (1, 31101, 13);
)");
    naDetalhe([&](TForm&) {
        // An empty recusa marks a line that must be accepted; tipo then goes unused. Refused rows
        // may leave out objetoDepois, which becomes 0 and is not looked at.
        struct Caso
        {
            int unificado;
            const char* calculo; // CALCULO_FATURAMENTO
            double empenho, objeto;
            TMsgDlgType tipo;
            QString recusa;      // empty: the line is posted
            double objetoDepois; // of a posted line; 0 for none
        } casos[] = {
            // unified chart: the commitment is a ledger account
            {1, "METODO_A", 31101, 10, mtWarning, QString(), 10},
            {1, "METODO_A", 31101, 0, mtWarning, QString(), 10}, // the account's only object
            {1, "METODO_A", 31104, 10, mtWarning, QString(), 0}, // an account without cost centre
            {1, "METODO_A", 31103, 12, mtWarning,
             u"Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, "
             u"verifique no Plano de Contas Unificado, aba Objeto Custo!"_s},
            {1, "METODO_A", 31103, 0, mtWarning, kOutraConta},
            {1, "METODO_C", 31103, 12, mtWarning, kOutraConta}, // the user's rights are not asked
            {1, "METODO_A", 41101, 0, mtError, kGrupo},         // a revenue
            {1, "METODO_A", 311, 0, mtError, kContaInvalida},   // an account with sub-accounts
            {1, "METODO_A", 31105, 0, mtError, kContaInvalida}, // no account of the company
            // separate chart: the company's commitments of the user's cost objects
            {0, "METODO_A", 31101, 10, mtWarning, QString(), 10},
            {0, "METODO_A", 31101, 0, mtWarning, kOutroObjeto},
            {0, "METODO_A", 31101, 13, mtWarning,
             u"Objeto Custo Inexistente ou não permitido para o usuário!"_s},
            {0, "METODO_C", 31101, 13, mtWarning,
             u"Objeto Custo não cadastrado ou não permitido para o usuário!"_s},
            {0, "METODO_A", 12201, 10, mtWarning, u"Empenho Inexistente ou não permitido para o usuário!"_s},
            {0, "METODO_C", 12201, 10, mtWarning, kOutroObjeto},
            {0, "METODO_C", 41101, 10, mtError, kGrupo},
        };
        for (const Caso& c : casos) {
            const std::string caso = std::to_string(c.unificado) + " " + c.calculo + " " +
                                     std::to_string(qint64(c.empenho)) + "/" +
                                     std::to_string(qint64(c.objeto));
            plano(c.unificado);
            // The setting is changed while the detail is open, and the cases need it to count at
            // once: in the unified chart 31103 with object 12 gets one message under METODO_A and
            // another under METODO_C.
            session->execute(std::string("UPDATE NIMBO.CONFIG_NIMBO SET CALCULO_FATURAMENTO = '") +
                             c.calculo + "'");
            if (c.recusa.isEmpty()) {
                EXPECT_NO_THROW(posta(c.empenho, c.objeto)) << caso;
                EXPECT_EQ(detalhe->Q_Custo_Titulo_Pagar->State(), db::dsBrowse) << caso;
                // The object is read back from the posted line because the rules may change it:
                // 31101 posted without an object comes back with 10, and 31104 posted with 10
                // comes back empty, which AsFloat reads as 0.
                EXPECT_EQ(linha("CODIGO_OBJETO_CUSTO").AsFloat(), c.objetoDepois) << caso;
            } else {
                Script.Expect(c.tipo, c.recusa);
                EXPECT_THROW(posta(c.empenho, c.objeto), EAbort) << caso;
                EXPECT_EQ(detalhe->Q_Custo_Titulo_Pagar->State(), db::dsInsert) << caso;
                // The refused line is still in insert. Without the Cancel, the next Append would
                // first try to post it again, as a VCL dataset does, and the next case would meet
                // this one's refusal.
                detalhe->Q_Custo_Titulo_Pagar->Cancel();
            }
            Script.Verify();
        }
        // The last case leaves METODO_C in the table, so the setting is put back before the detail
        // closes.
        session->execute("UPDATE NIMBO.CONFIG_NIMBO SET CALCULO_FATURAMENTO = 'METODO_A'");
    });
    // The accepted lines were posted to the cache alone and naDetalhe cancelled them, so none may
    // have reached the table.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S"),
              0);
}

// Shows which term counts and where its limit lies. A commitment's own term comes first, even when
// it is 0, and the collection place's 15 days apply when it has none. The limit itself is
// accepted: for 31101, 20 days are refused and 30 pass.
TEST_F(PayableRules, ACommitmentsTermHoldsUnlessTheDueDateWasReleased)
{
    // the collection place asks 15 days; commitment 31101 asks 30, and 31102 none of its own
    session->executeScript(R"(
UPDATE NIMBO_FIN.PARAMETROS SET ID_PARAMETRO = 7, DIAS_MINIMO_VENCIMENTO = 15 WHERE CODIGO_EMPRESA = 1;
INSERT INTO NIMBO_FIN.PARAMETROS_EMPENHO (ID_PARAMETRO, CODIGO_EMPENHO, DIAS_MINIMO_VENCIMENTO) VALUES (7, 31101, 30);
INSERT INTO NIMBO_FIN.PARAMETROS_EMPENHO (ID_PARAMETRO, CODIGO_EMPENHO, DIAS_MINIMO_VENCIMENTO) VALUES (7, 31103, 0);
)");
    naDetalhe([&](TForm&) {
        db::TQuery& t = *lista->Q_TituloPagar;
        t.Edit();
        const QDateTime emissao = t.FieldByName(u"DATA_EMISSAO"_s).AsDateTime();
        struct Caso
        {
            double empenho, objeto;
            int dias; // from issue to due date
            QString recusa;
        } casos[] = {
            {31101, 10, 20, u"O prazo de vencimento deve ser maior que 30 dias!"_s},
            {31101, 10, 30, QString()},
            {31102, 10, 10, u"O prazo de vencimento deve ser maior que 15 dias!"_s},
            {31102, 10, 15, QString()},
            {31103, 11, 1, QString()}, // a commitment's own 0 asks nothing
        };
        for (const Caso& c : casos) {
            // The due date changes in the open record alone and is not saved, yet the next line
            // must be judged by it. The term is therefore measured on the date as typed.
            t.FieldByName(u"DATA_VENCIMENTO"_s).SetAsDateTime(emissao.addDays(c.dias));
            if (c.recusa.isEmpty()) {
                EXPECT_NO_THROW(posta(c.empenho, c.objeto)) << c.empenho << " " << c.dias;
            } else {
                Script.Expect(mtInformation, c.recusa);
                EXPECT_THROW(posta(c.empenho, c.objeto), EAbort) << c.empenho << " " << c.dias;
                detalhe->Q_Custo_Titulo_Pagar->Cancel();
            }
            Script.Verify();
        }
        // released for this user and due date, the short term stands
        t.FieldByName(u"DATA_VENCIMENTO"_s).SetAsDateTime(emissao.addDays(20));
        // The release is stored for 'nimbo ', in small letters and with a blank at the end, and
        // must still match the user NIMBO. Its date, issue plus 20 days without the time, is the
        // due date just typed.
        executa(R"(INSERT INTO NIMBO_FIN.LIBERACAO_VENCIMENTO_PAGAR (ID_LIBERACAO_VENCIMENTO,
  CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, USUARIO_LIBERADO, DATA_VENCIMENTO)
  SELECT 1, CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, 'nimbo ', TRUNC(DATA_EMISSAO) + 20
    FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S)");
        // This is the first case again, 31101 at 20 days, refused above and now accepted because
        // of the release alone.
        EXPECT_NO_THROW(posta(31101, 10));
        // the collection place's term is not asked at the close of this test
        session->execute("UPDATE NIMBO_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 0");
    });
}

// Goes through the dialog's own save button, where the tests above post straight to the query. The
// same dialog is refused once, corrected and saved, so the line typed must survive the refusal.
TEST_F(PayableRules, ARefusedLineStaysInItsDialogAndNothingIsWritten)
{
    naDetalhe([&](TForm&) {
        plano(1);
        int vezes = 0;
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Custo"_s, [&](TForm& dialogo) {
            // Counts the showings. The count checked after the click proves that these checks ran
            // at all and that the dialog was not closed and opened again between the two saves.
            ++vezes;
            EXPECT_EQ(linha("VALOR").AsFloat(), 300.0); // the whole value proposed
            // Account 31103 takes objects 10 and 11, so no single object can be filled in for it,
            // and a line without one is refused.
            linha("CODIGO_EMPENHO").SetAsFloat(31103);
            // Lets the messages queued by the change of commitment be handled before the button is
            // clicked.
            Application->ProcessMessages();
            Script.Expect(mtWarning, kOutraConta);
            Click(F_Titulo_Pagar_Detalhe_Custo->B_Grava);
            Script.Verify();
            EXPECT_TRUE(dialogo.isVisible());
            EXPECT_EQ(F_Titulo_Pagar_Detalhe_Custo->ModalResult(), mrNone);
            EXPECT_EQ(detalhe->Q_Custo_Titulo_Pagar->State(), db::dsInsert);
            EXPECT_EQ(
                numero(
                    "SELECT COUNT(*) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S"),
                0);
            // given one of the account's objects, the line is written
            linha("CODIGO_OBJETO_CUSTO").SetAsFloat(11);
            Click(F_Titulo_Pagar_Detalhe_Custo->B_Grava);
            EXPECT_NE(F_Titulo_Pagar_Detalhe_Custo->ModalResult(), mrNone);
        });
        detalhe->b_adiciona->Click();
        Script.Verify();
        EXPECT_EQ(vezes, 1);
    });
    // naDetalhe cancels the payable's edit on leaving, so a sum of 300 here shows that the
    // dialog's save wrote the line to the table by itself.
    EXPECT_EQ(numero("SELECT SUM(VALOR) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S "
                     "AND CODIGO_EMPENHO = 31103 AND CODIGO_OBJETO_CUSTO = 11"),
              300.0);
}

// Clicks the split button three times: without the right, with 60 left to split and with nothing
// left. The amounts follow from a payable of 100 with a line of 40 already on it.
TEST_F(PayableRules, ASplitTableSplitsWhatTheLinesLeaveUnderTheRightToAdd)
{
    executa("UPDATE NIMBO_FIN.TITULO_PAGAR SET VALOR = 100 WHERE SEQUENCIAL_TITULO_PAGAR = :S");
    executa("INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
            "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR, OBSERVACAO) VALUES "
            "(NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :S, 31104, NULL, 40, 'PEDÁGIO DA IDA')");
    const std::string linhas =
        "SELECT COUNT(*) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S";
    naDetalhe([&](TForm&) {
        const QString pergunta = u"Deseja incluir a Distribuição Financeira com base na Tabela FROTA - "
                                 u"VIAGENS, COMBUSTÍVEL E MANUTENÇÃO?"_s;
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet2);
        Application->ProcessMessages();
        detalhe->Edit2->SetText(u"1"_s);
        // Setting the text from code does not move the focus, so the exit handler is called by
        // hand, as leaving the field would do.
        detalhe->Edit2Exit(detalhe->Edit2);
        // a user who may not add lines adds none through a table either
        session->execute(
            "UPDATE NIMBO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 0 WHERE USERNAME = 'NIMBO'");
        Script.Expect(mtInformation,
                      u"Usuário não possui permissão para adicionar a Distribuição Financeira !"_s);
        Click(detalhe->SpeedButton5);
        Script.Verify();
        // Still the hand-typed line alone: the refusal came before anything was written.
        EXPECT_EQ(numero(linhas), 1);
        session->execute(
            "UPDATE NIMBO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 1 WHERE USERNAME = 'NIMBO'");
        // the hand-typed line stays; the table splits the 60,00 it leaves, to the cent
        Script.Expect(mtConfirmation, pergunta).Answer(mrYes);
        Click(detalhe->SpeedButton5);
        Script.Verify();
        std::vector<double> valores;
        db::TQuery& q = *detalhe->Q_Custo_Titulo_Pagar;
        for (q.First(); !q.Eof(); q.Next())
            valores.push_back(q.FieldByName(u"VALOR"_s).AsFloat());
        // The order of the lines is no part of the rule, so the amounts are sorted first. 100 less
        // 40 leaves 60, which the table turns into three lines of 20.
        std::sort(valores.begin(), valores.end());
        EXPECT_EQ(valores, (std::vector<double>{20, 20, 20, 40}));
        // The label must have followed the split: 100 less 40 and three times 20 leaves nothing.
        EXPECT_EQ(detalhe->DBText12->text(), u"0,00"_s);
        // split whole, the payable has nothing left for a table: the server says so, nothing changes
        QString erro;
        Script.Expect(mtConfirmation, pergunta).Answer(mrYes);
        Script.WhenModal(u"F_Erro"_s, [&](TForm& e) {
            // The text is copied out while the error form is open and checked after it has closed.
            // Had the form not appeared, erro would stay empty and the check below would fail.
            erro = static_cast<TF_Erro&>(e).Memo1->Text();
            e.SetModalResult(mrOk);
        });
        Click(detalhe->SpeedButton5);
        Script.Verify();
        EXPECT_TRUE(erro.contains(u"Não há valor a distribuir"_s)) << erro.toStdString();
        // One line typed by hand and three from the second click; the third click added none.
        EXPECT_EQ(numero(linhas), 4);
    });
    EXPECT_EQ(
        numero("SELECT SUM(VALOR) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S"),
        100.0);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S "
                     "AND OBSERVACAO = 'PEDÁGIO DA IDA'"),
              1);
}

// The origin buttons that may be chosen, as their values ("-": the whole group disabled).
QString origensHabilitadas(TF_Titulo_Pagar_Detalhe& d)
{
    // Joins the values of the enabled buttons in the group's order, such as "MTDP". A disabled
    // group gives "-" before its buttons are looked at. Values and Buttons are read with the same
    // index, so they have to run in step.
    TDBRadioGroup& g = *d.RG_Origem;
    if (!g.isEnabled()) return u"-"_s;
    QString v;
    for (int i = 0; i < g.Values.size(); ++i)
        if (g.Buttons(i)->isEnabled()) v += g.Values.at(i);
    return v;
}

// Reads the enabled origins just after the showing and again after the cost dialog was opened and
// cancelled. The two must agree, although the cost tab may save the payable and edit it again in
// between.
TEST_F(PayableRules, SavingBeforeACostLineKeepsTheOriginsTheShowingLocked)
{
    // on the trip road the list is hidden: the origin group is as the showing left it, whatever the
    // saves and edits the cost tab makes before its line opens
    const struct
    {
        const char* origem;
        QString habilitadas;
    } casos[] = {{"A", u"-"_s}, {"O", u"-"_s}, {"D", u"MTDP"_s}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.origem);
        // The origin has to be in the table before the detail opens, since the showing decides
        // from it which buttons to lock.
        executa(std::string("UPDATE NIMBO_FIN.TITULO_PAGAR SET ORIGEM = '") + c.origem +
                "' WHERE SEQUENCIAL_TITULO_PAGAR = :S");
        naDetalhe([&](TForm&) {
            EXPECT_EQ(origensHabilitadas(*detalhe), c.habilitadas);
            // The dialog is cancelled at once: what matters here is the work done before it opens,
            // not the line.
            Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Custo"_s,
                             [&](TForm&) { F_Titulo_Pagar_Detalhe_Custo->EndModal(mrCancel); });
            detalhe->b_adiciona->Click();
            Script.Verify();
            EXPECT_EQ(origensHabilitadas(*detalhe), c.habilitadas);
            // a click on "Outras Despesas" changes an origin only where the group lets it
            detalhe->RG_Origem->Buttons(3)->click();
            EXPECT_EQ(lista->Q_TituloPagar->FieldByName(u"ORIGEM"_s).AsString(),
                      c.habilitadas == u"-"_s ? QString::fromLatin1(c.origem) : u"D"_s);
        });
    }
}

// Checks, from inside the line's dialog, what has already reached the table. Changing a line after
// retyping just the title's number saves nothing beforehand, while a retyped value is saved first,
// for a new line and for a changed one.
TEST_F(PayableRules, TheCostTabSavesThePayableOnlyWhenItMustAndProposesWhatIsLeft)
{
    // This has to stand above the local named numero, which hides the fixture's method of that
    // name for the rest of the test.
    auto valorGuardado = [&] {
        return numero("SELECT VALOR FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S");
    };
    auto numeroGuardado = [&] {
        dbserver::Binds b{{"S", dbserver::Value(chave)}};
        return QString::fromStdString(
            session
                ->scalar(
                    "SELECT NUMERO_TITULO FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S", b)
                .text());
    };
    const QString numero = numeroGuardado();
    // The proposed amount comes from the value as typed, less the lines stored: 450 less 100 gives
    // 350, where the stored 300 would have given 200. For a changed line nothing is proposed, so
    // its 0 is not checked.
    const struct
    {
        const char* caso;
        double linha;    // a stored line of this amount (0: none)
        bool modifica;   // "Modifica" on that line instead of "Adiciona"
        double valor;    // the payable's value as typed (300 stored)
        bool gravado;    // the payable is saved before the line's dialog opens
        double proposto; // a new line's amount
    } casos[] = {
        {"a new line, value retyped", 0, false, 450, true, 450},
        {"a new line after a partial split", 100, false, 450, true, 350},
        {"a change of a line, only the number typed", 300, true, 300, false, 0},
        {"a change of a line, value retyped", 300, true, 450, true, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The cases share one payable, and a saved case leaves its 450, its number and perhaps a
        // line behind. Lines, value and number are therefore put back before each.
        executa("DELETE FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S");
        executa("UPDATE NIMBO_FIN.TITULO_PAGAR SET VALOR = 300, NUMERO_TITULO = '" + numero.toStdString() +
                "' WHERE SEQUENCIAL_TITULO_PAGAR = :S");
        if (c.linha > 0)
            executa(
                "INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
                "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) VALUES "
                "(NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, "
                ":S, 31101, 10, " +
                std::to_string(int(c.linha)) + ")");
        naDetalhe([&](TForm&) {
            db::TQuery& t = *lista->Q_TituloPagar;
            // The number is a marker typed in every case, so whether it is found in the table
            // tells if the payable was saved.
            t.FieldByName(u"NUMERO_TITULO"_s).SetAsString(u"NAO-GRAVAR"_s);
            t.FieldByName(u"VALOR"_s).SetAsFloat(c.valor);
            int aberto = 0;
            Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Custo"_s, [&](TForm&) {
                ++aberto;
                EXPECT_EQ(numeroGuardado() == u"NAO-GRAVAR"_s, c.gravado);
                EXPECT_EQ(valorGuardado(), c.gravado ? c.valor : 300);
                if (!c.modifica) {
                    EXPECT_EQ(linha("VALOR").AsFloat(), c.proposto);
                }
                F_Titulo_Pagar_Detalhe_Custo->EndModal(mrCancel);
            });
            (c.modifica ? detalhe->b_modifica : detalhe->b_adiciona)->Click();
            Script.Verify();
            // The checks on the table sit inside the handler, so if the dialog had not opened they
            // would be passed over in silence. This count catches that.
            EXPECT_EQ(aberto, 1);
        });
        // what was not saved before the line is discarded with the payable
        EXPECT_EQ(numeroGuardado(), c.gravado ? u"NAO-GRAVAR"_s : numero);
    }
}

// A stored cost line changed in the payable's detail ("Modifica"): the line keeps its key and takes
// the observation and value typed in its dialog.
TEST_F(PayableRules, AStoredCostLineIsChangedInPlace)
{
    executa("INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
            "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR, OBSERVACAO) VALUES "
            "(NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :S, 31101, 10, 300, 'PEDÁGIO DA IDA')");
    // The key is kept from before the change. Finding the same one afterwards shows that the row
    // was updated, not deleted and inserted anew.
    const double id = numero(
        "SELECT ID_CUSTO_TITULO_PAGAR FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S");
    naDetalhe([&](TForm&) {
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet2);
        Application->ProcessMessages();
        // ASSERT_EQ returns from this lambda alone, so on a failure naDetalhe still closes the
        // detail and the checks at the end of the test still run.
        ASSERT_EQ(detalhe->Q_Custo_Titulo_Pagar->RecordCount(), 1);
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Custo"_s, [&](TForm&) {
            // dsEdit, not dsInsert: the button must open the stored line itself and not a new one.
            EXPECT_EQ(detalhe->Q_Custo_Titulo_Pagar->State(), db::dsEdit);
            linha("OBSERVACAO").SetAsString(u"PEDÁGIO DA IDA E DA VOLTA"_s);
            Click(F_Titulo_Pagar_Detalhe_Custo->B_Grava);
            EXPECT_NE(F_Titulo_Pagar_Detalhe_Custo->ModalResult(), mrNone);
        });
        detalhe->b_modifica->Click();
        Script.Verify();
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S"),
              1);
    // Compares the whole line as one text, so that the commitment, object and value left alone are
    // checked along with the key and the new observation.
    dbserver::Binds b{{"S", dbserver::Value(chave)}};
    EXPECT_EQ(
        session
            ->scalar("SELECT ID_CUSTO_TITULO_PAGAR || '/' || CODIGO_EMPENHO || '/' || CODIGO_OBJETO_CUSTO || "
                     "'/' || VALOR || '/' || OBSERVACAO FROM NIMBO_FIN.CUSTO_TITULO_PAGAR "
                     "WHERE SEQUENCIAL_TITULO_PAGAR = :S",
                     b)
            .text(),
        std::to_string(static_cast<long long>(id)) + "/31101/10/300/PEDÁGIO DA IDA E DA VOLTA");
}

} // namespace
