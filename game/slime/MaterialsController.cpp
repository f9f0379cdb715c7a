/*
 * Keeps the slime's renderer showing the right material, driven by two event channels. A selection
 * looks the slime up by id, puts its material on and then tells the listeners; an edit of the user
 * slime takes the material straight from the event and does not tell them.
 */
#include "game/slime/MaterialsController.h"

#include "engine/scene/EngineError.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"

namespace {

using SelectionChannel = GameEventsSystem<StoreEvent, std::string>;
using UserSlimeChannel = GameEventsSystem<UserSlimeKey, Slime>;

}  // namespace

void MaterialsController::Awake() {
    UpdateMaterialWithSlimeId(idOfFirstSlime);
    SelectionChannel::Instance().Subscribe<&MaterialsController::UpdateMaterialWithSlimeId>(
        StoreEvent::ItemHasBeenSelected, this);
    UserSlimeChannel::Instance().Subscribe<&MaterialsController::ShowUserSlimeLook>(
        UserSlimeKey::UpdatedUserSlimeSettings, this);
}

void MaterialsController::OnDestroy() {
    SelectionChannel::Instance().UnSubscribe<&MaterialsController::UpdateMaterialWithSlimeId>(
        StoreEvent::ItemHasBeenSelected, this);
    UserSlimeChannel::Instance().UnSubscribe<&MaterialsController::ShowUserSlimeLook>(
        UserSlimeKey::UpdatedUserSlimeSettings, this);
}

void MaterialsController::ShowUserSlimeLook(const Slime& settings) {
    // Edits that leave the material as it is stop here, so the renderer is not set again for each
    // change.
    if (!settings.material || !meshRenderer || meshRenderer->SharedMaterial() == settings.material) return;
    meshRenderer->SetSharedMaterials({settings.material});
}

void MaterialsController::UpdateMaterialWithSlimeId(const std::string& id) {
    const SlimeDataRef entry = GameController::GetSlimeDataWithId(id);
    // Comes before the renderer check, so a slime without a material returns quietly even where no
    // renderer is wired.
    if (!entry->slime.material) return;
    if (!meshRenderer) throw engine::EngineError("MaterialsController has no meshRenderer.");
    meshRenderer->SetSharedMaterials({entry->slime.material});
    OnMaterialChanged.Invoke(id);
}
