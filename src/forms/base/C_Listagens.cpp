/*
 * Keeps one process-wide record for each kind of print; being function-local statics, they exist
 * from the first call, however early a library registers.
 */
#include "src/forms/base/C_Listagens.h"

namespace {
TImpressaoListagens& registrada()
{
    static TImpressaoListagens r;
    return r;
}
TImpressaoInconsistencias& inconsistencias()
{
    static TImpressaoInconsistencias r;
    return r;
}
} // namespace

void RegistraImpressaoListagens(TImpressaoListagens impressao)
{
    registrada() = std::move(impressao);
}

const TImpressaoListagens& ImpressaoListagens()
{
    return registrada();
}

bool ImpressaoListagensDisponivel()
{
    // One of the two alone still counts as unavailable, as a caller may invoke either.
    return bool(registrada().Listagem) && bool(registrada().Listagem5);
}

void RegistraImpressaoInconsistencias(TImpressaoInconsistencias impressao)
{
    inconsistencias() = std::move(impressao);
}

const TImpressaoInconsistencias& ImpressaoInconsistencias()
{
    return inconsistencias();
}
