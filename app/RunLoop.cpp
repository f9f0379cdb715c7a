#include "app/RunLoop.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Log.h"

namespace squish {

RunLoop::RunLoop(engine::World& world, Limits limits, ScriptRunner* script, bool waitForPendingWork)
    : world(world), limits(limits), script(script), waitForPendingWork(waitForPendingWork) {}

RunLoop::Status RunLoop::Frame(float frameTime) {
    if (fixedFrameTime) frameTime = *fixedFrameTime;
    if (static_cast<std::size_t>(framesRun) < replayedFrameTimes.size())
        frameTime = replayedFrameTimes[static_cast<std::size_t>(framesRun)];
    // Game time in a headless run outpaces the clock, so results from other threads are awaited before each
    // frame; they land in the frame after the one that started them, however fast the machine is.
    if (waitForPendingWork) WaitForPendingWork();
    if (script) {
        const engine::Time& time = world.GetTime();
        const double scaled = std::min(frameTime, time.MaximumDeltaTime()) * time.TimeScale();
        if (!script->BeforeFrame(world, time.GameTime() + scaled, scaled)) return Status::ScriptFailed;
    }
    if (recorder) recorder->BeforeFrame();
    world.RunFrame(frameTime);
    ++framesRun;
    if (recorder) recorder->AfterFrame(frameTime);
    if (audioOut) audioOut->AfterFrame();
    return LimitsReached() ? Status::Finished : Status::Running;
}

std::optional<double> RunLoop::IdleWait() const {
    // A fixed-step run's game time moves with its frames alone; an idle wait would move it by the clock.
    if (script || limits.frames || fixedFrameTime) return std::nullopt;
    const double wait = std::min(SecondsUntilFrameDue(), SecondsUntilTimerDue());
    if (wait <= 0.0) return std::nullopt;
    return wait;
}

double RunLoop::SecondsUntilFrameDue() const {
    constexpr double never = std::numeric_limits<double>::infinity();
    const engine::Time& time = world.GetTime();
    std::optional<double> due = world.NextFrameDue();
    if (limits.seconds) due = std::min(due.value_or(*limits.seconds), *limits.seconds);
    if (!due) return never;
    const double ahead = *due - time.GameTime();
    if (ahead <= 0.0) return 0.0;
    return time.TimeScale() > 0.0f ? ahead / time.TimeScale() : never;
}

// Timers count the clock's time, not the game's.
double RunLoop::SecondsUntilTimerDue() const {
    const auto due = world.GetMainThreadQueue().NextTimerDue();
    if (!due) return std::numeric_limits<double>::infinity();
    return std::chrono::duration<double>(*due - engine::MainThreadQueue::Clock::now()).count();
}

void RunLoop::Finish() {
    WaitForPendingWork();
    world.GetMainThreadQueue().Drain();
}

const std::string& RunLoop::ScriptError() const {
    static const std::string none;
    return script ? script->Error() : none;
}

void RunLoop::WaitForPendingWork() {
    if (!world.GetMainThreadQueue().WaitForPendingWork(PendingWorkTimeout))
        engine::Log::Warning("work on another thread did not finish within 5 s; going on without it");
}

bool RunLoop::LimitsReached() const {
    if (world.QuitRequested()) return true;
    if (limits.frames && framesRun >= *limits.frames) return true;
    return limits.seconds && world.GetTime().GameTime() + 1e-9 >= *limits.seconds;
}

}  // namespace squish
