#pragma once

#include "engine/scene/Component.h"

namespace engine {

// The user interface's event dispatcher. Answers whether a finger is over a user interface element, from
// the screen rectangles of the active pointer targets.
class EventSystem : public Component {
public:
    // True when the touch with this finger id, in this frame, lies over an active pointer target.
    bool IsPointerOverGameObject(int fingerId) const;
};

}  // namespace engine
