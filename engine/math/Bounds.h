/*
 * Stores a box by centre and half size and works out its corners on demand, so growing it goes
 * through corners and back.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box kept as centre and half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size: 4 along an axis is stored as extents of 2.
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

    static constexpr Bounds MinMax(Vector3 min, Vector3 max) { return Bounds{(min + max) * 0.5f, max - min}; }

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }

    // An axis spanning 0 to 2 that takes in 5 becomes centre 2.5, extents 2.5.
    constexpr void Encapsulate(Vector3 point) {
        const Vector3 min = Vector3::Min(Min(), point);
        const Vector3 max = Vector3::Max(Max(), point);
        *this = MinMax(min, max);
    }
    // Points on a face count as inside.
    constexpr bool Contains(Vector3 p) const {
        const Vector3 min = Min();
        const Vector3 max = Max();
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
