/*
 * Rewrites statement text, keeps the session's key lists and offers small text routines, one of
 * them a keyed scrambler. Block switching and line replacement take the lines out of a query,
 * change them through SubstituiTexto and put them back without running the statement. The key
 * lists work through queries of their own from NovaConsulta: a list is emptied first and then
 * filled one value at a time. CodificaTexto asks implantacao for the fixed part of its key at each
 * call, so a stored text can be read back only while that setting and the caller's key stay the
 * same.
 */
#include "src/data/FuncoesSQL.h"

#include "platform/db/Format.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/Implantacao.h"

#include <QRandomGenerator>

using db::EDatabaseError;
using db::TQuery;

void AtivaBlocosSQL(TQuery& consulta, const QStringList& blocos, bool ativa)
{
    // The lines are joined because a block may start on one line and end on another.
    QString s = consulta.SQL().join(QLatin1Char('\n'));
    for (const QString& n : blocos) {
        const QString busIni = ativa ? QStringLiteral("/*") + n + QStringLiteral("(R)")
                                     : QStringLiteral("/*") + n + QStringLiteral("(I)*/");
        const QString busFim =
            ativa ? n + QStringLiteral("(R)*/") : QStringLiteral("/*") + n + QStringLiteral("(F)*/");
        const QString novoIni = ativa ? QStringLiteral("/*") + n + QStringLiteral("(I)*/")
                                      : QStringLiteral("/*") + n + QStringLiteral("(R)");
        const QString novoFim =
            ativa ? QStringLiteral("/*") + n + QStringLiteral("(F)*/") : n + QStringLiteral("(R)*/");
        int from = 0;
        for (;;) {
            int a = s.indexOf(busIni, from);
            if (a < 0) break;
            int b = s.indexOf(busFim, a + int(busIni.size()) - (ativa ? 0 : 0));
            // an end marker before its start marker breaks the authors' rules: the block is left alone
            if (b < 0) break;
            int end = b + int(busFim.size());
            QString bloco = s.mid(a, end - a);
            bloco = SubstituiTexto(bloco, busIni, novoIni);
            bloco = SubstituiTexto(bloco, busFim, novoFim);
            bloco = ativa ? SubstituiTexto(bloco, QStringLiteral("::"), QStringLiteral(":"))
                          : SubstituiTexto(bloco, QStringLiteral(":"), QStringLiteral("::"));
            s = s.left(a) + bloco + s.mid(end);
            // The rewritten block has a new length, so the search resumes after its new end; the
            // same name may mark several blocks.
            from = a + int(bloco.size());
        }
    }
    consulta.SetSQL(s.split(QLatin1Char('\n')));
}

// Each line is searched alone, so an old text that runs across a line end is not found.
void SubstituiNoSQL(TQuery& consulta, const QString& antigo, const QString& novo)
{
    QStringList linhas = consulta.SQL();
    for (QString& l : linhas)
        l = SubstituiTexto(l, antigo, novo);
    consulta.SetSQL(linhas);
}

// The inserted text is not searched again, so the new text may contain the old one: ":" to "::"
// turns "a:b" into "a::b" and ends. An empty old text would match at the same place forever, hence
// the first test.
QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo)
{
    if (antigo.isEmpty()) return texto;
    QString out;
    int from = 0;
    for (;;) {
        int at = texto.indexOf(antigo, from);
        if (at < 0) break;
        out += QStringView(texto).mid(from, at - from);
        out += novo;
        from = at + int(antigo.size());
    }
    out += QStringView(texto).mid(from);
    return out;
}

// CR LF is reduced before the lone CR, or each such pair would count as two line ends. An empty
// line inside the text still adds its blank, so "a", "" and "b" give two blanks between the
// letters.
QString JuntaLinhas(const QString& texto)
{
    QString out;
    QString t = texto;
    // A line ends at CR LF, at LF or at a lone CR, as a string list reads a text.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& l : t.split(QLatin1Char('\n')))
        out += l.trimmed() + QLatin1Char(' ');
    return out.trimmed();
}

// GravaClausulaIn only inserts, so a list that is to be refilled under the same key has to be
// emptied here first.
void LimpaClausulaIn(int chave)
{
    auto q = NovaConsulta({QStringLiteral("DELETE NIMBO.CLAUSULA_IN WHERE CHAVE = :Chave")});
    q->ParamByName(QStringLiteral("Chave")).SetAsInteger(chave);
    q->ExecSQL();
}

// Adds one row per call. The type must be one of those listed: a 64-bit integer, a boolean or an
// invalid variant ends in the error, before any query is made.
void GravaClausulaIn(int chave, const QVariant& valor)
{
    QString coluna;
    QString texto;
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar: // a byte; a character (char, QChar) is no number and is refused below
        // The column text also closes the column list of the INSERT, so each case must bring its
        // own parenthesis.
        coluna = QStringLiteral("NUMERO ) ");
        texto = valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float
                    ? db::FloatToStr(valor.toDouble())
                    : QString::number(valor.toLongLong());
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        coluna = QStringLiteral("DATA )");
        QDateTime dt =
            valor.typeId() == QMetaType::QDate ? QDateTime(valor.toDate(), QTime(0, 0)) : valor.toDateTime();
        texto = db::valueToString(dbserver::Value::date(db::daysFromDateTime(dt)));
        break;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        coluna = QStringLiteral("CARACTER ) ");
        texto = valor.toString();
        break;
    default:
        throw EDatabaseError(QStringLiteral("Tipo de dado inválido!"));
    }
    auto q = NovaConsulta({QStringLiteral("INSERT INTO NIMBO.CLAUSULA_IN ( CHAVE , "), coluna,
                           QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    q->ParamByName(QStringLiteral("CHAVE")).SetAsInteger(chave);
    // Numbers and dates are bound as text too; only the column named above tells the kinds apart.
    q->ParamByName(QStringLiteral("DADOS")).SetAsString(texto);
    q->ExecSQL();
}

QString RemoveCaracteres(const QString& texto)
{
    static const QString fora = QStringLiteral("!:<>?Çç");
    QString out;
    for (QChar c : texto)
        if (!fora.contains(c)) out += c;
    return out;
}

// Each forbidden character becomes one hyphen, so the length stays and "12/34" and "12-34" give
// the same name.
QString NomeArquivoValido(const QString& texto)
{
    static const QString invalidos = QStringLiteral("\"*/:<>?\\|");
    QString out = texto;
    for (QChar& c : out)
        if (invalidos.contains(c)) c = QLatin1Char('-');
    return out;
}

// A number counts as true when it is not zero. A text may be true or false in either case, or a
// number: "0" is false, "2.5" is true. Other texts, and an invalid variant, raise the error
// instead of choosing a side.
QVariant EscolheValor(const QVariant& condicao, const QVariant& seVerdadeiro, const QVariant& seFalso)
{
    bool b = false;
    if (condicao.typeId() == QMetaType::Bool) {
        b = condicao.toBool();
    } else if (condicao.canConvert<double>() && condicao.typeId() != QMetaType::QString) {
        b = condicao.toDouble() != 0;
    } else {
        QString t = condicao.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            b = true;
        else if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            b = false;
        else {
            bool ok = false;
            double d = t.toDouble(&ok);
            if (!ok)
                throw EDatabaseError(
                    QStringLiteral("Could not convert variant of type (%1) into type (Boolean)")
                        .arg(QString::fromLatin1(condicao.typeName() ? condicao.typeName() : "Null")));
            b = d != 0;
        }
    }
    return b ? seVerdadeiro : seFalso;
}

namespace {

// Windows-1252 codes 0x80 to 0x9F and the characters they hold; the five codes the table leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) hold the characters of the same number.
constexpr char16_t windows1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// the Windows-1252 code of a character, 0 when it has none
int codigoWindows1252(char16_t c)
{
    // This range is settled before the direct one below: a control character here whose number the
    // table gives to another character is refused, since it would come back as that other one.
    if (c >= 0x80 && c <= 0x9F) {
        const bool indefinido = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
        return indefinido ? int(c) : 0;
    }
    if (c >= 1 && c <= 0xFF) return int(c);
    // Only characters above 0xFF get this far; the euro sign, 0x20AC, is entry 0 and gives 0x80.
    for (int i = 0; i < 32; ++i)
        if (windows1252[i] == c) return 0x80 + i;
    return 0;
}

} // namespace

// Mode "E" writes a random start byte and then one byte per character, each as two hexadecimal
// digits, so n characters give 2n + 2 digits and the same text differs between calls. Mode "D"
// needs no separate start value, because it reads that first byte back.
QString CodificaTexto(const QString& modo, const QString& texto, const QString& chave)
{
    if (modo != QLatin1String("E") && modo != QLatin1String("D")) return {};
    const QString k = chave + implantacao::chaveCodificacao();
    // The position counts from 1 and returns to 1 after the last key character. Both modes advance
    // it once per character, never for the start byte, which keeps them in step.
    int p = 0;
    auto nextKey = [&]() {
        p = p + 1 > int(k.size()) ? 1 : p + 1;
        return int(k[p - 1].unicode()) & 0xFF;
    };
    if (modo == QLatin1String("E")) {
        int s = int(QRandomGenerator::global()->bounded(256));
        QString out = QStringLiteral("%1").arg(s, 2, 16, QLatin1Char('0')).toUpper();
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const int c = codigoWindows1252(texto[i].unicode());
            if (c == 0) {
                // a character beyond U+FFFF is named whole, both of its halves
                const bool par =
                    texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
                throw EDatabaseError(
                    QStringLiteral(
                        "O caractere '%1' não pode ser codificado (não tem código em Windows-1252).")
                        .arg(texto.mid(i, par ? 2 : 1)));
            }
            // Each byte depends on the one before. With 16 before it, code 65 and key byte 49, the
            // sum is 81 and 81 xor 49 is stored as 96.
            s = ((s + c) % 255) ^ nextKey();
            out += QStringLiteral("%1").arg(s, 2, 16, QLatin1Char('0')).toUpper();
        }
        return out;
    }
    if (texto.size() % 2 != 0)
        throw EDatabaseError(QStringLiteral("'%1' is not a valid hexadecimal text").arg(texto));
    auto pair = [&](int i) {
        // two hexadecimal digits exactly: no blank, no sign
        auto digito = [](QChar c) {
            const char16_t u = QChar(c).toUpper().unicode();
            return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F');
        };
        bool ok = digito(texto[i]) && digito(texto[i + 1]);
        int v = ok ? texto.mid(i, 2).toInt(&ok, 16) : 0;
        if (!ok)
            throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value")
                                     .arg(QStringLiteral("$") + texto.mid(i, 2)));
        return v;
    };
    QString out;
    if (texto.isEmpty()) return out;
    int prev = pair(0);
    for (int i = 2; i < texto.size(); i += 2) {
        int v = pair(i);
        int d = v ^ nextKey();
        // Undoes the sum modulo 255. From the bytes 16 and 96 with key byte 49, 96 xor 49 is 81
        // and 81 - 16 gives 65 again; where the sum wrapped, as 200 + 65 to 10, 10 - 200 + 255
        // gives 65.
        int c = prev < d ? d - prev : d - prev + 255;
        // after a scrambled 255, a character of code 255 comes back as 0: no character has code 0
        if (c == 0) c = 255;
        out += c >= 0x80 && c <= 0x9F ? QChar(windows1252[c - 0x80]) : QChar(c);
        // The next step needs the stored byte, not the one freed of the key, because scrambling
        // chained on the stored byte.
        prev = v;
    }
    return out;
}

// Every character of the delimiters separates by itself. Empty pieces are kept, so "a;;b" gives
// three and "a;" gives two, while an empty text gives an empty list. Line ends are dropped, not
// treated as separators.
QStringList SeparaTexto(const QString& texto, const QString& delimitadores)
{
    QString t = texto;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    if (t.isEmpty()) return {};
    QStringList out;
    QString cur;
    for (QChar c : t) {
        if (delimitadores.contains(c)) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}
