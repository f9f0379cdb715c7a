#include "app/App.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <utility>

#include "app/AssetLibrary.h"
#include "app/DataDirectory.h"
#include "app/RunLoop.h"
#include "app/SceneScriptTargets.h"
#include "app/ScriptRunner.h"
#include "app/data/DesignerFile.h"
#include "app/scenes/MainScene.h"
#include "app/scenes/StartupScene.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/Application.h"
#include "engine/services/LocalClock.h"
#include "engine/storage/AssetsFolder.h"
#include "engine/storage/Preferences.h"

namespace squish {

App::App(LaunchOptions options) : options(std::move(options)) {}

int App::Fail(int status, const std::string& message) const {
    std::fprintf(stderr, "squish: %s\n", message.c_str());
    return status;
}

void App::ConfigureServices(engine::World& world, const RunDirectories& directories) const {
    world.GetScreen().SetSize(options.width, options.height);
    world.Get<engine::AssetsFolder>().SetRoot(directories.assetsDir);
    auto& application = world.Get<engine::Application>();
    application.SetDataPath(directories.dataDir);
    application.SetDesktop(!options.headless);
    world.Get<engine::AnalyticsSdk>().SetDependencyStatus(options.analyticsSdkAvailable
                                                              ? engine::DependencyStatus::Available
                                                              : engine::DependencyStatus::Unavailable);
    if (const auto now = engine::LocalDateTime::Parse(options.now)) world.Get<engine::LocalClock>().SetNow(*now);
}

int App::Run() {
    const RunDirectories directories = ResolveRunDirectories(options);
    if (!directories.error.empty()) return Fail(ExitFailure, directories.error);
    engine::Preferences::Install(engine::Preferences::OpenFile(std::filesystem::path(directories.dataDir) / "prefs.db"));
    if (options.printPrefs) {
        engine::Preferences::Current().WriteListing(std::cout);
        return ExitOk;
    }

    std::vector<InputScript::Step> steps;
    if (!options.scriptFile.empty()) {
        InputScript::LoadResult script = InputScript::Load(options.scriptFile);
        if (!script.Ok()) return Fail(ExitBadScript, script.error);
        steps = std::move(script.steps);
    }

    engine::World world;
    ConfigureServices(world, directories);
    AssetLibrary assets(directories.assetsDir);
    CatalogueFile catalogue;
    MainSceneFile tuning;
    std::string error;
    if (!ReadDesignerFile(world.Get<engine::AssetsFolder>(), "Data/Slimes.json", catalogue, error) ||
        !ReadDesignerFile(world.Get<engine::AssetsFolder>(), "Data/MainScene.json", tuning, error))
        return Fail(ExitFailure, error);

    MainScene mainScene(assets, std::move(catalogue), std::move(tuning), options.developerTools);
    world.RegisterScene(StartupScene::Name, &StartupScene::Build);
    world.RegisterScene(MainScene::Name, [&mainScene](engine::World& w) { mainScene.Build(w); });
    world.LoadSceneNow(StartupScene::Name);

    SceneScriptTargets targets(world);
    std::optional<ScriptRunner> script;
    if (!steps.empty()) script.emplace(std::move(steps), targets);
    RunLoop loop(world, {options.frames, options.seconds}, script ? &*script : nullptr, options.headless);
    const float frameTime = 1.0f / static_cast<float>(options.fps);
    RunLoop::Status status = options.frames == 0 ? RunLoop::Status::Finished : RunLoop::Status::Running;
    while (status == RunLoop::Status::Running) status = loop.Frame(frameTime);
    loop.Finish();
    if (status == RunLoop::Status::ScriptFailed) return Fail(ExitBadScript, "script " + options.scriptFile + ": " + loop.ScriptError());
    return ExitOk;
}

}  // namespace squish
