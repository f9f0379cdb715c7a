#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A parameter value of either analytics service.
using AnalyticsValue = std::variant<std::int64_t, double, std::string, bool>;

struct AnalyticsParameter {
    std::string Name;
    AnalyticsValue Value;
};

// The parameters of one event in the order given; written as a JSON object, where a repeated name keeps
// its last value for a reader.
using AnalyticsParameters = std::vector<AnalyticsParameter>;

}  // namespace engine
