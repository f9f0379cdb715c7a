#pragma once

#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Subsystem.h"

namespace engine {

class Collider;

// The world's physics scene: every enabled collider on an active object.
class Physics : public Subsystem {
public:
    // The nearest hit along the ray within maxDistance, over every collider.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity) const;

    const std::vector<const Collider*>& Colliders() const { return colliders; }

private:
    friend class Collider;
    std::vector<const Collider*> colliders;
};

}  // namespace engine
