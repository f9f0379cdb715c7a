/*
 * Turns a list of timed steps into queued touches, key presses and calls on the scene. Each call
 * to BeforeFrame first continues what earlier frames left open, namely tap releases, drags and
 * holds, and then starts the steps that have come due through Start. Because of that order,
 * anything started in this frame is first continued in the next one. The cursor next moves only
 * past steps that started, so a waiting tap or a failed step stays current. Button and cell
 * positions are looked up when their step starts, so they reflect the scene at that moment.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <type_traits>

#include "engine/services/Clipboard.h"

namespace squish {
namespace {

// A step is due in the first frame whose end time reaches it; the tolerance absorbs float frame times.
constexpr double DueTolerance = 1e-6;

// The finger a script tap uses, chosen so it never collides with the fingers a script drives itself.
constexpr int TapFinger = 9;

// Both kinds press TapFinger through tapAt in Start; an action that shares that finger has to be
// listed here, or it won't wait its turn.
bool IsTap(const InputScript::Step& step) {
    return std::holds_alternative<InputScript::Tap>(step.action) ||
           std::holds_alternative<InputScript::Cell>(step.action);
}

}  // namespace

// Only a reference to targets is kept, so it must outlive the runner.
ScriptRunner::ScriptRunner(std::vector<InputScript::Step> steps, ScriptTargets& targets)
    : steps(std::move(steps)), targets(targets) {}

// Having started the last step is not enough: a tap still needs its release, and drags and holds
// may run on for several frames.
bool ScriptRunner::Finished() const {
    return next >= steps.size() && drags.empty() && releases.empty() && holds.empty();
}

// Fractions of the screen become pixels at its current size: (0.5, 0.25) on 800 by 600 gives (400,
// 150).
engine::Vector2 ScriptRunner::ToPixels(engine::World& world, engine::Vector2 fraction) {
    const auto& screen = world.GetScreen();
    return {fraction.x * static_cast<float>(screen.Width()), fraction.y * static_cast<float>(screen.Height())};
}

bool ScriptRunner::BeforeFrame(engine::World& world, double frameTime, double frameDelta) {
    engine::Input& input = world.GetInput();
    // Read before the list is cleared, so a frame that lifts the tap finger counts it as busy.
    // With two taps due in frame 1, the first presses in 1 and lifts in 2, and the second presses
    // in 3.
    tapFingerFree = releases.empty();
    for (const PendingRelease& release : releases)
        input.QueueTouch({.fingerId = release.finger,
                          .position = release.pixels,
                          .deltaPosition = {},
                          .phase = engine::TouchPhase::Ended});
    releases.clear();
    AdvanceDrags(world, frameTime, frameDelta);
    // Holds are judged by the start of the coming frame, steps and drags by its end.
    AdvanceHolds(world, frameTime - frameDelta);
    // Steps start in list order, so one that isn't due yet also holds back those behind it.
    while (next < steps.size() && steps[next].at <= frameTime + DueTolerance) {
        // A second press of the tap finger in one frame would cancel the first, and a tap looked up while the
        // last one is still lifting would miss what that one opens: it waits, and the steps after it with it.
        if (IsTap(steps[next]) && !tapFingerFree) break;
        if (!Start(steps[next], world, frameTime)) return false;
        ++next;
    }
    return true;
}

void ScriptRunner::AdvanceDrags(engine::World& world, double frameTime, double frameDelta) {
    engine::Input& input = world.GetInput();
    for (ActiveDrag& active : drags) {
        const InputScript::Drag& d = active.drag;
        // Moves along the line until it reaches the end at `seconds`, then lifts there one frame later.
        const double elapsed = frameTime - active.startedAt;
        // With seconds 0.04 and frames of 0.02, the drag is halfway at 0.02, at its end but still
        // down at 0.04, and lifts at 0.06. A drag of no length in time lifts at its end in the
        // frame after its press, and the same test below avoids dividing by zero.
        const bool done = d.seconds <= 0.0 || elapsed >= d.seconds + frameDelta - DueTolerance;
        const float t = d.seconds <= 0.0 ? 1.0f : static_cast<float>(std::min(1.0, elapsed / d.seconds));
        engine::Touch touch{.fingerId = d.finger,
                            .position = ToPixels(world, d.from + (d.to - d.from) * t),
                            .deltaPosition = {},
                            .phase = engine::TouchPhase::Ended};
        // Must come before last is overwritten, or the movement would always be zero.
        touch.deltaPosition = touch.position - active.last;
        if (!done)
            touch.phase =
                touch.deltaPosition.SqrMagnitude() > 0.0f ? engine::TouchPhase::Moved : engine::TouchPhase::Stationary;
        active.last = touch.position;
        active.finished = done;
        input.QueueTouch(touch);
    }
    // Removed after the loop, since erasing inside it would invalidate the iteration.
    std::erase_if(drags, [](const ActiveDrag& a) { return a.finished; });
}

// A hold lasts through every frame that starts before its time; the recorder gives the middle of the last held
// frame, so float sums of frame times can't move it by a frame.
void ScriptRunner::AdvanceHolds(engine::World& world, double frameStart) {
    // A hold until 1.05 is repeated in the frame starting at 1.0 and dropped in the one starting
    // at 1.1. Dropping it queues no lift.
    std::erase_if(holds, [frameStart](const HeldFinger& hold) { return frameStart >= hold.until - DueTolerance; });
    for (const HeldFinger& hold : holds)
        world.GetInput().QueueTouch({.fingerId = hold.finger,
                                     .position = hold.pixels,
                                     .deltaPosition = {},
                                     .phase = engine::TouchPhase::Stationary,
                                     .pressure = hold.pressure});
}

void ScriptRunner::StartTouches(const InputScript::Touches& touches, engine::World& world) {
    for (const auto& point : touches.points) {
        const engine::Vector2 pixels = ToPixels(world, point.position);
        // A new touch replaces the finger's hold, which keeps at most one hold per finger.
        std::erase_if(holds, [&point](const HeldFinger& hold) { return hold.finger == point.finger; });
        // This frame's touch is queued below with its own phase; AdvanceHolds repeats it as
        // stationary from the next frame on.
        if (point.until) holds.push_back({point.finger, pixels, point.pressure, *point.until});
        world.GetInput().QueueTouch({.fingerId = point.finger,
                                     .position = pixels,
                                     .deltaPosition = {},
                                     .phase = point.phase,
                                     .pressure = point.pressure});
    }
}

bool ScriptRunner::Start(const InputScript::Step& step, engine::World& world, double frameTime) {
    engine::Input& input = world.GetInput();
    // Takes pixels, as the targets already answer in them. The release noted here is queued by the
    // next BeforeFrame.
    const auto tapAt = [&](engine::Vector2 pixels) {
        input.QueueTouch(
            {.fingerId = TapFinger, .position = pixels, .deltaPosition = {}, .phase = engine::TouchPhase::Began});
        releases.push_back({TapFinger, pixels});
        tapFingerFree = false;
    };
    return std::visit(
        [&](const auto& action) -> bool {
            using T = std::decay_t<decltype(action)>;
            if constexpr (std::is_same_v<T, InputScript::Touches>) {
                StartTouches(action, world);
            } else if constexpr (std::is_same_v<T, InputScript::Drag>) {
                const engine::Vector2 from = ToPixels(world, action.from);
                input.QueueTouch({.fingerId = action.finger,
                                  .position = from,
                                  .deltaPosition = {},
                                  .phase = engine::TouchPhase::Began});
                // The starting point serves as the last position, so the first movement is
                // measured from the press.
                drags.push_back({action, frameTime, from});
            } else if constexpr (std::is_same_v<T, InputScript::Tap>) {
                const auto centre = targets.ButtonCentre(action.button);
                if (!centre) return Fail(step, "no visible, interactable button named \"" + action.button + "\"");
                tapAt(*centre);
            } else if constexpr (std::is_same_v<T, InputScript::Cell>) {
                const auto centre = targets.CellCentre(action.picker, action.index);
                if (!centre)
                    return Fail(step,
                                "no visible " + action.picker + " cell shows index " + std::to_string(action.index));
                tapAt(*centre);
            } else if constexpr (std::is_same_v<T, InputScript::SliderValue>) {
                if (!targets.SetSlider(action.name, action.value))
                    return Fail(step, "no visible slider named \"" + action.name + "\"");
            } else if constexpr (std::is_same_v<T, InputScript::Key>) {
                input.QueueKeyDown(action.key);
            } else if constexpr (std::is_same_v<T, InputScript::Screenshot>) {
                targets.RequestScreenshot(action.fileName);
            } else if constexpr (std::is_same_v<T, InputScript::ClipboardText>) {
                world.Get<engine::Clipboard>().SetText(action.text);
            } else if constexpr (std::is_same_v<T, InputScript::Quit>) {
                // Steps behind this one that are due in the same frame still start.
                world.RequestQuit();
            }
            return true;
        },
        step.action);
}

// Always returns false, so that Start can pass the result straight on and BeforeFrame stops at
// this step.
bool ScriptRunner::Fail(const InputScript::Step& step, const std::string& why) {
    error = "steps[" + std::to_string(step.index) + "] (at " + std::to_string(step.at) + " s): " + why;
    return false;
}

}  // namespace squish
