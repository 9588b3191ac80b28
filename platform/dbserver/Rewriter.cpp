#include "platform/dbserver/Rewriter.h"

#include "platform/dbserver/Error.h"
#include "platform/dbserver/FunctionsInternal.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>

namespace dbserver {

namespace {

// A token, or a parenthesised group of nodes.
struct Node
{
    Token tok;
    std::vector<Node> kids;
    bool group = false;
    // A schema-qualified table name resolved to the engine's name; `alias` is the name that the
    // statement uses for it when it gives none (NIMBO_FIN.TITULO_RECEBER is TITULO_RECEBER).
    bool tableRef = false;
    std::string alias;
    // A query in FROM: the labels and kinds of its result columns, as its own select list says.
    std::shared_ptr<const std::vector<std::pair<std::string, ColumnKind>>> derived;
    // A call's group: the kind of the call, read once per pass that reads kinds (`kindPass`).
    mutable std::uint64_t kindPass = 0;
    mutable ColumnKind kind = ColumnKind::Unknown;
    // A CASE keyword, in the same pass: how far its END lies (END's place + 1 - its own).
    mutable std::size_t caseSpan = 0;
};
using Seq = std::vector<Node>;
using DerivedColumns = std::vector<std::pair<std::string, ColumnKind>>;

Node ident(std::string_view w)
{
    Node n;
    n.tok.kind = Tok::Ident;
    n.tok.text = std::string(w);
    n.tok.upper = asciiUpper(w);
    return n;
}
Node quoted(std::string_view w)
{
    Node n;
    n.tok.kind = Tok::QuotedIdent;
    n.tok.text = std::string(w);
    n.tok.upper = n.tok.text;
    return n;
}
Node op(std::string_view o)
{
    Node n;
    n.tok.kind = Tok::Op;
    n.tok.text = n.tok.upper = std::string(o);
    return n;
}
Node str(std::string_view s)
{
    Node n;
    n.tok.kind = Tok::String;
    n.tok.text = std::string(s);
    return n;
}
Node number(std::string_view s)
{
    Node n;
    n.tok.kind = Tok::Number;
    n.tok.text = n.tok.upper = std::string(s);
    return n;
}
Node group(Seq kids)
{
    Node n = op("(");
    n.group = true;
    n.kids = std::move(kids);
    return n;
}
// How many calls this thread has built (call()): while it stays as it was, a tree read from
// tokens holds no call to flatten.
thread_local std::uint64_t callsBuilt = 0;

Node call(std::string_view fn, std::vector<Seq> args)
{
    ++callsBuilt;
    Seq inner;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) inner.push_back(op(","));
        for (auto& a : args[i])
            inner.push_back(std::move(a));
    }
    Node g = group(std::move(inner));
    Node f = ident(fn);
    // A call is written as the name followed by its group; callers splice both.
    Node wrapper = group({});
    wrapper.kids.push_back(std::move(f));
    wrapper.kids.push_back(std::move(g));
    wrapper.tok.upper = "CALL";
    return wrapper;
}

bool isOp(const Node& n, std::string_view o)
{
    return !n.group && n.tok.kind == Tok::Op && n.tok.upper == o;
}
bool isWord(const Node& n, std::string_view w)
{
    return !n.group && n.tok.kind == Tok::Ident && n.tok.upper == w;
}
bool isName(const Node& n)
{
    return !n.group && (n.tok.kind == Tok::Ident || n.tok.kind == Tok::QuotedIdent);
}

// How deep parentheses and CASE may nest, and how long a chain of operators may be: within the
// engine's own parser and well inside the stack of every pass over the tree.
constexpr int kMaxDepth = 255;
constexpr int kMaxChain = kMaxOperatorChain;

[[noreturn]] void tooDeep()
{
    throw DatabaseError(0, "not supported by this server: an expression nested deeper than " +
                               std::to_string(kMaxDepth) + " levels");
}

Seq buildTree(const std::vector<Token>& toks, std::size_t& i, std::size_t to, bool nested, int depth = 0)
{
    if (depth > kMaxDepth) tooDeep();
    Seq out;
    int cases = 0;
    while (i < to && toks[i].kind != Tok::End) {
        const Token& t = toks[i];
        if (t.isWord("CASE") && ++cases + depth > kMaxDepth) tooDeep();
        if (t.isWord("END") && cases > 0) --cases;
        if (t.is("(")) {
            ++i;
            Node g = op("(");
            g.group = true;
            g.tok.pos = t.pos;
            g.kids = buildTree(toks, i, to, true, depth + 1);
            if (i >= to || !toks[i].is(")")) throw DatabaseError(907, "missing right parenthesis");
            ++i;
            out.push_back(std::move(g));
            continue;
        }
        if (t.is(")")) {
            if (nested) return out;
            throw DatabaseError(933, "SQL command not properly ended (unexpected ')')");
        }
        Node n;
        n.tok = t;
        out.push_back(std::move(n));
        ++i;
    }
    return out;
}

// Splices the call wrappers made by call() into their name and group.
void flattenCalls(Seq& s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].group && s[i].tok.upper == "CALL") {
            Seq parts = std::move(s[i].kids);
            s.erase(s.begin() + long(i));
            s.insert(s.begin() + long(i), std::make_move_iterator(parts.begin()),
                     std::make_move_iterator(parts.end()));
        }
        if (s[i].group) flattenCalls(s[i].kids);
    }
}

// As flattenCalls, over s[from, to) only (a run just rewritten); gives the range's new end.
std::size_t flattenCallsIn(Seq& s, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to && i < s.size(); ++i) {
        if (s[i].group && s[i].tok.upper == "CALL") {
            Seq parts = std::move(s[i].kids);
            s.erase(s.begin() + long(i));
            to = to - 1 + parts.size();
            s.insert(s.begin() + long(i), std::make_move_iterator(parts.begin()),
                     std::make_move_iterator(parts.end()));
            if (i >= to || i >= s.size()) break;
        }
        if (s[i].group) flattenCalls(s[i].kids);
    }
    return to;
}

void emit(const Seq& s, std::string& out)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const Node& n = s[i];
        bool dotNow = isOp(n, ".");
        bool dotBefore = i > 0 && isOp(s[i - 1], ".");
        bool callGroup = n.group && i > 0 && isName(s[i - 1]);
        if (!out.empty() && !dotNow && !dotBefore && !callGroup && out.back() != '(') out += ' ';
        if (n.group) {
            out += '(';
            emit(n.kids, out);
            out += ')';
        } else {
            out += tokenText(n.tok);
        }
    }
}

const std::unordered_set<std::string>& stopWords()
{
    static const std::unordered_set<std::string> w = {
        "SELECT",    "FROM",      "WHERE",     "AND",     "OR",      "NOT",   "AS",       "IS",     "IN",
        "LIKE",      "BETWEEN",   "ESCAPE",    "THEN",    "ELSE",    "WHEN",  "END",      "ON",     "JOIN",
        "LEFT",      "RIGHT",     "INNER",     "OUTER",   "FULL",    "CROSS", "GROUP",    "ORDER",  "BY",
        "HAVING",    "UNION",     "INTERSECT", "MINUS",   "EXCEPT",  "ALL",   "DISTINCT", "INTO",   "VALUES",
        "SET",       "ASC",       "DESC",      "NULLS",   "FIRST",   "LAST",  "EXISTS",   "USING",  "WITH",
        "RETURNING", "LIMIT",     "CONNECT",   "START",   "PRIOR",   "FOR",   "UPDATE",   "DELETE", "INSERT",
        "OVER",      "PARTITION", "ROWS",      "RANGE",   "NATURAL", "CASE",  "UNIQUE",   "MERGE",  "OFFSET",
        "FETCH",     "WINDOW",    "FILTER",    "COLLATE", "ANY",     "SOME"};
    return w;
}
bool isStopWord(const Node& n)
{
    return !n.group && n.tok.kind == Tok::Ident && stopWords().count(n.tok.upper);
}

// ---- names ----------------------------------------------------------------------------------

struct Chain
{
    std::vector<std::string> parts; // capitals for unquoted parts
    std::size_t end = 0;            // index after the chain (and after @LINK)
    std::string link;
};

Chain readChain(const Seq& s, std::size_t i)
{
    Chain c;
    std::size_t k = i;
    c.parts.push_back(s[k].tok.upper);
    ++k;
    while (k + 1 < s.size() && isOp(s[k], ".") && isName(s[k + 1])) {
        c.parts.push_back(s[k + 1].tok.upper);
        k += 2;
    }
    if (k + 1 < s.size() && isOp(s[k], "@") && isName(s[k + 1])) {
        c.link = s[k + 1].tok.upper;
        k += 2;
    }
    c.end = k;
    return c;
}

std::string joinParts(const std::vector<std::string>& p, std::size_t n)
{
    std::string r;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) r += '.';
        r += p[i];
    }
    return r;
}

// Splits a list at its top-level commas.
std::vector<Seq> splitItems(Seq list)
{
    std::vector<Seq> out(1);
    for (auto& n : list) {
        if (isOp(n, ",")) {
            out.emplace_back();
            continue;
        }
        out.back().push_back(std::move(n));
    }
    return out;
}

Seq joinItems(std::vector<Seq>& items)
{
    Seq r;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) r.push_back(op(","));
        for (auto& n : items[i])
            r.push_back(std::move(n));
    }
    return r;
}

// Where a select-list item's expression ends, before its alias (AS label, label or "Label").
std::size_t selectItemEnd(const Seq& c, std::string* label, bool* quotedLabel)
{
    std::size_t exprEnd = c.size();
    const Node& last = c.back();
    if (c.size() >= 2 && last.tok.kind == Tok::QuotedIdent && !isOp(c[c.size() - 2], ".")) {
        if (quotedLabel) *quotedLabel = true;
        if (label) *label = last.tok.text;
        exprEnd = c.size() - 1;
    } else if (c.size() >= 2 && last.tok.kind == Tok::Ident && !isStopWord(last) &&
               (c[c.size() - 2].group || c[c.size() - 2].tok.kind != Tok::Op)) {
        if (label) *label = last.tok.upper;
        exprEnd = c.size() - 1; // an unquoted alias
    }
    if (exprEnd < c.size() && exprEnd > 0 && isWord(c[exprEnd - 1], "AS")) --exprEnd;
    return exprEnd;
}

constexpr std::size_t npos = std::size_t(-1);

// TRIM([LEADING | TRAILING | BOTH] [c] FROM s) as the arguments of ORA_TRIM(side, c, s), marked by a
// leading ORA_TRIM_ARGS word; TRIM(s) stays as it is.
void trimFrom(Seq& g)
{
    std::size_t from = npos;
    for (std::size_t k = 0; k < g.size(); ++k)
        if (isWord(g[k], "FROM")) {
            from = k;
            break;
        }
    std::string side = "BOTH";
    std::size_t charStart = 0;
    if (!g.empty() && (isWord(g[0], "LEADING") || isWord(g[0], "TRAILING") || isWord(g[0], "BOTH"))) {
        side = g[0].tok.upper;
        charStart = 1;
    }
    if (from == npos) {
        if (charStart) throw DatabaseError(907, "missing FROM keyword in TRIM");
        return;
    }
    Seq character(g.begin() + long(charStart), g.begin() + long(from));
    Seq source(std::make_move_iterator(g.begin() + long(from) + 1), std::make_move_iterator(g.end()));
    if (source.empty()) throw DatabaseError(936, "missing expression after FROM in TRIM");
    if (character.empty()) character.push_back(str(" "));
    Seq args{ident("ORA_TRIM_ARGS"), str(side), op(",")};
    for (auto& x : character)
        args.push_back(std::move(x));
    args.push_back(op(","));
    for (auto& x : source)
        args.push_back(std::move(x));
    g = std::move(args);
}

class Rewriter
{
public:
    explicit Rewriter(const Catalog& c) : cat_(c), callsAtStart_(callsBuilt) {}

    void resolveNames(Seq& s);
    void listAgg(Seq& s, std::size_t i);
    // A query gives back the labels and kinds of its (first arm's) result columns.
    DerivedColumns structure(Seq& s, bool topLevel, Translation* tr);
    DerivedColumns processQuery(Seq& q, bool topLevel, Translation* tr);
    void processUpdate(Seq& s);
    void processDelete(Seq& s);
    void processInsert(Seq& s);

private:
    struct Scope
    {
        std::map<std::string, std::string> aliases; // alias -> engine table
        std::vector<std::string> tables;
        std::map<std::string, DerivedColumns> derived; // alias -> columns of a query in FROM
    };

    // Positions of the clauses of one query block; npos for those it lacks.
    struct Clauses
    {
        std::size_t from = npos, where = npos, group = npos, having = npos, order = npos;
        std::size_t end = 0, fromEnd = 0, whereEnd = 0;
        void shift(std::size_t grown); // FROM grew by `grown` nodes: what follows moves
    };
    using OuterJoins = std::map<std::string, std::vector<Seq>>;

    DerivedColumns processArm(Seq& arm, bool compound, bool firstOfTop, Translation* tr);
    void processNestedQueries(Seq& arm);
    Clauses findClauses(Seq& arm) const;
    static Seq takeRownumLimit(std::vector<Seq>& conj);
    static void limitBeforeTheRest(Seq& arm, Seq limit, const Scope& scope, bool outerJoined);
    static void appendLimit(Seq& q, Seq limit);
    static void limitRowsOfDml(Seq& cond, const Seq& table);
    OuterJoins takeOuterJoins(std::vector<Seq>& conj, const Scope& scope) const;
    std::string outerJoinedAlias(const Seq& x, std::size_t k, const Scope& scope) const;
    void rebuildFromWhere(Seq& arm, const Clauses& at, OuterJoins& outer, std::vector<Seq>& conj,
                          const Scope& scope) const;
    static Seq leftJoins(Seq items, OuterJoins& outer, const Scope& scope);
    static std::vector<std::string> aliasesNamed(const Seq& cond, const std::string& self);
    static void rownumAsValue(Seq& arm, std::size_t selEnd);
    std::optional<std::vector<std::string>> fromOrder(const Seq& arm, std::size_t from, std::size_t to,
                                                      const Scope& scope) const;
    bool columnsOfItem(const std::string& alias, const Scope& scope, DerivedColumns& out) const;
    DerivedColumns resultColumns(const Seq& arm, std::size_t selEnd, const Scope& scope,
                                 const std::vector<std::string>* order, Translation* tr) const;
    void coerceConditions(Seq& cond, const Scope& scope);
    void coerceBetween(Seq& s, std::size_t from, std::size_t to, const Scope& scope);
    void checkGrouping(const Seq& arm, const Clauses& at, const Scope& scope, bool compound) const;
    void checkAsWritten(const Seq& arm, const Clauses& at, const Scope& scope, bool top) const;
    void checkCaseResults(const Seq& s, const Scope& scope) const;
    void nvlByFirstKind(Seq& e, const Scope& scope);
    // A name without its schema is the user's table, where no other has the name alone.
    void ownTable(Node& n) const
    {
        if (n.tableRef || n.group || n.tok.kind != Tok::Ident) return;
        const std::string schema = cat_.currentSchema();
        if (schema.empty() || cat_.hasTable(n.tok.upper) || !cat_.hasTable(schema + "." + n.tok.upper))
            return;
        Node t = quoted(schema + "." + n.tok.upper);
        t.tableRef = true;
        t.alias = n.tok.upper;
        n = std::move(t);
    }
    // SCHEMA.NAME of the session user's schema where only NAME, made without its schema, exists.
    bool ownUnqualified(const std::string& schema, const std::string& name) const
    {
        return schema == cat_.currentSchema() && !cat_.hasTable(schema + "." + name) && cat_.hasTable(name);
    }
    void checkGrouped(const Seq& e, const std::set<std::string>& groups, const Scope& scope, int code) const;
    std::string canonical(const Seq& e, const Scope& scope) const;
    std::string ownerOf(const std::string& column, const Scope& scope) const;
    bool hasColumn(const std::string& alias, const std::string& column, const Scope& scope) const;
    ColumnKind kindBefore(const Seq& c, std::size_t end, const Scope& scope) const;
    int paddedKind(const Seq& c, std::size_t from, std::size_t to, const Scope& scope) const;
    ColumnKind columnOf(const Seq& s, std::size_t i, std::size_t end, const Scope& scope) const;
    void coerceAt(Seq& s, std::size_t i, ColumnKind k);
    void typeBindsOfArms(std::vector<Seq>& arms, std::vector<DerivedColumns>& kinds);
    void coerceSimpleCase(Seq& c, std::size_t at, const Scope& scope);
    void coerceFirstOfExtreme(Seq& args, const Scope& scope);
    ColumnKind inferKind(const Seq& item, const Scope& scope) const;
    ColumnKind inferKindOf(const Seq& e, std::size_t from, std::size_t to, const Scope& scope) const;
    std::size_t operandEnd(const Seq& e, std::size_t i) const;
    ColumnKind inferKindIn(const Seq& args, std::size_t from, std::size_t to, const Scope& scope) const;
    ColumnKind callKind(const std::string& f, const Node& group, const Scope& scope) const;
    void wrapDateArgs(Seq& s, const Scope& scope) const;
    void daysBind(Seq& args, bool add, const Scope& scope) const;
    void wrapDateArgsIn(Seq& s, const Scope& scope) const;
    void addImplicitAliases(Seq& s, std::size_t from, std::size_t to, Scope& scope, bool requireAs = false);
    void storeInto(Seq& value, const ColumnType& t);
    void storeSelectInto(Seq& q, const std::vector<ColumnType>& targets);
    ColumnType typeOfColumn(const Seq& s, std::size_t i, std::size_t end, const Scope& scope) const;

    const Catalog& cat_;
    std::set<std::string> nextvalTaken_; // sequences whose NEXTVAL the statement already takes
    // While a pass reads kinds over a tree that changes only in ways that keep them (wrapDateArgs),
    // its number: each call's kind is then read once and kept in its group. 0: no such pass.
    mutable std::uint64_t kindPass_ = 0;
    // callsBuilt when the rewriter began: until a call is built, the tree has none to flatten.
    std::uint64_t callsAtStart_;
};

void Rewriter::resolveNames(Seq& s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        Node& n = s[i];
        if (n.group) {
            resolveNames(n.kids);
            continue;
        }
        if (n.tok.kind == Tok::String && n.tok.text.empty()) {
            n = ident("NULL");
            continue;
        }
        if (n.tok.kind == Tok::Ident && n.tok.upper == "MINUS") {
            n = ident("EXCEPT");
            continue;
        }
        if (n.tok.kind == Tok::Ident && n.tok.upper == "EXTRACT" && i + 1 < s.size() && s[i + 1].group) {
            Seq& g = s[i + 1].kids;
            if (g.size() >= 3 && g[0].tok.kind == Tok::Ident && isWord(g[1], "FROM")) {
                Seq expr(std::make_move_iterator(g.begin() + 2), std::make_move_iterator(g.end()));
                resolveNames(expr);
                Seq unit{str(g[0].tok.upper)};
                n = ident("ORA_EXTRACT");
                Seq inner = std::move(unit);
                inner.push_back(op(","));
                for (auto& e : expr)
                    inner.push_back(std::move(e));
                s[i + 1].kids = std::move(inner);
                ++i;
                continue;
            }
        }
        if (n.tok.kind == Tok::Ident && n.tok.upper == "TRIM" && i + 1 < s.size() && s[i + 1].group &&
            !(i > 0 && isOp(s[i - 1], "."))) {
            trimFrom(s[i + 1].kids);
            if (!s[i + 1].kids.empty() && isWord(s[i + 1].kids[0], "ORA_TRIM_ARGS")) {
                s[i + 1].kids.erase(s[i + 1].kids.begin());
                resolveNames(s[i + 1].kids);
                n = ident("ORA_TRIM");
                ++i;
                continue;
            }
        }
        // LISTAGG(value[, separator]) WITHIN GROUP (ORDER BY key [ASC|DESC] [NULLS FIRST|LAST], ...)
        if (n.tok.kind == Tok::Ident && n.tok.upper == "LISTAGG" && i + 1 < s.size() && s[i + 1].group &&
            !(i > 0 && isOp(s[i - 1], "."))) {
            listAgg(s, i);
            ++i;
            continue;
        }
        // DATE 'YYYY-MM-DD'
        if (n.tok.kind == Tok::Ident && n.tok.upper == "DATE" && i + 1 < s.size() && !s[i + 1].group &&
            s[i + 1].tok.kind == Tok::String && !(i > 0 && isOp(s[i - 1], "."))) {
            Seq literal{s[i + 1]};
            s.erase(s.begin() + long(i) + 1);
            n = call("TO_DATE", {std::move(literal), Seq{str("YYYY-MM-DD")}});
            flattenCalls(s);
            ++i;
            continue;
        }
        if (!isName(n) || (i > 0 && isOp(s[i - 1], "."))) continue;

        Chain c = readChain(s, i);
        const std::size_t np = c.parts.size();
        auto replace = [&](Seq with) {
            s.erase(s.begin() + long(i), s.begin() + long(c.end));
            s.insert(s.begin() + long(i), std::make_move_iterator(with.begin()),
                     std::make_move_iterator(with.end()));
            i += with.size() - 1;
        };

        if (np >= 2 && (c.parts.back() == "NEXTVAL" || c.parts.back() == "CURRVAL")) {
            std::string seq = joinParts(c.parts, np - 1);
            // a sequence moves once per row however often the row names its NEXTVAL
            bool next = c.parts.back() == "NEXTVAL" && nextvalTaken_.insert(seq + "@" + c.link).second;
            std::string fn = next ? "ORA_NEXTVAL" : "ORA_CURRVAL";
            // SEQ.NEXTVAL@LINK is the linked database's sequence
            if (c.link.empty())
                replace({call(fn, {Seq{str(seq)}})});
            else
                replace({call(fn, {Seq{str(seq)}, Seq{str(c.link)}})});
            continue;
        }
        std::string full = joinParts(c.parts, np);
        if (n.tok.kind == Tok::Ident && np >= 2 && cat_.isRoutine(full)) {
            Seq with{quoted(full)};
            if (c.end < s.size() && s[c.end].group) {
                resolveNames(s[c.end].kids);
            } else {
                with.push_back(group({}));
            }
            replace(std::move(with));
            continue;
        }
        if (np >= 2 && cat_.isSchema(c.parts[0])) {
            if (np == 2 && c.link.empty() && ownUnqualified(c.parts[0], c.parts[1])) {
                // the user's table made without its schema
                Node t = ident(c.parts[1]);
                t.tableRef = true;
                t.alias = c.parts[1];
                replace({std::move(t)});
            } else if (np == 2) {
                Node t = quoted(c.parts[0] + "." + c.parts[1]);
                t.tableRef = true;
                t.alias = c.parts[1];
                Seq with;
                if (!c.link.empty()) {
                    with.push_back(ident(c.link));
                    with.push_back(op("."));
                }
                with.push_back(std::move(t));
                replace(std::move(with));
            } else if (np == 3) {
                // SCHEMA.PKG.NAME(...) that the session does not hold
                if (c.end < s.size() && s[c.end].group)
                    throw DatabaseError(904, "\"" + full + "\": invalid identifier");
                replace({ident(c.parts[1]), op("."), ident(c.parts[2])});
            } else {
                throw DatabaseError(904, "\"" + full + "\": invalid identifier");
            }
            continue;
        }
        // PKG.NAME(...) that the session does not hold: a call, as no table or column takes arguments
        if (np == 2 && c.link.empty() && n.tok.kind == Tok::Ident && c.end < s.size() && s[c.end].group &&
            !(i > 0 && (isWord(s[i - 1], "INTO") || isWord(s[i - 1], "FROM") || isWord(s[i - 1], "JOIN") ||
                        isWord(s[i - 1], "UPDATE"))))
            throw DatabaseError(904, "\"" + full + "\": invalid identifier");
        if (!c.link.empty()) {
            Seq with{ident(c.link), op(".")};
            Node t = ident(full);
            t.tableRef = true;
            t.alias = c.parts.back();
            with.push_back(std::move(t));
            replace(std::move(with));
            continue;
        }
        if (np == 1 && n.tok.kind == Tok::Ident) {
            const std::string& w = n.tok.upper;
            bool followedByGroup = i + 1 < s.size() && s[i + 1].group;
            if ((w == "SYSDATE" || w == "SYSTIMESTAMP") && !followedByGroup) {
                replace({call("ORA_SYSDATE", {})});
            } else if (w == "USER" && !followedByGroup) {
                replace({call("ORA_USER", {})});
            } else if (w == "UID" && !followedByGroup) {
                replace({call("ORA_UID", {})});
            } else if (w == "TABLE" && followedByGroup) {
                // TABLE(pkg.fn(args)): the pipelined routine is an engine table-valued function.
                Seq& g = s[i + 1].kids;
                resolveNames(g);
                if (g.size() == 2 && g[0].tok.kind == Tok::QuotedIdent && g[1].group &&
                    cat_.isPipelined(g[0].tok.text)) {
                    Seq inner = std::move(g);
                    inner[0].tableRef = true;
                    auto dot = inner[0].tok.text.rfind('.');
                    inner[0].alias = inner[0].tok.text.substr(dot == std::string::npos ? 0 : dot + 1);
                    s.erase(s.begin() + long(i), s.begin() + long(i) + 2);
                    s.insert(s.begin() + long(i), std::make_move_iterator(inner.begin()),
                             std::make_move_iterator(inner.end()));
                    ++i;
                } else {
                    throw DatabaseError(22905, "cannot access rows from a non-nested table item (TABLE() "
                                               "needs a pipelined routine)");
                }
            } else if (cat_.isRoutine(w) && followedByGroup) {
                replace({quoted(w)});
            }
        }
    }
    // each level would walk all below it again: only once a call was built is there one to flatten
    if (callsBuilt != callsAtStart_) flattenCalls(s);
}

// ---- operands ---------------------------------------------------------------------------------

std::size_t matchEndForward(const Seq& s, std::size_t i) // s[i] is CASE
{
    int depth = 0;
    for (std::size_t k = i; k < s.size(); ++k) {
        if (isWord(s[k], "CASE")) ++depth;
        if (isWord(s[k], "END") && --depth == 0) return k + 1;
    }
    throw DatabaseError(905, "missing keyword END of CASE");
}
std::size_t matchCaseBackward(const Seq& s, std::size_t endIdx) // s[endIdx] is END
{
    int depth = 0;
    for (std::size_t k = endIdx + 1; k-- > 0;) {
        if (isWord(s[k], "END")) ++depth;
        if (isWord(s[k], "CASE") && --depth == 0) return k;
    }
    throw DatabaseError(905, "missing keyword CASE");
}

// End of the operand that starts at i (unary signs included), or npos.
std::size_t atomEnd(const Seq& s, std::size_t i)
{
    while (i < s.size() && (isOp(s[i], "-") || isOp(s[i], "+")))
        ++i;
    if (i >= s.size()) return npos;
    const Node& n = s[i];
    if (n.group) return i + 1;
    switch (n.tok.kind) {
    case Tok::String:
    case Tok::Number:
    case Tok::Bind:
        return i + 1;
    case Tok::Ident:
        if (n.tok.upper == "CASE") return matchEndForward(s, i);
        if (n.tok.upper == "NULL") return i + 1;
        if (isStopWord(n)) return npos;
        [[fallthrough]];
    case Tok::QuotedIdent: {
        std::size_t k = i + 1;
        while (k + 1 < s.size() && isOp(s[k], ".") && isName(s[k + 1]))
            k += 2;
        if (k < s.size() && s[k].group) ++k;
        if (k < s.size() && isOp(s[k], "(+)")) ++k;
        // analytic call: name(...) OVER (...)
        if (k + 1 < s.size() && isWord(s[k], "OVER") && s[k + 1].group) k += 2;
        return k;
    }
    default:
        return npos;
    }
}

// Start of the operand that ends just before e, or npos.
std::size_t atomStart(const Seq& s, std::size_t e)
{
    if (e == 0) return npos;
    std::size_t k = e - 1;
    const Node& n = s[k];
    if (isOp(n, "(+)")) {
        if (k == 0) return npos;
        --k;
    }
    if (s[k].group) {
        if (k >= 2 && isWord(s[k - 1], "OVER") && s[k - 2].group) k -= 2;
        if (k > 0 && isName(s[k - 1]) && !isStopWord(s[k - 1])) {
            --k;
        } else {
            return k;
        }
    } else if (isWord(s[k], "END")) {
        return matchCaseBackward(s, k);
    } else if (s[k].tok.kind == Tok::String || s[k].tok.kind == Tok::Number || s[k].tok.kind == Tok::Bind) {
        return k;
    } else if (isWord(s[k], "NULL")) {
        return k;
    } else if (!isName(s[k]) || isStopWord(s[k])) {
        return npos;
    }
    while (k >= 2 && isOp(s[k - 1], ".") && isName(s[k - 2]) && !isStopWord(s[k - 2]))
        k -= 2;
    return k;
}

// Whether s[from, to) is a DECODE or a CASE whose every result is a NULL or a bind: a text, as the
// server types DECODE's NULL first result (VARCHAR2) and as PostgreSQL types such a CASE.
bool untypedResults(const Seq& s, std::size_t from, std::size_t to)
{
    auto untyped = [&](const Seq& v, std::size_t a, std::size_t b) {
        return b == a + 1 && !v[a].group && (v[a].tok.kind == Tok::Bind || isWord(v[a], "NULL"));
    };
    if (to == from + 2 && isWord(s[from], "DECODE") && s[from + 1].group) {
        const Seq& a = s[from + 1].kids;
        std::vector<std::size_t> commas;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (isOp(a[k], ",")) commas.push_back(k);
        const std::size_t n = commas.size() + 1;
        if (n < 3) return false;
        auto start = [&](std::size_t i) { return i == 0 ? 0 : commas[i - 1] + 1; };
        auto end = [&](std::size_t i) { return i + 1 == n ? a.size() : commas[i]; };
        for (std::size_t i = 2; i < n; i += 2)
            if (!untyped(a, start(i), end(i))) return false;
        return n % 2 == 1 || untyped(a, start(n - 1), end(n - 1));
    }
    if (to < from + 4 || !isWord(s[from], "CASE") || !isWord(s[to - 1], "END")) return false;
    int depth = 0;
    std::size_t result = 0; // where the result being read starts, 0 outside one
    bool any = false;
    for (std::size_t k = from + 1; k + 1 < to; ++k) {
        if (isWord(s[k], "CASE")) ++depth;
        if (isWord(s[k], "END")) --depth;
        if (depth != 0) continue;
        const bool ends = isWord(s[k], "WHEN") || isWord(s[k], "ELSE");
        if (ends && result && !untyped(s, result, k)) return false;
        if (ends) result = 0;
        if (isWord(s[k], "THEN") || isWord(s[k], "ELSE")) {
            result = k + 1;
            any = true;
        }
    }
    return any && (!result || untyped(s, result, to - 1));
}

// s[from, to), a text, read as a number or a date.
void readAs(Seq& s, std::size_t from, std::size_t to, ColumnKind k)
{
    if (k != ColumnKind::Number && k != ColumnKind::Date) return;
    Seq v(std::make_move_iterator(s.begin() + long(from)), std::make_move_iterator(s.begin() + long(to)));
    s.erase(s.begin() + long(from), s.begin() + long(to));
    s.insert(s.begin() + long(from),
             call(k == ColumnKind::Number ? "ORA_AS_NUMBER" : "ORA_AS_DATE", {std::move(v)}));
    flattenCalls(s);
}

// Splits a call's group into its top-level arguments.
std::vector<Seq> splitArgs(const Seq& g)
{
    std::vector<Seq> out(1);
    for (const auto& n : g) {
        if (isOp(n, ",")) {
            out.emplace_back();
            continue;
        }
        out.back().push_back(n);
    }
    if (out.size() == 1 && out[0].empty()) out.clear();
    return out;
}

// 0 for a NULL literal, 1 for a number, 2 for a text, -1 for anything that is not a literal.
int literalClass(const Seq& e)
{
    if (e.size() == 1 && !e[0].group) {
        if (e[0].tok.kind == Tok::Number) return 1;
        if (e[0].tok.kind == Tok::String) return 2;
        if (isWord(e[0], "NULL")) return 0;
    }
    if (e.size() == 2 && isOp(e[0], "-") && !e[1].group && e[1].tok.kind == Tok::Number) return 1;
    return -1;
}

// The arguments of a call's group, moved out of it.
std::vector<Seq> takeArgs(Seq& g)
{
    std::vector<Seq> out(1);
    for (auto& n : g) {
        if (isOp(n, ",")) {
            out.emplace_back();
            continue;
        }
        out.back().push_back(std::move(n));
    }
    g.clear();
    if (out.size() == 1 && out[0].empty()) out.clear();
    return out;
}

// How many arguments a call's group holds, without copying them.
std::size_t argCount(const Seq& g)
{
    if (g.empty()) return 0;
    return 1 + std::size_t(std::count_if(g.begin(), g.end(), [](const Node& n) { return isOp(n, ","); }));
}

// NVL and DECODE written the engine's way where that cannot change their meaning: the engine
// compiles COALESCE and CASE into its own code instead of calling a function per row.
void simplifyCalls(Seq& s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].group) {
            simplifyCalls(s[i].kids);
            continue;
        }
        if (i + 1 >= s.size() || !s[i + 1].group || (i > 0 && isOp(s[i - 1], "."))) continue;
        if (isWord(s[i], "NVL") && argCount(s[i + 1].kids) == 2) {
            s[i] = ident("COALESCE");
            continue;
        }
        if (!isWord(s[i], "DECODE")) continue;
        std::vector<Seq> args = splitArgs(s[i + 1].kids);
        if (args.size() < 3) continue;
        // every search value a literal of one class, no NULL among them; every result a literal of
        // one class or NULL, so that neither comparison nor result type can differ
        int searchClass = -2, resultClass = 0;
        bool ok = true;
        const std::size_t pairs = (args.size() - 1) / 2;
        for (std::size_t p = 0; ok && p < pairs; ++p) {
            int sc = literalClass(args[1 + 2 * p]);
            if (sc <= 0 || (searchClass != -2 && sc != searchClass)) ok = false;
            searchClass = sc;
            int rc = literalClass(args[2 + 2 * p]);
            if (rc < 0 || (rc > 0 && resultClass > 0 && rc != resultClass)) ok = false;
            if (rc > 0) resultClass = rc;
        }
        // the first search value's type decides the comparison: the expression must already have it
        // (a literal of the class, or a column, which the engine compares by its declared type)
        const Seq& e = args[0];
        const bool column = (e.size() == 1 && isName(e[0])) ||
                            (e.size() == 3 && isName(e[0]) && isOp(e[1], ".") && isName(e[2]));
        if (literalClass(e) != searchClass && !(literalClass(e) < 0 && column)) ok = false;
        if (ok && args.size() % 2 == 0) {
            int rc = literalClass(args.back());
            if (rc < 0 || (rc > 0 && resultClass > 0 && rc != resultClass)) ok = false;
        }
        if (!ok) continue;
        Seq c{ident("CASE")};
        for (auto& n : args[0])
            c.push_back(std::move(n));
        for (std::size_t p = 0; p < pairs; ++p) {
            c.push_back(ident("WHEN"));
            for (auto& n : args[1 + 2 * p])
                c.push_back(std::move(n));
            c.push_back(ident("THEN"));
            for (auto& n : args[2 + 2 * p])
                c.push_back(std::move(n));
        }
        if (args.size() % 2 == 0) {
            c.push_back(ident("ELSE"));
            for (auto& n : args.back())
                c.push_back(std::move(n));
        }
        c.push_back(ident("END"));
        s.erase(s.begin() + long(i) + 1);
        s[i] = group(std::move(c));
    }
}

// ---- arithmetic and || ------------------------------------------------------------------------

// The server's operators as calls, so that NUMBER arithmetic is decimal, a text meeting a number
// converts by the session's settings, a zero divisor is an error and || treats NULL as empty:
// + - || at one level, folded left to right, * and / above them, unary signs above both.
class ArithmeticRewriter
{
public:
    void rewrite(Seq& s)
    {
        for (auto& n : s)
            if (n.group) rewrite(n.kids);
        rewriteRuns(s, 0, 0);
    }

private:
    static bool additiveOp(const Node& n) { return isOp(n, "+") || isOp(n, "-") || isOp(n, "||"); }
    static bool multiplicativeOp(const Node& n) { return isOp(n, "*") || isOp(n, "/") || isOp(n, "%"); }

    // An operand starts at p, and p is not itself inside an operand or after an operator.
    static bool startsRun(const Seq& s, std::size_t p)
    {
        if (atomEnd(s, p) == npos) return false;
        if (p > 0 && (additiveOp(s[p - 1]) || multiplicativeOp(s[p - 1]))) return false;
        if (p > 0 && (isOp(s[p - 1], ".") || isOp(s[p - 1], "@"))) return false;
        if (p > 0 && isName(s[p - 1]) && !isStopWord(s[p - 1]) && s[p].group) return false; // a call's group
        return true;
    }

    // Where the operand at p ends, when it stands alone (no operator follows it) and holds no CASE:
    // such an operand is left as it is, and is not copied to find that out, so that calls nested in
    // one another cost their depth, not its square. npos otherwise.
    static std::size_t loneOperand(const Seq& s, std::size_t p)
    {
        std::size_t e = atomEnd(s, p);
        if (e == npos) return npos;
        std::size_t signs = p;
        while (signs < e && (isOp(s[signs], "-") || isOp(s[signs], "+")))
            ++signs;
        if (signs < e && isWord(s[signs], "CASE")) return npos;
        if (e < s.size() && (additiveOp(s[e]) || multiplicativeOp(s[e]))) return npos;
        return e;
    }

    // One operand with its unary signs; the nodes inside a CASE are rewritten where they stand.
    Seq factor(const Seq& s, std::size_t& at)
    {
        std::size_t e = atomEnd(s, at);
        if (e == npos) throw DatabaseError(936, "missing expression");
        std::size_t signs = at;
        bool negative = false;
        while (isOp(s[signs], "-") || isOp(s[signs], "+")) {
            negative ^= isOp(s[signs], "-");
            ++signs;
        }
        Seq atom(s.begin() + long(signs), s.begin() + long(e));
        if (!atom.empty() && isWord(atom[0], "CASE")) rewriteInside(atom);
        at = e;
        if (!negative) return atom;
        return Seq{op("-"), group(std::move(atom))};
    }

    // The expressions between CASE's keywords.
    void rewriteInside(Seq& caseNodes)
    {
        const int outer = ops_;
        rewriteRuns(caseNodes, 1, 1);
        ops_ = outer;
    }

    // Every run of operators in s[from, size - keep) becomes its calls, in place.
    void rewriteRuns(Seq& s, std::size_t from, std::size_t keep)
    {
        for (std::size_t p = from; p + keep < s.size(); ++p) {
            if (!startsRun(s, p)) continue;
            if (std::size_t e = loneOperand(s, p); e != npos) {
                p = e - 1;
                continue;
            }
            // a CASE that stands alone is rewritten inside where it stands, not copied, so that
            // CASEs nested in one another cost their length
            if (isWord(s[p], "CASE")) {
                const std::size_t e = matchEndForward(s, p);
                if (e >= s.size() || !(additiveOp(s[e]) || multiplicativeOp(s[e]))) {
                    const std::size_t after = s.size() - e;
                    const int outer = ops_;
                    rewriteRuns(s, p + 1, after + 1);
                    ops_ = outer;
                    p = s.size() - after - 1; // its END
                    continue;
                }
            }
            std::size_t end = p;
            Seq built = additive(s, end);
            if (end == npos) continue;
            if (ops_ == 0) {
                // a lone operand: a CASE comes back rewritten inside, and nothing in it is read again,
                // so that nested CASEs cost their length, not two to the power of their depth
                bool signedCase = built.size() == 2 && built[1].group && !built[1].kids.empty() &&
                                  isWord(built[1].kids[0], "CASE");
                if (!built.empty() && (isWord(built[0], "CASE") || signedCase)) {
                    std::size_t n = built.size();
                    if (n == end - p) {
                        std::move(built.begin(), built.end(), s.begin() + long(p));
                    } else {
                        s.erase(s.begin() + long(p), s.begin() + long(end));
                        s.insert(s.begin() + long(p), std::make_move_iterator(built.begin()),
                                 std::make_move_iterator(built.end()));
                    }
                    end = p + n;
                }
                p = end - 1;
                continue;
            }
            const std::size_t n = built.size();
            s.erase(s.begin() + long(p), s.begin() + long(end));
            s.insert(s.begin() + long(p), std::make_move_iterator(built.begin()),
                     std::make_move_iterator(built.end()));
            flattenCallsIn(s, p, p + n);
        }
    }

    Seq multiplicative(const Seq& s, std::size_t& at)
    {
        std::vector<Seq> factors{factor(s, at)};
        std::vector<std::string> ops;
        while (at < s.size() && multiplicativeOp(s[at])) {
            std::size_t next = at + 1;
            if (atomEnd(s, next) == npos) break; // not an operator here (SELECT t.*, COUNT(*))
            if (++ops_ > kMaxChain) tooLong();
            ops.push_back(s[at].tok.upper);
            at = next;
            factors.push_back(factor(s, at));
        }
        if (std::all_of(ops.begin(), ops.end(), [](const std::string& o) { return o == "*"; }))
            return balanced(factors, std::vector<bool>(factors.size(), false), true).first;
        Seq acc = std::move(factors[0]);
        for (std::size_t i = 0; i < ops.size(); ++i) {
            if (ops[i] == "%") {
                Seq raw{group(std::move(acc)), op("%"), group(std::move(factors[i + 1]))};
                acc = Seq{group(std::move(raw))};
            } else {
                acc = Seq{
                    call(ops[i] == "*" ? "ORA_MUL" : "ORA_DIV", {std::move(acc), std::move(factors[i + 1])})};
            }
        }
        return acc;
    }

    // A sum (or product) of many terms as a balanced tree of calls, so that its depth grows with the
    // logarithm of its length: the engine's parser reads calls nested a few dozen deep only. Exact
    // decimal addition does not depend on the grouping. `negative` marks the subtracted terms; the
    // result says whether the whole is to be negated.
    std::pair<Seq, bool> balanced(std::vector<Seq>& terms, const std::vector<bool>& negative, bool product)
    {
        std::vector<std::pair<Seq, bool>> level;
        for (std::size_t i = 0; i < terms.size(); ++i)
            level.emplace_back(std::move(terms[i]), negative[i]);
        while (level.size() > 1) {
            std::vector<std::pair<Seq, bool>> next;
            for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
                auto& [x, nx] = level[i];
                auto& [y, ny] = level[i + 1];
                if (product)
                    next.emplace_back(Seq{call("ORA_MUL", {std::move(x), std::move(y)})}, false);
                else if (nx == ny)
                    next.emplace_back(Seq{call("ORA_ADD", {std::move(x), std::move(y)})}, nx);
                else if (nx)
                    next.emplace_back(Seq{call("ORA_SUB", {std::move(y), std::move(x)})}, false);
                else
                    next.emplace_back(Seq{call("ORA_SUB", {std::move(x), std::move(y)})}, false);
            }
            if (level.size() % 2) next.push_back(std::move(level.back()));
            level = std::move(next);
        }
        return std::move(level[0]);
    }

    // Builds the run that starts at `at`; `at` ends after it, or is npos when the run has no operator.
    Seq additive(const Seq& s, std::size_t& at)
    {
        ops_ = 0;
        std::vector<Seq> terms{multiplicative(s, at)};
        std::vector<std::string> ops;
        while (at < s.size() && additiveOp(s[at]) && atomEnd(s, at + 1) != npos) {
            if (++ops_ > kMaxChain) tooLong();
            ops.push_back(s[at].tok.upper);
            ++at;
            terms.push_back(multiplicative(s, at));
        }
        if (ops.empty()) return std::move(terms[0]);
        if (std::none_of(ops.begin(), ops.end(), [](const std::string& o) { return o == "||"; })) {
            std::vector<bool> negative{false};
            for (auto& o : ops)
                negative.push_back(o == "-");
            auto [sum, negated] = balanced(terms, negative, false);
            if (!negated) return sum;
            return Seq{op("-"), group(std::move(sum))};
        }
        // with || the terms fold left to right, as the server evaluates + - || at one level
        Seq acc = std::move(terms[0]);
        std::vector<Seq> concat;
        auto closeConcat = [&] {
            if (concat.empty()) return;
            acc = Seq{call("ORA_CONCAT", std::move(concat))};
            concat.clear();
        };
        for (std::size_t i = 0; i < ops.size(); ++i) {
            if (ops[i] == "||") {
                // the engine takes at most 127 arguments a call: a longer run goes in calls of 100,
                // each the first argument of the next
                if (concat.size() == 100) closeConcat();
                if (concat.empty()) concat.push_back(std::move(acc));
                concat.push_back(std::move(terms[i + 1]));
                continue;
            }
            closeConcat();
            acc = Seq{call(ops[i] == "+" ? "ORA_ADD" : "ORA_SUB", {std::move(acc), std::move(terms[i + 1])})};
        }
        closeConcat();
        return acc;
    }

    [[noreturn]] static void tooLong() { operatorChainTooLong(); }

    int ops_ = 0;
};

// ---- clause structure -------------------------------------------------------------------------

std::size_t findWord(const Seq& s, std::size_t from, std::size_t to, std::string_view w)
{
    for (std::size_t i = from; i < to; ++i)
        if (isWord(s[i], w)) return i;
    return npos;
}

// Top-level conjuncts of a condition; one conjunct when an OR stands at the top.
std::vector<Seq> splitAnd(Seq cond)
{
    for (auto& n : cond)
        if (isWord(n, "OR")) return {std::move(cond)};
    std::vector<Seq> out(1);
    bool between = false;
    for (auto& n : cond) {
        if (isWord(n, "BETWEEN")) between = true;
        if (isWord(n, "AND")) {
            if (between) {
                between = false;
            } else {
                out.emplace_back();
                continue;
            }
        }
        out.back().push_back(std::move(n));
    }
    return out;
}

Seq joinAnd(std::vector<Seq>& parts, bool wrap)
{
    Seq r;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) r.push_back(ident("AND"));
        if (wrap) {
            r.push_back(group(std::move(parts[i])));
        } else {
            for (auto& n : parts[i])
                r.push_back(std::move(n));
        }
    }
    return r;
}

bool contains(const Seq& s, const std::function<bool(const Node&)>& pred, bool deep)
{
    for (const auto& n : s) {
        if (pred(n)) return true;
        if (deep && n.group && contains(n.kids, pred, deep)) return true;
    }
    return false;
}

bool startsQuery(const Seq& s)
{
    return !s.empty() && (isWord(s[0], "SELECT") || isWord(s[0], "WITH"));
}

// A condition as the server's parser reads it: each term joined by AND and OR (after any NOT) is a
// comparison, a test (IS, LIKE, IN, BETWEEN, EXISTS), a condition in parentheses or a condition
// function; a bare value there is ORA-00920, nothing at all ORA-00936.
void checkCondition(const Seq& cond, std::size_t from, std::size_t to)
{
    static const std::unordered_set<std::string> tests = {
        "IS",          "LIKE",  "IN", "BETWEEN", "EXISTS", "ANY", "SOME", "ALL",
        "REGEXP_LIKE", "LNNVL", "=",  "<>",      "<",      ">",   "<=",   ">="};
    std::size_t start = from;
    bool between = false;
    for (std::size_t k = from; k <= to; ++k) {
        if (k < to) {
            if (isWord(cond[k], "BETWEEN")) between = true;
            const bool joins = isWord(cond[k], "OR") || (isWord(cond[k], "AND") && !between);
            if (isWord(cond[k], "AND")) between = false;
            if (!joins) continue;
        }
        std::size_t a = start;
        while (a < k && isWord(cond[a], "NOT"))
            ++a;
        start = k + 1;
        if (a == k) throw DatabaseError(936, "missing expression");
        if (a + 1 == k && cond[a].group && !startsQuery(cond[a].kids)) {
            checkCondition(cond[a].kids, 0, cond[a].kids.size());
            continue;
        }
        bool test = false;
        for (std::size_t i = a; i < k && !test; ++i)
            test = !cond[i].group && tests.count(cond[i].tok.upper) &&
                   (cond[i].tok.kind == Tok::Op || cond[i].tok.kind == Tok::Ident);
        if (!test) throw DatabaseError(920, "invalid relational operator");
    }
}

// Whether a query in parentheses at s[k] stands where one value does (not a table of FROM, not the
// list of IN or EXISTS). `inFrom`: s[k] is inside a FROM clause, where a comma separates tables.
bool valuePosition(const Seq& s, std::size_t k, bool inFrom)
{
    if (k == 0) return true; // first in a call's arguments or a parenthesised expression
    const Node& p = s[k - 1];
    if (p.group) return false;
    if (p.tok.kind == Tok::Op) {
        static const std::unordered_set<std::string> ops = {
            "=", "<>", "<", ">", "<=", ">=", "+", "-", "*", "/", "||", "%"};
        return p.tok.upper == "," ? !inFrom : ops.count(p.tok.upper) > 0;
    }
    static const std::unordered_set<std::string> words = {"SELECT", "WHEN",   "THEN", "ELSE",    "AND", "OR",
                                                          "WHERE",  "HAVING", "ON",   "BETWEEN", "CASE"};
    return p.tok.kind == Tok::Ident && words.count(p.tok.upper) > 0;
}

// A sub-query where one value stands gives its one row's value, NULL without rows, and refuses a
// second row (ORA-01427); the engine would take the first row. A single aggregate without GROUP BY
// has one row already and stays as it is.
void singleRow(Node& g, const DerivedColumns& columns)
{
    Seq& q = g.kids;
    if (columns.size() != 1 || q.size() < 2 || !isWord(q[0], "SELECT")) return;
    if (isOp(q[1], "*") || (q.size() > 3 && isOp(q[2], ".") && isOp(q[3], "*"))) return;
    static const std::unordered_set<std::string> aggregates = {"COUNT", "SUM", "AVG", "MAX", "MIN"};
    bool grouped = std::any_of(q.begin(), q.end(), [](const Node& n) { return isWord(n, "GROUP"); });
    if (!grouped && q.size() > 2 && isName(q[1]) && aggregates.count(q[1].tok.upper) && q[2].group &&
        (q.size() == 3 || isWord(q[3], "FROM")))
        return;
    // The value leaves the sub-query through a column, which drops a date's mark: a date column
    // gets it back, so the value is still a date where it stands.
    Node single = call("ORA_SINGLE", {Seq{ident("ORA_V")}});
    if (columns.front().second == ColumnKind::Date) single = call("ORA_AS_DATE", {std::move(single.kids)});
    Seq wrapped{ident("WITH"), ident("ORA_Q"),      group({ident("ORA_V")}),
                ident("AS"),   group(std::move(q)), ident("SELECT")};
    wrapped.insert(wrapped.end(), std::make_move_iterator(single.kids.begin()),
                   std::make_move_iterator(single.kids.end()));
    wrapped.push_back(ident("FROM"));
    wrapped.push_back(ident("ORA_Q"));
    q = std::move(wrapped);
}

DerivedColumns Rewriter::structure(Seq& s, bool topLevel, Translation* tr)
{
    if (startsQuery(s)) return processQuery(s, topLevel, tr);
    for (std::size_t k = 0; k < s.size(); ++k)
        if (s[k].group) {
            bool query = startsQuery(s[k].kids);
            DerivedColumns cols = structure(s[k].kids, false, nullptr);
            if (query && valuePosition(s, k, false)) singleRow(s[k], cols);
        }
    return {};
}

bool isClauseWord(const Node& n)
{
    static const std::unordered_set<std::string> w = {
        "WHERE",     "GROUP",   "ORDER", "HAVING", "CONNECT", "START",     "UNION",  "EXCEPT",
        "INTERSECT", "FOR",     "ON",    "JOIN",   "LEFT",    "RIGHT",     "INNER",  "CROSS",
        "FULL",      "NATURAL", "SET",   "VALUES", "LIMIT",   "RETURNING", "WINDOW", "USING"};
    return !n.group && n.tok.kind == Tok::Ident && w.count(n.tok.upper);
}

void Rewriter::addImplicitAliases(Seq& s, std::size_t from, std::size_t to, Scope& scope, bool requireAs)
{
    for (std::size_t i = from; i < to && i < s.size(); ++i) {
        Node& n = s[i];
        if (n.group && n.derived && (i == from || isOp(s[i - 1], ",") || isWord(s[i - 1], "JOIN"))) {
            // (query) alias: its columns answer to the alias
            std::size_t a = i + 1 < s.size() && isWord(s[i + 1], "AS") ? i + 2 : i + 1;
            if (a < s.size() && isName(s[a]) && !isClauseWord(s[a]) && !isStopWord(s[a]))
                scope.derived[s[a].tok.upper] = *n.derived;
            else
                scope.derived[std::string()] = *n.derived;
            continue;
        }
        bool tableStart = n.tableRef || (n.tok.kind == Tok::Ident && !isStopWord(n) && !n.group);
        if (!tableStart) continue;
        // only names in table position: first of an item (after FROM/,/JOIN) or a link-qualified name
        bool itemStart = i == from || isOp(s[i - 1], ",") || isWord(s[i - 1], "JOIN") ||
                         (i >= 2 && isOp(s[i - 1], ".") && s[i].tableRef);
        if (!itemStart) continue;
        if (!(i + 1 < s.size() && isOp(s[i + 1], "."))) ownTable(n);
        std::string table = n.tableRef ? n.tok.text : n.tok.upper;
        if (i >= 2 && isOp(s[i - 1], ".")) table = s[i - 2].tok.upper + "." + table; // link."T"
        std::size_t next = i + 1;
        if (n.tableRef && next < s.size() && s[next].group) {
            // TABLE(pipelined(...)) keeps its arguments
            ++next;
        } else if (next < s.size() && isOp(s[next], ".")) {
            continue; // link.name: handled when the name is reached
        }
        std::string alias;
        if (next < s.size() && isWord(s[next], "AS") && next + 1 < s.size()) {
            alias = s[next + 1].tok.upper;
        } else if (next < s.size() && isName(s[next]) && !isClauseWord(s[next]) && !isStopWord(s[next])) {
            alias = s[next].tok.upper;
            if (requireAs) {
                // UPDATE and DELETE take an alias only after AS
                s.insert(s.begin() + long(next), ident("AS"));
                ++to;
            }
        } else if (n.tableRef) {
            alias = n.alias;
            s.insert(s.begin() + long(next), ident(alias));
            if (requireAs) s.insert(s.begin() + long(next), ident("AS"));
            to += requireAs ? 2 : 1;
        } else {
            alias = n.tok.upper;
        }
        scope.aliases[alias] = table;
        scope.tables.push_back(table);
    }
}

// The server sorts NULLs after other values when ascending and before them when descending; the
// engine does the opposite unless told.
void orderNulls(Seq& s, std::size_t orderAt)
{
    if (orderAt == npos || orderAt + 1 >= s.size() || !isWord(s[orderAt + 1], "BY")) return;
    std::size_t i = orderAt + 2;
    std::size_t itemStart = i;
    auto closeItem = [&](std::size_t at) {
        if (at == itemStart) return std::size_t(0);
        bool hasNulls = false, desc = false;
        for (std::size_t k = itemStart; k < at; ++k) {
            if (isWord(s[k], "NULLS")) hasNulls = true;
            if (isWord(s[k], "DESC")) desc = true;
        }
        if (hasNulls) return std::size_t(0);
        Seq add{ident("NULLS"), ident(desc ? "FIRST" : "LAST")};
        s.insert(s.begin() + long(at), add.begin(), add.end());
        return std::size_t(2);
    };
    for (; i < s.size(); ++i) {
        if (isWord(s[i], "LIMIT") || isWord(s[i], "OFFSET") || isWord(s[i], "FETCH") ||
            isWord(s[i], "ROWS") || isWord(s[i], "RANGE") || isWord(s[i], "UNION") ||
            isWord(s[i], "EXCEPT") || isWord(s[i], "INTERSECT"))
            break;
        if (isOp(s[i], ",")) {
            i += closeItem(i);
            itemStart = i + 1;
        }
    }
    closeItem(i);
}

void orderNullsInWindows(Seq& s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!s[i].group) continue;
        if (i > 0 && isWord(s[i - 1], "OVER"))
            orderNulls(s[i].kids, findWord(s[i].kids, 0, s[i].kids.size(), "ORDER"));
        if (!startsQuery(s[i].kids)) orderNullsInWindows(s[i].kids);
    }
}

DerivedColumns Rewriter::processQuery(Seq& q, bool topLevel, Translation* tr)
{
    DerivedColumns columns;
    std::size_t i = 0;
    if (isWord(q[0], "WITH")) {
        // WITH name AS (query), ...: the named queries are rewritten where they stand
        i = 1;
        while (i < q.size() && !isWord(q[i], "SELECT")) {
            if (q[i].group) structure(q[i].kids, false, nullptr);
            ++i;
        }
        if (i >= q.size()) throw DatabaseError(928, "missing SELECT keyword after WITH");
    }
    // Arms of a compound query.
    std::vector<std::pair<std::size_t, std::size_t>> arms;
    std::size_t armStart = i;
    for (std::size_t k = i; k < q.size(); ++k) {
        if (isWord(q[k], "UNION") || isWord(q[k], "EXCEPT") || isWord(q[k], "INTERSECT")) {
            arms.emplace_back(armStart, k);
            armStart = k + 1;
            if (armStart < q.size() && isWord(q[armStart], "ALL")) ++armStart;
        }
    }
    arms.emplace_back(armStart, q.size());
    bool compound = arms.size() > 1;

    Seq out(std::make_move_iterator(q.begin()), std::make_move_iterator(q.begin() + long(i)));
    std::vector<Seq> armSeqs;
    std::vector<DerivedColumns> armKinds;
    std::vector<Seq> between; // what stands before each arm (the set operator)
    std::size_t prevEnd = i;
    for (std::size_t a = 0; a < arms.size(); ++a) {
        auto [from, to] = arms[a];
        Seq before;
        for (std::size_t k = prevEnd; k < from; ++k)
            before.push_back(std::move(q[k]));
        Seq arm(std::make_move_iterator(q.begin() + long(from)),
                std::make_move_iterator(q.begin() + long(to)));
        if (arm.empty()) throw DatabaseError(928, "missing SELECT keyword");
        DerivedColumns armColumns;
        if (arm.size() == 1 && arm[0].group && startsQuery(arm[0].kids)) {
            armColumns = processQuery(arm[0].kids, false, nullptr);
        } else {
            armColumns = processArm(arm, compound, topLevel && a == 0, tr);
        }
        between.push_back(std::move(before));
        armSeqs.push_back(std::move(arm));
        armKinds.push_back(std::move(armColumns));
        prevEnd = to;
    }
    if (compound) typeBindsOfArms(armSeqs, armKinds);
    for (std::size_t a = 0; a < armSeqs.size(); ++a) {
        for (auto& n : between[a])
            out.push_back(std::move(n));
        for (auto& n : armSeqs[a])
            out.push_back(std::move(n));
    }
    columns = std::move(armKinds.front());
    q = std::move(out);
    return columns;
}

// A bind that stands alone as a select-list item of a compound query's arm takes the kind of that
// column in the other arms (a number or a date), as the server types the set operation's column by
// all its arms: `SELECT :SEQ, ... FROM DUAL UNION ALL SELECT CODIGO, ...` is a column of numbers.
void Rewriter::typeBindsOfArms(std::vector<Seq>& arms, std::vector<DerivedColumns>& kinds)
{
    // the place of the bind that is item c of arm a, or npos
    auto bindItem = [](const Seq& arm, std::size_t c) {
        if (arm.empty() || !isWord(arm[0], "SELECT")) return npos;
        std::size_t k = 1;
        if (k < arm.size() &&
            (isWord(arm[k], "DISTINCT") || isWord(arm[k], "ALL") || isWord(arm[k], "UNIQUE")))
            ++k;
        std::size_t item = 0, start = k;
        for (; k <= arm.size(); ++k) {
            const bool end = k == arm.size() || isOp(arm[k], ",") || isWord(arm[k], "FROM");
            if (!end) continue;
            if (item == c) {
                const std::size_t n = k - start;
                const bool aliased = n == 2
                                         ? isName(arm[start + 1])
                                         : n == 3 && isWord(arm[start + 1], "AS") && isName(arm[start + 2]);
                if ((n == 1 || aliased) && !arm[start].group && arm[start].tok.kind == Tok::Bind)
                    return start;
                return npos;
            }
            if (k == arm.size() || isWord(arm[k], "FROM")) return npos;
            ++item;
            start = k + 1;
        }
        return npos;
    };
    std::size_t width = 0;
    for (const auto& k : kinds)
        width = std::max(width, k.size());
    for (std::size_t c = 0; c < width; ++c) {
        ColumnKind kind = ColumnKind::Unknown;
        for (std::size_t a = 0; a < arms.size() && kind == ColumnKind::Unknown; ++a)
            if (c < kinds[a].size() && bindItem(arms[a], c) == npos &&
                (kinds[a][c].second == ColumnKind::Number || kinds[a][c].second == ColumnKind::Date))
                kind = kinds[a][c].second;
        if (kind == ColumnKind::Unknown) continue;
        for (std::size_t a = 0; a < arms.size(); ++a) {
            const std::size_t at = bindItem(arms[a], c);
            if (at == npos) continue;
            coerceAt(arms[a], at, kind);
            if (c < kinds[a].size()) kinds[a][c].second = kind;
        }
    }
}

bool hasAggregate(const Seq& s);

// An expression as the server labels it: as written, in capitals, without blanks.
void appendWritten(const Seq& e, std::string& out)
{
    for (const Node& n : e) {
        if (n.group) {
            out += '(';
            appendWritten(n.kids, out);
            out += ')';
        } else if (n.tok.kind == Tok::End) {
            break;
        } else {
            out += fn::upperText(tokenText(n.tok));
        }
    }
}

// The labels of the select list's items that are neither a column nor aliased; empty for the others.
std::vector<std::string> writtenLabels(const Seq& arm)
{
    std::size_t selEnd = findWord(arm, 1, arm.size(), "FROM");
    Seq items(arm.begin() + 1, arm.begin() + long(std::min(selEnd, arm.size())));
    if (!items.empty() &&
        (isWord(items[0], "DISTINCT") || isWord(items[0], "ALL") || isWord(items[0], "UNIQUE")))
        items.erase(items.begin());
    std::vector<std::string> labels;
    for (const Seq& item : splitItems(std::move(items))) {
        std::string label;
        if (item.empty()) {
            labels.emplace_back();
            continue;
        }
        std::size_t end = selectItemEnd(item, &label, nullptr);
        // a qualified name (T.COLUMN, SEQ.NEXTVAL) is labelled by its last part, which the engine gives
        bool qualified = end % 2 == 1;
        for (std::size_t k = 0; qualified && k < end; ++k)
            qualified = k % 2 ? isOp(item[k], ".") : isName(item[k]);
        if (label.empty() && !qualified && end > 0 && !isOp(item[end - 1], "*"))
            appendWritten(Seq(item.begin(), item.begin() + long(end)), label);
        else
            label.clear();
        labels.push_back(std::move(label));
    }
    return labels;
}

// A CASE whose results mix numbers and texts is refused, as the server types it. One walk over the
// nodes: each CASE's results are read where they stand, and a CASE keeps its kind and its END's
// place for the walk, so that CASEs nested in one another cost their length, not its square. Of
// several refusals the first CASE's (in the order of the text) is the one given.
void Rewriter::checkCaseResults(const Seq& s, const Scope& scope) const
{
    static std::atomic<std::uint64_t> passes{0};
    const bool own = kindPass_ == 0;
    if (own) kindPass_ = ++passes;
    struct Reset
    {
        std::uint64_t& pass;
        bool own;
        ~Reset()
        {
            if (own) pass = 0;
        }
    } reset{kindPass_, own};
    struct Open
    {
        std::size_t at;           // the CASE
        std::size_t start = npos; // of the result being read
        std::size_t firstThen = npos;
        ColumnKind first = ColumnKind::Unknown;
        bool refused = false;
    };
    std::vector<Open> open;
    std::size_t refusedAt = npos;
    std::optional<DatabaseError> refusal;
    auto refuse = [&](std::size_t at, DatabaseError e) {
        if (at < refusedAt) {
            refusedAt = at;
            refusal = std::move(e);
        }
    };
    auto result = [&](Open& c, std::size_t from, std::size_t to) {
        if (from >= to || c.refused) return;
        ColumnKind k = inferKindOf(s, from, to, scope);
        if (k != ColumnKind::Number && k != ColumnKind::Text) return;
        if (c.first == ColumnKind::Unknown) {
            c.first = k;
        } else if (k != c.first) {
            c.refused = true;
            refuse(c.at, DatabaseError(932, std::string("inconsistent datatypes: expected ") +
                                                (c.first == ColumnKind::Number ? "NUMBER got CHAR"
                                                                               : "CHAR got NUMBER")));
        }
    };
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (s[k].group) {
            if (startsQuery(s[k].kids)) continue;
            try {
                checkCaseResults(s[k].kids, scope);
            } catch (const DatabaseError& e) {
                if (e.code() != 932) throw;
                refuse(k, e);
            }
            continue;
        }
        if (isWord(s[k], "CASE")) {
            open.push_back({k});
            continue;
        }
        if (open.empty()) continue;
        Open& c = open.back();
        if (isWord(s[k], "WHEN") || isWord(s[k], "ELSE")) {
            if (c.start != npos) result(c, c.start, k);
            c.start = isWord(s[k], "ELSE") ? k + 1 : npos;
        } else if (isWord(s[k], "THEN")) {
            c.start = k + 1;
            if (c.firstThen == npos) c.firstThen = k;
        } else if (isWord(s[k], "END")) {
            if (c.start != npos) result(c, c.start, k);
            // the CASE's kind as inferKind reads it: its first result's operand
            const Node& head = s[c.at];
            head.caseSpan = k + 1 - c.at;
            head.kind = ColumnKind::Unknown;
            if (c.firstThen != npos) {
                const std::size_t te = operandEnd(s, c.firstThen + 1);
                if (te != npos && te <= k) head.kind = inferKindOf(s, c.firstThen + 1, te, scope);
            }
            head.kindPass = kindPass_;
            open.pop_back();
        }
    }
    // a CASE without its END reads its results to the end
    while (!open.empty()) {
        if (open.back().start != npos) result(open.back(), open.back().start, s.size());
        open.pop_back();
    }
    if (refusal) throw *refusal;
}

// What the server refuses where SQLite would go on: a CASE of mixed results, NVL of a number with a
// text that is none, a select-list alias in WHERE or GROUP BY, and DISTINCT ordered by a column it
// does not select.
// NVL of a date or a number reads a text given beside it (a literal or a bind) as the first
// argument's kind (a date by the session's format), as the server converts NVL's arguments to the
// first one's type: NVL(CODIGO, :P) = :P with the text '5' bound holds for the NULL rows too.
void Rewriter::nvlByFirstKind(Seq& e, const Scope& scope)
{
    for (std::size_t i = 0; i < e.size(); ++i) {
        if (e[i].group) {
            if (!startsQuery(e[i].kids)) nvlByFirstKind(e[i].kids, scope);
            continue;
        }
        if (!(isWord(e[i], "NVL") || isWord(e[i], "COALESCE")) || i + 1 >= e.size() || !e[i + 1].group ||
            (i > 0 && isOp(e[i - 1], ".")))
            continue;
        Seq& g = e[i + 1].kids;
        std::vector<std::size_t> commas;
        for (std::size_t k = 0; k < g.size(); ++k)
            if (isOp(g[k], ",")) commas.push_back(k);
        if (commas.empty()) continue;
        const ColumnKind first = inferKindIn(g, 0, commas[0], scope);
        if (first != ColumnKind::Date && first != ColumnKind::Number) continue;
        for (std::size_t c = commas.size(); c-- > 0;) {
            const std::size_t end = c + 1 < commas.size() ? commas[c + 1] : g.size();
            if (end == commas[c] + 2) coerceAt(g, commas[c] + 1, first);
        }
    }
}

void Rewriter::checkAsWritten(const Seq& arm, const Clauses& at, const Scope& scope, bool top) const
{
    checkCaseResults(arm, scope);
    std::function<void(const Seq&)> nvl = [&](const Seq& e) {
        for (std::size_t i = 0; i < e.size(); ++i) {
            if (e[i].group) {
                if (!startsQuery(e[i].kids)) nvl(e[i].kids);
                continue;
            }
            if (!(isWord(e[i], "NVL") || isWord(e[i], "COALESCE")) || i + 1 >= e.size() || !e[i + 1].group ||
                (i > 0 && isOp(e[i - 1], ".")))
                continue;
            // only NVL(x, 'text') is looked at: nested NVLs are not copied level by level
            const Seq& g = e[i + 1].kids;
            if (g.size() < 3 || g.back().group || g.back().tok.kind != Tok::String ||
                !isOp(g[g.size() - 2], ","))
                continue;
            std::vector<Seq> args = splitArgs(g);
            if (args.size() != 2 || args[1].size() != 1 || inferKind(args[0], scope) != ColumnKind::Number)
                continue;
            const std::string& t = args[1][0].tok.text;
            bool digit = false, number = true;
            for (std::size_t c = 0; c < t.size() && number; ++c) {
                char ch = t[c];
                if (ch >= '0' && ch <= '9')
                    digit = true;
                else if (!(ch == ' ' || ch == '.' || ch == ',' || ch == '+' || ch == '-' || ch == 'e' ||
                           ch == 'E'))
                    number = false;
            }
            if (!number || !digit) throw DatabaseError(1722, "invalid number");
        }
    };
    nvl(arm);
    if (!top) return;

    const std::size_t selEnd =
        at.from != npos ? at.from : std::min({at.where, at.group, at.having, at.order, at.end});
    Seq select(arm.begin() + 1, arm.begin() + long(std::min(selEnd, arm.size())));
    const bool distinct = !select.empty() && (isWord(select[0], "DISTINCT") || isWord(select[0], "UNIQUE"));
    if (distinct) select.erase(select.begin());
    std::set<std::string> aliases, selected;
    bool star = false;
    for (const Seq& item : splitItems(select)) {
        if (item.empty()) continue;
        if (isOp(item.back(), "*")) star = true;
        std::string label;
        std::size_t end = selectItemEnd(item, &label, nullptr);
        if (!label.empty() && end < item.size()) aliases.insert(label);
        Seq expr(item.begin(), item.begin() + long(end));
        if (distinct && at.order != npos) selected.insert(canonical(expr, scope));
        if (!expr.empty() && isName(expr.back())) selected.insert(expr.back().tok.upper);
    }
    if (star) return;
    // a name that no table of FROM has, but an alias of the select list
    std::function<void(const Seq&)> noAlias = [&](const Seq& e) {
        for (std::size_t k = 0; k < e.size(); ++k) {
            const Node& n = e[k];
            if (n.group) {
                if (!startsQuery(n.kids)) noAlias(n.kids);
                continue;
            }
            if (n.tok.kind != Tok::Ident || !aliases.count(n.tok.upper) || (k > 0 && isOp(e[k - 1], ".")) ||
                (k + 1 < e.size() && (isOp(e[k + 1], ".") || e[k + 1].group)))
                continue;
            bool known = scope.aliases.empty() && scope.derived.empty();
            for (const auto& [alias, table] : scope.aliases)
                known = known || hasColumn(alias, n.tok.upper, scope) || cat_.columnNames(table).empty();
            for (const auto& [alias, cols] : scope.derived)
                known = known || hasColumn(alias, n.tok.upper, scope);
            if (!known) throw DatabaseError(904, "\"" + n.tok.upper + "\": invalid identifier");
        }
    };
    if (!aliases.empty()) {
        if (at.where != npos) noAlias(Seq(arm.begin() + long(at.where) + 1, arm.begin() + long(at.whereEnd)));
        if (at.group != npos)
            noAlias(Seq(arm.begin() + long(at.group) + 1,
                        arm.begin() + long(std::min({at.having, at.order, at.end}))));
    }
    if (!distinct || at.order == npos || at.order + 2 > at.end) return;
    for (Seq item : splitItems(Seq(arm.begin() + long(at.order) + 2, arm.begin() + long(at.end)))) {
        while (!item.empty() &&
               (isWord(item.back(), "ASC") || isWord(item.back(), "DESC") || isWord(item.back(), "FIRST") ||
                isWord(item.back(), "LAST") || isWord(item.back(), "NULLS")))
            item.pop_back();
        bool column = !item.empty() && isName(item.back()) &&
                      (item.size() == 1 || (item.size() == 3 && isOp(item[1], ".")));
        if (!column || aliases.count(item.back().tok.upper) || selected.count(canonical(item, scope)))
            continue;
        if (item.size() == 1 && selected.count(item[0].tok.upper)) continue;
        throw DatabaseError(1791, "not a SELECTed expression");
    }
}

DerivedColumns Rewriter::processArm(Seq& arm, bool compound, bool firstOfTop, Translation* tr)
{
    if (!isWord(arm[0], "SELECT")) {
        if (arm[0].group) return structure(arm[0].kids, false, nullptr);
        throw DatabaseError(928, "missing SELECT keyword");
    }
    processNestedQueries(arm);
    Clauses at = findClauses(arm);
    Scope scope;
    if (at.from != npos) {
        std::size_t before = arm.size();
        addImplicitAliases(arm, at.from + 1, at.fromEnd, scope);
        at.shift(arm.size() - before);
        at.whereEnd = std::min({at.group, at.having, at.order, std::size_t(arm.size())});
    }
    std::size_t firstItem = 1;
    if (firstItem < arm.size() &&
        (isWord(arm[1], "DISTINCT") || isWord(arm[1], "UNIQUE") || isWord(arm[1], "ALL")))
        ++firstItem;
    if (firstItem >= std::min(at.from, at.end)) throw DatabaseError(936, "missing expression");
    if (at.where != npos) checkCondition(arm, at.where + 1, at.whereEnd);
    if (at.having != npos) checkCondition(arm, at.having + 1, std::min(at.order, at.end));
    checkAsWritten(arm, at, scope, firstOfTop && !compound);
    nvlByFirstKind(arm, scope);
    checkGrouping(arm, at, scope, compound);

    std::vector<Seq> conj;
    if (at.where != npos)
        conj = splitAnd(Seq(std::make_move_iterator(arm.begin() + long(at.where) + 1),
                            std::make_move_iterator(arm.begin() + long(at.whereEnd))));
    Seq limit = takeRownumLimit(conj);
    bool numberedFirst = false;
    {
        std::size_t selEnd = at.from != npos ? at.from : std::min(at.where, arm.size());
        Seq items(arm.begin() + 1, arm.begin() + long(selEnd));
        numberedFirst =
            !limit.empty() && (at.order != npos || at.group != npos || at.having != npos ||
                               hasAggregate(items) || (!items.empty() && isWord(items[0], "DISTINCT")));
    }
    OuterJoins outer = takeOuterJoins(conj, scope);
    const bool outerJoined = !outer.empty();
    auto isPlus = [](const Node& n) { return isOp(n, "(+)"); };
    if (contains(Seq(arm.begin(), arm.begin() + long(std::min(at.where, arm.size()))), isPlus, false))
        throw DatabaseError(0, "not supported by this server: (+) outside the WHERE clause");
    for (auto& entry : outer)
        for (auto& c : entry.second)
            coerceConditions(c, scope);
    for (auto& c : conj)
        coerceConditions(c, scope);
    rebuildFromWhere(arm, at, outer, conj, scope);
    if (numberedFirst) {
        limitBeforeTheRest(arm, std::move(limit), scope, outerJoined);
        limit.clear();
    }

    std::size_t selEnd = findWord(arm, 1, arm.size(), "FROM");
    if (selEnd == npos) selEnd = arm.size();
    // comparisons of the select list (CASE WHEN) and of HAVING convert their texts as WHERE's do
    coerceBetween(arm, 1, selEnd, scope);
    selEnd = findWord(arm, 1, arm.size(), "FROM");
    if (selEnd == npos) selEnd = arm.size();
    if (std::size_t having = findWord(arm, selEnd, arm.size(), "HAVING"); having != npos)
        coerceBetween(arm, having + 1, std::min(findWord(arm, having, arm.size(), "ORDER"), arm.size()),
                      scope);
    rownumAsValue(arm, selEnd);
    std::optional<std::vector<std::string>> order;
    if (contains(
            Seq(arm.begin() + 1, arm.begin() + long(selEnd)), [](const Node& n) { return isOp(n, "*"); },
            false)) {
        Clauses now = findClauses(arm);
        if (now.from != npos) order = fromOrder(arm, now.from + 1, now.fromEnd, scope);
    }
    DerivedColumns result =
        resultColumns(arm, selEnd, scope, order ? &*order : nullptr, firstOfTop ? tr : nullptr);

    wrapDateArgs(arm, scope);
    orderNullsInWindows(arm);
    orderNulls(arm, findWord(arm, 1, arm.size(), "ORDER"));

    if (!limit.empty()) {
        appendLimit(arm, std::move(limit));
        if (compound) {
            Seq wrapped{ident("SELECT"), op("*"), ident("FROM"), group(std::move(arm))};
            arm = std::move(wrapped);
        }
    }
    return result;
}

// LISTAGG at s[i] with its WITHIN GROUP (ORDER BY ...) as ORA_LISTAGG(value, separator, key,
// order, ...), each order two letters: A or D, then L or F for where nulls go (the server puts them
// last in an ascending order and first in a descending one unless told).
void Rewriter::listAgg(Seq& s, std::size_t i)
{
    std::vector<Seq> args = takeArgs(s[i + 1].kids);
    if (args.empty() || args.size() > 2) throw DatabaseError(909, "invalid number of arguments");
    if (!(i + 3 < s.size() && isWord(s[i + 2], "WITHIN") && isWord(s[i + 3], "GROUP") && i + 4 < s.size() &&
          s[i + 4].group))
        throw DatabaseError(2000, "missing WITHIN keyword");
    Seq order = std::move(s[i + 4].kids);
    s.erase(s.begin() + long(i) + 2, s.begin() + long(i) + 5);
    if (order.size() < 3 || !isWord(order[0], "ORDER") || !isWord(order[1], "BY"))
        throw DatabaseError(924, "missing BY keyword");
    order.erase(order.begin(), order.begin() + 2);
    std::vector<Seq> call;
    call.push_back(std::move(args[0]));
    call.push_back(args.size() > 1 ? std::move(args[1]) : Seq{ident("NULL")});
    for (Seq& item : splitItems(std::move(order))) {
        bool desc = false;
        std::optional<bool> nullsFirst;
        if (item.size() >= 2 && isWord(item[item.size() - 2], "NULLS") &&
            (isWord(item.back(), "FIRST") || isWord(item.back(), "LAST"))) {
            nullsFirst = isWord(item.back(), "FIRST");
            item.resize(item.size() - 2);
        }
        if (!item.empty() && (isWord(item.back(), "ASC") || isWord(item.back(), "DESC"))) {
            desc = isWord(item.back(), "DESC");
            item.pop_back();
        }
        if (item.empty()) throw DatabaseError(936, "missing expression");
        call.push_back(std::move(item));
        std::string code{desc ? 'D' : 'A', nullsFirst.value_or(desc) ? 'F' : 'L'};
        call.push_back(Seq{str(code)});
    }
    for (Seq& a : call)
        resolveNames(a);
    s[i] = ident("ORA_LISTAGG");
    s[i + 1].kids = joinItems(call);
}

bool isAggregate(const Node& n)
{
    static const std::unordered_set<std::string> names = {
        "COUNT", "SUM", "AVG", "MIN", "MAX", "STDDEV", "VARIANCE", "LISTAGG", "MEDIAN", "ORA_LISTAGG"};
    return isName(n) && n.tok.kind == Tok::Ident && names.count(n.tok.upper) > 0;
}

// Whether an aggregate call (not an analytic one) stands in s, outside its sub-queries.
bool hasAggregate(const Seq& s)
{
    for (std::size_t k = 0; k < s.size(); ++k) {
        const Node& n = s[k];
        if (n.group) {
            if (!startsQuery(n.kids) && hasAggregate(n.kids)) return true;
            continue;
        }
        if (isAggregate(n) && k + 1 < s.size() && s[k + 1].group && !(k > 0 && isOp(s[k - 1], ".")) &&
            !(k + 2 < s.size() && isWord(s[k + 2], "OVER")))
            return true;
    }
    return false;
}

bool Rewriter::hasColumn(const std::string& alias, const std::string& column, const Scope& scope) const
{
    if (auto d = scope.derived.find(alias); d != scope.derived.end())
        return std::any_of(d->second.begin(), d->second.end(),
                           [&](const auto& c) { return c.first == column; });
    auto t = scope.aliases.find(alias);
    if (t == scope.aliases.end()) return false;
    std::vector<std::string> cols = cat_.columnNames(t->second);
    return std::find(cols.begin(), cols.end(), column) != cols.end();
}

// The alias of the one table of the FROM list that has the column; empty for none or several.
std::string Rewriter::ownerOf(const std::string& column, const Scope& scope) const
{
    std::string owner;
    int found = 0;
    for (const auto& [alias, table] : scope.aliases)
        if (hasColumn(alias, column, scope)) {
            owner = alias;
            ++found;
        }
    for (const auto& [alias, cols] : scope.derived)
        if (hasColumn(alias, column, scope)) {
            owner = alias;
            ++found;
        }
    return found == 1 ? owner : std::string();
}

// An expression as text, its columns written with the alias of their table, so that CODIGO and
// T.CODIGO are one expression.
std::string Rewriter::canonical(const Seq& e, const Scope& scope) const
{
    Seq copy;
    for (std::size_t k = 0; k < e.size(); ++k) {
        const Node& n = e[k];
        bool bare = isName(n) && !(k > 0 && isOp(e[k - 1], ".")) &&
                    !(k + 1 < e.size() && isOp(e[k + 1], ".")) && !(k + 1 < e.size() && e[k + 1].group);
        if (bare) {
            std::string owner = ownerOf(n.tok.upper, scope);
            if (!owner.empty()) {
                copy.push_back(ident(owner));
                copy.push_back(op("."));
            }
        }
        if (n.group) {
            Node g = n;
            std::string inner = canonical(n.kids, scope);
            g.kids = {number(inner)}; // written as it stands: a quoted copy would double at each level
            copy.push_back(std::move(g));
        } else {
            copy.push_back(n);
        }
    }
    std::string out;
    emit(copy, out);
    return out;
}

// An aggregate query (GROUP BY, or an aggregate in its select list, HAVING or ORDER BY) names a
// column outside an aggregate only inside an expression that it groups by, as the server checks:
// ORA-00979 with GROUP BY, ORA-00937 without. Constants, binds and sub-queries are free.
void Rewriter::checkGrouping(const Seq& arm, const Clauses& at, const Scope& scope, bool compound) const
{
    const std::size_t selEnd =
        at.from != npos ? at.from : std::min({at.where, at.group, at.having, at.order, at.end});
    Seq select(arm.begin() + 1, arm.begin() + long(std::min(selEnd, arm.size())));
    if (!select.empty() &&
        (isWord(select[0], "DISTINCT") || isWord(select[0], "ALL") || isWord(select[0], "UNIQUE")))
        select.erase(select.begin());
    const std::size_t groupEnd = std::min({at.having, at.order, at.end});
    const std::size_t havingEnd = std::min(at.order, at.end);
    Seq having;
    if (at.having != npos) having.assign(arm.begin() + long(at.having) + 1, arm.begin() + long(havingEnd));
    Seq order; // a compound query's ORDER BY names the columns of its result
    if (!compound && at.order != npos && at.order + 2 <= at.end)
        order.assign(arm.begin() + long(at.order) + 2, arm.begin() + long(at.end));
    const bool grouped = at.group != npos;
    if (!grouped && !hasAggregate(select) && !hasAggregate(having) && !hasAggregate(order)) return;
    std::set<std::string> groups;
    if (grouped) {
        if (at.group + 2 > groupEnd || !isWord(arm[at.group + 1], "BY")) return;
        Seq list(arm.begin() + long(at.group) + 2, arm.begin() + long(groupEnd));
        if (contains(
                list,
                [](const Node& n) {
                    return isWord(n, "ROLLUP") || isWord(n, "CUBE") || isWord(n, "GROUPING");
                },
                true))
            return;
        for (auto& g : splitItems(std::move(list)))
            if (!g.empty()) groups.insert(canonical(g, scope));
    }
    const int code = grouped ? 979 : 937;
    std::set<std::string> labels;
    for (auto& item : splitItems(std::move(select))) {
        if (item.empty() || isOp(item.back(), "*")) {
            if (!item.empty()) checkGrouped(Seq{item.back()}, groups, scope, code);
            continue;
        }
        std::string label;
        std::size_t e = selectItemEnd(item, &label, nullptr);
        if (!label.empty()) labels.insert(label);
        checkGrouped(Seq(item.begin(), item.begin() + long(e)), groups, scope, code);
    }
    checkGrouped(having, groups, scope, code);
    for (auto& item : splitItems(std::move(order))) {
        while (!item.empty() &&
               (isWord(item.back(), "ASC") || isWord(item.back(), "DESC") || isWord(item.back(), "FIRST") ||
                isWord(item.back(), "LAST") || isWord(item.back(), "NULLS")))
            item.pop_back();
        if (item.size() == 1 && !item[0].group &&
            (item[0].tok.kind == Tok::Number || labels.count(item[0].tok.upper)))
            continue;
        checkGrouped(item, groups, scope, code);
    }
}

void Rewriter::checkGrouped(const Seq& e, const std::set<std::string>& groups, const Scope& scope,
                            int code) const
{
    auto refuse = [code](const std::string& what) {
        throw DatabaseError(code, code == 979 ? "not a GROUP BY expression (" + what + ")"
                                              : "not a single-group group function (" + what + ")");
    };
    for (auto& part : splitItems(Seq(e))) {
        if (part.empty() || groups.count(canonical(part, scope))) continue;
        for (std::size_t k = 0; k < part.size();) {
            const Node& n = part[k];
            if (n.group) {
                if (!startsQuery(n.kids)) checkGrouped(n.kids, groups, scope, code);
                ++k;
                continue;
            }
            if (isOp(n, "*") && part.size() == 1) {
                // SELECT * of an aggregate query: every column of the tables stands outside
                if (!scope.aliases.empty() || !scope.derived.empty()) refuse("*");
                ++k;
                continue;
            }
            if (!isName(n) || isWord(n, "CASE") || isStopWord(n)) {
                ++k;
                continue;
            }
            std::size_t end = atomEnd(part, k);
            if (end == npos || end <= k) end = k + 1;
            Seq atom(part.begin() + long(k), part.begin() + long(end));
            k = end;
            if (groups.count(canonical(atom, scope))) continue;
            // name(...) [OVER (...)]
            std::size_t call = 0;
            while (call < atom.size() && !atom[call].group)
                ++call;
            if (call < atom.size()) {
                bool analytic = call + 2 < atom.size() && isWord(atom[call + 1], "OVER");
                if (isAggregate(atom[call - 1]) && !analytic) continue;
                checkGrouped(atom[call].kids, groups, scope, code);
                if (analytic) checkGrouped(atom[call + 2].kids, groups, scope, code);
                continue;
            }
            // a column: ALIAS.COLUMN or COLUMN of a table of the FROM list
            const std::string column = atom.back().tok.upper;
            bool known =
                atom.size() >= 3 && isOp(atom[atom.size() - 2], ".")
                    ? hasColumn(atom[atom.size() - 3].tok.upper, column, scope)
                    : atom.size() == 1 &&
                          (!ownerOf(column, scope).empty() ||
                           std::any_of(scope.aliases.begin(), scope.aliases.end(),
                                       [&](const auto& a) { return hasColumn(a.first, column, scope); }));
            if (known) {
                std::string written;
                emit(atom, written);
                refuse(written);
            }
        }
    }
}

// Nested queries first: each is a query block of its own; a query in FROM keeps what its columns
// are, for the references to them.
void Rewriter::processNestedQueries(Seq& arm)
{
    bool inFrom = false;
    for (std::size_t k = 0; k < arm.size(); ++k) {
        Node& n = arm[k];
        static const std::unordered_set<std::string> afterFrom = {"WHERE",     "GROUP", "ORDER", "HAVING",
                                                                  "CONNECT",   "START", "UNION", "EXCEPT",
                                                                  "INTERSECT", "FOR",   "LIMIT"};
        if (isWord(n, "FROM"))
            inFrom = true;
        else if (!n.group && n.tok.kind == Tok::Ident && afterFrom.count(n.tok.upper))
            inFrom = false;
        if (!n.group) continue;
        bool query = startsQuery(n.kids);
        DerivedColumns cols = structure(n.kids, false, nullptr);
        if (!query) continue;
        if (k > 0 && valuePosition(arm, k, inFrom)) singleRow(n, cols);
        n.derived = std::make_shared<const DerivedColumns>(std::move(cols));
    }
}

Rewriter::Clauses Rewriter::findClauses(Seq& arm) const
{
    Clauses at;
    at.from = findWord(arm, 1, arm.size(), "FROM");
    at.end = arm.size();
    auto clauseAt = [&](std::string_view w) {
        return findWord(arm, at.from == npos ? 1 : at.from, at.end, w);
    };
    if (clauseAt("CONNECT") != npos) throw DatabaseError(0, "not supported by this server: CONNECT BY");
    if (std::size_t f = clauseAt("FOR"); f != npos && f + 1 < arm.size() && isWord(arm[f + 1], "UPDATE")) {
        // A transaction holds the write lock from its start, so the rows read stay as read until its
        // commit, as the server's row locks keep them; the clause itself has nothing left to do.
        arm.erase(arm.begin() + long(f), arm.end());
        at.end = arm.size();
    }
    at.where = clauseAt("WHERE");
    at.group = clauseAt("GROUP");
    at.having = clauseAt("HAVING");
    at.order = clauseAt("ORDER");
    if (at.where != npos && std::min({at.group, at.having, at.order}) < at.where)
        throw DatabaseError(933, "SQL command not properly ended (WHERE after GROUP BY, HAVING or ORDER BY)");
    if (at.order != npos &&
        std::max(at.group == npos ? 0 : at.group, at.having == npos ? 0 : at.having) > at.order)
        throw DatabaseError(933, "SQL command not properly ended (ORDER BY before GROUP BY or HAVING)");
    at.fromEnd = std::min({at.where, at.group, at.having, at.order, at.end});
    at.whereEnd = std::min({at.group, at.having, at.order, at.end});
    return at;
}

void Rewriter::Clauses::shift(std::size_t grown)
{
    for (std::size_t* x : {&fromEnd, &where, &group, &having, &order})
        if (*x != npos) *x += grown;
    end += grown;
}

// ROWNUM <= n, ROWNUM < n, ROWNUM = n, ROWNUM > n and ROWNUM >= n among the conjuncts become a
// LIMIT: rows are numbered as they pass the other conditions, so ROWNUM = n (n > 1) and ROWNUM > n
// (n >= 1) keep none. A negative count keeps none too, where the engine's would keep all.
Seq Rewriter::takeRownumLimit(std::vector<Seq>& conj)
{
    Seq limit;
    for (std::size_t c = 0; c < conj.size(); ++c) {
        Seq& x = conj[c];
        if (x.size() == 4 && isOp(x[2], "-") && x[3].tok.kind == Tok::Number) { // a negative count
            x[2] = group({x[2], x[3]});
            x.pop_back();
        }
        if (x.size() != 3 || !isWord(x[0], "ROWNUM") ||
            (x[2].tok.kind != Tok::Number && x[2].tok.kind != Tok::Bind && !x[2].group))
            continue;
        std::string o = x[1].tok.upper;
        auto when = [&](std::string_view cmp, std::string_view than, std::string_view yes,
                        std::string_view no) {
            return Seq{ident("CASE"), ident("WHEN"), x[2],          op(cmp),    number(than),
                       ident("THEN"), number(yes),   ident("ELSE"), number(no), ident("END")};
        };
        if (o == "<=") {
            limit = {ident("MAX"), group({number("0"), op(","), x[2]})};
        } else if (o == "<") {
            limit = {ident("MAX"), group({number("0"), op(","), x[2], op("-"), number("1")})};
        } else if (o == "=") {
            limit = when("=", "1", "1", "0");
        } else if (o == ">") {
            limit = when("<", "1", "-1", "0");
        } else if (o == ">=") {
            limit = when("<=", "1", "-1", "0");
        } else {
            throw DatabaseError(0, "not supported by this server: ROWNUM " + o);
        }
        conj.erase(conj.begin() + long(c));
        break;
    }
    for (auto& x : conj)
        if (contains(
                x, [](const Node& n) { return isWord(n, "ROWNUM"); }, false))
            throw DatabaseError(0, "not supported by this server: ROWNUM in this condition");
    return limit;
}

// A ROWNUM limit in a query block that also aggregates, groups, sorts or takes distinct rows: the
// rows are numbered as read, before any of that, so the limit applies to the rows of FROM and
// WHERE first. One table is read through a query of its own under its alias; the rows of a join
// are picked by the engine's row ids.
void Rewriter::limitBeforeTheRest(Seq& arm, Seq limit, const Scope& scope, bool outerJoined)
{
    auto refuse = [] {
        throw DatabaseError(0, "not supported by this server: a ROWNUM limit with ORDER BY, GROUP BY, "
                               "DISTINCT or an aggregate over an outer join or a query in FROM");
    };
    std::size_t from = findWord(arm, 1, arm.size(), "FROM");
    if (from == npos) return appendLimit(arm, std::move(limit));
    std::size_t tail = arm.size();
    for (const char* w : {"GROUP", "HAVING", "ORDER"})
        tail = std::min(tail, findWord(arm, from + 1, arm.size(), w));
    std::size_t where = findWord(arm, from + 1, tail, "WHERE");
    Seq items(arm.begin() + long(from) + 1, arm.begin() + long(where == npos ? tail : where));
    Seq cond;
    if (where != npos) cond.assign(arm.begin() + long(where) + 1, arm.begin() + long(tail));
    bool single = true;
    for (const Node& n : items)
        if (isOp(n, ",") || isWord(n, "JOIN")) single = false;
    Seq replaced;
    if (single && items.size() >= 2 && isName(items.back())) {
        Node alias = items.back();
        Seq inner{ident("SELECT"), op("*"), ident("FROM")};
        inner.insert(inner.end(), items.begin(), items.end());
        if (!cond.empty()) {
            inner.push_back(ident("WHERE"));
            inner.insert(inner.end(), cond.begin(), cond.end());
        }
        appendLimit(inner, std::move(limit));
        // SQLite's flattener would merge a limited query into the ORDER BY around it, sorting
        // before the limit; it keeps a query with an OFFSET apart
        inner.push_back(ident("OFFSET"));
        inner.push_back(number("0"));
        replaced = {group(std::move(inner)), alias};
    } else {
        if (outerJoined || !scope.derived.empty()) refuse();
        Seq keys;
        for (const auto& entry : scope.aliases) {
            if (!keys.empty()) keys.push_back(op(","));
            keys.push_back(ident(entry.first));
            keys.push_back(op("."));
            keys.push_back(ident("ROWID"));
        }
        if (keys.empty()) refuse();
        Seq inner{ident("SELECT")};
        inner.insert(inner.end(), keys.begin(), keys.end());
        inner.push_back(ident("FROM"));
        inner.insert(inner.end(), items.begin(), items.end());
        if (!cond.empty()) {
            inner.push_back(ident("WHERE"));
            inner.insert(inner.end(), cond.begin(), cond.end());
        }
        appendLimit(inner, std::move(limit));
        replaced = items;
        replaced.push_back(ident("WHERE"));
        if (!cond.empty()) {
            replaced.push_back(group(std::move(cond)));
            replaced.push_back(ident("AND"));
        }
        replaced.push_back(group(std::move(keys)));
        replaced.push_back(ident("IN"));
        replaced.push_back(group(std::move(inner)));
    }
    arm.erase(arm.begin() + long(from) + 1, arm.begin() + long(tail));
    arm.insert(arm.begin() + long(from) + 1, replaced.begin(), replaced.end());
}

void Rewriter::appendLimit(Seq& q, Seq limit)
{
    q.push_back(ident("LIMIT"));
    for (auto& n : limit)
        q.push_back(std::move(n));
}

// UPDATE and DELETE with a ROWNUM limit: the rows are the first that the other conditions pass.
void Rewriter::limitRowsOfDml(Seq& cond, const Seq& table)
{
    if (!contains(
            cond, [](const Node& n) { return isWord(n, "ROWNUM"); }, false))
        return;
    std::vector<Seq> conj = splitAnd(cond);
    Seq limit = takeRownumLimit(conj);
    Seq inner{ident("SELECT"), ident("ROWID"), ident("FROM")};
    inner.insert(inner.end(), table.begin(), table.end());
    if (!conj.empty()) {
        inner.push_back(ident("WHERE"));
        Seq w = joinAnd(conj, conj.size() > 1);
        inner.insert(inner.end(), w.begin(), w.end());
    }
    appendLimit(inner, std::move(limit));
    cond = {ident("ROWID"), ident("IN"), group(std::move(inner))};
}

// Conditions written with (+), taken out of the conjuncts by the alias of the outer-joined table.
Rewriter::OuterJoins Rewriter::takeOuterJoins(std::vector<Seq>& conj, const Scope& scope) const
{
    OuterJoins outer;
    auto isPlus = [](const Node& n) { return isOp(n, "(+)"); };
    for (std::size_t c = 0; c < conj.size();) {
        Seq& x = conj[c];
        if (!contains(x, isPlus, false)) {
            ++c;
            continue;
        }
        std::string alias;
        for (std::size_t k = 0; k < x.size(); ++k) {
            if (!isPlus(x[k])) continue;
            std::string a = outerJoinedAlias(x, k, scope);
            if (!alias.empty() && alias != a)
                throw DatabaseError(1468, "a predicate may reference only one outer-joined table");
            alias = a;
        }
        x.erase(std::remove_if(x.begin(), x.end(), isPlus), x.end());
        outer[alias].push_back(std::move(x));
        conj.erase(conj.begin() + long(c));
    }
    return outer;
}

// The alias of the table whose column stands before the (+) at x[k].
std::string Rewriter::outerJoinedAlias(const Seq& x, std::size_t k, const Scope& scope) const
{
    std::string a;
    if (k >= 3 && isOp(x[k - 2], ".") && isName(x[k - 3])) {
        a = x[k - 3].tok.upper;
    } else if (k >= 1 && isName(x[k - 1])) {
        std::string col = x[k - 1].tok.upper;
        for (auto& [al, table] : scope.aliases)
            if (cat_.columnKind(table, col) != ColumnKind::Unknown) {
                if (!a.empty()) throw DatabaseError(918, "column ambiguously defined: " + col);
                a = al;
            }
    }
    if (a.empty() || !scope.aliases.count(a))
        throw DatabaseError(0, "not supported by this server: (+) on a column of no table of the FROM list");
    return a;
}

// SELECT list FROM (items, with the outer-joined ones as LEFT JOINs) WHERE (what is left of it).
void Rewriter::rebuildFromWhere(Seq& arm, const Clauses& at, OuterJoins& outer, std::vector<Seq>& conj,
                                const Scope& scope) const
{
    Seq fromPart;
    if (at.from != npos) {
        Seq items(std::make_move_iterator(arm.begin() + long(at.from) + 1),
                  std::make_move_iterator(arm.begin() + long(at.fromEnd)));
        fromPart = outer.empty() ? std::move(items) : leftJoins(std::move(items), outer, scope);
    }
    Seq rebuilt(std::make_move_iterator(arm.begin()),
                std::make_move_iterator(arm.begin() + long(at.from != npos    ? at.from
                                                           : at.where == npos ? at.whereEnd
                                                                              : at.where)));
    if (at.from != npos) {
        rebuilt.push_back(ident("FROM"));
        for (auto& n : fromPart)
            rebuilt.push_back(std::move(n));
    }
    if (!conj.empty()) {
        rebuilt.push_back(ident("WHERE"));
        Seq w = joinAnd(conj, conj.size() > 1);
        for (auto& n : w)
            rebuilt.push_back(std::move(n));
    }
    for (std::size_t k = at.whereEnd; k < arm.size(); ++k)
        rebuilt.push_back(std::move(arm[k]));
    arm = std::move(rebuilt);
}

// The FROM items with each outer-joined table placed as a LEFT JOIN after the tables its
// conditions name.
Seq Rewriter::leftJoins(Seq items, OuterJoins& outer, const Scope& scope)
{
    for (auto& n : items)
        if (isWord(n, "JOIN"))
            throw DatabaseError(25156, "old style outer join (+) cannot be used with ANSI joins");
    struct Item
    {
        Seq nodes;
        std::string alias;
    };
    std::vector<Item> list(1);
    for (auto& n : items) {
        if (isOp(n, ",")) {
            list.emplace_back();
            continue;
        }
        list.back().nodes.push_back(std::move(n));
    }
    for (auto& it : list) {
        if (it.nodes.empty()) throw DatabaseError(903, "invalid table name");
        const Node& last = it.nodes.back();
        it.alias = last.group ? std::string() : last.tok.upper;
    }
    std::vector<std::string> placed;
    Seq built;
    std::vector<Item*> pending;
    for (auto& it : list) {
        if (outer.count(it.alias)) {
            pending.push_back(&it);
            continue;
        }
        // an inner join, not a comma: a LEFT JOIN binds before a comma, and PostgreSQL would not let
        // its ON name the tables before the comma
        const bool joined = !built.empty();
        if (joined) built.push_back(ident("JOIN"));
        for (auto& n : it.nodes)
            built.push_back(std::move(n));
        if (joined)
            for (Node n : {ident("ON"), number("1"), op("="), number("1")})
                built.push_back(std::move(n));
        placed.push_back(it.alias);
    }
    auto ready = [&](const Item& item) {
        for (auto& cond : outer[item.alias])
            for (auto& r : aliasesNamed(cond, item.alias))
                if (scope.aliases.count(r) && std::find(placed.begin(), placed.end(), r) == placed.end())
                    return false;
        return true;
    };
    while (!pending.empty()) {
        bool progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            Item& item = **it;
            if (!ready(item)) {
                ++it;
                continue;
            }
            built.push_back(ident("LEFT"));
            built.push_back(ident("JOIN"));
            for (auto& n : item.nodes)
                built.push_back(std::move(n));
            built.push_back(ident("ON"));
            Seq on = joinAnd(outer[item.alias], true);
            for (auto& n : on)
                built.push_back(std::move(n));
            placed.push_back(item.alias);
            it = pending.erase(it);
            progress = true;
        }
        if (!progress) throw DatabaseError(1416, "two tables cannot be outer-joined to each other");
    }
    return built;
}

// The aliases that qualify a column in a condition (alias.column), other than `self`.
std::vector<std::string> Rewriter::aliasesNamed(const Seq& cond, const std::string& self)
{
    std::vector<std::string> r;
    std::function<void(const Seq&)> walk = [&](const Seq& s2) {
        for (std::size_t k = 0; k < s2.size(); ++k) {
            if (s2[k].group) walk(s2[k].kids);
            if (k + 1 < s2.size() && isName(s2[k]) && isOp(s2[k + 1], ".") &&
                (k == 0 || !isOp(s2[k - 1], ".")) && s2[k].tok.upper != self)
                r.push_back(s2[k].tok.upper);
        }
    };
    walk(cond);
    return r;
}

// ROWNUM as a value: the number of the row as read, before any ORDER BY.
void Rewriter::rownumAsValue(Seq& arm, std::size_t selEnd)
{
    std::size_t ord = findWord(arm, 0, arm.size(), "ORDER");
    for (std::size_t k = 0; k < arm.size(); ++k) {
        bool allowed = k < selEnd || (ord != npos && k > ord);
        // inside an operator's or a function's call (ROWNUM * 2), not inside a query of its own
        if (arm[k].group && !startsQuery(arm[k].kids)) {
            if (allowed) rownumAsValue(arm[k].kids, arm[k].kids.size());
            continue;
        }
        if (!isWord(arm[k], "ROWNUM")) continue;
        if (!allowed) throw DatabaseError(0, "not supported by this server: ROWNUM here");
        Seq rn{ident("ROW_NUMBER"), group({}), ident("OVER"), group({})};
        arm.erase(arm.begin() + long(k));
        arm.insert(arm.begin() + long(k), rn.begin(), rn.end());
        k += rn.size() - 1;
        if (ord != npos && ord > k - rn.size() + 1) ord += rn.size() - 1;
    }
}

// The items of FROM in the order the engine reads them (after the outer joins were placed), each by
// its alias (a query without one by the empty name); none where an item is not one of the scope's or
// the engine would merge columns (NATURAL, USING).
std::optional<std::vector<std::string>> Rewriter::fromOrder(const Seq& arm, std::size_t from, std::size_t to,
                                                            const Scope& scope) const
{
    std::vector<std::string> order;
    std::size_t start = from;
    auto close = [&](std::size_t end) {
        if (end <= start) return false;
        std::string alias;
        if (arm[start].group) {
            if (!arm[start].derived) return false;
            for (std::size_t k = start + 1; k < end; ++k)
                if (isName(arm[k]) && !isWord(arm[k], "AS")) alias = arm[k].tok.upper;
            if (!scope.derived.count(alias)) return false;
        } else {
            for (std::size_t k = start; k < end; ++k)
                if (!arm[k].group && isName(arm[k]) && !isWord(arm[k], "AS")) alias = arm[k].tok.upper;
            if (!scope.aliases.count(alias)) return false;
        }
        order.push_back(alias);
        return true;
    };
    bool inItem = true; // false inside an ON condition
    for (std::size_t k = from; k < to; ++k) {
        const Node& n = arm[k];
        if (isWord(n, "NATURAL") || isWord(n, "USING")) return std::nullopt;
        const bool joinWord = isWord(n, "LEFT") || isWord(n, "RIGHT") || isWord(n, "INNER") ||
                              isWord(n, "CROSS") || isWord(n, "FULL") || isWord(n, "OUTER") ||
                              isWord(n, "JOIN");
        if (isOp(n, ",") || joinWord || isWord(n, "ON")) {
            if (inItem && !close(k)) return std::nullopt;
            inItem = !isWord(n, "ON");
            start = k + 1;
            continue;
        }
    }
    if (inItem && !close(to)) return std::nullopt;
    return order;
}

// The columns that a star gives of one item of FROM; false where they are not known.
bool Rewriter::columnsOfItem(const std::string& alias, const Scope& scope, DerivedColumns& out) const
{
    if (auto d = scope.derived.find(alias); d != scope.derived.end()) {
        if (d->second.empty()) return false;
        out.insert(out.end(), d->second.begin(), d->second.end());
        return true;
    }
    auto t = scope.aliases.find(alias);
    if (t == scope.aliases.end()) return false;
    std::vector<std::string> names = cat_.columnNames(t->second);
    if (names.empty()) return false;
    for (auto& name : names)
        out.emplace_back(name, cat_.columnKind(t->second, name));
    return true;
}

// Result labels and kinds of the select list; the first arm of the statement also fills the
// translation's hints. A star stands for the columns of the items it names, in their order, where
// they are known; else the list's kinds are not known past it.
DerivedColumns Rewriter::resultColumns(const Seq& arm, std::size_t selEnd, const Scope& scope,
                                       const std::vector<std::string>* order, Translation* tr) const
{
    DerivedColumns result;
    Seq items(arm.begin() + 1, arm.begin() + long(selEnd));
    if (!items.empty() && (isWord(items[0], "DISTINCT") || isWord(items[0], "ALL")))
        items.erase(items.begin());
    std::vector<Seq> cols(1);
    for (auto& n : items) {
        if (isOp(n, ",")) {
            cols.emplace_back();
            continue;
        }
        cols.back().push_back(n);
    }
    bool star = false; // a star whose columns are not known
    std::set<std::string> quoted;
    std::vector<std::size_t> widths; // columns given by each item
    for (auto& c : cols) {
        if (c.empty()) continue;
        if (isOp(c.back(), "*")) {
            const std::size_t before = result.size();
            bool known = order != nullptr;
            if (known && c.size() == 1) {
                for (const auto& alias : *order)
                    known = known && columnsOfItem(alias, scope, result);
            } else if (known && c.size() == 3 && isName(c[0]) && isOp(c[1], ".")) {
                known = columnsOfItem(c[0].tok.upper, scope, result);
            } else {
                known = false;
            }
            if (!known) {
                result.resize(before);
                star = true;
            }
            widths.push_back(result.size() - before);
            continue;
        }
        std::string label;
        bool quotedLabel = false;
        std::size_t exprEnd = selectItemEnd(c, &label, &quotedLabel);
        if (quotedLabel) quoted.insert(label);
        Seq expr(c.begin(), c.begin() + long(exprEnd));
        if (label.empty() && !expr.empty() && isName(expr.back()) &&
            (expr.size() == 1 || (expr.size() == 3 && isOp(expr[1], "."))))
            label = expr.back().tok.upper; // a column keeps its name
        result.emplace_back(label, inferKind(expr, scope));
        widths.push_back(1);
    }
    if (tr) {
        tr->hasStar = tr->hasStar || star;
        tr->quotedLabels.insert(quoted.begin(), quoted.end());
        for (const auto& lk : result)
            tr->columnHints.push_back(lk.second);
        // the labels written per item: a star's columns keep the engine's names
        if (!star && widths.size() == tr->labels.size()) {
            std::vector<std::string> labels;
            for (std::size_t i = 0; i < widths.size(); ++i) {
                if (widths[i] == 1) {
                    labels.push_back(std::move(tr->labels[i]));
                } else {
                    labels.insert(labels.end(), widths[i], std::string());
                }
            }
            tr->labels = std::move(labels);
        }
    }
    if (star) result.clear();
    return result;
}

// ---- typed columns ----------------------------------------------------------------------------

ColumnKind Rewriter::columnOf(const Seq& s, std::size_t i, std::size_t end, const Scope& scope) const
{
    if (i >= end || !isName(s[i])) return ColumnKind::Unknown;
    auto derivedKind = [](const DerivedColumns& cols, const std::string& name) {
        ColumnKind k = ColumnKind::Unknown;
        for (const auto& [label, kind] : cols)
            if (label == name) {
                if (k != ColumnKind::Unknown) return ColumnKind::Unknown;
                k = kind;
            }
        return k;
    };
    if (i + 2 < end && isOp(s[i + 1], ".") && isName(s[i + 2])) {
        if (auto d = scope.derived.find(s[i].tok.upper); d != scope.derived.end())
            return derivedKind(d->second, s[i + 2].tok.upper);
        auto it = scope.aliases.find(s[i].tok.upper);
        if (it == scope.aliases.end()) return ColumnKind::Unknown;
        return cat_.columnKind(it->second, s[i + 2].tok.upper);
    }
    ColumnKind found = ColumnKind::Unknown;
    auto take = [&found](ColumnKind k) {
        if (k == ColumnKind::Unknown) return true;
        if (found != ColumnKind::Unknown) return false;
        found = k;
        return true;
    };
    for (auto& t : scope.tables)
        if (!take(cat_.columnKind(t, s[i].tok.upper))) return ColumnKind::Unknown;
    for (auto& [alias, cols] : scope.derived)
        if (!take(derivedKind(cols, s[i].tok.upper))) return ColumnKind::Unknown;
    return found;
}

bool convertible(const Node& n)
{
    return !n.group && (n.tok.kind == Tok::Bind || n.tok.kind == Tok::String);
}

void Rewriter::coerceAt(Seq& s, std::size_t i, ColumnKind k)
{
    if (i >= s.size() || !convertible(s[i])) return;
    if (k != ColumnKind::Number && k != ColumnKind::Date) return;
    Node v = std::move(s[i]);
    Node fn = call(k == ColumnKind::Number ? "ORA_AS_NUMBER" : "ORA_AS_DATE", {Seq{std::move(v)}});
    s[i] = std::move(fn);
    flattenCalls(s);
}

// The kind of the operand that ends just before `end` (a column, a call, arithmetic), skipping a NOT
// that stands before IN or BETWEEN.
ColumnKind Rewriter::kindBefore(const Seq& c, std::size_t end, const Scope& scope) const
{
    if (end > 0 && isWord(c[end - 1], "NOT")) --end;
    std::size_t start = atomStart(c, end);
    if (start == npos) return ColumnKind::Unknown;
    return inferKind(Seq(c.begin() + long(start), c.begin() + long(end)), scope);
}

// A text or bind that meets a number or a date, a column or any expression, converts to its kind:
// in comparisons, at both bounds of BETWEEN and in the items of an IN list, also inside
// parentheses and CASE.
void Rewriter::coerceBetween(Seq& s, std::size_t from, std::size_t to, const Scope& scope)
{
    Seq part(std::make_move_iterator(s.begin() + long(from)), std::make_move_iterator(s.begin() + long(to)));
    coerceConditions(part, scope);
    s.erase(s.begin() + long(from), s.begin() + long(to));
    s.insert(s.begin() + long(from), std::make_move_iterator(part.begin()),
             std::make_move_iterator(part.end()));
}

// 1 for a CHAR(n) column, 2 for a text literal, 0 for anything else: the server compares two values
// blank-padded (trailing blanks do not count) when both are CHAR or literals, and as they stand
// when one is a VARCHAR2, a bind or an expression.
int Rewriter::paddedKind(const Seq& c, std::size_t from, std::size_t to, const Scope& scope) const
{
    if (from == npos || to == npos || from >= to) return 0;
    if (to - from == 1 && !c[from].group && c[from].tok.kind == Tok::String) return 2;
    if (to - from == 1 && !c[from].group && c[from].tok.kind == Tok::Bind &&
        c[from].tok.upper.starts_with(kCharVariablePrefix))
        return 1;
    if (to - from != 1 && !(to - from == 3 && isOp(c[from + 1], "."))) return 0;
    return typeOfColumn(c, from, to, scope).fixedLength > 0 ? 1 : 0;
}

// Marks a comparison blank-padded: the engine's RTRIM collation ignores trailing blanks.
void blankPadded(Seq& c, std::size_t at)
{
    c.insert(c.begin() + long(at), {ident("COLLATE"), ident("RTRIM")});
}

void Rewriter::coerceConditions(Seq& c, const Scope& scope)
{
    static const std::unordered_set<std::string> cmp = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    for (std::size_t k = 0; k < c.size(); ++k) {
        if (c[k].group) {
            if (!startsQuery(c[k].kids)) coerceConditions(c[k].kids, scope);
            continue;
        }
        if (isWord(c[k], "CASE")) coerceSimpleCase(c, k, scope);
        if ((isWord(c[k], "GREATEST") || isWord(c[k], "LEAST")) && k + 1 < c.size() && c[k + 1].group &&
            !(k > 0 && isOp(c[k - 1], ".")))
            coerceFirstOfExtreme(c[k + 1].kids, scope);
        // CHAR against CHAR or a literal, in a comparison, IN or BETWEEN
        const bool listOp = isWord(c[k], "IN") || isWord(c[k], "BETWEEN");
        if ((c[k].tok.kind == Tok::Op && cmp.count(c[k].tok.upper)) || (listOp && k > 0)) {
            std::size_t leftEnd = k > 0 && listOp && isWord(c[k - 1], "NOT") ? k - 1 : k;
            std::size_t leftStart = atomStart(c, leftEnd);
            int left = paddedKind(c, leftStart, leftEnd, scope);
            if (left && c[k].tok.kind == Tok::Op) {
                std::size_t rightEnd = atomEnd(c, k + 1);
                int right = paddedKind(c, k + 1, rightEnd, scope);
                if (right) blankPadded(c, rightEnd);
                if (left == 1 && right == 1) {
                    // between two columns the engine's automatic index would compare them as they
                    // stand: a unary plus keeps it out of the join
                    c.insert(c.begin() + long(k) + 1, op("+"));
                    c.insert(c.begin() + long(leftStart), op("+"));
                    ++k;
                }
            } else if (left == 1 && isWord(c[k], "IN") && k + 1 < c.size() && c[k + 1].group &&
                       !startsQuery(c[k + 1].kids)) {
                bool all = true;
                for (auto& item : splitItems(Seq(c[k + 1].kids)))
                    all = all && paddedKind(item, 0, item.size(), scope) != 0;
                if (all) {
                    blankPadded(c, leftEnd);
                    k += 2;
                }
            } else if (left == 1 && isWord(c[k], "BETWEEN")) {
                std::size_t lowEnd = atomEnd(c, k + 1);
                std::size_t highEnd = lowEnd != npos && lowEnd < c.size() && isWord(c[lowEnd], "AND")
                                          ? atomEnd(c, lowEnd + 1)
                                          : npos;
                if (highEnd != npos && paddedKind(c, k + 1, lowEnd, scope) &&
                    paddedKind(c, lowEnd + 1, highEnd, scope)) {
                    blankPadded(c, leftEnd);
                    k += 2;
                }
            }
        }
        if (c[k].tok.kind == Tok::Op && cmp.count(c[k].tok.upper)) {
            // operand op value
            coerceAt(c, k + 1, kindBefore(c, k, scope));
            // a DECODE or CASE of NULLs and binds meets the other side's kind as a bind does
            auto mayBeUntyped = [&](const Node& n) { return isWord(n, "DECODE") || isWord(n, "CASE"); };
            if (std::size_t e = k + 1 < c.size() && mayBeUntyped(c[k + 1]) ? atomEnd(c, k + 1) : npos;
                e != npos && untypedResults(c, k + 1, e))
                readAs(c, k + 1, e, kindBefore(c, k, scope));
            const bool leftMay =
                k > 1 && (isWord(c[k - 1], "END") || (c[k - 1].group && isWord(c[k - 2], "DECODE")));
            if (std::size_t b = leftMay ? atomStart(c, k) : npos; b != npos && untypedResults(c, b, k)) {
                const std::size_t e = atomEnd(c, k + 1);
                if (e != npos) {
                    const std::size_t before = c.size();
                    readAs(c, b, k, inferKind(Seq(c.begin() + long(k) + 1, c.begin() + long(e)), scope));
                    k -= before - c.size();
                }
            }
            // value op operand
            if (k > 0 && convertible(c[k - 1])) {
                std::size_t e = atomEnd(c, k + 1);
                if (e != npos) {
                    std::size_t before = c.size();
                    coerceAt(c, k - 1, inferKind(Seq(c.begin() + long(k) + 1, c.begin() + long(e)), scope));
                    k += c.size() - before;
                }
            }
        } else if (isWord(c[k], "BETWEEN") && k > 0) {
            ColumnKind kind = kindBefore(c, k, scope);
            // the upper bound first: converting the lower one moves what follows it
            std::size_t lowEnd = atomEnd(c, k + 1);
            if (lowEnd != npos && lowEnd < c.size() && isWord(c[lowEnd], "AND"))
                coerceAt(c, lowEnd + 1, kind);
            coerceAt(c, k + 1, kind);
        } else if (isWord(c[k], "IN") && k > 0 && k + 1 < c.size() && c[k + 1].group &&
                   !startsQuery(c[k + 1].kids)) {
            ColumnKind kind = kindBefore(c, k, scope);
            std::vector<Seq> items = splitItems(std::move(c[k + 1].kids));
            if (items.size() > 1000)
                throw DatabaseError(1795, "maximum number of expressions in a list is 1000");
            for (auto& item : items)
                if (item.size() == 1) coerceAt(item, 0, kind);
            c[k + 1].kids = joinItems(items);
            ++k;
        }
    }
}

// A simple CASE (CASE e WHEN v THEN ...) compares e with each v: a bind or text on one side meets
// the kind of the other, a number or a date, as in a comparison.
void Rewriter::coerceSimpleCase(Seq& c, std::size_t at, const Scope& scope)
{
    if (at + 1 >= c.size() || isWord(c[at + 1], "WHEN")) return;
    std::size_t operandEnd = npos;
    std::vector<std::pair<std::size_t, std::size_t>> values; // [after WHEN, THEN)
    std::size_t when = npos;
    int depth = 0;
    for (std::size_t t = at + 1; t < c.size(); ++t) {
        if (c[t].group) continue;
        if (isWord(c[t], "CASE")) {
            ++depth;
        } else if (isWord(c[t], "END")) {
            if (depth-- == 0) break;
        } else if (depth == 0 && isWord(c[t], "WHEN")) {
            if (operandEnd == npos) operandEnd = t;
            when = t;
        } else if (depth == 0 && isWord(c[t], "THEN") && when != npos) {
            values.emplace_back(when + 1, t);
            when = npos;
        }
    }
    if (operandEnd == npos || values.empty()) return;
    const ColumnKind operand = inferKindOf(c, at + 1, operandEnd, scope);
    if (operand == ColumnKind::Number || operand == ColumnKind::Date) {
        // from the last, as a conversion moves what follows it
        for (auto v = values.rbegin(); v != values.rend(); ++v)
            if (v->second == v->first + 1 && !c[v->first].group && c[v->first].tok.kind == Tok::Bind)
                coerceAt(c, v->first, operand);
        return;
    }
    if (operandEnd != at + 2 || c[at + 1].group || c[at + 1].tok.kind != Tok::Bind) return;
    for (auto [from, to] : values) {
        const ColumnKind k = inferKindOf(c, from, to, scope);
        if (k == ColumnKind::Number || k == ColumnKind::Date) return coerceAt(c, at + 1, k);
    }
}

// GREATEST and LEAST compare as their first argument: a bind there (a value whose kind the
// statement does not say) takes the kind of the first other argument that is a number or a date.
void Rewriter::coerceFirstOfExtreme(Seq& args, const Scope& scope)
{
    std::vector<Seq> items = splitItems(Seq(args));
    if (items.size() < 2 || items[0].size() != 1 || items[0][0].group || items[0][0].tok.kind != Tok::Bind)
        return;
    for (std::size_t i = 1; i < items.size(); ++i) {
        const ColumnKind k = inferKind(items[i], scope);
        if (k == ColumnKind::Number || k == ColumnKind::Date) return coerceAt(args, 0, k);
        if (k == ColumnKind::Text) return;
    }
}

ColumnKind Rewriter::inferKind(const Seq& e, const Scope& scope) const
{
    return inferKindOf(e, 0, e.size(), scope);
}

// Where the operand at e[i] ends (atomEnd), a CASE whose END the pass knows read at once.
std::size_t Rewriter::operandEnd(const Seq& e, std::size_t i) const
{
    if (kindPass_ != 0 && i < e.size() && e[i].kindPass == kindPass_ && e[i].caseSpan != 0 &&
        isWord(e[i], "CASE") && i + e[i].caseSpan <= e.size() && isWord(e[i + e[i].caseSpan - 1], "END"))
        return i + e[i].caseSpan;
    return atomEnd(e, i);
}

// The kind of e[from, to), read where it stands.
ColumnKind Rewriter::inferKindOf(const Seq& e, std::size_t from, std::size_t to, const Scope& scope) const
{
    if (from >= to) return ColumnKind::Unknown;
    std::size_t first = operandEnd(e, from);
    if (first == npos) return ColumnKind::Unknown;
    // an operand that runs past the range (a name whose call lies beyond it) is read as a copy
    if (first > to) return inferKind(Seq(e.begin() + long(from), e.begin() + long(to)), scope);
    ColumnKind k = ColumnKind::Unknown;
    const Node& h = e[from];
    if (h.group) {
        k = inferKind(h.kids, scope);
    } else if (h.tok.kind == Tok::Number) {
        k = ColumnKind::Number;
    } else if (h.tok.kind == Tok::String) {
        k = ColumnKind::Text;
    } else if (isWord(h, "CASE")) {
        if (kindPass_ != 0 && h.kindPass == kindPass_ && h.caseSpan == first - from) {
            k = h.kind;
        } else {
            // its first result, after its own first THEN (not one of a CASE in its condition)
            std::size_t t = from + 1;
            for (int depth = 0; t < first; ++t) {
                if (isWord(e[t], "CASE")) ++depth;
                if (isWord(e[t], "END")) --depth;
                if (depth == 0 && isWord(e[t], "THEN")) break;
            }
            if (t < first) {
                std::size_t te = operandEnd(e, t + 1);
                if (te != npos && te <= first) k = inferKindOf(e, t + 1, te, scope);
            }
        }
    } else if (isName(h) && first >= from + 2 && e[first - 1].group && !isOp(e[first - 2], ".")) {
        k = callKind(h.tok.upper, e[first - 1], scope);
    } else if (isName(h)) {
        k = columnOf(e, from, first, scope);
    }
    // date +/- number stays a date; date - date is a number
    std::size_t p = first;
    while (p < to && (isOp(e[p], "+") || isOp(e[p], "-"))) {
        std::size_t ne = operandEnd(e, p + 1);
        if (ne == npos || ne > to) break;
        ColumnKind r = inferKindOf(e, p + 1, ne, scope);
        if (k == ColumnKind::Date && r == ColumnKind::Date && isOp(e[p], "-")) k = ColumnKind::Number;
        p = ne;
    }
    if (p < to && k == ColumnKind::Date) return ColumnKind::Unknown;
    return k;
}

// The kind of args[from, to): a call standing alone there is read in place, so that calls nested in
// their first argument (NVL(NVL(...), 0)) cost their depth, not a copy of what they hold per level.
ColumnKind Rewriter::inferKindIn(const Seq& args, std::size_t from, std::size_t to, const Scope& scope) const
{
    if (to == from + 2 && args[from].tok.kind == Tok::Ident && isName(args[from]) && args[from + 1].group &&
        !isStopWord(args[from]) && args[from].tok.upper != "CASE" && args[from].tok.upper != "NULL")
        return callKind(args[from].tok.upper, args[from + 1], scope);
    return inferKind(Seq(args.begin() + long(from), args.begin() + long(to)), scope);
}

// The kind of the call f(args), where group holds args.
ColumnKind Rewriter::callKind(const std::string& f, const Node& group, const Scope& scope) const
{
    if (kindPass_ != 0 && group.kindPass == kindPass_) return group.kind;
    const Seq& args = group.kids;
    // the bounds of the arguments, read where they stand
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < args.size(); ++i)
        if (isOp(args[i], ",")) starts.push_back(i + 1);
    auto argEnd = [&](std::size_t a) { return a + 1 < starts.size() ? starts[a + 1] - 1 : args.size(); };
    ColumnKind k = ColumnKind::Unknown;
    {
        static const std::unordered_set<std::string> dateFns = {"ORA_SYSDATE", "TO_DATE",  "ADD_MONTHS",
                                                                "LAST_DAY",    "NEXT_DAY", "ORA_AS_DATE"};
        static const std::unordered_set<std::string> firstArg = {
            "NVL", "NVL2", "COALESCE", "GREATEST", "LEAST", "MAX", "MIN", "TRUNC", "ROUND"};
        static const std::unordered_set<std::string> numFns = {
            "COUNT", "SUM",  "AVG",  "TO_NUMBER", "LENGTH",         "INSTR",      "MOD",     "ABS",
            "FLOOR", "CEIL", "SIGN", "POWER",     "MONTHS_BETWEEN", "ROW_NUMBER", "ORA_MUL", "ORA_DIV"};
        if (dateFns.count(f)) {
            k = ColumnKind::Date;
        } else if (numFns.count(f)) {
            k = ColumnKind::Number;
        } else if (f == "TO_CHAR" || f == "ORA_CONCAT" || f == "SUBSTR" || f == "LPAD" || f == "RPAD") {
            k = ColumnKind::Text;
        } else if (f == "ORA_ADD" || f == "ORA_SUB") {
            // date + number and date - number are dates; date - date is a number, and so is
            // anything minus a date (a bind of no known kind minus a date is a date's difference)
            bool two = starts.size() == 2;
            ColumnKind l = two ? inferKindIn(args, starts[0], argEnd(0), scope) : ColumnKind::Unknown;
            ColumnKind r = two ? inferKindIn(args, starts[1], argEnd(1), scope) : ColumnKind::Unknown;
            bool date = l == ColumnKind::Date && r != ColumnKind::Date;
            if (f == "ORA_ADD") date = l == ColumnKind::Date || r == ColumnKind::Date;
            k = date ? ColumnKind::Date : ColumnKind::Number;
        } else if (firstArg.count(f) || f == "DECODE") {
            std::size_t which = f == "DECODE" ? 2 : 0;
            if (which < starts.size()) k = inferKindIn(args, starts[which], argEnd(which), scope);
            if (f == "NVL" && k == ColumnKind::Unknown && starts.size() > 1)
                k = inferKindIn(args, starts[1], argEnd(1), scope);
        }
    }
    if (kindPass_ != 0) {
        group.kindPass = kindPass_;
        group.kind = k;
    }
    return k;
}

// The engine keeps dates as numbers; a date column handed to a function is marked as a date, so that
// TO_CHAR(D, 'DD/MM/YYYY'), ADD_MONTHS(D, 1) or MAX(D) see a date as the server would.
// A call's kind is read once for the pass: the pass only wraps a date in ORA_AS_DATE, which keeps
// it a date, so what it read of a call below stays true, and calls nested in one another cost their
// depth, not its square.
void Rewriter::wrapDateArgs(Seq& s, const Scope& scope) const
{
    static std::atomic<std::uint64_t> passes{0};
    kindPass_ = ++passes;
    try {
        wrapDateArgsIn(s, scope);
    } catch (...) {
        kindPass_ = 0;
        throw;
    }
    kindPass_ = 0;
}

// A bind added to a date, or taken from one, is a number of days: it is read as a number, so that
// the shared server, which types a bind by where it stands, takes a date less :n as a date.
void Rewriter::daysBind(Seq& args, bool add, const Scope& scope) const
{
    std::size_t comma = 0;
    while (comma < args.size() && !isOp(args[comma], ","))
        ++comma;
    if (comma == 0 || comma + 1 >= args.size()) return;
    auto bare = [&](std::size_t from, std::size_t to) {
        return to == from + 1 && !args[from].group && args[from].tok.kind == Tok::Bind;
    };
    std::size_t at = npos;
    if (bare(comma + 1, args.size()) && inferKindIn(args, 0, comma, scope) == ColumnKind::Date)
        at = comma + 1;
    else if (add && bare(0, comma) && inferKindIn(args, comma + 1, args.size(), scope) == ColumnKind::Date)
        at = 0;
    if (at == npos) return;
    Node wrapped = call("ORA_AS_NUMBER", {Seq{std::move(args[at])}});
    args.erase(args.begin() + long(at));
    args.insert(args.begin() + long(at), std::move(wrapped));
    flattenCalls(args);
}

void Rewriter::wrapDateArgsIn(Seq& s, const Scope& scope) const
{
    static const std::unordered_set<std::string> givesDate = {
        "TRUNC",   "ROUND",       "ADD_MONTHS",  "LAST_DAY", "NEXT_DAY",
        "TO_DATE", "ORA_SYSDATE", "ORA_AS_DATE", "GREATEST", "LEAST"};
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!s[i].group || startsQuery(s[i].kids)) continue;
        bool isCall = i > 0 && isName(s[i - 1]) && !isStopWord(s[i - 1]) &&
                      s[i - 1].tok.upper != "ORA_AS_DATE" && !(i >= 2 && isOp(s[i - 2], "."));
        Seq& kids = s[i].kids;
        if (isCall && (s[i - 1].tok.upper == "ORA_ADD" || s[i - 1].tok.upper == "ORA_SUB"))
            daysBind(kids, s[i - 1].tok.upper == "ORA_ADD", scope);
        if (isCall) {
            std::size_t start = 0;
            for (std::size_t k = 0; k <= kids.size(); ++k) {
                if (k < kids.size() && !isOp(kids[k], ",")) continue;
                bool dateCall = k - start == 2 && isName(kids[start]) && kids[start + 1].group &&
                                givesDate.count(kids[start].tok.upper);
                if (k > start && !dateCall && inferKindIn(kids, start, k, scope) == ColumnKind::Date) {
                    Seq arg(std::make_move_iterator(kids.begin() + long(start)),
                            std::make_move_iterator(kids.begin() + long(k)));
                    Node wrapped = call("ORA_AS_DATE", {std::move(arg)});
                    kids.erase(kids.begin() + long(start), kids.begin() + long(k));
                    kids.insert(kids.begin() + long(start), std::move(wrapped));
                    flattenCalls(kids);
                    k = start + 2;
                }
                start = k + 1;
            }
        }
        wrapDateArgsIn(kids, scope);
    }
}

// A value stored into a column: fitted to its NUMBER(p,s), or a text converted for a number or date.
void Rewriter::storeInto(Seq& value, const ColumnType& t)
{
    if (value.empty()) return;
    if (t.scaled) {
        Node fit = call("ORA_FIT", {std::move(value), Seq{number(std::to_string(t.precision))},
                                    Seq{number(std::to_string(t.scale))}});
        value = Seq{std::move(fit)};
        flattenCalls(value);
    } else if (t.fixedLength > 0) {
        Node pad = call("ORA_CHAR_PAD", {std::move(value), Seq{number(std::to_string(t.fixedLength))}});
        value = Seq{std::move(pad)};
        flattenCalls(value);
    } else if (value.size() == 1) {
        coerceAt(value, 0, t.kind);
    } else if (untypedResults(value, 0, value.size())) {
        // DECODE(:a, 0, NULL, :c): the text converts as it is stored
        readAs(value, 0, value.size(), t.kind);
    } else if (t.kind == ColumnKind::Date && value.size() == 2 && value[1].group &&
               (isWord(value[0], "TRUNC") || isWord(value[0], "ROUND")) && !value[1].kids.empty() &&
               (value[1].kids.size() == 1 || isOp(value[1].kids[1], ","))) {
        // TRUNC(:d) stored into a date truncates a date: a text or bind there is read as one
        coerceAt(value[1].kids, 0, ColumnKind::Date);
    }
}

// The select lists of an INSERT's query, item by item into the target columns.
void Rewriter::storeSelectInto(Seq& q, const std::vector<ColumnType>& targets)
{
    std::size_t i = 0;
    if (!q.empty() && isWord(q[0], "WITH"))
        while (i < q.size() && !isWord(q[i], "SELECT"))
            ++i;
    while (i < q.size()) {
        std::size_t armEnd = i;
        while (armEnd < q.size() && !isWord(q[armEnd], "UNION") && !isWord(q[armEnd], "EXCEPT") &&
               !isWord(q[armEnd], "INTERSECT"))
            ++armEnd;
        if (isWord(q[i], "SELECT")) {
            std::size_t from = findWord(q, i + 1, armEnd, "FROM");
            if (from == npos) from = armEnd;
            std::size_t first = i + 1;
            if (first < from && (isWord(q[first], "DISTINCT") || isWord(q[first], "ALL"))) ++first;
            std::vector<Seq> items = splitItems(Seq(std::make_move_iterator(q.begin() + long(first)),
                                                    std::make_move_iterator(q.begin() + long(from))));
            bool star = false;
            for (auto& item : items)
                star = star || (!item.empty() && isOp(item.back(), "*"));
            for (std::size_t c = 0; !star && c < items.size() && c < targets.size(); ++c) {
                if (items[c].empty()) continue;
                std::size_t e = selectItemEnd(items[c], nullptr, nullptr);
                Seq expr(std::make_move_iterator(items[c].begin()),
                         std::make_move_iterator(items[c].begin() + long(e)));
                Seq alias(std::make_move_iterator(items[c].begin() + long(e)),
                          std::make_move_iterator(items[c].end()));
                storeInto(expr, targets[c]);
                items[c] = std::move(expr);
                for (auto& n : alias)
                    items[c].push_back(std::move(n));
            }
            Seq list = joinItems(items);
            q.erase(q.begin() + long(first), q.begin() + long(from));
            q.insert(q.begin() + long(first), std::make_move_iterator(list.begin()),
                     std::make_move_iterator(list.end()));
            armEnd = first + list.size();
            while (armEnd < q.size() && !isWord(q[armEnd], "UNION") && !isWord(q[armEnd], "EXCEPT") &&
                   !isWord(q[armEnd], "INTERSECT"))
                ++armEnd;
        }
        i = armEnd + 1;
        if (i < q.size() && isWord(q[i], "ALL")) ++i;
    }
}

void Rewriter::processInsert(Seq& s)
{
    // INSERT INTO t [alias] [(cols)] VALUES (vals) | SELECT ...
    std::size_t into = findWord(s, 0, s.size(), "INTO");
    if (into == npos || into + 1 >= s.size()) throw DatabaseError(925, "missing INTO keyword");
    std::size_t t = into + 1;
    if (!(t + 1 < s.size() && isOp(s[t + 1], "."))) ownTable(s[t]);
    std::string table = s[t].tableRef ? s[t].tok.text : s[t].tok.upper;
    if (t + 2 < s.size() && isOp(s[t + 1], ".")) {
        table = s[t].tok.upper + "." + (s[t + 2].tableRef ? s[t + 2].tok.text : s[t + 2].tok.upper);
        t += 2;
    }
    std::size_t k = t + 1;
    if (k < s.size() && isName(s[k]) && !isWord(s[k], "VALUES") && !isWord(s[k], "SELECT") &&
        !isWord(s[k], "WITH"))
        ++k; // alias
    for (std::size_t g = k; g < s.size(); ++g)
        if (s[g].group) structure(s[g].kids, false, nullptr);
    std::vector<std::string> cols;
    std::size_t v = k;
    if (k < s.size() && s[k].group && !startsQuery(s[k].kids)) {
        for (auto& n : s[k].kids)
            if (isName(n)) cols.push_back(n.tok.upper);
        v = k + 1;
    } else {
        cols = cat_.columnNames(table);
    }
    std::vector<ColumnType> targets;
    for (auto& c : cols)
        targets.push_back(cat_.columnType(table, c));
    // as many values as columns, as the server counts them (PostgreSQL would fill the rest)
    auto countValues = [&](std::size_t values) {
        if (cols.empty() || values == cols.size()) return;
        if (values < cols.size()) throw DatabaseError(947, "not enough values");
        throw DatabaseError(913, "too many values");
    };
    auto countSelected = [&](const Seq& q) {
        if (q.empty() || !isWord(q[0], "SELECT")) return;
        std::size_t from = findWord(q, 1, q.size(), "FROM");
        std::size_t items = 1;
        for (std::size_t i = 1; i < std::min(from, q.size()); ++i) {
            if (isOp(q[i], "*")) return;
            if (isOp(q[i], ",")) ++items;
        }
        countValues(items);
    };
    if (v + 1 < s.size() && isWord(s[v], "VALUES") && s[v + 1].group) {
        std::vector<Seq> vals = splitItems(std::move(s[v + 1].kids));
        countValues(vals.size());
        {
            const Scope none;
            for (auto& val : vals)
                wrapDateArgs(val, none);
        }
        for (std::size_t c = 0; c < vals.size() && c < targets.size(); ++c)
            storeInto(vals[c], targets[c]);
        s[v + 1].kids = joinItems(vals);
        return;
    }
    std::size_t queryAt = v;
    if (queryAt < s.size() && s[queryAt].group && startsQuery(s[queryAt].kids)) {
        countSelected(s[queryAt].kids);
        processQuery(s[queryAt].kids, false, nullptr);
        storeSelectInto(s[queryAt].kids, targets);
        return;
    }
    if (queryAt < s.size() && (isWord(s[queryAt], "SELECT") || isWord(s[queryAt], "WITH"))) {
        Seq q(std::make_move_iterator(s.begin() + long(queryAt)), std::make_move_iterator(s.end()));
        s.erase(s.begin() + long(queryAt), s.end());
        countSelected(q);
        processQuery(q, false, nullptr);
        storeSelectInto(q, targets);
        for (auto& n : q)
            s.push_back(std::move(n));
    }
}

ColumnType Rewriter::typeOfColumn(const Seq& s, std::size_t i, std::size_t end, const Scope& scope) const
{
    if (i >= end || !isName(s[i])) return {};
    if (i + 2 < end && isOp(s[i + 1], ".") && isName(s[i + 2])) {
        auto it = scope.aliases.find(s[i].tok.upper);
        if (it == scope.aliases.end()) return {};
        return cat_.columnType(it->second, s[i + 2].tok.upper);
    }
    for (auto& t : scope.tables) {
        ColumnType c = cat_.columnType(t, s[i].tok.upper);
        if (c.kind != ColumnKind::Unknown) return c;
    }
    return {};
}

void Rewriter::processUpdate(Seq& s)
{
    Scope scope;
    std::size_t setAt = findWord(s, 1, s.size(), "SET");
    if (setAt == npos) throw DatabaseError(971, "missing SET keyword");
    std::size_t before = s.size();
    addImplicitAliases(s, 1, setAt, scope, true);
    setAt += s.size() - before;
    structure(s, false, nullptr); // the statement's groups, sub-queries where values stand included
    wrapDateArgs(s, scope);
    std::size_t whereAt = findWord(s, setAt, s.size(), "WHERE");
    std::size_t setEnd = whereAt == npos ? s.size() : whereAt;
    Seq rest(std::make_move_iterator(s.begin() + long(setEnd)), std::make_move_iterator(s.end()));
    std::vector<Seq> assignments = splitItems(Seq(std::make_move_iterator(s.begin() + long(setAt) + 1),
                                                  std::make_move_iterator(s.begin() + long(setEnd))));
    for (auto& a : assignments) {
        std::size_t eq = 0;
        while (eq < a.size() && !isOp(a[eq], "="))
            ++eq;
        if (eq == 0 || eq >= a.size()) continue;
        ColumnType type = typeOfColumn(a, 0, eq, scope);
        if (type.kind == ColumnKind::Unknown) type.kind = columnOf(a, 0, eq, scope);
        Seq value(std::make_move_iterator(a.begin() + long(eq) + 1), std::make_move_iterator(a.end()));
        a.erase(a.begin() + long(eq) + 1, a.end());
        // SET t.COL = ...: the engine names the updated table's columns bare
        if (eq == 3 && isName(a[0]) && isOp(a[1], ".") && isName(a[2]) && scope.aliases.count(a[0].tok.upper))
            a.erase(a.begin(), a.begin() + 2);
        coerceConditions(value, scope); // SET C = CASE WHEN D = :d THEN ...
        storeInto(value, type);
        for (auto& n : value)
            a.push_back(std::move(n));
    }
    Seq list = joinItems(assignments);
    s.erase(s.begin() + long(setAt) + 1, s.end());
    for (auto& n : list)
        s.push_back(std::move(n));
    if (!rest.empty()) {
        s.push_back(std::move(rest[0])); // WHERE
        Seq cond(std::make_move_iterator(rest.begin() + 1), std::make_move_iterator(rest.end()));
        nvlByFirstKind(cond, scope);
        coerceConditions(cond, scope);
        limitRowsOfDml(cond, Seq(s.begin() + 1, s.begin() + long(setAt)));
        for (auto& n : cond)
            s.push_back(std::move(n));
    }
}

void Rewriter::processDelete(Seq& s)
{
    if (s.size() < 2) throw DatabaseError(903, "invalid table name");
    if (!isWord(s[1], "FROM")) s.insert(s.begin() + 1, ident("FROM"));
    Scope scope;
    std::size_t whereAt = findWord(s, 2, s.size(), "WHERE");
    std::size_t before = s.size();
    addImplicitAliases(s, 2, whereAt == npos ? s.size() : whereAt, scope, true);
    if (whereAt != npos) whereAt += s.size() - before;
    structure(s, false, nullptr);
    if (whereAt != npos) {
        Seq cond(std::make_move_iterator(s.begin() + long(whereAt) + 1), std::make_move_iterator(s.end()));
        s.erase(s.begin() + long(whereAt) + 1, s.end());
        nvlByFirstKind(cond, scope);
        coerceConditions(cond, scope);
        limitRowsOfDml(cond, Seq(s.begin() + 2, s.begin() + long(whereAt)));
        for (auto& n : cond)
            s.push_back(std::move(n));
    }
}

} // namespace

std::string engineName(std::string_view schema, std::string_view name)
{
    if (schema.empty()) return asciiUpper(name);
    return asciiUpper(schema) + "." + asciiUpper(name);
}

StatementKind classify(const std::vector<Token>& t)
{
    std::size_t i = 0;
    while (i < t.size() && t[i].is("("))
        ++i;
    if (i >= t.size() || t[i].kind != Tok::Ident) return StatementKind::Other;
    const std::string& w = t[i].upper;
    if (w == "SELECT" || w == "WITH") return StatementKind::Query;
    if (w == "INSERT") return StatementKind::Insert;
    if (w == "UPDATE") return StatementKind::Update;
    if (w == "DELETE") return StatementKind::Delete;
    if (w == "BEGIN" || w == "DECLARE") return StatementKind::Block;
    if (w == "CREATE" || w == "DROP" || w == "ALTER" || w == "TRUNCATE" || w == "RENAME" || w == "GRANT" ||
        w == "REVOKE")
        return StatementKind::Ddl;
    if (w == "COMMIT" || w == "ROLLBACK" || w == "SAVEPOINT") return StatementKind::Transaction;
    return StatementKind::Other;
}

// A searched CASE whose ELSE is a searched CASE and nothing more is one CASE of the WHENs of both, as
// it means the same: the engine's parser reads a CASE of any number of WHENs, but CASEs nested in one
// another only a few dozen deep. One walk, each node moved once.
void foldElseCases(Seq& s)
{
    auto elseCase = [&](std::size_t i) {
        return i + 2 < s.size() && isWord(s[i], "ELSE") && isWord(s[i + 1], "CASE") &&
               isWord(s[i + 2], "WHEN");
    };
    std::size_t first = 0;
    while (first < s.size() && !elseCase(first))
        ++first;
    if (first == s.size()) return;
    struct Open
    {
        bool searched = false;
        std::size_t folded = npos; // where its ELSE CASE was left out of `out`
        Node elseWord, caseWord;
    };
    std::vector<Open> open;
    Seq out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (isWord(s[i], "CASE")) {
            open.push_back({i + 1 < s.size() && isWord(s[i + 1], "WHEN")});
        } else if (!open.empty() && open.back().searched && elseCase(i)) {
            Open o{true, out.size(), std::move(s[i]), std::move(s[i + 1])};
            open.push_back(std::move(o));
            ++i;
            continue;
        } else if (!open.empty() && isWord(s[i], "END")) {
            Open o = std::move(open.back());
            open.pop_back();
            if (o.folded != npos) {
                // the END of both follows
                if (i + 1 < s.size() && isWord(s[i + 1], "END")) continue;
                // more than the CASE stands in the ELSE: written back as it was
                Node back[2] = {std::move(o.elseWord), std::move(o.caseWord)};
                out.insert(out.begin() + long(o.folded), std::make_move_iterator(back),
                           std::make_move_iterator(back + 2));
            }
        }
        out.push_back(std::move(s[i]));
    }
    s = std::move(out);
}

// The engine's parser keeps a small stack: parentheses around parentheses go, NVLs nested in
// their first argument become one COALESCE (of at most 100 arguments a call) and CASEs chained
// through their ELSE one CASE, so that what the server reads 255 deep the engine reads too.
void easeEngineParser(Seq& s)
{
    foldElseCases(s);
    for (std::size_t i = 0; i < s.size(); ++i) {
        Node& n = s[i];
        if (n.group) {
            while (n.tok.upper != "CALL" && n.kids.size() == 1 && n.kids[0].group &&
                   n.kids[0].tok.upper != "CALL" && !startsQuery(n.kids[0].kids)) {
                Seq inner = std::move(n.kids[0].kids);
                n.kids = std::move(inner);
            }
            easeEngineParser(n.kids);
        }
        if (!isWord(n, "COALESCE") || i + 1 >= s.size() || !s[i + 1].group || (i > 0 && isOp(s[i - 1], ".")))
            continue;
        // moved, not copied: the chain is read once, whatever its depth
        std::vector<Seq> args = takeArgs(s[i + 1].kids);
        for (;;) {
            if (args.empty()) break;
            Seq& first = args[0];
            Seq* innerGroup = nullptr;
            if (first.size() == 2 && isWord(first[0], "COALESCE") && first[1].group)
                innerGroup = &first[1].kids;
            else if (first.size() == 1 && first[0].group && first[0].tok.upper == "CALL" &&
                     first[0].kids.size() == 2 && isWord(first[0].kids[0], "COALESCE") &&
                     first[0].kids[1].group)
                innerGroup = &first[0].kids[1].kids;
            if (!innerGroup) break;
            std::vector<Seq> inner = takeArgs(*innerGroup);
            if (inner.empty()) break;
            args.erase(args.begin());
            args.insert(args.begin(), std::make_move_iterator(inner.begin()),
                        std::make_move_iterator(inner.end()));
        }
        while (args.size() > 100) {
            std::vector<Seq> head(std::make_move_iterator(args.begin()),
                                  std::make_move_iterator(args.begin() + 100));
            args.erase(args.begin(), args.begin() + 100);
            args.insert(args.begin(), Seq{ident("COALESCE"), group(joinItems(head))});
        }
        s[i + 1].kids = joinItems(args);
    }
}

// COUNT(DISTINCT x) OVER (PARTITION BY ...), which neither engine counts over a window, as the number
// of distinct values the partition holds: the dense ranks of the row's value up and down the
// partition add up to one more than the number of values, a NULL among them counted once and then
// taken off. The server refuses an ORDER BY in such a window.
void countDistinctOverWindows(Seq& s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].group) {
            countDistinctOverWindows(s[i].kids);
            continue;
        }
        if (!isWord(s[i], "COUNT") || i + 3 >= s.size() || !s[i + 1].group || s[i + 1].kids.empty() ||
            !isWord(s[i + 1].kids[0], "DISTINCT") || !isWord(s[i + 2], "OVER") || !s[i + 3].group ||
            (i > 0 && isOp(s[i - 1], ".")))
            continue;
        countDistinctOverWindows(s[i + 1].kids);
        const Seq x(s[i + 1].kids.begin() + 1, s[i + 1].kids.end());
        const Seq& window = s[i + 3].kids;
        if (findWord(window, 0, window.size(), "ORDER") != npos)
            throw DatabaseError(30487, "ORDER BY not allowed here");
        if (x.empty()) throw DatabaseError(936, "missing expression");
        auto over = [&](Seq order) {
            Seq w = window;
            for (auto& n : order)
                w.push_back(std::move(n));
            return Seq{ident("OVER"), group(std::move(w))};
        };
        auto rank = [&](bool desc) {
            Seq order{ident("ORDER"), ident("BY")};
            order.insert(order.end(), x.begin(), x.end());
            if (desc) order.push_back(ident("DESC"));
            Seq r{ident("DENSE_RANK"), group({})};
            for (auto& n : over(std::move(order)))
                r.push_back(std::move(n));
            return r;
        };
        Seq nullCase{ident("CASE"), ident("WHEN")};
        nullCase.insert(nullCase.end(), x.begin(), x.end());
        for (Node n : {ident("IS"), ident("NULL"), ident("THEN"), number("1"), ident("ELSE"), number("0"),
                       ident("END")})
            nullCase.push_back(std::move(n));
        Seq count = rank(false);
        count.push_back(op("+"));
        for (auto& n : rank(true))
            count.push_back(std::move(n));
        for (Node n : {op("-"), number("1"), op("-"), ident("MAX"), group(std::move(nullCase))})
            count.push_back(std::move(n));
        for (auto& n : over({}))
            count.push_back(std::move(n));
        s.erase(s.begin() + long(i), s.begin() + long(i) + 4);
        s.insert(s.begin() + long(i), group(std::move(count)));
    }
}

Translation rewriteStatement(const std::vector<Token>& tokens, const Catalog& catalog)
{
    Translation tr;
    tr.kind = classify(tokens);
    std::size_t i = 0;
    // the End token closes the list; trailing ';' are tolerated, as the client libraries do
    std::size_t limit = tokens.empty() ? 0 : tokens.size() - 1;
    while (limit > 0 && tokens[limit - 1].is(";"))
        --limit;
    Seq s = buildTree(tokens, i, limit, false);
    if (s.empty()) throw DatabaseError(900, "invalid SQL statement");
    // LIKE's escape is one character ('' is none: NULL)
    for (std::size_t k = 0; k + 1 < limit; ++k)
        if (tokens[k].isWord("ESCAPE") && tokens[k + 1].kind == Tok::String &&
            std::count_if(tokens[k + 1].text.begin(), tokens[k + 1].text.end(),
                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }) != 1)
            throw DatabaseError(1425, "escape character must be character string of length 1");
    for (auto& n : s) {
        if (isOp(n, ";")) throw DatabaseError(911, "invalid character ';' (one statement at a time)");
        if (isWord(n, "RETURNING") && tr.kind != StatementKind::Query)
            throw DatabaseError(0, "not supported by this server: RETURNING ... INTO");
    }
    if (tr.kind == StatementKind::Query && isWord(s[0], "SELECT")) tr.labels = writtenLabels(s);
    countDistinctOverWindows(s);
    Rewriter rw(catalog);
    rw.resolveNames(s);
    ArithmeticRewriter().rewrite(s);
    simplifyCalls(s);
    switch (tr.kind) {
    case StatementKind::Query:
        rw.structure(s, true, &tr);
        break;
    case StatementKind::Insert:
        rw.processInsert(s);
        break;
    case StatementKind::Update:
        rw.processUpdate(s);
        break;
    case StatementKind::Delete:
        rw.processDelete(s);
        break;
    default:
        throw DatabaseError(900, "invalid SQL statement (" +
                                     (tokens.empty() ? std::string() : tokens[0].text) + ")");
    }
    easeEngineParser(s);
    emit(s, tr.sql);
    tr.usesSequence = tr.sql.find("ORA_NEXTVAL(") != std::string::npos;
    return tr;
}

namespace {

// A text column declared VARCHAR2(n) or CHAR(n) refuses a longer value: a check that the error
// translation reads by its name, "ORA-12899 table.column n".
void textLengths(const Node& table, Seq& list)
{
    static const std::unordered_set<std::string> textTypes = {"VARCHAR2", "VARCHAR", "NVARCHAR2", "CHAR",
                                                              "NCHAR"};
    if (!isName(table)) return;
    std::string tableName = table.tok.kind == Tok::QuotedIdent ? table.tok.text : table.tok.upper;
    std::size_t itemStart = 0;
    for (std::size_t k = 0; k <= list.size(); ++k) {
        if (k < list.size() && !isOp(list[k], ",")) continue;
        // name TYPE (n) ...
        std::size_t a = itemStart;
        if (a + 2 < k && isName(list[a]) && isName(list[a + 1]) && textTypes.count(list[a + 1].tok.upper) &&
            list[a + 2].group && !list[a + 2].kids.empty() && list[a + 2].kids[0].tok.kind == Tok::Number &&
            !isWord(list[a], "CONSTRAINT")) {
            const Node& column = list[a];
            std::string name = column.tok.kind == Tok::QuotedIdent ? column.tok.text : column.tok.upper;
            std::string length = list[a + 2].kids[0].tok.text;
            // a CHAR(n) column's literal default is stored blank-padded, as every value it takes
            if (list[a + 1].tok.upper == "CHAR" || list[a + 1].tok.upper == "NCHAR")
                for (std::size_t d = a + 3; d + 1 < k; ++d)
                    if (isWord(list[d], "DEFAULT") && !list[d + 1].group &&
                        list[d + 1].tok.kind == Tok::String) {
                        std::string& text = list[d + 1].tok.text;
                        std::size_t have = std::size_t(std::count_if(
                            text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
                        std::size_t want = std::size_t(std::atoi(length.c_str()));
                        if (have < want) text.append(want - have, ' ');
                    }
            Seq check{ident("CONSTRAINT"), quoted("ORA-12899 " + tableName + "." + name + " " + length),
                      ident("CHECK"), group({ident("LENGTH"), group({column}), op("<="), number(length)})};
            list.insert(list.begin() + long(k), check.begin(), check.end());
            k += check.size();
        }
        itemStart = k + 1;
    }
}

// The engine lets a primary key column hold NULL unless told otherwise: CREATE TABLE marks the
// columns of an inline or table-level PRIMARY KEY NOT NULL, as the server holds them.
void primaryKeysNotNull(Seq& s)
{
    if (s.empty() || !isWord(s[0], "TABLE")) return;
    // TABLE name (columns ...), not TABLE name AS SELECT ...
    if (s.size() < 3 || !s[2].group) return;
    auto columns = s.begin() + 2;
    Seq& list = columns->kids;
    std::set<std::string> keyColumns;
    for (std::size_t k = 0; k + 1 < list.size(); ++k) {
        if (!isWord(list[k], "PRIMARY") || !isWord(list[k + 1], "KEY")) continue;
        if (k + 2 < list.size() && list[k + 2].group) {
            for (const Node& c : list[k + 2].kids)
                if (isName(c)) keyColumns.insert(c.tok.upper);
        } else {
            list.insert(list.begin() + long(k) + 2, {ident("NOT"), ident("NULL")});
        }
    }
    textLengths(s[1], list);
    if (keyColumns.empty()) return;
    // after each key column's definition, before the comma that ends it
    bool itemStart = true;
    bool key = false;
    for (std::size_t k = 0; k <= list.size(); ++k) {
        if (k == list.size() || isOp(list[k], ",")) {
            if (key) {
                list.insert(list.begin() + long(k), {ident("NOT"), ident("NULL")});
                k += 2;
            }
            itemStart = true;
            key = false;
            continue;
        }
        if (itemStart) key = isName(list[k]) && keyColumns.count(list[k].tok.upper);
        itemStart = false;
    }
}

} // namespace

std::string rewriteDdlTokens(const std::vector<Token>& tokens, std::size_t from, std::size_t to,
                             const Catalog& catalog)
{
    std::size_t i = from;
    Seq s = buildTree(tokens, i, to, false);
    // Names and defaults only: DDL keeps its own structure.
    std::function<void(Seq&)> walk = [&](Seq& q) {
        for (std::size_t k = 0; k < q.size(); ++k) {
            Node& n = q[k];
            if (n.group) {
                // VARCHAR2(40 BYTE) / VARCHAR2(40 CHAR)
                if (n.kids.size() == 2 && n.kids[0].tok.kind == Tok::Number &&
                    (isWord(n.kids[1], "BYTE") || isWord(n.kids[1], "CHAR")))
                    n.kids.pop_back();
                walk(n.kids);
                continue;
            }
            if (isName(n) && !(k > 0 && isOp(q[k - 1], "."))) {
                Chain c = readChain(q, k);
                if (c.parts.size() == 2 && catalog.isSchema(c.parts[0])) {
                    q.erase(q.begin() + long(k), q.begin() + long(c.end));
                    q.insert(q.begin() + long(k), quoted(c.parts[0] + "." + c.parts[1]));
                    continue;
                }
            }
            if (n.tok.kind == Tok::Ident) {
                if (k > 0 && isWord(q[k - 1], "DEFAULT")) {
                    if (n.tok.upper == "SYSDATE" || n.tok.upper == "SYSTIMESTAMP") {
                        Seq inner{ident("ORA_SYSDATE"), group({})};
                        q[k] = group(std::move(inner));
                    } else if (n.tok.upper == "USER") {
                        Seq inner{ident("ORA_USER"), group({})};
                        q[k] = group(std::move(inner));
                    }
                    continue;
                }
                // RAW and LONG RAW hold bytes; LONG holds text
                if (n.tok.upper == "RAW")
                    n = ident("BLOB");
                else if (n.tok.upper == "LONG" && k + 1 < q.size() && isWord(q[k + 1], "RAW")) {
                    n = ident("BLOB");
                    q.erase(q.begin() + long(k) + 1);
                } else if (n.tok.upper == "LONG")
                    n = ident("CLOB");
                else
                    n.tok.text = n.tok.upper;
            }
            if (n.tok.kind == Tok::String && n.tok.text.empty()) n = ident("NULL");
        }
    };
    walk(s);
    primaryKeysNotNull(s);
    std::string out;
    emit(s, out);
    return out;
}

} // namespace dbserver
