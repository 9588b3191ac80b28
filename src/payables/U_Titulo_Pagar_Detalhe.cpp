/*
 * Builds and runs the detail window of one payable title: its header, the document tab with
 * amounts and dates, the financial split, the settlement history, conversions and advances. The
 * record belongs to the list passed to the constructor, and the edits write straight into that
 * dataset, so field changes count once the record is posted and applied. Each showing rereads the
 * side queries by the title's key, then sets which controls are open in a sequence of passes where
 * later ones override earlier ones. Exit handlers keep dependent fields consistent and recompute
 * the net value. Closing checks the split and the minimum term, then puts back the captions and
 * controls that the next showing starts from.
 */
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/Clock.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Guard.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/data/ModoVisualizacao.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/payables/RelatorioHistoricoPagamento.h"
#include "src/payables/U_AdiantamentoFornecedorDetalhe.h"
#include "src/payables/U_GerarParcelasContasPagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "src/reports/U_Preview.h"

#include <QHeaderView>
#include <QShortcut>
#include <QTabBar>

#include <algorithm>
#include <cmath>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe = nullptr;

namespace {

// The stored one-letter codes of the origin radio group, parallel to kNomesOrigens: the code at a
// position belongs to the button with the name at the same position. FormCreate drops position 5
// from both lists where the academic module is off, so an insertion before it must move that index
// too.
const QStringList kOrigens = {u"M"_s, u"T"_s, u"A"_s, u"D"_s, u"P"_s, u"C"_s, u"O"_s, u"L"_s};
const QStringList kNomesOrigens = {u"Notas de Entradas"_s, u"Contratos"_s,      u"Adiantamento"_s,
                                   u"Outras Despesas"_s,   u"Previsões"_s,      u"Acadêmico"_s,
                                   u"Conversão"_s,         u"Folha Pagamento"_s};

// Serves the search of the company as well as that of the collection place. The code is column 1
// and the name column 2, which are the positions both clicks pass to Pesquisa5. It reads the same
// permitted companies that VerificaEmpresaPermitida checks, so a company picked here passes the
// check on leaving the edit.
const QString kEmpresas = QStringLiteral(
    R"(SELECT /*PRG #4044*/ CODIGO_EMPRESA "Código Empresa", RAZAO_SOCIAL "Razão Social" FROM NIMBO_FIS.EMPRESA
 WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM NIMBO.EMPRESAS_PERMITIDAS))");

// The payable's settlements: payments, invoice payments, invoice payments awaiting approval, reversed
// payments and their reversals (ESTORNO 1), with what is still open and what was settled. The
// showing keeps this text and each user of the history starts from it; /*FILTRO*/ ends the
// conditions of the payments' selection.
const QString kBaixa = QStringLiteral(
    R"(SELECT /*PRG #4044*/ X.ESTORNO, X.SITUACAO, X.DATA, X.CODIGO_TIPO_BAIXA, X.USUARIO, X.DATA_CRIACAO,
       X.CODIGO_BANCO, X.CODIGO_AGENCIA, X.NUMERO_CONTA, NVL(X.DOCUMENTO_DEVOLUCAO, X.DOCUMENTO) DOCUMENTO,
       X.ACRESCIMOS, X.DESCONTOS, X.VALOR_LIQUIDO, X.VALOR_BRUTO, X.DESCONTO_DIARIO, X.CONCILIADO,
       CASE WHEN T.CODIGO_INDICE <> C.MOEDA_NACIONAL
            THEN ROUND(T.VALOR - NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE, T.CODIGO_INDICE), 2)
                 * NIMBO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE)
            ELSE NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) END VALOR_ABERTO,
       SUM(CASE WHEN X.SITUACAO = 'Aprovado' THEN DECODE(X.ESTORNO, 0, X.VALOR_LIQUIDO, -X.VALOR_LIQUIDO) ELSE 0 END)
           OVER () VALOR_LIQUIDADO,
       X.CIFRA, X.VALOR_COTACAO, X.OBSERVACAO
  FROM (SELECT 0 ESTORNO, 'Aprovado' SITUACAO, P.DATA, P.CODIGO_TIPO_BAIXA, P.USUARIO, P.DATA_CRIACAO,
               NVL(AG.CODIGO_BANCO, 0) CODIGO_BANCO, NVL(AG.NUMERO_AGENCIA, '0') CODIGO_AGENCIA,
               NVL(CC.NUMERO_CONTA, '0') NUMERO_CONTA,
               CASE WHEN MB.SEQUENCIAL_MOVIMENTO IS NOT NULL THEN '(' || MB.TIPO_MOVIMENTO || ') ' || MB.DOCUMENTO END DOCUMENTO,
               NULL DOCUMENTO_DEVOLUCAO, NVL(P.ACRESCIMO1, 0) + NVL(P.ACRESCIMO2, 0) ACRESCIMOS,
               NVL(P.DESCONTO1, 0) + NVL(P.DESCONTO2, 0) DESCONTOS,
               P.VALOR + NVL(P.ACRESCIMO1, 0) + NVL(P.ACRESCIMO2, 0) - NVL(P.DESCONTO1, 0) - NVL(P.DESCONTO2, 0) VALOR_LIQUIDO,
               P.VALOR VALOR_BRUTO, NVL(P.DESCONTO_DIARIO, 0) DESCONTO_DIARIO,
               DECODE(MB.SITUACAO, 'C', '*', NULL) CONCILIADO, I.CIFRA, NVL(P.VALOR_COTACAO, 0) VALOR_COTACAO,
               P.OBSERVACAO
          FROM NIMBO_FIN.PAGAMENTO_TITULO P, NIMBO_FIN.MOVIMENTO_BANCARIO MB, NIMBO_FIN.CONTA_CORRENTE CC,
               NIMBO_FIN.AGENCIA AG, NIMBO_FIN.INDICE I, NIMBO_FIN.TITULO_PAGAR TP
         WHERE MB.SEQUENCIAL_MOVIMENTO(+) = P.SEQUENCIAL_MOVIMENTO_BANCARIO
           AND CC.SEQUENCIAL_CONTA_CORRENTE(+) = MB.SEQUENCIAL_CONTA_CORRENTE
           AND AG.SEQUENCIAL_AGENCIA(+) = CC.SEQUENCIAL_AGENCIA
           AND TP.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR
           AND I.CODIGO_INDICE(+) = NVL(P.MOEDA_PAGAMENTO, TP.CODIGO_INDICE)
           AND P.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL
           /*FILTRO*/
        UNION ALL
        SELECT 0, 'Aprovado', F.DATA, F.CODIGO_TIPO_BAIXA, F.USUARIO, F.DATA_CRIACAO, 0, NULL, '0',
               '(' || E.CODIGO_ESPECIE || ') ' || TP.NUMERO_TITULO,
               (SELECT CASE WHEN COUNT(*) > 0 THEN '(DEV-NF: ' || TO_CHAR(MIN(ND.NUMERO_NOTA_SAIDA)) || ')' END
                  FROM NIMBO_MAT.NOTA_DEVOLUCAO_ABATIMENTO NA, NIMBO_MAT.NOTA_DEVOLUCAO ND
                 WHERE NA.SEQUENCIAL_PAGAMENTO_FATURA = F.SEQUENCIAL_PAGAMENTO_FATURA
                   AND ND.ID_NOTA_DEVOLUCAO = NA.ID_NOTA_DEVOLUCAO),
               NVL(F.ACRESCIMOS, 0), NVL(F.DESCONTOS, 0), F.VALOR + NVL(F.ACRESCIMOS, 0) - NVL(F.DESCONTOS, 0),
               F.VALOR, 0, NULL,
               (SELECT I.CIFRA FROM NIMBO_FIN.INDICE I
                 WHERE I.CODIGO_INDICE = DECODE(TP.CODIGO_INDICE, CF.MOEDA_ESTRANGEIRA1, CF.MOEDA_ESTRANGEIRA1, CF.MOEDA_NACIONAL)),
               0, F.OBSERVACAO
          FROM NIMBO_FIN.PAGAMENTO_FATURA F, NIMBO_FIN.TITULO_PAGAR TP, NIMBO_FIN.ESPECIE_TITULO E, NIMBO.CONFIG_NIMBO CF
         WHERE TP.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR
           AND E.SEQUENCIAL_ESPECIE_TITULO(+) = TP.SEQUENCIAL_ESPECIE_TITULO
           AND F.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL
        UNION ALL
        SELECT 0, 'Aguardando Aprovação', W.DATA, W.CODIGO_TIPO_BAIXA, W.USUARIO, W.DATA_CRIACAO, 0, NULL, '0',
               '(' || E.CODIGO_ESPECIE || ') ' || TP.NUMERO_TITULO, NULL,
               NVL(W.ACRESCIMOS, 0), NVL(W.DESCONTOS, 0), W.VALOR + NVL(W.ACRESCIMOS, 0) - NVL(W.DESCONTOS, 0),
               W.VALOR, 0, NULL,
               (SELECT I.CIFRA FROM NIMBO_FIN.INDICE I
                 WHERE I.CODIGO_INDICE = DECODE(TP.CODIGO_INDICE, CF.MOEDA_ESTRANGEIRA1, CF.MOEDA_ESTRANGEIRA1, CF.MOEDA_NACIONAL)),
               0, W.OBSERVACAO
          FROM NIMBO_GER.PAGAMENTO_FATURA_WF W, NIMBO_FIN.TITULO_PAGAR TP, NIMBO_FIN.ESPECIE_TITULO E, NIMBO.CONFIG_NIMBO CF
         WHERE TP.SEQUENCIAL_TITULO_PAGAR = W.SEQUENCIAL_TITULO_PAGAR
           AND E.SEQUENCIAL_ESPECIE_TITULO(+) = TP.SEQUENCIAL_ESPECIE_TITULO
           AND W.SITUACAO = 'P'
           AND W.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL
        UNION ALL
        SELECT R.ESTORNO, 'Aprovado', DECODE(R.ESTORNO, 0, MB.DATA_MOVIMENTO, ES.DATA), ET.CODIGO_TIPO_BAIXA,
               DECODE(R.ESTORNO, 0, MB.USUARIO_CRIACAO, ES.USUARIO), DECODE(R.ESTORNO, 0, MB.DATA_CRIACAO, ES.DATA_CRIACAO),
               NVL(AG.CODIGO_BANCO, 0), NVL(AG.NUMERO_AGENCIA, '0'), NVL(CC.NUMERO_CONTA, '0'),
               '(' || MB.TIPO_MOVIMENTO || ') ' || MB.DOCUMENTO, NULL,
               NVL(ET.ACRESCIMOS, 0), NVL(ET.DESCONTOS, 0), ET.VALOR + NVL(ET.ACRESCIMOS, 0) - NVL(ET.DESCONTOS, 0),
               ET.VALOR, 0, DECODE(MB.SITUACAO, 'C', '*', NULL), I.CIFRA, 0, NULL
          FROM NIMBO_FIN.ESTORNO_PAGAMENTO ES, NIMBO_FIN.ESTORNO_PAGAMENTO_TITULO ET, NIMBO_FIN.TITULO_PAGAR TP,
               (SELECT 0 ESTORNO FROM DUAL UNION ALL SELECT 1 FROM DUAL) R,
               NIMBO_FIN.MOVIMENTO_BANCARIO MB, NIMBO_FIN.CONTA_CORRENTE CC, NIMBO_FIN.AGENCIA AG, NIMBO_FIN.INDICE I
         WHERE ES.ID_ESTORNO_PAGAMENTO = ET.ID_ESTORNO_PAGAMENTO
           AND TP.SEQUENCIAL_TITULO_PAGAR = ET.SEQUENCIAL_TITULO_PAGAR
           AND MB.SEQUENCIAL_MOVIMENTO = DECODE(R.ESTORNO, 0, ES.ID_MOVIMENTO_ESTORNADO, ES.ID_MOVIMENTO_GERADO)
           AND CC.SEQUENCIAL_CONTA_CORRENTE(+) = MB.SEQUENCIAL_CONTA_CORRENTE
           AND AG.SEQUENCIAL_AGENCIA(+) = CC.SEQUENCIAL_AGENCIA
           AND I.CODIGO_INDICE(+) = NVL(ET.MOEDA_PAGAMENTO, TP.CODIGO_INDICE)
           AND ET.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL) X,
       NIMBO_FIN.TITULO_PAGAR T, NIMBO.CONFIG_NIMBO C
 WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL
 ORDER BY X.DATA, X.DATA_CRIACAO)");

// Takes the day of a date field and drops its time. A null field gives an invalid QDate, so
// callers test isValid() before they compare or count days.
QDate dataDe(db::TField& f)
{
    return f.IsNull() ? QDate() : f.AsDateTime().date();
}

} // namespace

// Keeps a reference to the list, not a copy, so the list has to outlive this window. The widgets
// and queries are made here by build(), because FormCreate already works on them: it fills
// RG_Origem and hands data sources to the child dialogs.
TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(TComponent* owner, TTituloPagarLista& lista)
    : TF_DetailGrid2(owner), lista_(lista)
{
    ui::Form(this)
        .Instance(F_Titulo_Pagar_Detalhe)
        .OnCreate(&TF_Titulo_Pagar_Detalhe::FormCreate)
        .OnShow(&TF_Titulo_Pagar_Detalhe::FormShow)
        .OnClose(&TF_Titulo_Pagar_Detalhe::FormClose)
        .OnDestroy(&TF_Titulo_Pagar_Detalhe::FormDestroy);
    build();
}

TF_Titulo_Pagar_Detalhe::~TF_Titulo_Pagar_Detalhe() = default;

double TF_Titulo_Pagar_Detalhe::ArredondaValor(double valor, int casas)
{
    const double fator = std::pow(10.0, casas);
    // the product is taken to its shortest decimal first, so that 2.675 rounds as the 267.5 it shows
    const double escalado = QString::number(valor * fator, 'g', 15).toDouble();
    // Under the default floating-point mode an exact half goes to the even neighbour: 267.5
    // becomes 268, but 266.5 becomes 266, so 2.665 rounds to 2.66.
    return std::nearbyint(escalado) / fator;
}

// Assembles the window in a fixed order: queries and their sources, the header and the tab sheets,
// the content of each tab, and last the tab order and the event handlers. The later steps use
// pointers that the earlier ones fill, so moving a step up can bind a widget to a source that does
// not exist yet.
void TF_Titulo_Pagar_Detalhe::build()
{
    setObjectName(u"F_Titulo_Pagar_Detalhe"_s);
    SetCaption(u"Título Pagar Detalhe"_s);
    resize(900, 600);
    // Comes before any widget because the layouts below take data sources by pointer at once:
    // DBText_Distribuido binds to DS_Total_Custo and the history page to DSQ_Baixa.
    buildConsultas();
    db::TDataSource* ds = &lista_.FonteTitulo();

    ui::Add(ToolBar1, {UI_MAKE(ToolButton1),
                       UI_MAKE(b_parcela, u"G&erar Parcelas"_s).Hint(u"Gera as parcelas do Título"_s)});
    b_parcela->OnClick = [this](QObject* s) { b_parcelaClick(s); };

    auto codigo = [ds](TDBEdit*& e, const QString& nome, const QString& campo, int largura) {
        return ui::Make(e, nome).Width(largura).Data(ds, campo);
    };
    // The search buttons stay out of the tab order, so the keyboard goes from code edit to code
    // edit. They are reached by mouse or by F3 in the edit beside them.
    auto busca = [](TSpeedButton*& b, const QString& nome, const QString& dica) {
        return ui::Make(b, nome, u"..."_s).Width(24).Hint(dica).Set([](TSpeedButton& s) {
            s.SetTabStop(false);
        });
    };
    auto texto = [ds](TDBText*& t, const QString& nome, const QString& campo) {
        return ui::Make(t, nome).Data(ds, campo).MinWidth(180);
    };

    // Panel1 holds the whole header and PageControl1 all the tabs. EstadosDosControles and
    // FormClose rely on this split: they close or reopen everything inside each of the two at
    // once, so a control placed outside them would escape the read-only state.
    ui::Lay(
        ClientArea,
        ui::Column(
            {6, 6, 6, 6}, 6,
            {
                UI_MAKE(Panel1).Holds(
                    ui::Grid(
                        {
                            ui::At(0, 0, UI_MAKE(Label20, u"E&mpresa"_s)),
                            ui::At(0, 1, codigo(DBEdit20, u"DBEdit20"_s, u"CODIGO_EMPRESA"_s, 60)),
                            ui::At(0, 2, busca(b_Empresa, u"b_Empresa"_s, u"Pesquisa Empresa"_s)),
                            ui::At(0, 3, texto(DBText20, u"DBText20"_s, u"RAZAO_SOCIAL_EMPRESA"_s)),
                            ui::At(1, 0, UI_MAKE(Label13, u"&Local"_s)),
                            ui::At(1, 1, codigo(DBEdit13, u"DBEdit13"_s, u"CODIGO_EMPRESA_LOCAL"_s, 60)),
                            ui::At(1, 2, busca(B_Local, u"B_Local"_s, u"Pesquisa Local de Cobrança"_s)),
                            ui::At(1, 3, texto(DBText13, u"DBText13"_s, u"RAZAO_SOCIAL_LOCAL"_s)),
                            ui::At(2, 0, UI_MAKE(Label15, u"E&spécie"_s)),
                            ui::At(2, 1, codigo(DBEdit15, u"DBEdit15"_s, u"CODIGO_ESPECIE"_s, 60)),
                            ui::At(2, 2, busca(B_Especie, u"B_Especie"_s, u"Pesquisa Espécie"_s)),
                            ui::At(2, 3, texto(DBText15, u"DBText15"_s, u"DESCRICAO_ESPECIE_TITULO"_s)),
                            ui::At(3, 0, UI_MAKE(Label1, u"&Número"_s)),
                            ui::At(3, 1, 1, 3, codigo(DBEdit1, u"DBEdit1"_s, u"NUMERO_TITULO"_s, 160)),
                            ui::At(4, 0, UI_MAKE(Label2, u"&Fornecedor"_s)),
                            ui::At(4, 1, codigo(DBEdit2, u"DBEdit2"_s, u"CODIGO_FORNECEDOR"_s, 60)),
                            ui::At(4, 2, busca(b_Fornecedor, u"b_Fornecedor"_s, u"Pesquisa Fornecedor"_s)),
                            ui::At(4, 3, texto(DBText2, u"DBText2"_s, u"RAZAO_SOCIAL_FORNECEDOR"_s)),
                            ui::At(0, 4, UI_MAKE(Label18, u"Contrato"_s)),
                            ui::At(0, 5, codigo(DBEdit18, u"DBEdit18"_s, u"ID_CONTRATO"_s, 70)),
                            ui::At(0, 6, busca(B_Contrato, u"B_Contrato"_s, u"Pesquisa Contrato"_s)),
                            ui::At(1, 4, UI_MAKE(Label19, u"Matrícula"_s)),
                            ui::At(1, 5, codigo(dbdtDocumento, u"dbdtDocumento"_s, u"DOCUMENTO"_s, 70)),
                            ui::At(1, 6, busca(b_Matricula, u"b_Matricula"_s, u"Pesquisa Matrícula"_s)),
                            ui::At(2, 4, 3, 4,
                                   UI_MAKE(RG_Origem, u"&Origem"_s)
                                       .Data(ds, u"ORIGEM"_s)
                                       .Set([](TDBRadioGroup& r) {
                                           // Buttons and Values are matched by position. These are
                                           // the full lists; FormCreate sets them again once the
                                           // configuration is known.
                                           r.SetColumns(2);
                                           r.SetItems(kNomesOrigens);
                                           r.Values = kOrigens;
                                       })),
                            ui::At(5, 0, 1, 4, UI_MAKE(Label32)),
                        })
                        .Margins({4, 4, 4, 4})
                        .ColumnStretch(3, 1)),
                UI_MAKE(PageControl1)
                    .Stretch(1)
                    .Owns({
                        UI_MAKE(TabSheet1, u"Documento"_s),
                        UI_MAKE(TabSheet2, u"Distribuição Financeira"_s),
                        UI_MAKE(TabSheet3, u"Modalidade Pagamento"_s),
                        UI_MAKE(TabSheet4, u"Favorecido"_s),
                        UI_MAKE(TabSheet5, u"Ocorrências"_s),
                        UI_MAKE(tabAnexos, u"Anexos"_s),
                        UI_MAKE(TabSheet6, u"Nota Entrada"_s),
                        UI_MAKE(TabSheet8, u"Histórico Pagamento"_s),
                        UI_MAKE(TabSheet7, u"Histórico Cancelamento PagFor"_s),
                        UI_MAKE(tbs_Conversao, u"Conversão"_s),
                        UI_MAKE(tabTitulosAdiantamento, u"Títulos de Adiantamento"_s),
                        UI_MAKE(tabHistoricoCancelamento, u"Hist. Cancelamento Baixa"_s),
                    }),
            }));
    buildDocumento(TabSheet1);

    // The cost lines' page. The title's value and the distributed total are bound to their
    // sources, while DBText12, the amount still to split, has no source: the AfterOpen of
    // Q_Total_Custo writes its text. Reopening that query is therefore what refreshes all of the
    // page's totals.
    ui::Lay(
        TabSheet2,
        ui::Column({
            ui::Row({UI_MAKE(b_adiciona, u"A&diciona"_s).Hint(u"Ins"_s),
                     UI_MAKE(b_modifica, u"Mod&ifica"_s).Hint(u"Alt+Enter"_s),
                     UI_MAKE(b_exclui, u"E&xclui"_s).Hint(u"Ctrl+Del"_s), ui::Stretch()}),
            UI_MAKE(Panel12).Holds(ui::Row(
                {ui::Text(u"Tabela"_s), UI_MAKE(Edit2).Width(70).OnExit(&TF_Titulo_Pagar_Detalhe::Edit2Exit),
                 busca(SpeedButton4, u"SpeedButton4"_s, u"Pesquisa Tabela de Rateio"_s),
                 UI_MAKE(SpeedButton5, u"Aplicar"_s)
                     .Hint(u"Inclui a Distribuição Financeira com base na Tabela"_s)
                     .OnClick(&TF_Titulo_Pagar_Detalhe::SpeedButton5Click),
                 UI_MAKE(Label44).Stretch(1)})),
            UI_MAKE(DBGrid2).Stretch(1).OnDblClick(&TF_Titulo_Pagar_Detalhe::b_modificaClick),
            ui::Row(
                {ui::Text(u"Valor Título"_s), UI_MAKE(DBText_ValorTitulo).Data(ds, u"VALOR"_s).MinWidth(110),
                 ui::Gap(16), ui::Text(u"Distribuído"_s),
                 UI_MAKE(DBText_Distribuido).Data(DS_Total_Custo, u"VALOR_DISTRIBUIDO"_s).MinWidth(110),
                 ui::Gap(16), ui::Text(u"A Distribuir"_s), UI_MAKE(DBText12).MinWidth(110), ui::Stretch()}),
        }));
    // the totals framed as the cost line's dialog frames them
    for (TDBText* t : {DBText_ValorTitulo, DBText_Distribuido, DBText12}) {
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setFrameShape(QFrame::StyledPanel);
    }
    SpeedButton4->OnClick = [this](QObject* s) { SpeedButton4Click(s); };
    F3(Edit2, SpeedButton4);
    // the cost lines' keys, anywhere on their tab
    for (auto [tecla, botao] : {std::pair{QKeySequence(Qt::Key_Insert), b_adiciona},
                                std::pair{QKeySequence(Qt::ALT | Qt::Key_Return), b_modifica},
                                std::pair{QKeySequence(Qt::CTRL | Qt::Key_Delete), b_exclui}}) {
        // The shortcut is limited to this tab and its children, so Insert, Alt+Enter and Ctrl+Del
        // act on cost lines only while the focus is here. The button pointer is copied into the
        // handler, which runs long after the loop variables are gone.
        auto* atalho = new QShortcut(tecla, TabSheet2);
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        connect(atalho, &QShortcut::activated, this, [b = botao] { Guard(b, [b] { b->Click(); }); });
    }
    // These four fill tab sheets created by the layout above, so they have to follow it.
    buildLinhas();
    buildPagamentos();
    buildConversaoEAdiantamentos();
    buildAbas();
    DBGrid2->SetDataSource(DS_Custo_Titulo_Pagar);
    // The grid only shows the lines. They are changed through the cost dialog, which b_modifica
    // and a double click open, so that the permission checks on the way cannot be skipped.
    DBGrid2->SetReadOnly(true);
    DBGrid2->AddColumn(u"VALOR"_s, u"Valor"_s, 110);
    DBGrid2->AddColumn(u"DESCRICAO_OBJETO_CUSTO"_s, u"Objeto Custo"_s, 300);
    // FormShow renames this column by its position, Columns(2), when the unified chart of accounts
    // is in use. A column added before it would receive that caption instead.
    DBGrid2->AddColumn(u"DESCRICAO_EMPENHO"_s, u"Empenho"_s, 360);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);

    // Enter and Tab go from the origin through the header, then down the document tab. The daily
    // discount follows the discount, where leaving a zero discount sends the focus: before it, Enter
    // would circle through the bank boxes and back to the discount.
    QWidget* ordem[] = {RG_Origem,       DBEdit20,    DBEdit13,      DBEdit15,          DBEdit1,
                        DBEdit2,         DBEdit18,    dbdtDocumento, PageControl1,      DBDateEdit1,
                        DBDateEdit2,     DBDateEdit3, DBEdit4,       DBEdit7,           DBEdit14,
                        dbEdtTaxaBoleto, dbMultaPerc, DBEdit8,       DBEdit12,          dbMoraPerc,
                        DBEdit9,         DBEdit10,    DBEdit11,      AdrockDBCalcEdit4, DBComboBox1,
                        DBDateEdit4,     DBEdit16,    PageControl2,  edmObservacao};
    // Links each control to the one after it. The pairs have to run from first to last, since
    // every call places its second widget right behind the first; a new control goes into the
    // array at the place where Enter should reach it.
    for (std::size_t i = 1; i < std::size(ordem); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);

    // the header's code edits: F3 clicks the search next to them
    F3(DBEdit20, b_Empresa);
    F3(DBEdit13, B_Local);
    F3(DBEdit15, B_Especie);
    F3(DBEdit2, b_Fornecedor);
    F3(DBEdit10, b_Banco);
    F3(DBEdit4, b_indice);
    b_Empresa->OnClick = [this](QObject* s) { b_EmpresaClick(s); };
    B_Local->OnClick = [this](QObject* s) { B_LocalClick(s); };
    B_Especie->OnClick = [this](QObject* s) { B_EspecieClick(s); };
    b_Fornecedor->OnClick = [this](QObject* s) { b_FornecedorClick(s); };
    b_Banco->OnClick = [this](QObject* s) { b_BancoClick(s); };
    b_indice->OnClick = [this](QObject* s) { b_indiceClick(s); };
    DBEdit20->OnExit = [this](QObject* s) { DBEdit20Exit(s); };
    DBEdit13->OnExit = [this](QObject* s) { DBEdit13Exit(s); };
    DBEdit15->OnExit = [this](QObject* s) { DBEdit15Exit(s); };
    DBEdit2->OnExit = [this](QObject* s) { DBEdit2Exit(s); };
    DBDateEdit2->OnExit = [this](QObject* s) { DBDateEdit2Exit(s); };
    dbMultaPerc->OnExit = [this](QObject* s) { dbMultaPercExit(s); };
    // The discount's limit date shares the exit handler of the fine's amount: that handler
    // compares the limit with the due date and then recomputes the net value, and the date needs
    // both.
    DBDateEdit4->OnExit = [this](QObject* s) { DBEdit8Exit(s); };
    dbMoraPerc->OnExit = [this](QObject* s) { dbMoraPercExit(s); };
    DBEdit12->OnExit = [this](QObject* s) { DBEdit12Exit(s); };
    // The net value starts from the title's value, so it is computed again after the edit's own
    // exit handling has finished with the field.
    DBEdit7->OnExit = [this](QObject* s) {
        DBEdit7Exit(s);
        Calcula_Valor_Liquido();
    };
    AdrockDBCalcEdit4->OnExit = [this](QObject* s) { AdrockDBCalcEdit4Exit(s); };
    DBEdit16->OnExit = [this](QObject* s) { DBEdit16Exit(s); };
    b_adiciona->OnClick = [this](QObject* s) { b_adicionaClick(s); };
    b_modifica->OnClick = [this](QObject* s) { b_modificaClick(s); };
    b_exclui->OnClick = [this](QObject* s) { b_excluiClick(s); };
    B_Grava->OnClick = [this](QObject* s) { B_GravaClick(s); };
    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    ui::Clicks(Adiciona1, b_adiciona);
    ui::Clicks(Modifica1, b_modifica);
    ui::Clicks(Exclui1, b_exclui);
    LigaOrigem();
    LigaCampos();
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int) { Guard(this, [this] { PageControl1Change(PageControl1); }); });
}

// Builds the document tab, whose edits are bound to the fields of the title's record. Several
// fields depend on each other: a percentage fills the amount beside it, and the two kinds of
// interest and of discount exclude each other. Those rules live in the exit handlers, so a field
// bound here without one changes nothing but itself.
void TF_Titulo_Pagar_Detalhe::buildDocumento(QWidget* pagina)
{
    db::TDataSource* ds = &lista_.FonteTitulo();
    auto valor = [ds](TAdrockDBCalcEdit*& e, const QString& nome, const QString& campo) {
        return ui::Make(e, nome).Width(110).Data(ds, campo);
    };
    auto dataEdit = [ds](TDBDateEdit*& e, const QString& nome, const QString& campo) {
        return ui::Make(e, nome).Width(110).Data(ds, campo);
    };
    auto rotulo = [](TLabel*& l, const QString& nome, const QString& caption) {
        return ui::Make(l, nome, caption);
    };
    // The rows for fine and arrears pair a percentage with an amount: JUROS_MULTA with MULTA,
    // JUROS_MORA with MORA_DIARIA. The calculation of the net value reads just the amounts; the
    // percentages are a way of filling them.
    ui::Lay(
        pagina,
        ui::Column({
            ui::Grid(
                {
                    ui::At(0, 0, rotulo(Label3, u"Label3"_s, u"Emissão"_s)),
                    ui::At(0, 1, dataEdit(DBDateEdit1, u"DBDateEdit1"_s, u"DATA_EMISSAO"_s)),
                    ui::At(0, 2, rotulo(Label4, u"Label4"_s, u"Vencto Original"_s)),
                    ui::At(0, 3, dataEdit(DBDateEdit2, u"DBDateEdit2"_s, u"DATA_VENCIMENTO_ORIGINAL"_s)),
                    ui::At(0, 4, rotulo(Label5, u"Label5"_s, u"Vencimento"_s)),
                    ui::At(0, 5, dataEdit(DBDateEdit3, u"DBDateEdit3"_s, u"DATA_VENCIMENTO"_s)),
                    ui::At(1, 0, rotulo(Label6, u"Label6"_s, u"Moeda"_s)),
                    ui::At(1, 1,
                           ui::Row({UI_MAKE(DBEdit4)
                                        .Width(60)
                                        .Data(ds, u"CODIGO_INDICE"_s)
                                        .OnExit(&TF_Titulo_Pagar_Detalhe::DBEdit4Exit),
                                    UI_MAKE(b_indice, u"..."_s).Width(24).Hint(u"Pesquisa Moeda"_s),
                                    ui::Stretch()})),
                    ui::At(1, 2, 1, 2, UI_MAKE(DBText4).Data(ds, u"DESCRICAO_INDICE"_s)),
                    ui::At(1, 4, rotulo(Label45, u"Label45"_s, u"Cotação Dia"_s)),
                    ui::At(1, 5, UI_MAKE(DBText45).Data(ds, u"COTACAO_DIA"_s)),
                    ui::At(2, 0, rotulo(Label7, u"Label7"_s, u"&Valor"_s)),
                    ui::At(2, 1, valor(DBEdit7, u"DBEdit7"_s, u"VALOR"_s)),
                    ui::At(2, 2, rotulo(Label14, u"Label14"_s, u"Despesas"_s)),
                    ui::At(2, 3, valor(DBEdit14, u"DBEdit14"_s, u"DESPESAS"_s)),
                    ui::At(2, 4, rotulo(Label17, u"Label17"_s, u"Taxa Boleto"_s)),
                    ui::At(2, 5, valor(dbEdtTaxaBoleto, u"dbEdtTaxaBoleto"_s, u"TAXA_BOLETO"_s)),
                    ui::At(3, 0, rotulo(Label8, u"Label8"_s, u"Multa (%)"_s)),
                    ui::At(3, 1, valor(dbMultaPerc, u"dbMultaPerc"_s, u"JUROS_MULTA"_s)),
                    ui::At(3, 2,
                           UI_MAKE(DBEdit8)
                               .Width(110)
                               .Data(ds, u"MULTA"_s)
                               .OnExit(&TF_Titulo_Pagar_Detalhe::DBEdit8Exit)),
                    ui::At(3, 4, rotulo(Label12, u"Label12"_s, u"Valor Juros"_s)),
                    ui::At(3, 5, valor(DBEdit12, u"DBEdit12"_s, u"VALOR_JUROS"_s)),
                    ui::At(4, 0, rotulo(Label9, u"Label9"_s, u"Mora Diária (%)"_s)),
                    ui::At(4, 1, valor(dbMoraPerc, u"dbMoraPerc"_s, u"JUROS_MORA"_s)),
                    ui::At(4, 2,
                           UI_MAKE(DBEdit9).Width(110).Data(ds, u"MORA_DIARIA"_s).OnExit([this](QObject*) {
                               // An amount typed here is taken as it stands, without touching the
                               // percentage beside it; the net value alone has to follow.
                               Calcula_Valor_Liquido();
                           })),
                    ui::At(4, 4, rotulo(Label16, u"Label16"_s, u"Desconto Diário"_s)),
                    ui::At(4, 5, valor(DBEdit16, u"DBEdit16"_s, u"DESCONTO_DIARIO"_s)),
                    ui::At(5, 0, rotulo(Label10, u"Label10"_s, u"Banco Cobrador"_s)),
                    ui::At(5, 1,
                           ui::Row({UI_MAKE(DBEdit10)
                                        .Width(60)
                                        .Data(ds, u"CODIGO_BANCO"_s)
                                        .OnExit(&TF_Titulo_Pagar_Detalhe::DBEdit10Exit),
                                    UI_MAKE(b_Banco, u"..."_s).Width(24).Hint(u"Pesquisa Banco"_s),
                                    ui::Stretch()})),
                    ui::At(5, 2, 1, 2, UI_MAKE(DBText10).Data(ds, u"NOME_BANCO"_s)),
                    ui::At(5, 4, rotulo(Label11, u"Label11"_s, u"Nº Título Banco"_s)),
                    ui::At(5, 5, UI_MAKE(DBEdit11).Width(160).Data(ds, u"NUMERO_TITULO_BANCO"_s)),
                    ui::At(6, 0, 1, 4,
                           UI_MAKE(GroupBoxDesconto, u"Desconto"_s)
                               .Holds(ui::Row({
                                   valor(AdrockDBCalcEdit4, u"AdrockDBCalcEdit4"_s, u"DESCONTO"_s),
                                   UI_MAKE(DBComboBox1, csDropDownList)
                                       .Width(50)
                                       .Data(ds, u"DESC_TIPO_DESCONTO"_s)
                                       .Set([](TDBComboBox& c) {
                                           // CalculaValorAtualizado tests this text for "%" and
                                           // takes anything else as an amount. On a title of 200,
                                           // a discount of 5 is worth 10 with "%" and 5 with "$".
                                           c.SetItems({u"%"_s, u"$"_s});
                                       }),
                                   dataEdit(DBDateEdit4, u"DBDateEdit4"_s, u"DATA_DESCONTO"_s),
                                   ui::Stretch(),
                               }))),
                    ui::At(7, 0, rotulo(Label21, u"Label21"_s, u"Valor Atualizado"_s)),
                    ui::At(7, 1, UI_MAKE(DBText_Atualizado).Data(ds, u"VALOR_ATUALIZADO"_s)),
                    ui::At(7, 2, rotulo(Label22, u"Label22"_s, u"Valor Líquido"_s)),
                    ui::At(7, 3, UI_MAKE(DBText_Liquido).Data(ds, u"VALOR_LIQUIDO"_s)),
                })
                .ColumnStretch(6, 1),
            UI_MAKE(pnlFechamentoCambio).Visible(false),
            UI_MAKE(PageControl2)
                .Stretch(1)
                .Owns({
                    UI_MAKE(tabObservacao, u"Observação"_s)
                        .Holds(ui::Column({UI_MAKE(edmObservacao).Data(ds, u"OBSERVACAO"_s)})),
                    UI_MAKE(tabObservacaoPagEletronico, u"Observação PagFor"_s)
                        .Holds(ui::Column(
                            {UI_MAKE(edmObservacaoPagEletronico).Data(ds, u"OBSERVACAO_PAGFOR"_s)})),
                }),
        }));
    // as long as the payable's columns take them, so that a save never fails on a long text
    edmObservacao->SetMaxLength(500);
    edmObservacaoPagEletronico->SetMaxLength(40);
    for (TDBText* t : {DBText_Atualizado, DBText_Liquido}) {
        t->setMinimumWidth(110);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setFrameShape(QFrame::StyledPanel);
    }
}

// Creates the queries of the title's values, cost lines and payment lines with their update
// statements, and hooks the events that format fields, fill defaults and refresh texts. Nothing is
// opened here: FormShow, and ReabreDetalhes after a line changes, bind the title's key and open
// them.
void TF_Titulo_Pagar_Detalhe::buildConsultas()
{
    // Each query is created with the form as its owner, so none is deleted by hand. The name goes
    // into the object as well, so that the query can be found by it.
    auto consulta = [this](db::TQuery*& q, const QString& nome, const QString& sql) {
        q = new db::TQuery(this);
        q->setObjectName(nome);
        q->SetSQLText(sql);
    };
    auto fonte = [this](db::TDataSource*& d, const QString& nome, db::TQuery* q) {
        d = new db::TDataSource(this);
        d->setObjectName(nome);
        d->SetDataSet(q);
    };
    consulta(Q_Baixa, u"Q_Baixa"_s, kBaixa);
    // The parameter is given its type before it has a value. Both places that open the query pass
    // the server's date at midnight, so the amounts are computed for a whole day.
    Q_Baixa->ParamByName(u"HOJE"_s).SetDataType(db::ftDate);
    // Runs at every opening of the history, the filtered one of SomaBaixas included. Besides the
    // formats it decides which source the text "Em Aberto" reads, so that choice always matches
    // the rows just loaded.
    Q_Baixa->AfterOpen = [this](db::TDataSet& d) {
        for (const char* c : {"ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "VALOR_BRUTO", "DESCONTO_DIARIO",
                              "VALOR_ABERTO", "VALOR_COTACAO"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u"##,###,##0.00"_s);
        d.FieldByName(u"VALOR_LIQUIDADO"_s)
            .SetDisplayFormat(d.FieldByName(u"VALOR_ABERTO"_s).DisplayFormat());
        d.FieldByName(u"DATA"_s).SetDisplayFormat(u"dd/mm/yyyy"_s);
        d.FieldByName(u"DATA_CRIACAO"_s).SetDisplayFormat(u"dd/mm/yyyy hh:nn:ss"_s);
        // what is still open: the history's when it has rows, else the payable's updated value
        if (!DBText11) return;
        // The open amount is a column repeated on the history's rows. A title without settlements
        // has no row to carry it, hence the other source.
        const bool vazio = d.IsEmpty();
        DBText11->SetDataSource(vazio ? &lista_.FonteTitulo() : DSQ_Baixa);
        DBText11->SetDataField(vazio ? u"VALOR_ATUALIZADO"_s : u"VALOR_ABERTO"_s);
    };
    fonte(DSQ_Baixa, u"DSQ_Baixa"_s, Q_Baixa);

    // Cost object, commitment and history are outer joined, so a line shows even when one of them
    // is absent. The DECODE leaves the cost object's description null for a line without one; the
    // concatenation alone would print empty brackets.
    consulta(Q_Custo_Titulo_Pagar, u"Q_Custo_Titulo_Pagar"_s,
             QStringLiteral(R"(SELECT /*PRG #4044*/ C.ID_CUSTO_TITULO_PAGAR, C.SEQUENCIAL_TITULO_PAGAR,
       C.CODIGO_EMPENHO, C.CODIGO_OBJETO_CUSTO, C.VALOR, C.OBSERVACAO, C.ID_HISTORICO, C.ORIGEM,
       DECODE(C.CODIGO_OBJETO_CUSTO, NULL, NULL,
              '(' || TRIM(C.CODIGO_OBJETO_CUSTO) || ') ' || TRIM(O.DESCRICAO)) DESCRICAO_OBJETO_CUSTO,
       '(' || TRIM(C.CODIGO_EMPENHO) || ') ' || TRIM(E.DESCRICAO) DESCRICAO_EMPENHO, H.CODIGO_HISTORICO,
       H.DESCRICAO DESCRICAO_HISTORICO
  FROM NIMBO_FIN.CUSTO_TITULO_PAGAR C, NIMBO_GER.OBJETO_CUSTO O, NIMBO_GER.EMPENHO E, NIMBO_FIS.HISTORICO H
 WHERE O.CODIGO_OBJETO_CUSTO(+) = C.CODIGO_OBJETO_CUSTO
   AND E.CODIGO_EMPENHO(+) = C.CODIGO_EMPENHO
   AND H.ID_HISTORICO(+) = C.ID_HISTORICO
   AND C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
 ORDER BY C.CODIGO_OBJETO_CUSTO, C.ID_CUSTO_TITULO_PAGAR)"));
    Q_Custo_Titulo_Pagar->AfterOpen = [](db::TDataSet& d) {
        d.FieldByName(u"VALOR"_s).SetDisplayFormat(u"##,###,##0.00"_s);
    };
    // The statements that carry cached changes of the cost lines to the table. The query's ORIGEM
    // column is read but written neither here nor by the update, and an empty value is stored as
    // 0, which keeps the sums of the split free of nulls.
    Upd_Custo_Titulo_Pagar = std::make_unique<db::TUpdateSQL>();
    Upd_Custo_Titulo_Pagar->InsertSQL = {QStringLiteral(
        R"(INSERT /*PRG #4044*/ INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR,
  CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR, OBSERVACAO, ID_HISTORICO)
VALUES (:ID_CUSTO_TITULO_PAGAR, :SEQUENCIAL_TITULO_PAGAR, :CODIGO_EMPENHO, :CODIGO_OBJETO_CUSTO,
  NVL(:VALOR, 0), :OBSERVACAO, :ID_HISTORICO))")};
    // The row is found by the key as it was read (the OLD_ value), so the statement still hits the
    // right line whatever the record holds now.
    Upd_Custo_Titulo_Pagar->ModifySQL = {QStringLiteral(
        R"(UPDATE /*PRG #4044*/ NIMBO_FIN.CUSTO_TITULO_PAGAR SET CODIGO_EMPENHO = :CODIGO_EMPENHO,
  CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, VALOR = NVL(:VALOR, 0), OBSERVACAO = :OBSERVACAO,
  ID_HISTORICO = :ID_HISTORICO
 WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR)")};
    Upd_Custo_Titulo_Pagar->DeleteSQL = {QStringLiteral(
        R"(DELETE /*PRG #4044*/ FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR)")};
    // With cached updates a posted line stays in memory until ApplyUpdates sends it through the
    // statements above. Code that sums the lines in the database, such as Q_Total_Custo, does not
    // see it before then.
    Q_Custo_Titulo_Pagar->CachedUpdates = true;
    // The query receives the bare pointer; the unique_ptr member remains the owner and must not be
    // reset while the query can still apply changes.
    Q_Custo_Titulo_Pagar->UpdateObject = Upd_Custo_Titulo_Pagar.get();
    // Prepares a new cost line: a key drawn from the sequence at once, the title's key, and as its
    // value whatever is still to be split. For a title of 1000 with lines adding up to 600, the
    // new line opens with 400. A line given up leaves its sequence number unused.
    Q_Custo_Titulo_Pagar->AfterInsert = [this](db::TDataSet& d) {
        d.FieldByName(u"ID_CUSTO_TITULO_PAGAR"_s)
            .SetAsFloat(ProximaSequencia(u"NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR"_s));
        d.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetAsFloat(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
        // the payable was saved just before, perhaps with a new value: the totals are read again
        ReabreTotalCusto();
        const double distribuir = !Q_Total_Custo->IsEmpty()
                                      ? Q_Total_Custo->FieldByName(u"A_DISTRIBUIR"_s).AsFloat()
                                      : Campo(u"VALOR"_s).AsFloat();
        d.FieldByName(u"VALOR"_s).SetAsFloat(distribuir);
    };
    fonte(DS_Custo_Titulo_Pagar, u"DS_Custo_Titulo_Pagar"_s, Q_Custo_Titulo_Pagar);
    // One row with the amount split and the amount left. The join repeats the title's value on
    // every line, so MAX takes it once: 1000 with lines of 600 and 150 gives 1000 - 750 = 250. The
    // outer join lets a title without lines yield 0 split and its whole value left.
    consulta(Q_Total_Custo, u"Q_Total_Custo"_s,
             QStringLiteral(R"(SELECT /*PRG #4044*/ NVL(SUM(C.VALOR), 0) VALOR_DISTRIBUIDO,
       MAX(T.VALOR) - NVL(SUM(C.VALOR), 0) A_DISTRIBUIR
  FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_FIN.CUSTO_TITULO_PAGAR C
 WHERE C.SEQUENCIAL_TITULO_PAGAR(+) = T.SEQUENCIAL_TITULO_PAGAR
   AND T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)"));
    // Gives both totals the mask of the title's own value, so that the three figures on the page
    // read alike, and writes the remaining amount into DBText12 by hand.
    Q_Total_Custo->AfterOpen = [this](db::TDataSet& d) {
        const QString mascara = Campo(u"VALOR"_s).DisplayFormat();
        for (const char* c : {"VALOR_DISTRIBUIDO", "A_DISTRIBUIR"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(mascara);
        // without lines the whole value is still to be split
        const double resto =
            d.IsEmpty() ? Campo(u"VALOR"_s).AsFloat() : d.FieldByName(u"A_DISTRIBUIR"_s).AsFloat();
        if (DBText12)
            DBText12->setText(db::FormatFloat(mascara.isEmpty() ? u"##,###,##0.00"_s : mascara, resto));
    };
    fonte(DS_Total_Custo, u"DS_Total_Custo"_s, Q_Total_Custo);

    // A line shows the supplier's bank data and PIX key, or its entity's first active account (the lowest
    // key), where its own are empty; the names repeated by M.* come second and are not read.
    consulta(
        Q_Titulo_Modalidade, u"Q_Titulo_Modalidade"_s,
        QStringLiteral(
            R"(SELECT /*PRG #4044*/ NVL(M.CODIGO_BANCO_FORNECEDOR, NVL(F.CODIGO_BANCO, CCE.CODIGO_BANCO)) CODIGO_BANCO_FORNECEDOR,
       NVL(TO_CHAR(M.CODIGO_AGENCIA_FORNECEDOR), NVL(TO_CHAR(F.CODIGO_AGENCIA), TO_CHAR(CCE.AGENCIA))) CODIGO_AGENCIA_FORNECEDOR,
       NVL(M.DIGITO_AGENCIA_FORNECEDOR, NVL(F.DIGITO_AGENCIA, CCE.DIGITO_AGENCIA)) DIGITO_AGENCIA_FORNECEDOR,
       NVL(TO_CHAR(M.CONTA_CORRENTE_FORNECEDOR), NVL(TO_CHAR(F.CONTA_CORRENTE_FORNECEDOR), TO_CHAR(CCE.CONTA))) CONTA_CORRENTE_FORNECEDOR,
       NVL(M.DIGITO_CONTA_FORNECEDOR, NVL(F.DIGITO_CONTA_CORRENTE, CCE.DIGITO_CONTA)) DIGITO_CONTA_FORNECEDOR,
       NVL(M.TIPO_PESSOA_FAVORECIDO, F.TIPO_PESSOA) TIPO_PESSOA_FAVORECIDO,
       NVL(M.TIPO_CHAVE, F.TIPO_CHAVE) TIPO_CHAVE, NVL(M.CHAVE_PIX, F.CHAVE_PIX) CHAVE_PIX,
       M.*, B.NOME BANCO_CREDITO, BM.NOME BANCO_MODALIDADE, BM.LEIAUTE_PAGFOR,
       P.CODIGO CODIGO_PARAMETRO_PAG_INSS, SUBSTR(P.DESCRICAO, 1, 250) DESCRICAO_PARAMETRO_PAG_INSS,
       (SELECT NVL(SUM(L.VALOR), 0) FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE L, NIMBO_FIN.ITEM_PAGAMENTO_ELETRONICO I
         WHERE I.ID_TITULO_PAGAR_MODALIDADE = L.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = 'O'
           AND L.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR) VALOR_TOTAL_LIQUIDADO,
       (SELECT NVL(SUM(L.VALOR), 0) FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE L, NIMBO_FIN.ITEM_PAGAMENTO_ELETRONICO I
         WHERE I.ID_TITULO_PAGAR_MODALIDADE = L.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = 'R'
           AND L.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR) VALOR_TOTAL_REJEITADO,
       (SELECT NVL(SUM(L.VALOR), 0) FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE L
         WHERE L.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR) VALOR_TOTAL_LANCADO,
       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 1, 12) LINHA_DIGITAVEL_BLOCO1,
       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 13, 12) LINHA_DIGITAVEL_BLOCO2,
       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 25, 12) LINHA_DIGITAVEL_BLOCO3,
       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 37, 12) LINHA_DIGITAVEL_BLOCO4
  FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE M, NIMBO_FIN.BANCO B, NIMBO_FIN.BANCO BM,
       NIMBO_RH.PARAMETRO_PAGAMENTO_INSS P, NIMBO_FIN.TITULO_PAGAR PAG, NIMBO_MAT.FORNECEDOR F,
       NIMBO_FIN.CONTA_CORRENTE_ENTIDADE CCE
 WHERE B.CODIGO_BANCO(+) = M.CODIGO_BANCO_FORNECEDOR
   AND BM.CODIGO_BANCO(+) = M.CODIGO_BANCO_MODALIDADE
   AND P.ID_PARAMETRO_PAGAMENTO_INSS(+) = M.ID_PARAMETRO_PAGAMENTO_INSS
   AND PAG.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR
   AND F.CODIGO_FORNECEDOR = PAG.CODIGO_FORNECEDOR
   AND CCE.ID_ENTIDADE(+) = F.ID_ENTIDADE
   AND CCE.ID_CONTA_CORRENTE_ENTIDADE(+) = (SELECT MIN(C.ID_CONTA_CORRENTE_ENTIDADE) FROM NIMBO_FIN.CONTA_CORRENTE_ENTIDADE C
                                             WHERE C.ID_ENTIDADE = F.ID_ENTIDADE AND C.ATIVA = 1)
   AND M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)"));
    Q_Titulo_Modalidade->CachedUpdates = true;
    fonte(DS_Titulo_Modalidade, u"DS_Titulo_Modalidade"_s, Q_Titulo_Modalidade);
    // its text, the lines' totals, comes with the payment lines' page (buildLinhas)
    consulta(Q_Total_Modalidade, u"Q_Total_Modalidade"_s, QString());
    // Computed by the database from the stored title. Changes still on screen do not enter this
    // figure until the title is saved; CalculaValorAtualizado is the counterpart that works on the
    // fields as edited.
    consulta(
        Q_ValorAtualizado, u"Q_ValorAtualizado"_s,
        QStringLiteral(
            R"(SELECT /*PRG #4044*/ NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_ATUALIZADO
  FROM NIMBO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)"));

    // the exchange values of the payable on its issue day; a contract's rate is its own
    consulta(
        Q_Cotacao, u"Q_Cotacao"_s,
        QStringLiteral(
            R"(SELECT /*PRG #4044*/ DECODE(:ORIGEM, 'T', :VALOR, NIMBO_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE)) VALOR_CAMBIO,
       NIMBO_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE) COTACAO_HOJE
  FROM DUAL)"));
    // The types are fixed in advance because the values may be null: a title can lack its exchange
    // value, currency or issue date.
    Q_Cotacao->ParamByName(u"ORIGEM"_s).SetDataType(db::ftString);
    Q_Cotacao->ParamByName(u"VALOR"_s).SetDataType(db::ftFloat);
    Q_Cotacao->ParamByName(u"CODIGO_INDICE"_s).SetDataType(db::ftFloat);
    Q_Cotacao->ParamByName(u"HOJE"_s).SetDataType(db::ftDate);
    // Fills the parameters from the record on every opening, so the caller just closes and opens
    // the query. The origin comes from the radio group and the rest from the title's fields.
    Q_Cotacao->BeforeOpen = [this](db::TDataSet&) {
        Q_Cotacao->ParamByName(u"ORIGEM"_s).SetValue(RG_Origem->Value());
        Q_Cotacao->ParamByName(u"VALOR"_s).SetValue(Campo(u"VALOR_CAMBIO"_s).Value());
        const QDate emissao = dataDe(Campo(u"DATA_EMISSAO"_s));
        // Although the parameter is called HOJE, it receives the issue day. Without an issue date
        // it is bound as null instead of as an invalid date.
        Q_Cotacao->ParamByName(u"HOJE"_s).SetValue(emissao.isValid() ? QVariant(QDateTime(emissao, QTime()))
                                                                     : QVariant());
        Q_Cotacao->ParamByName(u"CODIGO_INDICE"_s).SetValue(Campo(u"CODIGO_INDICE"_s).Value());
    };
    Q_Cotacao->AfterOpen = [](db::TDataSet& d) {
        for (const char* c : {"VALOR_CAMBIO", "COTACAO_HOJE"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u",0.00"_s);
    };

    // Only the delete statement is given here: it removes a payment line by the key it was read
    // with.
    Upd_Titulo_Modalidade = std::make_unique<db::TUpdateSQL>();
    Upd_Titulo_Modalidade->DeleteSQL = {QStringLiteral(
        R"(DELETE /*PRG #4044*/ FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE)")};
    Q_Titulo_Modalidade->UpdateObject = Upd_Titulo_Modalidade.get();
}

namespace {

// The payable's n-th payment (1 or 2) in a currency other than the national one, in the order the
// payments are read (the order they were made in), whatever order their bank movements take.
QString pagamentoNumero(int n)
{
    // The text refers to an alias C and a parameter :SEQUENCIAL that it does not define: the
    // statement around it must select from CONFIG_NIMBO as C and bind the title's key. kCifras and
    // Q_ConfigNimbo both do.
    const QString primeiro = uR"((SELECT MIN(P1.SEQUENCIAL_PAGAMENTO) FROM NIMBO_FIN.PAGAMENTO_TITULO P1
         WHERE P1.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL AND P1.MOEDA_PAGAMENTO <> C.MOEDA_NACIONAL))"_s;
    if (n == 1) return primeiro;
    // The second payment is the lowest key above the first. With foreign payments of keys 10, 14
    // and 20 the first is 10 and the second 14; the third is not looked at. With fewer payments
    // MIN finds nothing and the result is null.
    return uR"((SELECT MIN(P2.SEQUENCIAL_PAGAMENTO) FROM NIMBO_FIN.PAGAMENTO_TITULO P2
         WHERE P2.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL AND P2.MOEDA_PAGAMENTO <> C.MOEDA_NACIONAL
           AND P2.SEQUENCIAL_PAGAMENTO > )"_s +
           primeiro + u")"_s;
}

// `expressao` of that payment (P its row, I its currency).
QString doPagamento(int n, const QString& expressao)
{
    // Wraps a column of the n-th foreign payment as a scalar subquery. When that payment does not
    // exist, the comparison with a null key matches no row and the value is null;
    // LegendasDasMoedas reads that as an empty symbol, and Q_Resumo receives it as a null
    // currency.
    return u"(SELECT MIN("_s + expressao + uR"() FROM NIMBO_FIN.PAGAMENTO_TITULO P, NIMBO_FIN.INDICE I
   WHERE I.CODIGO_INDICE(+) = P.MOEDA_PAGAMENTO AND P.SEQUENCIAL_PAGAMENTO = )"_s +
           pagamentoNumero(n) + u")"_s;
}

// One row with the symbols that LegendasDasMoedas needs: the national currency, the first
// configured foreign one, and those of the title's first two foreign payments.
// CONTA_MOEDA_INTERNACIONAL comes along because it decides which of them are shown.
const QString kCifras =
    u"SELECT /*PRG #4044*/ (SELECT I.CIFRA FROM NIMBO_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_NACIONAL) CIFRA_NACIONAL,\n"_s
    u"  (SELECT I.CIFRA FROM NIMBO_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA1) CIFRA_ESTRANGEIRA1,\n"_s
    u"  C.CONTA_MOEDA_INTERNACIONAL,\n  "_s +
    doPagamento(1, u"I.CIFRA"_s) + u" CIFRA_INTERNACIONAL1,\n  "_s + doPagamento(2, u"I.CIFRA"_s) +
    u" CIFRA_INTERNACIONAL2\n  FROM NIMBO.CONFIG_NIMBO C"_s;

} // namespace

// Builds the history page with its totals, the page of cancelled settlements and the print
// shortcut. Two queries work as a pair: Q_ConfigNimbo finds the currencies of the first two
// foreign payments, and Q_Resumo takes them as parameters, so they have to be opened in that
// order, as FormShow does.
void TF_Titulo_Pagar_Detalhe::buildPagamentos()
{
    auto consulta = [this](db::TQuery*& q, const QString& nome, const QString& sql) {
        q = new db::TQuery(this);
        q->setObjectName(nome);
        q->SetSQLText(sql);
    };
    // Delivers currency codes where kCifras delivers symbols. Both are built on doPagamento, so
    // the figures of Q_Resumo and the captions above them speak of the same payments.
    consulta(Q_ConfigNimbo, u"Q_ConfigNimbo"_s,
             u"SELECT /*PRG #4044*/ C.CONTA_MOEDA_INTERNACIONAL,\n  "_s +
                 doPagamento(1, u"P.MOEDA_PAGAMENTO"_s) + u" MOEDA_INTERNACIONAL1,\n  "_s +
                 doPagamento(2, u"P.MOEDA_PAGAMENTO"_s) +
                 u" MOEDA_INTERNACIONAL2\n  FROM NIMBO.CONFIG_NIMBO C"_s);
    // the net of the payments and invoice payments (and a row of nothing, for a payable without any);
    // one without a currency of its own was made in the payable's
    consulta(Q_Resumo, u"Q_Resumo"_s, QStringLiteral(R"(SELECT /*PRG #4044*/ S.N VALOR_LIQUIDADO_N,
       CASE WHEN S.CONTA = 0 AND S.E1 <> 0 THEN S.E1 ELSE S.I1 END VALOR_LIQUIDADO1_E,
       CASE WHEN S.CONTA = 0 AND S.E2 <> 0 THEN S.E2 ELSE S.I2 END VALOR_LIQUIDADO2_E
  FROM (SELECT MAX(C.CONTA_MOEDA_INTERNACIONAL) CONTA,
               NVL(SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE) = C.MOEDA_NACIONAL THEN P.VALOR END), 0) N,
               NVL(SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE) = C.MOEDA_ESTRANGEIRA1 THEN P.VALOR END), 0) E1,
               NVL(SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE) = C.MOEDA_ESTRANGEIRA2 THEN P.VALOR END), 0) E2,
               NVL(SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE) = :MOEDA_INTERNACIONAL1 THEN P.VALOR END), 0) I1,
               NVL(SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE) = :MOEDA_INTERNACIONAL2 THEN P.VALOR END), 0) I2
          FROM NIMBO.CONFIG_NIMBO C, NIMBO_FIN.TITULO_PAGAR T,
               (SELECT SEQUENCIAL_TITULO_PAGAR, MOEDA_PAGAMENTO,
                       VALOR + NVL(ACRESCIMO1, 0) + NVL(ACRESCIMO2, 0) - NVL(DESCONTO1, 0) - NVL(DESCONTO2, 0) VALOR
                  FROM NIMBO_FIN.PAGAMENTO_TITULO
                 WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL
                UNION ALL
                SELECT SEQUENCIAL_TITULO_PAGAR, NULL, VALOR + NVL(ACRESCIMOS, 0) - NVL(DESCONTOS, 0)
                  FROM NIMBO_FIN.PAGAMENTO_FATURA
                 WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL
                UNION ALL
                SELECT :SEQUENCIAL, NULL, 0 FROM DUAL) P
         WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL
           AND P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) S)"));
    // These are null for a title without foreign payments, so the type is set beforehand. A
    // comparison with null matches nothing, which leaves the sums I1 and I2 at 0. The sums by
    // configured currency, E1 and E2, replace them where CONTA is 0 and they are not 0 themselves.
    for (const char* m : {"MOEDA_INTERNACIONAL1", "MOEDA_INTERNACIONAL2"})
        Q_Resumo->ParamByName(QString::fromLatin1(m)).SetDataType(db::ftFloat);
    Q_Resumo->AfterOpen = [](db::TDataSet& d) {
        for (const char* c : {"VALOR_LIQUIDADO_N", "VALOR_LIQUIDADO1_E", "VALOR_LIQUIDADO2_E"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u",0.00"_s);
    };
    DS_Resumo = new db::TDataSource(this);
    DS_Resumo->setObjectName(u"DS_Resumo"_s);
    DS_Resumo->SetDataSet(Q_Resumo);

    db::TDataSource* ds = &lista_.FonteTitulo();
    auto valor = [](TDBText*& t, const QString& nome, db::TDataSource* fonte, const QString& campo) {
        return ui::Make(t, nome).Data(fonte, campo).MinWidth(100).Set([](TDBText& x) {
            x.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        });
    };
    auto rotulo = [](TLabel*& l, const QString& nome, const QString& caption) {
        return ui::Make(l, nome, caption).MinWidth(120);
    };
    TDBText *original = nullptr, *atualizado = nullptr, *cambio = nullptr, *cotacao = nullptr,
            *cotacaoAberto = nullptr, *total = nullptr, *atualizadoDolar = nullptr, *liquidoDolar = nullptr;
    TLabel *lOriginal = nullptr, *lAtualizado = nullptr;
    TLabel* estorno = nullptr;
    // The totals under the grid stand in panels. Label and value of each "Liquidado" row are
    // members because LegendasDasMoedas hides and captions them per title; the panels for the rate
    // and the foreign currency appear for titles in another currency.
    ui::Lay(
        TabSheet8,
        ui::Column({
            ui::Row({UI_MAKE(b_imprimir, u"Im&prime"_s)
                         .Hint(u"Imprime o histórico de pagamento"_s)
                         .OnClick(&TF_Titulo_Pagar_Detalhe::b_imprimirClick),
                     ui::Stretch()}),
            UI_MAKE(DBGrid1).Stretch(1),
            ui::Row({
                UI_MAKE(pLegenda).Holds(ui::Column({4, 4, 4, 4}, 2,
                                                   {ui::Text(u"Legenda"_s), ui::Text(u"Liquidação"_s),
                                                    ui::Make(estorno, u"Label_Estorno"_s, u"Estorno"_s)})),
                UI_MAKE(pMoedaNacional)
                    .Holds(ui::Column(
                        {4, 4, 4, 4},
                        2,
                        {
                            UI_MAKE(lbMoedaNacional, u"Moeda Nacional"_s),
                            ui::Row({rotulo(lOriginal, u"Label_Original"_s, u"Original"_s),
                                     valor(original, u"DBText_Original"_s, ds, u"VALOR_TITULO"_s)}),
                            ui::Row({rotulo(lAtualizado, u"Label_Atualizado"_s, u"Atualizado"_s),
                                     valor(atualizado, u"DBText_AtualizadoN"_s, ds, u"VALOR_ATUALIZADO"_s)}),
                            ui::Row({rotulo(LbNacional, u"LbNacional"_s, u"Liquidado"_s),
                                     valor(DBText_LiquidadoN, u"DBText_LiquidadoN"_s, DS_Resumo,
                                           u"VALOR_LIQUIDADO_N"_s)}),
                            ui::Row({rotulo(LbEstrangeira1, u"LbEstrangeira1"_s, u"Liquidado"_s),
                                     valor(DBText_Liquidado1E, u"DBText_Liquidado1E"_s, DS_Resumo,
                                           u"VALOR_LIQUIDADO1_E"_s)}),
                            ui::Row({rotulo(LbEstrangeira2, u"LbEstrangeira2"_s, u"Liquidado"_s),
                                     valor(DBText_Liquidado2E, u"DBText_Liquidado2E"_s, DS_Resumo,
                                           u"VALOR_LIQUIDADO2_E"_s)}),
                            ui::Row({rotulo(LbEmAberto, u"LbEmAberto"_s, u"Em Aberto"_s),
                                     valor(DBText11, u"DBText11"_s, DSQ_Baixa, u"VALOR_ABERTO"_s)}),
                        })),
                UI_MAKE(pCotacao).Holds(
                    ui::Column({4, 4, 4, 4}, 2,
                               {
                                   ui::Text(u"Cotação"_s),
                                   valor(cambio, u"DBText_Cambio"_s, ds, u"VALOR_CAMBIO"_s),
                                   valor(cotacao, u"DBText_CotacaoHoje"_s, ds, u"COTACAO_HOJE"_s),
                                   ui::Stretch(),
                                   valor(cotacaoAberto, u"DBText_CotacaoAberto"_s, ds, u"COTACAO_HOJE"_s),
                               })),
                UI_MAKE(pMoedaEstrangeira)
                    .Holds(ui::Column({4, 4, 4, 4}, 2,
                                      {
                                          UI_MAKE(lbMoedaEstrangeira),
                                          valor(total, u"DBText_ValorTotal"_s, ds, u"VALOR_TOTAL"_s),
                                          valor(atualizadoDolar, u"DBText_AtualizadoDolar"_s, ds,
                                                u"VALOR_ATUALIZADO_DOLAR"_s),
                                          valor(liquidoDolar, u"DBText_LiquidoDolar"_s, ds,
                                                u"VALOR_LIQUIDO_DOLAR"_s),
                                          ui::Stretch(),
                                      })),
                ui::Stretch(),
            }),
        }));
    // The legend uses the same red as the cell painter below gives to reversal rows; the two
    // colours have to change together.
    estorno->SetFontColor(Qt::red);
    DBGrid1->SetDataSource(DSQ_Baixa);
    DBGrid1->SetReadOnly(true);
    struct Coluna
    {
        const char* campo;
        const char* titulo;
        int largura;
    };
    // The first entry names its type so that the plain braces after it are taken as Coluna as
    // well. Titles are decoded as UTF-8 because of their accents, while field names are plain
    // ASCII and must match the aliases in kBaixa.
    for (const Coluna& c : {Coluna{"CONCILIADO", "Conc.", 40},
                            {"DATA", "Data", 85},
                            {"CODIGO_TIPO_BAIXA", "Tipo", 40},
                            {"CIFRA", "Moeda", 50},
                            {"VALOR_BRUTO", "Bruto", 100},
                            {"ACRESCIMOS", "Acréscimos", 90},
                            {"DESCONTOS", "Descontos", 90},
                            {"VALOR_LIQUIDO", "Líquido", 100},
                            {"VALOR_COTACAO", "Cotação", 80},
                            {"CODIGO_BANCO", "Banco", 50},
                            {"CODIGO_AGENCIA", "Agência", 60},
                            {"NUMERO_CONTA", "Conta", 90},
                            {"SITUACAO", "Situação", 140},
                            {"DOCUMENTO", "Documento", 160},
                            {"OBSERVACAO", "Observações", 200},
                            {"USUARIO", "Usuário", 90},
                            {"DATA_CRIACAO", "Data Criação", 140}})
        DBGrid1->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
    // a reversal in red
    DBGrid1->OnDrawColumnCell = [](TDBGrid& g, int linha, TColumn&, int estado, TCellStyle& estilo) {
        // The selected row is painted white while the grid has the focus, so a selected reversal
        // loses its red until the focus leaves. Otherwise the colour follows ESTORNO of the row
        // being painted, not of the current record.
        if ((estado & gdSelected) && g.hasFocus())
            estilo.FontColor = Qt::white;
        else
            estilo.FontColor =
                g.RowValue(linha, u"ESTORNO"_s).toInt() == 1 ? QColor(Qt::red) : QColor(Qt::black);
    };
    // Closed until FormShow has opened the history and found rows in it.
    b_imprimir->SetEnabled(false);

    // The cancelled settlements of the title, newest first. The key alone is not enough for a
    // match: TIPO must be 'P' as well.
    Q_HistoricoCancelamento = new db::TQuery(this);
    Q_HistoricoCancelamento->setObjectName(u"Q_HistoricoCancelamento"_s);
    Q_HistoricoCancelamento->SetSQLText(QStringLiteral(
        R"(SELECT /*PRG #4044*/ H.DATA_CRIACAO, H.DATA, H.USUARIO, H.VALOR FROM NIMBO_FIN.HISTORICO_CANCELAMENTO_LIQUIDA H
 WHERE H.TIPO = 'P' AND H.ID_DOCUMENTO = :SEQUENCIAL_TITULO
 ORDER BY H.DATA_CRIACAO DESC)"));
    Q_HistoricoCancelamento->AfterOpen = [](db::TDataSet& d) {
        d.FieldByName(u"VALOR"_s).SetDisplayFormat(u"##,###,##0.00"_s);
        d.FieldByName(u"DATA"_s).SetDisplayFormat(u"dd/mm/yyyy"_s);
        d.FieldByName(u"DATA_CRIACAO"_s).SetDisplayFormat(u"dd/mm/yyyy hh:nn:ss"_s);
    };
    auto* cancelamentos = new db::TDataSource(this);
    cancelamentos->setObjectName(u"DS_HistoricoCancelamento"_s);
    cancelamentos->SetDataSet(Q_HistoricoCancelamento);
    ui::Lay(tabHistoricoCancelamento, ui::Column({UI_MAKE(DBGrid_HistoricoCancelamento).Stretch(1)}));
    DBGrid_HistoricoCancelamento->SetDataSource(cancelamentos);
    DBGrid_HistoricoCancelamento->SetReadOnly(true);
    DBGrid_HistoricoCancelamento->AddColumn(u"DATA_CRIACAO"_s, u"Cancelamento"_s, 140);
    DBGrid_HistoricoCancelamento->AddColumn(u"USUARIO"_s, u"Usuário"_s, 100);
    DBGrid_HistoricoCancelamento->AddColumn(u"DATA"_s, u"Baixa"_s, 90);
    DBGrid_HistoricoCancelamento->AddColumn(u"VALOR"_s, u"Valor"_s, 110);
    // Ctrl+P works while the focus is inside the history page. It tests the button first, so on a
    // title without settlements the key does nothing instead of raising the message of
    // b_imprimirClick.
    auto* imprime = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), TabSheet8);
    imprime->setContext(Qt::WidgetWithChildrenShortcut);
    connect(imprime, &QShortcut::activated, this, [this] {
        Guard(b_imprimir, [this] {
            if (b_imprimir->Enabled()) b_imprimir->Click();
        });
    });
    for (TPanel* p : {pLegenda, pMoedaNacional, pCotacao, pMoedaEstrangeira})
        p->setFrameShape(QFrame::StyledPanel);
    // Both stay hidden until LegendasDasMoedas or DBEdit4Exit finds a currency other than the
    // national one.
    pCotacao->SetVisible(false);
    pMoedaEstrangeira->SetVisible(false);
}

// Prints the history to the preview window. The report reads the same sources as the screen, and
// the summary's rows are arranged to match what the totals panel shows, so the history has to be
// open and the captions set, which FormShow has done by then.
void TF_Titulo_Pagar_Detalhe::b_imprimirClick(QObject*)
{
    // Tested again here because the button is not the sole guard: the query can be closed or
    // reopened after the button was enabled. Abort ends the click without a second message.
    if (!Q_Baixa->Active() || Q_Baixa->IsEmpty()) {
        MessageDlg(u"Não há Dados para Imprimir! "_s, mtInformation, {mbOK});
        Abort();
    }
    // The report is built at the first print and kept for later ones. It holds references to this
    // window's sources, so each print shows whatever they contain at that moment.
    if (!relatorio_)
        relatorio_ =
            std::make_unique<TRelatorioHistoricoPagamento>(*DSQ_Baixa, lista_.FonteTitulo(), *DS_Resumo);
    TRelatorioHistoricoPagamento& r = *relatorio_;
    // The report object survives from one print to the next, so this mark is put back before each
    // of them.
    r.logoCarregado = false;
    // the summary's rows as the screen shows them
    auto linha = [](rpt::TppLabel* l, rpt::TppDBText* v, bool visivel, double topo) {
        l->Visible = v->Visible = visivel;
        l->Top = v->Top = topo;
    };
    // Restores the full layout of three rows, one about 4.233 below the other, because the
    // previous print may have moved or hidden some of them. The cases below then change just what
    // differs.
    linha(r.ppLabelLiquidadoN, r.ppDBLiquidadoN, true, 17.727);
    linha(r.ppLabelLiquidado1E, r.ppDBLiquidado1E, true, 21.960);
    linha(r.ppLabelEmAberto, r.ppDBEmAberto, true, 26.194);
    r.ppLabelLiquidadoN->Caption = r.ppLabelLiquidado1E->Caption = u"Liquidado"_s;
    // isVisibleTo asks whether the control would show if its panel did, so the answer does not
    // depend on the tab in front. Without the foreign row, "Em Aberto" moves up from 26.194 to
    // 21.960 to close the gap, and the national row takes the screen's caption with its symbol.
    if (!LbEstrangeira1->isVisibleTo(pMoedaNacional) && !DBText_Liquidado1E->isVisibleTo(pMoedaNacional)) {
        linha(r.ppLabelLiquidado1E, r.ppDBLiquidado1E, false, 21.960);
        linha(r.ppLabelEmAberto, r.ppDBEmAberto, true, 21.960);
        r.ppLabelLiquidadoN->Caption = LbNacional->Caption();
    } else if (!LbNacional->isVisibleTo(pMoedaNacional)) {
        linha(r.ppLabelLiquidadoN, r.ppDBLiquidadoN, false, 17.727);
        linha(r.ppLabelLiquidado1E, r.ppDBLiquidado1E, true, 17.727);
        linha(r.ppLabelEmAberto, r.ppDBEmAberto, true, 21.960);
        r.ppLabelLiquidado1E->Caption = LbEstrangeira1->Caption();
    }
    r.RB_Relatorio.DeviceType = u"Screen"_s;
    auto* preview = new TF_Preview(this);
    // A local guard that frees the preview when the scope ends, also when Execute leaves by an
    // exception.
    struct Libera
    {
        TF_Preview* p;
        ~Libera() { p->Free(); }
    } libera{preview};
    preview->Execute(r.RB_Relatorio);
}

// Writes the currency symbols into the captions of the history's totals and decides which rows and
// panels are visible. It appends to the captions it finds, so it counts on FormClose having put
// the plain texts back; two runs in a row would add the symbols twice.
void TF_Titulo_Pagar_Detalhe::LegendasDasMoedas()
{
    std::unique_ptr<db::TQuery> q = NovaConsulta({kCifras});
    q->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
    q->Open();
    auto texto = [&q](const char* c) { return q->FieldByName(QString::fromLatin1(c)).AsString(); };
    const QString nacional = texto("CIFRA_NACIONAL");
    const QString estrangeira1 = texto("CIFRA_ESTRANGEIRA1");
    const int conta = q->FieldByName(u"CONTA_MOEDA_INTERNACIONAL"_s).AsInteger();
    const QString internacional1 = texto("CIFRA_INTERNACIONAL1");
    const QString internacional2 = texto("CIFRA_INTERNACIONAL2");
    auto entre = [](const QString& cifra) { return u" ("_s + cifra + u") "_s; };

    lbMoedaNacional->SetCaption(lbMoedaNacional->Caption() + entre(nacional));
    lbMoedaEstrangeira->SetCaption(Campo(u"CIFRA"_s).AsString());
    const QVariant moedaNacional = BuscaConfiguracao(u"MOEDA_NACIONAL"_s);
    // Any currency other than the configured national one makes the title foreign, and that shows
    // the rate and foreign panels.
    const bool estrangeira = Campo(u"CODIGO_INDICE"_s).AsFloat() != moedaNacional.toDouble();
    pCotacao->SetVisible(estrangeira);
    pMoedaEstrangeira->SetVisible(estrangeira);
    // BuscaCifraMoeda reads the symbol of the currency code now in the record, which replaces the
    // caption set a few lines above from the CIFRA field.
    if (estrangeira) lbMoedaEstrangeira->SetCaption(BuscaCifraMoeda(Campo(u"CODIGO_INDICE"_s).Value()));
    auto linha = [](TLabel* l, TDBText* v, bool visivel) {
        l->SetVisible(visivel);
        v->SetVisible(visivel);
    };
    // True when the title has no payment in a foreign currency whose symbol is known. The three
    // cases below depend on this, on the configured foreign currency and on
    // CONTA_MOEDA_INTERNACIONAL.
    const bool semInternacional = internacional1.isEmpty() && internacional2.isEmpty();
    // No foreign currency is configured and none was used, so the national "Liquidado" row stands
    // alone.
    if (estrangeira1.isEmpty() && conta == 0 && semInternacional) {
        linha(LbEstrangeira1, DBText_Liquidado1E, false);
        linha(LbEstrangeira2, DBText_Liquidado2E, false);
    } else if (conta != 1 && semInternacional) {
        // Without foreign payments the first row stands for the configured foreign currency, even
        // while its amount is zero; the second row has nothing to show.
        LbEstrangeira1->SetCaption(LbEstrangeira1->Caption() + entre(estrangeira1));
        linha(LbEstrangeira1, DBText_Liquidado1E, true);
        linha(LbEstrangeira2, DBText_Liquidado2E, false);
    } else {
        lbMoedaEstrangeira->SetCaption(lbMoedaEstrangeira->Caption() + entre(internacional1));
        if (!internacional1.isEmpty())
            LbEstrangeira1->SetCaption(LbEstrangeira1->Caption() + entre(internacional1));
        // In this case the rows follow the currencies actually paid in. A title with one foreign
        // payment whose symbol is US$ shows "Liquidado (US$)" in the first row, and the second,
        // having no symbol, disappears.
        linha(LbEstrangeira1, DBText_Liquidado1E, !internacional1.isEmpty());
        if (!internacional2.isEmpty())
            LbEstrangeira2->SetCaption(LbEstrangeira2->Caption() + entre(internacional2));
        linha(LbEstrangeira2, DBText_Liquidado2E, !internacional2.isEmpty());
    }
}

// Builds two pages: the conversion with its origin and destination titles, and the advances used
// to pay this title. Both are filled by ReabreConversaoEAdiantamentos, which also hides a page
// that has nothing to show.
void TF_Titulo_Pagar_Detalhe::buildConversaoEAdiantamentos()
{
    auto consulta = [this](db::TQuery*& q, const QString& nome, const QString& sql) {
        q = new db::TQuery(this);
        q->setObjectName(nome);
        q->SetSQLText(sql);
    };
    // A template for both lists: %1 is the expression of the value, %2 the item column that picks
    // the titles together with the grouping or ordering that ends the statement. Titles must be of
    // the same company as the conversion to appear.
    const QString lista = QStringLiteral(
        R"(SELECT /*PRG #4044*/ A.SEQUENCIAL_TITULO_PAGAR "Chave", A.CODIGO_FORNECEDOR "Fornecedor",
       A.DATA_EMISSAO "Emissão", A.DATA_VENCIMENTO "Vencimento", %1 "Valor", A.CODIGO_EMPRESA_LOCAL "Local",
       A.CODIGO_EMPRESA "Empresa", A.NUMERO_TITULO "Número Título", C.SEQUENCIAL_CONVERSAO "Conversão",
       C.DATA "Data", E.CODIGO_ESPECIE "Esp"
  FROM NIMBO_FIN.TITULO_PAGAR A, NIMBO_FIN.ITEM_CONVERSAO_PAGAR B, NIMBO_FIN.CONVERSAO_TITULO_PAGAR C,
       NIMBO_FIN.ESPECIE_TITULO E
 WHERE B.SEQUENCIAL_CONVERSAO = C.SEQUENCIAL_CONVERSAO
   AND A.CODIGO_EMPRESA = C.CODIGO_EMPRESA
   AND A.SEQUENCIAL_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO
   AND C.SEQUENCIAL_CONVERSAO = :SEQUENCIAL_CONVERSAO
   AND A.SEQUENCIAL_TITULO_PAGAR = %2)");
    // For an origin the value is the one recorded in the conversion's item. The destination list
    // shows the title's own value instead.
    consulta(Q_ConversaoOrigem, u"Q_ConversaoOrigem"_s,
             lista.arg(u"B.VALOR"_s, u"B.SEQUENCIAL_TITULO_ORIGEM\n ORDER BY A.SEQUENCIAL_TITULO_PAGAR"_s));
    // each destination once, whatever the number of its origins
    consulta(
        Q_ConversaoDestino, u"Q_ConversaoDestino"_s,
        lista.arg(u"A.VALOR"_s,
                  u"B.SEQUENCIAL_TITULO_DESTINO\n GROUP BY A.SEQUENCIAL_TITULO_PAGAR, A.CODIGO_FORNECEDOR, "
                  u"A.DATA_EMISSAO, A.DATA_VENCIMENTO, A.VALOR, A.CODIGO_EMPRESA_LOCAL, A.CODIGO_EMPRESA, "
                  u"A.NUMERO_TITULO, C.SEQUENCIAL_CONVERSAO, C.DATA, E.CODIGO_ESPECIE\n"
                  u" ORDER BY A.SEQUENCIAL_TITULO_PAGAR"_s));
    // A title outside any conversion binds null here. The type is set beforehand for that case,
    // and the comparison with null then returns no rows, which leaves both lists empty.
    for (db::TQuery* q : {Q_ConversaoOrigem, Q_ConversaoDestino}) {
        q->ParamByName(u"SEQUENCIAL_CONVERSAO"_s).SetDataType(db::ftFloat);
        q->AfterOpen = [](db::TDataSet& d) { d.FieldByName(u"Valor"_s).SetDisplayFormat(u",0.00;-,0.00"_s); };
    }
    // Answers a single question for PrazoMinimoAtendido: a row means that this title came out of a
    // conversion.
    consulta(Q_Conversao, u"Q_Conversao"_s,
             u"SELECT /*PRG #4044*/ I.SEQUENCIAL_CONVERSAO, I.SEQUENCIAL_TITULO_ORIGEM FROM "
             u"NIMBO_FIN.ITEM_CONVERSAO_PAGAR I\n"
             u" WHERE I.SEQUENCIAL_TITULO_DESTINO = :SEQUENCIAL_TITULO_PAGAR"_s);
    // Lists the advance titles used in paying this one with the part taken from each. TOTAL_PAGO
    // is a subquery repeated on every row, so the total below the grid can be read from whichever
    // row is current.
    consulta(
        Q_TitulosAdiantamento, u"Q_TitulosAdiantamento"_s,
        QStringLiteral(
            R"(SELECT /*PRG #4044*/ TP.SEQUENCIAL_TITULO_PAGAR, TP.NUMERO_TITULO, TP.VALOR, TP.DATA_BAIXA,
       TP.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, PTA.VALOR_PAGO,
       (SELECT SUM(P2.VALOR_PAGO) FROM NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P2
         WHERE P2.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR) TOTAL_PAGO
  FROM NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO PTA, NIMBO_FIN.TITULO_PAGAR TP, NIMBO_MAT.FORNECEDOR F
 WHERE PTA.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
   AND TP.SEQUENCIAL_TITULO_PAGAR = PTA.SEQUENCIAL_TITULO_ADIANTAMENTO
   AND F.CODIGO_FORNECEDOR = TP.CODIGO_FORNECEDOR
 ORDER BY TP.SEQUENCIAL_TITULO_PAGAR)"));
    Q_TitulosAdiantamento->AfterOpen = [](db::TDataSet& d) {
        for (const char* c : {"VALOR", "VALOR_PAGO", "TOTAL_PAGO"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u",0.00;-,0.00"_s);
    };
    auto fonte = [this](db::TQuery* q) {
        auto* d = new db::TDataSource(this);
        d->setObjectName(u"DS_"_s + q->objectName());
        d->SetDataSet(q);
        return d;
    };

    TGroupBox *origem = nullptr, *destino = nullptr;
    ui::Lay(tbs_Conversao, ui::Column({
                               ui::Make(origem, u"gbOrigem"_s, u"Origem"_s)
                                   .Stretch(1)
                                   .Holds(ui::Column({UI_MAKE(dbg_Origem).Stretch(1)})),
                               ui::Make(destino, u"gbDestino"_s, u"Destino"_s)
                                   .Stretch(1)
                                   .Holds(ui::Column({UI_MAKE(dbg_Destino).Stretch(1)})),
                           }));
    // Sets up both conversion grids alike. Row selection is added to the options the grid already
    // has, not put in their place.
    auto grade = [this](TDBGrid* g, db::TDataSource* d) {
        g->SetDataSource(d);
        g->SetReadOnly(true);
        g->SetOptions(g->Options | dgRowSelect);
        // Each text is at once the field's name and the column's title, so it must equal an alias
        // in the template above, accents included. "Fornecedor", "Conversão" and "Data" are
        // selected there but get no column.
        for (auto [campo, largura] : {std::pair{"Local", 50},
                                      {"Empresa", 60},
                                      {"Chave", 70},
                                      {"Esp", 50},
                                      {"Número Título", 120},
                                      {"Emissão", 85},
                                      {"Vencimento", 85},
                                      {"Valor", 100}})
            g->AddColumn(QString::fromUtf8(campo), QString::fromUtf8(campo), largura);
        // the payable on screen stands out in whichever list holds it
        g->OnDrawColumnCell = [this](TDBGrid& s, int linha, TColumn&, int estado, TCellStyle& estilo) {
            // In a focused grid the selected row stays white; otherwise the row whose key is the
            // open title's is drawn in bold navy. The key is read from the record at painting
            // time, so the mark follows the title without setting the grid up again.
            if ((estado & gdSelected) && s.hasFocus()) {
                estilo.FontColor = Qt::white;
            } else if (s.RowValue(linha, u"Chave"_s).toDouble() ==
                       Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat()) {
                estilo.FontColor = QColor(0, 0, 128);
                estilo.Bold = true;
            }
        };
    };
    grade(dbg_Origem, fonte(Q_ConversaoOrigem));
    grade(dbg_Destino, fonte(Q_ConversaoDestino));

    TDBText* totalPago = nullptr;
    ui::Lay(tabTitulosAdiantamento, ui::Column({
                                        UI_MAKE(DBGrid_TitulosAdiantamento).Stretch(1),
                                        ui::Row({ui::Stretch(), ui::Text(u"Total Pago"_s),
                                                 ui::Make(totalPago, u"DBText_TotalPago"_s)
                                                     .Data(fonte(Q_TitulosAdiantamento), u"TOTAL_PAGO"_s)
                                                     .MinWidth(110)}),
                                    }));
    totalPago->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The grid borrows the source that was created inline for the total, so both sit on one
    // dataset and one current row.
    DBGrid_TitulosAdiantamento->SetDataSource(totalPago->DataSource());
    DBGrid_TitulosAdiantamento->SetReadOnly(true);
    DBGrid_TitulosAdiantamento->AddColumn(u"SEQUENCIAL_TITULO_PAGAR"_s, u"Chave"_s, 70);
    DBGrid_TitulosAdiantamento->AddColumn(u"NUMERO_TITULO"_s, u"Número Título"_s, 120);
    DBGrid_TitulosAdiantamento->AddColumn(u"VALOR"_s, u"Valor Título"_s, 100);
    DBGrid_TitulosAdiantamento->AddColumn(u"DATA_BAIXA"_s, u"Data Baixa"_s, 85);
    DBGrid_TitulosAdiantamento->AddColumn(u"RAZAO_SOCIAL"_s, u"Fornecedor"_s, 250);
    DBGrid_TitulosAdiantamento->AddColumn(u"VALOR_PAGO"_s, u"Valor Pago"_s, 100);
}

// Refreshes the two pages for the title on screen. It finds the conversion in which the title is
// an origin or a destination, loads both lists by the conversion's key, and shows each page only
// when it has rows.
void TF_Titulo_Pagar_Detalhe::ReabreConversaoEAdiantamentos()
{
    const double chave = Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
    std::unique_ptr<db::TQuery> item =
        NovaConsulta({u"SELECT /*PRG #4044*/ SEQUENCIAL_CONVERSAO FROM NIMBO_FIN.ITEM_CONVERSAO_PAGAR"_s,
                      u" WHERE SEQUENCIAL_TITULO_ORIGEM = :CHAVE OR SEQUENCIAL_TITULO_DESTINO = :CHAVE"_s});
    item->ParamByName(u"CHAVE"_s).SetAsFloat(chave);
    item->Open();
    // Without an item the conversion stays null instead of 0, so that the lists come back empty.
    const QVariant conversao =
        item->IsEmpty() ? QVariant() : item->FieldByName(u"SEQUENCIAL_CONVERSAO"_s).Value();
    // Both lists are loaded by the conversion and not by the title, which is why the origins show
    // all their companions and not just the open title.
    for (db::TQuery* q : {Q_ConversaoOrigem, Q_ConversaoDestino}) {
        ReabreConsulta(*q, {{u"SEQUENCIAL_CONVERSAO"_s, conversao}});
    }
    tbs_Conversao->SetTabVisible(!Q_ConversaoDestino->IsEmpty());
    ReabreConsulta(*Q_TitulosAdiantamento, {{u"SEQUENCIAL_TITULO_PAGAR"_s, chave}});
    tabTitulosAdiantamento->SetTabVisible(!Q_TitulosAdiantamento->IsEmpty());
    // the window widens to show its whole tab row, these pages' titles included
    if (layout()) layout()->activate();
    // Measures how far the tab row exceeds the page control. The layout was activated first so
    // that the widths are current. With a tab row of 950 and a control 880 wide, 950 + 8 - 880
    // makes the window 78 wider. The window is widened when needed but not narrowed again.
    const int falta = PageControl1->tabBar()->sizeHint().width() + 8 - PageControl1->width();
    if (falta > 0) resize(width() + falta, height());
}

// Makes F3 in an edit press the search button beside it. The handler keeps a reference to the
// pointer variable, so the caller must pass a member of the form; a local pointer would be gone by
// the time a key arrives. The widget has to be a TControl, since the cast's result is used
// untested.
void TF_Titulo_Pagar_Detalhe::F3(QWidget* edit, TSpeedButton*& botao)
{
    auto* c = dynamic_cast<TControl*>(edit);
    c->OnKeyDown = [&botao](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && botao->Enabled()) {
            // Setting the key to 0 marks it as handled, so the control does not process F3 a
            // second time after the search closes.
            key = 0;
            botao->Click();
        }
    };
}

// The title's dataset is the list's own, not a copy. Everything this window edits, saves or
// cancels happens to the record the list shows.
db::TQuery& TF_Titulo_Pagar_Detalhe::Titulo() const
{
    return lista_.ConsultaTitulo();
}

db::TField& TF_Titulo_Pagar_Detalhe::Campo(const QString& nome) const
{
    return Titulo().FieldByName(nome);
}

// Inserting counts as editing. The exit handlers ask this before they write, because a dataset
// that is just browsing refuses field assignments.
bool TF_Titulo_Pagar_Detalhe::Editando() const
{
    const db::TDataSetState s = Titulo().State();
    return s == db::dsEdit || s == db::dsInsert;
}

// Opens the record for changes when it is not open already. A new record stays in its insert
// state, which other code here tells apart from a change.
void TF_Titulo_Pagar_Detalhe::PoeEmEdicao()
{
    if (!Editando()) Titulo().Edit();
}

// Creates the child dialogs and fits the origin choices to the configuration. The cost and
// instalment dialogs are owned by the application and the others by this window; FormDestroy has
// to free the first two itself.
void TF_Titulo_Pagar_Detalhe::FormCreate(QObject* Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    nao_gravou = false;
    F_Titulo_Pagar_Detalhe_Custo = Create<TF_Titulo_Pagar_Detalhe_Custo>(Application);
    custo_ = F_Titulo_Pagar_Detalhe_Custo;
    F_Titulo_Pagar_Detalhe_Modalidade = Create<TF_Titulo_Pagar_Detalhe_Modalidade>(this);
    ocorrencia_ = Create<TF_Titulo_Pagar_Detalhe_Ocorrencia>(this, *DS_HistoricoOcorrencia, Titulo());
    anexo_ = Create<TF_Titulo_Pagar_Detalhe_Anexos>(this, *DS_TituloPagarAnexos);
    parcelas_ = Create<TF_GerarParcelasContasPagar>(Application, *this, lista_);
    // the academic origin exists only where the ERP keeps school enrolments
    QStringList origens = kOrigens;
    QStringList nomes = kNomesOrigens;
    // Position 5 is "C", the academic origin. Code and name are removed from copies at the same
    // position, so the two stay parallel and the constants remain whole for the next window.
    if (BuscaConfiguracao(u"utiliza_academico"_s).toInt() != 1) {
        origens.removeAt(5);
        nomes.removeAt(5);
    }
    RG_Origem->Values = origens;
    RG_Origem->SetItems(nomes);
    // The advance origin can be chosen only when this window was opened as the supplier advance's
    // detail. EstadosDosControles repeats the rule on each showing.
    HabilitaOrigem(u"A"_s, AdiantamentoFornecedorDetalhe);
}

// Frees the dialogs along with the window. Those owned by the application would otherwise live
// until the program ends, and the global pointers are cleared so that nobody reaches a dialog that
// is gone.
void TF_Titulo_Pagar_Detalhe::FormDestroy(QObject*)
{
    if (custo_) custo_->Free();
    F_Titulo_Pagar_Detalhe_Custo = nullptr;
    if (F_Titulo_Pagar_Detalhe_Modalidade) FreeAndNil(F_Titulo_Pagar_Detalhe_Modalidade);
    if (ocorrencia_) FreeAndNil(ocorrencia_);
    if (anexo_) FreeAndNil(anexo_);
    if (parcelas_) parcelas_->Free();
}

// Opens or closes a single origin button, found by its code. A code that is not in the list is
// ignored, so callers may name the academic origin even where FormCreate removed it.
void TF_Titulo_Pagar_Detalhe::HabilitaOrigem(const QString& origem, bool habilita)
{
    const qsizetype i = RG_Origem->Values.indexOf(origem);
    if (i < 0) return;
    if (QAbstractButton* b = RG_Origem->Buttons(int(i))) b->setEnabled(habilita);
}

// Leaves "D" as the one origin to choose, closing the others apart from payroll. The forecast's
// own button is closed too, so a caller that wants to keep it must open it again afterwards.
void TF_Titulo_Pagar_Detalhe::RestringeOutrasDespesas()
{
    // payroll keeps its button as it is
    for (const QString& o : RG_Origem->Values)
        if (o != u"L"_s) HabilitaOrigem(o, o == u"D"_s);
}

void TF_Titulo_Pagar_Detalhe::desabilita_origem_avulso()
{
    // a payable typed by hand, or a forecast, may only become one of other expenses; another screen's
    // payable (the trip's, with the list hidden) keeps its choices
    if (!lista_.ListaNaTela()) return;
    const QString origem = Campo(u"ORIGEM"_s).AsString();
    if (origem == u"D"_s || origem == u"P"_s) RestringeOutrasDespesas();
}

// Runs as the last pass of EstadosDosControles, because it reopens dates, value, number and kind
// that the pass for changes from the list has just closed. It applies to a stored forecast in
// change, not to a new one.
void TF_Titulo_Pagar_Detalhe::habilita_origem_previsao()
{
    // a pending or seen forecast is confirmed as another expense: its amounts and dates open up
    const QString situacao = Campo(u"SITUACAO_APROVACAO"_s).AsString();
    if (Titulo().State() != db::dsEdit || RG_Origem->Value() != u"P"_s ||
        (situacao != u"N"_s && situacao != u"V"_s))
        return;
    Habilita({DBDateEdit2, DBDateEdit3, DBEdit7, DBEdit1, DBEdit15}, true, true);
    Habilita(
        {B_Especie, edmObservacao, edmObservacaoPagEletronico, b_adiciona, b_modifica, b_exclui, RG_Origem},
        true);
    // The order matters: the restriction closes "P" as well, and the next call opens it again, so
    // the user can leave the forecast as it is or turn it into another expense.
    RestringeOutrasDespesas();
    HabilitaOrigem(u"P"_s, true);
}

void TF_Titulo_Pagar_Detalhe::ReabreTotal(double chave)
{
    ReabreConsulta(*Q_Total, {{u"CHAVE"_s, chave}});
}

// Saves a cached dataset and stays on the record: Post closes the edit, ApplyUpdates sends the
// change, CommitUpdates empties the cache so that it is not sent twice, and Edit opens the record
// again. Callers may go on writing to its fields afterwards.
void TF_Titulo_Pagar_Detalhe::Gravar(db::TQuery& Query)
{
    try {
        Query.Post();
        Query.ApplyUpdates();
        Query.CommitUpdates();
        Query.Edit();
    } catch (...) {
        // If Post fails the record is still being edited; if ApplyUpdates fails it is no longer.
        // Either way the user gets it back open to correct it, and the error goes on to the
        // caller.
        if (Query.State() != db::dsEdit && Query.State() != db::dsInsert) Query.Edit();
        throw;
    }
}

// Works out from the fields on screen what the title costs today. A title of 1000 whose original
// due date was 10 days ago, with a fine of 20 and 0.50 a day, gives 1000 + 20 + 5 = 1025; a slip
// fee of 3 makes it 1028. Fine, interest and discounts enter only when they are positive.
double TF_Titulo_Pagar_Detalhe::CalculaValorAtualizado()
{
    // A settled title has a settlement date, and nothing is due on it any more.
    if (!Campo(u"DATA_BAIXA"_s).IsNull()) return 0;
    const QDate hoje = db::Now().date();
    auto valor = [this](const char* n) { return Campo(QString::fromLatin1(n)).AsFloat(); };
    const double abatimento = valor("ABATIMENTO");
    double base = valor("VALOR");
    if (abatimento > 0) base -= abatimento;
    const QDate original = dataDe(Campo(u"DATA_VENCIMENTO_ORIGINAL"_s));
    // day zero when the payable has no original due date
    QDate vencimento = original.isValid() ? original : QDate(1899, 12, 30);
    // On a Monday a due date on the weekend just past counts as that Monday, so paying then costs
    // no fine. The shift is not made on other days: on Tuesday a title due on Saturday is late by
    // the full 3 days.
    if (hoje.dayOfWeek() == Qt::Monday) {
        if (vencimento.dayOfWeek() == Qt::Saturday)
            vencimento = vencimento.addDays(2);
        else if (vencimento.dayOfWeek() == Qt::Sunday)
            vencimento = vencimento.addDays(1);
    }
    const bool atrasado = hoje > vencimento;
    const double multa = atrasado && valor("MULTA") > 0 ? valor("MULTA") : 0;
    // Daily arrears are counted from the due date as shifted above. The fixed interest on the next
    // line is added whether the title is late or not.
    const double juros =
        atrasado && valor("MORA_DIARIA") > 0 ? double(vencimento.daysTo(hoje)) * valor("MORA_DIARIA") : 0;
    const double valorJuros = valor("VALOR_JUROS") > 0 ? valor("VALOR_JUROS") : 0;
    const double bruto = base + multa + juros + valorJuros;
    double desconto = 0;
    const QDate limite = dataDe(Campo(u"DATA_DESCONTO"_s));
    // The limit day itself still earns the discount. A percentage is taken on the title's full
    // value, not on the value after the abatement: 5% on a title of 1000 with an abatement of 100
    // is 50, not 45.
    if (limite.isValid() && hoje <= limite && valor("DESCONTO") > 0)
        desconto = Campo(u"DESC_TIPO_DESCONTO"_s).AsString() == u"%"_s
                       ? valor("DESCONTO") / 100 * valor("VALOR")
                       : valor("DESCONTO");
    double descontoDiario = 0;
    // The daily discount rewards paying before the original due date, unshifted by weekends: 4
    // days early at 2 a day takes off 8. Without an original due date there is nothing to count
    // from.
    if (original.isValid() && hoje < original && valor("DESCONTO_DIARIO") > 0)
        descontoDiario = double(hoje.daysTo(original)) * valor("DESCONTO_DIARIO");
    double liquido;
    // With an abatement the two discounts exclude each other and the ordinary one wins: 900 with
    // 50 and 8 gives 850. Without an abatement both come off: 1000 gives 942.
    if (abatimento > 0)
        liquido = desconto > 0 ? bruto - desconto : bruto - descontoDiario;
    else
        liquido = bruto - desconto - descontoDiario;
    // The slip fee is added after the discounts, so it is not reduced by them.
    return liquido + valor("TAXA_BOLETO");
}

// Refreshes both results shown on the document tab. VALOR_ATUALIZADO comes from the database and
// reflects the title as last saved; VALOR_LIQUIDO is computed from the fields as they stand. The
// exit handlers of the amounts end here.
void TF_Titulo_Pagar_Detalhe::Calcula_Valor_Liquido()
{
    ReabreConsulta(*Q_ValorAtualizado,
                   {{u"SEQUENCIAL_TITULO_PAGAR"_s, Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat()}});
    // Outside an edit the query is still refreshed but the record is left alone, so looking at a
    // title does not mark it as changed.
    if (!Editando()) return;
    if (!Q_ValorAtualizado->IsEmpty())
        Campo(u"VALOR_ATUALIZADO"_s)
            .SetAsFloat(Q_ValorAtualizado->FieldByName(u"VALOR_ATUALIZADO"_s).AsFloat());
    // kept as computed: the display format rounds it as shown, the payment lines' check to cents
    Campo(u"VALOR_LIQUIDO"_s).SetAsFloat(CalculaValorAtualizado());
}

// Adds up the gross value of the title's settlements, taking reversals off, but without the
// payments made through a payment line. A payment of 300 and a pair of 200 with its reversal give
// 300 + 200 - 200 = 300. The history stays open with this filter, on its first row.
double TF_Titulo_Pagar_Detalhe::SomaBaixas()
{
    Q_Baixa->Close();
    // Starts from the full text each time, because the filter below uses up its marker. The
    // constant serves when the window has not been shown yet and sql_baixa is still empty.
    Q_Baixa->SetSQLText(sql_baixa.isEmpty() ? kBaixa : sql_baixa);
    // The marker stands in the first part of the union, so the condition applies to the title's
    // own payments. Invoice payments, those awaiting approval and the reversal pairs still count.
    SubstituiNoSQL(*Q_Baixa, u"/*FILTRO*/"_s, u"AND P.ID_TITULO_PAGAR_MODALIDADE IS NULL"_s);
    Q_Baixa->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
    Q_Baixa->ParamByName(u"HOJE"_s).SetAsDateTime(QDateTime(DataHoraServidor().date(), QTime()));
    Q_Baixa->Open();
    double soma = 0;
    for (Q_Baixa->First(); !Q_Baixa->Eof(); Q_Baixa->Next()) {
        // The gross value is summed, so additions and discounts of a settlement do not enter. A
        // reversed payment comes as two rows, ESTORNO 0 and 1, which cancel out.
        const double v = Q_Baixa->FieldByName(u"VALOR_BRUTO"_s).AsFloat();
        soma += Q_Baixa->FieldByName(u"ESTORNO"_s).AsInteger() == 0 ? v : -v;
    }
    Q_Baixa->First();
    return soma;
}

QString TF_Titulo_Pagar_Detalhe::BuscaCifraMoeda(const QVariant& indice)
{
    return BuscaCampo(u"NIMBO_FIN.INDICE"_s, u"CIFRA"_s, u"CODIGO_INDICE"_s, QString(), indice).toString();
}

// Today's rate of a currency. The day comes from the server, so a wrong clock on the workstation
// does not change the rate.
double TF_Titulo_Pagar_Detalhe::ValorIndice(const QVariant& indice)
{
    std::unique_ptr<db::TQuery> q =
        NovaConsulta({u"SELECT /*PRG #4044*/ NIMBO_FIN.VALOR_INDICE(:INDICE, :DATA) VALOR FROM DUAL"_s});
    q->ParamByName(u"INDICE"_s).SetValue(indice);
    q->ParamByName(u"DATA"_s).SetAsDateTime(QDateTime(DataHoraServidor().date(), QTime()));
    q->Open();
    return q->IsEmpty() ? 1 : q->FieldByName(u"VALOR"_s).AsFloat();
}

// Shows the exchange-closing panel for titles in a foreign currency and removes closing data from
// a national one. It runs when the window is shown and whenever the currency edit is left, so
// changing a title back to the national currency also clears what was entered for the old one.
void TF_Titulo_Pagar_Detalhe::VerificaFechamentoCambio()
{
    bool visivel = false;
    try {
        const QVariant nacional = BuscaConfiguracao(u"MOEDA_NACIONAL"_s);
        visivel = !nacional.isNull() && Titulo().Active() && !Titulo().IsEmpty() &&
                  Campo(u"CODIGO_INDICE"_s).AsFloat() != nacional.toDouble();
    } catch (const std::exception&) {
        visivel = false;
    }
    pnlFechamentoCambio->SetVisible(visivel);
    // The record is put into edit only when there is a date or a value to remove. A national title
    // without closing data is not touched and so does not count as changed.
    if (!visivel && Titulo().Active() && !Titulo().IsEmpty() &&
        (!Campo(u"DATA_FECHAMENTO_CAMBIO"_s).IsNull() ||
         Campo(u"VALOR_FECHAMENTO_CAMBIO"_s).AsFloat() != 0)) {
        PoeEmEdicao();
        Campo(u"DATA_FECHAMENTO_CAMBIO"_s).Clear();
        Campo(u"VALOR_FECHAMENTO_CAMBIO"_s).SetAsFloat(0);
    }
}

// Refuses to go on when the title's kind demands a cost split and the lines do not add up to the
// title's value. It sums the lines in the table, so they must have been applied before. A title
// that is read-only here, or has no value, passes. A refusal ends in Abort, which also stops
// whatever called it.
void TF_Titulo_Pagar_Detalhe::Verifica_Rateio()
{
    if (!AtivaOuDesativa || Campo(u"VALOR"_s).AsFloat() == 0) return;
    if (BuscaCampo(u"NIMBO_FIN.ESPECIE_TITULO"_s, u"NVL(OBRIGATORIO_RATEIO_CUSTO_PAGAR, 0)"_s,
                   u"CODIGO_ESPECIE"_s, QString(), Campo(u"CODIGO_ESPECIE"_s).AsString())
            .toInt() != 1)
        return;
    std::unique_ptr<db::TQuery> soma = NovaConsulta({u"SELECT /*PRG #4044*/ NVL(SUM(VALOR), 0) SOMA"_s,
                                                     u"  FROM NIMBO_FIN.CUSTO_TITULO_PAGAR"_s,
                                                     u" WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL"_s});
    soma->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
    soma->Open();
    // compared as the user reads them, to the cent
    const QString formato = u"##,###,###,##0.00"_s;
    // Both amounts become text with two decimals before they are compared. A sum of 999.999999 and
    // a value of 1000 give the same text and pass, where comparing the numbers would refuse them.
    const QString distribuido = db::FormatFloat(formato, soma->FieldByName(u"SOMA"_s).AsFloat());
    const QString valor = db::FormatFloat(formato, Campo(u"VALOR"_s).AsFloat());
    if (distribuido == valor) return;
    // b_parcelaClick reads this key after its dialog and takes 0 as "stay on the same title", so
    // an instalment from before the refusal is not opened by mistake.
    if (parcelas_) parcelas_->v_new_sequencial = 0;
    PoeEmEdicao();
    MessageDlg(u"O total do rateio custo ( "_s + distribuido +
                   u" ) não confere com o \r\nvalor do título ( "_s + valor + u" ) !"_s,
               mtError, {mbOK});
    Abort();
}

// Makes instalments out of the title: saves it, shows the instalment dialog, then reloads the
// list's dataset on the last instalment made. From there on the window shows that record, and its
// split and dates are read anew.
void TF_Titulo_Pagar_Detalhe::b_parcelaClick(QObject*)
{
    if (DBEdit7->Text().trimmed().isEmpty()) {
        MessageDlg(u"Valor deve ser digitado !"_s, mtError, {mbOK});
        if (DBEdit4->CanFocus()) DBEdit4->SetFocus();
        return;
    }
    GeraCustoTituloPagar();
    // An open title under change is saved first, so that the instalments start from what the user
    // sees. The return road saves with Gravar, without the base window's own steps.
    if (AtivaOuDesativa && Campo(u"DATA_BAIXA"_s).IsNull() && Editando()) {
        if (lista_.Devolucao().utiliza_devolucao != 0)
            Gravar(Titulo());
        else
            Grava();
    }
    TF_GerarParcelasContasPagar* g = parcelas_;
    if (!g) return;
    g->Edit1->SetText(u"1"_s);
    g->Label7->SetCaption(db::FormatFloat(u"##,###,##0.00"_s, Campo(u"VALOR"_s).AsFloat()));
    g->cxDateEdit1->SetDate(DBDateEdit2->Date());
    for (QWidget* w : std::initializer_list<QWidget*>{g->Label5, g->Label8, g->Label6, g->DBText1})
        w->setVisible(false);
    g->AdrockRadioGroup1->SetItemIndex(2);
    g->ShowModal();
    // on with the last instalment made, or the same payable when none was
    const double chave =
        g->v_new_sequencial != 0 ? g->v_new_sequencial : Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
    // The dataset is closed before its text and parameters change. The list's main statement is
    // put back because the list may have filtered it; the key then picks the title, with all three
    // state flags at 'S'.
    db::TQuery& t = Titulo();
    t.Close();
    if (const QString principal = lista_.SQLPrincipal(); !principal.isEmpty()) t.SetSQLText(principal);
    t.ParamByName(u"EMPRESA"_s).SetAsFloat(0);
    t.ParamByName(u"USUARIO"_s).SetAsString(UsuarioBanco());
    t.ParamByName(u"CHAVE"_s).SetAsFloat(chave);
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        t.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
    t.Open();
    t.Edit();
    ReabreConsulta(*Q_Custo_Titulo_Pagar, {{u"SEQUENCIAL_TITULO_PAGAR"_s, chave}});
    PageControl1->SetActivePage(TabSheet1);
    if (DBDateEdit2->CanFocus()) DBDateEdit2->SetFocus();
    // Tells FormClose to refresh the list, which does not yet contain the new instalments.
    // EstadosDosControles sets it back to 0 on the next showing.
    gerou_parcela = 1;
}

// Opens or closes a set of controls and, if asked, paints them white or grey to match. Widgets
// that are not TControl are passed over. Without `pinta` the colour stays as it was, so the caller
// or a later step has to set it.
void TF_Titulo_Pagar_Detalhe::Habilita(std::initializer_list<QWidget*> controles, bool habilita, bool pinta)
{
    for (QWidget* w : controles) {
        auto* c = dynamic_cast<TControl*>(w);
        if (!c) continue;
        c->SetEnabled(habilita);
        if (pinta) c->SetColor(habilita ? clWindow : clBtnFace);
    }
}

// Where data replication is in use the company of a title is fixed: the edit is closed and
// read-only, and its search is closed too. It is called again after passes that open the header,
// since they would otherwise undo this.
void TF_Titulo_Pagar_Detalhe::EmpresaPelaReplicacao()
{
    const bool replica = BuscaConfiguracao(u"utiliza_replicacao_dados"_s).toInt() == 1;
    DBEdit20->SetEnabled(!replica);
    DBEdit20->SetReadOnly(replica);
    b_Empresa->SetEnabled(!replica);
}

// Opens the controls for a title that may be changed, or closes them for one that may not. The
// closed case still leaves some room: the cost lines when altera_distribuicao allows it, and the
// header fields when the list's block settings permit changes. EstadosDosControles may set
// altera_distribuicao just before calling this.
void TF_Titulo_Pagar_Detalhe::AtivaDesativaControle()
{
    if (AtivaOuDesativa) {
        EmpresaPelaReplicacao();
        Habilita({DBEdit13, B_Local}, true);
        // the supplier-advance detail keeps its payable's origin and its own new button
        if (!F_AdiantamentoFornecedorDetalhe) {
            RG_Origem->SetReadOnly(false);
            B_Novo->SetVisible(true);
            Novo1->SetEnabled(true);
        }
        Habilita({b_parcela,  b_adiciona,  b_modifica,      b_exclui,    DBEdit4,          dbMultaPerc,
                  dbMoraPerc, DBEdit12,    DBEdit8,         DBEdit9,     DBEdit16,         DBEdit10,
                  DBEdit11,   DBEdit14,    b_indice,        b_Banco,     b_add_ocorrencia, b_del_ocorrencia,
                  DBEdit1,    b_Matricula, dbEdtTaxaBoleto, cxGridAnexos},
                 true);
        for (TMenuItem* m : {Adiciona1, Modifica1, Exclui1})
            m->SetEnabled(true);
        edmObservacao->SetReadOnly(false);
        edmObservacaoPagEletronico->SetReadOnly(false);
        return;
    }
    Habilita({DBEdit13, B_Local}, false);
    RG_Origem->SetReadOnly(true);
    // Stays open for a closed title as well; b_parcelaClick then skips the saving because
    // AtivaOuDesativa is false.
    b_parcela->SetEnabled(true);
    Habilita({b_adiciona, b_modifica, b_exclui}, altera_distribuicao);
    for (TMenuItem* m : {Novo1, Adiciona1, Modifica1, Exclui1})
        m->SetEnabled(false);
    B_Novo->SetEnabled(false);
    Habilita({DBEdit4, dbMultaPerc, dbMoraPerc, DBEdit12, DBEdit8, DBEdit9, DBEdit16, DBEdit10, DBEdit11,
              DBEdit14, b_indice, b_Banco, dbEdtTaxaBoleto},
             false);
    const db::TQuery* bloqueio = &lista_.BloqueioAlteracao();
    // Without an open query and a row in it the answer is no, so a missing setting keeps the title
    // closed.
    const bool permite = bloqueio->Active() && !bloqueio->IsEmpty() &&
                         bloqueio->FieldByName(u"ALTERA_TITULO_PAGAR"_s).AsInteger() != 0;
    EmpresaPelaReplicacao();
    Habilita({DBEdit15, B_Especie, DBEdit2, b_Fornecedor, DBDateEdit2, DBDateEdit3, DBEdit7,
              AdrockDBCalcEdit4, DBDateEdit4, DBEdit1, b_Matricula},
             permite);
    if (!permite) DBDateEdit1->SetEnabled(false);
    DBComboBox1->SetEnabled(permite);
    DBComboBox1->SetColor(permite ? clWindow : clMenu);
    edmObservacao->SetReadOnly(!permite);
    edmObservacaoPagEletronico->SetReadOnly(true);
}

// Decides which controls are open for the title shown. It is a sequence of passes in which a later
// one overrides an earlier one: new record or approval state, general access, billing method,
// return, payments, payroll, advance, change from the list, read-only titles and finally the
// forecast. Moving a pass changes the result. It reads Q_Baixa, so the history has to be open
// before.
void TF_Titulo_Pagar_Detalhe::EstadosDosControles()
{
    db::TQuery& t = Titulo();
    const QString origem = Campo(u"ORIGEM"_s).AsString();
    const bool novo = t.State() == db::dsInsert;
    // The entry-invoice tab makes sense for the origins M, T and A; for an advance FormShow has
    // renamed it "Compensação".
    auto abaNota = [&] {
        const bool v = origem == u"M"_s || origem == u"T"_s || origem == u"A"_s;
        TabSheet6->SetTabVisible(v);
        Label32->SetVisible(v);
    };
    // 1, 2: new rows, and the approval workflow
    if (novo) {
        Habilita({RG_Origem, DBEdit20, b_Empresa, DBEdit15, B_Especie, DBEdit1, DBDateEdit2, DBDateEdit3,
                  DBEdit4, b_indice, DBEdit7, DBEdit2, b_Fornecedor},
                 true);
        abaNota();
    } else if (BuscaConfiguracao(u"APROVACAO_PAGAMENTO"_s).toInt() == 1) {
        const QString situacao = Campo(u"SITUACAO_APROVACAO"_s).AsString();
        // "A" and "V" are the states in which the workflow has already dealt with the title;
        // PermiteDistribuicao names them approved and seen. Any other state, null included, leaves
        // the header open.
        const bool marcado = situacao == u"A"_s || situacao == u"V"_s;
        if (!marcado) {
            Habilita({RG_Origem, DBEdit15, B_Especie, DBEdit1, DBDateEdit2, DBDateEdit3, DBEdit4, b_indice,
                      DBEdit7, DBEdit2, b_Fornecedor, AdrockDBCalcEdit4, DBDateEdit4},
                     true);
            DBComboBox1->SetEnabled(true);
            DBComboBox1->SetColor(clWindow);
            abaNota();
        } else if (origem != u"P"_s) {
            // A title already marked keeps its header as it was approved. The number and the two
            // notes stay open for corrections.
            Habilita({DBEdit13, B_Local, RG_Origem, DBEdit15, B_Especie, DBDateEdit1, DBDateEdit2,
                      DBDateEdit3, DBEdit4, b_indice, DBEdit7, DBEdit2, b_Fornecedor, AdrockDBCalcEdit4,
                      DBDateEdit4},
                     false);
            DBEdit1->SetEnabled(true);
            TabSheet6->SetTabVisible(true);
            edmObservacao->SetReadOnly(false);
            edmObservacaoPagEletronico->SetReadOnly(false);
            DBComboBox1->SetEnabled(false);
            DBComboBox1->SetColor(clMenu);
        } else {
            Habilita({RG_Origem, DBEdit15, B_Especie, DBEdit1, DBDateEdit2, DBDateEdit3, DBEdit4, b_indice,
                      DBEdit7},
                     true);
            TabSheet6->SetTabVisible(false);
        }
        EmpresaPelaReplicacao();
        if (marcado) {
            // The user's right to change the split of marked titles. No record for the user gives
            // null and leaves the flag as it was, which is why null is told apart from 0.
            const QVariant altera = BuscaCampo(u"NIMBO_RH.FUNCIONARIO"_s, u"NVL(ALTERAR_DISTRIBUICAO, 0)"_s,
                                               u"USERNAME"_s, QString(), UsuarioBanco());
            if (!altera.isNull()) {
                altera_distribuicao = altera.toInt() != 0;
                Habilita({b_adiciona, b_modifica, b_exclui}, altera_distribuicao);
            }
        }
    }
    // 3: a payable imported from the outside system
    if (!Campo(u"DATA_INTEGRACAO"_s).IsNull() && Campo(u"NUMERO_RECNO_DATAFLEX"_s).AsFloat() != 0)
        RG_Origem->SetEnabled(true);
    gerou_parcela = 0;
    // General access comes after the approval pass and has the last word over it: a title that may
    // not be changed is closed again here, whatever its approval state opened.
    AtivaDesativaControle();
    // 6, 7: where billing follows method C, a payable from the outside system keeps its collection
    // place and supplier open, another one its collection place while its due date is ahead
    if (BuscaConfiguracao(u"CALCULO_FATURAMENTO"_s).toString() == u"METODO_C"_s) {
        const double chave = Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
        // The stored column is read and not the field, so what counts is whether the title in the
        // table carries a number of the outside system.
        if (!BuscaCampo(u"NIMBO_FIN.TITULO_PAGAR"_s, u"NUMERO_RECNO_DATAFLEX"_s, u"SEQUENCIAL_TITULO_PAGAR"_s,
                        QString(), chave)
                 .toString()
                 .isEmpty()) {
            Habilita({DBEdit13, B_Local, DBEdit2, b_Fornecedor}, true);
            DBEdit2->SetColor(clWindow);
        }
        if (Editando()) {
            std::unique_ptr<db::TQuery> q = NovaConsulta(
                {u"SELECT /*PRG #4044*/ TRUNC(:DATA_VENCIMENTO_ORIGINAL) - TRUNC(SYSDATE) DIAS, NUMERO_RECNO_DATAFLEX,"_s,
                 u"       SITUACAO_APROVACAO FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE"_s});
            q->ParamByName(u"DATA_VENCIMENTO_ORIGINAL"_s).SetDataType(db::ftDateTime);
            q->ParamByName(u"DATA_VENCIMENTO_ORIGINAL"_s)
                .SetValue(Campo(u"DATA_VENCIMENTO_ORIGINAL"_s).Value());
            q->ParamByName(u"CHAVE"_s).SetAsFloat(chave);
            q->Open();
            if (!q->IsEmpty()) {
                const bool edicao = t.State() == db::dsEdit;
                if (!q->FieldByName(u"NUMERO_RECNO_DATAFLEX"_s).AsString().isEmpty())
                    Habilita({DBEdit13, B_Local}, true);
                else if (edicao)
                    Habilita({DBEdit13, B_Local}, q->FieldByName(u"DIAS"_s).AsFloat() > 1);
                // Comes last of the three so that a title pending approval keeps its collection
                // place open even when it is already due.
                if (edicao && q->FieldByName(u"SITUACAO_APROVACAO"_s).AsString() == u"N"_s)
                    Habilita({DBEdit13, B_Local}, true);
            }
        }
    }
    // 8: the return road's payable
    if (const TDevolucaoPagar devolucao = lista_.Devolucao(); devolucao.utiliza_devolucao == 1) {
        // A title made from a return takes company, supplier, value and issue date from the
        // return's data, overwriting what the record held. The supplier's name is looked up here
        // because assigning the code does not run the edit's exit handler.
        PoeEmEdicao();
        Campo(u"CODIGO_EMPRESA"_s).SetAsFloat(devolucao.v_EmpresaDevolucao);
        Campo(u"CODIGO_FORNECEDOR"_s).SetAsFloat(devolucao.v_ClienteDevolucao);
        Campo(u"RAZAO_SOCIAL_FORNECEDOR"_s)
            .SetAsString(BuscaCampo(u"NIMBO_MAT.FORNECEDOR"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_FORNECEDOR"_s,
                                    QString(), devolucao.v_ClienteDevolucao)
                             .toString());
        Campo(u"VALOR"_s).SetAsFloat(devolucao.v_ValorDevolucao);
        Campo(u"DATA_EMISSAO"_s).SetAsDateTime(DataHoraServidor());
        B_Novo->SetEnabled(false);
        Novo1->SetEnabled(false);
        if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    }
    // 9: a payable with payments keeps its currency
    if (DBEdit4->Enabled()) {
        // Settlements were made in the title's currency, so changing it now would give their
        // amounts another meaning. This relies on FormShow having opened the history for this
        // title.
        const bool pago = Q_Baixa->Active() && !Q_Baixa->IsEmpty();
        Habilita({DBEdit4, b_indice}, !pago, true);
    }
    if (novo) {
        // General access has just closed the company where replication is on. A new record needs
        // one, so edit and search are opened once more.
        Habilita({DBEdit20, b_Empresa}, true);
        DBEdit20->SetReadOnly(false);
    }
    PreencheLocalCobranca();
    // 13: origins another screen owns
    if (origem == u"O"_s)
        RG_Origem->SetEnabled(false);
    else
        HabilitaOrigem(u"O"_s, false);
    if (Editando()) HabilitaOrigem(u"L"_s, false);
    // 14: payroll
    if (origem == u"L"_s) {
        // Payroll owns these titles: the whole header and the amounts are closed, and just the
        // note for electronic payment is left to write.
        Habilita({DBEdit1,       DBEdit2,     DBEdit13,          DBEdit15,    DBEdit18,     DBEdit20,
                  DBEdit4,       DBEdit7,     dbMultaPerc,       dbMoraPerc,  DBEdit12,     DBEdit8,
                  DBEdit9,       DBEdit14,    DBEdit11,          DBEdit16,    DBEdit10,     dbEdtTaxaBoleto,
                  dbdtDocumento, B_Local,     b_Empresa,         B_Especie,   b_Fornecedor, B_Contrato,
                  b_Matricula,   b_indice,    b_Banco,           DBDateEdit1, DBDateEdit2,  DBDateEdit3,
                  DBDateEdit4,   DBComboBox1, AdrockDBCalcEdit4, RG_Origem},
                 false);
        edmObservacao->SetEnabled(false);
        edmObservacaoPagEletronico->SetEnabled(true);
        edmObservacaoPagEletronico->SetReadOnly(false);
    }
    VerificaFechamentoCambio();
    // Repeats the rule of FormCreate, since earlier passes opened the radio group as a whole.
    HabilitaOrigem(u"A"_s, AdiantamentoFornecedorDetalhe);
    if (origem == u"A"_s) Habilita({RG_Origem, DBEdit2, b_Fornecedor, b_parcela}, false);
    desabilita_origem_avulso();
    // 19: a change from the list on screen keeps the header
    if (t.State() == db::dsEdit && lista_.ListaNaTela())
        Habilita({DBEdit20, b_Empresa, DBEdit15, B_Especie, DBEdit1, DBEdit2, b_Fornecedor, DBDateEdit2,
                  DBDateEdit3, DBEdit4, b_indice, DBEdit7, DBEdit11, RG_Origem, AdrockDBCalcEdit4,
                  DBDateEdit4},
                 false);
    // 20: read-only payables
    const bool tributacao = !Campo(u"SEQUENCIAL_TRIBUTACAO_ENTRADA"_s).IsNull();
    // A closed entry invoice or a tax entry makes the title read-only. Both containers are closed
    // completely first, then the few exceptions are opened; the reverse order would close the
    // exceptions again.
    if (v_nota_entrada_fechado || tributacao) {
        HabilitaControles(Panel1, false);
        HabilitaControles(PageControl1, false);
        Habilita({b_modifica, SpeedButton2}, true);
        Habilita({b_adiciona, b_parcela, SpeedButton3, b_exclui}, false);
        if (v_nota_entrada_fechado) {
            Habilita({AdrockDBCalcEdit4, DBComboBox1}, false);
        } else {
            // A title that comes from a tax entry still accepts notes and occurrences, unlike one
            // whose entry invoice is closed.
            Habilita({edmObservacao, edmObservacaoPagEletronico, SpeedButton3, TabSheet5, b_add_ocorrencia,
                      b_del_ocorrencia},
                     true);
            edmObservacao->SetReadOnly(false);
            edmObservacaoPagEletronico->SetReadOnly(false);
        }
    }
    habilita_origem_previsao();
}

// Rereads cost lines, payment lines and their totals by the title's key. It follows anything that
// may have changed a line, because the totals are summed by the database and do not follow the
// grid by themselves.
void TF_Titulo_Pagar_Detalhe::ReabreDetalhes()
{
    const double chave = Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
    for (db::TQuery* q : {Q_Custo_Titulo_Pagar, Q_Total_Custo, Q_Titulo_Modalidade, Q_Total_Modalidade}) {
        ReabreConsulta(*q, {{u"SEQUENCIAL_TITULO_PAGAR"_s, chave}});
    }
}

// Prepares the window for the title the list stands on. The order carries meaning: captions and
// history first, then the queries that depend on them, then the state of the controls, which needs
// the history, and the colours last, once it is settled what is open.
void TF_Titulo_Pagar_Detalhe::FormShow(QObject* Sender)
{
    PageControl2->SetActivePage(tabObservacao);
    const QString origem = Campo(u"ORIGEM"_s).AsString();
    const double chave = Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
    if (origem == u"A"_s) {
        ReabreTotal(chave);
        TabSheet6->SetCaption(u"Compensação"_s);
    } else {
        TabSheet6->SetCaption(u"Nota Entrada"_s);
    }
    // Gives SomaBaixas a clean text to start from; it reads this copy and filters it in the query,
    // not here.
    sql_baixa = kBaixa;
    if (BuscaConfiguracao(u"CALCULO_FATURAMENTO"_s).toString() == u"METODO_C"_s)
        Label3->SetCaption(u"Movimento"_s);
    // Chooses where the keyboard starts: the first of these controls that is open when the window
    // comes up. The focus itself is set at the end, after the passes may have closed the one
    // chosen.
    if (RG_Origem->Enabled())
        FirstTabField = RG_Origem;
    else if (DBEdit13->Enabled())
        FirstTabField = DBEdit13;
    else if (DBEdit20->Enabled())
        FirstTabField = DBEdit20;
    else
        FirstTabField = DBEdit15;
    TF_DetailGrid2::FormShow(Sender);
    plano_contas_unificado = BuscaConfiguracao(u"plano_contas_unificado"_s).toInt();
    // under the unified chart a commitment is a ledger account, and split tables fill the lines
    DBGrid2->Columns(2).Caption = plano_contas_unificado == 1 ? u"Conta Contábil"_s : u"Empenho"_s;
    Panel12->SetVisible(plano_contas_unificado == 1);
    Edit2->SetText(QString());
    Label44->SetCaption(QString());
    MainTable = &lista_.ConsultaTitulo();
    PageControl1->SetActivePage(TabSheet1);
    const QString formato = Campo(u"VALOR"_s).DisplayFormat();
    for (const char* n : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO", "VALOR_PAGO", "VALOR_LIQUIDO",
                          "DESCONTO", "DESCONTO_DIARIO"})
        Campo(QString::fromLatin1(n)).SetDisplayFormat(formato);
    const QVariant nacional = BuscaConfiguracao(u"MOEDA_NACIONAL"_s);
    const QVariant estrangeira = BuscaConfiguracao(u"MOEDA_ESTRANGEIRA1"_s);
    // The day's rate is shown for a currency that is neither the national one nor the first
    // configured foreign one. DBEdit4Exit applies the same test when the currency changes.
    const bool cotacao = !Campo(u"CODIGO_INDICE"_s).IsNull() &&
                         Campo(u"CODIGO_INDICE"_s).AsFloat() != nacional.toDouble() &&
                         Campo(u"CODIGO_INDICE"_s).AsFloat() != estrangeira.toDouble();
    LegendasDasMoedas();
    Label45->SetVisible(cotacao);
    DBText45->SetVisible(cotacao);
    Q_Baixa->Close();
    Q_Baixa->SetSQLText(sql_baixa);
    Q_Baixa->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(chave);
    Q_Baixa->ParamByName(u"HOJE"_s).SetAsDateTime(QDateTime(DataHoraServidor().date(), QTime()));
    Q_Baixa->Open();
    b_imprimir->SetEnabled(!Q_Baixa->IsEmpty());
    // Opened before Q_Resumo, because the currencies of the first two foreign payments found here
    // are its parameters. Without such payments they are null and the sums for them stay at 0.
    ReabreConsulta(*Q_ConfigNimbo, {{u"SEQUENCIAL"_s, chave}});
    Q_Resumo->Close();
    Q_Resumo->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(chave);
    for (const char* m : {"MOEDA_INTERNACIONAL1", "MOEDA_INTERNACIONAL2"}) {
        const QString nome = QString::fromLatin1(m);
        Q_Resumo->ParamByName(nome).SetValue(
            Q_ConfigNimbo->IsEmpty() ? QVariant() : Q_ConfigNimbo->FieldByName(nome).Value());
    }
    Q_Resumo->Open();
    // Closing and opening is enough: the BeforeOpen event takes the parameters from the record.
    Q_Cotacao->Close();
    Q_Cotacao->Open();
    ReabreDetalhes();
    // this page shows only when the payable has cancelled electronic payments
    ReabreConsulta(*Q_HistoricoCancelamentoPagFor, {{u"SEQUENCIAL_TITULO_PAGAR"_s, chave}});
    TabSheet7->SetTabVisible(!Q_HistoricoCancelamentoPagFor->IsEmpty());
    // A title without an origin is taken as one of entry invoices. This is written only during an
    // edit, so showing a stored title does not change it.
    if (Editando() && Campo(u"ORIGEM"_s).IsNull()) Campo(u"ORIGEM"_s).SetAsString(u"M"_s);
    if (BuscaCampo(u"NIMBO_FIN.TITULO_PAGAR"_s, u"NVL(PEDIDO_CHEQUE, 0)"_s, u"SEQUENCIAL_TITULO_PAGAR"_s,
                   QString(), chave)
            .toInt() == 1)
        MessageDlg(u"ATENÇÃO: Já foi efetuado um pedido de cheque para este título !"_s, mtInformation,
                   {mbOK});
    // Must follow the opening of Q_Baixa above, since a title with payments has its currency
    // closed.
    EstadosDosControles();
    ReabreConversaoEAdiantamentos();
    ReabreAbas();
    // Titles of a contract are not entered here one after the other, so the new button goes, and
    // the menu item loses its shortcut as well; a hidden item could otherwise still be called by
    // its key.
    if (origem == u"T"_s) {
        B_Novo->SetVisible(false);
        B_Novo->SetEnabled(false);
        Novo1->SetVisible(false);
        Novo1->SetEnabled(false);
        Novo1->SetShortCut(0);
    }
    if (origem == u"M"_s) Habilita({DBEdit20, b_Empresa, DBEdit2, b_Fornecedor}, false);
    // The passes before this open and close controls mostly without painting them, so the colours
    // are brought into line once at the end.
    for (TControl* c : std::initializer_list<TControl*>{DBEdit20, DBEdit15, DBEdit1, DBDateEdit1, DBDateEdit2,
                                                        DBDateEdit3, DBEdit7, DBEdit2, DBEdit4})
        c->SetColor(c->Enabled() ? clWindow : clBtnFace);
    HabilitaDataEmissao();
    ReabreConsulta(*Q_HistoricoCancelamento, {{u"SEQUENCIAL_TITULO"_s, chave}});
    if (FirstTabField && FirstTabField->isEnabled()) FirstTabField->setFocus();
}

// Checks number and kind before saving. ExecutaOnExit comes first so that the tests see the record
// after the exit handlers: DBEdit15Exit, for one, clears a kind the user may not use. On the
// return road the title is saved and the window closed without the base window's save.
void TF_Titulo_Pagar_Detalhe::B_GravaClick(QObject* Sender)
{
    ExecutaOnExit();
    if (Campo(u"NUMERO_TITULO"_s).AsString().trimmed().isEmpty()) {
        MessageDlg(u"Numero do Titulo Precisa Ser Preenchido !"_s, mtError, {mbOK});
        Abort();
    }
    if (Campo(u"CODIGO_ESPECIE"_s).AsString().trimmed().isEmpty()) {
        MessageDlg(u"Espécie de Título não permitida para o usuário! Por favor, verifique!"_s, mtError,
                   {mbOK});
        Abort();
    }
    PoeEmEdicao();
    if (lista_.Devolucao().utiliza_devolucao != 0) {
        Gravar(*MainTable);
        Close();
        return;
    }
    TF_DetailGrid2::B_GravaClick(Sender);
}

// Starts another title. The split of the current one is checked first, and a refusal aborts before
// the base window moves on. The new record then needs company, discount and notes open, whatever
// the state of the title just left.
void TF_Titulo_Pagar_Detalhe::B_NovoClick(QObject* Sender)
{
    GeraCustoTituloPagar();
    Verifica_Rateio();
    PoeEmEdicao();
    TF_DetailGrid2::B_NovoClick(Sender);
    b_parcela->SetEnabled(true);
    if (B_Novo->Enabled() && RG_Origem->CanFocus()) RG_Origem->SetFocus();
    Habilita({DBEdit20, b_Empresa, AdrockDBCalcEdit4, DBDateEdit4, edmObservacao, edmObservacaoPagEletronico},
             true, false);
    DBEdit20->SetReadOnly(false);
    DBEdit20->SetColor(clWindow);
}

// Closes in stages: settle pending changes, check split and minimum term, then restore what this
// showing altered. A failed split check aborts and a short term sets caNone; in both cases the
// window stays open and nothing is restored, so the captions keep their symbols.
void TF_Titulo_Pagar_Detalhe::FormClose(QObject* Sender, TCloseAction& Action)
{
    if (lista_.Devolucao().utiliza_devolucao != 0) {
        if (AlteradoPeloUsuario() && MessageDlg(TextoGravar(), mtConfirmation, {mbYes, mbNo}) == mrYes) {
            MainTable->Post();
            MainTable->ApplyUpdates();
        }
    } else {
        // Asked before the base window closes the record, since afterwards the change can no
        // longer be seen. A change that was pending and has left neither cached updates nor an
        // open edit sets nao_gravou.
        const bool pendente = AlteradoPeloUsuario();
        TF_DetailGrid2::FormClose(Sender, Action);
        if (Action == caNone) return;
        // No at the question dropped the cached changes
        if (pendente && !MainTable->UpdatesPending() && MainTable->State() != db::dsEdit &&
            MainTable->State() != db::dsInsert)
            nao_gravou = true;
    }
    if (AtivaOuDesativa) {
        Verifica_Rateio();
        // the instalments generated are among the open payables of every company
        if (gerou_parcela == 1) lista_.ReabreAbertos();
        // The term is checked when the window is about to go, and a refusal cancels the closing
        // after taking the user to the due date.
        if (!PrazoMinimoAtendido()) {
            Action = caNone;
            return;
        }
    }
    // the showing appends the currencies to these
    for (TLabel* l : {LbNacional, LbEstrangeira1, LbEstrangeira2})
        l->SetCaption(u"Liquidado"_s);
    lbMoedaNacional->SetCaption(u"Moeda Nacional"_s);
    Label3->SetCaption(u"Emissão"_s);
    // each showing starts from every control enabled
    HabilitaControles(Panel1, true);
    HabilitaControles(PageControl1, true);
    Habilita({DBEdit20,          b_Empresa,   DBEdit13,      B_Local,
              DBEdit15,          B_Especie,   DBEdit1,       DBEdit2,
              b_Fornecedor,      DBEdit18,    B_Contrato,    dbdtDocumento,
              b_Matricula,       RG_Origem,   DBDateEdit1,   DBDateEdit2,
              DBDateEdit3,       DBDateEdit4, DBEdit4,       b_indice,
              DBEdit7,           DBEdit8,     dbMultaPerc,   DBEdit9,
              dbMoraPerc,        DBEdit12,    DBEdit14,      DBEdit11,
              DBEdit16,          DBEdit10,    b_Banco,       dbEdtTaxaBoleto,
              AdrockDBCalcEdit4, DBComboBox1, edmObservacao, edmObservacaoPagEletronico},
             true);
    edmObservacao->SetReadOnly(false);
    edmObservacaoPagEletronico->SetReadOnly(false);
    RG_Origem->SetReadOnly(false);
    // An edit still open at this point is given up, so the list does not stay in edit on a record
    // the window has left.
    if (MainTable && (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert))
        MainTable->Cancel();
}

// Tells whether the due date keeps the minimum distance from the issue date. It answers yes when a
// date is missing, when no minimum applies, when the record has changes not posted yet, or when
// the title came out of a conversion.
bool TF_Titulo_Pagar_Detalhe::PrazoMinimoAtendido()
{
    db::TQuery& t = Titulo();
    if (!t.Active() || t.IsEmpty() || Campo(u"DATA_VENCIMENTO"_s).IsNull() ||
        Campo(u"DATA_EMISSAO"_s).IsNull())
        return true;
    int minimo = BuscaCampo(u"NIMBO_FIN.PARAMETROS"_s, u"NVL(DIAS_MINIMO_VENCIMENTO, 0)"_s,
                            u"CODIGO_EMPRESA"_s, QString(), Campo(u"CODIGO_EMPRESA_LOCAL"_s).AsFloat())
                     .toInt();
    // Counted from issue to due date. Issued on the 1st and due on the 8th gives 7 days: with a
    // minimum of 10 that is refused, while due on the 11th gives exactly 10 and passes.
    const qint64 dias = dataDe(Campo(u"DATA_EMISSAO"_s)).daysTo(dataDe(Campo(u"DATA_VENCIMENTO"_s)));
    const bool alterado = RegistroAlterado(&t);
    if (t.UpdatesPending() || alterado) {
        // the shortest term of the commitments the payable is split over takes the company's place
        std::unique_ptr<db::TQuery> empenho = NovaConsulta(
            {u"SELECT /*PRG #4044*/ NVL(MIN(PE.DIAS_MINIMO_VENCIMENTO), -1) DIAS"_s,
             u"  FROM NIMBO_FIN.CUSTO_TITULO_PAGAR C, NIMBO_FIN.PARAMETROS P, NIMBO_FIN.PARAMETROS_EMPENHO PE"_s,
             u" WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL AND P.CODIGO_EMPRESA = :EMPRESA"_s,
             u"   AND PE.ID_PARAMETRO = P.ID_PARAMETRO AND PE.CODIGO_EMPENHO = C.CODIGO_EMPENHO"_s});
        empenho->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
        empenho->ParamByName(u"EMPRESA"_s).SetAsFloat(Campo(u"CODIGO_EMPRESA"_s).AsFloat());
        empenho->Open();
        // MIN always returns a row, and -1 stands for "no commitment has a term". A term of 0 is a
        // real setting and lifts the company's minimum. With 10 for the company and commitments of
        // 5 and 7, the minimum becomes 5.
        const int doEmpenho = empenho->FieldByName(u"DIAS"_s).AsInteger();
        if (doEmpenho >= 0) minimo = doEmpenho;
    }
    if (minimo <= 0 || dias >= minimo || alterado) return true;
    // the destination of a conversion keeps the term the conversion gave it
    ReabreConsulta(*Q_Conversao,
                   {{u"SEQUENCIAL_TITULO_PAGAR"_s, Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat()}});
    if (!Q_Conversao->IsEmpty()) return true;
    MessageDlg(u"O prazo de vencimento deve ser maior que "_s + QString::number(minimo) + u" dias!"_s,
               mtInformation, {mbOK});
    PageControl1->SetActivePage(TabSheet1);
    if (DBDateEdit2->CanFocus()) DBDateEdit2->SetFocus();
    return false;
}

// Runs a search and puts the chosen code into the title. `resultado` is the position of the code
// among the statement's columns, counted from 1. A cancelled search returns null and changes
// nothing. The exit handler is called by hand, because it checks the code and fills the name
// beside it, and setting the field from here does not trigger it.
void TF_Titulo_Pagar_Detalhe::Pesquisa5(QWidget* edit, const QString& sql, int resultado, int campo,
                                        const QString& coluna,
                                        void (TF_Titulo_Pagar_Detalhe::*saida)(QObject*))
{
    edit->setFocus();
    const QVariant v = F_PesquisaGlobal5->Open(sql, resultado, campo, 1, pgWordSearch, QString());
    if (v.isNull()) return;
    PoeEmEdicao();
    Campo(coluna).SetValue(v);
    (this->*saida)(edit);
}

// The same course as Pesquisa5 on the other search window. That window is shared, so text, result
// column and search mode are set on every call; a setting left out would be the one of the
// previous search.
void TF_Titulo_Pagar_Detalhe::Pesquisa(QWidget* edit, const QString& sql, int resultado, bool palavra,
                                       const QString& coluna,
                                       void (TF_Titulo_Pagar_Detalhe::*saida)(QObject*))
{
    edit->setFocus();
    F_PesquisaGlobal->Query->SetSQLText(sql);
    F_PesquisaGlobal->ResultField = resultado;
    F_PesquisaGlobal->WordSearch = palavra;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    PoeEmEdicao();
    Campo(coluna).SetValue(v);
    (this->*saida)(edit);
}

void TF_Titulo_Pagar_Detalhe::b_EmpresaClick(QObject*)
{
    Pesquisa5(DBEdit20, kEmpresas, 1, 2, u"CODIGO_EMPRESA"_s, &TF_Titulo_Pagar_Detalhe::DBEdit20Exit);
}

void TF_Titulo_Pagar_Detalhe::B_LocalClick(QObject*)
{
    Pesquisa5(DBEdit13, kEmpresas, 1, 2, u"CODIGO_EMPRESA_LOCAL"_s, &TF_Titulo_Pagar_Detalhe::DBEdit13Exit);
}

// Offers the kinds of title granted to the database user. DBEdit15Exit applies the same condition,
// so a kind picked here is accepted and one typed without the grant is not.
void TF_Titulo_Pagar_Detalhe::B_EspecieClick(QObject*)
{
    Pesquisa(DBEdit15,
             QStringLiteral(R"(SELECT /*PRG #4044*/ E.DESCRICAO "Descrição", E.CODIGO_ESPECIE "Código"
  FROM NIMBO_FIN.ESPECIE_TITULO E
 WHERE EXISTS (SELECT 1 FROM NIMBO_FIN.ESPECIE_TITULO_USUARIO U
                WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = UPPER(TRIM(USER)))
 ORDER BY E.DESCRICAO)"),
             2, false, u"CODIGO_ESPECIE"_s, &TF_Titulo_Pagar_Detalhe::DBEdit15Exit);
}

// Lists active suppliers, by name first with the code as column 2. The search by name does not
// look at blocks; DBEdit2Exit refuses a blocked supplier after the choice.
void TF_Titulo_Pagar_Detalhe::b_FornecedorClick(QObject*)
{
    Pesquisa5(DBEdit2,
              QStringLiteral(
                  R"(SELECT /*PRG #4044*/ F.RAZAO_SOCIAL "Nome", F.CODIGO_FORNECEDOR "Código", F.CGC "CNPJ",
       F.NOME_FANTASIA "Nome Fantasia"
  FROM NIMBO_MAT.FORNECEDOR F, NIMBO_VEN.V_ENTIDADE V
 WHERE F.SITUACAO = 'A'
   AND V.ID_ENTIDADE(+) = F.ID_ENTIDADE)"),
              2, 1, u"CODIGO_FORNECEDOR"_s, &TF_Titulo_Pagar_Detalhe::DBEdit2Exit);
}

// The statement carries a :WORDSEARCH parameter, which is why this call asks for the word search
// and the other two of its kind do not.
void TF_Titulo_Pagar_Detalhe::b_BancoClick(QObject*)
{
    Pesquisa(DBEdit10,
             QStringLiteral(R"(SELECT /*PRG #4044*/ NOME "Banco", CODIGO_BANCO "Código" FROM NIMBO_FIN.BANCO
 WHERE NOME LIKE :WORDSEARCH)"),
             2, true, u"CODIGO_BANCO"_s, &TF_Titulo_Pagar_Detalhe::DBEdit10Exit);
}

void TF_Titulo_Pagar_Detalhe::b_indiceClick(QObject*)
{
    Pesquisa(
        DBEdit4,
        QStringLiteral(
            R"(SELECT /*PRG #4044*/ DESCRICAO "Descricao", CODIGO_INDICE "Código" FROM NIMBO_FIN.INDICE)"),
        2, false, u"CODIGO_INDICE"_s, &TF_Titulo_Pagar_Detalhe::DBEdit4Exit);
}

// Throws unless the company is among those permitted to the user; no row found means not
// permitted. The focus goes back to the edit before the exception leaves, so the user lands where
// the code has to be corrected, and the caller's remaining steps are skipped.
void TF_Titulo_Pagar_Detalhe::VerificaEmpresaPermitida(const QVariant& codigo, QWidget* controle)
{
    if (BuscaCampo(u"NIMBO.EMPRESAS_PERMITIDAS"_s, u"CODIGO_EMPRESA"_s, u"CODIGO_EMPRESA"_s, QString(),
                   codigo)
            .isNull()) {
        if (auto* c = dynamic_cast<TControl*>(controle); c && c->CanFocus()) c->SetFocus();
        throw db::EDatabaseError(u"Empresa não permitida!"_s);
    }
}

// Applies the collection place configured for the user and the title's company. With a setting,
// the place is filled in where it is missing and the edit is locked; without one, the user chooses
// freely. It concerns titles of entry invoices alone.
void TF_Titulo_Pagar_Detalhe::PreencheLocalCobranca()
{
    if (Campo(u"ORIGEM"_s).AsString() != u"M"_s) return;
    std::unique_ptr<db::TQuery> q = NovaConsulta({QStringLiteral(
        R"(SELECT /*PRG #4044*/ P.CODIGO_EMPRESA_LOCAL, E.RAZAO_SOCIAL
  FROM NIMBO_FIN.PARAMETRO_LOCAL_COBRANCA P, NIMBO_FIS.EMPRESA E
 WHERE P.CODIGO_EMPRESA_LOCAL = E.CODIGO_EMPRESA
   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND UPPER(P.USUARIO) = UPPER(USER))")});
    q->ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(Campo(u"CODIGO_EMPRESA"_s).AsFloat());
    q->Open();
    if (q->IsEmpty()) {
        Habilita({DBEdit13, B_Local}, true);
        DBEdit13->SetColor(clWindow);
        return;
    }
    // A new title takes the configured place even if it already had one. A stored title keeps its
    // own and is filled only when it has none, but its edit is locked all the same.
    if (Titulo().State() == db::dsInsert || Campo(u"CODIGO_EMPRESA_LOCAL"_s).AsFloat() == 0) {
        PoeEmEdicao();
        Campo(u"CODIGO_EMPRESA_LOCAL"_s).SetAsFloat(q->FieldByName(u"CODIGO_EMPRESA_LOCAL"_s).AsFloat());
        Campo(u"RAZAO_SOCIAL_LOCAL"_s).SetAsString(q->FieldByName(u"RAZAO_SOCIAL"_s).AsString());
    }
    Habilita({DBEdit13, B_Local}, false);
    DBEdit13->SetColor(clMenu);
}

// Checks the company before anything else uses it. The collection place depends on the company, so
// it is looked up again on the way.
void TF_Titulo_Pagar_Detalhe::DBEdit20Exit(QObject*)
{
    if (DBEdit20->Text().trimmed().isEmpty() || !Editando()) return;
    VerificaEmpresaPermitida(DBEdit20->Text().trimmed(), DBEdit20);
    PreencheLocalCobranca();
    Campo(u"RAZAO_SOCIAL_EMPRESA"_s)
        .SetAsString(BuscaCampo(u"NIMBO_FIS.EMPRESA"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_EMPRESA"_s, QString(),
                                Campo(u"CODIGO_EMPRESA"_s).AsFloat())
                         .toString());
}

void TF_Titulo_Pagar_Detalhe::DBEdit13Exit(QObject*)
{
    if (DBEdit13->Text().trimmed().isEmpty() || !Editando()) return;
    VerificaEmpresaPermitida(DBEdit13->Text().trimmed(), DBEdit13);
    Campo(u"RAZAO_SOCIAL_LOCAL"_s)
        .SetAsString(BuscaCampo(u"NIMBO_FIS.EMPRESA"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_EMPRESA"_s, QString(),
                                Campo(u"CODIGO_EMPRESA_LOCAL"_s).AsFloat())
                         .toString());
}

// Accepts a kind only if the database user holds a grant for it. An empty code is treated like one
// without a grant: message, cleared fields and Abort. Clearing the record's field as well makes
// B_GravaClick refuse the title should the user go on without choosing another.
void TF_Titulo_Pagar_Detalhe::DBEdit15Exit(QObject*)
{
    const QString codigo = DBEdit15->Text().trimmed();
    QString descricao;
    if (Editando() && !codigo.isEmpty()) {
        std::unique_ptr<db::TQuery> q = NovaConsulta({QStringLiteral(
            R"(SELECT /*PRG #4044*/ E.DESCRICAO FROM NIMBO_FIN.ESPECIE_TITULO E
 WHERE E.CODIGO_ESPECIE = :CODIGO_ESPECIE
   AND EXISTS (SELECT 1 FROM NIMBO_FIN.ESPECIE_TITULO_USUARIO U
                WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = UPPER(TRIM(USER))))")});
        q->ParamByName(u"CODIGO_ESPECIE"_s).SetAsString(codigo);
        q->Open();
        if (!q->IsEmpty()) descricao = q->FieldByName(u"DESCRICAO"_s).AsString();
    }
    if (descricao.isEmpty()) {
        MessageDlg(u"Espécie de título não permitida para o usuário! Por favor, verifique!"_s, mtInformation,
                   {mbOK});
        DBEdit15->SetText(QString());
        if (Editando()) {
            Campo(u"CODIGO_ESPECIE"_s).Clear();
            Campo(u"DESCRICAO_ESPECIE_TITULO"_s).Clear();
        }
        Abort();
    }
    Campo(u"DESCRICAO_ESPECIE_TITULO"_s).SetAsString(descricao);
}

// Loads the supplier's data into the title and refuses those that may not be used. An unknown or
// inactive supplier just loses its name on screen; one whose entity is inactive or who is blocked
// ends in a message and Abort.
void TF_Titulo_Pagar_Detalhe::DBEdit2Exit(QObject*)
{
    if (DBEdit2->Text().trimmed().isEmpty() || !Editando()) return;
    std::unique_ptr<db::TQuery> q = NovaConsulta({QStringLiteral(
        R"(SELECT /*PRG #4044*/ CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC,
       NIMBO_MAT.SITUACAO_FORNECEDOR(CODIGO_FORNECEDOR) SITUACAO, TIPO_PESSOA, ID_ENTIDADE
  FROM NIMBO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR AND SITUACAO = 'A')")});
    // Two things named SITUACAO meet in this query: the condition tests the table's column, while
    // the selected value comes from a function. A supplier can therefore be 'A' in the table and
    // still come back as 'B', blocked.
    q->ParamByName(u"CODIGO_FORNECEDOR"_s).SetAsFloat(Campo(u"CODIGO_FORNECEDOR"_s).AsFloat());
    q->Open();
    if (q->IsEmpty()) {
        Campo(u"RAZAO_SOCIAL_FORNECEDOR"_s).Clear();
        return;
    }
    Campo(u"RAZAO_SOCIAL_FORNECEDOR"_s).SetAsString(q->FieldByName(u"RAZAO_SOCIAL"_s).AsString());
    Campo(u"CGC_FORNECEDOR"_s).SetAsString(q->FieldByName(u"CGC"_s).AsString());
    Campo(u"TIPO_PESSOA_FORNECEDOR"_s).SetAsString(q->FieldByName(u"TIPO_PESSOA"_s).AsString());
    db::TField& entidade = q->FieldByName(u"ID_ENTIDADE"_s);
    // A supplier not tied to an entity skips this test, since there is no entity whose state could
    // be asked.
    if (!entidade.IsNull() && EntidadeAtiva(entidade.AsFloat()) == 0) {
        MessageDlg(
            u"Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s,
            mtError, {mbOK});
        Abort();
    }
    if (q->FieldByName(u"SITUACAO"_s).AsString() == u"B"_s) {
        MessageDlgCaption(u"Fornecedor bloqueado"_s,
                          u"Não é possível realizar esta operação com um fornecedor bloqueado"_s, mtWarning,
                          {mbOK});
        if (DBEdit2->CanFocus()) DBEdit2->SetFocus();
        Abort();
    }
}

void TF_Titulo_Pagar_Detalhe::DBEdit10Exit(QObject*)
{
    if (DBEdit10->Text().trimmed().isEmpty() || !Editando()) return;
    Campo(u"NOME_BANCO"_s)
        .SetAsString(BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"NOME"_s, u"CODIGO_BANCO"_s, QString(),
                                Campo(u"CODIGO_BANCO"_s).AsFloat())
                         .toString());
}

// Follows a change of currency through the window: name, number formats, the day's rate, the
// exchange-closing panel and the foreign panels of the history. The visibility is set outside an
// edit as well, but the record's fields are written only during one.
void TF_Titulo_Pagar_Detalhe::DBEdit4Exit(QObject*)
{
    if (Editando()) {
        if (!Campo(u"CODIGO_INDICE"_s).IsNull()) {
            Campo(u"DESCRICAO_INDICE"_s)
                .SetAsString(BuscaCampo(u"NIMBO_FIN.INDICE"_s, u"DESCRICAO"_s, u"CODIGO_INDICE"_s, QString(),
                                        Campo(u"CODIGO_INDICE"_s).AsFloat())
                                 .toString());
        } else {
            MessageDlg(u"Moeda Inválida"_s, mtWarning, {mbOK});
            if (DBEdit4->CanFocus()) DBEdit4->SetFocus();
        }
        const QString formato = Campo(u"VALOR"_s).DisplayFormat();
        for (const char* n : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
            Campo(QString::fromLatin1(n)).SetDisplayFormat(formato);
    }
    const double indice = Campo(u"CODIGO_INDICE"_s).AsFloat();
    const bool cotacao = !Campo(u"CODIGO_INDICE"_s).IsNull() &&
                         indice != BuscaConfiguracao(u"MOEDA_NACIONAL"_s).toDouble() &&
                         indice != BuscaConfiguracao(u"MOEDA_ESTRANGEIRA1"_s).toDouble();
    if (cotacao) {
        std::unique_ptr<db::TQuery> q = NovaConsulta({QStringLiteral(
            R"(SELECT /*PRG #4044*/ TO_CHAR(TRUNC(SYSDATE), 'DD/MM/YYYY') || ' - ' || TO_CHAR(NIMBO_FIN.VALOR_INDICE(:CODIGO_INDICE, TRUNC(SYSDATE)), 'FM9990D000') COTACAO FROM DUAL)")});
        // The rate comes as a finished text of today's date, a dash and the rate, so it is shown
        // as it is and not calculated with.
        q->ParamByName(u"CODIGO_INDICE"_s).SetAsFloat(indice);
        q->Open();
        if (Editando()) Campo(u"COTACAO_DIA"_s).SetAsString(q->FieldByName(u"COTACAO"_s).AsString());
    }
    Label45->SetVisible(cotacao);
    DBText45->SetVisible(cotacao);
    VerificaFechamentoCambio();
    // the payment history's foreign-currency panels follow the currency chosen
    const bool estrangeira = indice != BuscaConfiguracao(u"MOEDA_NACIONAL"_s).toDouble();
    pCotacao->SetVisible(estrangeira);
    pMoedaEstrangeira->SetVisible(estrangeira);
    if (estrangeira) lbMoedaEstrangeira->SetCaption(BuscaCifraMoeda(Campo(u"CODIGO_INDICE"_s).Value()));
}

// Copies the original due date into the due date, but only while that is empty. Later changes of
// the original leave an agreed due date alone, and nothing is copied when the due date cannot be
// edited.
void TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit(QObject*)
{
    if (DBDateEdit3->CanFocus() && Campo(u"DATA_VENCIMENTO"_s).IsNull() &&
        !Campo(u"DATA_VENCIMENTO_ORIGINAL"_s).IsNull()) {
        PoeEmEdicao();
        Campo(u"DATA_VENCIMENTO"_s).SetAsDateTime(Campo(u"DATA_VENCIMENTO_ORIGINAL"_s).AsDateTime());
    }
}

// Turns the percentage into the amount of the fine: 2% on 1500 gives 30. A percentage of 0 leaves
// the amount alone, so a fine typed directly is kept.
void TF_Titulo_Pagar_Detalhe::dbMultaPercExit(QObject*)
{
    if (Campo(u"JUROS_MULTA"_s).AsFloat() > 0 && Editando())
        Campo(u"MULTA"_s).SetAsFloat(Campo(u"JUROS_MULTA"_s).AsFloat() * Campo(u"VALOR"_s).AsFloat() / 100);
    Calcula_Valor_Liquido();
}

// Clears a discount limit that lies after the due date; a limit on the due date itself is
// accepted. It serves the fine's amount and the limit date, which is why it ends by recomputing
// the net value even when the dates are in order.
void TF_Titulo_Pagar_Detalhe::DBEdit8Exit(QObject*)
{
    const QDate vencimento = dataDe(Campo(u"DATA_VENCIMENTO"_s));
    const QDate limite = dataDe(Campo(u"DATA_DESCONTO"_s));
    if (vencimento.isValid() && limite.isValid() && vencimento < limite) {
        MessageDlg(
            u"ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!"_s,
            mtInformation, {mbOK});
        PoeEmEdicao();
        Campo(u"DATA_DESCONTO"_s).Clear();
        if (DBDateEdit4->CanFocus()) DBDateEdit4->SetFocus();
    }
    Calcula_Valor_Liquido();
}

// Turns the monthly-looking percentage into what the code treats as an amount per day: 0.1% on
// 1500 gives 1.50 for each day of delay. Daily arrears and fixed interest exclude each other, so
// entering the one sets the other to 0.
void TF_Titulo_Pagar_Detalhe::dbMoraPercExit(QObject*)
{
    if (Editando()) {
        if (Campo(u"JUROS_MORA"_s).AsFloat() > 0)
            Campo(u"MORA_DIARIA"_s)
                .SetAsFloat(Campo(u"JUROS_MORA"_s).AsFloat() * Campo(u"VALOR"_s).AsFloat() / 100);
        if (Campo(u"MORA_DIARIA"_s).AsFloat() != 0 && Campo(u"VALOR_JUROS"_s).AsFloat() != 0)
            Campo(u"VALOR_JUROS"_s).SetAsFloat(0);
    }
    Calcula_Valor_Liquido();
}

// The counterpart of dbMoraPercExit: fixed interest removes the daily arrears. The percentage is
// cleared too, as leaving its edit would otherwise compute the daily amount again and wipe out the
// interest just typed.
void TF_Titulo_Pagar_Detalhe::DBEdit12Exit(QObject*)
{
    if (Editando() && Campo(u"VALOR_JUROS"_s).AsFloat() != 0 && Campo(u"MORA_DIARIA"_s).AsFloat() != 0) {
        Campo(u"MORA_DIARIA"_s).SetAsFloat(0);
        Campo(u"JUROS_MORA"_s).SetAsFloat(0);
    }
    Calcula_Valor_Liquido();
}

// A discount opens its type and limit date and removes the daily discount. A discount of 0 clears
// the limit date, closes both controls and sends the focus on to the daily discount. The controls
// are opened before the focus moves, because a closed one cannot take it.
void TF_Titulo_Pagar_Detalhe::AdrockDBCalcEdit4Exit(QObject*)
{
    if (Editando()) {
        if (Campo(u"DESCONTO"_s).AsFloat() != 0) {
            Habilita({DBDateEdit4, DBComboBox1}, true);
            DBDateEdit4->SetColor(clWindow);
            DBComboBox1->SetColor(clWindow);
            if (DBDateEdit4->CanFocus()) DBDateEdit4->SetFocus();
            if (Campo(u"DESCONTO_DIARIO"_s).AsFloat() != 0) Campo(u"DESCONTO_DIARIO"_s).SetAsFloat(0);
        } else {
            Campo(u"DATA_DESCONTO"_s).Clear();
            Habilita({DBDateEdit4, DBComboBox1}, false);
            DBComboBox1->SetColor(clMenu);
            if (DBEdit16->CanFocus()) DBEdit16->SetFocus();
        }
    }
    Calcula_Valor_Liquido();
}

// A daily discount replaces the ordinary one together with its limit date. With
// AdrockDBCalcEdit4Exit this lets the discount entered last win.
void TF_Titulo_Pagar_Detalhe::DBEdit16Exit(QObject*)
{
    if (Editando() && Campo(u"DESCONTO_DIARIO"_s).AsFloat() > 0 && Campo(u"DESCONTO"_s).AsFloat() > 0) {
        Campo(u"DESCONTO"_s).SetAsFloat(0);
        Campo(u"DATA_DESCONTO"_s).Clear();
    }
    Calcula_Valor_Liquido();
}

// Saves the title so that its lines have a stored row to refer to; the totals of the split also
// read the title's value from the table. Afterwards the record is open for changes again: Gravar
// sees to that itself, after Grava it has to be done here.
void TF_Titulo_Pagar_Detalhe::GravaTituloAntesDaLinha()
{
    PoeEmEdicao();
    if (lista_.Devolucao().utiliza_devolucao != 0)
        Gravar(Titulo());
    else {
        Grava();
        PoeEmEdicao();
    }
}

// Compares with the value the record was read with, so typing the same number again does not count
// as a change.
bool TF_Titulo_Pagar_Detalhe::ValorAlterado()
{
    const db::TField& valor = Campo(u"VALOR"_s);
    return valor.AsFloat() != valor.OldValue().toDouble();
}

// The common way into the line dialogs: save the title if asked, hand over its data, open the
// dialog on a new or the current line, then reread lines and totals. Both dialogs receive their
// data whichever is opened, so neither keeps the key of an earlier title.
void TF_Titulo_Pagar_Detalhe::AbreLinha(TF_DetailGrid2& dialogo, db::TQuery& linhas, bool nova,
                                        bool gravaTitulo)
{
    if (gravaTitulo) GravaTituloAntesDaLinha();
    // Read after the saving and not before, so the dialogs work with the record as it stands once
    // stored.
    const double chave = Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
    const int devolucao = lista_.Devolucao().utiliza_devolucao;
    F_Titulo_Pagar_Detalhe_Custo->Titulo = TTituloPagarCusto{
        Q_Custo_Titulo_Pagar,  Q_Total_Custo, Campo(u"CODIGO_EMPRESA"_s).AsFloat(), chave, devolucao,
        v_nota_entrada_fechado};
    F_Titulo_Pagar_Detalhe_Modalidade->Titulo =
        TTituloPagarModalidade{Q_Titulo_Modalidade,
                               &lista_.FonteTitulo(),
                               chave,
                               Campo(u"CODIGO_FORNECEDOR"_s).AsFloat(),
                               Campo(u"CODIGO_FAVORECIDO"_s).AsFloat(),
                               devolucao,
                               v_nota_entrada_fechado};
    if (nova)
        dialogo.NovoRegistro(linhas);
    else
        dialogo.AlteraRegistro(linhas);
    ReabreDetalhes();
}

// Adds a cost line. The title is saved in any case, since a new line refers to it and proposes the
// amount left from its stored value. The origin choices are restricted again afterwards.
void TF_Titulo_Pagar_Detalhe::b_adicionaClick(QObject*)
{
    if (!b_adiciona->Enabled() || !PermiteDistribuicao(0)) return;
    AbreLinha(*F_Titulo_Pagar_Detalhe_Custo, *Q_Custo_Titulo_Pagar, true, true);
    desabilita_origem_avulso();
}

// Also reached by a double click on the grid, which does not know whether the button is open;
// hence the test here. An empty grid has no line to change.
void TF_Titulo_Pagar_Detalhe::b_modificaClick(QObject*)
{
    if (!b_modifica->Enabled() || Q_Custo_Titulo_Pagar->IsEmpty() || !PermiteDistribuicao(1)) return;
    // a line changes against the payable as stored: only a new payable or a new value is saved first,
    // so that other changes of the payable may still be discarded
    AbreLinha(*F_Titulo_Pagar_Detalhe_Custo, *Q_Custo_Titulo_Pagar, false,
              Titulo().State() == db::dsInsert || ValorAlterado());
}

// Checks the user's rights over the cost lines; 0 stands for adding, 1 for changing and 2 for
// excluding, which picks the word in the message. A refusal shows the message and aborts, so a
// return means permission. The general right covers all three operations.
bool TF_Titulo_Pagar_Detalhe::PermiteDistribuicao(int operacao)
{
    static const QString kPalavras[] = {u"adicionar"_s, u"alterar"_s, u"excluir"_s};
    const QString palavra = kPalavras[std::clamp(operacao, 0, 2)];
    std::unique_ptr<db::TQuery> q = NovaConsulta(
        {u"SELECT /*PRG #4050*/ PERMITE_EXCLUIR_DISTRIB_FIN FROM NIMBO_RH.FUNCIONARIO WHERE USERNAME = USER"_s});
    q->Open();
    if (q->IsEmpty() || q->FieldByName(u"PERMITE_EXCLUIR_DISTRIB_FIN"_s).AsInteger() == 0) {
        MessageDlg(u"Usuário não possui permissão para "_s + palavra + u" a Distribuição Financeira !"_s,
                   mtInformation, {mbOK});
        Abort();
    }
    // The second right matters only under the approval workflow, and there only for approved or
    // seen titles. Forecasts are exempt, since they are still to be confirmed as an expense.
    if (BuscaConfiguracao(u"APROVACAO_PAGAMENTO"_s).toInt() != 1) return true;
    const QString situacao = Campo(u"SITUACAO_APROVACAO"_s).AsString();
    if (situacao != u"A"_s && situacao != u"V"_s) return true;
    if (Campo(u"ORIGEM"_s).AsString() == u"P"_s) return true;
    std::unique_ptr<db::TQuery> altera = NovaConsulta(
        {u"SELECT /*PRG #4044*/ ALTERAR_DISTRIBUICAO FROM NIMBO_RH.FUNCIONARIO WHERE USERNAME = USER"_s});
    altera->Open();
    // Here a user without a record passes, unlike in the first check, which has already refused
    // that case.
    if (!altera->IsEmpty() && altera->FieldByName(u"ALTERAR_DISTRIBUICAO"_s).AsInteger() == 0) {
        MessageDlg(u"Usuário não possui permissão para "_s + palavra +
                       u" a Distribuição Financeira de Títulos Aprovados ou Vistados !"_s,
                   mtInformation, {mbOK});
        Abort();
    }
    return true;
}

void TF_Titulo_Pagar_Detalhe::SpeedButton4Click(QObject*)
{
    Edit2->setFocus();
    const QVariant v = F_PesquisaGlobal5->Open(
        u"SELECT /*PRG #4044*/ t.id_tabela_rateio \"Tabela\", t.descricao \"Descrição\" FROM nimbo_ger.tabela_rateio t"_s,
        1, 2, 1, pgWordSearch, QString());
    if (v.isNull()) return;
    Edit2->SetText(v.toString());
    Edit2Exit(Edit2);
}

// Shows the table's description beside its number, or nothing for an empty one. SpeedButton5Click
// quotes this caption in its question, so it has to match the number in the edit.
void TF_Titulo_Pagar_Detalhe::Edit2Exit(QObject*)
{
    const QString texto = Edit2->Text().trimmed();
    Label44->SetCaption(texto.isEmpty() ? QString()
                                        : BuscaCampo(u"NIMBO_GER.TABELA_RATEIO"_s, u"DESCRICAO"_s,
                                                     u"ID_TABELA_RATEIO"_s, QString(), texto)
                                              .toString());
}

// Splits the title by a table: saves the title, checks the rights, asks, and lets a database
// procedure create the lines. Since the procedure works on stored data, the title goes first.
void TF_Titulo_Pagar_Detalhe::SpeedButton5Click(QObject*)
{
    // A new title, a changed value or an unsettled title under change is saved. Otherwise the
    // procedure would split the value still standing in the table.
    const db::TDataSetState estado = Titulo().State();
    if (estado == db::dsInsert || ValorAlterado() ||
        (estado == db::dsEdit && Campo(u"DATA_BAIXA"_s).IsNull()))
        GravaTituloAntesDaLinha();
    if (Edit2->Text().trimmed().isEmpty()) return;
    // the table adds lines: the user's right to add them and an entry invoice's guard hold for it too
    PermiteDistribuicao(0);
    RecusaCustoDaNotaEntrada();
    if (MessageDlg(u"Deseja incluir a Distribuição Financeira com base na Tabela "_s + Label44->Caption() +
                       u"?"_s,
                   mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;
    const double tabela = TypedNumber(Edit2->Text(), CaptionBeside(Edit2), true);
    // The block commits on its own, so the lines created stay even if the user discards the
    // title's changes afterwards.
    std::unique_ptr<db::TQuery> bloco = NovaConsulta(
        {u"begin"_s,
         u"  nimbo_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar(p_id_tabela_rateio => :p_id_tabela_rateio,"_s,
         u"    p_sequencial_titulo_pagar => :p_sequencial_titulo_pagar);"_s, u"  commit;"_s, u"end;"_s});
    bloco->ParamByName(u"p_id_tabela_rateio"_s).SetAsFloat(tabela);
    bloco->ParamByName(u"p_sequencial_titulo_pagar"_s)
        .SetAsFloat(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
    bloco->ExecSQL();
    // The lines were written by the database and not through the query, so lines and totals have
    // to be read again to appear.
    ReabreDetalhes();
}
