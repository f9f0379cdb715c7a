/*
 * Solves a quadratic for where a local-space ray enters the sphere.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

bool SphereCollider::IntersectLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const {
    if (radius <= 0.0f) return false;
    const Vector3 offset = origin - center;
    const float c = offset.SqrMagnitude() - radius * radius;
    if (c <= 0.0f) return false;  // starts inside
    const float a = direction.SqrMagnitude();
    const float b = Vector3::Dot(offset, direction);
    // b is half the usual linear term, so the factors 4 and 2 drop out. With offset (0, 0, -3),
    // direction (0, 0, 2) and radius 1, a = 4, b = -6, c = 8 and t = (6 - 2) / 4 = 1.
    const float discriminant = b * b - a * c;
    if (discriminant < 0.0f || b > 0.0f) return false;  // passes by, or points away
    const float t = (-b - std::sqrt(discriminant)) / a;
    if (t > maxT) return false;
    hit.t = t;
    hit.normal = (offset + direction * t) / radius;
    hit.triangleIndex = -1;
    return true;
}

}  // namespace engine
