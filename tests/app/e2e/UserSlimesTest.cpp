/*
 * Makes, shares, keeps and edits user slimes through scripts and checks the dumped catalogue,
 * selection and physics values. Which SquishRun a launch uses is what matters: calling Run again
 * on one object restarts the program on its saved data, and a second object stands for another
 * install. Each launch overwrites the state file, so a test that compares launches first copies
 * the earlier state into a json of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScriptSteps.h"
#include "SquishRun.h"

namespace {

using nlohmann::json;
using squish::testing::Script;
using squish::testing::ShippedDefaultSlimeId;
using squish::testing::ShippedSlimes;
using squish::testing::SquishRun;

json Tap(double at, const std::string& button) { return {{"at", at}, {"tap", button}}; }

// Sets the named slider straight to a value at the given time; the editor must have been opened by
// an earlier step.
json Slide(double at, const std::string& name, double value) {
    return {{"at", at}, {"slider", {{"name", name}, {"value", value}}}};
}

// The physics values a slime code has to carry over. The look is not in this list; comparing the
// copied codes covers it.
const char* const FeelFields[] = {"force", "springForce", "damping", "bumpiness"};

// A slime is made and shared in one install; a code pasted in another makes the same slime there, in the
// slime being edited rather than a second one. Copying it again gives the very same code, look included.
TEST(UserSlimes, ACodeCopiedInOneInstallMakesTheSameSlimeInAFreshOne) {
    SquishRun maker;
    ASSERT_EQ(maker.Run(Script({Tap(0.5, "OnAcceptedPolicy"), Tap(1.0, "ShowUserSlimeScreen"),
                                Slide(1.5, "forceSettingSlider", 12.5), Slide(1.6, "springForceSettingSlider", 90),
                                Slide(1.7, "dampingSettingSlider", 3.25), Slide(1.8, "bumpinessSettingSlider", 1.5),
                                Slide(1.9, "hueSettingSlider", 0.6), Slide(2.0, "lightnessSettingSlider", 0.4),
                                Tap(2.1, "SetPattern:Beads"), Tap(2.4, "CopySlimeCode")}),
                        {"--seconds", "3"}),
              0)
        << maker.Output();
    const json made = maker.State();
    const std::string code = made["clipboard"];
    // rfind with position 0 can match only at the very start, so this tests the prefix.
    EXPECT_EQ(code.rfind("SQ1-", 0), 0u) << code;
    EXPECT_EQ(made["toast"]["text"], "Slime code copied");

    // A second install that shares nothing with the first except the code handed over in the
    // script.
    SquishRun taker;
    ASSERT_EQ(taker.Run(Script({Tap(0.5, "OnAcceptedPolicy"),
                                Tap(1.0, "ShowUserSlimeScreen"),
                                {{"at", 1.5}, {"clipboard", code}},
                                Tap(1.6, "PasteSlimeCode"),
                                {{"at", 2.0}, {"clipboard", ""}},
                                Tap(2.1, "CopySlimeCode")}),
                        {"--seconds", "3"}),
              0)
        << taker.Output();
    const json pasted = taker.State();
    // Opening the editor at 1.0 s already made one slime. A paste that made another would give two
    // more than shipped.
    EXPECT_EQ(pasted["catalogue"].size(), ShippedSlimes().size() + 1) << "the paste filled the slime being edited";
    EXPECT_EQ(pasted["selectedSlimeId"], pasted["catalogue"].back());
    for (const char* field : FeelFields)
        EXPECT_EQ(pasted["deformer"]["currentSlime"][field], made["deformer"]["currentSlime"][field]) << field;
    // The step at 2.0 s replaces the clipboard before the copy at 2.1 s, so what is compared here
    // was written by the copy and is not left over from the paste.
    EXPECT_EQ(pasted["clipboard"], code) << "the same look and feel";
}

TEST(UserSlimes, ABadCodeSaysSoAndChangesNothing) {
    SquishRun run;
    ASSERT_EQ(run.Run(Script({Tap(0.5, "OnAcceptedPolicy"),
                              Tap(1.0, "ShowUserSlimeScreen"),
                              {{"at", 1.5}, {"clipboard", "SQ1-0KH1-EW01"}},
                              Tap(1.6, "PasteSlimeCode")}),
                      {"--seconds", "2"}),
              0)
        << run.Output();
    const json state = run.State();
    EXPECT_EQ(state["toast"]["text"], "Part of that slime code is missing");
    // The slime being edited keeps the force it was made with, so a refused code must not have
    // been applied in part.
    EXPECT_FLOAT_EQ(state["deformer"]["currentSlime"]["force"].get<float>(), 30.0f) << "the designer default";
}

// With the switch on, the second launch shows the slime made in the first and starts on it; once the switch is
// off again, the next launch is the seed's: the designer slimes only, and the default picked.
TEST(UserSlimes, KeptSlimesAndThePickSurviveARestartOnlyWhileTheSwitchIsOn) {
    // One object for all the launches: they share its data dir, which is what makes the later ones
    // restarts.
    SquishRun run;
    ASSERT_EQ(run.Run(Script({Tap(0.5, "OnAcceptedPolicy"), Tap(1.0, "ShowSettings:true"),
                              Tap(1.5, "OnKeepSlimesToggleClicked"), Tap(2.0, "ShowSettings:false"),
                              Tap(2.5, "ShowUserSlimeScreen"), Slide(3.0, "forceSettingSlider", 44),
                              Tap(3.2, "SetPattern:Swirl"), Tap(3.5, "Close")}),
                      {"--seconds", "4"}),
              0)
        << run.Output();
    const json first = run.State();
    EXPECT_EQ(first["settings"]["keepSlimes"], true);
    const std::string made = first["catalogue"].back();

    // An empty script: whatever this launch shows comes from the saved data and not from any
    // input.
    ASSERT_EQ(run.Run(Script({}), {"--seconds", "1"}), 0) << run.Output();
    const json second = run.State();
    EXPECT_EQ(second["settings"]["keepSlimes"], true);
    EXPECT_EQ(second["catalogue"], first["catalogue"]);
    EXPECT_EQ(second["selectedSlimeId"], made);
    // The made slime follows the shipped ones, so its index equals their number.
    EXPECT_EQ(second["carousel"]["selectedIndex"], ShippedSlimes().size()) << "and highlighted";
    EXPECT_EQ(second["deformer"]["currentSlime"], first["deformer"]["currentSlime"]);

    ASSERT_EQ(
        run.Run(Script({Tap(1.0, "ShowSettings:true"), Tap(1.5, "OnKeepSlimesToggleClicked")}), {"--seconds", "2"}), 0)
        << run.Output();
    // Switching off removes only what is saved; the running program keeps its catalogue. The state
    // is read before Prefs(), which launches the program again.
    EXPECT_EQ(run.State()["catalogue"].size(), ShippedSlimes().size() + 1) << "the slimes stay for this run";
    const std::string prefs = run.Prefs();
    EXPECT_EQ(prefs.find("KeptUserSlimes"), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("LastSelectedItemId"), std::string::npos) << prefs;

    ASSERT_EQ(run.Run(Script({}), {"--seconds", "1"}), 0) << run.Output();
    const json seed = run.State();
    EXPECT_EQ(seed["settings"]["keepSlimes"], false);
    EXPECT_EQ(seed["catalogue"].size(), ShippedSlimes().size());
    EXPECT_EQ(seed["selectedSlimeId"], ShippedDefaultSlimeId());
}

TEST(UserSlimes, WithTheSwitchOffASecondLaunchIsTheSeeds) {
    SquishRun run;
    ASSERT_EQ(run.Run(Script({Tap(0.5, "OnAcceptedPolicy"), Tap(1.0, "ShowUserSlimeScreen"),
                              Slide(1.5, "forceSettingSlider", 44)}),
                      {"--seconds", "2"}),
              0)
        << run.Output();
    // Same data dir as the launch above, where a slime was made and selected but the switch never
    // touched. Neither the slime nor the pick may come back.
    ASSERT_EQ(run.Run(Script({}), {"--seconds", "1"}), 0) << run.Output();
    const json state = run.State();
    EXPECT_EQ(state["catalogue"].size(), ShippedSlimes().size());
    EXPECT_EQ(state["selectedSlimeId"], ShippedDefaultSlimeId());
    EXPECT_EQ(run.Prefs().find("LastSelectedItemId"), std::string::npos);
}

// The second of two made slimes is picked in the carousel and reopened: its own values show, the change lands in
// it, and nothing new is made. A designer slime offers no edit button.
TEST(UserSlimes, EditUserSlimeReopensTheSelectedMadeSlimeWithoutMakingAnother) {
    // The made slimes get the indices `first` and `first + 1`. The one made at 2.5 s is selected
    // when its editor closes, so the cell step at 3.5 s goes back to the earlier one, whose force
    // was set to 44.
    const int first = static_cast<int>(ShippedSlimes().size());
    SquishRun run;
    ASSERT_EQ(run.Run(Script({Tap(0.5, "OnAcceptedPolicy"),
                              Tap(1.0, "ShowUserSlimeScreen"),
                              Slide(1.5, "forceSettingSlider", 44),
                              Tap(2.0, "Close"),
                              Tap(2.5, "ShowUserSlimeScreen"),
                              Tap(3.0, "Close"),
                              {{"at", 3.5}, {"cell", {{"picker", "carousel"}, {"index", first}}}},
                              Tap(4.0, "EditUserSlime"),
                              Slide(4.5, "dampingSettingSlider", 3),
                              Tap(5.0, "Close")}),
                      {"--seconds", "6"}),
              0)
        << run.Output();
    const json state = run.State();
    // Two openings of the editor by ShowUserSlimeScreen account for the two extra slimes;
    // EditUserSlime must not add a third.
    EXPECT_EQ(state["catalogue"].size(), ShippedSlimes().size() + 2);
    EXPECT_EQ(state["selectedSlimeId"], state["catalogue"][first]);
    EXPECT_EQ(state["deformer"]["currentSlime"]["force"], 44) << "the first slime's own value";
    // Set after reopening, so the change went into the slime that already had force 44.
    EXPECT_EQ(state["deformer"]["currentSlime"]["damping"], 3);

    // The keep switch was never on, so this restart has no made slimes and the default one is
    // picked. Tapping the edit button then has to end the run with status 3 instead of 0.
    ASSERT_EQ(run.Run(Script({Tap(0.5, "EditUserSlime")}), {"--seconds", "1"}), 3) << "a designer slime is picked";
}

}  // namespace
