#pragma once

#include <memory>
#include <string>

#include "app/AssetLibrary.h"
#include "app/DataDirectory.h"
#include "app/LaunchOptions.h"
#include "app/scenes/MainScene.h"
#include "engine/scene/World.h"

namespace squish {

// The toy in a world: the platform services set up from the launch options, the designer data read, and the
// two scenes registered, ready to start. Lives as long as the world runs its scenes.
class Game {
public:
    // Null, with the error naming the file at fault, when the designer data can't be read.
    static std::unique_ptr<Game> Create(engine::World& world, const LaunchOptions& options,
                                        const RunDirectories& directories, std::string& error);

    // Loads the start-up scene, which moves on to the main scene.
    void Start();

private:
    Game(engine::World& world, const RunDirectories& directories, const CatalogueFile& catalogue, MainSceneFile tuning,
         bool developerTools);

    engine::World& world;
    AssetLibrary assets;
    MainScene mainScene;
};

}  // namespace squish
