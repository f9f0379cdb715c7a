#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger in one frame. Positions are pixels with the origin at the bottom left of the screen.
struct Touch {
    // What a touch carries when its device reports no pressure (a mouse, most screens).
    static constexpr float NominalPressure = 0.5f;

    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    // 0 (the lightest contact) to 1 (the firmest, or a whole thumb), as far as the device can tell.
    float pressure = NominalPressure;
};

}  // namespace engine
