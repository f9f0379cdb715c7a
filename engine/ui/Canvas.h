#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic;
class RectTransform;
struct ScreenLayout;
struct UiDrawItem;

// The root of a user interface drawn over the whole screen. Layouts are authored for a reference resolution
// and scaled uniformly so that the whole reference area fits the screen: the scale is the smaller of the two
// ratios screen / reference, so a narrower screen matches the width and a wider one matches the height, and
// nothing authored inside the reference area is ever cut off. Its rectangle is the screen divided by that
// scale. Lives on an object with a RectTransform; a canvas inside another canvas is drawn as part of the
// outer one and its own sort order is not used.
class Canvas : public Component {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};

    // Canvases are drawn in ascending sort order, equal orders in the order they were enabled.
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order);

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas's own rectangle transform (every canvas object has one).
    RectTransform& GetRectTransform() const;
    // Screen layout of the canvas itself: the whole screen.
    ScreenLayout RootLayout() const;
    // False for a canvas inside another canvas, which is drawn as part of the outer one.
    bool IsRoot() const;

    // Appends its shown graphics in draw order, bottom first.
    void CollectDrawItems(std::vector<UiDrawItem>& items) const;
    // The topmost shown raycast target whose rectangle (inside any mask) holds the point, or null.
    Graphic* Raycast(Vector2 screenPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasRegistry;
    int sortingOrder = 0;
    std::uint64_t enableSequence = 0;
};

}  // namespace engine
