#pragma once

#include <chrono>

namespace engine {

// Holds a window's frames to a rate after each buffer swap: to the target frame rate when there is one, as ever,
// and without one to the display's refresh rate wherever vsync isn't honoured. Vsync isn't honoured when the
// driver refused the swap interval, or when swaps come back far faster than the display refreshes (a virtual
// display, a software GL that ignores the interval); that is told from the frames themselves, since only they
// show it, and once seen it holds for the window's life.
class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // Where the limiter reads the time and sleeps: the steady clock in a window, a clock that moves only when told
    // in tests.
    class Timer {
    public:
        virtual ~Timer() = default;
        virtual Clock::time_point Now() = 0;
        virtual void SleepUntil(Clock::time_point wake) = 0;
    };
    static Timer& SteadyTimer();

    // Swaps judged at a time for whether vsync holds them to the display. Vsync may let a frame or two through
    // early (the driver's queue of buffers), never half of these.
    static constexpr int ProbeFrames = 30;
    // Taken where the display does not say (0): what nearly every display runs at.
    static constexpr int AssumedRefreshRate = 60;

    // displayRefreshRate in Hz, 0 when unknown.
    FrameLimiter(Timer& timer, bool swapIntervalAccepted, int displayRefreshRate);

    // Called once a frame, as soon as the swap returns; a target frame rate of zero or less is none.
    void AfterSwap(int targetFrameRate);
    bool VsyncHonoured() const { return vsyncHonoured; }

private:
    void WatchSwaps(Clock::time_point now);
    void HoldTo(Clock::duration period, Clock::time_point now);
    void LogUnhonouredVsync(const char* why) const;

    Timer& timer;
    int refreshRate;
    Clock::duration refreshPeriod;
    bool vsyncHonoured;
    Clock::time_point probeStart;
    int probedFrames = 0;
    Clock::time_point nextFrame{};
};

}  // namespace engine
