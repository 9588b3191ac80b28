// Shows the goods-return screens over a fresh demo database, to be looked at under a real X server:
// "origem [pedido] [tipo]" the return-source screen of the ERP on a demo order (41001 unless given;
// the kind of return 0 to 8, 1 unless given), whose "&Devolver" shows the wizard; "motivos" the list
// of return reasons; "pedido" the order entry of a new order of a return of order 41001 ("itens": with
// the header of client 106 typed and the returned items added); "pagina PEDIDO TIPO
// N" the wizard for that order turned to its page N (0 to 11) at once, as no road of buttons reaches
// some of them; "aprovacao" the payables approval's list of the titles of registered returns, whose
// "&Detalhes" shows a return's detail; "detalhe [TITULO]" that detail at once for a title (demo
// title 60108/1 unless given); "historico [PEDIDO]" the order entry of an order (41008 unless given)
// as a client history opens it on title 60108/1, whose "&Devolução" shows the same detail;
// "caixas [ORIGEM DESTINO]" the box transfer screen over a replicated pair (the demo
// database and a master demo database, both in temporary files, the master behind the link MASTER),
// its orders typed when given (41101 and 41102 are local, 52001 and 52002 only the master's);
// "manual" the manual export of the shipped quantities on order 41102 as the wizard's new order;
// "refaturamento" a full re-invoicing return of the shipped order 41101 that walks itself through the
// wizard's buttons, a step a second: the reason, the registration, the new order of client 106 typed
// and saved on page 4, every box moved to it from page 8, the instruction from page 11, the finish
// (each question answered Yes as it shows, each dialog closed), the program ending with the wizard.

#include "erp/demo/DemoDatabase.h"
#include "erp/demo/DemoReplicacao.h"
#include "platform/vcl/Application.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/returns/U_AprovacaoTituloPagar.h"
#include "src/returns/U_AprovacaoTituloPagarDetalhe.h"
#include "src/returns/U_DevolucaoDigitacaoPedido.h"
#include "src/returns/U_DevolucaoExportacaoProdutosManual.h"
#include "src/returns/U_DevolucaoMercadoriaAssistente.h"
#include "src/returns/U_ExportacaoProdutosExpedidos.h"
#include "src/returns/U_MotivoDevolucao.h"
#include "src/returns/U_OrigemDevolucao.h"
#include "tests/screens/Rotas.h"
#include "tests/support/dbserver/TestDatabase.h"
#include "tests/support/erp/ErpSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

using namespace vcl;
using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "devolucoes_screens",
                      "as telas de devolução de mercadoria sobre um banco de demonstração novo",
                      {{"origem", "a tela de origem da devolução [pedido] [tipo]"},
                       {"motivos", "a lista dos motivos"},
                       {"pedido", "o pedido novo de uma devolução"},
                       {"itens", "o pedido com o cabeçalho e os itens"},
                       {"pagina", "o assistente numa página: PEDIDO TIPO N"},
                       {"aprovacao", "a aprovação dos títulos das devoluções"},
                       {"detalhe", "o detalhe de uma devolução [TITULO]"},
                       {"historico", "o pedido como o histórico do cliente o abre [PEDIDO]"},
                       {"caixas", "a transferência de caixas [ORIGEM DESTINO]"},
                       {"manual", "a transferência manual de caixas"}});
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"origem"_s;
    const double numero = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 41001;
    const int tipo = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 1;
    // the box transfer works over a replicated pair: two files, the master behind the link
    const bool par = mode == u"caixas"_s;
    testsupport::TempDbFile local("h67local"), master("h67master");
    std::unique_ptr<dbserver::Session> session;
    if (par) {
        erp::demo::buildDemoDatabase(local.path, testsupport::demoNow);
        erp::demo::buildDemoMasterDatabase(master.path, testsupport::demoNow);
        session = testsupport::openErp(local.path, "NIMBO", false, testsupport::demoNow, master.path);
    } else {
        session = testsupport::openErpSession();
    }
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
    if (mode == u"caixas"_s) {
        auto* caixas = Create<TF_ExportacaoProdutosExpedidos>(Application);
        if (argc > 3) {
            caixas->nedtPedOrigem->SetValue(QString::fromLocal8Bit(argv[2]).toDouble());
            caixas->nedtPedDestino->SetValue(QString::fromLocal8Bit(argv[3]).toDouble());
        }
        tela = caixas;
    } else if (mode == u"manual"_s) {
        LimpaClausulaIn(0);
        GravaClausulaIn(0, 41102);
        tela = Create<TF_DevolucaoExportacaoProdutosManual>(Application);
    } else if (mode == u"motivos"_s) {
        F_MotivoDevolucao = Create<TF_MotivoDevolucao>(Application);
        tela = F_MotivoDevolucao;
    } else if (mode == u"aprovacao"_s || mode == u"detalhe"_s) {
        tela = Create<TF_AprovacaoTituloPagar>(Application);
    }
    const auto tituloDemo = [&](const QString& titulo) {
        return BuscaCampo(u"NIMBO_FIN.TITULO_RECEBER"_s, u"SEQUENCIAL_TITULO_RECEBER"_s, u"NUMERO_TITULO"_s,
                          QString(), titulo)
            .toDouble();
    };
    QTimer passo;
    QTimer::singleShot(200, [&] {
        if (mode == u"refaturamento"_s) {
            origem->CarregaPedido(41101);
            origem->rgTipoDevolucao->SetItemIndex(1);
            origem->rgAbrangenciaDevolucao->SetItemIndex(1);
            assistente = Create<TF_DevolucaoMercadoriaAssistente>(origem);
            bool cabecalho = false, exportado = false, instruido = false;
            passo.setInterval(1000);
            // each step runs from a timer of its own, so that the next one comes while a step's dialog
            // is open
            bool andando = false;
            const auto acao = [&] {
                QWidget* ativo = QApplication::activeModalWidget();
                if (auto* caixa = qobject_cast<QMessageBox*>(ativo)) {
                    for (QAbstractButton* b : caixa->buttons())
                        if (caixa->buttonRole(b) == QMessageBox::YesRole ||
                            caixa->buttonRole(b) == QMessageBox::AcceptRole) {
                            b->click();
                            return;
                        }
                    return;
                }
                if (TF_DevolucaoDigitacaoPedido* e = F_DevolucaoDigitacaoPedido; e && ativo == e) {
                    db::TQuery& p = *assistente->Q_Pedido;
                    if (!cabecalho) {
                        cabecalho = true;
                        p.FieldByName(u"CODIGO_ENTIDADE_REPRESENTANTE"_s).SetAsFloat(141);
                        e->DBEdit1Exit(nullptr);
                        p.FieldByName(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(106);
                        e->DBEdit4Exit(nullptr);
                        p.FieldByName(u"SEQUENCIAL_REGIAO_VENDA"_s).SetAsFloat(3);
                        e->DBEdit7Exit(nullptr);
                        p.FieldByName(u"SEQUENCIAL_CATEGORIA_PEDIDO"_s).SetAsFloat(11);
                        e->DBEdit3Exit(nullptr);
                        p.FieldByName(u"CODIGO_CONDICAO_PAGAMENTO"_s).SetAsString(u"28"_s);
                        e->DBEdit6Exit(nullptr);
                        p.FieldByName(u"ID_ESPECIE_COBRANCA"_s).SetAsFloat(1);
                        e->DBEdit11Exit(nullptr);
                        e->b_adiciona->click();
                    } else {
                        e->B_Grava->click();
                    }
                    return;
                }
                if (ativo && ativo->objectName() == u"F_Instrucao_Titulo"_s) {
                    static_cast<TForm*>(ativo)->Close();
                    return;
                }
                if (ativo != assistente) return;
                TF_DevolucaoMercadoriaAssistente& a = *assistente;
                switch (a.Notebook1->PageIndex()) {
                case 6:
                    a.CurrencyEdit1->SetValue(1);
                    a.CurrencyEdit1Exit(a.CurrencyEdit1);
                    a.SpeedButton14->click();
                    break;
                case 0:
                    (a.atualiza_item ? a.SpeedButton2 : a.B_GerarPedido)->click();
                    break;
                case 4:
                    (a.SpeedButton16->isEnabled() ? a.SpeedButton16 : a.b_Pedido)->click();
                    break;
                case 8:
                    if (!exportado) {
                        exportado = true;
                        a.b_ExpExpedidos->click();
                    } else {
                        a.SpeedButton23->click();
                    }
                    break;
                case 11:
                    a.cxRadioGroup1->SetItemIndex(0);
                    a.SpeedButton42->click();
                    break;
                case 1:
                    if (!instruido) {
                        instruido = true;
                        a.B_Instrucao->click();
                    } else {
                        a.SpeedButton3->click();
                    }
                    break;
                default:
                    break;
                }
            };
            QObject::connect(&passo, &QTimer::timeout, [&] {
                if (andando) return;
                andando = true;
                QTimer::singleShot(0, [&] {
                    andando = false;
                    acao();
                });
            });
            passo.start();
            assistente->ShowModal();
            passo.stop();
            std::printf("return %s: %s\n",
                        QString::number(origem->id_devolucao_pedido, 'f', 0).toUtf8().constData(),
                        origem->devolucao_concluida ? "concluded" : "not concluded");
        } else if (mode == u"pagina"_s) {
            assistente = Create<TF_DevolucaoMercadoriaAssistente>(origem);
            const int pagina = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 0;
            // the reason page holds the focus, and leaving it asks for a reason: demo reason 1
            QTimer::singleShot(300, [&assistente, pagina] {
                assistente->CurrencyEdit1->SetValue(1);
                assistente->CurrencyEdit1Exit(assistente->CurrencyEdit1);
                assistente->Notebook1->SetPageIndex(pagina);
            });
            assistente->ShowModal();
        } else if (mode == u"detalhe"_s) {
            auto* aprovacao = static_cast<TF_AprovacaoTituloPagar*>(tela);
            aprovacao->FormShow(aprovacao);
            const QString titulo = argc > 2 ? QString::fromLocal8Bit(argv[2]) : u"60108/1"_s;
            aprovacao->Q_Titulo->Locate(u"SEQUENCIAL_TITULO_RECEBER"_s, tituloDemo(titulo));
            aprovacao->b_DetalheClick(nullptr);
        } else if (mode == u"historico"_s) {
            assistente = Create<TF_DevolucaoMercadoriaAssistente>(origem);
            const double pedido = argc > 2 ? numero : 41008;
            db::TQuery& p = *assistente->Q_Pedido;
            p.Close();
            p.ParamByName(u"SEQUENCIAL_PEDIDO"_s).SetAsFloat(pedido);
            p.Open();
            F_DevolucaoDigitacaoPedido = Create<TF_DevolucaoDigitacaoPedido>(assistente);
            F_DevolucaoDigitacaoPedido->Historico_Pedido = true;
            F_DevolucaoDigitacaoPedido->TituloReceberHistorico = tituloDemo(u"60108/1"_s);
            F_DevolucaoDigitacaoPedido->ModoVisualizacaoPedido();
            F_DevolucaoDigitacaoPedido->AlteraRegistro(p);
            FreeAndNil(F_DevolucaoDigitacaoPedido);
        } else if (mode == u"pedido"_s || mode == u"itens"_s) {
            assistente = Create<TF_DevolucaoMercadoriaAssistente>(origem);
            if (mode == u"itens"_s)
                // the header of client 106 typed, then the returned items added
                QTimer::singleShot(600, [&assistente] {
                    TF_DevolucaoDigitacaoPedido* e = F_DevolucaoDigitacaoPedido;
                    if (!e) return;
                    db::TQuery& p = *assistente->Q_Pedido;
                    p.FieldByName(u"CODIGO_ENTIDADE_REPRESENTANTE"_s).SetAsFloat(141);
                    e->DBEdit1Exit(nullptr);
                    p.FieldByName(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(106);
                    e->DBEdit4Exit(nullptr);
                    p.FieldByName(u"SEQUENCIAL_REGIAO_VENDA"_s).SetAsFloat(3);
                    e->DBEdit7Exit(nullptr);
                    p.FieldByName(u"SEQUENCIAL_CATEGORIA_PEDIDO"_s).SetAsFloat(11);
                    e->DBEdit3Exit(nullptr);
                    p.FieldByName(u"CODIGO_CONDICAO_PAGAMENTO"_s).SetAsString(u"28"_s);
                    e->DBEdit6Exit(nullptr);
                    p.FieldByName(u"ID_ESPECIE_COBRANCA"_s).SetAsFloat(1);
                    e->DBEdit11Exit(nullptr);
                    e->b_adiciona->Click();
                });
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
