/*
 * Shows a caller's query in a modal dialog and hands back the row the user confirms. The caller
 * sets Query, ResultField and WordSearch before calling Open; the query itself is opened by
 * FormShow, when the dialog appears, and again by Pesquisa for each search. Open copies the
 * confirmed row into Results before the query closes, and GetResults reads that copy.
 * OrdenaGridPorTitulo does not depend on the dialog: it rewrites the SQL text of the query behind
 * the grid it is given.
 */
#include "src/forms/search/C_PesquisaGlobal.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/forms/base/C_Layout.h"
#include "src/forms/search/PesquisaComum.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(TComponent* owner) : TForm(owner)
{
    build();
    ui::Form(this).OnShow(&TF_PesquisaGlobal::FormShow);
}

void TF_PesquisaGlobal::build()
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    SetCaption(QStringLiteral("Pesquisa "));
    Position = poScreenCenter;
    resize(760, 460);

    const pesquisa::TPartesPesquisa partes = pesquisa::CriaPartesPesquisa(this);
    Query = partes.Query;
    DataSource1 = partes.DataSource1;
    const TLayoutBase& base = partes.Base;
    ToolBar1 = base.ToolBar1;
    B_OK = partes.B_OK;
    B_Cancela = partes.B_Cancela;

    ui::Lay(base.ClientArea,
            ui::Column({0, 0, 0, 0}, 0,
                       {
                           UI_MAKE(Panel1)
                               .Set([](TPanel& p) { p.SetBevelOuter(bvNone); })
                               .Holds(ui::Row(
                                   {6, 6, 6, 6}, -1,
                                   {
                                       UI_MAKE(Label1, u"Modo de Pesquisa:"_s),
                                       UI_MAKE(RadioButton1, u"Conteúdo"_s)
                                           .Hint(u"Considera o conteúdo do campo para executar a pesquisa"_s)
                                           .Set([](TRadioButton& r) { r.SetChecked(true); }),
                                       UI_MAKE(RadioButton2, u"Iniciado por"_s)
                                           .Hint(u"Considera o início do campo para executar a pesquisa"_s),
                                       UI_MAKE(RadioButton3, u"Finalizado por"_s)
                                           .Hint(u"Considera o final do campo para executar a pesquisa"_s),
                                       UI_MAKE(Word_Search).Stretch(1),
                                       UI_MAKE(B_Pesquisa, u"&Pesquisar"_s)
                                           .Set([](TSpeedButton& b) {
                                               b.SetFlat(true);
                                               b.SetFontBold(true);
                                           })
                                           .OnClick(&TF_PesquisaGlobal::B_PesquisaClick),
                                   })),
                           UI_MAKE(DBGrid1)
                               .Stretch(1)
                               .Set([this](TDBGrid& g) {
                                   g.SetDataSource(DataSource1);
                                   pesquisa::GradeSomenteLeitura(g);
                               })
                               .OnDblClick(&TF_PesquisaGlobal::B_OKClick),
                       }));

    pesquisa::CriaMenusPesquisa(this, *this, B_OK, B_Cancela);
    DBGrid1->SetPopupMenu(PopupMenu1);
    Panel1->SetPopupMenu(PopupMenu2);

    B_OK->OnClick = [this](QObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](QObject* s) { B_CancelaClick(s); };
    Pesquisar1->OnClick = [this](QObject* s) { B_PesquisaClick(s); };
    Localizar1->OnClick = [this](QObject* s) { Localizar1Click(s); };
    DBGrid1->OnTitleClick = [this](TColumn& c) { DBGrid1TitleClick(c); };
}

void TF_PesquisaGlobal::Pesquisa()
{
    // The word " ana " gives %ANA%, ANA% or %ANA by mode, and an empty word gives wildcards alone.
    // Because of the upper case, a case-sensitive comparison meets mixed-case data only if the
    // statement upper-cases its column too.
    const QString texto = Word_Search->Text().toUpper().trimmed();
    QString padrao;
    if (RadioButton1->Checked())
        padrao = QLatin1Char('%') + texto + QLatin1Char('%');
    else if (RadioButton2->Checked())
        padrao = texto + QLatin1Char('%');
    else
        padrao = QLatin1Char('%') + texto;
    Query->ParamByName(QStringLiteral("WordSearch")).SetAsString(padrao);
    // Closed first so that Open runs the statement again with the new pattern.
    Query->Close();
    Query->Open();
    pesquisa::AjustaGrade(*Query, DBGrid1);
}

void TF_PesquisaGlobal::FormShow(QObject*)
{
    Pesquisar1->SetEnabled(WordSearch);
    // The word is cleared but the mode stays as last chosen; the first list therefore comes from a
    // pattern of wildcards alone.
    Word_Search->Clear();
    if (WordSearch) {
        Panel1->SetVisible(true);
        Word_Search->SetFocus();
        Pesquisa();
    } else {
        Panel1->SetVisible(false);
        DBGrid1->SetFocus();
        Query->Close();
        Query->Open();
        pesquisa::AjustaGrade(*Query, DBGrid1);
    }
}

void TF_PesquisaGlobal::B_PesquisaClick(QObject*)
{
    // Localizar1 also comes through here and FormShow does not disable it, so a statement without
    // the pattern parameter is stopped at this point.
    if (!WordSearch) return;
    Pesquisa();
}

void TF_PesquisaGlobal::Localizar1Click(QObject* Sender)
{
    B_PesquisaClick(Sender);
    // nothing found: the word again, selected, for the next one typed
    if (Query->Active() && !Query->IsEmpty()) {
        DBGrid1->SetFocus();
    } else {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    }
}

void TF_PesquisaGlobal::B_OKClick(QObject*)
{
    SetModalResult(mrOk);
}

void TF_PesquisaGlobal::B_CancelaClick(QObject*)
{
    SetModalResult(mrCancel);
}

void TF_PesquisaGlobal::DBGrid1TitleClick(TColumn& Column)
{
    OrdenaGridPorTitulo(*DBGrid1, Column);
    pesquisa::AjustaGrade(*Query, DBGrid1);
}

QVariant TF_PesquisaGlobal::Open()
{
    // Closes the query on each way out, by exception too. The row is already in Results when this
    // destructor runs.
    struct Fecha
    {
        db::TQuery* q;
        ~Fecha() { q->Close(); }
    } fecha{Query};
    if (ShowModal() != mrOk || !Query->Active()) return QVariant();
    // a confirmed empty list has a row of nulls: no value of an earlier call stays behind
    const bool vazia = Query->IsEmpty();
    Results.resize(Query->FieldCount());
    for (int i = 0; i < Query->FieldCount(); ++i)
        Results[i] = vazia ? QVariant() : Query->Fields(i).Value();
    // Results is filled by now: a ResultField out of range returns Null, yet GetResults still
    // serves the row.
    if (ResultField < 1 || ResultField > Query->FieldCount()) return QVariant();
    return Results[ResultField - 1];
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > Results.size()) return QVariant();
    return Results[index - 1];
}

void OrdenaGridPorTitulo(TDBGrid& Grid, TColumn& Coluna)
{
    TWaitCursor ampulheta;
    auto* q = dynamic_cast<db::TQuery*>(Grid.DataSet());
    if (!q) return;
    db::TField* campo = Coluna.Field();
    if (!campo) return;
    // Text and parameters are copied before the change, since the values are put back after
    // SetSQLText and both copies are needed if the new statement fails.
    const QStringList anterior = q->SQL();
    const db::TParams parametros = q->Params;
    const QString texto = anterior.join(QLatin1Char('\n'));
    const QString nome = NomeEntreAspas(campo->FieldName());
    const QString crescente = nome + QStringLiteral(" ASC /* ORDER ASC */");

    // A negative position means the statement has no order of its own; it is then kept whole and
    // the order added at its end.
    const int o = PosicaoNoNivelDaInstrucao(texto, QStringLiteral("order by"));
    QString cabeca = o < 0 ? texto : texto.left(o);
    // Without this trimming the text would grow by a line break with each click.
    while (!cabeca.isEmpty() && cabeca.back().isSpace())
        cabeca.chop(1);
    // the order in force, without "order by"
    QString ordem;
    if (o >= 0) {
        // 5 is the length of "order". Trimming then brings "by" to the front whatever blanks stood
        // between, and simplified leaves single spaces, as the comparisons below expect: "order
        // by  X  ASC" becomes "X ASC".
        ordem = texto.mid(o + 5).trimmed();
        ordem = ordem.mid(2).simplified(); // past "by"
    }
    // For clicks on one column: with no order, or another column's, the result is ASC; that text
    // equals crescente, so the next click gives DESC; the DESC text matches none of the three
    // forms and gives ASC again. An order over several columns matches none either and is replaced
    // by the single column.
    const bool jaCrescente = ordem.compare(crescente, Qt::CaseInsensitive) == 0 ||
                             ordem.compare(nome, Qt::CaseInsensitive) == 0 ||
                             ordem.compare(nome + QStringLiteral(" ASC"), Qt::CaseInsensitive) == 0;
    const QString direcao =
        jaCrescente ? QStringLiteral(" DESC /* ORDER DESC */") : QStringLiteral(" ASC /* ORDER ASC */");
    // on a line of its own, so that a comment closing the statement's last line cannot hide it
    const QString novo = cabeca + QStringLiteral("\n order by ") + nome + direcao;
    try {
        q->SetSQLText(novo);
        q->Params.AssignValues(parametros);
        q->Close();
        q->Open();
    } catch (const std::exception&) {
        MessageDlg(QStringLiteral("Erro no filtro!"), mtError, {mbOK});
        // Text, values and rows go back in this order, so the grid lists the earlier result again.
        // Abort then keeps the caller's next steps, such as AjustaGrade in DBGrid1TitleClick, from
        // running.
        q->SetSQL(anterior);
        q->Params.AssignValues(parametros);
        q->Close();
        q->Open();
        Abort();
    }
}
