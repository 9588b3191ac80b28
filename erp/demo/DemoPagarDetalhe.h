#pragma once
// What the payable detail's pages show in the demo: the occurrence kinds with the users who may
// record them and a history on a few payables, files attached to payables and to an entry invoice,
// the invoices' categories and purchase orders, a cattle settlement paid by a payable, and a
// conversion of two payables into one.

namespace dbserver {
class Session;
}

namespace erp::demo {

void addDemoPayableDetail(dbserver::Session& session);

} // namespace erp::demo
