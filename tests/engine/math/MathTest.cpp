/*
 * Checks vectors, rotations, matrices, rectangles and bounds against results that can be worked
 * out by hand, and against each other: an inverse undoes its transform, and a combined rotation
 * equals its three parts. Rotated and projected results are compared within a tolerance, since
 * they round; zero vectors are compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

#include "tests/support/VectorExpectations.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-5f) {
    squish::testing::ExpectNear(actual, expected, tolerance);
}

TEST(Vector3, NormalizingAVeryShortVectorGivesZero) {
    // A length of 0.00001 still counts as zero, while 0.00002 already gives a full unit vector, so
    // the cut-off lies between them.
    EXPECT_EQ((Vector3{0.00001f, 0, 0}).Normalized(), Vector3::Zero());
    EXPECT_EQ((Vector3{0, 0, 0}).Normalized(), Vector3::Zero());
    ExpectNear((Vector3{0.00002f, 0, 0}).Normalized(), {1, 0, 0});
    ExpectNear((Vector3{3, 0, 4}).Normalized(), {0.6f, 0, 0.8f});
}

TEST(Vector3, AngleIsInDegreesAndSafeAtTheDomainEdges) {
    EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {0, 1, 0}), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {-1, 0, 0}), 180.0f);
    // A zero vector has no direction; the angle is defined as 0 instead of dividing by its length.
    EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {0, 0, 0}), 0.0f);
    // Parallel vectors whose dot product rounds past 1 must not produce NaN.
    const Vector3 v{0.3f, 0.7f, 0.2f};
    EXPECT_FALSE(std::isnan(Vector3::Angle(v * 3.0f, v * 7.0f)));
    EXPECT_NEAR(Vector3::Angle(v * 3.0f, v * 7.0f), 0.0f, 0.05f);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{0, 0, 1}, {1, 0, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3{0, 0, 1}, {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
    const Quaternion combined = Quaternion::Euler(30, 40, 50);
    // The rightmost factor reaches the vector first, so this product turns about z, then x, then
    // y.
    const Quaternion manual = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
    ExpectNear(combined * Vector3{1, 2, 3}, manual * Vector3{1, 2, 3});
    // Reading the angles back goes through inverse trigonometry, hence the wider tolerance.
    ExpectNear(combined.EulerAngles(), {30, 40, 50}, 1e-3f);
}

TEST(Quaternion, AngleAxisLookRotationAndInverse) {
    const Quaternion q = Quaternion::AngleAxis(90, {0, 0, 1});
    ExpectNear(q * Vector3{1, 0, 0}, {0, 1, 0});
    // Undoing the turn must restore the vector's length as well as its direction.
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3});
    const Quaternion look = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(look * Vector3::Forward(), {1, 0, 0});
    ExpectNear(look * Vector3::Up(), {0, 1, 0});
    // The cross product of up and forward is zero here, so the roll is open and only the forward
    // direction is checked.
    ExpectNear(Quaternion::LookRotation({0, 1, 0}) * Vector3::Forward(), {0, 1, 0});  // up parallel to forward
}

TEST(Matrix4x4, TrsInverseRoundTrip) {
    const auto m = engine::Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    const Vector3 p{5, -6, 7};
    // The uneven scale makes this more than a transposed rotation: the inverse has to divide each
    // axis by its own factor.
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
    const auto identity = m * m.Inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(identity.At(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
}

TEST(Matrix4x4, ProjectionsMapTheirVolumeToClipSpace) {
    // The view looks down -z. Depth runs from -1 at the near plane to 1 at the far one, and at 90
    // degrees the half height at distance 1 is tan 45 = 1, so (1, 1, -1) is a corner.
    const auto perspective = engine::Matrix4x4::Perspective(90, 1, 1, 10);
    ExpectNear(perspective.MultiplyPoint({0, 0, -1}), {0, 0, -1});
    ExpectNear(perspective.MultiplyPoint({0, 0, -10}), {0, 0, 1});
    ExpectNear(perspective.MultiplyPoint({1, 1, -1}), {1, 1, -1});
    const auto ortho = engine::Matrix4x4::Ortho(0, 200, 0, 100, -1, 1);
    ExpectNear(ortho.MultiplyPoint({200, 100, 0}), {1, 1, 0});
    ExpectNear(ortho.MultiplyPoint({0, 0, 0}), {-1, -1, 0});
}

TEST(RectAndBounds, ContainmentAndCorners) {
    // The last two numbers are a size: x runs from 10 to 40 and y from 20 to 60, which puts the
    // centre at (25, 40).
    const engine::Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_FALSE(r.Contains({40, 20})) << "the max edge belongs to the neighbour";
    EXPECT_EQ(r.Center(), (engine::Vector2{25, 40}));
    // A centre and a full size, so the box starts as -1 to 1 on each axis. The added point moves
    // only the x maximum.
    engine::Bounds b{{0, 0, 0}, {2, 2, 2}};
    b.Encapsulate({3, 0, 0});
    ExpectNear(b.Min(), {-1, -1, -1});
    ExpectNear(b.Max(), {3, 1, 1});
}

}  // namespace
