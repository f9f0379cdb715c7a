/*
 * Turns the JSON text of an input script into a time-ordered list of typed actions, plus an
 * optional list of frame lengths. Load reads a file and hands its text to Parse, which walks the
 * document with ScriptValue, a JSON value paired with its path. ReadStep picks a reader from the
 * actionKinds table by the step's member name, and that reader checks the value and builds the
 * action. Readers report a fault by throwing ScriptError, which Parse alone catches and turns into
 * the result's error text, so callers get a LoadResult either way. The name tables serve both
 * directions: reading a script and giving a key or phase its name.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/services/ScreenCapture.h"
#include "engine/storage/JsonReader.h"

namespace squish {
namespace {

using engine::JsonValue;

// A step that cannot be carried out; the message starts with the path to the value at fault.
struct ScriptError {
    std::string message;
};

// One value of the script and where it sits in the document, read through the engine's JSON reader so every
// fault names its path ("steps[3].drag.from: expected an array, found a number").
class ScriptValue {
public:
    ScriptValue(JsonValue value, std::string path) : value(std::move(value)), path(std::move(path)) {}

    const JsonValue& Json() const { return value; }
    const std::string& Path() const { return path; }

    // Every field the record declares must be there; members it does not declare are ignored.
    template <typename T>
    T Read() const {
        T record{};
        // Requiring every field means an optional member can't be part of a record. Such members
        // (a touch's pressure and until, the top-level frameTimes) are fetched separately through
        // Json().Member.
        const engine::JsonResult result = engine::ReadJson(value, record, {.requireEveryField = true, .path = path});
        if (!result.Ok()) throw ScriptError{result.error};
        return record;
    }

    // A non-empty string.
    std::string Name() const {
        auto name = Read<std::string>();
        if (name.empty()) Fail("", "must not be empty");
        return name;
    }

    // With a member the path gains a dot and its name: path "steps[3].drag" and member "seconds"
    // give "steps[3].drag.seconds: must not be negative". An empty member blames the value itself.
    // It always throws, so callers go on as if the check had passed.
    [[noreturn]] void Fail(std::string_view member, const std::string& what) const {
        throw ScriptError{path + (member.empty() ? "" : ".") + std::string(member) + ": " + what};
    }

private:
    JsonValue value;
    std::string path;
};

engine::Vector2 ToVector(const std::array<float, 2>& xy) { return {xy[0], xy[1]}; }

// Looks a name up by exact, case-sensitive comparison: "began" is found, "Began" is not. On a miss
// the fault lists every name in the table, so a new row shows up in the message by itself.
template <typename T, std::size_t N>
T FromName(const ScriptValue& at, std::string_view member, const std::string& name,
           const std::pair<std::string_view, T> (&names)[N]) {
    for (const auto& [known, value] : names)
        if (known == name) return value;
    std::string choices;
    for (const auto& [known, value] : names) choices += (choices.empty() ? "" : ", ") + std::string(known);
    at.Fail(member, "\"" + name + "\" is none of " + choices);
}

constexpr std::pair<std::string_view, engine::TouchPhase> phaseNames[] = {
    {"began", engine::TouchPhase::Began},
    {"moved", engine::TouchPhase::Moved},
    {"stationary", engine::TouchPhase::Stationary},
    {"ended", engine::TouchPhase::Ended},
    {"canceled", engine::TouchPhase::Canceled}};

// KeyName searches this table by code and returns the first match, so a second name for the same
// key would be read but not given back.
constexpr std::pair<std::string_view, engine::KeyCode> keyNames[] = {
    {"Escape", engine::KeyCode::Escape},     {"S", engine::KeyCode::S},         {"Tab", engine::KeyCode::Tab},
    {"Shift+Tab", engine::KeyCode::BackTab}, {"Enter", engine::KeyCode::Enter}, {"Space", engine::KeyCode::Space},
    {"Left", engine::KeyCode::Left},         {"Right", engine::KeyCode::Right}};

// The shapes of the file and its actions as the file writes them.
struct ScriptFields {
    // The steps stay raw JSON here because their shape depends on which action each one holds;
    // ReadStep decides that later.
    std::vector<JsonValue> steps;
    SQUISH_FIELDS(steps)
};
// Declares only the time. The action member beside it is ignored by this read and checked by name
// in ReadStep.
struct StepTiming {
    double at = 0;
    SQUISH_FIELDS(at)
};
struct TouchFields {
    int finger = 0;
    float x = 0;
    float y = 0;
    std::string phase;
    SQUISH_FIELDS(finger, x, y, phase)
};
struct DragFields {
    int finger = 0;
    std::array<float, 2> from{};
    std::array<float, 2> to{};
    double seconds = 0;
    SQUISH_FIELDS(finger, from, to, seconds)
};
struct SliderFields {
    std::string name;
    float value = 0;
    SQUISH_FIELDS(name, value)
};
struct CellFields {
    std::string picker;
    int index = 0;
    SQUISH_FIELDS(picker, index)
};

// A touch's optional pressure, 0 to 1; without one it presses as a device that reports none.
float ReadPressure(const ScriptValue& point) {
    const std::optional<JsonValue> member = point.Json().Member("pressure");
    if (!member) return engine::Touch::NominalPressure;
    const auto pressure = ScriptValue(*member, point.Path() + ".pressure").Read<float>();
    // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
    if (!(pressure >= 0.0f && pressure <= 1.0f)) point.Fail("pressure", "must be from 0 to 1");
    return pressure;
}

// How long a stationary touch holds, when it says.
std::optional<double> ReadUntil(const ScriptValue& point, engine::TouchPhase phase) {
    const std::optional<JsonValue> member = point.Json().Member("until");
    if (!member) return std::nullopt;
    // The phase must already be known here, which is why ReadTouches resolves it before it calls
    // this.
    if (phase != engine::TouchPhase::Stationary) point.Fail("until", "only a stationary touch is held");
    const auto until = ScriptValue(*member, point.Path() + ".until").Read<double>();
    if (!(until >= 0.0)) point.Fail("until", "must not be negative");
    return until;
}

InputScript::Action ReadTouches(const ScriptValue& value) {
    // This first read checks the required fields of all the touches at once. The loop then goes
    // back to the raw element at the same index for the optional members, with a path such as
    // "steps[2].touch[0]".
    const auto points = value.Read<std::vector<TouchFields>>();
    if (points.empty()) value.Fail("", "must hold at least one touch");
    InputScript::Touches touches;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ScriptValue point(value.Json().At(i), value.Path() + "[" + std::to_string(i) + "]");
        const engine::TouchPhase phase = FromName(point, "phase", points[i].phase, phaseNames);
        touches.points.push_back({.finger = points[i].finger,
                                  .position = {points[i].x, points[i].y},
                                  .phase = phase,
                                  .pressure = ReadPressure(point),
                                  .until = ReadUntil(point, phase)});
    }
    return touches;
}

InputScript::Action ReadDrag(const ScriptValue& value) {
    const auto drag = value.Read<DragFields>();
    // Zero is allowed and gives a drag that takes no time.
    if (drag.seconds < 0.0) value.Fail("seconds", "must not be negative");
    return InputScript::Drag{drag.finger, ToVector(drag.from), ToVector(drag.to), drag.seconds};
}

InputScript::Action ReadTap(const ScriptValue& value) { return InputScript::Tap{value.Name()}; }

InputScript::Action ReadSlider(const ScriptValue& value) {
    const auto slider = value.Read<SliderFields>();
    if (slider.name.empty()) value.Fail("name", "must not be empty");
    return InputScript::SliderValue{slider.name, slider.value};
}

InputScript::Action ReadCell(const ScriptValue& value) {
    const auto cell = value.Read<CellFields>();
    if (cell.picker != "carousel" && cell.picker != "showcase")
        value.Fail("picker", "\"carousel\" or \"showcase\", not \"" + cell.picker + "\"");
    if (cell.index < 0) value.Fail("index", "must not be negative");
    return InputScript::Cell{cell.picker, cell.index};
}

InputScript::Action ReadKey(const ScriptValue& value) {
    return InputScript::Key{FromName(value, "", value.Name(), keyNames)};
}

// Screenshots land in the data dir, beside the program's own files; a name that could point anywhere else or
// overwrite one of them is refused.
InputScript::Action ReadScreenshot(const ScriptValue& value) {
    const std::string name = value.Name();
    if (!engine::ScreenCapture::IsScreenshotName(name))
        value.Fail("", "must be a plain file name ending in .png, not \"" + name + "\"");
    return InputScript::Screenshot{name};
}

InputScript::Action ReadQuit(const ScriptValue& value) {
    // A "quit" of false is refused rather than taken as a step that does nothing.
    if (!value.Read<bool>()) value.Fail("", "must be true");
    return InputScript::Quit{};
}

// Any text, the empty one too: it clears the clipboard.
InputScript::Action ReadClipboard(const ScriptValue& value) {
    return InputScript::ClipboardText{value.Read<std::string>()};
}

// Every action a step can hold: its member name and its reader.
struct ActionKind {
    std::string_view name;
    // All readers share this signature, and each returns its own type wrapped in the Action
    // variant, so ReadStep can call any of them without knowing which it is.
    InputScript::Action (*read)(const ScriptValue& value);
};

constexpr ActionKind actionKinds[] = {
    {"touch", ReadTouches},         {"drag", ReadDrag}, {"tap", ReadTap},
    {"slider", ReadSlider},         {"cell", ReadCell}, {"key", ReadKey},
    {"screenshot", ReadScreenshot}, {"quit", ReadQuit}, {"clipboard", ReadClipboard},
};

InputScript::Step ReadStep(const ScriptValue& step, int index) {
    if (step.Json().Type() != engine::JsonType::Object) step.Fail("", "a step must be an object");
    // Read before the action, so a step with a missing or negative time is reported for that
    // first, even if its action is wrong too.
    const double at = step.Read<StepTiming>().at;
    if (at < 0.0) step.Fail("at", "must not be negative");
    // Stays null until an action member is found, which lets the loop catch a second one and the
    // check after it catch none. A step with "at", "tap" and "key" fails on whichever action comes
    // second.
    const ActionKind* kind = nullptr;
    for (const std::string_view name : step.Json().MemberNames()) {
        if (name == "at") continue;
        const auto found = std::find_if(std::begin(actionKinds), std::end(actionKinds),
                                        [name](const ActionKind& k) { return k.name == name; });
        // Unknown members are faults here, although Read ignores them, so a misspelt action is
        // reported by name.
        if (found == std::end(actionKinds)) step.Fail("", "unknown action \"" + std::string(name) + "\"");
        if (kind)
            step.Fail("",
                      "more than one action (\"" + std::string(kind->name) + "\" and \"" + std::string(name) + "\")");
        kind = found;
    }
    if (!kind) step.Fail("", "no action");
    // The member is sure to exist, since kind was set from this object's own member names.
    const ScriptValue action(*step.Json().Member(kind->name), step.Path() + "." + std::string(kind->name));
    return {index, at, kind->read(action)};
}

// One entry of "frameTimes": the seconds of one frame, or [seconds, count] for that many frames alike.
struct FrameTimeRun {
    float seconds = 0.0f;
    std::int64_t count = 1;
};

FrameTimeRun ReadFrameTimeRun(const ScriptValue& entry) {
    // Starts with a count of 1, which is what a bare number keeps: 0.02 is one frame, [0.02, 3] is
    // three.
    FrameTimeRun run;
    if (entry.Json().Type() == engine::JsonType::Array) {
        const auto pair = entry.Read<std::vector<double>>();
        if (pair.size() != 2) entry.Fail("", "a run is [seconds, count]");
        // The count is read afresh from its element as a 64-bit integer instead of being converted
        // from the double in pair.
        run.count = ScriptValue(entry.Json().At(1), entry.Path() + "[1]").Read<std::int64_t>();
        // A count of at least 1 also keeps the cast to unsigned in ReadFrameTimes from turning a
        // negative into a huge number.
        if (run.count < 1) entry.Fail("", "a run's count must be at least 1");
        run.seconds = static_cast<float>(pair[0]);
    } else {
        run.seconds = entry.Read<float>();
    }
    // Tested after narrowing to float, so a tiny positive double that rounds to 0 is refused too.
    if (!(run.seconds > 0.0f)) entry.Fail("", "must be a positive number of seconds");
    return run;
}

// The optional top-level list of frame times, one per frame, with runs of equal ones counted out.
std::vector<float> ReadFrameTimes(const JsonValue& document) {
    const std::optional<JsonValue> member = document.Member("frameTimes");
    if (!member) return {};
    const ScriptValue list(*member, "frameTimes");
    const auto entries = list.Read<std::vector<JsonValue>>();
    std::vector<float> times;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FrameTimeRun run = ReadFrameTimeRun({entries[i], "frameTimes[" + std::to_string(i) + "]"});
        // Compares with the room left instead of adding, so a huge count can't overflow the sum;
        // times never exceeds the maximum, so the subtraction can't wrap. With 9,999,990 frames
        // held, a run of 10 fits and one of 11 fails. The check comes before the insert, so an
        // oversized run allocates nothing.
        if (static_cast<std::uint64_t>(run.count) > InputScript::MaxFrameTimes - times.size())
            list.Fail("", "more than " + std::to_string(InputScript::MaxFrameTimes) + " frames");
        times.insert(times.end(), static_cast<std::size_t>(run.count), run.seconds);
    }
    return times;
}

}  // namespace

std::string_view InputScript::KeyName(engine::KeyCode key) {
    for (const auto& [name, code] : keyNames)
        if (code == key) return name;
    // An empty view means the key has no name in a script. Names that are found point at string
    // literals and stay valid for the whole run.
    return {};
}

std::string_view InputScript::PhaseName(engine::TouchPhase phase) {
    for (const auto& [name, value] : phaseNames)
        if (value == phase) return name;
    return {};
}

InputScript::LoadResult InputScript::Load(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk, without line-ending translation, so the
    // size checked below is the file's own.
    std::ifstream file(path, std::ios::binary);
    if (!file) return {{}, "script " + path + ": can't be read", {}};
    std::ostringstream text;
    text << file.rdbuf();
    // A file of exactly MaxBytes still loads. The limit belongs to Load; text given straight to
    // Parse is not measured.
    if (text.str().size() > MaxBytes) return {{}, "script " + path + ": larger than 16 MiB", {}};
    return Parse(text.str(), path);
}

InputScript::LoadResult InputScript::Parse(const std::string& text, const std::string& sourceName) {
    const engine::JsonParse parsed = engine::ParseJson(text);
    if (!parsed.error.empty()) return {{}, "script " + sourceName + ": " + parsed.error, {}};
    LoadResult result;
    try {
        // The root has an empty path, so the paths in messages start at "steps" or "frameTimes".
        const auto script = ScriptValue(parsed.value, "").Read<ScriptFields>();
        result.frameTimes = ReadFrameTimes(parsed.value);
        for (std::size_t i = 0; i < script.steps.size(); ++i) {
            // Taken before the sort, so messages can point to the step's place in the file even
            // after it has moved.
            const int index = static_cast<int>(i);
            result.steps.push_back(ReadStep({script.steps[i], "steps[" + std::to_string(i) + "]"}, index));
        }
    } catch (const ScriptError& error) {
        // Returns a fresh result, so steps and frame times read before the fault are dropped and a
        // failed load carries only its error.
        return {{}, "script " + sourceName + ": " + error.message, {}};
    }
    // Steps may be written in any order. Stability keeps those with equal times in file order:
    // times 2, 1, 2 at indexes 0, 1, 2 come out as indexes 1, 0, 2.
    std::stable_sort(result.steps.begin(), result.steps.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    return result;
}

}  // namespace squish
