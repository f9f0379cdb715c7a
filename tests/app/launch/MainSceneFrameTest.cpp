#include <gtest/gtest.h>

#include <chrono>

#include "app/Game.h"
#include "engine/storage/Preferences.h"
#include "game/flow/FlowController.h"
#include "game/progress/ProgressSystem.h"
#include "game/slime/MeshDeformer.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The assembled main scene, consent given, with a finger going to and fro across the slime.
TEST(MainSceneFrame, SquishingFramesAllocateNothing) {
    squish::testing::LogCapture log;
    auto previous = engine::Preferences::Install(engine::Preferences::OpenInMemory());
    {
        engine::World world;
        const squish::testing::TemporaryFolder data;
        squish::LaunchOptions options;
        options.headless = true;
        std::string error;
        auto game = squish::Game::Create(world, options, {data.Path().string(), SQUISH_ASSETS_DIR, {}}, error);
        ASSERT_TRUE(game) << error;
        game->Start();
        for (int i = 0; i < 3; ++i) world.RunFrame(1.0f / 60.0f);
        world.FindObjectOfType<FlowController>()->OnAcceptedPolicy();
        // Consent starts the analytics check on its own thread; its result lands in the warm-up, never in the
        // frames counted.
        ASSERT_TRUE(world.GetMainThreadQueue().WaitForPendingWork(std::chrono::seconds(5)));
        const auto drag = [&world](int frame) {
            const float x = (frame % 2 ? 0.4f : 0.6f) * static_cast<float>(world.GetScreen().Width());
            world.GetInput().QueueTouch({.fingerId = 0,
                                         .position = {x, 0.55f * static_cast<float>(world.GetScreen().Height())},
                                         .deltaPosition = {},
                                         .phase = frame == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved});
        };
        // Warm up: the squish sound starts and the buffers reach their size.
        for (int frame = 0; frame < 120; ++frame) {
            drag(frame);
            world.RunFrame(1.0f / 60.0f);
        }
        const squish::testing::AllocationScope scope;
        for (int frame = 120; frame < 240; ++frame) {
            drag(frame);
            world.RunFrame(1.0f / 60.0f);
        }
        EXPECT_EQ(scope.Count(), 0u);
        EXPECT_GT(world.FindObjectOfType<MeshDeformer>()->MaxDisplacement(), 0.0f) << "the finger must reach the slime";
        EXPECT_GT(world.FindObjectOfType<ProgressSystem>()->ProgressTime(), 3.0f);
    }
    engine::Preferences::Install(std::move(previous));
}

}  // namespace
