#pragma once
// The demo's payment receipts: payables of two suppliers paid yesterday, one of them in two parts
// with observations and one only partly paid, so that each receipt layout shows what it prints.

namespace dbserver {
class Session;
}

namespace erp::demo {

void addDemoReceipts(dbserver::Session& session);

} // namespace erp::demo
