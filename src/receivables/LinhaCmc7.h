#pragma once
// The CMC-7 line printed in magnetic ink at the foot of a Brazilian cheque: 30 digits in three
// groups, the first (bank, agency, the check digit of the second group), the second (clearing
// house, cheque number, cheque type), the third (the check digit of the first group, the account,
// its own check digit). Readers and typists add the group marks "<", ">" and ":" (and some readers
// "!", "?", "Ç"), which are not part of the line.

#include <QString>

struct TLinhaCmc7
{
    QString Banco;   // digits 1-3
    QString Agencia; // digits 4-7
    QString Cheque;  // digits 12-17
    QString Conta;   // digits 24-29
    QString Linha;   // the 30 digits
};

// The line without the marks a reader or a typist adds.
QString LimpaLinhaCmc7(const QString& texto);
// Why a cleaned line cannot be a cheque's, in the user's words; empty when it is one: 30 digits
// whose three check digits (modulo 10 of each group) hold.
QString ConfereLinhaCmc7(const QString& linha);
// The fields of a line that ConfereLinhaCmc7 accepted.
TLinhaCmc7 SeparaLinhaCmc7(const QString& linha);
