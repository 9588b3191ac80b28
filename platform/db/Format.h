#pragma once
// Number, date and mask formatting as the screens' display formats spell them, with the Brazilian
// separators of the ERP's workstations.

#include <QDateTime>
#include <QString>

namespace db {

struct FormatSettings
{
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
};

// The process-wide settings (the library sets the short date format at load).
FormatSettings& formatSettings();

// Formats a number with a picture such as ",0.00", "##,###,##0.00", "#,0.00;-#,0.00" or "0000":
// '0' and '#' digits, '.' the decimal point, ',' grouping, up to three ';' sections (positive,
// negative, zero), quoted literals. Rounds half away from zero on 15 significant digits.
QString FormatFloat(const QString& picture, double value, const FormatSettings& fs = formatSettings());

// Shortest text of a number with the decimal separator (15 significant digits).
QString FloatToStr(double value, const FormatSettings& fs = formatSettings());

// Formats a date-time with a picture such as "dd/mm/yyyy" or "dd/mm/yyyy hh:nn:ss" ("nn" minutes).
QString FormatDateTime(const QString& picture, const QDateTime& value);

// Applies an edit mask ("99.999.999/9999-99;0;_") to a value stored without the mask's literals.
QString FormatMaskText(const QString& editMask, const QString& value);

// Day numbers (day 0 = 30/12/1899, the time as the fraction) and date-times.
QDateTime dateTimeFromDays(double days);
double daysFromDateTime(const QDateTime& dt);

} // namespace db
