#pragma once
// Plain routines without database access: trimming and padding of texts, Portuguese month names,
// the parts of a date-time, and the check digits of bar codes, typeable lines, agencies, accounts
// and "nosso número" values. "Blank" is the space character only.

#include <QDateTime>
#include <QString>

#include <cstdint>

QString AllTrim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Replicate(QChar c, int count);
QString ReplicateStr(const QString& s, int count);
// "0" repeated (width - the length of s as given) times, then s trimmed.
QString StrZero(const QString& s, int width);
QString DeleteStr(const QString& s, int position, int count);
QString NomeMes(int mes);

struct TDataHoraPartes
{
    std::uint16_t Ano, Mes, Dia, Hora, Minuto, Segundo, Milissegundo;
};
TDataHoraPartes DecodificaDataHora(const QDateTime& dt);

QString SomenteDigitos15(const QString& s);
// False for a text of the wrong length; vcl::EConvertError for a non-digit.
bool ValidaCodigoBarras(const QString& codigo);
bool ValidaLinhaDigitavel(const QString& linha);
int DigitoModulo(const QString& s, int modulo);
// At most 7 digits (agency or account); longer texts and non-digits raise vcl::EConvertError.
QString DigitoModulo11Peso7(const QString& s);
// The full file name of the library that holds this code (not the host's).
QString CaminhoModulo();
