#include "src/forms/base/C_FiltroGlobal.h"

#include "platform/vcl/Dialogs.h"
#include "src/data/TextoSQL.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

using namespace vcl;
using namespace Qt::StringLiterals;

namespace {

const QString PrefixoFiltro = QStringLiteral("FILTRO_");
const QString MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");
const QString ErroNoFiltro =
    QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r");
// Deeper nesting than this is no criterion a person writes.
const int ProfundidadeMaxima = 64;

// A criterion, or an order, that is refused; the text says what was not understood.
struct ErroCriterio
{
    QString mensagem;
};

bool EhNumero(db::TFieldType t)
{
    return t == db::ftInteger || t == db::ftFloat || t == db::ftCurrency || t == db::ftBoolean;
}
bool EhData(db::TFieldType t)
{
    return t == db::ftDate || t == db::ftDateTime;
}

QString EntreAspasSimples(const QString& s)
{
    QString r = s;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// A number as a person types it here ("1.234,56", "1234,56") or as SQL writes it ("1234.56"), in
// SQL's writing; nothing when it is none.
std::optional<QString> LeNumero(const QString& valor)
{
    const QString s = valor.trimmed();
    static const QRegularExpression brasileiro(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
    static const QRegularExpression sql(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (brasileiro.match(s).hasMatch()) {
        QString r = s;
        r.remove(QLatin1Char('.'));
        r.replace(QLatin1Char(','), QLatin1Char('.'));
        return r;
    }
    if (sql.match(s).hasMatch()) return s;
    return std::nullopt;
}

// A date "dd/mm/aaaa" (or with "-"), with an optional time "hh:mm[:ss]".
std::optional<QDateTime> LeData(const QString& valor)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto m = re.match(valor.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid()) return std::nullopt;
    QTime t(0, 0);
    if (m.capturedLength(4) > 0) {
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!t.isValid()) return std::nullopt;
    }
    return QDateTime(d, t);
}

// An order entry or a column as SQL names it: a plain upper-case name as it is, anything else in
// double quotes.
bool NomeSimples(const QString& nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9_$#]*$"));
    return re.match(nome).hasMatch();
}

// The column of that name: the exact name first, else in any letter case.
const TF_FiltroGlobal::TCampo* AchaCampo(const std::vector<TF_FiltroGlobal::TCampo>& campos,
                                         const QString& nome)
{
    for (const auto& c : campos)
        if (c.Nome == nome) return &c;
    for (const auto& c : campos)
        if (c.Nome.compare(nome, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// ---- the criterion, read into its parts ----

struct Token
{
    enum Tipo
    {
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
            while (i < n && s.at(i).isDigit())
                ++i;
            if (i < n && s.at(i) == QLatin1Char('.')) {
                ++i;
                while (i < n && s.at(i).isDigit())
                    ++i;
            }
            if (i < n && (s.at(i).isLetter() || s.at(i) == QLatin1Char('_'))) {
                while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('_')))
                    ++i;
                return invalido(s.mid(ini, i - ini), NaoEntendido(s.mid(ini, i - ini)));
            }
            r.push_back({Token::Numero, s.mid(ini, i - ini), s.mid(ini, i - ini)});
        } else {
            const QString dois = s.mid(i, 2);
            if (dois == QLatin1String("<>") || dois == QLatin1String("!=") || dois == QLatin1String("<=") ||
                dois == QLatin1String(">=")) {
                i += 2;
                r.push_back(
                    {Token::Simbolo, dois == QLatin1String("!=") ? QStringLiteral("<>") : dois, dois});
            } else if (dois == QLatin1String("--") || dois == QLatin1String("/*") ||
                       dois == QLatin1String("*/") || dois == QLatin1String("||")) {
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
    const char* nome;
    int minimo, maximo;
};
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
    LeitorCriterio(const QString& texto, const std::vector<TF_FiltroGlobal::TCampo>& campos,
                   QStringList nomesUsados)
        : tokens_(DivideCriterio(texto)), campos_(campos), usados_(std::move(nomesUsados))
    {
    }

    QString Le()
    {
        QString out;
        Expressao(out, 0);
        if (atual().tipo != Token::Fim) Falha();
        return out;
    }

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
        bool data = false;   // written as TO_DATE
        bool numero = false; // written as a number
        bool temCampo = false;
    };

    const Token& atual() const { return tokens_[p_]; }
    bool EhPalavra(const char* w) const
    {
        return atual().tipo == Token::Nome &&
               atual().valor.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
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
        if (nivel > ProfundidadeMaxima)
            throw ErroCriterio{QStringLiteral("O critério encadeia parênteses ou NOT demais.")};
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
        if (nivel > ProfundidadeMaxima)
            throw ErroCriterio{QStringLiteral("O critério encadeia parênteses ou NOT demais.")};
        if (Palavra("NOT")) {
            out += QStringLiteral("NOT ");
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

    const TF_FiltroGlobal::TCampo* Campo()
    {
        const Token& t = atual();
        if (t.tipo != Token::Nome && t.tipo != Token::NomeAspas) return nullptr;
        const TF_FiltroGlobal::TCampo* c = AchaCampo(campos_, t.valor);
        if (!c) return nullptr;
        ++p_;
        return c;
    }

    void Predicado(QString& out)
    {
        const std::size_t inicio = p_;
        Operando esq = Soma(true);
        bool temCampo = esq.temCampo;
        auto exigeCampo = [&] {
            if (!temCampo) throw ErroCriterio{NaoEntendido(tokens_[inicio].original)};
        };
        if (Palavra("IS")) {
            const bool nao = Palavra("NOT");
            if (!Palavra("NULL")) Falha();
            exigeCampo();
            out += Liga(esq, esq) + (nao ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
            return;
        }
        const bool nao = Palavra("NOT");
        const QString neg = nao ? QStringLiteral(" NOT") : QString();
        if (Palavra("LIKE")) {
            if (EhData(esq.tipo))
                throw ErroCriterio{
                    QStringLiteral("LIKE não se aplica ao campo de data %1.").arg(esq.descricao)};
            Operando modelo = Soma(false);
            temCampo = temCampo || modelo.temCampo;
            exigeCampo();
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
            const Operando& guia = esq.pendente ? lista.front() : esq;
            out += Liga(esq, guia) + neg + QStringLiteral(" IN (");
            for (std::size_t k = 0; k < lista.size(); ++k)
                out += (k ? QStringLiteral(", ") : QString()) + Liga(lista[k], guia);
            out += QLatin1Char(')');
            return;
        }
        if (Palavra("BETWEEN")) {
            Operando de = Soma(false);
            if (!Palavra("AND")) Falha();
            Operando ate = Soma(false);
            temCampo = temCampo || de.temCampo || ate.temCampo;
            exigeCampo();
            const Operando& guia = !esq.pendente ? esq : !de.pendente ? de : ate;
            out += Liga(esq, guia) + neg + QStringLiteral(" BETWEEN ") + Liga(de, guia) +
                   QStringLiteral(" AND ") + Liga(ate, guia);
            return;
        }
        if (nao) Falha();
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
        Falha();
    }

    // An operand: sums and differences of products.
    Operando Soma(bool inicioPredicado)
    {
        const std::size_t inicio = p_;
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
            if (atual().tipo == Token::Numero) {
                Operando v = Valor();
                v.valor.prepend(QLatin1Char('-'));
                v.descricao.prepend(QLatin1Char('-'));
                return v;
            }
            Operando o = Unario(false);
            if (o.pendente || !(EhNumero(o.tipo) || o.tipo == db::ftFloat))
                throw ErroCriterio{
                    QStringLiteral("%1 não é um número para trocar de sinal.").arg(o.descricao)};
            o.sql = QStringLiteral("-") + o.sql;
            o.descricao = OriginalDesde(inicio);
            return o;
        }
        const Token& t = atual();
        if ((t.tipo == Token::Nome || t.tipo == Token::NomeAspas) && !EhPalavra("TO_DATE")) {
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
            if (const TF_FiltroGlobal::TCampo* c = Campo()) {
                Operando o;
                o.sql = NomeEntreAspas(c->Nome);
                o.tipo = EhNumero(c->Tipo) || EhData(c->Tipo) ? c->Tipo : db::ftString;
                o.descricao = c->Nome;
                o.temCampo = true;
                return o;
            }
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
        const Operando numero = ComoNumero(r.descricao, db::ftFloat);
        const Operando posicao = ComoNumero(r.descricao, db::ftInteger);
        QStringList sql;
        if (nome == QLatin1String("NVL")) {
            const Operando& guia = args[0].pendente ? args[1] : args[0];
            sql << Liga(args[0], guia) << Liga(args[1], guia);
            r.tipo = guia.pendente ? TipoDoValor(guia) : guia.tipo;
        } else if (nome == QLatin1String("SUBSTR")) {
            sql << Liga(args[0], ComoTexto(args[0]));
            for (std::size_t k = 1; k < args.size(); ++k)
                sql << Liga(args[k], posicao);
            r.tipo = db::ftString;
        } else if (nome == QLatin1String("TRUNC") || nome == QLatin1String("ROUND")) {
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
        r.sql = Liga(a, numero) + QLatin1Char(' ') + op + QLatin1Char(' ') + Liga(b, numero);
        r.tipo = (dataA && dataB) ? db::ftFloat : (dataA || dataB) ? db::ftDateTime : db::ftFloat;
        return r;
    }

    // One value as typed: a text, a number or TO_DATE('...' [, 'DD/MM/YYYY']).
    Operando Valor()
    {
        const std::size_t inicio = p_;
        Operando v;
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

    static db::TFieldType TipoDoValor(const Operando& v)
    {
        return v.data ? db::ftDateTime : v.numero ? db::ftFloat : db::ftString;
    }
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
        if (!o.pendente) return o.sql;
        TF_FiltroGlobal::TCampo campo;
        campo.Nome = guia.descricao;
        campo.Tipo = guia.pendente ? TipoDoValor(guia) : guia.tipo;
        if (o.numero && EhData(campo.Tipo)) throw ErroCriterio{InvalidoPara(campo, o.descricao)};
        return Converte(campo, o.valor, o.descricao, o.data);
    }

    static QString InvalidoPara(const TF_FiltroGlobal::TCampo& campo, const QString& valor)
    {
        if (EhData(campo.Tipo))
            return QStringLiteral("O valor %1 não é uma data válida para o campo %2 (use DD/MM/AAAA).")
                .arg(valor, campo.Nome);
        return QStringLiteral("O valor %1 não é um número válido para o campo %2.").arg(valor, campo.Nome);
    }

    QString Converte(const TF_FiltroGlobal::TCampo& campo, const QString& valor, const QString& original,
                     bool data)
    {
        if (EhData(campo.Tipo)) {
            const auto d = LeData(valor);
            if (!d) throw ErroCriterio{InvalidoPara(campo, original)};
            db::TParam p;
            if (d->time() == QTime(0, 0))
                p.SetAsDate(d->date());
            else
                p.SetAsDateTime(*d);
            return Vincula(p);
        }
        if (data) throw ErroCriterio{InvalidoPara(campo, original)};
        if (EhNumero(campo.Tipo)) {
            const auto n = LeNumero(valor);
            if (!n) throw ErroCriterio{InvalidoPara(campo, original)};
            db::TParam p;
            bool inteiro = false;
            const qint64 i = n->toLongLong(&inteiro);
            if (inteiro && campo.Tipo == db::ftInteger)
                p.SetAsInteger(i);
            else
                p.SetAsFloat(n->toDouble());
            return Vincula(p);
        }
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
        do
            nome = PrefixoFiltro + QString::number(++contador_);
        while (usados_.contains(nome, Qt::CaseInsensitive));
        valores.push_back({p.raw(), nome, p.DataType()});
        return QLatin1Char(':') + nome;
    }

    std::vector<Token> tokens_;
    std::size_t p_ = 0;
    const std::vector<TF_FiltroGlobal::TCampo>& campos_;
    QStringList usados_;
    int contador_ = 0;
};

// ---- the order list ----

QStringList DivideCommaText(const QString& s)
{
    QStringList r;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        while (i < n && s.at(i).isSpace())
            ++i;
        if (i >= n) break;
        QString item;
        if (s.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (s.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += s.at(i++);
            }
            while (i < n && s.at(i) != QLatin1Char(','))
                ++i;
        } else {
            const int f = int(s.indexOf(QLatin1Char(','), i));
            const int fim = f < 0 ? n : f;
            item = s.mid(i, fim - i).trimmed();
            i = fim;
        }
        if (i < n && s.at(i) == QLatin1Char(',')) ++i;
        if (!item.isEmpty()) r << item;
    }
    return r;
}

struct EntradaOrdem
{
    QString nome;
    bool desc = false;
};

EntradaOrdem LeEntrada(const QString& entrada)
{
    static const QRegularExpression desc(QStringLiteral("\\s+desc$"),
                                         QRegularExpression::CaseInsensitiveOption);
    EntradaOrdem e{entrada.trimmed(), false};
    const auto m = desc.match(e.nome);
    if (m.hasMatch()) {
        e.nome = e.nome.left(m.capturedStart()).trimmed();
        e.desc = true;
    }
    return e;
}

// A statement wrapped so that the filter adds to it.
QString Envolve(const QString& base)
{
    return QStringLiteral("SELECT * FROM ( ") + base +
           (TerminaEmComentarioDeLinha(base) ? QStringLiteral("\n") : QString()) + QStringLiteral(") X");
}

void AtribuiParametros(db::TQuery& q, const std::vector<TValorParametro>& valores)
{
    for (const TValorParametro& v : valores)
        if (db::TParam* p = q.Params.FindParam(v.Name)) p->setRaw(v.Value, v.DataType);
}

} // namespace

TCriterioFiltro LeCriterioFiltro(const QString& criterio, const std::vector<TF_FiltroGlobal::TCampo>& campos,
                                 const QStringList& nomesUsados)
{
    TCriterioFiltro r;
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

bool TerminaEmComentarioDeLinha(const QString& sql)
{
    const std::vector<TTrechoSQL> trechos = DivideSQL(sql);
    if (trechos.empty()) return false;
    const TTrechoSQL& u = trechos.back();
    return u.tipo == TTrechoSQL::Comentario && sql.mid(u.inicio, 2) == QLatin1String("--");
}

TF_FiltroGlobal::TF_FiltroGlobal(TComponent* owner) : TForm(owner)
{
    build();
}

void TF_FiltroGlobal::build()
{
    setObjectName(QStringLiteral("F_FiltroGlobal"));
    SetCaption(QStringLiteral("Filtro"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    Position = poScreenCenter;
    resize(640, 420);

    static_cast<TLayoutBase&>(*this) = CriaLayoutBase(this, false);
    ui::Add(ToolBar1, {
                          ui::Make(B_OK, u"B_OK"_s, u"&OK"_s),
                          ui::Make(B_Cancela, u"B_Cancela"_s, u"&Cancela"_s),
                      });

    // Only the toolbar's buttons are flat; those on the pages look like buttons.
    auto botaoDePagina = [](TSpeedButton*& b, const QString& nome, const QString& texto, int largura) {
        return ui::Make(b, nome, texto).MinWidth(largura).Set([](TSpeedButton& c) {
            c.SetFlat(false);
            c.setToolButtonStyle(Qt::ToolButtonTextOnly);
        });
    };
    struct Operador
    {
        TSpeedButton*& botao;
        const char* nome;
        const char* texto;
        const char* dica;
    };
    const Operador operadores[] = {
        {B_Igual, "B_Igual", "=", "Igual"},
        {B_Diferente, "B_Diferente", "<>", "Diferente"},
        {B_Menor, "B_Menor", "<", "Menor"},
        {B_Maior, "B_Maior", ">", "Maior"},
        {B_MenorIgual, "B_MenorIgual", "<=", "Menor ou Igual"},
        {B_MaiorIgual, "B_MaiorIgual", ">=", "Maior ou Igual"},
        {B_Periodo, "B_Periodo", "Período", "Período"},
        {B_IniciadoPor, "B_IniciadoPor", "Iniciado por", "Iniciado por"},
        {B_Contendo, "B_Contendo", "Contendo", "Contendo"},
        {B_FinalizadoPor, "B_FinalizadoPor", "Finalizado por", "Finalizado por"},
        {B_E, "B_E", "E", "E"},
        {B_OU, "B_OU", "OU", "OU"},
        {B_AbreParenteses, "B_AbreParenteses", "(", "Abre Parênteses"},
        {B_FechaParenteses, "B_FechaParenteses", ")", "Fecha Parênteses"},
    };
    std::vector<ui::Item> botoesOperadores;
    for (const Operador& o : operadores)
        botoesOperadores.push_back(ui::Make(o.botao, QString::fromLatin1(o.nome), QString::fromUtf8(o.texto))
                                       .Hint(QString::fromUtf8(o.dica))
                                       .MinWidth(52)
                                       .Set([](TSpeedButton& c) {
                                           c.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                                           c.setToolButtonStyle(Qt::ToolButtonTextOnly);
                                           c.SetFlat(false);
                                       }));

    // the criterion: the fields, the criterion typed, and the operators that write into it
    ui::Grid criterio =
        ui::Grid({
                     ui::At(0, 0, ui::Make(Label1, u"Label1"_s, u"Campos disponíveis"_s)),
                     ui::At(1, 0, 2, 1,
                            ui::Make(ListFieldWhere, u"ListFieldWhere"_s).Width(190).LabelledBy(Label1)),
                     ui::At(0, 1, ui::Make(Label2, u"Label2"_s, u"Critério"_s)),
                     ui::At(1, 1, ui::Make(MemoWhere, u"MemoWhere"_s).LabelledBy(Label2)),
                     ui::At(2, 1,
                            ui::Row({
                                ui::Stretch(),
                                botaoDePagina(SpeedButton1, u"SpeedButton1"_s, u"&Limpar"_s, 80),
                                botaoDePagina(SpeedButton2, u"SpeedButton2"_s, u"&Restaurar"_s, 80),
                            })),
                     ui::At(3, 0, 1, 2,
                            ui::Make(GroupBox1, u"GroupBox1"_s, u"Operadores"_s)
                                .Holds(ui::Grid(7, std::move(botoesOperadores)).Spacing(3))),
                 })
            .RowStretch(1, 1)
            .ColumnStretch(1, 1);
    // the order: the fields on the left, those chosen on the right, the buttons between them
    ui::Grid ordem =
        ui::Grid(
            {
                ui::At(0, 0, ui::Make(Label3, u"Label3"_s, u"Campos disponíveis"_s)),
                ui::At(1, 0, ui::Make(ListFieldOrder, u"ListFieldOrder"_s).LabelledBy(Label3)),
                ui::At(0, 2, ui::Make(Label4, u"Label4"_s, u"Classificar por"_s)),
                ui::At(1, 2, ui::Make(ListFieldOrderSelect, u"ListFieldOrderSelect"_s).LabelledBy(Label4)),
                ui::At(1, 1,
                       ui::Column({
                           ui::Stretch(),
                           botaoDePagina(B_adiciona, u"B_adiciona"_s, u"&Adiciona >>"_s, 110),
                           botaoDePagina(B_Remove, u"B_Remove"_s, u"<< &Remove"_s, 110),
                           ui::Gap(8),
                           ui::Make(ckDesc, u"ckDesc"_s, u"Decrescente"_s),
                           ui::Stretch(),
                       })),
            })
            .ColumnStretch(0, 1)
            .ColumnStretch(2, 1);
    ui::Lay(ClientArea,
            ui::Column(
                {6, 6, 6, 6}, -1,
                {
                    ui::Make(PageControl1, u"PageControl1"_s)
                        .Owns({
                            ui::Make(TabSheet1, u"TabSheet1"_s, u"Critério de Seleção"_s)
                                .Holds(std::move(criterio)),
                            ui::Make(TabSheet2, u"TabSheet2"_s, u"Classificação"_s).Holds(std::move(ordem)),
                        }),
                }));

    Query1 = new db::TQuery(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->DatabaseName = QStringLiteral("Data_Base");

    B_OK->OnClick = [this](QObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](QObject* s) { B_CancelaClick(s); };
    SpeedButton1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](QObject* s) { SpeedButton2Click(s); };
    B_adiciona->OnClick = [this](QObject* s) { B_adicionaClick(s); };
    B_Remove->OnClick = [this](QObject* s) { B_RemoveClick(s); };
    ListFieldOrder->OnDblClick = [this](QObject* s) { ListFieldOrderDblClick(s); };
    ListFieldOrderSelect->OnDblClick = [this](QObject* s) { ListFieldOrderSelectDblClick(s); };
    ListFieldWhere->OnDblClick = [this](QObject* s) { ListFieldWhereDblClick(s); };

    const std::pair<TSpeedButton*, std::function<QString()>> acoes[] = {
        {B_Igual, [this] { return Expressao(QStringLiteral("Valor igual a"), QStringLiteral("=")); }},
        {B_Diferente, [this] { return Expressao(QStringLiteral("Diferente de"), QStringLiteral("<>")); }},
        {B_Menor, [this] { return Expressao(QStringLiteral("Menor que"), QStringLiteral("<")); }},
        {B_Maior, [this] { return Expressao(QStringLiteral("Maior que"), QStringLiteral(">")); }},
        {B_MenorIgual,
         [this] { return Expressao(QStringLiteral("Menor ou igual a"), QStringLiteral("<=")); }},
        {B_MaiorIgual,
         [this] { return Expressao(QStringLiteral("Maior ou igual a"), QStringLiteral(">=")); }},
        {B_IniciadoPor, [this] { return ExpressaoLike(1); }},
        {B_Contendo, [this] { return ExpressaoLike(2); }},
        {B_FinalizadoPor, [this] { return ExpressaoLike(3); }},
        {B_Periodo,
         [this] {
             const TCampo* campo = CampoSelecionado();
             if (!campo) {
                 MessageDlg(QStringLiteral("Selecione um campo disponível!"), mtError, {mbOK});
                 return QString();
             }
             const QString inicial = InputBox(QStringLiteral("Valor Inicial"), campo->Nome, QString());
             const QString final_ = InputBox(QStringLiteral("Valor Final"), campo->Nome, QString());
             return QLatin1Char(' ') + NomeEntreAspas(campo->Nome) + QStringLiteral(" BETWEEN ") +
                    Literal(*campo, inicial) + QStringLiteral(" AND ") + Literal(*campo, final_);
         }},
        {B_E, [] { return QStringLiteral(" AND "); }},
        {B_OU, [] { return QStringLiteral(" OR "); }},
        {B_AbreParenteses, [] { return QStringLiteral(" ( "); }},
        {B_FechaParenteses, [] { return QStringLiteral(" ) "); }},
    };
    for (const auto& [botao, texto] : acoes)
        botao->OnClick = [this, texto = texto](QObject*) { Acrescenta(texto()); };
}

void TF_FiltroGlobal::Acrescenta(const QString& texto)
{
    if (texto.isEmpty()) return;
    MemoWhere->SetText(MemoWhere->Text() + texto);
}

const TF_FiltroGlobal::TCampo* TF_FiltroGlobal::CampoSelecionado() const
{
    const int i = ListFieldWhere->ItemIndex();
    if (i < 0 || !ListFieldWhere->Selected(i)) return nullptr;
    return AchaCampo(Campos, ListFieldWhere->item(i)->text());
}

QString TF_FiltroGlobal::Literal(const TCampo& campo, const QString& valor) const
{
    if (EhData(campo.Tipo)) {
        const QDate d = QDate::fromString(valor.trimmed(), QStringLiteral("d/M/yyyy"));
        if (!d.isValid()) {
            MessageDlg(QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA"), mtError, {mbOK});
            Abort();
        }
        return QStringLiteral("TO_DATE('") + d.toString(QStringLiteral("dd/MM/yyyy")) +
               QStringLiteral("', 'DD-MM-YYYY')");
    }
    if (EhNumero(campo.Tipo)) {
        // Checked here, so that what the criterion shows is a number SQL reads.
        const auto n = LeNumero(valor);
        if (!n) {
            MessageDlg(QStringLiteral("Número Inválido!\n\rEstilo válido : 1.234,56"), mtError, {mbOK});
            Abort();
        }
        return *n;
    }
    return EntreAspasSimples(valor);
}

QString TF_FiltroGlobal::Expressao(const QString& Titulo, const QString& Operador)
{
    const TCampo* antes = CampoSelecionado();
    const QString valor = InputBox(Titulo, antes ? antes->Nome : Titulo, QString());
    const TCampo* campo = CampoSelecionado();
    if (!campo) {
        MessageDlg(QStringLiteral("Selecione um campo disponível!"), mtError, {mbOK});
        return QString();
    }
    if (valor.isEmpty()) return QString();
    return QLatin1Char(' ') + NomeEntreAspas(campo->Nome) + QLatin1Char(' ') + Operador + QLatin1Char(' ') +
           Literal(*campo, valor);
}

QString TF_FiltroGlobal::ExpressaoLike(int Tipo)
{
    const TCampo* campo = CampoSelecionado();
    if (!campo) throw Exception(QStringLiteral("Nenhum campo foi selecionado !"));
    const QString titulo = Tipo == 1   ? QStringLiteral("Iniciado por")
                           : Tipo == 2 ? QStringLiteral("Contendo")
                                       : QStringLiteral("Finalizado por");
    const QString valor = InputBox(titulo, campo->Nome, QString()).trimmed();
    if (valor.isEmpty()) return QString();
    const QString padrao = Tipo == 1   ? valor + QLatin1Char('%')
                           : Tipo == 2 ? QLatin1Char('%') + valor + QLatin1Char('%')
                                       : QLatin1Char('%') + valor;
    return QLatin1Char(' ') + NomeEntreAspas(campo->Nome) + QStringLiteral(" like ") +
           EntreAspasSimples(padrao);
}

QString TF_FiltroGlobal::OrdemCommaText() const
{
    QStringList r;
    for (const QString& e : ListFieldOrderSelect->Items()) {
        if (e.contains(QLatin1Char(' ')) || e.contains(QLatin1Char(',')) || e.contains(QLatin1Char('"'))) {
            QString q = e;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            r << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            r << e;
        }
    }
    return r.join(QLatin1Char(','));
}

void TF_FiltroGlobal::SetOrdemCommaText(const QString& text)
{
    ListFieldOrderSelect->SetItems(DivideCommaText(text));
}

void TF_FiltroGlobal::LeCampos()
{
    Campos.clear();
    db::TDataSet* origem = MTable;
    // A list whose last filter failed stays closed: its columns come from the statement itself.
    if (!MTable || !MTable->Active()) {
        Query1->Close();
        Query1->SetSQLText(Envolve(SQL_MAINTABLE) + QStringLiteral("\n where 1 = 0"));
        AtribuiParametros(*Query1, ParametrosDaLista);
        Query1->Open();
        origem = Query1;
    }
    for (int i = 0; i < origem->FieldCount(); ++i) {
        const db::TField& f = origem->Fields(i);
        if (!f.Calculated()) Campos.push_back({f.FieldName(), f.DataType()});
    }
    Query1->Close();
}

void TF_FiltroGlobal::InsereOrdenado(TListBox* lista, const QString& nome)
{
    QStringList itens = lista->Items();
    itens << nome;
    std::stable_sort(itens.begin(), itens.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    lista->SetItems(itens);
}

QString TF_FiltroGlobal::Filtro(db::TQuery*& MTable_, bool Oculto)
{
    MTable = MTable_;
    QStringList daBase;
    db::TQuery::serverText(SQL_MAINTABLE, &daBase);
    ParametrosDaLista.clear();
    if (MTable)
        for (const db::TParam& p : MTable->Params.items()) {
            // The values of an earlier filter are not the list's: this filter binds its own.
            if (p.Name().startsWith(PrefixoFiltro, Qt::CaseInsensitive) &&
                !daBase.contains(p.Name(), Qt::CaseInsensitive))
                continue;
            ParametrosDaLista.push_back({p.raw(), p.Name(), p.DataType()});
        }
    ParametersValues = ParametrosDaLista;
    ParametersCount = int(ParametersValues.size());

    LeCampos();
    QStringList nomes;
    for (const TCampo& c : Campos)
        nomes << c.Nome;
    std::stable_sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    ListFieldWhere->SetItems(nomes);
    QStringList escolhidos;
    for (const QString& e : ListFieldOrderSelect->Items())
        escolhidos << LeEntrada(e).nome;
    QStringList livres;
    for (const QString& n : nomes)
        if (!escolhidos.contains(n)) livres << n;
    ListFieldOrder->SetItems(livres);

    StrWhere = MemoWhere->Text();

    if (Oculto) {
        B_OKClick(B_OK);
        return ResultCommand;
    }
    if (ShowModal() == mrOk) return ResultCommand;
    return MTable ? MTable->SQLText() : QString();
}

void TF_FiltroGlobal::B_OKClick(QObject*)
{
    QString criterio;
    QString ordem;
    std::vector<TValorParametro> valores;
    try {
        if (!MemoWhere->Text().trimmed().isEmpty()) {
            QStringList usados;
            for (const TValorParametro& v : ParametrosDaLista)
                usados << v.Name;
            LeitorCriterio leitor(MemoWhere->Text(), Campos, usados);
            criterio = leitor.Le();
            valores = std::move(leitor.valores);
        }
        QStringList partes;
        for (const QString& item : ListFieldOrderSelect->Items()) {
            const EntradaOrdem e = LeEntrada(item);
            const TCampo* c = AchaCampo(Campos, e.nome);
            if (!c)
                throw ErroCriterio{
                    QStringLiteral("Não foi entendido na classificação: \"%1\" não é um campo desta lista.")
                        .arg(e.nome)};
            partes << ((e.desc || !NomeSimples(c->Nome)) ? NomeEntreAspas(c->Nome) : c->Nome) +
                          (e.desc ? QStringLiteral(" desc") : QString());
        }
        ordem = partes.join(QLatin1Char(','));
    } catch (const ErroCriterio& e) {
        MessageDlg(ErroNoFiltro + e.mensagem, mtError, {mbOK});
        Abort();
    }

    const QString extra = CONDICAO_EXTRA.trimmed();
    QString condicao;
    if (!criterio.isEmpty() && !extra.isEmpty())
        condicao = QStringLiteral("(") + criterio + QStringLiteral(") AND (") + extra + QStringLiteral(")");
    else if (!criterio.isEmpty())
        condicao = QStringLiteral("(") + criterio + QStringLiteral(")");
    else if (!extra.isEmpty())
        condicao = QStringLiteral("(") + extra + QStringLiteral(")");

    // Each clause on a line of its own, so that a title click that cuts at the order marker keeps
    // the statement and its condition.
    const QString inicio = Envolve(SQL_MAINTABLE);
    QString parteOrdem;
    if (!ordem.isEmpty())
        parteOrdem = QLatin1Char('\n') + MarcadorOrderBy + QStringLiteral("\n order by ") + ordem;
    const QString teste =
        inicio +
        (condicao.isEmpty() ? QStringLiteral("\n where 1 = 0")
                            : QStringLiteral("\n where ") + condicao + QStringLiteral(" and 1 = 0")) +
        parteOrdem;
    const QString resultado =
        inicio + (condicao.isEmpty() ? QString() : QStringLiteral("\n where ") + condicao) + parteOrdem;

    ParametersValues = ParametrosDaLista;
    ParametersValues.insert(ParametersValues.end(), valores.begin(), valores.end());
    ParametersCount = int(ParametersValues.size());

    try {
        Query1->Close();
        Query1->SetSQLText(teste);
        AtribuiParametros(*Query1, ParametersValues);
        Query1->Open();
        Query1->Close();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Query1->Close();
        MessageDlg(ErroNoFiltro + ExceptionMessage(e), mtError, {mbOK});
        Abort();
    }
    ResultCommand = resultado;
    SetModalResult(mrOk);
}

void TF_FiltroGlobal::B_CancelaClick(QObject*)
{
    SetModalResult(mrCancel);
}

void TF_FiltroGlobal::SpeedButton1Click(QObject*)
{
    MemoWhere->Clear();
}

void TF_FiltroGlobal::SpeedButton2Click(QObject*)
{
    MemoWhere->SetText(StrWhere);
}

void TF_FiltroGlobal::B_adicionaClick(QObject*)
{
    const int i = ListFieldOrder->ItemIndex();
    if (i < 0) return;
    const QString nome = ListFieldOrder->item(i)->text();
    QStringList escolhidos = ListFieldOrderSelect->Items();
    escolhidos << (ckDesc->Checked() ? nome + QStringLiteral(" desc") : nome);
    ListFieldOrderSelect->SetItems(escolhidos);
    delete ListFieldOrder->takeItem(i);
}

void TF_FiltroGlobal::B_RemoveClick(QObject*)
{
    const int i = ListFieldOrderSelect->ItemIndex();
    if (i < 0) return;
    const QString nome = LeEntrada(ListFieldOrderSelect->item(i)->text()).nome;
    delete ListFieldOrderSelect->takeItem(i);
    InsereOrdenado(ListFieldOrder, nome);
}

void TF_FiltroGlobal::ListFieldOrderDblClick(QObject* Sender)
{
    B_adicionaClick(Sender);
}

void TF_FiltroGlobal::ListFieldOrderSelectDblClick(QObject* Sender)
{
    B_RemoveClick(Sender);
}

void TF_FiltroGlobal::ListFieldWhereDblClick(QObject*)
{
}
