/*
 * Chooses a title's layout in two steps, ModeloBoleto naming the kind and CriarLayoutBoleto
 * building it unfilled, and finds bands and components by name in a built layout.
 */
#include "src/slipengine/boleto/LayoutBoleto.h"

#include "src/slipengine/boleto/slBoleto021.h"
#include "src/slipengine/boleto/slBoleto104.h"
#include "src/slipengine/boleto/slBoleto5.h"
#include "src/slipengine/boleto/slBoleto5SemRegistro.h"

namespace slip {

rpt::TppBand* TslLayoutBoleto::FindBand(const QString& ANome)
{
    for (rpt::TppBand* b : allBands())
        if (b->Name.compare(ANome, Qt::CaseInsensitive) == 0) return b;
    return nullptr;
}

rpt::TppComponent* TslLayoutBoleto::FindComponent(const QString& ANome)
{
    // The first match in allBands() order wins, so a name present in two bands gives the earlier
    // band's component.
    for (rpt::TppBand* b : allBands())
        if (rpt::TppComponent* c = b->FindComponent(ANome)) return c;
    return nullptr;
}

TslModeloBoleto ModeloBoleto(const TslTitulo& ATitulo)
{
    const auto& codigo = ATitulo.Cedente().ContaBancaria().Banco.Codigo();
    // Bank 399 with CobrancaRegistrada 1 fails this test and the next two, ending at mbBoleto.
    if (codigo == "399" && ATitulo.CobrancaRegistrada == 0) return mbBoletoSemRegistro;
    if (codigo == "104") return mbBoleto104;
    if (codigo == "021") return mbBoleto021;
    return mbBoleto;
}

std::unique_ptr<TslLayoutBoleto> CriarLayoutBoleto(TslModeloBoleto AModelo)
{
    switch (AModelo) {
    case mbBoletoSemRegistro:
        return std::make_unique<TBoletoSemRegistro>();
    case mbBoleto104:
        return std::make_unique<TBoleto104>();
    case mbBoleto021:
        return std::make_unique<TBoleto021>();
    case mbBoleto:
        // Shares the return below with values outside the enum, so the result is never null.
        break;
    }
    return std::make_unique<TBoleto>();
}

} // namespace slip
