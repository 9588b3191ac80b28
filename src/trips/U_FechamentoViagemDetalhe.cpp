/*
 * Edits one trip: its header, its revenues, expense items and advances on three tabs, and its
 * closing on a fourth. The trip's record belongs to the list's query, so the header boxes write
 * straight into the list's row. The three tabs and the closing totals take their trip from the
 * expense header row in Q_VerificaLancamento, which therefore has to be opened before them.
 * Handlers that add, change or remove something under the trip first call GravaPendente, so that
 * the trip and its expense header are stored by then. The closing and its undoing run in a
 * database package, after which the stored row is read back; p_fechado and p_fechou then steer
 * what is enabled and what the closing button does.
 */
#include "src/trips/U_FechamentoViagemDetalhe.h"

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/ModoVisualizacao.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/payables/U_AdiantamentoFornecedor.h"
#include "src/payables/U_AdiantamentoFornecedorDetalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/trips/U_FechamentoViagemDetalheDespesa.h"
#include "src/trips/U_FechamentoViagemDetalheReceitas.h"
#include "src/trips/U_Fretes_CTRC.h"
#include "src/trips/U_Fretes_CTRC_Detalhe.h"

using namespace vcl;
using namespace Qt::StringLiterals;

// Points at the dialog made last: the constructor sets it before build() runs, and the destructor
// clears it only while it still points at the dialog being destroyed, so that the end of an older
// dialog does not wipe out a newer one.
TF_FechamentoViagemDetalhe* F_FechamentoViagemDetalhe = nullptr;

namespace {

// The trip's revenues: its freight documents ('F') and the receivable titles recorded as its
// revenues ('T'), with their total over all rows.
const char* const kSqlReceitas =
    R"(SELECT /*PRG# 8242*/ X.*, SUM(X.VALOR_TOTAL) OVER () VALOR_BRUTO FROM (
SELECT 'F' TIPO_REGISTRO, C.ID_FRETE_CTRC CHAVE, TO_CHAR(C.NUMERO_CTRC) DOCUMENTO,
       DECODE(C.TIPO_VIAGEM, 'I', 'Ida', 'V', 'Volta') TIPO,
       C.ID_ENTIDADE_DESTINATARIO, E.NOME NOME_DESTINATARIO, C.PESO_FRETE, C.VALOR_TOTAL,
       C.DATA_EMISSAO, C.CODIGO_EMPRESA, C.SITUACAO, TO_NUMBER(NULL) SEQUENCIAL_TITULO_RECEBER
  FROM NIMBO_PEC.FRETE_CTRC C, NIMBO_VEN.ENTIDADE E
 WHERE C.ID_ENTIDADE_DESTINATARIO = E.ID_ENTIDADE
   AND C.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA
UNION ALL
SELECT 'T' TIPO_REGISTRO, R.ID_RECEITA_VIAGEM CHAVE, T.NUMERO_TITULO DOCUMENTO,
       DECODE(R.TIPO_VIAGEM, 'I', 'Ida', 'V', 'Volta') TIPO,
       R.ID_ENTIDADE_DESTINATARIO, E.NOME NOME_DESTINATARIO, R.PESO PESO_FRETE, T.VALOR VALOR_TOTAL,
       T.DATA_EMISSAO, T.CODIGO_EMPRESA, '' SITUACAO, R.SEQUENCIAL_TITULO_RECEBER
  FROM NIMBO_VEN.RECEITA_VIAGEM R, NIMBO_FIN.TITULO_RECEBER T, NIMBO_VEN.ENTIDADE E
 WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
   AND E.ID_ENTIDADE(+) = R.ID_ENTIDADE_DESTINATARIO
   AND R.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA) X)";

// The advances linked to the trip; what is compensated is the paid value of the payable's
// entry-invoice instalments and the reimbursed value. The creation is shown by its day; a day
// computed here would reach the screen as a plain number.
const char* const kSqlAdiantamentos =
    R"(SELECT /*prg# 8242*/ X.*, SUM(X.VALOR_ADIANTAMENTO) OVER () T_VALOR_ADIANTAMENTO,
       SUM(X.VALOR_RESARCIMENTO) OVER () T_VALOR_RESARCIMENTO FROM (
SELECT AF.ID_ADIANTAMENTO_FORNECEDOR, AF.CODIGO_EMPRESA, AF.CODIGO_FORNECEDOR,
       AF.DATA_CRIACAO, AF.USUARIO_CRIACAO,
       AF.VALOR_ADIANTAMENTO, AF.OBSERVACAO,
       NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(AF.ID_ADIANTAMENTO_FORNECEDOR) VALOR_RESARCIMENTO,
       AF.SEQUENCIAL_TITULO_PAGAR, E.RAZAO_SOCIAL DESCRICAO_EMPRESA, FN.RAZAO_SOCIAL DESCRICAO_FORNECEDOR,
       NVL((SELECT SUM(NVL(VN.VALOR_PAGO, 0)) FROM NIMBO_MAT.VENCIMENTOS_NOTA VN
             WHERE VN.SEQUENCIAL_TITULO_PAGAR = AF.SEQUENCIAL_TITULO_PAGAR), 0) +
       NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(AF.ID_ADIANTAMENTO_FORNECEDOR) VALOR_COMPENSADO,
       AV.ID_ADIANTAMENTO_VIAGEM
  FROM NIMBO_FIS.EMPRESA E, NIMBO_MAT.FORNECEDOR FN, NIMBO_FIN.ADIANTAMENTO_FORNECEDOR AF,
       NIMBO_VEN.ADIANTAMENTO_VIAGEM AV
 WHERE AF.CODIGO_EMPRESA = E.CODIGO_EMPRESA
   AND AF.CODIGO_FORNECEDOR = FN.CODIGO_FORNECEDOR
   AND AF.ID_ADIANTAMENTO_FORNECEDOR = AV.ID_ADIANTAMENTO_FORNECEDOR
   AND AV.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA) X)";

// The two window sums repeat the same totals on each row, so the texts under the grid can show
// them from whatever row is current. Items 'D' 100, 'D' 50 and 'M' 30 give 150 and 30 on all three
// rows. The outer join keeps an item whose group is empty or unknown, and OBSERV_TRUNC cuts the
// note to 70 characters for the grid.
const char* const kSqlItens = R"(SELECT /*PRG# 8242*/ X.*,
       SUM(DECODE(X.TIPO_DESPESA, 'D', X.VALOR_DESPESA, 0)) OVER () VALOR_TOTAL_VISTA,
       SUM(DECODE(X.TIPO_DESPESA, 'M', X.VALOR_DESPESA, 0)) OVER () VALOR_TOTAL_PRAZO FROM (
SELECT V.*, G.DESCRICAO DESCRICAO_GRUPO, SUBSTR(V.OBSERVACAO, 1, 70) OBSERV_TRUNC
  FROM NIMBO_FRO.V_ITEM_LANCAMENTO_DESPESA V, NIMBO_FRO.GRUPO_DESPESA G
 WHERE G.ID_GRUPO_DESPESA(+) = V.ID_GRUPO_DESPESA
   AND V.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA) X
 ORDER BY X.SEQUENCIAL_ITEM_LANCAMENTO)";

// Advances less the cash expenses ('D'); the expenses on term ('M') are listed, never counted.
const char* const kSqlDadosFechamento = R"(SELECT /*PRG# 8242*/ SUM(VALOR_DESPESA) VALOR_DESPESAS,
       SUM(VALOR_ADIANTAMENTO) VALOR_ADIANTAMENTO,
       SUM(VALOR_ADIANTAMENTO) - SUM(VALOR_DESPESA) TOTAL FROM (
SELECT DECODE(T.TIPO_DESPESA, 'D', SUM(NVL(I.VALOR_DESPESA, 0)), 0) VALOR_DESPESA, 0 VALOR_ADIANTAMENTO
  FROM NIMBO_FRO.ITEM_LANCAMENTO_DESPESA I, NIMBO_FRO.TIPO_DESPESA T, NIMBO_FRO.LANCAMENTO_DESPESA L
 WHERE I.SEQUENCIAL_CONTROLE = L.SEQUENCIAL_CONTROLE
   AND I.SEQUENCIAL_TIPO_DESPESA = T.SEQUENCIAL_TIPO_DESPESA
   AND L.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA
 GROUP BY T.TIPO_DESPESA
UNION ALL
SELECT 0 VALOR_DESPESA, AF.VALOR_ADIANTAMENTO
  FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR AF, NIMBO_VEN.ADIANTAMENTO_VIAGEM AV
 WHERE AF.ID_ADIANTAMENTO_FORNECEDOR = AV.ID_ADIANTAMENTO_FORNECEDOR
   AND AV.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA))";

// Reads a ledger account together with its cost objects, for verifica_conta_contabil.
// CODIGO_OBJETO_CUSTO is filled only when exactly one object is linked: with a count of 1 the
// DECODE takes that one, with 0 or 3 it yields null. The outer join to OBJETO_CUSTO then still
// returns the account, without a description. The account may belong to the trip's company or to a
// company it is a branch of.
const char* const kSqlContaContabil = R"(SELECT /*PRG# 8242*/ X.*, O.DESCRICAO FROM (
SELECT E.CODIGO_EMPENHO, C.POSSUI_CENTRO_CUSTO,
       (SELECT COUNT(*) FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO
         WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO,
       DECODE((SELECT COUNT(*) FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO
                WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL), 1,
              (SELECT MAX(CO.CODIGO_OBJETO_CUSTO) FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO
                WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL), NULL) CODIGO_OBJETO_CUSTO,
       C.CODIGO_CONTA_CONTABIL, C.CONTA
  FROM NIMBO_GER.EMPENHO E, NIMBO_FIS.CONTA_CONTABIL C
 WHERE E.CODIGO_EMPENHO = C.CONTA
   AND E.CODIGO_EMPENHO = :CODIGO_EMPENHO
   AND (C.CODIGO_EMPRESA = :CODIGO_EMPRESA
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F
                                 WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))) X,
       NIMBO_GER.OBJETO_CUSTO O
 WHERE O.CODIGO_OBJETO_CUSTO(+) = X.CODIGO_OBJETO_CUSTO)";

// The searches of the header.
const char* const kSqlVeiculos =
    R"(SELECT /*PRG# 8242*/ DISTINCT SUBSTR(NIMBO_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO), 1, 30) "Descrição",
       E.CODIGO_EQUIPAMENTO "Código", E.NUMERO_PLACA "Placa", F.NOME "Motorista"
  FROM NIMBO_FRO.EQUIPAMENTO E, NIMBO_VEN.PARAMETRO_EQUIPAMENTO P, NIMBO_RH.FUNCIONARIO F
 WHERE P.CODIGO_EQUIPAMENTO(+) = E.CODIGO_EQUIPAMENTO
   AND F.CODIGO_FUNCIONARIO(+) = P.CODIGO_MOTORISTA
   AND E.ATIVO_INATIVO = 'A')";
// The header searches hand back the second column, since PesquisaCabecalho asks for column 2 and
// searches by column 1. The code must therefore stay second and the name first in these
// statements; swapping them would write a name into a code field.
const char* const kSqlMotoristas =
    R"(SELECT /*PRG# 8242*/ NOME "Nome", CODIGO_FUNCIONARIO "Código" FROM NIMBO_RH.FUNCIONARIO)";
// Keeps the same column order as the other header searches: the name to search by, then the key
// that goes into the trip.
const char* const kSqlTransportadoras =
    R"(SELECT /*PRG# 8242*/ RAZAO_SOCIAL "Razão Social", SEQUENCIAL_TRANSPORTADORA "Código" FROM NIMBO_VEN.TRANSPORTADORA)";
// Leaves out the category set in the company's own parameters. The :EMPRESA placeholder is
// recognised by its text in PesquisaCabecalho, which supplies the trip's company for it; renaming
// it here alone would leave it without a value.
const char* const kSqlCategorias = R"(SELECT /*PRG# 8242*/ C.DESCRICAO "Descrição", C.CODIGO "Código"
  FROM NIMBO_FRO.CATEGORIA_VIAGEM C
 WHERE NOT EXISTS (SELECT 1 FROM NIMBO_VEN.PARAMETROS P
                    WHERE P.CODIGO_EMPRESA = :EMPRESA
                      AND P.ID_CATEGORIA_VIAGEM = C.ID_CATEGORIA_VIAGEM))";

// The trip's row as stored, read again after the trip package changed it.
const char* const kSqlViagem = R"(SELECT /*PRG# 8242*/ * FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA
 WHERE ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA)";

// The searches of the closing parameters.
const char* const kSqlContas = R"(SELECT /*PRG# 8242*/ C.NUMERO_CONTA "Conta", C.NOME "Nome", A.NOME "Agência"
  FROM NIMBO_FIN.CONTA_CORRENTE C, NIMBO_FIN.AGENCIA A
 WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA
   AND C.CODIGO_EMPRESA = :EMPRESA
   AND C.ATIVA = 'S')";
// The condition TRANSFERENCIA = 0 is repeated in Edit2Exit, which looks up the name of a typed
// code. The two have to stay alike, or the search would offer a code whose name the box then fails
// to find.
const char* const kSqlHistoricos =
    R"(SELECT /*PRG# 8242*/ DESCRICAO "Descrição", CODIGO_HISTORICO_BANCARIO "Código",
       CODIGO_ESPECIE_MOVIMENTO "Movimento"
  FROM NIMBO_FIN.HISTORICO_BANCARIO
 WHERE TRANSFERENCIA = 0)";
// Leaf ledger accounts of the trip's company or of a company it is a branch of.
const char* const kSqlContasContabeis =
    R"(SELECT /*PRG# 8242*/ DISTINCT P.DESCRICAO "Descrição", P.CODIGO_EMPENHO "Conta Contábil"
  FROM NIMBO_GER.EMPENHO P, NIMBO_GER.GRUPO_EMPENHO G
 WHERE P.CODIGO_GRUPO_EMPENHO = G.CODIGO_GRUPO_EMPENHO
   AND G.TIPO IN ('D', 'I')
   AND P.ATIVO = 1
   AND P.TIPO_EMPENHO_FINANCEIRO = 1
   AND EXISTS (SELECT 1 FROM NIMBO_FIS.CONTA_CONTABIL CC
                WHERE CC.CONTA = P.CODIGO_EMPENHO
                  AND (CC.CODIGO_EMPRESA = :CODIGO_EMPRESA
                       OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F
                                                 WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))
                  AND NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0))";
// The commitments of the cost objects the user's employee record is linked to.
const char* const kSqlEmpenhos =
    R"(SELECT /*PRG# 8242*/ DISTINCT P.DESCRICAO "Descrição", E.CODIGO_EMPENHO "Código Empenho"
  FROM NIMBO_GER.OBJETO_CUSTO_FUNCIONARIO O, NIMBO_GER.EMPENHO_CONTA E, NIMBO_GER.EMPENHO P,
       NIMBO_GER.GRUPO_EMPENHO G, NIMBO_RH.FUNCIONARIO F
 WHERE O.CODIGO_OBJETO_CUSTO = E.CODIGO_OBJETO_CUSTO
   AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND E.CODIGO_EMPENHO = P.CODIGO_EMPENHO
   AND P.CODIGO_GRUPO_EMPENHO = G.CODIGO_GRUPO_EMPENHO
   AND G.TIPO IN ('D', 'I')
   AND O.CODIGO_FUNCIONARIO = F.CODIGO_FUNCIONARIO
   AND F.USERNAME = :USUARIO
   AND P.ATIVO = 1
   AND P.TIPO_EMPENHO_FINANCEIRO = 1)";
// Brings back the code, not the key: Edit6Exit translates the code into SEQUENCIAL_ESPECIE_TITULO,
// which is what the closing receives.
const char* const kSqlEspecies =
    R"(SELECT /*PRG# 8242*/ DESCRICAO "Descrição", CODIGO_ESPECIE "Código" FROM NIMBO_FIN.ESPECIE_TITULO)";

// The zeros of the picture are digits shown in any case, so an amount of 0 still appears with one
// digit before the decimal mark and two after it. It is set anew after each opening, through
// valores().
const QString kFormatoValorDetalhe = u"##,###,##0.00"_s;
const Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;

// The window colour for a box that takes input, the menu colour for one that does not.
void pinta(QWidget* w, bool habilitado)
{
    // HabilitaPainel passes the search buttons along with the boxes. The two casts let through
    // what is both a control and an edit box; the rest keeps its colour.
    if (auto* c = dynamic_cast<TControl*>(w)) {
        if (dynamic_cast<TCustomEdit*>(w)) c->SetColor(habilitado ? clWindow : clMenu);
    }
}

// A code box with its search button, which F3 in the box clicks while it is enabled.
template <class T> ui::Box comPesquisa(ui::Make<T>&& box, TSpeedButton*& botao, const QString& nome)
{
    // Takes the box as already bound by its caller and gives it the common width, so that the code
    // boxes line up. The button's pointer is filled in here, while the links by SearchButton and
    // OnClick are made in build() once both exist.
    return ui::Row({0, 0, 0, 0}, 2,
                   {std::move(box).Width(90),
                    ui::Make(botao, nome, u"…"_s).Hint(u"Pesquisa (F3)"_s).Width(24).Set([](TSpeedButton& b) {
                        // The button stays out of the tab order, so that Tab goes from one box to
                        // the next; from the keyboard the search is reached with F3.
                        b.SetTabStop(false);
                    })});
}

void negrito(TDBText& t)
{
    t.SetFontBold(true);
}

void negrito(TLabel& t)
{
    t.SetFontBold(true);
}

// A name or value of the header, in bold, that keeps the width of its cell whatever it shows: a
// lookup that brings a longer name moves nothing beside it (a name beyond the cell is cut).
void nomeDoCabecalho(TDBText& t)
{
    negrito(t);
    t.setSizePolicy(QSizePolicy::Ignored, t.sizePolicy().verticalPolicy());
}

// A text of a parameter box as a number bound by the current format; empty is a typed null.
void ligaNumero(db::TParam& p, const QString& texto)
{
    // The type is set before the text is examined, so that the parameter is a number also on the
    // path that only clears it.
    p.SetDataType(db::ftFloat);
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        p.Clear();
        return;
    }
    bool ok = false;
    // The text is read with Brazilian separators whatever the workstation's settings: "1.234,50"
    // becomes 1234.5. The result counts only if ok is true, as a failed conversion returns 0.
    const double v = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(t, &ok);
    // A text that is no number stops the caller with an exception instead of being bound as 0; in
    // the closing this happens before the statement is executed, so nothing has changed in the
    // database by then.
    if (!ok) throw Exception(u"'%1' não é um número válido"_s.arg(t));
    p.SetAsFloat(v);
}

// Binds a date box, with a typed null when it holds no usable date. Both of the closing's dates
// pass through here, and the one that belongs to the panel not in use is empty and so arrives as
// null.
void ligaData(db::TParam& p, const TcxDateEdit& e)
{
    p.SetDataType(db::ftDate);
    const QString t = e.Text();
    // Three cases count as no date: blank text, the text an empty date box shows, and a text that
    // does not give a valid date.
    if (t.trimmed().isEmpty() || t == TCustomDateEdit::EmptyText() || !e.Date().isValid())
        p.Clear();
    else
        p.SetAsDate(e.Date());
}

// Tells whether a date box has been left unfilled, for the checks before the closing. The text of
// an empty date box is not blank, hence the second comparison beside the trimmed one.
bool dataVazia(const TcxDateEdit& e)
{
    return e.Text().trimmed().isEmpty() || e.Text() == TCustomDateEdit::EmptyText();
}

// Amounts computed by a statement are typed by the first row read; a first opening without rows
// leaves them text. They are numbers, with the picture of the screens.
void valores(db::TDataSet& d, std::initializer_list<const char*> campos)
{
    // A field that the dataset does not have is passed over, so a list of names may be given
    // without checking the columns first.
    for (const char* c : campos)
        if (db::TField* f = d.FindField(QString::fromLatin1(c))) {
            // Integer and float fields keep their type and just get the picture; anything else is
            // turned into a float, as an amount left as text would ignore a numeric format.
            if (f->DataType() != db::ftFloat && f->DataType() != db::ftInteger) f->setType(db::ftFloat);
            f->SetDisplayFormat(kFormatoValorDetalhe);
        }
}

// Reopens a tab's query; its controls hear of it once its display formats are set.
void reabre(db::TQuery& q)
{
    // Closing and opening would otherwise make the bound grid and texts redraw twice, the second
    // time before AfterOpen has set types and formats.
    q.DisableControls();
    struct Volta
    {
        db::TQuery& q;
        // Runs on leaving the function, also when Open fails with an exception. Without it a
        // failed opening would leave the tab's controls cut off from the query for good.
        ~Volta() { q.EnableControls(); }
    } volta{q};
    // The opening runs the query's own handlers: BeforeOpen binds the trip found in the expense
    // header at this moment, and AfterOpen sets the formats again. A reopened tab thus follows a
    // header row that was read since the last opening.
    q.Close();
    q.Open();
}

// One column as a tab's list writes it. The flag comes last with a default, so that an ordinary
// column is given with three values and a summed one adds true. Captions carry accents and are
// read as UTF-8; field names are plain Latin letters.
struct Coluna
{
    const char* campo;
    const char* titulo;
    int largura;
    bool soma = false; // summed in the footer
};

// A tab's read-only grid: its columns, each named after its view and field.
void colunas(TcxGridDBTableView& v, db::TDataSource* ds, std::initializer_list<Coluna> lista)
{
    // The grid only shows: editing, inserting and deleting in it are switched off, as changes go
    // through the tab's buttons and their dialogs.
    v.SetDataSource(ds);
    v.OptionsData.Editing = false;
    v.OptionsData.Inserting = false;
    v.OptionsData.Deleting = false;
    // The selection covers the whole row, which suits buttons that act on the current record and
    // not on a cell.
    v.OptionsSelection.CellSelect = false;
    for (const Coluna& c : lista) {
        const QString campo = QString::fromLatin1(c.campo);
        // The view's name goes in front of the field's, because one field may stand in two grids:
        // DESCRICAO_DESPESA in the expense view becomes cxGrid2DBTableView1DESCRICAO_DESPESA, and
        // no two columns of the form share a name.
        TcxGridDBColumn& col =
            v.CreateColumn(v.objectName() + campo, campo, QString::fromUtf8(c.titulo), c.largura);
        col.ReadOnly = true;
        if (c.soma) {
            // The footer appears as soon as one column asks for a sum; a grid without summed
            // columns, such as the expenses, has none.
            v.OptionsView.Footer = true;
            v.AddFooterSummary(col, skSum, u",0.00"_s);
        }
    }
    // Once, after the last column, so that the view is laid out with its full set of columns and
    // the footer.
    v.LayoutChanged();
}

// A total under a tab's grid: its caption, and the text that shows the field.
struct Total
{
    QString rotulo;
    // A reference to the form's own member pointer: the text does not exist yet when the total is
    // described, and paginaGrade fills the pointer when it makes the control.
    TDBText*& texto;
    QString nome;
    db::TDataSource* ds;
    QString campo;
};

// A grid tab: its buttons in a row, the grid with its view over the rest of the page, and the
// tab's totals, where it has any, in a row under the grid at its right.
ui::Box paginaGrade(std::initializer_list<ui::Item> botoes, ui::Make<TcxGrid>&& grade,
                    ui::Make<TcxGridDBTableView>&& visao,
                    std::function<void(TcxGridDBTableView&)> colunasDaVisao,
                    std::initializer_list<Total> totais = {})
{
    // The stretch added after the buttons takes up the rest of the row, which keeps them together
    // at the left.
    ui::Box barra = ui::Row({0, 0, 0, 0}, 4, botoes);
    barra.items.push_back(ui::Stretch());
    ui::Box pagina =
        ui::Column({4, 4, 4, 4}, 4,
                   {std::move(barra),
                    std::move(grade).Stretch(1).Owns({std::move(visao).Set(std::move(colunasDaVisao))})});
    // Without totals the page ends at the grid, and no empty row is left under it.
    if (totais.size() == 0) return pagina;
    ui::Box rodape = ui::Row({0, 0, 0, 0}, 6, {ui::Stretch()});
    for (const Total& t : totais) {
        // The gap goes between totals, not before the first. The comparison of addresses finds the
        // first one, as the elements of an initializer list lie one after another; with two totals
        // a single gap is added, before the second.
        if (&t != totais.begin()) rodape.items.push_back(ui::Gap(16));
        rodape.items.push_back(ui::Text(t.rotulo, kDireita));
        rodape.items.push_back(
            ui::Make(t.texto, t.nome).MinWidth(110).Data(t.ds, t.campo).Set([](TDBText& d) {
                negrito(d);
                d.setAlignment(kDireita);
            }));
    }
    pagina.items.push_back(std::move(rodape));
    return pagina;
}

// The state boxes of the advance list as its statement's parameters.
void estados(TF_AdiantamentoFornecedor& l, db::TQuery& m)
{
    // Called by both paths that open the advance list, after its statement has its final text and
    // before Open. On the path that changes an advance the statement is set anew first, so
    // parameters filled earlier could not be relied on.
    m.ParamByName(u"ADIANTAMENTO_VIAGEM"_s).SetAsInteger(1);
    m.ParamByName(u"CKPENDENTE"_s).SetAsString(l.ckPendente->Checked() ? u"S"_s : u"N"_s);
    m.ParamByName(u"CKCOMPENSADO"_s).SetAsString(l.ckCompensado->Checked() ? u"S"_s : u"N"_s);
    m.ParamByName(u"CKINCOMPLETO"_s).SetAsString(l.ckIncompleto->Checked() ? u"S"_s : u"N"_s);
    m.ParamByName(u"dataFiltro"_s).SetAsString(u"C"_s);
}

} // namespace

TF_FechamentoViagemDetalhe::TF_FechamentoViagemDetalhe(TComponent* owner, const TFechamentoViagemLista& lista)
    : TF_DetailGrid5(owner), Lista(lista)
{
    // the item dialog made at creation binds to this dialog's item source
    F_FechamentoViagemDetalhe = this;
    // The controls and queries are made here, ahead of OnCreate, so the two dialogs created there
    // find this dialog's item source and the global pointer already in place.
    build();
    OnCreate = [this](QObject* s) {
        FormCreate(s);
        // The item dialog and the advance list are made once and kept as long as this dialog,
        // while the revenue and document dialogs are made for one click and freed after it. What a
        // use leaves behind in these two is therefore still there at the next one, which is why
        // the handlers reset it.
        despesa_ = Create<TF_FechamentoViagemDetalheDespesa>(this);
        F_FechamentoViagemDetalheDespesa = despesa_;
        adiantamentos_ = Create<TF_AdiantamentoFornecedor>(this);
        // Empty means not yet taken: SpeedButton9Click then keeps the statement of the advance
        // list just created before it adds its own condition.
        SQL_AdiantamentFornecedor.clear();
    };
    OnDestroy = [this](QObject*) {
        if (despesa_) despesa_->Free();
        despesa_ = nullptr;
        if (F_FechamentoViagemDetalheDespesa == despesa_) F_FechamentoViagemDetalheDespesa = nullptr;
        if (adiantamentos_) adiantamentos_->Free();
        adiantamentos_ = nullptr;
    };
    ui::Form(this).OnShow(&TF_FechamentoViagemDetalhe::FormShow);
    // a trip left unchanged goes back to browsing, so that moving in the list posts nothing
    OnClose = [this](QObject* s, TCloseAction& a) {
        FormClose(s, a);
        // FormClose may refuse the closing by setting caNone; the dialog then stays open and the
        // edit must go on. A record still being inserted is not touched here, since the condition
        // asks for the edit state alone.
        if (a != caNone && MainTable && MainTable->State() == db::dsEdit) MainTable->Cancel();
    };
}

TF_FechamentoViagemDetalhe::~TF_FechamentoViagemDetalhe()
{
    if (F_FechamentoViagemDetalhe == this) F_FechamentoViagemDetalhe = nullptr;
}

db::TQuery& TF_FechamentoViagemDetalhe::Viagem() const
{
    // Fields of the trip are reached through this method, while Edit, Post and the state are asked
    // of MainTable. The code relies on both being the same record: PesquisaCabecalho, for
    // instance, puts MainTable into edit and then sets a field here.
    if (Lista.Q_ViagemTransportadora) return *Lista.Q_ViagemTransportadora;
    return *MainTable;
}

double TF_FechamentoViagemDetalhe::IdViagem() const
{
    // Keys are carried as doubles throughout the dialog and bound as floats. A double holds whole
    // numbers exactly up to 2 to the power of 53, so a sequence key passes through unchanged.
    return Viagem().FieldByName(u"ID_VIAGEM_TRANSPORTADORA"_s).AsFloat();
}

QVariant TF_FechamentoViagemDetalhe::ViagemDoLancamento() const
{
    // Returns an invalid value when the expense header is not open or has no row. The tabs'
    // queries turn that into a null trip, and GravaPendente takes it as the sign that the header
    // must be read again after saving.
    if (!Q_VerificaLancamento->Active() || Q_VerificaLancamento->IsEmpty()) return QVariant();
    return Q_VerificaLancamento->FieldByName(u"ID_VIAGEM_TRANSPORTADORA"_s).Value();
}

bool TF_FechamentoViagemDetalhe::Editando() const
{
    // Insertion counts as editing too: a new trip accepts lookups and is saved by GravaPendente in
    // the same way as one being changed. Without a MainTable the answer is no.
    return MainTable && (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert);
}

void TF_FechamentoViagemDetalhe::build()
{
    setObjectName(u"F_FechamentoViagemDetalhe"_s);
    SetCaption(u"Detalhe do Fechamento da Viagem"_s);
    resize(1000, 660);
    // Must come before the layout: the pages bind their grids and texts to the data sources as
    // they are made, and those sources are created here.
    buildConsultas();

    // The header works on the list's data source and not on one of its own, so that what is typed
    // here and what the list shows are the same row.
    db::TDataSource* ds = Lista.DS_ViagemTransportadora;

    ui::Lay(ClientArea,
            ui::Column({4, 4, 4, 4}, 4,
                       {
                           UI_MAKE(Panel1).Holds(cabecalho(ds)),
                           UI_MAKE(PageControl1)
                               .Stretch(1)
                               .Owns({
                                   UI_MAKE(TabSheet1, u"Receitas"_s).Holds(paginaReceitas()),
                                   UI_MAKE(TabSheet2, u"Despesas"_s).Holds(paginaDespesas()),
                                   UI_MAKE(TabSheet3, u"Adiantamento"_s).Holds(paginaAdiantamentos()),
                                   UI_MAKE(TabSheet4, u"Fechamento Viagem"_s).Holds(paginaFechamento()),
                               })
                               .OnChange(&TF_FechamentoViagemDetalhe::PageControl1Change),
                       }));
    FirstTabField = cxDBDateEdit1;

    // The entries click the tab's buttons instead of calling the handlers, so that menu, shortcut
    // and button share one path. The handlers check again that their button is enabled, as a
    // shortcut may arrive while the button is not available.
    UI_MENU(PopupMenu3, cxGrid1DBTableView1,
            {
                UI_MENU_ENTRY(Adiciona2, u"&Adiciona"_s, u"Ins"_s).Clicks(b_adiciona),
                UI_MENU_ENTRY(Exclui2, u"&Exclui"_s, u"Ctrl+Del"_s).Clicks(b_exclui),
                UI_MENU_ENTRY(DetalhesdoCTRC1, u"&Detalhes do CTRC"_s, u"Return"_s).Clicks(SpeedButton3),
            });
    cxGrid1DBTableView1->SetPopupMenu(PopupMenu3);
    // the base's grid menu serves the expense items
    ui::Clicks(Adiciona1, SpeedButton4);
    // These three entries are inherited from the base form; here they are just tied to the buttons
    // of the expense tab, and Modifica1 gets Return as its shortcut to match the other two grids.
    ui::Clicks(Modifica1, SpeedButton6);
    ui::Clicks(Exclui1, SpeedButton5);
    Modifica1->SetShortCut(TextToShortCut(u"Return"_s));
    cxGrid2DBTableView1->SetPopupMenu(PopupMenu2);
    UI_MENU(PopupMenu4, cxGrid3DBTableView1,
            {
                UI_MENU_ENTRY(Adiciona3, u"&Adiciona"_s, u"Ins"_s).Clicks(SpeedButton7),
                UI_MENU_ENTRY(Modifica3, u"&Modifica"_s, u"Return"_s).Clicks(SpeedButton9),
                UI_MENU_ENTRY(Exclui3, u"&Exclui"_s, u"Ctrl+Del"_s).Clicks(SpeedButton8),
            });
    cxGrid3DBTableView1->SetPopupMenu(PopupMenu4);

    b_FecharFrete->OnClick = [this](QObject* s) { b_FecharFreteClick(s); };
    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    // Ctrl+Tab and Ctrl+Shift+Tab turn the tabs from anywhere in the dialog, as a user's click does
    OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers shift) {
        // Qt reports Tab with Shift held as Key_Backtab, while some paths deliver Key_Tab with the
        // modifier, so the backward turn accepts both. The modifiers are compared exactly: a
        // combination with Alt added does not turn the page.
        const bool adiante = key == Qt::Key_Tab && shift == Qt::ControlModifier;
        const bool atras = (key == Qt::Key_Backtab || key == Qt::Key_Tab) &&
                           shift == (Qt::ControlModifier | Qt::ShiftModifier);
        if (!adiante && !atras) return;
        // Marks the key as used, so that it does not also move the focus.
        key = 0;
        const int n = PageControl1->count();
        // The remainder makes the tabs go round. With four tabs, forward from the last is (3 + 1)
        // % 4 = 0, and backward from the first is (0 + 3) % 4 = 3; adding n - 1 in place of
        // subtracting 1 avoids a negative index.
        PageControl1->setCurrentIndex((PageControl1->currentIndex() + (adiante ? 1 : n - 1)) % n);
    };

    b_veiculo->OnClick = [this](QObject* s) { b_veiculoClick(s); };
    b_motorista->OnClick = [this](QObject* s) { b_motoristaClick(s); };
    b_Transportadora->OnClick = [this](QObject* s) { b_TransportadoraClick(s); };
    b_Categoria->OnClick = [this](QObject* s) { b_CategoriaClick(s); };
    // Ties each code box to its button for F3. The exit handlers set below do the lookup for a
    // typed code, and the search handlers call them as well, so both ways of filling a box end in
    // the same code.
    DBEdit1->SearchButton = b_veiculo;
    DBEdit2->SearchButton = b_motorista;
    DBEdit6->SearchButton = b_Transportadora;
    DBEdit8->SearchButton = b_Categoria;
    DBEdit1->OnExit = [this](QObject* s) { DBEdit1Exit(s); };
    DBEdit2->OnExit = [this](QObject* s) { DBEdit2Exit(s); };
    DBEdit6->OnExit = [this](QObject* s) { DBEdit6Exit(s); };
    DBEdit8->OnExit = [this](QObject* s) { DBEdit8Exit(s); };
    DBEdit3->OnExit = [this](QObject* s) { DBEdit3Exit(s); };
    // The final reading shares the handler of the initial one, since the distance depends on both
    // and has to be worked out again whichever of them changes.
    DBEdit4->OnExit = [this](QObject* s) { DBEdit3Exit(s); };

    b_adiciona->OnClick = [this](QObject* s) { b_adicionaClick(s); };
    b_exclui->OnClick = [this](QObject* s) { b_excluiClick(s); };
    SpeedButton3->OnClick = [this](QObject* s) { SpeedButton3Click(s); };
    SpeedButton4->OnClick = [this](QObject* s) { SpeedButton4Click(s); };
    SpeedButton6->OnClick = [this](QObject* s) { SpeedButton6Click(s); };
    SpeedButton5->OnClick = [this](QObject* s) { SpeedButton5Click(s); };
    // A double click on an item does what the modify button does, including its checks for an
    // enabled button and an existing row.
    cxGrid2DBTableView1->OnDblClick = [this](QObject* s) { SpeedButton6Click(s); };
    SpeedButton7->OnClick = [this](QObject* s) { SpeedButton7Click(s); };
    SpeedButton9->OnClick = [this](QObject* s) { SpeedButton9Click(s); };
    SpeedButton8->OnClick = [this](QObject* s) { SpeedButton8Click(s); };

    SpeedButton10->OnClick = [this](QObject* s) { SpeedButton10Click(s); };
    SpeedButton11->OnClick = [this](QObject* s) { SpeedButton11Click(s); };
    SpeedButton12->OnClick = [this](QObject* s) { SpeedButton12Click(s); };
    SpeedButton13->OnClick = [this](QObject* s) { SpeedButton13Click(s); };
    SpeedButton1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
    Edit1->SearchButton = SpeedButton10;
    Edit2->SearchButton = SpeedButton11;
    Edit3->SearchButton = SpeedButton12;
    Edit5->SearchButton = SpeedButton13;
    Edit6->SearchButton = SpeedButton1;
    Edit1->OnExit = [this](QObject* s) { Edit1Exit(s); };
    Edit2->OnExit = [this](QObject* s) { Edit2Exit(s); };
    Edit3->OnExit = [this](QObject* s) { Edit3Exit(s); };
    Edit5->OnExit = [this](QObject* s) { Edit5Exit(s); };
    Edit6->OnExit = [this](QObject* s) { Edit6Exit(s); };
}

// Lays out the header over the trip's record. Beside a code box stands a bold text bound to a
// field of the same record, such as MOTORISTA_NOME; the exit handlers fill that field, and the
// text follows by its binding, so no handler has to write to a label here.
ui::Box TF_FechamentoViagemDetalhe::cabecalho(db::TDataSource* ds)
{
    const auto rotulo = [](const char* t) { return ui::Text(QString::fromUtf8(t), kDireita); };
    return ui::Column(
        {6, 4, 6, 4}, 3,
        {
            ui::Grid(
                {
                    ui::At(0, 0, rotulo("Data")),
                    ui::At(0, 1, UI_MAKE(cxDBDateEdit1).Width(110).Data(ds, u"DATA"_s)),
                    ui::At(0, 2, rotulo("Transportadora")),
                    ui::At(0, 3,
                           comPesquisa(UI_MAKE(DBEdit6).Data(ds, u"SEQUENCIAL_TRANSPORTADORA"_s),
                                       b_Transportadora, u"b_Transportadora"_s)),
                    ui::At(0, 4, 1, 3,
                           UI_MAKE(DBText_RazaoSocial).Data(ds, u"RAZAO_SOCIAL"_s).Set([](TDBText& t) {
                               nomeDoCabecalho(t);
                           })),
                    ui::At(1, 0, rotulo("Veículo")),
                    ui::At(1, 1,
                           comPesquisa(UI_MAKE(DBEdit1).Data(ds, u"CODIGO_VEICULO"_s), b_veiculo,
                                       u"b_veiculo"_s)),
                    ui::At(1, 2, 1, 2,
                           UI_MAKE(DBText_Veiculo).Data(ds, u"VEICULO_DESCRICAO"_s).Set([](TDBText& t) {
                               nomeDoCabecalho(t);
                           })),
                    ui::At(1, 4, rotulo("Placa")),
                    ui::At(1, 5, UI_MAKE(DBEdit7).Width(90).Data(ds, u"PLACA_VEICULO"_s).Set([](TDBEdit& e) {
                        // A plate is kept in capitals however it is typed. Leaving the vehicle box
                        // also overwrites this field with the plate registered for the vehicle.
                        e.SetCharCase(ecUpperCase);
                    })),
                    ui::At(2, 0, rotulo("Motorista")),
                    ui::At(2, 1,
                           comPesquisa(UI_MAKE(DBEdit2).Data(ds, u"CODIGO_MOTORISTA"_s), b_motorista,
                                       u"b_motorista"_s)),
                    ui::At(2, 2, 1, 2,
                           UI_MAKE(DBText_Motorista).Data(ds, u"MOTORISTA_NOME"_s).Set([](TDBText& t) {
                               nomeDoCabecalho(t);
                           })),
                    ui::At(2, 4, rotulo("Categoria Viagem")),
                    ui::At(2, 5,
                           comPesquisa(UI_MAKE(DBEdit8).Data(ds, u"COD_CATEGORIA"_s), b_Categoria,
                                       u"b_Categoria"_s)),
                    ui::At(2, 6, UI_MAKE(DBText_Categoria).Data(ds, u"CATEGORIA"_s).Set([](TDBText& t) {
                        nomeDoCabecalho(t);
                    })),
                    ui::At(3, 0, rotulo("KM Inicial")),
                    ui::At(3, 1, UI_MAKE(DBEdit3).Width(90).Data(ds, u"KM_INICIAL"_s)),
                    ui::At(3, 2, rotulo("KM Final")),
                    ui::At(3, 3, UI_MAKE(DBEdit4).Width(90).Data(ds, u"KM_FINAL"_s)),
                    ui::At(3, 4, rotulo("KM Rodados")),
                    ui::At(3, 5, UI_MAKE(DBText_KmRodados).Data(ds, u"KM_RODADOS"_s).Set([](TDBText& t) {
                        nomeDoCabecalho(t);
                    })),
                    ui::At(4, 0, rotulo("Data/Hora Saída")),
                    ui::At(4, 1, UI_MAKE(cxDBDateEdit2).Width(110).Data(ds, u"DATA_SAIDA"_s)),
                    ui::At(4, 2, 1, 1,
                           UI_MAKE(AdrockDBDateTimeEdit3)
                               .Width(70)
                               .Set([](TAdrockDBDateTimeEdit& e) {
                                   e.SetKind(dtkTime);
                                   // The time of departure is a field apart from its date: this
                                   // box edits HORA_SAIDA and takes DATA_SAIDA as the field that
                                   // supplies the day. The return below is built in the same way
                                   // with its own pair of fields.
                                   e.DayField = u"DATA_SAIDA"_s;
                               })
                               .Data(ds, u"HORA_SAIDA"_s)),
                    ui::At(4, 4, rotulo("Data/Hora Retorno")),
                    ui::At(4, 5, UI_MAKE(cxDBDateEdit3).Width(110).Data(ds, u"DATA_RETORNO"_s)),
                    ui::At(4, 6,
                           UI_MAKE(AdrockDBDateTimeEdit4)
                               .Width(70)
                               .Set([](TAdrockDBDateTimeEdit& e) {
                                   e.SetKind(dtkTime);
                                   // Has to name the return's date; with DATA_SAIDA here the time
                                   // of a trip that ends on a later day would be given the day of
                                   // departure.
                                   e.DayField = u"DATA_RETORNO"_s;
                               })
                               .Data(ds, u"HORA_RETORNO"_s)),
                    ui::At(5, 0, rotulo("Número Vale")),
                    ui::At(5, 1, UI_MAKE(DBEdit5).Width(110).Data(ds, u"NUMERO_VALE"_s)),
                    ui::At(5, 2, rotulo("Valor Frete")),
                    ui::At(5, 3, UI_MAKE(DBText_ValorFrete).Data(ds, u"VALOR_FRETE"_s).Set([](TDBText& t) {
                        nomeDoCabecalho(t);
                    })),
                    ui::At(6, 0, rotulo("Observações")),
                    ui::At(6, 1, 1, 6, UI_MAKE(DBMemo1).Height(48).Data(ds, u"OBSERVACOES"_s)),
                })
                .Spacing(6, 3)
                .ColumnMinWidth(3, 180)
                .ColumnMinWidth(6, 200)
                .ColumnStretch(6, 1),
        });
}

ui::Box TF_FechamentoViagemDetalhe::paginaReceitas()
{
    // The button that removes and the one that opens the document depend on there being a row;
    // ReabreReceitas and the handlers of this tab set them after each reading. The gross value
    // under the grid comes from the window sum in kSqlReceitas, which is the figure that also goes
    // to the trip's VALOR_FRETE.
    return paginaGrade(
        {
            UI_MAKE(b_adiciona, u"&Adiciona"_s),
            UI_MAKE(b_exclui, u"&Exclui"_s),
            UI_MAKE(SpeedButton3, u"&Detalhes do CTRC"_s),
        },
        UI_MAKE(cxGrid1), UI_MAKE(cxGrid1DBTableView1), [this](TcxGridDBTableView& v) { colunasReceitas(v); },
        {{u"Valor Bruto"_s, DBText_ValorBruto, u"DBText_ValorBruto"_s, DS_FreteCTRC, u"VALOR_BRUTO"_s}});
}

ui::Box TF_FechamentoViagemDetalhe::paginaDespesas()
{
    // Two totals instead of one, as cash and term expenses have different weight: the first enters
    // the closing, the second is just shown. Both are read from the current row, which carries the
    // sums over all items.
    return paginaGrade(
        {
            UI_MAKE(SpeedButton4, u"&Adiciona"_s),
            UI_MAKE(SpeedButton6, u"&Modifica"_s),
            UI_MAKE(SpeedButton5, u"&Exclui"_s),
        },
        UI_MAKE(cxGrid2), UI_MAKE(cxGrid2DBTableView1), [this](TcxGridDBTableView& v) { colunasDespesas(v); },
        {
            {u"Total A Vista"_s, DBText_TotalVista, u"DBText_TotalVista"_s, DS_Item_Lancamento_Despesa,
             u"VALOR_TOTAL_VISTA"_s},
            {u"Total A Prazo"_s, DBText_TotalPrazo, u"DBText_TotalPrazo"_s, DS_Item_Lancamento_Despesa,
             u"VALOR_TOTAL_PRAZO"_s},
        });
}

ui::Box TF_FechamentoViagemDetalhe::paginaAdiantamentos()
{
    // No totals row is passed, because the two amounts are summed in the footer of the grid itself
    // by colunasAdiantamentos.
    return paginaGrade(
        {
            UI_MAKE(SpeedButton7, u"&Adiciona"_s),
            UI_MAKE(SpeedButton9, u"&Modifica"_s),
            UI_MAKE(SpeedButton8, u"&Exclui"_s),
        },
        UI_MAKE(cxGrid3), UI_MAKE(cxGrid3DBTableView1),
        [this](TcxGridDBTableView& v) { colunasAdiantamentos(v); });
}

// Lays out the closing: the totals above, and below them the two groups of parameters. The cash
// group serves a positive total and the refund group a negative one; PageControl1Change enables
// one or neither. The labels beside the code boxes are not bound to data: they start as a dash,
// are written by the exit handlers and go back to the dash in LimpaParametros.
ui::Box TF_FechamentoViagemDetalhe::paginaFechamento()
{
    const auto rotulo = [](const char* t) { return ui::Text(QString::fromUtf8(t), kDireita); };
    const auto traco = [](TLabel& l) { negrito(l); };
    // The amounts get a minimum width, so that the captions between them stay put when a figure
    // changes from few to many digits.
    const auto total = [this](TDBText& t) {
        negrito(t);
        t.setAlignment(kDireita);
        t.setMinimumWidth(120);
    };
    return ui::Column(
        {8, 8, 8, 8}, 8,
        {
            UI_MAKE(GroupBox_Totais, u"Totais"_s)
                .Holds(ui::Grid(
                           {
                               ui::At(0, 0, rotulo("Adiantamento")),
                               ui::At(0, 1,
                                      UI_MAKE(DBText_Adiantamento)
                                          .Data(DS_DadosFechamento, u"VALOR_ADIANTAMENTO"_s)
                                          .Set(total)),
                               ui::At(0, 2, rotulo("Despesas a Vista")),
                               ui::At(0, 3,
                                      UI_MAKE(DBText_Despesas)
                                          .Data(DS_DadosFechamento, u"VALOR_DESPESAS"_s)
                                          .Set(total)),
                               ui::At(0, 4, rotulo("Total")),
                               ui::At(0, 5,
                                      UI_MAKE(DBText_Total).Data(DS_DadosFechamento, u"TOTAL"_s).Set(total)),
                               ui::At(0, 6, ui::Stretch()),
                           })
                           .Margins({8, 4, 8, 8})
                           .Spacing(8, 4)
                           .ColumnStretch(6, 1)),
            ui::Row(
                {0, 0, 0, 0}, 8,
                {
                    UI_MAKE(GroupBox_Caixa, u"Caixa"_s)
                        .Stretch(1)
                        .Holds(ui::Grid(
                                   {
                                       ui::At(0, 0, rotulo("Conta")),
                                       ui::At(0, 1,
                                              comPesquisa(UI_MAKE(Edit1), SpeedButton10, u"SpeedButton10"_s)),
                                       ui::At(0, 2, UI_MAKE(Label24, u"-"_s).Set(traco)),
                                       ui::At(1, 0, rotulo("Data")),
                                       ui::At(1, 1, UI_MAKE(cxDateEdit1).Width(110)),
                                       ui::At(2, 0, rotulo("Histórico")),
                                       ui::At(2, 1,
                                              comPesquisa(UI_MAKE(Edit2), SpeedButton11, u"SpeedButton11"_s)),
                                       ui::At(2, 2, UI_MAKE(Label25, u"-"_s).Set(traco)),
                                       ui::At(3, 0, ui::Stretch()),
                                   })
                                   .Margins({8, 4, 8, 8})
                                   .Spacing(6, 4)
                                   .ColumnStretch(2, 1)
                                   .RowStretch(3, 1)),
                    UI_MAKE(GroupBox_Reembolso, u"Reembolso"_s)
                        .Stretch(1)
                        .Holds(ui::Grid(
                                   {
                                       ui::At(0, 0, rotulo("Vencimento")),
                                       ui::At(0, 1, UI_MAKE(cxDateEdit2).Width(110)),
                                       ui::At(1, 0, UI_MAKE(Label22, u"Empenho"_s).Align(kDireita)),
                                       ui::At(1, 1,
                                              comPesquisa(UI_MAKE(Edit3), SpeedButton12, u"SpeedButton12"_s)),
                                       ui::At(1, 2, UI_MAKE(Label26, u"-"_s).Set(traco)),
                                       ui::At(2, 0, rotulo("Objeto Custo")),
                                       ui::At(2, 1,
                                              comPesquisa(UI_MAKE(Edit5), SpeedButton13, u"SpeedButton13"_s)),
                                       ui::At(2, 2, UI_MAKE(Label27, u"-"_s).Set(traco)),
                                       ui::At(3, 0, rotulo("Espécie")),
                                       ui::At(3, 1,
                                              comPesquisa(UI_MAKE(Edit6), SpeedButton1, u"SpeedButton1"_s)),
                                       ui::At(3, 2, UI_MAKE(Label29, u"-"_s).Set(traco)),
                                       ui::At(4, 0, ui::Stretch()),
                                   })
                                   .Margins({8, 4, 8, 8})
                                   .Spacing(6, 4)
                                   .ColumnStretch(2, 1)
                                   .RowStretch(4, 1)),
                }),
            // on this tab, so that the closing goes by the totals the tab shows
            ui::Row({0, 0, 0, 0}, 8,
                    {
                        ui::Stretch(),
                        UI_MAKE(b_FecharFrete, u"&Fechar Frete"_s).MinWidth(160).Set([](TSpeedButton& b) {
                            b.SetFlat(false);
                        }),
                    }),
            ui::Stretch(),
        });
}

void TF_FechamentoViagemDetalhe::colunasReceitas(TcxGridDBTableView& v)
{
    // The footer sum of the shown values and VALOR_BRUTO under the grid come from the same rows,
    // one added by the grid and the other by the statement.
    colunas(v, DS_FreteCTRC,
            {{"DOCUMENTO", "Documento", 110},
             {"TIPO", "Tipo", 70},
             {"NOME_DESTINATARIO", "Destinatário", 380},
             {"PESO_FRETE", "Peso", 110},
             {"VALOR_TOTAL", "Valor Frete", 130, true}});
}

void TF_FechamentoViagemDetalhe::colunasDespesas(TcxGridDBTableView& v)
{
    // No column is summed in the footer: one sum would mix the cash items with those on term,
    // which the two totals under the grid keep apart.
    colunas(v, DS_Item_Lancamento_Despesa,
            {{"CODIGO_DESPESA", "Despesa", 70},
             {"DESCRICAO_DESPESA", "Descrição", 300},
             {"QUANTIDADE", "Quantidade", 90},
             {"VALOR_UNITARIO", "Valor Unitário", 110},
             {"VALOR_DESPESA", "Valor Total", 110},
             {"OBSERV_TRUNC", "Observação", 260}});
}

void TF_FechamentoViagemDetalhe::colunasAdiantamentos(TcxGridDBTableView& v)
{
    // Both amounts are summed in the footer. The values must have been made numbers by AfterOpen,
    // which valores() does for these two fields.
    colunas(v, DS_AdiantamentoViagem,
            {{"CODIGO_EMPRESA", "Empresa", 70},
             {"DATA_CRIACAO", "Data", 95},
             {"CODIGO_FORNECEDOR", "Fornecedor", 85},
             {"DESCRICAO_FORNECEDOR", "Razão Social", 320},
             {"VALOR_ADIANTAMENTO", "Adiantamento", 115, true},
             {"VALOR_RESARCIMENTO", "Ressarcimento", 115, true},
             {"SEQUENCIAL_TITULO_PAGAR", "Título Pagar (Chave)", 140}});
}

void TF_FechamentoViagemDetalhe::buildConsultas()
{
    // the tabs' statements take their trip from the expense header row: none, no rows
    const auto doLancamento = [this](db::TQuery* q) {
        // The trip is bound at each opening and not once, so a query follows the expense header as
        // it stands then: for a new trip there is none until GravaPendente has saved it and read
        // the header.
        q->BeforeOpen = [this, q](db::TDataSet&) {
            db::TParam& p = q->ParamByName(u"ID_VIAGEM_TRANSPORTADORA"_s);
            // Set before the value, so that the parameter keeps a numeric type when it is cleared.
            // A comparison with null is true for no row in SQL, which is how a trip without a
            // header shows empty tabs instead of failing.
            p.SetDataType(db::ftFloat);
            const QVariant id = ViagemDoLancamento();
            if (id.isNull())
                p.Clear();
            else
                p.SetValue(id);
        };
    };
    const auto consulta = [this](db::TQuery*& q, const QString& nome, const char* sql) {
        // The dialog is the owner of the query; the object name is set as well, so that the query
        // can be told apart among the others of the form.
        q = new db::TQuery(this);
        q->setObjectName(nome);
        q->SetSQLText(QString::fromUtf8(sql));
    };

    Q_VerificaLancamento = new db::TQuery(this);
    Q_VerificaLancamento->setObjectName(u"Q_VerificaLancamento"_s);
    Q_VerificaLancamento->CachedUpdates = true;
    Q_VerificaLancamento->SetSQL({u"SELECT /*PRG# 8242*/ * FROM NIMBO_FRO.LANCAMENTO_DESPESA"_s,
                                  u" WHERE ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA"_s});
    // The type is fixed here because the value comes later, from AbreVerificaLancamento for a trip
    // still open or from outside this dialog for a closed one.
    Q_VerificaLancamento->ParamByName(u"ID_VIAGEM_TRANSPORTADORA"_s).SetDataType(db::ftFloat);

    consulta(Q_FreteCTRC, u"Q_FreteCTRC"_s, kSqlReceitas);
    doLancamento(Q_FreteCTRC);
    Q_FreteCTRC->AfterOpen = [](db::TDataSet& d) {
        // The total and the value are money with two decimals; the weight in the next line has a
        // picture of its own with three.
        valores(d, {"VALOR_BRUTO", "VALOR_TOTAL"});
        d.FieldByName(u"PESO_FRETE"_s).SetDisplayFormat(u"##,###,##0.000"_s);
    };
    DS_FreteCTRC = new db::TDataSource(this);
    DS_FreteCTRC->setObjectName(u"DS_FreteCTRC"_s);
    DS_FreteCTRC->SetDataSet(Q_FreteCTRC);

    consulta(Q_Item_Lancamento_Despesa, u"Q_Item_Lancamento_Despesa"_s, kSqlItens);
    doLancamento(Q_Item_Lancamento_Despesa);
    Upd_Item_Lancamento_Despesa = std::make_unique<db::TUpdateSQL>();
    // The query reads a view joined to the groups, which cannot be written back as it stands, so
    // the statements of the update object write the table behind it. Columns that are just shown,
    // such as CODIGO_DESPESA and the descriptions, are absent: BeforePost has to translate the
    // typed code into SEQUENCIAL_TIPO_DESPESA, or the choice would not be stored.
    Upd_Item_Lancamento_Despesa->InsertSQL =
        QString::fromUtf8(R"(INSERT /*PRG# 8242*/ INTO NIMBO_FRO.ITEM_LANCAMENTO_DESPESA
  (SEQUENCIAL_ITEM_LANCAMENTO, SEQUENCIAL_CONTROLE, SEQUENCIAL_TIPO_DESPESA, CODIGO_FORNECEDOR,
   DATA_OCORRENCIA, QUANTIDADE, VALOR_DESPESA, ID_GRUPO_DESPESA, VALOR_UNITARIO, OBSERVACAO)
VALUES
  (:SEQUENCIAL_ITEM_LANCAMENTO, :SEQUENCIAL_CONTROLE, :SEQUENCIAL_TIPO_DESPESA, :CODIGO_FORNECEDOR,
   :DATA_OCORRENCIA, :QUANTIDADE, :VALOR_DESPESA, :ID_GRUPO_DESPESA, :VALOR_UNITARIO, :OBSERVACAO))")
            .split(u'\n');
    // SEQUENCIAL_CONTROLE is not among the columns set, so changing an item does not move it to
    // another expense header. The row is found by the OLD_ value, which is the key as it was read.
    Upd_Item_Lancamento_Despesa->ModifySQL =
        QString::fromUtf8(R"(UPDATE /*PRG# 8242*/ NIMBO_FRO.ITEM_LANCAMENTO_DESPESA
   SET SEQUENCIAL_TIPO_DESPESA = :SEQUENCIAL_TIPO_DESPESA, CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR,
       DATA_OCORRENCIA = :DATA_OCORRENCIA, QUANTIDADE = :QUANTIDADE, VALOR_DESPESA = :VALOR_DESPESA,
       ID_GRUPO_DESPESA = :ID_GRUPO_DESPESA, VALOR_UNITARIO = :VALOR_UNITARIO, OBSERVACAO = :OBSERVACAO
 WHERE SEQUENCIAL_ITEM_LANCAMENTO = :OLD_SEQUENCIAL_ITEM_LANCAMENTO)")
            .split(u'\n');
    Upd_Item_Lancamento_Despesa->DeleteSQL = {
        u"DELETE /*PRG# 8242*/ FROM NIMBO_FRO.ITEM_LANCAMENTO_DESPESA"_s,
        u" WHERE SEQUENCIAL_ITEM_LANCAMENTO = :OLD_SEQUENCIAL_ITEM_LANCAMENTO"_s};
    // Changes are collected and sent through the update object named in the next line. That line
    // passes a plain pointer: the ownership stays with the unique_ptr member, which has to outlive
    // the use of the query.
    Q_Item_Lancamento_Despesa->CachedUpdates = true;
    Q_Item_Lancamento_Despesa->UpdateObject = Upd_Item_Lancamento_Despesa.get();
    // Insertion and posting are split: AfterInsert gives the new row its key, its header and a
    // first supplier, while BeforePost works out the unit value and refuses unknown codes. Both
    // run whatever dialog or code inserts or posts in this query.
    Q_Item_Lancamento_Despesa->AfterInsert = [this](db::TDataSet& d) {
        Q_Item_Lancamento_DespesaAfterInsert(d);
    };
    Q_Item_Lancamento_Despesa->BeforePost = [this](db::TDataSet& d) {
        Q_Item_Lancamento_DespesaBeforePost(d);
    };
    Q_Item_Lancamento_Despesa->AfterOpen = [](db::TDataSet& d) {
        valores(d, {"VALOR_UNITARIO", "VALOR_DESPESA", "VALOR_TOTAL_VISTA", "VALOR_TOTAL_PRAZO"});
    };
    DS_Item_Lancamento_Despesa = new db::TDataSource(this);
    DS_Item_Lancamento_Despesa->setObjectName(u"DS_Item_Lancamento_Despesa"_s);
    DS_Item_Lancamento_Despesa->SetDataSet(Q_Item_Lancamento_Despesa);

    consulta(Q_AdiantamentoViagem, u"Q_AdiantamentoViagem"_s, kSqlAdiantamentos);
    doLancamento(Q_AdiantamentoViagem);
    Q_AdiantamentoViagem->AfterOpen = [](db::TDataSet& d) {
        valores(d, {"VALOR_ADIANTAMENTO", "VALOR_RESARCIMENTO", "T_VALOR_ADIANTAMENTO",
                    "T_VALOR_RESARCIMENTO", "VALOR_COMPENSADO"});
        db::TField& criacao = d.FieldByName(u"DATA_CRIACAO"_s);
        // A date field is left alone; another type is read as a date with time, and the format
        // below then shows just the day.
        if (criacao.DataType() != db::ftDate) criacao.setType(db::ftDateTime);
        criacao.SetDisplayFormat(u"dd/mm/yyyy"_s);
    };
    DS_AdiantamentoViagem = new db::TDataSource(this);
    DS_AdiantamentoViagem->setObjectName(u"DS_AdiantamentoViagem"_s);
    DS_AdiantamentoViagem->SetDataSet(Q_AdiantamentoViagem);

    consulta(Q_DadosFechamento, u"Q_DadosFechamento"_s, kSqlDadosFechamento);
    doLancamento(Q_DadosFechamento);
    Q_DadosFechamento->AfterOpen = [](db::TDataSet& d) {
        // With neither expenses nor advances the sums are null, not 0, as a SUM over no rows
        // yields null in SQL; Total() turns that into 0.
        valores(d, {"VALOR_ADIANTAMENTO", "VALOR_DESPESAS", "TOTAL"});
    };
    DS_DadosFechamento = new db::TDataSource(this);
    DS_DadosFechamento->setObjectName(u"DS_DadosFechamento"_s);
    DS_DadosFechamento->SetDataSet(Q_DadosFechamento);

    consulta(Q_ContaContabil, u"Q_ContaContabil"_s, kSqlContaContabil);
    // Both parameters are typed once here; ReabreConsulta supplies their values in
    // verifica_conta_contabil.
    Q_ContaContabil->ParamByName(u"CODIGO_EMPENHO"_s).SetDataType(db::ftFloat);
    Q_ContaContabil->ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
}

// ---- show, state, save ----

void TF_FechamentoViagemDetalhe::AbreVerificaLancamento()
{
    // The parameter is changed with the query closed, and the row is then read afresh. Whoever
    // calls this has to reopen the tabs afterwards if they are to follow, since they take the trip
    // from this query just when they open.
    Q_VerificaLancamento->Close();
    // a closed trip's header is chosen by the trip list
    if (!p_fechado) Q_VerificaLancamento->ParamByName(u"ID_VIAGEM_TRANSPORTADORA"_s).SetAsFloat(IdViagem());
    Q_VerificaLancamento->Open();
}

void TF_FechamentoViagemDetalhe::ReabreReceitas()
{
    // Both buttons need a current row and a trip that is not closed. They are set after the
    // reading because the number of rows is not known before.
    reabre(*Q_FreteCTRC);
    const bool temLinha = !Q_FreteCTRC->IsEmpty();
    SpeedButton3->SetEnabled(temLinha && !p_fechado);
    b_exclui->SetEnabled(temLinha && !p_fechado);
}

void TF_FechamentoViagemDetalhe::ReabreItens()
{
    reabre(*Q_Item_Lancamento_Despesa);
}

void TF_FechamentoViagemDetalhe::ReabreAdiantamentos()
{
    reabre(*Q_AdiantamentoViagem);
}

void TF_FechamentoViagemDetalhe::FormShow(QObject* Sender)
{
    // The focus goes to the date, or to the carrier box when the date takes no input, as a closed
    // trip may leave it disabled or read-only.
    SetActiveControl(cxDBDateEdit1->isEnabled() && !cxDBDateEdit1->ReadOnly()
                         ? static_cast<QWidget*>(cxDBDateEdit1)
                         : DBEdit6);
    TF_DetailGrid5::FormShow(Sender);
    // First of the readings: the three tabs below look up their trip in this row as they open. In
    // another order they would show the trip of the previous showing, or nothing.
    AbreVerificaLancamento();
    ReabreItens();
    ReabreReceitas();
    ReabreAdiantamentos();
    if (p_fechado) {
        b_FecharFrete->SetCaption(u"&Desfaz Fechamento"_s);
    } else {
        // A trip found in browsing goes into edit at once, so that the header can be typed into;
        // one being inserted stays in insertion. OnClose takes an edit that is still pending back
        // to browsing.
        if (MainTable && MainTable->State() == db::dsBrowse) MainTable->Edit();
        // On an open trip the closing button closes. The flag may still be set from a trip closed
        // earlier in this same dialog.
        p_fechou = false;
        b_FecharFrete->SetCaption(u"&Fechar Frete"_s);
        // Brings the stored freight into line with the sum of the revenues just read. A trip being
        // inserted is left out by the test for the edit state.
        if (MainTable && MainTable->State() == db::dsEdit && ValorBruto() >= 0) AtualizaValorFrete();
    }
    PageControl1->SetActivePage(TabSheet1);
    // A setting that is missing or no number becomes 0 through toInt, which selects the
    // commitments and not the ledger accounts.
    plano_contas_unificado = BuscaConfiguracao(u"PLANO_CONTAS_UNIFICADO"_s).toInt();
    Label22->SetCaption(plano_contas_unificado == 1 ? u"Conta Contábil"_s : u"Empenho"_s);
    // The dialog is shown again for other trips, so the parameters typed for the last closing are
    // wiped each time.
    LimpaParametros();
}

void TF_FechamentoViagemDetalhe::B_NovoClick(QObject* Sender)
{
    SetActiveControl(cxDBDateEdit1->isEnabled() ? static_cast<QWidget*>(cxDBDateEdit1) : DBEdit6);
    TF_DetailGrid5::B_NovoClick(Sender);
}

void TF_FechamentoViagemDetalhe::GravaPendente()
{
    if (!Editando()) return;
    // Comes before Grava because the exit handlers fill in dependent fields, such as names and
    // distance, and may refuse a value. A refusal by Abort leaves this method here, and the
    // caller's action does not take place.
    ExecutaOnExit();
    // Asked before saving, as the answer afterwards would no longer tell whether the header row
    // held by the query is from before the trip was stored.
    const bool semLancamento = ViagemDoLancamento().isNull();
    Grava();
    // Saving ends the editing; it is taken up again at once, so that the user can go on typing in
    // the header after the action that called this.
    MainTable->Edit();
    // a trip stored just now has its expense header from the database now
    if (semLancamento) AbreVerificaLancamento();
}

void TF_FechamentoViagemDetalhe::ReleViagem()
{
    // The package changes the trip in the database without the list's query knowing. The stored
    // row is read by its key through a separate query and put into the current record, which
    // spares reopening the list and losing its position.
    db::TQuery& v = Viagem();
    std::unique_ptr<db::TQuery> q = NovaConsulta(QString::fromUtf8(kSqlViagem).split(u'\n'));
    q->ParamByName(u"ID_VIAGEM_TRANSPORTADORA"_s).SetAsFloat(IdViagem());
    q->Open();
    // the closing saved what was typed before it ran, and a closed trip takes no typing: the edit
    // state holds nothing of the user's
    if (v.State() == db::dsEdit) v.Cancel();
    v.RefreshRecord(*q);
}

double TF_FechamentoViagemDetalhe::ValorBruto() const
{
    // A query that is closed or empty counts as 0. Otherwise any row will do, as the window sum
    // puts the same total on each of them.
    if (!Q_FreteCTRC->Active() || Q_FreteCTRC->IsEmpty()) return 0;
    return Q_FreteCTRC->FieldByName(u"VALOR_BRUTO"_s).AsFloat();
}

void TF_FechamentoViagemDetalhe::AtualizaValorFrete()
{
    // The revenues are read again first, so the sum is the current one, for example after a
    // document has been taken off the trip.
    reabre(*Q_FreteCTRC);
    const double bruto = ValorBruto();
    // A trip under insertion is left alone: posting here would end the insertion before the user
    // has completed it.
    if (bruto < 0 || !MainTable || !MainTable->Active() || MainTable->State() == db::dsInsert) return;
    // Callers should have nothing unsaved in the header at this point. The Post takes the whole
    // record, and CommitUpdates then marks its changes as done, so a field typed but not yet saved
    // would no longer count as pending. FormShow has just started its edit, and b_excluiClick has
    // saved before.
    if (MainTable->State() != db::dsEdit) MainTable->Edit();
    MainTable->FieldByName(u"VALOR_FRETE"_s).SetAsFloat(bruto);
    MainTable->Post();
    // accepted locally: the cached change no longer counts as pending
    if (MainTable->CachedUpdates) MainTable->CommitUpdates();
    // Leaves the record in edit, the state the header boxes need.
    MainTable->Edit();
}

// ---- header lookups ----

void TF_FechamentoViagemDetalhe::PesquisaCabecalho(TDBEdit* box, const QString& sql, const QString& coluna,
                                                   const std::function<void()>& saida)
{
    // Runs a search for a header box: it puts the focus in the box, opens the search with the
    // statement, writes the chosen code into the named field and ends with the box's own exit
    // handler. A search given up returns null and leaves the record as it was.
    if (!F_PesquisaGlobal5) return;
    if (box->CanFocus()) box->SetFocus();
    QVariantMap valores;
    // The company is passed only to a statement that names it; of the four header searches that is
    // the one for the category.
    if (sql.contains(u":EMPRESA"_s))
        valores.insert(u"EMPRESA"_s, Viagem().FieldByName(u"CODIGO_EMPRESA"_s).Value());
    const QVariant v = F_PesquisaGlobal5->Open(sql, 2, 1, 1, pgWordSearch, QString(), valores);
    if (v.isNull()) return;
    // The record is put into edit before a field is set, as a dataset in browsing does not accept
    // values. A trip already being edited or inserted must not be switched.
    if (!Editando()) MainTable->Edit();
    Viagem().FieldByName(coluna).SetValue(v);
    // Setting the field from code is not leaving the box, so the lookup of the name is called by
    // hand.
    if (saida) saida();
}

void TF_FechamentoViagemDetalhe::b_veiculoClick(QObject*)
{
    // The search lists active vehicles only, and the exit handler called afterwards checks the
    // same again, because a typed code does not come through the search.
    PesquisaCabecalho(DBEdit1, QString::fromUtf8(kSqlVeiculos), u"CODIGO_VEICULO"_s,
                      [this] { DBEdit1Exit(DBEdit1); });
}

void TF_FechamentoViagemDetalhe::b_motoristaClick(QObject*)
{
    PesquisaCabecalho(DBEdit2, QString::fromUtf8(kSqlMotoristas), u"CODIGO_MOTORISTA"_s,
                      [this] { DBEdit2Exit(DBEdit2); });
}

void TF_FechamentoViagemDetalhe::b_TransportadoraClick(QObject*)
{
    PesquisaCabecalho(DBEdit6, QString::fromUtf8(kSqlTransportadoras), u"SEQUENCIAL_TRANSPORTADORA"_s,
                      [this] { DBEdit6Exit(DBEdit6); });
}

void TF_FechamentoViagemDetalhe::b_CategoriaClick(QObject*)
{
    PesquisaCabecalho(DBEdit8, QString::fromUtf8(kSqlCategorias), u"COD_CATEGORIA"_s,
                      [this] { DBEdit8Exit(DBEdit8); });
}

void TF_FechamentoViagemDetalhe::DBEdit1Exit(QObject*)
{
    // The lookups do nothing on a closed trip or outside editing: they set fields, which the
    // record would not accept then.
    if (p_fechado || !Editando()) return;
    // an empty box is looked up as code 0, which names no vehicle
    db::TField& codigo = Viagem().FieldByName(u"CODIGO_VEICULO"_s);
    std::unique_ptr<db::TQuery> q = NovaConsulta(
        {u"SELECT /*PRG# 8242*/ SUBSTR(NIMBO_FRO.DESCRICAO_EQUIPAMENTO(CODIGO_EQUIPAMENTO), 1, 30) DESCRICAO,"_s,
         u"       NUMERO_PLACA, ATIVO_INATIVO"_s, u"  FROM NIMBO_FRO.EQUIPAMENTO"_s,
         u" WHERE CODIGO_EQUIPAMENTO = :CODIGO"_s});
    q->ParamByName(u"CODIGO"_s).SetAsInteger(codigo.AsInteger());
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg(u"Atenção! Veículo não localizado. Verifique!"_s, mtWarning, {mbOK});
        // The message has been shown, and Abort then leaves without a second one. Description and
        // plate keep what they held, and a save that was running these checks is stopped too.
        Abort();
    }
    // A vehicle that exists but is not marked 'A' is refused apart from an unknown one, so that
    // the user learns which of the two it is.
    if (q->FieldByName(u"ATIVO_INATIVO"_s).AsString() != u"A"_s) {
        MessageDlg(u"Atenção! Veículo encontra-se Inativo no sistema. Verifique!"_s, mtWarning, {mbOK});
        Abort();
    }
    Viagem().FieldByName(u"VEICULO_DESCRICAO"_s).SetValue(q->FieldByName(u"DESCRICAO"_s).Value());
    Viagem().FieldByName(u"PLACA_VEICULO"_s).SetValue(q->FieldByName(u"NUMERO_PLACA"_s).Value());
}

void TF_FechamentoViagemDetalhe::DBEdit2Exit(QObject*)
{
    if (p_fechado || !Editando()) return;
    // Looks up the name and writes what comes back. Unlike the vehicle, a code that is not found
    // raises no message here: the name shown beside the box is simply left without a value.
    Viagem()
        .FieldByName(u"MOTORISTA_NOME"_s)
        .SetValue(BuscaCampo(u"NIMBO_RH.FUNCIONARIO"_s, u"NOME"_s, u"CODIGO_FUNCIONARIO"_s, {},
                             Viagem().FieldByName(u"CODIGO_MOTORISTA"_s).Value()));
}

void TF_FechamentoViagemDetalhe::DBEdit6Exit(QObject*)
{
    if (p_fechado || !Editando()) return;
    Viagem()
        .FieldByName(u"RAZAO_SOCIAL"_s)
        .SetValue(BuscaCampo(u"NIMBO_VEN.TRANSPORTADORA"_s, u"RAZAO_SOCIAL"_s, u"SEQUENCIAL_TRANSPORTADORA"_s,
                             {}, Viagem().FieldByName(u"SEQUENCIAL_TRANSPORTADORA"_s).Value()));
}

void TF_FechamentoViagemDetalhe::DBEdit8Exit(QObject*)
{
    if (p_fechado || !Editando()) return;
    Viagem()
        .FieldByName(u"CATEGORIA"_s)
        .SetValue(BuscaCampo(u"NIMBO_FRO.CATEGORIA_VIAGEM"_s, u"DESCRICAO"_s, u"CODIGO"_s, {},
                             Viagem().FieldByName(u"COD_CATEGORIA"_s).Value()));
}

void TF_FechamentoViagemDetalhe::DBEdit3Exit(QObject*)
{
    if (p_fechado || !Editando()) return;
    db::TQuery& v = Viagem();
    db::TField& inicial = v.FieldByName(u"KM_INICIAL"_s);
    db::TField& final_ = v.FieldByName(u"KM_FINAL"_s);
    // The distance exists only when both readings do: 1200 and 1850 give 650, while with one of
    // them empty the field is cleared. Treating an empty reading as 0 would show the whole
    // odometer as the distance.
    if (inicial.IsNull() || final_.IsNull())
        v.FieldByName(u"KM_RODADOS"_s).Clear();
    else
        v.FieldByName(u"KM_RODADOS"_s).SetAsFloat(final_.AsFloat() - inicial.AsFloat());
}

// ---- revenues ----

void TF_FechamentoViagemDetalhe::b_adicionaClick(QObject*)
{
    if (!b_adiciona->isEnabled()) return;
    // The revenue dialog hangs its entries on the trip, so the trip and its expense header have to
    // be stored before it opens.
    GravaPendente();
    // Refreshes the tabs on the way out however the dialog ends, also with an exception. It is
    // declared before the guard that frees the dialog and so runs after it, as local objects are
    // destroyed in reverse order: the revenue dialog is gone by the time the queries are read
    // again.
    struct Reabre
    {
        TF_FechamentoViagemDetalhe& f;
        ~Reabre()
        {
            // An exception that leaves a destructor ends the program, so a failure while
            // refreshing is swallowed here.
            try {
                reabre(*f.Q_FreteCTRC);
                f.ReabreItens();
                const bool temLinha = !f.Q_FreteCTRC->IsEmpty();
                f.SpeedButton3->SetEnabled(temLinha);
                f.b_exclui->SetEnabled(temLinha);
            } catch (...) {
            }
        }
    } reabre{*this};
    auto* receitas = Create<TF_FechamentoViagemDetalheReceitas>(this);
    F_FechamentoViagemDetalheReceitas = receitas;
    struct Libera
    {
        TF_FechamentoViagemDetalheReceitas* r;
        ~Libera()
        {
            // The global pointer is cleared first and only if it still names this dialog, so
            // nobody finds it pointing at a freed one.
            if (F_FechamentoViagemDetalheReceitas == r) F_FechamentoViagemDetalheReceitas = nullptr;
            r->Free();
        }
    } libera{receitas};
    receitas->ShowModal();
}

void TF_FechamentoViagemDetalhe::b_excluiClick(QObject*)
{
    // The menu's shortcut reaches this method as well, hence the test for the button and for a
    // current row before anything is saved or asked.
    if (!b_exclui->isEnabled() || !Q_FreteCTRC->Active() || Q_FreteCTRC->IsEmpty()) return;
    GravaPendente();
    if (MessageDlg(u"Deseja excluir registro?"_s, mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    // The kind of row decides what removal means. A freight document, 'F', is merely taken off the
    // trip and goes on existing; a title recorded as a revenue, 'T', is deleted together with its
    // link.
    const QString tipo = Q_FreteCTRC->FieldByName(u"TIPO_REGISTRO"_s).AsString();
    if (tipo == u"F"_s) {
        // Clearing the trip's key is enough, since kSqlReceitas finds freight documents by that
        // column alone.
        std::unique_ptr<db::TQuery> q = NovaConsulta({u"UPDATE /*PRG# 8242*/ NIMBO_PEC.FRETE_CTRC"_s,
                                                      u"   SET ID_VIAGEM_TRANSPORTADORA = NULL"_s,
                                                      u" WHERE ID_FRETE_CTRC = :ID_FRETE_CTRC"_s});
        q->ParamByName(u"ID_FRETE_CTRC"_s).SetAsFloat(Q_FreteCTRC->FieldByName(u"CHAVE"_s).AsFloat());
        q->ExecSQL();
        AtualizaValorFrete();
    } else {
        // The link is deleted before the title it points at. Both stand in one block with the
        // COMMIT at its end, so if the second deletion fails the database undoes the first as
        // well, and no link is lost while its title remains.
        std::unique_ptr<db::TQuery> q = NovaConsulta({
            u"BEGIN"_s,
            u"  DELETE /*PRG# 8242*/ FROM NIMBO_VEN.RECEITA_VIAGEM WHERE ID_RECEITA_VIAGEM = :ID_RECEITA_VIAGEM;"_s,
            u"  DELETE FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER;"_s,
            u"  COMMIT;"_s,
            u"END;"_s,
        });
        q->ParamByName(u"ID_RECEITA_VIAGEM"_s).SetAsFloat(Q_FreteCTRC->FieldByName(u"CHAVE"_s).AsFloat());
        q->ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s)
            .SetAsFloat(Q_FreteCTRC->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat());
        q->ExecSQL();
        reabre(*Q_FreteCTRC);
    }
    // Asked after the reading, as the last row may just have gone.
    const bool temLinha = !Q_FreteCTRC->IsEmpty();
    SpeedButton3->SetEnabled(temLinha);
    b_exclui->SetEnabled(temLinha);
}

void TF_FechamentoViagemDetalhe::SpeedButton3Click(QObject*)
{
    if (!SpeedButton3->isEnabled() || !Q_FreteCTRC->Active() || Q_FreteCTRC->IsEmpty()) return;
    db::TQuery& r = *Q_FreteCTRC;
    // CHAVE holds a different key for each kind of row, so the kind has to be known before it is
    // used: for 'F' it is the document, for other rows the link, and the title's own key is in
    // SEQUENCIAL_TITULO_RECEBER.
    if (r.FieldByName(u"TIPO_REGISTRO"_s).AsString() != u"F"_s) {
        // The title list is made but not shown: it serves as the holder of the query that the
        // title dialog works on. The guard below frees it after the dialog is closed or if a step
        // fails.
        auto* lista = Create<TF_Titulo_Receber_Novo>(this);
        struct Libera
        {
            TF_Titulo_Receber_Novo* l;
            ~Libera() { l->Free(); }
        } libera{lista};
        lista->Q_Empresa->Close();
        lista->Q_Empresa->Open();
        // The title is looked for in its own company: the list's company box starts on the first
        // company allowed, which need not be the trip's, and would find no title to show.
        const QVariant empresa = r.FieldByName(u"CODIGO_EMPRESA"_s).Value();
        lista->Q_Empresa->Locate(u"CODIGO_EMPRESA"_s, empresa);
        db::TQuery& t = *lista->Q_Titulo_Receber;
        t.Close();
        t.ParamByName(u"empresa"_s).SetValue(empresa);
        t.ParamByName(u"Chave"_s).SetAsFloat(r.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat());
        // All three states are asked for, so that the title is found whether it is open, settled
        // or overdue.
        for (const char* p : {"aberto", "liquidado", "vencido"})
            t.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
        t.Open();
        TF_Titulo_Receber_Novo_Detalhe* d = F_Titulo_Receber_Novo_Detalhe;
        // Everything is disabled first and the exit button given back two lines below; in the
        // other order the dialog could not be left by its button.
        HabilitaControles(d, false);
        lista->consulta = true;
        d->B_Sair->SetEnabled(true);
        // The controls are looked up by their names in the other dialog, and a name that is not
        // found there is passed over.
        for (const char* n : {"DBEdit2", "b_cliente", "DBEdit3", "b_empenho", "DBEdit17", "b_conta_corrente"})
            if (auto* w = d->findChild<QWidget*>(QString::fromLatin1(n))) w->setEnabled(false);
        d->MainTable = lista->MainTable;
        if (lista->MainTable && !lista->MainTable->IsEmpty()) lista->MainTable->Edit();
        d->ShowModal();
        return;
    }
    // As with the title, a list that is not shown supplies the record. Its statement is altered
    // below, which has no effect beyond this click, as the list is freed at the end.
    auto* fretes = Create<TF_Fretes_CTRC>(this);
    struct LiberaLista
    {
        TF_Fretes_CTRC* l;
        ~LiberaLista() { l->Free(); }
    } liberaLista{fretes};
    db::TQuery& m = *fretes->MainTable;
    m.Close();
    // The condition is added with the query closed and narrows the list's statement to the one
    // document; its remaining parameters must still let that document through, which the next
    // lines see to.
    m.AddSQL(u"WHERE ID_FRETE_CTRC = :ID_FRETE_CTRC "_s);
    m.ParamByName(u"ID_FRETE_CTRC"_s).SetAsFloat(r.FieldByName(u"CHAVE"_s).AsFloat());
    // The document's own state is given to all three state parameters, so that whichever of them
    // the statement compares with, the document matches.
    for (const char* p : {"PENDENTES", "IMPRESSOS", "CANCELADOS"})
        m.ParamByName(QString::fromLatin1(p)).SetAsString(r.FieldByName(u"SITUACAO"_s).AsString());
    m.ParamByName(u"EMPRESA"_s).SetValue(r.FieldByName(u"CODIGO_EMPRESA"_s).Value());
    // The period begins and ends on the document's issue date, the narrowest one that still
    // contains it.
    m.ParamByName(u"DATA_INICIAL"_s).SetAsDateTime(r.FieldByName(u"DATA_EMISSAO"_s).AsDateTime());
    m.ParamByName(u"DATA_FINAL"_s).SetAsDateTime(r.FieldByName(u"DATA_EMISSAO"_s).AsDateTime());
    m.Open();
    fretes->Q_Empresa->Close();
    fretes->Q_Empresa->Open();
    // The list's boxes are given the same dates and company as the parameters, so that the detail
    // dialog finds boxes and query in agreement.
    fretes->AdrockDateTimeEdit1->SetDate(r.FieldByName(u"DATA_EMISSAO"_s).AsDateTime().date());
    fretes->AdrockDateTimeEdit2->SetDate(r.FieldByName(u"DATA_EMISSAO"_s).AsDateTime().date());
    fretes->DBLookupComboBox1->SetKeyValue(r.FieldByName(u"CODIGO_EMPRESA"_s).Value());
    // The detail is built on the list and must go before it. Its guard is declared later than the
    // list's and therefore runs first.
    auto* detalhe = Create<TF_Fretes_CTRC_Detalhe>(this, *fretes);
    struct LiberaDetalhe
    {
        TF_Fretes_CTRC_Detalhe* d;
        ~LiberaDetalhe() { d->Free(); }
    } liberaDetalhe{detalhe};
    // Shown for reading: all is disabled, then the exit is given back, and the menu entries for a
    // new record and for saving are switched off as well.
    HabilitaControles(detalhe, false);
    detalhe->B_Sair->SetEnabled(true);
    detalhe->Novo1->SetEnabled(false);
    detalhe->Grava1->SetEnabled(false);
    detalhe->MainTable = fretes->MainTable;
    if (!m.IsEmpty()) m.Edit();
    detalhe->ShowModal();
}

// ---- expense items ----

void TF_FechamentoViagemDetalhe::SpeedButton4Click(QObject*)
{
    if (!SpeedButton4->isEnabled() || !despesa_) return;
    // An item needs the key of the expense header, which for a new trip exists only once the trip
    // has been stored.
    GravaPendente();
    despesa_->MainTable = Q_Item_Lancamento_Despesa;
    despesa_->NovoRegistro(*Q_Item_Lancamento_Despesa);
    // Read again also when the item was given up: the sums over all items and the joined names are
    // worked out by the statement, not in the query held here.
    ReabreItens();
}

void TF_FechamentoViagemDetalhe::SpeedButton6Click(QObject*)
{
    // The double click and the Return shortcut may arrive with no item in the grid; there would be
    // no record to edit.
    if (!SpeedButton6->isEnabled() || !despesa_ || !Q_Item_Lancamento_Despesa->Active() ||
        Q_Item_Lancamento_Despesa->IsEmpty())
        return;
    GravaPendente();
    // The item dialog lives as long as this one, so a state left by an earlier use is undone
    // before it opens for a change.
    HabilitaControles(despesa_, true);
    Q_Item_Lancamento_Despesa->Edit();
    despesa_->AlteraRegistro(*Q_Item_Lancamento_Despesa);
    ReabreItens();
}

void TF_FechamentoViagemDetalhe::SpeedButton5Click(QObject*)
{
    if (!SpeedButton5->isEnabled() || !despesa_ || !Q_Item_Lancamento_Despesa->Active() ||
        Q_Item_Lancamento_Despesa->IsEmpty())
        return;
    GravaPendente();
    // The dialog itself carries out the deletion on the current item; the reading after it brings
    // the totals up to date.
    despesa_->ExcluiRegistro(*Q_Item_Lancamento_Despesa, true);
    ReabreItens();
}

void TF_FechamentoViagemDetalhe::Q_Item_Lancamento_DespesaAfterInsert(db::TDataSet& DataSet)
{
    // Gives 0 when there is no header row, a value that the next step takes as the sign to read
    // the header again.
    const auto controle = [this] {
        if (!Q_VerificaLancamento->Active() || Q_VerificaLancamento->IsEmpty()) return 0.0;
        return Q_VerificaLancamento->FieldByName(u"SEQUENCIAL_CONTROLE"_s).AsFloat();
    };
    // The header may have come into being since the last reading, so it is read once more before
    // its key is used for the item.
    if (controle() == 0) AbreVerificaLancamento();
    DataSet.FieldByName(u"SEQUENCIAL_CONTROLE"_s).SetAsFloat(controle());
    // The key is drawn as soon as the row is inserted, so that the item is identified before it is
    // stored. An item given up leaves its number unused, and gaps in the keys are to be expected.
    DataSet.FieldByName(u"SEQUENCIAL_ITEM_LANCAMENTO"_s)
        .SetAsFloat(ProximaSequencia(u"Nimbo_Fro.Sq_Item_Lancamento_Despesa"_s));
    const QVariant fornecedor = Viagem().FieldByName(u"SEQUENCIAL_TRANSPORTADORA"_s).Value();
    DataSet.FieldByName(u"CODIGO_FORNECEDOR"_s).SetValue(fornecedor);
    // the default supplier shows its name, as one typed does
    if (db::TField* nome = DataSet.FindField(u"RAZAO_SOCIAL"_s))
        nome->SetValue(
            BuscaCampo(u"NIMBO_MAT.FORNECEDOR"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_FORNECEDOR"_s, {}, fornecedor));
}

void TF_FechamentoViagemDetalhe::Q_Item_Lancamento_DespesaBeforePost(db::TDataSet& DataSet)
{
    const auto recusa = [](const QString& texto) {
        MessageDlg(texto, mtError, {mbOK});
        Abort();
    };
    // An empty field counts as 0, which makes the checks below treat it as not filled in instead
    // of failing on a null.
    const auto numero = [&DataSet](const char* campo) {
        db::TField& f = DataSet.FieldByName(QString::fromLatin1(campo));
        return f.IsNull() ? 0.0 : f.AsFloat();
    };
    // The unit value is derived and not typed: a total of 150 for a quantity of 4 gives 37.5. With
    // either of them at zero, below or empty it becomes 0, which also keeps out a division by
    // zero.
    const double valor = numero("VALOR_DESPESA"), quantidade = numero("QUANTIDADE");
    DataSet.FieldByName(u"VALOR_UNITARIO"_s)
        .SetAsFloat(valor <= 0 || quantidade <= 0 ? 0.0 : valor / quantidade);

    // The user types CODIGO_DESPESA, but the table stores the key SEQUENCIAL_TIPO_DESPESA. It is
    // looked up at each post, so that a changed code does not keep the key of the old one.
    std::unique_ptr<db::TQuery> tipo =
        NovaConsulta({u"SELECT /*PRG# 8242*/ SEQUENCIAL_TIPO_DESPESA"_s, u"  FROM NIMBO_FRO.TIPO_DESPESA"_s,
                      u" WHERE CODIGO_DESPESA = :CODIGO_DESPESA"_s});
    tipo->ParamByName(u"CODIGO_DESPESA"_s).SetDataType(db::ftFloat);
    tipo->ParamByName(u"CODIGO_DESPESA"_s).SetValue(DataSet.FieldByName(u"CODIGO_DESPESA"_s).Value());
    tipo->Open();
    // The refusal ends in Abort, so the lines below are not reached without a row, and the item
    // stays in editing for the user to correct.
    if (tipo->IsEmpty()) recusa(u"Tipo de Despesa Inválido! "_s);
    DataSet.FieldByName(u"SEQUENCIAL_TIPO_DESPESA"_s)
        .SetValue(tipo->FieldByName(u"SEQUENCIAL_TIPO_DESPESA"_s).Value());

    // an empty group or supplier is looked up as 0
    if (BuscaCampo(u"NIMBO_FRO.GRUPO_DESPESA"_s, u"ID_GRUPO_DESPESA"_s, u"ID_GRUPO_DESPESA"_s, {},
                   numero("ID_GRUPO_DESPESA"))
            .isNull())
        recusa(u"Grupo de Despesa Inválido! "_s);
    // Asks for the code by the code itself: the result serves just to tell whether the supplier
    // exists, null meaning that it does not.
    if (BuscaCampo(u"NIMBO_MAT.FORNECEDOR"_s, u"CODIGO_FORNECEDOR"_s, u"CODIGO_FORNECEDOR"_s, {},
                   numero("CODIGO_FORNECEDOR"))
            .isNull())
        recusa(u"Fornecedor Inválido! "_s);
    db::TField& seqTipo = DataSet.FieldByName(u"SEQUENCIAL_TIPO_DESPESA"_s);
    if (!seqTipo.IsNull()) {
        // Only 'D' and 'M' are accepted because the totals know no other: an item of a third kind
        // would stand in the grid and be counted in neither sum, nor in the closing.
        const QString t = BuscaCampo(u"NIMBO_FRO.TIPO_DESPESA"_s, u"TIPO_DESPESA"_s,
                                     u"SEQUENCIAL_TIPO_DESPESA"_s, {}, seqTipo.Value())
                              .toString();
        if (t != u"D"_s && t != u"M"_s)
            recusa(u"Tipo de Despesa inválido ou não é do Tipo Débito ou Demonstrativo! "_s);
    }
}

// ---- advances ----

void TF_FechamentoViagemDetalhe::PreparaAdiantamentos()
{
    TF_AdiantamentoFornecedor& l = *adiantamentos_;
    // Brings the kept advance list into a known state before each use. The companies are opened
    // before the key is set in the combo box, which needs its rows to find the trip's company.
    l.Q_Empresa->Close();
    l.Q_Empresa->Open();
    l.Combo_Empresa->SetKeyValue(Viagem().FieldByName(u"CODIGO_EMPRESA"_s).Value());
    // Today is taken from the server, so that a wrong clock at the workstation does not shift the
    // period.
    const QDate hoje = DataHoraServidor().date();
    l.DateEdit1->SetDate(hoje);
    l.DateEdit2->SetDate(hoje);
    // Reset so that the key of an advance made earlier is not taken for a new one:
    // SpeedButton7Click links whatever is above 0 here after the dialog closes.
    l.id_adiantamento_fornecedor = 0;
    // Closed last, as the callers go on to change its statement or parameters before they open it.
    l.MainTable->Close();
}

bool TF_FechamentoViagemDetalhe::AdiantamentoGravado(double id) const
{
    // Asks the database and not the list's query, whose rows would also contain an advance that
    // was typed and then refused.
    std::unique_ptr<db::TQuery> q = NovaConsulta({
        u"SELECT /*prg# 8242*/ 1 FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR"_s,
        u" WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID_ADIANTAMENTO_FORNECEDOR"_s,
    });
    q->ParamByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).SetAsFloat(id);
    q->Open();
    return !q->IsEmpty();
}

void TF_FechamentoViagemDetalhe::SpeedButton7Click(QObject*)
{
    if (!SpeedButton7->isEnabled() || !adiantamentos_) return;
    // The link written at the end needs the trip's key, so the trip must be stored before an
    // advance is made for it.
    GravaPendente();
    TF_AdiantamentoFornecedor& l = *adiantamentos_;
    PreparaAdiantamentos();
    db::TQuery& m = *l.MainTable;
    m.ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(l.Combo_Empresa->KeyValue().toDouble());
    m.ParamByName(u"CODIGO_FORNECEDOR"_s).SetAsFloat(0);
    // The dates are given only when the list filters by period; both were set to the server's
    // today by PreparaAdiantamentos.
    if (l.ckPeriodo->Checked()) {
        m.ParamByName(u"CKPERIODO"_s).SetAsString(u"S"_s);
        m.ParamByName(u"DATA_INICIAL"_s).SetAsDate(l.DateEdit1->Date());
        m.ParamByName(u"DATA_FINAL"_s).SetAsDate(l.DateEdit2->Date());
    } else {
        m.ParamByName(u"CKPERIODO"_s).SetAsString(u"N"_s);
    }
    estados(l, m);
    m.Open();
    // Creating a further advance from within the dialog is blocked, by button and by menu: one key
    // is kept in id_adiantamento_fornecedor, so of two advances made in a row only one would be
    // linked to the trip.
    F_AdiantamentoFornecedorDetalhe->B_Novo->SetEnabled(false);
    F_AdiantamentoFornecedorDetalhe->Novo1->SetEnabled(false);
    F_AdiantamentoFornecedorDetalhe->NovoRegistro(m);
    // the list takes the key as the post begins, so a refused post followed by a cancel leaves it set:
    // only an advance that was stored is linked
    if (l.id_adiantamento_fornecedor > 0 && AdiantamentoGravado(l.id_adiantamento_fornecedor)) {
        // The link is a row of its own between trip and advance. The reopening follows it, since
        // kSqlAdiantamentos finds the advances through this table.
        std::unique_ptr<db::TQuery> q = NovaConsulta({
            u"INSERT /*prg# 8242*/ INTO NIMBO_VEN.ADIANTAMENTO_VIAGEM"_s,
            u"  (ID_ADIANTAMENTO_VIAGEM, ID_VIAGEM_TRANSPORTADORA, ID_ADIANTAMENTO_FORNECEDOR)"_s,
            u"VALUES (NIMBO_VEN.SQ_ADIANTAMENTO_VIAGEM.NEXTVAL, :ID_VIAGEM_TRANSPORTADORA, :ID_ADIANTAMENTO_FORNECEDOR)"_s,
        });
        q->ParamByName(u"ID_VIAGEM_TRANSPORTADORA"_s).SetAsFloat(IdViagem());
        q->ParamByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).SetAsFloat(l.id_adiantamento_fornecedor);
        q->ExecSQL();
        ReabreAdiantamentos();
    }
}

void TF_FechamentoViagemDetalhe::SpeedButton9Click(QObject*)
{
    if (!SpeedButton9->isEnabled() || !adiantamentos_ || !Q_AdiantamentoViagem->Active() ||
        Q_AdiantamentoViagem->IsEmpty())
        return;
    GravaPendente();
    TF_AdiantamentoFornecedor& l = *adiantamentos_;
    db::TQuery& m = *l.MainTable;
    // The list's statement is kept the first time, before anything has been added to it here.
    if (SQL_AdiantamentFornecedor.isEmpty()) SQL_AdiantamentFornecedor = m.SQL().join(u'\n');
    PreparaAdiantamentos();
    // Put back at each click, as the condition below is appended: without this the second change
    // would add a second WHERE to the first and the statement would fail.
    m.SetSQLText(SQL_AdiantamentFornecedor);
    m.AddSQL(u" WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID_ADIANTAMENTO_FORNECEDOR "_s);
    // The two dates are typed even if the period is not in use, because they then go without a
    // value and the parameters are new after the change of statement.
    m.ParamByName(u"DATA_INICIAL"_s).SetDataType(db::ftDate);
    m.ParamByName(u"DATA_FINAL"_s).SetDataType(db::ftDate);
    db::TQuery& a = *Q_AdiantamentoViagem;
    m.ParamByName(u"CODIGO_EMPRESA"_s).SetValue(a.FieldByName(u"CODIGO_EMPRESA"_s).Value());
    m.ParamByName(u"CODIGO_FORNECEDOR"_s).SetValue(a.FieldByName(u"CODIGO_FORNECEDOR"_s).Value());
    if (l.ckPeriodo->Checked()) {
        m.ParamByName(u"CKPERIODO"_s).SetAsString(u"S"_s);
        // The period is narrowed to the day the advance was created; today's date, set by
        // PreparaAdiantamentos, would hide an older advance.
        const QDate dia = a.FieldByName(u"DATA_CRIACAO"_s).AsDateTime().date();
        m.ParamByName(u"DATA_INICIAL"_s).SetAsDate(dia);
        m.ParamByName(u"DATA_FINAL"_s).SetAsDate(dia);
    } else {
        m.ParamByName(u"CKPERIODO"_s).SetAsString(u"N"_s);
    }
    estados(l, m);
    // The key picks out the one advance, while the company, supplier, period and states above
    // merely have to let it through.
    m.ParamByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s)
        .SetAsFloat(a.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).AsFloat());
    m.Open();
    F_AdiantamentoFornecedorDetalhe->B_Novo->SetEnabled(false);
    F_AdiantamentoFornecedorDetalhe->AlteraRegistro(m);
    ReabreAdiantamentos();
}

void TF_FechamentoViagemDetalhe::SpeedButton8Click(QObject*)
{
    if (!SpeedButton8->isEnabled() || !Q_AdiantamentoViagem->Active() || Q_AdiantamentoViagem->IsEmpty())
        return;
    GravaPendente();
    if (MessageDlg(u"Deseja excluir registro?"_s, mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    db::TQuery& a = *Q_AdiantamentoViagem;
    const auto numero = [&a](const char* campo) {
        db::TField& f = a.FieldByName(QString::fromLatin1(campo));
        return f.IsNull() ? 0.0 : f.AsFloat();
    };
    // An advance already used up is not deleted. With 500 advanced and 500 compensated the
    // deletion is refused; with 200 compensated it goes on. Empty amounts count as 0, so an
    // advance without a value is refused too, as 0 is not below 0.
    if (numero("VALOR_COMPENSADO") >= numero("VALOR_ADIANTAMENTO")) {
        MessageDlg(u"Não é possível excluir um adiantamento já compensado!"_s, mtWarning, {mbOK});
        return;
    }
    // The rows go in order of dependence: the link to the trip, the approvals of the payable, the
    // payable, and last the advance they refer to. The single COMMIT at the end means that a
    // failure on the way undoes the whole block.
    std::unique_ptr<db::TQuery> q = NovaConsulta({
        u"BEGIN"_s,
        u"  UPDATE /*prg# 8242*/ NIMBO_FIN.ADIANTAMENTO_FORNECEDOR SET ORIGEM = 'A'"_s,
        u"   WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID_ADIANTAMENTO_FORNECEDOR;"_s,
        u"  DELETE FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM"_s,
        u"   WHERE ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA"_s,
        u"     AND ID_ADIANTAMENTO_VIAGEM = :ID_ADIANTAMENTO_VIAGEM;"_s,
        u"  DELETE FROM NIMBO_FIN.TITULO_PAGAR_APROVACAO WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR;"_s,
        u"  DELETE FROM NIMBO_FIN.TITULO_PAGAR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID_ADIANTAMENTO_FORNECEDOR;"_s,
        u"  DELETE FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID_ADIANTAMENTO_FORNECEDOR;"_s,
        u"  COMMIT;"_s,
        u"END;"_s,
    });
    q->ParamByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).SetAsFloat(numero("ID_ADIANTAMENTO_FORNECEDOR"));
    q->ParamByName(u"ID_VIAGEM_TRANSPORTADORA"_s).SetAsFloat(IdViagem());
    q->ParamByName(u"ID_ADIANTAMENTO_VIAGEM"_s).SetAsFloat(numero("ID_ADIANTAMENTO_VIAGEM"));
    // Typed before the value is set, because an advance may have no payable; the key is then null
    // and the deletion of approvals matches nothing.
    q->ParamByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"SEQUENCIAL_TITULO_PAGAR"_s)
        .SetValue(a.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).Value());
    q->ExecSQL();
    ReabreAdiantamentos();
}

// ---- closing ----

void TF_FechamentoViagemDetalhe::LimpaParametros()
{
    // Empties the boxes together with what was looked up from them. The account and title kind are
    // sent to the closing by the keys in seq_conta and seq_especie_titulo, which are not visible,
    // so clearing the boxes alone would let an old key into the next closing.
    for (TEdit* e : {Edit1, Edit2, Edit3, Edit5, Edit6})
        e->Clear();
    cxDateEdit1->Clear();
    cxDateEdit2->Clear();
    for (TLabel* l : {Label24, Label25, Label26, Label27, Label29})
        l->SetCaption(u"-"_s);
    seq_conta = 0;
    seq_especie_titulo = 0;
}

double TF_FechamentoViagemDetalhe::Total() const
{
    // Advances less cash expenses as last read, or 0 when nothing was read or the sum is null. The
    // sign decides which parameters the closing asks for, and the value is as fresh as the last
    // visit to the closing tab.
    if (!Q_DadosFechamento->Active() || Q_DadosFechamento->IsEmpty()) return 0;
    db::TField& t = Q_DadosFechamento->FieldByName(u"TOTAL"_s);
    return t.IsNull() ? 0.0 : t.AsFloat();
}

void TF_FechamentoViagemDetalhe::HabilitaPainel(std::initializer_list<QWidget*> controles, bool habilita)
{
    for (QWidget* w : controles) {
        // State and colour change together, so that a box that looks open to typing is one.
        w->setEnabled(habilita);
        pinta(w, habilita);
    }
}

void TF_FechamentoViagemDetalhe::PageControl1Change(QObject*)
{
    // Also called directly after a closing and its undoing, when the tab has not changed but its
    // totals and panels have to be set again.
    if (PageControl1->ActivePage() != TabSheet4) return;
    reabre(*Q_DadosFechamento);
    const double total = Total();
    // The sign picks the panel. Advances of 1000 against cash expenses of 800 leave 200 and open
    // the cash parameters; against 1300 they leave -300 and open the refund. At exactly 0, or on a
    // closed trip, both are disabled.
    HabilitaPainel({Edit1, SpeedButton10, cxDateEdit1, Edit2, SpeedButton11}, !p_fechado && total > 0);
    HabilitaPainel({cxDateEdit2, Edit3, Edit5, Edit6, SpeedButton12, SpeedButton13, SpeedButton1},
                   !p_fechado && total < 0);
    // the keyboard goes on with the first parameter the total asks for
    QWidget* primeiro = p_fechado   ? nullptr
                        : total > 0 ? static_cast<QWidget*>(Edit1)
                        : total < 0 ? cxDateEdit2
                                    : nullptr;
    // Skipped while the dialog is not visible, when there is no focus to give.
    if (primeiro && isVisible() && primeiro->isEnabled()) primeiro->setFocus(Qt::TabFocusReason);
}

void TF_FechamentoViagemDetalhe::PesquisaParametro(TEdit* box, const QString& sql, int resultado, int busca,
                                                   const std::function<void()>& saida)
{
    // The counterpart of PesquisaCabecalho for boxes that are not bound to a field: the choice
    // goes into the box as text. The caller names which column comes back and which one is
    // searched, as the statements differ in their order.
    if (!F_PesquisaGlobal5) return;
    if (box->CanFocus()) box->SetFocus();
    QVariantMap valores;
    const QVariant empresa = Viagem().FieldByName(u"CODIGO_EMPRESA"_s).Value();
    // The placeholders are told apart by the colon: ":EMPRESA" does not occur in
    // ":CODIGO_EMPRESA", where the word follows an underscore. Each statement thus gets just the
    // values it names.
    if (sql.contains(u":EMPRESA"_s)) valores.insert(u"EMPRESA"_s, empresa);
    if (sql.contains(u":CODIGO_EMPRESA"_s)) valores.insert(u"CODIGO_EMPRESA"_s, empresa);
    if (sql.contains(u":USUARIO"_s)) valores.insert(u"USUARIO"_s, UsuarioBanco().trimmed());
    const QVariant v = F_PesquisaGlobal5->Open(sql, resultado, busca, 1, pgWordSearch, QString(), valores);
    if (v.isNull()) return;
    box->SetText(v.toString());
    // Setting the text does not leave the box, so its exit handler is called to check the choice
    // and fill in the name and key.
    if (saida) saida();
}

void TF_FechamentoViagemDetalhe::SpeedButton10Click(QObject*)
{
    // The account statement has the number first and the name second, the reverse of the others,
    // so it returns column 1 and searches by column 2.
    PesquisaParametro(Edit1, QString::fromUtf8(kSqlContas), 1, 2, [this] { Edit1Exit(Edit1); });
}

void TF_FechamentoViagemDetalhe::SpeedButton11Click(QObject*)
{
    PesquisaParametro(Edit2, QString::fromUtf8(kSqlHistoricos), 2, 1, [this] { Edit2Exit(Edit2); });
}

void TF_FechamentoViagemDetalhe::SpeedButton12Click(QObject*)
{
    // The statement chosen here has to be the same one Edit3Exit uses to check a typed code, or a
    // value picked from the search could be refused on leaving the box.
    PesquisaParametro(Edit3,
                      QString::fromUtf8(plano_contas_unificado != 0 ? kSqlContasContabeis : kSqlEmpenhos), 2,
                      1, [this] { Edit3Exit(Edit3); });
}

void TF_FechamentoViagemDetalhe::SpeedButton13Click(QObject*)
{
    QString sql = uR"(SELECT /*PRG# 8242*/ O.DESCRICAO "Descrição", O.CODIGO_OBJETO_CUSTO "Código"
  FROM NIMBO_GER.OBJETO_CUSTO O
 WHERE O.ATIVO = 1)"_s;
    QVariantMap valores;
    if (plano_contas_unificado == 1) {
        // Reads the account typed at this moment, so that the choice below does not rest on one
        // looked up before. A blank box gives 0.
        verifica_conta_contabil(Edit3->Text().trimmed().toDouble());
        if (Q_ContaContabil->Active() && !Q_ContaContabil->IsEmpty() &&
            Q_ContaContabil->FieldByName(u"POSSUI_OBJETO_CUSTO"_s).AsInteger() > 1) {
            // With more than one object linked to the account, the search offers just those. With
            // a single one verifica_conta_contabil has already filled the box, and with none the
            // search is left unrestricted.
            sql += uR"(
   AND O.CODIGO_OBJETO_CUSTO IN (SELECT CO.CODIGO_OBJETO_CUSTO FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO
                                  WHERE CO.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL))"_s;
            valores.insert(u"CODIGO_CONTA_CONTABIL"_s,
                           Q_ContaContabil->FieldByName(u"CODIGO_CONTA_CONTABIL"_s).Value());
        }
    }
    // Added after the optional condition, which could not follow an ORDER BY.
    sql += u"\n ORDER BY O.DESCRICAO"_s;
    if (!F_PesquisaGlobal5) return;
    if (Edit5->CanFocus()) Edit5->SetFocus();
    const QVariant v = F_PesquisaGlobal5->Open(sql, 2, 1, 1, pgWordSearch, QString(), valores);
    if (v.isNull()) return;
    Edit5->SetText(v.toString());
    Edit5Exit(Edit5);
}

void TF_FechamentoViagemDetalhe::SpeedButton1Click(QObject*)
{
    PesquisaParametro(Edit6, QString::fromUtf8(kSqlEspecies), 2, 1, [this] { Edit6Exit(Edit6); });
}

void TF_FechamentoViagemDetalhe::Edit1Exit(QObject*)
{
    const QString conta = Edit1->Text().trimmed();
    // An emptied box must also drop the key, which would otherwise still be sent to the closing.
    if (conta.isEmpty()) {
        Label24->SetCaption(u"-"_s);
        seq_conta = 0;
        return;
    }
    std::unique_ptr<db::TQuery> q =
        NovaConsulta({u"SELECT /*PRG# 8242*/ SEQUENCIAL_CONTA_CORRENTE, NUMERO_CONTA, NOME NOME_CONTA"_s,
                      u"  FROM NIMBO_FIN.CONTA_CORRENTE"_s, u" WHERE NUMERO_CONTA = :CONTA"_s,
                      u"   AND CODIGO_EMPRESA = :CODIGO_EMPRESA"_s, u"   AND ATIVA = 'S'"_s});
    q->ParamByName(u"CONTA"_s).SetAsString(Edit1->Text());
    q->ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"CODIGO_EMPRESA"_s).SetValue(Viagem().FieldByName(u"CODIGO_EMPRESA"_s).Value());
    q->Open();
    if (q->IsEmpty()) {
        Label24->SetCaption(u"-"_s);
        // The key is dropped before the refusal, so that after a wrong number the account found
        // earlier is no longer in force.
        seq_conta = 0;
        MessageDlg(u"Número de Conta Corrente Inválido !"_s, mtError, {mbOK});
        if (Edit1->CanFocus()) Edit1->SetFocus();
        Abort();
    }
    // The key is what the closing is given; the number in the box serves to find it within the
    // trip's company, among active accounts.
    seq_conta = q->FieldByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).AsFloat();
    Label24->SetCaption(q->FieldByName(u"NOME_CONTA"_s).AsString());
}

void TF_FechamentoViagemDetalhe::Edit2Exit(QObject*)
{
    if (Edit2->Text().trimmed().isEmpty()) {
        Label25->SetCaption(u"-"_s);
        return;
    }
    // Fetches the name just for display: the closing sends the code itself, read from the box as a
    // number. The extra condition keeps out the transfer entries, as the search does.
    Label25->SetCaption(BuscaCampo(u"NIMBO_FIN.Historico_Bancario"_s, u"Descricao"_s,
                                   u"Codigo_Historico_Bancario"_s, u"(transferencia = 0)"_s,
                                   Edit2->Text().trimmed())
                            .toString());
}

void TF_FechamentoViagemDetalhe::verifica_conta_contabil(double conta)
{
    // Decides from the account how the cost object box behaves. Exactly one object with a cost
    // centre is filled in and locked; a cost centre with none or several leaves the choice to the
    // user; no cost centre means no cost object, so the box is emptied and locked. The account is
    // sought for the trip's company and its parents.
    ReabreConsulta(*Q_ContaContabil,
                   {{u"CODIGO_EMPENHO"_s, conta},
                    {u"CODIGO_EMPRESA"_s, Viagem().FieldByName(u"CODIGO_EMPRESA"_s).Value()}});
    const auto inteiro = [this](const char* c) {
        // An account that is not found and one with empty flags both count as 0 and so end in the
        // last branch, with the box emptied and locked.
        if (Q_ContaContabil->IsEmpty()) return qint64(0);
        db::TField& f = Q_ContaContabil->FieldByName(QString::fromLatin1(c));
        return f.IsNull() ? qint64(0) : f.AsInteger();
    };
    const qint64 centro = inteiro("POSSUI_CENTRO_CUSTO"), objetos = inteiro("POSSUI_OBJETO_CUSTO");
    if (centro == 1 && objetos == 1) {
        Edit5->SetText(Q_ContaContabil->FieldByName(u"CODIGO_OBJETO_CUSTO"_s).AsString());
        Label27->SetCaption(Q_ContaContabil->FieldByName(u"DESCRICAO"_s).AsString());
        SpeedButton13->SetEnabled(false);
        Edit5->SetReadOnly(true);
    } else if (centro != 0) {
        // Undoes the lock an earlier account may have left. The text already in the box stays, and
        // Edit5Exit checks it when the user leaves the box.
        SpeedButton13->SetEnabled(true);
        Edit5->SetReadOnly(false);
    } else {
        // A cost object chosen for the previous account must not go along to the closing with one
        // that takes none.
        Edit5->Clear();
        Label27->SetCaption(QString());
        SpeedButton13->SetEnabled(false);
        Edit5->SetReadOnly(true);
    }
}

void TF_FechamentoViagemDetalhe::Edit3Exit(QObject*)
{
    // The box is disabled when the total does not ask for a refund, and an empty one is caught
    // later by the closing's own check.
    if (!Edit3->isEnabled() || Edit3->Text().trimmed().isEmpty()) return;
    bool ok = false;
    const double codigo = Edit3->Text().trimmed().toDouble(&ok);
    if (!ok) throw Exception(u"'%1' não é um número válido"_s.arg(Edit3->Text().trimmed()));
    if (plano_contas_unificado == 1) verifica_conta_contabil(codigo);
    const bool unificado = plano_contas_unificado != 0;
    // The two statements give the commitment table's column under different aliases, so the added
    // condition has to name the right one.
    const QString coluna = unificado ? u"P.CODIGO_EMPENHO"_s : u"E.CODIGO_EMPENHO"_s;
    // A typed code is checked with the very statement of the search plus one condition, so it has
    // to meet all that the search demands. This works because both statements end inside their
    // WHERE clause; an ORDER BY added to one of them would break this check.
    std::unique_ptr<db::TQuery> q =
        NovaConsulta({QString::fromUtf8(unificado ? kSqlContasContabeis : kSqlEmpenhos),
                      u"   AND "_s + coluna + u" = :CODIGO_EMPENHO"_s});
    q->ParamByName(u"CODIGO_EMPENHO"_s).SetAsFloat(codigo);
    q->ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"CODIGO_EMPRESA"_s).SetValue(Viagem().FieldByName(u"CODIGO_EMPRESA"_s).Value());
    // Only the commitments depend on the user; the statement for ledger accounts has no such
    // parameter to set.
    if (!unificado) q->ParamByName(u"USUARIO"_s).SetAsString(UsuarioBanco().trimmed());
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg(
            unificado
                ? u"Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar "
                  "marcada como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!"_s
                : u"Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não "
                  "estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!"_s,
            mtWarning, {mbOK});
        if (Edit3->CanFocus()) Edit3->SetFocus();
        // Leaves before the name is looked up, so the label is not given the name of a code that
        // was refused.
        Abort();
    }
    // The column argument is an expression, which yields code and description together, such as
    // "(123) NAME", in one lookup.
    Label26->SetCaption(BuscaCampo(u"NIMBO_GER.Empenho"_s,
                                   u"  '('||trim(Codigo_Empenho)||') '||trim(Descricao) "_s,
                                   u"Codigo_Empenho"_s, {}, codigo)
                            .toString());
}

void TF_FechamentoViagemDetalhe::Edit5Exit(QObject*)
{
    const QString texto = Edit5->Text().trimmed();
    if (texto.isEmpty()) return;
    Label27->SetCaption(
        BuscaCampo(u"NIMBO_GER.OBJETO_CUSTO"_s, u"descricao"_s, u"codigo_objeto_custo"_s, {}, texto)
            .toString());
    const QVariant ativo =
        BuscaCampo(u"NIMBO_GER.OBJETO_CUSTO"_s, u"ATIVO"_s, u"CODIGO_OBJETO_CUSTO"_s, {}, texto);
    // A code that does not exist yields null and is refused with the same message as one that is
    // inactive.
    if (ativo.isNull() || ativo.toInt() == 0) {
        MessageDlg(u"Objeto de Custo Desativado!!"_s, mtWarning, {mbOK});
        if (Edit5->CanFocus()) Edit5->SetFocus();
        Abort();
    }
}

void TF_FechamentoViagemDetalhe::Edit6Exit(QObject*)
{
    const QString texto = Edit6->Text().trimmed();
    if (texto.isEmpty()) {
        // A title kind is optional: 0 makes the closing send null for it.
        seq_especie_titulo = 0;
        return;
    }
    Label29->SetCaption(
        BuscaCampo(u"NIMBO_FIN.ESPECIE_TITULO"_s, u"Descricao"_s, u"Codigo_Especie"_s, {}, texto).toString());
    const QVariant chave = BuscaCampo(u"NIMBO_FIN.ESPECIE_TITULO"_s, u"SEQUENCIAL_ESPECIE_TITULO"_s,
                                      u"Codigo_Especie"_s, {}, texto);
    bool ok = false;
    const double v = chave.toString().toDouble(&ok);
    // A code that is not found gives an empty text, which is no number either. The key is set to 0
    // before the exception, so that the kind found earlier does not remain.
    if (!ok) {
        seq_especie_titulo = 0;
        throw Exception(u"'%1' não é um número válido"_s.arg(chave.toString()));
    }
    seq_especie_titulo = v;
}

void TF_FechamentoViagemDetalhe::b_FecharFreteClick(QObject*)
{
    if (!b_FecharFrete->isEnabled()) return;
    // One button serves both actions, and p_fechou tells which is due. The caption is changed
    // wherever the flag is, so that the user sees the action that will run.
    if (p_fechou) {
        // The package undoes the closing and the block commits on its own, so there is nothing
        // left to save. If it fails, the exception leaves before the flags change, and the dialog
        // goes on treating the trip as closed.
        std::unique_ptr<db::TQuery> q = NovaConsulta({
            u"Begin "_s,
            u"Nimbo_Ven.Pkg_viagem_transportadora.defazer_fechamento_viagem(:id_viagem_transportadora); "_s,
            u"Commit; "_s,
            u"End; "_s,
        });
        q->ParamByName(u"id_viagem_transportadora"_s).SetAsFloat(IdViagem());
        q->ExecSQL();
        ReleViagem();
        HabilitaControles(this, true);
        b_FecharFrete->SetCaption(u"&Fechar Frete"_s);
        p_fechou = false;
        p_fechado = false;
        if (MainTable->State() != db::dsEdit && MainTable->State() != db::dsInsert) MainTable->Edit();
        // Comes last: HabilitaControles has enabled the whole dialog, and this closes the
        // parameter panel that the total does not ask for. It goes by p_fechado, which must have
        // been reset by then.
        PageControl1Change(PageControl1);
        return;
    }

    // The package works on what is stored, so the header being typed has to be saved before it
    // runs.
    GravaPendente();
    // At least one expense item is required, of either kind; a trip with advances alone cannot be
    // closed.
    if (!Q_Item_Lancamento_Despesa->Active() || Q_Item_Lancamento_Despesa->IsEmpty()) {
        MessageDlg(u"Não existe nenhum lançamento de despesa para o fechamento do frete! "_s, mtError,
                   {mbOK});
        Abort();
    }
    const double total = Total();
    // Money left over becomes a bank movement, which needs an account, a date and an entry code. A
    // total of 0 passes both this check and the next one without parameters.
    if (total > 0 &&
        (Edit1->Text().trimmed().isEmpty() || dataVazia(*cxDateEdit1) || Edit2->Text().trimmed().isEmpty())) {
        MessageDlg(u"É necessário informar os Parâmetros do Caixa para gerar o Movimento Bancário! "_s,
                   mtError, {mbOK});
        Abort();
    }
    // A refund demands the commitment and the due date. Cost object and title kind may stay empty
    // and are then sent as null.
    if (total < 0 && (Edit3->Text().trimmed().isEmpty() || dataVazia(*cxDateEdit2))) {
        MessageDlg(u"É necessário informar os Parâmetros para o Reembolso! "_s, mtError, {mbOK});
        Abort();
    }
    // The arguments are passed to the package by position, so their order in the text has to
    // follow the procedure, while the values below are bound by name and may come in any order.
    // The COMMIT is part of the block, and a failure in the procedure leaves nothing stored.
    std::unique_ptr<db::TQuery> q = NovaConsulta({
        u"Begin "_s,
        u"  nimbo_ven.pkg_viagem_transportadora.fechar_viagem(:id_viagem_transportadora,  "_s,
        u":data_vencimento, "_s,
        u":codigo_empenho, "_s,
        u":codigo_objeto_custo, "_s,
        u":sequencial_especie_titulo, "_s,
        u":codigo_historico, "_s,
        u":sequencial_conta_corrente, "_s,
        u":data);"_s,
        u"Commit; "_s,
        u"End; "_s,
    });
    q->ParamByName(u"id_viagem_transportadora"_s).SetAsFloat(IdViagem());
    // Both panels are bound whatever the total is. The panel not in use normally has empty boxes,
    // which arrive as nulls.
    ligaData(q->ParamByName(u"data_vencimento"_s), *cxDateEdit2);
    ligaNumero(q->ParamByName(u"codigo_empenho"_s), Edit3->Text());
    ligaNumero(q->ParamByName(u"codigo_objeto_custo"_s), Edit5->Text());
    db::TParam& especie = q->ParamByName(u"sequencial_especie_titulo"_s);
    especie.SetDataType(db::ftFloat);
    // The key, not the code in the box, is sent. Real keys are above 0, so 0 stands for none and
    // becomes a typed null.
    if (seq_especie_titulo > 0)
        especie.SetAsFloat(seq_especie_titulo);
    else
        especie.Clear();
    ligaNumero(q->ParamByName(u"codigo_historico"_s), Edit2->Text());
    db::TParam& conta = q->ParamByName(u"sequencial_conta_corrente"_s);
    conta.SetDataType(db::ftFloat);
    if (seq_conta > 0)
        conta.SetAsFloat(seq_conta);
    else
        conta.Clear();
    ligaData(q->ParamByName(u"data"_s), *cxDateEdit1);
    q->ExecSQL();

    // From here the closing is committed; the record is brought into line first, while the flags
    // and the controls follow.
    ReleViagem();
    b_FecharFrete->SetCaption(u"&Desfaz Fechamento"_s);
    p_fechou = true;
    p_fechado = true;
    // Disables the dialog as a whole, after which the two buttons still needed are given back: the
    // one that undoes the closing and the exit. The order matters, as the call would disable them
    // again.
    HabilitaControles(this, false);
    b_FecharFrete->SetEnabled(true);
    B_Sair->SetEnabled(true);
    LimpaParametros();
    // Reads the totals again and, with p_fechado now set, leaves both parameter panels disabled
    // and the focus where it is.
    PageControl1Change(PageControl1);
}
