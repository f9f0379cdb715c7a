#pragma once

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

// Draws the mesh of the object's MeshFilter, one material per sub-mesh (this engine's meshes have one, so the
// first material is the one used).
class MeshRenderer : public Component {
public:
    const std::vector<MaterialRef>& SharedMaterials() const { return materials; }
    void SetSharedMaterials(std::vector<MaterialRef> value) { materials = std::move(value); }
    // The first material, or none.
    MaterialRef SharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }

    // Lying on what is behind it: a soft shadow around its foot is drawn first (see the renderer).
    bool castsContactShadow = false;

    // World-space box around the mesh's local bounds as the object's transform places them; a point box at the
    // object's position when it has no mesh.
    Bounds GetBounds() const;

private:
    std::vector<MaterialRef> materials;
};

}  // namespace engine
