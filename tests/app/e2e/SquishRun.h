#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunExport.h"
#include "tests/support/TemporaryFolder.h"

namespace squish::testing {

// The designer data as shipped, so the tests follow the designers' edits instead of pinning the catalogue's
// size, order or default.
nlohmann::json ShippedSlimes();
std::string ShippedDefaultSlimeId();

// Runs the real program headless on a data dir of its own and reads back what it left there.
class SquishRun {
public:
    // Runs `squish --headless --data-dir DIR --assets ASSETS --dump-state DIR/state.json` with the script
    // (when not empty) and the extra arguments; returns the exit status.
    int Run(const nlohmann::json& script, const std::vector<std::string>& arguments = {});

    const std::filesystem::path& DataDir() const { return dataDir.Path(); }
    nlohmann::json State() const;
    std::vector<nlohmann::json> Analytics() const;
    std::vector<std::string> Urls() const;
    nlohmann::json Notifications() const;
    std::string Prefs();  // --print-prefs output
    const std::string& Output() const { return output; }

private:
    TemporaryFolder dataDir;
    std::string output;
    RunExport exported;
};

}  // namespace squish::testing
