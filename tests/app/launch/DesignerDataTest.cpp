#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/data/DesignerFile.h"
#include "app/data/DesignerFiles.h"
#include "game/core/LocalizationData.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The shipped designer data must read cleanly and hang together: every slime unique, complete, and named by a
// key the localization file has.
TEST(DesignerData, ShippedFilesReadAndHangTogether) {
    engine::AssetsFolder assets;
    assets.SetRoot(SQUISH_ASSETS_DIR);
    squish::CatalogueFile catalogue;
    squish::MainSceneFile scene;
    std::string error;
    ASSERT_TRUE(squish::ReadDesignerFile(assets, "Data/Slimes.json", catalogue, error)) << error;
    ASSERT_TRUE(squish::ReadDesignerFile(assets, "Data/MainScene.json", scene, error)) << error;
    LocalizationData localization;
    ASSERT_TRUE(squish::ReadDesignerFile(assets, "Localization/eng.json", localization, error)) << error;
    std::set<std::string> names;
    for (const LocalizationItem& item : localization.items) names.insert(item.key);
    EXPECT_TRUE(names.contains(scene.userSlime.defaults.localizationKey)) << scene.userSlime.defaults.localizationKey;

    ASSERT_FALSE(catalogue.slimes.empty());
    std::set<std::string> ids;
    bool defaultFound = false;
    for (const auto& slime : catalogue.slimes) {
        EXPECT_TRUE(ids.insert(slime.id).second) << "duplicate id " << slime.id;
        EXPECT_TRUE(names.contains(slime.localizationKey))
            << slime.id << ": no name \"" << slime.localizationKey << "\" in Localization/eng.json";
        EXPECT_GT(slime.slime.maxDistanceBetweenVertexes, 0.0f) << slime.id << ": the radius is a divisor";
        EXPECT_GT(slime.slime.springForce, 0.0f) << slime.id;
        for (const std::string& file : {slime.icon, slime.sound, slime.material.texture})
            EXPECT_TRUE(assets.ReadText(file).Ok()) << slime.id << ": " << file;
        defaultFound = defaultFound || slime.id == scene.defaultSlimeId;
    }
    EXPECT_TRUE(defaultFound) << "the default slime " << scene.defaultSlimeId << " is not in the catalogue";
    EXPECT_GT(scene.progress.maxTime, 0);
    EXPECT_GE(scene.progress.progressSpeed.size(), 2u);
    EXPECT_GE(scene.maxItemsCountInOnePage, 1);
}

TEST(DesignerData, FaultNamesTheFileAndTheValue) {
    const squish::testing::TemporaryFolder root;
    std::filesystem::create_directories(root.File("Data"));
    root.Write("Data/Slimes.json", R"({"slimes": [{"id": "a"}, {"id": 5}]})");
    engine::AssetsFolder assets;
    assets.SetRoot(root.Path());
    squish::CatalogueFile catalogue;
    std::string error;
    EXPECT_FALSE(squish::ReadDesignerFile(assets, "Data/Slimes.json", catalogue, error));
    EXPECT_NE(error.find("Slimes.json"), std::string::npos) << error;
    EXPECT_NE(error.find("slimes[1].id"), std::string::npos) << error;
    EXPECT_FALSE(squish::ReadDesignerFile(assets, "Data/Missing.json", catalogue, error));
    EXPECT_NE(error.find("Missing.json"), std::string::npos) << error;
}

}  // namespace
