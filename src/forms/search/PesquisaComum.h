#pragma once
// What the search dialogs share: their style, the SQL text they edit (finding a statement's own
// ORDER BY, quoting a column as an identifier, the search condition with its bound value), and the
// display of the rows they list.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "src/data/TextoSQL.h"
#include "src/forms/base/C_Layout.h"

#include <QString>
#include <QStringList>

namespace vcl {
class TDBGrid;
class TMenuItem;
class TPopupMenu;
class TSpeedButton;
class TToolBar;
} // namespace vcl

// The dialogs' style: without (pgSingle) or with (pgWordSearch) the search panel.
enum pgStyle
{
    pgSingle = 0,
    pgWordSearch = 1
};

namespace pesquisa {

// A query that keeps the column names as the caller's statement spells them ("Razão Social"): the
// server reports those of "SELECT * FROM (...)" in capitals. The titles show them, and the
// statements the dialogs build name them so.
//
// One query serves every caller in turn, and a column name comes back from one caller to the next
// ("Código" a number for one, a text for another): its fields are typed anew at each opening, by
// what the statement gives, and keep nothing of the last statement's display.
class TQueryPesquisa : public db::TQuery
{
public:
    explicit TQueryPesquisa(QObject* parent);
    const QStringList& NomesDoServidor() const { return nomes_; }
    // The caller's statement that this one lists through "SELECT * FROM (...)": its columns are
    // these, and their names are read from it.
    void SetConsultaInterna(const QString& sql) { interna_ = sql; }

protected:
    std::unique_ptr<dbserver::Cursor> openCursor() override;

private:
    QStringList nomes_;
    QString interna_;
};

// The column names of a query's statement as the server spells them, read by preparing the
// statement with the query's parameters (no row is read).
QStringList NomesDaConsulta(const db::TQuery& q, const QString& sql);

// The parameter that carries the value typed in the search panel.
inline const QString kParametroValor = QStringLiteral("VALOR_PESQUISA");
inline const QString kMarcaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kMarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// The column names of an open dataset, in select order, as the server spells them when known.
QStringList NomesDosCampos(const db::TDataSet& ds);
// The name, as the statement spells it, among the statement's own columns (any letter case);
// refuses any other, so that only the statement's own columns reach its text.
QString NomeDaConsulta(const QStringList& campos, const QString& nome);

// The comparison for an operator word of the dialogs, against the bound value parameter, and the
// value to bind (v trimmed as the caller gives it): "Contendo" LIKE %v%, "Iniciado" LIKE v%,
// "Finalizado" LIKE %v, and the six comparison operators against v. Any other word is refused.
struct TComparacao
{
    QString Texto; // "LIKE :VALOR_PESQUISA"
    QString Valor;
};
TComparacao Comparacao(const QString& operador, const QString& valor);

enum TCaixa
{
    cxMaiusculas,
    cxMinusculas,
    cxIdentico
};
// What a column holds, for the comparison: a number or a date is compared as one whatever the letter
// case chosen, since upper-casing it would compare its text.
enum TTipoColuna
{
    tcTexto,
    tcNumero,
    tcData
};
TTipoColuna TipoDaColuna(db::TFieldType tipo);
// A number typed as the grids show it ("1.087,78", "375,07", "-5") or with a decimal point
// ("1087.78"); false when the text is not a number.
bool LeNumero(const QString& texto, double& valor);
// The accented letters a search does not tell from their plain ones ("oleo" finds "ÓLEO"), upper
// and lower case, each followed by its plain letter at the same place; the statement compares the
// column through TRANSLATE with these, and the value is folded the same way before it is bound.
inline const QString kAcentosMaiusculos = QStringLiteral("ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑÝ");
inline const QString kSemAcentoMaiusculos = QStringLiteral("AAAAAEEEEIIIIOOOOOUUUUCNY");
inline const QString kAcentosMinusculos = QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüçñý");
inline const QString kSemAcentoMinusculos = QStringLiteral("aaaaaeeeeiiiiooooouuuucny");
// The text with those letters made plain.
QString SemAcento(const QString& texto);

// The WHERE line of a search over one column of the statement (one of campos), comparing with the
// value parameter; the value to bind comes back in valorLigado. On a number or date column the
// comparison operators compare the column itself with the value read as a number or a date; a value
// that reads as neither is bound as typed, and the server refuses it as for "&Idêntico". Text in
// upper or lower case is compared without accents; "&Idêntico" compares it exactly as typed.
QString LinhaCondicao(const QStringList& campos, const QString& coluna, TCaixa caixa, const QString& operador,
                      const QString& valor, QVariant* valorLigado, TTipoColuna tipo = tcTexto);

// Replaces the condition of the last search, between the WHERE and the ORDER BY markers, by the
// marker and the line given; the ORDER BY marker and any order after it stay.
QStringList TrocaCondicao(QStringList linhas, const QString& linhaWhere);

// The numbers and dates of a freshly opened dataset as the ERP shows them, judged by the first
// screen of rows: amounts with thousands separators and two decimals when the column holds
// fractions, whole numbers (codes) as they are, days without a time of day as dd/mm/yyyy; and each
// column as wide as its title and those rows need, within limits. The grid is laid out anew.
void AjustaGrade(db::TDataSet& ds, vcl::TDBGrid* grid);

// A toolbar button of the dialogs ("&OK", "&Cancela", "&Localizar"): flat, in navy bold.
vcl::TSpeedButton* BotaoBarra(vcl::TToolBar* barra, const QString& nome, const QString& caption);
void EstiloBarra(vcl::TSpeedButton& b);

// A grid that lists rows to choose from: read-only, whole rows selected, titles in bold.
void GradeSomenteLeitura(vcl::TDBGrid& g);

// What every search dialog starts with: its query on "Data_Base" bound to DataSource1, the
// toolbar layout, and "&OK" and "&Cancela" on the toolbar.
struct TPartesPesquisa
{
    TQueryPesquisa* Query;
    db::TDataSource* DataSource1;
    TLayoutBase Base;
    vcl::TSpeedButton* B_OK;
    vcl::TSpeedButton* B_Cancela;
};
TPartesPesquisa CriaPartesPesquisa(vcl::TForm* form);

// The dialogs' context menus: PopupMenu1, the list's and the form's, searches ("&Pesquisar", F3),
// confirms ("OK", Enter) and cancels ("Cancela", Esc), its last two clicking the toolbar's "&OK"
// and "&Cancela"; PopupMenu2, the search panel's, finds ("&Localizar", Enter).
struct TMenusPesquisa
{
    vcl::TPopupMenu* PopupMenu1 = nullptr;
    vcl::TMenuItem* Pesquisar1 = nullptr;
    vcl::TMenuItem* N1 = nullptr;
    vcl::TMenuItem* OK1 = nullptr;
    vcl::TMenuItem* Cancela1 = nullptr;
    vcl::TPopupMenu* PopupMenu2 = nullptr;
    vcl::TMenuItem* Localizar1 = nullptr;
};
// Makes the menus on form, PopupMenu1 as the form's own; ok and cancela are the form's toolbar
// buttons, read when an item is clicked.
void CriaMenusPesquisa(vcl::TForm* form, TMenusPesquisa& menus, vcl::TSpeedButton*& ok,
                       vcl::TSpeedButton*& cancela);

} // namespace pesquisa
