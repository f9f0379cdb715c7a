/*
 * Checks two analytics services that write to one shared log, and the dependency check that
 * reports asynchronously. Calls pass through a service's own switch and end up as JSON lines, both
 * in memory and in a file in the data folder. The check's result takes a longer way: it waits on a
 * worker thread or a main-thread timer, then passes through the main-thread queue, and is recorded
 * only when a frame runs that queue. The tests pin that order down, along with delays, held
 * results and a world destroyed in the meantime.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/World.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/Application.h"
#include "engine/services/EngineAnalytics.h"
#include "tests/support/CheckPaths.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using engine::AnalyticsSdk;
using engine::DependencyStatus;
using namespace std::chrono_literals;

// Members are built in declaration order and destroyed in reverse: the references need the world,
// and the folder outlives the world that writes into it. The constructor body runs after all of
// them, so the data path is set before a test makes its first call.
struct AnalyticsTest : ::testing::Test {
    AnalyticsTest() { world.Get<engine::Application>().SetDataPath(folder.Path()); }

    const std::vector<std::string>& Lines() { return world.Get<engine::AnalyticsLog>().Lines(); }

    squish::testing::TemporaryFolder folder;
    engine::World world;
    engine::EngineAnalytics& service = world.Get<engine::EngineAnalytics>();
    AnalyticsSdk& sdk = world.Get<AnalyticsSdk>();
};

TEST_F(AnalyticsTest, SwitchedOffServicesAcceptOnlySwitchChanges) {
    // Nothing has been enabled yet, so these calls show that both services start switched off and
    // answer false.
    EXPECT_FALSE(service.CustomEvent("Level Up", {{"Level", 2}}));
    EXPECT_FALSE(sdk.SetCurrentScreen("Settings", "Settings"));
    EXPECT_FALSE(sdk.LogEvent("current_screen", {{"screen", "Settings"}}));
    service.SetEnabled(false);
    sdk.SetAnalyticsCollectionEnabled(false);

    // The three refused calls leave no line, while a switch change is recorded even when it sets
    // the value to false.
    EXPECT_EQ(Lines(), (std::vector<std::string>{R"({"service":"engine","call":"enabled","value":false})",
                                                 R"({"service":"sdk","call":"collection","value":false})"}));
}

TEST_F(AnalyticsTest, AcceptedCallsAreWrittenInTheFileFormat) {
    service.SetEnabled(true);
    service.CustomEvent("Level Up", {{"Level", 2}});
    service.CustomEvent("Selected Slime", {{"Slime Name", "slime_ice"}, {"slime_ice", 1}});
    // Each service has its own switch; enabling the engine's service does not open this one.
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.SetCurrentScreen("Settings", "Settings");
    sdk.LogEvent("current_screen", {{"screen", "Settings"}});
    sdk.LogEvent(AnalyticsSdk::EventLevelUp, {{AnalyticsSdk::ParameterLevel, std::int64_t{3}}});
    // Covers the remaining value types, and text whose quote and newline must be escaped so that
    // the record stays on one line.
    sdk.LogEvent("mixed", {{"ratio", 0.5}, {"flag", true}, {"quote", "a\"b\n"}});

    const std::vector<std::string> expected = {
        R"({"service":"engine","call":"enabled","value":true})",
        R"({"service":"engine","call":"custom_event","name":"Level Up","params":{"Level":2}})",
        R"({"service":"engine","call":"custom_event","name":"Selected Slime","params":{"Slime Name":"slime_ice","slime_ice":1}})",
        R"({"service":"sdk","call":"collection","value":true})",
        R"({"service":"sdk","call":"screen","name":"Settings","class":"Settings"})",
        R"({"service":"sdk","call":"event","name":"current_screen","params":{"screen":"Settings"}})",
        R"({"service":"sdk","call":"event","name":"level_up","params":{"level":3}})",
        R"({"service":"sdk","call":"event","name":"mixed","params":{"ratio":0.5,"flag":true,"quote":"a\"b\n"}})"};
    EXPECT_EQ(Lines(), expected);
    // The log in memory and the file must agree line by line, in the order of the calls.
    EXPECT_EQ(folder.ReadLines("analytics.jsonl"), expected);
}

// On its worker thread, or on the main thread's timer where the build has one thread: either way the result
// waits for the main-thread queue.
class DependencyCheck : public ::testing::TestWithParam<engine::CheckPath> {};

TEST_P(DependencyCheck, ReportsOnItsPathAndIsRecordedThroughTheMainThreadQueue) {
    struct Case {
        DependencyStatus status;
        const char* line;
    };
    for (const Case& c :
         {Case{DependencyStatus::Available, R"({"service":"sdk","call":"dependency_check","status":"available"})"},
          Case{DependencyStatus::Unavailable,
               R"({"service":"sdk","call":"dependency_check","status":"unavailable"})"}}) {
        engine::World checked;
        AnalyticsSdk& checkedSdk = checked.Get<AnalyticsSdk>();
        checkedSdk.SetCheckPath(GetParam());
        checkedSdk.SetDependencyStatus(c.status);
        // Atomic because on the worker path the callback writes it from another thread.
        std::atomic<bool> onMainThread{false};
        std::optional<DependencyStatus> reported;
        const std::thread::id mainThread = std::this_thread::get_id();

        checkedSdk.CheckAndFixDependenciesAsync([&](DependencyStatus status) {
            onMainThread = std::this_thread::get_id() == mainThread;
            // The callback may run on a worker, so it posts the write to reported, which then
            // happens on the main thread when the queue runs.
            checked.GetMainThreadQueue().Post([&reported, status] { reported = status; });
        });
        // The check counts as pending work from the moment it is requested, before a result
        // exists.
        EXPECT_TRUE(checked.GetMainThreadQueue().HasPendingWork());
        // The limit turns a lost result into a failure instead of a hang; ASSERT stops here
        // because the later checks need that result.
        ASSERT_TRUE(checked.GetMainThreadQueue().WaitForPendingWork(5s));
        EXPECT_TRUE(checked.Get<engine::AnalyticsLog>().Lines().empty()) << "recorded before the queue ran";
        EXPECT_FALSE(reported) << "reported before the queue ran";

        // Running a frame works off the queue, which both records the check and carries out the
        // posted write.
        checked.RunFrame(1.0f / 60.0f);
        // Comparing with the parameter tests both directions: the timer path must call back on
        // this thread, the worker path must not.
        EXPECT_EQ(onMainThread, GetParam() == engine::CheckPath::MainThreadTimer);
        EXPECT_EQ(reported, c.status);
        EXPECT_EQ(checked.Get<engine::AnalyticsLog>().Lines(), std::vector<std::string>{c.line});
    }
}

TEST_P(DependencyCheck, AWorldThatGoesAbandonsAPendingCheckAtOnce) {
    // Were the check waited for instead, the world would go only after the delay, with the callback called.
    std::atomic<bool> called{false};
    {
        // The inner scope destroys the world while the check is pending; called lives outside it,
        // so it can still be read afterwards.
        engine::World shortLived;
        AnalyticsSdk& pending = shortLived.Get<AnalyticsSdk>();
        pending.SetCheckPath(GetParam());
        // The delay is far longer than the test should take, so waiting for the check would be
        // plain to see.
        pending.SetCheckDelay(60s);
        pending.CheckAndFixDependenciesAsync([&](DependencyStatus) { called = true; });
        shortLived.RunFrame(1.0f / 60.0f);
    }
    EXPECT_FALSE(called);
}

// The frame loop alone runs a timed check only once its delay has passed; a held result waits for its release.
TEST(DependencyCheckOnTheTimer, WaitsOutItsDelayAndAHold) {
    engine::World world;
    AnalyticsSdk& sdk = world.Get<AnalyticsSdk>();
    sdk.SetCheckPath(engine::CheckPath::MainThreadTimer);
    sdk.SetCheckDelay(60s);
    bool called = false;
    sdk.CheckAndFixDependenciesAsync([&](DependencyStatus) { called = true; });
    // Three frames cover only a twentieth of a second.
    for (int frame = 0; frame < 3; ++frame) world.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(called) << "a minute had not passed";

    // The new delay applies to the next check; the one already started keeps its 60 s, as the last
    // two expectations show.
    sdk.SetCheckDelay(0s);
    sdk.HoldResults(true);
    bool heldCalled = false;
    sdk.CheckAndFixDependenciesAsync([&](DependencyStatus) { heldCalled = true; });
    world.RunFrame(1.0f / 60.0f);
    // With no delay left, only the hold can be keeping this result back.
    EXPECT_FALSE(heldCalled);
    sdk.HoldResults(false);
    world.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(heldCalled);
    EXPECT_FALSE(called);
    EXPECT_TRUE(world.GetMainThreadQueue().HasPendingWork()) << "the minute-long check is still under way";
}

// Runs each parameterized test once per path that this build supports, named after the path.
INSTANTIATE_TEST_SUITE_P(Paths, DependencyCheck, ::testing::ValuesIn(squish::testing::CheckPathsOfThisBuild()),
                         squish::testing::CheckPathTestName);

}  // namespace
