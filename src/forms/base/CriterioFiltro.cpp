/*
 * Reads a typed filter criterion and writes it again as an SQL condition with quoted column names
 * and bound values. LeCriterioFiltro creates a LeitorCriterio, which splits the text into tokens
 * and then walks them once, forwards, from Expressao down to Valor. Operands travel upwards as
 * Operando records; a typed value stays pending until Predicado, Conta or Chamada knows what it
 * stands against, and Liga then converts it and adds it to valores. Whatever cannot be read throws
 * ErroCriterio, which LeCriterioFiltro turns into a message.
 */
#include "src/forms/base/CriterioFiltro.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Deeper nesting than this is no criterion a person writes.
const int ProfundidadeMaxima = 64;

} // namespace

// Booleans count as numbers, so a value against a Boolean column goes through LeNumero and is
// bound by Converte as a float.
bool EhNumero(db::TFieldType t)
{
    return t == db::ftInteger || t == db::ftFloat || t == db::ftCurrency || t == db::ftBoolean;
}
// Both date kinds are treated alike: Converte decides between a date and a date with time by the
// value typed, not by the column.
bool EhData(db::TFieldType t)
{
    return t == db::ftDate || t == db::ftDateTime;
}

// The inner quotes are doubled before the outer ones go on: O'Neil becomes 'O''Neil'.
QString EntreAspasSimples(const QString& s)
{
    QString r = s;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// Gives the number with a dot for decimals, or nothing when the text is no number, the empty text
// included. The Brazilian form is tried first, so a dot before exactly three digits separates
// thousands: "1.234,56" gives 1234.56 and "1.234" gives 1234, while "1.23" fails that pattern and
// is taken as SQL writes it.
std::optional<QString> LeNumero(const QString& valor)
{
    const QString s = valor.trimmed();
    static const QRegularExpression brasileiro(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
    static const QRegularExpression sql(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (brasileiro.match(s).hasMatch()) {
        QString r = s;
        // The thousands dots must go before the comma becomes a dot, or the decimal dot would be
        // removed with them.
        r.remove(QLatin1Char('.'));
        r.replace(QLatin1Char(','), QLatin1Char('.'));
        return r;
    }
    if (sql.match(s).hasMatch()) return s;
    return std::nullopt;
}

namespace {

// A date "dd/mm/aaaa" (or with "-"), with an optional time "hh:mm[:ss]".
std::optional<QDateTime> LeData(const QString& valor)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto m = re.match(valor.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // The pattern checks only the digits; QDate refuses what is not in the calendar, such as
    // 31/02/2024. Its arguments run year, month, day, hence the groups in reverse.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid()) return std::nullopt;
    QTime t(0, 0);
    // Without a time the result is midnight. Seconds left out give an empty group, which toInt
    // reads as 0, so "5/3/2024 14:30" is 14:30:00.
    if (m.capturedLength(4) > 0) {
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!t.isValid()) return std::nullopt;
    }
    return QDateTime(d, t);
}

} // namespace

// Lower case does not pass: CODIGO is plain, codigo and 1CODIGO are not.
bool NomeSimples(const QString& nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9_$#]*$"));
    return re.match(nome).hasMatch();
}

// An exact match wins over one that differs in case, so two columns named Nome and NOME can both
// be reached. The pointer leads into `campos` and holds only while that vector is unchanged; null
// means no such field.
const TCampoFiltro* AchaCampo(const std::vector<TCampoFiltro>& campos, const QString& nome)
{
    for (const auto& c : campos)
        if (c.Nome == nome) return &c;
    for (const auto& c : campos)
        if (c.Nome.compare(nome, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

namespace {

// A name in double quotes, as SQL writes a name that is not plain.
QString NomeEntreAspas(const QString& nome)
{
    // A quote inside the name is doubled first, so that it cannot end the quoted name: a"b becomes
    // "a""b".
    QString s = nome;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// ---- the criterion, read into its parts ----

struct Token
{
    enum Tipo
    {
        // Closes a list that was read to its end. It is also what Falha takes as a criterion that
        // stops too early.
        Fim,
        Nome,
        NomeAspas,
        Texto,
        Numero,
        Simbolo,
        Invalido, // what cannot be read; the message says why
    };
    Tipo tipo = Fim;
    QString valor;    // the name, the text without its quotes, the number, the symbol
    QString original; // as it was typed
    QString mensagem;
};

QString NaoEntendido(const QString& trecho)
{
    return QStringLiteral("Não foi entendido no critério: \"%1\".").arg(trecho);
}

// The criterion's tokens up to the first that cannot be read, which ends the list; the reader
// refuses it only when it gets there, so that the message names the first thing not understood.
std::vector<Token> DivideCriterio(const QString& s)
{
    // The list ends in Fim or in Invalido, whichever comes first, and the reader counts on that
    // closing token to know where to stop.
    std::vector<Token> r;
    auto invalido = [&](const QString& trecho, const QString& mensagem) {
        r.push_back({Token::Invalido, trecho, trecho, mensagem});
        return r;
    };
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int ini = i;
        const QChar d = i + 1 < n ? s.at(i + 1) : QChar();
        if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('_') ||
                             s.at(i) == QLatin1Char('$') || s.at(i) == QLatin1Char('#')))
                ++i;
            r.push_back({Token::Nome, s.mid(ini, i - ini), s.mid(ini, i - ini)});
        } else if (c == QLatin1Char('"')) {
            const int f = int(s.indexOf(QLatin1Char('"'), i + 1));
            if (f < 0)
                return invalido(s.mid(ini),
                                QStringLiteral("O nome %1 não tem a aspa final.").arg(s.mid(ini)));
            i = f + 1;
            r.push_back({Token::NomeAspas, s.mid(ini + 1, f - ini - 1), s.mid(ini, i - ini)});
        } else if (c == QLatin1Char('\'')) {
            QString v;
            bool fechado = false;
            ++i;
            while (i < n) {
                // Two quotes in a row stand for one inside the text, so 'O''Neil' yields the value
                // O'Neil; a single one closes it. The token keeps the typed form as well, for
                // messages.
                if (s.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('\'')) {
                        v += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    fechado = true;
                    break;
                }
                v += s.at(i++);
            }
            if (!fechado)
                return invalido(s.mid(ini),
                                QStringLiteral("O texto %1 não tem a aspa final.").arg(s.mid(ini)));
            r.push_back({Token::Texto, v, s.mid(ini, i - ini)});
        } else if (c.isDigit() || (c == QLatin1Char('.') && d.isDigit())) {
            // At most one dot is taken and no comma, as the comma separates list items and
            // arguments: IN (1,5) has two values, whereas '1,5' in quotes reaches LeNumero as one
            // number when compared with a numeric column.
            while (i < n && s.at(i).isDigit())
                ++i;
            if (i < n && s.at(i) == QLatin1Char('.')) {
                ++i;
                while (i < n && s.at(i).isDigit())
                    ++i;
            }
            // Letters stuck to a number are taken along, so that the message names 12abc whole
            // instead of reading 12 and complaining about abc.
            if (i < n && (s.at(i).isLetter() || s.at(i) == QLatin1Char('_'))) {
                while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('_')))
                    ++i;
                return invalido(s.mid(ini, i - ini), NaoEntendido(s.mid(ini, i - ini)));
            }
            r.push_back({Token::Numero, s.mid(ini, i - ini), s.mid(ini, i - ini)});
        } else {
            // Pairs are tried before single characters, or <= would come out as < followed by =.
            // The spelling != is passed on as <>, while the token's original keeps what was typed.
            const QString dois = s.mid(i, 2);
            if (dois == QLatin1String("<>") || dois == QLatin1String("!=") || dois == QLatin1String("<=") ||
                dois == QLatin1String(">=")) {
                i += 2;
                r.push_back(
                    {Token::Simbolo, dois == QLatin1String("!=") ? QStringLiteral("<>") : dois, dois});
            } else if (dois == QLatin1String("--") || dois == QLatin1String("/*") ||
                       dois == QLatin1String("*/") || dois == QLatin1String("||")) {
                // Comment marks and || are refused as pairs, so a message shows both characters.
                // Without this, -- would pass as two minus signs; written apart, as in A - -3,
                // they are still read.
                return invalido(dois, NaoEntendido(dois));
            } else if (QStringLiteral("=<>(),-+*/").contains(c)) {
                ++i;
                r.push_back({Token::Simbolo, QString(c), QString(c)});
            } else {
                return invalido(QString(c), NaoEntendido(QString(c)));
            }
        }
    }
    r.push_back({Token::Fim, QString(), QString()});
    return r;
}

// The functions a criterion may call, with the number of arguments each takes.
struct Funcao
{
    // The spelling here is also the one Chamada writes to the statement, whatever case the user
    // typed.
    const char* nome;
    int minimo, maximo;
};
// This table decides which calls are accepted, but Chamada decides how their arguments are bound.
// A function added here without a branch there is treated as a text function of one argument.
constexpr Funcao Funcoes[] = {
    {"UPPER", 1, 1}, {"LOWER", 1, 1},  {"TRIM", 1, 1},  {"LTRIM", 1, 1}, {"RTRIM", 1, 1}, {"LENGTH", 1, 1},
    {"NVL", 2, 2},   {"SUBSTR", 2, 3}, {"TRUNC", 1, 2}, {"ROUND", 1, 2}, {"ABS", 1, 1},
};

const Funcao* AchaFuncao(const QString& nome)
{
    for (const Funcao& f : Funcoes)
        if (nome.compare(QLatin1String(f.nome), Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// Reads the criterion by the grammar
//   expressão := termo { OR termo }      termo := fator { AND fator }
//   fator     := NOT fator | "(" expressão ")" | predicado
//   predicado := operando ( comparação operando | [NOT] LIKE operando
//                         | [NOT] IN "(" operando {"," operando} ")"
//                         | [NOT] BETWEEN operando AND operando | IS [NOT] NULL )
//   operando  := produto { ("+" | "-") produto }     produto := unário { ("*" | "/") unário }
//   unário    := "-" unário | campo | função "(" operando {"," operando} ")" | valor
//   valor     := 'texto' | número | TO_DATE('texto' [, 'formato'])
// where a predicate names at least one column and the functions are those of Funcoes. It writes
// the criterion again: each column by its own name in double quotes, each value a parameter
// bound with the kind of what it is compared with (the column, or what the function gives).
class LeitorCriterio
{
public:
    // The reader keeps a reference to `campos`, so the vector must outlive it. `nomesUsados` holds
    // parameter names without their colon, since Vincula compares them that way.
    LeitorCriterio(const QString& texto, const std::vector<TCampoFiltro>& campos, QStringList nomesUsados)
        : tokens_(DivideCriterio(texto)), campos_(campos), usados_(std::move(nomesUsados))
    {
    }

    // An expression can end before the text does, as in A = 1 B = 2, which stops at B; that rest
    // is refused here. An empty criterion fails further down, in Valor, as ending too early. The
    // tokens are used up, so a reader serves for one call.
    QString Le()
    {
        QString out;
        Expressao(out, 0);
        if (atual().tipo != Token::Fim) Falha();
        return out;
    }

    // The parameters belong to their places in the condition by name. Their order here is not a
    // promise, since C++ does not fix which of two Liga calls joined by + runs first.
    std::vector<TValorParametro> valores;

private:
    // A part of a predicate as written again. A value waits for its kind (`pendente`) until it
    // is known what it is compared with, and is bound then.
    struct Operando
    {
        QString sql;
        db::TFieldType tipo = db::ftUnknown; // ftString, a number kind or a date kind once known
        QString descricao;                   // what a message names: the column or the expression
        bool pendente = false;
        QString valor;       // the value's text
        // Set for TO_DATE values, which Converte then refuses against a number or a text.
        bool data = false;   // written as TO_DATE
        bool numero = false; // written as a number
        // Carried upwards through sums and function calls, so that Predicado can refuse a
        // comparison without a column, such as 1 = 1.
        bool temCampo = false;
    };

    // p_ comes to rest on the closing token, as none of the methods steps over Fim or Invalido.
    const Token& atual() const { return tokens_[p_]; }
    // Keywords are ordinary Nome tokens told apart by their text, in either case. A name in double
    // quotes has another kind, so "OR" in quotes can still be a column.
    bool EhPalavra(const char* w) const
    {
        return atual().tipo == Token::Nome &&
               atual().valor.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    // Moves on only when the word is there, which lets the callers try one alternative after
    // another without stepping back. Simbolo works the same way.
    bool Palavra(const char* w)
    {
        if (!EhPalavra(w)) return false;
        ++p_;
        return true;
    }
    bool EhSimbolo(const char* s) const
    {
        return atual().tipo == Token::Simbolo && atual().valor == QLatin1String(s);
    }
    bool Simbolo(const char* s)
    {
        if (!EhSimbolo(s)) return false;
        ++p_;
        return true;
    }
    // The message depends on the token where reading stopped: the end of the text, a token that
    // DivideCriterio could not read and explained itself, or a good one in the wrong place.
    [[noreturn]] void Falha() const
    {
        if (atual().tipo == Token::Fim)
            throw ErroCriterio{QStringLiteral("O critério termina antes do esperado.")};
        if (atual().tipo == Token::Invalido) throw ErroCriterio{atual().mensagem};
        throw ErroCriterio{NaoEntendido(atual().original)};
    }
    void Espera(const char* s)
    {
        if (!Simbolo(s)) Falha();
    }
    // Puts the typed tokens from `inicio` up to the current one together for a message, not for
    // the statement. Spacing is made even: UPPER( NOME ) comes out as UPPER(NOME).
    QString OriginalDesde(std::size_t inicio) const
    {
        QString o;
        for (std::size_t k = inicio; k < p_; ++k) {
            const QString& t = tokens_[k].original;
            const bool junto = o.isEmpty() || o.endsWith(QLatin1Char('(')) || t == QLatin1String("(") ||
                               t == QLatin1String(")") || t == QLatin1String(",");
            o += (junto ? QString() : QStringLiteral(" ")) + t;
        }
        return o;
    }

    void Expressao(QString& out, int nivel)
    {
        // `nivel` counts the parentheses and NOTs around this point. Sixty-four are accepted and
        // the next one is refused, which keeps this recursion shallow.
        if (nivel > ProfundidadeMaxima)
            throw ErroCriterio{QStringLiteral("O critério encadeia parênteses ou NOT demais.")};
        // OR joins whole AND chains, the precedence SQL itself uses, so A = 1 OR B = 2 AND C = 3
        // can be written again without added parentheses and keep its meaning.
        Termo(out, nivel);
        while (Palavra("OR")) {
            out += QStringLiteral(" OR ");
            Termo(out, nivel);
        }
    }
    void Termo(QString& out, int nivel)
    {
        Fator(out, nivel);
        while (Palavra("AND")) {
            out += QStringLiteral(" AND ");
            Fator(out, nivel);
        }
    }
    void Fator(QString& out, int nivel)
    {
        // Checked here as well because a chain of NOTs calls Fator directly and does not pass
        // through Expressao.
        if (nivel > ProfundidadeMaxima)
            throw ErroCriterio{QStringLiteral("O critério encadeia parênteses ou NOT demais.")};
        if (Palavra("NOT")) {
            out += QStringLiteral("NOT ");
            // An opening parenthesis in this place is taken as a group of conditions, so an
            // operand cannot begin with one: in (A + 1) > 2 the inner predicate finds ")" where
            // its comparison should be, and fails.
            Fator(out, nivel + 1);
        } else if (Simbolo("(")) {
            out += QLatin1Char('(');
            Expressao(out, nivel + 1);
            Espera(")");
            out += QLatin1Char(')');
        } else {
            Predicado(out);
        }
    }

    // Looks the current name up and moves on only when it is a field; otherwise the token stays
    // current. A quoted name goes through the same lookup and may also differ in case.
    const TCampoFiltro* Campo()
    {
        const Token& t = atual();
        if (t.tipo != Token::Nome && t.tipo != Token::NomeAspas) return nullptr;
        const TCampoFiltro* c = AchaCampo(campos_, t.valor);
        if (!c) return nullptr;
        ++p_;
        return c;
    }

    // Reads the left operand, then tries each kind of comparison in turn. In each, one operand
    // serves as `guia`, whose kind the pending values take. With a float column PRECO, the
    // criterion PRECO > '1.234,56' has PRECO as guide: the text is bound as 1234.56 and the output
    // is the quoted column, the operator and a parameter.
    void Predicado(QString& out)
    {
        const std::size_t inicio = p_;
        Operando esq = Soma(true);
        bool temCampo = esq.temCampo;
        // Captures temCampo by reference, so it must be called after the other operands have added
        // theirs; 5 < QTD is accepted because of its right side.
        auto exigeCampo = [&] {
            if (!temCampo) throw ErroCriterio{NaoEntendido(tokens_[inicio].original)};
        };
        if (Palavra("IS")) {
            const bool nao = Palavra("NOT");
            if (!Palavra("NULL")) Falha();
            exigeCampo();
            // Nothing is bound here: a bare value has no column and was refused one line earlier,
            // so esq is already written.
            out += Liga(esq, esq) + (nao ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
            return;
        }
        // A NOT in this place belongs to LIKE, IN or BETWEEN. If none of them follows, it is
        // refused before the plain comparisons are tried.
        const bool nao = Palavra("NOT");
        const QString neg = nao ? QStringLiteral(" NOT") : QString();
        if (Palavra("LIKE")) {
            if (EhData(esq.tipo))
                throw ErroCriterio{
                    QStringLiteral("LIKE não se aplica ao campo de data %1.").arg(esq.descricao)};
            Operando modelo = Soma(false);
            temCampo = temCampo || modelo.temCampo;
            exigeCampo();
            // Both sides are bound as text whatever the column's kind. With the integer column
            // itself as guide, CODIGO LIKE '12%' would be refused, as '12%' is no number.
            const Operando texto = ComoTexto(esq);
            out += Liga(esq, texto) + neg + QStringLiteral(" LIKE ") + Liga(modelo, texto);
            return;
        }
        if (Palavra("IN")) {
            Espera("(");
            std::vector<Operando> lista{Soma(false)};
            while (Simbolo(","))
                lista.push_back(Soma(false));
            Espera(")");
            for (const Operando& o : lista)
                temCampo = temCampo || o.temCampo;
            exigeCampo();
            // The left operand sets the kind for the whole list. When it is a bare value, as in 5
            // IN (A, B), the first item does; if that is a value too, Liga goes by how it was
            // written.
            const Operando& guia = esq.pendente ? lista.front() : esq;
            out += Liga(esq, guia) + neg + QStringLiteral(" IN (");
            for (std::size_t k = 0; k < lista.size(); ++k)
                out += (k ? QStringLiteral(", ") : QString()) + Liga(lista[k], guia);
            out += QLatin1Char(')');
            return;
        }
        if (Palavra("BETWEEN")) {
            Operando de = Soma(false);
            // This AND is consumed here, before control returns to Termo, which would otherwise
            // take it as joining two conditions.
            if (!Palavra("AND")) Falha();
            Operando ate = Soma(false);
            temCampo = temCampo || de.temCampo || ate.temCampo;
            exigeCampo();
            // The first operand of known kind leads. There is one, because exigeCampo has just
            // made sure of a column and a pending value has none.
            const Operando& guia = !esq.pendente ? esq : !de.pendente ? de : ate;
            out += Liga(esq, guia) + neg + QStringLiteral(" BETWEEN ") + Liga(de, guia) +
                   QStringLiteral(" AND ") + Liga(ate, guia);
            return;
        }
        if (nao) Falha();
        // DivideCriterio delivers each operator as one token, so the order of this list does not
        // matter.
        for (const char* op : {"=", "<>", "<=", ">=", "<", ">"}) {
            if (!Simbolo(op)) continue;
            Operando dir = Soma(false);
            temCampo = temCampo || dir.temCampo;
            exigeCampo();
            const Operando& guia = esq.pendente ? dir : esq;
            out +=
                Liga(esq, guia) + QLatin1Char(' ') + QLatin1String(op) + QLatin1Char(' ') + Liga(dir, guia);
            return;
        }
        // An operand with no comparison after it, such as a Boolean column alone, is not accepted.
        Falha();
    }

    // An operand: sums and differences of products.
    Operando Soma(bool inicioPredicado)
    {
        const std::size_t inicio = p_;
        // Joins from the left, so A - 1 - 2 means (A - 1) - 2. Products are complete before they
        // get here, and the new text therefore needs no parentheses to keep the order of
        // calculation.
        Operando r = Produto(inicioPredicado);
        while (EhSimbolo("+") || EhSimbolo("-")) {
            const QString op = atual().valor;
            ++p_;
            Operando b = Produto(false);
            r = Conta(r, op, b, inicio);
        }
        return r;
    }
    Operando Produto(bool inicioPredicado)
    {
        const std::size_t inicio = p_;
        Operando r = Unario(inicioPredicado);
        while (EhSimbolo("*") || EhSimbolo("/")) {
            const QString op = atual().valor;
            ++p_;
            Operando b = Unario(false);
            r = Conta(r, op, b, inicio);
        }
        return r;
    }
    Operando Unario(bool inicioPredicado)
    {
        const std::size_t inicio = p_;
        if (Simbolo("-")) {
            // A minus right before a number becomes part of the value: -5 stays pending and is
            // later bound as one negative number, which LeNumero accepts.
            if (atual().tipo == Token::Numero) {
                Operando v = Valor();
                v.valor.prepend(QLatin1Char('-'));
                v.descricao.prepend(QLatin1Char('-'));
                return v;
            }
            Operando o = Unario(false);
            // A pending value, such as a quoted text, has no known kind yet and cannot change
            // sign.
            if (o.pendente || !(EhNumero(o.tipo) || o.tipo == db::ftFloat))
                throw ErroCriterio{
                    QStringLiteral("%1 não é um número para trocar de sinal.").arg(o.descricao)};
            // in parentheses: a sign changed twice must never read "--", a comment to the server
            o.sql = o.sql.startsWith(QLatin1Char('-')) ? QStringLiteral("-(") + o.sql + QLatin1Char(')')
                                                       : QStringLiteral("-") + o.sql;
            o.descricao = OriginalDesde(inicio);
            return o;
        }
        const Token& t = atual();
        // TO_DATE is left to Valor, since it makes a value and not a call on operands.
        if ((t.tipo == Token::Nome || t.tipo == Token::NomeAspas) && !EhPalavra("TO_DATE")) {
            // Looking one token ahead stays within the list, because a Nome is followed at least
            // by the closing token.
            const bool chamada = t.tipo == Token::Nome && tokens_[p_ + 1].tipo == Token::Simbolo &&
                                 tokens_[p_ + 1].valor == QLatin1String("(");
            if (chamada) {
                if (const Funcao* f = AchaFuncao(t.valor)) return Chamada(*f);
                if (!AchaCampo(campos_, t.valor))
                    throw ErroCriterio{
                        QStringLiteral(
                            "Não foi entendido no critério: a função %1 não é das que o filtro aceita.")
                            .arg(t.valor)};
            }
            if (const TCampoFiltro* c = Campo()) {
                Operando o;
                // The field's own spelling goes into the statement, not the typed one: quoted
                // names are case-sensitive in SQL, so nome typed for NOME must be written as NOME.
                o.sql = NomeEntreAspas(c->Nome);
                // Kinds that are neither number nor date, memos for example, are compared as text.
                o.tipo = EhNumero(c->Tipo) || EhData(c->Tipo) ? c->Tipo : db::ftString;
                o.descricao = c->Nome;
                o.temCampo = true;
                return o;
            }
            // The flag only chooses the message. The first operand of a predicate or of a function
            // argument was meant to be a field, so the user is told that it is not one.
            if (inicioPredicado)
                throw ErroCriterio{
                    QStringLiteral("Não foi entendido no critério: \"%1\" não é um campo desta lista.")
                        .arg(t.valor)};
            throw ErroCriterio{NaoEntendido(t.valor)};
        }
        return Valor();
    }

    Operando Chamada(const Funcao& f)
    {
        const std::size_t inicio = p_;
        const QString nome = QString::fromLatin1(f.nome);
        p_ += 2; // the name and "("
        std::vector<Operando> args{Soma(true)};
        while (Simbolo(","))
            args.push_back(Soma(true));
        Espera(")");
        Operando r;
        r.descricao = OriginalDesde(inicio);
        // The count is checked after the closing parenthesis, so that the message can show the
        // call whole.
        if (int(args.size()) < f.minimo || int(args.size()) > f.maximo)
            throw ErroCriterio{
                (f.minimo == f.maximo
                     ? QStringLiteral("A função %1 pede %2 argumento(s): %3.").arg(nome).arg(f.minimo)
                     : QStringLiteral("A função %1 pede de %2 a %3 argumentos: %4.")
                           .arg(nome)
                           .arg(f.minimo)
                           .arg(f.maximo))
                    .arg(r.descricao)};
        for (const Operando& a : args)
            r.temCampo = r.temCampo || a.temCampo;
        // Guides for arguments whose kind the function dictates. They carry the call's text as
        // description, so a bad argument's message points to the function.
        const Operando numero = ComoNumero(r.descricao, db::ftFloat);
        const Operando posicao = ComoNumero(r.descricao, db::ftInteger);
        QStringList sql;
        if (nome == QLatin1String("NVL")) {
            // Both arguments share one kind, led by the first that is not a bare value, and the
            // result takes it over: in NVL(DESCONTO, 0) > 5 the 0 and the 5 both follow the column
            // DESCONTO.
            const Operando& guia = args[0].pendente ? args[1] : args[0];
            sql << Liga(args[0], guia) << Liga(args[1], guia);
            r.tipo = guia.pendente ? TipoDoValor(guia) : guia.tipo;
        } else if (nome == QLatin1String("SUBSTR")) {
            sql << Liga(args[0], ComoTexto(args[0]));
            // Start and length are bound as whole numbers, while the result is text:
            // SUBSTR(CODIGO, 1, 2) = 12 compares with the text 12.
            for (std::size_t k = 1; k < args.size(); ++k)
                sql << Liga(args[k], posicao);
            r.tipo = db::ftString;
        } else if (nome == QLatin1String("TRUNC") || nome == QLatin1String("ROUND")) {
            // TRUNC of a date gives a date, which lets TRUNC(DATA) = '05/03/2024' read its text as
            // one. Any other TRUNC, and ROUND, work on numbers.
            const bool data = nome == QLatin1String("TRUNC") && !args[0].pendente && EhData(args[0].tipo);
            if (data && args.size() > 1)
                throw ErroCriterio{
                    QStringLiteral("A função TRUNC de uma data pede só a data: %1.").arg(r.descricao)};
            sql << Liga(args[0], data ? args[0] : numero);
            if (args.size() > 1) sql << Liga(args[1], posicao);
            r.tipo = data ? db::ftDateTime : db::ftFloat;
        } else if (nome == QLatin1String("ABS")) {
            sql << Liga(args[0], numero);
            r.tipo = db::ftFloat;
        } else if (nome == QLatin1String("LENGTH")) {
            sql << Liga(args[0], ComoTexto(args[0]));
            r.tipo = db::ftFloat;
        } else { // the text functions
            sql << Liga(args[0], ComoTexto(args[0]));
            r.tipo = db::ftString;
        }
        // The result is no longer pending even when its arguments were bare values, since the
        // function has settled its kind.
        r.sql = nome + QLatin1Char('(') + sql.join(QStringLiteral(", ")) + QLatin1Char(')');
        return r;
    }

    // a op b, of numbers, or a date plus or minus days, or the days between two dates.
    Operando Conta(const Operando& a, const QString& op, const Operando& b, std::size_t inicio)
    {
        Operando r;
        r.descricao = OriginalDesde(inicio);
        r.temCampo = a.temCampo || b.temCampo;
        const bool somaOuDiferenca = op == QLatin1String("+") || op == QLatin1String("-");
        const bool dataA = !a.pendente && EhData(a.tipo), dataB = !b.pendente && EhData(b.tipo);
        // Bare values are skipped in this check; their turn comes in Liga, which refuses those
        // that are no number.
        for (const Operando* o : {&a, &b}) {
            if (!o->pendente && !EhNumero(o->tipo) && !EhData(o->tipo))
                throw ErroCriterio{QStringLiteral("%1 não é número nem data: não entra na conta %2.")
                                       .arg(o->descricao, r.descricao)};
            if (!o->pendente && EhData(o->tipo) && !somaOuDiferenca)
                throw ErroCriterio{
                    QStringLiteral("A data %1 só soma ou subtrai dias: %2.").arg(o->descricao, r.descricao)};
        }
        if (dataA && dataB && op != QLatin1String("-"))
            throw ErroCriterio{QStringLiteral("Não se somam duas datas: %1.").arg(r.descricao)};
        if (!dataA && dataB && op == QLatin1String("-"))
            throw ErroCriterio{QStringLiteral("Não se subtrai uma data de um número: %1.").arg(r.descricao)};
        const Operando numero = ComoNumero(r.descricao, db::ftFloat);
        // A typed value enters a calculation as a number, so DATA + 5 adds five days. Dates take
        // part as columns or as the results of functions and sums, not as typed values.
        r.sql = Liga(a, numero) + QLatin1Char(' ') + op + QLatin1Char(' ') + Liga(b, numero);
        // Two dates leave a number of days, one date gives a date again, and numbers give a
        // number. What this is compared with is bound accordingly: DATA - EMISSAO > 30 binds 30 as
        // a float.
        r.tipo = (dataA && dataB) ? db::ftFloat : (dataA || dataB) ? db::ftDateTime : db::ftFloat;
        return r;
    }

    // One value as typed: a text, a number or TO_DATE('...' [, 'DD/MM/YYYY']).
    Operando Valor()
    {
        const std::size_t inicio = p_;
        Operando v;
        // The text is not interpreted yet: '05/03/2024' becomes a date against a date column and
        // remains text against a text column.
        v.pendente = true;
        const Token t = atual();
        if (t.tipo == Token::Texto) {
            ++p_;
            v.valor = t.valor;
        } else if (t.tipo == Token::Numero) {
            ++p_;
            v.valor = t.valor;
            v.numero = true;
        } else if (EhPalavra("TO_DATE")) {
            ++p_;
            Espera("(");
            if (atual().tipo != Token::Texto) Falha();
            v.valor = atual().valor;
            ++p_;
            if (Simbolo(",")) {
                if (atual().tipo != Token::Texto) Falha();
                // The format is checked and then dropped, since LeData reads day, month and year
                // in that order anyway. An optional time part is accepted too.
                static const QRegularExpression formato(QStringLiteral("^DD[-/]MM[-/]YYYY( HH24:MI(:SS)?)?$"),
                                                        QRegularExpression::CaseInsensitiveOption);
                if (!formato.match(atual().valor.trimmed()).hasMatch())
                    throw ErroCriterio{
                        QStringLiteral("Não foi entendido no critério: o formato de data \"%1\" "
                                       "(use 'DD/MM/YYYY').")
                            .arg(atual().valor)};
                ++p_;
            }
            Espera(")");
            v.data = true;
        } else {
            Falha();
        }
        v.descricao = OriginalDesde(inicio);
        return v;
    }

    // The kind a value shows by the way it was written, used when the guide is itself a pending
    // value.
    static db::TFieldType TipoDoValor(const Operando& v)
    {
        return v.data ? db::ftDateTime : v.numero ? db::ftFloat : db::ftString;
    }
    // Makes a guide only: kind and description without SQL. It serves as the second argument of
    // Liga, not the first.
    static Operando ComoTexto(const Operando& o)
    {
        Operando t;
        t.tipo = db::ftString;
        t.descricao = o.descricao;
        return t;
    }
    static Operando ComoNumero(const QString& descricao, db::TFieldType tipo)
    {
        Operando t;
        t.tipo = tipo;
        t.descricao = descricao;
        return t;
    }

    // The operand as written again; a value is bound with the kind of `guia` (itself when it is
    // the only one of the comparison), and a message about it names what guia stands for.
    QString Liga(const Operando& o, const Operando& guia)
    {
        // An operand that is not pending had its values bound while it was read, so this adds
        // nothing. A pending one gets a new parameter on each call and must therefore be linked
        // once for each place it takes in the condition.
        if (!o.pendente) return o.sql;
        TCampoFiltro campo;
        campo.Nome = guia.descricao;
        campo.Tipo = guia.pendente ? TipoDoValor(guia) : guia.tipo;
        if (o.numero && EhData(campo.Tipo)) throw ErroCriterio{InvalidoPara(campo, o.descricao)};
        return Converte(campo, o.valor, o.descricao, o.data);
    }

    static QString InvalidoPara(const TCampoFiltro& campo, const QString& valor)
    {
        if (EhData(campo.Tipo))
            return QStringLiteral("O valor %1 não é uma data válida para o campo %2 (use DD/MM/AAAA).")
                .arg(valor, campo.Nome);
        return QStringLiteral("O valor %1 não é um número válido para o campo %2.").arg(valor, campo.Nome);
    }

    QString Converte(const TCampoFiltro& campo, const QString& valor, const QString& original, bool data)
    {
        if (EhData(campo.Tipo)) {
            const auto d = LeData(valor);
            if (!d) throw ErroCriterio{InvalidoPara(campo, original)};
            db::TParam p;
            // A time of 00:00, typed or left out, makes a plain date; any other time is kept.
            if (d->time() == QTime(0, 0))
                p.SetAsDate(d->date());
            else
                p.SetAsDateTime(*d);
            return Vincula(p);
        }
        // TO_DATE against a number or a text ends here; further down its text would be bound as if
        // no date had been meant.
        if (data) throw ErroCriterio{InvalidoPara(campo, original)};
        if (EhNumero(campo.Tipo)) {
            const auto n = LeNumero(valor);
            if (!n) throw ErroCriterio{InvalidoPara(campo, original)};
            db::TParam p;
            bool inteiro = false;
            const qint64 i = n->toLongLong(&inteiro);
            // The conversion to qint64 succeeds only for whole numbers that fit. Against an
            // integer column 12 is bound as an integer, while 10.5 goes as a float instead of
            // losing its fraction.
            if (inteiro && campo.Tipo == db::ftInteger)
                p.SetAsInteger(i);
            else
                p.SetAsFloat(n->toDouble());
            return Vincula(p);
        }
        // Text is bound exactly as typed, blanks included, and a number against a text column
        // arrives here too: CODIGO = 12 binds the text 12.
        return Vincula(valor, db::ftString);
    }

    QString Vincula(const QString& texto, db::TFieldType)
    {
        db::TParam p;
        p.SetAsString(texto);
        return Vincula(p);
    }
    QString Vincula(const db::TParam& p)
    {
        QString nome;
        // Counts on until the name is free among those the caller reported, ignoring case. The
        // counter is not reset, so names do not repeat within one criterion.
        do
            nome = PrefixoFiltro + QString::number(++contador_);
        while (usados_.contains(nome, Qt::CaseInsensitive));
        valores.push_back({p.raw(), nome, p.DataType()});
        return QLatin1Char(':') + nome;
    }

    std::vector<Token> tokens_;
    // Moves only forwards; the grammar is decided by the current token and, for function calls,
    // the one after it.
    std::size_t p_ = 0;
    const std::vector<TCampoFiltro>& campos_;
    QStringList usados_;
    int contador_ = 0;
};

} // namespace

TCriterioFiltro LeCriterioFiltro(const QString& criterio, const std::vector<TCampoFiltro>& campos,
                                 const QStringList& nomesUsados)
{
    TCriterioFiltro r;
    // Only ErroCriterio becomes a message; other exceptions go through to the caller. After a
    // failure the condition and the values are both empty, so the caller has no half-read
    // criterion to apply.
    try {
        LeitorCriterio leitor(criterio, campos, nomesUsados);
        r.Condicao = leitor.Le();
        r.Valores = std::move(leitor.valores);
    } catch (const ErroCriterio& e) {
        r.Mensagem = e.mensagem;
        r.Condicao.clear();
        r.Valores.clear();
    }
    return r;
}
