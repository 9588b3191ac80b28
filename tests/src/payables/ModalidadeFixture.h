/*
 * Puts the dialog under test over a single payable, the one with the highest key, and gives the
 * tests short calls to drive it. SetUp writes the supplier's data, opens the payable and points
 * the dialog at the query of its modality rows. A test may store a row with guarda, which reopens
 * that query, then opens the dialog with novo or altera and reads the table with guardado. The
 * query in modalidade is shared state: the dialog edits it, campo reads it and reabre refreshes
 * it.
 */
#pragma once
// The payment-modality dialog as the payable detail opens it, over a demo payable whose supplier's
// bank data the fixture sets: the tests of the dialog's pages share it.

#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/vcl/VclTesting.h"

#include <functional>

namespace modalidade_teste {

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

class PaymentModality : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        // The base makes the session used below, so it goes first. A fatal failure inside it
        // returns only from the base's method, so this one has to ask for the failure itself.
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        titulo =
            session->scalar("SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR").toDouble();
        fornecedor = session
                         ->scalar("SELECT CODIGO_FORNECEDOR FROM NIMBO_FIN.TITULO_PAGAR WHERE "
                                  "SEQUENCIAL_TITULO_PAGAR = (SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM "
                                  "NIMBO_FIN.TITULO_PAGAR)")
                         .toDouble();
        dbserver::Binds b{{"F", dbserver::Value(fornecedor)}};
        // The supplier becomes entity 7001, the owner of the accounts inserted below. Its own bank
        // stays null while its agency and account are filled.
        session->execute("UPDATE NIMBO_MAT.FORNECEDOR SET ID_ENTIDADE = 7001, CODIGO_BANCO = NULL, "
                         "CODIGO_AGENCIA = 1234, DIGITO_AGENCIA = '5', CONTA_CORRENTE_FORNECEDOR = 98765, "
                         "DIGITO_CONTA_CORRENTE = 'X' WHERE CODIGO_FORNECEDOR = :F",
                         b);
        // The table starts empty, so a test's own row is the only one that guardado can read. Of
        // the three accounts, 9001 is inactive; 9002 and 9003 are active.
        session->executeScript(R"(
DELETE FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE;
INSERT INTO NIMBO_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, CODIGO_BANCO, ATIVA) VALUES (9001, 7001, 104, 0);
INSERT INTO NIMBO_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, CODIGO_BANCO, ATIVA) VALUES (9002, 7001, 341, 1);
INSERT INTO NIMBO_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, CODIGO_BANCO, ATIVA) VALUES (9003, 7001, 1, 1);
)");
        // the payable detail's own query, as the list holding the payable gives it
        lista = Create<TF_Titulo_Pagar>(Application);
        lista->Q_Empresa->Open();
        db::TQuery& q = *lista->Q_TituloPagar;
        q.Close();
        q.ParamByName(u"CHAVE"_s).SetAsFloat(titulo);
        q.ParamByName(u"EMPRESA"_s).SetAsFloat(0);
        q.ParamByName(u"USUARIO"_s).SetAsString(u"NIMBO"_s);
        // The state of the payable with the highest key is not known here, so all three are asked
        // for.
        for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1);
        modalidade = F_Titulo_Pagar_Detalhe->Q_Titulo_Modalidade;
        // The dialog's pages are driven from a line that names no form of launching yet, and its rows
        // are posted without the detail's rules against the payable (its own tests check those).
        auto padroes = modalidade->AfterInsert;
        // The former handler was copied first, because this assignment replaces it. It runs before
        // the two fields are cleared, and aoInserir runs last so that a test's values win.
        modalidade->AfterInsert = [this, padroes](db::TDataSet& d) {
            padroes(d);
            d.FieldByName(u"MODALIDADE_PAGAMENTO"_s).Clear();
            d.FieldByName(u"DESCRICAO_MODALIDADE"_s).Clear();
            if (aoInserir) aoInserir(d);
        };
        // This replaces the former handler without calling it. The handler is in place before
        // dialogo is set, hence its test for null.
        modalidade->BeforePost = [this](db::TDataSet&) {
            if (dialogo) dialogo->SetaValorCampoBoleto(true);
        };
        reabre();
        dialogo = F_Titulo_Pagar_Detalhe_Modalidade;
        dialogo->Titulo.Q_Titulo_Modalidade = modalidade;
        dialogo->Titulo.sequencial_titulo_pagar = titulo;
        dialogo->Titulo.codigo_fornecedor = fornecedor;
        dialogo->Titulo.DS_TituloPagar = lista->DS_TituloPagar;
    }
    void TearDown() override
    {
        // lista is still null when SetUp returned early. It is freed before the base undoes its
        // own set-up.
        if (lista) lista->Free();
        PluginScreenTest::TearDown();
    }
    void reabre()
    {
        modalidade->Close();
        modalidade->ParamByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetAsFloat(titulo);
        modalidade->Open();
    }
    // Runs `f` in the dialog, which is then closed without saving unless f closed it.
    void noDialogo(const std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade&)>& f)
    {
        // Nothing runs here yet: the action waits for the dialog to be shown. It holds f by
        // reference, so the dialog must open while the caller's f is alive, as in novo and altera.
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Modalidade"_s, [&](TForm&) {
            f(*dialogo);
            Application->ProcessMessages();
            if (dialogo->isVisible()) dialogo->EndModal(mrCancel);
        });
    }
    void novo(const std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade&)>& f)
    {
        noDialogo(f);
        dialogo->NovoRegistro(*modalidade);
        Script.Verify();
    }
    // Edits the row on which modalidade stands, so a row must have been stored and read first, for
    // example by guarda.
    void altera(const std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade&)>& f)
    {
        noDialogo(f);
        dialogo->AlteraRegistro(*modalidade);
        Script.Verify();
    }
    // A stored row of this payable, as the list shows it.
    void guarda(const char* valores)
    {
        // The text goes into the statement as it is and must give eleven SQL values, from
        // CODIGO_BANCO_MODALIDADE to VALOR. The key is formatted with no decimals, since the
        // default format would write 1234567 as 1.23457e+06.
        session->execute(
            QStringLiteral("INSERT INTO NIMBO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
                           "SEQUENCIAL_TITULO_PAGAR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, "
                           "CODIGO_BANCO_FORNECEDOR, CODIGO_AGENCIA_FORNECEDOR, DIGITO_AGENCIA_FORNECEDOR, "
                           "CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR, TIPO_CHAVE, CHAVE_PIX, "
                           "PIX_QRCODE, VALOR) VALUES (NIMBO_FIN.SQ_TITULO_PAGAR_MODALIDADE.NEXTVAL, %1, %2)")
                .arg(titulo, 0, 'f', 0)
                .arg(QString::fromUtf8(valores))
                .toStdString());
        reabre();
    }
    QString guardado(const char* expressao)
    {
        // There is no WHERE, so the answer is that of one row only while the table holds one.
        return QString::fromStdString(
            session
                ->scalar(QStringLiteral("SELECT (%1) || '' FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE")
                             .arg(QString::fromUtf8(expressao))
                             .toStdString())
                .text());
    }
    // Setting the field from code does not leave the box, so the exit handler is called by hand.
    void pagador(TF_Titulo_Pagar_Detalhe_Modalidade& d, int banco)
    {
        campo("CODIGO_BANCO_MODALIDADE").SetAsInteger(banco);
        d.DBEdit2Exit(d.DBEdit2);
    }
    QStringList abasVisiveis(TF_Titulo_Pagar_Detalhe_Modalidade& d)
    {
        QStringList v;
        for (int i = 0; i < d.PageControl1->PageCount(); ++i)
            if (d.PageControl1->Pages(i)->TabVisible()) v << d.PageControl1->Pages(i)->objectName();
        return v;
    }
    db::TField& campo(const char* nome) { return modalidade->FieldByName(QString::fromLatin1(nome)); }

    // Only lista is freed by the fixture; the two pointers below are borrowed.
    TF_Titulo_Pagar* lista = nullptr;
    db::TQuery* modalidade = nullptr;
    TF_Titulo_Pagar_Detalhe_Modalidade* dialogo = nullptr;
    std::function<void(db::TDataSet&)> aoInserir;
    double titulo = 0, fornecedor = 0;
};

} // namespace modalidade_teste
