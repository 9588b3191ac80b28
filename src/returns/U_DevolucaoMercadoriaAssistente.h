#pragma once
// The goods-return wizard: page by page, the reason of a return, its registration against the
// returned sales order (the order's items take what came back), and the steps that the kind of
// return asks for: collection instructions, the settlement of the titles, a new order for the
// returned products with the transfer of the shipped boxes, a receivable or payable titles. It works
// for the return-source screen (F_OrigemDevolucao), which shows it and reads back whether the return
// was concluded. It also holds the order query that the return order entry edits (Q_Pedido): its
// numbering per company, its first occurrence and the checks of its save.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"
#include "src/receivables/C_AssistenteDevolucao.h"

#include <memory>

class TF_DevolucaoMercadoriaAssistente : public vcl::TForm, public TAssistenteDevolucao
{
    Q_OBJECT
public:
    explicit TF_DevolucaoMercadoriaAssistente(vcl::TComponent* owner);

    vcl::TNotebook* Notebook1;
    // page 0: registration
    vcl::TSpeedButton* B_GerarPedido;
    vcl::TSpeedButton* SpeedButton25;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TSpeedButton* SpeedButton2;
    // page 1: instruction of an abatement
    vcl::TSpeedButton* B_Instrucao;
    vcl::TSpeedButton* SpeedButton26;
    vcl::TSpeedButton* SpeedButton5;
    vcl::TSpeedButton* SpeedButton3;
    // page 2: instruction of a full return
    vcl::TSpeedButton* B_InstrucaoIntegral;
    vcl::TSpeedButton* SpeedButton27;
    vcl::TSpeedButton* SpeedButton6;
    vcl::TSpeedButton* SpeedButton7;
    // page 3: settlement of the titles
    vcl::TSpeedButton* B_BaixaTitulo;
    vcl::TSpeedButton* SpeedButton28;
    vcl::TSpeedButton* SpeedButton9;
    vcl::TSpeedButton* SpeedButton10;
    // page 4: new order
    vcl::TSpeedButton* b_Pedido;
    vcl::TSpeedButton* SpeedButton29;
    vcl::TSpeedButton* SpeedButton15;
    vcl::TSpeedButton* SpeedButton16;
    // page 5: instruction
    vcl::TSpeedButton* SpeedButton4;
    vcl::TSpeedButton* SpeedButton30;
    vcl::TSpeedButton* SpeedButton11;
    vcl::TSpeedButton* SpeedButton8;
    // page 6: reason
    vcl::TLabel* Label15;
    vcl::TCurrencyEdit* CurrencyEdit1;
    vcl::TSpeedButton* SpeedButton17;
    vcl::TLabel* Label16;
    vcl::TSpeedButton* SpeedButton21;
    vcl::TSpeedButton* SpeedButton13;
    vcl::TSpeedButton* SpeedButton14;
    // page 7: receivable title
    vcl::TSpeedButton* B_TituloReceber;
    vcl::TSpeedButton* SpeedButton31;
    vcl::TSpeedButton* SpeedButton19;
    vcl::TSpeedButton* SpeedButton18;
    // page 8: export of the shipped products
    vcl::TSpeedButton* b_ExpExpedidos;
    vcl::TSpeedButton* b_ExpManual;
    vcl::TSpeedButton* SpeedButton32;
    vcl::TSpeedButton* SpeedButton22;
    vcl::TSpeedButton* SpeedButton23;
    // page 9: instruction or payable title
    vcl::TSpeedButton* SpeedButton33;
    vcl::TSpeedButton* B_TituloPagar;
    vcl::TSpeedButton* SpeedButton36;
    vcl::TSpeedButton* SpeedButton35;
    vcl::TSpeedButton* SpeedButton34;
    // page 10: abatement order
    vcl::TLabel* Label40;
    vcl::TCurrencyEdit* CurrencyEdit2;
    vcl::TSpeedButton* SpeedButton38;
    vcl::TSpeedButton* SpeedButton41;
    vcl::TSpeedButton* SpeedButton39;
    vcl::TSpeedButton* SpeedButton40;
    // page 11: instruction or payable title after a re-invoicing
    vcl::TcxRadioGroup* cxRadioGroup1;
    vcl::TSpeedButton* SpeedButton44;
    vcl::TSpeedButton* SpeedButton43;
    vcl::TSpeedButton* SpeedButton42;

    db::TStoredProc StoredProc1;
    db::TQuery* Q_PedidoAgrupado;
    db::TQuery* Q_Verifica_Categoria;
    db::TQuery* Q_Pedido;
    db::TDataSource* DS_Pedido;
    std::unique_ptr<db::TUpdateSQL> UPD_Pedido;
    db::TQuery* I_OcorrenciaPedido;
    // The open-titled orders of a client and agent that a return may abate.
    db::TQuery* Q_ValidaPedido;

    double pedido = 0;
    double sequencial_pedido_abatimento = 0;
    bool atualiza_item = false;
    double gerou_titulo = 0;
    QString tipo_devolucao;

    void FormShow(QObject* Sender);
    void SpeedButton25Click(QObject* Sender);
    void SpeedButton13Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void B_GerarPedidoClick(QObject* Sender);
    void CurrencyEdit1Exit(QObject* Sender);
    void SpeedButton17Click(QObject* Sender);
    void SpeedButton21Click(QObject* Sender);
    void b_PedidoClick(QObject* Sender);
    void Q_PedidoAfterOpen(db::TDataSet& DataSet);
    void Q_PedidoAfterInsert(db::TDataSet& DataSet);
    void Q_PedidoBeforePost(db::TDataSet& DataSet);

    // Collection instructions on the returned order's titles (pages 1, 5 and 9; page 2 for a full
    // return), the abatement order (page 10) and the settlement of the titles (page 3).
    void B_InstrucaoClick(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void B_BaixaTituloClick(QObject* Sender);
    void SpeedButton38Click(QObject* Sender);
    void CurrencyEdit2Exit(QObject* Sender);
    // The receivable title of a return (page 7) and its payable titles (pages 0, 9 and 11).
    void SpeedButton20Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton37Click(QObject* Sender);
    void SpeedButton42Click(QObject* Sender);
    // The shipped boxes of the returned order moved to the new order (page 8), or its shipped
    // quantities typed by hand.
    void b_ExpExpedidosClick(QObject* Sender);
    void b_ExpManualClick(QObject* Sender);

    // The return type letter that the registration sends: "Q", "R", "B", "O" or "D".
    QString LetraTipoDevolucao() const;
    // The name of the sequence that numbers the company's orders, as its sales parameters give it.
    static QString SequenciaPedido(double codigo_empresa);

private:
    int v_controla_numeracao_pedido = 0;
    bool fechando_ = false;

    void build();
    int R() const;
    int C() const;
    // Marks the return concluded and closes the wizard.
    void Conclui();
    void Cancela();
    void VaiPara(int pagina);
    void Pagina0Avancar();
    void Pagina1Avancar();
    void Pagina2Voltar();
    void Pagina4Avancar();
    void Pagina6Avancar();
    void Pagina8Avancar();
    void Pagina11Avancar();
    void AbreMotivo();
    void AtualizaPedidoDevolvido();
    // The steps behind the page buttons, wired once the pages are built.
    void LigaPassos();
    // The order whose titles the instruction lists: the abatement order of an "O" return, else the
    // distribution's invoiced order or the returned order.
    double PedidoDosTitulos();
    // The payables step from page 0, 9 or 11.
    void TituloPagar(int pagina);
    // The agent of the returned order, as the abatement search and check take it.
    QString RepresentanteDevolvido() const;
};

extern TF_DevolucaoMercadoriaAssistente* F_DevolucaoMercadoriaAssistente;
