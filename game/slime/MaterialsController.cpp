#include "game/slime/MaterialsController.h"

#include "engine/scene/EngineError.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/flow/GameController.h"

namespace {

using SelectionChannel = GameEventsSystem<StoreEvent, std::string>;

}  // namespace

void MaterialsController::Awake() {
    UpdateMaterialWithSlimeId(idOfFirstSlime);
    SelectionChannel::Instance().Subscribe<&MaterialsController::UpdateMaterialWithSlimeId>(
        StoreEvent::ItemHasBeenSelected, this);
}

void MaterialsController::OnDestroy() {
    SelectionChannel::Instance().UnSubscribe<&MaterialsController::UpdateMaterialWithSlimeId>(
        StoreEvent::ItemHasBeenSelected, this);
}

void MaterialsController::UpdateMaterialWithSlimeId(const std::string& id) {
    const SlimeDataRef entry = GameController::GetSlimeDataWithId(id);
    if (!entry->slime.material) return;
    if (!meshRenderer) throw engine::EngineError("MaterialsController has no meshRenderer.");
    meshRenderer->SetSharedMaterials({entry->slime.material});
    OnMaterialChanged.Invoke(id);
}
