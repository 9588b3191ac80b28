#include "platform/db/Fields.h"

#include "platform/db/DataSet.h"
#include "platform/db/Format.h"

#include <QFile>
#include <QIODevice>

#include <cmath>

namespace db {

QVariant toVariant(const Value& v)
{
    switch (v.type()) {
    case dbserver::ValueType::Null:
        return {};
    case dbserver::ValueType::Integer:
        return QVariant(qlonglong(v.integer()));
    case dbserver::ValueType::Real:
        return QVariant(v.real());
    case dbserver::ValueType::Text:
        return QVariant(QString::fromStdString(v.text()));
    case dbserver::ValueType::Blob:
        return QVariant(QByteArray(reinterpret_cast<const char*>(v.blob().bytes.data()),
                                   qsizetype(v.blob().bytes.size())));
    case dbserver::ValueType::Date:
        return QVariant(dateTimeFromDays(v.days()));
    }
    return {};
}

Value fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Value(std::int64_t(v.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Value(std::int64_t(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(v.toDouble());
    case QMetaType::QDateTime:
        return Value::date(daysFromDateTime(v.toDateTime()));
    case QMetaType::QDate:
        return Value::date(daysFromDateTime(QDateTime(v.toDate(), QTime(0, 0))));
    case QMetaType::QByteArray: {
        QByteArray b = v.toByteArray();
        dbserver::Blob blob;
        blob.bytes.assign(b.begin(), b.end());
        return Value(std::move(blob));
    }
    default:
        return Value(v.toString().toStdString());
    }
}

QString valueToString(const Value& v)
{
    switch (v.type()) {
    case dbserver::ValueType::Null:
        return {};
    case dbserver::ValueType::Integer:
        return QString::number(v.integer());
    case dbserver::ValueType::Real:
        return FloatToStr(v.real());
    case dbserver::ValueType::Text:
        return QString::fromStdString(v.text());
    case dbserver::ValueType::Blob:
        return QString::fromUtf8(reinterpret_cast<const char*>(v.blob().bytes.data()),
                                 qsizetype(v.blob().bytes.size()));
    case dbserver::ValueType::Date: {
        QDateTime dt = dateTimeFromDays(v.days());
        QString s = FormatDateTime(formatSettings().shortDateFormat, dt);
        if (dt.time() != QTime(0, 0))
            s += QLatin1Char(' ') + FormatDateTime(formatSettings().longTimeFormat, dt);
        return s;
    }
    }
    return {};
}

QString InvalidNumberText(const QString& text, const QString& name, bool whole)
{
    return (whole
                ? QStringLiteral("Valor inválido para o campo \"%1\": \"%2\". Informe um número inteiro, sem "
                                 "casas decimais.")
                : QStringLiteral(
                      "Valor inválido para o campo \"%1\": \"%2\". Informe um número como 1.234,56."))
        .arg(name, text.trimmed());
}

namespace {

// Text set by code (a value copied from another field, a number written out), read as a number
// with either decimal separator.
double parseNumber(const QString& text, const QString& name)
{
    QString t = text.trimmed();
    if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.'))) t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double d = t.toDouble(&ok);
    if (!ok) throw EDatabaseError(InvalidNumberText(text, name));
    return d;
}

} // namespace

std::optional<double> readTypedNumber(const QString& text)
{
    const FormatSettings& fs = formatSettings();
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    // the whole part: digits, grouped by thousands when the separator is typed at all
    QString whole;
    int group = 0;
    bool grouped = false;
    for (; i < t.size() && t[i] != fs.decimalSeparator; ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            whole += c;
            ++group;
        } else if (c == fs.thousandSeparator) {
            // a group before the separator of one to three digits, then groups of exactly three
            if (group == 0 || group > 3 || (grouped && group != 3)) return std::nullopt;
            grouped = true;
            group = 0;
        } else {
            return std::nullopt;
        }
    }
    if (grouped && group != 3) return std::nullopt;
    if (!grouped && group == 0 && (i >= t.size() || i + 1 >= t.size())) return std::nullopt;
    QString fraction;
    if (i < t.size()) {
        for (++i; i < t.size(); ++i) {
            const QChar c = t[i];
            if (!c.isDigit() || c.unicode() >= 128) return std::nullopt;
            fraction += c;
        }
    }
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = (QString(whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.') +
                      (fraction.isEmpty() ? QStringLiteral("0") : fraction))
                         .toDouble(&ok);
    if (!ok) return std::nullopt;
    return negative ? -v : v;
}

namespace {

QDateTime parseDateTime(const QString& text, const QString& fieldName)
{
    QString t = text.trimmed();
    for (const char* f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "dd/MM/yy",
                          "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) {
            if (QString::fromLatin1(f) == QLatin1String("dd/MM/yy") && dt.date().year() < 1950)
                dt = dt.addYears(100);
            return dt;
        }
    }
    throw EDatabaseError(QStringLiteral("Data inválida para o campo \"%1\": \"%2\". Informe a data como "
                                        "dd/mm/aaaa.")
                             .arg(fieldName, text.trimmed()));
}

} // namespace

void TField::SetDisplayFormat(const QString& f)
{
    if (f == displayFormat_) return;
    displayFormat_ = f;
    if (owner_) owner_->fieldDisplayChanged(*this);
}

TField::TField(TDataSet* owner, const QString& name, TFieldType type, bool calculated)
    : owner_(owner), name_(name), type_(type), calculated_(calculated)
{
}

dbserver::Value TField::raw() const
{
    if (!owner_ || index_ < 0) return {};
    return owner_->currentValue(index_);
}

bool TField::IsNull() const
{
    return raw().isNull();
}

QString TField::AsString() const
{
    dbserver::Value v = raw();
    if (v.isNull()) return {};
    if (type_ == ftBoolean) return v.toDouble() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    return valueToString(v);
}

double TField::AsFloat() const
{
    dbserver::Value v = raw();
    if (v.isNull()) return 0.0;
    if (v.isText()) return parseNumber(QString::fromStdString(v.text()), DisplayLabel());
    return v.toDouble();
}

qint64 TField::AsInteger() const
{
    dbserver::Value v = raw();
    if (v.isNull()) return 0;
    if (v.type() == dbserver::ValueType::Integer) return v.integer();
    return qint64(std::llround(AsFloat()));
}

QDateTime TField::AsDateTime() const
{
    dbserver::Value v = raw();
    if (v.isNull()) return {};
    if (v.isText()) return parseDateTime(QString::fromStdString(v.text()), DisplayLabel());
    return dateTimeFromDays(v.toDouble());
}

bool TField::AsBoolean() const
{
    dbserver::Value v = raw();
    if (v.isNull()) return false;
    if (v.isText()) {
        QString t = QString::fromStdString(v.text()).toUpper();
        return t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("1") ||
               t == QLatin1String("S");
    }
    return v.toDouble() != 0;
}

QVariant TField::Value() const
{
    dbserver::Value v = raw();
    if (type_ == ftDateTime || type_ == ftDate) {
        if (v.isNull()) return {};
        return QVariant(AsDateTime());
    }
    return toVariant(v);
}

QVariant TField::OldValue() const
{
    if (!owner_ || index_ < 0) return {};
    return toVariant(owner_->oldValue(index_));
}

QByteArray TField::AsBytes() const
{
    dbserver::Value v = raw();
    if (v.type() == dbserver::ValueType::Blob)
        return QByteArray(reinterpret_cast<const char*>(v.blob().bytes.data()),
                          qsizetype(v.blob().bytes.size()));
    if (v.isText()) return QByteArray::fromStdString(v.text());
    return {};
}

void TField::store(dbserver::Value v)
{
    if (!owner_) throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(name_));
    if (readOnly_ && !owner_->settingCalcFields())
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(name_));
    owner_->setCurrentValue(*this, std::move(v));
}

void TField::setRaw(dbserver::Value v)
{
    store(std::move(v));
}

void TField::SetAsString(const QString& v)
{
    if (v.isEmpty()) {
        store({});
        return;
    }
    switch (type_) {
    case ftInteger:
    case ftFloat:
    case ftCurrency:
        store(dbserver::Value(parseNumber(v, DisplayLabel())));
        break;
    case ftDateTime:
    case ftDate:
        store(dbserver::Value::date(daysFromDateTime(parseDateTime(v, DisplayLabel()))));
        break;
    case ftBoolean: {
        QString u = v.toUpper();
        store(dbserver::Value(std::int64_t(
            u == QLatin1String("TRUE") || u == QLatin1String("T") || u == QLatin1String("1") ? 1 : 0)));
        break;
    }
    case ftBlob: {
        QByteArray b = v.toUtf8();
        dbserver::Blob blob;
        blob.bytes.assign(b.begin(), b.end());
        store(dbserver::Value(std::move(blob)));
        break;
    }
    default:
        store(dbserver::Value(v.toStdString()));
    }
}

void TField::SetText(const QString& text, const QString& caption)
{
    const QString name = caption.isEmpty() ? DisplayLabel() : caption;
    switch (type_) {
    case ftInteger:
    case ftFloat:
    case ftCurrency: {
        if (text.trimmed().isEmpty()) {
            store({});
            return;
        }
        const std::optional<double> v = readTypedNumber(text);
        if (!v) throw EDatabaseError(InvalidNumberText(text, name));
        const bool whole = type_ == ftInteger || (owner_ && owner_->WholeNumberField(*this));
        if (!whole) {
            store(dbserver::Value(*v));
            return;
        }
        if (*v != std::trunc(*v) || std::fabs(*v) > 9.0e15)
            throw EDatabaseError(InvalidNumberText(text, name, true));
        store(dbserver::Value(std::int64_t(*v)));
        return;
    }
    case ftDateTime:
    case ftDate:
        if (text.trimmed().isEmpty())
            store({});
        else
            store(dbserver::Value::date(daysFromDateTime(parseDateTime(text, name))));
        return;
    default:
        SetAsString(text);
    }
}

void TField::SetAsFloat(double v)
{
    if (type_ == ftString || type_ == ftMemo)
        store(dbserver::Value(FloatToStr(v).toStdString()));
    else
        store(dbserver::Value(v));
}

void TField::SetAsInteger(qint64 v)
{
    if (type_ == ftString || type_ == ftMemo)
        store(dbserver::Value(std::to_string(v)));
    else
        store(dbserver::Value(std::int64_t(v)));
}

void TField::SetAsDateTime(const QDateTime& v)
{
    if (!v.isValid()) {
        store({});
        return;
    }
    if (type_ == ftString)
        store(dbserver::Value(valueToString(dbserver::Value::date(daysFromDateTime(v))).toStdString()));
    else
        store(dbserver::Value::date(daysFromDateTime(v)));
}

void TField::SetAsBoolean(bool v)
{
    store(dbserver::Value(std::int64_t(v ? 1 : 0)));
}

void TField::SetValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        store({});
        return;
    }
    if (v.typeId() == QMetaType::QString) {
        SetAsString(v.toString());
        return;
    }
    store(fromVariant(v));
}

void TField::SetAsBytes(const QByteArray& v)
{
    dbserver::Blob blob;
    blob.bytes.assign(v.begin(), v.end());
    store(v.isEmpty() ? dbserver::Value() : dbserver::Value(std::move(blob)));
}

void TField::Clear()
{
    store({});
}

Qt::Alignment TField::Alignment() const
{
    switch (type_) {
    case ftInteger:
    case ftFloat:
    case ftCurrency:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QString TField::displayTextOf(const dbserver::Value& v) const
{
    if (v.isNull()) return {};
    switch (type_) {
    case ftInteger:
    case ftFloat:
    case ftCurrency: {
        double d = v.isText() ? parseNumber(QString::fromStdString(v.text()), DisplayLabel()) : v.toDouble();
        if (!displayFormat_.isEmpty()) return FormatFloat(displayFormat_, d);
        if (type_ == ftCurrency) return FormatFloat(QStringLiteral(",0.00"), d);
        return v.type() == dbserver::ValueType::Integer ? QString::number(v.integer()) : FloatToStr(d);
    }
    case ftDateTime:
    case ftDate: {
        if (v.isText()) return QString::fromStdString(v.text());
        QDateTime dt = dateTimeFromDays(v.toDouble());
        if (!displayFormat_.isEmpty()) return FormatDateTime(displayFormat_, dt);
        if (type_ == ftDate) return FormatDateTime(formatSettings().shortDateFormat, dt);
        return valueToString(dbserver::Value::date(v.toDouble()));
    }
    case ftBoolean:
        return v.toDouble() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case ftBlob:
        return QStringLiteral("(BLOB)");
    case ftMemo:
        return QStringLiteral("(MEMO)");
    default: {
        QString s = valueToString(v);
        return editMask_.isEmpty() ? s : FormatMaskText(editMask_, s);
    }
    }
}

QString TField::DisplayText() const
{
    return displayTextOf(raw());
}

void TField::LoadFromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, f.errorString()));
    LoadFromStream(f);
}

void TField::SaveToFile(const QString& path) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EDatabaseError(QStringLiteral("Cannot create file \"%1\": %2").arg(path, f.errorString()));
    SaveToStream(f);
}

void TField::LoadFromStream(QIODevice& in)
{
    SetAsBytes(in.readAll());
    modified_ = true;
}

void TField::SaveToStream(QIODevice& out) const
{
    // A blob is written from where the record holds it: a large file is never copied to be saved.
    const dbserver::Value* v = owner_ && index_ >= 0 ? owner_->currentValueRef(index_) : nullptr;
    if (v && v->type() == dbserver::ValueType::Blob) {
        const auto& bytes = v->blob().bytes;
        const char* p = reinterpret_cast<const char*>(bytes.data());
        const qint64 n = qint64(bytes.size());
        if (out.write(p, n) != n)
            throw EDatabaseError(QStringLiteral("Error writing the contents of field '%1'").arg(name_));
        return;
    }
    QByteArray b = AsBytes();
    if (out.write(b) != b.size())
        throw EDatabaseError(QStringLiteral("Error writing the contents of field '%1'").arg(name_));
}

// ---- parameters ------------------------------------------------------------------------------

double TParam::AsFloat() const
{
    return value_.isNull() ? 0.0 : value_.isText() ? parseNumber(AsString(), name_) : value_.toDouble();
}
qint64 TParam::AsInteger() const
{
    if (value_.type() == dbserver::ValueType::Integer) return value_.integer();
    return qint64(std::llround(AsFloat()));
}
QDateTime TParam::AsDateTime() const
{
    if (value_.isNull()) return {};
    if (value_.isText()) return parseDateTime(AsString(), name_);
    return dateTimeFromDays(value_.toDouble());
}

void TParam::setRaw(dbserver::Value v, TFieldType t)
{
    value_ = std::move(v);
    type_ = t;
    bound_ = true;
}

void TParam::SetAsString(const QString& v)
{
    setRaw(dbserver::Value(v.toStdString()), ftString);
}
void TParam::SetAsFloat(double v)
{
    setRaw(dbserver::Value(v), ftFloat);
}
void TParam::SetAsCurrency(double v)
{
    setRaw(dbserver::Value(v), ftCurrency);
}
void TParam::SetAsInteger(qint64 v)
{
    setRaw(dbserver::Value(std::int64_t(v)), ftInteger);
}
void TParam::SetAsDateTime(const QDateTime& v)
{
    setRaw(v.isValid() ? dbserver::Value::date(daysFromDateTime(v)) : dbserver::Value(), ftDateTime);
}
void TParam::SetAsDate(const QDate& v)
{
    setRaw(v.isValid() ? dbserver::Value::date(daysFromDateTime(QDateTime(v, QTime(0, 0))))
                       : dbserver::Value(),
           ftDate);
}
void TParam::SetAsBoolean(bool v)
{
    setRaw(dbserver::Value(std::int64_t(v ? 1 : 0)), ftBoolean);
}
void TParam::SetAsBlob(const QByteArray& v)
{
    dbserver::Blob blob;
    blob.bytes.assign(v.begin(), v.end());
    setRaw(v.isEmpty() ? dbserver::Value() : dbserver::Value(std::move(blob)), ftBlob);
}
void TParam::LoadFromFile(const QString& path, TFieldType type)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, f.errorString()));
    // read straight into the value that is bound: one copy of the file in memory
    dbserver::Blob blob;
    blob.bytes.resize(std::size_t(f.size()));
    qint64 lido = 0;
    while (lido < qint64(blob.bytes.size())) {
        const qint64 n =
            f.read(reinterpret_cast<char*>(blob.bytes.data()) + lido, qint64(blob.bytes.size()) - lido);
        if (n <= 0)
            throw EDatabaseError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, f.errorString()));
        lido += n;
    }
    setRaw(blob.bytes.empty() ? dbserver::Value() : dbserver::Value(std::move(blob)), type);
}
void TParam::SetValue(const QVariant& v)
{
    TFieldType t = ftUnknown;
    switch (v.typeId()) {
    case QMetaType::QString:
        t = ftString;
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        t = ftInteger;
        break;
    case QMetaType::Double:
        t = ftFloat;
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        t = ftDateTime;
        break;
    case QMetaType::Bool:
        t = ftBoolean;
        break;
    case QMetaType::QByteArray:
        t = ftBlob;
        break;
    default:
        t = type_;
    }
    setRaw(fromVariant(v), t);
}
void TParam::Clear()
{
    value_ = {};
    bound_ = true;
}

TParam* TParams::FindParam(const QString& name)
{
    for (auto& p : items_)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

const TParam* TParams::FindParam(const QString& name) const
{
    return const_cast<TParams*>(this)->FindParam(name);
}

TParam& TParams::ParamByName(const QString& name)
{
    if (TParam* p = FindParam(name)) return *p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

const TParam& TParams::ParamByName(const QString& name) const
{
    return const_cast<TParams*>(this)->ParamByName(name);
}

TParam& TParams::CreateParam(TFieldType type, const QString& name, TParamType kind)
{
    TParam p(name, kind);
    p.SetDataType(type);
    items_.push_back(p);
    return items_.back();
}

void TParams::AssignValues(const TParams& old)
{
    for (auto& p : items_)
        if (const TParam* o = old.FindParam(p.Name())) p = TParam(*o), p.SetName(p.Name());
}

} // namespace db
