#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

// Work posted from other threads, run on the main thread once per frame. Work under way elsewhere holds a
// token, so a headless run can wait for its result before the next frame and a run that ends lets it land.
class MainThreadQueue {
public:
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

    void Post(std::function<void()> work);
    // Marks work under way on another thread; release the token after posting its result.
    WorkToken BeginWork();
    // Waits until no work token is held; false when the timeout ran out first.
    bool WaitForPendingWork(std::chrono::milliseconds timeout);
    bool HasPendingWork() const;
    // Whether anything was posted that the next drain would run.
    bool HasPosted() const;
    // Called on the posting thread after each post, so a loop that sleeps until something happens wakes up.
    // Set it from the main thread; an empty function removes it.
    void SetWakeUp(std::function<void()> wakeUp);
    // Runs everything posted so far; work posted while draining waits for the next drain.
    void Drain();

private:
    void EndWork();

    mutable std::mutex mutex;
    std::condition_variable idle;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> running;
    std::function<void()> wakeUp;
    int pendingWork = 0;
};

}  // namespace engine
