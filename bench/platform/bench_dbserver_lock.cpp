// The file's write lock under load: 20 and 50 programs (processes of their own) save short
// transactions for a while, each resting a few milliseconds between its saves, as workstations do.
// A save's wait is the time from its start to its commit; the counters are the longest wait, how
// many saves waited more than a second, how many failed (ORA-00054 after the lock wait) and how
// many went through in all.

#include "platform/dbserver/Session.h"
#include "tests/support/dbserver/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace dbserver;

namespace {

constexpr auto kLoad = std::chrono::seconds(10);

std::string benchFile(const char* name)
{
    return testsupport::tempPath(std::string("bench_") + name);
}

void removeDb(const std::string& p)
{
    for (const char* suffix :
         {"", "-wal", "-shm", "-queue", "-sequences", "-sequences-wal", "-sequences-shm"})
        std::remove((p + suffix).c_str());
}

struct Outcome
{
    double longestMs = 0;
    long overASecond = 0;
    long failed = 0;
    long saves = 0;
};

// One program: saves until the load's end, then writes what it saw to `out`.
[[noreturn]] void saveAgainAndAgain(const std::string& path, int program, int go, int out)
{
    Outcome o;
    char c;
    (void)!::read(go, &c, 1); // the pipe closes when every program is ready
    try {
        SessionOptions so;
        so.path = path;
        auto s = Session::open(so);
        std::mt19937 random(unsigned(program) * 7919u + 1u);
        std::uniform_int_distribution<int> rest(0, 10);
        const auto end = std::chrono::steady_clock::now() + kLoad;
        Binds b{{"P", Value(program)}, {"N", Value(0)}};
        while (std::chrono::steady_clock::now() < end) {
            const auto start = std::chrono::steady_clock::now();
            try {
                s->startTransaction();
                s->execute("UPDATE NIMBO.CONTADOR SET N = N + 1 WHERE PROGRAMA = :P", b);
                b.set("N", Value(o.saves));
                s->execute("INSERT INTO NIMBO.SALVO (PROGRAMA, N) VALUES (:P, :N)", b);
                s->commit();
                ++o.saves;
            } catch (const DatabaseError&) {
                ++o.failed;
                if (s->inTransaction()) s->rollback();
            }
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            o.longestMs = std::max(o.longestMs, ms);
            if (ms > 1000) ++o.overASecond;
            std::this_thread::sleep_for(std::chrono::milliseconds(rest(random)));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "program %d: %s\n", program, e.what());
        o.failed = -1;
    }
    (void)!::write(out, &o, sizeof o);
    ::_exit(0);
}

void BM_ProgramsSaveInTurn(benchmark::State& state)
{
    const int programs = int(state.range(0));
    const std::string path = benchFile("lock");
    Outcome all;
    for (auto _ : state) {
        removeDb(path);
        {
            SessionOptions o;
            o.path = path;
            auto s = Session::open(o);
            s->executeScript("CREATE TABLE NIMBO.CONTADOR (PROGRAMA NUMBER PRIMARY KEY, N NUMBER);\n"
                             "CREATE TABLE NIMBO.SALVO (PROGRAMA NUMBER, N NUMBER);\n");
            s->startTransaction();
            for (int p = 0; p < programs; ++p) {
                Binds b{{"P", Value(p)}};
                s->execute("INSERT INTO NIMBO.CONTADOR VALUES (:P, 0)", b);
            }
            s->commit();
        }
        int go[2], out[2];
        if (::pipe(go) != 0 || ::pipe(out) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        std::vector<pid_t> children;
        for (int p = 0; p < programs; ++p) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(go[1]);
                ::close(out[0]);
                saveAgainAndAgain(path, p, go[0], out[1]);
            }
            children.push_back(pid);
        }
        ::close(go[0]);
        ::close(out[1]);
        ::close(go[1]);
        Outcome o;
        while (::read(out[0], &o, sizeof o) == ssize_t(sizeof o)) {
            all.longestMs = std::max(all.longestMs, o.longestMs);
            all.overASecond += o.overASecond;
            all.failed += o.failed < 0 ? 1 : o.failed;
            all.saves += o.saves;
        }
        ::close(out[0]);
        for (pid_t pid : children)
            ::waitpid(pid, nullptr, 0);
    }
    removeDb(path);
    state.counters["longest_wait_ms"] = all.longestMs;
    state.counters["waits_over_1s"] = double(all.overASecond);
    state.counters["failed"] = double(all.failed);
    state.counters["saves"] = double(all.saves);
}
BENCHMARK(BM_ProgramsSaveInTurn)->Arg(20)->Arg(50)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
