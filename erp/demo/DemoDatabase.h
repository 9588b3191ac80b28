#pragma once
// A demo database of the ERP: a meat-processing group with its own fleet, enough to walk the screens.

#include <functional>
#include <string>

namespace dbserver {
class Session;
}

namespace erp::demo {

// Creates the demo database file at `path` when there is none: the schema, then the demo rows, and
// the demo users known to the server. An existing file is left as it is. The file is built under a
// temporary name and renamed when complete, so that a failure never leaves half a database behind.
// The rows' dates follow `clock` (the server's day number) when one is given, the machine's otherwise.
// `path` may be a shared server's connection string (postgresql://...): its database is built in
// place, and left as it is when it holds the ERP's schema already.
void buildDemoDatabase(const std::string& path, const std::function<double()>& clock = {});

// The demo rows, on a session whose database has the schema and no rows of its own yet (an
// in-memory database of a test, for instance).
void addDemoData(dbserver::Session& session);

// The database users of the demo, the ERP's owner first.
const char* const kDemoUsers[] = {"NIMBO", "MSANTOS", "JFERREIRA"};

} // namespace erp::demo
