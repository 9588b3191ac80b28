#include "src/data/Documentos.h"

#include <vector>

namespace {

// The digits of a document written with its usual punctuation; empty when anything else is there.
std::vector<int> digitsOf(const QString& s)
{
    std::vector<int> d;
    for (QChar c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            d.push_back(c.unicode() - '0');
        } else if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/') &&
                   c != QLatin1Char(' ')) {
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

} // namespace

bool CPFValido(const QString& cpf)
{
    const std::vector<int> d = digitsOf(cpf);
    if (d.size() != 11 || allSame(d)) {
        return false;
    }
    return checkDigit(d, 9, {10, 9, 8, 7, 6, 5, 4, 3, 2}) == d[9] &&
           checkDigit(d, 10, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}) == d[10];
}

bool CNPJValido(const QString& cnpj)
{
    const std::vector<int> d = digitsOf(cnpj);
    if (d.size() != 14 || allSame(d)) {
        return false;
    }
    return checkDigit(d, 12, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d[12] &&
           checkDigit(d, 13, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d[13];
}
