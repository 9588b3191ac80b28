/*
 * Lets the user enter or change one expense item of a trip, working directly on the row of the
 * item query that the trip detail owns. Showing the dialog binds the controls to that query's data
 * source. After that, leaving the type, group or supplier box, or choosing a value in its search,
 * looks the code up and writes the name found into the item row. The type matters most: it
 * proposes the group of a new item and decides whether the quantity and value boxes can be filled.
 * The exit handlers change nothing once the trip is closed or while the item is not being edited.
 */
#include "src/trips/U_FechamentoViagemDetalheDespesa.h"

#include "platform/vcl/Builder.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/trips/U_FechamentoViagemDetalhe.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_FechamentoViagemDetalheDespesa* F_FechamentoViagemDetalheDespesa = nullptr;

namespace {

// The types a trip takes: debits and statements.
const char* const kSqlTipos = R"(SELECT /*PRG# 8245*/ DESCRICAO "Descriçao", CODIGO_DESPESA "Código",
       DECODE(TIPO_DESPESA, 'C', 'Crédito', 'D', 'Débito', 'Demonstrativo') "Tipo Despesa"
  FROM NIMBO_FRO.TIPO_DESPESA
 WHERE TIPO_DESPESA IN ('D', 'M'))";

// The key stands second here, as in the type and supplier statements, because Pesquisa asks the
// search dialog for column 2.
const char* const kSqlGrupos = R"(SELECT /*PRG# 8245*/ DESCRICAO "Descrição", ID_GRUPO_DESPESA "Código"
  FROM NIMBO_FRO.GRUPO_DESPESA)";

const char* const kSqlFornecedores =
    R"(SELECT /*PRG# 8245*/ RAZAO_SOCIAL "Razao Social", CODIGO_FORNECEDOR "Fornecedor"
  FROM NIMBO_MAT.FORNECEDOR
 WHERE SITUACAO = 'A')";

// Read by DBEdit2Exit for the code typed: the group to propose, and two flags where 1 means that
// the box can be filled.
const char* const kSqlTipo = R"(SELECT /*PRG# 8245*/ ID_GRUPO_DESPESA, SOLICITA_QUANTIDADE, SOLICITA_VALOR
  FROM NIMBO_FRO.TIPO_DESPESA
 WHERE CODIGO_DESPESA = :CODIGO_DESPESA)";

// A null or closed dataset counts as not being edited, so callers need no test of their own.
bool editando(const db::TDataSet* d)
{
    return d && d->Active() && (d->State() == db::dsEdit || d->State() == db::dsInsert);
}

} // namespace

TF_FechamentoViagemDetalheDespesa::TF_FechamentoViagemDetalheDespesa(TComponent* owner)
    : TF_DetailGrid5(owner)
{
    F_FechamentoViagemDetalheDespesa = this;
    build();
    ui::Form(this).OnShow(&TF_FechamentoViagemDetalheDespesa::FormShow);
}

TF_FechamentoViagemDetalheDespesa::~TF_FechamentoViagemDetalheDespesa()
{
    // A newer dialog may have taken over the shared pointer, so it is cleared only while it still
    // names this one.
    if (F_FechamentoViagemDetalheDespesa == this) F_FechamentoViagemDetalheDespesa = nullptr;
}

void TF_FechamentoViagemDetalheDespesa::build()
{
    setObjectName(u"F_FechamentoViagemDetalheDespesa"_s);
    SetCaption(u"Detalhes Despesa"_s);
    resize(620, 330);
    Position = poScreenCenter;

    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // The search buttons stay out of the tab order, so Tab moves from box to box; a box reaches
    // its search through the SearchButton assigned after the layout.
    const auto pesquisa = [](TSpeedButton*& b, const QString& nome, const QString& dica) {
        return ui::Make(b, nome, u"…"_s).Hint(dica).Set([](TSpeedButton& s) { s.SetTabStop(false); });
    };
    const auto negrito = [](TDBText& t) { t.SetFontBold(true); };
    ui::Lay(
        ClientArea,
        ui::Column(
            {0, 0, 0, 0}, 0,
            {
                UI_MAKE(Panel1).Stretch(1).Holds(
                    ui::Grid(
                        {
                            ui::At(0, 0, UI_MAKE(Label1, u"Despesa"_s).Align(direita)),
                            ui::At(0, 1,
                                   UI_MAKE(DBEdit2).Width(80).LabelledBy(Label1).OnExit(
                                       &TF_FechamentoViagemDetalheDespesa::DBEdit2Exit)),
                            ui::At(0, 2,
                                   pesquisa(b_Despesa, u"b_Despesa"_s, u"Pesquisa o tipo de despesa (F3)"_s)),
                            ui::At(0, 3, UI_MAKE(DBText1).Set(negrito)),
                            ui::At(1, 0, UI_MAKE(Label2, u"Grupo"_s).Align(direita)),
                            ui::At(1, 1,
                                   UI_MAKE(DBEdit9).Width(80).LabelledBy(Label2).OnExit(
                                       &TF_FechamentoViagemDetalheDespesa::DBEdit9Exit)),
                            ui::At(1, 2,
                                   pesquisa(b_Grupo, u"b_Grupo"_s, u"Pesquisa o grupo de despesa (F3)"_s)),
                            ui::At(1, 3, UI_MAKE(DBText2).Set(negrito)),
                            ui::At(2, 0, UI_MAKE(Label3, u"Fornecedor"_s).Align(direita)),
                            ui::At(2, 1,
                                   UI_MAKE(DBEdit8).Width(80).LabelledBy(Label3).OnExit(
                                       &TF_FechamentoViagemDetalheDespesa::DBEdit8Exit)),
                            ui::At(2, 2,
                                   pesquisa(b_Fornecedor, u"b_Fornecedor"_s,
                                            u"Pesquisa o fornecedor (F3)"_s)),
                            ui::At(2, 3, UI_MAKE(DBText3).Set(negrito)),
                            ui::At(3, 0, UI_MAKE(Label4, u"Valor"_s).Align(direita)),
                            ui::At(3, 1, 1, 2, UI_MAKE(DBEdit6).Width(110).LabelledBy(Label4)),
                            ui::At(4, 0, UI_MAKE(Label5, u"Quantidade"_s).Align(direita)),
                            ui::At(4, 1, 1, 2, UI_MAKE(DBEdit5).Width(110).LabelledBy(Label5)),
                            ui::At(5, 0, UI_MAKE(Label6, u"Ocorrência"_s).Align(direita)),
                            ui::At(5, 1, 1, 2, UI_MAKE(cxDBDateEdit2).Width(110).LabelledBy(Label6)),
                            ui::At(6, 0,
                                   UI_MAKE(Label7, u"Observação"_s).Align(Qt::AlignRight | Qt::AlignTop)),
                            ui::At(6, 1, 1, 3,
                                   UI_MAKE(DBMemo1)
                                       .Set([](TDBMemo& m) { m.SetMaxLength(500); })
                                       .LabelledBy(Label7)),
                        })
                        .Margins({10, 10, 10, 10})
                        .ColumnStretch(3, 1)
                        .RowStretch(6, 1)),
            }));
    for (auto [box, botao] :
         {std::pair{DBEdit2, b_Despesa}, std::pair{DBEdit9, b_Grupo}, std::pair{DBEdit8, b_Fornecedor}})
        box->SearchButton = botao;
    for (TDBEdit* box : {DBEdit6, DBEdit5})
        box->SetAlignment(taRightJustify);
    // the controls are bound when the dialog is shown: the detail that makes it may not have made
    // its data source yet

    b_Despesa->OnClick = [this](QObject* s) { b_DespesaClick(s); };
    b_Grupo->OnClick = [this](QObject* s) { b_GrupoClick(s); };
    b_Fornecedor->OnClick = [this](QObject* s) { b_FornecedorClick(s); };
}

TF_FechamentoViagemDetalhe* TF_FechamentoViagemDetalheDespesa::Detalhe() const
{
    // Neither source is certain to exist, so the result can be null and has to be tested, as
    // LigaControles and PodeAlterar do.
    if (auto* d = dynamic_cast<TF_FechamentoViagemDetalhe*>(Owner())) return d;
    return F_FechamentoViagemDetalhe;
}

void TF_FechamentoViagemDetalheDespesa::LigaControles()
{
    TF_FechamentoViagemDetalhe* d = Detalhe();
    db::TDataSource* ds = d ? d->DS_Item_Lancamento_Despesa : nullptr;
    // The dialog can be shown many times but needs binding once. DBEdit2 stands for the whole set,
    // since the loop below binds the controls together; without a data source nothing is bound and
    // the next show tries again.
    if (!ds || DBEdit2->DataSource() == ds) return;
    // The three name columns are bound like the codes: the exit handlers write them into the item
    // row and the bold texts show them from there.
    const std::pair<TDataAware*, const char*> campos[] = {
        {DBEdit2, "CODIGO_DESPESA"},  {DBText1, "DESCRICAO_DESPESA"}, {DBEdit9, "ID_GRUPO_DESPESA"},
        {DBText2, "DESCRICAO_GRUPO"}, {DBEdit8, "CODIGO_FORNECEDOR"}, {DBText3, "RAZAO_SOCIAL"},
        {DBEdit6, "VALOR_DESPESA"},   {DBEdit5, "QUANTIDADE"},        {cxDBDateEdit2, "DATA_OCORRENCIA"},
        {DBMemo1, "OBSERVACAO"},
    };
    for (const auto& [c, campo] : campos) {
        c->SetDataSource(ds);
        c->SetDataField(QString::fromLatin1(campo));
    }
}

bool TF_FechamentoViagemDetalheDespesa::PodeAlterar() const
{
    const TF_FechamentoViagemDetalhe* d = Detalhe();
    // The trip being open is not enough: the row must already be in edit or insert state, because
    // the exit handlers assign fields without calling Edit themselves.
    return d && !d->p_fechado && editando(MainTable);
}

void TF_FechamentoViagemDetalheDespesa::FormShow(QObject* Sender)
{
    // Binding comes first because the type's exit handler, run at the end for an existing item,
    // reaches the quantity and value fields through their boxes.
    LigaControles();
    FirstTabField = DBEdit2;
    TF_DetailGrid5::FormShow(Sender);
    // an existing item: the value and quantity boxes follow its type
    if (MainTable && MainTable->State() == db::dsEdit) DBEdit2Exit(DBEdit2);
}

void TF_FechamentoViagemDetalheDespesa::Pesquisa(TDBEdit* box, const QString& campo, const QString& sql)
{
    if (!F_PesquisaGlobal5 || !MainTable) return;
    if (box->CanFocus()) box->SetFocus();
    // The search returns null when nothing was chosen; the item then keeps its code, its name and
    // its state.
    const QVariant v = F_PesquisaGlobal5->Open(sql, 2, 1, 1, pgWordSearch, QString());
    if (v.isNull()) return;
    // A row that is only being browsed refuses assignments, so it is put in edit state before the
    // code is written.
    if (!editando(MainTable)) MainTable->Edit();
    MainTable->FieldByName(campo).SetAsFloat(v.toDouble());
    // Writing the field from code does not leave the box, so its exit handler is run by hand;
    // without it the name, and for a type the group and the enabled boxes, would still belong to
    // the former code.
    if (box->OnExit) box->OnExit(box);
}

void TF_FechamentoViagemDetalheDespesa::b_DespesaClick(QObject*)
{
    Pesquisa(DBEdit2, u"CODIGO_DESPESA"_s, QString::fromUtf8(kSqlTipos));
}

void TF_FechamentoViagemDetalheDespesa::b_GrupoClick(QObject*)
{
    Pesquisa(DBEdit9, u"ID_GRUPO_DESPESA"_s, QString::fromUtf8(kSqlGrupos));
}

void TF_FechamentoViagemDetalheDespesa::b_FornecedorClick(QObject*)
{
    Pesquisa(DBEdit8, u"CODIGO_FORNECEDOR"_s, QString::fromUtf8(kSqlFornecedores));
}

// A null value becomes an empty text, so a code that is not found wipes the name of the previous
// one. A query without the column is tolerated.
void TF_FechamentoViagemDetalheDespesa::Descricao(const QString& campo, const QVariant& valor)
{
    if (db::TField* f = MainTable->FindField(campo)) f->SetAsString(valor.toString());
}

void TF_FechamentoViagemDetalheDespesa::Solicita(TDBEdit* box, bool solicita)
{
    // The field is emptied before the box is locked, because the user could no longer remove what
    // it holds. For example, a quantity of 3 typed for one type does not stay on the item when the
    // type is changed to one that asks for no quantity.
    if (!solicita)
        if (db::TField* f = box->Field(); f && editando(MainTable)) f->Clear();
    box->SetEnabled(solicita);
    box->SetColor(solicita ? clWindow : clMenu);
}

// Applies the type typed to the item. For example, on a new item, a type with group 7,
// SOLICITA_QUANTIDADE 1 and SOLICITA_VALOR 0 sets the group to 7 with its name, opens the quantity
// box, and empties and greys the value box.
void TF_FechamentoViagemDetalheDespesa::DBEdit2Exit(QObject*)
{
    if (!PodeAlterar()) return;
    db::TDataSet& item = *MainTable;
    const qint64 codigo = item.FieldByName(u"CODIGO_DESPESA"_s).AsInteger();
    const QString descricao =
        BuscaCampo(u"Nimbo_Fro.Tipo_Despesa"_s, u"descricao"_s, u"codigo_despesa"_s, QString(), codigo)
            .toString();
    Descricao(u"DESCRICAO_DESPESA"_s, descricao);
    // An unknown type has already had its name blanked; the group and the two boxes stay as the
    // last valid type left them.
    if (descricao.isEmpty()) return;

    auto tipo = NovaConsulta({QString::fromUtf8(kSqlTipo)});
    tipo->ParamByName(u"CODIGO_DESPESA"_s).SetAsFloat(double(codigo));
    tipo->Open();
    if (tipo->IsEmpty()) return;
    const db::TField& grupo = tipo->FieldByName(u"ID_GRUPO_DESPESA"_s);
    // an existing item keeps its group
    if (item.State() == db::dsInsert && !grupo.IsNull()) {
        item.FieldByName(u"ID_GRUPO_DESPESA"_s).SetValue(grupo.Value());
        // The group was set from code, so its own exit handler is called to bring the group's name
        // along.
        DBEdit9Exit(DBEdit9);
    }
    // Any flag other than 1 locks the box. This also runs for an existing item, unlike the group
    // above.
    Solicita(DBEdit5, tipo->FieldByName(u"SOLICITA_QUANTIDADE"_s).AsInteger() == 1);
    Solicita(DBEdit6, tipo->FieldByName(u"SOLICITA_VALOR"_s).AsInteger() == 1);
}

void TF_FechamentoViagemDetalheDespesa::DBEdit9Exit(QObject*)
{
    if (!PodeAlterar()) return;
    // The group's value is passed as it stands in the field, without conversion, so an empty group
    // stays a null key for the lookup.
    Descricao(u"DESCRICAO_GRUPO"_s,
              BuscaCampo(u"NIMBO_FRO.GRUPO_DESPESA"_s, u"DESCRICAO"_s, u"ID_GRUPO_DESPESA"_s, QString(),
                         MainTable->FieldByName(u"ID_GRUPO_DESPESA"_s).Value()));
}

void TF_FechamentoViagemDetalheDespesa::DBEdit8Exit(QObject*)
{
    if (!PodeAlterar()) return;
    Descricao(u"RAZAO_SOCIAL"_s,
              BuscaCampo(u"NIMBO_MAT.FORNECEDOR"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_FORNECEDOR"_s, QString(),
                         MainTable->FieldByName(u"CODIGO_FORNECEDOR"_s).AsInteger()));
}
