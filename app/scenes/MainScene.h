#pragma once

#include "app/AssetLibrary.h"
#include "app/data/DesignerFiles.h"
#include "engine/scene/World.h"

namespace squish {

// The main scene: the slime with its camera, sound and progress, the pickers, every popup, and the services,
// set up from the designer data as a designer would in the scene.
class MainScene {
public:
    static constexpr const char* Name = "Main";

    MainScene(AssetLibrary& assets, CatalogueFile catalogue, MainSceneFile tuning, bool developerTools);
    void Build(engine::World& world);

private:
    AssetLibrary& assets;
    CatalogueFile catalogue;
    MainSceneFile tuning;
    bool developerTools;
};

}  // namespace squish
