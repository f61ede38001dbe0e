// Today's date in the local time zone, with a seam that lets tests fix it.
#pragma once

#include <cstdint>
#include <optional>

struct sLocalDate {
    uint16_t day;   // 1 to 31
    uint16_t month; // 1 to 12
    uint16_t year;  // e.g. 2010
};

// The local date from the system clock, or the date fixed for tests.
sLocalDate GetLocalDate();

// Fixes the date that GetLocalDate() returns; std::nullopt returns to the clock.
void SetLocalDateForTests(std::optional<sLocalDate> date);
