// The local date: the system clock unless a test fixes it.
#include <gtest/gtest.h>

#include "channellist/localdate.h"

TEST(LocalDate, ComesFromTheClockUnlessFixed)
{
    SetLocalDateForTests(sLocalDate{4, 10, 2010});
    sLocalDate date = GetLocalDate();
    EXPECT_EQ(date.day, 4);
    EXPECT_EQ(date.month, 10);
    EXPECT_EQ(date.year, 2010);

    SetLocalDateForTests(std::nullopt);
    date = GetLocalDate();
    EXPECT_GE(date.year, 2024);
    EXPECT_LE(date.year, 2200);
    EXPECT_GE(date.month, 1);
    EXPECT_LE(date.month, 12);
    EXPECT_GE(date.day, 1);
    EXPECT_LE(date.day, 31);
}
