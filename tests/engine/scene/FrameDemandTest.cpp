/*
 * Checks when a world says it needs its next frame. NextFrameDue gives nullopt for an idle scene,
 * the present game time for untimed work, and a later game time when a timed routine is waiting.
 * The fixture loads one Mover, whose countdown and routines create such demand, and steps past its
 * start so that tests begin idle.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/TestWorld.h"

namespace {

using squish::testing::TestWorld;

// Asks for frames while its countdown runs, and can start routines.
class Mover : public engine::Component {
public:
    int framesLeft = 0;
    int fixedSteps = 0;
    int resumed = 0;

    engine::Routine WaitThenCount(float seconds) {
        co_await engine::WaitForSeconds(seconds);
        ++resumed;
    }
    engine::Routine CountEveryFrame() {
        for (;;) {
            co_await engine::NextFrame();
            ++resumed;
        }
    }

protected:
    void Update() override {
        // The request lasts for one frame, so it is repeated while the countdown runs. From 3, the
        // updates leaving 2 and 1 ask again, and the one leaving 0 doesn't, which ends the demand.
        if (framesLeft > 0 && --framesLeft > 0) GetWorld().RequestFrame();
    }
    void FixedUpdate() override { ++fixedSteps; }
};

class FrameDemandTest : public ::testing::Test {
protected:
    void SetUp() override {
        test.Load([this](engine::World& world) { mover = &world.CreateGameObject("mover").AddComponent<Mover>(); });
        // Without this step the Mover would still be waiting to start, which is itself a reason
        // for a frame.
        test.Step();  // the start
    }
    std::optional<double> Due() { return test.World().NextFrameDue(); }
    double Now() { return test.World().GetTime().GameTime(); }

    TestWorld test{0.1f};
    Mover* mover = nullptr;
};

TEST_F(FrameDemandTest, ASceneWithNothingGoingOnWantsNoFrame) { EXPECT_EQ(Due(), std::nullopt); }

TEST_F(FrameDemandTest, WhatChangesWithoutTimedWorkWantsTheNextFrameAtOnce) {
    struct Case {
        const char* name;
        void (*cause)(TestWorld&, Mover&);
    };
    const Case cases[] = {
        {"a component asking", [](TestWorld&, Mover& m) { m.framesLeft = 3; }},
        {"a queued touch",
         [](TestWorld& t, Mover&) {
             t.QueueTouch(0, {5, 5}, engine::TouchPhase::Began);
         }},
        {"a queued key", [](TestWorld& t, Mover&) { t.QueueKey(engine::KeyCode::Escape); }},
        {"work posted to the main thread", [](TestWorld& t, Mover&) { t.World().GetMainThreadQueue().Post([] {}); }},
        {"a routine waiting a frame", [](TestWorld&, Mover& m) { m.StartRoutine(m.CountEveryFrame()); }},
        {"a component waiting to start",
         [](TestWorld& t, Mover&) { t.World().CreateGameObject("late").AddComponent<Mover>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.cause(test, *mover);
        // A component asks from inside a frame; everything else shows before it.
        if (mover->framesLeft > 0) test.Step();
        EXPECT_EQ(Due(), Now());
        // CountEveryFrame never returns, so it has to be stopped here or it would keep asking for
        // frames. The other causes run out within the three steps.
        mover->StopAllRoutines();
        test.Step(3);
        EXPECT_EQ(Due(), std::nullopt) << "once it is over";
    }
}

TEST_F(FrameDemandTest, IdleTimePassesWithoutFramesAndBringsTimedRoutinesDue) {
    mover->StartRoutine(mover->WaitThenCount(2.0f));
    const double start = Now();
    ASSERT_TRUE(Due().has_value());
    EXPECT_NEAR(*Due(), start + 2.0, 1e-4) << "timed work is due when its wait ends";
    const int frames = test.World().GetTime().FrameCount(), fixedSteps = mover->fixedSteps;

    test.World().GetTime().SetTimeScale(0.5f);
    // The time scale halves idle time as it does frame time: 3.9 * 0.5 = 1.95, just short of the
    // routine's 2 s. The next step adds 0.1 * 0.5 = 0.05 and reaches it.
    test.World().PassIdleTime(3.9f);  // 1.95 s of game time
    EXPECT_NEAR(Now(), start + 1.95, 1e-6);
    EXPECT_EQ(test.World().GetTime().FrameCount(), frames);
    test.Step();  // 0.05 s more
    EXPECT_EQ(mover->resumed, 1);
    // The earlier count was taken before the idle time, so fixed steps run by PassIdleTime would
    // show up here too.
    EXPECT_EQ(mover->fixedSteps, fixedSteps + 2) << "the idle time runs no fixed steps, and keeps their phase";
    EXPECT_EQ(Due(), std::nullopt);
}

TEST(MainThreadQueueWakeUp, EveryPostCallsTheWakeUpUntilItIsRemoved) {
    engine::MainThreadQueue queue;
    int wakeUps = 0;
    queue.SetWakeUp([&] { ++wakeUps; });
    queue.Post([] {});
    queue.Post([] {});
    EXPECT_EQ(wakeUps, 2);
    queue.SetWakeUp({});
    queue.Post([] {});
    EXPECT_EQ(wakeUps, 2);
    // The wake-up only signals. The three posted items stay queued until Drain, whether or not a
    // wake-up was set when they came in.
    EXPECT_TRUE(queue.HasPosted());
    queue.Drain();
    EXPECT_FALSE(queue.HasPosted());
}

}  // namespace
