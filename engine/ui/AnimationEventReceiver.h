#pragma once

#include <string_view>

namespace engine {

// A component that animation events on its object can call by name, the way designers name a handler in
// a clip. Returns whether it knows the name; an event no component knows is logged as a warning.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(std::string_view functionName) = 0;
};

}  // namespace engine
