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
// run that crashes leaves a recording that loads. Steps only ever grow at the end of the "steps" array; the
// frame times follow it and are written again, whole, at each flush, which keeps the document closed without
// any repair by the reader.
//
// A step is placed halfway through its frame, so a replay with the same frame times finds it due in that very
// frame whatever rounding the sums of frame times carry. A tap is placed in the frame before its release, as a
// script tap presses for one frame and releases in the next: the button acts in the frame it did.
class SessionRecorder {
public:
    // Creates the file; on failure Error() says why and nothing is recorded.
    SessionRecorder(const std::string& path, engine::World& world, ScriptTargets& targets);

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

    PressOnButton* PressOf(int finger);
    std::optional<PressOnButton> ButtonPressAt(const engine::Touch& touch) const;
    void RecordTouches(double at);
    void EndPress(PressOnButton& press);
    void WriteTouches(double at, const std::vector<engine::Touch>& touches);
    void WriteStep(double at, const std::string& action);
    void Flush();

    engine::World& world;
    ScriptTargets& targets;
    std::fstream file;
    std::string path;
    std::string error;
    std::streamoff stepsEnd = 0;
    std::string pendingSteps;
    std::string frameTimes;
    bool anyStep = false;
    double frameStart = 0.0;
    double lastFrameAt = 0.0;
    double lastFlush = 0.0;
    std::vector<PressOnButton> presses;
    std::vector<std::string> sliders;  // this frame's slider actions, written once its time is known
};

}  // namespace squish
