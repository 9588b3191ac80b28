#include "platform/dbserver/Block.h"

#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Error.h"
#include "platform/dbserver/Functions.h"
#include "platform/dbserver/Session.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>

namespace dbserver {

namespace {

using Toks = std::vector<Token>;

[[noreturn]] void syntax(const std::string& what, const Token& at)
{
    throw DatabaseError(6550,
                        "line 1, column " + std::to_string(at.pos + 1) + ": PLS-00103: " + what +
                            (at.kind == Tok::End ? " at the end of the block" : " near \"" + at.text + "\""));
}

// A construct that no statement of the system uses, refused by its name.
[[noreturn]] void unsupported(const std::string& construct, const Token& at)
{
    throw DatabaseError(0, "not supported by this server: " + construct + " (line 1, column " +
                               std::to_string(at.pos + 1) + ")");
}

enum class VarKind
{
    Any,
    Number,
    Text,
    Date,
    Boolean,
    Blob,
    Exception
};

struct VarDecl
{
    std::string name;
    VarKind kind = VarKind::Any;
    Toks init;
    ColumnType number;      // NUMBER(p,s) and the integer types: values are fitted to it
    std::size_t length = 0; // VARCHAR2(n), CHAR(n): the longest value, in characters
    bool padded = false;    // CHAR(n)
};

struct Stmt;
using Stmts = std::vector<Stmt>;

struct Handler
{
    std::vector<std::string> names; // OTHERS, NO_DATA_FOUND, ... or a declared exception
    Stmts body;
};

struct BlockNode
{
    std::vector<VarDecl> decls;
    Stmts body;
    std::vector<Handler> handlers;
};

struct Arg
{
    std::string name; // for name => value
    Toks expr;
};

struct Stmt
{
    enum Kind
    {
        Null,
        Assign,
        If,
        Sql,
        SelectInto,
        Call,
        Block,
        ForQuery,
        ForRange,
        While,
        Loop,
        Exit,
        Commit,
        Rollback,
        Raise,
        Return
    };
    Kind kind = Null;
    std::size_t pos = 0;
    // Assign: target (variable, :bind or record.field) and expression
    std::string target;
    bool targetIsBind = false;
    Toks expr;
    // If: conditions with branches; the last branch without condition is ELSE
    std::vector<Toks> conds;
    std::vector<Stmts> branches;
    // Sql / SelectInto: the statement, and for SELECT INTO the targets
    Toks sql;
    std::vector<std::pair<std::string, bool>> into; // name, is bind
    // Call
    std::vector<std::string> nameParts;
    std::vector<Arg> args;
    // Block
    std::shared_ptr<BlockNode> block;
    // loops
    std::string loopVar;
    Toks from, to;
    Stmts body;
    // Raise: the exception name, empty to re-raise
    std::string raiseName;
};

} // namespace

struct BlockProgram
{
    std::shared_ptr<BlockNode> root;
};

namespace {

class Parser
{
public:
    explicit Parser(const Toks& t) : t_(t) {}

    std::shared_ptr<BlockNode> program()
    {
        auto b = block();
        while (peek().is(";"))
            ++i_;
        if (peek().is("/")) ++i_;
        if (peek().kind != Tok::End) syntax("encountered text after the end of the block", peek());
        return b;
    }

private:
    const Token& peek(std::size_t k = 0) const { return t_[std::min(i_ + k, t_.size() - 1)]; }
    bool word(std::string_view w)
    {
        if (peek().isWord(w)) {
            ++i_;
            return true;
        }
        return false;
    }
    void expectWord(std::string_view w)
    {
        if (!word(w)) syntax("expected " + std::string(w), peek());
    }
    void expectOp(std::string_view o)
    {
        if (!peek().is(o)) syntax("expected \"" + std::string(o) + "\"", peek());
        ++i_;
    }

    // Tokens up to (not including) the first top-level token that stops, with End appended.
    template <class Stop> Toks until(Stop stop)
    {
        Toks out;
        int depth = 0;
        while (peek().kind != Tok::End) {
            const Token& k = peek();
            if (depth == 0 && stop(k)) break;
            if (k.is("(")) ++depth;
            if (k.is(")")) {
                if (depth == 0) break;
                --depth;
            }
            out.push_back(k);
            ++i_;
        }
        return out;
    }
    Toks untilSemicolon()
    {
        Toks e = until([](const Token& k) { return k.is(";"); });
        expectOp(";");
        return e;
    }

    std::shared_ptr<BlockNode> block()
    {
        Nesting nesting(depth_);
        if (depth_ > kMaxNesting) syntax("blocks nested deeper than the server reads", peek());
        auto b = std::make_shared<BlockNode>();
        if (word("DECLARE")) {
            while (!peek().isWord("BEGIN")) {
                if (peek().kind == Tok::End) syntax("expected BEGIN", peek());
                b->decls.push_back(declaration());
            }
        }
        expectWord("BEGIN");
        b->body = statements({"END", "EXCEPTION"});
        if (word("EXCEPTION")) {
            while (word("WHEN")) {
                Handler h;
                do {
                    if (peek().kind != Tok::Ident) syntax("expected an exception name", peek());
                    h.names.push_back(peek().upper);
                    ++i_;
                } while (word("OR"));
                expectWord("THEN");
                h.body = statements({"END", "WHEN"});
                b->handlers.push_back(std::move(h));
            }
        }
        expectWord("END");
        if (peek().kind == Tok::Ident && !peek().isWord("IF") && !peek().isWord("LOOP")) ++i_; // END label
        if (b->body.empty()) syntax("a block needs at least one statement", peek());
        return b;
    }

    VarDecl declaration()
    {
        VarDecl d;
        if (peek().kind != Tok::Ident) syntax("expected a variable name", peek());
        if (peek().isWord("CURSOR")) unsupported("explicit cursors (CURSOR ... IS)", peek());
        if (peek().isWord("TYPE") || peek().isWord("SUBTYPE") || peek().isWord("PROCEDURE") ||
            peek().isWord("FUNCTION") || peek().isWord("PRAGMA"))
            unsupported(peek().upper + " declarations in a block", peek());
        d.name = peek().upper;
        ++i_;
        word("CONSTANT");
        if (word("EXCEPTION")) {
            d.kind = VarKind::Exception;
            expectOp(";");
            return d;
        }
        // the type: a word with optional (n[,m]) or table.column%TYPE
        Toks type = until(
            [](const Token& k) { return k.is(";") || k.is(":=") || k.isWord("DEFAULT") || k.isWord("NOT"); });
        if (type.empty()) syntax("expected a type", peek());
        std::string w = type[0].upper;
        bool percentType = false;
        for (std::size_t k = 0; k + 1 < type.size(); ++k) {
            if (type[k].is("%") && type[k + 1].isWord("TYPE")) percentType = true;
            if (type[k].is("%") && type[k + 1].isWord("ROWTYPE")) unsupported("%ROWTYPE", type[k + 1]);
        }
        if (percentType)
            d.kind = VarKind::Any;
        else if (w == "NUMBER" || w == "INTEGER" || w == "PLS_INTEGER" || w == "BINARY_INTEGER" ||
                 w == "FLOAT" || w == "NUMERIC" || w == "DECIMAL" || w == "SIMPLE_INTEGER" ||
                 w == "NATURAL" || w == "POSITIVE") {
            d.kind = VarKind::Number;
            d.number = numberType(type);
        } else if (w == "VARCHAR2" || w == "VARCHAR" || w == "CHAR" || w == "CLOB" || w == "LONG" ||
                   w == "NVARCHAR2") {
            d.kind = VarKind::Text;
            if (w != "CLOB" && w != "LONG" && type.size() >= 3 && type[1].is("(") &&
                type[2].kind == Tok::Number)
                d.length = std::size_t(std::atol(type[2].text.c_str()));
            // CHAR(n), CHAR alone being CHAR(1), is blank-padded to its length
            d.padded = w == "CHAR";
            if (d.padded && !d.length) d.length = 1;
        } else if (w == "DATE" || w == "TIMESTAMP")
            d.kind = VarKind::Date;
        else if (w == "BOOLEAN")
            d.kind = VarKind::Boolean;
        else if (w == "BLOB" || w == "RAW")
            d.kind = VarKind::Blob;
        else
            syntax("type not supported by this server: " + type[0].text, type[0]);
        if (word("NOT")) expectWord("NULL");
        if (peek().is(":=") || word("DEFAULT")) {
            if (peek().is(":=")) ++i_;
            d.init = untilSemicolon();
            if (d.init.empty()) syntax("expected an expression", peek());
            return d;
        }
        expectOp(";");
        return d;
    }

    // NUMBER(p[,s]) and the integer types; FLOAT and a bare NUMBER keep what they are given.
    static ColumnType numberType(const Toks& type)
    {
        ColumnType t;
        const std::string& w = type[0].upper;
        if (w != "NUMBER" && w != "NUMERIC" && w != "DECIMAL" && w != "FLOAT") {
            t.precision = 38;
            t.scaled = true;
            return t;
        }
        if (w == "FLOAT" || type.size() < 4 || !type[1].is("(") || type[2].kind != Tok::Number) return t;
        t.precision = std::atoi(type[2].text.c_str());
        if (type.size() >= 6 && type[3].is(",") && type[4].kind == Tok::Number)
            t.scale = std::atoi(type[4].text.c_str());
        else if (type.size() >= 7 && type[3].is(",") && type[4].is("-") && type[5].kind == Tok::Number)
            t.scale = -std::atoi(type[5].text.c_str());
        if (t.precision < 1 || t.precision > 38)
            throw DatabaseError(6550, "PLS-00215: numeric precision must be in the range 1 to 38");
        t.scaled = true;
        return t;
    }

    Stmts statements(std::initializer_list<std::string_view> enders)
    {
        Nesting nesting(depth_);
        if (depth_ > kMaxNesting) syntax("statements nested deeper than the server reads", peek());
        Stmts out;
        for (;;) {
            const Token& k = peek();
            if (k.kind == Tok::End) syntax("expected END", k);
            bool end = false;
            for (auto e : enders)
                if (k.isWord(e)) end = true;
            if (end) break;
            out.push_back(statement());
        }
        return out;
    }

    Stmt statement()
    {
        Stmt s;
        const Token& k = peek();
        s.pos = k.pos;
        if (k.isWord("BEGIN") || k.isWord("DECLARE")) return nestedBlock(s);
        if (word("NULL")) return simple(s, Stmt::Null);
        if (word("IF")) return ifStatement(s);
        if (word("FOR")) return forLoop(s);
        if (word("WHILE")) return whileLoop(s);
        if (word("LOOP")) {
            s.kind = Stmt::Loop;
            return loopBody(s);
        }
        if (word("EXIT")) return exitStatement(s);
        if (word("RETURN")) return simple(s, Stmt::Return);
        if (word("COMMIT")) {
            word("WORK");
            return simple(s, Stmt::Commit);
        }
        if (k.isWord("ROLLBACK") && (peek(1).is(";") || peek(1).isWord("WORK"))) {
            ++i_;
            word("WORK");
            return simple(s, Stmt::Rollback);
        }
        if (word("RAISE")) return raiseStatement(s);
        if (k.isWord("SELECT") || k.isWord("WITH")) return selectInto(s);
        if (k.isWord("INSERT") || k.isWord("UPDATE") || k.isWord("DELETE") || k.isWord("MERGE")) {
            s.kind = Stmt::Sql;
            s.sql = untilSemicolon();
            for (const Token& w : s.sql)
                if (w.isWord("RETURNING") || w.isWord("RETURN")) unsupported("RETURNING ... INTO", w);
            return s;
        }
        if (k.isWord("EXECUTE")) syntax("EXECUTE IMMEDIATE is not supported by this server", k);
        if (k.isWord("CASE")) unsupported("the CASE statement", k);
        if (k.isWord("SAVEPOINT")) unsupported("SAVEPOINT", k);
        if (k.isWord("ROLLBACK")) unsupported("ROLLBACK TO SAVEPOINT", k);
        if (k.isWord("GOTO")) unsupported("GOTO", k);
        if ((k.isWord("OPEN") || k.isWord("FETCH") || k.isWord("CLOSE")) && peek(1).kind == Tok::Ident)
            unsupported("explicit cursors (" + k.upper + ")", k);
        if (k.kind == Tok::Bind && peek(1).is(":=")) {
            s.target = k.upper;
            s.targetIsBind = true;
            i_ += 2;
            return assignment(s);
        }
        if (k.kind != Tok::Ident) syntax("unexpected symbol", k);
        return assignmentOrCall(s);
    }

    // A statement of one word (and an optional WORK), ended by ';'.
    Stmt simple(Stmt& s, Stmt::Kind kind)
    {
        s.kind = kind;
        expectOp(";");
        return std::move(s);
    }

    Stmt nestedBlock(Stmt& s)
    {
        s.kind = Stmt::Block;
        s.block = block();
        expectOp(";");
        return std::move(s);
    }

    Stmt ifStatement(Stmt& s)
    {
        s.kind = Stmt::If;
        const Token& at = t_[i_ - 1]; // IF
        do {
            s.conds.push_back(until([](const Token& x) { return x.isWord("THEN"); }));
            expectWord("THEN");
            s.branches.push_back(statements({"ELSIF", "ELSE", "END"}));
        } while (word("ELSIF"));
        if (word("ELSE")) s.branches.push_back(statements({"END"}));
        expectWord("END");
        expectWord("IF");
        expectOp(";");
        for (auto& c : s.conds)
            if (c.empty()) syntax("expected a condition", at);
        return std::move(s);
    }

    // The statements of a loop, after its LOOP, to END LOOP;
    Stmt loopBody(Stmt& loop)
    {
        loop.body = statements({"END"});
        if (loop.body.empty()) syntax("a loop needs at least one statement", peek());
        expectWord("END");
        expectWord("LOOP");
        expectOp(";");
        return std::move(loop);
    }

    Stmt forLoop(Stmt& s)
    {
        if (peek().kind != Tok::Ident) syntax("expected a loop variable", peek());
        s.loopVar = peek().upper;
        ++i_;
        expectWord("IN");
        if (peek().is("(")) {
            ++i_;
            s.kind = Stmt::ForQuery;
            s.sql = until([](const Token&) { return false; });
            expectOp(")");
        } else if (peek().kind == Tok::Ident && (peek(1).isWord("LOOP") || peek(1).is("("))) {
            unsupported("FOR over an explicit cursor", peek());
        } else {
            s.kind = Stmt::ForRange;
            s.from = until([](const Token& x) { return x.is(".."); });
            expectOp("..");
            s.to = until([](const Token& x) { return x.isWord("LOOP"); });
        }
        expectWord("LOOP");
        return loopBody(s);
    }

    Stmt whileLoop(Stmt& s)
    {
        s.kind = Stmt::While;
        s.conds.push_back(until([](const Token& x) { return x.isWord("LOOP"); }));
        expectWord("LOOP");
        return loopBody(s);
    }

    Stmt exitStatement(Stmt& s)
    {
        s.kind = Stmt::Exit;
        if (word("WHEN"))
            s.conds.push_back(untilSemicolon());
        else
            expectOp(";");
        return std::move(s);
    }

    Stmt raiseStatement(Stmt& s)
    {
        s.kind = Stmt::Raise;
        if (peek().kind == Tok::Ident) {
            s.raiseName = peek().upper;
            ++i_;
        }
        expectOp(";");
        return std::move(s);
    }

    // SELECT list INTO targets FROM ...: the query without its INTO clause, and the targets.
    Stmt selectInto(Stmt& s)
    {
        const Token& k = peek();
        s.kind = Stmt::SelectInto;
        Toks all = untilSemicolon();
        std::size_t into = std::string::npos, from = std::string::npos;
        int depth = 0;
        for (std::size_t q = 0; q < all.size(); ++q) {
            if (all[q].is("(")) ++depth;
            if (all[q].is(")")) --depth;
            if (depth) continue;
            if (into == std::string::npos && all[q].isWord("INTO")) {
                into = q;
            } else if (into != std::string::npos && all[q].isWord("FROM")) {
                from = q;
                break;
            }
        }
        if (into == std::string::npos) syntax("an INTO clause is expected in this SELECT statement", k);
        if (from == std::string::npos) from = all.size();
        for (std::size_t q = into + 1; q < from; ++q) {
            if (all[q].is(",")) continue;
            if (all[q].kind == Tok::Bind) {
                s.into.emplace_back(all[q].upper, true);
            } else if (all[q].kind == Tok::Ident) {
                std::string n = all[q].upper;
                while (q + 2 < from && all[q + 1].is(".")) {
                    n += "." + all[q + 2].upper;
                    q += 2;
                }
                s.into.emplace_back(n, false);
            } else {
                syntax("expected a variable after INTO", all[q]);
            }
        }
        s.sql.assign(all.begin(), all.begin() + long(into));
        s.sql.insert(s.sql.end(), all.begin() + long(from), all.end());
        return std::move(s);
    }

    // After the target and its ':=': the expression to the ';'.
    Stmt assignment(Stmt& s)
    {
        s.kind = Stmt::Assign;
        s.expr = untilSemicolon();
        if (s.expr.empty()) syntax("expected an expression", peek());
        return std::move(s);
    }

    // name[.name...] := expression;  or  name[.name...][@link][(arguments)];
    Stmt assignmentOrCall(Stmt& s)
    {
        std::vector<std::string> parts{peek().upper};
        ++i_;
        while (peek().is(".") && (peek(1).kind == Tok::Ident || peek(1).kind == Tok::QuotedIdent)) {
            parts.push_back(peek(1).kind == Tok::Ident ? peek(1).upper : peek(1).text);
            i_ += 2;
        }
        if (peek().is(":=")) {
            ++i_;
            s.target = parts[0];
            for (std::size_t p = 1; p < parts.size(); ++p)
                s.target += "." + parts[p];
            return assignment(s);
        }
        s.kind = Stmt::Call;
        s.nameParts = std::move(parts);
        // a routine over a database link is this session's own routine
        if (peek().is("@") && (peek(1).kind == Tok::Ident || peek(1).kind == Tok::QuotedIdent)) i_ += 2;
        if (peek().is("(")) {
            ++i_;
            if (!peek().is(")")) callArguments(s);
            expectOp(")");
        }
        expectOp(";");
        return std::move(s);
    }

    void callArguments(Stmt& s)
    {
        for (;;) {
            Arg a;
            if (peek().kind == Tok::Ident && peek(1).is("=>")) {
                a.name = peek().upper;
                i_ += 2;
            }
            a.expr = until([](const Token& x) { return x.is(","); });
            if (a.expr.empty()) syntax("expected an argument", peek());
            s.args.push_back(std::move(a));
            if (!peek().is(",")) return;
            ++i_;
        }
    }

    static constexpr int kMaxNesting = 255;
    // One level deeper for the life of a block or statement list.
    struct Nesting
    {
        int& depth;
        explicit Nesting(int& d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
    };
    const Toks& t_;
    std::size_t i_ = 0;
    int depth_ = 0;
};

// ---- running -----------------------------------------------------------------------------------

struct UserException
{
    std::string name;
};
struct ExitSignal
{
};
struct ReturnSignal
{
};

struct Var
{
    VarKind kind = VarKind::Any;
    Value value;
    ColumnType number;
    std::size_t length = 0;
    bool padded = false;
};

struct Frame
{
    std::map<std::string, Var> vars;
    std::map<std::string, std::map<std::string, Value>> records;
};

// A scope of variables for the life of a block or a loop.
struct FrameScope
{
    std::vector<Frame>& frames;
    explicit FrameScope(std::vector<Frame>& f) : frames(f) { frames.emplace_back(); }
    ~FrameScope() { frames.pop_back(); }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
};

class Runner
{
public:
    Runner(Session& s, Binds& b) : s_(s), binds_(b) {}

    void runBlock(const BlockNode& b)
    {
        FrameScope scope(frames_);
        for (const auto& d : b.decls) {
            Var v;
            v.kind = d.kind;
            v.number = d.number;
            v.length = d.length;
            v.padded = d.padded;
            if (!d.init.empty()) v.value = convert(eval(d.init), v);
            frames_.back().vars[d.name] = std::move(v);
        }
        if (b.handlers.empty()) {
            run(b.body);
            return;
        }
        const Handler* h = nullptr;
        int code = 0;
        std::string msg;
        std::exception_ptr raised;
        try {
            run(b.body);
        } catch (const DatabaseError& e) {
            h = match(b, e.code(), "");
            if (!h) throw;
            // SQLCODE: the error's number negated, +100 for no data found
            code = e.code() == 1403 || e.code() == 100 ? 100 : -e.code();
            msg = e.what();
            raised = std::current_exception();
        } catch (const UserException& u) {
            h = match(b, 1, u.name);
            if (!h) throw;
            code = 1; // SQLCODE of a user-defined exception
            msg = "User-Defined Exception";
            raised = std::current_exception();
        }
        if (h) handle(*h, code, msg, raised);
    }

    std::int64_t rowCount() const { return lastRows_; }

private:
    void handle(const Handler& h, int code, const std::string& msg, const std::exception_ptr& raised)
    {
        struct Save
        {
            Runner& r;
            std::optional<std::pair<int, std::string>> prev;
            ~Save() { r.current_ = prev; }
        } save{*this, current_};
        current_ = std::make_pair(code, msg);
        try {
            run(h.body);
        } catch (const ReraiseSignal&) {
            std::rethrow_exception(raised);
        }
    }

    struct ReraiseSignal
    {
    };

    static bool matches(const std::string& n, int code)
    {
        if (n == "OTHERS") return true;
        if (n == "NO_DATA_FOUND") return code == 1403 || code == 100;
        if (n == "TOO_MANY_ROWS") return code == 1422;
        if (n == "DUP_VAL_ON_INDEX") return code == 1;
        if (n == "ZERO_DIVIDE") return code == 1476;
        if (n == "INVALID_NUMBER") return code == 1722;
        if (n == "VALUE_ERROR") return code == 6502;
        return false;
    }

    const Handler* match(const BlockNode& b, int code, const std::string& userName) const
    {
        for (const auto& h : b.handlers)
            for (const auto& n : h.names) {
                if (!userName.empty() ? (n == userName || n == "OTHERS") : matches(n, code)) return &h;
            }
        return nullptr;
    }

    void run(const Stmts& body)
    {
        for (const auto& st : body)
            exec(st);
    }

    // Runs a loop's body once; false when an EXIT ended the loop.
    bool iterate(const Stmts& body)
    {
        try {
            run(body);
            return true;
        } catch (const ExitSignal&) {
            return false;
        }
    }

    void exec(const Stmt& st)
    {
        switch (st.kind) {
        case Stmt::Null:
            break;
        case Stmt::Block:
            runBlock(*st.block);
            break;
        case Stmt::Assign:
            assign(st.target, st.targetIsBind, eval(st.expr));
            break;
        case Stmt::If: {
            for (std::size_t c = 0; c < st.conds.size(); ++c)
                if (test(st.conds[c])) {
                    run(st.branches[c]);
                    return;
                }
            if (st.branches.size() > st.conds.size()) run(st.branches.back());
            break;
        }
        case Stmt::Sql: {
            Binds b;
            std::vector<bool> columns = columnsInScope(st.sql);
            std::string sql = substitute(st.sql, b, &columns);
            lastRows_ = s_.execute(sql, b);
            break;
        }
        case Stmt::SelectInto:
            selectInto(st);
            break;
        case Stmt::Call:
            call(st);
            break;
        case Stmt::ForQuery:
            forQuery(st);
            break;
        case Stmt::ForRange: {
            std::int64_t a = std::int64_t(toNumber(eval(st.from), s_.nls()).toDouble());
            std::int64_t z = std::int64_t(toNumber(eval(st.to), s_.nls()).toDouble());
            FrameScope scope(frames_);
            for (std::int64_t v = a; v <= z; ++v) {
                frames_.back().vars[st.loopVar] = Var{VarKind::Number, Value(v)};
                if (!iterate(st.body)) break;
            }
            break;
        }
        case Stmt::While:
            for (;;) {
                if (!test(st.conds[0])) break;
                if (!iterate(st.body)) break;
            }
            break;
        case Stmt::Loop:
            for (;;) {
                if (!iterate(st.body)) break;
            }
            break;
        case Stmt::Exit:
            if (st.conds.empty() || test(st.conds[0])) throw ExitSignal{};
            break;
        case Stmt::Return:
            throw ReturnSignal{};
        case Stmt::Commit:
            s_.blockCommit();
            break;
        case Stmt::Rollback:
            s_.blockRollback();
            break;
        case Stmt::Raise:
            if (st.raiseName.empty()) {
                if (!current_)
                    throw DatabaseError(6550, "PLS-00367: a RAISE statement with no exception name must be "
                                              "inside an exception handler");
                throw ReraiseSignal{};
            }
            if (findVar(st.raiseName) && findVar(st.raiseName)->kind == VarKind::Exception)
                throw UserException{st.raiseName};
            if (st.raiseName == "NO_DATA_FOUND") throw DatabaseError(1403, "no data found");
            if (st.raiseName == "TOO_MANY_ROWS")
                throw DatabaseError(1422, "exact fetch returns more than requested number of rows");
            if (st.raiseName == "ZERO_DIVIDE") throw DatabaseError(1476, "divisor is equal to zero");
            if (st.raiseName == "VALUE_ERROR") throw DatabaseError(6502, "PL/SQL: numeric or value error");
            if (st.raiseName == "DUP_VAL_ON_INDEX") throw DatabaseError(1, "unique constraint violated");
            throw DatabaseError(6550, "PLS-00201: identifier '" + st.raiseName + "' must be declared");
        }
    }

    Var* findVar(const std::string& name)
    {
        for (auto f = frames_.rbegin(); f != frames_.rend(); ++f) {
            auto it = f->vars.find(name);
            if (it != f->vars.end()) return &it->second;
        }
        return nullptr;
    }
    std::map<std::string, Value>* findRecord(const std::string& name)
    {
        for (auto f = frames_.rbegin(); f != frames_.rend(); ++f) {
            auto it = f->records.find(name);
            if (it != f->records.end()) return &it->second;
        }
        return nullptr;
    }

    static std::size_t characters(const std::string& utf8)
    {
        return std::size_t(
            std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    }

    Value convert(Value v, const Var& var) const
    {
        if (v.isNull()) return v;
        switch (var.kind) {
        case VarKind::Number:
            if (v.isText()) v = toNumber(v, s_.nls());
            if (v.isDate())
                throw DatabaseError(6502, "PL/SQL: numeric or value error: a date assigned to a number");
            if (!var.number.scaled) return v;
            try {
                return fitNumber(v, var.number.precision, var.number.scale, s_.nls());
            } catch (const DatabaseError& e) {
                if (e.code() != 1438) throw;
                throw DatabaseError(6502, "PL/SQL: numeric or value error: number precision too large");
            }
        case VarKind::Date:
            if (v.isText()) return toDate(v, s_.nls());
            if (v.isNumber())
                throw DatabaseError(6502, "PL/SQL: numeric or value error: a number assigned to a date");
            return v;
        case VarKind::Text:
            if (v.type() == ValueType::Blob) throw DatabaseError(6502, "PL/SQL: numeric or value error");
            if (!v.isText()) v = Value(toText(v, s_.nls()));
            if (var.length && characters(v.text()) > var.length)
                throw DatabaseError(6502,
                                    "PL/SQL: numeric or value error: character string buffer too small");
            if (var.padded && characters(v.text()) < var.length)
                v = Value(v.text() + std::string(var.length - characters(v.text()), ' '));
            return v;
        default:
            return v;
        }
    }

    void assign(const std::string& target, bool isBind, Value v)
    {
        if (isBind) {
            binds_.out(target, std::move(v));
            return;
        }
        if (Var* var = findVar(target)) {
            if (var->kind == VarKind::Exception)
                throw DatabaseError(
                    6550, "PLS-00321: expression '" + target +
                              "' is inappropriate as the left hand side of an assignment statement");
            var->value = convert(std::move(v), *var);
            return;
        }
        auto dot = target.find('.');
        if (dot != std::string::npos)
            if (auto* rec = findRecord(target.substr(0, dot))) {
                (*rec)[target.substr(dot + 1)] = std::move(v);
                return;
            }
        throw DatabaseError(6550, "PLS-00201: identifier '" + target + "' must be declared");
    }

    // Whether an unqualified name of a SQL statement names a column of a table that its query block
    // (or one around it) reads or writes: there the column wins over a variable of the same name, as
    // in PL/SQL. The names of an INSERT's column list are always columns.
    std::vector<bool> columnsInScope(const Toks& toks)
    {
        std::vector<bool> column(toks.size(), false);
        bool collides = false;
        for (std::size_t k = 0; k < toks.size() && !collides; ++k)
            collides = toks[k].kind == Tok::Ident && findVar(toks[k].upper) != nullptr;
        if (!collides) return column;
        struct QueryBlock
        {
            int parent;
            int depth; // parenthesis depth inside which it stands
            std::vector<std::string> tables;
        };
        std::vector<QueryBlock> blocks{{-1, 0, {}}};
        std::vector<int> at(toks.size(), 0);
        int current = 0, depth = 0;
        const Catalog& catalog = s_.engine();
        auto tableName = [&](std::size_t k, std::size_t& next) {
            std::string name = toks[k].kind == Tok::QuotedIdent ? toks[k].text : toks[k].upper;
            next = k + 1;
            if (next + 1 < toks.size() && toks[next].is(".") &&
                (toks[next + 1].kind == Tok::Ident || toks[next + 1].kind == Tok::QuotedIdent)) {
                name += "." + (toks[next + 1].kind == Tok::QuotedIdent ? toks[next + 1].text
                                                                       : toks[next + 1].upper);
                next += 2;
            }
            return name;
        };
        auto addTable = [&](std::size_t k) {
            if (k >= toks.size() || (toks[k].kind != Tok::Ident && toks[k].kind != Tok::QuotedIdent))
                return k;
            std::size_t next = k;
            std::string name = tableName(k, next);
            blocks[std::size_t(current)].tables.push_back(name);
            return next;
        };
        static const std::vector<std::string_view> endsFrom = {"WHERE", "GROUP", "ORDER",     "HAVING",
                                                               "UNION", "MINUS", "INTERSECT", "CONNECT",
                                                               "START", "FOR",   "ON"};
        bool inFrom = false;
        bool itemStart = false;
        for (std::size_t k = 0; k < toks.size(); ++k) {
            const Token& t = toks[k];
            if (t.is("(")) {
                ++depth;
                if (k + 1 < toks.size() && (toks[k + 1].isWord("SELECT") || toks[k + 1].isWord("WITH"))) {
                    blocks.push_back({current, depth, {}});
                    current = int(blocks.size()) - 1;
                    inFrom = false;
                }
                at[k] = current;
                continue;
            }
            if (t.is(")")) {
                if (blocks[std::size_t(current)].depth == depth && current != 0) {
                    current = blocks[std::size_t(current)].parent;
                    inFrom = false;
                }
                --depth;
                at[k] = current;
                continue;
            }
            at[k] = current;
            bool sameLevel = depth == blocks[std::size_t(current)].depth;
            if (!sameLevel) continue;
            if (t.isWord("FROM") || t.isWord("JOIN")) {
                inFrom = true;
                itemStart = true;
                if (k == 1 && toks[0].isWord("DELETE")) {
                    k = addTable(k + 1) - 1;
                    inFrom = false;
                }
                continue;
            }
            if (k == 0 && (t.isWord("UPDATE") || t.isWord("DELETE"))) {
                if (k + 1 < toks.size() && !toks[k + 1].isWord("FROM")) k = addTable(k + 1) - 1;
                continue;
            }
            if (k == 0 && t.isWord("INSERT")) {
                // INSERT INTO table [alias] (columns): the list names columns
                std::size_t c = 2, next = 2;
                if (c < toks.size()) tableName(c, next);
                if (next < toks.size() && toks[next].kind == Tok::Ident && !toks[next].isWord("VALUES") &&
                    !toks[next].isWord("SELECT"))
                    ++next;
                if (next < toks.size() && toks[next].is("(") && next + 1 < toks.size() &&
                    !toks[next + 1].isWord("SELECT"))
                    for (std::size_t q = next + 1; q < toks.size() && !toks[q].is(")"); ++q)
                        column[q] = true;
                continue;
            }
            if (!inFrom) continue;
            if (std::find(endsFrom.begin(), endsFrom.end(), t.upper) != endsFrom.end() &&
                t.kind == Tok::Ident) {
                inFrom = false;
                continue;
            }
            if (t.is(",")) {
                itemStart = true;
                continue;
            }
            if (itemStart) {
                itemStart = false;
                k = addTable(k) - 1;
            }
        }
        std::map<std::string, std::vector<std::string>> known;
        auto hasColumn = [&](const std::string& table, const std::string& col) {
            auto it = known.find(table);
            if (it == known.end()) {
                std::vector<std::string> cols = catalog.columnNames(table);
                if (cols.empty() && table.find('.') == std::string::npos)
                    cols = catalog.columnNames(s_.user() + "." + table);
                it = known.emplace(table, std::move(cols)).first;
            }
            return std::find(it->second.begin(), it->second.end(), col) != it->second.end();
        };
        for (std::size_t k = 0; k < toks.size(); ++k) {
            const Token& t = toks[k];
            if (t.kind != Tok::Ident || column[k] || !findVar(t.upper)) continue;
            if ((k > 0 && toks[k - 1].is(".")) ||
                (k + 1 < toks.size() && (toks[k + 1].is(".") || toks[k + 1].is("("))))
                continue;
            for (int b = at[k]; b >= 0 && !column[k]; b = blocks[std::size_t(b)].parent)
                for (const auto& table : blocks[std::size_t(b)].tables)
                    if (hasColumn(table, t.upper)) {
                        column[k] = true;
                        break;
                    }
        }
        return column;
    }

    // Writes the tokens back as SQL with the block's variables as bind parameters; `columns` marks
    // the names that stay columns.
    std::string substitute(const Toks& toks, Binds& b, const std::vector<bool>* columns = nullptr)
    {
        std::string out;
        auto put = [&](const std::string& text, bool spaceBefore) {
            if (!out.empty() && spaceBefore) out += ' ';
            out += text;
        };
        for (std::size_t k = 0; k < toks.size(); ++k) {
            const Token& t = toks[k];
            if (t.kind == Tok::End) break;
            bool space = t.spaceBefore || (k > 0 && !toks[k - 1].is(".") && !t.is(".") && !t.is("(") &&
                                           !t.is(")") && !toks[k - 1].is("(") && !t.is(","));
            bool afterDot = k > 0 && toks[k - 1].is(".");
            if (t.kind == Tok::Ident && !afterDot) {
                // SQL%ROWCOUNT, SQL%FOUND, SQL%NOTFOUND
                if (t.upper == "SQL" && k + 2 < toks.size() && toks[k + 1].is("%")) {
                    const std::string& a = toks[k + 2].upper;
                    std::string bn = "PLSQL_" + a;
                    if (a == "ROWCOUNT")
                        b.set(bn, Value(lastRows_));
                    else if (a == "FOUND")
                        b.set(bn, Value(std::int64_t(lastRows_ > 0)));
                    else if (a == "NOTFOUND")
                        b.set(bn, Value(std::int64_t(lastRows_ == 0)));
                    else
                        throw DatabaseError(6550, "PLS-00302: component '" + a + "' must be declared");
                    put(":" + bn, space);
                    k += 2;
                    continue;
                }
                if ((t.upper == "SQLCODE" || t.upper == "SQLERRM") && current_) {
                    std::string bn = "PLSQL_" + t.upper;
                    if (t.upper == "SQLCODE")
                        b.set(bn, Value(std::int64_t(current_->first)));
                    else
                        b.set(bn, Value(current_->second));
                    put(":" + bn, space);
                    if (k + 1 < toks.size() && toks[k + 1].is("(") && t.upper == "SQLERRM") {
                        // SQLERRM(code): the message of the current error
                        std::size_t close = k + 1;
                        while (close < toks.size() && !toks[close].is(")"))
                            ++close;
                        k = close;
                    }
                    continue;
                }
                bool followedByDot =
                    k + 2 < toks.size() && toks[k + 1].is(".") && toks[k + 2].kind == Tok::Ident;
                if (followedByDot) {
                    if (auto* rec = findRecord(t.upper)) {
                        const std::string& field = toks[k + 2].upper;
                        auto f = rec->find(field);
                        if (f == rec->end())
                            throw DatabaseError(6550,
                                                "PLS-00302: component '" + field + "' must be declared");
                        std::string bn = "PLSQL_R_" + t.upper + "_" + field;
                        b.set(bn, f->second);
                        put(":" + bn, space);
                        k += 2;
                        continue;
                    }
                } else if (Var* v = findVar(t.upper);
                           v && v->kind != VarKind::Exception && !(columns && (*columns)[k])) {
                    // a CHAR(n) variable's bind says so by its prefix, for the comparisons that
                    // treat CHAR values blank-padded
                    std::string bn = (v->padded ? std::string(kCharVariablePrefix) : "PLSQL_V_") + t.upper;
                    if (v->kind == VarKind::Boolean && !v->value.isNull())
                        b.set(bn, Value(std::int64_t(v->value.toDouble() != 0)));
                    else
                        b.set(bn, v->value);
                    put(":" + bn, space);
                    continue;
                }
            }
            if (t.kind == Tok::Bind) {
                const Value* v = binds_.find(t.upper);
                if (!v && binds_.positionalCount() == 0)
                    throw DatabaseError(1008, "not all variables bound (:" + t.upper + ")");
                b.set(t.upper, v ? *v : Value());
                put(":" + t.upper, space);
                continue;
            }
            put(tokenText(t), space);
        }
        return out;
    }

    Value eval(const Toks& expr)
    {
        // A lone variable or literal needs no round trip through the engine.
        if (expr.size() == 1 || (expr.size() == 2 && expr[1].kind == Tok::End)) {
            const Token& t = expr[0];
            if (t.kind == Tok::Number)
                return toNumber(Value(t.text), Nls{'.', ',', "DD/MM/YYYY", "PORTUGUESE"});
            if (t.kind == Tok::String) return Value(t.text);
            if (t.kind == Tok::Ident) {
                if (t.upper == "NULL") return Value();
                if (t.upper == "TRUE") return Value(std::int64_t(1));
                if (t.upper == "FALSE") return Value(std::int64_t(0));
                if (Var* v = findVar(t.upper); v && v->kind != VarKind::Exception) return v->value;
            }
            if (t.kind == Tok::Bind)
                if (const Value* v = binds_.find(t.upper)) return *v;
        }
        Binds b;
        std::string sql = "SELECT " + substitute(expr, b) + " FROM DUAL";
        try {
            auto c = s_.query(sql, b);
            if (!c->next()) return Value();
            return c->value(0);
        } catch (const DatabaseError& e) {
            // a conversion in a block's own expression is PL/SQL's VALUE_ERROR, as in SQL it is ORA-01722
            if (e.code() == 1722)
                throw DatabaseError(6502,
                                    "PL/SQL: numeric or value error: character to number conversion error");
            throw;
        }
    }

    bool test(const Toks& cond)
    {
        Binds b;
        std::string c = substitute(cond, b);
        std::string sql = "SELECT CASE WHEN " + c + " THEN 1 ELSE 0 END FROM DUAL";
        auto cur = s_.query(sql, b);
        return cur->next() && cur->asInteger(0) == 1;
    }

    void selectInto(const Stmt& st)
    {
        Binds b;
        std::vector<bool> columns = columnsInScope(st.sql);
        std::string sql = substitute(st.sql, b, &columns);
        auto c = s_.query(sql, b);
        if (!c->next()) throw DatabaseError(1403, "no data found");
        std::vector<Value> row;
        for (int i = 0; i < c->columnCount(); ++i)
            row.push_back(c->value(i));
        if (c->next()) throw DatabaseError(1422, "exact fetch returns more than requested number of rows");
        if (row.size() != st.into.size())
            throw DatabaseError(6550, std::string("PLS-00") + (row.size() < st.into.size() ? "394" : "395") +
                                          ": wrong number of values in the INTO list of a FETCH statement");
        for (std::size_t i = 0; i < row.size(); ++i)
            assign(st.into[i].first, st.into[i].second, std::move(row[i]));
        lastRows_ = 1;
    }

    void forQuery(const Stmt& st)
    {
        Binds b;
        std::vector<bool> columns = columnsInScope(st.sql);
        std::string sql = substitute(st.sql, b, &columns);
        // The rows are read first: the loop sees the query as of its start, whatever the body writes.
        std::vector<std::map<std::string, Value>> rows;
        {
            auto c = s_.query(sql, b);
            while (c->next()) {
                std::map<std::string, Value> r;
                for (int i = 0; i < c->columnCount(); ++i)
                    r[asciiUpper(c->column(i).name)] = c->value(i);
                rows.push_back(std::move(r));
            }
        }
        FrameScope scope(frames_);
        for (auto& r : rows) {
            frames_.back().records[st.loopVar] = std::move(r);
            if (!iterate(st.body)) break;
        }
    }

    void call(const Stmt& st)
    {
        std::string name;
        for (std::size_t i = 0; i < st.nameParts.size(); ++i)
            name += (i ? "." : "") + st.nameParts[i];
        if (name == "RAISE_APPLICATION_ERROR") {
            if (st.args.size() < 2)
                throw DatabaseError(
                    6550,
                    "PLS-00306: wrong number or types of arguments in call to 'RAISE_APPLICATION_ERROR'");
            Value code = toNumber(eval(st.args[0].expr), s_.nls());
            Value msg = eval(st.args[1].expr);
            raiseApplicationError(int(code.toDouble()), msg.isNull() ? "" : toText(msg, s_.nls()));
        }
        if (name == "DBMS_OUTPUT.PUT_LINE" || name == "DBMS_OUTPUT.PUT" || name == "NULL") return;
        std::vector<std::string> named;
        std::size_t positional = 0;
        for (const auto& a : st.args) {
            if (a.name.empty()) {
                if (!named.empty())
                    throw DatabaseError(
                        6550,
                        "PLS-00312: a positional parameter association may not follow a named association");
                ++positional;
            } else {
                named.push_back(a.name);
            }
        }
        const Routine* r = named.empty() ? s_.routines().find(name, positional)
                                         : s_.routines().findNamed(name, positional, named);
        if (!r) {
            if (!s_.routines().has(name))
                throw DatabaseError(6550, "PLS-00201: identifier '" + name + "' must be declared");
            throw DatabaseError(6550,
                                "PLS-00306: wrong number or types of arguments in call to '" + name + "'");
        }
        if (r->isFunction)
            throw DatabaseError(6550, "PLS-00221: '" + name + "' is not a procedure or is undefined");
        Args args(r->params.size());
        std::vector<const Arg*> bound(r->params.size(), nullptr);
        for (std::size_t i = 0; i < positional; ++i)
            bound[i] = &st.args[i];
        for (std::size_t i = positional; i < st.args.size(); ++i) {
            auto p = std::find_if(r->params.begin(), r->params.end(),
                                  [&](const Param& q) { return q.name == st.args[i].name; });
            bound[std::size_t(p - r->params.begin())] = &st.args[i];
        }
        for (std::size_t i = 0; i < r->params.size(); ++i) {
            const Param& p = r->params[i];
            if (!bound[i]) {
                args[i] = p.defaultValue ? *p.defaultValue : Value();
                continue;
            }
            if (p.mode != ParamMode::In) {
                const Toks& e = bound[i]->expr;
                bool lone = e.size() == 1 && (e[0].kind == Tok::Bind || e[0].kind == Tok::Ident);
                if (!lone)
                    throw DatabaseError(
                        6550, "PLS-00363: expression cannot be used as an assignment target (argument " +
                                  p.name + ")");
                if (p.mode == ParamMode::Out) continue;
            }
            args[i] = eval(bound[i]->expr);
        }
        convertArguments(*r, args, s_.nls());
        r->fn(s_, args);
        for (std::size_t i = 0; i < r->params.size(); ++i) {
            if (r->params[i].mode == ParamMode::In || !bound[i]) continue;
            const Token& t = bound[i]->expr[0];
            assign(t.upper, t.kind == Tok::Bind, args[i]);
        }
    }

    Session& s_;
    Binds& binds_;
    std::vector<Frame> frames_;
    std::int64_t lastRows_ = 0;
    std::optional<std::pair<int, std::string>> current_; // SQLCODE and SQLERRM of the error handled
};

} // namespace

std::shared_ptr<const BlockProgram> parseBlock(const std::vector<Token>& tokens)
{
    Parser p(tokens);
    auto prog = std::make_shared<BlockProgram>();
    prog->root = p.program();
    return prog;
}

namespace {

class Outliner
{
public:
    explicit Outliner(BlockOutline& out) : out_(out) {}

    void block(const BlockNode& b)
    {
        for (const auto& d : b.decls)
            if (!d.init.empty()) expression(d.init);
        statements(b.body);
        for (const auto& h : b.handlers)
            statements(h.body);
    }

private:
    static Token token(Tok kind, std::string text)
    {
        Token t;
        t.kind = kind;
        t.text = text;
        t.upper = std::move(text);
        t.spaceBefore = true;
        return t;
    }

    // SQL%ROWCOUNT and its kin stand for values, as the interpreter binds them.
    void add(const Toks& from, Toks head, const Toks& tail)
    {
        for (std::size_t k = 0; k < from.size() && from[k].kind != Tok::End; ++k) {
            if (from[k].isWord("SQL") && k + 2 < from.size() && from[k + 1].is("%")) {
                head.push_back(token(Tok::Bind, "PLSQL_" + from[k + 2].upper));
                k += 2;
                continue;
            }
            head.push_back(from[k]);
        }
        head.insert(head.end(), tail.begin(), tail.end());
        head.push_back(Token{});
        out_.statements.push_back(std::move(head));
    }
    void sql(const Toks& t) { add(t, {}, {}); }
    void expression(const Toks& e)
    {
        add(e, {token(Tok::Ident, "SELECT")}, {token(Tok::Ident, "FROM"), token(Tok::Ident, "DUAL")});
    }
    void condition(const Toks& c)
    {
        add(c,
            {token(Tok::Ident, "SELECT"), token(Tok::Number, "1"), token(Tok::Ident, "FROM"),
             token(Tok::Ident, "DUAL"), token(Tok::Ident, "WHERE")},
            {});
    }

    void statements(const Stmts& body)
    {
        for (const auto& st : body)
            statement(st);
    }

    void statement(const Stmt& st)
    {
        switch (st.kind) {
        case Stmt::Assign:
            if (st.targetIsBind) out_.assignedBinds.push_back(st.target);
            expression(st.expr);
            break;
        case Stmt::If:
            for (const auto& c : st.conds)
                condition(c);
            for (const auto& b : st.branches)
                statements(b);
            break;
        case Stmt::SelectInto:
            for (const auto& [name, isBind] : st.into)
                if (isBind) out_.assignedBinds.push_back(name);
            sql(st.sql);
            break;
        case Stmt::Sql:
            sql(st.sql);
            break;
        case Stmt::Call:
            for (const auto& a : st.args)
                expression(a.expr);
            break;
        case Stmt::Block:
            block(*st.block);
            break;
        case Stmt::ForQuery:
            sql(st.sql);
            statements(st.body);
            break;
        case Stmt::ForRange:
            expression(st.from);
            expression(st.to);
            statements(st.body);
            break;
        case Stmt::While:
        case Stmt::Exit:
            for (const auto& c : st.conds)
                condition(c);
            statements(st.body);
            break;
        case Stmt::Loop:
            statements(st.body);
            break;
        case Stmt::Commit:
        case Stmt::Rollback:
            out_.endsTransactions = true;
            break;
        case Stmt::Null:
        case Stmt::Raise:
        case Stmt::Return:
            break;
        }
    }

    BlockOutline& out_;
};

} // namespace

namespace {

Token wordToken(Tok kind, const std::string& text)
{
    Token t;
    t.kind = kind;
    t.text = text;
    t.upper = text;
    t.spaceBefore = true;
    return t;
}

// IF condition THEN RAISE_APPLICATION_ERROR(code, text); END IF; with no other branch.
bool isRefusal(const Stmt& st)
{
    return st.kind == Stmt::If && st.conds.size() == 1 && st.branches.size() == 1 &&
           st.branches[0].size() == 1 && st.branches[0][0].kind == Stmt::Call &&
           st.branches[0][0].nameParts == std::vector<std::string>{"RAISE_APPLICATION_ERROR"} &&
           st.branches[0][0].args.size() == 2 && st.branches[0][0].args[0].name.empty() &&
           st.branches[0][0].args[1].name.empty();
}

void appendTokens(Toks& to, const Toks& from)
{
    for (const Token& t : from)
        if (t.kind != Tok::End) to.push_back(t);
}

} // namespace

std::vector<TriggerStep> triggerSteps(const BlockProgram& program)
{
    std::vector<TriggerStep> out;
    const BlockNode& root = *program.root;
    if (!root.decls.empty() || !root.handlers.empty()) return {TriggerStep{}};
    for (const Stmt& st : root.body) {
        TriggerStep step;
        if (st.kind == Stmt::Sql) {
            appendTokens(step.dml, st.sql);
            step.dml.emplace_back();
        } else if (isRefusal(st)) {
            const Stmt& call = st.branches[0][0];
            Toks& q = step.refusal;
            q.push_back(wordToken(Tok::Ident, "SELECT"));
            appendTokens(q, call.args[0].expr);
            q.push_back(wordToken(Tok::Op, ","));
            q.push_back(wordToken(Tok::Op, "("));
            appendTokens(q, call.args[1].expr);
            q.push_back(wordToken(Tok::Op, ")"));
            q.push_back(wordToken(Tok::Ident, "FROM"));
            q.push_back(wordToken(Tok::Ident, "DUAL"));
            q.push_back(wordToken(Tok::Ident, "WHERE"));
            q.push_back(wordToken(Tok::Op, "("));
            appendTokens(q, st.conds[0]);
            q.push_back(wordToken(Tok::Op, ")"));
            q.emplace_back();
        }
        out.push_back(std::move(step));
    }
    return out;
}

BlockOutline outlineBlock(const BlockProgram& program)
{
    BlockOutline out;
    Outliner(out).block(*program.root);
    return out;
}

std::int64_t runBlock(Session& session, const BlockProgram& program, Binds& binds)
{
    Runner r(session, binds);
    try {
        r.runBlock(*program.root);
    } catch (const ReturnSignal&) {
    } catch (const ExitSignal&) {
        throw DatabaseError(6550, "PLS-00376: illegal EXIT statement; it must appear inside a loop");
    } catch (const UserException& u) {
        throw DatabaseError(6510, "PL/SQL: unhandled user-defined exception (" + u.name + ")");
    }
    return r.rowCount();
}

} // namespace dbserver
