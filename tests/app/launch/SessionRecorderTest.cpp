/*
 * Records input and frame times from a running world and reads the file back with the script
 * parser, to check that a recording is a loadable script at any moment. Each frame follows one
 * order: queue the input, call BeforeFrame, run the world, call AfterFrame with the same frame
 * time. Finish then writes what is pending and closes the script with a quit step. Further tests
 * bound the bytes written, the file's size and the error for a path that cannot be created.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/InputScript.h"
#include "app/SessionRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The recorder asks for targets, but these tests use raw touches and keys, so nothing here needs
// to be found.
class NoTargets : public squish::ScriptTargets {
public:
    std::optional<engine::Vector2> ButtonCentre(const std::string&) override { return std::nullopt; }
    std::optional<engine::Vector2> CellCentre(const std::string&, int) override { return std::nullopt; }
    bool SetSlider(const std::string&, float) override { return false; }
    void RequestScreenshot(const std::string&) override {}
};

// A file that cannot be opened gives an empty text, which then shows up as a failure in the checks
// on the parsed script.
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
    for (int frame = 0; frame < 25; ++frame) {
        // One finger goes down in frame 0 and moves 10 pixels a frame without lifting, so each
        // frame adds one touch step.
        world.GetInput().QueueTouch({.fingerId = 3,
                                     .position = {100.0f + 10.0f * static_cast<float>(frame), 500.0f},
                                     .deltaPosition = {},
                                     .phase = frame == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved,
                                     .pressure = 0.75f});
        // Frame 12 lies between the flushes at 1 s and 2 s, so the key has to arrive with the
        // second one.
        if (frame == 12) world.GetInput().QueueKeyDown(engine::KeyCode::Escape);
        recorder.BeforeFrame();
        world.RunFrame(frameTime);
        recorder.AfterFrame(frameTime);
        // Between flushes the file on disk is the last whole one, never a torn one.
        const auto loaded = squish::InputScript::Parse(Read(file), "recording.json");
        // Checked after each frame, so the file must already be a valid script before the first
        // flush is due.
        ASSERT_TRUE(loaded.Ok()) << "after frame " << frame << ": " << loaded.error;
    }
    const auto loaded = squish::InputScript::Parse(Read(file), "recording.json");
    // Flushed at 1 s and 2 s of game time: twenty frames, the Escape among them.
    ASSERT_EQ(loaded.frameTimes.size(), 20u);
    // Twenty touch steps and the Escape; the five frames after the second flush are still in
    // memory.
    ASSERT_EQ(loaded.steps.size(), 21u);
    const auto* first = std::get_if<squish::InputScript::Touches>(&loaded.steps[0].action);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->points[0].finger, 3);
    // Positions are stored as fractions of the screen: 100 pixels of 1000 are 0.1.
    EXPECT_FLOAT_EQ(first->points[0].position.x, 0.1f);
    EXPECT_FLOAT_EQ(first->points[0].pressure, 0.75f);
    EXPECT_EQ(first->points[0].phase, engine::TouchPhase::Began);
    EXPECT_NEAR(loaded.steps[0].at, 0.05, 1e-6) << "halfway through its frame";
    bool escape = false;
    for (const auto& step : loaded.steps) escape |= std::holds_alternative<squish::InputScript::Key>(step.action);
    EXPECT_TRUE(escape);

    // Writes the last five frames and the quit step, which brings the frame times from 20 to 25.
    recorder.Finish();
    const auto finished = squish::InputScript::Parse(Read(file), "recording.json");
    EXPECT_EQ(finished.frameTimes.size(), 25u);
    EXPECT_TRUE(std::holds_alternative<squish::InputScript::Quit>(finished.steps.back().action));
}

// Bytes this process has handed to the kernel to write so far.
std::uint64_t BytesWritten() {
    // The file holds pairs of a name with a colon and a number, which the loop reads until it
    // meets the wanted name. Without the file the result is 0.
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return 0;
}

// A run of moving fingers with frame times that never repeat, as a windowed run has them.
void RecordWindowedFrames(squish::SessionRecorder& recorder, engine::World& world, int frames, int fingers) {
    for (int frame = 0; frame < frames; ++frame) {
        for (int finger = 0; finger < fingers; ++finger) {
            // The fingers circle the point (500, 1000) at a radius of 300, one radian apart, which
            // keeps them inside the 1000 x 2000 screen the callers set.
            const float angle = 0.01f * static_cast<float>(frame) + static_cast<float>(finger);
            world.GetInput().QueueTouch(
                {.fingerId = finger,
                 .position = {500.0f + 300.0f * std::cos(angle), 1000.0f + 300.0f * std::sin(angle)},
                 .deltaPosition = {},
                 .phase = frame == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved});
        }
        // Adds 0 to 96 microseconds in turn, so neighbouring frames differ in length and cannot be
        // stored as one repeated value.
        const float frameTime = 1.0f / 60.0f + 1e-6f * static_cast<float>(frame % 97);
        recorder.BeforeFrame();
        world.RunFrame(frameTime);
        recorder.AfterFrame(frameTime);
    }
}

// Each flush adds what is new: the frame times are not written again whole every second.
TEST(SessionRecorder, ALongRecordingIsWrittenAboutOnceNotOnceAFlush) {
    const squish::testing::TemporaryFolder folder;
    const auto file = folder.File("long.json");
    engine::World world;
    world.GetScreen().SetSize(1000, 2000);
    NoTargets targets;
    // Taken before the recorder exists, so that creating the file is counted too. The counter
    // covers the whole process, so other output adds to it as well.
    const std::uint64_t before = BytesWritten();
    squish::SessionRecorder recorder(file.string(), world, targets);
    RecordWindowedFrames(recorder, world, 6000, 1);
    recorder.Finish();
    const std::uint64_t written = BytesWritten() - before;
    const auto size = std::filesystem::file_size(file);
    // The run lasts about 100 s with a flush each second. Writing the whole file anew each time
    // would come to about 50 times its final size, far above the factor of 4.
    EXPECT_LT(written, 4 * size) << written << " bytes written for a file of " << size;
    const auto loaded = squish::InputScript::Parse(Read(file), "long.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_EQ(loaded.frameTimes.size(), 6000u);
}

// The writer keeps to the reader's limit: a recording that reaches it ends there, whole, and still loads.
TEST(SessionRecorder, ARecordingEndsWithAQuitAtTheSizeAScriptMayHave) {
    const squish::testing::TemporaryFolder folder;
    const auto file = folder.File("full.json");
    engine::World world;
    world.GetScreen().SetSize(1000, 2000);
    NoTargets targets;
    const squish::testing::LogCapture log;
    constexpr std::size_t limit = 64 * 1024;
    squish::SessionRecorder recorder(file.string(), world, targets, limit);
    // Three fingers over 3000 frames make 9000 touches, far more than 64 KiB can hold. The
    // recorder must put up with the calls that come after it is full.
    RecordWindowedFrames(recorder, world, 3000, 3);
    recorder.Finish();
    // Reaching the limit is a normal end, reported in the log and not as an error.
    EXPECT_EQ(recorder.Error(), "");
    EXPECT_LE(std::filesystem::file_size(file), limit);
    // The lower bound makes sure the recording uses its room instead of stopping early.
    EXPECT_GT(std::filesystem::file_size(file), limit / 2);
    EXPECT_TRUE(log.Contains("holds as much as a script may")) << "said once";
    const auto loaded = squish::InputScript::Parse(Read(file), "full.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_LT(loaded.frameTimes.size(), 3000u);
    EXPECT_TRUE(std::holds_alternative<squish::InputScript::Quit>(loaded.steps.back().action));
}

// The constructor tries to create the file and keeps the failure as a text, so a caller has to ask
// for Error before relying on the recording.
TEST(SessionRecorder, AFileThatCannotBeMadeIsNamed) {
    engine::World world;
    NoTargets targets;
    const squish::SessionRecorder recorder("/nonexistent-folder/recording.json", world, targets);
    EXPECT_NE(recorder.Error().find("/nonexistent-folder/recording.json"), std::string::npos);
}

}  // namespace
