#include "erp/schema/Schema.h"

#include "erp/schema/SchemaFiles.h"
#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Session.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace erp::schema {

using dbserver::Binds;
using dbserver::DatabaseError;
using dbserver::Session;
using dbserver::Value;

namespace {

// Each step takes a database from the version before it to its own. Within a step the scripts run in
// the order listed, so that a table exists before the tables of other schemas that reference it.
// A later change adds a step (new scripts) instead of editing the scripts of a step already released,
// so that a database built by an older program is brought up to date by applying what it lacks.
struct Step
{
    int version;
    std::vector<std::string_view> scripts;
};

const std::vector<Step>& steps()
{
    static const std::vector<Step> s = {
        {1, {"nimbo_fis.sql", "nimbo.sql"}},
        // the trip road: employees, cost objects, accounts, suppliers, finance, fleet, carriers' trips
        // and freight documents
        {2,
         {"nimbo_rh.sql", "nimbo_ger.sql", "nimbo_fis_2.sql", "nimbo_mat.sql", "nimbo_fin.sql",
          "nimbo_fro.sql", "nimbo_ven.sql", "nimbo_pec.sql", "nimbo_nfe.sql"}},
        // the school's enrolments that payables of origin 'C' name
        {3, {"nimbo_acad.sql"}},
        // the slips of the local producer: orders, portfolios, the accounts' and species' slip
        // settings, the clients' billing addresses
        {4, {"nimbo_fis_4.sql", "nimbo_ven_4.sql", "nimbo_mat_4.sql", "nimbo_fin_4.sql"}},
    };
    return s;
}

constexpr std::string_view kVersionKey = "SCHEMA_VERSION";

std::string_view scriptText(std::string_view name)
{
    for (const SchemaFile& f : schemaFiles())
        if (f.name == name) return f.text;
    throw std::logic_error("schema script not built into the library: " + std::string(name));
}

bool hasVersionTable(Session& s)
{
    return s.scalar("SELECT COUNT(*) FROM ALL_TAB_COLUMNS WHERE OWNER = 'NIMBO' AND TABLE_NAME = "
                    "'VERSAO_ESQUEMA'")
               .toDouble() > 0;
}

bool hasAnyTable(Session& s)
{
    // a shared server's session makes NIMBO.DUAL itself, which the ERP's statements read
    return s.scalar(
                "SELECT COUNT(*) FROM ALL_TAB_COLUMNS WHERE NOT (OWNER = 'NIMBO' AND TABLE_NAME = 'DUAL')")
               .toDouble() > 0;
}

void recordVersion(Session& s, int version)
{
    Binds b{{"NOME", Value(kVersionKey)}, {"VERSAO", Value(version)}};
    s.execute(
        "UPDATE NIMBO.VERSAO_ESQUEMA SET VERSAO = :VERSAO, DATA_ATUALIZACAO = SYSDATE WHERE NOME = :NOME", b);
}

} // namespace

int latestSchemaVersion()
{
    return steps().back().version;
}

int schemaVersion(Session& session)
{
    if (!hasVersionTable(session)) return 0;
    Value v = session.scalar("SELECT VERSAO FROM NIMBO.VERSAO_ESQUEMA WHERE NOME = :NOME",
                             Binds{{"NOME", Value(kVersionKey)}});
    return int(v.toDouble());
}

void loadSchema(Session& session)
{
    int stored = 0;
    if (hasVersionTable(session)) {
        stored = schemaVersion(session);
    } else {
        if (hasAnyTable(session))
            throw DatabaseError(0, "A base de dados já contém tabelas, mas não registra a versão do esquema: "
                                   "ela não foi criada por este instalador.");
        session.execute(
            "CREATE TABLE NIMBO.VERSAO_ESQUEMA (NOME VARCHAR2(30) NOT NULL, VERSAO NUMBER(6) NOT NULL, "
            "DATA_ATUALIZACAO DATE, CONSTRAINT PK_VERSAO_ESQUEMA PRIMARY KEY (NOME))");
        Binds b{{"NOME", Value(kVersionKey)}};
        session.execute(
            "INSERT INTO NIMBO.VERSAO_ESQUEMA (NOME, VERSAO, DATA_ATUALIZACAO) VALUES (:NOME, 0, SYSDATE)",
            b);
    }
    const int latest = latestSchemaVersion();
    if (stored > latest)
        throw DatabaseError(0, "A base de dados está na versão " + std::to_string(stored) +
                                   " do esquema, mais nova que a desta aplicação (" + std::to_string(latest) +
                                   "). Atualize a aplicação.");
    for (const Step& step : steps()) {
        if (step.version <= stored) continue;
        for (std::string_view name : step.scripts) {
            try {
                session.executeScript(scriptText(name));
            } catch (const DatabaseError& e) {
                throw DatabaseError(std::string(e.what()) + " (script " + std::string(name) + ")");
            }
        }
        const std::vector<std::string> waiting = session.engine().deferredKeys();
        if (!waiting.empty())
            throw DatabaseError(942, "table or view does not exist (referenced by " + waiting.front() + ")");
        recordVersion(session, step.version);
    }
}

} // namespace erp::schema
