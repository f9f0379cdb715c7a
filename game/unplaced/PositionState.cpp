/*
 * Start records the two places and Update eases the follower's offset between them;
 * FollowTransform then moves the object itself.
 */
#include "game/unplaced/PositionState.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/unplaced/FollowTransform.h"

void PositionState::Start() {
    _cachedStartPosition = GetTransform().Position();
    // Placed at (1, 0, 0) with the marker at (4, 0, 0), this gives (3, 0, 0). The marker is read
    // only here, so moving it later changes nothing.
    if (activeStateTransform) _activePositionOffset = activeStateTransform->Position() - _cachedStartPosition;
    _followTransform = GetComponent<FollowTransform>();
}

void PositionState::Update() {
    if (!_followTransform) return;
    const engine::Vector3 goal = _isActive ? _cachedStartPosition + _activePositionOffset : _cachedStartPosition;
    _followTransform->SetStartPosition(
        engine::Vector3::Lerp(_followTransform->StartPosition(), goal, GetTime().DeltaTime() * interpolationSpeed));
    if (_followTransform->StartPosition() != goal) GetWorld().RequestFrame();
}
