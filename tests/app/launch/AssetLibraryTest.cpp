/*
 * Checks that an asset library opens files under its root and refuses paths that lead out of it.
 * The fixture puts copies of two shipped assets inside and beside a temporary assets folder; the
 * test asks for the inner copies first, then for the outer ones by relative and by absolute path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AssetLibrary.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// An assets folder holding a texture and a sound, with good copies of both just outside it.
struct AssetsBesideOutsiders {
    squish::testing::TemporaryFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    fs::path root = folder.File("assets");

    AssetsBesideOutsiders() {
        fs::create_directories(root / "Sprites");
        fs::create_directories(root / "Sounds");
        const fs::path shipped = squish::testing::BuildPaths::Assets();
        // The outer copy is a real file with the same contents, so its refusal comes from where it
        // lies.
        for (const fs::path& to : {root / "Sprites/button.png", folder.File("outside.png")})
            fs::copy_file(shipped / "Sprites/button.png", to);
        for (const fs::path& to : {root / "Sounds/click_1.wav", folder.File("outside.wav")})
            fs::copy_file(shipped / "Sounds/click_1.wav", to);
    }
};

TEST(AssetLibrary, TexturesAndSoundsOutsideTheAssetsFolderAreRefused) {
    AssetsBesideOutsiders assets;
    squish::AssetLibrary library(assets.root);
    EXPECT_TRUE(library.Texture("Sprites/button.png"));
    EXPECT_TRUE(library.Clip("Sounds/click_1.wav"));

    const std::string outside = assets.folder.Path().string();
    const struct {
        std::string texture;
        std::string sound;
    } cases[] = {
        {"../outside.png", "../outside.wav"},
        {"Sprites/../../outside.png", "Sounds/../../outside.wav"},
        {outside + "/outside.png", outside + "/outside.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texture);
        // Declared inside the loop so that the count below covers one case.
        squish::testing::LogCapture log;
        EXPECT_FALSE(library.Texture(c.texture));
        EXPECT_FALSE(library.Sprite(c.texture));
        EXPECT_FALSE(library.Clip(c.sound));
        // Three lookups fail but two messages are expected, so a change in how refusals are logged
        // shows up here.
        EXPECT_EQ(log.Count("not a path inside the assets folder"), 2) << ::testing::PrintToString(log.Errors());
    }
}

}  // namespace
