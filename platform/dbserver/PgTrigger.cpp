// The server's row triggers on PostgreSQL: a trigger there runs inside the server, where the block
// interpreter of this program cannot be called back, so a trigger whose body is DML and refusals
// alone is spelt as a PL/pgSQL function of its own and a PostgreSQL trigger that calls it. Each
// statement of the body is the rewriter's, run with :NEW.x and :OLD.x as the row's own values; a
// refusal is its query, whose row raises the error as the server words it.

#include "platform/dbserver/Block.h"
#include "platform/dbserver/Error.h"
#include "platform/dbserver/PgDialect.h"
#include "platform/dbserver/Trigger.h"

namespace dbserver {

namespace {

[[noreturn]] void unsupportedOnPostgreSql(const std::string& what)
{
    throw DatabaseError(0, "not supported by this server: " + what + " on a shared server");
}

// SCHEMA.NAME (the engine's name) as PostgreSQL names it.
std::string pgName(const std::string& name, std::string_view suffix = {})
{
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return pgIdent(name + std::string(suffix));
    return pgIdent(name.substr(0, dot)) + "." + pgIdent(name.substr(dot + 1) + std::string(suffix));
}

bool isDml(const std::vector<Token>& statement)
{
    return !statement.empty() &&
           (statement[0].isWord("INSERT") || statement[0].isWord("UPDATE") || statement[0].isWord("DELETE"));
}

constexpr std::string_view kFunctionQuote = "$fv_trigger$", kStatementQuote = "$fv_statement$";

const std::string kBodyOfSteps =
    "a trigger's body other than a list of INSERT, UPDATE and DELETE statements and "
    "refusals (IF ... THEN RAISE_APPLICATION_ERROR(...); END IF;)";

} // namespace

std::vector<std::string> postgresTrigger(const std::vector<Token>& tokens, const PgStatementSpeller& spell)
{
    std::size_t end = tokens.size() - 1; // the End token
    while (end > 0 && tokens[end - 1].is(";"))
        --end;
    const bool orReplace = tokens.size() > 2 && tokens[1].isWord("OR");
    const TriggerDefinition d = readTrigger(tokens, end);
    if (!d.when.empty()) unsupportedOnPostgreSql("a trigger's WHEN condition");
    int blocks = 0;
    for (std::size_t k = 0; k < end; ++k) {
        const Token& t = tokens[k];
        if (t.isWord("DECLARE") || t.isWord("EXCEPTION") || t.isWord("LOOP") || t.isWord("WHILE") ||
            (t.isWord("BEGIN") && ++blocks > 1))
            unsupportedOnPostgreSql(kBodyOfSteps);
    }
    std::string body;
    bool refuses = false;
    for (const TriggerStep& step : triggerSteps(*d.program)) {
        if (step.dml.empty() && step.refusal.empty()) unsupportedOnPostgreSql(kBodyOfSteps);
        if (!step.dml.empty() && !isDml(step.dml)) unsupportedOnPostgreSql(kBodyOfSteps);
        const bool refusal = !step.refusal.empty();
        auto [sql, binds] = spell(refusal ? step.refusal : step.dml);
        if (sql.find(kFunctionQuote) != std::string::npos || sql.find(kStatementQuote) != std::string::npos)
            unsupportedOnPostgreSql("a trigger's statement that holds " + std::string(kStatementQuote));
        body += "  EXECUTE " + std::string(kStatementQuote) + sql + std::string(kStatementQuote);
        if (refusal) body += " INTO fv_code, fv_text";
        std::string values;
        for (const std::string& b : binds) {
            const bool isNew = b.rfind("TRG_NEW_", 0) == 0;
            if (!isNew && b.rfind("TRG_OLD_", 0) != 0)
                unsupportedOnPostgreSql("a bind other than :NEW and :OLD in a trigger (" + b + ")");
            values += (values.empty() ? " USING " : ", ") + std::string(isNew ? "NEW." : "OLD.") +
                      pgIdent(b.substr(8));
        }
        body += values + ";\n";
        if (refusal) {
            // the server's own refusal, as RAISE_APPLICATION_ERROR words it in a block
            body += "  IF fv_code IS NOT NULL THEN\n"
                    "    IF abs(fv_code) NOT BETWEEN 20000 AND 20999 THEN\n"
                    "      RAISE EXCEPTION 'ORA-21000: error number argument to raise_application_error of % "
                    "is out of range', abs(fv_code)::bigint;\n"
                    "    END IF;\n"
                    "    RAISE EXCEPTION 'ORA-%: %', abs(fv_code)::bigint, coalesce(fv_text, '');\n"
                    "  END IF;\n";
            refuses = true;
        }
    }
    const std::string function = pgName(d.name, "$FN");
    std::string events;
    for (TriggerEvent e : d.events) {
        events += (events.empty() ? "" : " OR ") + std::string(eventWord(e));
        if (e == TriggerEvent::Update && !d.updateColumns.empty()) {
            std::string of;
            for (const std::string& c : d.updateColumns)
                of += (of.empty() ? " OF " : ", ") + pgIdent(c);
            events += of;
        }
    }
    const std::size_t dot = d.name.find('.');
    const std::string trigger = pgIdent(dot == std::string::npos ? d.name : d.name.substr(dot + 1));
    return {"CREATE OR REPLACE FUNCTION " + function + "() RETURNS trigger LANGUAGE plpgsql AS " +
                std::string(kFunctionQuote) +
                (refuses ? "\nDECLARE\n  fv_code numeric;\n  fv_text text;" : "") + "\nBEGIN\n" + body +
                "  IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;\n  RETURN NEW;\nEND\n" +
                std::string(kFunctionQuote),
            std::string(orReplace ? "CREATE OR REPLACE TRIGGER " : "CREATE TRIGGER ") + trigger +
                (d.before ? " BEFORE " : " AFTER ") + events + " ON " + pgName(d.table) +
                " FOR EACH ROW EXECUTE FUNCTION " + function + "()"};
}

} // namespace dbserver
