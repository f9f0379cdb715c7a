/*
 * Sets up the world's services from the launch options, reads and checks the designer data, and
 * registers the scenes. Create does the part that can fail and returns a Game only when the data
 * is sound. Start must follow it, as nothing is loaded before then.
 */
#include "app/Game.h"

#include "app/data/DesignerDataCheck.h"
#include "app/data/DesignerFile.h"
#include "app/scenes/StartupScene.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/Application.h"
#include "engine/services/LocalClock.h"
#include "engine/storage/AssetsFolder.h"

namespace squish {
namespace {

void ConfigureServices(engine::World& world, const LaunchOptions& options, const RunDirectories& directories) {
    world.GetScreen().SetSize(options.width, options.height);
    // Has to come before Create reads the designer files, which it finds through this same
    // service.
    world.Get<engine::AssetsFolder>().SetRoot(directories.assetsDir);
    auto& application = world.Get<engine::Application>();
    application.SetDataPath(directories.dataDir);
    application.SetDesktop(!options.headless);
    world.Get<engine::AnalyticsSdk>().SetDependencyStatus(
        options.analyticsSdkAvailable ? engine::DependencyStatus::Available : engine::DependencyStatus::Unavailable);
    // Text that doesn't parse as a time leaves the clock as it was.
    if (const auto now = engine::LocalDateTime::Parse(options.now)) world.Get<engine::LocalClock>().SetNow(*now);
}

}  // namespace

std::unique_ptr<Game> Game::Create(engine::World& world, const LaunchOptions& options,
                                   const RunDirectories& directories, std::string& error) {
    ConfigureServices(world, options, directories);
    const auto& assetsFolder = world.Get<engine::AssetsFolder>();
    CatalogueFile catalogue;
    MainSceneFile tuning;
    if (!ReadDesignerFile(assetsFolder, CatalogueFile::Path, catalogue, error) ||
        !ReadDesignerFile(assetsFolder, MainSceneFile::Path, tuning, error))
        return nullptr;
    error = DesignerDataCheck::Fault(assetsFolder, catalogue, tuning);
    if (!error.empty()) return nullptr;
    // The constructor is private, so std::make_unique couldn't call it.
    return std::unique_ptr<Game>(new Game(world, directories, catalogue, std::move(tuning), options.developerTools));
}

// The main scene is built from assets, so assets must stay declared before it in the class.
Game::Game(engine::World& world, const RunDirectories& directories, const CatalogueFile& catalogue,
           MainSceneFile tuning, bool developerTools)
    : world(world), assets(directories.assetsDir), mainScene(assets, catalogue, std::move(tuning), developerTools) {}

void Game::Start() {
    world.RegisterScene(StartupScene::Name, &StartupScene::Build);
    // The builder holds this, so the Game must outlive any loading of the main scene.
    world.RegisterScene(MainScene::Name, [this](engine::World& w) { mainScene.Build(w); });
    world.LoadSceneNow(StartupScene::Name);
}

}  // namespace squish
