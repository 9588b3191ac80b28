#include "src/banking/json/FMXUtils.h"

#include "platform/vcl/Component.h"

using namespace Qt::StringLiterals;

namespace {

int digito(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

} // namespace

QString TFMXUtils::StringToHex(const QString& S)
{
    QString r;
    for (QChar c : S)
        r += QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    return r;
}

QString TFMXUtils::HexToString(const QString& H)
{
    QString r;
    for (qsizetype i = 0; i + 1 < H.size(); i += 2) {
        const int a = digito(H[i]);
        const int b = digito(H[i + 1]);
        if (a < 0 || b < 0)
            throw vcl::EConvertError(u"'$"_s + H.mid(i, 2) + u"' is not a valid integer value"_s);
        r += QChar(char16_t(a * 16 + b));
    }
    return r.mid(1, 100);
}

QString TFMXUtils::ReplaceHexToString(const QString& H)
{
    // The text is JSON: an escape turned back must leave it JSON. Only characters of the Latin-1
    // range that may stand bare in a string come back; a control character, a quote, a backslash
    // and any character beyond U+00FF keep their escape, which every reader takes as the character
    // itself (their low byte would be another character, or a control character no reader takes).
    QString r;
    r.reserve(H.size());
    for (qsizetype i = 0; i < H.size(); ++i) {
        const QChar c = H[i];
        if (c != u'\\' || i + 1 >= H.size()) {
            r += c;
            continue;
        }
        if (H[i + 1] != u'u') {
            // another escape, a backslash's own among them, stays as it is
            r += c;
            r += H[++i];
            continue;
        }
        const QString digitos = H.mid(i + 2, 4);
        int codigo = 0;
        for (QChar d : digitos) {
            const int v = digito(d);
            if (v < 0)
                throw vcl::EConvertError(u"'$"_s + digitos.left(2) + u"' is not a valid integer value"_s);
            codigo = codigo * 16 + v;
        }
        if (digitos.size() < 4) {
            // an escape cut short at the end of the text is dropped
            i = H.size();
            break;
        }
        if (codigo >= 0x20 && codigo <= 0xFF && codigo != '"' && codigo != '\\' && codigo != 0x7F)
            r += QChar(char16_t(codigo));
        else
            r += H.mid(i, 6);
        i += 5;
    }
    return r;
}

QString TFMXUtils::ReplaceCommaText(const QString& ALista)
{
    QString r = ALista;
    return r.remove(u'"');
}

QString TFMXUtils::RemoveAcento(const QString& AInputString)
{
    QString r;
    for (QChar c : AInputString) {
        if (c.unicode() < 128) {
            r += c;
            continue;
        }
        // the letter under its marks, when it has an ASCII one
        const QString base = QString(c).normalized(QString::NormalizationForm_KD);
        QString ascii;
        for (QChar b : base)
            if (b.unicode() < 128) ascii += b;
        r += ascii.isEmpty() ? u"?"_s : ascii.left(1);
    }
    return r;
}
