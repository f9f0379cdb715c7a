/*
 * Converts between text, calendar fields and time points that carry no time zone. Parse admits
 * only the one fixed layout and then checks the ranges, and ToString writes that layout back. Plus
 * goes through a count of seconds and returns to fields, so carries into the next day, month or
 * year come out of the calendar types.
 */
#include "engine/services/LocalDateTime.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

using namespace std::chrono;

// The caller guarantees that at + count lies within the text, as Parse does by testing the length
// first. "07" gives 0 and then 0 * 10 + 7 = 7; signs and spaces fail.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

local_seconds ToLocalSeconds(const LocalDateTime& t) {
    const year_month_day date{year(t.Year), month(static_cast<unsigned>(t.Month)), day(static_cast<unsigned>(t.Day))};
    return local_days(date) + hours(t.Hour) + minutes(t.Minute) + seconds(t.Second);
}

LocalDateTime FromLocalSeconds(local_seconds moment) {
    // floor rounds down even for a moment before 1970, so the time of day left over is never
    // negative.
    const local_days midnight = floor<days>(moment);
    const year_month_day date(midnight);
    const hh_mm_ss clock(moment - midnight);
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count())};
}

}  // namespace

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    // The length comes first, so every fixed index below it is in range.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    LocalDateTime t;
    if (!ReadDigits(text, 0, 4, t.Year) || !ReadDigits(text, 5, 2, t.Month) || !ReadDigits(text, 8, 2, t.Day) ||
        !ReadDigits(text, 11, 2, t.Hour) || !ReadDigits(text, 14, 2, t.Minute) || !ReadDigits(text, 17, 2, t.Second))
        return std::nullopt;
    const year_month_day date{year(t.Year), month(static_cast<unsigned>(t.Month)), day(static_cast<unsigned>(t.Day))};
    // Digits can't give a negative number, so upper bounds are enough for the time. date.ok()
    // refuses days such as 2023-02-29.
    if (t.Year < 1970 || !date.ok() || t.Hour > 23 || t.Minute > 59 || t.Second > 59) return std::nullopt;
    return t;
}

LocalDateTime LocalDateTime::SystemNow() {
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0. A leap second, 60, becomes 59, because
    // Parse refuses 60.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec};
}

std::string LocalDateTime::ToString() const {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", Year, Month, Day, Hour, Minute, Second);
    return buffer;
}

LocalDateTime LocalDateTime::Date() const { return {Year, Month, Day, 0, 0, 0}; }

// 2024-02-28T23:59:30 plus 60 seconds gives 2024-02-29T00:00:30.
LocalDateTime LocalDateTime::Plus(std::chrono::seconds span) const {
    return FromLocalSeconds(ToLocalSeconds(*this) + span);
}

}  // namespace engine
