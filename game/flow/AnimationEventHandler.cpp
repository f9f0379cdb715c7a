/*
 * Turns the animator's "Hidden" event into deactivating the object; other names report false,
 * unhandled.
 */
#include "game/flow/AnimationEventHandler.h"

#include "engine/scene/GameObject.h"

void AnimationEventHandler::Hidden() { GetGameObject().SetActive(false); }

bool AnimationEventHandler::OnAnimationEvent(std::string_view functionName) {
    if (functionName != "Hidden") return false;
    Hidden();
    return true;
}
