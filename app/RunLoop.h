#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/AudioOutFile.h"
#include "app/ScriptRunner.h"
#include "app/SessionRecorder.h"
#include "engine/scene/World.h"

namespace squish {

// Drives the world frame by frame until the run ends: its frames or seconds done, a quit, or a script step
// that cannot be carried out. The same loop serves headless and windowed runs; only the frame time and the
// waiting differ.
class RunLoop {
public:
    struct Limits {
        std::optional<long long> frames;
        std::optional<double> seconds;
    };
    enum class Status { Running, Finished, ScriptFailed };

    // Work under way on other threads is waited for this long at most, and the wait is logged when it runs out.
    static constexpr std::chrono::seconds PendingWorkTimeout{5};

    RunLoop(engine::World& world, Limits limits, ScriptRunner* script, bool waitForPendingWork);

    // The unscaled lengths of the first frames, from a recording: they take the place of whatever frame time
    // the run would use, headless or windowed, so a replay steps exactly as the recorded run did.
    void ReplayFrameTimes(std::vector<float> times) { replayedFrameTimes = std::move(times); }
    // Every frame then lasts exactly this long, whatever time it is given: a browser test's verdicts must not
    // depend on how fast the page draws. A replay's frame times still come first.
    void FixFrameTime(float seconds) { fixedFrameTime = seconds; }
    // Shows the recorder every frame's input, once it is queued and once the frame ran.
    void Record(SessionRecorder* value) { recorder = value; }
    // Hands the sound of every frame to the file once the frame ran.
    void WriteSound(AudioOutFile* value) { audioOut = value; }

    // Runs one frame of the given unscaled length (or of the replayed one, while there is one).
    Status Frame(float frameTime);
    // After a frame: how long, in seconds of the clock, a windowed loop may wait for input before the next frame
    // is due or a main-thread timer is (infinity when only input or posted work can bring a change); nothing when
    // a frame is due at once. A scripted run, a fixed-step one or one counting frames never waits.
    std::optional<double> IdleWait() const;
    // Lets pending work post and runs the main-thread queue once more, as every run does before it ends.
    void Finish();
    const std::string& ScriptError() const;

private:
    void WaitForPendingWork();
    bool LimitsReached() const;
    double SecondsUntilFrameDue() const;
    double SecondsUntilTimerDue() const;

    engine::World& world;
    Limits limits;
    ScriptRunner* script;
    bool waitForPendingWork;
    long long framesRun = 0;
    std::vector<float> replayedFrameTimes;
    std::optional<float> fixedFrameTime;
    SessionRecorder* recorder = nullptr;
    AudioOutFile* audioOut = nullptr;
};

}  // namespace squish
