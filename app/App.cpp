#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <utility>

#include "app/FrameExporter.h"
#include "app/Game.h"
#include "app/PageHooks.h"
#include "app/RecordingScriptTargets.h"
#include "app/RunLoop.h"
#include "app/SceneScriptTargets.h"
#include "app/SessionRecorder.h"
#include "app/StateSummary.h"
#include "engine/backend/Backend.h"
#include "engine/backend/ShownFrames.h"
#include "engine/render/RenderScale.h"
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
            settings.bakedFontFolder = options.glyphAtlasDir;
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

engine::BackendSettings WindowSettings(engine::World& world, const LaunchOptions& options) {
    engine::BackendSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.iconFile = world.Get<engine::AssetsFolder>().Location("AppIcon/squish-64.png");
    settings.bakedFontFolder = options.glyphAtlasDir;
    return settings;
}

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

}  // namespace

struct App::Session {
    explicit Session(const LaunchOptions& options) : options(options) {}

    LaunchOptions options;
    InputScript::LoadResult script;
    std::optional<FrameExporter> exporter;
    std::optional<AudioOutFile> audioOut;
    engine::World world;
    std::unique_ptr<Game> game;
    StateSummary summary;  // listens from before the first selection
    SceneScriptTargets sceneTargets{world};
    const PageHooks pageHooks{world, sceneTargets, summary};  // a web page's test hooks ask this run
    std::optional<SessionRecorder> recorder;
    std::optional<RecordingScriptTargets> recordingTargets;
    std::optional<ScriptRunner> runner;
    std::optional<RunLoop> loop;
    RunLoop::Status status = RunLoop::Status::Finished;
    int exitStatus = ExitOk;
    // Made last and gone first: the backend goes before the world it draws.
    std::unique_ptr<engine::Backend> backend;
};

App::App(LaunchOptions options) : options(std::move(options)) {}

int App::Fail(int status, const std::string& message) {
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
    engine::Log::ShowInfoOnStderr(options.verbose);
    if (options.printPrefs) return PrintPreferences();
    auto session = std::make_shared<Session>(options);
    if (const int opened = Open(*session); opened != ExitOk) return opened;
    return RunFrames(std::move(session));
}

int App::Open(Session& session) {
    const RunDirectories directories = ResolveRunDirectories(options);
    if (!directories.error.empty()) return Fail(ExitFailure, directories.error);
    engine::Preferences::Install(
        engine::Preferences::OpenFile(std::filesystem::path(directories.dataDir) / "prefs.db"));

    if (!options.scriptFile.empty()) {
        session.script = InputScript::Load(options.scriptFile);
        if (!session.script.Ok()) return Fail(ExitBadScript, session.script.error);
    }
    if (!options.exportFramesDir.empty()) {
        session.exporter.emplace(options.exportFramesDir, session.world);
        if (!session.exporter->Error().empty()) return Fail(ExitFailure, session.exporter->Error());
    }

    engine::World& world = session.world;
    std::string error;
    session.game = Game::Create(world, options, directories, error);
    if (!session.game) return Fail(ExitFailure, error);
    session.game->Start();

    if (!options.recordFile.empty()) {
        session.recorder.emplace(options.recordFile, world, session.sceneTargets);
        if (!session.recorder->Error().empty()) return Fail(ExitFailure, session.recorder->Error());
        session.recordingTargets.emplace(session.sceneTargets, *session.recorder);
    }
    ScriptTargets& targets =
        session.recordingTargets ? static_cast<ScriptTargets&>(*session.recordingTargets) : session.sceneTargets;
    if (!session.script.steps.empty()) session.runner.emplace(std::move(session.script.steps), targets);
    RunLoop& loop = session.loop.emplace(world, RunLoop::Limits{options.frames, options.seconds},
                                         session.runner ? &*session.runner : nullptr, options.headless);
    loop.ReplayFrameTimes(std::move(session.script.frameTimes));
    if (options.fixedStep) loop.FixFrameTime(1.0f / static_cast<float>(options.fps));
    if (session.recorder) loop.Record(&*session.recorder);
    if (!options.audioOutFile.empty()) {
        const auto source = options.headless ? AudioOutFile::Source::RenderGameTime : AudioOutFile::Source::CopyDevice;
        AudioOutFile& audioOut = session.audioOut.emplace(options.audioOutFile, world, source);
        if (!audioOut.Error().empty()) return Fail(ExitFailure, audioOut.Error());
        loop.WriteSound(&audioOut);
    }
    return ExitOk;
}

int App::Close(Session& session, bool scriptFailed) {
    session.loop->Finish();
    if (session.recorder) session.recorder->Finish();
    if (session.audioOut) session.audioOut->Finish();
    const LaunchOptions& options = session.options;
    if (!options.dumpStateFile.empty()) session.summary.Write(session.world, options.dumpStateFile);
    if (scriptFailed) return Fail(ExitBadScript, "script " + options.scriptFile + ": " + session.loop->ScriptError());
    // A file the run had to write and couldn't: what was written stays whole, and the run ends as a failure.
    for (const std::string* failure : {session.recorder ? &session.recorder->Error() : nullptr,
                                       session.exporter ? &session.exporter->Error() : nullptr,
                                       session.audioOut ? &session.audioOut->Error() : nullptr})
        if (failure && !failure->empty()) return Fail(ExitFailure, *failure);
    return ExitOk;
}

int App::RunFrames(std::shared_ptr<Session> session) {
    FrameExporter* exporter = session->exporter ? &*session->exporter : nullptr;
    if (options.frames == 0) return Close(*session, false);
    if (options.headless && engine::ShownFrames::HeadlessRunsAvailable()) {
        session->status = RunHeadless(session->world, *session->loop, options, exporter);
        return Close(*session, session->status == RunLoop::Status::ScriptFailed);
    }
    try {
        session->backend =
            std::make_unique<engine::Backend>(session->world, WindowSettings(session->world, session->options));
        engine::ShownFrames::Run(*session->backend, session->world, ShownCallbacks(session));
    } catch (const engine::EngineError& windowError) {
        const char* advice = engine::ShownFrames::HeadlessRunsAvailable()
                                 ? "\nwith no display, run headless: squish --headless --seconds 10"
                                 : "";
        return Fail(ExitFailure, windowError.what() + std::string(advice));
    }
    // Where the frames outlive the call (a page), this is the start's status; the last frame closes the run.
    return session->exitStatus;
}

// The callbacks hold the session: in a page they, and it, last until the run ends (a quit, the frames or seconds
// asked for).
engine::ShownFrames::Callbacks App::ShownCallbacks(const std::shared_ptr<Session>& session) {
    return {
        .frame =
            [session](float elapsed) {
                session->backend->PumpEvents();
                // The scene's resolution follows how long the shown frames take, except while every frame is
                // written out: then they are slow because of the writing, and what is written is wanted whole.
                if (session->exporter) {
                    session->exporter->CaptureNextFrame(*session->backend);
                } else {
                    session->world.Get<engine::RenderScale>().Observe(elapsed);
                }
                session->status = session->loop->Frame(elapsed);
                return session->status == RunLoop::Status::Running;
            },
        .rest = [session] { return session->loop->IdleWait(); },
        .over = [session] { session->exitStatus = Close(*session, session->status == RunLoop::Status::ScriptFailed); },
    };
}

}  // namespace squish
