#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"

namespace engine {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    bool found = false;
    RaycastHit candidate;
    for (const Collider* collider : colliders) {
        // Each later collider only has to beat the nearest hit so far.
        if (collider->Raycast(ray, maxDistance, candidate)) {
            hit = candidate;
            maxDistance = candidate.distance;
            found = true;
        }
    }
    return found;
}

}  // namespace engine
