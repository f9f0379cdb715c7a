/*
 * Builds JSON text by appending to one string, with a stack of flags that holds whether each open
 * container has an element yet. Keys and values pass through BeforeValue, which places the commas.
 * Begin and End calls must pair up, since nothing here checks the nesting.
 */
#include "engine/storage/JsonWriter.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/portable/NumberText.h"

namespace engine {

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    text += '{';
    hasElements.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    text += '}';
    hasElements.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    text += '[';
    hasElements.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    text += ']';
    hasElements.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendString(name);
    text += ':';
    afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::Value(std::string_view value) {
    BeforeValue();
    AppendString(value);
    return *this;
}

JsonWriter& JsonWriter::Value(bool value) {
    BeforeValue();
    text += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Value(std::int64_t value) {
    BeforeValue();
    text += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Value(double value) {
    // Null does its own BeforeValue, so the separator is written once.
    if (!std::isfinite(value)) return Null();
    BeforeValue();
    text += ShortestText(value);
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    text += "null";
    return *this;
}

// A key takes the comma for its whole member: in {"a":1,"b":2} the flag is false at a and true at
// b, so one comma is written.
void JsonWriter::BeforeValue() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (hasElements.empty()) return;
    if (hasElements.back()) text += ',';
    hasElements.back() = true;
}

void JsonWriter::AppendString(std::string_view value) {
    text += nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
