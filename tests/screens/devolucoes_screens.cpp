// Shows the goods-return screens over a fresh demo database, to be looked at under a real X server:
// "origem [pedido] [tipo]" the return-source screen of the ERP on a demo order (41001 unless given;
// the kind of return 0 to 8, 1 unless given), whose "&Devolver" shows the wizard; "motivos" the list
// of return reasons; "pedido" the order entry of a new order of a return of order 41001; "pagina PEDIDO TIPO
// N" the wizard for that order turned to its page N (0 to 11) at once, as no road of buttons reaches
// some of them.

#include "platform/vcl/Application.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/returns/U_DevolucaoDigitacaoPedido.h"
#include "src/returns/U_DevolucaoMercadoriaAssistente.h"
#include "src/returns/U_MotivoDevolucao.h"
#include "src/returns/U_OrigemDevolucao.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QTimer>

using namespace vcl;
using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"origem"_s;
    const double numero = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 41001;
    const int tipo = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 1;
    auto session = testsupport::openErpSession();
    // the host's session: its company and the Brazilian conventions
    session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    // the library's data module holds the connection, as when the host has loaded it
    Application->CreateForm(DataModule_Library);
    DataModule_Library->Database1.SetHandle(session.get());
    Application->CreateForm(F_PesquisaGlobal);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->CreateForm(F_Erro);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };

    auto* origem = Create<TF_OrigemDevolucao>(Application);
    origem->edtPedido->SetValue(numero);
    origem->CarregaPedido(numero);
    origem->rgTipoDevolucao->SetItemIndex(tipo);
    TForm* tela = origem;
    TF_DevolucaoMercadoriaAssistente* assistente = nullptr;
    if (mode == u"motivos"_s) {
        F_MotivoDevolucao = Create<TF_MotivoDevolucao>(Application);
        tela = F_MotivoDevolucao;
    }
    QTimer::singleShot(200, [&] {
        if (mode == u"pagina"_s) {
            assistente = Create<TF_DevolucaoMercadoriaAssistente>(origem);
            const int pagina = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 0;
            // the reason page holds the focus, and leaving it asks for a reason: demo reason 1
            QTimer::singleShot(300, [&assistente, pagina] {
                assistente->CurrencyEdit1->SetValue(1);
                assistente->Notebook1->SetPageIndex(pagina);
            });
            assistente->ShowModal();
        } else if (mode == u"pedido"_s) {
            assistente = Create<TF_DevolucaoMercadoriaAssistente>(origem);
            assistente->b_PedidoClick(nullptr);
        } else {
            tela->ShowModal();
        }
        QApplication::quit();
    });
    const int r = QApplication::exec();
    if (assistente) assistente->Free();
    if (tela != origem) tela->Free();
    FreeAndNil(origem);
    FreeAndNil(DataModule_Library);
    return r;
}
