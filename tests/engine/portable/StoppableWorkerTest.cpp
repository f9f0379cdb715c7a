/*
 * Runs tasks on a worker thread and checks what SleepFor reports: false when a stop cuts the sleep
 * short, true when the time runs out. Leaving the inner scope destroys the worker, which requests
 * the stop and joins, so the results are read only after the task has ended.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "engine/portable/StoppableWorker.h"

namespace {

using namespace std::chrono_literals;

TEST(StoppableWorker, GoingStopsAndWakesItsTask) {
    std::atomic<int> sleepResult{-1};
    {
        engine::StoppableWorker worker([&](const engine::StopSignal& stop) {
            sleepResult = stop.SleepFor(24h) ? 1 : 0;
            EXPECT_TRUE(stop.StopRequested());
        });
    }
    EXPECT_EQ(sleepResult, 0) << "the day-long sleep ended by the stop, and the worker was joined";
}

TEST(StoppableWorker, SleepRunsItsCourseWithoutAStop) {
    // Each flag starts opposite to its expected value, so a task that never ran would fail.
    std::atomic<bool> slept{false}, stopSeen{true}, done{false};
    {
        engine::StoppableWorker worker([&](const engine::StopSignal& stop) {
            slept = stop.SleepFor(0ms);
            stopSeen = stop.StopRequested();
            done = true;
        });
        // The worker is only destroyed (and so stopped) once the task has run to its end.
        while (!done) std::this_thread::yield();
    }
    EXPECT_TRUE(slept);
    EXPECT_FALSE(stopSeen);
}

}  // namespace
