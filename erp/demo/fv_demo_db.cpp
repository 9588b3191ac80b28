// fv_demo_db <file>: creates the demo database of the ERP in <file>, unless the file exists.

#include "erp/demo/DemoDatabase.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <arquivo da base de demonstração>\n",
                     argc > 0 ? argv[0] : "fv_demo_db");
        return 2;
    }
    const std::string path = argv[1];
    try {
        std::error_code ec;
        const bool existed = std::filesystem::exists(path, ec);
        erp::demo::buildDemoDatabase(path);
        std::printf(existed ? "A base %s já existe; nada foi alterado.\n"
                            : "Base de demonstração criada em %s.\n",
                    path.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Não foi possível criar a base de demonstração %s: %s\n", path.c_str(),
                     e.what());
        return 1;
    }
    return 0;
}
