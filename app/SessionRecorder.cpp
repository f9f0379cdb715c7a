#include "app/SessionRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/portable/NumberText.h"
#include "engine/scene/Log.h"
#include "engine/storage/JsonWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatcher.h"

namespace squish {
namespace {

namespace fs = std::filesystem;

// The file: the frame times, room for more, then the steps.
constexpr std::string_view Head = "{\"frameTimes\": [";
constexpr std::string_view BeforeSteps = ",\n\"steps\": [\n";
constexpr std::string_view Tail = "\n]}\n";
constexpr double FlushSeconds = 1.0;
constexpr std::size_t MinimumRoom = 4096;
// Upper bounds of what is still to come, kept free below the limit: the quit that ends a recording, a touch
// step, and one frame's steps (every finger, every key, a slider).
constexpr std::size_t QuitStepBytes = 64;
constexpr std::size_t TouchStepBytes = 192;
constexpr std::size_t FrameBytes = engine::Input::MaxTouches * TouchStepBytes + 1024;
// A new frame time, in a run or not.
constexpr std::size_t FrameTimeBytes = 40;

std::streamoff Size(std::string_view text) { return static_cast<std::streamoff>(text.size()); }

std::string NumberText(double value) {
    engine::JsonWriter number;
    number.Value(value);
    return number.Text();
}

}  // namespace

SessionRecorder::SessionRecorder(const std::string& path, engine::World& world, ScriptTargets& targets,
                                 std::size_t maxBytes)
    : world(world), targets(targets), maxBytes(maxBytes), path(path) {
    frameStart = world.GetTime().GameTime();
    lastFlush = frameStart;
    WriteAnew("", "");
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
    if (!error.empty() || full) return;
    std::size_t reserve = QuitStepBytes + FrameBytes + FrameTimeBytes + holds.size() * TouchStepBytes;
    for (const PressOnButton& press : presses) reserve += press.frames.size() * TouchStepBytes;
    if (!Fits(reserve)) {
        EndAtTheLimit();
        return;
    }
    const double frameEnd = world.GetTime().GameTime();
    const double at = (frameStart + frameEnd) / 2.0;
    frameStart = frameEnd;
    lastFrameAt = at;
    RecordTouches(at);
    for (const std::string& slider : sliders) WriteStep(at, slider);
    sliders.clear();
    for (int key = 0; key < engine::KeyCodeCount; ++key) {
        const auto code = static_cast<engine::KeyCode>(key);
        const std::string_view name = InputScript::KeyName(code);
        if (!world.GetInput().GetKeyDown(code) || name.empty()) continue;
        engine::JsonWriter action;
        action.Value(name);
        WriteStep(at, "\"key\": " + action.Text());
    }
    AddFrameTime(frameTime);
    if (frameEnd - lastFlush >= FlushSeconds) Flush();
}

void SessionRecorder::RecordTouches(double at) {
    std::vector<engine::Touch> plain;
    for (const engine::Touch& touch : world.GetInput().Touches()) {
        if (PressOnButton* press = PressOf(touch.fingerId)) {
            press->frames.push_back({at, touch});
            if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
                EndPress(*press);
            continue;
        }
        if (!Holds(touch, at)) plain.push_back(touch);
    }
    if (!plain.empty()) WriteTouches(at, plain);
}

// A finger at rest where it rested in the frame before goes on holding; any other touch of it ends the hold.
bool SessionRecorder::Holds(const engine::Touch& touch, double at) {
    const auto held = std::find_if(holds.begin(), holds.end(),
                                   [&touch](const Hold& hold) { return hold.touch.fingerId == touch.fingerId; });
    const bool still = touch.phase == engine::TouchPhase::Stationary;
    if (held != holds.end()) {
        if (still && held->touch.position == touch.position && held->touch.pressure == touch.pressure) {
            held->until = at;
            return true;
        }
        EndHold(touch.fingerId);
    }
    if (still) holds.push_back({.from = at, .until = at, .touch = touch});
    return still;
}

void SessionRecorder::EndHold(int finger) {
    const auto held =
        std::find_if(holds.begin(), holds.end(), [finger](const Hold& hold) { return hold.touch.fingerId == finger; });
    if (held == holds.end()) return;
    const std::optional<double> until = held->until > held->from ? std::optional(held->until) : std::nullopt;
    WriteStep(held->from, "\"touch\": [" + TouchText(held->touch, until) + "]");
    holds.erase(held);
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

void SessionRecorder::AddFrameTime(float seconds) {
    if (openRun.count > 0 && openRun.seconds == seconds) {
        ++openRun.count;
        return;
    }
    if (openRun.count > 0) closedTimes += FrameTimeText(openRun, timesWritten++ == 0);
    openRun = {.seconds = seconds, .count = 1};
}

std::string SessionRecorder::FrameTimeText(const FrameTimeRun& run, bool first) const {
    if (run.count == 0) return "";
    // The float's shortest text, which a reader of floats takes back exactly.
    const std::string seconds = NumberText(engine::ShortestDouble(run.seconds));
    return std::string(first ? "" : ", ") +
           (run.count == 1 ? seconds : "[" + seconds + ", " + std::to_string(run.count) + "]");
}

std::string SessionRecorder::TouchText(const engine::Touch& touch, const std::optional<double>& until) const {
    const auto& screen = world.GetScreen();
    const auto fraction = [](float pixels, int size) {
        return engine::ShortestDouble(pixels / static_cast<float>(size));
    };
    engine::JsonWriter point;
    point.BeginObject()
        .Member("finger", touch.fingerId)
        .Member("x", fraction(touch.position.x, screen.Width()))
        .Member("y", fraction(touch.position.y, screen.Height()))
        .Member("phase", InputScript::PhaseName(touch.phase));
    if (touch.pressure != engine::Touch::NominalPressure)
        point.Member("pressure", engine::ShortestDouble(touch.pressure));
    if (until) point.Member("until", *until);
    point.EndObject();
    return point.Text();
}

void SessionRecorder::WriteTouches(double at, const std::vector<engine::Touch>& touches) {
    std::string list;
    for (const engine::Touch& touch : touches) list += (list.empty() ? "" : ", ") + TouchText(touch, std::nullopt);
    WriteStep(at, "\"touch\": [" + list + "]");
}

void SessionRecorder::WriteStep(double at, const std::string& action) {
    pendingSteps += (anyStep ? ",\n" : "") + std::string("{\"at\": ") + NumberText(at) + ", " + action + "}";
    anyStep = true;
}

// Whether the file, with what is still to be written and `reserve` bytes more, stays within the limit; a move
// to a file with more room counts what it needs at least.
bool SessionRecorder::Fits(std::size_t reserve) const {
    const std::string open = FrameTimeText(openRun, timesWritten == 0);
    const auto times = static_cast<std::size_t>(timesEnd) - Head.size() + closedTimes.size() + open.size() + 1;
    const bool inPlace =
        timesEnd + Size(closedTimes) + Size(open) + 1 + static_cast<std::streamoff>(FrameTimeBytes) <= roomEnd;
    const auto steps = static_cast<std::size_t>(stepsEnd - stepsStart) + pendingSteps.size();
    const std::size_t size = inPlace ? static_cast<std::size_t>(stepsEnd) + pendingSteps.size() + Tail.size()
                                     : Head.size() + times + FrameTimeBytes + BeforeSteps.size() + steps + Tail.size();
    return size + reserve <= maxBytes;
}

void SessionRecorder::EndAtTheLimit() {
    Finish();
    full = true;
    engine::Log::Warning("recording " + path + " holds as much as a script may (" +
                         std::to_string(maxBytes / (1024 * 1024)) + " MiB): it ends at " + std::to_string(lastFrameAt) +
                         " s, and the rest of the run is not recorded");
}

void SessionRecorder::Finish() {
    if (!error.empty() || full) return;
    // A finger still on a button when the run ends keeps its frames as plain touches.
    while (!presses.empty()) {
        presses.front().releasedOnIt = false;
        EndPress(presses.front());
    }
    while (!holds.empty()) EndHold(holds.front().touch.fingerId);
    if (openRun.count > 0) WriteStep(lastFrameAt, "\"quit\": true");
    Flush();
}

void SessionRecorder::Flush() {
    if (!error.empty()) return;
    lastFlush = world.GetTime().GameTime();
    if (!AppendSteps()) return;
    const std::string open = FrameTimeText(openRun, timesWritten == 0);
    const bool inPlace = timesEnd + Size(closedTimes) + Size(open) + 1 <= roomEnd;
    if (inPlace ? WriteInPlace(closedTimes, open) : WriteAnew(closedTimes, open)) closedTimes.clear();
}

// The new steps go where the closing brackets were, which follow them again. A write cut short (a full disk)
// is cut off the file, which then ends with the steps before it.
bool SessionRecorder::AppendSteps() {
    if (pendingSteps.empty()) return true;
    file.seekp(stepsEnd);
    file << pendingSteps << Tail;
    file.flush();
    if (file) {
        stepsEnd += Size(pendingSteps);
        pendingSteps.clear();
        return true;
    }
    const std::string why = std::strerror(errno);
    file.close();
    std::error_code ignored;
    fs::resize_file(path, static_cast<std::uintmax_t>(stepsEnd), ignored);
    std::ofstream ending(path, std::ios::in | std::ios::out | std::ios::binary);
    ending.seekp(stepsEnd);
    ending << Tail;
    Fail(why);
    return false;
}

// The frame times go into the room left after them, over the closing bracket, which follows them again.
bool SessionRecorder::WriteInPlace(const std::string& closed, const std::string& open) {
    file.seekp(timesEnd);
    file << closed << open << ']';
    file.flush();
    if (!file) {
        Fail(std::strerror(errno));
        return false;
    }
    timesEnd += Size(closed);
    return true;
}

std::string SessionRecorder::ReadBack(std::streamoff from, std::streamoff to) {
    std::string text(static_cast<std::size_t>(std::max<std::streamoff>(to - from, 0)), '\0');
    file.seekg(from);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

// The whole file again beside itself, with room for as many frame times again (within the limit), put in
// place of the old one only once it is whole.
bool SessionRecorder::WriteAnew(const std::string& closed, const std::string& open) {
    const std::string times = (timesEnd > 0 ? ReadBack(Size(Head), timesEnd) : std::string()) + closed;
    const std::string steps = ReadBack(stepsStart, stepsEnd);
    if (file.is_open() && !file) {
        Fail("it can't be read back");
        return false;
    }
    const std::size_t fixed =
        Head.size() + times.size() + open.size() + 1 + BeforeSteps.size() + steps.size() + Tail.size() + QuitStepBytes;
    const std::size_t budget = maxBytes > fixed ? maxBytes - fixed : 0;
    const std::size_t room = std::min(std::max(MinimumRoom, 2 * (times.size() + open.size())), budget);
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << Head << times << open << ']' << std::string(room, ' ') << BeforeSteps << steps << Tail;
        out.flush();
        if (!out) {
            const std::string why = std::strerror(errno);
            out.close();
            std::error_code ignored;
            fs::remove(part, ignored);
            Fail(why);
            return false;
        }
    }
    file.close();
    std::error_code renamed;
    fs::rename(part, path, renamed);
    if (renamed) {
        fs::remove(part, renamed);
        Fail(renamed.message());
        return false;
    }
    file.open(path, std::ios::in | std::ios::out | std::ios::binary);
    timesEnd = Size(Head) + Size(times);
    roomEnd = timesEnd + Size(open) + 1 + static_cast<std::streamoff>(room);
    stepsStart = roomEnd + Size(BeforeSteps);
    stepsEnd = stepsStart + Size(steps);
    return true;
}

// The file keeps what was whole; the run ends, and says why once.
void SessionRecorder::Fail(const std::string& why) {
    error = "recording " + path + " can't be written (" + why + ")";
    if (lastFrameAt > 0.0) error += "; it ends at " + std::to_string(lastFrameAt) + " s";
    world.RequestQuit();
}

}  // namespace squish
