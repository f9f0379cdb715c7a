/*
 * Tracks the requested visibility separately from the object's active state, which stays on while
 * a hide animation plays.
 */
#include "game/flow/Popup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"

void Popup::Start() { GetAnimator(); }

engine::Animator* Popup::GetAnimator() {
    // Looked up on first use, because SetVisible may be called before Start.
    if (!animator) animator = GetComponent<engine::Animator>();
    return animator;
}

void Popup::SetVisible(bool shouldBeVisible) {
    isVisible = shouldBeVisible;
    // The object is activated before its animator gets the parameter.
    if (shouldBeVisible) GetGameObject().SetActive(true);
    if (engine::Animator* panelAnimator = GetAnimator()) {
        panelAnimator->SetBool(hiddenParameter, !shouldBeVisible);
    } else if (!shouldBeVisible) {
        GetGameObject().SetActive(false);
    }
}
