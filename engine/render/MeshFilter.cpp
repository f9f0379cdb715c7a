/*
 * Copies the mesh when it is first asked for to edit; `drawn` and `instance` then point to that
 * one copy until SetSharedMesh.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::SetSharedMesh(MeshRef mesh) {
    drawn = std::move(mesh);
    instance.reset();
}

Mesh& MeshFilter::GetMesh() {
    if (!instance) {
        instance = drawn ? std::make_shared<Mesh>(*drawn) : std::make_shared<Mesh>();
        if (drawn) instance->SetName(drawn->Name() + " (Instance)");
        drawn = instance;
    }
    return *instance;
}

}  // namespace engine
