/*
 * Edits one supplier advance together with the payable title that pays it and the receivable
 * titles that give money back. The header boxes write straight into the list's MainTable, while
 * two queries of this form, both opened by the advance's key, fill the title grids. Opening those
 * queries also sets the title buttons, so each change of a title ends in AbreTitulos. Titles are
 * added and changed through the payables and receivables lists, created hidden for one step, and
 * comLista frees them afterwards. Save, exit, new and close first check that the settled amount
 * does not exceed the value of the advance.
 */
#include "src/payables/U_AdiantamentoFornecedorDetalhe.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/data/ModoVisualizacao.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/payables/ReciboAdiantamento.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_DataPagamento.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include <cmath>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

// The constructor hands this pointer to the form builder as the form's instance; it is null until
// a dialog has been created.
TF_AdiantamentoFornecedorDetalhe* F_AdiantamentoFornecedorDetalhe = nullptr;

namespace {

// Shown by DBEdit1Exit just before it aborts, when the entity behind the supplier is not active.
const QString AvisoFornecedorInativo =
    u"Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o "
    "Cadastro de Entidades! "_s;

// Finds the payable from either side: by the advance's key stored on the title, or by the title's
// key stored on the advance. VALOR_COMPENSADO adds the payments, the compensations and the
// reimbursements: 300 paid, 200 compensated and 100 reimbursed give 600. The outer join keeps a
// title without payments, and NVL turns its missing sum into 0. The advance's key appears several
// times under one parameter name, which AbreTitulos sets once.
const char* const SqlTituloPagar =
    R"(SELECT /*PRG#8152*/ TP.CODIGO_EMPRESA, TP.CODIGO_EMPRESA_LOCAL, TP.SEQUENCIAL_TITULO_PAGAR,
       TP.NUMERO_TITULO, ET.CODIGO_ESPECIE, TP.VALOR, TP.DATA_EMISSAO, TP.DATA_VENCIMENTO, TP.DATA_BAIXA,
       TP.DATA_BAIXA_PAGFOR,
       NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(:ID_ADIANTAMENTO_FORNECEDOR) VALOR_RESARCIMENTO,
       NVL(SUM(VN.VALOR_PAGO), 0)
         + NVL(NIMBO_FIN.PKG_TITULO_PAGAR.ValorCompensacaoAdiantamento(TP.SEQUENCIAL_TITULO_PAGAR), 0)
         + NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(:ID_ADIANTAMENTO_FORNECEDOR) VALOR_COMPENSADO
  FROM NIMBO_FIN.TITULO_PAGAR TP, NIMBO_FIN.ESPECIE_TITULO ET, NIMBO_MAT.VENCIMENTOS_NOTA VN
 WHERE ET.SEQUENCIAL_ESPECIE_TITULO = TP.SEQUENCIAL_ESPECIE_TITULO
   AND VN.SEQUENCIAL_TITULO_PAGAR(+) = TP.SEQUENCIAL_TITULO_PAGAR
   AND (TP.ID_ADIANTAMENTO_FORNECEDOR = :ID_ADIANTAMENTO_FORNECEDOR
        OR TP.SEQUENCIAL_TITULO_PAGAR = (SELECT AF.SEQUENCIAL_TITULO_PAGAR FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR AF
                                          WHERE AF.ID_ADIANTAMENTO_FORNECEDOR = :ID_ADIANTAMENTO_FORNECEDOR))
 GROUP BY TP.CODIGO_EMPRESA, TP.CODIGO_EMPRESA_LOCAL, TP.SEQUENCIAL_TITULO_PAGAR, TP.NUMERO_TITULO,
       ET.CODIGO_ESPECIE, TP.VALOR, TP.DATA_EMISSAO, TP.DATA_VENCIMENTO, TP.DATA_BAIXA, TP.DATA_BAIXA_PAGFOR
 ORDER BY TP.SEQUENCIAL_TITULO_PAGAR)";

// Reaches the receivables through the link table, so a title without a link row does not appear
// here. The window sum runs over the whole result and repeats the same TOTAL_RESARCIMENTO on each
// row: titles of 100 and 250 both carry 350.
const char* const SqlTituloReceber = R"(SELECT X.*, SUM(X.VALOR) OVER () TOTAL_RESARCIMENTO FROM (
SELECT /*PRG#8152*/ TR.CODIGO_EMPRESA_LOCAL, TR.SEQUENCIAL_TITULO_RECEBER, TR.NUMERO_TITULO, ET.CODIGO_ESPECIE,
       TR.VALOR, TR.DATA_EMISSAO, TR.DATA_VENCIMENTO, TR.DATA_BAIXA,
       NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO_NOMINAL(TR.SEQUENCIAL_TITULO_RECEBER) VALOR_RECEBIDO_BRUTO
  FROM NIMBO_FIN.TITULO_RECEBER TR, NIMBO_FIN.ESPECIE_TITULO ET, NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO AR
 WHERE ET.SEQUENCIAL_ESPECIE_TITULO = TR.SEQUENCIAL_ESPECIE_TITULO
   AND TR.SEQUENCIAL_TITULO_RECEBER = AR.SEQUENCIAL_TITULO_RECEBER
   AND AR.ID_ADIANTAMENTO_FORNECEDOR = :id_adiantamento_fornecedor
) X ORDER BY X.SEQUENCIAL_TITULO_RECEBER)";

// Offers the companies found in empresas_permitidas; the first column is the code that
// b_empresaClick stores in the advance.
const char* const SqlEmpresas =
    R"(SELECT /*PRG#8152*/ E.codigo_empresa "Código", E.razao_social "Razão Social"
  FROM nimbo_fis.empresa E
 WHERE E.codigo_empresa IN (SELECT P.codigo_empresa FROM nimbo.empresas_permitidas P)
 ORDER BY E.razao_social)";

// Offers suppliers whose SITUACAO is 'A' and whose entity appears in the view. Typing a code by
// hand does not pass through this list, so DBEdit1Exit tests the entity again.
const char* const SqlFornecedoresDoAdiantamento =
    R"(SELECT /*PRG#8152*/ F.codigo_fornecedor "Código", F.razao_social "Razão Social", F.cgc "CGC"
  FROM nimbo_mat.fornecedor F, nimbo_ven.v_entidade V
 WHERE V.id_entidade = F.id_entidade
   AND F.situacao = 'A'
 ORDER BY F.razao_social)";

// Reads a null field as 0, so sums and comparisons need no null test of their own. It also means
// that a blank code passes the "less than zero" tests of the exit handlers.
double numeroDoCampo(const db::TField& f)
{
    return f.IsNull() ? 0.0 : f.AsFloat();
}

// Without the right on the advance's titles, the refusal; true when refused.
bool semDireito(int direito, const QString& acao)
{
    // Just the value 1 grants the right. The 0 that LeDireitosTitulos stores for a user without an
    // employee row is therefore refused like an explicit denial.
    if (direito == 1) return false;
    MessageDlg(u"O usuário '"_s + UsuarioBanco() + u"' não tem permissão para "_s + acao +
                   u" o título selecionado!"_s,
               mtWarning, {mbOK});
    return true;
}

// Tells whether the statement returns at least one row for a single parameter. The receivable
// insertion uses it after the dialog closes, to learn whether the title really reached the
// database.
bool existe(const QString& sql, const QString& parametro, const QVariant& valor)
{
    db::TQuery q;
    q.SetSQLText(sql);
    q.ParamByName(parametro).SetValue(valor);
    q.Open();
    return !q.IsEmpty();
}

} // namespace

// Lista has to be set before build() runs, because build() takes the header's data source from it.
TF_AdiantamentoFornecedorDetalhe::TF_AdiantamentoFornecedorDetalhe(TComponent* owner,
                                                                   const TAdiantamentoFornecedorLista& lista)
    : TF_DetailGrid5(owner), Lista(lista)
{
    ui::Form(this)
        .Instance(F_AdiantamentoFornecedorDetalhe)
        .OnShow(&TF_AdiantamentoFornecedorDetalhe::FormShow)
        .OnClose(&TF_AdiantamentoFornecedorDetalhe::FormClose);
    build();
}

// Defined here, where ReciboAdiantamento.h is included, so that the receipts object held by the
// form is a complete type when it is destroyed.
TF_AdiantamentoFornecedorDetalhe::~TF_AdiantamentoFornecedorDetalhe() = default;

// Creates the two title queries before the layout, since the grids are bound to their data sources
// while the layout is being made. Nothing is opened here; FormShow does that once the advance is
// known.
void TF_AdiantamentoFornecedorDetalhe::build()
{
    setObjectName(u"F_AdiantamentoFornecedorDetalhe"_s);
    SetCaption(u"Detalhes Adiantamento de Fornecedores"_s);
    resize(900, 640);

    Q_TituloPagar = new db::TQuery(this);
    Q_TituloPagar->setObjectName(u"Q_TituloPagar"_s);
    Q_TituloPagar->SetSQLText(QString::fromUtf8(SqlTituloPagar));
    // With cached updates a row deleted from this query stays a local change until the updates are
    // applied, and then the statement of the update object does the work.
    Q_TituloPagar->CachedUpdates = true;
    Upd_TituloPagar = std::make_unique<db::TUpdateSQL>();
    // The select joins and groups several tables, so the delete names its one target table itself.
    // The OLD_ prefix asks for the key as it was when the row was read.
    Upd_TituloPagar->DeleteSQL = {
        u"delete from NIMBO_FIN.TITULO_PAGAR where SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR"_s};
    // The query receives a bare pointer; the form's smart pointer stays the owner of the update
    // object.
    Q_TituloPagar->UpdateObject = Upd_TituloPagar.get();
    // Runs after every Open, which is how the buttons follow the data without any handler having
    // to set them after a change.
    Q_TituloPagar->AfterOpen = [this](db::TDataSet& d) { Q_TituloPagarAfterOpen(d); };
    DS_TituloPagar = new db::TDataSource(this);
    DS_TituloPagar->setObjectName(u"DS_TituloPagar"_s);
    DS_TituloPagar->SetDataSet(Q_TituloPagar);

    Q_TituloReceber = new db::TQuery(this);
    Q_TituloReceber->setObjectName(u"Q_TituloReceber"_s);
    Q_TituloReceber->SetSQLText(QString::fromUtf8(SqlTituloReceber));
    // Cached for the same reason as the payables. b_del_tituloReceberClick relies on it: it takes
    // the row out of this query without touching the title's table.
    Q_TituloReceber->CachedUpdates = true;
    Upd_TituloReceber = std::make_unique<db::TUpdateSQL>();
    Upd_TituloReceber->DeleteSQL = {
        u"delete from NIMBO_FIN.TITULO_RECEBER where SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"_s};
    Q_TituloReceber->UpdateObject = Upd_TituloReceber.get();
    Q_TituloReceber->AfterOpen = [this](db::TDataSet& d) { Q_TituloReceberAfterOpen(d); };
    // The modify and delete buttons depend on the receivable that is current, so they are set
    // again on each move in the grid.
    Q_TituloReceber->AfterScroll = [this](db::TDataSet& d) { Q_TituloReceberAfterScroll(d); };
    DS_TituloReceber = new db::TDataSource(this);
    DS_TituloReceber->setObjectName(u"DS_TituloReceber"_s);
    DS_TituloReceber->SetDataSet(Q_TituloReceber);

    // The header is bound to the list's own data source. What is typed here changes the list's
    // current record directly, with no copy to bring back.
    db::TDataSource* ds = Lista.DS_MainTable;
    using C = TF_AdiantamentoFornecedorDetalhe;
    // the header's labels, whose letters focus their boxes
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    // The columns of a title grid: the key of its titles and the amount that the advance settles.
    auto colunas = [](const QString& chave, const QString& ultimo, const QString& tituloUltimo) {
        // The inner function takes copies of the names because it may run after the outer call has
        // returned, when references to its arguments would no longer be valid.
        return [chave, ultimo, tituloUltimo](TDBGrid& gr) {
            gr.SetReadOnly(true);
            // a grid that is only read passes Tab on to its buttons
            gr.setTabKeyNavigation(false);
            gr.AddColumn(u"CODIGO_EMPRESA_LOCAL"_s, u"Local"_s, 50);
            gr.AddColumn(chave, u"Chave"_s, 70);
            gr.AddColumn(u"NUMERO_TITULO"_s, u"Número"_s, 100);
            gr.AddColumn(u"CODIGO_ESPECIE"_s, u"Espécie"_s, 60);
            gr.AddColumn(u"VALOR"_s, u"Valor"_s, 100);
            gr.AddColumn(u"DATA_VENCIMENTO"_s, u"Data Vencimento"_s, 110);
            gr.AddColumn(u"DATA_BAIXA"_s, u"Data Baixa"_s, 90);
            gr.AddColumn(ultimo, tituloUltimo, 140);
        };
    };
    // The title buttons take the focus after their grid.
    auto botao = [](TSpeedButton& b) {
        b.setMinimumWidth(80);
        b.setFocusPolicy(Qt::StrongFocus);
    };
    // The search buttons are left out of the Tab order; from the keyboard they are reached with F3
    // in the box beside them.
    auto pesquisa = [](TSpeedButton& b) { b.SetTabStop(false); };
    // Takes the button pointer by reference because each box is built before its search button:
    // the pointer is read when F3 is pressed, not while the layout is made. With soHabilitado set,
    // F3 does nothing while the button is disabled, which keeps a locked supplier from being
    // changed by key. Setting k to 0 consumes the key.
    auto f3 = [](TSpeedButton*& b, bool soHabilitado) {
        return [&b, soHabilitado](QObject*, int& k, Qt::KeyboardModifiers) {
            if (k == Qt::Key_F3 && (!soHabilitado || b->Enabled())) {
                k = 0;
                b->Click();
            }
        };
    };

    // Three blocks from top to bottom: the header of the advance, the payable and the
    // reimbursements. A double click on a grid clicks its modify button rather than opening a
    // title itself, so the button's own tests apply there too. The reimbursement buttons start
    // disabled and stay so until Q_TituloPagarAfterOpen finds a payable.
    ui::Lay(
        ClientArea,
        ui::Column(
            {0, 0, 0, 0}, -1,
            {
                UI_MAKE(Panel1).Holds(
                    ui::Grid({
                                 ui::At(0, 0, UI_MAKE(Label1, u"&Empresa"_s)),
                                 ui::At(0, 1,
                                        UI_MAKE(DBEdit30)
                                            .Width(70)
                                            .Data(ds, u"CODIGO_EMPRESA"_s)
                                            .LabelledBy(Label1)
                                            .OnExit(&C::DBEdit30Exit)
                                            .OnKeyDown(f3(b_empresa, false))),
                                 ui::At(0, 2,
                                        UI_MAKE(b_empresa, u"..."_s)
                                            .Hint(u"Pesquisa a empresa (F3)"_s)
                                            .Set(pesquisa)
                                            .OnClick(&C::b_empresaClick)),
                                 ui::At(0, 3, 1, 3, UI_MAKE(DBText_Empresa).Data(ds, u"DESCRICAO_EMPRESA"_s)),
                                 ui::At(1, 0, UI_MAKE(Label2, u"&Fornecedor"_s)),
                                 ui::At(1, 1,
                                        UI_MAKE(DBEdit1)
                                            .Width(70)
                                            .Data(ds, u"CODIGO_FORNECEDOR"_s)
                                            .LabelledBy(Label2)
                                            .OnExit(&C::DBEdit1Exit)
                                            .OnKeyDown(f3(b_fornecedor, true))),
                                 ui::At(1, 2,
                                        UI_MAKE(b_fornecedor, u"..."_s)
                                            .Hint(u"Pesquisa o fornecedor (F3)"_s)
                                            .Set(pesquisa)
                                            .OnClick(&C::b_fornecedorClick)),
                                 ui::At(1, 3, 1, 3,
                                        UI_MAKE(DBText_Fornecedor).Data(ds, u"DESCRICAO_FORNECEDOR"_s)),
                                 ui::At(2, 0, UI_MAKE(Label3, u"&Data"_s)),
                                 ui::At(2, 1, 1, 2,
                                        UI_MAKE(AdrockDBDateTimeEdit2)
                                            .Width(100)
                                            .Data(ds, u"DATA_CRIACAO"_s)
                                            .LabelledBy(Label3)),
                                 ui::At(2, 3, UI_MAKE(Label4, u"&Valor"_s).Align(Qt::AlignRight)),
                                 ui::At(2, 4,
                                        UI_MAKE(DBEdit2)
                                            .Width(120)
                                            .Data(ds, u"VALOR_ADIANTAMENTO"_s)
                                            .LabelledBy(Label4)),
                                 ui::At(3, 0, UI_MAKE(Label5, u"&Observação"_s)),
                                 ui::At(3, 1, 1, 5,
                                        UI_MAKE(DBMemo1)
                                            .Height(54)
                                            .Set([](TDBMemo& m) { m.SetMaxLength(200); })
                                            .Data(ds, u"OBSERVACAO"_s)
                                            .LabelledBy(Label5)),
                             })
                        .Margins({8, 8, 8, 8})
                        .ColumnStretch(5, 1)),
                UI_MAKE(GroupBox_TituloPagar, u"Título a Pagar"_s)
                    .Stretch(1)
                    .Holds(ui::Column({
                        UI_MAKE(DBGrid1)
                            .Stretch(1)
                            .Set([this](TDBGrid& g) { g.SetDataSource(DS_TituloPagar); })
                            .Set(colunas(u"SEQUENCIAL_TITULO_PAGAR"_s, u"VALOR_COMPENSADO"_s,
                                         u"Valor Compensado"_s))
                            .OnDblClick([this](QObject*) { b_mod_TituloPagar->Click(); }),
                        ui::Row({
                            UI_MAKE(b_add_TituloPagar, u"&Adiciona"_s)
                                .Set(botao)
                                .OnClick(&C::b_add_TituloPagarClick),
                            UI_MAKE(b_mod_TituloPagar, u"&Modifica"_s)
                                .Set(botao)
                                .OnClick(&C::b_mod_TituloPagarClick),
                            UI_MAKE(b_del_TituloPagar, u"E&xclui"_s)
                                .Set(botao)
                                .OnClick(&C::b_del_TituloPagarClick),
                            UI_MAKE(b_ReciboPagar, u"&Recibo"_s)
                                .Set(botao)
                                .Hint(u"Imprime o recibo de pagamento"_s)
                                .OnClick(&C::b_ReciboPagarClick),
                            ui::Stretch(),
                        }),
                    })),
                UI_MAKE(GroupBox_Ressarcimento, u"Ressarcimento"_s)
                    .Stretch(1)
                    .Holds(ui::Column({
                        UI_MAKE(DBGrid2)
                            .Stretch(1)
                            .Set([this](TDBGrid& g) { g.SetDataSource(DS_TituloReceber); })
                            .Set(colunas(u"SEQUENCIAL_TITULO_RECEBER"_s, u"VALOR_RECEBIDO_BRUTO"_s,
                                         u"Valor Recebido (Bruto)"_s))
                            .OnDblClick([this](QObject*) { b_mod_tituloreceber->Click(); }),
                        ui::Row({
                            UI_MAKE(b_add_TituloReceber, u"Adi&ciona"_s)
                                .Set(botao)
                                .Enabled(false)
                                .OnClick(&C::b_add_TituloReceberClick),
                            UI_MAKE(b_mod_tituloreceber, u"Mod&ifica"_s)
                                .Set(botao)
                                .Enabled(false)
                                .OnClick(&C::b_mod_tituloreceberClick),
                            UI_MAKE(b_del_tituloReceber, u"Excl&ui"_s)
                                .Set(botao)
                                .Enabled(false)
                                .OnClick(&C::b_del_tituloReceberClick),
                            UI_MAKE(b_ReciboReceber, u"&Recibo"_s)
                                .Set(botao)
                                .Enabled(false)
                                .Hint(u"Imprime o recibo do ressarcimento"_s)
                                .OnClick(&C::b_ReciboReceberClick),
                            ui::Stretch(),
                        }),
                    })),
            }));

    // From here on, save, exit and new pass through this form's handlers, which check the settled
    // amount before they call the base class.
    B_Grava->OnClick = [this](QObject* s) { B_GravaClick(s); };
    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
}

// Gives 0 when no MainTable is set or the key is still null, so the title queries can be opened
// for an advance that has no key yet.
double TF_AdiantamentoFornecedorDetalhe::idAdiantamento() const
{
    return MainTable ? numeroDoCampo(MainTable->FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s)) : 0;
}

// Takes the sum from the current row of the payables query, so it is as fresh as the last
// AbreTitulos. A closed or empty query gives 0, and then no value of the advance from 0 upwards
// can fail the check.
double TF_AdiantamentoFornecedorDetalhe::valorCompensado() const
{
    if (!Q_TituloPagar->Active() || Q_TituloPagar->IsEmpty()) return 0;
    return numeroDoCampo(Q_TituloPagar->FieldByName(u"VALOR_COMPENSADO"_s));
}

// Reads both title lists again for one advance. Besides the rows it renews the state of the title
// buttons, because each Open fires the AfterOpen handler of its query.
void TF_AdiantamentoFornecedorDetalhe::AbreTitulos(double id)
{
    // Closed before the parameter changes, so that the Open below runs the statement again with
    // the new key.
    Q_TituloPagar->Close();
    Q_TituloPagar->ParamByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).SetAsFloat(id);
    Q_TituloReceber->Close();
    Q_TituloReceber->ParamByName(u"id_adiantamento_fornecedor"_s).SetAsFloat(id);
    // the receivables first: the payables' buttons decide on the reimbursement buttons
    Q_TituloReceber->Open();
    Q_TituloPagar->Open();
}

// Loads the user's rights on payables and receivables from the employee row whose name is the
// database login. Without such a row both become 0. The modify and delete handlers of both grids
// pass these values to semDireito.
void TF_AdiantamentoFornecedorDetalhe::LeDireitosTitulos()
{
    db::TQuery q;
    q.SetSQL({u"SELECT /*PRG#8152*/ F.VISUALIZAR_TITULO_PAGAR, "_s,
              u"       F.VISUALIZAR_TITULO_RECEBER             "_s,
              u"  FROM NIMBO_RH.FUNCIONARIO F                  "_s,
              u" WHERE F.USERNAME = USER                       "_s});
    q.Open();
    direitoTituloPagar = q.IsEmpty() ? 0 : int(numeroDoCampo(q.FieldByName(u"VISUALIZAR_TITULO_PAGAR"_s)));
    direitoTituloReceber =
        q.IsEmpty() ? 0 : int(numeroDoCampo(q.FieldByName(u"VISUALIZAR_TITULO_RECEBER"_s)));
}

void TF_AdiantamentoFornecedorDetalhe::FormShow(QObject* Sender)
{
    FirstTabField = DBEdit30;
    TF_DetailGrid5::FormShow(Sender);
    // The dialog works on the list's dataset, and the key read in the next step comes from its
    // current record.
    MainTable = Lista.MainTable;
    AbreTitulos(idAdiantamento());
    // A record being inserted is not locked by the test below, even though its value and its
    // settled amount may both still be 0.
    const bool existente = MainTable->State() == db::dsEdit;
    const double valor = numeroDoCampo(MainTable->FieldByName(u"VALOR_ADIANTAMENTO"_s));
    // Compares whole cents, since sums of doubles rarely match exactly: 0.1 + 0.2 and 0.3 differ
    // as doubles, but both round to 30. A fully settled advance can be viewed but not saved, and
    // its header is locked.
    if (existente && std::llround(valor * 100) == std::llround(valorCompensado() * 100)) {
        B_Grava->SetEnabled(false);
        HabilitaControles(Panel1, false);
    } else {
        B_Grava->SetEnabled(true);
        HabilitaControles(Panel1, true);
        // HabilitaControles has just enabled the whole panel and so undone what
        // Q_TituloPagarAfterOpen had locked. Supplier and value are therefore locked again while a
        // payable exists, because the payable was filled from them.
        const bool temTitulo = !Q_TituloPagar->IsEmpty();
        DBEdit1->SetReadOnly(temTitulo);
        b_fornecedor->SetEnabled(!temTitulo);
        DBEdit2->setEnabled(!temTitulo);
    }
    LeDireitosTitulos();
}

// Decides on all title buttons and on the supplier and value boxes from the payable just read.
// Adding is possible just while there is no payable, which keeps the form to one payable per
// advance.
void TF_AdiantamentoFornecedorDetalhe::Q_TituloPagarAfterOpen(db::TDataSet& d)
{
    const bool temTitulo = !d.IsEmpty();
    b_add_TituloPagar->SetEnabled(!temTitulo);
    b_mod_TituloPagar->SetEnabled(temTitulo);
    b_del_TituloPagar->SetEnabled(temTitulo);
    b_ReciboPagar->SetEnabled(temTitulo);
    DBEdit2->setEnabled(!temTitulo);
    DBEdit1->SetReadOnly(temTitulo);
    DBEdit1->SetColor(temTitulo ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::white));
    b_fornecedor->SetEnabled(!temTitulo);
    if (temTitulo) {
        // Part of the value is still unsettled: 1000 against 600 allows another reimbursement,
        // 1000 against 1000 does not.
        const bool aberto =
            numeroDoCampo(d.FieldByName(u"VALOR"_s)) > numeroDoCampo(d.FieldByName(u"VALOR_COMPENSADO"_s));
        // Meaningful because AbreTitulos opens the receivables first; in the other order this
        // would look at a closed query and find no reimbursements.
        const bool temReceber = Q_TituloReceber->Active() && !Q_TituloReceber->IsEmpty();
        b_add_TituloReceber->SetEnabled(aberto);
        // Existing reimbursements keep these three buttons on even when the advance is fully
        // settled, so that their receipts can still be printed.
        for (TSpeedButton* b : {b_mod_tituloreceber, b_del_tituloReceber, b_ReciboReceber})
            b->SetEnabled(aberto || temReceber);
        const double compensado = numeroDoCampo(d.FieldByName(u"VALOR_COMPENSADO"_s));
        // Once any amount has been settled, or the title has a settlement date, the payable can be
        // neither changed nor deleted from here.
        if (compensado > 0 || !d.FieldByName(u"DATA_BAIXA"_s).IsNull()) {
            b_mod_TituloPagar->SetEnabled(false);
            b_del_TituloPagar->SetEnabled(false);
        }
        // The loop above enabled modify and delete without looking at the receivable itself. This
        // call corrects them for the current row, whose title may already be settled.
        if (temReceber) Q_TituloReceberAfterScroll(*Q_TituloReceber);
    } else {
        for (TSpeedButton* b :
             {b_add_TituloReceber, b_mod_tituloreceber, b_del_tituloReceber, b_ReciboReceber})
            b->SetEnabled(false);
    }
    // FindField returns null for a column that is not there, so a changed select skips the format
    // instead of raising an error. The format shows 1234.5 with a thousands separator and two
    // decimals.
    for (const QString& c : {u"VALOR"_s, u"VALOR_COMPENSADO"_s})
        if (db::TField* f = d.FindField(c)) f->SetDisplayFormat(u",0.00"_s);
}

void TF_AdiantamentoFornecedorDetalhe::Q_TituloReceberAfterOpen(db::TDataSet& d)
{
    for (const QString& c : {u"VALOR"_s, u"VALOR_RECEBIDO_BRUTO"_s})
        if (db::TField* f = d.FindField(c)) f->SetDisplayFormat(u",0.00"_s);
}

void TF_AdiantamentoFornecedorDetalhe::Q_TituloReceberAfterScroll(db::TDataSet& d)
{
    // On an empty list there is no title to judge, and the buttons stay as Q_TituloPagarAfterOpen
    // left them.
    if (d.IsEmpty()) return;
    // A receivable with a settlement date is closed, so it can be neither modified nor deleted;
    // its receipt button is not affected.
    const bool aberto = d.FieldByName(u"DATA_BAIXA"_s).IsNull();
    b_mod_tituloreceber->SetEnabled(aberto);
    b_del_tituloReceber->SetEnabled(aberto);
}

// Stops the calling step when more has been settled than the advance is worth: 900 against 1000
// settled is refused, 1000 against 1000 passes. Abort raises a silent exception, so callers need
// no result to test, but whatever they do after this call does not run.
void TF_AdiantamentoFornecedorDetalhe::VerificaValorCompensado()
{
    if (!MainTable) return;
    if (numeroDoCampo(MainTable->FieldByName(u"VALOR_ADIANTAMENTO"_s)) >= valorCompensado()) return;
    MessageDlg(u"O Valor Compensado não pode ser maior que o Valor do Adiantamento!"_s, mtWarning, {mbOK});
    if (DBGrid2->isVisible()) DBGrid2->setFocus();
    Abort();
}

void TF_AdiantamentoFornecedorDetalhe::B_GravaClick(QObject* Sender)
{
    VerificaValorCompensado();
    TF_DetailGrid5::B_GravaClick(Sender);
}

void TF_AdiantamentoFornecedorDetalhe::B_SairClick(QObject* Sender)
{
    VerificaValorCompensado();
    // While this is set, FormClose skips its own check, because the amount has just been checked
    // here.
    fechando_ = true;
    try {
        TF_DetailGrid5::B_SairClick(Sender);
    } catch (...) {
        // Reset on failure too: if the flag stayed set after an interrupted exit, a later close of
        // the window would skip the check.
        fechando_ = false;
        throw;
    }
    fechando_ = false;
}

void TF_AdiantamentoFornecedorDetalhe::B_NovoClick(QObject* Sender)
{
    VerificaValorCompensado();
    TF_DetailGrid5::B_NovoClick(Sender);
}

// Covers closing the window without the exit button. The base class decides first; if it refuses
// the close by setting caNone, there is nothing to check, and otherwise the Abort inside the check
// interrupts the closing.
void TF_AdiantamentoFornecedorDetalhe::FormClose(QObject* Sender, TCloseAction& Action)
{
    TF_DetailGrid5::FormClose(Sender, Action);
    if (!fechando_ && Action != caNone) VerificaValorCompensado();
}

void TF_AdiantamentoFornecedorDetalhe::b_empresaClick(QObject*)
{
    DBEdit30->SetFocus();
    const QVariant v =
        F_PesquisaGlobal5->Open(QString::fromUtf8(SqlEmpresas), 1, 2, 1, pgWordSearch, QString());
    // No choice was made in the search, so the record is left untouched and is not put into edit
    // state.
    if (v.isNull() || !v.isValid()) return;
    // A field can be assigned only in edit or insert state, and the record may still be just
    // browsed.
    if (MainTable->State() == db::dsBrowse) MainTable->Edit();
    MainTable->FieldByName(u"CODIGO_EMPRESA"_s).SetAsFloat(v.toDouble());
    // Assigning the field from code does not leave the box, so its exit handler is called by hand
    // to fill in the company's name.
    DBEdit30Exit(DBEdit30);
}

void TF_AdiantamentoFornecedorDetalhe::DBEdit30Exit(QObject*)
{
    db::TField& f = MainTable->FieldByName(u"CODIGO_EMPRESA"_s);
    // A blank code reads as 0 and passes; the refusal here is for negative codes.
    if (numeroDoCampo(f) < 0) {
        MessageDlg(u"Empresa Inexistente !"_s, mtError, {mbOK});
        DBEdit30->SetFocus();
        return;
    }
    // While browsing, the code has not been changed here, and writing the name would fail outside
    // edit or insert state.
    if (MainTable->State() == db::dsBrowse) return;
    MainTable->FieldByName(u"DESCRICAO_EMPRESA"_s)
        .SetAsString(BuscaCampo(u"NIMBO_fis.empresa"_s, u"Razao_Social"_s, u"Codigo_Empresa"_s, QString(),
                                numeroDoCampo(f))
                         .toString());
}

void TF_AdiantamentoFornecedorDetalhe::b_fornecedorClick(QObject*)
{
    DBEdit1->SetFocus();
    const QVariant v = F_PesquisaGlobal5->Open(QString::fromUtf8(SqlFornecedoresDoAdiantamento), 1, 2, 1,
                                               pgWordSearch, QString());
    if (v.isNull() || !v.isValid()) return;
    if (MainTable->State() == db::dsBrowse) MainTable->Edit();
    MainTable->FieldByName(u"CODIGO_FORNECEDOR"_s).SetAsFloat(v.toDouble());
    // Besides filling in the name, this runs the inactive-supplier test, so a supplier picked from
    // the search gets the same treatment as a typed one.
    DBEdit1Exit(DBEdit1);
}

void TF_AdiantamentoFornecedorDetalhe::DBEdit1Exit(QObject*)
{
    // An empty box can be left freely, without any lookup or message.
    if (DBEdit1->Text().trimmed().isEmpty()) return;
    const double codigo = numeroDoCampo(MainTable->FieldByName(u"CODIGO_FORNECEDOR"_s));
    if (codigo < 0) {
        MessageDlg(u"Fornecedor Inexistente !"_s, mtError, {mbOK});
        DBEdit1->SetFocus();
        return;
    }
    // The name is looked up among suppliers with SITUACAO 'A' and is written only while the record
    // is being edited.
    if (MainTable->State() != db::dsBrowse)
        MainTable->FieldByName(u"DESCRICAO_FORNECEDOR"_s)
            .SetAsString(BuscaCampo(u"NIMBO_mat.fornecedor"_s, u"Razao_Social"_s, u"Codigo_Fornecedor"_s,
                                    u"SITUACAO = 'A'"_s, codigo)
                             .toString());
    // Looked up without the status filter, unlike the name above, so that the entity is found for
    // any supplier code and its state can be tested. A supplier without an entity is tested with
    // 0.
    const QVariant entidade =
        BuscaCampo(u"NIMBO_MAT.Fornecedor"_s, u"ID_ENTIDADE"_s, u"Codigo_Fornecedor"_s, QString(), codigo);
    if (EntidadeAtiva(entidade.toDouble()) == 0) {
        MessageDlg(AvisoFornecedorInativo, mtError, {mbOK});
        // The exception also ends the handler that called this one, so nothing after the call in
        // b_fornecedorClick would run.
        Abort();
    }
}

// Posts the advance and puts it back into edit state, so the dialog can go on writing to it. After
// this the key of a new advance exists in the database, which the titles that refer to it need. If
// the save raises, the Edit is not reached.
void TF_AdiantamentoFornecedorDetalhe::GravaEContinua()
{
    Grava();
    MainTable->Edit();
}

// Runs one step with a hidden list and cleans up on both ways out: the list is freed and the
// titles are read again. The exception is passed on afterwards, so an Abort inside the step still
// ends the click. The list is gone when this returns; callers must not use it, or its query, after
// the call.
void TF_AdiantamentoFornecedorDetalhe::comLista(TForm* lista, const std::function<void()>& passo)
{
    try {
        passo();
    } catch (...) {
        lista->Free();
        AbreTitulos(idAdiantamento());
        throw;
    }
    lista->Free();
    AbreTitulos(idAdiantamento());
}

// Copies the key of the payable that carries this advance's key into the advance itself, so that
// both records point at each other. It asks the database instead of the dialog, so a dialog that
// was cancelled links nothing.
void TF_AdiantamentoFornecedorDetalhe::VinculaTituloPagar()
{
    db::TQuery q;
    q.SetSQL({u"SELECT A.SEQUENCIAL_TITULO_PAGAR"_s,
              u"  FROM NIMBO_FIN.TITULO_PAGAR A                        "_s,
              u" WHERE A.ID_ADIANTAMENTO_FORNECEDOR = :ADIANTAMENTO    "_s,
              u" ORDER BY A.SEQUENCIAL_TITULO_PAGAR"_s});
    q.ParamByName(u"ADIANTAMENTO"_s).SetAsFloat(idAdiantamento());
    q.Open();
    // The ordering makes the first row the lowest key: with titles 812 and 815 the advance gets
    // 812. No row gives 0, and the advance is then left as it is.
    const qint64 seq = q.IsEmpty() ? 0 : q.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).AsInteger();
    q.Close();
    if (seq > 0 && (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert)) {
        MainTable->FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetAsInteger(seq);
        GravaEContinua();
    }
}

namespace {

// The payables list created hidden as the holder of one payable of the advance.
TF_Titulo_Pagar* abreListaPagar(TComponent* dono, double chave)
{
    // The list is owned by dono, but both callers hand it to comLista, which frees it at the end
    // of the step.
    auto* lista = Create<TF_Titulo_Pagar>(dono);
    lista->SQL_INICIAL_Filtro = lista->Q_TituloPagar->SQL().join(QLatin1Char('\n'));
    lista->Q_Empresa->Open();
    db::TQuery& q = *lista->Q_TituloPagar;
    q.Close();
    q.ParamByName(u"CHAVE"_s).SetAsFloat(chave);
    q.ParamByName(u"EMPRESA"_s).SetAsFloat(0);
    q.ParamByName(u"USUARIO"_s).SetAsString(UsuarioBanco());
    // All three state filters are switched on, so the title is not left out because of the state
    // it is in.
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
    q.Open();
    return lista;
}

} // namespace

void TF_AdiantamentoFornecedorDetalhe::b_add_TituloPagarClick(QObject*)
{
    // A click can also come from code, such as the double click on the grid, so the enabled state
    // is tested in the handler as well.
    if (!b_add_TituloPagar->Enabled()) return;
    const QVariant especie = BuscaCampo(u"NIMBO_FIN.ESPECIE_TITULO"_s, u"SEQUENCIAL_ESPECIE_TITULO"_s,
                                        u"CODIGO_ESPECIE"_s, QString(), u"TIT"_s);
    // The right on the title species is checked before the advance is saved or a list is created,
    // so a refusal leaves nothing behind.
    db::TQuery direito;
    direito.SetSQL({u"SELECT 1"_s, u"  FROM NIMBO_FIN.ESPECIE_TITULO_USUARIO E"_s,
                    u" WHERE E.USUARIO = :USUARIO"_s, u"   AND E.ID_ESPECIE_TITULO = :ESPECIE"_s});
    direito.ParamByName(u"USUARIO"_s).SetAsString(UsuarioBanco());
    direito.ParamByName(u"ESPECIE"_s).SetValue(especie);
    direito.Open();
    if (direito.IsEmpty()) {
        MessageDlg(u"Espécie de Título não permitida para o usuário! Por favor, verifique!"_s, mtWarning,
                   {mbOK});
        Abort();
    }
    // The payable stores the key of the advance, so a new advance must be posted before the title
    // is made. One already in edit state exists in the database and is not posted here.
    if (MainTable->State() == db::dsInsert) GravaEContinua();
    TF_Titulo_Pagar* lista = abreListaPagar(this, 0);
    comLista(lista, [&] {
        F_Titulo_Pagar_Detalhe->AdiantamentoFornecedorDetalhe = true;
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
        db::TQuery& q = *lista->Q_TituloPagar;
        q.Insert();
        // The key is already there right after the insertion; it also serves as the title's number
        // below.
        const double chave = numeroDoCampo(q.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s));
        const double fornecedor = numeroDoCampo(MainTable->FieldByName(u"CODIGO_FORNECEDOR"_s));
        const QDate dia = MainTable->FieldByName(u"DATA_CRIACAO"_s).AsDateTime().date();
        const double empresa = numeroDoCampo(MainTable->FieldByName(u"CODIGO_EMPRESA"_s));
        q.FieldByName(u"CODIGO_EMPRESA"_s).SetAsFloat(empresa);
        // the header names the advance's company, not the one the list's insertion chose
        q.FieldByName(u"RAZAO_SOCIAL_EMPRESA"_s)
            .SetAsString(
                BuscaCampo(u"NIMBO_FIS.EMPRESA"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_EMPRESA"_s, QString(), empresa)
                    .toString());
        q.FieldByName(u"CODIGO_FORNECEDOR"_s).SetAsFloat(fornecedor);
        q.FieldByName(u"RAZAO_SOCIAL_FORNECEDOR"_s)
            .SetAsString(BuscaCampo(u"NIMBO_MAT.Fornecedor"_s, u"Razao_Social"_s, u"Codigo_Fornecedor"_s,
                                    QString(), fornecedor)
                             .toString());
        // The payable is made for the full value of the advance; from then on the value box is
        // locked while the title exists.
        q.FieldByName(u"VALOR"_s).SetAsFloat(numeroDoCampo(MainTable->FieldByName(u"VALOR_ADIANTAMENTO"_s)));
        // All three dates start as the advance's creation day. A null QTime beside a valid date
        // gives midnight, so no time of day is carried over.
        for (const QString& c : {u"DATA_EMISSAO"_s, u"DATA_VENCIMENTO"_s, u"DATA_VENCIMENTO_ORIGINAL"_s})
            q.FieldByName(c).SetAsDateTime(QDateTime(dia, QTime()));
        q.FieldByName(u"ORIGEM"_s).SetAsString(u"A"_s);
        // The cast to an integer matters: formatting a double directly keeps six significant
        // digits, so 1234567 would become "1.23457e+06".
        q.FieldByName(u"NUMERO_TITULO"_s).SetAsString(QString::number(qint64(chave)));
        // species 1 whole: its code is what the box shows and what the save checks
        q.FieldByName(u"SEQUENCIAL_ESPECIE_TITULO"_s).SetAsInteger(1);
        q.FieldByName(u"CODIGO_ESPECIE"_s)
            .SetAsString(BuscaCampo(u"NIMBO_FIN.ESPECIE_TITULO"_s, u"CODIGO_ESPECIE"_s,
                                    u"SEQUENCIAL_ESPECIE_TITULO"_s, QString(), 1)
                             .toString());
        q.FieldByName(u"DESCRICAO_ESPECIE_TITULO"_s)
            .SetAsString(BuscaCampo(u"NIMBO_FIN.ESPECIE_TITULO"_s, u"DESCRICAO"_s,
                                    u"SEQUENCIAL_ESPECIE_TITULO"_s, QString(), 1)
                             .toString());
        // This is the link that VinculaTituloPagar searches for after the dialog, and one of the
        // two ways in which SqlTituloPagar finds the title.
        q.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).SetAsFloat(idAdiantamento());
        TF_Titulo_Pagar_Detalhe& d = *F_Titulo_Pagar_Detalhe;
        // Origin, supplier and the creation of further titles are locked in the dialog, because
        // these values come from the advance and the step is meant for a single title.
        d.RG_Origem->SetReadOnly(true);
        d.RG_Origem->setEnabled(false);
        d.DBEdit2->setEnabled(false);
        d.b_Fornecedor->SetEnabled(false);
        d.B_Novo->SetEnabled(false);
        d.Novo1->SetEnabled(false);
        d.DBEdit7->SetReadOnly(true);
        // The dialog works on the hidden list's query, with the new row already filled in.
        d.MainTable = &q;
        // the net value of the value just given, as the value's own exit would compute it
        d.Calcula_Valor_Liquido();
        d.ShowModal();
        // A dialog closed without saving leaves the row pending; it is cancelled before the list
        // and its query are freed.
        if (q.State() == db::dsInsert || q.State() == db::dsEdit) q.Cancel();
        VinculaTituloPagar();
    });
}

void TF_AdiantamentoFornecedorDetalhe::b_mod_TituloPagarClick(QObject*)
{
    if (!b_mod_TituloPagar->Enabled()) return;
    if (semDireito(direitoTituloPagar, u"alterar"_s)) return;
    TF_Titulo_Pagar* lista =
        abreListaPagar(this, numeroDoCampo(Q_TituloPagar->FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s)));
    comLista(lista, [&] {
        F_Titulo_Pagar_Detalhe->AdiantamentoFornecedorDetalhe = true;
        // The menu entry loses its shortcut as well as its visibility, so a new title cannot be
        // started from the keyboard either.
        F_Titulo_Pagar_Detalhe->B_Novo->SetVisible(false);
        F_Titulo_Pagar_Detalhe->Novo1->SetVisible(false);
        F_Titulo_Pagar_Detalhe->Novo1->SetEnabled(false);
        F_Titulo_Pagar_Detalhe->Novo1->SetShortCut(0);
        // Opens the dialog through the list's own modify button, so that whatever the list does
        // before an edit is done here as well.
        lista->B_Altera->Click();
        VinculaTituloPagar();
    });
}

void TF_AdiantamentoFornecedorDetalhe::b_del_TituloPagarClick(QObject*)
{
    if (!b_del_TituloPagar->Enabled()) return;
    if (semDireito(direitoTituloPagar, u"excluir"_s)) return;
    // Posts pending header changes before the block below updates the same row directly. It also
    // leaves the record in edit state, which the Clear further down needs.
    if (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert) GravaEContinua();
    // The advance's own key: the payable it points at is the one that goes.
    db::TQuery q;
    // One block does both changes: the advance lets go of the title first, then the title is
    // deleted, so no step leaves the advance pointing at a missing title. The commit inside the
    // block makes both final at once; cancelling the dialog afterwards does not bring the title
    // back.
    q.SetSQL({u"begin"_s, u"update NIMBO_FIN.ADIANTAMENTO_FORNECEDOR  "_s,
              u"   set SEQUENCIAL_TITULO_PAGAR = null     "_s,
              u" where ID_ADIANTAMENTO_FORNECEDOR = :OLD_ID_ADIANTAMENTO_FORNECEDOR;"_s,
              u" delete from NIMBO_FIN.TITULO_PAGAR       "_s,
              u"  where SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR;"_s, u"commit;"_s, u"end;"_s});
    q.ParamByName(u"OLD_ID_ADIANTAMENTO_FORNECEDOR"_s).SetAsFloat(idAdiantamento());
    q.ParamByName(u"OLD_SEQUENCIAL_TITULO_PAGAR"_s)
        .SetAsFloat(numeroDoCampo(MainTable->FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s)));
    q.ExecSQL();
    // The block changed the row behind the dataset's back. Without this, the next post of the
    // advance could write the deleted title's key again.
    MainTable->FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).Clear();
    AbreTitulos(idAdiantamento());
}

namespace {

TF_Titulo_Receber_Novo* abreListaReceber(TComponent* dono)
{
    auto* lista = Create<TF_Titulo_Receber_Novo>(dono);
    // The list is not displayed, so its show handler is called by hand to do the setup that
    // showing it would have done.
    lista->FormShow(lista);
    return lista;
}

} // namespace

void TF_AdiantamentoFornecedorDetalhe::b_add_TituloReceberClick(QObject*)
{
    if (!b_add_TituloReceber->Enabled()) return;
    TF_Titulo_Receber_Novo* lista = abreListaReceber(this);
    comLista(lista, [&] {
        db::TQuery& q = *lista->Q_Titulo_Receber;
        q.Close();
        // The query is opened here to have a dataset to insert into; the row that matters is the
        // one created below.
        q.ParamByName(u"Chave"_s).SetAsFloat(1);
        q.ParamByName(u"empresa"_s).SetAsFloat(0);
        q.Open();
        lista->AdiantamentoFornecedorDetalhe = true;
        q.Insert();
        // Kept outside the row, because after the dialog the row may have been cancelled, and the
        // key is still needed to see whether the title exists.
        const QVariant chave = q.FieldByName(u"CHAVE"_s).AsFloat();
        // A receivable needs a client, while the advance knows just a supplier. The two are
        // matched by the entity they share. If there is no such client the Abort leaves the step,
        // and comLista frees the list with the unsaved row.
        db::TQuery cliente;
        cliente.SetSQL({u"SELECT /*PRG#8152*/ C.CODIGO_CLIENTE, C.RAZAO_SOCIAL "_s,
                        u"  FROM NIMBO_MAT.FORNECEDOR F, NIMBO_FIN.CLIENTE C "_s,
                        u" WHERE C.ID_ENTIDADE = F.ID_ENTIDADE "_s,
                        u"   AND F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR "_s});
        cliente.ParamByName(u"CODIGO_FORNECEDOR"_s)
            .SetAsFloat(numeroDoCampo(MainTable->FieldByName(u"CODIGO_FORNECEDOR"_s)));
        cliente.Open();
        if (cliente.IsEmpty()) {
            MessageDlg(u"O Fornecedor não é um Cliente!"_s, mtWarning, {mbOK});
            Abort();
        }
        q.FieldByName(u"CODIGO_CLIENTE"_s)
            .SetAsFloat(numeroDoCampo(cliente.FieldByName(u"CODIGO_CLIENTE"_s)));
        q.FieldByName(u"RAZAO_SOCIAL_CLIENTE"_s)
            .SetAsString(cliente.FieldByName(u"RAZAO_SOCIAL"_s).AsString());
        const double empresa = numeroDoCampo(MainTable->FieldByName(u"CODIGO_EMPRESA"_s));
        q.FieldByName(u"CODIGO_EMPRESA"_s).SetAsFloat(empresa);
        // the header names the advance's company, not the one the list's insertion chose
        q.FieldByName(u"RAZAO_SOCIAL_EMPRESA"_s)
            .SetAsString(
                BuscaCampo(u"NIMBO_FIS.EMPRESA"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_EMPRESA"_s, QString(), empresa)
                    .toString());
        // Dated with the server's current time, unlike the payable, which takes the creation day
        // of the advance.
        q.FieldByName(u"DATA_EMISSAO"_s).SetAsDateTime(DataHoraServidor());
        q.FieldByName(u"ORIGEM"_s).SetAsString(u"D"_s);
        q.FieldByName(u"SEQUENCIAL_ESPECIE_TITULO"_s).SetAsInteger(1);
        lista->id_adiantamento_fornecedor = idAdiantamento();
        lista->telaAdiantamentoFornecedor = 1;
        TF_Titulo_Receber_Novo_Detalhe& d = *F_Titulo_Receber_Novo_Detalhe;
        // The client, the origin group, the instalments and the creation of further titles are
        // locked, so the dialog saves one receivable for the advance's supplier.
        d.AdrockDBRadioGroup1->SetReadOnly(true);
        d.MainTable = &q;
        d.B_Novo->SetEnabled(false);
        d.Novo1->SetEnabled(false);
        d.b_parcela->SetEnabled(false);
        d.DBEdit2->SetReadOnly(true);
        d.b_cliente->SetEnabled(false);
        d.ShowModal();
        if (q.State() == db::dsInsert || q.State() == db::dsEdit) q.Cancel();
        // The link row is written only if the title is found in the database. A cancelled dialog
        // therefore leaves no link to a title that was never saved.
        if (existe(
                u"SELECT *\n  FROM NIMBO_FIN.TITULO_RECEBER \n WHERE SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER"_s,
                u"P_SEQUENCIAL_TITULO_RECEBER"_s, chave)) {
            db::TQuery link;
            link.SetSQLText(
                u"insert /*PRG#8152*/ into nimbo_fin.adiantamento_resarcimento "
                u"(id_adiantamento_resarcimento, id_adiantamento_fornecedor, sequencial_titulo_receber) "
                "values (:id_adiantamento_resarcimento, :id_adiantamento_fornecedor, :sequencial_titulo_receber)"_s);
            // Each link row has a key of its own, taken from a sequence, apart from the two keys
            // that it joins.
            link.ParamByName(u"id_adiantamento_resarcimento"_s)
                .SetAsFloat(ProximaSequencia(u"nimbo_fin.sq_adiantamento_resarcimento"_s));
            link.ParamByName(u"id_adiantamento_fornecedor"_s).SetAsFloat(idAdiantamento());
            link.ParamByName(u"sequencial_titulo_receber"_s).SetValue(chave);
            link.ExecSQL();
        }
    });
}

void TF_AdiantamentoFornecedorDetalhe::b_mod_tituloreceberClick(QObject*)
{
    if (!b_mod_tituloreceber->Enabled()) return;
    if (semDireito(direitoTituloReceber, u"alterar"_s)) return;
    TF_Titulo_Receber_Novo* lista = abreListaReceber(this);
    comLista(lista, [&] {
        db::TQuery& q = *lista->Q_Titulo_Receber;
        q.Close();
        q.ParamByName(u"Chave"_s)
            .SetAsFloat(numeroDoCampo(Q_TituloReceber->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s)));
        q.ParamByName(u"empresa"_s).SetAsFloat(0);
        // Titles in any of the three states are admitted, so the one chosen in the grid is found
        // whatever its state. These filters and the key must be set before the Open below.
        for (const char* p : {"aberto", "liquidado", "vencido"})
            q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
        lista->id_adiantamento_fornecedor = idAdiantamento();
        lista->telaAdiantamentoFornecedor = 1;
        q.Open();
        lista->AdiantamentoFornecedorDetalhe = true;
        TF_Titulo_Receber_Novo_Detalhe& d = *F_Titulo_Receber_Novo_Detalhe;
        d.B_Novo->SetVisible(false);
        d.Novo1->SetVisible(false);
        d.Novo1->SetEnabled(false);
        d.DBEdit4->setEnabled(true);
        d.DBEdit2->SetReadOnly(true);
        d.b_cliente->SetEnabled(false);
        // Goes through the list's modify button, as for payables. No link is written afterwards,
        // because the link row refers to the title's key and that row already exists.
        lista->B_Altera->Click();
    });
}

void TF_AdiantamentoFornecedorDetalhe::b_del_tituloReceberClick(QObject*)
{
    if (!b_del_tituloReceber->Enabled()) return;
    if (semDireito(direitoTituloReceber, u"excluir"_s)) return;
    db::TQuery q;
    q.SetSQLText(
        u"delete /*PRG#8152*/ from nimbo_fin.adiantamento_resarcimento where  sequencial_titulo_receber = :sequencial_titulo_receber"_s);
    // The key is read from the grid's current row before that row is deleted below; afterwards
    // another title, or none, would be current.
    q.ParamByName(u"sequencial_titulo_receber"_s)
        .SetAsFloat(numeroDoCampo(Q_TituloReceber->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s)));
    q.ExecSQL();
    // only the link goes: the receivable title stays
    Q_TituloReceber->Delete();
    Q_TituloReceber->CommitUpdates();
    AbreTitulos(idAdiantamento());
}

void TF_AdiantamentoFornecedorDetalhe::b_ReciboPagarClick(QObject* Sender)
{
    if (!b_ReciboPagar->Enabled() || !Q_TituloPagar->Active() || Q_TituloPagar->IsEmpty()) return;
    db::TQuery& q = *Q_TituloPagar;
    // Takes the few values that the receipt needs out of the query, so the printing does not
    // depend on its current row.
    const TTituloRecibo t{q.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat(),
                          q.FieldByName(u"CODIGO_EMPRESA_LOCAL"_s).AsFloat(),
                          q.FieldByName(u"NUMERO_TITULO"_s).AsString(),
                          q.FieldByName(u"DATA_EMISSAO"_s).AsDateTime().date()};
    // True when the button itself sent the click, false for a call with another sender; every way
    // of printing below receives it.
    const bool tela = Sender == b_ReciboPagar;
    // one receipt form, made current by each receipt
    if (!formaRecibo_) formaRecibo_ = new TF_Titulo_Pagar_DataPagamento(this);
    F_Titulo_Pagar_DataPagamento = formaRecibo_;
    // The slot is emptied before this title's key goes in, so the receipt is not mixed with titles
    // from an earlier one. This has to happen before Q_Recibo is opened.
    LimpaClausulaIn(0);
    GravaClausulaIn(0, t.chave);
    formaRecibo_->AbreEmpresa(q.FieldByName(u"CODIGO_EMPRESA"_s).AsFloat());
    const QString layout = TF_Titulo_Pagar_DataPagamento::LayoutConfigurado();
    QDate ultimo;
    // These two layouts show a payment date, so the last payment is looked up. For the others, or
    // when there is no payment, the date stays invalid and is passed on that way.
    if (layout == u"LAYOUT_C"_s || layout == u"LAYOUT_D"_s) {
        ultimo = TF_Titulo_Pagar_DataPagamento::UltimoPagamento(t.chave);
        if (ultimo.isValid()) formaRecibo_->data_pagamento->SetDate(ultimo);
    }
    // These two layouts are reports of the receipt form itself. Its query is closed and opened
    // again to pick up the key just stored, and LAYOUT_E also loads the payment data of the
    // supplier found there. The remaining layouts go to the receipts object below.
    if (layout == u"LAYOUT_E"_s || layout == u"LAYOUT_F"_s) {
        formaRecibo_->Q_Recibo->Close();
        formaRecibo_->Q_Recibo->Open();
        if (layout == u"LAYOUT_E"_s)
            formaRecibo_->AbrePagamento(
                formaRecibo_->Q_Recibo->FieldByName(u"CODIGO_FORNECEDOR"_s).AsFloat());
        TF_Titulo_Pagar_DataPagamento::ImprimeRelatorio(
            layout == u"LAYOUT_E"_s ? formaRecibo_->ppReport5 : formaRecibo_->ppRLayout_F, tela, this);
        return;
    }
    recibos().Imprime(layout, u"P"_s, t, ultimo, tela, this);
}

void TF_AdiantamentoFornecedorDetalhe::b_ReciboReceberClick(QObject* Sender)
{
    if (!b_ReciboReceber->Enabled() || !Q_TituloReceber->Active() || Q_TituloReceber->IsEmpty()) return;
    db::TQuery& q = *Q_TituloReceber;
    const TTituloRecibo t{q.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat(),
                          q.FieldByName(u"CODIGO_EMPRESA_LOCAL"_s).AsFloat(),
                          q.FieldByName(u"NUMERO_TITULO"_s).AsString(),
                          q.FieldByName(u"DATA_EMISSAO"_s).AsDateTime().date()};
    // Receivable receipts take every layout through the receipts object, marked "R" where the
    // payables pass "P", and with an empty payment date.
    recibos().Imprime(TF_Titulo_Pagar_DataPagamento::LayoutConfigurado(), u"R"_s, t, {},
                      Sender == b_ReciboReceber, this);
}

// Created at the first receipt that needs it and kept by the form, so later receipts use the same
// object.
TReciboAdiantamento& TF_AdiantamentoFornecedorDetalhe::recibos()
{
    if (!recibos_) recibos_ = std::make_unique<TReciboAdiantamento>(this);
    return *recibos_;
}
