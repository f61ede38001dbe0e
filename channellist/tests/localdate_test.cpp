// The local date: the system clock unless a test fixes it.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "channellist/localdate.h"

namespace {

// "d.m.yyyy", so that a failure shows which part is off.
std::string Shown(unsigned day, unsigned month, unsigned year)
{
    return std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
}

// The local date the C library gives for a moment.
std::string CLibraryDate(std::time_t moment)
{
    const std::tm* parts = std::localtime(&moment);
    if (parts == nullptr) {
        return "(none)";
    }
    return Shown(static_cast<unsigned>(parts->tm_mday), static_cast<unsigned>(parts->tm_mon + 1),
                 static_cast<unsigned>(parts->tm_year + 1900));
}

} // namespace

TEST(LocalDate, IsTheFixedDateWhileOneIsSet)
{
    SetLocalDateForTests(sLocalDate{4, 10, 2010});
    const sLocalDate date = GetLocalDate();
    SetLocalDateForTests(std::nullopt);
    EXPECT_EQ(Shown(date.day, date.month, date.year), "4.10.2010");
}

TEST(LocalDate, IsTodayOfTheClockOtherwise)
{
    SetLocalDateForTests(std::nullopt);
    // Taken between two looks at the C library's clock: it matches one of
    // them, also when the day changes meanwhile.
    const std::time_t before = std::time(nullptr);
    const sLocalDate date = GetLocalDate();
    const std::time_t after = std::time(nullptr);
    const std::string shown = Shown(date.day, date.month, date.year);
    EXPECT_TRUE(shown == CLibraryDate(before) || shown == CLibraryDate(after))
        << shown << ", the C library: " << CLibraryDate(before) << " or " << CLibraryDate(after);
}
