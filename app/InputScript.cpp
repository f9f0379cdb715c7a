#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace squish {
namespace {

using nlohmann::json;

// A step that cannot be carried out; the message says what is wrong with it.
struct StepError {
    std::string message;
};

constexpr std::size_t MaxScriptBytes = 16 * 1024 * 1024;

const json& Member(const json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) throw StepError{std::string("missing \"") + name + "\""};
    return *found;
}

double Number(const json& value, const char* what) {
    if (!value.is_number()) throw StepError{std::string("\"") + what + "\" must be a number"};
    const double number = value.get<double>();
    if (!std::isfinite(number)) throw StepError{std::string("\"") + what + "\" must be finite"};
    return number;
}

int Integer(const json& value, const char* what) {
    if (!value.is_number_integer()) throw StepError{std::string("\"") + what + "\" must be a whole number"};
    return value.get<int>();
}

std::string String(const json& value, const char* what) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
        throw StepError{std::string("\"") + what + "\" must be a non-empty string"};
    return value.get<std::string>();
}

engine::Vector2 Fraction(const json& value, const char* what) {
    if (!value.is_array() || value.size() != 2) throw StepError{std::string("\"") + what + "\" must be [x, y]"};
    return {static_cast<float>(Number(value[0], what)), static_cast<float>(Number(value[1], what))};
}

engine::TouchPhase Phase(const json& value) {
    static const std::map<std::string, engine::TouchPhase> phases = {{"began", engine::TouchPhase::Began},
                                                                     {"moved", engine::TouchPhase::Moved},
                                                                     {"stationary", engine::TouchPhase::Stationary},
                                                                     {"ended", engine::TouchPhase::Ended},
                                                                     {"canceled", engine::TouchPhase::Canceled}};
    const std::string name = String(value, "phase");
    const auto found = phases.find(name);
    if (found == phases.end()) throw StepError{"unknown phase \"" + name + "\""};
    return found->second;
}

InputScript::Action ParseTouches(const json& value) {
    if (!value.is_array() || value.empty()) throw StepError{"\"touch\" must be a non-empty array"};
    InputScript::Touches touches;
    for (const json& point : value) {
        if (!point.is_object()) throw StepError{"each touch must be an object"};
        touches.points.push_back({.finger = Integer(Member(point, "finger"), "finger"),
                                  .position = {static_cast<float>(Number(Member(point, "x"), "x")),
                                               static_cast<float>(Number(Member(point, "y"), "y"))},
                                  .phase = Phase(Member(point, "phase"))});
    }
    return touches;
}

InputScript::Action ParseDrag(const json& value) {
    if (!value.is_object()) throw StepError{"\"drag\" must be an object"};
    InputScript::Drag drag{.finger = Integer(Member(value, "finger"), "finger"),
                           .from = Fraction(Member(value, "from"), "from"),
                           .to = Fraction(Member(value, "to"), "to"),
                           .seconds = Number(Member(value, "seconds"), "seconds")};
    if (drag.seconds < 0.0) throw StepError{"\"seconds\" must not be negative"};
    return drag;
}

InputScript::Action ParseSlider(const json& value) {
    if (!value.is_object()) throw StepError{"\"slider\" must be an object"};
    return InputScript::SliderValue{String(Member(value, "name"), "name"),
                                    static_cast<float>(Number(Member(value, "value"), "value"))};
}

InputScript::Action ParseCell(const json& value) {
    if (!value.is_object()) throw StepError{"\"cell\" must be an object"};
    InputScript::Cell cell{String(Member(value, "picker"), "picker"), Integer(Member(value, "index"), "index")};
    if (cell.picker != "carousel" && cell.picker != "showcase")
        throw StepError{"\"picker\" is \"carousel\" or \"showcase\", not \"" + cell.picker + "\""};
    if (cell.index < 0) throw StepError{"\"index\" must not be negative"};
    return cell;
}

InputScript::Action ParseKey(const json& value) {
    const std::string name = String(value, "key");
    if (name == "Escape") return InputScript::Key{engine::KeyCode::Escape};
    if (name == "S") return InputScript::Key{engine::KeyCode::S};
    throw StepError{"unknown key \"" + name + "\" (Escape or S)"};
}

// Screenshots land in the data dir; a name that could point anywhere else is refused.
InputScript::Action ParseScreenshot(const json& value) {
    const std::string name = String(value, "screenshot");
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..")
        throw StepError{"\"screenshot\" must be a plain file name, not \"" + name + "\""};
    return InputScript::Screenshot{name};
}

InputScript::Action ParseQuit(const json& value) {
    if (value != true) throw StepError{"\"quit\" must be true"};
    return InputScript::Quit{};
}

InputScript::Action ParseAction(const json& step) {
    using Parser = InputScript::Action (*)(const json&);
    static const std::map<std::string, Parser> parsers = {
        {"touch", ParseTouches},
        {"drag", ParseDrag},
        {"tap", [](const json& v) -> InputScript::Action { return InputScript::Tap{String(v, "tap")}; }},
        {"slider", ParseSlider},
        {"cell", ParseCell},
        {"key", ParseKey},
        {"screenshot", ParseScreenshot},
        {"quit", ParseQuit}};
    std::string actionName;
    InputScript::Action action;
    for (const auto& [name, value] : step.items()) {
        if (name == "at") continue;
        const auto parser = parsers.find(name);
        if (parser == parsers.end()) throw StepError{"unknown action \"" + name + "\""};
        if (!actionName.empty()) throw StepError{"more than one action (\"" + actionName + "\" and \"" + name + "\")"};
        actionName = name;
        action = parser->second(value);
    }
    if (actionName.empty()) throw StepError{"no action"};
    return action;
}

}  // namespace

InputScript::LoadResult InputScript::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {{}, "script " + path + ": can't be read"};
    std::ostringstream text;
    text << file.rdbuf();
    if (text.str().size() > MaxScriptBytes) return {{}, "script " + path + ": larger than 16 MiB"};
    return Parse(text.str(), path);
}

InputScript::LoadResult InputScript::Parse(const std::string& text, const std::string& sourceName) {
    LoadResult result;
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& error) {
        result.error = "script " + sourceName + ": not JSON: " + error.what();
        return result;
    }
    if (!document.is_object() || !document.contains("steps") || !document["steps"].is_array()) {
        result.error = "script " + sourceName + ": expected an object with a \"steps\" array";
        return result;
    }
    int number = 0;
    for (const json& step : document["steps"]) {
        ++number;
        try {
            if (!step.is_object()) throw StepError{"a step must be an object"};
            const double at = Number(Member(step, "at"), "at");
            if (at < 0.0) throw StepError{"\"at\" must not be negative"};
            result.steps.push_back({number, at, ParseAction(step)});
        } catch (const StepError& error) {
            result.steps.clear();
            result.error = "script " + sourceName + ": step " + std::to_string(number) + ": " + error.message;
            return result;
        } catch (const json::exception& error) {
            result.steps.clear();
            result.error = "script " + sourceName + ": step " + std::to_string(number) + ": " + error.what();
            return result;
        }
    }
    std::stable_sort(result.steps.begin(), result.steps.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    return result;
}

}  // namespace squish
