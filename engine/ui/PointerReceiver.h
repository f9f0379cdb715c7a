#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class PointerDispatcher;

// One finger as the user interface sees it, in screen pixels with the origin at the bottom left.
struct PointerEvent {
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous event of this finger.
    Vector2 delta;
    // Where the finger went down.
    Vector2 pressPosition;
};

// A component that the event dispatcher delivers touches to. A touch goes to the receivers found from the
// topmost graphic under it upwards through its ancestors: the first one that takes presses gets down, up
// and click; the first one that takes drags gets the drag. When the two differ (a button inside a scroll
// view), a movement past the drag threshold hands the touch to the drag receiver and the press ends
// without a click; when one component takes both, it drags from the first movement.
class PointerReceiver : public Component {
public:
    ~PointerReceiver() override;

    virtual bool TakesPresses() const { return false; }
    virtual bool TakesDrags() const { return false; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Released over the receiver it went down on, without having become a drag.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}

private:
    friend class PointerDispatcher;
    // The dispatcher that holds this receiver for a finger, told when the receiver goes away.
    PointerDispatcher* heldBy = nullptr;
};

}  // namespace engine
