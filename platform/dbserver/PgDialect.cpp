// The server's dialect spelt for PostgreSQL: the rewriter's statements at their end, and DDL.

#include "platform/dbserver/PgDialect.h"

#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Error.h"
#include "platform/dbserver/PgLink.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>

namespace dbserver {

std::string pgIdent(std::string_view name)
{
    std::string r = "\"";
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

namespace {

bool hasSmallLetters(const std::string& s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// "NIMBO_FIN.BANCO" (the embedded engine's name of a schema's table) is the schema's own table; a
// quoted name in capitals is PostgreSQL's folded name; one with small letters keeps its case.
std::string quotedName(const Token& t, const Catalog& catalog)
{
    const std::size_t dot = t.text.find('.');
    if (dot != std::string::npos && catalog.isSchema(t.text.substr(0, dot)))
        return pgIdent(t.text.substr(0, dot)) + "." + pgIdent(t.text.substr(dot + 1));
    return hasSmallLetters(t.text) ? tokenText(t) : pgIdent(t.text);
}

// The index of the ')' that closes the '(' at `open`, or `to`.
std::size_t closing(const std::vector<Token>& t, std::size_t open, std::size_t to)
{
    int depth = 0;
    for (std::size_t k = open; k < to; ++k) {
        if (t[k].is("(")) ++depth;
        if (t[k].is(")") && --depth == 0) return k;
    }
    return to;
}

// The arguments of the call whose '(' is at `open`: token ranges between its top-level commas.
std::vector<std::pair<std::size_t, std::size_t>> arguments(const std::vector<Token>& t, std::size_t open,
                                                           std::size_t close)
{
    std::vector<std::pair<std::size_t, std::size_t>> out;
    int depth = 0;
    std::size_t start = open + 1;
    for (std::size_t k = open + 1; k < close; ++k) {
        if (t[k].is("(")) ++depth;
        if (t[k].is(")")) --depth;
        if (depth == 0 && t[k].is(",")) {
            out.emplace_back(start, k);
            start = k + 1;
        }
    }
    if (start < close) out.emplace_back(start, close);
    return out;
}

// The forms of an argument known before a statement runs: a literal, NULL, a bind, a bind or a
// text read as a date, SYSDATE.
bool isKnownArgument(const std::vector<Token>& a)
{
    auto value = [](const Token& t) {
        return t.kind == Tok::String || t.kind == Tok::Number || t.kind == Tok::Bind || t.isWord("NULL");
    };
    if (a.size() == 1) return value(a[0]);
    if (a.size() == 2) return a[0].is("-") && a[1].kind == Tok::Number;
    if (a.size() == 4) return a[0].isWord("ORA_AS_DATE") && a[1].is("(") && value(a[2]) && a[3].is(")");
    return a.size() == 3 && a[0].isWord("ORA_SYSDATE") && a[1].is("(") && a[2].is(")");
}

class Speller
{
public:
    Speller(const std::vector<Token>& t, const Catalog& c, std::vector<RoutineCall>* calls,
            std::uint64_t* number, std::vector<const Routine*>* inside, const PipelinedKinds* kinds,
            std::vector<RowCall>* rowCalls)
        : t_(t), cat_(c), calls_(calls), number_(number), inside_(inside), kinds_(kinds), rowCalls_(rowCalls)
    {
        markBlankPadded();
        if (rowCalls_) findSelectList();
    }

    std::string spell(std::size_t from, std::size_t to)
    {
        // words that may follow a query in FROM where no alias stands
        static const std::set<std::string> afterSource = {
            "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "EXCEPT", "INTERSECT", "JOIN",   "LEFT",  "RIGHT",
            "INNER", "FULL",  "CROSS", "ON",     "FOR",   "WINDOW", "FETCH",     "OFFSET", "USING", "LIMIT"};
        std::string out;
        const Token* prev = nullptr;
        // per open parenthesis: a query in FROM, which PostgreSQL 15 reads only with an alias
        std::vector<bool> sources;
        bool aliasDue = false;
        auto space = [&](const Token& t) {
            const bool dotNow = t.is(".");
            const bool dotBefore = prev && prev->is(".");
            const bool callGroup = t.is("(") && prev &&
                                   (prev->kind == Tok::Ident || prev->kind == Tok::QuotedIdent) &&
                                   !prev->isWord("FROM") && !prev->isWord("JOIN");
            if (!out.empty() && !dotNow && !dotBefore && !callGroup && out.back() != '(' && !t.is(")") &&
                !t.is(","))
                out += ' ';
        };
        for (std::size_t k = from; k < to; ++k) {
            const Token& t = t_[k];
            if (dropped_[k]) continue;
            if (aliasDue) {
                aliasDue = false;
                const bool named =
                    (t.kind == Tok::Ident && !afterSource.count(t.upper)) || t.kind == Tok::QuotedIdent;
                if (!named) out += " fv_q" + std::to_string(++aliases_);
            }
            if (t.kind == Tok::End) break;
            // the arguments of the select list's routine calls, after the list's own items
            if (k == listEnd_ && rowCalls_)
                for (const RowCall& rc : *rowCalls_)
                    for (const std::string& a : rc.arguments)
                        out += ", " + a;
            const bool call = k + 1 < to && t_[k + 1].is("(") && !(prev && prev->is("."));
            // the embedded engine's MAX and MIN of several arguments are PostgreSQL's GREATEST and LEAST
            if (call && (t.isWord("MAX") || t.isWord("MIN")) &&
                arguments(t_, k + 1, closing(t_, k + 1, to)).size() > 1) {
                space(t);
                out += t.isWord("MAX") ? "GREATEST" : "LEAST";
                prev = &t;
                continue;
            }
            // the embedded engine's LIMIT -1 is no limit; PostgreSQL's is NULL
            if (t.isWord("LIMIT") && k + 1 < to) {
                std::size_t end = k + 1;
                for (int depth = 0; end < to; ++end) {
                    if (t_[end].is("(")) ++depth;
                    if (t_[end].is(")") && --depth < 0) break;
                    if (depth == 0 && (t_[end].isWord("OFFSET") || t_[end].kind == Tok::End)) break;
                }
                space(t);
                out += "LIMIT NULLIF(GREATEST(" + spell(k + 1, end) + ", -1), -1)";
                prev = &t_[end - 1];
                k = end - 1;
                continue;
            }
            if (calls_ && t.kind == Tok::QuotedIdent && cat_.isRoutine(t.text)) {
                const std::size_t close = closing(t_, k + 1, to);
                RoutineCall c{
                    t.text, "FV_CALL_" + std::to_string(number_ ? ++*number_ : calls_->size() + 1), {}};
                bool known = true;
                const auto args =
                    call ? arguments(t_, k + 1, close) : std::vector<std::pair<std::size_t, std::size_t>>();
                for (auto [a, b] : args) {
                    std::vector<Token> arg(t_.begin() + long(a), t_.begin() + long(b));
                    known = known && isKnownArgument(arg);
                    c.args.push_back(std::move(arg));
                }
                if (cat_.isPipelined(t.text)) {
                    // TABLE(pipelined(...)): the rows bound in the call's place, as JSON
                    const Routine* r = cat_.routine(t.text, args.size());
                    if (!known || !kinds_ || !r)
                        throw DatabaseError(0, "not supported by this server: TABLE(" + t.text +
                                                   ") with an argument read from rows, on a shared server");
                    const std::vector<ColumnKind> kinds = (*kinds_)(c);
                    space(t);
                    out += "(SELECT ";
                    for (std::size_t i = 0; i < r->columns.size(); ++i) {
                        const ColumnKind kind = i < kinds.size() ? kinds[i] : ColumnKind::Text;
                        out += (i ? ", CAST(fv_row->>" : "CAST(fv_row->>") + std::to_string(i) + " AS " +
                               (kind == ColumnKind::Number ? "numeric"
                                : kind == ColumnKind::Date ? "timestamp"
                                                           : "text") +
                               ") AS " + pgIdent(r->columns[i]);
                    }
                    out += " FROM jsonb_array_elements(CAST(:" + c.bind + " AS jsonb)) AS fv_rows(fv_row))";
                    calls_->push_back(std::move(c));
                    prev = &t_[std::min(call ? close : k, to - 1)];
                    if (call) k = close;
                    continue;
                }
                if (!known) {
                    const Routine* r = inside_ ? cat_.queryRoutine(t.text, args.size()) : nullptr;
                    auto item = itemAt_.find(k);
                    const std::size_t end = item == itemAt_.end() ? 0 : item->second.second;
                    auto named = [&](std::size_t at) {
                        return t_[at].kind == Tok::Ident || t_[at].kind == Tok::QuotedIdent;
                    };
                    // the call alone, or with its alias
                    const bool alone = end == close + 1 || (end == close + 2 && named(close + 1)) ||
                                       (end == close + 3 && t_[close + 1].isWord("AS") && named(close + 2));
                    if (!r && call && alone &&
                        !orderedBy(item->second.first, end > close + 1 ? &t_[end - 1] : nullptr)) {
                        // called for each row the engine reads, with the arguments PostgreSQL reads
                        RowCall rc{t.text, item->second.first, {}};
                        for (auto [a, b] : args)
                            rc.arguments.push_back(spell(a, b));
                        rowCalls_->push_back(std::move(rc));
                        space(t);
                        out += "NULL";
                        prev = &t_[std::min(close, to - 1)];
                        k = close;
                        continue;
                    }
                    if (!r)
                        throw DatabaseError(0, "not supported by this server: " + t.text +
                                                   " with an argument read from rows, on a shared server");
                    // the server's own function, each argument converted as the routine's parameter
                    space(t);
                    out += pgRoutineName(r->name) + "(";
                    for (std::size_t i = 0; i < args.size(); ++i)
                        out += (i ? ", CAST((" : "CAST((") + spell(args[i].first, args[i].second) + ") AS " +
                               pgArgType(r->params[i].type) + ")";
                    out += ")";
                    if (std::find(inside_->begin(), inside_->end(), r) == inside_->end())
                        inside_->push_back(r);
                    prev = &t_[std::min(close, to - 1)];
                    k = close;
                    continue;
                }
                space(t);
                // its value is bound as text: read back as the routine's type where it declares one
                const Routine* r = cat_.routine(t.text, args.size());
                if (r && r->returns != ArgType::Any)
                    out += "CAST(:" + c.bind + " AS " + pgArgType(r->returns) + ")";
                else
                    out += ":" + c.bind;
                calls_->push_back(std::move(c));
                prev = &t_[std::min(call ? close : k, to - 1)];
                if (call) k = close;
                continue;
            }
            if (call &&
                (t.isWord("COALESCE") || t.isWord("TRIM") || t.isWord("LTRIM") || t.isWord("RTRIM"))) {
                const std::size_t close = closing(t_, k + 1, to);
                space(t);
                out += t.isWord("COALESCE") ? coalesce(k + 1, close) : trim(t, k + 1, close);
                prev = &t_[std::min(close, to - 1)];
                k = close;
                continue;
            }
            if (call && (numberPositions(t) || nullFirst(t, k + 1, closing(t_, k + 1, to)))) {
                const std::size_t close = closing(t_, k + 1, to);
                space(t);
                out += tokenText(t) + "(" +
                       numberBinds(numberPositions(t), k + 1, close, nullFirst(t, k + 1, close)) + ")";
                prev = &t_[std::min(close, to - 1)];
                k = close;
                continue;
            }
            if (call && t.isWord("CAST")) {
                const std::size_t close = closing(t_, k + 1, to);
                space(t);
                out += cast(k + 1, close);
                prev = &t_[std::min(close, to - 1)];
                k = close;
                continue;
            }
            if (call && t.isWord("ORA_LISTAGG")) {
                const std::size_t close = closing(t_, k + 1, to);
                space(t);
                out += listAgg(k + 1, close);
                prev = &t_[std::min(close, to - 1)];
                k = close;
                continue;
            }
            if (call && (t.isWord("DECODE") || t.isWord("ORA_CONCAT") || t.isWord("CONCAT"))) {
                const std::size_t close = closing(t_, k + 1, to);
                space(t);
                out += t.isWord("DECODE") ? decode(k + 1, close) : concat(k + 1, close);
                prev = &t_[std::min(close, to - 1)];
                k = close;
                continue;
            }
            if (call && (t.isWord("GREATEST") || t.isWord("LEAST"))) {
                const std::size_t close = closing(t_, k + 1, to);
                space(t);
                out += extreme(t, k + 1, close);
                prev = &t_[std::min(close, to - 1)];
                k = close;
                continue;
            }
            space(t);
            if (t.is("(")) {
                const bool query = k + 1 < to && (t_[k + 1].isWord("SELECT") || t_[k + 1].isWord("WITH"));
                sources.push_back(query && prev && (prev->isWord("FROM") || prev->isWord("JOIN")));
            } else if (t.is(")") && !sources.empty()) {
                aliasDue = sources.back();
                sources.pop_back();
            }
            for (int i = 0; i < trimmed_[k]; ++i)
                out += "pg_catalog.rtrim(";
            // the embedded engine's row id (the rewrite picks a join's rows by it) is PostgreSQL's ctid
            if (t.isWord("ROWID")) {
                out += "ctid";
            } else if (t.kind == Tok::Ident && k + 2 < to && t_[k + 1].is(".") && !(prev && prev->is(".")) &&
                       t_[k + 2].kind == Tok::QuotedIdent && linkedTable(t_[k + 2].text)) {
                // LINK."SCHEMA.TABLE": the linked database's table, imported as a foreign table
                const std::string& name = t_[k + 2].text;
                const std::size_t dot = name.find('.');
                out += pgLinkedSchema(name.substr(0, dot), t.upper) + "." + pgIdent(name.substr(dot + 1));
                k += 2;
                prev = &t_[k];
                continue;
            } else {
                out += t.kind == Tok::QuotedIdent ? quotedName(t, cat_) : tokenText(t);
            }
            out.append(std::size_t(closeAfter_[k]), ')');
            prev = &t;
        }
        if (aliasDue) out += " fv_q" + std::to_string(++aliases_);
        return out;
    }

private:
    bool linkedTable(const std::string& name) const
    {
        const std::size_t dot = name.find('.');
        return dot != std::string::npos && cat_.isSchema(name.substr(0, dot));
    }

    // The rewrite marks a blank-padded comparison (a CHAR with a CHAR or a literal) by the embedded
    // engine's RTRIM collation after one of its operands, and keeps that engine's automatic index out
    // of a join of two such columns by a unary plus before each: on PostgreSQL both sides (each value
    // of an IN list, both bounds of BETWEEN) are compared without their trailing blanks. The marked
    // operands are simple: a literal, a bind, a column.
    void markBlankPadded()
    {
        const std::size_t n = t_.size();
        trimmed_.assign(n, 0);
        closeAfter_.assign(n, 0);
        dropped_.assign(n, false);
        constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
        auto name = [](const Token& k) { return k.kind == Tok::Ident || k.kind == Tok::QuotedIdent; };
        auto simple = [&](const Token& k) { return name(k) || k.kind == Tok::String || k.kind == Tok::Bind; };
        auto startBefore = [&](std::size_t end) {
            if (end == 0 || !simple(t_[end - 1])) return none;
            return end >= 3 && t_[end - 2].is(".") && name(t_[end - 3]) ? end - 3 : end - 1;
        };
        auto endAfter = [&](std::size_t start) {
            if (start >= n || !simple(t_[start])) return none;
            return start + 2 < n && t_[start + 1].is(".") && name(t_[start + 2]) ? start + 3 : start + 1;
        };
        auto wrap = [&](std::size_t a, std::size_t b) {
            if (a == none || b == none || a >= b) return;
            ++trimmed_[a];
            ++closeAfter_[b - 1];
        };
        // a plus with no operand before it
        auto unary = [&](std::size_t at) {
            if (at >= n || !t_[at].is("+")) return false;
            if (at == 0) return true;
            const Token& b = t_[at - 1];
            static const std::set<std::string> words = {"WHERE", "AND",  "OR",   "ON",     "NOT",
                                                        "WHEN",  "THEN", "ELSE", "HAVING", "SELECT"};
            return (b.kind == Tok::Op && !b.is(")")) || (b.kind == Tok::Ident && words.count(b.upper));
        };
        for (std::size_t c = 1; c + 1 < n; ++c) {
            if (!t_[c].isWord("COLLATE") || !t_[c + 1].isWord("RTRIM")) continue;
            const std::size_t start = startBefore(c);
            if (start == none) continue;
            dropped_[c] = dropped_[c + 1] = true;
            wrap(start, c);
            std::size_t op = c + 2;
            if (op < n && t_[op].isWord("NOT")) ++op;
            if (op < n && t_[op].isWord("IN") && op + 1 < n && t_[op + 1].is("(")) {
                for (auto [a, b] : arguments(t_, op + 1, closing(t_, op + 1, n)))
                    wrap(a, b);
            } else if (op < n && t_[op].isWord("BETWEEN")) {
                const std::size_t low = endAfter(op + 1);
                wrap(op + 1, low);
                if (low != none && low < n && t_[low].isWord("AND")) wrap(low + 1, endAfter(low + 1));
            } else {
                // left op right COLLATE RTRIM: the right operand is the one wrapped
                std::size_t before = start;
                if (before > 0 && unary(before - 1)) dropped_[--before] = true;
                if (before == 0 || t_[before - 1].kind != Tok::Op) continue;
                const std::size_t left = startBefore(before - 1);
                wrap(left, before - 1);
                if (left != none && left > 0 && unary(left - 1)) dropped_[left - 1] = true;
            }
        }
    }

    // Whether the statement's ORDER BY names the select list's item `item` (by its place or alias).
    bool orderedBy(std::size_t item, const Token* alias) const
    {
        if (orderAt_ == 0) return false;
        for (std::size_t k = orderAt_; k < t_.size(); ++k) {
            const Token& t = t_[k];
            if (t.kind == Tok::Number && t.text == std::to_string(item + 1)) return true;
            if (alias && (t.kind == Tok::Ident || t.kind == Tok::QuotedIdent) && t.upper == alias->upper &&
                t.text == alias->text)
                return true;
            if (t.kind == Tok::QuotedIdent && cat_.isRoutine(t.text)) return true;
        }
        return false;
    }

    // The items of the statement's own select list, where its query reads plain rows (no DISTINCT,
    // set operator or *), by the token each starts at: its place and where it ends.
    void findSelectList()
    {
        if (t_.empty() || !t_[0].isWord("SELECT")) return;
        std::size_t start = 1, item = 0, from = 0;
        std::map<std::size_t, std::pair<std::size_t, std::size_t>> items;
        int depth = 0;
        for (std::size_t k = 1; k < t_.size(); ++k) {
            const Token& t = t_[k];
            if (t.is("(")) ++depth;
            if (t.is(")")) --depth;
            if (depth != 0) continue;
            if (t.is("*") && (k == start || t_[k - 1].is("."))) return;
            if (t.isWord("DISTINCT") || t.isWord("UNIQUE") || t.isWord("UNION") || t.isWord("EXCEPT") ||
                t.isWord("INTERSECT") || t.isWord("MINUS"))
                return;
            if (t.isWord("ORDER") && orderAt_ == 0) orderAt_ = k;
            if (from == 0 && (t.is(",") || t.isWord("FROM") || t.kind == Tok::End)) {
                items[start] = {item++, k};
                start = k + 1;
                if (!t.is(",")) from = k;
            }
        }
        if (from == 0) return;
        itemAt_ = std::move(items);
        listEnd_ = from;
    }

    // DECODE(e, s1, r1, ..., d): NULL matches NULL; the expression and each search value compare as
    // the first search value's type (the expression's, where that is NULL or a bind)
    std::string decode(std::size_t open, std::size_t close)
    {
        auto args = arguments(t_, open, close);
        if (args.size() < 3) throw DatabaseError(909, "invalid number of arguments (DECODE)");
        const std::string e = "(" + spell(args[0].first, args[0].second) + ")";
        const std::string first = "(" + spell(args[1].first, args[1].second) + ")";
        // a NULL first search has no type, nor a bind, which PostgreSQL types by where it stands
        const bool single = args[1].second == args[1].first + 1;
        const bool untypedFirst =
            single && (t_[args[1].first].isWord("NULL") || t_[args[1].first].kind == Tok::Bind);
        const std::string& key = untypedFirst ? e : first;
        auto asKey = [&](const std::string& v) { return "ORA_AS_TYPE_OF(" + v + ", " + key + ")"; };
        // the results come as the first result's type (a NULL or a bind has none: the next one's)
        auto untyped = [&](std::size_t a) {
            return args[a].second == args[a].first + 1 &&
                   (t_[args[a].first].isWord("NULL") || t_[args[a].first].kind == Tok::Bind);
        };
        std::size_t typed = 0;
        for (std::size_t r = 2; r <= args.size() && !typed; r += 2)
            if (!untyped(std::min(r, args.size() - 1))) typed = std::min(r, args.size() - 1);
        const std::string resultType = typed ? "(" + spell(args[typed].first, args[typed].second) + ")" : "";
        auto result = [&](std::size_t a) {
            const std::string r = "(" + spell(args[a].first, args[a].second) + ")";
            if (!typed || a == typed || (untyped(a) && t_[args[a].first].isWord("NULL"))) return r;
            return "ORA_AS_TYPE_OF(" + r + ", " + resultType + ")";
        };
        std::string out = "CASE";
        std::size_t i = 1;
        for (; i + 1 < args.size(); i += 2)
            out += " WHEN " + (untypedFirst ? e : asKey(e)) + " IS NOT DISTINCT FROM " +
                   asKey(i == 1 ? first : "(" + spell(args[i].first, args[i].second) + ")") + " THEN " +
                   result(i + 1);
        if (i < args.size()) out += " ELSE " + result(i);
        return out + " END";
    }

    // PostgreSQL gives a bind one type, from its first use: one read elsewhere as a text (the
    // argument of ORA_AS_NUMBER) would not meet the number beside it in NVL(:x, 0). A bind among
    // numbers or dates converts to their kind, as it does where it meets them in a comparison.
    std::string coalesce(std::size_t open, std::size_t close)
    {
        const auto args = arguments(t_, open, close);
        const char* kind = nullptr;
        for (auto [a, b] : args) {
            const bool number = (b == a + 1 && t_[a].kind == Tok::Number) ||
                                (b == a + 2 && t_[a].is("-") && t_[a + 1].kind == Tok::Number) ||
                                (b > a + 1 && t_[a].isWord("ORA_AS_NUMBER") && t_[a + 1].is("(") &&
                                 closing(t_, a + 1, b) == b - 1);
            const bool date = b > a + 1 && (t_[a].isWord("ORA_AS_DATE") || t_[a].isWord("ORA_SYSDATE")) &&
                              t_[a + 1].is("(") && closing(t_, a + 1, b) == b - 1;
            if (number || date) kind = number ? "ORA_AS_NUMBER(" : "ORA_AS_DATE(";
            if (number) break;
        }
        std::string out = "COALESCE(";
        for (std::size_t i = 0; i < args.size(); ++i) {
            const auto [a, b] = args[i];
            const bool bind = b == a + 1 && t_[a].kind == Tok::Bind;
            out += (i ? ", " : "") + (kind && bind ? kind + spell(a, b) + ")" : spell(a, b));
        }
        return out + ")";
    }

    // The arguments of SUBSTR, INSTR, LPAD and RPAD that are numbers, as bits (1 the first): a bind
    // or a NULL there has no type of its own, and PostgreSQL cannot choose among their overloads.
    static unsigned numberPositions(const Token& name)
    {
        if (name.isWord("SUBSTR")) return 0b110;
        if (name.isWord("INSTR")) return 0b1100;
        if (name.isWord("LPAD") || name.isWord("RPAD")) return 0b10;
        return 0;
    }

    // TO_CHAR of a bare NULL and a format, TRUNC and ROUND of one and a date format: PostgreSQL
    // cannot choose between their overloads of numbers and of dates, and either gives NULL. The
    // NULL's spelling, or null.
    const char* nullFirst(const Token& name, std::size_t open, std::size_t close) const
    {
        const bool toChar = name.isWord("TO_CHAR");
        if (!toChar && !name.isWord("TRUNC") && !name.isWord("ROUND")) return nullptr;
        const auto args = arguments(t_, open, close);
        if (args.size() != 2 || args[0].second != args[0].first + 1 || !t_[args[0].first].isWord("NULL"))
            return nullptr;
        if (toChar) return "CAST(NULL AS numeric)";
        return t_[args[1].first].kind == Tok::String ? "CAST(NULL AS timestamp)" : nullptr;
    }

    std::string numberBinds(unsigned positions, std::size_t open, std::size_t close,
                            const char* first = nullptr)
    {
        const auto args = arguments(t_, open, close);
        std::string out;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const auto [a, b] = args[i];
            const bool number = b == a + 1 && i < 32 && (positions >> i & 1u);
            const bool bind = number && t_[a].kind == Tok::Bind;
            const bool null = number && t_[a].isWord("NULL");
            std::string v = spell(a, b);
            if (bind) v = "ORA_AS_NUMBER(" + v + ")";
            if (null) v = "CAST(NULL AS numeric)";
            if (i == 0 && first) v = first;
            out += (i ? ", " : "") + v;
        }
        return out;
    }

    // TRIM, LTRIM and RTRIM of a number or a date trim it as the server writes it as text.
    std::string trim(const Token& name, std::size_t open, std::size_t close)
    {
        std::size_t from = open + 1, end = close;
        if (name.isWord("TRIM")) {
            // TRIM([LEADING | TRAILING | BOTH] [c] FROM x): x follows the FROM
            int depth = 0;
            for (std::size_t k = open + 1; k < close; ++k) {
                if (t_[k].is("(")) ++depth;
                if (t_[k].is(")")) --depth;
                if (depth == 0 && t_[k].isWord("FROM")) from = k + 1;
            }
        } else {
            const auto args = arguments(t_, open, close);
            if (!args.empty()) end = args[0].second;
        }
        // what is trimmed to nothing is NULL
        std::string out = "NULLIF(" + tokenText(name) + "(" + spell(open + 1, from);
        if (from > open + 1) out += " ";
        out += "TO_CHAR(" + spell(from, end) + ")";
        if (end < close) out += spell(end, close);
        return out + "), '')";
    }

    // GREATEST and LEAST: NULL where any argument is NULL, each argument after the first compared
    // as the first's type (unless that is a NULL or a bind, which have none here)
    std::string extreme(const Token& name, std::size_t open, std::size_t close)
    {
        const auto args = arguments(t_, open, close);
        if (args.empty()) throw DatabaseError(909, "invalid number of arguments (" + name.upper + ")");
        const std::string first = "(" + spell(args[0].first, args[0].second) + ")";
        const bool untyped = args[0].second == args[0].first + 1 &&
                             (t_[args[0].first].isWord("NULL") || t_[args[0].first].kind == Tok::Bind);
        std::string out = first;
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::string v = "(" + spell(args[i].first, args[i].second) + ")";
            out = (name.isWord("GREATEST") ? "ORA_GREATEST(" : "ORA_LEAST(") + out + ", " +
                  (untyped ? v : "ORA_AS_TYPE_OF(" + v + ", " + first + ")") + ")";
        }
        return out;
    }

    // Oracle's ||: NULL reads as the empty text, and the empty text is NULL
    // CAST(value AS type) with the server's type named as PostgreSQL names it.
    std::string cast(std::size_t open, std::size_t close)
    {
        std::size_t as = close;
        int depth = 0;
        for (std::size_t k = open + 1; k < close; ++k) {
            if (t_[k].is("(")) ++depth;
            if (t_[k].is(")")) --depth;
            if (depth == 0 && t_[k].isWord("AS")) as = k;
        }
        if (as == close || as + 1 >= close) throw DatabaseError(905, "missing keyword");
        std::vector<std::string> numbers;
        for (std::size_t k = as + 2; k < close; ++k)
            if (t_[k].kind == Tok::Number) numbers.push_back(t_[k].text);
        auto sized = [&](const char* type, std::size_t most) {
            std::string r = type;
            for (std::size_t n = 0; n < numbers.size() && n < most; ++n)
                r += (n ? ", " : "(") + numbers[n];
            return numbers.empty() ? r : r + ")";
        };
        const Token& type = t_[as + 1];
        std::string spelt;
        if (type.isWord("NUMBER") || type.isWord("DECIMAL") || type.isWord("NUMERIC"))
            spelt = sized("numeric", 2);
        else if (type.isWord("INTEGER") || type.isWord("INT") || type.isWord("SMALLINT"))
            spelt = "numeric(38)";
        else if (type.isWord("VARCHAR2") || type.isWord("NVARCHAR2") || type.isWord("VARCHAR") ||
                 type.isWord("CHAR") || type.isWord("NCHAR"))
            spelt = sized("varchar", 1);
        else if (type.isWord("DATE"))
            spelt = "timestamp(0)";
        else if (type.isWord("CLOB") || type.isWord("NCLOB"))
            spelt = "text";
        else if (type.isWord("BLOB") || type.isWord("RAW"))
            spelt = "bytea";
        else
            throw DatabaseError(902, "invalid datatype");
        return "CAST(" + spell(open + 1, as) + " AS " + spelt + ")";
    }

    // ORA_LISTAGG(value, separator, key, order, ...) (the rewriter's LISTAGG ... WITHIN GROUP):
    // PostgreSQL's string_agg of the values as the server writes them as text, in the keys' order.
    std::string listAgg(std::size_t open, std::size_t close)
    {
        const auto args = arguments(t_, open, close);
        if (args.size() < 2 || args.size() % 2 != 0)
            throw DatabaseError(909, "invalid number of arguments (LISTAGG)");
        std::string out = "ora.ora_listagg_end(string_agg(TO_CHAR(" + spell(args[0].first, args[0].second) +
                          "), CAST((" + spell(args[1].first, args[1].second) + ") AS text)";
        for (std::size_t i = 2; i < args.size(); i += 2) {
            const auto [a, b] = args[i + 1];
            const std::string order = b == a + 1 && t_[a].kind == Tok::String ? t_[a].text : std::string();
            if (order.size() != 2) throw DatabaseError(909, "invalid number of arguments (LISTAGG)");
            out += i == 2 ? " ORDER BY " : ", ";
            out += spell(args[i].first, args[i].second);
            out += order[0] == 'D' ? " DESC" : " ASC";
            out += order[1] == 'F' ? " NULLS FIRST" : " NULLS LAST";
        }
        return out + "))";
    }

    std::string concat(std::size_t open, std::size_t close)
    {
        if (open > 0 && t_[open - 1].isWord("CONCAT") && arguments(t_, open, close).size() != 2)
            throw DatabaseError(909, "invalid number of arguments (CONCAT)");
        std::string out = "NULLIF(CONCAT(";
        bool firstArg = true;
        for (auto [a, b] : arguments(t_, open, close)) {
            // each operand as the server writes it as text (numbers with the session's comma)
            out += (firstArg ? "TO_CHAR(" : ", TO_CHAR(") + spell(a, b) + ")";
            firstArg = false;
        }
        return out + "), '')";
    }

    const std::vector<Token>& t_;
    const Catalog& cat_;
    std::vector<RoutineCall>* calls_;
    std::uint64_t* number_;
    std::vector<const Routine*>* inside_;
    const PipelinedKinds* kinds_;
    std::vector<RowCall>* rowCalls_;
    std::map<std::size_t, std::pair<std::size_t, std::size_t>> itemAt_;
    std::size_t listEnd_ = std::numeric_limits<std::size_t>::max();
    std::size_t orderAt_ = 0;
    int aliases_ = 0;
    // per token: the rtrim( calls opened before it and closed after it, and whether it is left out
    std::vector<int> trimmed_, closeAfter_;
    std::vector<bool> dropped_;
};

} // namespace

std::string postgresSpelling(const std::string& sql, const Catalog& catalog, std::vector<RoutineCall>* calls,
                             std::uint64_t* callNumber, std::vector<const Routine*>* inside,
                             const PipelinedKinds* columnKinds, std::vector<RowCall>* rowCalls)
{
    const std::vector<Token> toks = tokenize(sql);
    return Speller(toks, catalog, calls, callNumber, inside, columnKinds, rowCalls).spell(0, toks.size());
}

std::string pipelinedRowsJson(const std::vector<std::vector<Value>>& rows)
{
    std::string out = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out += r ? ",[" : "[";
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const Value& v = rows[r][i];
            if (i) out += ',';
            if (v.isNull() || (v.isText() && v.text().empty())) {
                out += "null";
                continue;
            }
            std::string text;
            char buf[64];
            switch (v.type()) {
            case ValueType::Integer:
                text = std::to_string(v.integer());
                break;
            case ValueType::Real: {
                auto end = std::to_chars(buf, buf + sizeof buf, v.real()).ptr;
                text.assign(buf, end);
                break;
            }
            case ValueType::Date: {
                CivilTime c = civilFromDays(v.days());
                std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d%s",
                              c.year > 0 ? c.year : 1 - c.year, c.month, c.day, c.hour, c.minute, c.second,
                              c.millisecond, c.year > 0 ? "" : " BC");
                text = buf;
                break;
            }
            case ValueType::Text:
                text = v.text();
                break;
            default:
                throw DatabaseError(
                    0, "not supported by this server: a BLOB in the rows of TABLE(), on a shared "
                       "server");
            }
            out += '"';
            for (unsigned char ch : text) {
                if (ch == '"' || ch == '\\') {
                    out += '\\';
                    out += char(ch);
                } else if (ch < 0x20) {
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else {
                    out += char(ch);
                }
            }
            out += '"';
        }
        out += ']';
    }
    return out + "]";
}

std::string pgRoutineName(std::string_view upperName)
{
    const std::size_t dot = upperName.find('.');
    if (dot == std::string_view::npos) return pgIdent(upperName);
    return pgIdent(upperName.substr(0, dot)) + "." + pgIdent(upperName.substr(dot + 1));
}

std::string pgArgType(ArgType type)
{
    switch (type) {
    case ArgType::Number:
        return "numeric";
    case ArgType::Date:
        return "timestamp";
    default:
        return "text";
    }
}

Value knownArgument(const std::vector<Token>& a, const std::function<Value(const std::string&)>& bound,
                    const Nls& nls, double now)
{
    auto value = [&](const Token& t) -> Value {
        if (t.kind == Tok::String) return Value(t.text);
        if (t.kind == Tok::Number)
            return toNumber(Value(t.text), Nls{'.', ',', nls.dateFormat, nls.dateLanguage, {}});
        if (t.kind == Tok::Bind) return bound(t.upper);
        return Value();
    };
    if (a.size() == 1) return value(a[0]);
    if (a.size() == 2) return arithmetic(Arith::Sub, Value(0), value(a[1]), nls);
    if (a.size() == 4) {
        Value v = value(a[2]);
        if (v.isText()) return toDate(v, nls);
        return v.isNumber() ? Value::date(v.toDouble()) : v;
    }
    return Value::date(now);
}

// ---- DDL ---------------------------------------------------------------------------------------

namespace {

class DdlSpeller
{
public:
    DdlSpeller(const std::vector<Token>& t, Engine& e) : t_(t), e_(e)
    {
        end_ = t.size() - 1; // the End token
        while (end_ > 0 && t[end_ - 1].is(";"))
            --end_;
        for (std::size_t k = 0; k < end_; ++k)
            if (t[k].is(";")) throw DatabaseError(911, "invalid character ';' (one statement at a time)");
    }

    std::vector<std::string> run()
    {
        std::vector<std::string> out = statements();
        // the domains of the CHAR(n) lengths that the statement names, made where missing
        std::vector<std::string> domains;
        for (int n : charLengths_)
            domains.push_back("DO $fv$BEGIN CREATE DOMAIN " + charDomain(n) + " AS varchar(" +
                              std::to_string(n) +
                              "); EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END$fv$");
        out.insert(out.begin(), domains.begin(), domains.end());
        return out;
    }

private:
    std::vector<std::string> statements()
    {
        const std::string& verb = t_[0].upper;
        i_ = 1;
        if (verb == "CREATE") return create();
        if (verb == "DROP") return {drop()};
        if (verb == "TRUNCATE") {
            if (!word("TABLE")) throw DatabaseError(922, "missing or invalid option");
            return {"TRUNCATE TABLE " + objectName()};
        }
        if (verb == "ALTER") return alter();
        throw DatabaseError(0, "not supported by this server: " + verb);
    }

    static std::string charDomain(int n) { return "ora.ora_char_" + std::to_string(n); }

    bool word(std::string_view w)
    {
        if (i_ < end_ && t_[i_].isWord(w)) {
            ++i_;
            return true;
        }
        return false;
    }

    // SCHEMA.NAME or NAME, as PostgreSQL names it
    std::string objectName()
    {
        if (i_ >= end_ || (t_[i_].kind != Tok::Ident && t_[i_].kind != Tok::QuotedIdent))
            throw DatabaseError(903, "invalid table name");
        auto part = [](const Token& k) { return k.kind == Tok::Ident ? pgIdent(k.upper) : pgIdent(k.text); };
        std::string n = part(t_[i_++]);
        if (i_ + 1 < end_ && t_[i_].is(".") &&
            (t_[i_ + 1].kind == Tok::Ident || t_[i_ + 1].kind == Tok::QuotedIdent)) {
            n += "." + part(t_[i_ + 1]);
            i_ += 2;
        }
        return n;
    }

    // Names, types and defaults of a stretch of DDL, spelt PostgreSQL's way.
    std::string spelt(std::size_t from, std::size_t to) const
    {
        std::string out;
        int charLength = 0; // of the CHAR(n) column being spelt, whose literal default is padded
        for (std::size_t k = from; k < to; ++k) {
            const Token& t = t_[k];
            std::string piece;
            if (t.is(",")) charLength = 0;
            if (t.kind == Tok::Ident) {
                const std::string& w = t.upper;
                if (k + 2 < to && t_[k + 1].is(".") && e_.isSchema(w) &&
                    (t_[k + 2].kind == Tok::Ident || t_[k + 2].kind == Tok::QuotedIdent)) {
                    piece = pgIdent(w) + "." +
                            pgIdent(t_[k + 2].kind == Tok::Ident ? t_[k + 2].upper : t_[k + 2].text);
                    k += 2;
                } else if (w == "VARCHAR2" || w == "NVARCHAR2") {
                    piece = "varchar";
                } else if (w == "NUMBER") {
                    piece = "numeric";
                } else if (w == "INTEGER" || w == "INT" || w == "SMALLINT") {
                    piece = "numeric(38)";
                } else if (w == "DATE") {
                    piece = "timestamp(0)";
                } else if (w == "CLOB" || w == "NCLOB" || w == "LONG") {
                    piece = "text";
                } else if (w == "BLOB" || w == "RAW") {
                    piece = "bytea";
                } else if (w == "BYTE" || (w == "CHAR" && k > 0 && t_[k - 1].kind == Tok::Number)) {
                    continue; // VARCHAR2(40 BYTE): the length alone
                } else if (w == "CHAR" || w == "NCHAR") {
                    // CHAR(n) holds its blanks as stored (padded by the rewrite), where PostgreSQL's
                    // character(n) drops them wherever it is read as a text: a varchar(n) of a domain
                    // that names the length, which the engine reads back as CHAR(n)
                    charLength = 1;
                    if (k + 2 < to && t_[k + 1].is("(") && t_[k + 2].kind == Tok::Number) {
                        charLength = std::max(1, std::atoi(t_[k + 2].text.c_str()));
                        k = closing(t_, k + 1, to);
                    }
                    charLengths_.insert(charLength);
                    piece = charDomain(charLength);
                } else if (w == "SYSDATE") {
                    piece = "ora_sysdate()";
                } else if (w == "USER" && k > 0 && t_[k - 1].isWord("DEFAULT")) {
                    piece = "ora_user()";
                } else {
                    piece = t.text;
                }
            } else if (t.kind == Tok::QuotedIdent) {
                piece = hasSmallLetters(t.text) ? tokenText(t) : pgIdent(t.text);
            } else if (t.kind == Tok::String && t.text.empty()) {
                piece = "NULL";
            } else if (t.kind == Tok::String && charLength > 0 && k > 0 && t_[k - 1].isWord("DEFAULT")) {
                Token padded = t;
                int have = 0;
                for (unsigned char c : t.text)
                    have += (c & 0xC0) != 0x80;
                if (have < charLength) padded.text.append(std::size_t(charLength - have), ' ');
                piece = tokenText(padded);
            } else {
                piece = tokenText(t);
            }
            const bool tight = t.is(".") || t.is(",") || t.is(")") ||
                               (!out.empty() && (out.back() == '(' || out.back() == '.'));
            if (!out.empty() && !tight) out += ' ';
            out += piece;
        }
        return out;
    }

    std::int64_t number()
    {
        bool neg = i_ < end_ && t_[i_].is("-");
        if (neg) ++i_;
        if (i_ >= end_ || t_[i_].kind != Tok::Number)
            throw DatabaseError(2283, "cannot alter starting sequence number");
        const std::string& s = t_[i_++].text;
        // MAXVALUE 9999999999999999999999999999, the server's largest: PostgreSQL's is less
        if (s.size() > 18)
            return neg ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
        std::int64_t v = std::stoll(s);
        return neg ? -v : v;
    }

    std::vector<std::string> create()
    {
        bool orReplace = false;
        if (word("OR")) {
            if (!word("REPLACE")) throw DatabaseError(922, "missing or invalid option");
            orReplace = true;
        }
        if (word("SEQUENCE")) return {createSequence()};
        if (word("GLOBAL")) return createTemporaryTable();
        if (word("TRIGGER") || (i_ + 1 < end_ && t_[i_].isWord("TRIGGER")))
            throw DatabaseError(0, "not supported by this server: CREATE TRIGGER on a shared server");
        if (word("VIEW") || (word("FORCE") && word("VIEW"))) return {createView()};
        if (orReplace)
            throw DatabaseError(0, "not supported by this server: CREATE OR REPLACE of this object");
        const bool unique = i_ + 1 < end_ && t_[i_].isWord("UNIQUE") && t_[i_ + 1].isWord("INDEX");
        if (unique || (i_ < end_ && t_[i_].isWord("INDEX"))) {
            i_ += unique ? 2 : 1;
            // PostgreSQL keeps an index in its table's schema, and names it without one
            if (i_ + 2 < end_ && t_[i_ + 1].is(".")) i_ += 2;
            if (i_ >= end_) throw DatabaseError(953, "invalid index name");
            const Token& name = t_[i_++];
            return {std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                    pgIdent(name.kind == Tok::Ident ? name.upper : name.text) + " " + spelt(i_, end_)};
        }
        if (deferred_ && word("TABLE")) return {createTable()};
        return {"CREATE " + spelt(1, end_)};
    }

    // A foreign key to a table not made yet (schemas whose tables reference each other's, made one
    // script at a time) is left out of CREATE TABLE and added by the engine when that table is made.
    std::string createTable()
    {
        const std::size_t nameAt = i_;
        const std::string name = objectName();
        std::string table = t_[nameAt].upper;
        if (nameAt + 2 < end_ && t_[nameAt + 1].is(".")) table += "." + t_[nameAt + 2].upper;
        if (i_ >= end_ || !t_[i_].is("(")) return "CREATE " + spelt(1, end_);
        const std::size_t close = closing(t_, i_, end_);
        std::string items;
        for (auto [a, b] : arguments(t_, i_, close)) {
            std::string target;
            if (a + 3 < b && t_[a].isWord("CONSTRAINT") && t_[a + 2].isWord("FOREIGN"))
                for (std::size_t k = a; k + 3 < b; ++k)
                    if (t_[k].isWord("REFERENCES") && t_[k + 1].kind == Tok::Ident && t_[k + 2].is(".")) {
                        target = t_[k + 1].upper + "." + t_[k + 3].upper;
                        break;
                    }
            if (!target.empty() && target != table && e_.columnNames(target).empty()) {
                deferred_->push_back({target, "ALTER TABLE " + name + " ADD " + spelt(a, b)});
                continue;
            }
            items += (items.empty() ? "" : ", ") + spelt(a, b);
        }
        return "CREATE TABLE " + name + " (" + items + ")" + spelt(close + 1, end_);
    }

    std::string createSequence()
    {
        std::string out = "CREATE SEQUENCE " + objectName() + " AS bigint";
        while (i_ < end_) {
            if (word("START")) {
                word("WITH");
                out += " START WITH " + std::to_string(number());
            } else if (word("INCREMENT")) {
                word("BY");
                std::int64_t by = number();
                if (by == 0) throw DatabaseError(4002, "INCREMENT must be a nonzero integer");
                out += " INCREMENT BY " + std::to_string(by);
            } else if (word("MINVALUE")) {
                out += " MINVALUE " + std::to_string(number());
            } else if (word("MAXVALUE")) {
                out += " MAXVALUE " + std::to_string(number());
            } else if (word("CACHE")) {
                number(); // one value at a time: values are given in order, as the server does
            } else if (word("CYCLE")) {
                out += " CYCLE";
            } else if (word("NOCYCLE")) {
                out += " NO CYCLE";
            } else if (word("NOMAXVALUE")) {
                out += " NO MAXVALUE";
            } else if (word("NOMINVALUE")) {
                out += " NO MINVALUE";
            } else if (!(word("NOCACHE") || word("ORDER") || word("NOORDER"))) {
                throw DatabaseError(0, "not supported by this server: CREATE SEQUENCE option " + t_[i_].text);
            }
        }
        return out;
    }

    // A global temporary table is the rows of every session in one unlogged table, each row marked
    // with its session's server process, and under the table's own name a view of the session's rows:
    // the ERP's statements read and write it as they stand, where PostgreSQL's temporary tables lie
    // outside every schema. The engine clears a session's rows at its logon.
    std::vector<std::string> createTemporaryTable()
    {
        if (!word("TEMPORARY") || !word("TABLE")) throw DatabaseError(922, "missing or invalid option");
        if (i_ + 2 >= end_ || t_[i_].kind != Tok::Ident || !t_[i_ + 1].is(".") ||
            t_[i_ + 2].kind != Tok::Ident)
            throw DatabaseError(903, "invalid table name (a temporary table is SCHEMA.NAME)");
        const std::string schema = pgIdent(t_[i_].upper), table = t_[i_ + 2].upper;
        const std::string rowsTable = table + std::string(kTemporaryRowsSuffix);
        i_ += 3;
        if (i_ >= end_ || !t_[i_].is("(")) throw DatabaseError(906, "missing left parenthesis");
        const std::size_t close = closing(t_, i_, end_);
        std::string columns, names;
        for (auto [a, b] : arguments(t_, i_, close)) {
            for (std::size_t k = a; k < b; ++k)
                if (t_[k].isWord("PRIMARY") || t_[k].isWord("UNIQUE") || t_[k].isWord("REFERENCES") ||
                    t_[k].isWord("CONSTRAINT"))
                    throw DatabaseError(0, "not supported by this server: a key or constraint of a global "
                                           "temporary table on a shared server");
            if (t_[a].kind != Tok::Ident) throw DatabaseError(904, "invalid identifier");
            columns += ", " + spelt(a, b);
            names += (names.empty() ? "" : ", ") + pgIdent(t_[a].upper);
        }
        i_ = close + 1;
        if (word("ON")) {
            if (!word("COMMIT")) throw DatabaseError(922, "missing or invalid option");
            if (!word("PRESERVE"))
                throw DatabaseError(0, "not supported by this server: ON COMMIT DELETE ROWS");
            word("ROWS");
        }
        if (i_ < end_) throw DatabaseError(922, "missing or invalid option");
        const std::string rows = schema + "." + pgIdent(rowsTable);
        return {"CREATE UNLOGGED TABLE " + rows + " (ora_session integer NOT NULL DEFAULT pg_backend_pid()" +
                    columns + ")",
                "CREATE INDEX " + pgIdent(rowsTable + "_SESSION") + " ON " + rows + " (ora_session)",
                "CREATE VIEW " + schema + "." + pgIdent(table) + " AS SELECT " + names + " FROM " + rows +
                    " WHERE ora_session = pg_backend_pid()"};
    }

    std::string createView()
    {
        std::string name = objectName();
        std::string cols;
        if (i_ < end_ && t_[i_].is("(")) {
            std::size_t close = closing(t_, i_, end_);
            cols = " " + spelt(i_, close + 1);
            i_ = close + 1;
        }
        if (!word("AS")) throw DatabaseError(905, "missing keyword AS");
        std::vector<Token> body(t_.begin() + long(i_), t_.begin() + long(end_));
        body.emplace_back();
        return "CREATE OR REPLACE VIEW " + name + cols + " AS " + e_.translate(body).sql;
    }

    std::string drop()
    {
        std::string what;
        if (word("SEQUENCE"))
            what = "SEQUENCE ";
        else if (word("TABLE"))
            what = "TABLE ";
        else if (word("VIEW"))
            what = "VIEW ";
        else if (word("INDEX"))
            what = "INDEX ";
        else
            throw DatabaseError(0, "not supported by this server: DROP " + (i_ < end_ ? t_[i_].text : ""));
        std::string out = "DROP " + what + objectName();
        if (word("CASCADE")) {
            word("CONSTRAINTS");
            out += " CASCADE";
        }
        if (i_ < end_) throw DatabaseError(933, "SQL command not properly ended");
        return out;
    }

    // MODIFY (column VARCHAR2(n), ...): a text column's length, each checked first against the stored
    // values when it shrinks, with the server's own refusal; any other change of a column is refused.
    std::vector<std::string> modify(const std::string& name)
    {
        std::vector<std::pair<std::size_t, std::size_t>> items;
        if (i_ < end_ && t_[i_].is("(")) {
            const std::size_t close = closing(t_, i_, end_);
            if (close + 1 != end_) throw DatabaseError(933, "SQL command not properly ended");
            items = arguments(t_, i_, close);
        } else {
            items.push_back({i_, end_});
        }
        std::vector<std::string> out;
        std::string change = "ALTER TABLE " + name;
        bool first = true;
        for (auto [a, b] : items) {
            auto varchar = [](const Token& k) {
                return k.isWord("VARCHAR2") || k.isWord("VARCHAR") || k.isWord("NVARCHAR2");
            };
            std::size_t close = a + 4;
            if (close < b && (t_[close].isWord("BYTE") || t_[close].isWord("CHAR"))) ++close;
            if (b < a + 5 || (t_[a].kind != Tok::Ident && t_[a].kind != Tok::QuotedIdent) ||
                !varchar(t_[a + 1]) || !t_[a + 2].is("(") || t_[a + 3].kind != Tok::Number ||
                close + 1 != b || !t_[close].is(")"))
                throw DatabaseError(
                    0, "not supported by this server: ALTER TABLE ... MODIFY other than the length "
                       "of a VARCHAR2 column");
            const std::string column = spelt(a, a + 1);
            const std::string& length = t_[a + 3].text;
            out.push_back(
                "DO $fv$BEGIN IF EXISTS (SELECT 1 FROM " + name + " WHERE length(" + column + ") > " +
                length +
                ") THEN RAISE EXCEPTION 'ORA-01441: cannot decrease column length because some value "
                "is too big'; END IF; END$fv$");
            change += (first ? " ALTER COLUMN " : ", ALTER COLUMN ") + column + " TYPE " + spelt(a + 1, b);
            first = false;
        }
        out.push_back(change);
        return out;
    }

    std::vector<std::string> alter()
    {
        if (!word("TABLE"))
            throw DatabaseError(0, "not supported by this server: ALTER " + (i_ < end_ ? t_[i_].text : ""));
        const std::string name = objectName();
        std::string table = "ALTER TABLE " + name;
        if (word("MODIFY")) return modify(name);
        if (!word("ADD")) return {table + " " + spelt(i_, end_)};
        if (i_ >= end_ || !t_[i_].is("(")) {
            // ADD CONSTRAINT ... stays as written; ADD col type is a column
            if (i_ < end_ && (t_[i_].isWord("CONSTRAINT") || t_[i_].isWord("PRIMARY") ||
                              t_[i_].isWord("FOREIGN") || t_[i_].isWord("UNIQUE") || t_[i_].isWord("CHECK")))
                return {table + " ADD " + spelt(i_, end_)};
            return {table + " ADD COLUMN " + spelt(i_, end_)};
        }
        // ADD (col type, col type): one ADD COLUMN each
        const std::size_t close = closing(t_, i_, end_);
        std::string out = table;
        bool firstColumn = true;
        for (auto [a, b] : arguments(t_, i_, close)) {
            out += (firstColumn ? " ADD COLUMN " : ", ADD COLUMN ") + spelt(a, b);
            firstColumn = false;
        }
        return {out};
    }

    const std::vector<Token>& t_;
    Engine& e_;
    std::size_t end_ = 0, i_ = 1;
    mutable std::set<int> charLengths_;

public:
    std::vector<DeferredKey>* deferred_ = nullptr;
};

} // namespace

std::vector<std::string> postgresDdl(const std::vector<Token>& tokens, Engine& engine,
                                     std::vector<DeferredKey>* deferred)
{
    DdlSpeller speller(tokens, engine);
    speller.deferred_ = deferred;
    return speller.run();
}

} // namespace dbserver
