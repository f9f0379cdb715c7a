/*
 * Offers the slime catalogue through the one registered instance, which stays alive across scene
 * loads, and at start sets the frame rate and has the localized text loaded.
 */
#include "game/flow/GameController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/services/Application.h"
#include "game/core/LocalizationManager.h"

SlimesData* GameController::GetSlimesData() { return instance ? instance->slimes : nullptr; }

SlimeDataRef GameController::GetSlimeDataWithId(const std::string& id) {
    if (SlimesData* catalogue = GetSlimesData()) {
        for (const SlimeDataRef& entry : catalogue->slimes)
            if (entry && entry->idData.id == id) return entry;
    }
    // An unknown id, or no catalogue, gives a fresh default entry instead of null, so callers may
    // dereference the result.
    return std::make_shared<SlimeData>();
}

void GameController::Awake() {
    if (!instance) {
        instance = this;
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
    // The end of a duplicate leaves the registered instance in place.
    if (instance == this) instance = nullptr;
}
