// Every statement that the screen tests sent, as their fixture wrote them down (FV_STATEMENTS_DIR,
// one file per screen test), prepared on the engine of the run and run once on a copy of the demo
// database with every bind NULL: a query read to its first row, DML and blocks undone afterwards.
// Each ran on the file in its screen's test (the fixture notes only what ran), so the shared server
// must take it too. An error that a NULL bind explains (a NULL into a key, no row, a package's own
// refusal) counts as run, and a statement over a table that its test made for itself is left out.
// And every statement text written in src/ (FV_SOURCE_DIR) is among them: a statement that no screen
// test runs is named, with its file and line.

#include "erp/schema/SchemaFiles.h"
#include "tests/platform/dbserver/corpus/SourceStatements.h"
#include "tests/support/dbserver/StatementWords.h"
#include "tests/support/erp/ErpSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace dbserver;

namespace {

struct Entry
{
    std::string where;              // <screen test>: <test>
    std::vector<std::string> dates; // the binds that held dates
    std::string sql;
};

// A file of entries: "-- <test> |" with each bind as NAME:kind, the statement's lines, a line holding
// only "/".
void readStatements(const std::filesystem::path& path, std::multimap<std::string, Entry>& out)
{
    std::ifstream in(path);
    std::string line, header, sql;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            header = line.rfind("-- ", 0) == 0 ? line.substr(3) : line;
            sql.clear();
            inside = true;
        } else if (line == "/") {
            Entry e{path.stem().string() + ": " + header.substr(0, header.find(" |")), {}, sql};
            std::istringstream binds(header.substr(std::min(header.size(), header.find(" |") + 2)));
            for (std::string b; binds >> b;) {
                std::transform(b.begin(), b.end(), b.begin(),
                               [](unsigned char c) { return char(std::toupper(c)); });
                if (b.size() > 5 && b.compare(b.size() - 5, 5, ":DATE") == 0)
                    e.dates.push_back(b.substr(0, b.size() - 5));
            }
            out.emplace(sql, std::move(e));
            inside = false;
        } else {
            sql += (sql.empty() ? "" : "\n") + line;
        }
    }
    EXPECT_FALSE(inside) << path << ": the last statement is not closed by a line holding only \"/\"";
}

// The errors that a NULL bind or the demo's data explain.
bool explainedByTheBinds(const DatabaseError& e)
{
    switch (e.code()) {
    case 1:    // unique key
    case 1400: // NULL into a NOT NULL column
    case 1407:
    case 1403: // no row
    case 1422: // more than one row
    case 1476: // division by zero
    case 1722: // invalid number
    case 6502: // a value that does not fit
    case 2290: // check constraint
    case 2291: // parent key
    case 2292: // child record
        return true;
    default:
        return e.code() >= 20000 && e.code() <= 20999; // the packages' own refusals
    }
}

// An object that no script of the ERP's schema makes: the screen test made it for its own screen (the
// base forms' tests make small tables and sequences of their own), and only its database holds it.
bool ofTheTestItself(const DatabaseError& e)
{
    if (e.code() != 942 && e.code() != 2289) return false;
    const std::string msg = e.what();
    const std::size_t open = msg.rfind('('), close = msg.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    std::string name = msg.substr(open + 1, close - open - 1);
    name = name.substr(name.rfind('.') + 1);
    auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
    for (const erp::schema::SchemaFile& f : erp::schema::schemaFiles()) {
        std::string text(f.text);
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
            if ((at == 0 || !isName(text[at - 1])) &&
                (at + name.size() == text.size() || !isName(text[at + name.size()])))
                return false;
    }
    return true;
}

// What the screen tests wrote down, by text.
std::multimap<std::string, Entry> recordedStatements()
{
    std::multimap<std::string, Entry> entries;
    const char* dir = std::getenv("FV_STATEMENTS_DIR");
    EXPECT_TRUE(dir) << "FV_STATEMENTS_DIR is not set";
    if (!dir) return entries;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(dir))
        for (const auto& f : std::filesystem::directory_iterator(dir))
            if (f.path().extension() == ".sql") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        readStatements(f, entries);
    EXPECT_FALSE(entries.empty()) << "no statements in " << dir << ": run the screen tests first";
    return entries;
}

TEST(StatementCorpus, EveryStatementOfTheScreensIsPreparedAndRunsOnThisEngine)
{
    const std::multimap<std::string, Entry> entries = recordedStatements();
    if (entries.empty()) return;

    // the screens that move boxes between this database and the master one write through @MASTER:
    // a second copy of the demo database stands behind the link
    testsupport::ErpTestDatabase master(testsupport::ErpTestDatabase::Kind::DemoCopy);
    testsupport::ErpTestDatabase db(testsupport::ErpTestDatabase::Kind::DemoCopy);
    FV_NEEDS_DATABASE(db);
    auto s = db.open("NIMBO", false, testsupport::demoNow, master.where());
    s->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    for (const auto& [sql, e] : entries) {
        SCOPED_TRACE(e.where + "\n" + sql);
        // NULL, but a date where the screen bound one: the server reads a date bind as a date
        Binds binds;
        for (const std::string& n : dbtest::bindNames(sql))
            binds.set(n, std::find(e.dates.begin(), e.dates.end(), n) != e.dates.end()
                             ? Value::date(testsupport::demoNow())
                             : Value());
        StatementKind kind = StatementKind::Other;
        try {
            kind = s->prepareOnly(sql, binds);
        } catch (const DatabaseError& err) {
            if (!ofTheTestItself(err)) ADD_FAILURE() << "not prepared: " << err.what();
            continue;
        }
        if (kind == StatementKind::Ddl || kind == StatementKind::Transaction) continue;
        try {
            if (kind == StatementKind::Query) {
                auto c = s->query(sql, binds);
                if (c->next())
                    for (int i = 0; i < c->columnCount(); ++i)
                        c->value(i);
            } else {
                s->startTransaction();
                s->execute(sql, binds);
            }
        } catch (const DatabaseError& err) {
            if (!explainedByTheBinds(err) && !ofTheTestItself(err))
                ADD_FAILURE() << "refused as it ran: " << err.what();
        }
        if (s->inTransaction()) s->rollback();
    }
}

// The statement texts of a source as the test reads them: literals joined as the compiler joins them,
// whatever their prefix and suffix; what is no statement's start left out.
TEST(StatementCorpus, TheStatementTextsOfASourceAreItsLiteralsThatBeginAStatement)
{
    struct Case
    {
        const char* source;
        std::vector<std::pair<int, std::string>> texts; // line, text
    };
    const Case cases[] = {
        {"q->SetSQLText(u\"SELECT A \"\n  \"FROM T\"_s);", {{1, "SELECT A FROM T"}}},
        {"q->SetSQLText(QStringLiteral(R\"(select /* PRG */ *\nfrom \"T\" where a = ')')\"));",
         {{1, "select /* PRG */ *\nfrom \"T\" where a = ')'"}}},
        {"x = R\"x(BEGIN\n  P(\")\");\nEND;)x\";", {{1, "BEGIN\n  P(\")\");\nEND;"}}},
        {"// \"SELECT in a comment\"\n/* \"DELETE T\" */ f(\"  /* c */ DELETE FROM T\");",
         {{2, "  /* c */ DELETE FROM T"}}},
        {"a(\"UPDATE T SET A = 1\" /* joined */ \" WHERE B = 2\");\nb(\"INSERT INTO T VALUES (%1)\");",
         {{1, "UPDATE T SET A = 1 WHERE B = 2"}, {2, "INSERT INTO T VALUES (%1)"}}},
        {"s = \"SELECT * FROM (\" + x + \") ORDER BY 1\"_s; c = '\"'; d = \"\\\"WITH\\\" x\";",
         {{1, "SELECT * FROM ("}}},
        {"f(u\"Merge.pdf\"_s, \"Selecione o título\", \"Update\", \"MERGE INTO T\");", {{1, "MERGE INTO T"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<std::pair<int, std::string>> got;
        for (const dbtest::SourceText& t : dbtest::stringLiterals(c.source))
            if (dbtest::isStatementText(t.text)) got.emplace_back(t.line, t.text);
        EXPECT_EQ(got, c.texts);
    }
    // a text is held by a statement that holds its pieces between the arg places in order, blanks as one
    const std::string sent = dbtest::oneBlank("SELECT X FROM T@MASTER\n  WHERE A = :A\tORDER BY 1");
    EXPECT_TRUE(dbtest::holds(sent, dbtest::fixedPieces("SELECT X FROM T%1 WHERE  A = :A")));
    EXPECT_TRUE(dbtest::holds(sent, dbtest::fixedPieces("SELECT X FROM T@MASTER\nWHERE")));
    EXPECT_FALSE(dbtest::holds(sent, dbtest::fixedPieces("WHERE A = :A %1 SELECT X")));
    EXPECT_FALSE(dbtest::holds(sent, dbtest::fixedPieces("SELECT X FROM T WHERE A = :A")));
    // a marked block is the screen's to switch on or off: the text around it is what must be there
    const std::string switched = dbtest::oneBlank(
        "SELECT X FROM T WHERE 1 = 1 /*C-01(I)*/ AND A = :A /*C-01(F)*/ /*C-U(R) AND U = ::U C-U(R)*/ "
        "ORDER BY 1");
    EXPECT_TRUE(dbtest::holds(
        switched, dbtest::fixedPieces("SELECT X FROM T WHERE 1 = 1 /*C-01(R) AND A == ::A C-01(R)*/\n"
                                      "/*C-U(I)*/ AND U = :U /*C-U(F)*/ ORDER BY 1")));
    EXPECT_EQ(dbtest::fixedPieces("A /*C-01(R) B C-01(R)*/ C /*C-02(I)*/ D /*C-02(F)*/ E /*PRG#1*/ F"),
              (std::vector<std::string>{"A", "C", "E /*PRG#1*/ F"}));
    // an unclosed block is text like any other
    EXPECT_EQ(dbtest::fixedPieces("A /*C-01(R) B"), (std::vector<std::string>{"A /*C-01(R) B"}));
}

// Texts that no screen test reaches yet, by file and the start of the text, and why: each is named
// in the run, and one that a test reaches fails until it is taken off, so that the list only shrinks.
const std::map<std::pair<std::string, std::string>, const char*> kNotReachedYet = {
    {{"receivables/U_Instrucao_Titulo.cpp", "DELETE NIMBO.CLAUSULA_IN WHERE CHAVE = :CHAVE AND NUMERO"},
     "the marks of a confirmation that failed while marking: only a failing insert into the session's "
     "own key list gets there"},
    {{"banking/ConsultasPlugBoleto.cpp", "SELECT TR.SEQUENCIAL_TITULO_RECEBER, TR.VALOR, TR.ID_INTEGRACAO"},
     "the complementary slip's request to the registration service: no screen test registers a "
     "complementary slip through the service yet"},
};

// Every statement text written in the program's source reached the corpus: a screen test ran a
// statement that holds it. Those that none ran are named with their place.
TEST(StatementCorpus, EveryStatementTextOfTheSourceIsInTheCorpus)
{
    const char* src = std::getenv("FV_SOURCE_DIR");
    ASSERT_TRUE(src) << "FV_SOURCE_DIR is not set";
    const std::multimap<std::string, Entry> entries = recordedStatements();
    if (entries.empty()) return;
    std::set<std::string> sent;
    for (const auto& e : entries)
        sent.insert(dbtest::oneBlank(e.first));
    std::string all; // every statement sent, for a first look
    for (const std::string& s : sent)
        all += s + '\n';

    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::recursive_directory_iterator(src))
        if (f.path().extension() == ".cpp" || f.path().extension() == ".h") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    int texts = 0;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const dbtest::SourceText& t : dbtest::stringLiterals(source)) {
            if (!dbtest::isStatementText(t.text)) continue;
            ++texts;
            const std::vector<std::string> pieces = dbtest::fixedPieces(t.text);
            const bool reached =
                std::all_of(pieces.begin(), pieces.end(),
                            [&](const std::string& p) { return all.find(p) != std::string::npos; }) &&
                std::any_of(sent.begin(), sent.end(),
                            [&](const std::string& s) { return dbtest::holds(s, pieces); });
            const std::string file = std::filesystem::relative(f, src).string();
            const std::string text = dbtest::oneBlank(t.text);
            const auto notYet =
                std::find_if(kNotReachedYet.begin(), kNotReachedYet.end(), [&](const auto& e) {
                    return e.first.first == file && text.rfind(e.first.second, 0) == 0;
                });
            if (notYet != kNotReachedYet.end()) {
                if (reached)
                    ADD_FAILURE() << "a screen test runs " << file << ":" << t.line
                                  << " now: take it off the list of texts not reached yet";
                else
                    std::cout << "not reached yet: " << file << ":" << t.line << " (" << notYet->second
                              << ")\n";
                continue;
            }
            if (!reached) ADD_FAILURE() << "no screen test runs " << file << ":" << t.line << ": " << text;
        }
    }
    EXPECT_GT(texts, 0) << "no statement texts under " << src;
}

} // namespace
