#pragma once

#include <optional>
#include "app/AssetLibrary.h"
#include "app/data/DesignerFiles.h"
#include "app/scenes/SceneAnimations.h"
#include "app/scenes/UiKit.h"

#include "engine/scene/World.h"
#include "game/catalogue/SlimesData.h"

namespace squish {

// The main scene: the slime with its camera, sound and progress, the pickers, every popup, and the services,
// set up from the designer data as a designer would in the scene. The catalogue lives as long as this object:
// the run's whole length.
class MainScene {
public:
    static constexpr const char* Name = "Main";

    MainScene(AssetLibrary& assets, const CatalogueFile& catalogue, MainSceneFile tuning, bool developerTools);
    void Build(engine::World& world);

private:
    AssetLibrary& assets;
    SlimesData catalogue;
    // Cell templates are built again each time a picker needs a cell, so what they build with lives on.
    std::optional<UiKit> ui;
    SceneAnimations animations = SceneAnimations::Create();
    MainSceneFile tuning;
    bool developerTools;
};

}  // namespace squish
