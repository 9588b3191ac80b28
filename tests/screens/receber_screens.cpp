// Shows one receivables screen over a fresh demo database, to be looked at under a real X server:
// "parcelas" (the instalment generator on the demo's title 20871/1, as the title detail opens it),
// "contrato" (the same in contract mode), "instrucao" (a new instruction of that title), "observacao"
// (an instruction's observation), "lista" (the instruction list's complement dialog) or "faixa" (the
// nosso-número warning of the demo's collection account that is about to run out).

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "src/banking/U_MensagemNossoNumero.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/receivables/U_GerarParcelasContasReceber.h"
#include "src/receivables/U_Instrucao_Titulo_Detalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "src/receivables/U_Titulo_Receber_Novo_Observacao_Instrucao.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>

#include <cstdio>

using namespace vcl;
using namespace Qt::StringLiterals;

namespace {

// Prepares one title and its instructions as open datasets, then lends them to the one dialog the
// mode asks for. This helper returns a query bound by name to the Data_Base database but still
// closed, so that the caller can set parameters and options before opening it. main owns the
// queries and the forms receive plain pointers to them, so a form has to be freed before the query
// it works on. The instruction query takes its key from the title row, which is why the title is
// opened first. A mode that matches no branch goes straight to the teardown.
std::unique_ptr<db::TQuery> consulta(const QString& sql)
{
    auto q = std::make_unique<db::TQuery>();
    q->DatabaseName = u"Data_Base"_s;
    q->SetSQLText(sql);
    return q;
}

} // namespace

int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "receber_screens",
                      "uma tela de contas a receber sobre um banco de demonstração novo",
                      {{"parcelas", "o gerador de parcelas do título 20871/1"},
                       {"contrato", "o mesmo em modo contrato"},
                       {"instrucao", "uma instrução nova do título"},
                       {"observacao", "a observação de uma instrução"},
                       {"lista", "o diálogo de complemento da lista de instruções"},
                       {"faixa", "o aviso de nosso número a acabar"}});
    QApplication app(argc, argv);
    // Qt's own options have been removed from argv by the QApplication constructor, so the first
    // one left is the mode.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"parcelas"_s;
    auto session = testsupport::openErpSession();
    db::TDatabase database(u"Data_Base"_s);
    database.SetHandle(session.get());
    Application->CreateForm(F_PesquisaGlobal);
    Application->CreateForm(F_Erro);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };

    // The key is selected under the alias CHAVE, the name the instruction query's parameter also
    // bears. The other columns supply the captions below and whatever the dialogs read from the
    // title.
    auto titulo =
        consulta(uR"(SELECT SEQUENCIAL_TITULO_RECEBER CHAVE, CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_TITULO,
       CODIGO_CLIENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, NUMERO_TITULO
  FROM NIMBO_FIN.TITULO_RECEBER
 WHERE NUMERO_TITULO = '20871/1')"_s);
    titulo->Open();
    auto instrucoes = consulta(uR"(SELECT I.SEQUENCIAL_INSTRUCAO_RECEBER, I.DATA, I.CODIGO_INSTRUCAO_COBRANCA,
       C.DESCRICAO, I.COMPLEMENTO, I.OBSERVACAO
  FROM NIMBO_FIN.INSTRUCAO_TITULO I, NIMBO_FIN.INSTRUCAO_COBRANCA C
 WHERE C.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA
   AND I.SEQUENCIAL_TITULO_RECEBER = :CHAVE)"_s);
    instrucoes->ParamByName(u"CHAVE"_s).SetAsFloat(titulo->FieldByName(u"CHAVE"_s).AsFloat());
    // Switched on before Open so that the dataset is in this mode from its first row. The branches
    // below edit or append rows, and main itself applies none of those changes.
    instrucoes->CachedUpdates = true;
    instrucoes->Open();
    // Declared after instrucoes, so it is destroyed first and does not outlive the dataset it
    // points to.
    db::TDataSource fonte;
    fonte.SetDataSet(instrucoes.get());

    if (mode == u"parcelas"_s || mode == u"contrato"_s) {
        const bool contrato = mode == u"contrato"_s;
        // A single constant row supplies the contract value, so no contract is needed in the
        // database. The query is local to this branch and outlives the form, which is freed at the
        // branch's end.
        auto valorContrato = consulta(u"SELECT 14611.50 VALOR FROM DUAL"_s);
        valorContrato->Open();
        Application->CreateForm(F_GerarParcelasContasReceber);
        TF_GerarParcelasContasReceber& g = *F_GerarParcelasContasReceber;
        g.Q_Titulo_Receber = titulo.get();
        g.DS_Contrato->SetDataSet(valorContrato.get());
        // The form does not get these texts from main in any other way: due date and value are
        // formatted here from the title row, so titulo must already be open.
        g.Label3->SetCaption(
            db::FormatDateTime(u"dd/mm/yyyy"_s, titulo->FieldByName(u"DATA_VENCIMENTO"_s).AsDateTime()));
        g.Label7->SetCaption(db::FormatFloat(u"##,###,##0.00"_s, titulo->FieldByName(u"VALOR"_s).AsFloat()));
        g.Edit1->SetText(contrato ? u"3"_s : u"1"_s);
        // These four controls are shown in contract mode only; the same flag chooses 3 or 1 for
        // Edit1 and item 0 or 1 of the radio group.
        for (TControl* c : std::initializer_list<TControl*>{g.Label5, g.Label8, g.Label6, g.DBText1})
            c->SetVisible(contrato);
        g.AdrockRadioGroup1->SetItemIndex(contrato ? 0 : 1);
        // The handler is called by hand after the index is set, so that it runs for the new choice
        // with captions and dataset already in place.
        g.AdrockRadioGroup1Click(g.AdrockRadioGroup1);
        g.ShowModal();
        // Read before the form is freed, since both results are its fields. The sequence is a
        // double, and %.0f prints it without decimals.
        std::printf("v_new_sequencial %.0f, v_numero_titulo %s\n", g.v_new_sequencial,
                    g.v_numero_titulo.toUtf8().constData());
        FreeAndNil(F_GerarParcelasContasReceber);
    } else if (mode == u"instrucao"_s) {
        Application->CreateForm(F_Titulo_Receber_Novo_Detalhe_Instrucao);
        F_Titulo_Receber_Novo_Detalhe_Instrucao->SetDataSource(&fonte);
        F_Titulo_Receber_Novo_Detalhe_Instrucao->Q_Titulo_Receber = titulo.get();
        // The title is put in edit state before the dialog opens, as the dialog holds a pointer to
        // this same dataset.
        titulo->Edit();
        // Set before NovoRegistro, so that it is in place when the record is created. The empty
        // QTime makes the value midnight of 15/12/2026, which keeps the date the same on every
        // run.
        instrucoes->OnNewRecord = [](db::TDataSet& d) {
            d.FieldByName(u"DATA"_s).SetAsDateTime(QDateTime(QDate(2026, 12, 15), QTime()));
        };
        F_Titulo_Receber_Novo_Detalhe_Instrucao->NovoRegistro(*instrucoes);
        FreeAndNil(F_Titulo_Receber_Novo_Detalhe_Instrucao);
    } else if (mode == u"observacao"_s) {
        // The long text goes into the current instruction in memory, to show how the memo wraps
        // it; main does not post the record.
        instrucoes->Edit();
        instrucoes->FieldByName(u"OBSERVACAO"_s)
            .SetAsString(u"Cliente informou por telefone que o pagamento será feito por transferência na "
                         u"próxima semana, após o fechamento do caixa da filial de Rio Verde. Combinado não "
                         u"protestar antes de 10/01/2027; se não houver pagamento até lá, encaminhar ao "
                         u"jurídico com a cópia das notas e dos canhotos assinados."_s);
        Application->CreateForm(F_Titulo_Receber_Novo_Observacao_Instrucao);
        F_Titulo_Receber_Novo_Observacao_Instrucao->SetDataSource(&fonte);
        F_Titulo_Receber_Novo_Observacao_Instrucao->DBMemo1->SetReadOnly(true);
        F_Titulo_Receber_Novo_Observacao_Instrucao->ShowModal();
        FreeAndNil(F_Titulo_Receber_Novo_Observacao_Instrucao);
    } else if (mode == u"lista"_s) {
        // A bare form whose only purpose is to own the edit the dialog is pointed to, here holding
        // instruction code 3.
        auto* listaForm = Create<TForm>(Application);
        auto* codigo = new TEdit(listaForm, u"Edit_Instrucao"_s);
        codigo->SetText(u"3"_s);
        // The new row exists before the dialog is bound to the data source, so its fields start on
        // that row and not on an existing instruction.
        instrucoes->Append();
        Application->CreateForm(F_Instrucao_Titulo_Detalhe);
        F_Instrucao_Titulo_Detalhe->SetDataSource(&fonte);
        F_Instrucao_Titulo_Detalhe->Q_Instrucao = instrucoes.get();
        F_Instrucao_Titulo_Detalhe->Edit_Instrucao = codigo;
        std::printf("modal result %d\n", F_Instrucao_Titulo_Detalhe->ShowModal());
        FreeAndNil(F_Instrucao_Titulo_Detalhe);
        // Freed after the dialog, which keeps a pointer to the edit living on this form.
        listaForm->Free();
    } else if (mode == u"faixa"_s) {
        // The result is converted to int because printf's %d expects one.
        std::printf("range run out: %d\n", int(VerificarFaixaNossoNumero(237, 2)));
    }
    // The handler uses F_Erro, so it is removed before that form is freed. The queries, the
    // database and the session follow as main returns, in reverse order of declaration.
    Application->OnException = nullptr;
    FreeAndNil(F_Erro);
    FreeAndNil(F_PesquisaGlobal);
    return 0;
}
