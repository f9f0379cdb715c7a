#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/services/Application.h"
#include "engine/services/ScreenCapture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

TEST(ScreenCapture, BareNamesWaitForTheRendererInTheDataDir) {
    squish::testing::LogCapture log;
    squish::testing::TemporaryFolder folder;
    engine::World world;
    world.Get<engine::Application>().SetDataPath(folder.Path());
    engine::ScreenCapture& capture = world.Get<engine::ScreenCapture>();

    for (const char* name : {"ScreenShot_0.png", "../ScreenShot_1.png", "shots/a.png", "", "..", "main.png"})
        capture.CaptureScreenshot(name);

    ASSERT_EQ(capture.Pending().size(), 2u);
    EXPECT_EQ(capture.Pending()[0].FileName, "ScreenShot_0.png");
    EXPECT_EQ(capture.Pending()[0].Path, folder.File("ScreenShot_0.png"));
    EXPECT_EQ(capture.Pending()[1].FileName, "main.png");
    EXPECT_EQ(log.Count("a screenshot needs a plain file name"), 4);

    EXPECT_EQ(capture.TakePending().size(), 2u);
    EXPECT_TRUE(capture.Pending().empty());
}

}  // namespace
