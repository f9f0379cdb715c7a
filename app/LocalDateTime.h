#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace squish {

// A local calendar time to the second, as the command line and the notification file write it.
struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Strictly YYYY-MM-DDTHH:MM:SS with a real calendar date.
    static std::optional<LocalDateTime> Parse(std::string_view text);
    std::string ToString() const;
    bool operator==(const LocalDateTime&) const = default;
};

}  // namespace squish
