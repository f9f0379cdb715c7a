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

    // The runs after this see the folder (made if missing) as a disk of that many bytes: a small tmpfs of their
    // own, mounted in a user namespace. What they leave on it is copied to the folder's name + ".after".
    void OnSmallDisk(const std::filesystem::path& folder, std::size_t bytes);

private:
    std::string smallDisk;  // the command that runs a command with the small disk mounted, or empty
    TemporaryFolder dataDir;
    std::string output;
    RunExport exported;
};

}  // namespace squish::testing
