#pragma once

#include <string>

#include "engine/scene/Subsystem.h"
#include "engine/services/AnalyticsData.h"

namespace engine {

class AnalyticsLog;
class World;

// The engine's own analytics service: one global switch and custom events with a dictionary of parameters.
// Off until switched on; while off it accepts no events.
class EngineAnalytics : public Subsystem {
public:
    explicit EngineAnalytics(World& world);

    // Every call is recorded, a repeat of the current setting too.
    void SetEnabled(bool value);
    bool Enabled() const { return enabled; }

    // False when the service is off and the event was dropped.
    bool CustomEvent(const std::string& name, const AnalyticsParameters& parameters);

private:
    AnalyticsLog& log;
    bool enabled = false;
};

}  // namespace engine
