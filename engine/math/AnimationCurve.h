#pragma once

#include <vector>

namespace engine {

// One key of a curve: where it sits and the slopes the curve leaves it with. Plain fields, so designer data
// can spell a curve out key by key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
};

// A float-to-float curve through keyframes, cubic Hermite between neighbouring keys and flat beyond the first
// and the last key. An infinite tangent makes its segment a step that holds the earlier key's value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // An empty curve evaluates to 0, a single key to its value everywhere.
    float Evaluate(float time) const;

    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return keys; }
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys;
};

}  // namespace engine
