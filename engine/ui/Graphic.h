#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class RectTransform;

enum class GraphicKind { Image, Text, Particles };

// Something a canvas draws in its element's rectangle. While enabled and active it is a pointer target, so
// touches on it count as touches on the user interface when `raycastTarget` is set.
class Graphic : public Component, public PointerTarget {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    virtual GraphicKind Kind() const = 0;

    // What the renderer shows: the colour times the tint a control puts on it for its state.
    Color DisplayColor() const { return color * tint; }
    Color Tint() const { return tint; }
    void SetTint(Color value) { tint = value; }

    // Its element's rectangle transform; null when the object was not made with one.
    RectTransform* GetRectTransform() const;
    // Enabled on an active object: only then is it drawn or hit.
    bool IsShown() const { return shown; }

    // A raycast target that is shown, on a canvas, and whose rectangle (inside any mask) holds the point.
    bool HitsScreenPoint(Vector2 screenPoint) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color tint = Color::White();
    bool shown = false;
};

}  // namespace engine
