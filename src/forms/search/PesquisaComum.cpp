#include "src/forms/search/PesquisaComum.h"

#include "platform/db/Format.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/TableView.h"

#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>
#include <cmath>

namespace pesquisa {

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
    for (int i = 0; i < internos.size() && i < nomes_.size(); ++i)
        if (internos[i].compare(nomes_[i], Qt::CaseInsensitive) == 0) nomes_[i] = internos[i];
    return c;
}

QStringList NomesDaConsulta(const db::TQuery& q, const QString& sql)
{
    QStringList parametros;
    const QString texto = db::TQuery::serverText(sql, &parametros);
    dbserver::Binds b;
    for (const QString& n : parametros) {
        const db::TParam* p = q.Params.FindParam(n);
        b.set(n.toStdString(), p ? p->raw() : dbserver::Value());
    }
    const std::unique_ptr<dbserver::Cursor> c = db::serverCall(
        [&] { return db::TDatabase::byName(q.DatabaseName).session().query(texto.toStdString(), b); });
    QStringList nomes;
    for (int i = 0; i < c->columnCount(); ++i)
        nomes << QString::fromStdString(c->column(i).name);
    return nomes;
}

QStringList NomesDosCampos(const db::TDataSet& ds)
{
    if (auto* q = dynamic_cast<const TQueryPesquisa*>(&ds);
        q && q->NomesDoServidor().size() <= ds.FieldCount())
        return q->NomesDoServidor();
    QStringList l;
    for (int i = 0; i < ds.FieldCount(); ++i)
        l << ds.Fields(i).FieldName();
    return l;
}

QString NomeDaConsulta(const QStringList& campos, const QString& nome)
{
    for (const QString& c : campos)
        if (c.compare(nome, Qt::CaseInsensitive) == 0) return c;
    throw vcl::Exception(QStringLiteral("A coluna \"%1\" não pertence à pesquisa.").arg(nome));
}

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
    if (simbolos.contains(operador)) return {operador + QLatin1Char(' ') + p, valor};
    throw vcl::Exception(QStringLiteral("Operador de pesquisa desconhecido: %1").arg(operador));
}

QString LinhaCondicao(const QStringList& campos, const QString& coluna, TCaixa caixa, const QString& operador,
                      const QString& valor, QString* valorLigado)
{
    const QString nome = NomeEntreAspas(NomeDaConsulta(campos, coluna));
    QString expressao;
    QString v;
    switch (caixa) {
    case cxMaiusculas:
        expressao = QStringLiteral("Upper(") + nome + QLatin1Char(')');
        v = valor.toUpper();
        break;
    case cxMinusculas:
        expressao = QStringLiteral("Lower(") + nome + QLatin1Char(')');
        v = valor.toLower();
        break;
    case cxIdentico:
        expressao = nome;
        v = valor;
        break;
    }
    const TComparacao c = Comparacao(operador, v.trimmed());
    if (valorLigado) *valorLigado = c.Valor;
    return QStringLiteral("WHERE ") + expressao + QLatin1Char(' ') + c.Texto;
}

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
        linhas.erase(linhas.begin() + w + 1, linhas.end());
    }
    linhas.insert(w + 1, linhaWhere);
    return linhas;
}

namespace {

constexpr int kLinhasAmostra = 40; // about one screen of rows

} // namespace

void AjustaGrade(db::TDataSet& ds, vcl::TDBGrid* grid)
{
    if (!ds.Active()) return;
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
    for (int c = 0; c < grid->ColumnCount(); ++c) {
        vcl::TColumn& coluna = grid->Columns(c);
        db::TField* f = coluna.Field();
        auto* cx = dynamic_cast<vcl::TcxGridDBColumn*>(&coluna);
        if (!f || f->DataSet() != &ds || (cx && cx->Properties == vcl::TcxProperties::CheckBox)) continue;
        int largura = titulo.horizontalAdvance(coluna.Caption.isEmpty() ? f->DisplayLabel() : coluna.Caption);
        for (int r = 0; r < linhas; ++r)
            largura =
                std::max(largura, texto.horizontalAdvance(f->displayTextOf(ds.rowValue(r, f->Index()))));
        coluna.Width = std::clamp(largura + 18, 48, 440);
    }
    grid->LayoutChanged();
}

// The toolbar's "&OK" and "&Cancela": flat, in navy bold.
vcl::TSpeedButton* BotaoBarra(vcl::TToolBar* barra, const QString& nome, const QString& caption)
{
    auto* b = new vcl::TSpeedButton(barra, nome, caption);
    b->SetFlat(true);
    b->SetFontColor(vcl::clNavy);
    b->SetFontBold(true);
    b->setMinimumWidth(78);
    return b;
}

void GradeSomenteLeitura(vcl::TDBGrid* g)
{
    g->SetOptions(vcl::dgTitles | vcl::dgIndicator | vcl::dgColLines | vcl::dgRowLines | vcl::dgRowSelect |
                  vcl::dgAlwaysShowSelection);
    g->SetReadOnly(true);
    QFont f = g->horizontalHeader()->font();
    f.setBold(true);
    g->horizontalHeader()->setFont(f);
}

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

} // namespace pesquisa
