/*
 * Checks the reader of input scripts, JSON files of timed steps with an optional list of frame
 * times. Scripts are parsed from text given here along with a file name for the errors. Good ones
 * must give steps in order of time, with a variant holding the action; bad ones must give no steps
 * and an error that names the file and the place of the fault. Loading from a path is tried with a
 * file that does not exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/InputScript.h"

namespace {

using squish::InputScript;

TEST(InputScript, ReadsEveryActionAndOrdersStepsByTime) {
    // The steps are deliberately out of order: the one at 2.0 is written first but comes third
    // after sorting, behind those at 0.5 and 1.0. Two pairs share a time, at 3.0 and at 5.0, and
    // the checks below expect those to keep the order in which they were written.
    const auto result = InputScript::Parse(R"({"steps": [
        {"at": 2.0, "tap": "ShowSettings:true"},
        {"at": 0.5, "touch": [{"finger": 0, "x": 0.5, "y": 0.45, "phase": "began"},
                              {"finger": 1, "x": 0.1, "y": 0.2, "phase": "stationary"}]},
        {"at": 1.0, "drag": {"finger": 0, "from": [0.5, 0.45], "to": [0.6, 0.5], "seconds": 1.5}},
        {"at": 3.0, "slider": {"name": "forceSettingSlider", "value": 12.5}},
        {"at": 3.0, "cell": {"picker": "showcase", "index": 9}},
        {"at": 4.0, "key": "Escape"},
        {"at": 4.5, "screenshot": "main.png"},
        {"at": 5.0, "quit": true},
        {"at": 5.0, "clipboard": "SQ1-0KH1"}]})",
                                           "s.json");
    ASSERT_TRUE(result.Ok()) << result.error;
    // Asserted because the checks below index up to steps[8].
    ASSERT_EQ(result.steps.size(), 9u);
    // The index is the step's place in the file, counted from zero, and survives sorting: the step
    // at 0.5 was written second. Errors can thus point at what the author of the script wrote.
    EXPECT_EQ(result.steps[0].index, 1);
    // std::get throws if the variant holds another type, so these lines check the kind of action
    // as well as its value.
    const auto& touches = std::get<InputScript::Touches>(result.steps[0].action);
    ASSERT_EQ(touches.points.size(), 2u);
    EXPECT_EQ(touches.points[1].phase, engine::TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(std::get<InputScript::Drag>(result.steps[1].action).seconds, 1.5);
    EXPECT_EQ(std::get<InputScript::Tap>(result.steps[2].action).button, "ShowSettings:true");
    EXPECT_EQ(std::get<InputScript::SliderValue>(result.steps[3].action).name, "forceSettingSlider");
    EXPECT_EQ(std::get<InputScript::Cell>(result.steps[4].action).index, 9);
    EXPECT_EQ(std::get<InputScript::Key>(result.steps[5].action).key, engine::KeyCode::Escape);
    EXPECT_EQ(std::get<InputScript::Screenshot>(result.steps[6].action).fileName, "main.png");
    // Quit carries nothing to compare, so its type is the whole check.
    EXPECT_TRUE(std::holds_alternative<InputScript::Quit>(result.steps[7].action));
    EXPECT_EQ(std::get<InputScript::ClipboardText>(result.steps[8].action).text, "SQ1-0KH1");
}

TEST(InputScript, MalformedStepsAreRefusedNamingTheStep) {
    struct Case {
        std::string text;
        // A substring of the error, usually the path to the faulty member, with array places
        // counted from zero.
        std::string fragment;
    };
    // Cases go from the document as a whole, through the choice of one action per step, to the
    // members of each action and the frame times. The slider's 1e39 is a valid double but above
    // the largest float, about 3.4e38, so it passes as JSON and is refused on conversion. In
    // "sub\\x.png" JSON reads the pair as one backslash, which a plain file name may not hold. The
    // last case has runs of 9000000 and 2000000 frames: neither exceeds the limit of 10000000, but
    // their sum of 11000000 does.
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {R"({"steps": [{"at": 1e400, "quit": true}]})", "not valid JSON"},  // beyond double range
        {R"({"stops": []})", "top level: missing member \"steps\""},
        {R"({"steps": {"at": 0}})", "steps: expected an array, found an object"},
        {R"({"steps": [{"tap": "Close"}]})", "steps[0]: missing member \"at\""},
        {R"({"steps": [{"at": 0, "tap": "Close"}, {"at": 1}]})", "steps[1]: no action"},
        {R"({"steps": [{"at": 0, "jump": true}]})", "steps[0]: unknown action \"jump\""},
        {R"({"steps": [{"at": 0, "tap": "Close", "quit": true}]})", "steps[0]: more than one action"},
        {R"({"steps": [{"at": -1, "quit": true}]})", "steps[0].at: must not be negative"},
        {R"({"steps": [{"at": "soon", "quit": true}]})", "steps[0].at: expected a number, found a string"},
        {R"({"steps": [{"at": 0, "tap": ""}]})", "steps[0].tap: must not be empty"},
        {R"({"steps": [{"at": 0, "touch": []}]})", "steps[0].touch: must hold at least one touch"},
        {R"({"steps": [{"at": 0, "touch": [{"finger": 0, "x": 0.5, "y": 0.5, "phase": "began"},
                                           {"finger": 1, "x": 0.5, "y": 0.5, "phase": "hover"}]}]})",
         "steps[0].touch[1].phase: \"hover\" is none of began, moved"},
        {R"({"steps": [{"at": 0, "touch": [{"finger": 0.5, "x": 0.5, "y": 0.5, "phase": "began"}]}]})",
         "steps[0].touch[0].finger: expected an integer"},
        {R"({"steps": [{"at": 0, "drag": {"finger": 0, "from": [0.5], "to": [0.6, 0.5], "seconds": 1}}]})",
         "steps[0].drag.from: expected 2 elements, found 1"},
        {R"({"steps": [{"at": 0, "drag": {"finger": 0, "from": [0.5, 0.5], "to": [0.6, 0.5]}}]})",
         "steps[0].drag: missing member \"seconds\""},
        {R"({"steps": [{"at": 0, "drag": {"finger": 0, "from": [0.5, 0.5], "to": [0.6, 0.5], "seconds": -1}}]})",
         "steps[0].drag.seconds: must not be negative"},
        {R"({"steps": [{"at": 0, "cell": {"picker": "drawer", "index": 1}}]})", "steps[0].cell.picker"},
        {R"({"steps": [{"at": 0, "cell": {"picker": "carousel", "index": -1}}]})", "steps[0].cell.index"},
        {R"({"steps": [{"at": 0, "slider": {"name": "forceSettingSlider", "value": 1e39}}]})",
         "steps[0].slider.value: number out of range"},
        {R"({"steps": [{"at": 0, "key": "Home"}]})",
         "steps[0].key: \"Home\" is none of Escape, S, Tab, Shift+Tab, Enter, Space, Left, Right"},
        {R"({"steps": [{"at": 0, "screenshot": "../../etc/passwd"}]})", "steps[0].screenshot: must be a plain file"},
        {R"({"steps": [{"at": 0, "screenshot": "prefs.db"}]})",
         "steps[0].screenshot: must be a plain file name ending in .png"},
        {R"({"steps": [{"at": 0, "screenshot": "sub\\x.png"}]})", "steps[0].screenshot"},
        {R"({"steps": [{"at": 0, "quit": false}]})", "steps[0].quit: must be true"},
        {R"({"steps": [{"at": 0, "clipboard": 12}]})", "steps[0].clipboard: expected a string"},
        {R"({"steps": [{"at": 0, "touch": [{"finger": 0, "x": 0.5, "y": 0.5, "phase": "moved", "until": 2}]}]})",
         "steps[0].touch[0].until: only a stationary touch is held"},
        {R"({"steps": [], "frameTimes": [0.1, -1]})", "frameTimes[1]: must be a positive number of seconds"},
        {R"({"steps": [], "frameTimes": [[0.1]]})", "frameTimes[0]: a run is [seconds, count]"},
        {R"({"steps": [], "frameTimes": [[0.1, 0]]})", "frameTimes[0]: a run's count must be at least 1"},
        {R"({"steps": [], "frameTimes": [[0.1, 2.5]]})", "frameTimes[0][1]: expected an integer"},
        {R"({"steps": [], "frameTimes": [[0.1, 9000000], [0.2, 2000000]]})", "frameTimes: more than 10000000"},
    };
    for (const Case& c : cases) {
        const auto result = InputScript::Parse(c.text, "bad.json");
        EXPECT_FALSE(result.Ok()) << c.text;
        EXPECT_NE(result.error.find(c.fragment), std::string::npos)
            << "expected '" << c.fragment << "' in " << result.error;
        // The name given to Parse must appear in the error, though the text never came from a
        // file.
        EXPECT_NE(result.error.find("bad.json"), std::string::npos) << result.error;
        // No partial result: when the second step is faulty, the good first one is dropped too.
        EXPECT_TRUE(result.steps.empty());
    }
}

// What a recording writes compactly: a finger held still with the time it holds until, equal frame times as a
// run of them.
TEST(InputScript, HeldTouchesAndRunsOfFrameTimesAreRead) {
    const auto result = InputScript::Parse(R"({"steps": [{"at": 0.5, "touch": [
        {"finger": 2, "x": 0.5, "y": 0.5, "phase": "stationary", "until": 1.25}]}],
        "frameTimes": [[0.25, 3], 0.5, [0.125, 1]]})",
                                           "s.json");
    ASSERT_TRUE(result.Ok()) << result.error;
    // The run [0.25, 3] becomes three entries, the bare 0.5 one, and [0.125, 1] one more, five in
    // all and in the order written. These fractions are exact in binary, so comparing with == is
    // sound.
    EXPECT_EQ(result.frameTimes, (std::vector<float>{0.25f, 0.25f, 0.25f, 0.5f, 0.125f}));
    EXPECT_EQ(std::get<InputScript::Touches>(result.steps[0].action).points[0].until, 1.25);
}

TEST(InputScript, MissingFileIsReported) {
    // A file that cannot be read is reported through the result, like a parse error, and the path
    // is named in full.
    const auto result = InputScript::Load("/nonexistent/script.json");
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.error.find("/nonexistent/script.json"), std::string::npos);
}

}  // namespace
