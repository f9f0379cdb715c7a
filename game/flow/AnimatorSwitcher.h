#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/AnimatorController.h"

// Swaps the animation controller of its own object's animator between an on and an off variant.
class AnimatorSwitcher : public engine::Component {
public:
    void Switch(bool shouldBeOn);

    engine::AnimatorControllerRef controllerForOnState;
    engine::AnimatorControllerRef controllerForOffState;
};
