/*
 * Finds a clip's length as the latest of its events and of each curve's last key, which relies on
 * keys being in time order; without either it is 0.
 */
#include "engine/ui/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationClip::Length() const {
    float length = 0.0f;
    for (const AnimationBinding& binding : curves)
        if (!binding.curve.Keys().empty()) length = std::max(length, binding.curve.Keys().back().time);
    for (const AnimationEvent& event : events) length = std::max(length, event.time);
    return length;
}

}  // namespace engine
