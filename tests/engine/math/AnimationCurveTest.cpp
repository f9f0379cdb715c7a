/*
 * Evaluates small curves at times whose values can be worked out by hand: inside a segment, on the
 * keys, outside them and at NaN. One curve with an eased and a linear segment serves two of the
 * tests; the others build their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/AnimationCurve.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

// Smoothstep from (0, 0) to (1, 1) with flat tangents, and a linear piece after it with matching slopes.
const AnimationCurve easeThenLine({{0, 0, 0, 0}, {1, 1, 0, 2}, {3, 5, 2, 2}});

TEST(AnimationCurve, EvaluatesHermiteBetweenKeysAndClampsOutside) {
    struct Case {
        float time;
        float expected;
    };
    // On the eased segment 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. Time 2 is halfway along
    // the line from 1 to 5, so 3.
    const Case cases[] = {
        {-10.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f},
        {1.0f, 1.0f},   {2.0f, 3.0f}, {3.0f, 5.0f},      {42.0f, 5.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(easeThenLine.Evaluate(c.time), c.expected, 1e-6f) << "time " << c.time;
}

TEST(AnimationCurve, EmptyCurveIsZeroAndOneKeyIsConstant) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    // With no second key there is no segment, so the steep tangents must not matter.
    const AnimationCurve single({{2, 7, 100, -100}});
    for (float t : {-1.0f, 2.0f, 5.0f}) EXPECT_EQ(single.Evaluate(t), 7.0f) << "time " << t;
}

TEST(AnimationCurve, TangentsAreSlopesPerUnitTimeOnLongSegments) {
    // A straight line described by tangents must stay straight whatever the segment's length.
    const AnimationCurve line({{0, 0, 0.5f, 0.5f}, {4, 2, 0.5f, 0.5f}});
    // The slope 0.5 times the length 4 is the whole rise of 2. A slope left unscaled would give
    // about 0.36 here.
    EXPECT_NEAR(line.Evaluate(1.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(line.Evaluate(3.0f), 1.5f, 1e-6f);
    EXPECT_NEAR(AnimationCurve::Linear(0, 0, 10, 20).Evaluate(2.5f), 5.0f, 1e-5f);
}

TEST(AnimationCurve, KeysGivenOutOfOrderOrAddedLaterAreSorted) {
    AnimationCurve curve({{1, 1, 0, 0}, {0, 0, 0, 0}});
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);
    curve.AddKey({0.5f, 3, 0, 0});
    EXPECT_EQ(curve.Keys()[1].value, 3.0f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 3.0f, 1e-6f);
}

TEST(AnimationCurve, InfiniteTangentHoldsAStepAndNaNTimeStaysInRange) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite slope can't go through the Hermite formula; the first key's value holds until
    // the next key's time.
    const AnimationCurve step({{0, 1, 0, inf}, {1, 4, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 4.0f);
    EXPECT_EQ(easeThenLine.Evaluate(std::nanf("")), 0.0f);
}

}  // namespace
