#pragma once
// Row triggers as the server writes them:
//   CREATE [OR REPLACE] TRIGGER name {BEFORE | AFTER} {INSERT | UPDATE [OF col, ...] | DELETE} [OR ...]
//   ON table [REFERENCING [NEW AS n] [OLD AS o]] FOR EACH ROW [WHEN (condition)] [DECLARE ...] BEGIN ... END
// The engine fires a trigger of its own per event, which hands the values of the row that the trigger
// reads to the session; the body runs in the block interpreter with :NEW.x and :OLD.x as binds.

#include "platform/dbserver/Lexer.h"
#include "platform/dbserver/Value.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

class Catalog;
class Session;
struct BlockProgram;

enum class TriggerEvent
{
    Insert = 1,
    Update = 2,
    Delete = 3
};

struct TriggerDefinition
{
    struct Column
    {
        bool isNew = true;
        std::string name; // capitals
    };
    std::string name;  // the engine's name, SCHEMA.NAME
    std::string table; // the engine's name of the table
    bool before = false;
    std::vector<TriggerEvent> events;
    std::vector<std::string> updateColumns; // UPDATE OF ...; empty for any column
    // :NEW.x and :OLD.x that the condition or the body reads, in the order the engine hands them over
    std::vector<Column> columns;
    std::vector<Token> when; // the WHEN condition with its references as binds; empty without one
    std::shared_ptr<const BlockProgram> program;
};

// Reads CREATE [OR REPLACE] TRIGGER from tokens [0, end). Throws DatabaseError naming what the
// server does not take, SQLite's form of a trigger among it (TEMP, IF NOT EXISTS, INSTEAD OF, a
// trigger without FOR EACH ROW, NEW.x without its colon in the body, statements without a block).
TriggerDefinition readTrigger(const std::vector<Token>& tokens, std::size_t end);

// The bind that stands for :NEW.column or :OLD.column in a trigger's condition and body.
std::string triggerBind(bool isNew, std::string_view column);

// The bind that holds the event firing the trigger, which INSERTING, UPDATING and DELETING test.
inline constexpr std::string_view kTriggerEventBind = "TRG_EVENT";

// A trigger read once for its firings: the binds of the values that the engine hands over, which of
// them are dates, and its condition as a query.
struct PreparedTrigger
{
    TriggerDefinition definition;
    std::vector<std::string> binds;
    std::vector<bool> dates;
    std::string when; // SELECT 1 FROM DUAL WHERE condition; empty without one
};

// `source`: the CREATE TRIGGER as the engine's trigger keeps it.
std::shared_ptr<const PreparedTrigger> prepareTrigger(std::string_view source, const Catalog& catalog);

// Runs the trigger's body for one row, inside the statement that fired it.
void fireTrigger(Session& session, const PreparedTrigger& trigger, int event, std::span<const Value> values);

// The word of an event, as CREATE TRIGGER writes it.
std::string_view eventWord(TriggerEvent e);

} // namespace dbserver
