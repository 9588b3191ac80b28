#pragma once
// The demo's accounts payable: the currencies with their values, the species each user may use, the
// payables settings of the companies, and a few hundred payables of every state (open and not yet
// due, overdue, settled, partly paid, approved, visaed, waiting for an electronic-payment return,
// in dollars, of payroll, of a tax entry), with their payments.

namespace dbserver {
class Session;
}

namespace erp::demo {

void addDemoPayables(dbserver::Session& session);

} // namespace erp::demo
