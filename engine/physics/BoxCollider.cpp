/*
 * Intersects a local-space ray with the box by narrowing the range of t in which the ray lies
 * between each axis's pair of faces.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

bool BoxCollider::IntersectLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const {
    const Vector3 min = center - size * 0.5f, max = center + size * 0.5f;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {min.x, min.y, min.z};
    const float hi[3] = {max.x, max.y, max.z};
    float enter = -Mathf::Infinity, leave = Mathf::Infinity;
    int enterAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces never crosses them, so it misses unless it starts between
        // them.
        if (d[axis] == 0.0f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        float near = (lo[axis] - o[axis]) / d[axis], far = (hi[axis] - o[axis]) / d[axis];
        // A negative direction meets the high face first.
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        if (far < leave) leave = far;
    }
    // A negative enter also rejects rays that start inside the box.
    if (enter > leave || enter < 0.0f || enter > maxT) return false;
    hit.t = enter;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    // The normal faces against the ray.
    normal[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    hit.normal = {normal[0], normal[1], normal[2]};
    hit.triangleIndex = -1;
    return true;
}

}  // namespace engine
