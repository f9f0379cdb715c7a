#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/jobs/JobPool.h"
#include "tests/support/AllocationCounter.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

using engine::JobPool;

// What a pool asked for this many workers has: the web build never starts a thread.
int ExpectedWorkers(int asked) {
#if defined(__EMSCRIPTEN__)
    (void)asked;
    return 0;
#else
    return std::clamp(asked, 0, JobPool::MaxWorkers);
#endif
}

// Every band runs exactly once, whoever runs it, and what the bands wrote in plain memory is there when Run
// returns (ThreadSanitizer checks the hand-over). Repeated Runs on the same workers must not mix their bands.
TEST(JobPool, EveryBandRunsOnceAndItsWritesAreSeenAfterTheJoin) {
    struct Case {
        int workers;
        std::size_t bands;
    };
    for (const Case c :
         {Case{0, 100}, Case{1, 1}, Case{1, 2}, Case{3, 0}, Case{3, 1000}, Case{JobPool::MaxWorkers + 9, 37}}) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, " << c.bands << " bands");
        JobPool pool(c.workers);
        EXPECT_EQ(pool.WorkerCount(), ExpectedWorkers(c.workers));
        for (int run = 0; run < 50; ++run) {
            std::vector<int> written(c.bands, 0);
            pool.Run(c.bands, [&](std::size_t band) { written[band] += static_cast<int>(band) + run; });
            for (std::size_t band = 0; band < c.bands; ++band)
                ASSERT_EQ(written[band], static_cast<int>(band) + run) << "band " << band << ", run " << run;
        }
    }
}

// Each band waits until both have started. A thread busy with one band can't start the other, so the two run
// on two threads at once; a pool that left its workers idle would never return.
TEST(JobPool, WorkersTakeBandsBesideTheCaller) {
    JobPool pool(2);
    if (pool.WorkerCount() == 0) GTEST_SKIP() << "no threads in this build";
    std::atomic<int> started{0};
    std::thread::id ranOn[2];
    pool.Run(2, [&](std::size_t band) {
        ranOn[band] = std::this_thread::get_id();
        ++started;
        while (started < 2) std::this_thread::yield();
    });
    EXPECT_NE(ranOn[0], ranOn[1]);
}

// A band that runs bands of its own gets them done on its own thread instead of waiting on the pool it is in.
TEST(JobPool, ARunFromInsideABandRunsThereWithoutDeadlock) {
    JobPool pool(3);
    std::vector<std::atomic<int>> inner(8 * 5);
    pool.Run(8, [&](std::size_t outer) { pool.Run(5, [&](std::size_t band) { ++inner[outer * 5 + band]; }); });
    for (const std::atomic<int>& count : inner) EXPECT_EQ(count, 1);
}

TEST(JobPool, RunsAllocateNothing) {
    JobPool pool(3);
    std::vector<float> values(4096, 1.0f);
    const auto halve = [&](std::size_t band) {
        for (std::size_t i = band * 64; i < band * 64 + 64; ++i) values[i] *= 0.5f;
    };
    pool.Run(64, halve);  // the first Run of a thread may set up its own state
    squish::testing::AllocationScope scope;
    for (int run = 0; run < 100; ++run) pool.Run(64, halve);
    EXPECT_EQ(scope.Count(), 0u);
}

// A changed worker count joins the old workers and starts the new ones, which then take bands as before.
TEST(JobPool, ChangingTheWorkerCountKeepsThePoolWorking) {
    JobPool pool(1);
    for (const int workers : {4, 0, 2}) {
        pool.SetWorkerCount(workers);
        EXPECT_EQ(pool.WorkerCount(), ExpectedWorkers(workers));
        std::vector<std::atomic<int>> runs(64);
        pool.Run(runs.size(), [&](std::size_t band) { ++runs[band]; });
        EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](const std::atomic<int>& n) { return n == 1; }));
    }
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Pinned to two cores (as under taskset), a process gets one worker, not one per core of the machine.
TEST(JobPool, TheDefaultCountFollowsTheCoresTheProcessMayRunOn) {
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof(original), &original), 0);
    if (CPU_COUNT(&original) < 2) GTEST_SKIP() << "fewer than two cores";
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &original)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof(two), &two), 0);
    const int pinned = JobPool::DefaultWorkerCount();
    ASSERT_EQ(sched_setaffinity(0, sizeof(original), &original), 0);
    EXPECT_EQ(pinned, 1);
    EXPECT_EQ(JobPool::DefaultWorkerCount(), std::min(CPU_COUNT(&original) - 1, JobPool::MaxWorkers));
}
#endif

}  // namespace
