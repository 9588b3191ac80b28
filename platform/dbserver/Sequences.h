#pragma once
// The sequences' values, kept apart from the data: a file of their own beside the database file,
// with a connection of its own, each draw committed at once. A draw so never waits for another
// program's open transaction on the data and never gives a value twice, to anyone; a transaction
// rolled back leaves a gap, as the server's sequences do.

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace dbserver {

struct SequenceDefinition
{
    std::string name;      // SCHEMA.NAME in capitals
    std::int64_t last = 1; // the value given last; the first value until STARTED
    std::int64_t increment = 1;
    std::int64_t minValue = 1;
    std::int64_t maxValue = INT64_MAX;
    bool cycle = false;
    bool started = false;
};

class SequenceStore
{
public:
    // `databasePath` is the data's file; ":memory:" keeps the values in memory too.
    SequenceStore(const std::string& databasePath, bool readOnly);
    ~SequenceStore();
    SequenceStore(const SequenceStore&) = delete;
    SequenceStore& operator=(const SequenceStore&) = delete;

    static std::string pathFor(const std::string& databasePath);

    // Sequences the data's file defines, made here when missing; of a kept one only the value
    // moves, when the given one is further on (the data's file was copied without this one).
    void define(const std::vector<SequenceDefinition>& all);
    // A new sequence: whatever this file kept under its name goes (a file left behind by an earlier
    // database of that path).
    void create(const SequenceDefinition& d);
    void drop(const std::string& name);
    // The next value of the sequence, committed before it is returned; false when this file has no
    // such sequence. ORA-08004 past its limit.
    bool next(const std::string& name, std::int64_t& value);

private:
    void exec(const char* sql);
    void begin();
    void commit();
    void rollback();
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
};

} // namespace dbserver
