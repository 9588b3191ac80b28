#pragma once
// The shipped boxes of two sales orders side by side, a source and a destination, and the transfer
// of boxes between them: each box re-attached to the item of the other order that ships its product
// (itself, or one or two levels down its compositions), the reception-consistency records and the
// label-transfer log kept in step, the shipped quantities of the items recomputed. Either order may
// live in the workstation's database or in the master database of a replicated installation,
// reached through the database link MASTER; a box moves between the two. A transfer is one
// transaction of the workstation's connection, which holds the statements through the link too:
// a failure on either side leaves both as they were.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Form.h"

#include <QString>

class TF_ExportacaoProdutosExpedidos : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_ExportacaoProdutosExpedidos(vcl::TComponent* owner);

    vcl::TGroupBox* gbOrigem;
    vcl::TLabel* Label1;
    vcl::TNumEdit* nedtPedOrigem;
    vcl::TSpeedButton* btnPsqPedOrigem;
    vcl::TLabel* lblPedidoOrigem;
    vcl::TLabel* Label2;
    vcl::TNumEdit* Edt_ItemOrigem;
    vcl::TSpeedButton* b_item_origem;
    vcl::TLabel* lb_ItemOrigem;
    vcl::TDBGrid* cxGridOrigem;
    vcl::TPanel* pnlBotoes;
    vcl::TSpeedButton* btnOrigemDestino;
    vcl::TSpeedButton* btnOrigemDestinoTodos;
    vcl::TSpeedButton* btnDestinoOrigem;
    vcl::TSpeedButton* btnDestinoOrigemTodos;
    vcl::TGroupBox* gbDestino;
    vcl::TLabel* Label3;
    vcl::TNumEdit* nedtPedDestino;
    vcl::TSpeedButton* btnPsqPedDestino;
    vcl::TLabel* lblPedidoDestino;
    vcl::TLabel* Label4;
    vcl::TNumEdit* Edt_ItemDestino;
    vcl::TSpeedButton* b_item_destino;
    vcl::TLabel* Lb_ItemDestino;
    vcl::TDBGrid* cxGridDestino;

    // The box lists, and the statements they take for a local or a remote order.
    db::TQuery* Q_Origem;
    db::TDataSource* DS_Origem;
    db::TQuery* Q_Destino;
    db::TDataSource* DS_Destino;
    QString Q_Pedido_Normal;
    QString Q_Pedido_DBLink;
    // The items of the destination order that ship a box's product, locally or through the link.
    db::TQuery* Q_Item_Pedido_Destino;
    QString Q_Item_Pedido_DestinoLocal;
    QString Q_Item_Pedido_DestinoRemoto;
    db::TQuery* Q_Controle;

    bool executandoDevolucao = false;
    bool executandoCancelamentoNFe = false;
    // Set when the screen closes after an invoice cancellation: no box is left on the source order.
    bool vFinalizadaTransferencia = false;

    // Sets the screen up for an invoice cancellation that moves the boxes of AOrigem to ADestino,
    // and shows it unless a transfer is being undone. Nothing unless both are given.
    void SetarPedidoOrigemDestino(double AOrigem, double ADestino);
    // Moves the boxes of ADestino back to AOrigem without a question; false, after an error, when a
    // source order of composed or similar products left boxes on the destination.
    bool DesfazerTransferenciaPedidoOrigemDestino(double AOrigem, double ADestino);

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void btnPsqPedOrigemClick(QObject* Sender);
    void btnPsqPedDestinoClick(QObject* Sender);
    void nedtPedOrigemExit(QObject* Sender);
    void nedtPedDestinoExit(QObject* Sender);
    void b_item_origemClick(QObject* Sender);
    void b_item_destinoClick(QObject* Sender);
    void Edt_ItemOrigemExit(QObject* Sender);
    void Edt_ItemDestinoExit(QObject* Sender);
    void btnOrigemDestinoClick(QObject* Sender);
    void btnOrigemDestinoTodosClick(QObject* Sender);
    void btnDestinoOrigemClick(QObject* Sender);
    void btnDestinoOrigemTodosClick(QObject* Sender);

    // The transfer of the selected boxes (every box with `todos`) of one list to the other order.
    void TransfereCaixas(vcl::TDBGrid& de, vcl::TDBGrid& para, double pedidoDe, double pedidoPara,
                         double itemAlvo, const QString& linkDe, const QString& linkPara, bool todos);
    // Deletes the log row of a box that goes back where it came from (orders A and B in either
    // order); false when its log row is of other orders, or when it has none.
    bool DesfazControleEtiqueta(const QString& caixa, double pedidoA, double pedidoB);
    void HabilitaBotoesTransferencia();

    const QString& LinkPedidoOrigem() const { return link_PedidoOrigem; }
    const QString& LinkPedidoDestino() const { return link_PedidoDestino; }
    bool SimilarComposicao() const { return vSimilarComposicao; }

private:
    void build();
    // The client of an order of either side, locally or through the link; "LOCAL", "REMOTO" or
    // empty (not found) with the client's name.
    QString ResolvePedido(double pedido, const QString& restricao, QString& cliente) const;
    // Whether the source order's first product is composed, or one of its products similar.
    bool Composto(double pedido, const QString& link) const;
    bool Similar(double pedido, const QString& link) const;
    void AbreCaixas(db::TQuery& lista, const QString& link, double pedido, double produto);
    // The moves' statement for a pair of links.
    static QString Movimento(const QString& linkDe, const QString& linkPara);
    void Foca(QWidget* w);
    void Erro(const QString& texto, QWidget* foco);

    double pedidoOrigemAntigo = 0;
    double pedidoDestinoAntigo = 0;
    double nSeqItemPedidoDestino = 0;
    double nSeqItemPedidoOrigem = 0;
    double nTodos = 0;
    QString link_PedidoOrigem;
    QString link_PedidoDestino;
    bool vSimilarComposicao = true;
    bool vDesfazerTransferenciaPedido = false;
    bool origemConsultada_ = false;
    bool destinoConsultado_ = false;
};

extern TF_ExportacaoProdutosExpedidos* F_ExportacaoProdutosExpedidos;
