#include "src/slipengine/SiglasDocumento.h"

namespace slip::regras {

std::string_view especie104(TEspecieDocumento e)
{
    switch (e) {
    case edApoliceSeguro:
        return "AP";
    case edCheque:
        return "CH";
    case edDuplicataMercantil:
        return "DM";
    case edDuplicataMercantialIndicacao:
        return "DMI";
    case edDuplicataRural:
        return "DR";
    case edDuplicataServico:
        return "DS";
    case edDuplicataServicoIndicacao:
        return "DSI";
    case edFatura:
        return "FAT";
    case edLetraCambio:
        return "LC";
    case edMensalidadeEscolar:
        return "ME";
    case edNotaCreditoComercial:
        return "NCC";
    case edNotaCreditoExportacao:
        return "NCE";
    case edNotaCreditoIndustrial:
        return "NCI";
    case edNotaCreditoRural:
        return "NCR";
    case edNotaDebito:
        return "ND";
    case edNotaPromissoria:
        return "NP";
    case edNotaPromissoriaRural:
        return "NPR";
    case edNotaSeguro:
        return "NS";
    case edParcelaConsorcio:
        return "PC";
    case edRecibo:
        return "RC";
    case edTriplicataMercantil:
        return "TM";
    case edTriplicataServico:
        return "TS";
    default:
        return "";
    }
}

std::string_view especie347(TEspecieDocumento e)
{
    switch (e) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao:
        return "01";
    case edDuplicataServico:
    case edDuplicataServicoIndicacao:
        return "08";
    case edNotaSeguro:
        return "03";
    case edRecibo:
        return "05";
    default:
        return "";
    }
}

std::optional<std::string_view> especie745(TEspecieDocumento e)
{
    switch (e) {
    case edDuplicataMercantil:
        return "DM";
    case edDuplicataMercantialIndicacao:
        return "DMI";
    default:
        return std::nullopt;
    }
}

} // namespace slip::regras
