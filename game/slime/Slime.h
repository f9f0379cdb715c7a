#pragma once

#include "engine/render/Material.h"

// The look and the squish of one slime: its material and the spring parameters the mesh deformer uses. A value:
// whoever holds one holds a copy.
struct Slime {
    engine::MaterialRef material;
    // Strength of a touch's push on each vertex.
    float force = 0.0f;
    // Stiffness of the spring back to rest, per second.
    float springForce = 0.0f;
    // Fraction of a vertex's velocity removed per second.
    float damping = 0.0f;
    // Radius of a touch's reach, and the stretch at which a vertex takes no more push; must be above zero.
    float maxDistanceBetweenVertexes = 0.0f;
    // The push along the mesh's depth axis.
    float bumpiness = 0.0f;
    float maxSlimeSpeed = 0.0f;
    float minSlimeSpeed = 0.0f;
    // Push along the finger's movement (true) or away from the touch point (false).
    bool useDirection = false;

    bool operator==(const Slime&) const = default;
};
