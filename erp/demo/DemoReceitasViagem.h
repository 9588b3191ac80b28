#pragma once
// The demo's freight documents not yet on a trip, with the plates and drivers that the trip revenues
// compare with the trip's: most match the load-less trip of their company, a few carry another plate
// or another driver, one neither. And an expense type that asks for a quantity but no value.

namespace dbserver {
class Session;
}

namespace erp::demo {

// Runs after the trips and their freight documents.
void addDemoTripRevenues(dbserver::Session& session);

} // namespace erp::demo
