#pragma once
// The sequences' values, kept apart from the data: a file of their own beside the database file,
// with a connection of their own, each draw committed at once. A draw so never waits for another
// program's open transaction on the data and never gives a value twice, to anyone; a transaction
// rolled back leaves a gap, as the server's sequences do.
//
// A sequence with a cache (20 values unless its CREATE says otherwise) is drawn from the file a
// block at a time: the program takes the block in one write and hands its values out from memory.
// A program that uses its blocks up fast (each within half a second) takes them twice as large,
// up to 64 times the cache; one that stops, or is killed, leaves at most its last block's rest
// unused. A program that closes gives back the rest of its blocks where no other drew since.
// NOCACHE draws each value from the file.

#include <chrono>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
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
    std::int64_t cache = kDefaultCache; // values a program takes at once; 0 NOCACHE

    static constexpr std::int64_t kDefaultCache = 20;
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
    // A block is at most this many times the sequence's cache.
    static constexpr std::int64_t kMostBlocksAtOnce = 64;

    // Sequences the data's file defines, made here when missing; of a kept one only the value
    // moves, when the given one is further on (the data's file was copied without this one).
    void define(const std::vector<SequenceDefinition>& all);
    // A new sequence: whatever this file kept under its name goes (a file left behind by an earlier
    // database of that path).
    void create(const SequenceDefinition& d);
    void drop(const std::string& name);
    // The next value of the sequence, committed (its block) before it is returned; false when this
    // file has no such sequence. ORA-08004 past its limit. `lockedTransaction` names the write
    // transaction that the caller holds on the data's file and in which it found the sequence
    // defined there (0: none): while it lasts no other program can drop the sequence, so that a
    // block found current once in it is not looked at again.
    bool next(const std::string& name, std::int64_t& value, std::uint64_t lockedTransaction = 0);

    class Statement;

private:
    // The values of a block taken from the file that this program has not handed out yet.
    struct Block
    {
        std::int64_t generation = 0; // the sequence's making that the block belongs to
        std::int64_t next = 0, increment = 1, left = 0;
        std::int64_t end = 0;        // the block's last value, as the file records it
        std::int64_t size = 0;       // values taken with the block
        std::int64_t checkedAt = 0;  // the file's data version when last found current
        std::uint64_t trustedIn = 0; // the caller's locked transaction it was found current in
        std::chrono::steady_clock::time_point taken;
    };

    void exec(const char* sql);
    void begin();
    void commit();
    void rollback();
    std::int64_t dataVersion();
    bool current(const std::string& name, Block& b, std::uint64_t lockedTransaction);
    bool take(const std::string& name, std::int64_t& value, std::uint64_t lockedTransaction);
    void giveBack();
    Statement& kept(std::unique_ptr<Statement>& st, const char* sql);

    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    std::unordered_map<std::string, Block> blocks_;
    std::unique_ptr<Statement> select_, update_, generation_, version_;
};

} // namespace dbserver
