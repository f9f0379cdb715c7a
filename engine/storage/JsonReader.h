#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/EnumName.h"
#include "engine/storage/JsonFields.h"

namespace engine {

enum class JsonType { Null, Bool, Integer, Number, String, Array, Object };

// A parsed JSON value; copies share the parsed document. Accessors are valid only for the matching type.
class JsonValue {
public:
    JsonValue() = default;

    JsonType Type() const;
    bool AsBool() const;
    std::int64_t AsInteger() const;
    // Integers too.
    double AsNumber() const;
    std::string_view AsString() const;
    // Elements of an array, members of an object.
    std::size_t Size() const;
    // The element of an array, or the value of an object's member in the order of the members' names; an
    // index from Size() on throws std::out_of_range.
    JsonValue At(std::size_t index) const;
    std::optional<JsonValue> Member(std::string_view name) const;
    // The names of an object's members, in key order; none for any other value.
    std::vector<std::string_view> MemberNames() const;

private:
    friend struct JsonAccess;

    std::shared_ptr<const void> document;
    const void* node = nullptr;
};

struct JsonParse {
    JsonValue value;
    // Empty when the text parsed; otherwise the first byte that is not UTF-8, or the line and column at fault.
    std::string error;
};

JsonParse ParseJson(std::string_view text);

// "a string", "an object", ...
const char* JsonTypeName(JsonType type);

struct JsonReadOptions {
    // A declared field that an object lacks is a fault (otherwise the field keeps its value).
    bool requireEveryField = false;
    // A list element with a fault is left out and its fault recorded, instead of failing the whole read.
    bool skipBadElements = false;
    // Where the value being read sits in its document ("steps[3].drag"), so messages give the whole path.
    std::string path = {};
};

struct [[nodiscard]] JsonResult {
    // The fault that stopped the read, with the path to the value ("items[3].key: expected a string, found
    // a number"); empty when the read succeeded.
    std::string error;
    // Faults of list elements that were left out, in document order.
    std::vector<std::string> skipped;

    bool Ok() const { return error.empty(); }
};

namespace detail {

template <typename T>
concept MemberFields = requires(T& record) {
    record.VisitFields([](const char*, auto&) {});
};
template <typename T>
concept FreeFields = requires(T& record) {
    VisitFields(record, [](const char*, auto&) {});
};
template <typename T>
concept JsonRecord = MemberFields<T> || FreeFields<T>;

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsArray : std::false_type {};
template <typename T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

template <typename Record, typename Visitor>
void ForEachField(Record& record, Visitor&& visit) {
    if constexpr (MemberFields<Record>) {
        record.VisitFields(visit);
    } else {
        VisitFields(record, visit);
    }
}

class JsonReadContext {
public:
    explicit JsonReadContext(JsonReadOptions options) : options(std::move(options)), path(this->options.path) {}

    bool Fail(std::string_view what);
    bool Expected(const char* what, const JsonValue& found);
    bool ReadInteger(const JsonValue& value, std::int64_t low, std::int64_t high, std::int64_t& out);
    bool ReadFloat(const JsonValue& value, double limit, double& out);

    // Extends the path for the duration of one nested read.
    class Step {
    public:
        Step(JsonReadContext& context, std::string_view member) : context(context), length(context.path.size()) {
            if (!context.path.empty()) context.path += '.';
            context.path += member;
        }
        Step(JsonReadContext& context, std::size_t index) : context(context), length(context.path.size()) {
            context.path += '[' + std::to_string(index) + ']';
        }
        ~Step() { context.path.resize(length); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        JsonReadContext& context;
        std::size_t length;
    };

    JsonReadOptions options;
    std::string path;
    std::string error;
    std::vector<std::string> skipped;
};

template <typename T>
inline constexpr bool alwaysFalse = false;

template <typename T>
bool ReadValue(const JsonValue& value, T& out, JsonReadContext& context);

template <typename T>
bool ReadElements(const JsonValue& value, std::vector<T>& out, JsonReadContext& context) {
    out.clear();
    for (std::size_t i = 0; i < value.Size(); ++i) {
        T element{};
        bool read;
        {
            const JsonReadContext::Step step(context, i);
            read = ReadValue(value.At(i), element, context);
        }
        if (read) {
            out.push_back(std::move(element));
        } else if (context.options.skipBadElements) {
            context.skipped.push_back(std::move(context.error));
            context.error.clear();
        } else {
            return false;
        }
    }
    return true;
}

template <typename T>
bool ReadRecord(const JsonValue& value, T& out, JsonReadContext& context) {
    bool ok = true;
    ForEachField(out, [&](const char* name, auto& field) {
        if (!ok) return;
        const std::optional<JsonValue> member = value.Member(name);
        if (!member) {
            if (context.options.requireEveryField) ok = context.Fail(std::string("missing member \"") + name + "\"");
            return;
        }
        const JsonReadContext::Step step(context, name);
        ok = ReadValue(*member, field, context);
    });
    return ok;
}

template <typename T>
bool ReadValue(const JsonValue& value, T& out, JsonReadContext& context) {
    if constexpr (std::is_same_v<T, JsonValue>) {
        out = value;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (value.Type() != JsonType::Bool) return context.Expected("a bool", value);
        out = value.AsBool();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.Type() != JsonType::String) return context.Expected("a string", value);
        out = std::string(value.AsString());
        return true;
    } else if constexpr (NamedEnum<T>) {
        if (value.Type() != JsonType::String) return context.Expected("the name of a member", value);
        const std::optional<T> member = EnumFromName<T>(value.AsString());
        if (!member) return context.Fail(std::string("\"").append(value.AsString()).append("\" names no member"));
        out = *member;
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t), "integers up to 64-bit signed");
        std::int64_t read = 0;
        if (!context.ReadInteger(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), read))
            return false;
        out = static_cast<T>(read);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double read = 0;
        if (!context.ReadFloat(value, static_cast<double>(std::numeric_limits<T>::max()), read)) return false;
        out = static_cast<T>(read);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (value.Type() != JsonType::Array) return context.Expected("an array", value);
        return ReadElements(value, out, context);
    } else if constexpr (IsArray<T>::value) {
        if (value.Type() != JsonType::Array) return context.Expected("an array", value);
        if (value.Size() != out.size())
            return context.Fail("expected " + std::to_string(out.size()) + " elements, found " +
                                std::to_string(value.Size()));
        for (std::size_t i = 0; i < out.size(); ++i) {
            const JsonReadContext::Step step(context, i);
            if (!ReadValue(value.At(i), out[i], context)) return false;
        }
        return true;
    } else if constexpr (JsonRecord<T>) {
        if (value.Type() != JsonType::Object) return context.Expected("an object", value);
        return ReadRecord(value, out, context);
    } else {
        static_assert(alwaysFalse<T>,
                      "the JSON reader fills bools, numbers, strings, enums, vectors, arrays, "
                      "records with declared fields and JsonValue");
    }
}

}  // namespace detail

// Fills a record (or any readable value) from parsed JSON, by member name; members the record does not
// declare are ignored. On a fault the record may be partly filled.
template <typename T>
JsonResult ReadJson(const JsonValue& value, T& record, JsonReadOptions options = {}) {
    detail::JsonReadContext context(std::move(options));
    detail::ReadValue(value, record, context);
    return {std::move(context.error), std::move(context.skipped)};
}

template <typename T>
JsonResult ReadJson(std::string_view text, T& record, JsonReadOptions options = {}) {
    JsonParse parsed = ParseJson(text);
    if (!parsed.error.empty()) return {std::move(parsed.error), {}};
    return ReadJson(parsed.value, record, std::move(options));
}

}  // namespace engine
