/*
 * Turns a list of kept slimes into one JSON text and back. Reading goes from the whole to the
 * parts: parse the text, check its version, read the outer object, then read each slime by itself.
 * A failure in the first three steps ends the read with no entries, while a fault in one slime
 * costs only that slime. Members that may be absent are looked up separately, because the record
 * reader insists on every field it names.
 */
#include "game/store/KeptUserSlimes.h"

#include <algorithm>
#include <cmath>

#include "engine/storage/JsonReader.h"
#include "engine/storage/JsonWriter.h"

namespace {

constexpr int FormatVersion = 1;

struct LookFields {
    float hue = 0.0f;
    float lightness = 0.0f;
    engine::SurfacePattern pattern = engine::SurfacePattern::Plain;
    SQUISH_FIELDS(hue, lightness, pattern)
};

struct EntryFields {
    std::string id;
    float force = 0.0f;
    float springForce = 0.0f;
    float damping = 0.0f;
    float bumpiness = 0.0f;
    SQUISH_FIELDS(id, force, springForce, damping, bumpiness)
};

// Kept apart from EntryFields: as a required field there, it would make every entry without a
// number fail.
struct NumberFields {
    int number = 0;
    SQUISH_FIELDS(number)
};

// The slimes stay raw JSON values here, so that a malformed one doesn't fail the read of the whole
// document.
struct DocumentFields {
    std::vector<engine::JsonValue> slimes;
    SQUISH_FIELDS(slimes)
};

// Every field the record names must be there.
template <typename T>
std::string ReadWhole(const engine::JsonValue& value, T& record, const std::string& path) {
    return engine::ReadJson(value, record, {.requireEveryField = true, .path = path}).error;
}

float Unit(float value) { return std::clamp(value, 0.0f, 1.0f); }

// A version this code doesn't know yet; its members may mean something else.
bool IsNewer(const engine::JsonValue& document) {
    const std::optional<engine::JsonValue> version = document.Member("version");
    // A missing version, or one that isn't a number, counts as not newer, and the read goes on.
    if (!version) return false;
    const engine::JsonType type = version->Type();
    return (type == engine::JsonType::Integer || type == engine::JsonType::Number) &&
           version->AsNumber() > FormatVersion;
}

}  // namespace

std::string KeptUserSlimes::Write(const std::vector<Entry>& entries) {
    engine::JsonWriter json;
    json.BeginObject().Member("version", FormatVersion).Key("slimes").BeginArray();
    for (const Entry& entry : entries) {
        const SlimeRecipe& recipe = entry.recipe;
        // Widening a float to double loses nothing, so the cast leaves the value as it was.
        json.BeginObject()
            .Member("id", entry.id)
            .Member("number", entry.number)
            .Member("force", static_cast<double>(recipe.force))
            .Member("springForce", static_cast<double>(recipe.springForce))
            .Member("damping", static_cast<double>(recipe.damping))
            .Member("bumpiness", static_cast<double>(recipe.bumpiness));
        if (recipe.look) {
            json.Key("look")
                .BeginObject()
                .Member("hue", static_cast<double>(recipe.look->hue))
                .Member("lightness", static_cast<double>(recipe.look->lightness))
                .Member("pattern", engine::EnumToString(recipe.look->pattern))
                .EndObject();
        }
        json.EndObject();
    }
    json.EndArray().EndObject();
    return json.Text();
}

KeptUserSlimes::ReadResult KeptUserSlimes::Read(std::string_view text) {
    ReadResult result;
    const engine::JsonParse parsed = engine::ParseJson(text);
    if (!parsed.error.empty()) {
        result.faults.push_back(parsed.error);
        return result;
    }
    // This has to come before the document is read: a newer layout could fail there and be
    // reported as a fault instead of as newer. The type test comes first because only an object
    // has members.
    if (parsed.value.Type() == engine::JsonType::Object && IsNewer(parsed.value)) {
        result.newer = true;
        return result;
    }
    DocumentFields document;
    const engine::JsonResult read = engine::ReadJson(parsed.value, document, {.requireEveryField = true});
    if (!read.Ok()) {
        result.faults.push_back(read.error);
        return result;
    }
    for (std::size_t i = 0; i < document.slimes.size(); ++i) {
        const std::string path = "slimes[" + std::to_string(i) + "]";
        EntryFields fields;
        std::string fault = ReadWhole(document.slimes[i], fields, path);
        if (fault.empty() && fields.id.empty()) fault = path + ".id: empty";
        Entry entry{fields.id,
                    {.force = fields.force,
                     .springForce = fields.springForce,
                     .damping = fields.damping,
                     .bumpiness = fields.bumpiness,
                     .look = std::nullopt}};
        // Each optional member is looked up only while there is no fault, so the first fault found
        // is the one reported.
        const auto numberValue = fault.empty() ? document.slimes[i].Member("number") : std::nullopt;
        if (numberValue) {
            NumberFields number;
            fault = ReadWhole(document.slimes[i], number, path);
            // A negative number becomes 0, which is the same as having none.
            entry.number = std::max(number.number, 0);
        }
        const auto lookValue = fault.empty() ? document.slimes[i].Member("look") : std::nullopt;
        if (lookValue) {
            LookFields look;
            fault = ReadWhole(*lookValue, look, path + ".look");
            // Hue and lightness are brought into 0 to 1 rather than refused: a stored hue of 1.3
            // comes back as 1. If the look had a fault, the entry is dropped below, whatever is
            // set here.
            entry.recipe.look =
                SlimeLook{.hue = Unit(look.hue), .lightness = Unit(look.lightness), .pattern = look.pattern};
        }
        if (fault.empty()) {
            result.entries.push_back(std::move(entry));
        } else {
            result.faults.push_back(fault);
        }
    }
    return result;
}
