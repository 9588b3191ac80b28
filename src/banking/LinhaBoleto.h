#pragma once
// One row of a slip's queries, by column name in any letter case, copied out of the query so that a
// title's filling never reads another title's row. A column the row lacks reads as Null.

#include <QHash>
#include <QString>
#include <QVariant>

namespace db {
class TDataSet;
}

class TLinhaBoleto
{
public:
    TLinhaBoleto() = default;
    // The current row of an open dataset; an empty dataset gives an empty row (existe() false).
    static TLinhaBoleto DaConsulta(const db::TDataSet& consulta);

    bool existe() const { return existe_; }
    void define(const QString& coluna, const QVariant& valor);
    QVariant valor(const QString& coluna) const;
    bool nulo(const QString& coluna) const;
    // The value as text, empty when Null.
    QString texto(const QString& coluna) const;
    // The value as a number, 0 when Null; a text that is no number raises vcl::EConvertError.
    double numero(const QString& coluna) const;
    // A date-time as a day number (day 0 is 30/12/1899), 0 when Null; a value that is no date
    // raises vcl::EConvertError.
    double data(const QString& coluna) const;

private:
    QHash<QString, QVariant> valores_;
    bool existe_ = false;
};
