#pragma once
// The species box of the banks that map the document species to their own abbreviations.

#include "src/slipengine/Ocorrencias.h"

namespace slip::regras {

// Bank 104: every species has its abbreviation or none.
inline constexpr TslTabela especie104{std::to_array<CodigoDeEspecie>({{edApoliceSeguro, "AP"},
                                                                      {edCheque, "CH"},
                                                                      {edDuplicataMercantil, "DM"},
                                                                      {edDuplicataMercantialIndicacao, "DMI"},
                                                                      {edDuplicataRural, "DR"},
                                                                      {edDuplicataServico, "DS"},
                                                                      {edDuplicataServicoIndicacao, "DSI"},
                                                                      {edFatura, "FAT"},
                                                                      {edLetraCambio, "LC"},
                                                                      {edMensalidadeEscolar, "ME"},
                                                                      {edNotaCreditoComercial, "NCC"},
                                                                      {edNotaCreditoExportacao, "NCE"},
                                                                      {edNotaCreditoIndustrial, "NCI"},
                                                                      {edNotaCreditoRural, "NCR"},
                                                                      {edNotaDebito, "ND"},
                                                                      {edNotaPromissoria, "NP"},
                                                                      {edNotaPromissoriaRural, "NPR"},
                                                                      {edNotaSeguro, "NS"},
                                                                      {edParcelaConsorcio, "PC"},
                                                                      {edRecibo, "RC"},
                                                                      {edTriplicataMercantil, "TM"},
                                                                      {edTriplicataServico, "TS"}}),
                                      std::string_view{}};
// Bank 347: codes for a few species, empty for the rest.
inline constexpr TslTabela especie347{std::to_array<CodigoDeEspecie>({{edDuplicataMercantil, "01"},
                                                                      {edDuplicataMercantialIndicacao, "01"},
                                                                      {edDuplicataServico, "08"},
                                                                      {edDuplicataServicoIndicacao, "08"},
                                                                      {edNotaSeguro, "03"},
                                                                      {edRecibo, "05"}}),
                                      std::string_view{}};
// Bank 745: only the mercantile invoices change the box; the table gives the others no text, and
// their box keeps what came in.
inline constexpr TslTabela especie745{
    std::to_array<CodigoDeEspecie>({{edDuplicataMercantil, "DM"}, {edDuplicataMercantialIndicacao, "DMI"}}),
    std::string_view{}};

} // namespace slip::regras
