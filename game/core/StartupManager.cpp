#include "game/core/StartupManager.h"

#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "game/core/LocalizationManager.h"

void StartupManager::Start() { StartRoutine(MoveWhenReady()); }

engine::Routine StartupManager::MoveWhenReady() {
    LocalizationManager* manager = LocalizationManager::Instance();
    if (manager) {
        manager->LoadLocalizedText(localizationFile);
        while (!manager->GetIsReady()) co_await engine::NextFrame();
    } else {
        // Waiting for a manager that does not exist would keep the first scene up forever.
        engine::Log::Error("No LocalizationManager in the start-up scene; moving on without localized texts.");
    }
    GetWorld().LoadScene(sceneNameToMoveWhenReady);
}
