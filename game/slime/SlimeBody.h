#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "engine/math/Float4.h"
#include "engine/math/Vector3.h"
#include "game/catalogue/Slime.h"
#include "game/slime/FingerGrips.h"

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
    // A happy hop: the body stretches tall, its top and bottom out from its middle by about that share of its
    // half-height, its sides drawing in by half as much, and wobbles back to rest as after a release. Stretching from
    // the middle keeps the hop within the room the layout leaves around the slime. The next step takes it up.
    void Bounce(float stretch, const Slime& slime);
    // Whether the last step left every point nearer rest than RestDistance, slower than RestSpeed, with no goal.
    bool IsSettled() const { return settled; }

    // The body's offset at four rest points of the mesh: a cubic B-spline over the lattice, smooth in its slopes too,
    // so the lit surface shows no creases along the lattice's cells. Each cell's spline is a polynomial in the point's
    // place in the cell, worked out once a step, so a vertex costs a few multiplies rather than its sixteen weights.
    struct Offsets {
        engine::Float4 x, y, z;
    };
    Offsets OffsetsAt(engine::Float4 x, engine::Float4 y) const;
    // The same at one rest point.
    engine::Vector3 OffsetAt(float x, float y) const;

private:
    static constexpr std::size_t Points = static_cast<std::size_t>(Columns) * Rows;
    struct Steps {
        int count = 1;
        float length = 0.0f;
    };

    static constexpr int CellColumns = Columns - 1;
    static constexpr std::size_t Cells = static_cast<std::size_t>(CellColumns) * (Rows - 1);
    // A cell's offset as sum over a, b of coefficient[axis][b][a] * s^a * t^b, for s and t its fractions across
    // and along it; each coefficient in all four lanes, ready for four vertices of the cell.
    struct CellPolynomial {
        std::array<std::array<std::array<engine::Float4, 4>, 4>, 3> coefficient{};
        Offsets At(engine::Float4 s, engine::Float4 t) const;
    };

    static std::size_t Index(int column, int row) { return static_cast<std::size_t>(row) * Columns + column; }
    // A cell of polynomials, or a lattice row's stretch across one cell.
    static std::size_t CellIndex(int column, int row) { return static_cast<std::size_t>(row) * CellColumns + column; }
    // The shown offsets as every cell's polynomial.
    void FitPolynomials();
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
    std::array<CellPolynomial, Cells> polynomials{};
    // Each lattice row's spline across each cell, as powers of s: the first half of fitting the polynomials.
    std::array<std::array<engine::Vector3, 4>, static_cast<std::size_t>(Rows) * CellColumns> rowPolynomials{};
    engine::Vector3 origin;
    engine::Vector3 cell{1, 1, 0};
    engine::Vector3 inverseCell{1, 1, 0};
    engine::Vector3 centre;
    engine::Vector3 halfExtent{1, 1, 0};
    bool settled = true;
};
