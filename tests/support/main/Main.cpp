// The main of a test program that has none of its own.

#include "tests/support/main/TestMain.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return testsupport::runAllTests();
}
