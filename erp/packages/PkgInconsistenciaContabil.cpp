// NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL: the findings of the on-line accounting check. They are kept
// as package state, so that the rollback of the posting that failed does not take them away, and
// written to NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO (rows of the session only) when asked.

#include "erp/packages/Packages.h"
#include "erp/packages/PackagesInternal.h"

namespace erp::packages {

using dbserver::Args;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

namespace {

const std::string kPrefix = "NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.";
const std::string kCount = kPrefix + "QUANTIDADE";
const char* const kFields[] = {"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO"};

std::string fieldKey(std::int64_t index, const char* field)
{
    return kPrefix + std::to_string(index) + "." + field;
}

std::int64_t pendingCount(Session& s)
{
    auto it = s.packageState().find(kCount);
    return it == s.packageState().end() ? 0 : it->second.integer();
}

void clearPending(Session& s)
{
    auto& state = s.packageState();
    for (auto it = state.lower_bound(kPrefix);
         it != state.end() && it->first.compare(0, kPrefix.size(), kPrefix) == 0;)
        it = state.erase(it);
}

void writePending(Session& s)
{
    const std::int64_t n = pendingCount(s);
    for (std::int64_t i = 0; i < n; ++i) {
        Binds b;
        for (const char* f : kFields)
            b.set(f, s.packageState()[fieldKey(i, f)]);
        s.execute("INSERT INTO NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                  "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                  "VALUES (:CODIGO_EMPRESA, :DATA, :CHAVE, :ESPECIE, :DOCUMENTO, :DESCRICAO_ERRO)",
                  b);
    }
    clearPending(s);
}

} // namespace

void recordAccountingInconsistency(Session& session, const AccountingInconsistency& f)
{
    const std::int64_t i = pendingCount(session);
    auto& state = session.packageState();
    state[fieldKey(i, "CODIGO_EMPRESA")] = f.codigoEmpresa;
    state[fieldKey(i, "DATA")] = f.data.isNull() ? Value::date(session.now()) : f.data;
    state[fieldKey(i, "CHAVE")] = f.chave;
    state[fieldKey(i, "ESPECIE")] = Value(f.especie);
    state[fieldKey(i, "DOCUMENTO")] = Value(f.documento);
    state[fieldKey(i, "DESCRICAO_ERRO")] = Value(f.descricaoErro);
    state[kCount] = Value(i + 1);
}

void raiseAccountingCheckFailure()
{
    dbserver::raiseApplicationError(20001, "CTB_ONLINE: a contabilização on-line encontrou inconsistências.");
}

void registerPkgInconsistenciaContabil(Session& session)
{
    auto& r = session.routines();
    const std::string pkg = "NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.";
    const Value null;

    r.addProcedure(
        pkg + "REGISTRA_INCONSISTENCIA",
        {{"P_CODIGO_EMPRESA"},
         {"P_DATA", ParamMode::In, null},
         {"P_CHAVE", ParamMode::In, null},
         {"P_ESPECIE", ParamMode::In, null},
         {"P_DOCUMENTO", ParamMode::In, null},
         {"P_DESCRICAO_ERRO", ParamMode::In, null}},
        [](Session& s, Args& a) {
            auto text = [&](const Value& v) {
                return v.isNull() ? std::string() : dbserver::toText(v, s.nls());
            };
            recordAccountingInconsistency(s, {a[0], a[1], a[2], text(a[3]), text(a[4]), text(a[5])});
            return Value();
        });
    r.addProcedure(pkg + "GRAVA_INCONSISTENCIA", {}, [](Session& s, Args&) {
        writePending(s);
        return Value();
    });
    r.addProcedure(pkg + "ZERA_INCONSISTENCIA", {}, [](Session& s, Args&) {
        clearPending(s);
        s.execute("DELETE FROM NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO");
        return Value();
    });
}

} // namespace erp::packages
