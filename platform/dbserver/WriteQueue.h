#pragma once
// The line of the programs that wait for an embedded file's write lock, so that the lock goes to
// them in the order they asked for it. SQLite's own wait is a try again and again, which the program
// that just let the lock go, or one that tries at the right moment, wins over one that has waited
// for seconds.
//
// The line lives in a small file beside the data's (`<file>-queue`), shared by every program on the
// machine: its first page holds two counters, the next ticket and the ticket whose turn it is (a
// futex that the waiters sleep on). A ticket is taken and the turn passed on under a lock of the
// file's first byte; while a program holds a ticket, in line or at its turn, it holds a lock of a
// byte of its own (at 2^32 + the ticket), which the system lets go when the program ends in any way.
// A ticket whose byte is free is gone: the turn passes over it, so that a program killed in line or
// at its turn holds no one back. The locks are the open file's own (Linux's OFD locks), so that two
// connections of one program wait for each other as two programs do.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace dbserver {

class WriteQueue
{
public:
    // The line of the database file at `dataPath`; its file is opened (made where missing) at the
    // first wait.
    explicit WriteQueue(std::string dataPath);
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Takes a ticket and waits for its turn until `deadline`, calling `meanwhile` between looks;
    // false where the deadline came first (the ticket given back) or the line's file cannot be
    // kept (a folder that cannot be written): the lock is then tried as SQLite tries it.
    bool wait(std::chrono::steady_clock::time_point deadline, const std::function<void()>& meanwhile);
    // The turn where no one is in line; false at once where someone is.
    bool tryNow();
    // Ends the turn, or gives the place in line back: the next ticket has the turn.
    void leave();
    bool holds() const { return held_; }

private:
    bool open();
    void passGone();
    void takeTicket();

    std::string path_;
    int fd_ = -1;
    bool unusable_ = false;
    std::uint32_t* words_ = nullptr; // the next ticket, the ticket at its turn
    std::uint32_t ticket_ = 0;
    bool held_ = false;
};

} // namespace dbserver
