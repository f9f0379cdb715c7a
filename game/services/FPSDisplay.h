#pragma once

#include "engine/scene/Component.h"

// Frame time and frame rate in the top left corner, for developers tuning a scene.
class FPSDisplay : public engine::Component {
public:
    // Smoothed unscaled frame duration, seconds.
    float deltaTime = 0.0f;

protected:
    void Update() override;
    void OnGUI() override;
};
