#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere in the object's local space.
class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

protected:
    bool IntersectLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const override;
};

}  // namespace engine
