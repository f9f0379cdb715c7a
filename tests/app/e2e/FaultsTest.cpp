/*
 * Runs the program with command lines and scripts that go wrong or meet a hostile disk, and checks
 * its exit status, its output and the files it leaves. The runs of one SquishRun share a data dir,
 * so several tests first make a good run that leaves a store behind and then provoke the failure
 * on it. The statuses told apart here are 0 for a good run, 1 for a file that can't be read or
 * written, 2 for a bad command line and 3 for a bad script.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ScriptSteps.h"
#include "SquishRun.h"
#include "app/InputScript.h"
#include "tests/support/BuildPaths.h"

namespace {

using nlohmann::json;
using squish::testing::Contains;
using squish::testing::Script;
using squish::testing::SquishRun;

// Every file under the folder with its bytes, to show that a run changed nothing there.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    // With the error code, a folder that doesn't exist gives an empty map instead of an exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        std::ifstream in(entry.path(), std::ios::binary);
        // Folders get a marker in place of bytes, so a run that only adds an empty folder still
        // changes the snapshot.
        files[name] = entry.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "<folder>";
    }
    return files;
}

TEST(Faults, BadCommandLinesGetOneLineNamingTheFaultAndExitTwo) {
    const struct {
        std::vector<std::string> arguments;
        std::string fragment;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames", "2", "--script", "--headless"}, "--script needs a value, not the option --headless"},
        {{"--data-dir", ""}, "--data-dir needs a name"},
        {{"--fps", "zero"}, "--fps needs a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragment);
        SquishRun run;
        EXPECT_EQ(run.Run(nullptr, c.arguments), 2);
        EXPECT_TRUE(Contains(run.Output(), c.fragment)) << run.Output();
        EXPECT_TRUE(Contains(run.Output(), "try --help")) << run.Output();
        // Exactly one line break means the fault and the --help hint share a line and nothing else
        // was printed.
        EXPECT_EQ(std::count(run.Output().begin(), run.Output().end(), '\n'), 1) << run.Output();
    }
}

TEST(Faults, VersionIsOneLineWithTheProjectVersion) {
    SquishRun run;
    EXPECT_EQ(run.Run(nullptr, {"--version"}), 0);
    // The whole output is compared, so a stray log line would fail this as surely as a wrong
    // version.
    EXPECT_EQ(run.Output(), std::string("squish ") + SQUISH_VERSION + "\n");
}

TEST(Faults, APlainRunPrintsNothingAndVerboseAddsTheInfoLines) {
    SquishRun run;
    ASSERT_EQ(run.Run(nullptr, {"--seconds", "0.5"}), 0);
    EXPECT_EQ(run.Output(), "");
    ASSERT_EQ(run.Run(nullptr, {"--seconds", "0.5", "--verbose"}), 0);
    EXPECT_TRUE(Contains(run.Output(), "[info] switched False")) << run.Output();
}

// At five frames a second both switches' taps fall due in one frame; each must still be carried out.
TEST(Faults, TapsThatShareAFrameAtALowFrameRateAreEachCarriedOut) {
    SquishRun run;
    // A frame lasts 0.2 s here, so 2.01 and 2.1 both lie between the frames at 2.0 and 2.2. The
    // earlier taps are spaced out because the settings must be open before their switches can be
    // tapped.
    ASSERT_EQ(run.Run(Script({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}},
                              {{"at", 1.0}, {"tap", "ShowSettings:true"}},
                              {{"at", 2.01}, {"tap", "OnSoundToggleClicked"}},
                              {{"at", 2.1}, {"tap", "OnReducedMotionToggleClicked"}}}),
                      {"--seconds", "3", "--fps", "5"}),
              0)
        << run.Output();
    const json state = run.State();
    EXPECT_EQ(state["sound"]["enabled"], false);
    EXPECT_EQ(state["settings"]["reducedMotion"], true);
}

// A directory is listed in no particular order, so the paths are sorted to make the list
// comparable. A folder that doesn't exist throws here, unlike in Snapshot.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A file that can't be opened reads as an empty string, so callers check the size or the parsed
// result.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A full disk ends the run with one line naming what couldn't be written, and exit 1; every file it wrote is
// whole: the recording loads as a script, each frame is a PNG to its end chunk, and no part file is left.
TEST(Faults, AFullDiskEndsTheRunWithOneMessageAndLeavesOnlyWholeFiles) {
    SquishRun recorded;
    const auto disk = recorded.DataDir() / "disk";
    recorded.OnSmallDisk(disk, 16 * 1024);
    // The finger moves for nine seconds, so nearly every frame adds a touch to the recording and
    // it outgrows the 16 KiB disk.
    ASSERT_EQ(
        recorded.Run(Script({{{"at", 0.1},
                              {"drag", {{"finger", 0}, {"from", {0.2, 0.5}}, {"to", {0.8, 0.5}}, {"seconds", 9}}}}}),
                     {"--seconds", "10", "--record", (disk / "squish.json").string()}),
        1)
        << recorded.Output();
    EXPECT_TRUE(Contains(recorded.Output(), "recording " + (disk / "squish.json").string() + " can't be written"))
        << recorded.Output();
    EXPECT_EQ(std::count(recorded.Output().begin(), recorded.Output().end(), '\n'), 1) << recorded.Output();
    // The files are looked for beside the small disk, not on it: += extends the last part of the
    // path, so disk becomes disk.after, where / would have named a file inside it.
    auto after = disk;
    after += ".after";
    // Comparing the whole list also proves that no half-written part file lies next to the
    // recording.
    ASSERT_EQ(FilesIn(after), std::vector<std::filesystem::path>{after / "squish.json"});
    const auto loaded = squish::InputScript::Parse(Bytes(after / "squish.json"), "squish.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_FALSE(loaded.steps.empty());

    SquishRun exported;
    const auto frames = exported.DataDir() / "frames";
    exported.OnSmallDisk(frames, 64 * 1024);
    ASSERT_EQ(exported.Run(nullptr,
                           {"--frames", "200", "--width", "90", "--height", "160", "--export-frames", frames.string()}),
              1)
        << exported.Output();
    EXPECT_TRUE(Contains(exported.Output(), "--export-frames")) << exported.Output();
    EXPECT_EQ(std::count(exported.Output().begin(), exported.Output().end(), '\n'), 1) << exported.Output();
    auto written = frames;
    written += ".after";
    const auto files = FilesIn(written);
    // The two bounds show that the disk filled midway: some frames fitted, but not all 200. With
    // none written, the loop below would pass without checking anything.
    ASSERT_GT(files.size(), 2u);
    EXPECT_LT(files.size(), 200u);
    for (const auto& file : files) {
        const std::string png = Bytes(file);
        EXPECT_EQ(file.extension(), ".png") << file;
        // The closing chunk of a PNG takes 12 bytes: four of length, four of name and four of
        // checksum. The name therefore starts 8 bytes from the end, and a file cut short has
        // something else there. The size check keeps the subtraction below from wrapping round.
        ASSERT_GT(png.size(), 12u) << file;
        EXPECT_EQ(png.substr(1, 3), "PNG") << file;
        EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND") << file;
    }
}

TEST(Faults, PrintingPreferencesOnlyReads) {
    SquishRun run;
    ASSERT_EQ(run.Run(Script({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}}}), {"--seconds", "1"}), 0) << run.Output();
    // With the summary gone, a run that wrote it again would show up as an extra file, even if its
    // bytes were the same as before.
    std::filesystem::remove(run.DataDir() / "state.json");
    const auto before = Snapshot(run.DataDir());
    EXPECT_EQ(run.Run(nullptr, {"--print-prefs"}), 0);
    EXPECT_TRUE(Contains(run.Output(), "IsAcceptedPolicy\tint\t1")) << run.Output();
    EXPECT_EQ(Snapshot(run.DataDir()), before);

    // Five thousand letters are no database, so the command must fail, name the file and leave the
    // damaged bytes as they are.
    std::ofstream(run.DataDir() / "prefs.db", std::ios::trunc) << std::string(5000, 'x');
    const auto corrupt = Snapshot(run.DataDir());
    EXPECT_EQ(run.Run(nullptr, {"--print-prefs"}), 1);
    EXPECT_TRUE(Contains(run.Output(), (run.DataDir() / "prefs.db").string())) << run.Output();
    EXPECT_EQ(Snapshot(run.DataDir()), corrupt);

    // A data dir that doesn't exist counts as having no preferences: status 0, no output, and the
    // folder isn't created by the asking.
    const std::filesystem::path nowhere = run.DataDir() / "nowhere";
    EXPECT_EQ(run.Run(nullptr, {"--print-prefs", "--data-dir", nowhere.string()}), 0);
    EXPECT_EQ(run.Output(), "");
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST(Faults, AStoreThatCantBeWrittenRunsWithItsValuesAndSaysChangesWontBeSaved) {
    SquishRun run;
    ASSERT_EQ(run.Run(Script({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}}}), {"--seconds", "1"}), 0) << run.Output();
    // A folder where the store's log goes: no process may write it, as on a read-only mount.
    std::filesystem::create_directory(run.DataDir() / "prefs.db-wal");
    // Only the store's own bytes are kept for comparison, since the next run may still write its
    // other files.
    const std::string before = Snapshot(run.DataDir())["prefs.db"];

    ASSERT_EQ(run.Run(nullptr, {"--seconds", "1"}), 0) << run.Output();
    const std::string warning = "changes won't be saved";
    const std::size_t first = run.Output().find(warning);
    EXPECT_NE(first, std::string::npos) << run.Output();
    // The second search starts one character past the first hit, so a repeat anywhere later in the
    // output is found.
    EXPECT_EQ(run.Output().find(warning, first + 1), std::string::npos) << "said once: " << run.Output();
    const json state = run.State();
    // The Rate popup belongs to a second launch after consent; had the stored values been lost,
    // Policy would stand here instead.
    EXPECT_EQ(state["popups"], json({"Rate", "Slime"})) << "the consent given in the first run still holds";
    EXPECT_EQ(state["toast"]["visible"], true);
    EXPECT_EQ(state["toast"]["text"], "Changes won't be saved");
    const auto after = Snapshot(run.DataDir());
    EXPECT_EQ(after.at("prefs.db"), before);
    // The store is unwritable, not damaged, so no copy marked as corrupt may appear.
    EXPECT_EQ(after.count("prefs.db.corrupt-1"), 0u);
}

// The drag runs from 1.0 to 4.0 s and each case stops at about 4.5 s by another route: the time
// limit, 270 frames at 60 a second, or a quit step long before the 60 s limit. The three seconds
// of squishing must reach the store each time.
TEST(Faults, SquishingTimeSinceTheLastLevelIsKeptHoweverTheRunEnds) {
    const json drag = {{"at", 1.0},
                       {"drag", {{"finger", 0}, {"from", {0.35, 0.55}}, {"to", {0.65, 0.55}}, {"seconds", 3.0}}}};
    const json accept = {{"at", 0.5}, {"tap", "OnAcceptedPolicy"}};
    const struct {
        const char* name;
        json script;
        std::vector<std::string> arguments;
    } cases[] = {
        {"seconds done", Script({accept, drag}), {"--seconds", "4.5"}},
        {"frames done", Script({accept, drag}), {"--frames", "270"}},
        {"a quit", Script({accept, drag, {{"at", 4.5}, {"quit", true}}}), {"--seconds", "60"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SquishRun run;
        ASSERT_EQ(run.Run(c.script, c.arguments), 0) << run.Output();
        const double squished = run.State()["progressTime"].get<double>();
        // The tolerance allows for the drag starting and ending on frame boundaries.
        ASSERT_NEAR(squished, 3.0, 0.1);
        const std::string prefs = run.Prefs();
        const std::string key = "CurrentProgress\tfloat\t";
        const std::size_t at = prefs.find(key);
        ASSERT_NE(at, std::string::npos) << prefs;
        // The number follows the key and its type column, and stof stops at the line's end. The
        // summary's double is narrowed first because the store holds a float.
        EXPECT_FLOAT_EQ(std::stof(prefs.substr(at + key.size())), static_cast<float>(squished)) << prefs;
    }
}

// Each name is one the program writes in its data dir. The script must be refused with status 3
// before the picture could replace the file, so the bytes are compared around each run.
TEST(Faults, AScriptCantSaveAScreenshotOverTheProgramsOwnFiles) {
    SquishRun run;
    ASSERT_EQ(run.Run(Script({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}}}), {"--seconds", "1"}), 0) << run.Output();
    for (const char* owned : {"prefs.db", "analytics.jsonl", "notifications.json"}) {
        SCOPED_TRACE(owned);
        const std::string before = Snapshot(run.DataDir())[owned];
        EXPECT_EQ(run.Run(Script({{{"at", 0.2}, {"screenshot", owned}}}), {"--seconds", "0.5"}), 3);
        EXPECT_TRUE(Contains(run.Output(), "ending in .png")) << run.Output();
        EXPECT_EQ(Snapshot(run.DataDir())[owned], before);
    }
    // Equal bytes could still hide a store that no longer opens, so it is read once more through
    // the program.
    EXPECT_TRUE(Contains(run.Prefs(), "IsAcceptedPolicy\tint\t1")) << "the store an earlier run left is intact";
}

}  // namespace
