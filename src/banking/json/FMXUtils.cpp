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
    // each pass removes at least two characters, so the loop ends whatever the text holds
    QString r = H;
    for (qsizetype i = r.indexOf(u"\\u"_s); i >= 0; i = r.indexOf(u"\\u"_s)) {
        const QString seis = r.mid(i, 6);
        r.replace(seis, HexToString(r.mid(i + 2, 4)));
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
