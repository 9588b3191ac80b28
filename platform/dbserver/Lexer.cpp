/*
 * Cuts the text of an SQL statement into tokens and refuses, while doing so, statements that are
 * too large or malformed. tokenize first checks the whole text for size, NUL bytes and valid
 * UTF-8, then scans it once from left to right; blanks and comments leave no token, just a flag on
 * the next one. Each finished token passes through OperatorRuns before it joins the list, so an
 * overlong expression or list stops the scan early. tokenText goes the other way and spells a
 * token as SQL again.
 */
#include "platform/dbserver/Lexer.h"

#include "platform/dbserver/Error.h"
#include "platform/dbserver/Functions.h"

#include <cmath>
#include <cstdlib>

namespace dbserver {

// Changes ASCII letters alone, so the result keeps its length and non-ASCII letters in a name keep
// their case.
std::string asciiUpper(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

static bool identStart(unsigned char c)
{
    // Bytes from 0x80 up are accepted one at a time. As tokenize has checked the UTF-8 before, a
    // multi-byte character always lies within one identifier.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
static bool identPart(unsigned char c)
{
    return identStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '#';
}
static bool digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Not static, so code outside this file can raise the same error.
void operatorChainTooLong()
{
    throw DatabaseError(0, "not supported by this server: more than " + std::to_string(kMaxOperatorChain) +
                               " operators in one expression");
}

namespace {

// Counts the binary operators of the run in progress at each level of parentheses: an operand, an
// operator, an operand, ... A group or a call is one operand of the level around it; anything else
// (a comma, a comparison, a keyword after an operand) ends the run. It never counts more operators
// than the rewriter sees in one expression, so what it refuses the rewriter would refuse too.
class OperatorRuns
{
public:
    // Expects tokens in source order. In a + b * c, the + makes ops 1 and the * makes it 2; each
    // operator clears afterOperand and the next operand sets it again.
    void add(const Token& t)
    {
        // The flag holds for one token, so it is read and cleared before anything else.
        bool dotted = dot_;
        dot_ = false;
        countItems(t);
        switch (t.kind) {
        case Tok::Ident:
        case Tok::QuotedIdent:
        case Tok::String:
        case Tok::Number:
        case Tok::Bind:
            if (dotted) return; // a.b, T@LINK
            // Two operands in a row mean that a keyword or alias lies between expressions: in a +
            // b AND c + d, AND sets the count back to 0.
            if (level_.afterOperand) level_.ops = 0;
            level_.afterOperand = true;
            return;
        case Tok::End:
            return;
        case Tok::Op:
            break;
        }
        const std::string& o = t.upper;
        if (o == "(") {
            // The outer run is put aside and resumes at the closing parenthesis with its count
            // intact, the group then being one operand of it.
            outer_.push_back(level_);
            level_ = Level{};
        } else if (o == ")") {
            // A surplus closing parenthesis must not reach back() on an empty vector; the count
            // simply starts afresh.
            if (outer_.empty()) {
                level_ = Level{};
                return;
            }
            level_ = outer_.back();
            outer_.pop_back();
            level_.afterOperand = true;
        } else if ((o == "." || o == "@") && level_.afterOperand) {
            dot_ = true;
        } else if (o == "*" && dotted) {
            // t.*
        } else if (o == "+" || o == "-" || o == "*" || o == "/" || o == "||" || o == "%") {
            // Exactly kMaxOperatorChain operators still pass; the next one throws.
            if (level_.afterOperand && ++level_.ops > kMaxOperatorChain) operatorChainTooLong();
            if (!level_.afterOperand) level_.ops = 0; // a sign, COUNT(*)
            level_.afterOperand = false;
        } else {
            level_ = Level{};
        }
    }

private:
    // Lists and conditions are bounded as the server bounds them, counted per level of parentheses
    // and statement, so that a statement of a megabyte is refused as its tokens come: 1000 values of
    // an IN list or a select list, 1000 conditions joined by AND and OR.
    void countItems(const Token& t)
    {
        // The level outside all parentheses is created with the first token, so back() has an
        // element from here on.
        if (items_.empty()) items_.emplace_back();
        if (t.kind == Tok::Op && t.upper == ";") {
            // A semicolon begins a new statement, so the counts start from zero.
            items_.assign(1, Items{});
        } else if (t.kind == Tok::Op && t.upper == "(") {
            items_.emplace_back();
        } else if (t.kind == Tok::Op && t.upper == ")") {
            // The outermost level is never removed, even by a surplus parenthesis.
            if (items_.size() > 1) items_.pop_back();
        } else if (t.kind == Tok::Op && t.upper == ",") {
            // n commas separate n + 1 items, so the 1000th comma announces item 1001. Outside
            // parentheses it is reported as too many columns, inside them as too long a list.
            if (++items_.back().commas >= 1000) {
                if (items_.size() == 1)
                    throw DatabaseError(1792, "maximum number of columns in a table or view is 1000");
                throw DatabaseError(1795, "maximum number of expressions in a list is 1000");
            }
        } else if (t.kind == Tok::Ident && (t.upper == "AND" || t.upper == "OR")) {
            if (++items_.back().conditions > 1000)
                throw DatabaseError(0,
                                    "not supported by this server: more than 1000 conditions joined by AND "
                                    "or OR at one level");
        }
    }

    struct Items
    {
        int commas = 0;
        int conditions = 0;
    };
    std::vector<Items> items_;

    struct Level
    {
        int ops = 0;
        bool afterOperand = false;
    };
    Level level_;
    std::vector<Level> outer_;
    bool dot_ = false;
};

} // namespace

std::vector<Token> tokenize(std::string_view sql)
{
    // The order matters: the size test keeps the two scans after it short, and identStart relies
    // on the UTF-8 test. The offsets in the messages count bytes.
    if (sql.size() > kMaxStatementBytes)
        throw DatabaseError(0, "not supported by this server: a statement of more than 1 MB (" +
                                   std::to_string(sql.size()) + " bytes)");
    if (std::size_t nul = sql.find('\0'); nul != std::string_view::npos)
        throw DatabaseError(911, "invalid character (a NUL byte at offset " + std::to_string(nul) + ")");
    if (std::size_t bad = invalidUtf8At(sql); bad != std::string_view::npos)
        throw DatabaseError(911, "invalid character (a byte that is no UTF-8 at offset " +
                                     std::to_string(bad) + ")");
    OperatorRuns runs;
    std::vector<Token> out;
    std::size_t i = 0, n = sql.size();
    bool space = false;
    auto near = [&](std::size_t p) { return std::string(sql.substr(p, 30)); };
    while (i < n) {
        unsigned char c = sql[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            ++i;
            space = true;
            continue;
        }
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            // Stops at the line feed without consuming it; the blank test takes it in the next
            // round.
            while (i < n && sql[i] != '\n')
                ++i;
            space = true;
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            std::size_t e = sql.find("*/", i + 2);
            if (e == std::string_view::npos)
                throw DatabaseError(1756, "unterminated comment near '" + near(i) + "'");
            i = e + 2;
            space = true;
            continue;
        }
        Token t;
        t.pos = i;
        t.spaceBefore = space;
        space = false;
        if (identStart(c)) {
            std::size_t s = i;
            while (i < n && identPart(sql[i]))
                ++i;
            t.kind = Tok::Ident;
            t.text = std::string(sql.substr(s, i - s));
            // Keywords are not told apart from names here; `upper` lets later code compare them
            // without regard to case.
            t.upper = asciiUpper(t.text);
        } else if (digit(c) || (c == '.' && i + 1 < n && digit(sql[i + 1]))) {
            std::size_t s = i;
            while (i < n && digit(sql[i]))
                ++i;
            // A point followed by another belongs to the range operator: 1..10 gives 1, .. and 10.
            if (i < n && sql[i] == '.' && !(i + 1 < n && sql[i + 1] == '.')) {
                ++i;
                while (i < n && digit(sql[i]))
                    ++i;
            }
            if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
                // Looks ahead with k and moves i only once a digit is found, so 1em becomes the
                // number 1 and the identifier em.
                std::size_t k = i + 1;
                if (k < n && (sql[k] == '+' || sql[k] == '-')) ++k;
                if (k < n && digit(sql[k])) {
                    i = k;
                    while (i < n && digit(sql[i]))
                        ++i;
                }
            }
            // Without an exponent, up to 126 characters stay below 1e126 by their length alone, so
            // strtod runs just for longer texts or those with an exponent. An infinity fails the
            // comparison and is refused too.
            t.kind = Tok::Number;
            t.text = std::string(sql.substr(s, i - s));
            t.upper = t.text;
            // a literal beyond the server's numbers is refused, never stored as an infinity
            if ((t.text.size() > 126 || t.text.find_first_of("eE") != std::string::npos) &&
                !(std::fabs(std::strtod(t.text.c_str(), nullptr)) < 1e126))
                throw DatabaseError(1426, "numeric overflow");
        } else if (c == '\'') {
            std::string v;
            ++i;
            bool closed = false;
            while (i < n) {
                if (sql[i] == '\'') {
                    // A doubled quote stands for one: 'it''s' yields the text it's. `upper` stays
                    // unset, so a string's contents cannot be taken for a keyword there.
                    if (i + 1 < n && sql[i + 1] == '\'') {
                        v += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                v += sql[i++];
            }
            if (!closed) throw DatabaseError(1756, "quoted string not properly terminated");
            t.kind = Tok::String;
            t.text = std::move(v);
        } else if (c == '"') {
            std::size_t e = sql.find('"', i + 1);
            if (e == std::string_view::npos) throw DatabaseError(1740, "missing double quote in identifier");
            t.kind = Tok::QuotedIdent;
            t.text = std::string(sql.substr(i + 1, e - i - 1));
            if (t.text.empty()) throw DatabaseError(1741, "illegal zero-length identifier");
            // Quoted names keep their case, so "Name" does not equal NAME in `upper`.
            t.upper = t.text;
            i = e + 1;
        } else if (c == ':' && i + 1 < n && (identPart(sql[i + 1]))) {
            // Digits may begin a bind name, so :1 works, while := does not get here because = is
            // no identPart. `text` keeps the colon and `upper` drops it: :id gives ":id" and "ID".
            std::size_t s = ++i;
            while (i < n && identPart(sql[i]))
                ++i;
            t.kind = Tok::Bind;
            t.text = std::string(sql.substr(s - 1, i - s + 1));
            t.upper = asciiUpper(sql.substr(s, i - s));
        } else {
            t.kind = Tok::Op;
            auto two = sql.substr(i, 2);
            // Longer operators are tried first. Cut into (, + and ), the outer join mark would
            // open a level in OperatorRuns and count as a group.
            if (sql.substr(i, 3) == "(+)") {
                t.upper = "(+)";
                i += 3;
            } else if (two == "||" || two == "<>" || two == "!=" || two == "^=" || two == "<=" ||
                       two == ">=" || two == ":=" || two == "=>" || two == "..") {
                t.upper = std::string(two);
                i += 2;
            } else if (std::string_view("(),.;+-*/=<>%@:|!^?[]{}&~").find(char(c)) !=
                       std::string_view::npos) {
                t.upper = std::string(1, char(c));
                ++i;
            } else {
                throw DatabaseError(911, std::string("invalid character '") + char(c) + "'");
            }
            // One spelling for inequality spares later code the others; tokenText prints <> for
            // all of them.
            if (t.upper == "!=" || t.upper == "^=") t.upper = "<>";
            t.text = t.upper;
        }
        // Must run before the move below, which leaves t without its text.
        runs.add(t);
        out.push_back(std::move(t));
    }
    // A closing token at offset n follows the rest, so even an empty statement gives a list of
    // one.
    Token end;
    end.pos = n;
    out.push_back(end);
    return out;
}

// Quotes inside strings are doubled again, so it's is written 'it''s'. Binds come out in upper
// case, as :ID for :id.
std::string tokenText(const Token& t)
{
    switch (t.kind) {
    case Tok::String: {
        std::string r = "'";
        for (char ch : t.text) {
            if (ch == '\'') r += '\'';
            r += ch;
        }
        return r + "'";
    }
    case Tok::QuotedIdent: {
        std::string r = "\"";
        for (char ch : t.text) {
            if (ch == '"') r += '"';
            r += ch;
        }
        return r + "\"";
    }
    case Tok::Bind:
        return ":" + t.upper;
    case Tok::End:
        return "";
    default:
        return t.text;
    }
}

} // namespace dbserver
