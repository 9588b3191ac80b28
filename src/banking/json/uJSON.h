#pragma once
// The system's own JSON: a small model of values, a lenient reader and a writer of one fixed text
// form. The slip-registration service and its peers rely on exactly these readings and texts (an
// unquoted word is a string, "0x1F" is 31, a decimal number is written as a quoted two-decimal
// string, everything but letters, digits and a few marks goes out as \u escapes), so it is not built
// over a general JSON library.
//
// Ownership is the classic one: a container owns the values it holds and releases them with itself,
// except the three shared values (false, true, null), which nobody releases. Storing a value hands it
// over; put over an existing key releases the old value; remove hands the value back to the caller,
// who releases it with release(). Values returned by get and opt stay the container's.

#include "platform/vcl/Component.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>

class TJSONObject;
class TJSONArray;

// ---- exceptions ----

class ParseException : public vcl::Exception
{
public:
    ParseException(const QString& message, int position) : vcl::Exception(message), position_(position) {}
    int position() const { return position_; }

private:
    int position_;
};

class NoSuchElementException : public vcl::Exception
{
public:
    using vcl::Exception::Exception;
};

class ClassCastException : public vcl::Exception
{
public:
    using vcl::Exception::Exception;
};

class NumberFormatException : public vcl::Exception
{
public:
    using vcl::Exception::Exception;
};

class NullPointerException : public vcl::Exception
{
public:
    using vcl::Exception::Exception;
};

class NotImplmentedFeature : public vcl::Exception
{
public:
    using vcl::Exception::Exception;
};

// ---- values ----

class TZAbstractObject
{
public:
    virtual ~TZAbstractObject() = default;
    TZAbstractObject(const TZAbstractObject&) = delete;
    TZAbstractObject& operator=(const TZAbstractObject&) = delete;

    // The same object.
    virtual bool equals(const TZAbstractObject* value) const { return value == this; }
    // Raises NotImplmentedFeature; the scalar values and objects give a copy of their own.
    virtual TZAbstractObject* Clone() const;
    // The class name and the object's address.
    virtual QString toString() const;
    virtual QString ClassName() const { return QStringLiteral("TZAbstractObject"); }

    // One of the three values every container shares and none releases.
    bool isShared() const { return shared_; }

protected:
    TZAbstractObject() = default;

private:
    friend struct ValoresCompartilhados;
    bool shared_ = false;
};

// Releases a value unless it is null or shared.
void release(TZAbstractObject* value);

class _Number : public TZAbstractObject
{
public:
    virtual double doubleValue() const = 0;
    virtual int intValue() const = 0;
    QString ClassName() const override { return QStringLiteral("_Number"); }
};

class _String;

class _Integer : public _Number
{
public:
    explicit _Integer(int i) : fvalue(i) {}
    // Decimal text; a malformed number raises the conversion error.
    explicit _Integer(const QString& s);

    double doubleValue() const override { return fvalue; }
    int intValue() const override { return fvalue; }
    TZAbstractObject* Clone() const override { return new _Integer(fvalue); }
    QString toString() const override { return QString::number(fvalue); }
    QString ClassName() const override { return QStringLiteral("_Integer"); }

    // Radix 10 decimally, 16 by hexadecimal digits (a leading "$" or "0x" dropped), 8 only "0";
    // any other radix gives 0.
    static int parseInt(const QString& s, int radix);
    static int parseInt(const _String& s);
    static QString toHexString(QChar c);

    int fvalue;
};

class _Double : public _Number
{
public:
    explicit _Double(double d) : fvalue(d) {}
    // Text with "." as the decimal separator; a malformed number raises the conversion error.
    explicit _Double(const QString& s);
    explicit _Double(const _String& s);

    double doubleValue() const override { return fvalue; }
    // Truncated toward zero.
    int intValue() const override;
    TZAbstractObject* Clone() const override { return new _Double(fvalue); }
    // Two decimals between double quotes: "1234.50".
    QString toString() const override;
    QString ClassName() const override { return QStringLiteral("_Double"); }

    static double NaN() { return 0; }

    double fvalue;
};

class _Boolean : public TZAbstractObject
{
public:
    // A new value, not one of the shared ones.
    explicit _Boolean(bool b) : fvalue(b) {}

    TZAbstractObject* Clone() const override { return new _Boolean(fvalue); }
    QString toString() const override { return fvalue ? QStringLiteral("true") : QStringLiteral("false"); }
    QString ClassName() const override { return QStringLiteral("_Boolean"); }

    static _Boolean* _FALSE();
    static _Boolean* _TRUE();
    static _Boolean* valueOf(bool b) { return b ? _TRUE() : _FALSE(); }

    bool fvalue;
};

class _String : public TZAbstractObject
{
public:
    explicit _String(const QString& s) : fvalue(s) {}

    // The same text, letter case counted.
    bool equals(const TZAbstractObject* value) const override;
    bool equalsIgnoreCase(const QString& s) const;
    TZAbstractObject* Clone() const override { return new _String(fvalue); }
    // The text itself, unquoted.
    QString toString() const override { return fvalue; }
    QString ClassName() const override { return QStringLiteral("_String"); }

    QString fvalue;
};

// JSON null (the classic model calls the class NULL, which C++ keeps for itself).
class JSONNull : public TZAbstractObject
{
public:
    // True for a null pointer or any null value.
    bool equals(const TZAbstractObject* value) const override;
    QString toString() const override { return QStringLiteral("null"); }
    QString ClassName() const override { return QStringLiteral("NULL"); }

protected:
    friend struct ValoresCompartilhados;
    JSONNull() = default;
};

// ---- reader ----

class JSONTokener : public TZAbstractObject
{
public:
    explicit JSONTokener(const QString& s) : mySource(s) {}

    bool more() const { return myIndex <= mySource.length() + 1; }
    // The code 0 once the text is exhausted.
    QChar next();
    void back();
    QChar next(QChar c);
    // A character literal names the character to expect, never a count.
    QChar next(char16_t c) { return next(QChar(c)); }
    QChar next(char c) { return next(QChar::fromLatin1(c)); }
    QString next(int n);
    // The next character that is neither blank nor in a comment.
    QChar nextClean();
    QString nextString(QChar quote);
    // A new value, or one of the shared ones.
    TZAbstractObject* nextValue();
    QString nextTo(QChar d);
    QChar nextTo(const QString& delimiters);
    QChar skipTo(QChar to);
    void skipPast(const QString& to);
    [[noreturn]] void syntaxError(const QString& message) const;
    QString toString() const override;
    QString ClassName() const override { return QStringLiteral("JSONTokener"); }

    static QString unescape(const QString& s);
    static int dehexchar(QChar c);

    int position() const { return myIndex; }

    // How deep objects and arrays may nest in a text: a deeper one is refused rather than read on
    // the stack until it overflows.
    static constexpr int kProfundidadeMaxima = 512;

    QString mySource;
    int myIndex = 1;
    int profundidade = 0; // the objects and arrays being read
};

// ---- containers ----

// Keys with their values, in the order the keys were first stored.
using TListaValores = QList<QPair<QString, TZAbstractObject*>>;

class TJSONObject : public TZAbstractObject
{
public:
    TJSONObject() = default;
    explicit TJSONObject(const QString& s);
    explicit TJSONObject(JSONTokener& x);
    // Takes the names and values of the list (shared with it: only one of the two releases them).
    explicit TJSONObject(const TListaValores& map);
    // Copies of jo's values under the names it holds.
    TJSONObject(const TJSONObject& jo, const QStringList& names);
    ~TJSONObject() override;

    TZAbstractObject* opt(const QString& key) const;
    TZAbstractObject* get(const QString& key) const;
    bool getBoolean(const QString& key) const;
    double getDouble(const QString& key) const;
    int getInt(const QString& key) const;
    TJSONArray* getJSONArray(const QString& key) const;
    TJSONObject* getJSONObject(const QString& key) const;
    QString getString(const QString& key) const;
    bool isNull(const QString& key) const;
    bool optBoolean(const QString& key, bool defaultValue = false) const;
    double optDouble(const QString& key, double defaultValue = _Double::NaN()) const;
    int optInt(const QString& key, int defaultValue = 0) const;
    TJSONArray* optJSONArray(const QString& key) const;
    TJSONObject* optJSONObject(const QString& key) const;
    QString optString(const QString& key, const QString& defaultValue = QString()) const;

    TJSONObject& put(const QString& key, bool value);
    TJSONObject& put(const QString& key, double value);
    TJSONObject& put(const QString& key, int value);
    TJSONObject& put(const QString& key, const QString& value);
    TJSONObject& put(const QString& key, const char* value) { return put(key, QString::fromUtf8(value)); }
    // Stores the value, releasing one stored under the key before; null removes the key.
    TJSONObject& put(const QString& key, TZAbstractObject* value);
    TJSONObject& putOpt(const QString& key, TZAbstractObject* value);
    TJSONObject& accumulate(const QString& key, TZAbstractObject* value);

    bool has(const QString& key) const { return indexOf(key) >= 0; }
    int length() const { return int(myHashMap.size()); }
    QStringList keys() const;
    // A new array of the keys, or null when there are none.
    TJSONArray* names() const;
    TZAbstractObject* remove(const QString& key);
    // A new array of the values under the names (null where absent); null without names. The
    // values stay this object's.
    TJSONArray* toJSONArray(const TJSONArray* names) const;
    void assignTo(TJSONObject& json) const;
    TZAbstractObject* Clone() const override;
    void clean();

    QString toString() const override;
    QString toString(int indentFactor) const { return toString(indentFactor, 0); }
    QString toString(int indentFactor, int indent) const;
    QString ClassName() const override { return QStringLiteral("TJSONObject"); }

    static QString quote(const QString& s);
    static QString valueToString(const TZAbstractObject* value);
    static QString valueToString(const TZAbstractObject* value, int indentFactor, int indent);
    static QString numberToString(const _Number* n);
    static JSONNull* Null();

    TListaValores myHashMap;

private:
    int indexOf(const QString& key) const;
    void ler(JSONTokener& x);
};

class TJSONArray : public TZAbstractObject
{
public:
    TJSONArray() = default;
    explicit TJSONArray(const QString& s);
    explicit TJSONArray(JSONTokener& x);
    // Takes the list's items (shared with it: only one of the two releases them).
    explicit TJSONArray(const QList<TZAbstractObject*>& collection) : myArrayList(collection) {}
    ~TJSONArray() override;

    TZAbstractObject* opt(int index) const;
    TZAbstractObject* get(int index) const;
    bool getBoolean(int index) const;
    double getDouble(int index) const;
    int getInt(int index) const;
    TJSONArray* getJSONArray(int index) const;
    TJSONObject* getJSONObject(int index) const;
    QString getString(int index) const;
    bool isNull(int index) const;
    bool optBoolean(int index, bool defaultValue = false) const;
    double optDouble(int index, double defaultValue = _Double::NaN()) const;
    int optInt(int index, int defaultValue = 0) const;
    TJSONArray* optJSONArray(int index) const;
    TJSONObject* optJSONObject(int index) const;
    QString optString(int index, const QString& defaultValue = QString()) const;

    TJSONArray& put(bool value);
    TJSONArray& put(double value);
    TJSONArray& put(int value);
    TJSONArray& put(const QString& value);
    TJSONArray& put(const char* value) { return put(QString::fromUtf8(value)); }
    TJSONArray& put(TZAbstractObject* value);
    TJSONArray& put(int index, TZAbstractObject* value);

    int length() const { return int(myArrayList.size()); }
    QString join(const QString& separator) const;
    QList<TZAbstractObject*> toList() const { return myArrayList; }
    // A new object of the i-th name to the i-th element (shared with this array).
    TJSONObject* toJSONObject(const TJSONArray* names) const;

    QString toString() const override;
    QString toString(int indentFactor) const { return toString(indentFactor, 0); }
    QString toString(int indentFactor, int indent) const;
    QString ClassName() const override { return QStringLiteral("TJSONArray"); }

    QList<TZAbstractObject*> myArrayList;

private:
    void ler(JSONTokener& x);
};
