#pragma once
// The demo's slips of the local producer: accounts of banks 001, 104, 237, 341 and 756 of the
// slaughterhouse set up for the slip engine, their collection species and portfolios, and one open
// title per bank, the titles differing by discount, abatement, interest, drawer-guarantor and
// observation. The titles' numbers are "BOL-001", "BOL-104", "BOL-237", "BOL-341" and "BOL-756";
// "BOL-237" came from order 31877 and invoice 58812.

namespace dbserver {
class Session;
}

namespace erp::demo {

void addDemoSlips(dbserver::Session& session);

// The trip road's freight titles (numbers "CT...") collected by slip: each company's Banco do Brasil
// freight account with its slip configuration in approval, the freight collection species, the
// consignee as the title's client. Then a closed Serasa PEFIN remittance whose item of
// communication 'B' includes "BOL-756", and an open one whose item includes "BOL-104".
void addDemoTripSlips(dbserver::Session& session);

} // namespace erp::demo
