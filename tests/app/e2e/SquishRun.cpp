#include "SquishRun.h"

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <fstream>

namespace squish::testing {

nlohmann::json ShippedSlimes() {
    return nlohmann::json::parse(std::ifstream(SQUISH_ASSETS_DIR "/Data/Slimes.json"))["slimes"];
}

std::string ShippedDefaultSlimeId() {
    return nlohmann::json::parse(std::ifstream(SQUISH_ASSETS_DIR "/Data/MainScene.json"))["defaultSlimeId"];
}
namespace {

std::string Quote(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

int SquishRun::Run(const nlohmann::json& script, const std::vector<std::string>& arguments) {
    std::string command = Quote(SQUISH_EXECUTABLE) + " --headless --data-dir " + Quote(DataDir().string()) +
                          " --assets " + Quote(SQUISH_ASSETS_DIR) + " --dump-state " +
                          Quote(dataDir.File("state.json").string());
    if (!script.is_null()) {
        dataDir.Write("script.json", script.dump());
        command += " --script " + Quote(dataDir.File("script.json").string());
    }
    for (const std::string& argument : arguments) command += " " + Quote(argument);
    command += " 2>&1";
    output.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

std::string SquishRun::Prefs() {
    Run(nullptr, {"--print-prefs"});
    return output;
}

}  // namespace squish::testing
