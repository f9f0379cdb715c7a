#include "engine/backend/FrameLimiter.h"

#include <string>
#include <thread>

#include "engine/scene/Log.h"

namespace engine {
namespace {

FrameLimiter::Clock::duration PeriodOf(int framesPerSecond) {
    return std::chrono::duration_cast<FrameLimiter::Clock::duration>(std::chrono::nanoseconds(1'000'000'000) /
                                                                     framesPerSecond);
}

class SteadyClockTimer final : public FrameLimiter::Timer {
public:
    FrameLimiter::Clock::time_point Now() override { return FrameLimiter::Clock::now(); }
    void SleepUntil(FrameLimiter::Clock::time_point wake) override { std::this_thread::sleep_until(wake); }
};

}  // namespace

FrameLimiter::Timer& FrameLimiter::SteadyTimer() {
    static SteadyClockTimer timer;
    return timer;
}

FrameLimiter::FrameLimiter(Timer& timer, bool swapIntervalAccepted, int displayRefreshRate)
    : timer(timer),
      refreshRate(displayRefreshRate > 0 ? displayRefreshRate : AssumedRefreshRate),
      refreshPeriod(PeriodOf(refreshRate)),
      vsyncHonoured(swapIntervalAccepted),
      probeStart(timer.Now()) {
    if (!vsyncHonoured) LogUnhonouredVsync("the driver refused the swap interval");
}

void FrameLimiter::AfterSwap(int targetFrameRate) {
    const Clock::time_point now = timer.Now();
    if (vsyncHonoured) WatchSwaps(now);
    if (targetFrameRate > 0) {
        HoldTo(PeriodOf(targetFrameRate), now);
    } else if (!vsyncHonoured) {
        HoldTo(refreshPeriod, now);
    }
}

// A swap held by vsync cannot come back before the display's next refresh, so frames that keep arriving in less
// than half the refresh period are not held by it. Slow frames prove nothing either way, and are no reason to
// limit.
void FrameLimiter::WatchSwaps(Clock::time_point now) {
    if (++probedFrames < ProbeFrames) return;
    vsyncHonoured = now - probeStart >= refreshPeriod * ProbeFrames / 2;
    probeStart = now;
    probedFrames = 0;
    if (!vsyncHonoured) LogUnhonouredVsync("swaps return faster than the display refreshes");
}

void FrameLimiter::HoldTo(Clock::duration period, Clock::time_point now) {
    // After a stall the schedule starts again from now rather than rushing frames to catch up.
    if (nextFrame < now - period) nextFrame = now;
    timer.SleepUntil(nextFrame);
    nextFrame += period;
}

void FrameLimiter::LogUnhonouredVsync(const char* why) const {
    Log::Info(std::string("Vsync isn't honoured here (") + why + "): frames are held to the game's frame rate, or to " +
              std::to_string(refreshRate) + " a second where it sets none.");
}

}  // namespace engine
