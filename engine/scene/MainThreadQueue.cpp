/*
 * Brings work to the main thread by two paths: callables posted under the mutex, and timers kept
 * without a lock for the main thread alone. Drain runs due timers first, then swaps the posted
 * list out and runs it. Tokens and timers share one counter, pendingWork, which EndWork lowers and
 * WaitForPendingWork waits on until it reaches zero.
 */
#include "engine/scene/MainThreadQueue.h"

#include <algorithm>

namespace engine {

void MainThreadQueue::WorkToken::Release() {
    // Clears the pointer before the call, so a second Release can't lower the count again.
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

std::optional<MainThreadQueue::Clock::time_point> MainThreadQueue::NextTimerDue() const {
    const auto earliest = std::min_element(timers.begin(), timers.end(),
                                           [](const TimerEntry& a, const TimerEntry& b) { return a.due < b.due; });
    if (earliest == timers.end()) return std::nullopt;
    return earliest->due;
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

void MainThreadQueue::Timer::Cancel() {
    if (queue) std::exchange(queue, nullptr)->CancelTimer(id);
}

MainThreadQueue::Timer MainThreadQueue::RunAfter(std::chrono::milliseconds delay, TimedWork work) {
    {
        const std::lock_guard lock(mutex);
        ++pendingWork;
    }
    timers.push_back({++lastTimerId, Clock::now() + delay, std::move(work)});
    return Timer(this, lastTimerId);
}

MainThreadQueue::TimerEntry* MainThreadQueue::FindTimer(std::uint64_t id) {
    const auto found = std::find_if(timers.begin(), timers.end(), [id](const TimerEntry& t) { return t.id == id; });
    return found == timers.end() ? nullptr : &*found;
}

void MainThreadQueue::CancelTimer(std::uint64_t id) {
    // A finished timer's id is no longer found, so cancelling it late leaves pendingWork alone.
    TimerEntry* entry = FindTimer(id);
    if (!entry) return;
    timers.erase(timers.begin() + (entry - timers.data()));
    EndWork();
}

void MainThreadQueue::RunTimers(bool dueOnly) {
    if (timers.empty()) return;
    const Clock::time_point now = Clock::now();
    // By id, not by entry: the work may start or cancel timers, which moves the entries.
    timersToRun.clear();
    for (const TimerEntry& timer : timers)
        if (!dueOnly || timer.due <= now) timersToRun.push_back(timer.id);
    // With 1, 2 and 3 collected, if 1 cancels 2, the lookup for 2 finds nothing and 3 still runs.
    for (const std::uint64_t id : timersToRun) RunTimer(id);
}

void MainThreadQueue::RunTimer(std::uint64_t id) {
    TimerEntry* entry = FindTimer(id);
    // Empty work means this timer is already running further up the stack, as when its work calls
    // WaitForPendingWork.
    if (!entry || !entry->work) return;
    // Moved out of the entry, so cancelling the timer from inside its own work doesn't destroy the
    // callable being run.
    TimedWork work = std::exchange(entry->work, nullptr);
    const bool done = work();
    entry = FindTimer(id);
    // Gone: cancelled while it ran.
    if (!entry) return;
    if (!done) {
        entry->work = std::move(work);
        return;
    }
    CancelTimer(id);
}

bool MainThreadQueue::WaitForPendingWork(std::chrono::milliseconds timeout) {
    // Done before locking, since ending a timer takes the same mutex. A timer that returns false
    // still counts as pending.
    RunTimers(false);
    std::unique_lock lock(mutex);
    return idle.wait_for(lock, timeout, [this] { return pendingWork == 0; });
}

bool MainThreadQueue::HasPendingWork() const {
    const std::lock_guard lock(mutex);
    return pendingWork > 0;
}

void MainThreadQueue::Drain() {
    RunTimers(true);
    {
        const std::lock_guard lock(mutex);
        if (posted.empty()) return;
        running.swap(posted);
    }
    // Runs with the lock released, so the work can call Post without deadlocking.
    for (auto& work : running) work();
    running.clear();
}

}  // namespace engine
