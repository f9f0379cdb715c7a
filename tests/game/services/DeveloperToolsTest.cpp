/*
 * Checks two developer helpers by what they leave behind in the engine's services. The frame-rate
 * label is read from the GUI commands of the last frame, and screenshots from the requests waiting
 * in ScreenCapture. Keys are queued before a step, so each press is seen by the frame that
 * follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/services/ScreenCapture.h"
#include "engine/ui/Gui.h"
#include "game/services/FPSDisplay.h"
#include "game/services/ScreenShoter.h"
#include "game/unplaced/TestCompression.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

namespace {

using squish::testing::TestWorld;

// Taking the requests also removes them, so a second call returns only the names added since the
// first.
std::vector<std::string> Requested(engine::World& world) {
    std::vector<std::string> names;
    for (const auto& request : world.Get<engine::ScreenCapture>().TakePending()) names.push_back(request.FileName);
    return names;
}

TEST(FPSDisplay, LabelShowsSmoothedFrameTimeAndRateInTheTopLeftCorner) {
    struct Case {
        float frameTime;
        int frames;
        const char* label;
    };
    // The shown time starts at zero and moves a tenth of the way in the first frame: 16.7 ms gives
    // 1.7 ms, which reads as 600 fps. By 300 frames it has settled on the real frame time.
    for (const Case& c : {Case{1.0f / 60.0f, 1, "1.7 ms (600 fps)"}, Case{1.0f / 60.0f, 300, "16.7 ms (60 fps)"},
                          Case{1.0f / 30.0f, 300, "33.3 ms (30 fps)"}, Case{0.008f, 300, "8.0 ms (125 fps)"}}) {
        TestWorld test(c.frameTime);
        test.World().GetScreen().SetSize(1080, 1920);
        test.Load([](engine::World& world) { world.CreateGameObject("Stats").AddComponent<FPSDisplay>(); });
        test.Step(c.frames);

        const engine::Gui& gui = test.World().Get<engine::Gui>();
        // Asserted before the first command is read, as indexing an empty list would be undefined.
        ASSERT_EQ(gui.Commands().size(), 1u);
        const engine::GuiCommand& label = gui.Commands()[0];
        EXPECT_EQ(gui.TextOf(label), c.label) << c.frameTime << " x " << c.frames;
        EXPECT_EQ(label.rect.width, 1080.0f);
        EXPECT_EQ(label.rect.height, 38.0f);
        EXPECT_EQ(label.style.fontSize, 38);
        EXPECT_EQ(label.style.alignment, engine::GuiAnchor::UpperLeft);
        EXPECT_EQ(label.style.textColor, (engine::Color{0.0f, 0.0f, 0.5f, 1.0f}));
    }
}

TEST(FPSDisplay, RedrawingTheLabelAllocatesNothing) {
    TestWorld test;
    test.Load([](engine::World& world) { world.CreateGameObject("Stats").AddComponent<FPSDisplay>(); });
    // Ten frames beforehand let buffers reach their working size, so the scope counts only what a
    // repeated redraw allocates.
    test.Step(10);
    squish::testing::AllocationScope scope;
    test.Step(10);
    EXPECT_EQ(scope.Count(), 0u);
}

TEST(ScreenShoter, EachPressOfSRequestsTheNextNumberStartingFromZero) {
    // The counter is static and outlives each world, so numbers used by an earlier test in the
    // same process would carry over without this.
    ScreenShoter::currentNumber = 0;  // a new process
    TestWorld test;
    test.Load([](engine::World& world) {
        world.CreateGameObject("Shooter").AddComponent<ScreenShoter>();
        world.CreateGameObject("Idle").AddComponent<TestCompression>();
    });
    test.Step();
    EXPECT_TRUE(Requested(test.World()).empty());
    test.QueueKey(engine::KeyCode::S);
    test.Step();
    // A different key between the two presses must not use up a number.
    test.QueueKey(engine::KeyCode::Escape);
    test.Step();
    test.QueueKey(engine::KeyCode::S);
    test.Step();
    EXPECT_EQ(Requested(test.World()), (std::vector<std::string>{"ScreenShot_0.png", "ScreenShot_1.png"}));

    // A second shooter shares the count, so one press makes two consecutive numbers.
    test.World().CreateGameObject("Second").AddComponent<ScreenShoter>();
    test.QueueKey(engine::KeyCode::S);
    test.Step();
    EXPECT_EQ(Requested(test.World()), (std::vector<std::string>{"ScreenShot_2.png", "ScreenShot_3.png"}));
}

}  // namespace
