// The daily deal: one generator per UTC day and mode, so every player gets the same
// pieces (or bricks) in the same order that day, offline too. The generator is our
// own PCG32 with its own integer mapping (Quillon::Random), never a standard library
// distribution, whose output differs between implementations.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/generic/Random.h"

namespace Fernwick::Blocks {

// A calendar day (proleptic Gregorian, UTC).
struct DailyDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    friend bool operator==(const DailyDate&, const DailyDate&) = default;
};

// "YYYY-MM-DD" exactly (four-digit year from 1970, a real day of that month); none otherwise.
std::optional<DailyDate> ParseDailyDate(std::string_view text);
// The "YYYY-MM-DD" text of a day.
std::string FormatDailyDate(const DailyDate& date);
// Days since 1970-01-01 (that day is 0): consecutive days differ by one.
int64_t DayNumber(const DailyDate& date);
// The UTC day holding that Unix time (seconds).
DailyDate DailyDateOfUnixTime(int64_t seconds);

// Seed of a day's deal for a mode: the date and the game index only.
uint64_t DailySeed(const DailyDate& date, int gameIndex);

}  // namespace Fernwick::Blocks
