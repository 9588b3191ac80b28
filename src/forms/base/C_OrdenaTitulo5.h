#pragma once
// Sorting a newer-family screen's query by a click on a grid title: the statement keeps its lines
// up to its order marker, gains the WHERE marker where the screen wants it, and ends with the order
// marker and the new ORDER BY. The markers and the statement's own ORDER BY are found in its
// structure, never inside a literal or a sub-select; a statement that orders itself without a
// marker has that ORDER BY replaced, not doubled.

#include "platform/db/DataSet.h"

namespace vcl {
class TColumn;
}

// When "/* Clausula WHERE */" is added before the order: when the statement holds no such marker
// anywhere (browse lists), or when it held no order marker (query screens and record dialogs).
enum class TMarcadorWhere
{
    QuandoNaoHaNenhum,
    QuandoNaoHaOrderBy,
};

// The query behind a grid's column, or null when the grid shows no query.
db::TQuery* ConsultaDaColuna(const vcl::TColumn& Column);
// The field a column shows, by name.
QString CampoDaColuna(const vcl::TColumn& Column);

// Rewrites and reopens `consulta` ordered by `campo` (a field name, quoted here); `direcao` ("ASC",
// "DESC") follows the field when given. The hourglass shows meanwhile.
void OrdenaConsulta5(db::TQuery& consulta, const QString& campo, TMarcadorWhere marcadorWhere,
                     const QString& direcao = QString());
