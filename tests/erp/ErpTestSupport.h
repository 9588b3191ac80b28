#pragma once
// Sessions over a fresh ERP database (schema and packages), and temporary database files.

#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/dbserver/Session.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace erptest {

using namespace dbserver;

// 15/12/2026 10:30:00
inline double fixedNow()
{
    return daysFromCivil(2026, 12, 15, 10, 30, 0);
}

// A session with the packages registered; the schema is loaded when `load` is set (the first session
// of a database), not for the further sessions of one file.
inline std::unique_ptr<Session>
openErp(const std::string& path = ":memory:", const std::string& user = "NIMBO", bool load = true)
{
    SessionOptions o;
    o.path = path;
    o.user = user;
    auto s = Session::open(o);
    s->setClock(fixedNow);
    erp::packages::registerPackages(*s);
    if (load) erp::schema::loadSchema(*s);
    return s;
}

inline std::string text(const Value& v)
{
    if (v.isNull()) return "NULL";
    if (v.isText()) return v.text();
    if (v.type() == ValueType::Integer) return std::to_string(v.integer());
    return toText(v, Nls{});
}

// A file in the temporary folder, removed with its companions at the end of the scope.
struct TempDbFile
{
    std::string path;
    explicit TempDbFile(const std::string& name)
    {
        const char* dir = std::getenv("TMPDIR");
        path = std::string(dir ? dir : "/tmp") + "/erp_" + std::to_string(::getpid()) + "_" + name + ".db";
        cleanup();
    }
    ~TempDbFile() { cleanup(); }
    TempDbFile(const TempDbFile&) = delete;
    TempDbFile& operator=(const TempDbFile&) = delete;
    void cleanup() const
    {
        for (const char* suffix :
             {"", "-wal", "-shm", "-journal", ".criando", ".criando-wal", ".criando-shm"})
            std::remove((path + suffix).c_str());
    }
};

} // namespace erptest
