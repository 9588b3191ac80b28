// A transaction that writes both the workstation's database and the master behind the link @MASTER
// commits both files or neither, whatever instant the program dies: a child program moves two boxes
// from the local database to the master (copy there, delete here, a log row here) and is killed at
// each write of its commit in turn, every write, truncation, sync and deletion of either file, of
// their journals and of what binds them; then each box is on exactly one side and the log says so.

#include "DbTestSupport.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace dbtest;

const char* kLocal = R"(
CREATE TABLE NIMBO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE NUMBER PRIMARY KEY, SEQUENCIAL_ITEM_PEDIDO NUMBER,
  NUMERO_CAIXA VARCHAR2(20), PESO NUMBER);
CREATE TABLE NIMBO_VEN.CONTROLE_ETIQUETA (ID_CONTROLE_ETIQUETA NUMBER PRIMARY KEY, NUMERO_CAIXA VARCHAR2(20),
  SEQUENCIAL_PEDIDO_ORIGEM NUMBER, SEQUENCIAL_PEDIDO_DESTINO NUMBER);
INSERT INTO NIMBO_VEN.ITEM_PEDIDO_LOTE VALUES (1, 21, '0000811011', 20.5);
INSERT INTO NIMBO_VEN.ITEM_PEDIDO_LOTE VALUES (2, 21, '0000811012', 19.75);
INSERT INTO NIMBO_VEN.ITEM_PEDIDO_LOTE VALUES (3, 22, '0000811013', 18);
)";

const char* kMaster = R"(
CREATE TABLE NIMBO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE NUMBER PRIMARY KEY, SEQUENCIAL_ITEM_PEDIDO NUMBER,
  NUMERO_CAIXA VARCHAR2(20), PESO NUMBER);
CREATE SEQUENCE NIMBO_VEN.SQ_ITEM_PEDIDO_LOTE START WITH 900 INCREMENT BY 1 NOCACHE;
INSERT INTO NIMBO_VEN.ITEM_PEDIDO_LOTE VALUES (7, 52021, '0000520001', 10);
)";

// The move of one box to an item of the master, as the box transfer sends it.
const char* kMove = R"(
BEGIN
INSERT INTO nimbo_ven.item_pedido_lote@MASTER (id_item_pedido_lote, sequencial_item_pedido, numero_caixa, peso)
SELECT nimbo_ven.sq_item_pedido_lote.nextval@MASTER, :destino, numero_caixa, peso
  FROM nimbo_ven.item_pedido_lote
 WHERE id_item_pedido_lote = :id;
DELETE FROM nimbo_ven.item_pedido_lote WHERE id_item_pedido_lote = :id;
END;)";

// ---- a file layer that counts the writes and dies at one of them ---------------------------------

struct CountingFile
{
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs countingVfs;
sqlite3_io_methods countingMethods;
bool armed = false;
int writes = 0;
int dieAt = 0; // 0: never

void aWrite()
{
    if (!armed) return;
    if (++writes == dieAt) std::raise(SIGKILL);
}

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<CountingFile*>(f)->real;
}

int countingOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* c = reinterpret_cast<CountingFile*>(f);
    c->real = reinterpret_cast<sqlite3_file*>(c + 1);
    int rc = realVfs->xOpen(realVfs, name, c->real, flags, outFlags);
    c->base.pMethods = c->real->pMethods ? &countingMethods : nullptr;
    return rc;
}

int countingDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    aWrite();
    return realVfs->xDelete(realVfs, name, syncDir);
}

void installCountingFiles()
{
    realVfs = sqlite3_vfs_find(nullptr);
    countingVfs = *realVfs;
    countingVfs.zName = "counting";
    countingVfs.szOsFile = int(sizeof(CountingFile)) + realVfs->szOsFile;
    countingVfs.xOpen = countingOpen;
    countingVfs.xDelete = countingDelete;
    countingMethods = sqlite3_io_methods{};
    countingMethods.iVersion = 3;
    countingMethods.xClose = [](sqlite3_file* f) {
        int rc = real(f)->pMethods->xClose(real(f));
        f->pMethods = nullptr;
        return rc;
    };
    countingMethods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        return real(f)->pMethods->xRead(real(f), p, n, at);
    };
    countingMethods.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        aWrite();
        return real(f)->pMethods->xWrite(real(f), p, n, at);
    };
    countingMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        aWrite();
        return real(f)->pMethods->xTruncate(real(f), size);
    };
    countingMethods.xSync = [](sqlite3_file* f, int flags) {
        aWrite();
        return real(f)->pMethods->xSync(real(f), flags);
    };
    countingMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return real(f)->pMethods->xFileSize(real(f), size);
    };
    countingMethods.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    countingMethods.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
    countingMethods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    countingMethods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    countingMethods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    countingMethods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    countingMethods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, p);
    };
    countingMethods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    };
    countingMethods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    countingMethods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
        return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
    };
    countingMethods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
        return real(f)->pMethods->xFetch(real(f), at, n, p);
    };
    countingMethods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        return real(f)->pMethods->xUnfetch(real(f), at, p);
    };
    sqlite3_vfs_register(&countingVfs, 1);
}

// ---- the child ----------------------------------------------------------------------------------

// Moves boxes 1 and 2 to the master's item 52021 and logs them, in one transaction; dies at the
// dieAt-th write of the commit (never with 0). Exits 0 having committed, and tells how many writes
// the commit made.
[[noreturn]] void moveAndCommit(const std::string& local, const std::string& master, int at, int pipeOut)
{
    int code = 3;
    try {
        installCountingFiles();
        dieAt = at;
        SessionOptions o;
        o.path = local;
        o.masterPath = master;
        auto s = Session::open(o);
        s->startTransaction();
        for (int box : {1, 2}) {
            Binds move{{"ID", Value(box)}, {"DESTINO", Value(52021)}};
            s->execute(kMove, move);
            Binds log{{"ID", Value(box)}, {"C", Value(box == 1 ? "0000811011" : "0000811012")}};
            s->execute("INSERT INTO NIMBO_VEN.CONTROLE_ETIQUETA SELECT :ID, NUMERO_CAIXA, 41101, 52002"
                       " FROM NIMBO_VEN.ITEM_PEDIDO_LOTE@MASTER WHERE NUMERO_CAIXA = :C",
                       log);
        }
        armed = true;
        s->commit();
        armed = false;
        code = 0;
    } catch (...) {
        armed = false;
    }
    if (::write(pipeOut, &writes, sizeof writes) != sizeof writes) code = 4;
    ::_exit(code);
}

struct ChildRun
{
    bool killed = false;
    int exitCode = -1;
    int writes = -1;
};

ChildRun runChild(const std::string& local, const std::string& master, int at)
{
    int p[2];
    if (::pipe(p) != 0) return {};
    pid_t child = ::fork();
    if (child == 0) {
        ::close(p[0]);
        moveAndCommit(local, master, at, p[1]);
    }
    ::close(p[1]);
    ChildRun r;
    if (::read(p[0], &r.writes, sizeof r.writes) != sizeof r.writes) r.writes = -1;
    ::close(p[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    return r;
}

// Where each box is, as a program that opens one side alone reads it.
struct Sides
{
    std::string local, master, log;
};

// The journal a database file keeps, as its header records it (bytes 18 and 19: 2 for write-ahead
// logging, 1 for a rollback journal).
std::string journalOf(const std::string& path)
{
    unsigned char header[20] = {};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "none";
    const bool read = std::fread(header, 1, sizeof header, f) == sizeof header;
    std::fclose(f);
    if (!read) return "none";
    return header[18] == 2 && header[19] == 2 ? "wal" : header[18] == 1 && header[19] == 1 ? "rollback" : "?";
}

int oraCodeOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const DatabaseError& e) {
        return e.code();
    }
    return 0;
}

std::string column(Session& s, const char* sql)
{
    std::string out;
    auto c = s.query(sql);
    while (c->next())
        out += (out.empty() ? "" : " ") + render(c->value(0));
    return out;
}

Sides read(const std::string& local, const std::string& master, bool masterFirst)
{
    Sides r;
    auto readMaster = [&] {
        auto m = openTestSession(master);
        r.master = column(*m, "SELECT NUMERO_CAIXA FROM NIMBO_VEN.ITEM_PEDIDO_LOTE ORDER BY 1");
    };
    if (masterFirst) readMaster();
    {
        auto l = openTestSession(local);
        r.local = column(*l, "SELECT NUMERO_CAIXA FROM NIMBO_VEN.ITEM_PEDIDO_LOTE ORDER BY 1");
        r.log = column(*l, "SELECT NUMERO_CAIXA FROM NIMBO_VEN.CONTROLE_ETIQUETA ORDER BY 1");
    }
    if (!masterFirst) readMaster();
    return r;
}

void prepare(const TempDbFile& local, const TempDbFile& master)
{
    for (const std::string& p : {local.path, master.path}) {
        std::remove(p.c_str());
        for (const char* tail :
             {"-wal", "-shm", "-journal", "-sequences", "-sequences-wal", "-sequences-shm"})
            std::remove((p + tail).c_str());
        // a journal that binds the two files' journals, left by a program killed as it committed
        const std::filesystem::path file(p);
        for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
            if (e.path().filename().string().rfind(file.filename().string() + "-mj", 0) == 0)
                std::filesystem::remove(e.path());
    }
    openTestSession(master.path)->executeScript(kMaster);
    openTestSession(local.path)->executeScript(kLocal);
}

TEST(DatabaseLinkCommit, EveryBoxOnExactlyOneSideWhereverTheProgramDies)
{
    TempDbFile local("linklocal"), master("linkmaster");
    const Sides before{"0000811011 0000811012 0000811013", "0000520001", ""};
    const Sides after{"0000811013", "0000520001 0000811011 0000811012", "0000811011 0000811012"};

    prepare(local, master);
    const ChildRun whole = runChild(local.path, master.path, 0);
    ASSERT_EQ(whole.exitCode, 0) << "the move did not commit";
    ASSERT_GT(whole.writes, 2);
    {
        const Sides s = read(local.path, master.path, false);
        EXPECT_EQ(s.local, after.local);
        EXPECT_EQ(s.master, after.master);
        EXPECT_EQ(s.log, after.log);
    }

    for (int at = 1; at <= whole.writes; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at) + " of " + std::to_string(whole.writes));
        prepare(local, master);
        const ChildRun r = runChild(local.path, master.path, at);
        ASSERT_TRUE(r.killed);
        // read the master alone first at every other instant: either side may be the first opened
        const Sides s = read(local.path, master.path, at % 2 == 0);
        const bool moved = s.master == after.master;
        const Sides& want = moved ? after : before;
        EXPECT_EQ(s.local, want.local) << "master holds: " << s.master;
        EXPECT_EQ(s.master, want.master) << "local holds: " << s.local;
        EXPECT_EQ(s.log, want.log);
    }
}

} // namespace

namespace {

// The switch needs each file to itself: a master that another program holds open in write-ahead
// logging stays so, and a commit that would write both files is refused whole; once that program
// has gone, the next connection switches it, and from then on every session keeps it switched.
TEST(DatabaseLinkCommit, AMasterHeldInWriteAheadLoggingRefusesTheMoveWhole)
{
    TempDbFile local("heldlocal"), master("heldmaster");
    prepare(local, master);
    auto other = openTestSession(master.path);
    ASSERT_EQ(journalOf(master.path), "wal");
    EXPECT_EQ(render(other->scalar("SELECT COUNT(*) FROM NIMBO_VEN.ITEM_PEDIDO_LOTE")), "1");
    const Sides before{"0000811011 0000811012 0000811013", "0000520001", ""};
    {
        SessionOptions o;
        o.path = local.path;
        o.masterPath = master.path;
        auto s = Session::open(o);
        // a write of one side alone commits
        s->execute("UPDATE NIMBO_VEN.ITEM_PEDIDO_LOTE@MASTER SET PESO = 11 WHERE ID_ITEM_PEDIDO_LOTE = 7");
        Binds move{{"ID", Value(1)}, {"DESTINO", Value(52021)}};
        s->startTransaction();
        s->execute(kMove, move);
        EXPECT_EQ(oraCodeOf([&] { s->commit(); }), 2050);
        s->rollback();
        // a block that commits by itself is refused the same way
        EXPECT_EQ(oraCodeOf([&] { s->execute(kMove, move); }), 2050);
    }
    EXPECT_EQ(render(other->scalar("SELECT PESO FROM NIMBO_VEN.ITEM_PEDIDO_LOTE")), "11");
    other.reset();
    const Sides s = read(local.path, master.path, true);
    EXPECT_EQ(s.local, before.local);
    EXPECT_EQ(s.master, before.master);

    // the master free now: switched, and a program that opens it alone keeps it so
    {
        SessionOptions o;
        o.path = local.path;
        o.masterPath = master.path;
        auto linked = Session::open(o);
        auto alone = openTestSession(master.path);
        EXPECT_EQ(journalOf(master.path), "rollback");
        Binds move{{"ID", Value(1)}, {"DESTINO", Value(52021)}};
        linked->execute(kMove, move);
        EXPECT_EQ(render(alone->scalar("SELECT COUNT(*) FROM NIMBO_VEN.ITEM_PEDIDO_LOTE")), "2");
    }
    openTestSession(local.path)->execute("UPDATE NIMBO_VEN.ITEM_PEDIDO_LOTE SET PESO = 1");
    EXPECT_EQ(journalOf(local.path), "rollback");
    EXPECT_EQ(journalOf(master.path), "rollback");
}

} // namespace
