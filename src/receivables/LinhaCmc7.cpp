#include "src/receivables/LinhaCmc7.h"

#include "src/data/FuncoesSQL.h"
#include "src/data/FuncoesTexto.h"

using namespace Qt::StringLiterals;

QString LimpaLinhaCmc7(const QString& texto)
{
    return RemoveCaracteres(texto).trimmed();
}

QString ConfereLinhaCmc7(const QString& linha)
{
    int digitos = 0;
    for (QChar c : linha) {
        if (!c.isDigit() || c.unicode() > '9')
            return u"A linha do cheque tem caracteres que não são dígitos: leia ou digite a linha de novo."_s;
        ++digitos;
    }
    if (digitos != 30)
        return u"A linha do cheque tem %1 dígitos em vez de 30: leia ou digite a linha de novo."_s.arg(
            digitos);
    // the check digit at 8 is the second group's, at 19 the first's, at 30 the third's
    const bool ok = DigitoModulo(linha.mid(8, 10), 10) == linha.at(7).digitValue() &&
                    DigitoModulo(linha.mid(0, 7), 10) == linha.at(18).digitValue() &&
                    DigitoModulo(linha.mid(19, 10), 10) == linha.at(29).digitValue();
    if (!ok)
        return u"Os dígitos verificadores da linha do cheque não conferem: leia ou digite a linha de novo."_s;
    return {};
}

TLinhaCmc7 SeparaLinhaCmc7(const QString& linha)
{
    return {linha.mid(0, 3), linha.mid(3, 4), linha.mid(11, 6), linha.mid(23, 6), linha};
}
