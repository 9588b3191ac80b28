#pragma once
// What the payment modality lists for the paying banks that take their choices from the database
// (Banrisul, Safra, Sofisa, Sicoob): their forms of launching, service types, service-type
// complements and TED purposes; and the INSS payment codes a federal tax is paid by.

namespace dbserver {
class Session;
}

namespace erp::demo {

void addDemoPaymentLists(dbserver::Session& session);

} // namespace erp::demo
