/*
 * Finds a mesh's world-space box by enclosing the eight transformed corners of its local box, so
 * rotation is covered.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace engine {

Bounds MeshRenderer::GetBounds() const {
    const Transform& transform = GetTransform();
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) return Bounds{transform.Position(), Vector3::Zero()};
    const Bounds local = filter->SharedMesh()->GetBounds();
    const Matrix4x4 toWorld = transform.LocalToWorldMatrix();
    const Vector3 min = local.Min(), max = local.Max();
    Bounds world{toWorld.MultiplyPoint3x4(min), Vector3::Zero()};
    // Bits 0, 1 and 2 of corner pick max over min for x, y and z, so 5 gives (max.x, min.y,
    // max.z); corner 0 is min itself, which already seeded the box.
    for (int corner = 1; corner < 8; ++corner) {
        world.Encapsulate(toWorld.MultiplyPoint3x4(
            {corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z}));
    }
    return world;
}

}  // namespace engine
