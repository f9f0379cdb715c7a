#include "game/store/SliderFeel.h"

#include <algorithm>
#include <cmath>

namespace {

// How far a slider stands from the designer's value, as a factor; a designer's value of zero (or one that is not
// a number) gives no scale to follow, so the body keeps the designer's.
float Ratio(float value, float designer) {
    if (!(designer > 0.0f) || !(value >= 0.0f)) return 1.0f;
    return value / designer;
}

// Gooeyness spans thirty times from one end of its slider to the other; its square root keeps a pull between a third
// and 1.7 times the designer's, about the range the shipped slimes span.
float Gentle(float ratio) { return std::sqrt(ratio); }

// A press deeper than twice the designer's would go through the slime's own depth.
constexpr float DeepestPress = 2.0f;

}  // namespace

void SliderFeel::Follow(Slime& slime, const Slime& designer) {
    const float squish = Ratio(slime.force, designer.force);
    const float bounce = Ratio(slime.springForce, designer.springForce);
    const float goo = Gentle(Ratio(slime.damping, designer.damping));
    const float depth = std::min(Ratio(slime.bumpiness, designer.bumpiness), DeepestPress);
    slime.flick = designer.flick * squish;
    slime.pressSeconds = squish > 0.0f ? designer.pressSeconds / squish : designer.pressSeconds;
    slime.bodyStiffness = designer.bodyStiffness * bounce;
    slime.ripple = designer.ripple * bounce;
    slime.pullLimit = designer.pullLimit * goo;
    slime.pullRadius = designer.pullRadius * goo;
    slime.thinning = designer.thinning * goo;
    slime.bodyDamping = designer.bodyDamping * goo;
    slime.pressDepth = designer.pressDepth * depth;
}
