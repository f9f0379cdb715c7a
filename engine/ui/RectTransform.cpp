/*
 * Works out element rectangles on demand: Resolve climbs to the topmost rectangle ancestor, and
 * each level is then laid out from its parent's result on the way back. Two results travel
 * together, the rectangle in local units around the pivot and the screen layout in pixels with its
 * scale and clip. The outermost enabled canvas supplies the first real screen layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {

Vector2 Times(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

Rect Intersection(const Rect& a, const Rect& b) {
    const Vector2 min{std::max(a.XMin(), b.XMin()), std::max(a.YMin(), b.YMin())};
    // The maximum is held at or above the minimum, so rectangles that do not meet give an empty
    // one: 0 to 10 and 20 to 30 give 20 to 20, not a negative width.
    const Vector2 max{std::max(min.x, std::min(a.XMax(), b.XMax())), std::max(min.y, std::min(a.YMax(), b.YMax()))};
    return Rect::MinMax(min, max);
}

bool Masks(const GameObject& object) {
    const auto* mask = object.GetComponent<RectMask>();
    return mask && mask->IsActiveAndEnabled();
}

// Null at the top of the hierarchy and also under a plain transform, which ends the chain:
// rectangles above it have no influence.
const RectTransform* RectParent(const RectTransform& element) {
    return dynamic_cast<const RectTransform*>(element.Parent());
}

}  // namespace

// With the anchors on the parent's corners and no offsets, the rectangle matches the parent's for
// any pivot, so the pivot is left alone.
void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {};
    sizeDelta = {};
}

Rect RectTransform::Rect() const {
    engine::Rect own;
    Resolve(own);
    return own;
}

ScreenLayout RectTransform::ScreenLayoutOf() const {
    engine::Rect own;
    return Resolve(own);
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    for (const RectTransform* element = this; element; element = RectParent(*element)) {
        auto* canvas = element->GetGameObject().GetComponent<Canvas>();
        // The walk goes on after a match, so the last one stored is the outermost.
        if (canvas && canvas->IsActiveAndEnabled()) root = canvas;
    }
    return root;
}

ScreenLayout RectTransform::Resolve(engine::Rect& ownRect) const {
    const RectTransform* parent = RectParent(*this);
    engine::Rect parentRect;
    const ScreenLayout parentLayout = parent ? parent->Resolve(parentRect) : ScreenLayout{};
    // Under a canvas already found, a nested one is skipped here and laid out like any other
    // child.
    if (!parentLayout.onCanvas) {
        // The outermost enabled canvas on the way up is the root that puts everything below it on screen.
        const auto* canvas = GetGameObject().GetComponent<Canvas>();
        if (canvas && canvas->IsActiveAndEnabled()) {
            const ScreenLayout root = canvas->RootLayout();
            // Pixels divided by the scale give canvas units: 1080 pixels at a scale of 2 are 540
            // units.
            const Vector2 size{root.rect.width / root.pixelScale.x, root.rect.height / root.pixelScale.y};
            ownRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
            return root;
        }
    }
    return ChildLayout(*this, parentRect, parentLayout, ownRect);
}

// For a parent spanning -100 to 100, anchors 0 and 1, a size delta of -20 and a pivot of 0.5, the
// span is 200, the size 180 and the pivot lands at 0, so the child covers -90 to 90.
ScreenLayout RectTransform::ChildLayout(const RectTransform& child, const engine::Rect& parentRect,
                                        const ScreenLayout& parentLayout, engine::Rect& childRect) {
    const Vector2 anchorLow = parentRect.Min() + Times(child.anchorMin, parentRect.Size());
    const Vector2 anchorSpan = Times(child.anchorMax - child.anchorMin, parentRect.Size());
    const Vector2 size = anchorSpan + child.sizeDelta;
    const Vector2 pivotInParent = anchorLow + Times(anchorSpan, child.pivot) + child.anchoredPosition.XY();
    childRect = {-child.pivot.x * size.x, -child.pivot.y * size.y, size.x, size.y};

    ScreenLayout layout;
    layout.onCanvas = parentLayout.onCanvas;
    layout.pixelScale = Times(parentLayout.pixelScale, child.LocalScale().XY());
    // The pivot's offset is in the parent's units and takes the parent's scale; the child's own
    // scale applies only around its pivot.
    layout.pivot = parentLayout.pivot + Times(pivotInParent, parentLayout.pixelScale);
    // A negative scale mirrors the rectangle; keep its minimum corner at the minimum.
    const Vector2 a = layout.pivot + Times(childRect.Min(), layout.pixelScale);
    const Vector2 b = layout.pivot + Times(childRect.Max(), layout.pixelScale);
    layout.rect = Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    layout.clip = parentLayout.clip;
    layout.clips = parentLayout.clips;
    if (Masks(child.GetGameObject())) {
        // The first mask takes its rectangle as it is, since the inherited clip means nothing
        // until `clips` is set; deeper masks can only narrow it.
        layout.clip = layout.clips ? Intersection(layout.clip, layout.rect) : layout.rect;
        layout.clips = true;
    }
    return layout;
}

// Fields are copied one by one, so a new layout field must be added here or clones lose it.
std::unique_ptr<Transform> RectTransform::CloneLocal() const {
    auto copy = std::make_unique<RectTransform>();
    CopyLocalTo(*copy);
    copy->anchorMin = anchorMin;
    copy->anchorMax = anchorMax;
    copy->pivot = pivot;
    copy->anchoredPosition = anchoredPosition;
    copy->sizeDelta = sizeDelta;
    return copy;
}

}  // namespace engine
