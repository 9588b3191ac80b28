// Conformance rows of ROWNUM under ORDER BY, on both engines.

#include "DialectCases.h"

using namespace dbtest;

namespace {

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
};

INSTANTIATE_TEST_SUITE_P(Rownum, Dialect, ::testing::ValuesIn(kRownumCases), caseName);
INSTANTIATE_TEST_SUITE_P(Rownum, DialectOnPostgreSql, ::testing::ValuesIn(kRownumCases), caseName);

} // namespace
