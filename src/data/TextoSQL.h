#pragma once
// Reading a statement's own structure in its text: where a marker comment stands and where a clause
// of the statement itself begins, never counting what stands inside string literals, quoted names,
// comments or parentheses (sub-selects, function calls). Screens that rewrite their statements
// (sorting by a title, filters) find their places with these, so that a word inside a literal or a
// sub-select is never taken for the statement's own.

#include <QString>
#include <QStringList>

#include <vector>

// The spans of a statement's text, in order; the text between spans is code.
struct TTrechoSQL
{
    enum Tipo
    {
        Codigo,
        Literal,        // '...' with '' inside
        NomeEntreAspas, // "..."
        Comentario,     // /* ... */ or -- to the end of the line
    };
    Tipo tipo;
    int inicio;  // position of the first character
    int tamanho; // characters, delimiters included
    int nivel;   // parentheses open before it, in code
};

std::vector<TTrechoSQL> DivideSQL(const QString& sql);

// The comments that mark where a list's statement takes its WHERE and ORDER BY clauses.
inline const QString MarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// The position of the comment whose text is exactly `comentario` ("/* Clausula ORDER BY */", compared
// without regard to letter case and blanks at its ends), outside literals; the last one when `ultimo`,
// else the first; -1 when there is none.
int PosicaoComentario(const QString& sql, const QString& comentario, bool ultimo = true);

// The position where the words (for example "ORDER BY", "WHERE", "GROUP BY") begin at the
// statement's own level: outside literals, quoted names, comments and parentheses, as whole words
// and in any letter case, with any blanks between them. The last occurrence; -1 when there is none.
int PosicaoNoNivelDaInstrucao(const QString& sql, const QString& palavras);

// The statement's lines with the first that holds the comment (outside literals), -1 when none:
// the last such line when `ultimo`.
int LinhaDoComentario(const QStringList& linhas, const QString& comentario, bool ultimo = true);

// A name in double quotes, a double quote inside doubled.
QString NomeEntreAspas(const QString& nome);
