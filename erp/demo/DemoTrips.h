#pragma once
// The demo's fleet and trips: carriers, suppliers, drivers, trucks, expense types, finance
// registers, and about 300 trips of the last 90 days with their freight documents, expenses and
// advances, the older ones closed; and, for each company, a pending trip of the build day whose load
// fell through (nothing holds it, so it can be deleted).

namespace dbserver {
class Session;
}

namespace erp::demo {

// Counts that the demo holds whatever the day it is built on (the trips' dates follow that day).
struct DemoTripCounts
{
    static constexpr int kTrips = 300;
    static constexpr int kDrivers = 40;
    static constexpr int kTrucks = 30;
    static constexpr int kDays = 90;
    static constexpr int kCompanies = 4;
    // Pending trips of the build day without a freight document, one per company.
    static constexpr int kWithoutLoad = kCompanies;
};

// Adds the rows on a session whose database holds the schema and the demo's companies and users.
void addDemoTrips(dbserver::Session& session);

} // namespace erp::demo
