#pragma once
// The demo's supplier advances outside the trips: one in each state of the advance list (pending,
// compensated by an entry invoice, by the advance compensation and by reimbursements, incomplete
// without payable or without cost split), with their payables, instalments and reimbursing
// receivables. Two suppliers are also clients, so that reimbursements can be entered for them. Among
// the trips' advances, which the trips give, one in each state as well.

namespace dbserver {
class Session;
}

namespace erp::demo {

void addDemoAdvances(dbserver::Session& session);

} // namespace erp::demo
