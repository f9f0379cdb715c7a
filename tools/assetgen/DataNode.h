#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace assetgen {

// A fault in a designer data file: the file, where in it (a JSON path such as "slimes[3].material.baseColor")
// and what is wrong.
struct DataFault {
    std::string file;
    std::string path;
    std::string what;
};

// A value of a designer data file that knows where it sits, so that a missing member or a value of the wrong
// type is reported with its file and path instead of ending the program.
class DataNode {
public:
    DataNode(const nlohmann::json& value, std::string file, std::string path = {})
        : value(&value), file(std::move(file)), path(std::move(path)) {}

    DataNode operator[](const std::string& name) const {
        if (!value->is_object()) Fail("expected an object");
        const auto member = value->find(name);
        if (member == value->end()) Fail("missing member \"" + name + "\"");
        return {*member, file, path.empty() ? name : path + "." + name};
    }

    DataNode operator[](std::size_t index) const {
        if (!value->is_array() || index >= value->size())
            Fail("expected an array of at least " + std::to_string(index + 1) + " elements");
        return {(*value)[index], file, path + "[" + std::to_string(index) + "]"};
    }

    const nlohmann::json& Json() const { return *value; }
    bool Has(const std::string& name) const { return value->is_object() && value->contains(name); }

    std::size_t Size() const {
        if (!value->is_array()) Fail("expected an array");
        return value->size();
    }

    float Number() const {
        if (!value->is_number()) Fail("expected a number");
        return value->get<float>();
    }

    std::string Text() const {
        if (!value->is_string()) Fail("expected a string");
        return value->get<std::string>();
    }

    bool Flag() const {
        if (!value->is_boolean()) Fail("expected true or false");
        return value->get<bool>();
    }

    [[noreturn]] void Fail(const std::string& what) const { throw DataFault{file, path, what}; }

private:
    const nlohmann::json* value;
    std::string file;
    std::string path;
};

}  // namespace assetgen
