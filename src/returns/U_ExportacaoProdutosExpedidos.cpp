/*
 * Moves shipped boxes, the rows of item_pedido_lote, between two orders that may sit in the local
 * database or behind the @MASTER link. Leaving an order field finds the side that holds the order,
 * and leaving an item field opens the box list and sets the target item, so these exits must run
 * before a transfer. The four transfer buttons all reach TransfereCaixas, swapping its arguments
 * for the way back. It moves the boxes, recomputes the order items and logs the moves under one
 * transaction. Flags for returns, invoice cancellation and undoing relax the questions and checks
 * along the way.
 */
#include "src/returns/U_ExportacaoProdutosExpedidos.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/search/C_PesquisaGlobal2.h"

#include <QDateTime>
#include <QKeySequence>
#include <QShortcut>

#include <functional>
#include <memory>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

// Filled in through the Instance call of the constructor; null until a form has been created.
TF_ExportacaoProdutosExpedidos* F_ExportacaoProdutosExpedidos = nullptr;

namespace {

// These two words name the side of an order. They are compared in Movimento and also appear in the
// tipo column of the box lists; an empty link means that the order was not found.
const QString kLocal = u"LOCAL"_s;
const QString kRemoto = u"REMOTO"_s;
// Shown beside an item field that holds 0, the value that stands for all items of the order.
const QString kTodos = u"<Todos>"_s;

// The boxes of an order's items; %1 the kind of the list, %2 the link of the order's tables ("" or
// "@MASTER"). The SIF of a box is read from the workstation's production lots.
const QString kCaixas = uR"(SELECT /*PRG #6174*/ '%1' tipo, l.id_item_pedido_lote, l.sequencial_item_pedido,
       l.numero_caixa, l.sequencial_produto,
       substr(TO_CHAR(pr.codigo_produto,'00000000') ||' - ' || pr.descricao, 0, 250) produto,
       l.peso, l.data_producao, l.quantidade, i.sequencial_produto produto_pedido,
       l.sequencial_produto produto_expedido,
       (SELECT MAX(NVL(it.sif, le.codigo_sif))
          FROM nimbo_pcp.lote_entrada le
          LEFT JOIN nimbo_pcp.item_tabela_pcp it ON it.id_item_tabela_pcp = le.id_item_tabela_pcp
         WHERE le.numero_caixa = l.numero_caixa) codigo_SIF
  FROM nimbo_ven.item_pedido%2 i, nimbo_ven.item_pedido_lote%2 l, nimbo_ven.produto%2 pr,
       nimbo_ven.produto%2 pi
 WHERE l.sequencial_item_pedido = i.sequencial_item_pedido
   AND pr.sequencial_produto = l.sequencial_produto
   AND pi.sequencial_produto = i.sequencial_produto
   AND i.sequencial_pedido = :sequencial_pedido
   AND ((:codigo_produto = 0) OR (pi.codigo_produto = :codigo_produto))
 ORDER BY l.numero_caixa, l.id_item_pedido_lote)"_s;

// The items of an order that ship a product: itself, or as a child or a grandchild of the item's
// product; restricted to one item when one is given. %1 the link.
const QString kItemDestino = uR"(SELECT /*PRG #6174*/ ip.sequencial_item_pedido
  FROM nimbo_ven.item_pedido%1 ip
 WHERE ip.sequencial_pedido = :sequencial_pedido
   AND ip.sequencial_produto = :sequencial_produto_expedido
   AND ((:sequencial_item_pedido = 0) or (ip.sequencial_item_pedido = :sequencial_item_pedido))
UNION
SELECT ip.sequencial_item_pedido
  FROM nimbo_ven.item_pedido%1 ip, nimbo_ven.composicao%1 c
 WHERE ip.sequencial_pedido = :sequencial_pedido
   AND c.sequencial_produto = ip.sequencial_produto
   AND c.sequencial_produto_filho = :sequencial_produto_expedido
   AND ((:sequencial_item_pedido = 0) or (ip.sequencial_item_pedido = :sequencial_item_pedido))
UNION
SELECT ip.sequencial_item_pedido
  FROM nimbo_ven.item_pedido%1 ip, nimbo_ven.composicao%1 c, nimbo_ven.composicao%1 c2
 WHERE ip.sequencial_pedido = :sequencial_pedido
   AND c.sequencial_produto = ip.sequencial_produto
   AND c2.sequencial_produto = c.sequencial_produto_filho
   AND c2.sequencial_produto_filho = :sequencial_produto_expedido
   AND ((:sequencial_item_pedido = 0) or (ip.sequencial_item_pedido = :sequencial_item_pedido))
 ORDER BY 1)"_s;

// A box copied into the other database's boxes with a new key: what identifies its shipment
// travels, what ties it to the side it leaves (account, return, reception and exit items) does not.
const QString kCopiaCaixa = uR"(
      INSERT INTO nimbo_ven.item_pedido_lote%1
        (id_item_pedido_lote, sequencial_item_pedido, id_lote, peso, numero_caixa, data_producao,
         sequencial_produto, quantidade, data_movimentacao, peso_embalagem, distribuido, id_lote_validade,
         id_item_prateleira, codigo_almoxarifado, sequencial_conta_corrente, data_devolucao,
         id_item_recepcao_produto, id_item_saida_produto, conta_corrente_cancelada, liberado, usuario_criacao)
      SELECT nimbo_ven.sq_item_pedido_lote.nextval%1, :seq_item_pedido_destino, l.id_lote, l.peso, l.numero_caixa,
             l.data_producao, l.sequencial_produto, l.quantidade, l.data_movimentacao, l.peso_embalagem,
             l.distribuido, l.id_lote_validade, l.id_item_prateleira, l.codigo_almoxarifado, NULL, NULL,
             NULL, NULL, NULL, 1, USER
        FROM nimbo_ven.item_pedido_lote%2 l
       WHERE l.id_item_pedido_lote = :id_item_pedido_lote;
      DELETE FROM nimbo_ven.item_pedido_lote%2 WHERE id_item_pedido_lote = :id_item_pedido_lote;)"_s;

// The shipped quantity, weight and boxes of the master's items of a key list recomputed from their
// boxes, as the box package does for the workstation's items (a routine called through the link
// would work on the workstation's tables).
QString AtualizaItensMaster(int chave, bool expedido)
{
    // NVL turns the sum of an item that has lost its last box into 0 instead of null. The
    // placeholder takes the column name, QUANTIDADE or PESO.
    const QString soma = u"NVL((SELECT SUM(L.%1) FROM nimbo_ven.item_pedido_lote@MASTER L"
                         " WHERE L.sequencial_item_pedido = I.sequencial_item_pedido), 0)"_s;
    // Key list 1 holds the items that boxes left and list 2 those that received them; a call with
    // 2 and true also sets expedido = 1. The closing arg fills only the last literal, as the soma
    // pieces were completed before being joined.
    return u"  UPDATE nimbo_ven.item_pedido@MASTER I SET "_s + (expedido ? u"expedido = 1, "_s : QString()) +
           u"quantidade_expedido = "_s + soma.arg(u"QUANTIDADE"_s) + u", quantidade_peso = "_s +
           soma.arg(u"PESO"_s) + u", quantidade_faturar = "_s + soma.arg(u"QUANTIDADE"_s) +
           u", quantidade_caixas = (SELECT COUNT(*) FROM nimbo_ven.item_pedido_lote@MASTER L"
           " WHERE L.sequencial_item_pedido = I.sequencial_item_pedido)"
           " WHERE I.sequencial_item_pedido IN (SELECT DISTINCT numero FROM nimbo.clausula_in WHERE chave = %1);\n"_s
               .arg(chave);
}

// Binds are applied before the query opens, so SQL with parameters must come with a binds
// function. The caller owns the returned query, already standing on its first row if there is one.
std::unique_ptr<db::TQuery> Consulta(const QString& sql, const std::function<void(db::TQuery&)>& binds = {})
{
    std::unique_ptr<db::TQuery> q = NovaConsulta({sql});
    if (binds) binds(*q);
    q->Open();
    return q;
}

} // namespace

// build runs first because the show handler works on the controls and queries that it creates.
TF_ExportacaoProdutosExpedidos::TF_ExportacaoProdutosExpedidos(TComponent* owner) : TF_Single_Form(owner)
{
    build();
    ui::Form(this)
        .Instance(F_ExportacaoProdutosExpedidos)
        .OnShow(&TF_ExportacaoProdutosExpedidos::FormShow)
        .OnClose(&TF_ExportacaoProdutosExpedidos::FormClose);
}

// Prepares the SQL texts, creates the queries, lays out the two mirrored sides and connects the
// events. The queries and data sources come first, since the grids of the layout are attached to
// them.
void TF_ExportacaoProdutosExpedidos::build()
{
    using C = TF_ExportacaoProdutosExpedidos;
    setObjectName(u"F_ExportacaoProdutosExpedidos"_s);
    SetCaption(u"Exportação de Produtos Expedidos"_s);
    SetWindowState(wsMaximized);
    B_Sair->setToolTip(u"Fechar a tela"_s);

    // The box and item texts are made once for each side here; AbreCaixas and TransfereCaixas
    // later pick one by link instead of building SQL themselves.
    Q_Pedido_Normal = kCaixas.arg(kLocal, QString());
    Q_Pedido_DBLink = kCaixas.arg(kRemoto, u"@MASTER"_s);
    Q_Item_Pedido_DestinoLocal = kItemDestino.arg(QString());
    Q_Item_Pedido_DestinoRemoto = kItemDestino.arg(u"@MASTER"_s);
    // Creates one list and its data source. Opening, scrolling and closing all refresh the
    // transfer buttons, so these follow the state of the lists without further calls.
    const auto lista = [this](db::TQuery*& q, db::TDataSource*& ds, const QString& nome) {
        q = new db::TQuery(this);
        q->setObjectName(nome);
        ds = new db::TDataSource(this);
        // Dropping the first two characters turns "Q_Origem" into "DS_Origem".
        ds->setObjectName(u"DS_"_s + nome.mid(2));
        ds->SetDataSet(q);
        q->AfterOpen = [this](db::TDataSet& d) {
            // Set after opening, when the fields of the result are available; FindField lets a
            // result without a PESO column pass.
            if (db::TField* f = d.FindField(u"PESO"_s)) f->SetDisplayFormat(u"##,###,##0.0"_s);
            HabilitaBotoesTransferencia();
        };
        q->AfterScroll = [this](db::TDataSet&) { HabilitaBotoesTransferencia(); };
        q->AfterClose = [this](db::TDataSet&) { HabilitaBotoesTransferencia(); };
    };
    lista(Q_Origem, DS_Origem, u"Q_Origem"_s);
    lista(Q_Destino, DS_Destino, u"Q_Destino"_s);
    // Receives its SQL in TransfereCaixas, where the side of the receiving order is known.
    Q_Item_Pedido_Destino = new db::TQuery(this);
    Q_Item_Pedido_Destino->setObjectName(u"Q_Item_Pedido_Destino"_s);
    Q_Controle = new db::TQuery(this);
    Q_Controle->setObjectName(u"Q_Controle"_s);
    // Log of one box movement. The database fills in the user through USER; the key, box, orders
    // and time are bound in TransfereCaixas.
    Q_Controle->SetSQLText(u"INSERT INTO NIMBO_VEN.CONTROLE_ETIQUETA (ID_CONTROLE_ETIQUETA, NUMERO_CAIXA, "
                           u"SEQUENCIAL_PEDIDO_ORIGEM,"
                           " SEQUENCIAL_PEDIDO_DESTINO, DATA_TRANSFERENCIA, USUARIO_TRANSFERENCIA)"
                           " VALUES (:ID_CONTROLE_ETIQUETA, :NUMERO_CAIXA, :SEQUENCIAL_PEDIDO_ORIGEM, "
                           ":SEQUENCIAL_PEDIDO_DESTINO,"
                           " :DATA_TRANSFERENCIA, USER)"_s);
    Q_Controle->ParamByName(u"DATA_TRANSFERENCIA"_s).SetDataType(db::ftDateTime);

    const auto numero = [](TNumEdit& e) {
        e.SetDecimals(0);
        // a key, shown without a thousands separator
        e.SetDisplayFormat(u"0"_s);
    };
    const auto grade = [](TDBGrid& g) {
        // Multiple selection supplies the SelectedRows list that TransfereCaixas works from, and
        // the selection stays visible when the focus goes to a button.
        g.SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgRowSelect | dgMultiSelect |
                     dgAlwaysShowSelection);
        // Boxes change order only through the transfer, so the grid accepts no typing.
        g.SetReadOnly(true);
        g.AddColumn(u"NUMERO_CAIXA"_s, u"Número Caixa"_s, 110);
        g.AddColumn(u"PRODUTO"_s, u"Produto"_s, 280);
        g.AddColumn(u"DATA_PRODUCAO"_s, u"Data Produção"_s, 95);
        g.AddColumn(u"PESO"_s, u"Peso"_s, 75);
        g.AddColumn(u"QUANTIDADE"_s, u"Qtde"_s, 55);
        g.AddColumn(u"CODIGO_SIF"_s, u"SIF"_s, 50);
        g.AddColumn(u"ID_ITEM_PEDIDO_LOTE"_s, u"Seq Item Lote"_s, 90);
    };
    // Builds one side of the screen. The control pointers are passed by reference, so one call
    // fills the source members and the other the destination members, which keeps both sides
    // alike.
    const auto lado = [&](TGroupBox*& grupo, const QString& nomeGrupo, const QString& titulo, TLabel*& lp,
                          const QString& nlp, TNumEdit*& pedido, const QString& npedido, TSpeedButton*& psq,
                          const QString& npsq, TLabel*& cliente, const QString& ncliente, TLabel*& li,
                          const QString& nli, TNumEdit*& item, const QString& nitem, TSpeedButton*& bi,
                          const QString& nbi, TLabel*& produto, const QString& nproduto, TDBGrid*& g,
                          const QString& ng, db::TDataSource* ds) {
        return ui::Make(grupo, nomeGrupo, titulo)
            .Holds(ui::Column(
                {8, 4, 8, 6}, 4,
                {
                    ui::Row({0, 0, 0, 0}, 6,
                            {
                                ui::Make(lp, nlp, u"&Pedido"_s).Width(40),
                                ui::Make(pedido, npedido).Width(100).Set(numero),
                                ui::Make(psq, npsq, u"..."_s).Hint(u"Pesquisa (F3)"_s),
                                ui::Make(cliente, ncliente, u"-"_s).Stretch(1),
                            }),
                    ui::Row({0, 0, 0, 0}, 6,
                            {
                                ui::Make(li, nli, u"&Item"_s).Width(40),
                                ui::Make(item, nitem).Width(100).Set(numero),
                                ui::Make(bi, nbi, u"..."_s).Hint(u"Pesquisa (F3)"_s),
                                ui::Make(produto, nproduto, kTodos).Stretch(1),
                            }),
                    ui::Make(g, ng).Set(grade).Set([ds](TDBGrid& x) { x.SetDataSource(ds); }).Stretch(1),
                }))
            .Stretch(1);
    };
    ui::Lay(ClientArea,
            ui::Row({6, 6, 6, 6}, 6,
                    {
                        lado(gbOrigem, u"gbOrigem"_s, u" Origem "_s, Label1, u"Label1"_s, nedtPedOrigem,
                             u"nedtPedOrigem"_s, btnPsqPedOrigem, u"btnPsqPedOrigem"_s, lblPedidoOrigem,
                             u"lblPedidoOrigem"_s, Label2, u"Label2"_s, Edt_ItemOrigem, u"Edt_ItemOrigem"_s,
                             b_item_origem, u"b_item_origem"_s, lb_ItemOrigem, u"lb_ItemOrigem"_s,
                             cxGridOrigem, u"cxGridOrigem"_s, DS_Origem),
                        UI_MAKE(pnlBotoes).Width(56).Holds(
                            ui::Column({4, 4, 4, 4}, 8,
                                       {
                                           ui::Stretch(),
                                           UI_MAKE(btnOrigemDestino, u">"_s)
                                               .Hint(u"Insere o registro selecionado"_s)
                                               .OnClick(&C::btnOrigemDestinoClick),
                                           UI_MAKE(btnOrigemDestinoTodos, u">>"_s)
                                               .Hint(u"Insere todos registros"_s)
                                               .OnClick(&C::btnOrigemDestinoTodosClick),
                                           UI_MAKE(btnDestinoOrigem, u"<"_s)
                                               .Hint(u"Retorna o registro selecionado"_s)
                                               .OnClick(&C::btnDestinoOrigemClick),
                                           UI_MAKE(btnDestinoOrigemTodos, u"<<"_s)
                                               .Hint(u"Retorna todos registros"_s)
                                               .OnClick(&C::btnDestinoOrigemTodosClick),
                                           ui::Stretch(),
                                       })),
                        lado(gbDestino, u"gbDestino"_s, u" Destino "_s, Label3, u"Label3"_s, nedtPedDestino,
                             u"nedtPedDestino"_s, btnPsqPedDestino, u"btnPsqPedDestino"_s, lblPedidoDestino,
                             u"lblPedidoDestino"_s, Label4, u"Label4"_s, Edt_ItemDestino,
                             u"Edt_ItemDestino"_s, b_item_destino, u"b_item_destino"_s, Lb_ItemDestino,
                             u"Lb_ItemDestino"_s, cxGridDestino, u"cxGridDestino"_s, DS_Destino),
                    }));
    // The labels pass their accelerator keys on to the order and item fields.
    Label1->SetFocusControl(nedtPedOrigem);
    Label2->SetFocusControl(Edt_ItemOrigem);
    Label3->SetFocusControl(nedtPedDestino);
    Label4->SetFocusControl(Edt_ItemDestino);
    // Without focus, a click on a search button does not take the cursor out of the field, so its
    // exit handler does not run before the search opens.
    for (TSpeedButton* b : {btnPsqPedOrigem, b_item_origem, btnPsqPedDestino, b_item_destino})
        b->setFocusPolicy(Qt::NoFocus);
    // the keyboard reaches the lists and the transfer buttons too: the orders and items of both
    // sides, the transfer buttons, then each list
    QWidget* ordem[] = {nedtPedOrigem,    Edt_ItemOrigem,        nedtPedDestino,   Edt_ItemDestino,
                        btnOrigemDestino, btnOrigemDestinoTodos, btnDestinoOrigem, btnDestinoOrigemTodos,
                        cxGridOrigem,     cxGridDestino};
    for (QWidget* w : ordem)
        w->setFocusPolicy(Qt::StrongFocus);
    // Tab order is set pair by pair, starting from the second entry: the ten widgets make nine
    // links. A new control has to be inserted in the array at its place in the sequence.
    for (std::size_t i = 1; i < std::size(ordem); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
    // and from anywhere on the screen: Ctrl+arrow the selected boxes, Ctrl+Shift+arrow every box
    const std::pair<QKeySequence, TSpeedButton*> atalhos[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Right), btnOrigemDestino},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right), btnOrigemDestinoTodos},
        {QKeySequence(Qt::CTRL | Qt::Key_Left), btnDestinoOrigem},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left), btnDestinoOrigemTodos},
    };
    for (const auto& [tecla, botao] : atalhos) {
        // Owned by the form, which deletes the shortcut together with itself.
        auto* atalho = new QShortcut(tecla, this);
        connect(atalho, &QShortcut::activated, this, [botao] {
            // The button's state is tested so that a shortcut cannot start a transfer that
            // HabilitaBotoesTransferencia has ruled out.
            if (botao->Enabled()) botao->Click();
        });
        // Appends the key to the hint given in the layout, so this must come after the buttons are
        // laid out.
        botao->setToolTip(botao->toolTip() + u" ("_s + tecla.toString(QKeySequence::NativeText) + u")"_s);
    }
    btnPsqPedOrigem->OnClick = [this](QObject* s) { btnPsqPedOrigemClick(s); };
    btnPsqPedDestino->OnClick = [this](QObject* s) { btnPsqPedDestinoClick(s); };
    b_item_origem->OnClick = [this](QObject* s) { b_item_origemClick(s); };
    b_item_destino->OnClick = [this](QObject* s) { b_item_destinoClick(s); };
    nedtPedOrigem->OnExit = [this](QObject* s) { nedtPedOrigemExit(s); };
    nedtPedDestino->OnExit = [this](QObject* s) { nedtPedDestinoExit(s); };
    Edt_ItemOrigem->OnExit = [this](QObject* s) { Edt_ItemOrigemExit(s); };
    Edt_ItemDestino->OnExit = [this](QObject* s) { Edt_ItemDestinoExit(s); };
    // Makes a key handler for one field: F3 presses the search button bound to it, if that button
    // is enabled.
    const auto f3 = [](TSpeedButton* b) {
        return [b](QObject*, int& Key, Qt::KeyboardModifiers) {
            if (Key == Qt::Key_F3 && b->Enabled()) b->Click();
        };
    };
    nedtPedOrigem->OnKeyDown = f3(btnPsqPedOrigem);
    nedtPedDestino->OnKeyDown = f3(btnPsqPedDestino);
    Edt_ItemOrigem->OnKeyDown = f3(b_item_origem);
    Edt_ItemDestino->OnKeyDown = f3(b_item_destino);
    // Both lists are still closed at this point, so the screen starts with its four transfer
    // buttons disabled.
    HabilitaBotoesTransferencia();
}

// Does nothing while the form or the control is hidden or disabled. The exit handlers depend on
// this, as they also run from code when the form is not on screen.
void TF_ExportacaoProdutosExpedidos::Foca(QWidget* w)
{
    if (isVisible() && w->isVisible() && w->isEnabled()) w->setFocus();
}

// Does not return to its caller: after the message, Abort raises the silent EAbort. Code following
// a call can therefore rely on the tested condition being met.
void TF_ExportacaoProdutosExpedidos::Erro(const QString& texto, QWidget* foco)
{
    MessageDlg(texto, mtError, {mbOK});
    if (foco) Foca(foco);
    Abort();
}

void TF_ExportacaoProdutosExpedidos::HabilitaBotoesTransferencia()
{
    // The list events are attached before the layout creates the buttons, so an early call must
    // find nothing to do.
    if (!btnOrigemDestino) return;
    const bool origem = Q_Origem->Active(), destino = Q_Destino->Active();
    // A direction needs boxes on the side they leave and an open list on the side that receives
    // them, even an empty one. With three boxes at the source and an open, empty destination, >
    // and >> are enabled while < and << are not.
    const bool paraDestino = origem && !Q_Origem->IsEmpty() && destino;
    const bool paraOrigem = destino && !Q_Destino->IsEmpty() && origem;
    btnOrigemDestino->SetEnabled(paraDestino);
    btnOrigemDestinoTodos->SetEnabled(paraDestino);
    btnDestinoOrigem->SetEnabled(paraOrigem);
    btnDestinoOrigemTodos->SetEnabled(paraOrigem);
}

// ---- the orders and their items ------------------------------------------------------------------

void TF_ExportacaoProdutosExpedidos::btnPsqPedOrigemClick(QObject*)
{
    Foca(nedtPedOrigem);
    QString sql =
        u" SELECT /*PRG #6174*/ p.sequencial_pedido \"Pedido\", p.numero_pedido \"Nr. Pedido\","
        " p.data_emissao \"Data Emissão\", c.razao_social \"Cliente\" "
        " FROM nimbo_ven.pedido p, nimbo_fin.cliente c WHERE c.codigo_cliente = p.codigo_cliente "_s;
    // Orders with situation F are left out except during an invoice cancellation, matching the
    // condition that nedtPedOrigemExit applies to a typed number.
    if (!executandoCancelamentoNFe) sql += u"  AND p.situacao <> 'F' "_s;
    const QVariant v = F_PesquisaGlobal2->Open(sql, 1, 1, 4, pgWordSearch);
    if (v.isNull() || !v.isValid()) return;
    nedtPedOrigem->SetValue(v.toInt());
    // Setting the value from code does not leave the field, so the check of the order is started
    // by hand.
    nedtPedOrigemExit(nedtPedOrigem);
}

void TF_ExportacaoProdutosExpedidos::btnPsqPedDestinoClick(QObject*)
{
    Foca(nedtPedDestino);
    // Lists orders of the local tables. One that exists only on the master can still be typed,
    // because the exit handler looks on both sides.
    const QVariant v = F_PesquisaGlobal2->Open(
        u" SELECT /*PRG #6174*/ p.sequencial_pedido \"Pedido\", p.data_emissao \"Data Emissão\","
        " c.razao_social \"Cliente\"  FROM nimbo_ven.pedido p, nimbo_fin.cliente c"
        " WHERE c.codigo_cliente = p.codigo_cliente   AND p.situacao <> 'F' "_s,
        1, 1, 4, pgWordSearch);
    if (v.isNull() || !v.isValid()) return;
    nedtPedDestino->SetValue(v.toInt());
    nedtPedDestinoExit(nedtPedDestino);
}

// Finds the side that holds an order and returns its link, with the client's name in cliente. The
// restriction is appended as raw SQL, so it must begin with AND and use the alias p. An empty
// result means that neither side has an order meeting it.
QString TF_ExportacaoProdutosExpedidos::ResolvePedido(double pedido, const QString& restricao,
                                                      QString& cliente) const
{
    const QString sql = u"SELECT /*PRG #6174*/ c.razao_social, p.codigo_empresa FROM nimbo_ven.pedido%1 p, "
                        "nimbo_fin.cliente%1 c WHERE c.codigo_cliente = p.codigo_cliente"
                        " AND p.sequencial_pedido = :pedido "_s +
                        restricao;
    // The local side is asked first, so an order present on both sides is treated as local and the
    // master is not queried.
    for (const QString& link : {kLocal, kRemoto}) {
        auto q = Consulta(sql.arg(link == kLocal ? QString() : u"@MASTER"_s),
                          [pedido](db::TQuery& c) { c.ParamByName(u"pedido"_s).SetAsFloat(pedido); });
        if (!q->IsEmpty()) {
            cliente = q->Fields(0).AsString();
            return link;
        }
    }
    cliente.clear();
    return {};
}

// Validates the source order and remembers its side for the transfer. An unchanged number is not
// looked up again; origemConsultada_ makes sure that the first one is.
void TF_ExportacaoProdutosExpedidos::nedtPedOrigemExit(QObject*)
{
    const double pedido = nedtPedOrigem->Value();
    if (pedido == 0) {
        lblPedidoOrigem->SetCaption(u"-"_s);
    } else if (!origemConsultada_ || pedido != pedidoOrigemAntigo) {
        // The list and the link are dropped before the lookup, so a refused number leaves nothing
        // behind from the order shown earlier.
        Q_Origem->Close();
        link_PedidoOrigem.clear();
        QString cliente;
        // In an invoice cancellation the source may itself be invoiced, so no restriction on its
        // situation is applied.
        const QString link = ResolvePedido(
            pedido, executandoCancelamentoNFe ? QString() : u" AND p.situacao <> 'F'"_s, cliente);
        if (link.isEmpty()) {
            lblPedidoOrigem->SetCaption(QString());
            Erro(u"Pedido Inexistente ou já Faturado!"_s, nedtPedOrigem);
        }
        lblPedidoOrigem->SetCaption(cliente);
        link_PedidoOrigem = link;
    }
    // Not reached when Erro aborts. The refused number is therefore not remembered, and leaving
    // the field again repeats the check.
    pedidoOrigemAntigo = pedido;
    origemConsultada_ = true;
}

// Follows the pattern of nedtPedOrigemExit with a stricter rule: the receiving order may be
// neither F nor C, not even in an invoice cancellation.
void TF_ExportacaoProdutosExpedidos::nedtPedDestinoExit(QObject*)
{
    const double pedido = nedtPedDestino->Value();
    if (pedido == 0) {
        lblPedidoDestino->SetCaption(u"-"_s);
    } else if (!destinoConsultado_ || pedido != pedidoDestinoAntigo) {
        Q_Destino->Close();
        link_PedidoDestino.clear();
        QString cliente;
        const QString link = ResolvePedido(pedido, u" AND p.situacao NOT IN ('F', 'C')"_s, cliente);
        if (link.isEmpty()) {
            lblPedidoDestino->SetCaption(QString());
            Erro(u"Pedido Inexistente, Cancelado ou já Faturado!"_s, nedtPedDestino);
        }
        lblPedidoDestino->SetCaption(cliente);
        link_PedidoDestino = link;
    }
    // Tested on each exit, even when the number has not changed, because the source order may have
    // changed since. It comes before the number is remembered, so a refused pair is looked up
    // again next time.
    if (pedido == nedtPedOrigem->Value())
        Erro(u"Pedido de Origem e Destino iguais, verifique!"_s, nedtPedDestino);
    pedidoDestinoAntigo = pedido;
    destinoConsultado_ = true;
}

// The search returns a product code, not the key of an item. Edt_ItemOrigem holds that code, and
// its exit handler turns it into nSeqItemPedidoOrigem.
void TF_ExportacaoProdutosExpedidos::b_item_origemClick(QObject*)
{
    Foca(Edt_ItemOrigem);
    const QVariant v = F_PesquisaGlobal2->Open(
        u" SELECT /*PRG #6174*/ p.codigo_produto \"Produto\", p.descricao \"Descrição\" "
        " FROM nimbo_ven.item_pedido i, nimbo_ven.produto p WHERE p.sequencial_produto = i.sequencial_produto"
        " AND i.sequencial_pedido = "_s +
            QString::number(qint64(nedtPedOrigem->Value())),
        1, 1, 4, pgWordSearch);
    if (v.isNull() || !v.isValid()) return;
    Edt_ItemOrigem->SetValue(v.toInt());
    Edt_ItemOrigemExit(Edt_ItemOrigem);
}

// Works as b_item_origemClick does for the other side: the chosen product code goes into the field
// and its exit handler finds the item.
void TF_ExportacaoProdutosExpedidos::b_item_destinoClick(QObject*)
{
    Foca(Edt_ItemDestino);
    const QVariant v = F_PesquisaGlobal2->Open(
        u" SELECT /*PRG #6174*/ p.codigo_produto \"Produto\", p.descricao \"Descrição\" "
        " FROM nimbo_ven.item_pedido i, nimbo_ven.produto p WHERE p.sequencial_produto = i.sequencial_produto"
        " AND i.sequencial_pedido = "_s +
            QString::number(qint64(nedtPedDestino->Value())),
        1, 1, 4, pgWordSearch);
    if (v.isNull() || !v.isValid()) return;
    Edt_ItemDestino->SetValue(v.toInt());
    Edt_ItemDestinoExit(Edt_ItemDestino);
}

// Tells whether an order has a composed product, going by the product's own flag or by a
// composition found through its material. Edt_ItemOrigemExit refuses to handle such an order as a
// whole.
bool TF_ExportacaoProdutosExpedidos::Composto(double pedido, const QString& link) const
{
    // The local side calls a database function. For the master the answer comes from a subquery on
    // its product and composition tables, which carries its own @MASTER suffixes.
    const QString virtual_ =
        link == kLocal
            ? u"NIMBO_MAT.COMPOSICAO_VIRTUAL(PR.CODIGO_MATERIAL)"_s
            : u"CASE WHEN EXISTS (SELECT 1 FROM NIMBO_VEN.PRODUTO@MASTER P2, NIMBO_VEN.COMPOSICAO@MASTER CM"
              " WHERE CM.SEQUENCIAL_PRODUTO = P2.SEQUENCIAL_PRODUTO AND P2.CODIGO_MATERIAL = "
              "PR.CODIGO_MATERIAL) THEN 1 ELSE 0 END"_s;
    const QString l = link == kLocal ? QString() : u"@MASTER"_s;
    auto q =
        Consulta(u"SELECT /*PRG #6174*/ PR.ROMANEIO_COMPOSICAO, "_s + virtual_ +
                     u" COMPOSICAO_VIRTUAL FROM NIMBO_VEN.ITEM_PEDIDO%1 I, NIMBO_VEN.PRODUTO%1 PR"
                     " WHERE PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND I.SEQUENCIAL_PEDIDO = :PEDIDO"
                     " ORDER BY I.SEQUENCIAL_ITEM_PEDIDO"_s.arg(l),
                 [pedido](db::TQuery& c) { c.ParamByName(u"PEDIDO"_s).SetAsFloat(pedido); });
    return !q->IsEmpty() && (q->Fields(0).AsInteger() == 1 || q->Fields(1).AsInteger() == 1);
}

// Tells whether an item's product takes part in GRUPO_PRODUTO, either as a member or as the
// product being replaced. One matching item is enough, and the same suffix goes to each table in
// the query.
bool TF_ExportacaoProdutosExpedidos::Similar(double pedido, const QString& link) const
{
    const QString l = link == kLocal ? QString() : u"@MASTER"_s;
    auto q = Consulta(
        u"SELECT /*PRG #6174*/ I.SEQUENCIAL_ITEM_PEDIDO FROM NIMBO_VEN.ITEM_PEDIDO%1 I"
        " WHERE I.SEQUENCIAL_PEDIDO = :PEDIDO"
        " AND (I.SEQUENCIAL_PRODUTO IN (SELECT G.SEQUENCIAL_PRODUTO FROM NIMBO_VEN.GRUPO_PRODUTO%1 G)"
        " OR I.SEQUENCIAL_PRODUTO IN (SELECT G.PRODUTO_SUBSTITUIDO FROM NIMBO_VEN.GRUPO_PRODUTO%1 G))"_s.arg(
            l),
        [pedido](db::TQuery& c) { c.ParamByName(u"PEDIDO"_s).SetAsFloat(pedido); });
    return !q->IsEmpty();
}

// Shows the boxes of an order in one of the two lists. produto is a product code and 0 brings the
// whole order; opening the query also refreshes the transfer buttons.
void TF_ExportacaoProdutosExpedidos::AbreCaixas(db::TQuery& lista, const QString& link, double pedido,
                                                double produto)
{
    lista.Close();
    // The text is set before the binding, since the parameters belong to the text in use.
    lista.SetSQLText(link == kLocal ? Q_Pedido_Normal : Q_Pedido_DBLink);
    lista.ParamByName(u"sequencial_pedido"_s).SetAsFloat(pedido);
    lista.ParamByName(u"codigo_produto"_s).SetAsFloat(produto);
    lista.Open();
}

// Checks the source item, or the whole order when the field holds 0, then opens its boxes. It
// looks for the side again through the order's items, local first, and does not rely on
// link_PedidoOrigem.
void TF_ExportacaoProdutosExpedidos::Edt_ItemOrigemExit(QObject*)
{
    const double pedido = nedtPedOrigem->Value();
    if (pedido == 0) return;
    const double produto = Edt_ItemOrigem->Value();
    const QString busca =
        u"SELECT /*PRG #6174*/ pr.descricao, i.sequencial_item_pedido"
        " FROM nimbo_ven.item_pedido%1 i, nimbo_ven.produto%1 pr"
        " WHERE pr.sequencial_produto = i.sequencial_produto AND i.sequencial_pedido = :pedido"
        " AND ((:produto = 0) OR (pr.codigo_produto = :produto))"
        " ORDER BY i.sequencial_item_pedido"_s;
    const auto binds = [pedido, produto](db::TQuery& c) {
        c.ParamByName(u"pedido"_s).SetAsFloat(pedido);
        c.ParamByName(u"produto"_s).SetAsFloat(produto);
    };
    QString link = kLocal;
    auto q = Consulta(busca.arg(QString()), binds);
    if (q->IsEmpty()) {
        link = kRemoto;
        q = Consulta(busca.arg(u"@MASTER"_s), binds);
        if (q->IsEmpty()) {
            lb_ItemOrigem->SetCaption(QString());
            Erro(u"Item Pedido inexistente!"_s, Edt_ItemOrigem);
        }
    }
    // If a product stands on several items, the lowest item key is kept: with items 501 and 507,
    // nSeqItemPedidoOrigem becomes 501. The list still shows the boxes of both, as it filters by
    // product code.
    if (produto != 0) {
        lb_ItemOrigem->SetCaption(q->Fields(0).AsString());
        nSeqItemPedidoOrigem = q->Fields(1).AsFloat();
    } else {
        // Composed and similar products need a target item chosen by the user, so a transfer of
        // the whole order is refused before any box is listed.
        if (Composto(pedido, link)) {
            lb_ItemOrigem->SetCaption(QString());
            Erro(u"O Pedido Origem possui itens com produto composto! É necessário transferir item a item!"_s,
                 Edt_ItemOrigem);
        }
        if (Similar(pedido, link)) {
            lb_ItemOrigem->SetCaption(QString());
            Erro(u"O Pedido Origem possui itens com produto similar! É necessário transferir item a item!"_s,
                 Edt_ItemOrigem);
        }
        lb_ItemOrigem->SetCaption(kTodos);
        // Zero leaves the way back open to any item of the source order that ships the product.
        nSeqItemPedidoOrigem = 0;
    }
    AbreCaixas(*Q_Origem, link, pedido, produto);
    Foca(nedtPedDestino);
}

// Finds the receiving item and opens the boxes that the destination already holds. Unlike the
// source, a whole order is accepted here without looking at composed or similar products.
void TF_ExportacaoProdutosExpedidos::Edt_ItemDestinoExit(QObject*)
{
    const double pedido = nedtPedDestino->Value();
    if (pedido == 0) return;
    const double produto = Edt_ItemDestino->Value();
    const auto binds = [pedido, produto](db::TQuery& c) {
        c.ParamByName(u"pedido"_s).SetAsFloat(pedido);
        c.ParamByName(u"produto"_s).SetAsFloat(produto);
    };
    // an order without items is still found on its own side
    QString link = kLocal;
    // For an order without items, NVL falls back to the product's own key, so the join holds for
    // any product and the result is not empty. The order is thus recognised as local instead of
    // being sought on the master.
    auto q =
        Consulta(u"SELECT /*PRG #6174*/ pr.descricao, i.sequencial_item_pedido"
                 " FROM nimbo_ven.pedido p"
                 " LEFT JOIN nimbo_ven.item_pedido i ON i.sequencial_pedido = p.sequencial_pedido"
                 " JOIN nimbo_ven.produto pr ON pr.sequencial_produto = NVL(i.sequencial_produto, "
                 "pr.sequencial_produto)"
                 " WHERE p.sequencial_pedido = :pedido AND ((:produto = 0) OR (pr.codigo_produto = :produto))"
                 " ORDER BY i.sequencial_item_pedido"_s,
                 binds);
    if (q->IsEmpty()) {
        link = kRemoto;
        q = Consulta(u"SELECT /*PRG #6174*/ pr.descricao, i.sequencial_item_pedido"
                     " FROM nimbo_ven.item_pedido@MASTER i, nimbo_ven.produto@MASTER pr"
                     " WHERE pr.sequencial_produto = i.sequencial_produto AND i.sequencial_pedido = :pedido"
                     " AND ((:produto = 0) OR (pr.codigo_produto = :produto))"
                     " ORDER BY i.sequencial_item_pedido"_s,
                     binds);
        if (q->IsEmpty()) {
            Lb_ItemDestino->SetCaption(QString());
            Erro(u"Item Pedido inexistente!"_s, Edt_ItemDestino);
        }
    }
    if (produto != 0) {
        Lb_ItemDestino->SetCaption(q->Fields(0).AsString());
        // The item key is null when the order has no items yet; 0 then means that no particular
        // item is targeted.
        nSeqItemPedidoDestino = q->Fields(1).IsNull() ? 0 : q->Fields(1).AsFloat();
    } else {
        Lb_ItemDestino->SetCaption(kTodos);
        nSeqItemPedidoDestino = 0;
    }
    AbreCaixas(*Q_Destino, link, pedido, produto);
}

// ---- showing, closing and the invoice cancellation ------------------------------------------------

void TF_ExportacaoProdutosExpedidos::FormShow(QObject* Sender)
{
    // Orders set by the calling code are checked and locked. In an invoice cancellation with
    // simple products the whole transfer then runs without the user; with composed or similar
    // products the controls stay open for work item by item.
    TF_Single_Form::FormShow(Sender);
    for (TSpeedButton* b : {btnOrigemDestino, btnOrigemDestinoTodos, btnDestinoOrigem, btnDestinoOrigemTodos})
        b->SetEnabled(false);
    // The field is locked only after its check succeeds. If the check aborts, the line that
    // disables it is not reached.
    if (nedtPedOrigem->Value() != 0) {
        nedtPedOrigemExit(nedtPedOrigem);
        nedtPedOrigem->SetEnabled(false);
    }
    if (nedtPedDestino->Value() != 0) {
        nedtPedDestinoExit(nedtPedDestino);
        nedtPedDestino->SetEnabled(false);
    }
    // Ordinary use and returns end here, and so does undoing, where
    // DesfazerTransferenciaPedidoOrigemDestino carries on with its own steps.
    if (!executandoCancelamentoNFe || vDesfazerTransferenciaPedido) return;
    if (!vSimilarComposicao) {
        Edt_ItemOrigem->SetEnabled(true);
        // Opens the source list that the next test and the transfer read.
        Edt_ItemOrigemExit(Edt_ItemOrigem);
        btnOrigemDestinoTodos->SetEnabled(true);
        // No question appears, since the handler skips its confirmation during an invoice
        // cancellation.
        if (Q_Origem->Active() && !Q_Origem->IsEmpty()) btnOrigemDestinoTodosClick(btnOrigemDestinoTodos);
        Edt_ItemDestino->SetEnabled(true);
        // Run after the transfer, so the destination list opens with the boxes it has just
        // received.
        Edt_ItemDestinoExit(Edt_ItemDestino);
    }
    // Simple products have been moved by now, so the screen is locked for viewing. For composed or
    // similar products the same loop enables the controls.
    for (QWidget* w : std::initializer_list<QWidget*>{
             nedtPedOrigem, nedtPedDestino, Edt_ItemOrigem, Edt_ItemDestino, gbOrigem, pnlBotoes, gbDestino,
             btnDestinoOrigemTodos, btnDestinoOrigem, btnOrigemDestinoTodos, b_item_origem, b_item_destino})
        w->setEnabled(vSimilarComposicao);
    // Both orders come from the calling code in a cancellation, so neither can be replaced through
    // a search.
    btnPsqPedOrigem->SetEnabled(false);
    btnPsqPedDestino->SetEnabled(false);
}

// Leaves in vFinalizadaTransferencia whether the source order of an invoice cancellation has run
// out of boxes. In other uses the flag ends up false.
void TF_ExportacaoProdutosExpedidos::FormClose(QObject*, TCloseAction&)
{
    vFinalizadaTransferencia = false;
    const double origem = nedtPedOrigem->Value();
    if (!executandoCancelamentoNFe || origem == 0) return;
    if (vSimilarComposicao) {
        // The exit handler refuses a whole order of this kind, so the product codes are opened one
        // at a time. The flag starts true if the order has products, and a single list that still
        // holds boxes clears it for good.
        auto q =
            Consulta(u"SELECT DISTINCT p.codigo_produto FROM nimbo_ven.item_pedido i, nimbo_ven.produto p"
                     " WHERE p.sequencial_produto = i.sequencial_produto AND i.sequencial_pedido = :pedido"_s,
                     [origem](db::TQuery& c) { c.ParamByName(u"pedido"_s).SetAsFloat(origem); });
        vFinalizadaTransferencia = !q->IsEmpty();
        for (; !q->Eof(); q->Next()) {
            Edt_ItemOrigem->SetValue(q->Fields(0).AsInteger());
            Edt_ItemOrigemExit(Edt_ItemOrigem);
            if (!Q_Origem->IsEmpty()) vFinalizadaTransferencia = false;
        }
    } else {
        // Opened directly with product 0, as simple orders can be listed whole. An unresolved link
        // counts as local.
        AbreCaixas(*Q_Origem, link_PedidoOrigem.isEmpty() ? kLocal : link_PedidoOrigem, origem, 0);
        vFinalizadaTransferencia = Q_Origem->IsEmpty();
    }
}

// Entry point for an invoice cancellation: presets both orders, finds out whether their products
// need handling item by item, and shows the form. If either order is 0 nothing changes.
void TF_ExportacaoProdutosExpedidos::SetarPedidoOrigemDestino(double AOrigem, double ADestino)
{
    if (AOrigem == 0 || ADestino == 0) return;
    executandoCancelamentoNFe = true;
    vSimilarComposicao = false;
    // Assigned while the form is not yet shown; FormShow later validates the two orders, as their
    // fields are no longer 0.
    nedtPedOrigem->SetValue(int(AOrigem));
    nedtPedDestino->SetValue(int(ADestino));
    Edt_ItemOrigem->SetValue(0);
    Edt_ItemDestino->SetValue(0);
    QString cliente;
    // Resolved without a restriction, because the source may be invoiced. Only the side is used
    // here, and an order that was not found is examined as local.
    const QString link = ResolvePedido(AOrigem, QString(), cliente);
    vSimilarComposicao =
        Composto(AOrigem, link.isEmpty() ? kLocal : link) || Similar(AOrigem, link.isEmpty() ? kLocal : link);
    // While undoing, the caller drives the form itself and no window opens.
    if (!vDesfazerTransferenciaPedido) ShowModal();
}

// Takes the boxes of a cancelled transfer back from ADestino to AOrigem without showing the form.
// Returns true when there was nothing to do or the boxes went back, and false when composed or
// similar products still have boxes in the destination.
bool TF_ExportacaoProdutosExpedidos::DesfazerTransferenciaPedidoOrigemDestino(double AOrigem, double ADestino)
{
    if (AOrigem == 0 || ADestino == 0) return true;
    // Must be set before SetarPedidoOrigemDestino, which would otherwise open the modal window,
    // and before FormShow, which would otherwise start the forward transfer.
    vDesfazerTransferenciaPedido = true;
    executandoCancelamentoNFe = true;
    vSimilarComposicao = false;
    SetarPedidoOrigemDestino(AOrigem, ADestino);
    // An earlier showing may have locked these fields, so they are opened again before being
    // filled.
    for (TNumEdit* e : {nedtPedOrigem, nedtPedDestino, Edt_ItemOrigem, Edt_ItemDestino})
        e->SetEnabled(true);
    nedtPedOrigem->SetValue(int(AOrigem));
    nedtPedDestino->SetValue(int(ADestino));
    Edt_ItemOrigem->SetValue(0);
    Edt_ItemDestino->SetValue(0);
    // Called directly for its checks, which resolve the side of both orders; TransfereCaixas needs
    // the two links.
    FormShow(this);
    // The items of such orders cannot be matched automatically, so the method only tests whether
    // the destination still has boxes and leaves moving them to the user.
    if (vSimilarComposicao) {
        auto q = Consulta(u"SELECT 1 FROM NIMBO_VEN.ITEM_PEDIDO_LOTE T, NIMBO_VEN.ITEM_PEDIDO I"
                          " WHERE I.SEQUENCIAL_ITEM_PEDIDO = T.SEQUENCIAL_ITEM_PEDIDO"
                          " AND I.SEQUENCIAL_PEDIDO = :DESTINO"_s,
                          [ADestino](db::TQuery& c) { c.ParamByName(u"DESTINO"_s).SetAsFloat(ADestino); });
        if (!q->IsEmpty()) {
            MessageDlg(u"Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra "
                       "serem transferidos para o Pedido de Destino! Por favor, clique novamente em "
                       "\"Transferência Expedição\" de todos os Pedidos de Destino"_s,
                       mtError, {mbOK});
            return false;
        }
        return true;
    }
    Edt_ItemOrigem->SetEnabled(true);
    Edt_ItemDestino->SetEnabled(true);
    // These two exits open both lists and, with item 0, clear the target items, so that a box may
    // go back to any item that ships its product.
    Edt_ItemOrigemExit(Edt_ItemOrigem);
    Edt_ItemDestinoExit(Edt_ItemDestino);
    btnDestinoOrigemTodos->SetEnabled(true);
    // An empty destination is no error here: TransfereCaixas returns quietly while undoing.
    btnDestinoOrigemTodosClick(btnDestinoOrigemTodos);
    return true;
}

// ---- the transfer ---------------------------------------------------------------------------------

namespace {

const QString kSelecionadas =
    u"Deseja transferir as caixas selecionadas e atualizar as quantidades dos itens de pedido origem/destino ?"_s;
const QString kTodas =
    u"Deseja transferir todas caixas e atualizar as quantidades dos itens de pedido origem/destino ?"_s;

bool Confirma(const QString& pergunta)
{
    return MessageDlgCaption(u".:: Confirmação ::."_s, pergunta, mtConfirmation, {mbYes, mbNo}) == mrYes;
}

} // namespace

void TF_ExportacaoProdutosExpedidos::btnOrigemDestinoClick(QObject*)
{
    // nTodos records which kind of transfer was asked for: 0 for selected boxes in either
    // direction, 1 for all boxes to the destination and 2 for all boxes back.
    nTodos = 0;
    if (!Confirma(kSelecionadas)) return;
    TransfereCaixas(*cxGridOrigem, *cxGridDestino, nedtPedOrigem->Value(), nedtPedDestino->Value(),
                    nSeqItemPedidoDestino, link_PedidoOrigem, link_PedidoDestino, false);
}

void TF_ExportacaoProdutosExpedidos::btnOrigemDestinoTodosClick(QObject*)
{
    nTodos = 1;
    // The question is skipped in an invoice cancellation, where FormShow starts the transfer from
    // code.
    if (!executandoCancelamentoNFe && !Confirma(kTodas)) return;
    TransfereCaixas(*cxGridOrigem, *cxGridDestino, nedtPedOrigem->Value(), nedtPedDestino->Value(),
                    nSeqItemPedidoDestino, link_PedidoOrigem, link_PedidoDestino, true);
}

void TF_ExportacaoProdutosExpedidos::btnDestinoOrigemClick(QObject*)
{
    nTodos = 0;
    if (!Confirma(kSelecionadas)) return;
    // The way back swaps orders, links and grids, and aims at the source item instead of the
    // destination item.
    TransfereCaixas(*cxGridDestino, *cxGridOrigem, nedtPedDestino->Value(), nedtPedOrigem->Value(),
                    nSeqItemPedidoOrigem, link_PedidoDestino, link_PedidoOrigem, false);
}

void TF_ExportacaoProdutosExpedidos::btnDestinoOrigemTodosClick(QObject*)
{
    nTodos = 2;
    // Skipped for the same reason when DesfazerTransferenciaPedidoOrigemDestino calls this
    // handler.
    if (!executandoCancelamentoNFe && !Confirma(kTodas)) return;
    TransfereCaixas(*cxGridDestino, *cxGridOrigem, nedtPedDestino->Value(), nedtPedOrigem->Value(),
                    nSeqItemPedidoOrigem, link_PedidoDestino, link_PedidoOrigem, true);
}

// Gives the PL/SQL block that moves one box between the two sides. The variants share the
// parameters :id_item_pedido_lote and :seq_item_pedido_destino, so the caller binds them alike. An
// empty string means that one of the orders has no known side.
QString TF_ExportacaoProdutosExpedidos::Movimento(const QString& linkDe, const QString& linkPara)
{
    // Within the local database the box keeps its key and only changes its item; the package then
    // brings the reception consistency records into line.
    if (linkDe == kLocal && linkPara == kLocal)
        return uR"(BEGIN
  UPDATE nimbo_ven.item_pedido_lote SET sequencial_item_pedido = :seq_item_pedido_destino
   WHERE id_item_pedido_lote = :id_item_pedido_lote;
  nimbo_ven.pkg_item_pedido_lote.atualiza_consist_item_recepcao(:id_item_pedido_lote);
END;)"_s;
    // Replication mode is switched off at the end of the normal path and again in the exception
    // handler before RAISE, so a failed update does not leave it on.
    if (linkDe == kRemoto && linkPara == kRemoto)
        // the master's consistency records follow the box there (the box package called through the
        // link would work on the workstation's own records)
        return uR"(BEGIN
  NIMBO.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER;
  BEGIN
    UPDATE nimbo_ven.item_pedido_lote@MASTER SET sequencial_item_pedido = :seq_item_pedido_destino
     WHERE id_item_pedido_lote = :id_item_pedido_lote;
    UPDATE nimbo_ven.consistencia_item_recepcao@MASTER SET sequencial_pedido =
           (SELECT i.sequencial_pedido FROM nimbo_ven.item_pedido@MASTER i
             WHERE i.sequencial_item_pedido = :seq_item_pedido_destino)
     WHERE id_item_pedido_lote = :id_item_pedido_lote;
    NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;
  EXCEPTION WHEN OTHERS THEN
    NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;
    RAISE;
  END;
END;)"_s;
    // Between databases a box cannot simply change its item, so it is copied and the original
    // deleted. Its key is drawn again from the receiving side's sequence; the old
    // id_item_pedido_lote is no longer valid afterwards.
    if ((linkDe == kLocal && linkPara == kRemoto) || (linkDe == kRemoto && linkPara == kLocal)) {
        const QString para = linkPara == kRemoto ? u"@MASTER"_s : QString();
        const QString de = linkDe == kRemoto ? u"@MASTER"_s : QString();
        return uR"(BEGIN
  BEGIN
    NIMBO.PKG_RPL.ENABLE_REPLICATION_MODE;
    NIMBO.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER;)"_s +
               kCopiaCaixa.arg(para, de) + uR"(
    NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE;
    NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;
  EXCEPTION WHEN OTHERS THEN
    NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE;
    NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;
    RAISE;
  END;
END;)"_s;
    }
    return {};
}

// Cancels a logged movement instead of logging its reverse. If the log row found for the box joins
// the same two orders, in either direction, it is deleted and true is returned. A box logged from
// 100 to 200 and now going from 200 to 100 thus loses that row and gets no new one.
bool TF_ExportacaoProdutosExpedidos::DesfazControleEtiqueta(const QString& caixa, double pedidoA,
                                                            double pedidoB)
{
    auto q = Consulta(
        u"SELECT ID_CONTROLE_ETIQUETA, SEQUENCIAL_PEDIDO_ORIGEM, SEQUENCIAL_PEDIDO_DESTINO FROM "
        "NIMBO_VEN.CONTROLE_ETIQUETA WHERE NUMERO_CAIXA = :NUMERO_CAIXA ORDER BY ID_CONTROLE_ETIQUETA"_s,
        [&caixa](db::TQuery& c) { c.ParamByName(u"NUMERO_CAIXA"_s).SetAsString(caixa); });
    if (q->IsEmpty()) return false;
    const double origem = q->Fields(1).AsFloat(), destino = q->Fields(2).AsFloat();
    if (!((origem == pedidoA && destino == pedidoB) || (origem == pedidoB && destino == pedidoA)))
        return false;
    std::unique_ptr<db::TQuery> apaga = NovaConsulta(
        {u"DELETE FROM NIMBO_VEN.CONTROLE_ETIQUETA WHERE ID_CONTROLE_ETIQUETA = :ID_CONTROLE_ETIQUETA"_s});
    apaga->ParamByName(u"ID_CONTROLE_ETIQUETA"_s).SetAsFloat(q->Fields(0).AsFloat());
    apaga->ExecSQL();
    return true;
}

// Moves the selected boxes, or all of them, from the list in de to pedidoPara. Each box goes to
// the first item that ships its product, after which the touched items are recomputed and the
// moves logged. Refusals end in EAbort and database errors in an Exception; both undo a
// transaction started here.
void TF_ExportacaoProdutosExpedidos::TransfereCaixas(TDBGrid& de, TDBGrid&, double pedidoDe,
                                                     double pedidoPara, double itemAlvo,
                                                     const QString& linkDe, const QString& linkPara,
                                                     bool todos)
{
    // Keys left in lists 1 and 2 by an earlier transfer would have their items recomputed along
    // with the new ones.
    LimpaClausulaIn(1);
    LimpaClausulaIn(2);
    db::TDataSet& fonte = *de.DataSet();
    if (!fonte.Active() || fonte.IsEmpty()) {
        // While undoing, an empty list means that there is nothing to bring back.
        if (vDesfazerTransferenciaPedido) return;
        MessageDlg(u"Nenhum Registro encontrado para transferir !"_s, mtError, {mbOK});
        Abort();
    }
    // When a single source item was chosen, its counterpart must be named as well. The test reads
    // the two fields themselves, so it holds for both directions.
    if (Edt_ItemOrigem->Value() != 0 && Edt_ItemDestino->Value() == 0)
        Erro(u"Selecione o item de destino!"_s, nullptr);
    // Selecting row by row lets both kinds of transfer share the loop below. The old selection is
    // cleared first, and the cursor is left at the end of the list.
    if (todos) {
        de.SelectedRows.Clear();
        for (fonte.First(); !fonte.Eof(); fonte.Next())
            de.SelectedRows.SetCurrentRowSelected(true);
    }
    if (de.SelectedRows.Count() == 0)
        Erro(u"Selecione a(s) etiqueta(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !"_s,
             nullptr);
    if (pedidoDe == 0) Erro(u"É necessário selecionar o pedido onde se encontram as etiquetas !"_s, nullptr);
    if (pedidoPara == 0)
        Erro(u"É necessário selecionar o pedido para onde serão movidas as etiquetas !"_s, nullptr);
    // An order with situation F may not lose boxes in ordinary use; returns and invoice
    // cancellations are exempt, as they work on invoiced orders.
    if (!executandoDevolucao && !executandoCancelamentoNFe &&
        BuscaCampo(u"NIMBO_VEN.PEDIDO"_s, u"SITUACAO"_s, u"SEQUENCIAL_PEDIDO"_s, QString(), pedidoDe)
                .toString() == u"F"_s)
        Erro(u"Não é permitido exportar caixas de Pedidos já Faturados!"_s, nullptr);

    // A list of its own, so the loop does not depend on the grid's selection while the cursor
    // moves.
    const QList<db::TBookmark> escolhidas = de.SelectedRows.List();
    // Disabled while the loop moves through its rows; reabre enables it again on each way out of
    // the try block.
    de.setEnabled(false);
    db::TDatabase& banco = DataModule_Library->Database1;
    // If the caller already has a transaction open, the moves join it, and committing or rolling
    // back stays with the caller.
    const bool propria = !banco.InTransaction();
    if (propria) banco.StartTransaction();
    // Reads the lists again, keeping their SQL and parameters. It runs after the commit or
    // rollback so that the grids show the final state; a list that was closed stays closed.
    const auto reabre = [this, &de] {
        de.setEnabled(true);
        for (db::TQuery* q : {Q_Origem, Q_Destino}) {
            if (!q->Active()) continue;
            q->Close();
            q->Open();
        }
    };
    try {
        const QString movimento = Movimento(linkDe, linkPara);
        // Thrown inside the try block so that the transaction is rolled back and the grid enabled
        // again.
        if (movimento.isEmpty()) throw Exception(u"Pedido de origem ou destino não localizado!"_s);
        Q_Item_Pedido_Destino->Close();
        Q_Item_Pedido_Destino->SetSQLText(linkPara == kLocal ? Q_Item_Pedido_DestinoLocal
                                                             : Q_Item_Pedido_DestinoRemoto);
        // Asked once for the source order: only categories that generate entry consistency have
        // records to remove as boxes leave.
        const bool consistencia =
            !Consulta(u"SELECT 1 FROM nimbo_ven.pedido p, nimbo_ven.categoria_pedido c"
                      " WHERE c.sequencial_categoria_pedido = p.sequencial_categoria_pedido"
                      " AND c.gera_consistencia_entrada = 1 AND p.sequencial_pedido = :pedido"_s,
                      [pedidoDe](db::TQuery& c) { c.ParamByName(u"pedido"_s).SetAsFloat(pedidoDe); })
                 ->IsEmpty();
        QStringList naoTransferidos;
        QString ultimoNaoTransferido;
        QList<double> itensDe, itensPara;
        QStringList movidas;
        for (const db::TBookmark& b : escolhidas) {
            // The list is not read again until reabre, so the bookmarks of boxes already moved
            // remain usable.
            fonte.GotoBookmark(b);
            const double caixa = fonte.FieldByName(u"ID_ITEM_PEDIDO_LOTE"_s).AsFloat();
            const QString etiqueta = fonte.FieldByName(u"NUMERO_CAIXA"_s).AsString();
            const QString produto = fonte.FieldByName(u"PRODUTO"_s).AsString();
            db::TQuery& itens = *Q_Item_Pedido_Destino;
            // The item is looked up for each box, by the product shipped and not the one ordered.
            // If the box holds a product that is a child of the product on item 900, the query
            // returns 900.
            itens.Close();
            itens.ParamByName(u"sequencial_produto_expedido"_s)
                .SetAsFloat(fonte.FieldByName(u"PRODUTO_EXPEDIDO"_s).AsFloat());
            itens.ParamByName(u"sequencial_pedido"_s).SetAsFloat(pedidoPara);
            // With 0, any item of the order may receive the box; another value limits the search
            // to that item.
            itens.ParamByName(u"sequencial_item_pedido"_s).SetAsFloat(itemAlvo);
            itens.Open();
            if (itens.IsEmpty()) {
                // the first entry carries the heading: the last product is compared on its own
                if (naoTransferidos.isEmpty())
                    naoTransferidos << u"Os seguintes produtos não estão cadastrados no pedido destino e não "
                                       "puderam ser transferidos.\r"_s +
                                           produto;
                else if (ultimoNaoTransferido != produto)
                    naoTransferidos << produto;
                // Boxes of products A, A and B in that order give two entries, since the second A
                // equals the last one kept. The loop goes on, so one unmatched product does not
                // stop the others.
                ultimoNaoTransferido = produto;
                continue;
            }
            std::unique_ptr<db::TQuery> move = NovaConsulta({movimento});
            move->ParamByName(u"id_item_pedido_lote"_s).SetAsFloat(caixa);
            // Several items may fit; the query sorts them by key, so the lowest receives the box.
            move->ParamByName(u"seq_item_pedido_destino"_s).SetAsFloat(itens.Fields(0).AsFloat());
            move->ExecSQL();
            // Still the item being left, although the box has moved, because fonte has not been
            // read again.
            const double itemDe = fonte.FieldByName(u"SEQUENCIAL_ITEM_PEDIDO"_s).AsFloat();
            itensDe << itemDe;
            // The same item may be written many times, as its boxes are moved one by one; the
            // statements that use the list read it with DISTINCT.
            GravaClausulaIn(1, itemDe);
            itensPara << itens.Fields(0).AsFloat();
            GravaClausulaIn(2, itens.Fields(0).AsFloat());
            movidas << etiqueta;
            // the reception-consistency records of a box that left its order
            if (consistencia) {
                std::unique_ptr<db::TQuery> apaga = NovaConsulta(
                    {u"delete from nimbo_ven.consistencia_item_recepcao where numero_caixa = :numero_caixa"_s,
                     u"and sequencial_pedido = :sequencial_Pedido "_s});
                apaga->ParamByName(u"numero_caixa"_s).SetAsString(etiqueta);
                apaga->ParamByName(u"sequencial_Pedido"_s).SetAsFloat(pedidoDe);
                apaga->ExecSQL();
            }
        }
        // Skipped when no box found an item. Otherwise both lists have entries, as they grow
        // together, so the target part is present and the block never lacks a statement.
        if (!itensDe.isEmpty() || !itensPara.isEmpty()) {
            QString bloco = u"BEGIN \n"_s;
            // In returns and invoice cancellations the source items keep their shipped quantities,
            // although their boxes have gone.
            if (!itensDe.isEmpty() && !executandoDevolucao && !executandoCancelamentoNFe) {
                // Local items are recomputed by the box package, master items by the UPDATE that
                // AtualizaItensMaster writes.
                if (linkDe == kLocal)
                    bloco +=
                        u"  for reg in (select sequencial_item_pedido\n  from nimbo_ven.item_pedido\n"
                        "  where sequencial_item_pedido in (select distinct numero from nimbo.clausula_in "
                        "where chave = 1) )\n  loop \n"
                        "    "
                        "nimbo_ven.pkg_item_pedido_lote.atualiza_item_pedido(reg.sequencial_item_pedido);\n"
                        "  end loop; \n"_s;
                else
                    bloco += AtualizaItensMaster(1, false);
            }
            // Receiving items are marked as shipped before their quantities are recomputed.
            if (!itensPara.isEmpty()) {
                if (linkPara == kLocal)
                    bloco +=
                        u"  for reg in (select sequencial_item_pedido\n  from nimbo_ven.item_pedido\n"
                        "  where sequencial_item_pedido in (select distinct numero from nimbo.clausula_in "
                        "where chave = 2) )\n  loop \n"
                        "    update nimbo_ven.item_pedido set expedido = 1\n"
                        "     where sequencial_item_pedido = reg.sequencial_item_pedido;\n"
                        "    "
                        "nimbo_ven.pkg_item_pedido_lote.atualiza_item_pedido(reg.sequencial_item_pedido);\n"
                        "  end loop; \n"_s;
                else
                    bloco += AtualizaItensMaster(2, true);
            }
            bloco += u"END;  "_s;
            // Run once after the last move, so the sums already see the boxes in their new places.
            std::unique_ptr<db::TQuery> atualiza = NovaConsulta({bloco});
            atualiza->ExecSQL();
        }
        if (!naoTransferidos.isEmpty()) {
            MessageDlg(naoTransferidos.join(u'\r'), mtInformation, {mbOK});
        } else {
            // each box moved is logged, or loses the log row of the move it undoes
            for (const QString& etiqueta : movidas) {
                // A move that undoes a logged one needs no entry of its own.
                if (DesfazControleEtiqueta(etiqueta, pedidoDe, pedidoPara)) continue;
                // The same prepared insertion is used for each box, with a fresh key from the
                // sequence.
                Q_Controle->ParamByName(u"ID_CONTROLE_ETIQUETA"_s)
                    .SetAsFloat(ProximaSequencia(u"NIMBO_VEN.SQ_CONTROLE_ETIQUETA"_s));
                Q_Controle->ParamByName(u"NUMERO_CAIXA"_s).SetAsString(etiqueta);
                Q_Controle->ParamByName(u"SEQUENCIAL_PEDIDO_ORIGEM"_s).SetAsFloat(pedidoDe);
                Q_Controle->ParamByName(u"SEQUENCIAL_PEDIDO_DESTINO"_s).SetAsFloat(pedidoPara);
                Q_Controle->ParamByName(u"DATA_TRANSFERENCIA"_s).SetAsDateTime(db::Now());
                Q_Controle->ExecSQL();
            }
        }
    } catch (const EAbort&) {
        // Only a transaction started here is rolled back. EAbort then travels on unchanged, which
        // keeps it silent for the user.
        if (propria && banco.InTransaction()) banco.Rollback();
        reabre();
        throw;
    } catch (const std::exception& e) {
        // Exception keeps its text as a QString, while other exceptions offer only what(), which
        // is read as UTF-8.
        const QString mensagem = dynamic_cast<const Exception*>(&e)
                                     ? static_cast<const Exception&>(e).Message()
                                     : QString::fromUtf8(e.what());
        if (propria && banco.InTransaction()) banco.Rollback();
        reabre();
        // Thrown after the rollback and the refresh, so callers meet a single exception type
        // carrying the original text.
        throw Exception(mensagem);
    }
    // Inside a caller's transaction nothing is committed here, and the moves become final only
    // with the caller's commit.
    if (propria && banco.InTransaction()) banco.Commit();
    reabre();
}
