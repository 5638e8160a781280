/*
 * Converts a day between its text, its calendar fields and a running day number, and derives the
 * day's seed from that number. ParseDailyDate checks its text fully, while FormatDailyDate,
 * DayNumber and DailySeed take the fields as they come. DayNumber and DailyDateOfUnixTime are
 * inverses at day precision, so their constants must change together.
 */
#include "game/blocks/rules/Daily.h"

#include <cstdio>

namespace Fernwick::Blocks {

namespace {

constexpr uint64_t kDailyTag = 0xDA11DEA1ull;  // keeps daily seeds apart from other Mix users

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Digits of text[from, from + count) as a number; -1 when any is not a digit.
int Digits(std::string_view text, size_t from, size_t count) {
    int v = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

}  // namespace

std::optional<DailyDate> ParseDailyDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const DailyDate d{Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2)};
    // A -1 from Digits fails these lower bounds, so "2024-0x-01" is refused here. The month must
    // be known to be 1 to 12 before DaysInMonth uses it as an index.
    if (d.year < 1970 || d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
    if (d.day > DaysInMonth(d.year, d.month)) return std::nullopt;
    return d;
}

std::string FormatDailyDate(const DailyDate& date) {
    char buf[16] = {};
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buf;
}

// Civil-from-days and back, after the well-known era arithmetic (400-year cycles).
int64_t DayNumber(const DailyDate& date) {
    // Years run from March here, which puts the leap day last: 1970-01-01 counts as year 1969, mp
    // 10, doy 306, and comes out as day 0.
    const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (date.month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DailyDate DailyDateOfUnixTime(int64_t seconds) {
    // Division truncates toward zero, so negative times are shifted first: -1 gives day -1,
    // 1969-12-31, not day 0.
    int64_t z = (seconds >= 0 ? seconds : seconds - 86399) / 86400 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Taking the leap days out keeps an era's last day in year 399: (146096 - 100 + 4 - 1) / 365.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return DailyDate{int(y), int(m), int(d)};
}

uint64_t DailySeed(const DailyDate& date, int gameIndex) {
    return Quillon::Random::Mix(uint64_t(DayNumber(date)), uint64_t(gameIndex), kDailyTag);
}

}  // namespace Fernwick::Blocks
