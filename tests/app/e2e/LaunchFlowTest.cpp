/*
 * Follows a player through the first launches: consent, the rate popup, settings, the reminder and
 * the developer keys. Most tests call Run several times on one SquishRun, and each call is a new
 * launch on the same data dir, so what an earlier launch saved decides which popups the next one
 * shows. The results are read back from the state summary, the stored preferences, the analytics
 * lines, the notifications and the opened addresses. Popup lists name the topmost one first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "ScriptSteps.h"
#include "SquishRun.h"

namespace {

using nlohmann::json;
using squish::testing::Contains;
using squish::testing::Script;
using squish::testing::SquishRun;

std::vector<std::string> SdkScreens(const std::vector<json>& analytics) {
    std::vector<std::string> screens;
    // Lines of other services or calls may lack these keys; the empty default makes them fail the
    // comparison instead of throwing.
    for (const json& line : analytics)
        if (line.value("service", "") == "sdk" && line.value("call", "") == "screen") screens.push_back(line["name"]);
    return screens;
}

// Both lists are checked because an open popup can be hidden: Slime must be open and also visible
// beneath Policy.
TEST(LaunchFlow, FirstLaunchShowsConsentOverTheVisibleMainScreen) {
    SquishRun run;
    ASSERT_EQ(run.Run(nullptr, {"--seconds", "1"}), 0) << run.Output();
    const json state = run.State();
    EXPECT_EQ(state["scene"], "Main");
    EXPECT_EQ(state["popups"], json({"Policy", "Slime"}));
    EXPECT_EQ(state["visiblePopups"], json({"Policy", "Slime"})) << "the consent popup leaves the main screen showing";
    EXPECT_TRUE(SdkScreens(run.Analytics()).empty()) << "nothing reaches the SDK before consent";
}

// The screens shown before consent are held back and then sent in the order they were seen: the
// main screen, the consent over it, and the main screen again once the consent closes.
TEST(LaunchFlow, ConsentSavesTheFlagsAndFlushesTheKeptScreensInOrder) {
    SquishRun run;
    ASSERT_EQ(run.Run(Script({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}}}), {"--seconds", "1.5"}), 0) << run.Output();
    const std::string prefs = run.Prefs();
    EXPECT_TRUE(Contains(prefs, "IsAcceptedPolicy\tint\t1")) << prefs;
    EXPECT_TRUE(Contains(prefs, "IsAnalyticsEnabled\tint\t1")) << prefs;
    EXPECT_TRUE(Contains(prefs, "IsFirstLaunch\tint\t0")) << prefs;
    EXPECT_EQ(SdkScreens(run.Analytics()), (std::vector<std::string>{"Slime", "Policy", "Slime"}));
    EXPECT_EQ(run.State()["popups"], json({"Slime"}));
}

// The three runs are three launches. Consent has to be given in the first, or Policy would still
// be on top in the second.
TEST(LaunchFlow, RatePopupOpensOnceOnTheSecondLaunchAndNothingOnTheThird) {
    SquishRun run;
    ASSERT_EQ(run.Run(Script({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}}}), {"--seconds", "1"}), 0) << run.Output();
    ASSERT_EQ(run.Run(nullptr, {"--seconds", "1"}), 0) << run.Output();
    EXPECT_EQ(run.State()["popups"], json({"Rate", "Slime"}));
    ASSERT_EQ(run.Run(nullptr, {"--seconds", "1"}), 0) << run.Output();
    EXPECT_EQ(run.State()["popups"], json({"Slime"}));
}

TEST(LaunchFlow, BackKeyClosesSettingsButNeverTheConsentPopup) {
    SquishRun run;
    ASSERT_EQ(run.Run(Script({{{"at", 0.5}, {"key", "Escape"}}}), {"--seconds", "1"}), 0) << run.Output();
    EXPECT_EQ(run.State()["popups"], json({"Policy", "Slime"}));
    // The first run left the consent unanswered, so this launch shows it again and has to accept
    // it before the settings can open.
    ASSERT_EQ(run.Run(Script({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}},
                              {{"at", 1.0}, {"tap", "ShowSettings:true"}},
                              {{"at", 1.5}, {"key", "Escape"}}}),
                      {"--seconds", "2"}),
              0)
        << run.Output();
    EXPECT_EQ(run.State()["popups"], json({"Slime"}));
}

TEST(LaunchFlow, SettingsTogglesPersistAcrossLaunches) {
    SquishRun run;
    ASSERT_EQ(run.Run(Script({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}},
                              {{"at", 1.0}, {"tap", "ShowSettings:true"}},
                              {{"at", 1.5}, {"tap", "OnSoundToggleClicked"}},
                              {{"at", 2.0}, {"tap", "AnalyticsToggleClicked"}}}),
                      {"--seconds", "2.5"}),
              0)
        << run.Output();
    // The summary shows the switch in the running program and the preferences show it was saved;
    // the next launch then proves it is read back.
    EXPECT_EQ(run.State()["sound"]["enabled"], false);
    const std::string prefs = run.Prefs();
    EXPECT_TRUE(Contains(prefs, "IsSoundEnabled\tint\t0")) << prefs;
    EXPECT_TRUE(Contains(prefs, "IsAnalyticsEnabled\tint\t0")) << prefs;

    ASSERT_EQ(run.Run(nullptr, {"--seconds", "1"}), 0) << run.Output();
    EXPECT_EQ(run.State()["sound"]["enabled"], false);
    EXPECT_EQ(run.State()["popups"], json({"Policy", "Slime"})) << "analytics off brings the consent back";
}

// One minute before midnight on the 22nd, the reminder falls at 20:00 on the 23rd and repeats
// every 86400 seconds, which is one day. The second launch comes after that first reminder time,
// and the list must still hold a single entry.
TEST(LaunchFlow, FirstLaunchLateAtNightSchedulesTheReminderForEightTheNextDay) {
    SquishRun run;
    ASSERT_EQ(run.Run(nullptr, {"--seconds", "0.5", "--now", "2026-12-22T23:59:00"}), 0) << run.Output();
    const json notifications = run.Notifications();
    ASSERT_EQ(notifications["notifications"].size(), 1u) << notifications.dump();
    EXPECT_EQ(notifications["notifications"][0]["fireTime"], "2026-12-23T20:00:00");
    EXPECT_EQ(notifications["notifications"][0]["repeatInterval"], 86400);
    ASSERT_EQ(run.Run(nullptr, {"--seconds", "0.5", "--now", "2026-12-24T10:00:00"}), 0) << run.Output();
    EXPECT_EQ(run.Notifications()["notifications"].size(), 1u) << "later launches schedule nothing";
}

TEST(LaunchFlow, RateLinkHandsTheStoreAddressOverAndReturnsToTheMainScreen) {
    SquishRun run;
    ASSERT_EQ(run.Run(Script({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}}}), {"--seconds", "1"}), 0) << run.Output();
    // The link sits on the Rate popup, which opens only on the second launch, hence the separate
    // run before this one.
    ASSERT_EQ(run.Run(Script({{{"at", 0.5}, {"tap", "OpenRateLink"}}}), {"--seconds", "1"}), 0) << run.Output();
    EXPECT_EQ(run.Urls(), (std::vector<std::string>{"market://details?id=com.mellowby.squoosh"}));
    EXPECT_EQ(run.State()["popups"], json({"Slime"}));
}

// Two presses in one run must give two files, numbered from 0, so the second doesn't overwrite the
// first.
TEST(LaunchFlow, DeveloperToolsSaveNumberedScreenshotsOnTheSKey) {
    SquishRun run;
    ASSERT_EQ(run.Run(Script({{{"at", 0.5}, {"key", "S"}}, {{"at", 0.7}, {"key", "S"}}}),
                      {"--seconds", "1", "--dev", "--verbose"}),
              0)
        << run.Output();
    EXPECT_TRUE(std::filesystem::exists(run.DataDir() / "ScreenShot_0.png"));
    EXPECT_TRUE(std::filesystem::exists(run.DataDir() / "ScreenShot_1.png"));
    EXPECT_TRUE(Contains(run.Output(), "screenshot: " + (run.DataDir() / "ScreenShot_1.png").string()))
        << "the log says where it went: " << run.Output();
}

TEST(LaunchFlow, TheReducedMotionSwitchIsShownInTheStateAndKeptForTheNextLaunch) {
    SquishRun run;
    ASSERT_EQ(run.Run(Script({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}},
                              {{"at", 1.0}, {"tap", "ShowSettings:true"}},
                              {{"at", 1.5}, {"tap", "OnReducedMotionToggleClicked"}}}),
                      {"--seconds", "2"}),
              0)
        << run.Output();
    EXPECT_EQ(run.State()["settings"]["reducedMotion"], true);
    EXPECT_TRUE(Contains(run.Prefs(), "IsReducedMotionEnabled\tint\t1")) << run.Prefs();
    // No script is given this time, so the value can only come from the store.
    ASSERT_EQ(run.Run(nullptr, {"--seconds", "0.5"}), 0) << run.Output();
    EXPECT_EQ(run.State()["settings"]["reducedMotion"], true);
}

// A bad option ends with 2 and a bad script with 3. The script may be wrong in what it asks, such
// as a tap on a control that doesn't exist, or in its shape, such as steps that aren't a list. The
// message counts steps from zero.
TEST(LaunchFlow, BadCommandLinesAndScriptsEndWithTheirExitCodes) {
    SquishRun run;
    EXPECT_EQ(run.Run(nullptr, {"--fps", "zero"}), 2);
    EXPECT_EQ(run.Run(Script({{{"at", 0.5}, {"tap", "NoSuchButton"}}}), {"--seconds", "1"}), 3);
    EXPECT_TRUE(Contains(run.Output(), "steps[0]")) << run.Output();
    EXPECT_EQ(run.Run(json{{"steps", 5}}), 3);
}

}  // namespace
