#include "engine/scene/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::WorkToken::Release() {
    if (queue) std::exchange(queue, nullptr)->EndWork();
}

void MainThreadQueue::Post(std::function<void()> work) {
    const std::lock_guard lock(mutex);
    posted.push_back(std::move(work));
    // Under the lock, so the main thread can't remove the wake-up while it is being called.
    if (wakeUp) wakeUp();
}

void MainThreadQueue::SetWakeUp(std::function<void()> value) {
    const std::lock_guard lock(mutex);
    wakeUp = std::move(value);
}

bool MainThreadQueue::HasPosted() const {
    const std::lock_guard lock(mutex);
    return !posted.empty();
}

MainThreadQueue::WorkToken MainThreadQueue::BeginWork() {
    const std::lock_guard lock(mutex);
    ++pendingWork;
    return WorkToken(this);
}

void MainThreadQueue::EndWork() {
    {
        const std::lock_guard lock(mutex);
        --pendingWork;
    }
    idle.notify_all();
}

bool MainThreadQueue::WaitForPendingWork(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return idle.wait_for(lock, timeout, [this] { return pendingWork == 0; });
}

bool MainThreadQueue::HasPendingWork() const {
    const std::lock_guard lock(mutex);
    return pendingWork > 0;
}

void MainThreadQueue::Drain() {
    {
        const std::lock_guard lock(mutex);
        if (posted.empty()) return;
        running.swap(posted);
    }
    for (auto& work : running) work();
    running.clear();
}

}  // namespace engine
