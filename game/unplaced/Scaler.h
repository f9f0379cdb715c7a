#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

// Stretches its object once, before its first frame, so that its mesh spans the screen's width (times
// scaleModifier) as the camera sees it. Later changes of the screen size do not rescale it.
class Scaler : public engine::Component {
public:
    // Set by the designers.
    engine::Camera* cam = nullptr;
    float scaleModifier = 1.05f;

    // The box's front face as the camera projects it, at the object's depth: a rectangle in screen pixels with
    // the origin at the top left.
    engine::Rect BoundsToScreenRect(const engine::Bounds& bounds) const;

protected:
    void Start() override;
};
