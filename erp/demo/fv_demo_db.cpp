// fv_demo_db <file>: creates the demo database of the ERP in <file>, unless the file exists (one whose
// schema the loader refuses is created anew); or, given a shared server's connection string
// (postgresql://...), in that database, unless it holds the ERP's tables already. With --master the
// database is the master of a replicated pair, with the orders only the master has. --help says so;
// any other option is refused.

#include "erp/demo/DemoDatabase.h"
#include "erp/demo/DemoReplicacao.h"
#include "erp/schema/Schema.h"
#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Session.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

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

void usage(std::FILE* to, const char* program)
{
    std::fprintf(to,
                 "uso: %s [--master] <arquivo da base de demonstração | postgresql://...>\n"
                 "Cria a base de demonstração do ERP no arquivo, quando ele não existe, ou no banco do\n"
                 "servidor compartilhado indicado, quando ele ainda não tem as tabelas do ERP. Um\n"
                 "arquivo de outro esquema (de passos que esta versão não reconhece) é criado de novo.\n"
                 "  --master    a base é a mestre de um par replicado (acessada pelo link MASTER),\n"
                 "              com os pedidos que só a mestre tem\n"
                 "  -h, --help  mostra esta ajuda\n",
                 program);
}

} // namespace

int main(int argc, char** argv)
{
    const char* program = argc > 0 ? argv[0] : "fv_demo_db";
    // One database and no options but the help: anything else that looks like an option is a
    // mistake, never the name of a database to create.
    std::string path;
    bool master = false;
    bool options = true;
    int databases = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (options && a == "--") {
            options = false;
        } else if (options && a == "--master") {
            master = true;
        } else if (options && (a == "-h" || a == "--help")) {
            usage(stdout, program);
            return 0;
        } else if (options && a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "%s: opção desconhecida: %s\n", program, a.c_str());
            usage(stderr, program);
            return 2;
        } else {
            path = a;
            ++databases;
        }
    }
    if (databases != 1 || path.empty()) {
        usage(stderr, program);
        return 2;
    }
    // a password in a connection string is never shown
    const std::string shown = dbserver::withoutPassword(path);
    try {
        const bool existed = exists(path);
        const bool built =
            master ? erp::demo::buildDemoMasterDatabase(path) : erp::demo::buildDemoDatabase(path);
        std::printf(!built    ? "A base %s já existe; nada foi alterado.\n"
                    : existed ? "A base %s era de outro esquema e foi criada de novo.\n"
                              : "Base de demonstração criada em %s.\n",
                    shown.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Não foi possível criar a base de demonstração %s: %s\n", shown.c_str(),
                     e.what());
        return 1;
    }
    return 0;
}
