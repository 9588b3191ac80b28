#pragma once
// A session of the database server: one connection that speaks the ERP's Oracle dialect. Every
// statement of the system runs through it, anonymous blocks included.

#include "platform/dbserver/Error.h"
#include "platform/dbserver/Functions.h"
#include "platform/dbserver/Rewriter.h"
#include "platform/dbserver/Routines.h"
#include "platform/dbserver/Value.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dbserver {

class Engine;
class EngineStatement;
class SequenceStore;
struct SequenceDefinition;
struct BlockProgram;

struct SessionOptions
{
    std::string path; // database file; ":memory:" for a private in-memory database
    std::string user = "NIMBO";
    // The database behind the @MASTER database link, of path's kind: a file beside a file, a
    // connection string beside a shared server's; none when empty.
    std::string masterPath;
    bool readOnly = false;
    bool createUser = true; // a user missing from the dictionary is created at login
    // How long a write waits for another program's open write before ORA-00054 (0 to 3600 s): long
    // enough for a person's save in the other program.
    int lockWaitSeconds = 60;
};

// The schemas of the ERP. A name SCHEMA.NAME of one of these is an object of that schema.
const std::vector<std::string>& erpSchemas();

// Values bound to a statement, by name (any case, without the colon) or by position.
class Binds
{
public:
    struct Entry
    {
        std::string name; // capitals; empty for a positional value
        Value value;
        bool output = false; // written back by blocks that assign it
    };

    Binds() = default;
    Binds(std::initializer_list<std::pair<std::string, Value>> named);

    Binds& set(std::string_view name, Value v);
    Binds& add(Value v); // next positional value
    Binds& out(std::string_view name, Value initial = {});
    const Value* find(std::string_view name) const;
    Value* find(std::string_view name);
    const Value& operator[](std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>& entries() { return entries_; }
    std::size_t positionalCount() const;
    const Value& positional(std::size_t i) const;

private:
    std::vector<Entry> entries_;
};

struct ColumnInfo
{
    std::string name; // label: capitals unless it was written quoted
    ColumnKind kind = ColumnKind::Unknown;
    int length = 0; // declared length of a text column as stored; 0 when it has none
};

// The rows of a query, read forward once.
class Cursor
{
public:
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    int columnCount() const { return int(columns_->size()); }
    const ColumnInfo& column(int i) const { return (*columns_)[std::size_t(i)]; }
    int columnIndex(std::string_view name) const; // -1 when absent; any case
    const std::vector<ColumnInfo>& columns() const { return *columns_; }

    // Moves to the next row; false after the last one.
    bool next();
    Value value(int i) const;
    Value value(std::string_view column) const;
    bool isNull(int i) const;
    double asDouble(int i) const;
    std::int64_t asInteger(int i) const;
    std::string asText(int i) const;

private:
    friend class Session;
    Cursor(Session& s, const std::string& key, std::unique_ptr<EngineStatement> st,
           std::shared_ptr<const std::vector<ColumnInfo>> cols);
    // Reads the rest of the rows into memory and ends the engine's read, keeping the position.
    void readAhead();
    const Value& heldValue(int i) const;

    Session& session_;
    std::string key_;
    std::unique_ptr<EngineStatement> st_;
    std::shared_ptr<const std::vector<ColumnInfo>> columns_;
    bool done_ = false;
    bool onRow_ = false; // the last next() gave a row
    // read ahead: the row it stood on (when onRow_) and the rest; `at_` is the current one
    bool held_ = false;
    std::vector<std::vector<Value>> rows_;
    std::size_t at_ = 0;
    std::optional<DatabaseError> failure_; // met reading, given again after the rows held
    std::uint64_t connection_ = 0;         // the session's connection it was opened on (reconnections())
};

class Session
{
public:
    static std::unique_ptr<Session> open(const SessionOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A query; binds are read when it is opened.
    std::unique_ptr<Cursor> query(std::string_view sql, const Binds& binds = {});
    // A query whose rows a grid shows as it scrolls: a shared server reads them a batch at a time
    // (see EngineStatement::browse); otherwise as query().
    std::unique_ptr<Cursor> browse(std::string_view sql, const Binds& binds = {});
    // DML, DDL, anonymous blocks and transaction statements; returns the rows affected. Values that
    // a block assigns to its bind variables are written back to `binds`.
    std::int64_t execute(std::string_view sql, Binds& binds);
    std::int64_t execute(std::string_view sql);
    // Runs many DDL and DML statements separated by ';' lines (a schema file). Blocks end with a
    // line holding only '/'.
    void executeScript(std::string_view script);

    // Reads a statement and has the engine prepare it, running nothing: a query or DML is rewritten
    // and prepared by the engine (a shared server plans it), a block is parsed, DDL and transaction
    // statements are only told apart. The binds are not bound; those that hold dates are read as
    // dates, as a run reads them. Returns what kind of statement it is; throws DatabaseError where
    // the server would refuse the text.
    StatementKind prepareOnly(std::string_view sql, const Binds& binds = {});

    // The first row's first column, or NULL when there is no row.
    Value scalar(std::string_view sql, const Binds& binds = {});

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return explicit_; }

    // A shared server's connection lost under the session: the statement that meets the loss is
    // ORA-03113 and the session leaves its transaction, which the server undid. The next statement
    // makes the connection again (ORA-03114 while the server cannot be reached) and runs on it;
    // each time adds one here. A transaction that was open is ORA-25402 at every statement and at
    // the commit, until it is rolled back (or a new one started), so that none of it runs without
    // the rest.
    std::uint64_t reconnections() const { return reconnections_; }

    // The sessions of this process inside the start of a write on the embedded engine, which waits
    // there while another session or program writes to the file: while one holds the file, a count
    // above 0 is a session waiting for it (what a test of two workstations waits on, not a time).
    static int waitingForTheFile();

    Routines& routines() { return routines_; }
    const Routines& routines() const { return routines_; }
    const std::string& user() const { return user_; }
    std::int64_t uid() const { return uid_; }
    Nls& nls() { return nls_; }
    const Nls& nls() const { return nls_; }

    // Server time as a day number; a test may set the clock.
    double now() const;
    void setClock(std::function<double()> clock)
    {
        clock_ = std::move(clock);
        nls_.clock = clock_;
    }

    // Package variables of this session (NIMBO.PKG_NIMBO's company, ...), by any name the package picks.
    std::map<std::string, Value>& packageState() { return packageState_; }

    // Sequences, as NEXTVAL and CURRVAL use them; with a link (SEQ.NEXTVAL@MASTER) the linked
    // database's.
    std::int64_t nextValue(std::string_view sequence, std::string_view link = {});
    std::int64_t currentValue(std::string_view sequence, std::string_view link = {}) const;

    Engine& engine() { return *engine_; }

    // Internal: statement cache and transaction steps used by cursors and the block interpreter.
    struct Prepared;
    // Kept alive by its users, so that clearing the cache while a statement runs is harmless.
    // `tokens`: the statement already split, when the caller has it.
    // The binds decide how dates among them are read.
    std::shared_ptr<Prepared> prepared(std::string_view sql, std::vector<Token>* tokens = nullptr,
                                       const Binds* binds = nullptr);
    void giveBack(const std::string& key, std::unique_ptr<EngineStatement> st);
    void giveBack(Prepared& p, std::unique_ptr<EngineStatement> st, bool large);
    std::int64_t runPrepared(Prepared& p, const Binds& binds, std::unique_ptr<Cursor>* cursor);
    void blockCommit();
    void blockRollback();

private:
    explicit Session(const SessionOptions& o);
    void bootstrap(const SessionOptions& o);
    std::int64_t executeStatement(std::string_view sql, Binds& binds);
    std::int64_t executeDdl(const std::vector<Token>& toks);
    std::int64_t executeTransactionStatement(const std::vector<Token>& toks);
    std::int64_t executeBlock(const BlockProgram& program, Binds& binds);
    void undoBlock(bool ownTransaction, const std::string& savepoint);
    void beginTransaction();
    void endOpenReads();
    // Browsed cursors read the rest of their rows: those inside the transaction before it ends, and
    // with `apart` those on a connection apart, which would hold back DDL.
    void endBrowsing(bool apart, bool rollingBack = false);
    std::unique_ptr<Cursor> openQuery(std::string_view sql, const Binds& binds, bool browsed);
    void commitEngine();
    void rollbackEngine();
    void recordTakenSequences();
    bool definitionOf(const std::string& sequence, SequenceDefinition& d, bool master = false);
    std::vector<SequenceDefinition> definitions(bool master);
    void createTemporaryTables();
    // Binds every parameter of `st`; true where a value bound holds much memory (kLargeBind). lent:
    // the statement runs to its end before the binds go (no cursor reads on after), so texts and
    // blobs may be read where they lie.
    bool bindAll(Prepared& p, EngineStatement& st, const Binds& binds, bool lent) const;
    static constexpr std::size_t kLargeBind = 4096;
    // The statements run last, found again without making their cache key.
    std::shared_ptr<Prepared> recentlyPrepared(std::string_view sql, const Binds* binds) const;
    void remember(const std::shared_ptr<Prepared>& p);
    void dropCached();
    // Around each call that reaches the engine: the connection made again where it was lost, the
    // transaction lost with it reported; and after a failure, whether the connection went.
    void beforeStatement();
    DatabaseError afterFailure(const DatabaseError& e);
    void noteLoss();
    template <class F> auto onServer(F&& work) -> decltype(work());

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SequenceStore> sequences_;
    Routines routines_;
    Nls nls_;
    std::string user_;
    std::int64_t uid_ = 0;
    bool explicit_ = false;
    bool readOnly_ = false;
    int lockWaitMilliseconds_ = 60000;
    std::function<double()> clock_;
    std::map<std::string, Value> packageState_;
    std::map<std::string, std::int64_t, std::less<>> currval_;
    // the write transaction (Engine::writeTransaction) in which a sequence was found in the dictionary
    std::unordered_map<std::string, std::uint64_t> definedIn_;
    // drawn since the last commit, written at the next into the data's file as well, so that a copy
    // of that file alone goes on past them
    std::map<std::string, std::int64_t> takenSequences_;
    // the master's, as the master's own sessions keep theirs: its values' file and its definitions
    std::unique_ptr<SequenceStore> masterSequences_;
    std::map<std::string, std::int64_t> takenMasterSequences_;
    bool hasMaster_ = false;
    std::unordered_map<std::string, std::shared_ptr<Prepared>> cache_;
    std::array<std::shared_ptr<Prepared>, 4> recent_;
    std::size_t recentNext_ = 0;
    int blockDepth_ = 0;
    std::vector<Cursor*> openCursors_;
    std::uint64_t reconnections_ = 0;
    bool lossNoted_ = false;       // the engine's connection is lost, and the session knows it
    bool lostTransaction_ = false; // the connection went while the session's transaction was open
    int serverCalls_ = 0;          // onServer calls under way, one inside another (routines, blocks)
    // Where the caller's statement is a block: whether a commit ran in it, or met the loss of the
    // connection (whose outcome the server did not say), for the words on what became of it.
    enum class BlockCommits
    {
        None,      // the statement is no block
        Running,   // no commit yet
        Committed, // a commit went through
        Lost       // a commit met the loss of the connection
    };
    BlockCommits blockCommits_ = BlockCommits::None;

    friend class Cursor;
};

} // namespace dbserver
