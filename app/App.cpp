#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <utility>

#include "app/FrameExporter.h"
#include "app/Game.h"
#include "app/RecordingScriptTargets.h"
#include "app/RunLoop.h"
#include "app/SceneScriptTargets.h"
#include "app/SessionRecorder.h"
#include "app/StateSummary.h"
#include "engine/backend/Backend.h"
#include "engine/scene/EngineError.h"
#include "engine/scene/Log.h"
#include "engine/services/ScreenCapture.h"
#include "engine/storage/AssetsFolder.h"
#include "engine/storage/Preferences.h"

namespace squish {
namespace {

// A headless run draws only the frames it has to save: the renderer is made when the first screenshot is
// asked for and takes part in exactly the frames that begin with one pending. A screenshot asked for during a
// frame (the developer key) is therefore taken at the end of the next one. Exporting frames draws them all.
class ScreenshotRenderer {
public:
    ScreenshotRenderer(engine::World& world, const LaunchOptions& options, FrameExporter* exporter)
        : world(world), options(options), exporter(exporter) {}

    void BeforeFrame() {
        auto& capture = world.Get<engine::ScreenCapture>();
        const bool wanted = exporter || !capture.Pending().empty();
        if (wanted && !backend && !failed) Open();
        world.SetRenderer(wanted ? backend.get() : nullptr);
        if (wanted && !backend) {
            for (const auto& request : capture.TakePending())
                engine::Log::Error("screenshot " + request.FileName + " not saved: nothing can draw in this run");
        }
        if (backend && exporter) exporter->CaptureNextFrame(*backend);
    }

private:
    void Open() {
        try {
            engine::BackendSettings settings;
            settings.width = options.width;
            settings.height = options.height;
            settings.headless = true;
            settings.sound = false;
            backend = std::make_unique<engine::Backend>(world, settings);
        } catch (const engine::EngineError& error) {
            failed = true;
            engine::Log::Error(std::string("screenshots are unavailable: ") + error.what());
        }
    }

    engine::World& world;
    const LaunchOptions& options;
    FrameExporter* exporter;
    std::unique_ptr<engine::Backend> backend;
    bool failed = false;
};

RunLoop::Status RunHeadless(engine::World& world, RunLoop& loop, const LaunchOptions& options,
                            FrameExporter* exporter) {
    ScreenshotRenderer screenshots(world, options, exporter);
    const float frameTime = 1.0f / static_cast<float>(options.fps);
    RunLoop::Status status = RunLoop::Status::Running;
    while (status == RunLoop::Status::Running) {
        screenshots.BeforeFrame();
        status = loop.Frame(frameTime);
    }
    world.SetRenderer(nullptr);
    return status;
}

RunLoop::Status RunWindowed(engine::World& world, RunLoop& loop, const LaunchOptions& options,
                            FrameExporter* exporter) {
    engine::BackendSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.iconFile = world.Get<engine::AssetsFolder>().Location("AppIcon/squish-64.png");
    engine::Backend backend(world, settings);
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    RunLoop::Status status = RunLoop::Status::Running;
    while (status == RunLoop::Status::Running) {
        backend.PumpEvents();
        if (exporter) exporter->CaptureNextFrame(backend);
        const Clock::time_point now = Clock::now();
        const float elapsed = std::chrono::duration<float>(now - last).count();
        last = now;
        status = loop.Frame(elapsed);
        // Nothing changes until input or timed work comes: no frames are drawn meanwhile. The time waited passes
        // in the world without a frame, and the next frame is as long as the one before the wait.
        const std::optional<double> idle = loop.IdleWait();
        if (status != RunLoop::Status::Running || !idle) continue;
        const Clock::time_point waitStart = Clock::now();
        backend.WaitForEvents(*idle);
        const Clock::duration waited = Clock::now() - waitStart;
        world.PassIdleTime(std::chrono::duration<float>(waited).count());
        last += waited;
    }
    return status;
}

}  // namespace

App::App(LaunchOptions options) : options(std::move(options)) {}

int App::Fail(int status, const std::string& message) const {
    std::fprintf(stderr, "squish: %s\n", message.c_str());
    return status;
}

// Only reads: a missing data dir or store lists nothing and makes nothing, and a store that can't be read is
// left as it is for the next run to judge.
int App::PrintPreferences() const {
    const std::string dataDir = DataDirOf(options);
    if (dataDir.empty()) return Fail(ExitFailure, NoDataDirMessage);
    std::string error;
    const std::unique_ptr<engine::Preferences> copy =
        engine::Preferences::ReadCopy(std::filesystem::path(dataDir) / "prefs.db", error);
    if (!copy) return Fail(ExitFailure, error);
    copy->WriteListing(std::cout);
    return ExitOk;
}

int App::Run() {
    if (options.printPrefs) return PrintPreferences();
    const RunDirectories directories = ResolveRunDirectories(options);
    if (!directories.error.empty()) return Fail(ExitFailure, directories.error);
    engine::Preferences::Install(
        engine::Preferences::OpenFile(std::filesystem::path(directories.dataDir) / "prefs.db"));

    InputScript::LoadResult script;
    if (!options.scriptFile.empty()) {
        script = InputScript::Load(options.scriptFile);
        if (!script.Ok()) return Fail(ExitBadScript, script.error);
    }
    std::optional<FrameExporter> exporter;
    if (!options.exportFramesDir.empty()) {
        exporter.emplace(options.exportFramesDir);
        if (!exporter->Error().empty()) return Fail(ExitFailure, exporter->Error());
    }

    engine::World world;
    std::string error;
    const std::unique_ptr<Game> game = Game::Create(world, options, directories, error);
    if (!game) return Fail(ExitFailure, error);
    const StateSummary summary;  // listens from before the first selection
    game->Start();

    SceneScriptTargets sceneTargets(world);
    std::optional<SessionRecorder> recorder;
    std::optional<RecordingScriptTargets> recordingTargets;
    if (!options.recordFile.empty()) {
        recorder.emplace(options.recordFile, world, sceneTargets);
        if (!recorder->Error().empty()) return Fail(ExitFailure, recorder->Error());
        recordingTargets.emplace(sceneTargets, *recorder);
    }
    ScriptTargets& targets = recordingTargets ? static_cast<ScriptTargets&>(*recordingTargets) : sceneTargets;
    std::optional<ScriptRunner> runner;
    if (!script.steps.empty()) runner.emplace(std::move(script.steps), targets);
    RunLoop loop(world, {options.frames, options.seconds}, runner ? &*runner : nullptr, options.headless);
    loop.ReplayFrameTimes(std::move(script.frameTimes));
    if (recorder) loop.Record(&*recorder);
    FrameExporter* frames = exporter ? &*exporter : nullptr;
    RunLoop::Status status = RunLoop::Status::Finished;
    if (options.frames != 0) {
        try {
            status = options.headless ? RunHeadless(world, loop, options, frames)
                                      : RunWindowed(world, loop, options, frames);
        } catch (const engine::EngineError& windowError) {
            return Fail(ExitFailure, std::string(windowError.what()) +
                                         "\nwith no display, run headless: squish --headless --seconds 10");
        }
    }
    loop.Finish();
    if (recorder) recorder->Finish();
    if (!options.dumpStateFile.empty()) summary.Write(world, options.dumpStateFile);
    if (status == RunLoop::Status::ScriptFailed)
        return Fail(ExitBadScript, "script " + options.scriptFile + ": " + loop.ScriptError());
    return ExitOk;
}

}  // namespace squish
