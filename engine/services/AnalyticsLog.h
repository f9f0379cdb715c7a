#pragma once

#include <string>
#include <vector>

#include "engine/scene/Subsystem.h"
#include "engine/services/AnalyticsData.h"

namespace engine {

class Application;
class JsonWriter;
class World;

// What the two analytics services accepted, one JSON object a line, in analytics.jsonl in the data dir and
// in memory for the run. Written on the main thread only.
class AnalyticsLog : public Subsystem {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    explicit AnalyticsLog(World& world);

    // Closes the object that Begin opened and keeps the line.
    void Append(JsonWriter& line);
    const std::vector<std::string>& Lines() const { return lines; }

    // The members every line starts with: {"service":...,"call":... (the object is left open).
    static JsonWriter Begin(const char* service, const char* call);
    static void WriteParameters(JsonWriter& line, const AnalyticsParameters& parameters);

private:
    Application& application;
    std::vector<std::string> lines;
};

}  // namespace engine
