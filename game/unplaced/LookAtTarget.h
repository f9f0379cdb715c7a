#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

// Turns its object's forward axis towards a target every frame, keeping the world's up as up.
class LookAtTarget : public engine::Component {
public:
    // Set by the designers.
    engine::Transform* target = nullptr;

    engine::Transform* Target() const { return target; }
    void SetTarget(engine::Transform* value) { target = value; }

protected:
    void Update() override;
};
