#pragma once
// The ERP's server packages, written in C++ against the session: what the plug-in calls on the server
// (NIMBO.PKG_NIMBO, nimbo.pkg_erro, NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL,
// NIMBO_VEN.PKG_VIAGEM_TRANSPORTADORA, ...).

#include "platform/dbserver/Value.h"

#include <string>

namespace dbserver {
class Session;
}

namespace erp::packages {

// Registers every package routine on the session. Sessions are independent: call it once per session.
void registerPackages(dbserver::Session& session);

// One finding of the on-line accounting check.
struct AccountingInconsistency
{
    dbserver::Value codigoEmpresa;
    dbserver::Value data; // NULL: the server's date and time
    dbserver::Value chave;
    std::string especie;
    std::string documento;
    std::string descricaoErro;
};

// For the packages that post accounting entries: a finding is kept in the session (it survives the
// rollback of the failed posting, as a package variable does) until
// NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia writes it to
// NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO for the inconsistency list.
void recordAccountingInconsistency(dbserver::Session& session, const AccountingInconsistency& finding);

// Fails the posting with the message that sends the user to the inconsistency list.
[[noreturn]] void raiseAccountingCheckFailure();

} // namespace erp::packages
