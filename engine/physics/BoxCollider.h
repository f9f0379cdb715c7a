#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An axis-aligned box in the object's local space.
class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::One();

protected:
    bool IntersectLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const override;
};

}  // namespace engine
