// DDL as the session runs it: sequences in the engine's own table, global temporary tables kept as
// definitions that every session creates for itself, views rewritten as queries, and the rest
// (tables, indexes, drops, ALTER TABLE) with names and types spelt the engine's way.

#include "platform/dbserver/Block.h"
#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Sequences.h"
#include "platform/dbserver/Session.h"
#include "platform/dbserver/Trigger.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <functional>
#include <tuple>

namespace dbserver {

namespace {

std::string quoteName(const std::string& n)
{
    std::string r = "\"";
    for (char c : n) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

class DdlRunner
{
public:
    DdlRunner(Engine& e, SequenceStore& sequences, const std::vector<Token>& t)
        : e_(e), sequences_(sequences), t_(t)
    {
        end_ = t.size() - 1; // the End token
        while (end_ > 0 && t[end_ - 1].is(";"))
            --end_;
        // One statement per call: a ';' inside would let a second one ride along. A trigger's body is
        // the one place for them, from its DECLARE or BEGIN to the END that closes the statement.
        std::size_t bodyFrom = end_, bodyTo = end_;
        if (isTrigger() && end_ > 0 && (t[end_ - 1].isWord("END") || (end_ > 1 && t[end_ - 2].isWord("END"))))
            for (std::size_t k = 0; k < end_; ++k)
                if (t[k].isWord("BEGIN") || t[k].isWord("DECLARE")) {
                    bodyFrom = k;
                    bodyTo = end_ - 1;
                    break;
                }
        for (std::size_t k = 0; k < end_; ++k)
            if (t[k].is(";") && !(k > bodyFrom && k < bodyTo))
                throw DatabaseError(911, "invalid character ';' (one statement at a time)");
    }

    // The name of a sequence that the statement dropped, for the session to forget its CURRVAL.
    std::string droppedSequence;
    // Refuses, without running it, a statement that the server does not run (a trigger's).
    std::function<void(const std::vector<Token>&)> checkStatement;

    void run()
    {
        const std::string& verb = t_[0].upper;
        i_ = 1;
        if (verb == "CREATE") return create();
        if (verb == "DROP") return drop();
        if (verb == "TRUNCATE") return truncate();
        if (verb == "ALTER") return alter();
        throw DatabaseError(0, "not supported by this server: " + verb);
    }

private:
    // CREATE [OR REPLACE] TRIGGER (or SQLite's CREATE TEMP TRIGGER, to be refused by its name)
    bool isTrigger() const
    {
        std::size_t k = 1;
        if (k + 1 < end_ && t_[k].isWord("OR") && t_[k + 1].isWord("REPLACE")) k += 2;
        if (k < end_ && (t_[k].isWord("TEMP") || t_[k].isWord("TEMPORARY"))) ++k;
        return t_[0].isWord("CREATE") && k < end_ && t_[k].isWord("TRIGGER");
    }

    bool word(std::string_view w)
    {
        if (i_ < end_ && t_[i_].isWord(w)) {
            ++i_;
            return true;
        }
        return false;
    }

    std::string spelt(std::size_t from, std::size_t to) const { return rewriteDdlTokens(t_, from, to, e_); }

    std::string objectName()
    {
        if (i_ >= end_ || (t_[i_].kind != Tok::Ident && t_[i_].kind != Tok::QuotedIdent))
            throw DatabaseError(903, "invalid table name");
        auto part = [](const Token& k) { return k.kind == Tok::Ident ? k.upper : k.text; };
        std::string n = part(t_[i_++]);
        if (i_ + 1 < end_ && t_[i_].is(".") &&
            (t_[i_ + 1].kind == Tok::Ident || t_[i_ + 1].kind == Tok::QuotedIdent)) {
            const std::string name = part(t_[i_ + 1]);
            i_ += 2;
            // the user's object made without its schema
            if (n == e_.currentSchema() && !e_.hasTable(n + "." + name) && e_.hasTable(name)) return name;
            n += "." + name;
        }
        return n;
    }

    std::int64_t number()
    {
        bool neg = i_ < end_ && t_[i_].is("-");
        if (neg) ++i_;
        std::int64_t v = 0;
        if (i_ >= end_ || t_[i_].kind != Tok::Number)
            throw DatabaseError(2283, "cannot alter starting sequence number");
        const std::string& s = t_[i_].text;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size())
            throw DatabaseError(1426, "numeric overflow (" + s + ")");
        ++i_;
        return neg ? -v : v;
    }

    void create()
    {
        bool orReplace = false;
        if (word("OR")) {
            if (!word("REPLACE")) throw DatabaseError(922, "missing or invalid option");
            orReplace = true;
        }
        if (word("SEQUENCE")) return createSequence();
        if (word("GLOBAL")) return createTemporaryTable();
        if (word("VIEW") || (word("FORCE") && word("VIEW"))) return createView(orReplace);
        if (i_ + 1 < end_ && (t_[i_].isWord("TEMP") || t_[i_].isWord("TEMPORARY")))
            throw DatabaseError(0, "not supported by this server: CREATE " + t_[i_].upper + " " +
                                       t_[i_ + 1].upper + " (SQLite's form)");
        if (word("TRIGGER")) return createTrigger(orReplace);
        if (orReplace)
            throw DatabaseError(0, "not supported by this server: CREATE OR REPLACE of this object");
        // TABLE, [UNIQUE] INDEX: names and types only
        e_.exec("CREATE " + spelt(1, end_));
    }

    void createSequence()
    {
        std::string name = objectName();
        std::int64_t start = 1, inc = 1, minV = 1, maxV = INT64_MAX,
                     cache = SequenceDefinition::kDefaultCache;
        bool cycle = false, startGiven = false, minGiven = false;
        while (i_ < end_) {
            if (word("START")) {
                word("WITH");
                start = number();
                startGiven = true;
            } else if (word("INCREMENT")) {
                word("BY");
                inc = number();
            } else if (word("MINVALUE")) {
                minV = number();
                minGiven = true;
            } else if (word("MAXVALUE")) {
                maxV = number();
            } else if (word("CACHE")) {
                cache = number();
                if (cache < 2)
                    throw DatabaseError(4010, "the number of values to CACHE must be greater than 1");
            } else if (word("NOCACHE")) {
                cache = 0;
            } else if (word("CYCLE")) {
                cycle = true;
            } else if (!(word("NOCYCLE") || word("ORDER") || word("NOORDER") || word("NOMAXVALUE") ||
                         word("NOMINVALUE"))) {
                throw DatabaseError(0, "not supported by this server: CREATE SEQUENCE option " + t_[i_].text);
            }
        }
        if (inc == 0) throw DatabaseError(4002, "INCREMENT must be a nonzero integer");
        if (inc < 0 && !minGiven) minV = INT64_MIN;
        if (!startGiven) start = inc > 0 ? minV : maxV;
        auto known = e_.prepare("SELECT 1 FROM \"SYS.SEQUENCES\" WHERE NAME = ?1");
        known->bind(1, Value(name));
        if (known->step())
            throw DatabaseError(955, "name is already used by an existing object (" + name + ")");
        // the values' file first: a program that meets the definition finds the values ready
        SequenceDefinition d{name, start, inc, minV, maxV, cycle, false, cache};
        sequences_.create(d);
        auto st =
            e_.prepare("INSERT INTO \"SYS.SEQUENCES\"(NAME, LAST_VALUE, INCREMENT_BY, MIN_VALUE,"
                       " MAX_VALUE, CYCLE_FLAG, STARTED, CACHE_SIZE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7)");
        st->bind(1, Value(name));
        st->bind(2, Value(start));
        st->bind(3, Value(inc));
        st->bind(4, Value(minV));
        st->bind(5, Value(maxV));
        st->bind(6, Value(std::int64_t(cycle)));
        st->bind(7, Value(cache));
        try {
            st->step();
        } catch (const DatabaseError& e) {
            if (e.code() == 1)
                throw DatabaseError(955, "name is already used by an existing object (" + name + ")");
            throw;
        }
    }

    // The definition is kept and run again by every session at its start, so it is checked to be
    // one CREATE TEMP TABLE of ours before it is stored.
    void createTemporaryTable()
    {
        if (!word("TEMPORARY") || !word("TABLE")) throw DatabaseError(922, "missing or invalid option");
        std::string name = objectName();
        std::size_t bodyEnd = end_;
        for (std::size_t k = i_; k + 1 < end_; ++k)
            if (t_[k].isWord("ON") && t_[k + 1].isWord("COMMIT")) {
                bodyEnd = k;
                if (k + 2 < end_ && t_[k + 2].isWord("DELETE"))
                    throw DatabaseError(0, "not supported by this server: ON COMMIT DELETE ROWS");
            }
        std::string ddl = std::string(kTemporaryTablePrefix) + quoteName(name) + " " + spelt(i_, bodyEnd);
        e_.exec(ddl);
        auto st = e_.prepare("INSERT OR REPLACE INTO \"SYS.TEMP_TABLES\"(NAME, DDL) VALUES (?1, ?2)");
        st->bind(1, Value(name));
        st->bind(2, Value(ddl));
        st->step();
    }

    // The kinds of a view's columns as its query computes them (a date of TRUNC, a number of NVL),
    // kept in the view's stored text, since the engine types only the columns it reads as they are.
    static std::string viewKindsComment(const Translation& tr)
    {
        if (tr.hasStar || tr.columnHints.empty()) return {};
        std::string kinds;
        for (ColumnKind k : tr.columnHints)
            kinds += kindLetter(k);
        return std::string(kViewKindsMarker) + kinds + "*/ ";
    }

    void createView(bool orReplace)
    {
        std::string name = objectName();
        std::string cols;
        if (i_ < end_ && t_[i_].is("(")) {
            std::size_t close = i_;
            while (close < end_ && !t_[close].is(")"))
                ++close;
            cols = spelt(i_, close + 1);
            i_ = close + 1;
        }
        if (!word("AS")) throw DatabaseError(905, "missing keyword AS");
        std::vector<Token> body(t_.begin() + long(i_), t_.begin() + long(end_));
        body.emplace_back();
        Translation tr = e_.translate(body);
        if (orReplace) e_.exec("DROP VIEW IF EXISTS " + quoteName(name));
        e_.exec("CREATE VIEW " + quoteName(name) + (cols.empty() ? "" : " " + cols) + " AS " +
                viewKindsComment(tr) + tr.sql);
    }

    // The engine's triggers of a trigger, one per event: the first under its name, the others under
    // the name and the event.
    static std::vector<std::string> engineTriggerNames(const std::string& name)
    {
        return {name, name + "#INSERT", name + "#UPDATE", name + "#DELETE"};
    }

    bool triggerExists(const std::string& name)
    {
        auto st = e_.prepare("SELECT 1 FROM sqlite_schema WHERE type = 'trigger' AND name = ?1");
        st->bind(1, Value(name));
        return st->step();
    }

    void dropTrigger(const std::string& name)
    {
        for (const auto& n : engineTriggerNames(name))
            e_.exec("DROP TRIGGER IF EXISTS " + quoteName(n));
    }

    // Checked whole before it is kept: the table and the columns it names, and every statement
    // and expression of its body as the server runs them.
    void createTrigger(bool orReplace)
    {
        TriggerDefinition d = readTrigger(t_, end_);
        const std::vector<std::string> columns = e_.columnNames(d.table);
        if (columns.empty()) throw DatabaseError(942, "table or view does not exist (" + d.table + ")");
        auto has = [&](const std::string& c) {
            return std::find(columns.begin(), columns.end(), c) != columns.end();
        };
        for (const auto& c : d.updateColumns)
            if (!has(c)) throw DatabaseError(904, "\"" + c + "\": invalid identifier");
        for (const auto& c : d.columns)
            if (!has(c.name))
                throw DatabaseError(6550, std::string("PLS-00049: bad bind variable '") +
                                              (c.isNew ? "NEW." : "OLD.") + c.name + "'");
        if (checkStatement) {
            if (!d.when.empty()) {
                std::vector<Token> when = tokenize("SELECT 1 FROM DUAL WHERE");
                when.pop_back();
                when.insert(when.end(), d.when.begin(), d.when.end());
                when.emplace_back();
                checkStatement(when);
            }
            for (const auto& st : outlineBlock(*d.program).statements)
                checkStatement(st);
        }
        if (triggerExists(d.name)) {
            if (!orReplace) throw DatabaseError(4081, "trigger '" + d.name + "' already exists");
            dropTrigger(d.name);
        }
        // the definition as written goes with the engine's trigger, which hands it to the session
        std::string source;
        for (std::size_t k = 0; k < end_; ++k)
            source += (k ? " " : "") + tokenText(t_[k]);
        std::string literal = "'";
        for (char c : source) {
            if (c == '\'') literal += '\'';
            literal += c;
        }
        literal += "'";
        for (std::size_t n = 0; n < d.events.size(); ++n) {
            const TriggerEvent ev = d.events[n];
            const std::string word(eventWord(ev));
            std::string sql = "CREATE TRIGGER " + quoteName(n == 0 ? d.name : d.name + "#" + word) +
                              (d.before ? " BEFORE " : " AFTER ") + word;
            if (ev == TriggerEvent::Update && !d.updateColumns.empty()) {
                sql += " OF ";
                for (std::size_t c = 0; c < d.updateColumns.size(); ++c)
                    sql += (c ? ", " : "") + quoteName(d.updateColumns[c]);
            }
            sql += " ON " + quoteName(d.table) + " FOR EACH ROW BEGIN SELECT ORA_TRIGGER(" + literal + ", " +
                   std::to_string(int(ev));
            for (const auto& c : d.columns) {
                const bool present = c.isNew ? ev != TriggerEvent::Delete : ev != TriggerEvent::Insert;
                sql += present ? std::string(c.isNew ? ", NEW." : ", OLD.") + quoteName(c.name) : ", NULL";
            }
            e_.exec(sql + "); END");
        }
    }

    void drop()
    {
        if (word("TRIGGER")) {
            std::string name = objectName();
            if (i_ < end_) throw DatabaseError(933, "SQL command not properly ended");
            if (!triggerExists(name)) throw DatabaseError(4080, "trigger '" + name + "' does not exist");
            dropTrigger(name);
            return;
        }
        if (word("SEQUENCE")) {
            std::string name = objectName();
            auto st = e_.prepare("DELETE FROM \"SYS.SEQUENCES\" WHERE NAME = ?1");
            st->bind(1, Value(name));
            st->step();
            if (e_.changes() == 0) throw DatabaseError(2289, "sequence does not exist (" + name + ")");
            sequences_.drop(name);
            droppedSequence = name;
            return;
        }
        if (word("TABLE")) {
            std::string name = objectName();
            auto st = e_.prepare("DELETE FROM \"SYS.TEMP_TABLES\" WHERE NAME = ?1");
            st->bind(1, Value(name));
            st->step();
            e_.exec("DROP TABLE " + quoteName(name));
            return;
        }
        e_.exec("DROP " + spelt(1, end_));
    }

    void truncate()
    {
        if (!word("TABLE")) throw DatabaseError(922, "missing or invalid option");
        e_.exec("DELETE FROM " + quoteName(objectName()));
    }

    void alter()
    {
        if (!word("TABLE"))
            throw DatabaseError(0, "not supported by this server: ALTER " + (i_ < end_ ? t_[i_].text : ""));
        const std::string name = objectName();
        std::string table = "ALTER TABLE " + quoteName(name);
        if (word("MODIFY")) return modify(name);
        if (!word("ADD")) {
            e_.exec(table + " " + spelt(i_, end_));
            return;
        }
        if (i_ >= end_ || !t_[i_].is("(")) {
            e_.exec(table + " ADD COLUMN " + spelt(i_, end_));
            return;
        }
        // ADD (col type, col type) becomes one ADD COLUMN each
        std::size_t k = i_ + 1, colStart = k;
        int depth = 0;
        for (; k < end_; ++k) {
            if (t_[k].is("(")) ++depth;
            if (t_[k].is(")")) {
                if (depth == 0) break;
                --depth;
            }
            if (depth == 0 && t_[k].is(",")) {
                e_.exec(table + " ADD COLUMN " + spelt(colStart, k));
                colStart = k + 1;
            }
        }
        e_.exec(table + " ADD COLUMN " + spelt(colStart, k));
    }

    // MODIFY (column VARCHAR2(n), ...) or MODIFY column VARCHAR2(n): a text column's length, the one
    // change of a column that the schema scripts make; any other is refused by name. The engine keeps
    // the length in the table's definition (its declared type and its length check), and no stored
    // value changes, so the definition is rewritten in place, as the engine's documentation allows
    // for changes that leave the stored rows as they are.
    void modify(const std::string& table)
    {
        auto refuse = [] {
            return DatabaseError(0,
                                 "not supported by this server: ALTER TABLE ... MODIFY other than the length "
                                 "of a VARCHAR2 column");
        };
        std::vector<std::pair<std::size_t, std::size_t>> items;
        if (i_ < end_ && t_[i_].is("(")) {
            std::size_t k = i_ + 1, from = k;
            int depth = 0;
            for (; k < end_; ++k) {
                if (t_[k].is("(")) ++depth;
                if (t_[k].is(")") && depth-- == 0) break;
                if (depth == 0 && t_[k].is(",")) {
                    items.push_back({from, k});
                    from = k + 1;
                }
            }
            if (k + 1 != end_) throw DatabaseError(933, "SQL command not properly ended");
            items.push_back({from, k});
        } else {
            items.push_back({i_, end_});
        }
        struct Change
        {
            std::string column, type;
            int length = 0;
        };
        std::vector<Change> changes;
        for (auto [a, b] : items) {
            // name TYPE ( n [BYTE|CHAR] )
            if (b < a + 5 || (t_[a].kind != Tok::Ident && t_[a].kind != Tok::QuotedIdent) ||
                !isVarchar(t_[a + 1]) || !t_[a + 2].is("(") || t_[a + 3].kind != Tok::Number)
                throw refuse();
            std::size_t close = a + 4;
            if (close < b && (t_[close].isWord("BYTE") || t_[close].isWord("CHAR"))) ++close;
            if (close + 1 != b || !t_[close].is(")")) throw refuse();
            Change c{t_[a].kind == Tok::Ident ? t_[a].upper : t_[a].text, t_[a + 1].upper, 0};
            auto r = std::from_chars(t_[a + 3].text.data(), t_[a + 3].text.data() + t_[a + 3].text.size(),
                                     c.length);
            if (r.ec != std::errc() || r.ptr != t_[a + 3].text.data() + t_[a + 3].text.size() ||
                c.length < 1 || c.length > 32767)
                throw DatabaseError(910, "specified length too long for its datatype");
            changes.push_back(std::move(c));
        }

        std::string sql;
        {
            auto st = e_.prepare("SELECT sql FROM main.sqlite_schema WHERE type = 'table' AND name = ?1");
            st->bind(1, Value(table));
            if (!st->step()) throw DatabaseError(942, "table or view does not exist");
            sql = std::string(st->columnText(0));
        }
        const std::vector<Token> def = tokenize(sql);
        // the text edits, as (offset, length, new text), applied from the end
        std::vector<std::tuple<std::size_t, std::size_t, std::string>> edits;
        for (const Change& c : changes) {
            auto [from, to] = columnDefinition(def, c.column);
            if (from == to) throw DatabaseError(904, "\"" + c.column + "\": invalid identifier");
            // column TYPE ( n ) ...
            if (to < from + 5 || !isVarchar(def[from + 1]) || !def[from + 2].is("(") ||
                def[from + 3].kind != Tok::Number || !def[from + 4].is(")"))
                throw refuse();
            const std::string& before = def[from + 3].text;
            const int old = std::atoi(before.c_str());
            if (c.length < old) {
                auto st = e_.prepare("SELECT 1 FROM " + quoteName(table) + " WHERE LENGTH(" +
                                     quoteName(c.column) + ") > ?1 LIMIT 1");
                st->bind(1, Value(std::int64_t(c.length)));
                if (st->step())
                    throw DatabaseError(1441, "cannot decrease column length because some value is too big");
            }
            const std::string length = std::to_string(c.length);
            edits.emplace_back(def[from + 1].pos, tokenText(def[from + 1]).size(), c.type);
            edits.emplace_back(def[from + 3].pos, before.size(), length);
            // its length check: CONSTRAINT "ORA-12899 table.column n" CHECK(LENGTH(column) <= n)
            const std::string checkName = "ORA-12899 " + table + "." + c.column + " " + before;
            for (std::size_t k = from + 5; k + 1 < to; ++k) {
                if (def[k].kind == Tok::QuotedIdent && def[k].text == checkName)
                    edits.emplace_back(def[k].pos, tokenText(def[k]).size(),
                                       quoteName("ORA-12899 " + table + "." + c.column + " " + length));
                if (def[k].is("<=") && def[k + 1].kind == Tok::Number && def[k + 1].text == before)
                    edits.emplace_back(def[k + 1].pos, before.size(), length);
            }
        }
        std::sort(edits.begin(), edits.end(),
                  [](const auto& x, const auto& y) { return std::get<0>(x) > std::get<0>(y); });
        for (const auto& [at, n, text] : edits)
            sql.replace(at, n, text);

        e_.exec("SAVEPOINT fv_modify");
        try {
            std::int64_t version = 0;
            {
                auto st = e_.prepare("PRAGMA main.schema_version");
                if (st->step()) version = st->columnInteger(0);
            }
            e_.exec("PRAGMA writable_schema = ON");
            auto st = e_.prepare("UPDATE main.sqlite_schema SET sql = ?1 WHERE type = 'table' AND name = ?2");
            st->bind(1, Value(sql));
            st->bind(2, Value(table));
            st->step();
            st.reset();
            e_.exec("PRAGMA main.schema_version = " + std::to_string(version + 1));
            e_.exec("PRAGMA writable_schema = OFF");
            // the engine reads the definition again: one it would not read is never kept
            e_.prepare("SELECT * FROM " + quoteName(table) + " WHERE 0")->step();
            e_.exec("RELEASE fv_modify");
        } catch (...) {
            try {
                e_.exec("PRAGMA writable_schema = OFF");
                e_.exec("ROLLBACK TO fv_modify");
                e_.exec("RELEASE fv_modify");
            } catch (...) {
            }
            throw;
        }
    }

    static bool isVarchar(const Token& k)
    {
        return k.isWord("VARCHAR2") || k.isWord("VARCHAR") || k.isWord("NVARCHAR2");
    }

    // The tokens [from, to) of a column's definition in a stored CREATE TABLE, or an empty range.
    static std::pair<std::size_t, std::size_t> columnDefinition(const std::vector<Token>& def,
                                                                const std::string& column)
    {
        std::size_t k = 0;
        while (k < def.size() && !def[k].is("("))
            ++k;
        int depth = 0;
        std::size_t from = k + 1;
        for (++k; k < def.size() && def[k].kind != Tok::End; ++k) {
            if (def[k].is("(")) {
                ++depth;
                continue;
            }
            if (def[k].is(")") && depth > 0) {
                --depth;
                continue;
            }
            const bool close = def[k].is(")");
            if (close || (depth == 0 && def[k].is(","))) {
                const Token& first = def[from];
                const std::string name = first.kind == Tok::Ident ? first.upper : first.text;
                if ((first.kind == Tok::Ident || first.kind == Tok::QuotedIdent) && name == column &&
                    !first.isWord("CONSTRAINT"))
                    return {from, k};
                if (close) break;
                from = k + 1;
            }
        }
        return {0, 0};
    }

    Engine& e_;
    SequenceStore& sequences_;
    const std::vector<Token>& t_;
    std::size_t end_ = 0, i_ = 1;
};

} // namespace

std::int64_t Session::executeDdl(const std::vector<Token>& t)
{
    if (!sequences_) {
        // a shared server's DDL is its engine's; it would wait for the tables that a grid's open
        // reading holds
        endBrowsing(true);
        commitEngine();
        auto restart = [this] {
            engine_->schemaChanged();
            dropCached();
            if ((explicit_ || blockDepth_ > 0) && engine_->autocommit()) beginTransaction();
        };
        try {
            engine_->runDdl(t);
        } catch (...) {
            restart();
            throw;
        }
        restart();
        return 0;
    }
    DdlRunner ddl(*engine_, *sequences_, t);
    // read as any statement is, without running it
    ddl.checkStatement = [this](const std::vector<Token>& toks) {
        std::string sql;
        for (const Token& k : toks)
            sql += (sql.empty() ? "" : " ") + tokenText(k);
        prepared(sql);
    };
    // DDL ends the open transaction first, as on the server.
    commitEngine();
    struct Relearn
    {
        Session& s;
        ~Relearn()
        {
            s.engine_->schemaChanged();
            s.dropCached();
        }
    } relearn{*this};
    ddl.run();
    if (!ddl.droppedSequence.empty()) {
        currval_.erase(ddl.droppedSequence);
        definedIn_.erase(ddl.droppedSequence);
    }
    return 0;
}

} // namespace dbserver
