#pragma once

#include "engine/backend/GlyphData.h"

namespace engine {

// Where text finds its glyphs: a font rasterized as text asks for it, or an atlas baked ahead of time. Glyphs
// live in one single-channel texture whose red channel is coverage. A glyph once found keeps its address for
// the source's life, so text being laid out never loses what it looked up.
class GlyphSource {
public:
    static constexpr int MaxPixelSize = 256;

    virtual ~GlyphSource() = default;

    // The glyph of a code point at a pixel size (clamped to 1..MaxPixelSize). A code point the font lacks gets
    // a box, so the text keeps its length and the fault shows.
    virtual const Glyph& Find(char32_t codePoint, int pixelSize) = 0;
    // Whether the texture holds the glyph's pixels now (always true for a glyph without any, like a space).
    virtual bool InTexture(const Glyph& glyph) const = 0;
    virtual FontMetrics Metrics(int pixelSize) = 0;
    // How much closer (negative) or further apart the font sets this pair than their advances say, in pixels.
    virtual float Kerning(const Glyph& left, const Glyph& right, int pixelSize) = 0;
    // Empties the texture for a new filling, when it is full; glyphs found so far stay valid and are placed
    // again when next found. A source whose texture holds every glyph has nothing to do.
    virtual void Clear() = 0;
    virtual unsigned Texture() const = 0;
    virtual int TextureWidth() const = 0;
    virtual int TextureHeight() const = 0;
};

}  // namespace engine
