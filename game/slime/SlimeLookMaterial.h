#pragma once

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "game/catalogue/SlimeLook.h"

// Turns a look into the material that draws it and back. The shader draws the pattern, so a look's material
// carries no texture; gloss, highlight and rim stay the designer's.
class SlimeLookMaterial {
public:
    // The designer's material with the look's colour and pattern instead of its own colour and texture.
    static engine::MaterialRef Make(const engine::Material& designed, const SlimeLook& look);
    // The look closest to a designer's colour, with a plain pattern: where the editor's look controls start.
    static SlimeLook Nearest(const engine::Color& color);

    static engine::Color FromHsl(float hue, float saturation, float lightness);
};
