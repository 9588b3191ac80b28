#pragma once
// The selection criterion that a user types into the filter of the older browse lists, read over the
// list's columns and written again safely. It never reaches the server as it was typed: it is read
// into the list's columns, comparison operators (=, <>, !=, <, >, <=, >=, LIKE, IN, BETWEEN, IS [NOT]
// NULL), AND, OR, NOT, parentheses, arithmetic (+, -, *, /), the everyday functions UPPER, LOWER,
// TRIM, LTRIM, RTRIM, LENGTH, NVL, SUBSTR, TRUNC, ROUND and ABS, and values (texts in quotes,
// numbers, dates as 'dd/mm/aaaa' or TO_DATE), and written again with each value as a bound parameter
// of the kind of what it is compared with. Each comparison names a column. Anything else (another
// table, another function, a comment, a second statement) is refused with a message that names it.
// Over the data layer and Qt Core only, so that it is tested and fuzzed without the screens.

#include "platform/db/DataSet.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One parameter of the statement a filter builds: the list's own, then the filter's values.
struct TValorParametro
{
    dbserver::Value Value;
    QString Name;
    db::TFieldType DataType = db::ftUnknown;
};

// A column the criterion may name: its name as the query gives it and its kind.
struct TCampoFiltro
{
    QString Nome;
    db::TFieldType Tipo = db::ftUnknown;
};

// A criterion typed over a list's columns, read and written again: each column by its own name in
// double quotes, each value a parameter FILTRO_n (a name not among `nomesUsados`) bound with the
// column's kind. What is not understood is refused: `Mensagem` names it and `Condicao` is empty.
struct TCriterioFiltro
{
    QString Condicao;
    std::vector<TValorParametro> Valores;
    QString Mensagem;
};
TCriterioFiltro LeCriterioFiltro(const QString& criterio, const std::vector<TCampoFiltro>& campos,
                                 const QStringList& nomesUsados = {});

// What the filter dialog shares with the reader.

// The names of the filter's parameters start with it.
inline const QString PrefixoFiltro = QStringLiteral("FILTRO_");

// A criterion, or an order, that is refused; the text says what was not understood.
struct ErroCriterio
{
    QString mensagem;
};

bool EhNumero(db::TFieldType t);
bool EhData(db::TFieldType t);
// A text as an SQL literal in single quotes.
QString EntreAspasSimples(const QString& s);
// A number as a person types it here ("1.234,56", "1234,56") or as SQL writes it ("1234.56"), in
// SQL's writing; nothing when it is none.
std::optional<QString> LeNumero(const QString& valor);
// An order entry or a column as SQL names it: a plain upper-case name as it is, anything else in
// double quotes.
bool NomeSimples(const QString& nome);
// The column of that name: the exact name first, else in any letter case.
const TCampoFiltro* AchaCampo(const std::vector<TCampoFiltro>& campos, const QString& nome);
