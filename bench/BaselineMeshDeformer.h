/*
 * Simulates a mesh as independent damped springs, each vertex pulled back to the position it had
 * at construction. Push only adds to the velocities; Frame turns velocities into movement, writes
 * the mesh and rebuilds its normals, so a frame's pushes must come before its Frame call to show
 * in it. Both work on the deformer's own copies of the positions, so changes made to the mesh
 * elsewhere are overwritten by the next Frame.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/FastAcos.h"
#include "engine/math/Float4.h"
#include "engine/math/Mathf.h"
#include "engine/portable/BitCast.h"
#include "engine/render/Mesh.h"
#include "game/catalogue/Slime.h"

namespace squish::bench {

// The deformer as it was before pushes were fused into one culled pass: every push a pass over every vertex,
// then the springs over every vertex, then the normals; single-threaded, four lanes wide. Kept as the
// benchmark's baseline.
class BaselineMeshDeformer {
public:
    BaselineMeshDeformer(engine::Mesh& mesh, Slime slime, float scale) : mesh(mesh), slime(slime), scale(scale) {
        const auto rest = mesh.Vertices();
        count = rest.size();
        // Rounds up to whole groups of four so the loops need no scalar tail: 5 vertices give 8
        // lanes, the last three zero-filled and never written to the mesh.
        padded = (count + 3) / 4 * 4;
        for (std::vector<float>* lane : {&ox, &oy, &oz, &vx, &vy, &vz}) lane->assign(padded, 0.0f);
        for (std::size_t i = 0; i < count; ++i) {
            ox[i] = rest[i].x;
            oy[i] = rest[i].y;
            oz[i] = rest[i].z;
        }
        dx = ox;
        dy = oy;
        dz = oz;
    }

    void Push(engine::Vector3 local, engine::Vector3 unit, float speed, float dt) {
        using engine::Float4;
        const auto lanes = Float4::Broadcast;
        // The all-ones bit patterns are lane masks for bitwise selection, not numbers to calculate
        // with. The reach is a divisor here, so it must not be zero.
        const Float4 px = lanes(local.x), py = lanes(local.y), pz = lanes(local.z), ux = lanes(unit.x),
                     uy = lanes(unit.y), uz = lanes(unit.z), s = lanes(scale),
                     R = lanes(slime.maxDistanceBetweenVertexes),
                     inverseR = lanes(1.0f / slime.maxDistanceBetweenVertexes), one = lanes(1.0f),
                     directed = lanes(engine::BitCast<float>(~std::uint32_t{0})),
                     useDirection = lanes(slime.useDirection ? engine::BitCast<float>(~std::uint32_t{0}) : 0.0f),
                     impulseScale = lanes(dt * speed * slime.force), bump = lanes(slime.bumpiness);
        const auto clamp01 = [&](Float4 v) { return Min(Max(v, Float4::Zero()), one); };
        for (std::size_t i = 0; i < padded; i += 4) {
            const Float4 x = Float4::Load(&dx[i]), y = Float4::Load(&dy[i]), z = Float4::Load(&dz[i]);
            const Float4 tx = (x - px) * s, ty = (y - py) * s, tz = (z - pz) * s;
            const Float4 distance = Sqrt(tx * tx + ty * ty + tz * tz);
            // A vertex right at the push point makes this division infinite or NaN; the mask then
            // forces its angle to 0 and its outward direction to zero.
            const Float4 hasLength = distance > lanes(engine::Mathf::NormalizeEpsilon), inverse = one / distance;
            const Float4 cosine = Max(Min((tx * ux + ty * uy + tz * uz) * inverse, one), -one);
            const Float4 angle = KeepWhere(hasLength & directed, FastAcos(cosine) * lanes(engine::Mathf::Rad2Deg));
            const Float4 sx = x - Float4::Load(&ox[i]), sy = y - Float4::Load(&oy[i]), sz = z - Float4::Load(&oz[i]);
            // Three falloffs multiply: angle, distance from the push, and displacement from rest.
            // With R = 0.5, an angle of 90 degrees, distance 0.25 and displacement 0.1 they give
            // 0.5 * 0.5 * 0.8 = 0.2. At either limit R the impulse is zero, since the clamp stops
            // it turning negative.
            const Float4 impulse = impulseScale * ((lanes(180.0f) - angle) * lanes(1.0f / 180.0f)) *
                                   clamp01((R - distance) * inverseR) *
                                   clamp01((R - Sqrt(sx * sx + sy * sy + sz * sz)) * inverseR);
            (Float4::Load(&vx[i]) + Select(useDirection, ux, KeepWhere(hasLength, tx * inverse)) * impulse)
                .Store(&vx[i]);
            (Float4::Load(&vy[i]) + Select(useDirection, uy, KeepWhere(hasLength, ty * inverse)) * impulse)
                .Store(&vy[i]);
            (Float4::Load(&vz[i]) + bump * impulse).Store(&vz[i]);
        }
    }

    void Frame(float dt) {
        using engine::Float4;
        const Float4 s = Float4::Broadcast(scale), k = Float4::Broadcast(slime.springForce),
                     step = Float4::Broadcast(dt), damping = Float4::Broadcast(1.0f - slime.damping * dt),
                     toPosition = Float4::Broadcast(dt / scale);
        const auto spring = [&](const float* o, float* d, float* v) {
            const Float4 position = Float4::Load(d);
            // Velocity is in scaled units, so the stretch is multiplied by the scale here and the
            // step divided by it below. The position moves by the velocity just updated, not the
            // old one.
            const Float4 velocity = (Float4::Load(v) - (position - Float4::Load(o)) * s * k * step) * damping;
            velocity.Store(v);
            const Float4 moved = position + velocity * toPosition;
            moved.Store(d);
            return moved;
        };
        engine::Vector3* out = mesh.VerticesForWriting().data();
        for (std::size_t i = 0; i < padded; i += 4) {
            const Float4 x = spring(&ox[i], &dx[i], &vx[i]), y = spring(&oy[i], &dy[i], &vy[i]),
                         z = spring(&oz[i], &dz[i], &vz[i]);
            // The last group stores only real vertices: with 6, the group at 4 writes 2.
            if (i < count) StorePacked3(x, y, z, &out[i].x, std::min<std::size_t>(4, count - i));
        }
        mesh.RecalculateNormals();
    }

private:
    // Held by reference, so the mesh must outlive the deformer and keep at least its original
    // vertex count.
    engine::Mesh& mesh;
    Slime slime;
    // Frame divides by this, so it must not be zero.
    float scale;
    std::size_t count = 0, padded = 0;
    std::vector<float> ox, oy, oz, dx, dy, dz, vx, vy, vz;
};

}  // namespace squish::bench
