#pragma once

#include <string>

namespace engine {

// The base of designer-authored data assets: records that designers make and name, shared by reference.
class DataAsset {
public:
    virtual ~DataAsset() = default;
    std::string name;
};

}  // namespace engine
