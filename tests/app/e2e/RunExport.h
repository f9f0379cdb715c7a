#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace squish::testing {

// Hands the runs of one SquishRun to the browser tests, which replay them in a page: when the environment
// variable SQUISH_RUN_EXPORT names a folder, every run's script, arguments, exit status and state summary go
// into one case file there, named after the test. Without the variable it does nothing.
class RunExport {
public:
    static constexpr const char* FolderVariable = "SQUISH_RUN_EXPORT";

    RunExport();

    // Call before a run: notes whether the data dir was changed since the last run by anything but the program
    // (a test damaging a file), which a browser can't do to its storage.
    void BeforeRun(const std::filesystem::path& dataDir);
    void AfterRun(const std::filesystem::path& dataDir, const nlohmann::json& script,
                  const std::vector<std::string>& arguments, int exitStatus);

private:
    std::filesystem::path file;
    nlohmann::json runs = nlohmann::json::array();
    std::optional<std::size_t> digestAfterLastRun;
    bool changedBeforeRun = false;
    std::filesystem::file_time_type stateWrittenBefore;
};

}  // namespace squish::testing
