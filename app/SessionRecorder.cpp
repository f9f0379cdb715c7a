/*
 * Turns each frame's live input into script steps and keeps them in a JSON file. BeforeFrame spots
 * presses that land on a button, and AfterFrame, called once the frame has run, gives the input a
 * time and writes it out. Frames of a finger that pressed a button are held in `presses` until it
 * lifts, while other input goes straight to `pendingSteps`, which Flush moves to disk. Finish
 * settles the presses still open. Once `error` is set, these three calls do nothing.
 */
#include "app/SessionRecorder.h"

#include <algorithm>

#include "engine/scene/Log.h"
#include "engine/storage/JsonWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatcher.h"

namespace squish {
namespace {

// Opens the object and the array that Flush closes. Its 12 characters are also the file offset at
// which the first step goes.
constexpr const char* Head = "{\"steps\": [\n";
constexpr double FlushSeconds = 1.0;

}  // namespace

SessionRecorder::SessionRecorder(const std::string& path, engine::World& world, ScriptTargets& targets)
    : world(world), targets(targets), path(path) {
    // Binary mode keeps a line break at one byte on every platform, so the offset computed from
    // the length of Head is right.
    file.open(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "recording " + path + " can't be written";
        return;
    }
    file << Head;
    stepsEnd = static_cast<std::streamoff>(std::char_traits<char>::length(Head));
    frameStart = world.GetTime().GameTime();
    lastFlush = frameStart;
    // Puts a complete script without steps on disk before the first frame, and shows at once
    // whether writing works.
    Flush();
}

// The result points into `presses`, so it must not be kept across an insertion or erasure there.
SessionRecorder::PressOnButton* SessionRecorder::PressOf(int finger) {
    const auto found =
        std::find_if(presses.begin(), presses.end(), [finger](const auto& p) { return p.finger == finger; });
    return found != presses.end() ? &*found : nullptr;
}

// A press counts as one on a button when a script tap on that button's name would press the same receiver.
std::optional<SessionRecorder::PressOnButton> SessionRecorder::ButtonPressAt(const engine::Touch& touch) const {
    auto& dispatcher = world.Get<engine::PointerDispatcher>();
    engine::PointerReceiver* receiver = dispatcher.PressReceiverAt(touch.position);
    if (!receiver) return std::nullopt;
    engine::GameObject& object = receiver->GetGameObject();
    const auto* button = object.GetComponent<engine::Button>();
    if (!button || !button->IsInteractable()) return std::nullopt;
    // If two buttons share a name, the lookup answers for one of them. A press on the other
    // reaches a different receiver and stays a plain touch, since a tap by name would hit the
    // wrong button.
    const auto centre = targets.ButtonCentre(object.Name());
    if (!centre || dispatcher.PressReceiverAt(*centre) != receiver) return std::nullopt;
    return PressOnButton{.finger = touch.fingerId,
                         .button = object.Name(),
                         .receiver = receiver,
                         .pressedAt = touch.position,
                         .releasedOnIt = false,
                         .frames = {}};
}

void SessionRecorder::BeforeFrame() {
    if (!error.empty()) return;
    const auto& dispatcher = world.Get<engine::PointerDispatcher>();
    for (const engine::Touch& touch : world.GetInput().PendingTouches()) {
        // A finger already being followed keeps its first press. A cancelled touch isn't handled
        // here, so its `releasedOnIt` stays false and it ends as plain touches.
        if (touch.phase == engine::TouchPhase::Began && !PressOf(touch.fingerId)) {
            if (auto press = ButtonPressAt(touch)) presses.push_back(std::move(*press));
        } else if (touch.phase == engine::TouchPhase::Ended) {
            // A click: released over the button it pressed, without having turned into a drag.
            if (PressOnButton* press = PressOf(touch.fingerId))
                press->releasedOnIt = dispatcher.PressReceiverAt(touch.position) == press->receiver &&
                                      (touch.position - press->pressedAt).Magnitude() < dispatcher.dragThreshold;
        }
    }
}

// Only the action's text is built here. AfterFrame adds the time, which isn't known until the
// frame has ended.
void SessionRecorder::RecordSlider(const std::string& name, float value) {
    engine::JsonWriter slider;
    slider.BeginObject().Member("name", name).Member("value", static_cast<double>(value)).EndObject();
    sliders.push_back("\"slider\": " + slider.Text());
}

void SessionRecorder::AfterFrame(float frameTime) {
    if (!error.empty()) return;
    const double frameEnd = world.GetTime().GameTime();
    // A frame from 2.00 to 2.02 records its input at 2.01. Touches, sliders and keys of one frame
    // share this time.
    const double at = (frameStart + frameEnd) / 2.0;
    frameStart = frameEnd;
    lastFrameAt = at;
    RecordTouches(at);
    for (const std::string& slider : sliders) WriteStep(at, slider);
    sliders.clear();
    for (int key = 0; key < engine::KeyCodeCount; ++key) {
        const auto code = static_cast<engine::KeyCode>(key);
        const std::string_view name = InputScript::KeyName(code);
        // Keys for which InputScript has no name are left out, since a step identifies its key by
        // name.
        if (!world.GetInput().GetKeyDown(code) || name.empty()) continue;
        engine::JsonWriter action;
        action.Value(name);
        WriteStep(at, "\"key\": " + action.Text());
    }
    engine::JsonWriter time;
    time.Value(static_cast<double>(frameTime));
    // Never cleared, unlike `pendingSteps`: each flush writes the whole list again behind the
    // steps.
    frameTimes += (frameTimes.empty() ? "" : ", ") + time.Text();
    if (frameEnd - lastFlush >= FlushSeconds) Flush();
}

void SessionRecorder::RecordTouches(double at) {
    std::vector<engine::Touch> plain;
    for (const engine::Touch& touch : world.GetInput().Touches()) {
        PressOnButton* press = PressOf(touch.fingerId);
        if (!press) {
            plain.push_back(touch);
            continue;
        }
        press->frames.push_back({at, touch});
        // EndPress removes the entry, so `press` must not be used after this call.
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) EndPress(*press);
    }
    if (!plain.empty()) WriteTouches(at, plain);
}

// Writes the held frames when the press is over, so these steps can stand in the array behind
// others with later times.
void SessionRecorder::EndPress(PressOnButton& press) {
    const bool tap = press.releasedOnIt && press.frames.back().touch.phase == engine::TouchPhase::Ended;
    if (tap) {
        // In the frame before the release (the press's own frame when it lasted one), so the click lands alike.
        const double at = press.frames.size() >= 2 ? press.frames[press.frames.size() - 2].at : press.frames[0].at;
        engine::JsonWriter name;
        name.Value(press.button);
        WriteStep(at, "\"tap\": " + name.Text());
    } else {
        for (const TouchAt& frame : press.frames) WriteTouches(frame.at, {frame.touch});
    }
    // The finger is captured by value because `press` is itself an element of the vector, and
    // erasing shifts other entries into its place.
    std::erase_if(presses, [finger = press.finger](const PressOnButton& p) { return p.finger == finger; });
}

void SessionRecorder::WriteTouches(double at, const std::vector<engine::Touch>& touches) {
    const auto& screen = world.GetScreen();
    engine::JsonWriter list;
    list.BeginArray();
    for (const engine::Touch& touch : touches) {
        // Positions are stored as fractions of the screen, the inverse of ScriptRunner::ToPixels,
        // so a recording doesn't depend on the window size.
        list.BeginObject()
            .Member("finger", touch.fingerId)
            .Member("x", static_cast<double>(touch.position.x / static_cast<float>(screen.Width())))
            .Member("y", static_cast<double>(touch.position.y / static_cast<float>(screen.Height())))
            .Member("phase", InputScript::PhaseName(touch.phase));
        if (touch.pressure != engine::Touch::NominalPressure)
            list.Member("pressure", static_cast<double>(touch.pressure));
        list.EndObject();
    }
    list.EndArray();
    WriteStep(at, "\"touch\": " + list.Text());
}

void SessionRecorder::WriteStep(double at, const std::string& action) {
    engine::JsonWriter time;
    time.Value(at);
    // The comma goes in front of a step, so the array never ends in one. `anyStep` decides this
    // because `pendingSteps` is also empty after a flush, when steps are already on disk.
    pendingSteps += (anyStep ? ",\n" : "") + std::string("{\"at\": ") + time.Text() + ", " + action + "}";
    anyStep = true;
}

void SessionRecorder::Finish() {
    if (!error.empty()) return;
    // A finger still on a button when the run ends keeps its frames as plain touches.
    while (!presses.empty()) {
        // Besides ruling out a tap, this keeps EndPress from reading the last frame of a press
        // that has none, as when the run ends before AfterFrame sees it.
        presses.front().releasedOnIt = false;
        EndPress(presses.front());
    }
    // Without a recorded frame there is no time at which to place the quit.
    if (!frameTimes.empty()) WriteStep(lastFrameAt, "\"quit\": true");
    Flush();
}

void SessionRecorder::Flush() {
    // The steps so far stay where they are; new ones go after them, then the frame times and the closing
    // brackets, so the file on disk is a whole script after every flush.
    file.seekp(stepsEnd);
    file << pendingSteps;
    pendingSteps.clear();
    // The next flush starts here and overwrites the old tail. Nothing needs truncating, because
    // steps and frame times only grow and the new text reaches at least as far as the old.
    stepsEnd = file.tellp();
    file << "\n], \"frameTimes\": [" << frameTimes << "]}\n";
    file.flush();
    lastFlush = world.GetTime().GameTime();
    // Tested after the flush, so that errors in writing buffered data are seen too. Setting
    // `error` ends the recording.
    if (!file) {
        engine::Log::Error("recording " + path + " can't be written any more");
        error = "recording " + path + " failed";
    }
}

}  // namespace squish
