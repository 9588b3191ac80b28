#pragma once
// Small helpers of the slip production's own statements: a query of the library's connection
// holding one statement, and parameters bound with their type.

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "src/data/FuncoesBanco.h"

#include <memory>

namespace boleto {

inline std::unique_ptr<db::TQuery> consulta(const QString& sql)
{
    auto q = NovaConsulta(QStringList{});
    q->SetSQLText(sql);
    return q;
}

inline void numero(db::TQuery& q, const QString& nome, const QVariant& valor)
{
    q.ParamByName(nome).SetDataType(db::ftFloat);
    q.ParamByName(nome).SetValue(valor);
}

inline void texto(db::TQuery& q, const QString& nome, const QString& valor)
{
    q.ParamByName(nome).SetDataType(db::ftString);
    q.ParamByName(nome).SetAsString(valor);
}

} // namespace boleto
