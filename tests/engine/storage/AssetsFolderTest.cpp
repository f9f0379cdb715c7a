/*
 * Checks that text files are read only from below a set root folder, within a size limit, and that
 * each refusal comes back as an error naming the file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/AssetsFolder.h"
#include "tests/support/TemporaryFolder.h"

namespace {

class AssetsFolderTest : public ::testing::Test {
protected:
    AssetsFolderTest() {
        std::filesystem::create_directories(root / "Data");
        // The exact size of 100 bytes matters: a limit of 99 must refuse the file.
        base.Write("assets/Data/a.txt", std::string(100, 'a'));
        // This file really exists beside the root, so refusing it is due to its path and not to
        // its absence.
        base.Write("outside.txt", "secret");
        assets.SetRoot(root);
    }

    const squish::testing::TemporaryFolder base;
    // Initialised from base, which must therefore be declared first.
    const std::filesystem::path root = base.File("assets");
    engine::AssetsFolder assets;
};

TEST_F(AssetsFolderTest, ReadsAWholeFileBelowTheRoot) {
    const engine::AssetText read = assets.ReadText("Data/a.txt");
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.text, std::string(100, 'a'));
    EXPECT_EQ(assets.Location("Data/a.txt"), root.string() + "/Data/a.txt");
}

TEST_F(AssetsFolderTest, RefusesWhatItCannotOrMayNotReadNamingTheFile) {
    const struct {
        const char* path;
        std::size_t maxBytes;
        const char* fault;
    } cases[] = {
        {"Data/missing.txt", 1000, "no such file"},
        {"Data", 1000, "not a regular file"},
        {"Data/a.txt", 99, "larger than the 99 bytes allowed (100 bytes)"},
        {"../outside.txt", 1000, "not a path inside the assets folder"},
        {"/etc/hostname", 1000, "not a path inside the assets folder"},
    };
    // A refusal returns no text at all, not even a part, and its message holds both the reason and
    // the path as requested.
    for (const auto& c : cases) {
        const engine::AssetText read = assets.ReadText(c.path, c.maxBytes);
        EXPECT_TRUE(read.text.empty()) << c.path;
        EXPECT_NE(read.error.find(c.fault), std::string::npos) << c.path << ": " << read.error;
        EXPECT_NE(read.error.find(c.path), std::string::npos) << c.path << ": " << read.error;
    }
    // Without a root there is nothing to resolve a path against, so reading reports an error.
    engine::AssetsFolder unset;
    EXPECT_NE(unset.ReadText("Data/a.txt").error.find("no assets folder is set"), std::string::npos);
}

}  // namespace
