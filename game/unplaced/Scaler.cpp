/*
 * Start projects the mesh's bounds to pixels and sets the local x scale from the ratio of the
 * screen's width to the projected width. The y and z scales stay as they are, and without a
 * renderer or camera nothing changes.
 */
#include "game/unplaced/Scaler.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

engine::Rect Scaler::BoundsToScreenRect(const engine::Bounds& bounds) const {
    const float z = GetTransform().Position().z;
    const engine::Vector3 min = bounds.Min(), max = bounds.Max();
    const engine::Vector3 p1 = cam->WorldToScreenPoint({min.x, max.y, z});
    const engine::Vector3 p2 = cam->WorldToScreenPoint({max.x, min.y, z});
    const float screenHeight = static_cast<float>(GetWorld().GetScreen().Height());
    // Projected points count y from the bottom, so the top edge is flipped: on a screen 1000 high,
    // corners at y 700 and 300 give a top of 300 and a height of 400.
    return {p1.x, screenHeight - p1.y, p2.x - p1.x, p1.y - p2.y};
}

void Scaler::Start() {
    const engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer || !cam) return;
    const engine::Rect rect = BoundsToScreenRect(renderer->GetBounds());
    // Also refuses NaN: an object behind the camera or a flat box has no width to stretch.
    if (!(rect.width > 0.0f)) return;
    engine::Transform& transform = GetTransform();
    engine::Vector3 scale = transform.LocalScale();
    scale.x = scaleModifier * static_cast<float>(GetWorld().GetScreen().Width()) / rect.width;
    transform.SetLocalScale(scale);
}
