// Sequences on the file: values drawn in blocks, each program's own, never given twice, the values'
// file small however long a session draws.

#include "DbTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbtest;

namespace {

long long fileSize(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

std::string errorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const DatabaseError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

// A session that stays open all day and draws without end keeps the values' file and its log small:
// no read is left pending across a draw's commit, so the log is folded back as it goes.
TEST(SequenceFiles, StaySmallThroughALongSession)
{
    TempDbFile f("sequences_long");
    auto s = openTestSession(f.path);
    s->execute("CREATE SEQUENCE NIMBO.SQ_UM NOCACHE");
    s->execute("CREATE SEQUENCE NIMBO.SQ_BLOCO");
    std::int64_t last = 0;
    for (int i = 0; i < 30000; ++i)
        last = s->nextValue("NIMBO.SQ_UM");
    for (int i = 0; i < 100000; ++i)
        EXPECT_EQ(s->nextValue("NIMBO.SQ_BLOCO"), i + 1) << "one program's values come in order";
    EXPECT_EQ(last, 30000);
    for (const char* companion : {"-sequences", "-sequences-wal"})
        EXPECT_LT(fileSize(f.path + companion), 1 << 20) << companion << " with the session open";
}

// CACHE as the server reads it; each program hands out a block of its own, at most as far as the
// sequence's limit, gives back what it did not hand out when it closes (where no other drew since),
// and drops its block when another program makes the sequence again.
TEST(SequenceBlocks, EachProgramDrawsItsOwnBlock)
{
    TempDbFile f("sequence_blocks");
    auto a = openTestSession(f.path);
    const std::pair<const char*, const char*> refused[] = {
        {"CREATE SEQUENCE NIMBO.SQ_X CACHE 1",
         "ORA-04010: the number of values to CACHE must be greater than 1"},
        {"CREATE SEQUENCE NIMBO.SQ_X CACHE 0", "ORA-04010"},
        {"CREATE SEQUENCE NIMBO.SQ_X CACHE -5", "ORA-04010"},
    };
    for (const auto& [sql, error] : refused)
        EXPECT_EQ(errorOf([&] { a->execute(sql); }).rfind(error, 0), 0u) << sql;

    struct Case
    {
        const char* create;
        std::vector<std::pair<char, std::int64_t>> draws; // the program and the value it is given
    };
    const Case cases[] = {
        {"CREATE SEQUENCE NIMBO.SQ_X NOCACHE", {{'a', 1}, {'b', 2}, {'a', 3}, {'b', 4}}},
        {"CREATE SEQUENCE NIMBO.SQ_X CACHE 5", {{'a', 1}, {'b', 6}, {'a', 2}, {'b', 7}}},
        // the default cache is 20
        {"CREATE SEQUENCE NIMBO.SQ_X START WITH 100", {{'a', 100}, {'b', 120}, {'a', 101}}},
        {"CREATE SEQUENCE NIMBO.SQ_X START WITH 30 INCREMENT BY -10 MINVALUE 0 CACHE 2",
         {{'a', 30}, {'b', 10}, {'a', 20}, {'b', 0}}},
        // a block stops at the limit
        {"CREATE SEQUENCE NIMBO.SQ_X MAXVALUE 7 CACHE 5", {{'a', 1}, {'b', 6}, {'b', 7}, {'a', 2}}},
        {"CREATE SEQUENCE NIMBO.SQ_X MAXVALUE 3 CYCLE CACHE 2", {{'a', 1}, {'b', 3}, {'b', 1}, {'a', 2}}},
    };
    for (const Case& c : cases) {
        a->execute(c.create);
        auto b = openTestSession(f.path);
        for (const auto& [program, expected] : c.draws)
            EXPECT_EQ((program == 'a' ? *a : *b).nextValue("NIMBO.SQ_X"), expected)
                << c.create << " " << program;
        b.reset();
        a->execute("DROP SEQUENCE NIMBO.SQ_X");
    }

    // past the limit, once the block is used up
    a->execute("CREATE SEQUENCE NIMBO.SQ_X MAXVALUE 2 CACHE 5");
    EXPECT_EQ(a->nextValue("NIMBO.SQ_X"), 1);
    EXPECT_EQ(a->nextValue("NIMBO.SQ_X"), 2);
    EXPECT_EQ(errorOf([&] { a->nextValue("NIMBO.SQ_X"); }).substr(0, 9), "ORA-08004");
    a->execute("DROP SEQUENCE NIMBO.SQ_X");

    // what a program did not hand out goes back when it closes, unless another drew past it
    a->execute("CREATE SEQUENCE NIMBO.SQ_X CACHE 5");
    {
        auto b = openTestSession(f.path);
        EXPECT_EQ(b->nextValue("NIMBO.SQ_X"), 1);
        EXPECT_EQ(b->nextValue("NIMBO.SQ_X"), 2);
    }
    EXPECT_EQ(a->nextValue("NIMBO.SQ_X"), 3); // a holds 3 to 7
    {
        auto b = openTestSession(f.path);
        EXPECT_EQ(b->nextValue("NIMBO.SQ_X"), 8);
        EXPECT_EQ(openTestSession(f.path)->nextValue("NIMBO.SQ_X"), 13); // given back: 14 to 17
        EXPECT_EQ(b->nextValue("NIMBO.SQ_X"), 9);
    } // b's 10 to 12 stay unused: another drew past them
    EXPECT_EQ(a->nextValue("NIMBO.SQ_X"), 4);
    EXPECT_EQ(openTestSession(f.path)->nextValue("NIMBO.SQ_X"), 14);

    // made again by another program: the block of the old one is dropped
    {
        auto b = openTestSession(f.path);
        b->execute("DROP SEQUENCE NIMBO.SQ_X");
        b->execute("CREATE SEQUENCE NIMBO.SQ_X START WITH 100 CACHE 5");
        EXPECT_EQ(b->nextValue("NIMBO.SQ_X"), 100);
        EXPECT_EQ(a->nextValue("NIMBO.SQ_X"), 105);
        b->execute("DROP SEQUENCE NIMBO.SQ_X");
        EXPECT_EQ(errorOf([&] { a->nextValue("NIMBO.SQ_X"); }).substr(0, 9), "ORA-02289");
    }
    // also where the block was handed out inside the program's write transactions
    a->execute("CREATE SEQUENCE NIMBO.SQ_X CACHE 5");
    a->execute("CREATE TABLE NIMBO.T (N NUMBER)");
    auto insertTwo = [&] {
        a->startTransaction();
        a->execute("INSERT INTO NIMBO.T VALUES (NIMBO.SQ_X.NEXTVAL)");
        a->execute("INSERT INTO NIMBO.T VALUES (NIMBO.SQ_X.NEXTVAL)");
        a->commit();
        return render(a->scalar("SELECT MAX(N) FROM NIMBO.T"));
    };
    EXPECT_EQ(insertTwo(), "2");
    {
        auto b = openTestSession(f.path);
        b->execute("DROP SEQUENCE NIMBO.SQ_X");
        b->execute("CREATE SEQUENCE NIMBO.SQ_X START WITH 100 CACHE 5");
        EXPECT_EQ(b->nextValue("NIMBO.SQ_X"), 100);
    }
    EXPECT_EQ(insertTwo(), "102"); // b gave back the rest of its block when it closed
}

// A program killed while it draws: its values are never given again, and at most its block's rest
// (which grows to 64 times the cache while values go fast) is left unused.
TEST(SequenceBlocks, AProgramKilledWhileDrawingLosesAtMostItsBlock)
{
    TempDbFile f("sequence_kill");
    openTestSession(f.path)->execute("CREATE SEQUENCE NIMBO.SQ_X");
    int values[2];
    ASSERT_EQ(::pipe(values), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(values[0]);
        try {
            auto s = openTestSession(f.path);
            for (;;) {
                std::int64_t v = s->nextValue("NIMBO.SQ_X");
                if (::write(values[1], &v, sizeof v) != sizeof v) break;
            }
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(values[1]);
    std::set<std::int64_t> given;
    std::int64_t v = 0;
    while (given.size() < 20000 && ::read(values[0], &v, sizeof v) == sizeof v)
        given.insert(v);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    while (::read(values[0], &v, sizeof v) == sizeof v)
        given.insert(v);
    ::close(values[0]);
    ASSERT_GE(given.size(), 20000u);
    EXPECT_EQ(*given.rbegin(), std::int64_t(given.size())) << "the child's values are in order";

    auto s = openTestSession(f.path);
    const std::int64_t next = s->nextValue("NIMBO.SQ_X");
    EXPECT_GT(next, *given.rbegin());
    EXPECT_LE(next, *given.rbegin() + 1 + 64 * 20);
}
