#pragma once

#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

namespace engine {

// A shape in the object's local space that rays can hit. The object's transform places it, scale included:
// a sphere under an uneven scale is an ellipsoid. Enabled colliders on active objects take part in
// Physics::Raycast. A ray that starts inside a box or sphere does not hit it.
class Collider : public Component {
public:
    // Only hits no farther than maxDistance along the ray count.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

protected:
    // The shape's answer in local space: the ray is origin + t * direction, direction not of unit length;
    // on a hit no farther than maxT, sets t, the local surface normal and the triangle.
    struct LocalHit {
        float t = 0.0f;
        Vector3 normal;
        int triangleIndex = -1;
    };
    virtual bool IntersectLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const = 0;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
