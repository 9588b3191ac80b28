/*
 * Turns the text of a CREATE TRIGGER statement into a row trigger that can run once per changed
 * row. prepareTrigger tokenizes the source and has TriggerReader parse it, which rewrites row
 * references and event tests into binds on the way; fireTrigger then fills those binds, tests the
 * condition as a query and runs the block. The column list built during parsing ties the two
 * halves together: its order fixes the order of the binds, the date flags and the values passed at
 * each firing. Forms that the reader does not take raise DatabaseError during parsing.
 */
#include "platform/dbserver/Trigger.h"

#include "platform/dbserver/Block.h"
#include "platform/dbserver/Error.h"
#include "platform/dbserver/Rewriter.h"
#include "platform/dbserver/Session.h"

#include <algorithm>

namespace dbserver {

namespace {

// Uses code 0, where read() gives malformed statements an error number of their own. It always
// throws, so callers need no return after it.
[[noreturn]] void unsupportedTrigger(const std::string& what)
{
    throw DatabaseError(0, "not supported by this server: " + what);
}

// The text serves as the upper form unchanged, so callers must pass names already in capitals.
Token makeToken(Tok kind, std::string text, std::size_t pos)
{
    Token t;
    t.kind = kind;
    t.text = text;
    t.upper = std::move(text);
    t.pos = pos;
    t.spaceBefore = true;
    return t;
}

// Reads one statement in a single forward pass. It keeps a reference to the tokens, which must
// outlive it, and names set by REFERENCING stay set, so each statement needs a reader of its own.
class TriggerReader
{
public:
    TriggerReader(const std::vector<Token>& t, std::size_t end) : t_(t), end_(end) {}

    TriggerDefinition read()
    {
        TriggerDefinition d;
        i_ = 1; // CREATE
        if (word("OR") && !word("REPLACE")) throw DatabaseError(922, "missing or invalid option");
        if (at().isWord("TEMP") || at().isWord("TEMPORARY"))
            unsupportedTrigger("CREATE " + at().upper + " TRIGGER (SQLite's form)");
        if (!word("TRIGGER")) throw DatabaseError(901, "invalid CREATE command");
        if (at().isWord("IF"))
            unsupportedTrigger(
                "CREATE TRIGGER IF NOT EXISTS (SQLite's form; the server writes CREATE OR REPLACE)");
        d.name = objectName();
        if (word("BEFORE"))
            d.before = true;
        else if (at().isWord("INSTEAD"))
            unsupportedTrigger("INSTEAD OF triggers");
        else if (!word("AFTER"))
            throw DatabaseError(4071, "missing BEFORE, AFTER or INSTEAD OF keyword");
        do {
            TriggerEvent e;
            if (word("INSERT")) {
                e = TriggerEvent::Insert;
            } else if (word("DELETE")) {
                e = TriggerEvent::Delete;
            } else if (word("UPDATE")) {
                e = TriggerEvent::Update;
                // The list ends at the first token that is not a comma, so UPDATE OF a, b OR
                // INSERT gives columns A and B and leaves OR to the outer loop.
                if (word("OF")) do {
                        if (at().kind != Tok::Ident) throw DatabaseError(904, "invalid identifier");
                        d.updateColumns.push_back(t_[i_++].upper);
                    } while (op(","));
            } else {
                throw DatabaseError(4072, "invalid trigger type");
            }
            // Each event may appear once; INSERT OR INSERT is refused here.
            if (std::find(d.events.begin(), d.events.end(), e) != d.events.end())
                throw DatabaseError(4072, "invalid trigger type (" + std::string(eventWord(e)) + " twice)");
            d.events.push_back(e);
        } while (word("OR"));
        if (!word("ON")) throw DatabaseError(969, "missing ON keyword");
        d.table = objectName();
        // Must be read before the condition and the body, because references() recognises rows by
        // these names. After NEW AS n, the name N replaces NEW instead of joining it.
        if (word("REFERENCING")) {
            for (;;) {
                bool isNew = at().isWord("NEW");
                if (!isNew && !at().isWord("OLD")) break;
                ++i_;
                // AS is optional, so the result is not looked at.
                word("AS");
                if (at().kind != Tok::Ident) throw DatabaseError(4074, "invalid REFERENCING name");
                (isNew ? newName_ : oldName_) = t_[i_++].upper;
            }
            if (at().isWord("PARENT")) unsupportedTrigger("REFERENCING PARENT");
        }
        if (!(word("FOR") && word("EACH") && word("ROW")))
            unsupportedTrigger("statement triggers (a trigger without FOR EACH ROW)");
        if (word("WHEN")) {
            if (!op("(")) throw DatabaseError(906, "missing left parenthesis");
            std::size_t from = i_;
            // The opening parenthesis is already consumed, so depth counts only nested ones. For
            // ((a) > 1) the inner pair takes depth to 1 and back to 0, and the next closing one,
            // met at 0, ends the condition. The outer pair stays out of the copied range.
            int depth = 0;
            for (; i_ < end_; ++i_) {
                if (t_[i_].is("(")) ++depth;
                if (t_[i_].is(")") && depth-- == 0) break;
            }
            if (i_ >= end_) throw DatabaseError(907, "missing right parenthesis");
            d.when = references(from, i_, true, d);
            ++i_;
        }
        if (!at().isWord("DECLARE") && !at().isWord("BEGIN")) {
            if (at().isWord("CALL")) unsupportedTrigger("CALL as a trigger's body");
            throw DatabaseError(6550, "PLS-00103: a trigger's body is a block (DECLARE ... BEGIN ... END)");
        }
        std::vector<Token> body = references(i_, end_, false, d);
        // The copied range stops before end_, so an empty token is added to close the list for
        // parseBlock.
        body.emplace_back();
        d.program = parseBlock(body);
        BlockOutline outline = outlineBlock(*d.program);
        if (outline.endsTransactions) throw DatabaseError(4092, "cannot COMMIT or ROLLBACK in a trigger");
        // references() refuses any other bind in the body, and the names it makes begin with TRG_,
        // so a match means that the block writes to one of them.
        for (const auto& b : outline.assignedBinds)
            if (b.rfind("TRG_", 0) == 0) unsupportedTrigger("assigning :NEW or :OLD in a trigger");
        return d;
    }

private:
    // Past end_ an empty token stands in, so lookahead on a truncated statement ends in a syntax
    // error instead of an index out of range.
    const Token& at() const
    {
        static const Token end;
        return i_ < end_ ? t_[i_] : end;
    }
    // Consumes the word only on a match; on false the position is unchanged, which lets read() try
    // alternatives in turn.
    bool word(std::string_view w)
    {
        if (!at().isWord(w)) return false;
        ++i_;
        return true;
    }
    bool op(std::string_view o)
    {
        if (!at().is(o)) return false;
        ++i_;
        return true;
    }

    // Plain identifiers are folded to capitals and quoted ones keep their text. At most one dot is
    // followed, and a dot without a name after it is left unread for the caller.
    std::string objectName()
    {
        auto part = [](const Token& k) { return k.kind == Tok::Ident ? k.upper : k.text; };
        auto isName = [](const Token& k) { return k.kind == Tok::Ident || k.kind == Tok::QuotedIdent; };
        if (!isName(at())) throw DatabaseError(903, "invalid table name");
        std::string n = part(t_[i_++]);
        if (at().is(".") && i_ + 1 < end_ && isName(t_[i_ + 1])) {
            n += "." + part(t_[i_ + 1]);
            i_ += 2;
        }
        return n;
    }

    // Tokens [from, to) with :NEW.x and :OLD.x (NEW.x and OLD.x in WHEN) as binds, and INSERTING,
    // UPDATING and DELETING as tests of the event.
    std::vector<Token> references(std::size_t from, std::size_t to, bool when, TriggerDefinition& d)
    {
        std::vector<Token> out;
        for (std::size_t k = from; k < to; ++k) {
            const Token& t = t_[k];
            const bool dotted = k + 2 < to && t_[k + 1].is(".") && t_[k + 2].kind == Tok::Ident;
            // A name behind a dot is a member of something else, so x.NEW.y and x.INSERTING are
            // not rewritten.
            const bool afterDot = k > from && t_[k - 1].is(".");
            const std::string& n = t.upper;
            const bool row = n == newName_ || n == oldName_;
            if (t.kind == Tok::Bind) {
                // WHEN names rows without a colon, so every bind is refused there; the body may
                // bind only the two row names.
                if (!row || when)
                    throw DatabaseError(when ? 25000 : 6550,
                                        when ? "invalid use of bind variable in trigger WHEN clause"
                                             : "PLS-00049: bad bind variable '" + t.text + "'");
                if (!dotted) throw DatabaseError(4076, "invalid NEW or OLD specification");
                out.push_back(reference(n == newName_, t_[k + 2].upper, t.pos, d));
                k += 2;
                continue;
            }
            if (t.kind == Tok::Ident && row && dotted && !afterDot) {
                if (!when)
                    unsupportedTrigger(
                        n + "." + t_[k + 2].upper +
                        " without its colon in a trigger's body (SQLite's form; the server writes :" + n +
                        "." + t_[k + 2].upper + ")");
                // Only a WHEN condition gets here, since the body's case has just thrown.
                out.push_back(reference(n == newName_, t_[k + 2].upper, t.pos, d));
                k += 2;
                continue;
            }
            // The numbers must match the values of TriggerEvent, because fireTrigger binds the
            // event as that number.
            int event = t.kind != Tok::Ident || afterDot ? 0
                        : n == "INSERTING"               ? 1
                        : n == "UPDATING"                ? 2
                        : n == "DELETING"                ? 3
                                                         : 0;
            if (event) {
                if (k + 1 < to && t_[k + 1].is("(")) unsupportedTrigger(n + "(column)");
                // INSERTING becomes ( TRG_EVENT = 1 ), with the second token a bind. The
                // parentheses keep the test whole beside operators such as NOT.
                out.push_back(makeToken(Tok::Op, "(", t.pos));
                out.push_back(makeToken(Tok::Bind, std::string(kTriggerEventBind), t.pos));
                out.push_back(makeToken(Tok::Op, "=", t.pos));
                out.push_back(makeToken(Tok::Number, std::to_string(event), t.pos));
                out.push_back(makeToken(Tok::Op, ")", t.pos));
                continue;
            }
            out.push_back(t);
        }
        return out;
    }

    Token reference(bool isNew, const std::string& column, std::size_t pos, TriggerDefinition& d)
    {
        auto same = [&](const TriggerDefinition::Column& c) { return c.isNew == isNew && c.name == column; };
        // A column is listed once per row kind, at its first use, however often it is read. With
        // NEW.A in WHEN, then :OLD.B and :NEW.A in the body, the list is new A, old B.
        if (std::find_if(d.columns.begin(), d.columns.end(), same) == d.columns.end())
            d.columns.push_back({isNew, column});
        return makeToken(Tok::Bind, triggerBind(isNew, column), pos);
    }

    const std::vector<Token>& t_;
    std::size_t end_;
    std::size_t i_ = 1;
    std::string newName_ = "NEW", oldName_ = "OLD";
};

} // namespace

TriggerDefinition readTrigger(const std::vector<Token>& tokens, std::size_t end)
{
    return TriggerReader(tokens, end).read();
}

std::shared_ptr<const PreparedTrigger> prepareTrigger(std::string_view source, const Catalog& catalog)
{
    auto t = std::make_shared<PreparedTrigger>();
    std::vector<Token> toks = tokenize(source);
    // Leaves out the last token, then any semicolons before it, so the block reaches the reader
    // without its terminator.
    std::size_t end = toks.size() - 1;
    while (end > 0 && toks[end - 1].is(";"))
        --end;
    t->definition = readTrigger(toks, end);
    // binds and dates grow together with columns, so one index serves all three.
    for (const auto& c : t->definition.columns) {
        t->binds.push_back(triggerBind(c.isNew, c.name));
        t->dates.push_back(catalog.columnKind(t->definition.table, c.name) == ColumnKind::Date);
    }
    if (!t->definition.when.empty()) {
        // The query returns a row only when the condition is true; one that evaluates to null
        // returns none, and the body is skipped.
        t->when = "SELECT 1 FROM DUAL WHERE";
        for (const Token& k : t->definition.when)
            t->when += " " + tokenText(k);
    }
    return t;
}

void fireTrigger(Session& session, const PreparedTrigger& t, int event, std::span<const Value> values)
{
    // Values are matched to binds by position alone, so a different count is refused before any
    // bind is set.
    if (values.size() != t.binds.size())
        throw DatabaseError(0, "ORA-00600: internal error (a trigger fired with other values than it reads)");
    Binds b;
    // A non-null value for a date column that does not arrive as a date is converted through its
    // number; nulls pass unchanged.
    for (std::size_t i = 0; i < values.size(); ++i)
        b.set(t.binds[i], t.dates[i] && !values[i].isNull() && !values[i].isDate()
                              ? Value::date(values[i].toDouble())
                              : values[i]);
    // Set before the query, since the condition may test INSERTING, UPDATING or DELETING too.
    b.set(kTriggerEventBind, Value(std::int64_t(event)));
    if (!t.when.empty() && !session.query(t.when, b)->next()) return;
    runBlock(session, *t.definition.program, b);
}

// Parsing and prepareTrigger both build names here, which keeps the binds in the rewritten tokens
// equal to those filled at firing. New SALARY gives TRG_NEW_SALARY.
std::string triggerBind(bool isNew, std::string_view column)
{
    return (isNew ? "TRG_NEW_" : "TRG_OLD_") + std::string(column);
}

std::string_view eventWord(TriggerEvent e)
{
    switch (e) {
    case TriggerEvent::Insert:
        return "INSERT";
    case TriggerEvent::Update:
        return "UPDATE";
    case TriggerEvent::Delete:
        return "DELETE";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

} // namespace dbserver
