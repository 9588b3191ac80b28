#include "erp/schema/Schema.h"

#include "erp/schema/SchemaFiles.h"
#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Session.h"

#include <cstdint>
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
// so that a database built by an older program is brought up to date by applying what it lacks; the
// checksum each database records of each step it holds tells a step edited in place.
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
        // the stored slips' data, the approval keys with their divergences and history, the PEFIN
        // item's slip, the employee's document mode
        {5, {"nimbo_rh_5.sql", "nimbo_fin_5.sql"}},
        // the banks' bar-code layouts, statement histories and financial products
        {6, {"nimbo_fin_6.sql"}},
        // the occurrences, attachments and entry invoices of the payable detail, the settlements
        // whose invoices payables pay
        {7, {"nimbo_rh_7.sql", "nimbo_mat_7.sql", "nimbo_pec_7.sql", "nimbo_fin_7.sql"}},
        // the settlement of receivable titles: types of settlement, receipts, the screen's work rows
        {8, {"nimbo_rh_8.sql", "nimbo_fin_8.sql"}},
        // the collection-instruction list: the open titles it shows, the load lists, the
        // instruction parameters of the goods returns and the instructions a return gave
        {9, {"nimbo_fin_9.sql", "nimbo_ven_9.sql"}},
        // what invoicing a freight document posts, the invoices' clients and the cargo manifests
        {10, {"nimbo_mat_10.sql", "nimbo_pec_10.sql"}},
        // goods returns: the sales orders with their items, boxes, categories, price tables, payment
        // conditions, sales teams and regions, the return reasons and the returns registered
        {11, {"nimbo_rh_11.sql", "nimbo_fin_11.sql", "nimbo_ven_11.sql"}},
        // the settlement by post-dated cheques and by conversion into new titles, the promissory
        // notes' titles, the workstations' serial readers
        {12, {"nimbo_fin_12.sql", "nimbo_pcp_12.sql"}},
        // the slip-registration road: the registered slip's id and remittance type on the title
        {13, {"nimbo_fin_13.sql"}},
        // the paying banks' vocabularies that the payment modality lists its choices from
        {14, {"nimbo_fin_14.sql"}},
        {15, {"nimbo_fin_15.sql"}},
        // the forms of launching of three characters (Citibank's numbers, Safra's letters)
        {16, {"nimbo_fin_16.sql"}},
        // the return order's items, compositions, price levels and load list; agents' commission types
        {17, {"nimbo_fin_17.sql", "nimbo_ven_17.sql"}},
        // the Serasa PEFIN remittances, their items' slips and the titles each item includes
        {18, {"nimbo_fin_18.sql"}},
        // the receivable detail's last tabs: the due date an instruction moved, the follow-up
        // comments' rights, the cancelled settlements, the agents' commissions, the billing
        // receipts awaiting approval
        {19, {"nimbo_fin_19.sql", "nimbo_ven_19.sql", "nimbo_ger_19.sql"}},
        // a bank's own slip layout for the outside slip component
        {20, {"nimbo_fin_20.sql"}},
        // the favoured accounts' person type, the supplier's account type, cancelled electronic payments
        {21, {"nimbo_fin_21.sql"}},
        // a registered return's detail: remittance and return files, the agents' current account,
        // the reason and kind of return of an order's item
        {22, {"nimbo_fin_22.sql", "nimbo_ven_22.sql"}},
        // the transfer of shipped boxes between orders and its log, the payable titles of a return, the
        // instruction of a return of bonus goods
        {23, {"nimbo_fin_23.sql", "nimbo_ven_23.sql"}},
        // the school's people, and who an enrolment enrols in which year, for the enrolment search
        {24, {"nimbo_acad_24.sql"}},
        // a payment line's tax and DDA columns as wide as the dialog's edits
        {25, {"nimbo_fin_25.sql"}},
        // a receipt removed leaves its title the type and day of the receipts it has left
        {26, {"nimbo_fin_26.sql"}},
        // a closed trip stands as it was closed: its header, expenses, revenues and advances refuse
        // a change until the closing is undone
        {27, {"nimbo_ven_27.sql", "nimbo_fro_27.sql", "nimbo_pec_27.sql", "nimbo_fin_27.sql"}},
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

// SHA-256 (FIPS 180-4) of a text, in hexadecimal.
std::string sha256(std::string_view data)
{
    static constexpr std::uint32_t k[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::string m(data);
    const std::uint64_t bits = std::uint64_t(data.size()) * 8;
    m += char(0x80);
    while (m.size() % 64 != 56)
        m += char(0);
    for (int i = 7; i >= 0; --i)
        m += char((bits >> (8 * i)) & 0xff);
    auto rotr = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
    for (std::size_t block = 0; block < m.size(); block += 64) {
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t(std::uint8_t(m[block + 4 * i])) << 24 |
                   std::uint32_t(std::uint8_t(m[block + 4 * i + 1])) << 16 |
                   std::uint32_t(std::uint8_t(m[block + 4 * i + 2])) << 8 |
                   std::uint8_t(m[block + 4 * i + 3]);
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 =
                hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += hh;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint32_t v : h)
        for (int i = 28; i >= 0; i -= 4)
            out += digits[(v >> i) & 0xf];
    return out;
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

bool hasStepTable(Session& s)
{
    return s.scalar("SELECT COUNT(*) FROM ALL_TAB_COLUMNS WHERE OWNER = 'NIMBO' AND TABLE_NAME = "
                    "'PASSO_ESQUEMA'")
               .toDouble() > 0;
}

void createStepTable(Session& s)
{
    s.execute("CREATE TABLE NIMBO.PASSO_ESQUEMA (VERSAO NUMBER(6) NOT NULL, SHA256 VARCHAR2(64) NOT NULL, "
              "DATA_APLICACAO DATE, CONSTRAINT PK_PASSO_ESQUEMA PRIMARY KEY (VERSAO))");
}

void recordVersion(Session& s, int version)
{
    Binds b{{"NOME", Value(kVersionKey)}, {"VERSAO", Value(version)}};
    s.execute(
        "UPDATE NIMBO.VERSAO_ESQUEMA SET VERSAO = :VERSAO, DATA_ATUALIZACAO = SYSDATE WHERE NOME = :NOME", b);
    Binds step{{"VERSAO", Value(version)}, {"SHA256", Value(stepChecksum(version))}};
    s.execute(
        "INSERT INTO NIMBO.PASSO_ESQUEMA (VERSAO, SHA256, DATA_APLICACAO) VALUES (:VERSAO, :SHA256, SYSDATE)",
        step);
}

const Step& stepOf(int version)
{
    for (const Step& step : steps())
        if (step.version == version) return step;
    throw std::logic_error("no schema step " + std::to_string(version));
}

} // namespace

int latestSchemaVersion()
{
    return steps().back().version;
}

std::string stepChecksum(int version)
{
    std::string text;
    for (std::string_view name : stepOf(version).scripts) {
        text += name;
        text += '\n';
        text += scriptText(name);
    }
    return sha256(text);
}

int schemaVersion(Session& session)
{
    if (!hasVersionTable(session)) return 0;
    Value v = session.scalar("SELECT VERSAO FROM NIMBO.VERSAO_ESQUEMA WHERE NOME = :NOME",
                             Binds{{"NOME", Value(kVersionKey)}});
    return int(v.toDouble());
}

std::string schemaRefusal(Session& session)
{
    if (!hasVersionTable(session))
        return hasAnyTable(session)
                   ? "A base de dados já contém tabelas, mas não registra a versão do esquema: "
                     "ela não foi criada por este instalador."
                   : std::string();
    const int stored = schemaVersion(session);
    const int latest = latestSchemaVersion();
    if (stored > latest)
        return "A base de dados está na versão " + std::to_string(stored) +
               " do esquema, mais nova que a desta aplicação (" + std::to_string(latest) +
               "). Atualize a aplicação.";
    const bool recorded = hasStepTable(session);
    for (const Step& step : steps()) {
        if (step.version > stored) break;
        const std::string n = std::to_string(step.version);
        Value held = recorded
                         ? session.scalar("SELECT SHA256 FROM NIMBO.PASSO_ESQUEMA WHERE VERSAO = :VERSAO",
                                          Binds{{"VERSAO", Value(step.version)}})
                         : Value();
        if (held.isNull())
            return "A base de dados não registra a soma de verificação do passo " + n +
                   " do esquema: foi criada antes que os passos fossem registrados, e o que lhe falta não "
                   "se pode saber. Crie a base de novo.";
        const std::string sum = held.isText() ? held.text() : std::string("?");
        if (sum != stepChecksum(step.version))
            return "O passo " + n +
                   " do esquema desta base de dados foi aplicado com scripts diferentes dos desta aplicação "
                   "(soma " +
                   sum + "): o que lhe falta não se pode saber. Crie a base de novo.";
    }
    return {};
}

void loadSchema(Session& session)
{
    if (std::string refusal = schemaRefusal(session); !refusal.empty()) throw DatabaseError(0, refusal);
    int stored = 0;
    if (hasVersionTable(session)) {
        stored = schemaVersion(session);
    } else {
        session.execute(
            "CREATE TABLE NIMBO.VERSAO_ESQUEMA (NOME VARCHAR2(30) NOT NULL, VERSAO NUMBER(6) NOT NULL, "
            "DATA_ATUALIZACAO DATE, CONSTRAINT PK_VERSAO_ESQUEMA PRIMARY KEY (NOME))");
        Binds b{{"NOME", Value(kVersionKey)}};
        session.execute(
            "INSERT INTO NIMBO.VERSAO_ESQUEMA (NOME, VERSAO, DATA_ATUALIZACAO) VALUES (:NOME, 0, SYSDATE)",
            b);
    }
    // a database that holds no step yet (one whose first step failed) may lack the table
    if (!hasStepTable(session)) createStepTable(session);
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
