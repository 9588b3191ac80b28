#pragma once
// Amounts in Portuguese words, as the amount-in-words component of the payment receipts and the
// promissory note gives them ("mil e um reais e dez centavos"), up to the trillions that the amount
// columns hold.
// With blank currency names it writes a bare number (the day and the year of a due date).

#include <QString>

class TExtenso
{
public:
    QString StrMoedaSingular = QStringLiteral("real");
    QString StrMoedaPlural = QStringLiteral("reais");
    QString StrCentSingular = QStringLiteral("centavo");
    QString StrCentPlural = QStringLiteral("centavos");
    // The words of value rounded to cents; negative amounts are written as their absolute value.
    QString Extenso(double value) const;
};

// The words of a whole number from 0 to 999.999.999.999.999.
QString NumeroPorExtenso(long long n);
