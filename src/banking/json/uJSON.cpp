/*
 * Reads, builds and writes JSON as a tree of values. JSONTokener walks the text, and its nextValue
 * and the ler methods of TJSONObject and TJSONArray call one another to build nested values.
 * Containers free what they hold through release, which spares the shared true, false and null;
 * pointers from get and opt are therefore borrowed, while one from remove passes to the caller.
 * The get methods throw for a missing entry, whereas the opt ones answer null or a default. Object
 * keys are compared without regard to letter case and keep their insertion order.
 */
#include "src/banking/json/uJSON.h"

#include "platform/db/Format.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

// The one true, false and null that any number of containers may hold at once. The shared_ mark
// makes release pass over them, and booleano recognises a Boolean value by these very addresses.
struct ValoresCompartilhados
{
    _Boolean falso{false};
    _Boolean verdadeiro{true};
    JSONNull nulo;

    ValoresCompartilhados()
    {
        falso.shared_ = true;
        verdadeiro.shared_ = true;
        nulo.shared_ = true;
    }

    static ValoresCompartilhados& instancia()
    {
        // Built on the first call, so static objects of other units can use it even before this
        // unit's own are initialised.
        static ValoresCompartilhados v;
        return v;
    }
};

namespace {

// Made at load, as the classic unit makes them in its initialisation.
[[maybe_unused]] const ValoresCompartilhados& carregados = ValoresCompartilhados::instancia();

[[noreturn]] void erroConversao(const QString& s, const char* tipo)
{
    throw vcl::EConvertError(u"'"_s + s + u"' is not a valid "_s + QString::fromLatin1(tipo) + u" value"_s);
}

// Blanks and control characters off both ends, as the classic Trim does.
QString apara(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a].unicode() <= 32)
        ++a;
    while (b > a && s[b - 1].unicode() <= 32)
        --b;
    return s.mid(a, b - a);
}

// Takes an optional sign and digits that fit 32 bits: "2147483647" passes and "2147483648" does
// not. The result is written only on success.
bool inteiroDecimal(const QString& s, int& out)
{
    static const QRegularExpression re(u"^[+-]?[0-9]+$"_s);
    if (!re.match(s).hasMatch()) return false;
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = int(v);
    return true;
}

// A decimal number with "." and an optional exponent; no thousands separators.
bool numeroDecimal(const QString& s, double& out)
{
    // "5.", ".5" and "1e3" match, while "." and "1,000" do not. A text such as "1e999" has the
    // right form but no finite value, and is refused further down.
    static const QRegularExpression re(u"^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"_s);
    if (!re.match(s).hasMatch()) return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The throwing counterpart of numeroDecimal: blanks around the number are allowed, and the message
// quotes the text as it was given.
double paraNumero(const QString& s)
{
    double d = 0;
    if (!numeroDecimal(apara(s), d)) erroConversao(s, "floating point");
    return d;
}

// The classic Round: to the nearest integer, ties to even.
int arredonda(double d)
{
    // 2.5 gives 2 and 3.5 gives 4. nearbyint follows the current floating-point rounding mode, so
    // this holds while that mode is the default one.
    return int(std::nearbyint(d));
}

// A null pointer counts as JSON null, because arrays keep one for an element left out, as in
// [1,,2].
bool ehNulo(const TZAbstractObject* v)
{
    return v == nullptr || dynamic_cast<const JSONNull*>(v) != nullptr;
}

QString chaveCitada(const QString& key)
{
    return u"TJSONObject["_s + TJSONObject::quote(key) + u"]"_s;
}

QString indice(int i)
{
    return u"TJSONArray["_s + QString::number(i) + u"]"_s;
}

// Answers whether the value can be read as a Boolean and leaves out alone when it cannot. The
// strings "true" and "false" count in any letter case; numbers do not. A null pointer is accepted.
bool booleano(const TZAbstractObject* v, bool& out)
{
    const auto& c = ValoresCompartilhados::instancia();
    if (v == &c.falso) {
        out = false;
        return true;
    }
    if (v == &c.verdadeiro) {
        out = true;
        return true;
    }
    if (const auto* s = dynamic_cast<const _String*>(v)) {
        if (s->equalsIgnoreCase(u"false"_s)) {
            out = false;
            return true;
        }
        if (s->equalsIgnoreCase(u"true"_s)) {
            out = true;
            return true;
        }
    }
    return false;
}

// A number's value, a string's text read as a number; throws for a malformed string.
bool numero(const TZAbstractObject* v, double& out)
{
    if (const auto* n = dynamic_cast<const _Number*>(v)) {
        out = n->doubleValue();
        return true;
    }
    if (const auto* s = dynamic_cast<const _String*>(v)) {
        out = paraNumero(s->fvalue);
        return true;
    }
    return false;
}

// Unlike numero, a malformed text gives the default and not an exception. A value that is not a
// number is first turned into its text and parsed from there.
double optNumero(const TZAbstractObject* v, double defaultValue)
{
    if (v == nullptr) return defaultValue;
    if (const auto* n = dynamic_cast<const _Number*>(v)) return n->doubleValue();
    double d = 0;
    return numeroDecimal(apara(v->toString()), d) ? d : defaultValue;
}

// A text has to be a whole number: "12" gives 12, but "12.7" gives the default. A numeric 12.7 is
// cut to 12 by intValue instead.
int optInteiro(const TZAbstractObject* v, int defaultValue)
{
    if (v == nullptr) return defaultValue;
    if (const auto* n = dynamic_cast<const _Number*>(v)) return n->intValue();
    int i = 0;
    return inteiroDecimal(apara(v->toString()), i) ? i : defaultValue;
}

// One more level of objects and arrays while it lives.
class Nivel
{
public:
    // The count lives in the tokener, so objects and arrays nested in one another share one limit,
    // which bounds the recursion of the readers. The increment is undone by hand before the throw,
    // because the destructor does not run when the constructor fails.
    explicit Nivel(JSONTokener& x) : x_(x)
    {
        if (++x_.profundidade > JSONTokener::kProfundidadeMaxima) {
            --x_.profundidade;
            x_.syntaxError(u"Nesting too deep."_s);
        }
    }
    ~Nivel() { --x_.profundidade; }
    Nivel(const Nivel&) = delete;
    Nivel& operator=(const Nivel&) = delete;

private:
    JSONTokener& x_;
};

QString brancos(int n)
{
    return QString(qMax(0, n), u' ');
}

} // namespace

// ---- values ----

void release(TZAbstractObject* value)
{
    // Containers free their values through here: a plain delete would destroy the static true,
    // false or null. A null pointer is accepted.
    if (value && !value->isShared()) delete value;
}

// A type that does not override this cannot be copied, and the methods that copy through Clone,
// such as accumulate and assignTo, pass the exception on.
TZAbstractObject* TZAbstractObject::Clone() const
{
    throw NotImplmentedFeature(u"Rotina Não Implementada"_s);
}

QString TZAbstractObject::toString() const
{
    return ClassName() + u" <"_s + QString::number(quintptr(this), 16).toUpper() + u">"_s;
}

_Integer::_Integer(const QString& s) : fvalue(parseInt(s, 10))
{
}

// Radix 10 refuses a number beyond 32 bits, while radix 16 wraps around: "100000001" gives 1.
int _Integer::parseInt(const QString& s, int radix)
{
    switch (radix) {
    case 10: {
        int i = 0;
        if (!inteiroDecimal(apara(s), i)) erroConversao(s, "integer");
        return i;
    }
    case 16: {
        QString h = s.toUpper();
        // "$1F" and "0x1F" both come down to "1F", that is 1 * 16 + 15 = 31. The text is already
        // upper case, so testing for "X" covers "x" as well.
        if (h.startsWith(u'$')) h.remove(0, 1);
        if (h.size() > 1 && h[1] == u'X') h.remove(0, 2);
        // the digits add up by position and wrap around 32 bits, as the classic loop does
        std::uint32_t v = 0;
        for (QChar c : h) {
            const int d = JSONTokener::dehexchar(c);
            if (d < 0) erroConversao(s, "integer");
            v = v * 16u + std::uint32_t(d);
        }
        return int(std::int32_t(v));
    }
    case 8:
        if (s == u"0"_s) return 0;
        throw NotImplmentedFeature(u"Rotina Não Implementada"_s);
    default:
        return 0;
    }
}

int _Integer::parseInt(const _String& s)
{
    return parseInt(s.fvalue, 10);
}

QString _Integer::toHexString(QChar c)
{
    return QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
}

_Double::_Double(const QString& s) : fvalue(paraNumero(s))
{
}

_Double::_Double(const _String& s) : fvalue(paraNumero(s.fvalue))
{
}

// Cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
int _Double::intValue() const
{
    return int(std::trunc(fvalue));
}

// The quotes are part of the result, so a double is written into JSON as a string with two
// decimals: 12.5 becomes "12.50". The decimal point is fixed here and does not depend on the
// system's settings.
QString _Double::toString() const
{
    db::FormatSettings fs;
    fs.decimalSeparator = u'.';
    fs.thousandSeparator = u',';
    return u"\""_s + db::FormatFloat(u"######0.00"_s, fvalue, fs) + u"\""_s;
}

_Boolean* _Boolean::_FALSE()
{
    return &ValoresCompartilhados::instancia().falso;
}

_Boolean* _Boolean::_TRUE()
{
    return &ValoresCompartilhados::instancia().verdadeiro;
}

bool _String::equals(const TZAbstractObject* value) const
{
    const auto* s = dynamic_cast<const _String*>(value);
    return s && s->fvalue == fvalue;
}

bool _String::equalsIgnoreCase(const QString& s) const
{
    return fvalue.compare(s, Qt::CaseInsensitive) == 0;
}

bool JSONNull::equals(const TZAbstractObject* value) const
{
    return ehNulo(value);
}

// ---- reader ----

QChar JSONTokener::next()
{
    // myIndex counts from 1 and names the next character to read, hence the - 1. The end of the
    // text is reported as the character 0, which the readers test for.
    if (!more()) return QChar(0);
    const QChar c = myIndex <= mySource.length() ? mySource[myIndex - 1] : QChar(0);
    ++myIndex;
    return c;
}

// Undoes one next, so that a reader can look at a character and leave it for whoever reads on. It
// stops at the start of the text.
void JSONTokener::back()
{
    if (myIndex > 1) --myIndex;
}

QChar JSONTokener::next(QChar c)
{
    const QChar n = next();
    if (n != c) syntaxError(u"Expected "_s + c + u" and instead saw "_s + n + u"."_s);
    return n;
}

QString JSONTokener::next(int n)
{
    const int i = myIndex;
    const int j = i + n;
    // The new position may be one past the last character, so the final n characters can still be
    // taken: with 6 characters, position 3 and n = 4, j is 7 = 6 + 1 and passes.
    if (j > mySource.length() + 1) syntaxError(u"Substring bounds error"_s);
    myIndex = j;
    return mySource.mid(i - 1, n);
}

QChar JSONTokener::nextClean()
{
    for (;;) {
        QChar c = next();
        if (c == u'/') {
            switch (next().unicode()) {
            case '/':
                do {
                    c = next();
                } while (c != u'\n' && c != u'\r' && c != QChar(0));
                break;
            case '*':
                for (;;) {
                    c = next();
                    if (c == QChar(0)) syntaxError(u"Unclosed comment."_s);
                    if (c == u'*') {
                        if (next() == u'/') break;
                        back();
                    }
                }
                break;
            default:
                back();
                return u'/';
            }
        } else if (c == u'#') {
            do {
                c = next();
            } while (c != u'\n' && c != u'\r' && c != QChar(0));
        } else if (c == QChar(0) || c.unicode() > 32) {
            return c;
        }
    }
}

// Expects the opening quote to be consumed already and consumes the closing one. The other kind of
// quote may stand bare inside, but a raw line break may not.
QString JSONTokener::nextString(QChar quote)
{
    QString sb;
    for (;;) {
        QChar c = next();
        switch (c.unicode()) {
        case 0:
        case '\n':
        case '\r':
            syntaxError(u"Unterminated string"_s);
        case '\\':
            c = next();
            switch (c.unicode()) {
            case 'b':
                sb += u'\b';
                break;
            case 't':
                sb += u'\t';
                break;
            case 'n':
                sb += u'\n';
                break;
            case 'f':
                sb += u'\f';
                break;
            case 'r':
                sb += u'\r';
                break;
            case 'u': {
                // The digits are checked one by one because parseInt strips prefixes: "$041" or
                // "0x41" would otherwise pass as four valid digits.
                const QString h = next(4);
                for (QChar d : h)
                    if (dehexchar(d) < 0) erroConversao(u"$"_s + h, "integer");
                sb += QChar(char16_t(_Integer::parseInt(h, 16)));
                break;
            }
            default:
                // Any other escaped character stands for itself, which covers the quote, the
                // backslash and the slash.
                sb += c;
            }
            break;
        default:
            if (c == quote) return sb;
            sb += c;
        }
    }
}

// Text without quotes is accepted: what is not true, false, null or a number becomes a string, so
// {a:b} has the key "a" and the value "b". Opening brackets are put back, since the ler methods
// check for them. The caller owns the result and frees it through release.
TZAbstractObject* JSONTokener::nextValue()
{
    QChar c = nextClean();
    switch (c.unicode()) {
    case '"':
    case '\'':
        return new _String(nextString(c));
    case '{':
        back();
        return new TJSONObject(*this);
    case '[':
        back();
        return new TJSONArray(*this);
    default:
        break;
    }

    static const QString paradas = u",:]}/\\\"[{;=#"_s;
    QString sb;
    // A word runs until a control character or one of the marks, so blanks inside it are kept and
    // those at its ends trimmed. The character that stopped it is put back for the caller. In
    // {"a":} the word is empty, which is an error.
    while (c.unicode() >= 32 && !paradas.contains(c)) {
        sb += c;
        c = next();
    }
    back();
    const QString s = apara(sb);
    if (s.isEmpty()) syntaxError(u"Missing value."_s);
    if (s.compare(u"true"_s, Qt::CaseInsensitive) == 0) return _Boolean::_TRUE();
    if (s.compare(u"false"_s, Qt::CaseInsensitive) == 0) return _Boolean::_FALSE();
    if (s.compare(u"null"_s, Qt::CaseInsensitive) == 0) return TJSONObject::Null();

    const QChar b = s[0];
    if (b.isDigit() || b == u'+' || b == u'-' || b == u'.') {
        // "0x1F" gives 31. Text that fails here, such as "0xZZ", goes on to the decimal tests and
        // ends as a string.
        if (s.size() >= 3 && b == u'0' && (s[1] == u'x' || s[1] == u'X')) {
            try {
                return new _Integer(_Integer::parseInt(s, 16));
            } catch (const vcl::Exception&) {
            }
        } else if (b == u'0' && s == u"0"_s) {
            return new _Integer(0);
        }
        int i = 0;
        // The integer test comes first, so 3000000000, too large for 32 bits, becomes a double.
        // Leading zeros are lost: an unquoted 007 is the number 7.
        if (inteiroDecimal(s, i)) return new _Integer(i);
        double d = 0;
        if (numeroDecimal(s, d)) return new _Double(d);
    }
    return new _String(s);
}

// The delimiter or line break that ends the run is left unread, and the run is trimmed. The end of
// the text ends it too, without an error.
QString JSONTokener::nextTo(QChar d)
{
    QString sb;
    for (;;) {
        const QChar c = next();
        if (c == d || c == QChar(0) || c == u'\n' || c == u'\r') {
            if (c != QChar(0)) back();
            return apara(sb);
        }
        sb += c;
    }
}

QChar JSONTokener::nextTo(const QString& delimiters)
{
    QString sb;
    for (;;) {
        const QChar c = next();
        if (delimiters.contains(c) || c == QChar(0) || c == u'\n' || c == u'\r') {
            if (c != QChar(0)) back();
            const QString t = apara(sb);
            return t.isEmpty() ? QChar(0) : t[0];
        }
        sb += c;
    }
}

// On success the position is left on the character found, so the next read returns it. When it is
// not found the position goes back to where it was and nothing is consumed.
QChar JSONTokener::skipTo(QChar to)
{
    const int inicio = myIndex;
    for (;;) {
        const QChar c = next();
        if (c == QChar(0)) {
            myIndex = inicio;
            return c;
        }
        if (c == to) {
            back();
            return c;
        }
    }
}

void JSONTokener::skipPast(const QString& to)
{
    // indexOf counts from 0 and myIndex from 1. Searching "bc" in "abcd" from position 1 gives i =
    // 1 and the new position 1 + 2 + 1 = 4, which is the "d". Without a match the position moves
    // to the end.
    const qsizetype i = mySource.indexOf(to, myIndex - 1);
    myIndex = i < 0 ? int(mySource.length()) + 1 : int(i + to.length()) + 1;
}

// Does not return, and the readers rely on it: they carry on as if the check had passed. The
// message holds the whole source text and the ten characters from the current position.
void JSONTokener::syntaxError(const QString& message) const
{
    throw ParseException(message + toString() + u" próximo a : "_s + mySource.mid(myIndex - 1, 10) +
                             u"\n\r erro no caracter : "_s + QString::number(myIndex),
                         myIndex);
}

QString JSONTokener::toString() const
{
    return u" at character "_s + QString::number(myIndex) + u" of "_s + mySource;
}

// Decodes form-encoded text: "+" is a blank and "%41" is 4 * 16 + 1 = 65, the "A". A "%" without
// two hexadecimal digits after it stays as it is. Each pair gives one character of that code, so
// UTF-8 sequences are not joined.
QString JSONTokener::unescape(const QString& s)
{
    QString sb;
    const qsizetype len = s.length();
    for (qsizetype i = 0; i < len; ++i) {
        QChar c = s[i];
        if (c == u'+') {
            c = u' ';
        } else if (c == u'%' && i + 2 < len) {
            const int d = dehexchar(s[i + 1]);
            const int e = dehexchar(s[i + 2]);
            if (d >= 0 && e >= 0) {
                c = QChar(char16_t(d * 16 + e));
                i += 2;
            }
        }
        sb += c;
    }
    return sb;
}

int JSONTokener::dehexchar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

// ---- objects ----

TJSONObject::TJSONObject(const QString& s)
{
    JSONTokener x(s);
    ler(x);
}

TJSONObject::TJSONObject(JSONTokener& x)
{
    ler(x);
}

// The pointers in the list are taken as they are and released by this object, so the caller must
// not free them as well.
TJSONObject::TJSONObject(const TListaValores& map) : myHashMap(map)
{
}

// Missing names are skipped. The values are cloned so that the two objects do not release the same
// one.
TJSONObject::TJSONObject(const TJSONObject& jo, const QStringList& names)
{
    for (const QString& n : names)
        if (TZAbstractObject* v = jo.opt(n)) put(n, v->Clone());
}

TJSONObject::~TJSONObject()
{
    clean();
}

// Accepts more than strict JSON: ":", "=" or "=>" after a key, "," or ";" between entries, and a
// separator just before the closing brace.
void TJSONObject::ler(JSONTokener& x)
{
    // a failed read releases what it had read (the destructor does not run for a throwing constructor)
    try {
        const Nivel nivel(x);
        if (x.nextClean() != u'{') x.syntaxError(u"A TJSONObject must begin with \"{\""_s);
        for (;;) {
            QChar c = x.nextClean();
            if (c == QChar(0)) x.syntaxError(u"A TJSONObject must end with \"}\""_s);
            if (c == u'}') return;
            x.back();
            TZAbstractObject* k = x.nextValue();
            const QString key = k->toString();
            release(k);

            c = x.nextClean();
            if (c == u'=') {
                if (x.next() != u'>') x.back();
            } else if (c != u':') {
                x.syntaxError(u"Expected a \":\" after a key"_s);
            }
            // Appended without looking for the key, so a repeated key keeps both entries; lookups
            // then find the first, and toString writes both.
            myHashMap.append({key, x.nextValue()});

            switch (x.nextClean().unicode()) {
            case ',':
            case ';':
                if (x.nextClean() == u'}') return;
                x.back();
                break;
            case '}':
                return;
            default:
                x.syntaxError(u"Expected a \",\" or \"}\""_s);
            }
        }
    } catch (...) {
        clean();
        throw;
    }
}

int TJSONObject::indexOf(const QString& key) const
{
    for (int i = 0; i < myHashMap.size(); ++i)
        if (myHashMap[i].first.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// An empty key throws here, and so in the opt methods as well: their defaults cover a missing
// entry, not an empty key.
TZAbstractObject* TJSONObject::opt(const QString& key) const
{
    if (key.isEmpty()) throw NullPointerException(u"Null key"_s);
    const int i = indexOf(key);
    return i < 0 ? nullptr : myHashMap[i].second;
}

TZAbstractObject* TJSONObject::get(const QString& key) const
{
    TZAbstractObject* v = opt(key);
    if (!v) throw NoSuchElementException(chaveCitada(key) + u" not found."_s);
    return v;
}

bool TJSONObject::getBoolean(const QString& key) const
{
    bool b = false;
    if (!booleano(get(key), b)) throw ClassCastException(chaveCitada(key) + u" is not a Boolean."_s);
    return b;
}

double TJSONObject::getDouble(const QString& key) const
{
    double d = 0;
    if (!numero(get(key), d)) throw NumberFormatException(chaveCitada(key) + u" is not a number."_s);
    return d;
}

int TJSONObject::getInt(const QString& key) const
{
    // A number is cut and a text is rounded: the number 2.7 gives 2, while the string "2.7" gives
    // 3.
    if (const auto* n = dynamic_cast<const _Number*>(get(key))) return n->intValue();
    return arredonda(getDouble(key));
}

TJSONArray* TJSONObject::getJSONArray(const QString& key) const
{
    // Looked up with opt, so a missing entry and one of another type give the same message;
    // getJSONObject tells the two apart.
    auto* a = dynamic_cast<TJSONArray*>(opt(key));
    if (!a) throw NoSuchElementException(chaveCitada(key) + u" is not a TJSONArray."_s);
    return a;
}

TJSONObject* TJSONObject::getJSONObject(const QString& key) const
{
    auto* o = dynamic_cast<TJSONObject*>(get(key));
    if (!o) throw NoSuchElementException(chaveCitada(key) + u" is not a TJSONObject."_s);
    return o;
}

QString TJSONObject::getString(const QString& key) const
{
    return get(key)->toString();
}

bool TJSONObject::isNull(const QString& key) const
{
    return ehNulo(opt(key));
}

bool TJSONObject::optBoolean(const QString& key, bool defaultValue) const
{
    bool b = false;
    return booleano(opt(key), b) ? b : defaultValue;
}

double TJSONObject::optDouble(const QString& key, double defaultValue) const
{
    return optNumero(opt(key), defaultValue);
}

int TJSONObject::optInt(const QString& key, int defaultValue) const
{
    return optInteiro(opt(key), defaultValue);
}

TJSONArray* TJSONObject::optJSONArray(const QString& key) const
{
    return dynamic_cast<TJSONArray*>(opt(key));
}

TJSONObject* TJSONObject::optJSONObject(const QString& key) const
{
    return dynamic_cast<TJSONObject*>(opt(key));
}

QString TJSONObject::optString(const QString& key, const QString& defaultValue) const
{
    const TZAbstractObject* v = opt(key);
    return v ? v->toString() : defaultValue;
}

TJSONObject& TJSONObject::put(const QString& key, bool value)
{
    return put(key, _Boolean::valueOf(value));
}

TJSONObject& TJSONObject::put(const QString& key, double value)
{
    return put(key, new _Double(value));
}

TJSONObject& TJSONObject::put(const QString& key, int value)
{
    return put(key, new _Integer(value));
}

TJSONObject& TJSONObject::put(const QString& key, const QString& value)
{
    return put(key, new _String(value));
}

// Takes over the value, also when it throws: with an empty key the value is released first. A null
// value removes the entry. Replacing a value keeps the entry's place in the order.
TJSONObject& TJSONObject::put(const QString& key, TZAbstractObject* value)
{
    if (key.isEmpty()) {
        release(value);
        throw NullPointerException(u"Null key."_s);
    }
    const int i = indexOf(key);
    if (!value) {
        if (i >= 0) release(myHashMap.takeAt(i).second);
        return *this;
    }
    if (i >= 0) {
        // Putting back the pointer the entry already holds must not free it.
        if (myHashMap[i].second != value) release(myHashMap[i].second);
        myHashMap[i].second = value;
    } else {
        myHashMap.append({key, value});
    }
    return *this;
}

// A null value is ignored here, whereas put would remove the entry.
TJSONObject& TJSONObject::putOpt(const QString& key, TZAbstractObject* value)
{
    if (value) put(key, value);
    return *this;
}

// The first value is stored as it is, the second turns the entry into an array and later ones are
// appended: 1, 2 and 3 leave in turn 1, [1,2] and [1,2,3].
TJSONObject& TJSONObject::accumulate(const QString& key, TZAbstractObject* value)
{
    TZAbstractObject* atual = opt(key);
    if (!atual) return put(key, value);
    if (auto* a = dynamic_cast<TJSONArray*>(atual)) {
        a->put(value);
        return *this;
    }
    auto novo = std::make_unique<TJSONArray>();
    // Cloned because the put at the end releases the original when it replaces it. Until then the
    // unique_ptr frees the new array if the cloning throws.
    novo->put(atual->Clone());
    novo->put(value);
    return put(key, novo.release());
}

QStringList TJSONObject::keys() const
{
    QStringList k;
    for (const auto& p : myHashMap)
        k << p.first;
    return k;
}

// The caller owns the returned array. An object without entries gives null, not an empty array.
TJSONArray* TJSONObject::names() const
{
    if (myHashMap.isEmpty()) return nullptr;
    auto* a = new TJSONArray;
    for (const auto& p : myHashMap)
        a->put(new _String(p.first));
    return a;
}

// The value leaves the object and is not freed. The caller should free it through release, since
// it may be one of the shared values.
TZAbstractObject* TJSONObject::remove(const QString& key)
{
    const int i = indexOf(key);
    return i < 0 ? nullptr : myHashMap.takeAt(i).second;
}

TJSONArray* TJSONObject::toJSONArray(const TJSONArray* names) const
{
    if (!names || names->length() == 0) return nullptr;
    auto* a = new TJSONArray;
    for (int i = 0; i < names->length(); ++i)
        a->myArrayList.append(opt(names->getString(i)));
    return a;
}

// Keys that json already has are overwritten and its other entries stay. The copies keep the two
// objects from freeing the same value.
void TJSONObject::assignTo(TJSONObject& json) const
{
    for (const auto& p : myHashMap)
        json.put(p.first, p.second->Clone());
}

// Copies by writing the object and reading the text back, so the copy can differ in type: a double
// returns as a string with two decimals, which getDouble still reads as a number.
TZAbstractObject* TJSONObject::Clone() const
{
    return new TJSONObject(toString());
}

void TJSONObject::clean()
{
    for (auto& p : myHashMap)
        release(p.second);
    myHashMap.clear();
}

QString TJSONObject::toString() const
{
    QString s = u"{"_s;
    for (int i = 0; i < myHashMap.size(); ++i) {
        if (i > 0) s += u',';
        s += quote(myHashMap[i].first) + u':' + valueToString(myHashMap[i].second);
    }
    return s + u'}';
}

// indent is the column of the closing brace, and the entries stand indentFactor further in: with a
// factor of 2 from 0, entries start at column 2 and those of a nested object at 4. An object with
// a single entry stays on one line.
QString TJSONObject::toString(int indentFactor, int indent) const
{
    if (myHashMap.isEmpty()) return u"{}"_s;
    const int novo = indent + indentFactor;
    if (myHashMap.size() == 1)
        return u"{"_s + quote(myHashMap[0].first) + u": "_s +
               valueToString(myHashMap[0].second, indentFactor, novo) + u"}"_s;
    QString s = u"{"_s;
    for (int i = 0; i < myHashMap.size(); ++i) {
        if (i > 0) s += u',';
        s += u'\n' + brancos(novo) + quote(myHashMap[i].first) + u": "_s +
             valueToString(myHashMap[i].second, indentFactor, novo);
    }
    return s + u'\n' + brancos(indent) + u'}';
}

QString TJSONObject::quote(const QString& s)
{
    if (s.isEmpty()) return u"\"\""_s;
    static const QString livres = u"!$'()*-.@_"_s;
    QString sb = u"\""_s;
    QChar anterior;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        switch (u) {
        case '\b':
            sb += u"\\b"_s;
            break;
        case '\t':
            sb += u"\\t"_s;
            break;
        case '\n':
            sb += u"\\n"_s;
            break;
        case '\f':
            sb += u"\\f"_s;
            break;
        case '\r':
            sb += u"\\r"_s;
            break;
        case '"':
        case '\\':
            sb += u'\\';
            sb += c;
            break;
        case '/':
            if (anterior == u'<') sb += u'\\';
            sb += c;
            break;
        default:
            if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                livres.contains(c))
                sb += c;
            else
                sb += u"\\u"_s + QString::number(u, 16).toUpper().rightJustified(4, u'0');
        }
        anterior = c;
    }
    return sb + u'"';
}

// Null is tested first, so that a missing array element is written as null and not dereferenced.
// Numbers, Booleans and containers give their own text; anything else is quoted and escaped.
QString TJSONObject::valueToString(const TZAbstractObject* value)
{
    if (ehNulo(value)) return u"null"_s;
    if (const auto* n = dynamic_cast<const _Number*>(value)) return numberToString(n);
    if (dynamic_cast<const _Boolean*>(value) || dynamic_cast<const TJSONObject*>(value) ||
        dynamic_cast<const TJSONArray*>(value))
        return value->toString();
    return quote(value->toString());
}

QString TJSONObject::valueToString(const TZAbstractObject* value, int indentFactor, int indent)
{
    if (ehNulo(value)) return u"null"_s;
    if (const auto* n = dynamic_cast<const _Number*>(value)) return numberToString(n);
    if (dynamic_cast<const _Boolean*>(value)) return value->toString();
    if (const auto* o = dynamic_cast<const TJSONObject*>(value)) return o->toString(indentFactor, indent);
    if (const auto* a = dynamic_cast<const TJSONArray*>(value)) return a->toString(indentFactor, indent);
    return quote(value->toString());
}

QString TJSONObject::numberToString(const _Number* n)
{
    return n ? n->toString() : QString();
}

JSONNull* TJSONObject::Null()
{
    return &ValoresCompartilhados::instancia().nulo;
}

// ---- arrays ----

TJSONArray::TJSONArray(const QString& s)
{
    JSONTokener x(s);
    ler(x);
}

TJSONArray::TJSONArray(JSONTokener& x)
{
    ler(x);
}

TJSONArray::~TJSONArray()
{
    for (TZAbstractObject* v : myArrayList)
        release(v);
}

// Allows ";" for "," and a separator before the closing bracket, which adds no element: [1,] has
// length 1.
void TJSONArray::ler(JSONTokener& x)
{
    try {
        const Nivel nivel(x);
        if (x.nextClean() != u'[') x.syntaxError(u"A TJSONArray must start with \"[\""_s);
        if (x.nextClean() == u']') return;
        x.back();
        for (;;) {
            // A comma where a value should stand marks an element left out. It is put back for the
            // switch below to read as the separator, so [1,,2] gives three elements with a null
            // pointer in the middle.
            if (x.nextClean() == u',') {
                x.back();
                myArrayList.append(nullptr);
            } else {
                x.back();
                myArrayList.append(x.nextValue());
            }
            switch (x.nextClean().unicode()) {
            case ',':
            case ';':
                if (x.nextClean() == u']') return;
                x.back();
                break;
            case ']':
                return;
            default:
                x.syntaxError(u"Expected a \",\" or \"]\""_s);
            }
        }
    } catch (...) {
        for (TZAbstractObject* v : myArrayList)
            release(v);
        myArrayList.clear();
        throw;
    }
}

// A position out of range and an element left out both give null, and get throws the same error
// for both.
TZAbstractObject* TJSONArray::opt(int index) const
{
    return index < 0 || index >= myArrayList.size() ? nullptr : myArrayList[index];
}

TZAbstractObject* TJSONArray::get(int index) const
{
    TZAbstractObject* v = opt(index);
    if (!v) throw NoSuchElementException(indice(index) + u" not found."_s);
    return v;
}

bool TJSONArray::getBoolean(int index) const
{
    bool b = false;
    if (!booleano(get(index), b)) throw ClassCastException(indice(index) + u" not a Boolean."_s);
    return b;
}

double TJSONArray::getDouble(int index) const
{
    double d = 0;
    if (!numero(get(index), d)) throw NumberFormatException(indice(index) + u" is not a number."_s);
    return d;
}

// A text is cut here, not rounded as in TJSONObject::getInt: the string "2.7" gives 2.
int TJSONArray::getInt(int index) const
{
    if (const auto* n = dynamic_cast<const _Number*>(get(index))) return n->intValue();
    return int(std::trunc(getDouble(index)));
}

TJSONArray* TJSONArray::getJSONArray(int index) const
{
    auto* a = dynamic_cast<TJSONArray*>(get(index));
    if (!a) throw NoSuchElementException(indice(index) + u" is not a TJSONArray."_s);
    return a;
}

TJSONObject* TJSONArray::getJSONObject(int index) const
{
    TZAbstractObject* v = get(index);
    auto* o = dynamic_cast<TJSONObject*>(v);
    if (!o) throw NoSuchElementException(indice(index) + u" is not a TJSONObject is "_s + v->ClassName());
    return o;
}

QString TJSONArray::getString(int index) const
{
    return get(index)->toString();
}

bool TJSONArray::isNull(int index) const
{
    return ehNulo(opt(index));
}

bool TJSONArray::optBoolean(int index, bool defaultValue) const
{
    bool b = false;
    return booleano(opt(index), b) ? b : defaultValue;
}

double TJSONArray::optDouble(int index, double defaultValue) const
{
    return optNumero(opt(index), defaultValue);
}

int TJSONArray::optInt(int index, int defaultValue) const
{
    return optInteiro(opt(index), defaultValue);
}

TJSONArray* TJSONArray::optJSONArray(int index) const
{
    return dynamic_cast<TJSONArray*>(opt(index));
}

TJSONObject* TJSONArray::optJSONObject(int index) const
{
    return dynamic_cast<TJSONObject*>(opt(index));
}

QString TJSONArray::optString(int index, const QString& defaultValue) const
{
    const TZAbstractObject* v = opt(index);
    return v ? v->toString() : defaultValue;
}

TJSONArray& TJSONArray::put(bool value)
{
    // The cast names the overload for values explicitly, since a pointer also converts to bool.
    return put(static_cast<TZAbstractObject*>(_Boolean::valueOf(value)));
}

TJSONArray& TJSONArray::put(double value)
{
    return put(static_cast<TZAbstractObject*>(new _Double(value)));
}

TJSONArray& TJSONArray::put(int value)
{
    return put(static_cast<TZAbstractObject*>(new _Integer(value)));
}

TJSONArray& TJSONArray::put(const QString& value)
{
    return put(static_cast<TZAbstractObject*>(new _String(value)));
}

// The array takes over the value. Null is accepted and stands for an empty element, unlike in the
// overload with an index.
TJSONArray& TJSONArray::put(TZAbstractObject* value)
{
    myArrayList.append(value);
    return *this;
}

// Replaces an element, or extends the array with empty ones up to the index: putting at 4 in an
// array of 2 adds nulls at 2 and 3 and leaves a length of 5. With a negative index the value is
// released before the exception.
TJSONArray& TJSONArray::put(int index, TZAbstractObject* value)
{
    if (index < 0) {
        release(value);
        throw NoSuchElementException(indice(index) + u" not found."_s);
    }
    if (!value) throw NullPointerException(QString());
    if (index < myArrayList.size()) {
        if (myArrayList[index] != value) release(myArrayList[index]);
        myArrayList[index] = value;
    } else {
        while (myArrayList.size() < index)
            myArrayList.append(nullptr);
        myArrayList.append(value);
    }
    return *this;
}

// The elements are written as JSON, so strings come quoted and empty elements as null; the
// separator goes in unescaped.
QString TJSONArray::join(const QString& separator) const
{
    QString s;
    for (int i = 0; i < myArrayList.size(); ++i) {
        if (i > 0) s += separator;
        s += TJSONObject::valueToString(myArrayList[i]);
    }
    return s;
}

TJSONObject* TJSONArray::toJSONObject(const TJSONArray* names) const
{
    if (!names || names->length() == 0 || myArrayList.isEmpty()) return nullptr;
    // the values stay this array's too: a repeated name takes the later one without releasing any
    auto* o = new TJSONObject;
    for (int i = 0; i < names->length(); ++i) {
        const QString nome = names->getString(i);
        TZAbstractObject* v = opt(i);
        if (!v) continue;
        auto p = std::find_if(o->myHashMap.begin(), o->myHashMap.end(),
                              [&](const auto& e) { return e.first.compare(nome, Qt::CaseInsensitive) == 0; });
        if (p != o->myHashMap.end())
            p->second = v;
        else
            o->myHashMap.append({nome, v});
    }
    return o;
}

QString TJSONArray::toString() const
{
    return u"["_s + join(u","_s) + u"]"_s;
}

// Laid out as TJSONObject::toString does it: a single element stays on one line, more of them take
// a line each at indent + indentFactor, with the bracket closing at indent.
QString TJSONArray::toString(int indentFactor, int indent) const
{
    if (myArrayList.isEmpty()) return u"[]"_s;
    const int novo = indent + indentFactor;
    if (myArrayList.size() == 1)
        return u"["_s + TJSONObject::valueToString(myArrayList[0], indentFactor, novo) + u"]"_s;
    QString s = u"[\n"_s;
    for (int i = 0; i < myArrayList.size(); ++i) {
        if (i > 0) s += u",\n"_s;
        s += brancos(novo) + TJSONObject::valueToString(myArrayList[i], indentFactor, novo);
    }
    return s + u'\n' + brancos(indent) + u']';
}
