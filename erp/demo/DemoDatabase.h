#pragma once
// A demo database of the ERP: a meat-processing group with its own fleet, enough to walk the screens.

#include <functional>
#include <string>

namespace dbserver {
class Session;
}

namespace erp::demo {

// Creates the demo database file at `path` when there is none: the schema, then the demo rows, and
// the demo users known to the server. An existing file is left as it is, unless the schema loader
// refuses it (built from other scripts of a step, or before the steps' checksums were recorded): a
// demo holds nothing of the user's, so it is built anew. The file is built under a temporary name
// and renamed when complete, so that a failure never leaves half a database behind. The rows' dates
// follow `clock` (the server's day number) when one is given, the machine's otherwise. `path` may be
// a shared server's connection string (postgresql://...): its database is built in place, and left
// as it is when it holds the ERP's schema already; one the loader refuses is refused, never dropped.
// Returns whether it built the database.
bool buildDemoDatabase(const std::string& path, const std::function<double()>& clock = {});

// The demo rows, on a session whose database has the schema and no rows of its own yet (an
// in-memory database of a test, for instance).
void addDemoData(dbserver::Session& session);

// The database users of the demo, the ERP's owner first.
const char* const kDemoUsers[] = {"NIMBO", "MSANTOS", "JFERREIRA"};

} // namespace erp::demo
