#pragma once
// The one interface behind which a storage engine sits. The session speaks the server's dialect
// through it; SqliteEngine is the embedded engine, PgEngine the shared server's (PostgreSQL).

#include "platform/dbserver/Functions.h"
#include "platform/dbserver/Rewriter.h"
#include "platform/dbserver/Routines.h"
#include "platform/dbserver/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

class EngineStatement
{
public:
    virtual ~EngineStatement() = default;
    virtual int parameterCount() const = 0;
    // The name of parameter i (1-based) in capitals without its colon; empty for an unnamed one.
    virtual std::string parameterName(int i) const = 0;
    virtual void bind(int i, const Value& v) = 0;
    // As bind, of a value that stays where it is, unchanged, until the statement's run ends (its last
    // step, its reset or its end): an engine may read it there instead of copying it.
    virtual void lend(int i, const Value& v) { bind(i, v); }
    virtual void clearBindings() = 0;
    // Runs to the next row; false when there is none. Throws DatabaseError.
    virtual bool step() = 0;
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    virtual std::string columnName(int i) const = 0;
    virtual ColumnKind declaredKind(int i) const = 0;
    // The declared length of a text column read as it is stored (VARCHAR2(n), CHAR(n)); 0 for an
    // expression or a column without one.
    virtual int declaredLength(int /*i*/) const { return 0; }
    // The value of column i of the current row; `hint` tells a date from a number where the
    // engine stores both alike.
    virtual Value column(int i, ColumnKind hint) const = 0;
    virtual bool columnIsNull(int i) const = 0;
    virtual double columnDouble(int i) const = 0;
    virtual std::int64_t columnInteger(int i) const = 0;
    virtual std::string_view columnText(int i) const = 0;
    virtual bool readOnly() const = 0;

    // The rows go to a grid, which reads a screen of them at a time and may stay open long: a shared
    // server reads them through a cursor of its own, a batch at a time, instead of whole at the first
    // step. The embedded engine reads as it steps anyway. Set before the first step. `apart`: the
    // grid is opened outside the session's transaction, and may read apart from its connection;
    // true where the statement changed to another one, which the caller binds again.
    virtual bool browse(bool /*apart*/) { return false; }
    // Where an open browse reads: inside the session's transaction, which must not end before the
    // rest is read, or apart from it, where only DDL must wait for the rest to be read.
    enum class Reading
    {
        Stepwise,
        InTransaction,
        Apart,
    };
    virtual Reading reading() const { return Reading::Stepwise; }
};

class Engine : public Catalog
{
public:
    ~Engine() override = default;

    // Rewrites a statement of the server's dialect into the engine's.
    virtual Translation translate(const std::vector<Token>& tokens) = 0;
    virtual std::unique_ptr<EngineStatement> prepare(const std::string& engineSql) = 0;
    // Runs statements that return no rows, in the engine's own dialect.
    virtual void exec(const std::string& engineSql) = 0;
    virtual std::int64_t changes() const = 0;
    virtual bool autocommit() const = 0;
    // Locks rows as it writes them and honours FOR UPDATE NOWAIT row by row (a shared server); the
    // embedded engine locks its file instead.
    virtual bool locksRows() const { return false; }
    // How long a write waits for another program's write to the file (0: not at all); a server that
    // locks rows waits as its session's setting says.
    virtual void setLockWait(int milliseconds) { (void)milliseconds; }
    // A number of the write transaction open on the file (its write lock held), the same while it
    // lasts and never again after it; 0 while none is open.
    virtual std::uint64_t writeTransaction() const { return 0; }
    // A shared server's own start of a session: its dictionary, the user's number (created when
    // missing and `create`). The embedded engine's start is the session's.
    virtual std::int64_t logOn(const std::string& user, bool create)
    {
        (void)user;
        (void)create;
        return 0;
    }
    // A shared server runs the server's DDL itself (the embedded engine's is the session's).
    virtual void runDdl(const std::vector<Token>& tokens) { (void)tokens; }
    // The foreign keys that a shared server's CREATE TABLE left to add once the table they reference
    // is made, as statements; none once every such table is made. The embedded engine checks a key
    // only as rows are written.
    virtual std::vector<std::string> deferredKeys() const { return {}; }
    // A shared server's connection that went away under the session (its statement was ORA-03113):
    // it holds no transaction any more. reconnect() makes it again, with the session's settings, or
    // is ORA-03114 while the server cannot be reached. The embedded engine's file is never lost.
    virtual bool lost() const { return false; }
    virtual void reconnect() {}

    virtual void attach(const std::string& path, const std::string& name) = 0;
    // Makes a routine callable from SQL.
    virtual void expose(const Routine& r) = 0;
    // The catalog changed (DDL): forget what was learnt of tables.
    virtual void schemaChanged() = 0;
    virtual void setSchemas(std::vector<std::string> upperNames) = 0;
};

// How every stored definition of a global temporary table starts.
inline constexpr std::string_view kTemporaryTablePrefix = "CREATE TEMP TABLE IF NOT EXISTS ";

// A view's stored text holds the kinds of its columns after this marker, a letter per column
// (kindLetter), so that a date the view computes is read back as a date.
inline constexpr std::string_view kViewKindsMarker = "/*ORA_KINDS ";

inline char kindLetter(ColumnKind k)
{
    switch (k) {
    case ColumnKind::Number:
        return 'N';
    case ColumnKind::Text:
        return 'T';
    case ColumnKind::Date:
        return 'D';
    case ColumnKind::Blob:
        return 'B';
    case ColumnKind::Unknown:
        break;
    }
    return '-';
}

inline ColumnKind kindOfLetter(char c)
{
    switch (c) {
    case 'N':
        return ColumnKind::Number;
    case 'T':
        return ColumnKind::Text;
    case 'D':
        return ColumnKind::Date;
    case 'B':
        return ColumnKind::Blob;
    default:
        return ColumnKind::Unknown;
    }
}

class Session;
struct SessionOptions;
std::unique_ptr<Engine> openSqliteEngine(Session& session, const SessionOptions& options);
// The shared server's engine, over the connection string in options.path; without a session it
// runs the engine's own dialect only.
std::unique_ptr<Engine> openPgEngine(Session* session, const SessionOptions& options);
// A PostgreSQL connection string (postgresql://...), not a database file.
bool isConnectionString(std::string_view path);
// A connection string without its password (user:password@ and password=... among its parameters),
// to be shown, logged or stored; any other path as it stands.
std::string withoutPassword(std::string_view path);

} // namespace dbserver
