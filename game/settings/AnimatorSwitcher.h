#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/AnimatorController.h"

// Swaps the animation controller of its own object's animator between an on and an off variant.
class AnimatorSwitcher : public engine::Component {
public:
    void Switch(bool shouldBeOn);
    // While held still the off variant plays whatever was asked; the last request comes back when released.
    void SetHoldStill(bool value);

    engine::AnimatorControllerRef controllerForOnState;
    engine::AnimatorControllerRef controllerForOffState;

private:
    void ApplyController();

    bool wantsOn = false;
    bool holdStill = false;
};
