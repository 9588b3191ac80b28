/*
 * Runs the order entry used by the goods returns: header codes, items, notes and discounts of one
 * order. The order record is not its own but the wizard's Q_Pedido, reached through Pedido() and
 * Campo(), so the wizard must exist before this form and outlive it. The constructor builds
 * controls, queries and handlers; FormShow then loads the company's parameters, the user's rights
 * and the data of the current order, and runs again for a new one. Leaving a header field runs a
 * rule that checks the code and fills in what depends on it, and a search writes its result and
 * runs the same rule. A refusal ends in Abort, which also stops the action that caused it, and
 * visualizando_ keeps searches, rules and saving from touching an order that is only being viewed.
 */
#include "src/returns/U_DevolucaoDigitacaoPedido.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/ModoVisualizacao.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/returns/U_AprovacaoTituloPagarDetalhe.h"
#include "src/returns/U_DevolucaoMercadoriaAssistente.h"
#include "src/returns/U_OrigemDevolucao.h"

#include <QBoxLayout>
#include <QGridLayout>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

// The return detail reads the title and the order through this pointer in history mode, and sets
// it itself when it shows an order from the approval.
TF_DevolucaoDigitacaoPedido* F_DevolucaoDigitacaoPedido = nullptr;

namespace {

// One code field of the header: the label, the edit bound to the order record, its search button
// and the description.
struct Codigo
{
    // The references lead to the form's own members: Linha creates the controls and stores them
    // through these, so a temporary Codigo written in the call is enough. The names are Latin-1
    // literals and become both object names and field names.
    TDBEdit*& edit;
    const char* nomeEdit;
    const char* campo;
    TSpeedButton*& botao;
    const char* nomeBotao;
    TDBText*& texto;
    const char* nomeTexto;
    const char* descricao;
};

// Lays one code field over four grid columns, starting at coluna: label, edit, button,
// description. The edit and the description bind to the same source but to different fields, so
// the description follows when an exit rule writes it into the order.
void Linha(QWidget* pai, QGridLayout* grade, int linha, int coluna, const QString& legenda, const Codigo& c,
           db::TDataSource* ds, int largura = 70)
{
    auto* l = new TLabel(pai, QString(), legenda);
    c.edit = new TDBEdit(pai, QString::fromLatin1(c.nomeEdit));
    c.edit->SetDataSource(ds);
    c.edit->SetDataField(QString::fromLatin1(c.campo));
    c.edit->setFixedWidth(largura);
    // Lets the letter marked with & in the legend take the user to the edit.
    l->SetFocusControl(c.edit);
    c.botao = new TSpeedButton(pai, QString::fromLatin1(c.nomeBotao), u"..."_s);
    // The button takes no focus, so a click on it does not by itself leave the edit and start the
    // exit rule before the search has brought a value.
    c.botao->setFocusPolicy(Qt::NoFocus);
    c.botao->setToolTip(u"Pesquisa (F3)"_s);
    c.texto = new TDBText(pai, QString::fromLatin1(c.nomeTexto));
    c.texto->SetDataSource(ds);
    c.texto->SetDataField(QString::fromLatin1(c.descricao));
    c.texto->setMinimumWidth(180);
    grade->addWidget(l, linha, coluna);
    grade->addWidget(c.edit, linha, coluna + 1);
    grade->addWidget(c.botao, linha, coluna + 2);
    grade->addWidget(c.texto, linha, coluna + 3);
}

// Keeps null apart from zero: AsFloat alone would turn an empty code into 0. The null travels on
// to Consulta, which binds it as such, and an SQL comparison with null matches no row.
QVariant Valor(const db::TField& f)
{
    return f.IsNull() ? QVariant() : QVariant(f.AsFloat());
}

// Returns the query already open, on its first row, and owned by the caller through the
// unique_ptr. The names in valores must be parameters of the statement. Callers often use the
// result as a temporary just to ask IsEmpty, and the query is then gone at the end of that
// expression.
std::unique_ptr<db::TQuery> Consulta(const QString& sql, const QVariantMap& valores)
{
    std::unique_ptr<db::TQuery> q = NovaConsulta({sql});
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        db::TParam& p = q->ParamByName(it.key());
        // A null needs a type of its own, since there is no value to take it from; float fits the
        // numeric codes that are bound here.
        if (it.value().isNull() || !it.value().isValid()) {
            p.SetDataType(db::ftFloat);
            p.Clear();
        } else if (it.value().typeId() == QMetaType::QString) {
            p.SetAsString(it.value().toString());
        } else {
            p.SetAsFloat(it.value().toDouble());
        }
    }
    q->Open();
    return q;
}

} // namespace

// Reads nothing from the database: the state the form starts from is loaded by FormShow.
TF_DevolucaoDigitacaoPedido::TF_DevolucaoDigitacaoPedido(TComponent* owner) : TF_DetailGrid2(owner)
{
    build();
    OnShow = [this](QObject* s) { FormShow(s); };
}

// Dereferences the wizard's global on each call, so the wizard has to exist whenever a handler of
// this form runs. Nothing is kept here, so a reopened query is seen at once.
db::TQuery& TF_DevolucaoDigitacaoPedido::Pedido() const
{
    return *F_DevolucaoMercadoriaAssistente->Q_Pedido;
}

// Gives access to the order's field itself: a write changes the shared record. The order must
// therefore be in edit or insert state before a caller writes, which is why several handlers call
// Edit first.
db::TField& TF_DevolucaoDigitacaoPedido::Campo(const QString& nome) const
{
    return Pedido().FieldByName(nome);
}

// Data comes first, then the header panels, the tabs and the toolbar, and the handlers last, when
// the controls they capture have been created. Nothing is opened here.
void TF_DevolucaoDigitacaoPedido::build()
{
    setObjectName(u"F_DevolucaoDigitacaoPedido"_s);
    SetCaption(u"Digitação Pedido"_s);
    resize(900, 640);

    // Taken once, at construction: the header controls bind to the source found now. A wizard
    // created later would not be picked up, so the wizard has to come before the entry.
    db::TDataSource* ds =
        F_DevolucaoMercadoriaAssistente ? F_DevolucaoMercadoriaAssistente->DS_Pedido : nullptr;

    Q_Item_Pedido = new db::TQuery(this);
    Q_Item_Pedido->setObjectName(u"Q_Item_Pedido"_s);
    // A line sold by unit is valued through the net weight: 10 units of 2.5 kg at 4.00 give
    // 100.00, while 10 kg at 4.00 give 40.00. VALOR_TOTAL_GERAL repeats the order's total on each
    // line for the text below the grid. It rounds the sum and not the lines, so two lines worth
    // 0.004 show 0.00 each and 0.01 together.
    Q_Item_Pedido->SetSQLText(QStringLiteral(
        R"(SELECT /*PRG #5122*/ ITEM_PEDIDO.SEQUENCIAL_ITEM_PEDIDO, ITEM_PEDIDO.SEQUENCIAL_PRODUTO,
       ITEM_PEDIDO.SEQUENCIAL_PEDIDO, ITEM_PEDIDO.QUANTIDADE, ITEM_PEDIDO.VALOR_UNITARIO,
       ITEM_PEDIDO.VALOR_UNITARIO_TABELA, ITEM_PEDIDO.PRECO_CUSTO, ITEM_PEDIDO.DESCONTO, ITEM_PEDIDO.DATA_VALIDADE,
       ITEM_PEDIDO.QUANTIDADE_FATURAMENTO, ITEM_PEDIDO.UNIDADE_MEDIDA_FATURAMENTO,
       ITEM_PEDIDO.VALOR_UNITARIO_FATURAMENTO, ITEM_PEDIDO.PESO_MINIMO_NEGOCIADO, ITEM_PEDIDO.VALOR_UNITARIO_MINIMO,
       DECODE(ITEM_PEDIDO.TIPO_UNIDADE_MEDIDA, 'U', 'UN', 'P', 'KG') TIPO_UNIDADE_MEDIDA,
       PRODUTO.CODIGO_PRODUTO, PRODUTO.DESCRICAO NOME, PRODUTO.SEQUENCIAL_LINHA, PRODUTO.PESO_BRUTO,
       ROUND(DECODE(ITEM_PEDIDO.TIPO_UNIDADE_MEDIDA, 'U',
                    ITEM_PEDIDO.QUANTIDADE * PRODUTO.PESO_LIQUIDO * ITEM_PEDIDO.VALOR_UNITARIO,
                    ITEM_PEDIDO.QUANTIDADE * ITEM_PEDIDO.VALOR_UNITARIO), 2) VALOR_TOTAL,
       (SELECT ROUND(SUM(DECODE(I2.TIPO_UNIDADE_MEDIDA, 'U', I2.QUANTIDADE * P2.PESO_LIQUIDO * I2.VALOR_UNITARIO,
                                I2.QUANTIDADE * I2.VALOR_UNITARIO)), 2)
          FROM NIMBO_VEN.ITEM_PEDIDO I2, NIMBO_VEN.PRODUTO P2
         WHERE P2.SEQUENCIAL_PRODUTO = I2.SEQUENCIAL_PRODUTO
           AND I2.SEQUENCIAL_PEDIDO = ITEM_PEDIDO.SEQUENCIAL_PEDIDO
           AND I2.SEQUENCIAL_ITEM_PEDIDO > 0) VALOR_TOTAL_GERAL
  FROM NIMBO_VEN.ITEM_PEDIDO ITEM_PEDIDO, NIMBO_VEN.PRODUTO PRODUTO
 WHERE PRODUTO.SEQUENCIAL_PRODUTO = ITEM_PEDIDO.SEQUENCIAL_PRODUTO
   AND ITEM_PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
   AND ITEM_PEDIDO.SEQUENCIAL_ITEM_PEDIDO > 0
 ORDER BY ITEM_PEDIDO.SEQUENCIAL_ITEM_PEDIDO)"));
    UpdQ_Item_Pedido = std::make_unique<db::TUpdateSQL>();
    // Finds the row by the key as it was read (OLD_). Columns missing from the set list, such as
    // the discount and the expiry date, are not saved from this grid even if the record in memory
    // changes.
    UpdQ_Item_Pedido->ModifySQL = QStringList{QStringLiteral(
        "update /*PRG #5122*/ NIMBO_VEN.ITEM_PEDIDO set QUANTIDADE = :QUANTIDADE, VALOR_UNITARIO = "
        ":VALOR_UNITARIO, "
        "VALOR_UNITARIO_TABELA = :VALOR_UNITARIO_TABELA, PRECO_CUSTO = :PRECO_CUSTO, TIPO_UNIDADE_MEDIDA = "
        ":TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO_FATURAMENTO = :VALOR_UNITARIO_FATURAMENTO, "
        "UNIDADE_MEDIDA_FATURAMENTO = :UNIDADE_MEDIDA_FATURAMENTO, QUANTIDADE_FATURAMENTO = "
        ":QUANTIDADE_FATURAMENTO, PESO_MINIMO_NEGOCIADO = :PESO_MINIMO_NEGOCIADO, VALOR_UNITARIO_MINIMO = "
        ":VALOR_UNITARIO_MINIMO where SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO")};
    UpdQ_Item_Pedido->DeleteSQL =
        QStringList{QStringLiteral("delete /*PRG #5122*/ NIMBO_VEN.ITEM_PEDIDO where SEQUENCIAL_ITEM_PEDIDO "
                                   "= :OLD_SEQUENCIAL_ITEM_PEDIDO")};
    // The query gets a plain pointer while the member keeps the ownership, so the update object
    // must stay alive as long as the query may apply updates.
    Q_Item_Pedido->UpdateObject = UpdQ_Item_Pedido.get();
    Q_Item_Pedido->AfterOpen = [](db::TDataSet& d) {
        for (const char* c : {"VALOR_TOTAL", "DESCONTO"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u"#,###,###,##0.00"_s);
        for (const char* c : {"VALOR_UNITARIO", "VALOR_TOTAL_GERAL", "PRECO_CUSTO",
                              "VALOR_UNITARIO_FATURAMENTO", "QUANTIDADE_FATURAMENTO"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u"###,##0.00"_s);
        // kilograms to the gram
        d.FieldByName(u"QUANTIDADE"_s).SetDisplayFormat(u"###,##0.000"_s);
    };
    Q_Item_Pedido->BeforePost = [this](db::TDataSet& d) { Q_Item_PedidoBeforePost(d); };
    Q_Item_Pedido->AfterPost = [this](db::TDataSet& d) { Q_Item_PedidoAfterPost(d); };
    Q_Item_Pedido->AfterDelete = [this](db::TDataSet& d) { Q_Item_PedidoAfterDelete(d); };
    // Abort cancels the insertion without a message, so the grid cannot start a new line, for
    // example by moving down past the last one. The update object accordingly has no insert
    // statement.
    Q_Item_Pedido->BeforeInsert = [](db::TDataSet&) { Abort(); };
    Q_Composicao = new db::TQuery(this);
    Q_Composicao->setObjectName(u"Q_Composicao"_s);
    Q_Composicao->SetSQLText(QStringLiteral(
        "SELECT /*PRG #5122*/ C.SEQUENCIAL_PRODUTO_FILHO, C.QUANTIDADE FROM NIMBO_VEN.COMPOSICAO C WHERE "
        "C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"));
    // A posted item stays in memory until ApplyUpdates sends it through the statements above.
    // Columns the server works out, such as VALOR_TOTAL, are not recalculated by a Post alone.
    Q_Item_Pedido->CachedUpdates = true;
    DSQ_Item_Pedido = new db::TDataSource(this);
    DSQ_Item_Pedido->SetDataSet(Q_Item_Pedido);

    Q_Peso = new db::TQuery(this);
    Q_Peso->setObjectName(u"Q_Peso"_s);
    // An item sold by weight counts with its quantity, the others with net weight times quantity:
    // 4 kg plus 10 units of 2.5 kg give 29. In spite of the alias PESO_BRUTO the product's net
    // weight is used.
    Q_Peso->SetSQLText(QStringLiteral(
        R"(select /*PRG #5122*/ sum(decode(i.tipo_unidade_medida, 'P', i.quantidade, p.peso_liquido * i.quantidade)) PESO_BRUTO
  from NIMBO_VEN.ITEM_PEDIDO i, NIMBO_VEN.PRODUTO p
 where p.sequencial_produto = i.sequencial_produto
   and i.sequencial_pedido = :sequencial_pedido)"));
    Q_Peso->AfterOpen = [](db::TDataSet& d) { d.FieldByName(u"PESO_BRUTO"_s).SetDisplayFormat(u",0.000"_s); };
    DSQ_Peso = new db::TDataSource(this);
    DSQ_Peso->SetDataSet(Q_Peso);

    Q_Credito_Cliente = new db::TQuery(this);
    Q_Credito_Cliente->setObjectName(u"Q_Credito_Cliente"_s);
    // SALDO is the credit limit less what is open and less the pending orders: 1000 - 300 - 200
    // leaves 500, and it goes below zero when the client is over the limit. Missing amounts count
    // as 0 through NVL, so the balance is not lost to a null.
    Q_Credito_Cliente->SetSQLText(QStringLiteral(
        R"(SELECT /*PRG #5122*/ A.*, A.LIMITE_CREDITO - A.LIMITE_DEBITO - A.PEDIDOS_PENDENTES SALDO
  FROM (SELECT NVL(C.LIMITE_CREDITO, 0) LIMITE_CREDITO,
               NVL((SELECT SUM(NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER))
                      FROM NIMBO_FIN.TITULO_RECEBER T WHERE T.CODIGO_CLIENTE = C.CODIGO_CLIENTE), 0) LIMITE_DEBITO,
               NVL(C.LIMITE_PEDIDO, 0) LIMITE_PEDIDO, S.DESCRICAO,
               NVL(nimbo_fin.pkg_cliente.pedidos_pendentes(:codigo_cliente, :codigo_empresa, :sequencial_pedido), 0) PEDIDOS_PENDENTES
          FROM NIMBO_FIN.CLIENTE C, NIMBO_FIN.SITUACAO_CLIENTE S
         WHERE S.SEQUENCIAL_SITUACAO_CLIENTE(+) = C.SEQUENCIAL_SITUACAO_CLIENTE
           AND C.CODIGO_CLIENTE = :codigo_cliente) A)"));
    Q_Credito_Cliente->AfterOpen = [](db::TDataSet& d) {
        for (const char* c : {"LIMITE_PEDIDO", "LIMITE_CREDITO", "LIMITE_DEBITO", "SALDO"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u"#,###,###,##0.00"_s);
    };
    DsQ_Credito_Cliente = new db::TDataSource(this);
    DsQ_Credito_Cliente->SetDataSet(Q_Credito_Cliente);

    Q_VerificaPermissao = new db::TQuery(this);
    Q_VerificaPermissao->setObjectName(u"Q_VerificaPermissao"_s);
    // MAX without a GROUP BY returns one row even when no employee matches, and NVL turns its null
    // into 0. An unknown user thus ends up with no rights and not with an empty result.
    Q_VerificaPermissao->SetSQLText(
        QStringLiteral(R"(SELECT /*PRG #5122*/ NVL(MAX(VISUALIZAR_PEDIDOS), 0) VISUALIZAR_PEDIDOS,
       NVL(MAX(ALTERAR_PEDIDOS), 0) ALTERAR_PEDIDOS
  FROM NIMBO_RH.FUNCIONARIO
 WHERE USERNAME LIKE :USUARIO)"));

    Q_Cliente = new db::TQuery(this);
    Q_Cliente->setObjectName(u"Q_Cliente"_s);
    // The outer join returns an entity even when it is not a client. ID_ENTIDADE must stay the
    // first column, because DBEdit4Exit reads it by position; tem_secao counts the client's
    // commercial sections and decides about the section panel and the price table.
    Q_Cliente->SetSQLText(QStringLiteral(R"(SELECT /*PRG #5122*/ ENTIDADE.ID_ENTIDADE, CLIENTE.CGC_MATRIZ,
       (SELECT COUNT(*) FROM nimbo_ven.secao_comercial_cliente S WHERE S.CODIGO_CLIENTE = CLIENTE.CODIGO_CLIENTE) tem_secao
  FROM NIMBO_VEN.ENTIDADE ENTIDADE, NIMBO_FIN.CLIENTE CLIENTE
 WHERE ENTIDADE.ID_ENTIDADE = CLIENTE.ID_ENTIDADE(+)
   AND ENTIDADE.CODIGO_ENTIDADE = :CODIGO_ENTIDADE)"));
    // Runs on each opening, from FormShow as well as from the client's exit rule, so the section
    // panel follows the client in both cases.
    Q_Cliente->AfterOpen = [this](db::TDataSet& d) { Q_ClienteAfterOpen(d); };

    Q_Entidade = new db::TQuery(this);
    Q_Entidade->setObjectName(u"Q_Entidade"_s);
    Q_Entidade->SetSQLText(
        u"SELECT /*PRG #5122*/ ID_ENTIDADE FROM NIMBO_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE"_s);

    // the header
    auto* fora = new QVBoxLayout(ClientArea);
    fora->setContentsMargins(6, 6, 6, 6);
    Panel_Abaixo_DBedits = new TPanel(ClientArea, u"Panel_Abaixo_DBedits"_s);
    fora->addWidget(Panel_Abaixo_DBedits);
    auto* topo = new QHBoxLayout(Panel_Abaixo_DBedits);
    topo->setContentsMargins(0, 0, 0, 0);
    auto* colunas = new QVBoxLayout();
    topo->addLayout(colunas, 1);
    // Makes one header panel with its grid and stacks it in the left column. Each group has a
    // panel of its own so that FormShow can hide one, such as region, team or section, and the
    // others move up.
    auto painel = [&](TPanel*& p, const char* nome) {
        p = new TPanel(Panel_Abaixo_DBedits, QString::fromLatin1(nome));
        auto* g = new QGridLayout(p);
        g->setContentsMargins(2, 1, 2, 1);
        g->setHorizontalSpacing(4);
        g->setColumnMinimumWidth(0, 110);
        colunas->addWidget(p);
        return g;
    };
    {
        QGridLayout* g = painel(Panel_Empresa, "Panel_Empresa");
        Linha(Panel_Empresa, g, 0, 0, u"&Empresa"_s,
              {DBEdit2, "DBEdit2", "CODIGO_EMPRESA", SpeedButton1, "SpeedButton1", DBTextEmpresa,
               "DBTextEmpresa", "RAZAO_SOCIAL"},
              ds, 50);
        auto* l = new TLabel(Panel_Empresa, u"LabelPedido"_s, u"Pedido"_s);
        DBTextNumeroPedido = new TDBText(Panel_Empresa, u"DBTextNumeroPedido"_s);
        DBTextNumeroPedido->SetDataSource(ds);
        DBTextNumeroPedido->SetDataField(u"NUMERO_PEDIDO"_s);
        DBTextNumeroPedido->setStyleSheet(u"color: #c00000; font-size: 18pt; font-weight: bold;"_s);
        g->setColumnStretch(3, 1);
        g->addWidget(l, 0, 4);
        g->addWidget(DBTextNumeroPedido, 0, 5);
    }
    {
        QGridLayout* g = painel(Panel_RegiaoVenda, "Panel_RegiaoVenda");
        Linha(Panel_RegiaoVenda, g, 0, 0, u"&Região de Venda"_s,
              {DBEdit7, "DBEdit7", "SEQUENCIAL_REGIAO_VENDA", SpeedButton2, "SpeedButton2", DBTextRegiao,
               "DBTextRegiao", "REGIAO_VENDA"},
              ds);
        g->setColumnStretch(3, 1);
    }
    {
        QGridLayout* g = painel(Panel_Data, "Panel_Data");
        g->addWidget(new TLabel(Panel_Data, QString(), u"Data"_s), 0, 0);
        DBTextEmissao = new TDBText(Panel_Data, u"DBTextEmissao"_s);
        DBTextEmissao->SetDataSource(ds);
        DBTextEmissao->SetDataField(u"DATA_EMISSAO"_s);
        DBTextEmissao->setMinimumWidth(90);
        g->addWidget(DBTextEmissao, 0, 1);
        CheckBox1 = new TCheckBox(Panel_Data, u"CheckBox1"_s, u"Data En&trega"_s);
        g->addWidget(CheckBox1, 0, 2);
        DBDateEdit1 = new TDBDateEdit(Panel_Data, u"DBDateEdit1"_s);
        DBDateEdit1->SetDataSource(ds);
        DBDateEdit1->SetDataField(u"DATA_ENTREGA"_s);
        DBDateEdit1->setFixedWidth(110);
        g->addWidget(DBDateEdit1, 0, 3);
        g->setColumnStretch(4, 1);
        CheckBox1->OnClick = [this](QObject* s) { CheckBox1Click(s); };
    }
    {
        QGridLayout* g = painel(Panel_EquipeVenda, "Panel_EquipeVenda");
        Linha(Panel_EquipeVenda, g, 0, 0, u"E&quipe de Venda"_s,
              {dbEquipeVenda, "dbEquipeVenda", "CODIGO_EQUIPE_VENDA", b_EquipeVenda, "b_EquipeVenda",
               DBTextEquipe, "DBTextEquipe", "DESCRICAO_EQUIPE_VENDA"},
              ds);
        g->setColumnStretch(3, 1);
    }
    {
        QGridLayout* g = painel(Panel_AgenteCliente, "Panel_AgenteCliente");
        Linha(Panel_AgenteCliente, g, 0, 0, u"&Agente"_s,
              {DBEdit1, "DBEdit1", "CODIGO_ENTIDADE_REPRESENTANTE", b_representante, "b_representante",
               DBTextRepresentante, "DBTextRepresentante", "NOME_FANTASIA_REPRESENTANTE"},
              ds);
        Linha(Panel_AgenteCliente, g, 1, 0, u"C&liente"_s,
              {DBEdit4, "DBEdit4", "CODIGO_ENTIDADE_CLIENTE", b_Cliente, "b_Cliente", DBTextCliente,
               "DBTextCliente", "NOME_FANTASIA_CLIENTE"},
              ds);
        g->setColumnStretch(3, 1);
    }
    {
        QGridLayout* g = painel(Panel_Secao, "Panel_Secao");
        Linha(Panel_Secao, g, 0, 0, u"Seçã&o"_s,
              {DBEdit9, "DBEdit9", "ID_SECAO_COMERCIAL", b_secao, "b_secao", DBTextSecao, "DBTextSecao",
               "DESCRICAO_SECAO_COMERCIAL"},
              ds);
        g->setColumnStretch(3, 1);
    }
    {
        QGridLayout* g = painel(Panel_Categoria_Tabela_Condi_Esp, "Panel_Categoria_Tabela_Condi_Esp");
        Linha(Panel_Categoria_Tabela_Condi_Esp, g, 0, 0, u"Categor&ia"_s,
              {DBEdit3, "DBEdit3", "SEQUENCIAL_CATEGORIA_PEDIDO", B_Categoria, "B_Categoria", DBTextCategoria,
               "DBTextCategoria", "DESCRICAO_CATEGORIA"},
              ds);
        Linha(Panel_Categoria_Tabela_Condi_Esp, g, 1, 0, u"Tabela &Preço"_s,
              {DBEdit5, "DBEdit5", "NUMERO_TABELA", B_TabelaPreco, "B_TabelaPreco", DBTextTabela,
               "DBTextTabela", "DESCRICAO_TABELA_PRECO"},
              ds);
        Linha(Panel_Categoria_Tabela_Condi_Esp, g, 2, 0, u"Condição Paga&mento"_s,
              {DBEdit6, "DBEdit6", "CODIGO_CONDICAO_PAGAMENTO", B_CondicaoPagamento, "B_CondicaoPagamento",
               DBTextCondicao, "DBTextCondicao", "DESCRICAO_CONDICAO_PAGAMENTO"},
              ds);
        Linha(Panel_Categoria_Tabela_Condi_Esp, g, 3, 0, u"E&spécie Pagamento"_s,
              {DBEdit11, "DBEdit11", "ID_ESPECIE_COBRANCA", B_EspeciePagamento, "B_EspeciePagamento",
               DBTextEspecie, "DBTextEspecie", "DESCRICAO_ESPECIE_COBRANCA"},
              ds);
        b_adiciona =
            new TSpeedButton(Panel_Categoria_Tabela_Condi_Esp, u"b_adiciona"_s, u"Adiciona &Itens"_s);
        b_Composicao =
            new TSpeedButton(Panel_Categoria_Tabela_Condi_Esp, u"b_Composicao"_s, u"&Composição"_s);
        b_Composicao->setToolTip(u"Inclui Produto Composição"_s);
        b_Composicao->SetEnabled(false);
        g->addWidget(b_adiciona, 0, 4);
        g->addWidget(b_Composicao, 1, 4);
        g->setColumnStretch(3, 1);
    }
    // Stands beside the panels and not among them, at a fixed width, so that hiding a panel does
    // not shift it. Its texts read the credit query and not the order.
    GroupBoxSituacao = new TGroupBox(Panel_Abaixo_DBedits, u"GroupBoxSituacao"_s, u"Situação do Cliente "_s);
    GroupBoxSituacao->setFixedWidth(240);
    {
        auto* g = new QGridLayout(GroupBoxSituacao);
        DBTextSituacao = new TDBText(GroupBoxSituacao, u"DBTextSituacao"_s);
        DBTextSituacao->SetDataSource(DsQ_Credito_Cliente);
        DBTextSituacao->SetDataField(u"DESCRICAO"_s);
        DBTextSituacao->setAlignment(Qt::AlignCenter);
        DBTextSituacao->SetFontBold(true);
        g->addWidget(DBTextSituacao, 0, 0, 1, 2);
        auto valor = [&](TDBText*& t, const char* nome, const QString& legenda, const char* campo,
                         int linha) {
            g->addWidget(new TLabel(GroupBoxSituacao, QString(), legenda), linha, 0);
            t = new TDBText(GroupBoxSituacao, QString::fromLatin1(nome));
            t->SetDataSource(DsQ_Credito_Cliente);
            t->SetDataField(QString::fromLatin1(campo));
            t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->addWidget(t, linha, 1);
        };
        valor(DBTextLimitePedido, "DBTextLimitePedido", u"Limite p/ Pedido"_s, "LIMITE_PEDIDO", 1);
        valor(DBTextLimiteCredito, "DBTextLimiteCredito", u"Limite Crédito"_s, "LIMITE_CREDITO", 2);
        valor(DBTextDebito, "DBTextDebito", u"Débito"_s, "LIMITE_DEBITO", 3);
        DBTextDebito->SetFontColor(Qt::red);
        valor(DBTextSaldo, "DBTextSaldo", u"Saldo"_s, "SALDO", 4);
        g->setRowStretch(5, 1);
    }
    topo->addWidget(GroupBoxSituacao, 0, Qt::AlignTop);

    // the tabs
    PageControl1 = new TPageControl(ClientArea, u"PageControl1"_s);
    fora->addWidget(PageControl1, 1);
    TabProdutos = new TTabSheet(PageControl1, u"TabProdutos"_s, u"&Produtos"_s);
    {
        auto* v = new QVBoxLayout(TabProdutos);
        auto* linha = new QHBoxLayout();
        DBGrid1 = new TDBGrid(TabProdutos, u"DBGrid1"_s);
        DBGrid1->SetDataSource(DSQ_Item_Pedido);
        DBGrid1->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgEditing | dgConfirmDelete |
                            dgCancelOnExit);
        // The position in this table is the column index in the grid. FormShow shows or hides
        // columns 7 to 9, the three invoicing columns at the end, by number, so a column inserted
        // before them means changing that loop too.
        const struct
        {
            const char* campo;
            QString titulo;
            int largura;
            bool editavel;
        } grade[] = {
            {"CODIGO_PRODUTO", u"Produto"_s, 60, false},
            {"NOME", u"Descrição"_s, 240, false},
            {"DATA_VALIDADE", u"Validade"_s, 80, false},
            {"QUANTIDADE", u"Quantidade"_s, 90, true},
            {"TIPO_UNIDADE_MEDIDA", u"Und"_s, 40, false},
            {"VALOR_UNITARIO", u"Unitário"_s, 80, true},
            {"VALOR_TOTAL", u"Total"_s, 100, false},
            {"UNIDADE_MEDIDA_FATURAMENTO", u"Unidade Faturamento"_s, 80, true},
            {"QUANTIDADE_FATURAMENTO", u"Quantidade Faturamento"_s, 90, true},
            {"VALOR_UNITARIO_FATURAMENTO", u"Vr. Unitário Faturamento"_s, 90, true},
        };
        for (const auto& c : grade) {
            TColumn& col = DBGrid1->AddColumn(QString::fromLatin1(c.campo), c.titulo, c.largura);
            col.ReadOnly = !c.editavel;
            // The colour marks the columns the user can work in. The unit column gets it as well,
            // although it is read-only to the cell editor.
            if (c.editavel || QByteArray(c.campo) == "TIPO_UNIDADE_MEDIDA") col.Color = QColor(255, 255, 210);
        }
        DBGrid1->LayoutChanged();
        DBGrid1->OnColEnter = [this](QObject*) {
            // Remembers the column being entered; the exit handler below relies on the value.
            colunaAnterior_ = DBGrid1->SelectedIndex();
            // An empty grid is left alone, because Edit on an empty dataset turns into an
            // insertion, which BeforeInsert refuses with Abort. A record already being edited
            // needs no second Edit.
            if (!visualizando_ && Q_Item_Pedido->Active() && !Q_Item_Pedido->IsEmpty() &&
                Q_Item_Pedido->State() == db::dsBrowse)
                Q_Item_Pedido->Edit();
        };
        // The exit rule runs before colunaAnterior_ is renewed, so it still finds the column
        // stored earlier. In viewing mode the rule is skipped and just the position is kept.
        DBGrid1->OnColExit = [this](QObject* s) {
            if (!visualizando_) DBGrid1ColExit(s);
            colunaAnterior_ = DBGrid1->SelectedIndex();
        };
        DBGrid1->OnKeyPress = [this](QObject* s, QChar& Key) {
            if (!visualizando_) DBGrid1KeyPress(s, Key);
        };
        DBGrid1->OnTitleClick = [this](TColumn& c) { OrdenaGridPorTitulo(*DBGrid1, c); };
        linha->addWidget(DBGrid1, 1);
        SpeedButton4 = new TSpeedButton(TabProdutos, u"SpeedButton4"_s, u"X"_s);
        SpeedButton4->setToolTip(u"Exclui o item"_s);
        SpeedButton4->setFocusPolicy(Qt::NoFocus);
        SpeedButton4->OnClick = [this](QObject* s) { SpeedButton4Click(s); };
        linha->addWidget(SpeedButton4, 0, Qt::AlignTop);
        v->addLayout(linha, 1);
        auto* h = new QHBoxLayout();
        h->addStretch(1);
        h->addWidget(new TLabel(TabProdutos, QString(), u"Valor Total Pedido"_s));
        // Shows the total carried by the current item line, so an order without items shows
        // nothing here, not zero.
        DBTextValorTotal = new TDBText(TabProdutos, u"DBTextValorTotal"_s);
        DBTextValorTotal->SetDataSource(DSQ_Item_Pedido);
        DBTextValorTotal->SetDataField(u"VALOR_TOTAL_GERAL"_s);
        DBTextValorTotal->setMinimumWidth(100);
        h->addWidget(DBTextValorTotal);
        h->addWidget(new TLabel(TabProdutos, QString(), u"Peso Total Pedido"_s));
        DBTextPesoTotal = new TDBText(TabProdutos, u"DBTextPesoTotal"_s);
        DBTextPesoTotal->SetDataSource(DSQ_Peso);
        DBTextPesoTotal->SetDataField(u"PESO_BRUTO"_s);
        DBTextPesoTotal->setMinimumWidth(100);
        h->addWidget(DBTextPesoTotal);
        v->addLayout(h);
    }
    TabObservacoes = new TTabSheet(PageControl1, u"TabObservacoes"_s, u"&Observações"_s);
    {
        auto* v = new QHBoxLayout(TabObservacoes);
        auto memo = [&](const QString& titulo, QWidget* m) {
            auto* g = new TGroupBox(TabObservacoes, QString(), titulo);
            auto* l = new QVBoxLayout(g);
            l->addWidget(m);
            v->addWidget(g);
        };
        DBMemoFaturamento = new TDBMemo(TabObservacoes, u"DBMemoFaturamento"_s);
        DBMemoFaturamento->SetDataSource(ds);
        DBMemoFaturamento->SetDataField(u"OBSERVACAO_NOTA"_s);
        memo(u" Obs. Faturamento "_s, DBMemoFaturamento);
        DBMemoExpedicao = new TDBMemo(TabObservacoes, u"DBMemoExpedicao"_s);
        DBMemoExpedicao->SetDataSource(ds);
        DBMemoExpedicao->SetDataField(u"OBSERVACAO"_s);
        memo(u" Obs. Expedição "_s, DBMemoExpedicao);
        // A plain memo, unlike its two neighbours: its text is not carried to or from the order by
        // the data source.
        MemoRomaneio = new TMemo(TabObservacoes, u"MemoRomaneio"_s);
        memo(u" Obs. Romaneio "_s, MemoRomaneio);
    }
    TabDescontos = new TTabSheet(PageControl1, u"TabDescontos"_s, u"Descontos"_s);
    {
        auto* g = new QGridLayout(TabDescontos);
        // Stores label, edit and percent sign in members, because Visualiza_Descontos shows or
        // hides the three together for each discount.
        auto desconto = [&](TLabel*& l, TDBEdit*& e, TLabel*& pct, const QString& legenda, const char* campo,
                            int linha) {
            l = new TLabel(TabDescontos, QString(), legenda);
            e = new TDBEdit(TabDescontos, QString());
            e->SetDataSource(ds);
            e->SetDataField(QString::fromLatin1(campo));
            e->setFixedWidth(80);
            pct = new TLabel(TabDescontos, QString(), u"%"_s);
            g->addWidget(l, linha, 0);
            g->addWidget(e, linha, 1);
            g->addWidget(pct, linha, 2);
        };
        desconto(LabelDescontoPromocional, DBEditDescontoPromocional, LabelPctPromocional,
                 u"Desconto Promocional"_s, "DESCONTO_PROMOCIONAL", 0);
        desconto(LabelDescontoEspecial, DBEditDescontoEspecial, LabelPctEspecial, u"Desconto Especial"_s,
                 "DESCONTO_ESPECIAL", 1);
        desconto(LabelDescontoFinanceiro, DBEditDescontoFinanceiro, LabelPctFinanceiro,
                 u"Desconto Financeiro"_s, "DESCONTO_DUPLICATA", 2);
        g->setColumnStretch(3, 1);
        g->setRowStretch(3, 1);
    }

    ui::Add(ToolBar1, {UI_MAKE(ToolButton1, tbsDivider), UI_MAKE(b_devolucao, u"&Devolução"_s)});
    b_devolucao->SetFontBold(true);
    b_devolucao->SetFontColor(QColor(0, 0, 128));
    // Hidden until FormShow finds that the entry was opened from a client's history; the divider
    // follows the button so that it does not stand there alone.
    b_devolucao->setVisible(false);
    ToolButton1->setVisible(false);

    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    b_devolucao->OnClick = [this](QObject* s) { b_devolucaoClick(s); };
    b_adiciona->OnClick = [this](QObject* s) { b_adicionaClick(s); };
    b_Composicao->OnClick = [this](QObject* s) { b_ComposicaoClick(s); };
    // FormClose decides first and may already refuse with caNone; RegrasFechamento is asked only
    // if the form is still going to close, and its false keeps the form open too.
    OnClose = [this](QObject* s, TCloseAction& Action) {
        FormClose(s, Action);
        if (Action != caNone && !RegrasFechamento()) Action = caNone;
    };
    B_Grava->OnClick = [this](QObject* s) { B_GravaClick(s); };

    // the exit rules and the searches
    const std::pair<TDBEdit*, void (TF_DevolucaoDigitacaoPedido::*)(QObject*)> saidas[] = {
        {DBEdit2, &TF_DevolucaoDigitacaoPedido::DBEdit2Exit},
        {DBEdit7, &TF_DevolucaoDigitacaoPedido::DBEdit7Exit},
        {dbEquipeVenda, &TF_DevolucaoDigitacaoPedido::dbEquipeVendaExit},
        {DBEdit1, &TF_DevolucaoDigitacaoPedido::DBEdit1Exit},
        {DBEdit4, &TF_DevolucaoDigitacaoPedido::DBEdit4Exit},
        {DBEdit9, &TF_DevolucaoDigitacaoPedido::DBEdit9Exit},
        {DBEdit3, &TF_DevolucaoDigitacaoPedido::DBEdit3Exit},
        {DBEdit5, &TF_DevolucaoDigitacaoPedido::DBEdit5Exit},
        {DBEdit6, &TF_DevolucaoDigitacaoPedido::DBEdit6Exit},
        {DBEdit11, &TF_DevolucaoDigitacaoPedido::DBEdit11Exit},
    };
    const std::pair<TDBEdit*, TSpeedButton*> botoes[] = {
        {DBEdit2, SpeedButton1},        {DBEdit7, SpeedButton2},  {dbEquipeVenda, b_EquipeVenda},
        {DBEdit1, b_representante},     {DBEdit4, b_Cliente},     {DBEdit9, b_secao},
        {DBEdit3, B_Categoria},         {DBEdit5, B_TabelaPreco}, {DBEdit6, B_CondicaoPagamento},
        {DBEdit11, B_EspeciePagamento},
    };
    // The rules write into the order, so in viewing mode they are skipped altogether, even if a
    // field gets and loses the focus. The member pointer is copied into the handler, since the
    // table is gone after build.
    for (const auto& [edit, saida] : saidas)
        edit->OnExit = [this, saida](QObject* s) {
            if (!visualizando_) (this->*saida)(s);
        };
    for (const auto& [edit, botao] : botoes)
        edit->OnKeyDown = [this, botao](QObject*, int& Key, Qt::KeyboardModifiers) {
            // F3 respects the state of the button: a code that is locked, such as a price table
            // that came with the client, cannot be searched by key either.
            if (Key == Qt::Key_F3 && !visualizando_ && botao->isEnabled()) botao->Click();
        };
    // Escape (27) takes the user from the client back to the agent, on which the choice of clients
    // depends.
    DBEdit4->OnKeyPress = [this](QObject*, QChar& Key) {
        if (Key == QChar(27)) DBEdit1->setFocus();
    };
    // The collection species is the last code of the header, so Enter there goes straight on to
    // adding items.
    DBEdit11->OnKeyPress = [this](QObject*, QChar& Key) {
        if (Key == QChar(u'\r') && !visualizando_) b_adiciona->Click();
    };

    SpeedButton1->OnClick = [this](QObject*) {
        Pesquisa(
            DBEdit2, u"CODIGO_EMPRESA"_s,
            u"select /*PRG #5122*/ codigo_empresa \"Código Empresa\", '('||to_char(codigo_empresa,'09')||') '||razao_social \"Razão Social\"   from nimbo_fis.empresa where NIMBO.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1 "_s,
            1, 2, 1, {}, &TF_DevolucaoDigitacaoPedido::DBEdit2Exit);
    };
    SpeedButton2->OnClick = [this](QObject*) {
        QString sql =
            u"SELECT /*PRG #5122*/ DISTINCT RV.SEQUENCIAL_REGIAO_VENDA \"Código\", RV.NOME \"Nome\" FROM NIMBO_FIN.REGIAO_VENDA RV"_s;
        // A user without the right to see all orders is offered the regions assigned to him.
        // DBEdit7Exit applies the same limit to a typed code.
        if (VisualizarPedidos() == 0)
            sql +=
                u", NIMBO_FIN.REGIAO_USUARIO RU WHERE RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER"_s;
        Pesquisa(DBEdit7, u"SEQUENCIAL_REGIAO_VENDA"_s, sql, 1, 2, 1, {},
                 &TF_DevolucaoDigitacaoPedido::DBEdit7Exit);
    };
    b_EquipeVenda->OnClick = [this](QObject*) {
        Pesquisa(
            dbEquipeVenda, u"CODIGO_EQUIPE_VENDA"_s,
            u"SELECT DISTINCT /*PRG#270*/ EQP.CODIGO_EQUIPE_VENDA \"Código\", EQP.DESCRICAO \"Descrição\" FROM NIMBO_VEN.EQUIPE_VENDA EQP, NIMBO_VEN.EQUIPE_VENDA_USUARIO EQP_U WHERE EQP_U.ID_EQUIPE_VENDA = EQP.ID_EQUIPE_VENDA AND EQP_U.USERNAME = USER ORDER BY EQP.DESCRICAO"_s,
            1, 2, 1, {}, &TF_DevolucaoDigitacaoPedido::dbEquipeVendaExit);
    };
    // Filter 'R' offers the agents of the order's region; the other filters offer those of the
    // user's sales teams, narrowed to the order's team when one is entered. The parameters are
    // added together with the SQL that names them, because Consulta and the search bind by name.
    b_representante->OnClick = [this](QObject*) {
        QString sql;
        QVariantMap valores;
        if (vFiltro_digitacao_pedido != u"R"_s) {
            sql =
                u"SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\" FROM NIMBO_FIN.REPRESENTANTE R, NIMBO_VEN.ENTIDADE E, NIMBO_VEN.EQUIPE_VENDA_MEMBRO M, NIMBO_VEN.EQUIPE_VENDA EQP, NIMBO_VEN.EQUIPE_VENDA_USUARIO U WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE AND EQP.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA AND U.ID_EQUIPE_VENDA = EQP.ID_EQUIPE_VENDA AND U.USERNAME = USER"_s;
            const QString equipe = Campo(u"CODIGO_EQUIPE_VENDA"_s).AsString();
            // A team code of 0 counts as no team, just as an empty one does, and the search then
            // covers the teams of the user.
            if (!equipe.isEmpty() && equipe != u"0"_s) {
                sql += u" AND EQP.CODIGO_EQUIPE_VENDA = :EQUIPE"_s;
                valores.insert(u"EQUIPE"_s, equipe.toDouble());
            }
        } else {
            sql =
                u"SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\" FROM NIMBO_FIN.REPRESENTANTE R, NIMBO_VEN.ENTIDADE E, NIMBO_FIN.REGIAO_REPRESENTANTE RR, NIMBO_FIN.REGIAO_USUARIO RU WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE AND RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA AND RR.SEQUENCIAL_REGIAO_VENDA = :REGIAO"_s;
            if (VisualizarPedidos() == 0) sql += u" AND RU.USUARIO = USER"_s;
            valores.insert(u"REGIAO"_s, Campo(u"SEQUENCIAL_REGIAO_VENDA"_s).AsFloat());
        }
        Pesquisa(DBEdit1, u"CODIGO_ENTIDADE_REPRESENTANTE"_s, sql, 1, 2, 1, valores,
                 &TF_DevolucaoDigitacaoPedido::DBEdit1Exit);
    };
    // Outside the region filter the agent narrows the clients only once it is chosen. With filter
    // 'R' agent and region are both required, and an empty one is bound as 0. The ORDER BY is
    // added last, after the conditions.
    b_Cliente->OnClick = [this](QObject*) {
        QString sql =
            u"SELECT /*PRG#270*/ DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\" FROM NIMBO_FIN.CLIENTE C, NIMBO_VEN.ENTIDADE E, NIMBO_FIN.CLIENTE_REPRESENTANTE CR WHERE E.ID_ENTIDADE = C.ID_ENTIDADE AND CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE"_s;
        QVariantMap valores;
        if (vFiltro_digitacao_pedido != u"R"_s) {
            if (!Campo(u"CODIGO_REPRESENTANTE"_s).IsNull()) {
                sql += u" AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE"_s;
                valores.insert(u"REPRESENTANTE"_s, Campo(u"CODIGO_REPRESENTANTE"_s).AsFloat());
            }
        } else {
            sql += u" AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE AND C.SEQUENCIAL_REGIAO_VENDA = :REGIAO"_s;
            valores.insert(u"REPRESENTANTE"_s, Campo(u"CODIGO_REPRESENTANTE"_s).AsFloat());
            valores.insert(u"REGIAO"_s, Campo(u"SEQUENCIAL_REGIAO_VENDA"_s).AsFloat());
        }
        sql += u" ORDER BY E.FANTASIA"_s;
        Pesquisa(DBEdit4, u"CODIGO_ENTIDADE_CLIENTE"_s, sql, 1, 2, 1, valores,
                 &TF_DevolucaoDigitacaoPedido::DBEdit4Exit);
    };
    // The description comes first in this statement and the code second, so the result position is
    // 2, where the searches with the code in front pass 1. Swapping the columns means swapping the
    // positions.
    b_secao->OnClick = [this](QObject*) {
        Pesquisa(
            DBEdit9, u"ID_SECAO_COMERCIAL"_s,
            u"SELECT SC.DESCRICAO \"Descrição\", SC.ID_SECAO_COMERCIAL \"Código\" FROM nimbo_ven.secao_comercial SC, nimbo_ven.secao_comercial_cliente SCC WHERE SCC.ID_SECAO_COMERCIAL = SC.ID_SECAO_COMERCIAL AND SCC.CODIGO_CLIENTE = :CLIENTE"_s,
            2, 1, 3, {{u"CLIENTE"_s, Campo(u"CODIGO_CLIENTE"_s).AsFloat()}},
            &TF_DevolucaoDigitacaoPedido::DBEdit9Exit);
    };
    B_Categoria->OnClick = [this](QObject*) {
        const QString sql = SqlCategorias();
        // An empty statement means the company's category filter is not one of 0 to 3. The Abort
        // leaves the order as it was.
        if (sql.isEmpty()) {
            MessageDlg(u"O filtro de categorias de pedido dos parâmetros da empresa não é válido!"_s, mtError,
                       {mbOK});
            Abort();
        }
        // the agent's statement has no client and the client's no agent: each binds what it names
        QVariantMap valores{{u"EMPRESA"_s, Campo(u"CODIGO_EMPRESA"_s).AsFloat()}};
        if (vFiltroCategoriaVenda != 1)
            valores.insert(u"REPRESENTANTE"_s, Campo(u"CODIGO_REPRESENTANTE"_s).AsFloat());
        if (vFiltroCategoriaVenda != 0) valores.insert(u"CLIENTE"_s, Campo(u"CODIGO_CLIENTE"_s).AsFloat());
        Pesquisa(DBEdit3, u"SEQUENCIAL_CATEGORIA_PEDIDO"_s, sql, 1, 1, 3, valores,
                 &TF_DevolucaoDigitacaoPedido::DBEdit3Exit);
    };
    B_TabelaPreco->OnClick = [this](QObject*) {
        QString sql =
            u"SELECT /*PRG #5122*/ T.descricao \"Descrição\", T.Numero_Tabela \"Número\" FROM NIMBO_VEN.Tabela_Preco T, NIMBO_VEN.Tabela_Preco_Representante R WHERE R.Sequencial_Tabela_Preco = T.Sequencial_Tabela_Preco AND R.Codigo_Representante = :REPRESENTANTE AND T.Cancelado <> 1"_s;
        QVariantMap valores{{u"REPRESENTANTE"_s, Campo(u"CODIGO_REPRESENTANTE"_s).AsFloat()}};
        // With decentralised price tables the choice is limited to those of the order's company.
        // DBEdit5Exit adds the same condition to its check.
        if (tabela_preco_descentralizada == 1) {
            sql += u" AND T.Codigo_Empresa = :EMPRESA"_s;
            valores.insert(u"EMPRESA"_s, Campo(u"CODIGO_EMPRESA"_s).AsFloat());
        }
        Pesquisa(DBEdit5, u"NUMERO_TABELA"_s, sql, 2, 1, 1, valores,
                 &TF_DevolucaoDigitacaoPedido::DBEdit5Exit);
    };
    B_CondicaoPagamento->OnClick = [this](QObject*) {
        Pesquisa(
            DBEdit6, u"CODIGO_CONDICAO_PAGAMENTO"_s,
            u"SELECT P.Descricao \"Descrição\", P.Codigo_Condicao_Pagamento \"Código\" FROM NIMBO_VEN.Condicao_Pagamento P, NIMBO_FIN.Condicao_Situacao S, NIMBO_FIN.Cliente C WHERE S.Sequencial_Condicao_Pagamento = P.Sequencial_Condicao_Pagamento AND S.Sequencial_Situacao_Cliente = C.Sequencial_Situacao_Cliente AND C.Codigo_Cliente = :CLIENTE"_s,
            2, 1, 1, {{u"CLIENTE"_s, Campo(u"CODIGO_CLIENTE"_s).AsFloat()}},
            &TF_DevolucaoDigitacaoPedido::DBEdit6Exit);
    };
    B_EspeciePagamento->OnClick = [this](QObject*) {
        const QString tipo =
            u"DECODE(E.Tipo, 'CO','Cobrança', 'CA', 'Carteira', 'CH', 'Cheque-Pré', 'AV', 'À Vista', E.Tipo) \"Tipo\""_s;
        // The flag is worked out in DBEdit4Exit: a client with species of his own chooses among
        // those, the others among the species of the agent. DBEdit11Exit branches on the same
        // flag.
        if (especie_pagamento_cliente != 0)
            Pesquisa(
                DBEdit11, u"ID_ESPECIE_COBRANCA"_s,
                u"SELECT E.Descricao \"Descrição\", E.Id_Especie_Cobranca \"Código\", "_s + tipo +
                    u" FROM NIMBO_FIN.Especie_Cobranca E, NIMBO_FIN.Especie_Cobranca_Cliente EC WHERE EC.Id_Especie_Cobranca = E.Id_Especie_Cobranca AND EC.Codigo_Cliente = :CLIENTE"_s,
                2, 1, 1, {{u"CLIENTE"_s, Campo(u"CODIGO_CLIENTE"_s).AsFloat()}},
                &TF_DevolucaoDigitacaoPedido::DBEdit11Exit);
        else
            Pesquisa(
                DBEdit11, u"ID_ESPECIE_COBRANCA"_s,
                u"SELECT E.Descricao \"Descrição\", E.Id_Especie_Cobranca \"Código\", "_s + tipo +
                    u" FROM NIMBO_FIN.Especie_Cobranca E, NIMBO_FIN.Especie_Cobranca_Repres ER WHERE ER.Id_Especie_Cobranca = E.Id_Especie_Cobranca AND ER.Codigo_Representante = :REPRESENTANTE"_s,
                2, 1, 1, {{u"REPRESENTANTE"_s, Campo(u"CODIGO_REPRESENTANTE"_s).AsFloat()}},
                &TF_DevolucaoDigitacaoPedido::DBEdit11Exit);
    };
}

// Answers 0, the narrower right, while the permission query is not open. FormShow opens that query
// before it asks here about the payment condition.
int TF_DevolucaoDigitacaoPedido::VisualizarPedidos() const
{
    if (!Q_VerificaPermissao->Active() || Q_VerificaPermissao->IsEmpty()) return 0;
    return int(Q_VerificaPermissao->FieldByName(u"VISUALIZAR_PEDIDOS"_s).AsInteger());
}

// Enables or disables the edit and greys it to match. An empty style sheet gives back the normal
// look, so another style set on the edit would be lost here.
void TF_DevolucaoDigitacaoPedido::PintaEdit(TDBEdit* edit, bool habilitado)
{
    edit->SetEnabled(habilitado);
    edit->setStyleSheet(habilitado ? QString() : u"background-color: palette(window);"_s);
}

// Does not return: Abort leaves by a silent exception. The exit rules count on this, as the code
// after a call to Recusa runs just for accepted values. tipo 0 shows a warning, another value an
// error. The focus moves only to a field that can take it.
void TF_DevolucaoDigitacaoPedido::Recusa(TDBEdit* edit, const QString& mensagem, int tipo)
{
    MessageDlg(mensagem, tipo == 0 ? mtWarning : mtError, {mbOK});
    if (edit->isVisible() && edit->isEnabled()) edit->setFocus();
    Abort();
}

// Runs a search, writes the chosen code into the order and then calls the field's exit rule
// directly, so a found code is checked and described exactly like a typed one. The focus goes to
// the edit first, so that the user continues from there.
void TF_DevolucaoDigitacaoPedido::Pesquisa(TDBEdit* edit, const QString& campo, const QString& sql,
                                           int resultado, int coluna, int operador,
                                           const QVariantMap& valores,
                                           void (TF_DevolucaoDigitacaoPedido::*saida)(QObject*))
{
    if (visualizando_) return;
    if (edit->isVisible() && edit->isEnabled()) edit->setFocus();
    const QVariant v = F_PesquisaGlobal2->Open(sql, resultado, coluna, operador, pgWordSearch, valores);
    // A search left without a choice changes nothing, and the order is not put into edit state for
    // it.
    if (v.isNull() || !v.isValid()) return;
    db::TQuery& pedido = Pedido();
    // Needed for an order that is merely being browsed; in edit or insert state the field can be
    // written as it is.
    if (pedido.State() == db::dsBrowse) pedido.Edit();
    Campo(campo).SetAsString(v.toString());
    (this->*saida)(edit);
}

// Returns the category search for the company's filter, or an empty string for an unknown filter,
// which the caller has to test. The agent's statement names :REPRESENTANTE and the client's
// :CLIENTE; the combined ones name both.
QString TF_DevolucaoDigitacaoPedido::SqlCategorias() const
{
    // A category marked 0 is open to all companies; one marked 1 needs a row for the order's
    // company in CATEGORIA_PEDIDO_EMPRESA.
    const QString regra =
        u" AND ((CP.PERMISSAO_EMPRESA = 1 AND EXISTS (SELECT 1 FROM NIMBO_VEN.CATEGORIA_PEDIDO_EMPRESA CE WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CE.CODIGO_EMPRESA = :EMPRESA)) OR CP.PERMISSAO_EMPRESA = 0)"_s;
    // The %1 leaves room for one more column. The single statements fill it with nothing; the
    // combined ones put 'R' or 'C' there to tell agent from client.
    const QString agente =
        u"SELECT /*PRG#270*/ CP.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", CP.DESCRICAO \"Descrição\", CP.CATEGORIA_DEFAULT \"Default\"%1 FROM NIMBO_VEN.CATEGORIA_PEDIDO CP, NIMBO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE CR WHERE CR.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE"_s +
        regra;
    const QString cliente =
        u"SELECT /*PRG#270*/ CP.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", CP.DESCRICAO \"Descrição\", CP.CATEGORIA_DEFAULT \"Default\"%1 FROM NIMBO_VEN.CATEGORIA_PEDIDO CP, NIMBO_VEN.CATEGORIA_PEDIDO_CLIENTE CC WHERE CC.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CC.CODIGO_CLIENTE = :CLIENTE"_s +
        regra;
    switch (vFiltroCategoriaVenda) {
    case 0:
        return agente.arg(QString()) + u" ORDER BY CP.CATEGORIA_DEFAULT DESC"_s;
    case 1:
        return cliente.arg(QString()) + u" ORDER BY CP.CATEGORIA_DEFAULT DESC"_s;
    case 2:
        // TIPO descending puts 'R' before 'C', so filter 2 lists the agent's categories first. A
        // category allowed by both appears twice, since the two rows differ in Tipo and DISTINCT
        // does not join them.
        return u"SELECT DISTINCT * FROM ("_s + agente.arg(u", 'R' Tipo"_s) + u" UNION ALL "_s +
               cliente.arg(u", 'C' Tipo"_s) + u") ORDER BY TIPO DESC, \"Default\" DESC, \"Código\" DESC "_s;
    case 3:
        // The same rows with TIPO ascending: filter 3 begins with the client's categories.
        return u"SELECT DISTINCT * FROM ("_s + agente.arg(u", 'R' Tipo"_s) + u" UNION ALL "_s +
               cliente.arg(u", 'C' Tipo"_s) + u") ORDER BY TIPO, \"Default\", \"Código\" DESC"_s;
    // Also reached when the company has no filter at all, for which FormShow stores -1.
    default:
        return QString();
    }
}

// Has to be called before the form is shown. Disabling the controls is not the whole of it:
// FormShow sets the state of some fields again, so the handlers test visualizando_ as well. The
// exit button is enabled after the general disabling, to leave a way out.
void TF_DevolucaoDigitacaoPedido::ModoVisualizacaoPedido()
{
    visualizando_ = true;
    HabilitaControles(this, false);
    B_Sair->SetEnabled(true);
    Novo1->SetEnabled(false);
    Grava1->SetEnabled(false);
    DBGrid1->SetReadOnly(true);
}

// Shows the return detail in history mode. The detail takes title and order through
// F_DevolucaoDigitacaoPedido, so that global must point to this form at the time.
void TF_DevolucaoDigitacaoPedido::b_devolucaoClick(QObject*)
{
    if (!Historico_Pedido) return;
    F_AprovacaoTituloPagarDetalhe = Create<TF_AprovacaoTituloPagarDetalhe>(this);
    // Frees the detail and clears its global when the modal show ends, also by an exception, so
    // that no pointer to a dead form stays behind.
    struct Libera
    {
        ~Libera() { FreeAndNil(F_AprovacaoTituloPagarDetalhe); }
    } libera;
    // Must come before ShowModal, because the detail reads the flag in its FormShow to decide
    // where title and order come from.
    F_AprovacaoTituloPagarDetalhe->titulo_historico = true;
    F_AprovacaoTituloPagarDetalhe->ShowModal();
}

// Brings the whole form into line with the current order: parameters first, then the dependent
// queries, then the state of the fields, which rests on both. B_NovoClick calls it again after
// appending, so whatever an earlier order may have changed has to be set here anew.
void TF_DevolucaoDigitacaoPedido::FormShow(QObject* Sender)
{
    // Given before the base class runs its own show, so that the base already finds the field.
    FirstTabField = DBEdit2;
    TF_DetailGrid2::FormShow(Sender);
    // a new order shows the name of the company it starts with, before its field is left
    if (Pedido().State() == db::dsInsert && Campo(u"RAZAO_SOCIAL"_s).IsNull()) DBEdit2Exit(DBEdit2);
    // The filters follow the company chosen on the origin screen if there is one, otherwise the
    // order's own company.
    const double empresa = F_OrigemDevolucao ? F_OrigemDevolucao->cbEmpresaDevolucao->KeyValue().toDouble()
                                             : Campo(u"CODIGO_EMPRESA"_s).AsFloat();
    // 1, 2: the filters and the panels they show
    const QVariant categoria = BuscaCampo(u"NIMBO_VEN.PARAMETROS"_s, u"FILTRO_CATEGORIA_PEDIDO"_s,
                                          u"CODIGO_EMPRESA"_s, QString(), empresa);
    // A missing parameter becomes -1 and not 0, since 0 is a valid filter; the category search and
    // rule then refuse with a message.
    vFiltroCategoriaVenda = categoria.isNull() ? -1 : categoria.toInt();
    vFiltro_digitacao_pedido = BuscaCampo(u"NIMBO_VEN.PARAMETROS"_s, u"FILTRO_DIGITACAO_PEDIDO"_s,
                                          u"CODIGO_EMPRESA"_s, QString(), empresa)
                                   .toString();
    Panel_EquipeVenda->setVisible(vFiltro_digitacao_pedido == u"E"_s);
    // Exactly one of the two panels is shown: 'E' brings the team, other values the region.
    // isVisibleTo asks about the panel's own setting, whereas isVisible would also say no as long
    // as the form is not on the screen.
    Panel_RegiaoVenda->setVisible(!Panel_EquipeVenda->isVisibleTo(Panel_Abaixo_DBedits));
    Panel_Abaixo_DBedits->setMinimumHeight(262);
    // 3, 4
    {
        std::unique_ptr<db::TQuery> q = Consulta(
            u" select p.tabela_preco_descentralizada  from NIMBO_VEN.PARAMETROS p where p.codigo_empresa = :empresa"_s,
            {{u"empresa"_s, Campo(u"CODIGO_EMPRESA"_s).AsFloat()}});
        // A company without a parameter row counts as not decentralised.
        tabela_preco_descentralizada = q->IsEmpty() ? 0 : int(q->Fields(0).AsInteger());
    }
    LimiteItensPedido = BuscaConfiguracao(u"LIMITE_ITENS_PEDIDO"_s).toInt();
    // 5, 6
    MainTable = &Pedido();
    // An order opened for change ticks the box if it has a delivery date and works out its
    // discounts at once. Otherwise the discount tab starts hidden; the exit rules of agent and
    // client bring it up when both allow a discount.
    if (Pedido().State() == db::dsEdit) {
        CheckBox1->setChecked(!Campo(u"DATA_ENTREGA"_s).IsNull());
        Visualiza_Descontos();
    } else {
        TabDescontos->SetTabVisible(false);
    }
    if (CheckBox1->isChecked()) {
        DBDateEdit1->SetEnabled(true);
    } else {
        // Without the tick the order should carry no delivery date. In browse state the field
        // cannot be written, so the date is left as it is.
        if (Pedido().State() != db::dsBrowse && !Campo(u"DATA_ENTREGA"_s).IsNull())
            Campo(u"DATA_ENTREGA"_s).Clear();
        DBDateEdit1->SetEnabled(false);
    }
    // Hidden before Q_Cliente is opened: that opening runs Q_ClienteAfterOpen, which shows the
    // panel again if the client has sections. Hiding it later would undo that.
    Panel_Secao->setVisible(false);
    // 7, 8
    Q_Cliente->Close();
    Q_Cliente->ParamByName(u"CODIGO_ENTIDADE"_s).SetAsFloat(Campo(u"CODIGO_ENTIDADE_CLIENTE"_s).AsFloat());
    Q_Cliente->Open();
    ReabreCredito();
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName(u"SEQUENCIAL_PEDIDO"_s).SetAsFloat(Campo(u"SEQUENCIAL_PEDIDO"_s).AsFloat());
    Q_Item_Pedido->Open();
    Q_VerificaPermissao->Close();
    // This has to be open before the payment condition is set up further down, because
    // VisualizarPedidos reads it and answers 0 while it is closed.
    Q_VerificaPermissao->ParamByName(u"USUARIO"_s).SetAsString(UsuarioBanco());
    Q_VerificaPermissao->Open();
    // 9, 10: the price table
    const bool temItens = !Q_Item_Pedido->IsEmpty();
    PintaEdit(DBEdit5, !temItens);
    B_TabelaPreco->SetEnabled(!temItens);
    Q_Peso->Close();
    Q_Peso->ParamByName(u"sequencial_pedido"_s).SetAsFloat(Campo(u"SEQUENCIAL_PEDIDO"_s).AsFloat());
    Q_Peso->Open();
    const bool semTabelaCliente = Campo(u"TABELA_CLIENTE"_s).IsNull();
    PintaEdit(DBEdit5, semTabelaCliente);
    B_TabelaPreco->SetEnabled(semTabelaCliente);
    // 11: the payment condition
    const bool condicao = Pedido().State() == db::dsInsert || VisualizarPedidos() == 1;
    // A new order leaves the payment condition open to everyone; on another order it takes a user
    // whose VISUALIZAR_PEDIDOS is 1.
    PintaEdit(DBEdit6, condicao);
    B_CondicaoPagamento->SetEnabled(condicao);
    // 12
    PageControl1->SetActivePage(TabProdutos);
    b_devolucao->setVisible(Historico_Pedido);
    ToolButton1->setVisible(Historico_Pedido);
    b_devolucao->SetEnabled(Historico_Pedido);
    // 13: the invoicing columns
    {
        std::unique_ptr<db::TQuery> q = Consulta(
            u" SELECT /*PRG# 271*/ habilita_criterio_faturamento FROM nimbo_ven.parametros  WHERE codigo_empresa = :empresa"_s,
            {{u"empresa"_s, Campo(u"CODIGO_EMPRESA"_s).AsFloat()}});
        const bool criterio = !q->IsEmpty() && q->Fields(0).AsInteger() == 1;
        // Columns 7 to 9 are the invoicing unit, quantity and price of the column table in build.
        // They show only if the company's parameter is 1; a missing row hides them. The test
        // against ColumnCount keeps the loop inside a shorter grid.
        for (int c = 7; c <= 9 && c < DBGrid1->ColumnCount(); ++c)
            DBGrid1->Columns(c).Visible = criterio;
        DBGrid1->LayoutChanged();
    }
    // 14: the session's agent
    {
        std::unique_ptr<db::TQuery> q = Consulta(
            u"SELECT e.codigo_entidade, r.codigo_representante, r.tipo_agente, e.fantasia FROM NIMBO_FIN.REPRESENTANTE r, NIMBO_VEN.ENTIDADE e, NIMBO_RH.FUNCIONARIO f WHERE r.id_entidade = e.id_entidade AND e.id_entidade = f.id_entidade AND f.username = USER"_s,
            {});
        // True when the database user is an employee whose entity is also an agent, that is, when
        // an agent enters his own order.
        vRepresentanteDigitando = !q->IsEmpty();
        const bool inserindo = Pedido().State() == db::dsInsert;
        if (vRepresentanteDigitando) {
            vTipoRepresentante = q->FieldByName(u"tipo_agente"_s).AsString();
            // With the team filter an agent's new order starts with himself as agent, by code,
            // internal code and trade name. Fields are read by position; the trade name is at 3
            // because the agent type stands between.
            if (vFiltro_digitacao_pedido == u"E"_s) {
                if (inserindo) {
                    Campo(u"CODIGO_ENTIDADE_REPRESENTANTE"_s).SetAsFloat(q->Fields(0).AsFloat());
                    Campo(u"CODIGO_REPRESENTANTE"_s).SetAsFloat(q->Fields(1).AsFloat());
                    Campo(u"NOME_FANTASIA_REPRESENTANTE"_s).SetAsString(q->Fields(3).AsString());
                }
                // Just the agent types 'S' and 'G' may enter an order for another agent. The field
                // is made read-only and not disabled, so it can still be focused and passed
                // through.
                const bool pode = vTipoRepresentante == u"S"_s || vTipoRepresentante == u"G"_s;
                DBEdit1->SetReadOnly(!pode);
                DBEdit1->setStyleSheet(pode ? QString() : u"background-color: palette(window);"_s);
                b_representante->SetEnabled(pode);
            }
        } else {
            // A user who is not an agent starts a new order with the agent empty and has to choose
            // one; on an existing order the agent stays as stored.
            if (inserindo) {
                Campo(u"CODIGO_ENTIDADE_REPRESENTANTE"_s).Clear();
                Campo(u"CODIGO_REPRESENTANTE"_s).Clear();
                Campo(u"NOME_FANTASIA_REPRESENTANTE"_s).Clear();
            }
            DBEdit1->SetReadOnly(false);
            DBEdit1->setStyleSheet(QString());
            b_representante->SetEnabled(true);
        }
    }
    if (DBEdit2->isEnabled()) DBEdit2->setFocus();
}

// Reopens the credit box for the order's present client. FormShow and DBEdit4Exit call it, the
// latter after writing the new client code, since the parameters are read from the order.
void TF_DevolucaoDigitacaoPedido::ReabreCredito()
{
    Q_Credito_Cliente->Close();
    Q_Credito_Cliente->ParamByName(u"codigo_cliente"_s).SetAsFloat(Campo(u"CODIGO_CLIENTE"_s).AsFloat());
    Q_Credito_Cliente->ParamByName(u"sequencial_pedido"_s)
        .SetAsFloat(Campo(u"SEQUENCIAL_PEDIDO"_s).AsFloat());
    Q_Credito_Cliente->ParamByName(u"codigo_empresa"_s).SetAsFloat(Campo(u"CODIGO_EMPRESA"_s).AsFloat());
    Q_Credito_Cliente->Open();
}

// Ticking merely opens the date for typing and changes nothing in the order. Unticking clears the
// stored date and closes the field.
void TF_DevolucaoDigitacaoPedido::CheckBox1Click(QObject*)
{
    if (visualizando_) return;
    if (CheckBox1->isChecked()) {
        DBDateEdit1->SetEnabled(true);
        DBDateEdit1->setFocus();
        return;
    }
    // The date is about to be cleared, and a browsed record has to be put into edit state before a
    // write.
    if (Pedido().State() == db::dsBrowse) Pedido().Edit();
    Campo(u"DATA_ENTREGA"_s).Clear();
    DBDateEdit1->SetEnabled(false);
    // Goes on to the next thing to fill in: the agent on a new order, the category on one that
    // already has its agent and client.
    if (Pedido().State() == db::dsInsert)
        DBEdit1->setFocus();
    else
        DBEdit3->setFocus();
}

// Saves the current order and starts the next one in the same form. If saving throws, Append is
// not reached, so the order on the screen is not left behind unsaved.
void TF_DevolucaoDigitacaoPedido::B_NovoClick(QObject*)
{
    if (visualizando_) return;
    db::TQuery& pedido = Pedido();
    // Post works on a record in edit or insert state, so a browsed one is put into edit first.
    if (pedido.State() != db::dsEdit && pedido.State() != db::dsInsert) pedido.Edit();
    pedido.Post();
    // ApplyUpdates sends the cached changes to the server and CommitUpdates then empties the
    // cache. In the other order the changes would be dropped from the cache before being sent.
    pedido.ApplyUpdates();
    pedido.CommitUpdates();
    pedido.Append();
    // The order is now in insert state, so FormShow takes its branches for a new order: the
    // company's name, the agent's defaults and the open payment condition.
    FormShow(this);
    b_adiciona->SetEnabled(true);
}

// Saves the order and closes the form. An Abort or an error on the way stops before Close, so the
// user stays on the order and can correct it.
void TF_DevolucaoDigitacaoPedido::B_GravaClick(QObject*)
{
    if (visualizando_) return;
    // Comes before Post, so that what a field's exit still has to check or write reaches the
    // record that is saved.
    ExecutaOnExit();
    // Set before Close, because closing runs FormClose and RegrasFechamento.
    efetivado = true;
    db::TQuery& pedido = Pedido();
    if (pedido.State() != db::dsEdit && pedido.State() != db::dsInsert) pedido.Edit();
    pedido.Post();
    pedido.ApplyUpdates();
    pedido.CommitUpdates();
    Close();
}

// Shows the section panel for a client with commercial sections. On a new order it also closes the
// price table for such a client, since the section brings its own table in DBEdit9Exit.
void TF_DevolucaoDigitacaoPedido::Q_ClienteAfterOpen(db::TDataSet& DataSet)
{
    const db::TDataSetState estado = Pedido().State();
    // An order that is just being browsed keeps its panels as they are.
    if (estado != db::dsEdit && estado != db::dsInsert) return;
    const qint64 secoes = DataSet.IsEmpty() ? 0 : DataSet.FieldByName(u"tem_secao"_s).AsInteger();
    Panel_Secao->setVisible(secoes > 0);
    if (estado == db::dsInsert) {
        PintaEdit(DBEdit5, secoes <= 0);
        B_TabelaPreco->SetEnabled(secoes <= 0);
    }
}

// Decides which discounts the order may have, from the agent's flags and the client's. Called when
// the order is opened for change and again after agent or client change, always with both codes
// taken from the order.
void TF_DevolucaoDigitacaoPedido::Visualiza_Descontos()
{
    std::unique_ptr<db::TQuery> q = Consulta(
        u" select /*PRG #5122*/ r.desconto_promocional, r.desconto_concedido, r.desconto_especial, c.permitir_desconto_especial cliente_permite_especial  from NIMBO_FIN.REPRESENTANTE r, NIMBO_FIN.CLIENTE c where r.codigo_representante = :representante and c.codigo_cliente = :cliente"_s,
        {{u"representante"_s, Valor(Campo(u"CODIGO_REPRESENTANTE"_s))},
         {u"cliente"_s, Valor(Campo(u"CODIGO_CLIENTE"_s))}});
    // A missing row or a null flag counts as not allowed. The statement pairs one agent with one
    // client, so as long as either is not chosen there is no row and the tab stays hidden.
    auto flag = [&q](const char* c) {
        return !q->IsEmpty() && q->FieldByName(QString::fromLatin1(c)).AsInteger() == 1;
    };
    const bool promocional = flag("DESCONTO_PROMOCIONAL"), concedido = flag("DESCONTO_CONCEDIDO");
    // The special discount needs the consent of both sides: an agent with 1 and a client with 0 do
    // not get it.
    const bool especial = flag("DESCONTO_ESPECIAL") && flag("CLIENTE_PERMITE_ESPECIAL");
    if (!promocional && !concedido && !especial) {
        TabDescontos->SetTabVisible(false);
        return;
    }
    TabDescontos->SetTabVisible(true);
    // Shows or hides one discount as a whole. A hidden one is also set to 0, so that no percentage
    // remains in the order where the user cannot see it; in browse state the field cannot be
    // written and is left.
    auto mostra = [this](bool visivel, TLabel* l, TDBEdit* e, TLabel* pct, const QString& campo) {
        l->setVisible(visivel);
        e->setVisible(visivel);
        pct->setVisible(visivel);
        if (!visivel && Pedido().State() != db::dsBrowse) Campo(campo).SetAsFloat(0);
    };
    mostra(promocional, LabelDescontoPromocional, DBEditDescontoPromocional, LabelPctPromocional,
           u"DESCONTO_PROMOCIONAL"_s);
    // The agent's DESCONTO_CONCEDIDO flag governs the financial discount, which the order keeps in
    // DESCONTO_DUPLICATA.
    mostra(concedido, LabelDescontoFinanceiro, DBEditDescontoFinanceiro, LabelPctFinanceiro,
           u"DESCONTO_DUPLICATA"_s);
    mostra(especial, LabelDescontoEspecial, DBEditDescontoEspecial, LabelPctEspecial, u"DESCONTO_ESPECIAL"_s);
}

// ----------------------------------------------------------------------------- the exit rules

void TF_DevolucaoDigitacaoPedido::DBEdit2Exit(QObject*)
{
    // Refuses nothing: a company code that is not found just leaves the name empty. FormShow uses
    // this rule too, to name the company a new order starts with.
    Campo(u"RAZAO_SOCIAL"_s)
        .SetAsString(BuscaCampo(u"NIMBO_FIS.Empresa"_s, u"Razao_Social"_s, u"Codigo_Empresa"_s, QString(),
                                Valor(Campo(u"CODIGO_EMPRESA"_s)))
                         .toString());
}

void TF_DevolucaoDigitacaoPedido::DBEdit7Exit(QObject*)
{
    db::TField& regiao = Campo(u"SEQUENCIAL_REGIAO_VENDA"_s);
    // An empty code and 0 both mean no region; the name is cleared so that the old one does not
    // stand beside an empty code.
    if (regiao.IsNull() || regiao.AsFloat() == 0) {
        Campo(u"REGIAO_VENDA"_s).Clear();
        return;
    }
    if (VisualizarPedidos() != 0) {
        Campo(u"REGIAO_VENDA"_s)
            .SetAsString(BuscaCampo(u"NIMBO_FIN.REGIAO_VENDA"_s, u"NOME"_s, u"SEQUENCIAL_REGIAO_VENDA"_s,
                                    QString(), regiao.AsFloat())
                             .toString());
        return;
    }
    // Without the right to see all orders the region must be one assigned to the user. Otherwise
    // the name is cleared and the focus goes back to the field, without a message and without
    // Abort.
    std::unique_ptr<db::TQuery> q = Consulta(
        u"SELECT /*PRG #5122*/ DISTINCT RV.SEQUENCIAL_REGIAO_VENDA \"Código\", NOME \"Nome\" FROM NIMBO_FIN.REGIAO_VENDA RV, NIMBO_FIN.REGIAO_USUARIO RU WHERE RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER AND RV.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA"_s,
        {{u"SEQUENCIAL_REGIAO_VENDA"_s, regiao.AsFloat()}});
    if (q->IsEmpty()) {
        Campo(u"REGIAO_VENDA"_s).Clear();
        if (DBEdit7->isVisible()) DBEdit7->setFocus();
        return;
    }
    Campo(u"REGIAO_VENDA"_s).SetAsString(q->Fields(1).AsString());
}

void TF_DevolucaoDigitacaoPedido::dbEquipeVendaExit(QObject*)
{
    db::TField& equipe = Campo(u"CODIGO_EQUIPE_VENDA"_s);
    // Nothing to look up without a code, and an unchanged order keeps the team it has, so tabbing
    // through costs no query.
    if (equipe.IsNull() || !RegistroAlterado(&Pedido())) return;
    std::unique_ptr<db::TQuery> q = Consulta(
        u" SELECT DISTINCT /*PRG#270*/ EQP.ID_EQUIPE_VENDA, EQP.DESCRICAO  FROM NIMBO_VEN.EQUIPE_VENDA EQP, NIMBO_VEN.EQUIPE_VENDA_USUARIO EQP_U WHERE EQP_U.ID_EQUIPE_VENDA = EQP.ID_EQUIPE_VENDA AND EQP_U.USERNAME = USER AND EQP.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA"_s,
        {{u"CODIGO_EQUIPE_VENDA"_s, equipe.AsFloat()}});
    if (q->IsEmpty()) {
        // Name and internal id are cleared together, so the id of the former team does not stay
        // behind a code that was not found.
        Campo(u"DESCRICAO_EQUIPE_VENDA"_s).Clear();
        Campo(u"ID_EQUIPE_VENDA"_s).Clear();
        return;
    }
    Campo(u"DESCRICAO_EQUIPE_VENDA"_s).SetAsString(q->FieldByName(u"DESCRICAO"_s).AsString());
    Campo(u"ID_EQUIPE_VENDA"_s).SetAsFloat(q->FieldByName(u"ID_EQUIPE_VENDA"_s).AsFloat());
}

// Turns the typed entity code into the agent's internal code and name, by the path the company's
// filter sets: through the user's teams for 'E', directly for 'R'. Another filter leaves the
// internal code as it is. The sales form and the discounts come last, as both depend on that code.
void TF_DevolucaoDigitacaoPedido::DBEdit1Exit(QObject*)
{
    db::TField& agente = Campo(u"CODIGO_ENTIDADE_REPRESENTANTE"_s);
    if (agente.IsNull() || agente.AsFloat() == 0 || !RegistroAlterado(&Pedido())) return;
    if (vFiltro_digitacao_pedido == u"E"_s) {
        QString sql =
            u"SELECT DISTINCT r.codigo_representante, r.razao_social, e.fantasia nome_fantasia FROM NIMBO_FIN.REPRESENTANTE R, NIMBO_VEN.ENTIDADE E, NIMBO_VEN.EQUIPE_VENDA_MEMBRO M, NIMBO_VEN.EQUIPE_VENDA EQP, NIMBO_VEN.EQUIPE_VENDA_USUARIO U WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE AND EQP.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA AND U.ID_EQUIPE_VENDA = EQP.ID_EQUIPE_VENDA AND U.USERNAME = USER AND e.codigo_entidade = :codigo_entidade_representante"_s;
        QVariantMap valores{{u"codigo_entidade_representante"_s, agente.AsFloat()}};
        const QString equipe = Campo(u"CODIGO_EQUIPE_VENDA"_s).AsString();
        // Matches the search button: without a team, or with team 0, membership in one of the
        // user's teams is enough.
        if (!equipe.isEmpty() && equipe != u"0"_s) {
            sql += u" AND EQP.CODIGO_EQUIPE_VENDA = :EQUIPE"_s;
            valores.insert(u"EQUIPE"_s, equipe.toDouble());
        }
        std::unique_ptr<db::TQuery> q = Consulta(sql, valores);
        if (q->IsEmpty()) {
            MessageDlg(
                u"Este representante não existe ou não está relacionado\r\ncom a Equipe de Venda informada !"_s,
                mtWarning, {mbOK});
            // An agent entering his own order is not sent back to the field, which may be closed
            // to him. The Abort below applies in either case and leaves the former internal code
            // untouched.
            if (!vRepresentanteDigitando && DBEdit1->isEnabled()) DBEdit1->setFocus();
            Abort();
        }
        Campo(u"CODIGO_REPRESENTANTE"_s).SetAsFloat(q->Fields(0).AsFloat());
        Campo(u"NOME_FANTASIA_REPRESENTANTE"_s).SetAsString(q->Fields(2).AsString());
    } else if (vFiltro_digitacao_pedido == u"R"_s) {
        Q_Entidade->Close();
        Q_Entidade->ParamByName(u"CODIGO_ENTIDADE"_s).SetAsFloat(agente.AsFloat());
        Q_Entidade->Open();
        // An unknown entity becomes a null and not 0. The lookups then find nothing, so code and
        // name are cleared.
        const QVariant entidade =
            Q_Entidade->IsEmpty() ? QVariant() : QVariant(Q_Entidade->Fields(0).AsFloat());
        const QVariant codigo = BuscaCampo(u"NIMBO_FIN.REPRESENTANTE"_s, u"CODIGO_REPRESENTANTE"_s,
                                           u"ID_ENTIDADE"_s, QString(), entidade);
        if (codigo.isNull() || !codigo.isValid())
            Campo(u"CODIGO_REPRESENTANTE"_s).Clear();
        else
            Campo(u"CODIGO_REPRESENTANTE"_s).SetAsFloat(codigo.toDouble());
        Campo(u"NOME_FANTASIA_REPRESENTANTE"_s)
            .SetAsString(
                BuscaCampo(u"NIMBO_VEN.ENTIDADE"_s, u"FANTASIA"_s, u"ID_ENTIDADE"_s, QString(), entidade)
                    .toString());
    }
    // The agent's standard sales form replaces whatever the order had, each time the agent rule
    // gets this far.
    Campo(u"FORMA_PEDIDO"_s)
        .SetAsString(BuscaCampo(u"NIMBO_FIN.REPRESENTANTE"_s, u"VENDA_PADRAO"_s, u"CODIGO_REPRESENTANTE"_s,
                                QString(), Valor(Campo(u"CODIGO_REPRESENTANTE"_s)))
                         .toString());
    Visualiza_Descontos();
}

// The longest rule: it first opens the client's data, then runs the checks that can refuse
// (same-day order, block, agent), and only then writes code and name and proposes table, payment
// condition and species. Because the checks come first, a refused client leaves the dependent
// fields as they were.
void TF_DevolucaoDigitacaoPedido::DBEdit4Exit(QObject*)
{
    db::TField& cliente = Campo(u"CODIGO_ENTIDADE_CLIENTE"_s);
    if (cliente.IsNull() || !RegistroAlterado(&Pedido())) return;
    const double entidade = cliente.AsFloat();
    // 1
    Q_Cliente->Close();
    Q_Cliente->ParamByName(u"CODIGO_ENTIDADE"_s).SetAsFloat(entidade);
    Q_Cliente->Open();
    // 2
    if (!Consulta(
             u" SELECT /*PRG #5122*/ * FROM NIMBO_VEN.PEDIDO  WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE AND TRUNC(DATA_EMISSAO) = TRUNC(SYSDATE) AND SEQUENCIAL_PEDIDO <> :PEDIDO"_s,
             {{u"CODIGO_CLIENTE"_s, entidade}, {u"PEDIDO"_s, Campo(u"SEQUENCIAL_PEDIDO"_s).AsFloat()}})
             ->IsEmpty() &&
        MessageDlg(u"Já existe pedido para este Cliente nesta mesma data! Deseja continuar?"_s,
                   mtConfirmation, {mbYes, mbNo}) != mrYes) {
        // Reached when the client already has another order today and the user did not answer yes;
        // closing the question counts as no. Without such an order the question is not asked at
        // all.
        DBEdit4->setFocus();
        Abort();
    }
    // 3
    {
        // The latest entry of the block history decides: a client blocked on Monday and released
        // on Tuesday passes, because only Tuesday's row is read. A client without history passes
        // as well.
        std::unique_ptr<db::TQuery> q = Consulta(
            u"SELECT /*PRG #5122*/ TIPO FROM NIMBO_FIN.HISTORICO_BLOQUEIO_CLIENTE C1 WHERE C1.DATA = (SELECT MAX(C2.DATA) FROM NIMBO_FIN.HISTORICO_BLOQUEIO_CLIENTE C2 WHERE C2.CODIGO_CLIENTE = :CLIENTE) AND C1.CODIGO_CLIENTE = :CLIENTE"_s,
            {{u"CLIENTE"_s, entidade}});
        if (!q->IsEmpty() && q->Fields(0).AsString() == u"B"_s)
            Recusa(DBEdit4, u"Não é possível realizar esta operação com um Cliente Bloqueado!"_s, 1);
    }
    // 4
    if (Consulta(
            u"SELECT /*PRG #5122*/ * FROM NIMBO_FIN.CLIENTE_REPRESENTANTE WHERE CODIGO_CLIENTE = :CLIENTE AND CODIGO_REPRESENTANTE = :REPRESENTANTE"_s,
            {{u"CLIENTE"_s, entidade},
             {u"REPRESENTANTE"_s, Valor(Campo(u"CODIGO_ENTIDADE_REPRESENTANTE"_s))}})
            ->IsEmpty())
        Recusa(DBEdit4, u"Esse Cliente não é desse Representante!"_s, 1);
    // 5
    const QVariant idEntidade = Q_Cliente->IsEmpty() ? QVariant() : QVariant(Q_Cliente->Fields(0).AsFloat());
    const QVariant codigo =
        BuscaCampo(u"NIMBO_FIN.CLIENTE"_s, u"CODIGO_CLIENTE"_s, u"ID_ENTIDADE"_s, QString(), idEntidade);
    if (codigo.isNull() || !codigo.isValid())
        Campo(u"CODIGO_CLIENTE"_s).Clear();
    else
        Campo(u"CODIGO_CLIENTE"_s).SetAsFloat(codigo.toDouble());
    Campo(u"NOME_FANTASIA_CLIENTE"_s)
        .SetAsString(
            BuscaCampo(u"NIMBO_VEN.ENTIDADE"_s, u"FANTASIA"_s, u"ID_ENTIDADE"_s, QString(), idEntidade)
                .toString());
    // Read back after the write above, so the following steps work with the new client and not
    // with the one the order had before.
    const QVariant codigoCliente = Valor(Campo(u"CODIGO_CLIENTE"_s));
    // 6
    Visualiza_Descontos();
    // Reads client, order and company from the order, so it has to follow step 5.
    ReabreCredito();
    // 7: the price table the client brings
    const qint64 secoes = Q_Cliente->IsEmpty() ? 0 : Q_Cliente->FieldByName(u"tem_secao"_s).AsInteger();
    // A client with sections is left out, since there the section decides the table, and a table
    // already chosen is not replaced.
    if (secoes == 0 && Campo(u"NUMERO_TABELA"_s).IsNull()) {
        std::unique_ptr<db::TQuery> q = Consulta(
            u"SELECT /*PRG #5122*/ T.Numero_Tabela, T.Descricao FROM NIMBO_FIN.CLIENTE C, NIMBO_VEN.TABELA_PRECO T WHERE C.CODIGO_CLIENTE = :CLIENTE AND C.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND T.CANCELADO <> 1"_s,
            {{u"CLIENTE"_s, codigoCliente}});
        if (!q->IsEmpty()) {
            Campo(u"NUMERO_TABELA"_s).SetAsFloat(q->Fields(0).AsFloat());
            Campo(u"DESCRICAO_TABELA_PRECO"_s).SetAsString(q->Fields(1).AsString());
            // A table that comes from the client's record is fixed for this order; if he has none,
            // or it is cancelled, the field is open for choosing.
            PintaEdit(DBEdit5, false);
            B_TabelaPreco->SetEnabled(false);
        } else {
            PintaEdit(DBEdit5, true);
            B_TabelaPreco->SetEnabled(true);
        }
    }
    // 8: the one payment condition the client's situation allows
    if (Campo(u"CODIGO_CONDICAO_PAGAMENTO"_s).IsNull()) {
        std::unique_ptr<db::TQuery> q = Consulta(
            u"SELECT /*PRG #5122*/ P.CODIGO_CONDICAO_PAGAMENTO, P.DESCRICAO  FROM NIMBO_FIN.CLIENTE C, NIMBO_FIN.CONDICAO_SITUACAO S, NIMBO_VEN.CONDICAO_PAGAMENTO P WHERE S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE AND P.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO AND C.CODIGO_CLIENTE = :CLIENTE"_s,
            {{u"CLIENTE"_s, codigoCliente}});
        // Filled in only when there is nothing to choose. With two or more allowed conditions the
        // field stays empty for the user to decide.
        if (q->RecordCount() == 1) {
            Campo(u"CODIGO_CONDICAO_PAGAMENTO"_s).SetAsString(q->Fields(0).AsString());
            Campo(u"DESCRICAO_CONDICAO_PAGAMENTO"_s).SetAsString(q->Fields(1).AsString());
        }
    }
    // 9: the client's own collection species
    if (Campo(u"ID_ESPECIE_COBRANCA"_s).IsNull()) {
        const QString base =
            u"SELECT /*PRG #5122*/ E.ID_ESPECIE_COBRANCA, E.DESCRICAO FROM NIMBO_FIN.ESPECIE_COBRANCA E, NIMBO_FIN.ESPECIE_COBRANCA_CLIENTE EC WHERE EC.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA AND EC.CODIGO_CLIENTE = :CLIENTE"_s;
        // Kept in a member because the species search and DBEdit11Exit need it later: 1 sends them
        // to the client's own species, 0 to the agent's.
        especie_pagamento_cliente = Consulta(base, {{u"CLIENTE"_s, codigoCliente}})->IsEmpty() ? 0 : 1;
        if (especie_pagamento_cliente == 1) {
            std::unique_ptr<db::TQuery> q =
                Consulta(base + u"   AND EC.PADRAO = 1"_s, {{u"CLIENTE"_s, codigoCliente}});
            // The default must be unambiguous: of three species with one marked PADRAO that one is
            // taken, while with two marked none is.
            if (q->RecordCount() == 1) {
                Campo(u"ID_ESPECIE_COBRANCA"_s).SetAsFloat(q->Fields(0).AsFloat());
                Campo(u"DESCRICAO_ESPECIE_COBRANCA"_s).SetAsString(q->Fields(1).AsString());
            }
        }
    }
    // 10
    if (Panel_Secao->isVisibleTo(Panel_Abaixo_DBedits) && DBEdit9->isEnabled())
        DBEdit9->setFocus();
    else if (DBEdit3->isEnabled())
        DBEdit3->setFocus();
}

void TF_DevolucaoDigitacaoPedido::DBEdit9Exit(QObject*)
{
    db::TField& secao = Campo(u"ID_SECAO_COMERCIAL"_s);
    if (secao.IsNull() || !RegistroAlterado(&Pedido())) return;
    std::unique_ptr<db::TQuery> q = Consulta(
        u"SELECT /*PRG #5122*/ SC.descricao descricao_secao, T.numero_tabela, T.descricao descricao_tabela  FROM nimbo_ven.secao_comercial SC, nimbo_ven.secao_comercial_cliente SCC, nimbo_ven.tabela_preco T WHERE SCC.ID_SECAO_COMERCIAL = SC.ID_SECAO_COMERCIAL AND T.SEQUENCIAL_TABELA_PRECO = SCC.SEQUENCIAL_TABELA_PRECO AND SCC.CODIGO_CLIENTE = :CLIENTE AND SC.ID_SECAO_COMERCIAL = :SECAO"_s,
        {{u"CLIENTE"_s, Valor(Campo(u"CODIGO_CLIENTE"_s))}, {u"SECAO"_s, secao.AsFloat()}});
    // The statement joins section, client and price table, so a section that is not the client's,
    // or has no table, gives no row; the order then stays as it is.
    if (q->IsEmpty()) return;
    Campo(u"DESCRICAO_SECAO_COMERCIAL"_s).SetAsString(q->Fields(0).AsString());
    // The section's table replaces the one in the order, even if another had been chosen before.
    Campo(u"NUMERO_TABELA"_s).SetAsFloat(q->Fields(1).AsFloat());
    Campo(u"DESCRICAO_TABELA_PRECO"_s).SetAsString(q->Fields(2).AsString());
}

// Checks the category against the same company filter that shapes the search in SqlCategorias:
// agent for 0, client for 1, either of them for 2 and 3. An empty code or 0 is not checked.
void TF_DevolucaoDigitacaoPedido::DBEdit3Exit(QObject*)
{
    db::TField& categoria = Campo(u"SEQUENCIAL_CATEGORIA_PEDIDO"_s);
    if (categoria.IsNull() || categoria.AsFloat() == 0 || !RegistroAlterado(&Pedido())) return;
    const QString agente =
        u"SELECT P.DESCRICAO \"Descrição\" FROM NIMBO_VEN.CATEGORIA_PEDIDO P, NIMBO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE R WHERE R.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO AND R.CODIGO_REPRESENTANTE = :REPRESENTANTE AND P.SEQUENCIAL_CATEGORIA_PEDIDO = :PEDIDO"_s;
    const QString cliente =
        u"SELECT P.DESCRICAO \"Descrição\" FROM NIMBO_VEN.CATEGORIA_PEDIDO P, NIMBO_VEN.CATEGORIA_PEDIDO_CLIENTE C WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO AND C.CODIGO_CLIENTE = :CLIENTE AND P.SEQUENCIAL_CATEGORIA_PEDIDO = :PEDIDO"_s;
    QString sql;
    QVariantMap valores{{u"PEDIDO"_s, categoria.AsFloat()}};
    if (vFiltroCategoriaVenda == 0) {
        sql = agente;
        valores.insert(u"REPRESENTANTE"_s, Valor(Campo(u"CODIGO_REPRESENTANTE"_s)));
    } else if (vFiltroCategoriaVenda == 1) {
        sql = cliente;
        valores.insert(u"CLIENTE"_s, Valor(Campo(u"CODIGO_CLIENTE"_s)));
    } else if (vFiltroCategoriaVenda == 2 || vFiltroCategoriaVenda == 3) {
        // One side is enough: the category passes if agent or client has it. UNION merges the two
        // equal descriptions when both do.
        sql = agente + u" UNION "_s + cliente;
        valores.insert(u"REPRESENTANTE"_s, Valor(Campo(u"CODIGO_REPRESENTANTE"_s)));
        valores.insert(u"CLIENTE"_s, Valor(Campo(u"CODIGO_CLIENTE"_s)));
    } else {
        // Leaves by Abort, so the query below is not run with an empty statement.
        Recusa(DBEdit3, u"O filtro de categorias de pedido dos parâmetros da empresa não é válido!"_s, 1);
    }
    std::unique_ptr<db::TQuery> q = Consulta(sql, valores);
    if (q->IsEmpty()) Recusa(DBEdit3, u"Essa Categoria não pertence a este Cliente ou Representante!"_s, 0);
    Campo(u"DESCRICAO_CATEGORIA"_s).SetAsString(q->Fields(0).AsString());
}

// First asks whether the agent may use the table and then fetches its name. The check comes before
// the write, so a refused number does not take on a new description.
void TF_DevolucaoDigitacaoPedido::DBEdit5Exit(QObject*)
{
    db::TField& numero = Campo(u"NUMERO_TABELA"_s);
    if (numero.IsNull() || numero.AsFloat() == 0 || !RegistroAlterado(&Pedido())) return;
    QString sql =
        u"SELECT /*PRG #5122*/ 1 FROM NIMBO_VEN.TABELA_PRECO_REPRESENTANTE R, NIMBO_VEN.TABELA_PRECO T WHERE R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND T.NUMERO_TABELA = :NUMERO_TABELA AND R.CODIGO_REPRESENTANTE = :REPRESENTANTE"_s;
    QVariantMap valores{{u"NUMERO_TABELA"_s, numero.AsFloat()},
                        {u"REPRESENTANTE"_s, Valor(Campo(u"CODIGO_REPRESENTANTE"_s))}};
    if (tabela_preco_descentralizada == 1) {
        sql += u"   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA "_s;
        valores.insert(u"CODIGO_EMPRESA"_s, Campo(u"CODIGO_EMPRESA"_s).AsFloat());
    }
    if (Consulta(sql, valores)->IsEmpty())
        Recusa(DBEdit5, u"Essa Tabela de Preço não pertence a este Representante!"_s, 1);
    // A number may belong to a table of the company and to one without a company. Ascending order
    // puts nulls last in Oracle, so the company's own table is the first row and wins over the
    // common one.
    std::unique_ptr<db::TQuery> q = Consulta(
        u"SELECT DESCRICAO FROM NIMBO_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :NUMERO AND (CODIGO_EMPRESA = :EMPRESA OR CODIGO_EMPRESA IS NULL) ORDER BY CODIGO_EMPRESA"_s,
        {{u"NUMERO"_s, numero.AsFloat()}, {u"EMPRESA"_s, Campo(u"CODIGO_EMPRESA"_s).AsFloat()}});
    Campo(u"DESCRICAO_TABELA_PRECO"_s).SetAsString(q->IsEmpty() ? QString() : q->Fields(0).AsString());
}

void TF_DevolucaoDigitacaoPedido::DBEdit6Exit(QObject*)
{
    db::TField& condicao = Campo(u"CODIGO_CONDICAO_PAGAMENTO"_s);
    // The code is text here, so no condition is either empty or "0". Unlike most of the other
    // rules, this one does not ask whether the order changed and checks on each exit.
    if (condicao.IsNull() || condicao.AsString() == u"0"_s) return;
    if (Consulta(
            u"SELECT /*PRG #5122*/ S.Sequencial_Condicao_Pagamento   FROM NIMBO_VEN.CONDICAO_PAGAMENTO P, NIMBO_FIN.CONDICAO_SITUACAO S, NIMBO_FIN.CLIENTE C WHERE S.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO AND S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE AND P.CODIGO_CONDICAO_PAGAMENTO = :CODIGO_CONDICAO_PAGAMENTO AND C.CODIGO_CLIENTE = :CODIGO_CLIENTE"_s,
            {{u"CODIGO_CONDICAO_PAGAMENTO"_s, condicao.AsString()},
             {u"CODIGO_CLIENTE"_s, Valor(Campo(u"CODIGO_ENTIDADE_CLIENTE"_s))}})
            ->IsEmpty())
        Recusa(DBEdit6, u"Esta Condição de Pagamento não é autorizada para este Cliente!"_s, 1);
    // Reached only by an accepted condition, since Recusa does not return.
    Campo(u"DESCRICAO_CONDICAO_PAGAMENTO"_s)
        .SetAsString(BuscaCampo(u"NIMBO_VEN.CONDICAO_PAGAMENTO"_s, u"DESCRICAO"_s,
                                u"CODIGO_CONDICAO_PAGAMENTO"_s, QString(), condicao.AsString())
                         .toString());
}

// Accepts a species from the client's list or from the agent's, according to the flag set when the
// client was entered. The client therefore has to be dealt with before the species.
void TF_DevolucaoDigitacaoPedido::DBEdit11Exit(QObject*)
{
    db::TField& especie = Campo(u"ID_ESPECIE_COBRANCA"_s);
    if (especie.IsNull() || especie.AsFloat() == 0 || !RegistroAlterado(&Pedido())) return;
    if (especie_pagamento_cliente != 0) {
        if (Consulta(
                u"SELECT /*PRG #5122*/ * FROM NIMBO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE ID_ESPECIE_COBRANCA = :ESPECIE AND CODIGO_CLIENTE = :CLIENTE"_s,
                {{u"ESPECIE"_s, especie.AsFloat()},
                 {u"CLIENTE"_s, Valor(Campo(u"CODIGO_ENTIDADE_CLIENTE"_s))}})
                ->IsEmpty())
            Recusa(DBEdit11, u"Essa Espécie de Pagamento não é autorizada para este Cliente!"_s, 1);
    } else if (
        Consulta(
            u"SELECT /*PRG #5122*/ * FROM NIMBO_FIN.ESPECIE_COBRANCA_REPRES WHERE ID_ESPECIE_COBRANCA = :ESPECIE AND CODIGO_REPRESENTANTE = :REPRESENTANTE"_s,
            {{u"ESPECIE"_s, especie.AsFloat()},
             {u"REPRESENTANTE"_s, Valor(Campo(u"CODIGO_ENTIDADE_REPRESENTANTE"_s))}})
            ->IsEmpty()) {
        Recusa(DBEdit11, u"Essa Espécie de Pagamento não é desse Representante!"_s, 1);
    }
    // Both branches meet here after a successful check; the description is looked up by the
    // species alone, whoever allowed it.
    Campo(u"DESCRICAO_ESPECIE_COBRANCA"_s)
        .SetAsString(BuscaCampo(u"NIMBO_FIN.ESPECIE_COBRANCA"_s, u"DESCRICAO"_s, u"ID_ESPECIE_COBRANCA"_s,
                                QString(), especie.AsFloat())
                         .toString());
}
