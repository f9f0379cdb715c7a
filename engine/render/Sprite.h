#pragma once

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// A region of a texture shown by user interface images: pixels of the texture with the origin at its bottom
// left, like every rectangle of the engine. An empty rect means the whole texture.
struct Sprite {
    std::string name;
    TextureRef texture;
    Rect region;
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
