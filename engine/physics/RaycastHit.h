#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

// Where a ray met a collider, in world space.
struct RaycastHit {
    Vector3 point;
    // The surface's unit normal there.
    Vector3 normal;
    // Along the ray from its origin.
    float distance = 0.0f;
    const Collider* collider = nullptr;
    // The mesh triangle hit, for mesh colliders; -1 otherwise.
    int triangleIndex = -1;
};

}  // namespace engine
