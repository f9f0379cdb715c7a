#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include "app/RunLoop.h"

namespace {

using squish::RunLoop;

int RunUntilDone(RunLoop& loop, float frameTime, int safety = 10000) {
    int frames = 0;
    while (frames < safety) {
        ++frames;
        if (loop.Frame(frameTime) != RunLoop::Status::Running) break;
    }
    return frames;
}

TEST(RunLoop, StopsAfterItsFramesOrSecondsOrAQuit) {
    {
        engine::World world;
        RunLoop loop(world, {.frames = 7, .seconds = {}}, nullptr, true);
        EXPECT_EQ(RunUntilDone(loop, 0.1f), 7);
    }
    {
        engine::World world;
        RunLoop loop(world, {.frames = {}, .seconds = 1.0}, nullptr, true);
        EXPECT_EQ(RunUntilDone(loop, 0.1f), 10);
    }
    {
        engine::World world;
        RunLoop loop(world, {}, nullptr, true);
        world.RequestQuit();
        EXPECT_EQ(RunUntilDone(loop, 0.1f), 1) << "the run ends after the current frame";
    }
}

TEST(RunLoop, HeadlessFramesWaitForWorkOnOtherThreadsSoItLandsInTheNextFrame) {
    engine::World world;
    std::atomic<int> landedInFrame = -1;
    std::thread worker;
    world.GetMainThreadQueue().Post([&] {
        // Started in frame 1, like a dependency check: its result must land in frame 2 whatever the timing.
        auto token = world.GetMainThreadQueue().BeginWork();
        worker = std::thread([&world, &landedInFrame, token = std::move(token)]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            world.GetMainThreadQueue().Post([&] { landedInFrame = world.GetTime().FrameCount(); });
            token.Release();
        });
    });
    RunLoop loop(world, {.frames = 3, .seconds = {}}, nullptr, true);
    RunUntilDone(loop, 1.0f / 60.0f);
    worker.join();
    EXPECT_EQ(landedInFrame, 2);
}

// A windowed run waits for input while nothing is due, but never past the end of its seconds; a run counting
// frames or following a script never waits.
TEST(RunLoop, AnIdleWindowedRunWaitsNoLaterThanItsEnd) {
    engine::World world;
    RunLoop forever(world, {}, nullptr, false);
    forever.Frame(0.1f);
    EXPECT_EQ(forever.IdleWait(), std::numeric_limits<double>::infinity());

    RunLoop timed(world, {.frames = {}, .seconds = 2.0}, nullptr, false);
    ASSERT_TRUE(timed.IdleWait());
    EXPECT_NEAR(*timed.IdleWait(), 1.9, 1e-6) << "0.1 s of the 2 have run";
    world.GetTime().SetTimeScale(0.5f);
    EXPECT_NEAR(*timed.IdleWait(), 3.8, 1e-6) << "in seconds of the clock";

    world.GetMainThreadQueue().Post([] {});
    EXPECT_EQ(timed.IdleWait(), std::nullopt) << "posted work is due at once";
    world.GetMainThreadQueue().Drain();

    RunLoop counted(world, {.frames = 100, .seconds = {}}, nullptr, false);
    EXPECT_EQ(counted.IdleWait(), std::nullopt);
}

// On one thread a timer stands for work under way elsewhere (the web build's analytics check): nothing else
// would wake an idle loop for it, so the wait ends when the timer is due.
TEST(RunLoop, AnIdleWindowedRunWaitsNoLaterThanItsTimers) {
    engine::World world;
    RunLoop loop(world, {}, nullptr, false);
    loop.Frame(0.1f);
    auto& queue = world.GetMainThreadQueue();
    const auto later = queue.RunAfter(std::chrono::hours(2), [] { return true; });
    const auto sooner = queue.RunAfter(std::chrono::hours(1), [] { return true; });
    ASSERT_TRUE(loop.IdleWait());
    EXPECT_LE(*loop.IdleWait(), 3600.0) << "the sooner timer ends the wait";
    EXPECT_GT(*loop.IdleWait(), 1800.0);
    const auto due = queue.RunAfter(std::chrono::milliseconds(0), [] { return true; });
    EXPECT_EQ(loop.IdleWait(), std::nullopt) << "a timer already due needs a frame at once";
}

// A browser under test draws its frames as fast as it can, which is never the same twice.
TEST(RunLoop, AFixedStepRunStepsTheSameWhateverTimeItIsGivenAndNeverWaits) {
    engine::World world;
    RunLoop loop(world, {}, nullptr, false);
    loop.ReplayFrameTimes({0.25f});
    loop.FixFrameTime(1.0f / 60.0f);
    const float given[] = {0.5f, 0.0001f, 0.04f, 3.0f, 1.0f / 60.0f};
    double expected = 0.0;
    for (const float measured : given) {
        loop.Frame(measured);
        const float step = world.GetTime().FrameCount() == 1 ? 0.25f : 1.0f / 60.0f;
        expected += step;
        EXPECT_EQ(world.GetTime().UnscaledDeltaTime(), step)
            << "given " << measured << " in frame " << world.GetTime().FrameCount();
        EXPECT_EQ(loop.IdleWait(), std::nullopt);
    }
    EXPECT_EQ(world.GetTime().GameTime(), expected) << "a replay's frame times come first, then the fixed step";
}

}  // namespace
