/*
 * Gives the small scalar helpers that the vector, matrix and quaternion code builds on. They are
 * stateless free functions, so call order does not matter. Lerp and InverseLerp go through Clamp01
 * to stay within their ends.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = std::numeric_limits<float>::epsilon();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// Vectors at or below this length are treated as having no direction.
inline constexpr float NormalizeEpsilon = 0.00001f;

// NaN fails both comparisons and comes back unchanged.
constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0.
inline float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

// Equality up to a tolerance that scales with the operands, as engines compare floats.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Floor rather than truncation keeps negative input in range: t = -1 with length 3 gives -1 + 3 =
// 2. The clamp catches rounding past either end.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
inline int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

}  // namespace engine::Mathf
