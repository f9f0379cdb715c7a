#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/EnumName.h"

namespace engine {

// A pattern the shader draws over the base colour from the surface's texture coordinates, so it needs no
// image and stays sharp at any size.
SQUISH_ENUM(SurfacePattern, Plain = 0, Swirl = 1, Glitter = 2, Beads = 3, Stripes = 4, Hearts = 5, Stars = 6,
            Marble = 7)

// How a surface is shaded: a base colour (times the texture, when there is one) with a drawn pattern over it, a
// specular highlight whose sharpness is the gloss, and a rim light towards the silhouette. Shared by reference
// between renderers.
struct Material {
    std::string name;
    Color baseColor = Color::White();
    // 0 gives a broad, dull highlight, 1 a small, sharp one.
    float glossiness = 0.5f;
    Color specularColor{0.3f, 0.3f, 0.3f, 1.0f};
    Color rimColor = Color::Clear();
    // Larger values keep the rim light closer to the silhouette.
    float rimPower = 3.0f;
    TextureRef texture;
    SurfacePattern pattern = SurfacePattern::Plain;
    // The colour of the pattern's strokes, sparkles, beads or shapes.
    Color patternColor = Color::White();
};

using MaterialRef = std::shared_ptr<const Material>;

}  // namespace engine
