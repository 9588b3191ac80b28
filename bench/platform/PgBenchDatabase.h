#pragma once
// A database of one benchmark run on the server that FV_TEST_POSTGRESQL names
// (scripts/with-postgresql): made at the start, dropped at the end, reached through a session of the
// dialect layer and through a plain libpq connection beside it.

#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Session.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

struct PgBenchDatabase
{
    std::string url;
    std::string name;
    std::unique_ptr<dbserver::Engine> admin;
    std::unique_ptr<dbserver::Session> session;
    PGconn* direct = nullptr;

    // Without a server there is no session: the benchmarks skip.
    explicit PgBenchDatabase(const std::string& prefix) : name(prefix + std::to_string(::getpid()))
    {
        const char* server = std::getenv("FV_TEST_POSTGRESQL");
        if (!server || !dbserver::isConnectionString(server)) return;
        dbserver::SessionOptions a;
        a.path = server;
        admin = dbserver::openPgEngine(nullptr, a);
        admin->exec("DROP DATABASE IF EXISTS " + name);
        admin->exec("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8'");
        const std::string s = server;
        const std::size_t slash = s.find('/', s.find("//") + 2);
        const std::size_t query = s.find('?', slash);
        url = s.substr(0, slash + 1) + name + (query == std::string::npos ? "" : s.substr(query));
        dbserver::SessionOptions o;
        o.path = url;
        session = dbserver::Session::open(o);
        direct = PQconnectdb(url.c_str());
    }
    ~PgBenchDatabase()
    {
        if (direct) PQfinish(direct);
        session.reset();
        if (admin) admin->exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    }
    PgBenchDatabase(const PgBenchDatabase&) = delete;
    PgBenchDatabase& operator=(const PgBenchDatabase&) = delete;

    // A statement on the plain connection, whose failure ends the run.
    void directExec(const char* sql) const
    {
        PGresult* r = PQexec(direct, sql);
        const auto status = PQresultStatus(r);
        PQclear(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) std::abort();
    }
};
