/*
 * Aims the object afresh from the target's current position; without a target it keeps its
 * rotation.
 */
#include "game/unplaced/LookAtTarget.h"

#include "engine/scene/Transform.h"

void LookAtTarget::Update() {
    if (!target) return;
    GetTransform().LookAt(target->Position(), engine::Vector3::Up());
}
