#pragma once

#include "engine/math/Float4.h"
#include "engine/math/Mathf.h"

namespace engine {

// Largest difference, in radians, between FastAcos and the exact arc cosine over [-1, 1]: the polynomial's own
// 2e-8 plus the rounding of its single-precision evaluation. Checked over a dense sweep by the math tests.
inline constexpr float FastAcosMaxError = 5e-7f;

// Arc cosine of four values in [-1, 1], in radians, with the square root and a degree-7 polynomial
// (acos x = sqrt(1 - x) p(x) for x >= 0, and pi minus that of -x below 0): about ten times the speed of four
// calls of the standard one.
inline Float4 FastAcos(Float4 x) {
    const Float4 a = Abs(x);
    Float4 p = Float4::Broadcast(-0.0012624911f);
    p = p * a + Float4::Broadcast(0.0066700901f);
    p = p * a + Float4::Broadcast(-0.0170881256f);
    p = p * a + Float4::Broadcast(0.0308918810f);
    p = p * a + Float4::Broadcast(-0.0501743046f);
    p = p * a + Float4::Broadcast(0.0889789874f);
    p = p * a + Float4::Broadcast(-0.2145988016f);
    p = p * a + Float4::Broadcast(1.5707963050f);
    const Float4 r = Sqrt(Float4::Broadcast(1.0f) - a) * p;
    return Select(x < Float4::Zero(), Float4::Broadcast(Mathf::PI) - r, r);
}

}  // namespace engine
