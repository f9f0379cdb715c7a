#pragma once

#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/ScriptTargets.h"
#include "engine/scene/World.h"

namespace squish {

// Carries out an input script, frame by frame: before each frame it queues the input of every step that is
// due by the end of that frame. Drags and taps span several frames. Taps (and cells) take turns: one that is
// due while the one before is still down or lifting waits for the frame after, as do the steps behind it, so a
// low frame rate that puts two taps in one frame still carries out both, in order.
class ScriptRunner {
public:
    ScriptRunner(std::vector<InputScript::Step> steps, ScriptTargets& targets);

    // Queues this frame's input. frameTime is the game time the coming frame will reach. False when a step
    // cannot be carried out; Error() then names it.
    bool BeforeFrame(engine::World& world, double frameTime, double frameDelta);
    const std::string& Error() const { return error; }
    bool Finished() const;

private:
    struct ActiveDrag {
        InputScript::Drag drag;
        double startedAt = 0.0;
        engine::Vector2 last;
        bool finished = false;
    };
    struct PendingRelease {
        int finger = 0;
        engine::Vector2 pixels;
    };
    struct HeldFinger {
        int finger = 0;
        engine::Vector2 pixels;
        float pressure = engine::Touch::NominalPressure;
        double until = 0.0;
    };

    bool Start(const InputScript::Step& step, engine::World& world, double frameTime);
    void AdvanceDrags(engine::World& world, double frameTime, double frameDelta);
    void AdvanceHolds(engine::World& world, double frameStart);
    void StartTouches(const InputScript::Touches& touches, engine::World& world);
    bool Fail(const InputScript::Step& step, const std::string& why);
    static engine::Vector2 ToPixels(engine::World& world, engine::Vector2 fraction);

    std::vector<InputScript::Step> steps;
    std::size_t next = 0;
    ScriptTargets& targets;
    std::vector<ActiveDrag> drags;
    std::vector<PendingRelease> releases;
    std::vector<HeldFinger> holds;
    bool tapFingerFree = true;
    std::string error;
};

}  // namespace squish
