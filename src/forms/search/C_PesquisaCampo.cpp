/*
 * Keeps the statement, the grid and the search panel of a field search dialog in step, while the
 * derived forms decide when the dialog is shown and the query closed. A derived form first hands
 * over its grid with ColocaGrade; then Envolve builds the statement, LigaValores binds its
 * parameters and AbreConsulta opens it, in that order. A search is AplicaCondicao followed by
 * AbreConsulta. Each open refreshes campos_ and tipos_, in which the next condition or title click
 * looks up its column.
 */
#include "src/forms/search/C_PesquisaCampo.h"

#include "platform/vcl/Application.h"
#include "src/forms/base/C_Layout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_PesquisaCampo::TF_PesquisaCampo(TComponent* owner, const QString& nome, const QStringList& operadores)
    : TForm(owner)
{
    setObjectName(nome);
    build(operadores);
}

void TF_PesquisaCampo::build(const QStringList& operadores)
{
    SetCaption(QStringLiteral("Pesquisa "));
    Position = poScreenCenter;
    resize(820, 460);

    const pesquisa::TPartesPesquisa partes = pesquisa::CriaPartesPesquisa(this);
    Query = partes.Query;
    DataSource1 = partes.DataSource1;
    const TLayoutBase& base = partes.Base;
    ToolBar1 = base.ToolBar1;
    B_OK = partes.B_OK;
    B_Cancela = partes.B_Cancela;

    cliente_ = ui::Lay(
        base.ClientArea,
        ui::Column({0, 0, 0, 0}, 0,
                   {
                       UI_MAKE(Panel1)
                           .Set([](TPanel& p) { p.SetBevelOuter(bvNone); })
                           .Holds(ui::Column(
                               {6, 6, 6, 4}, 4,
                               {
                                   ui::Row({
                                               UI_MAKE(ComboBox1, csDropDownList).MinWidth(150),
                                               UI_MAKE(ComboBox2, csDropDownList).Set([&](TComboBox& c) {
                                                   c.SetItems(operadores);
                                               }),
                                               UI_MAKE(Word_Search).Stretch(1),
                                           })
                                       .Keep(linhaPainel_),
                                   ui::Row({
                                       UI_MAKE(RadioMaiuscula, u"&Maiúsculas"_s).Set([](TRadioButton& r) {
                                           r.SetChecked(true);
                                       }),
                                       UI_MAKE(RadioMinuscula, u"Mi&núsculas"_s),
                                       UI_MAKE(RadioIdentico, u"&Idêntico"_s),
                                       ui::Stretch(),
                                   }),
                               })),
                   }));

    // The menus need the two buttons to exist, and ColocaGrade later needs PopupMenu1 from here.
    pesquisa::CriaMenusPesquisa(this, *this, B_OK, B_Cancela);

    B_OK->OnClick = [this](QObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](QObject* s) { B_CancelaClick(s); };
}

// Must run before AbreConsulta and FocoAposPesquisa, which use grade_ without testing it for null.
// controle is the widget that goes into the layout, so it can differ from the grid itself.
void TF_PesquisaCampo::ColocaGrade(TDBGrid* grade, QWidget* controle)
{
    grade_ = grade;
    grade->SetDataSource(DataSource1);
    grade->SetPopupMenu(PopupMenu1);
    grade->OnDblClick = [this](QObject* s) { B_OKClick(s); };
    cliente_->addWidget(controle, 1);
}

QString TF_PesquisaCampo::Predicado(const QString& operador, const QString& valor) const
{
    return pesquisa::Comparacao(operador, valor).Texto;
}

pesquisa::TCaixa TF_PesquisaCampo::Caixa() const
{
    if (RadioMaiuscula->Checked()) return pesquisa::cxMaiusculas;
    if (RadioMinuscula->Checked()) return pesquisa::cxMinusculas;
    return pesquisa::cxIdentico;
}

void TF_PesquisaCampo::NovaPesquisa(const QString& sql)
{
    // The texts are compared exactly: a statement that differs by one space counts as another and
    // clears the value.
    if (sql != ultimaConsulta_) Word_Search->Clear();
    ultimaConsulta_ = sql;
}

void TF_PesquisaCampo::FocoAposPesquisa()
{
    if (Query->Active() && !Query->IsEmpty()) {
        grade_->SetFocus();
        return;
    }
    Word_Search->SetFocus();
    Word_Search->SelectAll();
}

void TF_PesquisaCampo::Envolve(const QString& sql, const QString& orderField)
{
    NovaPesquisa(sql);
    // one line per item, so that the markers' lines are found by their index
    QStringList l{QStringLiteral("SELECT * FROM (")};
    // With sql "SELECT A\nFROM T" and an orderField the list has seven items: the opening line,
    // two lines of sql, the parenthesis, two markers and the ORDER BY. The parenthesis stands
    // alone so that a "--" comment ending sql cannot swallow it.
    l << sql.split(QLatin1Char('\n')) << QStringLiteral(")") << pesquisa::kMarcaWhere
      << pesquisa::kMarcaOrderBy;
    if (!orderField.trimmed().isEmpty())
        l << QStringLiteral("ORDER BY ") + NomeEntreAspas(orderField.trimmed());
    Query->Close();
    Query->SetSQL(l);
    Query->SetConsultaInterna(sql);
}

void TF_PesquisaCampo::LigaValores(const QVariantMap& valores)
{
    for (auto i = valores.begin(); i != valores.end(); ++i)
        Query->ParamByName(i.key()).SetValue(i.value());
}

void TF_PesquisaCampo::AbreConsulta()
{
    Query->Open();
    // campos_ and tipos_ are matched by index in AplicaCondicao, so both are renewed together
    // after each open. When Open throws, they still describe the previous one.
    campos_ = pesquisa::NomesDosCampos(*Query);
    tipos_.clear();
    for (int i = 0; i < Query->FieldCount(); ++i)
        tipos_ << pesquisa::TipoDaColuna(Query->Fields(i).DataType());
    pesquisa::AjustaGrade(*Query, grade_);
}

void TF_PesquisaCampo::AplicaCondicao()
{
    QVariant valor;
    const QString coluna = ComboBox1->Text();
    // A column that is not found in campos_ is compared as text.
    pesquisa::TTipoColuna tipo = pesquisa::tcTexto;
    for (int i = 0; i < campos_.size() && i < tipos_.size(); ++i)
        if (campos_[i].compare(coluna, Qt::CaseInsensitive) == 0) tipo = tipos_[i];
    const QString linha = pesquisa::LinhaCondicao(campos_, coluna, Caixa(), ComboBox2->Text(),
                                                  Word_Search->Text(), &valor, tipo);
    Query->SetSQL(pesquisa::TrocaCondicao(Query->SQL(), linha));
    // Looked up only after SetSQL, because it is the new condition line that brings this parameter
    // into the statement.
    db::TParam& p = Query->ParamByName(pesquisa::kParametroValor);
    if (valor.typeId() == QMetaType::QString)
        p.SetAsString(valor.toString());
    else
        p.SetValue(valor);
}

QVariant TF_PesquisaCampo::Resultado(int resultField) const
{
    // Column 3 is read from Fields(2); column 0 or one past the last gives Null, as does a closed
    // query.
    if (!Query->Active() || Query->IsEmpty() || resultField < 1 || resultField > Query->FieldCount())
        return QVariant();
    return Query->Fields(resultField - 1).Value();
}

void TF_PesquisaCampo::OrdenaPorTitulo(TColumn& Column)
{
    TWaitCursor ampulheta;
    db::TField* f = Column.Field();
    if (!f) return;
    const QString nome = pesquisa::NomeDaConsulta(campos_, f->DisplayLabel());
    QStringList linhas = Query->SQL();
    const int o = LinhaDoComentario(linhas, pesquisa::kMarcaOrderBy);
    // Dropping everything from the marker on keeps repeated clicks from piling up orders. With the
    // marker at index 5 of seven items, items 5 and 6 go and two new ones take their place; the
    // condition line stands before the marker and is kept.
    if (o >= 0) linhas.erase(linhas.begin() + o, linhas.end());
    linhas << pesquisa::kMarcaOrderBy << QStringLiteral("ORDER BY ") + NomeEntreAspas(nome);
    Query->SetSQL(linhas);
    AbreConsulta();
}

void TF_PesquisaCampo::B_OKClick(QObject*)
{
    SetModalResult(mrOk);
}

void TF_PesquisaCampo::B_CancelaClick(QObject*)
{
    SetModalResult(mrCancel);
}
