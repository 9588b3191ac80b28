#include "src/data/TextoSQL.h"

#include <QRegularExpression>

#include <algorithm>

std::vector<TTrechoSQL> DivideSQL(const QString& sql)
{
    std::vector<TTrechoSQL> trechos;
    const int n = int(sql.size());
    int nivel = 0;
    int i = 0;
    int inicioCodigo = 0;
    int nivelCodigo = 0;
    auto fechaCodigo = [&](int fim, int nivelDoTrecho) {
        if (fim > inicioCodigo)
            trechos.push_back({TTrechoSQL::Codigo, inicioCodigo, fim - inicioCodigo, nivelDoTrecho});
    };
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar d = i + 1 < n ? sql.at(i + 1) : QChar();
        TTrechoSQL::Tipo tipo = TTrechoSQL::Codigo;
        int fim = i;
        if (c == QLatin1Char('\'')) {
            tipo = TTrechoSQL::Literal;
            fim = i + 1;
            while (fim < n) {
                if (sql.at(fim) == QLatin1Char('\'')) {
                    if (fim + 1 < n && sql.at(fim + 1) == QLatin1Char('\'')) {
                        fim += 2;
                        continue;
                    }
                    ++fim;
                    break;
                }
                ++fim;
            }
        } else if (c == QLatin1Char('"')) {
            tipo = TTrechoSQL::NomeEntreAspas;
            const int f = int(sql.indexOf(QLatin1Char('"'), i + 1));
            fim = f < 0 ? n : f + 1;
        } else if (c == QLatin1Char('/') && d == QLatin1Char('*')) {
            tipo = TTrechoSQL::Comentario;
            const int f = int(sql.indexOf(QLatin1String("*/"), i + 2));
            fim = f < 0 ? n : f + 2;
        } else if (c == QLatin1Char('-') && d == QLatin1Char('-')) {
            tipo = TTrechoSQL::Comentario;
            const int f = int(sql.indexOf(QLatin1Char('\n'), i + 2));
            fim = f < 0 ? n : f;
        }
        if (tipo == TTrechoSQL::Codigo) {
            // A parenthesis is a span of its own at the outer level; what follows it is a level
            // deeper (an opening one) or shallower (a closing one).
            if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
                fechaCodigo(i, nivelCodigo);
                if (c == QLatin1Char(')')) nivel = std::max(0, nivel - 1);
                trechos.push_back({TTrechoSQL::Codigo, i, 1, nivel});
                if (c == QLatin1Char('(')) ++nivel;
                inicioCodigo = i + 1;
                nivelCodigo = nivel;
            }
            ++i;
            continue;
        }
        fechaCodigo(i, nivelCodigo);
        trechos.push_back({tipo, i, fim - i, nivel});
        i = fim;
        inicioCodigo = fim;
        nivelCodigo = nivel;
    }
    fechaCodigo(n, nivelCodigo);
    return trechos;
}

namespace {

QString textoDoComentario(const QString& sql, const TTrechoSQL& t)
{
    QString s = sql.mid(t.inicio, t.tamanho);
    if (s.startsWith(QLatin1String("/*"))) {
        s = s.mid(2);
        if (s.endsWith(QLatin1String("*/"))) s.chop(2);
    } else {
        s = s.mid(2);
    }
    return s.trimmed();
}

QString nucleo(const QString& comentario)
{
    QString s = comentario.trimmed();
    if (s.startsWith(QLatin1String("/*")) && s.endsWith(QLatin1String("*/"))) s = s.mid(2, s.size() - 4);
    return s.trimmed();
}

} // namespace

int PosicaoComentario(const QString& sql, const QString& comentario, bool ultimo)
{
    const QString procurado = nucleo(comentario);
    int achado = -1;
    for (const TTrechoSQL& t : DivideSQL(sql)) {
        if (t.tipo != TTrechoSQL::Comentario) continue;
        if (textoDoComentario(sql, t).compare(procurado, Qt::CaseInsensitive) != 0) continue;
        achado = t.inicio;
        if (!ultimo) break;
    }
    return achado;
}

int PosicaoNoNivelDaInstrucao(const QString& sql, const QString& palavras)
{
    // Words separated by blanks in code; a comment between them is not looked through.
    const QStringList partes = palavras.simplified().split(QLatin1Char(' '));
    QString padrao = QStringLiteral("\\b");
    for (int k = 0; k < partes.size(); ++k) {
        if (k) padrao += QStringLiteral("\\s+");
        padrao += QRegularExpression::escape(partes.at(k));
    }
    padrao += QStringLiteral("\\b");
    const QRegularExpression re(padrao, QRegularExpression::CaseInsensitiveOption);
    int achado = -1;
    for (const TTrechoSQL& t : DivideSQL(sql)) {
        if (t.tipo != TTrechoSQL::Codigo || t.nivel != 0) continue;
        const QString trecho = sql.mid(t.inicio, t.tamanho);
        auto it = re.globalMatch(trecho);
        while (it.hasNext())
            achado = t.inicio + int(it.next().capturedStart());
    }
    return achado;
}

int LinhaDoComentario(const QStringList& linhas, const QString& comentario, bool ultimo)
{
    // Scanned as one text, so that a literal or comment over several lines is seen whole; an item
    // of the list may itself hold several lines.
    const QString texto = linhas.join(QLatin1Char('\n'));
    const QString procurado = nucleo(comentario);
    int posicao = -1;
    for (const TTrechoSQL& t : DivideSQL(texto)) {
        if (t.tipo != TTrechoSQL::Comentario) continue;
        if (textoDoComentario(texto, t).compare(procurado, Qt::CaseInsensitive) != 0) continue;
        posicao = t.inicio;
        if (!ultimo) break;
    }
    if (posicao < 0) return -1;
    int inicio = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        const int fim = inicio + int(linhas.at(i).size());
        if (posicao < fim || i + 1 == linhas.size()) return i;
        inicio = fim + 1;
    }
    return -1;
}

QString NomeEntreAspas(const QString& nome)
{
    QString s = nome;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}
