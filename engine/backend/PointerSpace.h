#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// The window's extent in the units pointer events come in (a desktop window's units, a page's CSS pixels) and
// in the pixels GL draws, differing on a high-density display.
struct PointerSpace {
    int width = 1;
    int height = 1;
    int pixelWidth = 1;
    int pixelHeight = 1;

    // Window units count rows from the top and name a pixel, taken at its centre; touches are pixels from
    // the bottom left.
    Vector2 FromWindow(float x, float y) const { return FromContinuous(x + 0.5f, y + 0.5f); }
    // A position measured continuously in window units (a browser's touches, in fractions of a CSS pixel), not
    // naming a pixel.
    Vector2 FromContinuous(float x, float y) const {
        const float scaleX = static_cast<float>(pixelWidth) / static_cast<float>(width);
        const float scaleY = static_cast<float>(pixelHeight) / static_cast<float>(height);
        return {x * scaleX, static_cast<float>(pixelHeight) - y * scaleY};
    }
};

}  // namespace engine
