// The file's write lock among programs of their own: it goes to the waiters in the order they asked
// for it, and a program killed while it waits or while it holds the lock holds no one back.

#include "DbTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace dbserver;
using namespace dbtest;

namespace {

constexpr int kLockWaitSeconds = 20;

void makeTables(const std::string& path)
{
    openTestSession(path)->executeScript("CREATE TABLE NIMBO.CONTADOR (N NUMBER);\n"
                                         "INSERT INTO NIMBO.CONTADOR VALUES (0);\n"
                                         "CREATE TABLE NIMBO.SALVO (PROGRAMA NUMBER, N NUMBER);\n");
}

// A program that saves once: it says on `ready` that it is about to write, then counts its save
// and notes which it was. Its exit status tells whether the save went through.
pid_t startSaver(const std::string& path, int program, int ready)
{
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    int code = 0;
    try {
        SessionOptions o;
        o.path = path;
        o.user = "NIMBO";
        o.lockWaitSeconds = kLockWaitSeconds;
        auto s = Session::open(o);
        (void)!::write(ready, "r", 1);
        Binds p{{"P", Value(program)}};
        s->startTransaction();
        s->execute("UPDATE NIMBO.CONTADOR SET N = N + 1");
        s->execute("INSERT INTO NIMBO.SALVO (PROGRAMA, N) SELECT :P, N FROM NIMBO.CONTADOR", p);
        s->commit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "program %d: %s\n", program, e.what());
        code = 1;
    }
    ::_exit(code);
}

// Starts the savers one after another, each once the one before is waiting for the lock.
std::vector<pid_t> startInLine(const std::string& path, int count, int firstProgram = 0)
{
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    std::vector<pid_t> pids;
    for (int i = 0; i < count; ++i) {
        pids.push_back(startSaver(path, firstProgram + i, ready[1]));
        char c = 0;
        EXPECT_EQ(::read(ready[0], &c, 1), 1);
        // the write is a few microseconds away: it waits long before the next program starts
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ::close(ready[0]);
    ::close(ready[1]);
    return pids;
}

// A program that takes the lock and holds it until a byte comes on `release`, then commits. The programs
// here are all processes of this one's: it opens no session while they run, as a connection must not
// be carried into a process that forks.
pid_t startHolder(const std::string& path, int release[2])
{
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(release[1]);
        auto s = openTestSession(path);
        s->startTransaction();
        s->execute("UPDATE NIMBO.CONTADOR SET N = N + 0");
        (void)!::write(ready[1], "r", 1);
        char c;
        (void)!::read(release[0], &c, 1);
        s->commit();
        ::_exit(0);
    }
    ::close(release[0]);
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    return pid;
}

// Waits for the programs; true where each saved.
bool allSaved(const std::vector<pid_t>& pids)
{
    bool saved = true;
    for (pid_t pid : pids) {
        int status = -1;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        saved = saved && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return saved;
}

// The programs in the order their saves went through.
std::string savedInOrder(const std::string& path)
{
    std::string order;
    auto s = openTestSession(path);
    auto c = s->query("SELECT PROGRAMA FROM NIMBO.SALVO ORDER BY N");
    while (c->next())
        order += (order.empty() ? "" : " ") + render(c->value(0));
    return order;
}

double secondsSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

} // namespace

// Six programs ask, one after another, while another holds the lock: they save in that order.
TEST(DialectManyPrograms, TheWriteLockGoesToTheWaitersInTheOrderTheyAsked)
{
    TempDbFile f("in_line");
    makeTables(f.path);
    int release[2];
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = startHolder(f.path, release);
    const auto pids = startInLine(f.path, 6);
    {
        // NOWAIT takes no place in the line: the lock held, it is ORA-00054 at once
        SessionOptions o;
        o.path = f.path;
        o.lockWaitSeconds = kLockWaitSeconds;
        auto s = Session::open(o);
        const auto asked = std::chrono::steady_clock::now();
        try {
            s->query("SELECT N FROM NIMBO.CONTADOR FOR UPDATE NOWAIT");
            ADD_FAILURE() << "the row came while another program held the lock";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.code(), 54) << e.what();
        }
        EXPECT_LT(secondsSince(asked), kLockWaitSeconds / 2);
    }
    ASSERT_EQ(::write(release[1], "c", 1), 1);
    EXPECT_TRUE(allSaved(pids));
    EXPECT_TRUE(allSaved({holder}));
    ::close(release[1]);
    EXPECT_EQ(savedInOrder(f.path), "0 1 2 3 4 5");
}

// A program killed while it waits in line, then one killed while it holds the lock: the others
// save in their order, long before their wait for the lock would end.
TEST(DialectManyPrograms, AProgramKilledInLineOrHoldingTheLockHoldsNoOneBack)
{
    TempDbFile f("killed");
    makeTables(f.path);
    {
        int release[2];
        ASSERT_EQ(::pipe(release), 0);
        const pid_t holder = startHolder(f.path, release);
        auto pids = startInLine(f.path, 4);
        ::kill(pids[1], SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pids[1], &status, 0), pids[1]);
        pids.erase(pids.begin() + 1);
        const auto released = std::chrono::steady_clock::now();
        ASSERT_EQ(::write(release[1], "c", 1), 1);
        EXPECT_TRUE(allSaved(pids));
        EXPECT_TRUE(allSaved({holder}));
        ::close(release[1]);
        EXPECT_LT(secondsSince(released), kLockWaitSeconds / 2);
        EXPECT_EQ(savedInOrder(f.path), "0 2 3");
    }

    // a program that holds the lock and is killed there
    int release[2];
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = startHolder(f.path, release);
    auto pids = startInLine(f.path, 2, 4);
    const auto killed = std::chrono::steady_clock::now();
    ::kill(holder, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(allSaved(pids));
    EXPECT_LT(secondsSince(killed), kLockWaitSeconds / 2);
    EXPECT_EQ(savedInOrder(f.path), "0 2 3 4 5");
    ::close(release[1]);
}
