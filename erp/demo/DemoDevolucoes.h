#pragma once
// The demo's goods returns: sales orders of meat and by-products that can be returned whole or in
// part, with and without their invoice, their items and shipped boxes; the return reasons; and what
// a new order of a return asks of its header: sales regions and teams, agents and their clients,
// categories, price tables, payment conditions, collection species and commercial sections.

namespace dbserver {
class Session;
}

namespace erp::demo {

// Adds the rows on a session whose database holds the receivables and the freight of the demo.
void addDemoReturns(dbserver::Session& session);

} // namespace erp::demo
