/*
 * Runs the real asset generator as a separate program on temporary asset folders and judges it by
 * its exit status, its printed message and the files it leaves. Each run needs Data/Slimes.json
 * and Data/MainScene.json in its folder, and the tests start from the shipped versions so that a
 * single change is the only fault. Faulty data must end the run before anything is written, while
 * a file that can't be written stops it partway.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/BuildPaths.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using nlohmann::json;

using squish::testing::CommandRun;

// Standard error joins the output because the generator prints its faults there, and the tests
// search that text. Both paths are quoted, so a folder name with spaces stays one argument.
CommandRun Generate(const std::filesystem::path& assets) {
    return CommandRun::Of(CommandRun::Quote(squish::testing::BuildPaths::AssetGenerator()) + " " +
                          CommandRun::Quote(assets.string()) + " 2>&1");
}

// Every file under the folder, by its path inside it.
std::vector<std::string> FilesUnder(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(folder).generic_string());
    // Directory iteration has no set order; sorting lets the result be compared with a fixed list.
    std::sort(files.begin(), files.end());
    return files;
}

// Parsed afresh on each call, so a test can change its copy without touching the shipped file or
// another case.
json Shipped(const std::string& file) {
    std::ifstream in(std::filesystem::path(squish::testing::BuildPaths::Assets()) / "Data" / file);
    return json::parse(in);
}

// Nothing is written from data with a fault, even where the fault lies after entries that are whole.
TEST(AssetGenerator, MalformedDesignerDataIsReportedWithTheFileAndThePathInsteadOfAborting) {
    // Each case breaks one of the two documents and gives the file and the fault text expected.
    // The text starts with the path inside the document, except where the root itself is wrong and
    // there is no path to give.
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
             // Two numbers where a colour needs three: the length is at fault here, not the type
             // of an element.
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
        const CommandRun result = Generate(assets.Path());
        // Status 1 stands for a fault in the data or in writing; a wrong command line gives 2.
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_NE(result.output.find((assets.Path() / "Data" / c.file).string()), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.fault), std::string::npos) << result.output;
        // Just the two inputs may remain. The user slime is read from the scene after the whole
        // catalogue, so its fault also shows that the catalogue's files were planned but not yet
        // made.
        EXPECT_EQ(FilesUnder(assets.Path()), (std::vector<std::string>{"Data/MainScene.json", "Data/Slimes.json"}));
    }
}

TEST(AssetGenerator, AFileThatIsNoJsonIsReportedWithItsName) {
    const squish::testing::TemporaryFolder assets;
    std::filesystem::create_directories(assets.File("Data"));
    // The array is cut off, so parsing itself fails before any member is looked up.
    assets.Write("Data/Slimes.json", "{\"slimes\": [");
    assets.Write("Data/MainScene.json", Shipped("MainScene.json").dump());
    const CommandRun result = Generate(assets.Path());
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("Slimes.json: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("parse error"), std::string::npos) << result.output;
}

// Into a folder of its own the generator makes every file the catalogue names, folders included; a file it can't
// write (here its folder is a file) stops it, naming the file, instead of a run that says it wrote them all.
TEST(AssetGenerator, MakesItsFoldersAndStopsOnAFileItCantWrite) {
    const squish::testing::TemporaryFolder assets;
    std::filesystem::create_directories(assets.File("Data"));
    assets.Write("Data/Slimes.json", Shipped("Slimes.json").dump());
    assets.Write("Data/MainScene.json", Shipped("MainScene.json").dump());
    const CommandRun made = Generate(assets.Path());
    ASSERT_EQ(made.status, 0) << made.output;
    const json catalogue = Shipped("Slimes.json");
    // Sounds are checked because every entry gets one, even an entry whose icon and texture are
    // drawn by hand and left alone.
    for (const json& slime : catalogue["slimes"])
        EXPECT_TRUE(std::filesystem::is_regular_file(assets.File(slime["sound"].get<std::string>()))) << slime["sound"];

    const squish::testing::TemporaryFolder blocked;
    std::filesystem::create_directories(blocked.File("Data"));
    blocked.Write("Data/Slimes.json", Shipped("Slimes.json").dump());
    blocked.Write("Data/MainScene.json", Shipped("MainScene.json").dump());
    blocked.Write("Sounds", "a file where the sounds' folder goes");
    const CommandRun stopped = Generate(blocked.Path());
    EXPECT_EQ(stopped.status, 1) << stopped.output;
    // The slash after the folder's name shows that the message names a file inside Sounds, the one
    // being saved, and not just the folder that couldn't be made.
    EXPECT_NE(stopped.output.find((blocked.Path() / "Sounds").string() + "/"), std::string::npos) << stopped.output;
    EXPECT_NE(stopped.output.find("can't be written"), std::string::npos) << stopped.output;
}

}  // namespace
