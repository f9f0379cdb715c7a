#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/scene/Subsystem.h"

namespace engine {

// Persistent worker threads that split one piece of frame work into bands and join before the frame goes on.
// The calling thread takes bands too, so a pool without workers (one core, and always the web build, which has
// no threads) simply runs every band itself.
class JobPool : public Subsystem {
public:
    // At most this many whatever the machine: every worker woken is one more for the join to wait on.
    static constexpr int MaxWorkers = 15;
    // The hardware threads this process may run on, less the caller's own, capped; none in the web build.
    static int DefaultWorkerCount();

    JobPool() : JobPool(DefaultWorkerCount()) {}
    explicit JobPool(int workerCount);
    ~JobPool() override;
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    int WorkerCount() const { return static_cast<int>(workers.size()); }
    // Joins the workers and starts this many instead (clamped to 0..MaxWorkers; none in the web build). Not from
    // inside a band.
    void SetWorkerCount(int workerCount);

    // Calls body(band) once for every band in [0, bands) on the workers and the calling thread, and returns once
    // every call has returned, with everything the bands wrote visible to the caller. Whoever is free takes the
    // next band, so a body must not care which thread runs a band or in what order, and must not throw. The body
    // is borrowed, never copied: nothing is allocated. A Run made while another is going (from inside a band,
    // or from another thread) runs its bands on its own thread.
    template <typename Body>
    void Run(std::size_t bands, Body&& body) {
        using Callable = std::remove_reference_t<Body>;
        RunBands(bands, {&body, [](const void* context, std::size_t band) {
                             (*static_cast<Callable*>(const_cast<void*>(context)))(band);
                         }});
    }

private:
    struct BandCall {
        const void* context = nullptr;
        void (*call)(const void* context, std::size_t band) = nullptr;
    };

    void RunBands(std::size_t bands, BandCall body);
    void StartWorkers(int workerCount);
    void StopWorkers();
    void WorkerLoop();
    // Takes bands of the open job until none is left.
    void TakeBands(BandCall body, std::size_t bands);

    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable jobPosted;
    std::condition_variable workersLeft;
    // The open job, guarded by the mutex; only its band counter is taken without it.
    BandCall job;
    std::size_t jobBands = 0;
    std::atomic<std::size_t> nextBand{0};
    std::uint64_t jobNumber = 0;
    // Workers that joined the open job and have not yet left it. A job closes only once none is inside, so a late
    // worker can never take a band of the next one with this one's body.
    int workersInJob = 0;
    bool jobOpen = false;
    bool stopping = false;
};

}  // namespace engine
