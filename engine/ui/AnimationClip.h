#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"

namespace engine {

// What a curve of a clip drives on its target object.
enum class AnimatedProperty {
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalScale,  // all three axes alike
    AnchoredPositionX,
    AnchoredPositionY,
    ColorR,  // the colour channels of the target's first graphic
    ColorG,
    ColorB,
    ColorA,
};

// One animated property of one object: `path` names the object from the animated one down through child
// names joined by '/', empty for the animated object itself.
struct AnimationBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalScale;
    AnimationCurve curve;
};

// A call made when playback passes `time`: every component of the animated object that is an
// AnimationEventReceiver is offered `functionName`.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

// A designer asset: curves over time and events at points in time. A clip that loops starts over at its
// end; one that does not holds its last pose and stops.
struct AnimationClip {
    std::string name;
    bool loop = false;
    std::vector<AnimationBinding> curves;
    std::vector<AnimationEvent> events;

    // The time of its last key or event.
    float Length() const;
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace engine
