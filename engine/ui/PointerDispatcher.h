#pragma once

#include <array>

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Subsystem.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

class Graphic;
class World;

// Routes touches to the user interface: a press goes to the receivers above the topmost raycast target
// under the finger (see PointerReceiver), a click needs the release over the receiver the press began on,
// and a drag follows the finger wherever it goes until it lifts. Per-finger state lives here, so several
// event systems in a scene still deliver each touch once.
class PointerDispatcher : public Subsystem {
public:
    explicit PointerDispatcher(World& world) : world(world) {}
    PointerDispatcher(const PointerDispatcher&) = delete;
    PointerDispatcher& operator=(const PointerDispatcher&) = delete;
    ~PointerDispatcher() override;

    // Delivers this frame's touches; later calls in the same frame do nothing.
    void Process();

    // The topmost raycast target under a screen point over every canvas, or null.
    Graphic* Raycast(Vector2 screenPoint) const;
    // The receiver a press at this point would go to, or null.
    PointerReceiver* PressReceiverAt(Vector2 screenPoint) const;

    // Screen pixels a finger moves before a press inside a draggable area turns into a drag.
    float dragThreshold = 10.0f;

    // A receiver going away: no finger refers to it any more.
    void Forget(const PointerReceiver& receiver);

private:
    struct Pointer {
        int fingerId = 0;
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        PointerReceiver* press = nullptr;
        PointerReceiver* drag = nullptr;
        Vector2 pressPosition;
        Vector2 lastPosition;
    };

    // The slot of a finger that is down.
    Pointer* Find(int fingerId);
    Pointer* FreeSlot();
    void Press(Pointer& pointer, const Touch& touch);
    void Move(Pointer& pointer, const Touch& touch);
    void Release(Pointer& pointer, const Touch& touch, bool canceled);
    PointerEvent EventFor(const Pointer& pointer, Vector2 position) const;
    PointerReceiver* Hold(PointerReceiver* receiver);

    World& world;
    std::array<Pointer, Input::MaxTouches> pointers{};
    int processedFrame = -1;
};

}  // namespace engine
