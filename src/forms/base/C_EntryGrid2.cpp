/*
 * Shows a query as a list whose statement is rewritten by filters and title clicks. On show, the
 * statement is kept as the base text, the rights set the buttons and the query is opened. A filter
 * starts again from that base, while a title click changes only what follows the order marker in
 * the current text; both close and reopen the query. They share the last order, so the filter
 * dialog starts with the column last sorted by. A single row is refreshed by reading it through a
 * second query and copying its values into the open one.
 */
#include "src/forms/base/C_EntryGrid2.h"

#include "platform/vcl/Application.h"
#include "src/data/TextoSQL.h"
#include "src/forms/base/C_Direitos.h"
#include "src/forms/base/C_FiltroGlobal.h"
#include "src/forms/base/C_Listagens.h"
#include "src/forms/base/C_OrdenaTitulo5.h"

using namespace vcl;
using namespace Qt::StringLiterals;

namespace {

// Where the statement's own order marker stands: a comment of its own level, outside literals and
// sub-selects; the last one, -1 when there is none.
int PosicaoDoMarcador(const QString& sql)
{
    int achado = -1;
    for (const TTrechoSQL& t : DivideSQL(sql)) {
        if (t.tipo != TTrechoSQL::Comentario || t.nivel != 0) continue;
        QString texto = sql.mid(t.inicio, t.tamanho);
        if (!texto.startsWith(QLatin1String("/*"))) continue;
        texto = texto.mid(2);
        if (texto.endsWith(QLatin1String("*/"))) texto.chop(2);
        if (texto.trimmed().compare(QLatin1String("Clausula ORDER BY"), Qt::CaseInsensitive) == 0)
            achado = t.inicio;
    }
    return achado;
}

// Rewrites the query's order: what stands before its order marker stays (a statement without one
// is wrapped once), then the marker and the new order each on a line of their own, so that the
// next rewrite finds them again and never cuts the statement itself. Reopens the query.
void Ordena(db::TQuery& q, const QString& ordem)
{
    const QString s = q.SQLText();
    const int pos = PosicaoDoMarcador(s);
    QString corpo;
    if (pos >= 0) {
        // The line break before the old marker is dropped along with the old order; kept, it would
        // add one more empty line at each sort.
        corpo = s.left(pos);
        while (!corpo.isEmpty() && corpo.back().isSpace())
            corpo.chop(1);
    } else {
        // SELECT A FROM T becomes SELECT * FROM (SELECT A FROM T) X. When the statement ends in a
        // line comment, a line break goes before the closing parenthesis, which would otherwise
        // become part of that comment.
        corpo = QStringLiteral("SELECT * FROM (") + s +
                (TerminaEmComentarioDeLinha(s) ? QStringLiteral("\n") : QString()) + QStringLiteral(") X");
    }
    QStringList linhas = corpo.split(QLatin1Char('\n'));
    linhas << MarcadorOrderBy << ordem;
    q.Close();
    q.SetSQL(linhas);
    q.Open();
}

// The list whose filtered query this is, if any.
TF_EntryGrid2* ListaDaConsulta(const db::TQuery& q, const TColumn& coluna)
{
    // The query's parents are searched first; if no list is among them, the form holding the
    // column's grid is tried.
    for (QObject* o = q.parent(); o; o = o->parent())
        if (auto* l = qobject_cast<TF_EntryGrid2*>(o)) return l;
    if (coluna.Grid()) return qobject_cast<TF_EntryGrid2*>(FormOf(coluna.Grid()));
    return nullptr;
}

void Ordenacao(TColumn& Column, bool alterna)
{
    TWaitCursor espera;
    db::TQuery* q = ConsultaDaColuna(Column);
    if (!q) return;
    const QString campo = NomeEntreAspas(CampoDaColuna(Column));
    QString ordem = QStringLiteral("ORDER BY ") + campo;
    // Looks for this column's ascending order after the marker. The first click finds none and
    // writes ASC, the second finds it and writes DESC, the third sees only DESC and writes ASC
    // again. Another column, or a statement without a marker, starts at ASC.
    if (alterna) {
        const QString s = q->SQLText();
        const int pos = PosicaoDoMarcador(s);
        const QString parteOrdem = pos >= 0 ? s.mid(pos) : QString();
        ordem +=
            parteOrdem.contains(QStringLiteral("ORDER BY ") + campo + QStringLiteral(" ASC /* ORDER ASC */"))
                ? QStringLiteral(" DESC /* ORDER DESC */")
                : QStringLiteral(" ASC /* ORDER ASC */");
    }
    // Reopening may give a grid without columns of its own new ones: the column is not read after it.
    TF_EntryGrid2* lista = ListaDaConsulta(*q, Column);
    Ordena(*q, ordem);
    // Lets the next filter start with this column; the direction is not kept. Sorting a query
    // other than the list's filtered one leaves the remembered order alone.
    if (lista && lista->MainTableFiltro == q) lista->ULTIMO_ORDER_BY_Filtro = campo;
}

// True when each given value is already bound with the same type. A name the query lacks gives
// false and an empty list gives true; the query's other parameters are not looked at.
bool MesmosValores(const db::TQuery& q, const std::vector<TValorParametro>& valores)
{
    for (const TValorParametro& v : valores) {
        const db::TParam* p = q.Params.FindParam(v.Name);
        if (!p || !(p->raw() == v.Value) || p->DataType() != v.DataType) return false;
    }
    return true;
}

} // namespace

void OrdenaPorColuna(TDBGrid*, TColumn& Column)
{
    Ordenacao(Column, false);
}

TF_EntryGrid2::TF_EntryGrid2(TComponent* owner) : TForm(owner)
{
    build();
    ui::Form(this)
        .OnCreate(&TF_EntryGrid2::FormCreate)
        .OnShow(&TF_EntryGrid2::FormShow)
        .OnDestroy(&TF_EntryGrid2::FormDestroy)
        .OnKeyPress(&TF_EntryGrid2::FormKeyPress);
}

void TF_EntryGrid2::build()
{
    KeyPreview = true;
    Position = poScreenCenter;
    static_cast<TLayoutBase&>(*this) = CriaLayoutBase(this, false);

    ui::Add(ToolBar1,
            {
                UI_MAKE(B_Novo, u"&Novo"_s).Hint(u"Cria um novo registro"_s),
                UI_MAKE(B_Altera, u"&Altera"_s).Hint(u"Altera o registro corrente"_s),
                UI_MAKE(B_Exclui, u"&Exclui"_s).Hint(u"Exclui o registro corrente"_s),
                UI_MAKE(ToolButton5, tbsDivider),
                UI_MAKE(B_Filtro, u"&Filtro"_s).Hint(u"Filtra os dados"_s),
                UI_MAKE(B_Print, u"&Imprime"_s).Hint(u"Imprime relatório de conferência"_s).Enabled(false),
                UI_MAKE(ToolButton6, tbsDivider),
                UI_MAKE(B_Sair, u"&Sair"_s).Hint(u"Fechar a tela"_s),
            });

    UI_MENU(PopupMenu1, this,
            {
                UI_MENU_ENTRY(Novo1, u"&Novo"_s, u"Ins"_s).Clicks(B_Novo),
                UI_MENU_ENTRY(Altera1, u"&Altera"_s, u"Alt+Enter"_s).Clicks(B_Altera),
                UI_MENU_ENTRY(Exclui1, u"&Exclui"_s, u"Ctrl+Del"_s).Clicks(B_Exclui),
                UI_MENU_ENTRY(N1, u"-"_s),
                UI_MENU_ENTRY(Filtro1, u"&Filtro"_s, u"Ctrl+F"_s).Clicks(B_Filtro),
                UI_MENU_ENTRY(Imprime1, u"&Imprime"_s, u"Ctrl+P"_s).Clicks(B_Print).Enabled(false),
                UI_MENU_ENTRY(N2, u"-"_s),
                UI_MENU_ENTRY(Sair1, u"&Sair"_s, u"Alt+F4"_s).Clicks(B_Sair),
                UI_MENU_ENTRY(N3, u"-"_s),
                UI_MENU_ENTRY(Permisses1, u"Permissões"_s),
            });
    SetPopupMenu(PopupMenu1);

    B_Altera->OnClick = [this](QObject* s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](QObject* s) { B_ExcluiClick(s); };
    B_Filtro->OnClick = [this](QObject* s) { B_FiltroClick(s); };
    B_Print->OnClick = [this](QObject* s) { B_PrintClick(s); };
    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
}

// Call it before the list is shown: FormShow keeps a query already chosen and takes the base
// statement from it.
void TF_EntryGrid2::SetMaintableFiltro(db::TQuery* Query)
{
    MainTableFiltro = Query;
}

QString TF_EntryGrid2::GetCriterioFiltro() const
{
    return ULTIMO_CRITERIO_Filtro;
}

QString TF_EntryGrid2::GetSQLPrincipal() const
{
    return SQL_INICIAL_Filtro;
}

void TF_EntryGrid2::FormCreate(QObject*)
{
}

void TF_EntryGrid2::FormShow(QObject*)
{
    if (!MainTableFiltro) MainTableFiltro = MainTable;
    if (MainTableFiltro) SQL_INICIAL_Filtro = MainTableFiltro->SQLText();
    Application->ProcessMessages();
    const TDireitosSessao d = LeDireitosSessao(this);
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
    B_Novo->SetEnabled(!NO_Insert);
    B_Altera->SetCaption(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    B_Exclui->SetEnabled(!NO_Delete);
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    // Ctrl+P stays off while the print button is.
    Imprime1->SetEnabled(B_Print->Enabled());
    if (MainTable) MainTable->Open();
}

void TF_EntryGrid2::FormDestroy(QObject*)
{
    if (MainTable) MainTable->Close();
}

void TF_EntryGrid2::FormKeyPress(QObject*, QChar& Key)
{
    if (Key != QLatin1Char('\r')) return;
    Key = QChar();
    SelectNext(ActiveControl(), true, true);
}

void TF_EntryGrid2::B_AlteraClick(QObject*)
{
}

void TF_EntryGrid2::B_ExcluiClick(QObject*)
{
}

void TF_EntryGrid2::B_FiltroClick(QObject*)
{
    // Passes the program's last extra condition again, so that it still applies when the user
    // filters.
    Filtra(false, ULTIMA_CONDICAO_EXTRA);
}

void TF_EntryGrid2::AplicaFiltro(const QString& Condicao)
{
    Filtra(true, Condicao);
}

// Both kinds of filter pass through here; oculto marks the program's own. An exception from the
// dialog leaves before the remembered criterion, order and condition are replaced.
void TF_EntryGrid2::Filtra(bool oculto, const QString& condicao)
{
    if (!MainTableFiltro) MainTableFiltro = MainTable;
    if (!MainTableFiltro) return;
    const QString antes = MainTableFiltro->SQLText();

    TF_FiltroGlobal* dialogo = Create<TF_FiltroGlobal>(Application);
    // The guard refers to the pointer itself: it frees the dialog when Filtro throws, and finds
    // null after the explicit FreeAndNil below.
    struct Libera
    {
        TF_FiltroGlobal*& d;
        ~Libera() { FreeAndNil(d); }
    } libera{dialogo};
    // Starting from the base statement makes a new filter replace the last one instead of adding
    // to it.
    dialogo->SQL_MAINTABLE = SQL_INICIAL_Filtro;
    dialogo->MemoWhere->SetText(ULTIMO_CRITERIO_Filtro);
    dialogo->CONDICAO_EXTRA = condicao;
    dialogo->SetOrdemCommaText(ULTIMO_ORDER_BY_Filtro);
    const QString novo = dialogo->Filtro(MainTableFiltro, oculto);
    const std::vector<TValorParametro> valores = dialogo->ParametersValues;
    const QString criterio = dialogo->MemoWhere->Text();
    const QString ordem = dialogo->OrdemCommaText();
    FreeAndNil(dialogo);

    // The filter's values are bound, so the same statement with other values is another filter.
    if (novo.compare(antes, Qt::CaseInsensitive) == 0 && MesmosValores(*MainTableFiltro, valores)) return;

    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = ordem;
    if (oculto) ULTIMA_CONDICAO_EXTRA = condicao;
    TWaitCursor espera;
    MainTableFiltro->Close();
    MainTableFiltro->SetSQLText(novo);
    // The parameters belong to the new statement, so the values can go in only after it is set. A
    // value without a matching parameter is skipped.
    for (const TValorParametro& v : valores)
        if (db::TParam* p = MainTableFiltro->Params.FindParam(v.Name)) p->setRaw(v.Value, v.DataType);
    MainTableFiltro->Open();
}

void TF_EntryGrid2::OnCliqueTitulo(TColumn& Column)
{
    Ordenacao(Column, true);
}

// Needs an open MainTable with a current row. If the key is no longer found in the database, the
// row in the list stays as it is.
void TF_EntryGrid2::AtualizaValueFields(const QString& pChaveUnica)
{
    if (!MainTable || !MainTable->Active() || MainTable->IsEmpty()) return;
    const db::TField& chave = MainTable->FieldByName(pChaveUnica);

    db::TUpdateSQL provisorio;
    db::TUpdateSQL* const objetoAntes = MainTable->UpdateObject;
    db::TUpdateSQL* const upd = objetoAntes ? objetoAntes : &provisorio;
    const QStringList modificaAntes = upd->ModifySQL;
    const bool cacheAntes = MainTable->CachedUpdates;
    // Puts back the update statement, update object and cache mode on every way out, including the
    // early return and exceptions. Being declared after provisorio, it runs before that object is
    // destroyed, so MainTable is not left pointing to it.
    struct Restaura
    {
        db::TQuery& t;
        db::TUpdateSQL* objeto;
        db::TUpdateSQL* upd;
        QStringList modifica;
        bool cache;
        ~Restaura()
        {
            upd->ModifySQL = modifica;
            t.UpdateObject = objeto;
            t.CachedUpdates = cache;
        }
    } restaura{*MainTable, objetoAntes, upd, modificaAntes, cacheAntes};

    db::TQuery q;
    q.DatabaseName = MainTable->DatabaseName;
    // Wraps the base statement and not the filtered one, so the row is found even if it no longer
    // meets the filter.
    q.SetSQLText(QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro +
                 (TerminaEmComentarioDeLinha(SQL_INICIAL_Filtro) ? QStringLiteral("\n") : QString()) +
                 QStringLiteral(" )\n WHERE ") + NomeEntreAspas(chave.FieldName()) +
                 QStringLiteral(" = :pChaveUnica"));
    // If the base statement has a parameter :A, q holds A and pChaveUnica: A takes its value from
    // MainTable's parameter of that name, the key from the current row. A name MainTable lacks
    // falls back to the parameter at the same position, if there is one.
    for (int i = 0; i < q.Params.Count(); ++i) {
        db::TParam& p = q.Params[i];
        if (p.Name().compare(QLatin1String("pChaveUnica"), Qt::CaseInsensitive) == 0) {
            p.setRaw(chave.raw(), chave.DataType());
        } else if (const db::TParam* igual = MainTable->Params.FindParam(p.Name())) {
            p.setRaw(igual->raw(), igual->DataType());
        } else if (i < MainTable->Params.Count()) {
            p.setRaw(MainTable->Params[i].raw(), MainTable->Params[i].DataType());
        }
    }
    q.Open();
    if (q.IsEmpty()) return;

    // The values were just read from the database, so saving the edit must not write them there
    // again. This statement sets a column of the one-row table DUAL to itself and runs in place of
    // the row's own UPDATE.
    upd->ModifySQL = QStringList{QStringLiteral("UPDATE DUAL SET DUMMY = DUMMY")};
    MainTable->UpdateObject = upd;
    // Changes other rows still hold in the cache are not this refresh's: the row is then written at
    // once, and the cache keeps them.
    if (!cacheAntes || MainTable->UpdatesPending()) MainTable->CachedUpdates = false;
    MainTable->Edit();
    // Fields are paired by position, so MainTable's must stand in the order of the statement's
    // columns. The smaller count is the limit: with 12 fields against 10 columns, the last two are
    // left alone.
    const int n = std::min(MainTable->FieldCount(), q.FieldCount());
    for (int i = 0; i < n; ++i) {
        db::TField& f = MainTable->Fields(i);
        if (f.Calculated() || f.ReadOnly()) continue;
        f.setRaw(q.Fields(i).raw());
    }
    // Reached with the cache on only when no other change was pending. Applying and committing at
    // once keeps the refreshed row from staying behind as a pending change.
    if (MainTable->CachedUpdates) {
        MainTable->ApplyUpdates();
        MainTable->CommitUpdates();
    } else {
        MainTable->Post();
    }
}

// Grid takes precedence over the table views, and cxGridTV over cxGridBandTV. Without a grid, or
// with the matching print function unset, nothing is printed.
void TF_EntryGrid2::B_PrintClick(QObject*)
{
    const QString titulo = QStringLiteral("Listagem ") + Caption();
    const TImpressaoListagens& impressao = ImpressaoListagens();
    if (Grid) {
        if (impressao.Listagem) impressao.Listagem(*Grid, titulo);
    } else if (cxGridTV || cxGridBandTV) {
        TGradesDaListagem grades;
        if (cxGridTV)
            grades.cxGridTV = cxGridTV;
        else
            grades.cxGridBandTV = cxGridBandTV;
        if (impressao.Listagem5) impressao.Listagem5(grades, titulo);
    }
}

void TF_EntryGrid2::B_SairClick(QObject*)
{
    Close();
}
