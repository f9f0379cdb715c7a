#include <gtest/gtest.h>

#include "app/RunLoop.h"
#include "game/flow/FlowController.h"
#include "game/progress/ProgressSystem.h"
#include "game/slime/MeshDeformer.h"
#include "tests/app/launch/AssembledMainScene.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/LogCapture.h"

namespace {

// The assembled main scene, consent given, with ten fingers going to and fro across the slime.
TEST(MainSceneFrame, SquishingFramesAllocateNothing) {
    squish::testing::LogCapture log;
    {
        squish::testing::AssembledMainScene scene;
        ASSERT_EQ(scene.Start(), "");
        engine::World& world = scene.World();
        // Frames go through the headless run loop, which waits for work on other threads before each frame.
        // Consent starts the dependency check on a thread of its own; its result and the flush of the screens
        // queued before consent then land in the frame after consent, however fast the machine is, and never
        // among the counted frames.
        squish::RunLoop loop(world, {}, nullptr, true);
        for (int i = 0; i < 3; ++i) loop.Frame(1.0f / 60.0f);
        world.FindObjectOfType<FlowController>()->OnAcceptedPolicy();
        const auto drag = [&world](int frame) {
            const auto width = static_cast<float>(world.GetScreen().Width()),
                       height = static_cast<float>(world.GetScreen().Height());
            for (int finger = 0; finger < 10; ++finger) {
                const float x = 0.32f + 0.04f * static_cast<float>(finger % 5) + (frame % 2 ? 0.0f : 0.03f);
                const float y = finger < 5 ? 0.5f : 0.6f;
                world.GetInput().QueueTouch(
                    {.fingerId = finger,
                     .position = {x * width, y * height},
                     .deltaPosition = {},
                     .phase = frame == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved});
            }
        };
        // Warm up: the squish sound starts and the buffers reach their size.
        for (int frame = 0; frame < 120; ++frame) {
            drag(frame);
            loop.Frame(1.0f / 60.0f);
        }
        const squish::testing::AllocationScope scope;
        for (int frame = 120; frame < 240; ++frame) {
            drag(frame);
            loop.Frame(1.0f / 60.0f);
        }
        EXPECT_EQ(scope.Count(), 0u);
        EXPECT_GT(world.FindObjectOfType<MeshDeformer>()->MaxDisplacement(), 0.0f) << "the finger must reach the slime";
        EXPECT_GT(world.FindObjectOfType<ProgressSystem>()->ProgressTime(), 3.0f);
    }
}

}  // namespace
