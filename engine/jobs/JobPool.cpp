#include "engine/jobs/JobPool.h"

#include <algorithm>
#include <cassert>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

int JobPool::DefaultWorkerCount() {
#if defined(__EMSCRIPTEN__)
    return 0;
#else
    int threads = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
    // A process pinned to fewer cores (taskset, a container's share) would only queue extra workers behind each
    // other.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) threads = CPU_COUNT(&allowed);
#endif
    return std::clamp(threads - 1, 0, MaxWorkers);
#endif
}

JobPool::JobPool(int workerCount) { StartWorkers(workerCount); }

JobPool::~JobPool() { StopWorkers(); }

void JobPool::SetWorkerCount(int workerCount) {
    StopWorkers();
    StartWorkers(workerCount);
}

void JobPool::StartWorkers(int workerCount) {
#if defined(__EMSCRIPTEN__)
    // The web build has no threads: starting one throws.
    workerCount = 0;
#endif
    stopping = false;
    workers.reserve(static_cast<std::size_t>(std::clamp(workerCount, 0, MaxWorkers)));
    while (static_cast<int>(workers.size()) < std::clamp(workerCount, 0, MaxWorkers))
        workers.emplace_back([this] { WorkerLoop(); });
}

void JobPool::StopWorkers() {
    {
        std::lock_guard lock(mutex);
        assert(!jobOpen && "the workers change while a Run is going");
        stopping = true;
    }
    jobPosted.notify_all();
    for (std::thread& worker : workers) worker.join();
    workers.clear();
}

void JobPool::RunBands(std::size_t bands, BandCall body) {
    std::unique_lock lock(mutex);
    if (workers.empty() || bands < 2 || jobOpen) {
        lock.unlock();
        for (std::size_t band = 0; band < bands; ++band) body.call(body.context, band);
        return;
    }
    job = body;
    jobBands = bands;
    nextBand.store(0, std::memory_order_relaxed);
    ++jobNumber;
    jobOpen = true;
    lock.unlock();
    // No more workers than there are bands beside the caller's first: a small job leaves the rest asleep.
    if (bands > workers.size()) {
        jobPosted.notify_all();
    } else {
        for (std::size_t woken = 1; woken < bands; ++woken) jobPosted.notify_one();
    }

    TakeBands(body, bands);
    // Every band is taken; those still running belong to workers inside the job, and closing it waits for them.
    lock.lock();
    workersLeft.wait(lock, [this] { return workersInJob == 0; });
    jobOpen = false;
}

void JobPool::TakeBands(BandCall body, std::size_t bands) {
    for (std::size_t band = nextBand.fetch_add(1, std::memory_order_relaxed); band < bands;
         band = nextBand.fetch_add(1, std::memory_order_relaxed))
        body.call(body.context, band);
}

void JobPool::WorkerLoop() {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex);
    for (;;) {
        jobPosted.wait(lock, [&] { return stopping || jobNumber != seen; });
        if (stopping) return;
        seen = jobNumber;
        // A worker that wakes after its job closed has nothing to take, and the body it would call may be gone.
        if (!jobOpen) continue;
        ++workersInJob;
        const BandCall body = job;
        const std::size_t bands = jobBands;
        lock.unlock();
        TakeBands(body, bands);
        lock.lock();
        if (--workersInJob == 0) workersLeft.notify_one();
    }
}

}  // namespace engine
