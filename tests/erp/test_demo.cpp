// The demo database: built once, readable by any SQLite tool, and walkable by its users.

#include "ErpTestSupport.h"
#include "erp/demo/DemoDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>

using namespace erptest;

namespace {

// Checks the length and the digits first, so that the indexing below stays in range, then
// recomputes both check digits. For 11222333000181 the first sum is 102, remainder 3, digit 8; the
// second, which includes that 8, is 120, remainder 10, digit 1.
bool validCnpj(const std::string& d)
{
    if (d.size() != 14 || d.find_first_not_of("0123456789") != std::string::npos) return false;
    auto digit = [&](std::size_t n) {
        int sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const int weight = int((n - 1 - i) % 8) + 2; // 5 4 3 2 9 8 7 6 5 4 3 2, and 6 before them
            sum += (d[i] - '0') * weight;
        }
        int r = sum % 11;
        // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
        return r < 2 ? 0 : 11 - r;
    };
    return digit(12) == d[12] - '0' && digit(13) == d[13] - '0';
}

// Tests the helper itself with a valid number and the same one with its last digit changed, so
// that the company check below cannot pass on a helper that accepts everything.
TEST(Demo, CnpjCheckOfTheTest)
{
    EXPECT_TRUE(validCnpj("11222333000181"));
    EXPECT_FALSE(validCnpj("11222333000182"));
}

// Read with the plain SQLite library, without any function of ours, as the sqlite3 shell reads it.
struct PlainDb
{
    sqlite3* db = nullptr;
    explicit PlainDb(const std::string& path)
    {
        // Read-only, so a missing file is an error instead of being created empty. ADD_FAILURE is
        // used because the ASSERT macros return from the function, which a constructor does not
        // allow.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            ADD_FAILURE() << sqlite3_errmsg(db);
    }
    ~PlainDb() { sqlite3_close(db); }
    // Returns the first column of each row as text, with SQL NULL as "NULL". A statement that does
    // not prepare records a failure and gives an empty list.
    std::vector<std::string> column(const char* sql) const
    {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
            return out;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            // SQLite owns this text and may release it at the next step, so it is copied into the
            // list at once.
            const unsigned char* t = sqlite3_column_text(st, 0);
            out.emplace_back(t ? reinterpret_cast<const char*>(t) : "NULL");
        }
        // Must come before the destructor's sqlite3_close, which refuses to close a connection
        // that still has open statements.
        sqlite3_finalize(st);
        return out;
    }
};

TEST(Demo, BuildsAFileThatPlainSqliteOpens)
{
    TempDbFile f("demo");
    erp::demo::buildDemoDatabase(f.path);
    ASSERT_TRUE(std::filesystem::exists(f.path));
    EXPECT_FALSE(std::filesystem::exists(f.path + ".criando"));

    PlainDb plain(f.path);
    // To plain SQLite the owner and the dot are part of one table name, hence the quoted
    // "NIMBO_FIS.EMPRESA" in the queries below.
    auto tables = plain.column("SELECT name FROM sqlite_schema WHERE type IN ('table', 'view')");
    std::set<std::string> names(tables.begin(), tables.end());
    for (const char* t : {"NIMBO_FIS.EMPRESA", "NIMBO.CONFIG_NIMBO", "NIMBO.USUARIO",
                          "NIMBO.PERMISSAO_PROGRAMA", "NIMBO.USUARIO_EMPRESA", "NIMBO.EMPRESAS_PERMITIDAS",
                          "NIMBO.MENSAGEM_ERRO", "NIMBO.VERSAO_ESQUEMA"})
        EXPECT_TRUE(names.count(t)) << t;
    EXPECT_EQ(plain.column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});

    for (const std::string& cnpj : plain.column("SELECT CGC FROM \"NIMBO_FIS.EMPRESA\""))
        EXPECT_TRUE(validCnpj(cnpj)) << cnpj;
    // the transport company runs the fleet
    EXPECT_EQ(plain.column("SELECT CODIGO_EMPRESA FROM \"NIMBO_FIS.EMPRESA\" WHERE RAMO_ATIVIDADE = 'TRAN'"),
              std::vector<std::string>{"3"});
    // logos are whole Windows bitmaps: "BM" and the file's length in bytes 2 to 5
    auto logos = plain.column(
        "SELECT hex(substr(LOGOTIPO, 1, 6)) || ':' || length(LOGOTIPO) FROM \"NIMBO_FIS.EMPRESA\" "
        "WHERE LOGOTIPO IS NOT NULL");
    // Without this, a demo with no logos would pass the loop unchecked.
    EXPECT_FALSE(logos.empty());
    for (const auto& l : logos) {
        // Twelve hex digits and the colon take 13 characters, and the length follows. The check
        // also stops the test before stoul could meet an empty piece.
        ASSERT_GT(l.size(), 13u) << l;
        // The length is stored low byte first, so the pairs are joined from the last to the first:
        // "424D36040000:1078" gives 00000436, which is 1078.
        unsigned long declared =
            std::stoul(l.substr(10, 2) + l.substr(8, 2) + l.substr(6, 2) + l.substr(4, 2), nullptr, 16);
        EXPECT_EQ(l.substr(0, 4), "424D") << l;
        EXPECT_EQ(std::to_string(declared), l.substr(13)) << l;
    }
}

TEST(Demo, AnExistingFileIsLeftAlone)
{
    TempDbFile f("demo_again");
    erp::demo::buildDemoDatabase(f.path);
    {
        // The inner scope ends this session before the file is built again. The changed name is a
        // marker that survives only if the second build keeps the file.
        auto s = openErp(f.path, "NIMBO", false);
        s->execute("UPDATE NIMBO_FIS.EMPRESA SET NOME_FANTASIA = 'ALTERADA' WHERE CODIGO_EMPRESA = 1");
    }
    erp::demo::buildDemoDatabase(f.path);
    auto s = openErp(f.path, "NIMBO", false);
    EXPECT_EQ(text(s->scalar("SELECT NOME_FANTASIA FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")),
              "ALTERADA");
    EXPECT_NO_THROW(erp::schema::loadSchema(*s));
}

// A demo file whose schema the loader refuses (here: built from other scripts of step 2) is built
// anew, since it holds nothing of the user's; the host and the demo program then open a current one.
TEST(Demo, AFileOfAnotherSchemaIsBuiltAnew)
{
    TempDbFile f("demo_stale");
    // True means that the file was built, false that a current one was left as it was.
    EXPECT_TRUE(erp::demo::buildDemoDatabase(f.path));
    {
        auto s = openErp(f.path, "NIMBO", false);
        // Changes the recorded checksum of step 2, which makes the schema refused; the marker on
        // the next line then shows whether the old rows are gone.
        s->execute("UPDATE NIMBO.PASSO_ESQUEMA SET SHA256 = 'antigo' WHERE VERSAO = 2");
        s->execute("UPDATE NIMBO_FIS.EMPRESA SET NOME_FANTASIA = 'ALTERADA' WHERE CODIGO_EMPRESA = 1");
    }
    EXPECT_TRUE(erp::demo::buildDemoDatabase(f.path));
    auto s = openErp(f.path, "NIMBO", false);
    EXPECT_EQ(erp::schema::schemaRefusal(*s), "");
    EXPECT_NE(text(s->scalar("SELECT NOME_FANTASIA FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")),
              "ALTERADA");
    // The rebuilt file is current, so a third call has nothing to do.
    EXPECT_FALSE(erp::demo::buildDemoDatabase(f.path));
}

TEST(Demo, ItsUsersSeeTheirCompaniesAndRights)
{
    TempDbFile f("demo_users");
    erp::demo::buildDemoDatabase(f.path);
    struct UserCase
    {
        const char* user;
        const char* companies;
        const char* tripRights;  // program 8241
        const char* otherRights; // program 4043
    };
    // Rights are written as NO_INSERT/NO_UPDATE/NO_DELETE, in the order the query below joins
    // them.
    const UserCase users[] = {
        {"NIMBO", "1,2,3,4", "0/0/0", "0/0/0"},
        {"MSANTOS", "1,2,4", "0/0/1", "0/0/1"},
        {"JFERREIRA", "3", "0/0/1", "1/1/1"},
    };
    for (const auto& u : users) {
        SCOPED_TRACE(u.user);
        // One session for each user: the permission function receives only a company code, so its
        // answer depends on who is connected.
        auto s = openErp(f.path, u.user, false);
        std::string companies;
        auto c = s->query(
            "SELECT CODIGO_EMPRESA FROM NIMBO_FIS.EMPRESA WHERE NIMBO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 "
            "ORDER BY 1");
        while (c->next())
            companies += (companies.empty() ? "" : ",") + c->asText(0);
        EXPECT_EQ(companies, u.companies);
        // The getters take no argument and answer for the program set last in this session, so
        // SET_PROGRAMA has to run before each reading.
        auto rights = [&](int program) {
            Binds b{{"P", Value(program)}};
            s->execute("BEGIN NIMBO.PKG_NIMBO.SET_PROGRAMA(:P); END;", b);
            return text(s->scalar(
                "SELECT nimbo.pkg_nimbo.get_NO_INSERT || '/' || nimbo.pkg_nimbo.get_NO_UPDATE || '/' || "
                "nimbo.pkg_nimbo.get_NO_DELETE FROM DUAL"));
        };
        EXPECT_EQ(rights(8241), u.tripRights);
        EXPECT_EQ(rights(4043), u.otherRights);
        EXPECT_EQ(text(s->scalar(
                      "SELECT COUNT(*) FROM ALL_USERS WHERE USERNAME IN ('NIMBO', 'MSANTOS', 'JFERREIRA')")),
                  "3");
    }
    auto s = openErp(f.path, "NIMBO", false);
    EXPECT_EQ(text(s->scalar("SELECT calculo_mora FROM nimbo.config_nimbo")), "METODO_A");
}

// The rows fit a database in memory, and no later draw of a sequence meets a key of theirs.
TEST(Demo, DataFitsAnInMemoryDatabaseAndItsSequencesGoOnPastIt)
{
    auto s = openErp();
    erp::demo::addDemoData(*s);
    EXPECT_EQ(text(s->scalar("SELECT COUNT(*) FROM NIMBO_FIS.EMPRESA")), "4");
    // Draws a value from each sequence and so advances them; it stays last, after the rows are
    // counted.
    expectDemoSequencesPastKeys(*s);
}

TEST(Demo, AFailedBuildLeavesNoFile)
{
    TempDbFile f("demo_failed");
    // The parent folders do not exist, so the build cannot create its file and has to throw.
    const std::string inMissingFolder = f.path + ".d/nada/demo.db";
    EXPECT_THROW(erp::demo::buildDemoDatabase(inMissingFolder), DatabaseError);
    EXPECT_FALSE(std::filesystem::exists(inMissingFolder));
}

} // namespace
