/*
 * Logs the requested state and gives the object's own animator the matching controller; without an
 * animator, only the log line results.
 */
#include "game/flow/AnimatorSwitcher.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/ui/Animator.h"

void AnimatorSwitcher::Switch(bool shouldBeOn) {
    engine::Log::Info(shouldBeOn ? "switched True" : "switched False");
    if (engine::Animator* animator = GetComponent<engine::Animator>())
        animator->SetController(shouldBeOn ? controllerForOnState : controllerForOffState);
}
