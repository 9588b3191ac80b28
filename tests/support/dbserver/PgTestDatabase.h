#pragma once
// A database of its own on the tests' PostgreSQL server (scripts/pg-server.sh exports where it is),
// dropped at the end of the scope. Without the server's settings the tests that need one skip.

#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Session.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace dbtest {

// The maintenance database's connection string, empty when no test server runs.
inline std::string testServer()
{
    const char* s = std::getenv("FV_TEST_POSTGRESQL");
    return s && dbserver::isConnectionString(s) ? s : std::string();
}

class PgTestDatabase
{
public:
    // A copy of `templateName` (a database of the test server that no session holds open).
    explicit PgTestDatabase(const std::string& templateName = "template0")
    {
        static std::atomic<int> made{0};
        const std::string server = testServer();
        if (server.empty()) return;
        name = "fv_t_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
        admin_ = engine(server);
        admin_->exec("DROP DATABASE IF EXISTS " + name);
        admin_->exec("CREATE DATABASE " + name + " TEMPLATE " + templateName + " ENCODING 'UTF8'");
        // the maintenance database's string with this database's name in its place
        const std::size_t slash = server.find('/', server.find("//") + 2);
        const std::size_t end = server.find('?', slash);
        url = server.substr(0, slash + 1) + name + (end == std::string::npos ? "" : server.substr(end));
    }
    ~PgTestDatabase()
    {
        if (admin_) admin_->exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    }
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    bool available() const { return !url.empty(); }

    static std::unique_ptr<dbserver::Engine> engine(const std::string& url, int lockWaitSeconds = 60)
    {
        dbserver::SessionOptions o;
        o.path = url;
        o.lockWaitSeconds = lockWaitSeconds;
        return dbserver::openPgEngine(nullptr, o);
    }
    std::unique_ptr<dbserver::Engine> engine(int lockWaitSeconds = 60) const
    {
        return engine(url, lockWaitSeconds);
    }

    std::string name;
    std::string url;

private:
    std::unique_ptr<dbserver::Engine> admin_;
};

// Waits until a session of the database at `where` waits for another's lock: on the shared server
// a connection of that database that waits on a lock (pg_stat_activity); on the embedded engine a
// session of this process inside the wait for the file (Session::waitingForTheFile). False when
// none waits within a minute.
inline bool waitForABlockedSession(const std::string& where)
{
    std::unique_ptr<dbserver::Engine> server;
    if (dbserver::isConnectionString(where)) server = PgTestDatabase::engine(where);
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < until) {
        if (server) {
            auto st =
                server->prepare("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                "AND wait_event_type = 'Lock'");
            if (st->step() && st->columnInteger(0) > 0) return true;
        } else if (dbserver::Session::waitingForTheFile() > 0) {
            return true;
        }
        ::usleep(2000);
    }
    return false;
}

} // namespace dbtest
