#include "src/host/Library.h"

#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/forms/search/C_PesquisaGlobal5Report.h"
#include "src/reports/Registro.h"
#include "src/returns/RegistroAssistente.h"
#include "src/trips/U_FechamentoViagem.h"
#include "src/webservices/Contratos.h"

#include <QApplication>

#include <string>

namespace {

std::string& lastError()
{
    static std::string e;
    return e;
}

template <class F> int guarded(F&& f)
{
    lastError().clear();
    try {
        f();
        return 0;
    } catch (const std::exception& e) {
        lastError() = e.what();
    } catch (...) {
        lastError() = "unknown failure";
    }
    return 1;
}

} // namespace

namespace library {

bool loaded()
{
    return DataModule_Library != nullptr;
}

void load()
{
    if (loaded()) return;
    ws::RegistraContratos();
    vcl::Application->CreateForm(F_PesquisaGlobal);
    vcl::Application->CreateForm(F_PesquisaGlobal2);
    vcl::Application->CreateForm(F_PesquisaGlobal5);
    vcl::Application->CreateForm(F_PesquisaGlobal5Report);
    vcl::Application->CreateForm(F_Erro);
    vcl::Application->CreateForm(DataModule_Library);
    RegistraRelatorios();
    RegistraDevolucoes();
    db::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

void sync(void* hostSession)
{
    if (!hostSession) throw db::EDatabaseError(QStringLiteral("DBSync: the host passed no database session"));
    load();
    vcl::Application->OnException = [](QObject* sender, const std::exception& e) {
        F_Erro->Translate(sender, e);
    };
    db::TDatabase& d = DataModule_Library->Database1;
    d.Close();
    // The parameters come through the adopted session itself and take effect with no new
    // connection: adopting the handle once is enough.
    d.SetHandle(static_cast<dbserver::Session*>(hostSession));
    const QString params = LeParametrosSessao();
    d.Params = params.isEmpty() ? QStringList() : params.split(QStringLiteral("\r\n"));
    bool ok = false;
    int language = d.param(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(ok ? language : 1);
}

void openTripList(bool modal)
{
    if (!loaded() || !DataModule_Library->Database1.Connected())
        throw db::EDatabaseError(QStringLiteral("Ex_F_FechamentoViagem: DBSync was not called"));
    ExecutaFechamentoViagem(modal);
}

void release()
{
    // no exception may reach the error form while it is released
    vcl::Application->OnException = nullptr;
    vcl::FreeAndNil(F_FechamentoViagem);
    vcl::FreeAndNil(F_PesquisaGlobal);
    vcl::FreeAndNil(F_PesquisaGlobal2);
    vcl::FreeAndNil(F_PesquisaGlobal5);
    vcl::FreeAndNil(F_PesquisaGlobal5Report);
    vcl::FreeAndNil(F_Erro);
    vcl::FreeAndNil(DataModule_Library);
}

} // namespace library

namespace {
// Loading the library creates its shared objects, once the host's application object exists.
__attribute__((constructor)) void onLoad()
{
    if (QCoreApplication::instance()) guarded([] { library::load(); });
}

// A host that unloads the library without LibExit must not keep forms whose code is gone.
__attribute__((destructor)) void onUnload()
{
    if (QCoreApplication::instance()) guarded([] { library::release(); });
}
} // namespace

int DBSync(void*, void* hostSession, void*)
{
    return guarded([&] { library::sync(hostSession); });
}

int Ex_F_FechamentoViagem(void*, int modal)
{
    // the host passes a Boolean: only its low byte counts
    return guarded([&] { library::openTripList((modal & 0xFF) != 0); });
}

int LibExit()
{
    return guarded([] { library::release(); });
}

const char* LibLastError()
{
    return lastError().c_str();
}
