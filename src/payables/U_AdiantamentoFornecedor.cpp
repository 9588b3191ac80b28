/*
 * Lists the advances paid to suppliers, filtered by company, supplier, period and state, and lets
 * the user print, add, change or delete them. The filter controls reach the database through
 * DefineParametros, which fills the same statement for the list (MainTable) and the printed
 * listing (Q_Relatorio). Opening, scrolling, inserting, posting and deleting on MainTable trigger
 * handlers that set formats, buttons, default values and checks. Editing takes place in a detail
 * form that shares MainTable, so it is created with this form and freed with it. Deleting an
 * advance also deletes the payable and receivables the detail form has open.
 */
#include "src/payables/U_AdiantamentoFornecedor.h"

#include "platform/db/Clock.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/payables/RelatorioAdiantamento.h"
#include "src/payables/U_AdiantamentoFornecedorDetalhe.h"
#include "src/reports/U_Preview.h"

#include <QHeaderView>
#include <QScrollBar>

#include <cmath>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_AdiantamentoFornecedor* F_AdiantamentoFornecedor = nullptr;

namespace {

const QString FornecedorInativo = u"Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o "
                                  "Cadastro de Entidades! "_s;

// The list statement. The paid value of the payable's entry-invoice instalments is summed per
// payable, every instalment counted, as the record dialog sums it, so that both agree on the
// compensated value. It ends with its closing parenthesis, so that a holder may append a WHERE line.
const char* const SqlAdiantamentos = R"(SELECT * FROM(
SELECT Y.*, SUM(Y.VALOR_ADIANTAMENTO) OVER () T_VALOR_ADIANTAMENTO,
       SUM(Y.VALOR_RESARCIMENTO) OVER () T_VALOR_RESARCIMENTO
  FROM (
SELECT T.*,
       NVL(T.VALOR_PAGO, 0)+ NVL(NIMBO_FIN.PKG_TITULO_PAGAR.ValorCompensacaoAdiantamento(T.SEQUENCIAL_TITULO_PAGAR),0) + NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(T.ID_ADIANTAMENTO_FORNECEDOR) VALOR_COMPENSADO
  FROM (
SELECT /*PRG#8151*/ AF.ID_ADIANTAMENTO_FORNECEDOR, AF.CODIGO_EMPRESA, AF.CODIGO_FORNECEDOR,
       case when :dataFiltro = 'C' then TRUNC(AF.DATA_CRIACAO) else NVL(TP.DATA_BAIXA,AF.DATA_CRIACAO) end DATA_CRIACAO,
       AF.USUARIO_CRIACAO, AF.VALOR_ADIANTAMENTO, AF.OBSERVACAO, AF.SEQUENCIAL_TITULO_PAGAR, AF.ORIGEM,
       TO_NUMBER(NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(AF.ID_ADIANTAMENTO_FORNECEDOR)) VALOR_RESARCIMENTO,
       E.RAZAO_SOCIAL DESCRICAO_EMPRESA, FN.RAZAO_SOCIAL DESCRICAO_FORNECEDOR,
       (SELECT SUM(VN.VALOR_PAGO) FROM NIMBO_MAT.VENCIMENTOS_NOTA VN
         WHERE VN.SEQUENCIAL_TITULO_PAGAR = AF.SEQUENCIAL_TITULO_PAGAR) VALOR_PAGO,
       NVL((SELECT SUM(C.VALOR) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR C
             WHERE C.SEQUENCIAL_TITULO_PAGAR = AF.SEQUENCIAL_TITULO_PAGAR),0) VALOR_DISTRIBUICAO
  FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR AF, NIMBO_FIS.EMPRESA E, NIMBO_MAT.FORNECEDOR FN,
       NIMBO_FIN.TITULO_PAGAR TP
 WHERE E.CODIGO_EMPRESA = AF.CODIGO_EMPRESA
   AND FN.CODIGO_FORNECEDOR = AF.CODIGO_FORNECEDOR
   AND TP.SEQUENCIAL_TITULO_PAGAR(+) = AF.SEQUENCIAL_TITULO_PAGAR
   AND (AF.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)
   AND (AF.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR OR :CODIGO_FORNECEDOR = 0)
   AND (:ADIANTAMENTO_VIAGEM = 1
        OR NOT EXISTS (SELECT 1 FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM AV
                        WHERE AV.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR))
) T
) Y
 WHERE (:CKPERIODO = 'N' OR Y.DATA_CRIACAO BETWEEN :DATA_INICIAL AND :DATA_FINAL)
   AND ((:CKPENDENTE = 'S' AND NVL(Y.VALOR_ADIANTAMENTO, 0) <> NVL(Y.VALOR_COMPENSADO, 0)
                           AND Y.SEQUENCIAL_TITULO_PAGAR IS NOT NULL)
     OR (:CKCOMPENSADO = 'S' AND NVL(Y.VALOR_ADIANTAMENTO, 0) = NVL(Y.VALOR_COMPENSADO, 0))
     OR (:CKINCOMPLETO = 'S' AND (Y.VALOR_DISTRIBUICAO = 0 OR Y.SEQUENCIAL_TITULO_PAGAR IS NULL)))
))";

// The row also carries joined names and computed amounts, so the statement names just the table's
// own columns. TRUNC drops the time of day that MainTableAfterInsert puts in DATA_CRIACAO, so the
// stored date compares as a whole day.
const char* const SqlInsere =
    R"(INSERT INTO NIMBO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, CODIGO_EMPRESA,
  CODIGO_FORNECEDOR, DATA_CRIACAO, USUARIO_CRIACAO, VALOR_ADIANTAMENTO, OBSERVACAO, SEQUENCIAL_TITULO_PAGAR)
VALUES (:ID_ADIANTAMENTO_FORNECEDOR, :CODIGO_EMPRESA, :CODIGO_FORNECEDOR, TRUNC(:DATA_CRIACAO), :USUARIO_CRIACAO,
  :VALOR_ADIANTAMENTO, :OBSERVACAO, :SEQUENCIAL_TITULO_PAGAR))";

// The row's DATA_CRIACAO may be the settlement date shown in the list: the stored creation date is
// written only when the user changed the date.
const char* const SqlAltera = R"(UPDATE NIMBO_FIN.ADIANTAMENTO_FORNECEDOR
   SET ID_ADIANTAMENTO_FORNECEDOR = :ID_ADIANTAMENTO_FORNECEDOR,
       CODIGO_EMPRESA = :CODIGO_EMPRESA,
       CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR,
       DATA_CRIACAO = DECODE(TRUNC(:DATA_CRIACAO), TRUNC(:OLD_DATA_CRIACAO), DATA_CRIACAO, TRUNC(:DATA_CRIACAO)),
       USUARIO_CRIACAO = :USUARIO_CRIACAO,
       VALOR_ADIANTAMENTO = :VALOR_ADIANTAMENTO,
       OBSERVACAO = :OBSERVACAO,
       SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
 WHERE ID_ADIANTAMENTO_FORNECEDOR = :OLD_ID_ADIANTAMENTO_FORNECEDOR)";

// The OLD_ parameter is the key as the row was read, so the right record goes even if the field
// was edited since.
const char* const SqlExclui =
    R"(DELETE FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = :OLD_ID_ADIANTAMENTO_FORNECEDOR)";

const char* const SqlFornecedores = R"(SELECT /*PRG#8151*/ 0 "Código", '< Todos >' "Razão Social" FROM DUAL
UNION ALL
SELECT * FROM (SELECT F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL
  FROM NIMBO_MAT.FORNECEDOR F, NIMBO_VEN.V_ENTIDADE E
 WHERE F.SITUACAO = 'A'
   AND E.ID_ENTIDADE = F.ID_ENTIDADE
 ORDER BY F.RAZAO_SOCIAL))";

// Reads a null amount as 0, so that comparisons and sums need no null test of their own.
double numero(const db::TField& f)
{
    return f.IsNull() ? 0.0 : f.AsFloat();
}

// Amounts in cents, so that the states compare what the user sees.
bool iguais(double a, double b)
{
    // Rounding to whole cents hides binary fractions: 0.1 + 0.2 against 0.3 gives 30 and 30, so
    // they are equal, while 10.00 against 10.01 gives 1000 and 1001 and they differ.
    return std::llround(a * 100) == std::llround(b * 100);
}

} // namespace

TF_AdiantamentoFornecedor::TF_AdiantamentoFornecedor(TComponent* owner) : TF_EntryGrid5(owner)
{
    ui::Form(this)
        .Instance(F_AdiantamentoFornecedor)
        .OnCreate(&TF_AdiantamentoFornecedor::FormCreate)
        .OnShow(&TF_AdiantamentoFornecedor::FormShow)
        .OnDestroy(&TF_AdiantamentoFornecedor::FormDestroy);
    build();
}

TF_AdiantamentoFornecedor::~TF_AdiantamentoFornecedor()
{
    // the report reads the data source, which Qt frees with the form
    Report.reset();
}

// Sets up the queries first, then the report and the controls, since both of those bind to the
// data sources made here. The handlers of the inherited buttons are assigned last.
void TF_AdiantamentoFornecedor::build()
{
    setObjectName(u"F_AdiantamentoFornecedor"_s);
    SetCaption(u"Adiantamento de Fornecedores"_s);
    resize(980, 560);

    MainTable->SetSQLText(QString::fromUtf8(SqlAdiantamentos));
    // The update object takes its statements as lists of lines, hence the split. The parameters
    // carry the names of the row's fields, so renaming a column in the list statement means
    // renaming it here too.
    UPD_MainTable->InsertSQL = QString::fromUtf8(SqlInsere).split(u'\n');
    UPD_MainTable->ModifySQL = QString::fromUtf8(SqlAltera).split(u'\n');
    UPD_MainTable->DeleteSQL = QString::fromUtf8(SqlExclui).split(u'\n');
    // Each event holds a single handler, so an assignment replaces whatever was there before. That
    // is why MainTableAfterOpen calls the base class's version itself.
    MainTable->AfterInsert = [this](db::TDataSet& d) { MainTableAfterInsert(d); };
    MainTable->BeforePost = [this](db::TDataSet& d) { MainTableBeforePost(d); };
    MainTable->BeforeDelete = [this](db::TDataSet& d) { MainTableBeforeDelete(d); };
    MainTable->AfterScroll = [this](db::TDataSet& d) { MainTableAfterScroll(d); };
    MainTable->AfterOpen = [this](db::TDataSet& d) { MainTableAfterOpen(d); };

    Q_Empresa = new db::TQuery(this);
    Q_Empresa->setObjectName(u"Q_Empresa"_s);
    // RAZAO_SOCIAL is the text for the combo, with the code in front: company 5 reads "( 05)
    // NAME", the blank being the place Oracle's to_char keeps for the sign. RAZAO is the bare
    // name, used by the listing's heading and by new rows. Companies the user has no permission
    // for are left out.
    Q_Empresa->SetSQLText(QStringLiteral(R"(SELECT /*PRG #4049*/ CODIGO_EMPRESA,
       '('||to_char(codigo_empresa,'09')||') '||razao_social RAZAO_SOCIAL, razao_social razao
  FROM NIMBO_FIS.EMPRESA
 WHERE NIMBO.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1
 ORDER BY razao_social)"));
    DS_Empresa = new db::TDataSource(this);
    DS_Empresa->setObjectName(u"DS_Empresa"_s);
    DS_Empresa->SetDataSet(Q_Empresa);
    Q_Relatorio = new db::TQuery(this);
    Q_Relatorio->setObjectName(u"Q_Relatorio"_s);
    // The same statement as the list's in a query of its own, so that printing neither moves the
    // list's current row nor reopens it.
    Q_Relatorio->SetSQLText(QString::fromUtf8(SqlAdiantamentos));
    Q_Relatorio->AfterOpen = [this](db::TDataSet& d) { Q_RelatorioAfterOpen(d); };
    DS_Relatorio = new db::TDataSource(this);
    DS_Relatorio->setObjectName(u"DS_Relatorio"_s);
    DS_Relatorio->SetDataSet(Q_Relatorio);
    // The report takes a reference to DS_Relatorio, so the data source must exist before it and
    // outlive it.
    Report = std::make_unique<TRelatorioAdiantamento>(*DS_Relatorio);
    Report->Report.BeforePrint = [this] { ReportBeforePrint(); };

    using C = TF_AdiantamentoFornecedor;
    auto* filtro = new QWidget(ClientArea);
    // Builds the set-up step of a state box: ticked from the start, so that the first search
    // brings the three states, and coloured like the rows it stands for. An invalid QColor leaves
    // the default colour, as for the pending ones.
    auto estado = [](const QColor& cor) {
        return [cor](TCheckBox& c) {
            c.SetChecked(true);
            if (cor.isValid()) c.SetFontColor(cor);
        };
    };
    // The period box starts unticked, so its dates start disabled; ckPeriodoClick switches them
    // later.
    auto desligado = [](QWidget& w) { w.setEnabled(false); };
    // The cells in the order of the tab chain: the company and supplier first, then the period.
    ui::Lay(filtro, ui::Grid({
                                 ui::At(0, 0, UI_MAKE(Label1, u"E&mpresa"_s)),
                                 ui::At(0, 1, 1, 3,
                                        UI_MAKE(Combo_Empresa)
                                            .MinWidth(320)
                                            .Set([this](TDBLookupComboBox& c) {
                                                c.SetListSource(DS_Empresa);
                                                c.KeyField = u"CODIGO_EMPRESA"_s;
                                                c.ListField = u"RAZAO_SOCIAL"_s;
                                            })
                                            .LabelledBy(Label1)),
                                 ui::At(1, 0, UI_MAKE(Label2, u"&Fornecedor"_s)),
                                 ui::At(1, 1,
                                        UI_MAKE(E_Fornecedor)
                                            .Width(80)
                                            .Set([](TNumEdit& e) {
                                                e.SetDecimals(0);
                                                e.SetDisplayFormat(u"0"_s);
                                            })
                                            .LabelledBy(Label2)
                                            .OnExit(&C::E_FornecedorExit)
                                            .OnKeyDown([this](QObject*, int& k, Qt::KeyboardModifiers) {
                                                // F3 goes through the button, so key and mouse share
                                                // one path; zeroing the key marks it as handled.
                                                if (k == Qt::Key_F3) {
                                                    k = 0;
                                                    b_Fornecedor->Click();
                                                }
                                            })),
                                 ui::At(1, 2,
                                        UI_MAKE(b_Fornecedor, u"..."_s)
                                            .Hint(u"Pesquisa o fornecedor (F3)"_s)
                                            .Set([](TSpeedButton& b) { b.SetTabStop(false); })
                                            .OnClick(&C::b_FornecedorClick)),
                                 ui::At(1, 3, UI_MAKE(lbFornecedor, u"< Todos >"_s)),
                                 ui::At(0, 4, UI_MAKE(ckPeriodo, u"Período"_s).OnClick(&C::ckPeriodoClick)),
                                 ui::At(0, 5, UI_MAKE(CBDataFiltro, csDropDownList).Set([](TComboBox& c) {
                                     // DefineParametros goes by position: 0 sends 'C' (creation
                                     // date), anything else 'L' (settlement date, or the creation
                                     // date when there is none). Reordering the items would swap
                                     // the two meanings.
                                     c.SetItems({u"Criação"_s, u"Liquidação "_s});
                                     c.SetItemIndex(1);
                                     c.setEnabled(false);
                                     c.SetColor(QColor(0xF0, 0xF0, 0xF0));
                                 })),
                                 ui::At(0, 6, UI_MAKE(DateEdit1).Set(desligado)),
                                 ui::At(0, 7, UI_MAKE(DateEdit2).Set(desligado)),
                                 ui::At(1, 4, 1, 4,
                                        ui::Row({
                                            UI_MAKE(ckPendente, u"Pendentes"_s)
                                                .Set(estado(QColor()))
                                                .OnClick(&C::B_LocalizaClick),
                                            UI_MAKE(ckCompensado, u"Compensados"_s)
                                                .Set(estado(Qt::blue))
                                                .OnClick(&C::B_LocalizaClick),
                                            UI_MAKE(ckIncompleto, u"Incompletos"_s)
                                                .Set(estado(Qt::red))
                                                .OnClick(&C::B_LocalizaClick),
                                            ui::Stretch(),
                                        })),
                             })
                        .Margins({8, 6, 8, 6})
                        .ColumnStretch(3, 1));

    // the totals stand under their columns (AlinhaTotais), so the footer has no layout of its own
    QWidget* rodape = nullptr;
    // The layout calls this with the parent widget, and the footer it makes is also kept in
    // rodape. The ui::Add below needs that pointer, so it has to come after the ui::Lay that runs
    // this function.
    auto fazRodape = [&rodape](QWidget* pai) {
        rodape = new QWidget(pai);
        rodape->setFixedHeight(24);
        return rodape;
    };
    ui::Lay(ClientArea,
            ui::Column({0, 0, 0, 0}, -1,
                       {
                           filtro,
                           UI_MAKE(DBGrid1)
                               .Stretch(1)
                               .Set([this](TDBGrid& g) {
                                   g.SetDataSource(DS_MainTable);
                                   g.SetReadOnly(true);
                                   // AlinhaTotais finds the amount columns by position, counting
                                   // from 0: the name is 3, the advance 4 and the reimbursement 5.
                                   // Adding or moving a column here means changing those numbers
                                   // too.
                                   g.AddColumn(u"CODIGO_EMPRESA"_s, u"Empresa"_s, 60);
                                   g.AddColumn(u"DATA_CRIACAO"_s, u"Data"_s, 85);
                                   g.AddColumn(u"CODIGO_FORNECEDOR"_s, u"Fornecedor"_s, 75);
                                   g.AddColumn(u"DESCRICAO_FORNECEDOR"_s, u"Razão Social"_s, 300);
                                   g.AddColumn(u"VALOR_ADIANTAMENTO"_s, u"Valor Adiantamento"_s, 120);
                                   g.AddColumn(u"VALOR_RESARCIMENTO"_s, u"Valor Ressarcimento"_s, 125);
                                   g.AddColumn(u"SEQUENCIAL_TITULO_PAGAR"_s, u"Título Pagar (Chave)"_s, 125);
                               })
                               .OnDblClick([this](QObject*) {
                                   // A double click obeys the button's state, so it opens nothing
                                   // while changing is disabled.
                                   if (B_Altera->Enabled()) B_Altera->Click();
                               }),
                           ui::Item(fazRodape, 0, {}),
                       }));
    auto direita = [](QLabel& l) { l.setAlignment(Qt::AlignRight | Qt::AlignVCenter); };
    // The totals are window sums repeated on each row of the result, so the texts show the same
    // figures whichever row is current. They are computed after the statement's filters and so
    // cover just the rows listed.
    ui::Add(
        rodape,
        {
            UI_MAKE(Label_Total, u"Total"_s).Set(direita),
            UI_MAKE(DBText_T_VALOR_ADIANTAMENTO).Data(DS_MainTable, u"T_VALOR_ADIANTAMENTO"_s).Set(direita),
            UI_MAKE(DBText_T_VALOR_RESARCIMENTO).Data(DS_MainTable, u"T_VALOR_RESARCIMENTO"_s).Set(direita),
        });

    Grid = DBGrid1;
    QHeaderView* cabecalho = DBGrid1->horizontalHeader();
    // Resizing a column, a change in the header's layout and sideways scrolling each move the
    // columns on screen, so each of the three places the totals again.
    connect(cabecalho, &QHeaderView::sectionResized, this, [this] { AlinhaTotais(); });
    connect(cabecalho, &QHeaderView::geometriesChanged, this, [this] { AlinhaTotais(); });
    connect(DBGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { AlinhaTotais(); });

    B_Filtro->SetVisible(false);
    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Altera->OnClick = [this](QObject* s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](QObject* s) { B_ExcluiClick(s); };
    B_Localiza->OnClick = [this](QObject* s) { B_LocalizaClick(s); };
    B_Print->OnClick = [this](QObject* s) { B_PrintClick(s); };
    DBGrid1->OnDrawColumnCell = [this](TDBGrid& gr, int row, TColumn& c, int st, TCellStyle& s) {
        DBGrid1DrawColumnCell(gr, row, c, st, s);
    };
    DBGrid1->OnTitleClick = [this](TColumn& c) { CliqueTitulo(c); };
}

void TF_AdiantamentoFornecedor::AlinhaTotais()
{
    const QHeaderView* h = DBGrid1->horizontalHeader();
    // Column positions are counted from the grid's viewport, while the footer starts at the grid's
    // outer edge; the frame and the row header make up the difference.
    const int inicio = DBGrid1->frameWidth() + DBGrid1->verticalHeader()->width();
    const int altura = Label_Total->parentWidget()->height();
    // Puts a footer text under a column, narrower by `folga` pixels on the right. The viewport
    // position already allows for scrolling, so a column scrolled off to the left gives a negative
    // position and its total leaves the view with it.
    auto sob = [&](QWidget* w, int coluna, int folga) {
        w->setGeometry(inicio + h->sectionViewportPosition(coluna), 0, h->sectionSize(coluna) - folga,
                       altura);
    };
    // "Total" ends where the first amount begins; the amounts keep their cells' right margin
    sob(Label_Total, 3, 8);
    // With the widths set in build, column 4 begins at 60 + 85 + 75 + 300 = 520 and is 120 wide,
    // so the text starts at inicio + 520 and is 116 wide. Scrolled 100 pixels to the right, it
    // starts at inicio + 420.
    sob(DBText_T_VALOR_ADIANTAMENTO, 4, 4);
    sob(DBText_T_VALOR_RESARCIMENTO, 5, 4);
}

void TF_AdiantamentoFornecedor::FormCreate(QObject*)
{
    // The detail receives this form's own table and data source, so both work on the same current
    // row. It has no owner to free it, which leaves that to FormDestroy.
    F_AdiantamentoFornecedorDetalhe =
        new TF_AdiantamentoFornecedorDetalhe(nullptr, {MainTable, DS_MainTable});
}

void TF_AdiantamentoFornecedor::FormDestroy(QObject* Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    if (F_AdiantamentoFornecedorDetalhe) {
        F_AdiantamentoFornecedorDetalhe->Free();
        // MainTableBeforePost tests this pointer before using the detail, so it must not be left
        // pointing at a freed form.
        F_AdiantamentoFornecedorDetalhe = nullptr;
    }
}

// Prepares the filters before the first search, because DefineParametros reads them straight from
// the controls. Dates already filled in are kept when the form is shown again.
void TF_AdiantamentoFornecedor::FormShow(QObject* Sender)
{
    Q_Empresa->Close();
    Q_Empresa->Open();
    Combo_Empresa->SetKeyValue(EmpresaAtual());
    // a period ticked later starts on today's date
    for (TDateEdit* d : {DateEdit1, DateEdit2})
        if (d->Date().isNull()) d->SetDate(db::Now().date());
    TF_EntryGrid5::FormShow(Sender);
    B_LocalizaClick(B_Localiza);
}

// Runs the search again with the filters as they stand. The three state boxes share this handler,
// so ticking one refreshes the list at once, while the other filters wait for the search button.
void TF_AdiantamentoFornecedor::B_LocalizaClick(QObject* Sender)
{
    TF_EntryGrid5::B_LocalizaClick(Sender);
    // The parameters are set between Close and Open because they take effect when the statement is
    // run.
    MainTable->Close();
    DefineParametros(*MainTable);
    MainTable->Open();
}

// Copies the filter controls into the statement's parameters. The list and the printed listing
// both come through here, so a new filter needs setting only in this method.
void TF_AdiantamentoFornecedor::DefineParametros(db::TQuery& q)
{
    // With no company chosen the key converts to 0, and the statement reads 0 as every company;
    // the supplier code follows the same rule.
    q.ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(Combo_Empresa->KeyValue().toDouble());
    q.ParamByName(u"CODIGO_FORNECEDOR"_s).SetAsFloat(E_Fornecedor->Value());
    if (ckPeriodo->Checked()) {
        q.ParamByName(u"CKPERIODO"_s).SetAsString(u"S"_s);
        q.ParamByName(u"DATA_INICIAL"_s).SetAsDate(DateEdit1->Date());
        q.ParamByName(u"DATA_FINAL"_s).SetAsDate(DateEdit2->Date());
    } else {
        // With 'N' the statement's period test passes without regard to the dates, so the two date
        // parameters are left as they are.
        q.ParamByName(u"CKPERIODO"_s).SetAsString(u"N"_s);
    }
    q.ParamByName(u"CKPENDENTE"_s).SetAsString(ckPendente->Checked() ? u"S"_s : u"N"_s);
    q.ParamByName(u"CKCOMPENSADO"_s).SetAsString(ckCompensado->Checked() ? u"S"_s : u"N"_s);
    q.ParamByName(u"CKINCOMPLETO"_s).SetAsString(ckIncompleto->Checked() ? u"S"_s : u"N"_s);
    // With 0 the statement leaves out the advances linked to a trip; 1 would let them in.
    q.ParamByName(u"ADIANTAMENTO_VIAGEM"_s).SetAsInteger(0);
    // Sent even with the period off, because it also decides which date the DATA_CRIACAO column
    // shows.
    q.ParamByName(u"dataFiltro"_s).SetAsString(CBDataFiltro->ItemIndex() == 0 ? u"C"_s : u"L"_s);
}

// Prints from the filters as they are on screen now, which may differ from those of the last
// search if the user changed one without searching again.
void TF_AdiantamentoFornecedor::B_PrintClick(QObject*)
{
    Q_Relatorio->Close();
    DefineParametros(*Q_Relatorio);
    Q_Relatorio->Open();
    Report->Report.DeviceType = u"Screen"_s;
    auto* preview = new TF_Preview(this);
    // Frees the preview when the method ends, also when Execute leaves by an exception.
    struct Libera
    {
        TF_Preview* p;
        ~Libera() { p->Free(); }
    } libera{preview};
    preview->Execute(Report->Report);
}

// Sets the display formats of whichever data set it receives; MainTableAfterOpen calls it for the
// list as well. Fields are looked up with FindField, so a missing column is passed over.
void TF_AdiantamentoFornecedor::Q_RelatorioAfterOpen(db::TDataSet& d)
{
    // the display date comes through the statement's outer levels as a day number
    if (db::TField* f = d.FindField(u"DATA_CRIACAO"_s)) {
        if (f->DataType() != db::ftDate) f->setType(db::ftDateTime);
        f->SetDisplayFormat(u"dd/mm/yyyy"_s);
    }
    // The leading comma asks for a thousands separator and the rest for two decimals, so 1234567.5
    // shows with its thousands grouped and ends in 50 cents.
    for (const QString& c : {u"VALOR_ADIANTAMENTO"_s, u"VALOR_RESARCIMENTO"_s, u"T_VALOR_ADIANTAMENTO"_s,
                             u"T_VALOR_RESARCIMENTO"_s})
        if (db::TField* f = d.FindField(c)) f->SetDisplayFormat(u",0.00"_s);
}

// Fills the listing's heading from the controls just before printing, so it shows the same choices
// that DefineParametros sent.
void TF_AdiantamentoFornecedor::ReportBeforePrint()
{
    TRelatorioAdiantamento& r = *Report;
    // the company chosen on screen
    if (Q_Empresa->Active()) Q_Empresa->Locate(u"CODIGO_EMPRESA"_s, {Combo_Empresa->KeyValue()});
    r.ppLabelEmpresa->Caption = Q_Empresa->Active() && !Q_Empresa->IsEmpty()
                                    ? Q_Empresa->FieldByName(u"CODIGO_EMPRESA"_s).AsString() + u" "_s +
                                          Q_Empresa->FieldByName(u"RAZAO"_s).AsString()
                                    : QString();
    const QString codigo = E_Fornecedor->Text().trimmed();
    r.ppLabelFornecedor->Caption = (codigo.isEmpty() ? u"0"_s : codigo) + u" "_s + lbFornecedor->Caption();
    r.ppLabelPeriodo->Caption =
        ckPeriodo->Checked() ? DateEdit1->Text() + u" a "_s + DateEdit2->Text() : QString();
    r.ppCheckPendente->Checked = ckPendente->Checked();
    r.ppCheckCompensado->Checked = ckCompensado->Checked();
    r.ppCheckIncompleto->Checked = ckIncompleto->Checked();
}

// Enables or greys the period controls without searching, so the list changes only at the next
// search.
void TF_AdiantamentoFornecedor::ckPeriodoClick(QObject*)
{
    const bool on = ckPeriodo->Checked();
    for (QWidget* w : std::initializer_list<QWidget*>{CBDataFiltro, DateEdit1, DateEdit2})
        w->setEnabled(on);
    CBDataFiltro->SetColor(on ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
}

void TF_AdiantamentoFornecedor::b_FornecedorClick(QObject*)
{
    E_Fornecedor->SetFocus();
    const QVariant v = F_PesquisaGlobal2->Open(QString::fromUtf8(SqlFornecedores), 1, 2, 1, pgWordSearch);
    // Closing the search without a choice returns no value, and the supplier already on screen
    // stays.
    if (v.isNull() || !v.isValid()) return;
    E_Fornecedor->SetValue(v.toDouble());
    // Setting the value from code is not the user leaving the field, so the exit handler is called
    // directly to refresh the name and check the supplier.
    E_FornecedorExit(E_Fornecedor);
}

// Checks the typed supplier code and shows its name: a negative code is refused and gets the focus
// back, 0 means all suppliers, and any other code is looked up.
void TF_AdiantamentoFornecedor::E_FornecedorExit(QObject*)
{
    const double codigo = E_Fornecedor->Value();
    if (codigo < 0) {
        MessageDlg(u"Fornecedor Inexistente !"_s, mtError, {mbOK});
        E_Fornecedor->SetFocus();
        return;
    }
    if (codigo == 0) {
        lbFornecedor->SetCaption(u"< Todos >"_s);
        return;
    }
    const QString nome = BuscaCampo(u"NIMBO_MAT.Fornecedor"_s, u"Razao_Social"_s, u"Codigo_Fornecedor"_s,
                                    u"SITUACAO = 'A'"_s, codigo)
                             .toString();
    // The lookup accepts only suppliers in situation 'A'. Any other code finds no name, which
    // leaves the label blank and skips the check of the entity.
    lbFornecedor->SetCaption(nome);
    if (!nome.isEmpty()) RecusaFornecedorInativo(codigo);
}

// Stops the caller when the supplier's entity is inactive. It goes from the supplier to its entity
// and asks for the state there, since a supplier's own situation can be 'A' while its entity is
// inactive.
void TF_AdiantamentoFornecedor::RecusaFornecedorInativo(double codigo)
{
    const QVariant entidade =
        BuscaCampo(u"NIMBO_MAT.Fornecedor"_s, u"ID_ENTIDADE"_s, u"Codigo_Fornecedor"_s, QString(), codigo);
    if (EntidadeAtiva(entidade.toDouble()) == 0) {
        MessageDlg(FornecedorInativo, mtError, {mbOK});
        // Abort raises an exception that shows no message of its own, so the caller's remaining
        // steps do not run. Called from MainTableBeforePost, it keeps the row from being saved.
        Abort();
    }
}

void TF_AdiantamentoFornecedor::B_NovoClick(QObject*)
{
    F_AdiantamentoFornecedorDetalhe->NovoRegistro(*MainTable);
}

void TF_AdiantamentoFornecedor::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    F_AdiantamentoFornecedorDetalhe->AlteraRegistro(*MainTable);
}

// Deletes the current advance after two refusals: one when a payable refers to it, the other when
// it is already compensated. Both come before ExcluiRegistro, so a refusal leaves the data
// untouched.
void TF_AdiantamentoFornecedor::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    const QVariant id = MainTable->FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).AsFloat();
    // The trip's advances are paid out by payables of their own: an advance with any payable stays.
    db::TQuery titulos;
    // Follows the link stored on the payable's side. The advance's own SEQUENCIAL_TITULO_PAGAR
    // plays no part in this test.
    titulos.SetSQL({u"SELECT T.* "_s, u"  FROM NIMBO_FIN.TITULO_PAGAR T "_s,
                    u" WHERE T.ID_ADIANTAMENTO_FORNECEDOR = :ID_ADIANTAMENTO_FORNECEDOR "_s});
    titulos.ParamByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).SetValue(id);
    titulos.Open();
    const bool temTitulo = !titulos.IsEmpty();
    titulos.Close();
    if (temTitulo) {
        MessageDlg(
            u"Não é possível excluir este adiantamento pois existe Título a Pagar informado no mesmo!"_s,
            mtWarning, {mbOK});
        Abort();
    }
    // excluiTitulos passes over a query that is not open, so the titles of this advance have to be
    // loaded before the deletion starts.
    F_AdiantamentoFornecedorDetalhe->AbreTitulos(id.toDouble());
    // Using >= also refuses an advance compensated beyond its value, which the equality test in
    // MainTableAfterScroll lets through. With 400 compensated out of 1000 the deletion goes on;
    // with 1000 or 1200 it stops. Nulls count as 0, so an advance of no value is refused too.
    if (numero(MainTable->FieldByName(u"VALOR_COMPENSADO"_s)) >=
        numero(MainTable->FieldByName(u"VALOR_ADIANTAMENTO"_s))) {
        MessageDlg(u"Não é possível excluir um adiantamento já compensado!"_s, mtWarning, {mbOK});
        return;
    }
    // The detail calls this at commit time and says whether it is for a deletion; for other
    // commits the handler does nothing, so the titles stay.
    F_AdiantamentoFornecedorDetalhe->OnCommit = [this](bool exclusao) {
        if (exclusao) excluiTitulos();
    };
    F_AdiantamentoFornecedorDetalhe->ExcluiRegistro(*MainTable, true, 0);
}

// Deletes the titles the detail form has loaded for the advance: the current payable, then the
// receivables one by one until none is left.
void TF_AdiantamentoFornecedor::excluiTitulos()
{
    db::TQuery* pagar = F_AdiantamentoFornecedorDetalhe->Q_TituloPagar;
    db::TQuery* receber = F_AdiantamentoFornecedorDetalhe->Q_TituloReceber;
    try {
        if (pagar->Active() && !pagar->IsEmpty()) {
            pagar->Delete();
            pagar->ApplyUpdates();
        }
        if (receber->Active() && !receber->IsEmpty()) {
            receber->First();
            // Each Delete brings the next row into place, so the loop needs no Next and ends when
            // the query is empty.
            while (!receber->IsEmpty())
                receber->Delete();
            receber->ApplyUpdates();
        }
    } catch (...) {
        // With cached updates, CommitUpdates clears the pending changes, so failed deletions are
        // not sent again by a later ApplyUpdates. Rethrowing lets the caller know that the
        // deletion failed.
        pagar->CommitUpdates();
        receber->CommitUpdates();
        throw;
    }
}

// Gives a new advance its key, author, date and zero value, and takes the company and supplier
// from the filters when one is chosen.
void TF_AdiantamentoFornecedor::MainTableAfterInsert(db::TDataSet& d)
{
    // The key is drawn from the sequence on insertion, not on saving, so it is known while the
    // record is being edited. A cancelled insertion leaves a gap in the numbering.
    d.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s)
        .SetAsFloat(ProximaSequencia(u"nimbo_fin.sq_adiantamento_fornecedor"_s));
    d.FieldByName(u"USUARIO_CRIACAO"_s).SetAsString(UsuarioBanco());
    d.FieldByName(u"VALOR_ADIANTAMENTO"_s).SetAsFloat(0);
    d.FieldByName(u"DATA_CRIACAO"_s).SetAsDateTime(DataHoraServidor());
    const double empresa = Combo_Empresa->KeyValue().toDouble();
    if (empresa > 0) {
        d.FieldByName(u"CODIGO_EMPRESA"_s).SetAsFloat(empresa);
        // The names come from joins in the list statement, which a new row has not been through,
        // so they are filled in by hand for display.
        if (Q_Empresa->Active() && Q_Empresa->Locate(u"CODIGO_EMPRESA"_s, empresa))
            d.FieldByName(u"DESCRICAO_EMPRESA"_s).SetAsString(Q_Empresa->FieldByName(u"RAZAO"_s).AsString());
    }
    if (E_Fornecedor->Value() > 0) {
        d.FieldByName(u"CODIGO_FORNECEDOR"_s).SetAsFloat(E_Fornecedor->Value());
        d.FieldByName(u"DESCRICAO_FORNECEDOR"_s).SetAsString(lbFornecedor->Caption());
    }
}

void TF_AdiantamentoFornecedor::MainTableBeforePost(db::TDataSet& d)
{
    id_adiantamento_fornecedor = numero(d.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s));
    db::TQuery* pagar =
        F_AdiantamentoFornecedorDetalhe ? F_AdiantamentoFornecedorDetalhe->Q_TituloPagar : nullptr;
    // Links the advance to the payable open in the detail form, but only when the advance has no
    // link yet; an existing one is never replaced here.
    if (pagar && pagar->Active() && !pagar->IsEmpty() &&
        d.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).IsNull()) {
        const QVariant seq = pagar->FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
        db::TQuery existe;
        existe.SetSQLText(
            u"select 1 from nimbo_fin.titulo_pagar where sequencial_titulo_pagar = :sequencial_titulo_pagar"_s);
        existe.ParamByName(u"sequencial_titulo_pagar"_s).SetValue(seq);
        existe.Open();
        // The payable in the detail may so far exist only in memory. The link is written just when
        // the database already has that payable, so that the advance does not point at a missing
        // row.
        if (!existe.IsEmpty()) d.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetAsFloat(seq.toDouble());
    }
    const double fornecedor = numero(d.FieldByName(u"CODIGO_FORNECEDOR"_s));
    // Checked again at saving, because the supplier may have been set in the detail form without
    // passing through the filter's exit handler.
    if (fornecedor != 0) RecusaFornecedorInativo(fornecedor);
}

// Removes the advance's reimbursement links before the advance itself, so that none is left
// pointing at a deleted record.
void TF_AdiantamentoFornecedor::MainTableBeforeDelete(db::TDataSet& d)
{
    db::TQuery links;
    links.SetSQLText(
        u"delete /*PRG#8152*/ from nimbo_fin.adiantamento_resarcimento where  id_adiantamento_fornecedor = :id_adiantamento_fornecedor"_s);
    links.ParamByName(u"id_adiantamento_fornecedor"_s)
        .SetAsFloat(numero(d.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s)));
    links.ExecSQL();
}

// Allows deletion only on a real row that is not fully compensated, and only if NoDelete does not
// forbid it. Equality is in cents: 999.999 against 1000 counts as compensated.
void TF_AdiantamentoFornecedor::MainTableAfterScroll(db::TDataSet& d)
{
    const bool compensado =
        iguais(numero(d.FieldByName(u"VALOR_COMPENSADO"_s)), numero(d.FieldByName(u"VALOR_ADIANTAMENTO"_s)));
    B_Exclui->SetEnabled(!d.IsEmpty() && !compensado && !NoDelete());
}

void TF_AdiantamentoFornecedor::MainTableAfterOpen(db::TDataSet& d)
{
    TF_EntryGrid5::MainTableAfterOpen(d);
    // the list prints a listing of its own, not the base's listing of the grid
    if (B_Print->Visible()) B_Print->SetEnabled(!d.IsEmpty());
    // The menu item follows the button, so the two ways of printing are enabled together.
    Imprime1->SetEnabled(B_Print->Enabled());
    // the list and the listing show their columns alike
    Q_RelatorioAfterOpen(d);
    // Called directly so that the delete button suits the first row after the base class has set
    // the buttons. An empty list has no row to judge and keeps the base's setting.
    if (!d.IsEmpty()) MainTableAfterScroll(d);
}

void TF_AdiantamentoFornecedor::DBGrid1DrawColumnCell(TDBGrid& Sender, int Row, TColumn&, int State,
                                                      TCellStyle& Style)
{
    if (!MainTable->Active() || MainTable->IsEmpty()) return;
    // White text is for the selected cell while the grid has the focus; without the focus, the
    // selected row keeps the colour of its state.
    if ((State & gdSelected) && Sender.hasFocus()) {
        Style.FontColor = Qt::white;
        return;
    }
    // Painting goes through rows that are not the table's current one, so the values are read by
    // row number and the cursor stays where it is.
    auto valor = [&](const QString& campo) { return Sender.RowValue(Row, campo); };
    auto numeroDe = [&](const QString& campo) {
        return valor(campo).isNull() ? 0.0 : valor(campo).toDouble();
    };
    // Red comes first: an advance without a payable or without cost distribution counts as
    // incomplete even when its amounts match. The test mirrors the statement's condition for
    // incomplete ones. Blue then marks the compensated and black the pending, the colours of the
    // filter boxes.
    if (valor(u"SEQUENCIAL_TITULO_PAGAR"_s).isNull() || numeroDe(u"VALOR_DISTRIBUICAO"_s) == 0)
        Style.FontColor = Qt::red;
    else if (iguais(numeroDe(u"VALOR_COMPENSADO"_s), numeroDe(u"VALOR_ADIANTAMENTO"_s)))
        Style.FontColor = Qt::blue;
    else
        Style.FontColor = Qt::black;
}
