#pragma once

#include "engine/scene/Component.h"

// Spins its object about its own up axis.
class Rotator : public engine::Component {
public:
    // Degrees per second of frame time.
    float RotationSpeed = 1.0f;

protected:
    void Update() override;
};
