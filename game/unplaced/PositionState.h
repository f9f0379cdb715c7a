#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}
class FollowTransform;

// Glides the follower's offset on the same object between where the object was placed (rest) and the place
// that activeStateTransform marks (active).
class PositionState : public engine::Component {
public:
    // Set by the designers.
    engine::Transform* activeStateTransform = nullptr;
    // Fraction of the remaining way covered per second of frame time.
    float interpolationSpeed = 1.0f;
    // The state wanted at the start; designers may set it.
    bool _isActive = false;

    // Called by the scene (a control or an animation event).
    void Activate(bool isActive) { _isActive = isActive; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector3 _activePositionOffset;
    engine::Vector3 _cachedStartPosition;
    FollowTransform* _followTransform = nullptr;
};
