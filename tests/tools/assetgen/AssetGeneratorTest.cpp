#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/TemporaryFolder.h"

namespace {

using nlohmann::json;

struct Result {
    int status = -1;  // the exit status; -1 when the generator did not exit by itself (a signal)
    std::string output;
};

Result Generate(const std::filesystem::path& assets) {
    const std::string command = std::string(SQUISH_ASSETGEN) + " '" + assets.string() + "' 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

json Shipped(const std::string& file) {
    std::ifstream in(std::filesystem::path(SQUISH_ASSETS_DIR) / "Data" / file);
    return json::parse(in);
}

TEST(AssetGenerator, MalformedDesignerDataIsReportedWithTheFileAndThePathInsteadOfAborting) {
    const struct {
        std::function<void(json& catalogue, json& scene)> change;
        std::string file;
        std::string fault;
    } cases[] = {
        {[](json& c, json&) { c["slimes"][2]["material"].erase("baseColor"); }, "Slimes.json",
         "slimes[2].material: missing member \"baseColor\""},
        {[](json& c, json&) { c["slimes"][0]["slime"]["springForce"] = "stiff"; }, "Slimes.json",
         "slimes[0].slime.springForce: expected a number"},
        {[](json& c, json&) {
             c["slimes"][1]["material"]["baseColor"] = {1, 0};
         },
         "Slimes.json", "slimes[1].material.baseColor: expected an array of at least 3 elements"},
        {[](json& c, json&) { c = json::array(); }, "Slimes.json", "expected an object"},
        {[](json&, json& s) { s["userSlime"].erase("defaults"); }, "MainScene.json",
         "userSlime: missing member \"defaults\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const squish::testing::TemporaryFolder assets;
        std::filesystem::create_directories(assets.File("Data"));
        json catalogue = Shipped("Slimes.json");
        json scene = Shipped("MainScene.json");
        c.change(catalogue, scene);
        assets.Write("Data/Slimes.json", catalogue.dump());
        assets.Write("Data/MainScene.json", scene.dump());
        const Result result = Generate(assets.Path());
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_NE(result.output.find((assets.Path() / "Data" / c.file).string()), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.fault), std::string::npos) << result.output;
    }
}

TEST(AssetGenerator, AFileThatIsNoJsonIsReportedWithItsName) {
    const squish::testing::TemporaryFolder assets;
    std::filesystem::create_directories(assets.File("Data"));
    assets.Write("Data/Slimes.json", "{\"slimes\": [");
    assets.Write("Data/MainScene.json", Shipped("MainScene.json").dump());
    const Result result = Generate(assets.Path());
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("Slimes.json: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("parse error"), std::string::npos) << result.output;
}

}  // namespace
