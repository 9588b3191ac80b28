#pragma once
// The code tables of the remittance and return files: occurrences and species as each layout writes
// and reads them, and the texts of the occurrences in the collection report. Three layouts have
// tables: the CNAB 400 of Itaú (which bank 653 shares), and the CNAB 240 and CNAB 400 of Caixa.

#include "src/slipengine/Modelo.h"

#include <string_view>

namespace slip {

// The two-digit occurrence code of a remittance, or empty when the layout has none for it.
std::string_view OcorrenciaRemessaCnab400Itau(TTipoOcorrencia o);
std::string_view OcorrenciaRemessaCnab240Caixa(TTipoOcorrencia o);
// The two-digit species code of a remittance ("99" for a species without a code of its own).
std::string_view EspecieRemessaCnab400Itau(TEspecieDocumento e);
std::string_view EspecieRemessaCnab240Caixa(TEspecieDocumento e);

// The occurrence of a return record from its code (toRetornoOutrasOcorrencias for an unknown code).
TTipoOcorrencia OcorrenciaRetornoCnab400Itau(long long codigo);
TTipoOcorrencia OcorrenciaRetornoCnab240Caixa(long long codigo);
TTipoOcorrencia OcorrenciaRetornoCnab400Caixa(long long codigo);
// The species of an Itaú return record (edOutros for an unknown code).
TEspecieDocumento EspecieRetornoCnab400Itau(long long codigo);

// The occurrence as the collection report writes it.
std::string_view TextoOcorrencia(TTipoOcorrencia o);

} // namespace slip
