/*
 * Builds a shell command for the real program, runs it and keeps its output and exit status. The
 * readers then parse the files that the latest run left in the data dir. That folder belongs to
 * the object, so a second Run on the same object acts as a restart with the saved data, while a
 * new object is a fresh install.
 */
#include "SquishRun.h"

#include <fstream>

#include "tests/support/BuildPaths.h"
#include "tests/support/CommandRun.h"

namespace squish::testing {

nlohmann::json ShippedSlimes() {
    return nlohmann::json::parse(std::ifstream(BuildPaths::Assets() + "/Data/Slimes.json"))["slimes"];
}

std::string ShippedDefaultSlimeId() {
    return nlohmann::json::parse(std::ifstream(BuildPaths::Assets() + "/Data/MainScene.json"))["defaultSlimeId"];
}
int SquishRun::Run(const nlohmann::json& script, const std::vector<std::string>& arguments) {
    std::string command = CommandRun::Quote(BuildPaths::Program()) + " --headless --data-dir " +
                          CommandRun::Quote(DataDir().string()) + " --assets " +
                          CommandRun::Quote(BuildPaths::Assets()) + " --dump-state " +
                          CommandRun::Quote(dataDir.File("state.json").string());
    exported.BeforeRun(DataDir());
    if (!script.is_null()) {
        dataDir.Write("script.json", script.dump());
        command += " --script " + CommandRun::Quote(dataDir.File("script.json").string());
    }
    for (const std::string& argument : arguments) command += " " + CommandRun::Quote(argument);
    // The small-disk wrapper, when set, goes in front and takes the whole program command as its
    // arguments. stderr is merged in so that Output() holds error messages too.
    command = smallDisk + command + " 2>&1";
    CommandRun run = CommandRun::Of(command);
    output = std::move(run.output);
    exported.AfterRun(DataDir(), script, arguments, run.status);
    return run.status;
}

void SquishRun::OnSmallDisk(const std::filesystem::path& folder, std::size_t bytes) {
    std::filesystem::create_directories(folder);
    std::filesystem::path after = folder;
    after += ".after";
    std::filesystem::create_directories(after);
    // $0 is the folder and "$@" the program command. The program's status is saved before cp
    // replaces $?, and the copy is made inside the shell because the tmpfs goes away with its
    // mount namespace. A failed mount exits with 125 without starting the program.
    const std::string script =
        "mount -t tmpfs -o size=" + std::to_string(bytes) +
        " tmpfs \"$0\" || exit 125; \"$@\"; status=$?; cp -a \"$0/.\" \"$0.after\"; exit $status";
    smallDisk = "unshare -rm sh -c " + CommandRun::Quote(script) + " " + CommandRun::Quote(folder.string()) + " ";
}

nlohmann::json SquishRun::State() const { return nlohmann::json::parse(dataDir.Read("state.json")); }

std::vector<nlohmann::json> SquishRun::Analytics() const {
    std::vector<nlohmann::json> lines;
    for (const std::string& line : dataDir.ReadLines("analytics.jsonl"))
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::vector<std::string> SquishRun::Urls() const { return dataDir.ReadLines("urls.log"); }

nlohmann::json SquishRun::Notifications() const { return nlohmann::json::parse(dataDir.Read("notifications.json")); }

// Not const: it starts the program again on the same data dir and replaces what Output() returned
// for the run before.
std::string SquishRun::Prefs() {
    Run(nullptr, {"--print-prefs"});
    return output;
}

}  // namespace squish::testing
