#pragma once

#include <string>

#include "engine/scene/World.h"

namespace squish {

// The state summary a run writes when it ends (--dump-state): what the user would see and hear, read from the
// live scene. It listens for selections from the start of the run, since the selected id is nowhere else.
class StateSummary {
public:
    StateSummary();
    ~StateSummary();
    StateSummary(const StateSummary&) = delete;
    StateSummary& operator=(const StateSummary&) = delete;

    // The summary as one JSON object.
    std::string Describe(engine::World& world) const;
    // Writes it to the file; false (with the reason logged) when the file can't be written.
    bool Write(engine::World& world, const std::string& path) const;

private:
    void OnSelected(const std::string& id);

    std::string selectedSlimeId;
};

}  // namespace squish
