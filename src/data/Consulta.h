#pragma once
// A query reopened with new parameters: closed, each parameter set by name as the type its value
// has, and opened again. Screens reopen their queries this way on every showing, key and choice.

#include "platform/db/DataSet.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <variant>

// One parameter by name: a double is set as a float, an integer as an integer, a text as a string, a
// date and a date-time as such, and a variant as it is (a field's value, null included).
struct ParametroConsulta
{
    ParametroConsulta(QString nome_, double valor_) : nome(std::move(nome_)), valor(valor_) {}
    ParametroConsulta(QString nome_, int valor_) : nome(std::move(nome_)), valor(qint64(valor_)) {}
    ParametroConsulta(QString nome_, qint64 valor_) : nome(std::move(nome_)), valor(valor_) {}
    ParametroConsulta(QString nome_, QString valor_) : nome(std::move(nome_)), valor(std::move(valor_)) {}
    ParametroConsulta(QString nome_, QDate valor_) : nome(std::move(nome_)), valor(valor_) {}
    ParametroConsulta(QString nome_, QDateTime valor_) : nome(std::move(nome_)), valor(std::move(valor_)) {}
    ParametroConsulta(QString nome_, QVariant valor_) : nome(std::move(nome_)), valor(std::move(valor_)) {}

    QString nome;
    std::variant<double, qint64, QString, QDate, QDateTime, QVariant> valor;
};

// Closes the query, sets the parameters in their order, and opens it. A name the statement does not
// have fails before the query is opened, and leaves it closed.
void ReabreConsulta(db::TQuery& consulta, std::initializer_list<ParametroConsulta> parametros);
