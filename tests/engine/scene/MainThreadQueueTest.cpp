/*
 * Checks the queue that brings work from other threads, and timers, to the thread that drains it.
 * Post hands over a callable, Drain runs what is posted or due, and WaitForPendingWork blocks for
 * a limited time while work tokens or timers are outstanding. Tokens and timers are handles whose
 * lifetime counts: letting go of a timer cancels it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/scene/MainThreadQueue.h"
#include "engine/scene/World.h"

namespace {

using namespace std::chrono_literals;

TEST(MainThreadQueue, WorkPostedFromOtherThreadsRunsOnTheDrainingThread) {
    engine::MainThreadQueue queue;
    const auto mainThread = std::this_thread::get_id();
    // Needs no lock: the workers only post the inner lambda, and Drain makes all four additions on
    // this thread after the joins.
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] { queue.Post([&] { ranOn.push_back(std::this_thread::get_id()); }); });
    for (auto& worker : workers) worker.join();
    EXPECT_TRUE(ranOn.empty()) << "nothing runs before the drain";
    queue.Drain();
    ASSERT_EQ(ranOn.size(), 4u);
    for (const auto id : ranOn) EXPECT_EQ(id, mainThread);
}

TEST(MainThreadQueue, WaitingForPendingWorkSeesItsResultPosted) {
    engine::MainThreadQueue queue;
    std::atomic<bool> posted = false;
    // Taken before the thread starts, so the work counts as pending even if the worker hasn't run
    // yet.
    auto token = queue.BeginWork();
    std::thread worker([&queue, &posted, token = std::move(token)]() mutable {
        std::this_thread::sleep_for(30ms);
        queue.Post([] {});
        // Set before the token is released, since the release is what may end the main thread's
        // wait.
        posted = true;
        token.Release();
    });
    EXPECT_TRUE(queue.HasPendingWork());
    EXPECT_TRUE(queue.WaitForPendingWork(5s));
    EXPECT_TRUE(posted);
    EXPECT_FALSE(queue.HasPendingWork());
    worker.join();
}

TEST(MainThreadQueue, WaitIsBoundedByItsTimeout) {
    engine::MainThreadQueue queue;
    auto token = queue.BeginWork();
    EXPECT_FALSE(queue.WaitForPendingWork(20ms));
}

TEST(MainThreadQueue, ATimerRunsInTheFirstDrainOnceDueOrAtOnceWhenWorkIsWaitedFor) {
    engine::MainThreadQueue queue;
    std::vector<int> ran;
    auto due = queue.RunAfter(0ms, [&] {
        ran.push_back(1);
        return true;
    });
    // The handle is kept in a variable because dropping it would cancel the timer. Returning true
    // tells the queue that the timer is done.
    auto later = queue.RunAfter(24h, [&] {
        ran.push_back(2);
        return true;
    });
    EXPECT_TRUE(queue.HasPendingWork());
    queue.Drain();
    queue.Drain();
    EXPECT_EQ(ran, std::vector<int>{1}) << "a due timer runs once; a day-long one waits";
    EXPECT_TRUE(queue.WaitForPendingWork(0ms)) << "nothing else would ever run it";
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(queue.HasPendingWork());
}

TEST(MainThreadQueue, ATimerThatIsNotDoneRunsAgainAndOneLetGoNeverRuns) {
    engine::MainThreadQueue queue;
    int tries = 0;
    bool cancelledRan = false;
    // Returning false keeps the timer: tries 1 and 2 fail, the third succeeds, and the two drains
    // left over show that it has stopped.
    auto retried = queue.RunAfter(0ms, [&] { return ++tries == 3; });
    {
        auto cancelled = queue.RunAfter(0ms, [&] { return cancelledRan = true; });
    }
    for (int drain = 0; drain < 5; ++drain) queue.Drain();
    EXPECT_EQ(tries, 3);
    EXPECT_FALSE(cancelledRan);
    EXPECT_FALSE(queue.HasPendingWork()) << "done and cancelled timers are no longer pending work";
}

TEST(MainThreadQueue, ATimersWorkMayStartAndCancelTimers) {
    engine::MainThreadQueue queue;
    std::vector<engine::MainThreadQueue::Timer> started;
    int followUps = 0;
    // Declared ahead of its callback, which captures it by reference to cancel the timer that is
    // just running.
    engine::MainThreadQueue::Timer self;
    self = queue.RunAfter(0ms, [&] {
        // Eight additions make the vector grow, so handles are moved while their timers wait, and
        // a move must not cancel them.
        for (int i = 0; i < 8; ++i) started.push_back(queue.RunAfter(0ms, [&] { return ++followUps > 0; }));
        self.Cancel();
        return true;
    });
    queue.Drain();
    EXPECT_EQ(followUps, 0) << "started during this drain, so due at the next";
    queue.Drain();
    EXPECT_EQ(followUps, 8);
    EXPECT_FALSE(queue.HasPendingWork());
}

TEST(MainThreadQueue, TheFrameLoopDrainsAfterOnGui) {
    engine::World world;
    int runs = 0;
    world.GetMainThreadQueue().Post([&] { ++runs; });
    world.RunFrame(0.016f);
    EXPECT_EQ(runs, 1);
    // The second frame shows that a posted item is taken off the queue once it has run.
    world.RunFrame(0.016f);
    EXPECT_EQ(runs, 1);
}

}  // namespace
