#pragma once
// The fixed lists the payment-modality dialog searches in: the GPS payment codes with the kind of
// identifier each names, and the Citibank branches. Each is the text of a query of one-row selects,
// so that the shared search dialog shows it as it shows a table.

#include <QString>

#include <vector>

namespace payables {

struct CodigoGps
{
    int codigo;
    const char16_t* descricao;
    // The identifier the code's payer is named by: "1" DEBCAD, "2" reference, "3" CNPJ, "6" CEI,
    // "7" NIT/PIS/PASEP, "8" NB, "9" collection title number.
    char16_t tipoDocumento;
};

struct FilialCitibank
{
    const char16_t* codigo;
    const char16_t* filial;
};

const std::vector<CodigoGps>& CodigosGps();
const std::vector<FilialCitibank>& FiliaisCitibank();

// Columns "Código", "Descrição" and "Tipo documento", ordered by the document type.
QString SqlCodigosGps();
// Columns "Código" and "Filial", in the branches' order.
QString SqlFiliaisCitibank();

} // namespace payables
