#pragma once

#include "engine/render/Material.h"

// A user slime's look as the editor picks it: a colour on the wheel, how light it is, and a pattern over it.
struct SlimeLook {
    // 0 to 1 once round the colour wheel, red at 0.
    float hue = 0.0f;
    // 0 black, 0.5 the full colour, 1 white.
    float lightness = 0.5f;
    engine::SurfacePattern pattern = engine::SurfacePattern::Plain;

    bool operator==(const SlimeLook&) const = default;
};
