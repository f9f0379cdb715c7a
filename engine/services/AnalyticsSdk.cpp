/*
 * Runs the dependency check in the background and writes accepted calls to the analytics log. A
 * check waits out its delay on a worker or a main-thread timer and stays back while results are
 * held; both paths then meet in Report, which queues the log line and calls the callback. Screens
 * and events are dropped until collection is switched on, while checks and the switch itself are
 * logged regardless.
 */
#include "engine/services/AnalyticsSdk.h"

#include "engine/scene/MainThreadQueue.h"
#include "engine/scene/World.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/storage/JsonWriter.h"

namespace engine {

const char* DependencyStatusName(DependencyStatus status) {
    return status == DependencyStatus::Available ? "available" : "unavailable";
}

AnalyticsSdk::AnalyticsSdk(World& world) : log(world.Get<AnalyticsLog>()), queue(world.GetMainThreadQueue()) {}

AnalyticsSdk::~AnalyticsSdk() {
    // Stop first, so that a check released from a hold sees the stop and reports nothing.
    for (const auto& check : checks) check->RequestStop();
    // A held worker waits on holdReleased, which a stop request does not signal; without this
    // release, joining that worker would never end.
    HoldResults(false);
}

void AnalyticsSdk::CheckAndFixDependenciesAsync(CheckCompleted onCompleted) {
    if (checkPath == CheckPath::MainThreadTimer) {
        StartOnTimer(std::move(onCompleted));
    } else {
        StartOnWorker(std::move(onCompleted));
    }
}

void AnalyticsSdk::StartOnTimer(CheckCompleted onCompleted) {
    timedChecks.push_back(
        queue.RunAfter(checkDelay, [this, status = dependencyStatus, onCompleted = std::move(onCompleted)] {
            // The main thread must not block on the hold, so this path looks at it and returns
            // false, where a worker would wait.
            if (ResultsHeld()) return false;
            Report(status, onCompleted);
            return true;
        }));
}

void AnalyticsSdk::StartOnWorker(CheckCompleted onCompleted) {
    // Taken here rather than on the thread, so there is no moment when the check is under way unmarked.
    MainThreadQueue::WorkToken token = queue.BeginWork();
    checks.push_back(std::make_unique<StoppableWorker>(
        [this, status = dependencyStatus, delay = checkDelay, token = std::move(token),
         onCompleted = std::move(onCompleted)](const StopSignal& stop) mutable {
            RunCheck(stop, status, delay, onCompleted);
            // Given back only after RunCheck has posted its result, so the queue sees either the
            // token or the posted record.
            token.Release();
        }));
}

void AnalyticsSdk::RunCheck(const StopSignal& stop, DependencyStatus status, std::chrono::milliseconds delay,
                            const CheckCompleted& onCompleted) {
    // A stop during the delay or during the hold ends the check here, with neither a log line nor
    // a callback.
    if (!stop.SleepFor(delay) || !WaitWhileHeld(stop)) return;
    Report(status, onCompleted);
}

void AnalyticsSdk::Report(DependencyStatus status, const CheckCompleted& onCompleted) {
    // The log is written on the main thread only, so the record goes through the queue even when a
    // worker reports.
    queue.Post([this, status] { RecordCheck(status); });
    if (onCompleted) onCompleted(status);
}

void AnalyticsSdk::HoldResults(bool hold) {
    {
        std::lock_guard lock(holdMutex);
        held = hold;
    }
    // Notified after the lock is released, so a woken worker can take the mutex at once.
    holdReleased.notify_all();
}

bool AnalyticsSdk::WaitWhileHeld(const StopSignal& stop) {
    std::unique_lock lock(holdMutex);
    holdReleased.wait(lock, [this] { return !held; });
    return !stop.StopRequested();
}

bool AnalyticsSdk::ResultsHeld() {
    std::lock_guard lock(holdMutex);
    return held;
}

void AnalyticsSdk::RecordCheck(DependencyStatus status) {
    JsonWriter line = AnalyticsLog::Begin("sdk", "dependency_check");
    line.Member("status", DependencyStatusName(status));
    log.Append(line);
}

void AnalyticsSdk::SetAnalyticsCollectionEnabled(bool value) {
    collectionEnabled = value;
    JsonWriter line = AnalyticsLog::Begin("sdk", "collection");
    line.Member("value", value);
    log.Append(line);
}

bool AnalyticsSdk::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
    if (!collectionEnabled) return false;
    JsonWriter line = AnalyticsLog::Begin("sdk", "screen");
    line.Member("name", screenName).Member("class", screenClass);
    log.Append(line);
    return true;
}

bool AnalyticsSdk::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    if (!collectionEnabled) return false;
    JsonWriter line = AnalyticsLog::Begin("sdk", "event");
    line.Member("name", name);
    AnalyticsLog::WriteParameters(line, parameters);
    log.Append(line);
    return true;
}

}  // namespace engine
