#pragma once
// The species box of the banks that map the document species to their own abbreviations.

#include "src/slipengine/Modelo.h"

#include <optional>
#include <string_view>

namespace slip::regras {

// Bank 104: every species has its abbreviation or none.
std::string_view especie104(TEspecieDocumento e);
// Bank 347: codes for a few species, empty for the rest.
std::string_view especie347(TEspecieDocumento e);
// Bank 745: only the mercantile invoices change the box.
std::optional<std::string_view> especie745(TEspecieDocumento e);

} // namespace slip::regras
