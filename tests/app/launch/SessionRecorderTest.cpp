/*
 * Records touches and a key press from a bare world into a script file, then loads that file with
 * the same parser that reads input scripts. The recorder is called on both sides of each frame:
 * before it, once the input is queued, and after it with the frame's length. The file is parsed
 * again after every frame to show that it is complete at each moment, and once more after the
 * recording is ended properly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/InputScript.h"
#include "app/SessionRecorder.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The recorder needs a set of targets, but this world has no controls, so every lookup finds
// nothing.
class NoTargets : public squish::ScriptTargets {
public:
    std::optional<engine::Vector2> ButtonCentre(const std::string&) override { return std::nullopt; }
    std::optional<engine::Vector2> CellCentre(const std::string&, int) override { return std::nullopt; }
    bool SetSlider(const std::string&, float) override { return false; }
    void RequestScreenshot(const std::string&) override {}
};

// Opens the file anew each time and so sees what is on disk, not what the recorder still holds in
// memory.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A run that dies without ending its recording still leaves a script that loads: what was flushed, whole.
TEST(SessionRecorder, TheFileIsAWholeScriptAfterEveryFlushSoACrashLeavesARecording) {
    const squish::testing::TemporaryFolder folder;
    const auto file = folder.File("recording.json");
    engine::World world;
    world.GetScreen().SetSize(1000, 2000);
    NoTargets targets;
    squish::SessionRecorder recorder(file.string(), world, targets);
    ASSERT_EQ(recorder.Error(), "");
    const float frameTime = 0.1f;
    // Twenty-five frames of 0.1 seconds make 2.5 seconds, so the run stops between two flushes
    // with five frames not yet written.
    for (int frame = 0; frame < 25; ++frame) {
        // The finger goes down in the first frame and then moves 10 pixels in each one, so every
        // frame has a touch to record.
        world.GetInput().QueueTouch({.fingerId = 3,
                                     .position = {100.0f + 10.0f * static_cast<float>(frame), 500.0f},
                                     .deltaPosition = {},
                                     .phase = frame == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved,
                                     .pressure = 0.75f});
        if (frame == 12) world.GetInput().QueueKeyDown(engine::KeyCode::Escape);
        // Input has to be queued before this call and the frame run before AfterFrame, so that
        // each event is recorded with the frame it belongs to.
        recorder.BeforeFrame();
        world.RunFrame(frameTime);
        recorder.AfterFrame(frameTime);
        // Between flushes the file on disk is the last whole one, never a torn one.
        const auto loaded = squish::InputScript::Parse(Read(file), "recording.json");
        ASSERT_TRUE(loaded.Ok()) << "after frame " << frame << ": " << loaded.error;
    }
    const auto loaded = squish::InputScript::Parse(Read(file), "recording.json");
    // Flushed at 1 s and 2 s of game time: twenty frames, the Escape among them.
    ASSERT_EQ(loaded.frameTimes.size(), 20u);
    // One touch step for each of the twenty flushed frames, plus the Escape from frame 12.
    ASSERT_EQ(loaded.steps.size(), 21u);
    const auto* first = std::get_if<squish::InputScript::Touches>(&loaded.steps[0].action);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->points[0].finger, 3);
    // Positions are stored as fractions of the screen: 100 of 1000 pixels is 0.1.
    EXPECT_FLOAT_EQ(first->points[0].position.x, 0.1f);
    EXPECT_FLOAT_EQ(first->points[0].pressure, 0.75f);
    EXPECT_EQ(first->points[0].phase, engine::TouchPhase::Began);
    // The first frame runs from 0 to 0.1 seconds, which puts its events at 0.05.
    EXPECT_NEAR(loaded.steps[0].at, 0.05, 1e-6) << "halfway through its frame";
    bool escape = false;
    for (const auto& step : loaded.steps) escape |= std::holds_alternative<squish::InputScript::Key>(step.action);
    EXPECT_TRUE(escape);

    // Ending the recording writes the five frames still held back, which makes 25, and closes the
    // script with a quit step.
    recorder.Finish();
    const auto finished = squish::InputScript::Parse(Read(file), "recording.json");
    EXPECT_EQ(finished.frameTimes.size(), 25u);
    EXPECT_TRUE(std::holds_alternative<squish::InputScript::Quit>(finished.steps.back().action));
}

// The folder does not exist, so the file cannot be created. The constructor reports this through
// Error with the full path.
TEST(SessionRecorder, AFileThatCannotBeMadeIsNamed) {
    engine::World world;
    NoTargets targets;
    const squish::SessionRecorder recorder("/nonexistent-folder/recording.json", world, targets);
    EXPECT_NE(recorder.Error().find("/nonexistent-folder/recording.json"), std::string::npos);
}

}  // namespace
