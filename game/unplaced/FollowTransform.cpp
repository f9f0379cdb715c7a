/*
 * Each physics step moves the object towards the target's position plus an offset, or straight
 * onto it when attached. Without a target it stays where it is.
 */
#include "game/unplaced/FollowTransform.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

void FollowTransform::Snap() {
    if (!targetTransform) return;
    GetTransform().SetPosition(Goal());
}

void FollowTransform::Start() { startPosition = GetTransform().Position(); }

// The share covered is step time times followSpeed: a step of 0.02 at speed 5 covers a tenth of
// the way left.
void FollowTransform::FixedUpdate() {
    if (isAttached) {
        Snap();
        return;
    }
    if (!targetTransform) return;
    engine::Transform& transform = GetTransform();
    // Clamped so that a long step lands on the goal rather than shooting past it.
    transform.SetPosition(engine::Vector3::Lerp(transform.Position(), Goal(), GetTime().DeltaTime() * followSpeed));
    // Asks for another frame only while short of the goal, so a settled object requests none.
    if (transform.Position() != Goal()) GetWorld().RequestFrame();
}

// With an offset of (0, 2, 0) and the target at (5, 0, 0), the goal is (5, 2, 0).
engine::Vector3 FollowTransform::Goal() const { return startPosition + targetTransform->Position(); }
