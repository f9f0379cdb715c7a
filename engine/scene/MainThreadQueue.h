#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// Work posted from other threads, run on the main thread once per frame. Work under way elsewhere holds a
// token, so a headless run can wait for its result before the next frame and a run that ends lets it land.
//
// Timers are the serial path of such work, for a build with one thread (the web's): what would sleep on a
// thread of its own runs on the main thread instead, in the first drain once its delay has passed. A pending
// timer counts as work under way, and waiting for pending work runs every timer at once, since on one thread
// nothing else would ever bring it on; a headless run therefore sees its result land in the frame after the
// one that started it, as it does with a thread.
class MainThreadQueue {
public:
    using Clock = std::chrono::steady_clock;

    class WorkToken {
    public:
        WorkToken() = default;
        explicit WorkToken(MainThreadQueue* queue) : queue(queue) {}
        WorkToken(WorkToken&& other) noexcept : queue(std::exchange(other.queue, nullptr)) {}
        WorkToken& operator=(WorkToken&& other) noexcept {
            Release();
            queue = std::exchange(other.queue, nullptr);
            return *this;
        }
        WorkToken(const WorkToken&) = delete;
        WorkToken& operator=(const WorkToken&) = delete;
        ~WorkToken() { Release(); }
        void Release();

    private:
        MainThreadQueue* queue = nullptr;
    };

    // A pending timer; letting it go cancels it, so its work never runs.
    class Timer {
    public:
        Timer() = default;
        Timer(MainThreadQueue* queue, std::uint64_t id) : queue(queue), id(id) {}
        Timer(Timer&& other) noexcept : queue(std::exchange(other.queue, nullptr)), id(other.id) {}
        Timer& operator=(Timer&& other) noexcept {
            Cancel();
            queue = std::exchange(other.queue, nullptr);
            id = other.id;
            return *this;
        }
        Timer(const Timer&) = delete;
        Timer& operator=(const Timer&) = delete;
        ~Timer() { Cancel(); }
        void Cancel();

    private:
        MainThreadQueue* queue = nullptr;
        std::uint64_t id = 0;
    };
    // True when the timer is done; false keeps it for the next drain (work that may not report yet).
    using TimedWork = std::function<bool()>;

    void Post(std::function<void()> work);
    // Main thread only: runs the work on the main thread once the delay has passed (see above).
    [[nodiscard]] Timer RunAfter(std::chrono::milliseconds delay, TimedWork work);
    // Marks work under way on another thread; release the token after posting its result.
    WorkToken BeginWork();
    // Runs every timer, then waits until no work token is held; false when the timeout ran out first.
    bool WaitForPendingWork(std::chrono::milliseconds timeout);
    bool HasPendingWork() const;
    // Whether anything was posted that the next drain would run.
    bool HasPosted() const;
    // When the earliest timer is due; none without timers. A loop that sleeps while nothing happens wakes by then.
    std::optional<Clock::time_point> NextTimerDue() const;
    // Called on the posting thread after each post, so a loop that sleeps until something happens wakes up.
    // Set it from the main thread; an empty function removes it.
    void SetWakeUp(std::function<void()> wakeUp);
    // Runs the timers that are due, then everything posted so far; work posted while draining waits for the
    // next drain.
    void Drain();

private:
    struct TimerEntry {
        std::uint64_t id = 0;
        Clock::time_point due;
        TimedWork work;
    };

    void EndWork();
    void RunTimers(bool dueOnly);
    void RunTimer(std::uint64_t id);
    TimerEntry* FindTimer(std::uint64_t id);
    void CancelTimer(std::uint64_t id);

    mutable std::mutex mutex;
    std::condition_variable idle;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> running;
    std::function<void()> wakeUp;
    int pendingWork = 0;
    // The main thread's alone, so no lock guards them.
    std::vector<TimerEntry> timers;
    std::vector<std::uint64_t> timersToRun;
    std::uint64_t lastTimerId = 0;
};

}  // namespace engine
