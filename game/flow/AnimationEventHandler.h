#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/AnimationEventReceiver.h"

// Lets a hide animation switch its own panel off when it ends, through an event named "Hidden".
class AnimationEventHandler : public engine::Component, public engine::AnimationEventReceiver {
public:
    void Hidden();
    bool OnAnimationEvent(std::string_view functionName) override;
};
