#pragma once

#include <gtest/gtest.h>

#include "engine/math/Vector3.h"

namespace squish::testing {

// Component-wise closeness of two vectors, each component reported on its own when it fails.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace squish::testing
