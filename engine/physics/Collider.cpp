#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Matrix4x4 toLocal = GetTransform().WorldToLocalMatrix();
    // An affine map keeps the ray's parameter, so the local t is the world distance along the unit direction.
    const Vector3 direction = toLocal.MultiplyVector(ray.direction);
    if (direction.SqrMagnitude() == 0.0f) return false;  // a collapsed (zero-scale) object
    LocalHit local;
    if (!IntersectLocal(toLocal.MultiplyPoint3x4(ray.origin), direction, maxDistance, local)) return false;
    hit.distance = local.t;
    hit.point = ray.GetPoint(local.t);
    // Normals go through the inverse transpose, which keeps them perpendicular under uneven scale.
    hit.normal = toLocal.Transpose().MultiplyVector(local.normal).Normalized();
    hit.collider = this;
    hit.triangleIndex = local.triangleIndex;
    return true;
}

void Collider::OnEnable() { GetWorld().Get<Physics>().colliders.push_back(this); }

void Collider::OnDisable() { std::erase(GetWorld().Get<Physics>().colliders, this); }

}  // namespace engine
