#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {

// What a StoppableWorker's task sees of its stop request: it asks, or sleeps until the time is up or a stop
// wakes it.
class StopSignal {
public:
    bool StopRequested() const;
    // False when a stop came first.
    bool SleepFor(std::chrono::milliseconds duration) const;

private:
    friend class StoppableWorker;
    void Request();

    mutable std::mutex mutex;
    mutable std::condition_variable woken;
    bool requested = false;
};

// A thread that runs one task and, when the worker goes, is asked to stop (waking it from a sleep) and
// joined: std::jthread and std::stop_token, which the web build's standard library lacks, cut to what the
// engine uses.
class StoppableWorker {
public:
    // The task is called once, on the worker's thread, with the worker's stop signal; it may be move-only.
    template <typename Task>
    explicit StoppableWorker(Task task) : thread([this, task = std::move(task)]() mutable { task(signal); }) {}
    ~StoppableWorker();
    StoppableWorker(const StoppableWorker&) = delete;
    StoppableWorker& operator=(const StoppableWorker&) = delete;

    void RequestStop() { signal.Request(); }

private:
    StopSignal signal;
    std::thread thread;
};

}  // namespace engine
