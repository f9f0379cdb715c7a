/*
 * Keeps the last request and the hold as separate flags and picks the controller anew from both
 * whenever either is set.
 */
#include "game/settings/AnimatorSwitcher.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/ui/Animator.h"

void AnimatorSwitcher::Switch(bool shouldBeOn) {
    engine::Log::Info(shouldBeOn ? "switched True" : "switched False");
    wantsOn = shouldBeOn;
    ApplyController();
}

void AnimatorSwitcher::SetHoldStill(bool value) {
    holdStill = value;
    ApplyController();
}

// Asked on while held gives off; releasing gives on.
void AnimatorSwitcher::ApplyController() {
    if (engine::Animator* animator = GetComponent<engine::Animator>())
        animator->SetController(wantsOn && !holdStill ? controllerForOnState : controllerForOffState);
}
