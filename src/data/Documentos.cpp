#include "src/data/Documentos.h"

#include "platform/vcl/Component.h"

#include <vector>

namespace {

bool isPunctuation(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char(' ');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isCapital(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// A lower-case ASCII letter as its capital; any other character as it stands.
QChar capital(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 'a' + 'A') : c;
}

// The values of a document's characters (code minus 48: "0" is 0, "A" is 17); empty when the text
// holds anything but its punctuation and the characters the form admits. Letters are admitted
// before position `lettersUpTo` only.
std::vector<int> valuesOf(const QString& s, std::size_t lettersUpTo)
{
    std::vector<int> d;
    for (QChar c : s) {
        c = capital(c);
        if (isDigit(c) || (isCapital(c) && d.size() < lettersUpTo)) {
            d.push_back(c.unicode() - '0');
        } else if (!isPunctuation(c)) {
            return {};
        }
    }
    return d;
}

bool allSame(const std::vector<int>& d)
{
    for (int v : d) {
        if (v != d.front()) {
            return false;
        }
    }
    return true;
}

int checkDigit(const std::vector<int>& d, std::size_t count, const std::vector<int>& weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += d[i] * weights[i];
    }
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// The text under a mask in which each '#' takes the next character, its letters as capitals; any
// other length as it stands.
QString underMask(const QString& text, const QString& mask, qsizetype characters)
{
    const QString bare = DocumentoSemMascara(text);
    if (bare.size() != characters) {
        return text;
    }
    QString out;
    qsizetype next = 0;
    for (QChar m : mask) {
        out += m == QLatin1Char('#') ? capital(bare.at(next++)) : m;
    }
    return out;
}

} // namespace

bool CPFValido(const QString& cpf)
{
    const std::vector<int> d = valuesOf(cpf, 0);
    if (d.size() != 11 || allSame(d)) {
        return false;
    }
    return checkDigit(d, 9, {10, 9, 8, 7, 6, 5, 4, 3, 2}) == d[9] &&
           checkDigit(d, 10, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}) == d[10];
}

bool CNPJValido(const QString& cnpj)
{
    const std::vector<int> d = valuesOf(cnpj, 12);
    if (d.size() != 14 || allSame(d)) {
        return false;
    }
    return checkDigit(d, 12, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d[12] &&
           checkDigit(d, 13, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d[13];
}

QString DocumentoSemMascara(const QString& documento)
{
    QString out;
    for (QChar c : documento) {
        if (!isPunctuation(c)) {
            out += c;
        }
    }
    return out;
}

QString FormataCNPJ(const QString& cnpj)
{
    return underMask(cnpj, QStringLiteral("##.###.###/####-##"), 14);
}

QString FormataCPF(const QString& cpf)
{
    return underMask(cpf, QStringLiteral("###.###.###-##"), 11);
}

QString CNPJNumerico(const QString& cnpj, const QString& campo)
{
    const QString bare = DocumentoSemMascara(cnpj);
    for (QChar c : bare) {
        if (!isDigit(c)) {
            throw vcl::EConvertError(
                QStringLiteral("O CNPJ %1 do campo %2 tem letras e o campo guarda só números")
                    .arg(cnpj, campo));
        }
    }
    return bare;
}
