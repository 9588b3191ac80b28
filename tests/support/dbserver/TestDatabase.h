#pragma once
// What tests of the server and of the ERP share: the server's fixed time and temporary database
// files.

#include "platform/dbserver/Functions.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

// 15/12/2026 10:30:00, the server's time in tests of the server and of the ERP.
inline double fixedNow()
{
    return dbserver::daysFromCivil(2026, 12, 15, 10, 30, 0);
}

// <temporary folder>/fv_<pid>_<stem><extension>: the run's temporary folder (TMPDIR, else /tmp), under
// a name of this process, so that runs side by side keep apart.
inline std::string tempPath(const std::string& stem, const std::string& extension = ".db")
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/fv_" + std::to_string(::getpid()) + "_" + stem +
           extension;
}

// A database file in the temporary folder, removed with its companions (the write-ahead log, the
// journal, a demo database still being built) at the end of the scope. The name is one of this
// process; without one, each file gets a number of its own.
class TempDbFile
{
public:
    explicit TempDbFile(const std::string& name = {})
    {
        static std::atomic<int> files{0};
        path = tempPath(name.empty() ? std::to_string(++files) : name);
        cleanup();
    }
    ~TempDbFile() { cleanup(); }
    TempDbFile(const TempDbFile&) = delete;
    TempDbFile& operator=(const TempDbFile&) = delete;

    void cleanup() const
    {
        for (const char* suffix :
             {"", "-wal", "-shm", "-journal", "-queue", "-sequences", "-sequences-wal", "-sequences-shm",
              ".criando", ".criando-wal", ".criando-shm", ".criando-journal", ".criando-queue",
              ".criando-sequences", ".criando-sequences-wal", ".criando-sequences-shm"})
            std::remove((path + suffix).c_str());
    }

    std::string path;
};

} // namespace testsupport
