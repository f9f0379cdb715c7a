#pragma once

#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"
#include "game/catalogue/Slime.h"

// Puts the selected slime's material on the slime's renderer and then tells its listeners (the mesh deformer)
// the slime's id. A slime without a material changes nothing, and nobody is told. The user slime being edited
// shows its new look as it changes.
class MaterialsController : public engine::Component {
public:
    engine::MeshRenderer* meshRenderer = nullptr;
    // Applied when the component is created.
    std::string idOfFirstSlime;
    // Told the new slime's id after its material went on.
    engine::CallbackList<void(const std::string& newSlimeId)> OnMaterialChanged;

protected:
    void Awake() override;
    // The event bus outlives the scene, so a controller that goes takes its handler with it.
    void OnDestroy() override;

private:
    void UpdateMaterialWithSlimeId(const std::string& id);
    // The editor's look goes on at once, as its sliders move; the deformer, not told, keeps the mesh as it is.
    void ShowUserSlimeLook(const Slime& settings);
};
