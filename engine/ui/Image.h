#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite stretched over its element's rectangle and tinted with the colour; without a sprite, a plain
// rectangle of the colour.
class Image : public Graphic {
public:
    SpriteRef sprite;

    GraphicKind Kind() const override { return GraphicKind::Image; }
};

}  // namespace engine
