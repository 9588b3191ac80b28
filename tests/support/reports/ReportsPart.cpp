// The reports in the screen-test fixture: the listings are registered at the plug-in's start, as its
// entry points do.

#include "src/reports/Registro.h"
#include "tests/support/PluginScreen.h"

namespace {
[[maybe_unused]] const bool registered = testsupport::addPluginPart([] { RegistraRelatorios(); }, [] {});
} // namespace
