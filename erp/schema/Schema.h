#pragma once
// Creates the ERP's tables, views and sequences in a database, as the ERP's own installer does.

#include <string>

namespace dbserver {
class Session;
}

namespace erp::schema {

// The version this build creates. A database records the version it was built to in
// NIMBO.VERSAO_ESQUEMA (row SCHEMA_VERSION).
int latestSchemaVersion();

// The version recorded in the session's database; 0 when it has none (an empty database).
int schemaVersion(dbserver::Session& session);

// The SHA-256 (64 hexadecimal digits) of the scripts of step `version` as built into this program:
// each script's name, a line feed, its text, in the step's order. A database records it for each
// step applied (NIMBO.PASSO_ESQUEMA), and test_erp holds each released step to the one recorded
// when it was released, so that a released step's scripts are never edited in place.
std::string stepChecksum(int version);

// Why loadSchema refuses the session's database, naming the step: one of a newer version, one that
// holds ERP tables but records no version, one that records no checksum of a step it holds (built
// before they were recorded) or another checksum (built from other scripts). Empty when it does not.
std::string schemaRefusal(dbserver::Session& session);

// Applies, in their fixed order, the steps that the database lacks: on an empty database all of them,
// on a current one nothing. Refuses (DatabaseError, schemaRefusal's text) a database it cannot tell
// is made of this program's steps, rather than guess what it holds or lacks.
void loadSchema(dbserver::Session& session);

} // namespace erp::schema
