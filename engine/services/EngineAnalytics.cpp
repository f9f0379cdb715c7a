/*
 * Writes this service's calls to the shared AnalyticsLog, marked "engine" where the SDK's lines
 * say "sdk". Changes of the switch are logged whether it goes on or off, but events only while it
 * is on.
 */
#include "engine/services/EngineAnalytics.h"

#include "engine/scene/World.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/storage/JsonWriter.h"

namespace engine {

EngineAnalytics::EngineAnalytics(World& world) : log(world.Get<AnalyticsLog>()) {}

void EngineAnalytics::SetEnabled(bool value) {
    enabled = value;
    JsonWriter line = AnalyticsLog::Begin("engine", "enabled");
    line.Member("value", value);
    log.Append(line);
}

bool EngineAnalytics::CustomEvent(const std::string& name, const AnalyticsParameters& parameters) {
    if (!enabled) return false;
    JsonWriter line = AnalyticsLog::Begin("engine", "custom_event");
    line.Member("name", name);
    AnalyticsLog::WriteParameters(line, parameters);
    log.Append(line);
    return true;
}

}  // namespace engine
