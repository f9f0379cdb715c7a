/*
 * Checks what AnalyticsController sends to the engine's own analytics service and to the SDK as
 * consent, the dependency check, the settings switch and game events arrive in different orders.
 * Tests raise events through the shared event systems, then step the world so that its main-thread
 * queue delivers the check's result. Both services write to one log, and NewLines returns what was
 * added since its last call, so each comparison also sets the starting point of the next. The
 * whole suite runs once for each check path the build offers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/ui/Animator.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameDataKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/core/GameEventsSystem.h"
#include "game/services/AnalyticsController.h"
#include "tests/support/CheckPaths.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace std::chrono_literals;
using Data = GameDataRepository<GameDataKeys>;

// Builds a catalogue entry. Selecting a slime reports its localization key, not its id: "ice" is
// sent as "slime_ice".
SlimeDataRef Entry(const std::string& id, const std::string& key) {
    auto entry = std::make_shared<SlimeData>();
    entry->idData.id = id;
    entry->storeItemViewData.localization.key = key;
    return entry;
}

// Log lines are compared as whole strings, so the order of the fields and the spacing have to
// match exactly.
const std::string engineOn = R"({"service":"engine","call":"enabled","value":true})";
const std::string engineOff = R"({"service":"engine","call":"enabled","value":false})";
const std::string checkAvailable = R"({"service":"sdk","call":"dependency_check","status":"available"})";
const std::string collectionOn = R"({"service":"sdk","call":"collection","value":true})";
const std::string collectionOff = R"({"service":"sdk","call":"collection","value":false})";

// One screen change makes two SDK lines in this order: a screen call with the name as both name
// and class, then a current_screen event. The name is pasted in without JSON escaping, so use
// plain names here.
std::vector<std::string> ScreenLines(const std::string& name) {
    return {R"({"service":"sdk","call":"screen","name":")" + name + R"(","class":")" + name + R"("})",
            R"({"service":"sdk","call":"event","name":"current_screen","params":{"screen":")" + name + R"("}})"};
}

// Every case on each path the dependency check has in this build (see CheckPaths.h).
class AnalyticsControllerTest : public ::testing::TestWithParam<engine::CheckPath> {
protected:
    // A launch of the main scene with the analytics flag as stored by earlier launches.
    void Launch(bool storedFlag, engine::DependencyStatus status = engine::DependencyStatus::Available) {
        // The flag goes into the store before the load, as the controller takes its starting state
        // from there.
        Data::SaveBool(GameDataKeys::IsAnalyticsEnabled, storedFlag);
        // "plain" has no localization key, which gives the tests a slime that exists but can't be
        // reported.
        catalogue.slimes = {Entry("ice", "slime_ice"), Entry("plain", "")};
        // Status, delay and path are set before the scene exists, so they already apply when
        // consent starts the check.
        test.World().Get<engine::AnalyticsSdk>().SetDependencyStatus(status);
        test.World().Get<engine::AnalyticsSdk>().SetCheckDelay(5ms);
        test.World().Get<engine::AnalyticsSdk>().SetCheckPath(GetParam());
        test.Load([this](engine::World& world) {
            world.CreateGameObject("GameController").AddComponent<GameController>().slimes = &catalogue;
            engine::GameObject& settings = world.CreateGameObject("AnalyticsToggle");
            toggle = &settings.AddComponent<engine::Animator>();
            controller = &world.CreateGameObject("Analytics").AddComponent<AnalyticsController>();
            controller->toggleSettingsAnalyitcsAnimator = toggle;
        });
        test.Step();
        // Throws away what the launch itself logged, so a test's first NewLines call covers only
        // its own actions.
        NewLines();
    }

    static void Screen(const std::string& name) {
        // The key type and the payload type together pick the event system. Screen names and
        // consent share FlowControllerEvent but travel through separate instances, so the payload
        // type must match the listener's.
        GameEventsSystem<FlowControllerEvent, std::string>::Instance().Raise(FlowControllerEvent::ChangedScreen, name);
    }
    static void Consent(bool passed) {
        GameEventsSystem<FlowControllerEvent, bool>::Instance().Raise(FlowControllerEvent::PolicyCheckPassed, passed);
    }
    static void Select(const std::string& id) {
        GameEventsSystem<StoreEvent, std::string>::Instance().Raise(StoreEvent::ItemHasBeenSelected, id);
    }
    static void Level(int level) {
        GameEventsSystem<ProgressSystemValues, int>::Instance().Raise(ProgressSystemValues::CurrentLevel, level);
    }

    // The check posts its result (from its thread, or from its timer, which the wait runs); the next frame's
    // main-thread queue delivers it.
    void LandDependencyCheck() {
        // Waits up to 5 s of real time, since stepping the world doesn't wait for another thread.
        // A failed assertion here leaves only this helper, and the test goes on.
        ASSERT_TRUE(test.World().GetMainThreadQueue().WaitForPendingWork(5s));
        test.Step();
    }
    void ConsentAndLand() {
        Consent(true);
        LandDependencyCheck();
    }

    // What the services accepted since the previous call.
    std::vector<std::string> NewLines() {
        const std::vector<std::string>& lines = test.World().Get<engine::AnalyticsLog>().Lines();
        // Copies from the mark to the end and then moves the mark: with 3 lines already returned
        // and 5 in the log, it gives the last 2 and sets the mark to 5.
        std::vector<std::string> fresh(lines.begin() + static_cast<std::ptrdiff_t>(logged), lines.end());
        logged = lines.size();
        return fresh;
    }

    // Members are destroyed in reverse order, so the world goes first, while the preferences and
    // the catalogue that GameController points to are still alive.
    squish::testing::ScopedPreferences preferences;
    SlimesData catalogue;
    squish::testing::TestWorld test;
    engine::Animator* toggle = nullptr;
    AnalyticsController* controller = nullptr;
    // Index of the first log line that NewLines has not returned yet.
    std::size_t logged = 0;
};

TEST_P(AnalyticsControllerTest, ScreensBeforeConsentAreKeptAndSentInOrderOnceTheSdkIsReady) {
    Launch(false);
    // The list takes every name as it comes, including the empty one and the second "Settings".
    for (const char* name : {"Policy", "Settings", "", "SlimesShowcase", "Settings"}) Screen(name);
    EXPECT_EQ(controller->eventsBeforeAnalyticsEnabled,
              (std::vector<std::string>{"Policy", "Settings", "", "SlimesShowcase", "Settings"}));
    EXPECT_TRUE(NewLines().empty());

    Consent(true);
    // Consent switches the engine service on at once, without waiting for the SDK's check.
    EXPECT_EQ(NewLines(), std::vector<std::string>{engineOn});
    ASSERT_TRUE(test.World().GetMainThreadQueue().WaitForPendingWork(5s));
    // The check has reported on its own thread, but nothing is touched before the main thread runs it.
    EXPECT_FALSE(controller->isAnalyticsSdkReady);
    EXPECT_EQ(controller->eventsBeforeAnalyticsEnabled.size(), 5u);
    test.Step();

    std::vector<std::string> expected = {checkAvailable, collectionOn};
    // The empty name was kept in the list but sends nothing, so four of the five screens make
    // eight lines, after the two from the check and the collection switch.
    for (const char* name : {"Policy", "Settings", "SlimesShowcase", "Settings"})
        for (const std::string& line : ScreenLines(name)) expected.push_back(line);
    EXPECT_EQ(NewLines(), expected);
    EXPECT_TRUE(controller->isAnalyticsSdkReady);
    EXPECT_TRUE(controller->eventsBeforeAnalyticsEnabled.empty());

    // Once the SDK is ready a screen is sent straight away and no longer passes through the list.
    Screen("Rate");
    EXPECT_EQ(NewLines(), ScreenLines("Rate"));
    EXPECT_TRUE(controller->eventsBeforeAnalyticsEnabled.empty());
}

TEST_P(AnalyticsControllerTest, RefusedConsentChangesNothing) {
    Launch(false);
    Consent(false);
    // A refusal queues nothing, and the three frames that follow still leave the log empty.
    EXPECT_FALSE(test.World().GetMainThreadQueue().HasPendingWork());
    test.Step(3);
    Screen("Settings");
    EXPECT_TRUE(NewLines().empty());
    EXPECT_FALSE(controller->isAnalyticsSdkReady);
    EXPECT_FALSE(Data::GetBool(GameDataKeys::IsAnalyticsEnabled));
}

TEST_P(AnalyticsControllerTest, SelectionsAndLevelsReachTheEngineServiceAndTheSdkOnlyOnceReady) {
    Launch(true);
    // With the stored flag on, the engine service records events even before consent. The SDK gets
    // nothing yet.
    Select("ice");
    Level(2);
    EXPECT_EQ(
        NewLines(),
        (std::vector<std::string>{
            R"({"service":"engine","call":"custom_event","name":"Selected Slime","params":{"Slime Name":"slime_ice","slime_ice":1}})",
            R"({"service":"engine","call":"custom_event","name":"Level Up","params":{"Level":2}})"}));

    // Consent logs the engine switch again, although that service was already on from the stored
    // flag.
    ConsentAndLand();
    EXPECT_EQ(NewLines(), (std::vector<std::string>{engineOn, checkAvailable, collectionOn}))
        << "a level from before the SDK was ready is not sent later";
    // Now each event goes to both services, the engine first, with the SDK using its own
    // lower-case names for the event and its parameters.
    Select("ice");
    Level(3);
    EXPECT_EQ(
        NewLines(),
        (std::vector<std::string>{
            R"({"service":"engine","call":"custom_event","name":"Selected Slime","params":{"Slime Name":"slime_ice","slime_ice":1}})",
            R"({"service":"sdk","call":"event","name":"selected_slime","params":{"slime_name":"slime_ice"}})",
            R"({"service":"engine","call":"custom_event","name":"Level Up","params":{"Level":3}})",
            R"({"service":"sdk","call":"event","name":"level_up","params":{"level":3}})"}));

    // "plain" is in the catalogue with an empty key and "unknown" is not there at all. Both end
    // without a line on either service.
    Select("plain");
    Select("unknown");
    EXPECT_TRUE(NewLines().empty()) << "slimes without a localization key send nothing";
}

TEST_P(AnalyticsControllerTest, BeforeConsentTheEngineServiceIsOffAndTheSdkUntouched) {
    Launch(false);
    // The settings switch shows the analytics state through an animator parameter called
    // isSoundEnabled. That name has to stay in step with the animator, whatever the switch
    // controls.
    EXPECT_FALSE(toggle->GetBool("isSoundEnabled"));
    Select("ice");
    Level(2);
    Screen("Settings");
    EXPECT_TRUE(NewLines().empty());
    EXPECT_FALSE(test.World().Get<engine::AnalyticsSdk>().CollectionEnabled());
}

TEST_P(AnalyticsControllerTest, FailedCheckIsLoggedWithItsStatusAndTheSdkIsNeverCalled) {
    Launch(true, engine::DependencyStatus::Unavailable);
    Screen("Settings");
    ConsentAndLand();
    EXPECT_TRUE(test.Log().Contains("Could not resolve all analytics SDK dependencies: unavailable"));
    Screen("Rate");
    Select("ice");
    Level(4);
    // Ten more frames give a late SDK call the chance to show up in the log before the lines are
    // counted.
    test.Step(10);

    const std::vector<std::string> lines = NewLines();
    // Counts the lines by their service field, so any SDK call counts, whatever its kind.
    const auto sdkLines = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find(R"("service":"sdk")") != std::string::npos;
    });
    EXPECT_EQ(sdkLines, 1) << "only the check itself";
    EXPECT_EQ(lines.back(), R"({"service":"engine","call":"custom_event","name":"Level Up","params":{"Level":4}})");
    // The SDK never became ready, so the screens from before and after the failed check both stay
    // in the list.
    EXPECT_EQ(controller->eventsBeforeAnalyticsEnabled, (std::vector<std::string>{"Settings", "Rate"}));
    EXPECT_FALSE(controller->isAnalyticsSdkReady);
}

TEST_P(AnalyticsControllerTest, SwitchingOffAndOnAgainRestoresBothServicesAndTheStoredFlag) {
    Launch(true);
    EXPECT_TRUE(toggle->GetBool("isSoundEnabled"));
    ConsentAndLand();
    // Drops the lines from consent and the check, so the next comparison sees only the click.
    NewLines();

    // The click handler is called directly. It switches the engine service first and the SDK's
    // collection second, in both directions.
    controller->AnalyticsToggleClicked();
    EXPECT_EQ(NewLines(), (std::vector<std::string>{engineOff, collectionOff}));
    EXPECT_FALSE(Data::GetBool(GameDataKeys::IsAnalyticsEnabled));
    EXPECT_FALSE(toggle->GetBool("isSoundEnabled"));
    // The controller still hands this screen to the SDK, which is ready but not collecting. That
    // is why the log and the waiting list both stay empty.
    Screen("Settings");
    Level(5);
    EXPECT_TRUE(NewLines().empty()) << "switched-off services record nothing";
    EXPECT_TRUE(controller->eventsBeforeAnalyticsEnabled.empty()) << "screens still go to the SDK";

    controller->AnalyticsToggleClicked();
    EXPECT_EQ(NewLines(), (std::vector<std::string>{engineOn, collectionOn}));
    EXPECT_TRUE(Data::GetBool(GameDataKeys::IsAnalyticsEnabled));
    EXPECT_TRUE(toggle->GetBool("isSoundEnabled"));
    Screen("Settings");
    EXPECT_EQ(NewLines(), ScreenLines("Settings"));
}

// Run under ThreadSanitizer too: the main thread keeps changing the list while the check runs on its thread.
TEST_P(AnalyticsControllerTest, CompletionTouchesTheListOnlyOnTheMainThread) {
    Launch(false);
    // Replaces the delay set by Launch, and must come before Consent, which starts the check. With
    // no delay the result can arrive in the middle of the loop below.
    test.World().Get<engine::AnalyticsSdk>().SetCheckDelay(0ms);
    Consent(true);
    // However the check's thread and this loop interleave, every screen waits for the main thread's frame.
    std::vector<std::string> expected;
    // No frame runs inside the loop, so even a result that is already queued can't empty the list.
    for (int screen = 0; screen < 500; ++screen) {
        expected.push_back("Screen" + std::to_string(screen));
        Screen(expected.back());
    }
    ASSERT_TRUE(test.World().GetMainThreadQueue().WaitForPendingWork(5s));
    // Waiting only sees that the result is queued. Delivering it takes the Step below, so all 500
    // names must still be here.
    EXPECT_EQ(controller->eventsBeforeAnalyticsEnabled, expected);
    test.Step();

    EXPECT_TRUE(controller->isAnalyticsSdkReady);
    EXPECT_TRUE(controller->eventsBeforeAnalyticsEnabled.empty());
    const std::vector<std::string> lines = NewLines();
    // The engine switch, the check and the collection switch come first, then two lines for each
    // screen: 3 + 2 * 500 = 1003. Index 3 is therefore the first screen's first line.
    ASSERT_EQ(lines.size(), 3 + 2 * expected.size());
    EXPECT_EQ(lines[3], ScreenLines(expected.front())[0]);
    EXPECT_EQ(lines.back(), ScreenLines(expected.back())[1]);
}

TEST_P(AnalyticsControllerTest, ACompletionArrivingAfterTheControllerWentIsDropped) {
    Launch(false);
    engine::AnalyticsSdk& sdk = test.World().Get<engine::AnalyticsSdk>();
    // Keeps the result back until the controller is gone. Without this the check could finish
    // first and the test would prove nothing.
    sdk.HoldResults(true);
    Consent(true);
    test.World().Destroy(controller->GetGameObject());
    // Runs a frame after the request to destroy the object, so the controller is gone before the
    // result is let through.
    test.Step();
    sdk.HoldResults(false);
    LandDependencyCheck();
    // The SDK still logs its own check, but there is no collection line, because turning
    // collection on is the controller's answer to the result.
    EXPECT_EQ(NewLines(), (std::vector<std::string>{engineOn, checkAvailable}));
    Screen("Settings");
    Level(2);
    EXPECT_TRUE(NewLines().empty()) << "the gone controller left no handlers behind";
}

// Makes a separate copy of every test above for each path, with the path in the test's name.
INSTANTIATE_TEST_SUITE_P(Paths, AnalyticsControllerTest, ::testing::ValuesIn(squish::testing::CheckPathsOfThisBuild()),
                         squish::testing::CheckPathTestName);

}  // namespace
