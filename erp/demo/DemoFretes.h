#pragma once
// The demo's freight registers and what its freight documents need to be seen and edited: the
// companies as senders, addresses of the parties, states and their freight CFOPs, tax situations,
// cargo natures, the companies' freight parameters (one issuing electronic documents in
// homologation, one numbering by itself, one without a freight supplier), and the invoices each
// document carries.

namespace dbserver {
class Session;
}

namespace erp::demo {

// Runs after the trips: completes their freight documents and adds the registers.
void addDemoFreight(dbserver::Session& session);
// Runs last, over every freight document the demo holds: the group's companies as clients, and the
// documents of a company whose ICMS the payer bears with a total that is the base plus the tax.
void addDemoGroupClientsAndTaxedTotals(dbserver::Session& session);

} // namespace erp::demo
