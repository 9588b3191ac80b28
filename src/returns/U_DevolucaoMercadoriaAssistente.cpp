/*
 * Leads the user through registering a goods return on a notebook of twelve pages, where the type
 * and scope chosen on the origin form decide which page follows which. Type 1, for example, runs
 * through pages 6, 0, 4, 8 and 11. Page 0 writes the return and its items to the database, and
 * page 4 opens the entry of a new order through a query whose events fill, check and complete the
 * row before it is posted. Steps hold back the forward button until their work is done. Finishing
 * and cancelling both raise the flag that lets the window close and tell the origin form how it
 * ended.
 */
#include "src/returns/U_DevolucaoMercadoriaAssistente.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/returns/U_DevolucaoDigitacaoPedido.h"
#include "src/returns/U_MotivoDevolucao.h"
#include "src/returns/U_OrigemDevolucao.h"

#include <QBoxLayout>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_DevolucaoMercadoriaAssistente* F_DevolucaoMercadoriaAssistente = nullptr;

namespace {

// These two captions also serve as state. The forward handlers of pages 0, 1 and 11 compare their
// button's caption with kConcluir to choose between finishing and going on, so captions that drive
// this choice must be set from these constants. A literal that differs by one space would send the
// user down the other path.
const QString kAvancar = u"&Avançar >"_s;
const QString kConcluir = u"&Concluir"_s;

// One page of the wizard: the picture panel on the left, the texts and action buttons on the right,
// the bar of cancel, back and next at the bottom.
struct Pagina
{
    TPage* page;
    // Filled from top to bottom in the order of the Texto and Acao calls, then closed by the
    // stretch that Barra adds.
    QVBoxLayout* corpo;
    QHBoxLayout* barra;
};

// Builds the empty frame of one page and returns the page with the two layouts that the callers
// fill. The number reaches the notebook just as part of the page's name and caption, while VaiPara
// selects pages by position, so build has to create them in the order 0 to 11.
Pagina NovaPagina(TNotebook* notebook, int indice)
{
    auto* page = new TPage(notebook, u"Pagina%1"_s.arg(indice), u"Pagina%1"_s.arg(indice));
    auto* fora = new QVBoxLayout(page);
    fora->setContentsMargins(0, 0, 0, 0);
    auto* meio = new QHBoxLayout();
    auto* figura = new TPanel(page, u"PanelFigura%1"_s.arg(indice));
    // The picture keeps its width and the text column takes the rest: of a window 498 wide about
    // 358 remain, and the side margins of 14 each leave about 330 for a line of text. That is why
    // the longer instructions are split over several labels.
    figura->setFixedWidth(140);
    figura->setStyleSheet(u"background-color: #1b3a6b;"_s);
    auto* fl = new QVBoxLayout(figura);
    auto* titulo = new TLabel(figura, u"LabelFigura%1"_s.arg(indice), u"Devolução\nde\nMercadoria"_s);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(u"color: white; font-size: 15pt; font-weight: bold;"_s);
    fl->addWidget(titulo);
    meio->addWidget(figura);
    auto* corpo = new QVBoxLayout();
    corpo->setContentsMargins(14, 14, 14, 8);
    corpo->setSpacing(4);
    meio->addLayout(corpo, 1);
    fora->addLayout(meio, 1);
    auto* linha = new QFrame(page);
    linha->setFrameShape(QFrame::HLine);
    fora->addWidget(linha);
    auto* barra = new QHBoxLayout();
    barra->setContentsMargins(8, 4, 8, 8);
    fora->addLayout(barra);
    return {page, corpo, barra};
}

// Adds one bold line to the page body and returns the label, so that a caller can tie it to an
// edit as its focus control. With destaque the line is navy, which marks the instruction, and
// otherwise it is black.
TLabel* Texto(Pagina& p, const QString& nome, const QString& texto, bool destaque = false)
{
    auto* l = new TLabel(p.page, nome, texto);
    l->SetFontBold(true);
    l->SetFontColor(destaque ? QColor(0, 0, 128) : QColor(Qt::black));
    p.corpo->addWidget(l);
    return l;
}

TSpeedButton* Acao(Pagina& p, const QString& nome, const QString& legenda)
{
    auto* b = new TSpeedButton(p.page, nome, legenda);
    b->setMinimumWidth(200);
    // The button sits in a row of its own with a stretch after it. Placed straight into the
    // vertical layout it could be widened to the whole column instead of staying at the left.
    auto* h = new QHBoxLayout();
    h->addWidget(b);
    h->addStretch(1);
    p.corpo->addLayout(h);
    return b;
}

// Finishes a page, so it has to be called after the last text or button: its stretch pushes the
// body content to the top, and anything added later would land below that gap. The button pointers
// are handed back through the parameters into the form's members. The back button is passed by
// pointer because it is optional; a null leaves it out, as on page 6, the entry page for every
// type but 2.
void Barra(Pagina& p, TSpeedButton*& cancelar, const QString& nomeCancelar, TSpeedButton** voltar,
           const QString& nomeVoltar, TSpeedButton*& avancar, const QString& nomeAvancar,
           const QString& legendaAvancar)
{
    p.corpo->addStretch(1);
    cancelar = new TSpeedButton(p.page, nomeCancelar, u"&Cancelar"_s);
    cancelar->setMinimumWidth(90);
    p.barra->addWidget(cancelar);
    p.barra->addStretch(1);
    if (voltar) {
        *voltar = new TSpeedButton(p.page, nomeVoltar, u"< &Voltar"_s);
        (*voltar)->setMinimumWidth(90);
        p.barra->addWidget(*voltar);
    }
    avancar = new TSpeedButton(p.page, nomeAvancar, legendaAvancar);
    avancar->setMinimumWidth(90);
    p.barra->addWidget(avancar);
}

} // namespace

TF_DevolucaoMercadoriaAssistente::TF_DevolucaoMercadoriaAssistente(TComponent* owner) : TForm(owner)
{
    build();
    F_DevolucaoMercadoriaAssistente = this;
    // The global is cleared only while it still points to this instance. If a second wizard has
    // been built before the first one goes away, the pointer already belongs to the second and
    // must survive the first one's reset.
    SetInstanceReset([this] {
        if (F_DevolucaoMercadoriaAssistente == this) F_DevolucaoMercadoriaAssistente = nullptr;
    });
    OnShow = [this](QObject* s) { FormShow(s); };
    // closed only by its finishing and cancelling buttons, never by the window's frame
    OnCloseQuery = [this](QObject*, bool& CanClose) { CanClose = fechando_; };
}

// Creates the pages, then the queries and the stored procedure, and last the button handlers. The
// handlers come at the end because they are attached to buttons that exist only after their page
// has been built.
void TF_DevolucaoMercadoriaAssistente::build()
{
    setObjectName(u"F_DevolucaoMercadoriaAssistente"_s);
    SetCaption(u"Assistente - Devolução Mercadoria"_s);
    // The frame offers just the minimize button, in line with the close query, which refuses any
    // closing that did not go through Conclui or Cancela.
    BorderIcons = biMinimize;
    Position = poScreenCenter;
    resize(498, 307);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Notebook1 = new TNotebook(this, u"Notebook1"_s);
    layout->addWidget(Notebook1);

    {
        Pagina p = NovaPagina(Notebook1, 0);
        Texto(p, u"Label1"_s, u"Clique no Botão Atualiza Pedido Devolvido para atualizar"_s, true);
        Texto(p, u"Label2"_s, u"os Valores de Desconto e quantidade devolvida no "_s, true);
        Texto(p, u"Label3"_s, u"Pedido que está sendo devolvido."_s, true);
        p.corpo->addSpacing(10);
        B_GerarPedido = Acao(p, u"B_GerarPedido"_s, u"&Atualiza Pedido Devolvido"_s);
        p.corpo->addSpacing(10);
        Texto(p, u"Label4"_s, u"Clique em Avançar  para continuar, e Cancelar para encerrar."_s);
        Barra(p, SpeedButton25, u"SpeedButton25"_s, &SpeedButton1, u"SpeedButton1"_s, SpeedButton2,
              u"SpeedButton2"_s, kAvancar);
    }
    {
        Pagina p = NovaPagina(Notebook1, 1);
        Texto(p, u"Label5"_s, u"Clique no Botão Instrução para realizar o a Concessão de "_s, true);
        Texto(p, u"Label6"_s, u"Abatimento."_s, true);
        p.corpo->addSpacing(10);
        B_Instrucao = Acao(p, u"B_Instrucao"_s, u"&Instrução"_s);
        Barra(p, SpeedButton26, u"SpeedButton26"_s, &SpeedButton5, u"SpeedButton5"_s, SpeedButton3,
              u"SpeedButton3"_s, kAvancar);
    }
    {
        Pagina p = NovaPagina(Notebook1, 2);
        Texto(p, u"Label7"_s, u"Clique no Botão Instrução para realizar o a Devolução "_s, true);
        Texto(p, u"Label8"_s, u"Integral."_s, true);
        p.corpo->addSpacing(10);
        B_InstrucaoIntegral = Acao(p, u"B_InstrucaoIntegral"_s, u"&Instrução"_s);
        // Pages 2 and 3 form a pair: forward here opens page 3 and back there returns to page 2.
        // They are reached from page 8 for type 0 with scope 1.
        Barra(p, SpeedButton27, u"SpeedButton27"_s, &SpeedButton6, u"SpeedButton6"_s, SpeedButton7,
              u"SpeedButton7"_s, kAvancar);
    }
    {
        Pagina p = NovaPagina(Notebook1, 3);
        Texto(p, u"Label9"_s, u"Clique no Botão Baixa Título para efetuar a Baixa do(s) "_s, true);
        Texto(p, u"Label10"_s, u"Título(s)."_s, true);
        p.corpo->addSpacing(10);
        B_BaixaTitulo = Acao(p, u"B_BaixaTitulo"_s, u"&Baixa Título"_s);
        Barra(p, SpeedButton28, u"SpeedButton28"_s, &SpeedButton9, u"SpeedButton9"_s, SpeedButton10,
              u"SpeedButton10"_s, kConcluir);
    }
    {
        Pagina p = NovaPagina(Notebook1, 4);
        Texto(p, u"Label11"_s, u"Clique no Botão Gerar Pedido para Gerar um Novo Pedido"_s, true);
        Texto(p, u"Label12"_s, u"para os produtos devolvidos."_s, true);
        p.corpo->addSpacing(10);
        b_Pedido = Acao(p, u"b_Pedido"_s, u"&Gerar Pedido"_s);
        Barra(p, SpeedButton29, u"SpeedButton29"_s, &SpeedButton15, u"SpeedButton15"_s, SpeedButton16,
              u"SpeedButton16"_s, kAvancar);
    }
    {
        Pagina p = NovaPagina(Notebook1, 5);
        Texto(p, u"Label13"_s, u"Clique no Botão Instrução para realizar a Instrução desejada."_s, true);
        p.corpo->addSpacing(10);
        SpeedButton4 = Acao(p, u"SpeedButton4"_s, u"&Instrução"_s);
        Barra(p, SpeedButton30, u"SpeedButton30"_s, &SpeedButton11, u"SpeedButton11"_s, SpeedButton8,
              u"SpeedButton8"_s, kConcluir);
    }
    {
        Pagina p = NovaPagina(Notebook1, 6);
        Texto(p, u"Label14"_s, u"Informe o motivo da Devolução:"_s, true);
        p.corpo->addSpacing(8);
        Label15 = Texto(p, u"Label15"_s, u"&Motivo"_s);
        auto* linha = new QHBoxLayout();
        CurrencyEdit1 = new TCurrencyEdit(p.page, u"CurrencyEdit1"_s);
        CurrencyEdit1->SetDecimalPlaces(0);
        CurrencyEdit1->SetDisplayFormat(u"0"_s);
        CurrencyEdit1->setFixedWidth(80);
        Label15->SetFocusControl(CurrencyEdit1);
        SpeedButton17 = new TSpeedButton(p.page, u"SpeedButton17"_s, u"..."_s);
        // Without this the click would move the focus out of the edit and run its exit handler
        // first. With no reason typed yet, that handler shows its message and aborts, and the user
        // would be stopped before the search could open.
        SpeedButton17->setFocusPolicy(Qt::NoFocus);
        SpeedButton17->setToolTip(u"Pesquisa (F3)"_s);
        Label16 = new TLabel(p.page, u"Label16"_s, u"-"_s);
        Label16->SetFontBold(true);
        linha->addWidget(CurrencyEdit1);
        linha->addWidget(SpeedButton17);
        linha->addWidget(Label16, 1);
        p.corpo->addLayout(linha);
        p.corpo->addSpacing(10);
        SpeedButton21 = Acao(p, u"SpeedButton21"_s, u"Motivos de &Devolução"_s);
        // No back button here, hence the null pointer and the blank name. This page's cancel
        // button is also wired apart from the other eleven, since it leaves without asking.
        Barra(p, SpeedButton13, u"SpeedButton13"_s, nullptr, {}, SpeedButton14, u"SpeedButton14"_s,
              u"&Avançar>"_s);
    }
    {
        Pagina p = NovaPagina(Notebook1, 7);
        Texto(p, u"Label17"_s, u"Clique no botão abaixo para lançar o Título a Receber:"_s, true);
        p.corpo->addSpacing(10);
        B_TituloReceber = Acao(p, u"B_TituloReceber"_s, u"&Título a Receber"_s);
        Barra(p, SpeedButton31, u"SpeedButton31"_s, &SpeedButton19, u"SpeedButton19"_s, SpeedButton18,
              u"SpeedButton18"_s, kConcluir);
    }
    {
        Pagina p = NovaPagina(Notebook1, 8);
        Texto(p, u"Label18"_s, u"Se desejar tranportar os Produtos Expedidos do Pedido"_s, true);
        Texto(p, u"Label19"_s, u"Devolvido para o Pedido a ser Refaturado, clique no"_s, true);
        Texto(p, u"Label20"_s, u"botão abaixo."_s, true);
        p.corpo->addSpacing(10);
        b_ExpExpedidos = Acao(p, u"b_ExpExpedidos"_s, u"Exportação dos Produtos Expedidos"_s);
        b_ExpManual = Acao(p, u"b_ExpManual"_s, u"Exportação dos Produtos - Manual"_s);
        Barra(p, SpeedButton32, u"SpeedButton32"_s, &SpeedButton22, u"SpeedButton22"_s, SpeedButton23,
              u"SpeedButton23"_s, kAvancar);
    }
    {
        Pagina p = NovaPagina(Notebook1, 9);
        Texto(p, u"Label21"_s, u"Clique no Botão Instrução para realizar a Concessão de "_s, true);
        Texto(p, u"Label22"_s, u"Abatimento, ou no Botão Titulo Pagar para fazer um "_s, true);
        Texto(p, u"Label23"_s, u"lançamento no valor do desconto."_s, true);
        p.corpo->addSpacing(10);
        SpeedButton33 = Acao(p, u"SpeedButton33"_s, u"&Instrução"_s);
        B_TituloPagar = Acao(p, u"B_TituloPagar"_s, u"&Título Pagar"_s);
        Barra(p, SpeedButton36, u"SpeedButton36"_s, &SpeedButton35, u"SpeedButton35"_s, SpeedButton34,
              u"SpeedButton34"_s, kConcluir);
    }
    {
        Pagina p = NovaPagina(Notebook1, 10);
        Texto(p, u"Label24"_s, u"Informe o Pedido de Venda para Abatimento:"_s, true);
        p.corpo->addSpacing(8);
        Label40 = Texto(p, u"Label40"_s, u"&Pedido"_s);
        CurrencyEdit2 = new TCurrencyEdit(p.page, u"CurrencyEdit2"_s);
        CurrencyEdit2->SetDecimalPlaces(0);
        CurrencyEdit2->SetDisplayFormat(u"0"_s);
        CurrencyEdit2->setFixedWidth(110);
        // The number cannot be typed here. What the registration sends is
        // sequencial_pedido_abatimento, not the content of this edit, so whatever fills the edit
        // has to set that member too.
        CurrencyEdit2->SetReadOnly(true);
        Label40->SetFocusControl(CurrencyEdit2);
        SpeedButton38 = new TSpeedButton(p.page, u"SpeedButton38"_s, u"..."_s);
        SpeedButton38->setFocusPolicy(Qt::NoFocus);
        SpeedButton38->setToolTip(u"Pesquisa (F3)"_s);
        auto* linha = new QHBoxLayout();
        linha->addWidget(CurrencyEdit2);
        linha->addWidget(SpeedButton38);
        linha->addStretch(1);
        p.corpo->addLayout(linha);
        Barra(p, SpeedButton41, u"SpeedButton41"_s, &SpeedButton39, u"SpeedButton39"_s, SpeedButton40,
              u"SpeedButton40"_s, kAvancar);
    }
    {
        Pagina p = NovaPagina(Notebook1, 11);
        cxRadioGroup1 = new TcxRadioGroup(p.page, u"cxRadioGroup1"_s, u" Próximo passo "_s);
        cxRadioGroup1->SetItems({u"Instrução"_s, u"Título a Pagar"_s});
        // Position 0 leads from page 11 to the instruction on page 1, and position 1 to the
        // payable title. Pagina11Avancar tests the position and not the text, so reordering the
        // items would swap the two paths.
        cxRadioGroup1->SetItemIndex(0);
        p.corpo->addWidget(cxRadioGroup1);
        Barra(p, SpeedButton44, u"SpeedButton44"_s, &SpeedButton43, u"SpeedButton43"_s, SpeedButton42,
              u"SpeedButton42"_s, kAvancar);
    }
    // A neutral start while the form is being built. FormShow picks the real first page, 6 or 5,
    // each time the wizard is shown.
    Notebook1->SetPageIndex(0);

    // the non-visual components
    StoredProc1.StoredProcName = u"NIMBO_VEN.PKG_DEVOLUCAO_PEDIDO.INCLUI_DEVOLUCAO"_s;
    // Declares one parameter of the procedure. The names have to match those that
    // AtualizaPedidoDevolvido looks up, and the last one is the output that brings back the key of
    // the new return.
    auto param = [this](const QString& nome, db::TFieldType tipo, db::TParamType modo) {
        db::TParam& p = StoredProc1.Params.CreateParam(tipo, nome, modo);
        (void)p;
    };
    param(u"P_SEQUENCIAL_PEDIDO"_s, db::ftFloat, db::ptInput);
    param(u"P_SEQUENCIAL_NOTA_SAIDA"_s, db::ftFloat, db::ptInput);
    param(u"P_CODIGO_MOTIVO_DEVOLUCAO"_s, db::ftFloat, db::ptInput);
    param(u"P_TIPO_DEVOLUCAO"_s, db::ftString, db::ptInput);
    param(u"P_SEQUENCIAL_PEDIDO_ABATIMENTO"_s, db::ftFloat, db::ptInput);
    param(u"P_ID_DEVOLUCAO_PEDIDO"_s, db::ftFloat, db::ptOutput);

    Q_PedidoAgrupado = new db::TQuery(this);
    Q_PedidoAgrupado->setObjectName(u"Q_PedidoAgrupado"_s);
    Q_PedidoAgrupado->CachedUpdates = true;
    // Looks for the orders that were distributed together with the items of the given one, and
    // keeps those that have an outgoing invoice and at least one receivable title. The exists test
    // avoids repeating an invoice once per title. The registration reads the first row and takes
    // its invoice in place of the one noted on the origin form.
    Q_PedidoAgrupado->SetSQLText(
        QStringLiteral(R"(select d.sequencial_pedido, n.sequencial_nota_saida, n.nota_saida, n.valor_total
  from nimbo_ven.distribuicao_pedido d, nimbo_ven.item_distribuicao_pedido ip, nimbo_mat.nota_saida n
 where d.id_distribuicao_pedido = ip.id_distribuicao_pedido
   and n.sequencial_pedido = d.sequencial_pedido
   and ip.sequencial_pedido = :sequencial_pedido
   and exists (select 1
                 from nimbo_fin.titulo_receber t, nimbo_fin.relacionamento_titulo_receber r
                where r.sequencial_titulo_receber = t.sequencial_titulo_receber
                  and r.sequencial_pedido = d.sequencial_pedido))"));

    Q_Verifica_Categoria = new db::TQuery(this);
    Q_Verifica_Categoria->setObjectName(u"Q_Verifica_Categoria"_s);
    // Used by page 0 for return type 4: when the operation of the order's category is B, the
    // wizard finishes there instead of going on to page 1.
    Q_Verifica_Categoria->SetSQLText(
        QStringLiteral(R"(SELECT PEDIDO.SEQUENCIAL_PEDIDO, CATEGORIA_PEDIDO.DESCRICAO DESCRICAO_CATEGORIA,
       CATEGORIA_PEDIDO.OPERACAO OPERACAO_CATEGORIA
  FROM NIMBO_VEN.PEDIDO, NIMBO_VEN.CATEGORIA_PEDIDO
 WHERE CATEGORIA_PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO = PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO
   AND PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)"));

    UPD_Pedido = std::make_unique<db::TUpdateSQL>();
    // Blank discounts are stored as 0 and a blank client order number as S/N, so later sums and
    // prints meet no nulls in these columns. The parameter names are the field names of Q_Pedido,
    // which is how each value finds its column; renaming a field in that query means renaming it
    // here as well.
    UPD_Pedido->InsertSQL << QStringLiteral(R"(INSERT /* PRG #5123 */ INTO NIMBO_VEN.PEDIDO
  (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE,
   SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_REPRESENTANTE, DATA_CHEGADA,
   DESCONTO_PROMOCIONAL, DESCONTO_CONCEDIDO, DESCONTO_DUPLICATA, DESCONTO_ESPECIAL, PEDIDO_CLIENTE,
   OBSERVACAO, OBSERVACAO_NOTA, USUARIO_DIGITACAO, FORMA_PEDIDO, ID_ESPECIE_COBRANCA, SITUACAO, MERCADO,
   ORDEM_CARREGAMENTO, SEQUENCIAL_REGIAO_VENDA, DATA_CANCELAMENTO, DATA_ENTREGA, ID_SECAO_COMERCIAL,
   ID_EQUIPE_VENDA)
VALUES
  (:SEQUENCIAL_PEDIDO, :NUMERO_PEDIDO, :CODIGO_EMPRESA, :DATA_EMISSAO, :SEQUENCIAL_CATEGORIA_PEDIDO, :CODIGO_CLIENTE,
   :SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_CONDICAO_PAGAMENTO, :CODIGO_REPRESENTANTE, :DATA_CHEGADA,
   NVL(:DESCONTO_PROMOCIONAL, 0), NVL(:DESCONTO_CONCEDIDO, 0), NVL(:DESCONTO_DUPLICATA, 0),
   NVL(:DESCONTO_ESPECIAL, 0), NVL(:PEDIDO_CLIENTE, 'S/N'),
   :OBSERVACAO, :OBSERVACAO_NOTA, :USUARIO_DIGITACAO, :FORMA_PEDIDO, :ID_ESPECIE_COBRANCA, :SITUACAO, :MERCADO,
   :ORDEM_CARREGAMENTO, :SEQUENCIAL_REGIAO_VENDA, :DATA_CANCELAMENTO, :DATA_ENTREGA, :ID_SECAO_COMERCIAL,
   :ID_EQUIPE_VENDA))");
    // The order number, the company, the situation and the loading order are left out on purpose
    // of the set list: they are written at insert and an edit keeps them as they were. The row is
    // found through the OLD_ value, that is, the key as it was read, and not as it may stand in
    // the edited row.
    UPD_Pedido->ModifySQL << QStringLiteral(R"(UPDATE /* PRG #5123 */ NIMBO_VEN.PEDIDO SET
  DATA_EMISSAO = :DATA_EMISSAO, SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO,
  CODIGO_CLIENTE = :CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO,
  SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE,
  COMISSAO = NVL(:COMISSAO, 0), DATA_CHEGADA = :DATA_CHEGADA, SEQUENCIAL_COTA = :SEQUENCIAL_COTA,
  SEQUENCIAL_REDESPACHO = :SEQUENCIAL_REDESPACHO,
  DESCONTO_PROMOCIONAL = NVL(:DESCONTO_PROMOCIONAL, 0), DESCONTO_CONCEDIDO = NVL(:DESCONTO_CONCEDIDO, 0),
  DESCONTO_DUPLICATA = NVL(:DESCONTO_DUPLICATA, 0), DESCONTO_ESPECIAL = NVL(:DESCONTO_ESPECIAL, 0),
  PEDIDO_CLIENTE = NVL(:PEDIDO_CLIENTE, 'S/N'), PREFERENCIA_FATURAMENTO = :PREFERENCIA_FATURAMENTO,
  MERCADO = NVL(:MERCADO, 'I'), OBSERVACAO = :OBSERVACAO, OBSERVACAO_NOTA = :OBSERVACAO_NOTA,
  VALOR_FRETE = :VALOR_FRETE, CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO,
  CODIGO_NATUREZA_REMESSA = :CODIGO_NATUREZA_REMESSA, USUARIO_DIGITACAO = :USUARIO_DIGITACAO,
  FORMA_PEDIDO = :FORMA_PEDIDO, ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA,
  SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA, DATA_CANCELAMENTO = :DATA_CANCELAMENTO,
  DATA_ENTREGA = :DATA_ENTREGA, ID_SECAO_COMERCIAL = :ID_SECAO_COMERCIAL, ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA
WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO)");
    UPD_Pedido->DeleteSQL << QStringLiteral(
        R"(DELETE /* PRG #5123 */ FROM NIMBO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO)");

    // Template for one half of the order query. %1 receives the sales team columns, %2 the join
    // that supplies them and %3 the condition that picks the half. In the totals, items sold by
    // unit ('U') are priced by weight: 10 units of 2 kg at 5,00 give 10 * 2 * 5 = 100,00, while
    // other items give quantity times price. The weight column works the other way round: 'P'
    // quantities are weights already, and those 10 units count as 20.
    const QString ramo = QStringLiteral(R"(SELECT P.*, TRUNC(P.DATA_EMISSAO) EMISSAO, RV.NOME REGIAO_VENDA,
       EC.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE, EC.CPF_CNPJ CGC_CLIENTE, EC.FANTASIA NOME_FANTASIA_CLIENTE,
       EC.NOME RAZAO_SOCIAL_CLIENTE, C.SEQUENCIAL_SITUACAO_CLIENTE, C.SEQUENCIAL_TABELA_PRECO TABELA_CLIENTE,
       SC.DESCRICAO DESCRICAO_SITUACAO_CLIENTE, TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA_PRECO,
       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,
       ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE, ER.NOME RAZAO_SOCIAL_REPRESENTANTE,
       ER.FANTASIA NOME_FANTASIA_REPRESENTANTE, ESP.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,
       CAT.DESCRICAO DESCRICAO_CATEGORIA,
       NVL((SELECT SUM(DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', I.QUANTIDADE * PR.PESO_LIQUIDO * I.VALOR_UNITARIO,
                              I.QUANTIDADE * I.VALOR_UNITARIO))
              FROM NIMBO_VEN.ITEM_PEDIDO I, NIMBO_VEN.PRODUTO PR
             WHERE PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) VALOR_TOTAL,
       NVL((SELECT MAX(ECR.PEDIDO_MINIMO) FROM NIMBO_FIN.ESPECIE_COBRANCA_REPRES ECR
             WHERE ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
               AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,
       (SELECT COUNT(*) FROM NIMBO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) QUANTIA_ITENS,
       (SELECT COUNT(*) FROM NIMBO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) NOTA_SAIDA,
       NVL((SELECT SUM(DECODE(I.TIPO_UNIDADE_MEDIDA, 'P', I.QUANTIDADE, PR.PESO_LIQUIDO * I.QUANTIDADE))
              FROM NIMBO_VEN.ITEM_PEDIDO I, NIMBO_VEN.PRODUTO PR
             WHERE PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) PESO,
       RO.NUMERO_LACRE, EMP.RAZAO_SOCIAL, SCO.DESCRICAO DESCRICAO_SECAO_COMERCIAL, R.PERCENTUAL_LIMITE_PEDIDO,
       %1
  FROM NIMBO_VEN.PEDIDO P
  %2
  LEFT JOIN NIMBO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA
  LEFT JOIN NIMBO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN NIMBO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE
  LEFT JOIN NIMBO_FIN.SITUACAO_CLIENTE SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE
  LEFT JOIN NIMBO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO
  LEFT JOIN NIMBO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO
  LEFT JOIN NIMBO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
  LEFT JOIN NIMBO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE
  LEFT JOIN NIMBO_FIN.ESPECIE_COBRANCA ESP ON ESP.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
  LEFT JOIN NIMBO_VEN.CATEGORIA_PEDIDO CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
  LEFT JOIN NIMBO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO
  LEFT JOIN NIMBO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = P.CODIGO_EMPRESA
  LEFT JOIN NIMBO_VEN.SECAO_COMERCIAL SCO ON SCO.ID_SECAO_COMERCIAL = P.ID_SECAO_COMERCIAL
 WHERE P.SEQUENCIAL_PEDIDO > 0
   AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
   AND %3)");
    Q_Pedido = new db::TQuery(this);
    Q_Pedido->setObjectName(u"Q_Pedido"_s);
    // Joins the two halves, orders without a sales team and orders with one. Their conditions
    // exclude each other, so UNION ALL never repeats an order, and the typed nulls of the first
    // half give both halves the same column types. An order without items is 'E' even when the
    // minimum is 0, because the item count is tested too. An invoice outranks a shipping list in
    // the order's condition. NVL around the situation matters: a null compared with 'C' is not
    // true, and such orders would vanish.
    Q_Pedido->SetSQLText(
        u"SELECT /* PRG #5123 */ X.*, SUM(X.VALOR_TOTAL) OVER () VALOR_TOTAL_GERAL, SUM(X.PESO) OVER () "
        u"TOTAL_PESO,\n"
        "       COUNT(*) OVER () TOTAL_PEDIDO\n"
        "  FROM (SELECT Y.*, CASE WHEN Y.QUANTIA_ITENS > 0 AND Y.VALOR_TOTAL >= Y.PEDIDO_MINIMO THEN 'C' "
        "ELSE 'E' END "
        "SITUACAO_PEDIDO,\n"
        "               CASE WHEN Y.NOTA_SAIDA > 0 THEN 'FATURADO' WHEN Y.SEQUENCIAL_ROMANEIO IS NULL THEN "
        "'ABERTO' "
        "ELSE 'EXPEDIDO' END CONDICAO_PEDIDO\n"
        "          FROM ("_s +
        ramo.arg(
            u"CAST(NULL AS NUMBER) CODIGO_EQUIPE_VENDA, CAST(NULL AS VARCHAR2(60)) DESCRICAO_EQUIPE_VENDA"_s,
            QString(), u"P.ID_EQUIPE_VENDA IS NULL"_s) +
        u"\nUNION ALL\n"_s +
        ramo.arg(u"EQP.CODIGO_EQUIPE_VENDA, EQP.DESCRICAO DESCRICAO_EQUIPE_VENDA"_s,
                 u"JOIN NIMBO_VEN.EQUIPE_VENDA EQP ON EQP.ID_EQUIPE_VENDA = P.ID_EQUIPE_VENDA"_s,
                 u"P.ID_EQUIPE_VENDA IS NOT NULL"_s) +
        u") Y) X\n WHERE NVL(X.SITUACAO, 'A') <> 'C'"_s);
    Q_Pedido->ParamByName(u"SEQUENCIAL_PEDIDO"_s).SetDataType(db::ftFloat);
    // The row comes from joins and computed columns, which cannot be written back as they stand.
    // Posted changes are therefore held in the cache, and the statements of UPD_Pedido carry them
    // to the one table that is to change.
    Q_Pedido->CachedUpdates = true;
    // The query receives a bare pointer, while the unique_ptr member stays the owner. UPD_Pedido
    // must not be reset or replaced as long as the query can still apply updates.
    Q_Pedido->UpdateObject = UPD_Pedido.get();
    // These three events hold the rules of a new order: formats after opening, key and defaults
    // after the insert, checks and derived keys before the post. A form that edits through this
    // query gets them without calling anything itself.
    Q_Pedido->AfterOpen = [this](db::TDataSet& d) { Q_PedidoAfterOpen(d); };
    Q_Pedido->AfterInsert = [this](db::TDataSet& d) { Q_PedidoAfterInsert(d); };
    Q_Pedido->BeforePost = [this](db::TDataSet& d) { Q_PedidoBeforePost(d); };
    DS_Pedido = new db::TDataSource(this);
    DS_Pedido->setObjectName(u"DS_Pedido"_s);
    DS_Pedido->SetDataSet(Q_Pedido);

    I_OcorrenciaPedido = new db::TQuery(this);
    I_OcorrenciaPedido->setObjectName(u"I_OcorrenciaPedido"_s);
    // Both dates come from the database clock, and both status columns start at 0. The statement
    // runs from the insert event of Q_Pedido, and only if the configuration asks for controlled
    // order numbering.
    I_OcorrenciaPedido->SetSQLText(QStringLiteral(R"(begin
  insert into nimbo_ven.ocorrencia_pedido
    (id_ocorrencia_pedido, sequencial_pedido, codigo_empresa, data_ult_alteracao, status_pedido,
     usuario_ult_alt_pedido, status_faturamento, DATA_PEDIDO)
  values
    (:id_ocorrencia_pedido, :sequencial_pedido, :codigo_empresa, SysDate, 0,
     :usuario_ult_alt_pedido, 0, SysDate);
end;)"));

    // the handlers
    SpeedButton1->OnClick = [this](QObject*) { VaiPara(6); };
    SpeedButton2->OnClick = [this](QObject*) { Pagina0Avancar(); };
    B_GerarPedido->OnClick = [this](QObject* s) { B_GerarPedidoClick(s); };
    SpeedButton3->OnClick = [this](QObject*) { Pagina1Avancar(); };
    // The back buttons of pages 1, 5 and 9 share one handler, because where they lead depends on
    // the return type and not on the page they sit on.
    for (TSpeedButton* b : {SpeedButton5, SpeedButton11, SpeedButton35})
        b->OnClick = [this](QObject* s) { SpeedButton5Click(s); };
    // Page 3 opens with its finishing button locked, so it cannot be concluded merely by arriving
    // there. The way back is open again.
    SpeedButton7->OnClick = [this](QObject*) {
        VaiPara(3);
        SpeedButton9->SetEnabled(true);
        SpeedButton10->SetEnabled(false);
    };
    SpeedButton6->OnClick = [this](QObject*) { Pagina2Voltar(); };
    SpeedButton10->OnClick = [this](QObject*) { Conclui(); };
    SpeedButton9->OnClick = [this](QObject*) { VaiPara(2); };
    SpeedButton16->OnClick = [this](QObject*) { Pagina4Avancar(); };
    // Back from page 4 works for return type 1 alone, which is the type that page 0 sends here.
    // For any other type the click has no effect.
    SpeedButton15->OnClick = [this](QObject*) {
        if (R() == 1) VaiPara(0);
    };
    b_Pedido->OnClick = [this](QObject* s) { b_PedidoClick(s); };
    SpeedButton8->OnClick = [this](QObject*) { Conclui(); };
    SpeedButton14->OnClick = [this](QObject*) { Pagina6Avancar(); };
    SpeedButton13->OnClick = [this](QObject* s) { SpeedButton13Click(s); };
    SpeedButton17->OnClick = [this](QObject* s) { SpeedButton17Click(s); };
    SpeedButton21->OnClick = [this](QObject* s) { SpeedButton21Click(s); };
    CurrencyEdit1->OnExit = [this](QObject* s) { CurrencyEdit1Exit(s); };
    // F3 in the edit does the same as the search button, and Enter below the same as leaving the
    // edit. The reason is thus checked in one place however the user confirms it.
    CurrencyEdit1->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3) SpeedButton17->Click();
    };
    CurrencyEdit1->OnKeyPress = [this](QObject* s, QChar& Key) {
        if (Key == QChar(u'\r')) CurrencyEdit1Exit(s);
    };
    SpeedButton18->OnClick = [this](QObject*) { Conclui(); };
    SpeedButton19->OnClick = [this](QObject*) {
        VaiPara(1);
        SpeedButton5->SetEnabled(true);
        SpeedButton3->SetEnabled(false);
    };
    SpeedButton23->OnClick = [this](QObject*) { Pagina8Avancar(); };
    SpeedButton22->OnClick = [this](QObject*) {
        VaiPara(4);
        SpeedButton15->SetEnabled(false);
        SpeedButton16->SetEnabled(true);
    };
    SpeedButton34->OnClick = [this](QObject*) { Conclui(); };
    // From the order for the rebate the path joins the common one at page 0. Forward on page 0 is
    // locked until the registration has succeeded, so it cannot be skipped.
    SpeedButton40->OnClick = [this](QObject*) {
        VaiPara(0);
        SpeedButton1->SetEnabled(true);
        SpeedButton2->SetEnabled(false);
    };
    SpeedButton39->OnClick = [this](QObject*) { VaiPara(6); };
    SpeedButton42->OnClick = [this](QObject*) { Pagina11Avancar(); };
    SpeedButton43->OnClick = [this](QObject*) { VaiPara(8); };
    // Eleven of the twelve cancel buttons ask for confirmation first. The one missing here is
    // SpeedButton13 on page 6.
    for (TSpeedButton* b :
         {SpeedButton25, SpeedButton26, SpeedButton27, SpeedButton28, SpeedButton29, SpeedButton30,
          SpeedButton31, SpeedButton32, SpeedButton36, SpeedButton41, SpeedButton44})
        b->OnClick = [this](QObject* s) { SpeedButton25Click(s); };
    LigaPassos();
}

// The position of the return type on the origin form, which the page handlers branch on. Without
// that form it is -1, a value that the branches of the forward and back handlers do not list, so
// they stay where they are. It is read anew on each call and not kept in the wizard.
int TF_DevolucaoMercadoriaAssistente::R() const
{
    return F_OrigemDevolucao ? F_OrigemDevolucao->rgTipoDevolucao->ItemIndex() : -1;
}

// The position of the return's scope on the origin form, or -1 without that form. It matters in
// few places, such as type 0 with scope 1, which goes from page 8 to page 2.
int TF_DevolucaoMercadoriaAssistente::C() const
{
    return F_OrigemDevolucao ? F_OrigemDevolucao->rgAbrangenciaDevolucao->ItemIndex() : -1;
}

void TF_DevolucaoMercadoriaAssistente::VaiPara(int pagina)
{
    Notebook1->SetPageIndex(pagina);
}

// Resets what an earlier run may have left and picks the first page. Type 2 starts at page 5 and
// skips both the reason and the registration, while the others start at page 6 to give a reason.
// In both cases the forward button is locked until the step is done.
void TF_DevolucaoMercadoriaAssistente::FormShow(QObject*)
{
    sequencial_pedido_abatimento = 0;
    atualiza_item = false;
    if (R() != 2) {
        VaiPara(6);
        SpeedButton14->SetEnabled(false);
        CurrencyEdit1->setFocus();
    } else {
        VaiPara(5);
        SpeedButton11->SetEnabled(false);
        SpeedButton8->SetCaption(kConcluir);
        SpeedButton8->SetEnabled(false);
    }
    SpeedButton1->SetEnabled(false);
    B_GerarPedido->SetEnabled(true);
    if (F_OrigemDevolucao) F_OrigemDevolucao->assistente_em_uso = 1;
}

// Translates the choice on the origin form into the letter that the database package receives. The
// check box wins over the radio group: with it ticked, type 1 yields Q and not R. Types without a
// case of their own, such as 0, 6 and 7, fall to D, so a new type that needs another letter has to
// be added here.
QString TF_DevolucaoMercadoriaAssistente::LetraTipoDevolucao() const
{
    if (F_OrigemDevolucao && F_OrigemDevolucao->cbDevolucaoQ->isChecked()) return u"Q"_s;
    switch (R()) {
    case 1:
        return u"R"_s;
    case 3:
    case 4:
        return u"B"_s;
    case 8:
        return u"O"_s;
    default:
        return u"D"_s;
    }
}

// The one way to a successful end. The flag has to be raised before Close, because the close query
// reads it and would otherwise refuse, and the outcome is stored on the origin form before the
// window goes.
void TF_DevolucaoMercadoriaAssistente::Conclui()
{
    if (F_OrigemDevolucao) F_OrigemDevolucao->devolucao_concluida = true;
    fechando_ = true;
    Close();
}

// Empties the item list of the origin form through its own delete button, so that whatever this
// button does for a single item is done for each one. With 3 items the button is clicked at most 3
// times. A closed query gives a count of 0 and the loop is skipped. The outcome is then marked as
// not concluded and the window closes.
void TF_DevolucaoMercadoriaAssistente::Cancela()
{
    if (F_OrigemDevolucao) {
        db::TQuery* itens = F_OrigemDevolucao->Q_ItensDevolucao;
        // bounded by the count at the start, should the removal leave a row in place
        int restam = itens->Active() ? itens->RecordCount() : 0;
        while (itens->Active() && !itens->IsEmpty() && restam-- > 0) {
            F_OrigemDevolucao->b_ExcluiItem->Click();
            itens->Next();
        }
        F_OrigemDevolucao->devolucao_concluida = false;
    }
    fechando_ = true;
    Close();
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton25Click(QObject*)
{
    if (MessageDlg(u"Todo processo já realizado será desfeito! Deseja Continuar o Cancelamento? "_s,
                   mtWarning, {mbYes, mbNo}) != mrYes)
        return;
    Cancela();
}

// Leaves without a question, since nothing has been registered while page 6 is open: a successful
// registration locks the back button of page 0, which closes the way back to this page.
void TF_DevolucaoMercadoriaAssistente::SpeedButton13Click(QObject*)
{
    Cancela();
}

// Type 1 comes to the instruction page from the choice on page 11 and goes back there. The other
// listed types return to page 0, and types 2 and 5 stay on the page.
void TF_DevolucaoMercadoriaAssistente::SpeedButton5Click(QObject*)
{
    const int r = R();
    if (r == 1)
        VaiPara(11);
    else if (r == 0 || r == 3 || r == 4 || r == 6 || r == 7 || r == 8)
        VaiPara(0);
}

// The main fork of the wizard. Each branch prepares the buttons of the page it opens: the back
// button is usually released, the forward button locked, and the caption set to tell whether that
// page ends the wizard. Page 1 serves several types, so its caption has to be set on every entry;
// a caption left over from another path would finish too early or not at all.
void TF_DevolucaoMercadoriaAssistente::Pagina0Avancar()
{
    const int r = R();
    if (r == 0 || r == 3) {
        VaiPara(1);
        SpeedButton5->SetEnabled(true);
        SpeedButton3->SetCaption(kConcluir);
        SpeedButton3->SetEnabled(false);
    } else if (r == 1) {
        VaiPara(4);
        SpeedButton15->SetEnabled(true);
        SpeedButton16->SetCaption(kAvancar);
        SpeedButton16->SetEnabled(false);
    } else if (r == 6) {
        VaiPara(9);
        SpeedButton33->SetEnabled(true);
        B_TituloPagar->SetEnabled(true);
    } else if (r == 4) {
        Q_Verifica_Categoria->Close();
        // The origin form is used without a test here because type 4 can only have been read from
        // it: without the form R() would have returned -1.
        Q_Verifica_Categoria->ParamByName(u"SEQUENCIAL_PEDIDO"_s)
            .SetAsFloat(F_OrigemDevolucao->sequencial_pedido_devolvido);
        Q_Verifica_Categoria->Open();
        // An order in a category with operation B has no further steps, so the wizard concludes at
        // once. An order whose category is not found goes on to page 1 like the rest.
        if (!Q_Verifica_Categoria->IsEmpty() &&
            Q_Verifica_Categoria->FieldByName(u"OPERACAO_CATEGORIA"_s).AsString() == u"B"_s) {
            Conclui();
            return;
        }
        VaiPara(1);
        SpeedButton5->SetEnabled(true);
        SpeedButton3->SetCaption(kAvancar);
        SpeedButton3->SetEnabled(false);
    } else if (r == 7) {
        // The caption tells which click this is. While it still reads as forward, the step of the
        // payable title is started, with the number of this page as argument; once it reads as
        // finish, the wizard ends.
        if (SpeedButton2->Caption() == kConcluir)
            Conclui();
        else
            TituloPagar(0);
    } else if (r == 8) {
        VaiPara(5);
        SpeedButton11->SetEnabled(true);
        SpeedButton8->SetCaption(kConcluir);
        SpeedButton8->SetEnabled(false);
    }
}

// The caption set by whoever opened page 1 decides. Type 4 arrives with the forward caption and
// goes on to the receivable title on page 7, while types 0, 1, 3 and 7 arrive with the finishing
// one and end here.
void TF_DevolucaoMercadoriaAssistente::Pagina1Avancar()
{
    if (SpeedButton3->Caption() == kConcluir) {
        Conclui();
        return;
    }
    VaiPara(7);
    SpeedButton19->SetEnabled(true);
    SpeedButton18->SetEnabled(false);
}

void TF_DevolucaoMercadoriaAssistente::Pagina2Voltar()
{
    const int r = R(), c = C();
    if (r == 1 && c == 1)
        VaiPara(4);
    else if ((r == 0 && c == 1) || c == 5)
        VaiPara(0);
}

// The button for typing the shipped quantities by hand is shown only under the billing method
// METODO_E. The setting is read each time page 8 is entered this way, so a change takes effect
// without reopening the wizard.
void TF_DevolucaoMercadoriaAssistente::Pagina4Avancar()
{
    VaiPara(8);
    b_ExpManual->setVisible(BuscaConfiguracao(u"CALCULO_FATURAMENTO"_s).toString() == u"METODO_E"_s);
}

// Type 8 first has to name the order that receives the rebate, on page 10, and gets to page 0 from
// there. The other listed types go straight to page 0, where the back button is open and the
// forward button waits for the registration.
void TF_DevolucaoMercadoriaAssistente::Pagina6Avancar()
{
    const int r = R();
    if (r == 0 || r == 1 || r == 3 || r == 4 || r == 6 || r == 7) {
        VaiPara(0);
        SpeedButton1->SetEnabled(true);
        SpeedButton2->SetEnabled(false);
    } else if (r == 8) {
        VaiPara(10);
        SpeedButton40->SetEnabled(false);
        SpeedButton39->SetEnabled(true);
        SpeedButton41->SetEnabled(true);
    }
}

// Where the export page leads: type 1 chooses its next step on page 11, type 0 with scope 1 goes
// to the full return on page 2, and type 7 ends with the instruction on page 1. In any other
// combination the button does nothing.
void TF_DevolucaoMercadoriaAssistente::Pagina8Avancar()
{
    const int r = R();
    if (r == 1) {
        VaiPara(11);
        SpeedButton42->SetEnabled(true);
        SpeedButton43->SetEnabled(true);
        SpeedButton44->SetEnabled(true);
    } else if (r == 0 && C() == 1) {
        VaiPara(2);
        SpeedButton6->SetEnabled(true);
        SpeedButton7->SetEnabled(false);
    } else if (r == 7) {
        VaiPara(1);
        SpeedButton5->SetEnabled(true);
        SpeedButton3->SetCaption(kConcluir);
        SpeedButton3->SetEnabled(false);
    }
}

void TF_DevolucaoMercadoriaAssistente::Pagina11Avancar()
{
    if (SpeedButton42->Caption() == kConcluir) {
        Conclui();
        if (F_OrigemDevolucao) F_OrigemDevolucao->assistente_em_uso = 0;
        return;
    }
    if (R() != 1) return;
    if (cxRadioGroup1->ItemIndex() == 0) {
        VaiPara(1);
        SpeedButton5->SetEnabled(true);
        SpeedButton3->SetCaption(kConcluir);
        SpeedButton3->SetEnabled(false);
    } else {
        TituloPagar(11);
    }
}

// Any code other than zero fetches its description and opens the way forward. Zero counts as no
// reason given: the message is shown, the focus returns to the edit, and Abort stops whatever the
// caller was about to do next. The search and the Enter key run through here as well.
void TF_DevolucaoMercadoriaAssistente::CurrencyEdit1Exit(QObject*)
{
    if (CurrencyEdit1->AsInteger() != 0) {
        Label16->SetCaption(BuscaCampo(u"NIMBO_VEN.MOTIVO_DEVOLUCAO_VENDA"_s, u"DESCRICAO"_s,
                                       u"CODIGO_MOTIVO_DEVOLUCAO_VENDA"_s, QString(),
                                       CurrencyEdit1->AsInteger())
                                .toString());
        SpeedButton14->SetEnabled(true);
        return;
    }
    MessageDlg(u"É necessário informar o motivo da Devolução! "_s, mtInformation, {mbOK});
    CurrencyEdit1->setFocus();
    Abort();
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton17Click(QObject*)
{
    CurrencyEdit1->setFocus();
    const QVariant v = F_PesquisaGlobal2->Open(
        u"select /* PRG #5123 */ codigo_motivo_devolucao_venda \"Código\", descricao \"Descrição\" from nimbo_ven.motivo_devolucao_venda"_s,
        1, 2, 1, pgWordSearch);
    // A search closed without a choice leaves the edit as it was. After a choice the exit handler
    // is called directly, because setting the value from code does not move the focus and so would
    // not show the description by itself.
    if (v.isNull() || !v.isValid()) return;
    CurrencyEdit1->SetValue(v.toDouble());
    CurrencyEdit1Exit(CurrencyEdit1);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton21Click(QObject*)
{
    TF_MotivoDevolucao* lista = Create<TF_MotivoDevolucao>(this);
    F_MotivoDevolucao = lista;
    lista->ShowModal();
    lista->Free();
}

void TF_DevolucaoMercadoriaAssistente::B_GerarPedidoClick(QObject*)
{
    if (MessageDlg(u"Confirma atualização do pedido? "_s, mtConfirmation, {mbYes, mbNo}) == mrYes)
        AtualizaPedidoDevolvido();
    // Locks the button after a success, so that the same return is not registered twice. After a
    // refused question or a reported error atualiza_item is still false and the button stays open
    // for another try.
    B_GerarPedido->SetEnabled(!atualiza_item);
}

// The registration runs in one transaction: the return and every item are written together or not
// at all, so that a refused item leaves no return half registered.
void TF_DevolucaoMercadoriaAssistente::AtualizaPedidoDevolvido()
{
    db::TDatabase& banco = DataModule_Library->Database1;
    // If a transaction is already open, it belongs to whoever started it: this method then works
    // inside it and neither commits nor rolls back. Otherwise it opens its own and ends it on
    // every path.
    const bool propria = !banco.InTransaction();
    try {
        TF_OrigemDevolucao& origem = *F_OrigemDevolucao;
        tipo_devolucao = LetraTipoDevolucao();
        double nota = origem.sequencial_nota_saida_devolvida;
        // For a grouped order the invoice may hang on the order that gathers the items, so that
        // one is looked up. If nothing is found, the invoice from the origin form stays in use.
        if (origem.pedido_agrupado == 1) {
            Q_PedidoAgrupado->Close();
            Q_PedidoAgrupado->ParamByName(u"sequencial_pedido"_s)
                .SetAsFloat(origem.sequencial_pedido_devolvido);
            Q_PedidoAgrupado->Open();
            if (!Q_PedidoAgrupado->IsEmpty())
                nota = Q_PedidoAgrupado->FieldByName(u"SEQUENCIAL_NOTA_SAIDA"_s).AsFloat();
        }
        const int motivo = CurrencyEdit1->AsInteger();
        if (propria) banco.StartTransaction();
        StoredProc1.ParamByName(u"P_SEQUENCIAL_PEDIDO"_s).SetAsFloat(origem.sequencial_pedido_devolvido);
        // Zero stands for no invoice and is sent as null, so the database does not take 0 for a
        // key. The order for the rebate is treated the same way below.
        if (nota != 0)
            StoredProc1.ParamByName(u"P_SEQUENCIAL_NOTA_SAIDA"_s).SetAsFloat(nota);
        else
            StoredProc1.ParamByName(u"P_SEQUENCIAL_NOTA_SAIDA"_s).Clear();
        StoredProc1.ParamByName(u"P_CODIGO_MOTIVO_DEVOLUCAO"_s).SetAsFloat(motivo);
        if (sequencial_pedido_abatimento != 0)
            StoredProc1.ParamByName(u"P_SEQUENCIAL_PEDIDO_ABATIMENTO"_s)
                .SetAsFloat(sequencial_pedido_abatimento);
        else
            StoredProc1.ParamByName(u"P_SEQUENCIAL_PEDIDO_ABATIMENTO"_s).Clear();
        StoredProc1.ParamByName(u"P_TIPO_DEVOLUCAO"_s).SetAsString(tipo_devolucao);
        StoredProc1.ExecProc();
        // The key of the new return exists only after the procedure has run. Each item call in the
        // loop below carries it, which is why the header has to be written before the items.
        origem.id_devolucao_pedido = StoredProc1.ParamByName(u"P_ID_DEVOLUCAO_PEDIDO"_s).AsFloat();

        db::TQuery* itens = origem.Q_ItensDevolucao;
        // the items are walked out of sight: the grid of the return source keeps its row
        struct Quieto
        {
            db::TQuery* q;
            db::TBookmark marca;
            ~Quieto()
            {
                q->GotoBookmark(marca);
                q->EnableControls();
            }
        } quieto{itens, itens->GetBookmark()};
        // Called after the bookmark has been taken. The guard undoes both when the block is left,
        // also through an exception in the middle of the loop, so a refused item does not leave
        // the grid frozen or on another row.
        itens->DisableControls();
        itens->First();
        while (!itens->Eof()) {
            // A fresh statement for each item, with the header values repeated and the product,
            // discount and quantity taken from the current row. An item refused by the package
            // raises an exception here, which ends the loop and leads to the rollback below.
            std::unique_ptr<db::TQuery> q = NovaConsulta(
                {u" begin /* PRG #5123 */ "_s,
                 u" nimbo_ven.pkg_devolucao_pedido.atualiza_pedido(:id_devolucao_pedido,     "_s,
                 u":sequencial_pedido,"_s, u":codigo_motivo_devolucao,"_s, u":sequencial_produto,"_s,
                 u":tipo_devolucao,"_s, u":desconto,"_s, u":quantidade_devolvida,"_s,
                 u":sequencial_pedido_abatimento); "_s, u" end; "_s});
            q->ParamByName(u"id_devolucao_pedido"_s).SetAsFloat(origem.id_devolucao_pedido);
            q->ParamByName(u"SEQUENCIAL_PEDIDO"_s).SetAsFloat(origem.sequencial_pedido_devolvido);
            q->ParamByName(u"CODIGO_MOTIVO_DEVOLUCAO"_s).SetAsFloat(motivo);
            q->ParamByName(u"SEQUENCIAL_PRODUTO"_s)
                .SetAsFloat(itens->FieldByName(u"SEQUENCIAL_PRODUTO"_s).AsFloat());
            q->ParamByName(u"TIPO_DEVOLUCAO"_s).SetAsString(tipo_devolucao);
            q->ParamByName(u"DESCONTO"_s).SetAsFloat(itens->FieldByName(u"DESCONTO"_s).AsFloat());
            q->ParamByName(u"QUANTIDADE_DEVOLVIDA"_s)
                .SetAsFloat(itens->FieldByName(u"QUANTIDADE"_s).AsFloat());
            db::TParam& abatimento = q->ParamByName(u"sequencial_pedido_abatimento"_s);
            // The type is given before the value because Clear may follow, and a null alone does
            // not tell which type is meant.
            abatimento.SetDataType(db::ftFloat);
            if (sequencial_pedido_abatimento != 0)
                abatimento.SetAsFloat(sequencial_pedido_abatimento);
            else
                abatimento.Clear();
            q->ExecSQL();
            itens->Next();
        }
        if (propria) banco.Commit();
        MessageDlg(u"Processamento Concluído!"_s, mtInformation, {mbOK});
        // Set after the commit. With this flag the caller locks the update button, and the lines
        // below turn the page's direction: back is closed, since the return now exists, and
        // forward opens.
        atualiza_item = true;
        SpeedButton1->SetEnabled(false);
        SpeedButton2->SetEnabled(true);
    } catch (const EAbort&) {
        // silent, and as whole as any other failure: nothing of the return stays
        if (propria && banco.InTransaction()) banco.Rollback();
        // The key was assigned before the items were written. After a rollback it would point to a
        // return that no longer exists, so it goes back to 0 before the exception travels on.
        if (F_OrigemDevolucao) F_OrigemDevolucao->id_devolucao_pedido = 0;
        throw;
    } catch (const std::exception& e) {
        // The transaction is tested again because the failure may have come earlier than its
        // start, for instance from the lookup of the grouped order, when there is nothing to roll
        // back.
        if (propria && banco.InTransaction()) banco.Rollback();
        if (F_OrigemDevolucao) F_OrigemDevolucao->id_devolucao_pedido = 0;
        atualiza_item = false;
        SpeedButton2->SetEnabled(false);
        SpeedButton1->SetEnabled(true);
        MessageDlg(u"O pedido devolvido não foi atualizado:\r\n"_s + QString::fromUtf8(e.what()), mtError,
                   {mbOK});
    }
}

// ----------------------------------------------------------------------------- the new order

QString TF_DevolucaoMercadoriaAssistente::SequenciaPedido(double codigo_empresa)
{
    std::unique_ptr<db::TQuery> q =
        NovaConsulta({u" select /* PRG #5123 */ sq_pedido from nimbo_ven.parametros "_s,
                      u"  where codigo_empresa = :codigo_empresa "_s});
    q->ParamByName(u"codigo_empresa"_s).SetAsFloat(codigo_empresa);
    q->Open();
    if (q->IsEmpty() || q->FieldByName(u"sq_pedido"_s).IsNull()) return u"Nimbo_Ven.SQ_Pedido"_s;
    return q->FieldByName(u"sq_pedido"_s).AsString();
}

namespace {

// The next number of the named sequence: the server looks the name up among its sequences, so that
// a parameter naming anything else is refused with its own message, never run as statement text.
double ProximoPedido(const QString& sequencia)
{
    std::unique_ptr<db::TQuery> q = NovaConsulta(
        {u"begin :valor := nimbo_ven.pkg_devolucao_pedido.proxima_sequencia_pedido(:nome); end;"_s});
    q->ParamByName(u"nome"_s).SetAsString(sequencia);
    db::TParam& valor = q->ParamByName(u"valor"_s);
    valor.SetDataType(db::ftFloat);
    // The value travels out of the block, so it must be declared as output before the statement
    // runs; it is read back right after.
    valor.SetParamType(db::ptOutput);
    q->ExecSQL();
    return q->ParamByName(u"valor"_s).AsFloat();
}

// The company chosen on the origin form. With no form, or with nothing chosen, the result is 0,
// because an empty variant converts to 0.
double EmpresaDevolucao()
{
    return F_OrigemDevolucao ? F_OrigemDevolucao->cbEmpresaDevolucao->KeyValue().toDouble() : 0;
}

// Shows the text and does not return: Abort raises a silent exception. In the checks before a post
// this is what refuses the row, and the callers depend on it, since the code after a call assumes
// that the condition held.
void Informa(const QString& texto)
{
    MessageDlg(texto, mtInformation, {mbOK});
    Abort();
}

void Erro(const QString& texto)
{
    MessageDlg(texto, mtError, {mbOK});
    Abort();
}

// Tells whether a statement returns at least one row. The keys of the map have to be the parameter
// names of the statement. A null is bound as null, and as a comparison with null is never true in
// SQL, a missing value makes the check fail instead of matching some row. Texts are bound as texts
// and all else as numbers.
bool Existe(const QString& sql, const QVariantMap& valores)
{
    std::unique_ptr<db::TQuery> q = NovaConsulta({sql});
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        db::TParam& p = q->ParamByName(it.key());
        if (it.value().isNull())
            p.Clear();
        else if (it.value().typeId() == QMetaType::QString)
            p.SetAsString(it.value().toString());
        else
            p.SetAsFloat(it.value().toDouble());
    }
    q->Open();
    return !q->IsEmpty();
}

} // namespace

void TF_DevolucaoMercadoriaAssistente::b_PedidoClick(QObject*)
{
    // Runs at the end of the click however it ends, also when the entry is aborted by an
    // exception. It frees the entry form, clears its global and opens the way forward, so the user
    // is not held on page 4 if no order was saved.
    struct Depois
    {
        TF_DevolucaoMercadoriaAssistente* a;
        ~Depois()
        {
            if (F_DevolucaoDigitacaoPedido) {
                F_DevolucaoDigitacaoPedido->Free();
                F_DevolucaoDigitacaoPedido = nullptr;
            }
            a->SpeedButton15->SetEnabled(false);
            a->SpeedButton16->SetEnabled(true);
        }
    } depois{this};
    Q_Pedido->Close();
    Q_Pedido->ParamByName(u"SEQUENCIAL_PEDIDO"_s)
        .SetAsFloat(F_OrigemDevolucao ? F_OrigemDevolucao->sequencial_pedido_devolvido : 0);
    Q_Pedido->Open();
    // Restarts the list kept under number 0 before the entry form can post, because each order
    // posted through Q_Pedido is added to that list. Moved after NovoRegistro, it could drop the
    // orders just saved.
    LimpaClausulaIn(0);
    // The global has to be set before NovoRegistro: the checks before the post read the sales
    // filter and the state of the price table button through it.
    F_DevolucaoDigitacaoPedido = Create<TF_DevolucaoDigitacaoPedido>(this);
    F_DevolucaoDigitacaoPedido->NovoRegistro(*Q_Pedido);
}

void TF_DevolucaoMercadoriaAssistente::Q_PedidoAfterOpen(db::TDataSet& DataSet)
{
    // With these masks 1234,5 is shown with a thousands separator and two decimals, and the total
    // weight with one decimal. The stored values do not change.
    DataSet.FieldByName(u"VALOR_TOTAL"_s).SetDisplayFormat(u",0.00"_s);
    DataSet.FieldByName(u"VALOR_TOTAL_GERAL"_s).SetDisplayFormat(u",0.00"_s);
    DataSet.FieldByName(u"TOTAL_PESO"_s).SetDisplayFormat(u",0.0"_s);
}

// Gives a new row its key and its defaults before the user types anything. The number is drawn
// from the sequence right here, and a database sequence does not take numbers back, so an
// abandoned entry leaves a gap in the numbering.
void TF_DevolucaoMercadoriaAssistente::Q_PedidoAfterInsert(db::TDataSet& DataSet)
{
    const double empresa = EmpresaDevolucao();
    pedido = ProximoPedido(SequenciaPedido(empresa));
    DataSet.FieldByName(u"SEQUENCIAL_PEDIDO"_s).SetAsFloat(pedido);
    DataSet.FieldByName(u"CODIGO_EMPRESA"_s).SetAsFloat(empresa);
    DataSet.FieldByName(u"USUARIO_DIGITACAO"_s).SetAsString(UsuarioBanco());
    DataSet.FieldByName(u"MERCADO"_s).SetAsString(u"I"_s);
    DataSet.FieldByName(u"SITUACAO"_s).SetAsString(u"A"_s);
    const QDate hoje = db::Now().date();
    // An invalid time next to a valid date yields midnight, so both dates are stored without a
    // time of day.
    DataSet.FieldByName(u"DATA_CHEGADA"_s).SetAsDateTime(QDateTime(hoje, QTime()));
    DataSet.FieldByName(u"DATA_EMISSAO"_s).SetAsDateTime(QDateTime(hoje, QTime()));
    DataSet.FieldByName(u"PERCENTUAL_FATURAMENTO"_s).SetAsString(u"0"_s);
    DataSet.FieldByName(u"PERCENTUAL_RECEBIMENTO"_s).SetAsString(u"0"_s);
    // The visible order number starts out as the key written as text: key 1234 becomes number
    // "1234". It is copied from the field, so the key must be set before this line.
    DataSet.FieldByName(u"NUMERO_PEDIDO"_s)
        .SetAsString(DataSet.FieldByName(u"SEQUENCIAL_PEDIDO"_s).AsString());
    DataSet.FieldByName(u"ORDEM_CARREGAMENTO"_s).SetAsInteger(0);

    std::unique_ptr<db::TQuery> q =
        NovaConsulta({u" select /* PRG #5123 */ controla_numeracao_pedido from nimbo.config_nimbo"_s});
    q->Open();
    // A missing configuration row counts as 0, that is, no control. With the value 1 an occurrence
    // is recorded for the new order, under a key from a sequence of its own.
    v_controla_numeracao_pedido = q->IsEmpty() ? 0 : int(q->Fields(0).AsInteger());
    if (v_controla_numeracao_pedido == 1) {
        I_OcorrenciaPedido->ParamByName(u"id_ocorrencia_pedido"_s)
            .SetAsFloat(ProximaSequencia(u"NIMBO_VEN.SQ_OCORRENCIA_PEDIDO"_s));
        I_OcorrenciaPedido->ParamByName(u"sequencial_pedido"_s).SetAsFloat(pedido);
        I_OcorrenciaPedido->ParamByName(u"codigo_empresa"_s).SetAsFloat(empresa);
        I_OcorrenciaPedido->ParamByName(u"usuario_ult_alt_pedido"_s).SetAsString(UsuarioBanco());
        I_OcorrenciaPedido->ExecSQL();
    }
}

// The gate every order passes on its way to the database. The numbered steps run in order, and a
// failed one aborts the post with its message. Some steps also fill fields, and later ones rely on
// them: the region completed in step 5 is what step 11 tests. Step 2 asks its question on an
// insert only, since on an edit the order being changed could itself be the one found for today.
void TF_DevolucaoMercadoriaAssistente::Q_PedidoBeforePost(db::TDataSet& DataSet)
{
    // Returns a reference to the field of the row, so assignments through it change what will be
    // posted. The three numbers read below are copies and keep the values from the start of the
    // checks.
    auto campo = [&DataSet](const char* nome) -> db::TField& {
        return DataSet.FieldByName(QString::fromLatin1(nome));
    };
    const double empresa = campo("CODIGO_EMPRESA").AsFloat();
    const double cliente = campo("CODIGO_CLIENTE").AsFloat();
    const double representante = campo("CODIGO_REPRESENTANTE").AsFloat();
    TF_DevolucaoDigitacaoPedido* digitacao = F_DevolucaoDigitacaoPedido;
    // Decides which of the optional steps apply: E turns on the sales team check in step 6 and R
    // the region check in step 11. Without an entry form the filter is blank and both are passed
    // over.
    const QString filtro = digitacao ? digitacao->vFiltro_digitacao_pedido : QString();

    // 1. the kind of sale of the agent
    campo("FORMA_PEDIDO")
        .SetAsString(BuscaCampo(u"NIMBO_FIN.REPRESENTANTE"_s, u"VENDA_PADRAO"_s, u"CODIGO_REPRESENTANTE"_s,
                                QString(), representante)
                         .toString());
    // 2. another order of the client today
    if (DataSet.State() == db::dsInsert &&
        Existe(u" SELECT /* PRG #5123 */ * FROM NIMBO_VEN.PEDIDO  WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE "
               "AND TRUNC(DATA_EMISSAO) = TRUNC(SYSDATE)"_s,
               {{u"CODIGO_CLIENTE"_s, cliente}}) &&
        MessageDlg(u"Já existe pedido para este Cliente nesta mesma data! Deseja continuar?"_s,
                   mtConfirmation, {mbYes, mbNo}) != mrYes)
        Abort();
    // 3. a blocked client
    {
        std::unique_ptr<db::TQuery> q =
            NovaConsulta({uR"(SELECT /* PRG #5123 */ TIPO FROM NIMBO_FIN.HISTORICO_BLOQUEIO_CLIENTE C1
 WHERE C1.CODIGO_CLIENTE = :CLIENTE
   AND C1.DATA = (SELECT MAX(C2.DATA) FROM NIMBO_FIN.HISTORICO_BLOQUEIO_CLIENTE C2 WHERE C2.CODIGO_CLIENTE = :CLIENTE))"_s});
        // Only the entry with the latest date counts: a client blocked once and released later has
        // a newest entry other than B and passes. So does a client without any history.
        q->ParamByName(u"CLIENTE"_s).SetAsFloat(cliente);
        q->Open();
        if (!q->IsEmpty() && q->Fields(0).AsString() == u"B"_s)
            Erro(u"Não é possível realizar esta operação com um Cliente Bloqueado!"_s);
    }
    // 4. the agent of the client
    if (!Existe(
            u"SELECT /* PRG #5123 */ 1 FROM NIMBO_FIN.CLIENTE_REPRESENTANTE WHERE CODIGO_CLIENTE = :CLIENTE "
            "AND CODIGO_REPRESENTANTE = :REPRESENTANTE"_s,
            {{u"CLIENTE"_s, cliente}, {u"REPRESENTANTE"_s, representante}}))
        Erro(u"Esse Cliente não é desse Representante!"_s);
    // 5. the sales region
    if (campo("SEQUENCIAL_REGIAO_VENDA").IsNull() || campo("SEQUENCIAL_REGIAO_VENDA").AsFloat() == 0) {
        // A region already on the order is kept; a null or 0 is replaced by the region of the
        // client. If the client has none either, the order cannot be posted.
        const QVariant regiao = BuscaCampo(u"NIMBO_FIN.CLIENTE"_s, u"SEQUENCIAL_REGIAO_VENDA"_s,
                                           u"CODIGO_CLIENTE"_s, QString(), cliente);
        if (regiao.isNull() || !regiao.isValid())
            Informa(u" Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o "
                    u"cliente ou "
                    "informe uma região \r na tela de seleção de pedidos."_s);
        campo("SEQUENCIAL_REGIAO_VENDA").SetAsFloat(regiao.toDouble());
    }
    // 6. the sales team
    if (filtro == u"E"_s) {
        const QString usuario = u"O usuário \""_s + UsuarioBanco() + u"\""_s;
        // Lists the sales teams of the database user. The count is taken over the whole result, so
        // the first row is enough to know whether the user belongs to more than one team.
        std::unique_ptr<db::TQuery> q = NovaConsulta(
            {uR"(SELECT /* PRG #5123 */ EQP.CODIGO_EQUIPE_VENDA, EQP.ID_EQUIPE_VENDA, EQP.DESCRICAO,
       COUNT(DISTINCT EQP.ID_EQUIPE_VENDA) OVER () QTDE_EQP
  FROM NIMBO_VEN.EQUIPE_VENDA EQP, NIMBO_VEN.EQUIPE_VENDA_USUARIO EQP_U
 WHERE EQP_U.ID_EQUIPE_VENDA = EQP.ID_EQUIPE_VENDA
   AND EQP_U.USERNAME = USER)"_s});
        const bool semCodigo =
            campo("CODIGO_EQUIPE_VENDA").IsNull() || campo("CODIGO_EQUIPE_VENDA").AsFloat() == 0;
        // A typed team code narrows the list to that team. The condition is added before the
        // parameter is filled, because the parameter exists only once the text names it.
        if (!semCodigo) {
            q->AddSQL(u"   AND EQP.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA"_s);
            q->ParamByName(u"CODIGO_EQUIPE_VENDA"_s).SetAsFloat(campo("CODIGO_EQUIPE_VENDA").AsFloat());
        }
        q->Open();
        auto foca = [digitacao] {
            if (digitacao && digitacao->dbEquipeVenda->isVisible() && digitacao->dbEquipeVenda->isEnabled())
                digitacao->dbEquipeVenda->setFocus();
        };
        // With no code typed, the number of teams decides: none refuses the order, exactly one is
        // taken over without asking, and two or more require the user to choose.
        if (semCodigo) {
            if (q->IsEmpty())
                Informa(
                    usuario + u" não possui permissão de cadastro de pedidos"_s + u"\r"_s +
                    u"em nenhuma Equipe de Venda. Complemente o cadastro de Equipe de Vendas por usuários."_s);
            if (q->FieldByName(u"QTDE_EQP"_s).AsInteger() > 1) {
                MessageDlg(usuario + u" possui permissão de cadastro de pedidos "_s + u"\r"_s +
                               u"em várias Equipes de Vendas. Informe a Equipe de Vendas para continuar."_s,
                           mtInformation, {mbOK});
                foca();
                Abort();
            }
        } else if (q->IsEmpty()) {
            MessageDlg(usuario + u" não possui permissão de cadastro de pedidos"_s + u"\r"_s +
                           u"na Equipe de Venda informada ou a equipe de venda não existe."_s + u"\r"_s +
                           u"\r"_s + u"Informe uma Equipe de Venda válida!"_s,
                       mtInformation, {mbOK});
            foca();
            Abort();
        }
        // Reached only with one team settled, typed or found. All three fields are written
        // together, so that key, code and description on the screen belong to the same team.
        campo("ID_EQUIPE_VENDA").SetAsFloat(q->FieldByName(u"ID_EQUIPE_VENDA"_s).AsFloat());
        campo("CODIGO_EQUIPE_VENDA").SetAsFloat(q->FieldByName(u"CODIGO_EQUIPE_VENDA"_s).AsFloat());
        campo("DESCRICAO_EQUIPE_VENDA").SetAsString(q->FieldByName(u"DESCRICAO"_s).AsString());
    } else {
        // When the filter is not E, orders carry no team, and a key left on the row is removed.
        campo("ID_EQUIPE_VENDA").Clear();
    }
    // 7. the order category
    {
        const QVariant filtroCategoria = BuscaCampo(u"NIMBO_VEN.PARAMETROS"_s, u"FILTRO_CATEGORIA_PEDIDO"_s,
                                                    u"CODIGO_EMPRESA"_s, QString(), empresa);
        // A null setting becomes -1, which matches no rule and ends in the refusal below. Read as
        // a plain number it would become 0 and pass for the rule of the agent.
        const int tipo = filtroCategoria.isNull() ? -1 : filtroCategoria.toInt();
        // Shared by both category queries. A category marked 1 is open to the companies listed for
        // it, one marked 0 to every company, and any other mark, null included, lets none through.
        const QString empresaPermite =
            u"   AND ((CP.PERMISSAO_EMPRESA = 1 AND EXISTS (SELECT 1 FROM NIMBO_VEN.CATEGORIA_PEDIDO_EMPRESA "
            u"CE"
            " WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CE.CODIGO_EMPRESA = "
            ":EMPRESA))"
            " OR CP.PERMISSAO_EMPRESA = 0)\n   AND CP.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA"_s;
        const QString doAgente =
            u"SELECT /*PRG# 0263*/ CP.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", CP.DESCRICAO \"Descrição\", "
            "CP.CATEGORIA_DEFAULT \"Default\"\n  FROM NIMBO_VEN.CATEGORIA_PEDIDO CP, "
            "NIMBO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE CR\n"
            " WHERE CR.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE\n"_s +
            empresaPermite;
        const QString doCliente =
            u"SELECT /*PRG# 0263*/ CP.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", CP.DESCRICAO \"Descrição\", "
            "CP.CATEGORIA_DEFAULT \"Default\"\n  FROM NIMBO_VEN.CATEGORIA_PEDIDO CP, "
            "NIMBO_VEN.CATEGORIA_PEDIDO_CLIENTE CC\n"
            " WHERE CC.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CC.CODIGO_CLIENTE = :CLIENTE\n"_s +
            empresaPermite;
        QString sql, mensagem;
        if (tipo == 0) {
            sql = doAgente;
            mensagem =
                u"Esta não é uma Categoria válida para o Agente, ou não permitida para a Empresa do Pedido!"_s;
        } else if (tipo == 1) {
            sql = doCliente;
            mensagem =
                u"Esta não é uma Categoria válida para o Cliente, ou não permitida para a Empresa do Pedido!!"_s;
        } else if (tipo == 2 || tipo == 3) {
            // Here the category may belong to either the agent or the client. A category found on
            // both sides gives two rows, which does no harm because only the existence of a row is
            // tested.
            sql = doAgente + u"\nUNION ALL\n"_s + doCliente;
            mensagem =
                u"Esta não é uma Categoria válida para o Agente/Cliente, ou não permitida para a Empresa do Pedido!!"_s;
        } else {
            // a setting without a category rule is refused rather than run without one
            Erro(u"O filtro de categorias de pedido dos parâmetros da empresa não é válido!"_s);
        }
        QVariantMap valores{{u"EMPRESA"_s, empresa},
                            {u"CATEGORIA"_s, campo("SEQUENCIAL_CATEGORIA_PEDIDO").AsFloat()}};
        // The parameters follow the statement chosen above: rule 0 names just the agent, rule 1
        // just the client, and rules 2 and 3 name both. A new rule has to keep these two lines in
        // step with its SQL.
        if (tipo != 1) valores.insert(u"REPRESENTANTE"_s, representante);
        if (tipo != 0) valores.insert(u"CLIENTE"_s, cliente);
        if (!Existe(sql, valores)) Informa(mensagem);
    }
    // 8. the price table
    {
        const QVariant descentralizada =
            BuscaCampo(u"NIMBO_VEN.PARAMETROS"_s, u"TABELA_PRECO_DESCENTRALIZADA"_s, u"CODIGO_EMPRESA"_s,
                       QString(), empresa);
        // With the setting at 1, price tables are kept per company: the number typed is then
        // looked up among the tables of the order's company, and the agent's check below is
        // limited in the same way.
        const bool propria = !descentralizada.isNull() && descentralizada.toInt() == 1;
        // Turns the table number the user sees into its key. The company goes into the condition
        // as a whole number, since a double written out with the default format would turn 1234567
        // into 1.23457e+06.
        const QVariant tabela =
            BuscaCampo(u"NIMBO_VEN.TABELA_PRECO"_s, u"SEQUENCIAL_TABELA_PRECO"_s, u"NUMERO_TABELA"_s,
                       propria ? u"CODIGO_EMPRESA = "_s + QString::number(qint64(empresa)) : QString(),
                       campo("NUMERO_TABELA").AsFloat());
        if (tabela.isNull() || !tabela.isValid())
            campo("SEQUENCIAL_TABELA_PRECO").Clear();
        else
            campo("SEQUENCIAL_TABELA_PRECO").SetAsFloat(tabela.toDouble());
        // The agent's right to the table is checked only while the user is able to choose one,
        // that is, while the button of the entry form is enabled.
        if (digitacao && digitacao->B_TabelaPreco->isEnabled() &&
            (DataSet.State() == db::dsEdit || DataSet.State() == db::dsInsert)) {
            QString sql =
                u"SELECT /* PRG #5123 */ 1 FROM NIMBO_VEN.TABELA_PRECO_REPRESENTANTE R, "
                u"NIMBO_VEN.TABELA_PRECO T"
                " WHERE R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
                " AND T.SEQUENCIAL_TABELA_PRECO = :TABELA AND R.CODIGO_REPRESENTANTE = :REPRESENTANTE"_s;
            QVariantMap valores{{u"TABELA"_s, campo("SEQUENCIAL_TABELA_PRECO").AsFloat()},
                                {u"REPRESENTANTE"_s, representante}};
            if (propria) {
                sql += u" AND T.CODIGO_EMPRESA = :EMPRESA"_s;
                valores.insert(u"EMPRESA"_s, empresa);
            }
            if (!Existe(sql, valores)) Erro(u"Essa Tabela de Preço não pertence a este Representante!"_s);
        }
    }
    // 9. the payment condition
    {
        // As with the price table, the code typed is exchanged for the key. It is passed as text,
        // so it is compared as it was entered.
        const QVariant condicao = BuscaCampo(
            u"NIMBO_VEN.CONDICAO_PAGAMENTO"_s, u"SEQUENCIAL_CONDICAO_PAGAMENTO"_s,
            u"CODIGO_CONDICAO_PAGAMENTO"_s, QString(), campo("CODIGO_CONDICAO_PAGAMENTO").AsString());
        if (condicao.isNull() || !condicao.isValid())
            campo("SEQUENCIAL_CONDICAO_PAGAMENTO").Clear();
        else
            campo("SEQUENCIAL_CONDICAO_PAGAMENTO").SetAsFloat(condicao.toDouble());
        // The right to a payment condition comes from the client's situation and not from the
        // client itself. An unknown code reaches this check as null, finds no row and is refused
        // with the same message.
        if (!Existe(u"SELECT /* PRG #5123 */ 1 FROM NIMBO_FIN.CONDICAO_SITUACAO S, NIMBO_FIN.CLIENTE C"
                    " WHERE S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE"
                    " AND C.CODIGO_CLIENTE = :CLIENTE AND S.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO"_s,
                    {{u"CLIENTE"_s, cliente},
                     {u"CONDICAO"_s, condicao.isNull() ? QVariant() : condicao.toDouble()}}))
            Erro(u"Esta Condição de Pagamento não é autorizada para este Cliente!"_s);
    }
    // 10. the collection species
    {
        // A blank species stays null instead of becoming 0, so the checks below find no row for it
        // and refuse the order.
        const QVariant especie =
            campo("ID_ESPECIE_COBRANCA").IsNull() ? QVariant() : campo("ID_ESPECIE_COBRANCA").AsFloat();
        // A flag on the entry form selects whose list applies: the species allowed to the client
        // when it is not 0, otherwise those allowed to the agent. One of the two checks always
        // runs.
        if (digitacao && digitacao->especie_pagamento_cliente != 0) {
            if (!Existe(u"SELECT /* PRG #5123 */ 1 FROM NIMBO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE "
                        u"ID_ESPECIE_COBRANCA = "
                        ":ESPECIE AND CODIGO_CLIENTE = :CLIENTE"_s,
                        {{u"ESPECIE"_s, especie}, {u"CLIENTE"_s, cliente}}))
                Erro(u"Essa Espécie de Pagamento não é autorizada para este Cliente!"_s);
        } else if (!Existe(u"SELECT /* PRG #5123 */ 1 FROM NIMBO_FIN.ESPECIE_COBRANCA_REPRES WHERE "
                           u"ID_ESPECIE_COBRANCA = "
                           ":ESPECIE AND CODIGO_REPRESENTANTE = :REPRESENTANTE"_s,
                           {{u"ESPECIE"_s, especie}, {u"REPRESENTANTE"_s, representante}})) {
            Erro(u"Essa Espécie de Pagamento não é desse Representante!"_s);
        }
    }
    // 11. the agent of the region
    if (filtro == u"R"_s) {
        QString sql =
            u"SELECT /* PRG #5123 */ 1 FROM NIMBO_FIN.REPRESENTANTE R, NIMBO_VEN.ENTIDADE E,"
            " NIMBO_FIN.REGIAO_REPRESENTANTE RR, NIMBO_FIN.REGIAO_VENDA RV"
            " WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE"
            " AND RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA"
            " AND E.CODIGO_ENTIDADE = :ENTIDADE AND RV.SEQUENCIAL_REGIAO_VENDA = :REGIAO"
            " AND EXISTS (SELECT 1 FROM NIMBO_FIN.REGIAO_USUARIO RU"
            " WHERE RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA"_s;
        // When the entry form reports 0, the region must be assigned to the current database user.
        // With any other value it is enough that some user is assigned to it. The bracket that
        // closes the inner query is added afterwards, so the condition has to come before it.
        if (digitacao && digitacao->VisualizarPedidos() == 0) sql += u" AND RU.USUARIO = USER"_s;
        sql += u")"_s;
        if (!Existe(sql, {{u"ENTIDADE"_s, campo("CODIGO_ENTIDADE_REPRESENTANTE").AsFloat()},
                          {u"REGIAO"_s, campo("SEQUENCIAL_REGIAO_VENDA").AsFloat()}}))
            Informa(u"Este não é um agente válido! "_s);
    }
    // 12. the client of the agent
    if (!Existe(u"SELECT /* PRG #5123 */ 1 FROM NIMBO_FIN.CLIENTE C, NIMBO_FIN.CLIENTE_REPRESENTANTE CR, "
                u"NIMBO_VEN.ENTIDADE E"
                " WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND E.ID_ENTIDADE = C.ID_ENTIDADE"
                " AND E.CODIGO_ENTIDADE = :ENTIDADE AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE"_s,
                {{u"ENTIDADE"_s, campo("CODIGO_ENTIDADE_CLIENTE").AsFloat()},
                 {u"REPRESENTANTE"_s, representante}}))
        Informa(u"Este Cliente não pertence ao Agente informado! "_s);
    // 13. the orders saved through this query
    GravaClausulaIn(0, campo("SEQUENCIAL_PEDIDO").AsFloat());
    // 14. the commercial section
    const bool temSecoes =
        Existe(u"SELECT 1 FROM nimbo_ven.secao_comercial_cliente WHERE codigo_cliente = :CLIENTE"_s,
               {{u"CLIENTE"_s, cliente}});
    // A section is tested only if the client has sections and one was given. In the other cases
    // the field is cleared, so a section typed for a client without any is dropped without a
    // message.
    if (temSecoes && !campo("ID_SECAO_COMERCIAL").IsNull()) {
        if (!Existe(u"SELECT 1 FROM nimbo_ven.secao_comercial_cliente WHERE codigo_cliente = :CLIENTE"
                    " AND id_secao_comercial = :SECAO"_s,
                    {{u"CLIENTE"_s, cliente}, {u"SECAO"_s, campo("ID_SECAO_COMERCIAL").AsFloat()}}))
            Erro(u"Seção inválida para o cliente informado !"_s);
    } else {
        campo("ID_SECAO_COMERCIAL").Clear();
    }
}
