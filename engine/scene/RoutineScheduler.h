#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class Component;
class Time;

// Owns the running timed routines and resumes each once per frame when its wait is over.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    void Start(const Component& owner, Routine routine);
    void StopAll(const Component& owner);
    // The frame's routine pass.
    void ResumeDue();
    std::size_t RunningCount(const Component& owner) const;
    std::size_t RunningCount() const;
    // The game time at which the earliest routine wants to resume: the current time for one that waits a frame,
    // nothing when none runs.
    std::optional<double> NextResumeTime() const;

private:
    struct Entry {
        Routine::Handle handle;
        const Component* owner = nullptr;
        int suspendedInFrame = 0;
        double resumeAt = 0.0;
        bool stopped = false;
    };

    bool IsDue(const Entry& entry) const;
    // Runs one step; false when the routine has finished (or failed, which is logged).
    bool Step(Entry& entry);
    void Compact();

    const Time& time;
    std::vector<Entry> entries;
    Routine::Handle running;
};

}  // namespace engine
