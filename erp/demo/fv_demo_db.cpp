// fv_demo_db <file>: creates the demo database of the ERP in <file>, unless the file exists; or, given
// a shared server's connection string (postgresql://...), in that database, unless it holds the
// ERP's tables already.

#include "erp/demo/DemoDatabase.h"
#include "erp/schema/Schema.h"
#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Session.h"

#include <cstdio>
#include <exception>
#include <filesystem>

namespace {

bool exists(const std::string& path)
{
    if (!dbserver::isConnectionString(path)) {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
    }
    dbserver::SessionOptions o;
    o.path = path;
    o.user = erp::demo::kDemoUsers[0];
    return erp::schema::schemaVersion(*dbserver::Session::open(o)) > 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <arquivo da base de demonstração | postgresql://...>\n",
                     argc > 0 ? argv[0] : "fv_demo_db");
        return 2;
    }
    const std::string path = argv[1];
    // a password in a connection string is never shown
    const std::string shown = dbserver::withoutPassword(path);
    try {
        const bool existed = exists(path);
        erp::demo::buildDemoDatabase(path);
        std::printf(existed ? "A base %s já existe; nada foi alterado.\n"
                            : "Base de demonstração criada em %s.\n",
                    shown.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Não foi possível criar a base de demonstração %s: %s\n", shown.c_str(),
                     e.what());
        return 1;
    }
    return 0;
}
