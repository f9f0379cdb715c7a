/*
 * Lets a stop request cut a worker's sleep short, through a flag guarded by one mutex.
 */
#include "engine/portable/StoppableWorker.h"

namespace engine {

bool StopSignal::StopRequested() const {
    std::lock_guard lock(mutex);
    return requested;
}

bool StopSignal::SleepFor(std::chrono::milliseconds duration) const {
    std::unique_lock lock(mutex);
    // The predicate is tested before waiting, so an earlier stop returns at once, and spurious
    // wakeups sleep on.
    return !woken.wait_for(lock, duration, [this] { return requested; });
}

void StopSignal::Request() {
    {
        std::lock_guard lock(mutex);
        requested = true;
    }
    woken.notify_all();
}

StoppableWorker::~StoppableWorker() {
    RequestStop();
    thread.join();
}

}  // namespace engine
