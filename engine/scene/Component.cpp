/*
 * Forwards a component's calls to its game object and, through it, to the world, which holds the
 * clock and the routines, so such calls need the component to be attached first.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"

namespace engine {

Transform& Component::GetTransform() const { return gameObject->GetTransform(); }

World& Component::GetWorld() const { return gameObject->GetWorld(); }

const Time& Component::GetTime() const { return gameObject->GetWorld().GetTime(); }

void Component::SetEnabled(bool value) { gameObject->GetWorld().SetEnabled(*this, value); }

bool Component::IsActiveAndEnabled() const { return enabled && gameObject->ActiveInHierarchy(); }

bool Component::ReceivesFrameCallbacks() const { return started && enableDelivered && !destroyed; }

void Component::StartRoutine(Routine routine) {
    // Returning here destroys the routine parameter, and with it the coroutine, before its first
    // step has run.
    if (!gameObject->ActiveInHierarchy()) {
        Log::Error("Can't start a routine on '" + gameObject->Name() + "': the object is inactive.");
        return;
    }
    GetWorld().GetRoutines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() { GetWorld().GetRoutines().StopAll(*this); }

}  // namespace engine
