#include "platform/dbserver/Session.h"

#include "platform/dbserver/Block.h"
#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Lexer.h"
#include "platform/dbserver/Sequences.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <new>
#include <sstream>
#include <stdexcept>

namespace dbserver {

const std::vector<std::string>& erpSchemas()
{
    static const std::vector<std::string> s = {"NIMBO",     "NIMBO_FIN", "NIMBO_VEN", "NIMBO_FRO",
                                               "NIMBO_PEC", "NIMBO_FIS", "NIMBO_MAT", "NIMBO_GER",
                                               "NIMBO_RH",  "NIMBO_NFE", "NIMBO_PCP", "NIMBO_ACAD"};
    return s;
}

namespace {

// Every failure leaves the session as a DatabaseError, out-of-range numbers and allocation failures
// included, so that the screens' error handling sees it.
template <class F> auto asDatabaseError(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const DatabaseError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw DatabaseError(4030, "out of process memory");
    } catch (const std::exception& e) {
        throw DatabaseError(0, std::string("ORA-00600: internal error (") + e.what() + ")");
    }
}

DatabaseError lostTransactionError()
{
    return DatabaseError(25402, "transaction must roll back (the connection to the server was lost while it "
                                "was open, and the server undid all of it)");
}

} // namespace

// ---- binds -------------------------------------------------------------------------------------

Binds::Binds(std::initializer_list<std::pair<std::string, Value>> named)
{
    entries_.reserve(named.size());
    for (auto& [n, v] : named)
        set(n, v);
}

Binds& Binds::set(std::string_view name, Value v)
{
    std::string n = asciiUpper(name);
    if (!n.empty() && n[0] == ':') n.erase(0, 1);
    for (auto& e : entries_)
        if (e.name == n) {
            e.value = std::move(v);
            return *this;
        }
    entries_.push_back({n, std::move(v), false});
    return *this;
}

Binds& Binds::add(Value v)
{
    entries_.push_back({"", std::move(v), false});
    return *this;
}

Binds& Binds::out(std::string_view name, Value initial)
{
    set(name, std::move(initial));
    std::string n = asciiUpper(name);
    if (!n.empty() && n[0] == ':') n.erase(0, 1);
    for (auto& e : entries_)
        if (e.name == n) e.output = true;
    return *this;
}

namespace {
bool sameName(std::string_view upper, std::string_view any)
{
    if (upper.size() != any.size()) return false;
    for (std::size_t i = 0; i < any.size(); ++i) {
        char c = any[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}
} // namespace

const Value* Binds::find(std::string_view name) const
{
    for (const auto& e : entries_)
        if (!e.name.empty() && sameName(e.name, name)) return &e.value;
    return nullptr;
}

Value* Binds::find(std::string_view name)
{
    return const_cast<Value*>(static_cast<const Binds*>(this)->find(name));
}

const Value& Binds::operator[](std::string_view name) const
{
    static const Value null;
    const Value* v = find(name);
    return v ? *v : null;
}

std::size_t Binds::positionalCount() const
{
    return std::size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.name.empty(); }));
}

const Value& Binds::positional(std::size_t i) const
{
    for (const auto& e : entries_)
        if (e.name.empty() && i-- == 0) return e.value;
    static const Value null;
    return null;
}

// ---- statement cache ---------------------------------------------------------------------------

struct Session::Prepared
{
    std::string key;
    StatementKind kind = StatementKind::Other;
    Translation tr;
    std::shared_ptr<const BlockProgram> block;
    std::vector<std::unique_ptr<EngineStatement>> idle;
    std::shared_ptr<const std::vector<ColumnInfo>> columns; // learnt at the first run
    bool nowait = false;                                    // FOR UPDATE NOWAIT
    bool forUpdate = false;                                 // FOR UPDATE, with or without NOWAIT
    bool cached = true; // still the cache's: its statements are worth keeping for the next run
    // The engine's parameters by name (empty for a positional one), learnt at the first run, and
    // where each one's value stood among the binds of the last run: a loop that binds the same
    // names looks none of them up again.
    std::vector<std::string> params;
    std::vector<std::size_t> bindSlots;
    bool paramsKnown = false;
};

namespace {

// The engine keeps a bound date as a number; the binds that hold dates are marked in the statement,
// so that every function, operator and comparison meets them as dates. The statement is kept once
// per set of such binds.
std::string statementKey(std::string_view sql, const Binds* binds)
{
    std::string key(sql);
    if (!binds) return key;
    bool marked = false;
    for (const auto& e : binds->entries())
        if (e.value.isDate() && !e.name.empty()) {
            key += marked ? "," : "\x01";
            key += e.name;
            marked = true;
        }
    return key;
}

// Whether `key` is statementKey(sql, binds), told without making it.
bool isKeyOf(const std::string& key, std::string_view sql, const Binds* binds)
{
    if (key.size() < sql.size() || std::string_view(key).substr(0, sql.size()) != sql) return false;
    std::size_t at = sql.size();
    if (binds) {
        bool marked = false;
        for (const auto& e : binds->entries())
            if (e.value.isDate() && !e.name.empty()) {
                if (at >= key.size() || key[at] != (marked ? ',' : '\x01')) return false;
                ++at;
                if (std::string_view(key).substr(at, e.name.size()) != e.name) return false;
                at += e.name.size();
                marked = true;
            }
    }
    return at == key.size();
}

std::vector<Token> markDateBinds(const std::vector<Token>& toks, const Binds& binds)
{
    std::vector<Token> out;
    out.reserve(toks.size());
    for (const Token& t : toks) {
        const Value* v = t.kind == Tok::Bind ? binds.find(t.upper) : nullptr;
        if (!v || !v->isDate()) {
            out.push_back(t);
            continue;
        }
        Token fn;
        fn.kind = Tok::Ident;
        fn.text = fn.upper = "ORA_AS_DATE";
        fn.pos = t.pos;
        Token open, close;
        open.kind = close.kind = Tok::Op;
        open.text = open.upper = "(";
        close.text = close.upper = ")";
        out.push_back(fn);
        out.push_back(open);
        out.push_back(t);
        out.push_back(close);
    }
    return out;
}

// Only the server's dialect passes: SQLite's own constructs are refused by name, and the engine's
// tables (SQLite's catalogue, the server's "SYS." tables) are neither read nor written through SQL.
void refuseTheEngineDialect(const std::vector<Token>& toks, bool block)
{
    auto engineTable = [](std::string_view upper) {
        return upper.rfind("SQLITE_", 0) == 0 || upper.rfind("SYS.", 0) == 0;
    };
    for (std::size_t k = 0; k < toks.size(); ++k) {
        const Token& t = toks[k];
        const Token* next = k + 1 < toks.size() ? &toks[k + 1] : nullptr;
        if ((t.kind == Tok::Ident && engineTable(t.upper)) ||
            (t.kind == Tok::QuotedIdent && engineTable(asciiUpper(t.text))))
            throw DatabaseError(942, "table or view does not exist (" + t.text + ")");
        if (t.isWord("SYS") && next && next->is(".") && k + 2 < toks.size() &&
            (toks[k + 2].isWord("SEQUENCES") || toks[k + 2].isWord("USERS") ||
             toks[k + 2].isWord("TEMP_TABLES")))
            throw DatabaseError(942, "table or view does not exist (SYS." + toks[k + 2].text + ")");
        if (t.is("%") && !block) throw DatabaseError(911, "invalid character (%)"); // a block's SQL%ROWCOUNT
        if (t.isWord("LIMIT") && next && (next->kind == Tok::Number || next->kind == Tok::Bind))
            throw DatabaseError(0, "not supported by this server: LIMIT (the server limits rows by ROWNUM)");
        const Token* afterOr = k + 2 < toks.size() ? &toks[k + 2] : nullptr;
        const bool triggerEvents =
            afterOr && (afterOr->isWord("INSERT") || afterOr->isWord("UPDATE") || afterOr->isWord("DELETE"));
        if ((t.isWord("INSERT") || t.isWord("UPDATE")) && next && next->isWord("OR") && !triggerEvents)
            throw DatabaseError(0, "not supported by this server: " + t.upper + " OR " +
                                       (k + 2 < toks.size() ? toks[k + 2].upper : std::string()));
        if (t.isWord("ON") && next && next->isWord("CONFLICT"))
            throw DatabaseError(0, "not supported by this server: ON CONFLICT");
        // the engine's own functions, which the rewrite writes
        if (t.kind == Tok::Ident && t.upper.rfind("ORA_", 0) == 0 && next && next->is("("))
            throw DatabaseError(904, "\"" + t.upper + "\": invalid identifier");
    }
}

} // namespace

std::shared_ptr<Session::Prepared> Session::prepared(std::string_view sql, std::vector<Token>* tokens,
                                                     const Binds* binds)
{
    if (auto recent = recentlyPrepared(sql, binds)) return recent;
    std::string key = statementKey(sql, binds);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        remember(it->second);
        return it->second;
    }
    std::vector<Token> own;
    if (!tokens) own = tokenize(sql);
    const std::vector<Token>& toks = tokens ? *tokens : own;
    auto p = std::make_shared<Prepared>();
    p->key = key;
    p->kind = classify(toks);
    refuseTheEngineDialect(toks, p->kind == StatementKind::Block);
    switch (p->kind) {
    case StatementKind::Block:
        p->block = parseBlock(toks);
        break;
    case StatementKind::Query:
        for (std::size_t k = 0; k + 1 < toks.size(); ++k)
            if (toks[k].isWord("FOR") && toks[k + 1].isWord("UPDATE")) {
                p->forUpdate = true;
                if (k + 2 < toks.size() && toks[k + 2].isWord("NOWAIT")) p->nowait = true;
            }
        [[fallthrough]];
    case StatementKind::Insert:
    case StatementKind::Update:
    case StatementKind::Delete:
        p->tr = key.size() == sql.size() ? engine_->translate(toks)
                                         : engine_->translate(markDateBinds(toks, *binds));
        // A result column named by a quoted name anywhere in the statement (an inner query's
        // alias seen through SELECT *, a quoted column taken as it is) keeps that name's letters.
        for (const Token& t : toks)
            if (t.kind == Tok::QuotedIdent) p->tr.quotedLabels.insert(t.text);
        break;
    default:
        break; // DDL and transaction statements are not kept
    }
    if (cache_.size() > 2000) dropCached();
    cache_.emplace(key, p);
    remember(p);
    return p;
}

std::shared_ptr<Session::Prepared> Session::recentlyPrepared(std::string_view sql, const Binds* binds) const
{
    for (const auto& p : recent_)
        if (p && isKeyOf(p->key, sql, binds)) return p;
    return nullptr;
}

void Session::remember(const std::shared_ptr<Prepared>& p)
{
    for (const auto& r : recent_)
        if (r == p) return;
    recent_[recentNext_] = p;
    recentNext_ = (recentNext_ + 1) % recent_.size();
}

void Session::dropCached()
{
    // Statements held by open cursors are finalised when those cursors end.
    for (auto& [key, p] : cache_)
        p->cached = false;
    for (auto& r : recent_)
        r.reset();
    cache_.clear();
}

void Session::giveBack(const std::string& key, std::unique_ptr<EngineStatement> st)
{
    auto it = cache_.find(key);
    if (it == cache_.end() || it->second->idle.size() >= 4) return;
    st->reset();
    st->clearBindings();
    it->second->idle.push_back(std::move(st));
}

// A statement run to its end goes back with the values last bound, each of which the next run binds
// anew, unless they hold much memory.
void Session::giveBack(Prepared& p, std::unique_ptr<EngineStatement> st, bool large)
{
    if (!p.cached || p.idle.size() >= 4) return;
    st->reset();
    if (large) st->clearBindings();
    p.idle.push_back(std::move(st));
}

bool Session::bindAll(Prepared& p, EngineStatement& st, const Binds& binds, bool lent) const
{
    if (!p.paramsKnown) {
        const int n = st.parameterCount();
        p.params.clear();
        for (int i = 1; i <= n; ++i)
            p.params.push_back(st.parameterName(i));
        p.bindSlots.assign(p.params.size(), std::size_t(-1));
        p.paramsKnown = true;
    }
    const auto& entries = binds.entries();
    std::size_t positional = 0;
    bool large = false;
    for (std::size_t i = 0; i < p.params.size(); ++i) {
        const std::string& name = p.params[i];
        const Value* v = nullptr;
        if (!name.empty()) {
            std::size_t& slot = p.bindSlots[i];
            if (slot < entries.size() && entries[slot].name == name) {
                v = &entries[slot].value;
            } else {
                for (slot = 0; slot < entries.size(); ++slot)
                    if (!entries[slot].name.empty() && sameName(entries[slot].name, name)) break;
                if (slot < entries.size()) v = &entries[slot].value;
            }
        }
        if (!v && positional < binds.positionalCount()) v = &binds.positional(positional++);
        if (!v)
            throw DatabaseError(1008, "not all variables bound (" + (name.empty() ? "?" : ":" + name) + ")");
        const int at = int(i) + 1;
        switch (v->type()) {
        case ValueType::Text:
            // a text that is no UTF-8 cannot reach the shared server: refused alike on every engine
            if (invalidUtf8At(v->text()) != std::string_view::npos)
                throw DatabaseError(29275, "partial multibyte character (" +
                                               (name.empty() ? "?" : ":" + name) + ")");
            large = large || v->text().size() > kLargeBind;
            if (lent)
                st.lend(at, *v);
            else
                st.bind(at, *v);
            break;
        case ValueType::Real:
            st.bind(at, boundNumber(v->real()));
            break;
        case ValueType::Blob:
            large = large || v->blob().bytes.size() > kLargeBind;
            if (lent)
                st.lend(at, *v);
            else
                st.bind(at, *v);
            break;
        default:
            st.bind(at, *v);
        }
    }
    return large;
}

// ---- cursors -----------------------------------------------------------------------------------

Cursor::Cursor(Session& s, const std::string& key, std::unique_ptr<EngineStatement> st,
               std::shared_ptr<const std::vector<ColumnInfo>> cols)
    : session_(s), key_(key), st_(std::move(st)), columns_(std::move(cols)), connection_(s.reconnections_)
{
    session_.openCursors_.push_back(this);
}

Cursor::~Cursor()
{
    auto& open = session_.openCursors_;
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    // a statement of a connection lost since is of no use on the new one
    if (st_ && connection_ == session_.reconnections_) session_.giveBack(key_, std::move(st_));
}

void Cursor::readAhead()
{
    if (done_ || held_ || !st_) return;
    const int n = columnCount();
    auto readRow = [&] {
        std::vector<Value> row;
        row.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
            row.push_back(st_->column(i, (*columns_)[std::size_t(i)].kind));
        rows_.push_back(std::move(row));
    };
    asDatabaseError([&] {
        if (onRow_) readRow();
        while (st_->step())
            readRow();
    });
    held_ = true;
    // next() moves to rows_[0] when the cursor stood on no row yet
    at_ = onRow_ ? 0 : rows_.size();
    if (connection_ == session_.reconnections_) session_.giveBack(key_, std::move(st_));
    st_.reset();
}

const Value& Cursor::heldValue(int i) const
{
    if (at_ >= rows_.size()) throw DatabaseError(1002, "fetch out of sequence");
    return rows_[at_][std::size_t(i)];
}

int Cursor::columnIndex(std::string_view name) const
{
    std::string u = asciiUpper(name);
    for (std::size_t i = 0; i < columns_->size(); ++i)
        if ((*columns_)[i].name == name || asciiUpper((*columns_)[i].name) == u) return int(i);
    return -1;
}

bool Cursor::next()
{
    if (done_) return false;
    if (held_) {
        at_ = at_ >= rows_.size() ? 0 : at_ + 1;
        if (at_ < rows_.size()) return true;
        if (failure_) {
            rows_.clear();
            at_ = 0;
            onRow_ = false;
            throw *failure_;
        }
    } else {
        bool row = false;
        try {
            row = asDatabaseError([&] {
                try {
                    return st_->step();
                } catch (const DatabaseError& e) {
                    throw session_.afterFailure(e);
                }
            });
        } catch (const DatabaseError& e) {
            // a cursor that failed fails again as it is read on, and holds nothing meanwhile: a
            // server's cursor ends, and with it a read that the failure spoilt
            failure_ = e;
            held_ = true;
            rows_.clear();
            at_ = 0;
            onRow_ = false;
            st_->reset();
            throw;
        }
        if (row) {
            onRow_ = true;
            return true;
        }
    }
    done_ = true;
    onRow_ = false;
    return false;
}

Value Cursor::value(int i) const
{
    if (i < 0 || i >= columnCount())
        throw DatabaseError(1007, "variable not in select list (" + std::to_string(i) + ")");
    if (held_) return heldValue(i);
    return st_->column(i, (*columns_)[std::size_t(i)].kind);
}

Value Cursor::value(std::string_view column) const
{
    int i = columnIndex(column);
    if (i < 0) throw DatabaseError(904, "\"" + asciiUpper(column) + "\": invalid identifier");
    return value(i);
}

bool Cursor::isNull(int i) const
{
    if (held_) return heldValue(i).isNull();
    return st_->columnIsNull(i);
}
double Cursor::asDouble(int i) const
{
    if (held_) return heldValue(i).toDouble();
    return st_->columnDouble(i);
}
std::int64_t Cursor::asInteger(int i) const
{
    if (held_) {
        const Value& v = heldValue(i);
        return v.type() == ValueType::Integer ? v.integer() : std::int64_t(v.toDouble());
    }
    return st_->columnInteger(i);
}
std::string Cursor::asText(int i) const
{
    Value v = value(i);
    return v.isText() ? v.text() : toText(v, session_.nls());
}

// ---- the session -------------------------------------------------------------------------------

Session::Session(const SessionOptions& o)
    : user_(asciiUpper(o.user)), readOnly_(o.readOnly), lockWaitMilliseconds_(o.lockWaitSeconds * 1000)
{
}

Session::~Session()
{
    dropCached();
    engine_.reset();
    sequences_.reset();
}

std::unique_ptr<Session> Session::open(const SessionOptions& options)
{
    if (options.path.empty())
        throw DatabaseError(1157, "cannot identify/lock data file (no database file given)");
    if (options.user.empty()) throw DatabaseError(1017, "invalid username/password; logon denied");
    std::unique_ptr<Session> s(new Session(options));
    if (isConnectionString(options.path)) {
        // a shared server keeps its dictionary and sequences itself
        s->engine_ = openPgEngine(s.get(), options);
        s->engine_->setSchemas(erpSchemas());
        s->uid_ = s->engine_->logOn(s->user_, options.createUser && !options.readOnly);
        if (!options.masterPath.empty()) {
            if (!isConnectionString(options.masterPath))
                throw DatabaseError(2019, "connection description for remote database not found (the"
                                          " master of a shared server's database is a server's database)");
            s->engine_->attach(options.masterPath, "MASTER");
            s->hasMaster_ = true;
        }
    } else {
        s->engine_ = openSqliteEngine(*s, options);
        s->sequences_ = std::make_unique<SequenceStore>(options.path, options.readOnly);
        s->engine_->setSchemas(erpSchemas());
        s->bootstrap(options);
    }
    Session* raw = s.get();
    s->routines_.onAdded = [raw](const Routine& r) {
        raw->engine_->expose(r);
        raw->dropCached();
    };
    return s;
}

namespace {

// The column of a sequence's cache in the file's dictionary; a file that an earlier version made and
// that this session cannot change (read only, a master) has none: its sequences take the default.
std::string cacheColumn(Engine& e, const std::string& database)
{
    auto st = e.prepare("SELECT 1 FROM pragma_table_info('SYS.SEQUENCES', '" + database +
                        "') WHERE name = 'CACHE_SIZE'");
    return st->step() ? "CACHE_SIZE" : std::to_string(SequenceDefinition::kDefaultCache);
}

} // namespace

void Session::bootstrap(const SessionOptions& o)
{
    Engine& e = *engine_;
    if (!o.readOnly) {
        e.exec(
            "CREATE TABLE IF NOT EXISTS \"SYS.SEQUENCES\"(NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL,"
            " INCREMENT_BY INTEGER NOT NULL, MIN_VALUE INTEGER NOT NULL, MAX_VALUE INTEGER NOT NULL,"
            " CYCLE_FLAG INTEGER NOT NULL DEFAULT 0, STARTED INTEGER NOT NULL DEFAULT 0,"
            " CACHE_SIZE INTEGER NOT NULL DEFAULT 20)");
        // a file of an earlier version: its sequences take the default cache
        if (cacheColumn(e, "main") != "CACHE_SIZE")
            e.exec("ALTER TABLE \"SYS.SEQUENCES\" ADD COLUMN CACHE_SIZE INTEGER NOT NULL DEFAULT 20");
        e.exec("CREATE TABLE IF NOT EXISTS \"SYS.USERS\"(USERNAME VARCHAR2(128) PRIMARY KEY,"
               " USER_ID NUMBER NOT NULL UNIQUE, CREATED DATE)");
        e.exec("CREATE TABLE IF NOT EXISTS \"SYS.TEMP_TABLES\"(NAME TEXT PRIMARY KEY, DDL TEXT NOT NULL)");
    }
    // Per-session objects live in the connection's temporary schema, so that the file stays a plain
    // database that any SQLite tool opens.
    e.exec("CREATE TEMP TABLE DUAL(DUMMY VARCHAR2(1))");
    e.exec("INSERT INTO temp.DUAL VALUES ('X')");
    e.exec("CREATE TEMP VIEW \"NIMBO.DUAL\" AS SELECT DUMMY FROM temp.DUAL");
    bool hasUsers = false;
    {
        auto st = e.prepare("SELECT 1 FROM sqlite_schema WHERE name = 'SYS.USERS'");
        hasUsers = st->step();
    }
    if (hasUsers) {
        e.exec("CREATE TEMP VIEW ALL_USERS AS SELECT USERNAME, USER_ID, CREATED FROM \"SYS.USERS\"");
        auto find = e.prepare("SELECT USER_ID FROM \"SYS.USERS\" WHERE USERNAME = ?1");
        find->bind(1, Value(user_));
        if (find->step()) {
            uid_ = find->columnInteger(0);
        } else if (o.createUser && !o.readOnly) {
            auto next = e.prepare("SELECT COALESCE(MAX(USER_ID), 100) + 1 FROM \"SYS.USERS\"");
            next->step();
            uid_ = next->columnInteger(0);
            auto ins = e.prepare("INSERT INTO \"SYS.USERS\"(USERNAME, USER_ID, CREATED) VALUES (?1, ?2, ?3)");
            ins->bind(1, Value(user_));
            ins->bind(2, Value(uid_));
            ins->bind(3, Value::date(now()));
            ins->step();
        } else {
            throw DatabaseError(1017, "invalid username/password; logon denied");
        }
    }
    e.exec(
        "CREATE TEMP VIEW ALL_TAB_COLUMNS AS SELECT"
        " CASE WHEN instr(m.name, '.') > 0 THEN substr(m.name, 1, instr(m.name, '.') - 1) ELSE ORA_USER() "
        "END AS OWNER,"
        " CASE WHEN instr(m.name, '.') > 0 THEN substr(m.name, instr(m.name, '.') + 1) ELSE upper(m.name) "
        "END AS TABLE_NAME,"
        " upper(p.name) AS COLUMN_NAME,"
        " upper(trim(CASE WHEN instr(p.type, '(') > 0 THEN substr(p.type, 1, instr(p.type, '(') - 1) ELSE "
        "p.type END)) AS DATA_TYPE,"
        " p.cid + 1 AS COLUMN_ID, CASE p.\"notnull\" WHEN 1 THEN 'N' ELSE 'Y' END AS NULLABLE"
        " FROM (SELECT name, type FROM sqlite_schema UNION ALL SELECT name, type FROM sqlite_temp_schema) m"
        " JOIN pragma_table_info(m.name) p"
        " WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite%' AND m.name NOT LIKE 'SYS.%'"
        " AND m.name NOT IN ('DUAL', 'NIMBO.DUAL', 'ALL_USERS', 'ALL_TAB_COLUMNS')");
    if (!o.masterPath.empty()) {
        if (isConnectionString(o.masterPath))
            throw DatabaseError(2019, "connection description for remote database not found (the master"
                                      " of a database file is a file)");
        e.attach(o.masterPath, "MASTER");
        hasMaster_ = true;
        masterSequences_ = std::make_unique<SequenceStore>(o.masterPath, o.readOnly);
        masterSequences_->define(definitions(true));
    }
    createTemporaryTables();
    // The sequences this file defines, with the values it last recorded.
    sequences_->define(definitions(false));
}

// The sequences that the data's file (or the master's) defines, with the values it last recorded.
std::vector<SequenceDefinition> Session::definitions(bool master)
{
    const std::string db = master ? "\"MASTER\"." : "";
    std::vector<SequenceDefinition> defined;
    // a master that no session of this program made holds none
    if (!engine_->prepare("SELECT 1 FROM " + db + "sqlite_schema WHERE name = 'SYS.SEQUENCES'")->step())
        return defined;
    auto st = engine_->prepare(
        "SELECT NAME, LAST_VALUE, INCREMENT_BY, MIN_VALUE, MAX_VALUE, CYCLE_FLAG, STARTED, " +
        cacheColumn(*engine_, master ? "MASTER" : "main") + " FROM " + db + "\"SYS.SEQUENCES\"");
    while (st->step())
        defined.push_back({std::string(st->columnText(0)), st->columnInteger(1), st->columnInteger(2),
                           st->columnInteger(3), st->columnInteger(4), st->columnInteger(5) != 0,
                           st->columnInteger(6) != 0, st->columnInteger(7)});
    return defined;
}

void Session::createTemporaryTables()
{
    std::vector<std::string> ddl;
    {
        auto st = engine_->prepare(
            "SELECT DDL FROM sqlite_schema s, \"SYS.TEMP_TABLES\" t WHERE s.name = 'SYS.TEMP_TABLES'");
        while (st->step())
            ddl.emplace_back(st->columnText(0));
    }
    for (auto& d : ddl) {
        // A stored definition runs at every session's start: it must be the one statement we wrote.
        if (d.compare(0, kTemporaryTablePrefix.size(), kTemporaryTablePrefix) != 0)
            throw DatabaseError(0,
                                "ORA-00600: internal error (a stored temporary table definition is not one)");
        engine_->exec(d);
    }
}

double Session::now() const
{
    if (clock_) return clock_();
    using namespace std::chrono;
    auto t = system_clock::now();
    std::time_t secs = system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    double ms = double(duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000);
    return daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec + ms / 1000.0);
}

namespace {

// Session::waitingForTheFile()
std::atomic<int> sessionsAtTheFileLock{0};

// A transaction takes the file's write lock when it first writes or locks rows (FOR UPDATE), not at
// its start: until then each of its statements reads what was committed when it began, as the
// server's do, and other programs write meanwhile. NOWAIT tries the lock without waiting.

void beginOnFirstWrite(Engine& engine, bool nowait, int waitMilliseconds)
{
    if (!engine.autocommit()) return;
    // a server that locks rows answers NOWAIT on the row itself
    if (engine.locksRows()) {
        engine.exec("BEGIN IMMEDIATE");
        return;
    }
    if (!nowait) {
        struct Waiting
        {
            Waiting() { ++sessionsAtTheFileLock; }
            ~Waiting() { --sessionsAtTheFileLock; }
        } waiting;
        engine.exec("BEGIN IMMEDIATE");
        return;
    }
    engine.setLockWait(0);
    try {
        engine.exec("BEGIN IMMEDIATE");
    } catch (...) {
        engine.setLockWait(waitMilliseconds);
        throw DatabaseError(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    }
    engine.setLockWait(waitMilliseconds);
}

// FOR UPDATE NOWAIT outside a transaction: the write lock is tried without waiting, so that another
// program's open write is ORA-00054 at once; a statement on its own cannot keep the lock past itself.
void lockWithoutWaiting(Engine& engine, int waitMilliseconds)
{
    engine.setLockWait(0);
    bool taken = false;
    try {
        engine.exec("BEGIN IMMEDIATE");
        taken = true;
        engine.exec("COMMIT");
    } catch (...) {
        if (taken) engine.exec("ROLLBACK");
        engine.setLockWait(waitMilliseconds);
        throw DatabaseError(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    }
    engine.setLockWait(waitMilliseconds);
}

} // namespace

std::unique_ptr<Cursor> Session::query(std::string_view sql, const Binds& binds)
{
    return openQuery(sql, binds, false);
}

std::unique_ptr<Cursor> Session::browse(std::string_view sql, const Binds& binds)
{
    return openQuery(sql, binds, true);
}

std::unique_ptr<Cursor> Session::openQuery(std::string_view sql, const Binds& binds, bool browsed)
{
    return onServer([&] {
        auto held = prepared(sql, nullptr, &binds);
        Prepared& p = *held;
        if (p.kind != StatementKind::Query)
            throw DatabaseError(0,
                                "ORA-24374: define not done before fetch or execute and fetch (not a query)");
        const bool inTransaction = explicit_ || blockDepth_ > 0;
        if (p.forUpdate && inTransaction && !readOnly_) {
            endOpenReads();
            beginOnFirstWrite(*engine_, p.nowait, lockWaitMilliseconds_);
        } else if (p.nowait && !readOnly_ && engine_->autocommit() && !engine_->locksRows())
            lockWithoutWaiting(*engine_, lockWaitMilliseconds_);
        std::unique_ptr<Cursor> c;
        runPrepared(p, binds, &c);
        // rows locked or numbers drawn are the statement's own business, read as it runs
        if (browsed && !p.forUpdate && !p.tr.usesSequence &&
            c->st_->browse(!inTransaction && serverCalls_ == 1))
            bindAll(p, *c->st_, binds, false);
        return c;
    });
}

std::int64_t Session::runPrepared(Prepared& p, const Binds& binds, std::unique_ptr<Cursor>* cursor)
{
    std::unique_ptr<EngineStatement> st;
    if (!p.idle.empty()) {
        st = std::move(p.idle.back());
        p.idle.pop_back();
    } else {
        st = engine_->prepare(p.tr.sql);
    }
    const bool large = bindAll(p, *st, binds, cursor == nullptr);
    if (p.kind != StatementKind::Query && (explicit_ || blockDepth_ > 0) && !readOnly_) {
        endOpenReads();
        beginOnFirstWrite(*engine_, false, lockWaitMilliseconds_);
    }
    // A statement that writes what was drawn from a sequence is its own transaction, so that the
    // values drawn are recorded in the data's file with it.
    const bool ownTransaction =
        (p.tr.usesSequence || !takenSequences_.empty() || !takenMasterSequences_.empty()) &&
        p.kind != StatementKind::Query && engine_->autocommit();
    if (ownTransaction) beginTransaction();
    if (cursor) {
        if (!p.columns) {
            int n = st->columnCount();
            auto cols = std::make_shared<std::vector<ColumnInfo>>(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                auto& c = (*cols)[std::size_t(i)];
                std::string name = st->columnName(i);
                c.name = p.tr.quotedLabels.count(name) ? name : asciiUpper(name);
                if (!p.tr.hasStar && std::size_t(i) < p.tr.labels.size() &&
                    !p.tr.labels[std::size_t(i)].empty())
                    c.name = p.tr.labels[std::size_t(i)];
                ColumnKind hint = !p.tr.hasStar && std::size_t(i) < p.tr.columnHints.size()
                                      ? p.tr.columnHints[std::size_t(i)]
                                      : ColumnKind::Unknown;
                c.kind = hint != ColumnKind::Unknown ? hint : st->declaredKind(i);
                if (c.kind == ColumnKind::Text) c.length = st->declaredLength(i);
            }
            p.columns = std::move(cols);
        }
        cursor->reset(new Cursor(*this, p.key, std::move(st), p.columns));
        return 0;
    }
    std::int64_t rows = 0;
    try {
        while (st->step())
            ++rows;
    } catch (...) {
        giveBack(p, std::move(st), true);
        if (ownTransaction) rollbackEngine();
        throw;
    }
    if (p.kind != StatementKind::Query) rows = engine_->changes();
    giveBack(p, std::move(st), large);
    if (ownTransaction) commitEngine();
    return rows;
}

std::int64_t Session::execute(std::string_view sql)
{
    Binds none;
    return execute(sql, none);
}

std::int64_t Session::execute(std::string_view sql, Binds& binds)
{
    return onServer([&] {
        const std::int64_t rows = executeStatement(sql, binds);
        // a block whose handler took the loss of the connection for a failure of its own
        if (serverCalls_ == 1 && engine_->lost() && !lossNoted_)
            throw DatabaseError(3113, "end-of-file on communication channel (the connection was lost during "
                                      "the statement)");
        return rows;
    });
}

// ---- a lost connection -------------------------------------------------------------------------

template <class F> auto Session::onServer(F&& work) -> decltype(work())
{
    struct Leave
    {
        int& calls;
        ~Leave() { --calls; }
    } leave{++serverCalls_};
    if (serverCalls_ == 1) blockCommits_ = BlockCommits::None;
    return asDatabaseError([&]() -> decltype(work()) {
        beforeStatement();
        try {
            return work();
        } catch (const DatabaseError& e) {
            throw afterFailure(e);
        }
    });
}

// Only the statement that the caller runs makes the connection again: one inside another (a block's,
// a routine's) fails with the statement around it.
void Session::beforeStatement()
{
    if (engine_->lost()) {
        if (serverCalls_ > 1)
            throw DatabaseError(3113, "end-of-file on communication channel (the connection was lost)");
        if (!lossNoted_) noteLoss();
        // the statements prepared on the connection lost went with it
        dropCached();
        try {
            engine_->reconnect();
        } catch (const DatabaseError&) {
            // connected, though what followed failed: the new connection is the session's
            if (!engine_->lost()) {
                lossNoted_ = false;
                ++reconnections_;
            }
            throw;
        }
        lossNoted_ = false;
        ++reconnections_;
    }
    if (lostTransaction_) throw lostTransactionError();
}

// The session leaves its transaction when the connection goes: the server undid it.
void Session::noteLoss()
{
    lossNoted_ = true;
    if (explicit_) lostTransaction_ = true;
    explicit_ = false;
}

DatabaseError Session::afterFailure(const DatabaseError& e)
{
    if (serverCalls_ > 1 || lossNoted_ || !engine_->lost()) return e;
    const bool transaction = explicit_;
    noteLoss();
    if (e.code() != 3113) return e;
    // a block that commits: the user is told what stands, to check before running it again
    if (blockCommits_ == BlockCommits::Lost)
        return DatabaseError(3113,
                             "end-of-file on communication channel (the connection was lost as the block "
                             "committed: whether the server applied it is not known)");
    if (blockCommits_ == BlockCommits::Committed)
        return DatabaseError(3113, "end-of-file on communication channel (the connection was lost after the "
                                   "block committed: the server applied it up to its last commit and undid "
                                   "the rest)");
    if (!transaction && blockCommits_ != BlockCommits::Running) return e;
    std::string text = e.what();
    const std::string prefix = DatabaseError::format(3113, "");
    if (text.rfind(prefix, 0) == 0) text.erase(0, prefix.size());
    if (!transaction) return DatabaseError(3113, text + "; the block is lost: the server undid all of it");
    return DatabaseError(3113, text + "; the transaction that was open is lost: the server undid all of it");
}

std::int64_t Session::executeStatement(std::string_view sql, Binds& binds)
{
    std::shared_ptr<Prepared> held = recentlyPrepared(sql, &binds);
    if (!held) {
        auto it = cache_.find(statementKey(sql, &binds));
        if (it != cache_.end()) {
            held = it->second;
            remember(held);
        }
    }
    if (!held) {
        std::vector<Token> toks = tokenize(sql);
        StatementKind kind = classify(toks);
        if (kind == StatementKind::Ddl) {
            // a trigger's body is a block (SQL%ROWCOUNT, %TYPE), whose statements are read one by one
            const bool trigger = toks.size() > 3 && (toks[1].isWord("TRIGGER") || toks[3].isWord("TRIGGER"));
            refuseTheEngineDialect(toks, trigger);
            return executeDdl(toks);
        }
        if (kind == StatementKind::Transaction) return executeTransactionStatement(toks);
        if (kind == StatementKind::Other)
            throw DatabaseError(900, "invalid SQL statement (" +
                                         (toks.empty() ? std::string() : toks[0].text) + ")");
        held = prepared(sql, &toks, &binds);
    }
    if (held->kind == StatementKind::Block) return executeBlock(*held->block, binds);
    return runPrepared(*held, binds, nullptr);
}

std::int64_t Session::executeTransactionStatement(const std::vector<Token>& toks)
{
    const std::string& w = toks[0].upper;
    if (w == "COMMIT") {
        if (explicit_) commit();
        return 0;
    }
    if (w == "ROLLBACK" && toks.size() <= 3) {
        if (explicit_) rollback();
        return 0;
    }
    if (w == "SAVEPOINT") throw DatabaseError(0, "not supported by this server: SAVEPOINT");
    if (w == "ROLLBACK") throw DatabaseError(0, "not supported by this server: ROLLBACK TO SAVEPOINT");
    throw DatabaseError(0, "not supported by this server: " + w + " with arguments");
}

// A block is one statement: if it fails, what it did since its start (or its last COMMIT) is undone.
std::int64_t Session::executeBlock(const BlockProgram& program, Binds& binds)
{
    // Without a write before it, the block's transaction starts with its first write.
    const bool own = engine_->autocommit();
    if (serverCalls_ == 1 && blockDepth_ == 0) blockCommits_ = BlockCommits::Running;
    const std::string sp = "ORA_BLOCK_" + std::to_string(blockDepth_);
    if (!own) engine_->exec("SAVEPOINT " + sp);
    ++blockDepth_;
    std::int64_t rows = 0;
    try {
        rows = runBlock(*this, program, binds);
    } catch (...) {
        --blockDepth_;
        undoBlock(own, sp);
        throw;
    }
    --blockDepth_;
    if (engine_->autocommit()) return rows;
    if (own && !explicit_ && blockDepth_ == 0) {
        commitEngine();
    } else if (!own) {
        try {
            engine_->exec("RELEASE " + sp);
        } catch (const DatabaseError&) {
            // released by a COMMIT inside the block
        }
    }
    return rows;
}

void Session::undoBlock(bool ownTransaction, const std::string& savepoint)
{
    if (engine_->autocommit()) return; // the engine already ended the transaction
    if (!ownTransaction) {
        try {
            engine_->exec("ROLLBACK TO " + savepoint);
            engine_->exec("RELEASE " + savepoint);
            return;
        } catch (const DatabaseError&) {
            // the savepoint went with a COMMIT inside the block: undo what followed it
        }
    }
    rollbackEngine();
}

int Session::waitingForTheFile()
{
    return sessionsAtTheFileLock.load();
}

StatementKind Session::prepareOnly(std::string_view sql, const Binds& binds)
{
    return onServer([&] {
        std::vector<Token> toks = tokenize(sql);
        const StatementKind kind = classify(toks);
        if (kind == StatementKind::Ddl || kind == StatementKind::Transaction) return kind;
        if (kind == StatementKind::Other)
            throw DatabaseError(900, "invalid SQL statement (" +
                                         (toks.empty() ? std::string() : toks[0].text) + ")");
        auto held = prepared(sql, &toks, &binds);
        if (kind != StatementKind::Block) {
            std::unique_ptr<EngineStatement> st = engine_->prepare(held->tr.sql);
            giveBack(held->key, std::move(st));
        }
        return kind;
    });
}

Value Session::scalar(std::string_view sql, const Binds& binds)
{
    auto c = query(sql, binds);
    if (!c->next() || c->columnCount() == 0) return Value();
    return c->value(0);
}

void Session::blockCommit()
{
    commitEngine();
}

void Session::blockRollback()
{
    rollbackEngine();
}

void Session::startTransaction()
{
    asDatabaseError([&] {
        if (explicit_) throw DatabaseError(0, "a transaction is already active");
        // a transaction lost with the connection is over: a new one begins
        lostTransaction_ = false;
        explicit_ = true;
    });
}

void Session::commit()
{
    if (engine_->lost() && !lossNoted_) noteLoss();
    if (lostTransaction_) {
        lostTransaction_ = false;
        explicit_ = false;
        throw lostTransactionError();
    }
    const bool known = lossNoted_, open = explicit_;
    try {
        onServer([&] { commitEngine(); });
    } catch (const DatabaseError&) {
        if (known || !lossNoted_ || !open) throw;
        // lost as it committed: the server may have applied it or not
        lostTransaction_ = false;
        throw DatabaseError(3113, "end-of-file on communication channel (the connection was lost as the "
                                  "transaction committed: whether the server applied it is not known)");
    }
    explicit_ = false;
}

// Never refused for a connection lost: the server undid the transaction with it.
void Session::rollback()
{
    explicit_ = false;
    lostTransaction_ = false;
    if (engine_->lost()) {
        if (!lossNoted_) noteLoss();
        return;
    }
    try {
        asDatabaseError([&] { rollbackEngine(); });
    } catch (const DatabaseError&) {
        if (!engine_->lost()) throw;
        if (!lossNoted_) noteLoss();
    }
}

// The write lock, waiting for another program's to be released: a row read FOR UPDATE stays as read
// until the commit, as the server's row lock keeps it.
void Session::beginTransaction()
{
    if (!readOnly_) endOpenReads();
    engine_->exec(readOnly_ ? "BEGIN" : "BEGIN IMMEDIATE");
}

// Before the file's write lock is taken: a cursor left partly read holds a read of the file open,
// on what was committed when it began; once another program has committed since, that read cannot
// become a write (the engine's stale snapshot). Such cursors read the rest of their rows now, from
// that same read, and keep their place; then the read ends, and the write sees the last commit.
// A cursor also gives no row that this transaction writes after it was opened, as on the server.
void Session::endOpenReads()
{
    if (!engine_->autocommit() || engine_->locksRows()) return;
    for (Cursor* c : std::vector<Cursor*>(openCursors_))
        c->readAhead();
}

// A grid's rows read inside a transaction come from a server cursor that ends with it; they are
// read now, as they stood when the grid's query opened (a cursor sees what was there then).
// On the way to a rollback a cursor that cannot be read on ends where it stands, so that the
// rollback is never kept from running.
void Session::endBrowsing(bool apart, bool rollingBack)
{
    for (Cursor* c : std::vector<Cursor*>(openCursors_)) {
        if (!c->st_) continue;
        // a cursor of a connection lost reads nothing more (EngineStatement::reading)
        const auto r = c->st_->reading();
        if (r != EngineStatement::Reading::InTransaction && !(apart && r == EngineStatement::Reading::Apart))
            continue;
        if (!rollingBack) {
            c->readAhead();
            continue;
        }
        try {
            c->readAhead();
        } catch (const DatabaseError&) {
            c->done_ = true;
            c->onRow_ = false;
            c->held_ = true;
            c->rows_.clear();
            giveBack(c->key_, std::move(c->st_));
        }
    }
}

void Session::commitEngine()
{
    if (engine_->autocommit()) return;
    endBrowsing(false);
    recordTakenSequences();
    if (blockCommits_ == BlockCommits::None) return engine_->exec("COMMIT");
    try {
        engine_->exec("COMMIT");
    } catch (const DatabaseError&) {
        if (engine_->lost()) blockCommits_ = BlockCommits::Lost;
        throw;
    }
    if (blockCommits_ == BlockCommits::Running) blockCommits_ = BlockCommits::Committed;
}

void Session::rollbackEngine()
{
    // the values drawn stay drawn: they are recorded at the next commit
    if (engine_->autocommit()) return;
    endBrowsing(false, true);
    engine_->exec("ROLLBACK");
}

// Inside the transaction that commits, which holds the data's write lock already.
void Session::recordTakenSequences()
{
    if (readOnly_) return;
    for (bool master : {false, true}) {
        auto& taken = master ? takenMasterSequences_ : takenSequences_;
        if (taken.empty()) continue;
        auto upd = engine_->prepare(std::string("UPDATE ") + (master ? "\"MASTER\"." : "") +
                                    "\"SYS.SEQUENCES\" SET LAST_VALUE = ?2, STARTED = 1 WHERE NAME = ?1 AND"
                                    " (STARTED = 0 OR (INCREMENT_BY > 0 AND LAST_VALUE < ?2) OR"
                                    " (INCREMENT_BY < 0 AND LAST_VALUE > ?2))");
        for (auto& [name, value] : taken) {
            upd->bind(1, Value(name));
            upd->bind(2, Value(value));
            upd->step();
            upd->reset();
        }
        taken.clear();
    }
}

// ---- sequences ---------------------------------------------------------------------------------

bool Session::definitionOf(const std::string& name, SequenceDefinition& d, bool master)
{
    if (master &&
        !engine_->prepare("SELECT 1 FROM \"MASTER\".sqlite_schema WHERE name = 'SYS.SEQUENCES'")->step())
        return false;
    auto sel =
        engine_->prepare("SELECT LAST_VALUE, INCREMENT_BY, MIN_VALUE, MAX_VALUE, CYCLE_FLAG, STARTED, " +
                         cacheColumn(*engine_, master ? "MASTER" : "main") + " FROM " +
                         (master ? "\"MASTER\"." : "") + "\"SYS.SEQUENCES\" WHERE NAME = ?1");
    sel->bind(1, Value(name));
    if (!sel->step()) return false;
    d = {name,
         sel->columnInteger(0),
         sel->columnInteger(1),
         sel->columnInteger(2),
         sel->columnInteger(3),
         sel->columnInteger(4) != 0,
         sel->columnInteger(5) != 0,
         sel->columnInteger(6)};
    return true;
}

// A shared server draws from its own sequences (and through the link from the master's).
namespace {
std::int64_t engineSequence(Engine& engine, const char* function, const std::string& name,
                            const std::string& link)
{
    auto st = engine.prepare(std::string("SELECT ") + function + (link.empty() ? "(?1)" : "(?1, ?2)"));
    st->bind(1, Value(name));
    if (!link.empty()) st->bind(2, Value(link));
    st->step();
    return st->columnInteger(0);
}

std::string sequenceLink(std::string_view link, bool hasMaster)
{
    std::string l = asciiUpper(link);
    if (!l.empty() && (l != "MASTER" || !hasMaster))
        throw DatabaseError(2019, "connection description for remote database not found (" + l + ")");
    return l;
}
} // namespace

// Drawn from the sequences' own file and committed there at once, whatever transaction is open.
std::int64_t Session::nextValue(std::string_view sequence, std::string_view link)
{
    std::string name = asciiUpper(sequence);
    const std::string l = sequenceLink(link, hasMaster_);
    if (!sequences_) return onServer([&] { return engineSequence(*engine_, "ORA_NEXTVAL", name, l); });
    const bool master = !l.empty();
    SequenceStore& store = master ? *masterSequences_ : *sequences_;
    // Inside this session's write transaction, a sequence that the data's file defines cannot be
    // dropped by another program before it ends (its DROP writes that file first).
    std::uint64_t locked = master ? 0 : engine_->writeTransaction();
    if (locked != 0 && definedIn_[name] != locked) {
        auto defined = engine_->prepare("SELECT 1 FROM \"SYS.SEQUENCES\" WHERE NAME = ?1");
        defined->bind(1, Value(name));
        if (defined->step())
            definedIn_[name] = locked;
        else
            locked = 0;
    }
    std::int64_t next = 0;
    if (!store.next(name, next, locked)) {
        // defined by another program since this session started
        SequenceDefinition d;
        if (!definitionOf(name, d, master))
            throw DatabaseError(2289, "sequence does not exist (" + name + (master ? "@" + l : "") + ")");
        store.define({d});
        if (!store.next(name, next))
            throw DatabaseError(2289, "sequence does not exist (" + name + (master ? "@" + l : "") + ")");
    }
    currval_[master ? name + "@" + l : name] = next;
    (master ? takenMasterSequences_ : takenSequences_)[name] = next;
    return next;
}

std::int64_t Session::currentValue(std::string_view sequence, std::string_view link) const
{
    std::string name = asciiUpper(sequence);
    const std::string l = sequenceLink(link, hasMaster_);
    if (!sequences_) return engineSequence(*engine_, "ORA_CURRVAL", name, l);
    auto it = currval_.find(l.empty() ? name : name + "@" + l);
    if (it == currval_.end())
        throw DatabaseError(8002, "sequence " + name + ".CURRVAL is not yet defined in this session");
    return it->second;
}

namespace {

// CREATE [OR REPLACE] TRIGGER: a statement with a block in it, ended by a line holding only '/'.
bool startsTrigger(const std::string& line)
{
    std::istringstream words(asciiUpper(line));
    std::string w[4];
    for (auto& x : w)
        words >> x;
    return w[0] == "CREATE" &&
           (w[1] == "TRIGGER" || (w[1] == "OR" && w[2] == "REPLACE" && w[3] == "TRIGGER"));
}

// Nothing but blanks and comments so far: the next line starts a statement.
bool onlyComments(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (text.compare(i, 2, "/*") == 0) {
            std::size_t e = text.find("*/", i + 2);
            if (e == std::string::npos) return false;
            i = e + 1;
        } else if (text.compare(i, 2, "--") == 0) {
            i = std::min(text.find('\n', i), text.size());
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

void Session::executeScript(std::string_view script)
{
    // Statements end with ';' at the end of a line; a block ends with a line holding only '/'.
    std::string current;
    bool inBlock = false;
    std::size_t pos = 0;
    auto flush = [&]() {
        std::string s = current;
        current.clear();
        auto notSpace = [](char c) { return c != ' ' && c != '\n' && c != '\r' && c != '\t'; };
        if (std::find_if(s.begin(), s.end(), notSpace) == s.end()) return;
        execute(s);
    };
    while (pos <= script.size()) {
        std::size_t nl = script.find('\n', pos);
        std::string_view line =
            script.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? script.size() + 1 : nl + 1;
        std::string trimmed(line);
        while (!trimmed.empty() &&
               (trimmed.back() == ' ' || trimmed.back() == '\r' || trimmed.back() == '\t'))
            trimmed.pop_back();
        std::size_t first = trimmed.find_first_not_of(" \t");
        std::string head = first == std::string::npos ? "" : asciiUpper(trimmed.substr(first, 8));
        if (onlyComments(current) &&
            (head.rfind("BEGIN", 0) == 0 || head.rfind("DECLARE", 0) == 0 || startsTrigger(trimmed)))
            inBlock = true;
        if (inBlock) {
            if (trimmed == "/") {
                inBlock = false;
                flush();
                continue;
            }
            current += std::string(line) + "\n";
            continue;
        }
        if (!trimmed.empty() && trimmed.back() == ';' && trimmed.find("--") == std::string::npos) {
            trimmed.pop_back();
            current += trimmed + "\n";
            flush();
            continue;
        }
        current += std::string(line) + "\n";
    }
    if (inBlock) throw DatabaseError(6550, "PLS-00103: block not ended by a line '/'");
    flush();
}

} // namespace dbserver
