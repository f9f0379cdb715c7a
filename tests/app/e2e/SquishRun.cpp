#include "SquishRun.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace squish::testing {
namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

SquishRun::SquishRun() {
    std::random_device random;
    dataDir = fs::temp_directory_path() / ("squish-e2e-" + std::to_string(random()));
    fs::create_directories(dataDir);
}

SquishRun::~SquishRun() {
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
}

int SquishRun::Run(const nlohmann::json& script, const std::vector<std::string>& arguments) {
    std::string command = Quote(SQUISH_EXECUTABLE) + " --headless --data-dir " + Quote(dataDir.string()) +
                          " --assets " + Quote(SQUISH_ASSETS_DIR) + " --dump-state " +
                          Quote((dataDir / "state.json").string());
    if (!script.is_null()) {
        const fs::path scriptFile = dataDir / "script.json";
        std::ofstream(scriptFile) << script.dump();
        command += " --script " + Quote(scriptFile.string());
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

nlohmann::json SquishRun::State() const { return nlohmann::json::parse(ReadFile(dataDir / "state.json")); }

std::vector<nlohmann::json> SquishRun::Analytics() const {
    std::vector<nlohmann::json> lines;
    std::istringstream text(ReadFile(dataDir / "analytics.jsonl"));
    for (std::string line; std::getline(text, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::vector<std::string> SquishRun::Urls() const {
    std::vector<std::string> urls;
    std::istringstream text(ReadFile(dataDir / "urls.log"));
    for (std::string line; std::getline(text, line);)
        if (!line.empty()) urls.push_back(line);
    return urls;
}

nlohmann::json SquishRun::Notifications() const {
    return nlohmann::json::parse(ReadFile(dataDir / "notifications.json"));
}

std::string SquishRun::Prefs() {
    Run(nullptr, {"--print-prefs"});
    return output;
}

}  // namespace squish::testing
