/*
 * Records a session, replays the recording in a second SquishRun with its own empty data dir, and
 * compares the two final state summaries. The recording is itself a script: it holds the input
 * steps and the length of every frame, so the replay advances exactly as the first run did.
 * ExpectSameState does the comparing, after WithoutUserSlimeIds has removed the one value that
 * differs by design. The last test feeds frame times in by hand, good and bad.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "SquishRun.h"

namespace {

using nlohmann::json;
using squish::testing::ShippedSlimes;
using squish::testing::SquishRun;

// Equal up to float noise; names the path of the first difference.
void ExpectSameState(const json& expected, const json& actual, const std::string& path = "state") {
    // Numbers come before the type check because JSON keeps 1 and 1.0 as different types. The
    // tolerance grows with the value: 0.0001 up to 1, but 0.02 at 200.
    if (expected.is_number() && actual.is_number()) {
        const double a = expected.get<double>(), b = actual.get<double>();
        EXPECT_LE(std::fabs(a - b), 1e-4 * std::max(1.0, std::fabs(a))) << path << ": " << a << " vs " << b;
        return;
    }
    // An ASSERT leaves only the current call, so a mismatch in one branch doesn't stop the callers
    // from comparing the rest.
    ASSERT_EQ(expected.type(), actual.type()) << path;
    if (expected.is_object()) {
        // Equal sizes, together with every expected key being found, mean that neither side has a
        // key the other lacks.
        ASSERT_EQ(expected.size(), actual.size()) << path;
        for (const auto& [key, value] : expected.items()) {
            ASSERT_TRUE(actual.contains(key)) << path << "." << key;
            ExpectSameState(value, actual[key], path + "." + key);
        }
    } else if (expected.is_array()) {
        ASSERT_EQ(expected.size(), actual.size()) << path;
        for (std::size_t i = 0; i < expected.size(); ++i)
            ExpectSameState(expected[i], actual[i], path + "[" + std::to_string(i) + "]");
    } else {
        EXPECT_EQ(expected, actual) << path;
    }
}

// A made slime gets a new id every run; everything else must come out the same.
json WithoutUserSlimeIds(json state) {
    // The made slime is taken to be the last in the catalogue, so this fits only a session that
    // made one; the catalogue's size is checked before the call.
    const std::string made = state["catalogue"].back();
    state["catalogue"].back() = "user slime";
    // The selection is replaced only if it points at the made slime, so a replay that selected a
    // different one still fails.
    if (state["selectedSlimeId"] == made) state["selectedSlimeId"] = "user slime";
    return state;
}

TEST(RecordReplay, AReplayOfARecordedSessionOnAFreshDataDirReachesTheSameState) {
    const json session = {
        {"steps",
         {{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}},
          {{"at", 1.0}, {"drag", {{"finger", 0}, {"from", {0.35, 0.6}}, {"to", {0.6, 0.5}}, {"seconds", 1.5}}}},
          {{"at", 1.2}, {"touch", {{{"finger", 1}, {"x", 0.5}, {"y", 0.6}, {"phase", "began"}, {"pressure", 0.9}}}}},
          {{"at", 1.5}, {"touch", {{{"finger", 1}, {"x", 0.55}, {"y", 0.62}, {"phase", "moved"}, {"pressure", 0.9}}}}},
          {{"at", 1.7}, {"touch", {{{"finger", 1}, {"x", 0.55}, {"y", 0.62}, {"phase", "ended"}}}}},
          {{"at", 3.0}, {"tap", "ShowSettings:true"}},
          {{"at", 3.4}, {"tap", "OnSoundToggleClicked"}},
          {{"at", 3.8}, {"key", "Escape"}},
          {{"at", 4.2}, {"cell", {{"picker", "carousel"}, {"index", 2}}}},
          {{"at", 4.8}, {"tap", "ShowUserSlimeScreen"}},
          {{"at", 5.3}, {"slider", {{"name", "forceSettingSlider"}, {"value", 55}}}},
          // On the slime above the editor's sheet at every phone's aspect, the browser's 9:19.5 as the native 9:16.
          {{"at", 5.6}, {"drag", {{"finger", 0}, {"from", {0.4, 0.62}}, {"to", {0.5, 0.58}}, {"seconds", 0.5}}}},
          // A finger held still: the recording writes it once.
          {{"at", 5.7}, {"drag", {{"finger", 2}, {"from", {0.45, 0.6}}, {"to", {0.45, 0.6}}, {"seconds", 0.6}}}}}}};
    SquishRun recorded;
    const std::string recording = (recorded.DataDir() / "recording.json").string();
    ASSERT_EQ(recorded.Run(session, {"--seconds", "6.5", "--record", recording}), 0) << recorded.Output();
    const json file = json::parse(std::ifstream(recording));
    // Frame times are stored as pairs of length and count: 6.5 seconds at 60 frames a second are
    // 390 equal frames.
    EXPECT_EQ(file["frameTimes"], json::parse("[[0.016666668, 390]]")) << "one per frame, all alike";
    int held = 0;
    // A touch with an until time stands for a finger that stays put. Only finger 2's drag starts
    // and ends at the same point, so just one is expected.
    for (const json& step : file["steps"])
        for (const json& touch : step.value("touch", json::array())) held += touch.contains("until");
    EXPECT_EQ(held, 1) << file.dump();

    SquishRun replayed;
    // The limit is far above the 6.5 recorded seconds, so it can't cut the replay short.
    ASSERT_EQ(replayed.Run(file, {"--seconds", "60"}), 0) << replayed.Output();
    const json state = recorded.State();
    EXPECT_EQ(state["catalogue"].size(), ShippedSlimes().size() + 1) << "the session made a slime";
    EXPECT_EQ(state["sound"]["enabled"], false);
    ExpectSameState(WithoutUserSlimeIds(state), WithoutUserSlimeIds(replayed.State()));
}

// The keyboard presses controls itself, so a recording holds the keys alone and its replay presses each once.
TEST(RecordReplay, KeyPressesOnControlsReplayOnce) {
    // The consent is tapped rather than pressed, which gives the count below its single tap.
    json steps = json::array({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}}});
    double at = 1.0;
    // The keys fall at 1.0, 1.6, 2.2 and 2.8 s, well inside the four-second run. Tab moves the
    // focus and the key after it presses the focused control: Enter opens the settings, Space
    // flips the sound switch.
    for (const char* key : {"Tab", "Enter", "Tab", "Space"}) {
        steps.push_back({{"at", at}, {"key", key}});
        at += 0.6;
    }
    SquishRun recorded;
    const std::string recording = (recorded.DataDir() / "keys.json").string();
    ASSERT_EQ(recorded.Run({{"steps", steps}}, {"--seconds", "4", "--record", recording}), 0) << recorded.Output();
    const json file = json::parse(std::ifstream(recording));
    int taps = 0, keys = 0;
    for (const json& step : file["steps"]) {
        // A control pressed by key must not be recorded as a tap or touch as well, or the replay
        // would press it twice and flip the switch back.
        taps += step.contains("tap") || step.contains("touch");
        keys += step.contains("key");
    }
    EXPECT_EQ(taps, 1) << "only the consent's tap: " << file.dump();
    EXPECT_EQ(keys, 4);

    SquishRun replayed;
    ASSERT_EQ(replayed.Run(file, {"--seconds", "60"}), 0) << replayed.Output();
    EXPECT_EQ(recorded.State()["sound"]["enabled"], false) << "Space on the sound switch";
    EXPECT_EQ(recorded.State()["popups"], json({"Settings", "Slime"}));
    ExpectSameState(recorded.State(), replayed.State());
}

TEST(RecordReplay, FrameTimesStepTheRunAndBadOnesAreABadScript) {
    SquishRun run;
    const std::string recording = (run.DataDir() / "again.json").string();
    // Four frames of a quarter second make the second; without the list it would take sixty.
    ASSERT_EQ(run.Run({{"steps", json::array()}, {"frameTimes", {0.25, 0.25, 0.25, 0.25}}},
                      {"--seconds", "1", "--record", recording}),
              0)
        << run.Output();
    // The lengths went in as a plain list and come out joined into one pair, since neighbouring
    // equal frames are counted together.
    EXPECT_EQ(json::parse(std::ifstream(recording))["frameTimes"], json::parse("[[0.25, 4]]"));

    SquishRun bad;
    // One negative length makes the whole script bad, even though the run asks for a single frame
    // and the first length is fine.
    EXPECT_EQ(bad.Run({{"steps", json::array()}, {"frameTimes", {0.1, -1}}}, {"--frames", "1"}), 3);
    EXPECT_NE(bad.Output().find("frameTimes"), std::string::npos) << bad.Output();
    // A pressure of 2 is out of range, and the message must name the field.
    EXPECT_EQ(bad.Run({{"steps",
                        {{{"at", 0},
                          {"touch", {{{"finger", 0}, {"x", 0.5}, {"y", 0.5}, {"phase", "began"}, {"pressure", 2}}}}}}}},
                      {"--frames", "1"}),
              3);
    EXPECT_NE(bad.Output().find("pressure"), std::string::npos) << bad.Output();
}

}  // namespace
