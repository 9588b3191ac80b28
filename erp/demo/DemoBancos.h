#pragma once
// The demo's bank register: every bank whose slips the system prints and every bank that pays
// payables electronically, with their remittance settings and a cheque layout for the banks the
// companies hold accounts in.

namespace dbserver {
class Session;
}

namespace erp::demo {

// Adds the banks the trips did not bring and completes those they did.
void addDemoBanks(dbserver::Session& session);

} // namespace erp::demo
