/*
 * Checks parsing, printing and arithmetic of local calendar times, and a clock that moves with a
 * world's frames. Times carry no zone, so adding a duration is plain calendar arithmetic.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/scene/World.h"
#include "engine/services/LocalClock.h"
#include "engine/services/LocalDateTime.h"

namespace {

using engine::LocalDateTime;
using namespace std::chrono_literals;

// Only for text known to be valid: dereferencing an empty optional is undefined behaviour.
LocalDateTime At(const char* text) { return *LocalDateTime::Parse(text); }

TEST(LocalDateTime, ParsesOnlyRealCalendarTimes) {
    // 2024 is a leap year, so this day exists; the same day in 2023 is refused below.
    EXPECT_EQ(At("2024-02-29T23:59:59").ToString(), "2024-02-29T23:59:59");
    for (const char* bad : {"2023-02-29T10:00:00", "2024-13-01T10:00:00", "2024-04-31T10:00:00", "2024-01-01T24:00:00",
                            "2024-01-01T10:60:00", "1969-12-31T23:59:59", "2024-01-01 10:00:00", "2024-1-01T10:00:00",
                            "2024-01-01T10:00:00Z", "+024-01-01T10:00:00", ""})
        EXPECT_FALSE(LocalDateTime::Parse(bad).has_value()) << bad;
}

TEST(LocalDateTime, ArithmeticCarriesAcrossDaysMonthsYearsAndLeapDays) {
    struct Case {
        const char* from;
        std::chrono::seconds plus;
        const char* expected;
    };
    for (const Case& c : {Case{"2024-05-01T23:59:00", 24h + 20h, "2024-05-03T19:59:00"},
                          Case{"2024-02-28T20:00:00", 24h, "2024-02-29T20:00:00"},
                          Case{"2023-02-28T20:00:00", 24h, "2023-03-01T20:00:00"},
                          Case{"2024-12-31T23:59:59", 1s, "2025-01-01T00:00:00"},
                          Case{"2024-03-01T00:00:00", -1s, "2024-02-29T23:59:59"}})
        EXPECT_EQ(At(c.from).Plus(c.plus).ToString(), c.expected) << c.from;
    // Date() drops the time of day, so the 44 hours count from midnight and end on May 2 at 20:00,
    // not on May 3 at 19:59.
    EXPECT_EQ(At("2024-05-01T23:59:00").Date().Plus(24h + 20h).ToString(), "2024-05-02T20:00:00");
}

TEST(LocalClock, StartsAtTheGivenTimeAndAdvancesWithUnscaledTime) {
    engine::World world;
    engine::LocalClock& clock = world.Get<engine::LocalClock>();
    clock.SetNow(At("2024-05-01T23:59:58"));
    EXPECT_EQ(clock.Now().ToString(), "2024-05-01T23:59:58");

    // A time scale of zero stops game time, but the clock must go on.
    world.GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 90; ++i) world.RunFrame(1.0f / 60.0f);
    // 90 frames are 1.5 s; from :58 that reaches :59.5, shown without its fraction.
    EXPECT_EQ(clock.Now().ToString(), "2024-05-01T23:59:59");
    for (int i = 0; i < 30; ++i) world.RunFrame(1.0f / 60.0f);
    // 30 more frames complete 2 s and carry the clock past midnight into the next day.
    EXPECT_EQ(clock.Now().ToString(), "2024-05-02T00:00:00");
}

}  // namespace
