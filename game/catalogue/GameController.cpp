/*
 * Keeps one registered controller as the source of slime lookups and of the last selected id.
 * Awake claims the registration and subscribes to selections, Start sets the frame rate and loads
 * the texts, and OnDestroy gives both claims up.
 */
#include "game/catalogue/GameController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/services/Application.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/core/LocalizationManager.h"

namespace {

using SelectionChannel = GameEventsSystem<StoreEvent, std::string>;

}  // namespace

SlimesData* GameController::GetSlimesData() { return instance ? instance->slimes : nullptr; }

SlimeDataRef GameController::GetSlimeDataWithId(const std::string& id) {
    if (SlimesData* catalogue = GetSlimesData()) {
        for (const SlimeDataRef& entry : catalogue->slimes)
            if (entry && entry->idData.id == id) return entry;
    }
    // Callers get an object even without a controller or a match, so they need no null check.
    return std::make_shared<SlimeData>();
}

void GameController::Awake() {
    if (!instance) {
        instance = this;
        SelectionChannel::Instance().Subscribe<&GameController::OnSlimeSelected>(StoreEvent::ItemHasBeenSelected, this);
    } else if (instance != this) {
        GetWorld().Destroy(GetGameObject());
    }
    GetGameObject().DontDestroyOnLoad();
}

void GameController::Start() {
    GetWorld().Get<engine::Application>().SetTargetFrameRate(targetFrameRate);
    if (LocalizationManager* localization = LocalizationManager::Instance())
        localization->LoadLocalizedText(localizationFile);
}

void GameController::OnDestroy() {
    // A duplicate never subscribed, so its destruction must leave the first controller's
    // registration and subscription alone.
    if (instance != this) return;
    SelectionChannel::Instance().UnSubscribe<&GameController::OnSlimeSelected>(StoreEvent::ItemHasBeenSelected, this);
    instance = nullptr;
}
