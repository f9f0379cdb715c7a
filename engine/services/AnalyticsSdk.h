#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/portable/StoppableWorker.h"
#include "engine/scene/MainThreadQueue.h"
#include "engine/scene/Subsystem.h"
#include "engine/services/AnalyticsData.h"

namespace engine {

class AnalyticsLog;
class World;

enum class DependencyStatus { Available, Unavailable };

// Where the dependency check waits out its delay: on a thread of its own, or, in a build with one thread (the
// web's), on a main-thread timer (MainThreadQueue::RunAfter). Either way its result reaches the game through
// the main-thread queue.
enum class CheckPath { WorkerThread, MainThreadTimer };

// "available", "unavailable": the names the command line and analytics.jsonl use.
const char* DependencyStatusName(DependencyStatus status);

// The mobile analytics SDK: a dependency check that must report Available before the SDK is used, a
// collection switch (off until switched on; while off nothing is recorded), current-screen tracking and
// events with named parameters. Checks still under way when the SDK goes are abandoned: their callbacks
// are not called.
class AnalyticsSdk : public Subsystem {
public:
    // The SDK's predefined level-up event and its level parameter.
    static constexpr const char* EventLevelUp = "level_up";
    static constexpr const char* ParameterLevel = "level";
    static constexpr std::chrono::milliseconds DefaultCheckDelay{50};
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr CheckPath DefaultCheckPath = CheckPath::MainThreadTimer;
#else
    static constexpr CheckPath DefaultCheckPath = CheckPath::WorkerThread;
#endif

    using CheckCompleted = std::function<void(DependencyStatus)>;

    explicit AnalyticsSdk(World& world);
    ~AnalyticsSdk() override;

    // What the dependency check reports in this run, and how long it takes on its thread.
    void SetDependencyStatus(DependencyStatus status) { dependencyStatus = status; }
    void SetCheckDelay(std::chrono::milliseconds delay) { checkDelay = delay; }
    // For checks started from now on.
    void SetCheckPath(CheckPath path) { checkPath = path; }

    // Starts the check on its path. After the delay the result is recorded (on the main thread, through the
    // main-thread queue) and the callback is called on the check's thread (the worker's, or the main thread
    // on the timer path); callers hand their own follow-up to the main thread. The check counts as pending
    // work of the main-thread queue until it has posted, so runs that wait for pending work see its result.
    void CheckAndFixDependenciesAsync(CheckCompleted onCompleted);
    // While held, a check that has finished waits before it reports anything, so that a test can put the
    // result after a frame of its choosing instead of racing the check's thread.
    void HoldResults(bool hold);

    void SetAnalyticsCollectionEnabled(bool value);
    bool CollectionEnabled() const { return collectionEnabled; }
    // False when collection is off and the call was dropped.
    bool SetCurrentScreen(const std::string& screenName, const std::string& screenClass);
    bool LogEvent(const std::string& name, const AnalyticsParameters& parameters);

private:
    void StartOnWorker(CheckCompleted onCompleted);
    void StartOnTimer(CheckCompleted onCompleted);
    void RunCheck(const StopSignal& stop, DependencyStatus status, std::chrono::milliseconds delay,
                  const CheckCompleted& onCompleted);
    void Report(DependencyStatus status, const CheckCompleted& onCompleted);
    void RecordCheck(DependencyStatus status);
    // False when a stop came while the results were held.
    bool WaitWhileHeld(const StopSignal& stop);
    bool ResultsHeld();

    AnalyticsLog& log;
    MainThreadQueue& queue;
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    std::chrono::milliseconds checkDelay = DefaultCheckDelay;
    CheckPath checkPath = DefaultCheckPath;
    bool collectionEnabled = false;
    std::mutex holdMutex;
    std::condition_variable holdReleased;
    bool held = false;

    // Last, so that the threads are stopped (which wakes them) and joined, and the timers cancelled, before
    // anything they use goes.
    std::vector<MainThreadQueue::Timer> timedChecks;
    std::vector<std::unique_ptr<StoppableWorker>> checks;
};

}  // namespace engine
