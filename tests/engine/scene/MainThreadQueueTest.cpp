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
    auto token = queue.BeginWork();
    std::thread worker([&queue, &posted, token = std::move(token)]() mutable {
        std::this_thread::sleep_for(30ms);
        queue.Post([] {});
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

TEST(MainThreadQueue, TheFrameLoopDrainsAfterOnGui) {
    engine::World world;
    int runs = 0;
    world.GetMainThreadQueue().Post([&] { ++runs; });
    world.RunFrame(0.016f);
    EXPECT_EQ(runs, 1);
    world.RunFrame(0.016f);
    EXPECT_EQ(runs, 1);
}

}  // namespace
