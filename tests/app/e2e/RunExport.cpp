#include "RunExport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace squish::testing {
namespace {

constexpr const char* StateFile = "state.json";
// SquishRun's own input to the program, rewritten before each run it hands a script.
constexpr const char* ScriptFile = "script.json";

std::string CurrentTestName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-a-test";
}

// A fingerprint of every file under the folder, names and bytes, but the ones SquishRun writes itself.
std::size_t Digest(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        if (name == StateFile || name == ScriptFile) continue;
        std::ostringstream bytes;
        if (entry.is_regular_file()) bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        files[name] = bytes.str();
    }
    std::string all;
    for (const auto& [name, bytes] : files) all += name + '\0' + std::to_string(bytes.size()) + '\0' + bytes;
    return std::hash<std::string>{}(all);
}

std::filesystem::file_time_type WrittenAt(const std::filesystem::path& file) {
    std::error_code missing;
    const auto time = std::filesystem::last_write_time(file, missing);
    return missing ? std::filesystem::file_time_type::min() : time;
}

}  // namespace

RunExport::RunExport() {
    const char* folder = std::getenv(FolderVariable);
    if (!folder || !*folder) return;
    // A test may run several installs one after the other; each is a case of its own.
    static std::map<std::string, int> runnersPerTest;
    const std::string test = CurrentTestName();
    file = std::filesystem::path(folder) / (test + "." + std::to_string(++runnersPerTest[test]) + ".json");
}

void RunExport::BeforeRun(const std::filesystem::path& dataDir) {
    if (file.empty()) return;
    changedBeforeRun = digestAfterLastRun && *digestAfterLastRun != Digest(dataDir);
    stateWrittenBefore = WrittenAt(dataDir / StateFile);
}

void RunExport::AfterRun(const std::filesystem::path& dataDir, const nlohmann::json& script,
                         const std::vector<std::string>& arguments, int exitStatus) {
    if (file.empty()) return;
    digestAfterLastRun = Digest(dataDir);
    // A run that wrote no summary (--print-prefs, a bad command line) leaves the last one's in place.
    const bool wroteState = WrittenAt(dataDir / StateFile) != stateWrittenBefore;
    runs.push_back(
        {{"arguments", arguments},
         {"script", script},
         {"exitStatus", exitStatus},
         {"dataDirChangedBefore", changedBeforeRun},
         {"state", wroteState ? nlohmann::json::parse(std::ifstream(dataDir / StateFile)) : nlohmann::json()}});
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << nlohmann::json{{"test", CurrentTestName()}, {"runs", runs}}.dump(1) << '\n';
}

}  // namespace squish::testing
