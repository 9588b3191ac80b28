// Conformance rows of ROWNUM under ORDER BY and of nested CASE, on both engines.

#include "DialectCases.h"

#include <string>

using namespace dbtest;

namespace {

// SELECT CASE WHEN 0 < :FUNDO THEN CASE WHEN 1 < :FUNDO THEN ... 'fundo' ELSE 'raso' END ..., `depth`
// levels deep.
std::string nestedCase(int depth)
{
    std::string s = "SELECT ";
    for (int i = 0; i < depth; ++i)
        s += "CASE WHEN " + std::to_string(i) + " < :FUNDO THEN ";
    s += "'fundo'";
    for (int i = 0; i < depth; ++i)
        s += " ELSE 'raso' END";
    return s + " FROM DUAL";
}
// SELECT CASE WHEN 0 = :N THEN 0 ELSE CASE WHEN 1 = :N THEN 1 ELSE ... -1 END ..., `depth` levels deep.
std::string elseChain(int depth)
{
    std::string s = "SELECT ";
    for (int i = 0; i < depth; ++i)
        s += "CASE WHEN " + std::to_string(i) + " = :N THEN " + std::to_string(i) + " ELSE ";
    s += "-1";
    for (int i = 0; i < depth; ++i)
        s += " END";
    return s + " FROM DUAL";
}
const std::string kCase15 = nestedCase(15);
const std::string kElse255 = elseChain(255);
const std::string kCase256 = nestedCase(256);

const Case kRownumCases[] = {
    // the rows are numbered as read, before the sort: the first two rows, then sorted
    {"ROWNUM <= n before a descending sort",
     nullptr,
     "SELECT NOME FROM NIMBO_FIN.BANCO WHERE ROWNUM <= 2 ORDER BY NOME DESC",
     {},
     {{"BANCO UM"}, {"BANCO DOIS"}},
     nullptr},
    {"ROWNUM < n before a sort, through the table's alias",
     nullptr,
     "SELECT B.NOME FROM NIMBO_FIN.BANCO B WHERE ROWNUM < 3 ORDER BY B.NOME DESC",
     {},
     {{"BANCO UM"}, {"BANCO DOIS"}},
     nullptr},
    {"ROWNUM <= a bind before a sort by the key, with another condition",
     nullptr,
     "SELECT CODIGO_BANCO FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO >= 1 AND ROWNUM <= :N"
     " ORDER BY CODIGO_BANCO DESC",
     {{"N", Value(2)}},
     {{"2"}, {"1"}},
     nullptr},
    {"ROWNUM = 1 before a sort",
     nullptr,
     "SELECT NOME FROM NIMBO_FIN.BANCO WHERE ROWNUM = 1 ORDER BY NOME DESC",
     {},
     {{"BANCO UM"}},
     nullptr},
    {"ROWNUM <= n before a sort by an expression of the select list",
     nullptr,
     "SELECT CODIGO_BANCO * 10 C FROM NIMBO_FIN.BANCO WHERE ROWNUM <= 2 ORDER BY C DESC",
     {},
     {{"20"}, {"10"}},
     nullptr},
    {"ROWNUM <= n of a join before the sort",
     nullptr,
     "SELECT B.NOME FROM NIMBO_FIN.BANCO B, NIMBO_FIN.TITULO_RECEBER T WHERE T.CODIGO_BANCO = B.CODIGO_BANCO"
     " AND ROWNUM <= 1 ORDER BY B.NOME DESC",
     {},
     {{"BANCO UM"}},
     nullptr},
    // nested CASE: as deep as parentheses may nest, and no deeper
    {"CASE nested 15 deep", nullptr, kCase15.c_str(), {{"FUNDO", Value(300)}}, {{"fundo"}}, nullptr},
    {"CASE chained through ELSE 255 deep takes the first WHEN that holds",
     nullptr,
     kElse255.c_str(),
     {{"N", Value(200)}},
     {{"200"}},
     nullptr},
    {"CASE chained through ELSE 255 deep with none that holds",
     nullptr,
     kElse255.c_str(),
     {{"N", Value(300)}},
     {{"-1"}},
     nullptr},
    {"CASE chained through an ELSE that holds more than the CASE",
     nullptr,
     "SELECT CASE WHEN 1 = :N THEN 'um' ELSE CASE WHEN 2 = :N THEN 'dois' END || '!' END, CASE 1 WHEN 2 THEN"
     " 'um' ELSE CASE WHEN 2 = :N THEN 'dois' ELSE 'outro' END END FROM DUAL",
     {{"N", Value(2)}},
     {{"dois!", "dois"}},
     nullptr},
    {"CASE nested 256 deep is refused",
     nullptr,
     kCase256.c_str(),
     {{"FUNDO", Value(300)}},
     {},
     "an expression nested deeper than 255 levels"},
};

INSTANTIATE_TEST_SUITE_P(Rownum, Dialect, ::testing::ValuesIn(kRownumCases), caseName);
INSTANTIATE_TEST_SUITE_P(Rownum, DialectOnPostgreSql, ::testing::ValuesIn(kRownumCases), caseName);

// 255 levels of CASE nested in their results pass the rewrite on both engines: the shared server
// runs them; the embedded engine's own parser reads about twenty such levels and refuses the rest by
// name (CASEs chained through their ELSE it reads as one).
TEST(NestedCase, TheDeepestThatTheRewriteTakesRunsOrIsRefusedByName)
{
    Binds b{{"FUNDO", Value(300)}};
    const std::string sql = nestedCase(255);
    try {
        openFixture()->scalar(sql, b);
        ADD_FAILURE() << "the embedded engine's parser read 255 levels of CASE";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("not supported by this server: an expression nested or chained"),
                  std::string::npos)
            << e.what();
    }
    if (pgFixture().empty()) return;
    PgTestDatabase db(pgFixture());
    EXPECT_EQ(render(openTestSession(db.url)->scalar(sql, b)), "fundo");
}

} // namespace
