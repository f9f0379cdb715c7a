/*
 * Turns its object about its own up axis, independent of frame rate.
 */
#include "game/slime/Rotator.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void Rotator::Update() {
    GetTransform().Rotate(engine::Vector3::Up(), GetTime().DeltaTime() * RotationSpeed, engine::Space::Self);
}
