#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic;

// The user interface's event dispatcher. Every frame it hands the touches to the elements under them
// (presses, clicks, drags; see PointerDispatcher), and it answers whether a finger is over a user interface
// element, from the screen rectangles of the active pointer targets.
class EventSystem : public Component {
public:
    // True when the touch with this finger id, in this frame, lies over an active pointer target.
    bool IsPointerOverGameObject(int fingerId) const;

    // The topmost element a touch at this screen point would land on, or null.
    Graphic* RaycastTopmost(Vector2 screenPoint) const;

protected:
    void Update() override;
};

}  // namespace engine
