/*
 * Shows that the test framework builds and runs, using one string join.
 */
#include <gtest/gtest.h>
#include <string>
TEST(Smoke, Works) { EXPECT_EQ(std::string("a") + "b", "ab"); }
