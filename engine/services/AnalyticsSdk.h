#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/portable/StoppableWorker.h"
#include "engine/scene/Subsystem.h"
#include "engine/services/AnalyticsData.h"

namespace engine {

class AnalyticsLog;
class MainThreadQueue;
class World;

enum class DependencyStatus { Available, Unavailable };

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

    using CheckCompleted = std::function<void(DependencyStatus)>;

    explicit AnalyticsSdk(World& world);
    ~AnalyticsSdk() override;

    // What the dependency check reports in this run, and how long it takes on its thread.
    void SetDependencyStatus(DependencyStatus status) { dependencyStatus = status; }
    void SetCheckDelay(std::chrono::milliseconds delay) { checkDelay = delay; }

    // Starts the check on a thread of its own. After the delay the result is recorded (on the main thread,
    // through the main-thread queue) and the callback is called on that worker thread; callers hand their
    // own follow-up to the main thread. The check holds a main-thread-queue work token until it has posted,
    // so runs that wait for pending work see its result.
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
    void RunCheck(const StopSignal& stop, DependencyStatus status, std::chrono::milliseconds delay,
                  const CheckCompleted& onCompleted);
    void RecordCheck(DependencyStatus status);
    // False when a stop came while the results were held.
    bool WaitWhileHeld(const StopSignal& stop);

    AnalyticsLog& log;
    MainThreadQueue& queue;
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    std::chrono::milliseconds checkDelay = DefaultCheckDelay;
    bool collectionEnabled = false;
    std::mutex holdMutex;
    std::condition_variable holdReleased;
    bool held = false;

    // Last, so that the threads are stopped (which wakes them) and joined before anything they use goes.
    std::vector<std::unique_ptr<StoppableWorker>> checks;
};

}  // namespace engine
