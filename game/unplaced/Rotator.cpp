/*
 * Turns by frame time, so the speed does not depend on the frame rate; a speed of zero requests no
 * frames.
 */
#include "game/unplaced/Rotator.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

void Rotator::Update() {
    GetTransform().Rotate(engine::Vector3::Up(), GetTime().DeltaTime() * RotationSpeed, engine::Space::Self);
    if (RotationSpeed != 0.0f) GetWorld().RequestFrame();
}
