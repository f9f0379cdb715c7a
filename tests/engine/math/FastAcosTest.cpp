/*
 * Measures the worst difference between the four-lane FastAcos and the double-precision std::acos,
 * for both signs of each input, and holds it to the stated bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/FastAcos.h"

namespace {

TEST(FastAcos, StaysWithinItsStatedErrorOverTheWholeDomain) {
    double worst = 0.0;
    auto check = [&worst](float x) {
        const float lanes[4] = {x, -x, x, -x};
        const engine::Float4 result = engine::FastAcos(engine::Float4::Load(lanes));
        worst = std::max({worst, std::fabs(result.Lane(0) - std::acos(double{x})),
                          std::fabs(result.Lane(1) - std::acos(-double{x}))});
    };
    // Steps of 2^-22 are exact in a float; the next loop takes every float near 1, where acos is
    // steepest.
    for (int i = 0; i <= 1 << 22; ++i) check(static_cast<float>(i) / static_cast<float>(1 << 22));
    for (float x = 1.0f; x > 0.9999f; x = std::nextafter(x, 0.0f)) check(x);
    EXPECT_LE(worst, engine::FastAcosMaxError);
}

}  // namespace
