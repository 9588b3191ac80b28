#include "tests/support/main/TestMain.h"

#include <gtest/gtest.h>

namespace testsupport {

int runAllTests()
{
    const int status = RUN_ALL_TESTS();
    const ::testing::UnitTest& u = *::testing::UnitTest::GetInstance();
    if (status == 0 && u.test_to_run_count() > 0 && u.skipped_test_count() == u.test_to_run_count())
        return kAllSkipped;
    return status;
}

} // namespace testsupport
