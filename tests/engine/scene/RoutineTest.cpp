/*
 * Checks when coroutine routines take their steps and what ends them. Host's routines note the
 * frame number at each step, so a test can start one, run a known number of frames and compare the
 * notes or their count. Starting a routine runs it up to its first co_await; after that the
 * world's frames resume it until it returns, is stopped, or its object is destroyed or
 * deactivated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/TestWorld.h"

namespace {

using squish::testing::TestWorld;

class Host : public engine::Component {
public:
    std::vector<int> stepsAt;  // frame numbers of each step

    engine::Routine EveryFrame(int count) {
        for (int i = 0; i < count; ++i) {
            stepsAt.push_back(GetTime().FrameCount());
            // Also waits after the last note, so the routine needs one more frame to end. With
            // count 3 started at frame 2, it notes 2, 3 and 4 and returns in frame 5.
            co_await engine::NextFrame();
        }
    }
    // Leaves one note while waiting and two once resumed, so the size of stepsAt tells the state.
    engine::Routine AfterSeconds(float seconds) {
        stepsAt.push_back(GetTime().FrameCount());
        co_await engine::WaitForSeconds(seconds);
        stepsAt.push_back(GetTime().FrameCount());
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void Make(float frameTime) {
        test.SetFrameTime(frameTime);
        test.Load([this](engine::World& world) { host = &world.CreateGameObject("host").AddComponent<Host>(); });
    }
    TestWorld test;
    Host* host = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndLaterStepsOncePerFrame) {
    Make(0.1f);
    test.Step(2);
    host->StartRoutine(host->EveryFrame(3));
    EXPECT_EQ(host->stepsAt, (std::vector<int>{2}));
    test.Step(3);
    EXPECT_EQ(host->stepsAt, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(test.World().GetRoutines().RunningCount(), 0u) << "a finished routine is dropped";
}

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFrameThatReachesTheScaledTime) {
    struct Case {
        float frameTime;
        float timeScale;
        float wait;
        int framesUntilResume;
    };
    // The frame count is wait / (frameTime * timeScale): 1 / (0.1 * 0.5) = 20 and 3 / (1/60) =
    // 180. A wait of 0 still takes one frame. Most of these frame times aren't exact as floats,
    // and rounding in the sum must not shift the result by a frame.
    for (const Case c : {Case{0.1f, 1.0f, 1.0f, 10}, Case{0.1f, 0.5f, 1.0f, 20}, Case{0.02f, 1.0f, 1.0f, 50},
                         Case{1.0f / 60.0f, 1.0f, 3.0f, 180}, Case{0.1f, 1.0f, 0.0f, 1}}) {
        TestWorld local(c.frameTime);
        Host* h = nullptr;
        local.Load([&](engine::World& world) { h = &world.CreateGameObject("host").AddComponent<Host>(); });
        local.World().GetTime().SetTimeScale(c.timeScale);
        local.Step();
        h->StartRoutine(h->AfterSeconds(c.wait));
        // Stops one frame short, so that resuming too early and too late are told apart.
        local.Step(c.framesUntilResume - 1);
        EXPECT_EQ(h->stepsAt.size(), 1u) << "resumed early: frame " << c.frameTime << " wait " << c.wait;
        local.Step();
        EXPECT_EQ(h->stepsAt.size(), 2u) << "not resumed: frame " << c.frameTime << " wait " << c.wait;
    }
}

TEST_F(RoutineTest, StopAllEndsEveryRoutineOfTheComponentOnly) {
    Make(0.1f);
    Host* other = &test.World().CreateGameObject("other").AddComponent<Host>();
    host->StartRoutine(host->EveryFrame(100));
    host->StartRoutine(host->AfterSeconds(5.0f));
    other->StartRoutine(other->EveryFrame(100));
    host->StopAllRoutines();
    const auto stepsBefore = host->stepsAt.size();
    test.Step(3);
    EXPECT_EQ(host->stepsAt.size(), stepsBefore);
    // One step from StartRoutine plus one for each of the three frames.
    EXPECT_EQ(other->stepsAt.size(), 4u);
}

TEST_F(RoutineTest, DestroyedOrDeactivatedComponentsRoutinesEnd) {
    Make(0.1f);
    host->StartRoutine(host->EveryFrame(100));
    test.World().Destroy(host->GetGameObject());
    // Destroy takes effect at the end of a frame, so the routine needs this step to end.
    // SetActive(false) below ends its routine at once, without a step.
    test.Step();
    EXPECT_EQ(test.World().GetRoutines().RunningCount(), 0u);

    Host* sleeper = &test.World().CreateGameObject("sleeper").AddComponent<Host>();
    sleeper->StartRoutine(sleeper->EveryFrame(100));
    sleeper->GetGameObject().SetActive(false);
    EXPECT_EQ(test.World().GetRoutines().RunningCount(), 0u);
    sleeper->StartRoutine(sleeper->EveryFrame(1));
    EXPECT_TRUE(test.Log().Contains("inactive")) << "an inactive object can't run routines";
}

}  // namespace
