#include "platform/dbserver/Sequences.h"

#include "platform/dbserver/Error.h"

#include <sqlite3.h>

#include <algorithm>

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

// A draw holds this file's lock for microseconds; a long wait means a program stopped in a draw.
constexpr int kBusyMilliseconds = 60000;
// The log is folded back into the file every 100 pages and cut back to 256 KB, so that a session
// that draws all day keeps the files small.
constexpr const char* kLogLimits = "PRAGMA wal_autocheckpoint = 100; PRAGMA journal_size_limit = 262144";
// A block used up sooner than this after it was taken makes the next one twice as large.
constexpr auto kFastUse = std::chrono::milliseconds(500);

} // namespace

// One prepared statement, finalised with its object. A statement kept for the next draw is reset
// as soon as its row is read: a read left pending would keep every checkpoint of the log from
// passing it, and the log would grow with each draw.
class SequenceStore::Statement
{
public:
    Statement(sqlite3* db, const char* sql) : db_(db)
    {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr);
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
        sqlite3_bind_text(st_, i, v.data(), int(v.size()), SQLITE_STATIC);
        return *this;
    }
    bool step()
    {
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) fail(db_, rc);
        sqlite3_reset(st_);
        return false;
    }
    void reset() { sqlite3_reset(st_); }
    std::int64_t integer(int i) const { return sqlite3_column_int64(st_, i); }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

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
        exec(kLogLimits);
    }
    if (readOnly) return;
    exec("CREATE TABLE IF NOT EXISTS SEQUENCES(NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL,"
         " INCREMENT_BY INTEGER NOT NULL, MIN_VALUE INTEGER NOT NULL, MAX_VALUE INTEGER NOT NULL,"
         " CYCLE_FLAG INTEGER NOT NULL, STARTED INTEGER NOT NULL, CACHE_SIZE INTEGER NOT NULL DEFAULT 20,"
         " GENERATION INTEGER NOT NULL DEFAULT 0)");
    // a file of an earlier version: its sequences take the default cache
    bool hasCache = false;
    {
        Statement cols(db_, "SELECT 1 FROM pragma_table_info('SEQUENCES') WHERE name = 'CACHE_SIZE'");
        hasCache = cols.step();
    }
    if (!hasCache) {
        exec("ALTER TABLE SEQUENCES ADD COLUMN CACHE_SIZE INTEGER NOT NULL DEFAULT 20");
        exec("ALTER TABLE SEQUENCES ADD COLUMN GENERATION INTEGER NOT NULL DEFAULT 0");
    }
}

SequenceStore::~SequenceStore()
{
    giveBack();
    select_.reset();
    update_.reset();
    generation_.reset();
    version_.reset();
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
    for (auto* st : {select_.get(), update_.get(), generation_.get(), version_.get()})
        if (st) st->reset();
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

SequenceStore::Statement& SequenceStore::kept(std::unique_ptr<Statement>& st, const char* sql)
{
    if (!st) st = std::make_unique<Statement>(db_, sql);
    return *st;
}

namespace {

const char* kInsert =
    "INSERT INTO SEQUENCES(NAME, LAST_VALUE, INCREMENT_BY, MIN_VALUE, MAX_VALUE, CYCLE_FLAG,"
    " STARTED, CACHE_SIZE, GENERATION) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, random())";

void bindDefinition(SequenceStore::Statement& st, const SequenceDefinition& d)
{
    st.bind(1, d.name)
        .bind(2, d.last)
        .bind(3, d.increment)
        .bind(4, d.minValue)
        .bind(5, d.maxValue)
        .bind(6, std::int64_t(d.cycle))
        .bind(7, std::int64_t(d.started))
        .bind(8, d.cache);
}

} // namespace

void SequenceStore::define(const std::vector<SequenceDefinition>& all)
{
    if (readOnly_ || !db_ || all.empty()) return;
    const std::string further =
        "excluded.STARTED = 1 AND (STARTED = 0 OR (INCREMENT_BY > 0 AND LAST_VALUE <"
        " excluded.LAST_VALUE) OR (INCREMENT_BY < 0 AND LAST_VALUE > excluded.LAST_VALUE))";
    std::string sql = std::string(kInsert) + " ON CONFLICT(NAME) DO UPDATE SET LAST_VALUE = CASE WHEN " +
                      further + " THEN excluded.LAST_VALUE ELSE LAST_VALUE END, STARTED = CASE WHEN " +
                      further + " THEN 1 ELSE STARTED END, CACHE_SIZE = excluded.CACHE_SIZE WHERE (" +
                      further + ") OR CACHE_SIZE <> excluded.CACHE_SIZE";
    begin();
    try {
        Statement st(db_, sql.c_str());
        for (const auto& d : all) {
            bindDefinition(st, d);
            st.step();
        }
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

void SequenceStore::create(const SequenceDefinition& d)
{
    blocks_.erase(d.name);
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
    blocks_.erase(name);
    if (readOnly_ || !db_) return;
    Statement del(db_, "DELETE FROM SEQUENCES WHERE NAME = ?1");
    del.bind(1, name).step();
}

// Changes whenever another program commits to this file.
std::int64_t SequenceStore::dataVersion()
{
    Statement& st = kept(version_, "PRAGMA data_version");
    st.step();
    std::int64_t v = st.integer(0);
    st.reset();
    return v;
}

// A block stays this program's to hand out while its sequence stands as it was made: one that
// another program dropped and made again starts from its new definition.
bool SequenceStore::current(const std::string& name, Block& b, std::uint64_t lockedTransaction)
{
    if (lockedTransaction != 0 && b.trustedIn == lockedTransaction) return true;
    const std::int64_t v = dataVersion();
    if (v == b.checkedAt) {
        b.trustedIn = lockedTransaction;
        return true;
    }
    Statement& st = kept(generation_, "SELECT GENERATION FROM SEQUENCES WHERE NAME = ?1");
    const bool same = st.bind(1, name).step() && st.integer(0) == b.generation;
    st.reset();
    if (same) {
        b.checkedAt = v;
        b.trustedIn = lockedTransaction;
    }
    return same;
}

bool SequenceStore::next(const std::string& name, std::int64_t& value, std::uint64_t lockedTransaction)
{
    auto it = blocks_.find(name);
    if (it != blocks_.end() && it->second.left > 0) {
        Block& b = it->second;
        if (current(name, b, lockedTransaction)) {
            value = b.next;
            if (--b.left > 0) b.next += b.increment;
            return true;
        }
        blocks_.erase(it);
    }
    return take(name, value, lockedTransaction);
}

// The next value from the file, with the rest of its block.
bool SequenceStore::take(const std::string& name, std::int64_t& value, std::uint64_t lockedTransaction)
{
    begin();
    try {
        Statement& sel = kept(select_, "SELECT LAST_VALUE, INCREMENT_BY, MIN_VALUE, MAX_VALUE, CYCLE_FLAG,"
                                       " STARTED, CACHE_SIZE, GENERATION FROM SEQUENCES WHERE NAME = ?1");
        if (!sel.bind(1, name).step()) {
            rollback();
            blocks_.erase(name);
            return false;
        }
        const std::int64_t last = sel.integer(0), inc = sel.integer(1), minV = sel.integer(2),
                           maxV = sel.integer(3), cache = sel.integer(6), generation = sel.integer(7);
        const bool cycle = sel.integer(4) != 0, started = sel.integer(5) != 0;
        sel.reset();
        std::int64_t n = last;
        const bool past =
            started && (__builtin_add_overflow(last, inc, &n) || (inc > 0 ? n > maxV : n < minV));
        if (past || n > maxV || n < minV) {
            if (!cycle)
                throw DatabaseError(8004, "sequence " + name +
                                              ".NEXTVAL exceeds MAXVALUE and cannot be instantiated");
            n = inc > 0 ? minV : maxV;
        }
        const auto now = std::chrono::steady_clock::now();
        std::int64_t size = 1;
        if (cache > 1) {
            size = cache;
            auto it = blocks_.find(name);
            if (it != blocks_.end() && it->second.generation == generation &&
                now - it->second.taken < kFastUse)
                size = std::min(it->second.size * 2, cache * kMostBlocksAtOnce);
        }
        // a block never reaches past the sequence's limit
        const __int128 room = inc > 0 ? (__int128(maxV) - n) / inc : (__int128(n) - minV) / -__int128(inc);
        size = std::int64_t(std::min<__int128>(size, room + 1));
        const std::int64_t end = std::int64_t(n + __int128(size - 1) * inc);
        Statement& upd = kept(update_, "UPDATE SEQUENCES SET LAST_VALUE = ?2, STARTED = 1 WHERE NAME = ?1");
        upd.bind(1, name).bind(2, end).step();
        // read inside the write: a commit of another program after this one changes it
        const std::int64_t version = dataVersion();
        commit();
        Block& b = blocks_[name];
        b = Block{generation, n + (size > 1 ? inc : 0), inc, size - 1, end, size,
                  version,    lockedTransaction,        now};
        value = n;
        return true;
    } catch (...) {
        rollback();
        throw;
    }
}

// The values of the blocks not handed out go back to the file where no other program drew since,
// so that a program that opens and closes leaves no gap.
void SequenceStore::giveBack()
{
    if (readOnly_ || !db_) return;
    try {
        bool open = false;
        for (auto& [name, b] : blocks_) {
            if (b.left == 0) continue;
            if (!open) begin();
            open = true;
            Statement upd(db_, "UPDATE SEQUENCES SET LAST_VALUE = ?3 WHERE NAME = ?1 AND GENERATION = ?2 AND"
                               " LAST_VALUE = ?4");
            upd.bind(1, name).bind(2, b.generation).bind(3, b.next - b.increment).bind(4, b.end).step();
        }
        if (open) commit();
    } catch (...) {
        rollback(); // the rest is left unused
    }
    blocks_.clear();
}

} // namespace dbserver
