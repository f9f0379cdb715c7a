#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes compact JSON text in one pass: objects and arrays opened and closed in order, members named with
// Key before their value. Strings are escaped; bytes that are not UTF-8 become U+FFFD, so the text always
// parses. Numbers that are not finite are written as null.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view name);

    JsonWriter& Value(std::string_view text);
    JsonWriter& Value(const char* text) { return Value(std::string_view(text)); }
    JsonWriter& Value(const std::string& text) { return Value(std::string_view(text)); }
    JsonWriter& Value(bool value);
    JsonWriter& Value(std::int64_t value);
    JsonWriter& Value(int value) { return Value(static_cast<std::int64_t>(value)); }
    JsonWriter& Value(double value);
    JsonWriter& Null();

    // A member in one call.
    template <typename T>
    JsonWriter& Member(std::string_view name, const T& value) {
        return Key(name).Value(value);
    }

    const std::string& Text() const { return text; }

private:
    void BeforeValue();
    void AppendString(std::string_view value);

    std::string text;
    // Per open container: whether it holds an element yet.
    std::vector<bool> hasElements;
    bool afterKey = false;
};

}  // namespace engine
