/*
 * Forwards to the world's shared pointer subsystems and keeps no state of its own, so several
 * instances give the same answers.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/World.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    World& world = GetWorld();
    const PointerTargets& targets = world.Get<PointerTargets>();
    // A finger id with no touch this frame falls through to false.
    for (const Touch& touch : world.GetInput().Touches())
        if (touch.fingerId == fingerId) return targets.AnyHits(touch.position);
    return false;
}

Graphic* EventSystem::RaycastTopmost(Vector2 screenPoint) const {
    return GetWorld().Get<PointerDispatcher>().Raycast(screenPoint);
}

void EventSystem::Update() { GetWorld().Get<PointerDispatcher>().Process(); }

}  // namespace engine
