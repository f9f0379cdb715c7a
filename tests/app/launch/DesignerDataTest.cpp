/*
 * Checks the designer data from two sides: that the shipped files are complete and agree with one
 * another, and that faulty files are refused with an error that locates the fault. The first tests
 * read files straight through the designer file reader. The last one writes altered copies of the
 * shipped catalogue and scene to a temporary folder and tries to create a game from them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/data/DesignerFile.h"
#include "app/data/DesignerFiles.h"
#include "game/core/LocalizationData.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The shipped designer data must read cleanly and hang together: every slime unique, complete, and named by a
// key the localization file has.
TEST(DesignerData, ShippedFilesReadAndHangTogether) {
    engine::AssetsFolder assets;
    assets.SetRoot(squish::testing::BuildPaths::Assets());
    squish::CatalogueFile catalogue;
    squish::MainSceneFile scene;
    std::string error;
    // Each read is asserted because the checks below compare the three files with one another and
    // need them all.
    ASSERT_TRUE(squish::ReadDesignerFile(assets, "Data/Slimes.json", catalogue, error)) << error;
    ASSERT_TRUE(squish::ReadDesignerFile(assets, "Data/MainScene.json", scene, error)) << error;
    LocalizationData localization;
    ASSERT_TRUE(squish::ReadDesignerFile(assets, "Localization/eng.json", localization, error)) << error;
    // Keys gathered once, so that the user's slime and the catalogue's slimes can be looked up in
    // the same set.
    std::set<std::string> names;
    for (const LocalizationItem& item : localization.items) names.insert(item.key);
    EXPECT_TRUE(names.contains(scene.userSlime.defaults.localizationKey)) << scene.userSlime.defaults.localizationKey;

    // An empty catalogue would let the loop below pass without checking anything.
    ASSERT_FALSE(catalogue.slimes.empty());
    std::set<std::string> ids;
    bool defaultFound = false;
    for (const auto& slime : catalogue.slimes) {
        // insert reports false in second when the id was already there, which is how a duplicate
        // shows.
        EXPECT_TRUE(ids.insert(slime.id).second) << "duplicate id " << slime.id;
        EXPECT_TRUE(names.contains(slime.localizationKey))
            << slime.id << ": no name \"" << slime.localizationKey << "\" in Localization/eng.json";
        EXPECT_GT(slime.slime.maxDistanceBetweenVertexes, 0.0f) << slime.id << ": the radius is a divisor";
        EXPECT_GT(slime.slime.springForce, 0.0f) << slime.id;
        // Every file a slime refers to, its grains included, is read through the assets folder, so
        // a misspelt path fails here with the slime's id beside it.
        std::vector<std::string> files{slime.icon, slime.sound, slime.material.texture};
        files.insert(files.end(), slime.grains.begin(), slime.grains.end());
        for (const std::string& file : files) EXPECT_TRUE(assets.ReadText(file).Ok()) << slime.id << ": " << file;
        // Gathered across the loop, because the default slime may stand anywhere in the catalogue.
        defaultFound = defaultFound || slime.id == scene.defaultSlimeId;
    }
    EXPECT_TRUE(defaultFound) << "the default slime " << scene.defaultSlimeId << " is not in the catalogue";
    EXPECT_GT(scene.progress.maxTime, 0);
    // Stricter than the refusals tested further down, which cover a progressSpeed without any
    // keys.
    EXPECT_GE(scene.progress.progressSpeed.size(), 2u);
    EXPECT_GE(scene.maxItemsCountInOnePage, 1);
}

TEST(DesignerData, FaultNamesTheFileAndTheValue) {
    const squish::testing::TemporaryFolder root;
    std::filesystem::create_directories(root.File("Data"));
    // The first entry is sound and the second has a number for its id, so the error must count
    // from zero and say "slimes[1].id".
    root.Write("Data/Slimes.json", R"({"slimes": [{"id": "a"}, {"id": 5}]})");
    engine::AssetsFolder assets;
    assets.SetRoot(root.Path());
    squish::CatalogueFile catalogue;
    std::string error;
    EXPECT_FALSE(squish::ReadDesignerFile(assets, "Data/Slimes.json", catalogue, error));
    EXPECT_NE(error.find("Slimes.json"), std::string::npos) << error;
    EXPECT_NE(error.find("slimes[1].id"), std::string::npos) << error;
    // A file that is not there must be reported by name as well, through the same error string.
    EXPECT_FALSE(squish::ReadDesignerFile(assets, "Data/Missing.json", catalogue, error));
    EXPECT_NE(error.find("Missing.json"), std::string::npos) << error;
}

// An assets folder holding the shipped designer files with one change, for the game to load.
struct ChangedDesignerData {
    squish::testing::TemporaryFolder folder;

    // Parses the shipped files afresh, lets change edit both documents in memory, then writes them
    // out. Cases therefore start from good data and cannot affect one another. Textures, sounds
    // and localization are not copied.
    ChangedDesignerData(const std::function<void(nlohmann::json& catalogue, nlohmann::json& scene)>& change) {
        nlohmann::json catalogue = Shipped(squish::CatalogueFile::Path);
        nlohmann::json scene = Shipped(squish::MainSceneFile::Path);
        change(catalogue, scene);
        std::filesystem::create_directories(folder.File("Data"));
        folder.Write(squish::CatalogueFile::Path, catalogue.dump());
        folder.Write(squish::MainSceneFile::Path, scene.dump());
    }

    // Static so that the table of cases can read shipped values too. The JSON library throws if
    // the file is missing or malformed, so a bad path does not pass for empty data.
    static nlohmann::json Shipped(const std::string& path) {
        std::ifstream in(std::filesystem::path(squish::testing::BuildPaths::Assets()) / path);
        return nlohmann::json::parse(in);
    }
};

TEST(DesignerData, ValuesThatBuildABrokenSceneAreRefusedNamingTheFileAndTheValue) {
    using nlohmann::json;
    // A change names the parameter it edits, c for the catalogue or s for the scene. Erasing
    // "progress" and emptying its array expect the same fault, so an absent member counts as one
    // without keys. The duplicate case gives slimes[3] the id of slimes[1] and expects the later
    // entry to be blamed; it reads that id from the shipped file, so renaming a slime does not
    // break it, but the catalogue needs at least four.
    const struct {
        std::function<void(json&, json&)> change;
        std::string fault;
    } cases[] = {
        {[](json&, json& s) { s["slimeMesh"]["shape"]["columns"] = 1; },
         "MainScene.json: slimeMesh.shape.columns must be from 2 to 512, not 1"},
        {[](json&, json& s) { s["slimeMesh"]["shape"]["rows"] = 100000; },
         "slimeMesh.shape.rows must be from 2 to 512, not 100000"},
        {[](json&, json& s) { s.erase("progress"); }, "MainScene.json: progress.progressSpeed has no keys"},
        {[](json&, json& s) { s["progress"]["progressSpeed"] = json::array(); }, "progress.progressSpeed has no keys"},
        {[](json&, json& s) { s["progress"]["maxLevel"] = 0; }, "progress.maxLevel must be at least 1, not 0"},
        {[](json&, json& s) { s["progress"]["maxTime"] = 0; },
         "progress.maxTime must be a positive number of seconds, not 0"},
        {[](json&, json& s) {
             s["userSlime"]["damping"] = {{"min", 15}, {"max", 0.5}};
         },
         "userSlime.damping: min 15 is above max 0.5"},
        {[](json& c, json&) { c["slimes"] = json::array(); }, "Slimes.json: slimes: the catalogue is empty"},
        {[](json& c, json&) { c["slimes"][3]["id"] = c["slimes"][1]["id"]; },
         "Slimes.json: slimes[3].id \"" +
             ChangedDesignerData::Shipped(squish::CatalogueFile::Path)["slimes"][1]["id"].get<std::string>() +
             "\" is already taken"},
        {[](json&, json& s) { s["defaultSlimeId"] = "nope"; }, "defaultSlimeId \"nope\" is not in the catalogue"},
        {[](json&, json& s) { s["idOfFirstSlime"] = "nope"; }, "idOfFirstSlime \"nope\" is not in the catalogue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const ChangedDesignerData assets(c.change);
        // A new world for each case, declared before the game that is created on it so that it is
        // destroyed after it.
        engine::World world;
        std::string error;
        const auto game =
            squish::Game::Create(world, {}, {assets.folder.Path().string(), assets.folder.Path().string(), {}}, error);
        EXPECT_FALSE(game);
        // The folder holds little beyond the two documents, so failure alone proves nothing; the
        // fragment shows that the intended value was the one refused.
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        // The error must also give the folder, so that a reader knows which copy of the file is
        // meant.
        EXPECT_NE(error.find(assets.folder.Path().string()), std::string::npos) << error;
    }
}

}  // namespace
