/*
 * Runs a modal search over a caller's SELECT and returns the chosen values as strings. The caller
 * fills parametrosPesquisa and calls Open, which wraps and opens the statement, maps its fields
 * onto a fixed set of grid columns and shows the form. While the form is up, B_LocalizaClick
 * rebuilds the statement with the search condition and the active/inactive filter, and a lone
 * match presses OK. Recolhe then reads the values from the query, which must still be open.
 * PreparaColunas has to run on an open query before the marking and colouring handlers, which
 * depend on the campoSel_ and campoAtivo_ it finds.
 */
#include "src/forms/search/C_PesquisaGlobal5Report.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"

#include <QHeaderView>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// Positions in colunas_: 0 is the tick column, 1 to 9 the columns shown, 10 the flag column.
// PreparaColunas addresses the columns by these numbers, so build must append them in this order.
constexpr int kColunas = 11;      // the tick column, nine columns shown, the flag column
constexpr int kUltimaVisivel = 9; // the tenth column

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(TComponent* owner)
    : TF_PesquisaCampo(owner, QStringLiteral("F_PesquisaGlobal5Report"),
                       {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                        QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                        QStringLiteral(">="), QStringLiteral("<>")})
{
    build();
    LimpaParametrosPesquisa();
    ui::Form(this).OnShow(&TF_PesquisaGlobal5Report::FormShow);
}

void TF_PesquisaGlobal5Report::build()
{
    resize(820, 500);
    ui::Add(ToolBar1, {UI_MAKE(B_Localiza, u"&Localizar"_s)
                           .Set(pesquisa::EstiloBarra)
                           .Hint(u"Localiza um registro"_s)
                           .Enabled(false)
                           .OnClick(&TF_PesquisaGlobal5Report::B_LocalizaClick)});
    Pesquisar1->SetCaption(QStringLiteral("&Localizar"));
    Word_Search->SetPopupMenu(PopupMenu2);

    // the ticks are edited in the cache only: the update object has no statements
    UpdateSQL1 = new db::TUpdateSQL;
    Query->CachedUpdates = true;
    Query->UpdateObject = UpdateSQL1;
    // The update object gets no parent, so this connection frees it with the form. The pointer is
    // captured by value because QObject emits destroyed from its own destructor, when the members
    // of this class are already gone.
    connect(this, &QObject::destroyed, [u = UpdateSQL1] { delete u; });

    auto semBorda = [](TPanel& p) { p.SetBevelOuter(bvNone); };
    auto selecao = [](TSpeedButton*& b, const QString& nome, const QString& texto) {
        return ui::Make(b, nome, texto).Hint(texto).Set([](TSpeedButton& c) { c.SetFlat(true); });
    };
    // Makes the grid's fixed columns once, without fields; PreparaColunas gives them their fields
    // at each Open. Only the tick column stays editable, as the others are set read-only.
    auto colunas = [this](TcxGridDBTableView& v) {
        v.OptionsData.Inserting = false;
        v.OptionsData.Deleting = false;
        v.OptionsView.ColumnAutoWidth = true;
        grdColunSelecionado =
            &v.CreateColumn(QStringLiteral("grdColunSelecionado"), QString(), QString(), 28);
        grdColunSelecionado->Properties = TcxProperties::CheckBox;
        grdColunSelecionado->ValueChecked = QStringLiteral("1");
        grdColunSelecionado->ValueUnchecked = QStringLiteral("0");
        grdColunSelecionado->HeaderAlignmentHorz = taCenter;
        colunas_ << grdColunSelecionado;
        for (int i = 1; i <= kUltimaVisivel; ++i) {
            TcxGridDBColumn& c =
                v.CreateColumn(QStringLiteral("cxGrid1DBTableView1Column%1").arg(i), QString(), QString());
            c.ReadOnly = true;
            c.HeaderAlignmentHorz = taCenter;
            colunas_ << &c;
        }
        grdAtivo = &v.CreateColumn(QStringLiteral("grdAtivo"), QString());
        grdAtivo->ReadOnly = true;
        grdAtivo->Visible = false;
        colunas_ << grdAtivo;
        QFont f = v.horizontalHeader()->font();
        f.setBold(true);
        v.horizontalHeader()->setFont(f);
        v.LayoutChanged();
    };

    ui::Add(Panel1, LinhaPainel(),
            {UI_MAKE(pnlAtivo).Set(semBorda).Holds(ui::Row(
                {8, 0, 0, 0}, -1,
                {
                    UI_MAKE(chkAtivos, u"Ativos"_s)
                        .Set([](TCheckBox& c) { c.SetChecked(true); })
                        .OnClick(&TF_PesquisaGlobal5Report::chkAtivosClick),
                    UI_MAKE(chkInativos, u"Inativos"_s).OnClick(&TF_PesquisaGlobal5Report::chkAtivosClick),
                }))});

    QWidget* grade = nullptr;
    ui::Add(
        this,
        {ui::Make(grade, QString())
             .Holds(ui::Column(
                 {0, 0, 0, 0}, 0,
                 {
                     UI_MAKE(cxGrid1).Stretch(1).Owns({UI_MAKE(cxGrid1DBTableView1).Set(colunas)}),
                     UI_MAKE(pnlMultiplasSelecao)
                         .Set(semBorda)
                         .Holds(ui::Row(
                             {6, 4, 6, 4}, -1,
                             {
                                 selecao(b_SelecionarTodos, u"b_SelecionarTodos"_s, u"Selecionar Todos"_s),
                                 selecao(b_DesmarcarTodos, u"b_DesmarcarTodos"_s, u"Desmarcar Todos"_s),
                                 selecao(b_InverterSelecao, u"b_InverterSelecao"_s, u"Inverter Seleção"_s),
                                 ui::Stretch(),
                             })),
                 }))});
    TcxGridDBTableView* v = cxGrid1DBTableView1;
    ColocaGrade(v, grade);
    v->OnDblClick = [this](QObject* s) { cxGrid1DBTableView1DblClick(s); };
    v->OnDrawColumnCell = [this](TDBGrid& g, int r, TColumn& c, int st, TCellStyle& s) {
        cxGrid1DBTableView1DrawColumnCell(g, r, c, st, s);
    };

    Pesquisar1->OnClick = [this](QObject* s) { B_LocalizaClick(s); };
    Localizar1->OnClick = [this](QObject* s) { Localizar1Click(s); };
    Word_Search->OnChange = [this](QObject* s) { Word_SearchChange(s); };
    b_SelecionarTodos->OnClick = [this](QObject* s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->OnClick = [this](QObject* s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->OnClick = [this](QObject* s) { b_InverterSelecaoClick(s); };
}

void TF_PesquisaGlobal5Report::LimpaParametrosPesquisa()
{
    parametrosPesquisa = TParametrosPesquisa();
}

// Puts the caller's statement in an inline view named T. A condition placed after it can use the
// result's column names, aliases included, and leaves the caller's own WHERE alone. Setting the
// text afresh also drops the condition of the previous search. The caller's values are bound last,
// once the text that names their parameters is in place.
void TF_PesquisaGlobal5Report::MontaLinhas()
{
    QStringList l{QStringLiteral("SELECT T.*  FROM (")};
    l << parametrosPesquisa.Sql.split(QLatin1Char('\n')) << QStringLiteral(") T ") << pesquisa::kMarcaWhere
      << pesquisa::kMarcaOrderBy;
    Query->SetSQL(l);
    Query->SetConsultaInterna(parametrosPesquisa.Sql);
    LigaValores(parametrosPesquisa.Valores);
}

// The first opening carries no condition: it serves to learn the columns, which PreparaColunas
// needs. FormShow searches again with the filter applied.
void TF_PesquisaGlobal5Report::MontaConsultaPesquisa()
{
    Query->Close();
    MontaLinhas();
    AbreConsulta();
}

// Assigns the statement's fields to the grid columns by position, finds the flag and tick fields,
// and offers the remaining names in ComboBox1. It throws when the fields do not fit or the flag
// column is absent, and Open then returns null.
void TF_PesquisaGlobal5Report::PreparaColunas()
{
    const QStringList campos = Campos();
    QStringList oferecidos = campos;
    campoAtivo_.clear();
    campoSel_.clear();
    for (int i = 0; i < campos.size(); ++i) {
        const QString nome = campos[i].toUpper();
        if (!parametrosPesquisa.nomeCampoAtivo.isEmpty() &&
            nome == parametrosPesquisa.nomeCampoAtivo.toUpper())
            campoAtivo_ = campos[i];
        // The tick field is recognised by the name SEL, in any letter case, and only in multiple
        // mode; in single mode a column of that name is an ordinary one.
        if (multipla_ && nome == QLatin1String("SEL")) campoSel_ = campos[i];
        // In multiple mode field 0 lands on the tick column, so the statement must select SEL
        // first. In single mode the tick column is skipped and field 0 lands on column 1. That
        // leaves room for eleven fields in multiple mode and ten in single mode.
        const int coluna = multipla_ ? i : i + 1;
        if (coluna >= kColunas)
            throw Exception(QStringLiteral("A pesquisa tem mais colunas do que a grade mostra."));
        colunas_[coluna]->FieldName = campos[i];
    }
    // Columns beyond the last field lose the field name that an earlier Open may have given them.
    for (int c = multipla_ ? int(campos.size()) : int(campos.size()) + 1; c < kColunas; ++c)
        colunas_[c]->FieldName.clear();
    // the flag column reaches the statement's text: it must be one of its own columns
    if (!parametrosPesquisa.nomeCampoAtivo.isEmpty() && campoAtivo_.isEmpty())
        throw Exception(QStringLiteral("A coluna \"%1\" não pertence à pesquisa.")
                            .arg(parametrosPesquisa.nomeCampoAtivo));
    if (!campoAtivo_.isEmpty()) {
        oferecidos.removeAll(campoAtivo_);
        grdAtivo->FieldName = campoAtivo_;
    }
    for (int c = 1; c <= kUltimaVisivel; ++c)
        colunas_[c]->Visible = true;
    // Hides the shown columns past the number offered, which counts on the flag column being the
    // last of the statement. With COD, NOME, ATIVO in single mode two are offered, so columns 3 to
    // 9 are hidden and ATIVO, on column 3, goes with them.
    for (int c = multipla_ ? int(oferecidos.size()) : int(oferecidos.size()) + 1; c <= kUltimaVisivel; ++c)
        colunas_[c]->Visible = false;
    grdColunSelecionado->Visible = multipla_;
    grdAtivo->Visible = false;
    // titles: the statement's names, the tick column without one
    for (TcxGridDBColumn* c : colunas_)
        c->Caption.clear();
    if (multipla_) grdColunSelecionado->Caption = QStringLiteral(" ");
    // In multiple mode the count still includes the tick field here, which is why that field is
    // removed only on the next line.
    cxGrid1DBTableView1->OptionsView.ColumnAutoWidth = oferecidos.size() <= 3;
    if (!campoSel_.isEmpty()) oferecidos.removeAll(campoSel_);
    pesquisa::AjustaGrade(*Query, cxGrid1DBTableView1);
    ComboBox1->SetItems(oferecidos);
}

// Null means cancelled or failed; an empty list means the user confirmed with several rows listed
// and none ticked. The parameters go back to their defaults on each way out, so a caller must fill
// them again before the next call.
std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::unique_ptr<QStringList> lista;
    // Closes the query on leaving, also after an exception. Recolhe runs before that, while the
    // rows can still be read.
    struct Fecha
    {
        db::TQuery* q;
        ~Fecha() { q->Close(); }
    } fecha{Query};
    try {
        multipla_ = parametrosPesquisa.utilizaMultiplasSelecao;
        resultado_ = parametrosPesquisa.ResultField.toInt();
        pnlMultiplasSelecao->SetVisible(multipla_);
        // A statement that mentions ATIVO anywhere in its text turns the flag filter on without
        // being asked. PreparaColunas then requires a result column of exactly that name, in any
        // letter case.
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty() &&
            parametrosPesquisa.Sql.toUpper().contains(QLatin1String("ATIVO")))
            parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->SetVisible(!parametrosPesquisa.nomeCampoAtivo.isEmpty());
        NovaPesquisa(parametrosPesquisa.Sql);
        MontaConsultaPesquisa();
        Panel1->SetVisible(true);
        B_Localiza->SetVisible(true);
        Pesquisar1->SetEnabled(true);
        PreparaColunas();
        // The parameters count from 1 and the combo boxes from 0: the default field 2 selects
        // index 1, the second name offered, and the default operator 3 selects index 2. ComboBox1
        // must have been filled by PreparaColunas first.
        ComboBox1->SetItemIndex(parametrosPesquisa.DefaultField.toInt() - 1);
        ComboBox2->SetItemIndex(parametrosPesquisa.DefaultOperator.toInt() - 1);
        // Tells FormShow to put the focus in the search box.
        Tag = 1;
        if (ShowModal() == mrOk) {
            // Created only after OK, so that a cancelled dialog leaves the pointer null.
            lista = std::make_unique<QStringList>();
            Recolhe(*lista);
        }
    } catch (const std::exception&) {
        // the caller gets what was gathered, or nothing
    }
    LimpaParametrosPesquisa();
    return lista;
}

void TF_PesquisaGlobal5Report::Recolhe(QStringList& lista) const
{
    // With ResultField 1, multiple mode reads position 1, the field after the tick, and single
    // mode reads position 0, the first field.
    const int posicao = multipla_ ? resultado_ : resultado_ - 1;
    if (posicao < 0 || posicao >= Query->FieldCount())
        throw Exception(QStringLiteral("A coluna do resultado não pertence à pesquisa."));
    // The reference stays on one field while the query moves, so each AsString below reads the
    // current row. Single mode takes the row the user left selected.
    db::TField& valor = Query->Fields(posicao);
    if (!multipla_) {
        lista << valor.AsString();
        return;
    }
    Query->First();
    // A single row is taken even without a tick. This lets a search that finds one row confirm the
    // dialog by itself in multiple mode too.
    if (Query->RecordCount() == 1) {
        lista << valor.AsString();
        return;
    }
    db::TField* sel = campoSel_.isEmpty() ? nullptr : &Query->FieldByName(campoSel_);
    for (Query->First(); !Query->Eof(); Query->Next())
        if (sel && sel->AsInteger() == 1) lista << valor.AsString();
}

// Runs inside ShowModal. The guard objects reset their flags even when the search below leaves by
// an exception.
void TF_PesquisaGlobal5Report::FormShow(QObject*)
{
    struct Mostrando
    {
        bool& b;
        explicit Mostrando(bool& x) : b(x) { b = true; }
        ~Mostrando() { b = false; }
    } mostrando{mostrando_};
    if (Tag == 1 && Word_Search->CanFocus()) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    } else {
        cxGrid1DBTableView1->SetFocus();
    }
    {
        // Setting the boxes fires chkAtivosClick; the flag keeps those clicks from starting
        // searches of their own. The boxes start at active only, so with the filter panel visible
        // the first list holds the rows whose flag is 1.
        montando_ = true;
        struct Fim
        {
            bool& b;
            ~Fim() { b = false; }
        } fim{montando_};
        chkInativos->SetChecked(false);
        chkAtivos->SetChecked(true);
    }
    B_LocalizaClick(this);
}

void TF_PesquisaGlobal5Report::Word_SearchChange(QObject*)
{
    B_Localiza->SetEnabled(!Word_Search->Text().isEmpty());
}

void TF_PesquisaGlobal5Report::chkAtivosClick(QObject* Sender)
{
    if (montando_) return;
    B_LocalizaClick(Sender);
}

// Rebuilds the statement from the parameters and opens it again. No row leaves the dialog waiting,
// one row confirms it, and several rows leave the user to choose.
void TF_PesquisaGlobal5Report::B_LocalizaClick(QObject*)
{
    // With both boxes off no row could match, so the user is told and the current list stays as it
    // is.
    if (pnlAtivo->Visible() && !chkAtivos->Checked() && !chkInativos->Checked()) {
        MessageDlg(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), mtInformation,
                   {mbOK});
        return;
    }
    {
        TWaitCursor ampulheta;
        Query->Close();
        // The order matters: MontaLinhas starts from the bare statement, AplicaCondicao adds the
        // search condition, and the filter line below begins with AND, so it needs a WHERE before
        // it.
        MontaLinhas();
        AplicaCondicao();
        if (pnlAtivo->Visible()) {
            // The name becomes part of the statement's text, so it is first looked up among the
            // result's columns; an unknown one throws.
            const QString nome =
                NomeEntreAspas(pesquisa::NomeDaConsulta(Campos(), parametrosPesquisa.nomeCampoAtivo));
            QString linha;
            if (chkAtivos->Checked() && !chkInativos->Checked())
                linha = QStringLiteral(" AND ") + nome + QStringLiteral(" = 1 ");
            else if (chkInativos->Checked() && !chkAtivos->Checked())
                linha = QStringLiteral(" AND ") + nome + QStringLiteral(" = 0 ");
            // With both boxes ticked the line is empty and active and inactive rows are listed
            // together.
            Query->AddSQL(linha);
        }
        AbreConsulta();
    }
    if (Query->IsEmpty()) return;
    // Stepping once past the first row tells one row from several without counting them.
    Query->First();
    Query->Next();
    if (!Query->Eof()) {
        Query->First();
        // Abort leaves by an exception, as in the VCL, with the first row current. Code that
        // follows a call to this method does not run in that case.
        Abort();
    }
    if (!mostrando_) B_OK->Click();
}

void TF_PesquisaGlobal5Report::Localizar1Click(QObject* Sender)
{
    // With several rows found this call ends in Abort, so the focus moves only after a search that
    // returned normally.
    B_LocalizaClick(Sender);
    FocoAposPesquisa();
}

// Walks the whole result and posts each tick to the cache. It does nothing when the query is
// closed or empty, or when the statement has no tick field.
void TF_PesquisaGlobal5Report::MarcaTodos(int valor)
{
    if (!Query->Active() || Query->IsEmpty() || campoSel_.isEmpty()) return;
    const db::TBookmark atual = Query->GetBookmark();
    Query->DisableControls();
    // Puts the user back on the row they were on and enables the controls again, even if an edit
    // throws halfway. Without this the grid would stay frozen.
    struct Volta
    {
        db::TQuery* q;
        db::TBookmark b;
        ~Volta()
        {
            if (q->BookmarkValid(b)) q->GotoBookmark(b);
            q->EnableControls();
        }
    } volta{Query, atual};
    db::TField& sel = Query->FieldByName(campoSel_);
    for (Query->First(); !Query->Eof(); Query->Next()) {
        Query->Edit();
        // When inverting, 1 becomes 0 and any other value becomes 1.
        sel.SetAsInteger(valor < 0 ? (sel.AsInteger() == 1 ? 0 : 1) : valor);
        Query->Post();
    }
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(QObject*)
{
    MarcaTodos(1);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(QObject*)
{
    MarcaTodos(0);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(QObject*)
{
    MarcaTodos(-1);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(QObject* Sender)
{
    if (!Query->Active() || Query->IsEmpty()) return;
    // The double-clicked row is ticked before confirming, since Recolhe looks at ticks and not at
    // the current row. Rows ticked earlier are returned along with it.
    if (multipla_ && !campoSel_.isEmpty()) {
        Query->Edit();
        Query->FieldByName(campoSel_).SetAsInteger(1);
        Query->Post();
    }
    B_OKClick(Sender);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DrawColumnCell(TDBGrid& Sender, int Row, TColumn&, int,
                                                                 TCellStyle& Style)
{
    // The current row is tested first, so its white text on blue wins over the red of an inactive
    // row. Red marks any flag text other than "1", an empty one included.
    if (Sender.CurrentRow(Row)) {
        Style.Background = RGB(10, 36, 106);
        Style.FontColor = clWhite;
    } else if (pnlAtivo->Visible() && !campoAtivo_.isEmpty() &&
               Sender.RowText(Row, campoAtivo_) != QLatin1String("1")) {
        Style.FontColor = clRed;
    } else {
        Style.FontColor = clBlack;
    }
}
