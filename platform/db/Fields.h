#pragma once
// Fields of a dataset and parameters of a statement, with the typed accessors screens use.

#include "platform/db/EDatabaseError.h"
#include "platform/dbserver/Value.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class QIODevice;

namespace db {

class TDataSet;

enum TFieldType
{
    ftUnknown,
    ftString,
    ftInteger,
    ftFloat,
    ftCurrency,
    ftDateTime,
    ftDate,
    ftBoolean,
    ftBlob,
    ftMemo
};

enum TProviderFlag
{
    pfInUpdate = 1,
    pfInWhere = 2,
    pfInKey = 4,
    pfHidden = 8
};

using dbserver::Value;

// A number as a user types it with the workstation's separators (Format.h): an optional sign, the
// whole part with its thousands grouped by the thousands character or not at all, then the decimal
// character and the decimals. Nothing for any other text ("1.2.3", "1234.56", "abc").
std::optional<double> readTypedNumber(const QString& text);
// The refusal of a text that is no such number (or, `whole`, no whole number), naming the field
// or the caption of the box it was typed into.
QString InvalidNumberText(const QString& text, const QString& name, bool whole = false);

// Conversions between the server's values and Qt's.
QVariant toVariant(const Value& v);
Value fromVariant(const QVariant& v);
QString valueToString(const Value& v);

class TField
{
public:
    TField(TDataSet* owner, const QString& name, TFieldType type, bool calculated = false);

    QString FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    int Index() const { return index_; }
    bool Calculated() const { return calculated_; }
    TDataSet* DataSet() const { return owner_; }

    bool IsNull() const;
    QString AsString() const;
    double AsFloat() const;
    qint64 AsInteger() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;
    QVariant Value() const;
    QVariant OldValue() const;
    QByteArray AsBytes() const;
    dbserver::Value raw() const;

    void SetAsString(const QString& v);
    // What a user typed into a box bound to the field, read as the workstation reads it: numbers
    // with its decimal and thousands characters ("1.234,56", "120.500"), whole numbers only where
    // the column holds them, dates as dd/mm/yyyy. A refusal names caption (the box's label), or the
    // field's DisplayLabel.
    void SetText(const QString& text, const QString& caption = {});
    void SetAsFloat(double v);
    void SetAsInteger(qint64 v);
    void SetAsDateTime(const QDateTime& v);
    void SetAsBoolean(bool v);
    void SetValue(const QVariant& v);
    void SetAsBytes(const QByteArray& v);
    void Clear();
    void setRaw(dbserver::Value v);

    // Display: the formatted text a grid or label shows.
    QString DisplayText() const;
    QString DisplayLabel() const { return label_.isEmpty() ? name_ : label_; }
    void SetDisplayLabel(const QString& l) { label_ = l; }
    QString DisplayFormat() const { return displayFormat_; }
    // A new format shows at once in the controls that show the field.
    void SetDisplayFormat(const QString& f);
    QString EditMask() const { return editMask_; }
    void SetEditMask(const QString& m) { editMask_ = m; }
    int Size() const { return size_; }
    void SetSize(int s) { size_ = s; }
    int DisplayWidth() const { return displayWidth_; }
    void SetDisplayWidth(int w) { displayWidth_ = w; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r) { readOnly_ = r; }
    bool Required() const { return required_; }
    void SetRequired(bool r) { required_ = r; }
    int ProviderFlags() const { return providerFlags_; }
    void SetProviderFlags(int f) { providerFlags_ = f; }
    Qt::Alignment Alignment() const;

    // Blobs.
    void LoadFromFile(const QString& path);
    void SaveToFile(const QString& path) const;
    void LoadFromStream(QIODevice& in);
    void SaveToStream(QIODevice& out) const;
    // A blob written since the record was read or posted.
    bool Modified() const { return modified_; }

    // Called before a new value is stored (may throw to refuse it) and after.
    std::function<void(TField&)> OnValidate;
    std::function<void(TField&)> OnChange;

    // Internal
    void bind(int index) { index_ = index; }
    void setType(TFieldType t)
    {
        type_ = t;
        provisional_ = false;
    }
    // A type taken for want of knowing better (a computed column that no row has given a value
    // yet); the first value read, in this opening or a later one, types the field for good.
    void setProvisionalType(TFieldType t)
    {
        type_ = t;
        provisional_ = true;
    }
    bool ProvisionalType() const { return provisional_; }
    void setModified(bool m) { modified_ = m; }
    // The text of a value of this field, as DisplayText shows it.
    QString displayTextOf(const dbserver::Value& v) const;

private:
    void store(dbserver::Value v);

    TDataSet* owner_;
    QString name_;
    TFieldType type_;
    int index_ = -1;
    bool calculated_;
    bool provisional_ = false;
    QString label_, displayFormat_, editMask_;
    int size_ = 0, displayWidth_ = 0;
    bool visible_ = true, readOnly_ = false, required_ = false, modified_ = false;
    int providerFlags_ = pfInUpdate | pfInWhere;
};

enum TParamType
{
    ptUnknown,
    ptInput,
    ptOutput,
    ptInputOutput,
    ptResult
};

class TParam
{
public:
    explicit TParam(const QString& name = {}, TParamType kind = ptInput) : name_(name), kind_(kind) {}

    QString Name() const { return name_; }
    void SetName(const QString& n) { name_ = n; }
    TFieldType DataType() const { return type_; }
    void SetDataType(TFieldType t) { type_ = t; }
    TParamType ParamType() const { return kind_; }
    void SetParamType(TParamType k) { kind_ = k; }
    bool IsNull() const { return value_.isNull(); }
    bool Bound() const { return bound_; }

    QString AsString() const { return valueToString(value_); }
    double AsFloat() const;
    qint64 AsInteger() const;
    QDateTime AsDateTime() const;
    QVariant Value() const { return toVariant(value_); }
    const dbserver::Value& raw() const { return value_; }

    void SetAsString(const QString& v);
    void SetAsFloat(double v);
    void SetAsCurrency(double v);
    void SetAsInteger(qint64 v);
    void SetAsDateTime(const QDateTime& v);
    void SetAsDate(const QDate& v);
    void SetAsBoolean(bool v);
    void SetAsBlob(const QByteArray& v);
    // The file's contents as a blob (or memo), read once into the value that is bound.
    void LoadFromFile(const QString& path, TFieldType type = ftBlob);
    void SetValue(const QVariant& v);
    void setRaw(dbserver::Value v, TFieldType t);
    // A typed NULL: the type is kept.
    void Clear();

private:
    friend class TQuery; // lends a large value to the statement it runs
    QString name_;
    TParamType kind_;
    TFieldType type_ = ftUnknown;
    dbserver::Value value_;
    bool bound_ = false;
};

class TParams
{
public:
    int Count() const { return int(items_.size()); }
    TParam& operator[](int i) { return items_.at(std::size_t(i)); }
    const TParam& operator[](int i) const { return items_.at(std::size_t(i)); }
    TParam& Items(int i) { return items_.at(std::size_t(i)); }
    // Any letter case; raises "Parameter 'X' not found" for a name the statement does not have.
    TParam& ParamByName(const QString& name);
    const TParam& ParamByName(const QString& name) const;
    TParam* FindParam(const QString& name);
    const TParam* FindParam(const QString& name) const;
    TParam& CreateParam(TFieldType type, const QString& name, TParamType kind);
    void Clear() { items_.clear(); }
    // Keeps the values of the parameters whose names come back.
    void AssignValues(const TParams& old);
    std::vector<TParam>& items() { return items_; }
    const std::vector<TParam>& items() const { return items_; }

private:
    std::vector<TParam> items_;
};

} // namespace db
