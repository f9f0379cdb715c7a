#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "engine/math/Vector3.h"
#include "game/slime/FingerGrips.h"
#include "game/slime/Slime.h"

// The slime's body as a coarse lattice of points over its rest outline in x-y, each with an offset from rest that
// every vertex takes up by interpolation, on top of its own spring. Fingers press the lattice in and hold it; the
// volume pressed in swells the outline outwards; grabbing fingers pull it out; and it springs back with a wobble.
// A press also sets off ripples, a wave over the lattice's neighbours that carries a poke outwards as a ring. Points
// move towards goals (press, pull) rather than being pushed by forces there, and the springs take steps short enough to
// be stable, so no frame rate blows it up.
class SlimeBody {
public:
    static constexpr int Columns = 24;
    static constexpr int Rows = 24;
    // Like the springs' rest figures, far below a pixel.
    static constexpr float RestDistance = 1e-4f;
    static constexpr float RestSpeed = 1e-3f;

    // Whether a slime has a body at all: without a pull back to rest it could never come to rest.
    static bool IsOn(const Slime& slime) { return slime.bodyStiffness > 0.0f; }

    // The rest bounds of the mesh; the lattice spans their x-y rectangle.
    void Shape(engine::Vector3 min, engine::Vector3 max);
    // One frame of dt with these fingers; pressRadius is how far a press reaches, in local units.
    void Step(float dt, const Slime& slime, std::span<const FingerGrip> grips, std::span<const FingerContact> contacts,
              float pressRadius);
    // Every point exactly at rest and still.
    void Rest();
    // A happy hop: the body stretches up from its bottom edge, its top by about that share of its height, its sides
    // drawing in, and wobbles back to rest as after a release. The next step takes it up.
    void Bounce(float stretch, const Slime& slime);
    // Whether the last step left every point nearer rest than RestDistance, slower than RestSpeed, with no goal.
    bool IsSettled() const { return settled; }

    // The body's offset at a rest point of the mesh: a cubic B-spline over the lattice, smooth in its slopes too,
    // so the lit surface shows no creases along the lattice's cells.
    engine::Vector3 OffsetAt(float x, float y) const {
        const float u = std::min(std::max((x - origin.x) * inverseCell.x, 0.0f), static_cast<float>(Columns - 1));
        const float v = std::min(std::max((y - origin.y) * inverseCell.y, 0.0f), static_cast<float>(Rows - 1));
        const int column = std::min(static_cast<int>(u), Columns - 2), row = std::min(static_cast<int>(v), Rows - 2);
        const std::array<float, 4> across = SplineWeights(u - static_cast<float>(column)),
                                   along = SplineWeights(v - static_cast<float>(row));
        engine::Vector3 sum = engine::Vector3::Zero();
        for (int j = 0; j < 4; ++j) {
            const int r = std::min(std::max(row + j - 1, 0), Rows - 1);
            engine::Vector3 line = engine::Vector3::Zero();
            for (int i = 0; i < 4; ++i)
                line += shown[Index(std::min(std::max(column + i - 1, 0), Columns - 1), r)] * across[i];
            sum += line * along[j];
        }
        return sum;
    }

private:
    static constexpr std::size_t Points = static_cast<std::size_t>(Columns) * Rows;
    struct Steps {
        int count = 1;
        float length = 0.0f;
    };

    static std::size_t Index(int column, int row) { return static_cast<std::size_t>(row) * Columns + column; }
    // The uniform cubic B-spline's weights of the four points around a fraction t of a cell; they sum to 1.
    static std::array<float, 4> SplineWeights(float t) {
        const float s = 1.0f - t, t2 = t * t, t3 = t2 * t;
        return {s * s * s / 6.0f, (3.0f * t3 - 6.0f * t2 + 4.0f) / 6.0f,
                (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f) / 6.0f, t3 / 6.0f};
    }
    static Steps PlanSteps(float dt, const Slime& slime);
    engine::Vector3 RestPoint(std::size_t i) const;
    // The outward swell each point heads for while fingers press the body's volume in.
    void AimSwell(const Slime& slime, std::span<const FingerContact> contacts, float pressRadius);
    void Accelerate(const Slime& slime, float h);
    void Ripple(const Slime& slime, float h);
    void Press(const FingerGrip& grip, float depth, float radius, const Slime& slime, float h);
    // Every pulling finger at once: where their reaches overlap, the nearer grab leads.
    void Pull(std::span<const FingerGrip> grips, std::span<const FingerContact> contacts, const Slime& slime, float h);
    void Drag(const FingerGrip& grip, const Slime& slime, float radius, float h);
    void Move(std::size_t i, engine::Vector3 towards, float share, float h);

    std::array<engine::Vector3, Points> offsets{};
    std::array<engine::Vector3, Points> velocities{};
    std::array<engine::Vector3, Points> accelerations{};
    std::array<engine::Vector3, Points> swell{};
    // The ripples' depth and its speed, apart from the body's, which they ride on.
    std::array<float, Points> waves{};
    std::array<float, Points> waveSpeeds{};
    std::array<float, Points> waveAccelerations{};
    // The body's offsets with the ripples on them: what the vertices show.
    std::array<engine::Vector3, Points> shown{};
    engine::Vector3 origin;
    engine::Vector3 cell{1, 1, 0};
    engine::Vector3 inverseCell{1, 1, 0};
    engine::Vector3 centre;
    engine::Vector3 halfExtent{1, 1, 0};
    bool settled = true;
};
