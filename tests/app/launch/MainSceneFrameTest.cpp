#include <gtest/gtest.h>

#include <functional>

#include "app/RunLoop.h"
#include "game/flow/FlowController.h"
#include "game/progress/ProgressSystem.h"
#include "game/slime/MeshDeformer.h"
#include "tests/app/launch/AssembledMainScene.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/LogCapture.h"

namespace {

// Whether the fingers touch in a frame, and whether they land in it.
struct FingerFrame {
    bool touching;
    bool landing;
};

// The assembled main scene, consent given, with ten fingers going to and fro across the slime in the frames the
// pattern says; counts what the frames from 120 to 240 allocate.
void ExpectSquishingAllocatesNothing(const std::function<FingerFrame(int)>& pattern) {
    squish::testing::LogCapture log;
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
    bool touched = false;
    const auto frame = [&](int n) {
        const FingerFrame fingers = pattern(n);
        const auto width = static_cast<float>(world.GetScreen().Width()),
                   height = static_cast<float>(world.GetScreen().Height());
        for (int finger = 0; finger < 10 && (fingers.touching || touched); ++finger) {
            const float x = 0.32f + 0.04f * static_cast<float>(finger % 5) + (n % 2 ? 0.0f : 0.03f);
            const float y = finger < 5 ? 0.5f : 0.6f;
            const engine::TouchPhase phase = !fingers.touching ? engine::TouchPhase::Ended
                                             : fingers.landing ? engine::TouchPhase::Began
                                                               : engine::TouchPhase::Moved;
            world.GetInput().QueueTouch(
                {.fingerId = finger, .position = {x * width, y * height}, .deltaPosition = {}, .phase = phase});
        }
        touched = fingers.touching;
        loop.Frame(1.0f / 60.0f);
    };
    // Warm up: the squish sound starts and the buffers reach their size.
    for (int n = 0; n < 120; ++n) frame(n);
    const squish::testing::AllocationScope scope;
    for (int n = 120; n < 240; ++n) frame(n);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_GT(world.FindObjectOfType<ProgressSystem>()->ProgressTime(), 0.5f) << "the fingers must reach the slime";
}

TEST(MainSceneFrame, SquishingFramesAllocateNothing) {
    ExpectSquishingAllocatesNothing([](int n) { return FingerFrame{true, n == 0}; });
}

// The squish sound fades out and stops while the fingers are lifted, and starts and fades in as they land.
TEST(MainSceneFrame, SquishesThatStopAndStartAgainAllocateNothing) {
    ExpectSquishingAllocatesNothing([](int n) { return FingerFrame{n % 60 < 20, n % 60 == 0}; });
}

}  // namespace
