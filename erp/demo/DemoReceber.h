#pragma once
// The demo's receivables: the finance settings of each company, the nosso-número ranges of the
// collection accounts (one about to run out), the catalogue of collection instructions, and a few
// receivable titles of the clients, open, overdue and settled, some with instructions.

namespace dbserver {
class Session;
}

namespace erp::demo {

// Adds the rows on a session whose database holds the schema, the companies, banks and accounts.
void addDemoReceivables(dbserver::Session& session);

} // namespace erp::demo
