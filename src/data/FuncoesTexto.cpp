/*
 * Trims, pads and cuts texts, computes and verifies modulo 10 and modulo 11 check digits, and
 * finds the path of the library it runs in. The routines keep no state between calls. Check digits
 * are summed from right to left with cycling weights, except in DigitoModulo11Peso7, which uses a
 * fixed weight for each position. The two validators and DigitoModulo11Peso7 read through digitAt,
 * which raises on a non-digit, while DigitoModulo skips such characters.
 */
#include "src/data/FuncoesTexto.h"

#include "platform/vcl/Component.h"

#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <dlfcn.h>

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' ')) {
        ++i;
    }
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) {
        --n;
    }
    return s.left(n);
}

QString AllTrim(const QString& s)
{
    return LTrim(RTrim(s));
}

// A zero or negative count gives an empty text, which StrZero relies on when its text is already
// wider than the width.
QString Replicate(QChar c, int count)
{
    return count > 0 ? QString(count, c) : QString();
}

QString ReplicateStr(const QString& s, int count)
{
    return count > 0 ? s.repeated(count) : QString();
}

// A longer text is never cut: "123" with width 2 stays "123".
QString StrZero(const QString& s, int width)
{
    return Replicate(QLatin1Char('0'), width - int(s.size())) + AllTrim(s);
}

// The position counts from 1, so "ABCDE" with position 2 and count 3 gives "AE". A position
// outside the text returns it unchanged, and a count beyond the end removes the rest.
QString DeleteStr(const QString& s, int position, int count)
{
    if (position < 1 || count <= 0 || position > s.size()) {
        return s;
    }
    QString r = s;
    r.remove(position - 1, count);
    return r;
}

QString NomeMes(int mes)
{
    static const char* nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                  "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

TDataHoraPartes DecodificaDataHora(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return {std::uint16_t(d.year()), std::uint16_t(d.month()),  std::uint16_t(d.day()),
            std::uint16_t(t.hour()), std::uint16_t(t.minute()), std::uint16_t(t.second()),
            std::uint16_t(t.msec())};
}

// "12.345-6" gives "000000000123456", and a text without digits gives fifteen zeros. More than
// fifteen digits are returned whole, so the result may be longer.
QString SomenteDigitos15(const QString& s)
{
    QString digits;
    for (QChar c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        }
    }
    // Leading zeros go first so that a number padded beyond fifteen positions can come back to
    // fifteen.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
        digits.remove(0, 1);
    }
    return digits.size() >= 15 ? digits : QString(15 - digits.size(), QLatin1Char('0')) + digits;
}

namespace {

int digitAt(const QString& s, qsizetype i)
{
    const QChar c = s.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
        throw vcl::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(c));
    }
    return c.unicode() - '0';
}

// Weights 2 and 1 alternate from the right, and the two digits of each product are added. For
// "18", 8 x 2 = 16 counts 7 and 1 x 1 counts 1; the sum 8 gives the digit 2.
int modulo10Field(const QString& s, qsizetype from, qsizetype to) // 0-based, inclusive
{
    int sum = 0, weight = 2;
    for (qsizetype i = to; i >= from; --i) {
        const int p = digitAt(s, i) * weight;
        sum += p / 10 + p % 10;
        weight = weight == 2 ? 1 : 2;
    }
    return sum % 10 == 0 ? 0 : 10 - sum % 10;
}

} // namespace

bool ValidaCodigoBarras(const QString& codigo)
{
    if (codigo.size() != 44) {
        return false;
    }
    int sum = 0, weight = 2;
    for (qsizetype i = 43; i >= 0; --i) {
        // The fifth character is the check digit itself. It is left out without using up a weight,
        // so the fourth takes the weight that follows the sixth's.
        if (i == 4) {
            continue;
        }
        sum += digitAt(codigo, i) * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so they become 1; a
    // remainder of 4 gives 7.
    const int dv = r == 0 || r == 1 || r == 10 ? 1 : 11 - r;
    return dv == digitAt(codigo, 4);
}

bool ValidaLinhaDigitavel(const QString& linha)
{
    if (linha.size() != 47) {
        return false;
    }
    // All characters are read first, because the comparisons below stop at the first mismatch and
    // could miss a non-digit further on. The last fifteen characters need only be digits.
    for (qsizetype i = 0; i < 47; ++i) {
        digitAt(linha, i);
    }
    return modulo10Field(linha, 0, 8) == digitAt(linha, 9) &&
           modulo10Field(linha, 10, 19) == digitAt(linha, 20) &&
           modulo10Field(linha, 21, 30) == digitAt(linha, 31);
}

// Skipped characters use up no weight, so "12-3" and "123" agree. For "123" modulo 11 sums 6 + 6 +
// 4 = 16, remainder 5, digit 6. Remainders 0 and 1 give 0 here, not 1 as in the bar code. A
// modulus other than 10 or 11 gives 0.
int DigitoModulo(const QString& s, int modulo)
{
    if (modulo != 10 && modulo != 11) {
        return 0;
    }
    int sum = 0, weight = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const QChar c = s.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            continue;
        }
        const int p = (c.unicode() - '0') * weight;
        if (modulo == 10) {
            sum += p / 10 + p % 10;
            weight = weight == 2 ? 1 : 2;
        } else {
            sum += p;
            weight = weight == 9 ? 2 : weight + 1;
        }
    }
    const int r = sum % modulo;
    if (modulo == 10) {
        return r == 0 ? 0 : 10 - r;
    }
    return r == 0 || r == 1 ? 0 : 11 - r;
}

// "1234" is read as "0001234": 5 + 8 + 9 + 8 = 30, remainder 8, digit 3. An empty text counts as
// seven zeros and gives "0".
QString DigitoModulo11Peso7(const QString& s)
{
    // StrZero counts its zeros with the blanks of the text, so " 12" would come out one digit short:
    // the number's own digits are padded to the seven positions instead.
    const QString n = AllTrim(s);
    if (n.size() > 7) {
        throw vcl::EConvertError(QStringLiteral("'%1' tem mais de 7 dígitos").arg(s));
    }
    const QString t = StrZero(n, 7);
    static const int weights[] = {2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 7; ++i) {
        sum += digitAt(t, i) * weights[i];
    }
    const int r = sum % 11;
    return QString::number(r == 0 || r == 1 ? 0 : 11 - r);
}

QString CaminhoModulo()
{
    // The loader keeps the name the module was opened by, which may be relative to a folder the
    // process has left; the kernel's map of the process names the file by its full path.
    const auto here = reinterpret_cast<std::uintptr_t>(&CaminhoModulo);
    if (std::FILE* maps = std::fopen("/proc/self/maps", "re")) {
        char line[4096 + 128];
        QString found;
        while (found.isEmpty() && std::fgets(line, sizeof line, maps)) {
            unsigned long from = 0, to = 0;
            int pathAt = 0;
            // The %n does not count in the result, so 2 means both addresses were read and pathAt
            // tells whether the scan reached the path. The end address lies outside the range, and
            // the slash rules out mappings without a file.
            if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &from, &to, &pathAt) >= 2 && pathAt > 0 &&
                here >= from && here < to && line[pathAt] == '/') {
                found = QString::fromLocal8Bit(line + pathAt).trimmed();
            }
        }
        std::fclose(maps);
        if (!found.isEmpty()) {
            return found;
        }
    }
    Dl_info info{};
    // Reached when the map cannot be opened or names no file; a relative name is then completed
    // from the current folder.
    if (dladdr(reinterpret_cast<void*>(&CaminhoModulo), &info) && info.dli_fname && *info.dli_fname) {
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    }
    return {};
}
