#include "src/slipengine/boleto/slBoleto021.h"

namespace slip {

// The Banestes mark stands in every bank box by design, with no name caption, and the payment-place
// captions stay as designed.
void TBoleto021::PreencherCabecalho(const TslTitulo&, TslParte)
{
}

} // namespace slip
