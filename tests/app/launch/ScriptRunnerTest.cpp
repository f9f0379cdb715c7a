/*
 * Drives a script runner against a real world and fake targets, and checks what the scripted steps
 * turn into. Run parses a JSON script, then for each frame lets the runner act, runs the world and
 * stores the touches that frame delivered. The tests read that record by frame index, along with
 * the fakes' state and the runner's error and finished flag. The runner must act before the
 * world's frame, so that its input lands in that same frame.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/ScriptRunner.h"

namespace {

using squish::InputScript;

// Knows just the buttons and sliders a test has put in; an unlisted name is answered as not found,
// which is how a test provokes a step that cannot be carried out.
class FakeTargets : public squish::ScriptTargets {
public:
    std::map<std::string, engine::Vector2> buttons;
    std::map<std::string, float> sliders;
    std::vector<std::string> screenshots;

    std::optional<engine::Vector2> ButtonCentre(const std::string& name) override {
        const auto found = buttons.find(name);
        return found == buttons.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<engine::Vector2> CellCentre(const std::string&, int) override { return std::nullopt; }
    bool SetSlider(const std::string& name, float value) override {
        // Checked first because the index operator below would create the missing slider and hide
        // the wrong name.
        if (!sliders.count(name)) return false;
        sliders[name] = value;
        return true;
    }
    void RequestScreenshot(const std::string& fileName) override { screenshots.push_back(fileName); }
};

// Runs the script frame by frame and records the touches each frame delivered.
class ScriptRunnerTest : public ::testing::Test {
protected:
    // Script positions are fractions of the screen, so this size turns them into round pixels:
    // (0.1, 0.5) becomes (100, 1000).
    void SetUp() override { world.GetScreen().SetSize(1000, 2000); }

    // Returns false as soon as the runner refuses a frame, before that frame runs, so delivered
    // holds completed frames alone. The runner stays a member so that a test can ask for its error
    // afterwards.
    bool Run(const std::string& script, int frames) {
        auto loaded = InputScript::Parse(script, "test.json");
        EXPECT_TRUE(loaded.Ok()) << loaded.error;
        runner = std::make_unique<squish::ScriptRunner>(loaded.steps, targets);
        for (int i = 0; i < frames; ++i) {
            // The runner is given the time at which the coming frame will end: a step at 0.1 is
            // due in the second frame of 0.05 s, which ends there.
            const double end = world.GetTime().GameTime() + frameTime;
            if (!runner->BeforeFrame(world, end, frameTime)) return false;
            world.RunFrame(frameTime);
            // Copied into a vector of its own, so the record of this frame outlasts the next one.
            const auto touches = world.GetInput().Touches();
            delivered.emplace_back(touches.begin(), touches.end());
        }
        return true;
    }

    float frameTime = 0.05f;
    engine::World world;
    FakeTargets targets;
    std::unique_ptr<squish::ScriptRunner> runner;
    std::vector<std::vector<engine::Touch>> delivered;
};

TEST_F(ScriptRunnerTest, DragBeginsMovesFrameByFrameAndLiftsAtTheEnd) {
    ASSERT_TRUE(Run(R"({"steps": [{"at": 0.1, "drag": {"finger": 2, "from": [0.1, 0.5], "to": [0.3, 0.5],
                                                      "seconds": 0.1}}]})",
                    6));
    // The drag lasts 0.1 s, two frames of 0.05 s, so x goes from 100 over 200 to 300. The lift
    // takes a frame of its own at the final position.
    const std::vector<std::pair<engine::TouchPhase, float>> expected = {{engine::TouchPhase::Began, 100.0f},
                                                                        {engine::TouchPhase::Moved, 200.0f},
                                                                        {engine::TouchPhase::Moved, 300.0f},
                                                                        {engine::TouchPhase::Ended, 300.0f}};
    EXPECT_TRUE(delivered[0].empty());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // An assertion rather than an expectation, since the next line reads the first touch and
        // needs it to exist.
        ASSERT_EQ(delivered[i + 1].size(), 1u) << "frame " << i + 1;
        const engine::Touch& touch = delivered[i + 1][0];
        EXPECT_EQ(touch.fingerId, 2);
        EXPECT_EQ(touch.phase, expected[i].first) << "frame " << i + 1;
        EXPECT_NEAR(touch.position.x, expected[i].second, 0.01f) << "frame " << i + 1;
        EXPECT_NEAR(touch.position.y, 1000.0f, 0.01f);
    }
    EXPECT_TRUE(delivered[5].empty());
    EXPECT_TRUE(runner->Finished());
}

TEST_F(ScriptRunnerTest, TapPressesTheButtonCentreForOneFrame) {
    targets.buttons["Close"] = {400, 900};
    ASSERT_TRUE(Run(R"({"steps": [{"at": 0, "tap": "Close"}]})", 3));
    ASSERT_EQ(delivered[0].size(), 1u);
    EXPECT_EQ(delivered[0][0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(delivered[0][0].position, (engine::Vector2{400, 900}));
    ASSERT_EQ(delivered[1].size(), 1u);
    EXPECT_EQ(delivered[1][0].phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(delivered[2].empty());
}

// All four steps fall due within the first frame of 0.05 s. Each of the three taps takes a frame
// to press and one to lift, so they fill six of the eight frames.
TEST_F(ScriptRunnerTest, TapsDueInOneFrameTakeTurnsAndTheStepsAfterThemWait) {
    targets.buttons["A"] = {100, 100};
    targets.buttons["B"] = {200, 200};
    ASSERT_TRUE(Run(R"({"steps": [{"at": 0, "tap": "A"}, {"at": 0.01, "tap": "B"}, {"at": 0.02, "key": "S"},
                                  {"at": 0.03, "tap": "A"}]})",
                    8));
    // The x position tells the buttons apart: 100 is A and 200 is B. Empty frames are dropped, so
    // this list shows the order but not the timing.
    std::vector<std::pair<engine::TouchPhase, float>> taps;
    for (const auto& frame : delivered) {
        ASSERT_LE(frame.size(), 1u) << "one tap at a time";
        if (!frame.empty()) taps.emplace_back(frame[0].phase, frame[0].position.x);
    }
    const std::vector<std::pair<engine::TouchPhase, float>> expected = {
        {engine::TouchPhase::Began, 100.0f}, {engine::TouchPhase::Ended, 100.0f}, {engine::TouchPhase::Began, 200.0f},
        {engine::TouchPhase::Ended, 200.0f}, {engine::TouchPhase::Began, 100.0f}, {engine::TouchPhase::Ended, 100.0f}};
    EXPECT_EQ(taps, expected);
    EXPECT_TRUE(delivered[2].size() == 1 && delivered[2][0].phase == engine::TouchPhase::Began) << "B after A lifted";
    EXPECT_TRUE(runner->Finished());
}

TEST_F(ScriptRunnerTest, StepThatCannotBeCarriedOutStopsTheRunNamingIt) {
    targets.buttons["Close"] = {400, 900};
    EXPECT_FALSE(Run(R"({"steps": [{"at": 0, "tap": "Close"}, {"at": 0.05, "tap": "Nowhere"}]})", 5));
    // Steps are counted from zero, so the second one is steps[1].
    EXPECT_NE(runner->Error().find("steps[1]"), std::string::npos) << runner->Error();
    EXPECT_NE(runner->Error().find("Nowhere"), std::string::npos) << runner->Error();
}

TEST_F(ScriptRunnerTest, KeysSlidersScreenshotsAndQuit) {
    targets.sliders["forceSettingSlider"] = 0.0f;
    ASSERT_TRUE(
        Run(R"({"steps": [{"at": 0, "key": "Escape"}, {"at": 0, "slider": {"name": "forceSettingSlider", "value": 7}},
                                  {"at": 0.05, "screenshot": "a.png"}, {"at": 0.1, "quit": true}]})",
            3));
    // The slider gets the script's number as written, not as a fraction of its range.
    EXPECT_FLOAT_EQ(targets.sliders["forceSettingSlider"], 7.0f);
    EXPECT_EQ(targets.screenshots, (std::vector<std::string>{"a.png"}));
    // Quitting is a request to the world and not a failure, which is why Run still returned true.
    EXPECT_TRUE(world.QuitRequested());
}

}  // namespace
