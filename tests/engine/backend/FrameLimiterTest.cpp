#include "engine/backend/FrameLimiter.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/LogCapture.h"

namespace {

using Clock = engine::FrameLimiter::Clock;
using namespace std::chrono_literals;

// Time moves only when a frame's work, a swap or the limiter's sleep moves it.
class FakeTimer final : public engine::FrameLimiter::Timer {
public:
    Clock::time_point Now() override { return now; }
    void SleepUntil(Clock::time_point wake) override {
        if (wake <= now) return;
        slept += wake - now;
        now = wake;
    }

    // A swap held by vsync returns at the display's next refresh.
    void WaitForRefresh(Clock::duration period) {
        now = Clock::time_point(period * (now.time_since_epoch() / period + 1));
    }

    Clock::time_point now{1000s};
    Clock::duration slept{};
};

struct Display {
    bool swapIntervalAccepted;
    int reportedRefreshRate;
    // What the swaps really wait for: a refresh of this rate, or nothing at 0.
    int vsyncRate;
};

// Runs frames of a little work each, as a window does, and gives the rate they settle at.
class Frames {
public:
    Frames(Display display, int targetFrameRate)
        : display(display),
          targetFrameRate(targetFrameRate),
          limiter(timer, display.swapIntervalAccepted, display.reportedRefreshRate) {}

    void Run(int frames, Clock::duration work = 2ms) {
        for (int i = 0; i < frames; ++i) {
            timer.now += work;
            if (display.vsyncRate > 0) timer.WaitForRefresh(1'000'000'000ns / display.vsyncRate);
            limiter.AfterSwap(targetFrameRate);
        }
    }

    // Past the frames that tell whether vsync holds.
    double SettledRate() {
        Run(2 * engine::FrameLimiter::ProbeFrames);
        const Clock::time_point start = timer.now;
        timer.slept = {};
        constexpr int counted = 120;
        Run(counted);
        return counted / std::chrono::duration<double>(timer.now - start).count();
    }

    Display display;
    int targetFrameRate;
    FakeTimer timer;
    engine::FrameLimiter limiter;
};

TEST(FrameLimiter, HoldsTheTargetRateAndWithoutOneTheDisplaysWhereVsyncIsNotHonoured) {
    struct Case {
        const char* name;
        Display display;
        int targetFrameRate;
        double expectedRate;
        bool limiterSleeps;
    };
    const std::vector<Case> cases = {
        {"target over honoured vsync", {true, 60, 60}, 30, 30, true},
        {"target over a refused swap interval", {false, 60, 0}, 30, 30, true},
        {"no target, honoured vsync: the display alone paces", {true, 144, 144}, -1, 144, false},
        {"no target, refused swap interval", {false, 75, 0}, -1, 75, true},
        {"no target, swaps that ignore an accepted interval", {true, 75, 0}, -1, 75, true},
        {"no target, nor a refresh rate the display reports", {true, 0, 0}, 0, 60, true},
    };
    for (const Case& c : cases) {
        squish::testing::LogCapture log;
        Frames frames(c.display, c.targetFrameRate);
        EXPECT_NEAR(frames.SettledRate(), c.expectedRate, 0.01) << c.name;
        EXPECT_EQ(frames.timer.slept > 0ns, c.limiterSleeps) << c.name;
        const bool vsyncHonoured = c.display.swapIntervalAccepted && c.display.vsyncRate > 0;
        EXPECT_EQ(frames.limiter.VsyncHonoured(), vsyncHonoured) << c.name;
        EXPECT_EQ(log.Count("Vsync isn't honoured"), vsyncHonoured ? 0 : 1) << c.name;
    }
}

TEST(FrameLimiter, FramesAfterAStallKeepTheirPeriodInsteadOfRushingToCatchUp) {
    Frames frames({false, 60, 0}, -1);
    frames.Run(10);
    frames.Run(1, 1s);
    const Clock::time_point afterStall = frames.timer.now;
    frames.Run(30);
    EXPECT_GE(frames.timer.now - afterStall, 29 * (1'000'000'000ns / 60));
}

}  // namespace
