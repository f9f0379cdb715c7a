#pragma once

#include "app/AssetLibrary.h"
#include "app/data/DesignerFiles.h"
#include "app/scenes/SceneAnimations.h"
#include "app/scenes/UiKit.h"
#include "engine/scene/World.h"

class FlowController;

namespace squish {

// What every part of the main scene's builder works with. The flow controller exists before any screen, so
// buttons can be bound to its operations as the screens are made.
struct SceneContext {
    engine::World& world;
    AssetLibrary& assets;
    const MainSceneFile& tuning;
    UiKit& ui;
    const SceneAnimations& animations;
    engine::Transform& canvas;
    FlowController& flow;
};

}  // namespace squish
