// The search dialogs in the screen-test fixture: made at the plug-in's start and freed at its
// release, as its entry points do.

#include "platform/vcl/Application.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/forms/search/C_PesquisaGlobal5Report.h"
#include "tests/support/PluginScreen.h"

namespace {
[[maybe_unused]] const bool registered = testsupport::addPluginPart(
    [] {
        vcl::Application->CreateForm(F_PesquisaGlobal);
        vcl::Application->CreateForm(F_PesquisaGlobal2);
        vcl::Application->CreateForm(F_PesquisaGlobal5);
        vcl::Application->CreateForm(F_PesquisaGlobal5Report);
    },
    [] {
        vcl::FreeAndNil(F_PesquisaGlobal);
        vcl::FreeAndNil(F_PesquisaGlobal2);
        vcl::FreeAndNil(F_PesquisaGlobal5);
        vcl::FreeAndNil(F_PesquisaGlobal5Report);
    });
} // namespace
