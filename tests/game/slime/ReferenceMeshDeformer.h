/*
 * Simulates a soft mesh with one damped spring per vertex. A touch only adds velocity, through
 * AddDeformingForce; Frame then turns velocity into position and writes positions and normals to
 * the mesh, so a push becomes visible at the next Frame. Both steps share currentSlime and
 * uniformScale, and uniformScale is taken from the last Frame, so a force added before the first
 * one works with the initial 0.1.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"
#include "game/catalogue/Slime.h"

namespace squish::testing {

// The deformer's arithmetic written out plainly, one vertex at a time in the order it is defined, with the
// standard arc cosine and the normals summed triangle by triangle. Tests and benchmarks hold the production
// MeshDeformer against it.
class ReferenceMeshDeformer {
public:
    explicit ReferenceMeshDeformer(const engine::Mesh& mesh)
        : originalVertices(mesh.Vertices().begin(), mesh.Vertices().end()),
          displacedVertices(originalVertices),
          vertexVelocities(originalVertices.size()),
          triangles(mesh.Triangles().begin(), mesh.Triangles().end()),
          normals(originalVertices.size()),
          minMeshBound(mesh.GetBounds().Min()),
          maxMeshBound(mesh.GetBounds().Max()) {}

    // Expects a rest position, since the bounds are those of the undeformed mesh. Depth is not
    // compared, so a vertex on the outline counts at whatever z, and the comparisons include the
    // bound itself because edge vertices lie exactly on it.
    bool IsCornerVertex(engine::Vector3 vertex) const {
        return vertex.x <= minMeshBound.x || vertex.y <= minMeshBound.y || vertex.x >= maxMeshBound.x ||
               vertex.y >= maxMeshBound.y;
    }

    void AddDeformingForce(engine::Vector3 point, engine::Vector3 inputDirection, const engine::Transform& transform,
                           float dt) {
        // The direction carries the speed as its length, so it must not be normalized before the
        // magnitude is read.
        const engine::Vector3 slimeDirection = transform.InverseTransformDirection(inputDirection);
        const float slimeSpeed = slimeDirection.Magnitude();
        const engine::Vector3 localPoint = transform.InverseTransformPoint(point);
        // One copy per call, not per vertex: copying the record's material reference costs an atomic count.
        const Slime slime = currentSlime;
        for (std::size_t i = 0; i < displacedVertices.size(); ++i)
            AddForceToVertex(i, localPoint, slimeDirection, slimeSpeed, slime, dt);
    }

    // Clears velocities along with positions; otherwise the next Frame would carry the old motion
    // on. The mesh itself shows the rest shape only after that Frame.
    void Rest() {
        displacedVertices = originalVertices;
        std::fill(vertexVelocities.begin(), vertexVelocities.end(), engine::Vector3::Zero());
    }

    // The frame step: springs, then the positions and the recalculated normals into the mesh.
    void Frame(float dt, float localScaleX, engine::Mesh& mesh) {
        // Must not be zero, because UpdateVertex divides by it.
        uniformScale = localScaleX;
        for (std::size_t i = 0; i < displacedVertices.size(); ++i) UpdateVertex(i, dt);
        mesh.SetVertices(displacedVertices);
        RecalculateNormals();
        mesh.SetNormals(normals);
    }

    std::vector<engine::Vector3> originalVertices;
    std::vector<engine::Vector3> displacedVertices;
    std::vector<engine::Vector3> vertexVelocities;
    std::vector<int> triangles;
    std::vector<engine::Vector3> normals;
    engine::Vector3 minMeshBound;
    engine::Vector3 maxMeshBound;
    float uniformScale = 0.1f;
    Slime currentSlime;

private:
    void UpdateVertex(std::size_t i, float dt) {
        const engine::Vector3 o = originalVertices[i];
        // Outline vertices may collect velocity from a touch, but leaving here means it never
        // moves them.
        if (IsCornerVertex(o)) return;
        engine::Vector3 v = vertexVelocities[i];
        engine::Vector3 d = displacedVertices[i];
        const float s = uniformScale, k = currentSlime.springForce, c = currentSlime.damping;
        // Velocity is updated first and the position then uses the new value; swapping the two
        // changes the result. With s = 2, k = 60, c = 5, dt = 1/60 and an offset of 0.1, v goes
        // from 0 to -0.2, damping makes it -0.183, and d moves back by about 0.0015.
        v = v - (d - o) * s * k * dt;
        v = v * (1.0f - c * dt);
        vertexVelocities[i] = v;
        // Dividing by s undoes the scale put on the offset in the spring term, so the position
        // stays in local units.
        d = d + v * (dt / s);
        displacedVertices[i] = d;
    }

    void AddForceToVertex(std::size_t i, engine::Vector3 localPoint, engine::Vector3 slimeDirection, float slimeSpeed,
                          const Slime& P, float dt) {
        const float s = uniformScale, R = P.maxDistanceBetweenVertexes;
        float speed = slimeSpeed;
        // The lower limit lets a slow finger still push, and the upper one keeps a fast swipe from
        // growing without bound.
        if (speed < P.minSlimeSpeed) {
            speed = P.minSlimeSpeed;
        } else if (speed > P.maxSlimeSpeed) {
            speed = P.maxSlimeSpeed;
        }
        const engine::Vector3 toVertex = (displacedVertices[i] - localPoint) * s;
        // The angle is in degrees and weights the push: 0 gives all of it, 45 gives 0.75 and 180
        // none.
        const float angle = engine::Vector3::Angle(toVertex.Normalized(), slimeDirection.Normalized());
        const float distanceFactor = engine::Mathf::Clamp((R - toVertex.Magnitude()) / R, 0.0f, 1.0f);
        // Measured in local units, unlike toVertex, which is scaled. A vertex already R away from
        // its rest position gets no further velocity.
        const engine::Vector3 stretch = displacedVertices[i] - originalVertices[i];
        const float stretchFactor = engine::Mathf::Clamp((R - stretch.Magnitude()) / R, 0.0f, 1.0f);
        engine::Vector3 direction = (P.useDirection ? slimeDirection : toVertex).Normalized();
        // Replaced after normalizing, so the depth part is the same whichever way the finger goes,
        // and the vector is no longer of unit length.
        direction.z = P.bumpiness;
        // For speed 1, angle 45, R = 0.8, a distance of 0.2, no stretch, force 30 and dt = 1/60,
        // this is 1/60 x 0.75 x 0.75 x 30, about 0.28.
        const float impulse =
            dt * (speed * (((180.0f - std::fabs(angle)) / 180.0f) * (distanceFactor * (stretchFactor * P.force))));
        vertexVelocities[i] += direction * impulse;
    }

    void RecalculateNormals() {
        for (engine::Vector3& n : normals) n = engine::Vector3::Zero();
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            const auto a = static_cast<std::size_t>(triangles[t]), b = static_cast<std::size_t>(triangles[t + 1]),
                       c = static_cast<std::size_t>(triangles[t + 2]);
            // Left unnormalized on purpose of the sum: its length is twice the triangle's area, so
            // larger triangles weigh more in a shared vertex's normal.
            const engine::Vector3 face = engine::Vector3::Cross(displacedVertices[b] - displacedVertices[a],
                                                                displacedVertices[c] - displacedVertices[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
        for (engine::Vector3& n : normals) n = n.Normalized();
    }
};

}  // namespace squish::testing
