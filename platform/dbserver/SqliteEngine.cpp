// The embedded engine: one SQLite connection, with the server's functions registered on it and its
// error texts turned into the server's.

#include "platform/dbserver/DbLink.h"
#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Session.h"
#include "platform/dbserver/Trigger.h"
#include "platform/dbserver/WriteQueue.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <regex>
#include <set>
#include <span>
#include <thread>
#include <type_traits>
#include <unordered_map>

namespace dbserver {

namespace {

constexpr unsigned kDateSubtype = 'D';

ColumnKind kindOfDeclared(const char* decl)
{
    if (!decl || !*decl) return ColumnKind::Unknown;
    std::string d = asciiUpper(decl);
    auto has = [&](const char* w) { return d.find(w) != std::string::npos; };
    if (has("DATE") || has("TIMESTAMP")) return ColumnKind::Date;
    if (has("CHAR") || has("CLOB") || has("TEXT") || has("LONG")) return ColumnKind::Text;
    if (has("BLOB") || has("RAW") || has("BFILE")) return ColumnKind::Blob;
    if (has("NUM") || has("INT") || has("FLOAT") || has("DEC") || has("REAL") || has("DOUB"))
        return ColumnKind::Number;
    return ColumnKind::Unknown;
}

// NUMBER(p), NUMBER(p,s), DECIMAL and NUMERIC alike, and the integer types (NUMBER(38)).
ColumnType typeOfDeclared(const char* decl)
{
    ColumnType t;
    t.kind = kindOfDeclared(decl);
    if (t.kind == ColumnKind::Text) {
        // CHAR(n) and NCHAR(n), CHAR alone being CHAR(1); not VARCHAR2 or NVARCHAR2
        std::string d = asciiUpper(decl);
        d.erase(std::remove(d.begin(), d.end(), ' '), d.end());
        std::size_t open = d.find('(');
        std::string base = d.substr(0, open);
        if (base != "CHAR" && base != "NCHAR" && base != "CHARACTER") return t;
        t.fixedLength = open == std::string::npos ? 1 : std::atoi(d.c_str() + open + 1);
        if (t.fixedLength < 1) t.fixedLength = 0;
        return t;
    }
    if (t.kind != ColumnKind::Number) return t;
    std::string d = asciiUpper(decl);
    d.erase(std::remove(d.begin(), d.end(), ' '), d.end());
    if (d == "INTEGER" || d == "INT" || d == "SMALLINT") {
        t.precision = 38;
        t.scaled = true;
        return t;
    }
    std::size_t open = d.find('(');
    if (open == std::string::npos || d.back() != ')') return t;
    const char* p = d.c_str() + open + 1;
    char* end = nullptr;
    long precision = std::strtol(p, &end, 10);
    if (end == p || precision < 1 || precision > 38) return t;
    long scale = 0;
    if (*end == ',') {
        const char* q = end + 1;
        scale = std::strtol(q, &end, 10);
        if (end == q || scale < -84 || scale > 127) return t;
    }
    if (*end != ')') return t;
    t.precision = int(precision);
    t.scale = int(scale);
    t.scaled = true;
    return t;
}

// The length of VARCHAR2(n), VARCHAR(n), NVARCHAR2(n), CHAR(n) and NCHAR(n), "n BYTE" or "n CHAR"
// alike; CHAR alone is CHAR(1). 0 for any other type.
int lengthOfDeclared(const char* decl)
{
    if (kindOfDeclared(decl) != ColumnKind::Text) return 0;
    std::string d = asciiUpper(decl);
    d.erase(std::remove(d.begin(), d.end(), ' '), d.end());
    const std::size_t open = d.find('(');
    const std::string base = d.substr(0, open);
    const bool fixed = base == "CHAR" || base == "NCHAR" || base == "CHARACTER";
    if (!fixed && base != "VARCHAR2" && base != "VARCHAR" && base != "NVARCHAR2") return 0;
    if (open == std::string::npos) return fixed ? 1 : 0;
    const long n = std::strtol(d.c_str() + open + 1, nullptr, 10);
    return n > 0 && n <= 32767 ? int(n) : 0;
}

bool startsWith(const std::string& s, const char* p)
{
    return s.compare(0, std::strlen(p), p) == 0;
}

std::string afterColon(const std::string& s, const char* prefix)
{
    std::string r = s.substr(std::strlen(prefix));
    return r;
}

std::string trimmedColumn(std::string c)
{
    // A column of a key list: without quotes, sort order or collation, in capitals.
    auto notSpace = [](unsigned char ch) { return !std::isspace(ch); };
    c.erase(c.begin(), std::find_if(c.begin(), c.end(), notSpace));
    c.erase(std::find_if(c.rbegin(), c.rend(), notSpace).base(), c.end());
    if (auto sp = c.find_first_of(" \t\n"); sp != std::string::npos && c.front() != '"') c.resize(sp);
    c.erase(std::remove(c.begin(), c.end(), '"'), c.end());
    return asciiUpper(c);
}

std::set<std::string> columnSet(const std::string& list)
{
    std::set<std::string> cols;
    std::size_t start = 0;
    for (std::size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
        cols.insert(trimmedColumn(list.substr(start, comma - start)));
    cols.insert(trimmedColumn(list.substr(start)));
    return cols;
}

// The server names the constraint a duplicate key breaks ("NIMBO.PK_BANCO"); SQLite names the
// columns ("NIMBO.BANCO.CODIGO"). The table's definition and its unique indexes tell which named
// primary key, unique constraint or unique index covers exactly these columns; without one the
// columns stand.
std::string uniqueConstraintName(sqlite3* db, const std::string& detail)
{
    if (startsWith(detail, "index '") && detail.size() > 8) return detail.substr(7, detail.size() - 8);
    std::string table;
    std::set<std::string> failed;
    std::size_t start = 0;
    while (start < detail.size()) {
        std::size_t end = detail.find(", ", start);
        std::string item = detail.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::size_t dot = item.rfind('.');
        if (dot == std::string::npos) return detail;
        if (!table.empty() && item.compare(0, dot, table) != 0) return detail;
        table = item.substr(0, dot);
        failed.insert(asciiUpper(item.substr(dot + 1)));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    if (table.empty()) return detail;
    const std::string schema =
        table.find('.') == std::string::npos ? std::string() : table.substr(0, table.find('.'));
    auto qualified = [&](const std::string& name) {
        return name.find('.') != std::string::npos || schema.empty() ? name : schema + "." + name;
    };
    static const std::regex constraintRe(
        R"re(CONSTRAINT\s+"?([A-Za-z0-9_$#.]+)"?\s+(?:PRIMARY\s+KEY|UNIQUE)\s*\(([^)]*)\))re",
        std::regex::icase);
    static const std::regex indexRe(
        R"re(^\s*CREATE\s+UNIQUE\s+INDEX\s+(?:IF\s+NOT\s+EXISTS\s+)?"?([^"\s(]+)"?\s+ON\s+[^(]+\(([^)]*)\))re",
        std::regex::icase);
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "SELECT type, sql FROM sqlite_master WHERE tbl_name = ?1 AND sql IS NOT NULL "
        "UNION ALL SELECT type, sql FROM sqlite_temp_master WHERE tbl_name = ?1 AND sql IS NOT NULL";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return detail;
    }
    sqlite3_bind_text(st, 1, table.c_str(), int(table.size()), SQLITE_TRANSIENT);
    std::string found;
    while (found.empty() && sqlite3_step(st) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const std::regex& re = type == "table" ? constraintRe : indexRe;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
            if (columnSet((*it)[2].str()) == failed) {
                found = qualified((*it)[1].str());
                break;
            }
    }
    sqlite3_finalize(st);
    return found.empty() ? detail : found;
}

// A foreign key as the table's definition declares it.
struct ForeignKey
{
    std::string name; // SCHEMA.NAME; empty for one declared without CONSTRAINT name
    std::string child, parent;
    std::set<std::string> childColumns, parentColumns;
    bool cascades = false; // ON DELETE CASCADE or SET NULL: deleting the parent is no violation
};

std::vector<ForeignKey> foreignKeys(sqlite3* db)
{
    static const std::regex fk(
        R"re((?:CONSTRAINT\s+"?([A-Za-z0-9_$#.]+)"?\s+)?FOREIGN\s+KEY\s*\(([^)]*)\)\s*REFERENCES\s+"?([^"\s(]+)"?\s*(?:\(([^)]*)\))?((?:\s*ON\s+DELETE\s+(?:CASCADE|SET\s+NULL))?))re",
        std::regex::icase);
    std::vector<ForeignKey> out;
    sqlite3_stmt* st = nullptr;
    const char* sql = "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql LIKE '%REFERENCES%' "
                      "UNION ALL SELECT name, sql FROM sqlite_temp_master WHERE type = 'table' AND sql LIKE "
                      "'%REFERENCES%'";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const std::string schema =
            table.find('.') == std::string::npos ? std::string() : table.substr(0, table.find('.'));
        for (auto it = std::sregex_iterator(text.begin(), text.end(), fk); it != std::sregex_iterator();
             ++it) {
            const std::smatch& m = *it;
            ForeignKey k;
            if (m[1].matched)
                k.name = m[1].str().find('.') != std::string::npos || schema.empty()
                             ? m[1].str()
                             : schema + "." + m[1].str();
            k.name = asciiUpper(k.name);
            k.child = table;
            k.childColumns = columnSet(m[2].str());
            k.parent = m[3].str();
            if (m[4].matched) k.parentColumns = columnSet(m[4].str());
            k.cascades = m[5].length() > 0;
            out.push_back(std::move(k));
        }
    }
    sqlite3_finalize(st);
    return out;
}

// The columns that an UPDATE sets.
std::set<std::string> assignedColumns(const std::string& sql)
{
    std::set<std::string> out;
    static const std::regex set(R"re((?:\bSET|,)\s*"?([A-Za-z0-9_$#]+)"?\s*=)re", std::regex::icase);
    std::size_t at = asciiUpper(sql).find(" SET ");
    if (at == std::string::npos) return out;
    for (auto it = std::sregex_iterator(sql.begin() + long(at), sql.end(), set); it != std::sregex_iterator();
         ++it)
        out.insert(asciiUpper((*it)[1].str()));
    return out;
}

bool meets(const std::set<std::string>& a, const std::set<std::string>& b)
{
    return std::any_of(a.begin(), a.end(), [&](const std::string& x) { return b.count(x) > 0; });
}

// A foreign key that a statement broke, named as the server names it when the table's definition
// tells which: deleting a referenced parent (or changing its key) is ORA-02292, a child without its
// parent ORA-02291.
DatabaseError foreignKeyError(sqlite3* db, const std::string& sql, const std::string& expanded)
{
    static const std::regex target(
        R"re(^\s*(DELETE\s+FROM|UPDATE|INSERT\s+INTO)\s+(?:"([^"]+)"|([A-Za-z0-9_$#.]+)))re",
        std::regex::icase);
    std::smatch m;
    std::string table, verb;
    if (std::regex_search(sql, m, target)) {
        verb = asciiUpper(m[1].str().substr(0, 6));
        table = m[2].matched ? m[2].str() : asciiUpper(m[3].str());
    }
    const std::vector<ForeignKey> keys = table.empty() ? std::vector<ForeignKey>() : foreignKeys(db);
    auto named = [](int code, const std::vector<const ForeignKey*>& candidates) {
        const char* what = code == 2292 ? "child record found" : "parent key not found";
        std::string name = candidates.size() == 1 ? candidates[0]->name : std::string();
        if (name.empty()) return DatabaseError(code, std::string("integrity constraint violated - ") + what);
        return DatabaseError(code, "integrity constraint (" + name + ") violated - " + what);
    };
    std::vector<const ForeignKey*> incoming, outgoing;
    const std::set<std::string> assigned = verb == "UPDATE" ? assignedColumns(sql) : std::set<std::string>();
    for (const ForeignKey& k : keys) {
        if (k.parent == table &&
            (verb == "DELETE" ? !k.cascades : k.parentColumns.empty() || meets(k.parentColumns, assigned)))
            incoming.push_back(&k);
        if (k.child == table && (verb != "UPDATE" || meets(k.childColumns, assigned))) outgoing.push_back(&k);
    }
    if (verb == "DELETE" && incoming.size() > 1 && expanded.rfind("DELETE ", 0) == 0) {
        // of several keys, the ones with a child of a row that the statement deletes (it was undone,
        // so the rows stand): DELETE FROM t WHERE ... read as SELECT key FROM t WHERE ...
        std::vector<const ForeignKey*> found;
        for (const ForeignKey* k : incoming) {
            if (k->childColumns.size() != 1 || k->parentColumns.size() != 1) {
                found.push_back(k);
                continue;
            }
            std::string probe = "SELECT 1 FROM \"" + k->child + "\" WHERE \"" + *k->childColumns.begin() +
                                "\" IN (SELECT \"" + *k->parentColumns.begin() + "\"" + expanded.substr(6) +
                                ") LIMIT 1";
            sqlite3_stmt* st = nullptr;
            bool child = true; // a probe that cannot run leaves the key among the candidates
            if (sqlite3_prepare_v2(db, probe.c_str(), -1, &st, nullptr) == SQLITE_OK)
                child = sqlite3_step(st) == SQLITE_ROW;
            sqlite3_finalize(st);
            if (child) found.push_back(k);
        }
        incoming = std::move(found);
    }
    if (verb == "DELETE" || (verb == "UPDATE" && !incoming.empty() && outgoing.empty()))
        return named(2292, incoming);
    return named(2291, outgoing);
}

// The wait for another program's write: first in the line of the file's writers (WriteTurn), then,
// where the lock is still held, trying again and again, as SQLite's own handler does. It notes
// meanwhile whether the database changed: a waiter kept out by a stream of saves, one after
// another, is told so, where one save that held the database all along is another thing to look
// for. The changes are read through a connection of its own, as a busy handler may not use the
// connection that waits.
class LockWait
{
public:
    LockWait(sqlite3* db, std::string path) : db_(db), path_(std::move(path))
    {
        std::lock_guard<std::mutex> lock(mutex());
        all()[db_] = this;
    }
    ~LockWait()
    {
        {
            std::lock_guard<std::mutex> lock(mutex());
            all().erase(db_);
        }
        if (watcher_) sqlite3_close_v2(watcher_);
    }
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

    void setMilliseconds(int ms)
    {
        milliseconds_ = ms;
        sqlite3_busy_handler(db_, ms > 0 ? &LockWait::tryAgain : nullptr, this);
    }

    int milliseconds() const { return milliseconds_; }

    // The wait begins in the line, before the lock is tried; the tries go on with what is left of it.
    void begin()
    {
        started_ = std::chrono::steady_clock::now();
        changed_ = false;
        waited_ = -1;
        seen_ = version();
        carried_ = true;
    }
    std::chrono::steady_clock::time_point deadline() const
    {
        return started_ + std::chrono::milliseconds(milliseconds_);
    }
    // between two looks at the line
    void note()
    {
        const std::int64_t v = version();
        if (v != -1 && seen_ != -1 && v != seen_) changed_ = true;
        if (v != -1) seen_ = v;
    }
    // the statement that waited has run
    void end() { carried_ = false; }

    // What the connection waited for before it gave up, as its error names it.
    static std::string noteOf(sqlite3* db)
    {
        std::lock_guard<std::mutex> lock(mutex());
        auto it = all().find(db);
        if (it == all().end() || it->second->waited_ < 0) return {};
        const LockWait& w = *it->second;
        const std::string seconds = std::to_string(std::max(1, (w.waited_ + 500) / 1000)) + " s";
        return w.changed_ ? ": waited " + seconds + " behind other workstations' saves, one after another"
                          : ": waited " + seconds + " while another workstation's save held the database";
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::unordered_map<sqlite3*, LockWait*>& all()
    {
        static std::unordered_map<sqlite3*, LockWait*> m;
        return m;
    }

    // the database's data version as another connection sees it; -1 where it cannot be read now
    std::int64_t version()
    {
        if (!watcher_ && !path_.empty() && path_ != ":memory:" &&
            sqlite3_open_v2(path_.c_str(), &watcher_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
                SQLITE_OK) {
            sqlite3_close(watcher_);
            watcher_ = nullptr;
            path_.clear();
        }
        if (!watcher_) return -1;
        sqlite3_stmt* st = nullptr;
        std::int64_t v = -1;
        if (sqlite3_prepare_v2(watcher_, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    }

    static int tryAgain(void* self, int count)
    {
        static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
        auto& w = *static_cast<LockWait*>(self);
        const auto now = std::chrono::steady_clock::now();
        const std::int64_t v = w.version();
        if (count == 0 && !w.carried_) {
            w.started_ = now;
            w.changed_ = false;
            w.waited_ = -1;
        } else if (v != -1 && w.seen_ != -1 && v != w.seen_) {
            w.changed_ = true;
        }
        if (v != -1) w.seen_ = v;
        const int waited =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(now - w.started_).count());
        if (waited >= w.milliseconds_) {
            w.waited_ = waited;
            return 0;
        }
        const int delay = kDelays[std::min<std::size_t>(std::size_t(count), std::size(kDelays) - 1)];
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(delay, w.milliseconds_ - waited)));
        return 1;
    }

    sqlite3* db_;
    std::string path_;
    sqlite3* watcher_ = nullptr;
    int milliseconds_ = 0;
    std::int64_t seen_ = -1;
    bool changed_ = false;
    int waited_ = -1;
    bool carried_ = false; // the wait began in the line
    std::chrono::steady_clock::time_point started_;
};

// The connection's turn at the file's write lock: a statement that is to take the lock waits for its
// turn in the line of the file's writers first, and the turn ends with the write transaction, so
// that the lock goes to the waiters in the order they asked for it. A wait of 0 (NOWAIT) takes the
// turn only where no one is in line, else tries the lock at once, as before.
class WriteTurn
{
public:
    WriteTurn(sqlite3* db, const std::string& path, LockWait& wait) : db_(db), queue_(path), wait_(&wait) {}

    void before(bool writes)
    {
        ended();
        if (!writes || !db_ || queue_.holds() || sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE) return;
        if (wait_->milliseconds() <= 0) {
            queue_.tryNow();
            return;
        }
        wait_->begin();
        queue_.wait(wait_->deadline(), [this] { wait_->note(); });
    }
    void after()
    {
        if (wait_) wait_->end();
        ended();
    }
    // a turn whose write transaction ended, or never began, is passed on
    void ended()
    {
        if (queue_.holds() && (!db_ || sqlite3_txn_state(db_, "main") != SQLITE_TXN_WRITE)) queue_.leave();
    }
    // the connection closes
    void close()
    {
        db_ = nullptr;
        wait_ = nullptr;
        queue_.leave();
    }

private:
    sqlite3* db_;
    WriteQueue queue_;
    LockWait* wait_;
};

// SQLite's texts become the server's, so that the error translation and the callers recognise them.
DatabaseError translateError(sqlite3* db, int rc, std::string_view context = {},
                             const std::string& statementSql = {}, const std::string& expandedSql = {})
{
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (startsWith(msg, "ORA-")) return DatabaseError(msg);
    int ext = db ? sqlite3_extended_errcode(db) : rc;
    std::string ctx = context.empty() ? std::string() : std::string(context);
    if (startsWith(msg, "no such table: "))
        return DatabaseError(942,
                             "table or view does not exist (" + afterColon(msg, "no such table: ") + ")");
    if (startsWith(msg, "no such column: "))
        return DatabaseError(904, "\"" + asciiUpper(afterColon(msg, "no such column: ")) +
                                      "\": invalid identifier");
    if (std::size_t named = msg.find(" has no column named "); startsWith(msg, "table ") && named != msg.npos)
        return DatabaseError(904, "\"" +
                                      asciiUpper(msg.substr(named + std::strlen(" has no column named "))) +
                                      "\": invalid identifier");
    if (startsWith(msg, "no such function: "))
        return DatabaseError(904, "\"" + asciiUpper(afterColon(msg, "no such function: ")) +
                                      "\": invalid identifier");
    if (startsWith(msg, "wrong number of arguments to function "))
        return DatabaseError(909, "invalid number of arguments (" +
                                      afterColon(msg, "wrong number of arguments to function ") + ")");
    std::string detail = msg.find(": ") == std::string::npos ? msg : msg.substr(msg.find(": ") + 2);
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
        return DatabaseError(1, "unique constraint (" + (db ? uniqueConstraintName(db, detail) : detail) +
                                    ") violated");
    if (ext == SQLITE_CONSTRAINT_NOTNULL) {
        if (ctx == "UPDATE") return DatabaseError(1407, "cannot update (" + detail + ") to NULL");
        return DatabaseError(1400, "cannot insert NULL into (" + detail + ")");
    }
    if (ext == SQLITE_CONSTRAINT_FOREIGNKEY) {
        if (!statementSql.empty()) return foreignKeyError(db, statementSql, expandedSql);
        if (ctx == "DELETE") return DatabaseError(2292, "integrity constraint violated - child record found");
        return DatabaseError(2291, "integrity constraint violated - parent key not found");
    }
    if (ext == SQLITE_CONSTRAINT_COMMITHOOK)
        return DatabaseError(2050,
                             "transaction rolled back: the database link cannot commit both databases as "
                             "one while another program keeps one of them in write-ahead logging (close "
                             "the other programs on it and connect again)");
    if (ext == SQLITE_CONSTRAINT_CHECK) {
        // a declared text length: "ORA-12899 SCHEMA.TABLE.COLUMN n"
        static const std::regex length(R"(ORA-12899 (?:([^ .]+)\.)?([^ .]+)\.([^ ]+) (\d+))");
        std::smatch m;
        if (std::regex_search(msg, m, length))
            return DatabaseError(12899, "value too large for column " +
                                            (m[1].matched ? "\"" + m[1].str() + "\"." : std::string()) +
                                            "\"" + m[2].str() + "\".\"" + m[3].str() +
                                            "\" (maximum: " + m[4].str() + ")");
        return DatabaseError(2290, "check constraint violated (" + msg + ")");
    }
    if (rc == SQLITE_READONLY || ext == SQLITE_READONLY)
        return DatabaseError(16000, "database open for read-only access");
    if (rc == SQLITE_NOTADB) return DatabaseError(1122, "database file is not a database (" + msg + ")");
    // Another program's write: a snapshot that went stale before this transaction could write is
    // the server's serialisation failure; waiting longer than the timeout is a busy resource.
    if (ext == SQLITE_BUSY_SNAPSHOT)
        return DatabaseError(8177, "can't serialize access for this transaction (" + msg + ")");
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED || (ext & 0xff) == SQLITE_BUSY)
        return DatabaseError(54, "resource busy and acquire with NOWAIT specified or timeout expired (" +
                                     msg + LockWait::noteOf(db) + ")");
    if (rc == SQLITE_CANTOPEN) return DatabaseError(1157, "cannot identify/lock data file (" + msg + ")");
    if (msg.find("syntax error") != std::string::npos || startsWith(msg, "incomplete input"))
        return DatabaseError(900, "invalid SQL statement (" + msg + ")");
    if (startsWith(msg, "Expression tree is too large") || startsWith(msg, "too many terms") ||
        msg.find("parser stack overflow") != std::string::npos)
        return DatabaseError(0, "not supported by this server: an expression nested or chained this deep (" +
                                    msg + ")");
    if (startsWith(msg, "ambiguous column name: "))
        return DatabaseError(918, "column ambiguously defined (" +
                                      afterColon(msg, "ambiguous column name: ") + ")");
    if (startsWith(msg, "table ") && msg.find(" already exists") != std::string::npos)
        return DatabaseError(955, "name is already used by an existing object (" + msg + ")");
    // "table T has 3 columns but 2 values were supplied", "2 values for 3 columns"
    static const std::regex counts(
        R"((?:has (\d+) columns but (\d+) values were supplied)|(?:^(\d+) values for (\d+) columns))");
    if (std::smatch m; std::regex_search(msg, m, counts)) {
        long columns = std::stol(m[1].matched ? m[1].str() : m[4].str());
        long values = std::stol(m[1].matched ? m[2].str() : m[3].str());
        return values < columns ? DatabaseError(947, "not enough values")
                                : DatabaseError(913, "too many values");
    }
    return DatabaseError(0, "ORA-00600: internal error (" + msg + ")");
}

Value fromSqlite(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Value(std::int64_t(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        if (sqlite3_value_subtype(v) == kDateSubtype) return Value::date(sqlite3_value_double(v));
        return Value(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return Value(std::string(t, std::size_t(sqlite3_value_bytes(v))));
    }
    case SQLITE_BLOB: {
        Blob b;
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_value_blob(v));
        b.bytes.assign(p, p + sqlite3_value_bytes(v));
        return Value(std::move(b));
    }
    default:
        return Value();
    }
}

void toSqlite(sqlite3_context* ctx, const Value& v)
{
    switch (v.type()) {
    case ValueType::Null:
        sqlite3_result_null(ctx);
        break;
    case ValueType::Integer:
        sqlite3_result_int64(ctx, v.integer());
        break;
    case ValueType::Real:
        sqlite3_result_double(ctx, v.real());
        break;
    case ValueType::Text:
        sqlite3_result_text(ctx, v.text().data(), int(v.text().size()), SQLITE_TRANSIENT);
        break;
    case ValueType::Blob:
        sqlite3_result_blob(ctx, v.blob().bytes.data(), int(v.blob().bytes.size()), SQLITE_TRANSIENT);
        break;
    case ValueType::Date:
        sqlite3_result_double(ctx, v.days());
        sqlite3_result_subtype(ctx, kDateSubtype);
        break;
    }
}

void bindValue(sqlite3* db, sqlite3_stmt* st, int i, const Value& v)
{
    int rc = SQLITE_OK;
    switch (v.type()) {
    case ValueType::Null:
        rc = sqlite3_bind_null(st, i);
        break;
    case ValueType::Integer:
        rc = sqlite3_bind_int64(st, i, v.integer());
        break;
    case ValueType::Real:
        rc = sqlite3_bind_double(st, i, v.real());
        break;
    case ValueType::Date:
        rc = sqlite3_bind_double(st, i, v.days());
        break;
    case ValueType::Text:
        rc = sqlite3_bind_text(st, i, v.text().data(), int(v.text().size()), SQLITE_TRANSIENT);
        break;
    case ValueType::Blob:
        rc = sqlite3_bind_blob(st, i, v.blob().bytes.data(), int(v.blob().bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK) throw translateError(db, rc);
}

// ORA_FIT(value, precision, scale) of a number that has no more decimals than the scale and fits
// the precision: the number itself, an integral one as an integer (`integral` and `whole`), the rest
// as `x`; false where the fitting has to round or refuse it.
bool fitsAsItStands(bool integer, std::int64_t i, double x, int precision, int scale, bool& integral,
                    std::int64_t& whole)
{
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                        1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    if (!(precision > scale && scale >= 0 && precision - scale <= 15 && scale <= 15)) return false;
    const double limit = kPow10[precision - scale];
    if (integer) {
        integral = true;
        whole = i;
        return i < limit && i > -limit;
    }
    if (!(x < limit && x > -limit)) return false;
    for (int s = 0; s <= scale; ++s) {
        const double r = std::nearbyint(x * kPow10[s]);
        if (r / kPow10[s] != x) continue;
        integral = s == 0;
        whole = std::int64_t(r);
        return true;
    }
    return false;
}

// How an INSERT's value reads its bind, where the value is the bind alone under one call.
struct BindReading
{
    enum Kind
    {
        AsItStands, // the bind alone
        AsNumber,   // ORA_AS_NUMBER(:b)
        AsDate,     // ORA_AS_DATE(:b)
        Fit         // ORA_FIT(:b, precision, scale)
    } kind = AsItStands;
    int precision = 0, scale = 0;
};

// An INSERT ... VALUES whose values are binds each read once, alone or under ORA_AS_NUMBER,
// ORA_AS_DATE or ORA_FIT, has a second form with the bare binds: a row whose values those calls
// would give back as they are (a number fitting its column, a date) is written by it, at no call of
// a function per value. The calls' results differ from the values only in the date mark that a
// function argument reads, which a value written to a column does not keep. Empty where the
// statement is of no such form.
std::string bareInsert(const std::string& sql, std::vector<BindReading>& readings)
{
    std::vector<Token> toks;
    try {
        toks = tokenize(sql);
    } catch (const DatabaseError&) {
        return {};
    }
    if (toks.size() < 8 || !toks[0].isWord("INSERT") || !toks[1].isWord("INTO")) return {};
    if (toks.back().kind == Tok::End) toks.pop_back();
    std::size_t values = 0;
    int depth = 0;
    std::vector<std::string> binds;
    for (std::size_t k = 0; k < toks.size(); ++k) {
        const Token& t = toks[k];
        if (t.is("(")) ++depth;
        if (t.is(")")) --depth;
        if (depth == 0 && t.isWord("VALUES") && !values) values = k;
        if (t.is("?")) return {};
        if (t.kind == Tok::Bind) {
            if (std::find(binds.begin(), binds.end(), t.upper) != binds.end()) return {};
            binds.push_back(t.upper);
        }
    }
    if (!values || values + 2 >= toks.size() || !toks[values + 1].is("(") || !toks.back().is(")")) return {};
    std::string out = sql.substr(0, toks[values + 1].pos + 1);
    std::size_t copied = toks[values + 1].pos + 1;
    std::map<std::string, BindReading> byName;
    bool bare = false;
    std::size_t start = values + 2;
    depth = 0;
    for (std::size_t k = start; k < toks.size(); ++k) {
        if (toks[k].is("(")) ++depth;
        const bool end = (depth == 0 && toks[k].is(",")) || k + 1 == toks.size();
        if (toks[k].is(")")) --depth;
        if (!end) continue;
        if (k + 1 == toks.size() && depth != -1) return {};
        if (depth < 0 && k + 1 != toks.size()) return {};
        const std::size_t n = k - start; // the value's tokens: [start, k)
        const Token& first = toks[start];
        BindReading r;
        const Token* bind = nullptr;
        if (n == 4 && first.kind == Tok::Ident && toks[start + 1].is("(") &&
            toks[start + 2].kind == Tok::Bind && toks[start + 3].is(")") &&
            (first.upper == "ORA_AS_NUMBER" || first.upper == "ORA_AS_DATE")) {
            r.kind = first.upper == "ORA_AS_NUMBER" ? BindReading::AsNumber : BindReading::AsDate;
            bind = &toks[start + 2];
        } else if (n == 8 && first.isWord("ORA_FIT") && toks[start + 1].is("(") &&
                   toks[start + 2].kind == Tok::Bind && toks[start + 3].is(",") &&
                   toks[start + 4].kind == Tok::Number && toks[start + 5].is(",") &&
                   toks[start + 6].kind == Tok::Number && toks[start + 7].is(")")) {
            r.kind = BindReading::Fit;
            r.precision = std::atoi(toks[start + 4].text.c_str());
            r.scale = std::atoi(toks[start + 6].text.c_str());
            bind = &toks[start + 2];
        }
        if (bind) {
            out.append(sql, copied, first.pos - copied);
            out += bind->text;
            copied = toks[k - 1].pos + 1; // past the call's ")"
            byName[bind->upper] = r;
            bare = true;
        }
        start = k + 1;
    }
    if (!bare) return {};
    out.append(sql, copied, std::string::npos);
    readings.clear();
    for (const std::string& b : binds) {
        auto it = byName.find(b);
        readings.push_back(it == byName.end() ? BindReading{} : it->second);
    }
    return out;
}

// The connections of a session that only read, one cursor's read on each at a time.
class Readers
{
public:
    virtual ~Readers() = default;
    // `sql` prepared on a reading connection that no other statement reads on, or null where the
    // statement must read on the session's own connection.
    virtual sqlite3_stmt* openReading(const char* sql, sqlite3** db) = 0;
    virtual void closeReading(sqlite3* db, sqlite3_stmt* st) = 0;
};

class SqliteStatement final : public EngineStatement
{
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* st, std::string kind, Readers* readers)
        : db_(db), st_(st), kind_(std::move(kind)), mainDb_(db), mainSt_(st), readers_(readers)
    {
    }
    ~SqliteStatement() override
    {
        leaveReading();
        sqlite3_finalize(mainSt_);
        sqlite3_finalize(bare_);
        if (turn_) turn_->ended();
    }

    // A statement that takes the file's write lock waits for its turn in the line of its writers.
    void takeTurns(std::shared_ptr<WriteTurn> turn, bool writes)
    {
        turn_ = std::move(turn);
        writes_ = writes;
    }

    // The INSERT's form with bare binds (bareInsert) beside it, and how the statement reads each bind.
    void keepBareForm(sqlite3_stmt* bare, std::vector<BindReading> readings)
    {
        bare_ = bare;
        readings_ = std::move(readings);
        held_.assign(readings_.size(), Held());
        lent_.assign(readings_.size(), nullptr);
        asTheyStand_.assign(readings_.size(), true);
    }

    int parameterCount() const override { return sqlite3_bind_parameter_count(st_); }
    std::string parameterName(int i) const override
    {
        const char* n = sqlite3_bind_parameter_name(st_, i);
        if (!n) return {};
        return asciiUpper(n + 1);
    }
    void bind(int i, const Value& v) override
    {
        if (!bare_ || i < 1 || std::size_t(i) > held_.size()) return bindValue(db_, st_, i, v);
        const std::size_t k = std::size_t(i - 1);
        lent_[k] = nullptr;
        asTheyStand_[k] = bareValue(readings_[k], v, held_[k]);
    }
    // A text or blob that the statement reads as it stands is read where it is lent; so is a blob
    // of any other statement (an attachment of many megabytes is not copied to be written).
    void lend(int i, const Value& v) override
    {
        if (!bare_ || i < 1 || std::size_t(i) > held_.size() ||
            readings_[std::size_t(i - 1)].kind != BindReading::AsItStands) {
            if (bare_ || v.type() != ValueType::Blob) return bind(i, v);
            const auto& bytes = v.blob().bytes;
            const int rc = sqlite3_bind_blob(st_, i, bytes.data(), int(bytes.size()), SQLITE_STATIC);
            if (rc != SQLITE_OK) throw translateError(db_, rc);
            return;
        }
        lent_[std::size_t(i - 1)] = &v;
        asTheyStand_[std::size_t(i - 1)] = true;
    }
    void clearBindings() override
    {
        sqlite3_clear_bindings(st_);
        if (!bare_) return;
        sqlite3_clear_bindings(bare_);
        std::fill(held_.begin(), held_.end(), Held());
        std::fill(lent_.begin(), lent_.end(), nullptr);
    }
    bool step() override
    {
        sqlite3_stmt* const st = bare_ ? bindHeld() : st_;
        if (turn_) turn_->before(writes_ && db_ == mainDb_);
        int rc = sqlite3_step(st);
        if (turn_) turn_->after();
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        const char* text = sqlite3_sql(st);
        std::string original, expanded;
        if (sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_FOREIGNKEY && text) {
            original = text;
            if (char* x = sqlite3_expanded_sql(st)) {
                expanded = x;
                sqlite3_free(x);
            }
        }
        DatabaseError e = translateError(db_, rc, kind_, original, expanded);
        sqlite3_reset(st);
        throw e;
    }
    void reset() override
    {
        sqlite3_reset(st_);
        if (bare_) sqlite3_reset(bare_);
        leaveReading();
        if (turn_) turn_->ended();
    }
    // A grid outside the session's transaction reads on a connection of its own: the read that a
    // cursor left partly read keeps open (on what was committed when it began) then holds back
    // neither the session's later statements, which begin reads of their own, nor its writes.
    bool browse(bool apart) override
    {
        if (!apart || !readers_ || st_ != mainSt_) return false;
        sqlite3* db = nullptr;
        sqlite3_stmt* st = readers_->openReading(sqlite3_sql(mainSt_), &db);
        if (!st) return false;
        sqlite3_reset(mainSt_);
        db_ = db;
        st_ = st;
        return true;
    }
    int columnCount() const override { return sqlite3_column_count(st_); }
    std::string columnName(int i) const override
    {
        const char* n = sqlite3_column_name(st_, i);
        return n ? n : "";
    }
    ColumnKind declaredKind(int i) const override { return kindOfDeclared(sqlite3_column_decltype(st_, i)); }
    int declaredLength(int i) const override { return lengthOfDeclared(sqlite3_column_decltype(st_, i)); }
    // The row's value looked up once, and read as a function's argument is: each column call of
    // the engine's would look it up again.
    Value column(int i, ColumnKind hint) const override
    {
        sqlite3_value* v = sqlite3_column_value(st_, i);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: {
            const std::int64_t n = sqlite3_value_int64(v);
            if (hint == ColumnKind::Date) return Value::date(double(n));
            return Value(n);
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(v);
            if (hint == ColumnKind::Date || sqlite3_value_subtype(v) == kDateSubtype) return Value::date(d);
            return Value(d);
        }
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
            if (!t) throw std::bad_alloc();
            return Value(std::string(t, std::size_t(sqlite3_value_bytes(v))));
        }
        case SQLITE_BLOB: {
            Blob b;
            const auto* p = static_cast<const std::uint8_t*>(sqlite3_value_blob(v));
            b.bytes.assign(p, p + sqlite3_value_bytes(v));
            return Value(std::move(b));
        }
        default:
            return Value();
        }
    }
    bool columnIsNull(int i) const override
    {
        int t = sqlite3_column_type(st_, i);
        return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_column_bytes(st_, i) == 0);
    }
    double columnDouble(int i) const override { return sqlite3_column_double(st_, i); }
    std::int64_t columnInteger(int i) const override { return sqlite3_column_int64(st_, i); }
    std::string_view columnText(int i) const override
    {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        return t ? std::string_view(t, std::size_t(sqlite3_column_bytes(st_, i))) : std::string_view();
    }
    bool readOnly() const override { return sqlite3_stmt_readonly(st_) != 0; }

private:
    // One value bound, as the bare form takes it: a number or NULL as it stands, anything else
    // as a Value (or where it was lent).
    struct Held
    {
        enum Kind
        {
            Null,
            Integer,
            Real,
            Other
        } kind = Null;
        std::int64_t integer = 0;
        double real = 0;
        Value other;
    };

    // The value that `r` reads from `v`, where it reads it as it stands, as the call would give it
    // back; false where only the call can read it (`out` then `v` itself).
    static bool bareValue(const BindReading& r, const Value& v, Held& out)
    {
        auto asNumber = [&](bool integer) {
            out.kind = integer ? Held::Integer : Held::Real;
            if (integer)
                out.integer = v.integer();
            else
                out.real = v.toDouble();
        };
        auto asItself = [&] {
            switch (v.type()) {
            case ValueType::Null:
                out.kind = Held::Null;
                break;
            case ValueType::Integer:
                asNumber(true);
                break;
            case ValueType::Real:
            case ValueType::Date:
                asNumber(false);
                break;
            default:
                out.kind = Held::Other;
                out.other = v;
            }
        };
        switch (r.kind) {
        case BindReading::AsItStands:
            asItself();
            return true;
        case BindReading::AsNumber:
            asItself();
            return !v.isText();
        case BindReading::AsDate:
            if (v.isNumber() || v.isDate()) {
                asNumber(false);
                return true;
            }
            asItself();
            return v.isNull();
        case BindReading::Fit: {
            bool integral = false;
            std::int64_t whole = 0;
            if ((v.isNumber() || v.isDate()) &&
                fitsAsItStands(v.type() == ValueType::Integer,
                               v.type() == ValueType::Integer ? v.integer() : 0, v.toDouble(), r.precision,
                               r.scale, integral, whole)) {
                asNumber(false);
                if (integral) {
                    out.kind = Held::Integer;
                    out.integer = whole;
                }
                return true;
            }
            asItself();
            return v.isNull();
        }
        }
        return false;
    }

    // Binds the values held to the bare form where each one stands as it is, else to the statement
    // itself: SQLite reads them as it steps, and every one is bound anew before the next step.
    sqlite3_stmt* bindHeld()
    {
        const bool bare = std::all_of(asTheyStand_.begin(), asTheyStand_.end(), [](bool b) { return b; });
        sqlite3_stmt* const st = bare ? bare_ : st_;
        for (std::size_t k = 0; k < held_.size(); ++k) {
            const Held& h = held_[k];
            const int i = int(k + 1);
            int rc = SQLITE_OK;
            const Value* v = lent_[k] ? lent_[k] : h.kind == Held::Other ? &h.other : nullptr;
            if (!v) {
                rc = h.kind == Held::Integer ? sqlite3_bind_int64(st, i, h.integer)
                     : h.kind == Held::Real  ? sqlite3_bind_double(st, i, h.real)
                                             : sqlite3_bind_null(st, i);
            } else if (v->isText()) {
                rc = sqlite3_bind_text(st, i, v->text().data(), int(v->text().size()), SQLITE_STATIC);
            } else if (v->type() == ValueType::Blob) {
                rc = sqlite3_bind_blob(st, i, v->blob().bytes.data(), int(v->blob().bytes.size()),
                                       SQLITE_STATIC);
            } else {
                bindValue(db_, st, i, *v);
            }
            if (rc != SQLITE_OK) throw translateError(db_, rc);
        }
        return st;
    }

    void leaveReading()
    {
        if (st_ == mainSt_) return;
        readers_->closeReading(db_, st_);
        db_ = mainDb_;
        st_ = mainSt_;
    }

    sqlite3* db_;
    sqlite3_stmt* st_;
    std::string kind_;
    sqlite3* mainDb_;
    sqlite3_stmt* mainSt_;
    Readers* readers_;
    std::shared_ptr<WriteTurn> turn_;
    bool writes_ = false;
    sqlite3_stmt* bare_ = nullptr;
    std::vector<BindReading> readings_;
    std::vector<Held> held_;         // the values of the last binding, as the bare form takes them
    std::vector<const Value*> lent_; // or where they were lent
    std::vector<bool> asTheyStand_;  // each one's reading gives it back as it stands
};

// ---- pipelined routines as table-valued functions ---------------------------------------------

struct PipeVtab
{
    sqlite3_vtab base{};
    Session* session = nullptr;
    std::string name;
    std::size_t columns = 0;
    std::size_t params = 0;
};

struct PipeCursor
{
    sqlite3_vtab_cursor base{};
    std::vector<std::vector<Value>> rows;
    std::size_t at = 0;
};

struct PipeAux
{
    Session* session;
    std::string name;
};

int pipeConnect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char** err)
{
    auto* a = static_cast<PipeAux*>(aux);
    const auto* list = a->session->routines().overloads(a->name);
    if (!list || list->empty()) {
        *err = sqlite3_mprintf("ORA-00904: \"%s\": invalid identifier", a->name.c_str());
        return SQLITE_ERROR;
    }
    const Routine& r = list->front();
    std::string ddl = "CREATE TABLE x(";
    for (std::size_t i = 0; i < r.columns.size(); ++i)
        ddl += (i ? ", \"" : "\"") + r.columns[i] + "\"";
    for (std::size_t i = 0; i < r.params.size(); ++i)
        ddl += ", \"ARG_" + r.params[i].name + "\" HIDDEN";
    ddl += ")";
    int rc = sqlite3_declare_vtab(db, ddl.c_str());
    if (rc != SQLITE_OK) return rc;
    auto* v = new PipeVtab;
    v->session = a->session;
    v->name = a->name;
    v->columns = r.columns.size();
    v->params = r.params.size();
    *out = &v->base;
    return SQLITE_OK;
}

int pipeDisconnect(sqlite3_vtab* v)
{
    delete reinterpret_cast<PipeVtab*>(v);
    return SQLITE_OK;
}

int pipeBestIndex(sqlite3_vtab* vt, sqlite3_index_info* info)
{
    auto* v = reinterpret_cast<PipeVtab*>(vt);
    int argIndex = 1;
    std::vector<int> order(v->params, -1);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.iColumn < int(v->columns)) continue;
        if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ) return SQLITE_CONSTRAINT;
        order[std::size_t(c.iColumn) - v->columns] = i;
    }
    int given = 0;
    for (std::size_t p = 0; p < v->params; ++p) {
        if (order[p] < 0) break;
        info->aConstraintUsage[order[p]].argvIndex = argIndex++;
        info->aConstraintUsage[order[p]].omit = 1;
        ++given;
    }
    info->idxNum = given;
    info->estimatedCost = 10;
    return SQLITE_OK;
}

int pipeOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out)
{
    auto* c = new PipeCursor;
    *out = &c->base;
    return SQLITE_OK;
}

int pipeClose(sqlite3_vtab_cursor* c)
{
    delete reinterpret_cast<PipeCursor*>(c);
    return SQLITE_OK;
}

int pipeFilter(sqlite3_vtab_cursor* cur, int idxNum, const char*, int argc, sqlite3_value** argv)
{
    auto* c = reinterpret_cast<PipeCursor*>(cur);
    auto* v = reinterpret_cast<PipeVtab*>(cur->pVtab);
    Args args;
    for (int i = 0; i < argc && i < idxNum; ++i)
        args.push_back(fromSqlite(argv[i]));
    const Routine* r = v->session->routines().find(v->name, args.size());
    try {
        if (!r)
            throw DatabaseError(6553,
                                "PLS-306: wrong number or types of arguments in call to '" + v->name + "'");
        for (std::size_t i = args.size(); i < r->params.size(); ++i)
            args.push_back(*r->params[i].defaultValue);
        convertArguments(*r, args, v->session->nls());
        c->rows = r->rows(*v->session, args);
        c->at = 0;
    } catch (const std::exception& e) {
        sqlite3_free(v->base.zErrMsg);
        v->base.zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int pipeNext(sqlite3_vtab_cursor* cur)
{
    reinterpret_cast<PipeCursor*>(cur)->at++;
    return SQLITE_OK;
}

int pipeEof(sqlite3_vtab_cursor* cur)
{
    auto* c = reinterpret_cast<PipeCursor*>(cur);
    return c->at >= c->rows.size();
}

int pipeColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int i)
{
    auto* c = reinterpret_cast<PipeCursor*>(cur);
    const auto& row = c->rows[c->at];
    if (std::size_t(i) < row.size())
        toSqlite(ctx, row[std::size_t(i)]);
    else
        sqlite3_result_null(ctx);
    return SQLITE_OK;
}

int pipeRowid(sqlite3_vtab_cursor* cur, sqlite_int64* id)
{
    *id = sqlite_int64(reinterpret_cast<PipeCursor*>(cur)->at);
    return SQLITE_OK;
}

sqlite3_module pipeModule()
{
    sqlite3_module m{};
    m.iVersion = 0;
    m.xCreate = nullptr; // eponymous only: the routine is the table
    m.xConnect = pipeConnect;
    m.xBestIndex = pipeBestIndex;
    m.xDisconnect = pipeDisconnect;
    m.xDestroy = pipeDisconnect;
    m.xOpen = pipeOpen;
    m.xClose = pipeClose;
    m.xFilter = pipeFilter;
    m.xNext = pipeNext;
    m.xEof = pipeEof;
    m.xColumn = pipeColumn;
    m.xRowid = pipeRowid;
    return m;
}

// ---- the engine --------------------------------------------------------------------------------

class SqliteEngine;

struct BuiltinAux
{
    SqliteEngine* engine;
    BuiltinFn fn;
    int minArgs, maxArgs;
    std::string name;
};

struct RoutineAux
{
    Session* session;
    std::string name;
    std::size_t argc;
    // the overload found for argc, valid while the registry keeps its generation
    const Routine* routine = nullptr;
    std::uint64_t generation = ~std::uint64_t(0);
    Args scratch;
    bool busy = false;
};

class SqliteEngine final : public Engine, private Readers
{
public:
    SqliteEngine(Session& s, const SessionOptions& o) : session_(s), path_(o.path), readOnly_(o.readOnly)
    {
        int flags = o.readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        flags |= SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(o.path.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            DatabaseError e = translateError(db_, rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw e;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        if (o.lockWaitSeconds < 0 || o.lockWaitSeconds > 3600) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw DatabaseError(
                0, "the wait for another program's write must lie between 0 and 3600 seconds, not " +
                       std::to_string(o.lockWaitSeconds));
        }
        sqlite3_commit_hook(db_, &SqliteEngine::transactionEnded, this);
        sqlite3_rollback_hook(db_, &SqliteEngine::transactionRolledBack, this);
        sqlite3_set_authorizer(db_, &SqliteEngine::authorizeLinked, this);
        lockWait_ = std::make_unique<LockWait>(db_, o.path);
        lockWait_->setMilliseconds(o.lockWaitSeconds * 1000);
        if (!o.readOnly && o.path != ":memory:" && !o.path.empty())
            turn_ = std::make_shared<WriteTurn>(db_, o.path, *lockWait_);
        try {
            // Reading the schema tells a database from any other file.
            exec("PRAGMA schema_version");
            exec("PRAGMA foreign_keys = ON");
            exec("PRAGMA case_sensitive_like = ON");
            // a file of a linked pair keeps its rollback journal (attach)
            if (!o.readOnly && o.path != ":memory:" && !o.path.empty() && !marked("main"))
                exec("PRAGMA journal_mode = WAL");
            wal_ = journalMode() == "WAL";
            if (wal_ && turn_) sqlite3_wal_hook(db_, &SqliteEngine::committed, this);
        } catch (...) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw;
        }
        target_ = db_;
        registerBuiltins();
        module_ = pipeModule();
    }

    ~SqliteEngine() override
    {
        if (turn_) turn_->close();
        lockWait_.reset();
        sqlite3_finalize(shadowing_);
        for (Reader& r : readers_) {
            r.finalize();
            sqlite3_close_v2(r.db);
        }
        if (db_) sqlite3_close_v2(db_);
    }

    std::string journalMode(const std::string& database = "main")
    {
        sqlite3_stmt* st = nullptr;
        std::string mode;
        const std::string sql = "PRAGMA \"" + database + "\".journal_mode";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            if (const auto* t = sqlite3_column_text(st, 0)) mode = reinterpret_cast<const char*>(t);
        sqlite3_finalize(st);
        return asciiUpper(mode);
    }

    // A reading connection sees the data's file as committed (the write-ahead log lets a read
    // keep its state without holding back writers), none of the session's own: not its
    // transaction, which holds the grids it opens, nor its temporary tables and views, whose
    // statements fail to prepare there and so read on the session's connection. A temporary one
    // of the same name as a table of the file would be read as the file's: then every grid reads on
    // the session's connection. So do grids of linked databases and routines, which a reading
    // connection does not know.
    sqlite3_stmt* openReading(const char* sql, sqlite3** db) override
    {
        if (!wal_ || !sql || !autocommit() || tempShadowsTheFile()) return nullptr;
        Reader* r = nullptr;
        for (Reader& each : readers_)
            if (!each.busy) r = &each;
        if (!r) {
            if (readers_.size() >= kMaxReaders) return nullptr;
            sqlite3* rdb = openReader();
            if (!rdb) return nullptr;
            r = &readers_.emplace_back();
            r->db = rdb;
        }
        sqlite3_stmt*& st = r->prepared[sql];
        if (!st &&
            (sqlite3_prepare_v3(r->db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK ||
             !st)) {
            sqlite3_finalize(st);
            r->prepared.erase(sql);
            return nullptr;
        }
        r->busy = true;
        *db = r->db;
        return st;
    }
    // The statement stays prepared for the next grid of the same query, ended and unbound.
    void closeReading(sqlite3* db, sqlite3_stmt* st) override
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        for (Reader& r : readers_) {
            if (r.db != db) continue;
            r.busy = false;
            if (r.prepared.size() > kMaxPrepared) r.finalize();
        }
    }
    bool tempShadowsTheFile()
    {
        if (!shadowing_ &&
            sqlite3_prepare_v3(db_,
                               "SELECT 1 FROM temp.sqlite_master t WHERE EXISTS (SELECT 1 FROM "
                               "main.sqlite_master m WHERE m.name = t.name COLLATE NOCASE)",
                               -1, SQLITE_PREPARE_PERSISTENT, &shadowing_, nullptr) != SQLITE_OK)
            return true;
        const int rc = sqlite3_step(shadowing_);
        sqlite3_reset(shadowing_);
        return rc != SQLITE_DONE;
    }
    sqlite3* openReader()
    {
        sqlite3* rdb = nullptr;
        if (sqlite3_open_v2(path_.c_str(), &rdb, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(rdb);
            return nullptr;
        }
        sqlite3_extended_result_codes(rdb, 1);
        sqlite3_db_config(rdb, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(rdb, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_busy_timeout(rdb, 5000);
        target_ = rdb;
        try {
            registerBuiltins();
        } catch (const DatabaseError&) {
            target_ = db_;
            sqlite3_close(rdb);
            return nullptr;
        }
        target_ = db_;
        if (sqlite3_exec(rdb, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(rdb);
            return nullptr;
        }
        return rdb;
    }

    Translation translate(const std::vector<Token>& tokens) override
    {
        return rewriteStatement(tokens, *this);
    }

    std::unique_ptr<EngineStatement> prepare(const std::string& sql) override
    {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        std::set<std::string> linked;
        if (!attached_.empty()) {
            linked = linkedNames(sql);
            addLinkedForeignKeys(db_, attached_, linked);
            linked_ = &linked;
            denied_.clear();
        }
        writesFile_ = writesTemp_ = false;
        int rc = sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
        linked_ = nullptr;
        if (rc != SQLITE_OK && !denied_.empty())
            throw DatabaseError(942, "table or view does not exist (" + denied_ + ")");
        if (rc != SQLITE_OK) throw translateError(db_, rc);
        if (!st) throw DatabaseError(900, "invalid SQL statement (empty)");
        std::string kind;
        for (char c : sql) {
            if (c == ' ' || c == '(') break;
            kind += char(std::toupper(static_cast<unsigned char>(c)));
        }
        auto statement = std::make_unique<SqliteStatement>(db_, st, kind, static_cast<Readers*>(this));
        if (turn_) statement->takeTurns(turn_, takesTheWriteLock(st));
        if (kind == "INSERT" && attached_.empty()) keepBareForm(*statement, sql, st);
        return statement;
    }

    // The INSERT's form with bare binds, where it has one and it takes the same binds in the same order.
    void keepBareForm(SqliteStatement& statement, const std::string& sql, sqlite3_stmt* st)
    {
        std::vector<BindReading> readings;
        const std::string bareSql = bareInsert(sql, readings);
        if (bareSql.empty() || int(readings.size()) != sqlite3_bind_parameter_count(st)) return;
        sqlite3_stmt* bare = nullptr;
        if (sqlite3_prepare_v3(db_, bareSql.c_str(), int(bareSql.size()), SQLITE_PREPARE_PERSISTENT, &bare,
                               nullptr) != SQLITE_OK ||
            !bare) {
            sqlite3_finalize(bare);
            return;
        }
        bool same = sqlite3_bind_parameter_count(bare) == sqlite3_bind_parameter_count(st);
        for (int i = 1; same && i <= sqlite3_bind_parameter_count(st); ++i) {
            const char* a = sqlite3_bind_parameter_name(st, i);
            const char* b = sqlite3_bind_parameter_name(bare, i);
            same = a && b && std::strcmp(a, b) == 0;
        }
        if (!same) {
            sqlite3_finalize(bare);
            return;
        }
        statement.keepBareForm(bare, std::move(readings));
    }

    // One statement, never a list: a second statement in the text is refused, not run.
    void exec(const std::string& sql) override
    {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &st, &tail);
        if (rc != SQLITE_OK) throw translateError(db_, rc);
        while (tail && (*tail == ' ' || *tail == '\n' || *tail == '\t' || *tail == '\r' || *tail == ';'))
            ++tail;
        if (tail && *tail) {
            sqlite3_finalize(st);
            throw DatabaseError(911, "invalid character ';' (one statement at a time)");
        }
        if (!st) return;
        // the engine's own statements that take the lock are its transactions' starts; a DDL
        // statement (CREATE TABLE IF NOT EXISTS at every start) tries the lock as SQLite does
        if (turn_) turn_->before(beginsAWrite(st));
        do
            rc = sqlite3_step(st);
        while (rc == SQLITE_ROW);
        DatabaseError e = translateError(db_, rc);
        sqlite3_finalize(st);
        if (turn_) turn_->after();
        if (rc != SQLITE_DONE) throw e;
    }

    static bool beginsAWrite(sqlite3_stmt* st)
    {
        const char* sql = sqlite3_sql(st);
        return sql && (sqlite3_strnicmp(sql, "BEGIN IMMEDIATE", 15) == 0 ||
                       sqlite3_strnicmp(sql, "BEGIN EXCLUSIVE", 15) == 0);
    }
    // The statement just prepared takes the file's write lock: it begins a write transaction or
    // writes, and not only the connection's temporary tables.
    bool takesTheWriteLock(sqlite3_stmt* st) const
    {
        return beginsAWrite(st) || (!sqlite3_stmt_readonly(st) && (writesFile_ || !writesTemp_));
    }

    void setLockWait(int milliseconds) override { lockWait_->setMilliseconds(milliseconds); }

    std::uint64_t writeTransaction() const override
    {
        return sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE ? transactionsEnded_ + 1 : 0;
    }
    static int transactionEnded(void* self)
    {
        auto* e = static_cast<SqliteEngine*>(self);
        if (e->tornByTheLink()) return 1; // rolled back instead
        ++e->transactionsEnded_;
        return 0;
    }
    static void transactionRolledBack(void* self) { ++static_cast<SqliteEngine*>(self)->transactionsEnded_; }
    // A commit to the log, its lock let go: the turn passes on at once, and the log is folded back
    // into the file every 1000 pages, as SQLite's own hook does, outside the turn.
    static int committed(void* self, sqlite3* db, const char* name, int pages)
    {
        auto* e = static_cast<SqliteEngine*>(self);
        if (std::strcmp(name, "main") == 0) e->turn_->ended();
        if (pages >= 1000) sqlite3_wal_checkpoint(db, name);
        return SQLITE_OK;
    }

    std::int64_t changes() const override { return sqlite3_changes64(db_); }
    // While a trigger fires, its statements belong to the one that fired it, as to a transaction.
    bool autocommit() const override { return sqlite3_get_autocommit(db_) != 0 && firing_ == 0; }

    void attach(const std::string& path, const std::string& name) override
    {
        sqlite3_stmt* st = nullptr;
        std::string sql = "ATTACH DATABASE ?1 AS \"" + name + "\"";
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, path.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
        }
        DatabaseError e = translateError(db_, rc);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) throw e;
        attached_.insert(asciiUpper(name));
        if (!readOnly_) {
            const bool here = keepRollbackJournal("main");
            linkCommitsAsOne_ = keepRollbackJournal(name) && here;
            wal_ = journalMode() == "WAL";
        }
        sqlite3_set_authorizer(db_, &SqliteEngine::authorizeLinked, this);
    }

    // In write-ahead logging SQLite commits each attached file on its own: a program that dies
    // between the two commits leaves a box moved through the link on neither side or on both. With
    // rollback journals on both files, a commit that writes both binds their journals in one more
    // journal beside the data's file, whose deletion is the moment both commit; the next program
    // that opens either file plays back a journal left behind, so each file holds all of the
    // transaction or none of it. A file once so switched is marked, and no session returns it to
    // write-ahead logging. The switch needs the file to itself: while another program has it open in
    // write-ahead logging it stays so, and a commit that writes both files is refused
    // (tornByTheLink) until a later connection finds the file free.
    bool keepRollbackJournal(const std::string& database)
    {
        const std::string q = "\"" + database + "\"";
        try {
            if (journalMode(database) == "WAL") exec("PRAGMA " + q + ".journal_mode = DELETE");
        } catch (const DatabaseError&) {
            return false; // another program has it open
        }
        const std::string mode = journalMode(database);
        if (mode != "DELETE" && mode != "TRUNCATE" && mode != "PERSIST") return false;
        try {
            if (!marked(database))
                exec("CREATE TABLE IF NOT EXISTS " + q + ".\"SYS.ROLLBACK_JOURNAL\"(REASON TEXT)");
        } catch (const DatabaseError&) {
            // a file this session cannot change keeps its journal as it is
        }
        return true;
    }
    bool marked(const std::string& database)
    {
        sqlite3_stmt* st = nullptr;
        const std::string sql =
            "SELECT 1 FROM \"" + database + "\".sqlite_schema WHERE name = 'SYS.ROLLBACK_JOURNAL'";
        bool found = false;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
            found = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return found;
    }
    // A commit that writes the data's file and a linked one that could not leave write-ahead logging.
    bool tornByTheLink() const
    {
        if (linkCommitsAsOne_ || attached_.empty() || sqlite3_txn_state(db_, "main") != SQLITE_TXN_WRITE)
            return false;
        return std::any_of(attached_.begin(), attached_.end(), [&](const std::string& a) {
            return sqlite3_txn_state(db_, a.c_str()) == SQLITE_TXN_WRITE;
        });
    }

    // SQLite finds a table that the data's file lacks in an attached database, where the server
    // never looks for a name written without its link: while a statement is prepared, a table of an
    // attached database is read or written only where the statement names it through the link
    // (DB."NAME"); its triggers and views read what they read.
    static int authorizeLinked(void* self, int action, const char* table, const char*, const char* db,
                               const char* inner)
    {
        auto* e = static_cast<SqliteEngine*>(self);
        switch (action) {
        case SQLITE_READ:
        case SQLITE_SELECT:
        case SQLITE_FUNCTION:
        case SQLITE_RECURSIVE:
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
        case SQLITE_PRAGMA:
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
            break;
        default:
            (db && std::strcmp(db, "temp") == 0 ? e->writesTemp_ : e->writesFile_) = true;
        }
        if (!e->linked_ || !table || inner) return SQLITE_OK;
        if (action != SQLITE_READ && action != SQLITE_INSERT && action != SQLITE_UPDATE &&
            action != SQLITE_DELETE)
            return SQLITE_OK;
        const std::string upper = asciiUpper(table);
        if (upper.rfind("SQLITE_", 0) == 0 || e->linked_->count(upper)) return SQLITE_OK;
        if (db) {
            if (!e->attached_.count(asciiUpper(db))) return SQLITE_OK;
        } else {
            // a table of which no column is read (COUNT(*)) comes without its database: it is the
            // first that holds the name
            auto holds = [&](const char* in) {
                return sqlite3_table_column_metadata(e->db_, in, table, nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr) == SQLITE_OK;
            };
            if (holds("temp") || holds("main")) return SQLITE_OK;
            if (std::none_of(e->attached_.begin(), e->attached_.end(),
                             [&](const std::string& a) { return holds(a.c_str()); }))
                return SQLITE_OK;
        }
        e->denied_ = table;
        return SQLITE_DENY;
    }

    // The names that `sql` qualifies by an attached database (DB."NAME" or DB.NAME), in capitals.
    std::set<std::string> linkedNames(const std::string& sql) const
    {
        std::set<std::string> out;
        const std::size_t n = sql.size();
        auto wordChar = [&](std::size_t k) {
            const unsigned char c = static_cast<unsigned char>(sql[k]);
            return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
        };
        // an identifier at k, quoted or bare; k moves past it
        auto name = [&](std::size_t& k, std::string& w) {
            w.clear();
            if (k < n && sql[k] == '"') {
                for (++k; k < n; ++k) {
                    if (sql[k] == '"' && (k + 1 >= n || sql[k + 1] != '"')) break;
                    if (sql[k] == '"') ++k;
                    w += sql[k];
                }
                ++k;
                return true;
            }
            const std::size_t b = k;
            while (k < n && wordChar(k))
                ++k;
            w = sql.substr(b, k - b);
            return k > b;
        };
        std::size_t i = 0;
        std::string w;
        std::string t;
        while (i < n) {
            const char c = sql[i];
            if (c == '\'') {
                for (++i; i < n; ++i) {
                    if (sql[i] != '\'') continue;
                    if (i + 1 < n && sql[i + 1] == '\'') {
                        ++i;
                        continue;
                    }
                    break;
                }
                ++i;
            } else if (c == '"' || (wordChar(i) && (i == 0 || !wordChar(i - 1)))) {
                name(i, w);
                std::size_t k = i + 1;
                if (i < n && sql[i] == '.' && attached_.count(asciiUpper(w)) && name(k, t))
                    out.insert(asciiUpper(t));
            } else {
                ++i;
            }
        }
        return out;
    }

    void expose(const Routine& r) override
    {
        if (r.rows) {
            if (!modules_.count(r.name)) {
                auto aux = std::make_unique<PipeAux>(PipeAux{&session_, r.name});
                int rc = sqlite3_create_module_v2(db_, r.name.c_str(), &module_, aux.get(), nullptr);
                if (rc != SQLITE_OK) throw translateError(db_, rc);
                modules_[r.name] = std::move(aux);
            }
            return;
        }
        if (!r.isFunction) return;
        for (std::size_t n = r.requiredCount(); n <= r.params.size(); ++n) {
            bool hasOut = false;
            for (std::size_t i = 0; i < n; ++i)
                hasOut |= r.params[i].mode != ParamMode::In;
            if (hasOut) continue; // OUT parameters cannot be written from SQL
            auto aux = std::make_unique<RoutineAux>(RoutineAux{&session_, r.name, n});
            int rc =
                sqlite3_create_function_v2(db_, r.name.c_str(), int(n), SQLITE_UTF8 | SQLITE_SUBTYPE,
                                           aux.get(), &SqliteEngine::callRoutine, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) throw translateError(db_, rc);
            routineAux_[r.name + "/" + std::to_string(n)] = std::move(aux);
        }
    }

    void schemaChanged() override
    {
        kinds_.clear();
        triggers_.clear();
    }
    void setSchemas(std::vector<std::string> names) override
    {
        schemas_.clear();
        for (auto& n : names)
            schemas_.insert(asciiUpper(n));
    }

    // Catalog
    bool isSchema(std::string_view upper) const override { return schemas_.count(std::string(upper)) > 0; }
    bool isRoutine(std::string_view upper) const override { return session_.routines().has(upper); }
    bool isPipelined(std::string_view upper) const override { return session_.routines().isPipelined(upper); }
    ColumnKind columnKind(std::string_view table, std::string_view column) const override
    {
        return columnType(table, column).kind;
    }
    ColumnType columnType(std::string_view table, std::string_view column) const override
    {
        const TableColumns& t = tableColumns(table);
        auto c = t.types.find(std::string(column));
        return c == t.types.end() ? ColumnType{} : c->second;
    }
    std::vector<std::string> columnNames(std::string_view table) const override
    {
        return tableColumns(table).order;
    }
    std::string currentSchema() const override { return asciiUpper(session_.user()); }

    const FunctionContext functionContext() const { return FunctionContext{session_.nls(), 0.0}; }
    Session& session() { return session_; }

private:
    struct TableColumns
    {
        std::map<std::string, ColumnType> types;
        std::vector<std::string> order;
    };

    const TableColumns& tableColumns(std::string_view table) const
    {
        std::string key(table);
        auto it = kinds_.find(key);
        if (it == kinds_.end()) it = kinds_.emplace(key, loadColumns(key)).first;
        return it->second;
    }

    TableColumns loadColumns(const std::string& table) const
    {
        TableColumns out;
        std::string schema;
        std::string name = table;
        auto dot = table.find('.');
        if (dot != std::string::npos && attached_.count(table.substr(0, dot))) {
            schema = table.substr(0, dot);
            name = table.substr(dot + 1);
        }
        std::string sql = schema.empty() ? "SELECT name, type FROM pragma_table_info(?1)"
                                         : "SELECT name, type FROM pragma_table_info(?1, ?2)";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (!schema.empty()) sqlite3_bind_text(st, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const char* col = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            if (!col) continue;
            std::string upper = asciiUpper(col);
            out.types[upper] = typeOfDeclared(type);
            out.order.push_back(upper);
        }
        sqlite3_finalize(st);
        // a view's computed columns: the kinds its definition recorded
        std::string master = schema.empty() ? "sqlite_master" : "\"" + schema + "\".sqlite_master";
        std::string viewSql = "SELECT sql FROM " + master + " WHERE type = 'view' AND name = ?1";
        if (out.order.empty() || sqlite3_prepare_v2(db_, viewSql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return out;
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string_view def = text ? text : "";
            std::size_t at = def.find(kViewKindsMarker);
            if (at != std::string_view::npos) {
                std::string_view kinds = def.substr(at + kViewKindsMarker.size());
                kinds = kinds.substr(0, std::min(kinds.find('*'), out.order.size()));
                for (std::size_t i = 0; i < kinds.size(); ++i) {
                    ColumnType& t = out.types[out.order[i]];
                    if (t.kind == ColumnKind::Unknown) t.kind = kindOfLetter(kinds[i]);
                }
            }
        }
        sqlite3_finalize(st);
        return out;
    }

    static void callBuiltin(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    {
        auto* aux = static_cast<BuiltinAux*>(sqlite3_user_data(ctx));
        if (argc < aux->minArgs) {
            std::string m = "ORA-00909: invalid number of arguments (" + aux->name + ")";
            sqlite3_result_error(ctx, m.c_str(), -1);
            return;
        }
        Value stackArgs[8];
        std::vector<Value> heapArgs;
        Value* args = stackArgs;
        if (argc > 8) {
            heapArgs.resize(std::size_t(argc));
            args = heapArgs.data();
        }
        for (int i = 0; i < argc; ++i)
            args[i] = fromSqlite(argv[i]);
        try {
            FunctionContext fc{aux->engine->session().nls(), 0.0};
            toSqlite(ctx, aux->fn(std::span<const Value>(args, std::size_t(argc)), fc));
        } catch (const std::exception& e) {
            sqlite3_result_error(ctx, e.what(), -1);
        }
    }

    static void callRoutine(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    {
        auto* aux = static_cast<RoutineAux*>(sqlite3_user_data(ctx));
        try {
            const Routines& all = aux->session->routines();
            if (aux->generation != all.generation()) {
                aux->routine = all.find(aux->name, std::size_t(argc));
                aux->generation = all.generation();
            }
            const Routine* r = aux->routine;
            if (!r || !r->isFunction)
                throw DatabaseError(6553, "PLS-306: wrong number or types of arguments in call to '" +
                                              aux->name + "'");
            // The argument list is reused from row to row, unless the routine calls itself through SQL.
            Args local;
            Args& args = aux->busy ? local : aux->scratch;
            struct Busy
            {
                bool& flag;
                bool was;
                ~Busy() { flag = was; }
            } busy{aux->busy, aux->busy};
            aux->busy = true;
            args.clear();
            for (int i = 0; i < argc; ++i)
                args.push_back(fromSqlite(argv[i]));
            for (std::size_t i = args.size(); i < r->params.size(); ++i)
                args.push_back(*r->params[i].defaultValue);
            convertArguments(*r, args, aux->session->nls());
            toSqlite(ctx, r->fn(*aux->session, args));
        } catch (const std::exception& e) {
            sqlite3_result_error(ctx, e.what(), -1);
        }
    }

    // NVL, NVL2 and DECODE run in most browse statements; these answer the common cases on the
    // engine's own values and leave every conversion to the general implementation.
    static bool nullish(sqlite3_value* v)
    {
        int t = sqlite3_value_type(v);
        return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
    }

    static void fastNvl(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    {
        if (argc == 2)
            sqlite3_result_value(ctx, nullish(argv[0]) ? argv[1] : argv[0]);
        else
            sqlite3_result_value(ctx, nullish(argv[0]) ? argv[2] : argv[1]);
    }

    // A row's values mostly fit their columns as they come: those are passed through as they stand,
    // without a round through Value, and only the rest goes the general way.

    // LENGTH of an ASCII text (a column's length check reads one per row): its bytes.
    static void fastLength(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    {
        if (argc == 1 && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
            const auto* t = sqlite3_value_text(argv[0]);
            const int n = sqlite3_value_bytes(argv[0]);
            int i = 0;
            while (i < n && t[i] < 0x80)
                ++i;
            if (i == n) {
                sqlite3_result_int64(ctx, n);
                return;
            }
        }
        callBuiltin(ctx, argc, argv);
    }

    // ORA_FIT(value, precision, scale) of a number that has no more decimals than the scale and
    // fits the precision: the number itself (an integral one as an integer, as the fitting gives).
    static void fastFit(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    {
        const int type = sqlite3_value_type(argv[0]);
        bool integral = false;
        std::int64_t whole = 0;
        if (argc == 3 && (type == SQLITE_INTEGER || type == SQLITE_FLOAT) &&
            sqlite3_value_subtype(argv[0]) != kDateSubtype &&
            fitsAsItStands(type == SQLITE_INTEGER, sqlite3_value_int64(argv[0]),
                           sqlite3_value_double(argv[0]), sqlite3_value_int(argv[1]),
                           sqlite3_value_int(argv[2]), integral, whole)) {
            if (type == SQLITE_INTEGER)
                sqlite3_result_value(ctx, argv[0]);
            else if (integral)
                sqlite3_result_int64(ctx, whole);
            else
                sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
            return;
        }
        engineFunction<&SqliteEngine::fit>(ctx, argc, argv);
    }

    // ORA_AS_NUMBER of what is no text, ORA_AS_DATE of a date: the value itself.
    static void fastAsNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    {
        if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
            sqlite3_result_value(ctx, argv[0]);
        else
            engineFunction<&SqliteEngine::asNumber>(ctx, argc, argv);
    }
    static void fastAsDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    {
        const int type = sqlite3_value_type(argv[0]);
        if (type == SQLITE_NULL) {
            sqlite3_result_null(ctx);
        } else if ((type == SQLITE_FLOAT || type == SQLITE_INTEGER) &&
                   sqlite3_value_subtype(argv[0]) == kDateSubtype) {
            sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
            sqlite3_result_subtype(ctx, kDateSubtype);
        } else {
            engineFunction<&SqliteEngine::asDate>(ctx, argc, argv);
        }
    }

    // The storage class of a value as DECODE compares it: 0 NULL, 1 number, 2 text, 3 other, 4 date.
    static int decodeClass(sqlite3_value* v)
    {
        int t = sqlite3_value_type(v);
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_value_subtype(v) == kDateSubtype ? 4 : 1;
        if (t == SQLITE_TEXT) return sqlite3_value_bytes(v) == 0 ? 0 : 2;
        return t == SQLITE_NULL ? 0 : 3;
    }

    static void fastDecode(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    {
        // Only when the expression and every search value share one class, and every result another.
        if (argc < 3) {
            callBuiltin(ctx, argc, argv); // too few arguments: the general implementation says so
            return;
        }
        int searchClass = decodeClass(argv[0]);
        int resultClass = 0;
        bool simple = argc >= 3 && searchClass != 3;
        const int pairs = (argc - 1) / 2;
        for (int p = 0; simple && p < pairs; ++p) {
            int sc = decodeClass(argv[1 + 2 * p]);
            if (sc != 0) {
                if (searchClass == 0) searchClass = sc;
                simple = sc == searchClass && sc != 3;
            }
            int rc = decodeClass(argv[2 + 2 * p]);
            if (rc != 0) {
                if (resultClass == 0) resultClass = rc;
                simple = simple && rc == resultClass;
            }
        }
        if (simple && (argc - 1) % 2 == 1) {
            int rc = decodeClass(argv[argc - 1]);
            simple = rc == 0 || resultClass == 0 || rc == resultClass;
        }
        if (!simple) {
            callBuiltin(ctx, argc, argv);
            return;
        }
        sqlite3_value* e = argv[0];
        bool eNull = nullish(e);
        for (int p = 0; p < pairs; ++p) {
            sqlite3_value* sv = argv[1 + 2 * p];
            bool match;
            if (eNull || nullish(sv)) {
                match = eNull && nullish(sv);
            } else if (searchClass == 2) {
                int n = sqlite3_value_bytes(e);
                match = n == sqlite3_value_bytes(sv) &&
                        std::memcmp(sqlite3_value_text(e), sqlite3_value_text(sv), std::size_t(n)) == 0;
            } else {
                match = sqlite3_value_double(e) == sqlite3_value_double(sv);
            }
            if (match) {
                sqlite3_result_value(ctx, argv[2 + 2 * p]);
                return;
            }
        }
        if ((argc - 1) % 2 == 1)
            sqlite3_result_value(ctx, argv[argc - 1]);
        else
            sqlite3_result_null(ctx);
    }

    void addFunction(const char* name, int nargs, bool deterministic,
                     void (*fn)(sqlite3_context*, int, sqlite3_value**), void* aux)
    {
        int flags = SQLITE_UTF8 | SQLITE_SUBTYPE | (deterministic ? SQLITE_DETERMINISTIC : 0);
        int rc = sqlite3_create_function_v2(target_, name, nargs, flags, aux, fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) throw translateError(target_, rc);
    }

    void registerBuiltins()
    {
        for (const BuiltinFunction& f : builtinFunctions()) {
            auto aux = std::make_unique<BuiltinAux>(
                BuiltinAux{this, f.fn, f.minArgs, f.maxArgs, std::string(f.name)});
            auto impl = &SqliteEngine::callBuiltin;
            if (f.name == "NVL" || f.name == "NVL2") impl = &SqliteEngine::fastNvl;
            if (f.name == "DECODE") impl = &SqliteEngine::fastDecode;
            if (f.name == "LENGTH") impl = &SqliteEngine::fastLength;
            if (f.maxArgs < 0) {
                addFunction(aux->name.c_str(), -1, true, impl, aux.get());
            } else {
                for (int n = f.minArgs; n <= f.maxArgs; ++n)
                    addFunction(aux->name.c_str(), n, true, impl, aux.get());
            }
            builtinAux_.push_back(std::move(aux));
        }
        addEngineFunction<&SqliteEngine::sysdate>("ORA_SYSDATE", 0, false);
        addEngineFunction<&SqliteEngine::user>("ORA_USER", 0, true);
        addEngineFunction<&SqliteEngine::uid>("ORA_UID", 0, true);
        addEngineFunction<&SqliteEngine::nextval>("ORA_NEXTVAL", 1, false);
        addEngineFunction<&SqliteEngine::currval>("ORA_CURRVAL", 1, false);
        // SEQ.NEXTVAL@LINK
        addEngineFunction<&SqliteEngine::nextval>("ORA_NEXTVAL", 2, false);
        addEngineFunction<&SqliteEngine::currval>("ORA_CURRVAL", 2, false);
        addEngineFunction<&SqliteEngine::add>("ORA_ADD", 2, true);
        addEngineFunction<&SqliteEngine::subtract>("ORA_SUB", 2, true);
        addEngineFunction<&SqliteEngine::multiply>("ORA_MUL", 2, true);
        addEngineFunction<&SqliteEngine::divide>("ORA_DIV", 2, true);
        addFunction("ORA_FIT", 3, true, &SqliteEngine::fastFit, this);
        addSum("SUM", &SqliteEngine::sumValue);
        addSum("AVG", &SqliteEngine::averageValue);
        addSingleRow();
        addListAgg();
        addFunction("ORA_AS_NUMBER", 1, true, &SqliteEngine::fastAsNumber, this);
        addFunction("ORA_AS_DATE", 1, true, &SqliteEngine::fastAsDate, this);
        addFunction("ORA_TRIGGER", -1, false, &SqliteEngine::triggerFires, this);
    }

    // The engine's trigger of a row trigger: its definition as written, the event, and the values of
    // the row that the trigger reads.
    static void triggerFires(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    {
        auto* e = static_cast<SqliteEngine*>(sqlite3_user_data(ctx));
        try {
            if (argc < 2 || sqlite3_value_type(argv[0]) != SQLITE_TEXT)
                throw DatabaseError(0, "ORA-00600: internal error (a trigger without its definition)");
            std::string_view source(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                    std::size_t(sqlite3_value_bytes(argv[0])));
            auto it = e->triggers_.find(std::string(source));
            if (it == e->triggers_.end()) {
                if (e->triggers_.size() > 200) e->triggers_.clear();
                it = e->triggers_.emplace(std::string(source), prepareTrigger(source, *e)).first;
            }
            std::shared_ptr<const PreparedTrigger> t = it->second;
            std::vector<Value> values;
            values.reserve(std::size_t(argc - 2));
            for (int i = 2; i < argc; ++i)
                values.push_back(fromSqlite(argv[i]));
            // the statement that fired it is the transaction its statements run in
            struct Firing
            {
                int& depth;
                explicit Firing(int& d) : depth(d) { ++depth; }
                ~Firing() { --depth; }
            } firing(e->firing_);
            dbserver::fireTrigger(e->session_, *t, int(sqlite3_value_int(argv[1])), values);
            sqlite3_result_null(ctx);
        } catch (const std::exception& ex) {
            sqlite3_result_error(ctx, ex.what(), -1);
        }
    }

    // The engine's own functions, over Values: the arguments read, the result written back and a
    // failure given as the statement's error.
    using EngineFn = Value (SqliteEngine::*)(std::span<const Value>);
    static constexpr int kMaxEngineArgs = 3;

    template <EngineFn F> static void engineFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    {
        auto* e = static_cast<SqliteEngine*>(sqlite3_user_data(ctx));
        try {
            Value args[kMaxEngineArgs];
            for (int i = 0; i < argc; ++i)
                args[i] = fromSqlite(argv[i]);
            toSqlite(ctx, (e->*F)(std::span<const Value>(args, std::size_t(argc))));
        } catch (const std::exception& ex) {
            sqlite3_result_error(ctx, ex.what(), -1);
        }
    }

    template <EngineFn F> void addEngineFunction(const char* name, int nargs, bool deterministic)
    {
        addFunction(name, nargs, deterministic, &SqliteEngine::engineFunction<F>, this);
    }

    Value sysdate(std::span<const Value>) { return Value::date(session_.now()); }
    Value user(std::span<const Value>) { return Value(session_.user()); }
    Value uid(std::span<const Value>) { return Value(session_.uid()); }
    static std::string sequenceName(const Value& v) { return v.isText() ? v.text() : std::string(); }
    Value nextval(std::span<const Value> a)
    {
        return Value(
            session_.nextValue(sequenceName(a[0]), a.size() > 1 ? sequenceName(a[1]) : std::string()));
    }
    Value currval(std::span<const Value> a)
    {
        return Value(
            session_.currentValue(sequenceName(a[0]), a.size() > 1 ? sequenceName(a[1]) : std::string()));
    }

    Value add(std::span<const Value> a) { return arithmetic(Arith::Add, a[0], a[1], session_.nls()); }
    Value subtract(std::span<const Value> a) { return arithmetic(Arith::Sub, a[0], a[1], session_.nls()); }
    Value multiply(std::span<const Value> a) { return arithmetic(Arith::Mul, a[0], a[1], session_.nls()); }
    Value divide(std::span<const Value> a) { return arithmetic(Arith::Div, a[0], a[1], session_.nls()); }
    Value fit(std::span<const Value> a)
    {
        return fitNumber(a[0], int(a[1].toDouble()), int(a[2].toDouble()), session_.nls());
    }

    // SUM and AVG, also as window functions, over an exact decimal sum. The engine's aggregate
    // memory is zeroed and aligned to 8 bytes only: the sum is built in it at its own alignment
    // the first time, its first byte telling that it was. (It needs no destructor.)
    static_assert(std::is_trivially_destructible_v<DecimalSum>);
    static constexpr std::size_t kSumBytes = sizeof(DecimalSum) + alignof(DecimalSum);
    static DecimalSum* sumState(sqlite3_context* ctx, bool create)
    {
        auto* raw = static_cast<unsigned char*>(sqlite3_aggregate_context(ctx, create ? int(kSumBytes) : 0));
        if (!raw) return nullptr;
        void* at = raw + 1;
        std::size_t room = kSumBytes - 1;
        at = std::align(alignof(DecimalSum), sizeof(DecimalSum), at, room);
        if (!raw[0]) {
            ::new (at) DecimalSum();
            raw[0] = 1;
        }
        return std::launder(static_cast<DecimalSum*>(at));
    }
    template <bool Remove> static void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        auto* e = static_cast<SqliteEngine*>(sqlite3_user_data(ctx));
        try {
            DecimalSum* s = sumState(ctx, true);
            if (!s) throw std::bad_alloc();
            int t = sqlite3_value_type(argv[0]);
            if (t == SQLITE_INTEGER)
                s->add(Value(std::int64_t(sqlite3_value_int64(argv[0]))), e->session_.nls(), Remove);
            else if (t == SQLITE_FLOAT && sqlite3_value_subtype(argv[0]) != kDateSubtype)
                s->add(Value(sqlite3_value_double(argv[0])), e->session_.nls(), Remove);
            else
                s->add(fromSqlite(argv[0]), e->session_.nls(), Remove);
        } catch (const std::exception& ex) {
            sqlite3_result_error(ctx, ex.what(), -1);
        }
    }
    static void sumValue(sqlite3_context* ctx)
    {
        DecimalSum* s = sumState(ctx, false);
        toSqlite(ctx, s ? s->sum() : Value());
    }
    static void averageValue(sqlite3_context* ctx)
    {
        DecimalSum* s = sumState(ctx, false);
        toSqlite(ctx, s ? s->average() : Value());
    }

    void addSum(const char* name, void (*result)(sqlite3_context*))
    {
        int rc = sqlite3_create_window_function(target_, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, this,
                                                &SqliteEngine::sumStep<false>, result, result,
                                                &SqliteEngine::sumStep<true>, nullptr);
        if (rc != SQLITE_OK) throw translateError(target_, rc);
    }

    // ORA_SINGLE(v): the value of a query's one row (NULL without rows), an error at a second row,
    // as the server reads a sub-query where one value stands.
    struct SingleRow
    {
        sqlite3_value* value;
        unsigned subtype; // a date's mark, which the copy does not keep
        bool seen;
    };
    static void singleRowStep(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        auto* s = static_cast<SingleRow*>(sqlite3_aggregate_context(ctx, int(sizeof(SingleRow))));
        if (!s) return sqlite3_result_error_nomem(ctx);
        if (s->seen)
            return sqlite3_result_error(ctx, "ORA-01427: single-row subquery returns more than one row", -1);
        s->seen = true;
        s->value = sqlite3_value_dup(argv[0]);
        s->subtype = sqlite3_value_subtype(argv[0]);
        if (!s->value) sqlite3_result_error_nomem(ctx);
    }
    static void singleRowValue(sqlite3_context* ctx)
    {
        auto* s = static_cast<SingleRow*>(sqlite3_aggregate_context(ctx, 0));
        if (!s || !s->value) return sqlite3_result_null(ctx);
        sqlite3_result_value(ctx, s->value);
        if (s->subtype) sqlite3_result_subtype(ctx, s->subtype);
        sqlite3_value_free(s->value);
        s->value = nullptr;
    }
    void addSingleRow()
    {
        int rc = sqlite3_create_function_v2(target_, "ORA_SINGLE", 1, SQLITE_UTF8 | SQLITE_SUBTYPE, nullptr,
                                            nullptr, &SqliteEngine::singleRowStep,
                                            &SqliteEngine::singleRowValue, nullptr);
        if (rc != SQLITE_OK) throw translateError(target_, rc);
    }

    // ORA_LISTAGG(value, separator, key, order, key, order, ...): the texts of a group's non-null
    // values in the order of their keys, each order 'AL' / 'AF' / 'DL' / 'DF' (ascending or
    // descending, nulls last or first), joined by the first row's separator; NULL for none, as
    // LISTAGG ... WITHIN GROUP (ORDER BY ...) gives. The rows are kept in a list of the aggregate's
    // own, freed when the engine finishes the aggregate (also when the statement stops early).
    struct ListAggRow
    {
        std::string text;
        std::vector<Value> keys;
    };
    struct ListAgg
    {
        std::vector<ListAggRow> rows;
        std::vector<std::string> orders;
        std::string separator;
        bool started = false;
    };
    static void listAggStep(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    {
        auto* slot = static_cast<ListAgg**>(sqlite3_aggregate_context(ctx, int(sizeof(ListAgg*))));
        if (!slot) return sqlite3_result_error_nomem(ctx);
        try {
            auto* e = static_cast<SqliteEngine*>(sqlite3_user_data(ctx));
            if (!*slot) *slot = new ListAgg();
            ListAgg& a = **slot;
            if (!a.started) {
                a.started = true;
                if (argc >= 2 && sqlite3_value_type(argv[1]) != SQLITE_NULL)
                    a.separator = toText(fromSqlite(argv[1]), e->session_.nls());
                for (int k = 3; k < argc; k += 2)
                    a.orders.emplace_back(reinterpret_cast<const char*>(sqlite3_value_text(argv[k])));
            }
            if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
            ListAggRow row{toText(fromSqlite(argv[0]), e->session_.nls()), {}};
            if (row.text.empty()) return; // an empty text is the server's NULL
            for (int k = 2; k < argc; k += 2)
                row.keys.push_back(fromSqlite(argv[k]));
            a.rows.push_back(std::move(row));
        } catch (const std::bad_alloc&) {
            sqlite3_result_error_nomem(ctx);
        } catch (const std::exception& ex) {
            sqlite3_result_error(ctx, ex.what(), -1);
        }
    }
    // Two keys of one place as the server orders them: numbers by value, dates by day, texts by
    // their bytes; a null after every value (before, where the order says NULLS FIRST).
    static int listAggCompare(const Value& x, const Value& y, const std::string& order)
    {
        const bool desc = !order.empty() && order[0] == 'D';
        const bool nullsFirst = order.size() > 1 && order[1] == 'F';
        if (x.isNull() || y.isNull()) {
            if (x.isNull() && y.isNull()) return 0;
            return (x.isNull() == nullsFirst) ? -1 : 1;
        }
        int c = 0;
        if ((x.isNumber() || x.isDate()) && (y.isNumber() || y.isDate())) {
            const double a = x.isDate() ? x.days() : x.toDouble();
            const double b = y.isDate() ? y.days() : y.toDouble();
            c = a < b ? -1 : (a > b ? 1 : 0);
        } else {
            const std::string a = x.isText() ? x.text() : std::string();
            const std::string b = y.isText() ? y.text() : std::string();
            c = a.compare(b);
            c = c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        return desc ? -c : c;
    }
    static void listAggValue(sqlite3_context* ctx)
    {
        auto* slot = static_cast<ListAgg**>(sqlite3_aggregate_context(ctx, 0));
        std::unique_ptr<ListAgg> a(slot ? *slot : nullptr);
        if (slot) *slot = nullptr;
        if (!a || a->rows.empty()) return sqlite3_result_null(ctx);
        try {
            std::stable_sort(a->rows.begin(), a->rows.end(), [&](const ListAggRow& x, const ListAggRow& y) {
                for (std::size_t k = 0; k < x.keys.size() && k < a->orders.size(); ++k)
                    if (int c = listAggCompare(x.keys[k], y.keys[k], a->orders[k]); c != 0) return c < 0;
                return false;
            });
            std::string out;
            for (std::size_t k = 0; k < a->rows.size(); ++k) {
                if (k) out += a->separator;
                out += a->rows[k].text;
            }
            if (out.size() > 4000)
                return sqlite3_result_error(ctx, "ORA-01489: result of string concatenation is too long", -1);
            sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
        } catch (const std::bad_alloc&) {
            sqlite3_result_error_nomem(ctx);
        }
    }
    void addListAgg()
    {
        int rc = sqlite3_create_function_v2(target_, "ORA_LISTAGG", -1, SQLITE_UTF8, this, nullptr,
                                            &SqliteEngine::listAggStep, &SqliteEngine::listAggValue, nullptr);
        if (rc != SQLITE_OK) throw translateError(target_, rc);
    }

    Value asNumber(std::span<const Value> a) { return a[0].isText() ? toNumber(a[0], session_.nls()) : a[0]; }

    Value asDate(std::span<const Value> a)
    {
        if (a[0].isText()) return toDate(a[0], session_.nls());
        if (a[0].isNumber()) return Value::date(a[0].toDouble());
        return a[0];
    }

    struct Reader
    {
        sqlite3* db = nullptr;
        bool busy = false;
        std::unordered_map<std::string, sqlite3_stmt*> prepared;
        void finalize()
        {
            for (auto& [sql, st] : prepared)
                sqlite3_finalize(st);
            prepared.clear();
        }
    };
    static constexpr std::size_t kMaxReaders = 8;
    static constexpr std::size_t kMaxPrepared = 64;

    Session& session_;
    sqlite3* db_ = nullptr;
    sqlite3* target_ = nullptr; // where the engine's functions are registered: db_ or a reader's
    std::string path_;
    bool wal_ = false;
    bool readOnly_ = false;
    bool linkCommitsAsOne_ = false; // both files of the link keep rollback journals
    std::vector<Reader> readers_;   // kept for the session's life: a new one reads the schema again
    sqlite3_stmt* shadowing_ = nullptr;
    std::unique_ptr<LockWait> lockWait_;
    std::shared_ptr<WriteTurn> turn_; // null on a file opened to read only, or in memory
    // what the statement being prepared writes: the file, or only the connection's temporary tables
    bool writesFile_ = false;
    bool writesTemp_ = false;
    std::uint64_t transactionsEnded_ = 0;
    sqlite3_module module_{};
    std::set<std::string> schemas_;
    std::set<std::string> attached_;
    const std::set<std::string>* linked_ = nullptr; // while a statement is prepared
    std::string denied_;
    mutable std::unordered_map<std::string, TableColumns> kinds_;
    std::vector<std::unique_ptr<BuiltinAux>> builtinAux_;
    std::map<std::string, std::unique_ptr<RoutineAux>> routineAux_;
    std::map<std::string, std::unique_ptr<PipeAux>> modules_;
    // triggers read once, by their definition as written
    std::unordered_map<std::string, std::shared_ptr<const PreparedTrigger>> triggers_;
    int firing_ = 0; // triggers firing inside the statement running
};

} // namespace

std::unique_ptr<Engine> openSqliteEngine(Session& session, const SessionOptions& options)
{
    return std::make_unique<SqliteEngine>(session, options);
}

} // namespace dbserver
