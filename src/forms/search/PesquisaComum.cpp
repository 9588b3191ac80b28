/*
 * Shared groundwork of the field search dialogs: a query that remembers its column names as the
 * caller spelled them, the building of a search condition, the fitting of the grid, and the common
 * controls and menus. A search takes a column, an operator and a typed text; LinhaCondicao turns
 * them into a WHERE line with a parameter and a value to bind, and TrocaCondicao puts that line
 * between the statement's marker lines. Once the query is open, AjustaGrade derives labels,
 * formats and widths from the first rows. User text travels as a bound value, while column names
 * and operators are checked against known lists before they enter the statement.
 */
#include "src/forms/search/PesquisaComum.h"

#include "platform/db/Format.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TableView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpression>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace pesquisa {

TQueryPesquisa::TQueryPesquisa(QObject* parent) : db::TQuery(parent)
{
    // The display formats that AjustaGrade chose belong to the result being closed. It sets
    // formats only on number and date fields, so it would not clear one left on a field that holds
    // text in the next result. Calculated fields keep theirs.
    BeforeClose = [](db::TDataSet& d) {
        for (int i = 0; i < d.FieldCount(); ++i) {
            db::TField& f = d.Fields(i);
            if (f.Calculated()) continue;
            f.setProvisionalType(db::ftUnknown);
            f.SetDisplayFormat(QString());
        }
    };
}

// Records the column names on each opening. With an inner statement set, that statement is sent to
// the server as well, so an opening then costs two queries.
std::unique_ptr<dbserver::Cursor> TQueryPesquisa::openCursor()
{
    std::unique_ptr<dbserver::Cursor> c = db::TQuery::openCursor();
    nomes_.clear();
    for (int i = 0; i < c->columnCount(); ++i)
        nomes_ << QString::fromStdString(c->column(i).name);
    if (interna_.isEmpty()) return c;
    // The star over the inline view reports the names in capitals; the caller's statement spells
    // them as written.
    const QStringList internos = NomesDaConsulta(*this, interna_);
    // A name is replaced only where both statements agree on it apart from letter case, position
    // by position: NOME becomes Nome if the caller wrote it so. Where they differ, the name of the
    // opened cursor stays.
    for (int i = 0; i < internos.size() && i < nomes_.size(); ++i)
        if (internos[i].compare(nomes_[i], Qt::CaseInsensitive) == 0) nomes_[i] = internos[i];
    return c;
}

// Runs the statement only to read its column names; no row is fetched here.
QStringList NomesDaConsulta(const db::TQuery& q, const QString& sql)
{
    QStringList parametros;
    const QString texto = db::TQuery::serverText(sql, &parametros);
    dbserver::Binds b;
    // Binds just the parameters this text names, taking their values from the query. The query
    // itself may hold more, such as the search value, which the inner statement does not mention.
    // A name unknown to the query is bound to a default Value.
    for (const QString& n : parametros) {
        const db::TParam* p = q.Params.FindParam(n);
        b.set(n.toStdString(), p ? p->raw() : dbserver::Value());
    }
    const std::unique_ptr<dbserver::Cursor> c = db::serverCall(
        [&] { return db::TDatabase::byName(q.DatabaseName).session().query(texto.toStdString(), b); });
    db::NoteStatement(texto.toStdString(), b);
    QStringList nomes;
    for (int i = 0; i < c->columnCount(); ++i)
        nomes << QString::fromStdString(c->column(i).name);
    return nomes;
}

QStringList NomesDosCampos(const db::TDataSet& ds)
{
    // The remembered names are used unless there are more of them than fields, as they keep the
    // caller's spelling. Before a first opening such a query yields an empty list.
    if (auto* q = dynamic_cast<const TQueryPesquisa*>(&ds);
        q && q->NomesDoServidor().size() <= ds.FieldCount())
        return q->NomesDoServidor();
    QStringList l;
    for (int i = 0; i < ds.FieldCount(); ++i)
        l << ds.Fields(i).FieldName();
    return l;
}

// Returns the spelling of the list, not that of the argument, because a quoted SQL identifier is
// sensitive to letter case. Throwing on an unknown name keeps anything but a real column out of
// the statement.
QString NomeDaConsulta(const QStringList& campos, const QString& nome)
{
    for (const QString& c : campos)
        if (c.compare(nome, Qt::CaseInsensitive) == 0) return c;
    throw vcl::Exception(QStringLiteral("A coluna \"%1\" não pertence à pesquisa.").arg(nome));
}

// Splits a comparison into text for the statement and a value for the parameter. "Iniciado" with
// AB gives LIKE and the value AB%, "Finalizado" gives %AB and "Contendo" gives %AB%.
TComparacao Comparacao(const QString& operador, const QString& valor)
{
    const QString p = QLatin1Char(':') + kParametroValor;
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + p, QLatin1Char('%') + valor + QLatin1Char('%')};
    if (operador == QLatin1String("Iniciado")) return {QStringLiteral("LIKE ") + p, valor + QLatin1Char('%')};
    if (operador == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE ") + p, QLatin1Char('%') + valor};
    static const QStringList simbolos{QStringLiteral("="), QStringLiteral("<"),  QStringLiteral("<="),
                                      QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    // The operator is copied into the statement, so only the symbols listed pass; anything else
    // throws.
    if (simbolos.contains(operador)) return {operador + QLatin1Char(' ') + p, valor};
    throw vcl::Exception(QStringLiteral("Operador de pesquisa desconhecido: %1").arg(operador));
}

// Types not named here, unknown ones included, are searched as text.
TTipoColuna TipoDaColuna(db::TFieldType tipo)
{
    switch (tipo) {
    case db::ftInteger:
    case db::ftFloat:
    case db::ftCurrency:
        return tcNumero;
    case db::ftDate:
    case db::ftDateTime:
        return tcData;
    default:
        return tcTexto;
    }
}

// Reads a number typed in Brazilian or plain notation. On failure it returns false and leaves
// valor untouched.
bool LeNumero(const QString& texto, double& valor)
{
    QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    static const QRegularExpression milhares(QStringLiteral("^[-+]?\\d{1,3}(\\.\\d{3})+$"));
    // A comma, or dots that split the digits strictly into groups of three, mark the Brazilian
    // form. So 1.234,56 gives 1234.56 and 1.234 gives 1234, while 12.5 and 1234.567 keep their dot
    // as the decimal point.
    if (t.contains(QLatin1Char(',')) || milhares.match(t).hasMatch()) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    static const QRegularExpression numero(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!numero.match(t).hasMatch()) return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok) valor = v;
    return ok;
}

namespace {

// A day typed as dd/mm/yyyy (also d/m/yy), with an optional time of day.
QVariant leData(const QString& texto)
{
    const QString t = texto.simplified();
    for (const char* f : {"d/M/yyyy", "d/M/yy", "d/M/yyyy H:mm", "d/M/yyyy H:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (!dt.isValid()) continue;
        QDate d = dt.date();
        // Qt reads a two-digit year as 19yy. Years below 50 are moved on a century: 25 gives 2025
        // and 49 gives 2049, while 50 stays 1950.
        if (QLatin1String(f) == QLatin1String("d/M/yy") && d.year() < 1950) d = d.addYears(100);
        // A time of midnight, typed or absent, gives a plain date; any other time is kept with the
        // day.
        if (dt.time() == QTime(0, 0)) return QVariant(d);
        return QVariant(QDateTime(d, dt.time()));
    }
    return {};
}

bool comparaValor(const QString& operador)
{
    return operador != QLatin1String("Contendo") && operador != QLatin1String("Iniciado") &&
           operador != QLatin1String("Finalizado");
}

} // namespace

// The accented and plain tables run in parallel: the letter at index i of one is replaced by index
// i of the other, so they must have the same length and order. The statement hands the same tables
// to TRANSLATE, which keeps the typed text and the column comparable.
QString SemAcento(const QString& texto)
{
    QString t = texto;
    for (QChar& c : t) {
        qsizetype i = kAcentosMaiusculos.indexOf(c);
        if (i >= 0) {
            c = kSemAcentoMaiusculos[i];
        } else if ((i = kAcentosMinusculos.indexOf(c)) >= 0) {
            c = kSemAcentoMinusculos[i];
        }
    }
    return t;
}

namespace {

// The column through TRANSLATE with the table of one letter case, as a literal of the statement.
QString semAcento(const QString& expressao, const QString& acentos, const QString& planas)
{
    return QStringLiteral("TRANSLATE(") + expressao + QStringLiteral(", '") + acentos +
           QStringLiteral("', '") + planas + QStringLiteral("')");
}

} // namespace

// Builds the WHERE line and, through valorLigado, the value for its parameter; a null pointer asks
// for the line alone. Number and date columns with a symbol operator are compared as they are.
// Text columns, and any column with a LIKE operator, go through the letter-case handling below.
QString LinhaCondicao(const QStringList& campos, const QString& coluna, TCaixa caixa, const QString& operador,
                      const QString& valor, QVariant* valorLigado, TTipoColuna tipo)
{
    const QString nome = NomeEntreAspas(NomeDaConsulta(campos, coluna));
    if (tipo != tcTexto && comparaValor(operador)) {
        const TComparacao c = Comparacao(operador, valor.trimmed());
        if (valorLigado) {
            double n = 0;
            QVariant data;
            // Text that cannot be read as the column's type is bound as typed, so no error is
            // raised here.
            if (tipo == tcNumero && LeNumero(c.Valor, n))
                *valorLigado = n;
            else if (tipo == tcData && !(data = leData(c.Valor)).isNull())
                *valorLigado = data;
            else
                *valorLigado = c.Valor;
        }
        return QStringLiteral("WHERE ") + nome + QLatin1Char(' ') + c.Texto;
    }
    QString expressao;
    QString v;
    // The column and the typed text must get the same treatment or they would not match. With
    // cxMaiusculas, "Contendo" and the text " ana ", the column passes through Upper and TRANSLATE
    // and the value becomes %ANA%. With cxIdentico both stay as they are, so case and accents
    // count.
    switch (caixa) {
    case cxMaiusculas:
        expressao = semAcento(QStringLiteral("Upper(") + nome + QLatin1Char(')'), kAcentosMaiusculos,
                              kSemAcentoMaiusculos);
        v = SemAcento(valor.toUpper());
        break;
    case cxMinusculas:
        expressao = semAcento(QStringLiteral("Lower(") + nome + QLatin1Char(')'), kAcentosMinusculos,
                              kSemAcentoMinusculos);
        v = SemAcento(valor.toLower());
        break;
    case cxIdentico:
        expressao = nome;
        v = valor;
        break;
    }
    // Trimmed before Comparacao adds the % signs; afterwards the blanks would sit inside the
    // pattern and have to match.
    const TComparacao c = Comparacao(operador, v.trimmed());
    if (valorLigado) *valorLigado = c.Valor;
    return QStringLiteral("WHERE ") + expressao + QLatin1Char(' ') + c.Texto;
}

// Replaces the condition instead of adding to it, so repeated searches do not pile up. The result
// has the WHERE marker directly followed by the new line.
QStringList TrocaCondicao(QStringList linhas, const QString& linhaWhere)
{
    int w = LinhaDoComentario(linhas, kMarcaWhere);
    const int o = LinhaDoComentario(linhas, kMarcaOrderBy);
    const int n = int(linhas.size());
    if (w < 0 || w >= n) {
        // a statement without its marker gets it before its order
        w = o < 0 || o >= n ? n : o;
        linhas.insert(w, kMarcaWhere);
    } else if (o > w && o <= n) {
        linhas.erase(linhas.begin() + w, linhas.begin() + o);
        linhas.insert(w, kMarcaWhere);
    } else {
        // With no order marker after it, everything below the WHERE marker counts as the old
        // condition.
        linhas.erase(linhas.begin() + w + 1, linhas.end());
    }
    linhas.insert(w + 1, linhaWhere);
    return linhas;
}

namespace {

constexpr int kLinhasAmostra = 40; // about one screen of rows
constexpr const char* kLarguras = "fvLargurasPesquisa";

} // namespace

// Needs an open dataset and does nothing on a closed one. Without a grid it still sets the fields'
// labels and formats.
void AjustaGrade(db::TDataSet& ds, vcl::TDBGrid* grid)
{
    if (!ds.Active()) return;
    // Tops the fetched rows up to the sample size. Formats and widths are judged on these rows
    // alone, so a fraction or a longer text further down does not affect them.
    if (ds.fetchedCount() < kLinhasAmostra) ds.fetchMore(kLinhasAmostra - ds.fetchedCount());
    if (auto* q = dynamic_cast<TQueryPesquisa*>(&ds)) {
        const QStringList& nomes = q->NomesDoServidor();
        for (int i = 0; i < nomes.size() && i < ds.FieldCount(); ++i)
            ds.Fields(i).SetDisplayLabel(nomes[i]);
    }
    const int linhas = std::min(ds.fetchedCount(), kLinhasAmostra);
    for (int i = 0; i < ds.FieldCount(); ++i) {
        db::TField& f = ds.Fields(i);
        const db::TFieldType t = f.DataType();
        if (t == db::ftFloat || t == db::ftInteger || t == db::ftCurrency) {
            // One fractional value in the sample gives the whole column two decimals: 10 and 12.5
            // show as 10.00 and 12.50, with the separators of the locale. A column of whole
            // numbers keeps the default format.
            bool fracao = false;
            for (int r = 0; r < linhas && !fracao; ++r) {
                const dbserver::Value v = ds.rowValue(r, i);
                if (v.isNumber()) {
                    const double d = v.toDouble();
                    fracao = d != std::floor(d);
                }
            }
            f.SetDisplayFormat(fracao ? QStringLiteral(",0.00") : QString());
        } else if (t == db::ftDateTime || t == db::ftDate) {
            // A date's number counts days, so a fractional part is a time of day. One such value
            // makes the whole column show hours and minutes; in these formats nn stands for
            // minutes, as mm is the month.
            bool hora = false;
            for (int r = 0; r < linhas && !hora; ++r) {
                const dbserver::Value v = ds.rowValue(r, i);
                if (v.isDate() || v.isNumber()) {
                    const double d = v.toDouble();
                    hora = d != std::floor(d);
                }
            }
            f.SetDisplayFormat(hora ? QStringLiteral("dd/mm/yyyy hh:nn") : QStringLiteral("dd/mm/yyyy"));
        }
    }
    if (!grid) return;
    // each column as wide as its bold title and the texts of the first screen of rows
    QFont negrito = grid->horizontalHeader()->font();
    negrito.setBold(true);
    const QFontMetrics titulo(negrito);
    const QFontMetrics texto(grid->font());
    // the widths the columns last had, by field, as the grid makes its columns anew at each open
    QVariantMap larguras = grid->property(kLarguras).toMap();
    for (int c = 0; c < grid->ColumnCount(); ++c) {
        vcl::TColumn& coluna = grid->Columns(c);
        db::TField* f = coluna.Field();
        auto* cx = dynamic_cast<vcl::TcxGridDBColumn*>(&coluna);
        // Skips columns without a field, columns bound to another dataset, and the tick column,
        // whose fixed width must stay.
        if (!f || f->DataSet() != &ds || (cx && cx->Properties == vcl::TcxProperties::CheckBox)) continue;
        int largura = titulo.horizontalAdvance(coluna.Caption.isEmpty() ? f->DisplayLabel() : coluna.Caption);
        for (int r = 0; r < linhas; ++r)
            largura =
                std::max(largura, texto.horizontalAdvance(f->displayTextOf(ds.rowValue(r, f->Index()))));
        // Adds 18 pixels of margin and keeps the result between 48 and 440: a text of 100 gives
        // 118, one of 10 gives 48 and one of 500 gives 440.
        const int medida = std::clamp(largura + 18, 48, 440);
        // an empty result measures only the titles: the columns keep the width their rows gave
        const QString chave = f->FieldName();
        // With rows the fresh measure is used, even if narrower than before. Without rows the
        // remembered width wins when it is larger, so a search that finds nothing does not shrink
        // the columns.
        coluna.Width = linhas == 0 ? std::max(medida, larguras.value(chave, 0).toInt()) : medida;
        larguras[chave] = coluna.Width;
    }
    grid->setProperty(kLarguras, larguras);
    grid->LayoutChanged();
}

// The toolbar's "&OK" and "&Cancela": flat, in navy bold.
vcl::TSpeedButton* BotaoBarra(vcl::TToolBar* barra, const QString& nome, const QString& caption)
{
    auto* b = new vcl::TSpeedButton(barra, nome, caption);
    EstiloBarra(*b);
    return b;
}

void EstiloBarra(vcl::TSpeedButton& b)
{
    b.SetFlat(true);
    b.SetFontColor(vcl::clNavy);
    b.SetFontBold(true);
    b.setMinimumWidth(78);
}

void GradeSomenteLeitura(vcl::TDBGrid& g)
{
    // SetOptions gets the whole set, and editing is not in it; a click selects the entire row.
    g.SetOptions(vcl::dgTitles | vcl::dgIndicator | vcl::dgColLines | vcl::dgRowLines | vcl::dgRowSelect |
                 vcl::dgAlwaysShowSelection);
    g.SetReadOnly(true);
    QFont f = g.horizontalHeader()->font();
    f.setBold(true);
    g.horizontalHeader()->setFont(f);
}

// Creates the query, its data source and the toolbar buttons that a search dialog starts from. The
// query and the source have the form as parent and are freed with it. The base layout comes before
// the buttons, which are placed on its ToolBar1.
TPartesPesquisa CriaPartesPesquisa(vcl::TForm* form)
{
    TPartesPesquisa p;
    p.Query = new TQueryPesquisa(form);
    p.Query->setObjectName(QStringLiteral("Query"));
    p.Query->DatabaseName = QStringLiteral("Data_Base");
    p.DataSource1 = new db::TDataSource(form);
    p.DataSource1->setObjectName(QStringLiteral("DataSource1"));
    p.DataSource1->SetDataSet(p.Query);
    p.Base = CriaLayoutBase(form, false);
    p.B_OK = BotaoBarra(p.Base.ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    p.B_Cancela = BotaoBarra(p.Base.ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    return p;
}

// Enter is in both menus: in PopupMenu1, which is set on the form, it confirms, and in PopupMenu2
// it searches. A dialog attaches PopupMenu2 to its search box, as TF_PesquisaGlobal5Report does,
// so that Enter there starts a search.
void CriaMenusPesquisa(vcl::TForm* form, TMenusPesquisa& m, vcl::TSpeedButton*& ok,
                       vcl::TSpeedButton*& cancela)
{
    using namespace vcl;
    using namespace Qt::StringLiterals;
    ui::Menu(m.PopupMenu1, form, u"PopupMenu1"_s,
             {
                 ui::MenuEntry(m.Pesquisar1, u"Pesquisar1"_s, u"&Pesquisar"_s, u"F3"_s),
                 ui::MenuEntry(m.N1, u"N1"_s, u"-"_s),
                 ui::MenuEntry(m.OK1, u"OK1"_s, u"OK"_s, u"Enter"_s).Clicks(ok),
                 ui::MenuEntry(m.Cancela1, u"Cancela1"_s, u"Cancela"_s, u"Esc"_s).Clicks(cancela),
             });
    ui::Menu(m.PopupMenu2, form, u"PopupMenu2"_s,
             {ui::MenuEntry(m.Localizar1, u"Localizar1"_s, u"&Localizar"_s, u"Enter"_s)});
    form->SetPopupMenu(m.PopupMenu1);
}

} // namespace pesquisa
