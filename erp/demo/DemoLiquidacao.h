#pragma once
// The demo's settlement of receivables: the types of settlement of each kind, the movement species,
// the receipt histories, the companies' settlement accounts and switches, and open titles of
// several clients and species to settle.

namespace dbserver {
class Session;
}

namespace erp::demo {

// Adds the rows on a session whose database holds the receivables of addDemoReceivables.
void addDemoSettlement(dbserver::Session& session);

} // namespace erp::demo
