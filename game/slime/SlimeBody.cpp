#include "game/slime/SlimeBody.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using engine::Float4;
using engine::Vector3;

namespace {

// Each step the goals (a press, a pull) take this share of the way per second, as an exponential: firm enough to
// hold a dent against the body's pull back, soft enough that a moving finger drags it smoothly.
constexpr float GoalRate = 60.0f;
// The body's steps: a quarter of the stable length, for the springs' reason (steps near the limit that change
// from frame to frame pump energy in), and no more than this many; past them the body falls behind the clock
// for that frame rather than blow up.
constexpr float StabilityMargin = 0.25f;
constexpr int MaxSteps = 256;
// A finger's speed beyond this (a swipe across the slime in half a second) splashes no more.
constexpr float MaxFlickSpeed = 4.0f;
// The share of a flick's speed that also dips the surface under the finger.
constexpr float SplashDepthShare = 0.5f;
// The share of a press's speed that sets the surface around it rippling.
constexpr float RippleShare = 1.0f;

// A smooth bump: 1 at the centre, 0 from the radius on, flat at both ends.
float Kernel(float distanceSquared, float radius) {
    const float t = 1.0f - distanceSquared / (radius * radius);
    return t > 0.0f ? t * t : 0.0f;
}

// The uniform cubic B-spline as powers of a fraction t of a cell: the weight of the i-th of the four points around it
// (from the one before the cell) is the sum over a of Basis[a][i] * t^a; the weights sum to 1.
constexpr float Basis[4][4] = {{1.0f / 6.0f, 4.0f / 6.0f, 1.0f / 6.0f, 0.0f},
                               {-3.0f / 6.0f, 0.0f, 3.0f / 6.0f, 0.0f},
                               {3.0f / 6.0f, -6.0f / 6.0f, 3.0f / 6.0f, 0.0f},
                               {-1.0f / 6.0f, 3.0f / 6.0f, -3.0f / 6.0f, 1.0f / 6.0f}};

float DistanceSquaredAcross(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

void SlimeBody::Shape(Vector3 min, Vector3 max) {
    origin = {min.x, min.y, 0.0f};
    cell = {(max.x - min.x) / (Columns - 1), (max.y - min.y) / (Rows - 1), 0.0f};
    inverseCell = {cell.x > 0.0f ? 1.0f / cell.x : 0.0f, cell.y > 0.0f ? 1.0f / cell.y : 0.0f, 0.0f};
    centre = {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, 0.0f};
    halfExtent = {(max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f, 0.0f};
    Rest();
}

void SlimeBody::Rest() {
    offsets.fill(Vector3::Zero());
    velocities.fill(Vector3::Zero());
    swell.fill(Vector3::Zero());
    waves.fill(0.0f);
    waveSpeeds.fill(0.0f);
    shown.fill(Vector3::Zero());
    polynomials.fill({});
    settled = true;
}

void SlimeBody::Bounce(float stretch, const Slime& slime) {
    // A spring set off from rest swings out by about its speed over its angular frequency.
    const float speed = stretch * std::sqrt(slime.bodyStiffness);
    for (std::size_t i = 0; i < Points; ++i) {
        const Vector3 from = RestPoint(i) - centre;
        velocities[i] += Vector3{-0.5f * from.x, from.y, 0.0f} * speed;
    }
    settled = false;
}

void SlimeBody::FitPolynomials() {
    const auto clampedRow = [](int row) { return std::min(std::max(row, 0), Rows - 1); };
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < CellColumns; ++column) {
            for (int a = 0; a < 4; ++a) {
                Vector3 sum = Vector3::Zero();
                for (int i = 0; i < 4; ++i)
                    sum += shown[Index(std::min(std::max(column + i - 1, 0), Columns - 1), row)] * Basis[a][i];
                rowPolynomials[CellIndex(column, row)][a] = sum;
            }
        }
    }
    for (int row = 0; row + 1 < Rows; ++row) {
        for (int column = 0; column < CellColumns; ++column) {
            auto& coefficient = polynomials[CellIndex(column, row)].coefficient;
            for (int b = 0; b < 4; ++b) {
                for (int a = 0; a < 4; ++a) {
                    Vector3 sum = Vector3::Zero();
                    for (int j = 0; j < 4; ++j)
                        sum += rowPolynomials[CellIndex(column, clampedRow(row + j - 1))][a] * Basis[b][j];
                    coefficient[0][b][a] = Float4::Broadcast(sum.x);
                    coefficient[1][b][a] = Float4::Broadcast(sum.y);
                    coefficient[2][b][a] = Float4::Broadcast(sum.z);
                }
            }
        }
    }
}

SlimeBody::Offsets SlimeBody::OffsetsAt(Float4 x, Float4 y) const {
    const auto lanes = Float4::Broadcast;
    const Float4 u = Min(Max((x - lanes(origin.x)) * lanes(inverseCell.x), Float4::Zero()), lanes(Columns - 1));
    const Float4 v = Min(Max((y - lanes(origin.y)) * lanes(inverseCell.y), Float4::Zero()), lanes(Rows - 1));
    const Float4 column = Min(Truncate(u), lanes(Columns - 2)), row = Min(Truncate(v), lanes(Rows - 2));
    const Float4 s = u - column, t = v - row;
    const Float4 cell = row * lanes(CellColumns) + column;
    alignas(16) float cells[4];
    cell.Store(cells);
    Offsets sum = polynomials[static_cast<std::size_t>(cells[0])].At(s, t);
    // Neighbouring vertices mostly lie in one cell; lanes in another take their own cell's polynomial.
    for (int lane = 1; lane < 4; ++lane) {
        if (cells[lane] == cells[lane - 1]) continue;
        const Float4 inCell = cell == lanes(cells[lane]);
        const Offsets there = polynomials[static_cast<std::size_t>(cells[lane])].At(s, t);
        sum = {Select(inCell, there.x, sum.x), Select(inCell, there.y, sum.y), Select(inCell, there.z, sum.z)};
    }
    return sum;
}

SlimeBody::Offsets SlimeBody::CellPolynomial::At(Float4 s, Float4 t) const {
    // Horner's rule in s along each line of coefficients, then in t over the lines.
    const auto axis = [&](const std::array<std::array<Float4, 4>, 4>& c) {
        Float4 sum = ((c[3][3] * s + c[3][2]) * s + c[3][1]) * s + c[3][0];
        sum = sum * t + (((c[2][3] * s + c[2][2]) * s + c[2][1]) * s + c[2][0]);
        sum = sum * t + (((c[1][3] * s + c[1][2]) * s + c[1][1]) * s + c[1][0]);
        return sum * t + (((c[0][3] * s + c[0][2]) * s + c[0][1]) * s + c[0][0]);
    };
    return {axis(coefficient[0]), axis(coefficient[1]), axis(coefficient[2])};
}

Vector3 SlimeBody::OffsetAt(float x, float y) const {
    const Offsets offsets = OffsetsAt(Float4::Broadcast(x), Float4::Broadcast(y));
    return {offsets.x.Lane(0), offsets.y.Lane(0), offsets.z.Lane(0)};
}

Vector3 SlimeBody::RestPoint(std::size_t i) const {
    const auto column = static_cast<float>(i % Columns), row = static_cast<float>(i / Columns);
    return {origin.x + column * cell.x, origin.y + row * cell.y, 0.0f};
}

SlimeBody::Steps SlimeBody::PlanSteps(float dt, const Slime& slime) {
    // The ripples' stiffest mode, a lattice with its four neighbours coupled, has a squared frequency of the
    // spring's plus eight times the coupling.
    float stable = 2.0f / std::sqrt(slime.bodyStiffness + 8.0f * slime.ripple);
    if (slime.bodyDamping > 0.0f) stable = std::min(stable, 1.0f / slime.bodyDamping);
    stable *= StabilityMargin;
    if (!(dt > stable)) return {.count = 1, .length = dt};
    const float needed = std::ceil(dt / stable);
    if (needed > static_cast<float>(MaxSteps)) return {.count = MaxSteps, .length = stable};
    const int count = static_cast<int>(needed);
    return {.count = count, .length = dt / static_cast<float>(count)};
}

void SlimeBody::Step(float dt, const Slime& slime, std::span<const FingerGrip> grips,
                     std::span<const FingerContact> contacts, float pressRadius) {
    AimSwell(slime, contacts, pressRadius);
    const Steps plan = PlanSteps(dt, slime);
    const float h = plan.length;
    for (int n = 0; n < plan.count && h > 0.0f; ++n) {
        Accelerate(slime, h);
        if (slime.ripple > 0.0f) Ripple(slime, h);
        Pull(grips, contacts, slime, h);
        for (std::size_t f = 0; f < grips.size(); ++f) {
            if (contacts[f].Pulling) continue;
            if (contacts[f].PressDepth > 0.0f) Press(grips[f], contacts[f].PressDepth, pressRadius, slime, h);
            if (slime.flick > 0.0f) Drag(grips[f], slime, pressRadius, h);
        }
    }
    float largestOffset = 0.0f, largestSpeed = 0.0f;
    for (std::size_t i = 0; i < Points; ++i) {
        const Vector3 o = offsets[i], v = velocities[i];
        largestOffset = std::max({largestOffset, std::fabs(o.x), std::fabs(o.y), std::fabs(o.z), std::fabs(waves[i])});
        largestSpeed =
            std::max({largestSpeed, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z), std::fabs(waveSpeeds[i])});
        shown[i] = {o.x, o.y, o.z + waves[i]};
    }
    FitPolynomials();
    settled = grips.empty() && largestOffset < RestDistance && largestSpeed < RestSpeed;
}

void SlimeBody::AimSwell(const Slime& slime, std::span<const FingerContact> contacts, float pressRadius) {
    // The volume a press of the kernel's shape takes, over the lattice's area: the body's mean depth pressed in.
    const float area = 4.0f * halfExtent.x * halfExtent.y;
    const float pressVolume = std::numbers::pi_v<float> * pressRadius * pressRadius / 3.0f;
    float pressed = 0.0f;
    for (const FingerContact& contact : contacts) pressed += contact.PressDepth * pressVolume;
    const float meanDepth = area > 0.0f ? pressed / area : 0.0f;
    // Outwards from the middle, as far at the outline as the bulge says: the middle stays, the rim spreads.
    const float reach = std::max(halfExtent.x, halfExtent.y);
    const float scale = reach > 0.0f ? slime.bulge * meanDepth / reach : 0.0f;
    for (std::size_t i = 0; i < Points; ++i) swell[i] = (RestPoint(i) - centre) * scale;
}

void SlimeBody::Accelerate(const Slime& slime, float h) {
    const float keep = 1.0f - slime.bodyDamping * h;
    for (std::size_t i = 0; i < Points; ++i) {
        velocities[i] = (velocities[i] + (swell[i] - offsets[i]) * (slime.bodyStiffness * h)) * keep;
        offsets[i] += velocities[i] * h;
    }
}

// A wave on the lattice: each point pulled towards its neighbours and, like the body, back to rest, so a ring
// runs outwards and dies away without leaving the surface raised.
void SlimeBody::Ripple(const Slime& slime, float h) {
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const std::size_t i = Index(column, row);
            const float here = waves[i];
            float coupling = 0.0f;
            if (column > 0) coupling += waves[i - 1] - here;
            if (column + 1 < Columns) coupling += waves[i + 1] - here;
            if (row > 0) coupling += waves[i - Columns] - here;
            if (row + 1 < Rows) coupling += waves[i + Columns] - here;
            waveAccelerations[i] = coupling * slime.ripple - here * slime.bodyStiffness;
        }
    }
    const float keep = 1.0f - slime.bodyDamping * h;
    for (std::size_t i = 0; i < Points; ++i) {
        waveSpeeds[i] = (waveSpeeds[i] + waveAccelerations[i] * h) * keep;
        waves[i] += waveSpeeds[i] * h;
    }
}

// The goal moves the point, and the move counts as the point's velocity, so a point let go keeps moving as its
// goal did and springs on from there.
void SlimeBody::Move(std::size_t i, Vector3 towards, float share, float h) {
    const Vector3 moved = (towards - offsets[i]) * share;
    offsets[i] += moved;
    velocities[i] += moved / h;
}

void SlimeBody::Press(const FingerGrip& grip, float depth, float radius, const Slime& slime, float h) {
    const float share = 1.0f - std::exp(-GoalRate * h);
    const bool ripples = slime.ripple > 0.0f;
    for (std::size_t i = 0; i < Points; ++i) {
        const float weight = Kernel(DistanceSquaredAcross(RestPoint(i), grip.point), radius);
        const float goal = depth * weight;
        // A press pushes in and never holds the body back from going deeper.
        if (!(weight > 0.0f && offsets[i].z < goal)) continue;
        const float before = offsets[i].z;
        Move(i, {offsets[i].x, offsets[i].y, goal}, share, h);
        if (ripples) waveSpeeds[i] += RippleShare * (offsets[i].z - before) / h;
    }
}

void SlimeBody::Pull(std::span<const FingerGrip> grips, std::span<const FingerContact> contacts, const Slime& slime,
                     float h) {
    const bool anyPulling = std::any_of(contacts.begin(), contacts.end(), [](const auto& c) { return c.Pulling; });
    if (!anyPulling) return;
    const float share = 1.0f - std::exp(-GoalRate * h);
    for (std::size_t i = 0; i < Points; ++i) {
        const Vector3 at = RestPoint(i);
        // Each grab's goal counts by the fourth power of its weight here, so between two fingers moving apart
        // each side follows its own finger and the middle stretches.
        Vector3 goal = Vector3::Zero();
        float strongest = 0.0f, shares = 0.0f;
        for (std::size_t f = 0; f < grips.size(); ++f) {
            if (!contacts[f].Pulling) continue;
            const float weight = Kernel(DistanceSquaredAcross(at, grips[f].anchor), slime.pullRadius);
            const float lead = weight * weight * weight * weight;
            // Stretched out, the body gives up depth: it thins towards the finger.
            const Vector3 pull = grips[f].pull;
            goal += Vector3{pull.x, pull.y, slime.thinning * pull.Magnitude()} * (weight * lead);
            shares += lead;
            strongest = std::max(strongest, weight);
        }
        if (shares > 0.0f) Move(i, goal / shares, share * strongest, h);
    }
}

void SlimeBody::Drag(const FingerGrip& grip, const Slime& slime, float radius, float h) {
    const float speed = grip.velocity.Magnitude();
    const Vector3 finger = speed > MaxFlickSpeed ? grip.velocity * (MaxFlickSpeed / speed) : grip.velocity;
    const Vector3 target{finger.x, finger.y, std::min(speed, MaxFlickSpeed) * SplashDepthShare};
    const float share = 1.0f - std::exp(-slime.flick * h);
    for (std::size_t i = 0; i < Points; ++i) {
        const float weight = Kernel(DistanceSquaredAcross(RestPoint(i), grip.point), radius);
        if (weight > 0.0f) velocities[i] += (target - velocities[i]) * (share * weight);
    }
}
