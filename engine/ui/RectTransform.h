#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

namespace engine {

class Canvas;

// Where a rectangle transform lies on screen: pixels with the origin at the bottom left.
struct ScreenLayout {
    // The rectangle itself, after the local scales of it and its ancestors.
    engine::Rect rect;
    // Its pivot.
    Vector2 pivot;
    // Pixels per unit of its own local space along x and y.
    Vector2 pixelScale;
    // What the masks above it let through; `clips` is false when no mask is above it.
    engine::Rect clip;
    bool clips = false;
    // False when no enabled canvas is above it: then it is nowhere on screen and the rest is zero.
    bool onCanvas = false;

    bool Shows(Vector2 screenPoint) const {
        return onCanvas && rect.Contains(screenPoint) && (!clips || clip.Contains(screenPoint));
    }
};

// The transform of a user interface element: a rectangle placed relative to its parent's rectangle by
// anchors (fractions of the parent's rectangle), a pivot (a fraction of its own), the pivot's offset from
// its anchors and the size it adds to the anchors' span. Layout is computed from these values whenever it
// is asked for, so a change of any of them, of a parent or of the screen shows at once. The local scale
// scales the rectangle about its pivot; the local position and rotation take no part in the layout.
class RectTransform : public Transform {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    // The pivot's offset from the point the anchors give it; z is kept for callers that set it, unused on screen.
    Vector3 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    // Fills the parent: anchors at its corners, no offset, no extra size.
    void Stretch();

    // The rectangle in its own local space, relative to its pivot (so x = -pivot.x * width).
    engine::Rect Rect() const;
    // The rectangle in screen pixels, origin bottom left; empty when not on a canvas.
    engine::Rect ScreenRect() const { return ScreenLayoutOf().rect; }
    ScreenLayout ScreenLayoutOf() const;
    // The enabled canvas this element is drawn on, if any (the outermost one above it).
    Canvas* RootCanvas() const;

    // The layout of a child, given its parent's rectangle and screen layout. The one place layout arithmetic
    // is written: resolving one element upwards and walking a canvas downwards both use it.
    static ScreenLayout ChildLayout(const RectTransform& child, const engine::Rect& parentRect,
                                    const ScreenLayout& parentLayout, engine::Rect& childRect);

    std::unique_ptr<Transform> CloneLocal() const override;

private:
    // This element's rectangle and screen layout, resolved through its ancestors.
    ScreenLayout Resolve(engine::Rect& ownRect) const;
};

}  // namespace engine
