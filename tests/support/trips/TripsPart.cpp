// The trip list in the screen-test fixture: freed at the plug-in's release, as its entry points do.

#include "platform/vcl/Component.h"
#include "src/trips/U_FechamentoViagem.h"
#include "tests/support/PluginScreen.h"

namespace {
[[maybe_unused]] const bool registered =
    testsupport::addPluginPart([] {}, [] { vcl::FreeAndNil(F_FechamentoViagem); });
} // namespace
