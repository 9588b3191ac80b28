#pragma once
// Text helpers around the slip-registration requests: hexadecimal codes, the "\u" escapes left in the
// service's answers, and the message lines without accents.

#include <QString>

class TFMXUtils
{
public:
    // Each character's code as at least two upper-case hexadecimal digits.
    static QString StringToHex(const QString& S);
    // Each pair of digits as the character of that code; the first character is dropped and the rest
    // cut to 100, so the four digits of an escape give the character of their low byte.
    static QString HexToString(const QString& H);
    // The "\u" escapes of a JSON text turned back into their characters where the text stays JSON:
    // those of Latin-1 that may stand bare in a string; the others keep their escape.
    static QString ReplaceHexToString(const QString& H);
    // The text without double quotes.
    static QString ReplaceCommaText(const QString& ALista);
    // The text in 7-bit ASCII: accented letters lose their marks, other characters become "?".
    static QString RemoveAcento(const QString& AInputString);
};
