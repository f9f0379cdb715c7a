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

    // The body: a layer of its own over the springs above, which keeps the slime's volume, wobbles and stretches.
    // Every one of these at zero leaves the slime to the springs alone. The body wakes with a stiffness above zero.
    // How deep a finger held still presses, in local units, at the nominal pressure (a firmer touch deeper).
    float pressDepth = 0.0f;
    // How long a press takes to ease most of the way in (its time constant), in seconds.
    float pressSeconds = 0.0f;
    // The body's pull back to its rest shape, per second squared: its wobble's angular frequency squared.
    float bodyStiffness = 0.0f;
    // Fraction of the body's velocity removed per second.
    float bodyDamping = 0.0f;
    // How far the outline swells outwards per local unit of the body's mean press depth.
    float bulge = 0.0f;
    // Coupling of neighbouring points of the body, per second squared: a poke's ring travels faster the higher.
    float ripple = 0.0f;
    // How quickly the body under a moving finger takes up its speed, per second: how much a fast swipe splashes.
    float flick = 0.0f;
    // How far a grabbing finger can stretch the slime, in local units; zero means fingers never grab.
    float pullLimit = 0.0f;
    // How far around the grab point the stretch reaches, in local units.
    float pullRadius = 0.0f;
    // How long a finger must be held still before moving it grabs, in seconds.
    float grabSeconds = 0.0f;
    // How much the stretched body thins: its depth given up per local unit of stretch.
    float thinning = 0.0f;

    bool operator==(const Slime&) const = default;
};
