#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;
class World;

// One graphic to draw, with everything the renderer needs to place it. The graphic's kind says what it is:
// an Image (its sprite), a Text (its string, font size times `layout.pixelScale.y` in pixels, alignment) or a
// ParticleSystem (its particles, in local units around `layout.pivot`, scaled by `layout.pixelScale`).
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    ScreenLayout layout;
    Color color;
};

// Every shown graphic of every root canvas in draw order (bottom first): canvases by sort order, inside a
// canvas its hierarchy depth first, so later siblings cover earlier ones and children cover their parent.
// Clears `items` first; reusing the same vector makes this allocation-free once it has grown.
void CollectUiDrawList(World& world, std::vector<UiDrawItem>& items);

}  // namespace engine
