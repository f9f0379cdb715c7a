#pragma once

#include <cstdint>

namespace engine {

// One glyph of a glyph source: where its pixels sit in the source's texture (texels, rows from the top) and how
// they are placed on a baseline (texels, y up), drawn `scale` screen pixels to the texel.
struct Glyph {
    int atlasX = 0;
    int atlasY = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    // Screen pixels per texel: 1 where the glyph was rendered at the size asked for, otherwise the ratio of that
    // size to the one it was rendered at.
    float scale = 1.0f;
    // In screen pixels at the size asked for.
    float advance = 0.0f;
    // The font's own number for the glyph, which its kerning pairs are keyed by.
    unsigned index = 0;
    // The filling of the atlas that holds its pixels; a glyph of an earlier filling is no longer in the texture.
    std::uint32_t filling = 0;
};

// A font's vertical measures at one pixel size, in pixels.
struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineHeight = 0.0f;
};

}  // namespace engine
