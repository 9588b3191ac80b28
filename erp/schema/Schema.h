#pragma once
// Creates the ERP's tables, views and sequences in a database, as the ERP's own installer does.

namespace dbserver {
class Session;
}

namespace erp::schema {

// The version this build creates. A database records the version it was built to in
// NIMBO.VERSAO_ESQUEMA (row SCHEMA_VERSION).
int latestSchemaVersion();

// The version recorded in the session's database; 0 when it has none (an empty database).
int schemaVersion(dbserver::Session& session);

// Applies, in their fixed order, the steps that the database lacks: on an empty database all of them,
// on a current one nothing. Refuses (DatabaseError) a database of a newer version, and one that holds
// ERP tables but records no version, rather than guess what it holds.
void loadSchema(dbserver::Session& session);

} // namespace erp::schema
