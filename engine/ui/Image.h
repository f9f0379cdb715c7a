#pragma once

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite stretched over its element's rectangle and tinted with the colour; without a sprite, a plain
// rectangle of the colour. A rounded image is drawn as a shape instead, crisp and antialiased at any size: a
// rectangle with round corners, which a radius of half its smaller side or more makes a capsule or a circle. An
// image with a material shows a small slime cushion of that material instead of the sprite, shaded as the slime
// on stage is, so a picture follows the material's colour and pattern; the sprite stays what a renderer that
// cannot draw materials shows.
class Image : public Graphic {
public:
    SpriteRef sprite;
    MaterialRef material;
    bool rounded = false;
    // Canvas units.
    float cornerRadius = 0.0f;
    // Canvas units a soft shadow spreads around a rounded image, falling a third of that below it; 0 for none.
    float shadowSize = 0.0f;

    GraphicKind Kind() const override { return GraphicKind::Image; }
};

}  // namespace engine
