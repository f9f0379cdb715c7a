/*
 * Exports three small frames to a folder and checks the files by name and signature, then points
 * the export at a path where no folder can be made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SquishRun.h"

namespace {

using squish::testing::SquishRun;

TEST(ExportFrames, EveryRenderedFrameBecomesANumberedPngAndAFolderThatCannotBeMadeIsNamed) {
    SquishRun run;
    const auto folder = run.DataDir() / "frames";
    ASSERT_EQ(
        run.Run(nullptr, {"--frames", "3", "--width", "90", "--height", "160", "--export-frames", folder.string()}), 0)
        << run.Output();
    for (const char* name : {"frame_00001.png", "frame_00002.png", "frame_00003.png"}) {
        // A PNG opens with one non-text byte, so the letters are read from offset 1.
        std::ifstream file(folder / name, std::ios::binary);
        char signature[4] = {};
        file.read(signature, 4);
        EXPECT_EQ(std::string(signature + 1, 3), "PNG") << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "frame_00004.png"));
    EXPECT_EQ(run.State()["render"]["scale"], 1) << "a headless run's frames are drawn at full resolution";

    // An ordinary file already holds this path, so creating the folder fails and the run must exit
    // 1.
    std::ofstream(run.DataDir() / "taken") << "a file, not a folder";
    EXPECT_EQ(run.Run(nullptr, {"--frames", "1", "--export-frames", (run.DataDir() / "taken").string()}), 1);
    EXPECT_NE(run.Output().find("taken"), std::string::npos) << run.Output();
}

}  // namespace
