#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

// Keeps its object at an offset from a target, easing towards that place in every physics step.
class FollowTransform : public engine::Component {
public:
    // Set by the designers.
    engine::Transform* targetTransform = nullptr;
    // Fraction of the remaining way covered per second of frame time; one step lands once it reaches 1.
    float followSpeed = 1.0f;
    // Snaps instead of easing.
    bool isAttached = false;

    engine::Vector3 StartPosition() const { return startPosition; }
    void SetStartPosition(engine::Vector3 value) { startPosition = value; }

    void Snap();

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vector3 Goal() const;

    // The offset from the target; taken from where the designers placed the object.
    engine::Vector3 startPosition;
};
