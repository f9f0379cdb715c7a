#pragma once

#include <cstddef>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// Where a label's text sits inside its rectangle.
enum class GuiAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct GuiStyle {
    GuiAnchor alignment = GuiAnchor::UpperLeft;
    // Pixels.
    int fontSize = 16;
    Color textColor = Color::White();
};

// How a texture fills a rectangle of another shape.
enum class ScaleMode {
    StretchToFill,  // squeezed to the rectangle
    ScaleAndCrop,   // covers the rectangle keeping its proportions; what sticks out is cut off
    ScaleToFit,     // fits inside the rectangle keeping its proportions
};

enum class GuiCommandKind {
    Label,
    Texture,        // through the immediate-mode interface, with a scale mode and alpha blending
    DirectTexture,  // the engine's direct texture draw: stretched, alpha-blended
};

// One draw of the immediate-mode pass. Rectangles are screen pixels with the origin at the top left.
struct GuiCommand {
    GuiCommandKind kind = GuiCommandKind::Label;
    Rect rect;
    // Labels: the text (read it through Gui::TextOf) and its style.
    std::size_t textOffset = 0;
    std::size_t textLength = 0;
    GuiStyle style;
    // Textures.
    TextureRef texture;
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    bool alphaBlend = true;
};

}  // namespace engine
