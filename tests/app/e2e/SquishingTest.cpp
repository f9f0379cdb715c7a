/*
 * Plays scripts against the real program and compares the state it dumps at the end: squish sound,
 * slime physics, both pickers, the slime editor and keyboard control. State is written once per
 * run, so the length given with --seconds decides which moment a test sees, such as a finger still
 * down or a slime long at rest. Expected slimes come from the shipped data files, which lets the
 * tests follow changes to the catalogue.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ScriptSteps.h"
#include "SquishRun.h"
#include "engine/portable/NumberText.h"
#include "tests/support/BuildPaths.h"

namespace {

using nlohmann::json;
using squish::testing::Accepted;
using squish::testing::ShippedSlimes;
using squish::testing::SlimeY;
using squish::testing::SquishRun;

// The drag lasts from 1.0 to 4.0 s, just as long as the run. The state is therefore taken with the
// sound still playing and the slime still dented, and the progress comes to about the drag's 3 s.
TEST(Squishing, ThreeSecondsOfDraggingPlayTheSoundAndCountAsProgress) {
    SquishRun run;
    ASSERT_EQ(
        run.Run(
            Accepted({{{"at", 1.0},
                       {"drag", {{"finger", 0}, {"from", {0.35, SlimeY}}, {"to", {0.65, SlimeY}}, {"seconds", 3.0}}}}}),
            {"--seconds", "4.0"}),
        0)
        << run.Output();
    const json state = run.State();
    EXPECT_EQ(state["sound"]["squishPlaying"], true);
    EXPECT_GT(state["sound"]["squishVolume"].get<double>(), 0.5);
    EXPECT_NEAR(state["progressTime"].get<double>(), 3.0, 0.1);
    EXPECT_GT(state["deformer"]["maxDisplacement"].get<double>(), 0.0) << "the finger dents the slime";
    EXPECT_EQ(state["deformer"]["resting"], false);
    // A float of 0.1 widened to double is 0.10000000149011612. The dump must hold the short 0.1
    // instead, so each number is read back as a float and its shortest form compared exactly.
    for (const json& number : {state["progressTime"], state["sound"]["squishVolume"],
                               state["deformer"]["maxDisplacement"], state["deformer"]["currentSlime"]["damping"]})
        EXPECT_EQ(number.get<double>(), engine::ShortestDouble(number.get<float>()))
            << number.dump() << " is not in its float's shortest form";
}

// The finger lifts at 2.0 s, which leaves six seconds to settle. The displacement must then be
// exactly zero, not merely small.
TEST(Squishing, ASlimeLeftAloneAfterADragRestsExactly) {
    SquishRun run;
    ASSERT_EQ(
        run.Run(
            Accepted({{{"at", 1.0},
                       {"drag", {{"finger", 0}, {"from", {0.35, SlimeY}}, {"to", {0.65, SlimeY}}, {"seconds", 1.0}}}}}),
            {"--seconds", "8.0"}),
        0)
        << run.Output();
    const json state = run.State();
    EXPECT_EQ(state["deformer"]["resting"], true);
    EXPECT_EQ(state["deformer"]["maxDisplacement"].get<double>(), 0.0);
}

// The drag would last until 3.5 s but the run stops at 3.0, so the finger is still down when the
// state is taken. Muting must leave the playing flag and the volume as they would be with sound
// on.
TEST(Squishing, SoundOffMutesTheSquishWhileItStillPlaysAndFades) {
    SquishRun run;
    ASSERT_EQ(
        run.Run(
            Accepted({{{"at", 0.8}, {"tap", "ShowSettings:true"}},
                      {{"at", 1.0}, {"tap", "OnSoundToggleClicked"}},
                      {{"at", 1.2}, {"tap", "ShowSettings:false"}},
                      {{"at", 1.5},
                       {"drag", {{"finger", 0}, {"from", {0.35, SlimeY}}, {"to", {0.65, SlimeY}}, {"seconds", 2.0}}}}}),
            {"--seconds", "3.0"}),
        0)
        << run.Output();
    const json sound = run.State()["sound"];
    EXPECT_EQ(sound["enabled"], false);
    EXPECT_EQ(sound["squishMuted"], true);
    EXPECT_EQ(sound["squishPlaying"], true);
    EXPECT_GT(sound["squishVolume"].get<double>(), 0.5) << "the fade goes on under the mute";
}

TEST(Squishing, PickingInTheCarouselAndTheShowcaseChangesTheSlime) {
    SquishRun run;
    ASSERT_EQ(run.Run(Accepted({{{"at", 1.0}, {"cell", {{"picker", "carousel"}, {"index", 2}}}}}), {"--seconds", "2"}),
              0)
        << run.Output();
    json state = run.State();
    const json shipped = ShippedSlimes();
    // Checked before shipped[5] is read below, since indexing a const json array past its end is
    // undefined.
    ASSERT_GT(shipped.size(), 5u) << "the tests pick the third and the sixth slime";
    const json catalogue = state["catalogue"];
    EXPECT_EQ(catalogue.size(), shipped.size());
    EXPECT_EQ(state["selectedSlimeId"], shipped[2]["id"]);
    EXPECT_EQ(state["material"], shipped[2]["material"]["name"]);
    EXPECT_FLOAT_EQ(state["deformer"]["currentSlime"]["springForce"].get<float>(),
                    shipped[2]["slime"]["springForce"].get<float>());

    // A new data dir, so the showcase pick starts from the default slime and not from the carousel
    // pick above.
    SquishRun fresh;
    ASSERT_EQ(fresh.Run(Accepted({{{"at", 1.0}, {"tap", "ShowAllSlimesScreen"}},
                                  {{"at", 2.0}, {"cell", {{"picker", "showcase"}, {"index", 5}}}},
                                  {{"at", 3.0}, {"tap", "HideAllSlimesScreen"}}}),
                        {"--seconds", "4"}),
              0)
        << fresh.Output();
    state = fresh.State();
    EXPECT_EQ(state["selectedSlimeId"], shipped[5]["id"]);
    EXPECT_EQ(state["material"], shipped[5]["material"]["name"]);
    EXPECT_EQ(state["carousel"]["selectedIndex"], 5) << "a showcase pick moves the carousel too";
    EXPECT_NEAR(state["carousel"]["position"].get<double>(), 5.0, 1e-3);
}

TEST(Squishing, TheCarouselGoesTheShortWayRoundAndCountsItsPositionUnwrapped) {
    // Picks the last slime and then the one before it. With ten slimes, index 9 is one step left
    // of 0 and index 8 is two, so the position ends at -2 and not 8, while selectedIndex stays in
    // the range 0 to 9.
    const int last = static_cast<int>(ShippedSlimes().size()) - 1;
    SquishRun run;
    ASSERT_EQ(run.Run(Accepted({{{"at", 1.0}, {"cell", {{"picker", "carousel"}, {"index", last}}}},
                                {{"at", 2.0}, {"cell", {{"picker", "carousel"}, {"index", last - 1}}}}}),
                      {"--seconds", "3"}),
              0)
        << run.Output();
    const json state = run.State();
    EXPECT_EQ(state["carousel"]["selectedIndex"], last - 1);
    EXPECT_NEAR(state["carousel"]["position"].get<double>(), -2.0, 1e-3) << "two steps left of the start";
    EXPECT_EQ(state["selectedSlimeId"], state["catalogue"][last - 1]);
}

TEST(Squishing, AMadeSlimeJoinsBothPickersAndAPickOfItShowsInBoth) {
    // Made slimes go after the shipped ones, so the first one's index equals the number shipped.
    const int made = static_cast<int>(ShippedSlimes().size());
    const int pageSize = json::parse(
        std::ifstream(squish::testing::BuildPaths::Assets() + "/Data/MainScene.json"))["maxItemsCountInOnePage"];
    // With nine cells to a page, the second page holds 9 to 17; a made slime at 18 would need
    // another swipe than the single one in the script.
    ASSERT_LT(made, 2 * pageSize) << "the made slime must be on the showcase's second page";
    SquishRun run;
    // The showcase is filled once before the slime is made. Making it brings its cell into the carousel's view,
    // between the last catalogue slime and the first.
    ASSERT_EQ(
        run.Run(Accepted({{{"at", 1.0}, {"tap", "ShowAllSlimesScreen"}},
                          {{"at", 1.5}, {"tap", "HideAllSlimesScreen"}},
                          {{"at", 2.0}, {"tap", "ShowUserSlimeScreen"}},
                          {{"at", 2.5}, {"tap", "Close"}},
                          {{"at", 2.8}, {"cell", {{"picker", "carousel"}, {"index", 1}}}},
                          {{"at", 3.5}, {"tap", "ShowAllSlimesScreen"}},
                          // Swipe the showcase on to its second page, where the made slime is the last.
                          {{"at", 4.0},
                           {"drag", {{"finger", 0}, {"from", {0.8, 0.55}}, {"to", {0.2, 0.55}}, {"seconds", 0.3}}}},
                          {{"at", 5.0}, {"cell", {{"picker", "showcase"}, {"index", made}}}},
                          {{"at", 5.5}, {"tap", "HideAllSlimesScreen"}}}),
                {"--seconds", "6.5"}),
        0)
        << run.Output();
    const json state = run.State();
    ASSERT_EQ(state["catalogue"].size(), made + 1u);
    EXPECT_EQ(state["selectedSlimeId"], state["catalogue"][made]);
    EXPECT_EQ(state["carousel"]["selectedIndex"], made) << "the carousel has a cell for it and highlights it";
    // The pick at 2.8 s left the carousel at 1. Going left from there passes 0 and then wraps to
    // the made slime, the last cell, so the position is 1 - 2 = -1.
    EXPECT_NEAR(state["carousel"]["position"].get<double>(), -1.0, 1e-3) << "one step left of the first slime";
}

TEST(Squishing, TheEditorMakesAndSelectsANewSlimeWhoseSlidersChangeThePhysicsLive) {
    SquishRun run;
    ASSERT_EQ(run.Run(Accepted({{{"at", 1.0}, {"tap", "ShowUserSlimeScreen"}},
                                {{"at", 1.5}, {"slider", {{"name", "forceSettingSlider"}, {"value", 55}}}},
                                {{"at", 1.6}, {"slider", {{"name", "dampingSettingSlider"}, {"value", 9}}}}}),
                      {"--seconds", "2"}),
              0)
        << run.Output();
    const json state = run.State();
    ASSERT_EQ(state["catalogue"].size(), ShippedSlimes().size() + 1) << "the made slime joins the catalogue";
    // The new slime is the last entry, and its id is made at run time, so the test takes it from
    // the dump.
    const std::string made = state["catalogue"].back();
    EXPECT_EQ(made.size(), 36u) << made;
    EXPECT_EQ(state["selectedSlimeId"], made);
    EXPECT_EQ(state["material"], "My Slime");
    EXPECT_FLOAT_EQ(state["deformer"]["currentSlime"]["force"].get<float>(), 55.0f);
    EXPECT_FLOAT_EQ(state["deformer"]["currentSlime"]["damping"].get<float>(), 9.0f);
    // The script never closes the editor, so its popup is still listed, ahead of the main one.
    EXPECT_EQ(state["popups"], json({"UserSlime", "Slime"}));
}

}  // namespace

namespace {

using nlohmann::json;
using squish::testing::ShippedSlimes;
using squish::testing::SquishRun;

// Key steps 0.6 s apart, the first at `from`. A run has to outlast them: the twelve keys below
// start at 1.0 s and end at 7.6 s, inside the 9 s run.
json Keys(double from, std::initializer_list<const char*> keys) {
    json steps = json::array();
    double at = from;
    for (const char* key : keys) {
        steps.push_back({{"at", at}, {"key", key}});
        at += 0.6;
    }
    return steps;
}

TEST(Keyboard, TabWalksTheTopPopupInReadingOrderAndEnterOrSpaceTapsTheFocusedControl) {
    SquishRun run;
    json steps = json::array({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}}});
    // The gear first; Enter opens the settings, where Tab starts again at the first switch and Shift+Tab wraps
    // to the last control (close). Closing takes the focus away; Right and Left then step the carousel.
    for (const json& step : Keys(1.0, {"Tab", "Enter", "Tab", "Space", "Tab", "Shift+Tab", "Shift+Tab", "Enter",
                                       "Right", "Left", "Left", "Tab"}))
        steps.push_back(step);
    ASSERT_EQ(run.Run({{"steps", steps}}, {"--seconds", "9"}), 0) << run.Output();
    // After Space on the first switch, Tab goes to the second, Shift+Tab back to the first, and
    // the next Shift+Tab wraps to close. Right, Left, Left then take the carousel from 0 to 1, 0
    // and -1, which is the last slime. The final Tab puts the focus on the gear again.
    const json state = run.State();
    EXPECT_EQ(state["sound"]["enabled"], false) << "Space on the sound switch";
    EXPECT_EQ(state["popups"], json({"Slime"})) << "Enter on close";
    EXPECT_EQ(state["focus"], "ShowSettings:true");
    EXPECT_EQ(state["carousel"]["selectedIndex"], ShippedSlimes().size() - 1)
        << "Left from the first wraps to the last";
    EXPECT_NEAR(state["carousel"]["position"].get<double>(), -1.0, 1e-3);
}

TEST(Keyboard, FocusIsNullAtStartAndLeftAndRightMoveAFocusedSliderByOneStep) {
    std::vector<double> forces;
    // Each key gets a run of its own, so both start from the slider's initial value. Right must
    // then end above Left, whatever the size of a step.
    for (const char* key : {"Right", "Left"}) {
        SquishRun run;
        json steps =
            json::array({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}}, {{"at", 1.0}, {"tap", "ShowUserSlimeScreen"}}});
        // The keep switch comes first in reading order, then the first slider.
        for (const json& step : Keys(1.6, {"Tab", "Tab", key})) steps.push_back(step);
        ASSERT_EQ(run.Run({{"steps", steps}}, {"--seconds", "3.5"}), 0) << run.Output();
        const json state = run.State();
        EXPECT_EQ(state["focus"], "forceSettingSlider");
        forces.push_back(state["deformer"]["currentSlime"]["force"].get<double>());
    }
    EXPECT_GT(forces[0], forces[1]);

    SquishRun fresh;
    // Without a script no key is ever pressed, so nothing can have taken the focus.
    ASSERT_EQ(fresh.Run(nullptr, {"--seconds", "0.5"}), 0);
    EXPECT_TRUE(fresh.State()["focus"].is_null());
}

}  // namespace
