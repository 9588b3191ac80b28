#pragma once
// The demo's settlement trip: a pending trip of the transport company that holds every section of
// the trip report (fuel in cash and on term, tolls, meals, a tyre bought on term, an advance,
// outbound documents with and without a freight price, a return load, and a receivable title
// recorded as a return revenue).

#include <cstdint>

namespace dbserver {
class Session;
}

namespace erp::demo {

// Its key and its advance's payable are fixed, so that the trip's printed settlement stays the same
// whatever rows come before it; the demo's sequences are made again past them (kDemoSequences).
constexpr std::int64_t kViagemAcerto = 90001;
constexpr std::int64_t kTituloPagarAcerto = 90001;

// Adds it on a session that holds the demo's fleet and registers.
void addDemoSettlementTrip(dbserver::Session& session);

} // namespace erp::demo
