// A host that loads the plug-in, hands it a session on the demo database, opens the trip list and
// never calls LibExit: with "unload" it unloads the plug-in before it returns, else the plug-in goes
// with the process. It must end with 0 either way.

#include "tests/support/erp/ErpSession.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <dlfcn.h>

namespace {

using DBSyncFn = int (*)(void*, void*, void*);
using OpenFn = int (*)(void*, int);
using ErrorFn = const char* (*)();

// The host's session, as a host holds it: past the end of main.
std::unique_ptr<dbserver::Session> session;

} // namespace

int main(int argc, char** argv)
{
    new QApplication(argc, argv);
    const bool unload = argc > 1 && std::strcmp(argv[1], "unload") == 0;
    const char* path = std::getenv("FV_PLUGIN_PATH");
    void* lib = path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!lib) {
        std::fprintf(stderr, "%s\n", path ? dlerror() : "FV_PLUGIN_PATH is not set");
        return 2;
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    auto open = reinterpret_cast<OpenFn>(dlsym(lib, "Ex_F_FechamentoViagem"));
    auto lastError = reinterpret_cast<ErrorFn>(dlsym(lib, "LibLastError"));
    session = testsupport::openErpSession();
    session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    if (dbSync(nullptr, session.get(), nullptr) != 0 || open(nullptr, 0) != 0) {
        std::fprintf(stderr, "%s\n", lastError());
        return 3;
    }
    QApplication::processEvents();
    if (unload) dlclose(lib);
    return 0;
}
