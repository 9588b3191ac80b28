/*
 * Builds and drives a read-only window on a goods return, reached from one receivable title. The
 * constructor sets up the queries, tabs and totals but opens nothing; showing the form takes the
 * title from its caller and opens four queries in turn, the first of which can supply the order
 * number that the last two need. The caller must fill titulo_historico or aprovacao between
 * creation and showing, since FormShow and both button handlers branch on them. One button leads
 * to the title, the other, in approval mode, to the order in the order entry. A free function
 * shows a title through a temporary receivable list, and the history mode uses it too.
 */
#include "src/returns/U_AprovacaoTituloPagarDetalhe.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/ModoVisualizacao.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/returns/U_DevolucaoDigitacaoPedido.h"
#include "src/returns/U_DevolucaoMercadoriaAssistente.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

// The constructor hands this pointer to the form builder as the form's instance. The order entry
// also assigns it when it creates the detail, and frees and clears it after the modal show.
TF_AprovacaoTituloPagarDetalhe* F_AprovacaoTituloPagarDetalhe = nullptr;

namespace {

// Groups the thousands and fixes two decimals: 1234.5 is shown with a thousands separator and a
// second decimal. The 0 before the decimal point keeps a zero amount readable instead of leaving
// the digit out.
const QString kFormatoValor = u"##,###,##0.00"_s;

} // namespace

// Works by pressing the list's own change button in code: the list is opened on the one title, the
// detail form is locked, and the click then goes the way a user's click would. What restricts the
// detail is set before the click, because the click starts the showing.
void MostraTituloReceberConsulta(TComponent* dono, double empresa, double chave)
{
    auto* lista = Create<TF_Titulo_Receber_Novo>(dono);
    // Frees the list on leaving the function, also when opening the query or the click throws.
    // Without it each call would leave one more list hanging on the owner until the owner itself
    // is destroyed.
    struct Libera
    {
        TF_Titulo_Receber_Novo* l;
        ~Libera() { l->Free(); }
    } libera{lista};
    db::TQuery& q = *lista->Q_Titulo_Receber;
    // Closed first because new parameter values take effect with the next opening; the list may
    // have come up with its query already open.
    q.Close();
    q.ParamByName(u"EMPRESA"_s).SetAsFloat(empresa);
    q.ParamByName(u"CHAVE"_s).SetAsFloat(chave);
    // The three state parameters get the same 'S': the caller names a title by its key and does
    // not say what state it is in.
    for (const QString& p : {u"ABERTO"_s, u"LIQUIDADO"_s, u"VENCIDO"_s})
        q.ParamByName(p).SetAsString(u"S"_s);
    q.Open();
    // The detail is reached through its global, so it must already exist here: the following lines
    // use the pointer at once.
    TF_Titulo_Receber_Novo_Detalhe* d = F_Titulo_Receber_Novo_Detalhe;
    // Everything is disabled first and the exit button enabled again afterwards. In the reverse
    // order the exit button would be disabled with the rest and the user could not leave by it.
    HabilitaControles(d, false);
    d->B_Sair->SetEnabled(true);
    d->Novo1->SetVisible(false);
    d->Grava1->SetVisible(false);
    d->b_parcela->setVisible(false);
    d->AdrockDBRadioGroup1->SetReadOnly(true);
    d->b_del_instrucao->SetEnabled(false);
    // the detail keeps its editors disabled while it shows the title
    lista->consulta = true;
    // Comes last, with the title loaded and the detail locked. When the click returns the guard
    // frees the list, so nothing that is still on the screen by then may depend on it.
    lista->B_Altera->Click();
}

// Makes the structure and hooks up FormShow; data waits for the show, because the caller sets the
// mode fields on the finished object.
TF_AprovacaoTituloPagarDetalhe::TF_AprovacaoTituloPagarDetalhe(TComponent* owner) : TF_Consult_Form(owner)
{
    build();
    ui::Form(this).Instance(F_AprovacaoTituloPagarDetalhe).OnShow(&TF_AprovacaoTituloPagarDetalhe::FormShow);
}

// The order of the parts matters: the data sources exist before the texts and grids that bind to
// them, and the popup menu before the tabs and grids that receive it. The two buttons and
// ClientArea come from the base form and are used as they are.
void TF_AprovacaoTituloPagarDetalhe::build()
{
    setObjectName(u"F_AprovacaoTituloPagarDetalhe"_s);
    SetCaption(u"Detalhes da Devolução"_s);
    resize(1040, 560);
    Position = poScreenCenter;

    // Makes a query with its data source, both owned by the form, and stores them in the members
    // passed by reference. The source is named after the query without its first two characters:
    // "Q_Detalhes" gives "Detalhes" and so "DS_Detalhes".
    const auto consulta = [this](db::TQuery*& q, db::TDataSource*& s, const QString& nome,
                                 const QString& sql) {
        q = new db::TQuery(this);
        q->setObjectName(nome);
        q->DatabaseName = u"Data_Base"_s;
        q->SetSQLText(sql);
        s = new db::TDataSource(this);
        s->setObjectName(u"DS_"_s + nome.mid(2));
        s->SetDataSet(q);
    };
    // The order of the title is the one order its receivable links name: a title linked to two
    // orders is refused by the server, as a single-row subquery.
    consulta(Q_Detalhes, DS_Detalhes, u"Q_Detalhes"_s,
             uR"(select x.*, substr(nimbo_ven.notas_pedido(x.sequencial_pedido), 1, 100) nota_saida
  from (select t.sequencial_titulo_receber, t.numero_titulo,
               (select distinct rt.sequencial_pedido
                  from nimbo_fin.relacionamento_titulo_receber rt
                 where rt.sequencial_titulo_receber = t.sequencial_titulo_receber) sequencial_pedido,
               to_char(t.codigo_representante, '00000000') || ' - ' || r.razao_social representante
          from nimbo_fin.titulo_receber t, nimbo_fin.representante r
         where r.codigo_representante(+) = t.codigo_representante
           and t.sequencial_titulo_receber = :sequencial_titulo_receber) x)"_s);
    // The type is fixed here because the value bound later may be null, and a null value does not
    // tell its type.
    Q_Detalhes->ParamByName(u"sequencial_titulo_receber"_s).SetDataType(db::ftFloat);

    // The outer joins keep an instruction that has no remittance or return, or whose user is not
    // in ALL_USERS. Its instruction code has no such allowance: without a row in
    // INSTRUCAO_COBRANCA the line drops out. The grid shows OBSERVACAO_MOSTRAR, the first 250
    // characters of the remark.
    consulta(Q_Instrucao, DS_Instrucao, u"Q_Instrucao"_s,
             uR"(SELECT I.DATA, I.CODIGO_INSTRUCAO_COBRANCA, I.USUARIO, I.COMPLEMENTO,
       I.SEQUENCIAL_INSTRUCAO_RECEBER, I.SEQUENCIAL_TITULO_RECEBER, I.USUARIO_CRIACAO USERNAME,
       C.DESCRICAO, RM.NUMERO_REMESSA, RM.DATA_REMESSA, RT.DATA_RETORNO, RT.SEQUENCIAL_RETORNO,
       SUBSTR(I.OBSERVACAO, 1, 250) OBSERVACAO_MOSTRAR, I.OBSERVACAO
  FROM NIMBO_FIN.INSTRUCAO_TITULO I, NIMBO_FIN.INSTRUCAO_COBRANCA C, NIMBO_FIN.REMESSA RM,
       NIMBO_FIN.RETORNO RT, ALL_USERS U
 WHERE C.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA
   AND RM.SEQUENCIAL_REMESSA(+) = I.SEQUENCIAL_REMESSA
   AND RT.SEQUENCIAL_RETORNO(+) = I.SEQUENCIAL_RETORNO
   AND U.USER_ID(+) = I.USUARIO
   AND I.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER
 ORDER BY I.DATA, I.SEQUENCIAL_INSTRUCAO_RECEBER)"_s);
    Q_Instrucao->ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetDataType(db::ftFloat);

    // The returned items that took a discount, each with the commission taken back from the agent
    // for its product (the entries of a debiting kind, or of no kind).
    consulta(Q_Comissao, DS_Comissao, u"Q_Comissao"_s,
             uR"(select p.descricao produto, ip.quantidade_devolvida, ip.desconto_devolucao desconto,
       (select sum(d.desconto_devolucao) from nimbo_ven.item_pedido d
         where d.sequencial_pedido = :sequencial_pedido and d.desconto_devolucao <> 0) desconto_total,
       m.descricao motivo, nvl(cca.valor, 0) desconto_comissao,
       decode(ip.tipo_devolucao, 'D', 'Devolução', 'B', 'Bonificação', 'Q', 'Quebra de Peso',
              'R', 'Refaturamento') tipo_devolucao
  from nimbo_ven.item_pedido ip
  join nimbo_ven.produto p on p.sequencial_produto = ip.sequencial_produto
  left join nimbo_ven.motivo_devolucao_venda m on m.codigo_motivo_devolucao_venda = ip.codigo_motivo_devolucao
  left join (select c.sequencial_produto, sum(c.valor) valor
               from nimbo_fin.conta_corrente_agente c
               left join nimbo_fin.especie_comissao e on e.id_especie_comissao = c.id_especie_comissao
              where c.sequencial_pedido = :sequencial_pedido
                and nvl(e.operacao, 'D') = 'D'
              group by c.sequencial_produto) cca on cca.sequencial_produto = ip.sequencial_produto
 where ip.sequencial_pedido = :sequencial_pedido
   and ip.desconto_devolucao <> 0
 order by ip.sequencial_item_pedido)"_s);
    // The statement uses the order number in three places: the discount total, the commission sums
    // and the items themselves. The commission is summed by product before the join, so two
    // entries of 3 and 2 for a product give one line with 5 and not the item twice.
    Q_Comissao->ParamByName(u"sequencial_pedido"_s).SetDataType(db::ftFloat);

    // The three totals are repeated on each line, so the texts under the tabs can read them from
    // whichever record is current. They are not netted: commissions of 100 and 50 with a reversal
    // of 30 show as 150 and 30. An order without entries has no line and therefore no totals.
    consulta(Q_ContaCorrente, DS_ContaCorrente, u"Q_ContaCorrente"_s,
             uR"(select c.*, decode(c.tipo_liberacao, 'D', 'D', 'C') tipo,
       (select sum(v.valor_base) from nimbo_fin.conta_corrente_agente v
         where v.sequencial_pedido = :sequencial_pedido and v.tipo_liberacao <> 'D') valor_pedido,
       (select sum(v.valor) from nimbo_fin.conta_corrente_agente v
         where v.sequencial_pedido = :sequencial_pedido and v.tipo_liberacao <> 'D') valor_comissao,
       (select sum(v.valor) from nimbo_fin.conta_corrente_agente v
         where v.sequencial_pedido = :sequencial_pedido and v.tipo_liberacao = 'D') extorno_comissao
  from nimbo_fin.conta_corrente_agente c
 where c.sequencial_pedido = :sequencial_pedido
 order by c.data, c.id_conta_corrente_agente)"_s);
    Q_ContaCorrente->ParamByName(u"sequencial_pedido"_s).SetDataType(db::ftFloat);

    // The masks go onto the fields after the opening, when the columns of the result are known.
    // The names must match the aliases in the SQL, so a renamed alias has to be changed here and
    // in the grid as well.
    Q_Comissao->AfterOpen = [](db::TDataSet& d) {
        for (const QString& c :
             {u"QUANTIDADE_DEVOLVIDA"_s, u"DESCONTO"_s, u"DESCONTO_TOTAL"_s, u"DESCONTO_COMISSAO"_s})
            d.FieldByName(c).SetDisplayFormat(kFormatoValor);
    };
    Q_ContaCorrente->AfterOpen = [](db::TDataSet& d) {
        for (const QString& c : {u"VALOR"_s, u"VALOR_BASE"_s, u"ALIQUOTA_COMISSAO"_s, u"VALOR_PEDIDO"_s,
                                 u"VALOR_COMISSAO"_s, u"EXTORNO_COMISSAO"_s})
            d.FieldByName(c).SetDisplayFormat(kFormatoValor);
    };

    b_detalhe->SetCaption(u"&Título Receber"_s);
    b_detalhe->SetHint(u"Exibe o título a receber"_s);
    b_detalhe->OnClick = [this](QObject* s) { b_detalheClick(s); };
    // In this form the inherited print button shows the order; nothing is printed.
    b_imprime->SetCaption(u"&Pedido"_s);
    b_imprime->SetHint(u"Exibe o pedido da devolução"_s);
    b_imprime->OnClick = [this](QObject* s) { b_imprimeClick(s); };

    PopupMenu1 = new TPopupMenu(this, u"PopupMenu1"_s);
    TituloReceber1 =
        new TMenuItem(PopupMenu1, u"TituloReceber1"_s, u"Título Receber"_s, TextToShortCut(u"Ctrl+T"_s));
    // The menu entries press the buttons instead of calling the handlers, so menu, shortcut and
    // button share one path.
    TituloReceber1->OnClick = [this](QObject*) { b_detalhe->Click(); };
    Pedido1 = new TMenuItem(PopupMenu1, u"Pedido1"_s, u"Pedido"_s, TextToShortCut(u"Ctrl+P"_s));
    Pedido1->OnClick = [this](QObject*) { b_imprime->Click(); };

    auto* fora = new QVBoxLayout(ClientArea);
    fora->setContentsMargins(8, 8, 8, 8);
    fora->setSpacing(6);

    // the header
    Panel_Cabecalho = new TPanel(ClientArea, u"Panel_Cabecalho"_s);
    {
        auto* g = new QGridLayout(Panel_Cabecalho);
        // Puts the label into the given column and the bound text into the next one: the title,
        // given column 4, has its label in 4 and its text in 5.
        const auto campo = [&](TDBText*& t, const QString& nome, const QString& legenda,
                               const QString& coluna, int linha, int col, int largura) {
            auto* l = new TLabel(Panel_Cabecalho, QString(), legenda);
            t = new TDBText(Panel_Cabecalho, nome);
            t->SetDataSource(DS_Detalhes);
            t->SetDataField(coluna);
            t->SetFontBold(true);
            t->setMinimumWidth(largura);
            g->addWidget(l, linha, col);
            g->addWidget(t, linha, col + 1);
        };
        campo(DBTextPedido, u"DBTextPedido"_s, u"Pedido"_s, u"SEQUENCIAL_PEDIDO"_s, 0, 0, 110);
        campo(DBTextNotaFiscal, u"DBTextNotaFiscal"_s, u"Nota Fiscal"_s, u"NOTA_SAIDA"_s, 0, 2, 160);
        campo(DBTextTitulo, u"DBTextTitulo"_s, u"Título"_s, u"NUMERO_TITULO"_s, 0, 4, 120);
        campo(DBTextAgente, u"DBTextAgente"_s, u"Agente"_s, u"REPRESENTANTE"_s, 1, 0, 300);
        // The helper placed the agent in a single cell. It is taken out and put back across
        // columns 1 to 5, so that a long name can run below the whole first row without widening
        // column 1.
        g->removeWidget(DBTextAgente);
        g->addWidget(DBTextAgente, 1, 1, 1, 5);
        g->setColumnStretch(5, 1);
    }
    fora->addWidget(Panel_Cabecalho);

    // the tabs
    PageControl1 = new TPageControl(ClientArea, u"PageControl1"_s);
    // the grids' menu, also while the tabs themselves hold the focus
    PageControl1->SetPopupMenu(PopupMenu1);
    fora->addWidget(PageControl1, 1);
    struct Coluna
    {
        QString campo;
        QString titulo;
        int largura;
    };
    // Fills one tab with a grid for looking only: dgRowSelect marks the whole line, and dgEditing
    // is left out so no cell editor opens. The field names in the column list must exist in the
    // query behind the source.
    const auto grade = [this](TTabSheet* aba, TDBGrid*& g, const QString& nome, db::TDataSource* fonte,
                              std::initializer_list<Coluna> colunas) {
        auto* v = new QVBoxLayout(aba);
        g = new TDBGrid(aba, nome);
        g->SetDataSource(fonte);
        g->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgRowSelect);
        g->SetReadOnly(true);
        for (const Coluna& c : colunas)
            g->AddColumn(c.campo, c.titulo, c.largura);
        g->LayoutChanged();
        g->SetPopupMenu(PopupMenu1);
        v->addWidget(g);
    };
    TabInstrucoes = new TTabSheet(PageControl1, u"TabInstrucoes"_s, u"Instruções"_s);
    grade(TabInstrucoes, DBGridInstrucao, u"DBGridInstrucao"_s, DS_Instrucao,
          {{u"DATA"_s, u"Data"_s, 80},
           {u"CODIGO_INSTRUCAO_COBRANCA"_s, u"Código"_s, 50},
           {u"DESCRICAO"_s, u"Instrução"_s, 170},
           {u"COMPLEMENTO"_s, u"Complemento"_s, 150},
           {u"USERNAME"_s, u"Usuário"_s, 80},
           {u"NUMERO_REMESSA"_s, u"Remessa"_s, 60},
           {u"DATA_REMESSA"_s, u"Data Remessa"_s, 85},
           {u"DATA_RETORNO"_s, u"Data Retorno"_s, 85},
           {u"OBSERVACAO_MOSTRAR"_s, u"Observação"_s, 300}});
    TabItensDevolvidos = new TTabSheet(PageControl1, u"TabItensDevolvidos"_s, u"Itens Devolvidos"_s);
    grade(TabItensDevolvidos, DBGridComissao, u"DBGridComissao"_s, DS_Comissao,
          {{u"PRODUTO"_s, u"Produto"_s, 240},
           {u"QUANTIDADE_DEVOLVIDA"_s, u"Qtd Devolvida"_s, 90},
           {u"DESCONTO"_s, u"Desconto"_s, 90},
           {u"MOTIVO"_s, u"Motivo"_s, 200},
           {u"DESCONTO_COMISSAO"_s, u"Desc. Comissão"_s, 90},
           {u"TIPO_DEVOLUCAO"_s, u"Tipo Devolução"_s, 110}});
    TabContaCorrente = new TTabSheet(PageControl1, u"TabContaCorrente"_s, u"Conta Corrente"_s);
    // Apart from TIPO, which the statement derives, these columns come from its c.*, so the SQL
    // above does not spell out their names.
    grade(TabContaCorrente, DBGridContaCorrente, u"DBGridContaCorrente"_s, DS_ContaCorrente,
          {{u"DATA"_s, u"Data"_s, 80},
           {u"HISTORICO"_s, u"Histórico"_s, 280},
           {u"TIPO"_s, u"Tipo"_s, 40},
           {u"VALOR_BASE"_s, u"Valor Base"_s, 100},
           {u"ALIQUOTA_COMISSAO"_s, u"Alíquota"_s, 70},
           {u"VALOR"_s, u"Valor"_s, 100}});

    // the totals
    auto* totais = new QHBoxLayout();
    totais->addStretch(1);
    // The totals bind to the current-account query and sit below the page control, so they stay in
    // view whichever tab is open.
    const auto total = [&](TDBText*& t, const QString& nome, const QString& legenda, const QString& coluna) {
        totais->addWidget(new TLabel(ClientArea, QString(), legenda));
        t = new TDBText(ClientArea, nome);
        t->SetDataSource(DS_ContaCorrente);
        t->SetDataField(coluna);
        t->SetFontBold(true);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setMinimumWidth(100);
        totais->addWidget(t);
        totais->addSpacing(12);
    };
    total(DBTextValorPedido, u"DBTextValorPedido"_s, u"Total Valor Base"_s, u"VALOR_PEDIDO"_s);
    total(DBTextValorComissao, u"DBTextValorComissao"_s, u"Comissão"_s, u"VALOR_COMISSAO"_s);
    total(DBTextExtornoComissao, u"DBTextExtornoComissao"_s, u"Extorno Comissão"_s, u"EXTORNO_COMISSAO"_s);
    fora->addLayout(totais);
}

// Q_Detalhes has to be opened first: in approval mode its row supplies both the title and the
// order for the other three, and the argument pedido is not used. In history mode the two
// arguments are bound as given, even if Q_Detalhes finds nothing.
void TF_AprovacaoTituloPagarDetalhe::AbreConsultas(const QVariant& titulo, const QVariant& pedido)
{
    const auto abre = [](db::TQuery& q, const QString& parametro, const QVariant& valor) {
        q.Close();
        q.ParamByName(parametro).SetValue(valor);
        q.Open();
    };
    abre(*Q_Detalhes, u"sequencial_titulo_receber"_s, titulo);
    abre(*Q_Instrucao, u"SEQUENCIAL_TITULO_RECEBER"_s,
         titulo_historico ? titulo : Q_Detalhes->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).Value());
    // In approval mode a title without a linked order gives a null here; the last two queries then
    // match no line and their tabs stay empty.
    const QVariant p = titulo_historico ? pedido : Q_Detalhes->FieldByName(u"SEQUENCIAL_PEDIDO"_s).Value();
    abre(*Q_Comissao, u"sequencial_pedido"_s, p);
    abre(*Q_ContaCorrente, u"sequencial_pedido"_s, p);
}

// Picks the title by mode, opens the queries and then sets the starting tab and the buttons. It
// runs on the show and not in the constructor, since the mode is unknown until then.
void TF_AprovacaoTituloPagarDetalhe::FormShow(QObject* Sender)
{
    TF_Single_Form::FormShow(Sender);
    if (titulo_historico) {
        // The history mode reads both keys from the order entry through its global. MainTable is
        // set in the entry's own FormShow, hence the test for it; a missing entry or table gives
        // nulls, and the queries open empty.
        TF_DevolucaoDigitacaoPedido* entrada = F_DevolucaoDigitacaoPedido;
        const QVariant titulo = entrada ? QVariant(entrada->TituloReceberHistorico) : QVariant();
        const QVariant pedido = entrada && entrada->MainTable
                                    ? entrada->MainTable->FieldByName(u"SEQUENCIAL_PEDIDO"_s).Value()
                                    : QVariant();
        AbreConsultas(titulo, pedido);
    } else {
        AbreConsultas(aprovacao ? aprovacao->TituloAprovacao() : QVariant(), QVariant());
    }
    PageControl1->SetActivePage(TabInstrucoes);
    if (DBGridInstrucao->isVisible()) DBGridInstrucao->setFocus();
    // From the history the user has come out of that very order, so the way to it is closed in the
    // button and in the menu alike. b_imprimeClick tests the mode once more.
    b_imprime->SetEnabled(!titulo_historico);
    Pedido1->SetEnabled(!titulo_historico);
}

// In approval mode the approval screen shows the title itself, because it has its timer to hold
// meanwhile. In history mode the title is shown here, through the temporary list.
void TF_AprovacaoTituloPagarDetalhe::b_detalheClick(QObject*)
{
    if (!titulo_historico) {
        if (aprovacao) aprovacao->AbrirTituloReceberAprovacao();
        return;
    }
    TF_DevolucaoDigitacaoPedido* entrada = F_DevolucaoDigitacaoPedido;
    MostraTituloReceberConsulta(this, EmpresaAtual().toDouble(),
                                entrada ? entrada->TituloReceberHistorico : 0);
}

// Builds a wizard and an order entry for this one view, loads the order into the wizard's query
// and shows the entry in viewing mode. Both forms are thrown away afterwards.
void TF_AprovacaoTituloPagarDetalhe::b_imprimeClick(QObject*)
{
    // a title without an order has no order to show
    if (titulo_historico || !Q_Detalhes->Active() || Q_Detalhes->FieldByName(u"SEQUENCIAL_PEDIDO"_s).IsNull())
        return;
    // The entry's controls bind to the wizard's order source by name: the wizard comes first.
    auto* assistente = Create<TF_DevolucaoMercadoriaAssistente>(this);
    // Declared before the guard, which keeps a reference to it: if creating the entry throws, the
    // guard finds a null and frees the wizard alone.
    TF_DevolucaoDigitacaoPedido* entrada = nullptr;
    struct Libera
    {
        TF_DevolucaoMercadoriaAssistente* a;
        TF_DevolucaoDigitacaoPedido*& e;
        // The entry goes first, because its controls are bound to the wizard's data source. The
        // global is cleared only if it still points to this entry, so that another one put there
        // meanwhile is left alone.
        ~Libera()
        {
            if (e) {
                e->Free();
                if (F_DevolucaoDigitacaoPedido == e) F_DevolucaoDigitacaoPedido = nullptr;
            }
            a->Free();
        }
    } libera{assistente, entrada};
    entrada = Create<TF_DevolucaoDigitacaoPedido>(this);
    F_DevolucaoDigitacaoPedido = entrada;
    db::TQuery& pedido = *assistente->Q_Pedido;
    pedido.Close();
    pedido.ParamByName(u"SEQUENCIAL_PEDIDO"_s)
        .SetValue(Q_Detalhes->FieldByName(u"SEQUENCIAL_PEDIDO"_s).Value());
    pedido.Open();
    // Switched on before the order is handed over, so that the entry's handlers already find the
    // viewing flag set when the form comes up.
    entrada->ModoVisualizacaoPedido();
    entrada->AlteraRegistro(pedido);
}
