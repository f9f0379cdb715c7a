/*
 * Fills the start-up scene with two objects, one per manager, and hands the start-up manager the
 * main scene's name as its next stop.
 */
#include "app/scenes/StartupScene.h"

#include "app/scenes/MainScene.h"
#include "game/core/LocalizationManager.h"
#include "game/core/StartupManager.h"

namespace squish {

void StartupScene::Build(engine::World& world) {
    world.CreateGameObject("LocalizationManager").AddComponent<LocalizationManager>();
    auto& startup = world.CreateGameObject("StartupManager").AddComponent<StartupManager>();
    startup.sceneNameToMoveWhenReady = MainScene::Name;
}

}  // namespace squish
