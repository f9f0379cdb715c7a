/*
 * Checks which file names a screenshot request may use, and that accepted requests queue up, with
 * their full path in the data folder, until they are taken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/services/Application.h"
#include "engine/services/ScreenCapture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

TEST(ScreenCapture, BarePngNamesWaitForTheRendererInTheDataDir) {
    squish::testing::LogCapture log;
    squish::testing::TemporaryFolder folder;
    engine::World world;
    world.Get<engine::Application>().SetDataPath(folder.Path());
    engine::ScreenCapture& capture = world.Get<engine::ScreenCapture>();

    // The program's own files in the data dir are no screenshots.
    for (const char* name : {"ScreenShot_0.png", "../ScreenShot_1.png", "shots/a.png", "", "..", "main.png", "prefs.db",
                             "analytics.jsonl", "notifications.json", ".png"})
        capture.CaptureScreenshot(name);

    // Two of the ten names pass; ASSERT protects the indexing below.
    ASSERT_EQ(capture.Pending().size(), 2u);
    EXPECT_EQ(capture.Pending()[0].FileName, "ScreenShot_0.png");
    EXPECT_EQ(capture.Pending()[0].Path, folder.File("ScreenShot_0.png"));
    EXPECT_EQ(capture.Pending()[1].FileName, "main.png");
    // One message per refusal: names with a folder part, the empty name, "..", other extensions,
    // and ".png" with nothing before it.
    EXPECT_EQ(log.Count("a screenshot needs a plain file name ending in .png"), 8);

    EXPECT_EQ(capture.TakePending().size(), 2u);
    // Taking the requests empties the queue, so none is handed out twice.
    EXPECT_TRUE(capture.Pending().empty());
}

}  // namespace
