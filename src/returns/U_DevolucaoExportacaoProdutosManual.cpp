#include "src/returns/U_DevolucaoExportacaoProdutosManual.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal2.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_DevolucaoExportacaoProdutosManual* F_DevolucaoExportacaoProdutosManual = nullptr;

namespace {

// The orders the return wizard saved through its order query.
const QString kPedidosDaDevolucao =
    u"p.sequencial_pedido IN (SELECT numero FROM nimbo.clausula_in WHERE chave = 0)"_s;

} // namespace

TF_DevolucaoExportacaoProdutosManual::TF_DevolucaoExportacaoProdutosManual(TComponent* owner)
    : TF_Single_Form(owner)
{
    build();
    ui::Form(this)
        .Instance(F_DevolucaoExportacaoProdutosManual)
        .OnShow(&TF_DevolucaoExportacaoProdutosManual::FormShow)
        .OnClose(&TF_DevolucaoExportacaoProdutosManual::FormClose);
}

void TF_DevolucaoExportacaoProdutosManual::build()
{
    using C = TF_DevolucaoExportacaoProdutosManual;
    setObjectName(u"F_DevolucaoExportacaoProdutosManual"_s);
    SetCaption(u"Exportação dos Produtos Expedidos - Manual"_s);
    Position = poScreenCenter;
    resize(660, 420);

    Upd_Item = std::make_unique<db::TUpdateSQL>();
    Upd_Item->ModifySQL << u"update nimbo_ven.item_pedido set QUANTIDADE_EXPEDIDO = :QUANTIDADE_EXPEDIDO,"
                           " QUANTIDADE_PESO = :QUANTIDADE_PESO, QUANTIDADE_FATURAR = :QUANTIDADE_EXPEDIDO"
                           " where SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"_s;
    Q_Item_Pedido = new db::TQuery(this);
    Q_Item_Pedido->setObjectName(u"Q_Item_Pedido"_s);
    Q_Item_Pedido->SetSQLText(uR"(SELECT pr.codigo_produto, pr.descricao, ip.sequencial_item_pedido,
       ip.quantidade_expedido, ip.quantidade_peso, ip.quantidade_faturar
  FROM nimbo_ven.item_pedido ip, nimbo_ven.produto pr
 WHERE pr.sequencial_produto = ip.sequencial_produto
   AND ip.sequencial_pedido = :sequencial_pedido
 ORDER BY pr.codigo_produto)"_s);
    Q_Item_Pedido->ParamByName(u"sequencial_pedido"_s).SetDataType(db::ftFloat);
    Q_Item_Pedido->CachedUpdates = true;
    Q_Item_Pedido->UpdateObject = Upd_Item.get();
    Q_Item_Pedido->AfterOpen = [](db::TDataSet& d) {
        for (const QString& c : {u"QUANTIDADE_EXPEDIDO"_s, u"QUANTIDADE_PESO"_s})
            d.FieldByName(c).SetDisplayFormat(u",0.00"_s);
    };
    // no new items here: a row inserted in the grid goes at once
    Q_Item_Pedido->AfterInsert = [](db::TDataSet& d) { d.Delete(); };
    Q_Item_Pedido->AfterPost = [](db::TDataSet& d) {
        auto& q = static_cast<db::TQuery&>(d);
        q.ApplyUpdates();
        q.CommitUpdates();
    };
    DS_Item = new db::TDataSource(this);
    DS_Item->setObjectName(u"DS_Item"_s);
    DS_Item->SetDataSet(Q_Item_Pedido);

    ui::Lay(ClientArea,
            ui::Column(
                {6, 6, 6, 6}, 6,
                {
                    UI_MAKE(Panel1).Holds(ui::Row(
                        {8, 6, 8, 6}, 6,
                        {
                            UI_MAKE(Label1, u"&Pedido"_s),
                            UI_MAKE(EditPedido)
                                .Width(100)
                                .Set([](TCurrencyEdit& e) {
                                    e.SetDecimalPlaces(0);
                                    e.SetDisplayFormat(u"0"_s);
                                })
                                .OnExit(&C::EditPedidoExit),
                            UI_MAKE(b_pedido, u"..."_s).Hint(u"Pesquisa (F3)"_s).OnClick(&C::b_pedidoClick),
                            UI_MAKE(Label4, u"-"_s).Stretch(1),
                        })),
                    UI_MAKE(DBGrid1).Stretch(1),
                }));
    Label1->SetFocusControl(EditPedido);
    b_pedido->setFocusPolicy(Qt::NoFocus);
    EditPedido->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3) b_pedidoClick(b_pedido);
    };
    DBGrid1->SetDataSource(DS_Item);
    const QColor amarelo = QColor::fromRgb(0xFD, 0xFF, 0xE0); // 14745341, light yellow
    DBGrid1->AddColumn(u"CODIGO_PRODUTO"_s, u"Código"_s, 61).ReadOnly = true;
    DBGrid1->AddColumn(u"DESCRICAO"_s, u"Produto"_s, 355).ReadOnly = true;
    DBGrid1->AddColumn(u"QUANTIDADE_EXPEDIDO"_s, u"Quantidade"_s, 78).Color = amarelo;
    DBGrid1->AddColumn(u"QUANTIDADE_PESO"_s, u"Peso"_s, 89).Color = amarelo;
    DBGrid1->LayoutChanged();
    Q_Item_Pedido->Open();
}

void TF_DevolucaoExportacaoProdutosManual::Posta()
{
    if (Q_Item_Pedido->State() == db::dsEdit || Q_Item_Pedido->State() == db::dsInsert) Q_Item_Pedido->Post();
}

void TF_DevolucaoExportacaoProdutosManual::FormShow(QObject* Sender)
{
    TF_Single_Form::FormShow(Sender);
    std::unique_ptr<db::TQuery> q =
        NovaConsulta({u"SELECT SEQUENCIAL_PEDIDO FROM NIMBO_VEN.PEDIDO p WHERE "_s + kPedidosDaDevolucao +
                      u" ORDER BY SEQUENCIAL_PEDIDO"_s});
    q->Open();
    if (!q->IsEmpty()) {
        EditPedido->SetValue(q->Fields(0).AsFloat());
        EditPedidoExit(EditPedido);
    } else {
        EditPedido->SetValue(0);
    }
}

void TF_DevolucaoExportacaoProdutosManual::b_pedidoClick(QObject*)
{
    EditPedido->setFocus();
    const QVariant v = F_PesquisaGlobal2->Open(
        u" SELECT p.sequencial_pedido \"Pedido\", p.data_emissao \"Data Emissão\", c.razao_social "
        u"\"Cliente\" "
        " FROM nimbo_ven.pedido p, nimbo_fin.cliente c WHERE c.codigo_cliente = p.codigo_cliente AND "_s +
            kPedidosDaDevolucao,
        1, 1, 4, pgWordSearch);
    if (v.isNull() || !v.isValid()) return;
    EditPedido->SetValue(v.toDouble());
    EditPedidoExit(EditPedido);
}

void TF_DevolucaoExportacaoProdutosManual::EditPedidoExit(QObject*)
{
    Posta();
    const double pedido = EditPedido->Value();
    if (pedido == 0) return;
    std::unique_ptr<db::TQuery> q =
        NovaConsulta({u"SELECT c.razao_social FROM nimbo_ven.pedido p, nimbo_fin.cliente c "_s,
                      u" WHERE c.codigo_cliente = p.codigo_cliente AND p.sequencial_pedido = :pedido"_s});
    q->ParamByName(u"pedido"_s).SetAsFloat(pedido);
    q->Open();
    if (q->IsEmpty()) return;
    Label4->SetCaption(q->Fields(0).AsString());
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName(u"sequencial_pedido"_s).SetAsFloat(pedido);
    Q_Item_Pedido->Open();
}

void TF_DevolucaoExportacaoProdutosManual::FormClose(QObject*, TCloseAction&)
{
    Posta();
}
