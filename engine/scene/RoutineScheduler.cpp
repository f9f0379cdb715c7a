/*
 * Steps coroutines on behalf of components. Start runs a routine up to its first wait and stores
 * it as an entry, ResumeDue steps the entries that IsDue accepts, and StopAll marks an owner's
 * entries stopped. Stopped entries keep their slot until Compact runs at the end of the pass, so
 * indexes hold while routines start or stop others. The running handle marks the coroutine now on
 * the stack, whose frame must not be destroyed before it yields.
 */
#include "engine/scene/RoutineScheduler.h"

#include <algorithm>

#include "engine/scene/EngineError.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

// Frame times are floats; summing them lands a hair short of an exact wait now and then.
constexpr double WaitTolerance = 1e-5;

}  // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : time(time) { entries.reserve(64); }

RoutineScheduler::~RoutineScheduler() {
    for (Entry& entry : entries)
        if (entry.handle) entry.handle.destroy();
}

void RoutineScheduler::Start(const Component& owner, Routine routine) {
    Entry entry{routine.Release(), &owner};
    if (!entry.handle) return;
    // The first step runs inside this call, so a routine that finishes without waiting is freed
    // here and is never listed.
    if (Step(entry)) {
        entries.push_back(entry);
    } else {
        entry.handle.destroy();
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (Entry& entry : entries) {
        if (entry.owner != &owner || entry.stopped) continue;
        entry.stopped = true;
        // A routine that stops its own component's routines is still on the stack; it is freed after it yields.
        if (entry.handle != running) {
            entry.handle.destroy();
            entry.handle = {};
        }
    }
}

void RoutineScheduler::ResumeDue() {
    // Routines started during this pass are appended and have already run their first step; IsDue skips them.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].stopped || !IsDue(entries[i])) continue;
        // Step works on a copy because the resumed routine may start others, and the growing
        // vector would leave a reference dangling.
        Entry entry = entries[i];
        const bool alive = Step(entry);
        Entry& slot = entries[i];  // Step may have grown the vector
        // Only the timing goes back; assigning the whole copy would clear a stopped flag that
        // StopAll set during the step.
        slot.suspendedInFrame = entry.suspendedInFrame;
        slot.resumeAt = entry.resumeAt;
        if (!alive || slot.stopped) {
            slot.handle.destroy();
            slot.handle = {};
            slot.stopped = true;
        }
    }
    Compact();
}

std::size_t RoutineScheduler::RunningCount(const Component& owner) const {
    return static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(), [&](const Entry& entry) { return entry.owner == &owner && !entry.stopped; }));
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& entry) { return !entry.stopped; }));
}

std::optional<double> RoutineScheduler::NextResumeTime() const {
    std::optional<double> earliest;
    for (const Entry& entry : entries) {
        if (entry.stopped) continue;
        const bool timed = entry.handle.promise().wait == Routine::Wait::Seconds;
        // The tolerance matches IsDue, so a loop that sleeps until this time finds the routine
        // due.
        const double at = timed ? entry.resumeAt - WaitTolerance : time.GameTime();
        earliest = earliest ? std::min(*earliest, at) : at;
    }
    return earliest;
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
    // A routine suspended in frame 7 can't resume before frame 8, even after a wait of zero
    // seconds.
    if (time.FrameCount() <= entry.suspendedInFrame) return false;
    const auto& promise = entry.handle.promise();
    if (promise.wait == Routine::Wait::Seconds) return time.GameTime() + WaitTolerance >= entry.resumeAt;
    return true;
}

bool RoutineScheduler::Step(Entry& entry) {
    auto& promise = entry.handle.promise();
    // Cleared so that the kind of the previous wait doesn't carry over to the next suspension.
    promise.wait = Routine::Wait::None;
    // Steps nest when a routine starts another, so the outer handle is put back afterwards.
    const Routine::Handle outer = running;
    running = entry.handle;
    entry.handle.resume();
    running = outer;
    if (promise.failure) {
        RunGuarded([&] { std::rethrow_exception(promise.failure); });
        return false;
    }
    if (entry.handle.done()) return false;
    entry.suspendedInFrame = time.FrameCount();
    entry.resumeAt = time.GameTime() + promise.seconds;
    return true;
}

void RoutineScheduler::Compact() {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& entry) { return entry.stopped; }),
                  entries.end());
}

}  // namespace engine
