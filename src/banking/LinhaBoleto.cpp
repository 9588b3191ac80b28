#include "src/banking/LinhaBoleto.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/Format.h"
#include "platform/vcl/Component.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

TLinhaBoleto TLinhaBoleto::DaConsulta(const db::TDataSet& consulta)
{
    TLinhaBoleto linha;
    if (!consulta.Active() || consulta.IsEmpty()) return linha;
    for (int i = 0; i < consulta.FieldCount(); ++i) {
        const db::TField& f = consulta.Fields(i);
        linha.define(f.FieldName(), f.IsNull() ? QVariant() : f.Value());
    }
    linha.existe_ = true;
    return linha;
}

void TLinhaBoleto::define(const QString& coluna, const QVariant& valor)
{
    valores_.insert(coluna.toUpper(), valor);
    existe_ = true;
}

QVariant TLinhaBoleto::valor(const QString& coluna) const
{
    return valores_.value(coluna.toUpper());
}

bool TLinhaBoleto::nulo(const QString& coluna) const
{
    const QVariant v = valor(coluna);
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QString TLinhaBoleto::texto(const QString& coluna) const
{
    const QVariant v = valor(coluna);
    if (nulo(coluna)) return {};
    if (v.typeId() == QMetaType::Double) return db::FloatToStr(v.toDouble());
    return v.toString();
}

double TLinhaBoleto::numero(const QString& coluna) const
{
    if (nulo(coluna)) return 0;
    const QVariant v = valor(coluna);
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        s.replace(u'.', QString()).replace(u',', u'.');
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok) throw vcl::EConvertError(u"'"_s + v.toString() + u"' is not a valid floating point value"_s);
        return d;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) throw vcl::EConvertError(u"'"_s + v.toString() + u"' is not a valid floating point value"_s);
    return d;
}

double TLinhaBoleto::data(const QString& coluna) const
{
    if (nulo(coluna)) return 0;
    const QVariant v = valor(coluna);
    if (v.typeId() == QMetaType::QDateTime) return db::daysFromDateTime(v.toDateTime());
    if (v.typeId() == QMetaType::QDate) return db::daysFromDateTime(v.toDate().startOfDay());
    if (v.typeId() == QMetaType::QString) {
        const QDate d = QDate::fromString(v.toString().trimmed(), u"dd/MM/yyyy"_s);
        if (!d.isValid()) throw vcl::EConvertError(u"'"_s + v.toString() + u"' is not a valid date"_s);
        return db::daysFromDateTime(d.startOfDay());
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) throw vcl::EConvertError(u"'"_s + v.toString() + u"' is not a valid date"_s);
    return d;
}
