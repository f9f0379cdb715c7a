#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace squish::testing {

// Where the slime lies on a portrait screen, as a fraction from the bottom.
constexpr double SlimeY = 0.55;

// An input script of the steps, as --script reads it.
inline nlohmann::json Script(std::initializer_list<nlohmann::json> steps) { return {{"steps", nlohmann::json(steps)}}; }

// An input script that first accepts the consent popup (at 0.5 s), then takes the steps.
inline nlohmann::json Accepted(std::initializer_list<nlohmann::json> steps) {
    nlohmann::json all = nlohmann::json::array({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}}});
    for (const nlohmann::json& step : steps) all.push_back(step);
    return {{"steps", all}};
}

inline bool Contains(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

}  // namespace squish::testing
