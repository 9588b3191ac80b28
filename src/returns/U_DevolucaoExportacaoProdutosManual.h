#pragma once
// The shipped quantities of the items of an order that a goods return created, typed by hand where
// its boxes cannot be moved: each item's shipped quantity and weight, written as each row is posted;
// the quantity to invoice follows the shipped quantity. The orders offered are those the return
// wizard saved.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Form.h"

#include <memory>

class TF_DevolucaoExportacaoProdutosManual : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_DevolucaoExportacaoProdutosManual(vcl::TComponent* owner);

    vcl::TPanel* Panel1;
    vcl::TLabel* Label1;
    vcl::TCurrencyEdit* EditPedido;
    vcl::TSpeedButton* b_pedido;
    vcl::TLabel* Label4;
    vcl::TDBGrid* DBGrid1;

    db::TQuery* Q_Item_Pedido;
    db::TDataSource* DS_Item;
    std::unique_ptr<db::TUpdateSQL> Upd_Item;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void b_pedidoClick(QObject* Sender);
    void EditPedidoExit(QObject* Sender);

private:
    void build();
    void Posta();
};

extern TF_DevolucaoExportacaoProdutosManual* F_DevolucaoExportacaoProdutosManual;
