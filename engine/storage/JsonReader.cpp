/*
 * Parses JSON text into an nlohmann tree and hands it out through JsonValue handles, which pair a
 * raw node pointer with shared ownership of the whole document. ParseJson makes the root handle;
 * At and Member make further handles from it without copying nodes. The accessors reach their node
 * through NodeOf. The JsonReadContext methods at the end turn a value into a checked number or
 * record an error with the path where it occurred.
 */
#include "engine/storage/JsonReader.h"

#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

using Json = nlohmann::json;

// The bridge between the handle and the library's node type: the cast back from the handle's node
// pointer is made only here.
struct JsonAccess {
    static const Json* Node(const JsonValue& value) { return static_cast<const Json*>(value.node); }
    static JsonValue Make(const JsonValue& parent, const Json& node) {
        JsonValue value;
        // Sharing the parent's document keeps the tree, and so the node, alive even when the
        // parent handle is gone.
        value.document = parent.document;
        value.node = &node;
        return value;
    }
    static JsonValue Root(std::shared_ptr<const Json> document) {
        JsonValue value;
        // The pointer is taken before the move, which leaves document empty.
        value.node = document.get();
        value.document = std::move(document);
        return value;
    }
};

namespace {

const Json& NodeOf(const JsonValue& value) {
    static const Json null;
    const Json* node = JsonAccess::Node(value);
    return node ? *node : null;
}

// Offset of the first byte that does not belong to well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF), or npos.
std::size_t FirstInvalidUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        std::size_t length;
        // The range allowed for the second byte; some lead bytes narrow it below.
        unsigned char low = 0x80, high = 0xbf;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            // After 0xe0 a smaller second byte would be an overlong form, and after 0xed a larger
            // one would encode a surrogate.
            if (lead == 0xe0) low = 0xa0;
            if (lead == 0xed) high = 0x9f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            // After 0xf0 a smaller second byte would be overlong; after 0xf4 a larger one would
            // pass U+10FFFF.
            if (lead == 0xf0) low = 0x90;
            if (lead == 0xf4) high = 0x8f;
        } else {
            // A stray continuation byte, 0xc0 or 0xc1, which could only start overlong forms, or a
            // lead above 0xf4.
            return i;
        }
        // A sequence cut off by the end of the text is reported at its lead byte. This must come
        // before the reads that follow.
        if (i + length > text.size()) return i;
        if (byte(i + 1) < low || byte(i + 1) > high) return i;
        for (std::size_t k = 2; k < length; ++k)
            if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return i;
        i += length;
    }
    return std::string_view::npos;
}

// The library's messages start with an exception tag that says nothing to the reader of the log.
std::string WithoutTag(const char* message) {
    // "[json.exception.parse_error.101] parse error" becomes "parse error"; a message without the
    // tag is kept whole.
    const std::string_view text = message;
    const std::size_t end = text.starts_with("[json.exception.") ? text.find("] ") : std::string_view::npos;
    return std::string(end == std::string_view::npos ? text : text.substr(end + 2));
}

}  // namespace

JsonType JsonValue::Type() const {
    const Json& node = NodeOf(*this);
    switch (node.type()) {
        case Json::value_t::boolean:
            return JsonType::Bool;
        case Json::value_t::number_integer:
            return JsonType::Integer;
        case Json::value_t::number_unsigned:
            // The library stores non-negative integers as unsigned. One above INT64_MAX, such as
            // 9223372036854775808, doesn't fit AsInteger and so counts as a Number.
            return node.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX) ? JsonType::Integer
                                                                                      : JsonType::Number;
        case Json::value_t::number_float:
            return JsonType::Number;
        case Json::value_t::string:
            return JsonType::String;
        case Json::value_t::array:
            return JsonType::Array;
        case Json::value_t::object:
            return JsonType::Object;
        default:
            return JsonType::Null;
    }
}

// These four expect the caller to have looked at Type first. On a string, for example, AsBool
// makes the library throw, while AsInteger on a fraction would silently truncate it.
bool JsonValue::AsBool() const { return NodeOf(*this).get<bool>(); }
std::int64_t JsonValue::AsInteger() const { return NodeOf(*this).get<std::int64_t>(); }
double JsonValue::AsNumber() const { return NodeOf(*this).get<double>(); }
// The view points into the document and is valid only while some handle keeps that alive.
std::string_view JsonValue::AsString() const { return NodeOf(*this).get_ref<const std::string&>(); }

std::size_t JsonValue::Size() const {
    const Json& node = NodeOf(*this);
    return node.is_array() || node.is_object() ? node.size() : 0;
}

JsonValue JsonValue::At(std::size_t index) const {
    // Size is 0 for anything but an array or object, so a scalar throws for every index and the
    // lookups below get only valid ones.
    if (index >= Size())
        throw std::out_of_range("index " + std::to_string(index) + " of a value with " + std::to_string(Size()) +
                                " elements");
    const Json& node = NodeOf(*this);
    if (node.is_array()) return JsonAccess::Make(*this, node[index]);
    // The library keeps members sorted by key, so in {"b":1,"a":2} index 0 is the 2. The iterator
    // advances step by step, which makes a loop over a large object by index slow.
    return JsonAccess::Make(*this, std::next(node.begin(), static_cast<std::ptrdiff_t>(index)).value());
}

std::optional<JsonValue> JsonValue::Member(std::string_view name) const {
    const Json& node = NodeOf(*this);
    if (!node.is_object()) return std::nullopt;
    const auto found = node.find(std::string(name));
    // Only an absent member gives nullopt; a member whose value is null comes back as a value of
    // type Null.
    if (found == node.end()) return std::nullopt;
    return JsonAccess::Make(*this, *found);
}

// The names come in the order At uses, and they are views into the document, so a handle must
// outlive them.
std::vector<std::string_view> JsonValue::MemberNames() const {
    const Json& node = NodeOf(*this);
    std::vector<std::string_view> names;
    if (!node.is_object()) return names;
    for (auto member = node.begin(); member != node.end(); ++member) names.push_back(member.key());
    return names;
}

JsonParse ParseJson(std::string_view text) {
    // Checked before parsing, so bad bytes are reported by their offset. Empty text passes here
    // and fails as invalid JSON.
    if (const std::size_t bad = FirstInvalidUtf8(text); bad != std::string_view::npos)
        return {{}, "not valid UTF-8 (byte " + std::to_string(bad) + ")"};
    try {
        return {JsonAccess::Root(std::make_shared<const Json>(Json::parse(text))), {}};
    } catch (const Json::exception& error) {
        return {{}, "not valid JSON: " + WithoutTag(error.what())};
    }
}

const char* JsonTypeName(JsonType type) {
    switch (type) {
        case JsonType::Null:
            return "null";
        case JsonType::Bool:
            return "a bool";
        // JSON itself has a single number type, so messages don't tell the two apart.
        case JsonType::Integer:
        case JsonType::Number:
            return "a number";
        case JsonType::String:
            return "a string";
        case JsonType::Array:
            return "an array";
        case JsonType::Object:
            return "an object";
    }
    return "?";
}

namespace detail {

// Returns false so that a reader can record the fault and leave in one statement.
bool JsonReadContext::Fail(std::string_view what) {
    error = (path.empty() ? std::string("top level") : path) + ": " + std::string(what);
    return false;
}

bool JsonReadContext::Expected(const char* what, const JsonValue& found) {
    return Fail(std::string("expected ") + what + ", found " + JsonTypeName(found.Type()));
}

bool JsonReadContext::ReadInteger(const JsonValue& value, std::int64_t low, std::int64_t high, std::int64_t& out) {
    if (value.Type() == JsonType::Number) {
        // Tools that write every number as a float still mean an integer by 3.0.
        const double number = value.AsNumber();
        // A value equal to its floor has no fraction: 3.0 goes on to the range test, 3.5 is
        // refused.
        if (number != std::floor(number) ||
            !(number >= static_cast<double>(low) && number <= static_cast<double>(high)))
            return Fail("expected an integer from " + std::to_string(low) + " to " + std::to_string(high));
        out = static_cast<std::int64_t>(number);
        return true;
    }
    if (value.Type() != JsonType::Integer) return Expected("an integer", value);
    // out is set before the range test, and the message quotes it. Callers must go by the return
    // value, not by out.
    out = value.AsInteger();
    if (out < low || out > high)
        return Fail("expected an integer from " + std::to_string(low) + " to " + std::to_string(high) + ", found " +
                    std::to_string(out));
    return true;
}

bool JsonReadContext::ReadFloat(const JsonValue& value, double limit, double& out) {
    if (value.Type() != JsonType::Number && value.Type() != JsonType::Integer) return Expected("a number", value);
    out = value.AsNumber();
    // Written as a negated <= so that NaN, which fails every comparison, is refused too. With a
    // limit of 100, -150 fails because its magnitude is compared.
    if (!(std::fabs(out) <= limit)) return Fail("number out of range");
    return true;
}

}  // namespace detail

}  // namespace engine
