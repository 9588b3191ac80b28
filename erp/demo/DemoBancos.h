#pragma once
// The demo's bank register: every bank whose slips the system prints and every bank that pays
// payables electronically, with their remittance settings and a cheque layout for the banks the
// companies hold accounts in; and two payment modalities of payables.

namespace dbserver {
class Session;
}

namespace erp::demo {

// Adds the banks the trips did not bring and completes those they did; two payables get a payment
// modality.
void addDemoBanks(dbserver::Session& session);

} // namespace erp::demo
