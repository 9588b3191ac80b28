#include "platform/dbserver/Sequences.h"

#include "platform/dbserver/Error.h"

#include <sqlite3.h>

namespace dbserver {

namespace {

[[noreturn]] void fail(sqlite3* db, int rc)
{
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throw DatabaseError(54, "resource busy and acquire with NOWAIT specified or timeout expired (" + msg +
                                    ")");
    if ((rc & 0xff) == SQLITE_READONLY) throw DatabaseError(16000, "database open for read-only access");
    throw DatabaseError(0, "ORA-00600: internal error (sequences: " + msg + ")");
}

// One prepared statement, finalised at the end of its scope.
class Statement
{
public:
    Statement(sqlite3* db, const char* sql) : db_(db)
    {
        int rc = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr);
        if (rc != SQLITE_OK) fail(db, rc);
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& bind(int i, std::int64_t v)
    {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    Statement& bind(int i, const std::string& v)
    {
        sqlite3_bind_text(st_, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    bool step()
    {
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) fail(db_, rc);
        return false;
    }
    void reset() { sqlite3_reset(st_); }
    std::int64_t integer(int i) const { return sqlite3_column_int64(st_, i); }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// A draw holds this file's lock for microseconds; a long wait means a program stopped in a draw.
constexpr int kBusyMilliseconds = 60000;

} // namespace

std::string SequenceStore::pathFor(const std::string& databasePath)
{
    return databasePath == ":memory:" ? databasePath : databasePath + "-sequences";
}

SequenceStore::SequenceStore(const std::string& databasePath, bool readOnly) : readOnly_(readOnly)
{
    std::string path = pathFor(databasePath);
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        if (readOnly) return; // nothing to draw from: a draw says so
        fail(nullptr, rc);
    }
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    // A draw is not written through to the disk at once: should the machine stop, the session that
    // opens next takes the values the data's file recorded with what it committed, which are never
    // behind a value that committed data holds (Session::recordTakenSequences).
    if (!readOnly && databasePath != ":memory:") {
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = NORMAL");
    }
    if (!readOnly)
        exec("CREATE TABLE IF NOT EXISTS SEQUENCES(NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL,"
             " INCREMENT_BY INTEGER NOT NULL, MIN_VALUE INTEGER NOT NULL, MAX_VALUE INTEGER NOT NULL,"
             " CYCLE_FLAG INTEGER NOT NULL, STARTED INTEGER NOT NULL)");
}

SequenceStore::~SequenceStore()
{
    if (db_) sqlite3_close_v2(db_);
}

void SequenceStore::exec(const char* sql)
{
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) fail(db_, rc);
}

void SequenceStore::begin()
{
    if (readOnly_ || !db_) throw DatabaseError(16000, "database open for read-only access");
    exec("BEGIN IMMEDIATE");
}

void SequenceStore::commit()
{
    exec("COMMIT");
}

void SequenceStore::rollback()
{
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

namespace {

const char* kInsert =
    "INSERT INTO SEQUENCES(NAME, LAST_VALUE, INCREMENT_BY, MIN_VALUE, MAX_VALUE, CYCLE_FLAG,"
    " STARTED) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

void bindDefinition(Statement& st, const SequenceDefinition& d)
{
    st.bind(1, d.name)
        .bind(2, d.last)
        .bind(3, d.increment)
        .bind(4, d.minValue)
        .bind(5, d.maxValue)
        .bind(6, std::int64_t(d.cycle))
        .bind(7, std::int64_t(d.started));
}

} // namespace

void SequenceStore::define(const std::vector<SequenceDefinition>& all)
{
    if (readOnly_ || !db_ || all.empty()) return;
    std::string sql = std::string(kInsert) +
                      " ON CONFLICT(NAME) DO UPDATE SET LAST_VALUE = excluded.LAST_VALUE, STARTED = 1"
                      " WHERE excluded.STARTED = 1 AND (STARTED = 0 OR (INCREMENT_BY > 0 AND LAST_VALUE <"
                      " excluded.LAST_VALUE) OR (INCREMENT_BY < 0 AND LAST_VALUE > excluded.LAST_VALUE))";
    begin();
    try {
        Statement st(db_, sql.c_str());
        for (const auto& d : all) {
            bindDefinition(st, d);
            st.step();
            st.reset();
        }
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

void SequenceStore::create(const SequenceDefinition& d)
{
    begin();
    try {
        Statement del(db_, "DELETE FROM SEQUENCES WHERE NAME = ?1");
        del.bind(1, d.name).step();
        Statement ins(db_, kInsert);
        bindDefinition(ins, d);
        ins.step();
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

void SequenceStore::drop(const std::string& name)
{
    if (readOnly_ || !db_) return;
    Statement del(db_, "DELETE FROM SEQUENCES WHERE NAME = ?1");
    del.bind(1, name).step();
}

bool SequenceStore::next(const std::string& name, std::int64_t& value)
{
    begin();
    try {
        Statement sel(db_, "SELECT LAST_VALUE, INCREMENT_BY, MIN_VALUE, MAX_VALUE, CYCLE_FLAG, STARTED"
                           " FROM SEQUENCES WHERE NAME = ?1");
        if (!sel.bind(1, name).step()) {
            rollback();
            return false;
        }
        const std::int64_t last = sel.integer(0), inc = sel.integer(1), minV = sel.integer(2),
                           maxV = sel.integer(3);
        const bool cycle = sel.integer(4) != 0, started = sel.integer(5) != 0;
        std::int64_t n = last;
        const bool past =
            started && (__builtin_add_overflow(last, inc, &n) || (inc > 0 ? n > maxV : n < minV));
        if (past || n > maxV || n < minV) {
            if (!cycle)
                throw DatabaseError(8004, "sequence " + name +
                                              ".NEXTVAL exceeds MAXVALUE and cannot be instantiated");
            n = inc > 0 ? minV : maxV;
        }
        Statement upd(db_, "UPDATE SEQUENCES SET LAST_VALUE = ?2, STARTED = 1 WHERE NAME = ?1");
        upd.bind(1, name).bind(2, n).step();
        commit();
        value = n;
        return true;
    } catch (...) {
        rollback();
        throw;
    }
}

} // namespace dbserver
