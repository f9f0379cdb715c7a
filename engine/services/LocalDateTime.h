#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local calendar time to the second, as the command line and the notification file write it. Arithmetic
// is on the calendar fields, as a phone's local date type does: adding a day never shifts the hour.
struct LocalDateTime {
    int Year = 1970;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    // Strictly YYYY-MM-DDTHH:MM:SS with a real calendar date from 1970 on.
    static std::optional<LocalDateTime> Parse(std::string_view text);
    // The system's local time now; only a run that was given no time reads it.
    static LocalDateTime SystemNow();

    std::string ToString() const;
    // Midnight of the same day.
    LocalDateTime Date() const;
    LocalDateTime Plus(std::chrono::seconds span) const;

    bool operator==(const LocalDateTime&) const = default;
};

}  // namespace engine
