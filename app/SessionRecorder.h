#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/ScriptTargets.h"
#include "engine/scene/World.h"

namespace engine {
class PointerReceiver;
}

namespace squish {

// Writes what the person does in a run as an input script that replays it (--record): every frame's touches,
// its key presses, a press and release on a button as a tap by the button's name, and each frame's time in
// the top-level "frameTimes".
//
// The file is a complete script after every flush (about once a second of game time, and at the end), so a
// run that crashes leaves a recording that loads; a write that fails (a full disk) leaves the last whole one,
// says why once, and ends the run. The frame times come first, with room after them: each flush writes the new
// ones into the room and the new steps at the end, so writing grows with the recording, not with its square.
// When the room runs out, the file is written anew beside itself, with twice the room, and put in its place.
// A finger held still is written once, with the time it holds until, and equal frame times as a run
// ([seconds, count]). The file never grows past what a script may hold (InputScript::MaxBytes): a recording that
// reaches it ends there with a quit, and the run goes on unrecorded.
//
// A step is placed halfway through its frame, so a replay with the same frame times finds it due in that very
// frame whatever rounding the sums of frame times carry. A tap is placed in the frame before its release, as a
// script tap presses for one frame and releases in the next: the button acts in the frame it did.
class SessionRecorder {
public:
    // Creates the file; on failure Error() says why and nothing is recorded. maxBytes is the reader's limit,
    // smaller only in tests.
    SessionRecorder(const std::string& path, engine::World& world, ScriptTargets& targets,
                    std::size_t maxBytes = InputScript::MaxBytes);

    // Why the recording could not be made or went on no further (the run is then asked to end); empty while
    // all is well.
    const std::string& Error() const { return error; }

    // Before each frame, with its input queued: notes presses that land on a button.
    void BeforeFrame();
    // A slider set without a touch (by a script) in the coming frame.
    void RecordSlider(const std::string& name, float value);
    // After each frame: records its input and its unscaled frame time.
    void AfterFrame(float frameTime);
    // The run ended: the recording ends with a quit in the last frame, and is flushed.
    void Finish();

private:
    struct TouchAt {
        double at = 0.0;
        engine::Touch touch;
    };
    // A finger that pressed a button: its frames wait until it lifts, to become a tap or plain touches.
    struct PressOnButton {
        int finger = 0;
        std::string button;
        engine::PointerReceiver* receiver = nullptr;
        engine::Vector2 pressedAt;
        bool releasedOnIt = false;
        std::vector<TouchAt> frames;
    };

    // A finger at rest in the same place since `from`: written once, as a stationary touch held until `until`.
    struct Hold {
        double from = 0.0;
        double until = 0.0;
        engine::Touch touch;
    };
    // Equal frame times in a row.
    struct FrameTimeRun {
        float seconds = 0.0f;
        long long count = 0;
    };

    PressOnButton* PressOf(int finger);
    std::optional<PressOnButton> ButtonPressAt(const engine::Touch& touch) const;
    void RecordTouches(double at);
    bool Holds(const engine::Touch& touch, double at);
    void EndHold(int finger);
    void EndPress(PressOnButton& press);
    void AddFrameTime(float seconds);
    std::string TouchText(const engine::Touch& touch, const std::optional<double>& until) const;
    void WriteTouches(double at, const std::vector<engine::Touch>& touches);
    void WriteStep(double at, const std::string& action);
    std::string FrameTimeText(const FrameTimeRun& run, bool first) const;
    bool Fits(std::size_t reserve) const;
    void EndAtTheLimit();
    void Flush();
    bool AppendSteps();
    bool WriteInPlace(const std::string& closed, const std::string& open);
    bool WriteAnew(const std::string& closed, const std::string& open);
    std::string ReadBack(std::streamoff from, std::streamoff to);
    void Fail(const std::string& why);

    engine::World& world;
    ScriptTargets& targets;
    std::size_t maxBytes;
    std::fstream file;
    std::string path;
    std::string error;
    bool full = false;
    // Where the file's parts lie: the frame times' still open text (the last run, which may grow) starts at
    // timesEnd, their room ends at roomEnd, and the steps run from stepsStart to stepsEnd.
    std::streamoff timesEnd = 0;
    std::streamoff roomEnd = 0;
    std::streamoff stepsStart = 0;
    std::streamoff stepsEnd = 0;
    std::string pendingSteps;
    std::string closedTimes;       // frame times closed since the last flush
    std::size_t timesWritten = 0;  // how many closed entries are in the file or in closedTimes
    FrameTimeRun openRun;
    bool anyStep = false;
    double frameStart = 0.0;
    double lastFrameAt = 0.0;
    double lastFlush = 0.0;
    std::vector<PressOnButton> presses;
    std::vector<Hold> holds;
    std::vector<std::string> sliders;  // this frame's slider actions, written once its time is known
};

}  // namespace squish
