// Shows the settlement of receivable titles over a fresh demo database, to be looked at under a
// real X server: "tela" (the screen as it opens, to be walked with the keyboard), "cliente" (the
// open titles of the demo's client 106 listed by the criterion "Cliente", the bank type 1 chosen)
// "banco" (the same, every title chosen and "&Baixar" clicked: the bank-movement dialog),
// "avista" (the first of them settled in cash: the settlement detail), "cheque" and "conversao"
// (every title settled by the type 6, pre-dated cheques, or 7, conversion: their dialogs),
// "chequedetalhe" and "conversaodetalhe" (the same with a cheque or a new title being added),
// "liquidados" (the tab of the settled movements of the last 60 days, a title received in cash
// first) or "nota" (the preview of the
// promissory note of the demo's title 21150/2).

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "src/data/FuncoesSQL.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/receivables/U_RRelatorioNotaPromissoria.h"
#include "src/receivables/U_Recebimento_Titulo.h"
#include "src/receivables/U_Recebimento_Titulo_Cheque.h"
#include "src/receivables/U_Recebimento_Titulo_Conversao.h"
#include "src/reports/Registro.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QTimer>

using namespace vcl;
using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "liquidacao_screens",
                      "a liquidação de títulos a receber sobre um banco de demonstração novo",
                      {{"tela", "a tela como abre"},
                       {"cliente", "os títulos abertos do cliente 106"},
                       {"banco", "o diálogo de movimento bancário"},
                       {"avista", "a liquidação à vista"},
                       {"cheque", "liquidação por cheques pré-datados"},
                       {"conversao", "liquidação por conversão"},
                       {"chequedetalhe", "com um cheque sendo incluído"},
                       {"conversaodetalhe", "com um título novo sendo incluído"},
                       {"liquidados", "a aba dos movimentos liquidados"},
                       {"nota", "a nota promissória do título 21150/2"}});
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"tela"_s;
    auto session = testsupport::openErpSession();
    session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    // the user may cancel what it settles
    session->execute("UPDATE NIMBO_RH.FUNCIONARIO SET CANCELAR_LIQUIDACAO = 1 WHERE USERNAME = USER");
    db::TDatabase database(u"Data_Base"_s);
    database.SetHandle(session.get());
    Application->CreateForm(F_PesquisaGlobal);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->CreateForm(F_Erro);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };

    if (mode == u"nota"_s) {
        RegistraRelatorios();
        LimpaClausulaIn(0);
        GravaClausulaIn(0, session
                               ->scalar("SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER "
                                        "WHERE NUMERO_TITULO = '21150/2'")
                               .toDouble());
        ImprimeNotasPromissorias();
        return 0;
    }
    auto* tela = Create<TF_Recebimento_Titulo>(Application);
    const bool detalhe = mode.endsWith(u"detalhe"_s);
    const QString dialogo = detalhe ? mode.chopped(7) : mode;
    int tipo = 1;
    if (mode == u"avista"_s) tipo = 3;
    if (dialogo == u"cheque"_s) tipo = 6;
    if (dialogo == u"conversao"_s) tipo = 7;
    if (mode == u"liquidados"_s) {
        // a title received in cash today, for the list to show a movement
        session->execute(
            "INSERT INTO NIMBO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
            "SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, DATA) "
            "SELECT NIMBO_FIN.SQ_RECEBIMENTO_FATURA.NEXTVAL, SEQUENCIAL_TITULO_RECEBER, 3, 380, 380, "
            "TRUNC(SYSDATE) FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'RB-0451'");
        QTimer::singleShot(1000, [tela] {
            tela->AdrockDateTimeEdit1->SetDate(QDate::currentDate().addDays(-60));
            tela->AdrockDateTimeEdit2->SetDate(QDate::currentDate());
            tela->PageControl1->SetActivePage(tela->TabSheet2);
            tela->PageControl1Change(tela->PageControl1);
            tela->SpeedButton1Click(tela->SpeedButton1);
        });
    } else if (mode != u"tela"_s) {
        QTimer::singleShot(1000, [tela, mode, dialogo, detalhe, tipo] {
            try {
                tela->ComboBox1->SetItemIndex(2);
                tela->ComboBox1Change(tela->ComboBox1);
                tela->Edit2->SetValue(106);
                tela->Edit2Exit(tela->Edit2);
                tela->b_executaClick(tela->b_executa);
                tela->Edit3->SetValue(tipo);
                tela->Edit3Exit(tela->Edit3);
                if (mode == u"avista"_s) tela->b_baixar->Click();
                if (mode == u"cliente"_s || mode == u"avista"_s) return;
                db::TQuery& t = *tela->Q_Titulo_Aberto;
                for (t.First(); !t.Eof(); t.Next())
                    tela->DBGrid3->SelectedRows.SetCurrentRowSelected(true);
                t.First();
                if (detalhe)
                    QTimer::singleShot(800, [dialogo] {
                        if (dialogo == u"cheque"_s && F_Recebimento_Titulo_Cheque)
                            F_Recebimento_Titulo_Cheque->SpeedButton1->Click();
                        if (dialogo == u"conversao"_s && F_Recebimento_Titulo_Conversao)
                            F_Recebimento_Titulo_Conversao->SpeedButton1->Click();
                    });
                tela->b_baixar->Click();
            } catch (const std::exception& e) {
                F_Erro->Translate(tela, e);
            }
        });
    }
    tela->ShowModal();
    tela->Free();
    return 0;
}
